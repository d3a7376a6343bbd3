// The case's operations around a solution: the violation scan, contingency moves, LP OPF
// queries, cost-curve repair, cross-compound units, radial voltages and control reset.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/CrossCompound.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/branches/CaseInformation.h"
#include "objects/core/KsObjectServices.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/SolutionOptions.h"
#include "case/groups/Area.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "testing/KsTestFolder.h"

namespace {

class AroundSolutionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override { TTavSolutionDefaults::Live.PerUnitBase = 100; }
  void TearDown() override {
    TTavSolutionDefaults::Live.PerUnitBase = savedBase_;
    TCTGLiveRecord<0>::Live = saved_;
    TOPFDefaults::Live = savedOPF_;
  }
  int Count() const {
    int n = 0;
    for (const TLimitViol* v = ps.LimitViolHD; v; v = v->next) ++n;
    return n;
  }
  TPowerSystem ps{"around"};
  TCaseBuilder b{ps};
  TCTGLiveRecord<0> saved_ = TCTGLiveRecord<0>::Live;
  TOPFDefaults savedOPF_ = TOPFDefaults::Live;
  float savedBase_ = TTavSolutionDefaults::Live.PerUnitBase;
};

// ---- Violation scan

TEST_F(AroundSolutionTest, VoltageLimitsAreStrictAndLowBusesBecomeSuspects) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  struct Row {
    double v;
    bool low, high, suspect;
  } rows[] = {{0.9, false, false, false}, {0.85, true, false, false}, {1.1, false, false, false},
              {0.2, true, false, true}};
  for (int i = 0; i < 4; ++i) ps.Bus(i + 1)->fvolt = rows[i].v;
  ps.Bus(3)->fvolt = 1.15;
  rows[2].high = true;
  ps.CheckLimitViol(ksaPF, false, false, false, false, nullptr, 1, "");
  for (int i = 0; i < 4; ++i) {
    const TLimitViol* v = TPowerSystem::LimitViolFind(ps.Bus(i + 1), ps.LimitViolHD);
    EXPECT_EQ(v != nullptr, rows[i].low || rows[i].high) << i;
    if (v) {
      EXPECT_EQ(v->cat, rows[i].low ? lmVLow : lmVHigh);
      EXPECT_FLOAT_EQ(v->fvalue, static_cast<float>(ps.Bus(i + 1)->fvolt));
      EXPECT_FLOAT_EQ(v->flimit, rows[i].low ? 0.9f : 1.1f);
      EXPECT_FLOAT_EQ(v->fLimitScale, v->flimit);
      EXPECT_FALSE(v->DeterminedInitialCTGValue());
    }
  }
  EXPECT_EQ(Count(), 3);
  EXPECT_NE(ps.LimitViolTimeStamp, 0);
  ASSERT_TRUE(ps.lowVoltageSolutionSuspects);
  ASSERT_EQ(ps.lowVoltageSolutionSuspects->size(), 1u);
  EXPECT_EQ((*ps.lowVoltageSolutionSuspects)[0], ps.Bus(4));
  EXPECT_TRUE(ps.checkIfConvergedLow(ksaPF));

  // A second scan replaces the chain; the tail is the last record.
  ps.Bus(4)->fvolt = 1.0;
  ps.CheckLimitViol(ksaPF, false, false, false, false, nullptr, 1, "");
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(ps.LimitViolTL->next, nullptr);
  EXPECT_EQ(ps.LimitViolTL->therec, ps.Bus(3));
  EXPECT_FALSE(ps.lowVoltageSolutionSuspects);
  EXPECT_FALSE(ps.checkIfConvergedLow(ksaPF));
  TPowerSystem::DestroyLimitViol(ps.LimitViolHD, ps.LimitViolTL, ps.LimitViolTimeStamp);
  EXPECT_EQ(ps.LimitViolTL, nullptr);
  EXPECT_EQ(ps.LimitViolTimeStamp, 0);
}

