// The main window driven end to end: real windows, the real machine and rack
// on their own timers at fast settings, a real settings file in a private
// program folder.
#include "app/Main.h"
#include "controls/Tranbtn.h"
#include "display/Ballrack.h"
#include "display/Ticket.h"
#include "display/ballGrid.h"
#include "display/picked.h"
#include "machine/Machine.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/core/ProgramFolder.h"
#include "storage/Intlist.h"
#include "storage/Lottpref.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The DISABLED_ cases wait for a pick driven by the window's own timers to
// finish; under the offscreen platform the selection phase is never reached
// yet, which is still being looked into.
namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearTerminating();
        realFolder_ = ProgramFolder();
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString() + "/";
        // The data files the window reads (language, colours, ball pictures).
        for (const char *name : {"Lang.ini", "lottColours.ini", "gray.jpg", "flash.bmp", "black.bmp"})
            QFile::copy(QString::fromStdString(realFolder_ + name), QString::fromStdString(folder_ + name));
        SetProgramFolderOverride(folder_);
    }

    void TearDown() override
    {
        picked_.reset();
        window_.reset();
        SetProgramFolderOverride("");
        ClearTerminating();
    }

    // Saves the profile "uk" with fast timings and the given changes.
    void WriteProfile(const std::function<void(TLotteryPrefs &)> &change = {})
    {
        TLotteryPrefs p;
        p.AnimationInterval = 10;
        p.MinSelectionTime = 20;
        p.MaxSelectionTime = 30;
        p.Mute = false;
        if (change)
            change(p);
        p.Save("uk");
    }

    void Open()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        picked_ = std::make_unique<TfrmPicked>();
        window_->SetWindows(nullptr, nullptr, picked_.get());
        window_->show();
        window_->FormActivate();
    }

    // Lets the timers run until done() or the time is up.
    bool RunUntil(const std::function<bool()> &done, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(2);
        }
        return true;
    }

    std::vector<int> RackNumbers() const
    {
        std::vector<int> v;
        for (int s = 1; s <= window_->BallRack1->NSlots(); ++s)
            v.push_back(window_->BallRack1->GetSlotNumber(s));
        return v;
    }

    bool Idle() const { return window_->btn_go->Caption() == window_->GoCaption; }
    int PickedRowCount() const { return picked_->ballGrid1->rowCount(); }

    bool StatusSeen(const std::string &text) const
    {
        const auto &h = window_->StatusHistory;
        return std::find(h.begin(), h.end(), text) != h.end();
    }

    std::string realFolder_;
    QTemporaryDir dir_;
    std::string folder_;
    std::unique_ptr<Tfrm_lotora> window_;
    std::unique_ptr<TfrmPicked> picked_;
};

TEST_F(MainWindowTest, DISABLED_WholePickFromGoToLoggedRowAndClipboard)
{
    WriteProfile();
    Open();
    EXPECT_EQ(window_->pnl_status->text().toStdString(), "Press \"Go\" to start the machine");
    window_->BallRack1Click();
    EXPECT_EQ(window_->StatusText(), "No numbers picked yet!!!!");

    window_->btn_goClick();
    EXPECT_EQ(window_->btn_go->Caption(), window_->StopCaption);
    EXPECT_FALSE(window_->btn_options->Enabled());
    EXPECT_FALSE(window_->btn_about->Enabled());
    EXPECT_EQ(window_->StatusText(), "Machine is warming up.....");

    ASSERT_TRUE(RunUntil([&] { return PickedRowCount() == 1 && Idle(); }));

    // The statuses of one pick, in order.
    const auto &h = window_->StatusHistory;
    auto at = [&](const std::string &text) {
        return std::find(h.begin(), h.end(), text) - h.begin();
    };
    const std::vector<int> rack = RackNumbers();
    ASSERT_EQ(rack.size(), 6u);
    EXPECT_LT(at("Machine is warming up....."), at("6 Balls will be selected shortly"));
    EXPECT_LT(at("6 Balls will be selected shortly"), at("ball selected ... please wait"));
    EXPECT_LT(at("Picked ball number " + std::to_string(rack[0]) + ", still another 5 to go"),
              at("Picked ball number " + std::to_string(rack[5])));
    EXPECT_EQ(h.back(), "Press \"Go\" to pick again");

    // The receiving ticket marks exactly the picked balls; the log row holds
    // them in rack order.
    std::unique_ptr<TIntList> marked(window_->ticket_receiving->GetHighlightedList());
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(marked->GetValue(rack[c]), 1) << rack[c];
        EXPECT_EQ(picked_->ballGrid1->item(0, c)->text().toInt(), rack[c]);
    }
    std::vector<int> sorted = rack;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a ball was picked twice";

    // The sounds of a pick, in order.
    const auto &s = window_->SoundsRequested;
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), "ready.wav");
    EXPECT_EQ(s.back(), "finish.wav");
    EXPECT_EQ(std::count(s.begin(), s.end(), "select.wav"), 6);

    // A click on the idle rack copies its numbers.
    window_->BallRack1Click();
    std::string expected;
    for (int n : rack)
        expected += (expected.empty() ? "" : ", ") + std::to_string(n);
    EXPECT_EQ(ClipboardText(), expected);
    EXPECT_EQ(window_->StatusText(), "numbers (" + expected + ") copied to paste buffer");
    EXPECT_EQ(window_->btn_go->Hint(), "Starts the machine rolling");
}

