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

// One copy of the program per settings file. The first copy listens on a
// local socket (in the temporary folder) whose name is made from the
// settings file's absolute path; a later copy finds it, asks it to bring its
// window to the front and ends. Plain POSIX sockets watched by the event
// loop: the start does not load a network library for this.
class TSingleInstance : public QObject {
public:
    explicit TSingleInstance(const QString &settingsPath);
    ~TSingleInstance() override;

    // True when this is the only copy (it now listens); false when another
    // copy runs on the same settings file and was asked to show itself.
    bool Claim();
    // Called in the first copy each time a later one starts.
    std::function<void()> OnAnotherStart;
    // The socket name used for a settings file.
    static QString ServerName(const QString &settingsPath);

private:
    // Listens at socketPath_ (replacing a socket left there), reachable by
    // this user only; false when that cannot be done.
    bool Listen();
    void AcceptWaiting();

    QString name_;
    QByteArray socketPath_;
    int listenFd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};
