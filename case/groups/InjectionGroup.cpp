#include "case/groups/InjectionGroup.h"

#include <algorithm>
#include <iterator>

#include "platform/StrUtils.h"

KS_CLASS_IMPL(TPartPoint, .Name = "PartPoint", .PrettyName = "Participation Point")
KS_CLASS_IMPL(TGenPartPoint, .Name = "PartPointGen", .PrettyName = "Participation Point Generator")
KS_CLASS_IMPL(TLoadPartPoint, .Name = "PartPointLoad", .PrettyName = "Participation Point Load")
KS_CLASS_IMPL(TSShuntPartPoint, .Name = "PartPointShunt", .PrettyName = "Participation Point Shunt")
KS_CLASS_IMPL(TBusPartPoint, .Name = "PartPointBus", .PrettyName = "Participation Point Bus")
KS_CLASS_IMPL(TInjectionGroupPartPoint, .Name = "PartPointInjectionGroup",
              .PrettyName = "Participation Point Injection Group")
KS_CLASS_IMPL(TInjectionGroup, .Name = "InjectionGroup", .PrettyName = "Injection Group", .Path = "Aggregations")
KS_CLASS_IMPL(TBusHub, .Name = "BusHub", .PrettyName = "Bus Hub")

namespace {
constexpr const char* kPointTypeBase[] = {"GEN", "LOAD", "GEN", "LOAD", "SHUNT", "SHUNT", "INJECTIONGROUP",
                                         "INJECTIONGROUP", "BUS", "BUS"};
constexpr const char* kParFacTypeTexts[] = {"SPECIFIED",     "MAX GEN INC",   "MAX GEN DEC",
                                            "MAX GEN MW",    "LOAD MW",       "MAX SHUNT INC",
                                            "MAX SHUNT DEC", "MAX SHUNT MVAR"};
}  // namespace

std::string PPointTypeToString(TPartPointType type) {
  const auto i = static_cast<std::size_t>(type);
  if (i >= std::size(kPointTypeBase)) return {};
  return std::string(kPointTypeBase[i]) + (IsUnlinkedPartPointType(type) ? " UNLINKED" : "");
}

bool StringToPPointType(const std::string& text, TPartPointType& type) {
  const std::string key = UpperCase(Trim(text));
  for (std::size_t i = 0; i < std::size(kPointTypeBase); ++i) {
    if (PPointTypeToString(static_cast<TPartPointType>(i)) != key) continue;
    type = static_cast<TPartPointType>(i);
    return true;
  }
  return false;
}

// A field-based factor is named by its reference text, kept on the point.
std::string ParFacTypeToString(TParFacType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < std::size(kParFacTypeTexts) ? kParFacTypeTexts[i] : std::string();
}

// ---------------------------------------------------------------------------------------
// Points

TPartPoint::TPartPoint(TInjectionGroup* group, TPSElement* participant, double factor, TPartPointType type,
                       TParFacType pfType, bool fixedPF, const std::string& fieldName)
    : parFac(factor), fAvailParFac(factor), fFixedPF(fixedPF), TheGroup(group), PointType(type),
      Participant(IsUnlinkedPartPointType(type) ? nullptr : participant), PFType(pfType),
      FieldOrModelExpressionName(fieldName) {
  if (Participant != nullptr) Participant->AddAssocPartPoint(this);
}

TPartPoint::~TPartPoint() {
  if (Participant != nullptr) Participant->RemoveAssocPartPoint(this);
}

// Computed factor types need the members' data; until then the stored factor is in force.
double TPartPoint::GetParFac(TCTGEvaluatePartPointsType) { return parFac; }
double TPartPoint::GetNormalizedParFac() const {
  const TInjectionGroup* group = RequestingGroup != nullptr ? RequestingGroup : TheGroup;
  if (group == nullptr) return 0;
  double sum = 0;
  for (const auto& p : group->Points) sum += p->parFac;
  return sum != 0 ? parFac / sum : 0.0;
}

// ---------------------------------------------------------------------------------------
// The group

TInjectionGroup::~TInjectionGroup() { ClearPartPoints(); }

