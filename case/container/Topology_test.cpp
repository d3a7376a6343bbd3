// Bus topology: islands split by open branches, dead buses, slack choice and conflicts, the
// topology check, cut-off buses, radial phase shifters, dummy lines and a deep radial case.
#include <gtest/gtest.h>

#include <memory>

#include "case/base/CaseModel.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/hvdc/DCLine.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

class TopologyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionOptions::setAllowMultIslands(true);
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }

  TBus* B(std::int32_t n) { return ps.PSFindBus(n); }
  TTRLine* L(std::int32_t a, std::int32_t b) { return ps.FindLineFast(a, b, "1"); }
  void Slack(std::int32_t n) {
    B(n)->fMyCat = 3;
    ps.OrgSlackBusList.push_back(B(n));
  }
  // 1 - 2 - 3 - 4 in a row, generators at 1 (slack) and 4, loads at 2 and 3.
  void Chain4() {
    b.Bus(1).Bus(2).Bus(3).Bus(4);
    b.Gen(1, "1", 100, 300).Gen(4, "1", 50, 200).Load(2, "1", 60, 10).Load(3, "1", 80, 10);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
    Slack(1);
  }

  TPowerSystem ps{"topology"};
  TCaseBuilder b{ps};
  TTavSolutionDefaults saved_{};
};

TEST_F(TopologyTest, OneIslandWithTheDesignatedSlack) {
  Chain4();
  ps.SetBusTopology(true, true);
  ASSERT_EQ(ps.TheNumberOfIslands, 1);
  ASSERT_NE(ps.Islands, nullptr);
  EXPECT_TRUE(ps.Islands->fViable);
  EXPECT_EQ(ps.Islands->slack, B(1));
  EXPECT_EQ(ps.Islands->Islandnbuses(), 4);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(B(n)->pIsland, ps.Islands) << n;
    EXPECT_EQ(B(n)->fstatus, 1) << n;
  }
  EXPECT_EQ(ps.FindIsland(0), ps.Islands);
  EXPECT_TRUE(ps.FindIslandByPointer(ps.Islands));
  EXPECT_FALSE(ps.BusTopologyError());
  // The area lists its viable island.
  ASSERT_EQ(B(1)->BusArea->fViableIslands.size(), 1u);
  EXPECT_TRUE(B(1)->BusArea->fViableIslandsAreValid);
}

// An open branch splits the case; the far part gets a slack of its own only when the pass may
// choose one, otherwise its buses are deadened.
TEST_F(TopologyTest, OpenBranchSplitsIntoIslands) {
  const struct {
    bool autoSlack;
    bool farViable;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    TPowerSystem local("split");
    TCaseBuilder lb(local);
    lb.Bus(1).Bus(2).Bus(3).Bus(4);
    lb.Gen(1, "1", 100, 300).Gen(4, "1", 50, 200).Load(2, "1", 60, 10).Load(3, "1", 80, 10);
    lb.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
    local.PSFindBus(1)->fMyCat = 3;
    local.OrgSlackBusList.push_back(local.PSFindBus(1));
    local.FindLineFast(2, 3, "1")->SetStatus(0);
    local.SetBusTopology(true, c.autoSlack);
    TBus* b1 = local.PSFindBus(1);
    TBus* b3 = local.PSFindBus(3);
    TBus* b4 = local.PSFindBus(4);
    EXPECT_EQ(local.TheNumberOfIslands, 2) << c.autoSlack;
    ASSERT_NE(b3->pIsland, nullptr);
    EXPECT_NE(b1->pIsland, b3->pIsland);
    EXPECT_EQ(b3->pIsland, b4->pIsland);
    EXPECT_EQ(b3->pIsland->fViable, c.farViable);
    EXPECT_EQ(b3->fstatus, c.farViable ? 1 : 0);
    if (c.farViable) {
      EXPECT_EQ(b3->pIsland->slack, b4);  // the only bus with a generator
      EXPECT_EQ(b4->fMyCat, 3);
    } else {
      EXPECT_EQ(b4->fMyCat, 4);  // deadened
      EXPECT_EQ(b4->fvolt, 0);
    }
    EXPECT_TRUE(b1->pIsland->fViable);
  }
}

