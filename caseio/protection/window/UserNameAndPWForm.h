// The identification dialog's window: enter mode asks for a user name and the password of a
// protected case, set mode edits the allowed names and the password. The rules live in the
// toolkit-free model; the window only mirrors its edits.
#pragma once

#include <string>
#include <vector>

#include "caseio/protection/UserNameAndPWDlg.h"
#include "ui/widgets/RootDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

class TfrmUserNameAndPW : public TRootDialogForm {
  Q_OBJECT
 public:
  TfrmUserNameAndPW(QWidget* owner, bool setMode);

  void SetUNameAndPW(const std::vector<std::string>& names, const std::string& currentUser,
                     const TSHA1Digest& digest, double date, bool useDate);
  void GetUNameAndPW(std::vector<std::string>& names, std::string& name, TSHA1Digest& digest, double& date,
                     bool& useDate);
  TUserNameAndPWDlgModel& Model() { return model_; }

  QComboBox* eUserName = nullptr;
  QLineEdit* epw1 = nullptr;
  QLineEdit* epw2 = nullptr;
  QWidget* panPW2 = nullptr;
  QPushButton* btnAddUN = nullptr;
  QPushButton* btnDeleteUN = nullptr;
  QPushButton* btnRemovePW = nullptr;
  QPushButton* btnClearAll = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  void accept() override;  // OK closes only when the entries pass the rules

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Pull();  // window edits into the model
  void Push();  // model into the window

  TUserNameAndPWDlgModel model_;
  bool pushing_ = false;
};

// Shows the dialog in enter mode for the identification of a protected case.
void InstallQtUserIdentification();
