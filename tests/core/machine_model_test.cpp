// The window-free lottery machine: set-up limits, geometry, physics, release,
// selection, ejection, stages and sequences, and whole picks run in model time.
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"

#include "core/geometry/Sine.h"
#include "core/platform/Random.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/machine_testutil.h"
#include "tests/core/storage_testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The model as a test drives it: its events go to OnEvent as soon as a call
// has queued them, and running is switched as the widget switches it.
struct TestMachine : TMachineModel {
    std::function<void(const TMachineEvent &)> OnEvent;

    using TMachineModel::MaxSelectionTime;
    using TMachineModel::MinSelectionTime;
    using TMachineModel::RandomKick;
    using TMachineModel::Randomness;
    using TMachineModel::StartAtZero;

    // The settings in force with one change, applied (which stops and
    // resets the machine).
    void Set(const std::function<void(TMachineSettings &)> &change)
    {
        TMachineSettings s = Settings();
        change(s);
        Apply(s);
    }
    // The profile's settings on this machine's drum, as the main window
    // applies them before a pick.
    void ApplyPrefs(const TLotteryPrefs &prefs) { Apply(Settings().WithPrefs(prefs)); }

    void Deliver()
    {
        for (const TMachineEvent &e : TakeEvents())
            if (OnEvent)
                OnEvent(e);
    }
    long RunPick(long maxFrames) { return TMachineModel::RunPick(maxFrames, OnEvent); }
    void SetRunning(bool on)
    {
        if (on && !Running())
            Start();
        else if (!on)
            Stop();
        Deliver();
    }
    // One frame of tumbling without the selection tick.
    void StepFrame(bool) { Step(); Deliver(); }
    void SelectNow() { TMachineModel::SelectNow(); Deliver(); }
};

// A machine as the main window holds it: 281 pixels, balls of radius 8,
// five tubes, paddles turning 9 degrees a frame.
struct MachineModelTest : ::testing::Test {
    std::unique_ptr<TestMachine> m;
    std::vector<std::string> log;

    void SetUp() override
    {
        m = std::make_unique<TestMachine>();
        m->Set([](TMachineSettings &s) {
            s.Side = MainWindowMachine.Side;
            s.BallRadius = MainWindowMachine.BallRadius;
            s.MachineSpeed = MainWindowMachine.MachineSpeed;
            s.TubeExitSpeed = MainWindowMachine.TubeExitSpeed;
        });
    }

    void Record()
    {
        m->OnEvent = [this](const TMachineEvent &e) { LogEvent(log, e); };
    }

    // The events so far, those still queued in the model included.
    std::vector<std::string> &Log()
    {
        m->Deliver();
        return log;
    }

    int CountOf(const std::string &prefix)
    {
        const std::vector<std::string> &l = Log();
        return int(std::count_if(l.begin(), l.end(), [&](const std::string &e) { return e.rfind(prefix, 0) == 0; }));
    }
};

// Preferences with the defaults of a profile that was never saved (read
// from a file that does not exist), Randomness off, balls of radius 8.
std::unique_ptr<TLotteryPrefs> DefaultPrefs()
{
    StorageTempDir dir;
    auto p = std::make_unique<TLotteryPrefs>(dir.File("lotoraprefs.ini"));
    p->Load("uk");
    p->Randomness = false;
    p->BallRadius = 8;
    return p;
}

std::unique_ptr<TLotterySequence> Rule(int type, int howMany, std::vector<int> numbers = {}, bool reuse = false)
{
    auto r = std::make_unique<TLotterySequence>();
    r->SequenceType = std::uint8_t(type);
    r->HowMany = std::uint16_t(howMany);
    r->Reuse = reuse;
    if (!numbers.empty()) {
        r->Numbers = std::make_unique<TIntList>();
        for (std::size_t i = 0; i < numbers.size(); ++i)
            r->Numbers->SetValue(int(i), numbers[i]);
    }
    return r;
}

} // namespace


// ---------------------------------------------------------------------------
// Set-up and geometry

TEST_F(MachineModelTest, SettingsReachTheModelWithinTheirLimits)
{
    // Gravity: 0.2 to 5.0 inclusive, anything else keeps the value in force.
    struct G {
        double value, expect;
    };
    m->Set([](TMachineSettings &s) { s.Gravity = 1.0; });
    for (const G &g : {G{5.5, 1.0}, G{0.2, 0.2}, G{5.0, 5.0}, G{0.1, 5.0}, G{std::nan(""), 5.0}}) {
        m->Set([&](TMachineSettings &s) { s.Gravity = g.value; });
        EXPECT_EQ(m->GetGravity(), g.expect) << g.value;
        EXPECT_EQ(m->Settings().Gravity, g.expect) << g.value;
    }
    // MaxNumbers: 1 to 200.
    for (int v : {0, 201, -3})
        m->Set([&](TMachineSettings &s) { s.MaxNumbers = v; });
    EXPECT_EQ(m->GetMaxNumbers(), 49);
    m->Set([](TMachineSettings &s) { s.MaxNumbers = 200; });
    EXPECT_EQ(m->GetMaxNumbers(), 200);
    m->Set([](TMachineSettings &s) { s.MaxNumbers = 49; });

    // Select count: 0 counts as 1; must stay below the balls in play, else
    // the count in force stays, cut below the balls in play.
    struct S {
        bool zero;
        int n, expect;
    };
    const S counts[] = {{false, 0, 1}, {false, 49, 1}, {false, 48, 48}, {true, 49, 49}, {false, 200, 48},
                        {false, -1, 48}, {false, 6, 6}};
    for (const S &c : counts) {
        m->Set([&](TMachineSettings &s) {
            s.StartAtZero = c.zero;
            s.SelectCount = c.n;
        });
        EXPECT_EQ(m->GetToSelectInStage(), c.expect) << c.n << " zero=" << c.zero;
    }
}

