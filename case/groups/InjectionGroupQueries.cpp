// Injection-group queries: buses, areas and islands of the participants, totals, the
// circular-reference check and the links of unlinked points.
#include <algorithm>
#include <cmath>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "case/groups/Zone.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsFieldListText.h"
#include "platform/StrUtils.h"

namespace {
constexpr TPartPointTypeSet kGens = PartPointTypeBit(ppntGen);
constexpr TPartPointTypeSet kLoads = PartPointTypeBit(ppntLoad);
constexpr TPartPointTypeSet kShunts = PartPointTypeBit(ppntSShunt);
constexpr TPartPointTypeSet kBuses = PartPointTypeBit(ppntBus);
constexpr TPartPointTypeSet kDevicesAndBuses = kGens | kLoads | kShunts | kBuses;  // 275

TBus* BusOf(TPSElement* e) {
  if (auto* d = KsDynCast<TPSShuntObject>(e)) return d->TheBus;
  return KsDynCast<TBus>(e);
}

// Sums one quantity over the participants of the kinds: each addition in double, the running
// total kept in single precision.
template <class T, class Fn>
float Total(const TInjectionGroup& g, TPartPointTypeSet kinds, Fn&& value) {
  ks_ig::TLease<TPSElement*> parts;
  g.GetListOfParticipants(*parts, kinds);
  float total = 0;
  for (TPSElement* e : *parts)
    if (const T* t = KsDynCast<T>(e)) total = static_cast<float>(static_cast<double>(total) + value(*t));
  return total;
}
bool DC(const TInjectionGroup& g) { return g.ThePS != nullptr && g.ThePS->DCPFMode(); }

std::string UpTrim(const std::string& s) { return UpperCase(Trim(s)); }

// The linked kind a point-type word names, and whether the object is of that class.
bool WordKind(const std::string& word, TPartPointType& kind) {
  static constexpr std::pair<const char*, TPartPointType> kWords[] = {
      {"GEN", ppntGen}, {"LOAD", ppntLoad}, {"SHUNT", ppntSShunt}, {"BUS", ppntBus}, {"INJECTIONGROUP", ppntInjGroup}};
  for (const auto& [w, k] : kWords)
    if (UpTrim(word) == w) {
      kind = k;
      return true;
    }
  return false;
}
bool OfKindClass(const TKsObject* o, TPartPointType kind) {
  switch (kind) {
    case ppntGen: return KsDynCast<TGen>(o) != nullptr;
    case ppntLoad: return KsDynCast<TBusLoad>(o) != nullptr;
    case ppntSShunt: return KsDynCast<TSwitchedSHunt>(o) != nullptr;
    case ppntBus: return KsDynCast<TBus>(o) != nullptr;
    case ppntInjGroup: return KsDynCast<TInjectionGroup>(o) != nullptr;
    default: return false;
  }
}
TPartPointType UnlinkedOf(TPartPointType t) {
  switch (t) {
    case ppntGen: return ppntGenUnlinked;
    case ppntLoad: return ppntLoadUnlinked;
    case ppntSShunt: return ppntSShuntUnlinked;
    case ppntInjGroup: return ppntInjGroupUnlinked;
    case ppntBus: return ppntBusUnlinked;
    default: return t;
  }
}
TPartPointType LinkedOf(TPartPointType t) {
  switch (t) {
    case ppntGenUnlinked: return ppntGen;
    case ppntLoadUnlinked: return ppntLoad;
    case ppntSShuntUnlinked: return ppntSShunt;
    case ppntInjGroupUnlinked: return ppntInjGroup;
    case ppntBusUnlinked: return ppntBus;
    default: return t;
  }
}
bool IntegerText(const std::string& text, std::int32_t& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i >= t.size() || t.size() - i > 9) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  value = std::stoi(t);
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Buses, areas and islands

bool TInjectionGroup::OnLine(bool justGens, bool justLoads) const {
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kDevicesAndBuses);
  for (TPSElement* e : *parts) {
    if (const auto* g = KsDynCast<TGen>(e)) {
      if (!justLoads && g->Online(false)) return true;
    } else if (const auto* l = KsDynCast<TBusLoad>(e)) {
      if (!justGens && l->Online()) return true;
    } else if (const auto* sh = KsDynCast<TSwitchedSHunt>(e)) {
      if (!justGens && !justLoads && sh->fstatus == 1 && sh->TheBus != nullptr && sh->TheBus->fstatus == 1) return true;
    } else if (const auto* b = KsDynCast<TBus>(e)) {
      if (!justGens && !justLoads && b->fstatus == 1) return true;
    }
  }
  return false;
}

