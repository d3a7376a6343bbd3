// Injection groups on small built cases: normalised factors through nested groups, the
// availability rules, proportional and ordered shifting, totals and the nested-group guards.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsObjectServices.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"

namespace {

// Buses 1..4 with three generators (60, 30, 10 MW of 100 MW) and two loads (20 and 50 MW).
class GroupCase : public ::testing::Test {
 protected:
  void SetUp() override {
    ps = std::make_unique<TPowerSystem>("groups");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(7, "7", 138, 2);
    b.Gen(1, "1", 60, 100);
    g1 = b.LastGen();
    b.Gen(2, "1", 30, 100);
    g2 = b.LastGen();
    b.Gen(3, "1", 10, 100);
    g3 = b.LastGen();
    b.Load(3, "1", 20, 5);
    l3 = b.LastLoad();
    b.Load(7, "1", 50, 10);
    l7 = b.LastLoad();
    for (TGen* g : {g1, g2, g3}) g->fAGCable = true;
  }
  TInjectionGroup* Group(const std::string& name) { return ps->AddInjectionGroup(new TInjectionGroup(name, ps.get())); }
  static TInjectionGroup::TShiftOptions Proportional(float pf = 1) {
    TInjectionGroup::TShiftOptions o;
    o.powerfac = pf;
    o.PointTypeToMove = 0;
    return o;
  }

  std::unique_ptr<TPowerSystem> ps;
  TGen *g1 = nullptr, *g2 = nullptr, *g3 = nullptr;
  TBusLoad *l3 = nullptr, *l7 = nullptr;
};

std::vector<double> Normalized(TInjectionGroup& g, bool includeIG, std::vector<TPSElement*>* parts = nullptr) {
  std::vector<double> facs;
  std::vector<TPSElement*> local;
  g.GetListOfObjectsAndNormalizedParFacs(nullptr, parts ? parts : &local, facs, {}, includeIG);
  return facs;
}

}  // namespace

TEST_F(GroupCase, NormalisedFactorsShareThroughNestedGroups) {
  TInjectionGroup* a = Group("A");
  a->AddPartPoint(g1, 2, ppntGen, pfSpecified, true, "");
  a->AddPartPoint(g2, 6, ppntGen, pfSpecified, true, "");
  EXPECT_EQ(Normalized(*a, false), (std::vector<double>{0.25, 0.75}));

  TInjectionGroup* outer = Group("Outer");
  outer->AddPartPoint(a, 1, ppntInjGroup, pfSpecified, true, "");
  outer->AddPartPoint(g3, 3, ppntGen, pfSpecified, true, "");
  std::vector<TPSElement*> parts;
  EXPECT_EQ(Normalized(*outer, false, &parts), (std::vector<double>{0.0625, 0.1875, 0.75}));
  EXPECT_EQ(parts, (std::vector<TPSElement*>{g1, g2, g3}));
  // The nested group's own entry comes before its members.
  EXPECT_EQ(Normalized(*outer, true, &parts), (std::vector<double>{0.25, 0.0625, 0.1875, 0.75}));
  EXPECT_EQ(parts.front(), a);
  EXPECT_DOUBLE_EQ(outer->GetPartPointNormalizedParFacGeneric(outer->Points[1].get()), 75.0);

  // A nested group with nothing available adds nothing; its members are listed with 0.
  for (const auto& p : a->Points) p->parFac = 0;
  EXPECT_EQ(Normalized(*outer, false), (std::vector<double>{0, 0, 1}));
  outer->Points[1]->parFac = 0;
  EXPECT_EQ(Normalized(*outer, false), (std::vector<double>{0, 0, 0}));  // nothing divided by zero
}

TEST_F(GroupCase, AvailabilityRulesFollowTheDirectionAndTheCase) {
  TInjectionGroup* g = Group("G");
  g->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  TInjectionGroup::TAvailOptions o;
  o.EnforceGenLimits = true;
  g1->MWRef = 1.0f;  // at its maximum
  for (double amt : {5.0, -5.0, 0.0}) {
    o.Amt = amt;
    g->SetAvailParFac(o);
    EXPECT_EQ(g->Points[0]->fAvailParFac, amt > 0 ? 0 : 1) << amt;
  }
  g1->MWRef = 0;  // at its minimum
  o.Amt = -5;
  g->SetAvailParFac(o);
  EXPECT_EQ(g->Points[0]->fAvailParFac, 0);

  o = {};
  o.EnforcePosLoad = true;
  l3->fsmw = 0;
  o.Amt = 1;
  g->SetAvailParFac(o);
  EXPECT_EQ(g->Points[1]->fAvailParFac, 0);
  o.Amt = -1;
  g->SetAvailParFac(o);
  EXPECT_EQ(g->Points[1]->fAvailParFac, 1);

  // Bus points never take part in the linear contingency calculation.
  g->AddPartPoint(ps->PSFindBus(2), 1, ppntBus, pfSpecified, true, "");
  ps->PSFindBus(2)->StatusInCTG = 1;
  o = {};
  o.UseDCCTGCalculation = true;
  g->SetAvailParFac(o);
  EXPECT_EQ(g->Points[2]->fAvailParFac, 0);

  // The area restriction leaves a load of another area out of the lists too.
  TInjectionGroup* both = Group("Both");
  both->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  both->AddPartPoint(l7, 1, ppntLoad, pfSpecified, true, "");
  both->PointMustBeInThisGroup = ps->PSFindBus(3)->BusArea;
  std::vector<TPSElement*> parts;
  both->GetListOfParticipants(parts, 0);
  EXPECT_EQ(parts, (std::vector<TPSElement*>{l3}));
}

