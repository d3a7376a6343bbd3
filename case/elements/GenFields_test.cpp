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

TEST(GenTypeCodes, TextsParsingCyclingAndOldCodes) {
  const struct {
    const char* text;
    std::uint8_t code;
  } fuels[] = {{"  natural gas ", 7}, {"nuclear", 8}, {"hydro pumped storage", 5}, {"Hydro", 4}, {"wood", 13},
               {"wind", 12}, {"Waste heat", 11}, {"petroleum", 2}, {"", 0}, {"Xenon", 0}, {"geothermal", 3}};
  for (const auto& c : fuels) EXPECT_EQ(TGen::DecodeGenFuelTypeString(c.text), c.code) << c.text;
  for (std::uint8_t code = 0; code <= 14; ++code) {
    EXPECT_EQ(TGen::DecodeGenFuelTypeString(TGen::GetGenFuelTypeString(code)), code);
    EXPECT_EQ(TGen::DecodeGenFuelTypeString(TGen::GetGenFuelTypeStringMatPower(code)), code);
  }
  const struct {
    const char* text;
    std::uint8_t code;
  } units[] = {{"w3", 35}, {"WX", 19}, {"cp", 25}, {"UN (Unknown)", 0}, {"NP (ST - Pressurized Water Nuclear Reactor)", 14}};
  for (const auto& c : units) EXPECT_EQ(TGen::DecodeGenUnitTypeString(c.text), c.code) << c.text;
  for (std::uint8_t code = 0; code <= 37; ++code) {
    const std::string text = TGen::GetGenUnitTypeString(code);
    EXPECT_EQ(TGen::DecodeGenUnitTypeString(text), code) << text;
    EXPECT_EQ(TGen::DecodeGenUnitTypeString(text.substr(0, 2)), code) << text;
  }
  EXPECT_EQ(TGen::GetGenFuelTypeString(200), "Unknown");
  EXPECT_EQ(TGen::GetGenUnitTypeString(38), "OT (Other)");
  EXPECT_EQ(TGen::NextFuelType(14), 0);
  EXPECT_EQ(TGen::NextUnitType(37), 0);
  EXPECT_EQ(TGen::NextUnitType(36), 37);
  EXPECT_EQ(TGen::UpdateGenFuelTypeKSBVersion65(2), 7);
  EXPECT_EQ(TGen::UpdateGenFuelTypeKSBVersion65(10), 10);
  EXPECT_EQ(TGen::GenFuelTypeConvertToOldFormat(13), 9);
  EXPECT_EQ(TGen::ConvertEPCTurbineTypeToKestromUnitType(99), 15);
  EXPECT_EQ(TGen::ConvertKestromUnitTypeToEPCTurbineType(16), 5);
  EXPECT_EQ(TGen::ConvertKestromUnitTypeToEPCTurbineType(15), 99);
}

TEST_F(TGenFields, FuelAndUnitTypeTextsAndToggles) {
  ASSERT_TRUE(Put(ksfield::GenFuelType, "nuclear"));
  EXPECT_EQ(gen->fFuelType, 8);
  EXPECT_EQ(Text(ksfield::GenFuelType), "Nuclear");
  ASSERT_TRUE(Put(ksfield::GenUnitType, "ST"));
  EXPECT_EQ(Text(ksfield::GenUnitType), "ST (Steam Turbine)");
  EXPECT_EQ(Text(ksfield::GenUnitType, 1), "ST");
  gen->ToggleToNext(ksfield::GenUnitType, 0);
  EXPECT_EQ(gen->fUnitType, 19);
  std::vector<std::string> choices;
  gen->ToggleChoices(ksfield::GenUnitType, 0, choices);
  ASSERT_EQ(choices.size(), 38u);
  EXPECT_EQ(choices[0], "UN (Unknown)");
  EXPECT_EQ(choices[1], "BA (Energy Storage, Battery)");
}

TEST_F(TGenFields, CapabilityPointsKeepCurveOrderThroughTheirFields) {
  TGenVarLim* p50 = gen->CapabilityCurveAddPoint(0.5f, -0.3f, 0.3f);
  gen->CapabilityCurveAddPoint(0.0f, -0.5f, 0.5f);
  gen->CapabilityCurveAddPoint(1.0f, -0.2f, 0.2f);
  gen->CapabilityCurveAddPoint(0.5f, -0.4f, 0.4f);
  auto order = [&] {
    std::string s;
    for (int i = 0; i < gen->VarLim->Count(); ++i)
      s += gen->VarLim->Item(i)->SGGetFieldObj(ksfield::GenMW, 0, 0, 0) + "/" +
           gen->VarLim->Item(i)->SGGetFieldObj(ksfield::GenMVRMax, 0, 0, 0) + " ";
    return s;
  };
  EXPECT_EQ(order(), "0/50 50/40 50/30 100/20 ");
  ASSERT_TRUE(p50->PutData(ksfield::GenMW, "120", "", 0));
  EXPECT_EQ(order(), "0/50 50/40 100/20 120/30 ");
  ASSERT_TRUE(p50->PutData(ksfield::GenMVRMax, "many", "", 0));
  EXPECT_FLOAT_EQ(p50->fmaxvar, 0.3f);
  EXPECT_EQ(gen->VarLim->FindCapabilityPoint(1.2f + 0.000009f), p50);
  EXPECT_EQ(gen->VarLim->FindCapabilityPoint(1.2f + 0.00002f), nullptr);
  // The point answers its generator's fields and keys.
  EXPECT_EQ(p50->SGGetFieldObj(ksfield::GenID, 0, 0, 0), "1");
  EXPECT_EQ(p50->SGGetFieldObj(ksfield::GenVoltSet, 0, 0, 2), "1.00");
  EXPECT_EQ(p50->EnterAuthorityLevel(ksfield::GenID, 0), -1);
  EXPECT_EQ(gen->VarLim->RemoveCapabilityPoint(p50), 3);
  EXPECT_EQ(gen->VarLim->RemoveCapabilityPoint(nullptr), -1);
}
