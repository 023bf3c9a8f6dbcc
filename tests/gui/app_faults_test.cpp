// The main window under faults: damaged and unwritable settings files,
// settings the machine refuses, a profile name the file cannot hold, a
// language chosen for the next start. Real windows and real files in a
// private program folder; every box is captured and counted.
#include "tests/gui/window_fixture.h"
#include "app/MainWindow.h"
#include "core/machine/MachineModel.h"
#include "controls/ChevronButton.h"
#include "controls/TrackBar.h"
#include "app/PickedWindow.h"
#include "core/lang/language.h"
#include "machine/Machine.h"
#include "options/options.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/storage_testutil.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class AppFaultsTest : public TWindowTest {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ReleaseTranslator();
        boxes_ = std::make_unique<TDialogCapture>(false);
        errors_ = std::make_unique<TErrorReportCapture>();
        // Save failures are shown as the program shows them.
        Tinifile::SetSaveFailureHandler([](const std::string &m) { ShowErrorBox(Translate(m)); });
    }

    void TearDown() override
    {
        options_.reset();
        picked_.reset();
        window_.reset();
        Tinifile::SetSaveFailureHandler(nullptr);
        errors_.reset();
        boxes_.reset();
        ::chmod(Settings().c_str(), 0644);
        ReleaseTranslator();
        TWindowTest::TearDown();
    }

    std::string Settings() const { return folder_ + "lotoraprefs.ini"; }

    // The windows as the program makes them (the profile loaded before the
    // window is shown), shown and activated several times over (every box
    // closing activates the main window again).
    void Open()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        Guarded([this] { window_->FormActivate(); });
        options_ = std::make_unique<Tfrm_options>(window_.get());
        picked_ = std::make_unique<TfrmPicked>();
        window_->SetWindows(options_.get(), nullptr, picked_.get());
        window_->show();
        for (int i = 0; i < 5; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(window_.get(), &activate);
            QTest::qWait(1);
        }
    }

    // Every box and error report so far.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> all = errors_->Messages;
        for (const TDialogRequest &r : boxes_->Requests)
            all.push_back(r.Text);
        return all;
    }

    bool Idle() const
    {
        return window_->btn_go->text().toStdString() == window_->GoCaption && window_->btn_options->isEnabled() &&
               !window_->Machine->Running();
    }

    // One pick from Go until the window is idle again.
    bool PickOnce()
    {
        window_->btn_goClick();
        QElapsedTimer t;
        t.start();
        const int rows = window_->PickedRows;
        while (!Idle() && t.elapsed() < 60000)
            QTest::qWait(2);
        EXPECT_TRUE(Idle()) << window_->StatusText();
        return Idle() && window_->PickedRows > rows;
    }

    // Runs the options dialog through the main window's button; while it is
    // shown, act runs inside its message loop and must close it.
    void RunOptions(const std::function<void(Tfrm_options &)> &act)
    {
        QTimer::singleShot(0, options_.get(), [&] {
            Guarded([&] {
                options_->FormActivate();
                act(*options_);
            });
            if (options_->isVisible())
                options_->reject();
        });
        window_->btn_optionsClick();
    }

    std::unique_ptr<TDialogCapture> boxes_;
    std::unique_ptr<TErrorReportCapture> errors_;
};

std::vector<std::string> DamagedCopies(const std::string &folder)
{
    std::vector<std::string> found;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

struct DamagedCase {
    const char *name;
    std::string bytes;
    bool reported; // a report is expected (else none)
    int line;      // the line it names
};

class DamagedSettings : public AppFaultsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, ReportedOnceKeptAndQuitEndsTheProgram)
{
    const DamagedCase &c = GetParam();
    WriteFileBytes(Settings(), c.bytes);
    Open();

    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), c.reported ? 1u : 0u) << (reports.empty() ? "" : reports[0]);
    if (c.reported) {
        const std::string &m = reports[0];
        EXPECT_NE(m.find(Settings()), std::string::npos) << m;
        EXPECT_NE(m.find("line " + std::to_string(c.line) + ":"), std::string::npos) << m;
        EXPECT_NE(m.find("was kept as"), std::string::npos) << m;
        EXPECT_LT(m.size(), 1200u) << "a message of readable length";
        const auto copies = DamagedCopies(folder_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFileBytes(copies[0]), c.bytes) << "kept byte for byte";
    }
    EXPECT_EQ(ReadFileBytes(Settings()), c.bytes) << "nothing written before Quit";

    // The program works: it reaches idle, picks, and the options reopen.
    EXPECT_TRUE(Idle());
    window_->Prefs->AnimationInterval = 1;
    window_->Prefs->MinSelectionTime = 20;
    window_->Prefs->MaxSelectionTime = 30;
    EXPECT_TRUE(PickOnce());
    RunOptions([](Tfrm_options &d) { d.btn_okClick(); });
    EXPECT_TRUE(Idle());

    window_->btn_quitClick();
    EXPECT_TRUE(Terminating());
    EXPECT_EQ(Reports().size(), c.reported ? 1u : 0u) << "reported once in all";
    for (const std::string &copy : DamagedCopies(folder_))
        EXPECT_EQ(ReadFileBytes(copy), c.bytes);
    // What was saved reads back cleanly.
    TLotteryPrefs after;
    after.Load(after.ProfileName);
    EXPECT_TRUE(after.Damage.Empty()) << after.Damage.Detail;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(
        DamagedCase{"BadLine", "[ukPreferences]\nfrom=20\nthis line has no equals sign\nchaos=0\n", true, 3},
        DamagedCase{"BadReal", "[ukPreferences]\nfrom=20\nBy_Jupiter=abc\nchaos=0\n", true, 3},
        DamagedCase{"BadInteger", "[ukPreferences]\nfrom=abc\nhairy_ball_size=x7\n", false, 0},
        DamagedCase{"ByteOrderMark", "\xEF\xBB\xBF[ukPreferences]\r\nfrom=20\r\n", false, 0},
        DamagedCase{"BinaryJunk", std::string("[ukPreferences]\nfrom=20\n\x01\xff\x80junk\0\x7f\xfe\n=\n", 37), true,
                    3},
        DamagedCase{"GiantLine", "[ukPreferences]\n" + std::string(2 << 20, 'x') + "\n", true, 2},
        DamagedCase{"Empty", "", false, 0}),
    [](const ::testing::TestParamInfo<DamagedCase> &i) { return std::string(i.param.name); });