std::vector<TBus*> TInjectionGroup::GetBusList() const {
  std::vector<TBus*> buses;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kDevicesAndBuses);
  for (TPSElement* e : *parts)
    if (TBus* b = BusOf(e)) buses.push_back(b);
  return buses;
}

TArea* TInjectionGroup::MostCommonArea() const {
  std::map<TArea*, int> counts;
  TArea* best = nullptr;
  int bestCount = 0;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kDevicesAndBuses);
  for (TPSElement* e : *parts) {
    TArea* area = nullptr;
    if (const auto* d = KsDynCast<TPSShuntObject>(e)) area = d->GetShuntObjectArea();
    else if (const auto* b = KsDynCast<TBus>(e)) area = b->BusArea;
    if (area == nullptr) continue;
    const int n = ++counts[area];
    if (n > bestCount) {
      bestCount = n;
      best = area;
    }
  }
  return best;
}

void TInjectionGroup::PopulateBusVectorAndWeighting(std::vector<TBus*>& buses, std::vector<float>& weights) {
  buses.clear();
  weights.clear();
  TAvailOptions o;
  o.OfType = kDevicesAndBuses;
  ks_ig::TLease<TPSElement*> parts;
  ks_ig::TLease<double> facs;
  GetListOfObjectsAndNormalizedParFacs(nullptr, parts.get(), *facs, o, false);
  for (std::size_t i = 0; i < parts->size(); ++i) {
    TBus* b = BusOf((*parts)[i]);
    if (b == nullptr) continue;
    buses.push_back(b);
    weights.push_back(static_cast<float>((*facs)[i]));
  }
}

