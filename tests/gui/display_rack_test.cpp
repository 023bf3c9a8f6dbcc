// The ball rack: layout, adding, sorting frame by frame, stopping in the
// middle, and the selecting spinner.
#include "display/Ballrack.h"
#include "display/Ballrack_spinner.h"
#include "display/RenderedBalls.h"
#include "tests/gui/display_testutil.h"
#include "display/ballgroups.h"
#include "core/storage/LotteryPrefs.h"

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A pixel as a colour value.
TColor Colour(QRgb Pixel)
{
    return RGBColor(qRed(Pixel), qGreen(Pixel), qBlue(Pixel));
}

struct RackFixture : ::testing::Test {
    QWidget parent;
    TBallRack *rack = nullptr;
    int sortedEvents = 0;
    int addedEvents = 0;

    void SetUp() override
    {
        parent.resize(400, 100);
        rack = new TBallRack(&parent);
        rack->SetBounds(0, 0, 273, 50);
        rack->OnSortingFinished = [this](TBallRack *) { ++sortedEvents; };
        rack->OnAddingFinished = [this](TBallRack *) { ++addedEvents; };
    }

    // Puts the numbers into the slots from the left: each ball is added and
    // then put straight into its slot by stopping the rack.
    void Fill(const std::vector<int> &numbers)
    {
        rack->SetNSlots(int(numbers.size()));
        rack->ClearRack();
        for (int n : numbers) {
            rack->AddBall(n);
            rack->SetMode(rmNone);
        }
    }

    std::vector<int> Numbers() const
    {
        std::vector<int> v;
        for (int i = 1; i <= rack->NSlots(); ++i)
            v.push_back(rack->GetSlotNumber(i));
        return v;
    }
};

using Rack = RackFixture;

TEST_F(Rack, LaysOutSixSlotsOnTheMainWindowStrip)
{
    EXPECT_EQ(rack->NSlots(), 6);
    EXPECT_EQ(rack->MarkerHeight(), 5);
    EXPECT_DOUBLE_EQ(rack->SlotWidth(), 39.0);
    EXPECT_EQ(rack->BallSize(), 39);
    EXPECT_EQ(rack->BallTop(), 8);
    EXPECT_EQ(rack->Slot(1).X, 0);
    EXPECT_EQ(rack->Slot(2).X, 39);
    EXPECT_EQ(rack->Slot(6).X, 195);
    EXPECT_EQ(rack->Slot(3).Y, 8);
    EXPECT_EQ(rack->Spinner()->Size(), 39);
}

TEST_F(Rack, TooSmallBoundsBecome200By50)
{
    rack->SetWidth(150);
    EXPECT_EQ(rack->Width(), 200);
    EXPECT_EQ(rack->Height(), 50);
    rack->SetBounds(0, 0, 300, 40);
    EXPECT_EQ(rack->Width(), 200);
    EXPECT_EQ(rack->Height(), 50);
}

TEST_F(Rack, SlotCountOutsideOneTo199IsIgnored)
{
    for (int bad : {0, -1, 200, 1000}) {
        rack->SetNSlots(bad);
        EXPECT_EQ(rack->NSlots(), 6) << bad;
    }
    rack->SetNSlots(199);
    EXPECT_EQ(rack->NSlots(), 199);
    EXPECT_EQ(rack->GetSlotNumber(199), NoBall);
}

TEST_F(Rack, PreferencesSetSlotsAndStyle)
{
    QTemporaryDir dir;
    TLotteryPrefs prefs((dir.path() + "/prefs.ini").toStdString());
    prefs.Load("uk");
    prefs.PickCount = 8;
    prefs.Rendered = true;
    rack->ApplyPrefs(prefs);
    EXPECT_EQ(rack->NSlots(), 8);
    EXPECT_EQ(rack->Style(), brRendered);
    for (int bad : {0, -3, 200, 70000}) {
        prefs.PickCount = bad;
        prefs.Rendered = false;
        rack->ApplyPrefs(prefs);
        EXPECT_EQ(rack->NSlots(), 8) << bad;
        EXPECT_EQ(rack->Style(), brPlain);
    }
}

