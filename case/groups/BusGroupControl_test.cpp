// Bus groups on the 30-bus case: tie records and flows, statistics of member buses,
// generation ranges and set points, and economic dispatch of an area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {

// The case's options as a study has them: a 100 MVA base and generator limits enforced.
class WithCaseOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionDefaults::Live.PerUnitBase = 100;
    TTavSolutionDefaults::Live.EnforceGenLimits = true;
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }

 private:
  TTavSolutionDefaults saved_;
};

// Angles that make every branch of the case carry flow.
void SpreadAngles(TPowerSystem& ps) {
  for (std::int32_t n = 1; n <= 30; ++n) {
    TBus* bus = ps.PSFindBus(n);
    bus->fangle = -0.01 * n;
    bus->fe = bus->fvolt * std::cos(bus->fangle);
    bus->ff = bus->fvolt * std::sin(bus->fangle);
  }
}

std::vector<std::int32_t> Numbers(const std::vector<TBusGroup*>& groups) {
  std::vector<std::int32_t> out;
  for (const TBusGroup* g : groups) out.push_back(g->fnum);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

using BusGroupTies = WithCaseOptions;
using BusGroupStatistics = WithCaseOptions;
using BusGroupGenControl = WithCaseOptions;
using AreaDispatch = WithCaseOptions;

TEST_F(BusGroupTies, Case30AreasTieRecordsNeighboursAndDirections) {
  auto ps = MakeCase30();
  ps->UpdateAreaZoneTielinesIfNeeded();
  // Area 1 meets area 2 over 4-12, 9-11, 10-17, 10-20 and area 3 over 6-28, 8-28, 10-21,
  // 10-22; areas 2 and 3 also meet over 15-23.
  struct Case {
    std::int32_t area;
    int ties;
    std::vector<std::int32_t> neighbours;
  };
  for (const Case& c : {Case{1, 8, {2, 3}}, Case{2, 5, {1, 3}}, Case{3, 5, {1, 2}}}) {
    SCOPED_TRACE(c.area);
    TArea* area = ps->FindArea(c.area);
    EXPECT_EQ(area->TiePntsCount(), c.ties);
    EXPECT_EQ(area->TiePnt(-1), nullptr);
    EXPECT_EQ(area->TiePnt(c.ties), nullptr);
    std::vector<TBusGroup*> neighbours;
    area->TieNeighbors(neighbours);
    EXPECT_EQ(Numbers(neighbours), c.neighbours);
    std::vector<TTRLine*> lines;
    area->BGGetListOfACTieLines(lines, nullptr);
    EXPECT_EQ(static_cast<int>(lines.size()), c.ties);
    // Every branch from-end metered: the record of the group holding the from bus is +1.
    for (int i = 0; i < area->TiePntsCount(); ++i) {
      const TTieLine* tie = area->TiePnt(i);
      const auto* line = KsDynCast<TTRLine>(tie->TheTieLine);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(tie->fdir, line->pfbs->BusArea == area ? 1 : -1);
    }
  }
  // Loads and generators are no ties while they stay in their bus's area.
  std::vector<TTieLine*> devices;
  ps->FindArea(1)->BGGetListOfTieLinesOfTypes(devices, kTieMaskGens | kTieMaskLoads, nullptr);
  EXPECT_TRUE(devices.empty());
}

TEST_F(BusGroupTies, GeneratorAssignedToAnotherAreaIsATieOfBoth) {
  auto ps = MakeCase30();
  TArea* one = ps->FindArea(1);
  TArea* two = ps->FindArea(2);
  TGen* gen = ps->FindGen(5, "1");
  gen->PRIVATE_ShuntObjectAreanum = 2;  // its bus stays in area 1
  ps->InvalidateAreaZoneTieLinesAreUpToDate();
  ps->UpdateAreaZoneTielinesIfNeeded();
  ASSERT_EQ(gen->GetShuntObjectArea(), two);
  one->AddTieline(ltgen, gen, gen->TheBus);
  two->AddTieline(ltgen, gen, gen->TheBus);
  std::vector<TTieLine*> inOne, inTwo;
  one->BGGetListOfTieLinesOfTypes(inOne, kTieMaskGens, nullptr);
  two->BGGetListOfTieLinesOfTypes(inTwo, kTieMaskGens, nullptr);
  ASSERT_EQ(inOne.size(), 1u);
  ASSERT_EQ(inTwo.size(), 1u);
  EXPECT_EQ(inOne[0]->fdir, 1);
  EXPECT_EQ(inTwo[0]->fdir, -1);
  EXPECT_EQ(one->OtherBusGroup(inOne[0]), two);
  EXPECT_EQ(two->OtherBusGroup(inTwo[0]), one);
  // The AC selection leaves the generator out; the full selection takes it.
  std::vector<TTieLine*> all;
  one->BGGetListOfAllTieLinesIncludingShunts(all, nullptr);
  EXPECT_EQ(all.size(), 9u);
  EXPECT_EQ(one->BGGetFirstTieLineOfTypes(kTieMaskGens, nullptr, false), inOne[0]);
}

TEST_F(BusGroupTies, InterchangeIsTheSumOfFlowsToNeighboursAndBalancesOverTheCase) {
  auto ps = MakeCase30();
  SpreadAngles(*ps);
  ps->UpdateAreaZoneTielinesIfNeeded();
  for (TPowerType kind : {ptP, ptQ}) {
    SCOPED_TRACE(static_cast<int>(kind));
    double total = 0;
    for (std::int32_t a = 1; a <= 3; ++a) {
      TArea* area = ps->FindArea(a);
      std::vector<TBusGroup*> neighbours;
      area->TieNeighbors(neighbours);
      double toNeighbours = 0;
      for (const TBusGroup* n : neighbours) {
        float flow = 0;
        area->FlowToBusGroup(n, false, flow, kind);
        toNeighbours += flow;
      }
      const float interchange = area->Interchange(kind, false);
      EXPECT_NEAR(interchange, toNeighbours, 1e-5);
      EXPECT_NEAR(area->GetInt(otPresent, kind, false), interchange, 1e-6);
      total += interchange;
    }
    // Each tie counts once as export and once as import, at the same metered end.
    EXPECT_NEAR(total, 0, 1e-5);
  }
}

TEST_F(BusGroupTies, InterchangeIsTheFlowOutAtEachTiesMeteredEnd) {
  auto ps = MakeCase30();
  SpreadAngles(*ps);
  // Branch 8-28 metered at its to end (area 3's side).
  ps->FindLineFast(8, 28, "1")->FromEndMetered = false;
  ps->UpdateAreaZoneTielinesIfNeeded();
  for (std::int32_t a = 1; a <= 3; ++a) {
    SCOPED_TRACE(a);
    TArea* area = ps->FindArea(a);
    double expectedP = 0, expectedQ = 0;
    for (TTRLine* line = ps->Lines; line != nullptr; line = line->next) {
      const bool fromIn = line->pfbs->BusArea == area, toIn = line->ptbs->BusArea == area;
      if (fromIn == toIn) continue;
      TBus* meter = line->FromEndMetered ? line->pfbs : line->ptbs;
      double p = 0, q = 0;
      line->PQ(meter, p, q, false);
      const double sign = (meter->BusArea == area) ? 1 : -1;  // flow into the line at the meter
      expectedP += sign * p;
      expectedQ += sign * q;
    }
    EXPECT_NE(expectedP, 0);
    EXPECT_NEAR(area->Interchange(ptP, false), expectedP, 1e-4);
    EXPECT_NEAR(area->Interchange(ptQ, false), expectedQ, 1e-4);
  }
}

TEST_F(BusGroupTies, OpenTiesCountInInterchangeButNotAsFlowToANeighbour) {
  auto ps = MakeCase30();
  ps->UpdateAreaZoneTielinesIfNeeded();
  TArea* two = ps->FindArea(2);
  TArea* three = ps->FindArea(3);
  // 15-23 is the only tie between areas 2 and 3.
  TTRLine* line = ps->FindLineFast(15, 23, "1");
  ASSERT_NE(line, nullptr);
  line->fStatus = 0;
  float flow = 1;
  EXPECT_FALSE(two->FlowToBusGroup(three, false, flow, ptP));
  EXPECT_EQ(flow, 0);
  bool one = true, all = true;
  two->ShareTieLines(three, one, all);
  EXPECT_FALSE(one);
}

// ---------------------------------------------------------------------------------------
// Statistics

TEST_F(BusGroupStatistics, TableOfStatisticsOverThreeBuses) {
  auto ps = MakeCase30();
  TSubstation sub;
  const std::int32_t buses[] = {12, 14, 15};  // no generators; the list holds them as 15, 14, 12
  const double volts[] = {1.02, 0.98, 1.00};
  const double costs[] = {10, 20, 30};
  const float sens[] = {0.5f, -0.5f, 0.3f};  // -0.5 comes first in member order
  for (int i = 0; i < 3; ++i) {
    TBus* b = ps->PSFindBus(buses[i]);
    b->fvolt = volts[i];
    b->fangle = -0.1 * (i + 1);
    b->fMWMarginalCost = costs[i];
    b->fGenericSensP = sens[i];
    sub.AddBus(b);
  }
  const double deg = 180 / 3.14159265358979323846;
  struct Case {
    TSGFieldType field;
    double expected;
  };
  const Case cases[] = {
      {ksfield::BGMinPUVolt, 0.98},          {ksfield::BGMaxPUVolt, 1.02},
      {ksfield::BGAVGPUVolt, 1.00},          {ksfield::BGLambdaAvg, 20},
      {ksfield::BGLambdaSD, std::sqrt(200.0 / 3)}, {ksfield::BGLambdaMin, 10},
      {ksfield::BGLambdaMax, 30},            {ksfield::BGMinVoltRad, -0.3},
      {ksfield::BGMaxVoltDeg, -0.1 * deg},   {ksfield::BGAvgVoltDeg, -0.2 * deg},
      {ksfield::BGMaxMagGenericSensP, -0.5}, {ksfield::BGMinNominalKV, 33},
      {ksfield::BGMaxGenericSensP, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.field));
    bool valid = false;
    EXPECT_NEAR(sub.BusValues(otPresent, c.field, valid, 0), c.expected, 1e-5);
    EXPECT_TRUE(valid);
  }
  bool valid = false;
  EXPECT_EQ(sub.BusValues(otPresent, ksfield::BGMinGenericSensP, valid, 1), 0);  // no bus has an online unit
  EXPECT_FALSE(valid);
  EXPECT_EQ(sub.BusValues(otPresent, ksfield::BGIntMW, valid, 0), 0);  // not a statistic
  // Dead buses leave everything but the nominal voltages.
  for (std::int32_t n : buses) ps->PSFindBus(n)->fMyCat = 4;
  EXPECT_EQ(sub.BusValues(otPresent, ksfield::BGMinPUVolt, valid, 0), 0);
  EXPECT_FALSE(valid);
  EXPECT_EQ(sub.BusValues(otPresent, ksfield::BGMaxNominalKV, valid, 0), 33);
  valid = false;
  EXPECT_EQ(sub.AVGMWMarginalCost(valid), 0);
  EXPECT_FALSE(valid);
  sub.DestroyBusesLinkedList();
}

