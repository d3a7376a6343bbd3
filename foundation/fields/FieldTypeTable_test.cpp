#include "foundation/fields/FieldTypeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/fields/FieldNames.h"
#include "platform/SysUtils.h"

namespace {

// The generated names are the table's, made identifiers where they are not.
TEST(FieldTypeTable, GeneratedNamesAreTheRowsNumbers) {
  struct Case {
    TSGFieldType named;
    const char* tableName;
  } cases[] = {
      {ksfield::None, "None"},
      {ksfield::BusNum, "BusNum"},
      {ksfield::Latitude, "Latitude"},
      {ksfield::ShiftDelay_Advance, "ShiftDelay/Advance"},
      {ksfield::TP_Active, "TP Active"},
      {ksfield::F3WXFNum, "3WXFNum"},
      {ksfield::DataMaintainerInherit, "DataMaintainerInherit"},
  };
  for (const Case& c : cases) EXPECT_EQ(SGFieldTypeInfo(c.named).VariableName, c.tableName);
  EXPECT_EQ(ksfield::UNUSEDTODISABLERTTI, SGFieldTypeMin);  // a repeated name keeps its first row
}

TEST(FieldTypeTable, HasOneRowPerFieldNumberWithKnownRows) {
  EXPECT_EQ(SGFieldTypeTable().size(), 4693u);
  struct Case {
    TSGFieldType field;
    const char* name;
    const char* caption;
    TSGFieldTypeType kind;
    const char* units;
  };
  const Case cases[] = {
      {-2, "UNUSEDTODISABLERTTI", "UNUSEDTODISABLERTTI", SGFieldTypeSingle, ""},
      {-1, "UNUSEDTODISABLERTTI", "UNUSEDTODISABLERTTI", SGFieldTypeSingle, ""},
      {0, "None", "None", SGFieldTypeSingle, ""},
      {1, "BusNum", "Number", SGFieldTypeInteger, ""},
      {2, "BusName", "Name", SGFieldTypeString, ""},
      {3, "BusPUVolt", "PU Volt", SGFieldTypeSingle, "pu"},
      {12, "BusLoadMW", "Load ppp", SGFieldTypeSingle, "ppp"},
      {13, "BusLoadMVR", "Load qqq", SGFieldTypeSingle, "qqq"},
      {28, "BusMismatchS", "Mismatch sss", SGFieldTypeSingle, "sss"},
      {29, "BusMCMW", "ppp Marg. Cost", SGFieldTypeSingle, "$$$/ppph"},
      {436, "CustomExpression", "Cust Expr", SGFieldTypeSingle, ""},
      {505, "Selected", "Selected?", SGFieldTypeString, ""},
      {563, "YBus", "G+jB", SGFieldTypeSingleComplexMag, ""},
      {1288, "BGNominalkvRange", "Nominal kV Range", sgFieldTypeVector, ""},
      {4065, "ObjectID", "Object ID", SGFieldTypeString, ""},
      {4690, "TSModalAnalysisSignalMetrics", "Sampled Metrics", SGFieldTypeSingle, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const TSGFieldTypeInfo& row = SGFieldTypeInfo(c.field);
    EXPECT_EQ(row.VariableName, c.name);
    EXPECT_EQ(row.Caption, c.caption);
    EXPECT_EQ(row.FieldTypeType, c.kind);
    EXPECT_EQ(row.Units, c.units);
  }
  // Spot checks across the name list: each line of twenty starts where it should.
  EXPECT_EQ(SGFieldTypeInfo(21).VariableName, "BusRGAVRable");
  EXPECT_EQ(SGFieldTypeInfo(1605).VariableName, "TP Active");
  EXPECT_EQ(SGFieldTypeInfo(4689).VariableName.empty(), false);
}

TEST(FieldTypeTable, NumbersOutsideTheTableReadAsTheEmptyField) {
  for (TSGFieldType f : {TSGFieldType(-3), TSGFieldType(4691), TSGFieldType(-32768), TSGFieldType(32767)})
    EXPECT_EQ(SGFieldTypeInfo(f).VariableName, "None") << f;
}

TEST(FieldTypeTable, VariableNamesAreUniqueIgnoringCase) {
  EXPECT_NO_THROW(InitializeFieldTypeTable());
  for (TSGFieldType f = 1; f <= SGFieldTypeMax; ++f) EXPECT_FALSE(SGFieldTypeInfo(f).VariableName.empty()) << f;
}

TEST(FieldTypeTable, DuplicateNameStopsTheCheckNamingTheSecond) {
  std::vector<std::string_view> names;
  for (TSGFieldType f = 1; f <= SGFieldTypeMax; ++f) names.push_back(SGFieldTypeInfo(f).VariableName);
  names.push_back("busnum");
  try {
    CheckVariableNamesUnique(names);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Duplicate variable name = busnum");
  }
  const std::vector<std::string_view> distinct = {"A", "b", "AB", "a_"};
  EXPECT_NO_THROW(CheckVariableNamesUnique(distinct));
}

}  // namespace
