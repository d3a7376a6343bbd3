// The status codes a power-flow solution leaves in the case's `error` field and the fixed
// English texts the solution writes to the message log for them.
#pragma once

#include <cstdint>
#include <string>

#include "powerflow/PowerFlowTypes.h"

// Status codes (0: solved, or still iterating).
namespace pfstatus {
constexpr std::int32_t Solved = 0;
constexpr std::int32_t NegativeVoltage = 1;
constexpr std::int32_t MaxIterations = 3;
constexpr std::int32_t OptimalMultiplierTooSmall = 4;
constexpr std::int32_t SingleIteration = 5;
constexpr std::int32_t MaxControlLoops = 6;
constexpr std::int32_t Diverged = 7;
constexpr std::int32_t Interrupted = 10;
constexpr std::int32_t NoSolutionPossible = 20;
constexpr std::int32_t DCPhaseShifterLimits = 101;
constexpr std::int32_t DCExcessiveAngles = 102;
}  // namespace pfstatus

// The log text of a status code; empty for codes without one (and for unknown codes).
std::string PowerFlowStatusText(std::int32_t code);
