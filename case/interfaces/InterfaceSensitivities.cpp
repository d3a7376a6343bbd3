// Interface sensitivities: the elements' PTDF, LODF and post-outage terms, the derivatives of
// the interface flow by bus voltages written into right-hand-side vectors, the flow change
// for a control, and the island, branch and side queries the sensitivity tools ask.
#include <algorithm>
#include <cmath>

#include "case/base/TrackRecords.h"
#include "case/branches/Island.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/BusGroup.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"

namespace {
Complex* At(BusComplex& v, const TBus* b) {
  if (!b || b->fybspos <= 0 || static_cast<std::size_t>(b->fybspos) >= v.size()) return nullptr;
  return &v[static_cast<std::size_t>(b->fybspos)];
}
double* At(std::vector<double>& v, std::int32_t pos) {
  if (pos <= 0 || static_cast<std::size_t>(pos) >= v.size()) return nullptr;
  return &v[static_cast<std::size_t>(pos)];
}
const TInterface* Nested(const TInterfaceElement& e) {
  if (e.data_ElementType != iekInterface) return nullptr;
  const auto* in = dynamic_cast<const TInterface*>(e.data_Element);
  // A nested interface that leads back to its owner is left out of every sum.
  if (!in || (e.theInterface && e.theInterface->CircularReferenceFound)) return nullptr;
  return in;
}
// The branch (or measured section) of a branch or multi-section line element and the bus it
// is measured at.
const TTRLine* MeasuredLine(const TInterfaceElement& e, const TBus*& bus) {
  bus = nullptr;
  if (e.data_ElementType == iekBranch) {
    bus = e.MeasuredBus();
    return dynamic_cast<const TTRLine*>(e.data_Element);
  }
  if (e.data_ElementType == iekMSLine) {
    TBus* terminal = nullptr;
    const TTRLine* section = e.GetMSLineSegment(terminal);
    bus = terminal;
    return section;
  }
  return nullptr;
}
const TBusGroup* Group(const TKsObject* o) { return dynamic_cast<const TBusGroup*>(o); }
}  // namespace

// ---- Element terms

float TInterfaceElement::PTDF() const {
  if (!data_Element) return 0;
  const double far = data_MeasureFarEnd ? -1.0 : 1.0;
  double v = 0;
  switch (data_ElementType) {
    case iekBranch:
      if (const auto* l = dynamic_cast<const TTRLine*>(data_Element)) {
        const bool e = l->Energized();
        v = far * (data_FromIsFrom == data_MeasureFarEnd ? l->PTDFT(e) : l->PTDFF(e));
      }
      break;
    case iekArea:
    case iekZone: return GetFlowElement(false, ptPTDF, false, true);
    case iekGen:
      if (const auto* g = dynamic_cast<const TGen*>(data_Element)) v = g->GPTDF;
      break;
    case iekMSLine: {
      TBus* terminal = nullptr;
      if (const TTRLine* s = GetMSLineSegment(terminal)) {
        const bool e = s->Energized();
        v = far * (terminal == s->pfbs ? s->PTDFF(e) : s->PTDFT(e));
      }
      break;
    }
    case iekInterface:
      if (const TInterface* in = Nested(*this)) v = in->PTDF(nullptr);
      break;
    default: return 0;
  }
  return static_cast<float>(v * data_Multiplier);
}

float TInterfaceElement::LODF() const {
  if (!data_Element) return 0;
  const double far = data_MeasureFarEnd ? -1.0 : 1.0;
  double v = 0;
  switch (data_ElementType) {
    case iekBranch:
      if (const auto* l = dynamic_cast<const TTRLine*>(data_Element))
        v = far * (data_FromIsFrom == data_MeasureFarEnd ? -l->GetLODF() : l->GetLODF());
      break;
    case iekArea:
    case iekZone: return GetFlowElement(false, ptLODF, false, true);
    case iekMSLine: {
      TBus* terminal = nullptr;
      if (const TTRLine* s = GetMSLineSegment(terminal)) v = far * (terminal == s->pfbs ? s->GetLODF() : -s->GetLODF());
      break;
    }
    case iekInterface:
      if (const TInterface* in = Nested(*this)) v = in->LODF(nullptr);
      break;
    default: return 0;
  }
  return static_cast<float>(v * data_Multiplier);
}

