/*
 * Counts one profile's kept pick rows per pool and judges each pool's counts for evenness.
 * CountPicks fills a TPoolStatistics per pool and hands each to TestEvenness. TestEvenness gets
 * its p-value from ChiSquareP, which rests on the regularized gamma tail computed here. The
 * overall verdict compares the lowest tested p with the threshold divided by the number of pools
 * tested.
 */
#include "core/storage/PickStatistics.h"

#include "core/storage/PickGroups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

// ---------------------------------------------------------------------------
// The gamma function's tail

namespace {
// P(a, x) by its series, for x < a + 1.
double GammaPSeries(double a, double x)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 10000; ++n) {
        // Each term is the one before times x/(a+n); the loop stops once a term no longer changes
        // the sum in double precision.
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-16)
            break;
    }
    // The factor x^a e^-x / Gamma(a) is formed in logs, so a large a or x does not overflow before
    // exp.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz), for x >= a + 1.
double GammaQFraction(double a, double x)
{
    // tiny stands in for a zero denominator in the Lentz steps, which would otherwise divide by
    // zero.
    const double tiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < 1e-16)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}
} // namespace

double RegularizedGammaQ(double a, double x)
{
    // Written as negations so that a NaN a or x also fails the test and gives NaN.
    if (!(a > 0) || !(x >= 0) || std::isinf(a))
        return std::numeric_limits<double>::quiet_NaN();
    if (x == 0)
        return 1.0;
    if (std::isinf(x))
        return 0.0;
    // The series converges quickly below a + 1 and the fraction above it; clamping keeps rounding
    // from giving a chance outside 0..1.
    if (x < a + 1.0)
        return std::clamp(1.0 - GammaPSeries(a, x), 0.0, 1.0);
    return std::clamp(GammaQFraction(a, x), 0.0, 1.0);
}

double ChiSquareP(double chiSquare, int freedom)
{
    // With no degrees of freedom there is nothing to test, so p is 1; a negative chi-square is
    // taken as 0, which also gives 1.
    if (freedom < 1)
        return 1.0;
    return RegularizedGammaQ(freedom / 2.0, std::max(chiSquare, 0.0) / 2.0);
}

// ---------------------------------------------------------------------------
// Counting

namespace {
const char *const TextTooFew = "Too few picks yet to tell whether the numbers come up evenly.";
const char *const TextEven = "The numbers come up as even as chance would give.";
const char *const TextUneven = "Some numbers come up more often than others: uneven beyond chance.";
const double UnevenBelow = 0.01;
const double TooFewBelow = 5.0; // expected picks of each number

std::size_t IndexIn(const TPickPool &pool, int number)
{
    const auto at = std::lower_bound(pool.Numbers.begin(), pool.Numbers.end(), number);
    // A number the pool does not hold gives Numbers.size(), which callers test against.
    return at != pool.Numbers.end() && *at == number ? std::size_t(at - pool.Numbers.begin()) : pool.Numbers.size();
}

void TestEvenness(TPoolStatistics &s)
{
    const int n = int(s.Pool.Numbers.size());
    // A pool of one number, or one with no counted picks, keeps its default Expected, P and
    // TooFew.
    if (n < 2 || s.Rows == 0 || s.Picked == 0)
        return;
    s.Expected = double(s.Picked) / n;
    double sum = 0;
    for (const int count : s.Counts)
        sum += (count - s.Expected) * (count - s.Expected) / s.Expected;
    // Numbers a row gives, on average; a row never repeats one.
    const double k = double(s.Picked) / s.Rows;
    // Example: 100 rows of 6 from 49 give Expected 600/49, about 12.2, and a scale of 48/43, about
    // 1.12.
    if (k >= n) {
        s.ChiSquare = 0; // every number in every pick: as even as can be
    } else {
        s.ChiSquare = sum * (n - 1) / (n - k);
    }
    s.Freedom = n - 1;
    s.P = ChiSquareP(s.ChiSquare, s.Freedom);
    // P is still filled in, but the verdict stays TooFew: a 49-number pool picked 6 a row needs 41
    // rows (246/49 is about 5.02).
    if (s.Expected < TooFewBelow)
        return;
    s.Evenness = s.P < UnevenBelow ? TEvenness::Uneven : TEvenness::Even;
}
} // namespace

const std::vector<std::string> &StatisticsTexts()
{
    static const std::vector<std::string> texts = {TextTooFew, TextEven, TextUneven};
    return texts;
}

int TPoolStatistics::CountOf(int number) const
{
    const std::size_t i = IndexIn(Pool, number);
    return i < Counts.size() ? Counts[i] : 0;
}

std::vector<int> TPoolStatistics::LongestUnseen(std::size_t n) const
{
    std::vector<std::size_t> order(Pool.Numbers.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A stable sort over the ascending pool order keeps the lower number first among equal gaps.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return SinceSeen[a] > SinceSeen[b]; });
    std::vector<int> numbers;
    for (std::size_t i = 0; i < order.size() && numbers.size() < n; ++i)
        numbers.push_back(Pool.Numbers[order[i]]);
    return numbers;
}

TPickStatistics CountPicks(const std::deque<THistoryRow> &rows, const std::string &profile,
                           const std::vector<TPickPool> &pools)
{
    TPickStatistics stats;
    stats.Profile = profile;
    for (const TPickPool &pool : pools) {
        TPoolStatistics s;
        s.Pool = pool;
        s.Counts.assign(pool.Numbers.size(), 0);
        s.SinceSeen.assign(pool.Numbers.size(), -1); // the row it was last seen in, for now
        stats.Pools.push_back(std::move(s));
    }
    for (const THistoryRow &row : rows) {
        if (row.Profile != profile)
            continue;
        ++stats.Rows;
        // A row with fewer groups than there are pools counts only toward the pools it reaches, so
        // each pool keeps its own Rows.
        const auto groups = SplitIntoGroups(row.Numbers, row.GroupSizes);
        for (std::size_t g = 0; g < groups.size() && g < stats.Pools.size(); ++g) {
            TPoolStatistics &s = stats.Pools[g];
            for (const int number : groups[g]) {
                const std::size_t i = IndexIn(s.Pool, number);
                if (i == s.Pool.Numbers.size()) {
                    ++s.Outside;
                    continue;
                }
                ++s.Counts[i];
                ++s.Picked;
                // Holds the pool's 0-based row index of the latest sighting; rows come oldest
                // first, so the last write wins.
                s.SinceSeen[i] = s.Rows;
            }
            ++s.Rows;
        }
    }
    std::size_t tested = 0;
    double lowest = 1;
    for (TPoolStatistics &s : stats.Pools) {
        for (int &since : s.SinceSeen)
            since = since < 0 ? s.Rows : s.Rows - 1 - since;
        TestEvenness(s);
        if (s.Evenness != TEvenness::TooFew) {
            ++tested;
            lowest = std::min(lowest, s.P);
        }
    }
    if (tested > 0)
        stats.Evenness = lowest < UnevenBelow / double(tested) ? TEvenness::Uneven : TEvenness::Even;
    return stats;
}

std::string TPickStatistics::Sentence() const { return EvennessSentence(Evenness); }

std::string EvennessSentence(TEvenness evenness)
{
    switch (evenness) {
    case TEvenness::Even:
        return TextEven;
    case TEvenness::Uneven:
        return TextUneven;
    case TEvenness::TooFew:
        break;
    }
    return TextTooFew;
}
