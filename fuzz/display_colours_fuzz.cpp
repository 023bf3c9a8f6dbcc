// Fuzz target: the ball colour file "lottColours.ini". Any bytes give a
// colour for every ball number (the built-in bands when the file gives none)
// without raising.
//
// fuzz-build: gui display/BallColours.cpp
#include "display/BallColours.h"
#include "fuzz/fuzz_tempfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const std::string path = WriteFuzzFile("lottColours.ini", data, size);
    // A small grey template, so every band is really tinted.
    static const QImage grey = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }();
    TLotteryBallColours colours(grey, false);
    colours.LoadColoursFromFile(path);
    for (int n = 0; n <= 200; ++n) {
        const TLotteryBallColourResult &r = colours.GetColour(n);
        if (!r.Colour.isValid() || r.Colour.alpha() != 255 || r.Picture.size() != grey.size())
            std::abort(); // opaque plain colours only, each with its picture
    }
    return 0;
}
