// Drawing costs of the platform canvas: the machine draws up to 201 balls per
// frame, each a transparent copy of a small ready-made bitmap.
#include "platform/Graphics.h"

#include <benchmark/benchmark.h>

namespace {

constexpr TColor MaskColour = 0xABCDEF;

void MakeBall(TBitmap &ball, int size)
{
    ball.SetSize(size, size);
    TCanvas &c = ball.Canvas();
    c.Pen.Style = psClear;
    c.Brush.Color = MaskColour;
    c.FillRect(Rect(0, 0, size, size));
    c.Brush.Color = 0x80FF00;
    c.Ellipse(0, 0, size, size);
    ball.SetTransparent(true);
    ball.SetTransparentColor(MaskColour);
}

// 201 transparent 39x39 balls spread over a 400x400 canvas.
void BM_TransparentDraw201Balls(benchmark::State &state)
{
    TBitmap target(400, 400), ball;
    MakeBall(ball, 39);
    for (auto _ : state) {
        for (int i = 0; i < 201; ++i)
            target.Canvas().Draw((i * 37) % 361, (i * 53) % 361, ball);
        benchmark::DoNotOptimize(target.ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 201);
}
BENCHMARK(BM_TransparentDraw201Balls);

// A whole animation frame's drawing: static picture into the frame buffer,
// 201 balls, six paddle strokes, the hub, the frame onto the window image.
void BM_MachineLikeFrame(benchmark::State &state)
{
    TBitmap offscreen(400, 400), frame(400, 400), window(400, 400), ball;
    MakeBall(ball, 39);
    offscreen.Canvas().Brush.Color = 0x808080;
    offscreen.Canvas().Ellipse(0, 0, 400, 400);
    for (auto _ : state) {
        TCanvas &c = frame.Canvas();
        c.Draw(0, 0, offscreen);
        for (int i = 0; i < 201; ++i)
            c.Draw((i * 37) % 361, (i * 53) % 361, ball);
        c.Pen.Color = clWhite;
        for (int k = 0; k < 3; ++k) {
            c.MoveTo(200 + 190 * (k - 1), 10);
            c.LineTo(200 + 170 * (k - 1), 30);
        }
        c.Pen.Mode = pmNot;
        for (int k = 0; k < 3; ++k) {
            c.MoveTo(200, 200);
            c.LineTo(20 + 150 * k, 380);
        }
        c.Pen.Mode = pmCopy;
        c.Brush.Color = clWhite;
        c.Pen.Color = clBlack;
        c.Ellipse(180, 180, 220, 220);
        const std::vector<TPoint> tubes = {{150, 0}, {250, 0}, {230, 40}, {170, 40}};
        c.Polygon(tubes);
        window.Canvas().Draw(0, 0, frame);
        benchmark::DoNotOptimize(window.ScanLine(0));
    }
}
BENCHMARK(BM_MachineLikeFrame);

void BM_SmallTextOut(benchmark::State &state)
{
    TBitmap target(100, 100);
    target.Canvas().Brush.Style = bsClear;
    target.Canvas().Font.SetSize(5);
    for (auto _ : state)
        target.Canvas().TextOut(40, 40, "42");
}
BENCHMARK(BM_SmallTextOut);

} // namespace
