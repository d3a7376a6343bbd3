// Writing fields: authority levels, PutData, field-enabled states, toggles, the two
// reference forms that copy another field's value, and the paste of a row.
#include <algorithm>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectInternal.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

namespace {

TSGFieldTypeType FieldKind(TKsObjectClass cls, TSGFieldTypeRec rec) {
  TSGFieldTypeType kind = SGFieldTypeSingle;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(cls, rec, kind, units);
  return kind;
}
}  // namespace

// ---- Authority levels and PutData
int TKsObject::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  const TKsObjectClassInfo& cls = KsClass();
  // A key row shows its authority though only the object's list may change it.
  if (const TKsFieldRow* row = cls.FindFieldRow(field)) return row->AcceptsLocation(location) ? row->Authority : -1;
  if (cls.RowsOnly()) return -1;
  switch (field) {
    case ksfield::SDNameAppend:
    case ksfield::SDNameAssign:
      return 1000;
    case ksfield::DataMaintainer:
      return AlwaysInheritsDataMaintainer() ? -1 : 1000;
    case ksfield::DataMaintainerAssign:
      return cls.DataMaintainerSupport() == dmsupYes ? 1000 : -1;
    case ksfield::DataMaintainerInherit:
      return cls.DataMaintainerSupport() == dmsupYes && !cls.GetDataMaintainerHelpExplanation().empty() &&
                     !AlwaysInheritsDataMaintainer()
                 ? 1000
                 : -1;
    default:
      return -1;
  }
}

bool TKsObject::PutData(TSGFieldType field, const std::string& value, const std::string&, std::int32_t location) {
  if (const TKsFieldRow* row = KsClass().FindFieldRow(field)) {
    // Growing fields are bounded by the class's highest location before anything is stored.
    if (!row->Writable() || !row->HasLocation(location, ClassType(), getDataModel())) return false;
    const bool taken = row->Write(*this, location, value);
    return taken || !row->PutAnswer;
  }
  if (KsClass().RowsOnly()) return false;
  IKsSupplementalServices& supp = SupplementalServices();
  switch (field) {
    case ksfield::SDNameAppend:
    case ksfield::SDNameAssign:
      if (location >= 0 && location < supp.ClassificationCount())
        supp.SetorAppendSuppObjsAssigned(*this, location, value, field == ksfield::SDNameAppend);
      return true;
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign:
      SetDataMaintainerString(value);
      return true;
    case ksfield::DataMaintainerInherit:
      SetDataMaintainerInherit(TextToBoolean(value));
      return true;
    default:
      return false;
  }
}

// ---- Field-enabled state
std::int8_t TKsObject::GetFieldEnabled(int, TSGFieldType field, std::int32_t, std::string& explanation) const {
  explanation.clear();
  const TKsObjectClassInfo& cls = KsClass();
  if (field == ksfield::DataMaintainer) {
    std::int8_t state = 1;
    std::string unused;
    TKsObject* first = GetDataMaintainerUsed(unused);
    std::string indent;
    for (TKsObject* m = first; m != nullptr;) {
      IKsDataMaintainer* dm = AsDataMaintainer(m);
      if (dm == nullptr) break;
      const int count = dm->StringPropertyCount();
      for (int i = 1; i <= count; ++i) {
        std::string value = m->SGGetField(ksfield::String, i, 0, 0);
        if (value.empty()) continue;
        state = 2;
        if (value.size() > 60) value = value.substr(0, 60) + "...";
        if (!explanation.empty()) explanation += "\r\n";
        explanation += indent + m->KsClass().SGGetColHeader(ksfield::String, i) + " = " + value;
      }
      TKsObject* parent = dm->ParentDataMaintainer();
      IKsDataMaintainer* parentMaintainer = AsDataMaintainer(parent);
      // A maintainer chain never loops back (the maintainers check it); stop if one does.
      if (parentMaintainer == nullptr || parent == first || indent.size() > 3000) break;
      indent += "   ";
      if (!explanation.empty()) explanation += "\r\n\r\n";
      explanation += indent + parentMaintainer->GetName();
      m = parent;
    }
    if (!indent.empty()) explanation = AsDataMaintainer(first)->GetName() + "\r\n" + explanation;
    if (!explanation.empty()) explanation = "DONOTAUTOSIZE" + explanation;
    return state;
  }
  if (field == ksfield::DataMaintainerInherit) {
    if (AlwaysInheritsDataMaintainer()) {
      explanation = "Object always inherits Data Maintainer. Can not prevent inheritance with this object.";
      return 2;
    }
    if (cls.DataMaintainerSupport() == dmsupYes && cls.GetDataMaintainerHelpExplanation().empty()) {
      explanation = "Object never inherits Data Maintainer.";
      return 2;
    }
    if (fDataMaintainer != nullptr) {
      explanation = "Data Maintainer has been assigned.";
      return -1;
    }
  }
  return 1;
}