TEST_F(AroundSolutionTest, ContingencyChangeRulesAndDisconnectedBuses) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  auto& opt = TCTGLiveRecord<0>::Live;
  opt.BCAlwaysMoreReporting = true;
  opt.BCLowVoltAlwaysMore = 0.05f;
  opt.BCNeverLessReporting = true;
  opt.BCHighVoltNeverLess = 0.05f;
  opt.WhatToDoWithBC = 1;
  opt.BCDiscBusReporting = true;
  opt.BCVoltChangesByPercentage = false;
  // Bus 1 fell by 0.08 but stays above its limit: a change violation.
  ps.Bus(1)->fInitialCTGValue = 1.0f;
  ps.Bus(1)->fvolt = 0.92;
  // Bus 2 rose above its limit by too little: dropped by the never-less rule.
  ps.Bus(2)->fInitialCTGValue = 1.09f;
  ps.Bus(2)->fvolt = 1.11;
  // Bus 3 is disconnected: no voltage record, one always-change record.
  ps.Bus(3)->fCTGConnectionStatus = 2;
  ps.Bus(3)->fvolt = 0;
  // Bus 4 rose far above its limit: kept and not a change violation.
  ps.Bus(4)->fInitialCTGValue = 1.0f;
  ps.Bus(4)->fvolt = 1.2;
  ps.CheckLimitViol(ksaCTG, false, false, false, false, nullptr, 1, "C1");
  const TLimitViol* v1 = TPowerSystem::LimitViolFind(ps.Bus(1), ps.LimitViolHD);
  ASSERT_NE(v1, nullptr);
  EXPECT_EQ(v1->cat, lmVLow);
  EXPECT_TRUE(v1->GetFlag(lvfIsChangeViolation));
  EXPECT_TRUE(v1->DeterminedInitialCTGValue());
  EXPECT_FLOAT_EQ(v1->InitialCTGValue, 1.0f);
  EXPECT_EQ(TPowerSystem::LimitViolFind(ps.Bus(2), ps.LimitViolHD), nullptr);
  const TLimitViol* v3 = TPowerSystem::LimitViolFind(ps.Bus(3), ps.LimitViolHD);
  ASSERT_NE(v3, nullptr);
  EXPECT_EQ(v3->cat, lmDisconnectedBus);
  EXPECT_TRUE(v3->GetFlag(lvfIsChangeViolation));
  const TLimitViol* v4 = TPowerSystem::LimitViolFind(ps.Bus(4), ps.LimitViolHD);
  ASSERT_NE(v4, nullptr);
  EXPECT_EQ(v4->cat, lmVHigh);
  EXPECT_FALSE(v4->GetFlag(lvfIsChangeViolation));
  EXPECT_EQ(Count(), 3);

  // Outside contingency context neither the change rules nor disconnected buses apply.
  ps.CheckLimitViol(ksaPF, false, false, false, false, nullptr, 1, "");
  EXPECT_EQ(TPowerSystem::LimitViolFind(ps.Bus(1), ps.LimitViolHD), nullptr);
  EXPECT_NE(TPowerSystem::LimitViolFind(ps.Bus(2), ps.LimitViolHD), nullptr);
  EXPECT_NE(TPowerSystem::LimitViolFind(ps.Bus(3), ps.LimitViolHD), nullptr);  // low voltage now
}

// ---- Contingency moves

