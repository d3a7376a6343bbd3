// Which buses hold the voltage of which: generators regulating a remote bus form a regulating
// group headed by that bus (its zero-impedance representative), a switched shunt regulating
// another bus is linked from it, and remote regulation is allowed only where it is physically
// possible.
#pragma once

class TPowerSystem;
class TBus;

// Sets every bus's remote-regulator verdict: a generator bus may regulate its remote bus when a
// path of closed branches reaches it without passing a bus that holds its own voltage. A bus
// whose verdict changes gets one log line; a bus with a generator on line-drop compensation
// keeps its previous verdict.
void CheckRemoteRegGensViability(TPowerSystem& ps);

// Whether the generator bus can reach target through closed branches without entering a bus
// that holds voltage by itself (a regulating group head able to do AVR, or a local regulator).
bool RemoteRegulationPathExists(TBus& target, TBus& generatorBus);

// Rebuilds the regulating groups of generators and the switched-shunt regulation links from
// scratch. includeOffAVR also groups generators that are off line or without reactive range;
// forceUpdateZeroImpedanceGroups first recomputes the zero-impedance groups.
void SetTheRegGensSSs(TPowerSystem& ps, bool includeOffAVR, bool forceUpdateZeroImpedanceGroups);

// Generators of a bus without reactive range leave voltage control at their maximum Mvar
// (nothing changes while reactive limits are not enforced).
void GenCheckNoVarRange(TPowerSystem& ps);
