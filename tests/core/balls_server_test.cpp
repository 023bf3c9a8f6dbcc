// The ball server's drop orders and its lazy rebuild.
#include "core/machine/BallServer.h"
#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

std::shared_ptr<TIntList> Balls(std::initializer_list<int> numbers)
{
    auto l = std::make_shared<TIntList>();
    for (int n : numbers)
        l->SetValue(n, 1);
    return l;
}

std::shared_ptr<TIntList> Range(int from, int to)
{
    auto l = std::make_shared<TIntList>();
    for (int n = from; n <= to; ++n)
        l->SetValue(n, 1);
    return l;
}

// Every ball the server serves until it runs dry, then one more call that
// must give -1 again.
std::vector<int> Drain(TBallServer &s)
{
    std::vector<int> out;
    for (int guard = 0; guard < 300; ++guard) {
        const int b = s.NextBall();
        if (b == -1)
            break;
        out.push_back(b);
    }
    EXPECT_EQ(s.NextBall(), -1);
    return out;
}

std::vector<int> Served(int max, int columns, const TIntList &available, bool zero,
                        TLotteryDropStyle style)
{
    TBallServer s;
    s.Configure(max, columns, available, zero, style);
    return Drain(s);
}

} // namespace

TEST(BallsServer, StartsEmptyAndDirtyWithDefaults)
{
    TBallServer s;
    EXPECT_EQ(s.DropStyle(), ldsNormal);
    EXPECT_FALSE(s.StartAtZero());
    EXPECT_EQ(s.MaxNumber(), 49);
    EXPECT_EQ(s.TicketColumns(), 5);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(s.Available().Quiet);
    EXPECT_TRUE(s.Queue().Quiet);
    EXPECT_EQ(s.NextBall(), -1);
    EXPECT_FALSE(s.Dirty());
}

