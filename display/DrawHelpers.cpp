#include "display/DrawHelpers.h"

#include <QCoreApplication>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

TBitmap *Scratch = nullptr;

void FreeScratch()
{
    delete Scratch;
    Scratch = nullptr;
}

} // namespace

TBitmap &TMiscGraphics::ScratchBitmap()
{
    if (!Scratch) {
        Scratch = new TBitmap(100, 100);
        // Freed while the application object still exists: the canvas holds
        // font metrics that must not outlive it.
        if (QCoreApplication::instance())
            qAddPostRoutine(FreeScratch);
    }
    return *Scratch;
}

TTextExtent TMiscGraphics::MeasureText(const TFont &font, const std::string &text)
{
    TCanvas &c = ScratchBitmap().Canvas();
    c.Font.SetName(font.Name());
    c.Font.SetSize(font.Size());
    return {c.TextWidth(text), c.TextHeight(text)};
}

void TMiscGraphics::GradientFill(TCanvas &canvas, const TRect &rect, TColor startColour,
                                 TColor endColour, int direction)
{
    const int n = direction == 0 ? rect.Width() : rect.Height();
    if (n <= 0)
        return;
    const TColor s = ColorToRGB(startColour);
    const TColor e = ColorToRGB(endColour);
    auto channel = [n](int from, int to, int i) {
        // nearbyint rounds halves to even in the default rounding mode.
        return static_cast<int>(std::nearbyint(from + i * double(to - from) / n));
    };
    canvas.Pen.Width = 1;
    for (int i = 0; i < n; ++i) {
        canvas.Pen.Color = RGBColor(channel(GetRValue(s), GetRValue(e), i),
                                    channel(GetGValue(s), GetGValue(e), i),
                                    channel(GetBValue(s), GetBValue(e), i));
        if (direction == 0) {
            canvas.MoveTo(rect.Left + i, rect.Top);
            canvas.LineTo(rect.Left + i, rect.Bottom);
        } else {
            canvas.MoveTo(rect.Left, rect.Top + i);
            canvas.LineTo(rect.Right, rect.Top + i);
        }
    }
}

void TMiscGraphics::DrawValueText(const QWidget &control, TCanvas &canvas, const std::string &text)
{
    const int x = (control.width() - canvas.TextWidth(text)) / 2;
    const int y = (canvas.Font.Height() + control.height()) / 2;
    canvas.TextOut(x, y, text);
}

void TMiscGraphics::DrawCentredText(TCanvas &canvas, const std::string &text, int x, int y,
                                    TColor colour, bool outline, int fontSize)
{
    canvas.Font.SetSize(fontSize);
    const int x0 = x - canvas.TextWidth(text) / 2;
    const int y0 = y - canvas.TextHeight(text) / 2;
    const TColor saved = canvas.Font.Color();
    if (outline) {
        canvas.Font.SetColor(clWhite);
        canvas.TextOut(x0 - 1, y0 - 1, text);
        canvas.TextOut(x0 + 1, y0 + 1, text);
    }
    canvas.Font.SetColor(colour);
    canvas.TextOut(x0, y0, text);
    canvas.Font.SetColor(saved);
}
