// The retained canvas base control: redraw and paint, bounds limits, the
// order of an animation tick, stops and resizes that arrive inside a tick,
// and the click/drag rule.
#include "display/Retained.h"

#include "platform/Guard.h"
#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <ostream>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The two colours differ so that a pixel check can tell the still picture drawn by DrawCanvas
// apart from a frame drawn by AnimateFrame.
constexpr TColor StaticColour = clYellow;
constexpr TColor MovingColour = clRed;

// Draws a yellow square at (2, 2) as its static picture and a red pixel at
// (5, 5) in each frame; records every hook in Log.
class TTestCanvas : public TRetainedCanvas {
public:
    // A virtual call made from the base constructor could not reach this override, so InitCanvas
    // is called here once the subclass exists; ConstructionDefaults expects it logged exactly
    // once.
    explicit TTestCanvas(QWidget *owner) : TRetainedCanvas(owner) { InitCanvas(); }
    // Stops the animation while this subclass and its hooks still exist; from the base destructor,
    // virtual calls would no longer reach these overrides.
    ~TTestCanvas() override { ShutDownAnimation(); }

    // Holds every hook in the order it was called. Tests clear it after setup and compare whole
    // sequences, so repeated entries such as two "AnimationStopped" count.
    std::vector<std::string> Log;
    // Lets a test post a stop or a resize, or throw, from inside an animation tick.
    std::function<void()> DuringFrame;     // runs inside AnimateFrame
    // Lets a test send mouse input, or throw, while the still picture is being drawn.
    std::function<void()> DuringDraw;      // runs inside DrawCanvas
    // Sampled before AnimateFrame writes anything, so it shows what the tick put into the
    // animation bitmap. It stays clNone until the first frame.
    TColor FrameBufferAtFrameStart = clNone;

    // These wrappers expose the base's protected start, stop and running controls to the tests.
    void MakeAnimated() { SetAnimatedComponent(true); }
    void Start() { StartAnimation(); }
    void Stop() { StopAnimation(); }
    void SetRunningFlag(bool on) { SetRunning(on); }

    // Counts exact matches only, so "DragMove 1,2 from 0,0" is not counted as "DragMove".
    int Count(const std::string &what) const { return int(std::count(Log.begin(), Log.end(), what)); }

protected:
    // Writes the still picture into the offscreen bitmap. Rect(2, 2, 4, 4) ends before its right
    // and bottom edges, which is why pixel (2, 2) is checked for StaticColour.
    void DrawCanvas() override
    {
        Log.push_back("DrawCanvas");
        OffscreenCanvas().Brush.Color = StaticColour;
        OffscreenCanvas().FillRect(Rect(2, 2, 4, 4));
        // Runs after the square is filled, so a throw here leaves the square drawn but the redraw
        // unfinished.
        if (DuringDraw)
            DuringDraw();
    }
    void ColourChanged() override { Log.push_back("ColourChanged"); }
    void BorderWidthChanged() override { Log.push_back("BorderWidthChanged"); }
    void Resized() override { Log.push_back("Resized"); }
    void FontChanged() override { Log.push_back("FontChanged"); }
    void AnimationStarting() override { Log.push_back("AnimationStarting"); }
    // Draws into the animation canvas, not the offscreen one. This is what lets the tick test
    // check that the still picture stays untouched.
    void AnimateFrame() override
    {
        Log.push_back("AnimateFrame");
        FrameBufferAtFrameStart = AnimationCanvas()->Pixel(2, 2);
        AnimationCanvas()->SetPixel(5, 5, MovingColour);
        if (DuringFrame)
            DuringFrame();
    }
    void AnimationStopped() override { Log.push_back("AnimationStopped"); }
    void InitCanvas() override { Log.push_back("InitCanvas"); }
    void Painted() override { Log.push_back("Painted"); }
    // Str formats a point as "x,y", the same form used in the expected strings of the gesture
    // table.
    void DragStart(TPoint p) override { Log.push_back("DragStart " + Str(p)); }
    void DragMove(TShiftState, TPoint p, TPoint start) override
    {
        Log.push_back("DragMove " + Str(p) + " from " + Str(start));
    }
    void Clicked(TMouseButton, TShiftState, int x, int y) override
    {
        Log.push_back("Clicked " + Str(Point(x, y)));
    }
    void DragEnd(TPoint p) override { Log.push_back("DragEnd " + Str(p)); }

private:
    static std::string Str(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
};

// Runs f from the event queue, i.e. at the next ProcessPendingMessages.
void Post(std::function<void()> f)
{
    // A zero interval with qApp as context queues f. It runs only when events are processed, which
    // the canvas does inside Start and AnimationTick in the tests below.
    QTimer::singleShot(0, qApp, std::move(f));
}

// Reads the picture painted to the window and converts its 32-bit pixel to a TColor, so it
// compares directly with the canvas colours.
TColor Shown(TTestCanvas &c, int x, int y)
{
    return Rgb32ToColor(c.CanvasImage().pixel(x, y));
}

// Each test gets a parent widget and a clock fixed at 10:00. TearDown removes the override so
// later code sees the real clock again.
class RetainedCanvas : public testing::Test {
protected:
    void SetUp() override
    {
        form_.resize(300, 300);
        // The lambda captures this, so a test can move time by assigning now_.
        SetClockOverride([this] { return now_; });
    }
    void TearDown() override { SetClockOverride({}); }

