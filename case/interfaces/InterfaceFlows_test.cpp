// Interface flows summed from their elements, direction, percent of limit and violations, on a
// small case whose bus angles set the branch flows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "case/elements/ElementTestOptions.h"
#include "case/testing/CaseBuilder.h"

namespace {
BranchLimitArray Limits(float first) {
  BranchLimitArray l{};
  l.fill(first);
  return l;
}

// Three buses; lines 1-2 and 1-3 carry flow away from bus 1 (DC flows 1.0 and 0.5 per unit).
class InterfaceFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ps = std::make_unique<TPowerSystem>("interfaces");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3);
    b.Line(1, 2, "1", 0, 0.1, 0);
    l12 = b.LastLine();
    b.Line(1, 3, "1", 0, 0.2, 0);
    l13 = b.LastLine();
    b.Gen(2, "1", 40, 100);
    gen = b.LastGen();
    b.Load(3, "1", 30, 5);
    load = b.LastLoad();
    l12->pfbs->SetVoltP(1.0, 0.1);
    l12->ptbs->SetVoltP(1.0, 0.0);
    l13->ptbs->SetVoltP(1.0, 0.0);
    ps->LimitSetAdd("Default");
    in = std::make_unique<TInterface>(ps.get(), 1, "Path", Limits(2.0f));
  }
  float MW(bool dc = true) const { return in->GetFlowTotal(false, ptP, dc); }

  TFactoryOptions options;
  std::unique_ptr<TPowerSystem> ps;
  TTRLine* l12 = nullptr;
  TTRLine* l13 = nullptr;
  TGen* gen = nullptr;
  TBusLoad* load = nullptr;
  std::unique_ptr<TInterface> in;
};
}  // namespace

TEST_F(InterfaceFlowsTest, BranchFlowsByEndDirectionAndWeight) {
  const double f12 = l12->MW(l12->pfbs, true), f13 = l13->MW(l13->pfbs, true);
  ASSERT_NEAR(f12, 1.0, 1e-6);
  ASSERT_NEAR(f13, 0.5, 1e-6);
  const struct {
    bool fromIsFrom, measureFar;
    float weight;
    double expected;  // the line 1-2 term
  } cases[] = {
      {true, false, 1, f12},         // from end, leaving it
      {false, false, 1, -f12},       // near end is the to end: flow towards the from end
      {true, true, 1, f12},          // measured at the far end, still counted from near to far
      {false, true, 1, -f12},
      {true, false, 0.5f, 0.5 * f12},
      {true, false, -1, -f12},
  };
  for (const auto& c : cases) {
    in->ElementList.clear();
    TInterfaceElement* e = in->AddElement(iekBranch, l12, nullptr, c.measureFar, c.fromIsFrom, c.weight);
    EXPECT_EQ(e->NearBus(), c.fromIsFrom ? l12->pfbs : l12->ptbs);
    EXPECT_NEAR(MW(), c.expected, 1e-5) << c.fromIsFrom << c.measureFar << c.weight;
  }
  // Both branches leave bus 1: the interface carries their sum.
  in->ElementList.clear();
  in->AddElement(iekBranch, l12, nullptr, false, true, 1);
  in->AddElement(iekBranch, l13, nullptr, false, true, 1);
  EXPECT_NEAR(MW(), f12 + f13, 1e-5);
}

TEST_F(InterfaceFlowsTest, DirectionOffsetAndMVA) {
  in->AddElement(iekBranch, l12, nullptr, false, true, 1);
  in->MWFlowOffset = 0.1f;
  const double f12 = l12->MW(l12->pfbs, false), mva = l12->MVA(l12->pfbs, false);
  EXPECT_NEAR(MW(false), f12 + 0.1, 1e-5);
  in->SetPositiveDirectionFROM_TO(false);
  EXPECT_FALSE(in->PositiveDirectionFROM_TO());
  EXPECT_NEAR(MW(false), -(f12 + 0.1), 1e-5);  // negated after the offset is added
  EXPECT_NEAR(in->GetFlowTotal(false, ptS, false), mva, 1e-5);  // MVA: never negated, no offset
  in->SetPositiveDirectionFROM_TO(true);
  EXPECT_EQ(in->MonitorDirection, 0);
}