TEST_F(Rack, SlotNumberOutsideTheSlotsIsNoBall)
{
    Fill({4, 8, 15, 16, 23, 42});
    EXPECT_EQ(rack->GetSlotNumber(1), 4);
    EXPECT_EQ(rack->GetSlotNumber(6), 42);
    EXPECT_EQ(rack->GetSlotNumber(7), 201);
    EXPECT_EQ(rack->GetSlotNumber(0), 201);
    rack->ClearRack();
    EXPECT_EQ(Numbers(), std::vector<int>(6, NoBall));
}

TEST_F(Rack, AddedBallDropsThenRollsLeftAndLandsOnce)
{
    rack->SetMode(rmSelecting);
    rack->AddBall(17);
    EXPECT_EQ(rack->Mode(), rmAdding);
    EXPECT_EQ(rack->AddSlot(), 1);
    EXPECT_EQ(rack->AddingBall().X, 273 - 39);
    EXPECT_EQ(rack->AddingBall().Y, 0);

    // A 22 ms frame holds two 11 ms steps.
    EXPECT_EQ(rack->FrameInterval(), 22);
    rack->Advance();
    EXPECT_EQ(rack->AddingBall().Y, 4) << "drops by 2 a step first";
    EXPECT_EQ(rack->AddingBall().X, 234);
    int frames = 1;
    while (rack->AddingBall().Y < rack->BallTop()) {
        rack->Advance();
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    rack->Advance();
    EXPECT_EQ(rack->AddingBall().X, 224) << "then rolls left by 5 a step";
    for (int i = 0; i < 200 && rack->Mode() == rmAdding; ++i)
        rack->Advance();
    EXPECT_EQ(rack->Mode(), rmSelecting) << "slots are left, so the spinner turns again";
    EXPECT_EQ(rack->GetSlotNumber(1), 17);
    EXPECT_EQ(addedEvents, 1);
    for (int i = 0; i < 5; ++i)
        rack->Advance();
    EXPECT_EQ(addedEvents, 1);
    rack->SetMode(rmNone);
    EXPECT_EQ(sortedEvents, 0);
}

// The frame in which a ball lands shows it in its slot: the window never
// loses the ball between its last rolling frame and the next spinner frame.
TEST_F(Rack, TheFrameABallLandsInShowsItInItsSlot)
{
    parent.show();
    rack->SetMode(rmSelecting);
    rack->AddBall(17);
    const RackBall &slot1 = rack->Slot(1);
    const RackBall &slot2 = rack->Slot(2);
    const int half = rack->BallSize() / 2;
    for (int i = 0; i < 200 && rack->Mode() == rmAdding; ++i)
        rack->Advance();
    ASSERT_EQ(rack->Mode(), rmSelecting);
    const QImage shown = rack->grab().toImage();
    const QRgb ball = shown.pixel(slot1.X + half, slot1.Y + half);
    const QRgb empty = shown.pixel(slot2.X + half, slot2.Y + half);
    EXPECT_NE(ball, empty) << "the landed ball shows in slot 1";
    EXPECT_EQ(ball, rack->Picture().pixel(slot1.X + half, slot1.Y + half));
    rack->SetMode(rmNone);
}

TEST_F(Rack, BallLandingInTheLastSlotStopsTheRack)
{
    rack->SetNSlots(2);
    rack->AddBall(3);
    rack->SetMode(rmNone);
    rack->AddBall(9);
    EXPECT_EQ(rack->AddSlot(), 2);
    for (int i = 0; i < 200 && rack->Mode() == rmAdding; ++i)
        rack->Advance();
    EXPECT_EQ(rack->Mode(), rmNone);
    EXPECT_FALSE(rack->AnimationRunning());
    EXPECT_EQ(addedEvents, 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 9}));
}

TEST_F(Rack, SecondAddBeforeTheFirstLandedPutsTheFirstInAtOnce)
{
    rack->SetMode(rmSelecting);
    rack->AddBall(30);
    rack->Advance();
    rack->Advance();
    rack->AddBall(12);
    EXPECT_EQ(rack->GetSlotNumber(1), 30);
    EXPECT_EQ(rack->Mode(), rmAdding);
    EXPECT_EQ(rack->AddSlot(), 2);
    EXPECT_EQ(rack->AddingBall().Number, 12);
    EXPECT_EQ(rack->AddingBall().X, rack->Width() - rack->BallSize());
    EXPECT_EQ(rack->AddingBall().Y, 0);
    for (int i = 0; i < 200 && rack->Mode() == rmAdding; ++i)
        rack->Advance();
    EXPECT_EQ((std::vector<int>{rack->GetSlotNumber(1), rack->GetSlotNumber(2)}), (std::vector<int>{30, 12}));
    EXPECT_EQ(addedEvents, 1);
}