    QWidget form_;
    double now_ = TimeOfDay(10, 0, 0, 0);
};

TEST_F(RetainedCanvas, ConstructionDefaults)
{
    TTestCanvas c(&form_);
    EXPECT_EQ(c.Log, (std::vector<std::string>{"InitCanvas"}));
    EXPECT_EQ(c.BorderColour(), clBlack);
    EXPECT_TRUE(c.BorderVisible());
    EXPECT_EQ(c.BorderWidth(), 0);
    EXPECT_TRUE(c.ClearOnRedraw());
    EXPECT_TRUE(c.DrawEnabled());
    EXPECT_TRUE(c.ResizeEnabled());
    EXPECT_FALSE(c.AnimationRunning());
    EXPECT_EQ(c.AnimationInterval(), 83);
    EXPECT_FALSE(c.AnimatedComponent());
    EXPECT_EQ(c.MaxHeight(), 0);
    EXPECT_EQ(c.Color(), clWindow);
    EXPECT_EQ(c.AnimationBitmap(), nullptr);
    EXPECT_EQ(c.AnimationTimer(), nullptr);
    // The offscreen bitmap stays empty until bounds are first set.
    EXPECT_TRUE(c.OffscreenBitmap().Empty());
}

// Without a parent, SetBounds and Redraw call no hooks and create no bitmap, yet the width still
// changes.
TEST_F(RetainedCanvas, WithoutParentNothingIsDrawnOrResized)
{
    TTestCanvas c(nullptr);
    c.Log.clear();
    c.SetBounds(0, 0, 40, 30);
    c.Redraw();
    EXPECT_TRUE(c.Log.empty());
    EXPECT_TRUE(c.OffscreenBitmap().Empty());
    EXPECT_EQ(c.Width(), 40); // the bounds themselves are applied
}

TEST_F(RetainedCanvas, SetBoundsResizesRedrawsAndPaints)
{
    TTestCanvas c(&form_);
    c.SetColor(clBlue);
    c.Log.clear();
    c.SetBounds(10, 20, 12, 9);
    // A size change runs Resized, then DrawCanvas, then Painted, in that order.
    EXPECT_EQ(c.Log, (std::vector<std::string>{"Resized", "DrawCanvas", "Painted"}));
    EXPECT_EQ(c.OffscreenBitmap().Width(), 12);
    EXPECT_EQ(c.OffscreenBitmap().Height(), 9);
    // The right and bottom edges are left plus width and top plus height: 10 + 12 = 22 and 20 + 9
    // = 29.
    EXPECT_EQ(c.BoundsRect(), Rect(10, 20, 22, 29));
    // Cleared with Color, border in BorderColour, then the subclass's picture.
    TCanvas &o = c.OffscreenCanvas();
    // With the default border width of 0 and the border visible, the corner pixels (0,0) and
    // (11,8) still take BorderColour.
    EXPECT_EQ(o.Pixel(0, 0), clBlack);
    EXPECT_EQ(o.Pixel(11, 8), clBlack);
    EXPECT_EQ(o.Pixel(1, 1), clBlue);
    EXPECT_EQ(o.Pixel(2, 2), StaticColour);
    // Painting copied it to the window.
    EXPECT_EQ(Shown(c, 2, 2), StaticColour);
    EXPECT_EQ(Shown(c, 1, 1), clBlue);

    // Each setter redraws at once. With the border hidden, the corner takes the fill Color.
    c.SetBorderVisible(false);
    EXPECT_EQ(o.Pixel(0, 0), clBlue);
    // With clearing off, SetColor(clLime) redraws without a fill, so (1,1) keeps the old blue.
    c.SetClearOnRedraw(false);
    c.SetColor(clLime);
    EXPECT_EQ(o.Pixel(1, 1), clBlue); // not cleared any more
    // With drawing disabled, neither Redraw nor SetBorderColour calls any hook.
    c.SetDrawEnabled(false);
    c.Log.clear();
    c.Redraw();
    c.SetBorderColour(clRed);
    EXPECT_TRUE(c.Log.empty());
}

TEST_F(RetainedCanvas, NotificationsCallHooksBeforeRedraw)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.Log.clear();
    c.SetColor(clAqua);
    c.SetBorderWidth(3);
    c.SetBorderWidth(3); // unchanged: nothing
    c.Font().SetSize(12);
    c.SetEnabled(false);
    // Each change calls its own hook, then DrawCanvas and Painted. The repeated SetBorderWidth(3)
    // adds nothing. SetEnabled has no hook, so it adds only the last redraw pair.
    EXPECT_EQ(c.Log, (std::vector<std::string>{"ColourChanged", "DrawCanvas", "Painted", "BorderWidthChanged",
                                               "DrawCanvas", "Painted", "FontChanged", "DrawCanvas", "Painted",
                                               "DrawCanvas", "Painted"}));
    // The control's font size is carried over to the offscreen canvas's font.
    EXPECT_EQ(c.OffscreenCanvas().Font.Size(), 12);
}

