// The windows of the model condition, model filter and named expression dialogs. Each shows
// the controls and forwards to its presenter (objects/modelcriteria), which holds the logic.
#pragma once

#include <memory>
#include <vector>

#include "objects/modelcriteria/ModelCriteriaDialogs.h"
#include "objects/modelcriteria/ModelExpressionDialog.h"
#include "ui/widgets/RootDialog.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TfrmReturnKsObject;

// The buttons of the name row, shared by the three dialogs.
struct TNameRowWidgets {
  QComboBox* cbName = nullptr;
  QLabel* panNone = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QPushButton* btnRename = nullptr;
  QPushButton* btnDelete = nullptr;
};

// Asks names with the toolkit's input box.
TAskNameFn QtAskName(QWidget* owner);

class TfrmModelCondition : public TRootDialogForm {
  Q_OBJECT
 public:
  // classes: the element types offered (the none entry is appended).
  TfrmModelCondition(QWidget* owner, TKsDataModel& model, std::vector<TKsObjectClass> classes);
  TModelConditionDialogPresenter& Presenter() { return presenter_; }
  // The controls' state into the presenter (before a name-row operation).
  void ReadControlsPublic();
  void SetInfo(TModelCondition* condition);
  void Refresh();

  TNameRowWidgets names;
  QCheckBox* chkEvaluateInCTGRef = nullptr;
  QCheckBox* DisableIfTrueInCTGReferenceStateCheckBox = nullptr;
  QComboBox* cbElementType = nullptr;
  TfrmReturnKsObject* TheChooser = nullptr;  // the tested object, among the element type's
  QLabel* labelModelResultOverride = nullptr;
  QPushButton* btnOK = nullptr;

 private:
  void ReadControls();
  TKsDataModel& model_;
  std::vector<TKsObjectClass> classes_;
  TModelConditionDialogPresenter presenter_;
};

class TfrmModelFilter : public TRootDialogForm {
  Q_OBJECT
 public:
  TfrmModelFilter(QWidget* owner, TKsDataModel& model);
  TModelFilterDialogPresenter& Presenter() { return presenter_; }
  // The controls' state into the presenter (before a name-row operation).
  void ReadControlsPublic();
  void SetInfo(TModelFilter* filter);
  void Refresh();

  TNameRowWidgets names;
  std::vector<QRadioButton*> radFilterType;
  QCheckBox* DisableIfTrueInCTGReferenceStateCheckBox = nullptr;
  QLabel* panCircularError = nullptr;
  QLabel* labelModelResultOverride = nullptr;
  QWidget* scbMiddle = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnOK = nullptr;
  // One per row: kind, criterion, Not, delay.
  struct TRowWidgets {
    QRadioButton* rbtnFilter;
    QComboBox* cbModelCondition;
    QCheckBox* CheckNegate;
    QDoubleSpinBox* edTimeDelay;
  };
  std::vector<TRowWidgets> rows;

 private:
  void ReadControls();
  QVBoxLayout* rowsLayout_ = nullptr;
  TModelFilterDialogPresenter presenter_;
};

class TfrmExpressionObject : public TRootDialogForm {
  Q_OBJECT
 public:
  TfrmExpressionObject(QWidget* owner, TKsDataModel& model, bool textKind);
  TExpressionDialogPresenter& Presenter() { return presenter_; }
  // The controls' state into the presenter (before a name-row operation).
  void ReadControlsPublic();
  void SetInfo(TCustomExpressionObject* expression);
  void Refresh();

  TNameRowWidgets names;
  QTabWidget* pcType = nullptr;
  QPlainTextEdit* memoExpression = nullptr;
  std::vector<QLabel*> cbVarArray;
  std::vector<QCheckBox*> cbBlankIsZeroArray;
  std::vector<QCheckBox*> cbEvaluateInRefArray;
  QTableWidget* sgLookupTable = nullptr;
  QLabel* labelModelResultOverride = nullptr;
  QPushButton* btnOK = nullptr;

 private:
  void ReadControls();
  TExpressionDialogPresenter presenter_;
  bool filling_ = false;
};
