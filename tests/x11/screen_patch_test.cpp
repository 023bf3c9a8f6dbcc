// The screen patch on a real X server: what it shows, that switching its
// looks paints nothing, that input passes through it, and the Go-style
// flashing caption of the chevron button shown through it.
#include "controls/ChevronButton.h"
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

// The chevron button whose caption flashes between two colours, as the Go
// button does while the program is idle.
struct FlashingButtonTest : ::testing::Test {
    QWidget top;
    TMTranBtn *btn = nullptr;
    int updates = 0;
    const QRect bounds{40, 30, 100, 26};

    struct TCounter : QObject {
        int *count;
        explicit TCounter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::UpdateRequest)
                ++*count;
            return false;
        }
    } counter{&updates};

    void SetUp() override
    {
        PointerAway();
        top.setGeometry(0, 0, 200, 100);
        btn = new TMTranBtn(&top);
        btn->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        btn->SetBorderStyle(BsChevron);
        btn->SetCaption("Go");
        // Without the focus here; the focused button is a test of its own.
        btn->setFocusPolicy(Qt::NoFocus);
    }

    void Flash(TColor colour)
    {
        TFont f = btn->Font();
        f.SetColor(colour);
        btn->SetFont(f);
    }

    // Six flashes, red first: the screen shows the button as Qt painted it
    // in each colour, and Qt repaints nothing.
    void FlashesShowWithoutRepainting(const QImage &red, const QImage &black)
    {
        top.installEventFilter(&counter);
        for (int i = 0; i < 6; ++i) {
            const bool isRed = i % 2 == 0;
            Flash(isRed ? clRed : clBlack);
            EXPECT_TRUE(ScreenShows(top, bounds, isRed ? red : black)) << "flash " << i;
        }
        EXPECT_EQ(updates, 0) << "a flash repainted through Qt";
    }
};

TEST_F(FlashingButtonTest, CaptionColoursComeFromTheServerUntilTheButtonRepaints)
{
    // The button as Qt paints it in either colour, taken before it is shown.
    Flash(clRed);
    const QImage red = Rendered(top, bounds);
    Flash(clBlack);
    const QImage black = Rendered(top, bounds);
    ASSERT_FALSE(SamePixels(red, black));

    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(ScreenShows(top, bounds, black));
    QTest::qWait(50);
    FlashesShowWithoutRepainting(red, black);

    // The pointer over the button: its hover look, in the colour of the
    // moment, painted by Qt.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(btn, &enter);
    ASSERT_TRUE(btn->Hover());
    const QImage hover = Rendered(top, bounds);
    EXPECT_FALSE(SamePixels(hover, black));
    EXPECT_TRUE(ScreenShows(top, bounds, hover));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(btn, &leave);
    ASSERT_TRUE(ScreenShows(top, bounds, black));

    // The patch taken again, then the background beneath the button changes:
    // the caption shows on the new background, not the old one.
    Flash(clRed);
    Flash(clBlack);
    ASSERT_TRUE(ScreenShows(top, bounds, black));
    QPalette p = top.palette();
    p.setColor(QPalette::Window, QColor(200, 230, 255));
    top.setPalette(p);
    const QImage newBackground = Rendered(top, bounds);
    ASSERT_FALSE(SamePixels(newBackground, black));
    EXPECT_TRUE(ScreenShows(top, bounds, newBackground));
    Flash(clRed);
    EXPECT_TRUE(ScreenShows(top, bounds, Rendered(top, bounds)));
}

TEST_F(FlashingButtonTest, TheFocusFrameFlashesWithTheCaption)
{
    // The dotted frame of the keyboard focus is drawn in the caption's
    // colour, around it: a flash shows on it too, whether it goes through
    // the patch or is repainted.
    btn->setFocusPolicy(Qt::StrongFocus);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    btn->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return btn->hasFocus(); }, 3000));
    // The focused button as Qt paints it in either colour.
    Flash(clRed);
    const QImage red = Rendered(top, bounds);
    Flash(clBlack);
    const QImage black = Rendered(top, bounds);
    ASSERT_FALSE(SamePixels(red, black));
    ASSERT_TRUE(ScreenShows(top, bounds, black));
    FlashesShowWithoutRepainting(red, black);
}

} // namespace
