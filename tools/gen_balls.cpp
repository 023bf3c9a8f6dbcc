// Writes the ball pictures and the ball-colour file that lie beside the
// program: gray.jpg, flash.bmp, black.bmp and lottColours.ini.
//
//   gen_balls [folder]      (default: the current folder)
//
// Run it from the source tree as `build/gen_balls data` to remake the
// committed files.
#include "display/ballpictures.h"

#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Saves a grey picture as a one-component JPEG.
bool WriteGreyJpeg(const QImage &img, const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(img.width());
    c.image_height = static_cast<JDIMENSION>(img.height());
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(img.width()));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            row[static_cast<size_t>(x)] = static_cast<JSAMPLE>(qGray(img.pixel(x, y)));
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

bool WriteText(const std::string &path, const std::vector<std::string> &lines)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    for (const auto &l : lines)
        std::fprintf(f, "%s\r\n", l.c_str());
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string folder = argc > 1 ? argv[1] : ".";
    if (folder.empty() || folder.back() != '/')
        folder += '/';

    bool ok = true;
    ok &= WriteGreyJpeg(TBallPictures::GreySphere(), folder + "gray.jpg");
    ok &= TBallPictures::FlashBall().convertToFormat(QImage::Format_RGB888).save(
        QString::fromStdString(folder + "flash.bmp"), "BMP");
    ok &= TBallPictures::BlackBall().convertToFormat(QImage::Format_RGB888).save(
        QString::fromStdString(folder + "black.bmp"), "BMP");
    // The built-in colour bands, so the file shows how to change them: the
    // section named by "game" lists the first number of each band and its
    // colour (hexadecimal BBGGRR).
    ok &= WriteText(folder + "lottColours.ini",
                    {"[bad]", "colours=CF47F5", "", "[games]", "game=standard", "",
                     "[standard]", "1=FFFFFF", "10=FFFF80", "20=8080FF", "30=80FF00",
                     "40=80FFFF", "50=CF47F5", ""});
    if (!ok) {
        std::fprintf(stderr, "gen_balls: could not write the files into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
