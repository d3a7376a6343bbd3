// The generator's irregular fields: shown powers, texts of choices, blanks, edits with side
// effects, authority and edit states; the walk covers every row of every element class.
#include <gtest/gtest.h>

#include <string>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementClasses.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/ObjectsCore.h"

namespace {
struct TGenFields : ::testing::Test {
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TFactoryOptions options;
  TPowerSystem ps{"fields"};
  TCaseBuilder b{ps};
  TGen* gen = nullptr;
  void SetUp() override {
    b.Bus(1, "ONE").Bus(2, "TWO").Gen(1, "1", 50, 100);
    gen = b.LastGen();
  }
  std::string Text(TSGFieldType field, std::int32_t loc = 0) const { return gen->SGGetFieldObj(field, loc, 0, 2); }
  bool Put(TSGFieldType field, const std::string& text, std::int32_t loc = 0) {
    return gen->PutData(field, text, "", loc);
  }
};
}  // namespace

TEST(ElementFieldRows, EveryRowOfEveryElementClassBehaves) {
  RegisterObjectsCore();
  RegisterCase();
  TFactoryOptions options;
  for (const TKsObjectClassInfo* cls : CaseElementClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}

TEST(ElementFieldRows, GeneratorNamesFindTheirFieldAndLocation) {
  RegisterObjectsCore();
  RegisterCase();
  const struct {
    const char* name;
    TSGFieldType field;
    std::int32_t loc;
  } cases[] = {
      {"CTGPartFact", ksfield::GenParFac, 1}, {"MWMaxEcon", ksfield::GenMWMax, 1},
      {"RegBusNumUsed", ksfield::GenRegNum, 1}, {"CapCurveDefined", ksfield::GenUseCapCurve, 1},
      {"OPFMargCostMW", ksfield::GenICost, 1}, {"FaultCurMagC", ksfield::ABCPhaseI, 2},
      {"FaultXZero", ksfield::GenSeqX, 2},     {"CTGMaxRespPerc", ksfield::CTGMakeUpGen, 1},
      {"BidMWHr", ksfield::GenBidMWHR, 0},     {"MW", ksfield::GenMW, 0},
  };
  IVariableNameManager& m = GetVariableNameManager();
  for (const auto& c : cases) {
    TSGFieldTypeRec rec;
    ASSERT_TRUE(m.TryGetFieldRec(&TGen::ClassObject, c.name, rec)) << c.name;
    EXPECT_EQ(rec.TheField, c.field) << c.name;
    EXPECT_EQ(rec.busloc, c.loc) << c.name;
  }
}

TEST_F(TGenFields, PowersShowTimesTheBaseAndOpenUnitsShowNoOutput) {
  EXPECT_EQ(Text(ksfield::GenMW), "50.00");
  EXPECT_EQ(Text(ksfield::GenMWMax), "100.00");
  ASSERT_TRUE(Put(ksfield::GenMWMax, "80"));
  EXPECT_FLOAT_EQ(gen->MaxMW(), 0.8f);
  ASSERT_TRUE(Put(ksfield::GenMWMax, "90", 1));
  EXPECT_FLOAT_EQ(gen->EconomicMaxMW(), 0.9f);
  ASSERT_TRUE(Put(ksfield::GenMW, "not a number"));
  EXPECT_FLOAT_EQ(gen->MWRef, 0.5f);
  ASSERT_TRUE(Put(ksfield::GenStatus, "Open"));
  EXPECT_EQ(gen->fGstatus, 0);
  EXPECT_EQ(Text(ksfield::GenMW), "0.00");
  EXPECT_EQ(Text(ksfield::GenMWSetPoint), "50.00");
  EXPECT_EQ(Text(ksfield::GenStatus), "Open");
  ASSERT_TRUE(Put(ksfield::GenStatus, "Closed"));
  EXPECT_EQ(gen->fGstatus, 1);
}

TEST_F(TGenFields, NotSetValuesReadAsWordsOrBlanks) {
  EXPECT_EQ(Text(ksfield::GenParFac, 1), "same");
  EXPECT_EQ(Text(ksfield::CTGMakeUpGen), "");
  for (const char* t : {"same", "", "-3"}) {
    ASSERT_TRUE(Put(ksfield::GenParFac, "2", 1));
    EXPECT_EQ(Text(ksfield::GenParFac, 1), "2.00");
    ASSERT_TRUE(Put(ksfield::GenParFac, t, 1));
    EXPECT_EQ(Text(ksfield::GenParFac, 1), "same") << t;
  }
  gen->SetMaxMW(2.0f);
  ASSERT_TRUE(Put(ksfield::CTGMakeUpGen, "15%"));
  EXPECT_NEAR(gen->CTGMakeUpGenMax, 0.3, 1e-6);
  EXPECT_EQ(Text(ksfield::CTGMakeUpGen, 1), "15.00");
  ASSERT_TRUE(Put(ksfield::CTGMakeUpGen, "No"));
  EXPECT_EQ(gen->CTGMakeUpGenMax, -1);
  EXPECT_EQ(Text(ksfield::CTGMakeUpGen), "");
}

TEST_F(TGenFields, ChoiceTextsWritesAndToggles) {
  const struct {
    TSGFieldType field;
    const char* write;
    const char* read;
  } cases[] = {
      {ksfield::GenUseLDCRCC, "post", "PostCTG"},      {ksfield::GenUseLDCRCC, "y", "YES"},
      {ksfield::GenCostModel, "piecewise", "Piecewise Linear"}, {ksfield::GenCostModel, "x", "None"},
      {ksfield::GenLPMW, "yes", "Yes"},                {ksfield::GenLPMW, "maybe", "If Agcable"},
      {ksfield::GenPostCTGPreventAGC, "respond", "RESPOND"}, {ksfield::TSGovRespLimit, "down", "Down Only"},
      {ksfield::GICGenIncludeImplicitGSU, "yes", "Yes"}, {ksfield::GICGenIncludeImplicitGSU, "default", "Default"},
      {ksfield::GICGenIncludeImplicitGSU, "whatever", "No"},
      {ksfield::GenWindControlMode, "follow", "Follow Min Mvar Capability"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Put(c.field, c.write)) << c.write;
    EXPECT_EQ(Text(c.field), c.read) << c.write;
  }
  // Line-drop use toggles NO, PostCTG, YES, NO.
  gen->SetUseLineDropComp(gldcsNo);
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    gen->ToggleToNext(ksfield::GenUseLDCRCC, 0);
    seen += Text(ksfield::GenUseLDCRCC) + " ";
  }
  EXPECT_EQ(seen, "PostCTG YES NO ");
  // The cost model toggles Cubic, Piecewise Linear, None.
  gen->SetCostModel(gcmtCubic);
  gen->ToggleToNext(ksfield::GenCostModel, 0);
  EXPECT_EQ(gen->CostModel(), gcmtLinear);
  gen->ToggleToNext(ksfield::GenCostModel, 0);
  EXPECT_EQ(gen->CostModel(), gcmtNone);
}