TEST_F(TopologyTest, DeadBusAndSlacklessIslandAreNotViable) {
  Chain4();
  b.Bus(5).Bus(6).Bus(7).Load(6, "1", 10, 1).Line(6, 7, "1", 0.01, 0.1, 0);  // 5 alone, 6-7 without generation
  ps.SetBusTopology(true, true);
  EXPECT_EQ(ps.TheNumberOfIslands, 3);
  for (int n : {5, 6, 7}) {
    ASSERT_NE(B(n)->pIsland, nullptr) << n;
    EXPECT_FALSE(B(n)->pIsland->fViable) << n;
    EXPECT_EQ(B(n)->fstatus, 0) << n;
    EXPECT_EQ(B(n)->fMyCat, 4) << n;
  }
  EXPECT_EQ(B(6)->pIsland, B(7)->pIsland);
  // Without multiple islands allowed, the dead buses join no island at all.
  TTavSolutionOptions::setAllowMultIslands(false);
  ps.SetBusTopology(true, true);
  EXPECT_EQ(ps.TheNumberOfIslands, 1);
  EXPECT_EQ(B(5)->pIsland, nullptr);
  EXPECT_EQ(B(5)->fstatus, 0);
}

TEST_F(TopologyTest, TwoSlacksInOneIslandTheLargerGenerationStays) {
  Chain4();
  B(4)->fMyCat = 3;  // 200 MW at bus 4 against 300 MW at the designated slack
  ps.SetBusTopology(true, true);
  EXPECT_EQ(ps.TheNumberOfIslands, 1);
  EXPECT_EQ(ps.Islands->slack, B(1));
  EXPECT_EQ(B(4)->fMyCat, 2);
  EXPECT_EQ(B(1)->fMyCat, 3);
}

TEST_F(TopologyTest, TopologyCheckSeesClosedBranchBetweenIslandsAndLostGeneration) {
  Chain4();
  L(2, 3)->SetStatus(0);
  ps.SetBusTopology(true, true);
  EXPECT_FALSE(ps.BusTopologyError());
  L(2, 3)->SetStatus(1);
  EXPECT_TRUE(ps.BusTopologyError());
  ps.SetBusTopology(true, true);
  EXPECT_FALSE(ps.BusTopologyError());
  EXPECT_EQ(ps.TheNumberOfIslands, 1);
  // The slack's generator trips: the island loses its slack.
  (*B(1)->gens)[0]->fGstatus = 0;
  EXPECT_TRUE(ps.BusTopologyError());
  EXPECT_EQ(ps.Islands->slack, nullptr);
}

TEST_F(TopologyTest, IslandsAreRebuiltWithoutLeavingStaleSlackCategories) {
  Chain4();
  L(2, 3)->SetStatus(0);
  ps.SetBusTopology(true, true);
  ASSERT_EQ(B(4)->fMyCat, 3);
  L(2, 3)->SetStatus(1);
  ps.SetBusTopology(true, true);
  // Bus 4 was a chosen slack only for its own island; it is a PV bus again.
  EXPECT_EQ(ps.Islands->slack, B(1));
  EXPECT_NE(B(4)->fMyCat, 3);
  ps.DestroyIslands();
  EXPECT_EQ(ps.Islands, nullptr);
  EXPECT_EQ(B(1)->pIsland, nullptr);
  EXPECT_TRUE(B(1)->BusArea->fViableIslands.empty());
}

TEST_F(TopologyTest, SlackCategoryReturnsWithGeneration) {
  Chain4();
  ps.SetBusTopology(true, true);
  (*B(1)->gens)[0]->fGstatus = 0;
  B(1)->fMyCat = 0;
  EXPECT_TRUE(ps.BusTopologyError());
  (*B(1)->gens)[0]->fGstatus = 1;
  EXPECT_TRUE(ps.BusTopologyError());  // made slack again
  EXPECT_EQ(B(1)->fMyCat, 3);
}

