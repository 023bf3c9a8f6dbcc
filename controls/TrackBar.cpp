#include "controls/TrackBar.h"

#include "core/geometry/Vectors.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Halves to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// The scheme's colours are plain RGB values; the face is the system's button
// face.
QColor SchemeColour(const TColorScheme &scheme, int slot)
{
    const TColor c = scheme.Colour(slot);
    if (IsSystemColor(c))
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Fills r with lines from start toward end: one line per row (down the rect)
// or per column (across it). Line i of n gets start + i * (end - start) / n
// per channel, rounded half to even; the end colour itself is never drawn.
void GradientFill(QPainter &p, const QRect &r, const QColor &start, const QColor &end, bool downwards)
{
    const int n = downwards ? r.height() : r.width();
    auto channel = [n](int from, int to, int i) { return RoundEven(from + i * double(to - from) / n); };
    for (int i = 0; i < n; ++i) {
        const QColor c(channel(start.red(), end.red(), i), channel(start.green(), end.green(), i),
                       channel(start.blue(), end.blue(), i));
        p.fillRect(downwards ? QRect(r.left(), r.top() + i, r.width(), 1) : QRect(r.left() + i, r.top(), 1, r.height()),
                   c);
    }
}

// A 1-pixel outline just inside r. (Smooth corners are a 2 by 2 corner
// ellipse, which rounds nothing a pixel can show: the outline is the same.)
void Outline(QPainter &p, const QRect &r, const QColor &c)
{
    p.setPen(QPen(c, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
} // namespace

TrackBar::TrackBar(QWidget *parent) : QAbstractSlider(parent)
{
    // The value is printed in Arial 11 pixels high, whatever the window's
    // font.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setRange(0, 10);
    resize(100, 28);
}

void TrackBar::SetPosition(int v)
{
    if (v == value())
        return;
    const int before = value();
    setValue(v);
    if (value() == before)
        emit valueChanged(before);
}

void TrackBar::SetMin(int v)
{
    if (v == minimum() || v > maximum())
        return;
    setMinimum(v);
}

void TrackBar::SetMax(int v)
{
    if (v == maximum() || v < minimum())
        return;
    setMaximum(v);
}

void TrackBar::SetSmoothCorners(bool value)
{
    if (value == smoothCorners_)
        return;
    smoothCorners_ = value;
    update();
}

void TrackBar::SetShowValue(bool value)
{
    if (value == showValue_)
        return;
    showValue_ = value;
    update();
}

void TrackBar::SetThumbGap(int value)
{
    if (value == thumbGap_)
        return;
    thumbGap_ = value;
    laidOutSize_ = QSize();
}

void TrackBar::SetMouseState(unsigned char value)
{
    if (value == mouseState_)
        return;
    mouseState_ = value;
    update();
}

void TrackBar::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange) {
        // Page Up and Page Down move a tenth of the range.
        setPageStep(std::max(1, (maximum() - minimum()) / 10));
    }
    UpdateThumb();
    QAbstractSlider::sliderChange(change);
}

void TrackBar::resizeEvent(QResizeEvent *event)
{
    QAbstractSlider::resizeEvent(event);
    const bool vertical = Vertical();
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Down and Page Down move the thumb down, toward the maximum.
    setInvertedControls(vertical);
}

const TrackBar &TrackBar::Laid() const
{
    if (size() == laidOutSize_)
        return *this;
    laidOutSize_ = size();
    const int w = width(), h = height();
    if (!Vertical()) {
        const int t = h / 3 + 1;
        trackRect_ = QRect(QPoint(0, t), QPoint(w - 1, h - t - 1));
        thumbHeight_ = h - 2 * thumbGap_;
        thumbWidth_ = thumbHeight_ / 2;
    } else {
        const int t = w / 3 + 1;
        trackRect_ = QRect(QPoint(t, 0), QPoint(w - t - 1, h - 1));
        thumbWidth_ = w - 2 * thumbGap_;
        thumbHeight_ = thumbWidth_ / 2;
    }
    UpdateThumb();
    return *this;
}

void TrackBar::UpdateThumb() const
{
    if (size() != laidOutSize_) {
        Laid(); // lays the thumb out too
        return;
    }
    if (maximum() == minimum())
        return;
    const double f = double(value() - minimum()) / double(maximum() - minimum());
    if (!Vertical())
        thumbRect_ = QRect(RoundEven(f * (width() - thumbWidth_)), thumbGap_, thumbWidth_, thumbHeight_);
    else
        thumbRect_ = QRect(thumbGap_, RoundEven(f * (height() - thumbHeight_)), thumbWidth_, thumbHeight_);
}

void TrackBar::HitThumb(QPoint at)
{
    const QRect t = ThumbRect();
    const bool inside = TVectorfunctions::PointInRect(at.x(), at.y(), t.left(), t.top(), t.left() + t.width(),
                                                      t.top() + t.height());
    SetMouseState(inside ? msHot : msNormal);
}

void TrackBar::DragTo(QPoint at)
{
    // The whole length maps onto the range (the thumb is drawn on the length
    // less its own), so the thumb lies exactly under the pointer only at the
    // ends and in the middle.
    const int length = Vertical() ? height() : width();
    if (length <= 0)
        return;
    const double along = Vertical() ? at.y() : at.x();
    SetPosition(RoundEven(along / length * (maximum() - minimum()) + minimum()));
}

void TrackBar::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    SetMouseState(msDragging);
    DragTo(event->position().toPoint());
}

void TrackBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    if (mouseState_ == msDragging)
        DragTo(event->position().toPoint());
    else
        HitThumb(event->position().toPoint());
}

void TrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    HitThumb(event->position().toPoint());
    SetMouseState(msReleased);
}

void TrackBar::paintEvent(QPaintEvent *)
{
    using S = TColorScheme;
    int trackOutline = S::TrackOutline, trackStart = S::TrackStart, trackEnd = S::TrackEnd;
    // Released (after a button went up, until the next move) looks normal.
    int thumbOutline = S::NormalThumbOutline, thumbStart = S::NormalThumbStart, thumbEnd = S::NormalThumbEnd;
    if (mouseState_ == msHot) {
        thumbOutline = S::HotThumbOutline;
        thumbStart = S::HotThumbStart;
        thumbEnd = S::HotThumbEnd;
    } else if (mouseState_ == msDragging) {
        thumbOutline = S::DraggedThumbOutline;
        thumbStart = S::DraggedThumbStart;
        thumbEnd = S::DraggedThumbEnd;
    }
    if (!isEnabled()) {
        trackOutline = S::DisabledTrackOutline;
        trackStart = S::DisabledTrackStart;
        trackEnd = S::DisabledTrackEnd;
        thumbOutline = S::DisabledThumbOutline;
        thumbStart = S::DisabledThumbStart;
        thumbEnd = S::DisabledThumbEnd;
    }
    auto colour = [this](int slot) { return SchemeColour(scheme_, slot); };

    Laid();
    QPainter p(this);
    p.fillRect(rect(), colour(S::Face));
    // The track's gradient runs down a horizontal bar, the thumb's across it.
    GradientFill(p, trackRect_, colour(trackStart), colour(trackEnd), !Vertical());
    Outline(p, trackRect_, colour(trackOutline));
    GradientFill(p, thumbRect_, colour(thumbStart), colour(thumbEnd), Vertical());
    Outline(p, thumbRect_, colour(thumbOutline));

    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::Text);
    if (showValue_) {
        const QString s = QString::number(value());
        const QPoint at = ValueTextPosition(p.fontMetrics(), s);
        p.setPen(text);
        p.drawText(at.x(), at.y() + p.fontMetrics().ascent(), s);
    }
    // The keyboard focus: a dotted frame round the control.
    if (hasFocus()) {
        p.setPen(QPen(text, 0));
        for (int x = 0; x < width(); x += 2) {
            p.drawPoint(x, 0);
            p.drawPoint(x, height() - 1);
        }
        for (int y = 0; y < height(); y += 2) {
            p.drawPoint(0, y);
            p.drawPoint(width() - 1, y);
        }
    }
}

QPoint TrackBar::ValueTextPosition(const QFontMetrics &metrics, const QString &text) const
{
    // In the middle of the bar, unless the thumb lies there: then in the
    // middle of the longer stretch of track beside the thumb. The top is at
    // half of (the height less the font's pixel size).
    const int tw = metrics.horizontalAdvance(text), th = metrics.height();
    int x = (width() - tw) / 2;
    int y = (height() - font().pixelSize()) / 2;
    const auto overlaps = [](int from, int size, int lo, int hi) { return from < hi && from + size > lo; };
    const int thumbRight = thumbRect_.left() + thumbRect_.width(), thumbBottom = thumbRect_.top() + thumbRect_.height();
    if (!Vertical() && overlaps(x, tw, thumbRect_.left(), thumbRight)) {
        const int before = thumbRect_.left(), after = width() - thumbRight;
        x = before >= after ? (before - tw) / 2 : thumbRight + (after - tw) / 2;
    } else if (Vertical() && overlaps(y, th, thumbRect_.top(), thumbBottom)) {
        const int before = thumbRect_.top(), after = height() - thumbBottom;
        y = before >= after ? (before - th) / 2 : thumbBottom + (after - th) / 2;
    }
    return QPoint(x, y);
}