// One limit case: the three limits set before SetBounds, the requested size and the size expected
// afterwards. A limit of 0 means none.
struct BoundsCase {
    const char *name;
    int maxHeight, minWidth, minHeight;
    int width, height;
    int expectWidth, expectHeight;
};

// Test logs show the case by its name instead of a dump of its bytes.
void PrintTo(const BoundsCase &c, std::ostream *os) { *os << c.name; }

class RetainedBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(RetainedBounds, LimitsApply)
{
    const BoundsCase &bc = GetParam();
    // Parameterised tests lack the fixture, so each case makes its own parent form.
    QWidget form;
    TTestCanvas c(&form);
    c.SetMaxHeight(bc.maxHeight);
    c.SetMinimumWidth(bc.minWidth);
    c.SetMinimumHeight(bc.minHeight);
    c.SetBounds(0, 0, bc.width, bc.height);
    EXPECT_EQ(c.Width(), bc.expectWidth);
    EXPECT_EQ(c.Height(), bc.expectHeight);
    EXPECT_EQ(c.OffscreenBitmap().Height(), bc.expectHeight);
}

// For example, MaxBelowMinimumHeight asks for 80 with a maximum of 50 and a minimum of 70 and gets
// 70, so the minimum wins over the maximum. MinimumWidth widens 60 to 100.
INSTANTIATE_TEST_SUITE_P(Retained, RetainedBounds,
                         testing::Values(BoundsCase{"MaxHeightCaps", 50, 0, 0, 60, 80, 60, 50},
                                         BoundsCase{"NoMaxHeight", 0, 0, 0, 60, 80, 60, 80},
                                         BoundsCase{"MinimumWidth", 0, 100, 0, 60, 80, 100, 80},
                                         BoundsCase{"MinimumHeight", 0, 0, 90, 60, 80, 60, 90},
                                         BoundsCase{"MaxBelowMinimumHeight", 50, 0, 70, 60, 80, 60, 70}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RetainedCanvas, LoweringMaxHeightShrinksTheControl)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 40, 80);
    // A maximum above the current height (90 > 80) leaves the height alone; one below it (30)
    // shrinks the control and its bitmap at once.
    c.SetMaxHeight(90);
    EXPECT_EQ(c.Height(), 80);
    c.SetMaxHeight(30);
    EXPECT_EQ(c.Height(), 30);
    EXPECT_EQ(c.OffscreenBitmap().Height(), 30);
}

