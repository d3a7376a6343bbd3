#include "objects/modelcriteria/ModelExpressionDialog.h"

#include "foundation/captions/CaptionLookup.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr int kMaxNameAttempts = 100;
constexpr int kMaxLookupPoints = 50;
const char* const kTag = "ExpressionObject";

std::string Msg(const std::string& key) { return GetMSGCaption(kTag, key); }
void Inform(const std::string& text) { ShowMessageDialog(text, mtInformation, mbOK, 0, mrOk, true); }

TCustomExpressionObject* MakeOfKind(bool textKind, const std::string& name, TKsDataModel* model) {
  return textKind ? new TCustomExpressionObjectStr({}, {}, name, model) : new TCustomExpressionObject({}, {}, name, model);
}
}  // namespace

std::vector<TExpressionGridColumn> ModelExpressionGridColumns(bool textKind) {
  std::vector<TExpressionGridColumn> cols = {
      {0, 0, 0, 0, 0},
      {ksfield::CustomExpression, 0, 10, 4, 80},
      {ksfield::String, 0, 0, 0, 150},
      {ksfield::ObjectType, 0, 0, 0, 80},
  };
  if (!textKind) cols.push_back({ksfield::CustomExpressionStyle, 0, 0, 0, 50});
  cols.push_back({ksfield::CustomExpressionString, 0, 0, 0, 200});
  for (std::int32_t n = 0; n < kModelExpressionVariables; ++n) {
    cols.push_back({ksfield::WhoAmI, n, 0, 0, 100});
    cols.push_back({ksfield::VariableName, n, 0, 0, 60});
    cols.push_back({ksfield::VarBlankIsZero, n, 0, 0, 60});
    cols.push_back({ksfield::EvaluateInRef, n, 0, 0, 60});
  }
  cols.push_back({ksfield::ObjectMemo, 0, 0, 0, 200});
  return cols;
}

void CopyExpressionDefinition(const TCustomExpressionObject& source, TCustomExpressionObject& target) {
  target.Expression = source.Expression;
  target.MyExpName = source.MyExpName;
  target.dm = source.dm;
  target.Style = source.Style;
  target.Lookup.SetSameAs(source.Lookup);
  target.fTheMemo = source.fTheMemo;
  for (int n = 0; n < kModelExpressionVariables; ++n) {
    const auto& from = source.Variables[static_cast<std::size_t>(n)];
    auto& to = target.Variables[static_cast<std::size_t>(n)];
    if (!from) {
      to.reset();
      continue;
    }
    to = std::make_unique<TVariableObject>(from->ksobject, std::string(), from->sgFieldType(), from->BusLoc(),
                                           from->BlankIsZero, from->EvaluateInRef);
  }
}

TExpressionDialogPresenter::TExpressionDialogPresenter(TKsDataModel& model, bool textKind)
    : Model(model),
      List(textKind ? ModelCriteriaOf(model).CustomExpressionObjectStrList
                    : ModelCriteriaOf(model).CustomExpressionObjectList),
      OtherList(textKind ? ModelCriteriaOf(model).CustomExpressionObjectList
                         : ModelCriteriaOf(model).CustomExpressionObjectStrList) {
  SetInfo(nullptr);
}

std::string TExpressionDialogPresenter::Caption() const {
  return List.TextKind ? "Define Model String Expressions" : "Define Model Expressions";
}
std::string TExpressionDialogPresenter::NoExpressionsText() const {
  return List.TextKind ? "No Model String Expressions defined.  Click Save to create one."
                       : "No Model Expressions defined.  Click Save to create one.";
}
std::string TExpressionDialogPresenter::PrettyName(bool otherKind) const {
  return (List.TextKind != otherKind) ? "Model String Expression" : "Model Expression";
}

std::vector<std::string> TExpressionDialogPresenter::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < List.Count(); ++i) names.push_back(List.Item(i)->MyExpName);
  return names;
}

void TExpressionDialogPresenter::SetInfo(TCustomExpressionObject* expression) {
  if (expression == nullptr) {
    Working.reset(MakeOfKind(List.TextKind, List.TextKind ? "new model string expression" : "new model expression",
                             &Model));
    Working->MyExpName.clear();
  } else if (expression != Working.get()) {
    CopyExpressionDefinition(*expression, *Working);
  }
  // Showing the working copy again keeps the selection.
  if (expression != Working.get()) Selected = expression;
  MemoText = Working->Expression;
  Overridden = Selected != nullptr && Selected->IsOverridden();
}

void TExpressionDialogPresenter::Store(TCustomExpressionObject& target) {
  Working->Expression = Trim(MemoText);
  CopyExpressionDefinition(*Working, target);
  List.RecompileAll();
}