TEST_F(AroundSolutionTest, LoadMovesKeepTheScaledMWAndCreateMarkedLoads) {
  b.Bus(1).Bus(2).Bus(3).Load(1, "1", 40, 20).Load(2, "1", 10, 0);
  TBusLoad* from = ps.Bus(1)->BusLoad;
  from->fmwscale = 2;
  ps.CTGMoveLoad(ps.Bus(1), ps.Bus(2), 0.5f, false, ptS, from->fsmw, 0, 0, from->fsmvr, 0, 0, true, nullptr);
  EXPECT_FLOAT_EQ(from->fsmw, 0.2f);
  EXPECT_FLOAT_EQ(from->fsmvr, 0.1f);
  EXPECT_FLOAT_EQ(ps.Bus(2)->BusLoad->fsmw, 0.1f + 0.4f);  // twice the moved nominal MW
  EXPECT_FLOAT_EQ(ps.Bus(2)->BusLoad->fsmvr, 0.1f);
  // An MW move from a source without MW does nothing.
  ps.CTGMoveLoad(ps.Bus(1), ps.Bus(2), 0.1f, true, ptP, 0, 0, 0, 0.1f, 0, 0, true, nullptr);
  EXPECT_FLOAT_EQ(from->fsmw, 0.2f);
  // A bus without loads gets one, marked as the contingency's.
  ps.CTGMoveLoad(nullptr, ps.Bus(3), 0.5f, false, ptS, from->fsmw, 0, 0, 0, 0, 0, true, from);
  ASSERT_NE(ps.Bus(3)->BusLoad, nullptr);
  EXPECT_TRUE(ps.Bus(3)->BusLoad->CreatedByCTG_CanBeDeletedDuringSystemRestore);
  EXPECT_FLOAT_EQ(from->fsmw, 0.1f);
  EXPECT_FLOAT_EQ(ps.Bus(3)->BusLoad->fsmw, 0.2f);  // scaled 2 at the source, 1 here
  // Nothing without a destination or a source.
  ps.CTGMoveLoad(nullptr, ps.Bus(3), 0.5f, false, ptS, 1, 0, 0, 0, 0, 0, true, nullptr);
  ps.CTGMoveLoad(ps.Bus(1), nullptr, 0.5f, false, ptS, 1, 0, 0, 0, 0, 0, true, nullptr);
  EXPECT_FLOAT_EQ(from->fsmw, 0.1f);
}

TEST_F(AroundSolutionTest, ShuntMovesTakeMvarAndTheProportionalMW) {
  b.Bus(1).Bus(2).Shunt(1, "1", 60).Shunt(2, "1", 0);
  TSwitchedSHunt* s1 = ps.Bus(1)->GetSwitchedShuntAtPos(0);
  const float q = s1->PRIVATE_NomValue;
  ps.CTGMoveShunt(ps.Bus(1), ps.Bus(2), q / 2, true, ptQ, 0, q, false, nullptr);
  EXPECT_NEAR(s1->PRIVATE_NomValue, q / 2, 1e-6);
  EXPECT_NEAR(ps.Bus(2)->GetSwitchedShuntAtPos(0)->PRIVATE_NomValue, q / 2, 1e-6);
  s1->PRIVATE_NomValueG = 10;
  ps.CTGMoveShunt(nullptr, ps.Bus(2), q / 4, true, ptS, 20, q / 2, false, s1);
  EXPECT_NEAR(s1->PRIVATE_NomValue, q / 4, 1e-5);
  EXPECT_NEAR(s1->PRIVATE_NomValueG, 0, 1e-5);
}

TEST_F(AroundSolutionTest, GenerationMovesShareTheSourceReductionAndSkipEmptyTargets) {
  b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 60, 200).Gen(1, "2", 20, 200).Gen(2, "1", 0, 200).Gen(3, "1", 50, 200);
  TGen* a = ps.FindGen(1, "1");
  TGen* c = ps.FindGen(1, "2");
  TGen* target = ps.FindGen(3, "1");
  // Half of the bus's 80 MW goes: each source gives in proportion, the target takes it all.
  ps.CTGMoveGen(ps.Bus(1), ps.Bus(3), 0.5f, false, ptS, 0.8f, 0, true, nullptr);
  EXPECT_NEAR(a->MWRef, 0.3, 1e-6);
  EXPECT_NEAR(c->MWRef, 0.1, 1e-6);
  EXPECT_NEAR(target->MWRef, 0.9, 1e-6);
  EXPECT_FALSE(a->fAGCable);
  // A target whose generators have no output takes nothing; the source still gives.
  ps.CTGMoveGen(nullptr, ps.Bus(2), 0.3f, true, ptP, 0.9f, 0, true, target);
  EXPECT_NEAR(target->MWRef, 0.6, 1e-6);
  EXPECT_EQ(ps.FindGen(2, "1")->MWRef, 0);
  // A source without in-service generators changes nothing.
  target->fGstatus = 0;
  const float before = a->MWRef;
  ps.CTGMoveGen(nullptr, ps.Bus(1), 0.5f, false, ptP, 0.9f, 0, true, target);
  EXPECT_EQ(a->MWRef, before);
  ps.ChangeGen(target, -100, false);
  EXPECT_EQ(target->fGstatus, 1);
  EXPECT_EQ(target->MWRef, 0);
  ps.ChangeGen(target, 0.7f, true);
  EXPECT_FLOAT_EQ(target->MWRef, 0.7f);
}