TEST_F(MachineModelTest, InputTubesAreCutToWhatFitsAndToTheTable)
{
    // 20 tubes of 16 pixels need 320 >= 281 pixels: 17 fit, and the table
    // has ten. No error: the settings say how many fit.
    m->Set([](TMachineSettings &s) { s.InputTubes = 20; });
    EXPECT_EQ(m->GetInputTubes(), 10);
    EXPECT_EQ(TMachineSettings::TubesThatFit(281, 8), 17);
    // Large balls: 9 of radius 15 fit across.
    m->Set([](TMachineSettings &s) {
        s.BallRadius = 15;
        s.InputTubes = 10;
    });
    EXPECT_EQ(m->GetInputTubes(), 9);

    // Small balls: 14 tubes fit across, but the table has ten.
    m->Set([](TMachineSettings &s) {
        s.BallRadius = 5;
        s.InputTubes = 14;
    });
    EXPECT_EQ(m->GetInputTubes(), 10);
    // Never more tubes than balls, never fewer than one.
    m->Set([](TMachineSettings &s) {
        s.MaxNumbers = 3;
        s.SelectCount = 1;
        s.InputTubes = 7;
    });
    EXPECT_EQ(m->GetInputTubes(), 3);
    m->Set([](TMachineSettings &s) { s.InputTubes = 0; });
    EXPECT_EQ(m->GetInputTubes(), 1);
}

TEST_F(MachineModelTest, ReleaseAngleIsNormalisedAndKeptOutOfTheBottom)
{
    struct Case {
        int value, expect;
    };
    // Each value applied after the previous one.
    const Case cases[] = {{185, 0},  {-90, 270}, {450, 90}, {360, 360}, {160, 360}, {200, 360},
                          {201, 201}, {159, 159}, {720, 360}, {-360, 0},  {-200, 0}};
    for (const Case &c : cases) {
        m->SetReleaseAngle(c.value);
        EXPECT_EQ(m->GetReleaseAngle(), c.expect) << c.value;
    }
}

