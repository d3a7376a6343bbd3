#include "case/interfaces/Interface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroup.h"
#include "case/hvdc/DCLine.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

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
  LimNeg->LimMaxs = &lim;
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
  if (LimNeg) LimNeg->LimMaxs = &lim;  // linked to this interface's own limits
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
  return LimNeg && LimNeg->GetNegLimitUse(rateSet) ? LimNeg->GetNegLimit(rateSet) : -GetLimit(rateSet);
}
void TInterface::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  for (float& l : lim) l = static_cast<float>(l * ratio);
  if (LimNeg)
    for (float& l : LimNeg->LimNegs) l = static_cast<float>(l * ratio);
  MWFlowOffset = static_cast<float>(MWFlowOffset * ratio);
}

TInterfaceElement* TInterface::AddElement(std::uint8_t kind, TKsObject* element, TKsObject* element2,
                                          bool measureFarEnd, bool fromIsFrom, float multiplier) {
  ElementList.push_back(MakeElement(this, kind, element, element2, measureFarEnd, fromIsFrom, multiplier));
  CTGMatricesBuilt = false;
  if (kind == iekInterface) PerformCircularReferenceCheck();
  return ElementList.back().get();
}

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



bool TInterface::FindWithObjects(const TKsObject* a, const TKsObject* b) const {
  return std::any_of(ElementList.begin(), ElementList.end(), [a, b](const auto& e) {
    return (e->data_Element == a && e->data_Element2 == b) || (e->data_Element == b && e->data_Element2 == a);
  });
}

bool TInterface::JustBranches() const {
  return std::all_of(ElementList.begin(), ElementList.end(),
                     [](const auto& e) { return e->data_ElementType == iekBranch; });
}

bool TInterface::HasUnlinkedElements() const {
  return std::any_of(ElementList.begin(), ElementList.end(),
                     [](const auto& e) { return e->data_ElementType == iekUnlinked; });
}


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

// ---------------------------------------------------------------------------------------
// Negative limits

