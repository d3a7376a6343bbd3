// The group's side of its tie records: selection by type and neighbour, the flows to a
// neighbour and out of the group, the shunt total and the control derivatives of area
// interchange control. Interchange is positive for export, measured at each tie's metered end.
#include <algorithm>
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"

namespace {

bool TypeSelected(Ltype type, std::uint32_t mask) {
  const unsigned bit = static_cast<unsigned>(type);
  return bit < 16 && (mask & (1u << bit)) != 0;
}

// Tie records answer the neighbour question on a non-const group; asking changes nothing.
bool TiedTo(const TTieLine& tie, const TBusGroup* toGroup) {
  return tie.TiedToBusGroup(const_cast<TBusGroup*>(toGroup));
}

bool Selected(const TTieLine& tie, std::uint32_t mask, const TBusGroup* toGroup) {
  return TypeSelected(tie.TieType, mask) && (toGroup == nullptr || TiedTo(tie, toGroup));
}

// The contribution of one record to a flow out of the group (PTDF, LODF and LODF contingency
// MW count on AC ties only, each with the sign of its metered end).
double TieContribution(const TBusGroup& group, const TTieLine& tie, TPowerType kind, bool forDCPF) {
  if (kind != ptPTDF && kind != ptLODF && kind != ptLODFCTGMW) return tie.Flow(kind, forDCPF);
  const TTRLine* line = tie.ACTieLine();
  if (line == nullptr) return 0;
  const bool fromIn = group.InBusGroup(line->pfbs);
  const bool meterAtTo = tie.Meter() == line->ptbs;
  if (kind == ptLODF) return fromIn ? line->GetLODF() : -line->GetLODF();
  if (kind == ptPTDF) {
    const bool e = line->Energized();
    if (fromIn) return meterAtTo ? -line->PTDFT(e) : line->PTDFF(e);
    return meterAtTo ? line->PTDFT(e) : -line->PTDFF(e);
  }
  if (fromIn) return meterAtTo ? -line->LODFCTGMW(line->ptbs) : line->LODFCTGMW(line->pfbs);
  return meterAtTo ? line->LODFCTGMW(line->ptbs) : -line->LODFCTGMW(line->pfbs);
}

}  // namespace

int TBusGroup::TiePntsCount() const { return PRIVATE_tiepnts ? PRIVATE_tiepnts->Count() : 0; }

TTieLine* TBusGroup::TiePnt(int index) const {
  if (index < 0 || index >= TiePntsCount()) return nullptr;
  return PRIVATE_tiepnts->Items[static_cast<std::size_t>(index)].get();
}

void TBusGroup::BGGetListOfTieLinesOfTypes(std::vector<TTieLine*>& list, std::uint32_t typeMask,
                                           const TBusGroup* toGroup) const {
  if (ThePS != nullptr) ThePS->UpdateAreaZoneTielinesIfNeeded();
  list.clear();
  for (int i = 0; i < TiePntsCount(); ++i)
    if (TTieLine* tie = TiePnt(i); tie != nullptr && Selected(*tie, typeMask, toGroup)) list.push_back(tie);
}

TTieLine* TBusGroup::BGGetFirstTieLineOfTypes(std::uint32_t typeMask, const TBusGroup* toGroup,
                                              bool checkEnergized) const {
  for (int i = 0; i < TiePntsCount(); ++i) {
    TTieLine* tie = TiePnt(i);
    if (tie != nullptr && Selected(*tie, typeMask, toGroup) && (!checkEnergized || tie->Energized())) return tie;
  }
  return nullptr;
}

void TBusGroup::BGGetListOfAllTieLinesIncludingShunts(std::vector<TTieLine*>& list, const TBusGroup* toGroup) const {
  BGGetListOfTieLinesOfTypes(list, kTieMaskAll, toGroup);
}

// The elements of the AC ties (mask 1), in tie order.
void TBusGroup::BGGetListOfACTieLines(std::vector<TTRLine*>& list, const TBusGroup* otherGroup) const {
  std::vector<TTieLine*> ties;
  BGGetListOfTieLinesOfTypes(ties, kTieMaskAC, otherGroup);
  list.clear();
  for (const TTieLine* tie : ties)
    if (auto* line = KsDynCast<TTRLine>(tie->TheTieLine)) list.push_back(line);
}

// The elements of the AC and two-terminal DC ties (mask 3), in tie order.
void TBusGroup::BGGetListOfAC_TwoTerm_DCLines(std::vector<TKsObject*>& list, const TBusGroup* otherGroup) const {
  std::vector<TTieLine*> ties;
  BGGetListOfTieLinesOfTypes(ties, kTieMaskACAndDC, otherGroup);
  list.clear();
  for (const TTieLine* tie : ties)
    if (tie->TheTieLine != nullptr) list.push_back(tie->TheTieLine);
}

