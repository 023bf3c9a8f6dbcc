#pragma once
// The pools of a profile's pick: for each group of a pick (the main numbers,
// then each bonus pool, as PickGroupSizes gives them) how many numbers it
// holds and which numbers it can hold. What an entered draw is checked
// against and what the statistics count over.
#include <string>
#include <vector>

class TLotteryPrefs;

struct TPickPool {
    int Count = 0;            // numbers in this group of a pick
    std::vector<int> Numbers; // the numbers it can hold, ascending
    // Whether it may repeat numbers of the groups before it (the rule gives
    // picked balls back); a group never repeats a number of its own.
    bool Reuse = false;
    int Low() const { return Numbers.empty() ? 0 : Numbers.front(); }
    int High() const { return Numbers.empty() ? 0 : Numbers.back(); }
    bool Holds(int number) const;
};

// The pools as the machine picks them: a "random" rule (and the balls the
// rules leave over) from the balls in play, a "range" rule from its range, a
// "numbers" rule from its list, each only as far as the balls are in play.
std::vector<TPickPool> PickPools(const TLotteryPrefs &prefs);
