#pragma once
// Bases of the custom-drawn controls.
//
// TCustomControl is a windowed control with an opaque surface of its own;
// TGraphicControl is a lightweight control whose surface starts transparent
// on every paint, so the parent's background shows wherever it paints
// nothing. Both are QWidgets and share TControlBase:
//
//  - bounds: Left/Top/Width/Height and SetBounds (virtual; every setter goes
//    through it), Visible (the control's own flag), Enabled, Color, Font,
//    Hint (the tool tip), Caption;
//  - Canvas(): the control's own canvas, an image of the control's size that
//    is what the window shows. Paint() draws on it when Qt asks for a paint;
//    code that draws on Canvas() outside Paint calls ShowCanvas() to put the
//    result on screen at once (Paint is then not called for that repaint);
//  - Invalidate() repaints later, Repaint() at once;
//  - hooks MouseDown/MouseMove/MouseUp (button, shift state, x, y),
//    MouseEnter/MouseLeave, Click (left press and release inside), and the
//    change notifications CMFontChanged/CMColorChanged/CMEnabledChanged/
//    CMTextChanged. The base versions raise the matching On... events.
//
// Every event Qt delivers runs through Guarded(): an exception in a hook is
// reported and abandons only that handler.
#include "platform/Graphics.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class TScreenPatch;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;

class TControlBase : public QWidget {
public:
    ~TControlBase() override;

    // Bounds in the parent's pixels.
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
    TRect ClientRect() const { return TRect(0, 0, Width(), Height()); }
    virtual void SetBounds(int left, int top, int width, int height);

    QWidget *Parent() const { return parentWidget(); }
    bool HasParent() const { return parentWidget() != nullptr; }
    virtual void SetParent(QWidget *parent);

    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on);

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TFont &Font() { return font_; }
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &f) { font_.Assign(f); }

    std::string Hint() const { return hint_; }
    void SetHint(const std::string &hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &text);

    // The control's own canvas (see above).
    TCanvas &Canvas();
    // What the window shows (tests read it).
    const QImage &CanvasImage();
    // Puts the canvas on screen with the next paint (repaints are coalesced:
    // no synchronous round trip to the display); inside Paint it does nothing
    // more, as the paint in progress shows the canvas anyway.
    void ShowCanvas();
    // Makes image the canvas and shows it as ShowCanvas does. An image of the
    // canvas's size and format is swapped in (image gets the old canvas
    // pixels, no copy); any other is copied. With an area given, only that
    // part is repainted: the caller knows the rest is unchanged.
    void ShowImage(QImage &image, const QRect &area = QRect());
    // Frames straight to the screen. While on, what ShowImage shows goes to
    // the display server at once, through a screen patch over the control
    // (platform/ScreenPatch.h), instead of through Qt's repaint: no paint
    // pass and no round trip to the server per frame. Qt's picture of the
    // control is repainted only when something else asks for it, and when
    // the frames end: switched off, the control is repainted with its last
    // picture and the patch goes once that is on screen. A move, resize or
    // hide drops the patch at once (the next frame puts it up again). Only
    // an opaque control drawn at its window's whole-number pixel ratio on
    // X11 has a patch; any other shows its frames through Qt as before.
    void SetDirectFrames(bool on);
    // Whether the control shows through its patch now.
    bool OnPatch() const;
    // Device pixels of the canvas per logical pixel of the control (1 unless
    // the control draws at the screen's pixel density; clamped to 0.25-8):
    // the canvas is then the control's size times the scale, shown 1:1 on a
    // screen of that density.
    double SurfaceScale() const { return surfaceScale_; }
    void SetSurfaceScale(double scale);
    // The canvas pixels of a logical length.
    int SurfacePixels(int logical) const;
    void Invalidate() { update(); }
    void Repaint() { repaint(); }

    // Events, raised by the base versions of the hooks.
    std::function<void()> OnClick;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
    std::function<void(TShiftState, int, int)> OnMouseMove;
    std::function<void(TMouseButton, TShiftState, int, int)> OnMouseUp;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    // Drive the hooks as Qt would (guarded); tests use these.
    void SimulateMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void SimulateMouseMove(TShiftState shift, int x, int y);
    void SimulateMouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    TControlBase(QWidget *parent, bool opaque);

    virtual void Paint() {}
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click();
    virtual void CMFontChanged() { Invalidate(); }
    virtual void CMColorChanged() { Invalidate(); }
    virtual void CMEnabledChanged() { Invalidate(); }
    virtual void CMTextChanged() { Invalidate(); }

    // Takes the patch off at once, Qt's picture as it is (for a control on
    // its way out).
    void DropDirectFrames();

    // Qt's side.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void EnsureSurface();
    // Puts the area (control pixels; empty is all) of the canvas on the
    // patch; false where there can be no patch.
    bool PutOnPatch(const QRect &area);
    // Drops a shown patch and has Qt paint what it showed.
    void LeavePatch();
    void PressAt(TMouseButton button, TShiftState shift, int x, int y, bool dbl);
    void ReleaseAt(TMouseButton button, TShiftState shift, int x, int y);

    bool opaque_;
    double surfaceScale_ = 1.0;
    bool visible_ = true;
    bool showHint_ = true;
    bool surfaceFresh_ = false;
    bool painting_ = false;
    bool clickArmed_ = false;
    TColor color_ = clWindow;
    TFont font_;
    std::string hint_;
    std::string caption_;
    QImage surface_;
    TCanvas canvas_;
    std::unique_ptr<TScreenPatch> patch_;
    bool directFrames_ = false;
    // The patch goes once Qt has painted the whole control.
    bool dropAfterPaint_ = false;
};

class TCustomControl : public TControlBase {
public:
    explicit TCustomControl(QWidget *parent = nullptr) : TControlBase(parent, true) {}
};

class TGraphicControl : public TControlBase {
public:
    explicit TGraphicControl(QWidget *parent = nullptr) : TControlBase(parent, false) {}
};
