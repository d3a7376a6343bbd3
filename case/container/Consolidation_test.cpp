// Breaker consolidation: buses joined by closed switching devices collapse into their pnode
// and expand back with every device, branch, shunt and position restored; nested requests;
// the preparation that keeps branches and rewrites interface elements.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "case/base/CaseModel.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

class ConsolidationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionOptions::setAllowMultIslands(true);
    TTavSolutionOptions::setUseConsolidation(true);
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }

  TBus* B(std::int32_t n) { return ps.PSFindBus(n); }
  TTRLine* Switch(std::int32_t a, std::int32_t c, TBranchDeviceType type, bool closed = true) {
    b.Line(a, c, "1", 0, 0.0001, 0);
    b.LastLine()->SetSpecifiedBranchDeviceType(type);
    b.LastLine()->SetStatus(closed ? 1 : 0);
    return b.LastLine();
  }
  // A station: 1 -breaker- 2 -disconnect- 3 form one superbus with pnode 1 (the slack);
  // lines 3-4 and 2-4 become parallel lines 1-4; 4 -open breaker- 5 stays a branch.
  void Station() {
    b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5);
    b.Gen(1, "1", 100, 300).Load(1, "1", 10, 1).Load(2, "1", 20, 2).Shunt(3, "1", 15).Load(4, "1", 30, 3);
    b.Gen(5, "1", 20, 50);
    B(1)->fMyCat = 3;
    ps.OrgSlackBusList.push_back(B(1));
    B(3)->fbcap = 0.05f;
    B(1)->fbcap = 0.01f;
    breaker12 = Switch(1, 2, btBreaker);
    disconnect23 = Switch(2, 3, btDisconnect);
    b.Line(3, 4, "1", 0.01, 0.1, 0);
    line34 = b.LastLine();
    b.Line(2, 4, "1", 0.01, 0.1, 0);
    line24 = b.LastLine();
    open45 = Switch(4, 5, btBreaker, false);
    b.Line(4, 5, "2", 0.01, 0.1, 0);
  }

  TPowerSystem ps{"consolidation"};
  TCaseBuilder b{ps};
  TTavSolutionDefaults saved_{};
  TTRLine *breaker12 = nullptr, *disconnect23 = nullptr, *line34 = nullptr, *line24 = nullptr, *open45 = nullptr;
};

