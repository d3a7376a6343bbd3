#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "objects/datamodel/DataModelTestSupport.h"
#include "ui/datamodel/ReturnKsObjectForm.h"
#include "ui/datamodel/ScriptActionForm.h"
#include "objects/script/ScriptTestSupport.h"
#include "platform/Settings.h"
#include "testing/QtDialogDriver.h"
#include "ui/core/MessageDialogs.h"

namespace {
class ScriptForms : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    static const std::vector<TKsObjectClass> commands{&TTestEcho::ClassObject, &TTestSecret::ClassObject};
    TAuxTestModel::commands = &commands;
    ScriptTestCalls().clear();
    SetDialogsSuppressed(true);
  }
  void TearDown() override {
    SetDialogsSuppressed(false);
    TAuxModelTest::TearDown();
  }
  // Made once the test's folder exists.
  std::unique_ptr<TSettingsStore> store;
  TSettingsStore& Settings() {
    if (!store) store = std::make_unique<TSettingsStore>(Path("settings.ini"));
    return *store;
  }
};

TEST_F(ScriptForms, EnterRunsTheEditorsText) {
  TfrmScriptActions form(nullptr, &model, &Settings());
  EXPECT_FALSE(form.QuickAux1->menuAction()->isVisible());
  form.memoScript->setPlainText("Echo(a);");
  QTest::keyClick(form.memoScript, Qt::Key_Return);
  EXPECT_EQ(ScriptTestCalls(), std::vector<std::string>{"Echo|a"});
  EXPECT_TRUE(form.memoScript->toPlainText().isEmpty());
  QTest::keyClick(form.memoScript, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(form.memoScript->toPlainText(), "Echo(a);");
  // Without execute on ENTER the key makes a new line.
  form.cbExecuteScriptOnENTER->setChecked(false);
  form.memoScript->setPlainText("Echo(b);");
  form.memoScript->moveCursor(QTextCursor::End);
  QTest::keyClick(form.memoScript, Qt::Key_Return);
  EXPECT_EQ(ScriptTestCalls().size(), 1u);
  form.SetRegistryPathForScriptData("\\Software\\Kestrom\\Vequor 20\\Scripts");
  EXPECT_TRUE(form.QuickAux1->menuAction()->isVisible());
}

TEST_F(ScriptForms, QuickDialogWritesOnCloseOnly) {
  const std::string key = "\\Software\\Kestrom\\Vequor 20\\Scripts";
  WriteQuickAuxFiles(Settings(), key, {"a.aux", "b.aux"});
  {
    TfrmQuickAuxiliaryFile quick(nullptr, key, Settings());
    EXPECT_EQ(quick.lbScripts->count(), 2);
    quick.lbScripts->setCurrentRow(1);
    quick.btnUp->click();
    quick.btnExecute->click();  // closes with OK, keeps the stored list
    EXPECT_EQ(quick.result(), QDialog::Accepted);
    EXPECT_EQ(quick.CurrentFile(), "a.aux");
  }
  EXPECT_EQ(ReadQuickAuxFiles(Settings(), key), (std::vector<std::string>{"a.aux", "b.aux"}));
  TfrmQuickAuxiliaryFile quick(nullptr, key, Settings());
  quick.btnSort->click();
  quick.lbScripts->setCurrentRow(0);
  quick.btnDown->click();
  quick.btnOK->click();
  EXPECT_EQ(ReadQuickAuxFiles(Settings(), key), (std::vector<std::string>{"b.aux", "a.aux"}));
}

TEST_F(ScriptForms, ChooserReturnsTheChosenObjectOrNone) {
  model.AddBus(1, "One");
  TAuxTestBus* two = model.AddBus(2, "Two");
  TDialogDriver pick([](QDialog* d) {
    auto* form = static_cast<TfrmReturnKsObject*>(d);
    form->lbObjects->setCurrentRow(1);
    form->btnOK->click();
  });
  EXPECT_EQ(TfrmReturnKsObject::ChooseAnObject(&model, &TAuxTestBus::ClassObject, nullptr, nullptr, false, nullptr),
            two);
  TDialogDriver cancel([](QDialog* d) { static_cast<TfrmReturnKsObject*>(d)->btnCancel->click(); });
  TKsObject* other = two;
  EXPECT_EQ(TfrmReturnKsObject::ChooseAnObjectDual(&model, &TAuxTestBus::ClassObject, nullptr, nullptr, other),
            nullptr);
  EXPECT_EQ(other, nullptr);
}
}  // namespace
