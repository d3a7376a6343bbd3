// Reduction of the case's Y-bus to a retained set of buses for network equivalents: phase
// shifts of branches touching the external system become equivalent shunts at the present
// voltages, the Y-bus is ordered so that every external bus goes before any retained one,
// and the external buses are eliminated (Kron reduction). Afterwards the rows of the
// retained buses hold the equivalent admittances; the Y-bus no longer describes the case and
// the caller discards it.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "case/base/YBus.h"

class TTRLine;

// order gets n + 1 entries (index 0 unused): the n - m external buses in elimination order,
// then retainedList. retainedIndex (n + 1 entries) is nonzero for a retained bus. Fill-ins are
// added and rows re-linked by elimination position; the diagonals are found again.
void OrderYBusForReduction(std::int32_t n, std::int32_t m, TYBusStorage& ybus, std::vector<std::int32_t>& order,
                           const std::vector<std::int32_t>& retainedList, const std::vector<std::int32_t>& retainedIndex);

// The re-linking step: every element of oldHeads moves to newHeads[its column], relabelled.
void ReorderYBusRowsByElimination(std::int32_t n, const std::vector<std::int32_t>& order,
                                  std::vector<ybspnt>& oldHeads, std::vector<ybspnt>& newHeads);

// Eliminates order[1 .. n - m]. Each given real vector (up to eight, per bus position) is
// spread to the neighbours by |multiplier|; the complex injections (may be null) follow the
// elimination. A pivot magnitude squared below 1e-6 is taken as 1e-6.
void ReduceYBusPartially(std::int32_t n, std::int32_t m, TYBusStorage& ybus, const std::vector<std::int32_t>& order,
                         const std::vector<std::vector<double>*>& distributed,
                         std::vector<std::complex<double>>* injections);

// Applies the branch in the Y-bus without its phase shift and adds, at each end, the shunt
// that makes the branch draw the same currents at the present voltages; the buses' own shunt
// fields are not changed. The branch keeps its phase field; answers it (degrees).
float ConvertPhaseShiftToYBusShunts(TTRLine& line, TYBusStorage& ybus);
