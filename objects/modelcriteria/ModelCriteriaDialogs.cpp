#include "objects/modelcriteria/ModelCriteriaDialogs.h"

#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
// A user who keeps giving taken names is asked again; a box that always answers the same
// taken text would otherwise never end.
constexpr int kMaxNameAttempts = 100;

void Inform(const std::string& text) { ShowMessageDialog(text, mtInformation, mbOK, 0, mrOk, true); }
void Error(const std::string& text) { ShowMessageDialog(text, mtError, mbOK, 0, mrOk, true); }
std::string Msg(const char* tag, const std::string& key) { return GetMSGCaption(tag, key); }
std::string Around(const char* tag, const std::string& key, const std::string& middle) {
  return Msg(tag, key + ":1") + middle + Msg(tag, key + ":2");
}
}  // namespace

// ---- Name row ------------------------------------------------------------------------------
std::vector<std::string> TModelCriteriaNamePresenter::Names() const {
  std::vector<std::string> names;
  if (List)
    for (int i = 0; i < List->Count(); ++i) names.push_back(List->Item(i)->fName);
  return names;
}

std::string TModelCriteriaNamePresenter::AskFreeName(const std::string& caption, const std::string& prompt,
                                                     const std::string& start, const std::string& blankMessage,
                                                     bool forRename) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string name = Trim(AskName(caption, prompt, start));
    if (name.empty()) {
      Inform(blankMessage);
      return {};
    }
    TModelCriteria* holder = List->FindModelCriteria(name);
    if (forRename && holder == SelectedCriteria) return {};  // the same name: no change
    if (holder != nullptr)
      Inform(Texts().TakenBySameKind(name));
    else if (List->FoundNameInOtherList(name))
      Inform(Texts().TakenByOtherKind(name));
    else
      return name;
  }
  return {};
}

void TModelCriteriaNamePresenter::Save() {
  if (List == nullptr) return;
  if (SelectedCriteria == nullptr) {
    SaveAs();
    return;
  }
  if (!IsValid()) return;
  FillFromDialog(*SelectedCriteria);
  ShowCriteria(SelectedCriteria);
}

void TModelCriteriaNamePresenter::SaveAs() {
  if (List == nullptr || !IsValid()) return;
  const TTexts& t = Texts();
  const std::string name = AskFreeName(t.SaveAsCaption, t.SaveAsPrompt, "", t.BlankOnSaveAs, false);
  if (name.empty()) return;
  TKsOwned<TModelCriteria> made = MakeNew(name);
  TModelCriteria* criteria = made.get();
  FillFromDialog(*criteria);
  if (List->AddOrInsert(made) < 0) return;
  SelectedCriteria = criteria;
  ShowCriteria(criteria);
}

void TModelCriteriaNamePresenter::Rename() {
  if (List == nullptr || SelectedCriteria == nullptr || !IsValid()) return;
  const TTexts& t = Texts();
  const std::string name = AskFreeName(t.RenameCaption, t.RenamePrompt, SelectedCriteria->fName, t.BlankOnRename, true);
  if (name.empty()) return;
  const std::string old = SelectedCriteria->fName;
  SelectedCriteria->fName = name;
  List->ListIsSorted = false;
  List->SortByName();
  AfterRename(old, name);
  FillFromDialog(*SelectedCriteria);
  ShowCriteria(SelectedCriteria);
}

void TModelCriteriaNamePresenter::Delete() {
  if (List == nullptr || SelectedCriteria == nullptr) return;
  if (ShowMessageDialog(Texts().ConfirmDelete(SelectedCriteria->fName), mtConfirmation, mbYes | mbNo, 0, mrYes,
                        true) != mrYes)
    return;
  TModelCriteria* going = SelectedCriteria;
  BeforeDelete(*going);
  SelectedCriteria = nullptr;
  List->Extract(going);  // freed here
  ShowCriteria(nullptr);
}

bool TModelCriteriaNamePresenter::TryOK() {
  if (List != nullptr && SelectedCriteria == nullptr) return false;
  if (!IsValid()) return false;
  if (List != nullptr) {
    FillFromDialog(*SelectedCriteria);
    ShowCriteria(SelectedCriteria);
  }
  return ExtraOKCheck();
}

