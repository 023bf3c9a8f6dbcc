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
    SetBounds(Left(), Top(), 100, 28);
}

void TTernexTrackBar::SetSmoothCorners(bool value)
{
    if (value == FSmoothCorners)
        return;
    FSmoothCorners = value;
    Invalidate();
}

void TTernexTrackBar::SetPosition(int value)
{
    if (value == FPosition)
        return;
    FPosition = value < FMin ? FMin : value > FMax ? FMax : value;
    UpdateThumb();
    Invalidate();
    if (OnChange)
        OnChange();
}

void TTernexTrackBar::SetMin(int value)
{
    if (value == FMin || value > FMax)
        return;
    FMin = value;
    if (FPosition < value)
        SetPosition(value);
    UpdateThumb();
    Invalidate();
}

void TTernexTrackBar::SetMax(int value)
{
    if (value == FMax || value < FMin)
        return;
    FMax = value;
    if (FPosition > value)
        SetPosition(value);
    UpdateThumb();
    Invalidate();
}

void TTernexTrackBar::SetFrequency(int value)
{
    if (value == FFrequency)
        return;
    FFrequency = value;
    Invalidate();
}

void TTernexTrackBar::SetTickStyle(TTickStyle value)
{
    if (value == FTickStyle)
        return;
    FTickStyle = value;
    Invalidate();
}

void TTernexTrackBar::SetTickMarks(TTickMark value)
{
    if (value == FTickMarks)
        return;
    FTickMarks = value;
    Invalidate();
}

void TTernexTrackBar::SetShowValue(bool value)
{
    if (value == FShowValue)
        return;
    FShowValue = value;
    Invalidate();
}

void TTernexTrackBar::SetThumbGap(std::uint16_t value)
{
    if (value == FThumbGap)
        return;
    FThumbGap = value;
    UpdateThumb();
}

void TTernexTrackBar::SetVertical(bool value)
{
    if (value == FVertical)
        return;
    FVertical = value;
    Invalidate();
}

void TTernexTrackBar::SetMouseState(unsigned char value)
{
    if (value == FMouseState)
        return;
    FMouseState = value;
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
    FBoundsSet = true;
    SetVertical(h >= w);
    if (!FVertical) {
        const int t = h / 3 + 1;
        FTrackRect = TRect(0, t, w, h - t);
        FThumbHeight = h - 2 * FThumbGap;
        FThumbWidth = FThumbHeight / 2;
    } else {
        const int t = w / 3 + 1;
        FTrackRect = TRect(t, 0, w - t, h);
        FThumbWidth = w - 2 * FThumbGap;
        FThumbHeight = FThumbWidth / 2;
    }
    UpdateThumb();
}

void TTernexTrackBar::UpdateThumb()
{
    if (FMax == FMin)
        return;
    const double f = double(FPosition - FMin) / double(FMax - FMin);
    if (!FVertical) {
        const int left = RoundEven(f * (Width() - FThumbWidth));
        FThumbRect = TRect(left, FThumbGap, left + FThumbWidth, FThumbGap + FThumbHeight);
    } else {
        const int top = RoundEven(f * (Height() - FThumbHeight));
        FThumbRect = TRect(FThumbGap, top, FThumbGap + FThumbWidth, top + FThumbHeight);
    }
}

void TTernexTrackBar::HitThumb(int x, int y)
{
    const bool inside = TVectorfunctions::PointInRect(x, y, FThumbRect.Left, FThumbRect.Top,
                                                      FThumbRect.Right, FThumbRect.Bottom);
    SetMouseState(inside ? msHot : msNormal);
}

void TTernexTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (!Enabled())
        return;
    SetMouseState(msDragging);
    MouseMove(shift, x, y);
}

void TTernexTrackBar::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!Enabled())
        return;
    if (FMouseState == msDragging) {
        const int length = FVertical ? Height() : Width();
        if (length <= 0)
            return;
        const double along = FVertical ? y : x;
        SetPosition(RoundEven(along / length * (FMax - FMin) + FMin));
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
    SetMouseState(msReleased);
}

void TTernexTrackBar::Paint()
{
    if (!FBoundsSet)
        return;
    TCanvas &c = Canvas();
    using S = TColorScheme;
    const bool enabled = Enabled();
    int trackOutline = S::TrackOutline, trackStart = S::TrackStart, trackEnd = S::TrackEnd;
    // Released (after a button went up, until the next move) looks normal.
    int thumbOutline = S::NormalThumbOutline, thumbStart = S::NormalThumbStart, thumbEnd = S::NormalThumbEnd;
    if (FMouseState == msHot) {
        thumbOutline = S::HotThumbOutline;
        thumbStart = S::HotThumbStart;
        thumbEnd = S::HotThumbEnd;
    } else if (FMouseState == msDragging) {
        thumbOutline = S::DraggedThumbOutline;
        thumbStart = S::DraggedThumbStart;
        thumbEnd = S::DraggedThumbEnd;
    }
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
    c.Brush.Color = FScheme.Colour(S::Face);
    c.FillRect(ClientRect());

    c.Brush.Style = bsClear;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    auto outline = [&](const TRect &r, TColor colour) {
        c.Pen.Color = colour;
        if (FSmoothCorners)
            c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 2, 2);
        else
            c.Rectangle(r);
    };
    TMiscGraphics::GradientFill(c, FTrackRect, FScheme.Colour(trackStart), FScheme.Colour(trackEnd),
                                FVertical ? 0 : 1);
    outline(FTrackRect, FScheme.Colour(trackOutline));
    TMiscGraphics::GradientFill(c, FThumbRect, FScheme.Colour(thumbStart), FScheme.Colour(thumbEnd),
                                FVertical ? 1 : 0);
    outline(FThumbRect, FScheme.Colour(thumbOutline));

    if (FShowValue) {
        c.Brush.Style = bsClear;
        const std::string text = std::to_string(FPosition);
        const TPoint at = ValueTextPosition(c, text);
        c.TextOut(at.X, at.Y, text);
    }
}

TPoint TTernexTrackBar::ValueTextPosition(TCanvas &c, const std::string &text) const
{
    // In the middle of the bar, unless the thumb lies there: then in the
    // middle of the longer stretch of track beside the thumb.
    const int tw = c.TextWidth(text), th = c.TextHeight(text);
    int x = (Width() - tw) / 2;
    int y = (c.Font.Height() + Height()) / 2;
    const auto overlaps = [&](int from, int size, int lo, int hi) { return from < hi && from + size > lo; };
    if (!FVertical && overlaps(x, tw, FThumbRect.Left, FThumbRect.Right)) {
        const int before = FThumbRect.Left, after = Width() - FThumbRect.Right;
        x = before >= after ? (before - tw) / 2 : FThumbRect.Right + (after - tw) / 2;
    } else if (FVertical && overlaps(y, th, FThumbRect.Top, FThumbRect.Bottom)) {
        const int before = FThumbRect.Top, after = Height() - FThumbRect.Bottom;
        y = before >= after ? (before - th) / 2 : FThumbRect.Bottom + (after - th) / 2;
    }
    return TPoint(x, y);
}
