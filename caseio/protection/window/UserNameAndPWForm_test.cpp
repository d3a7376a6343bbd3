#include "caseio/protection/window/UserNameAndPWForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "testing/QtDialogDriver.h"

namespace {

TEST(UserNameAndPWForm, EnterModeHandsBackTheDigestOnly) {
  TfrmUserNameAndPW form(nullptr, false);
  form.AfterConstruction();
  EXPECT_FALSE(form.panPW2->isVisibleTo(&form));
  form.eUserName->setEditText("alice");
  form.epw1->setText("open sesame");
  emit form.epw1->textEdited("open sesame");
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  std::vector<std::string> names;
  std::string name;
  TSHA1Digest digest{};
  double date = 0;
  bool use = false;
  form.GetUNameAndPW(names, name, digest, date, use);
  EXPECT_EQ(name, "alice");
  EXPECT_EQ(digest, DigestOfPassword("open sesame"));
}

TEST(UserNameAndPWForm, SetModeRefusesMismatchedPasswords) {
  TfrmUserNameAndPW form(nullptr, true);
  form.AfterConstruction();
  form.SetUNameAndPW({"alice"}, "alice", DigestOfPassword("old one"), 45000, false);
  EXPECT_EQ(form.epw1->text().toStdString(), PasswordFiller());
  form.Model().PasswordEntered(1);
  form.epw1->setText("new password");
  emit form.epw1->textEdited("new password");
  form.accept();  // the confirmation still holds the filler
  EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST(UserNameAndPWForm, IdentificationThroughTheDialog) {
  InstallQtUserIdentification();
  TDialogDriver driver([](QDialog* d) {
    auto* f = static_cast<TfrmUserNameAndPW*>(d);
    f->eUserName->setEditText("alice");
    f->epw1->setText("pw1234");
    emit f->epw1->textEdited("pw1234");
    f->accept();
  });
  std::string name;
  TSHA1Digest digest{};
  EXPECT_TRUE(AskUserIdentification(name, digest));
  EXPECT_TRUE(driver.Acted());
  EXPECT_EQ(digest, DigestOfPassword("pw1234"));
  SetUserIdentification(nullptr);
}

}  // namespace
