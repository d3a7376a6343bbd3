// Moving a bus's devices in an equipment transfer: the fixed-shunt wrapper, whole and divided
// moves, and the branch end moves and their refusal.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/BranchEquipmentTransfer.h"
#include "case/branches/BusShuntWrapper.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"
#include "platform/StrUtils.h"

namespace {
struct DeviceTransfer : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("mover");
  TCaseBuilder b{*ps};
  TBus* Bus(int n) { return ps->PSFindBus(n); }
};
}  // namespace

TEST_F(DeviceTransfer, WrapperNamesItsShuntParts) {
  b.Bus(1, "One");
  TBus* one = Bus(1);
  EXPECT_EQ(one->getBusShuntWrapper(), nullptr);
  const struct {
    float g, b;
    int type;
    const char* name;
  } cases[] = {{0, 0.5f, 2, "Bus Shunt B"}, {0.1f, 0, 1, "Bus Shunt G"}, {0.1f, 0.5f, 0, "Bus Shunt B and G"}};
  for (const auto& c : cases) {
    one->fg = c.g;
    one->fbcap = c.b;
    std::unique_ptr<TBusShuntWrapper> w = one->getBusShuntWrapper();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getShuntComponentType(), c.type);
    EXPECT_EQ(w->getFullObjectName(0), c.name);
    EXPECT_EQ(w->getFullObjectName(1), LowerCase(c.name));
    EXPECT_EQ(w->getFullObjectName(2), UpperCase(c.name));
    EXPECT_TRUE(w->isDivisible());
    EXPECT_EQ(w->getDataModel(), one->getDataModel());
    EXPECT_EQ(w->whoAmI(idNum, 0), " " + one->whoAmI(idNameNum, 0));
  }
  TBusShuntWrapper loose(nullptr, 0, 1);
  EXPECT_EQ(loose.whoAmI(idNum, 0), "");
  EXPECT_EQ(loose.getDataModel(), nullptr);
}

TEST_F(DeviceTransfer, LoadsMoveWholeOrDividedAndNeedACaseAndABus) {
  b.Bus(1).Bus(2).Bus(3).Load(1, "1", 10, 0);
  TBusLoad* load = Bus(1)->BusLoad;
  ASSERT_NE(load, nullptr);
  EXPECT_TRUE(load->isDivisible());
  load->moveTerminal(Bus(1), nullptr, 40, false);
  TBusLoad stray(nullptr, "1", 1, 1, 0, 0, 0, 0, 0);
  stray.moveTerminal(nullptr, Bus(2), 100, false);
  EXPECT_EQ(Bus(2)->BusLoad, nullptr) << "nothing moves without a destination bus or a case";
  load->moveTerminal(Bus(1), Bus(2), 40, false);
  ASSERT_NE(Bus(2)->BusLoad, nullptr);
  EXPECT_NEAR(Bus(2)->BusLoad->fsmw, 0.04, 1e-6);
  EXPECT_NEAR(load->fsmw, 0.06, 1e-6);
  EXPECT_EQ(load->TheBus, Bus(1));
  load->moveTerminal(Bus(1), Bus(3), 100, false);
  EXPECT_EQ(load->TheBus, Bus(3)) << "a whole move takes the record itself";
}

TEST_F(DeviceTransfer, GeneratorsAndShuntsMoveThroughTheCase) {
  b.Bus(1).Bus(2).Gen(1, "1", 50, 100).Shunt(1, "1", 20);
  TGen* gen = b.LastGen();
  ASSERT_NE(gen, nullptr);
  gen->moveTerminal(Bus(1), Bus(2), 100, false);
  EXPECT_EQ(gen->TheBus, Bus(2));
  TSwitchedSHunt* shunt = Bus(1)->GetSwitchedShuntAtPos(0);
  ASSERT_NE(shunt, nullptr);
  EXPECT_FALSE(shunt->isDivisible());
  shunt->moveTerminal(Bus(1), Bus(2), 100, false);
  EXPECT_EQ(shunt->TheBus, Bus(2));
}

TEST_F(DeviceTransfer, BranchEndTakesAFreeCircuitAndRefusesJoiningItsEnds) {
  b.Bus(1).Bus(2).Bus(3).Bus(4).Line(1, 2, "1", 0, 0.1, 0).Line(1, 3, "1", 0, 0.1, 0);
  TTRLine* line = Bus(1)->FindLine(Bus(2), "1");
  ASSERT_NE(line, nullptr);
  const struct {
    TKsObject* org;
    TKsObject* dest;
    std::uint8_t want;
  } checks[] = {{Bus(1), Bus(2), etsDuplicateTerminals},
                {Bus(2), Bus(1), etsDuplicateTerminals},
                {Bus(1), Bus(4), etsSuccess},
                {Bus(2), Bus(4), etsSuccess},
                {Bus(1), nullptr, etsSuccess}};
  for (const auto& c : checks) EXPECT_EQ(CheckBranchEquipmentTransfer(*line, c.org, c.dest), c.want);
  MoveBranchTerminal(*line, Bus(2), Bus(3), false);
  EXPECT_EQ(line->pfbs, Bus(1));
  EXPECT_EQ(line->ptbs, Bus(3));
  EXPECT_NE(Trim(line->circuit), "1") << "the circuit between 1 and 3 is taken";
  EXPECT_EQ(Bus(1)->FindLine(Bus(3), line->circuit), line);
}