TEST(BallsServer, ColumnOrdersFollowTheTicketLayout)
{
    std::vector<int> columns, snake;
    // Column c (0-based) of 1..49 in 5 columns, bottom row first; the last
    // column's bottom cell (50) does not exist.
    const std::vector<std::vector<int>> bottomUp = {
        {46, 41, 36, 31, 26, 21, 16, 11, 6, 1}, {47, 42, 37, 32, 27, 22, 17, 12, 7, 2},
        {48, 43, 38, 33, 28, 23, 18, 13, 8, 3}, {49, 44, 39, 34, 29, 24, 19, 14, 9, 4},
        {45, 40, 35, 30, 25, 20, 15, 10, 5}};
    for (size_t c = 0; c < bottomUp.size(); ++c) {
        columns.insert(columns.end(), bottomUp[c].begin(), bottomUp[c].end());
        if (c % 2 == 0)
            snake.insert(snake.end(), bottomUp[c].begin(), bottomUp[c].end());
        else
            snake.insert(snake.end(), bottomUp[c].rbegin(), bottomUp[c].rend());
    }
    ASSERT_EQ(columns.size(), 49u);
    EXPECT_EQ(Served(49, 5, *Range(1, 49), false, ldsColumns), columns);
    EXPECT_EQ(Served(49, 5, *Range(1, 49), false, ldsColumnsSnake), snake);
    EXPECT_EQ((std::vector<int>(snake.begin() + 10, snake.begin() + 13)),
              (std::vector<int> {2, 7, 12}));

    struct Case {
        int max, cols;
        bool zero;
        TLotteryDropStyle style;
        std::shared_ptr<TIntList> available;
        std::vector<int> expected;
    } cases[] = {
        // 0..9 in 3 columns: rows {0,1,2} {3,4,5} {6,7,8} {9}.
        {9, 3, true, ldsColumns, Range(0, 9), {9, 6, 3, 0, 7, 4, 1, 8, 5, 2}},
        {9, 3, true, ldsColumnsSnake, Range(0, 9), {9, 6, 3, 0, 1, 4, 7, 8, 5, 2}},
        // Gaps in the set are skipped, numbers outside first..max never served.
        {9, 3, false, ldsColumns, Balls({0, 1, 5, 9, 12}), {1, 5, 9}},
        {9, 3, false, ldsColumnsSnake, Balls({1, 2, 4, 7, 8}), {7, 4, 1, 2, 8}},
        // One column is top-down order reversed.
        {4, 1, false, ldsColumns, Range(1, 4), {4, 3, 2, 1}},
        {4, 1, false, ldsColumnsSnake, Range(1, 4), {4, 3, 2, 1}},
        // More columns than numbers: one row.
        {3, 10, false, ldsColumnsSnake, Range(1, 3), {1, 2, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Served(c.max, c.cols, *c.available, c.zero, c.style), c.expected)
            << "max " << c.max << " cols " << c.cols << " style " << int(c.style);
}

TEST(BallsServer, AscendingAndDescendingOrders)
{
    EXPECT_EQ(Served(9, 5, *Range(0, 9), true, ldsNormal),
              (std::vector<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Served(9, 5, *Range(0, 9), false, ldsNormal),
              (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Served(49, 5, *Balls({3, 17, 40}), false, ldsHighestFirst),
              (std::vector<int> {40, 17, 3}));
    EXPECT_EQ(Served(200, 10, *Balls({0, 200, 100}), true, ldsHighestFirst),
              (std::vector<int> {200, 100, 0}));
    // A value other than 1 is not "available".
    auto mixed = Range(1, 6);
    mixed->SetValue(2, 0);
    mixed->SetValue(4, 2);
    EXPECT_EQ(Served(6, 5, *mixed, false, ldsNormal), (std::vector<int> {1, 3, 5, 6}));
    // Nothing in range: -1 at once, whatever the order.
    for (auto style : {ldsNormal, ldsRandom, ldsHighestFirst, ldsColumns, ldsColumnsSnake}) {
        EXPECT_TRUE(Served(49, 5, TIntList(), false, style).empty());
        EXPECT_TRUE(Served(49, 5, *Balls({0, 50, 120}), false, style).empty());
    }
}

TEST(BallsServer, RandomOrderIsAUniformPermutation)
{
    ClearFixedRandomSeed();
    EXPECT_EQ(Served(49, 5, *Balls({17}), false, ldsRandom), (std::vector<int> {17}));

    const std::set<int> set = {2, 5, 9, 49};
    std::map<int, int> firsts;
    TBallServer s;
    s.Configure(49, 5, *Balls({2, 5, 9, 49}), false, ldsRandom);
    const int rounds = 4000;
    for (int i = 0; i < rounds; ++i) {
        s.Rebuild();
        std::vector<int> order;
        for (int b; (b = s.NextBall()) != -1;)
            order.push_back(b);
        ASSERT_EQ(std::set<int>(order.begin(), order.end()), set);
        ASSERT_EQ(order.size(), set.size());
        ++firsts[order.front()];
    }
    // Expected 1000 each; the bounds are over seven standard deviations wide.
    for (int n : set)
        EXPECT_TRUE(firsts[n] > 800 && firsts[n] < 1200) << n << " came first " << firsts[n];

    // A fixed seed makes the order repeatable.
    SetFixedRandomSeed(1234);
    const auto a = Served(49, 5, *Range(1, 49), false, ldsRandom);
    const auto b = Served(49, 5, *Range(1, 49), false, ldsRandom);
    ClearFixedRandomSeed();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 49u);
}

// Shuffled (the machine's randomness) serves a new random order on every
// rebuild whatever the drop style, keeps the style, and draws on from the
// generator instead of reseeding it: under a fixed seed, the plain random
// style repeats its order, the shuffled one does not.
TEST(BallsServer, ShuffledServesANewRandomOrderAndKeepsTheStyle)
{
    TBallServer s;
    s.Configure(10, 5, *Range(1, 10), false, ldsColumns);
    EXPECT_EQ(s.NextBall(), 6);
    EXPECT_FALSE(s.Dirty());
    s.SetShuffled(true);
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.DropStyle(), ldsColumns);

    SetFixedRandomSeed(99);
    std::set<std::vector<int>> orders;
    std::map<int, int> firsts;
    const int rounds = 4000;
    for (int i = 0; i < rounds; ++i) {
        s.Rebuild();
        const std::vector<int> order = Drain(s);
        ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 10u);
        ASSERT_EQ(order.size(), 10u);
        orders.insert(order);
        ++firsts[order.front()];
    }
    // 4000 draws of 10! orders: repeats are possible but rare.
    EXPECT_GT(orders.size(), 3990u);
    // Expected 400 each; the bounds are over five standard deviations wide.
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(firsts[n] > 300 && firsts[n] < 500) << n << " came first " << firsts[n];

    // A rebuild only marks the shuffled queue dirty: it is drawn when the
    // first ball is asked for, so a pick's set-up may rebuild any number of
    // times without changing the draws.
    s.Rebuild();
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.Remaining(), 0);
    SetFixedRandomSeed(5);
    s.Rebuild();
    s.Rebuild();
    const std::vector<int> once = Drain(s);
    SetFixedRandomSeed(5);
    s.Rebuild();
    EXPECT_EQ(Drain(s), once);

    // An equal value changes nothing; off again serves the kept style.
    EXPECT_FALSE(s.Dirty());
    s.SetShuffled(true);
    EXPECT_FALSE(s.Dirty());
    s.SetShuffled(false);
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(Drain(s), (std::vector<int> {6, 1, 7, 2, 8, 3, 9, 4, 10, 5}));

    // The random style on its own still reseeds: under the fixed seed it
    // repeats.
    s.SetDropStyle(ldsRandom);
    const std::vector<int> a = Drain(s);
    s.Rebuild();
    EXPECT_EQ(Drain(s), a);
    ClearFixedRandomSeed();
}