double TInterfaceElement::LODFCTGMW() const {
  if (!data_Element) return 0;
  const double far = data_MeasureFarEnd ? -1.0 : 1.0;
  double v = 0;
  switch (data_ElementType) {
    case iekBranch:
      if (const auto* l = dynamic_cast<const TTRLine*>(data_Element)) v = far * l->LODFCTGMW(MeasuredBus());
      break;
    case iekArea:
    case iekZone: return GetFlowElement(false, ptLODFCTGMW, false, true);
    case iekMSLine: {
      TBus* terminal = nullptr;
      if (const TTRLine* s = GetMSLineSegment(terminal))
        v = far * s->LODFCTGMW(terminal == s->pfbs ? s->pfbs : s->ptbs);
      break;
    }
    case iekInterface:
      if (const TInterface* in = Nested(*this)) v = in->LODFCTGMW(nullptr);
      break;
    default: return 0;
  }
  return v * data_Multiplier;
}

void TInterfaceElement::dFlowdVoltPolarSetBMismatch(std::uint8_t flowType, bool forDCPF, bool includeCTGElements,
                                                    BusComplex& theBMismatch) const {
  if (!data_Element) return;
  if (data_ElementType == iekArea || data_ElementType == iekZone) {
    if (const TBusGroup* g = Group(data_Element))
      g->dFlowdVoltPolarSetBMismatch(PowerTypeOfBranchFlowByte(flowType), forDCPF, Group(data_Element2), theBMismatch,
                                     false, data_Multiplier);
    return;
  }
  if (data_ElementType == iekInterface) {
    if (const TInterface* in = Nested(*this))
      const_cast<TInterface*>(in)->dFlowdVoltPolarSetBMismatch(flowType, forDCPF, includeCTGElements, theBMismatch);
    return;
  }
  const TBus* bus = nullptr;
  const TTRLine* l = MeasuredLine(*this, bus);
  if (!l) return;
  Complex* f = At(theBMismatch, l->pfbs);
  Complex* t = At(theBMismatch, l->ptbs);
  if (f && t) l->dFlowdVoltPolarSetBMismatch(flowType, !data_MeasureFarEnd, bus, forDCPF, *f, *t, false, data_Multiplier);
}

void TInterfaceElement::CalculatedPQdControl(BusComplex& theBMismatch, bool includeCTGElements, double& dp,
                                             double& dq) const {
  dp = dq = 0;
  if (!data_Element) return;
  if (data_ElementType == iekArea || data_ElementType == iekZone) {
    if (const TBusGroup* g = Group(data_Element))
      g->CalculatedPQdControl(theBMismatch, dp, dq, Group(data_Element2), data_Multiplier);
    return;
  }
  if (data_ElementType == iekInterface) {
    if (const TInterface* in = Nested(*this)) in->CalculatedPQdControl(theBMismatch, includeCTGElements, dp, dq);
    return;
  }
  const TBus* bus = nullptr;
  if (const TTRLine* l = MeasuredLine(*this, bus))
    l->CalculatedPQdControl(theBMismatch, dp, dq, !data_MeasureFarEnd, bus, data_Multiplier);
}

double TInterfaceElement::CalculatedPdControlDC(std::vector<double>& thePMismatch, bool includeCTGElements) const {
  if (!data_Element) return 0;
  if (data_ElementType == iekArea || data_ElementType == iekZone) {
    const TBusGroup* g = Group(data_Element);
    return g ? g->CalculatedPdControlDC(thePMismatch, Group(data_Element2), data_Multiplier) : 0.0;
  }
  if (data_ElementType == iekInterface) {
    const TInterface* in = Nested(*this);
    return in ? in->CalculatedPdControlDC(thePMismatch, includeCTGElements) : 0.0;
  }
  const TBus* bus = nullptr;
  const TTRLine* l = MeasuredLine(*this, bus);
  return l ? l->CalculatedPdControlDC(thePMismatch, bus, data_Multiplier) : 0.0;
}

