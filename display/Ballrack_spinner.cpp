/*
 * Draws and turns a spinning pinwheel that fills a disc inside a square of the background colour.
 * Draw paints one frame at the current angle and then calls Turn, so each call draws the wheel one
 * step further on. Only angle_ carries over between calls.
 */
#include "display/Ballrack_spinner.h"

#include "display/ballgroups.h"
#include "platform/Graphics.h"
#include "core/geometry/Sine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

TBallRackSpinner::TBallRackSpinner(bool Designing) : designing_(Designing)
{
    ResetTrigCache();
}

void TBallRackSpinner::Draw(QPainter &Painter, QPoint TopLeft, double Turn)
{
    // In design mode, or before a size is set, nothing is drawn, but the wheel still turns.
    if (!designing_ && size_ > 0) {
        const int size = size_;
        const int r = size / 2;
        const double a = angle_;
        // Each term lies between -1 and 1, so k does too, and the hub stays within r of the
        // centre. At a = 0, k = (0 + 1 + 0) / 3, so the hub sits r/3 right of the centre.
        const double k = (Sine(a) + Cosine(2 * a) + Sine(1.5 * a)) / 3.0;
        const QPoint hub(r + int(std::lrint(Cosine(a) * r * k)), r + int(std::lrint(Sine(a) * r * k)));
        Painter.save();
        Painter.translate(TopLeft);
        Painter.fillRect(QRect(0, 0, size, size), ColorToQColor(background_));
        // The disc's edge is smoothed; the pinwheel's blades are drawn
        // crisp, each in its own colour.
        Painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath disc;
        disc.addEllipse(QRectF(0, 0, size, size));
        Painter.setClipPath(disc, Qt::IntersectClip);
        Painter.setRenderHint(QPainter::Antialiasing, false);
        // Blade tips lie a whole size from the hub, beyond the disc, so the clip trims each blade
        // to the disc's edge.
        QPoint p(hub.x() + int(std::lrint(Cosine(a) * size)), hub.y() + int(std::lrint(Sine(a) * size)));
        double t = a;
        // Five steps of 72 degrees make 360, so the last blade ends where the first began.
        for (int i = 0; i < 5; ++i) {
            t += 72;
            const QPoint q(hub.x() + int(std::lrint(Cosine(t) * size)), hub.y() + int(std::lrint(Sine(t) * size)));
            const QColor colour = ColorToQColor(BallColour(10 * i + 1));
            Painter.setPen(colour);
            Painter.setBrush(colour);
            Painter.drawPolygon(QPolygon({hub, p, q}));
            p = q;
        }
        Painter.restore();
    }
    this->Turn(Turn);
}

void TBallRackSpinner::Turn(double Degrees)
{
    // A negative step gives no turn and a large one at most a full turn; since angle_ was below
    // 360, one subtraction brings it back below 360 (350 + 15 gives 5).
    angle_ += std::clamp(Degrees, 0.0, 360.0);
    if (angle_ >= 360)
        angle_ -= 360;
}
