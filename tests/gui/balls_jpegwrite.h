/*
 * Forwards to WriteJpegFile so the picture tests can encode real JPEG files, and reads or writes a
 * whole file as bytes. WriteRgbJpeg fixes the input as three-component RGB stored as YCbCr. The
 * pixel callback supplies each pixel's component values.
 */
#pragma once
// Writes real JPEG files for the picture tests with libjpeg's encoder.
#include <cstdio>
#include <string>
#include <vector>

#include "images/jpegwrite.h"

namespace balls_test {

using PixelFn = TJpegPixelFn;

inline bool WriteJpeg(const std::string &path, int w, int h, J_COLOR_SPACE in, int components,
                      J_COLOR_SPACE out, const PixelFn &pixel, bool progressive = false)
{
    return WriteJpegFile(path, w, h, in, components, out, pixel, progressive);
}

inline bool WriteRgbJpeg(const std::string &path, int w, int h, const PixelFn &pixel,
                         bool progressive = false)
{
    return WriteJpeg(path, w, h, JCS_RGB, 3, JCS_YCbCr, pixel, progressive);
}

inline std::vector<unsigned char> ReadAll(const std::string &path)
{
    std::vector<unsigned char> data;
    // A file that cannot be opened gives an empty vector, the same result as an empty file.
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        std::fclose(f);
    }
    return data;
}

inline void WriteAll(const std::string &path, const std::vector<unsigned char> &data)
{
    // If the file cannot be opened, nothing is written and no error is reported.
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
}

} // namespace balls_test
