#include "platform/Random.h"

#include <atomic>
#include <chrono>

namespace {
// A linear congruential step on a 32-bit state: cheap, repeatable from a seed, and one atomic
// update per draw keeps concurrent callers from corrupting it.
std::atomic<std::uint32_t>& State() {
  static std::atomic<std::uint32_t> state{static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count())};
  return state;
}

std::uint32_t Next() {
  std::uint32_t s = State().load(std::memory_order_relaxed), n;
  do {
    n = s * 134775813u + 1u;
  } while (!State().compare_exchange_weak(s, n, std::memory_order_relaxed));
  return n;
}
}  // namespace

double Random() { return Next() / 4294967296.0; }

int RandomInt(int range) {
  if (range <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(Next()) * static_cast<std::uint64_t>(range)) >> 32);
}

std::uint32_t GetRandSeed() { return State().load(); }
void SetRandSeed(std::uint32_t seed) { State().store(seed); }
void Randomize() {
  SetRandSeed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}
