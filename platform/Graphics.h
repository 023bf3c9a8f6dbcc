#pragma once
// Colours, pens, brushes, fonts, canvases and bitmaps over Qt.
//
// A TCanvas draws into a QImage (32 bits per pixel) with the classic desktop
// pixel rules:
//  - Rectangle(l, t, r, b) and Ellipse(l, t, r, b) cover columns l..r-1 and
//    rows t..b-1; the pen draws the outline, the brush fills the inside.
//  - FillRect(r) fills columns r.Left..r.Right-1 with the brush, no outline.
//  - LineTo draws from the pen position to the point and leaves out the last
//    pixel; the point becomes the new pen position.
//  - Pen mode pmNot inverts every pixel the shape covers (its fill included)
//    instead of painting the pen or brush colour.
//  - Draw/StretchDraw/CopyRect combine the source with the destination by the
//    canvas's CopyMode: cmSrcCopy, cmSrcPaint (OR), cmSrcAnd (AND),
//    cmSrcInvert (XOR), cmPatInvert (destination XOR brush colour). A bitmap
//    with Transparent set is drawn keyed instead: its pixels of the
//    transparent colour are skipped, all others copied.
//  - TextOut fills the text's cell with the brush when the brush is solid.
// Antialiasing is off for every shape.
//
// The canvas keeps one QPainter open on its image between calls (opened on
// first use) so that drawing many small things is cheap; bitmap copies are
// done on the pixels directly. Anything that reads or replaces the image as a
// whole goes through TBitmap::Image(), which closes the painter first.
#include "core/platform/Colors.h"
#include "core/platform/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QFontMetrics;
class TBitmap;

// ---------------------------------------------------------------------------
// Colours

// A colour as Qt wants it; system colours are resolved from the application
// palette. clNone gives a fully transparent colour.
QColor ColorToQColor(TColor c);
// The 0xAARRGGBB value of an opaque colour as stored in an RGB32 image.
std::uint32_t ColorToRgb32(TColor c);
// The plain 00BBGGRR value of a colour; a system colour is resolved.
TColor ColorToRGB(TColor c);
// The TColor of a Qt colour (alpha ignored).
TColor QColorToColor(const QColor &c);
TColor Rgb32ToColor(std::uint32_t p);

// ---------------------------------------------------------------------------
// Pen, brush, font

enum TPenMode { pmCopy, pmNot };
// psClear draws no outline (shapes are then filled over their whole box).
enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

// Canvas copy modes (raster operations of bitmap copies).
enum TCopyMode { cmSrcCopy, cmSrcPaint, cmSrcAnd, cmSrcInvert, cmPatInvert };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font: name, size in points, style flags and colour. Sizes are converted
// to pixels at 96 dots per inch, so Height (the character height, negative as
// the classic platform stores it) is -11 for an 8-point font.
class TFont {
public:
    static constexpr int PixelsPerInch = 96;

    TFont();
    TFont(const TFont &other);
    TFont &operator=(const TFont &other);

    const std::string &Name() const { return name_; }
    void SetName(const std::string &name);
    int Size() const { return size_; }
    void SetSize(int points);
    // The character height in pixels, negative (e.g. -11 at 8 points).
    int Height() const;
    // A negative value is a character height in pixels; a positive one is
    // taken as a cell height and treated alike.
    void SetHeight(int height);
    // The same font drawn scale times as large (its character height times
    // scale, at least one pixel); 1 changes nothing.
    void Scale(double scale);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Copies name, size, style and colour (not OnChange); raises OnChange
    // once when anything differed.
    void Assign(const TFont &other);
    bool SameAs(const TFont &other) const;

    // The Qt font (cached).
    const QFont &ToQFont() const;

    // Raised after every change (controls use it to redraw).
    std::function<void()> OnChange;

private:
    void Changed();
    std::string name_;
    int size_;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    int height_ = -11;
    mutable QFont qfont_;
    mutable bool qfontValid_ = false;
};

// DrawText options.
enum TDrawTextFlag : unsigned {
    DT_LEFT = 0,
    DT_CENTER = 1,
    DT_RIGHT = 2,
    DT_VCENTER = 4,
    DT_BOTTOM = 8,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOPREFIX = 0x800,
    DT_CALCRECT = 0x400,
};

class TKeyedSprite;

// ---------------------------------------------------------------------------
// Canvas

