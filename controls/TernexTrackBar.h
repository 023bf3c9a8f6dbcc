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

    bool SmoothCorners() const { return FSmoothCorners; }
    void SetSmoothCorners(bool value);
    // Always within Min..Max. Every call with a value other than the current
    // one raises OnChange, even when clamping leaves the position as it was.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    bool ShowValue() const { return FShowValue; }
    void SetShowValue(bool value);
    std::uint16_t ThumbGap() const { return FThumbGap; }
    void SetThumbGap(std::uint16_t value);

    std::function<void()> OnChange;

    TColorScheme &ColorScheme() { return FScheme; }
    bool Vertical() const { return FVertical; }
    unsigned char MouseState() const { return FMouseState; }
    TRect ThumbRect() const { return FThumbRect; }
    int ThumbWidth() const { return FThumbWidth; }
    int ThumbHeight() const { return FThumbHeight; }
    TRect TrackRect() const { return FTrackRect; }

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

    bool FSmoothCorners = true;
    int FPosition = 0;
    int FMin = 0;
    int FMax = 10;
    int FFrequency = 1;
    TTickStyle FTickStyle = tsNone;
    TTickMark FTickMarks = tmBottomRight;
    bool FShowValue = true;
    std::uint16_t FThumbGap = 4;

    TColorScheme FScheme;
    bool FVertical = false;
    unsigned char FMouseState = msNormal;
    TRect FThumbRect;
    int FThumbWidth = 10;
    int FThumbHeight = 20;
    TRect FTrackRect;
    bool FBoundsSet = false;
};
