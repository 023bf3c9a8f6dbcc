// The main window driven end to end: real windows, the real machine and rack
// on their own timers at fast settings, a real settings file in a private
// program folder.
#include "tests/gui/window_fixture.h"
#include "app/MainWindow.h"
#include "app/Version.h"
#include "core/AppInfo.h"
#include "controls/ChevronButton.h"
#include "display/Ballrack.h"
#include "display/Ticket.h"
#include "display/ballGrid.h"
#include "app/PickedWindow.h"
#include "app/AnimationClock.h"
#include "core/machine/MachineModel.h"
#include "machine/Machine.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/Random.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/storage_testutil.h"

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

namespace {

class MainWindowTest : public TWindowTest {
protected:
    void SetUp() override
    {
        realFolder_ = ProgramFolder();
        TWindowTest::SetUp();
    }

    // The fast profile "uk" with sound on and the given changes.
    static void WriteProfile(const std::function<void(TLotteryPrefs &)> &change = {})
    {
        TWindowTest::WriteProfile([&](TLotteryPrefs &p) {
            p.Mute = false;
            if (change)
                change(p);
        });
    }

    void Open()
    {
        window_ = std::make_unique<Tfrm_lotora>();
        picked_ = std::make_unique<TfrmPicked>();
        window_->SetWindows(nullptr, nullptr, picked_.get());
        window_->show();
        window_->FormActivate();
    }


    std::vector<int> RackNumbers() const
    {
        std::vector<int> v;
        for (int s = 1; s <= window_->ball_rack->NSlots(); ++s)
            v.push_back(window_->ball_rack->GetSlotNumber(s));
        return v;
    }

    bool Idle() const { return window_->btn_go->text().toStdString() == window_->GoCaption; }
    // A left click on the Quick pick button.
    void ClickQuick()
    {
        window_->btn_quick->click();
    }
    // Picks logged so far (the grid shows one empty row before the first).
    int PickedRowCount() const { return window_->PickedRows; }

    bool StatusSeen(const std::string &text) const
    {
        const auto &h = window_->StatusHistory;
        return std::find(h.begin(), h.end(), text) != h.end();
    }

    std::string realFolder_;
};

TEST_F(MainWindowTest, WholePickFromGoToLoggedRowAndClipboard)
{
    WriteProfile();
    Open();
    // The window fills the about box's record with the project's version.
    EXPECT_EQ(std::to_string(GetAppInfo().AppMajorVersion) + "." + GetAppInfo().AppVersion, LOTORA_VERSION);
    EXPECT_EQ(window_->pnl_status->text().toStdString(), "Press \"Go\" to start the machine");
    window_->RackClick();
    EXPECT_EQ(window_->StatusText(), "No numbers picked yet!!!!");

    window_->btn_goClick();
    EXPECT_EQ(window_->btn_go->text().toStdString(), window_->StopCaption);
    EXPECT_FALSE(window_->btn_options->isEnabled());
    EXPECT_FALSE(window_->btn_about->isEnabled());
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
    // Each ball is announced in rack order; all but the last with the number
    // still to come (counted when the ball has rolled out, so at these
    // timings the next ball may already be on its way).
    auto announced = [&](int n) {
        const std::string prefix = "Picked ball number " + std::to_string(n);
        return std::find_if(h.begin(), h.end(), [&](const std::string &t) {
                   return t == prefix || t.rfind(prefix + ", still another ", 0) == 0;
               }) - h.begin();
    };
    for (int c = 0; c < 5; ++c)
        EXPECT_LT(announced(rack[c]), announced(rack[c + 1])) << c;
    EXPECT_LT(at("Picked ball number " + std::to_string(rack[5])), std::ptrdiff_t(h.size()));
    EXPECT_EQ(h.back(), "Press \"Go\" to pick again");

    // The receiving ticket marks exactly the picked balls; the log row holds
    // them in rack order.
    std::vector<int> sorted = rack;
    std::sort(sorted.begin(), sorted.end());
    std::unique_ptr<TIntList> marked(window_->ticket_receiving->GetHighlightedList());
    ASSERT_EQ(marked->Count(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(marked->GetValue(c), sorted[c]);
        EXPECT_EQ(picked_->ballGrid1->item(0, c)->text().toInt(), rack[c]);
    }
    EXPECT_EQ(picked_->ballGrid1->rowCount(), 1);
    EXPECT_TRUE(picked_->isVisible());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a ball was picked twice";

    // The sounds of a pick, in order.
    const auto &s = window_->SoundsRequested;
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), "ready.wav");
    EXPECT_EQ(s.back(), "finish.wav");
    EXPECT_EQ(std::count(s.begin(), s.end(), "select.wav"), 6);

