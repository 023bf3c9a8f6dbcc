// The lottery machine: one physics step and whole simulated picks of the
// window-free model; one frame's drawing and one whole animation tick of the
// widget.
//
//   ./lotora-bench --benchmark_filter=Machine
#include "core/machine/MachineModel.h"
#include "core/machine/MachineSetUp.h"
#include "machine/Machine.h"

#include "core/platform/Random.h"
#include "core/storage/LotteryPrefs.h"

#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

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
    TLotteryMachine m{&host};
    std::unique_ptr<TLotteryPrefs> prefs;

    RunningMachine(int balls, bool rendered)
    {
        SetFixedRandomSeed(42);
        m.SetBounds(0, 0, MainWindowMachine.Side, MainWindowMachine.Side);
        m.SetBallRadius(MainWindowMachine.BallRadius);
        m.SetMachineSpeed(MainWindowMachine.MachineSpeed);
        prefs = BenchPrefs(balls);
        prefs->Rendered = rendered;
        prefs->DisplayNumbers = false;
        m.ApplyPrefs(*prefs);
        m.SetRunning(true);
        // Let every ball drop in; no selection tick is fired, so the balls
        // keep tumbling for as long as the benchmark runs.
        for (int i = 0; i < 400; ++i)
            m.StepFrame(false);
    }
    ~RunningMachine()
    {
        m.SetRunning(false);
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
        m.SetSide(MainWindowMachine.Side);
        m.SetBallRadius(MainWindowMachine.BallRadius);
        m.SetMachineSpeed(MainWindowMachine.MachineSpeed);
        prefs = BenchPrefs(balls);
        m.ApplyPrefs(*prefs);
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
    TCanvas &canvas = *rm.m.AnimationCanvas();
    for (auto _ : state) {
        rm.m.DrawMachine(canvas);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) ? "rendered" : "plain");
}
BENCHMARK(BM_MachineDraw201)->Arg(0)->Arg(1);

// One whole tick of the animation timer: copy the still picture, step, draw,
// show the frame.
void BM_MachineWholeTick201Rendered(benchmark::State &state)
{
    RunningMachine rm(201, true);
    rm.host.show();
    for (auto _ : state)
        rm.m.AnimationTick();
    rm.host.hide();
}
BENCHMARK(BM_MachineWholeTick201Rendered)->Unit(benchmark::kMicrosecond);

// Whole 6-of-49 picks as the simulator runs them: the preferences applied as
// Go applies them, then frames and selection ticks in frame time.
void BM_MachineSimulatedPick(benchmark::State &state)
{
    TMachineModel m;
    m.SetSide(MainWindowMachine.Side);
    m.SetBallRadius(MainWindowMachine.BallRadius);
    m.SetMachineSpeed(MainWindowMachine.MachineSpeed);
    auto prefs = BenchPrefs(49);
    SetFixedRandomSeed(7);
    long frames = 0;
    for (auto _ : state) {
        m.ApplyPrefs(*prefs);
        frames += m.RunPick(100000, nullptr);
    }
    ClearFixedRandomSeed();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/pick"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_MachineSimulatedPick)->Unit(benchmark::kMicrosecond);

} // namespace
