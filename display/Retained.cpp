#include "display/Retained.h"

#include "platform/Application.h"
#include "platform/FrameClock.h"
#include "platform/Guard.h"
#include "core/platform/Clock.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds of the time of day of a date-time value (days + fraction).
long long TimeOfDayMs(double t)
{
    const double frac = t - std::floor(t);
    return std::llround(frac * 86400000.0);
}

// Milliseconds from start to finish counting the time of day only.
long long ElapsedMs(double start, double finish)
{
    return TimeOfDayMs(finish) - TimeOfDayMs(start);
}

// A copy that ignores the canvas's copy mode.
void PlainCopy(TCanvas &target, const TBitmap &source)
{
    const TCopyMode mode = target.CopyMode;
    target.CopyMode = cmSrcCopy;
    target.Draw(0, 0, source);
    target.CopyMode = mode;
}

} // namespace

TRetainedCanvas::TRetainedCanvas(QWidget *owner)
    : TCustomControl(owner), offscreenBitmap_(std::make_unique<TBitmap>())
{
    InitCanvas();
}

TRetainedCanvas::~TRetainedCanvas()
{
    ShutDownAnimation();
    animationTimer_.reset();
    offscreenBitmap_.reset();
    animationBitmap_.reset();
    DoneCanvas();
}

void TRetainedCanvas::ShutDownAnimation()
{
    if (shutDown_)
        return;
    DropDirectFrames();
    if (animationTimer_) {
        StopAnimation();
        // No event processing here: a control is often destroyed by its
        // parent's destructor, and events still queued for that half-destroyed
        // parent would be delivered to it. A tick never runs concurrently, so
        // nothing needs to finish: disabling the timer is enough.
        animationTimer_->SetEnabled(false);
    }
    shutDown_ = true;
}

void TRetainedCanvas::ProcessPending()
{
    if (!Terminating())
        ProcessMessages();
}

void TRetainedCanvas::ProcessPosted()
{
    if (!Terminating())
        ProcessPostedMessages();
}

// --- properties -------------------------------------------------------------

void TRetainedCanvas::SetBorderColour(TColor c)
{
    if (c == borderColour_)
        return;
    borderColour_ = c;
    Redraw();
}

void TRetainedCanvas::SetBorderVisible(bool on)
{
    if (on == borderVisible_)
        return;
    borderVisible_ = on;
    Redraw();
}

void TRetainedCanvas::SetBorderWidth(std::uint8_t w)
{
    if (w == borderWidth_)
        return;
    borderWidth_ = w;
    BorderWidthChanged();
    Redraw();
}

void TRetainedCanvas::SetDrawEnabled(bool on)
{
    if (on == drawEnabled_)
        return;
    drawEnabled_ = on;
    Redraw();
}

void TRetainedCanvas::SetAnimationInterval(std::uint16_t ms)
{
    if (ms == animationInterval_)
        return;
    animationInterval_ = ms;
    if (animationRunning_ && animationTimer_) {
        animationTimer_->SetEnabled(false);
        animationTimer_->SetInterval(ms);
        animationTimer_->SetEnabled(true);
    }
}

void TRetainedCanvas::SetFollowsBeat(bool on)
{
    followsBeat_ = on;
    if (animationTimer_)
        animationTimer_->SetFollowsBeat(on);
}

double TRetainedCanvas::FrameInterval() const
{
    return animationTimer_ ? animationTimer_->FrameInterval() : double(animationInterval_);
}

void TRetainedCanvas::SetMaxHeight(std::uint16_t h)
{
    if (h == maxHeight_)
        return;
    maxHeight_ = h;
    if (h != 0 && h < Height())
        SetBounds(Left(), Top(), Width(), h);
}

void TRetainedCanvas::SetRunning(bool on)
{
    if (on == animationRunning_)
        return;
    if (on)
        StartAnimation();
    else
        StopAnimation();
}

// --- drawing ----------------------------------------------------------------

void TRetainedCanvas::Redraw()
{
    if (!HasParent() || !drawEnabled_ || shutDown_)
        return;
    TCanvas &c = OffscreenCanvas();
    if (clearOnRedraw_) {
        c.Pen.Color = Color();
        c.Brush.Color = Color();
        c.Brush.Style = bsSolid;
        c.Rectangle(0, 0, offscreenBitmap_->Width(), offscreenBitmap_->Height());
    }
    drawing_ = true;
    try {
        DrawCanvas();
    } catch (...) {
        drawing_ = false;
        throw;
    }
    drawing_ = false;
    if (borderVisible_) {
        // A line one layout unit wide, inside the control's edge.
        const int w = UnitPixels();
        c.Brush.Style = bsClear;
        c.Pen.Color = borderColour_;
        c.Pen.Width = w;
        c.Rectangle((w - 1) / 2, (w - 1) / 2, offscreenBitmap_->Width() - w / 2, offscreenBitmap_->Height() - w / 2);
    }
    Paint();
}