void TInterfaceElement::DCdFlowdVolt(bool forDCPF, bool includeCTGElements, std::vector<double>& pMismatch) const {
  if (!data_Element) return;
  if (data_ElementType == iekBranch || data_ElementType == iekMSLine) {
    const TBus* bus = nullptr;
    const TTRLine* l = MeasuredLine(*this, bus);
    if (!l || !l->Energized()) return;
    std::int32_t psPos = 0;
    double f = 0, t = 0, ps = 0;
    l->DCdFlowdVolt(bus, psPos, f, t, ps, false, data_Multiplier);
    const double s = data_MeasureFarEnd ? -1.0 : 1.0;
    if (double* p = At(pMismatch, l->pfbs ? l->pfbs->fybspos : 0)) *p += s * f;
    if (double* p = At(pMismatch, l->ptbs ? l->ptbs->fybspos : 0)) *p += s * t;
    if (psPos > 0)
      if (double* p = At(pMismatch, psPos)) *p += s * ps;
    return;
  }
  if (data_ElementType == iekArea || data_ElementType == iekZone) {
    const TBusGroup* g = Group(data_Element);
    const TBusGroup* to = Group(data_Element2);
    if (!g) return;
    std::vector<TTRLine*> ties;
    g->BGGetListOfACTieLines(ties, to);
    for (TTRLine* line : ties) {
      if (!line || !line->Energized() || !line->pfbs || !line->ptbs) continue;
      double s = g->InBusGroup(line->pfbs) ? -1.0 : 1.0;
      if (data_Multiplier != 1.0f) s *= data_Multiplier;
      if (line->x() == 0) continue;
      const double term = s / line->x();
      if (line->pfbs->fMyCat != 3)
        if (double* p = At(pMismatch, line->pfbs->fybspos)) *p += term;
      if (line->ptbs->fMyCat != 3)
        if (double* p = At(pMismatch, line->ptbs->fybspos)) *p -= term;
    }
    return;
  }
  if (data_ElementType == iekInterface)
    if (const TInterface* in = Nested(*this))
      const_cast<TInterface*>(in)->DCdFlowdVolt(forDCPF, includeCTGElements, pMismatch);
}

bool TInterfaceElement::InSameIslandForTLRCalculation(TIsland*& island) const {
  island = nullptr;
  if (!data_Element) return false;
  switch (data_ElementType) {
    case iekBranch:
      if (const auto* l = dynamic_cast<const TTRLine*>(data_Element)) return l->InSameIslandForTLRCalculation(island);
      return false;
    case iekArea:
    case iekZone:
      if (auto* g = const_cast<TBusGroup*>(Group(data_Element))) return g->InSameIslandForTLRCalculation(island);
      return false;
    case iekMSLine:
      if (const auto* ms = dynamic_cast<const TMSLine*>(data_Element)) return ms->InSameIslandForTLRCalculation(island);
      return false;
    case iekInterface:
      if (const TInterface* in = Nested(*this)) return in->InSameIslandForTLRCalculation(island);
      return true;
    default: return true;
  }
}

bool TInterfaceElement::FindLine(const TTRLine* line, TBus*& monBus) const {
  monBus = nullptr;
  if (!data_Element || !line) return false;
  switch (data_ElementType) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose:
      if (data_Element != line) return false;
      monBus = NearBus();
      return true;
    case iekArea:
    case iekZone:
      if (const TBusGroup* g = Group(data_Element)) return g->FindBusGroupTieLine(line, Group(data_Element2), monBus);
      return false;
    case iekMSLine: {
      TBus* terminal = nullptr;
      if (GetMSLineSegment(terminal) != line) return false;
      monBus = terminal;
      return true;
    }
    case iekInterface:
      if (const TInterface* in = Nested(*this)) return in->FindLine(line, monBus);
      return false;
    default: return false;
  }
}

// ---- Interface sums

namespace {
double Oriented(const TInterface& in, const TBusGroup* start, double v) {
  if (!in.PositiveDirectionFROM_TO()) v = -v;
  if (start && in.ElementList.size() == 1 && in.ElementList[0]->data_Element2 == start) v = -v;
  return v;
}
}  // namespace