TEST_F(MachineModelTest, ReleaseGeometryAtTheRightHandSide)
{
    m->SetReleaseAngle(90);
    EXPECT_EQ(m->GetReleasePoint(), TPoint(264, 140));
    const TPoint *bank = m->GetTubeBank();
    EXPECT_EQ(bank[0], TPoint(264, 90));
    EXPECT_EQ(bank[1], TPoint(264, 190));
    EXPECT_EQ(bank[2], TPoint(272, 190));
    EXPECT_EQ(bank[3], TPoint(272, 90));
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(m->GetTube(t).X, 124) << t;
        EXPECT_EQ(m->GetTube(t).Y, -32 + 16 * (t - 1)) << t;
    }
    EXPECT_DOUBLE_EQ(m->GetTubeAccelX(), -0.5);
    EXPECT_NEAR(m->GetTubeAccelY(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(m->GetExitFactor(), 0.5);

    // At the top: tubes side by side along the top, no exit push.
    m->SetReleaseAngle(0);
    EXPECT_EQ(m->GetReleasePoint(), TPoint(140, 8));
    EXPECT_DOUBLE_EQ(m->GetExitFactor(), 0.0);
    EXPECT_EQ(m->GetTube(1).X, -32);
    EXPECT_EQ(m->GetTube(1).Y, -132);
    EXPECT_DOUBLE_EQ(m->GetTubeAccelY(), 0.5);
}

// ---------------------------------------------------------------------------
// Physics

TEST_F(MachineModelTest, BounceOffTheBottomWithoutRandomness)
{
    m->Randomness = false;
    TMachineBall &b = m->BallRef(1);
    const double edge = 140 - 8;
    b.Position = TVector{0, edge - 2, 0};
    b.Velocity = TVector{0, 5, 0};
    b.Active = true;
    m->FreeStep(b);
    EXPECT_DOUBLE_EQ(b.Velocity.x, 0.375);
    EXPECT_DOUBLE_EQ(b.Velocity.y, -3.25);
    EXPECT_DOUBLE_EQ(b.Position.x, 0.375);
    EXPECT_DOUBLE_EQ(b.Position.y, edge - 5.25);
    EXPECT_DOUBLE_EQ(b.SpeedSquared, 0.375 * 0.375 + 3.25 * 3.25);

    // A next position exactly on the wall radius bounces too; one inside
    // moves and gains gravity.
    struct Case {
        double y, vy;
        bool bounces;
    };
    const Case cases[] = {{edge - 5, 5, true}, {edge - 5, 4.5, false}, {edge - 5, 4.999, false}};
    for (const Case &c : cases) {
        b.Position = TVector{0, c.y, 0};
        b.Velocity = TVector{0, c.vy, 0};
        m->FreeStep(b);
        EXPECT_EQ(b.Velocity.y < 0, c.bounces) << c.vy;
        if (!c.bounces) {
            EXPECT_DOUBLE_EQ(b.Position.y, c.y + c.vy);
            EXPECT_DOUBLE_EQ(b.Velocity.y, c.vy + m->GetGravity());
        }
    }
}

TEST_F(MachineModelTest, PaddlesThrowOnlyInTheirReleaseWindows)
{
    m->Randomness = false;
    struct Case {
        bool clockwise;
        int angle;
        bool throws;
        double vx;
    };
    // Paddle 1 stands at the angle; paddles 2 and 3 at +120 and +240.
    const Case cases[] = {
        {true, 203, true, 5},   {true, 246, true, 5},    {true, 202, false, 0},  {true, 247, false, 0},
        {true, 83, true, 5} /* paddle 2 at 203 */,       {false, 316, true, -5}, {false, 336, true, -5},
        {false, 315, false, 0}, {false, 337, false, 0},  {false, 216, true, -5} /* paddle 2 at 336 */,
    };
    for (const Case &c : cases) {
        m->Reset();
        TPaddleSet &set = c.clockwise ? m->ClockwisePaddlesRef() : m->AnticlockwisePaddlesRef();
        set.Angle = std::uint16_t(c.angle);
        m->UpdatePaddleTips();
        TMachineBall &b = m->BallRef(7);
        b.Active = true;
        b.Held = true;
        for (int k = 1; k <= 3; ++k)
            set.Held[k] = 7;
        m->ReleaseFromPaddles();
        EXPECT_EQ(!b.Held, c.throws) << c.clockwise << " " << c.angle;
        if (c.throws) {
            EXPECT_EQ(b.Velocity.x, c.vx);
            EXPECT_EQ(b.Velocity.y, -5);
            // Thrown from the tip of the paddle in the window.
            int k = 0;
            for (int i = 1; i <= 3; ++i)
                if (set.Held[i] == -1)
                    k = i;
            ASSERT_NE(k, 0);
            EXPECT_EQ(b.Position.x, set.Tip[k].X);
            EXPECT_EQ(b.Position.y, set.Tip[k].Y);
        }
    }
}

TEST_F(MachineModelTest, PaddleAtTheBottomCatchesAndNudges)
{
    m->Set([](TMachineSettings &s) {
        s.Randomness = false;
        s.MachineSpeed = 0;
    });
    // Clockwise paddle 1 at 90 (straight down), the other set far away.
    m->ClockwisePaddlesRef().Angle = 90;
    m->AnticlockwisePaddlesRef().Angle = 0;
    m->UpdatePaddleTips();
    const TPoint tip = m->GetClockwisePaddles().Tip[1];
    EXPECT_EQ(tip, TPoint(0, 132));

    // Ball 3 one diameter from the tip is caught; ball 2 slightly farther is not.
    TMachineBall &b2 = m->BallRef(2);
    TMachineBall &b3 = m->BallRef(3);
    b2.Active = b3.Active = true;
    b2.Position = TVector{16.5, 132, 0};
    b3.Position = TVector{-16, 132, 0};
    m->PickUpWithPaddles();
    EXPECT_EQ(m->GetClockwisePaddles().Held[1], 3);
    EXPECT_TRUE(b3.Held);
    EXPECT_FALSE(b2.Held);

    // Balls 2, 3 and 5 all within reach: without randomness the lowest
    // number is caught, with it each of them with the same chance.
    TMachineBall &b5 = m->BallRef(5);
    b5.Active = true;
    b5.Position = TVector{0, 140, 0};
    b2.Position = TVector{16, 132, 0};
    b3.Position = TVector{-16, 132, 0};
    const auto catchOne = [&] {
        for (int n : {2, 3, 5})
            m->BallRef(n).Held = false;
        m->ClockwisePaddlesRef().Held[1] = -1;
        m->PickUpWithPaddles();
        return m->GetClockwisePaddles().Held[1];
    };
    EXPECT_EQ(catchOne(), 2);
    EXPECT_EQ(catchOne(), 2);
    m->Randomness = true;
    m->SeedRandom(11);
    std::map<int, int> caught;
    for (int i = 0; i < 600; ++i) {
        const int n = catchOne();
        ++caught[n];
        EXPECT_TRUE(m->Ball(n).Held);
    }
    m->Randomness = false;
    // Expected 200 each; the bounds are over five standard deviations wide.
    ASSERT_EQ(caught.size(), 3u);
    for (int n : {2, 3, 5})
        EXPECT_TRUE(caught[n] > 140 && caught[n] < 260) << n << " caught " << caught[n];
    // Back to ball 3 carried, for the nudges below.
    b2.Held = b5.Held = b5.Active = false;
    b3.Held = true;
    m->ClockwisePaddlesRef().Held[1] = 3;

    // A slow low ball is nudged by the factor 3 (no randomness) and counted;
    // a fast one and a high one are not.
    b2.Position = TVector{40, 100, 0};
    b2.Velocity = TVector{0.5, -1, 0};
    b2.SpeedSquared = 1.25;
    TMachineBall &b4 = m->BallRef(4);
    b4.Active = true;
    b4.Position = TVector{0, 50, 0};
    b4.Velocity = TVector{0.5, 0.5, 0};
    b4.SpeedSquared = 0.5;
    EXPECT_EQ(m->KickRestingBalls(), 1);
    EXPECT_EQ(b2.Velocity.x, 1.5);
    EXPECT_EQ(b2.Velocity.y, -3);
    EXPECT_EQ(b4.Velocity.x, 0.5);
}

TEST_F(MachineModelTest, TubeExitPushAtTheSide)
{
    m->Randomness = false;
    m->RandomKick = false;
    m->SetReleaseAngle(90);
    TMachineBall &b = m->BallRef(1);
    b.Active = b.InTube = true;
    b.Tube = 1;
    b.Position = TVector{124, -32, 0};
    b.Velocity = TVector{0, 0, 0};
    int frames = 0;
    while (b.InTube && frames < 100) {
        const double before = b.Velocity.x;
        m->TubeStep(b);
        ++frames;
        if (!b.InTube) {
            // The frame's acceleration plus the push of 8.75 to the left.
            EXPECT_DOUBLE_EQ(b.Velocity.x - before, -0.5 - 8.75);
        }
    }
    EXPECT_FALSE(b.InTube);
    // It left once inside (R - r)^2 - (6r)^2.
    EXPECT_LT(b.Position.x * b.Position.x + b.Position.y * b.Position.y, 132.0 * 132 - 48 * 48);
}

TEST(MachineModel, BallsStayInTheirTubesInASmallDrumWithLargeBalls)
{
    TestMachine m;
    m.Set([](TMachineSettings &s) {
        s.Side = 150;
        s.BallRadius = 15;
        s.InputTubes = 1;
    });
    auto prefs = DefaultPrefs();
    prefs->BallRadius = 15;
    prefs->InputTubes = 1;
    m.ApplyPrefs(*prefs);
    int started = 0, dropped = 0;
    m.OnEvent = [&](const TMachineEvent &e) {
        started += e.Kind == TMachineEvent::SelectStart;
        dropped += e.Kind == TMachineEvent::BallDropped;
    };
    const long frames = m.RunPick(500);
    EXPECT_EQ(frames, 500);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(m.Ball(1).InTube);
    m.SetRunning(false);
}

TEST_F(MachineModelTest, SelectionIntervalLiesInTheWindow)
{
    m->Randomness = false;
    struct Case {
        int min, max;
        bool random;
        int lo, hi;
    };
    const Case cases[] = {{1000, 5000, false, 3000, 3000}, {700, 700, true, 700, 700},
                          {1000, 5000, true, 1000, 4999}, {2000, 1000, true, 2000, 2000} /* crossed: the minimum */,
                          {0, 0, false, 1, 1} /* a timer needs a millisecond */};
    for (const Case &c : cases) {
        m->Randomness = c.random;
        m->MinSelectionTime = std::uint16_t(c.min);
        m->MaxSelectionTime = std::uint16_t(c.max);
        for (int i = 0; i < (c.random ? 50 : 1); ++i) {
            m->StartSelection();
            EXPECT_TRUE(m->SelectionTimerEnabled());
            EXPECT_GE(m->SelectionTimerInterval(), c.lo);
            EXPECT_LE(m->SelectionTimerInterval(), c.hi);
        }
    }
}

TEST_F(MachineModelTest, EjectedBallRollsOutAndIsReportedInTheSeventhFrame)
{
    Record();
    m->Randomness = false;
    m->Reset();
    m->BallRef(12).Active = true;
    m->Eject(12);
    EXPECT_TRUE(m->Ball(12).Picked);
    EXPECT_FALSE(m->Ball(12).Active);
    EXPECT_EQ(m->GetEjectOffset(), 1);
    const int offsets[] = {3, 7, 15, 31, 63, 127, 255};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(CountOf("ball"), 0) << i;
        m->AdvanceEjection();
        EXPECT_EQ(m->GetEjectOffset(), offsets[i]);
        EXPECT_EQ(m->GetEjectBlink(), i % 2 == 0);
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"eject", "ball 12"}));
    EXPECT_FALSE(m->GetEjecting());
    EXPECT_EQ(m->GetPickedTotal(), 1);
}