TEST_F(Rack, AddingToAFullRackIsIgnored)
{
    Fill({1, 2, 3});
    rack->AddBall(44);
    EXPECT_EQ(rack->Mode(), rmNone);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));

    // Two slots free: the second ball of a quick pair still gets the last
    // slot, a third one is ignored while the second is rolling in.
    rack->SetNSlots(2);
    rack->AddBall(5);
    rack->AddBall(6);
    rack->AddBall(7);
    EXPECT_EQ(rack->AddingBall().Number, 6);
    rack->SetMode(rmNone);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 6}));
    for (int bad : {-1, 201, 999})
        rack->AddBall(bad);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 6}));
}

TEST_F(Rack, SortsTwelveFiveFiveThirtyInTwoExchangesFrameByFrame)
{
    Fill({12, 5, 5, 30});
    rack->SortRack();
    EXPECT_EQ(rack->Mode(), rmSorting);
    EXPECT_EQ(rack->AnimationInterval(), 25);

    rack->Advance();
    ASSERT_EQ(rack->SortPos(), 1);
    EXPECT_EQ(rack->SwapA().Dest, 2);
    EXPECT_EQ(rack->SwapB().Dest, 1);
    EXPECT_EQ(rack->SwapA().Number, 12);
    EXPECT_EQ(rack->SwapB().Number, 5);
    const int ax = rack->SwapA().X, bx = rack->SwapB().X;
    EXPECT_EQ(ax, rack->Slot(1).X);
    EXPECT_EQ(bx, rack->Slot(2).X);

    rack->Advance();
    EXPECT_EQ(rack->SwapA().X, ax + 5);
    EXPECT_EQ(rack->SwapB().X, bx - 5);
    EXPECT_EQ(Numbers(), (std::vector<int>{12, 5, 5, 30})) << "numbers change only when an exchange completes";

    std::vector<std::vector<int>> states{Numbers()};
    for (int i = 0; i < 500 && rack->Mode() == rmSorting; ++i) {
        rack->Advance();
        if (Numbers() != states.back())
            states.push_back(Numbers());
    }
    EXPECT_EQ(states, (std::vector<std::vector<int>>{{12, 5, 5, 30}, {5, 12, 5, 30}, {5, 5, 12, 30}}));
    EXPECT_EQ(rack->Mode(), rmNone);
    EXPECT_EQ(sortedEvents, 1);
    rack->Advance();
    EXPECT_EQ(sortedEvents, 1);
}

TEST_F(Rack, SortingASortedRackEndsOnTheFirstFrame)
{
    Fill({1, 2, 2, 9});
    rack->SortRack();
    rack->Advance();
    EXPECT_EQ(rack->Mode(), rmNone);
    EXPECT_EQ(sortedEvents, 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 2, 9}));
}

TEST_F(Rack, StoppingInTheMiddleOfAnExchangeSortsAtOnce)
{
    Fill({40, 30, 20, 10, 5});
    rack->SortRack();
    for (int i = 0; i < 4; ++i)
        rack->Advance();
    ASSERT_NE(rack->SortPos(), NoBall);
    rack->SetMode(rmNone);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 10, 20, 30, 40}));
    EXPECT_EQ(sortedEvents, 1);
    EXPECT_EQ(rack->PrevMode(), rmNone);
    rack->Advance();
    rack->SetMode(rmNone);
    EXPECT_EQ(sortedEvents, 1);
}

TEST_F(Rack, EmptySlotsSortAfterEveryBall)
{
    rack->SetNSlots(4);
    rack->AddBall(8);
    rack->SetMode(rmNone);
    rack->AddBall(0);
    rack->SetMode(rmNone);
    rack->SortNow();
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 8, NoBall, NoBall}));
}

TEST_F(Rack, SlotCountChangesAreIgnoredWhileAnimating)
{
    rack->SetMode(rmSelecting);
    EXPECT_TRUE(rack->AnimationRunning());
    EXPECT_EQ(rack->AnimationInterval(), 89); // the spinner, on the machine's frames
    rack->AddBall(5);
    EXPECT_EQ(rack->AnimationInterval(), 22); // a ball rolling in
    rack->SetMode(rmSelecting);
    rack->SetNSlots(3);
    EXPECT_EQ(rack->NSlots(), 6);
    rack->SetMode(rmNone);
    rack->SetNSlots(3);
    EXPECT_EQ(rack->NSlots(), 3);
}