TTRLine* TBusGroup::BGGetFirstACTieLine(const TBusGroup* toGroup, bool checkEnergized) const {
  const TTieLine* tie = BGGetFirstTieLineOfTypes(kTieMaskAC, toGroup, checkEnergized);
  return tie != nullptr ? tie->ACTieLine() : nullptr;
}

bool TBusGroup::FindBusGroupTieLine(const TTRLine* theLine, const TBusGroup* toGroup, TBus*& monBus) const {
  std::vector<TTieLine*> ties;
  BGGetListOfTieLinesOfTypes(ties, kTieMaskAC, toGroup);
  bool found = false;
  for (const TTieLine* tie : ties)
    if (theLine != nullptr && tie->TheTieLine == theLine) {
      monBus = tie->Meter();
      found = true;
    }
  return found;
}

bool TBusGroup::FindTieLinesToSub(const TBusGroup* toGroup, std::vector<TPSElement*>* resultLineList) const {
  bool found = false;
  for (int i = 0; i < TiePntsCount(); ++i) {
    const TTieLine* tie = TiePnt(i);
    if (tie == nullptr || (toGroup != nullptr && !TiedTo(*tie, toGroup))) continue;
    found = true;
    if (resultLineList == nullptr) return true;
    resultLineList->push_back(tie->TheTieLine);
  }
  return found;
}

bool TBusGroup::ShareTieLines(const TBusGroup* toGroup, bool& atLeastOneInService, bool& allInService) const {
  atLeastOneInService = false;
  allInService = true;
  bool any = false;
  for (int i = 0; i < TiePntsCount(); ++i) {
    const TTieLine* tie = TiePnt(i);
    if (tie == nullptr || !TiedTo(*tie, toGroup)) continue;
    any = true;
    if (tie->Energized()) atLeastOneInService = true;
    else allInService = false;
  }
  return any;
}

// The group of this kind at the tie's other end: for a branch or DC line the group of the
// terminal that is not in this group; for a device the bus's group when this is the device's
// own group (direction -1), else the device's own group.
TBusGroup* TBusGroup::OtherBusGroup(const TTieLine* aTieLine) const {
  if (aTieLine == nullptr || aTieLine->TheTieLine == nullptr) return nullptr;
  TPSElement* e = aTieLine->TheTieLine;
  TBus* a = nullptr;
  TBus* b = nullptr;
  if (auto* line = KsDynCast<TTRLine>(e)) a = line->pfbs, b = line->ptbs;
  else if (auto* dc = KsDynCast<TDCLine>(e)) a = dc->pRBus, b = dc->pIBus;
  else if (auto* vsc = KsDynCast<TVSCDCLine>(e)) a = vsc->FromConvBus(), b = vsc->ToConvBus();
  else if (auto* device = KsDynCast<TPSShuntObject>(e)) {
    if (aTieLine->fdir < 0) return device->TheBus != nullptr ? SameKindBusGroupOfBus(*device->TheBus) : nullptr;
    if (KsDynCast<TArea>(this)) return device->GetShuntObjectArea();
    if (KsDynCast<TZone>(this)) return device->GetShuntObjectZone();
    if (KsDynCast<TBalancingAuthority>(this)) return device->GetShuntObjectBalancingAuthority();
    return nullptr;
  }
  TBusGroup* ga = a != nullptr ? SameKindBusGroupOfBus(*a) : nullptr;
  TBusGroup* gb = b != nullptr ? SameKindBusGroupOfBus(*b) : nullptr;
  return ga == this ? gb : ga;
}

void TBusGroup::TieNeighbors(std::vector<TBusGroup*>& neighbors) const {
  neighbors.clear();
  for (int i = 0; i < TiePntsCount(); ++i) {
    TBusGroup* other = OtherBusGroup(TiePnt(i));
    if (other != nullptr && other != this && std::find(neighbors.begin(), neighbors.end(), other) == neighbors.end())
      neighbors.push_back(other);
  }
}

// ---------------------------------------------------------------------------------------
// Flows (per unit, positive out of the group)

bool TBusGroup::FlowToBusGroup(const TBusGroup* toGroup, bool forDCPF, float& flow, TPowerType aType) const {
  std::vector<TTieLine*> ties;
  BGGetListOfTieLinesOfTypes(ties, kTieMaskAll, toGroup);
  double sum = 0;
  bool any = false;
  for (const TTieLine* tie : ties) {
    if (!tie->Energized()) continue;
    any = true;
    sum += TieContribution(*this, *tie, aType, forDCPF);
  }
  flow = static_cast<float>(sum);
  return any;
}

