#include <gtest/gtest.h>

#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/datamodel/KsGenericDataModel.h"

namespace {
class TModeModel : public TKsGenericDataModel {
 public:
  TOutputType mode = otPresent;
  TOutputType OutputType() const override { return mode; }
};

using SpecialStrings = TAuxModelTest;

TEST_F(SpecialStrings, ModelFieldPartsTakeFieldValues) {
  model.AddBus(5, "North");
  model.AddBus(6, "a>b");
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"@MODELFIELD <Bus 5 BusName>", "North"},
      {"[@modelfield<Bus 9 BusName>][@MODELFIELD  <Bus 5 AreaNum>]", "[][1]"},
      {"@MODELFIELD x<Bus 5 BusName>", "@MODELFIELD x<Bus 5 BusName>"},
      {"@MODELFIELD<Bus 'a>b' BusNum>!", "6!"},
      {"@MODELFIELD<Bus 5 BusName", "@MODELFIELD<Bus 5 BusName"},
      {"@MODELFIELD<Bus <5> BusName>", "@MODELFIELD<Bus <5> BusName>"},
      {"@MODELFIELD<Bus 5 BusPUVolt:8:3>", "1.000"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(model.ModifyStringWithSpecial(c.text, false), c.expected) << c.text;
  // Dates and the version are expanded too; in file names without characters a path may not hold.
  const std::string file = model.ModifyStringWithSpecial("out_@DATETIME_@VERSION.aux", true);
  EXPECT_EQ(file.find('@'), std::string::npos);
  EXPECT_TRUE(ValidateFileNameModifyStringWithSpecial(file, false)) << file;
}

TEST(SpecialFileNames, Validation) {
  EXPECT_TRUE(ValidateFileNameModifyStringWithSpecial("out_@MODELFIELD<Bus 1 Name>_@MODELFIELD <Bus 2 Name>.aux", false));
  EXPECT_FALSE(ValidateFileNameModifyStringWithSpecial("a|b.aux", false));
  EXPECT_FALSE(ValidateFileNameModifyStringWithSpecial("*.aux", false));
  EXPECT_TRUE(ValidateFileNameModifyStringWithSpecial("*.aux", true));
  EXPECT_FALSE(ValidateFileNameModifyStringWithSpecial("a\nb", true));
}

TEST(DataPermission, ViewModes) {
  TModeModel m;
  const struct {
    TOutputType mode;
    bool allowDiff, switchOn, expected;
    const char* why;
  } cases[] = {
      {otPresent, false, false, false, ""},       {otPresent, false, true, true, ""},
      {otBase, true, true, false, "Viewing Base"}, {otDiff, false, true, false, "Viewing Difference"},
      {otDiff, true, true, true, "Viewing Difference"}, {otRealTime, false, true, true, ""},
      {otChange, false, true, true, "Viewing Change"},
  };
  for (const auto& c : cases) {
    m.mode = c.mode;
    SetModelDataChangeAllowed(c.switchOn);
    EXPECT_EQ(m.DataModelControlPerm(c.allowDiff), c.expected) << static_cast<int>(c.mode);
    EXPECT_EQ(m.DataModelPermissionLevelWhyNotZero(), c.why);
  }
  SetModelDataChangeAllowed(false);
}
}  // namespace
