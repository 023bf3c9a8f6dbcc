#pragma once
// TRetainedCanvas: the base of the animated display controls (the machine,
// the tickets, the rack).
//
// It keeps the control's static picture in OffscreenBitmap (drawn by the
// subclass in DrawCanvas, whenever Redraw is called); painting the window
// only copies that bitmap. An animated control (SetAnimatedComponent(true))
// also has a frame buffer, AnimationBitmap, and a timer on the program's
// frame clock (platform/FrameClock.h): each tick copies the
// static picture into the frame buffer, lets the subclass draw the moving
// parts (AnimateFrame on AnimationCanvas) and shows the frame. The tick lets
// posted events run between its steps, so a stop or a resize can arrive in
// the middle of it: a stop ends the tick after the current step, a resize is
// applied at the end of the tick. The frame buffer is swapped into the
// control's canvas rather than copied, and shown straight on the screen
// while the animation runs (TControlBase::SetDirectFrames; where the window
// system has no screen patch, the window repaints it with the next
// coalesced paint).
//
// Mouse input is reduced to Clicked (press and release within 250 ms) and a
// drag (DragStart, DragMove, DragEnd).
//
// Construction and destruction: C++ does not dispatch virtual calls to a
// subclass from the base's constructor or destructor. A subclass therefore
// calls its own InitCanvas() at the end of its constructor, and at the start
// of its destructor calls ShutDownAnimation() (so that its AnimationStopped
// still runs) and then its own DoneCanvas(). The base's constructor and
// destructor still run the base steps in their order.
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Timer.h"

#include <cstdint>
#include <memory>

class TRetainedCanvas : public TCustomControl {
public:
    explicit TRetainedCanvas(QWidget *owner = nullptr);
    ~TRetainedCanvas() override;

    // Draws the static picture again and shows it.
    void Redraw();

    TColor BorderColour() const { return borderColour_; }
    void SetBorderColour(TColor c);
    bool BorderVisible() const { return borderVisible_; }
    void SetBorderVisible(bool on);
    std::uint8_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(std::uint8_t w);
    bool ClearOnRedraw() const { return clearOnRedraw_; }
    void SetClearOnRedraw(bool on) { clearOnRedraw_ = on; }
    bool DrawEnabled() const { return drawEnabled_; }
    void SetDrawEnabled(bool on);
    bool ResizeEnabled() const { return resizeEnabled_; }
    void SetResizeEnabled(bool on) { resizeEnabled_ = on; }
    bool AnimationRunning() const { return animationRunning_; }
    std::uint16_t AnimationInterval() const { return animationInterval_; }
    void SetAnimationInterval(std::uint16_t ms);
    // The ms between this control's frames as scheduled (the interval, or
    // what the frame clock gave a control that follows its beat).
    double FrameInterval() const;
    bool FollowsBeat() const { return followsBeat_; }
    bool AnimatedComponent() const { return animatedComponent_; }
    // Largest height accepted; 0 = no limit. Lowering it below the current
    // height shrinks the control.
    std::uint16_t MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(std::uint16_t h);
    int MinimumWidth() const { return minimumWidth_; }
    void SetMinimumWidth(int w) { minimumWidth_ = w; }
    int MinimumHeight() const { return minimumHeight_; }
    void SetMinimumHeight(int h) { minimumHeight_ = h; }

    void SetBounds(int left, int top, int width, int height) override;
    // Draws at that many device pixels per control pixel (the screen's
    // density, see SurfaceScale): both bitmaps are the control's size times
    // it, and subclasses that take part draw their pictures that much finer.
    // The control takes the density of its window's screen by itself when it
    // is shown and when the window moves to another screen.
    void SetPixelDensity(double scale);
    // Control pixels per layout unit: how much larger than designed the
    // window lays the control out (1 as designed; clamped to 0.25-8). What
    // does not follow from the bounds alone (the drum's model, marker sizes,
    // steps of motion, text and line widths) a subclass keeps in layout
    // units, so it looks and moves the same at any size, and draws it
    // PixelScale canvas pixels per unit.
    double LayoutScale() const { return layoutScale_; }
    void SetLayoutScale(double scale);
    // Canvas pixels per layout unit: the layout scale times the pixel
    // density.
    double PixelScale() const { return layoutScale_ * SurfaceScale(); }
    // A length in layout units in canvas pixels (rounded, halves to even).
    int ToPixels(double units) const;
    // The canvas pixels of one layout unit, at least one: the width of a
    // thin line, the offset of a text's shadow.
    int UnitPixels() const;
    void SetParent(QWidget *parent) override;

