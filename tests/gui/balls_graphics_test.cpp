// The shared drawing helpers: gradients, centred and value texts, measuring.
#include "display/DrawHelpers.h"
#include "platform/Graphics.h"

#include <QFontInfo>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Builds an RGB32 picture of one colour, so a drawing's result can be read pixel by pixel against
// a known background.
QImage Filled(int w, int h, const QColor &c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Bounding box of the pixels that are not `background` (and, when given,
// are `only`).
QRect Ink(const QImage &image, const QColor &background, const QColor &only = QColor())
{
    // The box starts inverted: left and top at the far edges, right and bottom at -1. The first
    // counted pixel then sets all four, and right stays -1 when nothing counts.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // A valid `only` also skips pixels of any other colour, such as blended edge pixels.
            // The default QColor() is invalid, so by default the filter is off.
            if (p == background || (only.isValid() && p != only))
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    // QRect(QPoint, QPoint) includes both corners, so one ink pixel at (3, 4) gives a 1x1 box, and
    // no ink gives a null rectangle.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QColor Grey(int v)
{
    return QColor(v, v, v);
}

} // namespace

TEST(BallsGraphics, GradientFillLinesAndRounding)
{
    // Four columns from black to white: 0, 63.75, 127.5, 191.25 rounded
    // half to even; the end colour is never drawn.
    const QColor background(0x56, 0x34, 0x12);
    // The 4x4 fill at (2, 1) on an 8x6 picture leaves background on every side, so the checks
    // below show the fill stays inside its rectangle.
    QImage b = Filled(8, 6, background);
    {
        QPainter p(&b);
        TMiscGraphics::GradientFill(p, QRect(2, 1, 4, 4), Qt::black, Qt::white, Qt::Horizontal);
    }
    // Black to white over four columns steps by 255 / 4 = 63.75, so white itself would fall on a
    // fifth column outside the rectangle.
    const int expected[] = {0, 64, 128, 191};
    for (int i = 0; i < 4; ++i)
        for (int y = 1; y < 5; ++y)
            EXPECT_EQ(b.pixelColor(2 + i, y), Grey(expected[i])) << "column " << i << " row " << y;
    EXPECT_EQ(b.pixelColor(2, 0), background);
    EXPECT_EQ(b.pixelColor(2, 5), background);
    // Column 6 is the first column right of the fill, and column 1 the last one left of it.
    EXPECT_EQ(b.pixelColor(6, 2), background);
    EXPECT_EQ(b.pixelColor(1, 2), background);

    // Rows, per channel, halves to even: red 0 -> 1 over 2 rows gives 0, 0
    // (0.5 rounds to 0); green 0 -> 3 gives 0, 2 (1.5 rounds to 2); blue
    // falls 200 -> 100 giving 200, 150.
    QImage r = Filled(3, 4, Qt::white);
    {
        QPainter p(&r);
        // Blue steps by (100 - 200) / 2 = -50 per row, so its two rows are 200 and 150.
        TMiscGraphics::GradientFill(p, QRect(0, 1, 3, 2), QColor(0, 0, 200), QColor(1, 3, 100), Qt::Vertical);
    }
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(r.pixelColor(x, 1), QColor(0, 0, 200));
        EXPECT_EQ(r.pixelColor(x, 2), QColor(0, 2, 150));
        EXPECT_EQ(r.pixelColor(x, 0), QColor(Qt::white));
        EXPECT_EQ(r.pixelColor(x, 3), QColor(Qt::white));
    }

    // An empty rectangle draws nothing.
    QImage e = Filled(4, 4, Qt::white);
    {
        QPainter p(&e);
        // Zero width here and zero height below. Both draw black on white, so any drawn pixel
        // would show up in Ink.
        TMiscGraphics::GradientFill(p, QRect(1, 1, 0, 3), Qt::black, Qt::black, Qt::Horizontal);
        TMiscGraphics::GradientFill(p, QRect(1, 2, 3, 0), Qt::black, Qt::black, Qt::Vertical);
    }
    EXPECT_TRUE(Ink(e, Qt::white).isNull());
}

TEST(BallsGraphics, MeasureTextUsesFamilyAndSizeOnly)
{
    QFont f("Liberation Sans");
    f.setPixelSize(13);
    const QSize wide = TMiscGraphics::MeasureText(f, "WWWWWW");
    const QSize thin = TMiscGraphics::MeasureText(f, "i");
    // Six W's must be wider than three i's, which holds only if the width depends on the text.
    EXPECT_GT(wide.width(), thin.width() * 3);
    EXPECT_GT(wide.height(), 5);
    QFont bold = f;
    bold.setBold(true);
    // Bold gives the same width, so the measure ignores weight.
    EXPECT_EQ(TMiscGraphics::MeasureText(bold, "WWWWWW").width(), wide.width());
    QFont big = f;
    big.setPixelSize(26);
    // Doubling the pixel size from 13 to 26 must widen the text by more than half.
    EXPECT_GT(TMiscGraphics::MeasureText(big, "WWWWWW").width(), wide.width() * 3 / 2);
}

TEST(BallsGraphics, CentredTextWithOutline)
{
    for (bool outline : {false, true}) {
        // The mid-grey background differs from both the black text and the white outline, so each
        // can be told apart.
        QImage b = Filled(60, 40, Grey(128));
        {
            QPainter p(&b);
            QFont f("Liberation Sans");
            f.setPixelSize(16);
            p.setFont(f);
            TMiscGraphics::DrawCentredText(p, "88", QPoint(30, 20), Qt::black, outline);
        }
        // Only pure black pixels count, so the outline and blended edges do not widen the box.
        const QRect black = Ink(b, Grey(128), Qt::black);
        ASSERT_FALSE(black.isNull());
        // Centred on (30, 20) within a pixel or two.
        EXPECT_NEAR((black.left() + black.right() + 1) / 2.0, 30, 2.5);
        EXPECT_NEAR((black.top() + black.bottom() + 1) / 2.0, 20, 4);
        // The outline copies are white (lighter than the grey background);
        // the text itself is black.
        int light = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (b.pixelColor(x, y).red() > 200)
                    ++light;
        if (outline)
            EXPECT_GT(light, 10);
        else
            EXPECT_EQ(light, 0) << "no white without the outline";
    }
}

TEST(BallsGraphics, ValueTextSitsInTheControlsMiddle)
{
    // The control only lends its 120x30 size; nothing is painted on it.
    QWidget control;
    control.resize(120, 30);
    QImage b = Filled(120, 30, Qt::white);
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    const QString text = "42";
    {
        QPainter p(&b);
        p.setFont(f);
        p.setPen(Qt::black);
        TMiscGraphics::DrawValueText(p, control, text);
    }
    const QRect ink = Ink(b, Qt::white);
    ASSERT_FALSE(ink.isNull());
    const QFontMetrics metrics(f);
    const int tw = metrics.horizontalAdvance(text);
    const int x = (120 - tw) / 2;
    // For pixel size 11 this gives y = (30 - 11) / 2 = 9.
    const int y = (30 - 11) / 2;   // the characters' height centred
    EXPECT_GE(ink.left(), x);
    EXPECT_LE(ink.right() + 1, x + tw);
    EXPECT_GE(ink.top(), y);
    // The ink must fit in the box from y down to y plus the font's line height.
    EXPECT_LE(ink.bottom() + 1, y + metrics.height());
}
