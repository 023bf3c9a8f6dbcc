#include "platform/Graphics.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// ---------------------------------------------------------------------------
// Colours

namespace {

QColor SystemQColor(int index)
{
    const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 0: return pal.color(QPalette::Active, QPalette::Mid);            // scroll bar
    case 1: return pal.color(QPalette::Active, QPalette::Dark);           // desktop
    case 5: return pal.color(QPalette::Active, QPalette::Base);           // window
    case 6: return pal.color(QPalette::Active, QPalette::Shadow);         // window frame
    case 8: return pal.color(QPalette::Active, QPalette::Text);           // window text
    case 13: return pal.color(QPalette::Active, QPalette::Highlight);
    case 14: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Active, QPalette::Button);        // button face
    case 16: return pal.color(QPalette::Active, QPalette::Dark);          // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);        // grey text
    case 18: return pal.color(QPalette::Active, QPalette::ButtonText);
    case 20: return pal.color(QPalette::Active, QPalette::Light);         // button highlight
    case 21: return pal.color(QPalette::Active, QPalette::Shadow);        // 3D dark shadow
    case 22: return pal.color(QPalette::Active, QPalette::Midlight);      // 3D light
    case 23: return pal.color(QPalette::Active, QPalette::ToolTipText);
    case 24: return pal.color(QPalette::Active, QPalette::ToolTipBase);
    default: return pal.color(QPalette::Active, QPalette::Window);
    }
}

inline std::uint32_t PlainToRgb32(TColor c)
{
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}

} // namespace

