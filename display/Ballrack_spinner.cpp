#include "display/Ballrack_spinner.h"

#include "display/ballgroups.h"
#include "core/geometry/Sine.h"

#include <cmath>

TBallRackSpinner::TBallRackSpinner(bool Designing) : FDesigning(Designing)
{
    ResetTrigCache();
    if (!FDesigning) {
        FMask = std::make_unique<TBitmap>();
        FWheel = std::make_unique<TBitmap>();
        FWork = std::make_unique<TBitmap>();
    }
}

TBallRackSpinner::~TBallRackSpinner() = default;

void TBallRackSpinner::SetSize(int S)
{
    if (S == FSize)
        return;
    FSize = S;
    if (FDesigning)
        return;
    const int s = S > 0 ? S : 0;
    FSizeRect = TRect(0, 0, s, s);
    FMask->SetSize(s, s);
    FWheel->SetSize(s, s);
    FWork->SetSize(s, s);
    if (s == 0)
        return;
    TCanvas &m = FMask->Canvas();
    m.Brush.Style = bsSolid;
    m.Brush.Color = clWhite;
    m.Pen.Color = clWhite;
    m.FillRect(FSizeRect);
    m.Pen.Color = clBlack;
    m.Brush.Color = clBlack;
    m.Ellipse(0, 0, s, s);
}

void TBallRackSpinner::Draw(TCanvas &Canvas, int X, int Y)
{
    if (!FDesigning && FSize > 0) {
        const int size = FSize;
        const int r = size / 2;
        const double a = FAngle;
        const double k = (Sine(a) + Cosine(2 * a) + Sine(1.5 * a)) / 3.0;
        const TPoint hub(r + int(std::lrint(Cosine(a) * r * k)), r + int(std::lrint(Sine(a) * r * k)));
        TPoint p(hub.X + int(std::lrint(Cosine(a) * size)), hub.Y + int(std::lrint(Sine(a) * size)));
        double t = a;
        TCanvas &w = FWheel->Canvas();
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

        TCanvas &work = FWork->Canvas();
        // The pinwheel inside the disc, white outside it.
        work.CopyMode = cmSrcCopy;
        work.Draw(0, 0, *FMask);
        work.CopyMode = cmSrcPaint;
        work.CopyRect(FSizeRect, w, FSizeRect);
        const TCopyMode targetMode = Canvas.CopyMode;
        Canvas.CopyMode = cmSrcCopy;
        Canvas.Draw(X, Y, *FWork);

        // The background outside the disc, white inside; ANDed over the
        // picture above it turns the white corners into the background.
        work.CopyMode = cmSrcCopy;
        work.Draw(0, 0, *FMask);
        work.Brush.Style = bsSolid;
        work.Brush.Color = clWhite;
        work.CopyMode = cmPatInvert;
        work.CopyRect(FSizeRect, work, FSizeRect);
        w.Brush.Color = FBackground;
        w.FillRect(FSizeRect);
        work.CopyMode = cmSrcPaint;
        work.CopyRect(FSizeRect, w, FSizeRect);
        work.CopyMode = cmSrcCopy;
        Canvas.CopyMode = cmSrcAnd;
        Canvas.Draw(X, Y, *FWork);
        Canvas.CopyMode = targetMode;
    }
    FAngle += 15;
    if (FAngle >= 360)
        FAngle = 0;
}