// kind: 0 areas, 1 zones, 2 balancing authorities, 3 owners (every owner place of the member).
std::string TInjectionGroup::GetDistinctElementFieldValues(int kind, bool numbers) const {
  std::vector<std::string> texts;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kDevicesAndBuses);
  const auto add = [&texts](const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) return;
    if (std::none_of(texts.begin(), texts.end(), [&t](const std::string& x) { return UpTrim(x) == UpTrim(t); }))
      texts.push_back(t);
  };
  for (const TPSElement* e : *parts) {
    if (kind == 3) {
      // Owners: every filled owner place of the member.
      for (std::int32_t loc = 0; loc <= 3; ++loc)
        add(e->SGGetField(numbers ? ksfield::OwnerNum : ksfield::OwnerName, loc, 10, 5));
      continue;
    }
    const TBusGroup* group = nullptr;
    if (const auto* d = KsDynCast<TPSShuntObject>(e)) {
      group = kind == 0 ? static_cast<const TBusGroup*>(d->GetShuntObjectArea())
                        : (kind == 1 ? static_cast<const TBusGroup*>(d->GetShuntObjectZone())
                                     : static_cast<const TBusGroup*>(d->GetShuntObjectBalancingAuthority()));
    } else if (const auto* b = KsDynCast<TBus>(e)) {
      group = kind == 0 ? static_cast<const TBusGroup*>(b->BusArea)
                        : (kind == 1 ? static_cast<const TBusGroup*>(b->BusZone)
                                     : static_cast<const TBusGroup*>(b->BusBalancingAuthority));
    }
    if (group != nullptr) add(numbers ? std::to_string(group->fnum) : group->fname);
  }
  std::sort(texts.begin(), texts.end(),
            [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

bool TInjectionGroup::InSameIsland(TBus*& groupIslandSlack, bool& pointsAvailable, TPartPointTypeSet ofType) const {
  groupIslandSlack = nullptr;
  pointsAvailable = false;
  bool result = false;
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, ofType);
  for (TPSElement* e : *parts) {
    if (e == nullptr) continue;
    pointsAvailable = true;
    const TBus* b = BusOf(e);
    if (b == nullptr || b->fstatus != 1) continue;
    TBus* slack = b->pIsland != nullptr ? b->pIsland->slack : nullptr;
    if (groupIslandSlack == nullptr && !result) {
      groupIslandSlack = slack;
      result = true;
    } else if (slack != groupIslandSlack) {
      groupIslandSlack = nullptr;
      return false;
    }
  }
  return result;
}

TBus* TInjectionGroup::getSlack() const {
  for (const auto& p : Points) {
    const TBus* b = p->PointType == ppntGen || p->PointType == ppntLoad || p->PointType == ppntSShunt ||
                            p->PointType == ppntBus
                        ? BusOf(p->Participant)
                        : nullptr;
    if (b != nullptr && b->pIsland != nullptr && b->pIsland->slack != nullptr) return b->pIsland->slack;
  }
  return nullptr;
}

bool TInjectionGroup::ReportLimits(TKsAppType app) const {
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, kGens | kLoads);
  return std::any_of(parts->begin(), parts->end(), [app](TPSElement* e) {
    const auto* d = KsDynCast<TPSShuntObject>(e);
    return d != nullptr && d->ReportLimits(app);
  });
}

bool TInjectionGroup::OverlapsThisBusGroup(const TBusGroup* group) const {
  if (CircularReferenceFound || group == nullptr) return false;
  // Nested groups are walked with an explicit stack and a path guard.
  struct TFrame {
    const TInjectionGroup* Group;
    std::size_t Next;
  };
  ks_ig::TLease<TFrame> frames;
  frames->push_back({this, 0});
  const auto* area = KsDynCast<TArea>(group);
  const auto* zone = KsDynCast<TZone>(group);
  while (!frames->empty()) {
    TFrame& f = frames->back();
    if (f.Next >= f.Group->Points.size()) {
      frames->pop_back();
      continue;
    }
    const TPartPoint& p = *f.Group->Points[f.Next++];
    if (const auto* d = KsDynCast<TPSShuntObject>(p.Participant); d != nullptr && !p.IsUnlinked()) {
      const bool overlap = area != nullptr   ? d->GetShuntObjectArea() == area
                           : zone != nullptr ? d->GetShuntObjectZone() == zone
                                             : d->TheBus != nullptr && group->InBusGroup(d->TheBus);
      if (overlap) return true;
    } else if (p.PointType == ppntInjGroup) {
      const auto* nested = KsDynCast<TInjectionGroup>(p.Participant);
      if (nested == nullptr || nested->CircularReferenceFound) continue;
      const bool onPath = std::any_of(frames->begin(), frames->end(), [nested](const TFrame& fr) { return fr.Group == nested; });
      if (!onPath) frames->push_back({nested, 0});
    }
  }
  return false;
}

void TInjectionGroup::GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list) const {
  ks_ig::TLease<TPSElement*> parts;
  GetListOfParticipants(*parts, 0);
  for (TPSElement* e : *parts)
    if (e != nullptr && KsDynCast<TInjectionGroup>(e) == nullptr) list.push_back(e);
}

// ---------------------------------------------------------------------------------------
// Totals

