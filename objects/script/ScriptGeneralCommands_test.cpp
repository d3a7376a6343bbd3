#include "objects/script/ScriptGeneralCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "objects/core/KsSupplementalData.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "objects/script/ScriptClasses.h"
#include "objects/script/ScriptServices.h"
#include "platform/FileUtils.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
class GeneralCommands : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    ClearScriptActionRegistries();
    RegisterScriptCommands();
    TAuxTestModel::commands = &ScriptActionClasses();
    ResetDataModelHolder();
    GetDataModelHolder().RegisterDataModelClass(&TAuxTestModel::ClassObject);
    SetMessageLogList(&log);
    SetScriptAbortState(0);
    start_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    model.AddBus(1, "One", 1);
    model.AddBus(2, "Two", 2);
  }
  void TearDown() override {
    std::filesystem::current_path(start_);
    SetMessageLogList(nullptr);
    ResetScriptServices();
    ResetDataModelHolder();
    ClearScriptActionRegistries();
    SetScriptAbortState(0);
    TAuxModelTest::TearDown();
  }
  bool Run(const std::string& script) {
    TKsGenericDataModel* m = &model;
    return RunScriptCommandString(m, &log, script, error);
  }
  std::string Log() const {
    std::string text;
    for (int i = 0; i < log.ItemsCount(); ++i) text += log.Item(i) + "\n";
    return text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
  }
  TCircularListBoxGeneric log{false};
  std::string error;
  std::filesystem::path start_;
};

TEST_F(GeneralCommands, ArgumentErrorsStopTheScriptWithTheirText) {
  WriteFile("a.aux", "SCRIPT S { }\n");
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"LoadScript(\"a.aux\");", "Incorrect number of arguments for \"LoadScript\"."},
      {"LoadScript(\"a.aux\", S, x, y);", "Incorrect number of arguments for \"LoadScript\"."},
      {"LoadScript(\"missing.aux\", S);", "Filename \"missing.aux\" does not exist"},
      {"LoadData(\"a?.aux\", D);", "is not a valid file name."},
      {"SelectAll(Nothing);", "Unknown objecttype: Nothing"},
      {"SetData(Bus, BusNum, [1]);", "Field types must be encompassed in brackets."},
      {"SetData(Bus, [BusNum, BusName], [1]);", "The number of fields must be the same as the number of values"},
      {"SetData(Bus, [BusNum], 1);", "The value list must be encompassed in brackets."},
      {"SaveDataWithExtra(\"o.csv\", AUXDEF, Bus, [BusNum], []);", "Filetype is not valid for \"SaveDataWithExtra\"."},
      {"SaveDataWithExtra(\"o.csv\", NOSUCHTYPE, Bus, [BusNum], []);", "Filetype is not valid for"},
      {"SaveData(\"o.csv\", CSV, Bus, [BusNum], [Nope]);",
       "Objecttype \"Nope\" is not a valid SubData object for objecttype \"Bus\"."},
      {"SaveData(\"o.csv\", CSV, Bus, [BusNum], Point);", "Subdata types must be encompassed in brackets."},
      {"SaveData(\"o.csv\", CSV, Bus, [BusNum], [], \"\", BusNum);", "SortFieldList values must be encompassed"},
      {"SendToExcel(Bus, [BusNum], \"\", MAYBE, \"book\");", "Please Select Yes or No for Column Headers."},
      {"ObjectFieldsInputDialog(\"Bus 1\", [BusName], \"c\", \"e\", [a], [1, x]);",
       "Tab Breaks has invalid integer specified: x"},
      {"ObjectFieldsInputDialog(\"Bus 1\", [BusName], \"c\", \"e\", a);", "Label Captions must be encompassed in brackets."},
      {"ObjectFieldsInputDialog(\"Bus 77\", [BusName]);", "Unknown object: Bus 77"},
      {"EnterDistMasterPassword(a, b);", "Incorrect number of arguments for \"EnterDistMasterPassword\"."},
      {"DeleteIncludingContents(Bus);", "Objecttype: Bus is not supported for \"DeleteIncludingContents\"."},
      {"DeleteDevice(a, b);", "Incorrect number of arguments for \"DeleteDevice\"."},
      {"LoadAuxDirectory(\"nodir\");", "nodir does not exist."},
      {"WriteTextToFile(\"t.txt\");", "Incorrect number of arguments for \"WriteTextToFile\"."},
  };
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_FALSE(Run(c.script)) << c.script;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.script;
  }
}