TEST_F(TopologyTest, BranchesCuttingOffBuses) {
  // 1 - 2 - 3 in a loop with 1 - 3; 4 hangs off 3 through two parallel branches.
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 100, 200).Load(4, "1", 50, 5);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(1, 3, "1", 0.01, 0.1, 0);
  b.Line(3, 4, "1", 0.01, 0.1, 0).Line(3, 4, "2", 0.01, 0.1, 0);
  const struct {
    std::vector<TTRLine*> open;
    std::vector<std::int32_t> isolated;
    bool device;
  } cases[] = {
      {{L(1, 2)}, {}, false},
      {{L(3, 4)}, {}, false},
      {{L(3, 4), ps.FindLineFast(3, 4, "2")}, {4}, true},
      {{L(1, 2), L(2, 3)}, {2}, false},
  };
  for (const auto& c : cases) {
    for (TTRLine* line : c.open) line->SetStatus(0);
    std::vector<TBus*> isolated;
    const bool device = ps.SetBusStatusBasedOnSpecifiedLineOpens(c.open, &isolated, false, false);
    std::vector<std::int32_t> numbers;
    for (TBus* bus : isolated) numbers.push_back(bus->fnum);
    EXPECT_EQ(numbers, c.isolated) << c.open.size();
    EXPECT_EQ(device, c.device) << c.open.size();
    for (TTRLine* line : c.open) line->SetStatus(1);
  }
  // With doSetBusStatus the cut-off bus goes out of service.
  L(3, 4)->SetStatus(0);
  ps.FindLineFast(3, 4, "2")->SetStatus(0);
  ps.SetBusStatusBasedOnSpecifiedLineOpens({L(3, 4), ps.FindLineFast(3, 4, "2")}, nullptr, false, true);
  EXPECT_EQ(B(4)->fstatus, 0);
  EXPECT_EQ(B(3)->fstatus, 1);
}

// Phase shifters are radial unless a closed AC path joins their two sides.
TEST_F(TopologyTest, RadialPhaseShifters) {
  const struct {
    const char* what;
    bool parallelLine, parallelOpen, secondShifterParallel, shifterOpen;
    bool radial;
  } cases[] = {
      {"alone", false, false, false, false, true},
      {"closed parallel line", true, false, false, false, false},
      {"open parallel line", true, true, false, false, true},
      {"two in parallel", false, false, true, false, false},
      {"open shifter", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    TPowerSystem local("ps");
    TCaseBuilder lb(local);
    lb.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0.01, 0.1, 0);
    lb.Transformer(2, 3, "1", 0.0, 0.05, 1.0, 10);
    TTRLine* shifter = lb.LastLine();
    shifter->SetIsXF(true);
    shifter->btype = 4;
    if (c.parallelLine) {
      lb.Line(1, 3, "1", 0.01, 0.1, 0);
      if (c.parallelOpen) lb.LastLine()->SetStatus(0);
    }
    TTRLine* second = nullptr;
    if (c.secondShifterParallel) {
      lb.Transformer(2, 3, "2", 0.0, 0.05, 1.0, 10);
      second = lb.LastLine();
      second->SetIsXF(true);
      second->btype = 4;
    }
    if (c.shifterOpen) shifter->SetStatus(0);
    const std::uint8_t before = shifter->fStatus;
    local.SetRadialPhaseShifterFlags();
    EXPECT_EQ(shifter->pxf->GetIsRadialPhaseShifter(), c.radial) << c.what;
    EXPECT_EQ(shifter->fStatus, before) << c.what;
    if (second) {
      EXPECT_FALSE(second->pxf->GetIsRadialPhaseShifter()) << c.what;
    }
  }
}