// A turn of the spinner or a step of a ball rolling in repaints the square
// of what moved, not the whole rack: the region Qt is asked to paint holds
// every pixel the frame changed and is a small part of the rack.
TEST_F(Rack, AFrameRepaintsOnlyWhatMoved)
{
    struct PaintRegions : QObject {
        QRegion painted;
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent *>(e)->region();
                ++paints;
            }
            return false;
        }
    } paints;
    // One frame: the pixels it changed are all painted again, and the
    // repaint is no wider than a ball and a few pixels.
    const auto checkFrame = [&](const char *what, double scale) {
        QCoreApplication::processEvents();
        rack->installEventFilter(&paints);
        paints.painted = QRegion();
        paints.paints = 0;
        const QImage before = rack->Picture();
        rack->Advance();
        QTRY_VERIFY_WITH_TIMEOUT(paints.paints > 0, 2000);
        rack->removeEventFilter(&paints);
        const QImage after = rack->Picture();
        QRegion changed;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    changed += QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty()) << what << scale; // something moved
        const double dpr = rack->PixelDensity();
        const QRect c = changed.boundingRect();
        EXPECT_TRUE(paints.painted.contains(QRectF(c.topLeft() / dpr, c.size() / dpr).toAlignedRect()))
            << what << scale;
        const QRect bounds = paints.painted.boundingRect();
        EXPECT_LE(bounds.width(), 2 * rack->Spinner()->Size() / dpr + 4) << what << scale;
        EXPECT_LT(bounds.width() * 3, rack->width()) << what << scale;
    };
    for (const double scale : {1.0, 1.5}) {
        rack->SetLayoutScale(scale);
        rack->SetBounds(0, 0, int(273 * scale), int(50 * scale));
        rack->SetNSlots(6);
        rack->SetDriver([] {});
        rack->SetMode(rmSelecting);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        checkFrame("spinner", scale);
        rack->AddBall(4);
        checkFrame("rolling in", scale);
        checkFrame("rolling in", scale);
        while (rack->Mode() == rmAdding)
            rack->Advance();
        EXPECT_EQ(rack->GetSlotNumber(1), 4) << scale;
        rack->SetMode(rmNone);
        rack->SetNSlots(6);
    }
}

// Alone, the rack moves on its own timer at its mode's interval; driven (the
// main window's animation clock), its timer stays still and the driver is
// woken whenever it starts, stops or changes its interval.
TEST_F(Rack, ItsOwnTimerRunsOnlyWhenNothingDrivesIt)
{
    rack->SetNSlots(6);
    rack->SetMode(rmSelecting);
    EXPECT_TRUE(rack->OwnTimerActive());
    const double angle = rack->Spinner()->Angle();
    QTRY_VERIFY_WITH_TIMEOUT(rack->Spinner()->Angle() != angle, 2000);

    std::vector<int> wakes;
    rack->SetDriver([&] { wakes.push_back(rack->AnimationRunning() ? rack->AnimationInterval() : 0); });
    EXPECT_TRUE(rack->Driven());
    EXPECT_FALSE(rack->OwnTimerActive());
    const double driven = rack->Spinner()->Angle();
    QTest::qWait(300);
    EXPECT_EQ(rack->Spinner()->Angle(), driven); // nothing but the driver moves it
    rack->AddBall(4);
    EXPECT_FALSE(rack->OwnTimerActive());
    while (rack->Mode() == rmAdding)
        rack->Advance();
    EXPECT_EQ(rack->GetSlotNumber(1), 4);
    rack->SetMode(rmNone);
    EXPECT_FALSE(rack->OwnTimerActive());
    // Taken on; the roll-in (22); the spinner again (89); still (0).
    EXPECT_EQ(wakes, (std::vector<int>{89, 22, 89, 0}));

    rack->SetDriver({});
    EXPECT_FALSE(rack->OwnTimerActive());
    rack->SetMode(rmSorting);
    EXPECT_TRUE(rack->OwnTimerActive());
    QTRY_COMPARE_WITH_TIMEOUT(rack->Mode(), rmNone, 2000);
    EXPECT_FALSE(rack->OwnTimerActive());
}

