// Frame costs of the display controls: a full ticket redraw, a single-cell
// repaint (what every ball dropped or picked costs), and one rack frame while
// selecting and while sorting.
#include "display/Ballrack.h"
#include "display/Ticket.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

static void BM_TicketFullRedraw(benchmark::State &state)
{
    QWidget host;
    auto *t = new TLotteryTicket(&host);
    t->SetBounds(0, 0, 153, 337);
    t->SetMaxNumbers(49);
    t->SetStyle(state.range(0) ? LtsRendered : LtsCamelot);
    for (auto _ : state) {
        QImage picture = t->Picture();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_TicketFullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_TicketSingleCell(benchmark::State &state)
{
    QWidget host;
    auto *t = new TLotteryTicket(&host);
    t->SetBounds(0, 0, 153, 337);
    t->SetMaxNumbers(49);
    t->SetStyle(LtsRendered);
    t->SetMarkCheckingEnabled(false);
    // The kept picture a cell is painted over.
    t->grab();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        t->SetAvailable(25, on);
    }
}
BENCHMARK(BM_TicketSingleCell)->Unit(benchmark::kMicrosecond);

static void BM_RackSelectingFrame(benchmark::State &state)
{
    QWidget host;
    auto *rack = new TBallRack(&host);
    rack->SetBounds(0, 0, 273, 50);
    rack->SetMode(rmSelecting);
    // A frame: the spinner moves on and the view paints it (the still part
    // from its cached picture).
    for (auto _ : state) {
        rack->Advance();
        benchmark::DoNotOptimize(rack->grab());
    }
    rack->SetMode(rmNone);
}
BENCHMARK(BM_RackSelectingFrame)->Unit(benchmark::kMicrosecond);

static void BM_RackWholeSort(benchmark::State &state)
{
    QWidget host;
    auto *rack = new TBallRack(&host);
    rack->SetBounds(0, 0, 273, 50);
    for (auto _ : state) {
        state.PauseTiming();
        rack->ClearRack();
        for (int n : {44, 38, 25, 17, 11, 3}) {
            rack->AddBall(n);
            rack->SetMode(rmNone);
        }
        rack->SortRack();
        state.ResumeTiming();
        while (rack->Mode() == rmSorting) {
            rack->Advance();
            benchmark::DoNotOptimize(rack->grab());
        }
    }
}
BENCHMARK(BM_RackWholeSort)->Unit(benchmark::kMillisecond);
