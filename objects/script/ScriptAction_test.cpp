#include "objects/script/ScriptAction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/script/ScriptTestSupport.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogList.h"

using ::testing::HasSubstr;

namespace {
class ScriptEngine : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    TAuxTestModel::commands = &TestScriptCommands();
    ScriptTestCalls().clear();
    SetScriptAbortState(0);
    SetScriptActivityMode(0);
  }
  void TearDown() override {
    SetScriptAbortState(0);
    SetScriptActivityMode(0);
    TAuxModelTest::TearDown();
  }
  TScriptStatementList Statements(std::initializer_list<const char*> keywords) {
    TScriptStatementList list;
    for (const char* k : keywords) list.push_back({k, {}, std::string(k) + ";"});
    return list;
  }
  bool Run(const TScriptStatementList& list) {
    TKsGenericDataModel* m = &model;
    return RunScriptStatements(m, list, &messages, error);
  }
  TCircularListBoxGeneric messages{false};
  std::string error;
};

TEST_F(ScriptEngine, KeywordsInAnyCaseFindTheirCommands) {
  EXPECT_EQ(findScriptActionClass("ECHO", &TestScriptCommands()), &TTestEcho::ClassObject);
  EXPECT_EQ(findScriptActionClass("stopfile", &TestScriptCommands()), &TTestStopFile::ClassObject);
  EXPECT_EQ(findScriptActionClass("Echo", nullptr), nullptr);
  EXPECT_TRUE(Run(Statements({"eCHo", "ECHO"})));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"Echo", "Echo"}));
}

TEST_F(ScriptEngine, EmptyListsAndModelsWithoutCommands) {
  TKsGenericDataModel* m = &model;
  EXPECT_FALSE(Run({}));
  EXPECT_FALSE(ValidateScriptStatements(m, {}, error));
  // The base model recognises no keyword.
  TKsGenericDataModel base;
  TKsGenericDataModel* b = &base;
  EXPECT_FALSE(RunScriptStatements(b, Statements({"Echo"}), nullptr, error));
  EXPECT_THAT(error, HasSubstr("KsT_Log_UnknownScriptCommand\"Echo\"."));
  bool valid = true;
  const TScriptStatement statement{"Nope", {}, ""};
  EXPECT_EQ(getScriptAction(&model, &statement, valid, error), nullptr);
  EXPECT_FALSE(valid);
  EXPECT_EQ(error, "Script Action Nope Not Recognized");
  EXPECT_EQ(getScriptAction(&model, nullptr, valid, error), nullptr);
  EXPECT_EQ(error, "Script Statement Not Initialized");
}

TEST_F(ScriptEngine, StopFileSkipsTheRestAndAbortStops) {
  EXPECT_TRUE(Run(Statements({"Echo", "StopFile", "Echo", "Echo", "Echo"})));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"Echo", "StopFile"}));
  EXPECT_EQ(GetScriptAbortState(), 5);
  SetScriptAbortState(1);
  ScriptTestCalls().clear();
  // An abort while the script dialog runs stops before the next statement.
  SetScriptActivityMode(1);
  EXPECT_FALSE(Run(Statements({"RequestAbort", "Echo"})));
  EXPECT_THAT(error, HasSubstr("KsT_Log_ScriptCommandsAborted"));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"RequestAbort"}));
  EXPECT_TRUE(ScriptAbort(ssmNone));
  EXPECT_FALSE(ScriptAbort(ssmPF));
  SetScriptAbortState(9);  // ignored
  EXPECT_EQ(GetScriptAbortState(), 4);
}

TEST_F(ScriptEngine, ValidationRunsNothing) {
  TKsGenericDataModel* m = &model;
  EXPECT_TRUE(ValidateScriptStatements(m, Statements({"Echo", "Fail"}), error));
  EXPECT_TRUE(ScriptTestCalls().empty());
  EXPECT_FALSE(ValidateScriptStatements(m, Statements({"Echo", "BadArgs", "Nope"}), error));
  EXPECT_EQ(error, "bad arguments");
}

