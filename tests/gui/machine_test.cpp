// The lottery machine as a control: its square bounds, the drag of the release
// point, a whole pick with its events raised through the widget, stopping, and
// painting. The model's physics and picks are tested in tests/core.
#include "machine/Machine.h"

#include "core/geometry/Sine.h"
#include "core/platform/Random.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"
#include "tests/core/machine_testutil.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A machine as the main window holds it: 281 pixels, balls of radius 8,
// five tubes, paddles turning 9 degrees a frame.
struct MachineTest : ::testing::Test {
    QWidget host;
    std::unique_ptr<TLotteryMachine> m;
    std::vector<std::string> log;

    void SetUp() override
    {
        m = std::make_unique<TLotteryMachine>(&host);
        m->SetBounds(0, 0, MainWindowMachine.Side, MainWindowMachine.Side);
        m->SetBallRadius(MainWindowMachine.BallRadius);
        m->SetMachineSpeed(MainWindowMachine.MachineSpeed);
        m->SetTubeExitSpeed(MainWindowMachine.TubeExitSpeed);
    }

    void Record()
    {
        m->OnBallDropped = [this](int n) { log.push_back("drop " + std::to_string(n)); };
        m->OnBallReactivated = [this](int n) { log.push_back("react " + std::to_string(n)); };
        m->OnSelectBall = [this](int n) { log.push_back("ball " + std::to_string(n)); };
        m->OnSelectSequence = [this](std::uint8_t i, TLotterySequence *) {
            log.push_back("seq " + std::to_string(i));
        };
        m->OnSelectStart = [this] { log.push_back("start"); };
        m->OnSelectFinish = [this] { log.push_back("finish"); };
        m->OnReleaseAngleChanged = [this] { log.push_back("angle"); };
        m->OnSequenceIncomplete = [this] { log.push_back("incomplete"); };
        m->OnAllBallsDropped = [this] { log.push_back("all"); };
        m->OnBallEjected = [this] { log.push_back("eject"); };
    }

    int CountOf(const std::string &prefix) const
    {
        return int(std::count_if(log.begin(), log.end(),
                                 [&](const std::string &e) { return e.rfind(prefix, 0) == 0; }));
    }
};

