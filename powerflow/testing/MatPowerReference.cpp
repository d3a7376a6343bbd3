#include "powerflow/testing/MatPowerReference.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "caseio/text/MatPowerReader.h"
#include "case/branches/BranchTypes.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/SwitchedShunt.h"

TMatPowerSolution ReadMatPowerSolution(const std::string& fileName) {
  TMatPowerSolution sol;
  std::ifstream in(fileName);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "bus") {
      std::int32_t number = 0;
      TMatPowerSolution::TBusValue v;
      if (s >> number >> v.vm >> v.vaDeg) sol.buses[number] = v;
    } else if (kind == "gen") {
      std::int32_t bus = 0;
      double pg = 0, qg = 0;
      if (s >> bus >> pg >> qg) {
        KsDComplex& g = sol.generation[bus];
        g.re += pg;
        g.im += qg;
      }
    }
  }
  return sol;
}

std::unique_ptr<TPowerSystem> LoadMatPowerCase(const std::string& fileName) {
  auto ps = std::make_unique<TPowerSystem>("matpower");
  ReadMatPowerCaseFile(fileName, *ps);
  return ps;
}

void SetVoltagesFromSolution(TPowerSystem& ps, const TMatPowerSolution& sol) {
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    auto it = sol.buses.find(bus->fnum);
    if (it == sol.buses.end()) continue;
    bus->fvolt = it->second.vm;
    bus->fangle = it->second.vaDeg * std::numbers::pi / 180.0;
    bus->fe = bus->fvolt * std::cos(bus->fangle);
    bus->ff = bus->fvolt * std::sin(bus->fangle);
  }
}

std::vector<KsDComplex> ExpectedBranchInjections(const TPowerSystem& ps, const TMatPowerSolution& sol) {
  const double base = CaseSystemMVABase();
  std::vector<KsDComplex> out(static_cast<std::size_t>(ps.lvbus()) + 1, KsDComplex{0, 0});
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    KsDComplex s{0, 0};
    if (auto it = sol.generation.find(bus->fnum); it != sol.generation.end()) {
      s.re += it->second.re / base;
      s.im += it->second.im / base;
    }
    for (TBusLoad* load = bus->BusLoad; load; load = load->next)
      if (load->fstatus) {
        s.re -= load->fsmw;
        s.im -= load->fsmvr;
      }
    const double v2 = bus->fvolt * bus->fvolt;
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i)
        if (const TSwitchedSHunt* sh = bus->ShuntList->Item(i); sh && sh->fstatus) {
          s.re -= v2 * sh->PRIVATE_NomValueG;
          s.im += v2 * sh->PRIVATE_NomValue;
        }
    out[static_cast<std::size_t>(k)] = s;
  }
  return out;
}
