// What the model condition and model filter dialogs do, without a toolkit: the name row
// (Save, Save As, Rename, Delete against the data model's list), the content of the dialog
// and its checks. The window code shows the controls and forwards to these presenters.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/modelcriteria/ModelCriteria.h"

// Asks for a name: caption, prompt and start text; a cancelled box answers the start text.
using TAskNameFn = std::function<std::string(const std::string& caption, const std::string& prompt,
                                             const std::string& startText)>;

// The name row shared by both dialogs; derived presenters say how a criterion is made,
// filled from the dialog and shown.
class TModelCriteriaNamePresenter {
 public:
  TModelCriteriaNamePresenter(TKsDataModel& model, TModelCriteriaList* list) : Model(model), List(list) {}
  virtual ~TModelCriteriaNamePresenter() = default;
  TModelCriteriaNamePresenter(const TModelCriteriaNamePresenter&) = delete;
  TModelCriteriaNamePresenter& operator=(const TModelCriteriaNamePresenter&) = delete;

  // The names of the box, in list order; the "none defined" panel covers an empty box.
  std::vector<std::string> Names() const;
  bool ShowNoneDefinedPanel() const { return List == nullptr || List->Count() == 0; }
  TModelCriteria* Selected() const { return SelectedCriteria; }
  bool RenameAndDeleteEnabled() const { return List != nullptr && SelectedCriteria != nullptr; }

  void Save();
  void SaveAs();
  void Rename();
  void Delete();
  // OK closes only with a list, a selection and valid content (saved into the selection).
  bool TryOK();

  TAskNameFn AskName = [](const std::string&, const std::string&, const std::string& start) { return start; };

 protected:
  virtual bool IsValid() = 0;
  virtual TKsOwned<TModelCriteria> MakeNew(const std::string& name) = 0;
  virtual void FillFromDialog(TModelCriteria& criteria) = 0;
  virtual void ShowCriteria(TModelCriteria* criteria) = 0;
  virtual void BeforeDelete(TModelCriteria& criteria) = 0;
  virtual void AfterRename(const std::string& oldName, const std::string& newName) = 0;
  // Message texts of the kind.
  struct TTexts {
    const char* Tag;
    std::string SaveAsCaption, SaveAsPrompt, RenameCaption, RenamePrompt;
    std::string BlankOnSaveAs, BlankOnRename;
    std::function<std::string(const std::string&)> TakenBySameKind, TakenByOtherKind, ConfirmDelete;
  };
  virtual const TTexts& Texts() const = 0;
  virtual bool ExtraOKCheck() { return true; }

  TKsDataModel& Model;
  TModelCriteriaList* List;
  TModelCriteria* SelectedCriteria = nullptr;

 private:
  // Asks until the name is free; empty when the user gave none.
  std::string AskFreeName(const std::string& caption, const std::string& prompt, const std::string& start,
                          const std::string& blankMessage, bool forRename);
};

// ---- Model filter dialog ----------------------------------------------------------------
struct TModelFilterRow {
  std::string CriterionName;  // empty: nothing chosen
  bool IsModelFilter = false;
  bool Negated = false;
  double DelaySeconds = 0;
};

class TModelFilterDialogPresenter : public TModelCriteriaNamePresenter {
 public:
  TModelFilterDialogPresenter(TKsDataModel& model, bool withList);

  void SetInfo(TModelFilter* filter);
  void AddRow(const TModelFilterRow& row = {});
  // Removes row i (from 0); the last row goes only while all rows are cleared.
  bool DeleteRow(int index);
  // The rows ticked in the delete dialog, as its comma-separated numbers; false when the text
  // does not parse (the dialog asks again).
  bool DeleteRows(const std::string& tickedNumbers);
  bool LogicEnabled() const;
  bool CircularErrorShown() const { return !CircularText.empty(); }
  void SaveToModelFilter(TModelFilter& filter);
  // The criteria a row may choose, by its kind.
  std::vector<std::string> RowChoices(bool filters) const;
  // "UNLINKED: name" for a row naming nothing that exists.
  std::string RowText(const TModelFilterRow& row) const;

  std::vector<TModelFilterRow> Rows;
  TFilterType Logic = filtAnd;
  bool LogicChosen = true;
  bool DisableIfTrue = false;
  std::string CircularText;  // the description shown in the yellow panel
  bool Overridden = false;

 protected:
  bool IsValid() override;
  TKsOwned<TModelCriteria> MakeNew(const std::string& name) override;
  void FillFromDialog(TModelCriteria& criteria) override;
  void ShowCriteria(TModelCriteria* criteria) override { SetInfo(static_cast<TModelFilter*>(criteria)); }
  void BeforeDelete(TModelCriteria& criteria) override;
  void AfterRename(const std::string& oldName, const std::string& newName) override;
  const TTexts& Texts() const override;
  bool ExtraOKCheck() override;

 private:
  bool RowNamesSomething(const TModelFilterRow& row) const;
  bool clearing_ = false;
};

// ---- Model condition dialog -------------------------------------------------------------
class TModelConditionDialogPresenter : public TModelCriteriaNamePresenter {
 public:
  TModelConditionDialogPresenter(TKsDataModel& model, bool withList);

  void SetInfo(TModelCondition* condition);
  // Null: the none entry (no object, no filter part).
  void SetElementType(TKsObjectClass cls);
  bool FilterPartShown() const { return ElementType != nullptr; }

  TKsObjectClass ElementType = nullptr;
  TKsObject* ChosenObject = nullptr;
  bool EvaluateInCTGRef = false;
  bool DisableIfTrue = false;
  bool Overridden = false;
  // The filter being edited (a copy of the condition's).
  TKsOwned<TFilter> EditedFilter;

 protected:
  bool IsValid() override;
  TKsOwned<TModelCriteria> MakeNew(const std::string& name) override;
  void FillFromDialog(TModelCriteria& criteria) override;
  void ShowCriteria(TModelCriteria* criteria) override { SetInfo(static_cast<TModelCondition*>(criteria)); }
  void BeforeDelete(TModelCriteria& criteria) override;
  void AfterRename(const std::string&, const std::string&) override {}
  const TTexts& Texts() const override;
};
