// The fixed colour groups by decade and the ball source pictures.
#include "display/ballgroups.h"
#include "display/ballpictures.h"
#include "images/jpegimage.h"

#include <gtest/gtest.h>

// Indices 1 to 5 follow the decades 1-9, 10-19, 20-29, 30-39 and 40-49 in the order 1, 3, 2, 4, 5.
// The rows hold both ends of each decade. Index 6 covers 0, 50 and above, and negatives.
TEST(BallsGroups, ColourFunctionsByDecade)
{
    struct Case {
        int n, index;
        TColor colour, pale;
    } cases[] = {
        {0, 6, 0xF0CAA6, 0xDECEEF},   {1, 1, 0xFFFFFF, 0xEFEFE7},   {9, 1, 0xFFFFFF, 0xEFEFE7},
        {10, 3, 0xFFFF80, 0xEFEFA5},  {19, 3, 0xFFFF80, 0xEFEFA5},  {20, 2, 0x8080FF, 0xEFDEEF},
        {29, 2, 0x8080FF, 0xEFDEEF},  {30, 4, 0x80FF00, 0xDEEFDE},  {39, 4, 0x80FF00, 0xDEEFDE},
        {40, 5, 0x80FFFF, 0xDEEFEF},  {49, 5, 0x80FFFF, 0xDEEFEF},  {50, 6, 0xF0CAA6, 0xDECEEF},
        {200, 6, 0xF0CAA6, 0xDECEEF}, {-3, 6, 0xF0CAA6, 0xDECEEF},
    };
    // Each number is checked against all three functions, so the index, colour and pale colour
    // must agree for every row.
    for (const Case &c : cases) {
        EXPECT_EQ(BallColourIndex(c.n), c.index) << c.n;
        EXPECT_EQ(BallColour(c.n), c.colour) << c.n;
        EXPECT_EQ(BallPaleColour(c.n), c.pale) << c.n;
    }
}

TEST(BallsPictures, GreySphereIsShadedAroundMidGrey)
{
    // Two sizes show that the shading scales with the picture, not with fixed pixel positions.
    for (int size : {64, 128}) {
        const QImage img = TBallPictures::GreySphere(size);
        ASSERT_EQ(img.size(), QSize(size, size));
        const int c = size / 2;
        // The centre shows the mid-tone; the lit upper left reaches nearly
        // white, the shadowed lower right goes dark.
        EXPECT_NEAR(qGray(img.pixel(c, c)), TBallPictures::MidGrey, 6) << size;
        int brightest = 0, darkest = 255;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb p = img.pixel(x, y);
                // Equal channels at every pixel keep the sphere a pure grey, so any tint would
                // fail.
                EXPECT_EQ(qRed(p), qGreen(p));
                EXPECT_EQ(qGreen(p), qBlue(p));
                brightest = std::max(brightest, qGray(p));
                darkest = std::min(darkest, qGray(p));
            }
        EXPECT_GE(brightest, 245);
        EXPECT_LE(darkest, 60);
        // At size 64 this compares (20, 20) up-left and (53, 53) down-right against the centre
        // (32, 32).
        EXPECT_GT(qGray(img.pixel(c - size / 5, c - size / 5)), qGray(img.pixel(c, c)));
        EXPECT_LT(qGray(img.pixel(c + size / 3, c + size / 3)), qGray(img.pixel(c, c)));
    }
}

TEST(BallsPictures, FlashAndBlackBalls)
{
    const QImage flash = TBallPictures::FlashBall(64);
    const QImage black = TBallPictures::BlackBall(64);
    ASSERT_EQ(flash.size(), QSize(64, 64));
    ASSERT_EQ(black.size(), QSize(64, 64));
    // The flash is bright all over its disc.
    EXPECT_GE(qRed(flash.pixel(32, 32)), 200);
    EXPECT_GE(qGreen(flash.pixel(32, 32)), 200);
    // (32, 60) lies near the bottom of the disc, so the flash stays bright almost to its edge.
    EXPECT_GE(qRed(flash.pixel(32, 60)), 180);
    // The black ball is dark but for its highlight.
    EXPECT_LE(qGray(black.pixel(40, 40)), 60);
    // The brightest pixel anywhere is the highlight, which must reach 240 while (40, 40) stays at
    // 60 or below.
    int brightest = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            brightest = std::max(brightest, qGray(black.pixel(x, y)));
    EXPECT_GE(brightest, 240);
}

// The committed data files are what tools/gen_balls makes today.
TEST(BallsPictures, CommittedDataFilesMatchTheGenerator)
{
    // LOTORA_SOURCE_DIR is set by the build and points at the source tree, not at a copy.
    const std::string data = std::string(LOTORA_SOURCE_DIR) + "/data/";
    TJpegImage grey;
    ASSERT_TRUE(grey.LoadFromFile(data + "gray.jpg")) << grey.Error();
    // With no size given, the generator must match the stored file's size exactly.
    const QImage made = TBallPictures::GreySphere();
    ASSERT_EQ(grey.Picture().size(), made.size());
    // JPEG is lossy, so every third pixel is compared with a tolerance of 6 grey levels; the BMPs
    // below must match exactly.
    for (int y = 0; y < made.height(); y += 3)
        for (int x = 0; x < made.width(); x += 3)
            ASSERT_NEAR(qGray(grey.Picture().pixel(x, y)), qGray(made.pixel(x, y)), 6) << x << "," << y;

    struct Bmp {
        const char *file;
        QImage made;
    } bmps[] = {{"flash.bmp", TBallPictures::FlashBall()}, {"black.bmp", TBallPictures::BlackBall()}};
    for (const Bmp &b : bmps) {
        // The "BMP" format is forced, so the file is read as a bitmap whatever its contents look
        // like.
        QImage loaded(QString::fromStdString(data + b.file), "BMP");
        ASSERT_FALSE(loaded.isNull()) << b.file;
        ASSERT_EQ(loaded.size(), b.made.size()) << b.file;
        for (int y = 0; y < loaded.height(); ++y)
            for (int x = 0; x < loaded.width(); ++x)
                ASSERT_EQ(loaded.pixel(x, y), b.made.pixel(x, y)) << b.file << " " << x << "," << y;
    }
}
