#include "objects/core/KsDataObject.h"

#include "foundation/math/TextFileTokens.h"

#include <algorithm>
#include <cmath>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsBCDataObject.h"
#include "objects/core/KsBaseCase.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsObjectText.h"
#include "objects/core/KsRecordStream.h"
#include "platform/UiServices.h"


namespace {
constexpr std::int32_t kFirstDataObjectPartVersion = 169;
constexpr std::int32_t kFirstCustomBlockVersion = 74;
constexpr std::int32_t kFirstDoubleCustomVersion = 132;
constexpr std::int32_t kFirstCustomIntegerVersion = 178;

template <class T>
void GrowTo(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// Custom numbers are kept as a value list and a parallel "defined" list.
template <class T, class F>
T GetDefined(const std::vector<F>& defined, const std::vector<T>& values, int location, bool& isDefined) {
  isDefined = location >= 0 && static_cast<std::size_t>(location) < values.size() &&
              static_cast<std::size_t>(location) < defined.size() && defined[static_cast<std::size_t>(location)];
  return isDefined ? values[static_cast<std::size_t>(location)] : T{};
}

template <class T, class F>
void SetDefined(std::vector<F>& defined, std::vector<T>& values, T value, int location) {
  if (location < 0 || location > KsMaxCustomLocation) return;
  const auto n = static_cast<std::size_t>(location) + 1;
  GrowTo(defined, n);
  GrowTo(values, n);
  defined[n - 1] = true;
  values[n - 1] = value;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

void ShowInvalidEntry(const std::string& message) {
  if (KsSettings().ShowPutDataMessages) ShowMessageDialog(message, mtError, mbOK, 0, mrOk, true);
}

std::string MessageCaption(const char* key) { return GetMSGCaption("BasicDataObj", key); }

TKsObjectClass DataObjectClass() { return &TKsDataObject::ClassObject; }
}  // namespace

// ---- TCustomField
double TCustomField::GetFloat(int location, bool& defined) const {
  return GetDefined(DefinedFloatValues, floatValues, location, defined);
}
std::string TCustomField::GetFloatText(int location, int width, int decimals) const {
  bool defined = false;
  const double v = GetFloat(location, defined);
  return defined ? FloatToStrWidth(v, width, decimals) : std::string();
}
void TCustomField::SetFloat(double value, int location) { SetDefined(DefinedFloatValues, floatValues, value, location); }
void TCustomField::ClearFloat(int location) {
  if (location >= 0 && location < FloatCount()) DefinedFloatValues[static_cast<std::size_t>(location)] = false;
}
std::int32_t TCustomField::GetInteger(int location, bool& defined) const {
  return GetDefined(DefinedIntegerValues, IntegerValues, location, defined);
}
std::string TCustomField::GetIntegerText(int location) const {
  bool defined = false;
  const std::int32_t v = GetInteger(location, defined);
  return defined ? IntToStrWidth(v, -1) : std::string();
}
void TCustomField::SetInteger(std::int32_t value, int location) {
  SetDefined(DefinedIntegerValues, IntegerValues, value, location);
}
void TCustomField::ClearInteger(int location) {
  if (location >= 0 && location < IntegerCount()) DefinedIntegerValues[static_cast<std::size_t>(location)] = false;
}
std::string TCustomField::GetString(int location) const {
  return location >= 0 && location < StringCount() ? stringValues[static_cast<std::size_t>(location)] : std::string();
}
bool TCustomField::SetString(const std::string& text, int location) {
  if (location < 0 || location > KsMaxCustomLocation) return false;
  GrowTo(stringValues, static_cast<std::size_t>(location) + 1);
  stringValues[static_cast<std::size_t>(location)] = text;
  return true;
}

void TCustomField::CopyValuesFrom(const TCustomField& source) {
  CopyStringsFrom(source);
  DefinedFloatValues = source.DefinedFloatValues;
  floatValues = source.floatValues;
  DefinedIntegerValues = source.DefinedIntegerValues;
  IntegerValues = source.IntegerValues;
}

void TCustomField::CopyStringsFrom(const TCustomField& source) {
  // The list travels as its line-joined text, so an entry holding a line break becomes
  // several entries.
  stringValues.clear();
  for (const std::string& s : source.stringValues)
    for (std::string& line : SplitLines(s)) stringValues.push_back(std::move(line));
}

bool TCustomField::Store(TKsRecordWriter& w) const {
  const bool doubles = w.Version() >= kFirstDoubleCustomVersion;
  const int nFloat = std::min(FloatCount(), KsMaxStoredCustomEntries);
  const int nString = std::min(StringCount(), KsMaxStoredCustomEntries);
  const int nInteger = std::min(IntegerCount(), KsMaxStoredCustomEntries);
  w.WriteByte(static_cast<std::uint8_t>(nFloat));
  for (int i = 0; i < nFloat; ++i) {
    const bool defined = DefinedFloatValues[static_cast<std::size_t>(i)];
    w.WriteBool(defined);
    if (!defined) continue;
    const double v = i < static_cast<int>(floatValues.size()) ? floatValues[static_cast<std::size_t>(i)] : 0.0;
    if (doubles)
      w.WriteDouble(v);
    else
      w.WriteSingle(static_cast<float>(v));
  }
  w.WriteByte(static_cast<std::uint8_t>(nString));
  for (int i = 0; i < nString; ++i) w.WriteString(stringValues[static_cast<std::size_t>(i)]);
  if (w.Version() >= kFirstCustomIntegerVersion) {
    w.WriteByte(static_cast<std::uint8_t>(nInteger));
    for (int i = 0; i < nInteger; ++i) {
      const bool defined = DefinedIntegerValues[static_cast<std::size_t>(i)];
      w.WriteBool(defined);
      if (defined) w.WriteInteger(IntegerValues[static_cast<std::size_t>(i)]);
    }
  }
  const bool integersFit = w.Version() < kFirstCustomIntegerVersion || IntegerCount() <= KsMaxStoredCustomEntries;
  return FloatCount() <= KsMaxStoredCustomEntries && StringCount() <= KsMaxStoredCustomEntries && integersFit;
}

std::unique_ptr<TCustomField> TCustomField::CreateFromStream(TKsRecordReader& r) {
  auto cf = std::make_unique<TCustomField>();
  const bool doubles = r.Version() >= kFirstDoubleCustomVersion;
  const int nFloat = r.ReadCount8(1);
  for (int i = 0; i < nFloat; ++i) {
    if (r.ReadBool())
      cf->SetFloat(doubles ? r.ReadDouble() : static_cast<double>(r.ReadSingle()), i);
    else
      cf->ClearFloat(i);
  }
  const int nString = r.ReadCount8(r.UsesUTF8Strings() ? 4 : 2);
  for (int i = 0; i < nString; ++i) cf->SetString(r.ReadString(), i);
  if (r.Version() >= kFirstCustomIntegerVersion) {
    const int nInteger = r.ReadCount8(1);
    for (int i = 0; i < nInteger; ++i) {
      if (r.ReadBool())
        cf->SetInteger(r.ReadInteger(), i);
      else
        cf->ClearInteger(i);
    }
  }
  return cf;
}

// ---- TKsDataObject: construction and records
TKsDataObject::TKsDataObject() : fdbNeedsUpdate(true) {}
TKsDataObject::TKsDataObject(TKsRecordReader& r) { LoadNonConstructor(r); }
TKsDataObject::~TKsDataObject() = default;

TCustomField& TKsDataObject::EnsureCustomFields() {
  if (!CustomFields) CustomFields = std::make_unique<TCustomField>();
  return *CustomFields;
}

void TKsDataObject::Store(TKsRecordWriter& w) const {
  if (w.Version() < kFirstDataObjectPartVersion) return;
  std::uint8_t flags = 0;
  if (!TheMemo.empty()) flags |= KsBitMask(1);
  if (CustomFields) flags |= KsBitMask(2);
  if (!GetDataMaintainerInherit()) flags |= KsBitMask(3);
  w.WriteByte(flags);
  if (!TheMemo.empty()) w.WriteString(TheMemo);
  if (CustomFields && !CustomFields->Store(w))
    AddToMessageLogWithColors("Custom values beyond location " + std::to_string(KsMaxStoredCustomEntries) + " of " +
                                  WhoAmI() + " are not stored in the case file.",
                              clRed, clWhite, false);
}

void TKsDataObject::LoadNonConstructor(TKsRecordReader& r) {
  if (r.Version() < kFirstDataObjectPartVersion) return;
  const std::uint8_t flags = r.ReadByte();
  if (KsBit(flags, 1)) TheMemo = r.ReadString();
  CustomFields.reset();
  if (KsBit(flags, 2)) {
    CustomFields = TCustomField::CreateFromStream(r);
    AfterCustomBlockLoaded();
  }
  SetDataMaintainerInherit(!KsBit(flags, 3));
}

void TKsDataObject::EnsureCustomSpace(TSGFieldType field, std::int32_t location) {
  if (location >= 0 && location <= KsMaxCustomLocation)
    CustomFieldTypeDescriptions().EnsureSpaceForLoadingClassAndType(ClassType(), field, location + 1);
}

void TKsDataObject::AfterCustomBlockLoaded() {
  if (!CustomFields) return;
  TCustomFieldTypeDescriptionList& list = CustomFieldTypeDescriptions();
  list.EnsureSpaceForLoadingClassAndType(ClassType(), ksfield::CustomFloat, CustomFields->FloatCount());
  list.EnsureSpaceForLoadingClassAndType(ClassType(), ksfield::CustomString, CustomFields->StringCount());
  list.EnsureSpaceForLoadingClassAndType(ClassType(), ksfield::CustomInteger, CustomFields->IntegerCount());
}

void TKsDataObject::writeBinaryMemoAndCustomOldFormat(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v < 15 || v >= kFirstDataObjectPartVersion) return;
  bool defined = false;
  const double first = CustomFields ? CustomFields->GetFloat(0, defined) : 0.0;
  if (v < 68) {
    w.WriteBool(defined);
    if (defined) w.WriteSingle(static_cast<float>(first));
    if (v >= 65) {
      w.WriteByte(TheMemo.empty() ? 0 : KsBitMask(1));
      if (!TheMemo.empty()) w.WriteString(TheMemo);
    }
    return;
  }
  const bool custom = v < kFirstCustomBlockVersion ? defined : CustomFields != nullptr;
  w.WriteByte(static_cast<std::uint8_t>((TheMemo.empty() ? 0 : KsBitMask(1)) | (custom ? KsBitMask(2) : 0)));
  if (!TheMemo.empty()) w.WriteString(TheMemo);
  if (!custom) return;
  if (v < kFirstCustomBlockVersion) {
    w.WriteByte(1);
    w.WriteSingle(static_cast<float>(first));
  } else if (!CustomFields->Store(w)) {
    AddToMessageLogWithColors("Custom values beyond location " + std::to_string(KsMaxStoredCustomEntries) + " of " +
                                  WhoAmI() + " are not stored in the case file.",
                              clRed, clWhite, false);
  }
}

void TKsDataObject::readBinaryMemoAndCustomOldFormat(TKsRecordReader& r) {
  const std::int32_t v = r.Version();
  if (v < 15 || v >= kFirstDataObjectPartVersion) return;
  if (v < 68) {
    if (r.ReadBool()) SetCustomValue(0, static_cast<double>(r.ReadSingle()));
    if (v >= 65 && KsBit(r.ReadByte(), 1)) TheMemo = r.ReadString();
    return;
  }
  const std::uint8_t flags = r.ReadByte();
  if (KsBit(flags, 1)) TheMemo = r.ReadString();
  if (!KsBit(flags, 2)) return;
  if (v < kFirstCustomBlockVersion) {
    r.ReadByte();
    SetCustomValue(0, static_cast<double>(r.ReadSingle()));
  } else {
    CustomFields = TCustomField::CreateFromStream(r);
    AfterCustomBlockLoaded();
  }
}

bool TKsDataObject::HasLabelsPart(std::int32_t version) const {
  return (version >= 117 && usesLabels()) || (version >= 42 && usesLabelsForOldFormat()) || version >= 273;
}

IKsLabelManager* TKsDataObject::LabelManager(IKsDataModel* model) const {
  return model ? model->objectLabels() : nullptr;
}

void TKsDataObject::finishStreamStore(TKsRecordWriter& w) const {
  if (HasLabelsPart(w.Version())) writeBinaryLabelInformation(w);
}
void TKsDataObject::finishStreamLoad(TKsRecordReader& r, IKsDataModel* theDM) {
  if (HasLabelsPart(r.Version())) readBinaryLabelInformation(r, theDM);
}

void TKsDataObject::writeBinaryLabelInformation(TKsRecordWriter& w) const {
  IKsLabelManager* manager = LabelManager(getDataModel());
  const std::int32_t v = w.Version();
  std::string text;
  if (manager != nullptr && (v < 273 || usesLabels()))
    text = ks_detail::Trim(manager->getLabelsForObjectAsString(*this, true));
  if (v < 266)
    w.WriteAnsiString32(text);
  else
    w.WriteUTF8String(text);
}

void TKsDataObject::readBinaryLabelInformation(TKsRecordReader& r, IKsDataModel* theDM) {
  const std::int32_t v = r.Version();
  const std::string text = v < 266 ? r.ReadAnsiString32() : r.ReadUTF8String();
  if (text.empty() || (v >= 273 && !usesLabels())) return;
  if (IKsLabelManager* manager = LabelManager(theDM)) manager->buildLabelsFromString(*this, text, true);
}

// ---- Copying
void TKsDataObject::CopyToAnotherSystem(const TKsObject& source) {
  const auto* src = KsDynCast<TKsDataObject>(&source);
  if (src == nullptr || !src->CustomFields) return;
  EnsureCustomFields().CopyValuesFrom(*src->CustomFields);
}

void TKsDataObject::Assign(const TKsObject& source) {
  const auto* src = KsDynCast<TKsDataObject>(&source);
  if (src == nullptr) return;
  TheMemo = src->TheMemo;
  CopyToAnotherSystem(source);
}

void TKsDataObject::AssignTo(TKsObject& dest) const {
  if (auto* d = KsDynCast<TKsDataObject>(&dest)) {
    d->Assign(*this);
    return;
  }
  TKsObject::AssignTo(dest);
}

void TKsDataObject::AssignMemoandCustomStrings(const TKsObject& source) {
  const auto* src = KsDynCast<TKsDataObject>(&source);
  if (src == nullptr) return;
  TheMemo = src->TheMemo;
  if (src->CustomFields) EnsureCustomFields().CopyStringsFrom(*src->CustomFields);
}

// ---- Custom values
double TKsDataObject::GetCustomValue(int i, bool& isdefined, TOutputType outputType) const {
  const auto* base = KsDynCast<TBCKsDataObject>(getBCasePointer());
  if (base == nullptr) outputType = otPresent;
  bool presentDefined = false;
  const double present = CustomFields ? CustomFields->GetFloat(i, presentDefined) : 0.0;
  if (outputType == otPresent) {
    isdefined = presentDefined;
    return present;
  }
  bool baseDefined = false;
  const double baseValue = base->GetCustomValue(i, baseDefined);
  if (outputType == otBase) {
    isdefined = baseDefined;
    return baseValue;
  }
  return ks_basecase::ChangedOrDiffNumbersValue(outputType, baseValue, baseDefined, present, presentDefined,
                                                isdefined);
}

void TKsDataObject::SetCustomValue(int i, double value) {
  if (i < 0 || i > KsMaxCustomLocation) return;
  if (!CustomFields || i >= CustomFields->FloatCount())
    CustomFieldTypeDescriptions().EnsureSpaceForLoadingClassAndType(ClassType(), ksfield::CustomFloat, i + 1);
  EnsureCustomFields().SetFloat(value, i);
}
void TKsDataObject::ClearCustomValue(int i) {
  if (CustomFields) CustomFields->ClearFloat(i);
}

std::int32_t TKsDataObject::GetCustomInteger(int i, bool& isdefined, TOutputType outputType) const {
  const auto* base = KsDynCast<TBCKsDataObject>(getBCasePointer());
  if (base == nullptr) outputType = otPresent;
  bool presentDefined = false;
  const std::int32_t present = CustomFields ? CustomFields->GetInteger(i, presentDefined) : 0;
  if (outputType == otPresent) {
    isdefined = presentDefined;
    return present;
  }
  bool baseDefined = false;
  const std::int32_t baseValue = base->GetCustomInteger(i, baseDefined);
  if (outputType == otBase) {
    isdefined = baseDefined;
    return baseValue;
  }
  const double v = ks_basecase::ChangedOrDiffNumbersValue(outputType, baseValue, baseDefined, present,
                                                          presentDefined, isdefined);
  return static_cast<std::int32_t>(std::lround(v));
}

void TKsDataObject::SetCustomInteger(int i, std::int32_t value) {
  if (i < 0 || i > KsMaxCustomLocation) return;
  if (!CustomFields || i >= CustomFields->IntegerCount())
    CustomFieldTypeDescriptions().EnsureSpaceForLoadingClassAndType(ClassType(), ksfield::CustomInteger, i + 1);
  EnsureCustomFields().SetInteger(value, i);
}
void TKsDataObject::ClearCustomInteger(int i) {
  if (CustomFields) CustomFields->ClearInteger(i);
}

std::string TKsDataObject::GetCustomString(int i) const { return CustomFields ? CustomFields->GetString(i) : ""; }

bool TKsDataObject::SetCustomString(int i, const std::string& value) {
  if (i < 0 || i > KsMaxCustomLocation) return false;
  if (!CustomFields || i >= CustomFields->StringCount())
    CustomFieldTypeDescriptions().EnsureSpaceForLoadingClassAndType(ClassType(), ksfield::CustomString, i + 1);
  return EnsureCustomFields().SetString(value, i);
}

std::string TKsDataObject::GetCustomValueAsString(int i, int width, int decimals, TOutputType outputType) const {
  const auto* base = KsDynCast<TBCKsDataObject>(getBCasePointer());
  if (base == nullptr) outputType = otPresent;
  if (outputType > otBase) {
    bool presentDefined = false, baseDefined = false;
    const double present = CustomFields ? CustomFields->GetFloat(i, presentDefined) : 0.0;
    const double baseValue = base->GetCustomValue(i, baseDefined);
    return ks_basecase::ChangedOrDiffNumbersString(&base->KsClass(), false, outputType, *this, ksfield::CustomFloat,
                                                   i, width, decimals, baseValue, baseDefined, present,
                                                   presentDefined);
  }
  bool defined = false;
  const double v = GetCustomValue(i, defined, outputType);
  return defined ? FloatToStrWidth(v, width, decimals) : std::string();
}

std::string TKsDataObject::GetCustomIntegerAsString(int i, TOutputType outputType) const {
  const auto* base = KsDynCast<TBCKsDataObject>(getBCasePointer());
  if (base == nullptr) outputType = otPresent;
  if (outputType > otBase) {
    bool presentDefined = false, baseDefined = false;
    const std::int32_t present = CustomFields ? CustomFields->GetInteger(i, presentDefined) : 0;
    const std::int32_t baseValue = base->GetCustomInteger(i, baseDefined);
    return ks_basecase::ChangedOrDiffNumbersString(&base->KsClass(), false, outputType, *this,
                                                   ksfield::CustomInteger, i, 0, 0, baseValue, baseDefined, present,
                                                   presentDefined);
  }
  bool defined = false;
  const std::int32_t v = GetCustomInteger(i, defined, outputType);
  return defined ? IntToStrWidth(v, -1) : std::string();
}

float TKsDataObject::GetSpecialContourValue(bool& isdefined) const {
  isdefined = CustomFields && CustomFields->HasSpecialContourValue;
  return isdefined ? CustomFields->SpecialContourValue : 0.0f;
}
void TKsDataObject::SetSpecialContourValue(float value) {
  TCustomField& cf = EnsureCustomFields();
  cf.HasSpecialContourValue = true;
  cf.SpecialContourValue = value;
}
void TKsDataObject::ClearSpecialContourValue() {
  if (CustomFields) CustomFields->HasSpecialContourValue = false;
}

bool TKsDataObject::CustomFieldsMemoDefined(std::vector<bool>& theFloats, std::vector<bool>& theIntegers,
                                            std::vector<bool>& theStrings, bool& HasMemo) const {
  if (!HasMemo && !TheMemo.empty()) HasMemo = true;
  if (CustomFields) {
    for (std::size_t i = 0; i < theFloats.size(); ++i) {
      bool defined = false;
      if (!theFloats[i]) CustomFields->GetFloat(static_cast<int>(i), defined), theFloats[i] = defined;
    }
    for (std::size_t i = 0; i < theIntegers.size(); ++i) {
      bool defined = false;
      if (!theIntegers[i]) CustomFields->GetInteger(static_cast<int>(i), defined), theIntegers[i] = defined;
    }
    for (std::size_t i = 0; i < theStrings.size(); ++i)
      if (!theStrings[i]) theStrings[i] = !CustomFields->GetString(static_cast<int>(i)).empty();
  }
  auto all = [](const std::vector<bool>& v) { return std::all_of(v.begin(), v.end(), [](bool b) { return b; }); };
  return HasMemo && all(theFloats) && all(theIntegers) && all(theStrings);
}

// ---- Labels
bool TKsDataObject::GetPrimaryLabelOnly(std::string& theLabel) const {
  IKsLabelManager* manager = LabelManager(getDataModel());
  theLabel = manager ? manager->getPrimaryLabelForObjectAsString(*this, "", false) : std::string();
  return !ks_detail::Trim(theLabel).empty();
}

std::string TKsDataObject::getAllLabels() const {
  IKsLabelManager* manager = LabelManager(getDataModel());
  return manager ? manager->getLabelsForObjectAsString(*this, false) : std::string();
}

void TKsDataObject::AppendLabel(const std::string& newLabel) {
  IKsLabelManager* manager = LabelManager(getDataModel());
  if (manager == nullptr) return;
  const std::string present = getAllLabels();
  const std::string added = ks_detail::Trim(newLabel);
  manager->buildLabelsFromString(*this, present.empty() ? added : present + "," + added, false);
}

// ---- Fields
std::string TKsDataObject::SGGetDBField(TSGFieldType field, std::int32_t location, int width, int decimals) const {
  std::string text = SGGetFieldObj(field, location, width, decimals);
  if (text.empty()) text = "NULL";
  TSGFieldTypeType kind = SGFieldTypeSingle;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(DataObjectClass(), {field, location}, kind, units);
  if (kind == SGFieldTypeString || kind == SGFieldTypeSingleComplexMag) text = "\"" + text + "\"";
  return text;
}

// ---- Fields
namespace {
using TData = TKsDataObject;
const TData& Data(const TKsObject& o) { return static_cast<const TData&>(o); }
TData& Data(TKsObject& o) { return static_cast<TData&>(o); }
// A blank text or one starting with N clears a custom number.
bool Clears(const std::string& text) { return text.empty() || text[0] == 'n' || text[0] == 'N'; }

// Custom values: a text may name any location (the lists refuse those they cannot hold); the
// descriptions say which are listed (the class's irregular availability below).
std::int32_t CustomMaxLoc(TKsObjectClass, IKsDataModel*) { return INT32_MAX; }
std::string CustomFloatText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  return Data(o).GetCustomValueAsString(loc, digits, rod, o.GetOutputType());
}
std::string CustomIntegerText(const TKsObject& o, std::int32_t loc, int, int) {
  return Data(o).GetCustomIntegerAsString(loc, o.GetOutputType());
}
bool PutCustomFloat(TKsObject& o, std::int32_t loc, const std::string& value) {
  const std::string text = ks_detail::Trim(value);
  Data(o).EnsureCustomSpace(ksfield::CustomFloat, loc);
  if (Clears(text)) {
    Data(o).ClearCustomValue(loc);
    return true;
  }
  bool ok = false;
  const double v = StrToFloatDefOk(text, 0, ok);
  if (ok)
    Data(o).SetCustomValue(loc, v);
  else
    ShowInvalidEntry(MessageCaption("KsT_Msg_InvalidcustomfloatingpointnumberEntryskipped:1") + text +
                     MessageCaption("KsT_Msg_InvalidcustomfloatingpointnumberEntryskipped:2"));
  return ok;
}
bool PutCustomInteger(TKsObject& o, std::int32_t loc, const std::string& value) {
  const std::string text = ks_detail::Trim(value);
  Data(o).EnsureCustomSpace(ksfield::CustomInteger, loc);
  if (Clears(text)) {
    Data(o).ClearCustomInteger(loc);
    return true;
  }
  long long v = 0;
  const bool ok = ks_detail::ParseInteger(text, v) && v >= INT32_MIN && v <= INT32_MAX;
  if (ok)
    Data(o).SetCustomInteger(loc, static_cast<std::int32_t>(v));
  else
    ShowInvalidEntry(MessageCaption("KsT_Msg_InvalidcustomintegerEntryskipped:1") + text +
                     MessageCaption("KsT_Msg_InvalidcustomintegerEntryskipped:2"));
  return ok;
}
std::string CustomStringOf(const TData& d, std::int32_t loc) {
  const TOutputType outputType = d.GetOutputType();
  const std::string present = d.GetCustomString(loc);
  if (outputType != otBase && outputType != otDiff && outputType != otChange) return present;
  const auto* base = KsDynCast<TBCKsDataObject>(d.getBCasePointer());
  const std::string baseText = base ? base->GetCustomString(loc) : std::string();
  if (outputType == otBase) return baseText;
  return ks_basecase::ChangedOrDiffStringsString(false, outputType, d, ksfield::CustomString, loc, baseText,
                                                 base != nullptr, present);
}
bool SetCustomStringField(TData& d, std::int32_t loc, const std::string& value) {
  const std::string text = ks_detail::Trim(value);
  d.EnsureCustomSpace(ksfield::CustomString, loc);
  if (d.SetCustomString(loc, text)) return true;
  ShowInvalidEntry("Invalid custom string \"" + text + "\". Entry skipped.");
  return false;
}

std::string MemoOf(const TData& d) { return EncodeLineBreaksAsBrackets(d.TheMemo); }
void SetMemo(TData& d, const std::string& text) { d.TheMemo = DecodeBracketLineBreaks(ks_detail::Trim(text)); }
std::string PrimaryLabelOf(const TData& d) {
  std::string label;
  d.GetPrimaryLabelOnly(label);
  return label;
}
void AppendLabelField(TData& d, const std::string& text) { d.AppendLabel(ks_detail::Trim(text)); }
std::string NothingToShow(const TData&) { return {}; }
bool InDiffFlowsBaseCase(const TData& d) { return d.getBCasePointer() != nullptr; }

// The contour value is read and written by field but never listed.
double ContourValueOf(const TKsObject& o, std::int32_t, bool& valid) { return Data(o).GetSpecialContourValue(valid); }
std::string ContourText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = ContourValueOf(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string();
}
bool SetContourValue(TKsObject& o, std::int32_t, const std::string& value) {
  TData& d = Data(o);
  const std::string text = ks_detail::Trim(value);
  if (Clears(text)) {
    d.ClearSpecialContourValue();
    return true;
  }
  bool ok = false;
  const double v = StrToFloatDefOk(text, 0, ok);
  if (ok) d.SetSpecialContourValue(static_cast<float>(v));
  return ok;
}
bool Unlisted(const TKsObjectClassInfo&) { return false; }
bool OffersLabels(const TKsObjectClassInfo& cls) { return static_cast<const TData::TClass&>(cls).usesLabels(); }

constexpr TKsFieldRow kDataRows[] = {
    KsCustomField(ksfield::CustomFloat, "CustomFloat", SGFieldTypeSingle, &CustomFloatText, nullptr, &PutCustomFloat)
        .Growing(&CustomMaxLoc)
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom),
    KsProperty<&TData::getAllLabels, &TData::SetAllLabels>(ksfield::AllLabels, "AllLabels")
        .AvailableIf(&OffersLabels)
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom),
    KsProperty<&PrimaryLabelOf>(ksfield::Label, "Label").AvailableIf(&OffersLabels).BaseCase(bcfsCustom),
    KsProperty<&MemoOf, &SetMemo>(ksfield::ObjectMemo, "Memo").Auth(1000).Blanks().BaseCase(bcfsCustom),
    KsProperty<&CustomStringOf, &SetCustomStringField>(ksfield::CustomString, "CustomString")
        .Growing(&CustomMaxLoc)
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom),
    KsCustomField(ksfield::ContourValue, nullptr, SGFieldTypeSingle, &ContourText, &ContourValueOf, &SetContourValue)
        .AvailableIf(&Unlisted)
        .Auth(1000)
        .Blanks(),
    KsCustomField(ksfield::CustomInteger, "CustomInteger", SGFieldTypeInteger, &CustomIntegerText, nullptr,
                  &PutCustomInteger)
        .Growing(&CustomMaxLoc)
        .Auth(1000)
        .Blanks()
        .BaseCase(bcfsCustom),
    KsProperty<&InDiffFlowsBaseCase>(ksfield::ContainedInDiffFlowsBC, "ContainedInDiffFlowsBC"),
    KsProperty<&NothingToShow, &AppendLabelField>(ksfield::LabelAppend, "LabelAppend")
        .AvailableIf(&OffersLabels)
        .Auth(1000),
};