TEST(BallsServer, ChangesRebuildLazily)
{
    TBallServer s;
    s.Configure(10, 5, *Range(1, 10), false, ldsNormal);
    EXPECT_EQ(s.NextBall(), 1);
    EXPECT_EQ(s.NextBall(), 2);
    EXPECT_EQ(s.Remaining(), 8);

    // Equal values change nothing: serving goes on.
    s.SetDropStyle(ldsNormal);
    s.SetTicketColumns(5);
    EXPECT_FALSE(s.Dirty());
    EXPECT_EQ(s.NextBall(), 3);

    // A different order rebuilds and starts from the front.
    s.SetDropStyle(ldsHighestFirst);
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.NextBall(), 10);
    EXPECT_EQ(s.NextBall(), 9);

    s.SetDropStyle(ldsColumns);
    EXPECT_EQ(s.NextBall(), 6);
    s.SetTicketColumns(2);
    EXPECT_EQ(s.NextBall(), 9);

    // A new set rebuilds too; the caller's list is copied, not shared.
    auto mine = Balls({4, 8});
    s.SetDropStyle(ldsNormal);
    s.SetAvailable(*mine);
    mine->SetValue(1, 1);
    EXPECT_EQ(Drain(s), (std::vector<int> {4, 8}));
    EXPECT_EQ(mine->GetValue(1), 1);
    EXPECT_EQ(s.Available().HasValue(1), false);

    // Rebuild refills the queue now and leaves the dirty mark alone.
    s.Rebuild();
    EXPECT_FALSE(s.Dirty());
    EXPECT_EQ(s.Remaining(), 2);
    EXPECT_EQ(s.NextBall(), 4);
    s.SetAvailable(*Balls({7}));
    s.Rebuild();
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.NextBall(), 7);
    EXPECT_EQ(s.NextBall(), -1);
}

