#include "objects/core/KsBaseCase.h"

#include <cmath>
#include <set>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

namespace {
constexpr const char* kSameMarker = "_same_";

std::string NumberText(const TKsObjectClassInfo* bcClass, bool isInteger, double value, bool valid, int digits,
                       int rod) {
  if (!valid) return {};
  if (isInteger) return IntToStrWidth(static_cast<int>(std::lround(value)), -1);
  if (const auto* bc = dynamic_cast<const TBCKsObject::TClass*>(bcClass))
    return bc->FormatBaseCaseNumber(value, digits, rod);
  return FloatToStrWidth(value, digits, rod);
}

bool TextsDiffer(const std::string& a, const std::string& b) {
  return ks_detail::TrimUpper(a) != ks_detail::TrimUpper(b);
}

const TBCKsObject* BaseCopyOf(const TKsObject& obj) { return dynamic_cast<const TBCKsObject*>(obj.getBCasePointer()); }
}  // namespace

// ---- Generic store
void TBCKsObjectHandleGeneric::StoreGenericFieldValue(const TKsObject& present, TKsObjectClass presentClass,
                                                      TSGFieldTypeRec field) {
  TBCFieldStorage storage = bcfsNone;
  std::int32_t pos = 0;
  TSGFieldTypeType kind = SGFieldTypeSingle;
  GetVariableNameManager().TryGetBaseCaseInfo(presentClass, field, storage, pos, kind);
  if ((storage != bcfsGeneric && storage != bcfsGenericBoolean) || pos < 0) return;
  const auto p = static_cast<std::size_t>(pos);
  if (storage == bcfsGenericBoolean) {
    if (p >= PRIVATE_Booleans.size()) PRIVATE_Booleans.resize(p + 1, false);
    PRIVATE_Booleans[p] = TextToBoolean(present.SGGetFieldObj(field.TheField, field.busloc, 12, 6));
    return;
  }
  switch (kind) {
    case SGFieldTypeSingle: {
      if (p >= PRIVATE_Values.size()) PRIVATE_Values.resize(p + 1);
      bool valid = false;
      const double v = present.SGGetValueObj(field.TheField, field.busloc, otPresent, valid);
      PRIVATE_Values[p] = {static_cast<float>(v), valid};
      break;
    }
    case SGFieldTypeInteger: {
      if (p >= PRIVATE_Integers.size()) PRIVATE_Integers.resize(p + 1);
      bool valid = false;
      const double v = present.SGGetValueObj(field.TheField, field.busloc, otPresent, valid);
      const bool fits = std::isfinite(v) && std::fabs(v) < 2147483647.0;
      PRIVATE_Integers[p] = {fits ? static_cast<std::int32_t>(std::lround(v)) : 0, valid && fits};
      break;
    }
    case SGFieldTypeString:
      if (p >= PRIVATE_Strings.size()) PRIVATE_Strings.resize(p + 1);
      PRIVATE_Strings[p] = present.SGGetFieldObj(field.TheField, field.busloc, 12, 6);
      break;
    default:
      break;
  }
}

bool TBCKsObjectHandleGeneric::GetGenericFieldValue(TKsObjectClass presentClass, TSGFieldTypeRec field,
                                                    double& value, bool& valid) const {
  value = 0;
  valid = false;
  TBCFieldStorage storage = bcfsNone;
  std::int32_t pos = 0;
  TSGFieldTypeType kind = SGFieldTypeSingle;
  if (presentClass == nullptr) return false;
  GetVariableNameManager().TryGetBaseCaseInfo(presentClass, field, storage, pos, kind);
  if (storage != bcfsGeneric || pos < 0) return false;
  const auto p = static_cast<std::size_t>(pos);
  if (kind == SGFieldTypeSingle) {
    if (p < PRIVATE_Values.size()) value = PRIVATE_Values[p].Value, valid = PRIVATE_Values[p].IsValid;
    return true;
  }
  if (kind == SGFieldTypeInteger) {
    if (p < PRIVATE_Integers.size()) value = PRIVATE_Integers[p].Value, valid = PRIVATE_Integers[p].IsValid;
    return true;
  }
  return false;
}

