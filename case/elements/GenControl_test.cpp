// Generator limits, voltage regulation, dispatch, status and reserves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "platform/UiServices.h"

namespace {
struct TGenControl : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"gens"};
  TCaseBuilder b{ps};
  TBus* bus = nullptr;
  TGen* gen = nullptr;
  void SetUp() override {
    b.Bus(1, "ONE").Bus(2, "TWO").Gen(1, "1", 50, 100);
    bus = b.LastBus();
    bus = ps.PSFindBus(1);
    gen = b.LastGen();
  }
};

std::vector<std::string>* gLogLines = nullptr;
void CollectLine(const std::string& text, TColor, TColor, bool) {
  if (gLogLines) gLogLines->push_back(text);
}
}  // namespace

TEST_F(TGenControl, NewGeneratorTakesTheRecordDefaults) {
  EXPECT_TRUE(gen->AVRAble());
  EXPECT_EQ(gen->RegBusSpecified(), bus);
  EXPECT_FLOAT_EQ(gen->RMPCT(false, 0), 100);
  EXPECT_FLOAT_EQ(gen->GetXLineDropComp(), 1e-4f);
  EXPECT_EQ(gen->postCTGparfac, -1.0f);
  EXPECT_EQ(gen->CTGMakeUpGenMax, -1.0f);
  ASSERT_TRUE(bus->VoltageControlLoopRegulators);
  EXPECT_EQ(bus->VoltageControlLoopRegulators->size(), 1u);
  // Moving the regulated bus moves the generator between the regulator lists.
  TBus* two = ps.PSFindBus(2);
  gen->SetRegBusSpecified(two);
  EXPECT_TRUE(bus->VoltageControlLoopRegulators->empty());
  EXPECT_EQ(two->VoltageControlLoopRegulators->size(), 1u);
  gen->SetZX(0);
  EXPECT_FLOAT_EQ(gen->ZX(), 1e-5f);
}

TEST_F(TGenControl, CapabilityCurveInterpolatesAndHoldsItsEnds) {
  gen->CapabilityCurveAddPoint(1.0f, 0.3f, -0.3f);  // swapped on entry
  gen->CapabilityCurveAddPoint(0.0f, -0.5f, 0.5f);
  gen->UseCapCurve = true;
  ASSERT_EQ(gen->NumOfCapabilityPoints(), 2);
  const struct {
    float mw, minvar, maxvar;
  } cases[] = {{0.5f, -0.4f, 0.4f}, {1.5f, -0.3f, 0.3f}, {-0.1f, -0.5f, 0.5f}, {1.0f, -0.3f, 0.3f}};
  for (const auto& c : cases) {
    float lo = 0, hi = 0;
    gen->GetMVRLimits(c.mw, lo, hi);
    EXPECT_NEAR(lo, c.minvar, 1e-6) << c.mw;
    EXPECT_NEAR(hi, c.maxvar, 1e-6) << c.mw;
  }
  float lo = 0, hi = 0;
  gen->GetAbsoluteMVRLimits(lo, hi);
  EXPECT_FLOAT_EQ(lo, -0.5f);
  EXPECT_FLOAT_EQ(hi, 0.5f);
  // The MW reference carries the limits along.
  gen->SetMWRef(0.5);
  EXPECT_NEAR(gen->MaxVar(), 0.4, 1e-6);
  gen->DestroyCapabilityCurve();
  EXPECT_EQ(gen->NumOfCapabilityPoints(), 0);
  gen->InitializeVarLim();
  EXPECT_EQ(gen->NumOfCapabilityPoints(), 2);
}