// ---------------------------------------------------------------------------------------
// Generation ranges and set points

namespace {
// Area 1 of the case with its four units set to (MW, min, max, participation factor).
struct TUnit {
  std::int32_t bus;
  float mw, minMW, maxMW, parfac;
};
TArea* SetUnits(TPowerSystem& ps, std::int32_t area, const std::vector<TUnit>& units) {
  for (const TUnit& u : units) {
    TGen* g = ps.FindGen(u.bus, "1");
    g->MWRef = u.mw;
    g->SetMinMW(u.minMW);
    g->SetMaxMW(u.maxMW);
    g->parfac = u.parfac;
    g->fAGCable = true;
    g->fShouldEnforceMWLimits = true;
  }
  return ps.FindArea(area);
}
}  // namespace

TEST_F(BusGroupGenControl, RangesReservesAndParticipation) {
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 1,
                         {{1, 0.8f, 0.5f, 1.0f, 1}, {2, 0.2f, 0.3f, 0.5f, 0}, {5, 0.1f, 0, 0.4f, 2}, {8, 0, 0, 1, 1}});
  ps->FindGen(8, "1")->fAGCable = false;
  float up = 0, down = 0;
  bool none = true;
  area->GenMWAGCRange(up, down, none, true);
  EXPECT_FALSE(none);
  // The unit at bus 2 has no participation factor and adds nothing outside economic dispatch.
  EXPECT_NEAR(up, 0.2 + 0.3, 1e-6);
  EXPECT_NEAR(down, 0.3 + 0.1, 1e-6);
  area->ControlStatus = acED;  // no unit of the case has a cost model fit for dispatch
  area->GenMWAGCRange(up, down, none, true);
  EXPECT_TRUE(none);
  EXPECT_EQ(up, 0);
  EXPECT_NEAR(area->GenGetAvailPF(0.1f), 3, 1e-6);
  EXPECT_NEAR(area->GetMaxMinGen(true, true, true, false), 1.9, 1e-6);
  EXPECT_NEAR(area->GetMaxMinGen(false, false, true, false), 0.8, 1e-6);
  // Spinning reserve down: |(80 - 50) + (20 - 30) + (10 - 0) + (0 - 0)| MW.
  EXPECT_NEAR(area->GetSpinningReserve(0), 30, 1e-3);
  EXPECT_NEAR(area->GetSpinningReserve(1), 20 + 30 + 30 + 100, 1e-3);
  // The set point of an AGC unit starts at its MW reference.
  area->GenSetMWSetPoint();
  EXPECT_FLOAT_EQ(ps->FindGen(1, "1")->mwsetpoint, 0.8f);
}