TEST_F(ConsolidationTest, StationCollapsesIntoItsPnodeAndExpandsBack) {
  Station();
  TBusLoad* load2 = B(2)->BusLoad;
  TSwitchedSHunt* shunt3 = B(3)->SShuntFind("1");
  TBus* bus2 = B(2);
  TBus* bus3 = B(3);

  ps.ConsolidateSystem(false);
  EXPECT_EQ(ps.ConsolidationStatus, cstConsolidated);
  EXPECT_EQ(ps.lvbus(), 3);  // 1, 4 and 5
  EXPECT_EQ(ps.Bus(1)->fnum, 1);
  EXPECT_EQ(ps.Bus(2)->fnum, 4);
  EXPECT_EQ(ps.PSFindBus(2), nullptr);
  EXPECT_EQ(bus2->fybspos, -1);
  EXPECT_EQ(bus2->fpNode, B(1));
  EXPECT_EQ(ps.NonPnodeList.size(), 2u);
  // Devices sit on the pnode; the load of bus 2 takes a free ID there.
  EXPECT_EQ(load2->TheBus, B(1));
  EXPECT_EQ(B(1)->BLCount(false), 2);
  EXPECT_NE(load2->fID, "1");
  EXPECT_EQ(shunt3->TheBus, B(1));
  EXPECT_FLOAT_EQ(B(1)->fbcap, 0.06f);
  EXPECT_EQ(bus3->fbcap, 0);
  // The lines now join 1 and 4 with distinct circuits; the switching devices are kept apart.
  EXPECT_EQ(line34->pfbs, B(1));
  EXPECT_EQ(line24->pfbs, B(1));
  EXPECT_NE(line34->circuit, line24->circuit);
  EXPECT_EQ(breaker12->InLines_Breakers_orConsBranches, 1);
  EXPECT_EQ(disconnect23->InLines_Breakers_orConsBranches, 1);
  EXPECT_EQ(open45->InLines_Breakers_orConsBranches, 0);
  for (TTRLine* l = ps.Lines; l; l = l->next) EXPECT_NE(l, breaker12);
  // The topology of the consolidated network holds one island with the slack.
  ASSERT_NE(ps.Islands, nullptr);
  EXPECT_EQ(ps.Islands->slack, B(1));
  EXPECT_EQ(bus2->pIsland, B(1)->pIsland);

  // A solution on the pnodes is handed to the set-aside buses.
  B(1)->fvolt = 1.04;
  B(1)->fangle = -3;
  ps.DeconsolidateSystem(false, false);
  EXPECT_EQ(ps.ConsolidationStatus, cstFullTopology);
  ASSERT_EQ(ps.lvbus(), 5);
  for (std::int32_t pos = 1; pos <= 5; ++pos) {
    EXPECT_EQ(ps.Bus(pos)->fnum, pos);
    EXPECT_EQ(ps.Bus(pos)->fybspos, pos);
  }
  EXPECT_TRUE(ps.NonPnodeList.empty());
  EXPECT_EQ(load2->TheBus, bus2);
  EXPECT_EQ(load2->fID, "1");
  EXPECT_EQ(shunt3->TheBus, bus3);
  EXPECT_FLOAT_EQ(B(1)->fbcap, 0.01f);
  EXPECT_FLOAT_EQ(bus3->fbcap, 0.05f);
  EXPECT_EQ(line34->pfbs, bus3);
  EXPECT_EQ(line24->pfbs, bus2);
  EXPECT_EQ(line34->circuit, "1");
  EXPECT_EQ(line24->circuit, "1");
  EXPECT_DOUBLE_EQ(bus2->fvolt, 1.04);
  EXPECT_DOUBLE_EQ(bus3->fangle, -3);
  int branches = 0;
  for (TTRLine* l = ps.Lines; l; l = l->next) ++branches;
  EXPECT_EQ(branches, 6);
  EXPECT_EQ(ps.Breakers, nullptr);
  EXPECT_EQ(ps.FindLineFast(1, 2, "1"), breaker12);
  EXPECT_EQ(ps.Gen(1)->TheBus, B(1));
}

TEST_F(ConsolidationTest, RepeatedOrOutOfOrderPassesChangeNothing) {
  Station();
  ps.DeconsolidateSystem(false, false);  // full topology: nothing to expand
  EXPECT_EQ(ps.lvbus(), 5);
  ps.ConsolidateSystem(false);
  ps.ConsolidateSystem(false);
  EXPECT_EQ(ps.lvbus(), 3);
  ps.DeconsolidateSystem(false, false);
  EXPECT_EQ(ps.lvbus(), 5);
  // No switching devices: the same bus count, still a consolidated case.
  TPowerSystem plain("plain");
  TCaseBuilder pb(plain);
  pb.Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  plain.ConsolidateSystem(false);
  EXPECT_EQ(plain.ConsolidationStatus, cstConsolidated);
  EXPECT_EQ(plain.lvbus(), 2);
  plain.DeconsolidateSystem(false, false);
  EXPECT_EQ(plain.lvbus(), 2);
}

