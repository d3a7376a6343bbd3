// Kinds shared by the power-flow units.
#pragma once

#include <cstdint>

// Solution methods.
enum TSolutionType : std::uint8_t { stNRRect, stNRPolar, stGaussSeidel, stFastDecoupled, stDCPowerFlow, stMixed };

// The second equation of a bus in the Newton solutions (TBus::ReactiveEquationType).
enum TReactiveEquationType : std::int8_t { pfetD = 0, pfetQ = 1, pfetP = 2, pfetV = 3, pfetR = 4, pfetS = 5 };
