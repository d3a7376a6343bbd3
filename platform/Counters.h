// The millisecond tick and the high-resolution performance counter.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick.
std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();
// Counts of a monotonic clock and the counts per second.
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();
