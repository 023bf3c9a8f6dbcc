// The screen patch on a real X server: what it shows, that switching its
// looks paints nothing, and that input passes through it.
#include "platform/ScreenPatch.h"
#include "tests/x11/x11_screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A widget filled with one colour and crossed by a line (so that a picture
// is more than one colour), counting its paints.
class TFilled : public QWidget {
public:
    using QWidget::QWidget;
    QColor Colour = Qt::red;
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++Paints;
        QPainter p(this);
        p.fillRect(rect(), Colour);
        p.drawLine(0, 0, width(), height());
    }
};

struct ScreenPatchTest : ::testing::Test {
    QWidget top;
    TFilled *owner = nullptr;
    // The patch's place, in the owner's coordinates.
    const QRect area{20, 10, 60, 20};

    void SetUp() override
    {
        PointerAway();
        top.setGeometry(0, 0, 240, 120);
        owner = new TFilled(&top);
        owner->setGeometry(40, 30, 120, 50);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    }

    QRect AreaInTop() const { return QRect(owner->mapTo(&top, area.topLeft()), area.size()); }

    // Repaints the owner in colour c through Qt and waits until a point of
    // it outside the patch shows it.
    void Paint(const QColor &c)
    {
        owner->Colour = c;
        owner->update();
        const QRect corner(owner->mapTo(&top, QPoint(110, 2)), QSize(1, 1));
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(c);
        ASSERT_TRUE(ScreenShows(top, corner, one));
    }
};

TEST_F(ScreenPatchTest, ShowsTheKeptLooksWithoutPaintingTheOwner)
{
    TScreenPatch patch(owner);
    ASSERT_TRUE(patch.Available());
    patch.SetArea(area);

    Paint(Qt::red);
    const QImage red = Rendered(top, AreaInTop());
    ASSERT_TRUE(ScreenShows(top, AreaInTop(), red)); // Qt's own painting, the yardstick
    ASSERT_TRUE(patch.Keep(1));
    Paint(Qt::blue);
    const QImage blue = Rendered(top, AreaInTop());
    ASSERT_TRUE(patch.Keep(2));
    ASSERT_FALSE(SamePixels(red, blue));
    EXPECT_TRUE(patch.Has(1) && patch.Has(2));

    const int paints = owner->Paints;
    for (int key : {1, 2, 1}) {
        ASSERT_TRUE(patch.Show(std::uint32_t(key)));
        EXPECT_TRUE(patch.Shown());
        EXPECT_TRUE(ScreenShows(top, AreaInTop(), key == 1 ? red : blue)) << "look " << key;
    }
    EXPECT_EQ(owner->Paints, paints) << "switching looks repainted the owner";

    // What Qt paints meanwhile stays under the patch...
    Paint(Qt::green);
    EXPECT_TRUE(SamePixels(OnScreen(top, AreaInTop()), red));
    // ... and shows again once the patch is dropped.
    patch.Drop();
    EXPECT_FALSE(patch.Shown());
    EXPECT_FALSE(patch.Has(1));
    EXPECT_FALSE(patch.Show(1));
    EXPECT_TRUE(ScreenShows(top, AreaInTop(), Rendered(top, AreaInTop())));
}

TEST_F(ScreenPatchTest, PointerAndClicksGoToTheWindowBeneath)
{
    TScreenPatch patch(owner);
    patch.SetArea(area);
    Paint(Qt::red);
    ASSERT_TRUE(patch.Keep(1));
    ASSERT_TRUE(patch.Show(1));
    ASSERT_TRUE(ScreenShows(top, AreaInTop(), Rendered(top, AreaInTop())));

    // The server finds no child window of the top-level under the pointer:
    // for input the patch is not there.
    xcb_window_t child = 0;
    QPoint at;
    ASSERT_TRUE(PointerIn(top, owner->mapToGlobal(area.center()), child, at));
    EXPECT_EQ(child, xcb_window_t(XCB_NONE));
    EXPECT_EQ(at, owner->mapTo(&top, area.center()));
    // And Qt sees the pointer over the owner.
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->underMouse(); }, 3000));
}

TEST_F(ScreenPatchTest, KeepsAndShowsOnlyWhatItCan)
{
    TScreenPatch patch(owner);
    EXPECT_FALSE(patch.Keep(1)) << "no place set";
    EXPECT_FALSE(patch.Show(1)) << "nothing kept";
    EXPECT_FALSE(patch.Shown());

    patch.SetArea(area);
    ASSERT_TRUE(patch.Keep(1));
    ASSERT_TRUE(patch.Show(1));
    // Another place drops the shown patch and its pictures.
    patch.SetArea(area.translated(4, 0));
    EXPECT_FALSE(patch.Shown());
    EXPECT_FALSE(patch.Has(1));
    // Keeping a key again replaces its picture; beyond four the oldest goes.
    for (std::uint32_t key : {1u, 2u, 3u, 4u, 5u, 1u})
        ASSERT_TRUE(patch.Keep(key));
    EXPECT_FALSE(patch.Has(2));
    for (std::uint32_t key : {1u, 3u, 4u, 5u})
        EXPECT_TRUE(patch.Has(key)) << key;
}

} // namespace
