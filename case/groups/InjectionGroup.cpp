#include "case/groups/InjectionGroup.h"

#include <algorithm>
#include <iterator>

#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/container/PowerSystem.h"
#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroupPool.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TGenPartPoint, .Name = "PartPointGen", .PrettyName = "Participation Point Generator")
KS_CLASS_IMPL(TLoadPartPoint, .Name = "PartPointLoad", .PrettyName = "Participation Point Load")
KS_CLASS_IMPL(TSShuntPartPoint, .Name = "PartPointShunt", .PrettyName = "Participation Point Shunt")
KS_CLASS_IMPL(TBusPartPoint, .Name = "PartPointBus", .PrettyName = "Participation Point Bus")
KS_CLASS_IMPL(TInjectionGroupPartPoint, .Name = "PartPointInjectionGroup",
              .PrettyName = "Participation Point Injection Group")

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

namespace {
// A dying member's points leave their groups; the member is gone, so it is not told.
void RemovePointOfDyingElement(TPartPoint* point) {
  if (point == nullptr) return;
  point->Participant = nullptr;
  if (point->TheGroup != nullptr) point->TheGroup->DeletePartPoint(point, false, false);
}
}  // namespace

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

// ---------------------------------------------------------------------------------------
// The group

TInjectionGroup::~TInjectionGroup() { ClearPartPoints(); }

TPartPoint* TInjectionGroup::AddPartPoint(TPSElement* element, double factor, TPartPointType elemType,
                                          TParFacType pfType, bool fixedPF, const std::string& fieldName) {
  // Points exist from here on, so a dying member must be able to leave its groups.
  SetPartPointRemover(&RemovePointOfDyingElement);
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
  // A nested group may close a cycle through any group of the case.
  if (elemType == ppntInjGroup && element != nullptr) {
    if (ThePS != nullptr) ThePS->InjectionGroupPerformCircularReferenceCheck();
    else PerformCircularReferenceCheck();
  }
  return Points.back().get();
}

bool TInjectionGroup::DeletePartPoint(TPartPoint*& point, bool, bool checkCircularReferences) {
  const auto it = std::find_if(Points.begin(), Points.end(), [point](const auto& p) { return p.get() == point; });
  if (it == Points.end()) return false;
  const bool wasGroup = point->PointType == ppntInjGroup;
  Points.erase(it);
  point = nullptr;
  if (checkCircularReferences && wasGroup) {
    if (ThePS != nullptr) ThePS->InjectionGroupPerformCircularReferenceCheck();
    else PerformCircularReferenceCheck();
  }
  return true;
}

void TInjectionGroup::ClearPartPoints() { Points.clear(); }

bool TInjectionGroup::HasUnlinkedElements() const {
  return std::any_of(Points.begin(), Points.end(), [](const auto& p) { return p->IsUnlinked(); });
}

void TInjectionGroup::InitializeCacheParticipants(std::vector<TPSElement*>*& list) {
  list = ks_ig::TPool<TPSElement*>::Instance().Take();
}
void TInjectionGroup::FinalizeCacheParticipants(std::vector<TPSElement*>*& list) {
  ks_ig::TPool<TPSElement*>::Instance().Give(list);
}
void TInjectionGroup::InitializeCachePartPoints(std::vector<TPartPoint*>*& list) {
  list = ks_ig::TPool<TPartPoint*>::Instance().Take();
}
void TInjectionGroup::FinalizeCachePartPoints(std::vector<TPartPoint*>*& list) {
  ks_ig::TPool<TPartPoint*>::Instance().Give(list);
}
void TInjectionGroup::InitializeCacheParFacs(std::vector<double>*& list) { list = ks_ig::TPool<double>::Instance().Take(); }
void TInjectionGroup::FinalizeCacheParFacs(std::vector<double>*& list) { ks_ig::TPool<double>::Instance().Give(list); }

// ---------------------------------------------------------------------------------------
// Records

