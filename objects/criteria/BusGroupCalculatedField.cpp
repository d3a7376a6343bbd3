#include "objects/criteria/BusGroupCalculatedField.h"

#include <algorithm>
#include <cmath>

#include "foundation/fields/VariableNameManager.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldListText.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogQueue.h"

KS_CLASS_IMPL(TBGCalculatedFieldCondition, .Name = "BGCalculatedFieldCondition",
              .PrettyName = "Calculated Field Condition", .Path = "Case Information")

namespace {
using TF = TBGCalculatedField;
constexpr std::string_view kOperationNames[] = {"Minimum", "Maximum", "Sum", "Average",
                                                "Median",  "Variance", "StdDev", "Count"};
constexpr std::string_view kBlankNames[] = {"As Zeros", "Ignore"};
constexpr const char* kTypeNames[] = {"ObjectType", "FilterType"};

const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
std::string ClassName(TKsObjectClass cls) { return cls ? Info(cls)->objectName() : std::string(); }
std::string YesNo(bool v) { return v ? "YES" : "NO "; }
// True when the text starts with 1, C, T or Y.
bool ReadBoolean(const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  return !t.empty() && (t[0] == '1' || t[0] == 'C' || t[0] == 'T' || t[0] == 'Y');
}

std::string TypeText(const TF& f, std::int32_t loc) {
  if (loc == 1) return f.Filter ? ClassName(f.Filter->fKsObjectType) : std::string();
  return ClassName(f.KsObjectClass);
}
void SetTypeText(TF& f, std::int32_t loc, const std::string& text) {
  if (loc == 0) {
    f.KsObjectClass = f.FindCalculatedFieldClass(text);
  } else if (f.Filter && f.DataModel) {
    f.Filter->fKsObjectType = f.DataModel->findKsObjectClass(Trim(text), true);
  }
}
std::string NameText(const TF& f) { return f.Name; }
std::string FieldText(const TF& f) { return GetFieldVariableNameOfClass(f.KsObjectClass, f.UseSGFieldType, f.UseBusLoc); }
void SetFieldText(TF& f, const std::string& text) {
  f.UseSGFieldType = 0;
  f.UseBusLoc = 0;
  if (f.KsObjectClass == nullptr) return;
  TSGFieldType field = 0;
  std::int32_t loc = 0;
  if (ParseFieldVariableNameForClass(f.KsObjectClass, Trim(text), field, loc, nullptr)) {
    f.UseSGFieldType = field;
    f.UseBusLoc = loc;
  }
}
std::string UseFilterText(const TF& f) { return YesNo(f.UseTheFilter); }
void SetUseFilter(TF& f, const std::string& text) { f.UseTheFilter = ReadBoolean(text); }
std::string OperationText(const TF& f) { return std::string(kOperationNames[f.Operation]); }
void SetOperation(TF& f, const std::string& text) { f.SetOperationText(text); }
std::string AbsoluteText(const TF& f) { return YesNo(f.UseAbsoluteValue); }
void SetAbsolute(TF& f, const std::string& text) { f.UseAbsoluteValue = ReadBoolean(text); }
std::string BlankText(const TF& f) { return std::string(kBlankNames[f.TreatBlankEntries]); }
void SetBlank(TF& f, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (!t.empty()) f.TreatBlankEntries = t[0] == 'A' ? bgcfbeAsZeros : bgcfbeIgnore;
}
// The filter's own fields, reached through the calculated field.
template <TSGFieldType Field>
std::string FilterFieldText(const TF& f) {
  return f.Filter ? f.Filter->SGGetField(Field, 0, 0, 0) : std::string();
}
template <TSGFieldType Field>
void SetFilterField(TF& f, const std::string& text) {
  if (f.Filter) f.Filter->PutData(Field, text, "", 0);
}

constexpr TKsFieldRow kCalcFieldRows[] = {
    KsProperty<&TypeText, &SetTypeText>(ksfield::ObjectType, nullptr).LocationNames(kTypeNames).Auth(10),
    KsProperty<&NameText>(ksfield::WhoAmI, "Name"),
    KsProperty<&FieldText, &SetFieldText>(ksfield::VariableName, "ObjectField").Auth(10),
    KsProperty<&UseFilterText, &SetUseFilter>(ksfield::FilterName, "UseFilter").Choices(KsYesNoChoices).Auth(10),
    KsProperty<&OperationText, &SetOperation>(ksfield::BGCalcFieldOperation, "Operation").Choices(kOperationNames).Auth(10),
    KsProperty<&AbsoluteText, &SetAbsolute>(ksfield::BGCalcFieldUseAbsolute, "Absolute").Choices(KsYesNoChoices).Auth(10),
    KsProperty<&BlankText, &SetBlank>(ksfield::BGCalcFieldBlankEntries, "BlankEntries").Choices(kBlankNames).Auth(10),
    KsProperty<&FilterFieldText<ksfield::FilterLogic>, &SetFilterField<ksfield::FilterLogic>>(ksfield::FilterLogic,
                                                                                             "FilterLogic")
        .Auth(10),
    KsProperty<&FilterFieldText<ksfield::FilterPre>, &SetFilterField<ksfield::FilterPre>>(ksfield::FilterPre,
                                                                                         "FilterPre")
        .Auth(10),
    KsProperty<&FilterFieldText<ksfield::Enabled>, &SetFilterField<ksfield::Enabled>>(ksfield::Enabled,
                                                                                     "FilterEnabled")
        .Auth(10),
};
}  // namespace

