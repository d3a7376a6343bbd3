#include "caseio/text/LoadAuxFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fields/globtype.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/script/ScriptTestSupport.h"
#include "platform/UiServices.h"
#include "ui/core/MessageDialogs.h"

using ::testing::HasSubstr;

namespace {

std::vector<std::pair<std::string, bool>>& LoggedLines() {
  static std::vector<std::pair<std::string, bool>> lines;
  return lines;
}
void CollectLine(const std::string& text, TColor, TColor, bool focus) { LoggedLines().emplace_back(text, focus); }

// Records the message boxes instead of showing them.
struct TRecordingDialogs : IMessageDialogBackend {
  std::vector<std::string> shown;
  TModalResult ShowDialog(const TMessageDialogRequest& r) override {
    shown.push_back(r.Text);
    return mrOk;
  }
  void ShowPlainMessage(const std::string& text) override { shown.push_back(text); }
  bool ShowInputText(const std::string&, const std::string&, std::string&) override { return false; }
  void NormalizeTopMosts() override {}
  void RestoreTopMosts() override {}
  void FocusWindow(TOnelineWindowRef) override {}
};

class LoadAuxFileTest : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    TAuxTestModel::commands = &TestScriptCommands();
    ScriptTestCalls().clear();
    LoggedLines().clear();
    SetMessageLogSink(&CollectLine);
    SetMessageDialogBackend(&dialogs_);
    SetDialogsSuppressed(false);
    TavAutoMessages().Clear();
    start_ = std::filesystem::current_path();
  }
  void TearDown() override {
    SetMessageDialogBackend(nullptr);
    SetMessageLogSink(nullptr);
    SetDialogsSuppressed(false);
    std::filesystem::current_path(start_);
    TAuxModelTest::TearDown();
  }
  bool Load(const std::string& file, bool show, bool skipInit = false) {
    TKsGenericDataModel* m = &model;
    return LoadAuxFileEx(file, m, cinfAlways, nullptr, show, skipInit);
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const auto& [text, focus] : LoggedLines()) texts.push_back(text);
    return texts;
  }

  TRecordingDialogs dialogs_;
  std::filesystem::path start_;
};

TEST_F(LoadAuxFileTest, ReadsFromTheFilesFolderAndPutsTheWorkingFolderBack) {
  std::filesystem::create_directories(dir_ / "sub");
  // The second file is named without a folder: it is found because the first one's folder
  // is the working folder while it is read.
  WriteFile("sub/second.aux", "DATA (Bus, [BusNum, AreaNum])\n{\n7 3\n}\n");
  const std::string first = WriteFile("sub/first.aux", "SCRIPT { Echo(1); LoadFile(\"second.aux\"); }\n");
  model.AddBus(1, "One");
  EXPECT_TRUE(Load(first, false));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"Echo|1", "LoadFile|\"second.aux\""}));
  ASSERT_NE(model.Bus(7), nullptr);
  EXPECT_EQ(model.Bus(7)->FArea, 3);
  EXPECT_EQ(std::filesystem::current_path(), start_);
  EXPECT_TRUE(LoggedLines().empty() || LogTexts().back().find("KsT_Log_Somedatamaybeinvalid") == std::string::npos);

  // After an error too.
  const std::string bad = WriteFile("sub/bad.aux", "SCRIPT { Fail; }\n");
  EXPECT_FALSE(Load(bad, false));
  EXPECT_EQ(std::filesystem::current_path(), start_);
}

TEST_F(LoadAuxFileTest, AMissingFileIsOneLogLineOrOneMessage) {
  const std::string missing = Path("missing.aux");
  EXPECT_FALSE(Load(missing, false));
  ASSERT_EQ(LoggedLines().size(), 1u);
  EXPECT_THAT(LoggedLines()[0].first, HasSubstr("KsT_Log_ThefileyouspecifieddoesnotexistTryagain:1"));
  EXPECT_THAT(LoggedLines()[0].first, HasSubstr("missing.aux"));
  EXPECT_TRUE(LoggedLines()[0].second) << "the line takes the focus";
  EXPECT_TRUE(dialogs_.shown.empty());

  LoggedLines().clear();
  TKsGenericDataModel* m = &model;
  EXPECT_FALSE(LoadAuxFile(missing, m));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_THAT(dialogs_.shown[0], HasSubstr("KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:1"));
  EXPECT_TRUE(LoggedLines().empty());
  EXPECT_EQ(std::filesystem::current_path(), start_);
}

