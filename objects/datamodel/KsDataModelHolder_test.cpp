#include "objects/datamodel/KsDataModelHolder.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/script/ScriptTestSupport.h"
#include "ui/core/MessageLogList.h"

using ::testing::HasSubstr;

namespace {
class TTwoWords : public TKsObject {
  KS_CLASS(TTwoWords, TKsObject)
};
KS_CLASS_IMPL(TTwoWords, .Name = "Two Words")

// Registered first: its Branch wins over the test model's.
class TFormModel : public TKsGenericDataModel {
 public:
  struct TClass : TKsGenericDataModel::TClass {
    using TKsGenericDataModel::TClass::TClass;
    void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override {
      list.push_back(&TTwoWords::ClassObject);
      list.push_back(&TAuxTestLine::ClassObject);
    }
  };
  KS_DATA_MODEL_CLASS(TFormModel, TKsGenericDataModel)
};
KS_DATA_MODEL_CLASS_IMPL(TFormModel)

class DataModelHolder : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    ResetDataModelHolder();
    GetDataModelHolder().RegisterDataModelClass(&TFormModel::ClassObject);
    GetDataModelHolder().RegisterDataModelClass(&TAuxTestModel::ClassObject);
    TAuxTestModel::commands = &TestScriptCommands();
    ScriptTestCalls().clear();
    SetScriptAbortState(0);
  }
  void TearDown() override {
    ClearCaseObjectFamilies();
    ResetDataModelHolder();
    SetKsClassLookupByName(nullptr);
    SetScriptAbortState(0);
    TAuxModelTest::TearDown();
  }
};

TEST_F(DataModelHolder, ClassesFromTheRegisteredModelsInOrder) {
  IKsDataModelHolder& holder = GetDataModelHolder();
  EXPECT_EQ(holder.FindObjectClass("branch", false), &TAuxTestLine::ClassObject);
  EXPECT_EQ(holder.FindObjectClass("Bus", false), &TAuxTestBus::ClassObject);
  EXPECT_EQ(holder.FindObjectClass("Point", true), &TAuxTestPoint::ClassObject);
  EXPECT_EQ(holder.FindObjectClass("Nothing", true), nullptr);
  EXPECT_EQ(holder.FindObjectClassFromSimpleString("\"Two Words\" 5"), &TTwoWords::ClassObject);
  EXPECT_EQ(holder.FindObjectClassFromSimpleString("Bus"), &TAuxTestBus::ClassObject);
  EXPECT_EQ(holder.FindObjectClassFromSimpleString(""), nullptr);
  EXPECT_EQ(holder.FindScriptActionClass("echo"), nullptr);
  SetDataModelHolderCommandModelClass(&TAuxTestModel::ClassObject);
  EXPECT_EQ(holder.FindScriptActionClass("echo"), &TTestEcho::ClassObject);
  // Class names in files and object fields go through the registered models.
  RegisterDataModel();
  EXPECT_EQ(FindKsObjectClassByName("BUS", false), &TAuxTestBus::ClassObject);
}

TEST_F(DataModelHolder, ScriptTexts) {
  TKsGenericDataModel* m = &model;
  TCircularListBoxGeneric messages(false);
  std::string message;
  EXPECT_TRUE(RunScriptCommandString(m, &messages, "Echo(1);\nEcho(2,\n 3); StopFile; Echo(4);", message));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"Echo|1", "Echo|2| 3", "StopFile"}));
  EXPECT_EQ(GetScriptAbortState(), 1);
  ScriptTestCalls().clear();
  EXPECT_FALSE(RunScriptCommandString(m, nullptr, "Echo(1); Echo(\"2\"x);", message));
  EXPECT_EQ(message, "");
  EXPECT_TRUE(ScriptTestCalls().empty());
  EXPECT_FALSE(RunScriptCommandString(m, &messages, "Echo(", message));
  EXPECT_THAT(message, HasSubstr("KsT_Log_Errorinscriptstatementsdefinition"));
  EXPECT_TRUE(ValidateScriptCommandString(m, "Echo(1); Fail;", message));
  EXPECT_TRUE(ScriptTestCalls().empty());
}

TEST_F(DataModelHolder, CustomFilesInAnotherFolderKeepTheWorkingDirectory) {
  std::filesystem::create_directories(dir_ / "sub");
  WriteFile("sub/in.aux", "DATA (Bus, [BusNum, AreaNum])\n{\n1 4\n}\n");
  model.AddBus(1, "One");
  const auto before = std::filesystem::current_path();
  TKsGenericDataModel* m = &model;
  LoadCustomAuxFile(m, nullptr, Path("sub/in.aux"), true);
  EXPECT_EQ(model.Bus(1)->FArea, 4);
  EXPECT_EQ(std::filesystem::current_path(), before);
  LoadCustomAuxFile(m, nullptr, Path("sub/missing.aux"), true);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(DataModelHolder, TheCaseModelIsKeptUntilFreed) {
  SetDataModelHolderCase(std::make_unique<TAuxTestModel>());
  ASSERT_NE(GetDataModelHolderCase(), nullptr);
  EXPECT_EQ(GetDataModelHolderSystem(), static_cast<IKsDataModel*>(GetDataModelHolderCase()));
  FreeDataModelHolderCase();
  EXPECT_EQ(GetDataModelHolderCase(), nullptr);
  EXPECT_EQ(GetDataModelHolderSystem(), nullptr);
}
}  // namespace