// Only the outermost of nested requests consolidates and expands.
TEST_F(ConsolidationTest, NestedRequests) {
  Station();
  const struct {
    const char* step;
    int call;  // 0 probe, 1 request, 2 release
    bool answer;
    int level;
    TKsConsolidationStatusType status;
  } steps[] = {
      {"probe at 0", 0, true, 0, cstFullTopology},   {"request", 1, true, 1, cstConsolidated},
      {"inner request", 1, false, 2, cstConsolidated}, {"probe at 2", 0, false, 3, cstConsolidated},
      {"release 3", 2, false, 2, cstConsolidated},   {"release 2", 2, false, 1, cstConsolidated},
      {"release 1", 2, true, 0, cstFullTopology},    {"extra release", 2, false, 0, cstFullTopology},
  };
  for (const auto& s : steps) {
    bool answer = false;
    if (s.call == 2)
      answer = ps.DeconsolidateSystemIfNecessary();
    else
      answer = ps.ConsolidateSystemIfNecessary(false, s.call == 1);
    EXPECT_EQ(answer, s.answer) << s.step;
    EXPECT_EQ(ps.ConsolidationLevel, s.level) << s.step;
    EXPECT_EQ(ps.ConsolidationStatus, s.status) << s.step;
  }
  EXPECT_EQ(ps.lvbus(), 5);
  // With consolidation switched off nothing moves.
  TTavSolutionOptions::setUseConsolidation(false);
  EXPECT_FALSE(ps.ConsolidateSystemIfNecessary(false, true));
  EXPECT_EQ(ps.ConsolidationLevel, 0);
  EXPECT_EQ(ps.ConsolidationStatus, cstFullTopology);
  EXPECT_FALSE(ps.DeconsolidateSystemIfNecessary());
}

TEST_F(ConsolidationTest, FixedShuntThatIsNotANumberMovesToo) {
  b.Bus(1).Bus(2).Bus(3).Bus(4);
  Switch(1, 2, btBreaker);
  Switch(1, 3, btBreaker);
  b.Line(1, 4, "1", 0.01, 0.1, 0);
  B(2)->fbcap = std::numeric_limits<float>::quiet_NaN();
  B(3)->fbcap = 0;
  B(1)->fbcap = 0.02f;
  ps.ConsolidateSystem(false);
  EXPECT_TRUE(std::isnan(B(1)->fbcap));
  ps.DeconsolidateSystem(false, false);
  EXPECT_FLOAT_EQ(B(1)->fbcap, 0.02f);
  EXPECT_TRUE(std::isnan(B(2)->fbcap));
  EXPECT_EQ(B(3)->fbcap, 0);
}

TEST_F(ConsolidationTest, ClosingTheCaseWhileConsolidatedFreesEverything) {
  auto local = std::make_unique<TPowerSystem>("closed while consolidated");
  TCaseBuilder lb(*local);
  lb.Bus(1).Bus(2).Bus(3).Load(2, "1", 5, 1);
  lb.Line(1, 2, "1", 0, 0.0001, 0).Line(2, 3, "1", 0.01, 0.1, 0);
  local->FindLineFast(1, 2, "1")->SetSpecifiedBranchDeviceType(btBreaker);
  local->ConsolidateSystem(false);
  EXPECT_EQ(local->lvbus(), 2);
  local.reset();  // the sanitizer build reports anything left behind
}

TEST_F(ConsolidationTest, BranchesThatMustStay) {
  b.Bus(1, "", 138, 1).Bus(2, "", 138, 1).Bus(3, "", 138, 2).Bus(4, "", 138, 1);
  TTRLine* breaker = Switch(1, 2, btBreaker);
  b.Line(1, 2, "2", 0.01, 0.1, 0);
  TTRLine* parallel = b.LastLine();
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  TTRLine* tie = b.LastLine();
  b.Line(2, 4, "1", 0.01, 0.1, 0);
  TTRLine* inside = b.LastLine();
  inside->ModelPreventingConsolidationSet(true);
  ps.MarkBranchesPreventedFromConsolidating();
  EXPECT_TRUE(breaker->ModelPreventingConsolidation());
  EXPECT_TRUE(parallel->ModelPreventingConsolidation());
  EXPECT_TRUE(tie->ModelPreventingConsolidation());
  EXPECT_FALSE(inside->ModelPreventingConsolidation());
  // A kept breaker does not join its buses.
  ps.ConsolidateSystem(false);
  EXPECT_EQ(ps.lvbus(), 4);
  ps.DeconsolidateSystem(false, false);
  // Contingency flags: mode 3 leaves them.
  B(1)->fInCTG = true;
  breaker->InCTGSet(true);
  ps.ClearInContingencyFlags(3);
  EXPECT_TRUE(B(1)->fInCTG);
  ps.ClearInContingencyFlags(1);
  EXPECT_FALSE(breaker->InCTG());
  EXPECT_TRUE(B(1)->fInCTG);
  ps.ClearInContingencyFlags(0);
  EXPECT_FALSE(B(1)->fInCTG);
}

