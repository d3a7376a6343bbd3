#include "caseio/session/CaseEditEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/globtype.h"
#include "objects/options/OptionSets.h"
#include "objects/options/SolutionOptions.h"

namespace {

struct THostLog : ICaseEditEventHost {
  std::vector<std::uint32_t> messages;
  std::vector<std::uint16_t> modes;
  std::vector<int> solves;
  void SendMainFormMessage(std::uint32_t message) override { messages.push_back(message); }
  void ApplyOnelineDisplayMode(std::uint16_t mode) override { modes.push_back(mode); }
  void SolvePowerFlow(TPowerSystem&, int method) override { solves.push_back(method); }
};

class CaseEditEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    ResetOptionSetsForNewCase();
    SetAppMode(amBuild);
    SetCaseEditEventHost(&host);
    TCaseBuilder(ps)
        .Area(1, "North")
        .Area(2, "South")
        .Bus(1, "ONE")
        .Bus(2, "TWO")
        .Bus(3, "THREE")
        .Load(2, "1", 50, 10)
        .Gen(1, "1", 100, 200, 1.02)
        .Gen(3, "1", 20, 50, 1.0)
        .Line(1, 2, "1", 0.01, 0.1, 0.02)
        .Line(2, 3, "1", 0.02, 0.2, 0.0);
  }
  void TearDown() override {
    SetCaseEditEventHost(nullptr);
    SetAppMode(amBuild);
  }
  // Applies an event of the type and field to the object; the result and deleteEvent.
  std::pair<bool, bool> Apply(TCaseEditEvent& e) {
    bool del = false;
    const bool ok = KsDoEvent(e, ps, del);
    return {ok, del};
  }
  static TCaseEditEvent Event(TEventType type, TEventField field, float par1 = 0, float par2 = 0) {
    TCaseEditEvent e;
    e.DevTyp = type;
    e.field = field;
    e.par1 = par1;
    e.par2 = par2;
    return e;
  }
  THostLog host;
  TPowerSystem ps;
};

TEST_F(CaseEditEvents, ModeGateRefusesOrAsks) {
  TBusLoad* load = ps.PSFindBus(2)->BusLoad;
  TCaseEditEvent e = Event(evtLoad, evfOpen);
  e.TheObject = load;
  e.ModeType = 4;  // run mode only
  EXPECT_FALSE(Apply(e).first);
  EXPECT_EQ(load->fstatus, 1);
  e.ModeType = 2;  // asks for run mode, which the host does not give
  EXPECT_FALSE(Apply(e).first);
  EXPECT_EQ(host.messages, std::vector<std::uint32_t>{1201});
  SetAppMode(amVaz);
  e.ModeType = 3;  // edit mode only
  EXPECT_FALSE(Apply(e).first);
  e.ModeType = 1;  // asks for edit mode and applies
  EXPECT_TRUE(Apply(e).first);
  EXPECT_EQ(load->fstatus, 0);
  EXPECT_EQ(host.messages.back(), 1198u);
}

TEST_F(CaseEditEvents, DevicesTakeTheirValuesInPerUnit) {
  TBusLoad* load = ps.PSFindBus(2)->BusLoad;
  TCaseEditEvent e = Event(evtLoad, evfMWBase, 80);
  e.TheObject = load;
  EXPECT_TRUE(Apply(e).first);
  EXPECT_FLOAT_EQ(load->fsmw, 80 / GetSystemMVABase());

  TGen* gen = ps.FindGen(1, "1");
  TCaseEditEvent limits = Event(evtGen, evfMWLimits, 10, 150);
  limits.busnum1 = 1;
  limits.DevID = "1";
  EXPECT_TRUE(Apply(limits).first);
  EXPECT_EQ(limits.TheObject, gen);
  EXPECT_FLOAT_EQ(gen->MinMW(), 10 / GetSystemMVABase());
  EXPECT_FLOAT_EQ(gen->MaxMW(), 150 / GetSystemMVABase());
  // A generator event finds no generator: refused, except an insert.
  TCaseEditEvent missing = Event(evtGen, evfMW, 5);
  missing.busnum1 = 2;
  missing.DevID = "9";
  EXPECT_FALSE(Apply(missing).first);
  missing.field = evfInsert;
  missing.Insert.MW = 30;
  missing.Insert.MaxMW = 60;
  EXPECT_TRUE(Apply(missing).first);
  ASSERT_NE(ps.FindGen(2, "9"), nullptr);
  EXPECT_EQ(ps.lvgen(), 3);
  // Now the generator exists: an insert is no field of a generator and changes nothing.
  EXPECT_TRUE(Apply(missing).first);
  EXPECT_EQ(ps.lvgen(), 3);
}

TEST_F(CaseEditEvents, GeneratorMoveReplacesAndJoinMerges) {
  TGen* gen = ps.FindGen(1, "1");
  TCaseEditEvent move = Event(evtGen, evfMove);
  move.TheObject = gen;
  move.busnum2 = 3;
  EXPECT_TRUE(Apply(move).first);
  EXPECT_EQ(gen->TheBus, ps.PSFindBus(3));
  EXPECT_EQ(ps.lvgen(), 1) << "the generator 1 of bus 3 went first";
  EXPECT_EQ(move.TheObject, nullptr);

  TCaseEditEvent insert = Event(evtGen, evfInsert);
  insert.busnum1 = 1;
  insert.DevID = "2";
  insert.Insert.MW = 10;
  insert.Insert.MaxMW = 40;
  ASSERT_TRUE(Apply(insert).first);
  TGen* second = ps.FindGen(1, "2");
  TCaseEditEvent join = Event(evtGen, evfJoin);
  join.TheObject = second;
  join.busnum2 = 3;
  join.Insert.SecondID = "1";
  const float before = gen->MaxMW();
  EXPECT_TRUE(Apply(join).first);
  EXPECT_EQ(ps.lvgen(), 1);
  EXPECT_GT(gen->MaxMW(), before) << "merged into the generator it joined";
  EXPECT_EQ(ps.FindGen(1, "2"), nullptr);
  TCaseEditEvent nowhere = Event(evtGen, evfMove);
  nowhere.TheObject = gen;
  nowhere.busnum2 = 99;
  EXPECT_FALSE(Apply(nowhere).first);
}

