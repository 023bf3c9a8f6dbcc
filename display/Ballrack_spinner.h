#pragma once
// TBallRackSpinner: the turning disc that the ball rack shows in its spare
// slot while the machine is choosing a ball. A ball-sized disc holds a
// five-coloured pinwheel whose hub wobbles; it turns 15 degrees per frame
// unless told how far (the rack turns it by its speed times the time between
// its frames).
// Only the disc shows the pinwheel (it is cut by a clip path): the rest of
// its square takes the rack's background colour.
#include "core/platform/Colors.h"

#include <QPoint>

class QPainter;

class TBallRackSpinner {
public:
    explicit TBallRackSpinner(bool Designing = false);

    // The disc's diameter in pixels (the rack's ball size).
    void SetSize(int S) { size_ = S; }
    int Size() const { return size_; }
    void SetBackground(TColor Colour) { background_ = Colour; }
    TColor Background() const { return background_; }
    // Draws the current frame with its top-left corner at TopLeft and turns
    // the wheel on by Turn degrees (0 to 360).
    void Draw(QPainter &Painter, QPoint TopLeft, double Turn = 15);
    // Turns the wheel on by Degrees (0 to 360) without drawing.
    void Turn(double Degrees);
    // Degrees, 0 up to 360.
    double Angle() const { return angle_; }

private:
    bool designing_;
    int size_ = 0;
    TColor background_ = 0;
    double angle_ = 0;
};