TPartPoint* TInjectionGroup::AddPartPoint(TPSElement* element, double factor, TPartPointType elemType,
                                          TParFacType pfType, bool fixedPF, const std::string& fieldName) {
  std::unique_ptr<TPartPoint> point;
  switch (elemType) {
    case ppntGen: point = std::make_unique<TGenPartPoint>(this, element, factor, elemType, pfType, fixedPF, fieldName); break;
    case ppntLoad: point = std::make_unique<TLoadPartPoint>(this, element, factor, elemType, pfType, fixedPF, fieldName); break;
    case ppntSShunt: point = std::make_unique<TSShuntPartPoint>(this, element, factor, elemType, pfType, fixedPF, fieldName); break;
    case ppntBus: point = std::make_unique<TBusPartPoint>(this, element, factor, elemType, pfType, fixedPF, fieldName); break;
    case ppntInjGroup:
      point = std::make_unique<TInjectionGroupPartPoint>(this, element, factor, elemType, pfType, fixedPF, fieldName);
      break;
    default: point = std::make_unique<TPartPoint>(this, element, factor, elemType, pfType, fixedPF, fieldName); break;
  }
  Points.push_back(std::move(point));
  if (elemType == ppntInjGroup) PerformCircularReferenceCheck();
  return Points.back().get();
}

bool TInjectionGroup::DeletePartPoint(TPartPoint*& point, bool, bool checkCircularReferences) {
  const auto it = std::find_if(Points.begin(), Points.end(), [point](const auto& p) { return p.get() == point; });
  if (it == Points.end()) return false;
  const bool wasGroup = point->PointType == ppntInjGroup;
  Points.erase(it);
  point = nullptr;
  if (checkCircularReferences && wasGroup) PerformCircularReferenceCheck();
  return true;
}

void TInjectionGroup::ClearPartPoints() { Points.clear(); }

// Keys of members are compared once members expose bus numbers and IDs.
TPartPoint* TInjectionGroup::FindPartPointFromPartPointKeyFields(TPartPointType, std::int32_t, const std::string&) const {
  return nullptr;
}

bool TInjectionGroup::ContainsObject(const TKsObject* element) const {
  if (element == nullptr) return false;
  return std::any_of(Points.begin(), Points.end(), [element](const auto& p) { return p->Participant == element; });
}

bool TInjectionGroup::HasUnlinkedElements() const {
  return std::any_of(Points.begin(), Points.end(), [](const auto& p) { return p->IsUnlinked(); });
}

// Stored keys are matched once members expose theirs.
void TInjectionGroup::RestoreLinksOfUnlinkedElement(TKsObject*) {}
bool TInjectionGroup::OverlapsThisBusGroup(const TBusGroup*) const { return false; }

// Walks nested groups with an explicit stack; a group already seen is not entered again.
void TInjectionGroup::GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list) const {
  std::vector<const TInjectionGroup*> stack{this}, seen{this};
  while (!stack.empty()) {
    const TInjectionGroup* g = stack.back();
    stack.pop_back();
    for (const auto& p : g->Points) {
      if (p->Participant == nullptr) continue;
      const auto* nested = p->PointType == ppntInjGroup ? dynamic_cast<const TInjectionGroup*>(p->Participant) : nullptr;
      if (nested == nullptr) {
        list.push_back(p->Participant);
      } else if (std::find(seen.begin(), seen.end(), nested) == seen.end()) {
        seen.push_back(nested);
        stack.push_back(nested);
      }
    }
  }
}

// Buses of members are listed once members expose their buses.
std::vector<TBus*> TInjectionGroup::GetBusList() const { return {}; }
TArea* TInjectionGroup::MostCommonArea() const { return nullptr; }
std::string TInjectionGroup::BuildArevaEMSKey(const std::string& delimiter) const { return fEMSType + delimiter + fName; }

std::string TInjectionGroup::GetAUXIDString(const std::string& encloser) const {
  std::string out;
  for (char c : Trim(fName)) {
    const std::string one(1, c);
    out += one;
    if (!encloser.empty() && one == encloser) out += one;
    else if (encloser == "'" && c == '"') out += one;
  }
  return encloser + out + encloser;
}

