#include "objects/core/KsExpressionVariables.h"

#include <algorithm>
#include <functional>

#include "foundation/containers/KsVector.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectText.h"

namespace {
bool IsNumericKind(TSGFieldTypeType kind) {
  return kind == SGFieldTypeSingle || kind == SGFieldTypeInteger || kind == sgFieldTypeVector;
}

// Named expressions are those of the object's data model, else of the loaded case.
IKsDataModel* ExpressionModel(const TKsObject& obj) {
  IKsDataModel* model = obj.getDataModel();
  return model ? model : GetDataModelHolderSystem();
}

void StoreText(std::vector<std::string>& list, int position, std::string text) {
  if (list.size() < static_cast<std::size_t>(position)) list.resize(static_cast<std::size_t>(position));
  list[static_cast<std::size_t>(position) - 1] = std::move(text);
}
}  // namespace

std::string TVariableObject::StringDescription() const {
  if (ksobject != nullptr)
    return ksobject->whoAmI(idNameNum, true) + " : " +
           ksobject->KsClass().sgGetFieldDescription(sgFieldType(), BusLoc());
  if (!ks_detail::Trim(ExpressionName).empty()) return ExpressionName;
  return "ERROR: in Object";
}

// ---- History
float THistory::RetrieveValueAtIndex(std::int32_t index, TSGFieldType field, bool& found) {
  found = false;
  const auto byIndex = [](const THistoryRecord& a, const THistoryRecord& b) { return a.index < b.index; };
  if (!sorted_) {
    std::stable_sort(records_.begin(), records_.end(), byIndex);
    sorted_ = true;
  }
  auto it = std::lower_bound(records_.begin(), records_.end(), index,
                             [](const THistoryRecord& r, std::int32_t i) { return r.index < i; });
  for (; it != records_.end() && it->index == index; ++it)
    if (it->field == static_cast<std::uint16_t>(field)) {
      found = true;
      return it->value;
    }
  return 0;
}

std::unique_ptr<std::vector<THistoryRecord>> THistory::RetrieveAllValues(TSGFieldType field) const {
  auto list = std::make_unique<std::vector<THistoryRecord>>();
  for (const THistoryRecord& r : records_)
    if (r.field == static_cast<std::uint16_t>(field)) list->push_back(r);
  if (list->empty()) return nullptr;
  std::stable_sort(list->begin(), list->end(),
                   [](const THistoryRecord& a, const THistoryRecord& b) { return a.index < b.index; });
  return list;
}

