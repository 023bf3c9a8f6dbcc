// Ball colours, tinting, the rendered-ball cache and the picture helpers.
#include "display/ballpictures.h"
#include "display/BallColours.h"
#include "display/RenderedBalls.h"
#include "images/jpegimage.h"
#include "images/jpegwrite.h"
#include "images/PictureFiles.h"
#include "core/platform/ProgramFolder.h"

#include "platform/Graphics.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// No ball colour in these tests uses this colour, so any pixel a draw leaves alone reads back as
// exactly this value.
const QColor Background(0x56, 0x34, 0x12);

// A colour given as the colour file writes it, 00BBGGRR.
QColor Bgr(TColor c)
{
    // Red comes from the low byte. For example, 0x80FF00 gives red 0x00, green 0xFF and blue 0x80,
    // which is why band 30 is also checked as QColor(0x00, 0xFF, 0x80).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QImage Target(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Filling the whole image first lets corners and pixels outside the ball be compared against
    // Background exactly.
    image.fill(Background);
    return image;
}

QColor At(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

void ExpectNearColour(const QColor &got, const QColor &want, int tolerance, const std::string &what)
{
    // Alpha is not compared, and each channel that misses the tolerance reports separately, so one
    // bad pixel can fail up to three times.
    EXPECT_NEAR(got.red(), want.red(), tolerance) << what;
    EXPECT_NEAR(got.green(), want.green(), tolerance) << what;
    EXPECT_NEAR(got.blue(), want.blue(), tolerance) << what;
}

// Draws ball Number of Kind on image with its top-left corner at (x, y).
void Draw(const TRenderedBalls &balls, QImage &image, int number, int kind, int x, int y)
{
    // The painter is destroyed when Draw returns, which ends painting before the caller reads
    // pixels back.
    QPainter p(&image);
    balls.DrawBall(number, p, kind, QPoint(x, y));
}

void WriteFile(const std::string &path, const std::string &text)
{
    // The stream is a temporary, so the text is written and the file closed within this statement.
    // Binary mode keeps the "\r\n" line ends of the colour-file cases as given.
    std::ofstream(path, std::ios::binary) << text;
}

// Points the program folder at a temporary folder for one test and remakes
// the ball pictures from there; puts everything back afterwards.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const std::string &folder)
    {
        // The override must be in place before CreateBallGlobals, which reads the pictures from
        // the program folder.
        SetProgramFolderOverride(folder);
        CreateBallGlobals();
    }
    ~ProgramFolderScope()
    {
        // Rebuilding after the override is dropped keeps later tests from using pictures made from
        // the temporary folder.
        SetProgramFolderOverride("");
        CreateBallGlobals();
    }
};

} // namespace

TEST(BallsColourise, PaletteEntries)
{
    // Entry 150 maps to the colour itself, lower entries rise from black and higher ones rise to
    // white. The expected values fit truncated linear ramps: white at 149 gives 149 * 255 / 150 =
    // 253 = FD, and black at 151 gives 1 * 255 / 105 = 2.
    struct Case {
        TColor colour;
        int entry;
        TColor expected;
    } cases[] = {
        {clWhite, 0, clBlack},        {clWhite, 150, clWhite},     {clWhite, 254, clWhite},
        {clWhite, 255, clWhite},      {clWhite, 200, clWhite},     {clWhite, 149, 0xFDFDFD},
        {clWhite, 1, 0x010101},       {clBlack, 0, clBlack},       {clBlack, 150, clBlack},
        {clBlack, 100, clBlack},      {clBlack, 151, 0x020202},    {clBlack, 254, 0xFCFCFC},
        {clBlack, 255, clWhite},      {0x8080FF, 150, 0x8080FF},   {0x8080FF, 0, clBlack},
        {0x8080FF, 255, clWhite},
    };
    // std::hex stays set on the failure message stream, so std::dec is needed before the entry
    // number.
    for (const Case &c : cases)
        EXPECT_EQ(TLotteryBallColours::ColourisePalette(Bgr(c.colour))[c.entry], Bgr(c.expected).rgb())
            << std::hex << c.colour << " entry " << std::dec << c.entry;

    // Every channel rises steadily from black through the colour to white.
    for (TColor colour : {clWhite, clBlack, TColor(0x80FF00), TColor(0xCF47F5)}) {
        const auto p = TLotteryBallColours::ColourisePalette(Bgr(colour));
        // Starting at 1 lets each entry be compared with the one before it. Equal neighbours pass,
        // as in white's upper half, which stays white.
        for (int g = 1; g < 256; ++g) {
            EXPECT_GE(qRed(p[g]), qRed(p[g - 1]));
            EXPECT_GE(qGreen(p[g]), qGreen(p[g - 1]));
            EXPECT_GE(qBlue(p[g]), qBlue(p[g - 1]));
        }
    }
}

