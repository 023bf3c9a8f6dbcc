/*
 * Turns a QWidget into a control that paints into its own image and shows that image.
 * EnsureSurface keeps surface_ at the control's size times surfaceScale_, and canvas_ draws into
 * it. On a paint request, paintEvent runs Paint unless ShowCanvas or ShowImage already marked the
 * surface fresh, then draws the image. With direct frames on, an opaque, uncovered control can
 * instead push its image straight to a TScreenPatch. LeavePatch and the queued drops hand the
 * picture back to Qt's repaint. Qt's mouse events turn into the shift-state hooks through
 * PressAt/ReleaseAt, which also decide Click, each hook inside Guarded.
 */
#include "platform/Controls.h"

#include "platform/Guard.h"
#include "platform/ScreenPatch.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Buttons other than these three return false, and the press, double-click and release handlers
// then ignore the event.
bool ToButton(Qt::MouseButton b, TMouseButton &out)
{
    switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
    }
}

// Combines keyboard modifiers with the buttons held at the event; on a release Qt no longer counts
// the released button as held.
TShiftState ToShift(const QMouseEvent *e)
{
    TShiftState s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    const auto b = e->buttons();
    if (b & Qt::LeftButton)
        s |= ssLeft;
    if (b & Qt::RightButton)
        s |= ssRight;
    if (b & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

} // namespace

// canvas_ is given &surface_, so it draws on whatever image surface_ holds after EnsureSurface
// replaces it.
TControlBase::TControlBase(QWidget *parent, bool opaque)
    : QWidget(parent), opaque_(opaque), canvas_(&surface_)
{
    // Tracking is on so MouseMove fires without a button held.
    setMouseTracking(true);
    if (opaque_) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // A font change reaches the control through this callback; the destructor clears it before the
    // members go.
    font_.OnChange = [this] { CMFontChanged(); };
    // Only a parented widget is shown here; a top-level one would open its own window.
    if (parent)
        QWidget::setVisible(true);
}

TControlBase::~TControlBase()
{
    font_.OnChange = nullptr;
    canvas_.EndPaint();
}

void TControlBase::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes are clamped to 0, so SetWidth(-5) gives an empty control.
    setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControlBase::SetParent(QWidget *parent)
{
    if (parent == parentWidget())
        return;
    // Qt hides a widget it reparents, so the control's own Visible flag is applied again.
    setParent(parent);
    if (parent && visible_)
        QWidget::setVisible(true);
}

void TControlBase::SetVisible(bool on)
{
    // The flag is kept even without a parent; SetParent applies it later.
    visible_ = on;
    if (parentWidget())
        QWidget::setVisible(on);
}

void TControlBase::SetEnabled(bool on)
{
    setEnabled(on);
}

void TControlBase::SetColor(TColor c)
{
    if (c == color_)
        return;
    color_ = c;
    CMColorChanged();
}

void TControlBase::SetHint(const std::string &hint)
{
    hint_ = hint;
    // With ShowHint off the tool tip is empty, but the hint text is kept for when it is turned
    // back on.
    setToolTip(showHint_ ? QString::fromStdString(hint_) : QString());
}

void TControlBase::SetShowHint(bool on)
{
    showHint_ = on;
    setToolTip(showHint_ ? QString::fromStdString(hint_) : QString());
}

void TControlBase::SetCaption(const std::string &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    CMTextChanged();
}

void TControlBase::EnsureSurface()
{
    // Sizes are in canvas pixels: a control 100 wide at scale 1.5 needs a surface 150 wide.
    const int w = SurfacePixels(width()), h = SurfacePixels(height());
    if (surface_.width() == w && surface_.height() == h)
        return;
    // The canvas paints on the old image, so its painting must end before that image is replaced.
    canvas_.EndPaint();
    surface_ = QImage(w, h, opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // A new opaque surface starts in the control's colour, a transparent one fully clear.
    surface_.fill(opaque_ ? ColorToRgb32(color_) : 0u);
}

TCanvas &TControlBase::Canvas()
{
    EnsureSurface();
    return canvas_;
}

const QImage &TControlBase::CanvasImage()
{
    EnsureSurface();
    // Ending the canvas's paint flushes pending drawing, so the returned image holds everything
    // drawn.
    canvas_.EndPaint();
    return surface_;
}

void TControlBase::ShowCanvas()
{
    if (painting_)
        return;
    // Marks the canvas as what the next paint shows, so paintEvent skips Paint and keeps these
    // pixels.
    surfaceFresh_ = true;
    // A shown patch shows the new canvas at once; Qt's picture follows.
    if (OnPatch() && !PutOnPatch(QRect()))
        LeavePatch();
    update();
}

void TControlBase::ShowImage(QImage &image, const QRect &area)
{
    EnsureSurface();
    canvas_.EndPaint();
    // A same-size, same-format image is swapped in; any other is drawn with Source composition, so
    // its alpha replaces the surface's instead of blending over it.
    if (image.size() == surface_.size() && image.format() == surface_.format()) {
        surface_.swap(image);
    } else {
        QPainter p(&surface_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image);
    }
    if (painting_)
        return;
    surfaceFresh_ = true;
    // Straight to the screen when the patch takes the frame; otherwise a shown patch must come
    // down, since Qt's repaint would sit under it.
    if (directFrames_ && PutOnPatch(area))
        return;
    if (OnPatch()) {
        LeavePatch();
        return;
    }
    // A null area repaints all; a given area only that rectangle, in control pixels.
    if (area.isNull())
        update();
    else
        update(area);
}

bool TControlBase::OnPatch() const
{
    return patch_ && patch_->Shown();
}

void TControlBase::SetDirectFrames(bool on)
{
    directFrames_ = on;
    // Turning frames on cancels a pending drop of the patch, which the next frame will use.
    if (on) {
        dropAfterPaint_ = false;
        return;
    }
    if (!OnPatch())
        return;
    // A hidden control has nothing for Qt to paint, so the patch goes at once.
    if (!isVisible()) {
        LeavePatch();
        return;
    }
    // The picture the patch shows into Qt's backing store first (under the
    // patch, unseen); the patch goes once that is on screen.
    surfaceFresh_ = true;
    dropAfterPaint_ = true;
    update();
}

void TControlBase::DropDirectFrames()
{
    directFrames_ = false;
    dropAfterPaint_ = false;
    if (patch_)
        patch_->Drop();
}

namespace {

// Whether all of w shows: no ancestor clips it and no widget stacked above
// it (a later sibling of it or of an ancestor) overlaps it, so a window
// over its place hides nothing Qt paints there.
bool Uncovered(const QWidget *w)
{
    // Clipping by the ancestors, and opaque siblings above.
    if (w->visibleRegion() != QRegion(w->rect()))
        return false;
    // Walks up to the window: at each level, any later visible child of the parent is stacked
    // above and covers the control where its geometry meets the control's place.
    for (const QWidget *level = w; !level->isWindow() && level->parentWidget(); level = level->parentWidget()) {
        const QWidget *parent = level->parentWidget();
        const QRect place(w->mapTo(parent, QPoint()), w->size());
        const QObjectList &siblings = parent->children();
        auto above = std::find(siblings.begin(), siblings.end(), level);
        // If the level is not found among the children, the loop starts at the end and checks no
        // sibling.
        for (auto it = above == siblings.end() ? above : above + 1; it != siblings.end(); ++it) {
            const auto *sibling = qobject_cast<const QWidget *>(*it);
            if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(place))
                return false;
        }
    }
    return true;
}

} // namespace

bool TControlBase::PutOnPatch(const QRect &area)
{
    // Only an opaque control can use a patch, since the patch shows the surface with no background
    // under it.
    if (!opaque_ || !isVisible() || !Uncovered(this))
        return false;
    if (!patch_)
        patch_ = std::make_unique<TScreenPatch>(this);
    // The canvas goes to the screen pixel for pixel: only at the window's
    // own pixel ratio.
    if (!patch_->Available() || surfaceScale_ != window()->devicePixelRatioF())
        return false;
    EnsureSurface();
    canvas_.EndPaint();
    patch_->SetArea(rect());
    // Control pixels become canvas pixels: area (10,10,20×20) at scale 2 gives (20,20,40×40).
    const int scale = int(std::lround(surfaceScale_));
    const QRect changed = area.isEmpty() ? surface_.rect()
                                         : QRect(area.topLeft() * scale, area.size() * scale);
    return patch_->ShowPicture(surface_, changed);
}

void TControlBase::LeavePatch()
{
    dropAfterPaint_ = false;
    if (!OnPatch())
        return;
    patch_->Drop();
    // Qt's picture may be older than the patch's: painted again, with the
    // canvas the patch showed unless the control has a new size since.
    if (surface_.size() == QSize(SurfacePixels(width()), SurfacePixels(height())))
        surfaceFresh_ = true;
    update();
}

bool TControlBase::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        // A moved, resized or hidden patch would sit in the wrong place, so it goes at once.
        LeavePatch();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void TControlBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(button, shift, x, y);
}