float TInterface::PTDF(const TBusGroup* startBusGroup) const {
  float sum = 0;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    sum = static_cast<float>(static_cast<double>(sum) + e->PTDF());
  }
  double v = PositiveDirectionFROM_TO() ? sum : -sum;
  if (NumberOfContingentElements(false, false) > 0) v += CTGPTDFComponent;
  if (startBusGroup && ElementList.size() == 1 && ElementList[0]->data_Element2 == startBusGroup) v = -v;
  return static_cast<float>(v);
}
float TInterface::LODF(const TBusGroup* startBusGroup) const {
  float sum = 0;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    sum = static_cast<float>(static_cast<double>(sum) + e->LODF());
  }
  return static_cast<float>(Oriented(*this, startBusGroup, sum));
}
double TInterface::LODFCTGMW(const TBusGroup* startBusGroup) const {
  double sum = 0;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    sum += e->LODFCTGMW();
  }
  return Oriented(*this, startBusGroup, sum);
}

// The post-contingency terms of contingent branches and injections join once the contingency
// matrices are built; until then the monitored elements' terms stand alone, as when the
// matrices cannot be built.
void TInterface::dFlowdVoltPolarSetBMismatch(std::uint8_t flowType, bool forDCPF, bool includeCTGElements,
                                             BusComplex& theBMismatch) {
  for (auto& e : ElementList) {
    if (!(e->data_ElementType == iekInterface && CircularReferenceFound))
      e->dFlowdVoltPolarSetBMismatch(flowType, forDCPF, includeCTGElements, theBMismatch);
    e->CalculatedPostCTGdFlowdInj = 0;
  }
}
void TInterface::DCdFlowdVolt(bool forDCPF, bool includeCTGElements, std::vector<double>& pMismatch) {
  for (auto& e : ElementList) {
    if (!(e->data_ElementType == iekInterface && CircularReferenceFound))
      e->DCdFlowdVolt(forDCPF, includeCTGElements, pMismatch);
    e->CalculatedPostCTGdFlowdInj = 0;
  }
}
void TInterface::CalculatedPQdControl(BusComplex& theBMismatch, bool includeCTGElements, double& dp, double& dq) const {
  dp = dq = 0;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    double p = 0, q = 0;
    e->CalculatedPQdControl(theBMismatch, includeCTGElements, p, q);
    dp += p;
    dq += q;
  }
}
double TInterface::CalculatedPdControlDC(std::vector<double>& thePMismatch, bool includeCTGElements) const {
  double sum = 0;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    sum += e->CalculatedPdControlDC(thePMismatch, includeCTGElements);
  }
  return sum;
}

// ---- Queries

bool TInterface::InSameIslandForTLRCalculation(TIsland*& theIsland) const {
  theIsland = nullptr;
  bool ok = true;
  for (const auto& e : ElementList) {
    if (!ok) break;
    TIsland* island = nullptr;
    if (!e->InSameIslandForTLRCalculation(island)) {
      ok = false;
      theIsland = nullptr;
    } else if (island) {
      if (!theIsland) {
        theIsland = island;
      } else if (theIsland != island) {
        theIsland = nullptr;
        ok = false;
      }
    }
  }
  return ok && theIsland != nullptr;
}

bool TInterface::FindLine(const TTRLine* branch, TBus*& monBus) const {
  bool found = false;
  for (const auto& e : ElementList) {
    if (e->data_ElementType == iekInterface && CircularReferenceFound) continue;
    TBus* bus = nullptr;
    if (e->FindLine(branch, bus)) {
      found = true;
      monBus = bus;
    }
  }
  return found;
}

bool TInterface::SingleAreaToAreaOrZoneToZone(std::uint8_t& theType, TBusGroup*& group1, TBusGroup*& group2) const {
  if (ElementList.size() != 1) return false;
  const TInterfaceElement& e = *ElementList[0];
  if (e.data_ElementType != iekArea && e.data_ElementType != iekZone) return false;
  theType = e.data_ElementType;
  group1 = dynamic_cast<TBusGroup*>(e.data_Element);
  group2 = dynamic_cast<TBusGroup*>(e.data_Element2);
  return true;
}

