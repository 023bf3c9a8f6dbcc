// The pick session driven by the real machine model, headless: a small
// window without a screen that keeps the log as a list and runs the model's
// picks to the end, the way the simulator does. The rack's contents, which
// the session holds, on their own first.
#include "core/lang/language.h"
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"
#include "core/pick/PickSession.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/Random.h"
#include "core/storage/GamePresets.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotteryPrefs.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/PickGroups.h"
#include "core/storage/PickHistory.h"
#include "tests/core/storage_testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The groups follow the sizes in slot order: a divider at the first slot of
// each group after the first; slots past the sizes join the last group; a
// size of 0 or less makes no group; sizes past the last slot are cut.
TEST(RackGroups, SlotsGroupsAndDividersFollowTheSizes)
{
    struct Case {
        std::vector<int> sizes;
        int slots;
        std::vector<int> expectSizes, dividers;
    };
    const Case cases[] = {
        {{}, 6, {6}, {}},
        {{6}, 6, {6}, {}},
        {{5, 2}, 7, {5, 2}, {6}},
        {{3, 1}, 5, {3, 2}, {4}},                // the fifth slot joins the last group
        {{2, 2, 2}, 4, {2, 2}, {3}},             // the third group lies past the slots
        {{1, 0, -4, 1, 1}, 4, {1, 1, 2}, {2, 3}}, // empty and negative sizes make no group
        {{0, 3}, 3, {3}, {}},
        {{4, 1}, 0, {}, {}},
        {{100, 150}, TRackGroups::MaxSlots, {100, 99}, {101}},
        {{1, 1}, TRackGroups::MaxSlots + 50, {1, TRackGroups::MaxSlots - 1}, {2}}, // cut to the slots a rack can have
    };
    for (const Case &c : cases) {
        TRackGroups groups;
        groups.SetSizes(c.sizes);
        EXPECT_EQ(groups.Sizes(c.slots), c.expectSizes) << c.slots;
        EXPECT_EQ(groups.Dividers(c.slots), c.dividers) << c.slots;
        // Each divider's slot is the first of a new group.
        for (const int d : c.dividers)
            EXPECT_EQ(groups.GroupOf(d), groups.GroupOf(d - 1) + 1) << d;
    }

    TRackGroups groups;
    EXPECT_FALSE(groups.SetSizes({})) << "one group is where it starts";
    EXPECT_TRUE(groups.SetSizes({3, 2}));
    EXPECT_FALSE(groups.SetSizes({3, 2})) << "the same sizes change nothing";
    EXPECT_FALSE(groups.SetSizes({3, 0, 2})) << "nor does an empty group";
    struct Slot {
        int slot, group;
    } slots[] = {{0, 0}, {-7, 0}, {1, 0}, {3, 0}, {4, 1}, {5, 1}, {TRackGroups::MaxSlots, 1}, {TRackGroups::MaxSlots + 1, 0}};
    for (const Slot &s : slots)
        EXPECT_EQ(groups.GroupOf(s.slot), s.group) << s.slot;

    // More groups of one than slots: a group per slot, the rest cut.
    groups.SetSizes(std::vector<int>(300, 1));
    EXPECT_EQ(groups.Sizes(TRackGroups::MaxSlots).size(), std::size_t(TRackGroups::MaxSlots));
    EXPECT_EQ(groups.Dividers(TRackGroups::MaxSlots).size(), std::size_t(TRackGroups::MaxSlots - 1));
    EXPECT_EQ(groups.GroupOf(TRackGroups::MaxSlots), TRackGroups::MaxSlots - 1);
}