// ---- LP OPF queries

TEST_F(AroundSolutionTest, LPOPFGeneratorAndLoadLimitsAndMoney) {
  b.Bus(1).Gen(1, "1", 100, 100).Load(1, "1", 50, 0);
  TGen* g = ps.FindGen(1, "1");
  double v = 0, lo = 0, hi = 0;
  EXPECT_TRUE(ps.LPOPFGenMaxViol(g, v, lo, hi));  // at the maximum, within the margin
  g->MWRef = 0.9f;
  EXPECT_FALSE(ps.LPOPFGenMaxViol(g, v, lo, hi));
  g->SetMinMW(0.95f);
  EXPECT_TRUE(ps.LPOPFGenMinViol(g, false, v, lo, hi));
  TBusLoad* load = ps.Bus(1)->BusLoad;
  load->fMaxLoadMW = load->MW(true);
  EXPECT_FALSE(ps.LPOPFLoadMaxViol(load, v, lo, hi));
  load->fMaxLoadMW = 0.4f;
  EXPECT_TRUE(ps.LPOPFLoadMaxViol(load, v, lo, hi));
  EXPECT_EQ(TPowerSystem::StrMoney(12.5, 8, 2), "   12.50");
  TOPFDefaults::Live.EnforceMaxDFACTS = true;
  TOPFDefaults::Live.MaxDFACTSOPFNum = 0;
  EXPECT_TRUE(ps.LPOPFMaxDFACTSViol(v, hi));
  TOPFDefaults::Live.MaxDFACTSOPFNum = 1;
  EXPECT_FALSE(ps.LPOPFMaxDFACTSViol(v, hi));
  ps.SaveSCOPFMustInclude = true;
  TOPFDefaults::Live.SCOPFUseMustInclude = false;
  ps.SCOPFOuterLoopItr = 1;
  EXPECT_FALSE(ps.UseSCOPFLastMustInclude());
  ps.SCOPFOuterLoopItr = 2;
  EXPECT_TRUE(ps.UseSCOPFLastMustInclude());
}

TEST_F(AroundSolutionTest, LPOPFBusAngleTolerance) {
  b.Bus(1);
  TBus* bus = ps.Bus(1);
  bus->fOPFAngleSpecified = 0.1f;
  bus->fOPFAngleTolerance = 0.05f;
  double v = 0, lim = 0;
  bus->fangle = 0.12;
  EXPECT_FALSE(ps.LPOPFBusAngleViol(bus, v, lim));
  bus->fangle = 0.2;
  EXPECT_EQ(ps.LPOPFBusAngleViol(bus, v, lim), bus->ReportLimits(ksaLPOPF, false, true));
  TOPFDefaults::Live.DisableBusAngleEnforce = true;
  EXPECT_FALSE(ps.LPOPFBusAngleViol(bus, v, lim));
}

// ---- Cost curves and cross-compound units

TEST_F(AroundSolutionTest, CostCurvesResetByTheirConditionsAndCountedWhenNotBad) {
  b.Bus(1, "ONE").Gen(1, "1", 50, 100).Gen(1, "2", 50, 100).Gen(1, "3", 50, 100).Gen(1, "4", 50, 100);
  auto set = [&](const char* id, float bb, float c, float d, bool agc) {
    TGen* g = ps.FindGen(1, id);
    g->fCostModel = gcmtCubic;
    g->ioaFixedCost = 5;
    g->iob = bb;
    g->ioc = c;
    g->iod = d;
    g->VariableOMCost = 0;
    g->PRIVATE_fuelcost = 1;
    g->SetMinMW(0.1f);
    g->fAGCable = agc;
    return g;
  };
  TGen* good = set("1", 10, 0.01f, 0, true);
  TGen* crossing = set("2", -5, 0.05f, 0, true);  // negative at the minimum, positive at the maximum
  TGen* falling = set("3", -1, -0.01f, 0, true);  // negative and falling: bad
  TGen* offAGC = set("4", -1, -0.01f, 0, false);
  int good_ = 0, fixed = 0, broke = 0;
  ps.FixCostCurves(good_, fixed, broke, 0, 0, false);
  EXPECT_EQ(good_, 2);
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(broke, 0);
  EXPECT_FLOAT_EQ(good->iob, 10);
  EXPECT_FLOAT_EQ(crossing->ioaFixedCost, 0);
  EXPECT_FLOAT_EQ(crossing->iob, 1);
  EXPECT_FLOAT_EQ(crossing->ioc, 0.001f);
  EXPECT_FLOAT_EQ(falling->iob, 1);
  EXPECT_FLOAT_EQ(offAGC->iob, -1);
}

