// B' and B'' of the DC and fast-decoupled solutions: structure from the Y-bus (with one row
// per phase shifter in B' when asked), values, the size of the P mismatch vector, the
// enforcement of phase-shifter limits and the one-bus angle sensitivity.
#pragma once

#include <cstdint>
#include <vector>

class TPowerSystem;
class TBus;

void BuildBMatrices(TPowerSystem& ps, bool buildBPMatrix, bool buildBPPMatrix, bool includePhaseShifters);
void FillBPrimeMatrix(TPowerSystem& ps, int theMatrixType, bool useGlobalFlags, bool frozenGens);
void FillBDoublePrimeMatrix(TPowerSystem& ps, int theMatrixType);
// The same with the buses' reactive equation types given (by position).
void FillBDoublePrimeMatrix(TPowerSystem& ps, int theMatrixType, const std::vector<std::int8_t>& types);
// Zeroes vector (the case's PMismatch when null): sizeMode 0 the dimension of B' (or the bus
// count plus the phase shifters), 1 the bus count, 2 the bus count plus the phase shifters.
void ClearBPrimeMismatchVector(TPowerSystem& ps, std::vector<double>* vector, int sizeMode);
std::int32_t PhaseShifterCount(const TPowerSystem& ps);
void ResetXFTapPosInBMatrix(TPowerSystem& ps);
void FreeBMatrices(TPowerSystem& ps, bool freeBPMatrix, bool freeBPPMatrix);
// False when a phase shifter was pinned at or released from a limit.
bool CheckPhaseShifterLimitsFDPF(TPowerSystem& ps, bool log);
// Angle change at bus for a unit withdrawal there, on the factored B'.
float dThetadPFFFBDC(TPowerSystem& ps, TBus* bus);
// Set when the limit enforcement pins or releases a phase shifter.
extern bool PhaseShiftersChangedLimits;