void TControlBase::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(shift, x, y);
}

void TControlBase::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(button, shift, x, y);
}

void TControlBase::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter();
}

void TControlBase::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave();
}

void TControlBase::Click()
{
    if (OnClick)
        OnClick();
}

void TControlBase::PressAt(TMouseButton button, TShiftState shift, int x, int y, bool dbl)
{
    // Only a left press arms a click; any release of the left button disarms it.
    if (button == mbLeft)
        clickArmed_ = true;
    // A double click reaches MouseDown as a press with ssDouble added.
    Guarded([&] { MouseDown(button, shift | (dbl ? ssDouble : 0u), x, y); });
}

void TControlBase::ReleaseAt(TMouseButton button, TShiftState shift, int x, int y)
{
    // Click needs a left release inside the control after an armed press: release at (-1,5) gives
    // MouseUp but no Click.
    const bool click = button == mbLeft && clickArmed_ && x >= 0 && y >= 0 && x < width() && y < height();
    if (button == mbLeft)
        clickArmed_ = false;
    Guarded([&] { MouseUp(button, shift, x, y); });
    // Click comes after MouseUp, so handlers see the release first.
    if (click)
        Guarded([&] { Click(); });
}

void TControlBase::SimulateMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    PressAt(button, shift, x, y, false);
}

