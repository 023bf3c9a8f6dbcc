#include "desktop/Desktop.h"

#include "desktop/SoundModule.h"
#include "lang/Localiser.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <stdexcept>

// ---------------------------------------------------------------------------
// Messages and the application

void TMisclib::ShowInfo(const std::string &text)
{
    ShowInformationBox(text);
}

void TMisclib::ProcessPendingMessages()
{
    if (!Terminating())
        ProcessMessages();
}

bool TMisclib::IsDesigning(const QObject *)
{
    return false;
}

// ---------------------------------------------------------------------------
// Control tree (the widget kinds are those the localiser reads)

QWidget *TMisclib::GetOwnerForm(QObject *component)
{
    for (QObject *o = component; o; o = o->parent()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->isWindow())
            return w;
    }
    return nullptr;
}

bool TMisclib::IsDecoration(const QWidget *control)
{
    return TControlResizer::IsDecoration(control);
}

bool TMisclib::IsContainer(const QWidget *control)
{
    return TControlResizer::IsContainer(control);
}

std::optional<std::vector<QWidget *>> TMisclib::GetChildControls(const QWidget *control)
{
    if (!IsContainer(control))
        return std::nullopt;
    if (qobject_cast<const QGroupBox *>(control))
        return std::vector<QWidget *>();
    return TControlResizer::ChildControls(control);
}

void TMisclib::SelectComboItem(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    // Qt::MatchFixedString compares whole texts ignoring case.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

void TMisclib::SelectComboItem(QComboBox *combo, const std::string &text)
{
    SelectComboItem(combo, QString::fromStdString(text));
}

// ---------------------------------------------------------------------------
// Sounds
//
// The sound code is the module "lotora-sound.so" (sound/SoundModule.cpp),
// loaded at the first sound: Qt Multimedia and the audio libraries it needs
// are not loaded at start. Without the module (missing, unreadable, of
// another interface version) the program runs silent.

namespace {

// The module's functions once loaded; null when it could not be loaded.
const TSoundFunctions *g_soundModule = nullptr;
bool g_soundModuleTried = false;

const TSoundFunctions *SoundModule()
{
    if (g_soundModuleTried)
        return g_soundModule;
    if (!QCoreApplication::instance())
        return nullptr;
    g_soundModuleTried = true;
    const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/";
    for (const std::string &path : TMisclib::SoundModulePaths(folder)) {
        if (!TMiscIO::FileExists(path))
            continue;
        // Loaded by its absolute path only, never searched for; kept loaded
        // for the rest of the run (the sound effect it makes lives until
        // the application object goes).
        auto *library = new QLibrary(QString::fromStdString(path));
        const auto entry = reinterpret_cast<TSoundModuleEntry>(library->resolve(kSoundModuleEntry));
        if (const TSoundFunctions *functions = entry ? entry(kSoundModuleVersion) : nullptr) {
            g_soundModule = functions;
            break;
        }
        library->unload();
        delete library;
    }
    return g_soundModule;
}

// The sound file to play: as written, else in the data folder; "" when
// neither exists.
QString SoundPath(const std::string &fileName)
{
    if (TMiscIO::FileExists(fileName))
        return QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
    if (!fileName.empty() && fileName.front() != '/') {
        const std::string inProgram = DataFilePath(fileName);
        if (TMiscIO::FileExists(inProgram))
            return QString::fromStdString(inProgram);
    }
    return {};
}

// Waits, letting everything but user input run, until the sound has ended
// or failed.
void WaitForSound(const TSoundFunctions &sound)
{
    QEventLoop loop;
    QTimer poll;
    bool started = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Terminating() || sound.Status() == SoundError)
            loop.quit();
        else if (sound.Playing())
            started = true;
        else if (started || sound.Status() == SoundReady)
            loop.quit();
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

std::vector<std::string> TMisclib::SoundModulePaths(const std::string &programFolder)
{
    std::vector<std::string> paths{programFolder + kSoundModuleFile};
    // The installed layout: <prefix>/bin/lotora and <prefix>/lib/lotora/.
    const std::string bin = "/bin/";
    if (programFolder.size() > bin.size() &&
        programFolder.compare(programFolder.size() - bin.size(), bin.size(), bin) == 0)
        paths.push_back(programFolder.substr(0, programFolder.size() - bin.size()) + "/lib/lotora/" +
                        kSoundModuleFile);
    return paths;
}

bool TMisclib::SoundModuleLoaded()
{
    return SoundModule() != nullptr;
}

bool TMisclib::SoundOutputAvailable()
{
    const TSoundFunctions *sound = SoundModule();
    return sound && sound->OutputAvailable();
}

bool TMisclib::SoundPlaying()
{
    // Asking loads nothing: no module loaded yet means nothing plays.
    return g_soundModule && g_soundModule->Playing();
}

void TMisclib::PlaySoundMode(const std::string &fileName, int mode)
{
    if (!SoundOutputAvailable())
        return;
    const TSoundFunctions &sound = *g_soundModule;
    // A new sound replaces the one playing, as the classic sound call did.
    sound.Stop();
    const QString path = SoundPath(fileName);
    if (path.isEmpty())
        return;
    sound.Play(path.toUtf8().constData(), mode == 2 ? 0 : 1);
    if (mode != 1 && mode != 2)
        WaitForSound(sound);
}

void TMisclib::PlaySoundWait(const std::string &fileName, bool wait)
{
    PlaySoundMode(fileName, wait ? 0 : 1);
}

void TMisclib::PlaySoundFile(const std::string &fileName)
{
    PlaySoundWait(fileName, false);
}

void TMisclib::StopSound()
{
    if (g_soundModule)
        g_soundModule->Stop();
}

// ---------------------------------------------------------------------------
// The browser

namespace {
std::string g_browser;
}

std::string TMisclib::FindBrowser()
{
    return QStandardPaths::findExecutable("xdg-open").toStdString();
}

std::string TMisclib::BrowserCommand()
{
    return g_browser;
}

void TMisclib::ResetBrowserCommand()
{
    g_browser.clear();
}

std::string TMisclib::FileAddress(const std::string &path)
{
    // A proper file address: absolute, with characters such as spaces, "#"
    // and "%" encoded so that the browser opens exactly this file.
    const QString abs = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    return QUrl::fromLocalFile(abs).toString(QUrl::FullyEncoded).toStdString();
}

void TMisclib::OpenInBrowser(const std::string &target, bool isFile)
{
    if (g_browser.empty()) {
        g_browser = FindBrowser();
        if (g_browser.empty())
            g_browser = "xdg-open"; // fails to start unnoticed
    }
    std::string address = target;
    if (isFile) {
        if (!FileExists(address)) {
            // An absolute path cannot lie in the data folder.
            if (address.empty() || address.front() != '/')
                address = DataFolder() + address;
            if (!FileExists(address))
                throw std::runtime_error("unable to find file " + address);
        }
        address = FileAddress(ResolveExistingFile(address));
    }
    // One argument, never parsed by a shell.
    QProcess::startDetached(QString::fromStdString(g_browser), {QString::fromStdString(address)});
}
