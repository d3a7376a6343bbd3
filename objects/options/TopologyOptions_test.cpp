#include "objects/options/TopologyOptions.h"

#include <gtest/gtest.h>

#include "objects/core/KsRecordStream.h"
#include "objects/options/OptionsTestSupport.h"
#include "platform/Streams.h"

namespace {
TEST(TopologyOptions, FreshValuesAndTheirTexts) {
  TKsTPOptions o;
  for (TSGFieldType f : {ksfield::RTCreateShuntBlocks, ksfield::RTOpenDeadBranches, ksfield::ARCHIVE_Populate,
                         ksfield::POPULATION_CreateUPFRef, ksfield::POPULATION_UseVoltageTop,
                         ksfield::POPULATION_UseAngleTap, ksfield::POPULATION_RetainNodeVoltages,
                         ksfield::POPULATION_CorrectCBStatus, ksfield::POPULATION_EqualBranchVolt})
    EXPECT_EQ(o.SGGetFieldObj(f, 0, 0, 0), "YES") << f;
  EXPECT_EQ(o.SGGetFieldObj(ksfield::SavePreservesCB, 0, 0, 0), "NO ");
  EXPECT_EQ(o.SGGetFieldObj(ksfield::ARCHIVE_ArcNumRetrievals, 0, 0, 0), "10");
  EXPECT_EQ(o.SGGetFieldObj(ksfield::ARCHIVE_SaveConsType, 0, 0, 0), "AUX");
  EXPECT_EQ(o.EnterAuthorityLevel(ksfield::RTSetBaseCase, 1), 10000);
  EXPECT_EQ(o.objectName(), "RT_Study_Options");
}

TEST(TopologyOptions, FieldWrites) {
  TKsTPOptions o;
  CheckOptionWrites(o, {
      {ksfield::RTSetBaseCase, 1, "yes", true, "YES"},
      {ksfield::RTSetBaseCase, 0, "no", true, "NO"},
      {ksfield::ARCHIVE_ArcNumRetrievals, 0, "12", true, "12"},
      {ksfield::ARCHIVE_ArcNumRetrievals, 0, "x", false, "12"},
      {ksfield::ARCHIVE_SaveConsType, 0, "nonsense", true, "AUX"},
  });
  EXPECT_TRUE(o.StorePreviousMonitoredValues);
  EXPECT_FALSE(o.SetBaseCase);
  o.FilenameConsCase = "cons.v2.ksb";
  EXPECT_EQ(o.getFilenameConsCaseNoExtention(), "cons");
}

TEST(TopologyOptions, CaseFileBlockKeepsOnlyTheConsolidationFlags) {
  TKsTPOptions written;
  written.CreateShuntBlocks = false;
  written.SavePreservesCB = true;
  written.Populate = false;
  written.ArcNumRetrievals = 3;
  TMemoryStream stream;
  {
    TKsRecordWriter w(stream, 400);
    WriteTPOptionsBlock(written, w);
  }
  ASSERT_EQ(stream.Size(), 6 * 2 + 4 + 2 * 4);
  stream.SetPosition(0);
  TKsRecordReader r(stream, 400);
  TKsTPOptions read;
  int tags = 0;
  while (r.Remaining() > 0) {
    const std::uint16_t tag = r.ReadWord();
    ASSERT_TRUE(ReadTPOptionsTag(read, tag, r)) << tag;
    ++tags;
  }
  EXPECT_EQ(tags, 6);
  EXPECT_FALSE(read.CreateShuntBlocks);
  EXPECT_TRUE(read.OpenDeadBranches);
  EXPECT_TRUE(read.SavePreservesCB);
  EXPECT_TRUE(read.Populate);             // read past
  EXPECT_EQ(read.ArcNumRetrievals, 10);   // read past
  EXPECT_FALSE(ReadTPOptionsTag(read, 1, r));
}
}  // namespace
