// Balloon hints: measures, placement, drawing, the hide timer and the
// application-wide switch, offscreen.
#include "controls/BalloonHint.h"
#include "controls/BalloonWindow.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {
// An opaque pixel value for c: its RGB with the alpha byte forced to 0xFF, as QImage::pixel gives
// it for an opaque point.
QRgb Px(const QColor &c) { return c.rgb() | 0xFF000000u; }

// Sets the global cursor position and also sends w a matching move event at once, so code reading
// either one sees the same point.
void MoveMouse(QWidget *w, QPoint local)
{
    const QPoint global = w->mapToGlobal(local);
    QCursor::setPos(global);
    QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST(BubbleHint, MeasuresOfTheBalloon)
{
    // For text 100 by 13 the window is 100 + 6 + 13 / 2 = 112 wide and 2 * 13 + 11 = 37 high,
    // placed with its bottom-right corner on the mouse: 500 - 112 = 388 and 400 - 37 = 363. The
    // picture is four rows taller than the window.
    const auto g = BalloonWindow::Measure(100, 13, QPoint(500, 400));
    EXPECT_EQ(g.Window, QRect(388, 363, 112, 37));
    EXPECT_EQ(g.Picture, QSize(112, 41));
    const auto o = BalloonWindow::BalloonOutline(100, 13);
    EXPECT_EQ(o[2], QPoint(106, 19)); // the body is 106 by 19
    EXPECT_EQ(o[3], QPoint(112, 41)); // the tail's tip: the bitmap's corner
    EXPECT_EQ(o[4], QPoint(93, 19));
    EXPECT_EQ(o[6], o[0]);
    const auto s = BalloonWindow::ShadowOutline(100, 13);
    // The shadow starts 5 pixels right of and below the body's corner and ends at the same tail
    // tip, (112, 41).
    EXPECT_EQ(s[0], QPoint(5, 5));
    EXPECT_EQ(s[3], QPoint(112, 41));
    // Near the screen's top-left corner the balloon stays on the screen.
    struct Case {
        QPoint mouse;
        QRect window;
    } cases[] = {
        {QPoint(30, 300), QRect(0, 263, 112, 37)},
        {QPoint(300, 10), QRect(188, 0, 112, 37)},
        {QPoint(5, 5), QRect(0, 0, 112, 37)},
    };
    // Each case clamps the corner that would leave the screen. At mouse (30, 300) the left would
    // be 30 - 112 = -82 and becomes 0. At (300, 10) the top would be 10 - 37 = -27 and becomes 0.
    for (const auto &c : cases)
        EXPECT_EQ(BalloonWindow::Measure(100, 13, c.mouse).Window, c.window);
}

TEST(BubbleHint, BalloonIsDrawnWithTextAndDitheredShadow)
{
    BalloonWindow win;
    win.ActivateHintAt("useful messages", QPoint(400, 300));
    ASSERT_TRUE(win.isVisible());
    EXPECT_EQ(win.Caption(), "useful messages");
    const QSize text = win.TextSize("useful messages");
    const int w = text.width(), h = text.height();
    EXPECT_EQ(win.width(), w + 6 + h / 2);
    EXPECT_EQ(win.height(), 2 * h + 11);
    QImage img = win.Compose();
    EXPECT_EQ(img.height(), 2 * h + 15);
    // The outline's corner pixel is black, and a point just inside the left edge at row h + 4 has
    // the palette's tool tip fill.
    EXPECT_EQ(img.pixel(0, 0), Px(Qt::black));
    EXPECT_EQ(img.pixel(1, h + 4), Px(QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase)));
    bool ink = false;
    for (int x = 3; x < w + 3; ++x)
        for (int y = 3; y < h + 3; ++y)
            ink = ink || img.pixel(x, y) == Px(Qt::black);
    EXPECT_TRUE(ink);
    // Right of the body, inside the shadow: every other pixel grey.
    const int x = w + 9, y = 10;
    const bool even = (x + y) % 2 == 0;
    EXPECT_EQ(img.pixel(x, y) == Px(QColor(128, 128, 128)), even);
    EXPECT_EQ(img.pixel(x + 1, y) == Px(QColor(128, 128, 128)), !even);
    win.CancelHint();
}

TEST(BubbleHint, HidesAfterThreeTicksUntilTheMouseMoves)
{
    BalloonWindow win;
    EXPECT_TRUE(win.HintsAllowed());
    EXPECT_EQ(win.Timer().interval(), 1000);
    win.ActivateHintAt("Quit", QPoint(300, 300));
    EXPECT_TRUE(win.Timer().isActive());
    // Each tick counts one timer interval. The third hides the balloon, stops the timer and turns
    // hints off until the mouse moves.
    win.HintTick();
    win.HintTick();
    EXPECT_TRUE(win.isVisible());
    EXPECT_TRUE(win.Timer().isActive());
    win.HintTick();
    EXPECT_FALSE(win.isVisible());
    EXPECT_FALSE(win.HintsAllowed());
    EXPECT_FALSE(win.Timer().isActive());
    // Suppressed: no balloon, not even for another text.
    win.ActivateHintAt("Options", QPoint(200, 200));
    EXPECT_FALSE(win.isVisible());
    // A move reporting the very point where the hint was cancelled does not count. One pixel off
    // turns hints back on, and the next balloon starts its tick count from 0.
    win.MouseMoved(win.CancelPos());
    EXPECT_FALSE(win.HintsAllowed());
    win.MouseMoved(win.CancelPos() + QPoint(1, 0));
    EXPECT_TRUE(win.HintsAllowed());
    win.ActivateHintAt("Options", QPoint(200, 200));
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(win.TickCount(), 0);
    win.CancelHint();
}

TEST(BubbleHint, ReplacesToolTipsAfterThePause)
{
    QWidget form;
    form.resize(300, 200);
    auto *label = new QLabel("Go", &form);
    label->setGeometry(100, 100, 80, 30);
    label->setToolTip("Starts the machine rolling");
    form.show();
    QApplication::processEvents();
    BalloonHint hint(&form);
    EXPECT_EQ(hint.Pause(), 2000);
    hint.SetPause(400);
    EXPECT_EQ(hint.Pause(), 400);
    // Qt's own tool tip does not show.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    // The balloon hint takes the tool tip event, so Qt's own tool tip stays hidden.
    QApplication::sendEvent(label, &help);
    EXPECT_FALSE(QToolTip::isVisible());

    MoveMouse(label, QPoint(10, 10));
    EXPECT_EQ(hint.HintControl(), label);
    // With a 400 ms pause, nothing shows at 150 ms. At 650 ms the balloon is up with the label's
    // tool tip text.
    QTest::qWait(150);
    EXPECT_FALSE(hint.Window().isVisible());
    QTest::qWait(500);
    ASSERT_TRUE(hint.Window().isVisible());
    EXPECT_EQ(hint.Window().Caption(), "Starts the machine rolling");
    // A click hides it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), label->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    EXPECT_FALSE(hint.Window().isVisible());
    // A control without a hint shows nothing.
    MoveMouse(&form, QPoint(20, 20));
    EXPECT_EQ(hint.HintControl(), nullptr);
    QTest::qWait(500);
    EXPECT_FALSE(hint.Window().isVisible());
}
