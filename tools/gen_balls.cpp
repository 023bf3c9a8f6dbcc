// Writes the ball pictures and the ball-colour file that lie beside the
// program: gray.jpg, flash.bmp, black.bmp and lottColours.ini.
//
//   gen_balls [folder]      (default: the current folder)
//
// Run it from the source tree as `build/gen_balls data` to remake the
// committed files.
#include "display/ballpictures.h"
#include "images/jpegwrite.h"

#include <QImage>

#include <cstdio>
#include <string>
#include <vector>


namespace {

// Saves a grey picture as a one-component JPEG.
bool WriteGreyJpeg(const QImage &img, const std::string &path)
{
    return WriteJpegFile(path, img.width(), img.height(), JCS_GRAYSCALE, 1, JCS_GRAYSCALE,
                         [&](int x, int y) { return std::vector<int> {qGray(img.pixel(x, y))}; });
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
