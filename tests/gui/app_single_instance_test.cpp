// One copy per settings file, through real sockets in the user's private
// runtime folder: the first copy listens (reachable by its user only), a
// later one on the same file is told to hand over and the first is called;
// another file, a socket left by a copy that crashed, and a folder whose path
// is too long for a socket all let the copy run; a copy that holds the socket
// but does not answer is named; folders others can enter are passed over.
#include "app/Startup.h"

#include <QDir>
#include <QElapsedTimer>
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

#include <chrono>
#include <csignal>
#include <future>

#include <cstring>

namespace {

// Sets an environment variable for one test.
class EnvScope {
public:
    EnvScope(const char *name, const QString &value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvScope()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray old_;
    bool had_;
};

// Points the runtime folder (where the sockets lie) at a folder for one test.
class TempFolderScope : public EnvScope {
public:
    explicit TempFolderScope(const QString &folder) : EnvScope("XDG_RUNTIME_DIR", folder) {}
};

using TAnswer = TSingleInstance::TAnswer;

// Lets the event loop run until called() or 5 s are up.
bool WaitFor(const int &calls, int expected)
{
    for (int i = 0; i < 250 && calls < expected; ++i)
        QTest::qWait(20);
    return calls == expected;
}

// A local socket bound at path; -1 when it cannot be made.
int BoundSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// A later copy's Claim waits for the first copy's answer, which the event
// loop of this (the first copy's) thread gives: the later one asks from a
// thread of its own meanwhile.
TAnswer ClaimServed(TSingleInstance &later)
{
    std::future<TAnswer> answer = std::async(std::launch::async, [&later] { return later.Claim(); });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(2);
    return answer.get();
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
        ASSERT_EQ(first.Claim(), TAnswer::NoCopy);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &st), 0) << "no socket at " << socket.toStdString();
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "reachable by others";

        // The same file by another path is the same file.
        for (const QString &path : {settings, tmp.path() + "/./lotoraprefs.ini"}) {
            TSingleInstance later(path);
            EXPECT_EQ(ClaimServed(later), TAnswer::Shown);
        }
        EXPECT_TRUE(WaitFor(shown, 2)) << shown;

        // Another settings file: a copy of its own.
        TSingleInstance other(tmp.filePath("other.ini"));
        EXPECT_EQ(other.Claim(), TAnswer::NoCopy);
        EXPECT_EQ(shown, 2);
    }
    // The first copy took its socket with it; the next one listens again.
    EXPECT_FALSE(QFileInfo::exists(socket));
    TSingleInstance next(settings);
    EXPECT_EQ(next.Claim(), TAnswer::NoCopy);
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
            const int fd = BoundSocket(socket);
            ASSERT_GE(fd, 0);
            ::close(fd);
        } else {
            QFile junk(QFile::decodeName(socket));
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("junk");
        }
        int shown = 0;
        TSingleInstance first(settings);
        first.OnAnotherStart = [&] { ++shown; };
        ASSERT_EQ(first.Claim(), TAnswer::NoCopy);
        TSingleInstance later(settings);
        EXPECT_EQ(ClaimServed(later), TAnswer::Shown);
        EXPECT_TRUE(WaitFor(shown, 1));
    }
}

TEST(SingleInstance, FolderTooLongForASocketRunsUnguarded)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString deep = tmp.filePath(QString(120, 'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), 0700), 0);
    // Every place a socket could go is too deep for one.
    TempFolderScope scope(deep);
    EnvScope temp("TMPDIR", deep);
    EnvScope home("HOME", deep);
    const QString settings = tmp.filePath("lotoraprefs.ini");
    TSingleInstance first(settings);
    EXPECT_EQ(first.Claim(), TAnswer::NoCopy);
    TSingleInstance second(settings);
    EXPECT_EQ(second.Claim(), TAnswer::NoCopy);
}

// A process of this user's holding the socket without answering (a copy that
// is stopped or hung): named by its process id, within the wait, not handed
// over to and not replaced.
TEST(SingleInstance, CopyThatDoesNotAnswerIsNamed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TempFolderScope scope(tmp.path());
    const QString settings = tmp.filePath("lotoraprefs.ini");
    const QByteArray socket = QFile::encodeName(tmp.filePath(TSingleInstance::ServerName(settings)));
    const int fd = BoundSocket(socket);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::listen(fd, 8), 0); // never accepts, never answers

    TSingleInstance later(settings);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(later.Claim(500), TAnswer::NotResponding);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(later.OtherPid, qint64(::getpid()));
    struct stat st;
    EXPECT_EQ(::stat(socket.constData(), &st), 0) << "its socket is left alone";
    ::close(fd);
}

// Folders another user could enter or has made are never used: not a shared
// runtime folder (where another user listens at the socket's very path), not
// a "lotora-<uid>" folder another user made first. The copy runs, in a
// private folder of its own, and a later copy still finds it there.
TEST(SingleInstance, FoldersOthersCanReachArePassedOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString shared = tmp.filePath("shared");
    const QString temp = tmp.filePath("temp");
    const QString home = tmp.filePath("home");
    for (const QString &f : {shared, temp, home})
        ASSERT_TRUE(QDir().mkpath(f));
    // The other user may pass through to the shared folders.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 01777), 0);
    TempFolderScope scope(shared);
    EnvScope tempScope("TMPDIR", temp);
    EnvScope homeScope("HOME", home);
    const QString settings = tmp.filePath("lotoraprefs.ini");
    const QString name = TSingleInstance::ServerName(settings);
    const QByteArray socket = QFile::encodeName(shared + "/" + name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(socket.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket.constData(), std::size_t(socket.size()));
    const QByteArray taken = QFile::encodeName(temp + "/lotora-" + QString::number(::geteuid()));

    // The other user: a child process as "nobody" makes "lotora-<uid>" in the
    // temporary folder first and listens at the socket's path in the shared
    // runtime folder, open to everyone. It says when it is done, then waits.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool ok = ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0 &&
                        ::mkdir(taken.constData(), 0700) == 0 && fd >= 0 &&
                        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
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
    ASSERT_TRUE(read && answer == 'y') << "the other user's folder and listener were not made";

    const QString mine = home + "/.cache/lotora-" + QString::number(::geteuid());
    EXPECT_EQ(TSingleInstance::RuntimeFolder(std::size_t(name.size())), mine);
    int shown = 0;
    TSingleInstance first(settings);
    first.OnAnotherStart = [&] { ++shown; };
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(first.Claim(), TAnswer::NoCopy) << "handed over to another user's socket";
    EXPECT_LT(t.elapsed(), 2000) << "delayed by another user";
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(mine).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(mine + "/" + name).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());

    // This user's later copy still hands over to the first.
    TSingleInstance later(settings);
    EXPECT_EQ(ClaimServed(later), TAnswer::Shown);
    EXPECT_EQ(later.OtherPid, qint64(::getpid()));
    EXPECT_TRUE(WaitFor(shown, 1)) << shown;
}