TEST_F(RetainedCanvas, ResizeDisabledRefusesNewBounds)
{
    TTestCanvas c(&form_);
    c.SetBounds(5, 5, 40, 30);
    c.SetResizeEnabled(false);
    c.Log.clear();
    // With resizing disabled, the position is refused as well as the size: the bounds stay
    // (5,5,45,35) and no hook runs.
    c.SetBounds(0, 0, 70, 60);
    EXPECT_EQ(c.BoundsRect(), Rect(5, 5, 45, 35));
    EXPECT_EQ(c.OffscreenBitmap().Width(), 40);
    EXPECT_TRUE(c.Log.empty());
}

TEST_F(RetainedCanvas, StartWithoutAnimatedComponentDoesNothing)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.Log.clear();
    // Without SetAnimatedComponent(true), both Start and SetRunning(true) are ignored silently.
    c.Start();
    c.SetRunningFlag(true);
    EXPECT_FALSE(c.AnimationRunning());
    EXPECT_TRUE(c.Log.empty());
}

TEST_F(RetainedCanvas, TickCopiesStaticPictureAnimatesAndShowsFrame)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    // Making the control animated creates an animation bitmap at the control's size and a timer
    // that is still disabled.
    c.MakeAnimated();
    ASSERT_NE(c.AnimationBitmap(), nullptr);
    EXPECT_EQ(c.AnimationBitmap()->Width(), 10);
    ASSERT_NE(c.AnimationTimer(), nullptr);
    EXPECT_FALSE(c.AnimationTimer()->Enabled());
    c.Log.clear();
    c.Start();
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimationStarting"}));
    EXPECT_TRUE(c.AnimationRunning());
    EXPECT_TRUE(c.AnimationTimer()->Enabled());
    // The default interval of 83 ms is applied to the timer when the animation starts.
    EXPECT_EQ(c.AnimationTimer()->Interval(), 83u);

    // The tick copies the still picture into the animation bitmap, then calls AnimateFrame, then
    // shows the result and re-arms the timer.
    c.AnimationTick();
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimationStarting", "AnimateFrame"}));
    // The frame buffer held the static picture when AnimateFrame ran, and the
    // window shows the frame.
    EXPECT_EQ(c.FrameBufferAtFrameStart, StaticColour);
    EXPECT_EQ(Shown(c, 5, 5), MovingColour);
    EXPECT_EQ(Shown(c, 2, 2), StaticColour);
    // Color() is clWindow, a system colour, so it is converted to its RGB value before being
    // compared with the pixel.
    EXPECT_EQ(c.OffscreenCanvas().Pixel(5, 5), ColorToRGB(c.Color())); // the static picture is untouched
    EXPECT_TRUE(c.AnimationTimer()->Enabled()); // re-armed
    EXPECT_TRUE(c.AnimationRunning());

    // A repaint shows the static picture, never the frame buffer.
    c.Redraw();
    // Redraw paints the offscreen picture, so the red frame pixel disappears, and it does not run
    // a frame.
    EXPECT_NE(Shown(c, 5, 5), MovingColour);
    EXPECT_EQ(c.Count("AnimateFrame"), 1);
}

TEST_F(RetainedCanvas, StopOutsideATickLeavesTimerToTheNextTick)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.Start();
    c.Log.clear();
    // Outside a tick, a stop only marks the request and calls AnimationStopped. The timer stays
    // enabled until the next tick sees the stop, disables the timer and skips the frame.
    c.SetRunningFlag(false);
    EXPECT_FALSE(c.AnimationRunning());
    EXPECT_TRUE(c.StopRequested());
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimationStopped"}));
    EXPECT_TRUE(c.AnimationTimer()->Enabled()); // untouched by the stop
    c.AnimationTick();                           // finds the animation stopped
    EXPECT_FALSE(c.AnimationTimer()->Enabled());
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimationStopped"}));
    // It can start again.
    c.Start();
    EXPECT_TRUE(c.AnimationRunning());
    EXPECT_FALSE(c.StopRequested());
}