QColor ColorToQColor(TColor c)
{
    if (c == clNone)
        return QColor(0, 0, 0, 0);
    if (IsSystemColor(c))
        return SystemQColor(c & 0xFF);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::uint32_t ColorToRgb32(TColor c)
{
    if (IsSystemColor(c))
        return SystemQColor(c & 0xFF).rgb() | 0xFF000000u;
    return PlainToRgb32(c);
}

TColor ColorToRGB(TColor c)
{
    if (IsSystemColor(c))
        return QColorToColor(SystemQColor(c & 0xFF));
    return c;
}

TColor QColorToColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

TColor Rgb32ToColor(std::uint32_t p)
{
    return RGBColor(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

// ---------------------------------------------------------------------------
// Font

TFont::TFont() : name_("Arial"), size_(8) {}

TFont::TFont(const TFont &other)
    : name_(other.name_), size_(other.size_), style_(other.style_), color_(other.color_),
      height_(other.height_)
{
}

TFont &TFont::operator=(const TFont &other)
{
    Assign(other);
    return *this;
}

namespace {
int MulDiv(int a, int b, int c)
{
    const long long p = (long long)a * b;
    const long long half = c / 2;
    return int(p >= 0 ? (p + half) / c : (p - half) / c);
}
} // namespace

void TFont::SetName(const std::string &name)
{
    if (name == name_)
        return;
    name_ = name;
    Changed();
}

void TFont::SetSize(int points)
{
    if (points == size_ && height_ == -MulDiv(points, PixelsPerInch, 72))
        return;
    size_ = points;
    height_ = -MulDiv(points, PixelsPerInch, 72);
    Changed();
}

int TFont::Height() const
{
    return height_;
}

void TFont::SetHeight(int height)
{
    if (height > 0)
        height = -height;
    if (height == height_)
        return;
    height_ = height;
    size_ = -MulDiv(height, 72, PixelsPerInch);
    Changed();
}

void TFont::Scale(double scale)
{
    if (scale == 1.0)
        return;
    SetHeight(-std::max(1, int(std::lround(std::abs(height_) * scale))));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

bool TFont::SameAs(const TFont &o) const
{
    return name_ == o.name_ && size_ == o.size_ && height_ == o.height_ && style_ == o.style_ &&
           color_ == o.color_;
}

void TFont::Assign(const TFont &other)
{
    if (this == &other || SameAs(other))
        return;
    name_ = other.name_;
    size_ = other.size_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    Changed();
}

void TFont::Changed()
{
    qfontValid_ = false;
    if (OnChange)
        OnChange();
}

const QFont &TFont::ToQFont() const
{
    if (!qfontValid_) {
        QFont f(QString::fromStdString(name_));
        f.setPixelSize(std::max(1, -height_));
        f.setBold(style_ & fsBold);
        f.setItalic(style_ & fsItalic);
        f.setUnderline(style_ & fsUnderline);
        f.setStrikeOut(style_ & fsStrikeOut);
        qfont_ = f;
        qfontValid_ = true;
    }
    return qfont_;
}

// ---------------------------------------------------------------------------
// Canvas

TCanvas::TCanvas(QImage *target) : target_(target) {}

TCanvas::~TCanvas()
{
    EndPaint();
}

int TCanvas::Width() const
{
    return target_ ? target_->width() : 0;
}

int TCanvas::Height() const
{
    return target_ ? target_->height() : 0;
}

void TCanvas::SetTarget(QImage *target)
{
    EndPaint();
    target_ = target;
}

void TCanvas::EndPaint()
{
    if (painter_) {
        if (painter_->isActive())
            painter_->end();
        painter_.reset();
    }
}

QPainter &TCanvas::Painter()
{
    if (!painter_)
        painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive() && target_ && !target_->isNull()) {
        painter_->begin(target_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return *painter_;
}

QPainter &TCanvas::Prepare(Use use)
{
    QPainter &p = Painter();
    if (!p.isActive())
        return p;
    if (use == Use::Text) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(ColorToQColor(Font.Color())));
        p.setBrush(Qt::NoBrush);
        const QFont &f = Font.ToQFont();
        if (!(p.font() == f))
            p.setFont(f);
        return p;
    }
    p.setCompositionMode(Pen.Mode == pmNot ? QPainter::RasterOp_NotDestination
                                           : QPainter::CompositionMode_SourceOver);
    if ((use == Use::Pen || use == Use::PenAndBrush) && Pen.Style != psClear) {
        QPen pen(ColorToQColor(Pen.Color));
        pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
        pen.setCapStyle(Pen.Width <= 1 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    if ((use == Use::Brush || use == Use::PenAndBrush) && Brush.Style == bsSolid)
        p.setBrush(ColorToQColor(Brush.Color));
    else
        p.setBrush(Qt::NoBrush);
    return p;
}

namespace {

// Fills the pixels [x0, x1] of row y (inclusive) with a colour or inverts them.
inline void Span(QImage &img, int y, int x0, int x1, std::uint32_t rgb, bool invert)
{
    if (y < 0 || y >= img.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width() - 1);
    if (x1 < x0)
        return;
    auto *row = reinterpret_cast<std::uint32_t *>(img.scanLine(y));
    if (invert) {
        for (int x = x0; x <= x1; ++x)
            row[x] ^= 0x00FFFFFFu;
    } else {
        std::fill(row + x0, row + x1 + 1, rgb);
    }
}

inline void Block(QImage &img, int x0, int y0, int x1, int y1, std::uint32_t rgb, bool invert)
{
    y0 = std::max(y0, 0);
    y1 = std::min(y1, img.height() - 1);
    for (int y = y0; y <= y1; ++y)
        Span(img, y, x0, x1, rgb, invert);
}

} // namespace

void TCanvas::PenPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return;
    auto *row = reinterpret_cast<std::uint32_t *>(target_->scanLine(y));
    if (Pen.Mode == pmNot)
        row[x] ^= 0x00FFFFFFu;
    else
        row[x] = ColorToRgb32(Pen.Color);
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = TPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = penPos_;
    penPos_ = TPoint(x, y);
    if (!target_ || target_->isNull() || Pen.Style == psClear)
        return;
    if (Pen.Width > 1) {
        QPainter &p = Prepare(Use::Pen);
        if (p.isActive())
            p.drawLine(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(x + 0.5, y + 0.5));
        return;
    }
    // Bresenham from the start point, the end point left out.
    int x0 = from.X, y0 = from.Y;
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    const std::uint32_t rgb = ColorToRgb32(Pen.Color);
    const bool invert = Pen.Mode == pmNot;
    const int w = target_->width(), h = target_->height();
    // The pixels once (every scanLine call would check for a shared copy).
    uchar *const bits = target_->bits();
    const qsizetype stride = target_->bytesPerLine();
    while (!(x0 == x && y0 == y)) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) {
            auto *row = reinterpret_cast<std::uint32_t *>(bits + y0 * stride);
            row[x0] = invert ? row[x0] ^ 0x00FFFFFFu : rgb;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void TCanvas::Polyline(const std::vector<TPoint> &points)
{
    if (points.empty())
        return;
    const TPoint keep = penPos_;
    MoveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
    penPos_ = keep;
}

// Puts the corners of a shape's box in order; false when there is nothing to
// draw (no target or an empty box).
bool TCanvas::NormaliseBox(int &l, int &t, int &r, int &b) const
{
    if (!target_ || target_->isNull())
        return false;
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return r != l && b != t;
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    if (!NormaliseBox(l, t, r, b))
        return;
    const bool invert = Pen.Mode == pmNot;
    const bool fill = Brush.Style == bsSolid;
    const std::uint32_t brush = ColorToRgb32(Brush.Color);
    if (Pen.Style == psClear) {
        if (fill)
            Block(*target_, l, t, r - 1, b - 1, brush, invert);
        return;
    }
    // The outline is centred on the one-pixel frame l..r-1, t..b-1.
    const int w = std::max(1, Pen.Width);
    const int L0 = l - (w - 1) / 2, T0 = t - (w - 1) / 2;
    const int R0 = r - 1 + w / 2, B0 = b - 1 + w / 2;
    const std::uint32_t pen = ColorToRgb32(Pen.Color);
    if (fill && R0 - L0 + 1 > 2 * w && B0 - T0 + 1 > 2 * w)
        Block(*target_, L0 + w, T0 + w, R0 - w, B0 - w, brush, invert);
    if (R0 - L0 + 1 <= 2 * w || B0 - T0 + 1 <= 2 * w) {
        Block(*target_, L0, T0, R0, B0, pen, invert);
        return;
    }
    Block(*target_, L0, T0, R0, T0 + w - 1, pen, invert);            // top
    Block(*target_, L0, B0 - w + 1, R0, B0, pen, invert);            // bottom
    Block(*target_, L0, T0 + w, L0 + w - 1, B0 - w, pen, invert);    // left
    Block(*target_, R0 - w + 1, T0 + w, R0, B0 - w, pen, invert);    // right
}

void TCanvas::FillRect(const TRect &r)
{
    if (!target_ || target_->isNull() || Brush.Style != bsSolid)
        return;
    TRect n = r;
    if (n.Right < n.Left)
        std::swap(n.Left, n.Right);
    if (n.Bottom < n.Top)
        std::swap(n.Top, n.Bottom);
    Block(*target_, n.Left, n.Top, n.Right - 1, n.Bottom - 1, ColorToRgb32(Brush.Color), false);
}

namespace {

// The pixels of row y whose centres lie inside the ellipse with centre
// (cx, cy) and semi-axes a, b: [x0, x1], empty when x1 < x0.
inline void EllipseRow(double cx, double cy, double a, double b, int y, int &x0, int &x1)
{
    x0 = 1;
    x1 = 0;
    if (a <= 0 || b <= 0)
        return;
    const double v = (y + 0.5 - cy) / b;
    const double q = 1.0 - v * v;
    if (q < 0)
        return;
    const double dx = a * std::sqrt(q);
    x0 = int(std::ceil(cx - dx - 0.5 - 1e-9));
    x1 = int(std::floor(cx + dx - 0.5 + 1e-9));
}

} // namespace

namespace {

// Row spans of a rectangle l..r-1, t..b-1 with elliptic corners cw x ch
// (0 = square corners); cw = r-l and ch = b-t give an ellipse.
void RoundedRow(double l, double t, double r, double b, double cw, double ch, int y, int &x0, int &x1)
{
    x0 = 1;
    x1 = 0;
    if (r <= l || b <= t || y < std::floor(t) || y + 0.5 > b)
        return;
    cw = std::min(cw, r - l);
    ch = std::min(ch, b - t);
    const double yc = y + 0.5;
    if (cw > 0 && ch > 0 && (yc < t + ch / 2 || yc > b - ch / 2)) {
        const double cy = yc < t + ch / 2 ? t + ch / 2 : b - ch / 2;
        int a0, a1, b0, b1;
        EllipseRow(l + cw / 2, cy, cw / 2, ch / 2, y, a0, a1);
        EllipseRow(r - cw / 2, cy, cw / 2, ch / 2, y, b0, b1);
        if (a1 < a0 || b1 < b0)
            return;
        x0 = a0;
        x1 = b1;
        return;
    }
    if (yc < t || yc > b)
        return;
    x0 = int(std::ceil(l - 1e-9));
    x1 = int(std::ceil(r - 1e-9)) - 1;
}

// Draws a convex shape given by its row spans: pixels within the pen's
// width of the outside (along the row or the column) are the outline, drawn
// with the pen; the rest is the inside, filled with the brush. Every pixel
// is touched once (so pmNot inverts each once).
void DrawRing(QImage &img, int t, const std::vector<int> &o0, const std::vector<int> &o1, int penWidth,
              bool outline, bool fill, std::uint32_t pen, std::uint32_t brush, bool invert)
{
    const int n = int(o0.size());
    for (int k = 0; k < n; ++k) {
        const int y = t + k;
        if (o1[k] < o0[k])
            continue;
        if (!outline) {
            if (fill)
                Span(img, y, o0[k], o1[k], brush, invert);
            continue;
        }
        int in0 = o0[k] + penWidth, in1 = o1[k] - penWidth;
        for (int d = 1; d <= penWidth && in0 <= in1; ++d) {
            for (int nk : {k - d, k + d}) {
                if (nk < 0 || nk >= n || o1[nk] < o0[nk]) {
                    in1 = in0 - 1;
                    break;
                }
                in0 = std::max(in0, o0[nk]);
                in1 = std::min(in1, o1[nk]);
            }
        }
        if (in1 < in0) {
            Span(img, y, o0[k], o1[k], pen, invert);
            continue;
        }
        Span(img, y, o0[k], in0 - 1, pen, invert);
        Span(img, y, in1 + 1, o1[k], pen, invert);
        if (fill)
            Span(img, y, in0, in1, brush, invert);
    }
}

} // namespace

void TCanvas::RoundShape(int l, int t, int r, int b, int cornerW, int cornerH)
{
    if (!NormaliseBox(l, t, r, b))
        return;
    const int w = std::max(1, Pen.Width);
    const int n = b - t;
    std::vector<int> o0(n), o1(n);
    for (int k = 0; k < n; ++k)
        RoundedRow(l, t, r, b, cornerW, cornerH, t + k, o0[k], o1[k]);
    DrawRing(*target_, t, o0, o1, w, Pen.Style != psClear, Brush.Style == bsSolid,
             ColorToRgb32(Pen.Color), ColorToRgb32(Brush.Color), Pen.Mode == pmNot);
}

void TCanvas::Ellipse(int l, int t, int r, int b)
{
    RoundShape(l, t, r, b, std::abs(r - l), std::abs(b - t));
}

void TCanvas::RoundRect(int l, int t, int r, int b, int cornerW, int cornerH)
{
    RoundShape(l, t, r, b, std::max(0, cornerW), std::max(0, cornerH));
}

void TCanvas::Polygon(const std::vector<TPoint> &points)
{
    Polygon(points.data(), int(points.size()));
}

void TCanvas::Polygon(const TPoint *points, int count)
{
    if (!target_ || target_->isNull() || count < 2)
        return;
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i)
        poly << QPointF(points[i].X + 0.5, points[i].Y + 0.5);
    if (Brush.Style == bsSolid) {
        QPainter &p = Prepare(Use::Brush);
        if (p.isActive())
            p.drawPolygon(poly, Qt::OddEvenFill);
    }
    if (Pen.Style == psClear)
        return;
    if (Pen.Width > 1) {
        QPainter &p = Prepare(Use::Pen);
        if (p.isActive()) {
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(poly);
        }
        return;
    }
    const TPoint keep = penPos_;
    MoveTo(points[0].X, points[0].Y);
    for (int i = 1; i < count; ++i)
        LineTo(points[i].X, points[i].Y);
    LineTo(points[0].X, points[0].Y);
    penPos_ = keep;
}

void TCanvas::Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width)
{
    if (!target_ || target_->isNull())
        return;
    const std::uint32_t tl = ColorToRgb32(topLeft), br = ColorToRgb32(bottomRight);
    for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
        Span(*target_, r.Top, r.Left, r.Right - 2, tl, false);                // top
        Block(*target_, r.Left, r.Top, r.Left, r.Bottom - 2, tl, false);      // left
        Span(*target_, r.Bottom - 1, r.Left, r.Right - 1, br, false);         // bottom
        Block(*target_, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1, br, false); // right
        r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
}

const QFontMetrics &TCanvas::Metrics()
{
    const QFont &f = Font.ToQFont();
    if (!metrics_ || !(metricsFont_ == f)) {
        metricsFont_ = f;
        metrics_ = std::make_unique<QFontMetrics>(f);
    }
    return *metrics_;
}

const TCanvas::LaidOutText &TCanvas::StaticText(const QString &s)
{
    const QFont &f = Font.ToQFont();
    if (!(staticFont_ == f)) {
        staticTexts_.clear();
        staticFont_ = f;
    }
    auto it = staticTexts_.find(s);
    if (it == staticTexts_.end()) {
        if (staticTexts_.size() > 1000)
            staticTexts_.clear();
        QStaticText st(s);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), f);
        const QFontMetrics &m = Metrics();
        it = staticTexts_.emplace(s, LaidOutText{st, m.horizontalAdvance(s), m.height()}).first;
    }
    return it->second;
}

int TCanvas::TextWidth(const std::string &text)
{
    return Metrics().horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string &text)
{
    (void)text;
    return Metrics().height();
}

void TCanvas::TextOut(int x, int y, const std::string &text)
{
    const QString s = QString::fromStdString(text);
    const LaidOutText &lt = StaticText(s);
    penPos_ = TPoint(x + lt.Width, y);
    if (!target_ || target_->isNull())
        return;
    if (Brush.Style == bsSolid)
        Block(*target_, x, y, x + lt.Width - 1, y + lt.Height - 1, ColorToRgb32(Brush.Color), false);
    QPainter &p = Prepare(Use::Text);
    if (p.isActive())
        p.drawStaticText(QPoint(x, y), lt.Text);
}

int TCanvas::DrawText(const std::string &text, TRect &r, unsigned flags)
{
    int qf = 0;
    if (flags & DT_CENTER)
        qf |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        qf |= Qt::AlignRight;
    else
        qf |= Qt::AlignLeft;
    if ((flags & DT_VCENTER) && (flags & DT_SINGLELINE))
        qf |= Qt::AlignVCenter;
    else if ((flags & DT_BOTTOM) && (flags & DT_SINGLELINE))
        qf |= Qt::AlignBottom;
    else
        qf |= Qt::AlignTop;
    if (flags & DT_SINGLELINE)
        qf |= Qt::TextSingleLine;
    if (flags & DT_EXPANDTABS)
        qf |= Qt::TextExpandTabs;
    qf |= (flags & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
    const QString s = QString::fromStdString(text);
    const QRect box(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
    const QRect need = Metrics().boundingRect(box, qf, s);
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + need.width();
        r.Bottom = r.Top + need.height();
        return need.height();
    }
    if (!target_ || target_->isNull())
        return need.height();
    if (Brush.Style == bsSolid) {
        const QRect fill = need.intersected(box);
        Block(*target_, fill.left(), fill.top(), fill.right(), fill.bottom(),
              ColorToRgb32(Brush.Color), false);
    }
    QPainter &p = Prepare(Use::Text);
    if (p.isActive())
        p.drawText(box, qf, s);
    return need.height();
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return clNone;
    const auto *row = reinterpret_cast<const std::uint32_t *>(target_->constScanLine(y));
    return Rgb32ToColor(row[x]);
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return;
    reinterpret_cast<std::uint32_t *>(target_->scanLine(y))[x] = ColorToRgb32(c);
}

// --- bitmap copies --------------------------------------------------------

namespace {

const QImage &As32(const QImage &src, QImage &holder)
{
    if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32_Premultiplied ||
        src.format() == QImage::Format_ARGB32)
        return src;
    holder = src.convertToFormat(QImage::Format_RGB32);
    return holder;
}

} // namespace

void TCanvas::BlitImage(int dx, int dy, const QImage &srcIn, int sx, int sy, int w, int h, TCopyMode mode)
{
    if (!target_ || target_->isNull() || srcIn.isNull())
        return;
    QImage holder;
    const QImage &src = As32(srcIn, holder);
    // Clip to the source.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min(w, src.width() - sx);
    h = std::min(h, src.height() - sy);
    // Clip to the destination.
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min(w, target_->width() - dx);
    h = std::min(h, target_->height() - dy);
    if (w <= 0 || h <= 0)
        return;
    const std::uint32_t pat = ColorToRgb32(Brush.Color) & 0x00FFFFFFu;
    const bool selfCopy = &src == target_ || src.constBits() == target_->constBits();
    QImage copy;
    const QImage *s = &src;
    if (selfCopy) {
        copy = src.copy(sx, sy, w, h);
        s = &copy;
        sx = sy = 0;
    }
    const bool opaqueSource = s->format() == QImage::Format_RGB32;
    const auto *sbase = s->constBits();
    const qsizetype sstride = s->bytesPerLine();
    auto *dbase = target_->bits();
    const qsizetype dstride = target_->bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const auto *sp = reinterpret_cast<const std::uint32_t *>(sbase + (sy + y) * sstride) + sx;
        auto *dp = reinterpret_cast<std::uint32_t *>(dbase + (dy + y) * dstride) + dx;
        switch (mode) {
        case cmSrcCopy:
            if (opaqueSource) {
                std::memcpy(dp, sp, size_t(w) * 4);
                break;
            }
            for (int x = 0; x < w; ++x)
                dp[x] = sp[x] | 0xFF000000u;
            break;
        case cmSrcPaint:
            for (int x = 0; x < w; ++x)
                dp[x] |= sp[x] | 0xFF000000u;
            break;
        case cmSrcAnd:
            for (int x = 0; x < w; ++x)
                dp[x] &= sp[x] | 0xFF000000u;
            break;
        case cmSrcInvert:
            for (int x = 0; x < w; ++x)
                dp[x] ^= sp[x] & 0x00FFFFFFu;
            break;
        case cmPatInvert:
            for (int x = 0; x < w; ++x)
                dp[x] ^= pat;
            break;
        }
    }
}

