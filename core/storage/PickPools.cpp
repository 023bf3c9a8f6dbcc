#include "core/storage/PickPools.h"

#include "core/storage/LotteryPrefs.h"
#include "core/storage/PickGroups.h"

#include <algorithm>

bool TPickPool::Holds(int number) const { return std::binary_search(Numbers.begin(), Numbers.end(), number); }

namespace {
// The value at index, 0 for a list without it.
int ValueAt(TIntList *list, int index)
{
    return list && list->HasValue(index) ? list->GetValue(index) : 0;
}
} // namespace

std::vector<TPickPool> PickPools(const TLotteryPrefs &prefs)
{
    const int highest = std::clamp<int>(prefs.MaxNumbers, 1, TLotteryPrefs::HighestBall);
    // The balls in play: 1 to the highest (and 0 where the profile starts at
    // zero), less those its list takes out of play.
    std::vector<bool> inPlay(std::size_t(TLotteryPrefs::HighestBall) + 1, false);
    const bool listed = prefs.InPlay && prefs.InPlay->HasItems();
    for (int n = 0; n <= highest; ++n)
        inPlay[std::size_t(n)] = (n > 0 || prefs.StartAtZero) && (!listed || ValueAt(prefs.InPlay.get(), n) != 0);

    std::vector<const TLotterySequence *> rules;
    if (prefs.UseSequences && prefs.Sequences)
        prefs.Sequences->ForEachItem(
            [&](int, TObject *item) { rules.push_back(static_cast<const TLotterySequence *>(item)); });

    // The numbers a rule picks from (before the balls in play are applied).
    const auto ruleSet = [](const TLotterySequence *rule, std::vector<bool> &in) {
        TIntList *list = rule ? rule->Numbers.get() : nullptr;
        if (rule && rule->SequenceType == lstRange && list && list->HasItems()) {
            const int lo = std::max(ValueAt(list, list->FirstIndex()), 0);
            const int hi = std::min(ValueAt(list, list->LastIndex()), TLotteryPrefs::HighestBall);
            for (int n = lo; n <= hi; ++n)
                in[std::size_t(n)] = true;
        } else if (rule && rule->SequenceType == lstNumbers) {
            if (list && list->HasItems())
                for (int i = list->FirstIndex(); i <= list->LastIndex(); ++i) {
                    const int n = list->HasValue(i) ? ValueAt(list, i) : -1;
                    if (n >= 0 && n <= TLotteryPrefs::HighestBall)
                        in[std::size_t(n)] = true;
                }
        } else {
            in.assign(in.size(), true);
        }
    };

    // The rules fall into the groups as PickGroupSizes counts them: the
    // first rule and every pool of its own start a group, other rules join
    // the group before, and balls the rules leave over join the last group.
    const std::vector<int> sizes = PickGroupSizes(prefs);
    std::vector<std::vector<bool>> sets;
    std::vector<bool> reuse;
    int left = 0;
    for (int size : sizes)
        left += size;
    for (const TLotterySequence *rule : rules) {
        if (left <= 0)
            break;
        if (sets.empty() || IsPoolOfItsOwn(*rule)) {
            sets.emplace_back(inPlay.size(), false);
            reuse.push_back(rule->Reuse);
        }
        ruleSet(rule, sets.back());
        left -= std::min(std::max<int>(rule->HowMany, 1), left);
    }
    if (sets.empty()) {
        sets.emplace_back(inPlay.size(), false);
        reuse.push_back(false);
    }
    if (left > 0)
        ruleSet(nullptr, sets.back());

    std::vector<TPickPool> pools;
    for (std::size_t g = 0; g < sizes.size() && g < sets.size(); ++g) {
        TPickPool pool;
        pool.Count = sizes[g];
        for (int n = 0; n <= TLotteryPrefs::HighestBall; ++n)
            if (sets[g][std::size_t(n)] && inPlay[std::size_t(n)])
                pool.Numbers.push_back(n);
        pool.Reuse = reuse[g];
        pools.push_back(std::move(pool));
    }
    return pools;
}