bool TBCKsObjectHandleGeneric::GetGenericFieldText(TKsObjectClass presentClass, TSGFieldTypeRec field, int digits,
                                                   int rod, std::string& text) const {
  text.clear();
  TBCFieldStorage storage = bcfsNone;
  std::int32_t pos = 0;
  TSGFieldTypeType kind = SGFieldTypeSingle;
  if (presentClass == nullptr) return false;
  GetVariableNameManager().TryGetBaseCaseInfo(presentClass, field, storage, pos, kind);
  if ((storage != bcfsGeneric && storage != bcfsGenericBoolean) || pos < 0) return false;
  const auto p = static_cast<std::size_t>(pos);
  if (storage == bcfsGenericBoolean) {
    text = p < PRIVATE_Booleans.size() && PRIVATE_Booleans[p] ? "YES" : "NO ";
    return true;
  }
  switch (kind) {
    case SGFieldTypeSingle:
      if (p < PRIVATE_Values.size() && PRIVATE_Values[p].IsValid)
        text = FloatToStrWidth(PRIVATE_Values[p].Value, digits, rod);
      return true;
    case SGFieldTypeInteger:
      if (p < PRIVATE_Integers.size() && PRIVATE_Integers[p].IsValid)
        text = IntToStrWidth(PRIVATE_Integers[p].Value, -1);
      return true;
    case SGFieldTypeString:
      if (p < PRIVATE_Strings.size()) text = PRIVATE_Strings[p];
      return true;
    default:
      return false;
  }
}

