// What the canvas operations leave in small images: the classic pixel rules
// of shapes and lines, pen mode "not", the copy modes and transparent draws.
#include "platform/Graphics.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace {

// An extra colour for the pictures, written as 'd', so a test can use a colour that no named
// constant covers.
constexpr TColor clDarkBlue = 0x400000;

// Turns a pixel into one letter so a whole image compares as strings; any colour not listed gives
// '?', which no expected picture uses, so a stray colour shows in the failure output.
char Letter(TColor c)
{
    switch (c) {
    case clWhite: return '.';
    case clBlack: return '#';
    case clRed: return 'r';
    case clBlue: return 'b';
    case clLime: return 'g';
    case clYellow: return 'y';
    case clAqua: return 'c';
    case clFuchsia: return 'm';
    case clDarkBlue: return 'd';
    default: return '?';
    }
}

// The reverse of Letter, for painting start pictures; an unknown character paints gray, which
// Letter reads back as '?'.
TColor FromLetter(char ch)
{
    switch (ch) {
    case '.': return clWhite;
    case '#': return clBlack;
    case 'r': return clRed;
    case 'b': return clBlue;
    case 'g': return clLime;
    case 'y': return clYellow;
    case 'c': return clAqua;
    case 'm': return clFuchsia;
    case 'd': return clDarkBlue;
    default: return clGray;
    }
}

