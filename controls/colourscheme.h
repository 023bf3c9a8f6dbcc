#pragma once
// Colour schemes of the track bar: a face colour, a dark shade of the
// scheme's hue, silver, and the outline and gradient colours of the track
// and of the thumb in each of its states.
#include "core/platform/Colors.h"

#include <array>
#include <cstddef>

class TColorScheme {
public:
    // Colour slots, numbered 1 to 21 as they are stored.
    enum Slot {
        Face = 1, DarkShade, Silver,
        TrackOutline, TrackStart, TrackEnd,
        DisabledTrackOutline, DisabledTrackStart, DisabledTrackEnd,
        NormalThumbOutline, NormalThumbStart, NormalThumbEnd,
        HotThumbOutline, HotThumbStart, HotThumbEnd,
        DraggedThumbOutline, DraggedThumbStart, DraggedThumbEnd,
        DisabledThumbOutline, DisabledThumbStart, DisabledThumbEnd,
    };
    static constexpr int SchemeCount = 6;

    // Scheme 1 (amber).
    TColorScheme() { Init(1); }

    // Stores the scheme number; numbers 1 to 6 fill the colours (1 amber,
    // 2 green, 3 grey, 4 blue, 5 red, 6 yellow), any other number leaves
    // them as they were.
    void Init(int scheme);

    unsigned char Scheme() const { return scheme_; }
    TColor Colour(int slot) const { return (slot >= 1 && slot <= 21) ? colours_[std::size_t(slot - 1)] : clBlack; }

private:
    unsigned char scheme_ = 0;
    std::array<TColor, 21> colours_{};
};
