#include "caseio/text/CaseReaderRoutines.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class AddOrModifyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override { b.Bus(1).Bus(2).Bus(3); }
  TPowerSystem ps{"case"};
  TCaseBuilder b{ps};
  TTRLine* cursor = nullptr;
};

TEST_F(AddOrModifyTest, FirstBranchBecomesHeadAndCursor) {
  EXPECT_EQ(GetLastTRLine(ps, true), nullptr);
  bool created = false;
  TTRLine* line = AddOrModifyTRLineEx(ps, false, 1, 2, "1 ", 0.01f, 0.1f, 0.02f, 1, 0, 1, 2, 3, 1, cursor, -1, created);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(ps.Lines, line);
  EXPECT_EQ(cursor, line);
  EXPECT_EQ(line->GetLimArray()[0], 1.0f);
  EXPECT_EQ(line->GetLimArray()[2], 3.0f);
  EXPECT_EQ(line->GetLimArray()[3], 0.0f);
  TTRLine* second = AddOrModifyTRLine(ps, false, 2, 3, "1", 0, 0.2f, 0, 0, 0, 0, 0, 0, 1, cursor, -1);
  EXPECT_EQ(line->next, second);
  EXPECT_EQ(GetLastTRLine(ps, true), second);
  EXPECT_EQ(GetLastTRLine(ps, false), nullptr);
  EXPECT_EQ(second->taprat(), 1.0f) << "a tap ratio of 0 is stored as 1";
  EXPECT_EQ(FindLineBetween(ps.PSFindBus(3), ps.PSFindBus(2), " 1"), second);
}

TEST_F(AddOrModifyTest, LongCircuitIsCutToTwoCharacters) {
  TTRLine* line = AddOrModifyTRLine(ps, false, 1, 2, "ABC", 0, 0.1f, 0, 1, 0, 0, 0, 0, 1, cursor, -1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->circuit, "AB");
}

TEST_F(AddOrModifyTest, ModifyReverseBranchSwapsEndsAndDropsTransformer) {
  b.Transformer(2, 1, "1", 0.0, 0.1, 1.05);
  TTRLine* xf = b.LastLine();
  ASSERT_NE(xf->pxf, nullptr);
  bool created = true, dropped = false;
  BranchLimitArray lim{};
  lim[0] = 5;
  TTRLine* got = AddOrModifyTRLineSection(ps, true, 1, 2, "1", 0.02f, 0.3f, 0.01f, 1, 0, lim, 1, cursor, 0, created,
                                          dropped);
  EXPECT_EQ(got, xf);
  EXPECT_FALSE(created);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(got->pfbs->fnum, 1);
  EXPECT_EQ(got->ptbs->fnum, 2);
  EXPECT_EQ(got->pxf, nullptr);
  EXPECT_FLOAT_EQ(got->x(), 0.3f);
  EXPECT_EQ(got->GetLimArray()[0], 5.0f);
  EXPECT_EQ(ps.NumberOfLines(), 1);
}

TEST_F(AddOrModifyTest, LaterSectionOfPlainBranchCreatesSecondBranch) {
  b.Line(1, 2, "1", 0, 0.1, 0);
  bool created = false;
  TTRLine* got = AddOrModifyTRLineWithLimitsEx(ps, true, 1, 2, "1", 0, 0.2f, 0, 1, 0, BranchLimitArray{}, 1, cursor,
                                               2, created);
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(created);
  EXPECT_NE(got, b.LastLine());
  EXPECT_EQ(ps.NumberOfLines(), 2);
}

TEST_F(AddOrModifyTest, MissingBusDropsRecord) {
  for (std::uint8_t status : {0, 1}) {
    bool created = false, dropped = true;
    EXPECT_EQ(AddOrModifyTRLineSection(ps, false, 1, 99, "1", 0, 0.1f, 0, 1, 0, BranchLimitArray{}, status, cursor, -1,
                                       created, dropped),
              nullptr);
    EXPECT_FALSE(dropped);
  }
  EXPECT_EQ(ps.Lines, nullptr);
  EXPECT_EQ(cursor, nullptr);
}