// An interface element on a vanishing breaker follows what survives.
TEST_F(ConsolidationTest, InterfaceElementOnAVanishingBreaker) {
  // Bus 1 has lines to 3 and 4; a breaker joins it to the dead-end bus 2 with one generator.
  b.Bus(1).Bus(2).Bus(3).Bus(4).Gen(2, "1", 50, 100);
  TTRLine* breaker = Switch(1, 2, btBreaker);
  b.Line(1, 3, "1", 0.01, 0.1, 0).Line(1, 4, "1", 0.01, 0.1, 0);
  // Bus 5 - breaker - bus 6 - line - bus 7, bus 6 plain: the breaker stands for the line.
  b.Bus(5).Bus(6).Bus(7).Line(5, 3, "1", 0.01, 0.1, 0).Line(5, 4, "1", 0.01, 0.1, 0);
  TTRLine* breaker56 = Switch(5, 6, btBreaker);
  b.Line(6, 7, "1", 0.01, 0.1, 0);
  TTRLine* line67 = b.LastLine();
  b.Load(7, "1", 5, 1).Line(7, 3, "1", 0.01, 0.1, 0);

  bool endFlag = false;
  int side = -1;
  EXPECT_EQ(ps.FindConsolidationReplacement(*breaker, side, endFlag), (*B(2)->gens)[0]);
  EXPECT_EQ(side, 1);
  EXPECT_TRUE(endFlag);
  EXPECT_EQ(ps.FindConsolidationReplacement(*breaker56, side, endFlag), line67);
  EXPECT_EQ(side, 1);
  EXPECT_FALSE(endFlag);

  BranchLimitArray limits{};
  auto* iface = new TInterface(&ps, 1, "Flowgate", limits);
  ASSERT_TRUE(ps.InsertInterface(iface));
  iface->AddElement(iekBranch, breaker, nullptr, false, true, 1.0f);
  iface->AddElement(iekBranch, breaker56, nullptr, false, false, 1.0f);
  ps.ModifyElementsWhichReferToBranchesWhichCanConsolidate();
  ASSERT_EQ(iface->ElementList.size(), 2u);
  const TInterfaceElement* gen = iface->FindElement(iekGen, (*B(2)->gens)[0], nullptr);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(gen->data_MeasureFarEnd);
  EXPECT_FLOAT_EQ(gen->data_Multiplier, -1.0f);  // side 1 with end flag 1
  const TInterfaceElement* line = iface->FindElement(iekBranch, line67, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->data_MeasureFarEnd);
  EXPECT_TRUE(line->data_FromIsFrom);
  EXPECT_FLOAT_EQ(line->data_Multiplier, -1.0f);  // sign kept by side, turned by FromIsFrom
  // Running again finds nothing left to rewrite.
  ps.ModifyElementsWhichReferToBranchesWhichCanConsolidate();
  EXPECT_EQ(iface->ElementList.size(), 2u);
}

// A 250,000-bus chain of closed breakers collapses into one pnode without recursion.
TEST_F(ConsolidationTest, DeepBreakerChain) {
  constexpr std::int32_t n = kMaxBuses;
  for (std::int32_t k = 1; k <= n; ++k) b.Bus(k);
  b.Load(n, "1", 5, 1);
  BranchLimitArray limits{};
  for (std::int32_t k = n - 1; k >= 1; --k) {
    auto* line = new TTRLine(B(k), B(k + 1), "1", 0, k, k + 1, 0, 0.0001, 0, 1, 0, limits, 1, ps.Lines, true);
    line->SetSpecifiedBranchDeviceType(btBreaker);
  }
  ps.BuildConnect();
  TBusLoad* load = B(n)->BusLoad;
  ps.ConsolidateSystem(false);
  EXPECT_EQ(ps.lvbus(), 1);
  EXPECT_EQ(load->TheBus, ps.Bus(1));
  ps.DeconsolidateSystem(false, false);
  EXPECT_EQ(ps.lvbus(), n);
  EXPECT_EQ(load->TheBus, B(n));
}

}  // namespace

