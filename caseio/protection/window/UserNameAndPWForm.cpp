#include "caseio/protection/window/UserNameAndPWForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/captions/CaptionLookup.h"
#include "ui/core/MessageDialogs.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.c_str(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

std::string SizeText(int least, int most) {
  return "(" + std::to_string(least) + "-" + std::to_string(most) + GetMSGCaption("UserNameAndPWDlg", "KsT_Cap_Characters") +
         ")";
}

}  // namespace

TfrmUserNameAndPW::TfrmUserNameAndPW(QWidget* owner, bool setMode) : TRootDialogForm(owner), model_(setMode) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("User Name:", this), 0, 0);
  grid->addWidget(new QLabel(Q(SizeText(MinUserNameLength, MaxUserNameLength)), this), 0, 1);
  eUserName = new QComboBox(this);
  eUserName->setEditable(true);
  eUserName->setObjectName("eUserName");
  grid->addWidget(eUserName, 0, 2);
  btnAddUN = new QPushButton("Add", this);
  btnDeleteUN = new QPushButton("Delete", this);
  btnAddUN->setEnabled(false);
  btnDeleteUN->setEnabled(false);
  grid->addWidget(btnAddUN, 0, 3);
  grid->addWidget(btnDeleteUN, 0, 4);

  grid->addWidget(new QLabel("Password:", this), 1, 0);
  grid->addWidget(new QLabel(Q(SizeText(MinPasswordLength, MaxPasswordLength)), this), 1, 1);
  epw1 = new QLineEdit(this);
  epw1->setObjectName("epw1");
  epw1->setEchoMode(QLineEdit::Password);
  grid->addWidget(epw1, 1, 2);

  panPW2 = new QWidget(this);
  auto* row2 = new QGridLayout(panPW2);
  row2->setContentsMargins(0, 0, 0, 0);
  row2->addWidget(new QLabel("Confirm Password:", panPW2), 0, 0);
  row2->addWidget(new QLabel(Q(SizeText(MinPasswordLength, MaxPasswordLength)), panPW2), 0, 1);
  epw2 = new QLineEdit(panPW2);
  epw2->setObjectName("epw2");
  epw2->setEchoMode(QLineEdit::Password);
  row2->addWidget(epw2, 0, 2);
  btnRemovePW = new QPushButton("Remove", panPW2);
  btnClearAll = new QPushButton("Clear All", panPW2);
  row2->addWidget(btnRemovePW, 0, 3);
  row2->addWidget(btnClearAll, 0, 4);
  grid->addWidget(panPW2, 2, 0, 1, 5);

  btnOK = new QPushButton("OK", this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  grid->addWidget(btnOK, 3, 3);
  grid->addWidget(btnCancel, 3, 4);

  const std::string caption = setMode ? "KsT_Cap_SetUserIdentification" : "KsT_Cap_EnterIdentification";
  setWindowTitle(Q(GetMSGCaption("UserNameAndPWDlg", caption)));
  panPW2->setVisible(setMode);
  btnAddUN->setVisible(setMode);
  btnDeleteUN->setVisible(setMode);

  epw1->installEventFilter(this);
  epw2->installEventFilter(this);
  connect(eUserName, &QComboBox::editTextChanged, this, [this] {
    if (pushing_) return;
    Pull();
    model_.UserNameChanged();
    btnAddUN->setEnabled(model_.AddDeleteEnabled);
    btnDeleteUN->setEnabled(model_.AddDeleteEnabled);
  });
  connect(epw1, &QLineEdit::textEdited, this, [this] { Pull(); });
  connect(epw2, &QLineEdit::textEdited, this, [this] { Pull(); });
  connect(btnAddUN, &QPushButton::clicked, this, [this] {
    Pull();
    model_.AddUserName();
    Push();
  });
  connect(btnDeleteUN, &QPushButton::clicked, this, [this] {
    Pull();
    model_.DeleteUserName();
    Push();
  });
  connect(btnRemovePW, &QPushButton::clicked, this, [this] {
    model_.RemovePassword();
    Push();
  });
  connect(btnClearAll, &QPushButton::clicked, this, [this] {
    model_.ClearAll();
    Push();
  });
  connect(btnOK, &QPushButton::clicked, this, &TfrmUserNameAndPW::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmUserNameAndPW::reject);
}

bool TfrmUserNameAndPW::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == epw1 || watched == epw2)) {
    // The filler never survives editing.
    model_.PasswordEntered(watched == epw1 ? 1 : 2);
    Push();
  }
  return TRootDialogForm::eventFilter(watched, event);
}

void TfrmUserNameAndPW::Pull() {
  model_.UserName = S(eUserName->currentText());
  if (S(epw1->text()) != model_.Password1) {
    model_.Password1 = S(epw1->text());
    model_.Password1Modified = true;
  }
  if (S(epw2->text()) != model_.Password2) {
    model_.Password2 = S(epw2->text());
    model_.Password2Modified = true;
  }
}

void TfrmUserNameAndPW::Push() {
  pushing_ = true;
  eUserName->clear();
  for (const auto& n : model_.ComboItems) eUserName->addItem(Q(n));
  eUserName->setCurrentIndex(model_.ComboIndex);
  eUserName->setEditText(Q(model_.UserName));
  epw1->setText(Q(model_.Password1));
  epw2->setText(Q(model_.Password2));
  btnAddUN->setEnabled(model_.AddDeleteEnabled);
  btnDeleteUN->setEnabled(model_.AddDeleteEnabled);
  pushing_ = false;
}

void TfrmUserNameAndPW::SetUNameAndPW(const std::vector<std::string>& names, const std::string& currentUser,
                                      const TSHA1Digest& digest, double date, bool useDate) {
  model_.SetUNameAndPW(names, currentUser, digest, date, useDate);
  Push();
}

void TfrmUserNameAndPW::GetUNameAndPW(std::vector<std::string>& names, std::string& name, TSHA1Digest& digest,
                                      double& date, bool& useDate) {
  Pull();
  model_.GetUNameAndPW(names, name, digest, date, useDate);
}

void TfrmUserNameAndPW::accept() {
  Pull();
  if (auto message = model_.ValidateEntries()) {
    ShowPlainMessage(*message, false);
    return;
  }
  TRootDialogForm::accept();
}

namespace {

class TQtIdentification : public IUserIdentification {
 public:
  bool Ask(std::string& name, TSHA1Digest& digest) override {
    TfrmUserNameAndPW form(nullptr, false);
    form.AfterConstruction();
    if (form.exec() != QDialog::Accepted) return false;
    std::vector<std::string> names;
    double date = 0;
    bool use = false;
    form.GetUNameAndPW(names, name, digest, date, use);
    return true;
  }
  void ShowMessage(const std::string& text) override { QMessageBox::information(nullptr, QString(), Q(text)); }
};

}  // namespace

void InstallQtUserIdentification() {
  static TQtIdentification asker;
  SetUserIdentification(&asker);
}