// ---- Model filter dialog ------------------------------------------------------------------
TModelFilterDialogPresenter::TModelFilterDialogPresenter(TKsDataModel& model, bool withList)
    : TModelCriteriaNamePresenter(model, withList ? &ModelCriteriaOf(model).DataModelFilterList : nullptr) {
  SetInfo(nullptr);
}

const TModelCriteriaNamePresenter::TTexts& TModelFilterDialogPresenter::Texts() const {
  static const TTexts texts = [] {
    const char* tag = "ModelFilter";
    TTexts t{tag, Msg(tag, "KsT_Msg_SaveModelFilterAs"), Msg(tag, "KsT_Msg_EnterNameNewModelFilter"),
             Msg(tag, "KsT_Msg_RenameModelFilter"), Msg(tag, "KsT_Msg_EnterNewNameModelFilter"),
             Msg(tag, "KsT_Msg_NoNameSpecifiedNotRenamed"), Msg(tag, "KsT_Msg_NoNameSpecifiedNotRenamed"),
             {}, {}, {}};
    t.TakenBySameKind = [tag](const std::string& n) {
      return Msg(tag, "KsT_Msg_ModelFilterAlreadyExists") + n + Msg(tag, "KsT_Msg_ChooseAnotherName");
    };
    t.TakenByOtherKind = [tag](const std::string& n) {
      return Msg(tag, "KsT_Msg_ModelConditionAlreadyExists") + n + Msg(tag, "KsT_Msg_ChooseAnotherName");
    };
    t.ConfirmDelete = [tag](const std::string& n) { return Around(tag, "KsT_Msg_SurePermanentlyRemoveModelFilter", n); };
    return t;
  }();
  return texts;
}

void TModelFilterDialogPresenter::SetInfo(TModelFilter* filter) {
  if (List) SelectedCriteria = filter;
  clearing_ = true;
  Rows.clear();
  clearing_ = false;
  CircularText.clear();
  if (filter != nullptr) {
    Logic = filter->FilterType;
    DisableIfTrue = filter->DisableIfTrueInCTGReferenceState;
    for (int i = 0; i < filter->ModelConditionCount(); ++i) {
      const TModelFilterCondition* e = filter->ModelFilterCondition(i);
      const TModelCondition* c = e->Condition();
      AddRow({c ? c->fName : std::string(), c != nullptr && c->IsModelFilter, e->fIsNegated, e->GetTimeInSeconds()});
    }
    if (filter->CircularReferenceFound) CircularText = filter->DescribeCircularReferenceProblem;
  } else {
    Logic = filtAnd;
    DisableIfTrue = false;
  }
  LogicChosen = true;
  if (Rows.empty()) AddRow();
  Overridden = filter != nullptr && filter->IsOverridden();
}

void TModelFilterDialogPresenter::AddRow(const TModelFilterRow& row) { Rows.push_back(row); }

bool TModelFilterDialogPresenter::DeleteRow(int index) {
  const char* tag = "ModelFilter";
  if (Rows.empty()) {
    if (!clearing_) Inform(Msg(tag, "KsT_Msg_NoConditionsToDelete"));
    return false;
  }
  if (Rows.size() == 1 && !clearing_) {
    Inform(Msg(tag, "KsT_Msg_MustHaveOneCondition"));
    return false;
  }
  if (index < 0 || index >= static_cast<int>(Rows.size())) return false;
  Rows.erase(Rows.begin() + index);
  return true;
}

bool TModelFilterDialogPresenter::DeleteRows(const std::string& tickedNumbers) {
  std::vector<int> numbers;
  std::size_t start = 0;
  const std::string text = Trim(tickedNumbers);
  while (!text.empty() && start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = Trim(text.substr(start, end - start));
    const std::size_t dash = item.find('-', 1);
    int lo = 0, hi = 0;
    try {
      std::size_t used = 0;
      lo = std::stoi(item.substr(0, dash), &used);
      if (used != (dash == std::string::npos ? item.size() : dash)) return false;
      hi = lo;
      if (dash != std::string::npos) {
        const std::string rest = item.substr(dash + 1);
        hi = std::stoi(rest, &used);
        if (used != rest.size()) return false;
      }
    } catch (const std::exception&) {
      return false;
    }
    for (int n = lo; n <= hi && n - lo <= static_cast<int>(Rows.size()); ++n) numbers.push_back(n);
    start = end + 1;
  }
  for (int n = static_cast<int>(Rows.size()); n >= 1; --n)
    if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) DeleteRow(n - 1);
  return true;
}

