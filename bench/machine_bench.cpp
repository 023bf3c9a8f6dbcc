// The lottery machine: one physics step and whole simulated picks of the
// window-free model; one frame's drawing and one whole animation tick of the
// widget.
//
//   ./lotora-bench --benchmark_filter=Machine
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSettings.h"
#include "app/AnimationClock.h"
#include "machine/Machine.h"

#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

// CPU seconds of this thread: on a machine shared with other work the ratio
// of two such times is steadier than one of wall times.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Default preferences, read from a file that does not exist, with `balls` balls in play (49 or 201).
std::unique_ptr<TLotteryPrefs> BenchPrefs(int balls)
{
    QTemporaryDir dir;
    auto p = std::make_unique<TLotteryPrefs>(dir.path().toStdString() + "/lotoraprefs.ini");
    p->Load("uk");
    if (balls > 49) {
        p->MaxNumbers = 200;
        p->StartAtZero = true;
    }
    return p;
}

// The main window's machine with the preferences applied and a pick under
// way: every ball dropped into the drum and tumbling.
struct RunningMachine {
    QWidget host;
    TMachineModel model;
    TLotteryMachine *view = new TLotteryMachine(model, &host);
    TAnimationClock clock{model, *view};
    std::unique_ptr<TLotteryPrefs> prefs;
    int balls;
    bool rendered;

    RunningMachine(int balls, bool rendered) : balls(balls), rendered(rendered)
    {
        SetFixedRandomSeed(42);
        view->setGeometry(0, 0, MainWindowMachine.Side, MainWindowMachine.Side);
        Start();
    }
    // Starts the pick again (the animation ticks of a benchmark pick balls
    // and in the end stop the machine).
    void Start()
    {
        prefs = BenchPrefs(balls);
        prefs->Rendered = rendered;
        prefs->DisplayNumbers = false;
        // Ten to eleven minutes between picked balls: a tick benchmark
        // seldom meets a pick's end.
        prefs->MinSelectionTime = 60000;
        prefs->MaxSelectionTime = 65535;
        clock.Apply(MainWindowMachine.WithPrefs(*prefs));
        clock.StartMachine();
        // Let every ball drop in; no selection tick is fired, so the balls
        // keep tumbling for as long as the benchmark runs.
        for (int i = 0; i < 400; ++i)
            model.Step();
        model.TakeEvents();
    }
    ~RunningMachine()
    {
        clock.StopMachine();
        ClearFixedRandomSeed();
    }
};

// The window-free model alone, with the same pick under way: no widget.
struct RunningModel {
    TMachineModel m;
    std::unique_ptr<TLotteryPrefs> prefs;

    explicit RunningModel(int balls)
    {
        SetFixedRandomSeed(42);
        prefs = BenchPrefs(balls);
        m.Apply(MainWindowMachine.WithPrefs(*prefs));
        m.Start();
        for (int i = 0; i < 400; ++i)
            m.Step();
        m.TakeEvents();
    }
    ~RunningModel() { ClearFixedRandomSeed(); }
};