TEST_F(GroupCase, ProportionalShiftAppliesSharesWithinLimits) {
  TInjectionGroup* g = Group("G");
  g->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(g2, 3, ppntGen, pfSpecified, true, "");
  TInjectionGroup::TShiftOptions o = Proportional();
  double slack = 5;
  bool maxed = false;
  EXPECT_NEAR(g->ShiftPower(0.4, o, slack, maxed), 0.4, 1e-6);
  EXPECT_EQ(slack, 0);
  EXPECT_FALSE(maxed);
  EXPECT_NEAR(g1->MWRef, 0.7, 1e-6);
  EXPECT_NEAR(g2->MWRef, 0.6, 1e-6);

  // A unit near its maximum takes only what is left of its range.
  g1->MWRef = 0.75f;
  g1->SetMaxMW(0.8f);
  o.EnforceGenLimits = true;
  g->Points[1]->parFac = 0;
  EXPECT_NEAR(g->ShiftPower(0.1, o, slack, maxed), 0.05, 1e-6);
  EXPECT_NEAR(g1->MWRef, 0.8, 1e-6);

  // Nothing available: maxed out, nothing moves.
  g->Points[0]->parFac = 0;
  maxed = false;
  EXPECT_EQ(g->ShiftPower(0.1, o, slack, maxed), 0);
  EXPECT_TRUE(maxed);
  TInjectionGroup* empty = Group("Empty");
  maxed = false;
  EXPECT_EQ(empty->ShiftPower(0.1, o, slack, maxed), 0);
  EXPECT_TRUE(maxed);
}

TEST_F(GroupCase, LoadShiftsKeepLoadsFiniteAndPositive) {
  TInjectionGroup* g = Group("L");
  g->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  TInjectionGroup::TShiftOptions o = Proportional();
  o.EnforcePosLoad = true;
  double slack = 0;
  bool maxed = false;
  // A 20 MW load asked to fall by 25 MW falls by 20.
  EXPECT_NEAR(g->ShiftPower(0.25, o, slack, maxed), 0.2, 1e-6);
  EXPECT_NEAR(l3->MW(false), 0, 1e-6);

  // Existing ratios: 60 MW constant power and 40 MW constant impedance at 0.9 pu; the MW
  // change at 0.9 pu equals the requested change.
  l3->fsmw = 0.6f;
  l3->fzmw = 0.4f;
  l3->fsmvr = l3->fimvr = l3->fzmvr = 0;
  ps->PSFindBus(3)->fvolt = 0.9;
  o = Proportional(1);
  o.UseZIPFactors = pvcZIPExistingRatios;
  const double before = l3->fsmw + l3->fzmw * 0.81;
  EXPECT_NEAR(g->ShiftPower(-0.1, o, slack, maxed), -0.1, 1e-6);
  EXPECT_NEAR(l3->fsmw + l3->fzmw * 0.81 - before, 0.1, 1e-5);

  // Split factors whose denominator is 0 leave the load as it is: nothing infinite enters.
  o.UseZIPFactors = pvcZIPSpecify;
  o.Buyerpfs = o.Buyerpfi = o.Buyerpfz = 0;
  const float s = l3->fsmw, z = l3->fzmw;
  EXPECT_EQ(g->ShiftPower(0.1, o, slack, maxed), 0);
  EXPECT_EQ(l3->fsmw, s);
  EXPECT_EQ(l3->fzmw, z);
  EXPECT_TRUE(std::isfinite(l3->fsmvr));

  // A reactive shift moves only Mvar; a load that keeps its Mvar does not move at all.
  o = Proportional(0);
  const float mw = l3->fsmw;
  EXPECT_EQ(g->ShiftPower(0.05, o, slack, maxed), 0);
  EXPECT_EQ(l3->fsmw, mw);
  EXPECT_NEAR(l3->fsmvr, -0.05, 1e-6);
  l3->ScaleMvarWithInjectionGroup = false;
  g->ShiftPower(0.05, o, slack, maxed);
  EXPECT_NEAR(l3->fsmvr, -0.05, 1e-6);
}

