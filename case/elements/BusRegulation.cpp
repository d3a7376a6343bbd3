// The devices that regulate a bus: the bus's list of them, the questions asked over the bus's
// zero-impedance group, releasing them when the bus goes, new scheduled voltages from EPC
// data, the choice of a group's representative, the bus's place inside multi-section lines
// and three-winding transformers, and throwing the bus's load over to another bus.
#include <algorithm>
#include <cmath>
#include <vector>

#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"

namespace {
const std::vector<TPSElement*> kNone;
const std::vector<TPSElement*>& Regulators(const TBus& bus) {
  return bus.VoltageControlLoopRegulators ? *bus.VoltageControlLoopRegulators : kNone;
}
bool InService(const TGen& g) { return g.gstatus() == 1; }
bool WindMode(const TGen& g) {
  return g.fWindMachineControlMode == wmcmPowerFactorSigned || g.fWindMachineControlMode == wmcmFollowMinVar;
}
// The buses of a bus's zero-impedance group: the fellows of its representative, else the
// representative alone; none without a representative.
std::vector<const TBus*> GroupOf(const TBus& bus) {
  const TBus* head = bus.ZBRBus;
  if (!head) return {};
  if (head->ZBRBus_MyFellowsList && !head->ZBRBus_MyFellowsList->empty())
    return {head->ZBRBus_MyFellowsList->begin(), head->ZBRBus_MyFellowsList->end()};
  return {head};
}
template <class T, class Each>
void ForEachRegulatorOf(const std::vector<const TBus*>& buses, Each each) {
  for (const TBus* b : buses)
    if (b)
      for (TPSElement* d : Regulators(*b))
        if (auto* t = dynamic_cast<T*>(d)) each(*t);
}
}  // namespace

void TBus::AddVoltageControlLoopRegulator(TPSElement* device) {
  RegBusesAreValid = false;
  if (!device) return;
  if (!VoltageControlLoopRegulators) VoltageControlLoopRegulators = std::make_unique<std::vector<TPSElement*>>();
  auto& list = *VoltageControlLoopRegulators;
  if (std::find(list.begin(), list.end(), device) == list.end()) list.push_back(device);
}

void TBus::RemoveVoltageControlLoopRegulator(TPSElement* device) {
  RegBusesAreValid = false;
  if (!VoltageControlLoopRegulators) return;
  auto& list = *VoltageControlLoopRegulators;
  if (auto it = std::find(list.begin(), list.end(), device); it != list.end()) list.erase(it);
}

bool TBus::HasSomeVoltageControlLoopRegulators() const { return !Regulators(*this).empty(); }

void TBus::GetRegulatingLTCs(std::vector<TXFormer*>& list) const {
  list.clear();
  for (TPSElement* d : Regulators(*this))
    if (auto* xf = dynamic_cast<TXFormer*>(d);
        xf && xf->fLocalControlMode != xflcmNone && xf->TheLine && xf->TheLine->getStatus01() &&
        xf->TheLine->btype == kXFTypeLTC)
      list.push_back(xf);
}

void TBus::GetRegulatingSSs(std::vector<TSwitchedSHunt*>& list) const {
  list.clear();
  for (TPSElement* d : Regulators(*this))
    if (auto* sh = dynamic_cast<TSwitchedSHunt*>(d);
        sh && (sh->ConMode() == 1 || sh->ConMode() == 2) && sh->StatusIncludingReferenceLineStatusBoolean())
      list.push_back(sh);
}

void TBus::GetRegulatingGenerators(std::vector<TGen*>& list) const {
  list.clear();
  for (TPSElement* d : Regulators(*this))
    if (auto* g = dynamic_cast<TGen*>(d); g && g->fAvrable && InService(*g) && !g->HideGenInGUI()) list.push_back(g);
}

void TBus::GetRegulatingGenWithVSCDCLines(std::vector<TGen*>& list) const {
  list.clear();
  for (TPSElement* d : Regulators(*this))
    if (auto* g = dynamic_cast<TGen*>(d); g && g->fAvrable && InService(*g) && g->GenVSCDCLine) list.push_back(g);
}