KS_CLASS_IMPL(TBGCalculatedField, .Name = "BGCalculatedField", .PrettyName = "Calculated Field",
              .Path = "Case Information", .Fields = kCalcFieldRows, .Keys = KsKeys({ksfield::WhoAmI, 0}),
              .DataMaintainer = dmsupYes)

double AggregateCalculatedFieldValues(TBGCalculatedFieldOperation op, std::vector<double>& v) {
  const std::size_t m = v.size();
  if (m == 0) return 0;
  double sum = 0;
  for (double x : v) sum += x;
  switch (op) {
    case bgcfoMinimum: return *std::min_element(v.begin(), v.end());
    case bgcfoMaximum: return *std::max_element(v.begin(), v.end());
    case bgcfoSum: return sum;
    case bgcfoAverage: return sum / static_cast<double>(m);
    case bgcfoMedian:
      std::sort(v.begin(), v.end());
      return m % 2 == 1 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
    case bgcfoVariance:
    case bgcfoStdDev: {
      const double mean = sum / static_cast<double>(m);
      double squares = 0;
      for (double x : v) squares += (x - mean) * (x - mean);
      const double variance = squares / static_cast<double>(m);
      return op == bgcfoVariance ? variance : std::sqrt(variance);
    }
    case bgcfoCount: return static_cast<double>(m);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
std::unique_ptr<TSGFieldList> TBGCalculatedField::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                         TAuxDataKeyTypes keyType) const {
  auto list = TKsObject::TClass::PriorityFields(pasteFields, keyType);
  if (!list) list = std::make_unique<TSGFieldList>();
  list->addfield(ksfield::ObjectType, 0);  // the class before the field it names
  return list;
}

std::vector<TKsObjectClass> TBGCalculatedField::TClass::SubObjectClasses() const {
  return TFilter::ClassObject.SubObjectClasses();
}

TSubObjectClassKind TBGCalculatedField::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return TFilter::ClassObject.SubObjectClassKind(cls);
}

TBGCalculatedField::TBGCalculatedField(const std::string& name, TKsGenericDataModel* model, TKsObjectClass cls)
    : Name(name), DataModel(model), KsObjectClass(cls),
      Filter(std::make_unique<TFilter>(cls, "", filtAnd, &TBGCalculatedFieldCondition::ClassObject)) {}

TBGCalculatedField::~TBGCalculatedField() = default;

void TBGCalculatedField::SetName(const std::string& text) {
  if (!Trim(text).empty()) Name = text;
}

TKsObjectClass TBGCalculatedField::FindCalculatedFieldClass(const std::string& name) const {
  if (DataModel == nullptr) return nullptr;
  std::vector<TKsObjectClass> classes;
  DataModel->ModelClass().GetListOfBGCalculatedFieldClasses(classes);
  const std::string wanted = UpperCase(Trim(name));
  for (TKsObjectClass c : classes)
    if (UpperCase(Trim(ClassName(c))) == wanted) return c;
  return nullptr;
}

TKsObjectClass TBGCalculatedField::DefaultCalculatedFieldClass(const TKsGenericDataModel* model) {
  if (model == nullptr) return nullptr;
  std::vector<TKsObjectClass> classes;
  model->ModelClass().GetListOfBGCalculatedFieldClasses(classes);
  return classes.empty() ? nullptr : classes.front();
}

bool TBGCalculatedField::SetOperationText(const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty()) return true;
  const char c1 = t.size() > 1 ? t[1] : '\0';
  switch (t[0]) {
    case 'A': Operation = bgcfoAverage; break;
    case 'C': Operation = bgcfoCount; break;
    case 'V': Operation = bgcfoVariance; break;
    case 'M':
      if (c1 == 'A') Operation = bgcfoMaximum;
      else if (c1 == 'E') Operation = bgcfoMedian;
      else if (c1 == 'I') Operation = bgcfoMinimum;
      break;
    case 'S':
      if (c1 == 'T') Operation = bgcfoStdDev;
      else if (c1 == 'U') Operation = bgcfoSum;
      break;
    default: break;
  }
  return true;
}