bool TBranchLimitNegativeArray::GetNegLimitUse(int i) const {
  if (i < 1 || i > kInterfaceLimitCount) return false;
  const int bit = i - 1;
  return (UseBytes[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1u;
}
void TBranchLimitNegativeArray::SetNegLimitUse(int i, bool use) {
  if (i < 1 || i > kInterfaceLimitCount) return;
  const int bit = i - 1;
  auto& b = UseBytes[static_cast<std::size_t>(bit / 8)];
  const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
  b = use ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
}
float TBranchLimitNegativeArray::GetNegLimit(int i) const {
  if (i < 1 || i > kInterfaceLimitCount) return 0;
  if (GetNegLimitUse(i)) return LimNegs[static_cast<std::size_t>(i) - 1];
  return LimMaxs != nullptr ? -(*LimMaxs)[static_cast<std::size_t>(i) - 1] : 0.0f;
}
void TBranchLimitNegativeArray::SetNegLimit(int i, float value) {
  if (i >= 1 && i <= kInterfaceLimitCount) LimNegs[static_cast<std::size_t>(i) - 1] = value;
}
void TBranchLimitNegativeArray::CreateFromStream(TKsRecordReader& r, const BranchLimitArray* maxLimits) {
  LimMaxs = maxLimits;
  UseBytes = {};
  const std::int32_t n = r.ReadCount32(1);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint8_t b = r.ReadByte();
    if (i < static_cast<std::int32_t>(UseBytes.size())) UseBytes[static_cast<std::size_t>(i)] = b;
  }
  const std::int32_t m = r.ReadCount32(4);
  for (std::int32_t i = 0; i < m; ++i) {
    const float limit = r.ReadSingle();
    if (i < kInterfaceLimitCount) LimNegs[static_cast<std::size_t>(i)] = limit;
  }
  for (std::int32_t i = m; i < kInterfaceLimitCount; ++i)
    LimNegs[static_cast<std::size_t>(i)] = maxLimits != nullptr ? -(*maxLimits)[static_cast<std::size_t>(i)] : 0.0f;
}
void TBranchLimitNegativeArray::StoreNegLimits(TKsRecordWriter& w) const {
  w.WriteInteger(static_cast<std::int32_t>(UseBytes.size()));
  for (std::uint8_t b : UseBytes) w.WriteByte(b);
  w.WriteInteger(kInterfaceLimitCount);
  for (float l : LimNegs) w.WriteSingle(l);
}

// ---------------------------------------------------------------------------------------
// The interface record

namespace {
constexpr std::int32_t kFirstNumberVersion = 13;
constexpr std::int32_t kFirstExtraLimitsVersion = 95;
constexpr std::int32_t kFirstNegLimitsVersion = 436;
constexpr std::int32_t kFirstF1Version = 27;
constexpr std::int32_t kMemoVersion = 64;
constexpr std::int32_t kFirstMonEleVersion = 28;
constexpr std::int32_t kFirstLongMonEleVersion = 389;
constexpr std::int32_t kFirstMatricesVersion = 62;
constexpr std::int32_t kFirstOptionsVersion = 9;
constexpr std::int32_t kFirstF2Version = 23;
constexpr std::int32_t kFirstCostVersion = 24;
constexpr std::int32_t kFirstOffsetVersion = 112;
constexpr std::int32_t kFirstElementFlagsVersion = 25;
constexpr std::int32_t kFirstMultiplierVersion = 80;
constexpr std::int32_t kFirstKeyedDevicesVersion = 79;
constexpr std::int32_t kFirstNestedNameVersion = 162;
constexpr std::int32_t kFirstUnlinkedVersion = 161;
constexpr std::int32_t kFirstMSLineVersion = 139;
constexpr std::int32_t kFirstOpenDeviceVersion = 481;
constexpr std::int32_t kFirstParticipationVersion = 413;
constexpr std::int32_t kFirstPostCTGVersion = 464;
constexpr std::int32_t kLastOldViolationVersion = 424;
constexpr std::int32_t kFirstOldViolationVersion = 68;
constexpr std::size_t kOldNameLength = 24;
constexpr std::size_t kOldestNameLength = 12;
constexpr std::size_t kIDLength = 2;

std::string ReadShortString(TKsRecordReader& r, std::size_t width) {
  const std::size_t n = std::min<std::size_t>(r.ReadByte(), width);
  std::string text;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = static_cast<char>(r.ReadByte());
    if (i < n) text += c;
  }
  return text;
}
void WriteShortString(TKsRecordWriter& w, const std::string& text, std::size_t width) {
  const std::string cut = text.substr(0, std::min(text.size(), width));
  w.WriteByte(static_cast<std::uint8_t>(cut.size()));
  for (std::size_t i = 0; i < width; ++i) w.WriteByte(i < cut.size() ? static_cast<std::uint8_t>(cut[i]) : 0);
}
// Kinds whose A, B and C are written as zero numbers and one blank before keyed devices.
bool KeyedDevice(std::uint8_t kind) {
  return kind == iekDCLine || kind == iekGen || kind == iekLoad || kind == iekGenOpen || kind == iekLoadOpen;
}
bool ElementWrittenAt(const TInterfaceElement& e, std::int32_t v) {
  const std::uint8_t k = e.data_ElementType;
  if (k == iekUnlinked) return v >= kFirstUnlinkedVersion;
  if (k < iekMSLine) return true;
  if (k == iekMSLine || k == iekInterface) return v >= kFirstMSLineVersion;
  if (k == iekGenOpen || k == iekLoadOpen) return v >= kFirstOpenDeviceVersion;
  return false;
}
// The weight of an unlinked element's text: the third item, or the second of exactly two.
float UnlinkedMultiplier(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  for (char c : text + ' ') {
    if (c == ' ') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  const auto number = [](const std::string& t, float& value) {
    try {
      std::size_t used = 0;
      value = std::stof(t, &used);
      return used == t.size();
    } catch (const std::exception&) {
      return false;
    }
  };
  float value = 1;
  if (items.size() >= 3 && number(items[2], value)) return value;
  if (items.size() == 2 && number(items[1], value)) return value;
  return 1.0f;
}
[[noreturn]] void RefuseUnreadBlock() { throw EReadError("File Format is Incorrect"); }
}  // namespace

TInterface::TInterface(TKsRecordReader& r, TPowerSystem* ps, bool useOldNames)
    : TPSElement(r), ThePS(ps), LimNeg(std::make_unique<TBranchLimitNegativeArray>()) {
  const std::int32_t v = r.Version();
  if (v >= kFirstNumberVersion) {
    const std::int32_t number = r.ReadInteger();
    UseNames = number < 0;
    Num = number < 0 ? -number : number;
    name = r.ReadString();
  } else {
    name = ReadShortString(r, useOldNames ? kOldestNameLength : kOldNameLength);
  }
  for (int i = 0; i < 3; ++i) lim[static_cast<std::size_t>(i)] = r.ReadSingle();
  if (v >= kFirstExtraLimitsVersion) {
    const std::uint8_t n = r.ReadByte();
    for (int i = 0; i < n; ++i) {
      const float limit = r.ReadSingle();
      if (3 + i < kInterfaceLimitCount) lim[static_cast<std::size_t>(3 + i)] = limit;
    }
  }
  if (v >= kFirstNegLimitsVersion) {
    LimNeg->CreateFromStream(r, &lim);
  } else {
    LimNeg->LimMaxs = &lim;
    for (int i = 0; i < kInterfaceLimitCount; ++i) LimNeg->LimNegs[static_cast<std::size_t>(i)] = -lim[static_cast<std::size_t>(i)];
  }
  std::uint8_t f1 = 0;
  if (v >= kFirstF1Version) {
    f1 = r.ReadByte();
    MonitorDirection = f1 & 0x03;
    if (KsBit(f1, 7)) fOPFConstraintByte |= KsBitMask(1);
    if (KsBit(f1, 8)) fOPFConstraintByte |= KsBitMask(2);
  }
  if (v == kMemoVersion && KsBit(f1, 5)) TheMemo = r.ReadString();
  if (v >= kFirstLongMonEleVersion) MonEle = r.ReadInteger();
  else if (v >= kFirstMonEleVersion) MonEle = static_cast<std::int8_t>(r.ReadByte());
  // Dense matrices carry no length a reader could pass over.
  if (v >= kFirstMatricesVersion && (KsBit(f1, 3) || KsBit(f1, 4))) RefuseUnreadBlock();
  const std::int32_t count = r.ReadCount32(1);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t k = r.ReadByte();
    TInterfaceElement* added = nullptr;
    if (k == 255 && v >= kFirstUnlinkedVersion) {
      const std::string text = r.ReadString();
      added = AddElement(iekUnlinked, nullptr, nullptr, false, false, UnlinkedMultiplier(text));
      added->UnlinkedElement[0] = text;
    } else {
      const std::uint8_t kind = k == 0 ? 255 : static_cast<std::uint8_t>(k - 1);
      const std::uint8_t flags = r.ReadByte();
      bool fromIsFrom = true, farEnd = false;
      if (v >= kFirstElementFlagsVersion) {
        fromIsFrom = KsBit(flags, 1);
        farEnd = KsBit(flags, 2);
      } else {
        fromIsFrom = (flags & 2) == 0;
      }
      const float multiplier = v >= kFirstMultiplierVersion ? r.ReadSingle() : 1.0f;
      const std::int32_t a = r.ReadInteger();
      const std::int32_t b = r.ReadInteger();
      const std::string c = ReadShortString(r, kIDLength);
      float postCTG = 0;
      std::string keyName;
      if ((kind == iekBranchOpen || kind == iekBranchClose) && v >= kFirstMatricesVersion) postCTG = r.ReadSingle();
      if (kind == iekInjGroup && v >= kFirstKeyedDevicesVersion) keyName = r.ReadString();
      if (kind == iekInterface && v >= kFirstNestedNameVersion) keyName = r.ReadString();
      if (kind < 13) {
        added = AddElement(kind, nullptr, nullptr, farEnd, fromIsFrom, multiplier);
        added->KeyA = a;
        added->KeyB = b;
        added->KeyC = c;
        added->KeyName = keyName;
        if (kind == iekBranchOpen || kind == iekBranchClose) added->CalculatedPostCTGMW = postCTG;
      }
    }
    if (v >= kFirstParticipationVersion) {
      std::int64_t p = r.ReadCount32(1);
      if (p > 0) {
        const std::uint8_t g = r.ReadByte();
        --p;
        std::string text;
        float factor = 0;
        if (KsBit(g, 1)) {
          text = r.ReadUTF8String();
          p -= 4 + static_cast<std::int64_t>(text.size());
        }
        if (KsBit(g, 2)) {
          factor = r.ReadSingle();
          p -= 4;
        }
        if (added != nullptr) {
          added->ParFacString = text;
          added->ParFac = factor;
        }
      }
      if (p > 0) r.Skip(p);
    }
    if (v >= kFirstPostCTGVersion) {
      std::int64_t q = r.ReadCount32(1);
      if (q > 0) {
        const float mw = r.ReadSingle();
        q -= 4;
        if (added != nullptr) added->CalculatedPostCTGMW = mw;
      }
      if (q > 0) r.Skip(q);
    }
  }
  const bool violations =
      KsBit(f1, 6) && ((v >= kFirstOldViolationVersion && v <= kLastOldViolationVersion) || v >= kFirstPostCTGVersion);
  if (violations) RefuseUnreadBlock();  // violation lists carry no length of their own
  if (v >= kFirstOptionsVersion) {
    std::int32_t x = r.ReadByte();
    if (v >= kFirstF2Version && x >= 1) {
      const std::uint8_t f2 = r.ReadByte();
      --x;
      fMWBinding = f2 & 0x03;
      if (v >= kFirstCostVersion) {
        if (KsBit(f2, 3)) MWMarginalCost = r.ReadSingle();
        if (!KsBit(f2, 4)) MonEle = -std::abs(MonEle);
        else MonEle = std::abs(MonEle);
      }
      if (KsBit(f2, 5)) fOPFConstraintByte |= KsBitMask(3);
      if (KsBit(f2, 6)) fOPFConstraintByte |= KsBitMask(4);
      if (KsBit(f2, 7)) fOPFConstraintByte |= KsBitMask(5);
      if (v >= kFirstMatricesVersion) HasBeenCalculatedPostCTGMW = KsBit(f2, 8);
    }
    if (v >= kFirstF2Version && x >= 1) {
      const std::uint8_t f3 = r.ReadByte();
      --x;
      (void)f3;  // the EPC record of an interface is created once that format is built
    }
    if (x > 0) r.Skip(x);
  }
  if (v >= kFirstOffsetVersion) MWFlowOffset = r.ReadSingle();
  if (v >= kFirstLongMonEleVersion) {
    std::int64_t l = r.ReadCount32(1);
    if (l > 0) {
      fInterfaceEMSType = r.ReadUTF8String();
      l -= 4 + static_cast<std::int64_t>(fInterfaceEMSType.size());
    }
    if (l > 0) r.Skip(l);
  }
  fSensdPdControl = fSensdQdControl = 0;
}