TEST_F(AroundSolutionTest, HighLowPairsShiftByTheNeighboursMaximum) {
  b.Bus(1, "ONE").Bus(2, "TWO").Gen(1, "H", 50, 100).Gen(2, "L", 50, 40);
  TGen* h = ps.FindGen(1, "H");
  h->fCostModel = gcmtCubic;
  h->iob = 2;
  h->ioc = 0.5f;
  h->fAGCable = true;
  int n1 = 0, n2 = 0, n3 = 0;
  ps.FixCostCurves(n1, n2, n3, 0, 0, false);
  EXPECT_FLOAT_EQ(h->iob, 2);
  ps.FixCostCurves(n1, n2, n3, 0, 0, true);  // the next generator is the partner, whatever its bus
  EXPECT_FLOAT_EQ(h->iob, 2 + 2 * 0.5f * 40);
}

TEST_F(AroundSolutionTest, CrossCompoundHalvesMergeIntoTheFirstUnit) {
  b.Bus(1).Gen(1, "1", 30, 100).Gen(1, "2", 20, 60).Bus(2).Gen(2, "1", 10, 10);
  TCrossCompoundIDList pairs;
  std::string text;
  pairs.AddIDPair("1", "2", text);
  ps.CombineCrossCompoundGens(&pairs);
  TGen* g = ps.FindGen(1, "1");
  TGen* q = ps.FindGen(1, "2");
  EXPECT_NEAR(g->MaxMW(), 1.6, 1e-6);
  EXPECT_NEAR(g->MWRef, 0.5, 1e-6);
  EXPECT_EQ(q->MWRef, 0);
  EXPECT_EQ(q->MaxMW(), 0);
  EXPECT_FALSE(q->fAGCable);
  EXPECT_NEAR(ps.FindGen(2, "1")->MaxMW(), 0.1, 1e-6);  // no partner there
  ps.CombineCrossCompoundGens(nullptr);                 // no pairs: nothing
  EXPECT_NEAR(g->MaxMW(), 1.6, 1e-6);
}

// ---- Radial voltages and control reset

TEST_F(AroundSolutionTest, RadialBusesTakeTheirFeedersVoltageInOnePass) {
  b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5);
  b.Line(1, 2, "1", 0, 0.1, 0).Line(1, 2, "2", 0, 0.1, 0);  // 2 hangs from 1 by two lossless lines
  b.Line(1, 4, "1", 0, 0.1, 0).Line(5, 4, "1", 0, 0.1, 0);  // 4 between two buses
  for (int i = 1; i <= 5; ++i) {
    ps.Bus(i)->fvolt = 1 - 0.01 * i;
    ps.Bus(i)->fangle = 0.01 * i;
    ps.Bus(i)->ToRectangular();
  }
  ps.CorrectVoltageAtAllRadialBuses();
  EXPECT_DOUBLE_EQ(ps.Bus(2)->fvolt, 0.99);
  EXPECT_DOUBLE_EQ(ps.Bus(2)->fangle, 0.01);
  EXPECT_DOUBLE_EQ(ps.Bus(3)->fvolt, 0.97);  // no connection: keeps its own
  EXPECT_DOUBLE_EQ(ps.Bus(4)->fvolt, 0.96);
}