TEST_F(GeneralCommands, FileCommandsKeepTheWorkingDirectory) {
  ASSERT_TRUE(Run("WriteTextToFile(\"t.txt\", \"say \"\"hi\"\"\"); WriteTextToFile(\"t.txt\", second);")) << error;
  EXPECT_EQ(Read("t.txt"), "say \"hi\"\r\nsecond\r\n");
  ASSERT_TRUE(Run("CopyFile(\"t.txt\", \"c.txt\"); RenameFile(\"c.txt\", \"r.txt\");")) << error;
  EXPECT_FALSE(FileExists("c.txt"));
  EXPECT_EQ(Read("r.txt"), Read("t.txt"));
  // Renaming onto an existing file moves nothing and only reports.
  WriteFile("other.txt", "other");
  ASSERT_TRUE(Run("RenameFile(\"r.txt\", \"other.txt\");")) << error;
  EXPECT_THAT(Log(), HasSubstr("Unable to rename file. other.txt already exists."));
  EXPECT_EQ(Read("other.txt"), "other");
  EXPECT_TRUE(FileExists("r.txt"));
  ASSERT_TRUE(Run("DeleteFile(\"r.txt\"); DeleteFile(\"never.txt\");")) << error;
  EXPECT_FALSE(FileExists("r.txt"));
  // Written into a folder of its own (made when missing), the directory is the one before.
  ASSERT_TRUE(Run("WriteTextToFile(\"sub/x.txt\", x);")) << error;
  EXPECT_EQ(Read("sub/x.txt"), "x\r\n");
  EXPECT_EQ(std::filesystem::current_path(), dir_);
}

TEST_F(GeneralCommands, SetCurrentDirectoryChangesOrRefuses) {
  ASSERT_TRUE(Run("SetCurrentDirectory(\"\");")) << error;
  EXPECT_EQ(std::filesystem::current_path(), dir_);
  EXPECT_FALSE(Run("SetCurrentDirectory(\"nowhere\");"));
  EXPECT_THAT(error, HasSubstr("File directory does not exist."));
  EXPECT_FALSE(Run("SetCurrentDirectory(\"no/deeper\", YES);"));
  EXPECT_THAT(error, HasSubstr("Invalid file directory, could not be created."));
  // Single quotes come off before double quotes; a blank before the quote keeps them.
  bool valid = false;
  auto set = TSetCurrentDirectory::ClassObject.CreateFromArguments(&model, {"'made'", "Create"}, valid, error);
  ASSERT_TRUE(valid) << error;
  TKsGenericDataModel* m = &model;
  ASSERT_TRUE(set->Apply(m, error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), dir_ / "made");
}

TEST_F(GeneralCommands, LoadScriptAndLoadDataReadTheirNamedSections) {
  WriteFile("lib.aux",
            "SCRIPT First { WriteTextToFile(\"first.txt\", one); }\n"
            "SCRIPT Second { WriteTextToFile(\"second.txt\", two); }\n"
            "DATA NewBus (Bus, [BusNum, BusName, AreaNum])\n{\n7 \"Seven\" 3\n}\n"
            "DATA Change (Bus, [BusNum, BusName])\n{\n1 \"Uno\"\n}\n");
  ASSERT_TRUE(Run("LoadScript(\"lib.aux\", second, ignored);")) << error;
  EXPECT_FALSE(FileExists("first.txt"));
  EXPECT_TRUE(FileExists("second.txt"));
  ASSERT_TRUE(Run("LoadData(\"lib.aux\", Change); LoadData(\"lib.aux\", NewBus, No);")) << error;
  EXPECT_EQ(model.Bus(1)->FName, "Uno");
  EXPECT_EQ(model.Bus(7), nullptr);
  ASSERT_TRUE(Run("LoadData(\"lib.aux\", NewBus, y);")) << error;
  ASSERT_NE(model.Bus(7), nullptr);
  EXPECT_EQ(model.Bus(7)->FName, "Seven");
}

