#pragma once
// The part of a view's picture that changes seldom (a ticket's grid, the
// rack's frame), kept as a pixmap at the widget's size and device pixel
// ratio. It is painted again only when invalidated or when the widget's
// size or ratio changed; paintEvent draws it and the moving parts on top.
#include <QPixmap>
#include <QSize>

#include <functional>

class QPainter;
class QWidget;

class TStaticPicture {
public:
    // Paints the picture of a widget of the given size (in its own
    // coordinates, device independent pixels).
    using TPaint = std::function<void(QPainter &, const QSize &)>;

    explicit TStaticPicture(TPaint paint) : paint_(std::move(paint)) {}

    // The picture for widget, painted first when needed.
    const QPixmap &For(const QWidget &widget);
    // Paints over part of the picture kept (one cell of a ticket), when it
    // is still the picture for widget; false when it is not, and will be
    // painted whole at its next use anyway.
    bool PaintOver(const QWidget &widget, const TPaint &paint);
    // Paints the picture again at its next use.
    void Invalidate() { valid_ = false; }
    // How often the picture was painted (for tests and measurements).
    int Paints() const { return paints_; }

private:
    TPaint paint_;
    QPixmap pixmap_;
    QSize size_;
    bool valid_ = false;
    int paints_ = 0;
};
