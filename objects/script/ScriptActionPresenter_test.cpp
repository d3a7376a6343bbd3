#include "objects/script/ScriptActionPresenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/script/ScriptClasses.h"
#include "objects/script/ScriptServices.h"
#include "objects/script/ScriptTestSupport.h"
#include "platform/Settings.h"
#include "ui/core/MessageDialogs.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
class TFakeScriptView : public IScriptActionsView {
 public:
  void SetCaption(const std::string& c) override { caption = c; }
  void CloseDialog() override { closed = true; }
  std::vector<std::string> EditorLines() const override { return lines; }
  void SetEditorLines(const std::vector<std::string>& l, int caret) override {
    lines = l;
    caretLine = caret;
  }
  bool ChooseAuxFiles(const std::string&, std::vector<std::string>& files) override {
    files = chosen;
    return !chosen.empty();
  }
  void SetQuickMenu(bool visible, const std::vector<std::string>& files) override {
    menuVisible = visible;
    menu = files;
  }
  void SetBusy(bool) override {}
  std::string caption;
  bool closed = false;
  std::vector<std::string> lines, chosen, menu;
  int caretLine = 0;
  bool menuVisible = true;
};

class ScriptDialog : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    static const std::vector<TKsObjectClass> commands{&TTestEcho::ClassObject, &TTestFail::ClassObject,
                                                      &TTestSecret::ClassObject};
    TAuxTestModel::commands = &commands;
    ClearScriptActionRegistries();
    for (TKsObjectClass c : commands) RegisterScriptActionClass(static_cast<TScriptActionClass>(c));
    ScriptTestCalls().clear();
    SetDialogsSuppressed(true);
  }
  void TearDown() override {
    SetDialogsSuppressed(false);
    ClearScriptActionRegistries();
    TAuxModelTest::TearDown();
  }
  // Made once the test's folder exists.
  std::unique_ptr<TSettingsStore> store;
  TSettingsStore& Settings() {
    if (!store) store = std::make_unique<TSettingsStore>(Path("settings.ini"));
    return *store;
  }
  TFakeScriptView view;
};

TEST_F(ScriptDialog, RunsTypedTextKeepsHistoryAndMasksSecrets) {
  TScriptActionsPresenter p(view, &model, Settings());
  EXPECT_FALSE(view.menuVisible);  // no quick-list key
  view.lines = {"Echo(a);", "Secret(\"pw\");"};
  EXPECT_TRUE(p.Execute());
  EXPECT_TRUE(view.lines.empty());
  EXPECT_THAT(p.ExecutedCommandList(), ElementsAre("Echo(a);", "Secret(****);"));
  EXPECT_EQ(GetScriptAbortState(), 0);
  // Ctrl+Up brings back the last line run, then the one before.
  p.HistoryUp(0);
  EXPECT_THAT(view.lines, ElementsAre("Secret(****);"));
  p.HistoryUp(0);
  EXPECT_THAT(view.lines, ElementsAre("Echo(a);"));
  p.HistoryDown(0);
  EXPECT_THAT(view.lines, ElementsAre("Secret(****);"));
  p.NewLineAfter(0);
  EXPECT_EQ(view.lines.size(), 2u);
  EXPECT_EQ(view.caretLine, 1);
  // A failed run keeps the text and adds nothing.
  view.lines = {"Fail;"};
  EXPECT_FALSE(p.Execute());
  EXPECT_THAT(view.lines, ElementsAre("Fail;"));
  EXPECT_EQ(p.ExecutedCommandList().size(), 2u);
  // "exit" closes without running.
  ScriptTestCalls().clear();
  view.lines = {" exit"};
  EXPECT_FALSE(p.Execute());
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(ScriptTestCalls().empty());
}

TEST_F(ScriptDialog, QuickListLivesInTheSettingsStore) {
  const std::string key = "\\Software\\Kestrom\\Vequor 20\\Scripts";
  WriteQuickAuxFiles(Settings(), key, {"a.aux", "b&c.aux", "c.aux"});
  WriteQuickAuxFiles(Settings(), key, {"x.aux", "y.aux"});
  EXPECT_THAT(ReadQuickAuxFiles(Settings(), key), ElementsAre("x.aux", "y.aux"));
  TScriptActionsPresenter p(view, &model, Settings());
  p.SetRegistryPathForScriptData(key);
  EXPECT_TRUE(view.menuVisible);
  EXPECT_THAT(view.menu, ElementsAre("x.aux", "y.aux"));
  // A menu caption's "&" is not part of the file name.
  WriteFile("bc.aux", "SCRIPT { Echo(q); }\n");
  p.RunQuickFile(Path("b&c.aux"));
  EXPECT_THAT(ScriptTestCalls(), ElementsAre("Echo|q"));
}

TEST_F(ScriptDialog, QuickListEdits) {
  TQuickAuxFileList list;
  list.Add({"c", "a", "b"});
  list.MoveDown();  // no current entry: the first becomes current, then moves down
  EXPECT_THAT(list.Files, ElementsAre("a", "c", "b"));
  EXPECT_EQ(list.Current, 1);
  list.MoveUp();  // moves up, the index stays
  EXPECT_THAT(list.Files, ElementsAre("c", "a", "b"));
  EXPECT_EQ(list.Current, 1);
  EXPECT_THAT(list.Selected, ElementsAre(false, true, false));
  list.Selected = {true, false, true};
  list.DeleteSelected();
  EXPECT_THAT(list.Files, ElementsAre("a"));
  list.Add({"B", "c"});
  list.Sort();
  EXPECT_THAT(list.Files, ElementsAre("a", "B", "c"));
}
}  // namespace
