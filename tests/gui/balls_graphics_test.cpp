// The shared drawing helpers: gradients, centred and value texts, measuring.
#include "display/DrawHelpers.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TBitmap> Filled(int w, int h, TColor c)
{
    auto b = std::make_unique<TBitmap>(w, h);
    b->Canvas().Brush.Color = c;
    b->Canvas().Brush.Style = bsSolid;
    b->Canvas().FillRect(TRect(0, 0, w, h));
    return b;
}

// Bounding box of the pixels that are not `background`.
TRect Ink(TBitmap &b, TColor background, TColor only = clNone)
{
    TRect r(b.Width(), b.Height(), -1, -1);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor p = b.Canvas().Pixel(x, y);
            if (p == background || (only != clNone && p != only))
                continue;
            r.Left = std::min(r.Left, x);
            r.Top = std::min(r.Top, y);
            r.Right = std::max(r.Right, x + 1);
            r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
}

} // namespace

TEST(BallsGraphics, GradientFillLinesAndRounding)
{
    // Four columns from black to white: 0, 63.75, 127.5, 191.25 rounded
    // half to even; the end colour is never drawn.
    auto b = Filled(8, 6, 0x123456);
    TMiscGraphics::GradientFill(b->Canvas(), TRect(2, 1, 6, 5), clBlack, clWhite, 0);
    const int expected[] = {0, 64, 128, 191};
    for (int i = 0; i < 4; ++i)
        for (int y = 1; y < 5; ++y)
            EXPECT_EQ(b->Canvas().Pixel(2 + i, y), RGBColor(expected[i], expected[i], expected[i]))
                << "column " << i << " row " << y;
    EXPECT_EQ(b->Canvas().Pixel(2, 0), TColor(0x123456));
    EXPECT_EQ(b->Canvas().Pixel(2, 5), TColor(0x123456));
    EXPECT_EQ(b->Canvas().Pixel(6, 2), TColor(0x123456));
    EXPECT_EQ(b->Canvas().Pixel(1, 2), TColor(0x123456));

    // Rows, per channel, halves to even: red 0 -> 1 over 2 rows gives 0, 0
    // (0.5 rounds to 0); green 0 -> 3 gives 0, 2 (1.5 rounds to 2); blue
    // falls 200 -> 100 giving 200, 150.
    auto r = Filled(3, 4, clWhite);
    TMiscGraphics::GradientFill(r->Canvas(), TRect(0, 1, 3, 3), RGBColor(0, 0, 200),
                                RGBColor(1, 3, 100), 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(r->Canvas().Pixel(x, 1), RGBColor(0, 0, 200));
        EXPECT_EQ(r->Canvas().Pixel(x, 2), RGBColor(0, 2, 150));
        EXPECT_EQ(r->Canvas().Pixel(x, 0), clWhite);
        EXPECT_EQ(r->Canvas().Pixel(x, 3), clWhite);
    }

    // An empty rectangle draws nothing.
    auto e = Filled(4, 4, clWhite);
    TMiscGraphics::GradientFill(e->Canvas(), TRect(1, 1, 1, 4), clBlack, clBlack, 0);
    TMiscGraphics::GradientFill(e->Canvas(), TRect(1, 2, 4, 2), clBlack, clBlack, 1);
    EXPECT_EQ(Ink(*e, clWhite).Right, -1);
}

TEST(BallsGraphics, MeasureTextUsesNameAndSizeOnly)
{
    TFont f;
    f.SetName("Liberation Sans");
    f.SetSize(10);
    const TTextExtent wide = TMiscGraphics::MeasureText(f, "WWWWWW");
    const TTextExtent thin = TMiscGraphics::MeasureText(f, "i");
    EXPECT_GT(wide.Width, thin.Width * 3);
    EXPECT_GT(wide.Height, 5);
    TFont bold = f;
    bold.SetStyle(fsBold);
    bold.SetColor(clRed);
    EXPECT_EQ(TMiscGraphics::MeasureText(bold, "WWWWWW").Width, wide.Width);
    TFont big = f;
    big.SetSize(20);
    EXPECT_GT(TMiscGraphics::MeasureText(big, "WWWWWW").Width, wide.Width * 3 / 2);
}

TEST(BallsGraphics, CentredTextWithOutline)
{
    for (bool outline : {false, true}) {
        auto b = Filled(60, 40, RGBColor(128, 128, 128));
        TCanvas &c = b->Canvas();
        c.Brush.Style = bsClear;
        c.Font.SetColor(clBlue);
        TMiscGraphics::DrawCentredText(c, "88", 30, 20, clBlack, outline, 12);
        EXPECT_EQ(c.Font.Size(), 12);
        EXPECT_EQ(c.Font.Color(), clBlue);
        const TRect black = Ink(*b, RGBColor(128, 128, 128), clBlack);
        ASSERT_GE(black.Right, 0);
        // Centred on (30, 20) within a pixel or two.
        EXPECT_NEAR((black.Left + black.Right) / 2.0, 30, 2.5);
        EXPECT_NEAR((black.Top + black.Bottom) / 2.0, 20, 4);
        // The outline copies are white (lighter than the grey background);
        // the text itself is black.
        int light = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (GetRValue(c.Pixel(x, y)) > 200)
                    ++light;
        if (outline)
            EXPECT_GT(light, 10);
        else
            EXPECT_EQ(light, 0) << "no white without the outline";
    }
}

TEST(BallsGraphics, ValueTextSitsInTheControlsMiddle)
{
    QWidget control;
    control.resize(120, 30);
    auto b = Filled(120, 30, clWhite);
    TCanvas &c = b->Canvas();
    c.Brush.Style = bsClear;
    c.Font.SetColor(clBlack);
    c.Font.SetSize(8);
    const std::string text = "42";
    const int tw = c.TextWidth(text);
    TMiscGraphics::DrawValueText(control, c, text);
    const TRect ink = Ink(*b, clWhite);
    ASSERT_GE(ink.Right, 0);
    const int x = (120 - tw) / 2;
    const int y = (c.Font.Height() + 30) / 2;   // Height is negative: -11 at 8 points
    EXPECT_GE(ink.Left, x);
    EXPECT_LE(ink.Right, x + tw);
    EXPECT_GE(ink.Top, y);
    EXPECT_LE(ink.Bottom, y + c.TextHeight(text));
}