TEST_F(TGenControl, WindPowerFactorModes) {
  gen->MWRef = 1.0f;
  gen->SetWindMachineControlPowerFactor(0.95);
  gen->SetWindMachineControlMode(wmcmPowerFactorUnsigned);
  EXPECT_NEAR(gen->MaxVar(), 0.32868, 1e-4);
  EXPECT_NEAR(gen->MinVar(), -0.32868, 1e-4);
  gen->SetMWRef(0);
  EXPECT_NEAR(gen->MaxVar(), 0.002, 1e-7);
  gen->MWRef = 1.0f;
  gen->SetWindMachineControlPowerFactor(-0.95);
  gen->SetWindMachineControlMode(wmcmPowerFactorSigned);
  EXPECT_NEAR(gen->MaxVar(), -0.32868, 1e-4);
  EXPECT_NEAR(gen->MinVar(), -0.32868, 1e-4);
  EXPECT_NEAR(gen->mvr, -0.32868, 1e-4);
  EXPECT_FALSE(gen->ONAVR());  // a pinned wind unit off the slack bus does not regulate
  const struct {
    double in, stored;
  } pfs[] = {{0.001, 0.01}, {-3, -1}, {-0.005, -0.01}, {0.9, 0.9}};
  for (const auto& c : pfs) {
    gen->SetWindMachineControlPowerFactor(c.in);
    EXPECT_DOUBLE_EQ(gen->fWindMachineControlPowerFactor, c.stored);
  }
}

TEST_F(TGenControl, TemporaryLimitsAndMakeUpLimit) {
  gen->SetMaxMW(1.0f);
  gen->SetMinMW(0.1f);
  gen->SetUsingTempMWLimits(1);
  EXPECT_FALSE(gen->IsUsingTempMWLimits());  // no limit changed yet
  gen->SetMaxMW(0.8f);
  EXPECT_TRUE(gen->IsUsingTempMWLimits());
  EXPECT_FLOAT_EQ(gen->OrgMaxMW(), 1.0f);
  gen->SetUsingTempMWLimits(0);
  EXPECT_FLOAT_EQ(gen->MaxMW(), 1.0f);
  EXPECT_FLOAT_EQ(gen->MinMW(), 0.1f);

  gen->SetMaxMW(2.0f);
  gen->SetCTGMakeUpGenMaxPercent(0.5f);
  EXPECT_FLOAT_EQ(gen->CTGMakeUpGenMax, 1.0f);
  EXPECT_FLOAT_EQ(gen->GetCTGMakeUpGenMaxPercent(), 0.5f);
  gen->SetCTGMakeUpGenMax(-3);
  EXPECT_FLOAT_EQ(gen->CTGMakeUpGenMax, -1.0f);
}

TEST_F(TGenControl, MvarLimitWritesEndTheOffAVRStateOnlyOnChange) {
  gen->SetMaxVar(0.2f);
  gen->SetMinVar(0.2f);
  gen->setoffAVR = true;
  gen->SetMaxVar(0.2f);
  EXPECT_TRUE(gen->setoffAVR);
  gen->SetMaxVar(0.3f);
  EXPECT_FALSE(gen->setoffAVR);
}

TEST_F(TGenControl, OPFLimitBindingsRelease) {
  gen->fOPFReserveMinLimitIsBinding = 1;
  EXPECT_TRUE(gen->SetMWMinLimitBinding(0.05, 0.03, 95));
  EXPECT_FALSE(gen->SetMWMinLimitBinding(0.1, 0.03, 95));
  EXPECT_EQ(gen->fOPFReserveMinLimitIsBinding, 0);
  gen->fOPFReserveMaxLimitIsBinding = 1;
  EXPECT_TRUE(gen->SetMWMaxLimitBinding(0.99, 1.0, 95));
  EXPECT_FALSE(gen->SetMWMaxLimitBinding(0.9, 1.0, 95));
  gen->fOPFReserveMaxLimitIsBinding = 2;
  EXPECT_TRUE(gen->SetMWMaxLimitBinding(0, 1.0, 95));
}

