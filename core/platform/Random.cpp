#include "core/platform/Random.h"

#include <chrono>
#include <random>

namespace {
// A plain object rather than a function's static: the machine draws several
// numbers in every frame, and each draw would test the static's guard. Nothing
// draws before main (every caller is program code that runs after start-up).
std::mt19937_64 g_engine(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));

std::mt19937_64 &engine()
{
    return g_engine;
}
bool g_fixed = false;
std::uint64_t g_fixedSeed = 0;
} // namespace

int RandomInt(int n)
{
    if (n <= 0)
        return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(engine());
}

double RandomReal()
{
    // 53 random bits scaled into [0, 1): never returns 1.0.
    return double(engine()() >> 11) * 0x1.0p-53;
}

void Randomize()
{
    if (g_fixed) {
        engine().seed(g_fixedSeed);
        return;
    }
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine().seed(std::uint64_t(now) ^ 0x9E3779B97F4A7C15ull);
}

void SetRandomSeed(std::uint64_t s) { engine().seed(s); }

void SetFixedRandomSeed(std::uint64_t s)
{
    g_fixed = true;
    g_fixedSeed = s;
    engine().seed(s);
}

void ClearFixedRandomSeed() { g_fixed = false; }
