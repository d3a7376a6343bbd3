// The expression dialog: the custom expressions of one class, over the Qt-free logic of
// objects/criteria/ExpressionDialog.h.
#pragma once

#include <array>
#include <memory>

#include "objects/criteria/ExpressionDialog.h"
#include "ui/widgets/RootDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmExpression : public TRootDialogForm {
  Q_OBJECT
 public:
  TfrmExpression(QWidget* owner, TKsObjectClass cls, TCustomExpressionList& list, IKsDataModel* dataModel,
                 const TKsObject* testObject);
  ~TfrmExpression() override;

  TExpressionDialogPresenter& Presenter() { return *presenter_; }
  // The controls into the presenter, and back.
  void Collect();
  void Refresh();

  QComboBox* cbExpression = nullptr;
  QPushButton* panAnnounceNoExpression = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnDelete = nullptr;
  QLineEdit* edName = nullptr;
  QPlainTextEdit* memoExpression = nullptr;
  QPushButton* TestBtn = nullptr;
  QLineEdit* resultEdit = nullptr;
  std::array<QComboBox*, 8> cbVarType{};
  std::array<QComboBox*, 8> cbVar{};
  std::array<QCheckBox*, 8> cbZeroIfBlank{};
  std::array<QCheckBox*, 8> cbEvaluateInRef{};
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  std::unique_ptr<TExpressionDialogPresenter> presenter_;
  bool refreshing_ = false;
};
