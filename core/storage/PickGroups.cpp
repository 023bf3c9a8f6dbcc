/*
 * Works out how the numbers of a pick fall into groups (the main numbers, then each bonus pool),
 * and moves a pick between a flat list with group sizes and text. PickGroupSizes derives the sizes
 * from the profile's rules. SplitIntoGroups is the one place where sizes are applied to numbers,
 * and SortedInGroups and PickText both build on it, so they treat mismatched sizes alike.
 * ParsePickText reads back what PickText writes with its default separators.
 */
#include "core/storage/PickGroups.h"

#include "core/storage/LotteryPrefs.h"

#include <algorithm>

std::vector<int> PickGroupSizes(const TLotteryPrefs &prefs, int total)
{
    // A total of 0 or less still counts as one ball, so the sizes always add up to at least 1.
    total = std::max(total, 1);
    if (!prefs.UseSequences || !prefs.Sequences || !prefs.Sequences->HasItems())
        return {total};
    std::vector<int> sizes;
    int left = total;
    prefs.Sequences->ForEachItem([&](int, TObject *item) {
        // Once the total is used up, later rules add nothing, not even a group of their own.
        if (left <= 0)
            return;
        const auto *rule = static_cast<TLotterySequence *>(item);
        // Example: total 8, a rule of 5, then an Apart rule of 2 give {5}, then {5, 2}; the 1 ball
        // left joins the last group, giving {5, 3}. With two plain rules of 3 and a total of 6,
        // the second joins the first: {6}.
        const int take = std::min(std::max<int>(rule->HowMany, 1), left);
        if (sizes.empty() || IsPoolOfItsOwn(*rule))
            sizes.push_back(take);
        else
            sizes.back() += take;
        left -= take;
    });
    if (sizes.empty())
        sizes.push_back(0);
    sizes.back() += left;
    return sizes;
}

bool IsPoolOfItsOwn(const TLotterySequence &rule) { return rule.Apart || rule.Reuse; }

std::vector<int> PickGroupSizes(const TLotteryPrefs &prefs) { return PickGroupSizes(prefs, prefs.PickCount); }

std::vector<std::vector<int>> SplitIntoGroups(const std::vector<int> &numbers, const std::vector<int> &sizes)
{
    std::vector<std::vector<int>> groups;
    std::size_t at = 0;
    for (std::size_t g = 0; g < sizes.size() && at < numbers.size(); ++g) {
        // A negative size counts as 0, and a group that would take nothing is skipped, so no empty
        // group comes out. Numbers 1..7 with sizes {5, 0, 1} give {1..5} and {6}, and the leftover
        // 7 then joins {6}.
        const std::size_t take = std::min<std::size_t>(std::size_t(std::max(sizes[g], 0)), numbers.size() - at);
        if (take == 0)
            continue;
        groups.emplace_back(numbers.begin() + long(at), numbers.begin() + long(at + take));
        at += take;
    }
    if (at < numbers.size()) {
        // With no usable sizes at all, every number lands in one group.
        if (groups.empty())
            groups.emplace_back();
        groups.back().insert(groups.back().end(), numbers.begin() + long(at), numbers.end());
    }
    return groups;
}

std::vector<int> SortedInGroups(const std::vector<int> &numbers, const std::vector<int> &sizes)
{
    std::vector<int> sorted;
    // Sorting happens within each group, so a bonus number stays after the main ones: {45, 3, 17}
    // with sizes {2, 1} give 3, 45, 17.
    for (std::vector<int> &group : SplitIntoGroups(numbers, sizes)) {
        std::sort(group.begin(), group.end());
        sorted.insert(sorted.end(), group.begin(), group.end());
    }
    return sorted;
}

std::string PickText(const std::vector<int> &numbers, const std::vector<int> &sizes, const std::string &separator,
                     const std::string &groupSeparator)
{
    std::string text;
    bool firstGroup = true;
    for (const std::vector<int> &group : SplitIntoGroups(numbers, sizes)) {
        if (!firstGroup)
            text += groupSeparator;
        firstGroup = false;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0)
                text += separator;
            text += std::to_string(group[i]);
        }
    }
    return text;
}

bool ParsePickText(const std::string &text, std::vector<int> &numbers, std::vector<int> &sizes)
{
    std::vector<int> found;
    std::vector<int> groups{0};
    int value = -1; // the number being read, -1 between numbers
    bool separated = true;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (value < 0 && !separated)
                return false;
            // The bound is checked after every digit, so value never exceeds HighestBall before it
            // is multiplied, and it cannot overflow.
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > TLotteryPrefs::HighestBall)
                return false;
            separated = false;
            continue;
        }
        // A number ends at the first character that is not a digit; only after that is the
        // character itself judged.
        if (value >= 0) {
            found.push_back(value);
            ++groups.back();
            value = -1;
        }
        if (c == ',' || c == ' ') {
            separated = true;
        } else if (c == '+') {
            if (groups.back() == 0)
                return false; // "+" with no numbers before it
            groups.push_back(0);
            separated = true;
        } else {
            return false;
        }
    }
    if (value >= 0) {
        found.push_back(value);
        ++groups.back();
    }
    if (groups.back() == 0 && groups.size() > 1)
        return false; // a "+" with nothing after it
    // Empty or blank text is accepted with no numbers and no groups, rather than one group of
    // zero. "3, 17 + 4" gives numbers {3, 17, 4} and sizes {2, 1}.
    if (found.empty())
        groups.clear();
    numbers = std::move(found);
    sizes = std::move(groups);
    return true;
}
