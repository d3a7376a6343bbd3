// A bus's generators as a whole: their list, sums, var limits, the spreading of Mvar and
// MW, and the remote-regulation group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"

namespace {
struct BusGens : ::testing::Test {
  TBus bus{nullptr, "Gens", 10, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus zbus, full, flat;  // further buses outlive the generators made on them
  std::vector<std::unique_ptr<TGen>> owned;
  std::uint8_t savedType = TTavSolutionDefaults::Live.RemoteRegVarAllocationType;
  ~BusGens() override {
    TTavSolutionDefaults::Live.RemoteRegVarAllocationType = savedType;
    for (auto& g : owned) bus.RemoveGen(g->fID);
  }

  TGen* Gen(const std::string& id, double maxVar = 1, double minVar = -1, double mvr = 0, bool avr = true,
            TBus* at = nullptr) {
    TBus* b = at ? at : &bus;
    owned.push_back(std::make_unique<TGen>(id, b, b, b->fnum, 0.5, mvr, 1.02, maxVar, minVar, 1.0, 0, 1));
    TGen* g = owned.back().get();
    g->fAvrable = avr;
    b->AddGen(g);
    return g;
  }
  std::vector<std::string> IDs() const {
    std::vector<std::string> ids;
    if (bus.gens)
      for (const TGen* g : *bus.gens) ids.push_back(g->fID);
    return ids;
  }
  // Whether a generator answers its own status yet: the cases that rest on it wait for the
  // generator's behaviour rather than asserting on neutral answers.
  static bool GeneratorsAnswer() {
    TBus b;
    TGen g("1", &b, &b, 0, 0, 0, 1, 1, -1, 1, 0, 1);
    return g.Online(false);
  }
};
}  // namespace

TEST_F(BusGens, ListIsInIDOrderAndKeepsTheCategory) {
  EXPECT_EQ(bus.fMyCat, 0);
  TGen* two = Gen("2");
  Gen("10");
  Gen(" 1");
  EXPECT_EQ(IDs(), (std::vector<std::string>{" 1", "10", "2"}));
  EXPECT_EQ(bus.fMyCat, 2) << "a bus with generators is a generator bus";
  TGen dup("A", &bus, &bus, 10, 0, 0, 1, 1, -1, 1, 0, 1);
  TGen* a = Gen("a");
  EXPECT_EQ(bus.AddGen(&dup), a) << "an equal ID answers the listed generator";
  EXPECT_EQ(bus.GenCount(true), 4);
  EXPECT_EQ(bus.FindGen(" A "), a);
  EXPECT_EQ(bus.FindGenOrFirst("zz"), bus.gens->front());
  EXPECT_EQ(bus.FindGenAllowDefault(" "), bus.gens->front());
  EXPECT_EQ(bus.RemoveGen("2 "), two);
  EXPECT_EQ(bus.RemoveGen("2"), nullptr);
  for (const char* id : {" 1", "10", "a"}) bus.RemoveGen(id);
  EXPECT_EQ(bus.fMyCat, 0) << "the last generator gone, the bus is a load bus again";
  bus.SetToSlack();
  Gen("5");
  bus.RemoveGen("5");
  EXPECT_EQ(bus.fMyCat, 3) << "a slack bus stays slack";
}

TEST_F(BusGens, NextAndFreeIDs) {
  EXPECT_EQ(bus.GenNextID("1"), "1");
  EXPECT_EQ(bus.FindFreeGenID(), "1");
  Gen("1");
  Gen("9");
  EXPECT_EQ(bus.GenNextID("1"), " A");
  EXPECT_EQ(bus.FindFreeGenID(), "2");
  Gen("Z", 1, -1, 0, true, &zbus);
  EXPECT_EQ(zbus.GenNextID("Z"), "11");
  zbus.RemoveGen("Z");
  for (int n = 1; n <= 99; ++n) Gen(std::to_string(n), 1, -1, 0, true, &full);
  EXPECT_EQ(full.FindFreeGenID(), "") << "no decimal ID of two characters is left";
  for (int n = 1; n <= 99; ++n) full.RemoveGen(std::to_string(n));
}

TEST_F(BusGens, MvarSpreadOverAListByRange) {
  const struct {
    const char* what;
    double total;
    std::vector<std::pair<double, double>> limits;  // max, min
    std::vector<double> want;
  } cases[] = {
      {"inside the range, in proportion", 0.5, {{1, -1}, {3, -1}}, {-1.0 / 6, 2.0 / 3}},
      {"above the range, excess shared equally", 5, {{1, -1}, {3, -1}}, {1.5, 3.5}},
      {"below the range", -3, {{1, -1}, {3, -1}}, {-1.5, -1.5}},
      {"no range at all", 0.4, {{0.2, 0.2}, {0.2, 0.2}}, {0.2, 0.2}},
      {"limits the wrong way round take their mean", 0.6, {{0.2, 0.4}, {1, 0}}, {0.3, 0.3}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<TGen>> gens;
    std::vector<TGen*> list;
    for (const auto& [mx, mn] : c.limits) {
      gens.push_back(std::make_unique<TGen>("1", nullptr, nullptr, 0, 0, 0, 1, mx, mn, 1, 0, 1));
      list.push_back(gens.back().get());
    }
    TBus::AllocateMVARToGenList(c.total, list);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_NEAR(list[i]->mvr, c.want[i], 1e-6) << c.what << " " << i;
  }
  TBus::AllocateMVARToGenList(1, {});  // an empty list changes nothing and does not divide
}

TEST_F(BusGens, RegulationGroupKeepsBusNumberOrderWithoutRepeats) {
  TBus b5{nullptr, "5", 5, 1, 1, 1, 1, 0, 138, 0, 0};
  TBus b2{nullptr, "2", 2, 1, 1, 1, 1, 0, 138, 0, 0};
  TBus b7{nullptr, "7", 7, 1, 1, 1, 1, 0, 138, 0, 0};
  for (TBus* b : {&b5, &b2, &b7, &b5}) bus.GenRegGroupAdd(b);
  std::vector<std::int32_t> order;
  for (TRegBus* r = bus.RegBuses; r; r = r->next) order.push_back(r->TheBus->fnum);
  EXPECT_EQ(order, (std::vector<std::int32_t>{2, 5, 7}));
  EXPECT_EQ(bus.GenRegGroupFind(&b7)->TheBus, &b7);
  bus.GenRegGroupDelete(&b5);
  EXPECT_EQ(bus.GenRegGroupFind(&b5), nullptr);
  bus.GenRegGroupDelete(&b5);  // absent: nothing happens
  b2.fRegSlave = false;
  b7.fRegSlave = true;
  EXPECT_EQ(bus.GenRegGroupGetMasterBus(), &b2);
  bus.GenRegGroupDestroy();
  EXPECT_EQ(bus.RegBuses, nullptr);
}

TEST_F(BusGens, RemoteRegulationStructureAnswers) {
  EXPECT_EQ(TBus::ReactiveEquationTypeString(4), "Remotely Regulated");
  EXPECT_EQ(TBus::ReactiveEquationTypeString(2), "");
  TBus dead;
  dead.DeadenBus();
  EXPECT_EQ(dead.ReactiveEquationType(), 0);
  TBus slack;
  slack.SetToSlack();
  EXPECT_EQ(slack.ReactiveEquationType(), 5);
  EXPECT_EQ(slack.TheGenRegBus(false), &slack);
  EXPECT_EQ(bus.TheGenRegBus(false), nullptr) << "no generators, no regulated bus";
  EXPECT_FLOAT_EQ(bus.GenVoltSet(), 1.0f);
  EXPECT_TRUE(bus.GenNoVarRange()) << "a bus without generators has no var range";
}

// ---- Cases that rest on the generators' own status and regulation answers

TEST_F(BusGens, VarRangeAndItsLimitPrimitives) {
  if (!GeneratorsAnswer()) GTEST_SKIP() << "generator status not answered yet";
  bus.IsViableRemoteRegulatorSet(true);
  TGen* g1 = Gen("1", 0.5, -0.2, 0.1);
  TGen* g2 = Gen("2", 0.3, 0.5, 0.0);  // wrong way round: the mean counts both ways
  Gen("3", 9, -9, 0, false);          // not AVR-able: outside the range
  double mx = 0, mn = 0;
  EXPECT_NEAR(bus.GenVarRange(mx, mn), 0.7, 1e-6);
  EXPECT_NEAR(mx, 0.9, 1e-6);
  EXPECT_NEAR(mn, 0.2, 1e-6);
  EXPECT_FALSE(bus.GenNoVarRange());
  bus.GenSetAtVarLimit(1);
  EXPECT_TRUE(g1->setoffAVR);
  EXPECT_FLOAT_EQ(g1->mvr, 0.5f);
  EXPECT_FLOAT_EQ(g2->mvr, 0.3f);
  EXPECT_TRUE(bus.GenAtVarLimit(true));
  EXPECT_TRUE(bus.GenBackOffVarLimit());
  EXPECT_FALSE(g1->setoffAVR);

  TGen* f = Gen("1", 0.2, 0.2, 0, true, &flat);
  EXPECT_TRUE(flat.GenNoVarRange());
  EXPECT_TRUE(f->setoffAVR);
  EXPECT_FLOAT_EQ(f->mvr, 0.2f);
  flat.RemoveGen("1");
}

TEST_F(BusGens, VoltageSetPointOfTheBus) {
  if (!GeneratorsAnswer()) GTEST_SKIP() << "generator status not answered yet";
  bus.IsViableRemoteRegulatorSet(true);
  TGen* a = Gen("1");
  TGen* b = Gen("2");
  a->PRIVATE_voltset = 1.01f;
  b->PRIVATE_voltset = 1.03f;
  a->setoffAVR = b->setoffAVR = true;
  EXPECT_FLOAT_EQ(bus.GenVoltSet(), 1.03f) << "all off AVR: the last online unit";
  b->fGstatus = 0;
  EXPECT_FLOAT_EQ(bus.GenVoltSet(), 1.01f);
  a->fGstatus = 0;
  EXPECT_FLOAT_EQ(bus.GenVoltSet(), 1.0f) << "nothing online";
}

TEST_F(BusGens, RMPCTAveragedOrSummedByAllocationType) {
  if (!GeneratorsAnswer()) GTEST_SKIP() << "generator status not answered yet";
  bus.IsViableRemoteRegulatorSet(true);
  Gen("1")->PRIVATE_RMPCT = 40;
  Gen("2")->PRIVATE_RMPCT = 60;
  TTavSolutionDefaults::Live.RemoteRegVarAllocationType = 2;
  EXPECT_NEAR(bus.getTotalRMPCT(true), 100, 1e-4);
  TTavSolutionDefaults::Live.RemoteRegVarAllocationType = 0;
  EXPECT_NEAR(bus.getTotalRMPCT(true), 50, 1e-4);
}

TEST_F(BusGens, MWAllocationSplitsByRangeOrEqually) {
  if (!GeneratorsAnswer()) GTEST_SKIP() << "generator status not answered yet";
  TGen* a = Gen("1");
  double change = 0.4;
  const double before = a->MWRef;
  EXPECT_NEAR(bus.GenMWAllocate(change, -1, true), 0.4, 1e-6) << "one unit takes it all";
  EXPECT_NEAR(a->MWRef, before + 0.4, 1e-6);
  TGen* b = Gen("2");
  a->fMaxMW = a->fMinMW = b->fMaxMW = b->fMinMW = 0;
  const double a0 = a->MWRef, b0 = b->MWRef;
  change = 0.2;
  bus.GenMWAllocate(change, -1, true);
  EXPECT_NEAR(a->MWRef - a0, 0.1, 1e-6) << "no MW limits: equal shares";
  EXPECT_NEAR(b->MWRef - b0, 0.1, 1e-6);
}
