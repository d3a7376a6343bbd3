#include "objects/script/ScriptCommandBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/datamodel/DataModelTestSupport.h"

using ::testing::HasSubstr;

namespace {
// A command described by its argument rows only.
class TTestSetFields : public TTableScriptAction {
 public:
  struct TClass : TTableScriptAction::TClass {
    using TTableScriptAction::TClass::TClass;
    std::span<const TScriptArgRow> ArgumentRows() const override {
      static constexpr TScriptArgRow kRows[] = {{"ObjectType", TScriptArgKind::ObjectClass},
                                                {"Fields", TScriptArgKind::HeaderList},
                                                {"Values", TScriptArgKind::ValueList},
                                                {"Count", TScriptArgKind::Integer, false},
                                                {"Create", TScriptArgKind::YesNo, false}};
      return kRows;
    }
  };
  KS_CLASS(TTestSetFields, TTableScriptAction)
 public:
  bool Apply(TKsGenericDataModel*& /*model*/, std::string& /*errMsg*/) override { return true; }
};
KS_CLASS_IMPL(TTestSetFields, .Name = "SetFields")

class TTestNoArgs : public TTableScriptAction {
  KS_CLASS(TTestNoArgs, TTableScriptAction)
 public:
  bool Apply(TKsGenericDataModel*& /*model*/, std::string& /*errMsg*/) override { return true; }
};
KS_CLASS_IMPL(TTestNoArgs, .Name = "NoArgs")

using TableCommands = TAuxModelTest;

TEST_F(TableCommands, ArgumentsConvertByTheirRows) {
  const struct {
    std::vector<std::string> args;
    const char* error;  // null: valid
  } cases[] = {
      {{"Bus", " [BusNum, AreaNum]", " [1, \"5\"]"}, nullptr},
      {{"bus", "[BusNum]", "[1]", " 12 ", "yes"}, nullptr},
      {{"Bus", "[BusNum]", "[1]", "", ""}, nullptr},
      {{"Bus", "[BusNum]"}, "requires between 3 and 5 parameters, but 2 were found."},
      {{"Nothing", "[BusNum]", "[1]"}, "ObjectType names no object type: Nothing"},
      {{"Bus", "BusNum", "[1]"}, "Header_list values must be encompassed in brackets."},
      {{"Bus", "[BusNum, AreaNum]", "[1]"}, "Must specify the same number of Values as Headers for \"SetFields\"."},
      {{"Bus", "[BusNum]", "[1]", "1.5"}, "Count must be a whole number."},
      {{"", "[BusNum]", "[1]"}, "ObjectType must not be blank."},
  };
  for (const auto& c : cases) {
    std::string error;
    bool valid = false;
    auto action = TTestSetFields::ClassObject.CreateFromArguments(&model, c.args, valid, error);
    ASSERT_TRUE(action);
    EXPECT_EQ(valid, c.error == nullptr) << error;
    if (c.error != nullptr) {
      EXPECT_THAT(error, HasSubstr(c.error));
    }
  }
  std::string error;
  bool valid = false;
  auto action = TTestSetFields::ClassObject.CreateFromArguments(&model, {"Bus", "[A, B]", "[1, ]", "-7", "No"}, valid,
                                                                 error);
  ASSERT_TRUE(valid) << error;
  const auto& args = static_cast<TTestSetFields&>(*action).Args;
  EXPECT_EQ(args[0].Class, &TAuxTestBus::ClassObject);
  EXPECT_EQ(args[1].List, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(args[2].List, (std::vector<std::string>{"1", ""}));
  EXPECT_EQ(args[3].Number, -7);
  EXPECT_FALSE(args[4].Yes);
  EXPECT_TRUE(TTestNoArgs::ClassObject.Validate(&model, {}, error));
  EXPECT_TRUE(TTestNoArgs::ClassObject.Validate(&model, {""}, error));
  EXPECT_FALSE(TTestNoArgs::ClassObject.Validate(&model, {"x"}, error));
  EXPECT_EQ(error, "NoArgs does not pass any arguments.");
}
}  // namespace