TEST_F(BusGroupGenControl, InterpolationBetweenDispatchSolutionsKeepsLimits) {
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 2, {{11, 1.0f, 0, 2, 1}, {13, 1.0f, 0, 1.1f, 1}});
  for (std::int32_t bus : {11, 13}) {
    TGen* g = ps->FindGen(bus, "1");
    g->SetCostModel(gcmtCubic);
    g->mwsetpoint = 1.0f;
    g->EDMWSetPointHigh = 1.4f;
  }
  ps->FindGen(11, "1")->fShouldEnforceMWLimits = false;
  ps->FindGen(13, "1")->fShouldEnforceMWLimits = true;
  area->InterpolateEDMWSetPoints(0.5);
  EXPECT_NEAR(ps->FindGen(11, "1")->mwsetpoint, 1.2, 1e-6);
  EXPECT_NEAR(ps->FindGen(13, "1")->mwsetpoint, 1.1, 1e-6);
}

namespace {
std::vector<std::string>* gLines = nullptr;
void CollectLine(const std::string& text, TColor, TColor, bool) {
  if (gLines) gLines->push_back(text);
}
}  // namespace

TEST_F(BusGroupGenControl, MovingToSetPointsLogsChangesAboveHalfAPercent) {
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 2, {{11, 0.5f, 0, 1, 1}, {13, 0.5f, 0, 1, 1}});
  ps->FindGen(11, "1")->mwsetpoint = 0.504f;
  ps->FindGen(13, "1")->mwsetpoint = 0.506f;
  std::vector<std::string> lines;
  gLines = &lines;
  const TMessageLogSink before = MessageLogSink();
  SetMessageLogSink(&CollectLine);
  float maxGen = 0, maxSlack = 0;
  bool limited = true;
  const double total = area->MoveGensToMWSetPoints(0, true, maxGen, maxSlack, gmleForce, limited);
  SetMessageLogSink(before);
  gLines = nullptr;
  EXPECT_NEAR(total, 0.010, 1e-6);
  EXPECT_NEAR(maxGen, 0.006, 1e-6);
  EXPECT_EQ(maxSlack, 0);
  EXPECT_FALSE(limited);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("changed gen 1 at bus"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].rfind("AGC in ", 0), 0u) << lines[0];
}