TEST_F(MachineModelTest, SelectionTickPicksTheBallNearestTheBottom)
{
    Record();
    m->Randomness = false;
    m->Reset();
    m->StartSelection();
    struct Ball {
        int n;
        double x, y;
    };
    // Distances to (0, 140): ball 5 about 31.1 (inside), ball 9 exactly the
    // same (a tie: the lower number wins), ball 4 about 31.7 (outside).
    const Ball balls[] = {{9, 22, 118}, {5, 22, 118}, {4, 0, 108.3}};
    for (const Ball &b : balls) {
        TMachineBall &ball = m->BallRef(b.n);
        ball.Active = true;
        ball.Position = TVector{b.x, b.y, 0};
    }
    EXPECT_EQ(m->FindBallNearBottom(), 5);
    // With randomness the tie goes to either ball with the same chance.
    {
        m->Randomness = true;
        m->SeedRandom(3);
        std::map<int, int> won;
        for (int i = 0; i < 400; ++i)
            ++won[m->FindBallNearBottom()];
        m->Randomness = false;
        EXPECT_EQ(won.size(), 2u);
        // Expected 200 each; the bounds are six standard deviations wide.
        EXPECT_TRUE(won[5] > 140 && won[5] < 260) << won[5];
        EXPECT_EQ(won[5] + won[9], 400);
    }
    m->BallRef(5).Held = true; // carried balls are never picked
    EXPECT_EQ(m->FindBallNearBottom(), 9);
    m->BallRef(9).Active = false;
    EXPECT_EQ(m->FindBallNearBottom(), -1);
    // No ball near: nothing is ejected and the timer is armed again.
    m->SelectNow();
    EXPECT_EQ(CountOf("eject"), 0);
    EXPECT_TRUE(m->SelectionTimerEnabled());
}