// Preferences with the defaults of a profile that was never saved (read
// from a file that does not exist), Randomness off, balls of radius 8.
std::unique_ptr<TLotteryPrefs> DefaultPrefs()
{
    QTemporaryDir dir;
    auto p = std::make_unique<TLotteryPrefs>(dir.path().toStdString() + "/lotoraprefs.ini");
    p->Load("uk");
    p->Randomness = false;
    p->BallRadius = 8;
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up and geometry

TEST_F(MachineTest, GeometryOfTheMainWindowsMachine)
{
    EXPECT_EQ(m->Width(), 281);
    EXPECT_EQ(m->Height(), 281);
    EXPECT_EQ(m->GetDrumRadius(), 140);
    EXPECT_EQ(m->GetWallRadiusSq(), 132 * 132);
    EXPECT_EQ(m->GetRestLevel(), 93);
    EXPECT_EQ(m->GetPickupDistSq(), 256);
    EXPECT_EQ(m->GetTubeExitSq(), 48 * 48);

    m->SetBallRadius(5);
    EXPECT_EQ(m->GetWallRadiusSq(), 135 * 135);
    EXPECT_EQ(m->GetPickupDistSq(), 100);
    EXPECT_EQ(m->GetTubeExitSq(), 900);
}

TEST(Machine, IsKeptSquareAndAtLeast150)
{
    struct Case {
        int w, h, side;
    };
    const Case cases[] = {{200, 120, 200}, {120, 200, 200}, {100, 100, 150}, {150, 150, 150}, {300, 301, 301}};
    for (const Case &c : cases) {
        QWidget host;
        TLotteryMachine m(&host);
        m.SetBounds(10, 20, c.w, c.h);
        EXPECT_EQ(m.Width(), c.side) << c.w << "x" << c.h;
        EXPECT_EQ(m.Height(), c.side) << c.w << "x" << c.h;
        EXPECT_EQ(m.Left(), 10);
        EXPECT_EQ(m.Top(), 20);
        EXPECT_EQ(m.GetDrumRadius(), c.side / 2);
        EXPECT_EQ(m.GetBackgroundBitmap()->Width(), c.side);
    }
}

TEST_F(MachineTest, DraggingSetsTheReleaseAngleAndAlwaysReports)
{
    Record();
    struct Case {
        int x, y, expect;
    };
    // Relative to the centre (140, 140).
    const Case cases[] = {{250, 140, 90}, {140, 20, 0}, {30, 140, 270}, {240, 40, 45}, {40, 40, 315},
                          {140, 270, 315} /* straight below: refused */, {200, 250, 151}};
    for (const Case &c : cases) {
        const int before = CountOf("angle");
        m->SimulateMouseDown(mbLeft, 0, 140, 140);
        m->SimulateMouseMove(ssLeft, c.x, c.y);
        EXPECT_EQ(m->GetReleaseAngle(), c.expect) << c.x << "," << c.y;
        EXPECT_EQ(CountOf("angle"), before + 1) << c.x << "," << c.y;
        m->SimulateMouseUp(mbLeft, 0, c.x, c.y);
    }
}

// ---------------------------------------------------------------------------
// Whole picks

TEST_F(MachineTest, PlainPickRaisesItsEventsInOrder)
{
    auto prefs = DefaultPrefs();
    m->ApplyPrefs(*prefs);
    Record();
    const long frames = m->RunPick(20000);
    EXPECT_LT(frames, 20000);
    EXPECT_FALSE(m->Running());

    EXPECT_EQ(CountOf("react"), 0);
    EXPECT_EQ(CountOf("seq"), 0);
    EXPECT_EQ(CountOf("incomplete"), 0);
    // Every ball 1 to 49 drops once.
    std::vector<int> drops = Numbers(log, "drop ");
    std::sort(drops.begin(), drops.end());
    ASSERT_EQ(drops.size(), 49u);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(drops[i], i + 1);
    // The server runs dry on the refill after the 45th drop. Tubes are
    // refilled after the frame's moves, so each "all" follows the drops of
    // its frame (or another "all" of the same frame).
    EXPECT_EQ(CountOf("all"), 5);
    int seenDrops = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("drop ", 0) == 0)
            ++seenDrops;
        if (log[i] == "all") {
            EXPECT_GE(seenDrops, 45);
            EXPECT_TRUE(log[i - 1].rfind("drop ", 0) == 0 || log[i - 1] == "all") << log[i - 1];
        }
    }
    EXPECT_EQ(CountOf("start"), 1);
    const auto start = std::find(log.begin(), log.end(), "start");
    EXPECT_EQ(std::count(log.begin(), start, "eject"), 0);
    ExpectEjectionOrder(log, 6);
    const std::vector<int> picked = Numbers(log, "ball ");
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 6u);
    for (int n : picked) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 49);
        EXPECT_TRUE(m->Ball(n).Picked);
    }
    EXPECT_EQ(m->GetPickedTotal(), 6);
    EXPECT_TRUE(m->GetTubesVisible());
    EXPECT_FALSE(m->SelectionTimerEnabled());

    // Without randomness the same pick comes out again, event for event.
    const std::vector<std::string> first = log;
    log.clear();
    m->ApplyPrefs(*prefs);
    m->RunPick(20000);
    EXPECT_EQ(log, first);
}

TEST_F(MachineTest, StoppingInTheMiddleOfAPick)
{
    auto prefs = DefaultPrefs();
    m->ApplyPrefs(*prefs);
    Record();
    m->SetRunning(true);
    int frames = 0;
    while (CountOf("start") == 0 && frames < 20000) {
        m->StepFrame(false);
        ++frames;
    }
    ASSERT_EQ(CountOf("start"), 1);
    EXPECT_TRUE(m->GetSelecting());
    EXPECT_TRUE(m->SelectionTimerEnabled());
    m->SetRunning(false);
    EXPECT_FALSE(m->Running());
    EXPECT_FALSE(m->SelectionTimerEnabled());
    EXPECT_TRUE(m->GetTubesVisible());
    EXPECT_TRUE(m->GetSelecting()); // left as it was; the next start resets it
    EXPECT_EQ(CountOf("finish"), 0);

    // A new start picks from scratch.
    log.clear();
    m->RunPick(20000);
    EXPECT_EQ(CountOf("start"), 1);
    ExpectEjectionOrder(log, 6);
}