// The slots fill from the left, a full rack takes no more, the groups follow
// the sizes given (slots past them join the last), and a sort keeps every
// group in its own slots.
TEST(RackContents, FillsGroupsAndSortsWithinThem)
{
    TRackContents rack;
    EXPECT_EQ(rack.Slots(), 6);
    EXPECT_EQ(rack.GroupSizes(), (std::vector<int>{6}));
    rack.SetUp(5, {3, 1});
    EXPECT_EQ(rack.GroupSizes(), (std::vector<int>{3, 2})) << "the fifth slot joins the last group";
    struct Case {
        int slot, group;
    } groups[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 0}};
    for (const Case &c : groups)
        EXPECT_EQ(rack.GroupOf(c.slot), c.group) << c.slot;

    EXPECT_EQ(rack.Add(201), 0) << "no such ball";
    EXPECT_EQ(rack.Add(-1), 0);
    const int picks[] = {30, 7, 19, 44, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rack.Add(picks[i]), i + 1);
    EXPECT_TRUE(rack.Full());
    EXPECT_EQ(rack.Add(9), 0) << "a full rack takes no more";
    EXPECT_EQ(rack.Numbers(), (std::vector<int>{30, 7, 19, 44, 2}));
    EXPECT_EQ(rack.SlotNumber(0), TRackContents::Empty);
    EXPECT_EQ(rack.SlotNumber(6), TRackContents::Empty);
    rack.Sort();
    EXPECT_EQ(rack.Numbers(), (std::vector<int>{7, 19, 30, 2, 44}));

    // A half-filled rack sorts its balls to the front of each group.
    rack.SetUp(4, {});
    EXPECT_TRUE(rack.Numbers().empty()) << "set up empties the slots";
    rack.Add(12);
    rack.Add(0);
    rack.Sort();
    EXPECT_EQ(rack.Numbers(), (std::vector<int>{0, 12}));
    EXPECT_EQ(rack.SlotNumber(1), 0);
    EXPECT_FALSE(rack.Full());

    // Slot counts a rack cannot have keep the slots; huge groups are cut.
    for (int bad : {0, -3, TRackContents::MaxSlots + 1}) {
        rack.SetUp(bad, {1000});
        EXPECT_EQ(rack.Slots(), 4) << bad;
        EXPECT_EQ(rack.GroupSizes(), (std::vector<int>{4})) << bad;
    }
    rack.SetUp(TRackContents::MaxSlots, {});
    for (int n = 0; n < TRackContents::MaxSlots; ++n)
        rack.Add(n);
    EXPECT_TRUE(rack.Full());
    rack.Clear();
    EXPECT_TRUE(rack.Numbers().empty());
}

// The marks keep within the ticket's range and limits; the limits are
// checked only with checking on; a new range or limit takes the marks off.
TEST(TicketMarks, RangeLimitsAndChecking)
{
    TTicketMarks marks;
    EXPECT_EQ(marks.AvailableCount(), 200);
    EXPECT_TRUE(marks.SetMaxNumbers(49));
    EXPECT_EQ(marks.AvailableCount(), 49);
    EXPECT_FALSE(marks.SetMaxNumbers(49)) << "unchanged";
    struct Case {
        int number;
        bool taken;
    } range[] = {{0, false}, {1, true}, {49, true}, {50, false}, {-1, false}, {201, false}};
    for (const Case &c : range) {
        EXPECT_EQ(marks.SetHighlighted(c.number, true), c.taken) << c.number;
        EXPECT_EQ(marks.IsHighlighted(c.number), c.taken) << c.number;
    }
    EXPECT_EQ(marks.HighlightedNumbers(), (std::vector<int>{1, 49}));
    EXPECT_FALSE(marks.SetHighlighted(1, true)) << "already marked";

    // Six highlighted and one bonus at most while checking.
    for (int n = 2; n <= 10; ++n)
        marks.SetHighlighted(n, true);
    EXPECT_EQ(marks.HighlightCount(), 6);
    EXPECT_TRUE(marks.SetBonus(20, true));
    EXPECT_FALSE(marks.SetBonus(21, true));
    marks.SetChecking(false);
    EXPECT_TRUE(marks.SetHighlighted(30, true));
    EXPECT_TRUE(marks.SetBonus(21, true));
    EXPECT_EQ(marks.HighlightCount(), 7);
    EXPECT_EQ(marks.BonusCount(), 2);
    EXPECT_TRUE(marks.SetMaxBonus(2));
    EXPECT_EQ(marks.BonusCount(), 0) << "a new bonus limit takes the bonus marks off";
    EXPECT_EQ(marks.HighlightCount(), 7);
    marks.ClearMarks();
    EXPECT_TRUE(marks.HighlightedNumbers().empty());

    // Checking keeps more than MaxHighlighted + 1 numbers in play.
    marks.SetChecking(true);
    for (int n = 1; n <= 49; ++n)
        marks.SetAvailable(n, false);
    EXPECT_EQ(marks.AvailableCount(), 7);
    EXPECT_FALSE(marks.SetMaxHighlighted(8)) << "more than are in play";
    EXPECT_TRUE(marks.SetMaxHighlighted(3));
    EXPECT_FALSE(marks.SetMaxNumbers(2)) << "fewer numbers than may be highlighted";

    // Starting at zero puts 0 in play; back at 1 it is taken off again.
    EXPECT_TRUE(marks.SetStartAtZero(true));
    EXPECT_EQ(marks.StartNumber(), 0);
    EXPECT_TRUE(marks.IsAvailable(0));
    EXPECT_EQ(marks.AvailableCount(), 8);
    EXPECT_TRUE(marks.SetHighlighted(0, true));
    EXPECT_TRUE(marks.SetStartAtZero(false));
    EXPECT_FALSE(marks.IsAvailable(0));
    EXPECT_FALSE(marks.IsHighlighted(0));
    EXPECT_EQ(marks.AvailableCount(), 7);

    // Assign takes everything.
    TTicketMarks copy;
    copy.Assign(marks);
    EXPECT_EQ(copy.MaxNumbers(), 49);
    EXPECT_EQ(copy.MaxHighlighted(), 3);
    EXPECT_EQ(copy.AvailableCount(), 7);
    for (int n = 0; n <= 200; ++n)
        ASSERT_EQ(copy.IsAvailable(n), marks.IsAvailable(n)) << n;
}