TEST_F(Rack, MarkersLightForFilledSlotsAndBallsShowInThePicture)
{
    Fill({7, 33});
    const QImage img = rack->Picture();
    const int apexRow = 1;
    // Marker of slot 1 (lit) and slot 2 (lit); the rack has two slots of
    // 273 / 3 = 91 pixels.
    EXPECT_EQ(Colour(img.pixel(45, apexRow)), rack->MarkerColourLit());
    rack->ClearRack();
    EXPECT_EQ(Colour(rack->Picture().pixel(45, apexRow)), rack->MarkerColourOff());
}

TEST_F(Rack, SpinnerTurnsInTheSpareSlotWhileSelecting)
{
    rack->SetColor(0x00FF00);
    rack->SetMode(rmSelecting);
    rack->Advance();
    rack->Advance();
    const QImage img = rack->Picture();
    const int slot = 39;
    const int sx = (273 - slot - 2) + (slot - 39) / 2;
    const int sy = (50 - 5 - 39) / 2 + 5;
    // The disc's centre shows a pinwheel colour, its corner the rack colour.
    const TColor centre = Colour(img.pixel(sx + 19, sy + 19));
    EXPECT_NE(centre, TColor(0x00FF00));
    EXPECT_EQ(Colour(img.pixel(sx, sy)), TColor(0x00FF00));
    EXPECT_EQ(rack->Spinner()->Angle(), 30);
    rack->SetMode(rmNone);
}

// Twice the layout (the window twice as large, its font too) or twice the
// pixel density: the same slots in layout units, every picture twice the
// pixels each way.
TEST_F(Rack, DrawsTheSameContentAtTwiceThePixels)
{
    Fill({7, 33, 12});
    rack->SetStyle(brRendered);
    for (const TScaleCase c : {TScaleCase{"layout 2", 2, 1}, TScaleCase{"density 2", 1, 2}}) {
        TBallRack two(&parent);
        two.SetLayoutScale(c.Layout);
        two.SetPixelDensity(c.Density);
        two.SetBounds(0, 0, int(273 * c.Layout), int(50 * c.Layout));
        QFont font = rack->font();
        font.setPixelSize(int(font.pixelSize() * c.Layout));
        two.setFont(font);
        two.SetStyle(brRendered);
        two.SetNSlots(3);
        for (int n : {7, 33, 12}) {
            two.AddBall(n);
            two.SetMode(rmNone);
        }
        EXPECT_EQ(two.BallSize(), rack->BallSize()) << c.Name;
        EXPECT_EQ(two.BallTop(), rack->BallTop()) << c.Name;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(two.Slot(i).X, rack->Slot(i).X) << c.Name << " slot " << i;
        EXPECT_EQ(two.RenderedBalls()->BallSize(), 2 * rack->RenderedBalls()->BallSize()) << c.Name;
        const QImage one = rack->Picture(), big = two.Picture();
        ASSERT_EQ(big.size(), 2 * one.size()) << c.Name;
        EXPECT_GT(SameAtTwice(one, big), 0.9) << c.Name;
        // The lit marker of slot 2 (68 layout units wide) and the border,
        // one pixel at 1x, two at 2x.
        EXPECT_EQ(Colour(big.pixel(2 * (68 + 34), 3)), rack->MarkerColourLit()) << c.Name;
        EXPECT_EQ(big.pixel(1, 50), one.pixel(0, 25)) << c.Name;
        EXPECT_NE(big.pixel(2, 50), big.pixel(1, 50)) << c.Name;
    }
}

// The motion is in layout units: a ball rolls in, and a sort runs, in the
// same frames at any size and density.
TEST_F(Rack, RollingInAndSortingTakeTheSameFramesAtAnyScale)
{
    const auto frames = [&](TBallRack &r, double layout, double density) {
        r.SetLayoutScale(layout);
        r.SetPixelDensity(density);
        r.SetBounds(0, 0, int(std::lround(273 * layout)), int(std::lround(50 * layout)));
        r.SetNSlots(2);
        r.ClearRack();
        std::vector<int> counts;
        for (int n : {30, 4}) {
            r.AddBall(n);
            int k = 0;
            for (; k < 1000 && r.Mode() == rmAdding; ++k)
                r.Advance();
            counts.push_back(k);
        }
        r.SortRack();
        int k = 0;
        for (; k < 1000 && r.Mode() == rmSorting; ++k)
            r.Advance();
        counts.push_back(k);
        EXPECT_EQ(r.Numbers(), (std::vector<int>{4, 30}));
        return counts;
    };
    const std::vector<int> one = frames(*rack, 1, 1);
    EXPECT_GT(one[0], 15);
    EXPECT_GT(one[2], 10);
    for (const double layout : {1.5, 2.0, 3.0})
        for (const double density : {1.0, 2.0}) {
            TBallRack r(&parent);
            EXPECT_EQ(frames(r, layout, density), one) << layout << " x " << density;
        }
}