// ---------------------------------------------------------------------------
// Painting

namespace {

int CountPixels(TBitmap &bmp, const TRect &r, const std::function<bool(TColor)> &test)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (test(bmp.Canvas().Pixel(x, y)))
                ++n;
    return n;
}

} // namespace

TEST_F(MachineTest, DisplayNumbersWritesTheNumberOnTheBall)
{
    m->Reset();
    TMachineBall &b = m->BallRef(7);
    b.Active = true;
    b.Position = TVector{-40, -40, 0};
    b.SpeedSquared = 10;
    TBitmap bmp(281, 281);
    // Ball 7 is white; centre at (100, 100). Its grey rim (radius 8) lies
    // outside this square.
    const TRect inner(100 - 5, 100 - 5, 100 + 5, 100 + 5);
    // Text may be smoothed: ink is anything clearly darker than the white ball.
    auto dark = [](TColor c) {
        const TColor rgb = ColorToRGB(c);
        return GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb) < 3 * 160;
    };
    m->DisplayNumbers = false;
    m->DrawMachine(bmp.Canvas());
    EXPECT_EQ(CountPixels(bmp, inner, dark), 0);
    m->DisplayNumbers = true;
    m->DrawMachine(bmp.Canvas());
    const int ink = CountPixels(bmp, inner, dark);
    EXPECT_GT(ink, 3);
    // The ink sits around the ball's centre.
    int sx = 0, sy = 0;
    for (int y = inner.Top; y < inner.Bottom; ++y)
        for (int x = inner.Left; x < inner.Right; ++x)
            if (dark(bmp.Canvas().Pixel(x, y))) {
                sx += x;
                sy += y;
            }
    EXPECT_NEAR(double(sx) / ink, 100, 2.5);
    EXPECT_NEAR(double(sy) / ink, 100, 2.5);
}

TEST_F(MachineTest, TubeBankDisappearsWhenAllBallsAreHandedOut)
{
    auto prefs = DefaultPrefs();
    m->ApplyPrefs(*prefs);
    m->SetMachineColor(clBlack);
    m->SetBackgroundColor(clGray);
    // The bank at the top: x 90..189, y 0..7.
    const TRect band(92, 1, 188, 7);
    auto white = [](TColor c) { return ColorToRGB(c) == clWhite; };
    TBitmap bmp(281, 281);
    m->SetRunning(true);
    m->DrawMachine(bmp.Canvas());
    const int area = band.Width() * band.Height();
    EXPECT_EQ(CountPixels(bmp, band, white), area);
    int frames = 0;
    auto inTubes = [&] {
        for (int n = 1; n <= 49; ++n)
            if (m->Ball(n).InTube)
                return true;
        return false;
    };
    while ((!m->GetAllDropped() || inTubes()) && frames < 2000) {
        m->StepFrame(false);
        ++frames;
    }
    // Keep the clockwise paddles' white wedges away from the top.
    auto paddleAtTop = [&] {
        int a = m->GetClockwisePaddles().Angle;
        for (int k = 0; k < 3; ++k, a = (a + 120) % 360)
            if (a >= 240 && a <= 300)
                return true;
        return false;
    };
    while (paddleAtTop())
        m->StepFrame(false);
    ASSERT_TRUE(m->GetAllDropped());
    EXPECT_FALSE(m->GetTubesVisible());
    m->DrawMachine(bmp.Canvas());
    EXPECT_LT(CountPixels(bmp, band, white), area / 5);
    // Stopping shows the bank again.
    m->SetRunning(false);
    EXPECT_TRUE(m->GetTubesVisible());
    m->DrawMachine(bmp.Canvas());
    EXPECT_EQ(CountPixels(bmp, band, white), area);
}

// Values an edited settings file can hold that the options never offer: a
// ball too large for the drum is cut to what it holds, and gravity so strong
// that no ball ever comes to rest still gives a pick that ends, the
// selection starting after ten seconds of model time without a drop.
