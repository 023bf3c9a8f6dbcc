#pragma once
// TBallRackSpinner: the turning disc that the ball rack shows in its spare
// slot while the machine is choosing a ball. A ball-sized disc holds a
// five-coloured pinwheel whose hub wobbles; it turns 15 degrees per frame
// unless told how far (the rack turns it by its speed times the time between
// its frames).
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
    int Size() const { return size_; }
    void SetBackground(TColor Colour) { background_ = Colour; }
    TColor Background() const { return background_; }
    // Draws the current frame with its top-left corner at (X, Y) and turns
    // the wheel on by Turn degrees (0 to 360).
    void Draw(TCanvas &Canvas, int X, int Y, double Turn = 15);
    // Degrees, 0 up to 360.
    double Angle() const { return angle_; }

private:
    std::unique_ptr<TBitmap> mask_;
    std::unique_ptr<TBitmap> wheel_;
    std::unique_ptr<TBitmap> work_;
    bool designing_;
    TRect sizeRect_;
    int size_ = 0;
    TColor background_ = 0;
    double angle_ = 0;
};