// ---------------------------------------------------------------------------
// Whole picks

TEST_F(MachineModelTest, SeededPicksRepeat)
{
    auto prefs = DefaultPrefs();
    prefs->Randomness = true;
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        Log().clear();
        SetFixedRandomSeed(1234);
        m->ApplyPrefs(*prefs);
        Record();
        m->RunPick(20000);
        runs.push_back(Log());
    }
    ClearFixedRandomSeed();
    EXPECT_EQ(Numbers(runs[0], "ball ").size(), 6u);
    EXPECT_EQ(runs[0], runs[1]);
}

// Tubes emptied in a frame are loaded again once every ball has moved, in
// tube order: a fresh ball waits at its tube's mouth until the next frame,
// whatever its number. (Loaded during the ball loop, a ball numbered above
// the one that left would already have moved a step: a head start for high
// numbers.)
TEST_F(MachineModelTest, EmptiedTubesAreRefilledAfterEveryBallHasMoved)
{
    auto prefs = DefaultPrefs();
    m->ApplyPrefs(*prefs);
    m->SetRunning(true);
    int refills = 0;
    for (int frame = 0; frame < 1000 && !m->GetAllDropped(); ++frame) {
        int before[TMachineModel::MaxTubes + 1];
        for (int t = 1; t <= m->GetInputTubes(); ++t)
            before[t] = m->GetTube(t).Busy ? m->GetTube(t).Ball : -1;
        m->StepFrame(false);
        std::vector<int> fresh;
        for (int t = 1; t <= m->GetInputTubes(); ++t) {
            const TInputTube &tube = m->GetTube(t);
            if (!tube.Busy || tube.Ball == before[t])
                continue;
            const TMachineBall &b = m->Ball(tube.Ball);
            EXPECT_TRUE(b.InTube);
            EXPECT_EQ(b.Position.x, tube.X) << "ball " << tube.Ball;
            EXPECT_EQ(b.Position.y, tube.Y) << "ball " << tube.Ball;
            EXPECT_EQ(b.Velocity.x, 0) << "ball " << tube.Ball;
            EXPECT_EQ(b.Velocity.y, 0) << "ball " << tube.Ball;
            fresh.push_back(tube.Ball);
        }
        // The normal order hands the balls out ascending, so tube order
        // shows as ascending numbers.
        EXPECT_TRUE(std::is_sorted(fresh.begin(), fresh.end()));
        refills += int(fresh.size());
    }
    EXPECT_TRUE(m->GetAllDropped());
    EXPECT_EQ(refills, 49 - 5);
    m->SetRunning(false);
}

// With randomness the balls drop in a new random order every pick, whatever
// the drop order says; the order is kept and used again without randomness.
TEST_F(MachineModelTest, WithRandomnessBallsDropInANewRandomOrderEveryPick)
{
    auto prefs = DefaultPrefs();
    prefs->DropStyle = ldsColumns;
    // The balls in the five tubes when a pick starts.
    const auto firstFive = [&] {
        m->ApplyPrefs(*prefs);
        m->SetRunning(true);
        std::vector<int> tubes;
        for (int t = 1; t <= 5; ++t)
            tubes.push_back(m->GetTube(t).Ball);
        m->SetRunning(false);
        return tubes;
    };
    const std::vector<int> columns = {46, 41, 36, 31, 26};
    EXPECT_EQ(firstFive(), columns);

    prefs->Randomness = true;
    SetFixedRandomSeed(21);
    std::set<std::vector<int>> seen;
    std::set<int> first;
    for (int i = 0; i < 300; ++i) {
        const std::vector<int> f = firstFive();
        seen.insert(f);
        first.insert(f[0]);
        EXPECT_EQ(m->GetDropStyle(), ldsColumns);
    }
    ClearFixedRandomSeed();
    EXPECT_EQ(seen.count(columns), 0u);
    // About 2 * 10^8 ways to fill five tubes: no pick repeats another.
    EXPECT_EQ(seen.size(), 300u);
    // Some 6 picks for each of 49 numbers to go first: nearly all do.
    EXPECT_GE(first.size(), 45u);

    prefs->Randomness = false;
    EXPECT_EQ(firstFive(), columns);
}

