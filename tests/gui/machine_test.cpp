// The lottery machine's view and the clock that runs it: the drum drawn in the
// largest square of the widget, the drag of the release point, whole picks
// with their events raised by the clock, stopping, painting, and what a
// screen reader is told. The model's physics and picks are tested in
// tests/core.
#include "app/AnimationClock.h"
#include "display/Ballrack.h"
#include "display/Ballrack_spinner.h"
#include "machine/Machine.h"

#include "core/geometry/Sine.h"
#include "core/platform/Random.h"
#include "core/storage/Intlist.h"
#include "core/storage/LotterySequence.h"
#include "core/storage/LotteryPrefs.h"
#include "display/RenderedBalls.h"
#include "tests/core/machine_testutil.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A machine as the main window holds it: 281 pixels, balls of radius 8,
// five tubes, paddles turning 9 degrees a frame; its view shown 1:1.
struct MachineTest : ::testing::Test {
    QWidget host;
    TMachineModel model;
    TLotteryMachine *view = new TLotteryMachine(model, &host);
    TAnimationClock clock{model, *view};
    std::vector<std::string> log;

    void SetUp() override
    {
        CreateBallGlobals();
        view->setGeometry(0, 0, MainWindowMachine.Side, MainWindowMachine.Side);
        Set([](TMachineSettings &s) {
            s.Side = MainWindowMachine.Side;
            s.BallRadius = MainWindowMachine.BallRadius;
            s.MachineSpeed = MainWindowMachine.MachineSpeed;
            s.TubeExitSpeed = MainWindowMachine.TubeExitSpeed;
        });
    }

    void Set(const std::function<void(TMachineSettings &)> &change)
    {
        TMachineSettings s = model.Settings();
        change(s);
        clock.Apply(s);
    }
    void ApplyPrefs(const TLotteryPrefs &prefs) { clock.Apply(model.Settings().WithPrefs(prefs)); }

    void Record()
    {
        clock.OnMachineEvent = [this](const TMachineEvent &e) { LogEvent(log, e); };
        view->OnReleaseAngleChosen = [this](int angle) {
            model.SetReleaseAngle(angle);
            log.push_back("angle");
        };
    }

    // A whole pick as the timer runs it, tick by tick; the ticks run.
    long RunPick(long maxTicks)
    {
        clock.StartMachine();
        long ticks = 0;
        while (model.Running() && ticks < maxTicks) {
            clock.Tick();
            ++ticks;
        }
        return ticks;
    }

    int CountOf(const std::string &prefix) const
    {
        return int(std::count_if(log.begin(), log.end(),
                                 [&](const std::string &e) { return e.rfind(prefix, 0) == 0; }));
    }

    QImage Picture() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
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

int CountPixels(const QImage &image, const QRect &r, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y)))
                ++n;
    return n;
}