TEST_F(TopologyTest, DummyLinesChainBehindAMasterLine) {
  // 1 =master= 2 -zbr- 3 -zbr- 4; 2 and 3 carry nothing else; 4 has a load.
  b.Bus(1).Bus(2).Bus(3).Bus(4).Load(4, "1", 10, 1);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0, 0, 0).Line(3, 4, "1", 0, 0, 0);
  ps.SetDummyDevices(1e-4);
  EXPECT_EQ(ps.DummyLineCount, 2);
  ASSERT_TRUE(L(1, 2)->DummyLinesTo);
  EXPECT_EQ(L(1, 2)->DummyLinesTo->size(), 2u);
  EXPECT_EQ(L(2, 3)->DummyMasterLine, L(1, 2));
  EXPECT_EQ(L(3, 4)->DummyMasterLine, L(1, 2));
  EXPECT_EQ(B(2)->DummyMasterBus, B(4));
  EXPECT_EQ(B(3)->DummyMasterBus, B(4));
  ASSERT_TRUE(B(4)->DummyBuses);
  EXPECT_EQ(B(4)->DummyBuses->size(), 2u);
  // A device on the inner bus stops the chain.
  b.Load(3, "1", 1, 0);
  ps.SetDummyDevices(1e-4);
  EXPECT_EQ(ps.DummyLineCount, 1);
  EXPECT_EQ(B(3)->DummyMasterBus, nullptr);
}

TEST_F(TopologyTest, DerivedStatusIsMarkedForRecomputation) {
  Chain4();
  ps.ClearDerivedStatus();
  EXPECT_EQ(L(1, 2)->PROTECTED_DerivedStatus, 254);
  EXPECT_EQ((*B(1)->gens)[0]->PROTECTED_DerivedStatus, 254);
  L(2, 3)->SetSpecifiedBranchDeviceType(btBreaker);
  ps.UpdateDerivedStatus = true;
  ps.ClearDerivedStatus();
  EXPECT_EQ(L(1, 2)->PROTECTED_DerivedStatus, 255);
  EXPECT_EQ(B(2)->BusLoad->PROTECTED_DerivedStatus, 255);
  EXPECT_FALSE(ps.UpdateDerivedStatus);
}

TEST_F(TopologyTest, StatusBranchRemovalReleasesItsShunts) {
  Chain4();
  b.Shunt(2, "1", 10).Shunt(2, "2", 10).Shunt(3, "1", 10);
  TSwitchedSHunt* shunts[] = {B(2)->SShuntFind("1"), B(2)->SShuntFind("2"), B(3)->SShuntFind("1")};
  for (TSwitchedSHunt* s : shunts) {
    ASSERT_NE(s, nullptr);
    s->fStatusBranch = L(2, 3);
    ps.AddShuntToStatusBranch(L(2, 3), s);
  }
  ps.RemoveStatusBranchFromStatusBranchDictionary(L(2, 3));
  EXPECT_EQ(ps.ShuntsOfStatusBranch(L(2, 3)), nullptr);
  for (TSwitchedSHunt* s : shunts) EXPECT_EQ(s->fStatusBranch, nullptr);
}

// A 250,000-bus radial feeder: every walk runs over explicit queues.
TEST_F(TopologyTest, DeepRadialCaseNeedsNoRecursion) {
  constexpr std::int32_t n = kMaxBuses;
  for (std::int32_t k = 1; k <= n; ++k) b.Bus(k);
  b.Gen(1, "1", 100, 300).Load(n, "1", 50, 5);
  Slack(1);
  BranchLimitArray limits{};
  for (std::int32_t k = n - 1; k >= 1; --k)
    new TTRLine(B(k), B(k + 1), "1", 0, k, k + 1, 0.001, 0.01, 0, 1, 0, limits, 1, ps.Lines, true);
  ps.BuildConnect();
  ps.SetBusTopology(true, true);
  EXPECT_EQ(ps.TheNumberOfIslands, 1);
  EXPECT_EQ(B(n)->pIsland, ps.Islands);
  EXPECT_FALSE(ps.BusTopologyError());
  // Opening a branch near the far end cuts the last 1,000 buses off.
  TTRLine* cut = ps.FindLineFast(n - 1000, n - 999, "1");
  ASSERT_NE(cut, nullptr);
  cut->SetStatus(0);
  std::vector<TBus*> isolated;
  ps.SetBusStatusBasedOnSpecifiedLineOpens({cut}, &isolated, false, false);
  EXPECT_EQ(isolated.size(), 1000u);
  ps.SetBusTopology(true, false);
  EXPECT_EQ(B(n)->fstatus, 0);
  EXPECT_EQ(B(1)->fstatus, 1);
}

}  // namespace

