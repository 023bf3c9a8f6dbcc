// The cached static picture of a view: painted once per size, ratio and
// invalidation, at the device pixel ratio.
#include "display/StaticPicture.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

TEST(StaticPicture, PaintedAgainOnlyWhenInvalidatedOrResized)
{
    QWidget widget;
    widget.resize(40, 30);
    QSize painted;
    TStaticPicture picture([&](QPainter &p, const QSize &size) {
        painted = size;
        p.fillRect(QRect(QPoint(0, 0), size), Qt::red);
        p.fillRect(QRect(0, 0, 10, 10), Qt::blue);
    });
    EXPECT_EQ(picture.Paints(), 0) << "nothing painted before first use";

    const QPixmap &first = picture.For(widget);
    EXPECT_EQ(picture.Paints(), 1);
    EXPECT_EQ(painted, QSize(40, 30));
    const qreal ratio = widget.devicePixelRatioF();
    EXPECT_EQ(first.size(), QSize(40, 30) * ratio);
    EXPECT_EQ(first.devicePixelRatio(), ratio);
    const QImage image = first.toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(int(20 * ratio), int(20 * ratio)), QColor(Qt::red));

    picture.For(widget);
    picture.For(widget);
    EXPECT_EQ(picture.Paints(), 1) << "the same size is not painted again";

    picture.Invalidate();
    picture.For(widget);
    EXPECT_EQ(picture.Paints(), 2);

    widget.resize(50, 30);
    EXPECT_EQ(picture.For(widget).size(), QSize(50, 30) * ratio);
    EXPECT_EQ(picture.Paints(), 3);
    EXPECT_EQ(painted, QSize(50, 30));

    // An empty widget gets an empty picture and no paint call.
    widget.resize(0, 30);
    EXPECT_TRUE(picture.For(widget).isNull());
    EXPECT_EQ(picture.Paints(), 3);
    EXPECT_EQ(painted, QSize(50, 30));
}