    // A click on the idle rack copies its numbers.
    window_->RackClick();
    std::string expected;
    for (int n : rack)
        expected += (expected.empty() ? "" : ", ") + std::to_string(n);
    EXPECT_EQ(ClipboardText(), expected);
    EXPECT_EQ(window_->StatusText(), "numbers (" + expected + ") copied to paste buffer");
    EXPECT_EQ(window_->btn_go->toolTip(), "Starts the machine rolling");
}

TEST_F(MainWindowTest, SortedPickLogsTheSortedRow)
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

TEST_F(MainWindowTest, StopInTheMiddleLeavesTheLogAlone)
{
    // A slow selection, so the stop surely comes before the pick is full.
    WriteProfile([](TLotteryPrefs &p) { p.MinSelectionTime = 5000; p.MaxSelectionTime = 5000; });
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return window_->Session->SelectStarted(); }));
    window_->RackClick(); // picks at once while selecting: no waiting text
    EXPECT_FALSE(StatusSeen("Please wait until I tell you balls will be selected shortly!!!!"));
    EXPECT_TRUE(StatusSeen("ball selected ... please wait"));
    window_->btn_goClick();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(window_->SoundsRequested.back(), "barf.wav");
    EXPECT_EQ(window_->StatusText(), "Press \"Go\" to pick again");
    EXPECT_FALSE(window_->Machine->Running());
    QTest::qWait(200);
    EXPECT_EQ(PickedRowCount(), 0);
    EXPECT_FALSE(picked_->isVisible());
    EXPECT_EQ(std::count(window_->SoundsRequested.begin(), window_->SoundsRequested.end(), "finish.wav"), 0);
    EXPECT_TRUE(window_->btn_options->isEnabled());
}

TEST_F(MainWindowTest, RackClickWhileDroppingOnlyAsksToWait)
{
    WriteProfile([](TLotteryPrefs &p) { p.MinSelectionTime = 5000; p.MaxSelectionTime = 5000; });
    Open();
    window_->btn_goClick();
    window_->RackClick();
    EXPECT_EQ(window_->StatusText(), "Please wait until I tell you balls will be selected shortly!!!!");
    window_->btn_goClick();
}

TEST_F(MainWindowTest, ContinuousPickingWithRemovalEndsWhenTooFewBallsAreLeft)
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
    // Every ball is back in play.
    for (int n = 1; n <= 49; ++n)
        EXPECT_NE(window_->Prefs->Available->GetValue(n), 0) << n;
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

// Several tickets in one go with removal: three rows, no ball twice, and
// every ball back in play for the next Go.
TEST_F(MainWindowTest, ThreeTicketsWithRemovalGiveThreeDisjointRows)
{
    WriteProfile([](TLotteryPrefs &p) {
        p.Tickets = 3;
        p.RemovePicked = true;
    });
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return PickedRowCount() == 3 && Idle(); }, 120000));
    QTest::qWait(50);
    EXPECT_EQ(PickedRowCount(), 3);
    std::vector<int> all;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            all.push_back(picked_->ballGrid1->item(r, c)->text().toInt());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "a ball was picked twice";
    EXPECT_GE(all.front(), 1);
    EXPECT_LE(all.back(), 49);
    EXPECT_TRUE(StatusSeen("Picking ticket 2 of 3"));
    EXPECT_TRUE(StatusSeen("Picking ticket 3 of 3"));
    EXPECT_FALSE(StatusSeen("continuing to pick numbers until you click on Stop"));
    EXPECT_EQ(std::count(window_->StatusHistory.begin(), window_->StatusHistory.end(), "Machine is warming up....."), 1);
    EXPECT_EQ(window_->Prefs->AvailableCount(), 50) << "balls 0 to 49 as saved";
}