// The ball loop leaves the z terms out because nothing in the machine ever
// gives a ball a z other than +0: whole picks in every drop order, with
// randomness and random tube kicks, checked whenever a ball is picked and at
// the end.
TEST_F(MachineModelTest, BallsStayInThePlane)
{
    auto prefs = DefaultPrefs();
    prefs->Randomness = true;
    prefs->RandomKick = true;
    int checks = 0;
    auto flat = [&] {
        ++checks;
        for (int n = 0; n <= TMachineModel::MaxBall; ++n) {
            const TMachineBall &b = m->BallRef(n);
            for (double z : {b.Position.z, b.Velocity.z})
                if (z != 0 || std::signbit(z))
                    return ::testing::AssertionFailure() << "ball " << n << " has z " << z;
        }
        return ::testing::AssertionSuccess();
    };
    for (int style = 0; style <= 4; ++style) {
        SCOPED_TRACE(::testing::Message() << "drop style " << style);
        prefs->DropStyle = style;
        SetFixedRandomSeed(77 + std::uint64_t(style));
        m->ApplyPrefs(*prefs);
        m->OnEvent = [&](const TMachineEvent &e) {
            if (e.Kind == TMachineEvent::SelectBall) {
                EXPECT_TRUE(flat());
            }
        };
        m->RunPick(20000);
        EXPECT_TRUE(flat());
    }
    ClearFixedRandomSeed();
    EXPECT_EQ(checks, 5 * 7);
}

TEST_F(MachineModelTest, SequencesOfThreeAndThreeForSix)
{
    auto prefs = DefaultPrefs();
    prefs->UseSequences = true;
    prefs->Sequences->Add(Rule(0, 3).release());
    prefs->Sequences->Add(Rule(0, 3).release());
    m->ApplyPrefs(*prefs);
    Record();
    m->RunPick(40000);
    EXPECT_FALSE(m->Running());

    // The first rule puts every ball in play back, ascending, then announces
    // itself.
    ASSERT_GT(Log().size(), 51u);
    for (int n = 0; n <= 49; ++n)
        EXPECT_EQ(Log()[std::size_t(n)], "react " + std::to_string(n));
    EXPECT_EQ(Log()[50], "seq 1");
    EXPECT_EQ(CountOf("seq"), 2);
    EXPECT_EQ(CountOf("incomplete"), 0);
    EXPECT_EQ(CountOf("start"), 2);
    ExpectEjectionOrder(Log(), 6);

    // The second rule reactivates every ball not picked by the first.
    const auto seq2 = std::find(Log().begin(), Log().end(), "seq 2");
    ASSERT_NE(seq2, Log().end());
    EXPECT_EQ(std::count(Log().begin(), seq2, "eject"), 3);
    std::vector<int> reacts;
    auto it = seq2;
    while (it != Log().begin() && (it - 1)->rfind("react ", 0) == 0)
        --it;
    for (; it != seq2; ++it)
        reacts.push_back(std::stoi(it->substr(6)));
    EXPECT_EQ(reacts.size(), 50u - 3u);
    EXPECT_TRUE(std::is_sorted(reacts.begin(), reacts.end()));
}

TEST_F(MachineModelTest, RulesTotallingFiveGetAContinuationStage)
{
    auto prefs = DefaultPrefs();
    prefs->UseSequences = true;
    prefs->Sequences->Add(Rule(1, 3, {10, 30}).release());
    prefs->Sequences->Add(Rule(2, 2, {1, 2, 3, 4, 5}).release());
    m->ApplyPrefs(*prefs);
    Record();
    m->RunPick(40000);
    EXPECT_FALSE(m->Running());
    EXPECT_EQ(CountOf("seq"), 2);
    EXPECT_EQ(CountOf("incomplete"), 1);
    EXPECT_EQ(CountOf("start"), 3);
    ExpectEjectionOrder(Log(), 6);
    // The first rule's reactivations: 10 to 30.
    const std::vector<int> firstReacts(Numbers(std::vector<std::string>(Log().begin(), Log().begin() + 21), "react "));
    ASSERT_EQ(firstReacts.size(), 21u);
    EXPECT_EQ(firstReacts.front(), 10);
    EXPECT_EQ(firstReacts.back(), 30);
    EXPECT_EQ(Log()[21], "seq 1");
    // The first three picks come from 10..30 (later stages may also pick
    // balls of earlier ones that are still in the drum).
    const std::vector<int> picks = Numbers(Log(), "ball ");
    ASSERT_EQ(picks.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(picks[i], 10);
        EXPECT_LE(picks[i], 30);
    }
    // The second rule put back 1 to 5 only.
    const auto seq2 = std::find(Log().begin(), Log().end(), "seq 2");
    ASSERT_NE(seq2, Log().end());
    EXPECT_EQ(*(seq2 - 1), "react 5");
    EXPECT_EQ(*(seq2 - 5), "react 1");
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 6u);
    // The continuation comes after the incomplete notice.
    const auto inc = std::find(Log().begin(), Log().end(), "incomplete");
    EXPECT_EQ(std::count(inc, Log().end(), "eject"), 1);
}