namespace {

// Four pixels at a time (the vector extension of g++ and clang).
typedef std::uint32_t V4 __attribute__((vector_size(16)));

// Copies the pixels of one row whose colour differs from the key.
inline void KeyedRow(std::uint32_t *dp, const std::uint32_t *sp, int w, std::uint32_t key)
{
    const V4 rgb = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
    const V4 alpha = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    const V4 k = {key, key, key, key};
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        V4 s, d;
        std::memcpy(&s, sp + x, sizeof s);
        std::memcpy(&d, dp + x, sizeof d);
        const V4 skip = (V4)((s & rgb) == k); // all ones where transparent
        const V4 out = (d & skip) | ((s | alpha) & ~skip);
        std::memcpy(dp + x, &out, sizeof out);
    }
    for (; x < w; ++x) {
        const std::uint32_t p = sp[x];
        if ((p & 0x00FFFFFFu) != key)
            dp[x] = p | 0xFF000000u;
    }
}

} // namespace

void TCanvas::BlitKeyed(int dx, int dy, const QImage &srcIn, std::uint32_t key)
{
    if (!target_ || target_->isNull() || srcIn.isNull())
        return;
    QImage holder;
    const QImage &src = As32(srcIn, holder);
    int sx = 0, sy = 0, w = src.width(), h = src.height();
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min(w, target_->width() - dx);
    h = std::min(h, target_->height() - dy);
    if (w <= 0 || h <= 0)
        return;
    key &= 0x00FFFFFFu;
    const auto *sbase = src.constBits();
    const qsizetype sstride = src.bytesPerLine();
    auto *dbase = target_->bits();
    const qsizetype dstride = target_->bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const auto *sp = reinterpret_cast<const std::uint32_t *>(sbase + (sy + y) * sstride) + sx;
        auto *dp = reinterpret_cast<std::uint32_t *>(dbase + (dy + y) * dstride) + dx;
        KeyedRow(dp, sp, w, key);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap &bitmap)
{
    const QImage &img = bitmap.PixelsForRead();
    if (img.isNull())
        return;
    if (bitmap.Transparent())
        BlitKeyed(x, y, img, ColorToRgb32(bitmap.TransparentColor()));
    else
        BlitImage(x, y, img, 0, 0, img.width(), img.height(), CopyMode);
}