TEST_F(GeneralCommands, AScriptThatLoadsItselfStopsAtTheNestingLimit) {
  WriteFile("self.aux", "SCRIPT Again { LoadScript(\"self.aux\", Again); }\n");
  EXPECT_FALSE(Run("LoadScript(\"self.aux\", Again);"));
  EXPECT_EQ(std::filesystem::current_path(), dir_);
}

TEST_F(GeneralCommands, LoadAuxDirectoryReadsAuxFilesInNameOrderUntilOneFails) {
  std::filesystem::create_directory(dir_ / "d");
  WriteFile("d/c.AUX", "SCRIPT { WriteTextToFile(\"../order.txt\", c); }\n");
  WriteFile("d/B.aux", "SCRIPT { WriteTextToFile(\"../order.txt\", B); }\n");
  WriteFile("d/a.txt", "SCRIPT { WriteTextToFile(\"../order.txt\", txt); }\n");
  ASSERT_TRUE(Run("LoadAuxDirectory(\"d\", \"*.*\");")) << error;
  EXPECT_EQ(Read("order.txt"), "B\r\nc\r\n");
  DeleteFile(Path("order.txt"));
  WriteFile("d/bb.aux", "SCRIPT { NoSuchCommand; }\n");
  EXPECT_FALSE(Run("LoadAuxDirectory(\"d\");"));
  EXPECT_EQ(Read("order.txt"), "B\r\n");
  std::filesystem::create_directory(dir_ / "empty");
  EXPECT_TRUE(Run("LoadAuxDirectory(\"empty\");")) << error;
  EXPECT_EQ(std::filesystem::current_path(), dir_);
}

TEST_F(GeneralCommands, SelectionAndDevicesThatAreNotThere) {
  ASSERT_TRUE(Run("SelectAll(Bus);")) << error;
  EXPECT_TRUE(model.Bus(1)->getRecordSelected() && model.Bus(2)->getRecordSelected());
  model.Bus(2)->setRecordSelected(false);
  ASSERT_TRUE(Run("UnSelectAll(Bus, SELECTED);")) << error;
  EXPECT_FALSE(model.Bus(1)->getRecordSelected());
  EXPECT_FALSE(Run("SelectAll(Bus, \"no filter\");"));
  EXPECT_THAT(error, HasSubstr("Filtername \"\"no filter\"\" could not be found for objecttype \"Bus\"."));
  ASSERT_TRUE(Run("Delete(Bus, \"<DEVICE>Bus 99\");")) << error;
  EXPECT_THAT(Log(), HasSubstr("Device filter \"<DEVICE>Bus 99\" could not be found.  No action taken."));
  ASSERT_TRUE(Run("DeleteDevice(\"Bus 99\");")) << error;
  EXPECT_THAT(Log(), HasSubstr("Device \"Bus 99\" could not be found.  No action taken."));
  EXPECT_EQ(model.buses.size(), 2u);
}

TEST_F(GeneralCommands, SetDataAndCreateData) {
  ASSERT_TRUE(Run("SetData(Bus, [BusNum, BusName], [5, \"X\"]);")) << error;
  EXPECT_THAT(Log(), HasSubstr("Unable to find this object."));
  EXPECT_EQ(model.Bus(5), nullptr);
  ASSERT_TRUE(Run("CreateData(Bus, [BusNum, BusName, AreaNum], [5, \"A, B\", 3]);")) << error;
  ASSERT_NE(model.Bus(5), nullptr);
  EXPECT_EQ(model.Bus(5)->FName, "A, B");
  EXPECT_EQ(model.Bus(5)->FArea, 3);
  EXPECT_EQ(model.Bus(5)->postCreations, 1);
  ASSERT_TRUE(Run("CreateData(Bus, [BusNum, BusName], [6, \"Six\"]);")) << error;
  EXPECT_THAT(Log(), HasSubstr("Unable to create this object because not all required fields have been specified"));
  EXPECT_FALSE(Run("SetData(Bus, [AreaNum], [4], \"\");"));
  EXPECT_THAT(error, HasSubstr("The field list does not adequately define the object"));
  model.Bus(2)->setRecordSelected(true);
  ASSERT_TRUE(Run("SetData(Bus, [AreaNum], [9], SELECTED);")) << error;
  EXPECT_EQ(model.Bus(1)->FArea, 1);
  EXPECT_EQ(model.Bus(2)->FArea, 9);
  ASSERT_TRUE(Run("SetData(Bus, [AreaNum, Nope], [4, 1], ALL);")) << error;
  for (const auto& b : model.buses) EXPECT_EQ(b->FArea, 4);
  EXPECT_THAT(Log(), HasSubstr("Warning: "));
}