namespace {

TEST_F(TopologyTest, SlackBusOfTheLargestIsland) {
  // Island A: 1-2 with slack 1; island B: 3-4-5 with slack 5.
  b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Gen(1, "1", 10, 20).Gen(5, "1", 10, 20).Load(2, "1", 5, 1).Load(4, "1", 5, 1);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0).Line(4, 5, "1", 0.01, 0.1, 0);
  Slack(1);
  Slack(5);
  EXPECT_EQ(ps.FindSlackBusorFirst(), B(5));  // no islands yet: the last slack without island
  ps.SetBusTopology(true, true);
  EXPECT_EQ(ps.FindSlackBus(), B(5));
  // A slack without island after them takes over.
  b.Bus(6).Gen(6, "1", 1, 2);
  B(6)->fMyCat = 3;
  EXPECT_EQ(ps.FindSlackBus(), B(6));
  TPowerSystem none("no slack");
  EXPECT_EQ(none.FindSlackBusorFirst(), nullptr);
  TCaseBuilder nb(none);
  nb.Bus(7).Bus(8);
  EXPECT_EQ(none.FindSlackBusorFirst(), none.Bus(1));
}

TEST_F(TopologyTest, ContingentInterfaceReporting) {
  const struct {
    int inclusion;
    int application;
    bool contingencyCopy, reported;
  } cases[] = {
      {1, 4, false, false}, {1, 1, false, true}, {1, 1, true, false},
      {2, 4, true, true},   {0, 1, false, false}, {3, 1, false, false},
  };
  for (const auto& c : cases) {
    TTavSolutionDefaults::Live.ContingentInterfaceInclusion = static_cast<std::uint8_t>(c.inclusion);
    ps.IsContingentPS = c.contingencyCopy;
    EXPECT_EQ(ps.ContingentInterfaceReporting(c.application), c.reported) << c.inclusion << " " << c.application;
  }
}

TEST_F(TopologyTest, SolutionCopiedToAnotherContainerOfTheCase) {
  Chain4();
  TPowerSystem other("copy");
  TCaseBuilder ob(other);
  ob.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 0, 300).Gen(4, "1", 0, 200);
  ob.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
  B(3)->fvolt = 0.97;
  B(3)->fangle = -4;
  ps.Gen(2)->MWRef = 1.5f;
  L(2, 3)->SetStatus(0);
  ps.CopyFields(other, false);
  EXPECT_DOUBLE_EQ(other.PSFindBus(3)->fvolt, 0.97);
  EXPECT_DOUBLE_EQ(other.PSFindBus(3)->fangle, -4);
  EXPECT_FLOAT_EQ(other.Gen(2)->MWRef, 1.5f);
  EXPECT_EQ(other.FindLineFast(2, 3, "1")->getStatus(), 1);  // statuses only when asked
  ps.CopyFields(other, true);
  EXPECT_EQ(other.FindLineFast(2, 3, "1")->getStatus(), 0);
}

}  // namespace