TEST_F(MachineModelTest, EmptySequenceListPicksLikeAPlainPick)
{
    auto prefs = DefaultPrefs();
    prefs->UseSequences = true;
    m->ApplyPrefs(*prefs);
    Record();
    m->RunPick(20000);
    EXPECT_FALSE(m->Running());
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log()[0], "incomplete");
    for (int n = 0; n <= 49; ++n)
        EXPECT_EQ(Log()[std::size_t(n) + 1], "react " + std::to_string(n));
    EXPECT_EQ(CountOf("incomplete"), 1);
    EXPECT_EQ(CountOf("seq"), 0);
    EXPECT_EQ(CountOf("start"), 1);
    ExpectEjectionOrder(Log(), 6);
}

TEST_F(MachineModelTest, RulesRunInFullEvenPastTheCount)
{
    struct Case {
        std::vector<int> rules;
        int ejected, sequences;
    };
    const Case cases[] = {{{5, 5}, 10, 2}, {{3, 3, 3}, 6, 2}};
    for (const Case &c : cases) {
        Log().clear();
        auto prefs = DefaultPrefs();
        prefs->UseSequences = true;
        for (int n : c.rules)
            prefs->Sequences->Add(Rule(0, n).release());
        m->ApplyPrefs(*prefs);
        Record();
        m->RunPick(60000);
        EXPECT_FALSE(m->Running());
        EXPECT_EQ(CountOf("seq"), c.sequences);
        EXPECT_EQ(CountOf("incomplete"), 0);
        ExpectEjectionOrder(Log(), c.ejected);
    }
}

