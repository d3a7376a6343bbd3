#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/FileUtils.h"

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {
using FieldDescriptions = TAuxModelTest;

TEST_F(FieldDescriptions, TableListsClassesSubObjectsAndKeyMarks) {
  std::vector<std::string> lines;
  TAuxTestModel::ClassObject.GetListOfObjectFieldDescriptions(lines, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "Object Type\tSUBDATA Allowed\tKey/Required Fields\tVariable Name\tConcise Variable Name\t"
            "Type of Variable\tDescription\tAvailable Field List\t\tData Maintainer Support\tData Maintainer Inheritance");
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  // Classes in name order, each followed by its sub-object classes.
  const auto branch = at("Branch\t\t\t\t\t\t\t\t\tNo\t");
  const auto bus = at("Bus\t\t\t\t\t\t\t\t\tNo\t");
  ASSERT_LT(branch, bus);
  ASSERT_LT(bus, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[static_cast<std::size_t>(bus) + 1], "\tPoint");
  const auto field = [&](const std::string& mark, const std::string& concise) {
    for (const std::string& l : lines)
      if (l.starts_with("\t\t" + mark + "\t") && l.find("\t" + concise + "\t") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(field("*1*", "BusNumFrom"));
  EXPECT_TRUE(field("*2*", "BusNumTo"));
  EXPECT_TRUE(field("*3A*", "LineCircuit"));  // the extra key follows the two primary keys and is the first secondary
  EXPECT_TRUE(field("*1*", "BusNum"));
  EXPECT_TRUE(field("*A*", "BusName"));
  EXPECT_TRUE(field("**", "AreaNum"));
  // A field at location 2 is named with its location.
  EXPECT_THAT(lines, Contains(HasSubstr("\tCustomFloat:2\tCustomFloat:2\tReal\t")));
}

TEST_F(FieldDescriptions, TextFormQuotesDescriptionsAndAvailableValues) {
  std::vector<std::string> lines;
  TAuxTestModel::ClassObject.GetListOfObjectFieldDescriptions(lines, true);
  EXPECT_THAT(lines, Contains(HasSubstr("\tLabel\tString\t'DSC::KsDataObject_Label'\t'FLD::KsDataObject_Label'")));
  TTextFile file;
  file.Assign(Path("fields.txt"));
  ASSERT_TRUE(file.Rewrite());
  EXPECT_TRUE(TAuxTestModel::ClassObject.ExportingObjectFieldDescriptions(file));
  file.Close();
  EXPECT_EQ(FileSize(Path("fields.txt")) > 0, true);
}
}  // namespace
