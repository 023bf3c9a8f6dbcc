#pragma once
// TBallRackSpinner: the turning disc that the ball rack shows in its spare
// slot while the machine is choosing a ball. A ball-sized disc holds a
// five-coloured pinwheel whose hub wobbles; it turns 15 degrees per frame.
// Only the disc shows the pinwheel: the rest of its square takes the rack's
// background colour. Three bitmaps of the disc's size are kept and reused, so
// a frame allocates nothing.
#include "platform/Graphics.h"

#include <memory>

class TBallRackSpinner {
public:
    explicit TBallRackSpinner(bool Designing = false);
    ~TBallRackSpinner();
    TBallRackSpinner(const TBallRackSpinner &) = delete;
    TBallRackSpinner &operator=(const TBallRackSpinner &) = delete;

    // The disc's diameter in pixels (the rack's ball size).
    void SetSize(int S);
    int Size() const { return FSize; }
    void SetBackground(TColor Colour) { FBackground = Colour; }
    TColor Background() const { return FBackground; }
    // Draws the current frame with its top-left corner at (X, Y) and turns
    // the wheel on by 15 degrees.
    void Draw(TCanvas &Canvas, int X, int Y);
    int Angle() const { return FAngle; }

private:
    std::unique_ptr<TBitmap> FMask;
    std::unique_ptr<TBitmap> FWheel;
    std::unique_ptr<TBitmap> FWork;
    bool FDesigning;
    TRect FSizeRect;
    int FSize = 0;
    TColor FBackground = 0;
    int FAngle = 0;
};
