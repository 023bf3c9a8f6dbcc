// Ball images, JPEG decoding for the drum and the picture folder scan.
#include "display/RenderedBalls.h"
#include "images/jpegimage.h"
#include "images/jpegwrite.h"
#include "images/PictureFiles.h"

#include <QDir>
#include <QPainter>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>

namespace {

// Temporary files made once per run and removed at its end.
QTemporaryDir &Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A 4000 x 3000 photo-like JPEG: smooth gradients with fine detail.
const std::string &LargeJpeg()
{
    static const std::string path = [] {
        const std::string p = Scratch().path().toStdString() + "/large.jpg";
        WriteJpegFile(p, 4000, 3000, JCS_RGB, 3, JCS_YCbCr, [](int x, int y) {
            const int r = (x * 255) / 4000;
            const int g = (y * 255) / 3000;
            const int b = static_cast<int>(127 + 60 * std::sin(x * 0.05) * std::cos(y * 0.07) +
                                           40 * std::sin((x ^ y) * 0.3));
            return std::vector<int> {r, g, std::clamp(b, 0, 255)};
        }, false, 90);
        return p;
    }();
    return path;
}

// 20,000 files in 100 folders of 200, every other one a picture.
const std::string &LargeTree()
{
    static const std::string root = [] {
        const std::string r = Scratch().path().toStdString() + "/tree";
        QDir().mkpath(QString::fromStdString(r));
        for (int d = 0; d < 100; ++d) {
            const std::string folder = r + "/album" + std::to_string(d);
            QDir().mkpath(QString::fromStdString(folder));
            for (int f = 0; f < 200; ++f)
                std::ofstream(folder + "/p" + std::to_string(f) + (f % 2 ? ".jpg" : ".png"));
        }
        return r;
    }();
    return root;
}

void BM_RebuildImages(benchmark::State &state)
{
    BallColours();   // the process-wide pictures exist before timing
    TRenderedBalls balls;
    balls.SetRendered(state.range(1) != 0);
    int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Alternate between two sizes so every iteration really rebuilds;
        // the images are made when first asked for.
        balls.SetBallSize(size);
        benchmark::DoNotOptimize(&balls.Images());
        size = size == state.range(0) ? size + 1 : static_cast<int>(state.range(0));
    }
    state.SetLabel(state.range(1) ? "rendered" : "plain");
}
BENCHMARK(BM_RebuildImages)
    ->ArgsProduct({{16, 32, 39}, {0, 1}})
    ->ArgNames({"size", "rendered"})
    ->Unit(benchmark::kMicrosecond);

void BM_DrawBall(benchmark::State &state)
{
    TRenderedBalls balls;
    balls.SetBallSize(39);
    balls.SetRendered(true);
    QImage target(300, 300, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    int n = 0;
    for (auto _ : state) {
        balls.DrawBall(n % 50, painter, 1, QPoint(n % 250, n % 250));
        ++n;
    }
}
BENCHMARK(BM_DrawBall);

// The drum of a 281-pixel machine: decoded at 1/8 (500 x 375).
void BM_DecodeJpegForDrum(benchmark::State &state)
{
    const std::string &file = LargeJpeg();
    for (auto _ : state) {
        TJpegImage img;
        if (!img.LoadFromFile(file, 281, 281))
            state.SkipWithError(img.Error().c_str());
        benchmark::DoNotOptimize(img.Picture().constBits());
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(file)).size()) / 1e6;
}
BENCHMARK(BM_DecodeJpegForDrum)->Unit(benchmark::kMillisecond);

// The same file at full size, for comparison.
void BM_DecodeJpegFullSize(benchmark::State &state)
{
    const std::string &file = LargeJpeg();
    for (auto _ : state) {
        TJpegImage img;
        if (!img.LoadFromFile(file))
            state.SkipWithError(img.Error().c_str());
        benchmark::DoNotOptimize(img.Picture().constBits());
    }
}
BENCHMARK(BM_DecodeJpegFullSize)->Unit(benchmark::kMillisecond);

void BM_ListJpegFiles(benchmark::State &state)
{
    const std::string &root = LargeTree();
    size_t found = 0;
    for (auto _ : state) {
        found = TMiscImageLib::ListJpegFiles(root).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != 10000)
        state.SkipWithError("wrong number of pictures found");
}
BENCHMARK(BM_ListJpegFiles)->Unit(benchmark::kMillisecond);

} // namespace