// The main window's part of a pick, without a window: the rack shows each
// ball at once (no ball is ever still rolling in) and sorts at once.
class THeadlessWindow : public TPickView
{
public:
    explicit THeadlessWindow(TLotteryPrefs &prefs) : Prefs(prefs), Session(*this, prefs)
    {
        Model.Apply(MainWindowMachine);
    }

    // Runs the machine until no further pick is due.
    void Run()
    {
        while (StartDue) {
            StartDue = false;
            Model.RunPick(100000, [this](const TMachineEvent &e) { Deliver(e); });
        }
    }

    void Deliver(const TMachineEvent &e)
    {
        switch (e.Kind) {
        case TMachineEvent::BallDropped: Session.BallDropped(e.Ball); break;
        case TMachineEvent::BallReactivated: Session.BallReactivated(e.Ball); break;
        case TMachineEvent::AllBallsDropped: Session.AllBallsDropped(); break;
        case TMachineEvent::SelectStart: Session.SelectStart(Model.GetToSelectInStage()); break;
        case TMachineEvent::BallEjected: Session.BallEjected(); break;
        case TMachineEvent::SelectBall:
            Session.SelectBall(e.Ball, Model.GetToSelectInStage(), Model.GetSelectedInStage());
            break;
        case TMachineEvent::SelectSequence: Session.SelectSequence("rule", e.SequenceNumber); break;
        case TMachineEvent::SequenceIncomplete: Session.SequenceIncomplete(); break;
        case TMachineEvent::SelectFinish: Session.SelectFinish(); break;
        default: break;
        }
        NoteState();
        if (OnEvent)
            OnEvent(e);
    }

