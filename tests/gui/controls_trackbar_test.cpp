// The track bar: geometry, range, mouse handling, keyboard and drawing,
// offscreen.
#include "controls/TrackBar.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets a bar in a 300 by 500 parent. changes counts valueChanged signals; tests reset it
// when they only want the ones from later steps.
struct TrackBarTest : ::testing::Test {
    QWidget parent;
    TrackBar *bar = nullptr;
    int changes = 0;
    void SetUp() override
    {
        parent.resize(300, 500);
        bar = new TrackBar(&parent);
        QObject::connect(bar, &QAbstractSlider::valueChanged, [this] { ++changes; });
    }
    // The mouse as Qt delivers it to the bar.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons held)
    {
        // Press and release name the left button as the event's button, and a move names none.
        // held is the buttons down after the event, so a release passes NoButton.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(x, y), bar->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    void Down(int x, int y) { Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
    void Drag(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::LeftButton); }
    void Hover(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton); }
    void Up(int x, int y) { Mouse(QEvent::MouseButtonRelease, x, y, Qt::NoButton); }
};

QRgb Px(int r, int g, int b) { return qRgb(r, g, b); }

} // namespace

TEST_F(TrackBarTest, StartsAsDocumented)
{
    // A new bar is 100 by 28, lying, over 0 to 10.
    EXPECT_EQ(bar->width(), 100);
    EXPECT_EQ(bar->height(), 28);
    EXPECT_FALSE(bar->Vertical());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(bar->ShowValue());
    EXPECT_TRUE(bar->SmoothCorners());
    EXPECT_EQ(bar->ThumbGap(), 4);
    EXPECT_EQ(bar->MouseState(), TrackBar::msNormal);
    EXPECT_EQ(bar->ColorScheme().Scheme(), 1);
    EXPECT_EQ(bar->ColorScheme().Colour(TColorScheme::TrackStart), RGBColor(255, 185, 40));
}

TEST_F(TrackBarTest, GeometryFollowsProportions)
{
    // Lying at 145 by 25, the 7-high track is centred at (25 - 7) / 2 = 9 and the 17-high thumb at
    // (25 - 17) / 2 = 4. At Max the thumb's left is 145 - 8 = 137.
    bar->setGeometry(0, 0, 145, 25);
    bar->SetMax(10);
    bar->SetMin(1);
    EXPECT_FALSE(bar->Vertical());
    EXPECT_EQ(bar->TrackRect(), QRect(0, 9, 145, 7));
    EXPECT_EQ(bar->ThumbWidth(), 8);
    EXPECT_EQ(bar->ThumbHeight(), 17);
    bar->SetPosition(1);
    EXPECT_EQ(bar->ThumbRect(), QRect(0, 4, 8, 17));
    bar->SetPosition(10);
    EXPECT_EQ(bar->ThumbRect(), QRect(137, 4, 8, 17));

    // Taller than wide means standing. The 13-wide track sits at (41 - 13) / 2 = 14 and the
    // 33-wide thumb at 4. With the position still 10, the Max, the thumb ends at the bottom.
    bar->setGeometry(0, 0, 41, 433);
    EXPECT_TRUE(bar->Vertical());
    EXPECT_EQ(bar->TrackRect(), QRect(14, 0, 13, 433));
    EXPECT_EQ(bar->ThumbWidth(), 33);
    EXPECT_EQ(bar->ThumbHeight(), 16);
    EXPECT_EQ(bar->ThumbRect().left(), 4);
    EXPECT_EQ(bar->ThumbRect().left() + bar->ThumbRect().width(), 37);
    EXPECT_EQ(bar->ThumbRect().top() + bar->ThumbRect().height(), 433); // Max at the bottom

    // A square bar counts as standing.
    bar->setGeometry(0, 0, 28, 28);
    EXPECT_TRUE(bar->Vertical());
    // Qt's own resizing of a shown bar counts as a bounds change too.
    parent.show();
    // At 200 by 30 the track grows to 8 high, at (30 - 8) / 2 = 11.
    bar->resize(200, 30);
    EXPECT_FALSE(bar->Vertical());
    EXPECT_EQ(bar->TrackRect(), QRect(0, 11, 200, 8));
}

TEST_F(TrackBarTest, RangeAndPositionSetters)
{
    bar->SetPosition(5);
    EXPECT_EQ(changes, 1);
    // Setting the value the bar already has emits nothing.
    bar->SetPosition(5);
    EXPECT_EQ(changes, 1);
    bar->SetMin(20); // above Max: ignored
    EXPECT_EQ(bar->minimum(), 0);
    bar->SetMax(-1); // below Min: ignored
    EXPECT_EQ(bar->maximum(), 10);
    // Out-of-range positions are clamped to the range: 50 becomes 10, and -4 becomes 3 once Min is
    // 3. Lowering Max under the value pulls the value down with it.
    bar->SetPosition(50);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(changes, 2);
    bar->SetMax(8);
    EXPECT_EQ(bar->value(), 8);
    bar->SetMin(9); // above the new Max
    EXPECT_EQ(bar->minimum(), 0);
    bar->SetMin(3);
    bar->SetPosition(-4);
    EXPECT_EQ(bar->value(), 3);
    // Min = Max: the thumb keeps its last rectangle.
    const QRect before = bar->ThumbRect();
    bar->SetMax(3);
    bar->setGeometry(0, 0, 120, 28);
    EXPECT_EQ(bar->ThumbRect(), before);
}