TEST_F(InterfaceFlowsTest, DevicesNestedInterfacesAndContingentParts) {
  in->AddElement(iekGen, gen, nullptr, false, true, 1);
  in->AddElement(iekLoad, load, nullptr, false, true, 2);
  const double genMW = gen->TermMW(false), loadMW = load->MW(true);
  EXPECT_NEAR(MW(), genMW - 2 * loadMW, 1e-5);  // loads count as minus their demand

  TInterface outer(ps.get(), 2, "Outer", Limits(1));
  outer.AddElement(iekInterface, in.get(), nullptr, false, true, -1);
  EXPECT_NEAR(outer.GetFlowTotal(false, ptP, true), -(genMW - 2 * loadMW), 1e-5);

  // Contingent elements add their post-contingency MW, unweighted, only when asked; generator
  // and load openings belong to the base part, branch openings to the contingent part.
  in->ElementList.clear();
  TInterfaceElement* open = in->AddElement(iekBranchOpen, l13, nullptr, false, true, 5);
  TInterfaceElement* genOpen = in->AddElement(iekGenOpen, gen, nullptr, false, true, 5);
  open->CalculatedPostCTGMW = 0.3f;
  genOpen->CalculatedPostCTGMW = 0.2f;
  const struct {
    bool withCTG;
    float base, ctg, total;
  } cases[] = {{false, 0, 0, 0}, {true, 0.2f, 0.3f, 0.5f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(in->GetFlowBase(c.withCTG, ptP, true), c.base, 1e-6);
    EXPECT_NEAR(in->GetFlowCTG(c.withCTG, ptP, true), c.ctg, 1e-6);
    EXPECT_NEAR(in->GetFlowTotal(c.withCTG, ptP, true), c.total, 1e-6);
  }
  EXPECT_EQ(in->GetFlowTotal(true, ptQ, true), 0);  // post-contingency terms are MW only
}

TEST_F(InterfaceFlowsTest, PercentAndViolationInBothDirections) {
  const struct {
    float flow;  // set through the offset of an empty interface
    bool both;
    float negLimit;  // 0: unset, minus the positive limit
    float percent;
    bool valid, violated;
  } cases[] = {
      {1.5f, false, 0, 75, true, false},    {2.5f, false, 0, 125, true, true},
      {-1.5f, true, 0, 75, true, false},    {-1.5f, false, 0, -75, true, false},
      {-2.5f, true, -2.0f, 125, true, true}, {-2.5f, false, -2.0f, -125, true, false},
      {-2.5f, true, -3.0f, 83.333f, true, false},
  };
  for (const auto& c : cases) {
    in->MWFlowOffset = c.flow;
    in->SetMonitoringBothDirections(c.both);
    in->LimNeg->SetNegLimitUse(1, c.negLimit != 0);
    in->LimNeg->SetNegLimit(1, c.negLimit);
    bool valid = false;
    EXPECT_NEAR(in->GetPercent(1, true, valid), c.percent, 1e-3) << c.flow << c.both;
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(in->LimitViolReported(), c.violated) << c.flow << c.both;
  }
  // No limit for the flow's direction: the percent is not valid.
  in->lim.fill(0);
  in->SetMonitoringBothDirections(false);
  in->MWFlowOffset = 1;
  bool valid = true;
  EXPECT_EQ(in->GetPercent(1, true, valid), 0);
  EXPECT_FALSE(valid);
}

TEST_F(InterfaceFlowsTest, LimitPercentToleranceAndMonitoring) {
  in->MonitorRegardlessOfAreaAndLimitSet = true;
  in->MWFlowOffset = 2.0f;  // exactly at the limit
  EXPECT_TRUE(in->LimitViolReported());
  EXPECT_FALSE(in->ViolatedNormalInPresentCase());
  in->MWFlowOffset = 2.2f;
  EXPECT_TRUE(in->ViolatedNormalInPresentCase());
  TLimitSet* set = ps->LimitSetMonEle(1);
  ASSERT_NE(set, nullptr);
  set->InterfacePercent = 1.3f;
  EXPECT_FLOAT_EQ(in->TheInterfaceLimPercent(), 130);
  EXPECT_FALSE(in->ViolatedNormalInPresentCase());
  set->InterfacePercent = 1;
  const struct {
    std::int32_t monEle;
    bool disabled, regardless, monitored;
  } cases[] = {{1, false, true, true}, {1, true, true, false}, {0, false, true, false},
               {-1, false, true, false}, {1, false, false, false}};
  for (const auto& c : cases) {
    in->MonEle = c.monEle;
    set->Disabled = c.disabled;
    in->MonitorRegardlessOfAreaAndLimitSet = c.regardless;
    EXPECT_EQ(in->MonitorActual(), c.monitored) << c.monEle << c.disabled << c.regardless;
    EXPECT_EQ(in->ViolatedNormalInPresentCase(), c.monitored) << c.monEle << c.disabled << c.regardless;
  }
}

TEST_F(InterfaceFlowsTest, MostRestrictiveLimitsAndOPFState) {
  in->SetLim(3, 1.5f);
  in->SetLim(16, 9);  // ignored
  EXPECT_FLOAT_EQ(in->MostRestrictiveLimit(), 1.5f);
  EXPECT_FLOAT_EQ(in->MostRestrictiveLimitNeg(), -1.0e30f);
  EXPECT_FLOAT_EQ(in->OPFReverseLimit(), 1.0e10f);
  in->SetMonitoringBothDirections(true);
  EXPECT_FLOAT_EQ(in->MostRestrictiveLimitNeg(), -1.5f);
  EXPECT_FLOAT_EQ(in->OPFReverseLimit(), 4.0f);

  EXPECT_EQ(in->LPConstraintStatusString(), "");
  in->setLPFlag(5, true);
  EXPECT_EQ(in->LPConstraintStatusString(), "Binding for contingency");
  in->setLPFlag(2, true);
  EXPECT_EQ(in->LPConstraintStatusString(), "Unenforceable");
  EXPECT_EQ(TInterface::MWBindingString(2), "Always");
  EXPECT_EQ(TInterface::MWBindingString(3), "");

  // Binding state: only an energized interface that the LP OPF monitors keeps it.
  in->fMWBinding = 2;
  EXPECT_FALSE(in->SetMWBinding(5, 2, -2, 100));  // empty interface: not energized
  in->AddElement(iekBranch, l12, nullptr, false, true, 1);
  in->MonitorRegardlessOfAreaAndLimitSet = true;
  EXPECT_TRUE(in->SetMWBinding(0, 2, -2, 100));  // "Always" stays binding
  in->fMWBinding = 1;
  EXPECT_TRUE(in->SetMWBinding(1.9, 2, -2, 90));  // still above the release level
  EXPECT_EQ(in->fMWBinding, 1);
  EXPECT_FALSE(in->SetMWBinding(1.7, 2, -2, 90));  // released
  EXPECT_EQ(in->fMWBinding, 0);
}

TEST_F(InterfaceFlowsTest, CapacityAreasAndVoltage) {
  BranchLimitArray l{};
  l[0] = 1.0f;
  l12->SetLimitArray(l);
  l[0] = 0.5f;
  l13->SetLimitArray(l);
  in->AddElement(iekBranch, l12, nullptr, false, true, -3);  // weights and directions do not count
  in->AddElement(iekBranch, l13, nullptr, true, false, 1);
  in->AddElement(iekBranchOpen, l13, nullptr, false, true, 1);  // contingent branches do not count
  EXPECT_FLOAT_EQ(in->CalculateTotalCapacity(1), 1.5f);
  in->SetRatingsAsTotalCapacity();
  EXPECT_FLOAT_EQ(in->GetLimit(1), 1.5f);
  EXPECT_FLOAT_EQ(in->GetLimit(2), 0);
  EXPECT_EQ(in->NameAssociatedAreas(), "N/A");
  EXPECT_FLOAT_EQ(in->AssociatedKV(), -9999.9f);  // not just plain branches
  in->ElementList.pop_back();
  EXPECT_FLOAT_EQ(in->AssociatedKV(), 138);
}

TEST(InterfaceElements, ReverseKeepsTheMeasuredBusAndTheNomogramPercent) {
  auto ps = std::make_unique<TPowerSystem>("reverse");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Line(1, 2, "1", 0, 0.1, 0);
  TTRLine* line = b.LastLine();
  line->pfbs->SetVoltP(1.0, 0.05);
  TInterface in(ps.get(), 1, "I", Limits(1));
  TInterfaceElement* e = in.AddElement(iekBranch, line, nullptr, false, true, 1);
  const float before = in.GetFlowTotal(false, ptP, true);
  TBus* measured = e->MeasuredBus();
  e->ReverseFlowMonitoring();
  EXPECT_EQ(e->MeasuredBus(), measured);
  EXPECT_NEAR(in.GetFlowTotal(false, ptP, true), -before, 1e-6);

  ps->LimitSetAdd("Default")->NomogramInterfacePercent = 0.8f;
  TNomogramInterface segment;
  segment.ThePS = ps.get();
  EXPECT_FLOAT_EQ(segment.TheInterfaceLimPercent(), 80);
  EXPECT_FLOAT_EQ(in.TheInterfaceLimPercent(), 100);
}

TEST_F(InterfaceFlowsTest, ContainmentOfObjectsAndBuses) {
  TInterface empty(ps.get(), 9, "Empty", Limits(1));
  EXPECT_FALSE(empty.ContainsObject(l12));
  in->AddElement(iekBranch, l12, nullptr, false, true, 1);
  in->AddElement(iekLoadOpen, load, nullptr, false, true, 1);
  const struct {
    const TKsObject* object;
    bool contained;
  } cases[] = {
      {l12, true},          // the branch itself
      {gen, true},          // a generator at the branch's to bus
      {l12->pfbs, true},    // a terminal bus
      {load, true},         // the load named by the opening element
      {l13, true},          // a branch at the load's bus
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(in->ContainsObject(c.object), c.contained);
  in->ElementList.pop_back();
  EXPECT_FALSE(in->ContainsObject(load));  // the load's bus 3 is not an end of line 1-2
  EXPECT_FALSE(in->ContainsObject(l13));
  TInterface outer(ps.get(), 2, "Outer", Limits(1));
  outer.AddElement(iekInterface, in.get(), nullptr, false, true, 1);
  EXPECT_TRUE(outer.ContainsObject(gen));
  EXPECT_FALSE(outer.HasInjectionGroupInside());
}

TEST_F(InterfaceFlowsTest, ListsByClassAndDeviceWeights) {
  in->AddElement(iekBranch, l12, nullptr, false, true, 1);
  in->AddElement(iekBranchOpen, l13, nullptr, false, true, 1);
  in->AddElement(iekGen, gen, nullptr, false, true, 2);
  in->AddElement(iekGenOpen, gen, nullptr, false, true, 1);
  in->AddElement(iekLoad, load, nullptr, false, true, 1);
  std::vector<TKsObject*> list{load};
  in->ReturnListOfElementsOfType(&TGen::ClassObject, list);
  EXPECT_EQ(list, (std::vector<TKsObject*>{gen, gen}));
  in->ReturnListOfElementsOfType(&TTRLine::ClassObject, list);
  EXPECT_EQ(list, (std::vector<TKsObject*>{l12, l13}));
  std::vector<TTRLine*> lines;
  in->AddTTRLinesToList(lines);  // opened and closed branches are not cut lines
  EXPECT_EQ(lines, (std::vector<TTRLine*>{l12}));

  double multiplier = 0;
  EXPECT_TRUE(in->HasGenInside(gen, nullptr, multiplier));
  EXPECT_DOUBLE_EQ(multiplier, 2);  // the opening element does not count
  EXPECT_FALSE(in->HasGenInside(gen, load, multiplier));
  EXPECT_EQ(multiplier, 0);
  float dFlowdInj = 1;
  in->ElementList[3]->CalculatedPostCTGdFlowdInj = 0.4f;
  EXPECT_TRUE(in->HasGenOpenInside(gen, dFlowdInj));
  EXPECT_FLOAT_EQ(dFlowdInj, 0.4f);
  EXPECT_FALSE(in->HasLoadOpenInside(load, dFlowdInj));
  EXPECT_EQ(dFlowdInj, 0);
  EXPECT_TRUE(in->IncludeInEquiv(0));
  TNomogramInterface segment(ps.get(), 3, "Seg", Limits(1), nullptr, 1);
  EXPECT_FALSE(segment.IncludeInEquiv(0));
}