TEST_F(MachineModelTest, StagesThatRunOutOfBallsDoNotHang)
{
    // A rule wanting 8 of the 5 numbers it holds runs dry after 5. With other
    // balls in play a stage of the rest follows; without any, the pick ends
    // short instead of waiting for balls that cannot come.
    struct Case {
        bool othersInPlay;
        int picked;
    };
    for (const Case &c : {Case{true, 8}, Case{false, 5}}) {
        Log().clear();
        auto prefs = DefaultPrefs();
        prefs->UseSequences = true;
        prefs->PickCount = 8;
        prefs->Sequences->Add(Rule(2, 8, {1, 2, 3, 4, 5}).release());
        if (!c.othersInPlay)
            for (int n = 0; n <= 200; ++n)
                if (n < 1 || n > 5)
                    prefs->Available->SetValue(n, 0);
        m->ApplyPrefs(*prefs);
        Record();
        const long frames = m->RunPick(40000);
        EXPECT_LT(frames, 40000) << c.othersInPlay;
        EXPECT_FALSE(m->Running());
        const std::vector<int> picks = Numbers(Log(), "ball ");
        ASSERT_EQ(int(picks.size()), c.picked) << c.othersInPlay;
        EXPECT_EQ(std::set<int>(picks.begin(), picks.begin() + 5), (std::set<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(CountOf("incomplete"), 1);
        ExpectEjectionOrder(Log(), c.picked);
    }
}


TEST_F(MachineModelTest, ExtremeSettingsStillGiveAPickThatEnds)
{
    struct Case {
        int ballRadius;
        double gravity;
        int radiusUsed;
        bool randomness;
    } cases[] = {
        {255, 1.0, 19, false}, // R = 140: balls leave their tubes only while R > 7r
        {1000, 1.0, 19, false},
        {15, 1.0, 15, false}, // the largest the options offer is taken as it is
        {8, 4.0, 8, false},
        {8, 5.0, 8, true},
    };
    for (const Case &c : cases) {
        auto prefs = DefaultPrefs();
        prefs->BallRadius = std::uint16_t(c.ballRadius);
        prefs->Gravity = c.gravity;
        prefs->Randomness = c.randomness;
        m->ApplyPrefs(*prefs);
        EXPECT_EQ(m->GetBallRadius(), c.radiusUsed) << c.ballRadius;
        Log().clear();
        Record();
        const long frames = m->RunPick(40000);
        EXPECT_LT(frames, 40000) << c.ballRadius << " " << c.gravity;
        EXPECT_FALSE(m->Running());
        EXPECT_EQ(CountOf("ball "), 6) << c.ballRadius << " " << c.gravity;
        EXPECT_EQ(CountOf("start"), 1);
    }
}

namespace {

// A rule drawing apart (a game's bonus pool): when its stage starts, the
// balls of earlier stages leave the drum, so every ball it picks is its own,
// while a picked main ball inside its range may come again (reuse).
TEST_F(MachineModelTest, APoolOfItsOwnPicksOnlyItsOwnBalls)
{
    auto prefs = DefaultPrefs();
    prefs->Randomness = true;
    prefs->MaxNumbers = 50;
    prefs->PickCount = 7;
    prefs->UseSequences = true;
    prefs->Sequences->Add(Rule(1, 5, {1, 50}).release());
    auto bonus = Rule(1, 2, {1, 12}, true);
    bonus->Apart = true;
    prefs->Sequences->Add(bonus.release());
    for (const int seed : {1, 2, 3, 4, 5, 6}) {
        SetFixedRandomSeed(std::uint32_t(seed));
        m->ApplyPrefs(*prefs);
        Log().clear();
        Record();
        m->RunPick(80000);
        ClearFixedRandomSeed();
        EXPECT_FALSE(m->Running()) << seed;
        const std::vector<int> picks = Numbers(Log(), "ball ");
        ASSERT_EQ(picks.size(), 7u) << seed;
        EXPECT_EQ(std::set<int>(picks.begin(), picks.begin() + 5).size(), 5u) << seed;
        for (int i = 5; i < 7; ++i)
            EXPECT_TRUE(picks[std::size_t(i)] >= 1 && picks[std::size_t(i)] <= 12) << seed << ": " << picks[std::size_t(i)];
        EXPECT_NE(picks[5], picks[6]) << seed;
        // The second stage gives back only balls of its own range.
        const auto seq2 = std::find(Log().begin(), Log().end(), "seq 2");
        ASSERT_NE(seq2, Log().end());
        for (auto it = std::find(Log().begin(), Log().end(), "seq 1"); it != seq2; ++it) {
            if (it->rfind("react ", 0) == 0 && std::find(Log().begin(), it, "eject") != it) {
                EXPECT_LE(std::stoi(it->substr(6)), 12) << seed << ": " << *it;
            }
        }
    }
}

} // namespace

namespace {

// A hand-made sequence "5 of 1-69, then 1 of 1-26": the balls of the first
// stage still in the drum roll on in the second but are not taken there, so
// every ball lies in its own stage's range. With the rule's own balls turned
// off any ball in the drum may be taken, and some seed shows one from
// outside 1-26.
TEST_F(MachineModelTest, EveryStageTakesOnlyItsOwnNumbers)
{
    for (const bool own : {true, false}) {
        auto prefs = DefaultPrefs();
        prefs->Randomness = true;
        prefs->MaxNumbers = 69;
        prefs->PickCount = 6;
        prefs->UseSequences = true;
        prefs->Sequences->Add(Rule(1, 5, {1, 69}).release());
        auto second = Rule(1, 1, {1, 26});
        second->OwnBalls = own;
        prefs->Sequences->Add(second.release());
        int outside = 0;
        for (int seed = 1; seed <= 12; ++seed) {
            SetFixedRandomSeed(std::uint32_t(seed));
            m->ApplyPrefs(*prefs);
            Log().clear();
            Record();
            const long frames = m->RunPick(200000);
            ClearFixedRandomSeed();
            EXPECT_LT(frames, 200000) << own << " " << seed;
            EXPECT_EQ(CountOf("incomplete"), 0) << own << " " << seed;
            const std::vector<int> picks = Numbers(Log(), "ball ");
            ASSERT_EQ(picks.size(), 6u) << own << " " << seed;
            EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 6u) << "no reuse: " << seed;
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(picks[std::size_t(i)] >= 1 && picks[std::size_t(i)] <= 69) << seed;
            const bool inRange = picks[5] >= 1 && picks[5] <= 26;
            if (own) {
                EXPECT_TRUE(inRange) << "seed " << seed << ": " << picks[5];
            }
            outside += inRange ? 0 : 1;
        }
        if (!own) {
            EXPECT_GT(outside, 0) << "with the choice off a ball of the first stage can come out";
        }
    }
}

// A rule with no numbers of its own (a type the program does not know) has
// no ball to give: the balls the first stage left in the drum are not taken
// for it, its stage ends at once and the pick goes on with the next rule.
TEST_F(MachineModelTest, AStageWithNoBallsOfItsOwnEndsWithoutTakingOthers)
{
    auto prefs = DefaultPrefs();
    prefs->PickCount = 8;
    prefs->UseSequences = true;
    prefs->Sequences->Add(Rule(1, 3, {1, 20}).release());
    prefs->Sequences->Add(Rule(7, 2).release());
    prefs->Sequences->Add(Rule(1, 5, {40, 49}).release());
    m->ApplyPrefs(*prefs);
    Record();
    const long frames = m->RunPick(200000);
    EXPECT_LT(frames, 200000);
    EXPECT_FALSE(m->Running());
    const std::vector<int> picks = Numbers(Log(), "ball ");
    ASSERT_EQ(picks.size(), 8u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(picks[std::size_t(i)] >= 1 && picks[std::size_t(i)] <= 20) << picks[std::size_t(i)];
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(picks[std::size_t(i)] >= 40 && picks[std::size_t(i)] <= 49) << picks[std::size_t(i)];
    EXPECT_EQ(CountOf("seq"), 3);
    EXPECT_EQ(CountOf("incomplete"), 0);
    ExpectEjectionOrder(Log(), 8);
}

} // namespace