namespace {
std::int32_t Number(const TBus* bus) { return bus ? bus->fnum : 0; }

// The keys an element is written under: those of the element it points to, else the keys it
// was read with (an element the case did not resolve keeps them).
void ElementKeys(const TInterfaceElement& e, std::int32_t& a, std::int32_t& b, std::string& c, std::string& name) {
  a = e.KeyA;
  b = e.KeyB;
  c = e.KeyC;
  name = e.KeyName;
  const TKsObject* x = e.data_Element;
  if (!x) return;
  if (const auto* line = dynamic_cast<const TTRLine*>(x)) {
    a = Number(line->pfbs);
    b = Number(line->ptbs);
    c = line->circuit;
  } else if (const auto* group = dynamic_cast<const TBusGroup*>(x)) {
    a = group->fnum;
  } else if (const auto* dc = dynamic_cast<const TDCLine*>(x)) {
    a = Number(dc->pRBus);
    b = Number(dc->pIBus);
  } else if (const auto* device = dynamic_cast<const TPSShuntObject*>(x)) {
    a = Number(device->TheBus);
    c = device->fID;
  } else if (const auto* ms = dynamic_cast<const TMSLine*>(x)) {
    a = Number(ms->pfbs);
    b = Number(ms->ptbs);
    c = ms->id;
  } else if (const auto* ig = dynamic_cast<const TInjectionGroup*>(x)) {
    name = ig->fName;
  } else if (const auto* iface = dynamic_cast<const TInterface*>(x)) {
    name = iface->name;
  }
}
}  // namespace

