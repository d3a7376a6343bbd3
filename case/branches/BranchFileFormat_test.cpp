// The branch's default field lists, its outside-EMS key and its full-topology ends.
#include "case/branches/BranchFileFormat.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/FileFormatFields.h"
#include "case/groups/Substation.h"
#include "foundation/fields/VariableNameManager.h"

TEST(BranchFileFormat, EMSKeyByTypeExactly) {
  TBus from;
  TTRLine line;
  line.pfbs = &from;
  line.fEMSLineID = "L7";
  line.fEMSID = "E1";
  line.fEMSCBTyp = "BRK";
  TSubstation sub;
  sub.fname = "West";
  const struct {
    const char* type;
    bool withSub;
    const char* want;
  } cases[] = {{"LN", false, "LN|L7|E1"},     {"ZBR", true, "ZBR|L7|E1"},     {"CB", false, "CB||BRK|E1"},
               {"CB", true, "CB|West|BRK|E1"}, {"XF", true, "XF|West|E1"},     {"ln", true, ""},
               {"", true, ""}};
  for (const auto& c : cases) {
    line.fEMSType = c.type;
    from.fSubstation = c.withSub ? &sub : nullptr;
    EXPECT_EQ(BranchEMSKey(line, "|"), c.want) << c.type;
  }
  from.fSubstation = nullptr;
  EXPECT_EQ(BranchFromBusFullTopology(line), &from) << "outside a consolidated case: the present ends";
  EXPECT_EQ(BranchCircuitFullTopology(line), line.circuit);
}

TEST(BranchFileFormat, ListsAndTransformerBaseAlternates) {
  RegisterCase();
  IVariableNameManager& m = GetVariableNameManager();
  TKsObjectClass cls = &TTRLine::ClassObject;
  TSGFieldTypeRec r, rxf;
  ASSERT_TRUE(m.TryGetFieldRec(cls, "R", r));
  ASSERT_TRUE(m.TryGetFieldRec(cls, "Rxfbase", rxf));
  TSGFieldType alt = 0;
  std::int32_t loc = -1;
  ASSERT_TRUE(BranchAlternateRequiredField(r.TheField, 0, alt, loc));
  EXPECT_EQ(alt, rxf.TheField);
  EXPECT_EQ(loc, rxf.busloc);
  EXPECT_FALSE(BranchAlternateRequiredField(r.TheField, 1, alt, loc));
  TSGFieldList req;
  BranchRequiredFields(req);
  EXPECT_EQ(req.Count(), 5);
  TSGFieldList plain;
  BranchFileFormatFields(plain);
  ASSERT_GT(plain.Count(), 21);
  std::string first;
  m.TryGetVariableName(cls, {plain.item(0)->TheField, plain.item(0)->busloc}, first);
  EXPECT_EQ(first, "BusNumFrom");
  EXPECT_EQ(plain.findfield(ksfield::LineAMVA, 14), plain.findfield(ksfield::LineAMVA, 0) + 14);
  TKeyFieldsSubdataChoiceScope byName(1);
  TSGFieldList named;
  BranchFileFormatFields(named);
  EXPECT_EQ(named.Count(), plain.Count());
  EXPECT_EQ(named.item(0)->TheField, ksfield::BusName_NomVolt);
}
