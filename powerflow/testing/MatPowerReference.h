// Test support: MATPOWER cases read through our reader, and MATPOWER's own converged solution
// of them (written by the peer's pf.sh) to set the case's voltages and to compare against.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/KsComplex.h"

class TPowerSystem;

struct TMatPowerSolution {
  struct TBusValue {
    double vm = 0, vaDeg = 0;
  };
  std::map<std::int32_t, TBusValue> buses;      // by bus number
  std::map<std::int32_t, KsDComplex> generation;  // Pg + jQg in MW and Mvar, summed by bus number
};

// Reads a solution text ("bus NUMBER Vm Va" and "gen BUS Pg Qg" lines; '#' lines are notes).
TMatPowerSolution ReadMatPowerSolution(const std::string& fileName);
// Reads a MATPOWER case into a new case.
std::unique_ptr<TPowerSystem> LoadMatPowerCase(const std::string& fileName);
// Sets every bus of the solution to its magnitude and angle (both forms).
void SetVoltagesFromSolution(TPowerSystem& ps, const TMatPowerSolution& sol);
// What the branches carry away from each bus at the solution, per unit by position, from the
// case's own data: generation of the solution less loads and fixed shunts at |V|.
std::vector<KsDComplex> ExpectedBranchInjections(const TPowerSystem& ps, const TMatPowerSolution& sol);
