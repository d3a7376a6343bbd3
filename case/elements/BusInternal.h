// Helpers the bus's units share: device IDs as the bus compares them, flag bits counted
// from 1, and the power base that turns per-unit sums into shown values.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace ks_bus {

// Device and circuit IDs are compared trimmed and upper-cased.
inline std::string NormID(const std::string& id) { return UpperCase(Trim(id)); }
inline bool SameID(const std::string& a, const std::string& b) { return NormID(a) == NormID(b); }

inline std::uint8_t SetBit8(std::uint8_t flags, int n, bool on) {
  return on ? static_cast<std::uint8_t>(flags | KsBitMask(n)) : static_cast<std::uint8_t>(flags & ~KsBitMask(n));
}

// The system MVA base in the power units shown; the case's own base stands in before the
// options are read.
double PowerBase();

// A value that is no finite number never leaves a computation of the bus.
inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace ks_bus