TEST_F(AddOrModifyTest, ModifyMissingBranchCreatesIt) {
  TTRLine* got = AddOrModifyTRLineWithLimits(ps, true, 2, 3, "2", 0, 0.1f, 0, 1, 0, BranchLimitArray{}, 1, cursor, 0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(ps.Lines, got);
  EXPECT_EQ(got->circuit, "2");
}

}  // namespace

namespace {

TEST_F(AddOrModifyTest, BusCircuitAndGeneratorIdentifiers) {
  TBus* one = ps.PSFindBus(1);
  TBus* two = ps.PSFindBus(2);
  EXPECT_EQ(one->FirstUnusedCircuit(two), "1");
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 2, "3", 0, 0.1, 0);
  EXPECT_EQ(one->FirstUnusedCircuit(two), "2");
  b.Line(1, 2, "2", 0, 0.1, 0);
  EXPECT_EQ(one->FirstUnusedCircuit(two), "4");
  EXPECT_EQ(one->FindLine(two, std::string()), ps.FindLineFast(1, 2, "1"));
  EXPECT_EQ(two->FindLine(one, " 3 "), ps.FindLineFast(1, 2, "3"));
  EXPECT_EQ(one->GenNextID(" 1"), " 1");
  b.Gen(1, "1", 0, 10).Gen(1, "9", 0, 10);
  EXPECT_EQ(one->GenNextID(" 1"), " A");
  EXPECT_EQ(one->GenNextID("DC"), "DC");
  b.Gen(1, "DC", 0, 10);
  EXPECT_EQ(one->GenNextID("DC"), "DD");
}

TEST_F(AddOrModifyTest, LineDropGeneratorsRegulateLocallyUntilTheRestore) {
  b.Gen(2, "1", 50, 100, 1.04).Gen(3, "1", 20, 100, 1.02);
  TGen* dropped = ps.Gen(1)->TheBus->fnum == 2 ? ps.Gen(1) : ps.Gen(2);
  TGen* plain = dropped == ps.Gen(1) ? ps.Gen(2) : ps.Gen(1);
  dropped->SetUseLineDropComp(gldcsYes);
  dropped->SetRLineDropComp(0.01f);
  dropped->SetXLineDropComp(0.05f);
  dropped->SetRegBusSpecified(ps.PSFindBus(3));
  ps.PSFindBus(2)->fvolt = 0.98;
  ps.PSFindBus(2)->fRegVolt = 1.04f;
  const float droppedSet = dropped->GetVoltSet(), plainSet = plain->GetVoltSet();
  TBus* const plainReg = plain->RegBusSpecified();

  ForceLineDropGensToLocalRegulation(ps, true);
  EXPECT_FLOAT_EQ(dropped->GetVoltSet(), 0.98f);
  EXPECT_EQ(dropped->RegBusSpecified(), ps.PSFindBus(2));
  EXPECT_FLOAT_EQ(ps.PSFindBus(2)->fRegVolt, 0.98f);
  EXPECT_FLOAT_EQ(plain->GetVoltSet(), plainSet);

  RestoreLineDropGenRegulation(ps);
  EXPECT_FLOAT_EQ(dropped->GetVoltSet(), droppedSet);
  EXPECT_EQ(dropped->RegBusSpecified(), ps.PSFindBus(3));
  EXPECT_FLOAT_EQ(ps.PSFindBus(2)->fRegVolt, 1.04f);
  EXPECT_EQ(plain->RegBusSpecified(), plainReg);

  // Without line-drop generators nothing changes either way.
  dropped->SetUseLineDropComp(gldcsNo);
  ForceLineDropGensToLocalRegulation(ps, false);
  RestoreLineDropGenRegulation(ps);
  EXPECT_FLOAT_EQ(dropped->GetVoltSet(), droppedSet);
  EXPECT_EQ(dropped->RegBusSpecified(), ps.PSFindBus(3));
}

}  // namespace
