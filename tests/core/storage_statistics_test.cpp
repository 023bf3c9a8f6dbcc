// The model behind the statistics chart: counts equal to the history's,
// the numbers not picked for longest, the evenness test.
#include "core/storage/PickStatistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Known values: closed forms for whole and half-whole a (computed by hand:
// Q(n, x) = e^-x * sum x^k / k! for k < n; Q(1/2, x) = erfc(sqrt x);
// Q(3/2, x) = erfc(sqrt x) + 2 sqrt(x / pi) e^-x) and chi-square tables.
TEST(StorageStatistics, GammaTailMatchesKnownValues)
{
    struct Case {
        double a, x, q;
    } cases[] = {
        {1, 2, 0.1353352832366127},          // e^-2
        {3, 2, 0.6766764161830635},          // 5 e^-2
        {0.5, 1, 0.15729920705028513},       // erfc(1)
        {1.5, 3, 0.11161022509471256},
        {1.5, 6, 0.007383160505359771},
        {5, 23.209251158954356 / 2, 0.01},   // chi-square, 10 degrees, 1 %
        {30, 30, 0.47571698610632},          // the continued fraction's side
        {100, 100, 0.48670120172085135},
        {2, 0, 1},
        {0.5, 800, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(RegularizedGammaQ(c.a, c.x), c.q, 1e-12 + 1e-10 * c.q) << c.a << ", " << c.x;
    EXPECT_NEAR(ChiSquareP(3.841458820694124, 1), 0.05, 1e-12);
    EXPECT_NEAR(ChiSquareP(9.487729036781154, 4), 0.05, 1e-12);
    EXPECT_TRUE(std::isnan(RegularizedGammaQ(0, 1)));
    EXPECT_TRUE(std::isnan(RegularizedGammaQ(1, -1)));
    EXPECT_EQ(ChiSquareP(5, 0), 1);
}

THistoryRow Row(const std::string &profile, std::vector<int> numbers, std::vector<int> sizes)
{
    THistoryRow row;
    row.Date = "2026-12-17";
    row.Time = "10:00:00";
    row.Profile = profile;
    row.Numbers = std::move(numbers);
    row.GroupSizes = std::move(sizes);
    return row;
}

TPickPool Pool(int count, int low, int high, bool reuse = false)
{
    TPickPool pool;
    pool.Count = count;
    for (int n = low; n <= high; ++n)
        pool.Numbers.push_back(n);
    pool.Reuse = reuse;
    return pool;
}

// The chart's counts are the history's: every number of the profile's rows
// counted once in its group's pool; other profiles' rows, and numbers the
// pool no longer holds, are not.
TEST(StorageStatistics, CountsEqualTheHistory)
{
    const std::vector<TPickPool> pools = {Pool(3, 1, 6), Pool(1, 1, 3, true)};
    struct Case {
        const char *what;
        std::deque<THistoryRow> rows;
        std::vector<int> main, bonus; // counts of 1..6 and 1..3
        int rows_, outside;
        std::vector<int> longest, since;
    } cases[] = {
        {"none", {}, {0, 0, 0, 0, 0, 0}, {0, 0, 0}, 0, 0, {1, 2, 3}, {0, 0, 0, 0, 0, 0}},
        {"one pick",
         {Row("g", {5, 1, 3, 2}, {3, 1})},
         {1, 0, 1, 0, 1, 0},
         {0, 1, 0},
         1,
         0,
         {2, 4, 6},
         {0, 1, 0, 1, 0, 1}},
        {"several, other profiles left out",
         {Row("g", {5, 1, 3, 2}, {3, 1}), Row("other", {1, 2, 3, 1}, {3, 1}), Row("g", {1, 2, 6, 2}, {3, 1}),
          Row("g", {1, 4, 5, 3}, {3, 1})},
         {3, 1, 1, 1, 2, 1},
         {0, 2, 1},
         3,
         0,
         {3, 2, 6},
         {0, 1, 2, 0, 0, 1}},
        {"a row without its bonus, a number out of the pool",
         {Row("g", {1, 2, 9}, {3}), Row("g", {2, 3, 4, 3}, {3, 1})},
         {1, 2, 1, 1, 0, 0},
         {0, 0, 1},
         2,
         1,
         {5, 6, 1},
         {1, 0, 0, 0, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TPickStatistics stats = CountPicks(c.rows, "g", pools);
        ASSERT_EQ(stats.Pools.size(), 2u);
        EXPECT_EQ(stats.Rows, c.rows_);
        EXPECT_EQ(stats.Pools[0].Counts, c.main);
        EXPECT_EQ(stats.Pools[1].Counts, c.bonus);
        EXPECT_EQ(stats.Pools[0].Outside, c.outside);
        EXPECT_EQ(stats.Pools[0].SinceSeen, c.since);
        EXPECT_EQ(stats.Pools[0].LongestUnseen(3), c.longest);
        // The counts add up to what the rows hold.
        int numbers = 0;
        for (const THistoryRow &row : c.rows)
            if (row.Profile == "g")
                numbers += int(row.Numbers.size());
        int counted = stats.Pools[0].Outside + stats.Pools[1].Outside;
        for (const auto &s : stats.Pools)
            for (const int n : s.Pool.Numbers)
                counted += s.CountOf(n);
        EXPECT_EQ(counted, numbers);
        EXPECT_EQ(stats.Evenness, TEvenness::TooFew);
        EXPECT_EQ(stats.Sentence(), "Too few picks yet to tell whether the numbers come up evenly.");
    }
}

std::deque<THistoryRow> Repeated(std::initializer_list<std::pair<std::vector<int>, int>> picks)
{
    std::deque<THistoryRow> rows;
    for (const auto &[numbers, times] : picks)
        for (int i = 0; i < times; ++i)
            rows.push_back(Row("g", numbers, {int(numbers.size())}));
    return rows;
}

// Chi-square by hand: expected = picked / N; sum (O - E)^2 / E, times
// (N - 1) / (N - K) for K numbers a pick; p from the table above.
TEST(StorageStatistics, EvennessIsAChiSquareTest)
{
    struct Case {
        const char *what;
        TPickPool pool;
        std::deque<THistoryRow> rows;
        double chiSquare, p;
        TEvenness evenness;
        const char *sentence;
    } cases[] = {
        // 1 of 2: counts 22, 18; E 20; (4 + 4) / 20 = 0.4; p = erfc(sqrt 0.2).
        {"even", Pool(1, 1, 2), Repeated({{{1}, 22}, {{2}, 18}}), 0.4, 0.5270892568655381, TEvenness::Even,
         "The numbers come up as even as chance would give."},
        // 30, 10: (100 + 100) / 20 = 10; p = erfc(sqrt 5).
        {"uneven", Pool(1, 1, 2), Repeated({{{1}, 30}, {{2}, 10}}), 10, 0.0015654022580025488, TEvenness::Uneven,
         "Some numbers come up more often than others: uneven beyond chance."},
        // 2 of 4: counts 16, 12, 8, 4; E 10; 80 / 10 = 8, times 3 / 2 = 12;
        // 3 degrees: p = Q(3/2, 6).
        {"two a pick", Pool(2, 1, 4), Repeated({{{1, 2}, 12}, {{3, 4}, 4}, {{1, 3}, 4}}), 12, 0.007383160505359771,
         TEvenness::Uneven, "Some numbers come up more often than others: uneven beyond chance."},
        // 1 of 4, counts 3, 1, 0, 0: chi-square 6, p = Q(3/2, 3), but 1
        // expected a number is too few to tell.
        {"too few", Pool(1, 1, 4), Repeated({{{1}, 3}, {{2}, 1}}), 6, 0.11161022509471256, TEvenness::TooFew,
         "Too few picks yet to tell whether the numbers come up evenly."},
        // Every number in every pick: nothing uneven is possible.
        {"all of the pool", Pool(3, 1, 3), Repeated({{{1, 2, 3}, 10}}), 0, 1, TEvenness::Even,
         "The numbers come up as even as chance would give."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TPickStatistics stats = CountPicks(c.rows, "g", {c.pool});
        const TPoolStatistics &s = stats.Pools[0];
        EXPECT_NEAR(s.ChiSquare, c.chiSquare, 1e-9);
        EXPECT_EQ(s.Freedom, int(c.pool.Numbers.size()) - 1);
        EXPECT_NEAR(s.P, c.p, 1e-12);
        EXPECT_EQ(s.Evenness, c.evenness);
        EXPECT_EQ(stats.Evenness, c.evenness);
        EXPECT_EQ(stats.Sentence(), c.sentence);
    }
    // Over two pools one needs p below 0.01 / 2: 0.0074 is not uneven then.
    std::deque<THistoryRow> two;
    for (const THistoryRow &row : Repeated({{{1, 2}, 12}, {{3, 4}, 4}, {{1, 3}, 4}})) {
        THistoryRow withBonus = row;
        withBonus.Numbers.push_back(withBonus.Numbers[0] == 3 ? 2 : 1 + int(two.size() % 2));
        withBonus.GroupSizes = {2, 1};
        two.push_back(withBonus);
    }
    const TPickStatistics both = CountPicks(two, "g", {Pool(2, 1, 4), Pool(1, 1, 2, true)});
    EXPECT_EQ(both.Pools[0].Evenness, TEvenness::Uneven);
    EXPECT_EQ(both.Pools[1].Evenness, TEvenness::Even);
    EXPECT_EQ(both.Evenness, TEvenness::Even);
}

} // namespace
