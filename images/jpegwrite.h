#pragma once
// Writes JPEG files with libjpeg's encoder (the data-file generators and the
// picture tests use it).
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

// pixel(x, y) gives the samples of one pixel, `components` of them in the
// colour space `in`; `stored` is the colour space written to the file (for
// example JCS_YCbCr for RGB samples, JCS_YCCK for CMYK samples). Returns
// false when the file cannot be written.
using TJpegPixelFn = std::function<std::vector<int>(int x, int y)>;
bool WriteJpegFile(const std::string &path, int width, int height, J_COLOR_SPACE in,
                   int components, J_COLOR_SPACE stored, const TJpegPixelFn &pixel,
                   bool progressive = false, int quality = 95);
