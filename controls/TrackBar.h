#pragma once
// TrackBar: the slider of the options dialog.
//
// A gradient-filled track across the middle third of the control and a
// gradient-filled thumb, in the colours of a colour scheme. The thumb lights
// up under the mouse and follows it while a button is held; the current value
// can be printed over the control. The bar is vertical when it is at least as
// high as it is wide (the minimum at the top), horizontal otherwise.
//
// Everything else is QAbstractSlider's: value(), valueChanged(), the range,
// the keyboard (arrows, Page Up/Down, Home/End; Tab reaches it), the wheel
// and the accessible value.
#include "controls/colourscheme.h"

#include <QAbstractSlider>
#include <QRect>

class TrackBar : public QAbstractSlider {
    Q_OBJECT
public:
    // Mouse states.
    enum : unsigned char { msReleased = 0, msHot = 1, msDragging = 2, msNormal = 3 };

    // 100 by 28 pixels, range 0 to 10, value 0, value shown, scheme 1.
    explicit TrackBar(QWidget *parent = nullptr);

    // The value as the mouse and the options dialog set it: any value other
    // than the current one raises valueChanged, even when clamping to the
    // range leaves the value as it was (dragging beyond an end reports every
    // move).
    void SetPosition(int value);
    // The ends of the range; unlike setMinimum and setMaximum, a minimum
    // above the maximum (or a maximum below the minimum) is ignored.
    void SetMin(int value);
    void SetMax(int value);

    bool SmoothCorners() const { return smoothCorners_; }
    void SetSmoothCorners(bool value);
    bool ShowValue() const { return showValue_; }
    void SetShowValue(bool value);
    int ThumbGap() const { return thumbGap_; }
    void SetThumbGap(int value);

    TColorScheme &ColorScheme() { return scheme_; }
    bool Vertical() const { return height() >= width(); }
    unsigned char MouseState() const { return mouseState_; }
    QRect ThumbRect() const { return Laid().thumbRect_; }
    int ThumbWidth() const { return Laid().thumbWidth_; }
    int ThumbHeight() const { return Laid().thumbHeight_; }
    QRect TrackRect() const { return Laid().trackRect_; }

    QSize sizeHint() const override { return QSize(100, 28); }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the value text goes: never under the thumb.
    QPoint ValueTextPosition(const QFontMetrics &metrics, const QString &text) const;
    // The track and thumb for the present size: worked out again when the size
    // changed (a hidden widget gets no resize events).
    const TrackBar &Laid() const;
    void UpdateThumb() const;
    void HitThumb(QPoint at);
    void DragTo(QPoint at);
    void SetMouseState(unsigned char value);

    bool smoothCorners_ = true;
    bool showValue_ = true;
    int thumbGap_ = 4;
    TColorScheme scheme_;
    unsigned char mouseState_ = msNormal;
    mutable QSize laidOutSize_;
    mutable QRect thumbRect_;
    mutable int thumbWidth_ = 10;
    mutable int thumbHeight_ = 20;
    mutable QRect trackRect_;
};