TEST_F(ScriptEngine, PrettyNames) {
  EXPECT_EQ(TTestEcho::ClassObject.PrettyName({}), "Echo");
  EXPECT_EQ(TTestEcho::ClassObject.PrettyName({" a ", " b "}), "Echo(a, b )");
}

TEST(ScriptArguments, ArgumentCounts) {
  const struct {
    int min, max, n;
    const char* error;
  } cases[] = {
      {0, 0, 0, nullptr},
      {0, 0, 1, "does not pass any arguments."},
      {2, 2, 1, "requires exactly 2 parameters, but 1 were found."},
      {1, 3, 4, "requires between 1 and 3 parameters, but 4 were found."},
      {1, 3, 3, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args(static_cast<std::size_t>(c.n));
    std::string error;
    const bool ok = CheckScriptArgumentCount(nullptr, "", nullptr, true, &args, c.min, c.max, error);
    EXPECT_EQ(ok, c.error == nullptr);
    EXPECT_EQ(error, c.error ? c.error : "");
  }
  TKsGenericDataModel base;
  std::string error;
  EXPECT_FALSE(CheckScriptArgumentCount(&TAuxTestModel::ClassObject, "case", &base, false, nullptr, 0, 0, error));
  EXPECT_EQ(error, "can only be applied to a case");
  TAuxTestModel model;
  EXPECT_TRUE(CheckScriptArgumentCount(&TKsGenericDataModel::ClassObject, "model", &model, false, nullptr, 0, 0, error));
}

TEST(ScriptArguments, HeaderLists) {
  std::vector<std::string> list;
  std::string error;
  EXPECT_TRUE(ParseHeaderList(" [BusNum, \"Bus,Name\", \"say \"\"hi\"\"\"] ", &TTestEcho::ClassObject, list, error));
  EXPECT_EQ(list, (std::vector<std::string>{"BusNum", "Bus,Name", "say \"hi\""}));
  EXPECT_FALSE(ParseHeaderList("BusNum", &TTestEcho::ClassObject, list, error));
  EXPECT_EQ(error, "Header_list values must be encompassed in brackets.");
  EXPECT_FALSE(ParseHeaderList("[a, , b]", &TTestEcho::ClassObject, list, error));
  EXPECT_EQ(error, "All Headers must be non-blank for \"Echo\".");
  EXPECT_TRUE(ParseHeaderValueList("[1, , \"x\"]", &TTestEcho::ClassObject, 3, list, error));
  EXPECT_EQ(list, (std::vector<std::string>{"1", "", "x"}));
  EXPECT_FALSE(ParseHeaderValueList("[1]", &TTestEcho::ClassObject, 2, list, error));
  EXPECT_EQ(error, "Must specify the same number of Values as Headers for \"Echo\".");
  EXPECT_FALSE(ParseHeaderValueList("1", &TTestEcho::ClassObject, 1, list, error));
  EXPECT_EQ(error, "Header_value_list must be encompassed in brackets.");
}

TEST(ScriptArguments, PromptFileNames) {
  std::string title, filter;
  EXPECT_TRUE(IsPromptFileName("\"<PROMPT 'Pick one' 'Aux (*.aux)|*.aux'>\"", title, filter));
  EXPECT_EQ(title, "Pick one");
  EXPECT_EQ(filter, "Aux (*.aux)|*.aux");
  EXPECT_TRUE(IsPromptFileName("<prompt>", title, filter));
  EXPECT_EQ(title, "");
  EXPECT_EQ(filter, "All Files (*.*)|*.*");
  EXPECT_FALSE(IsPromptFileName("case.aux", title, filter));
  // Without a user interface a prompt is a plain name.
  SetDialogsSuppressed(true);
  EXPECT_FALSE(IsPromptFileName("<PROMPT>", title, filter));
  SetDialogsSuppressed(false);
  EXPECT_EQ(UnquoteScriptArgument("\"a\""), "a");
  EXPECT_EQ(UnquoteScriptArgument("\""), "\"");
}
}  // namespace

