#include "app/Startup.h"

#include "core/lang/language.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <poll.h>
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

void ShowStartProblem(const QString &text)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(Translate(std::string("Number Lotora"))), text,
                    QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (const int ms = qEnvironmentVariableIntValue("LOTORA_TEST_QUIT_MS"); ms > 0)
        QTimer::singleShot(ms, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
    box.exec();
}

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

// The process at the other end of a connected local socket; pid 0 when not
// known.
ucred Peer(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return ucred{0, uid_t(-1), gid_t(-1)};
    return peer;
}

// True when the process at the other end runs as this user: only this
// user's copies are answered or handed over to.
bool PeerIsThisUser(int fd)
{
    return Peer(fd).uid == ::geteuid();
}

// A folder of this user's alone: a real directory (not a link to one),
// owned by this user, that no one else may enter.
bool IsPrivateFolder(const std::string &path)
{
    struct stat st;
    return !path.empty() && path[0] == '/' && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Makes folder (its parent must exist) readable by this user only, or takes
// it as it is when it already is so; false when it is not private.
bool MakePrivateFolder(const std::string &folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(folder);
}

std::string Trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The answer the first copy gives a later one that asked it to show itself.
constexpr char kShownReply = '+';

} // namespace

QString TSingleInstance::RuntimeFolder(std::size_t nameLength)
{
    // Only folders where the socket's whole path fits in a socket address.
    const auto fits = [nameLength](const std::string &folder) {
        return folder.size() + 1 + nameLength < sizeof(sockaddr_un{}.sun_path);
    };
    // The session's runtime folder, when it is what it should be.
    const std::string runtime = Trimmed(Env("XDG_RUNTIME_DIR"));
    if (IsPrivateFolder(runtime) && fits(runtime))
        return QString::fromStdString(runtime);
    // Otherwise a folder of this user's own, made readable by this user
    // only. One taken by another user is passed over, never used.
    const std::string uid = std::to_string(::geteuid());
    std::string temp = Trimmed(Env("TMPDIR"));
    if (temp.empty() || temp[0] != '/')
        temp = "/tmp";
    const std::string inTemp = temp + "/lotora-" + uid;
    if (fits(inTemp) && MakePrivateFolder(inTemp))
        return QString::fromStdString(inTemp);
    const std::string home = Trimmed(Env("HOME"));
    if (!home.empty() && home[0] == '/') {
        const std::string cache = home + "/.cache";
        (void)::mkdir(cache.c_str(), 0700);
        const std::string inHome = cache + "/lotora-" + uid;
        if (fits(inHome) && MakePrivateFolder(inHome))
            return QString::fromStdString(inHome);
    }
    return QString();
}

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

TSingleInstance::TAnswer TSingleInstance::AskToShow(int waitMs)
{
    sockaddr_un address;
    const int fd = NewSocket(socketPath_, address);
    if (fd < 0)
        return TAnswer::NoCopy;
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
    const ucred peer = connected ? Peer(fd) : ucred{0, uid_t(-1), gid_t(-1)};
    if (!connected || peer.uid != ::geteuid()) {
        ::close(fd);
        return TAnswer::NoCopy;
    }
    OtherPid = peer.pid;
    static const char message[] = "show\n";
    // The other copy may close the connection before reading it: no
    // SIGPIPE for that.
    (void)::send(fd, message, sizeof message - 1, MSG_NOSIGNAL);
    // The kernel takes a connection even for a copy that is stopped or hung:
    // only its answer says that it is there to show itself.
    QElapsedTimer waited;
    waited.start();
    char reply = 0;
    ssize_t got = -1;
    for (;;) {
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        got = ::recv(fd, &reply, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        break;
    }
    ::close(fd);
    return got == 1 && reply == kShownReply ? TAnswer::Shown : TAnswer::NotResponding;
}

TSingleInstance::TAnswer TSingleInstance::Claim(int waitMs)
{
    const QString folder = RuntimeFolder(std::size_t(name_.toUtf8().size()));
    if (folder.isEmpty())
        return TAnswer::NoCopy; // no private folder: run, unguarded
    socketPath_ = QFile::encodeName(folder + "/" + name_);
    // Two copies started together: one at a time looks for the other. The
    // lock lies in the private folder, so only this user's copies hold it.
    QLockFile lock(folder + "/" + name_ + ".lock");
    lock.setStaleLockTime(10000);
    lock.tryLock(waitMs);

    const TAnswer answer = AskToShow(waitMs);
    if (answer != TAnswer::NoCopy)
        return answer;
    if (!Listen())
        return TAnswer::NoCopy; // cannot listen: run anyway, unguarded
    notifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
    return TAnswer::NoCopy;
}

bool TSingleInstance::Listen()
{
    sockaddr_un address;
    const int fd = NewSocket(socketPath_, address);
    if (fd < 0)
        return false;
    // No copy answers: a socket left by one that crashed is removed. The
    // folder is this user's alone, so nothing else can be in its place.
    ::unlink(socketPath_.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

void TSingleInstance::AcceptWaiting()
{
    // Each later copy is one connection; what it sends needs no reading. It
    // is answered before the window is brought forward, so it can end.
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        const bool ours = PeerIsThisUser(fd);
        if (ours)
            (void)::send(fd, &kShownReply, 1, MSG_NOSIGNAL);
        ::close(fd);
        if (ours && OnAnotherStart)
            OnAnotherStart();
    }
}