// A quick pick is over when the click returns: no timer has run, and the
// rack, the tickets, the log and the status show the finished pick.
TEST_F(MainWindowTest, QuickPickLogsItsRowsAtOnce)
{
    struct Case {
        int tickets;
        bool sorted;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        WriteProfile([&](TLotteryPrefs &p) {
            p.Tickets = c.tickets;
            p.RemovePicked = true;
            p.PickSorted = c.sorted;
            p.KeepPicking = true; // a quick pick makes the tickets' rows only
        });
        Open();
        window_->SoundsRequested.clear();
        ClickQuick();
        ASSERT_EQ(PickedRowCount(), c.tickets);
        EXPECT_TRUE(Idle());
        EXPECT_FALSE(window_->Session->Running());
        EXPECT_FALSE(window_->Machine->Running());
        EXPECT_TRUE(window_->btn_options->isEnabled());
        EXPECT_TRUE(window_->btn_quick->isEnabled());
        EXPECT_EQ(window_->StatusText(), "Press \"Go\" to pick again");
        // Only the finish sounds, once a ticket.
        EXPECT_EQ(window_->SoundsRequested, std::vector<std::string>(std::size_t(c.tickets), "finish.wav"));

        // The rack and the receiving ticket show the last pick, the log
        // every pick, no ball twice.
        const std::vector<int> rack = RackNumbers();
        ASSERT_EQ(rack.size(), 6u);
        if (c.sorted) {
            EXPECT_TRUE(std::is_sorted(rack.begin(), rack.end()));
        }
        std::unique_ptr<TIntList> marked(window_->ticket_receiving->GetHighlightedList());
        EXPECT_EQ(marked->Count(), 6);
        std::vector<int> all;
        for (int r = 0; r < c.tickets; ++r)
            for (int col = 0; col < 6; ++col)
                all.push_back(picked_->ballGrid1->item(r, col)->text().toInt());
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(all[std::size_t((c.tickets - 1) * 6 + col)], rack[std::size_t(col)]);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "a ball was picked twice";

        // Go works as before afterwards.
        window_->btn_goClick();
        EXPECT_EQ(window_->btn_go->text().toStdString(), window_->StopCaption);
        EXPECT_FALSE(window_->btn_quick->isEnabled());
        ClickQuick(); // ignored while running
        EXPECT_EQ(PickedRowCount(), c.tickets);
        window_->btn_goClick();
        EXPECT_TRUE(Idle());
        picked_.reset();
        window_.reset();
    }
}

// The pace runs that many frames of model time per animation tick.
TEST_F(MainWindowTest, PaceRunsThatManyFramesPerTick)
{
    for (const int pace : {1, 2, 4, 8}) {
        WriteProfile([&](TLotteryPrefs &p) {
            p.Pace = pace;
            p.AnimationInterval = 50; // ticks by hand below, not by the timer
        });
        Open();
        EXPECT_EQ(window_->Machine->Settings().Pace, pace);
        window_->btn_goClick();
        const double before = window_->Machine->GetNow();
        window_->Clock->Tick();
        EXPECT_DOUBLE_EQ(window_->Machine->GetNow() - before, 50.0 * pace) << pace;
        window_->btn_goClick();
        picked_.reset();
        window_.reset();
    }
}

// A pick the machine ends before the rack is full (too few balls in play)
// still ends: the row holds what was picked, and a pick without any ball in
// play goes back to idle without a row.
TEST_F(MainWindowTest, PickEndsWhenTheMachineRunsOutOfBalls)
{
    struct Case {
        int inPlay; // balls 1..inPlay are in play
    };
    for (const Case c : {Case{3}, Case{0}}) {
        WriteProfile([&](TLotteryPrefs &p) {
            for (int n = 0; n <= TLotteryPrefs::HighestBall; ++n)
                p.InPlay->SetValue(n, n >= 1 && n <= c.inPlay ? 1 : 0);
        });
        Open();
        window_->btn_goClick();
        ASSERT_TRUE(RunUntil([&] { return Idle(); }, 30000)) << c.inPlay;
        EXPECT_FALSE(window_->Machine->Running());
        EXPECT_EQ(window_->StatusText(), "Press \"Go\" to pick again");
        EXPECT_TRUE(window_->btn_options->isEnabled());
        if (c.inPlay == 0) {
            EXPECT_EQ(PickedRowCount(), 0);
        } else {
            ASSERT_EQ(PickedRowCount(), 1);
            std::vector<int> row;
            for (int col = 0; col < 6; ++col)
                row.push_back(picked_->ballGrid1->item(0, col)->text().isEmpty()
                                  ? -1
                                  : picked_->ballGrid1->item(0, col)->text().toInt());
            std::sort(row.begin(), row.begin() + 3);
            EXPECT_EQ(row, (std::vector<int>{1, 2, 3, -1, -1, -1}));
        }
        picked_.reset();
        window_.reset();
    }
}

TEST_F(MainWindowTest, QuitSavesTheProfileAndTheCloseBoxDoesNot)
{
    WriteProfile();
    const std::string path = folder_ + "lotoraprefs.ini";
    const std::string before = ReadFileBytes(path);

    Open();
    window_->Machine->SetReleaseAngle(90);
    window_->MachineReleaseAngleChanged();
    window_->close();
    EXPECT_EQ(ReadFileBytes(path), before);

    ClearTerminating();
    window_.reset();
    Open();
    window_->Machine->SetReleaseAngle(90);
    window_->MachineReleaseAngleChanged();
    window_->btn_quitClick();
    EXPECT_TRUE(Terminating());
    const std::string after = ReadFileBytes(path);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("release angle=90"), std::string::npos);
}

