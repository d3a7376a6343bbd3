// The filter dialog: condition rows, logic and flags, and the named filters of the class,
// over the Qt-free logic of objects/criteria/FilterObjectForm.h.
#pragma once

#include <memory>
#include <vector>

#include "objects/criteria/FilterObjectForm.h"
#include "ui/widgets/RootDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TConditionForm;

class TfrmFilter : public TRootDialogForm {
  Q_OBJECT
 public:
  TfrmFilter(QWidget* owner, TFilterList* filterList, TKsObjectClass cls, TFilterOrSortMode mode,
             IKsDataModel* dataModel = nullptr);
  ~TfrmFilter() override;

  TFilterDialogPresenter& Presenter() { return *presenter_; }
  void SetInfo(const TFilter* filter);
  // Writes the rows back into the presenter and rebuilds the controls from it.
  void Refresh();
  // The outcome of the dialog, as the presenter gives it (ok false: Remove).
  void ReturnFilter(bool ok, TKsObject*& WriteOverFilter, TKsObject* MyModelCondition = nullptr);
  // Asks for a name (through the UI services) and saves the form under it.
  void SaveAs();

  QComboBox* cbFilterName = nullptr;
  QLabel* panNoFilters = nullptr;
  QPushButton* btnSaveFilter = nullptr;
  QPushButton* btnSaveAsFilter = nullptr;
  QPushButton* btnRenameFilter = nullptr;
  QPushButton* btnDeleteFilter = nullptr;
  QButtonGroup* radgroupFilterType = nullptr;
  QCheckBox* cbPreFilter = nullptr;
  QCheckBox* cbEnabledFilter = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnFilter = nullptr;
  QPushButton* btnRemove = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* panCircularError = nullptr;
  std::vector<TConditionForm*> ConditionForms;

 private:
  void RebuildRows();
  void Show(const std::string& message);
  std::unique_ptr<TFilterDialogPresenter> presenter_;
  TKsObjectClass cls_;
  TFilterOrSortMode mode_;
  IKsDataModel* dataModel_;
  QVBoxLayout* rows_ = nullptr;
  bool refreshing_ = false;
};
