/*
 * Routes help requests through one process-wide help event. An application-wide filter turns F1
 * into a request for the nearest help context of the widget receiving the key, or for the contents
 * when there is none. The first THtmlHelp made with an owner creates the single engine and
 * installs it as that event; the engine looks the page up in a help index loaded on first use and
 * opens it in the browser. The event holds a raw pointer to the engine, so the two are set and
 * cleared together, and a static finaliser clears both at program end.
 */
#include "help/HtmlHelp.h"

#include "desktop/Desktop.h"
#include "core/lang/language.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "core/text/helpindex.h"
#include "core/text/miscStrings.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {

// Contexts are kept as a dynamic property on the widget; a widget without it reads as 0, meaning
// none.
constexpr const char *ContextProperty = "helpContext";

THelpEvent g_helpEvent;
std::unique_ptr<THtmlHelpEngine> g_engine;

// Releases the engine at program end, after clearing the help event.
struct TEngineFinaliser {
    // Defined after the event and the engine, this object is destroyed before them, so Release
    // still finds both alive; the event is cleared first because its handler points at the engine.
    ~TEngineFinaliser() { THtmlHelpEngine::Release(); }
} g_finaliser;

// F1 anywhere in the application.
class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, this sees events for every object; only an F1 press with no
    // modifiers on a widget is taken and consumed, so Shift+F1 and the like pass on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        Guarded([&] { HelpForWidget(widget); });
        return true;
    }
};

bool Request(std::uint16_t command, int data)
{
    if (!g_helpEvent)
        return false;
    bool callHelp = false;
    // The handler may replace the event while it runs: call a copy.
    THelpEvent handler = g_helpEvent;
    return handler(command, data, callHelp);
}

} // namespace

void SetApplicationHelpEvent(THelpEvent handler)
{
    g_helpEvent = std::move(handler);
}

const THelpEvent &ApplicationHelpEvent()
{
    return g_helpEvent;
}

void SetHelpContext(QWidget *widget, int context)
{
    if (widget)
        widget->setProperty(ContextProperty, context);
}

int HelpContext(const QWidget *widget)
{
    return widget ? widget->property(ContextProperty).toInt() : 0;
}

int NearestHelpContext(const QWidget *widget)
{
    // Walks up through parents and across window boundaries: a button without a context inside the
    // options dialog (100) answers 100.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (int c = HelpContext(w))
            return c;
    return 0;
}

bool HelpContextRequest(int context)
{
    return Request(HELP_CONTEXT, context);
}

bool HelpContentsRequest()
{
    return Request(HELP_CONTENTS, 0);
}

bool HelpKeywordRequest(int keywordData)
{
    return Request(HELP_KEY, keywordData);
}

void HelpForWidget(const QWidget *widget)
{
    if (int c = NearestHelpContext(widget))
        HelpContextRequest(c);
    else
        HelpContentsRequest();
}

void RegisterHelpViewer()
{
    static bool registered = false;
    // Without an application object nothing is installed and the flag stays unset, so a later call
    // can still install the filter.
    if (registered || !qApp)
        return;
    qApp->installEventFilter(new THelpKeyFilter(qApp));
    registered = true;
}

// ---------------------------------------------------------------------------

THtmlHelpEngine::~THtmlHelpEngine() = default;

THtmlHelpEngine *THtmlHelpEngine::Instance()
{
    return g_engine.get();
}

void THtmlHelpEngine::Release()
{
    g_helpEvent = nullptr;
    g_engine.reset();
}

bool THtmlHelpEngine::HandleHelp(std::uint16_t command, int data, bool &callHelp)
{
    callHelp = false;
    // Any other command is reported as handled, so nothing else answers it.
    if (command != HELP_CONTEXT && command != HELP_CONTENTS)
        return true;
    if (!index_)
        index_ = std::make_unique<THelpIndex>("help.ini");
    // The page in the running language when the index names one and it is
    // there; else the page of the plain section.
    std::string language;
    try {
        language = GetTranslator().RunLanguage();
    } catch (...) {
        // No usable language file: the plain pages.
    }
    const std::string target = index_->Target(Section, command == HELP_CONTEXT, data, language);
    // Copied after Target because the index learns its location only on first use.
    Location = index_->Location();
    try {
        TMisclib::OpenInBrowser(target, true);
    } catch (...) {
        // The target comes from the index file: quoted at a readable length.
        TMisclib::ShowInfo(Translate("unable to file help file: #" + TMiscStrings::CutForMessage(target) + "#") + "\n" +
                           Translate("application may not have been installed correctly"));
    }
    return true;
}

// ---------------------------------------------------------------------------

THtmlHelp::THtmlHelp(QObject *owner) : QObject(owner)
{
    // Only the first THtmlHelp with an owner creates the engine; later ones only carry a section.
    if (!TMisclib::IsDesigning(this) && owner && !g_engine) {
        RegisterHelpViewer();
        g_engine = std::make_unique<THtmlHelpEngine>();
        THtmlHelpEngine *engine = g_engine.get();
        SetApplicationHelpEvent([engine](std::uint16_t command, int data, bool &callHelp) {
            return engine->HandleHelp(command, data, callHelp);
        });
    }
}

void THtmlHelp::SetHelpSection(const std::string &value)
{
    helpSection_ = value;
    // HandleHelp reads the engine's section, so any later THtmlHelp setting its section changes
    // the engine's as well.
    if (g_engine)
        g_engine->Section = value;
}

THtmlHelp *InstallHtmlHelp(QObject *mainWindow, const std::string &section)
{
    auto *help = new THtmlHelp(mainWindow);
    help->SetHelpSection(section);
    return help;
}