float TInjectionGroup::SumOfGenMaxMW() const { return Total<TGen>(*this, kGens, [](const TGen& g) { return g.MaxMW(); }); }
float TInjectionGroup::SumOfGenMinMW() const { return Total<TGen>(*this, kGens, [](const TGen& g) { return g.MinMW(); }); }
float TInjectionGroup::SumOfGenMaxMVAR() const {
  return Total<TGen>(*this, kGens, [](const TGen& g) { return g.PRIVATE_maxvar; });
}
float TInjectionGroup::SumOfGenMinMVAR() const {
  return Total<TGen>(*this, kGens, [](const TGen& g) { return g.PRIVATE_minvar; });
}
float TInjectionGroup::getTotalGenMW() const {
  return Total<TGen>(*this, kGens, [](const TGen& g) { return g.TermMW(false); });
}
float TInjectionGroup::getTotalGenMVR() const {
  return Total<TGen>(*this, kGens, [](const TGen& g) { return g.TermMvr(false); });
}
float TInjectionGroup::getTotalLoadMW() const {
  const bool dc = DC(*this);
  return Total<TBusLoad>(*this, kLoads, [dc](const TBusLoad& l) { return l.MW(dc); });
}
float TInjectionGroup::getTotalLoadMVR() const {
  const bool dc = DC(*this);
  return Total<TBusLoad>(*this, kLoads, [dc](const TBusLoad& l) { return l.MVR(dc); });
}
float TInjectionGroup::getTotalLoadDistMW() const {
  const bool dc = DC(*this);
  return Total<TBusLoad>(*this, kLoads, [dc](const TBusLoad& l) { return l.DistGenMW(dc); });
}
float TInjectionGroup::getTotalLoadDistMVR() const {
  const bool dc = DC(*this);
  return Total<TBusLoad>(*this, kLoads, [dc](const TBusLoad& l) { return l.DistGenMVR(dc); });
}
float TInjectionGroup::getTotalSShuntMW() const {
  return Total<TSwitchedSHunt>(*this, kShunts, [](const TSwitchedSHunt& s) { return s.MW(); });
}
float TInjectionGroup::getTotalSShuntMVR() const {
  return Total<TSwitchedSHunt>(*this, kShunts, [](const TSwitchedSHunt& s) { return s.MVR(); });
}
float TInjectionGroup::SumOfSShuntMaxMVAR() const {
  return Total<TSwitchedSHunt>(*this, kShunts, [](const TSwitchedSHunt& s) { return s.MaxMVR(false, false); });
}
float TInjectionGroup::SumOfSShuntMinMVAR() const {
  return Total<TSwitchedSHunt>(*this, kShunts, [](const TSwitchedSHunt& s) { return s.MinMVR(false, false); });
}
float TInjectionGroup::GetNetGenLoadInjection() const {
  return getTotalGenMW() - getTotalLoadMW() + getTotalLoadDistMW();
}

namespace {
bool AnyParticipant(const TInjectionGroup& g, TPartPointTypeSet kinds) {
  ks_ig::TLease<TPSElement*> parts;
  g.GetListOfParticipants(*parts, kinds);
  return std::any_of(parts->begin(), parts->end(), [](const TPSElement* e) { return e != nullptr; });
}
}  // namespace

bool TInjectionGroup::hasGen() const { return AnyParticipant(*this, kGens); }
bool TInjectionGroup::hasLoad() const { return AnyParticipant(*this, kLoads); }
bool TInjectionGroup::hasNoLoadNoShunt() const { return !AnyParticipant(*this, kLoads | kShunts); }

// The name speaks of off-line generators, so those are the ones zeroed.
void TInjectionGroup::zeroOffLineGenParticipations() {
  ks_ig::TLease<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(*points, kGens, true, nullptr);
  for (TPartPoint* p : *points)
    if (const auto* g = KsDynCast<TGen>(p->Participant); g != nullptr && !g->Online(false)) p->parFac = 0;
}

// ---------------------------------------------------------------------------------------
// Circular references and links

