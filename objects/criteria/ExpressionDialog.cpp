#include "objects/criteria/ExpressionDialog.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/fields/VariableNameManager.h"
#include "objects/criteria/filtercond.h"
#include "platform/StrUtils.h"

namespace {
const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
bool BlankMatters(TSGFieldTypeType k) { return k == SGFieldTypeSingle || k == SGFieldTypeInteger; }
}  // namespace

TExpressionDialogPresenter::TExpressionDialogPresenter(TKsObjectClass cls, TCustomExpressionList& list,
                                                       IKsDataModel* dataModel, const TKsObject* testObject)
    : cls_(cls), list_(list), dataModel_(dataModel), testObject_(testObject) {
  Info(cls_)->FillAvailFieldList(FieldItems, nullptr, AllFieldTypeTypes, dataModel_);
  std::sort(FieldItems.begin(), FieldItems.end());
  SetInfo(nullptr);
}

std::vector<std::string> TExpressionDialogPresenter::VarTypeChoices() const {
  std::vector<std::string> out{"Field"};
  if (dataModel_ != nullptr) out.push_back("Model Field");
  return out;
}

void TExpressionDialogPresenter::SetInfo(TCustomExpression* e) {
  Rows = {};
  Name.clear();
  Text.clear();
  Expressions.clear();
  ExpressionCaptions.clear();
  if (e == nullptr) e = list_.GetKthInstanceOfObject(cls_, 1);
  Selected = e;
  if (e == nullptr) return;
  for (int i = 0; i < TCustomExpression::kVariableCount; ++i) {
    TVariable* v = e->Variables[static_cast<std::size_t>(i)].get();
    if (v == nullptr) continue;
    TRow& row = Rows[static_cast<std::size_t>(i)];
    std::string units;
    GetVariableNameManager().TryGetVariableTypeUnits(cls_, TSGFieldTypeRec{v->sgFieldType(), v->BusLoc()},
                                                     v->FieldTypeType, units);
    if (auto* named = dynamic_cast<TVariableObject*>(v)) {
      row.type = vtModelField;
      row.fieldText = named->ExpressionName;
    } else {
      std::int32_t maxLoc = 0;
      row.fieldText = Info(cls_)->SGGetFieldAvail(v->sgFieldType(), v->BusLoc(), maxLoc, dataModel_);
    }
    row.blankEnabled = BlankMatters(v->FieldTypeType);
    row.blankIsZero = v->BlankIsZero;
    row.evaluateInRef = v->EvaluateInRef;
  }
  Text = e->Expression;
  Name = e->MyExpName;
  for (int k = 1; TCustomExpression* x = list_.GetKthInstanceOfObject(cls_, k); ++k) {
    std::int32_t maxLoc = 0;
    Expressions.push_back(x);
    ExpressionCaptions.push_back(list_.GetFieldAvail(cls_, k - 1, maxLoc));
  }
}

void TExpressionDialogPresenter::SaveInfo(TCustomExpression& e) {
  for (int i = 0; i < TCustomExpression::kVariableCount; ++i) {
    const TRow& row = Rows[static_cast<std::size_t>(i)];
    std::unique_ptr<TVariable> v;
    if (row.type == vtModelField) {
      if (!Trim(row.fieldText).empty() && row.fieldText != kChooseAField)
        v = std::make_unique<TVariableObject>(nullptr, row.fieldText, 0, 0, row.blankIsZero, row.evaluateInRef);
    } else {
      TSGFieldType field = 0;
      std::int32_t loc = 0;
      Info(cls_)->FindFieldListValue(row.fieldText, field, loc, dataModel_);
      if (field != 0) v = std::make_unique<TVariable>(field, loc, row.blankIsZero, row.evaluateInRef);
    }
    e.Variables[static_cast<std::size_t>(i)] = std::move(v);
  }
  e.MyExpName = Name;
  e.Expression = Trim(Text);
  e.KsObjectClass = cls_;
  ReparseAllCustomExpressions();
}

bool TExpressionDialogPresenter::SaveCurrent(std::string& message) {
  if (Selected == nullptr) return true;
  SaveInfo(*Selected);
  if (Selected->Expression.empty()) {
    message = GetMSGCaption("Expression", "KsT_Msg_ThefunctioncannotbeblankPleaseenterafunction");
    return false;
  }
  return true;
}

void TExpressionDialogPresenter::New() {
  TKsOwned<TCustomExpression> e(list_.ListStoresStringExpressions() ? new TCustomExpressionStr(cls_)
                                                                    : new TCustomExpression(cls_));
  SetInfo(list_.AddIt(std::move(e)));
}

void TExpressionDialogPresenter::Select(int index) {
  SetInfo(index >= 0 && index < static_cast<int>(Expressions.size()) ? Expressions[static_cast<std::size_t>(index)]
                                                                      : nullptr);
}

void TExpressionDialogPresenter::Delete() {
  if (Selected == nullptr) return;
  list_.RemoveIt(Selected);
  SetInfo(nullptr);
}

void TExpressionDialogPresenter::Evaluate() {
  if (Selected == nullptr) return;
  std::string ignored;
  SaveCurrent(ignored);
  if (testObject_ == nullptr) {
    ResultText = "No object chosen to evaluate expression.";
    return;
  }
  ResultText = Selected->CompileExpression();
  if (!ResultText.empty()) return;
  bool valid = false;
  try {
    ResultText = Selected->EvaluateStringForObject(*testObject_, valid);
  } catch (const std::exception& e) {
    ResultText = e.what();
  }
}

bool TExpressionDialogPresenter::Ok(std::string& message) {
  if (!SaveCurrent(message)) return false;
  const std::string error = Selected ? Selected->CompileExpression() : std::string();
  if (!error.empty()) {
    message = "Error in expression " + error;
    return false;
  }
  return true;
}

void TExpressionDialogPresenter::FieldChanged(int row, const std::string& text) {
  if (row < 0 || row >= TCustomExpression::kVariableCount) return;
  TRow& r = Rows[static_cast<std::size_t>(row)];
  r.fieldText = text;
  if (r.type != vtField) return;
  TSGFieldType field = 0;
  std::int32_t loc = 0;
  Info(cls_)->FindFieldListValue(text, field, loc, dataModel_);
  r.blankEnabled = field != 0 && BlankMatters(ConditionFieldKind(cls_, field, loc));
}