bool IsCustomField(TSGFieldType f) {
  return f == ksfield::CustomFloat || f == ksfield::CustomString || f == ksfield::CustomInteger;
}
}  // namespace

void TKsDataObject::SetAllLabels(const std::string& text) {
  if (IKsLabelManager* manager = LabelManager(getDataModel())) manager->buildLabelsFromString(*this, ks_detail::Trim(text), false);
}

// Custom numbers read the base case's copy under the output type asked, not the object's.
double TKsDataObject::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                    bool& valid) const {
  valid = true;
  if (field == ksfield::CustomFloat) return GetCustomValue(location, valid, outputType);
  if (field == ksfield::CustomInteger) return GetCustomInteger(location, valid, outputType);
  return TKsObject::SGGetValueObj(field, location, outputType, valid);
}

// Custom fields are listed, headed and described by the custom field descriptions.
std::string TKsDataObject::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                   std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (IsCustomField(field) && FindFieldRow(field) != nullptr)
    return CustomFieldTypeDescriptions().GetFieldAvailOf(this, field, location, MaxBusLoc, true);
  return TKsObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}
std::string TKsDataObject::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (IsCustomField(field) && FindFieldRow(field) != nullptr)
    return CustomFieldTypeDescriptions().GetColHeaderOf(this, field, location);
  if (field == ksfield::AlarmList) return GetObjectFieldHeader(DataObjectClass(), field, location);
  return TKsObject::TClass::SGGetColHeader(field, location);
}
std::string TKsDataObject::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (IsCustomField(field) && FindFieldRow(field) != nullptr)
    return CustomFieldTypeDescriptions().GetFieldDescriptionOf(this, field, location);
  return TKsObject::TClass::sgGetFieldDescription(field, location);
}

KS_CLASS_IMPL(TKsDataObject, .Fields = kDataRows, .OwnCaptions = true)
