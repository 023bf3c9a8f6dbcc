#include "display/ballgroups.h"

namespace {

struct TGroup {
    int index;
    TColor colour;
    TColor pale;
};

// By decade 0..4 (numbers 1-9 fall into decade 0); the last entry serves 0
// and everything from 50 up.
constexpr TGroup Groups[] = {
    {1, 0xFFFFFF, 0xEFEFE7}, {3, 0xFFFF80, 0xEFEFA5}, {2, 0x8080FF, 0xEFDEEF},
    {4, 0x80FF00, 0xDEEFDE}, {5, 0x80FFFF, 0xDEEFEF}, {6, 0xF0CAA6, 0xDECEEF},
};

const TGroup &GroupOf(int n)
{
    if (n <= 0 || n >= 50)
        return Groups[5];
    return Groups[n / 10];
}

} // namespace

int BallColourIndex(int n)
{
    return GroupOf(n).index;
}

TColor BallColour(int n)
{
    return GroupOf(n).colour;
}

TColor BallPaleColour(int n)
{
    return GroupOf(n).pale;
}
