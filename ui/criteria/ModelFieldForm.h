// The model field and custom monitor dialog, over objects/criteria/ModelField.h.
#pragma once

#include <memory>

#include "objects/criteria/ModelField.h"
#include "ui/widgets/RootDialog.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TfrmReturnKsObject;

class TfrmModelField : public TRootDialogForm {
  Q_OBJECT
 public:
  TfrmModelField(QWidget* owner, TKsGenericDataModel* model, std::vector<TKsObjectClass> elementTypes,
                 bool withRemove, bool withDigits, bool forCustomMonitor);
  ~TfrmModelField() override;

  TModelFieldPresenter& Presenter() { return *presenter_; }
  void Collect();
  void Refresh();

  QComboBox* rgElementType = nullptr;
  TfrmReturnKsObject* TheChooser = nullptr;  // the object, among the element type's
  QComboBox* cbFieldType = nullptr;
  QCheckBox* cbBlankIsZero = nullptr;
  QCheckBox* cbEvaluateInRef = nullptr;
  QSpinBox* TotalDigits = nullptr;
  QSpinBox* DecimalPlaces = nullptr;
  QWidget* panCustomMonitor = nullptr;
  QLineEdit* edCustomMonitorName = nullptr;
  QCheckBox* cbEnabled = nullptr;
  QLineEdit* edCategories = nullptr;
  QCheckBox* cbNeverReportIncrease = nullptr;
  QDoubleSpinBox* edNeverReportIncrease = nullptr;
  QCheckBox* cbNeverReportDecrease = nullptr;
  QDoubleSpinBox* edNeverReportDecrease = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnRemove = nullptr;

 private:
  std::unique_ptr<TModelFieldPresenter> presenter_;
  bool refreshing_ = false;
};
