// One copy per settings file, through real sockets in a private temporary
// folder: the first copy listens (reachable by its user only), a later one
// on the same file is told to hand over and the first is called; another
// file, a socket left by a copy that crashed, and a folder whose path is too
// long for a socket all let the copy run.
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstring>

namespace {

// Points the temporary folder (where the sockets lie) at a folder for one
// test.
class TempFolderScope {
public:
    explicit TempFolderScope(const QString &folder) : old_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TempFolderScope()
    {
        if (had_)
            qputenv("TMPDIR", old_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray old_;
    bool had_;
};

// Lets the event loop run until called() or 5 s are up.
bool WaitFor(const int &calls, int expected)
{
    for (int i = 0; i < 250 && calls < expected; ++i)
        QTest::qWait(20);
    return calls == expected;
}

} // namespace

TEST(SingleInstance, LaterCopyHandsOverToTheFirst)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TempFolderScope scope(tmp.path());
    const QString settings = tmp.filePath("lotoraprefs.ini");
    const QString socket = tmp.filePath(TSingleInstance::ServerName(settings));

    int shown = 0;
    {
        TSingleInstance first(settings);
        first.OnAnotherStart = [&] { ++shown; };
        ASSERT_TRUE(first.Claim());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &st), 0) << "no socket at " << socket.toStdString();
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "reachable by others";

        // The same file by another path is the same file.
        for (const QString &path : {settings, tmp.path() + "/./lotoraprefs.ini"}) {
            TSingleInstance later(path);
            EXPECT_FALSE(later.Claim());
        }
        EXPECT_TRUE(WaitFor(shown, 2)) << shown;

        // Another settings file: a copy of its own.
        TSingleInstance other(tmp.filePath("other.ini"));
        EXPECT_TRUE(other.Claim());
        EXPECT_EQ(shown, 2);
    }
    // The first copy took its socket with it; the next one listens again.
    EXPECT_FALSE(QFileInfo::exists(socket));
    TSingleInstance next(settings);
    EXPECT_TRUE(next.Claim());
    EXPECT_TRUE(QFileInfo::exists(socket));
}

TEST(SingleInstance, LeftOverSocketOrFileIsReplaced)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TempFolderScope scope(tmp.path());
    const QString settings = tmp.filePath("lotoraprefs.ini");
    const QByteArray socket = QFile::encodeName(tmp.filePath(TSingleInstance::ServerName(settings)));

    for (const bool realSocket : {true, false}) {
        SCOPED_TRACE(realSocket);
        if (realSocket) {
            // A socket whose copy crashed: bound, never listened, closed.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, socket.constData(), std::size_t(socket.size()));
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
        } else {
            QFile junk(QFile::decodeName(socket));
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("junk");
        }
        int shown = 0;
        TSingleInstance first(settings);
        first.OnAnotherStart = [&] { ++shown; };
        ASSERT_TRUE(first.Claim());
        TSingleInstance later(settings);
        EXPECT_FALSE(later.Claim());
        EXPECT_TRUE(WaitFor(shown, 1));
    }
}

TEST(SingleInstance, FolderTooLongForASocketRunsUnguarded)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString deep = tmp.filePath(QString(120, 'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    TempFolderScope scope(deep);
    const QString settings = tmp.filePath("lotoraprefs.ini");
    TSingleInstance first(settings);
    EXPECT_TRUE(first.Claim());
    TSingleInstance second(settings);
    EXPECT_TRUE(second.Claim());
}

// Another user listening at the socket's path in the shared temporary folder
// is not a copy of this user's: the copy runs instead of handing over to it.
TEST(SingleInstance, ListenerOfAnotherUserIsNotACopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    TempFolderScope scope(tmp.path());
    const QString settings = tmp.filePath("lotoraprefs.ini");
    const QByteArray socket = QFile::encodeName(tmp.filePath(TSingleInstance::ServerName(settings)));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(socket.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket.constData(), std::size_t(socket.size()));

    // The other user's listener: a child process as "nobody", its socket open
    // to everyone. It says when it listens and then waits to be killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool ok = ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0 &&
                        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                        ::chmod(socket.constData(), 0777) == 0 && ::listen(fd, 8) == 0;
        const char answer = ok ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    const bool read = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    struct Reap {
        pid_t pid;
        ~Reap()
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reap{child};
    ASSERT_TRUE(read && answer == 'y') << "the other user's listener did not start";

    int shown = 0;
    TSingleInstance first(settings);
    first.OnAnotherStart = [&] { ++shown; };
    EXPECT_TRUE(first.Claim()) << "handed over to another user's socket";

    // This user's later copy still hands over to the first.
    TSingleInstance later(settings);
    EXPECT_FALSE(later.Claim());
    EXPECT_TRUE(WaitFor(shown, 1)) << shown;
}
