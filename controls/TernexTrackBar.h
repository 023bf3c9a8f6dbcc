#pragma once
// TTernexTrackBar: the slider of the options dialog.
//
// A gradient-filled track across the middle third of the control and a
// gradient-filled thumb, in the colours of a colour scheme. The thumb lights
// up under the mouse and follows it while a button is held; the current value
// can be printed over the control. The bar is vertical when it is at least as
// high as it is wide (Min at the top), horizontal otherwise.
#include "controls/colourscheme.h"
#include "platform/Controls.h"

#include <cstdint>
#include <functional>
#include <string>

enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

class TTernexTrackBar : public TCustomControl {
public:
    // Mouse states.
    enum : unsigned char { msReleased = 0, msHot = 1, msDragging = 2, msNormal = 3 };

    // 100 by 28 pixels, range 0 to 10, position 0, value shown, scheme 1.
    explicit TTernexTrackBar(QWidget *parent = nullptr);

    bool SmoothCorners() const { return smoothCorners_; }
    void SetSmoothCorners(bool value);
    // Always within Min..Max. Every call with a value other than the current
    // one raises OnChange, even when clamping leaves the position as it was.
    int Position() const { return position_; }
    void SetPosition(int value);
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Frequency() const { return frequency_; }
    void SetFrequency(int value);
    TTickStyle TickStyle() const { return tickStyle_; }
    void SetTickStyle(TTickStyle value);
    TTickMark TickMarks() const { return tickMarks_; }
    void SetTickMarks(TTickMark value);
    bool ShowValue() const { return showValue_; }
    void SetShowValue(bool value);
    std::uint16_t ThumbGap() const { return thumbGap_; }
    void SetThumbGap(std::uint16_t value);

    std::function<void()> OnChange;

    TColorScheme &ColorScheme() { return scheme_; }
    bool Vertical() const { return vertical_; }
    unsigned char MouseState() const { return mouseState_; }
    TRect ThumbRect() const { return thumbRect_; }
    int ThumbWidth() const { return thumbWidth_; }
    int ThumbHeight() const { return thumbHeight_; }
    TRect TrackRect() const { return trackRect_; }

    void SetBounds(int left, int top, int width, int height) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the value text goes: never under the thumb.
    TPoint ValueTextPosition(TCanvas &c, const std::string &text) const;
    void BoundsChanged();
    void UpdateThumb();
    void HitThumb(int x, int y);
    void SetVertical(bool value);
    void SetMouseState(unsigned char value);

    bool smoothCorners_ = true;
    int position_ = 0;
    int min_ = 0;
    int max_ = 10;
    int frequency_ = 1;
    TTickStyle tickStyle_ = tsNone;
    TTickMark tickMarks_ = tmBottomRight;
    bool showValue_ = true;
    std::uint16_t thumbGap_ = 4;

    TColorScheme scheme_;
    bool vertical_ = false;
    unsigned char mouseState_ = msNormal;
    TRect thumbRect_;
    int thumbWidth_ = 10;
    int thumbHeight_ = 20;
    TRect trackRect_;
    bool boundsSet_ = false;
};
