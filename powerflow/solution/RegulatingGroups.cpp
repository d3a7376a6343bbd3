#include "powerflow/solution/RegulatingGroups.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "case/branches/BranchDataObject.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/ZeroImpedanceGroups.h"

namespace {
using Opt = TTavSolutionOptions;
constexpr std::string_view kPwrSys = "PwrSys";

// The bus a generator regulates; its own bus when none is named.
TBus* RegulatedBus(const TGen& gen) {
  TBus* reg = gen.RegBusUsed();
  return reg ? reg : gen.TheBus;
}

bool HoldsVoltageItself(TBus& bus) { return (bus.RegBuses && bus.GenRegGroupAVRAble() != 0) || bus.GenLocalReg(); }

std::string Cap(const char* key) { return pflog::Caption(kPwrSys, key); }

void LogViabilityChange(const TGen& gen, TBus& regulated, bool viable) {
  const TIDType id = Opt::GetMessLogIDType();
  const std::string who = gen.whoAmI(id, 2);
  std::string text;
  if (viable)
    text = Cap("KsT_Log_Generatorsatbusarenowabletoregulatetheirremotebuse:1") + who +
           Cap("KsT_Log_Generatorsatbusarenowabletoregulatetheirremotebuse:2");
  else
    text = Cap("KsT_Log_WarningGensatbuscannotregulatetheremotebusbecauset:1") + who +
           Cap("KsT_Log_WarningGensatbuscannotregulatetheremotebusbecauset:2") + regulated.whoAmI(id, 2) +
           Cap("KsT_Log_WarningGensatbuscannotregulatetheremotebusbecauset:3");
  pflog::Colored(text, Opt::getColorGenMVARMessages(), clWhite);
}

bool HasAVRGenOnLineDropComp(const TBus& bus) {
  if (!bus.gens) return false;
  for (const TGen* g : *bus.gens)
    if (g->GenIsOnLineDropCompVoltageControl() && g->fAvrable) return true;
  return false;
}
}  // namespace

bool RemoteRegulationPathExists(TBus& target, TBus& generatorBus) {
  if (const TGen* pv = target.PVGen_Old(); pv && RegulatedBus(*pv) != &target) return false;
  // The visit marks live here, not on the buses, so a search leaves the case as it found it.
  std::unordered_set<const TBus*> seen{&generatorBus};
  std::vector<TBus*> queue{&generatorBus};
  for (std::size_t k = 0; k < queue.size(); ++k)
    for (const TConnection* c = queue[k]->conhd; c; c = c->next) {
      if (c->cat != ac || !c->TheBranch || !c->TheBus) continue;
      if (!static_cast<const TKsBranchDataObject*>(c->TheBranch)->FullyClosed()) continue;
      TBus* far = c->TheBus;
      if (seen.contains(far)) continue;
      if (far == &target) return true;
      if (HoldsVoltageItself(*far)) continue;
      seen.insert(far);
      queue.push_back(far);
    }
  return false;
}

void CheckRemoteRegGensViability(TPowerSystem& ps) {
  // Previous verdicts and the buses already judged are kept aside: the bus's own flag bits are
  // not scratch space (one of them is its modified mark).
  const std::size_t n = static_cast<std::size_t>(ps.lvbus()) + 1;
  std::vector<char> verdict(n, 0), checked(n, 0);
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) {
    TBus* bus = ps.Bus(pos);
    verdict[static_cast<std::size_t>(pos)] = bus->IsViableRemoteRegulator();
    // While judging, every bus counts as a viable regulator.
    bus->IsViableRemoteRegulatorSet(true);
  }
  auto slot = [&](const TBus* bus) -> std::size_t {
    const auto pos = static_cast<std::size_t>(bus->fybspos);
    return pos > 0 && pos < n && ps.Bus(bus->fybspos) == bus ? pos : 0;
  };
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* gen = ps.Gen(k);
    TBus* bus = gen ? gen->TheBus : nullptr;
    if (!bus || !gen->inService() || !bus->inService()) continue;
    const std::size_t at = slot(bus);
    if (at == 0 || checked[at]) continue;
    checked[at] = 1;
    if (HasAVRGenOnLineDropComp(*bus)) continue;
    TBus* regulated = RegulatedBus(*gen);
    TBus* rep = regulated ? regulated->ZBRBus : nullptr;
    const bool remote = regulated && rep && rep != bus;
    bool viable = false;
    if (regulated && regulated->inService()) viable = !remote || RemoteRegulationPathExists(*rep, *bus);
    // Only remote regulators hear about their verdict: a generator holding its own bus has
    // nothing to be told on the first solution.
    if (viable != (verdict[at] != 0) && remote) LogViabilityChange(*gen, *regulated, viable);
    verdict[at] = viable;
  }
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos)
    ps.Bus(pos)->IsViableRemoteRegulatorSet(verdict[static_cast<std::size_t>(pos)] != 0);
}

void SetTheRegGensSSs(TPowerSystem& ps, bool includeOffAVR, bool forceUpdateZeroImpedanceGroups) {
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) {
    TBus* bus = ps.Bus(pos);
    bus->GenRegGroupDestroy();
    bus->fRegSlave = false;
    bus->RegHead = nullptr;
    bus->RegSSBus = nullptr;
    bus->RegBusesAreValid = true;
    bus->fExamined = bus->gens && !bus->gens->empty() && bus->HasAGenOnLineDropComp(false);
  }
  if (forceUpdateZeroImpedanceGroups) SetZBRS(ps);

  // Remote regulators join their group first; a head regulating itself joins its own group only
  // when someone else regulates it too.
  auto join = [&](bool remote) {
    for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
      TGen* gen = ps.Gen(k);
      TBus* b = gen ? gen->TheBus : nullptr;
      TBus* regulated = gen ? RegulatedBus(*gen) : nullptr;
      TBus* r = regulated ? regulated->ZBRBus : nullptr;
      if (!b || !r || b->fExamined || b->IsSlack() || !b->IsViableRemoteRegulator()) continue;
      if (remote ? r == b : (r != b || !r->RegBuses)) continue;
      if (includeOffAVR || (gen->Online(false) && (Opt::getDisableGenMVRCheck() || !b->GenNoVarRange()))) {
        r->GenRegGroupAdd(b);
        b->RegHead = r;
      }
    }
  };
  join(true);
  join(false);
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos)
    if (TBus* bus = ps.Bus(pos); bus->RegBuses) bus->GenRegGroupSetMasterBus();
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) {
    TBus* bus = ps.Bus(pos);
    if (const TSwitchedSHunt* s = bus->PVSS(includeOffAVR); s && s->fRegBus && s->fRegBus != bus)
      s->fRegBus->RegSSBus = bus;
  }
}

void GenCheckNoVarRange(TPowerSystem& ps) {
  // With reactive limits not enforced, a range of zero does not end voltage control either.
  if (Opt::getDisableGenMVRCheck()) return;
  for (std::int32_t pos = 1; pos <= ps.lvbus(); ++pos) ps.Bus(pos)->GenNoVarRange();
}