std::int8_t TKsObject::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location) const {
  std::string explanation;
  return GetFieldEnabled(context, field, location, explanation);
}

void TKsObject::SetFieldControlEnabled(TKsUiControl* control, int context, TSGFieldType field,
                                       std::int32_t location) const {
  std::string explanation;
  if (GetFieldEnabled(context, field, location, explanation) > 0)
    ObjectUi().SetControlEnabled(control, true, std::string(), false);
  else
    ObjectUi().SetControlEnabled(control, false, explanation, true);
}

void TKsObject::SetFieldControlEnabled(TKsUiControl* label, TKsUiControl* edit, int context, TSGFieldType field,
                                       std::int32_t location) const {
  SetFieldControlEnabled(label, context, field, location);
  SetFieldControlEnabled(edit, context, field, location);
}

// ---- Toggles
bool TKsObject::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  const TKsObjectClassInfo& cls = KsClass();
  if (const TKsFieldRow* row = cls.FindFieldRow(field))
    return row->ChoiceCount > 0 && row->Writable() && row->Authority >= 0 && row->AcceptsLocation(location);
  if (cls.RowsOnly()) return false;
  switch (field) {
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign:
      return !AlwaysInheritsDataMaintainer();
    case ksfield::DataMaintainerInherit:
      return cls.DataMaintainerSupport() == dmsupYes && !cls.GetDataMaintainerHelpExplanation().empty();
    default:
      return false;
  }
}

void TKsObject::ToggleChoicesYESNO(std::vector<std::string>& list) {
  list.emplace_back("YES");
  list.emplace_back("NO");
}

void TKsObject::ToggleChoices(TSGFieldType field, std::int32_t, std::vector<std::string>& list) const {
  list.clear();
  if (const TKsFieldRow* row = KsClass().FindFieldRow(field)) {
    for (int i = 0; i < row->ChoiceCount; ++i) list.emplace_back(row->ChoiceList[i]);
    return;
  }
  switch (field) {
    case ksfield::DataMaintainerInherit:
      ToggleChoicesYESNO(list);
      break;
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign:
      SupplementalServices().GetDataMaintainerNames(list);
      list.emplace_back(KsRemoveDataMaintainerText);
      break;
    default:
      break;
  }
}

void TKsObject::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (const TKsFieldRow* row = KsClass().FindFieldRow(field)) {
    if (!ToggleAllow(field, location) || !row->Readable()) return;
    const int current = ks_detail::FindChoice(row->Text(*this, location, 0, 0), row->ChoiceList, row->ChoiceCount);
    row->Write(*this, location, std::string(row->ChoiceList[(current + 1) % row->ChoiceCount]));
    return;
  }
  switch (field) {
    case ksfield::DataMaintainerInherit:
      if (ToggleAllow(field, location)) SetDataMaintainerInherit(!GetDataMaintainerInherit());
      break;
    case ksfield::DataMaintainer:
    case ksfield::DataMaintainerAssign: {
      std::vector<std::string> names;
      SupplementalServices().GetDataMaintainerNames(names);
      std::string chosen;
      if (!names.empty() && SupplementalServices().ChooseDataMaintainer(fDataMaintainer, chosen))
        SetDataMaintainerString(chosen);
      break;
    }
    default:
      break;
  }
}