TEST_F(GeneralCommands, SaveDataAppendsAndWritesToTheLog) {
  ASSERT_TRUE(Run("SaveData(\"o.csv\", CSVNoHeader, Bus, [BusNum, BusName, Nope], [], \"\");")) << error;
  const std::string once = Read("o.csv");
  EXPECT_THAT(once, HasSubstr("One"));
  EXPECT_THAT(once, Not(HasSubstr("NOPE")));
  EXPECT_THAT(Log(), HasSubstr("Warning: unknown fields will not be written to the file"));
  ASSERT_TRUE(Run("SaveData(\"o.csv\", CSVNoHeader, Bus, [BusNum, BusName], []);")) << error;
  EXPECT_EQ(Read("o.csv").size(), 2 * once.size());
  log.Clear();
  ASSERT_TRUE(Run("SaveData(LOG, CSV, Bus, [BusName], [], SELECTED);")) << error;
  EXPECT_THAT(Log(), HasSubstr("Bus"));
  ASSERT_TRUE(Run("SaveDataWithExtra(\"e.csv\", CSV, Bus, [BusName], [], \"\", [], []);")) << error;
  EXPECT_THAT(Log(), HasSubstr("No Headers specified so skipping remainder of optional input for \"SaveDataWithExtra\"."));
  ASSERT_TRUE(Run("SaveDataWithExtra(\"h.csv\", CSV, Bus, [BusName], [], \"\", [], [Case], [\"c1\"]);")) << error;
  EXPECT_THAT(Read("h.csv"), HasSubstr("c1"));
  ASSERT_TRUE(Run("SaveObjectFields(\"f.txt\", Bus, [BusNum, Nope]);")) << error;
  EXPECT_THAT(Read("f.txt"), HasSubstr("BusNum,\""));
}

TEST_F(GeneralCommands, ServicesAbsentOrInstalled) {
  // No spreadsheet, no password check: refused.
  EXPECT_FALSE(Run("SendToExcel(Bus, [BusNum], \"\", YES, \"book\");"));
  EXPECT_FALSE(Run("EnterDistMasterPassword(\"se\"\"cret\");"));
  EXPECT_THAT(error, HasSubstr("Invalid password specified."));
  EXPECT_THAT(Log(), Not(HasSubstr("cret")));
  static std::string table, password;
  SetScriptSpreadsheetWriter([](const std::string&, const std::string&, const std::string& sheet,
                                const std::string& t, std::string&) {
    table = sheet + "|" + t;
    return true;
  });
  SetScriptPasswordCheck([](const std::string& p) {
    password = p;
    return p == "se\"cret";
  });
  ASSERT_TRUE(Run("SendToExcel(Bus, [BusNum, BusName], \"\", NO, \"book\", \"\", [], [Case], [\"c1\"]);")) << error;
  EXPECT_EQ(table, "Bus|Bus\r\nCase\tBusNum\tBusName\t\r\nc1\t1\tOne\t\r\nc1\t2\tTwo\t\r\n");
  ASSERT_TRUE(Run("EnterDistMasterPassword(\"se\"\"cret\");")) << error;
  EXPECT_EQ(password, "se\"cret");
  EXPECT_THAT(Log(), Not(HasSubstr("cret")));
  // Hidden user interface: the dialog is not shown.
  static int shown = 0;
  SetScriptFieldsDialog([](const TScriptFieldsDialogRequest& r) { shown += r.Fields->Count(); });
  ASSERT_TRUE(Run("ObjectFieldsInputDialog(\"Bus 1\", [BusName, AreaNum], \"c\", \"e\", [a, b], [1]);")) << error;
  EXPECT_EQ(shown, 2);
  SetDialogsSuppressed(true);
  const bool hidden = Run("ObjectFieldsInputDialog(\"Bus 1\", [BusName]);");
  SetDialogsSuppressed(false);
  EXPECT_TRUE(hidden) << error;
  EXPECT_EQ(shown, 2);
}
}  // namespace

