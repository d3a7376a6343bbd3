// Clamps, dead bands, tolerant comparisons and numbered bit flags (bit 1 is the least
// significant). The bit helpers are called everywhere options and status words are read, so
// they are inline.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Tolerance within which limits count as equal and a value as at its limit.
inline constexpr double KsClampTolerance = 1e-7;

// lo when x < lo, hi when x > hi, else x; clamped tells whether x was replaced. Limits whose
// lo exceeds hi by the tolerance or more leave x alone.
double ClampToRangeFlag(double x, double lo, double hi, bool& clamped);
double ClampToRange(double x, double lo, double hi);
double ClampReal(double x, double lo, double hi);
float ClampSingle(float x, float lo, float hi);
// Upper limit first: which = 1 at or above hi, 2 at or below lo, else 0; atLimit when x lay
// within the tolerance of the limit it was clamped to.
double ClampWithFlags(double x, double lo, double hi, int& which, bool& atLimit);
// Inverted limits (hi < lo) leave x alone.
int ClampInt(int x, int lo, int hi);
double MinReal(double a, double b);
int MinInt(int a, int b);
int MaxInt(int a, int b);
// The smallest of values[0..high] (high limited to the values given; 0 when there are none).
double MinOfArray(std::span<const double> values, int high);
double DeadBand(double x, double band);
// x moved into [lo, hi] by whole periods of hi - lo.
double WrapToRange(double x, double lo, double hi);
// 1 when b < a - tol, -1 when b > a + tol, else 0.
int CompareWithTolerance(double a, double b, double tol);
// requested when it is a valid index below count; otherwise the index after current, cyclic.
int NextCyclicIndex(int current, std::uint8_t count, int requested);
bool ToggleOrForceBoolean(bool value, bool forceTrue, bool forceFalse);
inline int BoolToInt(bool b) { return b ? 1 : 0; }

// Lists of object references (the objects are shared, never copied or freed).
// Equal when both exist and hold the same objects in the same order.
template <class T>
bool ListsEqual(const std::vector<T*>* a, const std::vector<T*>* b) {
  return a && b && *a == *b;
}
// target becomes a copy of source's references; nothing happens when either is missing.
template <class T>
void CopyListItems(const std::vector<T*>* source, std::vector<T*>* target) {
  if (!source || !target || source == target) return;
  target->assign(source->begin(), source->end());
}

// Bit n of an 8-bit set (1..8) or a 16-bit set (1..16); other bit numbers test false and
// change nothing.
inline bool IsBitSet(std::uint8_t set, int n) { return n >= 1 && n <= 8 && ((set >> (n - 1)) & 1) != 0; }

inline void SetBitValue(std::uint8_t& set, int n, bool value) {
  if (n < 1 || n > 8) return;
  const auto mask = static_cast<std::uint8_t>(1u << (n - 1));
  set = static_cast<std::uint8_t>(value ? set | mask : set & ~mask);
}

inline bool IsWordBitSet(std::uint16_t set, int n) { return n >= 1 && n <= 16 && ((set >> (n - 1)) & 1) != 0; }
inline bool IsWordBitSet2(std::uint16_t set, int n) { return IsWordBitSet(set, n); }

inline void SetWordBitValue(std::uint16_t& set, int n, bool value) {
  if (n < 1 || n > 16) return;
  const auto mask = static_cast<std::uint16_t>(1u << (n - 1));
  set = static_cast<std::uint16_t>(value ? set | mask : set & ~mask);
}
inline void SetWordBitValue2(std::uint16_t& set, int n, bool value) { SetWordBitValue(set, n, value); }

// Bits n and n + 1 as a value 0..3.
inline std::uint8_t GetBitPair(std::uint8_t set, int n) {
  return static_cast<std::uint8_t>((IsBitSet(set, n) ? 1 : 0) + (IsBitSet(set, n + 1) ? 2 : 0));
}

inline void SetBitPair(std::uint8_t& set, int n, std::uint8_t v) {
  SetBitValue(set, n, (v & 1) != 0);
  SetBitValue(set, n + 1, v > 1);
}
