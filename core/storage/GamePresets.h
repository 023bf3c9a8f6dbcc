#pragma once
// Game presets: the common formats of number games, each of which becomes a
// profile the user can then change like any other. A format is one or more
// pools: the main numbers, then the bonus numbers, each picked as a stage of
// the profile's selection sequence ("range" rules; a bonus pool reuses balls,
// so its numbers may repeat the main ones, and the machine drops it as its
// own set of balls). Presets are named by their format only ("5 of 50 + 2 of
// 12"), never after a particular lottery.
#include <string>
#include <vector>

class TLotteryPrefs;

// One pool: Count numbers picked from Low to High, both included.
struct TGamePool {
    int Count = 0;
    int Low = 1;
    int High = 0;
};

struct TGamePreset {
    std::vector<TGamePool> Pools; // the main pool first
    // "6 of 49", "5 of 50 + 2 of 12", "6 of 49 + 1 of 0-9": a pool that
    // does not start at 1 shows its range.
    std::string Name() const;
};

// The formats offered, in the order the options dialog lists them.
const std::vector<TGamePreset> &GamePresets();

// name, or when a profile of that name exists (letter case aside), the first
// free of "name (2)", "name (3)", ...
std::string UnusedProfileName(const std::string &name, const std::vector<std::string> &existing);

// Makes prefs play the preset's game: the highest number, ball 0 when a pool
// needs it, every number in play, the pick count (all pools together), the
// numbers picked sorted (each pool on its own) and, for more than one pool,
// one sequence rule per pool with sequences on. The rest of prefs (looks,
// speeds, sounds) is left as it was.
void ApplyGamePreset(TLotteryPrefs &prefs, const TGamePreset &preset);