// ---- Reference values
std::size_t TVariableObjectKeyValueDictionary::THash::operator()(const TKey& k) const noexcept {
  std::size_t h = std::hash<const void*>()(k.KsObject);
  h ^= std::hash<std::int64_t>()((static_cast<std::int64_t>(k.SGFieldType) << 32) ^ static_cast<std::uint32_t>(k.BusLoc)) +
       0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

void TVariableObjectKeyValueDictionary::AddOne(const TKsObject* obj, TSGFieldType field, std::int32_t location,
                                               double value, const std::string& text) {
  entries_.try_emplace(TKey{obj, field, location}, TValue{value, text});
}

bool TVariableObjectKeyValueDictionary::FindValue(const TKsObject* obj, TSGFieldType field, std::int32_t location,
                                                  double& value, std::string& text) const {
  const auto it = entries_.find(TKey{obj, field, location});
  if (it == entries_.end()) {
    value = 0;
    text.clear();
    return false;
  }
  value = it->second.ValDouble;
  text = it->second.ValString;
  return true;
}

// ---- Variable values
bool GetExpressionVariables(const TKsObject& obj, TVariableList& theVariables, TKsDVector& theVector,
                            std::vector<std::string>& theStringList) {
  bool allValid = true;
  for (int position = 1; position <= static_cast<int>(theVariables.size()); ++position) {
    TVariable* variable = theVariables[static_cast<std::size_t>(position) - 1];
    if (variable == nullptr) continue;
    auto* named = dynamic_cast<TVariableObject*>(variable);
    const TSGFieldType field = variable->sgFieldType();
    const std::int32_t location = variable->BusLoc();
    if (variable->FieldTypeType == sgFieldTypeUseDefault) {
      TSGFieldTypeType kind = SGFieldTypeSingle;
      std::string units;
      GetVariableNameManager().TryGetVariableTypeUnits(named ? &TKsObject::ClassObject : obj.ClassType(),
                                                       TSGFieldTypeRec{field, location}, kind, units);
      variable->FieldTypeType = kind;
    }
    const bool numeric = IsNumericKind(variable->FieldTypeType);
    bool valid = false;
    if (named != nullptr) {
      IKsDataModel* model = ExpressionModel(obj);
      if (numeric) {
        const double value = model ? model->EvaluateNamedExpressionValue(named->ExpressionName, valid) : 0;
        theVector.Put(position, value);
      } else {
        StoreText(theStringList, position,
                  model ? model->EvaluateNamedExpression(named->ExpressionName, 10, 16) : std::string());
        valid = true;
      }
    } else {
      bool done = false;
      if (variable->EvaluateInRef) {
        IKsDataModel* model = obj.getDataModel();
        TVariableObjectKeyValueDictionary* reference = model ? model->ReferenceValueDictionary() : nullptr;
        double value = 0;
        std::string text;
        if (reference != nullptr && model->AllowSpecialHandlingOfModelExpressionsConditionsAndFilters() &&
            reference->FindValue(&obj, field, location, value, text)) {
          done = true;
          valid = true;
          if (numeric) {
            theVector.Put(position, value);
            float ignored = 0;
            if (!variable->BlankIsZero && !StringClass::isNumeric(text, ignored)) valid = false;
          } else {
            StoreText(theStringList, position, text);
          }
        }
      }
      if (!done) {
        if (numeric) {
          double value = obj.SGGetValue(field, location, obj.GetOutputType(), valid);
          if (!valid && variable->BlankIsZero) {
            value = 0;
            valid = true;
          }
          theVector.Put(position, value);
        } else {
          StoreText(theStringList, position, obj.SGGetField(field, location, 10, 16));
          valid = true;
        }
      }
    }
    if (!valid) allValid = false;
  }
  return allValid;
}

// ---- References
void ParseFieldOrExpressionReference(const TKsObject* obj, IKsDataModel* dataModel, std::string& text,
                                     TKsReferenceKind& kind, TSGFieldType& field, std::int32_t& location,
                                     bool& found, TKsObject*& expression) {
  found = false;
  field = 0;
  location = 0;
  expression = nullptr;
  const std::string trimmed = ks_detail::Trim(text);
  const std::string upper = ks_detail::Upper(trimmed);
  std::string name;
  if (upper.starts_with("<EXPRESSION>")) {
    name = ks_detail::Trim(trimmed.substr(12));
    text = "<Expression>" + name;
    kind = rkExpression;
  } else if (upper.starts_with("<FIELD>")) {
    name = ks_detail::Trim(trimmed.substr(7));
    text = "<Field>" + name;
    kind = rkField;
  } else {
    name = trimmed;
    kind = rkNone;
  }
  if (kind != rkField && dataModel != nullptr) {
    expression = dataModel->FindNamedExpression(name);
    if (expression != nullptr) {
      found = true;
      if (kind == rkNone) {
        text = "<Expression>" + name;
        kind = rkExpression;
      }
    }
  }
  if (!found && kind != rkExpression) {
    if (ParseFieldVariableNameForObject(obj, name, field, location, nullptr)) {
      found = true;
    } else {
      const TKsObjectClassInfo& cls = obj ? obj->KsClass() : TKsObject::ClassObject;
      cls.FindFieldListValue(name, field, location, dataModel);
      found = field != 0;
    }
    if (found && kind == rkNone) {
      text = "<Field>" + name;
      kind = rkField;
    }
  }
  if (!found) kind = rkNone;
}

double EvaluateFieldOrExpressionReference(const TKsObject& obj, IKsDataModel* dataModel, std::string& text) {
  TKsReferenceKind kind = rkNone;
  TSGFieldType field = 0;
  std::int32_t location = 0;
  bool found = false, valid = false;
  TKsObject* expression = nullptr;
  ParseFieldOrExpressionReference(&obj, dataModel, text, kind, field, location, found, expression);
  if (!found) return 0;
  if (kind == rkExpression) return dataModel->EvaluateNamedExpressionValue(text.substr(12), valid);
  return obj.SGGetValue(field, location, otPresent, valid);
}

TKsCalculatedFieldRef GetCalculatedFieldObjectByIndex(TSGFieldType field, std::int32_t index, TKsObjectClass cls) {
  TKsCalculatedFieldRef ref;
  if (field == ksfield::CalcField) {
    IKsCalculatedFieldList* list = GetCalculatedFieldList();
    if (list != nullptr && index >= 0 && index < list->Count()) ref.CalcField = list->Item(index);
  } else if (field == ksfield::CustomExpression || field == ksfield::CustomExpressionStr) {
    if (IKsCustomExpressionList* list = GetCustomExpressionList(field == ksfield::CustomExpressionStr))
      ref.Expression = list->GetKthInstanceOfObjectType(cls, index + 1);
  }
  return ref;
}

// ---- Labels
std::string generateUniqueLabel(const TKsObject& obj) { return obj.whoAmINoSpaces(idNameKV, true); }

std::string assignUniqueLabel(TKsObject& obj) {
  IKsDataModel* model = obj.getDataModel();
  IKsLabelManager* labels = model ? model->objectLabels() : nullptr;
  if (labels == nullptr) return {};
  const std::string primary = labels->getPrimaryLabelForObjectAsString(obj, "'", false);
  if (!primary.empty()) return ks_detail::Upper(obj.objectName()) + " " + primary;
  const std::string generated = generateUniqueLabel(obj);
  if (!generated.empty()) labels->addPrimaryLabelForObject(obj, generated);
  return generated;
}