bool TInterface::LineInterface(std::vector<TBus*>& startBuses, std::vector<TBus*>& endBuses) const {
  startBuses.clear();
  endBuses.clear();
  bool added = false;
  const auto add = [&](TBus* from, TBus* to, bool fromIsFrom) {
    startBuses.push_back(fromIsFrom ? from : to);
    endBuses.push_back(fromIsFrom ? to : from);
    added = true;
  };
  for (const auto& e : ElementList) {
    switch (e->data_ElementType) {
      case iekBranch:
        if (auto* l = dynamic_cast<TTRLine*>(e->data_Element)) add(l->pfbs, l->ptbs, e->data_FromIsFrom);
        break;
      case iekDCLine:
        if (auto* dc = dynamic_cast<TDCLine*>(e->data_Element)) add(dc->pRBus, dc->pIBus, e->data_FromIsFrom);
        break;
      case iekMSLine:
        if (auto* ms = dynamic_cast<TMSLine*>(e->data_Element)) add(ms->pfbs, ms->ptbs, e->data_FromIsFrom);
        break;
      case iekArea:
      case iekZone:
        if (const TBusGroup* g = Group(e->data_Element)) {
          std::vector<TBus*> buses;
          g->BGGetListOfBuses(buses, nullptr, true, false);
          added = added || !buses.empty();
          startBuses.insert(startBuses.end(), buses.begin(), buses.end());
          if (const TBusGroup* to = Group(e->data_Element2)) {
            buses.clear();
            to->BGGetListOfBuses(buses, nullptr, true, false);
            added = added || !buses.empty();
            endBuses.insert(endBuses.end(), buses.begin(), buses.end());
          }
        }
        break;
      default: break;
    }
  }
  return added;
}

// ---- PV and QV tracking

namespace {
struct TPair {
  std::unique_ptr<std::vector<std::uint8_t>>* status = nullptr;
  std::unique_ptr<std::vector<float>>* transf = nullptr;
};
TPair PairOf(TInterface& in, TKsAppType type) {
  if (type == ksaPVC) return {&in.PVTrackStatusVector, &in.PVTrackTransfVector};
  if (type == ksaQVC) return {&in.QVTrackStatusVector, &in.QVTrackTransfVector};
  return {};
}
}  // namespace

bool TInterface::GetPVQVTrackVectors(TKsAppType theType, std::vector<std::uint8_t>*& statuses,
                                     std::vector<float>*& transfers) {
  const TPair p = PairOf(*this, theType);
  statuses = p.status ? p.status->get() : nullptr;
  transfers = p.transf ? p.transf->get() : nullptr;
  return p.status != nullptr;
}
void TInterface::InitializePVQVTrackVectors(TKsAppType theType) {
  const TPair p = PairOf(*this, theType);
  if (!p.status) return;
  if (!*p.status) *p.status = std::make_unique<std::vector<std::uint8_t>>();
  if (!*p.transf) *p.transf = std::make_unique<std::vector<float>>();
  (*p.status)->clear();
  (*p.transf)->clear();
}
void TInterface::CleanPVQVTrackVectors(TKsAppType theType) {
  const TPair p = PairOf(*this, theType);
  if (p.status && *p.status) (*p.status)->clear();
  if (p.transf && *p.transf) (*p.transf)->clear();
}
void TInterface::RecordPVQVCurrentLimit(TKsAppType theType, float currentTransf, bool mustOrder) {
  const TPair p = PairOf(*this, theType);
  if (!p.status || !*p.status || !*p.transf) return;
  bool valid = false;
  const bool dc = ThePS && ThePS->DCPFMode();
  const double percent = GetPercent(TheRatingSet(), dc, valid);
  if (!valid || !std::isfinite(percent)) return;
  RecordTrackState(**p.status, **p.transf, percent / 100.0 >= 1 ? 3 : 2, currentTransf, mustOrder);
}
std::uint8_t TInterface::GetPVQVLimitByteAtTransfer(TKsAppType theType, float transf) const {
  const TPair p = PairOf(const_cast<TInterface&>(*this), theType);
  if (!p.status || !*p.status || !*p.transf) return 0;
  return TrackStateAtTransfer(**p.status, **p.transf, transf);
}
std::string TInterface::GetPVQVLimitStringAtTransfer(TKsAppType theType, float transf) const {
  const std::uint8_t s = GetPVQVLimitByteAtTransfer(theType, transf);
  if (s == 1 || s == 2) return "Within Range";
  return s == 3 ? "At Max" : std::string();
}
bool TInterface::ShouldBeIncludedInTrackPVQVResults(TKsAppType theType, bool onlyIncludeIfChanging) const {
  const TPair p = PairOf(const_cast<TInterface&>(*this), theType);
  return p.status && TrackRecordWorthListing(p.status->get(), onlyIncludeIfChanging);
}
