#include "display/Ballrack_spinner.h"

#include "display/ballgroups.h"
#include "core/geometry/Sine.h"

#include <algorithm>
#include <cmath>

TBallRackSpinner::TBallRackSpinner(bool Designing) : designing_(Designing)
{
    ResetTrigCache();
    if (!designing_) {
        mask_ = std::make_unique<TBitmap>();
        wheel_ = std::make_unique<TBitmap>();
        work_ = std::make_unique<TBitmap>();
    }
}

TBallRackSpinner::~TBallRackSpinner() = default;

void TBallRackSpinner::SetSize(int S)
{
    if (S == size_)
        return;
    size_ = S;
    if (designing_)
        return;
    const int s = S > 0 ? S : 0;
    sizeRect_ = TRect(0, 0, s, s);
    mask_->SetSize(s, s);
    wheel_->SetSize(s, s);
    work_->SetSize(s, s);
    if (s == 0)
        return;
    TCanvas &m = mask_->Canvas();
    m.Brush.Style = bsSolid;
    m.Brush.Color = clWhite;
    m.Pen.Color = clWhite;
    m.FillRect(sizeRect_);
    m.Pen.Color = clBlack;
    m.Brush.Color = clBlack;
    m.Ellipse(0, 0, s, s);
}

void TBallRackSpinner::Draw(TCanvas &Canvas, int X, int Y, double Turn)
{
    if (!designing_ && size_ > 0) {
        const int size = size_;
        const int r = size / 2;
        const double a = angle_;
        const double k = (Sine(a) + Cosine(2 * a) + Sine(1.5 * a)) / 3.0;
        const TPoint hub(r + int(std::lrint(Cosine(a) * r * k)), r + int(std::lrint(Sine(a) * r * k)));
        TPoint p(hub.X + int(std::lrint(Cosine(a) * size)), hub.Y + int(std::lrint(Sine(a) * size)));
        double t = a;
        TCanvas &w = wheel_->Canvas();
        w.Brush.Style = bsSolid;
        for (int i = 0; i < 5; ++i) {
            t += 72;
            const TPoint q(hub.X + int(std::lrint(Cosine(t) * size)), hub.Y + int(std::lrint(Sine(t) * size)));
            const TColor colour = BallColour(10 * i + 1);
            w.Brush.Color = colour;
            w.Pen.Color = colour;
            w.Polygon({hub, p, q});
            p = q;
        }

        TCanvas &work = work_->Canvas();
        // The pinwheel inside the disc, white outside it.
        work.CopyMode = cmSrcCopy;
        work.Draw(0, 0, *mask_);
        work.CopyMode = cmSrcPaint;
        work.CopyRect(sizeRect_, w, sizeRect_);
        const TCopyMode targetMode = Canvas.CopyMode;
        Canvas.CopyMode = cmSrcCopy;
        Canvas.Draw(X, Y, *work_);

        // The background outside the disc, white inside; ANDed over the
        // picture above it turns the white corners into the background.
        work.CopyMode = cmSrcCopy;
        work.Draw(0, 0, *mask_);
        work.Brush.Style = bsSolid;
        work.Brush.Color = clWhite;
        work.CopyMode = cmPatInvert;
        work.CopyRect(sizeRect_, work, sizeRect_);
        w.Brush.Color = background_;
        w.FillRect(sizeRect_);
        work.CopyMode = cmSrcPaint;
        work.CopyRect(sizeRect_, w, sizeRect_);
        work.CopyMode = cmSrcCopy;
        Canvas.CopyMode = cmSrcAnd;
        Canvas.Draw(X, Y, *work_);
        Canvas.CopyMode = targetMode;
    }
    angle_ += std::clamp(Turn, 0.0, 360.0);
    if (angle_ >= 360)
        angle_ -= 360;
}