void TBus::GetRegulatingGenWithSVCShunts(std::vector<TKsObject*>& list) const {
  list.clear();
  // Making a fictitious generator may add to this bus's list: walk a copy.
  const std::vector<TPSElement*> regulators = Regulators(*this);
  for (TPSElement* d : regulators) {
    auto* sh = dynamic_cast<TSwitchedSHunt*>(d);
    if (!sh || sh->ConMode() != 4 || !sh->StatusIncludingReferenceLineStatusBoolean()) continue;
    if (!sh->fFakeGen) sh->SetFakeGenforSVCs(sh->fRegBus ? sh->fRegBus : sh->TheBus);
    if (TGen* fake = sh->fFakeGen; fake && fake->gstatus() == 0 && fake->ShuntSVC567) list.push_back(fake->ShuntSVC567);
  }
}

bool TBus::GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(float& voltageSetPoint) {
  voltageSetPoint = 0;
  bool allOff = true;
  for (const TBus* b : GroupOf(*this)) {
    for (TPSElement* d : Regulators(*b)) {
      const auto* g = dynamic_cast<const TGen*>(d);
      if (!g) continue;
      voltageSetPoint = g->GetVoltSet();
      if (g->fAvrable && g->Online(false) && !g->setoffAVR) {
        allOff = false;
        break;
      }
    }
    if (!allOff) break;
  }
  return allOff;
}

bool TBus::ZBRGroupHasRegulatingGen(bool windModesOnly, bool inServiceOnly) const {
  bool found = false;
  ForEachRegulatorOf<const TGen>(GroupOf(*this), [&](const TGen& g) {
    if (g.fAvrable && (!inServiceOnly || InService(g)) && (!windModesOnly || WindMode(g))) found = true;
  });
  return found;
}

double TBus::ZBRGroupRegulatingGenMvar(bool windModesOnly) const {
  double sum = 0;
  ForEachRegulatorOf<const TGen>(GroupOf(*this), [&](const TGen& g) {
    if (g.fAvrable && InService(g) && (!windModesOnly || WindMode(g))) sum += g.mvr;
  });
  return sum;
}

// Switched shunts carry no wind-coordination flags yet, so none is forced; the walk over
// the group's Mvar-regulating shunts joins with those flags.
void TBus::ForceWindCoordinationOfRegulatingShunts() {}

TBus* TBus::GetABusWithGeneratorsRegulatingThisBus(std::vector<TBus*>* passInList, int index) const {
  if (passInList) passInList->clear();
  if (ZBRBus != this) return nullptr;
  std::vector<TBus*> own;
  std::vector<TBus*>& buses = passInList ? *passInList : own;
  ForEachRegulatorOf<const TGen>(GroupOf(*this), [&](const TGen& g) {
    if (g.fAvrable && InService(g) && !g.HideGenInGUI() && g.TheBus &&
        std::find(buses.begin(), buses.end(), g.TheBus) == buses.end())
      buses.push_back(g.TheBus);
  });
  if (index < 1 || static_cast<std::size_t>(index) > buses.size()) return nullptr;
  std::stable_sort(buses.begin(), buses.end(), [](const TBus* a, const TBus* b) { return a->fnum < b->fnum; });
  return buses[static_cast<std::size_t>(index - 1)];
}

TBus* TBus::GetRegBusOfFirstGen() const {
  if (!gens) return nullptr;
  const TGen* first = nullptr;
  for (const TGen* g : *gens) {
    if (!g || g->HideGenInGUI()) continue;
    if (!first) first = g;
    if (InService(*g)) return g->RegBusSpecified();
  }
  return first ? first->RegBusSpecified() : nullptr;
}

TBus* TBus::GetBusOfFirstGenRegulatingThisBus(bool& moreThanOneGen) const {
  moreThanOneGen = false;
  int count = 0;
  TBus* first = nullptr;
  TBus* firstActive = nullptr;
  for (TPSElement* d : Regulators(*this)) {
    const auto* g = dynamic_cast<const TGen*>(d);
    if (!g || g->HideGenInGUI()) continue;
    ++count;
    if (!first) first = g->TheBus;
    if (!firstActive && g->fAvrable && InService(*g)) firstActive = g->TheBus;
  }
  moreThanOneGen = count > 1;
  return firstActive ? firstActive : first;
}