TEST_F(AroundSolutionTest, ControlResetClearsCountersAndAllowsSwitchingAgain) {
  b.Bus(1).Bus(2).Gen(1, "1", 10, 100).Shunt(2, "1", 10).Transformer(1, 2, "1", 0, 0.1, 1.05);
  ps.Bus(1)->fOscHighLow = 1;
  ps.FindGen(1, "1")->OscCnt = 3;
  TSwitchedSHunt* s = ps.Bus(2)->GetSwitchedShuntAtPos(0);
  s->fOscCnt = 2;
  s->fprevdel = 0.5;
  s->PRIVATE_BooByte = 0b110;
  TTRLine* xf = b.LastLine();
  ASSERT_TRUE(xf->pxf);
  xf->pxf->OscCnt = 2;
  xf->pxf->PrevDel = 1;
  ps.InitAutomaticControlsGensOnly();
  EXPECT_EQ(ps.Bus(1)->fOscHighLow, 0);
  EXPECT_EQ(ps.FindGen(1, "1")->OscCnt, 0);
  EXPECT_EQ(s->fOscCnt, 2);
  ps.ResetAutomaticControlCounters();
  EXPECT_EQ(s->fOscCnt, 0);
  EXPECT_EQ(s->fprevdel, 0);
  EXPECT_EQ(s->PRIVATE_BooByte, 0b010);
  EXPECT_EQ(xf->pxf->OscCnt, 0);
  EXPECT_EQ(xf->pxf->PrevDel, 0);
}

// ---- Participation factors

TEST_F(AroundSolutionTest, ParticipationFactorsByRuleForAnAreaOrAll) {
  b.Area(1, "A").Area(2, "B").Bus(1, "", 138, 1).Bus(2, "", 138, 2).Gen(1, "1", 30, 100).Gen(2, "1", 20, 80);
  TGen* g1 = ps.FindGen(1, "1");
  TGen* g2 = ps.FindGen(2, "1");
  ps.GenSetParFac(false, nullptr, 0, 0, 2, 1);  // the area at position 2 only
  EXPECT_EQ(g1->parfac, 0);
  EXPECT_FLOAT_EQ(g2->parfac, 0.8f);
  ps.GenSetParFac(false, nullptr, 1, 0, 0, 0);
  EXPECT_FLOAT_EQ(g1->parfac, 0.7f);
  EXPECT_FLOAT_EQ(g2->parfac, 0.6f);
  ps.GenSetParFac(false, nullptr, 2, 3.5f, 1, 3);  // no such group kind: nothing
  EXPECT_FLOAT_EQ(g1->parfac, 0.7f);
  ps.GenSetParFac(false, nullptr, 2, 3.5f, 0, 0);
  EXPECT_FLOAT_EQ(g2->parfac, 3.5f);
}

TEST_F(AroundSolutionTest, ParticipationFactorFilesStopAtTheFirstBadLine) {
  b.Bus(5, "FIVE").Bus(6, "SIX").Gen(5, "1", 30, 100).Gen(6, "2", 20, 80);
  TGen* g5 = ps.FindGen(5, "1");
  TGen* g6 = ps.FindGen(6, "2");
  TTestFolder folder;
  auto write = [&](const std::string& text) {
    const std::string name = folder.File("parfac.csv");
    std::ofstream(name, std::ios::binary) << text;
    return name;
  };
  ClearAutomationMessages();
  struct Row {
    const char* text;
    bool ok;
    float f5, f6;
  } rows[] = {
      {"title\r\nBus NUMBERS\r\n5,1,0.5\r\n\r\n 6 , 2 , 0.25 \r\n7,1,9\r\n", true, 0.5f, 0.25f},
      {"Bus Names and Numbers\nfive,1,1.5\nSIX,2,2e-1\n", true, 1.5f, 0.2f},
      {"NUMBERS\n5,1,3\n6,2,0.5abc\n", false, 3, 0},
      {"NUMBERS\n5,1,3\n6,2,0.5,7\n", false, 3, 0},
      {"NUMBERS\n5;1;3\n", false, 0, 0},
      {"NUMBERS\n5,1\n", false, 0, 0},
      {"NUMBERS\nfive,1,4\n", false, 0, 0},
      {"no header at all\n5,1,3\n", false, 0, 0},
  };
  for (const Row& r : rows) {
    g5->parfac = g6->parfac = 0;
    EXPECT_EQ(ps.ReadParFacFromFile(write(r.text), false), r.ok) << r.text;
    EXPECT_FLOAT_EQ(g5->parfac, r.f5) << r.text;
    EXPECT_FLOAT_EQ(g6->parfac, r.f6) << r.text;
  }
  EXPECT_TRUE(GetAutomationMessages().empty());
  EXPECT_THROW(ps.ReadParFacFromFile(folder.File("missing.csv"), false), EFOpenError);
  g5->fAGCable = false;
  ASSERT_TRUE(ps.ReadParFacFromFile(write("NUMBERS\n5,1,2\n"), true));
  EXPECT_TRUE(g5->fAGCable);
  ASSERT_NE(g5->GetShuntObjectArea(), nullptr);
  EXPECT_EQ(g5->GetShuntObjectArea()->ControlStatus, acPFactor);
}

}  // namespace

