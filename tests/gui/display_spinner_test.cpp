// The rack's selecting spinner: a full turn in 24 frames, the pinwheel only
// inside the disc and the background colour around it.
#include "display/Ballrack_spinner.h"
#include "display/ballgroups.h"
#include "platform/Graphics.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Fills every pixel with one known colour, so any pixel the spinner leaves alone can be recognised
// afterwards.
QImage Filled(int w, int h, TColor c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ColorToQColor(c));
    return image;
}

// The painter is destroyed at the end of the call, which ends its painting before the caller reads
// the image's pixels.
void Draw(TBallRackSpinner &spinner, QImage &target, int x, int y)
{
    QPainter p(&target);
    spinner.Draw(p, QPoint(x, y));
}

// Each plain Draw advances the angle by 15 degrees: draw 1 gives 15, draw 23 gives 345, and draw
// 24 gives 360 mod 360, which is 0.
TEST(RackSpinner, TwentyFourFramesMakeAFullTurn)
{
    TBallRackSpinner spinner;
    spinner.SetSize(39);
    QImage target = Filled(60, 60, clWhite);
    for (int i = 1; i <= 24; ++i) {
        Draw(spinner, target, 0, 0);
        EXPECT_EQ(spinner.Angle(), (15 * i) % 360);
    }
    EXPECT_EQ(spinner.Angle(), 0);
}

TEST(RackSpinner, OnlyTheDiscShowsThePinwheel)
{
    const TColor background = 0x336699;
    TBallRackSpinner spinner;
    spinner.SetSize(40);
    spinner.SetBackground(background);
    QImage img = Filled(60, 60, clRed);
    const std::vector<TColor> wheel{BallColour(1), BallColour(11), BallColour(21), BallColour(31), BallColour(41)};
    for (int frame = 0; frame < 24; ++frame) {
        Draw(spinner, img, 10, 5);
        // A size-40 disc drawn at (10, 5) has its centre at (20, 20) of its square, measured from
        // pixel centres. Beyond radius 21.5 only the background may show, and within 18.5 only a
        // pinwheel colour or the background. The ring between is skipped because smoothed edge
        // pixels mix colours.
        int inside = 0, outsideWrong = 0, insideWrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const TColor c = Rgb32ToColor(img.pixel(10 + x, 5 + y));
                const double dx = x + 0.5 - 20, dy = y + 0.5 - 20;
                const double d2 = dx * dx + dy * dy;
                if (d2 > 21.5 * 21.5) {
                    outsideWrong += c != background;
                } else if (d2 < 18.5 * 18.5) {
                    ++inside;
                    const bool pinwheel = std::find(wheel.begin(), wheel.end(), c) != wheel.end();
                    insideWrong += !(pinwheel || c == background);
                }
            }
        EXPECT_EQ(outsideWrong, 0) << "frame " << frame;
        EXPECT_EQ(insideWrong, 0) << "frame " << frame;
        // A disc of radius 18.5 covers about 3.14 × 18.5² ≈ 1075 pixels, so more than 900 checked
        // shows the disc was really there.
        EXPECT_GT(inside, 900);
        // Nothing outside the square is touched.
        EXPECT_EQ(Rgb32ToColor(img.pixel(9, 5)), clRed);
        EXPECT_EQ(Rgb32ToColor(img.pixel(50, 44)), clRed);
        EXPECT_EQ(Rgb32ToColor(img.pixel(10, 45)), clRed);
    }
}

TEST(RackSpinner, SizeZeroDrawsNothingAndBackgroundChangesShowNextFrame)
{
    TBallRackSpinner spinner;
    QImage target = Filled(20, 20, clRed);
    Draw(spinner, target, 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Rgb32ToColor(target.pixel(x, y)), clRed);

    spinner.SetSize(20);
    spinner.SetBackground(clBlue);
    Draw(spinner, target, 0, 0);
    // Corner (0, 0) lies outside a size-20 disc, so it shows the background set just before this
    // draw.
    EXPECT_EQ(Rgb32ToColor(target.pixel(0, 0)), clBlue);
    spinner.SetBackground(clLime);
    Draw(spinner, target, 0, 0);
    EXPECT_EQ(Rgb32ToColor(target.pixel(0, 0)), clLime);
    EXPECT_EQ(Rgb32ToColor(target.pixel(19, 19)), clLime);

    // The rack turns the wheel between its frames and draws it without
    // turning: the same frame.
    TBallRackSpinner turned;
    turned.SetSize(20);
    turned.SetBackground(clLime);
    // Three turns of 15 give 45. That is the angle the other spinner reached after its three
    // draws, counting the size-zero one.
    for (int i = 0; i < 3; ++i)
        turned.Turn(15);
    ASSERT_EQ(turned.Angle(), spinner.Angle());
    QImage still = Filled(20, 20, clRed);
    {
        QPainter p(&still);
        // The third argument 0 draws without turning, as the next check confirms. Equal images
        // then show that a plain Draw paints its current angle before it advances.
        turned.Draw(p, QPoint(0, 0), 0);
    }
    EXPECT_EQ(turned.Angle(), 45);
    Draw(spinner, target, 0, 0);
    EXPECT_EQ(still, target);
}

} // namespace