void MouseTo(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up and geometry

TEST_F(MachineTest, GeometryOfTheMainWindowsMachine)
{
    EXPECT_EQ(model.GetDrumRadius(), 140);
    EXPECT_EQ(model.GetWallRadiusSq(), 132 * 132);
    EXPECT_EQ(model.GetRestLevel(), 93);
    EXPECT_EQ(model.GetPickupDistSq(), 256);
    EXPECT_EQ(model.GetTubeExitSq(), 48 * 48);

    Set([](TMachineSettings &s) { s.BallRadius = 5; });
    EXPECT_EQ(model.GetWallRadiusSq(), 135 * 135);
    EXPECT_EQ(model.GetPickupDistSq(), 100);
    EXPECT_EQ(model.GetTubeExitSq(), 900);
}

// The view draws the drum in the largest square its widget holds, centred;
// the model keeps its size in drum units whatever the view's size.
TEST_F(MachineTest, DrawsTheDrumInTheLargestCentredSquare)
{
    struct Case {
        int w, h;
        QRect drum;
    };
    const Case cases[] = {{200, 120, QRect(40, 0, 120, 120)}, {120, 200, QRect(0, 40, 120, 120)},
                          {281, 281, QRect(0, 0, 281, 281)}, {562, 600, QRect(0, 19, 562, 562)}};
    view->SetBackgroundColor(Qt::gray);
    for (const Case &c : cases) {
        view->resize(c.w, c.h);
        EXPECT_EQ(view->DrumRect(), c.drum) << c.w << "x" << c.h;
        EXPECT_EQ(model.GetSide(), 281);
        const QImage image = Picture();
        ASSERT_EQ(image.size(), QSize(c.w, c.h));
        // Grey around the drum, the black disc inside it (a point away from
        // the hub, the paddles and the tube bank).
        EXPECT_EQ(QColor(image.pixel(c.drum.left() + 2, c.drum.top() + 2)), QColor(Qt::gray)) << c.w;
        const QPoint inside = c.drum.center() + QPoint(-c.drum.width() / 4, c.drum.height() / 8);
        EXPECT_EQ(QColor(image.pixel(inside)), QColor(Qt::black)) << c.w;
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
        MouseTo(view, QEvent::MouseButtonPress, QPoint(140, 140), Qt::LeftButton);
        MouseTo(view, QEvent::MouseMove, QPoint(c.x, c.y), Qt::LeftButton);
        EXPECT_EQ(model.GetReleaseAngle(), c.expect) << c.x << "," << c.y;
        EXPECT_EQ(CountOf("angle"), before + 1) << c.x << "," << c.y;
        MouseTo(view, QEvent::MouseButtonRelease, QPoint(c.x, c.y), Qt::NoButton);
    }
    // A move without the button, or over a running machine, drags nothing.
    const int before = CountOf("angle");
    MouseTo(view, QEvent::MouseMove, QPoint(250, 140), Qt::NoButton);
    clock.StartMachine();
    MouseTo(view, QEvent::MouseMove, QPoint(250, 140), Qt::LeftButton);
    clock.StopMachine();
    EXPECT_EQ(CountOf("angle"), before);
}

// The keys turn the release point as a drag does, through the same report,
// within the same arc; a key that would leave the arc stops at its end.
TEST_F(MachineTest, KeysTurnTheReleaseAngleWithinTheArc)
{
    Record();
    struct Case {
        int from;
        Qt::Key key;
        int expect;
    };
    const Case cases[] = {
        {0, Qt::Key_Right, 1},      {0, Qt::Key_Up, 1},          {0, Qt::Key_Left, 359},
        {0, Qt::Key_Down, 359},     {359, Qt::Key_Right, 0},     {30, Qt::Key_PageUp, 40},
        {30, Qt::Key_PageDown, 20}, {5, Qt::Key_PageDown, 355},  {155, Qt::Key_PageUp, 159},
        {158, Qt::Key_Right, 159},  {205, Qt::Key_PageDown, 201}, {202, Qt::Key_Left, 201},
        {90, Qt::Key_End, 159},     {90, Qt::Key_Home, 201},     {300, Qt::Key_End, 159},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(model.SetReleaseAngle(c.from) || model.GetReleaseAngle() == c.from) << c.from;
        const int before = CountOf("angle");
        QTest::keyClick(view, c.key);
        EXPECT_EQ(model.GetReleaseAngle(), c.expect) << c.from << " key " << c.key;
        EXPECT_EQ(CountOf("angle"), before + 1) << c.from << " key " << c.key;
    }
    // At an end of the arc a key towards it changes nothing and reports
    // nothing; the other way it turns again.
    struct End {
        int angle;
        Qt::Key outwards[3];
        Qt::Key inwards;
        int back;
    };
    const End ends[] = {{159, {Qt::Key_Right, Qt::Key_PageUp, Qt::Key_End}, Qt::Key_Left, 158},
                        {201, {Qt::Key_Left, Qt::Key_PageDown, Qt::Key_Home}, Qt::Key_Right, 202}};
    for (const auto &[end, outwards, inwards, back] : ends) {
        ASSERT_TRUE(model.SetReleaseAngle(end) || model.GetReleaseAngle() == end) << end;
        const int before = CountOf("angle");
        for (Qt::Key k : outwards)
            QTest::keyClick(view, k);
        EXPECT_EQ(model.GetReleaseAngle(), end);
        EXPECT_EQ(CountOf("angle"), before);
        QTest::keyClick(view, inwards);
        EXPECT_EQ(model.GetReleaseAngle(), back);
    }
    // Over a running machine the keys turn nothing.
    model.SetReleaseAngle(40);
    const int before = CountOf("angle");
    clock.StartMachine();
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Home})
        QTest::keyClick(view, k);
    clock.StopMachine();
    EXPECT_EQ(model.GetReleaseAngle(), 40);
    EXPECT_EQ(CountOf("angle"), before);
}

