// What the named expression dialog and grids do, without a toolkit: a working copy of one
// expression is edited (text or lookup table, eight variables, memo) and stored into the
// list's expressions by Save, Save As and Rename; Delete removes one. The grids' default
// columns are a table the grid window reads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/modelcriteria/ModelCriteriaDialogs.h"
#include "objects/modelcriteria/ModelExpressions.h"

// One default grid column: field type, location, digits, decimals, width.
struct TExpressionGridColumn {
  TSGFieldType Field;
  std::int32_t Location;
  int Digits;
  int Decimals;
  int Width;
};
std::vector<TExpressionGridColumn> ModelExpressionGridColumns(bool textKind);
constexpr int kModelExpressionGridLayoutId = 596;
constexpr int kModelStringExpressionGridLayoutId = 597;

class TExpressionDialogPresenter {
 public:
  TExpressionDialogPresenter(TKsDataModel& model, bool textKind);
  TExpressionDialogPresenter(const TExpressionDialogPresenter&) = delete;
  TExpressionDialogPresenter& operator=(const TExpressionDialogPresenter&) = delete;

  std::string Caption() const;
  std::string NoExpressionsText() const;
  bool ShowNoExpressionsPanel() const { return List.Count() == 0; }
  bool RenameAndDeleteEnabled() const { return List.Count() > 0; }
  std::vector<std::string> Names() const;
  bool LookupPageOffered() const { return !List.TextKind; }

  // Shows an expression (a copy goes into the working copy), or none.
  void SetInfo(TCustomExpressionObject* expression);
  void ChooseName(const std::string& name) { SetInfo(List.FindExpression(name)); }
  TCustomExpressionObject* ReturnExpressionObject() const { return Selected; }

  void Save();
  void SaveAs();
  void Rename();
  void Delete();
  bool OK();

  // Replaces (or, with null, removes) variable N (from 0) of the working copy.
  void DefineVariable(int slot, std::unique_ptr<TVariableObject> variable);
  // The text shown for variable N: its description, or the prompt to choose a field.
  std::string VariableText(int slot) const;
  bool VariableOptionsEnabled(int slot) const;

  // Lookup table popup, on the cell last pressed (column and row of the grid).
  bool InsertRowEnabled() const;
  bool DeleteRowEnabled() const;
  bool InsertColumnEnabled() const;
  bool DeleteColumnEnabled() const;
  int TableColumns() const { return Working->Lookup.Is2D() ? Working->Lookup.X2Dimension() + 1 : 2; }
  int TableRows() const { return Working->Lookup.X1Dimension() + 1; }

  TAskNameFn AskName = [](const std::string&, const std::string&, const std::string& start) { return start; };
  std::string MemoText;  // the expression text box
  int LastCol = -1;
  int LastRow = -1;
  bool Overridden = false;
  TKsOwned<TCustomExpressionObject> Working;

 private:
  void Store(TCustomExpressionObject& target);
  std::string PrettyName(bool otherKind) const;
  // A free name from the box, or empty (reported) when none was given.
  std::string AskFreeName(const std::string& caption, const std::string& prompt, const std::string& start,
                          const std::string& blankMessage, bool forRename);

  TKsDataModel& Model;
  TCustomExpressionObjectList& List;
  TCustomExpressionObjectList& OtherList;
  TCustomExpressionObject* Selected = nullptr;
};

// Copies an expression's definition (text, name, style, table, memo, variables without their
// saved identities) into another.
void CopyExpressionDefinition(const TCustomExpressionObject& source, TCustomExpressionObject& target);