// ---------------------------------------------------------------------------------------
// Economic dispatch of an area

namespace {
// Area 2's units at buses 11 and 13 with quadratic costs: incremental costs 10 + 0.1 P and
// 12 + 0.05 P in $/MWh with P in MW.
TArea* QuadraticArea(TPowerSystem& ps) {
  TArea* area = SetUnits(ps, 2, {{11, 0.3f, 0, 1, 1}, {13, 0.3f, 0, 1, 1}});
  const float b[] = {10, 12}, c[] = {0.05f, 0.025f};
  const std::int32_t buses[] = {11, 13};
  for (int i = 0; i < 2; ++i) {
    TGen* g = ps.FindGen(buses[i], "1");
    g->SetCostModel(gcmtCubic);
    g->SetFuelCost(1, false);
    g->iob = b[i];
    g->ioc = c[i];
  }
  area->ControlStatus = acED;
  return area;
}
}  // namespace

TEST_F(AreaDispatch, EconomicDispatchMeetsTheNeedAtTheHandCheckedLambda) {
  auto ps = MakeCase30();
  TArea* area = QuadraticArea(*ps);
  // With the area's loads out, an export of 100 MW is the need:
  // (L - 10) / 0.1 + (L - 12) / 0.05 = 100  gives  L = 440 / 30 $/MWh.
  area->SetBGLoads();
  for (TBusLoad* l : area->BGLoads) l->fstatus = 0;
  area->fUnSpecifiedStudyMW = 1.0f;
  ASSERT_NEAR(area->GenNeeded(false, true), 1.0, 1e-5);
  float lambda = 0, maxGen = 0, maxSlack = 0;
  area->EconomicDispatch(lambda, false, false, 0, false, false, false, true, maxGen, maxSlack);
  EXPECT_NEAR(lambda / 100, 440.0 / 30, 1e-3);
  EXPECT_NEAR(ps->FindGen(11, "1")->mwsetpoint, (440.0 / 30 - 10) / 10, 1e-4);
  EXPECT_NEAR(ps->FindGen(13, "1")->mwsetpoint, (440.0 / 30 - 12) / 5, 1e-4);
  EXPECT_EQ(area->ActualStatus, asDefault);
  EXPECT_EQ(area->SuperArea, nullptr);
  // With the units moved, the largest move is the unit at bus 13 from 30 MW.
  EXPECT_TRUE(area->EconomicDispatch(lambda, true, false, 0, false, false, false, true, maxGen, maxSlack));
  EXPECT_NEAR(ps->FindGen(11, "1")->MWRef + ps->FindGen(13, "1")->MWRef, 1.0, 1e-4);
  EXPECT_NEAR(maxGen, (440.0 / 30 - 12) / 5 - 0.3, 1e-4);
  EXPECT_NEAR(lambda / 100, 440.0 / 30, 1e-3);
}

TEST_F(AreaDispatch, NeedsOutsideTheUnitsRangeMarkTheArea) {
  auto ps = MakeCase30();
  TArea* area = QuadraticArea(*ps);
  struct Case {
    double need;
    float lambda;
    TAreaActualStatus status;
    float setPoint;
  };
  // Below the output at lambda 0 (both at 0) and above both maxima.
  for (const Case& c : {Case{-0.5, 0, asAllGensAtMin, 0}, Case{3.0, 20000, asAllGensAtMax, 1}}) {
    SCOPED_TRACE(c.need);
    area->ActualStatus = asDefault;
    bool high = false, low = false;
    EXPECT_EQ(area->EDInnerLoop(c.need, 0.02, true, false, false, true, true, high, low), c.lambda);
    EXPECT_EQ(area->ActualStatus, c.status);
    EXPECT_FLOAT_EQ(ps->FindGen(11, "1")->mwsetpoint, c.setPoint);
  }
}

TEST_F(AreaDispatch, AreaKeepsItsSuperAreaAndFactor) {
  auto ps = MakeCase30();
  TArea* area = QuadraticArea(*ps);
  TArea* other = ps->FindArea(1);
  TSuperArea sa(acNoControl, "Pool", ps.get());
  sa.AddArea(area, 2.5f, true, true);
  sa.AddArea(other, 1, true, true);
  float lambda = 0, maxGen = 0, maxSlack = 0;
  area->EconomicDispatch(lambda, false, false, 0, false, false, false, true, maxGen, maxSlack);
  EXPECT_EQ(area->SuperArea, &sa);
  ASSERT_EQ(sa.Count(), 2);
  EXPECT_EQ(sa.GetArea(1), area);  // back at the end of the list
  EXPECT_FLOAT_EQ(sa.GetAreaParFac(1), 2.5f);
}