TEST_F(RetainedCanvas, StopDuringFrameEndsTickWithFullRedraw)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.Start();
    c.AnimationTick(); // the window shows a frame now
    ASSERT_EQ(Shown(c, 5, 5), MovingColour);
    // A Stop click handled while the frame is drawn.
    c.DuringFrame = [&] { Post([&] { c.Stop(); }); };
    c.Log.clear();
    c.AnimationTick();
    // After the frame, AnimationStopped is logged twice, once by the stop and once by the tick
    // ending. The tick then does a full DrawCanvas and Painted, so the window loses the frame.
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimateFrame", "AnimationStopped", "AnimationStopped",
                                               "DrawCanvas", "Painted"}));
    EXPECT_FALSE(c.AnimationRunning());
    EXPECT_FALSE(c.StopRequested());
    EXPECT_FALSE(c.AnimationTimer()->Enabled());
    // The frame was never shown; the window shows the static picture.
    EXPECT_NE(Shown(c, 5, 5), MovingColour);
    EXPECT_EQ(Shown(c, 2, 2), StaticColour);
}

TEST_F(RetainedCanvas, StopWhileStartingKeepsTheAnimationStopped)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    // Handled by the start's own event run, after AnimationStarting.
    Post([&] { c.Stop(); });
    c.Start();
    EXPECT_FALSE(c.AnimationRunning());
    EXPECT_FALSE(c.AnimationTimer()->Enabled());
    EXPECT_EQ(c.Count("AnimationStopped"), 1);
    // The next start is not held up by the old stop.
    c.Start();
    EXPECT_TRUE(c.AnimationRunning());
    EXPECT_TRUE(c.AnimationTimer()->Enabled());
}

TEST_F(RetainedCanvas, StopBeforeFrameSkipsAnimateFrame)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.Start();
    c.Log.clear();
    // Handled before AnimateFrame would run, so no frame is drawn, and AnimationStopped again
    // appears twice.
    Post([&] { c.Stop(); }); // handled by the first pending-message run of the tick
    c.AnimationTick();
    EXPECT_EQ(c.Count("AnimateFrame"), 0);
    EXPECT_EQ(c.Count("AnimationStopped"), 2);
    EXPECT_FALSE(c.AnimationRunning());
}

