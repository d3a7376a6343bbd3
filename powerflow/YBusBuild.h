// The case's bus admittance matrix: built from the buses' shunts and every branch of the case
// (open branches keep their element pair with zero values), refreshed in place, the angle
// terms of the polar Jacobian, the network injections and the sparse-matrix script export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/YBus.h"
#include "foundation/containers/KsComplex.h"

class TPowerSystem;

// Builds structure and values for bus positions 1..lvbus and every branch of the case; any
// earlier Y-bus (and the matrices built from it) is discarded first.
void BuildYBus(TPowerSystem& ps);
// Recomputes every value in the existing structure; builds it when there is none.
void RefreshYBus(TPowerSystem& ps);
// Builds the Y-bus when it is not built.
void EnsureYBus(TPowerSystem& ps);
// Row head and diagonal element of a bus position (null outside the matrix).
ybspnt YBusHeadForJac(const TPowerSystem& ps, std::int32_t busPos);
ybspnt YBusDiagForJac(const TPowerSystem& ps, std::int32_t busPos);
// GcosBsin and BcosGsin of every element from the present bus angles and magnitudes.
void SetYBusFields(TPowerSystem& ps);
// The complex power the network draws out of each bus, V * conj(Y V), per unit, by
// position (index 0 unused); zero for every bus when the Y-bus is not built.
void CalcNetworkInjections(const TPowerSystem& ps, std::vector<KsDComplex>& s);
// The Y-bus as a sparse-matrix script (optionally with the bus voltages); false when the
// file cannot be written.
bool WriteYBusMatlabFile(const std::string& fileName, bool includeVoltages, const TPowerSystem& ps);
// The script's text, as WriteYBusMatlabFile writes it (lines joined by CR LF).
std::string YBusMatlabText(bool includeVoltages, const TPowerSystem& ps);