void TControlBase::SimulateMouseMove(TShiftState shift, int x, int y)
{
    Guarded([&] { MouseMove(shift, x, y); });
}

void TControlBase::SimulateMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    ReleaseAt(button, shift, x, y);
}

void TControlBase::paintEvent(QPaintEvent *event)
{
    bool patchFailed = false;
    Guarded([&] {
        EnsureSurface();
        // A fresh surface already holds the picture (ShowCanvas/ShowImage), so Paint is not run
        // for it.
        if (!surfaceFresh_) {
            // A graphic control starts each paint transparent, so the parent shows where Paint
            // draws nothing.
            if (!opaque_) {
                canvas_.EndPaint();
                surface_.fill(0u);
            }
            painting_ = true;
            Paint();
            painting_ = false;
            // The patch shows the canvas as Qt does.
            patchFailed = OnPatch() && !PutOnPatch(QRect());
        }
    });
    // Reset outside Guarded too, since an exception in Paint skips the reset inside.
    painting_ = false;
    surfaceFresh_ = false;
    // LeavePatch calls update, so it is queued to run after this paint.
    if (patchFailed) {
        // Not from inside the paint.
        QMetaObject::invokeMethod(this, [this] { LeavePatch(); }, Qt::QueuedConnection);
    } else if (dropAfterPaint_ && (QRegion(rect()) - event->region()).isEmpty()) {
        // The frames have ended and this paint of the whole control (not
        // of a part, Qt's answer to part of the window uncovered) puts
        // their last picture on screen beneath the patch: the patch goes
        // after this paint pass.
        dropAfterPaint_ = false;
        QMetaObject::invokeMethod(
            this, [this] {
                // Frames turned on again before the queued call runs keep their patch.
                if (!directFrames_ && patch_)
                    patch_->Drop();
            },
            Qt::QueuedConnection);
    }
    canvas_.EndPaint();
    QPainter p(this);
    // With a scale, the image's pixel ratio is set only while drawing, so it fills the control's
    // logical size; it is then put back to 1 so canvas coordinates stay in image pixels.
    if (surfaceScale_ != 1.0) {
        // A canvas at the screen's pixel density: drawn 1:1 in device pixels.
        if (surface_.devicePixelRatio() != surfaceScale_)
            surface_.setDevicePixelRatio(surfaceScale_);
        p.drawImage(QPointF(0, 0), surface_);
        surface_.setDevicePixelRatio(1.0);
        return;
    }
    p.drawImage(0, 0, surface_);
}

int TControlBase::SurfacePixels(int logical) const
{
    // Never below 1, so even an empty control has a surface: 0 gives 1, and 3 at scale 1.5 gives
    // lround(4.5) = 5.
    return std::max(1, int(std::lround(logical * surfaceScale_)));
}

void TControlBase::SetSurfaceScale(double scale)
{
    // A new scale resizes the surface at once, and the repaint refills it.
    scale = std::clamp(scale, 0.25, 8.0);
    if (scale == surfaceScale_)
        return;
    surfaceScale_ = scale;
    EnsureSurface();
    update();
}

void TControlBase::mousePressEvent(QMouseEvent *e)
{
    TMouseButton b;
    if (!ToButton(e->button(), b))
        return;
    // Positions are rounded to whole control pixels.
    const QPoint p = e->position().toPoint();
    PressAt(b, ToShift(e), p.x(), p.y(), false);
}

void TControlBase::mouseDoubleClickEvent(QMouseEvent *e)
{
    TMouseButton b;
    if (!ToButton(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    PressAt(b, ToShift(e), p.x(), p.y(), true);
}

void TControlBase::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const TShiftState s = ToShift(e);
    Guarded([&] { MouseMove(s, p.x(), p.y()); });
}

void TControlBase::mouseReleaseEvent(QMouseEvent *e)
{
    TMouseButton b;
    if (!ToButton(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    ReleaseAt(b, ToShift(e), p.x(), p.y());
}

void TControlBase::enterEvent(QEnterEvent *)
{
    Guarded([&] { MouseEnter(); });
}

void TControlBase::leaveEvent(QEvent *)
{
    Guarded([&] { MouseLeave(); });
}

void TControlBase::changeEvent(QEvent *e)
{
    // Only enable changes reach CMEnabledChanged; every change still goes on to Qt.
    if (e->type() == QEvent::EnabledChange)
        Guarded([&] { CMEnabledChanged(); });
    QWidget::changeEvent(e);
}
