// Starting voltages before a solution after switching: members of zero-impedance groups take
// consistent voltages, the angle step across just-closed branches is smoothed, just-energized
// buses get estimated voltages, and dead buses inside zero-impedance groups or at the far side
// of radial breakers take their neighbour's voltage.
#pragma once

class TPowerSystem;

// True when a smoothing piece was formed or a dead voltage was copied. Does nothing in DC mode.
bool PreprocessVoltages(TPowerSystem& ps);

// True when some voltage was copied.
bool PreProcessZeroVoltagesAndRadialBreakers(TPowerSystem& ps);
