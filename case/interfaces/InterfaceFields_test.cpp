// The interface's and its elements' fields: the walk over every row of the folder's classes,
// then the fields with behaviour of their own.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/InterfaceClasses.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "platform/StrUtils.h"

TEST(InterfaceFields, EveryRowOfEveryClassBehaves) {
  TFactoryOptions options;
  for (const TKsObjectClassInfo* cls : CaseInterfacesClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}

namespace {
class InterfaceFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ps = std::make_unique<TPowerSystem>("fields");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Line(1, 2, "1", 0, 0.1, 0);
    line = b.LastLine();
    line->pfbs->SetVoltP(1.0, 0.1);  // 1 per unit, 100 MW from bus 1 in the DC model
    ps->LimitSetAdd("Default");
    ps->LimitSetAdd("Second");
    BranchLimitArray l{};
    l.fill(0.8f);
    in = std::make_unique<TInterface>(ps.get(), 7, "Path", l);
    in->AddElement(iekBranch, line, nullptr, false, true, 1);
    ps->SetDCPFMode(true, false);
  }
  std::string Text(TSGFieldType field, std::int32_t loc = 0) const { return in->SGGetField(field, loc, 0, 2); }
  double Value(TSGFieldType field, std::int32_t loc = 0) const {
    bool valid = false;
    return in->SGGetValue(field, loc, otPresent, valid);
  }

  TFactoryOptions options;
  std::unique_ptr<TPowerSystem> ps;
  TTRLine* line = nullptr;
  std::unique_ptr<TInterface> in;
};
}  // namespace

TEST_F(InterfaceFieldsTest, FlowPercentAndLimitsInPowerUnits) {
  EXPECT_NEAR(Value(ksfield::FGMW), 100, 1e-3);
  EXPECT_NEAR(Value(ksfield::FGPercent), 125, 1e-3);
  EXPECT_NEAR(Value(ksfield::FGLimA, 4), 80, 1e-3);
  EXPECT_TRUE(in->PutData(ksfield::FGLimA, "150", "", 1));
  EXPECT_FLOAT_EQ(in->GetLimit(2), 1.5f);
  EXPECT_TRUE(in->PutData(ksfield::FGFlowOffset, "-20", "", 0));
  EXPECT_NEAR(Value(ksfield::FGMW), 80, 1e-3);
  EXPECT_NEAR(Value(ksfield::FGMWBase), 80, 1e-3);
  EXPECT_NEAR(Value(ksfield::FGMVA), 100, 1e-3);  // MVA leaves the offset out
  // Without a positive limit the percent is blank; the flow is still shown.
  in->SetLim(1, 0);
  EXPECT_EQ(Text(ksfield::FGPercent), "");
  EXPECT_NE(Text(ksfield::FGMW), "");
}

TEST_F(InterfaceFieldsTest, NegativeLimitsShowOnlyWhenSet) {
  in->SetMonitoringBothDirections(true);
  EXPECT_EQ(Text(ksfield::LimitNegA, 0), "");
  EXPECT_NEAR(Value(ksfield::LimitNegA, 0), -80, 1e-3);
  EXPECT_TRUE(in->PutData(ksfield::LimitNegA, "-50", "", 0));
  EXPECT_TRUE(in->LimNeg->GetNegLimitUse(1));
  EXPECT_FLOAT_EQ(in->GetLimitNeg(1), -0.5f);
  EXPECT_NE(Text(ksfield::LimitNegA, 0), "");
  EXPECT_NEAR(Value(ksfield::LimitNeg), -50, 1e-3);
  EXPECT_TRUE(in->PutData(ksfield::LimitNegA, "  ", "", 0));
  EXPECT_FALSE(in->LimNeg->GetNegLimitUse(1));
  EXPECT_FLOAT_EQ(in->GetLimitNeg(1), -0.8f);
}

TEST_F(InterfaceFieldsTest, DirectionMonitorAndLimitSetWrites) {
  const struct {
    TSGFieldType field;
    std::int32_t loc;
    const char* text;
    std::int32_t monEleBefore, monEleAfter;
  } monitor[] = {
      {ksfield::IntMonEle, 0, "NO", 2, -2},  {ksfield::IntMonEle, 0, "YES", -2, 2},
      {ksfield::IntMonEle, 0, "YES", 0, 1},  {ksfield::LSName, 0, "Second", -1, -2},
      {ksfield::LSName, 0, "None such", 2, 2},
  };
  for (const auto& c : monitor) {
    in->MonEle = c.monEleBefore;
    in->PutData(c.field, c.text, "", c.loc);
    EXPECT_EQ(in->MonEle, c.monEleAfter) << c.text << " from " << c.monEleBefore;
  }
  in->PutData(ksfield::IntMonEle, "NO", "", 1);  // monitored-now is not written
  EXPECT_EQ(in->MonEle, 2);
  EXPECT_LT(in->EnterAuthorityLevel(ksfield::IntMonEle, 1), 0);
  EXPECT_EQ(Text(ksfield::IntMonDir, 0), "FROM -> TO");
  EXPECT_TRUE(in->PutData(ksfield::IntMonDir, "to -> from", "", 0));
  EXPECT_FALSE(in->PositiveDirectionFROM_TO());
  EXPECT_NEAR(Value(ksfield::FGMW), -100, 1e-3);
  EXPECT_TRUE(in->PutData(ksfield::IntMonDir, "YES", "", 1));
  EXPECT_TRUE(in->MonitoringBothDirections());
  EXPECT_TRUE(in->PutData(ksfield::IntMonDir, "", "", 0));  // a blank changes nothing
  EXPECT_FALSE(in->PositiveDirectionFROM_TO());
}