void TRetainedCanvas::Paint()
{
    if (!drawEnabled_ || !HasParent() || !Visible() || !offscreenBitmap_)
        return;
    PlainCopy(Canvas(), *offscreenBitmap_);
    ShowCanvas();
    Painted();
}

// --- bounds -----------------------------------------------------------------

void TRetainedCanvas::SetBounds(int left, int top, int width, int height)
{
    if (maxHeight_ != 0 && height > maxHeight_)
        height = maxHeight_;
    if (width < minimumWidth_)
        width = minimumWidth_;
    if (height < minimumHeight_)
        height = minimumHeight_;
    if (HasParent() && width > 0 && height > 0) {
        if (animationRunning_) {
            // Applied by the next tick, position included.
            pendingLeft_ = left;
            pendingTop_ = top;
            pendingWidth_ = width;
            pendingHeight_ = height;
            resizePending_ = true;
            return;
        }
        if (!resizeEnabled_)
            return;
        offscreenBitmap_->SetSize(SurfacePixels(width), SurfacePixels(height));
        frameWidth_ = SurfacePixels(width);
        frameHeight_ = SurfacePixels(height);
    }
    TCustomControl::SetBounds(left, top, width, height);
    if (HasParent()) {
        Resized();
        Redraw();
    }
}

void TRetainedCanvas::SetPixelDensity(double scale)
{
    const double before = SurfaceScale();
    SetSurfaceScale(scale);
    if (SurfaceScale() != before)
        CanvasFontsFromControl();
    if (offscreenBitmap_->Width() == SurfacePixels(Width()) && offscreenBitmap_->Height() == SurfacePixels(Height()))
        return;
    Relayout();
}

void TRetainedCanvas::SetLayoutScale(double scale)
{
    scale = std::clamp(scale, 0.25, 8.0);
    if (scale == layoutScale_)
        return;
    layoutScale_ = scale;
    Relayout();
}

int TRetainedCanvas::ToPixels(double units) const
{
    return int(std::lrint(units * PixelScale()));
}

int TRetainedCanvas::UnitPixels() const
{
    return std::max(1, ToPixels(1));
}

void TRetainedCanvas::Relayout()
{
    if (animationRunning_) {
        // Applied by the next tick, as new bounds are.
        pendingLeft_ = Left();
        pendingTop_ = Top();
        pendingWidth_ = Width();
        pendingHeight_ = Height();
        resizePending_ = true;
        return;
    }
    const bool enabled = resizeEnabled_;
    resizeEnabled_ = true;
    SetBounds(Left(), Top(), Width(), Height());
    resizeEnabled_ = enabled;
}

bool TRetainedCanvas::event(QEvent *e)
{
    // Qt tells a widget of another screen with this event; its size may stay
    // the same.
    if (e->type() == QEvent::Show || e->type() == QEvent::ScreenChangeInternal)
        Guarded([this] { SetPixelDensity(devicePixelRatioF()); });
    return TCustomControl::event(e);
}

void TRetainedCanvas::SetParent(QWidget *parent)
{
    TCustomControl::SetParent(parent);
}

// --- notifications ----------------------------------------------------------

TFont TRetainedCanvas::CanvasFont() const
{
    TFont font = Font();
    font.Scale(SurfaceScale());
    return font;
}

void TRetainedCanvas::CanvasFontsFromControl()
{
    const TFont font = CanvasFont();
    if (offscreenBitmap_)
        OffscreenCanvas().Font.Assign(font);
    if (animationBitmap_)
        animationBitmap_->Canvas().Font.Assign(font);
}

void TRetainedCanvas::CMFontChanged()
{
    CanvasFontsFromControl();
    FontChanged();
    Redraw();
    TCustomControl::CMFontChanged();
}

void TRetainedCanvas::CMColorChanged()
{
    ColourChanged();
    Redraw();
    TCustomControl::CMColorChanged();
}

void TRetainedCanvas::CMEnabledChanged()
{
    Redraw();
    TCustomControl::CMEnabledChanged();
}

// --- animation --------------------------------------------------------------

