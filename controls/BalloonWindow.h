#pragma once
// TBubbleHintWindow: the balloon in which hints are shown.
//
// The balloon sits above and to the left of the mouse pointer with its tail
// pointing at it, casts a dithered shadow to the lower right and is drawn
// over a snapshot of the screen, so the desktop seems to show through around
// it. It disappears by itself after three ticks of its one-second timer;
// after that no hint is shown until the mouse moves away from where it was.
#include "platform/Graphics.h"
#include "platform/Timer.h"

#include <QWidget>

#include <array>
#include <string>

class TBubbleHintWindow : public QWidget {
public:
    TBubbleHintWindow();
    ~TBubbleHintWindow() override;

    // The balloon's measures for a text w pixels wide and h high shown with
    // the pointer at mouse: the window's rectangle on the screen (moved onto
    // the screen when it would start left of or above it) and the size of
    // the bitmap it is composed on.
    struct TGeometry {
        TRect Window;
        int BitmapWidth = 0;
        int BitmapHeight = 0;
    };
    static TGeometry Measure(int textWidth, int textHeight, TPoint mouse);
    // The balloon outline (seven points, the last closing on the first) and
    // its shadow for a text w by h.
    static std::array<TPoint, 7> BalloonOutline(int textWidth, int textHeight);
    static std::array<TPoint, 7> ShadowOutline(int textWidth, int textHeight);

    // Shows the hint text in a balloon pointing at the mouse (the pointer's
    // position now), unless hints are suppressed.
    void ActivateHint(const std::string &hint);
    void ActivateHintAt(const std::string &hint, TPoint mouse);
    // Hides the balloon.
    void CancelHint();
    // Called for every mouse move: a move away from where the last balloon
    // timed out allows hints again.
    void MouseMoved(TPoint screenPos);
    // One tick of the hide timer (tests call it directly).
    void HintTick();

    bool HintsAllowed() const { return hintsAllowed_; }
    TPoint CancelPos() const { return cancelPos_; }
    int TickCount() const { return tickCount_; }
    const std::string &Caption() const { return caption_; }
    TBitmap &Bitmap() { return bitmap_; }
    TTimer &Timer() { return timer_; }
    // The balloon as composed for the window (tests read it).
    QImage Compose();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MeasureText(const std::string &text, int &w, int &h);

    TBitmap bitmap_;
    TTimer timer_;
    bool hintsAllowed_ = true;
    TPoint cancelPos_;
    int tickCount_ = 0;
    std::string caption_;
    QImage snapshot_;
};
