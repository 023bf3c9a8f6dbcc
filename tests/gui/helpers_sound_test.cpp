// Sounds against a real audio server: a private PulseAudio daemon with a null
// sink whose monitor is recorded, and no server at all.
//
// Qt connects to the audio server once per process, so each case runs the
// playing part in a child copy of this test program (the same test, told its
// role through LOTORA_SOUND_ROLE) with the environment pointing at the
// server under test.
#include "desktop/Desktop.h"
#include "tests/gui/child_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

QString Role()
{
    return qEnvironmentVariable("LOTORA_SOUND_ROLE");
}

// Runs this test program (or a copy of it) again for one test in the given
// role; true when the child passed.
bool RunChild(const char *test, const QString &role, QProcessEnvironment env, QString *output,
              const QString &program = QCoreApplication::applicationFilePath())
{
    env.insert("LOTORA_SOUND_ROLE", role);
    // Somewhere else than the program's folder, so the sounds' bare names
    // must be found beside the program.
    return RunTestChild(test, env, output, program, env.value("XDG_RUNTIME_DIR"));
}

// A private PulseAudio server with one null sink, and a recorder of its
// monitor.
class TPrivateAudioServer {
public:
    explicit TPrivateAudioServer(const QString &dir) : dir_(dir)
    {
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("XDG_RUNTIME_DIR", dir);
        env_.insert("HOME", dir);
        env_.insert("PULSE_SERVER", "unix:" + dir + "/native");
        daemon_.setProcessEnvironment(env_);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.start("pulseaudio",
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                       "--log-level=error", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir + "/native",
                       "--load=module-null-sink sink_name=lotora_null rate=44100 channels=2"});
    }
    ~TPrivateAudioServer()
    {
        StopRecording();
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
    const QProcessEnvironment &Env() const { return env_; }
    // Waits until the server answers.
    bool Ready()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (daemon_.state() == QProcess::NotRunning)
                return false;
            if (Pactl({"info"}) == 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    int Pactl(const QStringList &args, QByteArray *out = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start("pactl", args);
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitCode();
    }
    // Starts recording the sink's monitor as raw 16-bit stereo.
    bool StartRecording(const QString &file)
    {
        recorder_.setProcessEnvironment(env_);
        recorder_.setStandardOutputFile(file);
        recorder_.start("parec", {"-d", "lotora_null.monitor", "--raw", "--format=s16le",
                                  "--rate=44100", "--channels=2"});
        if (!recorder_.waitForStarted(5000))
            return false;
        // Connected once the server lists the recording stream.
        QElapsedTimer t;
        t.start();
        QByteArray out;
        while (t.elapsed() < 10000) {
            if (Pactl({"list", "short", "source-outputs"}, &out) == 0 && !out.trimmed().isEmpty())
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    void StopRecording()
    {
        if (recorder_.state() == QProcess::NotRunning)
            return;
        recorder_.terminate();
        if (!recorder_.waitForFinished(5000)) {
            recorder_.kill();
            recorder_.waitForFinished();
        }
    }

private:
    QString dir_;
    QProcessEnvironment env_;
    QProcess daemon_, recorder_;
};

// Largest absolute sample and number of samples in a raw 16-bit recording.
std::pair<int, qsizetype> Peak(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    const QByteArray raw = f.readAll();
    int peak = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        int s = qFromLittleEndian<std::int16_t>(raw.constData() + i);
        peak = std::max(peak, std::abs(s));
    }
    return {peak, raw.size() / 2};
}

// Child side: plays the program's "select.wav" by its bare name and lets it
// run to its end.
void PlayInChild()
{
    ASSERT_TRUE(TMisclib::SoundOutputAvailable()) << "the child sees no audio output";
    ASSERT_FALSE(TMisclib::FileExists("select.wav")) << "must come from the program's folder";
    TMisclib::PlaySoundFile("select.wav");
    bool played = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 8000) {
        QTest::qWait(20);
        if (TMisclib::SoundPlaying())
            played = true;
        else if (played)
            break;
    }
    EXPECT_TRUE(played) << "the sound never started";
    QTest::qWait(300); // let the last buffers reach the sink
}

} // namespace

TEST(HelpersSound, PlaysIntoPrivateServerAndMissingFileIsSilent)
{
    if (Role() == "play")
        return PlayInChild();
    if (Role() == "missing") {
        // A missing file: nothing plays, nothing is reported, no waiting.
        ASSERT_TRUE(TMisclib::SoundOutputAvailable());
        TMisclib::PlaySoundFile("no_such_sound.wav");
        TMisclib::PlaySoundMode("no_such_sound.wav", 0);
        EXPECT_FALSE(TMisclib::SoundPlaying());
        QTest::qWait(500);
        EXPECT_FALSE(TMisclib::SoundPlaying());
        return;
    }

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TPrivateAudioServer server(tmp.path());
    ASSERT_TRUE(server.Ready()) << "the private PulseAudio server did not start";
    QProcessEnvironment env = server.Env();
    QString out;

    const QString silent = tmp.filePath("silent.raw");
    ASSERT_TRUE(server.StartRecording(silent));
    EXPECT_TRUE(RunChild("HelpersSound.PlaysIntoPrivateServerAndMissingFileIsSilent", "missing", env, &out))
        << out.toStdString();
    server.StopRecording();
    // An idle null sink may deliver no samples at all; that the recorder
    // works is proven by the second recording below.
    EXPECT_EQ(Peak(silent).first, 0);

    const QString loud = tmp.filePath("loud.raw");
    ASSERT_TRUE(server.StartRecording(loud));
    EXPECT_TRUE(RunChild("HelpersSound.PlaysIntoPrivateServerAndMissingFileIsSilent", "play", env, &out))
        << out.toStdString();
    server.StopRecording();
    auto [loudPeak, loudSamples] = Peak(loud);
    EXPECT_GT(loudSamples, 0);
    EXPECT_GT(loudPeak, 3000) << "no sound reached the sink";
}