    void StartPicking(bool warmUp) override
    {
        Calls.push_back(warmUp ? "start with warm-up" : "start");
        Model.Apply(MainWindowMachine.WithPrefs(Prefs));
        EXPECT_TRUE(Session.Rack().Numbers().empty()) << "a pick starts with an empty rack";
        if (warmUp)
            SetStatus("Machine is warming up.....");
        StartDue = true;
    }
    void StopPicking() override
    {
        Calls.push_back("stop");
        Model.Stop();
        StartDue = false;
    }
    void StopRack() override
    {
        Calls.push_back("rack still");
        NoteState();
    }
    void NoteState()
    {
        if (States.empty() || States.back() != Session.State())
            States.push_back(Session.State());
    }
    void SortRack() override
    {
        Calls.push_back("sort");
        Session.RackSortingFinished();
    }
    void AddPickedRow() override { Rows.push_back(Session.Rack().Numbers()); }
    void SetStatus(const std::string &text) override { Statuses.push_back(text); }
    void PlaySound(const std::string &fileName) override { Sounds.push_back(fileName); }
    void ShowMessage(const std::string &text) override { Messages.push_back(text); }
    void CopyToClipboard(const std::string &text) override { Clipboard = text; }
    void SelectNow() override
    {
        Calls.push_back("select now");
        Model.SelectNow();
    }
    bool MachineRunning() const override { return Model.Running(); }
    bool RackAdding() const override { return false; }
    bool RackStill() const override { return !Model.Running() && !Busy; }

    int Count(const std::vector<std::string> &list, const std::string &text) const
    {
        return int(std::count(list.begin(), list.end(), text));
    }

    TLotteryPrefs &Prefs;
    TMachineModel Model;
    TPickSession Session;
    bool StartDue = false;
    bool Busy = false;
    std::vector<std::vector<int>> Rows;
    std::vector<std::string> Calls, Statuses, Sounds, Messages;
    std::string Clipboard;
    std::vector<TPickState> States;
    std::function<void(const TMachineEvent &)> OnEvent;
};

class PickSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The translator reads no language file: the texts stay English.
        SetProgramFolderOverride(dir_.Path);
        ReleaseTranslator();
        SetFixedRandomSeed(5);
        prefs_ = std::make_unique<TLotteryPrefs>(dir_.File("lotoraprefs.ini"));
        // The defaults, 6 of 49, with balls 1 to 49 available (a profile
        // never saved has all 201 numbers available).
        prefs_->Load("uk");
        for (int n = 0; n <= TLotteryPrefs::HighestBall; ++n)
            prefs_->InPlay->SetValue(n, n >= 1 && n <= 49 ? 1 : 0);
        prefs_->ResetAvailable();
        window_ = std::make_unique<THeadlessWindow>(*prefs_);
    }
    void TearDown() override
    {
        window_.reset();
        ClearFixedRandomSeed();
        ReleaseTranslator();
        SetProgramFolderOverride("");
    }

    // Every number of the logged rows, checked to be in play and never twice.
    std::set<int> DistinctNumbers() const
    {
        std::set<int> all;
        for (const auto &row : window_->Rows)
            for (int n : row) {
                EXPECT_GE(n, 1);
                EXPECT_LE(n, 49);
                EXPECT_TRUE(all.insert(n).second) << "ball " << n << " picked twice";
            }
        return all;
    }

    StorageTempDir dir_;
    std::unique_ptr<TLotteryPrefs> prefs_;
    std::unique_ptr<THeadlessWindow> window_;
};

