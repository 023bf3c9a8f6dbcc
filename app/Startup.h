#pragma once
// What the program checks before its windows exist: that there is a display
// to show them on, and that no other copy runs on the same settings file.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QLockFile;

// "" when a window can be shown: the platform named by "-platform" or
// QT_QPA_PLATFORM is not one that needs a display server, or the display it
// needs is named (DISPLAY for X11, WAYLAND_DISPLAY or the default socket for
// Wayland; with no platform named, either). Otherwise one line saying why.
std::string NoDisplayReason(int argc, char **argv);

// Creates the application object with a guard: if the platform cannot be
// started after all (a display that is named but cannot be reached), one line
// goes to stderr and the process ends with status 1 instead of Qt's abort.
// Qt's own platform warnings during the start are held back.
void GuardPlatformStart(const std::function<void()> &createApplication);

// A start that cannot go on is told on stderr and, since a start from a
// desktop menu has no terminal to show that, in a box too: a warning with one
// OK button, the keyboard's default, under the program's translated name.
// The text comes translated. Nothing is shown where no one could see it (the
// offscreen and minimal platforms). For tests: with LOTORA_TEST_QUIT_MS=n the
// box closes itself after n ms, as OK does.
void ShowStartProblem(const QString &text);

// One copy of the program per settings file. The first copy listens on a
// local socket whose name is made from the settings file's absolute path, in
// a folder of this user's alone (RuntimeFolder); a later copy finds it, asks
// it to bring its window to the front and waits for its answer. Plain POSIX
// sockets watched by the event loop: the start does not load a network
// library for this.
class TSingleInstance : public QObject {
public:
    explicit TSingleInstance(const QString &settingsPath);
    ~TSingleInstance() override;

    enum class TAnswer {
        NoCopy,        // this is the only copy (it now listens, if it can)
        Shown,         // another copy runs on the same file and showed itself
        NotResponding, // another copy holds the socket but did not answer
    };
    // Looks for another copy on the same settings file, waiting at most
    // waitMs for it to answer; listens when there is none.
    TAnswer Claim(int waitMs = 4000);
    // The process id of the copy that was found (Shown, NotResponding).
    qint64 OtherPid = 0;
    // Called in the first copy each time a later one starts.
    std::function<void()> OnAnotherStart;
    // The socket name used for a settings file.
    static QString ServerName(const QString &settingsPath);
    // Where the socket and its lock lie: $XDG_RUNTIME_DIR when it is a folder
    // of this user's that no one else may enter; otherwise "lotora-<uid>" in
    // the temporary folder, then in ~/.cache, made so (mode 0700) and checked
    // for owner and mode, a folder another user made being passed over; ""
    // when none will do, or none is short enough for a socket name of
    // nameLength bytes.
    static QString RuntimeFolder(std::size_t nameLength);

private:
    TAnswer AskToShow(int waitMs);
    // Listens at socketPath_ (replacing a socket left there), reachable by
    // this user only; false when that cannot be done.
    bool Listen();
    void AcceptWaiting();

    QString name_;
    QByteArray socketPath_;
    int listenFd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};