TEST_F(GroupCase, LinearShiftChangesOnlyTheMismatch) {
  TInjectionGroup* g = Group("G");
  g->AddPartPoint(g2, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  ps->PMismatch.assign(8, 0.0);
  for (std::int32_t n : {2, 3}) {
    ps->PSFindBus(n)->StatusInCTG = 1;
    ps->PSFindBus(n)->fybspos = n;
  }
  TInjectionGroup::TShiftOptions o = Proportional();
  o.UseDCCTGCalculation = true;
  o.ModifyAreaCTGLinearInjectionChange = true;
  double slack = 0;
  bool maxed = false;
  EXPECT_NEAR(g->ShiftPower(0.1, o, slack, maxed), 0.1, 1e-9);
  EXPECT_NEAR(ps->PMismatch[2], 0.05, 1e-9);
  EXPECT_NEAR(ps->PMismatch[3], 0.05, 1e-9);
  EXPECT_NEAR(g2->MWRef, 0.3, 1e-7);  // the element itself is untouched
  EXPECT_NEAR(l3->fsmw, 0.2, 1e-7);
  EXPECT_NEAR(g2->GetShuntObjectArea()->fCTGLinearInjectionChange, 0.1, 1e-6);
}

TEST_F(GroupCase, InOrderShiftTakesParticipantsOneAfterAnother) {
  TInjectionGroup* g = Group("Order");
  g->AddPartPoint(l3, 2, ppntLoad, pfSpecified, true, "");
  g->AddPartPoint(l7, 1, ppntLoad, pfSpecified, true, "");
  TInjectionGroup::TShiftOptions o = Proportional();
  o.dispatchInOrder = true;
  double slack = 0;
  bool maxed = false;
  // +30 MW: the 20 MW load (larger factor) goes to 0, 10 MW come from the next.
  EXPECT_NEAR(g->ShiftPower(0.3, o, slack, maxed), 0.3, 1e-6);
  EXPECT_FALSE(maxed);
  EXPECT_NEAR(l3->MW(false), 0, 1e-6);
  EXPECT_NEAR(l7->MW(false), 0.4, 1e-6);
  // A load without MW limits is never raised here.
  EXPECT_EQ(g->ShiftPower(-0.3, o, slack, maxed), 0);
  EXPECT_TRUE(maxed);

  // Equal factors: bus 3 before bus 7; a nested group is expanded in place of its point.
  TInjectionGroup* eq = Group("Equal");
  eq->AddPartPoint(l7, 1, ppntLoad, pfSpecified, true, "");
  eq->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  eq->AddPartPoint(g, 0.5, ppntInjGroup, pfSpecified, true, "");
  std::vector<TPSElement*> order;
  for (const auto& p : eq->Points) p->fAvailParFac = p->parFac;
  eq->GetListOfGenLoadIGParticipantsInOrder(order, 0, false);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], l3);
  EXPECT_EQ(order[1], l7);
  order.clear();
  eq->GetListOfGenLoadIGParticipantsInOrder(order, 0, true);
  EXPECT_EQ(order.back(), g);
}

TEST_F(GroupCase, OpeningUnitsNeverOvershootUnlessAllowed) {
  TInjectionGroup* g = Group("Open");
  g->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g1->MWRef = 1.2f;
  g1->SetMaxMW(2.0f);
  double overlap = 0;
  bool maxed = false;
  EXPECT_EQ(g->shiftGensInOrder(-1.0, false, maxed, false, false, false, overlap, false, true, false, false), 0);
  EXPECT_TRUE(maxed);
  EXPECT_EQ(g1->fGstatus, 1);
  EXPECT_NEAR(g->shiftGensInOrder(-1.0, false, maxed, false, false, false, overlap, true, true, false, false), -1.2,
              1e-6);
  EXPECT_EQ(g1->fGstatus, 0);
  EXPECT_FALSE(maxed);  // the remainder is 0, not -0.2
}

