// The derived status of devices behind breakers, the bus that stands for an object and the
// order of switched shunts in a control group.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "case/base/PowerFlowServices.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"

namespace {
// Closed breakers reach exactly the buses named here.
std::set<std::int32_t> gReached;
int gSearches = 0;
bool Reached(TPowerSystem&, TBus* bus, bool, bool, bool, TTRLine*) {
  ++gSearches;
  return bus && gReached.count(bus->fnum) > 0;
}

struct DerivedStatus : ::testing::Test {
  TPowerFlowServices saved = PowerFlowServices();
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("breakers");
  DerivedStatus() {
    TPowerFlowServices s = saved;
    s.FoundAClosedBreaker = &Reached;
    SetPowerFlowServices(s);
    gSearches = 0;
    TCaseBuilder(*ps).Bus(1).Bus(2).Line(1, 2, "1", 0, 0.1, 0);
    ps->BreakersNeedValidationForDerivedStatus = false;
  }
  ~DerivedStatus() override { SetPowerFlowServices(saved); }
  TBus* Bus(std::int32_t n) const { return ps->PSFindBus(n); }
};
}  // namespace

TEST_F(DerivedStatus, BranchEndsReachedByClosedBreakers) {
  TTRLine* line = ps->FindLineFast(1, 2, "1");
  const struct {
    std::set<std::int32_t> reached;
    std::uint8_t want;
  } cases[] = {{{1, 2}, 1}, {{1}, 3}, {{2}, 2}, {{}, 0}};
  for (const auto& c : cases) {
    gReached = c.reached;
    std::uint8_t status = kDerivedStatusNotDerived;
    EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), Bus(2), status, line), c.want);
    EXPECT_EQ(status, c.want) << "cached";
    EXPECT_EQ(line->getStatus(), 1) << "the branch is put back after the search";
  }
  gReached = {};
  std::uint8_t status = kDerivedStatusNotDerived;
  line->SetSpecifiedBranchDeviceType(btBreaker);
  gSearches = 0;
  EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), Bus(2), status, line), 1) << "a breaker is its own status";
  EXPECT_EQ(gSearches, 0);
}

TEST_F(DerivedStatus, OneBusDevicesAndCaching) {
  gReached = {1};
  std::uint8_t status = kDerivedStatusNotDerived;
  EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), nullptr, status, nullptr), 1);
  gReached = {};
  EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), nullptr, status, nullptr), 1) << "the cached answer stands";
  status = kDerivedStatusNotDerived;
  EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), nullptr, status, nullptr), 0);
  status = kDerivedStatusNoBreakers;
  gSearches = 0;
  EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), nullptr, status, nullptr), 1) << "no breakers: own status";
  EXPECT_EQ(gSearches, 0);
  status = kDerivedStatusNotDerived;
  EXPECT_EQ(ComputeDerivedStatus(false, Bus(1), nullptr, status, nullptr), 0) << "an open device needs no search";
  EXPECT_EQ(gSearches, 0);
  status = kDerivedStatusReevaluate;
  EXPECT_EQ(ComputeDerivedStatus(true, Bus(1), nullptr, status, nullptr), 1) << "re-evaluated from its own status";
  gReached = {2};
  EXPECT_EQ(ComputeLinearCTGDerivedStatus(1, Bus(1), nullptr, nullptr), 0);
  EXPECT_EQ(ComputeLinearCTGDerivedStatus(0, Bus(2), nullptr, nullptr), 0);
  EXPECT_EQ(ComputeLinearCTGDerivedStatus(1, Bus(2), nullptr, nullptr), 1);
}

TEST_F(DerivedStatus, BusesThatStandForObjects) {
  TTRLine* line = ps->FindLineFast(1, 2, "1");
  EXPECT_EQ(BusOfObject(line), Bus(1));
  EXPECT_EQ(BusOfObject(Bus(2)), Bus(2));
  EXPECT_EQ(BusOfObject(nullptr), nullptr);
}

TEST(ControlGroupOrder, ModeSharingBusThenID) {
  TBus b1{nullptr, "", 1, 1, 1, 1, 1, 0, 1, 0, 0}, b2{nullptr, "", 2, 1, 1, 1, 1, 0, 1, 0, 0};
  TSwitchedSHunt a(&b2, "1", 1, 0), b(&b1, "1", 1, 0), c(&b1, " b", 1, 0), d(&b1, "A", 1, 0);
  a.fVarRegulationSharing = 0.5f;
  b.fVarRegulationSharing = 0.50005f;
  EXPECT_EQ(CompareSwitchedShuntsInControlGroup(&a, &b), 1) << "sharing within 1e-4 falls to the bus number";
  EXPECT_EQ(CompareSwitchedShuntsInControlGroup(&b, &a), -1);
  b.fVarRegulationSharing = 0.9f;
  EXPECT_EQ(CompareSwitchedShuntsInControlGroup(&a, &b), 1) << "more sharing first";
  EXPECT_EQ(CompareSwitchedShuntsInControlGroup(&c, &d), 1);
  c.fID = "a ";
  EXPECT_EQ(CompareSwitchedShuntsInControlGroup(&c, &d), 0);
}