void BM_MachinePhysicsStep(benchmark::State &state)
{
    RunningModel rm(int(state.range(0)));
    for (auto _ : state) {
        rm.m.Step();
        if (rm.m.HasEvents())
            rm.m.TakeEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MachinePhysicsStep)->Arg(49)->Arg(201);

void BM_MachineDraw201(benchmark::State &state)
{
    RunningMachine rm(201, state.range(0) != 0);
    QPixmap frame(rm.view->size());
    for (auto _ : state) {
        rm.view->render(&frame);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "rendered" : "plain");
}
BENCHMARK(BM_MachineDraw201)->Arg(0)->Arg(1);

// The least any frame of the same picture can cost: the drum image copied
// into a frame buffer, 201 ready-made ball images drawn with QPainter where
// the running machine's balls are, the frame copied to the window's image.
struct TickFloor {
    QImage background, frame, window, ball;
    std::vector<QPoint> at;

    explicit TickFloor(const TMachineModel &m)
    {
        const int side = m.GetSide(), d = 2 * m.GetBallRadius();
        background = QImage(side, side, QImage::Format_RGB32);
        background.fill(Qt::black);
        frame = window = QImage(side, side, QImage::Format_RGB32);
        frame.fill(Qt::white);
        window.fill(Qt::white);
        ball = QImage(d, d, QImage::Format_ARGB32_Premultiplied);
        ball.fill(Qt::transparent);
        {
            QPainter p(&ball);
            p.setBrush(Qt::red);
            p.drawEllipse(0, 0, d, d);
        }
        const int R = m.GetDrumRadius();
        for (int i = 0; i <= m.GetMaxNumbers(); ++i)
            at.emplace_back(R + int(m.Ball(i).Position.x) - d / 2, R + int(m.Ball(i).Position.y) - d / 2);
    }
    void Frame()
    {
        QPainter p(&frame);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, background);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QPoint &q : at)
            p.drawImage(q, ball);
        p.end();
        QPainter w(&window);
        w.setCompositionMode(QPainter::CompositionMode_Source);
        w.drawImage(0, 0, frame);
    }
    // CPU time of one Frame, the mean of n.
    double SecondsPerFrame(int n)
    {
        const double t0 = ThreadSeconds();
        for (int i = 0; i < n; ++i)
            Frame();
        return (ThreadSeconds() - t0) / n;
    }
};

void BM_MachineTickFloor201(benchmark::State &state)
{
    RunningMachine rm(201, true);
    TickFloor floor(rm.model);
    for (auto _ : state) {
        floor.Frame();
        benchmark::DoNotOptimize(floor.window.constBits());
    }
}
BENCHMARK(BM_MachineTickFloor201)->Unit(benchmark::kMicrosecond);

// One whole tick of the animation clock as the window runs it: the step, and
// the paint it asks for, on the (offscreen) screen.
// "x floor" is the tick's CPU time over the floor's. Both are timed in the
// thread's CPU time in the same way, in blocks of frames, and the blocks
// take turns through the run, so both meet the same load on a shared
// machine. A pick that ends is started again outside the timed blocks.
void BM_MachineWholeTick201Rendered(benchmark::State &state)
{
    constexpr int Block = 100;
    RunningMachine rm(201, true);
    rm.host.show();
    TickFloor floor(rm.model);
    QPixmap shown(rm.view->size());
    floor.SecondsPerFrame(Block); // the floor's images into the caches once
    double tickSeconds = 0, floorSeconds = 0;
    long floorFrames = 0, ticks = 0;
    double t0 = ThreadSeconds();
    for (auto _ : state) {
        if (ticks % Block == 0 || !rm.model.Running()) {
            tickSeconds += ThreadSeconds() - t0;
            state.PauseTiming();
            if (!rm.model.Running())
                rm.Start();
            if (ticks % Block == 0) {
                // One frame untimed first: the floor is timed with its
                // images in the caches, as if it had run alone.
                floor.Frame();
                floorSeconds += Block * floor.SecondsPerFrame(Block);
                floorFrames += Block;
            }
            state.ResumeTiming();
            t0 = ThreadSeconds();
        }
        rm.clock.Tick();
        rm.view->render(&shown); // the paint the tick asked for
        ++ticks;
    }
    tickSeconds += ThreadSeconds() - t0;
    state.counters["x floor"] = tickSeconds / double(ticks) / (floorSeconds / double(floorFrames));
    rm.host.hide();
}
BENCHMARK(BM_MachineWholeTick201Rendered)->Unit(benchmark::kMicrosecond);

// Whole 6-of-49 picks as the simulator runs them: the preferences applied as
// Go applies them, then frames and selection ticks in frame time.
void BM_MachineSimulatedPick(benchmark::State &state)
{
    TMachineModel m;
    auto prefs = BenchPrefs(49);
    SetFixedRandomSeed(7);
    long frames = 0;
    for (auto _ : state) {
        m.Apply(MainWindowMachine.WithPrefs(*prefs));
        frames += m.RunPick(100000, nullptr);
    }
    ClearFixedRandomSeed();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/pick"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_MachineSimulatedPick)->Unit(benchmark::kMicrosecond);

} // namespace