TEST_F(GroupCase, EconomicOrderCommitsUnitsOverTheirRanges) {
  TInjectionGroup* g = Group("Econ");
  g->AddPartPoint(g1, 2, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(g2, 1, ppntGen, pfSpecified, true, "");
  g1->fEconomicMinMW = 0.2f;
  g1->fEconomicMaxMW = 0.8f;
  g2->fEconomicMinMW = 0.3f;
  g2->fEconomicMaxMW = 1.0f;
  g1->MWRef = 0.5f;
  g2->MWRef = 0.5f;
  bool maxed = false;
  // Target 150 MW: both committed, each at its economic minimum plus 100/130 of its range.
  EXPECT_NEAR(g->ShiftGensInEconomicOrder(0.5, false, true, false, maxed), 0.5, 1e-6);
  EXPECT_FALSE(maxed);
  EXPECT_NEAR(g1->MWRef, 0.2 + 0.6 * 100.0 / 130.0, 1e-6);
  EXPECT_NEAR(g2->MWRef, 0.3 + 0.7 * 100.0 / 130.0, 1e-6);

  // All factors 0: no highest-ranking unit.
  for (const auto& p : g->Points) p->fAvailParFac = 0;
  EXPECT_EQ(g->findHighestRankingGen(1, false, nullptr), nullptr);
  g->Points[1]->fAvailParFac = 3;
  EXPECT_EQ(g->findHighestRankingGen(1, false, nullptr), g2);
}

TEST_F(GroupCase, TotalsCountAUnitOnceForEveryPathToIt) {
  TInjectionGroup* inner = Group("Inner");
  inner->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  TInjectionGroup* g = Group("Outer");
  g->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(inner, 1, ppntInjGroup, pfSpecified, true, "");
  g->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  EXPECT_NEAR(g->getTotalGenMW(), 1.2, 1e-6);
  EXPECT_NEAR(g->getTotalLoadMW(), 0.2, 1e-6);
  EXPECT_TRUE(g->hasGen());
  EXPECT_FALSE(g->hasNoLoadNoShunt());
  g->setReferenceValues();
  EXPECT_EQ(g->getMWShift(), 0);
  TInjectionGroup* empty = Group("Empty");
  EXPECT_FALSE(empty->hasGen());
  EXPECT_TRUE(empty->hasNoLoadNoShunt());
  EXPECT_EQ(empty->getSlack(), nullptr);
  // A bus that carries only a unit of a nested group is contained.
  EXPECT_TRUE(g->ContainsObject(ps->PSFindBus(1)));
  EXPECT_FALSE(g->ContainsObject(ps->PSFindBus(2)));
  EXPECT_EQ(g->MostCommonArea(), ps->PSFindBus(1)->BusArea);
  // Off-line units lose their factor; on-line ones keep it.
  g1->fGstatus = 0;
  g->zeroOffLineGenParticipations();
  EXPECT_EQ(g->Points[0]->parFac, 0);
  EXPECT_EQ(g->Points[2]->parFac, 1);
}

TEST_F(GroupCase, CyclesMadePointByPointEndEveryWalk) {
  TInjectionGroup* a = Group("A");
  TInjectionGroup* b = Group("B");
  a->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  b->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  a->AddPartPoint(b, 1, ppntInjGroup, pfSpecified, true, "");
  EXPECT_FALSE(a->CircularReferenceFound);
  b->AddPartPoint(a, 1, ppntInjGroup, pfSpecified, true, "");
  EXPECT_TRUE(a->CircularReferenceFound);  // the case's check runs for every group
  EXPECT_TRUE(b->CircularReferenceFound);
  // Even with the flags cleared behind the check's back, walks end at the path guard.
  a->CircularReferenceFound = b->CircularReferenceFound = false;
  std::vector<TPSElement*> parts;
  a->GetListOfParticipants(parts, PartPointTypeBit(ppntGen) | PartPointTypeBit(ppntLoad));
  EXPECT_EQ(parts, (std::vector<TPSElement*>{g1, l3}));
  double slack = 0;
  bool maxed = false;
  TInjectionGroup::TShiftOptions o;
  o.PointTypeToMove = 0;
  EXPECT_TRUE(std::isfinite(a->ShiftPower(0.1, o, slack, maxed)));
  EXPECT_TRUE(a->FindAnotherGroupInThisGroup(b));
  EXPECT_FALSE(a->OverlapsThisBusGroup(ps->PSFindBus(7)->BusArea));
  TInjectionGroup::TShiftOptions ordered = o;
  ordered.dispatchInOrder = true;
  EXPECT_TRUE(std::isfinite(a->ShiftPower(-0.1, ordered, slack, maxed)));
}

TEST_F(GroupCase, RelinkingFindsNestedGroupsReadLaterAndKeysFindPoints) {
  TInjectionGroup* a = Group("A");
  TPartPoint* p = a->AddPartPoint(nullptr, 2, ppntInjGroupUnlinked, pfSpecified, true, "");
  p->UnlinkedElement[4] = "Later";
  std::vector<std::string> messages;
  a->RelinkInjectionGroupPointers(&messages);
  EXPECT_EQ(messages.size(), 1u);
  TInjectionGroup* later = Group("Later");
  messages.clear();
  a->RelinkInjectionGroupPointers(&messages);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(a->Points.size(), 1u);
  EXPECT_EQ(a->Points[0]->Participant, later);
  EXPECT_EQ(a->Points[0]->parFac, 2);

  a->AddPartPoint(g2, 1, ppntGen, pfSpecified, true, "");
  EXPECT_EQ(a->FindPartPointFromPartPointKeyFields(ppntGen, 2, "1 "), a->Points[1].get());
  EXPECT_EQ(a->FindPartPointFromPartPointKeyFields(ppntInjGroup, 0, "later"), a->Points[0].get());

  // An unlinked generator line is linked once the description resolves.
  TPartPoint* u = a->AddPartPoint(nullptr, 0, ppntGenUnlinked, pfSpecified, false, "");
  u->UnlinkedElement[0] = "GEN 3 1 1.0 SPECIFIED NO";
  a->RestoreLinksOfUnlinkedElement(l3);  // not of the named class
  EXPECT_TRUE(u->IsUnlinked());
  a->RestoreLinksOfUnlinkedElement(nullptr);
  EXPECT_EQ(u->Participant, g3);
  EXPECT_EQ(u->PointType, ppntGen);
  EXPECT_EQ(a->GetAUXIDString("'"), "'A'");
}

TEST_F(GroupCase, RangesReservesAndShares) {
  TInjectionGroup* loads = Group("Loads");
  loads->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  loads->AddPartPoint(l7, 1, ppntLoad, pfSpecified, true, "");
  double up = 0, down = 0;
  loads->MWRange(up, down);
  EXPECT_NEAR(up, 0.7, 1e-6);
  EXPECT_DOUBLE_EQ(down, 9999.9);

  bool canUp = true, canDown = true, noAGC = false;
  l3->fsmw = -0.15f;
  loads->Points[1]->parFac = 0;
  loads->MWRangeWithOptions(up, down, canUp, canDown, noAGC, false, false, true, true, false, nullptr, 0, false, false);
  EXPECT_NEAR(up, 0.15, 1e-6);
  EXPECT_TRUE(canUp);
  EXPECT_FALSE(canDown);
  loads->Points[0]->parFac = 0;
  loads->MWRangeWithOptions(up, down, canUp, canDown, noAGC, false, false, true, true, false, nullptr, 0, false, false);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(down, 0);
  EXPECT_TRUE(noAGC);

  // One unit at its maximum and one off-line 50 MW unit on a live bus: 50; with 10 MW of room: 10.
  TInjectionGroup* gens = Group("Gens");
  gens->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  gens->AddPartPoint(g2, 1, ppntGen, pfSpecified, true, "");
  g1->MWRef = 1.0f;
  g1->fEconomicMaxMW = 1.0f;
  g2->fEconomicMaxMW = 0.5f;
  g2->SetMaxMW(0.5f);
  g2->fGstatus = 0;
  bool online = false;
  EXPECT_NEAR(gens->MWRangeUpConsideringGeneratorsThatCanBeEnergized(false, online, false), 0.5, 1e-6);
  EXPECT_TRUE(online);
  g1->MWRef = 0.9f;
  EXPECT_NEAR(gens->MWRangeUpConsideringGeneratorsThatCanBeEnergized(false, online, false), 0.1, 1e-6);

  // Two equal units and a load with factors 1, 1, 2: generators 50 %, loads 50 %.
  g2->fGstatus = 1;
  TInjectionGroup* mix = Group("Mix");
  mix->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  mix->AddPartPoint(g2, 1, ppntGen, pfSpecified, true, "");
  mix->AddPartPoint(l7, 2, ppntLoad, pfSpecified, true, "");
  float genPF = 0, loadPF = 0;
  mix->GetComponentPF(false, genPF, loadPF);
  EXPECT_FLOAT_EQ(genPF, 50);
  EXPECT_FLOAT_EQ(loadPF, 50);

  std::int16_t param = 2;
  std::string text;
  TInjectionGroup::TogglePVMonGrpVarReserves(param, text);
  EXPECT_EQ(param, 0);
  EXPECT_EQ(text, "NO");
}

TEST_F(GroupCase, ContingencyActionsDropOpenAndClose) {
  // Best fit: units of 50, 30 and 25 MW and -60 MW without exceeding: 30 + 25 go.
  g1->MWRef = 0.5f;
  g2->MWRef = 0.3f;
  g3->MWRef = 0.25f;
  TInjectionGroup* g = Group("Drop");
  for (TGen* gen : {g1, g2, g3}) g->AddPartPoint(gen, 1, ppntGen, pfSpecified, true, "");
  TInjectionGroup* nested = Group("Nested");
  nested->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(nested, 1, ppntInjGroup, pfSpecified, true, "");  // g1 again: counts once
  double achieved = 0;
  bool needed = false;
  EXPECT_NEAR(g->DropGensForMWEffectOrBestFit(-0.6, false, false, cepptNone, false, false, achieved, needed), -0.55,
              1e-6);
  EXPECT_NEAR(achieved, -0.55, 1e-6);
  EXPECT_TRUE(needed);
  EXPECT_EQ(g1->fGstatus, 1);
  EXPECT_EQ(g2->fGstatus, 0);
  EXPECT_EQ(g3->fGstatus, 0);

  // Open two elements in order: the largest normalised factors in service.
  g2->ChangeStatus(1);
  g3->ChangeStatus(1);
  TInjectionGroup* open = Group("Open");
  open->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  open->AddPartPoint(g1, 3, ppntGen, pfSpecified, true, "");
  open->AddPartPoint(g2, 2, ppntGen, pfSpecified, true, "");
  std::int32_t n = 0;
  EXPECT_NEAR(open->OpenXElementsInOrder(2, n, needed, false, false, cepptNone), -0.8, 1e-6);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(g1->fGstatus, 0);
  EXPECT_EQ(g2->fGstatus, 0);
  EXPECT_EQ(l3->fstatus, 1);

  // Closing a 20 MW load counts -20.
  l3->fstatus = 0;
  TInjectionGroup* close = Group("Close");
  close->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  EXPECT_NEAR(close->CloseXElementsInOrder(1, n, needed, false, false, cepptNone), -0.2, 1e-6);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(l3->fstatus, 1);

  // Whole-group action: every load opens; the change is the injection change.
  double change = 0;
  close->OpenOrCloseForCTGAction(needed, nullptr, 0, 0, change);
  EXPECT_NEAR(change, 0.2, 1e-6);
  EXPECT_EQ(l3->fstatus, 0);

  // Computed factors are evaluated once per group, the stored ones kept.
  TInjectionGroup* a = Group("EvalA");
  TInjectionGroup* b = Group("EvalB");
  a->AddPartPoint(g1, 7, ppntGen, pfGenMaxMW, false, "");
  b->AddPartPoint(a, 1, ppntInjGroup, pfSpecified, true, "");
  a->AddPartPoint(b, 1, ppntInjGroup, pfSpecified, true, "");
  std::map<TKsObject*, double> visited, factors;
  a->DoEvaluatePartPointsForCTG(visited, factors);
  EXPECT_EQ(factors.size(), 1u);
  EXPECT_EQ(a->Points[0]->parFac, 7);
}

TEST_F(GroupCase, PointFieldsFollowTheFactorType) {
  TInjectionGroup* g = Group("Fields");
  TPartPoint* gp = g->AddPartPoint(g1, 0.5, ppntGen, pfSpecified, true, "");
  TPartPoint* lp = g->AddPartPoint(l3, 1, ppntLoad, pfLoadSize, false, "");
  EXPECT_EQ(gp->SGGetFieldObj(ksfield::PPntParFac, 0, 8, 4), "0.5000");
  EXPECT_EQ(gp->SGGetFieldObj(ksfield::PPntUseFixedParFac, 0, 0, 0), "NO ");
  EXPECT_EQ(gp->SGGetFieldObj(ksfield::PPntType, 1, 0, 0), "Fields");
  EXPECT_EQ(Trim(gp->SGGetFieldObj(ksfield::BusNum, 0, 6, 0)), "1");

  // An auto-calculated factor is not written; once fixed it is.
  EXPECT_TRUE(lp->PutData(ksfield::PPntParFac, "7", "", 0));
  EXPECT_EQ(lp->parFac, 1);
  bool valid = false;
  EXPECT_NEAR(lp->SGGetValueObj(ksfield::PPntParFac, 0, otPresent, valid), 0.2 * GetSystemMVABaseInPowerUnits(),
              1e-4);  // the load's MW
  EXPECT_TRUE(lp->PutData(ksfield::PPntUseFixedParFac, "NO", "", 0));
  EXPECT_TRUE(lp->PutData(ksfield::PPntParFac, "7", "", 0));
  EXPECT_EQ(lp->parFac, 7);
  // A generator keyword on a load point leaves the type; a reference becomes canonical.
  EXPECT_TRUE(lp->PutData(ksfield::PPntPFInit, "MAX GEN INC", "", 0));
  EXPECT_EQ(lp->PFType, pfLoadSize);
  EXPECT_TRUE(lp->PutData(ksfield::PPntPFInit, "<field>GenMW", "", 0));
  EXPECT_EQ(lp->PFType, pfField);
  EXPECT_EQ(lp->SGGetFieldObj(ksfield::PPntPFInit, 0, 0, 0), "<Field>GenMW");

  TParFacType t = pfField;
  EXPECT_TRUE(StringToParFacType("present", t));
  EXPECT_EQ(t, pfSpecified);
  EXPECT_TRUE(StringToParFacType("1.5", t));
  EXPECT_EQ(t, pfSpecified);
  EXPECT_TRUE(StringToParFacType("GenMW", t));
  EXPECT_EQ(t, pfField);
  EXPECT_FALSE(StringToParFacType("", t));
  EXPECT_EQ(NextAutoCalcMethod(ppntLoad, pfField), pfSpecified);
  EXPECT_EQ(NextAutoCalcMethod(ppntLoad, pfSpecified), pfLoadSize);
  EXPECT_EQ(NextAutoCalcMethod(ppntGen, pfGenMaxMW), pfSpecified);
  EXPECT_EQ(NextAutoCalcMethod(ppntSShunt, pfSShuntMaxMVR), pfSpecified);
}

TEST_F(GroupCase, GroupFieldsRenameInOrderAndKeepOptionsInRange) {
  for (const char* name : {"A", "B", "C", "E"}) Group(name);
  const auto names = [this] {
    std::string s;
    for (const auto& g : ps->PartGroups) s += g->fName + ",";
    return s;
  };
  TInjectionGroup* b = ps->FindInjectionGroupByName("B");
  EXPECT_TRUE(b->PutData(ksfield::InjGrpName, "D", "", 0));
  EXPECT_EQ(names(), "A,C,D,E,");
  EXPECT_TRUE(b->PutData(ksfield::InjGrpName, "A0", "", 0));
  EXPECT_EQ(names(), "A,A0,C,E,");
  EXPECT_TRUE(b->PutData(ksfield::InjGrpName, "a0 ", "", 0));  // only the letter case: refused
  EXPECT_EQ(b->fName, "A0");

  for (const char* t : {"p", "P", "0"}) {
    b->fscaleStartingPoint = 1;
    b->PutData(ksfield::ScaleStartingPoint, t, "", 0);
    EXPECT_EQ(b->fscaleStartingPoint, 0) << t;
  }
  b->PutData(ksfield::ScaleStartingPoint, "YES", "", 0);
  EXPECT_EQ(b->fscaleStartingPoint, 0);
  b->PutData(ksfield::ScaleStartingPoint, "z", "", 0);
  EXPECT_EQ(b->SGGetFieldObj(ksfield::ScaleStartingPoint, 0, 0, 0), "Zero");
  for (const char* t : {"1.5", "-0.1", "x"}) b->PutData(ksfield::PowerFactor, t, "", 0);
  EXPECT_FLOAT_EQ(b->fscaleLoadPowerFactor, 1);
  b->PutData(ksfield::PowerFactor, "0.95", "", 0);
  EXPECT_FLOAT_EQ(b->fscaleLoadPowerFactor, 0.95f);
  b->PutData(ksfield::UseMeritOrder, "meritclose", "", 1);
  EXPECT_EQ(b->fscaleEconomicMeritOrder, igemotMeritClose);
  b->fPVMonGrpVarReserve = 7;
  EXPECT_EQ(b->SGGetFieldObj(ksfield::PVMonGrpVarReserve, 0, 0, 0), "NO");
  EXPECT_EQ(b->fPVMonGrpVarReserve, 0);

  // Totals: no generator gives an empty GenMW while GenMWMax reads 0.
  b->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  EXPECT_EQ(b->SGGetFieldObj(ksfield::PVInjGrpGenMW, 0, 6, 1), "");
  EXPECT_EQ(Trim(b->SGGetFieldObj(ksfield::GenMWMax, 0, 6, 1)), "0.0");
  b->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  b->AddPartPoint(g2, 1, ppntGen, pfSpecified, true, "");
  b->AddPartPoint(nullptr, 1, ppntGenUnlinked, pfSpecified, true, "");
  g2->fGstatus = 0;
  EXPECT_EQ(Trim(b->SGGetFieldObj(ksfield::InjGrpNumGens, 0, 3, 0)), "2");
  EXPECT_EQ(Trim(b->SGGetFieldObj(ksfield::InjGrpNumGens, 1, 3, 0)), "1");
  EXPECT_EQ(Trim(b->SGGetFieldObj(ksfield::InjGrpNumGens, 2, 3, 0)), "1");
}

TEST_F(GroupCase, SubsystemBusListAndTotals) {
  TBusHub hub(ps.get(), 4, "Hub");
  TBus* b1 = ps->PSFindBus(1);
  TBus* b2 = ps->PSFindBus(2);
  TBus* b7 = ps->PSFindBus(7);
  EXPECT_EQ(hub.AddBusToSubsystem(b7, true), 1);
  EXPECT_EQ(hub.AddBusToSubsystem(b1, true), 1);
  EXPECT_EQ(hub.AddBusToSubsystem(b2, true), 2);
  EXPECT_EQ(hub.AddBusToSubsystem(b2, true), 2);  // in front of the one already there
  int insert = 0;
  EXPECT_EQ(hub.GetBusIndexWithInsertPos(0, insert), -1);
  EXPECT_EQ(insert, 1);
  EXPECT_EQ(hub.GetBusIndexWithInsertPos(7, insert), 4);
  EXPECT_EQ(hub.GetBusIndexWithInsertPos(5, insert), -1);
  EXPECT_EQ(insert, 4);
  EXPECT_TRUE(hub.BusesAreSorted());
  hub.AddBusToSubsystem(b1, false);
  EXPECT_FALSE(hub.BusesAreSorted());
  hub.SortBuses();
  EXPECT_TRUE(hub.BusesAreSorted());
  hub.AddPSElementToSubsystem(g3);
  hub.AddPSElementToSubsystem(l7);
  EXPECT_EQ(hub.MinimumBusNumber(), 1);
  EXPECT_EQ(hub.MaximumBusNumber(), 7);
  EXPECT_NEAR(hub.GetGeneration(ptP), 0.1, 1e-6);
  EXPECT_NEAR(hub.GetTotalLoad(ptP), 0.5, 1e-6);
  g3->fGstatus = 0;
  EXPECT_EQ(hub.GetGenMWMax(), 0);  // only on-line units count
  EXPECT_EQ(Trim(hub.SGGetFieldObj(ksfield::NumBusesOwned, 0, 6, 0)), "5");
  EXPECT_EQ(Trim(hub.SGGetFieldObj(ksfield::BGMinBusNum, 0, 6, 0)), "1");
}

TEST_F(GroupCase, EngineRecordCarriesNormalisedFactors) {
  TInjectionGroup* g = Group("Engine");
  g->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(l3, 3, ppntLoad, pfSpecified, true, "");
  TMemoryStream out;
  TKsRecordWriter w(out, 483);
  g->StoreToTS(w);
  out.SetPosition(0);
  TKsRecordReader r(out, 483);
  EXPECT_EQ(r.ReadWord(), 0);
  EXPECT_EQ(r.ReadString(), "Engine");
  ASSERT_EQ(r.ReadInteger(), 2);
  const float expected[] = {0.25f, 0.75f};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(r.ReadInteger(), k);  // generator, then load
    EXPECT_EQ(r.ReadInteger(), k == 0 ? 1 : 3);
    EXPECT_EQ(r.ReadByte(), 2);
    r.ReadByte();
    r.ReadByte();
    EXPECT_FLOAT_EQ(r.ReadSingle(), expected[k]);
  }
}