TEST_F(InterfaceFieldsTest, OPFBindingAndMarginalCost) {
  in->MonitorRegardlessOfAreaAndLimitSet = true;
  EXPECT_TRUE(in->PutData(ksfield::LPOPFConstraint, "always", "", 0));
  EXPECT_EQ(in->fMWBinding, 2);
  EXPECT_EQ(Text(ksfield::LPOPFConstraint), "Always");
  EXPECT_TRUE(in->PutData(ksfield::LPOPFConstraint, "", "", 0));
  EXPECT_EQ(in->fMWBinding, 2);
  EXPECT_EQ(Text(ksfield::IntMWMC), "");  // no cost yet
  EXPECT_TRUE(in->PutData(ksfield::IntMWMC, "0", "", 0));
  EXPECT_EQ(in->fMWBinding, 0);
  EXPECT_TRUE(in->PutData(ksfield::IntMWMC, "12.5", "", 0));
  EXPECT_EQ(in->fMWBinding, 1);
  EXPECT_NEAR(Value(ksfield::IntMWMC), 12.5, 1e-6);
  in->setLPFlag(3, true);
  EXPECT_EQ(Text(ksfield::IntLPUnenforceableMW), "YES");
  EXPECT_EQ(Text(ksfield::LPOPFDeviceConstraintStatus), "Unenforceable for contingency");
}

TEST_F(InterfaceFieldsTest, CountsAndContingentElements) {
  for (int i = 0; i < 3; ++i) in->AddElement(iekBranchOpen, line, nullptr, false, true, 1);
  in->AddElement(iekUnlinked, nullptr, nullptr, false, true, 1);
  EXPECT_EQ(Text(ksfield::IntHasCTG), "Yes  3");
  EXPECT_EQ(Value(ksfield::FGCount, 0), 4);
  EXPECT_EQ(Value(ksfield::FGCount, 1), 1);
  EXPECT_EQ(Value(ksfield::IntCountMon), 1);
}

TEST_F(InterfaceFieldsTest, ElementWeightFarEndAndFlowByKind) {
  TInterfaceElement* branch = in->ElementList.front().get();
  TInterfaceElement* open = in->AddElement(iekBranchOpen, line, nullptr, false, true, 1);
  TInterfaceElement* unlinked = in->AddElement(iekUnlinked, nullptr, nullptr, false, true, 1);
  open->CalculatedPostCTGMW = 0.25f;
  const struct {
    TInterfaceElement* e;
    const char* weight;
    bool weightEntered, farEntered;
    const char* meterFar;
  } cases[] = {
      {branch, "1.000", true, true, "NO "},
      {open, "", false, false, ""},
      {unlinked, "", true, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.e->SGGetField(ksfield::LPConWeight, 0, 0, 3), c.weight);
    EXPECT_EQ(c.e->EnterAuthorityLevel(ksfield::LPConWeight, 0) >= 0, c.weightEntered);
    EXPECT_EQ(c.e->EnterAuthorityLevel(ksfield::LineMeter, 0) >= 0, c.farEntered);
    EXPECT_EQ(c.e->SGGetField(ksfield::LineMeter, 0, 0, 0), c.meterFar);
  }
  EXPECT_EQ(branch->SGGetField(ksfield::FGName, 0, 0, 0), "Path");
  EXPECT_TRUE(branch->PutData(ksfield::LPConWeight, "-2", "", 0));
  EXPECT_FLOAT_EQ(branch->data_Multiplier, -2);
  bool valid = false;
  EXPECT_NEAR(branch->SGGetValue(ksfield::IntElementFlow, 0, otPresent, valid), -200, 1e-3);
  EXPECT_NEAR(branch->SGGetValue(ksfield::IntElementFlow, 1, otPresent, valid), 100, 1e-3);
  EXPECT_TRUE(branch->PutData(ksfield::LineMeter, "YES", "", 0));
  EXPECT_TRUE(branch->data_MeasureFarEnd);
  EXPECT_EQ(unlinked->SGGetValue(ksfield::IntElementFlow, 0, otPresent, valid), 0);
  // Contingent terms show their post-contingency MW when the case reports them.
  EXPECT_NEAR(open->SGGetValue(ksfield::IntElementFlow, 0, otPresent, valid),
              ps->ContingentInterfaceReporting(ksaPF) ? 25 : 0, 1e-4);
}

TEST_F(InterfaceFieldsTest, ElementParticipationFactorAsNumberOrReference) {
  TInterfaceElement* e = in->ElementList.front().get();
  EXPECT_TRUE(e->PutData(ksfield::PPntParFac, "<FIELD>MWMax", "", 0));
  EXPECT_EQ(e->ParFac, 0);
  EXPECT_EQ(e->SGGetField(ksfield::PPntParFac, 0, 0, 0), "<FIELD>MWMax");
  EXPECT_TRUE(e->PutData(ksfield::PPntParFac, " 2.5 ", "", 0));
  EXPECT_FLOAT_EQ(e->ParFac, 2.5f);
  EXPECT_EQ(e->ParFacString, "");
  EXPECT_EQ(Trim(e->SGGetField(ksfield::PPntParFac, 0, 0, 0)), "2.5");
}
