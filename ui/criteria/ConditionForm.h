// The condition editor frame: one condition (or one sort key) edited in controls that mirror
// the editor's logic (objects/criteria/ConditionEditor.h).
#pragma once

#include <memory>

#include "objects/criteria/ConditionEditor.h"
#include "ui/widgets/RootDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class TConditionForm : public TRootDialogForm {
  Q_OBJECT
 public:
  // With a presenter the frame shows that one (a row of the filter dialog, which owns it).
  TConditionForm(QWidget* owner, TKsObjectClass cls, TFilterOrSortMode mode, IKsDataModel* dataModel = nullptr,
                 TConditionEditorPresenter* presenter = nullptr);
  ~TConditionForm() override;

  TConditionEditorPresenter& Presenter() { return *presenter_; }
  void SetInfo(const TCondition* condition);
  // Checks and writes; shows the message and answers false when the input is not valid.
  bool ReturnCondition(TFilter* theMyFilter, std::int32_t theCondNumber, TCondition*& WriteOverCondition);
  // Shows the presenter's state in the controls.
  void Refresh();

  QGroupBox* gbCondition = nullptr;
  QComboBox* cbFieldType = nullptr;
  QComboBox* cbConditionType = nullptr;
  QRadioButton* rbAscending = nullptr;
  QRadioButton* rbDescending = nullptr;
  QCheckBox* cbUseABS = nullptr;
  QComboBox* cbEditValue = nullptr;
  QLabel* labAnd = nullptr;
  QComboBox* cbOtherValue = nullptr;
  QComboBox* cbValueType = nullptr;
  QComboBox* cbOtherValueType = nullptr;
  QCheckBox* cbUseAnotherFilter = nullptr;

 private:
  std::unique_ptr<TConditionEditorPresenter> owned_;
  TConditionEditorPresenter* presenter_;
  TKsObjectClass cls_;
  TFilterOrSortMode mode_;
  bool refreshing_ = false;
};