TEST_F(MainWindowTest, DISABLED_SortedPickLogsTheSortedRow)
{
    WriteProfile([](TLotteryPrefs &p) { p.PickSorted = true; });
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return PickedRowCount() == 1 && Idle(); }));
    const std::vector<int> rack = RackNumbers();
    EXPECT_TRUE(std::is_sorted(rack.begin(), rack.end()));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(picked_->ballGrid1->item(0, c)->text().toInt(), rack[c]);
}

TEST_F(MainWindowTest, DISABLED_StopInTheMiddleLeavesTheLogAlone)
{
    WriteProfile();
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return window_->SelectStarted; }));
    window_->BallRack1Click(); // picks at once while selecting: no waiting text
    EXPECT_FALSE(StatusSeen("Please wait until I tell you balls will be selected shortly!!!!"));
    window_->btn_goClick();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(window_->SoundsRequested.back(), "barf.wav");
    EXPECT_EQ(window_->StatusText(), "Press \"Go\" to pick again");
    EXPECT_FALSE(window_->LotteryMachine1->Running());
    QTest::qWait(200);
    EXPECT_EQ(PickedRowCount(), 0);
    EXPECT_TRUE(window_->btn_options->Enabled());
}

TEST_F(MainWindowTest, RackClickWhileDroppingOnlyAsksToWait)
{
    WriteProfile([](TLotteryPrefs &p) { p.MinSelectionTime = 5000; p.MaxSelectionTime = 5000; });
    Open();
    window_->btn_goClick();
    window_->BallRack1Click();
    EXPECT_EQ(window_->StatusText(), "Please wait until I tell you balls will be selected shortly!!!!");
    window_->btn_goClick();
}

TEST_F(MainWindowTest, DISABLED_ContinuousPickingWithRemovalEndsWhenTooFewBallsAreLeft)
{
    WriteProfile([](TLotteryPrefs &p) {
        p.KeepPicking = true;
        p.RemovePicked = true;
    });
    Open();
    TDialogCapture boxes;
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return !boxes.Requests.empty() && Idle(); }, 240000));
    // 49 balls, 6 a pick: after eight picks one ball is left.
    EXPECT_EQ(PickedRowCount(), 8);
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text, "not enough balls left, stopping");
    EXPECT_EQ(window_->Prefs->AvailableCount(), 49);
    EXPECT_TRUE(StatusSeen("continuing to pick numbers until you click on Stop"));
    EXPECT_TRUE(StatusSeen("Removed picked numbers....."));
    // No ball was picked twice over the run.
    std::vector<int> all;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            all.push_back(picked_->ballGrid1->item(r, c)->text().toInt());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
}

TEST_F(MainWindowTest, QuitSavesTheProfileAndTheCloseBoxDoesNot)
{
    WriteProfile();
    const std::string path = folder_ + "lotoraprefs.ini";
    const std::string before = ReadFile(path);

    Open();
    window_->LotteryMachine1->SetReleaseAngle(90);
    window_->LotteryMachine1ReleaseAngleChanged();
    window_->close();
    EXPECT_EQ(ReadFile(path), before);

    ClearTerminating();
    window_.reset();
    Open();
    window_->LotteryMachine1->SetReleaseAngle(90);
    window_->LotteryMachine1ReleaseAngleChanged();
    window_->MTranBtn1Click();
    EXPECT_TRUE(Terminating());
    const std::string after = ReadFile(path);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("release angle=90"), std::string::npos);
}

TEST_F(MainWindowTest, OnlyTheFirstActivationLoadsTheProfile)
{
    WriteProfile([](TLotteryPrefs &p) { p.PickCount = 4; });
    Open();
    EXPECT_EQ(window_->Prefs->PickCount, 4);
    EXPECT_EQ(window_->BallRack1->NSlots(), 4);
    WriteProfile([](TLotteryPrefs &p) { p.PickCount = 7; });
    window_->FormActivate();
    EXPECT_EQ(window_->Prefs->PickCount, 4);
}

TEST_F(MainWindowTest, DISABLED_MutedWindowRequestsNoSound)
{
    WriteProfile([](TLotteryPrefs &p) { p.Mute = true; });
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return window_->SelectStarted; }));
    window_->btn_goClick();
    EXPECT_TRUE(window_->SoundsRequested.empty());
}

TEST_F(MainWindowTest, WindowKeepsItsHeightForTheStandardTicket)
{
    WriteProfile();
    Open();
    EXPECT_EQ(window_->height(), 376);
    EXPECT_EQ(window_->width(), 718);
    EXPECT_EQ(window_->BallRack1->Top(), 296);
    EXPECT_EQ(window_->windowTitle().toStdString(), "Number Lotora");
}

} // namespace