TEST(BallsServer, RebuildsLeaveNothingOfTheLastQueue)
{
    // One server taken through sets of different sizes and orders gives the
    // queue a fresh server gives, down to the range of its indexes.
    struct Step {
        std::shared_ptr<TIntList> available;
        TLotteryDropStyle style;
    };
    const Step steps[] = {
        {Range(1, 10), ldsNormal},        {Balls({3, 5, 9}), ldsNormal},     {Balls({2, 4, 6}), ldsHighestFirst},
        {Range(1, 49), ldsColumnsSnake},  {std::make_shared<TIntList>(), ldsNormal},
        {Balls({7}), ldsNormal},          {Range(1, 49), ldsRandom},        {Range(1, 49), ldsNormal},
    };
    TBallServer kept;
    for (const Step &step : steps) {
        SCOPED_TRACE(::testing::Message() << step.available->Count() << " numbers, order " << step.style);
        SetFixedRandomSeed(99);
        kept.Configure(49, 5, *step.available, false, step.style);
        kept.Rebuild();
        SetFixedRandomSeed(99);
        TBallServer fresh;
        fresh.Configure(49, 5, *step.available, false, step.style);
        fresh.Rebuild();
        const TIntList &a = kept.Queue(), &b = fresh.Queue();
        EXPECT_EQ(a.HasItems(), b.HasItems());
        EXPECT_EQ(a.FirstIndex(), b.FirstIndex());
        EXPECT_EQ(a.LastIndex(), b.LastIndex());
        EXPECT_EQ(kept.Remaining(), fresh.Remaining());
        EXPECT_EQ(Drain(kept), Drain(fresh));
    }
    ClearFixedRandomSeed();
}

TEST(BallsServer, ValuesOutOfRangeAreKeptInBounds)
{
    // A list that is not quiet is read quietly: missing numbers are just
    // unavailable.
    auto loud = Balls({1, 3});
    loud->Quiet = false;
    EXPECT_EQ(Served(5, 5, *loud, false, ldsNormal), (std::vector<int> {1, 3}));

    TBallServer s;
    s.Configure(999, 0, *Range(0, 250), true, ldsHighestFirst);
    EXPECT_EQ(s.MaxNumber(), 200);
    EXPECT_EQ(s.TicketColumns(), 1);
    const auto all = Drain(s);
    ASSERT_EQ(all.size(), 201u);
    EXPECT_EQ(all.front(), 200);
    EXPECT_EQ(all.back(), 0);
    s.Configure(-4, -2, *Range(0, 5), true, ldsColumns);
    EXPECT_EQ(s.MaxNumber(), 0);
    EXPECT_EQ(Drain(s), (std::vector<int> {0}));
}

TEST(BallsServer, TakesThePreferences)
{
    // A settings file that does not exist: the constructor reads nothing.
    TLotteryPrefs prefs("/nonexistent-folder/lotoraprefs.ini");
    prefs.MaxNumbers = 12;
    prefs.TicketColumns = 4;
    prefs.StartAtZero = true;
    prefs.DropStyle = ldsColumnsSnake;
    prefs.SetInPlay(*Range(0, 12));
    prefs.Available->SetValue(5, 0);

    TBallServer s;
    s.ApplyPrefs(prefs);
    EXPECT_EQ(s.MaxNumber(), 12);
    EXPECT_EQ(s.TicketColumns(), 4);
    EXPECT_TRUE(s.StartAtZero());
    EXPECT_EQ(s.DropStyle(), ldsColumnsSnake);
    // 0..12 in 4 columns: rows {0..3} {4..7} {8..11} {12}; 5 is not available.
    EXPECT_EQ(Drain(s), (std::vector<int> {12, 8, 4, 0, 1, 9, 10, 6, 2, 3, 7, 11}));
    // The server keeps its own copy.
    prefs.Available->SetValue(5, 1);
    s.Rebuild();
    EXPECT_EQ(s.Remaining(), 12);

    // A drop order the settings file should not hold counts as the normal one.
    prefs.DropStyle = 9;
    s.ApplyPrefs(prefs);
    EXPECT_EQ(s.DropStyle(), ldsNormal);
    EXPECT_EQ(s.NextBall(), 0);
    prefs.Available.reset();
    s.ApplyPrefs(prefs);
    EXPECT_EQ(s.NextBall(), -1);
}