TEST_F(TGenFields, EditsWithSideEffects) {
  // A manual MW change takes the unit off AGC when the option asks for it.
  TTavEnvironmentOptions::setDisableAGCWhenManuallyChangingGenMW(true);
  gen->Setagcable(true);
  ASSERT_TRUE(Put(ksfield::GenMW, "50"));
  EXPECT_TRUE(gen->agcable());
  ASSERT_TRUE(Put(ksfield::GenMW, "60"));
  EXPECT_FALSE(gen->agcable());
  // Bid points from the cubic curve, and back to none.
  gen->SetCostModel(gcmtCubic);
  gen->SetMinMW(0.2f);
  ASSERT_TRUE(Put(ksfield::GenCostCurvePoints, "4"));
  EXPECT_EQ(gen->CostModel(), gcmtLinear);
  EXPECT_EQ(TGenBid::BidsCount(gen->bids), 4);
  EXPECT_EQ(Text(ksfield::GenBidMW, 1), "40.00");
  EXPECT_EQ(Text(ksfield::GenBidMW, 9), "");
  ASSERT_TRUE(Put(ksfield::GenCostCurvePoints, "0"));
  EXPECT_EQ(gen->CostModel(), gcmtNone);
  // Regulated bus by number; an unknown number changes nothing.
  ASSERT_TRUE(Put(ksfield::GenRegNum, "2"));
  EXPECT_EQ(gen->RegBusSpecified(), ps.PSFindBus(2));
  ASSERT_TRUE(Put(ksfield::GenRegNum, "77"));
  EXPECT_EQ(gen->RegBusSpecified(), ps.PSFindBus(2));
  EXPECT_EQ(Text(ksfield::GenRegNum), "2");
  // A setpoint that is not positive changes nothing.
  ASSERT_TRUE(Put(ksfield::GenVoltSet, "-1"));
  EXPECT_FLOAT_EQ(gen->GetVoltSet(), 1.0f);
  ASSERT_TRUE(Put(ksfield::TrainerInertia, "abc"));
  EXPECT_FLOAT_EQ(gen->fTrainerInertia, 1.0f);
}

TEST_F(TGenFields, AuthorityAndEditStates) {
  EXPECT_EQ(gen->EnterAuthorityLevel(ksfield::GenMVR, 0), 10);
  gen->SetAVRAble(false);
  EXPECT_EQ(gen->EnterAuthorityLevel(ksfield::GenMVR, 0), 1000);
  EXPECT_EQ(gen->EnterAuthorityLevel(ksfield::GenRegNum, 1), -1);
  std::string reason;
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenUseLDCRCC, 0, reason), -1);
  EXPECT_EQ(reason, "Generator is not on AVR control");
  gen->SetAVRAble(true);
  gen->SetUseLineDropComp(gldcsPostCTG);
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenXLDCRCC, 0, reason), -1);
  EXPECT_EQ(reason, "Generator is not on line drop compensation control");
  gen->SetShouldEnforceMWLimits(false);
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenMWMax, 0, reason), -1);
  EXPECT_EQ(reason, "Generator Field Enforce MW Limit is set to NO");
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenMWMax, 1, reason), 1);
  gen->SetCostModel(gcmtLinear);
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenIOB, 0, reason), -1);
  EXPECT_EQ(reason, "Cost for generator is modeled using a piece-wise linear cost function");
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenBidMW, 0, reason), 1);
  gen->ChangeStatus(0);
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenMW, 0, reason), 0);
  EXPECT_EQ(reason, "Generator is not in-service");
  EXPECT_EQ(gen->GetFieldEnabled(0, ksfield::GenFuelTypeInt, 0, reason), 1);
}
