#include "desktop/Desktop.h"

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
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QProcess>
#include <QSoundEffect>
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

namespace {
// The one sound effect; lives as long as the application object.
QPointer<QSoundEffect> g_sound;

QSoundEffect *SoundEffect()
{
    if (!g_sound && QCoreApplication::instance())
        g_sound = new QSoundEffect(QCoreApplication::instance());
    return g_sound;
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
void WaitForSound(QSoundEffect *sound)
{
    QEventLoop loop;
    QTimer poll;
    bool started = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Terminating() || sound->status() == QSoundEffect::Error)
            loop.quit();
        else if (sound->isPlaying())
            started = true;
        else if (started || sound->status() == QSoundEffect::Ready)
            loop.quit();
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

bool TMisclib::SoundOutputAvailable()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool TMisclib::SoundPlaying()
{
    return g_sound && g_sound->isPlaying();
}

void TMisclib::PlaySoundMode(const std::string &fileName, int mode)
{
    if (!SoundOutputAvailable())
        return;
    QSoundEffect *sound = SoundEffect();
    if (!sound)
        return;
    // A new sound replaces the one playing, as the classic sound call did.
    sound->stop();
    const QString path = SoundPath(fileName);
    if (path.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    if (sound->source() != url)
        sound->setSource(url);
    sound->setLoopCount(mode == 2 ? int(QSoundEffect::Infinite) : 1);
    sound->play();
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
    if (g_sound)
        g_sound->stop();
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