class TCanvas {
public:
    // A canvas over an image it does not own. The image must be 32 bits per
    // pixel (RGB32 or ARGB32_Premultiplied).
    explicit TCanvas(QImage *target = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    int Width() const;
    int Height() const;

    // Pen position (MoveTo/LineTo).
    TPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const TRect &r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int l, int t, int r, int b);
    void Ellipse(const TRect &r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int l, int t, int r, int b, int cornerW, int cornerH);
    void FillRect(const TRect &r);
    // Closed polygon: filled with the brush (alternate rule), outlined by the pen.
    void Polygon(const std::vector<TPoint> &points);
    void Polygon(const TPoint *points, int count);
    // Open line through the points; the last point is left out as by LineTo.
    void Polyline(const std::vector<TPoint> &points);
    // A frame `width` pixels wide inside r: top and left edges in topLeft,
    // bottom and right edges in bottomRight. r shrinks by the width.
    void Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width);

    void TextOut(int x, int y, const std::string &text);
    int TextWidth(const std::string &text);
    int TextHeight(const std::string &text);
    // Text in a rectangle with DT_* options; "&x" shows x underlined unless
    // DT_NOPREFIX. With DT_CALCRECT nothing is drawn and r is set to the
    // text's extent. Returns the height of the text.
    int DrawText(const std::string &text, TRect &r, unsigned flags);

    // Bitmap copies (see the header comment for the copy modes).
    void Draw(int x, int y, const TBitmap &bitmap);
    // A sprite with its top-left corner at (x, y): the pixels a Draw of the
    // bitmap it was made from would put there.
    void Draw(int x, int y, const TKeyedSprite &sprite);
    void StretchDraw(const TRect &dest, const TBitmap &bitmap);
    void CopyRect(const TRect &dest, TCanvas &source, const TRect &sourceRect);

    // Single pixels; outside the image Pixel gives clNone and SetPixel does nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Copies an image onto the canvas at (x, y) with the copy mode (used by
    // the controls to show their bitmaps).
    void DrawImage(int x, int y, const QImage &image);

    // The painter open on the image, for drawing the operations above do not
    // offer. Set up for the current pen, brush and font with Prepare*().
    QPainter &Painter();
    // Closes the painter (it reopens on the next drawing call). Needed before
    // the image is resized, replaced or copied as a whole.
    void EndPaint();
    // Points the canvas at another image (closes the painter).
    void SetTarget(QImage *target);
    QImage *Target() const { return target_; }

private:
    enum class Use { Pen, Brush, PenAndBrush, Text };
    QPainter &Prepare(Use use);
    void BlitImage(int dx, int dy, const QImage &src, int sx, int sy, int w, int h, TCopyMode mode);
    void BlitKeyed(int dx, int dy, const QImage &src, std::uint32_t key);
    void PenPixel(int x, int y);
    void RoundShape(int l, int t, int r, int b, int cornerW, int cornerH);
    bool NormaliseBox(int &l, int &t, int &r, int &b) const;
    const QFontMetrics &Metrics();
    struct LaidOutText {
        QStaticText Text;
        int Width;
        int Height;
    };
    const LaidOutText &StaticText(const QString &s);

    QImage *target_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    TPoint penPos_;
    std::unique_ptr<QFontMetrics> metrics_;
    QFont metricsFont_;
    // Laid-out texts of the current font (numbers on balls are drawn often).
    std::unordered_map<QString, LaidOutText> staticTexts_;
    QFont staticFont_;
};

// ---------------------------------------------------------------------------
// Bitmap

// A file that could not be opened.
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A file that was opened but holds no picture that can be read.
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // New size; what fits of the old picture stays at the top left, new
    // pixels are white. Negative sizes count as 0.
    void SetSize(int width, int height);
    bool Empty() const { return image_.isNull() || Width() == 0 || Height() == 0; }

    TCanvas &Canvas() { return canvas_; }

    // Drawn keyed by TransparentColor when set.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    // The colour skipped by a transparent draw: the one set, or else the
    // bottom-left pixel's.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor c);

    // Copies picture and transparency settings.
    void Assign(const TBitmap &other);

    // BMP files. LoadFromFile raises EFOpenError when the file cannot be
    // opened and EInvalidGraphic when it holds no readable picture.
    void LoadFromFile(const std::string &fileName);
    // Raises EFOpenError when the file cannot be written.
    void SaveToFile(const std::string &fileName) const;

    // The pixels (RGB32); closes the canvas's painter first.
    QImage &Image();
    const QImage &Image() const;
    // Replaces the picture by a copy of the image converted to RGB32.
    void SetImage(const QImage &image);
    // Row y as 0xAARRGGBB words (direct pixel access, no painter involved).
    std::uint32_t *ScanLine(int y);
    const std::uint32_t *ScanLine(int y) const;

    // The image without closing the painter, for fast internal reads.
    const QImage &PixelsForRead() const { return image_; }

private:
    QImage image_;
    mutable TCanvas canvas_;
    bool transparent_ = false;
    bool fixedTransparentColor_ = false;
    TColor transparentColor_ = clNone;
};

// A bitmap made ready to be drawn many times (the balls of the machine): its
// pixels, and row by row the runs of pixels that are not its transparent
// colour (one run the whole row wide for a bitmap without transparency).
// Drawing it copies the runs and never reads the target, and puts the same
// pixels a Draw of the bitmap puts (keyed, or with cmSrcCopy). It is a
// snapshot: a bitmap changed later needs a new sprite.
class TKeyedSprite {
public:
    TKeyedSprite() = default;
    explicit TKeyedSprite(const TBitmap &bitmap);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0; }

private:
    friend class TCanvas;
    struct TRun {
        int Start;
        int Length;
    };
    QImage pixels_; // RGB32 with every alpha set
    // The picture's size and rows, at hand for drawing many small sprites.
    int width_ = 0;
    int height_ = 0;
    const std::uint32_t *bits_ = nullptr;
    qsizetype stride_ = 0; // in pixels
    // The runs of row y are runs_[rowRuns_[y]] up to runs_[rowRuns_[y + 1]].
    std::vector<int> rowRuns_;
    std::vector<TRun> runs_;
};