namespace {
constexpr std::int32_t kFirstBusNumberVersion = 19;
constexpr std::int32_t kFirstFixedVersion = 20;
constexpr std::int32_t kFirstLongNameVersion = 46;
constexpr std::int32_t kMemoVersion = 64;
constexpr std::int32_t kFirstShuntPointsVersion = 142;
constexpr std::int32_t kFirstGroupPointsVersion = 152;
constexpr std::int32_t kFirstUnlinkedVersion = 161;
constexpr std::int32_t kFirstScalingVersion = 350;
constexpr std::int32_t kFirstReferenceVersion = 366;
constexpr std::int32_t kFirstPrefixedReferenceVersion = 425;
constexpr std::size_t kOldBusNameLength = 12;
constexpr std::size_t kOldGroupNameLength = 15;
constexpr std::size_t kIDLength = 2;

// The kind codes of the case file and the point types they stand for.
constexpr TPartPointType kCodeTypes[] = {ppntGen, ppntLoad, ppntSShunt, ppntInjGroup, ppntGenUnlinked,
                                         ppntLoadUnlinked, ppntSShuntUnlinked, ppntInjGroupUnlinked, ppntBus,
                                         ppntBusUnlinked};
std::int32_t CodeOfType(TPartPointType type) {
  for (std::size_t i = 0; i < std::size(kCodeTypes); ++i)
    if (kCodeTypes[i] == type) return static_cast<std::int32_t>(i);
  return 0;
}
bool WrittenAt(TPartPointType type, std::int32_t v) {
  if (IsUnlinkedPartPointType(type)) return v >= kFirstUnlinkedVersion;
  if (type == ppntGen || type == ppntLoad) return true;
  if (type == ppntSShunt) return v >= kFirstShuntPointsVersion;
  return v >= kFirstGroupPointsVersion;
}
std::string PaddedID(const std::string& id) {
  std::string out = TrimLeft(id).substr(0, kIDLength);
  out.resize(kIDLength, ' ');
  return out;
}
}  // namespace

void TPartPoint::LoadRecord(TKsRecordReader& r) {
  const std::int32_t v = r.Version();
  if (IsUnlinked()) {
    if (v >= kFirstUnlinkedVersion) UnlinkedElement[0] = r.ReadString();
    return;
  }
  UnlinkedElement[1] = v >= kFirstBusNumberVersion ? std::to_string(r.ReadInteger())
                                                   : ReadOldGroupName(r, kOldBusNameLength);
  if (PointType == ppntInjGroup && v >= kFirstGroupPointsVersion) {
    UnlinkedElement[2] = r.ReadString();
  } else {
    UnlinkedElement[2] = ReadOldGroupName(r, kIDLength);
  }
  parFac = fAvailParFac = r.ReadSingle();
  if (v >= kFirstBusNumberVersion) {
    const std::uint8_t t = r.ReadByte();
    PFType = t <= pfField ? static_cast<TParFacType>(t) : pfSpecified;
  }
  if (v >= kFirstFixedVersion) fFixedPF = r.ReadBool();
  if (v >= kFirstReferenceVersion) {
    std::int32_t size = r.ReadCount32(1);
    if (size >= 1) {
      const std::uint8_t flags = r.ReadByte();
      --size;
      if (KsBit(flags, 1) && size > 0) {
        FieldOrModelExpressionName = r.ReadUTF8String();
        size -= 4 + static_cast<std::int32_t>(FieldOrModelExpressionName.size());
      }
    }
    if (size > 0) r.Skip(size);
  }
}

void TPartPoint::StoretoTS(TKsRecordWriter& w, double localParFact) const {
  if (IsUnlinked()) {
    if (w.Version() >= kFirstUnlinkedVersion) w.WriteString(UnlinkedElement[0]);
    return;
  }
  std::int32_t busNumber = 0;
  std::string id;
  if (const auto* device = dynamic_cast<const TPSShuntObject*>(Participant)) {
    busNumber = device->TheBus != nullptr ? device->TheBus->fnum : 0;
    id = PaddedID(device->fID);
  } else if (const auto* bus = dynamic_cast<const TBus*>(Participant)) {
    busNumber = bus->fnum;
    id = PaddedID(std::to_string(bus->fnum));
  }
  w.WriteInteger(busNumber);
  WriteOldGroupName(w, id, kIDLength);
  w.WriteSingle(static_cast<float>(localParFact));
}

