/*
 * Times one RandomInt(49) call, with the seed set to 1 before the loop.
 */
#include "core/platform/Random.h"

#include <benchmark/benchmark.h>

static void BM_RandomInt(benchmark::State &state)
{
    SetRandomSeed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(RandomInt(49));
}
BENCHMARK(BM_RandomInt);