// ---- Comparison rules
namespace ks_basecase {
bool FieldIsInteger(TKsObjectClass presentClass, TSGFieldType field, std::int32_t location) {
  if (presentClass == nullptr) return false;
  TSGFieldTypeType kind = SGFieldTypeSingle;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(presentClass, {field, location}, kind, units);
  return kind == SGFieldTypeInteger;
}

bool ValuesEqualForBaseCase(TKsObjectClass presentClass, TSGFieldType field, std::int32_t location, double present,
                            double base) {
  if (FieldIsInteger(presentClass, field, location)) return std::llround(present) == std::llround(base);
  std::uint8_t precision = 0;
  float tolerance = 1e-6f;
  if (presentClass != nullptr &&
      GetVariableNameManager().TryGetBaseCasePrecision(presentClass, {field, location}, precision))
    tolerance = std::pow(10.0f, -static_cast<float>(precision));
  const double mean = (present + base) / 2;
  const double diff = std::fabs(present - base);
  if (std::fabs(mean) > 1e-8) return diff / std::fabs(mean) < tolerance;
  return diff < tolerance;
}

std::string UnchangedFieldMarker(const TKsObject& obj, TSGFieldType field, std::int32_t location) {
  return obj.PutDataAllowBlanksObject(field, location) ? kSameMarker : "";
}

double ChangedOrDiffNumbersValue(TOutputType outputType, double baseValue, bool baseValid, double presentValue,
                                 bool presentValid, bool& valid) {
  if (outputType == otDiff) {
    valid = baseValid || presentValid;
    return (presentValid ? presentValue : 0) - (baseValid ? baseValue : 0);
  }
  valid = presentValid;
  return presentValue;
}

std::string ChangedOrDiffStringsString(bool identifying, TOutputType outputType, const TKsObject& obj,
                                       TSGFieldType field, std::int32_t location, const std::string& base,
                                       bool baseExists, const std::string& present) {
  if (!baseExists) return present;
  const bool differ = TextsDiffer(present, base);
  if (identifying && outputType != otDiff)
    return differ && KsSettings().DifferenceFlowsShowBothPresentBase ? present + "|" + base : present;
  if (outputType == otDiff) return differ ? present + "|" + base : present;
  if (differ) return KsSettings().DifferenceFlowsShowBothPresentBase ? present + "|" + base : present;
  return UnchangedFieldMarker(obj, field, location);
}

std::string ChangedOrDiffNumbersString(const TKsObjectClassInfo* bcClass, bool identifying, TOutputType outputType,
                                       const TKsObject& obj, TSGFieldType field, std::int32_t location, int digits,
                                       int rod, double baseValue, bool baseValid, double presentValue,
                                       bool presentValid) {
  const TKsObjectClass presentClass = obj.ClassType();
  const bool isInteger = FieldIsInteger(presentClass, field, location);
  auto text = [&](double v, bool valid) { return NumberText(bcClass, isInteger, v, valid, digits, rod); };
  if (identifying || KsSettings().DifferenceFlowsShowBothPresentBase) {
    const bool equal = baseValid == presentValid &&
                       (!presentValid || ValuesEqualForBaseCase(presentClass, field, location, presentValue, baseValue));
    if (equal)
      return outputType == otDiff || identifying ? text(presentValue, presentValid)
                                                 : UnchangedFieldMarker(obj, field, location);
    const std::string baseText = text(baseValue, baseValid);
    if (identifying && baseText.empty()) return text(presentValue, presentValid);
    return text(presentValue, presentValid) + "|" + baseText;
  }
  if (outputType == otDiff) {
    if (baseValid && presentValid) return text(presentValue - baseValue, true);
    if (baseValid) return text(0 - baseValue, true);
    return text(presentValue, presentValid);
  }
  if (baseValid && !presentValid) return {};
  if (!baseValid && presentValid) return text(presentValue, true);
  if (!baseValid || ValuesEqualForBaseCase(presentClass, field, location, presentValue, baseValue))
    return UnchangedFieldMarker(obj, field, location);
  return text(presentValue, true);
}

std::string CompareSGGetFieldValueCommon(bool identifying, const TKsObject& obj, TOutputType outputType,
                                         TSGFieldType field, std::int32_t location, int digits, int rod) {
  const TKsObject* base = obj.getBCasePointer();
  const auto* bcClass = base ? &base->KsClass() : nullptr;
  bool baseValid = false;
  const double baseValue = base ? base->SGGetValueObj(field, location, otBase, baseValid) : 0;
  bool presentValid = false;
  const double presentValue = obj.SGGetValueObj(field, location, otPresent, presentValid);
  if (outputType == otBase) {
    if (baseValid)
      return NumberText(bcClass, FieldIsInteger(obj.ClassType(), field, location), baseValue, true, digits, rod);
    if (!identifying) return {};
  }
  return ChangedOrDiffNumbersString(bcClass, identifying, outputType, obj, field, location, digits, rod, baseValue,
                                    baseValid, presentValue, presentValid);
}

std::string CompareSGGetFieldStringCommon(bool identifying, const TKsObject& obj, TOutputType outputType,
                                          TSGFieldType field, std::int32_t location, int digits, int rod) {
  const TKsObject* base = obj.getBCasePointer();
  const std::string baseText = base ? base->SGGetFieldObj(field, location, digits, rod) : std::string();
  if (outputType == otBase) {
    if (base) return baseText;
    return identifying ? obj.SGGetFieldObj(field, location, digits, rod) : std::string();
  }
  return ChangedOrDiffStringsString(identifying, outputType, obj, field, location, baseText, base != nullptr,
                                    obj.SGGetFieldObj(field, location, digits, rod));
}

double CompareSGGetValueCommon(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                               std::int32_t location, bool& valid) {
  const TKsObject* base = obj.getBCasePointer();
  bool presentValid = false;
  const double presentValue = obj.SGGetValueObj(field, location, otPresent, presentValid);
  if (base == nullptr) {
    valid = presentValid;
    return presentValue;
  }
  bool baseValid = false;
  const double baseValue = base->SGGetValueObj(field, location, otBase, baseValid);
  if (outputType == otBase) {
    valid = baseValid;
    return baseValue;
  }
  return ChangedOrDiffNumbersValue(outputType, baseValue, baseValid, presentValue, presentValid, valid);
}
}  // namespace ks_basecase