TEST_F(AreaDispatch, ParticipationFactorsShareAChange) {
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 2, {{11, 0.2f, 0, 1, 1}, {13, 0.2f, 0, 1, 3}});
  area->ftolerance = 0.001f;
  float change = 0.4f;
  EXPECT_TRUE(area->ParticipationFactorControl(change, false, false, false, 0));
  EXPECT_NEAR(ps->FindGen(11, "1")->mwsetpoint, 0.3, 1e-6);
  EXPECT_NEAR(ps->FindGen(13, "1")->mwsetpoint, 0.5, 1e-6);
  // Without factors nothing is shared.
  ps->FindGen(11, "1")->parfac = ps->FindGen(13, "1")->parfac = 0;
  EXPECT_FALSE(area->ParticipationFactorControl(change, false, false, false, 0));
}

TEST_F(AreaDispatch, SupplyCurveAndItsAverageSlope) {
  auto ps = MakeCase30();
  TArea* area = QuadraticArea(*ps);
  std::vector<float> mw, lambda;
  area->GetSupplyCurve(4, true, &mw, &lambda);
  ASSERT_EQ(mw.size(), 4u);
  ASSERT_EQ(lambda.size(), 4u);
  EXPECT_NEAR(mw[0], 0, 1e-4);  // 1.001 times a minimum of 0
  EXPECT_NEAR(mw[1] - mw[0], 200 * 0.999 / 4, 1e-3);
  EXPECT_TRUE(std::is_sorted(lambda.begin(), lambda.end()));
  EXPECT_GT(TArea::SupplyCurveAvgLambdaPerPUMW(&mw, &lambda), 0);
  area->GetSupplyCurve(4, true, nullptr, &lambda);  // nothing without both vectors
  EXPECT_EQ(lambda.size(), 4u);
  const std::vector<float> one{1}, two{1, 2}, flat{2, 2}, rising{1, 3};
  EXPECT_EQ(TArea::SupplyCurveAvgLambdaPerPUMW(&one, &one), 0);
  EXPECT_EQ(TArea::SupplyCurveAvgLambdaPerPUMW(&two, &one), 0);
  EXPECT_EQ(TArea::SupplyCurveAvgLambdaPerPUMW(&flat, &two), 0);
  EXPECT_NEAR(TArea::SupplyCurveAvgLambdaPerPUMW(&two, &rising), 100 * 2, 1e-4);
}

// ---------------------------------------------------------------------------------------
// Generation set points of a group

TEST_F(BusGroupGenControl, ChangesAreLimitedByHeadroomAndSpreadByIt) {
  struct Case {
    const char* what;
    double delta;
    bool bySensitivity;
    double placed, mw11, mw13;
  };
  // Units at 11 (40 of 0..100 MW) and 13 (60 of 0..80 MW): 80 MW up, 100 MW down.
  const Case cases[] = {
      {"raise beyond the headroom", 1.5, false, 0.8, 1.0, 0.8},
      {"proportional raise", 0.4, false, 0.4, 0.4 + 0.4 * 0.6 / 0.8, 0.6 + 0.4 * 0.2 / 0.8},
      {"proportional lowering", -0.5, false, -0.5, 0.4 - 0.5 * 0.4, 0.6 - 0.5 * 0.6},
      // Raises go first to the least sensitive bus (13), lowerings to the most sensitive.
      {"raise by sensitivity", 0.3, true, 0.3, 0.5, 0.8},
      {"lowering by sensitivity", -0.5, true, -0.5, 0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ps = MakeCase30();
    TArea* area = SetUnits(*ps, 2, {{11, 0.4f, 0, 1, 1}, {13, 0.6f, 0, 0.8f, 1}});
    ps->PSFindBus(11)->fGenericSensP = 0.2f;
    ps->PSFindBus(13)->fGenericSensP = 0.1f;
    EXPECT_NEAR(area->GenSetMWRefDelta(c.delta, false, false, c.bySensitivity, nullptr), c.placed, 1e-5);
    EXPECT_NEAR(ps->FindGen(11, "1")->MWRef, c.mw11, 1e-5);
    EXPECT_NEAR(ps->FindGen(13, "1")->MWRef, c.mw13, 1e-5);
  }
  // At the minimum nothing can be lowered.
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 2, {{11, 0, 0, 1, 1}, {13, 0, 0, 0.8f, 1}});
  EXPECT_EQ(area->GenSetMWRefDelta(-0.1, false, false, false, nullptr), 0);
  EXPECT_NEAR(area->GenSetMWRef(0.5, false, false, false, nullptr), 0.5, 1e-6);
}

TEST_F(BusGroupGenControl, ChangesOnPaperGoIntoThePendingVector) {
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 2, {{11, 0.4f, 0, 1, 1}, {13, 0.6f, 0, 0.8f, 1}});
  ps->FindGen(11, "1")->tempFieldInt = 1;
  ps->FindGen(13, "1")->tempFieldInt = 2;
  ps->PSFindBus(11)->fGenericSensP = 0.2f;
  ps->PSFindBus(13)->fGenericSensP = 0.1f;
  std::vector<float> pending{0, 0.1f};  // unit 13 already has 10 MW more on paper
  EXPECT_NEAR(area->GenSetMWRefDelta(0.5, false, false, true, &pending), 0.5, 1e-6);
  EXPECT_NEAR(pending[1], 0.2, 1e-6);  // up to its 80 MW
  EXPECT_NEAR(pending[0], 0.4, 1e-6);
  EXPECT_FLOAT_EQ(ps->FindGen(11, "1")->MWRef, 0.4f);  // the units themselves stay
  EXPECT_FLOAT_EQ(ps->FindGen(13, "1")->MWRef, 0.6f);
}

