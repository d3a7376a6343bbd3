// Violation chains (copies, pairing, worst values, change rules) and violation texts (the
// auxiliary-file line and its reader) on a two-bus case.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/LimitViol.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsFieldListText.h"

namespace {

// A chain owned by the test; freed as a whole.
struct TChain {
  TLimitViol* Head = nullptr;
  TLimitViol* Tail = nullptr;
  ~TChain() { TLimitViol::FreeChain(Head); }
  TLimitViol* Add(TKsObject* rec, TKsObject* rec2, TypeOfLimitViol cat, float value, float limit) {
    auto* v = new TLimitViol(nullptr, rec, rec2, 0, cat, value, limit, Tail, false);
    if (Head == nullptr) Head = v;
    return v;
  }
};

class ViolationCase : public ::testing::Test {
 protected:
  void SetUp() override {
    ps = std::make_unique<TPowerSystem>("violations");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0.0);
    line = b.LastLine();
    bus1 = ps->PSFindBus(1);
    bus2 = ps->PSFindBus(2);
  }
  std::unique_ptr<TPowerSystem> ps;
  TTRLine* line = nullptr;
  TBus *bus1 = nullptr, *bus2 = nullptr;
};

}  // namespace

TEST(ViolationChains, WorstValuesFollowTheirCategoryFamilies) {
  TKsObject a, b;
  TChain c;
  c.Add(&a, nullptr, lmBranchMVA, 97, 100);
  float worst = 0;
  EXPECT_TRUE(c.Head->WorstViolation(lmBranchAmp, worst));
  EXPECT_FLOAT_EQ(worst, 97);
  TLimitViol* amp = c.Add(&b, nullptr, lmBranchAmp, 103, 100);
  EXPECT_TRUE(c.Head->WorstViolation(lmBranchAmp, worst));
  EXPECT_FLOAT_EQ(worst, 103);
  EXPECT_EQ(c.Head->worstViolation(lmBranchMVA), amp);
  c.Add(&a, nullptr, lmBranchAmp, 103, 100);  // a tie keeps the earlier one
  EXPECT_EQ(c.Head->worstViolation(lmBranchMVA), amp);
  EXPECT_FALSE(c.Head->WorstViolation(lmVLow, worst));
  EXPECT_FLOAT_EQ(worst, 10000);
  EXPECT_FALSE(c.Head->WorstViolation(lmCustom, worst));
  EXPECT_FLOAT_EQ(worst, -1);
  EXPECT_EQ(c.Head->worstViolation(lmCustom), nullptr);

  // Paired violations are not new.
  TChain base;
  base.Add(&a, nullptr, lmBranchMVA, 90, 100);
  base.Add(&b, nullptr, lmBranchAmp, 95, 100);
  base.Add(&a, nullptr, lmBranchAmp, 99, 100);
  TLimitViol::PairWithComparison(c.Head, base.Head);
  EXPECT_FALSE(c.Head->WorstNewViolation(lmBranchMVA, worst));
  EXPECT_FLOAT_EQ(worst, -10000);
  EXPECT_TRUE(c.Head->WorstViolationDiff(lmBranchMVA, worst));
  EXPECT_FLOAT_EQ(worst, 8);  // 103 % against 95 %
  EXPECT_EQ(c.Head->NewViolations(), 0);
  c.Add(&a, nullptr, lmVLow_NA, 0.8f, 0.9f);
  EXPECT_EQ(c.Head->NewViolations(), 0);
  c.Add(&a, nullptr, lmVLow, 0.8f, 0.9f);
  EXPECT_EQ(c.Head->NewViolations(), 1);
}

TEST(ViolationChains, PairingByQueuesGivesTheFirstUnpairedMatch) {
  std::vector<TKsObject> elements(7);
  const TypeOfLimitViol cats[] = {lmBranchMVA, lmVLow, lmCustom};
  std::mt19937 rng(7);
  TChain run, comparison;
  for (int i = 0; i < 300; ++i) {
    run.Add(&elements[rng() % 7], &elements[rng() % 2], cats[rng() % 3], 1, 1);
    comparison.Add(&elements[rng() % 7], &elements[rng() % 2], cats[rng() % 3], 1, 1);
  }
  TLimitViol::PairWithComparison(run.Head, comparison.Head);
  std::vector<const TLimitViol*> used;
  for (TLimitViol* v = run.Head; v; v = v->next) {
    const TLimitViol* expected = nullptr;
    for (TLimitViol* c = comparison.Head; c && !expected; c = c->next)
      if (v->SameAs(*c) && std::find(used.begin(), used.end(), c) == used.end()) expected = c;
    if (expected) used.push_back(expected);
    EXPECT_EQ(v->compareLimitViol, expected);
  }
}

