#pragma once
// The process-wide pseudo-random generator, and the generators of picks.
//
// A machine draws every random number of a pick from a TRandomStream of its
// own, started from the pick's seed (NewPickSeed, or one given to replay a
// pick). Everything else goes through the process-wide functions, so that a
// test can make a whole run repeatable with SetFixedRandomSeed (which also
// makes the seeds NewPickSeed hands out repeatable). A thread that runs
// machines of its own (the simulator's workers) holds a TThreadRandom: while
// it lives, every function here works on that thread's own generator and
// fixed seed, so threads neither share a stream nor race on it.
#include <cstdint>
#include <random>

// A uniform integer in [0, n); 0 when n <= 0.
int RandomInt(int n);
// A uniform real in [0, 1).
double RandomReal();
// Reseeds from the clock. While a fixed seed is set, reseeds with that seed
// instead, so runs stay repeatable.
void Randomize();
// Reseeds with s now.
void SetRandomSeed(std::uint64_t s);
// Makes every later Randomize() reseed with s (tests, the simulator's --seed).
void SetFixedRandomSeed(std::uint64_t s);
// Back to clock seeding.
void ClearFixedRandomSeed();

// A new seed for a pick: from the system's entropy source (getrandom through
// std::random_device), mixed with the clock should that source fail. While a
// fixed seed is set (SetFixedRandomSeed) the seeds are drawn from the fixed
// stream instead, so a run of picks stays repeatable.
std::uint64_t NewPickSeed();

// A generator of its own, started from one seed: a machine draws everything
// of a pick from one of these, so the pick is a function of its seed. Its
// draws are those of RandomInt and RandomReal on a generator seeded the same.
class TRandomStream {
public:
    explicit TRandomStream(std::uint64_t seed = 0) : engine_(seed), seed_(seed) {}
    // Starts over from seed s.
    void Seed(std::uint64_t s)
    {
        seed_ = s;
        engine_.seed(s);
    }
    // Starts over from the seed it was last given.
    void Restart() { engine_.seed(seed_); }
    std::uint64_t GetSeed() const { return seed_; }
    // A uniform integer in [0, n); 0 when n <= 0.
    int Int(int n)
    {
        if (n <= 0)
            return 0;
        std::uniform_int_distribution<int> d(0, n - 1);
        return d(engine_);
    }
    // A uniform real in [0, 1): 53 random bits scaled, never 1.0.
    double Real() { return double(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
    std::uint64_t seed_;
};

struct TRandomState;

// Gives the constructing thread its own generator (clock-seeded, no fixed
// seed) until destroyed, on the same thread.
class TThreadRandom {
public:
    TThreadRandom();
    ~TThreadRandom();
    TThreadRandom(const TThreadRandom &) = delete;
    TThreadRandom &operator=(const TThreadRandom &) = delete;

private:
    TRandomState *state_;
    TRandomState *previous_;
};