TEST_F(PickSessionTest, OnePickRunsThroughEveryStateToALoggedRow)
{
    THeadlessWindow &w = *window_;
    EXPECT_EQ(w.Session.State(), TPickState::Idle);
    w.Session.GoStop();
    EXPECT_EQ(w.Session.State(), TPickState::Dropping);
    w.Run();

    EXPECT_EQ(w.States, (std::vector<TPickState>{TPickState::Dropping, TPickState::Selecting,
                                                 TPickState::Finishing, TPickState::Idle}));
    ASSERT_EQ(w.Rows.size(), 1u);
    EXPECT_EQ(w.Rows[0].size(), 6u);
    EXPECT_EQ(DistinctNumbers().size(), 6u);
    EXPECT_EQ(w.Session.PicksInRun(), 1);
    EXPECT_EQ(w.Calls, (std::vector<std::string>{"start with warm-up", "rack still", "stop"}));
    // The receiving ticket's marks are the picked balls; every ball the
    // machine dropped is off the serving ticket.
    std::vector<int> picked = w.Rows[0];
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(w.Session.ReceivingMarks().HighlightedNumbers(), picked);
    for (int n : picked)
        EXPECT_FALSE(w.Session.ServingMarks().IsAvailable(n)) << n;
    EXPECT_LE(w.Session.ServingMarks().AvailableCount(), 200 - 6) << "the headless tickets show 1 to 200";

    // The texts of the pick, in order.
    auto at = [&](const std::string &text) {
        return std::find(w.Statuses.begin(), w.Statuses.end(), text) - w.Statuses.begin();
    };
    EXPECT_EQ(at("Machine is warming up....."), 0);
    EXPECT_LT(at("6 Balls will be selected shortly"), at("ball selected ... please wait"));
    EXPECT_LT(at("ball selected ... please wait"), std::ptrdiff_t(w.Statuses.size()));
    EXPECT_LT(at("Picked ball number " + std::to_string(w.Rows[0][5])), std::ptrdiff_t(w.Statuses.size()));
    EXPECT_EQ(w.Statuses.back(), "Press \"Go\" to pick again");
    const std::string first = "Picked ball number " + std::to_string(w.Rows[0][0]) + ", still another ";
    EXPECT_TRUE(std::any_of(w.Statuses.begin(), w.Statuses.end(),
                            [&](const std::string &s) { return s.rfind(first, 0) == 0; }));

    EXPECT_EQ(w.Sounds.front(), "ready.wav");
    EXPECT_EQ(w.Count(w.Sounds, "eject.wav"), 6);
    EXPECT_EQ(w.Count(w.Sounds, "select.wav"), 6);
    EXPECT_EQ(w.Sounds.back(), "finish.wav");
    EXPECT_TRUE(w.Messages.empty());
}

TEST_F(PickSessionTest, SortedPickIsLoggedAfterTheSort)
{
    prefs_->PickSorted = true;
    window_->Session.GoStop();
    window_->Run();
    ASSERT_EQ(window_->Rows.size(), 1u);
    EXPECT_TRUE(std::is_sorted(window_->Rows[0].begin(), window_->Rows[0].end()));
    EXPECT_EQ(window_->Calls, (std::vector<std::string>{"start with warm-up", "rack still", "sort", "stop"}));
}

TEST_F(PickSessionTest, ContinuousPickingWithRemovalStopsWhenTooFewBallsAreLeft)
{
    prefs_->KeepPicking = true;
    prefs_->RemovePicked = true;
    window_->Session.GoStop();
    window_->Run();
    // 49 balls, 6 a pick: after eight picks one ball is left.
    EXPECT_EQ(window_->Rows.size(), 8u);
    EXPECT_EQ(DistinctNumbers().size(), 48u);
    EXPECT_EQ(window_->Messages, (std::vector<std::string>{"not enough balls left, stopping"}));
    EXPECT_EQ(prefs_->AvailableCount(), 49) << "every ball is back in play";
    EXPECT_EQ(window_->Session.State(), TPickState::Idle);
    EXPECT_EQ(window_->Count(window_->Statuses, "continuing to pick numbers until you click on Stop"), 8);
    EXPECT_EQ(window_->Count(window_->Statuses, "Removed picked numbers....."), 8);
    // Only the first pick of the run warms up.
    EXPECT_EQ(window_->Count(window_->Calls, "start with warm-up"), 1);
    EXPECT_EQ(window_->Count(window_->Calls, "start"), 7);
}