void TInjectionGroup::StoreToTS(TKsRecordWriter& w) {
  w.WriteWord(0);
  w.WriteString(fName);
  TAvailOptions o;
  o.OfType = PartPointTypeBit(ppntGen) | PartPointTypeBit(ppntLoad) | PartPointTypeBit(ppntSShunt);
  std::vector<TPartPoint*> points;
  std::vector<double> factors;
  GetListOfObjectsAndNormalizedParFacs(&points, nullptr, factors, o, false);
  const bool shunts = w.Version() >= kFirstShuntPointsVersion;
  std::int32_t n = 0;
  for (const TPartPoint* p : points)
    if (shunts || p->PointType != ppntSShunt) ++n;
  w.WriteInteger(n);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPartPoint* p = points[i];
    if (!shunts && p->PointType == ppntSShunt) continue;
    w.WriteInteger(p->PointType == ppntGen ? 0 : (p->PointType == ppntLoad ? 1 : 2));
    p->StoretoTS(w, factors[i]);
  }
}

void TPartPoint::StoreRecord(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (IsUnlinked()) {
    if (v >= kFirstUnlinkedVersion) w.WriteString(UnlinkedElement[0]);
    return;
  }
  // A linked member is written under its own keys, one not found under the keys it was read with.
  // Files before the bus numbers name the bus.
  const auto busText = [v](const TBus* bus) {
    return !bus ? std::string() : v >= kFirstBusNumberVersion ? std::to_string(bus->fnum) : bus->fname;
  };
  std::string busKey = UnlinkedElement[1], idKey = UnlinkedElement[2];
  if (const auto* device = dynamic_cast<const TPSShuntObject*>(Participant)) {
    busKey = busText(device->TheBus);
    idKey = device->fID;
  } else if (const auto* bus = dynamic_cast<const TBus*>(Participant)) {
    busKey = busText(bus);
  } else if (const auto* group = dynamic_cast<const TInjectionGroup*>(Participant)) {
    idKey = group->fName;
  }
  if (v >= kFirstBusNumberVersion) {
    std::int32_t busNumber = 0;
    try {
      busNumber = busKey.empty() ? 0 : std::stoi(busKey);
    } catch (const std::exception&) {
      busNumber = 0;  // a key that is not a number names no bus
    }
    w.WriteInteger(busNumber);
  } else {
    WriteOldGroupName(w, busKey, kOldBusNameLength);
  }
  if (PointType == ppntInjGroup && v >= kFirstGroupPointsVersion) w.WriteString(idKey);
  else WriteOldGroupName(w, PointType == ppntInjGroup ? std::string() : PaddedID(idKey), kIDLength);
  w.WriteSingle(static_cast<float>(parFac));
  if (v >= kFirstBusNumberVersion) w.WriteByte(PFType);
  if (v >= kFirstFixedVersion) w.WriteBool(fFixedPF);
  if (v >= kFirstReferenceVersion) {
    const bool reference = PFType == pfField && !FieldOrModelExpressionName.empty();
    std::string text = FieldOrModelExpressionName;
    if (reference && v < kFirstPrefixedReferenceVersion) {
      for (const char* prefix : {"<FIELD>", "<EXPRESSION>"})
        if (UpperCase(text).rfind(prefix, 0) == 0) text = text.substr(std::string(prefix).size());
    }
    w.WriteInteger(1 + (reference ? 4 + static_cast<std::int32_t>(text.size()) : 0));
    w.WriteByte(reference ? 1 : 0);
    if (reference) w.WriteUTF8String(text);
  }
}