// ---------------------------------------------------------------------------------------
// Injection-group slack control

TEST_F(AreaDispatch, InjectionGroupSlackOptionsAndLimits) {
  auto ps = MakeCase30();
  TArea* area = SetUnits(*ps, 2, {{11, 1.2f, 0, 1, 1}, {13, 0.5f, 0, 1, 1}});
  auto* group = ps->AddInjectionGroup(new TInjectionGroup("Slack", ps.get()));
  group->AddPartPoint(ps->FindGen(11, "1"), 1, ppntGen, pfSpecified, true, "");
  group->AddPartPoint(ps->FindGen(1, "1"), 1, ppntGen, pfSpecified, true, "");  // area 1: never moves
  ps->FindGen(1, "1")->MWRef = 9;
  float change = 0.5f;
  EXPECT_FALSE(area->IGAreaSlackNeedsToBringGenerationBackToLimit());  // no group named yet
  EXPECT_FALSE(area->IGAreaSlackControl(change, true, true));
  area->fIGAreaSlackIGName = "Slack";
  area->IGAreaSlackOptionsByte = 8;  // enforce MW limits only
  EXPECT_TRUE(area->IGAreaSlackEnforceMWLimits());
  EXPECT_FALSE(area->IGAreaSlackUseConstantPF());
  group->fscaleUseOptions = true;  // the group's own options win
  group->fscaleEnforceGenMWLimits = false;
  EXPECT_FALSE(area->IGAreaSlackEnforceMWLimits());
  EXPECT_FALSE(area->IGAreaSlackNeedsToBringGenerationBackToLimit());
  group->fscaleUseOptions = false;
  EXPECT_TRUE(area->IGAreaSlackNeedsToBringGenerationBackToLimit());
  // Without changing generators nothing moves, even when forced.
  EXPECT_FALSE(area->IGAreaSlackControl(change, true, false));
  EXPECT_FLOAT_EQ(ps->FindGen(11, "1")->MWRef, 1.2f);
  EXPECT_NEAR(area->IGAreaSlack_SetGeneratorsBackToLimitAndUpdateGeneratorBaseDispatch(), -0.2, 1e-6);
  EXPECT_FLOAT_EQ(ps->FindGen(11, "1")->MWRef, 1.0f);
  EXPECT_FLOAT_EQ(ps->FindGen(11, "1")->BaseDispatchMW, 1.0f);
  EXPECT_FLOAT_EQ(ps->FindGen(1, "1")->MWRef, 9.0f);
  EXPECT_EQ(group->PointMustBeInThisGroup, nullptr);
}

TEST(BusGroupAggregates, CountsOverTheMembersOfAGroup) {
  auto ps = MakeCase30();
  TArea* area = ps->FindArea(1);
  ASSERT_NE(area, nullptr);
  std::vector<TBus*> buses;
  area->BGGetListOfBuses(buses, nullptr, true, false);
  EXPECT_EQ(area->CountForField(ksfield::BGNumBuses, 0), static_cast<std::int32_t>(buses.size()));
  // Branches: each counted once, those inside from one terminal only.
  std::int32_t expected = 0;
  for (TTRLine* l = ps->Lines; l != nullptr; l = l->next)
    if (l->BranchDeviceType() == btLine && (area->InBusGroup(l->pfbs) || area->InBusGroup(l->ptbs))) ++expected;
  EXPECT_EQ(area->CountForField(ksfield::BranchNum, 0), expected);
  EXPECT_EQ(area->CountForField(ksfield::AreaNumberOf, 0), 1);
  float maxKV = 0;
  for (TBus* b : buses) maxKV = std::max(maxKV, b->fnomvoltage);
  EXPECT_EQ(area->MaximumKVLevel(), maxKV);
  EXPECT_FALSE(area->AllBusesInGroupAreDisconnected());
  EXPECT_EQ(area->CountForField(ksfield::BGName, 0), 0);  // not a count

  TArea empty;
  EXPECT_TRUE(empty.AllBusesInGroupAreDisconnected());
  EXPECT_EQ(empty.MaximumKVLevel(), 0);
  bool valid = true;
  EXPECT_EQ(empty.GetGenQPRatio(otPresent, valid), 0);
  EXPECT_FALSE(valid);
}