namespace {
TEST_F(ScriptEngine, FileNameArguments) {
  std::string name = " \"case|1.aux\" ";
  EXPECT_FALSE(CheckScriptFileNameSyntax(name, false, error));
  EXPECT_EQ(error, "Filename \"case|1.aux\" is not a valid file name.");
  name = Path("missing.aux");
  EXPECT_FALSE(ValidateScriptInputFileName(name, error, false, false));
  EXPECT_THAT(error, HasSubstr("does not exist"));
  EXPECT_TRUE(ValidateScriptInputFileName(name, error, true, false));
  name = Path("x@MODELFIELD<Bus 1 BusName>.aux");
  EXPECT_TRUE(ValidateScriptInputFileName(name, error, false, false));
  name = "*.aux";
  EXPECT_TRUE(ValidateScriptInputFileName(name, error, false, true));

  model.AddBus(1, "North");
  name = Path("new/folder/out_@MODELFIELD<Bus 1 BusName>.txt");
  TAuxOutputFile file;
  bool appended = true;
  ASSERT_TRUE(OpenScriptOutputFile(&model, file, name, true, error, appended)) << error;
  EXPECT_FALSE(appended);
  EXPECT_EQ(name, Path("new/folder/out_North.txt"));
  file.Close();
  ASSERT_TRUE(OpenScriptOutputFile(&model, file, name, true, error, appended));
  EXPECT_TRUE(appended);
}

TEST_F(ScriptEngine, ObjectAndFilterArguments) {
  TAuxTestBus* bus = model.AddBus(4, "Four");
  TKsObject* obj = nullptr;
  TKsObjectClass cls = nullptr;
  EXPECT_TRUE(FindObjectFromScriptArguments(&model, false, " \"[Bus 4]\" ", "", nullptr, error, obj, cls));
  EXPECT_EQ(obj, bus);
  EXPECT_EQ(cls, &TAuxTestBus::ClassObject);
  EXPECT_TRUE(FindObjectFromScriptArguments(&model, false, "all", "ALL", nullptr, error, obj, cls));
  EXPECT_EQ(obj, nullptr);
  const std::vector<TKsObjectClass> lines{&TAuxTestLine::ClassObject};
  EXPECT_FALSE(FindObjectFromScriptArguments(&model, false, "Bus 4", "", &lines, error, obj, cls));
  EXPECT_EQ(error, "Do not support");
  EXPECT_FALSE(FindObjectFromScriptArguments(&model, false, "Bus 8", "", nullptr, error, obj, cls));
  EXPECT_EQ(error, "Unknown object");

  TKsObject* filter = bus;
  TAuxDataFilterMethod method = auxdatafilterSTANDARDNoPreFilter;
  EXPECT_TRUE(ParseScriptFilterArgument(&TAuxTestBus::ClassObject, " ", filter, method));
  EXPECT_EQ(method, auxdatafilterNONE);
  EXPECT_TRUE(ParseScriptFilterArgument(&TAuxTestBus::ClassObject, "\"selected\"", filter, method));
  EXPECT_EQ(method, auxdatafilterSELECTED);
  EXPECT_TRUE(ParseScriptFilterArgument(&TAuxTestBus::ClassObject, "AreaZone", filter, method));
  EXPECT_EQ(method, auxdatafilterSTANDARD);
  EXPECT_FALSE(ParseScriptFilterArgument(&TAuxTestBus::ClassObject, "My Filter", filter, method));
  EXPECT_EQ(filter, nullptr);
}
}  // namespace

namespace {
TEST_F(ScriptEngine, SecretArgumentsAreNotLogged) {
  TScriptStatementList list{{"Secret", {"\"hunter2\""}, "Secret(\"hunter2\");"}, {"Echo", {"1"}, "Echo(1);"}};
  EXPECT_TRUE(Run(list));
  std::string log;
  for (int i = 0; i < messages.ItemsCount(); ++i) log += messages.Item(i) + "\n";
  EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
  EXPECT_THAT(log, HasSubstr("Script: Secret(****);"));
  EXPECT_THAT(log, HasSubstr("Script: Echo(1);"));
}
}  // namespace