TEST_F(LoadAuxFileTest, AReadErrorIsThreeLogLinesInOrderOrOneMessage) {
  const std::string file = WriteFile("err.aux", "SCRIPT { Echo(1); Fail; }\n");
  EXPECT_FALSE(Load(file, false));
  const std::vector<std::string> texts = LogTexts();
  ASSERT_GE(texts.size(), 3u);
  const std::size_t n = texts.size();
  EXPECT_THAT(texts[n - 3], HasSubstr("KsT_Log_Thefollowingerroroccuredwhiletryingtoreadfromcusto"));
  EXPECT_THAT(texts[n - 3], HasSubstr("err.aux:"));
  EXPECT_THAT(texts[n - 2], HasSubstr("it failed"));
  EXPECT_EQ(texts[n - 2][0], ' ');
  EXPECT_THAT(texts[n - 1], HasSubstr("KsT_Log_Somedatamaybeinvalid"));
  EXPECT_FALSE(LoggedLines()[n - 3].second);
  EXPECT_FALSE(LoggedLines()[n - 2].second);
  EXPECT_TRUE(LoggedLines()[n - 1].second);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(TavAutoMessages().Count(), 0) << "the user interface is shown";

  // With the user interface hidden the three lines also reach the automation messages.
  SetDialogsSuppressed(true);
  EXPECT_FALSE(Load(file, false));
  ASSERT_EQ(TavAutoMessages().Count(), 1);
  EXPECT_THAT(TavAutoMessages().Strings(0), HasSubstr("it failed"));
  EXPECT_THAT(TavAutoMessages().Strings(0), HasSubstr("KsT_Log_Somedatamaybeinvalid"));
  SetDialogsSuppressed(false);

  LoggedLines().clear();
  TKsGenericDataModel* m = &model;
  EXPECT_FALSE(LoadAuxFileWithCreate(file, m, cinfAlways));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_THAT(dialogs_.shown[0], HasSubstr("err.aux:\r\n\r\nit failed\r\n\r\n"));
  for (const std::string& text : LogTexts()) EXPECT_THAT(text, ::testing::Not(HasSubstr("Somedatamaybeinvalid")));
}

TEST_F(LoadAuxFileTest, OnlyAScriptsOwnReadKeepsTheScriptEngineState) {
  const std::string file = WriteFile("ok.aux", "SCRIPT { Echo(1); }\n");
  const TAppMode mode = GetAppMode();
  SetAppMode(amVaz);
  SetAppSubMode(asmVazCONTINGENCY);
  EXPECT_TRUE(Load(file, false, true));
  EXPECT_EQ(GetAppSubMode(), asmVazCONTINGENCY);
  EXPECT_TRUE(Load(file, false, false));
  EXPECT_EQ(GetAppSubMode(), asmVazPOWERFLOW);
  SetAppMode(mode);
}

TEST_F(LoadAuxFileTest, TheTypeListRestrictsTheRead) {
  const std::string file =
      WriteFile("types.aux", "DATA (Bus, [BusNum, AreaNum])\n{\n4 2\n}\nDATA (Branch, [BusNumFrom, BusNumTo, LineCircuit])\n{\n1 2 3\n}\n");
  const std::vector<TKsObjectClass> lines{&TAuxTestLine::ClassObject};
  TKsGenericDataModel* m = &model;
  EXPECT_TRUE(LoadAuxFileWithList(file, m, cinfAlways, &lines));
  EXPECT_EQ(model.Bus(4), nullptr);
  EXPECT_EQ(model.lines.size(), 1u);
}

}  // namespace