// ---- Special strings before PutData
std::string TKsObject::CheckForSpecialStringBeforePutData(const std::string& value, TSGFieldType field,
                                                          std::int32_t location) const {
  if (value.empty()) return value;
  if (value[0] == '@') {
    TSGFieldTypeRec source;
    int width = -1, decimals = -1;
    if (!ks_detail::ParseFieldVariableName(ClassType(), value.substr(1), source, width, decimals)) return value;
    if (width < 0) width = 32;
    if (decimals < 0) decimals = 16;
    return ConvertFloatToIntWhenCopyingFloatToInt(ClassType(), ClassType(),
                                                  SGGetField(source.TheField, source.busloc, width, decimals), source,
                                                  TSGFieldTypeRec{field, location});
  }
  if (value[0] == '&') {
    IKsDataModel* model = getDataModel();
    if (model == nullptr) model = GetDataModelHolderSystem();
    return KsClass().ClassCheckForSpecialStringBeforePutData(model, value, field, location);
  }
  return value;
}

std::string TKsObjectClassInfo::ClassCheckForSpecialStringBeforePutData(IKsDataModel* model, const std::string& value,
                                                                        TSGFieldType field,
                                                                        std::int32_t location) const {
  if (model == nullptr || value.empty() || value[0] != '&') return value;
  const std::string rest = ks_detail::Trim(std::string_view(value).substr(1));
  std::string name = rest;
  int width = 16, decimals = 7;
  bool defaultsUsed = true;
  const std::size_t last = rest.rfind(':');
  const std::size_t second = last == std::string::npos || last == 0 ? std::string::npos : rest.rfind(':', last - 1);
  if (second != std::string::npos) {
    int w = 0, d = 0;
    if (StringClass::isInteger(rest.substr(second + 1, last - second - 1), w) &&
        StringClass::isInteger(rest.substr(last + 1), d)) {
      width = w;
      decimals = d;
      defaultsUsed = false;
      name = rest.substr(0, second);
    }
  }
  std::string result = model->EvaluateNamedExpression(name, width, decimals);
  TKsObjectClass sourceClass = nullptr;
  TSGFieldTypeRec source{};
  if (!result.empty()) {
    if (defaultsUsed) result = StringClass::RemoveTrailingZerosAfterDecimal(result);
    sourceClass = &TKsObject::ClassObject;  // named expressions are fields 436 of every class
    source = TSGFieldTypeRec{ksfield::CustomExpression, 0};
  } else {
    TSGFieldTypeRec found{};
    int w = -1, d = -1;
    TKsObject* obj = model->FindObjectFromSimpleStringAndField(rest, found, w, d);
    if (obj == nullptr || found.TheField == 0) return value;
    if (w < 0) w = 16;
    defaultsUsed = d < 0;
    if (d < 0) d = 7;
    result = obj->SGGetField(found.TheField, found.busloc, w, d);
    if (defaultsUsed && FieldKind(obj->ClassType(), found) == SGFieldTypeSingle)
      result = StringClass::RemoveTrailingZerosAfterDecimal(result);
    sourceClass = obj->ClassType();
    source = found;
  }
  return TKsObject::ConvertFloatToIntWhenCopyingFloatToInt(sourceClass, this, result, source,
                                                           TSGFieldTypeRec{field, location});
}

std::string TKsObject::ConvertFloatToIntWhenCopyingFloatToInt(TKsObjectClass sourceClass, TKsObjectClass destClass,
                                                              const std::string& text, TSGFieldTypeRec source,
                                                              TSGFieldTypeRec dest) {
  if (sourceClass == nullptr || destClass == nullptr || source.TheField == 0 || dest.TheField == 0) return text;
  if (FieldKind(sourceClass, source) != SGFieldTypeSingle || FieldKind(destClass, dest) != SGFieldTypeInteger)
    return text;
  bool ok = false;
  const double x = StrToFloatDefOk(text, 0.0, ok);
  if (!ok || !std::isfinite(x) || std::fabs(x) >= 2147483648.0) return text;
  return IntToStrWidth(static_cast<int>(std::trunc(x)), 0);
}

