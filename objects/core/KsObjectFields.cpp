// Reading fields: the dispatch (delegation, field replacement, base-case output), the table
// rows of classes and the fields every object has at the root.
#include <algorithm>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"

namespace {
bool IsBaseCaseOutput(TOutputType t) { return t == otBase || t == otDiff || t == otChange; }
}  // namespace

std::string TKsObject::SGGetField(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  const TKsObject* delegate = nullptr;
  if (sgIsDelegatedField(field, location, delegate))
    return delegate ? delegate->SGGetField(field, location, digits, rod) : std::string();
  ApplyFieldReplacement(ClassType(), field, location);
  const TOutputType outputType = GetOutputType();
  if (IsBaseCaseOutput(outputType))
    if (const auto* bcClass = static_cast<const TKsObjectClassInfo*>(KsClass().getBCasePointerClass()))
      return bcClass->CompareSGGetField(*this, outputType, field, location, digits, rod);
  return SGGetFieldObj(field, location, digits, rod);
}

double TKsObject::SGGetValue(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const {
  const TKsObject* delegate = nullptr;
  if (sgIsDelegatedField(field, location, delegate)) {
    if (delegate) return delegate->SGGetValueObj(field, location, outputType, valid);
    valid = false;
    return 0;
  }
  ApplyFieldReplacement(ClassType(), field, location);
  if (IsBaseCaseOutput(outputType))
    if (const auto* bcClass = static_cast<const TKsObjectClassInfo*>(KsClass().getBCasePointerClass()))
      return bcClass->CompareSGGetValue(*this, outputType, field, location, valid);
  return SGGetValueObj(field, location, outputType, valid);
}

std::string TKsObject::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (const TKsFieldRow* row = KsClass().FindFieldRow(field)) {
    if (!row->Readable() || !row->AcceptsLocation(location)) return {};
    return row->Text(*this, location, digits, rod);
  }
  if (KsClass().RowsOnly()) return {};
  return RootFieldText(field, location, digits, rod);
}

std::string TKsObject::RootFieldText(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  IKsSupplementalServices& supp = SupplementalServices();
  switch (field) {
    case ksfield::CustomExpression:
    case ksfield::CustomExpressionStr: {
      IKsCustomExpressionList* list = GetCustomExpressionList(field == ksfield::CustomExpressionStr);
      return list ? list->EvaluateString(*this, location, digits, rod) : std::string();
    }
    case ksfield::Selected:
      return getRecordSelected() ? "YES" : "NO ";
    case ksfield::ObjectID:
      return WhoAmIByKeyFieldStatus(KsSettings().KeyIdentifierTypeForWriting);
    case ksfield::CalcField: {
      IKsCalculatedFieldList* list = GetCalculatedFieldList();
      if (list == nullptr || location < 0 || location >= list->Count()) return {};
      IKsCalculatedField* calc = list->Item(location);
      if (calc->Evaluating()) {
        calc->SetCircularReferenceFound(true);
        return "Circular Reference";
      }
      return calc->GetTheValueAsString(*this, digits, rod);
    }
    case ksfield::SDName:
      return location >= 0 && location < supp.ClassificationCount() ? supp.GetSuppObjs(*this, location)
                                                                      : std::string();
    case ksfield::SDNameAppend:
    case ksfield::SDNameAssign:
      return SupplementalClassManager && location >= 0 && location < supp.ClassificationCount()
                 ? supp.GetSuppObjsAssigned(*this, location)
                 : std::string();
    case ksfield::MetaData: {
      IKsMetaDataColumns* columns = GetMetaDataColumns();
      return columns && location >= 0 && location < columns->Count() ? columns->Value(*this, location, digits, rod)
                                                                     : std::string();
    }
    case ksfield::DataMaintainer:
      return DataMaintainerFieldText(true);
    case ksfield::DataMaintainerAssign:
      return DataMaintainerFieldText(false);
    case ksfield::DataMaintainerInherit:
      if (KsClass().DataMaintainerSupport() == dmsupYes && KsClass().GetDataMaintainerHelpExplanation().empty())
        return "NO ";
      return GetDataMaintainerInherit() ? "YES" : "NO ";
    default:
      return {};
  }
}

std::string TKsObject::DataMaintainerFieldText(bool showInherited) const {
  const TOutputType outputType = GetOutputType();
  std::string base;
  bool basePresent = true;
  if (IsBaseCaseOutput(outputType)) {
    const TKsObject* baseCopy = getBCasePointer();
    basePresent = baseCopy != nullptr;
    if (baseCopy) base = baseCopy->GetDataMaintainerString(showInherited);
  }
  switch (outputType) {
    case otBase:
      return base;
    case otDiff:
    case otChange: {
      const auto* bcClass = static_cast<const TKsObjectClassInfo*>(KsClass().getBCasePointerClass());
      const TKsObjectClassInfo& comparer = bcClass ? *bcClass : KsClass();
      return comparer.ChangedOrDiffStringsString(GetDataMaintainerString(showInherited), base, outputType,
                                                 showInherited ? ksfield::DataMaintainer : ksfield::DataMaintainerAssign,
                                                 basePresent);
    }
    default:
      return GetDataMaintainerString(showInherited);
  }
}

double TKsObject::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType, bool& valid) const {
  valid = false;
  if (const TKsFieldRow* row = KsClass().FindFieldRow(field)) {
    if (!row->AcceptsLocation(location)) return 0;
    return row->Value(*this, location, valid);
  }
  if (KsClass().RowsOnly()) return 0;
  if (field == ksfield::CustomExpression) {
    IKsCustomExpressionList* list = GetCustomExpressionList(false);
    return list ? list->Evaluate(*this, location, valid) : 0;
  }
  if (field == ksfield::CalcField) {
    IKsCalculatedFieldList* list = GetCalculatedFieldList();
    if (list == nullptr || location < 0 || location >= list->Count()) return 0;
    IKsCalculatedField* calc = list->Item(location);
    if (calc->Evaluating()) {
      calc->SetCircularReferenceFound(true);
      return 0;
    }
    double value = 0;
    valid = calc->GetTheValue(*this, value);
    return value;
  }
  return 0;
}

void TKsObject::sgGetValueVectorModifyReturnValue(std::vector<double>& values, TVectorReturnValue how) {
  std::sort(values.begin(), values.end());
  if (values.size() <= 1 || how == vrvFull) return;
  if (how == vrvMax) values.front() = values.back();
  values.erase(values.begin() + 1, values.end());
}

bool TKsObject::sgIsDelegatedField(TSGFieldType&, std::int32_t&, const TKsObject*& delegate) const {
  delegate = nullptr;
  return false;
}

TKsObject* TKsObject::SGGetFieldObject(TSGFieldType, std::int32_t, IKsDataModel*, TKsObjectClass& objClass) const {
  objClass = &TKsObject::ClassObject;
  return nullptr;
}

std::string TKsObject::sgGetBusLocAsSpecificString(TSGFieldType, TIDType idBy, bool includeObjectName) const {
  return whoAmI(idBy, includeObjectName);
}