TEST(MachineReleaseArc, TurningHoldsTheAngleWithinTheArc)
{
    struct Case {
        int angle, degrees, expect;
    };
    const Case cases[] = {{0, 0, 0},       {360, 0, 0},       {360, 1, 1},     {720, -1, 359},
                          {-30, 0, 330},  {170, 0, 159},     {190, 0, 201},   {100, 1000, 159},
                          {100, -1000, 201}, {0, 1 << 30, 159}, {0, -(1 << 30), 201}};
    for (const Case &c : cases)
        EXPECT_EQ(TLotteryMachine::TurnedReleaseAngle(c.angle, c.degrees), c.expect) << c.angle << " " << c.degrees;
}

// Tab reaches the drum, and the focused drum shows the style's focus frame
// round its square, nowhere else.
TEST_F(MachineTest, TabReachesTheDrumWhichShowsAFocusFrame)
{
    auto *before = new QWidget(&host);
    before->setFocusPolicy(Qt::StrongFocus);
    before->setGeometry(MainWindowMachine.Side, 0, 20, 20);
    QWidget::setTabOrder(before, view);
    host.resize(MainWindowMachine.Side + 20, MainWindowMachine.Side);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    before->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(view->hasFocus());
    const QImage unfocused = Picture();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    const QImage focused = Picture();
    ASSERT_EQ(focused.size(), unfocused.size());
    const QRect drum = view->DrumRect();
    int changed = 0, away = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++changed;
                const int fromEdge = std::min({x - drum.left(), drum.right() - x, y - drum.top(), drum.bottom() - y});
                if (fromEdge < 0 || fromEdge > 3)
                    ++away;
            }
    EXPECT_GT(changed, drum.width() / 4) << "no focus frame";
    // Black dots in each corner, beside the disc.
    const auto black = [](QRgb c) { return QColor(c) == QColor(Qt::black); };
    for (const QPoint &corner : {drum.topLeft() + QPoint(1, 1), drum.bottomLeft() + QPoint(1, -25)}) {
        const QRect band(corner, QSize(20, 24));
        EXPECT_GE(CountPixels(focused, band, black), 6) << corner.x() << "," << corner.y();
        EXPECT_EQ(CountPixels(unfocused, band, black), 0) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(away, 0) << "the focus frame strays from the drum's edge";
    // The keys reach it through the focus too.
    Record();
    const int angle = model.GetReleaseAngle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(model.GetReleaseAngle(), TLotteryMachine::TurnedReleaseAngle(angle, 1));
}

// ---------------------------------------------------------------------------
// Whole picks

