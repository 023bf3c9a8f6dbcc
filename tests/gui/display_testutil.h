#pragma once
// Test helpers shared by the tests of the display controls.
#include <QImage>

#include <cstdlib>

// The share of the pixels of a picture drawn at scale 1 that a picture of
// the same content drawn at twice the pixels each way shows at the same
// place (sampled at the second pixel of each 2 x 2 block), in nearly the same
// colour: shaded balls drawn at two sizes differ a little in every pixel.
inline double SameAtTwice(const QImage &one, const QImage &two)
{
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
               std::abs(qBlue(a) - qBlue(b)) <= 24;
    };
    int same = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            same += near(one.pixel(x, y), two.pixel(2 * x + 1, 2 * y + 1));
    return double(same) / (one.width() * one.height());
}

// A control laid out at a layout scale and drawn at a pixel density.
struct TScaleCase {
    const char *Name;
    double Layout;
    double Density;
};
