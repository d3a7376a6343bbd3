#include "ui/widgets/RootDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

#include "ui/widgets/MdiMainForm.h"

namespace {

class TLimitsDialog : public TRootDialogForm {
 public:
  explicit TLimitsDialog(QWidget* owner) : TRootDialogForm(owner) {
    setWindowTitle("Limits in ppp");
    check = new QCheckBox("Limit (ppp)", this);
    auto* group = new QGroupBox("Flows (qqq)", this);
    radio = new QRadioButton("Apparent sss", group);
    button = new QPushButton("Set ppp", this);
    edit = new QLineEdit("100 ppp", this);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(new QWidget, "Cost $$$");
    pages = tabs;
    button->setToolTip("Sets the ppp limit");
    groupBox = group;
  }
  QCheckBox* check;
  QRadioButton* radio;
  QPushButton* button;
  QLineEdit* edit;
  QTabWidget* pages;
  QGroupBox* groupBox;
};

TEST(RootDialog, UnitPlaceholdersAreFilledInDesignedTexts) {
  std::unique_ptr<TLimitsDialog> d(CreateForm<TLimitsDialog>(nullptr));
  EXPECT_EQ(d->windowTitle(), "Limits in MW");
  EXPECT_EQ(d->check->text(), "Limit (MW)");
  EXPECT_EQ(d->groupBox->title(), "Flows (Mvar)");
  EXPECT_EQ(d->radio->text(), "Apparent MVA");
  EXPECT_EQ(d->pages->tabText(0).toStdString().rfind("Cost ", 0), 0u);
  EXPECT_EQ(d->pages->tabText(0).contains("$$$"), false);
  EXPECT_EQ(d->button->toolTip(), "Sets the MW limit");  // hints of every control
  EXPECT_EQ(d->button->text(), "Set ppp");               // buttons and edits keep theirs
  EXPECT_EQ(d->edit->text(), "100 ppp");
  std::vector<std::string> items{"a ppp", "b"};
  TRootDialogForm::ConvertCaptionStrings(items);
  EXPECT_EQ(items[0], "a MW");
  EXPECT_EQ(d->GetDataModel(), nullptr);
}

TEST(RootDialog, SingleGridWindowSize) {
  TfrmRootDiagNonKsMDIForm main;
  main.resize(900, 600);
  std::unique_ptr<TRootDialogForm> d(CreateForm<TRootDialogForm>(&main));
  d->SetDimensionsForSingleStringGridForm();
  EXPECT_EQ(d->Width(), main.frameGeometry().width() * 2 / 3);
  EXPECT_EQ(d->Height(), main.frameGeometry().height() / 3);
}

TEST(RootDialog, SaveDialogTypeChangeSwitchesTheExtension) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile("my.case.axd");
  SetSaveDialogFileExt(&dialog, "KSD");
  ASSERT_FALSE(dialog.selectedFiles().isEmpty());
  EXPECT_TRUE(dialog.selectedFiles().front().endsWith("/my.case.ksd")) << dialog.selectedFiles().front().toStdString();
  EXPECT_EQ(dialog.defaultSuffix(), "KSD");
  SetSaveDialogFileExt(nullptr, "axd");  // no dialog: nothing
}

}  // namespace