namespace {

TEST_F(ConsolidationTest, BreakersForDerivedStatusAndEnergizing) {
  // 1 =breaker= 2 with a parallel line; generator bus 3 hangs on 2 by a disconnect and a breaker
  // through bus 4; the shunt at 5 sits behind a breaker to 2.
  b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Gen(3, "1", 10, 20).Shunt(5, "1", 10);
  TTRLine* parallelBreaker = Switch(1, 2, btBreaker);
  b.Line(1, 2, "2", 0.01, 0.1, 0);
  TTRLine* disconnect = Switch(3, 4, btDisconnect);
  TTRLine* breaker42 = Switch(2, 4, btBreaker);
  TTRLine* breaker25 = Switch(2, 5, btBreaker);
  bool breakersExist = false;
  EXPECT_TRUE(ps.ValidateBreakersForDerivedStatus(breakersExist));
  EXPECT_TRUE(breakersExist);
  EXPECT_FALSE(ps.BreakersNeedValidationForDerivedStatus);
  EXPECT_EQ(parallelBreaker->fValidBreakerForDerivedStatus, vbtParallel);
  EXPECT_EQ(disconnect->fValidBreakerForDerivedStatus, vbtNonBreakerInSeriesWithShuntDevice);
  EXPECT_EQ(breaker42->fValidBreakerForDerivedStatus, vbtValid);

  ps.DetermineValidEnergizingBreakersForSwitchedShuntsAndGenerators();
  TSwitchedSHunt* shunt = B(5)->SShuntFind("1");
  ASSERT_TRUE(shunt->BreakersToEnergizeMeList);
  EXPECT_EQ(*shunt->BreakersToEnergizeMeList, std::vector<TTRLine*>{breaker25});
  TGen* gen = (*B(3)->gens)[0];
  ASSERT_TRUE(gen->BreakersToEnergizeMeList);
  EXPECT_EQ(*gen->BreakersToEnergizeMeList, std::vector<TTRLine*>{breaker42});  // across the disconnect

  // Without breakers every list goes.
  for (TTRLine* l : {parallelBreaker, breaker42, breaker25}) l->SetSpecifiedBranchDeviceType(btLine);
  EXPECT_TRUE(ps.ValidateBreakersForDerivedStatus(breakersExist));
  EXPECT_FALSE(breakersExist);
  ps.DetermineValidEnergizingBreakersForSwitchedShuntsAndGenerators();
  EXPECT_FALSE(shunt->BreakersToEnergizeMeList);
  EXPECT_FALSE(gen->BreakersToEnergizeMeList);
  // A consolidated case does not validate.
  ps.ConsolidateSystem(false);
  EXPECT_FALSE(ps.ValidateBreakersForDerivedStatus(breakersExist));
  ps.DeconsolidateSystem(false, false);
}

TEST_F(ConsolidationTest, HardCodedNodePriorities) {
  b.Bus(1).Bus(2).Bus(3).Bus(4).Bus(5).Bus(6).Bus(7);
  b.Gen(1, "1", 10, 20).Shunt(3, "1", 5).Load(4, "1", 1, 0);
  B(2)->fMyCat = 3;
  b.Transformer(5, 6, "1", 0, 0.1, 1.05);
  Switch(6, 7, btDisconnect);
  ps.SetHardCodedBusZBRNodePriority();
  const std::uint32_t expected[] = {17, 19, 16, 11, 8, 8, 3};  // gen 1 regulates itself; shunt 3 regulates itself
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(B(n)->HardCodedBusZBRNodePriority, expected[n - 1]) << n;
}

}  // namespace

