#pragma once
// Writes real JPEG files for the picture tests with libjpeg's encoder.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace balls_test {

// pixel(x, y) gives the components of one pixel (1, 3 or 4 of them).
using PixelFn = std::function<std::vector<int>(int x, int y)>;

// in: the colour space of the samples pixel() gives; out: the one stored in
// the file (JCS_YCCK for CMYK samples stored as YCCK, for example).
inline bool WriteJpeg(const std::string &path, int w, int h, J_COLOR_SPACE in, int components,
                      J_COLOR_SPACE out, const PixelFn &pixel, bool progressive = false,
                      int quality = 95)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = in;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, out);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * components);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto p = pixel(x, y);
            for (int k = 0; k < components; ++k)
                row[static_cast<size_t>(x) * components + k] = static_cast<JSAMPLE>(p[k]);
        }
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return true;
}

inline bool WriteRgbJpeg(const std::string &path, int w, int h, const PixelFn &pixel,
                         bool progressive = false)
{
    return WriteJpeg(path, w, h, JCS_RGB, 3, JCS_YCbCr, pixel, progressive);
}

inline std::vector<unsigned char> ReadAll(const std::string &path)
{
    std::vector<unsigned char> data;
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
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
}

} // namespace balls_test
