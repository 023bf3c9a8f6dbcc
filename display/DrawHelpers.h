#pragma once
// Drawing helpers shared by the machine, the form localiser and the track bar.
#include "core/platform/Colors.h"
#include "core/platform/Types.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QPainter;
class QWidget;

class TMiscGraphics {
public:
    // The size of the text in the font's family and size (its style plays
    // no part).
    static QSize MeasureText(const QFont &font, const QString &text);
    // Fills rect with lines from startColour toward endColour: one vertical
    // line per column (Qt::Horizontal, the colour changing across) or one
    // horizontal line per row (Qt::Vertical). Line i of n gets
    // start + i * (end - start) / n per channel, rounded half to even; the
    // end colour itself is never drawn.
    static void GradientFill(QPainter &painter, const QRect &rect, const QColor &startColour,
                             const QColor &endColour, Qt::Orientation direction);
    // Writes the text in the painter's font centred across the control, its
    // characters' height centred top to bottom.
    static void DrawValueText(QPainter &painter, const QWidget &control, const QString &text);
    // Writes the text in the painter's font centred on centre in colour;
    // with outline, white copies one pixel up-left and one down-right go
    // first.
    static void DrawCentredText(QPainter &painter, const QString &text, QPoint centre,
                                const QColor &colour, bool outline);
};
