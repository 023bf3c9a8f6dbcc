#pragma once
// HTML help: F1 opens the help page of the focused control in the web browser.
//
// Every widget or window may carry a help context number (SetHelpContext; the
// main window has 1, the options dialog 100). F1 anywhere looks for the
// nearest context from the focused widget up through its parents and makes a
// context request (command 1) of the application's help event; with no
// context anywhere it asks for the table of contents (command 3).
//
// A THtmlHelp placed on the main window at start-up (InstallHtmlHelp) routes
// those requests to the one process-wide THtmlHelpEngine, which looks the
// context up in "help.ini" in the data folder:
//
//   [info]
//   location=<folder ending in "/", optional>   the pages and the real index
//   contents=<page>                             default "index.htm"
//   [<help section, "lotora">]
//   <context number>=<page>
//   [info <language>]                           the same for one language
//   contents=<page>                             (the translator's running
//   [<help section> <language>]                 language, "Deutsch"...)
//   <context number>=<page>
//
// A page of the running language is opened when the index names one and
// the file is there; otherwise the plain section's (English) page.
//
// and opens the page in the browser as a file. When that fails, an
// information box says so.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class THelpIndex;

// Help commands of the application's help event.
enum : std::uint16_t {
    HELP_CONTEXT = 1,
    HELP_SETPOPUP_POS = 13,
    HELP_CONTENTS = 3,
    HELP_KEY = 257,
};

// The application's help event: command, data, and an out flag that asks
// for the platform's own help; returns true when the request was handled.
using THelpEvent = std::function<bool(std::uint16_t command, int data, bool &callHelp)>;
void SetApplicationHelpEvent(THelpEvent handler);
const THelpEvent &ApplicationHelpEvent();

// The help context of one widget or window (0: none).
void SetHelpContext(QWidget *widget, int context);
int HelpContext(const QWidget *widget);
// The context of the widget or of its nearest enclosing widget or window
// that has one; 0 when none has.
int NearestHelpContext(const QWidget *widget);

// Requests as the help manager makes them; false when no help event is set
// or it did not handle the request.
bool HelpContextRequest(int context);
bool HelpContentsRequest();
bool HelpKeywordRequest(int keywordData);
// What F1 on this widget does: a context request for its nearest context, or
// a contents request when there is none.
void HelpForWidget(const QWidget *widget);

// Installs the application-wide F1 handler; runs once per program (later
// calls do nothing). Needs the application object.
void RegisterHelpViewer();

class THtmlHelpEngine {
public:
    THtmlHelpEngine() = default;
    ~THtmlHelpEngine();
    THtmlHelpEngine(const THtmlHelpEngine &) = delete;
    THtmlHelpEngine &operator=(const THtmlHelpEngine &) = delete;

    // The application's help event: always handled, never the platform's own
    // help. Opens the page for a context (1) or the contents (3); every
    // other command is ignored.
    bool HandleHelp(std::uint16_t command, int data, bool &callHelp);

    std::string Location;
    std::string Section;

    // The one engine, or null.
    static THtmlHelpEngine *Instance();
    // Clears the application's help event and releases the engine (at
    // program end; tests use it to start afresh).
    static void Release();

private:
    friend class THtmlHelp;
    std::unique_ptr<THelpIndex> index_;
};

class THtmlHelp : public QObject {
public:
    // With an owner, the first one made installs the F1 handler, creates the
    // engine and makes it the application's help event.
    explicit THtmlHelp(QObject *owner);
    const std::string &HelpSection() const { return helpSection_; }
    void SetHelpSection(const std::string &value);

private:
    std::string helpSection_;
};

// Start-up: puts a THtmlHelp with the given section on the main window.
THtmlHelp *InstallHtmlHelp(QObject *mainWindow, const std::string &section = "lotora");