// One string per row, top row first; a failed EXPECT_EQ prints both vectors, so the difference
// shows as two small pictures.
std::vector<std::string> Picture(TBitmap &b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x)
            row += Letter(b.Canvas().Pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// Sizes the bitmap from the first row's length and the row count, then sets every pixel; the list
// must not be empty and every row must be as long as the first, since rows[0] and rows[y][x] are
// read unchecked.
void Paint(TBitmap &b, const std::vector<std::string> &rows)
{
    b.SetSize(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.Canvas().SetPixel(x, y, FromLetter(rows[y][x]));
}

struct PictureCase {
    const char *name;
    std::vector<std::string> start; // the image before
    // Runs on the canvas of a bitmap already painted with start, with the canvas's default pen and
    // brush unless the case sets them.
    std::function<void(TCanvas &)> draw;
    std::vector<std::string> expected;
};

// Test logs show the case by its name instead of a dump of its bytes.
void PrintTo(const PictureCase &c, std::ostream *os) { *os << c.name; }

const std::vector<std::string> White7x5 = {".......", ".......", ".......", ".......", "......."};

std::vector<PictureCase> ShapeCases()
{
    return {
        {"RectangleCoversLeftToRightMinusOne", White7x5,
         [](TCanvas &c) {
             // The box is right- and bottom-exclusive: Rectangle(1, 1, 5, 4) outlines columns 1-4
             // and rows 1-3 with the default one-pixel black pen, leaving only columns 2-3 of row
             // 2 for the red brush.
             c.Brush.Color = clRed;
             c.Rectangle(1, 1, 5, 4);
         },
         {".......", ".####..", ".#rr#..", ".####..", "......."}},
        {"RectangleWithClearBrushLeavesInside", {"ggggggg", "ggggggg", "ggggggg", "ggggggg", "ggggggg"},
         [](TCanvas &c) {
             // A clear brush draws only the outline, here along the image's whole border, and the
             // green inside stays.
             c.Brush.Style = bsClear;
             c.Pen.Color = clBlue;
             c.Rectangle(0, 0, 7, 5);
         },
         {"bbbbbbb", "bgggggb", "bgggggb", "bgggggb", "bbbbbbb"}},
        {"RectangleWithoutPenFillsWholeBox", White7x5,
         [](TCanvas &c) {
             // Without a pen the brush fills the whole box, columns 2-3 of rows 1-2, with no
             // border taken off.
             c.Pen.Style = psClear;
             c.Brush.Color = clRed;
             c.Rectangle(2, 1, 4, 3);
         },
         {".......", "..rr...", "..rr...", ".......", "......."}},
        {"RectangleTwoPixelPen", {".........", ".........", ".........", ".........", ".........",
                                  ".........", "........."},
         [](TCanvas &c) {
             // A two-pixel pen spreads past the exclusive edges: the box (1, 1, 8, 6) is outlined
             // in columns 1-2 and 7-8 and rows 1-2 and 5-6, reaching column 8 and row 6, and the
             // fill keeps columns 3-6 of rows 3-4.
             c.Pen.Width = 2;
             c.Brush.Color = clRed;
             c.Rectangle(1, 1, 8, 6);
         },
         {".........", ".########", ".########", ".##rrrr##", ".##rrrr##", ".########", ".########"}},
        {"FillRectHasNoOutline", White7x5,
         [](TCanvas &c) {
             // FillRect uses only the brush: (1, 1, 4, 3) paints columns 1-3 of rows 1-2.
             c.Brush.Color = clRed;
             c.FillRect(Rect(1, 1, 4, 3));
         },
         {".......", ".rrr...", ".rrr...", ".......", "......."}},
        {"LineToLeavesOutLastPixel", White7x5,
         [](TCanvas &c) {
             // Each line stops one pixel short of its end: (0, 0) to (4, 0) fills columns 0-3, the
             // diagonal to (3, 4) ends at (2, 3), and the upward line from (6, 4) ends at (6, 2).
             c.MoveTo(0, 0);
             c.LineTo(4, 0);
             c.MoveTo(0, 1);
             c.LineTo(3, 4);
             c.MoveTo(6, 4);
             c.LineTo(6, 1);
         },
         {"####...", "#......", ".#....#", "..#...#", "......#"}},
        {"LineToContinuesFromEnd", White7x5,
         [](TCanvas &c) {
             // The second LineTo starts where the first ended, so (5, 1), left out by the first
             // line, is drawn by the second, which then stops before (5, 4).
             c.MoveTo(1, 1);
             c.LineTo(5, 1);
             c.LineTo(5, 4);
         },
         {".......", ".#####.", ".....#.", ".....#.", "......."}},
        {"PenModeNotInvertsLine", {"###....", "###....", "###....", "###....", "###...."},
         [](TCanvas &c) {
             c.Pen.Color = clRed; // ignored: the pixels are inverted
             // Each pixel under the line flips: the black columns 0-2 of row 2 turn white and the
             // white columns 3-6 turn black.
             c.Pen.Mode = pmNot;
             c.MoveTo(0, 2);
             c.LineTo(7, 2);
         },
         {"###....", "###....", "...####", "###....", "###...."}},
        {"PenModeNotInvertsRectangleOnce", {"###....", "###....", "###....", "###....", "###...."},
         [](TCanvas &c) {
             // Outline and fill overlap, yet each pixel of columns 1-5, rows 0-3 flips only once;
             // a second flip would restore the edge pixels.
             c.Pen.Mode = pmNot;
             c.Rectangle(1, 0, 6, 4);
         },
         {"#..###.", "#..###.", "#..###.", "#..###.", "###...."}},
        {"EllipseStaysInsideBox", {"........", "........", "........", "........", "........",
                                   "........", "........", "........"},
         [](TCanvas &c) {
             // The ellipse fits the exclusive box (0, 0, 7, 7): column 7 and row 7 stay white.
             c.Brush.Color = clRed;
             c.Ellipse(0, 0, 7, 7);
         },
         {"..###...", ".#rrr#..", "#rrrrr#.", "#rrrrr#.", "#rrrrr#.", ".#rrr#..", "..###...", "........"}},
        {"RoundRectCutsCorners", {"........", "........", "........", "........", "........", "........"},
         [](TCanvas &c) {
             // With corner sizes of 4 only one pixel is cut at each corner.
             c.Brush.Color = clRed;
             c.RoundRect(0, 0, 8, 6, 4, 4);
         },
         {".######.", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", ".######."}},
        {"Frame3DTopLeftAndBottomRight", {".....", ".....", ".....", "....."},
         [](TCanvas &c) {
             // Top and left take the first colour, bottom and right the second, which also takes
             // the corners (3, 0) and (0, 2); r then shrinks by the width on every side.
             TRect r = Rect(0, 0, 4, 3);
             c.Frame3D(r, clBlack, clBlue, 1);
             EXPECT_EQ(r, Rect(1, 1, 3, 2));
         },
         {"###b.", "#..b.", "bbbb.", "....."}},
        {"EllipseWithoutPen", {"......", "......", "......", "......", "......"},
         [](TCanvas &c) {
             // Fill only, inside columns 1-4 and rows 1-4, with one pixel cut at each corner.
             c.Pen.Style = psClear;
             c.Brush.Color = clRed;
             c.Ellipse(1, 1, 5, 5);
         },
         {"......", "..rr..", ".rrrr.", ".rrrr.", "..rr.."}},
        {"PolygonOutlineAndFill", {".......", ".......", ".......", ".......", "......."},
         [](TCanvas &c) {
             c.Brush.Color = clRed;
             // Unlike Rectangle, the outline includes the vertices, so (6, 0) and (6, 4) put it on
             // the last column and row.
             const std::vector<TPoint> p = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
             c.Polygon(p);
         },
         {"#######", "#rrrrr#", "#rrrrr#", "#rrrrr#", "#######"}},
        {"SetPixelOutsideIsIgnored", {"...", "..."},
         [](TCanvas &c) {
             // Writes past any edge (column -1, column 3 of a 3-wide image, row 2 of a 2-tall one)
             // change nothing; only the last one lands.
             c.SetPixel(-1, 0, clBlack);
             c.SetPixel(3, 0, clBlack);
             c.SetPixel(0, 2, clBlack);
             c.SetPixel(2, 1, clBlue);
         },
         {"...", "..b"}},
    };
}

class CanvasShapes : public testing::TestWithParam<PictureCase> {};

// Each case paints its start picture, draws and compares the whole image, so a stray pixel
// anywhere fails the case.
TEST_P(CanvasShapes, LeaveExpectedPixels)
{
    const PictureCase &pc = GetParam();
    TBitmap b;
    Paint(b, pc.start);
    pc.draw(b.Canvas());
    EXPECT_EQ(Picture(b), pc.expected);
}

INSTANTIATE_TEST_SUITE_P(Platform, CanvasShapes, testing::ValuesIn(ShapeCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// --- bitmap copies --------------------------------------------------------

struct CopyCase {
    const char *name;
    TCopyMode mode;
    // Fill colours of destination and source, the brush that only pattern modes use, and the pixel
    // expected where the 2 by 2 source lands at (1, 1) to (2, 2).
    TColor dest, source, brush, expected;
};

// Test logs show the case by its name instead of a dump of its bytes.
void PrintTo(const CopyCase &c, std::ostream *os) { *os << c.name; }

class CanvasCopyModes : public testing::TestWithParam<CopyCase> {};

TEST_P(CanvasCopyModes, CombineSourceAndDestination)
{
    const CopyCase &cc = GetParam();
    TBitmap dest(4, 3), src(2, 2);
    dest.Canvas().Brush.Color = cc.dest;
    dest.Canvas().FillRect(Rect(0, 0, 4, 3));
    src.Canvas().Brush.Color = cc.source;
    src.Canvas().FillRect(Rect(0, 0, 2, 2));
    // Set after both fills so only the copy mode uses this brush.
    dest.Canvas().Brush.Color = cc.brush;
    dest.Canvas().CopyMode = cc.mode;
    dest.Canvas().Draw(1, 1, src);
    EXPECT_EQ(dest.Canvas().Pixel(1, 1), cc.expected);
    EXPECT_EQ(dest.Canvas().Pixel(2, 2), cc.expected);
    // Outside the source's area nothing changes.
    EXPECT_EQ(dest.Canvas().Pixel(0, 0), cc.dest);
    EXPECT_EQ(dest.Canvas().Pixel(3, 1), cc.dest);
}

// Each expected value is the mode's bitwise result: Or gives 0x0000F0 | 0x00300F = 0x0030FF, Xor
// 0x00FF00 ^ 0x0F0F0F = 0x0FF00F, and PatInvert ignores the source, 0x00FF00 ^ 0x0000FF =
// 0x00FFFF.
INSTANTIATE_TEST_SUITE_P(
    Platform, CanvasCopyModes,
    testing::Values(CopyCase{"Copy", cmSrcCopy, 0x123456, 0x0F0F0F, clWhite, 0x0F0F0F},
                    CopyCase{"Or", cmSrcPaint, 0x0000F0, 0x00300F, clWhite, 0x0030FF},
                    CopyCase{"OrWithWhiteGivesWhite", cmSrcPaint, 0x123456, clWhite, clWhite, clWhite},
                    CopyCase{"And", cmSrcAnd, 0x00F0FF, 0x0030F1, clWhite, 0x0030F1},
                    CopyCase{"AndWithBlackGivesBlack", cmSrcAnd, 0x123456, clBlack, clWhite, clBlack},
                    CopyCase{"Xor", cmSrcInvert, 0x00FF00, 0x0F0F0F, clWhite, 0x0FF00F},
                    CopyCase{"PatInvertXorsBrush", cmPatInvert, 0x00FF00, 0x123456, 0x0000FF, 0x00FFFF}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlatformCanvas, TransparentDrawSkipsTransparentColour)
{
    TBitmap dest, ball;
    Paint(dest, {"gggggg", "gggggg", "gggggg", "gggggg"});
    Paint(ball, {"mrm", "rbr", "mrm"});
    // The fuchsia corners are skipped, so only the red cross and blue centre land, in columns 2-4
    // of rows 1-3.
    ball.SetTransparent(true);
    ball.SetTransparentColor(clFuchsia);
    dest.Canvas().CopyMode = cmSrcAnd; // a transparent draw ignores the copy mode
    dest.Canvas().Draw(2, 1, ball);
    EXPECT_EQ(Picture(dest), (std::vector<std::string>{"gggggg", "gggrgg", "ggrbrg", "gggrgg"}));
}

TEST(PlatformCanvas, TransparentColourDefaultsToBottomLeftPixel)
{
    TBitmap dest, src;
    Paint(dest, {"....", "....", "...."});
    Paint(src, {"rb", "gy"});
    src.SetTransparent(true);
    // With no colour set, the transparent one is the bottom-left pixel, the lime at (0, 1).
    EXPECT_EQ(src.TransparentColor(), clLime);
    dest.Canvas().Draw(-1, 1, src); // clipped at the left edge
    // The source's column 0, holding r and g, falls off the left edge, so b and y land in column
    // 0.
    EXPECT_EQ(Picture(dest), (std::vector<std::string>{"....", "b...", "y..."}));
}

TEST(PlatformCanvas, OpaqueDrawIsClippedAtEveryEdge)
{
    TBitmap dest, src;
    Paint(dest, {"....", "....", "...."});
    Paint(src, {"rb", "gy"});
    // Only the source's top-left r lands, at (3, 2); the next draw leaves only its bottom-right y
    // at (0, 0), and the last lands wholly outside.
    dest.Canvas().Draw(3, 2, src);
    dest.Canvas().Draw(-1, -1, src);
    dest.Canvas().Draw(10, 10, src);
    EXPECT_EQ(Picture(dest), (std::vector<std::string>{"y...", "....", "...r"}));
}

TEST(PlatformCanvas, SpriteDrawsWhatTheBitmapDrawsAtEveryOffset)
{
    // Rows of no run, one run, several runs and a whole row; then the same
    // picture without transparency. Every offset that reaches over an edge.
    TBitmap keyed, opaque;
    Paint(keyed, {"mmmm", "mrbm", "rmmy", "gbyr"});
    keyed.SetTransparent(true);
    keyed.SetTransparentColor(clFuchsia);
    Paint(opaque, {"mmmm", "mrbm", "rmmy", "gbyr"});
    const std::vector<std::string> start = {"......", "..#...", ".c....", "....d.", "......"};
    for (TBitmap *source : {&keyed, &opaque}) {
        const TKeyedSprite sprite(*source);
        // From -5, which puts the 4 by 4 source wholly off the top or left, to 6 and 7, which
        // start it past the bottom and right of the 6 by 5 picture.
        for (int y = -5; y <= 6; ++y)
            for (int x = -5; x <= 7; ++x) {
                TBitmap byBitmap, bySprite;
                Paint(byBitmap, start);
                Paint(bySprite, start);
                byBitmap.Canvas().Draw(x, y, *source);
                bySprite.Canvas().Draw(x, y, sprite);
                // ASSERT stops at the first difference, so a failure names one source and offset.
                ASSERT_EQ(Picture(bySprite), Picture(byBitmap))
                    << (source == &keyed ? "keyed" : "opaque") << " at " << x << ", " << y;
            }
    }
    // A snapshot: the bitmap changed afterwards leaves the sprite as it was.
    const TKeyedSprite before(keyed);
    // The snapshot still draws the r that (1, 1) held when it was built.
    keyed.Canvas().SetPixel(1, 1, clBlue);
    TBitmap dest;
    Paint(dest, {"....", "....", "....", "...."});
    dest.Canvas().Draw(0, 0, before);
    EXPECT_EQ(Picture(dest), (std::vector<std::string>{"....", ".rb.", "r..y", "gbyr"}));
    // An empty bitmap gives an empty sprite that draws nothing.
    const TBitmap none;
    const TKeyedSprite empty(none);
    EXPECT_TRUE(empty.Empty());
    dest.Canvas().Draw(0, 0, empty);
    EXPECT_EQ(Picture(dest), (std::vector<std::string>{"....", ".rb.", "r..y", "gbyr"}));
}

TEST(PlatformCanvas, StretchDrawWithOrKeepsWhiteOutsideTheMask)
{
    // The background-picture cut of the machine: a white mask with a black
    // disc, the picture ORed over it shows only inside the disc.
    TBitmap mask, picture;
    Paint(mask, {"......", "..##..", ".####.", "..##..", "......", "......"});
    Paint(picture, {"dd", "dd"});
    // OR with white stays white and with black gives the picture's colour, so the 2 by 2 picture
    // stretched over 6 by 6 shows only where the mask is black.
    mask.Canvas().CopyMode = cmSrcPaint;
    mask.Canvas().StretchDraw(Rect(0, 0, 6, 6), picture);
    EXPECT_EQ(Picture(mask), (std::vector<std::string>{"......", "..dd..", ".dddd.", "..dd..", "......", "......"}));
}

TEST(PlatformCanvas, CopyRectCopiesAndScales)
{
    TBitmap dest, src;
    Paint(dest, {"......", "......", "......", "......"});
    Paint(src, {"rb", "gy"});
    // Source rectangles are exclusive too: (1, 1, 2, 2) is the single y, copied to (0, 0).
    dest.Canvas().CopyRect(Rect(0, 0, 1, 1), src.Canvas(), Rect(1, 1, 2, 2));
    // The single b at (1, 0) is stretched over columns 2-5 of rows 0-1.
    dest.Canvas().CopyRect(Rect(2, 0, 6, 2), src.Canvas(), Rect(1, 0, 2, 1));
    dest.Canvas().CopyRect(Rect(0, 2, 2, 4), dest.Canvas(), Rect(0, 0, 2, 2)); // onto itself
    // The copy onto itself reads the picture after the first two copies, so the y at (0, 0)
    // appears again at (0, 2).
    EXPECT_EQ(Picture(dest), (std::vector<std::string>{"y.bbbb", "..bbbb", "y.....", "......"}));
}

TEST(PlatformCanvas, TextOutFillsCellWithSolidBrushOnly)
{
    TBitmap b(60, 20);
    TCanvas &c = b.Canvas();
    EXPECT_EQ(c.Font.Height(), -11); // 8 points at 96 dots per inch
    const int w = c.TextWidth("Wg"), h = c.TextHeight("Wg");
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 8);
    c.Brush.Color = clYellow;
    c.Font.SetColor(clBlack);
    c.TextOut(2, 1, "Wg");
    // The pen moves right by exactly the text's width, with y unchanged.
    EXPECT_EQ(c.PenPos(), Point(2 + w, 1));
    // The cell's corner is brush colour, something inside is black text.
    EXPECT_EQ(c.Pixel(2, 1), clYellow);
    // The cell is exactly w wide: the pixels just left and right of it keep the white background.
    EXPECT_EQ(c.Pixel(1, 1), clWhite);
    EXPECT_EQ(c.Pixel(2 + w, 1), clWhite);
    // Any non-yellow pixel inside the text's box shows that text was drawn over the brush.
    bool ink = false;
    for (int y = 1; y < 1 + h; ++y)
        for (int x = 2; x < 2 + w; ++x)
            ink = ink || c.Pixel(x, y) != clYellow;
    EXPECT_TRUE(ink);
    // With a clear brush the background stays.
    TBitmap d(60, 20);
    d.Canvas().Brush.Style = bsClear;
    d.Canvas().TextOut(2, 1, "W");
    EXPECT_EQ(d.Canvas().Pixel(2, 1), clWhite);
}

TEST(PlatformCanvas, BitmapSizeLoadAndSave)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.Canvas().Rectangle(0, 0, 5, 5); // drawing on an empty bitmap does nothing
    Paint(b, {"rb", "gy"});
    // Growing keeps the old pixels at the top left and fills the new column and row with white.
    b.SetSize(3, 3);
    EXPECT_EQ(Picture(b), (std::vector<std::string>{"rb.", "gy.", "..."}));
    const std::string file = testing::TempDir() + "platform_canvas_test.bmp";
    b.SaveToFile(file);
    TBitmap c;
    c.LoadFromFile(file);
    EXPECT_EQ(Picture(c), Picture(b));
    // A missing file throws EFOpenError; a file that is not a bitmap throws EInvalidGraphic.
    EXPECT_THROW(c.LoadFromFile(file + ".missing"), EFOpenError);
    {
        FILE *f = fopen((file + ".bad").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("not a bitmap", f);
        fclose(f);
    }
    EXPECT_THROW(c.LoadFromFile(file + ".bad"), EInvalidGraphic);
    EXPECT_EQ(Picture(c), Picture(b)); // a failed load keeps the picture
}

TEST(PlatformColours, PlainAndSystemColours)
{
    EXPECT_EQ(ColorToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    // Qt's value is 0xAARRGGBB with alpha 0xFF, while the program's colours keep red in the lowest
    // byte, as 0x563412 shows.
    EXPECT_EQ(ColorToRgb32(clRed), 0xFFFF0000u);
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    // ColorToRGB turns a system colour into a plain one, which IsSystemColor then rejects.
    EXPECT_FALSE(IsSystemColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(ColorToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ColorToQColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
    TBitmap b(2, 1);
    // A system colour is stored as the palette's Text colour, so Pixel reads that plain value
    // back.
    b.Canvas().Brush.Color = clWindowText;
    b.Canvas().FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(b.Canvas().Pixel(0, 0), QColorToColor(QGuiApplication::palette().color(QPalette::Text)));
}

} // namespace