TEST_F(WithCaseOptions, SupplyCurveRowsOfAnArea) {
  EXPECT_EQ(TArea::FormatSupplyCurveNumber(12.5, 2), "12.5");
  EXPECT_EQ(TArea::FormatSupplyCurveNumber(12.0, 2), "12");
  EXPECT_EQ(TArea::FormatSupplyCurveNumber(-0.25, 2), "-0.25");
  EXPECT_EQ(TArea::FormatSupplyCurveNumber(-0.001, 2), "0");
  EXPECT_EQ(TArea::BGCostCurveFileHeader(), "Number,Name,UserDefined,ValueType,Value");

  auto ps = MakeCase30();
  TArea* area = ps->FindArea(1);
  area->fname = "A\"1";
  area->ControlStatus = acED;
  std::vector<std::string> rows = area->BGCostCurveRows("run \"x\"", 10);
  ASSERT_EQ(rows.size(), 7u);  // on ED every unit is fixed: no bid rows
  EXPECT_EQ(rows[0].rfind("1,\"A\"\"1\",\"run \"\"x\"\"\",\"Fixed Gen MW\",", 0), 0u) << rows[0];

  // On OPF a unit with a piecewise-linear curve is variable; prices 0.0004 apart merge.
  area->ControlStatus = acOPF;
  std::vector<TGen*> gens;
  area->BGGetListOfGens(gens, true, false);
  ASSERT_FALSE(gens.empty());
  TGen* g = gens.front();
  g->fCostModel = gcmtLinear;
  g->LPIncludeMW = 2;
  g->SetMinMW(0.1f);
  g->SetMaxMW(0.6f);
  TGenBid::BidsClear(g->bids);
  g->bids = new TGenBid(g, 0.1f, 20.0004f);
  g->bids->Next = new TGenBid(g, 0.3f, 20.0008f);
  g->bids->Next->Next = new TGenBid(g, 0.5f, 30.0f);
  rows = area->BGCostCurveRows("", 10);
  std::vector<std::string> bidRows;
  for (const std::string& r : rows)
    if (r.find("\"Bid ") != std::string::npos) bidRows.push_back(r.substr(r.rfind("\"Bid ")));
  ASSERT_EQ(bidRows.size(), 4u);
  EXPECT_EQ(bidRows[0], "\"Bid MW 1\",10");
  EXPECT_EQ(bidRows[2], "\"Bid MW 2\",50");
  EXPECT_EQ(bidRows[3], "\"Bid Price 2\",30");
}

TEST_F(WithCaseOptions, AreaCostsAndMarginalCostSplit) {
  auto ps = MakeCase30();
  TArea* area = ps->FindArea(1);
  area->ControlStatus = acED;
  EXPECT_EQ(area->Surplus(true, true, 0), 0);  // not an OPF area
  float genCost = 0, transactions = 1, charges = 1;
  area->CostOfLastTimeStepComponents(genCost, transactions, charges);
  EXPECT_EQ(transactions, 0);
  EXPECT_EQ(charges, 0);
  EXPECT_DOUBLE_EQ(area->CostOfLastTimeStep(), genCost);
  EXPECT_DOUBLE_EQ(area->Surplus(false, true, 3), area->CostOfLastTimeStep());

  float largest = 0;
  for (TGen* g : area->BGGens) g->LPIncludeMW = 0;
  EXPECT_EQ(area->LPOPFFreeGen(largest), nullptr);
  EXPECT_FLOAT_EQ(largest, 0.0002f);

  std::vector<TBus*> buses;
  area->BGGetListOfBuses(buses, nullptr, true, false);
  ASSERT_GE(buses.size(), 2u);
  for (std::size_t i = 0; i < buses.size(); ++i) {
    buses[i]->fMWMarginalCost = 10.0 + static_cast<double>(i);
    buses[i]->fMWMarginalCostEnergy = 3;
    buses[i]->fLossSensP = 0.1f;
  }
  // A reference bus that does not exist: the setting falls back, energy parts stay.
  area->fCostOfEnergyAndLossesReferenceType = 3;
  area->fCostOfEnergyAndLossesReferenceString = "99999";
  area->CalculateEnergyCongestionLossesPrices(false, false, false);
  EXPECT_EQ(area->fCostOfEnergyAndLossesReferenceType, 0);
  EXPECT_FLOAT_EQ(buses[0]->fMWMarginalCostEnergy, 3);
  EXPECT_FLOAT_EQ(buses[0]->fMWMarginalCostLosses, 0);
  EXPECT_FLOAT_EQ(buses[0]->fMWMarginalCostCongestion, 7);
  // A single reference bus: its cost is the energy price; losses follow the sensitivities.
  area->fCostOfEnergyAndLossesReferenceType = 3;
  area->fCostOfEnergyAndLossesReferenceString = std::to_string(buses[1]->fnum);
  area->CalculateEnergyCongestionLossesPrices(false, true, false);
  EXPECT_FLOAT_EQ(buses[0]->fMWMarginalCostEnergy, 11);
  EXPECT_NEAR(buses[0]->fMWMarginalCostLosses, 0, 1e-5);  // same sensitivity as the reference
  EXPECT_NEAR(buses[0]->fMWMarginalCostCongestion, -1, 1e-5);
}