TEST(ViolationChains, CopiesOwnTheirIslandResults) {
  TKsObject bus;
  TChain c;
  auto* island = new TCTGIslandViolation();
  island->IslandedBuses = 4;
  TLimitViol* v = c.Add(&bus, island, lmIslandSolved, 0, 0);
  v->setIsChangeViolation(true);
  v->setDeterminedInitialCTGValue(true);
  v->InitialCTGValue = 3;
  c.Add(&bus, nullptr, lmVHigh, 1.1f, 1.05f);
  TLimitViol* copy = v->Copy();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->next, nullptr);
  EXPECT_EQ(copy->next->next, nullptr);
  EXPECT_NE(copy->therec2, island);
  EXPECT_EQ(static_cast<TCTGIslandViolation*>(copy->therec2)->IslandedBuses, 4);
  EXPECT_FALSE(copy->IsChangeViolation());
  EXPECT_TRUE(copy->DeterminedInitialCTGValue());
  EXPECT_EQ(copy->InitialCTGValue, 3);
  TLimitViol::FreeChain(copy);  // both chains free their own island results
  EXPECT_EQ(copy, nullptr);
}

TEST(ViolationChains, ChangeRules) {
  struct TCase {
    bool violated;
    int bcRule;
    bool neverLess, alwaysMore, wasBC;
    float neverLessAt, alwaysMoreAt, bcAt, change;
    bool expectViolated, expectChange;
  };
  const TCase cases[] = {
      {true, 1, true, false, false, 5, 0, 0, 0.03f, false, false},   // 5 > 3: never reported
      {false, 1, false, true, false, 0, 10, 0, 0.12f, true, true},   // 12 > 10: always reported
      {true, 0, false, false, true, 0, 0, 0, 1, false, false},       // base-case violations dropped
      {true, 2, false, false, true, 0, 0, 50, 0.4f, false, false},   // 50 > 40: change too small
      {true, 2, false, false, true, 0, 0, 30, 0.4f, true, false},
      {true, 1, false, false, true, 0, 0, 0, 0, true, false},
  };
  for (const TCase& k : cases) {
    bool violated = k.violated, change = true;
    TLimitViol::ClassCheckForChangeViolations(violated, k.bcRule, k.neverLess, k.alwaysMore, k.bcAt, k.neverLessAt,
                                              k.alwaysMoreAt, 100, 100, k.wasBC, k.change, change);
    EXPECT_EQ(violated, k.expectViolated);
    EXPECT_EQ(change, k.expectChange);
  }
  TChain c;
  TKsObject bus;
  TLimitViol* v = c.Add(&bus, nullptr, lmVLow, 1, 1);
  v->setIsChangeViolation(true);
  bool violated = false;
  v->CheckForChangeViolations(violated, 1, false, true, 0, 0, 0, 1, 1, false);
  EXPECT_FALSE(violated);  // no reference value: nothing changes
  EXPECT_TRUE(v->IsChangeViolation());
}

