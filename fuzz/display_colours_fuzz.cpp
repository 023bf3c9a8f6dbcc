// Fuzz target: the ball colour file "lottColours.ini". Any bytes give a
// colour for every ball number (the built-in bands when the file gives none)
// without raising.
//
// fuzz-build: gui display/BallColours.cpp platform/Graphics.cpp
#include "display/BallColours.h"
#include "fuzz/fuzz_tempfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("lottColours.ini", data, size);
    // A small grey template, so every band is really tinted.
    static TBitmap *const grey = [] {
        auto *b = new TBitmap;
        b->SetSize(4, 4);
        return b;
    }();
    TLotteryBallColours colours(*grey, false);
    colours.LoadColoursFromFile(path);
    for (int n = 0; n <= 200; ++n) {
        const TLotteryBallColourResult &r = colours.GetColour(n);
        if ((r.Colour & 0xFF000000u) != 0 || !r.Bitmap)
            std::abort(); // plain colours only, never a system colour
    }
    return 0;
}