// Several tickets in one go: each is a whole pick logged as its own row;
// with removal no ball comes twice in the run and all are back afterwards;
// too few balls left end the run with the message.
TEST_F(PickSessionTest, SeveralTicketsInOneGo)
{
    struct Case {
        int tickets;
        bool remove;
        int inPlay;        // balls 1..inPlay
        std::size_t rows;  // rows logged
        bool tooFew;       // the run ends with the message
    };
    const Case cases[] = {
        {3, true, 49, 3, false}, {3, false, 49, 3, false}, {1, true, 49, 1, false},
        {5, true, 16, 2, true},  {50, true, 49, 8, true},
    };
    for (const Case &c : cases) {
        prefs_->Tickets = c.tickets;
        prefs_->RemovePicked = c.remove;
        for (int n = 0; n <= TLotteryPrefs::HighestBall; ++n)
            prefs_->InPlay->SetValue(n, n >= 1 && n <= c.inPlay ? 1 : 0);
        prefs_->ResetAvailable();
        window_ = std::make_unique<THeadlessWindow>(*prefs_);
        THeadlessWindow &w = *window_;
        w.Session.GoStop();
        w.Run();
        const std::string what = std::to_string(c.tickets) + (c.remove ? " removing" : "") + " of " +
                                 std::to_string(c.inPlay);
        EXPECT_EQ(w.Session.State(), TPickState::Idle) << what;
        ASSERT_EQ(w.Rows.size(), c.rows) << what;
        for (const auto &row : w.Rows)
            EXPECT_EQ(row.size(), 6u) << what;
        if (c.remove) {
            EXPECT_EQ(DistinctNumbers().size(), 6 * c.rows) << what;
        }
        EXPECT_EQ(w.Messages.size(), c.tooFew ? 1u : 0u) << what;
        EXPECT_EQ(prefs_->AvailableCount(), c.inPlay) << what << ": every ball is back in play";
        EXPECT_EQ(w.Count(w.Calls, "start with warm-up"), 1) << what;
        if (c.tickets == 3) {
            EXPECT_EQ(w.Count(w.Statuses, "Picking ticket 3 of 3"), 1) << what;
        }
        EXPECT_EQ(w.Statuses.back(), "Press \"Go\" to pick again") << what;
    }
}

// A run of tickets stopped half way puts its removed balls back; continuous
// picking stopped keeps them out, as it always has.
TEST_F(PickSessionTest, StoppedRunsAndTheRemovedBalls)
{
    for (const bool keepPicking : {false, true}) {
        prefs_->Tickets = 5;
        prefs_->KeepPicking = keepPicking;
        prefs_->RemovePicked = true;
        prefs_->ResetAvailable();
        window_ = std::make_unique<THeadlessWindow>(*prefs_);
        THeadlessWindow &w = *window_;
        w.OnEvent = [&](const TMachineEvent &e) {
            if (e.Kind == TMachineEvent::SelectStart && w.Rows.size() == 2 && w.Session.Running())
                w.Session.GoStop();
        };
        w.Session.GoStop();
        w.Run();
        ASSERT_EQ(w.Rows.size(), 2u) << keepPicking;
        EXPECT_EQ(prefs_->AvailableCount(), keepPicking ? 49 - 12 : 49) << keepPicking;
    }
}

// A quick run: the same picks, the tickets count of rows even with
// continuous picking on, only the finish sounds, and idle at the end.
TEST_F(PickSessionTest, QuickRunMakesTheTicketsAndSoundsOnlyItsFinish)
{
    prefs_->KeepPicking = true;
    prefs_->RemovePicked = true;
    prefs_->Tickets = 4;
    THeadlessWindow &w = *window_;
    w.Session.QuickPick();
    EXPECT_TRUE(w.Session.Quick());
    w.Run();
    EXPECT_EQ(w.Rows.size(), 4u);
    EXPECT_EQ(DistinctNumbers().size(), 24u);
    EXPECT_EQ(w.Sounds, std::vector<std::string>(4, "finish.wav"));
    EXPECT_EQ(w.Count(w.Statuses, "continuing to pick numbers until you click on Stop"), 0);
    EXPECT_EQ(w.Count(w.Statuses, "Picking ticket 4 of 4"), 1);
    EXPECT_EQ(w.Session.State(), TPickState::Idle);
    EXPECT_FALSE(w.Session.Quick());
    EXPECT_EQ(prefs_->AvailableCount(), 49);

    // Go afterwards is a watched run again: continuous, with every sound.
    w.OnEvent = [&](const TMachineEvent &e) {
        if (e.Kind == TMachineEvent::SelectStart && w.Rows.size() == 6 && w.Session.Running())
            w.Session.GoStop();
    };
    w.Session.GoStop();
    EXPECT_FALSE(w.Session.Quick());
    w.Run();
    EXPECT_EQ(w.Rows.size(), 6u);
    EXPECT_EQ(w.Count(w.Sounds, "ready.wav"), 3);
}