TEST_F(ViolationCase, ViolationLinesRoundTrip) {
  TLimitViol* tail = nullptr;
  TChain owned;
  auto* v = new TLimitViol(ps.get(), line, bus1, 1, lmBranchMVA, 120, 100, tail, false);
  owned.Head = v;
  const std::string text = v->ViolationDescription(0);
  EXPECT_EQ(text.rfind("BMVA \"1 2 1 1 FROMTO\" ", 0), 0u) << text;
  EXPECT_EQ(v->violationDescription(0, false).front(), '"');

  v->setDeterminedInitialCTGValue(true);
  v->InitialCTGValue = 80;
  const auto tokens = ReadFieldListString(v->ViolationDescription(0), U' ');
  ASSERT_TRUE(tokens);
  EXPECT_EQ((*tokens)[4], "none");
  TLimitViol* read = nullptr;
  std::string explain;
  TLimitViol* chainTail = nullptr;
  ASSERT_TRUE(TLimitViol::ReadViolation(ps.get(), *tokens, "BMVA", chainTail, read, explain)) << explain;
  owned.Head->next = read;
  EXPECT_EQ(read->therec, line);
  EXPECT_EQ(read->therec2, bus1);
  EXPECT_EQ(read->MWFlowDirection, 1);
  EXPECT_EQ(read->fvalue, 120);
  EXPECT_EQ(read->flimit, 100);
  EXPECT_FALSE(read->DeterminedSensitivities());
  EXPECT_TRUE(read->DeterminedInitialCTGValue());
  EXPECT_EQ(read->InitialCTGValue, 80);

  // The branch named the other way round, FROMTO: the same branch, flow -1.
  TypeOfLimitViol cat = lmVLow;
  bool change = false;
  TKsObject *element = nullptr, *end = nullptr, *element2 = nullptr;
  std::int8_t dir = 0;
  TLimitViol::ReadViolationTypeandElementID(ps.get(), "change_bmva_na \"2 1 1 2 FROMTO\"", cat, change, element, end,
                                            dir, explain, element2);
  EXPECT_TRUE(explain.empty()) << explain;
  EXPECT_EQ(cat, lmBranchMVA_NA);
  EXPECT_TRUE(change);
  EXPECT_EQ(element, line);
  EXPECT_EQ(end, bus2);
  EXPECT_EQ(dir, -1);
}

TEST_F(ViolationCase, ReadingRefusesWhatItCannotPlace) {
  struct TCase {
    std::vector<std::string> tokens;
    std::string keyword, start;
  };
  const TCase cases[] = {
      {{"BMVA", "1 2 1 1", "100"}, "BMVA", "Not enough parameters included {BMVA \"object desc\" limit value }"},
      {{"BMVA", "1 9 1 1", "100", "120"}, "BMVA", "To bus"},
      {{"BMVA", "1 2 7 1", "100", "120"}, "BMVA", "Branch 1 2 7 1"},
      {{"BMVA", "1 2", "100", "120"}, "BMVA", "Branch description"},
      {{"VLOW", "3", "0.9", "0.8"}, "VLOW", "Bus 3"},
      {{"VLOW", "1", "x", "0.8"}, "VLOW", "Invalid limit"},
      {{"VLOW", "1", "0.9", "y"}, "VLOW", "Invalid value"},
      {{"WHAT", "1", "0.9", "0.8"}, "WHAT", "WHAT is not"},
  };
  for (const TCase& k : cases) {
    TLimitViol *tail = nullptr, *v = nullptr;
    std::string explain;
    EXPECT_FALSE(TLimitViol::ReadViolation(ps.get(), k.tokens, k.keyword, tail, v, explain));
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(explain.rfind(k.start, 0), 0u) << explain;
  }
  TypeOfLimitViol cat = lmVLow;
  bool nomogram = true, change = true;
  std::string message;
  TLimitViol::ReadViolationTypeKeyword("BUSPAIRANGLE_NA", cat, nomogram, change, message);
  EXPECT_EQ(cat, lmBusPairAngle);
  EXPECT_FALSE(change);
  TLimitViol::ReadViolationTypeKeyword("nomogram_na", cat, nomogram, change, message);
  EXPECT_EQ(cat, lmInterface_NA);
  EXPECT_TRUE(nomogram);

  // Unsolved: SYSTEM and the limit without a blank of its own; codes past the table: nothing.
  TChain c;
  TLimitViol* u = c.Add(nullptr, nullptr, lmUnsolved, 0, 0);
  EXPECT_EQ(u->ViolationDescription(0).rfind("UNSOLVED SYSTEM   0.00000", 0), 0u) << u->ViolationDescription(0);
  u->cat = static_cast<TypeOfLimitViol>(30);
  EXPECT_EQ(u->ViolationDescription(0), "");
  // Island results travel in the line.
  auto* island = new TCTGIslandViolation();
  island->IslandedBuses = 3;
  TLimitViol* iv = c.Add(bus1, island, lmIslandSolved, 0, 0);
  const auto tokens = ReadFieldListString(iv->ViolationDescription(0), U' ');
  TLimitViol *tail = nullptr, *back = nullptr;
  std::string explain;
  ASSERT_TRUE(TLimitViol::ReadViolation(ps.get(), *tokens, "ISLANDSOLVED", tail, back, explain)) << explain;
  c.Tail->next = back;
  EXPECT_EQ(static_cast<TCTGIslandViolation*>(back->therec2)->IslandedBuses, 3);
}