void TCanvas::Draw(int x, int y, const TKeyedSprite &sprite)
{
    if (!target_ || target_->isNull() || sprite.Empty())
        return;
    const int tw = target_->width();
    // The sprite's rows and columns that land on the target.
    const int r0 = std::max(0, -y), r1 = std::min(sprite.Height(), target_->height() - y);
    const int c0 = std::max(0, -x), c1 = std::min(sprite.Width(), tw - x);
    if (r0 >= r1 || c0 >= c1)
        return;
    uchar *dbase = target_->bits();
    const qsizetype dstride = target_->bytesPerLine();
    for (int r = r0; r < r1; ++r) {
        const std::uint32_t *sp = sprite.bits_ + r * sprite.stride_;
        auto *dp = reinterpret_cast<std::uint32_t *>(dbase + (y + r) * dstride) + x;
        for (int i = sprite.rowRuns_[std::size_t(r)], e = sprite.rowRuns_[std::size_t(r) + 1]; i < e; ++i) {
            const TKeyedSprite::TRun run = sprite.runs_[std::size_t(i)];
            const int a = std::max(run.Start, c0), b = std::min(run.Start + run.Length, c1);
            int k = a;
            // Four pixels at a time with copies of fixed size, which the
            // compiler does inline (the runs are short: a call per run
            // would cost more than the copy).
            for (; k + 4 <= b; k += 4)
                std::memcpy(dp + k, sp + k, 16);
            for (; k < b; ++k)
                dp[k] = sp[k];
        }
    }
}

