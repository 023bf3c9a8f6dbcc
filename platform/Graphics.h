#pragma once
// Colours as Qt wants them: the program's colours (core/platform/Colors.h,
// plain 00BBGGRR values or system colours) turned into QColor or a 32-bit
// pixel, and back.
#include "core/platform/Colors.h"

#include <QColor>

#include <cstdint>

// A colour as Qt wants it; system colours are resolved from the application
// palette. clNone gives a fully transparent colour.
QColor ColorToQColor(TColor c);
// The 0xAARRGGBB value of an opaque colour as stored in an RGB32 image.
std::uint32_t ColorToRgb32(TColor c);
// The plain 00BBGGRR value of a colour; a system colour is resolved.
TColor ColorToRGB(TColor c);
// The TColor of a Qt colour (alpha ignored).
TColor QColorToColor(const QColor &c);
TColor Rgb32ToColor(std::uint32_t p);