IKsDataModel* TBGCalculatedField::getDataModel() const { return DataModel; }

double TBGCalculatedField::CalculateValue(const TKsObject* obj, bool& isInteger, bool& valid) {
  isInteger = false;
  valid = false;
  if (FEvaluating) {
    CircularReferenceFound = true;
    return 0;
  }
  FEvaluating = true;
  CircularReferenceFound = false;
  double result = 0;
  try {
    if (DataModel != nullptr && obj != nullptr && KsObjectClass != nullptr) {
      TSGFieldTypeType kind = sgFieldTypeUseDefault;
      std::string units;
      GetVariableNameManager().TryGetVariableTypeUnits(KsObjectClass, TSGFieldTypeRec{UseSGFieldType, UseBusLoc}, kind,
                                                       units);
      const bool numeric = kind == SGFieldTypeSingle || kind == SGFieldTypeInteger || kind == sgFieldTypeVector;
      if (Operation == bgcfoCount || (UseSGFieldType != 0 && numeric)) {
        isInteger = Operation == bgcfoCount ||
                    (kind == SGFieldTypeInteger &&
                     (Operation == bgcfoMinimum || Operation == bgcfoMaximum || Operation == bgcfoSum));
        CachedObjectVector.clear();
        CachedValueVector.clear();
        const TKsObject* filter = UseTheFilter ? Filter.get() : nullptr;
        if (obj->InheritsFrom(KsObjectClass)) {
          if (auto list = DataModel->GetListOf(KsObjectClass, auxdatafilterSTANDARD, filter)) CachedObjectVector = *list;
        } else {
          int n = 0;
          obj->SecondaryFilterClassObjects(KsObjectClass, filter, CachedObjectVector, n);
          CachedObjectVector.resize(static_cast<std::size_t>(std::max(n, 0)));
        }
        if (CircularReferenceFound) {
          isInteger = false;
        } else if (Operation == bgcfoCount) {
          valid = true;
          result = static_cast<double>(CachedObjectVector.size());
        } else {
          for (const TKsObject* o : CachedObjectVector) {
            const std::string text = o ? o->SGGetField(UseSGFieldType, UseBusLoc, 32, 16) : std::string();
            if (TreatBlankEntries == bgcfbeIgnore && Trim(text).empty()) continue;
            double v = StrToFloatDefault(Trim(text), 0);
            if (!std::isfinite(v)) v = 0;
            if (UseAbsoluteValue) v = std::fabs(v);
            CachedValueVector.push_back(v);
            valid = true;
          }
          result = AggregateCalculatedFieldValues(Operation, CachedValueVector);
        }
      }
    }
  } catch (const std::exception&) {
    result = 0;
  }
  FEvaluating = false;
  return result;
}

std::string TBGCalculatedField::GetTheValueAsString(const TKsObject& obj, int width, int decimals) {
  bool isInteger = false, valid = false;
  const double v = CalculateValue(&obj, isInteger, valid);
  if (CircularReferenceFound) return "Circular Reference";
  if (!valid) return {};
  if (isInteger) return IntToStrWidth(static_cast<int>(std::nearbyint(v)), width);
  return FloatToStrWidth(v, width, decimals);
}

double TBGCalculatedField::GetTheValue(const TKsObject& obj) {
  double v = 0;
  GetTheValue(obj, v);
  return v;
}

bool TBGCalculatedField::GetTheValue(const TKsObject& obj, double& value) {
  bool isInteger = false, valid = false;
  value = CalculateValue(&obj, isInteger, valid);
  if (isInteger && valid) value = std::nearbyint(value);
  return valid;
}

void TBGCalculatedField::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TKsObject::GetDependencies(list, dataModel);
  if (Filter) list.push_back(Filter.get());
}

bool TBGCalculatedField::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  return Filter && Filter->ReadSubObjects(reader, delimiter, subClass);
}

void TBGCalculatedField::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                         int indent) const {
  if (Filter) Filter->WriteSubObjects(writer, delimiter, subClass, indent);
}

