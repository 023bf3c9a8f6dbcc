#pragma once
// Test helpers shared by the tests of the display controls.
#include <QImage>

#include <algorithm>
#include <initializer_list>

// The share of the pixels of a picture drawn at scale 1 that a picture of
// the same content drawn at twice the pixels each way shows at the same
// place, in nearly the same colour: shaded balls drawn at two sizes differ a
// little in every pixel. A pixel matches when each of its channels lies
// within the range its 2 x 2 block spans (give or take a little): a smoothed
// edge covers a pixel partly at one size and the block's pixels wholly or
// not at all at the other.
inline double SameAtTwice(const QImage &one, const QImage &two)
{
    constexpr int Tolerance = 24;
    const auto within = [](int v, std::initializer_list<int> block) {
        return v >= std::min(block) - Tolerance && v <= std::max(block) + Tolerance;
    };
    int same = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b[] = {two.pixel(2 * x, 2 * y), two.pixel(2 * x + 1, 2 * y), two.pixel(2 * x, 2 * y + 1),
                              two.pixel(2 * x + 1, 2 * y + 1)};
            same += within(qRed(a), {qRed(b[0]), qRed(b[1]), qRed(b[2]), qRed(b[3])}) &&
                    within(qGreen(a), {qGreen(b[0]), qGreen(b[1]), qGreen(b[2]), qGreen(b[3])}) &&
                    within(qBlue(a), {qBlue(b[0]), qBlue(b[1]), qBlue(b[2]), qBlue(b[3])});
        }
    return double(same) / (one.width() * one.height());
}

// A control laid out at a layout scale and drawn at a pixel density.
struct TScaleCase {
    const char *Name;
    double Layout;
    double Density;
};