// ---- Class-level answers
std::string TBCKsObject::TClass::FormatBaseCaseNumber(double value, int digits, int rod) const {
  return FloatToStrWidth(value, digits, rod);
}

std::string TBCKsObject::TClass::objectName() const {
  return Present() ? "Removed" + Present()->objectName() : TKsObject::TClass::objectName();
}
std::string TBCKsObject::TClass::objectNamePretty() const {
  return Present() ? "Removed " + Present()->objectNamePretty() : TKsObject::TClass::objectNamePretty();
}
std::string TBCKsObject::TClass::objectPathPretty(TKsObjectClass) const {
  std::string path = GetCaseObjectPathCaption(objectName());
  return path.empty() ? "Difference Flows" : path;
}
TSGFieldTypeRecArray TBCKsObject::TClass::getKeyFields(int& count) const {
  return Present() ? Present()->getKeyFields(count) : TKsObject::TClass::getKeyFields(count);
}
TSGFieldTypeRecArray TBCKsObject::TClass::getKeyFieldsSecondary(int& count) const {
  return Present() ? Present()->getKeyFieldsSecondary(count) : TKsObject::TClass::getKeyFieldsSecondary(count);
}
std::unique_ptr<TSGFieldList> TBCKsObject::TClass::getExtraKeyFields() const {
  return Present() ? Present()->getExtraKeyFields() : TKsObject::TClass::getExtraKeyFields();
}

std::string TBCKsObject::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                                 IKsDataModel* dataModel) const {
  MaxBusLoc = 0;
  if (field == ksfield::LinkStatus) return "Link Status";
  const TKsObjectClassInfo* present = Present();
  if (present == nullptr) return {};
  if (field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign)
    return present->SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  const TBCFieldStorage storage = GetVariableNameManager().TryGetBaseCaseStorage(present, {field, location});
  if (storage == bcfsGeneric || storage == bcfsGenericBoolean)
    return present->SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  return {};
}

std::string TBCKsObject::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::LinkStatus) return "Link Status";
  return Present() ? Present()->SGGetColHeader(field, location) : TKsObject::TClass::SGGetColHeader(field, location);
}

std::string TBCKsObject::TClass::CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                                   std::int32_t location, int digits, int rod) const {
  const TBCKsObject* base = BaseCopyOf(obj);
  if (base == nullptr) return outputType == otBase ? std::string() : obj.SGGetFieldObj(field, location, digits, rod);
  const TKsObjectClass presentClass = obj.ClassType();
  const TSGFieldTypeRec rec{field, location};
  double value = 0;
  bool valid = false;
  if (base->BCKsObjectHandleGeneric.GetGenericFieldValue(presentClass, rec, value, valid)) {
    bool presentValid = false;
    const double presentValue = obj.SGGetValueObj(field, location, otPresent, presentValid);
    if (outputType == otBase)
      return NumberText(this, ks_basecase::FieldIsInteger(presentClass, field, location), value, valid, digits, rod);
    return ks_basecase::ChangedOrDiffNumbersString(this, false, outputType, obj, field, location, digits, rod, value,
                                                   valid, presentValue, presentValid);
  }
  std::string text;
  if (base->BCKsObjectHandleGeneric.GetGenericFieldText(presentClass, rec, digits, rod, text)) {
    if (outputType == otBase) return text;
    return ks_basecase::ChangedOrDiffStringsString(false, outputType, obj, field, location, text, true,
                                                   obj.SGGetFieldObj(field, location, digits, rod));
  }
  return obj.SGGetFieldObj(field, location, digits, rod);
}

