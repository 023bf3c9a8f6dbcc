// Sine/cosine cache, vectors and fixed point.
#include "core/geometry/RealInt.h"
#include "core/geometry/Sine.h"
#include "core/geometry/Vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Turns degrees into radians so the expected values can come straight from std::sin and std::cos.
double Rad(double deg) { return deg * std::numbers::pi / 180.0; }

TEST(StorageTrig, WholeDegreesAndTurns)
{
    // The cache is cleared first so that entries filled by an earlier test cannot decide this
    // test's results.
    ResetTrigCache();
    EXPECT_DOUBLE_EQ(Sine(90), 1.0);
    EXPECT_DOUBLE_EQ(Cosine(180), -1.0);
    EXPECT_NEAR(Sine(360), 0.0, 1e-12);
    EXPECT_NEAR(Sine(0), 0.0, 1e-12);
    EXPECT_EQ(Cosine(365), Cosine(5));
    EXPECT_EQ(Sine(720), Sine(360));
    // Fractional degrees are dropped, so 30.7 reads the entry for 30, whose sine is 0.5.
    EXPECT_NEAR(Sine(30.7), 0.5, 1e-12);
    EXPECT_EQ(Sine(30.7), Sine(30));
    EXPECT_EQ(Sine(361), Sine(1));
    for (int d = 0; d <= 360; ++d) {
        EXPECT_DOUBLE_EQ(Sine(d), std::sin(Rad(d))) << d;
        EXPECT_DOUBLE_EQ(Cosine(d), std::cos(Rad(d))) << d;
    }
}

TEST(StorageTrig, CacheDoesNotDependOnCallOrder)
{
    ResetTrigCache();
    // Right after a reset, 400 is the first angle asked for; it must yield the same value as 40,
    // so a wrapped angle fills the same entry correctly.
    const double first = Sine(400);
    EXPECT_DOUBLE_EQ(first, std::sin(Rad(40)));
    EXPECT_DOUBLE_EQ(Sine(40), std::sin(Rad(40)));
    ResetTrigCache();
    EXPECT_DOUBLE_EQ(Cosine(40), std::cos(Rad(40)));
    EXPECT_DOUBLE_EQ(Cosine(400), std::cos(Rad(40)));
}

TEST(StorageTrig, OutOfDomainAnglesStaySafe)
{
    ResetTrigCache();
    // Negative angles wrap too: -90 gives -1, and -370 lands on 350.
    EXPECT_DOUBLE_EQ(Sine(-90), -1.0);
    EXPECT_EQ(Cosine(-370), Cosine(350));
    // The expected angle is reduced into 1..360 by fmod(x - 1, 360) + 1, so even 1e300 lands on a
    // table entry.
    EXPECT_EQ(Sine(1e300), Sine(std::fmod(1e300 - 1, 360.0) + 1));
    // NaN and infinity come back as NaN instead of picking an entry.
    EXPECT_TRUE(std::isnan(Sine(NAN)));
    EXPECT_TRUE(std::isnan(Cosine(INFINITY)));
}

TEST(StorageVectors, Operations)
{
    const auto &V = VectorFunctions;
    TVector a = V.Make(1, 2, 3), b = V.Make(-4, 0.5, 2);
    TVector s = V.Add(a, b);
    EXPECT_EQ(s.x, -3);
    EXPECT_EQ(s.y, 2.5);
    EXPECT_EQ(s.z, 5);
    TVector n = V.Negate(a);
    EXPECT_EQ(n.x, -1);
    EXPECT_EQ(n.y, -2);
    EXPECT_EQ(n.z, -3);
    // 1*-4 + 2*0.5 + 3*2 gives 3.
    EXPECT_EQ(V.Dot(a, b), -4 + 1 + 6);
    EXPECT_EQ(V.LengthSquared(a), 14);
    // The copy is separate: changing c.x leaves a.x at 1.
    TVector c = V.Copy(a);
    c.x = 9;
    EXPECT_EQ(c.x, 9);
    EXPECT_EQ(c.y, 2);
    EXPECT_EQ(a.x, 1);
    TVector v = V.Make(3, 4, 0);
    EXPECT_EQ(V.Length(v), 5);
    // A 3-4-5 vector divided by its length 5 gives 0.6 and 0.8.
    V.Normalise(v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    EXPECT_EQ(v.z, 0);
}

TEST(StorageVectors, PointInRectIsStrict)
{
    struct R {
        int left, top, right, bottom;
    } r{10, 20, 30, 40};
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {15, 25, true}, {10, 25, false}, {30, 25, false}, {15, 20, false},
        {15, 40, false}, {10.001, 39.999, true}, {5, 25, false}, {15, 45, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TVectorfunctions::PointInRect(c.x, c.y, r), c.inside) << c.x << "," << c.y;
}

TEST(StorageRealInt, Conversions)
{
    // One whole unit is 32768, so 0.5 is 16384.
    EXPECT_EQ(IntToRealInt(1), 32768);
    EXPECT_EQ(IntToRealInt(0), 0);
    EXPECT_EQ(IntToRealInt(-1), -32768);
    // -65536 * 32768 is exactly INT32_MIN, the lowest whole value that fits.
    EXPECT_EQ(IntToRealInt(-65536), INT32_MIN);
    EXPECT_EQ(IntToRealInt(65535), 65535 * 32768);
    EXPECT_EQ(RealIntToInt(IntToRealInt(100)), 100);
    EXPECT_EQ(FloatToRealInt(0.5), 16384);
    // 1.99999 * 32768 is about 65535.67, which is cut toward zero to 65535.
    EXPECT_EQ(FloatToRealInt(1.99999), 65535);
    EXPECT_EQ(FloatToRealInt(-0.5), -16384);
    EXPECT_EQ(FloatToRealInt(-1.99999), -65535);
    EXPECT_EQ(RealIntToInt(FloatToRealInt(7.9)), 7);
    // A negative value shifts as an unsigned pattern.
    EXPECT_EQ(RealIntToInt(-32768), 131071);
    // 65536 * 32768 would be 2^31, one past INT32_MAX, so it throws.
    for (double big : {65536.0, 65536.5, 1e12, double(INFINITY), double(NAN)})
        EXPECT_THROW(FloatToRealInt(big), E_RealIntegerError) << big;
    for (double small : {-65536.5, -1e12, -double(INFINITY)})
        EXPECT_THROW(FloatToRealInt(small), E_RealIntegerError) << small;
    try {
        IntToRealInt(65536);
        ADD_FAILURE() << "no error";
    } catch (const E_RealIntegerError &e) {
        EXPECT_STREQ(e.what(), "value too big for RealInteger");
    }
    // -65537 is one below the lowest whole value that fits.
    EXPECT_THROW(IntToRealInt(-65537), E_RealIntegerError);
}

} // namespace