TEST_F(WithCaseOptions, ReservesOfAGroup) {
  auto ps = MakeCase30();
  TArea* area = ps->FindArea(1);
  std::vector<TGen*> gens;
  area->BGGetListOfGens(gens, false, true);
  ASSERT_GE(gens.size(), 2u);
  for (TGen* g : gens) g->OPFReserveMarketBid.reset();
  EXPECT_EQ(area->getBGGenOperationReserveMW(0, true), 0);
  EXPECT_NEAR(area->getBGContingencyReserveMWError(), -(area->OPFReserveConstraint ? area->OPFReserveConstraint->ScheduledOPFCReserveMW : 0.0f), 1e-9);

  gens[0]->OPFReserveMarketBid = std::make_unique<TOPFReserveMarketBid>();
  gens[0]->OPFReserveMarketBid->SpinningAvailable = true;
  gens[0]->OPFReserveMarketBid->SpinningMW = 0.3f;
  gens[0]->OPFReserveMarketBid->RegulationMWUp = 0.5f;  // regulation not offered: not counted
  gens[1]->OPFReserveMarketBid = std::make_unique<TOPFReserveMarketBid>();
  gens[1]->OPFReserveMarketBid->SupplementalAvailable = true;
  gens[1]->OPFReserveMarketBid->SupplementalMW = 0.7f;
  EXPECT_NEAR(area->getBGGenRegulationReserveUpMW(0, true), 0, 1e-9);
  EXPECT_NEAR(area->getBGGenContingencyReserveMW(0, true), 1.0, 1e-6);
  EXPECT_NEAR(area->getBGGenSpinningReserveMW(1, true), 0.1, 1e-6);  // the offered maximum
  EXPECT_NEAR(area->getBGSpinPercentReserveMWError(), 0.4 * 0.7 - 0.6 * 0.3, 1e-6);
  gens[0]->OPFReserveMarketBid->SpinningMW = 0.5f;
  gens[1]->OPFReserveMarketBid->SupplementalMW = 0.5f;
  EXPECT_EQ(area->getBGSpinPercentReserveMWError(), 0);
  EXPECT_NEAR(area->getBGGenSpinningReserveCost(otPresent, true), 0.5 * 100 * 4, 1e-3);
}

TEST(BusGroupFilters, RelatedObjectsDecide) {
  auto ps = MakeCase30();
  TArea* area = ps->FindArea(1);
  std::vector<TBus*> buses;
  area->BGGetListOfBuses(buses, nullptr, true, false);
  ASSERT_FALSE(buses.empty());
  EXPECT_TRUE(area->MeetsFilter(buses.front()));  // an object as filter: the object itself
  TBus* outside = nullptr;
  for (std::int32_t n = 1; n <= 30 && outside == nullptr; ++n)
    if (!area->InBusGroup(ps->PSFindBus(n))) outside = ps->PSFindBus(n);
  ASSERT_NE(outside, nullptr);
  EXPECT_FALSE(area->MeetsFilter(outside));
  EXPECT_TRUE(area->MeetsFilter(buses.front()->BusZone));
  EXPECT_TRUE(area->MeetsFilter(area));      // its own class: the area itself
  EXPECT_FALSE(area->MeetsFilter(ps->FindArea(2)));

  std::vector<TKsObjectClass> classes;
  area->KsClass().SecondaryFilterClasses(classes);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), &TArea::ClassObject), 0);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), &TZone::ClassObject), 1);
  std::vector<TKsObject*> related;
  int n = 0;
  area->SecondaryFilterClassObjects(&TTRLine::ClassObject, nullptr, related, n);
  std::vector<TKsObject*> distinct(related.begin(), related.begin() + n);
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());  // each branch once
  EXPECT_GT(n, 0);
}

// The tie derivatives name the flow by power type; each must reach the branch as its own flow
// (MW, Mvar, MVA), and a power type that is not a flow adds nothing.
TEST(BusGroupTieDerivatives, EachPowerTypeReachesTheBranchAsItsOwnFlow) {
  auto ps = std::make_unique<TPowerSystem>("ties");
  TCaseBuilder b{*ps};
  b.Bus(1, "1", 138, 1, 1).Bus(2, "2", 138, 2, 1);
  b.Line(1, 2, "1", 0.01, 0.1, 0.02);
  TTRLine* tie = b.LastLine();
  for (std::int32_t k = 1; k <= 2; ++k) ps->PSFindBus(k)->fybspos = k;
  tie->pfbs->SetVoltP(1.02, 0.1);
  TArea* a1 = ps->FindArea(1);
  TArea* a2 = ps->FindArea(2);
  ASSERT_NE(a1, nullptr);
  ASSERT_NE(a2, nullptr);
  struct Case {
    TPowerType type;
    int flowByte;
  };
  for (const Case c : {Case{ptP, 0}, Case{ptQ, 1}, Case{ptS, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(BranchFlowByteOf(c.type), c.flowByte);
    EXPECT_EQ(PowerTypeOfBranchFlowByte(c.flowByte), c.type);
    BusComplex viaGroup(3, Complex{0, 0}), direct(3, Complex{0, 0});
    a1->dFlowdVoltPolarSetBMismatch(c.type, false, a2, viaGroup, false, 1.0);
    tie->dFlowdVoltPolarSetBMismatch(c.flowByte, true, tie->pfbs, false, direct[1], direct[2], false, 1.0);
    EXPECT_NE(direct[1].re, 0);
    for (std::size_t k = 1; k <= 2; ++k) {
      EXPECT_DOUBLE_EQ(viaGroup[k].re, direct[k].re);
      EXPECT_DOUBLE_EQ(viaGroup[k].im, direct[k].im);
    }
  }
  BusComplex none(3, Complex{0, 0});
  a1->dFlowdVoltPolarSetBMismatch(ptVolt, false, a2, none, false, 1.0);
  for (const Complex& v : none) EXPECT_EQ(v.re == 0 && v.im == 0, true);
  EXPECT_EQ(BranchFlowByteOf(ptVolt), -1);
  EXPECT_EQ(PowerTypeOfBranchFlowByte(7), ptNotValid);
}
