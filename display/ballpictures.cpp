#include "display/ballpictures.h"

#include <algorithm>
#include <cmath>

namespace {

struct Shade {
    double diffuse;   // 0..1, light falling on the surface
    double specular;  // 0..1, the highlight
    double radius;    // 0 at the centre, 1 at the rim (capped at 1)
};

// Lighting of the sphere seen at pixel (x, y) of a size x size picture.
Shade ShadeAt(int x, int y, int size)
{
    const double c = size / 2.0;
    double dx = (x + 0.5 - c) / c;
    double dy = (y + 0.5 - c) / c;
    double r2 = dx * dx + dy * dy;
    if (r2 > 1.0) {
        const double r = std::sqrt(r2);
        dx /= r;
        dy /= r;
        r2 = 1.0;
    }
    const double nz = std::sqrt(std::max(0.0, 1.0 - r2));
    // Light from the upper left, in front.
    double lx = -0.45, ly = -0.55, lz = 0.70;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll;
    ly /= ll;
    lz /= ll;
    const double diffuse = std::max(0.0, dx * lx + dy * ly + nz * lz);
    // Half-way vector between the light and the viewer (0, 0, 1).
    double hx = lx, hy = ly, hz = lz + 1.0;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double nh = std::max(0.0, (dx * hx + dy * hy + nz * hz) / hl);
    return {diffuse, std::pow(nh, 40.0), std::sqrt(r2)};
}

int Clamp255(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

template <class F> QImage Paint(int size, F colourAt)
{
    size = std::max(size, 1);
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size; ++x)
            line[x] = colourAt(ShadeAt(x, y, size));
    }
    return img;
}

// Lighting straight from the front-left onto the middle of the ball gives
// this much diffuse light; the grey sphere shows MidGrey there.
const double CentreDiffuse = 0.70 / std::sqrt(0.45 * 0.45 + 0.55 * 0.55 + 0.70 * 0.70);

} // namespace

QImage TBallPictures::GreySphere(int size)
{
    return Paint(size, [](const Shade &s) {
        double g = MidGrey * (0.2 + 0.8 * s.diffuse) / (0.2 + 0.8 * CentreDiffuse);
        g += (255.0 - g) * s.specular;
        const int v = Clamp255(g);
        return qRgb(v, v, v);
    });
}

QImage TBallPictures::FlashBall(int size)
{
    return Paint(size, [](const Shade &s) {
        // White in the middle, yellow half way out, orange at the rim; the
        // light adds a little depth.
        const double t = s.radius;
        double r = 255.0;
        double g = t < 0.5 ? 255.0 - 70.0 * (t / 0.5) : 185.0 - 95.0 * ((t - 0.5) / 0.5);
        double b = t < 0.5 ? 230.0 * (1.0 - t / 0.5) : 0.0;
        const double light = 0.85 + 0.15 * s.diffuse;
        r *= light;
        g *= light;
        b *= light;
        r += (255.0 - r) * s.specular;
        g += (255.0 - g) * s.specular;
        b += (255.0 - b) * s.specular;
        return qRgb(Clamp255(r), Clamp255(g), Clamp255(b));
    });
}

QImage TBallPictures::BlackBall(int size)
{
    return Paint(size, [](const Shade &s) {
        double g = 8.0 + 42.0 * s.diffuse;
        g += (255.0 - g) * s.specular;
        const int v = Clamp255(g);
        return qRgb(v, v, v);
    });
}
