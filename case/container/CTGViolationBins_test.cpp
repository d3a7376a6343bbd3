// Violation bins: the edges of each kind, the Single settings, counting a chain, and the
// matrix's matching of inactive categories.
#include "case/container/CTGViolationBins.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/LimitViol.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

TEST(CTGViolationBins, BinsOfEachKind) {
  TCTGVisualBins b;
  const struct {
    int type;
    double value;
    int bin;
  } cases[] = {{0, 0.932, 7}, {0, 0.85, 0}, {0, 0.005, -1}, {0, 0.96, -1}, {0, 0.9, 1},
               {1, 200.0, 12}, {1, 89.0, -1}, {1, 94.9, 0},  {2, 95.0, 1},  {3, 95.0, -1}};
  for (const auto& c : cases) EXPECT_EQ(b.GetBin(c.type, c.value), c.bin) << c.type << " " << c.value;
  double lo = 0, hi = 0;
  b.GetBinMinMax(1, 12, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 150);
  EXPECT_DOUBLE_EQ(hi, 999999);
  EXPECT_DOUBLE_EQ(b.GetPercent(1, 3), 25.0);
  b.linedelta = 0;
  EXPECT_EQ(b.GetBin(1, 100), -1);
  EXPECT_DOUBLE_EQ(b.GetPercent(1, 3), 0);
}

TEST(CTGViolationBins, CountingAChainAndMatching) {
  RegisterObjectsCore();
  RegisterCase();
  TPowerSystem ps{"bins"};
  TCaseBuilder cb{ps};
  cb.Bus(1).Bus(2);
  TLimitViol* head = nullptr;
  TLimitViol* tail = nullptr;
  auto add = [&](TKsObject* rec, TypeOfLimitViol cat, float value, float limit) {
    new TLimitViol(&ps, rec, nullptr, 0, cat, value, limit, tail, false);
    if (!head) head = tail;
  };
  add(ps.PSFindBus(1), lmBranchMVA, 95, 100);   // exactly 95 %: not in branch bin 1
  add(ps.PSFindBus(1), lmInterface, 95, 100);   // exactly 95 %: in interface bin 1
  add(ps.PSFindBus(2), lmVLow_NA, 0.92f, 0.95f);
  TCTGVisualBins b;
  EXPECT_EQ(b.GetBinValue(1, 1, head), 0);
  EXPECT_EQ(b.GetBinValue(2, 1, head), 1);
  EXPECT_EQ(b.GetBinValue(1, -1, head), 1);
  EXPECT_FALSE(TCTGViolationMatrixObject::ViolationObjectMatchesObject(ps.PSFindBus(2), *head->next->next));
  EXPECT_TRUE(TCTGViolationMatrixObject::ViolationObjectMatchesObject(ps.PSFindBus(1), *head));
  TCTGViolationMatrixObject m;
  m.CreateLists(true, true, false, false, false);
  EXPECT_NE(m.GetViolList(&TBus::ClassObject), nullptr);
  EXPECT_EQ(m.GetViolList(&TKsObject::ClassObject), nullptr);
  EXPECT_EQ(m.GetViolListCount(&TBus::ClassObject), 0);
  double stamp = 0;
  TPowerSystem::DestroyLimitViol(head, tail, stamp);
}

}  // namespace