    // The timer's tick; public so that tests (and the machine's tests) can
    // run one frame without a real timer.
    void AnimationTick();

    TBitmap &OffscreenBitmap() { return *offscreenBitmap_; }
    TCanvas &OffscreenCanvas() { return offscreenBitmap_->Canvas(); }
    // None (nullptr) until the control is animated.
    TBitmap *AnimationBitmap() { return FrameBuffer(); }
    TCanvas *AnimationCanvas() { return animationBitmap_ ? &FrameBuffer()->Canvas() : nullptr; }
    TTimer *AnimationTimer() { return animationTimer_.get(); }

    bool ResizePending() const { return resizePending_; }
    bool StopRequested() const { return stopRequested_; }
    bool Drawing() const { return drawing_; }

protected:
    bool Running() const { return animationRunning_; }
    void SetRunning(bool on);
    void SetAnimatedComponent(bool on);
    // Frames at about AnimationInterval, placed on the beat of the frame
    // clock (the machine's frames) so that they share its wakeups; the
    // subclass then moves by its speed times FrameInterval.
    void SetFollowsBeat(bool on);
    void StartAnimation();
    void StopAnimation();
    // The first step of destruction (stop, then disable the timer; no events
    // are processed); runs once. Subclass destructors call it first.
    void ShutDownAnimation();

    // Hooks, in their classic order. All but DrawCanvas do nothing here.
    virtual void DrawCanvas() = 0;
    virtual void ColourChanged() {}
    virtual void BorderWidthChanged() {}
    virtual void Resized() {}
    virtual void FontChanged() {}
    virtual void AnimationStarting() {}
    virtual void AnimateFrame() {}
    virtual void AnimationStopped() {}
    virtual void InitCanvas() {}
    virtual void DoneCanvas() {}
    virtual void Painted() {}
    // True when AnimateFrame paints every pixel of the frame: the tick then
    // does not copy the static picture into the frame buffer first.
    virtual bool FrameCoversCanvas() const { return false; }
    // The part of the control the frame just drawn changed, the only part
    // repainted on the window (the whole control unless a subclass knows
    // better; outside it the frame must equal what the window shows).
    virtual TRect FrameArea() const { return ClientRect(); }
    virtual void DragStart(TPoint p) { (void)p; }
    virtual void DragMove(TShiftState shift, TPoint p, TPoint start)
    {
        (void)shift, (void)p, (void)start;
    }
    virtual void Clicked(TMouseButton button, TShiftState shift, int x, int y)
    {
        (void)button, (void)shift, (void)x, (void)y;
    }
    virtual void DragEnd(TPoint p) { (void)p; }

    // Platform overrides.
    bool event(QEvent *e) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CMFontChanged() override;
    void CMColorChanged() override;
    void CMEnabledChanged() override;

private:
    void ProcessPending();
    // The tick's own event runs: only what the program posted (a stop, a
    // resize); window-system input and repaints wait for the event loop,
    // which runs right after the tick and paints every control whose frame
    // changed in one pass.
    void ProcessPosted();
    // Lays the control out again at its bounds: at once, or with the next
    // tick while the animation runs.
    void Relayout();
    // The control's font with its character height in canvas pixels, and
    // that font on both bitmaps' canvases.
    TFont CanvasFont() const;
    void CanvasFontsFromControl();
    // The frame buffer at the control's size, sized only when it is used: a
    // control that never animates (a ticket with animation off, the machine
    // and the rack until the first pick) never fills one. Null until the
    // control is animated.
    TBitmap *FrameBuffer();

    bool animatedComponent_ = false;
    bool drawEnabled_ = true;
    bool resizeEnabled_ = true;
    bool clearOnRedraw_ = true;
    TColor borderColour_ = clBlack;
    bool borderVisible_ = true;
    std::uint8_t borderWidth_ = 0;
    bool animationRunning_ = false;
    bool followsBeat_ = false;
    std::uint16_t animationInterval_ = 83;
    std::uint16_t maxHeight_ = 0;
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    double layoutScale_ = 1.0;
    bool drawing_ = false;
    TPoint mouseDownPoint_;
    bool buttonDown_ = false;
    bool dragging_ = false;
    bool resizePending_ = false;
    int pendingLeft_ = 0;
    int pendingTop_ = 0;
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    bool stopRequested_ = false;
    bool shutDown_ = false;
    std::unique_ptr<TTimer> animationTimer_;
    double mouseDownTime_ = 0;
    std::unique_ptr<TBitmap> offscreenBitmap_;
    std::unique_ptr<TBitmap> animationBitmap_;
    // The frame buffer's size, in canvas pixels, applied when it is next used.
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};
