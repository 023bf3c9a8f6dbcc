/*
 * Keeps a widget's seldom-changing picture as a pixmap, repainted whole only when invalidated or
 * when the widget's size or pixel ratio changes; PaintOver patches it in place while it still
 * matches.
 */
#include "display/StaticPicture.h"

#include <QPainter>
#include <QWidget>

bool TStaticPicture::PaintOver(const QWidget &widget, const TPaint &paint)
{
    if (!valid_ || widget.size() != size_ || pixmap_.devicePixelRatio() != widget.devicePixelRatioF() ||
        size_.isEmpty())
        return false;
    QPainter p(&pixmap_);
    paint(p, size_);
    return true;
}

const QPixmap &TStaticPicture::For(const QWidget &widget)
{
    const QSize size = widget.size();
    const qreal ratio = widget.devicePixelRatioF();
    if (valid_ && size == size_ && pixmap_.devicePixelRatio() == ratio)
        return pixmap_;
    valid_ = true;
    size_ = size;
    // A 100x50 widget at ratio 1.5 gets a 150x75 pixmap, drawn in widget coordinates through the
    // ratio.
    pixmap_ = QPixmap(size * ratio);
    pixmap_.setDevicePixelRatio(ratio);
    if (size.isEmpty())
        return pixmap_;
    ++paints_;
    pixmap_.fill(Qt::transparent);
    QPainter p(&pixmap_);
    paint_(p, size);
    return pixmap_;
}