TEST(BallsColourise, PixelsMapByTheirGreyLevel)
{
    QImage grey(4, 1, QImage::Format_RGB32);
    grey.setPixel(0, 0, qRgb(150, 150, 150));
    grey.setPixel(1, 0, qRgb(0, 0, 0));
    grey.setPixel(2, 0, qRgb(255, 255, 255));
    grey.setPixel(3, 0, qRgb(255, 195, 0));   // (255 + 195 + 0) div 3 = 150
    // Pixels 0 and 3 both average to 150, so both must come out as the full colour (00, FF, 80)
    // even though pixel 3 is not grey.
    const QImage out = TLotteryBallColours::ColouriseImage(grey, Bgr(0x80FF00));
    ASSERT_EQ(out.size(), grey.size());
    EXPECT_EQ(out.pixel(0, 0), qRgb(0x00, 0xFF, 0x80));
    EXPECT_EQ(out.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(3, 0), qRgb(0x00, 0xFF, 0x80));

    // Colourise tints the template it was given, at the template's size.
    TLotteryBallColours colours(grey, false);
    // Mid-grey becomes pure red, and white stays white, as entry 255 did for every colour in the
    // palette test.
    const QImage tinted = colours.Colourise(QColor(0xFF, 0, 0));
    ASSERT_EQ(tinted.width(), 4);
    EXPECT_EQ(tinted.pixel(0, 0), qRgb(0xFF, 0, 0));
    EXPECT_EQ(tinted.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(BallsColours, BuiltInBands)
{
    const QImage templ = TBallPictures::GreySphere(64);
    TLotteryBallColours colours(templ, false);
    struct Case {
        int n;
        TColor colour;
    } cases[] = {{0, 0xCF47F5}, {1, 0xFFFFFF}, {9, 0xFFFFFF}, {10, 0xFFFF80}, {19, 0xFFFF80},
                 {20, 0x8080FF}, {37, 0x80FF00}, {40, 0x80FFFF}, {49, 0x80FFFF}, {50, 0xCF47F5},
                 {120, 0xCF47F5}, {-1, 0xCF47F5}};
    // Bands start at 1, 10, 20, 30 and 40, so 37 falls in band 30. 0 and -1 lie below the first
    // band and get the bad colour. 50 and 120 share one colour, which equals the bad colour.
    for (const Case &c : cases)
        EXPECT_EQ(colours.GetColour(c.n).Colour, Bgr(c.colour)) << c.n;
    EXPECT_EQ(colours.GetColour(37).Colour, QColor(0x00, 0xFF, 0x80)) << "band 30 is green";
    EXPECT_EQ(colours.BadColour(), Bgr(0xCF47F5));
    // Numbers below the table return the very object that BadResult returns, not just an equal
    // colour.
    EXPECT_EQ(&colours.GetColour(0), &colours.BadResult());
    EXPECT_EQ(colours.ColourTable.FirstIndex(), 1);
    EXPECT_EQ(colours.ColourTable.LastIndex(), 50);

    // Each band's picture is the template tinted: the mid-grey centre takes
    // the band's colour.
    const QImage &b = colours.GetColour(37).Picture;
    ASSERT_EQ(b.width(), 64);
    // The band picture keeps the template's 64-pixel size, so (32, 32) is its centre.
    ExpectNearColour(b.pixelColor(32, 32), Bgr(0x80FF00), 8, "centre of band 30");

    // A new band splits the one it lands in; the same bad colour keeps its
    // result, a different one replaces it.
    colours.AddColour(35, Bgr(0x0000FF));
    // After AddColour(35), 34 still belongs to band 30, while 35 and 39 take the new band, which
    // runs up to band 40.
    EXPECT_EQ(colours.GetColour(34).Colour, Bgr(0x80FF00));
    EXPECT_EQ(colours.GetColour(35).Colour, Bgr(0x0000FF));
    EXPECT_EQ(colours.GetColour(39).Colour, Bgr(0x0000FF));
    // A second band at the same start replaces the first one rather than adding another.
    colours.AddColour(35, Bgr(0x00FF00));
    EXPECT_EQ(colours.GetColour(36).Colour, Bgr(0x00FF00));
    const TLotteryBallColourResult *bad = &colours.BadResult();
    colours.SetBadColour(Bgr(0xCF47F5));
    // Setting the colour it already has leaves BadResult at the same address.
    EXPECT_EQ(&colours.BadResult(), bad);
    colours.SetBadColour(Bgr(0x654321));
    EXPECT_EQ(colours.GetColour(0).Colour, Bgr(0x654321));

    colours.ColourTable.Clear();
    // With the table cleared, 5 falls back to the bad colour that was just set.
    EXPECT_EQ(colours.GetColour(5).Colour, Bgr(0x654321));
}

TEST(BallsRendered, PlainBallsPickTheNearestBandAndKeepCornersTransparent)
{
    TRenderedBalls balls;
    EXPECT_FALSE(balls.SizeSet());
    QImage before = Target(30, 30);
    Draw(balls, before, 5, 1, 0, 0);
    // Before SetBallSize is called, DrawBall draws nothing at all.
    EXPECT_EQ(At(before, 10, 10), Background) << "nothing drawn before a size is set";

    balls.SetBallSize(20);
    EXPECT_TRUE(balls.SizeSet());
    EXPECT_EQ(balls.BallRect(), QRect(0, 0, 20, 20));
    // Every number in the table's range has its own image.
    const auto &table = BallColours().ColourTable;
    for (int n = table.FirstIndex(); n <= table.LastIndex(); ++n) {
        ASSERT_NE(balls.Images().Image(n), nullptr) << n;
        EXPECT_EQ(balls.Images().Image(n)->width(), 20);
    }

    // The kind can override the band: 37 shows its band colour with kind 4, but Bgr(0x0000FF),
    // which is red, with kind 0 and black with kind 7.
    struct Case {
        int number, kind;
        TColor centre;
    } cases[] = {
        {37, 4, 0x80FF00}, {5, 1, 0xFFFFFF},  {10, 3, 0xFFFF80}, {49, 5, 0x80FFFF},
        {120, 6, 0xCF47F5}, {50, 6, 0xCF47F5}, {0, 6, 0xCF47F5},  {37, 0, 0x0000FF},
        {37, 7, 0x000000},  {12, 2, 0xFFFF80},
    };
    for (const Case &c : cases) {
        QImage target = Target(40, 40);
        // Drawn at (10, 10), the 20-pixel ball covers 10 to 29 on each axis and is centred at (20,
        // 20). (9, 20) and (30, 20) lie just outside it.
        Draw(balls, target, c.number, c.kind, 10, 10);
        const std::string what = std::to_string(c.number) + " kind " + std::to_string(c.kind);
        const QColor centre = Bgr(c.centre);
        EXPECT_EQ(At(target, 20, 20), centre) << what;
        // A white ball's edge is its grey rim; every other ball is flat to
        // its edge, the edge pixel mostly covered.
        EXPECT_EQ(At(target, 12, 20), centre) << what << " inside the left edge";
        // The edge pixel is only partly covered and blends with Background, hence the tolerance of
        // 40.
        ExpectNearColour(At(target, 10, 20), centre == Qt::white ? NearWhiteRim : centre, 40,
                         what + " left edge");
        // Corners of the ball square and everything outside it untouched.
        for (auto [x, y] : {std::pair {10, 10}, {29, 10}, {10, 29}, {29, 29}, {9, 20}, {30, 20}})
            EXPECT_EQ(At(target, x, y), Background) << what << " at " << x << "," << y;
    }
    // 120 lies past the last band (50): it gets the image of 50 itself.
    EXPECT_EQ(balls.ChooseImage(120, 6), balls.Images().Image(table.LastIndex()));
    // Number 0 lies below the table and gets the shared bad image rather than a numbered one.
    EXPECT_EQ(balls.ChooseImage(0, 6), &balls.Images().BadImage);

    QImage grid = Target(40, 40);
    {
        QPainter p(&grid);
        // DrawBallFor takes no kind. 25 gets band 20's colour 8080FF at the ball's centre (10,
        // 10). The braces end the painter before the pixel is read.
        balls.DrawBallFor(25, p, QPoint(0, 0));
    }
    EXPECT_EQ(At(grid, 10, 10), Bgr(0x8080FF));
}

TEST(BallsRendered, RenderedBallsShowTheTintedPicture)
{
    TRenderedBalls balls;
    balls.SetBallSize(39);
    balls.SetRendered(true);
    EXPECT_TRUE(balls.Rendered());
    // The images keep the odd size of 39, which puts the centre at pixel 19, so at (24, 24) once
    // the ball is drawn at (5, 5).
    ASSERT_EQ(balls.Images().Image(30)->width(), 39);

    QImage target = Target(60, 60);
    Draw(balls, target, 33, 4, 5, 5);
    // The template's centre is mid-grey: the ball's own colour.
    ExpectNearColour(At(target, 5 + 19, 5 + 19), Bgr(0x80FF00), 14, "centre");
    // Lit upper left lighter, shadowed lower right darker than the centre.
    EXPECT_GT(At(target, 5 + 13, 5 + 13).red(), At(target, 5 + 19, 5 + 19).red());
    EXPECT_LT(At(target, 5 + 30, 5 + 30).green(), At(target, 5 + 19, 5 + 19).green());
    // The last pixel of the 39-pixel square drawn at 5 is 5 + 38 = 43.
    for (auto [x, y] : {std::pair {5, 5}, {43, 5}, {5, 43}, {43, 43}})
        EXPECT_EQ(At(target, x, y), Background) << x << "," << y;
    // Outside the disc every image is fully transparent, inside opaque.
    const QImage &image = *balls.Images().Image(33);
    // (0, 0) and (38, 38) are corners of the square outside the disc, while (2, 19) lies just
    // inside the left edge.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(38, 38)), 0);
    EXPECT_EQ(qAlpha(image.pixel(19, 19)), 255);
    EXPECT_EQ(qAlpha(image.pixel(2, 19)), 255);

    // Back to plain, and a new size rebuilds every image.
    balls.SetRendered(false);
    balls.SetBallSize(16);
    EXPECT_EQ(balls.Images().Image(30)->width(), 16);
    // SetBallSize rebuilds FlashImage as well as the numbered images.
    EXPECT_EQ(balls.Images().FlashImage.width(), 16);
    QImage small = Target(20, 20);
    Draw(balls, small, 33, 4, 0, 0);
    // Plain balls are flat, so the centre (8, 8) matches the band colour exactly.
    EXPECT_EQ(At(small, 8, 8), Bgr(0x80FF00));

    // A size from a damaged settings file stays within bounds.
    balls.SetBallSize(1000000);
    // BallSize reports the requested value unchanged, while the images are built at MaxBallSize.
    EXPECT_EQ(balls.BallSize(), 1000000);
    EXPECT_EQ(balls.Images().Image(1)->width(), TRenderedBalls::MaxBallSize);
    balls.SetBallSize(-5);
    // A negative size leaves null images, and drawing then changes nothing.
    EXPECT_TRUE(balls.Images().Image(1)->isNull());
    QImage none = Target(10, 10);
    Draw(balls, none, 1, 1, 0, 0);
    EXPECT_EQ(At(none, 0, 0), Background);
}

TEST(BallsPictureFiles, PlaceholderAndJpegPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";

    // A missing bitmap gives a 50 by 50 placeholder, not a null image.
    const QImage ph = TMiscImageLib::LoadBitmapOrPlaceholder(folder + "missing.bmp");
    ASSERT_EQ(ph.width(), 50);
    ASSERT_EQ(ph.height(), 50);
    const auto at = [&](int x, int y) { return QColor(ph.pixel(x, y)); };
    EXPECT_EQ(at(0, 25), QColor(Qt::white));   // outside the outline
    EXPECT_EQ(at(1, 25), QColor(Qt::black));   // outline
    EXPECT_EQ(at(25, 1), QColor(Qt::black));
    EXPECT_EQ(at(25, 25), QColor(Qt::red));    // the crossing
    EXPECT_EQ(at(10, 10), QColor(Qt::red));
    EXPECT_EQ(at(10, 40), QColor(Qt::red));
    EXPECT_EQ(at(25, 12), QColor(Qt::white));  // inside, off the cross
    // Placeholder() returns the same picture as a load of a missing file.
    EXPECT_EQ(TMiscImageLib::Placeholder(), ph);

    std::string error;
    WriteFile(folder + "bad.bmp", "BM but not really a bitmap");
    // A file that exists but does not decode gives a null image instead of the placeholder, and
    // the error message names the file.
    EXPECT_TRUE(TMiscImageLib::LoadBitmapOrPlaceholder(folder + "bad.bmp", &error).isNull());
    EXPECT_NE(error.find("bad.bmp"), std::string::npos) << error;
    QImage written(30, 20, QImage::Format_RGB32);
    written.fill(Qt::blue);
    ASSERT_TRUE(written.save(QString::fromStdString(folder + "blue.bmp"), "BMP"));
    const QImage bmp = TMiscImageLib::LoadBitmapOrPlaceholder(folder + "blue.bmp");
    EXPECT_EQ(bmp.size(), QSize(30, 20));
    EXPECT_EQ(QColor(bmp.pixel(5, 5)), QColor(Qt::blue));

    // 70 by 40 is not square, so a swapped width and height would show in the size checks below.
    const QImage sphere = TBallPictures::GreySphere(70).scaled(70, 40);
    ASSERT_TRUE(WriteJpegFile(folder + "s.jpg", 70, 40, JCS_RGB, 3, JCS_YCbCr, [&](int x, int y) {
        const QRgb p = sphere.pixel(x, y);
        // Components come in RGB order to match JCS_RGB with three components.
        return std::vector<int> {qRed(p), qGreen(p), qBlue(p)};
    }));
    const QImage jpeg = TMiscImageLib::LoadJpeg(folder + "s.jpg");
    EXPECT_EQ(jpeg.width(), 70);
    EXPECT_EQ(jpeg.height(), 40);
    error.clear();
    EXPECT_TRUE(TMiscImageLib::LoadJpeg(folder + "none.jpg", 0, 0, &error).isNull());
    // A missing file reports its path in double quotes.
    EXPECT_EQ(error, "Cannot open file \"" + folder + "none.jpg\"");
    WriteFile(folder + "text.jpg", "not a jpeg");
    error.clear();
    EXPECT_TRUE(TMiscImageLib::LoadJpeg(folder + "text.jpg", 0, 0, &error).isNull());
    // rfind at position 0 returning 0 means the error message starts with "JPEG error: ".
    EXPECT_EQ(error.rfind("JPEG error: ", 0), 0u) << error;
}

TEST(BallsPictureFiles, MissingOrDamagedSourcesStillGiveBalls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    // The first pass has an empty folder. The second holds files with the right names that cannot
    // be read as pictures. Both passes expect the same built-in fallbacks.
    for (bool damaged : {false, true}) {
        if (damaged) {
            WriteFile(folder + "gray.jpg", "no picture here");
            WriteFile(folder + "flash.bmp", "BMxxxx");
            WriteFile(folder + "black.bmp", "");
        }
        // The scope is constructed inside the loop, so on each pass the globals are rebuilt from
        // this folder and restored when the pass ends.
        ProgramFolderScope scope(folder);
        // The built-in template stands in for gray.jpg.
        const QImage builtIn = TBallPictures::GreySphere();
        ASSERT_EQ(GreyBall().size(), builtIn.size());
        EXPECT_EQ(GreyBall().pixel(64, 64), builtIn.pixel(64, 64));
        // The placeholder stands in for flash.bmp and black.bmp.
        for (const QImage *src : {&BallSourceImages().FlashImage, &BallSourceImages().BlackImage}) {
            ASSERT_EQ(src->width(), 50);
            EXPECT_EQ(src->pixel(25, 25), qRgb(255, 0, 0));
        }
        // The bad image is built at the width of the built-in template.
        EXPECT_EQ(BallSourceImages().BadImage.width(), builtIn.width());
        // The built-in colour bands.
        EXPECT_EQ(BallColours().GetColour(37).Colour, Bgr(0x80FF00));

        TRenderedBalls balls;
        balls.SetBallSize(24);
        balls.SetRendered(true);
        QImage target = Target(24, 24);
        // At size 24, the centre is (12, 12) and (0, 0) is a corner outside the disc.
        Draw(balls, target, 37, 4, 0, 0);
        ExpectNearColour(At(target, 12, 12), Bgr(0x80FF00), 14, "tinted built-in template");
        EXPECT_EQ(At(target, 0, 0), Background);
    }
}

TEST(BallsPictureFiles, ShippedPicturesAreUsed)
{
    // The build puts the data files beside the test program.
    const QImage shipped(QString::fromStdString(ProgramFolder() + "flash.bmp"), "BMP");
    ASSERT_FALSE(shipped.isNull());
    // CreateBallGlobals is called here without an override, so the globals are built from the
    // program folder whatever an earlier test left.
    CreateBallGlobals();
    ASSERT_EQ(BallSourceImages().FlashImage.width(), shipped.width());
    EXPECT_EQ(BallSourceImages().FlashImage.pixel(64, 64), shipped.pixel(64, 64));
    EXPECT_EQ(GreyBall().width(), TBallPictures::DefaultSize);
    EXPECT_NEAR(qGray(GreyBall().pixel(64, 64)), TBallPictures::MidGrey, 6);
}

TEST(BallsColours, ColourFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage templ = TBallPictures::GreySphere(32);
    // Each case lists numbers with the colours they must get. A number below the first band gets
    // the bad colour, as 4 does in the second case, where 5 is the first band.
    struct Case {
        const char *name;
        std::string text;   // "" with missing: no file at all
        bool missing;
        TColor bad;
        std::vector<std::pair<int, TColor>> expect;   // number -> colour
    } cases[] = {
        {"the example", "[games]\r\ngame=mine\r\n[mine]\r\n1=FFFFFF\r\n10=ffff80\r\n50=F0CAA6\r\n", false,
         0xCF47F5, {{0, 0xCF47F5}, {1, 0xFFFFFF}, {9, 0xFFFFFF}, {10, 0xFFFF80}, {49, 0xFFFF80}, {50, 0xF0CAA6}, {200, 0xF0CAA6}}},
        {"bad colour read", "[bad]\ncolours=123abc\n[games]\ngame=g\n[g]\n5=FF\n", false,
         0x123ABC, {{4, 0x123ABC}, {5, 0x0000FF}, {77, 0x0000FF}}},
        {"no game: built-in bands and bad colour", "[bad]\ncolours=123abc\n", false,
         0xCF47F5, {{0, 0xCF47F5}, {1, 0xFFFFFF}, {37, 0x80FF00}, {120, 0xCF47F5}}},
        {"no file", "", true, 0xCF47F5, {{0, 0xCF47F5}, {1, 0xFFFFFF}, {37, 0x80FF00}, {120, 0xCF47F5}}},
        {"game section missing", "[games]\ngame=nowhere\n", false, 0xCF47F5, {{10, 0xFFFF80}, {45, 0x80FFFF}}},
        {"keys that are no band starts are skipped",
         "[games]\ngame=g\n[g]\nx=FF\n-3=FF\n1 =FF\n201=FF\n70000=FF\n+4=FF\n0=00FF00\n30=FF0000\n", false,
         0xCF47F5, {{0, 0x00FF00}, {29, 0x00FF00}, {30, 0xFF0000}, {200, 0xFF0000}}},
        {"only bad keys: built-in bands", "[games]\ngame=g\n[g]\nabc=FF\n", false, 0xCF47F5, {{37, 0x80FF00}}},
        {"system colour bits dropped", "[games]\ngame=g\n[g]\n1=8000000F\n", false, 0xCF47F5, {{3, 0x00000F}}},
        {"malformed line", "[games]\ngame=g\n[g]\n1=FF\nthis line has no equals sign\n", false,
         0xCF47F5, {{1, 0xFFFFFF}, {37, 0x80FF00}}},
    };
    // Only plain numbers from 0 to 200 start bands, so x, -3, "1 ", 201, 70000 and +4 are skipped
    // while 0 is accepted. The high byte of 8000000F is dropped, leaving 00000F. A line without an
    // equals sign gives the built-in bands, so 1 stays white rather than becoming FF.
    for (const Case &c : cases) {
        const std::string path = dir.path().toStdString() + "/" + c.name + ".ini";
        // The temporary folder is new, so a case with no file really has nothing at its path.
        if (!c.missing)
            WriteFile(path, c.text);
        // A fresh object for each case keeps bands from an earlier case from carrying over.
        TLotteryBallColours colours(templ, false);
        colours.LoadColoursFromFile(path);
        EXPECT_EQ(colours.BadColour(), Bgr(c.bad)) << c.name;
        for (auto [n, colour] : c.expect)
            EXPECT_EQ(colours.GetColour(n).Colour, Bgr(colour)) << c.name << ": " << n;
        // Whatever the file held, the table stays within the ball numbers.
        EXPECT_GE(colours.ColourTable.FirstIndex(), 0);
        // The range is checked for every case, including the one with keys 201 and 70000.
        EXPECT_LE(colours.ColourTable.LastIndex(), 200);
    }
}

TEST(BallsColours, ShippedColourFileGivesTheBuiltInBands)
{
    const QImage templ = TBallPictures::GreySphere(32);
    TLotteryBallColours shipped(templ, false);
    shipped.LoadColoursFromFile(std::string(LOTORA_SOURCE_DIR) + "/data/lottColours.ini");
    TLotteryBallColours builtIn(templ, false);
    // The shipped colour file must reproduce the built-in table exactly: the same range, the same
    // colour for each number from 0 to 200, and the same bad colour.
    EXPECT_EQ(shipped.ColourTable.FirstIndex(), builtIn.ColourTable.FirstIndex());
    EXPECT_EQ(shipped.ColourTable.LastIndex(), builtIn.ColourTable.LastIndex());
    for (int n = 0; n <= 200; ++n)
        EXPECT_EQ(shipped.GetColour(n).Colour, builtIn.GetColour(n).Colour) << n;
    EXPECT_EQ(shipped.BadColour(), builtIn.BadColour());
}