TEST(ViolationFields, ComparisonRunsAndDifferences) {
  TKsObject branch;
  TChain c;
  TLimitViol* v = c.Add(&branch, nullptr, lmBranchAmp, 105.3f, 100);
  TChain base;
  TLimitViol* cmp = base.Add(&branch, nullptr, lmBranchAmp, 98.7f, 100);
  v->compareLimitViol = cmp;
  EXPECT_EQ(v->SGGetFieldObj(ksfield::SourceList, 0, 0, 0), "Both");
  EXPECT_EQ(v->SGGetFieldObj(ksfield::LimViolValueDiff, 0, 8, 2), "   6.600");
  bool valid = false;
  EXPECT_NEAR(v->SGGetValueObj(ksfield::LimViolPctDiff, 0, otPresent, valid), 6.6, 1e-4);

  // A violation of the comparison run alone shows its values in the comparison columns.
  cmp->SetFlag(lvfViolationIsForComparisonCase, true);
  EXPECT_EQ(cmp->SGGetFieldObj(ksfield::SourceList, 0, 0, 0), "Comparison");
  EXPECT_EQ(cmp->SGGetFieldObj(ksfield::LimViolValue, 0, 8, 2), "");
  EXPECT_EQ(cmp->SGGetFieldObj(ksfield::LimViolLimit, 0, 8, 2), "");
  EXPECT_NEAR(cmp->SGGetValueObj(ksfield::LimViolValueCompare, 0, otPresent, valid), 98.7, 1e-4);
  EXPECT_NEAR(cmp->SGGetValueObj(ksfield::LimViolPctDiff, 0, otPresent, valid), -98.7, 1e-4);
  EXPECT_EQ(cmp->SGGetFieldObj(ksfield::LimViolValueDiff, 0, 8, 2), "");

  // A low-voltage change violation takes its percentage against the reference value.
  TLimitViol* low = c.Add(&branch, nullptr, lmVLow, 0.9f, 0.95f);
  low->InitialCTGValue = 1.0f;
  low->setIsChangeViolation(true);
  EXPECT_NEAR(low->SGGetValueObj(ksfield::LimViolPct, 0, otPresent, valid), 90, 1e-4);
  // Custom: no percentage of the limit, the change against the reference value.
  TLimitViol* custom = c.Add(&branch, nullptr, lmCustom, 12, 10);
  custom->InitialCTGValue = 8;
  EXPECT_EQ(custom->SGGetFieldObj(ksfield::LimViolPct, 0, 8, 2), "");
  EXPECT_NEAR(custom->SGGetValueObj(ksfield::LimViolPct, 1, otPresent, valid), 50, 1e-4);
}

TEST(ViolationFields, WritesKeepWhatTheyCannotUse) {
  TKsObject element;
  TChain c;
  TLimitViol* v = c.Add(&element, nullptr, lmBranchMVA, 120, 100);
  v->PutData(ksfield::LinePTDF, "abc", "", 0);
  EXPECT_FALSE(v->DeterminedSensitivities());
  v->theOTDF = 3;
  v->PutData(ksfield::LinePTDF, "0.25", "", 0);
  EXPECT_TRUE(v->DeterminedSensitivities());
  EXPECT_FLOAT_EQ(v->thePTDF, 0.25f);
  EXPECT_EQ(v->theOTDF, 0);
  v->PutData(ksfield::LinePTDF, "xyz", "", 0);
  EXPECT_FLOAT_EQ(v->thePTDF, 0.25f);
  v->PutData(ksfield::LimViolValue, "x", "", 0);
  EXPECT_EQ(v->fvalue, 120);
  v->PutData(ksfield::LimViolValue, "130", "", 0);
  EXPECT_EQ(v->fvalue, 130);

  TLimitViol* island = c.Add(&element, nullptr, lmIslandSolved, 0, 0);
  island->PutData(ksfield::IslandTotalBus, "7", "", 1);
  ASSERT_NE(island->therec2, nullptr);
  EXPECT_EQ(static_cast<TCTGIslandViolation*>(island->therec2)->IslandedSuperBuses, 7);
  EXPECT_EQ(static_cast<TCTGIslandViolation*>(island->therec2)->IslandedBuses, 0);
  v->PutData(ksfield::IslandTotalBus, "7", "", 1);  // not an island category
  EXPECT_EQ(v->therec2, nullptr);
}
