// The process-wide pseudo-random generator, seeded once at start-up; its 32-bit seed can be
// read and set so a run can be repeated.
#pragma once

#include <cstdint>

// A uniform value in [0, 1).
double Random();
// A uniform integer in [0, range); 0 when range <= 0.
int RandomInt(int range);
std::uint32_t GetRandSeed();
void SetRandSeed(std::uint32_t seed);
// Seeds from the clock (done once on first use unless a seed was set).
void Randomize();