// Stop at each point of a pick: the run is idle at once, the protest sound
// plays and nothing is logged; a run stopped in continuous picking keeps
// going no further.
TEST_F(PickSessionTest, StopAtAnyPointEndsTheRunWithoutARow)
{
    struct Case {
        TMachineEvent::TKind stopAt;
        bool keepPicking;
    };
    for (const Case c : {Case{TMachineEvent::BallDropped, false}, Case{TMachineEvent::SelectStart, false},
                         Case{TMachineEvent::BallEjected, true}}) {
        prefs_->KeepPicking = c.keepPicking;
        window_ = std::make_unique<THeadlessWindow>(*prefs_);
        THeadlessWindow &w = *window_;
        w.OnEvent = [&](const TMachineEvent &e) {
            if (e.Kind == c.stopAt && w.Session.Running())
                w.Session.GoStop();
        };
        w.Session.GoStop();
        w.Run();
        EXPECT_EQ(w.Session.State(), TPickState::Idle) << c.stopAt;
        EXPECT_FALSE(w.Session.SelectStarted());
        EXPECT_TRUE(w.Rows.empty()) << c.stopAt;
        EXPECT_EQ(w.Count(w.Sounds, "barf.wav"), 1) << c.stopAt;
        EXPECT_EQ(w.Count(w.Sounds, "finish.wav"), 0) << c.stopAt;
        EXPECT_EQ(w.Statuses.back(), "Press \"Go\" to pick again");
        EXPECT_FALSE(w.Model.Running());
    }
}

TEST_F(PickSessionTest, RackClickInEachState)
{
    THeadlessWindow &w = *window_;
    w.Session.RackClick();
    EXPECT_EQ(w.Statuses.back(), "No numbers picked yet!!!!");
    EXPECT_EQ(w.Clipboard, "");

    // Dropping: asks to wait; selecting: the machine picks at once.
    std::vector<std::string> seen;
    w.OnEvent = [&](const TMachineEvent &e) {
        if (e.Kind == TMachineEvent::BallDropped && seen.empty()) {
            w.Session.RackClick();
            seen.push_back(w.Statuses.back());
        } else if (e.Kind == TMachineEvent::SelectStart) {
            w.Session.RackClick();
        }
    };
    w.Session.GoStop();
    w.Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"Please wait until I tell you balls will be selected shortly!!!!"}));
    EXPECT_EQ(w.Count(w.Calls, "select now"), 1);

    // Idle with a full rack: the numbers are copied in rack order.
    ASSERT_EQ(w.Rows.size(), 1u);
    std::string text;
    for (int n : w.Session.Rack().Numbers())
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    w.Session.RackClick();
    EXPECT_EQ(w.Clipboard, text);
    EXPECT_EQ(w.Statuses.back(), "numbers (" + text + ") copied to paste buffer");

    // The rack still moving: busy.
    w.Busy = true;
    w.Session.RackClick();
    EXPECT_EQ(w.Statuses.back(), "I'm Busy !!!!");
}