void TInjectionGroup::PerformCircularReferenceCheck() {
  CircularReferenceFound = false;
  if (ThePS != nullptr)
    for (const auto& g : ThePS->PartGroups) g->InjGroupNodeLabel = -1;
  InjGroupNodeLabel = 0;
  CircularReferenceFound = FindInjectionGroupCycle();
}

// Depth first with an explicit stack; labels: 0 the start group, -1 not yet searched, 1 searched.
// Groups outside the case (no container) are labelled as they are met.
bool TInjectionGroup::FindInjectionGroupCycle() {
  std::vector<TInjectionGroup*> stack{this};
  std::vector<TInjectionGroup*> labelled;
  bool found = false;
  const bool caseLabels = ThePS != nullptr;
  while (!stack.empty() && !found) {
    TInjectionGroup* g = stack.back();
    stack.pop_back();
    for (const auto& p : g->Points) {
      if (p->PointType != ppntInjGroup) continue;
      auto* nested = KsDynCast<TInjectionGroup>(p->Participant);
      if (nested == nullptr) continue;
      if (nested == this) {
        found = true;
        break;
      }
      const bool seen = caseLabels && nested->ThePS == ThePS
                            ? nested->InjGroupNodeLabel >= 0
                            : std::find(labelled.begin(), labelled.end(), nested) != labelled.end();
      if (seen) continue;
      nested->InjGroupNodeLabel = 1;
      labelled.push_back(nested);
      stack.push_back(nested);
    }
  }
  return found;
}

void TInjectionGroup::RelinkInjectionGroupPointers(std::vector<std::string>* messages) {
  if (ThePS == nullptr) return;
  for (std::size_t i = 0; i < Points.size();) {
    TPartPoint* p = Points[i].get();
    if (p->PointType != ppntInjGroupUnlinked) {
      ++i;
      continue;
    }
    const std::string name = !p->UnlinkedElement[4].empty() ? p->UnlinkedElement[4] : p->UnlinkedElement[2];
    TInjectionGroup* found = ThePS->FindInjectionGroupByName(name);
    if (found == nullptr) {
      if (messages != nullptr)
        messages->push_back("Warning: in injection group " + whoAmI(idNameNum, 0) + " the element " + name +
                            " is not known");
      ++i;
      continue;
    }
    const TParFacType pfType = p->PFType;
    const bool fixed = p->fFixedPF;
    const std::string reference = p->FieldOrModelExpressionName;
    const float factor = static_cast<float>(p->parFac);
    DeletePartPoint(p, true, false);
    AddPartPoint(found, factor, ppntInjGroup, pfType, fixed, reference);
  }
}

bool TInjectionGroup::ReadInjectionGroupElement(TPartPointType& elemType, const std::string& busText,
                                                const std::string& idText, TKsObject* candidate,
                                                TPSElement*& element, TBus*& theBus, std::string& errMsg) const {
  element = nullptr;
  theBus = nullptr;
  errMsg.clear();
  const std::string b = UpTrim(busText), d = UpTrim(idText);
  const TPartPointType linked = LinkedOf(elemType);
  if (linked == ppntInjGroup) {
    if (candidate != nullptr) {
      if (auto* g = KsDynCast<TInjectionGroup>(candidate); g != nullptr && UpTrim(g->fName) == d) element = g;
    } else if (ThePS != nullptr) {
      element = ThePS->FindInjectionGroupByName(d);
    }
    if (element == nullptr) errMsg = "Element injection group " + d + " not found";
  } else {
    std::int32_t number = 0;
    TBus* candidateBus = candidate != nullptr ? BusOf(KsDynCast<TPSElement>(candidate)) : nullptr;
    if (IntegerText(b, number)) {
      if (candidate != nullptr) theBus = candidateBus != nullptr && candidateBus->fnum == number ? candidateBus : nullptr;
      else if (ThePS != nullptr) theBus = ThePS->PSFindBus(number);
    } else if (candidate != nullptr) {
      if (candidateBus != nullptr && UpTrim(candidateBus->GetBusAUXStringID(1, "", false)) == b) theBus = candidateBus;
    } else if (ThePS != nullptr) {
      theBus = ThePS->FindBusByName_KV(b);
    }
    if (theBus == nullptr) {
      errMsg = "Element bus " + b + " not found";
    } else {
      const std::string id = d.substr(0, 2);
      if (candidate != nullptr) {
        if (linked == ppntBus) {
          element = theBus;
        } else if (auto* dev = KsDynCast<TPSShuntObject>(candidate);
                   dev != nullptr && OfKindClass(dev, linked) && UpTrim(dev->fID) == d) {
          element = dev;
        }
      } else {
        switch (linked) {
          case ppntGen: element = theBus->FindGen(id); break;
          case ppntLoad: element = Trim(id).empty() ? nullptr : theBus->BLFind(id); break;
          case ppntSShunt: element = theBus->SShuntFind(id); break;
          case ppntBus: element = theBus; break;
          default: break;
        }
      }
      if (element == nullptr) errMsg = "Element " + b + " " + d + " not found";
    }
  }
  if (element == nullptr) elemType = UnlinkedOf(elemType);
  return element != nullptr;
}

