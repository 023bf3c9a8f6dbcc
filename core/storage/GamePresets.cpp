/*
 * Defines the game formats offered as presets, names them from their pools, finds a profile name
 * not yet taken, and turns a preset into lottery preferences. ApplyGamePreset sets the overall
 * limits from all pools together. When there is more than one pool, it also rebuilds the
 * preferences' sequence rules as one range rule per pool, with the main pool first.
 */
#include "core/storage/GamePresets.h"

#include "core/storage/LotteryPrefs.h"

#include <algorithm>

std::string TGamePreset::Name() const
{
    std::string name;
    for (const TGamePool &pool : Pools) {
        if (!name.empty())
            name += " + ";
        name += std::to_string(pool.Count) + " of ";
        // Only a pool that does not start at 1 shows its low end: {1, 0, 9} gives "1 of 0-9", and
        // {6, 1, 49} gives "6 of 49".
        if (pool.Low != 1)
            name += std::to_string(pool.Low) + "-";
        name += std::to_string(pool.High);
    }
    return name;
}

const std::vector<TGamePreset> &GamePresets()
{
    // Each entry is a list of pools, each written as {Count, Low, High}; the order here is the
    // order the presets are listed in.
    static const std::vector<TGamePreset> presets = {
        {{{6, 1, 49}}},
        {{{6, 1, 45}}},
        {{{7, 1, 35}}},
        {{{5, 1, 50}, {2, 1, 12}}},
        {{{5, 1, 69}, {1, 1, 26}}},
        {{{5, 1, 70}, {1, 1, 25}}},
        {{{6, 1, 49}, {1, 0, 9}}},
        {{{20, 1, 80}}},
    };
    return presets;
}

std::string UnusedProfileName(const std::string &name, const std::vector<std::string> &existing)
{
    // Only ASCII A to Z are lowered, so the comparison ignores case for those letters alone.
    const auto lower = [](std::string s) {
        for (char &c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    const auto taken = [&](const std::string &candidate) {
        return std::any_of(existing.begin(), existing.end(),
                           [&](const std::string &e) { return lower(e) == lower(candidate); });
    };
    if (!taken(name))
        return name;
    // There is no upper bound: the count rises until a free name turns up. With "6 of 49" and "6
    // of 49 (2)" taken, the result is "6 of 49 (3)".
    for (std::size_t n = 2;; ++n) {
        const std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!taken(candidate))
            return candidate;
    }
}

void ApplyGamePreset(TLotteryPrefs &prefs, const TGamePreset &preset)
{
    // The values are computed over all pools. For {5,1,50} + {2,1,12}, MaxNumbers is 50, PickCount
    // is 7 and StartAtZero is false; a pool with Low 0 sets StartAtZero.
    int highest = 1;
    int total = 0;
    bool zero = false;
    for (const TGamePool &pool : preset.Pools) {
        highest = std::max(highest, pool.High);
        total += pool.Count;
        zero = zero || pool.Low == 0;
    }
    prefs.MaxNumbers = highest;
    prefs.PickCount = total;
    prefs.StartAtZero = zero;
    TIntList all;
    all.Quiet = true;
    // Every ball from 0 to HighestBall is given the value 1 before the list is passed to
    // SetInPlay.
    for (int n = 0; n <= TLotteryPrefs::HighestBall; ++n)
        all.SetValue(n, 1);
    prefs.SetInPlay(all);
    // Play slips and results list a game's numbers in order.
    prefs.PickSorted = true;

    // The old rules are cleared even for a single-pool preset, so no rule of the previous game
    // survives.
    prefs.Sequences->Clear();
    prefs.UseSequences = preset.Pools.size() > 1;
    if (!prefs.UseSequences)
        return;
    bool first = true;
    for (const TGamePool &pool : preset.Pools) {
        auto rule = std::make_unique<TLotterySequence>();
        rule->SequenceType = lstRange;
        rule->HowMany = std::uint16_t(pool.Count);
        rule->Numbers = std::make_unique<TIntList>();
        // Index 0 holds the pool's low end and index 1 its high end, the range the lstRange rule
        // picks from.
        rule->Numbers->SetValue(0, pool.Low);
        rule->Numbers->SetValue(1, pool.High);
        // Each rule is named after its own pool alone, such as "2 of 12".
        rule->Name = TGamePreset{{pool}}.Name();
        // The bonus pools are balls of their own: only they are in the drum
        // for their stage, and they may repeat a number the main pool gave.
        rule->Reuse = !first;
        rule->Apart = !first;
        first = false;
        // release makes the unique_ptr give up the rule, so it is not deleted when this loop
        // iteration ends.
        prefs.Sequences->Add(rule.release());
    }
}