// A group reaches itself through nested groups when a walk from it comes back to it.
void TInjectionGroup::PerformCircularReferenceCheck() {
  CircularReferenceFound = false;
  std::vector<const TInjectionGroup*> stack, seen;
  const auto pushNested = [&](const TInjectionGroup* g) {
    for (const auto& p : g->Points) {
      if (p->PointType != ppntInjGroup || p->Participant == nullptr) continue;
      const auto* nested = dynamic_cast<const TInjectionGroup*>(p->Participant);
      if (nested == nullptr) continue;
      if (nested == this) CircularReferenceFound = true;
      if (std::find(seen.begin(), seen.end(), nested) == seen.end()) {
        seen.push_back(nested);
        stack.push_back(nested);
      }
    }
  };
  pushNested(this);
  while (!stack.empty() && !CircularReferenceFound) {
    const TInjectionGroup* g = stack.back();
    stack.pop_back();
    pushNested(g);
  }
}

void TInjectionGroup::InitializeCacheParticipants(std::vector<TPSElement*>*& list) { list = new std::vector<TPSElement*>(); }
void TInjectionGroup::FinalizeCacheParticipants(std::vector<TPSElement*>*& list) {
  delete list;
  list = nullptr;
}
void TInjectionGroup::InitializeCachePartPoints(std::vector<TPartPoint*>*& list) { list = new std::vector<TPartPoint*>(); }
void TInjectionGroup::FinalizeCachePartPoints(std::vector<TPartPoint*>*& list) {
  delete list;
  list = nullptr;
}

void TInjectionGroup::GetListOfParticipants(std::vector<TPSElement*>& list, TPartPointTypeSet ofType) const {
  list.clear();
  if (CircularReferenceFound) return;
  std::vector<TPartPoint*> points;
  GetListOfInjectionGroupPartPoints(points, ofType, true, const_cast<TInjectionGroup*>(this));
  for (TPartPoint* p : points)
    if (p->Participant != nullptr) list.push_back(p->Participant);
}

// Nested groups are flattened with an explicit stack; the empty set means every kind.
void TInjectionGroup::GetListOfInjectionGroupPartPoints(std::vector<TPartPoint*>& list, TPartPointTypeSet ofType,
                                                        bool flatten, TInjectionGroup* requestingGroup) const {
  list.clear();
  const auto wanted = [ofType](TPartPointType t) { return ofType == 0 || (ofType & PartPointTypeBit(t)) != 0; };
  std::vector<const TInjectionGroup*> stack{this}, seen{this};
  while (!stack.empty()) {
    const TInjectionGroup* g = stack.back();
    stack.pop_back();
    for (const auto& p : g->Points) {
      const auto* nested = (flatten && p->PointType == ppntInjGroup) ? dynamic_cast<const TInjectionGroup*>(p->Participant) : nullptr;
      if (nested != nullptr) {
        if (std::find(seen.begin(), seen.end(), nested) == seen.end()) {
          seen.push_back(nested);
          stack.push_back(nested);
        }
        continue;
      }
      if (!wanted(p->PointType)) continue;
      p->RequestingGroup = requestingGroup;
      list.push_back(p.get());
    }
  }
}

// ---- Factors and shifting: nothing moves until members' powers are reachable.
void TInjectionGroup::SetAvailParFac(float, bool, bool, bool, TPartPointTypeSet) {
  for (const auto& p : Points) p->fAvailParFac = 0;
}
bool TInjectionGroup::IsThereAvailParFac(int) { return AssumeHasSomePFAvailable; }
void TInjectionGroup::ResetIGInitPF() {}
void TInjectionGroup::SetGenLoadMWSetpointsToPresentValues() {}
bool TInjectionGroup::InSameIsland(TBus*& groupIslandSlack, bool& pointsAvailable, int) const {
  groupIslandSlack = nullptr;
  pointsAvailable = false;
  return false;
}
double TInjectionGroup::ShiftPower(double, float, bool, bool& maxedOut, bool, bool, bool, bool, TIGEconMeritOrderType,
                                   bool, float) {
  maxedOut = true;
  return 0;
}
bool TInjectionGroup::ReportLimits(const TKsObject*) const { return false; }
void TInjectionGroup::OpenOrCloseForCTGAction(bool& powerFlowNeeded, TYBusStorage*, std::uint8_t, TPartPointTypeSet,
                                              double& mwChange) {
  powerFlowNeeded = false;
  mwChange = 0;
}
void TInjectionGroup::DoEvaluatePartPointsForCTG(std::map<TKsObject*, double>&, std::map<TKsObject*, double>&) {}
TInjectionGroup* TInjectionGroup::FindInNewPS(TPowerSystem*) const { return nullptr; }