void TInjectionGroup::RestoreLinksOfUnlinkedElement(TKsObject* object) {
  for (const auto& pp : Points) {
    TPartPoint& p = *pp;
    if (!p.IsUnlinked()) continue;
    const auto fields = ReadFieldListString(p.UnlinkedElement[0], U' ');
    if (!fields || fields->empty()) continue;
    TPartPointType kind = ppntGen;
    if (!WordKind((*fields)[0], kind) || (object != nullptr && !OfKindClass(object, kind))) continue;
    std::string busField, idField;
    if (fields->size() > 5) {
      busField = (*fields)[1];
      idField = (*fields)[2];
    } else if (fields->size() > 4) {
      busField = (*fields)[1];
    } else {
      continue;
    }
    TPSElement* element = nullptr;
    TBus* bus = nullptr;
    std::string err;
    TPartPointType t = kind;
    if (!ReadInjectionGroupElement(t, busField, idField, object, element, bus, err)) continue;
    p.PointType = kind;
    p.Participant = element;
    element->AddAssocPartPoint(&p);
  }
}

TInjectionGroup* TInjectionGroup::FindInNewPS(TPowerSystem* newPS) const {
  return newPS != nullptr ? newPS->FindInjectionGroupByName(fName) : nullptr;
}
std::string TInjectionGroup::BuildArevaEMSKey(const std::string& delimiter) const { return fEMSType + delimiter + fName; }

// The trimmed name enclosed, the encloser doubled inside (and double quotes too under an apostrophe).
std::string TInjectionGroup::GetAUXIDString(const std::string& encloser) const {
  std::string out;
  const std::string name = Trim(fName);
  for (char c : name) {
    out += c;
    if ((!encloser.empty() && c == encloser[0]) || (encloser == "'" && c == '"')) out += c;
  }
  return encloser + out + encloser;
}

TPartPoint* TInjectionGroup::FindPartPointFromPartPointKeyFields(TPartPointType type, std::int32_t busNumber,
                                                                 const std::string& idText) const {
  for (const auto& p : Points) {
    if (p->PointType != type || p->Participant == nullptr) continue;
    if (type == ppntInjGroup) {
      if (const auto* g = KsDynCast<TInjectionGroup>(p->Participant); g != nullptr && UpTrim(g->fName) == UpTrim(idText))
        return p.get();
      continue;
    }
    const TBus* bus = BusOf(p->Participant);
    if (bus == nullptr || bus->fnum != busNumber) continue;
    if (type == ppntBus) return p.get();
    if (const auto* d = KsDynCast<TPSShuntObject>(p->Participant); d != nullptr && UpTrim(d->fID) == UpTrim(idText))
      return p.get();
  }
  return nullptr;
}