double TBCKsObject::TClass::CompareSGGetValue(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                              std::int32_t location, bool& valid) const {
  const TBCKsObject* base = BaseCopyOf(obj);
  double value = 0;
  bool baseValid = false;
  if (base == nullptr || !base->BCKsObjectHandleGeneric.GetGenericFieldValue(obj.ClassType(), {field, location},
                                                                              value, baseValid)) {
    if (base == nullptr && outputType == otBase) {
      valid = false;
      return 0;
    }
    return obj.SGGetValueObj(field, location, outputType, valid);
  }
  if (outputType == otBase) {
    valid = baseValid;
    return value;
  }
  bool presentValid = false;
  const double presentValue = obj.SGGetValueObj(field, location, otPresent, presentValid);
  return ks_basecase::ChangedOrDiffNumbersValue(outputType, value, baseValid, presentValue, presentValid, valid);
}

std::string TBCKsObject::TClass::ChangedOrDiffStringsString(const std::string& present, const std::string& base,
                                                            TOutputType outputType, TSGFieldType field,
                                                            bool basePresent) const {
  if (!basePresent) return present;
  const bool differ = TextsDiffer(present, base);
  if (outputType == otDiff || differ)
    return differ && (outputType == otDiff || KsSettings().DifferenceFlowsShowBothPresentBase) ? present + "|" + base : present;
  const TKsObjectClassInfo* cls = Present() ? Present() : this;
  return cls->PutDataAllowBlanksClass(field) ? kSameMarker : "";
}

KS_CLASS_IMPL(TBCKsObject, .DataMaintainer = dmsupYesClassAlwaysInherit, .DataMaintainerHelp = "Handled in base case")

// ---- Objects
TBCKsObject::TBCKsObject() = default;
TBCKsObject::~TBCKsObject() { ManageReferences(fBCDataMaintainer, nullptr); }

void TBCKsObject::UpdateCustom(const TKsObject& present, IKsDataModel*) {
  fDataMaintainerStringSpec = present.GetDataMaintainerString(false);
  fDataMaintainerString = present.GetDataMaintainerString(true);
  std::string description;
  TKsObject* maintainer = present.GetDataMaintainerUsed(description);
  auto* bcMaintainer = maintainer ? dynamic_cast<TBCKsObject*>(maintainer->getBCasePointer()) : nullptr;
  if (bcMaintainer != fBCDataMaintainer) {
    ManageReferences(fBCDataMaintainer, bcMaintainer);
    fBCDataMaintainer = bcMaintainer;
  }

  const TKsObjectClass presentClass = present.ClassType();
  TSGFieldList* list = nullptr;
  std::int32_t nValues = 0, nIntegers = 0, nStrings = 0, nBooleans = 0;
  if (!GetVariableNameManager().TryReferenceTo_SGFieldListHandleGeneric(presentClass, list, nValues, nIntegers,
                                                                         nStrings, nBooleans) ||
      list == nullptr)
    return;
  TBCKsObjectHandleGeneric& store = BCKsObjectHandleGeneric;
  auto grow = [](auto& v, std::int32_t n) {
    if (n > 0 && v.size() < static_cast<std::size_t>(n)) v.resize(static_cast<std::size_t>(n));
    v.shrink_to_fit();
  };
  grow(store.PRIVATE_Values, nValues);
  grow(store.PRIVATE_Integers, nIntegers);
  grow(store.PRIVATE_Strings, nStrings);
  grow(store.PRIVATE_Booleans, nBooleans);
  if (present.getBCasePointer() == nullptr) return;
  for (int i = 0; i < list->Count(); ++i) {
    const TSGFieldTypeBusLoc* f = list->item(i);
    if (f == nullptr || BCClass().GenericPreventStorageInBaseCase(f->TheField, f->busloc)) continue;
    store.StoreGenericFieldValue(present, presentClass, {f->TheField, f->busloc});
  }
}

TKsObject* TBCKsObject::GetDataMaintainerUsed(std::string& theDescription) const {
  theDescription.clear();
  return fBCDataMaintainer ? fBCDataMaintainer->PresentObject() : nullptr;
}

