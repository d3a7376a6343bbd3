// Angles after a solution: an island whose buses drifted beyond 160 degrees either way is
// turned back around zero, keeping the angle differences.
#pragma once

class TPowerSystem;

void PostProcessVoltageAngles(TPowerSystem& ps);
