// Fuzz target: the JPEG loader on memory input (the background pictures and
// the ball template). Any bytes give a picture or "no picture" with a reason,
// never a crash, a hang or a picture beyond the size limit.
//
// fuzz-build: gui images/jpegimage.cpp
#include "images/jpegimage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // The first byte chooses full size or a reduced decode for the drum.
    const bool reduced = size > 0 && (data[0] & 1);
    TJpegImage img;
    const bool ok = reduced ? img.LoadFromMemory(data + 1, size - 1, 281, 281)
                            : img.LoadFromMemory(data + (size > 0), size - (size > 0));
    if (ok) {
        if (img.Empty() || img.Width() <= 0 || img.Height() <= 0 || !img.Error().empty())
            std::abort();
        if (static_cast<long long>(img.Width()) * img.Height() > TJpegImage::MaxPixels)
            std::abort();
    } else if (!img.Empty() || img.Error().empty()) {
        std::abort();
    }
    return 0;
}