TEST(HelpersSound, WithoutServerNothingHappens)
{
    if (Role() == "noserver") {
        ASSERT_TRUE(TMisclib::FileExists(TMisclib::GetProgramFolder() + "finish.wav"));
        EXPECT_FALSE(TMisclib::SoundOutputAvailable());
        // Mode 0 would wait for the end of a sound that plays.
        TMisclib::PlaySoundMode("finish.wav", 0);
        TMisclib::PlaySoundFile("finish.wav");
        EXPECT_FALSE(TMisclib::SoundPlaying());
        TMisclib::StopSound();
        return;
    }
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile conf(tmp.filePath("client.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("autospawn = no\n");
    conf.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", tmp.path());
    env.insert("HOME", tmp.path());
    env.insert("PULSE_SERVER", "unix:" + tmp.path() + "/no-server-here");
    env.insert("PULSE_CLIENTCONFIG", conf.fileName());
    QString out;
    EXPECT_TRUE(RunChild("HelpersSound.WithoutServerNothingHappens", "noserver", env, &out))
        << out.toStdString();
}

// The sound module is looked for beside the program, then in the installed
// layout's lib/lotora/.
TEST(HelpersSound, ModulePaths)
{
    struct Case {
        std::string folder;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"/usr/bin/", {"/usr/bin/lotora-sound.so", "/usr/lib/lotora/lotora-sound.so"}},
        {"/opt/x/bin/", {"/opt/x/bin/lotora-sound.so", "/opt/x/lib/lotora/lotora-sound.so"}},
        {"/home/u/build/", {"/home/u/build/lotora-sound.so"}},
        {"/home/u/cabin/", {"/home/u/cabin/lotora-sound.so"}},
        {"/bin/", {"/bin/lotora-sound.so"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMisclib::SoundModulePaths(c.folder), c.paths) << c.folder;
}

// A copy of the program whose sound module is missing, empty, damaged or a
// library that is no sound module runs silent: nothing is loaded, nothing
// plays, nothing waits, while the audio server and the sound file are there.
TEST(HelpersSound, WithoutModuleSilentButWorking)
{
    if (Role() == "nomodule") {
        ASSERT_TRUE(TMisclib::FileExists(TMisclib::GetProgramFolder() + "select.wav"));
        EXPECT_FALSE(TMisclib::SoundModuleLoaded());
        EXPECT_FALSE(TMisclib::SoundOutputAvailable());
        TMisclib::PlaySoundMode("select.wav", 0); // would wait for the end
        TMisclib::PlaySoundFile("select.wav");
        TMisclib::PlaySoundMode("select.wav", 2);
        EXPECT_FALSE(TMisclib::SoundPlaying());
        TMisclib::StopSound();
        QTest::qWait(300);
        EXPECT_FALSE(TMisclib::SoundPlaying() || TMisclib::SoundModuleLoaded());
        return;
    }

    const QString program = QCoreApplication::applicationFilePath();
    const QString real = QCoreApplication::applicationDirPath();
    ASSERT_TRUE(QFile::exists(real + "/lotora-sound.so")) << "the build puts the module beside the tests";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TPrivateAudioServer server(tmp.path());
    ASSERT_TRUE(server.Ready()) << "the private PulseAudio server did not start";

    enum class Module { Missing, Empty, Damaged, Foreign };
    const std::pair<const char *, Module> cases[] = {
        {"missing", Module::Missing},
        {"empty", Module::Empty},
        {"damaged", Module::Damaged},
        {"foreign", Module::Foreign}, // a real shared library without the entry
    };
    for (const auto &[name, kind] : cases) {
        SCOPED_TRACE(name);
        const QString folder = tmp.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + "/" + QFileInfo(program).fileName();
        ASSERT_TRUE(QFile::copy(program, copy));
        ASSERT_TRUE(QFile::copy(real + "/select.wav", folder + "/select.wav"));
        const QString module = folder + "/lotora-sound.so";
        if (kind == Module::Foreign) {
            ASSERT_TRUE(QFile::copy(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6", module));
        } else if (kind != Module::Missing) {
            QFile f(module);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kind == Module::Damaged ? QByteArray(4096, '\x7f') : QByteArray());
        }
        const QString recording = folder + "/out.raw";
        ASSERT_TRUE(server.StartRecording(recording));
        QString out;
        EXPECT_TRUE(RunChild("HelpersSound.WithoutModuleSilentButWorking", "nomodule", server.Env(), &out, copy))
            << out.toStdString();
        server.StopRecording();
        EXPECT_EQ(Peak(recording).first, 0);
    }
}