// The spinner turns by 15 degrees a frame at 89 ms. A ball rolling in takes
// the path of 11 ms steps and reaches its slot in the time those steps take,
// on its 22 ms frames.
TEST_F(Rack, SpinnerAndRollingBallMoveAtTheirSpeed)
{
    rack->SetMode(rmSelecting);
    const double spacing = rack->FrameInterval();
    EXPECT_NEAR(spacing, 89, 1e-9);
    const double before = rack->Spinner()->Angle();
    rack->Advance();
    rack->Advance();
    EXPECT_NEAR(rack->Spinner()->Angle() - before, 2 * 15.0, 1e-9);

    rack->AddBall(9);
    const double frameMs = rack->FrameInterval();
    EXPECT_NEAR(frameMs, 22, 1e-9);
    const int startX = rack->AddingBall().X;
    const int slotX = rack->Slot(1).X;
    const int steps = (rack->BallTop() + 1) / 2 + (startX - slotX + 4) / 5 + 1;
    int frames = 0;
    for (; frames < 1000 && rack->Mode() == rmAdding; ++frames) {
        rack->Advance();
        if (rack->Mode() != rmAdding)
            break;
        const RackBall &b = rack->AddingBall();
        const bool dropping = b.X == startX && b.Y % 2 == 0;
        const bool rolling = b.Y >= rack->BallTop() && (startX - b.X) % 5 == 0;
        EXPECT_TRUE(dropping || rolling) << b.X << "," << b.Y;
    }
    ++frames;
    EXPECT_EQ(rack->GetSlotNumber(1), 9);
    EXPECT_LE(std::abs(frames * frameMs - steps * 11.0), frameMs) << frames << " frames";
    rack->SetMode(rmNone);
}

// The rack's own timer runs the motion: a picked ball rolls into its slot
// by itself, and the window shows it there.
TEST_F(Rack, ItsTimerRollsABallInAndTheViewShowsIt)
{
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    rack->SetNSlots(2);
    rack->AddBall(12);
    EXPECT_TRUE(rack->AnimationRunning());
    QTRY_COMPARE_WITH_TIMEOUT(rack->Mode(), rmSelecting, 5000);
    EXPECT_EQ(addedEvents, 1);
    EXPECT_EQ(rack->GetSlotNumber(1), 12);
    const QImage shown = rack->grab().toImage();
    const RackBall &slot = rack->Slot(1);
    const int half = rack->BallSize() / 2;
    EXPECT_EQ(shown.pixel(slot.X + half, slot.Y + half), rack->Picture().pixel(slot.X + half, slot.Y + half));
    rack->SetMode(rmNone);
    EXPECT_FALSE(rack->AnimationRunning());
}

} // namespace

namespace {
// The slots of a bonus pool stand on a bar of the bonus colour; the main
// numbers' slots do not, and without a bonus pool no slot does.
TEST_F(Rack, BonusPoolSlotsStandOnABar)
{
    struct Case {
        std::vector<int> sizes;
        std::vector<bool> barred; // per slot
    };
    const Case cases[] = {
        {{5, 2}, {false, false, false, false, false, true, true}},
        {{7}, {false, false, false, false, false, false, false}},
        {{4, 1, 2}, {false, false, false, false, true, true, true}},
    };
    for (const Case &c : cases) {
        rack->SetNSlots(7);
        rack->SetGroupSizes(c.sizes);
        const QImage img = rack->Picture();
        const int line = 1;
        for (int slot = 1; slot <= 7; ++slot) {
            const RackBall &b = rack->Slot(slot);
            const QRgb bar = img.pixel(b.X + rack->BallSize() / 2, img.height() - 2 * line);
            EXPECT_EQ(QColor(bar) == QColor(Qt::blue), bool(c.barred[slot - 1])) << "slot " << slot;
        }
    }
}
} // namespace
