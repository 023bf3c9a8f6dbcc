#include "app/Startup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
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

TSingleInstance::TSingleInstance(const QString &settingsPath) : name_(ServerName(settingsPath)) {}

TSingleInstance::~TSingleInstance() = default;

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
    // Two copies started together: one at a time looks for the other.
    QLockFile lock(QDir::temp().filePath(name_ + ".lock"));
    lock.setStaleLockTime(10000);
    lock.tryLock(5000);

    {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(1000)) {
            socket.write("show\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return false;
        }
    }
    // No copy answers: a socket left by one that crashed is removed.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_))
        return true; // cannot listen: run anyway, unguarded
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (OnAnotherStart)
                OnAnotherStart();
        }
    });
    return true;
}