namespace {
struct TCollectedLines : IKsAuxLineWriter {
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

TEST(CaseTitles, TitleLineThenTheCaseHeader) {
  RegisterObjectsCore();
  RegisterCase();
  TPowerSystem ps{"titles"};
  if (!ps.KsCaseInformation) ps.KsCaseInformation.reset(new TKsCaseInformation(&ps));
  auto* info = KsDynCast<TKsCaseInformation>(ps.KsCaseInformation.get());
  ASSERT_NE(info, nullptr);
  if (!info->KsCaseHeader) info->KsCaseHeader.reset(new TKsCaseHeader());
  info->KsCaseHeader->CaseHeader = {"First header line", "Second"};
  TCollectedLines out;
  ps.WriteCaseTitles(out, "case.ksb");
  ASSERT_EQ(out.lines.size(), 3u);
  EXPECT_EQ(out.lines[0].substr(0, 23), "Kestrom Tavrin         ");
  EXPECT_EQ(out.lines[0].substr(out.lines[0].size() - 16), "  Case: case.ksb");
  EXPECT_EQ(out.lines[1], "First header line");
  EXPECT_EQ(out.lines[2], "Second");
}
}  // namespace

namespace {
TEST_F(AroundSolutionTest, InterfacesAreJudgedAgainstTheLimitOfTheirFlowsDirection) {
  b.Bus(1).Bus(2).Line(1, 2, "1", 0, 0.1, 0);
  TTRLine* line = b.LastLine();
  BranchLimitArray limits{};
  limits.fill(0.5f);
  auto* inf = new TInterface(&ps, 1, "Tie", limits);
  ps.InsertInterface(inf);
  inf->AddElement(iekBranch, line, line->pfbs, false, true, 1);
  inf->MonitorRegardlessOfAreaAndLimitSet = true;  // the branch's own report test is not asked
  auto flowOf = [&](double angle) {
    ps.Bus(2)->fangle = angle;
    ps.Bus(2)->ToRectangular();
    ps.CheckLimitViol(ksaPF, false, false, false, false, nullptr, 1, "");
    return static_cast<double>(inf->GetFlowTotal(false, true, false));
  };
  ASSERT_GT(flowOf(-0.08), 0.5);  // about 0.8 per unit from bus 1 to bus 2
  const TLimitViol* v = TPowerSystem::LimitViolFind(inf, ps.LimitViolHD);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->cat, lmInterface);
  EXPECT_NEAR(v->flimit, 50, 1e-3);
  EXPECT_GT(v->fvalue, 50);
  ASSERT_LT(flowOf(0.04), 0);  // -0.4: within the limit
  EXPECT_EQ(TPowerSystem::LimitViolFind(inf, ps.LimitViolHD), nullptr);
  // Monitored both ways, a reversed flow is judged against the negative limit.
  inf->SetMonitoringBothDirections(true);
  ASSERT_LT(flowOf(0.08), -0.5);
  v = TPowerSystem::LimitViolFind(inf, ps.LimitViolHD);
  ASSERT_NE(v, nullptr);
  EXPECT_LT(v->flimit, 0);
  EXPECT_LT(v->fvalue, v->flimit);
}
}  // namespace