TEST_F(MachineTest, PlainPickRaisesItsEventsInOrder)
{
    auto prefs = DefaultPrefs();
    ApplyPrefs(*prefs);
    Record();
    const long frames = RunPick(20000);
    EXPECT_LT(frames, 20000);
    EXPECT_FALSE(model.Running());
    EXPECT_EQ(clock.Interval(), 0); // nothing moves: the timer is off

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
        EXPECT_TRUE(model.Ball(n).Picked);
    }
    EXPECT_EQ(model.GetPickedTotal(), 6);
    EXPECT_TRUE(model.GetTubesVisible());
    EXPECT_FALSE(model.SelectionTimerEnabled());

    // Without randomness the same pick comes out again, event for event, and
    // a headless run of it (a quick pick) raises the same events.
    const std::vector<std::string> first = log;
    for (const bool headless : {false, true}) {
        log.clear();
        ApplyPrefs(*prefs);
        if (headless)
            EXPECT_LT(clock.RunHeadless(20000), 20000);
        else
            RunPick(20000);
        EXPECT_EQ(log, first) << headless;
        EXPECT_FALSE(model.Running());
    }
}

TEST_F(MachineTest, TheClockRunsThePaceAndTheFrameInterval)
{
    auto prefs = DefaultPrefs();
    for (const int pace : {1, 2, 4, 8}) {
        prefs->Pace = pace;
        prefs->AnimationInterval = 50;
        ApplyPrefs(*prefs);
        clock.StartMachine();
        EXPECT_EQ(clock.Interval(), 50);
        const double before = model.GetNow();
        clock.Tick();
        EXPECT_DOUBLE_EQ(model.GetNow() - before, 50.0 * pace) << pace;
        clock.StopMachine();
        EXPECT_EQ(clock.Interval(), 0);
    }
    // The rack's frames between the machine's: the clock wakes for whichever
    // is due first, so each keeps its own interval exactly.
    int rackWants = 20;
    int rackFrames = 0;
    clock.RackInterval = [&] { return rackWants; };
    clock.AdvanceRack = [&] { ++rackFrames; };
    prefs->Pace = 1;
    ApplyPrefs(*prefs);
    clock.StartMachine();
    const double before = model.GetNow();
    // Rack at 20, 40; machine at 50; rack at 60, 80; both at 100.
    const std::vector<int> waits{20, 20, 10, 10, 20, 20};
    int elapsed = 0;
    for (const int wait : waits) {
        EXPECT_EQ(clock.Interval(), wait) << elapsed;
        elapsed += clock.Interval();
        clock.Tick();
    }
    EXPECT_EQ(elapsed, 100);
    EXPECT_DOUBLE_EQ(model.GetNow() - before, 100.0);
    EXPECT_EQ(rackFrames, 5);
    clock.StopMachine();
    EXPECT_EQ(clock.Interval(), 20); // the rack alone
    clock.Tick();
    EXPECT_EQ(rackFrames, 6);
    EXPECT_DOUBLE_EQ(model.GetNow() - before, 100.0);
    rackWants = 0;
    clock.Wake();
    EXPECT_EQ(clock.Interval(), 0);
}

// A rack at the machine's own frame interval, started between two of the
// machine's frames, takes its frames on the machine's: every tick from then
// on runs both, one wake-up for the two.
TEST_F(MachineTest, ARackAtTheMachinesIntervalSharesItsTicks)
{
    auto prefs = DefaultPrefs();
    prefs->AnimationInterval = 50;
    ApplyPrefs(*prefs);
    int rackWants = 20;
    int rackFrames = 0;
    clock.RackInterval = [&] { return rackWants; };
    clock.AdvanceRack = [&] { ++rackFrames; };
    clock.StartMachine();
    EXPECT_EQ(clock.Interval(), 20);
    clock.Tick(); // the rack's frame, 30 ms before the machine's
    EXPECT_EQ(rackFrames, 1);
    rackWants = 50;
    clock.Wake();
    EXPECT_EQ(clock.Interval(), 30);
    for (int i = 1; i <= 4; ++i) {
        const double now = model.GetNow();
        clock.Tick();
        EXPECT_DOUBLE_EQ(model.GetNow() - now, 50.0) << i;
        EXPECT_EQ(rackFrames, 1 + i) << i;
        EXPECT_EQ(clock.Interval(), 50) << i;
    }
    // A rack of another interval keeps its own beat, a whole interval on.
    rackWants = 40;
    clock.Wake();
    EXPECT_EQ(clock.Interval(), 40);
    clock.StopMachine();
    rackWants = 0;
    clock.Wake();
    EXPECT_EQ(clock.Interval(), 0);
}

