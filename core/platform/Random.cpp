#include "core/platform/Random.h"

#include <chrono>
#include <random>

#include <sys/random.h>

struct TRandomState {
    std::mt19937_64 Engine;
    bool Fixed = false;
    std::uint64_t FixedSeed = 0;
};

namespace {

// A plain object rather than a function's static: the machine draws several
// numbers in every frame, and each draw would test the static's guard. Nothing
// draws before main (every caller is program code that runs after start-up).
TRandomState g_state{std::mt19937_64(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()))};

// A thread that holds a TThreadRandom draws from its own state; every other
// thread shares the process-wide one. A pointer with a constant initial
// value, so reading it costs no initialisation test.
thread_local TRandomState *t_state = nullptr;

TRandomState &state()
{
    TRandomState *own = t_state;
    return own != nullptr ? *own : g_state;
}

std::mt19937_64 &engine()
{
    return state().Engine;
}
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
    TRandomState &s = state();
    if (s.Fixed) {
        s.Engine.seed(s.FixedSeed);
        return;
    }
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    s.Engine.seed(std::uint64_t(now) ^ 0x9E3779B97F4A7C15ull);
}

void SetRandomSeed(std::uint64_t s) { engine().seed(s); }

void SetFixedRandomSeed(std::uint64_t s)
{
    TRandomState &st = state();
    st.Fixed = true;
    st.FixedSeed = s;
    st.Engine.seed(s);
}

void ClearFixedRandomSeed() { state().Fixed = false; }

std::uint64_t NewPickSeed()
{
    TRandomState &s = state();
    if (s.Fixed)
        return s.Engine();
    // The kernel's entropy pool first; std::random_device if that fails.
    std::uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, 0) != ssize_t(sizeof seed)) {
        try {
            std::random_device device;
            seed = (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
        } catch (...) {
            // No entropy source at all: an address, with the clock below.
            seed = std::uint64_t(reinterpret_cast<std::uintptr_t>(&s));
        }
    }
    // A nanosecond count on top, well mixed: two picks never share a seed
    // through a weak source.
    std::uint64_t z = seed ^ std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

TThreadRandom::TThreadRandom() : state_(new TRandomState)
{
    // Each thread's own clock seed; a fixed seed set later replaces it.
    state_->Engine.seed(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        std::uint64_t(reinterpret_cast<std::uintptr_t>(state_)));
    previous_ = t_state;
    t_state = state_;
}

TThreadRandom::~TThreadRandom()
{
    t_state = previous_;
    delete state_;
}
