/*
 * Encodes a picture supplied pixel by pixel into a JPEG file. libjpeg's compressor is set up with
 * its defaults and then given the stored colour space, the quality and optional progressive scans.
 * Rows are filled one at a time from the pixel callback and written in order.
 */
#include "images/jpegwrite.h"

#include <cstdio>

bool WriteJpegFile(const std::string &path, int width, int height, J_COLOR_SPACE in,
                   int components, J_COLOR_SPACE stored, const TJpegPixelFn &pixel,
                   bool progressive, int quality)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = in;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, stored);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // One row buffer serves every row. Samples that a callback leaves out keep what the buffer
    // held before, which is zero on the first row.
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * static_cast<size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<int> p = pixel(x, y);
            for (int k = 0; k < components && k < static_cast<int>(p.size()); ++k)
                row[static_cast<size_t>(x) * components + k] = static_cast<JSAMPLE>(p[k]);
        }
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}