TEST_F(TGenControl, RoundVarsToANearLimit) {
  gen->SetMaxVar(1.0f);
  gen->SetMinVar(-1.0f);
  const struct {
    float in, out;
  } cases[] = {{0.997f, 0.997f}, {0.999f, 1.0f}, {-0.999f, -1.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    gen->mvr = c.in;
    gen->RoundVarsToLimitIfNearLimit();
    EXPECT_FLOAT_EQ(gen->mvr, c.out) << c.in;
  }
}

TEST_F(TGenControl, LineDropCompensationAndRegulatedBus) {
  TBus* two = ps.PSFindBus(2);
  gen->SetRegBusSpecified(two);
  b.Gen(1, "2", 10, 50);
  TGen* other = b.LastGen();
  gen->SetXLineDropComp(0);
  EXPECT_FLOAT_EQ(gen->GetXLineDropComp(), 1e-4f);
  gen->SetXLineDropComp(-0.00005f);
  EXPECT_FLOAT_EQ(gen->GetXLineDropComp(), -1e-4f);
  gen->SetXLineDropComp(0.02f);
  EXPECT_FLOAT_EQ(other->GetXLineDropComp(), 0.02f);  // shared by the bus's generators
  SetZBRThresholdValue(0.0002);
  gen->SetUseLineDropComp(gldcsYes);
  gen->SetXLineDropComp(1e-4f);
  EXPECT_EQ(gen->RegBusUsed(), bus);
  EXPECT_FALSE(gen->GenIsOnLineDropCompVoltageControl());
  gen->SetXLineDropComp(0.05f);
  EXPECT_EQ(gen->RegBusUsed(), two);
  EXPECT_TRUE(gen->GenIsOnLineDropCompVoltageControl());
  EXPECT_EQ(gen->RegBusYbsPos(), two->fybspos);
}

TEST_F(TGenControl, OscillationGuardLogsOnceAtTheLimitAndLeavesAVR) {
  std::vector<std::string> lines;
  gLogLines = &lines;
  TMessageLogSink before = MessageLogSink();
  SetMessageLogSink(&CollectLine);
  for (int i = 1; i <= 4; ++i) gen->FixVarLimOscillations();
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(gen->AVRAble());
  gen->FixVarLimOscillations();
  SetMessageLogSink(before);
  gLogLines = nullptr;
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(gen->AVRAble());
  EXPECT_EQ(gen->OscCnt, 5);
}

TEST_F(TGenControl, OnAVRAndInitialOffAVR) {
  bus->fMyCat = 3;  // slack
  gen->fAvrable = false;
  EXPECT_TRUE(gen->ONAVR());
  ps.POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE = true;
  EXPECT_FALSE(gen->ONAVR());
  ps.POWERSYSTEM_FORCE_ALL_GENS_NO_VAR_CHANGE = false;
  EXPECT_TRUE(gen->RMPCT(true, 10) == 0);
  gen->RMPCTSet(5);
  EXPECT_FLOAT_EQ(gen->RMPCT(false, 10), 10);

  gen->InitializeSetOffAVR();  // not AVR-able: nothing
  EXPECT_FALSE(gen->setoffAVR);
  gen->fAvrable = true;
  gen->SetMaxVar(0.5f);
  gen->SetMinVar(-0.5f);
  gen->mvr = 0.50005f;
  gen->InitializeSetOffAVR();
  EXPECT_TRUE(gen->setoffAVR);
  EXPECT_FLOAT_EQ(gen->mvr, 0.5f);
  gen->setoffAVR = false;
  gen->SetMaxVar(0);
  gen->SetMinVar(0);
  gen->mvr = 0;
  gen->InitializeSetOffAVR();
  EXPECT_TRUE(gen->setoffAVR);
  gen->SetAVRAble(false);
  EXPECT_FALSE(gen->setoffAVR);
}

TEST_F(TGenControl, SlackSetpointMovesTheBusVoltage) {
  bus->fMyCat = 3;
  bus->fangle = 0.1;
  gen->ChangeVoltSet(1.02f);
  EXPECT_DOUBLE_EQ(bus->fvolt, static_cast<double>(1.02f));
  EXPECT_NEAR(bus->fe, bus->fvolt * std::cos(0.1), 1e-9);
  gen->ChangeVoltSet(-1);
  EXPECT_FLOAT_EQ(gen->GetVoltSet(), 1.02f);
}

TEST_F(TGenControl, ChangeMWRefUnderRampAndLimits) {
  gen->MWRef = 0.5f;
  gen->SetMaxMW(0.8f);
  gen->SetMinMW(0.0f);
  TTavMiscOptions::setEnforceRampLimits(true);
  gen->mwuprate = 0.01f;
  gen->mwdownrate = 0.02f;
  EXPECT_NEAR(gen->ChangeMWRef(0.2, gmleIgnore, 5, false), 0.05, 1e-6);
  EXPECT_NEAR(gen->ChangeMWRef(0.2, gmleIgnore, -1, false), 0.2, 1e-6);
  TTavMiscOptions::setEnforceRampLimits(false);
  const struct {
    float start, minMW, maxMW;
    double del;
    TGenMWLimitEnforcementType how;
    double answer;
  } cases[] = {
      {0.5f, 0.0f, 0.8f, 1.0, gmleForce, 0.3},
      {0.5f, 0.9f, 0.8f, 1.0, gmleForce, 1.0},  // inverted limits limit nothing
      {0.5f, 0.0f, 0.8f, 1.0, gmleCheck, 0.3},
      {0.1f, 0.0f, 0.8f, 0.0, gmleForceEconomicMin, 0.2},
      {0.5f, 0.0f, 0.8f, 1.0, gmleForceEconomicMax, 0.1},
  };
  gen->SetEconomicMinMW(0.3f);
  gen->SetEconomicMaxMW(0.6f);
  for (const auto& c : cases) {
    gen->MWRef = c.start;
    gen->SetMinMW(c.minMW);
    gen->SetMaxMW(c.maxMW);
    EXPECT_NEAR(gen->ChangeMWRef(c.del, c.how, -1, false), c.answer, 1e-6) << int(c.how);
  }
  // At the slack bus the check limits only when asked, and says so.
  bus->fMyCat = 3;
  gen->MWRef = 0.5f;
  gen->SetMinMW(0);
  bool enforced = true;
  EXPECT_NEAR(gen->ChangeMWRefWithSlackLimitEnforced(1, gmleCheck, -1, false, enforced), 1.0, 1e-6);
  EXPECT_FALSE(enforced);
  gen->MWRef = 0.5f;
  EXPECT_NEAR(gen->ChangeMWRefWithSlackLimitEnforced(1, gmleCheck, -1, true, enforced), 0.3, 1e-6);
  EXPECT_TRUE(enforced);
}

TEST_F(TGenControl, StatusChangesAndTerminalValues) {
  gen->SetMinMW(0.2f);
  gen->MWRef = 0.5f;
  gen->mvr = 0.1f;
  bool needed = false;
  float change = 0;
  gen->OpenOrCloseForCTGAction(needed, 0, change);
  EXPECT_TRUE(needed);
  EXPECT_NEAR(change, -0.5, 1e-6);
  EXPECT_TRUE(gen->RecentStatusChange);
  EXPECT_TRUE(ps.UpdateDerivedStatus);
  EXPECT_EQ(gen->TermMW(false), 0);
  EXPECT_FLOAT_EQ(gen->TermMW(true), 0.5f);
  EXPECT_EQ(gen->TermMvr(false), 0);
  EXPECT_EQ(gen->DeviceTotalMVACapacityPU(false, false), 0);
  EXPECT_FALSE(gen->ChangeStatus(0));
  TTavMiscOptions::setEnforceRampLimits(true);
  EXPECT_TRUE(gen->ChangeStatus(1));
  EXPECT_FLOAT_EQ(gen->MWRef, 0.2f);  // a unit coming on starts at its minimum
  EXPECT_DOUBLE_EQ(gen->DeviceTotalMVACapacityPU(false, false), 1.0);
  ps.GenAccelPowerMode = 1;
  gen->mwaccel = 0.05f;
  EXPECT_NEAR(gen->TermMW(false), 0.15, 1e-6);
  ps.GenAccelPowerMode = 0;
  bus->fstatus = 0;
  EXPECT_FALSE(gen->Online(false));
}

TEST_F(TGenControl, ReservesAndParticipation) {
  gen->SetMaxMW(1.0f);
  gen->SetMinMW(0.2f);
  gen->MWRef = 1.1f;
  gen->SetMaxVar(0.5f);
  gen->SetMinVar(-0.5f);
  gen->mvr = 0.6f;
  EXPECT_NEAR(gen->Reserves(1, false), -0.1, 1e-6);
  EXPECT_EQ(gen->ReservesWithinLimits(1, false), 0);
  EXPECT_EQ(gen->MVRReserves(1), 0);
  EXPECT_NEAR(gen->MVRReserves(-1), 1.1, 1e-6);
  EXPECT_FALSE(gen->hasReservesInDirection(1));
  EXPECT_TRUE(gen->hasReservesInDirection(-1));
  gen->MWRef = 0.6f;
  gen->SetParFacForPVCurves();
  EXPECT_FLOAT_EQ(gen->parfac, static_cast<float>(1.02 * 1.0f) - 0.6f);
  gen->MWRef = 1.05f;
  gen->SetParFacForPVCurves();
  EXPECT_EQ(gen->parfac, 0);
  gen->parfac = 3;
  gen->MWRef = 1.0f;
  EXPECT_EQ(gen->GetParFac(1), 0);  // at its maximum, enforced
  EXPECT_EQ(gen->GetParFac(-1), 3);
  gen->fAGCable = false;
  EXPECT_EQ(gen->TotalParFac(true, gltNone), 0);
  EXPECT_EQ(gen->TotalParFac(false, gltMaxLim), 0);
  EXPECT_EQ(gen->TotalParFac(false, gltMinLim), 3);
  gen->mvr = 0.1f;
  EXPECT_FLOAT_EQ(static_cast<float>(gen->ChangeMvar(1.0f)), 0.4f);
}

TEST_F(TGenControl, KeyOrderingAndCopy) {
  b.Bus(5, "FIVE").Gen(5, " 1", 10, 50);
  TGen* g5 = b.LastGen();
  EXPECT_EQ(g5->whoAmI(idNum, 0), ps.PSFindBus(5)->whoAmI(idNum, 0) + " #1");
  EXPECT_LT(gen->whoAmINumericCompare(*g5), 0);
  EXPECT_GT(g5->whoAmINumericCompare(*gen), 0);
  EXPECT_EQ(gen->FindInNewPS(&ps), gen);

  gen->CapabilityCurveAddPoint(0, -0.1f, 0.1f);
  gen->parfac = 4;
  gen->SetZX(-1e-6f);
  EXPECT_FLOAT_EQ(gen->ZX(), 1e-5f);
  g5->Assign(*gen);
  EXPECT_EQ(g5->fID, gen->fID);
  EXPECT_EQ(g5->parfac, 4);
  ASSERT_TRUE(g5->VarLim);
  EXPECT_EQ(g5->VarLim->Item(0)->getGenVarLimGen(), g5);  // a deep copy owned by the copy
  EXPECT_NE(g5->VarLim->Item(0), gen->VarLim->Item(0));
}

TEST_F(TGenControl, RescaleAndJoin) {
  gen->SetMaxMW(1.0f);
  gen->SetXLineDropComp(0.02f);
  gen->CapabilityCurveAddPoint(1.0f, -0.4f, 0.4f);
  gen->ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(gen->MaxMW(), 0.5f);
  EXPECT_FLOAT_EQ(gen->GetXLineDropComp(), 0.04f);
  EXPECT_FLOAT_EQ(gen->VarLim->Item(0)->fmaxvar, 0.2f);

  b.Gen(1, "2", 10, 50);
  TGen* dest = b.LastGen();
  const struct {
    float srcMin, destMin, joinedMin;
  } cases[] = {{0, 0, 0}, {0.2f, 0.5f, 0.2f}, {-0.1f, -0.2f, -0.3f}};
  for (const auto& c : cases) {
    gen->SetMinMW(c.srcMin);
    dest->SetMinMW(c.destMin);
    gen->JoinGen(dest);
    EXPECT_FLOAT_EQ(dest->MinMW(), c.joinedMin);
  }
  gen->JoinGen(nullptr);
}

TEST_F(TGenControl, ChangeBusFollowsTheBusArea) {
  b.Area(2, "TWO").Bus(3, "THREE", 138, 2);
  TBus* three = ps.PSFindBus(3);
  EXPECT_FALSE(gen->ChangeBus(nullptr, nullptr));
  ASSERT_TRUE(gen->ChangeBus(three, nullptr));
  EXPECT_EQ(gen->TheBus, three);
  EXPECT_EQ(gen->RegBusSpecified(), three);  // it regulated its own bus
  EXPECT_EQ(three->FindGen("1"), gen);
  EXPECT_EQ(bus->FindGen("1"), nullptr);
  EXPECT_EQ(gen->GetShuntObjectArea(), three->BusArea);
  EXPECT_EQ(gen->PRIVATE_ShuntObjectAreanum, 2);
  // A unit kept in another area stays there.
  gen->SetShuntObjectArea(ps.FindArea(1), false);
  ASSERT_TRUE(gen->ChangeBus(bus, bus));
  EXPECT_EQ(gen->GetShuntObjectArea(), ps.FindArea(1));
}

TEST_F(TGenControl, UnitCommitmentDataAndFastStartText) {
  gen->SetUCOption(TGen::kMustRunBit, false);
  EXPECT_EQ(gen->fTheUCData, nullptr);  // storing false makes no record
  gen->SetUCValue(&TGenUC::fStartUpCostWarm, 100);
  gen->SetUCValue(&TGenUC::fStartUpCostCold, 400);
  gen->SetUCValue(&TGenUC::fMinDownTime, 4);
  gen->SetUCValue(&TGenUC::fColdStartTime, 10);
  const struct {
    float down, cost;
  } costs[] = {{3, 100}, {4, 100}, {7, 250}, {10, 400}, {12, 400}};
  for (const auto& c : costs) EXPECT_FLOAT_EQ(gen->StartUpCost(c.down), c.cost) << c.down;
  gen->SetUCValue(&TGenUC::fMinUpTime, 3);
  gen->SetUCValue(&TGenUC::fMinDownTime, 2);
  gen->SetUCValue(&TGenUC::fColdStartTime, 8);
  int cold = 0, warm = 0, up = 0;
  gen->UCGetNumberOfStates(1, 5, cold, warm, up);
  EXPECT_EQ(up, 4);
  EXPECT_EQ(warm, 3);
  EXPECT_EQ(cold, 5);
  gen->UCGetNumberOfStates(0, 5, cold, warm, up);
  EXPECT_EQ(cold + warm + up, 3);
  EXPECT_TRUE(gen->HasUCData());

  const struct {
    bool init, final, round;
    const char* text;
  } texts[] = {{false, false, false, ""},
               {false, true, false, "Set on by OPF"},
               {true, false, false, "Set off by OPF"},
               {false, true, true, "Set on and rounded up to min MW by OPF"},
               {true, true, true, "Rounded up to min MW by OPF"},
               {true, false, true, "Rounded off by OPF"}};
  for (const auto& c : texts) {
    gen->SetOPFFlag(TGen::kFastStartInitBit, c.init);
    gen->SetOPFFlag(TGen::kFastStartFinalBit, c.final);
    gen->SetOPFFlag(TGen::kFastStartRoundBit, c.round);
    EXPECT_EQ(gen->OPFFastStartStatusString(), c.text);
  }
}

TEST_F(TGenControl, ReportLineFlagsAndOpenUnits) {
  double mw = 0, mvar = 0;
  gen->SetMaxVar(0.3f);
  gen->SetMinVar(-0.3f);
  gen->mvr = 0.3f;
  gen->setoffAVR = true;  // held at its limit, not regulating
  std::string line = gen->Pout(otPresent, 1, false, mw, mvar, false);
  EXPECT_EQ(line.substr(0, 13), " GENERATOR 1 ");
  EXPECT_NEAR(mvar, 0.3, 1e-6);
  EXPECT_NEAR(mw, 0.5, 1e-6);
  EXPECT_NE(line.find("H"), std::string::npos) << line;
  EXPECT_EQ(line.find("(OPEN)"), std::string::npos);
  gen->mvr = -0.3f;
  EXPECT_NE(gen->Pout(otPresent, 1, false, mw, mvar, false).find("L"), std::string::npos);
  gen->fGstatus = 0;
  line = gen->Pout(otPresent, 1, false, mw, mvar, false);
  EXPECT_EQ(line.substr(line.size() - 7), " (OPEN)") << line;
  EXPECT_EQ(gen->Pout(otPresent, 1, true, mw, mvar, false).find("(OPEN)") != std::string::npos, true);
  EXPECT_EQ(gen->FaultPUAmps(0), 0);
}
