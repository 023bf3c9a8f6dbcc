#pragma once
// How often each number was picked: the model behind the statistics chart.
// For one profile's pools (the main numbers and each bonus pool) it counts
// the numbers of the kept history rows of that profile, finds the numbers
// not picked for longest, and tests the counts for evenness with a
// chi-square test, told to the player in one plain sentence.
//
// The test: with R picks of K numbers each from a pool of N, a fair machine
// gives each number K*R/N times on average. The picks of one row are drawn
// without putting balls back, which makes the counts vary a little less
// than independent draws would: the usual sum of (count - expected)^2 /
// expected is scaled by (N - 1) / (N - K) so that it follows the chi-square
// distribution with N - 1 degrees of freedom. Fewer than 5 expected per
// number is too few to tell. Uneven is p < 0.01 (over several pools,
// p < 0.01 divided by the number of pools tested, so that more pools do not
// make "uneven" likelier by chance).
#include "core/storage/PickHistory.h"
#include "core/storage/PickPools.h"

#include <deque>
#include <string>
#include <vector>

// Q(a, x) = Gamma(a, x) / Gamma(a): the regularized upper incomplete gamma
// function, for a > 0 and x >= 0 (NaN otherwise).
double RegularizedGammaQ(double a, double x);
// The chance of a chi-square of at least chiSquare with freedom degrees of
// freedom: Q(freedom / 2, chiSquare / 2).
double ChiSquareP(double chiSquare, int freedom);

enum class TEvenness { TooFew, Even, Uneven };

struct TPoolStatistics {
    TPickPool Pool;
    std::vector<int> Counts;    // how often each of Pool.Numbers was picked
    std::vector<int> SinceSeen; // picks (rows with this group) since it last came; Rows when never
    int Rows = 0;               // rows of the profile that have this group
    int Picked = 0;             // numbers counted (those in the pool)
    int Outside = 0;            // numbers of the group not in the pool now (the profile changed)
    double Expected = 0;        // the count each number has on average
    double ChiSquare = 0;
    int Freedom = 0;
    double P = 1;
    TEvenness Evenness = TEvenness::TooFew;

    // The count of number; 0 for one not in the pool.
    int CountOf(int number) const;
    // Up to n numbers not picked for longest, longest first (the lower
    // number first among equals).
    std::vector<int> LongestUnseen(std::size_t n) const;
};

struct TPickStatistics {
    std::string Profile;
    int Rows = 0; // rows of the profile
    std::vector<TPoolStatistics> Pools;
    TEvenness Evenness = TEvenness::TooFew; // of all pools together
    // One plain sentence for a player (English, for the translator).
    std::string Sentence() const;
};

TPickStatistics CountPicks(const std::deque<THistoryRow> &rows, const std::string &profile,
                           const std::vector<TPickPool> &pools);

// The sentence for one pool's evenness (or all pools').
std::string EvennessSentence(TEvenness evenness);
// The sentences, for the language catalogue and its tests.
const std::vector<std::string> &StatisticsTexts();