float TBusGroup::Interchange(TPowerType aType, bool forDCPF) const {
  std::vector<TTieLine*> ties;
  BGGetListOfTieLinesOfTypes(ties, kTieMaskAll, nullptr);
  float sum = 0;
  for (const TTieLine* tie : ties) sum += static_cast<float>(TieContribution(*this, *tie, aType, forDCPF));
  return sum;
}

// The base-case value is the base copy's own, when the group has one; the present otherwise.
namespace {
template <class Value>
float ByOutputType(const TBusGroup& group, TOutputType outputType, Value value) {
  const float present = value(group);
  if (outputType != otBase && outputType != otDiff) return present;
  const auto* base = dynamic_cast<const TBusGroup*>(group.getBCasePointer());
  const float baseValue = base != nullptr ? value(*base) : present;
  return outputType == otBase ? baseValue : present - baseValue;
}
}  // namespace

float TBusGroup::GetInt(TOutputType outputType, TPowerType aType, bool forDCPF) const {
  return ByOutputType(*this, outputType, [&](const TBusGroup& g) { return g.Interchange(aType, forDCPF); });
}

float TBusGroup::GetFlowToBusGroup(const TBusGroup* toGroup, TPowerType aType, TOutputType outputType,
                                   bool forDCPF) const {
  // The base copy of this group flows to the base copy of the neighbour.
  const auto* baseTo = toGroup != nullptr ? dynamic_cast<const TBusGroup*>(toGroup->getBCasePointer()) : nullptr;
  return ByOutputType(*this, outputType, [&](const TBusGroup& g) {
    float flow = 0;
    g.FlowToBusGroup(&g == this ? toGroup : baseTo, forDCPF, flow, aType);
    return flow;
  });
}

TBusGroup* TBusGroup::SameKindBusGroupOfBus(const TBus& bus) const {
  if (KsDynCast<TArea>(this)) return bus.BusArea;
  if (KsDynCast<TZone>(this)) return bus.BusZone;
  if (KsDynCast<TBalancingAuthority>(this)) return bus.BusBalancingAuthority;
  if (KsDynCast<TSubstation>(this)) return bus.fSubstation;
  return nullptr;
}

float TBusGroup::LossesCalculatingLossesDirectly(TPowerType aType, bool forDCPF) const {
  if (forDCPF) return 0;
  float sum = 0;
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) {
    const TBus* bus = n->TheBus;
    if (bus == nullptr) continue;
    const TBusGroup* g = SameKindBusGroupOfBus(*bus);
    for (const TConnection* c = bus->conhd; c != nullptr; c = c->next) {
      const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
      if (line == nullptr || c->TheBus == nullptr) continue;
      const bool inner = g == SameKindBusGroupOfBus(*c->TheBus);
      const bool counted = inner ? bus->fnum < c->TheBus->fnum : (line->pfbs == bus) == !line->FromEndMetered;
      if (!counted) continue;
      double p = 0, q = 0;
      line->Losses(p, q, false, false);
      sum += static_cast<float>(aType == ptQ ? q : p);
    }
  }
  return sum;
}

float TBusGroup::InterchangeCalculatingLossesDirectly(TPowerType aType, bool forDCPF) const {
  if (aType == ptPTDF || aType == ptLODF || aType == ptLODFCTGMW) return Interchange(aType, forDCPF);
  // The totals refresh the cached device lists; the group itself is not changed by asking.
  auto& self = const_cast<TBusGroup&>(*this);
  const float balance = self.Generation(aType, true) - self.LossesCalculatingLossesDirectly(aType, forDCPF) -
                        self.TotalLoad(aType, true);
  return aType == ptQ ? balance + Shunt(ptQ) : balance - Shunt(aType);
}

// Half the absolute sum of everything entering and leaving the group.
float TBusGroup::GetThroughFlow(TPowerType aType, bool forDCPF) const {
  const bool q = aType == ptQ;
  const TPowerType kind = q ? ptQ : ptP;
  double sum = 0;
  std::vector<TTieLine*> ties;
  BGGetListOfTieLinesOfTypes(ties, kTieMaskAll, nullptr);
  for (const TTieLine* tie : ties) sum += std::abs(tie->Flow(kind, forDCPF));
  auto& self = const_cast<TBusGroup&>(*this);
  std::vector<TBusLoad*> loads;
  self.BGGetListOfLoads(loads);
  for (const TBusLoad* l : loads)
    sum += std::abs(q ? l->MVR(forDCPF) - l->DistGenMVR(forDCPF) : l->MW(forDCPF) - l->DistGenMW(forDCPF));
  std::vector<TGen*> gens;
  self.BGGetListOfGens(gens, true, false);
  for (const TGen* g : gens) sum += std::abs(q ? (forDCPF ? 0.0 : g->mvr) : g->TermMW(false));
  std::vector<TSwitchedSHunt*> shunts;
  self.BGGetListOfShunts(shunts, false);
  for (TSwitchedSHunt* sh : shunts) sum += std::abs(q ? (forDCPF ? 0.0 : sh->MVR()) : sh->MW());
  return static_cast<float>(sum / 2);
}