void TInterface::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSElement::Store(w);
  if (v >= kFirstNumberVersion) {
    w.WriteInteger(UseNames ? -Num : Num);
    w.WriteString(name);
  } else {
    WriteShortString(w, name, kOldNameLength);
  }
  for (int i = 0; i < 3; ++i) w.WriteSingle(lim[static_cast<std::size_t>(i)]);
  if (v >= kFirstExtraLimitsVersion) {
    w.WriteByte(kInterfaceLimitCount - 3);
    for (int i = 3; i < kInterfaceLimitCount; ++i) w.WriteSingle(lim[static_cast<std::size_t>(i)]);
  }
  if (v >= kFirstNegLimitsVersion) {
    if (LimNeg) {
      LimNeg->StoreNegLimits(w);
    } else {
      TBranchLimitNegativeArray none;
      for (int i = 0; i < kInterfaceLimitCount; ++i) none.LimNegs[static_cast<std::size_t>(i)] = -lim[static_cast<std::size_t>(i)];
      none.StoreNegLimits(w);
    }
  }
  if (v >= kFirstF1Version) {
    // Matrices and violation lists are not kept yet, so bits 3, 4 and 6 stay clear.
    std::uint8_t f1 = MonitorDirection & 0x03;
    if (v == kMemoVersion && !TheMemo.empty()) f1 |= KsBitMask(5);
    if (KsBit(fOPFConstraintByte, 1)) f1 |= KsBitMask(7);
    if (KsBit(fOPFConstraintByte, 2)) f1 |= KsBitMask(8);
    w.WriteByte(f1);
    if (KsBit(f1, 5)) w.WriteString(TheMemo);
  }
  if (v >= kFirstLongMonEleVersion) {
    w.WriteInteger(MonEle);
  } else if (v >= kFirstMonEleVersion) {
    const std::uint8_t b = MonEle > 127 ? 1 : (MonEle < -127 ? 0xFF : static_cast<std::uint8_t>(MonEle & 0xFF));
    w.WriteByte(b);
  }
  std::int32_t count = 0;
  for (const auto& e : ElementList)
    if (ElementWrittenAt(*e, v)) ++count;
  w.WriteInteger(count);
  for (const auto& e : ElementList) {
    if (!ElementWrittenAt(*e, v)) continue;
    const std::uint8_t k = e->data_ElementType;
    if (k == iekUnlinked) {
      w.WriteByte(255);
      w.WriteString(e->UnlinkedElement[0]);
    } else {
      w.WriteByte(static_cast<std::uint8_t>(k + 1));
      std::uint8_t flags = 0;
      if (v >= kFirstElementFlagsVersion) {
        if (e->data_FromIsFrom) flags |= 1;
        if (e->data_MeasureFarEnd) flags |= 2;
      } else {
        flags = e->data_FromIsFrom ? 1 : 2;
      }
      w.WriteByte(flags);
      if (v >= kFirstMultiplierVersion) w.WriteSingle(e->data_Multiplier);
      const bool zeroKeys = v < kFirstKeyedDevicesVersion && KeyedDevice(k);
      const bool blankID = zeroKeys || k == iekInjGroup || k == iekInterface;
      std::int32_t keyA = 0, keyB = 0;
      std::string keyC, keyName;
      ElementKeys(*e, keyA, keyB, keyC, keyName);
      w.WriteInteger(zeroKeys ? 0 : keyA);
      w.WriteInteger(zeroKeys ? 0 : keyB);
      WriteShortString(w, blankID ? std::string(" ") : (k == iekArea || k == iekZone) ? std::string("  ") : keyC,
                       kIDLength);
      if ((k == iekBranchOpen || k == iekBranchClose) && v >= kFirstMatricesVersion) w.WriteSingle(e->CalculatedPostCTGMW);
      if (k == iekInjGroup && v >= kFirstKeyedDevicesVersion) w.WriteString(keyName);
      if (k == iekInterface && v >= kFirstNestedNameVersion) w.WriteString(keyName);
    }
    if (v >= kFirstParticipationVersion) {
      const bool text = !e->ParFacString.empty();
      const bool factor = e->ParFac != 0;
      w.WriteInteger(1 + (text ? 4 + static_cast<std::int32_t>(e->ParFacString.size()) : 0) + (factor ? 4 : 0));
      w.WriteByte(static_cast<std::uint8_t>((text ? 1 : 0) | (factor ? 2 : 0)));
      if (text) w.WriteUTF8String(e->ParFacString);
      if (factor) w.WriteSingle(e->ParFac);
    }
    if (v >= kFirstPostCTGVersion) {
      w.WriteInteger(4);
      w.WriteSingle(e->CalculatedPostCTGMW);
    }
  }
  if (v >= kFirstOptionsVersion) {
    w.WriteByte(v >= kFirstF2Version ? 2 : 0);
    if (v >= kFirstF2Version) {
      std::uint8_t f2 = fMWBinding & 0x03;
      const bool cost = v >= kFirstCostVersion && MWMarginalCost != 0;
      if (cost) f2 |= KsBitMask(3);
      if (MonEle > 0) f2 |= KsBitMask(4);
      if (KsBit(fOPFConstraintByte, 3)) f2 |= KsBitMask(5);
      if (KsBit(fOPFConstraintByte, 4)) f2 |= KsBitMask(6);
      if (KsBit(fOPFConstraintByte, 5)) f2 |= KsBitMask(7);
      if (v >= kFirstMatricesVersion && HasBeenCalculatedPostCTGMW) f2 |= KsBitMask(8);
      w.WriteByte(f2);
      if (cost) w.WriteSingle(MWMarginalCost);
      w.WriteByte(0);  // no EPC record is kept yet
    }
  }
  if (v >= kFirstOffsetVersion) w.WriteSingle(MWFlowOffset);
  if (v >= kFirstLongMonEleVersion) {
    w.WriteInteger(4 + static_cast<std::int32_t>(fInterfaceEMSType.size()));
    w.WriteUTF8String(fInterfaceEMSType);
  }
}