std::string TExpressionDialogPresenter::AskFreeName(const std::string& caption, const std::string& prompt,
                                                    const std::string& start, const std::string& blankMessage,
                                                    bool forRename) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string name = Trim(AskName(caption, prompt, start));
    if (name.empty()) {
      Inform(blankMessage);
      return {};
    }
    TCustomExpressionObject* holder = List.FindExpression(name);
    if (forRename && holder == Selected) return {};
    const std::string key = "KsT_Msg_AModelExpressionalreadyexistswiththenamePleasechoo";
    if (holder != nullptr)
      Inform(Msg(key + ":1") + PrettyName(false) + Msg(key + ":2") + name + Msg(key + ":3"));
    else if (!forRename && OtherList.FindExpression(name) != nullptr)
      Inform(Msg(key + ":1") + PrettyName(true) + Msg(key + ":2") + name + Msg(key + ":3"));
    else
      return name;
  }
  return {};
}

void TExpressionDialogPresenter::Save() {
  if (Selected == nullptr) {
    SaveAs();
    return;
  }
  Store(*Selected);
  SetInfo(Selected);
}

void TExpressionDialogPresenter::SaveAs() {
  const std::string p = PrettyName(false);
  const std::string key = "KsT_Msg_SaveModelExpressionAsEnteranameforthenewmodelExpre";
  const std::string blank = "KsT_Msg_NonamespecifiedforModelExpressionModelExpressionwa";
  const std::string name = AskFreeName(Msg(key + ":1") + p + Msg(key + ":2"), Msg(key + ":3") + p, "",
                                       Msg(blank + ":1") + p + ". " + p + Msg(blank + ":2"), false);
  if (name.empty()) return;
  TKsOwned<TCustomExpressionObject> made(MakeOfKind(List.TextKind, name, &Model));
  TCustomExpressionObject* e = made.get();
  Working->MyExpName = name;
  Store(*e);
  if (!List.AddIt(made)) return;
  SetInfo(e);
}

void TExpressionDialogPresenter::Rename() {
  if (Selected == nullptr) return;
  const std::string p = PrettyName(false);
  const std::string key = "KsT_Msg_RenametheModelExpressionEnteranewnamefortheModelEx";
  const std::string blank = "KsT_Msg_NonamespecifiedsoModelExpressionwasnotrenamed";
  const std::string name = AskFreeName(Msg(key + ":1") + p, Msg(key + ":2") + p, Selected->MyExpName,
                                       Msg(blank + ":1") + p + Msg(blank + ":2"), true);
  if (name.empty()) return;
  Working->MyExpName = name;
  Store(*Selected);
  List.SortByName();
  SetInfo(Selected);
}

void TExpressionDialogPresenter::Delete() {
  if (Selected == nullptr) return;
  const std::string key = "KsT_Msg_Areyousureyouwanttopermanentlyremovethemodelexpres";
  if (ShowMessageDialog(Msg(key + ":1") + Selected->MyExpName + " " + PrettyName(false) + Msg(key + ":2"),
                        mtConfirmation, mbYes | mbNo, 0, mrYes, true) != mrYes)
    return;
  TCustomExpressionObject* going = Selected;
  SetInfo(nullptr);
  List.Remove(going);
}

bool TExpressionDialogPresenter::OK() {
  Save();
  return true;
}

void TExpressionDialogPresenter::DefineVariable(int slot, std::unique_ptr<TVariableObject> variable) {
  Working->Expression = Trim(MemoText);
  Working->SetVariable(slot, std::move(variable));
  SetInfo(Working.get());
}

std::string TExpressionDialogPresenter::VariableText(int slot) const {
  const auto& v = Working->Variables[static_cast<std::size_t>(slot)];
  return v ? v->StringDescription() : GetBMCCaption("expressionobject", "KsT_BMC_ChooseaModelField");
}

bool TExpressionDialogPresenter::VariableOptionsEnabled(int slot) const {
  return Working->Variables[static_cast<std::size_t>(slot)] != nullptr;
}

bool TExpressionDialogPresenter::InsertRowEnabled() const {
  return Working->Lookup.X1Dimension() <= kMaxLookupPoints - 1 && LastRow >= 1;
}
bool TExpressionDialogPresenter::DeleteRowEnabled() const { return Working->Lookup.X1Dimension() >= 2 && LastRow >= 1; }
bool TExpressionDialogPresenter::InsertColumnEnabled() const {
  return Working->Lookup.Is2D() && Working->Lookup.X2Dimension() <= kMaxLookupPoints - 1 && LastCol >= 1;
}
bool TExpressionDialogPresenter::DeleteColumnEnabled() const {
  return Working->Lookup.Is2D() && Working->Lookup.X2Dimension() >= 2 && LastCol >= 1;
}
