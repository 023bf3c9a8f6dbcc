/*
 * Keeps a position clamped to Min..Max and turns it into pixel rectangles for the track and thumb,
 * which Paint fills in scheme colours. Size changes, from SetBounds or from resize events, go
 * through BoundsChanged, which picks the orientation and sizes both parts before UpdateThumb
 * places the thumb at the position's fraction of the range. The mouse handlers move a state
 * between normal, hot, dragging and released; while dragging, each move maps the pointer onto the
 * range and sets the position.
 */
#include "controls/TernexTrackBar.h"

#include "display/DrawHelpers.h"
#include "core/geometry/Vectors.h"

#include <QResizeEvent>

#include <cmath>
#include <string>

namespace {
// Halves to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }
}

TTernexTrackBar::TTernexTrackBar(QWidget *parent) : TCustomControl(parent)
{
    // This class's SetBounds runs here, so BoundsChanged lays the control out at once: 100 wide
    // and 28 high is horizontal, t = 28 / 3 + 1 = 10, the track is TRect(0, 10, 100, 18), and with
    // the gap of 4 the thumb is 20 high and 10 wide.
    SetBounds(Left(), Top(), 100, 28);
}

void TTernexTrackBar::SetSmoothCorners(bool value)
{
    if (value == smoothCorners_)
        return;
    smoothCorners_ = value;
    Invalidate();
}

void TTernexTrackBar::SetPosition(int value)
{
    if (value == position_)
        return;
    position_ = value < min_ ? min_ : value > max_ ? max_ : value;
    UpdateThumb();
    Invalidate();
    if (OnChange)
        OnChange();
}

void TTernexTrackBar::SetMin(int value)
{
    if (value == min_ || value > max_)
        return;
    min_ = value;
    if (position_ < value)
        SetPosition(value);
    // Run even when the position stays, because the thumb sits at a fraction of the range: with
    // 0..10 and position 5 that fraction is 0.5, and after SetMin(4) it is 1/6.
    UpdateThumb();
    Invalidate();
}

void TTernexTrackBar::SetMax(int value)
{
    if (value == max_ || value < min_)
        return;
    max_ = value;
    if (position_ > value)
        SetPosition(value);
    UpdateThumb();
    Invalidate();
}

void TTernexTrackBar::SetFrequency(int value)
{
    if (value == frequency_)
        return;
    frequency_ = value;
    Invalidate();
}

void TTernexTrackBar::SetTickStyle(TTickStyle value)
{
    if (value == tickStyle_)
        return;
    tickStyle_ = value;
    Invalidate();
}

void TTernexTrackBar::SetTickMarks(TTickMark value)
{
    if (value == tickMarks_)
        return;
    tickMarks_ = value;
    Invalidate();
}

void TTernexTrackBar::SetShowValue(bool value)
{
    if (value == showValue_)
        return;
    showValue_ = value;
    Invalidate();
}

void TTernexTrackBar::SetThumbGap(std::uint16_t value)
{
    if (value == thumbGap_)
        return;
    thumbGap_ = value;
    UpdateThumb();
}

void TTernexTrackBar::SetVertical(bool value)
{
    if (value == vertical_)
        return;
    vertical_ = value;
    Invalidate();
}

void TTernexTrackBar::SetMouseState(unsigned char value)
{
    if (value == mouseState_)
        return;
    mouseState_ = value;
    Invalidate();
}

void TTernexTrackBar::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    BoundsChanged();
}

void TTernexTrackBar::resizeEvent(QResizeEvent *event)
{
    TCustomControl::resizeEvent(event);
    // Sizes set by Qt itself (or by the localiser) count as bounds changes too.
    BoundsChanged();
}

void TTernexTrackBar::BoundsChanged()
{
    const int w = Width(), h = Height();
    boundsSet_ = true;
    // A square control counts as vertical, and the branch below reads vertical_ as just set.
    SetVertical(h >= w);
    if (!vertical_) {
        // The track keeps the middle third of the thickness, t pixels off each side; the thumb is
        // the full thickness less thumbGap_ on each side and half as long as it is thick. For
        // example, 28 wide by 100 high gives a track of TRect(10, 0, 18, 100) and a thumb 20 wide
        // and 10 high.
        const int t = h / 3 + 1;
        trackRect_ = TRect(0, t, w, h - t);
        thumbHeight_ = h - 2 * thumbGap_;
        thumbWidth_ = thumbHeight_ / 2;
    } else {
        const int t = w / 3 + 1;
        trackRect_ = TRect(t, 0, w - t, h);
        thumbWidth_ = w - 2 * thumbGap_;
        thumbHeight_ = thumbWidth_ / 2;
    }
    UpdateThumb();
}

void TTernexTrackBar::UpdateThumb()
{
    // An empty range would divide by zero below; the thumb keeps its previous rectangle.
    if (max_ == min_)
        return;
    const double f = double(position_ - min_) / double(max_ - min_);
    if (!vertical_) {
        // The left edge runs from 0 to Width less the thumb, so the thumb stays inside the
        // control: position 1 of 0..4, width 100 and a 10-wide thumb give 0.25 * 90 = 22.5,
        // rounded to 22.
        const int left = RoundEven(f * (Width() - thumbWidth_));
        thumbRect_ = TRect(left, thumbGap_, left + thumbWidth_, thumbGap_ + thumbHeight_);
    } else {
        const int top = RoundEven(f * (Height() - thumbHeight_));
        thumbRect_ = TRect(thumbGap_, top, thumbGap_ + thumbWidth_, top + thumbHeight_);
    }
}

