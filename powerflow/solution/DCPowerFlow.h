// The DC approximation of the power flow: bus angles from B' and the net MW injections,
// solved again while phase shifters must move back inside their limits or distributed FACTS
// devices change.
#pragma once

#include <cstdint>

class TPowerSystem;

// 0 solved; 101 phase-shifter limits not enforced within the passes allowed; 102 a
// DC-modelled line has an excessive angle difference. flatVoltages sets every energized
// bus to 1 per unit first.
std::int32_t SolveDCPowerFlow(TPowerSystem& ps, bool flatVoltages);