namespace {
struct TLines : IKsAuxLineReader, IKsAuxLineWriter {
  std::vector<std::string> lines;
  std::size_t next = 0;
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next < lines.size()) {
      line = lines[next++];
      if (Trim(line).rfind("//", 0) != 0) return true;
    }
    return false;
  }
  void WriteLine(const std::string& line) override { lines.push_back(line); }
};
}  // namespace

TEST_F(GroupCase, SubdataLinesLinkTheirElementsOrKeepTheLine) {
  TInjectionGroup* g = Group("Aux");
  g->AddPartPoint(l3, 2, ppntLoad, pfSpecified, true, "");  // replaced by the block
  TLines in;
  in.lines = {"GEN 2 1 0.5 SPECIFIED NO", "GEN 99 1 0.7 SPECIFIED NO", "BOGUS 1 2 3 4 5", "</subdata>"};
  EXPECT_TRUE(g->ReadSubObjects(in, U' ', &TPartPoint::ClassObject));
  ASSERT_EQ(g->Points.size(), 2u);
  EXPECT_EQ(g->Points[0]->Participant, g2);
  EXPECT_EQ(g->Points[0]->parFac, 0.5);
  const TPartPoint& u = *g->Points[1];
  EXPECT_EQ(u.PointType, ppntGenUnlinked);
  EXPECT_EQ(u.UnlinkedElement[0], "GEN 99 1 0.7 SPECIFIED NO");
  EXPECT_EQ(u.UnlinkedElement[1], "99");
  EXPECT_EQ(u.UnlinkedElement[4], "1");

  TLines out;
  g->WriteSubObjects(out, U' ', &TPartPoint::ClassObject, 2);
  ASSERT_EQ(out.lines.size(), 3u);  // the unlinked point is left out by default
  EXPECT_EQ(out.lines.front(), "  <SUBDATA PartPoint>");
  TInjectionGroup* back = Group("Back");
  out.next = 1;
  EXPECT_TRUE(back->ReadSubObjects(out, U' ', &TPartPoint::ClassObject));
  ASSERT_EQ(back->Points.size(), 1u);
  EXPECT_EQ(back->Points[0]->Participant, g2);
  EXPECT_EQ(back->Points[0]->parFac, 0.5);
  EXPECT_TRUE(back->Points[0]->fFixedPF);
  TLines cut;
  cut.lines = {"GEN 2 1 0.5 SPECIFIED NO"};
  EXPECT_FALSE(back->ReadSubObjects(cut, U' ', &TPartPoint::ClassObject));
}