void TTernexTrackBar::HitThumb(int x, int y)
{
    const bool inside = TVectorfunctions::PointInRect(x, y, thumbRect_.Left, thumbRect_.Top,
                                                      thumbRect_.Right, thumbRect_.Bottom);
    SetMouseState(inside ? msHot : msNormal);
}

void TTernexTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (!Enabled())
        return;
    // No button is checked, so any press starts a drag, and MouseMove moves the position to the
    // press point at once.
    SetMouseState(msDragging);
    MouseMove(shift, x, y);
}

void TTernexTrackBar::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!Enabled())
        return;
    if (mouseState_ == msDragging) {
        const int length = vertical_ ? Height() : Width();
        if (length <= 0)
            return;
        const double along = vertical_ ? y : x;
        // The whole length maps onto the range: width 100, range 0..10 and x = 45 give 4.5,
        // rounded to 4; a point past either end gives a value outside the range, which SetPosition
        // clamps.
        SetPosition(RoundEven(along / length * (max_ - min_) + min_));
    } else {
        HitThumb(x, y);
    }
}

void TTernexTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (!Enabled())
        return;
    HitThumb(x, y);
    // The state ends as released, which paints like normal; the next move, no longer dragging,
    // hit-tests again.
    SetMouseState(msReleased);
}

void TTernexTrackBar::Paint()
{
    // The rectangles are empty until BoundsChanged has run.
    if (!boundsSet_)
        return;
    TCanvas &c = Canvas();
    using S = TColorScheme;
    const bool enabled = Enabled();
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
    // Disabled colours replace every mouse state's colours.
    if (!enabled) {
        trackOutline = S::DisabledTrackOutline;
        trackStart = S::DisabledTrackStart;
        trackEnd = S::DisabledTrackEnd;
        thumbOutline = S::DisabledThumbOutline;
        thumbStart = S::DisabledThumbStart;
        thumbEnd = S::DisabledThumbEnd;
    }

    // The surface keeps the last frame: start from the face colour.
    c.Brush.Style = bsSolid;
    c.Brush.Color = scheme_.Colour(S::Face);
    c.FillRect(ClientRect());

    // A clear brush lets Rectangle and RoundRect draw only the outline over the gradient already
    // filled.
    c.Brush.Style = bsClear;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    auto outline = [&](const TRect &r, TColor colour) {
        c.Pen.Color = colour;
        if (smoothCorners_)
            c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 2, 2);
        else
            c.Rectangle(r);
    };
    // The track is filled first and the thumb drawn over it, each fill before its outline so the
    // outline stays visible; track and thumb get opposite values of the last argument, both
    // swapped when vertical.
    TMiscGraphics::GradientFill(c, trackRect_, scheme_.Colour(trackStart), scheme_.Colour(trackEnd),
                                vertical_ ? 0 : 1);
    outline(trackRect_, scheme_.Colour(trackOutline));
    TMiscGraphics::GradientFill(c, thumbRect_, scheme_.Colour(thumbStart), scheme_.Colour(thumbEnd),
                                vertical_ ? 1 : 0);
    outline(thumbRect_, scheme_.Colour(thumbOutline));

    if (showValue_) {
        c.Brush.Style = bsClear;
        const std::string text = std::to_string(position_);
        const TPoint at = ValueTextPosition(c, text);
        c.TextOut(at.X, at.Y, text);
    }
}

TPoint TTernexTrackBar::ValueTextPosition(TCanvas &c, const std::string &text) const
{
    // In the middle of the bar, unless the thumb lies there: then in the
    // middle of the longer stretch of track beside the thumb.
    const int tw = c.TextWidth(text), th = c.TextHeight(text);
    // For value 5 on a horizontal bar 100 wide, with the thumb at 45..55 and text 7 pixels wide, x
    // = 46 overlaps the thumb; both stretches are 45 and a tie goes to the one before, so x = (45
    // - 7) / 2 = 19.
    int x = (Width() - tw) / 2;
    int y = (c.Font.Height() + Height()) / 2;
    const auto overlaps = [&](int from, int size, int lo, int hi) { return from < hi && from + size > lo; };
    if (!vertical_ && overlaps(x, tw, thumbRect_.Left, thumbRect_.Right)) {
        const int before = thumbRect_.Left, after = Width() - thumbRect_.Right;
        x = before >= after ? (before - tw) / 2 : thumbRect_.Right + (after - tw) / 2;
    } else if (vertical_ && overlaps(y, th, thumbRect_.Top, thumbRect_.Bottom)) {
        const int before = thumbRect_.Top, after = Height() - thumbRect_.Bottom;
        y = before >= after ? (before - th) / 2 : thumbRect_.Bottom + (after - th) / 2;
    }
    return TPoint(x, y);
}