bool TModelFilterDialogPresenter::LogicEnabled() const {
  return Rows.size() > 1 || (Logic != filtAnd && Logic != filtOr);
}

std::vector<std::string> TModelFilterDialogPresenter::RowChoices(bool filters) const {
  TModelCriteriaData& d = ModelCriteriaOf(Model);
  const TModelCriteriaList& l = filters ? static_cast<TModelCriteriaList&>(d.DataModelFilterList)
                                        : static_cast<TModelCriteriaList&>(d.DataModelConditionList);
  std::vector<std::string> names;
  for (int i = 0; i < l.Count(); ++i) names.push_back(l.Item(i)->fName);
  return names;
}

bool TModelFilterDialogPresenter::RowNamesSomething(const TModelFilterRow& row) const {
  if (Trim(row.CriterionName).empty()) return false;
  TModelCriteriaData& d = ModelCriteriaOf(Model);
  return row.IsModelFilter ? d.DataModelFilterList.FindModelFilter(row.CriterionName) != nullptr
                           : d.DataModelConditionList.FindModelCondition(row.CriterionName) != nullptr;
}

std::string TModelFilterDialogPresenter::RowText(const TModelFilterRow& row) const {
  if (RowNamesSomething(row)) return row.CriterionName;
  if (!Trim(row.CriterionName).empty()) return "UNLINKED: " + row.CriterionName;
  return GetMSGCaption("ModelConditionCombo", "KsT_Cap_ChooseAModel") + (row.IsModelFilter ? "Filter" : "Condition");
}

bool TModelFilterDialogPresenter::IsValid() {
  const char* tag = "ModelFilter";
  if (Rows.empty()) {
    Error(Msg(tag, "KsT_Msg_NoModelConditionsSpecified"));
    return false;
  }
  if (!LogicChosen) {
    Error(Msg(tag, "KsT_Msg_NoLogicalComparisonSpecified"));
    return false;
  }
  for (std::size_t i = 0; i < Rows.size(); ++i)
    if (!RowNamesSomething(Rows[i])) {
      Error(Msg("ModelConditionCombo", "KsT_Msg_Amodelconditionmustbechosenfor") + " Model Condition " +
            std::to_string(i + 1));
      return false;
    }
  return true;
}

void TModelFilterDialogPresenter::SaveToModelFilter(TModelFilter& filter) {
  filter.ClearConditions();
  filter.FilterType = Logic;
  filter.DisableIfTrueInCTGReferenceState = DisableIfTrue;
  TModelCriteriaData& d = ModelCriteriaOf(Model);
  for (const TModelFilterRow& row : Rows) {
    TModelCondition* c = nullptr;
    if (row.IsModelFilter) {
      if (!d.DataModelFilterList.FindModelFilter(row.CriterionName)) continue;
      c = new TModelCondition(&Model, row.CriterionName, nullptr);
      c->IsModelFilter = true;
    } else {
      c = d.DataModelConditionList.FindModelCondition(row.CriterionName);
      if (c == nullptr) continue;
    }
    filter.AddModelConditionEntry(c, row.Negated, row.DelaySeconds, -1);
  }
  if (List) d.DataModelFilterList.PerformCircularReferenceChecks();
}

TKsOwned<TModelCriteria> TModelFilterDialogPresenter::MakeNew(const std::string& name) {
  return TKsOwned<TModelCriteria>(new TModelFilter(&Model, name, List));
}

void TModelFilterDialogPresenter::FillFromDialog(TModelCriteria& criteria) {
  SaveToModelFilter(static_cast<TModelFilter&>(criteria));
}

void TModelFilterDialogPresenter::BeforeDelete(TModelCriteria& criteria) {
  ModelCriteriaOf(Model).DataModelFilterList.RemoveModelConditionFromModelFilters(static_cast<TModelFilter&>(criteria));
}

void TModelFilterDialogPresenter::AfterRename(const std::string& oldName, const std::string& newName) {
  ModelCriteriaOf(Model).DataModelFilterList.ReplaceModelFilterNames(oldName, newName);
}

