// The logic of the expression dialog, without windows: the custom expressions of one class
// shown, edited in eight variable rows, tested on an object, saved and deleted.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "objects/criteria/Expression.h"

class TExpressionDialogPresenter {
 public:
  static inline const std::string kChooseAField = "Choose a Field";
  enum TVarType : std::uint8_t { vtField, vtModelField };
  struct TRow {
    TVarType type = vtField;
    std::string fieldText = kChooseAField;  // the field's caption, or the model expression's name
    bool blankIsZero = true;
    bool evaluateInRef = false;
    bool blankEnabled = true;
  };

  TExpressionDialogPresenter(TKsObjectClass cls, TCustomExpressionList& list, IKsDataModel* dataModel,
                             const TKsObject* testObject);

  std::vector<TCustomExpression*> Expressions;  // of the class, in list order
  std::vector<std::string> ExpressionCaptions;
  TCustomExpression* Selected = nullptr;
  std::string Name;
  std::string Text;
  std::array<TRow, TCustomExpression::kVariableCount> Rows;
  std::vector<std::string> FieldItems;  // the class's fields for the rows' boxes
  std::string ResultText;
  bool AnnounceNoExpression() const { return Selected == nullptr; }
  std::vector<std::string> VarTypeChoices() const;

  void SetInfo(TCustomExpression* expression);
  void SaveInfo(TCustomExpression& expression);
  bool SaveCurrent(std::string& message);
  void New();
  void Select(int index);
  void Delete();
  void Evaluate();
  // OK: false (with the message) when the dialog must stay open.
  bool Ok(std::string& message);
  void FieldChanged(int row, const std::string& text);

 private:
  TKsObjectClass cls_;
  TCustomExpressionList& list_;
  IKsDataModel* dataModel_;
  const TKsObject* testObject_;
};