void TCanvas::DrawImage(int x, int y, const QImage &image)
{
    BlitImage(x, y, image, 0, 0, image.width(), image.height(), CopyMode);
}

void TCanvas::StretchDraw(const TRect &dest, const TBitmap &bitmap)
{
    const QImage &img = bitmap.PixelsForRead();
    if (img.isNull() || dest.Width() <= 0 || dest.Height() <= 0)
        return;
    if (dest.Width() == img.width() && dest.Height() == img.height()) {
        Draw(dest.Left, dest.Top, bitmap);
        return;
    }
    if (bitmap.Transparent()) {
        const QImage scaled = img.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio,
                                         Qt::FastTransformation);
        BlitKeyed(dest.Left, dest.Top, scaled, ColorToRgb32(bitmap.TransparentColor()));
    } else {
        const QImage scaled = img.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
        BlitImage(dest.Left, dest.Top, scaled, 0, 0, scaled.width(), scaled.height(), CopyMode);
    }
}

void TCanvas::CopyRect(const TRect &dest, TCanvas &source, const TRect &sourceRect)
{
    if (!source.target_ || source.target_->isNull() || dest.Width() <= 0 || dest.Height() <= 0 ||
        sourceRect.Width() <= 0 || sourceRect.Height() <= 0)
        return;
    const QImage &src = *source.target_;
    if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height()) {
        BlitImage(dest.Left, dest.Top, src, sourceRect.Left, sourceRect.Top, dest.Width(),
                  dest.Height(), CopyMode);
        return;
    }
    const QImage part = src.copy(sourceRect.Left, sourceRect.Top, sourceRect.Width(),
                                 sourceRect.Height());
    const QImage scaled =
        part.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    BlitImage(dest.Left, dest.Top, scaled, 0, 0, scaled.width(), scaled.height(), CopyMode);
}