bool TModelFilterDialogPresenter::ExtraOKCheck() {
  return SelectedCriteria == nullptr || !SelectedCriteria->CircularReferenceFound;
}

// ---- Model condition dialog ---------------------------------------------------------------
TModelConditionDialogPresenter::TModelConditionDialogPresenter(TKsDataModel& model, bool withList)
    : TModelCriteriaNamePresenter(model, withList ? &ModelCriteriaOf(model).DataModelConditionList : nullptr) {
  SetInfo(nullptr);
}

const TModelCriteriaNamePresenter::TTexts& TModelConditionDialogPresenter::Texts() const {
  static const TTexts texts = [] {
    const char* tag = "ModelCondition";
    TTexts t{tag,
             Msg(tag, "KsT_Msg_SaveModelConditionAsEnteranameforthenewModelCondit:1"),
             Msg(tag, "KsT_Msg_SaveModelConditionAsEnteranameforthenewModelCondit:2"),
             Msg(tag, "KsT_Msg_RenametheModelConditionEnteranewnamefortheModelCon:1"),
             Msg(tag, "KsT_Msg_RenametheModelConditionEnteranewnamefortheModelCon:2"),
             Msg(tag, "KsT_Msg_NonamespecifiedforModelConditionModelConditionwasn"),
             Msg(tag, "KsT_Msg_NonamespecifiedsoModelConditionwasnotrenamed"),
             {}, {}, {}};
    t.TakenBySameKind = [tag](const std::string& n) {
      return Around(tag, "KsT_Msg_AModelConditionalreadyexistswiththenamePleasechoos", n);
    };
    t.TakenByOtherKind = [tag](const std::string& n) {
      return Around(tag, "KsT_Msg_AModelFilteralreadyexistswiththenamePleasechoosean", n);
    };
    t.ConfirmDelete = [tag](const std::string& n) {
      return Around(tag, "KsT_Msg_AreyousureyouwanttopermanentlyremovetheModelCondit", n);
    };
    return t;
  }();
  return texts;
}

void TModelConditionDialogPresenter::SetInfo(TModelCondition* condition) {
  if (List) SelectedCriteria = condition;
  EditedFilter.reset(new TFilter(nullptr, {}, filtAnd, &TModelConditionCondition::ClassObject));
  if (condition == nullptr) {
    ChosenObject = nullptr;
    Overridden = false;
    return;
  }
  ChosenObject = condition->KsObject;
  ElementType = ChosenObject ? ChosenObject->ClassType() : nullptr;
  EvaluateInCTGRef = condition->EvaluateInCTGRef == 1;
  DisableIfTrue = condition->DisableIfTrueInCTGReferenceState;
  EditedFilter->Assign(*condition->Filter);
  Overridden = condition->IsOverridden();
}

void TModelConditionDialogPresenter::SetElementType(TKsObjectClass cls) {
  if (cls == ElementType) return;
  ElementType = cls;
  if (ChosenObject && (cls == nullptr || !ChosenObject->InheritsFrom(cls))) ChosenObject = nullptr;
}

bool TModelConditionDialogPresenter::IsValid() { return ElementType == nullptr || ChosenObject != nullptr; }

TKsOwned<TModelCriteria> TModelConditionDialogPresenter::MakeNew(const std::string& name) {
  return TKsOwned<TModelCriteria>(new TModelCondition(&Model, name, List));
}

void TModelConditionDialogPresenter::FillFromDialog(TModelCriteria& criteria) {
  auto& c = static_cast<TModelCondition&>(criteria);
  if (ElementType == nullptr) {
    c.KsObject = nullptr;
    c.Filter->fKsObjectType = nullptr;
    c.Filter->FreeConditions();
  } else {
    c.KsObject = ChosenObject;
    c.Filter->Assign(*EditedFilter);
    c.Filter->fKsObjectType = ElementType;
  }
  c.DisableIfTrueInCTGReferenceState = DisableIfTrue;
  c.SetEvaluateInCTGRef(EvaluateInCTGRef);
}

void TModelConditionDialogPresenter::BeforeDelete(TModelCriteria& criteria) {
  ModelCriteriaOf(Model).DataModelFilterList.RemoveModelConditionFromModelFilters(
      static_cast<TModelCondition&>(criteria));
}