// The clock drives the main window's rack: the spinner, a picked ball rolling
// into its slot and the sort all take their frames from the clock alone, at
// the rack's own intervals, the same time at any size; the machine keeps its
// frames meanwhile, and with nothing moving the timer stops.
TEST_F(MachineTest, TheClockDrivesTheRack)
{
    ApplyPrefs(*DefaultPrefs());
    int landedAfterMs = -1;
    for (const double scale : {1.0, 2.5}) {
        auto *rack = new TBallRack(&host);
        rack->SetLayoutScale(scale);
        rack->SetBounds(0, 0, int(273 * scale), int(50 * scale));
        rack->SetNSlots(6);
        clock.DriveRack(*rack);
        EXPECT_TRUE(rack->Driven());
        EXPECT_EQ(clock.Interval(), 0) << scale;

        clock.StartMachine();
        rack->SetMode(rmSelecting);
        EXPECT_FALSE(rack->OwnTimerActive());
        EXPECT_EQ(clock.Interval(), 89); // the machine and the spinner together
        const double turn = rack->Spinner()->Angle();
        clock.Tick();
        EXPECT_NE(rack->Spinner()->Angle(), turn);

        rack->AddBall(7);
        EXPECT_FALSE(rack->OwnTimerActive());
        EXPECT_EQ(clock.Interval(), 22); // the ball rolling in wants its frames
        const double start = model.GetNow();
        int ms = 0;
        int machineFrames = 0;
        while (rack->GetSlotNumber(1) != 7 && ms < 5000) {
            ms += clock.Interval();
            const double now = model.GetNow();
            clock.Tick();
            if (model.GetNow() != now)
                ++machineFrames;
        }
        ASSERT_EQ(rack->GetSlotNumber(1), 7) << scale;
        EXPECT_EQ(rack->Mode(), rmSelecting);
        // The machine kept its own 89 ms frames all along.
        EXPECT_EQ(machineFrames, ms / 89) << scale;
        EXPECT_DOUBLE_EQ(model.GetNow() - start, 89.0 * machineFrames);
        if (landedAfterMs < 0)
            landedAfterMs = ms;
        EXPECT_EQ(ms, landedAfterMs) << "the same roll-in time at scale " << scale;

        clock.StopMachine();
        rack->SetMode(rmNone);
        EXPECT_EQ(clock.Interval(), 0) << scale;
        EXPECT_FALSE(rack->OwnTimerActive());
        delete rack;
        // A rack gone is a rack standing still.
        clock.Wake();
        EXPECT_EQ(clock.Interval(), 0);
    }
    EXPECT_GT(landedAfterMs, 22 * 10);
}

// Live: the clock's own timer brings a picked ball into the last slot, and
// with the rack still and the machine stopped the timer stops.
TEST_F(MachineTest, TheClocksTimerAloneBringsAPickedBallHome)
{
    auto *rack = new TBallRack(&host);
    rack->SetBounds(0, 0, 273, 50);
    rack->SetNSlots(1);
    clock.DriveRack(*rack);
    const long ticks = clock.Ticks();
    rack->AddBall(9);
    EXPECT_EQ(clock.Interval(), 22);
    QTRY_COMPARE_WITH_TIMEOUT(rack->GetSlotNumber(1), 9, 5000);
    EXPECT_EQ(rack->Mode(), rmNone);
    EXPECT_GT(clock.Ticks() - ticks, 10);
    EXPECT_EQ(clock.Interval(), 0);
    EXPECT_FALSE(rack->OwnTimerActive());
    const long idle = clock.Ticks();
    QTest::qWait(200);
    EXPECT_EQ(clock.Ticks(), idle);
}