namespace {

// When an island without a designated slack stays dead: no load, one bus, or (when asked) too
// little controllable generation for its load.
TEST_F(TopologyTest, IslandSlackChoiceRules) {
  const struct {
    const char* what;
    bool twoBuses;
    float islandLoadMW;
    float mainLoadMW;
    bool allow1Bus, preventShort;
    std::int32_t priority;
    bool viable, shortOfReserve;
  } cases[] = {
      {"one bus", false, 50, 100, false, false, 0, false, false},
      {"one bus allowed", false, 50, 100, true, false, 0, true, false},
      {"one bus with priority", false, 50, 100, false, false, 5, true, false},
      {"no load", true, 0, 100, false, false, 0, false, false},
      {"load", true, 50, 100, false, false, 0, true, false},
      {"short of generation", true, 50, 1000, false, true, 0, false, true},
      {"short but a tenth of the case load", true, 50, 100, false, true, 0, true, false},
  };
  for (const auto& c : cases) {
    TPowerSystem local("islands");
    TCaseBuilder lb(local);
    lb.Bus(1).Bus(2).Gen(1, "1", 100, 2000).Load(2, "1", c.mainLoadMW, 0).Line(1, 2, "1", 0.01, 0.1, 0);
    local.PSFindBus(1)->fMyCat = 3;
    local.OrgSlackBusList.push_back(local.PSFindBus(1));
    lb.Bus(10).Gen(10, "1", 10, 20);  // 20 MW at most
    TGen* gen = lb.LastGen();
    gen->fAGCable = true;
    gen->parfac = 1;
    gen->fAvrable = true;
    TBus* bus10 = local.PSFindBus(10);
    bus10->fSlackBusPriority = c.priority;
    TBus* loadBus = bus10;
    if (c.twoBuses) {
      lb.Bus(11).Line(10, 11, "1", 0.01, 0.1, 0);
      loadBus = local.PSFindBus(11);
    }
    if (c.islandLoadMW > 0) lb.Load(loadBus->fnum, "1", c.islandLoadMW, 0);
    local.SetBusTopology(true, true, false, c.allow1Bus, c.preventShort, 0.01f);
    ASSERT_NE(bus10->pIsland, nullptr) << c.what;
    EXPECT_EQ(bus10->pIsland->fViable, c.viable) << c.what;
    EXPECT_EQ(bus10->fstatus, c.viable ? 1 : 0) << c.what;
    EXPECT_EQ(bus10->pIsland->SolutionInformation().IslandSolutionNotAttemptedDueToReserveLimits, c.shortOfReserve)
        << c.what;
    EXPECT_EQ(bus10->pIsland->SlackIfItWasViable, c.shortOfReserve ? bus10 : nullptr) << c.what;
    EXPECT_TRUE(local.PSFindBus(1)->pIsland->fViable) << c.what;
  }
}

}  // namespace

namespace {

TEST_F(TopologyTest, ConnectionListsFollowTheBranchesThatHaveBothBuses) {
  Chain4();
  BranchLimitArray limits{};
  auto* dangling = new TTRLine(B(1), nullptr, "9", 0, 1, 0, 0.01, 0.1, 0, 1, 0, limits, 1, ps.Lines, true);
  ASSERT_EQ(ps.Lines, dangling);
  ps.DestroyConnect();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(B(n)->conhd, nullptr) << n;
  ps.BuildConnect();
  const int expected[] = {1, 2, 2, 1};
  for (int n = 1; n <= 4; ++n) {
    int count = 0;
    for (const TConnection* c = B(n)->conhd; c; c = c->next) {
      EXPECT_NE(c->TheBranch, dangling) << n;
      ++count;
    }
    EXPECT_EQ(count, expected[n - 1]) << n;
  }
}

}  // namespace

namespace {

// The status-only pass: islands and bus statuses, nothing of areas or devices.
TEST_F(TopologyTest, StatusOnlyPass) {
  Chain4();
  L(2, 3)->SetStatus(0);
  const struct {
    bool autoSlack;
    std::uint8_t farStatus;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    ps.SetBusTopologyJustStatus(false, c.autoSlack, false, true);
    EXPECT_EQ(ps.TheNumberOfIslands, 2) << c.autoSlack;
    EXPECT_EQ(B(1)->fstatus, 1) << c.autoSlack;
    EXPECT_EQ(B(2)->pIsland, B(1)->pIsland) << c.autoSlack;
    EXPECT_EQ(B(3)->fstatus, c.farStatus) << c.autoSlack;
    EXPECT_EQ(B(4)->fstatus, c.farStatus) << c.autoSlack;
    EXPECT_EQ(B(3)->pIsland, B(4)->pIsland) << c.autoSlack;
    // Areas are not touched by this pass.
    EXPECT_TRUE(B(1)->BusArea->fViableIslands.empty()) << c.autoSlack;
  }
}

}  // namespace

