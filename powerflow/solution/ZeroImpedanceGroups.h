// Buses joined by closed branches of (near) zero impedance act as one bus for the voltage
// controls: each bus knows the representative of its group (ZBRBus), and a representative of a
// group of several buses lists its fellows (itself first, then the others in bus-array order).
#pragma once

class TPowerSystem;

// Rewrites the zero-impedance representative and fellows list of every bus. The representative
// of a group is its highest-ranking bus (slack, then user priority, then the hard-coded node
// priority, then the lower bus number). Switched-shunt control groups depend on these groups and
// are marked for rebuilding.
void SetZBRS(TPowerSystem& ps);
