#include "platform/Counters.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;
}

std::uint64_t GetTickCount64() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

std::int64_t QueryPerformanceCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::int64_t QueryPerformanceFrequency() { return 1000000000; }