namespace {
// A case model whose authority is too low to delete (outside the edit and run modes).
class TNoDeleteModel : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    int GetAuthorityLevel() const override { return 10001; }
  };
  KS_DATA_MODEL_CLASS(TNoDeleteModel, TKsDataModel)
};
KS_DATA_MODEL_CLASS_IMPL(TNoDeleteModel)

class CaseCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKsClassCache();
    ClearCaseObjectFamilies();
    RegisterCoreCaseObjectFamilies();
    ClearScriptActionRegistries();
    RegisterScriptCommands();
    ResetDataModelHolder();
    GetDataModelHolder().RegisterDataModelClass(&TKsDataModel::ClassObject);
    SetMessageLogList(&log);
  }
  void TearDown() override {
    SetMessageLogList(nullptr);
    GlobalSupplementalData().Clear();
    GlobalSupplementalClassifications().Clear();
    ResetScriptServices();
    ResetDataModelHolder();
    ClearScriptActionRegistries();
    ClearCaseObjectFamilies();
    ResetKsClassCache();
  }
  bool Run(TKsDataModel& model, const std::string& script) {
    TKsGenericDataModel* m = &model;
    return RunScriptCommandString(m, &log, script, error);
  }
  std::string Log() const {
    std::string text;
    for (int i = 0; i < log.ItemsCount(); ++i) text += log.Item(i) + "\n";
    return text;
  }
  TCircularListBoxGeneric log{false};
  std::string error;
  // The objects made refer to their model: the models outlive them.
  TKsDataModel model;
  TNoDeleteModel locked;
};

TEST_F(CaseCommands, DeleteReportsTheClassOnceWhenObjectsStay) {
  ASSERT_TRUE(Run(model, "CreateData(SupplementalData, [SDClassification, SDName], [Sites, S1]);"
                         "CreateData(SupplementalData, [SDClassification, SDName], [Sites, S2]);"))
      << error;
  ASSERT_EQ(model.GetListOf(&TKsSupplementalData::ClassObject)->size(), 2u);
  ASSERT_TRUE(Run(locked, "Delete(SupplementalData);")) << error;
  EXPECT_EQ(model.GetListOf(&TKsSupplementalData::ClassObject)->size(), 2u);
  const std::string text = Log();
  const std::string refusal = "SupplementalData could not be deleted.";
  EXPECT_NE(text.find(refusal), std::string::npos) << text;
  EXPECT_EQ(text.find(refusal), text.rfind(refusal));
}

TEST_F(CaseCommands, ExitProgramAndOpenDataViewAskTheirWindows) {
  std::vector<std::uint32_t> received;
  const HWND main = AllocateHWnd([&](TMessage& m) { received.push_back(m.Msg); });
  SetScriptMainWindow(main);
  ASSERT_TRUE(Run(model, "ExitProgram;")) << error;
  ProcessMainQueue();
  EXPECT_EQ(received, std::vector<std::uint32_t>{KsMsgExitProgramRequest});
  DeallocateHWnd(main);
  ASSERT_TRUE(Run(model, "CreateData(SupplementalData, [SDClassification, SDName], [Sites, S1]);")) << error;
  // Without data views the object is found and nothing is shown; a customisation is unknown.
  EXPECT_TRUE(Run(model, "OpenDataView(\"SupplementalData 'Sites' 'S1'\");")) << error;
  EXPECT_FALSE(Run(model, "OpenDataView(\"SupplementalData 'Sites' 'S1'\", \"Mine\");"));
  EXPECT_THAT(error, HasSubstr("Mine\"\" in script action OpenDataView"));
  // A missing object of a known class passes validation and is refused when the command is made.
  log.Clear();
  Run(model, "OpenDataView(\"SupplementalData 'Sites' 'Nope'\");");
  EXPECT_THAT(Log(), HasSubstr("Nope'\"\" in script action OpenDataView"));
}
}  // namespace