TEST_F(TrackBarTest, ClickAndDrag)
{
    bar->setGeometry(0, 0, 145, 25);
    bar->SetMin(1);
    bar->SetMax(10);
    changes = 0;
    // The press both starts a drag and jumps the value to the pointer.
    Down(72, 12);
    EXPECT_EQ(bar->MouseState(), TrackBar::msDragging);
    EXPECT_EQ(bar->value(), 5); // 72 / 145 * 9 + 1 = 5.47
    EXPECT_EQ(changes, 1);
    // Beyond the right end: OnChange on every move although the position
    // stays at Max.
    Drag(300, 12);
    EXPECT_EQ(bar->value(), 10);
    Drag(310, 12);
    Drag(320, 12);
    EXPECT_EQ(bar->value(), 10);
    // The count of 4 is the press plus three drags, though only the first drag changed the value.
    EXPECT_EQ(changes, 4);
    // Releasing leaves the state msReleased, not msNormal.
    Up(320, 12);
    EXPECT_EQ(bar->MouseState(), TrackBar::msReleased);
    // Moving without a button: hot strictly inside the thumb only.
    const QRect t = bar->ThumbRect();
    Hover(t.left() + 2, t.top() + 2);
    EXPECT_EQ(bar->MouseState(), TrackBar::msHot);
    // On the thumb's left edge itself the mouse is not hot.
    Hover(t.left(), t.top() + 2);
    EXPECT_EQ(bar->MouseState(), TrackBar::msNormal);

    // A vertical bar maps the height.
    bar->setGeometry(0, 0, 41, 433);
    bar->SetMin(6);
    bar->SetMax(100);
    // Standing, y = 0 gives Min, 6, and y = 433, the full height, gives Max, 100.
    Down(20, 0);
    EXPECT_EQ(bar->value(), 6);
    Drag(20, 433);
    EXPECT_EQ(bar->value(), 100);
    Up(20, 433);
}

TEST_F(TrackBarTest, DisabledBarIsGreyAndIgnoresTheMouse)
{
    bar->setGeometry(0, 0, 145, 25);
    // The value text is turned off so no printed number lies over the pixels checked below.
    bar->SetShowValue(false);
    bar->SetPosition(5);
    changes = 0;
    QImage on = bar->grab().toImage();
    // The track's first gradient line and its thumb outline in scheme colours.
    const QRect track = bar->TrackRect();
    const QRect thumb = bar->ThumbRect();
    EXPECT_EQ(on.pixel(20, track.top() + 1), Px(255, 192, 61)); // line 1 of 7 from 255,185,40 to 255,233,187
    EXPECT_EQ(on.pixel(thumb.left() + 3, thumb.top()), Px(136, 91, 0));
    // Above the track, at row 1, the bar shows the palette's Button colour.
    EXPECT_EQ(QColor(on.pixel(20, 1)), QApplication::palette().color(QPalette::Active, QPalette::Button));

    bar->setEnabled(false);
    // Press, drag and release on a disabled bar change nothing: not the value, not the signal
    // count, not the mouse state.
    Down(10, 10);
    Drag(100, 10);
    Up(100, 10);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar->MouseState(), TrackBar::msNormal);
    QImage off = bar->grab().toImage();
    // Disabled, the thumb outline turns to grey 181. The track's middle row is a single grey with
    // equal channels at x 20 and at x 60.
    EXPECT_EQ(off.pixel(thumb.left() + 3, thumb.top()), Px(181, 181, 181));
    EXPECT_EQ(off.pixel(track.left() + 20, track.top() + 3), off.pixel(track.left() + 60, track.top() + 3));
    const QColor mid = QColor::fromRgb(off.pixel(20, track.top() + 3));
    EXPECT_EQ(mid.red(), mid.green());
    EXPECT_EQ(mid.green(), mid.blue());
}

TEST_F(TrackBarTest, ValueIsPrintedInTheMiddle)
{
    bar->setGeometry(0, 0, 145, 25);
    bar->SetPosition(7);
    // Grabbing with and without the value and keeping the columns that differ isolates the printed
    // number. Its centre must lie within 4 of 72, half of 145.
    QImage with = bar->grab().toImage();
    bar->SetShowValue(false);
    QImage without = bar->grab().toImage();
    int minX = 1000, maxX = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 72, 4);
}