// A rack that outlives its clock runs on its own timer again.
TEST(AnimationClock, ARackOutlivingTheClockRunsAlone)
{
    QWidget host;
    TMachineModel model;
    auto *view = new TLotteryMachine(model, &host);
    TBallRack rack(&host);
    rack.SetNSlots(6);
    {
        TAnimationClock clock(model, *view);
        clock.DriveRack(rack);
        rack.SetMode(rmSelecting);
        EXPECT_FALSE(rack.OwnTimerActive());
        EXPECT_TRUE(clock.Interval() > 0);
    }
    EXPECT_FALSE(rack.Driven());
    EXPECT_TRUE(rack.OwnTimerActive());
    rack.SetMode(rmNone);
    EXPECT_FALSE(rack.OwnTimerActive());
}

TEST_F(MachineTest, StoppingInTheMiddleOfAPick)
{
    auto prefs = DefaultPrefs();
    ApplyPrefs(*prefs);
    Record();
    clock.StartMachine();
    int frames = 0;
    while (CountOf("start") == 0 && frames < 20000) {
        clock.Tick();
        ++frames;
    }
    ASSERT_EQ(CountOf("start"), 1);
    EXPECT_TRUE(model.GetSelecting());
    EXPECT_TRUE(model.SelectionTimerEnabled());
    clock.StopMachine();
    EXPECT_FALSE(model.Running());
    EXPECT_FALSE(model.SelectionTimerEnabled());
    EXPECT_TRUE(model.GetTubesVisible());
    EXPECT_TRUE(model.GetSelecting()); // left as it was; the next start resets it
    EXPECT_EQ(CountOf("finish"), 0);

    // A new start picks from scratch.
    log.clear();
    RunPick(20000);
    EXPECT_EQ(CountOf("start"), 1);
    ExpectEjectionOrder(log, 6);
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(MachineTest, DisplayNumbersWritesTheNumberOnTheBall)
{
    // Ball 7 is white; centre at (100, 100). Its grey rim (radius 8) lies
    // outside this square.
    const QRect inner(100 - 5, 100 - 5, 10, 10);
    // Text may be smoothed: ink is anything clearly darker than the white ball.
    auto dark = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 3 * 160; };
    const auto show = [&](bool numbers) {
        Set([&](TMachineSettings &s) { s.DisplayNumbers = numbers; });
        TMachineBall &b = model.BallRef(7);
        b.Active = true;
        b.Position = TVector{-40, -40, 0};
        b.SpeedSquared = 10;
        return Picture();
    };
    EXPECT_EQ(CountPixels(show(false), inner, dark), 0);
    const QImage image = show(true);
    const int ink = CountPixels(image, inner, dark);
    EXPECT_GT(ink, 3);
    // The ink sits around the ball's centre.
    int sx = 0, sy = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (dark(image.pixel(x, y))) {
                sx += x;
                sy += y;
            }
    EXPECT_NEAR(double(sx) / ink, 100, 2.5);
    EXPECT_NEAR(double(sy) / ink, 100, 2.5);
}

