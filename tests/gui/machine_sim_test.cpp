// The simulator's statistics: the chi-square tail probability and the test of
// picked-number counts against a uniform pick.
#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(MachineSim, ChiSquareTailMatchesClosedForms)
{
    // df 2: exp(-x/2); df 1: erfc(sqrt(x/2)); df 4: (1 + x/2) exp(-x/2).
    for (double x : {0.0, 0.01, 0.5, 1.0, 2.0, 3.5, 7.0, 15.0, 40.0}) {
        EXPECT_NEAR(ChiSquarePValue(x, 2), std::exp(-x / 2), 1e-12) << x;
        EXPECT_NEAR(ChiSquarePValue(x, 1), std::erfc(std::sqrt(x / 2)), 1e-12) << x;
        EXPECT_NEAR(ChiSquarePValue(x, 4), (1 + x / 2) * std::exp(-x / 2), 1e-12) << x;
    }
    // Tabulated critical values: P(chi2_48 >= 65.171) = 0.05, P(chi2_48 >= 73.683) = 0.01.
    EXPECT_NEAR(ChiSquarePValue(65.171, 48), 0.05, 5e-4);
    EXPECT_NEAR(ChiSquarePValue(73.683, 48), 0.01, 2e-4);
    EXPECT_NEAR(ChiSquarePValue(47.335, 48), 0.5, 1e-3);
    EXPECT_EQ(ChiSquarePValue(3, 0), 1.0);
}

TEST(MachineSim, CountsAgainstAUniformPick)
{
    std::vector<int> inPlay;
    for (int n = 1; n <= 49; ++n)
        inPlay.push_back(n);
    std::vector<long long> counts(201, 0);

    // Perfectly even counts: statistic 0, p-value 1.
    for (int n : inPlay)
        counts[std::size_t(n)] = 600;
    TChiSquare even = ChiSquareUniform(counts, inPlay, 600.0 * 49 / 6);
    EXPECT_EQ(even.DegreesOfFreedom, 48);
    EXPECT_DOUBLE_EQ(even.Pearson, 0);
    EXPECT_DOUBLE_EQ(even.PValue, 1);

    // Uneven counts: Pearson's sum, scaled by 48/43 for six different
    // numbers a pick.
    counts[1] = 700;
    counts[2] = 500;
    const double picks = 600.0 * 49 / 6;
    TChiSquare c = ChiSquareUniform(counts, inPlay, picks);
    const double expected = 600.0;
    const double pearson = 2 * 100.0 * 100.0 / expected;
    EXPECT_NEAR(c.Pearson, pearson, 1e-9);
    EXPECT_NEAR(c.Statistic, pearson * 48 / 43, 1e-9);
    EXPECT_NEAR(c.PValue, ChiSquarePValue(pearson * 48 / 43, 48), 1e-12);

    // Numbers outside the set in play are not counted.
    counts[100] = 1000000;
    EXPECT_NEAR(ChiSquareUniform(counts, inPlay, picks).Pearson, pearson, 1e-9);

    // A pick of every number leaves nothing to test.
    std::vector<long long> all(201, 10);
    TChiSquare full = ChiSquareUniform(all, inPlay, 10);
    EXPECT_EQ(full.Statistic, 0);
    EXPECT_EQ(full.PValue, 1);
}