// Arrows, Page Up/Down, Home/End and the wheel move the bar; a standing bar
// moves down (toward its maximum) with Down and Page Down. The accessible
// value follows.
TEST_F(TrackBarTest, KeyboardWheelAndAccessibleValue)
{
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    struct Step {
        Qt::Key key;
        int expected;
    };
    // Lying, 0 to 100 from 50: a page is a tenth of the range.
    bar->setGeometry(0, 0, 145, 25);
    bar->SetMax(100);
    bar->SetPosition(50);
    for (const Step &s : {Step{Qt::Key_Right, 51}, Step{Qt::Key_Left, 50}, Step{Qt::Key_Up, 51}, Step{Qt::Key_Down, 50},
                          Step{Qt::Key_PageUp, 60}, Step{Qt::Key_PageDown, 50}, Step{Qt::Key_End, 100},
                          Step{Qt::Key_Right, 100}, Step{Qt::Key_Home, 0}, Step{Qt::Key_Left, 0}}) {
        QTest::keyClick(bar, s.key);
        EXPECT_EQ(bar->value(), s.expected) << QKeySequence(s.key).toString().toStdString();
    }
    // Standing, 6 to 100 from 50.
    bar->setGeometry(0, 0, 41, 433);
    QApplication::processEvents();
    bar->SetMin(6);
    bar->SetPosition(50);
    for (const Step &s : {Step{Qt::Key_Down, 51}, Step{Qt::Key_Up, 50}, Step{Qt::Key_PageDown, 59},
                          Step{Qt::Key_PageUp, 50}, Step{Qt::Key_End, 100}, Step{Qt::Key_Home, 6}}) {
        QTest::keyClick(bar, s.key);
        EXPECT_EQ(bar->value(), s.expected) << QKeySequence(s.key).toString().toStdString();
    }
    const QRect top = bar->ThumbRect();
    // Page Down moves the standing thumb lower on the screen.
    QTest::keyClick(bar, Qt::Key_PageDown);
    EXPECT_GT(bar->ThumbRect().top(), top.top());

    // The wheel turned away from the user scrolls a standing bar up.
    bar->SetPosition(50);
    const QPointF at(20, 200);
    // An angle delta of +120 on y is one notch turned away from the user, and on this standing bar
    // it lowers the value.
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_LT(bar->value(), 50);

    // The accessible value interface reports the bar's own value and range, and it follows later
    // key moves.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_EQ(a->valueInterface()->currentValue().toInt(), bar->value());
    EXPECT_EQ(a->valueInterface()->minimumValue().toInt(), 6);
    EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), 100);
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(a->valueInterface()->currentValue().toInt(), 100);

    // A disabled bar takes no keys.
    bar->setEnabled(false);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 100);
}

TEST(ColourSchemes, SchemeOneExactAndOthersInTheirHues)
{
    // Scheme 1 is checked colour by colour.
    TColorScheme s;
    EXPECT_EQ(s.Colour(TColorScheme::Face), clBtnFace);
    EXPECT_EQ(s.Colour(TColorScheme::DarkShade), RGBColor(157, 106, 0));
    EXPECT_EQ(s.Colour(TColorScheme::HotThumbEnd), RGBColor(183, 123, 0));
    EXPECT_EQ(s.Colour(TColorScheme::DraggedThumbStart), RGBColor(193, 131, 0));
    EXPECT_EQ(s.Colour(TColorScheme::DisabledThumbStart), RGBColor(234, 234, 234));
    // green, grey, blue, red, yellow: the dominant channel of the track start.
    struct Hue {
        int scheme;
        bool r, g, b;
    } hues[] = {{2, false, true, false}, {3, true, true, true}, {4, false, false, true},
                {5, true, false, false}, {6, true, true, false}};
    // Only the hue of schemes 2 to 6 is checked. A channel marked for a scheme must be the largest
    // or within 20 of it, and an unmarked channel must not be the largest. For yellow, scheme 6,
    // red and green pass and blue must stay below the top. Every scheme keeps the disabled outline
    // at 190 grey.
    for (const auto &h : hues) {
        s.Init(h.scheme);
        const TColor c = s.Colour(TColorScheme::TrackOutline);
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        const int top = std::max({r, g, b});
        EXPECT_EQ(r == top || (h.r && r >= top - 20), h.r) << h.scheme;
        EXPECT_EQ(g == top || (h.g && g >= top - 20), h.g) << h.scheme;
        EXPECT_EQ(b == top || (h.b && b >= top - 20), h.b) << h.scheme;
        EXPECT_EQ(s.Colour(TColorScheme::DisabledTrackOutline), RGBColor(190, 190, 190));
    }
    // Another number keeps the colours.
    const TColor before = s.Colour(TColorScheme::TrackStart);
    // An unknown number is recorded as the scheme, but the colours stay those of the last scheme
    // set, which is 6 here.
    s.Init(9);
    EXPECT_EQ(s.Scheme(), 9);
    EXPECT_EQ(s.Colour(TColorScheme::TrackStart), before);
}