TEST_F(MachineTest, TubeBankDisappearsWhenAllBallsAreHandedOut)
{
    auto prefs = DefaultPrefs();
    ApplyPrefs(*prefs);
    view->SetMachineColor(Qt::black);
    view->SetBackgroundColor(Qt::gray);
    // The bank at the top: x 90..189, y 0..7.
    const QRect band(92, 1, 96, 6);
    auto white = [](QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; };
    clock.StartMachine();
    const int area = band.width() * band.height();
    EXPECT_EQ(CountPixels(Picture(), band, white), area);
    int frames = 0;
    auto inTubes = [&] {
        for (int n = 1; n <= 49; ++n)
            if (model.Ball(n).InTube)
                return true;
        return false;
    };
    while ((!model.GetAllDropped() || inTubes()) && frames < 2000) {
        clock.Tick();
        ++frames;
    }
    // Keep the clockwise paddles' white wedges away from the top.
    auto paddleAtTop = [&] {
        int a = model.GetClockwisePaddles().Angle;
        for (int k = 0; k < 3; ++k, a = (a + 120) % 360)
            if (a >= 240 && a <= 300)
                return true;
        return false;
    };
    while (paddleAtTop())
        clock.Tick();
    ASSERT_TRUE(model.GetAllDropped());
    EXPECT_FALSE(model.GetTubesVisible());
    EXPECT_LT(CountPixels(Picture(), band, white), area / 5);
    // Stopping shows the bank again.
    clock.StopMachine();
    EXPECT_TRUE(model.GetTubesVisible());
    EXPECT_EQ(CountPixels(Picture(), band, white), area);
}

// A resize shows the machine at the new size with the next paint, in the
// middle of a pick too: the balls stand where the model has them, scaled.
TEST_F(MachineTest, AResizeDuringAPickPaintsAtTheNewSizeAtOnce)
{
    auto prefs = DefaultPrefs();
    ApplyPrefs(*prefs);
    view->SetMachineColor(Qt::black);
    clock.StartMachine();
    for (int i = 0; i < 120; ++i)
        clock.Tick();
    ASSERT_TRUE(model.Running());
    const QImage small = Picture();
    view->resize(562, 562);
    const QImage large = Picture();
    ASSERT_EQ(large.size(), QSize(562, 562));
    // Each point of the small picture has its colour at twice the place in
    // the large one, but where a smoothed edge of a ball, a paddle or a
    // number lies: most of the drum's pixels match.
    int same = 0, total = 0;
    for (int y = 20; y < 260; y += 3)
        for (int x = 20; x < 260; x += 3) {
            ++total;
            const QColor a(small.pixel(x, y)), b(large.pixel(2 * x, 2 * y));
            same += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
        }
    EXPECT_GT(same, total * 9 / 10);
    clock.StopMachine();
}

// ---------------------------------------------------------------------------
// What a screen reader is told

TEST_F(MachineTest, AScreenReaderHearsTheNameAndTheState)
{
    auto prefs = DefaultPrefs();
    ApplyPrefs(*prefs);
    view->setAccessibleName("Lottery machine");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Lottery machine");
    EXPECT_EQ(a->role(), QAccessible::Animation);
    model.SetReleaseAngle(30);
    view->OnReleaseAngleChosen = [this](int angle) { model.SetReleaseAngle(angle); };
    EXPECT_EQ(a->text(QAccessible::Value), "idle, 0 balls in the drum, 0 picked, release angle 30");
    clock.StartMachine();
    EXPECT_EQ(a->text(QAccessible::Value), "dropping, 5 balls in the drum, 0 picked, release angle 30");
    EXPECT_EQ(a->text(QAccessible::Description), a->text(QAccessible::Value));
    int ticks = 0;
    while (!model.GetSelecting() && ticks++ < 20000)
        clock.Tick();
    const QString selecting = a->text(QAccessible::Value);
    EXPECT_TRUE(selecting.startsWith("selecting, ") && selecting.contains(" balls in the drum, "))
        << selecting.toStdString();
    EXPECT_GT(selecting.section(' ', 1, 1).toInt(), 40) << selecting.toStdString();
    // The picked balls count as they are taken.
    while (model.GetPickedTotal() < 2 && ticks++ < 40000)
        clock.Tick();
    EXPECT_TRUE(a->text(QAccessible::Value).contains(", 2 picked, ")) << a->text(QAccessible::Value).toStdString();
    clock.StopMachine();
    EXPECT_EQ(a->text(QAccessible::Value).left(5), "idle,");
    // A key that turns the release point says so to a screen reader.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_TRUE(a->text(QAccessible::Value).endsWith(", release angle 31")) << a->text(QAccessible::Value).toStdString();
}
