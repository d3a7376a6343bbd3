#include "powerflow/solution/VoltagePreprocessing.h"

#include <cmath>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/VoltageUpdate.h"
#include "powerflow/solution/AngleSmoothing.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
using Opt = TTavSolutionOptions;

// Below this a connected bus counts as having no voltage.
constexpr double kDeadVoltage = 0.001;
// Ends of a closed breaker closer than this already agree.
constexpr double kAgreement = 0.0001;

void CopyVoltage(const TBus& from, TBus& to) {
  to.fvolt = from.fvolt;
  to.fangle = from.fangle;
  to.fe = from.fe;
  to.ff = from.ff;
}

bool Connected(const TBus* bus) { return bus && bus->fstatus == 1; }

std::size_t ConnectionCount(const TBus& bus) {
  std::size_t n = 0;
  for (const TConnection* con = bus.conhd; con; con = con->next) ++n;
  return n;
}

// Members that just changed status take the voltage of the last member that did not.
void CopyVoltagesToSwitchedGroupMembers(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* g = ps.Bus(i);
    if (!g || g->ZBRBus != g || !g->ZBRBus_MyFellowsList || g->ZBRBus_MyFellowsList->empty()) continue;
    const std::vector<TBus*>& members = *g->ZBRBus_MyFellowsList;
    TBus* steady = nullptr;
    bool someChanged = false;
    for (TBus* m : members) {
      if (!m) continue;
      if (m->GetBusStatusJustChanged())
        someChanged = true;
      else
        steady = m;
    }
    if (!steady || !someChanged) continue;
    for (TBus* m : members)
      if (m && m->GetBusStatusJustChanged()) {
        CopyVoltage(*steady, *m);
        m->SetBusStatusJustChanged(false);
      }
  }
}

// Branches just closed (or no longer bypassed) between two live parts become smoothing pieces.
bool CollectSwitchedBranches(TPowerSystem& ps, TSmoothAngleList& list, std::vector<TTRLine*>& closed,
                             std::vector<TTRLine*>& bypassed) {
  bool formed = false;
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    TBus* from = line->pfbs;
    TBus* to = line->ptbs;
    const bool unbypassed = line->ByPassJustChanged() && line->LineByPass() != 0;
    if (!(unbypassed || line->StatusJustChanged()) || !line->FullyClosed()) continue;
    if (!Connected(from) || !Connected(to) || from->GetBusStatusJustChanged() || to->GetBusStatusJustChanged())
      continue;
    double r = 0, x = 0;
    line->RXBeingUsed(r, x, false, false, 1.0);
    list.Add(line, from, to, r, x, 0, {from, to});
    (unbypassed ? bypassed : closed).push_back(line);
    formed = true;
  }
  return formed;
}

void EstimateJustEnergizedBuses(TPowerSystem& ps) {
  std::vector<TBus*> buses;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
    if (TBus* bus = ps.Bus(i); Connected(bus) && bus->GetBusStatusJustChanged()) buses.push_back(bus);
  if (buses.empty()) return;
  LinearSolveBusListVoltages(ps, buses);
  pflog::Line(pflog::Caption("PwrSys", "KsT_Log_Estimatedvoltagesandanglesatbusesthathavejustbeene"));
  for (const TBus* bus : buses)
    pflog::Line(pflog::Caption("PwrSys", "KsT_Log_Bussettovpuangle:1") + bus->whoAmI(idNameNum, 0) +
                pflog::Caption("PwrSys", "KsT_Log_Bussettovpuangle:2") + std::to_string(bus->fvolt) +
                pflog::Caption("PwrSys", "KsT_Log_Bussettovpuangle:3") + std::to_string(bus->fangle * 180 / M_PI));
}
}  // namespace

bool PreProcessZeroVoltagesAndRadialBreakers(TPowerSystem& ps) {
  bool copied = false;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!Connected(bus) || !(bus->fvolt < kDeadVoltage)) continue;
    const TBus* g = bus->ZBRBus;
    if (!g || !g->ZBRBus_MyFellowsList) continue;
    for (const TBus* m : *g->ZBRBus_MyFellowsList)
      if (m && m != bus && Connected(m) && m->fvolt > kDeadVoltage) {
        CopyVoltage(*m, *bus);
        copied = true;
        break;
      }
  }
  if (!Opt::getUseConsolidation()) return copied;
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    const TBranchDeviceType type = line->BranchDeviceType();
    if ((type != btBreaker && type != btLoadBreakDisconnect) || line->getStatus() != 1) continue;
    if (type == btBreaker && line->IncreaseImpedanceOnNotConsolidatedBreaker &&
        ps.CTGIncreaseImpedanceOnNotConsolidatedBreakersAttachedToGenerators)
      continue;
    TBus* from = line->pfbs;
    TBus* to = line->ptbs;
    if (!from || !to) continue;
    if (!(std::fabs(from->fvolt - to->fvolt) > kAgreement || std::fabs(from->fangle - to->fangle) > kAgreement))
      continue;
    const std::size_t nFrom = ConnectionCount(*from), nTo = ConnectionCount(*to);
    if (nFrom == 1 && nTo > 1) {
      CopyVoltage(*to, *from);
      copied = true;
    } else if (nTo == 1 && nFrom > 1) {
      CopyVoltage(*from, *to);
      copied = true;
    }
  }
  return copied;
}

bool PreprocessVoltages(TPowerSystem& ps) {
  if (ps.DCPFMode()) return false;
  ps.fCheckPreProcessVoltages = false;
  bool formed = false;
  if (Opt::getDisableAngleSmoothing()) {
    CopyVoltagesToSwitchedGroupMembers(ps);
  } else {
    TSmoothAngleList list;
    std::vector<TTRLine*> closed, bypassed;
    formed = CollectSwitchedBranches(ps, list, closed, bypassed);
    SmoothAnglesAcrossClosedLines(list, ps, closed, bypassed);
  }
  EstimateJustEnergizedBuses(ps);
  const bool copied = PreProcessZeroVoltagesAndRadialBreakers(ps);
  return formed || copied;
}
