/*
 * Fills a colour scheme's 21 slots from a fixed table. Each entry of Hues holds the 13 colours
 * that differ between schemes, and Init sets them among 8 colours that every scheme shares, the
 * first of those being clBtnFace. The colours change only for a scheme number from 1 to
 * SchemeCount.
 */
#include "controls/colourscheme.h"

namespace {

// One scheme's own colours: a dark colour, then a triple each for the track and for the thumb when
// normal, hot and dragged, which Init puts in the same positions for every scheme.
struct Hue {
    TColor dark;
    TColor track, trackStart, trackEnd;
    TColor normal, normalStart, normalEnd;
    TColor hot, hotStart, hotEnd;
    TColor dragged, draggedStart, draggedEnd;
};

// Index 0 is scheme 1. Scheme 1 is the amber every track bar uses; the others
// follow its pattern (light track, a thumb lit from the top-left that darkens
// under the mouse and reverses while dragged) in their own hue.
const Hue Hues[TColorScheme::SchemeCount] = {
    {RGBColor(157, 106, 0),
     RGBColor(191, 130, 0), RGBColor(255, 185, 40), RGBColor(255, 233, 187),
     RGBColor(136, 91, 0), RGBColor(255, 218, 140), RGBColor(217, 147, 0),
     RGBColor(128, 86, 0), RGBColor(255, 203, 94), RGBColor(183, 123, 0),
     RGBColor(128, 86, 0), RGBColor(193, 131, 0), RGBColor(255, 181, 26)},
    // green
    {RGBColor(36, 110, 36),
     RGBColor(56, 140, 56), RGBColor(96, 200, 96), RGBColor(206, 242, 206),
     RGBColor(30, 96, 30), RGBColor(170, 230, 170), RGBColor(52, 160, 52),
     RGBColor(26, 88, 26), RGBColor(140, 220, 140), RGBColor(40, 130, 40),
     RGBColor(26, 88, 26), RGBColor(44, 136, 44), RGBColor(110, 210, 110)},
    // grey
    {RGBColor(90, 90, 90),
     RGBColor(120, 120, 120), RGBColor(168, 168, 168), RGBColor(232, 232, 232),
     RGBColor(80, 80, 80), RGBColor(220, 220, 220), RGBColor(140, 140, 140),
     RGBColor(70, 70, 70), RGBColor(200, 200, 200), RGBColor(116, 116, 116),
     RGBColor(70, 70, 70), RGBColor(120, 120, 120), RGBColor(190, 190, 190)},
    // blue
    {RGBColor(20, 60, 140),
     RGBColor(40, 90, 180), RGBColor(80, 150, 240), RGBColor(200, 225, 255),
     RGBColor(20, 55, 125), RGBColor(160, 200, 255), RGBColor(40, 100, 210),
     RGBColor(16, 50, 115), RGBColor(120, 175, 250), RGBColor(30, 80, 180),
     RGBColor(16, 50, 115), RGBColor(34, 86, 190), RGBColor(100, 165, 250)},
    // red
    {RGBColor(140, 20, 20),
     RGBColor(180, 40, 40), RGBColor(240, 90, 80), RGBColor(255, 210, 205),
     RGBColor(125, 20, 20), RGBColor(255, 170, 160), RGBColor(200, 45, 40),
     RGBColor(115, 16, 16), RGBColor(250, 130, 120), RGBColor(170, 30, 30),
     RGBColor(115, 16, 16), RGBColor(180, 36, 32), RGBColor(245, 110, 100)},
    // yellow
    {RGBColor(150, 140, 0),
     RGBColor(185, 172, 0), RGBColor(250, 235, 60), RGBColor(255, 250, 200),
     RGBColor(130, 120, 0), RGBColor(255, 245, 150), RGBColor(215, 200, 0),
     RGBColor(122, 112, 0), RGBColor(255, 238, 100), RGBColor(180, 168, 0),
     RGBColor(122, 112, 0), RGBColor(190, 176, 0), RGBColor(255, 240, 70)},
};

} // namespace

void TColorScheme::Init(int scheme)
{
    // The number is stored before the range check, so an out-of-range number is kept while
    // colours_ keep whatever they held.
    scheme_ = static_cast<unsigned char>(scheme);
    // Hues is indexed by scheme - 1, so 0, negative numbers and anything above SchemeCount would
    // read outside the table.
    if (scheme < 1 || scheme > SchemeCount)
        return;
    const Hue &h = Hues[scheme - 1];
    // Hue fields fill 13 of the 21 positions; the clBtnFace and grey entries are the same in every
    // scheme.
    const TColor colours[21] = {
        clBtnFace, h.dark, RGBColor(192, 192, 192),
        h.track, h.trackStart, h.trackEnd,
        RGBColor(190, 190, 190), RGBColor(216, 216, 216), RGBColor(232, 232, 232),
        h.normal, h.normalStart, h.normalEnd,
        h.hot, h.hotStart, h.hotEnd,
        h.dragged, h.draggedStart, h.draggedEnd,
        RGBColor(181, 181, 181), RGBColor(234, 234, 234), RGBColor(207, 207, 207),
    };
    for (std::size_t i = 0; i < 21; ++i)
        colours_[i] = colours[i];
}
