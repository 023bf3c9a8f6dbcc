#include "display/StaticPicture.h"

#include <QPainter>
#include <QWidget>

const QPixmap &TStaticPicture::For(const QWidget &widget)
{
    const QSize size = widget.size();
    const qreal ratio = widget.devicePixelRatioF();
    if (valid_ && size == size_ && pixmap_.devicePixelRatio() == ratio)
        return pixmap_;
    valid_ = true;
    size_ = size;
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