TEST_F(RetainedCanvas, ResizeDuringAnimationIsAppliedByTheNextTick)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.Start();
    c.Log.clear();
    // While the animation runs, new bounds are held back: nothing moves and no hook is called
    // until the next tick.
    c.SetBounds(3, 4, 20, 16);
    EXPECT_EQ(c.BoundsRect(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(c.ResizePending());
    EXPECT_TRUE(c.Log.empty());
    c.AnimationTick();
    // Applied after the frame: 3 + 20 = 23 and 4 + 16 = 20. Both bitmaps take the new size and the
    // timer keeps running.
    EXPECT_EQ(c.BoundsRect(), Rect(3, 4, 23, 20));
    EXPECT_EQ(c.OffscreenBitmap().Width(), 20);
    EXPECT_EQ(c.AnimationBitmap()->Height(), 16);
    EXPECT_FALSE(c.ResizePending());
    EXPECT_TRUE(c.AnimationRunning());
    EXPECT_TRUE(c.AnimationTimer()->Enabled());
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimateFrame", "Resized", "DrawCanvas", "Painted"}));
    // A resize that arrives inside a tick waits for the end of that tick.
    c.DuringFrame = [&] { Post([&] { c.SetBounds(3, 4, 30, 16); }); };
    c.Log.clear();
    c.AnimationTick();
    EXPECT_EQ(c.Width(), 30);
    EXPECT_EQ(c.Log, (std::vector<std::string>{"AnimateFrame", "Resized", "DrawCanvas", "Painted"}));
}

// The pixel density sizes the bitmaps and their fonts; the layout scale adds
// to it for what a subclass draws in layout units. Either lays the control
// out again, with the next tick while it runs. Shown, the control takes its
// screen's density.
TEST_F(RetainedCanvas, DensityAndLayoutScaleLayTheControlOutAgainAndShownItTakesTheScreensDensity)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.Log.clear();
    // A density of 2 doubles the pixels: a 10x10 control gets 20x20 bitmaps, and the offscreen
    // font is twice the control font's height.
    c.SetPixelDensity(2);
    EXPECT_EQ(c.OffscreenBitmap().Width(), 20);
    EXPECT_EQ(c.AnimationBitmap()->Height(), 20);
    EXPECT_EQ(c.OffscreenCanvas().Font.Height(), 2 * c.Font().Height());
    c.SetLayoutScale(1.5);
    // One Resized comes from the density change and one from the layout scale change.
    EXPECT_EQ(c.Count("Resized"), 2);
    // The pixel scale is the density times the layout scale: 2 × 1.5 = 3. So 2.5 units become 7.5,
    // which rounds to 8.
    EXPECT_DOUBLE_EQ(c.PixelScale(), 3.0);
    EXPECT_EQ(c.ToPixels(2.5), 8) << "rounded, halves to even";
    EXPECT_EQ(c.UnitPixels(), 3);
    // 0.1 × 2 gives 0.2, which UnitPixels raises to 1.
    c.SetLayoutScale(0.1);
    EXPECT_EQ(c.UnitPixels(), 1) << "a line stays one pixel wide";

    c.Start();
    c.Log.clear();
    // While running, a layout scale change is held back like a resize and applied by the next
    // tick.
    c.SetLayoutScale(2);
    EXPECT_TRUE(c.ResizePending());
    EXPECT_EQ(c.Count("Resized"), 0);
    c.AnimationTick();
    EXPECT_EQ(c.Count("Resized"), 1);
    // The stop takes effect on the next tick, which disables the timer before the form is shown.
    c.Stop();
    c.AnimationTick();

    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    // Once shown, the control takes the window's device pixel ratio, and the bitmap is sized from
    // it.
    EXPECT_EQ(c.SurfaceScale(), form_.devicePixelRatioF());
    EXPECT_EQ(c.OffscreenBitmap().Width(), c.SurfacePixels(10));
}

TEST_F(RetainedCanvas, AnimationIntervalChangeTakesEffectWhileRunning)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.SetAnimationInterval(40);
    // While idle, the timer keeps 1000 ms; the new interval of 40 ms is given to the timer when
    // Start runs.
    EXPECT_EQ(c.AnimationTimer()->Interval(), 1000u); // idle: used at the next start
    c.Start();
    EXPECT_EQ(c.AnimationTimer()->Interval(), 40u);
    c.SetAnimationInterval(25);
    // While running, a new interval reaches the timer at once, and the timer stays active.
    EXPECT_EQ(c.AnimationTimer()->Interval(), 25u);
    EXPECT_TRUE(c.AnimationTimer()->Active());
}

TEST_F(RetainedCanvas, RealTimerDrivesTicks)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.SetAnimationInterval(5);
    c.Start();
    // Uses real 5 ms timer events, waiting up to five seconds for three frames. After Stop, the
    // next real tick disables the timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.Count("AnimateFrame") >= 3; }, 5000));
    c.Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.AnimationTimer()->Enabled(); }, 5000));
}

TEST_F(RetainedCanvas, ExceptionInAFrameIsReportedAndDoesNotEscape)
{
    // Collects error reports so the test can read the message that the timer-driven tick reported.
    TErrorReportCapture reports;
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 10, 10);
    c.MakeAnimated();
    c.SetAnimationInterval(5);
    // The throw comes from a tick run by the event loop. It is reported rather than propagated,
    // and the rest of that tick is dropped.
    c.DuringFrame = [] { throw std::runtime_error("frame failed"); };
    c.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.Messages.empty(); }, 5000));
    EXPECT_EQ(reports.Messages.front(), "frame failed");
    // The rest of that tick was abandoned: the frame was never shown.
    EXPECT_NE(Shown(c, 5, 5), MovingColour);
}