TInjectionGroup::TInjectionGroup(TKsRecordReader& r, TPowerSystem* ps) : TPSSubsystem(r, ps, true) {
  const std::int32_t v = r.Version();
  fName = v >= kFirstLongNameVersion ? r.ReadString() : Trim(ReadOldGroupName(r, kOldGroupNameLength));
  if (v == kMemoVersion) {
    if (KsBit(r.ReadByte(), 1)) TheMemo = r.ReadString();
  } else if (v > kMemoVersion) {
    r.ReadByte();
  }
  const std::int32_t n = r.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t code = r.ReadInteger();
    const bool known = code >= 0 && code < static_cast<std::int32_t>(std::size(kCodeTypes));
    const TPartPointType type = known ? kCodeTypes[code] : ppntGenUnlinked;
    TPartPoint* p = AddPartPoint(nullptr, 0, type, pfSpecified, false, "");
    p->LoadRecord(r);
    if (!known) Points.pop_back();  // an unknown kind is read and dropped
  }
  if (v >= kFirstScalingVersion) {
    const std::uint8_t a = r.ReadByte();
    const std::uint8_t b = r.ReadByte();
    fscaleVaryLoadConstantPF = KsBit(a, 1);
    fscaleEnforceGenMWLimits = KsBit(a, 2);
    fscaleOnlyAGCableGeneration = KsBit(a, 3);
    fscaleMeritOrder = KsBit(a, 4);
    fscaleEconomicMeritOrder = KsBit(a, 5) ? igemotYes : igemotNo;
    fscaleLoadModeledMW = KsBit(a, 6);
    fscaleUseAGCFlagForScaleOnly = KsBit(a, 7);
    fscaleEnforcePosLoad = KsBit(a, 8);
    fscaleUseOptions = KsBit(b, 1);
    fscaleStartingPoint = r.ReadByte();
    fscalepfQMult = r.ReadSingle();
    fscaleLoadPowerFactor = r.ReadSingle();
    std::int64_t length = r.ReadCount32(1);
    if (length > 0) {
      const std::uint8_t merit = r.ReadByte();
      --length;
      fscaleEconomicMeritOrder = merit <= igemotMeritClose ? static_cast<TIGEconMeritOrderType>(merit) : igemotNo;
    }
    if (length > 0) {
      fEMSType = r.ReadUTF8String();
      length -= 4 + static_cast<std::int64_t>(fEMSType.size());
    }
    if (length > 0) r.Skip(length);
  }
}

void TInjectionGroup::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSElement::Store(w);
  if (v >= kFirstLongNameVersion) w.WriteString(fName);
  else WriteOldGroupName(w, fName, kOldGroupNameLength);
  if (v == kMemoVersion) {
    w.WriteByte(TheMemo.empty() ? 0 : 1);
    if (!TheMemo.empty()) w.WriteString(TheMemo);
  } else if (v > kMemoVersion) {
    w.WriteByte(0);
  }
  std::int32_t n = 0;
  for (const auto& p : Points)
    if (WrittenAt(p->PointType, v)) ++n;
  w.WriteInteger(n);
  for (const auto& p : Points) {
    if (!WrittenAt(p->PointType, v)) continue;
    w.WriteInteger(CodeOfType(p->PointType));
    p->StoreRecord(w);
  }
  if (v >= kFirstScalingVersion) {
    std::uint8_t a = 0;
    const auto set = [&a](int bit, bool value) {
      if (value) a |= KsBitMask(bit);
    };
    set(1, fscaleVaryLoadConstantPF);
    set(2, fscaleEnforceGenMWLimits);
    set(3, fscaleOnlyAGCableGeneration);
    set(4, fscaleMeritOrder);
    set(5, fscaleEconomicMeritOrder == igemotYes);
    set(6, fscaleLoadModeledMW);
    set(7, fscaleUseAGCFlagForScaleOnly);
    set(8, fscaleEnforcePosLoad);
    w.WriteByte(a);
    w.WriteByte(fscaleUseOptions ? 1 : 0);
    w.WriteByte(fscaleStartingPoint);
    w.WriteSingle(fscalepfQMult);
    w.WriteSingle(fscaleLoadPowerFactor);
    w.WriteInteger(1 + 4 + static_cast<std::int32_t>(fEMSType.size()));
    w.WriteByte(static_cast<std::uint8_t>(fscaleEconomicMeritOrder));
    w.WriteUTF8String(fEMSType);
  }
}