// ---------------------------------------------------------------------------------------
// Shunts: switched shunts and bus shunts of connected member buses. Line shunts of the
// group's branches join once branches answer their end shunts.

float TBusGroup::ShuntParts(TPowerType aType, float& theSwitches, float& theBuses, float& theLines,
                            bool& hasTheSwitches, bool& hasTheBuses, bool& hasTheLines) const {
  theSwitches = theBuses = theLines = 0;
  hasTheSwitches = hasTheBuses = hasTheLines = false;
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  if (dc && aType == ptQ) return 0;
  const TPowerType kind = dc && aType == ptS ? ptP : aType;
  auto& self = const_cast<TBusGroup&>(*this);
  std::vector<TSwitchedSHunt*> shunts;
  self.BGGetListOfShunts(shunts, false);
  double switches = 0;
  for (TSwitchedSHunt* sh : shunts) switches += sh->ShuntValue(kind, false, dc);
  hasTheSwitches = !shunts.empty();
  double buses = 0;
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr && n->TheBus->fstatus == 1) buses += n->TheBus->BusShunt(kind, false);
  theSwitches = static_cast<float>(switches);
  theBuses = static_cast<float>(buses);
  hasTheBuses = theBuses != 0;
  return theSwitches + theBuses;
}

float TBusGroup::Shunt(TPowerType aType) const {
  float s = 0, b = 0, l = 0;
  bool hs = false, hb = false, hl = false;
  return ShuntParts(aType, s, b, l, hs, hb, hl);
}

// ---------------------------------------------------------------------------------------
// Control derivatives of the AC ties

namespace {
// The AC records the derivatives take: a record tied to toGroup always; any other only when
// no toGroup is given and the branch is closed (or status is ignored).
template <class Each>
void ForControlTies(const TBusGroup& group, const TBusGroup* toGroup, bool ignoreStatus, Each each) {
  std::vector<TTieLine*> ties;
  group.BGGetListOfTieLinesOfTypes(ties, kTieMaskAC, nullptr);
  for (const TTieLine* tie : ties) {
    const TTRLine* line = tie->ACTieLine();
    if (line == nullptr) continue;
    if (!TiedTo(*tie, toGroup) && ((!line->FullyClosed() && !ignoreStatus) || toGroup != nullptr)) continue;
    const TBus* meter = tie->Meter();
    const bool posFlowIntoLine = meter != nullptr && group.InBusGroup(meter);
    each(*line, meter, posFlowIntoLine);
  }
}
Complex* MismatchAt(BusComplex& v, const TBus* bus) {
  if (bus == nullptr || bus->fybspos < 1 || static_cast<std::size_t>(bus->fybspos) >= v.size()) return nullptr;
  return &v[static_cast<std::size_t>(bus->fybspos)];
}
}  // namespace

void TBusGroup::dFlowdVoltPolarSetBMismatch(TPowerType flowType, bool forDCPF, const TBusGroup* toGroup,
                                            BusComplex& theBMismatch, bool ignoreStatus, double multiplier) const {
  const int flowByte = BranchFlowByteOf(flowType);
  if (flowByte < 0) return;
  ForControlTies(*this, toGroup, ignoreStatus, [&](const TTRLine& line, const TBus* meter, bool pos) {
    Complex* f = MismatchAt(theBMismatch, line.pfbs);
    Complex* t = MismatchAt(theBMismatch, line.ptbs);
    if (f != nullptr && t != nullptr)
      line.dFlowdVoltPolarSetBMismatch(flowByte, pos, meter, forDCPF, *f, *t, ignoreStatus, multiplier);
  });
}

void TBusGroup::CalculatedPQdControl(BusComplex& theBMismatch, double& dp, double& dq, const TBusGroup* toGroup,
                                     double dataMultiplier) const {
  dp = 0;
  dq = 0;
  ForControlTies(*this, toGroup, false, [&](const TTRLine& line, const TBus* meter, bool pos) {
    double p = 0, q = 0;
    line.CalculatedPQdControl(theBMismatch, p, q, pos, meter, dataMultiplier);
    dp += p;
    dq += q;
  });
}

double TBusGroup::CalculatedPdControlDC(std::vector<double>& thePMismatch, const TBusGroup* toGroup,
                                        double dataMultiplier) const {
  double sum = 0;
  ForControlTies(*this, toGroup, false, [&](const TTRLine& line, const TBus* meter, bool pos) {
    sum += line.CalculatedPdControlDC(thePMismatch, meter, pos ? dataMultiplier : -dataMultiplier);
  });
  return sum;
}
