#include "objects/core/KsBCDataObject.h"

#include "foundation/math/TextFileTokens.h"

#include "objects/core/KsCustomFields.h"

namespace {
bool IsCustomKind(TSGFieldType f) {
  return f == ksfield::CustomFloat || f == ksfield::CustomString || f == ksfield::CustomInteger;
}
bool IsLabelOrMemo(TSGFieldType f) { return f == ksfield::AllLabels || f == ksfield::Label || f == ksfield::ObjectMemo; }

// A label with a comma is quoted with its apostrophes doubled.
std::string ConvertLabelForOutput(const std::string& label) {
  if (label.find(',') == std::string::npos) return label;
  std::string out = "'";
  for (char c : label) {
    out += c;
    if (c == '\'') out += c;
  }
  return out + "'";
}
}  // namespace

void TBCKsDataObject::UpdateCustom(const TKsObject& present, IKsDataModel* dataModel) {
  TBCKsObject::UpdateCustom(present, dataModel);
  MyBCObjectLabels.reset();
  if (IKsLabelManager* manager = dataModel ? dataModel->objectLabels() : nullptr) {
    auto labels = std::make_unique<std::vector<std::string>>();
    manager->getLabelsForObjectByName(present, *labels);
    if (!labels->empty()) MyBCObjectLabels = std::move(labels);
  }
  const auto* data = KsDynCast<TKsDataObject>(&present);
  if (data == nullptr) {
    CustomFields.reset();
    return;
  }
  TheMemo = data->TheMemo;
  if (!data->CustomFields) {
    CustomFields.reset();
    return;
  }
  const TCustomField& src = *data->CustomFields;
  CustomFields = std::make_unique<TCustomField>();
  CustomFields->DefinedFloatValues = src.DefinedFloatValues;
  CustomFields->floatValues = src.floatValues;
  CustomFields->DefinedIntegerValues = src.DefinedIntegerValues;
  CustomFields->IntegerValues = src.IntegerValues;
  CustomFields->stringValues = src.stringValues;
}

std::string TBCKsDataObject::GetPrimaryLabel() const {
  return MyBCObjectLabels && !MyBCObjectLabels->empty() ? MyBCObjectLabels->front() : std::string();
}

double TBCKsDataObject::GetCustomValue(int i, bool& isdefined) const {
  if (!CustomFields) return isdefined = false, 0.0;
  return CustomFields->GetFloat(i, isdefined);
}
std::int32_t TBCKsDataObject::GetCustomInteger(int i, bool& isdefined) const {
  if (!CustomFields) return isdefined = false, 0;
  return CustomFields->GetInteger(i, isdefined);
}
std::string TBCKsDataObject::GetCustomString(int i) const { return CustomFields ? CustomFields->GetString(i) : ""; }
std::string TBCKsDataObject::GetCustomFloatText(int i, int width, int decimals) const {
  return CustomFields ? CustomFields->GetFloatText(i, width, decimals) : "";
}
std::string TBCKsDataObject::GetCustomIntegerText(int i) const {
  return CustomFields ? CustomFields->GetIntegerText(i) : "";
}

std::string TBCKsDataObject::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  switch (field) {
    case ksfield::CustomFloat:
      return GetCustomFloatText(location, digits, rod);
    case ksfield::CustomString:
      return GetCustomString(location);
    case ksfield::CustomInteger:
      return GetCustomIntegerText(location);
    case ksfield::AllLabels: {
      std::string text;
      if (MyBCObjectLabels)
        for (const std::string& label : *MyBCObjectLabels) {
          if (!text.empty()) text += ",";
          text += ConvertLabelForOutput(label);
        }
      return text;
    }
    case ksfield::Label:
      return GetPrimaryLabel();
    case ksfield::ObjectMemo:
      return EncodeLineBreaksAsBrackets(TheMemo);
    default:
      return TBCKsObject::SGGetFieldObj(field, location, digits, rod);
  }
}

double TBCKsDataObject::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                      bool& valid) const {
  if (field == ksfield::CustomFloat) return GetCustomValue(location, valid);
  if (field == ksfield::CustomInteger) return GetCustomInteger(location, valid);
  return TBCKsObject::SGGetValueObj(field, location, outputType, valid);
}

std::string TBCKsDataObject::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                     std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (IsCustomKind(field)) return CustomFieldTypeDescriptions().GetFieldAvailOf(this, field, location, MaxBusLoc, true);
  if (IsLabelOrMemo(field) && Present()) return Present()->SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  return TBCKsObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}
std::string TBCKsDataObject::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (IsCustomKind(field)) return CustomFieldTypeDescriptions().GetColHeaderOf(this, field, location);
  if (IsLabelOrMemo(field) && Present()) return Present()->SGGetColHeader(field, location);
  return TBCKsObject::TClass::SGGetColHeader(field, location);
}
std::string TBCKsDataObject::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (IsCustomKind(field)) return CustomFieldTypeDescriptions().GetFieldDescriptionOf(this, field, location);
  if (IsLabelOrMemo(field) && Present()) return Present()->sgGetFieldDescription(field, location);
  return TKsObject::TClass::sgGetFieldDescription(field, location);
}
std::string TBCKsDataObject::TClass::CompareSGGetField(const TKsObject& obj, TOutputType outputType,
                                                       TSGFieldType field, std::int32_t location, int digits,
                                                       int rod) const {
  if (IsLabelOrMemo(field))
    return ks_basecase::CompareSGGetFieldStringCommon(false, obj, outputType, field, location, digits, rod);
  return TBCKsObject::TClass::CompareSGGetField(obj, outputType, field, location, digits, rod);
}

KS_CLASS_IMPL(TBCKsDataObject)
