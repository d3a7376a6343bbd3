// The calculated-field dialog, over objects/criteria/CalculatedFieldDialog.h.
#pragma once

#include <memory>

#include "objects/criteria/CalculatedFieldDialog.h"
#include "ui/widgets/RootForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TfrmBusGroupCalculatedField : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  TfrmBusGroupCalculatedField(QWidget* owner, TKsGenericDataModel* model, std::vector<TKsObjectClass> classes,
                              TBGCalculatedFieldList* list);
  ~TfrmBusGroupCalculatedField() override;

  TCalculatedFieldDialogPresenter& Presenter() { return *presenter_; }
  void Collect();
  void Refresh();

  QComboBox* cbName = nullptr;
  QLabel* panNoDefined = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QPushButton* btnDelete = nullptr;
  QComboBox* cbElementType = nullptr;
  QComboBox* cbField = nullptr;
  QCheckBox* cbUseAbsoluteValue = nullptr;
  QButtonGroup* rgOperation = nullptr;
  QButtonGroup* rgBlankEntries = nullptr;
  QButtonGroup* tntrgUseFilter = nullptr;
  QLabel* tntLabelComment = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  std::unique_ptr<TCalculatedFieldDialogPresenter> presenter_;
  bool refreshing_ = false;
};