void TBus::RemoveRemoteRegulationToThisBus() {
  while (VoltageControlLoopRegulators && !VoltageControlLoopRegulators->empty()) {
    TPSElement* d = VoltageControlLoopRegulators->back();
    if (auto* sh = dynamic_cast<TSwitchedSHunt*>(d)) {
      if (sh->fRegBus == this && sh->TheBus != this) {
        sh->fAutoControl = sctNo;
        sh->SetRegBus(sh->TheBus);
      }
    } else if (auto* xf = dynamic_cast<TXFormer*>(d)) {
      const TTRLine* line = xf->TheLine;
      if (xf->RegBus() == this && line && line->pfbs != this && line->ptbs != this) {
        xf->SetRegBus(line->ptbs);
        xf->SetLocalControlMode(xflcmNone);
      }
    } else if (auto* g = dynamic_cast<TGen*>(d)) {
      if (g->RegBusSpecified() == this && g->TheBus != this) {
        g->SetRegBusSpecified(g->TheBus);
        g->SetAVRAble(false);
      }
    }
    RemoveVoltageControlLoopRegulator(d);
  }
  if (!BusPS) return;
  for (std::int32_t k = 1; k <= BusPS->lvgen(); ++k)
    if (TGen* g = BusPS->Gen(k); g && g->RegBusSpecified() == this) {
      g->SetAVRAble(false);
      if (g->TheBus != this) g->SetRegBusSpecified(g->TheBus);  // a unit of this bus already regulates it
    }
}

void TBus::ModifyAllRegulatorsForThisBusForEPCAppend(float newRegVolt) {
  for (TPSElement* d : Regulators(*this)) {
    if (auto* g = dynamic_cast<TGen*>(d)) {
      g->ChangeVoltSet(newRegVolt);
    } else if (auto* sh = dynamic_cast<TSwitchedSHunt*>(d)) {
      const float half = (sh->GetVHigh() - sh->GetVLow()) / 2;
      sh->fVHigh = newRegVolt + half;
      sh->fVLow = newRegVolt - half;
      sh->PRIVATE_Vdesired = newRegVolt;
    }
  }
}

// The EPC bus record keeps its own scheduled voltage once that record is built.
void TBus::ModifyVschedForEPCFormat(float newRegVolt) {
  fRegVolt = newRegVolt;
  ModifyAllRegulatorsForThisBusForEPCAppend(newRegVolt);
}

bool TBus::CompareBusZBRNodePriority(const TBus* bus1, const TBus* bus2) {
  const bool slack1 = bus1->fMyCat == 3, slack2 = bus2->fMyCat == 3;
  if (bus1->UserBusZBRNodePriority > bus2->UserBusZBRNodePriority) return !(slack2 && !slack1);
  if (bus1->UserBusZBRNodePriority < bus2->UserBusZBRNodePriority) return slack1 && !slack2;
  if (bus1->HardCodedBusZBRNodePriority != bus2->HardCodedBusZBRNodePriority)
    return bus1->HardCodedBusZBRNodePriority > bus2->HardCodedBusZBRNodePriority;
  return bus1->fnum <= bus2->fnum;
}

T3WXFormer* TBus::IsStarBusOfThis3WXformer() const {
  for (const TConnection* c = conhd; c; c = c->next)
    if (const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr; line && line->xf3w && line->pfbs != this)
      return line->xf3w;
  return nullptr;
}

T3WXFormer* TBus::IsABusOfThis3WXformer(std::int32_t busNumber) const {
  for (const TConnection* c = conhd; c; c = c->next) {
    const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
    if (!line || !line->xf3w) continue;
    T3WXFormer* x = line->xf3w;
    for (const TTRLine* w : {x->PriXF, x->SecXF, x->TerXF})
      if (w && w->pfbs && w->pfbs->fnum == busNumber) return x;
  }
  return nullptr;
}

TBus* TBus::LoadThrowOverBus() const {
  return fLoadThrowOverBus != 0 && BusPS ? BusPS->PSFindBus(fLoadThrowOverBus) : nullptr;
}

bool TBus::CTGPerformLoadThrowOver() {
  TBus* target = LoadThrowOverBus();
  if (!target || target == this || target->fstatus == 0) return false;
  float sp = 0, ip = 0, zp = 0, sq = 0, iq = 0, zq = 0;
  for (TBusLoad* l = BusLoad; l; l = l->next) {
    if (l->fstatus != 1) continue;
    sp += l->fsmw, ip += l->fimw, zp += l->fzmw;
    sq += l->fsmvr, iq += l->fimvr, zq += l->fzmvr;
    l->fsmw = l->fimw = l->fzmw = 0;
    l->fsmvr = l->fimvr = l->fzmvr = 0;
  }
  target->BLAddNominalLoad(sp, ip, zp, sq, iq, zq, false, true);
  return true;
}
