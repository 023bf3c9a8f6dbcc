// The program's colours as Qt takes them: plain colours, system colours from
// the application's palette, and back.
#include "platform/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

TEST(PlatformColours, PlainAndSystemColours)
{
    EXPECT_EQ(ColorToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ColorToRgb32(clRed), 0xFFFF0000u);
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_FALSE(IsSystemColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(ColorToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ColorToQColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
    // A system colour filled into an image reads back as the palette's.
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(ColorToRgb32(clWindowText));
    EXPECT_EQ(Rgb32ToColor(image.pixel(0, 0)), QColorToColor(QGuiApplication::palette().color(QPalette::Text)));
    EXPECT_EQ(ColorToRGB(clWindowText), Rgb32ToColor(image.pixel(1, 0)));
}

} // namespace
