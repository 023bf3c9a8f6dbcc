/*
 * Provides stateless helpers that measure text, paint stepped colour gradients and place text
 * centred on a point or across a widget. Each one draws through the painter it is given and keeps
 * no state between calls.
 */
#include "display/DrawHelpers.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <cmath>

QSize TMiscGraphics::MeasureText(const QFont &font, const QString &text)
{
    // A new font built from the family and size alone, so weight and italics do not change the
    // measured size.
    QFont plain(font.family());
    if (font.pixelSize() > 0)
        plain.setPixelSize(font.pixelSize());
    else
        plain.setPointSizeF(font.pointSizeF());
    const QFontMetrics metrics(plain);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void TMiscGraphics::GradientFill(QPainter &painter, const QRect &rect, const QColor &startColour,
                                 const QColor &endColour, Qt::Orientation direction)
{
    // One line is drawn per pixel across the gradient's direction; an empty rect draws nothing.
    const int n = direction == Qt::Horizontal ? rect.width() : rect.height();
    if (n <= 0)
        return;
    auto channel = [n](int from, int to, int i) {
        // nearbyint rounds halves to even in the default rounding mode.
        return static_cast<int>(std::nearbyint(from + i * double(to - from) / n));
    };
    for (int i = 0; i < n; ++i) {
        const QColor c(channel(startColour.red(), endColour.red(), i),
                       channel(startColour.green(), endColour.green(), i),
                       channel(startColour.blue(), endColour.blue(), i));
        if (direction == Qt::Horizontal)
            painter.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), c);
        else
            painter.fillRect(QRect(rect.left(), rect.top() + i, rect.width(), 1), c);
    }
}

void TMiscGraphics::DrawValueText(QPainter &painter, const QWidget &control, const QString &text)
{
    const QFontMetrics metrics(painter.font());
    const int x = (control.width() - metrics.horizontalAdvance(text)) / 2;
    // The text's pixel height is centred in the control, and the baseline then sits one ascent
    // below that top.
    const int top = (control.height() - QFontInfo(painter.font()).pixelSize()) / 2;
    painter.drawText(QPoint(x, top + metrics.ascent()), text);
}

void TMiscGraphics::DrawCentredText(QPainter &painter, const QString &text, QPoint centre,
                                    const QColor &colour, bool outline)
{
    const QFontMetrics metrics(painter.font());
    const int x0 = centre.x() - metrics.horizontalAdvance(text) / 2;
    // Half the line height above the centre marks the text's top, and the ascent below that is the
    // baseline.
    const int baseline = centre.y() - metrics.height() / 2 + metrics.ascent();
    if (outline) {
        painter.setPen(Qt::white);
        painter.drawText(QPoint(x0 - 1, baseline - 1), text);
        painter.drawText(QPoint(x0 + 1, baseline + 1), text);
    }
    painter.setPen(colour);
    painter.drawText(QPoint(x0, baseline), text);
}
