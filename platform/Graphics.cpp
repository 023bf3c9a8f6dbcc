/*
 * Turns the program's colour values into Qt colours and RGB32 pixels and back. A system colour is
 * resolved by passing its low byte to SystemQColor, which picks a role from the application
 * palette; any other colour is taken apart with GetRValue, GetGValue and GetBValue. The reverse
 * conversions ignore alpha, so a round trip through QColor or a pixel keeps only red, green and
 * blue.
 */
#include "platform/Graphics.h"

#include <QGuiApplication>
#include <QPalette>

// ---------------------------------------------------------------------------
// Colours

namespace {

QColor SystemQColor(int index)
{
    // Before the application object exists, a default QPalette is used, so the conversions work at
    // any time.
    const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    // Several indexes share a role (1 and 16 give Dark, 6 and 21 give Shadow), and any index not
    // listed gives the Window colour.
    switch (index) {
    case 0: return pal.color(QPalette::Active, QPalette::Mid);            // scroll bar
    case 1: return pal.color(QPalette::Active, QPalette::Dark);           // desktop
    case 5: return pal.color(QPalette::Active, QPalette::Base);           // window
    case 6: return pal.color(QPalette::Active, QPalette::Shadow);         // window frame
    case 8: return pal.color(QPalette::Active, QPalette::Text);           // window text
    case 13: return pal.color(QPalette::Active, QPalette::Highlight);
    case 14: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Active, QPalette::Button);        // button face
    case 16: return pal.color(QPalette::Active, QPalette::Dark);          // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);        // grey text
    case 18: return pal.color(QPalette::Active, QPalette::ButtonText);
    case 20: return pal.color(QPalette::Active, QPalette::Light);         // button highlight
    case 21: return pal.color(QPalette::Active, QPalette::Shadow);        // 3D dark shadow
    case 22: return pal.color(QPalette::Active, QPalette::Midlight);      // 3D light
    case 23: return pal.color(QPalette::Active, QPalette::ToolTipText);
    case 24: return pal.color(QPalette::Active, QPalette::ToolTipBase);
    default: return pal.color(QPalette::Active, QPalette::Window);
    }
}

inline std::uint32_t PlainToRgb32(TColor c)
{
    // The alpha byte is always forced opaque, so red 0x12, green 0x34 and blue 0x56 give
    // 0xFF123456.
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}

} // namespace

QColor ColorToQColor(TColor c)
{
    // Checked before the system colour test, so clNone always gives transparent black and never a
    // palette colour.
    if (c == clNone)
        return QColor(0, 0, 0, 0);
    if (IsSystemColor(c))
        return SystemQColor(c & 0xFF);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

std::uint32_t ColorToRgb32(TColor c)
{
    if (IsSystemColor(c))
        return SystemQColor(c & 0xFF).rgb() | 0xFF000000u;
    return PlainToRgb32(c);
}

TColor ColorToRGB(TColor c)
{
    if (IsSystemColor(c))
        return QColorToColor(SystemQColor(c & 0xFF));
    return c;
}

TColor QColorToColor(const QColor &c)
{
    // Alpha is dropped, so a translucent QColor comes back opaque.
    return RGBColor(c.red(), c.green(), c.blue());
}

TColor Rgb32ToColor(std::uint32_t p)
{
    // The inverse of PlainToRgb32: the top byte of the pixel is ignored.
    return RGBColor(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}