// Quit on a window that no window manager ever activated (a bare X server,
// a kiosk session): the profile on disk is never replaced by settings that
// were not read from it. Only a load at start-up makes a save possible.
struct UnloadedQuitCase {
    const char *name;
    bool fileExists;  // a saved profile is there before the start
    bool loadAtStart; // the start-up's load ran
    bool shown;
    int warnings;     // faults noted (once, whatever the number of Quits)
};

class UnloadedQuit : public AppFaultsTest, public ::testing::WithParamInterface<UnloadedQuitCase> {};

std::vector<std::string> g_warnings;

TEST_P(UnloadedQuit, TheProfileFileIsUnchanged)
{
    const UnloadedQuitCase &c = GetParam();
    if (c.fileExists)
        WriteProfile([](TLotteryPrefs &p) {
            p.MaxNumbers = 50;
            p.PickCount = 5;
            p.Pace = 8;
            p.KeepPicking = true;
        });
    const bool existed = QFile::exists(QString::fromStdString(Settings()));
    ASSERT_EQ(existed, c.fileExists);
    const std::string before = c.fileExists ? ReadFileBytes(Settings()) : std::string();

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &,
                                                                 const QString &m) {
        if (type == QtWarningMsg && m.contains("never loaded"))
            g_warnings.push_back(m.toStdString());
    });
    window_ = std::make_unique<Tfrm_lotora>();
    if (c.loadAtStart)
        window_->FormActivate();
    if (c.shown)
        window_->show();
    QTest::qWait(5); // no activation is ever sent
    for (int quit = 0; quit < 2; ++quit) {
        ClearTerminating();
        window_->btn_quitClick();
        EXPECT_TRUE(Terminating()) << "Quit still ends the program";
    }
    qInstallMessageHandler(previous);

    EXPECT_EQ(int(g_warnings.size()), c.warnings);
    if (c.warnings > 0) {
        EXPECT_NE(g_warnings[0].find(Settings().substr(Settings().rfind('/') + 1)), std::string::npos)
            << g_warnings[0];
    }
    EXPECT_EQ(QFile::exists(QString::fromStdString(Settings())), c.fileExists || c.loadAtStart);
    if (c.fileExists) {
        EXPECT_EQ(ReadFileBytes(Settings()), before);
    }
    TLotteryPrefs after;
    after.Load("uk");
    EXPECT_EQ(after.MaxNumbers, c.fileExists ? 50 : 49);
    EXPECT_EQ(after.PickCount, c.fileExists ? 5 : 6);
    EXPECT_EQ(after.Pace, c.fileExists ? 8 : 1);
    EXPECT_EQ(after.KeepPicking, c.fileExists);
    if (c.fileExists) {
        EXPECT_EQ(after.InPlay->GetValue(50), 1) << "the selection kept";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, UnloadedQuit,
    ::testing::Values(UnloadedQuitCase{"ShownNeverLoaded", true, false, true, 1},
                      UnloadedQuitCase{"HiddenNeverLoaded", true, false, false, 1},
                      UnloadedQuitCase{"NoFileNeverLoaded", false, false, true, 1},
                      UnloadedQuitCase{"LoadedAtStartNeverActivated", true, true, true, 0},
                      UnloadedQuitCase{"LoadedAtStartNoFile", false, true, true, 0}),
    [](const ::testing::TestParamInfo<UnloadedQuitCase> &i) { return std::string(i.param.name); });