// ---------------------------------------------------------------------------
// Bitmap

TBitmap::TBitmap() : canvas_(&image_) {}

TBitmap::TBitmap(int width, int height) : canvas_(&image_)
{
    SetSize(width, height);
}

TBitmap::~TBitmap()
{
    canvas_.EndPaint();
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height() && !(width == 0 && !image_.isNull()))
        return;
    canvas_.EndPaint();
    if (width == 0 || height == 0) {
        image_ = QImage();
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(0xFFFFFFFFu);
    if (!image_.isNull()) {
        const int w = std::min(width, image_.width()), h = std::min(height, image_.height());
        for (int y = 0; y < h; ++y)
            std::memcpy(next.scanLine(y), image_.constScanLine(y), size_t(w) * 4);
    }
    image_ = std::move(next);
}

TColor TBitmap::TransparentColor() const
{
    if (fixedTransparentColor_)
        return transparentColor_;
    if (image_.isNull())
        return clNone;
    const auto *row = reinterpret_cast<const std::uint32_t *>(image_.constScanLine(image_.height() - 1));
    return Rgb32ToColor(row[0]);
}

void TBitmap::SetTransparentColor(TColor c)
{
    fixedTransparentColor_ = c != clNone;
    transparentColor_ = c;
}

void TBitmap::Assign(const TBitmap &other)
{
    if (this == &other)
        return;
    canvas_.EndPaint();
    other.canvas_.EndPaint();
    image_ = other.image_.copy();
    transparent_ = other.transparent_;
    fixedTransparentColor_ = other.fixedTransparentColor_;
    transparentColor_ = other.transparentColor_;
}

