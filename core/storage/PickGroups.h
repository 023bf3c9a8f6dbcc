#pragma once
// The groups of a pick: one per stage of the profile's selection sequence
// (the main numbers, then each bonus pool), so that everything showing a
// pick can keep its stages apart: "3, 17, 22, 38, 45 + 4, 11".
#include <string>
#include <vector>

class TLotteryPrefs;

// The number of balls each stage of a pick of total balls gives, in pick
// order; they add up to total (at least 1). Without sequences, or with no
// rules, one group. A rule asks for at least one ball; the rules' balls are
// cut off at total, and balls the rules leave over form one more group (the
// machine picks them as a stage of its own).
std::vector<int> PickGroupSizes(const TLotteryPrefs &prefs, int total);
// The same for the current profile's own pick count.
std::vector<int> PickGroupSizes(const TLotteryPrefs &prefs);

// The numbers split into groups of the given sizes; numbers past the sizes
// join the last group, sizes past the numbers give shorter (or no) groups.
std::vector<std::vector<int>> SplitIntoGroups(const std::vector<int> &numbers, const std::vector<int> &sizes);
// Each group in ascending order, the groups in their order.
std::vector<int> SortedInGroups(const std::vector<int> &numbers, const std::vector<int> &sizes);
// "3, 17, 22, 38, 45 + 4, 11": numbers joined by separator, groups by
// groupSeparator; empty groups leave no mark.
std::string PickText(const std::vector<int> &numbers, const std::vector<int> &sizes,
                     const std::string &separator = ", ", const std::string &groupSeparator = " + ");
// Reads a PickText back: whole numbers 0 to 200 separated by "," or blanks,
// groups by "+". False (and nothing changed) for anything else.
bool ParsePickText(const std::string &text, std::vector<int> &numbers, std::vector<int> &sizes);
