// The logic of the filter dialog, without windows: condition rows with their captions, the
// logic and flags, validation, the named filters of the class (save, save as, rename,
// delete) and what the dialog returns. The Qt dialog mirrors this state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/criteria/ConditionEditor.h"
#include "objects/criteria/Filter.h"

enum TDefaultToFilterByType : std::uint8_t { dfbtAdvanced, dfbtDevice, dfbtObeyMyFilter };

class TFilterDialogPresenter {
 public:
  TFilterDialogPresenter(TFilterList* filterList, TKsObjectClass cls, TFilterOrSortMode mode,
                         IKsDataModel* dataModel = nullptr, TKsObjectClass conditionClass = nullptr);

  // ---- State shown
  std::vector<std::unique_ptr<TConditionEditorPresenter>> Rows;
  TFilterType Logic = filtAnd;
  bool PreFilter = false;
  bool Enabled = true;
  bool PreFilterDefault = false;
  int MaximumFilterConditions = -1;
  std::vector<std::string> FilterNames;  // the named filters of the class, sorted
  std::string SelectedName;              // empty: none selected
  bool CircularErrorVisible = false;
  std::string CircularErrorText;

  std::string Caption() const;
  std::string RowCaption(int index) const;  // 0-based row
  bool LogicEnabled() const;
  bool DeleteEnabled() const { return Rows.size() > 1; }
  bool AddEnabled() const { return MaximumFilterConditions < 0 || static_cast<int>(Rows.size()) < MaximumFilterConditions; }
  bool NoFiltersVisible() const { return filterList_ == nullptr || FilterNames.empty(); }

  // ---- Operations; false with a message when refused
  void SetInfo(const TFilter* filter);
  bool AddRow(const TCondition* condition, std::string& message);
  bool DeleteRow(int index, std::string& message);
  // Deletes the rows whose 1-based numbers the range text names; false when it does not read.
  bool DeleteRows(const std::string& ranges);
  void ClearRows();
  bool IsValidFilter(std::string& message);
  void SetFilterAccordingToForm(TFilter* filter);
  void SetFilterNamesAccordingToList();
  TFilter* SelectedFilter() const;
  bool Save(std::string& message);
  // name: what the user typed; again: the dialog asks once more (the name is taken).
  bool SaveAs(const std::string& name, std::string& message, bool& again);
  bool Rename(const std::string& name, std::string& message, bool& again);
  bool Delete();
  // OK: the selected filter (with a list) or WriteOverFilter filled from the form; Remove
  // (ok false): none, a held filter of no list being freed.
  void ReturnFilter(bool ok, TKsObject*& WriteOverFilter, TKsObject* MyModelCondition);
  // The one-condition editor behind filter references: the stand-alone text of the edited
  // condition, or unchanged / empty as the user chose.
  static TKsOwned<TFilter> MakeCriteriaStringFilter(TKsObjectClass cls, const std::string& text);

 private:
  TFilterList* filterList_;
  TKsObjectClass cls_;
  TFilterOrSortMode mode_;
  IKsDataModel* dataModel_;
  TKsObjectClass conditionClass_;
};
