#pragma once
// The process-wide pseudo-random generator.
//
// Everything that draws random numbers (the machine, the ball server) goes
// through these functions so that a test can make a whole run repeatable with
// SetFixedRandomSeed. A thread that runs machines of its own (the
// simulator's workers) holds a TThreadRandom: while it lives, every function
// here works on that thread's own generator and fixed seed, so threads
// neither share a stream nor race on it.
#include <cstdint>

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
