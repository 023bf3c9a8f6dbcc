#pragma once
// The groups of a pick: the main numbers, then each bonus pool of the
// profile's selection sequence, so that everything showing a pick can keep
// its pools apart: "3, 17, 22, 38, 45 + 4, 11". Stages that draw from the
// same balls make one group: "3 random" with six to pick is one group of six.
#include <string>
#include <vector>

class TLotteryPrefs;
class TLotterySequence;

// A rule whose stage is a bonus pool: its balls are a set of their own
// (drawn apart), or they may repeat numbers earlier stages gave (reuse), as
// the second drum of a game with bonus numbers does.
bool IsPoolOfItsOwn(const TLotterySequence &rule);

// The number of balls each group of a pick of total balls holds, in pick
// order; they add up to total (at least 1). Without sequences, or with no
// rules, one group. The first rule starts the first group and every bonus
// pool (IsPoolOfItsOwn) a new one; any other rule's balls join the group
// before. A rule asks for at least one ball; the rules' balls are cut off at
// total, and balls the rules leave over join the last group.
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