// The numbers joined as the log writes one group: "3, 17, 22".
std::string Joined(const std::vector<int> &numbers)
{
    std::string text;
    for (const int n : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// The numbers as the history's cells, one per number.
std::string Cells(const std::vector<int> &numbers)
{
    std::string text;
    for (const int n : numbers)
        text += ',' + std::to_string(n);
    return text;
}

// The log's row of the last pick as the history writes it: its group sizes,
// an empty record (this window keeps none) and its numbers in pick order.
std::string LoggedRow(const THeadlessWindow &w)
{
    return TPickHistory::RowLine(MakeHistoryRow("p", w.Rows.back(), w.Session.Rack().GroupSizes()));
}

// One rule "3 random" with six to pick, as a quick pick: the rule's three
// balls and the three the machine adds after it are one group of six, logged
// and sorted as one, never "48, 4, 43 + 8, 46, 28".
TEST_F(PickSessionTest, ARuleOfTheSameBallsIsLoggedAsOneGroup)
{
    prefs_->UseSequences = true;
    auto rule = std::make_unique<TLotterySequence>();
    rule->SequenceType = lstRandom;
    rule->HowMany = 3;
    prefs_->Sequences->Add(rule.release());
    THeadlessWindow &w = *window_;
    w.Session.QuickPick();
    w.Run();
    ASSERT_EQ(w.Rows.size(), 1u);
    ASSERT_EQ(w.Rows[0].size(), 6u);
    EXPECT_EQ(w.Session.Rack().GroupSizes(), std::vector<int>{6});
    std::vector<int> sorted = w.Rows[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(LoggedRow(w).substr(19), ",p,6," + Cells(w.Rows[0]) + "\r\n");
    EXPECT_EQ(PickText(w.Rows[0], w.Session.Rack().GroupSizes()), Joined(w.Rows[0]));
    EXPECT_EQ(SortedInGroups(w.Rows[0], w.Session.Rack().GroupSizes()), sorted);
    w.Session.RackClick();
    EXPECT_EQ(w.Clipboard, Joined(w.Rows[0]));
}

// A game preset with a bonus pool: the main numbers and the bonus numbers are
// two groups, each in its own range and sorted on its own (presets pick
// sorted), in the rack, its copy and the log.
TEST_F(PickSessionTest, APresetsBonusPoolIsLoggedAsAGroupOfItsOwn)
{
    ApplyGamePreset(*prefs_, GamePresets()[3]); // 5 of 50 + 2 of 12
    prefs_->ResetAvailable();
    ASSERT_TRUE(prefs_->PickSorted);
    THeadlessWindow &w = *window_;
    for (int pick = 0; pick < 3; ++pick) {
        w.Session.GoStop();
        w.Run();
        ASSERT_EQ(w.Rows.size(), std::size_t(pick + 1));
        const std::vector<int> &row = w.Rows.back();
        ASSERT_EQ(row.size(), 7u);
        EXPECT_EQ(w.Session.Rack().GroupSizes(), (std::vector<int>{5, 2}));
        const std::vector<int> main(row.begin(), row.begin() + 5), bonus(row.begin() + 5, row.end());
        EXPECT_TRUE(std::is_sorted(main.begin(), main.end())) << Joined(row);
        EXPECT_TRUE(std::is_sorted(bonus.begin(), bonus.end())) << Joined(row);
        EXPECT_EQ(std::set<int>(main.begin(), main.end()).size(), 5u);
        for (const int n : main)
            EXPECT_TRUE(n >= 1 && n <= 50) << n;
        EXPECT_NE(bonus[0], bonus[1]);
        for (const int n : bonus)
            EXPECT_TRUE(n >= 1 && n <= 12) << n;
        const std::string text = Joined(main) + " + " + Joined(bonus);
        EXPECT_EQ(LoggedRow(w).substr(19), ",p,5+2," + Cells(row) + "\r\n");
        EXPECT_EQ(PickText(row, w.Session.Rack().GroupSizes()), text);
        w.Session.RackClick();
        EXPECT_EQ(w.Clipboard, text);
    }
}

// A pick the machine ends before the rack is full still ends: the row holds
// what was picked, and with no ball in play the run goes back to idle
// without a row.
TEST_F(PickSessionTest, PickEndsWhenTheMachineRunsOutOfBalls)
{
    for (const int inPlay : {3, 0}) {
        for (int n = 0; n <= TLotteryPrefs::HighestBall; ++n)
            prefs_->InPlay->SetValue(n, n >= 1 && n <= inPlay ? 1 : 0);
        prefs_->ResetAvailable();
        window_ = std::make_unique<THeadlessWindow>(*prefs_);
        window_->Session.GoStop();
        window_->Run();
        EXPECT_EQ(window_->Session.State(), TPickState::Idle) << inPlay;
        EXPECT_EQ(window_->Statuses.back(), "Press \"Go\" to pick again");
        if (inPlay == 0) {
            EXPECT_TRUE(window_->Rows.empty());
        } else {
            ASSERT_EQ(window_->Rows.size(), 1u);
            std::vector<int> row = window_->Rows[0];
            std::sort(row.begin(), row.end());
            EXPECT_EQ(row, (std::vector<int>{1, 2, 3}));
        }
    }
}

} // namespace
