#pragma once
// The one process-wide pseudo-random generator.
//
// Everything that draws random numbers (the machine, the ball server) goes
// through these functions so that a test can make a whole run repeatable with
// SetFixedRandomSeed.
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