void TBGCalculatedField::WriteInfo(TStream& S, int version) const {
  const bool utf8 = version >= 265;
  WriteStringToStream(S, Name, utf8);
  if (version >= 116) WriteStringToStream(S, ClassName(KsObjectClass), utf8);
  S.WriteValue<std::uint16_t>(static_cast<std::uint16_t>(UseSGFieldType));
  S.WriteValue<std::int32_t>(UseBusLoc);
  S.WriteValue<std::uint8_t>(UseAbsoluteValue ? 1 : 0);
  S.WriteValue<std::uint8_t>(Operation);
  S.WriteValue<std::uint8_t>(TreatBlankEntries);
  std::string reason;
  const bool supported = Filter->SupportedInVersion(version, reason);
  if (!supported && UseTheFilter)
    AddToMessageLogColored("Warning: The calculated field " + Name +
                               " is begin written without the option to use its filter. "
                               "The filter uses a feature that is not supported in the version of the KSB being "
                               "written: " + reason,
                           clRed, false);
  if (version >= 195) S.WriteValue<std::uint8_t>(UseTheFilter && supported ? 1 : 0);
  Filter->WriteInfoFilter(S, version);
}

void TBGCalculatedField::ReadInfo(TStream& S, int version) {
  const bool utf8 = version >= 265;
  Name = ReadStringFromStream(S, utf8);
  KsObjectClass = version >= 116 ? FindCalculatedFieldClass(ReadStringFromStream(S, utf8))
                                 : DefaultCalculatedFieldClass(DataModel);
  UseSGFieldType = S.ReadValue<std::uint16_t>();
  UseBusLoc = S.ReadValue<std::int32_t>();
  UseAbsoluteValue = S.ReadValue<std::uint8_t>() != 0;
  const std::uint8_t op = S.ReadValue<std::uint8_t>();
  Operation = op > bgcfoCount ? bgcfoMinimum : static_cast<TBGCalculatedFieldOperation>(op);
  TreatBlankEntries = S.ReadValue<std::uint8_t>() != 0 ? bgcfbeIgnore : bgcfbeAsZeros;
  UseTheFilter = version >= 195 ? (S.ReadValue<std::uint8_t>() & 0x01) != 0 : true;
  if (version >= 125) {
    Filter->SetName_BECAREFULWITHTHIS(ReadStringFromStream(S, utf8));
    const std::string type = Trim(ReadStringFromStream(S, utf8));
    Filter->fKsObjectType = DataModel ? DataModel->findKsObjectClass(type, true) : nullptr;
  }
  Filter->ReadInfo(S, version);
}

// ---------------------------------------------------------------------------------------
TBGCalculatedFieldList::~TBGCalculatedFieldList() { items_.clear(); }

TBGCalculatedField* TBGCalculatedFieldList::Item(int index) {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

TBGCalculatedField* TBGCalculatedFieldList::Add(TKsOwned<TBGCalculatedField> field) {
  items_.push_back(std::move(field));
  return items_.back().get();
}

int TBGCalculatedFieldList::RemoveIt(TBGCalculatedField* field) {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].get() == field) {
      items_.erase(items_.begin() + i);
      return i;
    }
  return -1;
}

int TBGCalculatedFieldList::FindCalculatedFieldIndex(const std::string& name) const {
  const std::string wanted = UpperCase(Trim(name));
  for (int i = 0; i < Count(); ++i)
    if (UpperCase(Trim(items_[static_cast<std::size_t>(i)]->Name)) == wanted) return i;
  return -1;
}

TBGCalculatedField* TBGCalculatedFieldList::FindCalculatedField(const std::string& name) const {
  const int i = FindCalculatedFieldIndex(name);
  return i >= 0 ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}

void TBGCalculatedFieldList::WriteInfo(TStream& S, int version) const {
  std::vector<const TBGCalculatedField*> written;
  for (const auto& f : items_)
    if (version >= 199 || f->Operation != bgcfoCount) written.push_back(f.get());
  S.WriteValue<std::int32_t>(static_cast<std::int32_t>(written.size()));
  for (const TBGCalculatedField* f : written) f->WriteInfo(S, version);
}

void TBGCalculatedFieldList::ReadInfo(TKsGenericDataModel* model, TStream& S, int version) {
  const std::int32_t count = S.ReadValue<std::int32_t>();
  if (count < 0 || count > S.Remaining() / 16) throw EReadError("File Format is Incorrect");
  for (std::int32_t i = 0; i < count; ++i) {
    TKsOwned<TBGCalculatedField> f(
        new TBGCalculatedField("", model, TBGCalculatedField::DefaultCalculatedFieldClass(model)));
    f->ReadInfo(S, version);
    Add(std::move(f));
  }
}

TBGCalculatedFieldList& GlobalCalculatedFieldList() {
  static TBGCalculatedFieldList list;
  return list;
}