TEST_F(GroupCase, ElementSubsystemsSelectAndTravel) {
  TSubsystem sub(ps.get(), 3, "Sel");
  sub.ElementAdd(sekArea, 1, "", 0, 0);
  EXPECT_EQ(sub.Areas.size(), 1u);
  EXPECT_FLOAT_EQ(sub.Areas[0]->fMaxKV, 9999);  // no range selects every voltage
  sub.ElementAdd(sekArea, 1, "", 100, 200);      // the same area: only the range changes
  EXPECT_EQ(sub.Areas.size(), 1u);
  EXPECT_FLOAT_EQ(sub.Areas[0]->fMinKV, 100);
  sub.ElementAddRange(sekBus, 1, 9, "", 0, 0);  // buses 1, 2, 3 and 7 exist
  EXPECT_EQ(sub.Buses.size(), 4u);
  sub.ElementAddRange(sekBus, 5, 4, "", 0, 0);  // an end below the start adds nothing
  EXPECT_EQ(sub.Buses.size(), 4u);
  EXPECT_EQ(Trim(sub.Buses[3]->SGGetFieldObj(ksfield::IJGNum, 0, 4, 0)), "7");

  TMemoryStream out;
  TKsRecordWriter w(out, 483);
  sub.Store(w);
  out.SetPosition(0);
  TKsRecordReader r(out, 483);
  TSubsystem back(r, ps.get());
  EXPECT_EQ(back.PendingEntries.size(), 5u);  // written from the linked entries
  std::unique_ptr<TSubsystemElement> gone = sub.ElementDelete(sub.Buses[0].get());
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(sub.Buses.size(), 3u);

  TInjectionGroup* g = Group("Loads");
  sub.TheInjectionGroup = g;
  sub.AddAllLoadsToInjectionGroup();
  EXPECT_EQ(g->Points.size(), 3u);  // bus 3 through its area and as a bus, bus 7 as a bus
}