bool TBCKsObject::CheckDataMaintainerDisplayFilter() const {
  if (!KsSettings().UseDataMaintainerFiltering) return true;
  const auto* present = static_cast<const TKsObjectClassInfo*>(BCClass().AssociatedObjectClass());
  if (present == nullptr || present->DataMaintainerSupport() == dmsupNo) return true;
  if (fBCDataMaintainer == nullptr) return false;
  TKsObject* maintainer = fBCDataMaintainer->PresentObject();
  if (maintainer == nullptr) return KsSettings().PassWithoutDataMaintainer;
  std::set<const TKsObject*> seen;  // a damaged parent chain must not loop
  while (maintainer != nullptr && seen.insert(maintainer).second) {
    IKsDataMaintainer* dm = AsDataMaintainer(maintainer);
    if (dm == nullptr) break;
    if (dm->DisplayFilterFlag()) return true;
    maintainer = dm->ParentDataMaintainer();
  }
  return false;
}

std::string TBCKsObject::getPrimaryLabelForObjectAsString(const std::string& encloser) const {
  const std::string label = GetPrimaryLabel();
  if (encloser.empty() || label.empty()) return label;
  std::string doubled;
  for (std::size_t i = 0; i < label.size();) {
    if (label.compare(i, encloser.size(), encloser) == 0) {
      doubled += encloser + encloser;
      i += encloser.size();
    } else {
      doubled += label[i++];
    }
  }
  return encloser + doubled + encloser;
}

std::string TBCKsObject::WhoAmIByKeyFieldStatusOriginalClass(TAuxDataKeyTypes how) const {
  std::string text = WhoAmIByKeyFieldStatus(how);
  if (ks_detail::TrimUpper(text).rfind("REMOVED", 0) == 0) text.erase(0, 7);
  return text;
}

std::string TBCKsObject::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  switch (field) {
    case ksfield::DataMaintainer:
      return fDataMaintainerString;
    case ksfield::DataMaintainerAssign:
      return fDataMaintainerStringSpec;
    case ksfield::LinkStatus:
      return LinkValidString();
    default:
      break;
  }
  std::string text;
  if (BCKsObjectHandleGeneric.GetGenericFieldText(BCClass().AssociatedObjectClass(), {field, location}, digits, rod,
                                                  text))
    return text;
  return TKsObject::SGGetFieldObj(field, location, digits, rod);
}

double TBCKsObject::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                  bool& valid) const {
  double value = 0;
  if (BCKsObjectHandleGeneric.GetGenericFieldValue(BCClass().AssociatedObjectClass(), {field, location}, value,
                                                   valid))
    return value;
  return TKsObject::SGGetValueObj(field, location, outputType, valid);
}

void TBCKsObject::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TKsObject::ObjectNotify(notifier, notification);
  if (notification == ntFree && notifier == fBCDataMaintainer) fBCDataMaintainer = nullptr;
}

namespace {
std::vector<std::pair<TKsObjectClass, TKsObjectClass>>& RegisteredBaseCaseClasses() {
  static std::vector<std::pair<TKsObjectClass, TKsObjectClass>> classes;
  return classes;
}
TBaseCasePointerLookup g_baseCasePointerLookup = nullptr;
}  // namespace

void RegisterBaseCaseClass(TKsObjectClass presentClass, TKsObjectClass bcClass) {
  auto& classes = RegisteredBaseCaseClasses();
  for (auto& entry : classes)
    if (entry.first == presentClass) {
      entry.second = bcClass;
      return;
    }
  classes.emplace_back(presentClass, bcClass);
}

TKsObjectClass RegisteredBaseCaseClass(TKsObjectClass presentClass) {
  for (const auto& entry : RegisteredBaseCaseClasses())
    if (entry.first == presentClass) return entry.second;
  return nullptr;
}

void SetBaseCasePointerLookup(TBaseCasePointerLookup lookup) { g_baseCasePointerLookup = lookup; }

TKsObjectClass TKsObject::TClass::getBCasePointerClass() const { return RegisteredBaseCaseClass(this); }

TKsObject* TKsObject::getBCasePointer() const {
  return g_baseCasePointerLookup ? g_baseCasePointerLookup(*this) : nullptr;
}