TEST_F(MainWindowTest, OnlyTheFirstActivationLoadsTheProfile)
{
    WriteProfile([](TLotteryPrefs &p) { p.PickCount = 4; });
    Open();
    EXPECT_EQ(window_->Prefs->PickCount, 4);
    EXPECT_EQ(window_->ball_rack->NSlots(), 4);
    WriteProfile([](TLotteryPrefs &p) { p.PickCount = 7; });
    window_->FormActivate();
    EXPECT_EQ(window_->Prefs->PickCount, 4);
}

// The Go button flashes while the window is idle and can be seen: not while
// a pick runs, and not while the window is minimised or hidden, whatever
// happens meanwhile (a pick stopped behind a minimised window).
TEST_F(MainWindowTest, GoFlashesOnlyWhileIdleAndSeen)
{
    WriteProfile();
    window_ = std::make_unique<Tfrm_lotora>();
    EXPECT_FALSE(window_->timer_flasher.isActive()); // not shown yet
    window_->show();
    window_->FormActivate();
    EXPECT_TRUE(window_->timer_flasher.isActive());
    const QColor before = window_->btn_go->TextColour();
    ASSERT_TRUE(RunUntil([&] { return window_->btn_go->TextColour() != before; }));

    struct Case {
        const char *what;
        std::function<void(Tfrm_lotora &)> step;
        bool flashing;
    } cases[] = {
        {"minimised", [](Tfrm_lotora &w) { w.showMinimized(); }, false},
        {"restored", [](Tfrm_lotora &w) { w.showNormal(); }, true},
        {"pick started", [](Tfrm_lotora &w) { w.btn_goClick(); }, false},
        {"minimised while picking", [](Tfrm_lotora &w) { w.showMinimized(); }, false},
        {"pick stopped while minimised", [](Tfrm_lotora &w) { w.btn_goClick(); }, false},
        {"restored after the pick", [](Tfrm_lotora &w) { w.showNormal(); }, true},
        {"hidden", [](Tfrm_lotora &w) { w.hide(); }, false},
        {"options closed while hidden", [](Tfrm_lotora &w) { w.btn_optionsClick(); }, false},
        {"shown again", [](Tfrm_lotora &w) { w.show(); }, true},
    };
    for (const Case &c : cases) {
        c.step(*window_);
        QCoreApplication::processEvents();
        EXPECT_EQ(window_->timer_flasher.isActive(), c.flashing) << c.what;
    }
}

TEST_F(MainWindowTest, MutedWindowRequestsNoSound)
{
    WriteProfile([](TLotteryPrefs &p) { p.Mute = true; });
    Open();
    window_->btn_goClick();
    ASSERT_TRUE(RunUntil([&] { return window_->Session->SelectStarted(); }));
    window_->btn_goClick();
    EXPECT_TRUE(window_->SoundsRequested.empty());
}

TEST_F(MainWindowTest, WindowKeepsItsHeightForTheStandardTicket)
{
    WriteProfile();
    Open();
    EXPECT_EQ(window_->height(), 376);
    EXPECT_EQ(window_->width(), 718);
    EXPECT_EQ(window_->ball_rack->Top(), 296);
    EXPECT_EQ(window_->windowTitle().toStdString(), "Number Lotora");
}

// What a seeded pick leaves in the machine's model, ball by ball.
std::vector<std::string> ModelState(const TMachineModel &m)
{
    std::vector<std::string> state;
    for (int i = 0; i <= m.GetMaxNumbers(); ++i) {
        const TMachineBall &b = m.Ball(i);
        std::ostringstream s;
        s << i << ' ' << b.Active << b.Held << b.InTube << ' ' << b.Position.x << ',' << b.Position.y;
        state.push_back(s.str());
    }
    state.push_back("picked " + std::to_string(m.GetPickedTotal()));
    return state;
}