TEST_F(GroupCase, MembershipTextsListDistinctValues) {
  TInjectionGroup* g = Group("Members");
  g->AddPartPoint(g1, 1, ppntGen, pfSpecified, true, "");
  g->AddPartPoint(l3, 1, ppntLoad, pfSpecified, true, "");
  g->AddPartPoint(l7, 1, ppntLoad, pfSpecified, true, "");
  EXPECT_EQ(g->SGGetFieldObj(ksfield::AreaName, 1, 0, 0), "1, 2");  // areas 1 (twice) and 2
}

TEST_F(GroupCase, GroupsMeetFiltersThroughTheirMembers) {
  TInjectionGroup* g = Group("Filtered");
  g->AddPartPoint(l7, 1, ppntLoad, pfSpecified, true, "");
  EXPECT_TRUE(g->MeetsFilter(ps->PSFindBus(7)));
  EXPECT_FALSE(g->MeetsFilter(ps->PSFindBus(1)));
  EXPECT_TRUE(g->MeetsFilter(l7->GetShuntObjectArea()));
  EXPECT_FALSE(g->MeetsFilter(g1));
  std::vector<TKsObject*> found;
  int n = 0;
  g->SecondaryFilterClassObjects(&TBus::ClassObject, nullptr, found, n);
  EXPECT_EQ(n, 1);
}
