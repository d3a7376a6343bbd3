// The D-FACTS devices of the case around a power-flow solution: their histories cleared
// before the outer loop, limit-mode devices following their curves after each solution, and
// devices frozen for oscillating returned to limit mode when the solution is over.
#pragma once

#include <cstdint>

class TPowerSystem;

void SetUpDFACTSDevices(TPowerSystem& ps);
// True when a device moved; usingTempMode is set (never cleared) when one was frozen.
bool UpdateDFACTSAfterSolution(TPowerSystem& ps, bool& usingTempMode);
void ResetDFACTSOpModeAfterSolution(TPowerSystem& ps);
// The number of branches carrying a D-FACTS device.
std::int32_t DFACTSDevicesUsedCount(const TPowerSystem& ps);