TEST_F(AppFaultsTest, ReadOnlySettingsAreReportedOnceAndTheSessionKeepsTheValues)
{
    WriteProfile();
    ::chmod(Settings().c_str(), 0444);
    const std::string before = ReadFileBytes(Settings());
    Open();
    ASSERT_TRUE(Reports().empty());

    // "Save" in the options: one report in words that fit, never "Saved";
    // then "Cancel".
    RunOptions([](Tfrm_options &d) {
        d.track_select->SetPosition(4);
        d.btn_save_prefsClick();
        d.btn_cancelClick();
    });
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("read only"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(Settings()), std::string::npos) << reports[0];
    for (const std::string &r : reports)
        EXPECT_NE(r, "Saved");
    // The window goes on with what the user chose; the file is unchanged.
    EXPECT_EQ(window_->Prefs->PickCount, 4);
    EXPECT_EQ(ReadFileBytes(Settings()), before);

    // Quit reports once more (it is a new save) and ends the program.
    window_->btn_quitClick();
    EXPECT_TRUE(Terminating());
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_EQ(ReadFileBytes(Settings()), before);
}

TEST_F(AppFaultsTest, TubesThatDoNotFitAreRefusedInTheDialogAndClampedFromAFile)
{
    WriteProfile([](TLotteryPrefs &p) {
        p.MaxNumbers = 12;
        p.PickCount = 3;
    });
    Open();
    const std::string before = ReadFileBytes(Settings());
    RunOptions([](Tfrm_options &d) {
        d.track_ball_size->SetPosition(15);
        d.track_machine_columns->SetPosition(10);
        d.btn_okClick(); // refused: the dialog stays open
        EXPECT_TRUE(d.isVisible());
        d.btn_save_prefsClick();
    });
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    for (const std::string &r : reports)
        EXPECT_NE(r.find("10 input tubes do not fit across the drum with ball size 15"), std::string::npos) << r;
    EXPECT_EQ(ReadFileBytes(Settings()), before);
    EXPECT_TRUE(Idle());

    // The same combination from an edited file: clamped, said once, and the
    // window stays usable.
    options_.reset();
    window_.reset();
    WriteProfile([](TLotteryPrefs &p) {
        p.MaxNumbers = 12;
        p.PickCount = 3;
        p.BallRadius = 15;
        p.InputTubes = 10;
    });
    Open();
    reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[2].find("input tubes are used instead"), std::string::npos) << reports[2];
    EXPECT_EQ(window_->Prefs->InputTubes, 9);
    EXPECT_TRUE(Idle());
    // Go starts the machine with what fits (no box), Stop ends it.
    window_->btn_goClick();
    EXPECT_TRUE(window_->Machine->Running());
    QTest::qWait(50);
    window_->btn_goClick();
    EXPECT_TRUE(Idle());
    RunOptions([](Tfrm_options &d) { d.btn_okClick(); });
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Reports().size(), 3u);
}

TEST_F(AppFaultsTest, QuitWithAProfileNameTheFileCannotHoldEndsTheProgram)
{
    for (const char *name : {"a=b", ";x"}) {
        WriteFileBytes(Settings(), std::string("[config]\nprofile=") + name + "\n");
        const size_t reportsBefore = Reports().size();
        ClearTerminating();
        options_.reset();
        window_.reset();
        Open();
        EXPECT_EQ(window_->Prefs->ProfileName, name);
        window_->btn_quitClick();
        EXPECT_TRUE(Terminating()) << name;
        EXPECT_EQ(Reports().size(), reportsBefore + 1) << name;
    }
}

TEST_F(AppFaultsTest, DraggedReleaseAngleSurvivesTheOptionsDialog)
{
    WriteProfile();
    Open();
    window_->Machine->SetReleaseAngle(135);
    window_->MachineReleaseAngleChanged();
    RunOptions([](Tfrm_options &d) { d.btn_okClick(); });
    EXPECT_EQ(window_->Prefs->ReleaseAngle, 135);
    TLotteryPrefs saved;
    saved.Load("uk");
    EXPECT_EQ(saved.ReleaseAngle, 135) << "the dialog saved the machine's angle";
    RunOptions([](Tfrm_options &d) { d.btn_cancelClick(); });
    EXPECT_EQ(window_->Prefs->ReleaseAngle, 135);
}

TEST_F(AppFaultsTest, ChosenLanguageWaitsForTheNextStart)
{
    WriteProfile();
    Open();
    ASSERT_EQ(Translate("Quit"), "Quit");
    RunOptions([](Tfrm_options &d) {
        const int i = d.lst_language->findText("Deutsch");
        ASSERT_GE(i, 0);
        d.lst_language->setCurrentIndex(i);
        d.lst_languageSelect();
        d.btn_okClick();
    });
    EXPECT_EQ(Reports().size(), 1u); // "please restart ..."
    EXPECT_EQ(Translate("Quit"), "Quit");
    EXPECT_EQ(window_->btn_go->text().toStdString(), window_->GoCaption);
    EXPECT_EQ(window_->GoCaption, "&Go");
    // Reopened, the dialog shows the choice.
    RunOptions([](Tfrm_options &d) { EXPECT_EQ(d.lst_language->currentText().toStdString(), "Deutsch"); });
    // The next start.
    ReleaseTranslator();
    EXPECT_EQ(Translate("Quit"), "Beenden");
}

} // namespace
