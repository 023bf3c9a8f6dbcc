#pragma once
// Drawing helpers shared by the machine, the form localiser and the track bar.
#include "platform/Graphics.h"

#include <string>

class QWidget;

struct TTextExtent {
    int Width = 0;
    int Height = 0;
};

class TMiscGraphics {
public:
    // The size of the text in the font's name and size (its style and colour
    // play no part), as measured on one shared scratch bitmap.
    static TTextExtent MeasureText(const TFont &font, const std::string &text);
    // Fills rect with lines from startColour toward endColour: one vertical
    // line per column (direction 0) or one horizontal line per row
    // (direction 1). Line i of n gets start + i * (end - start) / n per
    // channel, rounded half to even; the end colour itself is never drawn.
    static void GradientFill(TCanvas &canvas, const TRect &rect, TColor startColour,
                             TColor endColour, int direction);
    // Writes the text centred across the control, at half of (the canvas
    // font's height value + the control's height) from the top.
    static void DrawValueText(const QWidget &control, TCanvas &canvas, const std::string &text);
    // Sets the canvas font to fontSize points (it stays so) and writes the
    // text centred on (x, y) in colour; with outline, white copies one pixel
    // up-left and one down-right go first. The font colour is restored.
    static void DrawCentredText(TCanvas &canvas, const std::string &text, int x, int y,
                                TColor colour, bool outline, int fontSize);

    // The scratch bitmap texts are measured on (created on first use, freed
    // at program end).
    static TBitmap &ScratchBitmap();
};