// ---- Paste
std::vector<int> TKsObjectClassInfo::GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(
    TSGFieldList& P, TAuxDataKeyTypes K) const {
  std::vector<int> order;
  const int n = P.Count();
  if (const auto priority = PriorityFields(P, K); priority && priority->Count() > 0) {
    for (int i = 0; i < n; ++i) order.push_back(i);
    int moved = 0;
    for (int j = 0; j < priority->Count(); ++j) {
      const TSGFieldTypeBusLoc* want = priority->item(j);
      for (int pos = moved; pos < n; ++pos) {
        const TSGFieldTypeBusLoc* f = P.item(order[pos]);
        if (f->TheField == want->TheField && f->busloc == want->busloc) {
          const int index = order[pos];
          order.erase(order.begin() + pos);
          order.insert(order.begin() + moved, index);
          ++moved;
          break;
        }
      }
    }
  }
  auto blank = [&P](TSGFieldType field, std::int32_t location) {
    for (int i = 0; i < P.Count(); ++i) {
      TSGFieldTypeBusLoc* f = P.item(i);
      if (f->TheField == field && f->busloc == location) {
        f->TheField = 0;
        f->busloc = 0;
      }
    }
  };
  int primaryCount = 0, secondaryCount = 0;
  const TSGFieldTypeRecArray primary = getKeyFields(primaryCount);
  const TSGFieldTypeRecArray secondary = getKeyFieldsSecondary(secondaryCount);
  switch (K) {
    case adktPrimary:
      blank(ksfield::Label, 0);
      break;
    case adktSecondary:
      blank(ksfield::Label, 0);
      for (int i = 0; i < primaryCount; ++i) {
        const bool alsoSecondary =
            std::find(secondary.begin(), secondary.begin() + secondaryCount, primary[i]) != secondary.begin() + secondaryCount;
        if (!alsoSecondary) blank(primary[i].TheField, primary[i].busloc);
      }
      break;
    case adktLabel:
    case adktNone:
    case adktObjectID:
      for (int i = 0; i < primaryCount; ++i) blank(primary[i].TheField, primary[i].busloc);
      if (const auto extra = getExtraKeyFields())
        for (int i = 0; i < extra->Count(); ++i) blank(extra->item(i)->TheField, extra->item(i)->busloc);
      if (K != adktLabel) blank(ksfield::Label, 0);
      if (K == adktNone) blank(ksfield::ObjectID, 0);
      break;
  }
  return order;
}

bool TKsObject::PasteData(const TSGFieldList& fields, const std::vector<std::string>& values,
                          const std::vector<std::string>* headers, int authorityLevel, bool comingFromExternal,
                          const std::vector<int>& permutation) {
  bool result = false;
  const int n = fields.Count();
  for (int i = 0; i < n; ++i) {
    const int b = i < static_cast<int>(permutation.size()) ? permutation[i] : i;
    if (b < 0 || b >= n) continue;  // a permutation entry outside the list writes nothing
    const TSGFieldTypeBusLoc* f = fields.item(b);
    const int level = EnterAuthorityLevel(f->TheField, f->busloc);
    if (!(level >= authorityLevel || (comingFromExternal && level == 10))) continue;
    result = true;
    if (b >= static_cast<int>(values.size())) continue;
    const std::string header = headers && b < static_cast<int>(headers->size()) ? (*headers)[b] : std::string();
    if (ks_detail::Lower(ks_detail::Trim(values[b])) == "_same_") continue;
    const std::string text = CheckForSpecialStringBeforePutData(values[b], f->TheField, f->busloc);
    if (!ks_detail::Trim(text).empty() || PutDataAllowBlanksObject(f->TheField, f->busloc))
      PutData(f->TheField, text, header, f->busloc);
  }
  return result;
}

bool TKsObject::PasteData(const TSGFieldList& fields, const std::vector<std::string>& values, int authorityLevel) {
  return PasteData(fields, values, nullptr, authorityLevel, false, {});
}
bool TKsObject::PasteData(const TSGFieldList& fields, const std::vector<std::string>& values,
                          const std::vector<std::string>& headers, int authorityLevel) {
  return PasteData(fields, values, &headers, authorityLevel, false, {});
}
bool TKsObject::PasteData(const TSGFieldList& fields, const std::vector<std::string>& values, int authorityLevel,
                          bool comingFromExternal) {
  return PasteData(fields, values, nullptr, authorityLevel, comingFromExternal, {});
}
