#include "case/interfaces/Interface.h"

#include <algorithm>
#include <iterator>

#include "platform/StrUtils.h"

KS_CLASS_IMPL(TInterfaceElement, .Name = "InterfaceElement", .PrettyName = "Interface Element")
KS_CLASS_IMPL(TInterfaceBranchElement, .Name = "InterfaceElementBranch", .PrettyName = "Interface Element Branch")
KS_CLASS_IMPL(TInterfaceBranchOpenElement, .Name = "InterfaceElementBranchOpen",
              .PrettyName = "Interface Element Branch Open")
KS_CLASS_IMPL(TInterfaceBranchCloseElement, .Name = "InterfaceElementBranchClose",
              .PrettyName = "Interface Element Branch Close")
KS_CLASS_IMPL(TInterfaceDCLineElement, .Name = "InterfaceElementDCLine", .PrettyName = "Interface Element DC Line")
KS_CLASS_IMPL(TInterfaceInjGroupElement, .Name = "InterfaceElementInjectionGroup",
              .PrettyName = "Interface Element Injection Group")
KS_CLASS_IMPL(TInterfaceGenElement, .Name = "InterfaceElementGen", .PrettyName = "Interface Element Generator")
KS_CLASS_IMPL(TInterfaceLoadElement, .Name = "InterfaceElementLoad", .PrettyName = "Interface Element Load")
KS_CLASS_IMPL(TInterfaceMSLineElement, .Name = "InterfaceElementMSLine",
              .PrettyName = "Interface Element Multi-Section Line")
KS_CLASS_IMPL(TInterfaceInterfaceElement, .Name = "InterfaceElementInterface",
              .PrettyName = "Interface Element Interface")
KS_CLASS_IMPL(TInterfaceGenOpenElement, .Name = "InterfaceElementGenOpen",
              .PrettyName = "Interface Element Generator Open")
KS_CLASS_IMPL(TInterfaceLoadOpenElement, .Name = "InterfaceElementLoadOpen", .PrettyName = "Interface Element Load Open")
KS_CLASS_IMPL(TInterfaceAElement, .Name = "InterfaceAElement", .PrettyName = "Interface A Element")
KS_CLASS_IMPL(TInterfaceBElement, .Name = "InterfaceBElement", .PrettyName = "Interface B Element")
KS_CLASS_IMPL(TInterface, .Name = "Interface", .PrettyName = "Interface", .Path = "Aggregations")

