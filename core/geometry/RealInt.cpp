/*
 * Converts integers and doubles into 15-bit fixed point and back; both inward conversions first
 * pass CheckRange, which throws outside -65536 to just below 65536.
 */
#include "core/geometry/RealInt.h"

#include <cmath>

namespace {
constexpr std::int32_t Limit = 65536;

void CheckRange(double x)
{
    if (!(x < Limit)) // also catches NaN
        throw E_RealIntegerError("value too big for RealInteger");
    if (x < -Limit)
        throw E_RealIntegerError("value too small for RealInteger");
}
} // namespace

RealInteger IntToRealInt(std::int32_t n)
{
    CheckRange(n);
    // Shifting as unsigned keeps a negative n defined: -1 becomes -32768.
    return RealInteger(std::uint32_t(n) << 15);
}

RealInteger FloatToRealInt(double x)
{
    CheckRange(x);
    return RealInteger(std::trunc(x * 32768.0));
}

std::int32_t RealIntToInt(RealInteger v)
{
    return std::int32_t(std::uint32_t(v) >> 15);
}