TEST_F(CaseEditEvents, BranchClosureWaitsForTheAngleThreshold) {
  TTRLine* line = ps.FindLineFast(1, 2, "1");
  ASSERT_NE(line, nullptr);
  line->fStatus = 0;
  ps.PSFindBus(1)->fangle = -12 * std::numbers::pi / 180;
  line->fBranchCloseAngleThreshold = 10;
  TCaseEditEvent close = Event(evtBranch, evfClose);
  close.TheObject = line;
  EXPECT_TRUE(Apply(close).first);
  EXPECT_EQ(line->fStatus, 0) << "blocked";
  line->fBranchCloseAngleThreshold = 0;
  EXPECT_TRUE(Apply(close).first);
  EXPECT_EQ(line->fStatus, 1);

  // Inserting a second circuit 1 between the same buses is refused; circuit 2 is taken.
  TCaseEditEvent insert = Event(evtBranch, evfInsert);
  insert.busnum1 = 1;
  insert.busnum2 = 2;
  insert.DevID = "1";
  insert.Insert.X = 0.1f;
  EXPECT_FALSE(Apply(insert).first);
  insert.DevID = "2";
  EXPECT_TRUE(Apply(insert).first);
  ASSERT_NE(ps.FindLineFast(1, 2, "2"), nullptr);
  insert.busnum2 = 1;
  insert.DevID = "3";
  EXPECT_FALSE(Apply(insert).first) << "a bus to itself";
}

TEST_F(CaseEditEvents, AreasSimulationAndOtherTypes) {
  TCaseEditEvent agc = Event(evtArea, evfAGC, 0.4f);
  agc.devnum = 1;
  ps.Area(1)->ControlStatus = acED;
  EXPECT_TRUE(Apply(agc).first);
  EXPECT_EQ(ps.Area(1)->ControlStatus, acNoControl);
  agc.par1 = 1;
  EXPECT_TRUE(Apply(agc).first);
  EXPECT_EQ(ps.Area(1)->ControlStatus, acED);

  CaseEditEventSettings().OnelineDisplayMode = 3;
  TCaseEditEvent pu = Event(evtSimulation, evfVOLTPU);
  EXPECT_TRUE(Apply(pu).first);
  EXPECT_EQ(host.modes, std::vector<std::uint16_t>{3});
  TCaseEditEvent kv = Event(evtSimulation, evfVOLTKV);
  EXPECT_TRUE(Apply(kv).first);
  EXPECT_EQ(CaseEditEventSettings().OnelineDisplayMode, 2);

  TCaseEditEvent reset = Event(evtSimulation, evfReset);
  const auto [ok, del] = Apply(reset);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(del);
  EXPECT_EQ(host.messages.back(), 1197u);

  TCaseEditEvent trans = Event(evtTrans, evfMW);
  const auto [tok, tdel] = Apply(trans);
  EXPECT_TRUE(tok);
  EXPECT_FALSE(tdel);

  TCaseEditEvent solve = Event(evtSolve, evfSolveFDPF);
  EXPECT_TRUE(Apply(solve).first);
  EXPECT_EQ(host.solves, std::vector<int>{3});
}

TEST_F(CaseEditEvents, BusInsertAndDelete) {
  TCaseEditEvent insert = Event(evtBus, evfInsert);
  insert.busnum1 = 2;
  insert.Insert.Name = " NEW ";
  insert.Insert.NomKV = 69;
  insert.Insert.AreaNum = 2;
  EXPECT_FALSE(Apply(insert).first) << "bus 2 exists";
  insert.busnum1 = 7;
  EXPECT_TRUE(Apply(insert).first);
  TBus* bus = ps.PSFindBus(7);
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->fname, "NEW");
  TCaseEditEvent del = Event(evtBus, evfDelete);
  del.busnum1 = 7;
  EXPECT_TRUE(Apply(del).first);
  EXPECT_EQ(ps.PSFindBus(7), nullptr);
  del.TheObject = nullptr;
  EXPECT_FALSE(Apply(del).first);
}

TEST_F(CaseEditEvents, DispatchAppliesOnlyForAnEventsMainForm) {
  TBusLoad* load = ps.PSFindBus(2)->BusLoad;
  auto make = [&] {
    auto e = std::make_unique<TCaseEditEvent>(Event(evtLoad, evfOpen));
    e->TheObject = load;
    return e;
  };
  DispatchCaseEditEvent(make(), ps, true);
  EXPECT_EQ(load->fstatus, 1);
  EXPECT_EQ(host.messages, std::vector<std::uint32_t>{1130});
  SetMainFormAppliesEvents(true);
  DispatchCaseEditEvent(make(), ps, false);
  SetMainFormAppliesEvents(false);
  EXPECT_EQ(load->fstatus, 0);
}

}  // namespace