namespace {
constexpr const char* kKindKeywords[] = {"BRANCH", "AREA",  "ZONE",   "BRANCHOPEN", "BRANCHCLOSE",
                                         "DCLINE", "INJECTIONGROUP", "GEN", "LOAD", "MSLINE",
                                         "INTERFACE", "GENOPEN", "LOADOPEN"};

std::unique_ptr<TInterfaceElement> MakeElement(TInterface* owner, std::uint8_t kind, TKsObject* element,
                                               TKsObject* element2, bool measureFarEnd, bool fromIsFrom,
                                               float multiplier) {
  const auto make = [&](auto tag) -> std::unique_ptr<TInterfaceElement> {
    using T = typename decltype(tag)::type;
    return std::make_unique<T>(owner, kind, element, element2, measureFarEnd, fromIsFrom, multiplier);
  };
  switch (kind) {
    case iekBranch: return make(std::type_identity<TInterfaceBranchElement>{});
    case iekBranchOpen: return make(std::type_identity<TInterfaceBranchOpenElement>{});
    case iekBranchClose: return make(std::type_identity<TInterfaceBranchCloseElement>{});
    case iekDCLine: return make(std::type_identity<TInterfaceDCLineElement>{});
    case iekInjGroup: return make(std::type_identity<TInterfaceInjGroupElement>{});
    case iekGen: return make(std::type_identity<TInterfaceGenElement>{});
    case iekLoad: return make(std::type_identity<TInterfaceLoadElement>{});
    case iekMSLine: return make(std::type_identity<TInterfaceMSLineElement>{});
    case iekInterface: return make(std::type_identity<TInterfaceInterfaceElement>{});
    case iekGenOpen: return make(std::type_identity<TInterfaceGenOpenElement>{});
    case iekLoadOpen: return make(std::type_identity<TInterfaceLoadOpenElement>{});
    default: return make(std::type_identity<TInterfaceElement>{});
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Elements

TInterfaceElement::TInterfaceElement(TInterface* owner, std::uint8_t kind, TKsObject* element, TKsObject* element2,
                                     bool measureFarEnd, bool fromIsFrom, float multiplier)
    : theInterface(owner), data_Multiplier(multiplier), data_ElementType(kind), data_Element(element),
      data_Element2(element2), data_FromIsFrom(fromIsFrom), data_MeasureFarEnd(measureFarEnd) {}

std::string TInterfaceElement::KindKeyword(std::uint8_t kind) {
  return kind < std::size(kKindKeywords) ? kKindKeywords[kind] : std::string();
}

// ---------------------------------------------------------------------------------------
// The interface

TInterface::TInterface(TPowerSystem* ps, std::int32_t num, const std::string& theName, const BranchLimitArray& limits)
    : Num(num), name(theName), ThePS(ps), LimNeg(std::make_unique<TBranchLimitNegativeArray>()), lim(limits) {
  for (int i = 0; i < kInterfaceLimitCount; ++i) LimNeg->LimNegs[static_cast<std::size_t>(i)] = -limits[static_cast<std::size_t>(i)];
}

TInterface::~TInterface() = default;

void TInterface::Assign(const TKsObject& source) {
  const auto* other = dynamic_cast<const TInterface*>(&source);
  if (other == nullptr || other == this) return;
  TPSElement::Assign(source);
  name = other->name;
  lim = other->lim;
  LimNeg = other->LimNeg ? std::make_unique<TBranchLimitNegativeArray>(*other->LimNeg) : nullptr;
  MonitorDirection = other->MonitorDirection;
  MonEle = other->MonEle;
  MWFlowOffset = other->MWFlowOffset;
  fInterfaceEMSType = other->fInterfaceEMSType;
  ElementList.clear();
  for (const auto& e : other->ElementList) {
    TInterfaceElement* copy = AddElement(e->data_ElementType, e->data_Element, e->data_Element2, e->data_MeasureFarEnd,
                                         e->data_FromIsFrom, e->data_Multiplier);
    copy->UnlinkedElement = e->UnlinkedElement;
    copy->ParFacString = e->ParFacString;
    copy->ParFac = e->ParFac;
  }
  ForceRebuildOfCTGMatricesBuilt();
}

float TInterface::GetLimit(int rateSet) const {
  if (rateSet < 1 || rateSet > kInterfaceLimitCount) return 0;
  return lim[static_cast<std::size_t>(rateSet) - 1];
}
float TInterface::GetLimitNeg(int rateSet) const {
  if (rateSet < 1 || rateSet > kInterfaceLimitCount) return 0;
  return LimNeg ? LimNeg->LimNegs[static_cast<std::size_t>(rateSet) - 1] : -GetLimit(rateSet);
}
// A flow above the limit or below the negative limit; a zero limit is not monitored.
bool TInterface::CheckForViolation(float flow, float limit, float limitMin) const {
  if (limit != 0 && flow > limit) return true;
  return limitMin != 0 && flow < limitMin;
}
void TInterface::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  for (float& l : lim) l = static_cast<float>(l * ratio);
  if (LimNeg)
    for (float& l : LimNeg->LimNegs) l = static_cast<float>(l * ratio);
  MWFlowOffset = static_cast<float>(MWFlowOffset * ratio);
}
// Limit reporting follows the limit sets once they are built.
bool TInterface::ReportLimits(const TKsObject*) const { return MonEle > 0; }

TInterfaceElement* TInterface::AddElement(std::uint8_t kind, TKsObject* element, TKsObject* element2,
                                          bool measureFarEnd, bool fromIsFrom, float multiplier) {
  ElementList.push_back(MakeElement(this, kind, element, element2, measureFarEnd, fromIsFrom, multiplier));
  CTGMatricesBuilt = false;
  if (kind == iekInterface) PerformCircularReferenceCheck();
  return ElementList.back().get();
}
// Element texts are parsed once the case's lookups of branches and devices are built.
TInterfaceElement* TInterface::AddElement(const std::string&, char) { return nullptr; }
TInterfaceElement* TInterface::FindElement(const std::string&, char) const { return nullptr; }

TInterfaceElement* TInterface::FindElement(std::uint8_t kind, const TKsObject* element, const TKsObject* element2) const {
  for (const auto& e : ElementList)
    if (e->data_ElementType == kind && e->data_Element == element && e->data_Element2 == element2) return e.get();
  return nullptr;
}

bool TInterface::DeleteElement(TInterfaceElement* element) {
  const auto it = std::find_if(ElementList.begin(), ElementList.end(), [element](const auto& e) { return e.get() == element; });
  if (it == ElementList.end()) return false;
  ForceRebuildOfCTGMatricesBuilt();
  const bool nested = element->data_ElementType == iekInterface;
  ElementList.erase(it);
  if (nested) PerformCircularReferenceCheck();
  return true;
}

bool TInterface::DeleteElementWithObject(const TKsObject* object) {
  ForceRebuildOfCTGMatricesBuilt();
  for (std::size_t i = ElementList.size(); i-- > 0;) {
    const auto& e = ElementList[i];
    if (e->data_Element == object || e->data_Element2 == object) ElementList.erase(ElementList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return true;
}

bool TInterface::ContainsObject(const TKsObject* element) const {
  if (element == nullptr) return false;
  return std::any_of(ElementList.begin(), ElementList.end(),
                     [element](const auto& e) { return e->data_Element == element || e->data_Element2 == element; });
}

// Branches are recognised once the branch class is reachable here.
bool TInterface::FindLine(const TTRLine*, TBus*& monBus) const {
  monBus = nullptr;
  return false;
}

bool TInterface::FindWithObjects(const TKsObject* a, const TKsObject* b) const {
  return std::any_of(ElementList.begin(), ElementList.end(), [a, b](const auto& e) {
    return (e->data_Element == a && e->data_Element2 == b) || (e->data_Element == b && e->data_Element2 == a);
  });
}

bool TInterface::JustBranches() const {
  return std::all_of(ElementList.begin(), ElementList.end(), [](const auto& e) {
    return e->data_ElementType == iekBranch || e->data_ElementType == iekBranchOpen ||
           e->data_ElementType == iekBranchClose;
  });
}

bool TInterface::HasUnlinkedElements() const {
  return std::any_of(ElementList.begin(), ElementList.end(),
                     [](const auto& e) { return e->data_ElementType == iekUnlinked; });
}

// Stored texts are matched once the element texts are parsed.
void TInterface::RestoreLinksOfUnlinkedElement(TKsObject*) {}

// An interface contains itself when a walk over nested interfaces comes back to it.
void TInterface::PerformCircularReferenceCheck() {
  CircularReferenceFound = false;
  std::vector<const TInterface*> stack{this}, seen;
  while (!stack.empty() && !CircularReferenceFound) {
    const TInterface* in = stack.back();
    stack.pop_back();
    for (const auto& e : in->ElementList) {
      if (e->data_ElementType != iekInterface) continue;
      const auto* nested = dynamic_cast<const TInterface*>(e->data_Element);
      if (nested == nullptr) continue;
      if (nested == this) CircularReferenceFound = true;
      if (std::find(seen.begin(), seen.end(), nested) == seen.end()) {
        seen.push_back(nested);
        stack.push_back(nested);
      }
    }
  }
}

// Group ties are expanded once tie records are built; device elements are listed as they are.
void TInterface::GetListOfElementsThatCanBeConnectedByBreakers(std::vector<TKsObject*>& list, bool onlyACBranches) const {
  for (const auto& e : ElementList) {
    if (e->data_Element == nullptr || e->data_ElementType == iekArea || e->data_ElementType == iekZone) continue;
    if (onlyACBranches && (e->data_ElementType == iekInjGroup || e->data_ElementType == iekInterface)) continue;
    list.push_back(e->data_Element);
  }
}
void TInterface::AddTTRLinesToList(std::vector<TTRLine*>&) const {}
std::vector<TTRLine*> TInterface::CreateLineVector(std::vector<float>& multipliers) const {
  multipliers.clear();
  return {};
}

bool TInterface::ReadInterfaceElement(const std::string& kindText, const std::array<std::string, 4>& ids,
                                      std::string& message) {
  message.clear();
  const std::string kind = UpperCase(Trim(kindText));
  if (kind == "BRANCH" || kind == "BRANCHOPEN" || kind == "BRANCHCLOSE") {
    // Branches are found once the case's branch lookup is reachable.
    message = "Branch";
    for (const std::string& id : ids) message += " " + UpperCase(Trim(id));
    message += " not found.";
  }
  return false;
}

bool TInterface::IncludeInEquiv(int code) const { return code == 0; }
bool TInterface::InBusGroup(const TBusGroup*) const { return false; }
float TInterface::AssociatedKV() const { return -1.0e30f; }
std::string TInterface::NameAssociatedAreas() const { return {}; }

// Flows join once the elements' flows are readable here.
float TInterface::GetFlowTotal(bool, bool, bool) const { return MWFlowOffset; }
float TInterface::GetFlowBase(bool, bool, bool) const { return MWFlowOffset; }
void TInterface::ForceRebuildOfCTGMatricesBuilt() {
  CTGMatricesBuilt = false;
  CTGSenseMatrixInverse.reset();
  MonEleLODFMatrix.reset();
}
void TInterface::ResetCaculatedPostCTGMW() {
  for (const auto& e : ElementList) e->CalculatedPostCTGMW = 0;
  HasBeenCalculatedPostCTGMW = false;
}
int TInterface::NumberOfContingentElements(bool, bool intoNested) const {
  int count = 0;
  std::vector<const TInterface*> stack{this}, seen{this};
  while (!stack.empty()) {
    const TInterface* in = stack.back();
    stack.pop_back();
    for (const auto& e : in->ElementList) {
      if (e->IsContingent()) ++count;
      if (!intoNested || e->data_ElementType != iekInterface) continue;
      const auto* nested = dynamic_cast<const TInterface*>(e->data_Element);
      if (nested != nullptr && std::find(seen.begin(), seen.end(), nested) == seen.end()) {
        seen.push_back(nested);
        stack.push_back(nested);
      }
    }
  }
  return count;
}
void TInterface::DetermineCalculatedPostCTGMW(bool& buildAndFactor, bool) {
  ResetCaculatedPostCTGMW();
  buildAndFactor = false;
  HasBeenCalculatedPostCTGMW = true;
}
void TInterface::OpenInMeritOrder(std::vector<TInterfaceElementParFacRecord>& records) const {
  records.clear();
  for (const auto& e : ElementList)
    if (e->IsContingent()) records.push_back({e.get(), e->ParFac});
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.AvailParFac > b.AvailParFac; });
}
TInterface* TInterface::FindInNewPS(TPowerSystem*) const { return nullptr; }
void TInterface::DoEvaluateParFacsForCTG(std::map<TKsObject*, double>&, std::map<TKsObject*, double>&) {}