// One gesture case: the milliseconds from press to release, whether the pointer moves in between,
// and the expected log.
struct GestureCase {
    const char *name;
    int releaseAfterMs;
    bool move;
    std::vector<std::string> expected;
};

// Test logs show the case by its name instead of a dump of its bytes.
void PrintTo(const GestureCase &c, std::ostream *os) { *os << c.name; }

class RetainedGestures : public testing::TestWithParam<GestureCase> {};

TEST_P(RetainedGestures, ClickOrDragByTime)
{
    const GestureCase &gc = GetParam();
    // The clock counts in days, so a delay in milliseconds is divided by 86,400,000. Release times
    // are measured from the press at 10:00:00.900.
    double now = TimeOfDay(10, 0, 0, 900);
    SetClockOverride([&] { return now; });
    QWidget form;
    TTestCanvas c(&form);
    c.SetBounds(0, 0, 50, 50);
    c.Log.clear();
    c.SimulateMouseDown(mbLeft, ssLeft, 10, 12);
    if (gc.move) {
        // The first move starts the drag at the new point, and every move reports the press point
        // (10,12) as its start.
        c.SimulateMouseMove(ssLeft, 14, 12);
        c.SimulateMouseMove(ssLeft, 20, 15);
    }
    now = TimeOfDay(10, 0, 0, 900) + gc.releaseAfterMs / 86400000.0;
    // The pointer moves after the release, with no buttons down.
    c.SimulateMouseUp(mbLeft, 0, 21, 16);
    // Moves after the release are not drags.
    c.SimulateMouseMove(0, 30, 30);
    SetClockOverride({});
    EXPECT_EQ(c.Log, gc.expected);
}

// A release within 250 ms is a click even after a drag has started. At 251 ms it ends the drag, or
// does nothing if there was no move.
INSTANTIATE_TEST_SUITE_P(
    Retained, RetainedGestures,
    testing::Values(GestureCase{"ReleaseAt250IsClick", 250, false, {"Clicked 21,16"}},
                    GestureCase{"QuickReleaseAfterMovesIsClick", 250, true,
                                {"DragStart 14,12", "DragMove 14,12 from 10,12", "DragMove 20,15 from 10,12",
                                 "Clicked 21,16"}},
                    GestureCase{"ReleaseAt251AfterMoveEndsDrag", 251, true,
                                {"DragStart 14,12", "DragMove 14,12 from 10,12", "DragMove 20,15 from 10,12",
                                 "DragEnd 21,16"}},
                    GestureCase{"ReleaseAt251WithoutMoveDoesNothing", 251, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RetainedCanvas, MouseIsIgnoredWhileDrawing)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 50, 50);
    // Mouse input arriving while DrawCanvas runs is ignored, so the log shows only the redraw.
    c.DuringDraw = [&] {
        EXPECT_TRUE(c.Drawing());
        c.SimulateMouseDown(mbLeft, ssLeft, 1, 1);
        c.SimulateMouseMove(ssLeft, 2, 2);
        c.SimulateMouseUp(mbLeft, 0, 2, 2);
    };
    c.Log.clear();
    c.Redraw();
    EXPECT_FALSE(c.Drawing());
    EXPECT_EQ(c.Log, (std::vector<std::string>{"DrawCanvas", "Painted"}));
}

TEST_F(RetainedCanvas, DrawingFlagIsClearedWhenDrawCanvasThrows)
{
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 50, 50);
    // Drawing is cleared even when DrawCanvas throws, and the exception still leaves Redraw.
    c.DuringDraw = [] { throw std::runtime_error("draw failed"); };
    EXPECT_THROW(c.Redraw(), std::runtime_error);
    EXPECT_FALSE(c.Drawing());
}

TEST_F(RetainedCanvas, RealMouseEventsReachTheHooks)
{
    // The form and the control are shown so that QTest's real press and release reach the control
    // through Qt. At the same point, they make a click.
    form_.show();
    TTestCanvas c(&form_);
    c.SetBounds(0, 0, 50, 50);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    c.Log.clear();
    QTest::mousePress(&c, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    EXPECT_EQ(c.Log, (std::vector<std::string>{"Clicked 7,8"}));
}

} // namespace