TEST_F(MainWindowTest, ScaledWindowDrawsTheDrumAtTwiceThePixelsWithTheSameModel)
{
    WriteProfile();
    Open();
    Tfrm_lotora scaled;
    scaled.show();
    scaled.FormActivate();
    scaled.SetLayoutScale(2.0);
    TLotteryMachine &one = *window_->machine_view, &two = *scaled.machine_view;

    // Every control twice as large, fonts included, in the same proportions;
    // the drum image has twice the pixels each way, the model its own size.
    EXPECT_EQ(two.width(), 2 * one.width());
    EXPECT_EQ(two.height(), 2 * one.height());
    EXPECT_EQ(two.grab().width(), 2 * one.grab().width());
    EXPECT_EQ(two.Model().GetSide(), one.Model().GetSide());
    EXPECT_EQ(two.Model().GetDrumRadius(), one.Model().GetDrumRadius());
    EXPECT_EQ(two.x() - scaled.ticket_serving->Left(), 2 * (one.x() - window_->ticket_serving->Left()));
    EXPECT_EQ(scaled.ticket_receiving->Height(), 2 * window_->ticket_receiving->Height());
    EXPECT_EQ(scaled.ball_rack->Width(), 2 * window_->ball_rack->Width());
    EXPECT_EQ(scaled.btn_go->font().pixelSize(), 2 * window_->btn_go->font().pixelSize());
    // The tickets and the rack too: their pictures twice the pixels, their
    // content (the rack's slots, the tickets' text) in the same layout.
    EXPECT_EQ(scaled.ball_rack->Picture().width(), 2 * window_->ball_rack->Picture().width());
    EXPECT_EQ(scaled.ball_rack->Slot(2).X, window_->ball_rack->Slot(2).X);
    EXPECT_EQ(scaled.ticket_serving->Picture().height(), 2 * window_->ticket_serving->Picture().height());
    const TLotteryTicket &ticketOne = *window_->ticket_serving, &ticketTwo = *scaled.ticket_serving;
    EXPECT_EQ(ticketTwo.TextFont(ticketTwo.TextPoints()).pixelSize(), 2 * ticketOne.TextFont(ticketOne.TextPoints()).pixelSize());

    // The same seeded pick, drawn at both sizes, leaves the same model.
    std::vector<std::vector<std::string>> states;
    for (Tfrm_lotora *w : {window_.get(), &scaled}) {
        SetFixedRandomSeed(7);
        w->Clock->Apply(w->Machine->Settings().WithPrefs(*window_->Prefs));
        w->Clock->StartMachine();
        long ticks = 0;
        while (w->Machine->Running() && ticks < 100000) {
            w->Clock->Tick();
            if (++ticks % 50 == 0)
                w->machine_view->grab();
        }
        EXPECT_GT(ticks, 100);
        states.push_back(ModelState(*w->Machine));
        ClearFixedRandomSeed();
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_GT(one.Model().GetPickedTotal(), 0);

    // The picture is the same one, drawn finer: the hub is white at the
    // drum's centre, the rim in the machine's colour at both sizes.
    const int R = one.Model().GetDrumRadius();
    const QImage small = one.grab().toImage(), large = two.grab().toImage();
    EXPECT_EQ(QColor(small.pixel(R, R)), QColor(Qt::white));
    EXPECT_EQ(QColor(large.pixel(2 * R, 2 * R)), QColor(Qt::white));
    EXPECT_EQ(QColor(small.pixel(R, 3)), QColor(large.pixel(2 * R, 6)));

    // Back at scale 1 the window is as designed.
    scaled.SetLayoutScale(1.0);
    EXPECT_EQ(two.width(), one.width());
    EXPECT_EQ(two.grab().width(), one.grab().width());
    EXPECT_EQ(scaled.btn_go->font().pixelSize(), window_->btn_go->font().pixelSize());
}

TEST_F(MainWindowTest, FullScreenScalesTheLayoutAndReturns)
{
    WriteProfile();
    Open();
    ASSERT_FALSE(window_->isFullScreen());
    window_->ToggleFullScreen();
    ASSERT_TRUE(RunUntil([&] { return window_->isFullScreen() && window_->LayoutScale() > 1.0; }, 5000));
    const double f = window_->LayoutScale();
    EXPECT_DOUBLE_EQ(f, std::min(double(window_->width()) / window_->DesignSize().width(),
                                 double(window_->height()) / window_->DesignSize().height()));
    TLotteryMachine &m = *window_->machine_view;
    EXPECT_EQ(m.width(), m.height());
    EXPECT_NEAR(m.width(), 281 * f, 1.0);
    EXPECT_EQ(m.Model().GetSide(), 281);
    // The full-screen button toggles the same way.
    window_->btn_fullscreen->click();
    ASSERT_TRUE(RunUntil([&] { return !window_->isFullScreen() && window_->LayoutScale() == 1.0; }, 5000));
    EXPECT_EQ(m.width(), 281);
}

} // namespace