namespace {

// Viable islands tied by a closed DC line form one island group.
TEST_F(TopologyTest, IslandGroupsAcrossDCLines) {
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(1, "1", 10, 20).Gen(4, "1", 10, 20).Load(2, "1", 5, 1).Load(3, "1", 5, 1);
  b.Line(1, 2, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
  Slack(1);
  Slack(4);
  auto* dc = new TDCLine(B(2), B(3), '1');
  ASSERT_GT(ps.InsertDCLine(dc), 0);
  const struct {
    std::uint8_t dcStatus;
    bool oneGroup;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    dc->SetStatus(c.dcStatus);
    ps.BuildConnect();
    ps.SetBusTopology(true, true);
    ASSERT_EQ(ps.TheNumberOfIslands, 2);
    const TIsland* a = B(1)->pIsland;
    const TIsland* z = B(4)->pIsland;
    EXPECT_EQ(a->fIslandGroupNumber == z->fIslandGroupNumber, c.oneGroup) << int(c.dcStatus);
    EXPECT_EQ(ps.IslandHasClosedDCTie(a), c.oneGroup) << int(c.dcStatus);
    if (c.oneGroup) {
      EXPECT_EQ(a->fIslandGroupNumber, 1);
    }
  }
}

}  // namespace

namespace {

TEST_F(TopologyTest, OutputTypeAndRelaxedVarLimits) {
  Chain4();
  ps.SetOutputType(otBase, false);
  EXPECT_EQ(ps.OutputType(), otBase);
  ps.SetOutputType(otRealTime, false);
  EXPECT_EQ(ps.OutputType(), otPresent);

  ps.ToggleBusDisableGenMVRCheck();  // nothing set up yet: nothing changes
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(B(n)->fRelaxLimits) << n;
  EXPECT_FALSE(ps.SetupBusDisableGenMVRCheck());  // no shunt steers generator Mvar
  b.Shunt(2, "1", 10);
  B(2)->SShuntFind("1")->fregType = ssrtGenMVAr;
  EXPECT_TRUE(ps.SetupBusDisableGenMVRCheck());
  EXPECT_TRUE(B(2)->fRelaxLimits);
  EXPECT_FALSE(B(1)->fRelaxLimits);
  ps.ToggleBusDisableGenMVRCheck();
  EXPECT_FALSE(B(2)->fRelaxLimits);
  EXPECT_TRUE(B(1)->fRelaxLimits);
  ps.ResetAllBusesDisableGenMVRCheck();
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(B(n)->fRelaxLimits) << n;
}

TEST_F(TopologyTest, AccumulatedSlackErrorGoesBackToTheSlackOfItsIsland) {
  Chain4();
  ps.SetBusTopology(true, true);
  TGen* slackGen = ps.Gen(1);
  ASSERT_EQ(slackGen->TheBus, B(1));
  slackGen->MWRef = 1.0f;
  slackGen->mwsetpoint = 1.0f + 5e-8f;
  ps.AccumulatedSlackError_Populate();  // no list yet: nothing
  ps.AccumulatedSlackError_Create();
  ps.AccumulatedSlackError_Populate();
  EXPECT_TRUE(ps.PRIVATE_AccumulatedSlackErrorList->empty());  // below 1e-7
  slackGen->mwsetpoint = 0.9f;
  ps.AccumulatedSlackError_Populate();
  ASSERT_EQ(ps.PRIVATE_AccumulatedSlackErrorList->size(), 1u);
  std::unique_ptr<std::vector<TPowerSystem::TAccumulatedSlackErrorGen>> copy;
  ps.AccumulatedSlackError_CopyToAnotherList(copy);
  ASSERT_TRUE(copy);
  double change = 0;
  ps.AccumulatedSlackError_ApplyToSlackFirst(ps.Islands, change);
  EXPECT_NEAR(change, 0.1, 1e-6);
  EXPECT_NEAR(slackGen->MWRef, 0.9, 1e-6);
  EXPECT_NEAR(slackGen->mwsetpoint, 0.8, 1e-6);
  EXPECT_TRUE(ps.PRIVATE_AccumulatedSlackErrorList->empty());
  ps.AccumulatedSlackError_CopyFromAnotherList(copy.get());
  EXPECT_EQ(ps.PRIVATE_AccumulatedSlackErrorList->size(), 1u);
  ps.AccumulatedSlackError_Destroy();
  ps.AccumulatedSlackError_CopyToAnotherList(copy);
  EXPECT_FALSE(copy);
}

}  // namespace