void TRetainedCanvas::SetAnimatedComponent(bool on)
{
    if (on == animatedComponent_)
        return;
    animatedComponent_ = on;
    if (!on || animationTimer_)
        return;
    // On the program's frame clock: frames of controls due together run in
    // one wakeup and are painted in one pass.
    animationTimer_ = std::make_unique<TTimer>(parent(), &TFrameClock::Shared());
    animationTimer_->SetEnabled(false);
    animationTimer_->SetFollowsBeat(followsBeat_);
    animationTimer_->SetOnTimer([this] { AnimationTick(); });
    // The frame buffer is made now, its pixels when a frame is drawn (see
    // FrameBuffer).
    animationBitmap_ = std::make_unique<TBitmap>();
    animationBitmap_->Canvas().Font.Assign(CanvasFont());
    frameWidth_ = Width() > 0 ? SurfacePixels(Width()) : 0;
    frameHeight_ = Height() > 0 ? SurfacePixels(Height()) : 0;
}

TBitmap *TRetainedCanvas::FrameBuffer()
{
    if (animationBitmap_)
        animationBitmap_->SetSize(frameWidth_, frameHeight_);
    return animationBitmap_.get();
}

void TRetainedCanvas::StartAnimation()
{
    if (!animatedComponent_ || !animationTimer_ || animationRunning_ || shutDown_)
        return;
    stopRequested_ = false;
    AnimationStarting();
    ProcessPending();
    // A stop that came while the events ran (the window's first activation
    // applying its settings, say) wins: starting now would leave the timer
    // running a machine that was stopped and reset.
    if (stopRequested_ || shutDown_)
        return;
    animationRunning_ = true;
    stopRequested_ = false;
    // The frames go to the screen at once where the window system lets
    // them (see TControlBase::SetDirectFrames).
    SetDirectFrames(true);
    animationTimer_->SetInterval(animationInterval_);
    animationTimer_->SetEnabled(true);
    ProcessPending();
}

void TRetainedCanvas::StopAnimation()
{
    animationRunning_ = false;
    stopRequested_ = true;
    SetDirectFrames(false);
    AnimationStopped();
}

void TRetainedCanvas::AnimationTick()
{
    // 1. No tick may nest in this one while it lets events run.
    const bool wasEnabled = animationTimer_ && animationTimer_->Enabled();
    if (animationTimer_)
        animationTimer_->SetEnabled(false);
    // 2.
    if (!animationRunning_ || !animationBitmap_)
        return;
    // 3. The static picture into the frame buffer (left out when the frame
    // paints every pixel anyway).
    if (!stopRequested_ && !FrameCoversCanvas()) {
        PlainCopy(FrameBuffer()->Canvas(), *offscreenBitmap_);
        ProcessPosted();
    }
    // 4. The moving parts.
    if (!stopRequested_) {
        AnimateFrame();
        ProcessPosted();
    }
    // 5. The frame onto the window: the frame buffer becomes the control's
    // canvas (swapped, not copied; the next frame overwrites the old canvas
    // pixels it gets back), put straight on the screen where it can be, or
    // painted with the next coalesced repaint, which the event loop runs
    // after the tick together with those of the other controls.
    if (!stopRequested_) {
        const TRect area = FrameArea();
        ShowImage(FrameBuffer()->Image(), QRect(area.Left, area.Top, area.Width(), area.Height()));
    }
    // 6. Bounds that arrived during the animation.
    if (resizePending_) {
        const bool running = animationRunning_;
        animationRunning_ = false;
        SetBounds(pendingLeft_, pendingTop_, pendingWidth_, pendingHeight_);
        resizePending_ = false;
        animationRunning_ = running;
    }
    // 7. A stop that came during this tick: final stop.
    if (stopRequested_) {
        animationRunning_ = false;
        stopRequested_ = false;
        AnimationStopped();
        Redraw();
        if (HasParent() && Visible()) {
            PlainCopy(Canvas(), *offscreenBitmap_);
            ShowCanvas();
        }
        ProcessPosted();
        return;
    }
    // 8.
    if (animationTimer_)
        animationTimer_->SetEnabled(wasEnabled);
}

// --- mouse ------------------------------------------------------------------

void TRetainedCanvas::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (drawing_)
        return;
    buttonDown_ = true;
    mouseDownPoint_ = TPoint(x, y);
    mouseDownTime_ = NowTimeOfDay();
}

void TRetainedCanvas::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (drawing_ || !buttonDown_)
        return;
    if (!dragging_) {
        dragging_ = true;
        DragStart(TPoint(x, y));
    }
    DragMove(shift, TPoint(x, y), mouseDownPoint_);
}

void TRetainedCanvas::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (drawing_)
        return;
    const long long elapsed = ElapsedMs(mouseDownTime_, NowTimeOfDay());
    const bool wasDragging = dragging_;
    // The press is over whatever the hooks do (an exception in them must not
    // leave the button held).
    buttonDown_ = false;
    dragging_ = false;
    if (elapsed <= 250)
        Clicked(button, shift, x, y);
    else if (wasDragging)
        DragEnd(TPoint(x, y));
}