void TBitmap::LoadFromFile(const std::string &fileName)
{
    QFile f(QString::fromStdString(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file \"" + fileName + "\"");
    const QByteArray data = f.readAll();
    QImage img;
    if (!img.loadFromData(data, "BMP"))
        throw EInvalidGraphic("Bitmap image is not valid");
    SetImage(img);
}

void TBitmap::SaveToFile(const std::string &fileName) const
{
    canvas_.EndPaint();
    if (!image_.save(QString::fromStdString(fileName), "BMP"))
        throw EFOpenError("Cannot create file \"" + fileName + "\"");
}

QImage &TBitmap::Image()
{
    canvas_.EndPaint();
    return image_;
}

const QImage &TBitmap::Image() const
{
    canvas_.EndPaint();
    return image_;
}

void TBitmap::SetImage(const QImage &image)
{
    canvas_.EndPaint();
    if (image.isNull())
        image_ = QImage();
    else if (image.format() == QImage::Format_RGB32)
        image_ = image.copy();
    else
        image_ = image.convertToFormat(QImage::Format_RGB32);
}

std::uint32_t *TBitmap::ScanLine(int y)
{
    return reinterpret_cast<std::uint32_t *>(image_.scanLine(y));
}

const std::uint32_t *TBitmap::ScanLine(int y) const
{
    return reinterpret_cast<const std::uint32_t *>(image_.constScanLine(y));
}

// ---------------------------------------------------------------------------
// Keyed sprite

TKeyedSprite::TKeyedSprite(const TBitmap &bitmap)
{
    const QImage &img = bitmap.PixelsForRead();
    if (img.isNull())
        return;
    // The raw pixels, as a keyed Draw reads them.
    QImage holder;
    const QImage &src = As32(img, holder);
    pixels_ = QImage(src.width(), src.height(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(pixels_.scanLine(y), src.constScanLine(y), std::size_t(src.width()) * 4);
    const bool keyed = bitmap.Transparent();
    const std::uint32_t key = ColorToRgb32(bitmap.TransparentColor()) & 0x00FFFFFFu;
    const int w = pixels_.width(), h = pixels_.height();
    rowRuns_.reserve(std::size_t(h) + 1);
    for (int y = 0; y < h; ++y) {
        rowRuns_.push_back(int(runs_.size()));
        auto *row = reinterpret_cast<std::uint32_t *>(pixels_.scanLine(y));
        int x = 0;
        while (x < w) {
            while (x < w && keyed && (row[x] & 0x00FFFFFFu) == key)
                ++x;
            const int start = x;
            while (x < w && !(keyed && (row[x] & 0x00FFFFFFu) == key))
                row[x++] |= 0xFF000000u;
            if (x > start)
                runs_.push_back({start, x - start});
        }
    }
    rowRuns_.push_back(int(runs_.size()));
    width_ = w;
    height_ = h;
    bits_ = reinterpret_cast<const std::uint32_t *>(std::as_const(pixels_).constBits());
    stride_ = pixels_.bytesPerLine() / 4;
}
