// The simulator's statistics: the chi-square tail probability and the test of
// picked-number counts against a uniform pick.
#include "sim/Simulation.h"
#include "storage_testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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

TEST(MachineSim, TrendOfCountAgainstNumber)
{
    std::vector<long long> counts(201, 0);
    const std::vector<int> inPlay = {1, 2, 3};
    // x = -1, 0, 1 and T = 20; s2 = 2/3. One number a pick (300 picks):
    // variance 300 * 2/3 = 200; two a pick (150 picks): 300 * 2/3 * 1/2 = 100.
    counts[1] = 90;
    counts[2] = 100;
    counts[3] = 110;
    const TTrend one = CountTrend(counts, inPlay, 300);
    EXPECT_NEAR(one.Z, 20 / std::sqrt(200.0), 1e-12);
    EXPECT_NEAR(one.RelativeChange, 0.2, 1e-12);
    EXPECT_NEAR(CountTrend(counts, inPlay, 150).Z, 2.0, 1e-12);
    // Falling counts give a negative z; level or symmetric ones none.
    std::swap(counts[1], counts[3]);
    EXPECT_NEAR(CountTrend(counts, inPlay, 300).Z, -20 / std::sqrt(200.0), 1e-12);
    counts[1] = counts[3] = 110;
    EXPECT_EQ(CountTrend(counts, inPlay, 300).Z, 0);
    // Every number in every pick: nothing can vary.
    counts[1] = counts[2] = counts[3] = 100;
    EXPECT_EQ(CountTrend(counts, inPlay, 100).Z, 0);
    EXPECT_EQ(CountTrend(counts, {2}, 100).Z, 0);
}

// A seeded run of the default profile (randomness on) through the real
// machine: no number may come out clearly more often than another. Before
// balls dropped in a new random order every pick and ties went to a random
// ball, this run gave a chi-square of 289 (p = 0); a fair machine gives 48
// on average with a standard deviation of about 10.
TEST(MachineSim, SeededPicksFavourNoNumber)
{
    TSimProfile sp;
    std::string error;
    ASSERT_TRUE(LoadSimProfile("", "", sp, error)) << error;
    ASSERT_TRUE(sp.Prefs->Randomness);
    const long long picks = 3000;
    const TSimRun run = RunSimPicks(*sp.Prefs, picks, true, 1);
    EXPECT_EQ(run.Unfinished, 0);
    EXPECT_EQ(run.ShortPicks, 0);
    const std::vector<int> inPlay = NumbersInPlay(*sp.Prefs);
    ASSERT_EQ(inPlay.size(), 49u);
    long long total = 0;
    for (int n : inPlay)
        total += run.Counts[std::size_t(n)];
    EXPECT_EQ(total, picks * 6);
    const TChiSquare cs = ChiSquareUniform(run.Counts, inPlay, double(picks));
    EXPECT_LT(cs.Statistic, 100) << "p " << cs.PValue;
    EXPECT_LT(std::fabs(CountTrend(run.Counts, inPlay, double(picks)).Z), 4);
}

// A seeded run on three threads counts exactly what one thread counts, stage
// by stage too, and a thread's own generator leaves the shared one alone.
TEST(MachineSim, JobsCountWhatOneJobCounts)
{
    StorageTempDir dir;
    const std::string path = dir.File("two-stages.ini");
    WriteFileBytes(path, "[config]\nprofile=p\n[pPreferences]\nfrom=20\nSelect these many=4\nUse Sequences=1\n"
                         "[pSequences]\ncount=2\n1.type=1\n1.howmany=3\n1.data=1|20\n1.name=first\n"
                         "2.type=1\n2.howmany=1\n2.data=1|5\n2.reuse=1\n2.name=second\n");
    TSimProfile sp;
    std::string error;
    ASSERT_TRUE(LoadSimProfile(path, "", sp, error)) << error;
    SetFixedRandomSeed(77);
    const double shared = RandomReal();
    const TSimRun one = RunSimPicks(*sp.Prefs, 40, true, 3, 1);
    SetFixedRandomSeed(77);
    const TSimRun three = RunSimPicks(*sp.Prefs, 40, true, 3, 3);
    // The workers drew from their own generators: the main thread's stream
    // is where the seed put it.
    EXPECT_EQ(RandomReal(), shared);
    ClearFixedRandomSeed();
    EXPECT_EQ(three.Counts, one.Counts);
    EXPECT_EQ(three.StageCounts, one.StageCounts);
    EXPECT_EQ(three.Frames, one.Frames);
    EXPECT_EQ(three.Picks, 40);
    ASSERT_EQ(one.StageCounts.size(), 3u); // rules 1 and 2 (index 0: the rules never ran out)
    // Each ball counts in the stage that took it (the second stage may take
    // a ball the first left in the drum).
    long long first = 0, second = 0, secondInRange = 0;
    for (int n = 0; n <= TMachineModel::MaxBall; ++n) {
        first += one.StageCounts[1][std::size_t(n)];
        second += one.StageCounts[2][std::size_t(n)];
        if (n >= 1 && n <= 5)
            secondInRange += one.StageCounts[2][std::size_t(n)];
    }
    EXPECT_TRUE(one.StageCounts[0].empty());
    EXPECT_EQ(first, 40 * 3);
    EXPECT_EQ(second, 40);
    EXPECT_GT(secondInRange, 0);
    const std::vector<TSimStage> stages = SimStages(*sp.Prefs);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1].Numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stages[0].HowMany, 3);
}
