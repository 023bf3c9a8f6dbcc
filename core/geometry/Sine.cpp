#include "core/geometry/Sine.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Empty = -10.0; // no sine or cosine takes this value
constexpr int Slots = 361;

double g_sines[Slots];
double g_cosines[Slots];

struct CacheInit {
    CacheInit() { ResetTrigCache(); }
} g_cacheInit;

// The whole degree 0..360 that angle a is read at, or -1 when a is not a
// finite number.
int DegreeSlot(double a)
{
    if (!std::isfinite(a))
        return -1;
    double d = std::trunc(a);
    if (d > 360)
        d = std::fmod(d - 1, 360.0) + 1; // 361 -> 1, 720 -> 360
    else if (d < 0) {
        d = std::fmod(d, 360.0);
        if (d < 0)
            d += 360;
    }
    return int(d);
}

double Cached(double *table, double a, double (*f)(double))
{
    const int d = DegreeSlot(a);
    if (d < 0)
        return f(a);
    if (table[d] == Empty)
        table[d] = f(d * std::numbers::pi / 180.0);
    return table[d];
}

} // namespace

void ResetTrigCache()
{
    for (int i = 0; i < Slots; ++i) {
        g_sines[i] = Empty;
        g_cosines[i] = Empty;
    }
}

double Sine(double a)
{
    return Cached(g_sines, a, [](double x) { return std::sin(x); });
}

double Cosine(double a)
{
    return Cached(g_cosines, a, [](double x) { return std::cos(x); });
}
