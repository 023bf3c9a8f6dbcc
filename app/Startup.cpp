#include "app/Startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string Env(const char *name)
{
    const char *v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

bool WaylandReachable()
{
    if (!Env("WAYLAND_DISPLAY").empty())
        return true;
    // libwayland's default socket.
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    struct stat st;
    return !runtime.empty() && ::stat((runtime + "/wayland-0").c_str(), &st) == 0;
}

// Whether one platform name (without its ":options") can show a window.
bool PlatformUsable(std::string_view name)
{
    if (name.empty())
        return !Env("DISPLAY").empty() || WaylandReachable();
    if (name == "xcb")
        return !Env("DISPLAY").empty();
    if (name.substr(0, 7) == "wayland")
        return WaylandReachable();
    return true; // offscreen, minimal, vnc, eglfs, linuxfb...: Qt decides
}

QtMessageHandler g_previousHandler = nullptr;

void StartHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const std::string display = Env("DISPLAY");
        std::fprintf(stderr, "lotora: cannot open a window: the display%s%s%s cannot be reached\n",
                     display.empty() ? "" : " \"", display.c_str(), display.empty() ? "" : "\"");
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (category.substr(0, 6) == "qt.qpa")
        return;
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

std::string NoDisplayReason(int argc, char **argv)
{
    std::string platform = Env("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if ((a == "-platform" || a == "--platform") && i + 1 < argc)
            platform = argv[i + 1];
        else if (a.substr(0, 10) == "-platform=")
            platform = std::string(a.substr(10));
    }
    // A list of platforms to try in turn, each with optional ":options".
    size_t start = 0;
    while (true) {
        const size_t end = std::min(platform.find(';', start), platform.size());
        std::string_view one = std::string_view(platform).substr(start, end - start);
        one = one.substr(0, one.find(':'));
        if (PlatformUsable(one))
            return "";
        if (end >= platform.size())
            break;
        start = end + 1;
    }
    return "lotora: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "start it from a desktop session";
}

void GuardPlatformStart(const std::function<void()> &createApplication)
{
    g_previousHandler = qInstallMessageHandler(StartHandler);
    createApplication();
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

namespace {

// A new non-blocking local socket and the address of the socket file at
// path; -1 when the path does not fit in an address or there is no socket.
int NewSocket(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// True when the process at the other end of a connected local socket runs as
// this user. The sockets lie in the shared temporary folder, where another
// user could listen at the same path: that is not a copy of this user's, and
// answering it would keep this user's program from starting.
bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// Connects to the copy listening at path and asks it to show itself; false
// when no copy of this user's answers there within about a second.
bool AskToShow(const QByteArray &path)
{
    sockaddr_un address;
    const int fd = NewSocket(path, address);
    if (fd < 0)
        return false;
    bool connected = false;
    // A full queue of waiting connections answers EAGAIN: try again for a
    // while, as a copy that is busy starting may not have taken them yet.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            connected = true;
            break;
        }
        if (errno != EAGAIN)
            break;
        QThread::msleep(10);
    }
    connected = connected && PeerIsThisUser(fd);
    if (connected) {
        static const char message[] = "show\n";
        // The other copy may close the connection before reading it: no
        // SIGPIPE for that.
        (void)::send(fd, message, sizeof message - 1, MSG_NOSIGNAL);
    }
    ::close(fd);
    return connected;
}

} // namespace

TSingleInstance::TSingleInstance(const QString &settingsPath) : name_(ServerName(settingsPath)) {}

TSingleInstance::~TSingleInstance()
{
    if (listenFd_ < 0)
        return;
    delete notifier_;
    ::close(listenFd_);
    // The socket file goes with the copy that made it.
    ::unlink(socketPath_.constData());
}

QString TSingleInstance::ServerName(const QString &settingsPath)
{
    // The same file reached by another path (a link, "..") is the same file.
    const QFileInfo info(settingsPath);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    const QByteArray path = (folder + "/" + info.fileName()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(20);
    return QString("lotora-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool TSingleInstance::Claim()
{
    socketPath_ = QFile::encodeName(QDir::temp().filePath(name_));
    // Two copies started together: one at a time looks for the other.
    QLockFile lock(QDir::temp().filePath(name_ + ".lock"));
    lock.setStaleLockTime(10000);
    lock.tryLock(5000);

    if (AskToShow(socketPath_))
        return false;
    if (!Listen())
        return true; // cannot listen: run anyway, unguarded
    notifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
    return true;
}

bool TSingleInstance::Listen()
{
    // The socket is made in a private folder in the same temporary folder
    // (with a shorter path than its place), made readable and writable by
    // this user only and then moved into place, so no one else can connect
    // to it even for a moment.
    QTemporaryDir folder(QDir::temp().filePath("lotora-XXXXXX"));
    if (!folder.isValid())
        return false;
    const QByteArray made = QFile::encodeName(folder.filePath("s"));
    sockaddr_un madeAddress;
    const int fd = NewSocket(made, madeAddress);
    if (fd < 0 || socketPath_.size() >= int(sizeof madeAddress.sun_path)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // No copy answers: a socket left by one that crashed is removed.
    ::unlink(socketPath_.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&madeAddress), sizeof madeAddress) != 0 ||
        ::chmod(made.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::rename(made.constData(), socketPath_.constData()) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

void TSingleInstance::AcceptWaiting()
{
    // Each later copy is one connection; what it sends needs no reading.
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        const bool ours = PeerIsThisUser(fd);
        ::close(fd);
        if (ours && OnAnotherStart)
            OnAnotherStart();
    }
}