namespace {

// Opening a breaker inside a consolidated station expands and re-consolidates that subnet only.
TEST_F(ConsolidationTest, IncrementalTopologyFollowsABreakerChange) {
  Station();
  TBusLoad* load2 = B(2)->BusLoad;
  TSwitchedSHunt* shunt3 = B(3)->SShuntFind("1");
  TBus* bus2 = B(2);
  TBus* bus3 = B(3);
  ps.ConsolidateSystem(false);
  ASSERT_EQ(ps.lvbus(), 3);
  ASSERT_EQ(ps.Subnets.size(), 2u);  // {1, 2, 3} and {4, 5}

  // Nothing changed: nothing happens.
  ps.IncrementallyExpandAndConsolidateSystem(true, true);
  EXPECT_EQ(ps.lvbus(), 3);
  EXPECT_EQ(ps.ConsolidationStatus, cstConsolidated);

  breaker12->SetStatus(0);
  breaker12->StatusJustChangedSet(true);
  ps.IncrementallyExpandAndConsolidateSystem(true, true);
  EXPECT_EQ(ps.ConsolidationStatus, cstConsolidated);
  EXPECT_EQ(ps.lvbus(), 4);  // 2 and 3 now form a superbus of their own, pnode 3 (its shunt)
  EXPECT_EQ(bus2->fpNode, bus3);
  EXPECT_EQ(load2->TheBus, bus3);
  EXPECT_EQ(shunt3->TheBus, bus3);
  EXPECT_EQ(breaker12->InLines_Breakers_orConsBranches, 0);
  EXPECT_EQ(breaker12->ptbs, bus3);
  EXPECT_EQ(line24->pfbs, bus3);
  EXPECT_FALSE(breaker12->StatusJustChanged());

  // Closing it again brings the station back to one node.
  breaker12->SetStatus(1);
  breaker12->StatusJustChangedSet(true);
  ps.IncrementallyExpandAndConsolidateSystem(false, false);
  EXPECT_EQ(ps.lvbus(), 3);
  EXPECT_EQ(load2->TheBus, B(1));
  EXPECT_EQ(breaker12->InLines_Breakers_orConsBranches, 1);

  ps.DeconsolidateSystem(false, false);
  ASSERT_EQ(ps.lvbus(), 5);
  for (std::int32_t pos = 1; pos <= 5; ++pos) EXPECT_EQ(ps.Bus(pos)->fnum, pos);
  EXPECT_EQ(load2->TheBus, bus2);
  EXPECT_EQ(load2->fID, "1");
  EXPECT_EQ(shunt3->TheBus, bus3);
  EXPECT_EQ(line24->pfbs, bus2);
  EXPECT_EQ(line24->circuit, "1");
  EXPECT_EQ(breaker12->pfbs, B(1));
  EXPECT_EQ(breaker12->ptbs, bus2);
  EXPECT_FLOAT_EQ(bus3->fbcap, 0.05f);
  EXPECT_FLOAT_EQ(B(1)->fbcap, 0.01f);
}

TEST_F(ConsolidationTest, AnExpandedCaseIsFullyRestoredByTheWholeCaseExpansion) {
  Station();
  TBusLoad* load2 = B(2)->BusLoad;
  TBus* bus2 = B(2);
  ps.ConsolidateSystem(false);
  breaker12->SetStatus(0);
  breaker12->StatusJustChangedSet(true);
  EXPECT_EQ(ps.IncrementallyExpandSystem(true), 1);
  EXPECT_EQ(ps.ConsolidationStatus, cstExpanded);
  EXPECT_EQ(ps.lvbus(), 5);
  EXPECT_EQ(load2->TheBus, bus2);
  ps.DeconsolidateSystem(false, false);
  EXPECT_EQ(ps.ConsolidationStatus, cstFullTopology);
  EXPECT_EQ(ps.lvbus(), 5);
  EXPECT_TRUE(ps.NonPnodeList.empty());
  EXPECT_EQ(load2->TheBus, bus2);
  EXPECT_EQ(ps.Breakers, nullptr);
}

}  // namespace
