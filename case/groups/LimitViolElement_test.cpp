// Names of violated elements and the way back from a list's texts to category and element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TViolElement : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("viol");
  TCaseBuilder b{*ps};
  TTRLine* line = nullptr;
  void SetUp() override {
    b.Bus(1, "North", 138, 1, 1).Bus(12, "South", 345, 2, 1).Load(12, "1", 50, 10);
    b.Line(1, 12, "1", 0.01, 0.1, 0);
    line = b.LastLine();
  }
};
}  // namespace

TEST_F(TViolElement, BranchNamesDecodeBackWithDirectionAndEnd) {
  TBus* from = ps->PSFindBus(1);
  TBus* to = ps->PSFindBus(12);
  struct Case {
    std::int8_t direction;
    TBus* end;
    std::string name;
  };
  for (const Case& c : {Case{1, from, "North (    1) -> South (   12) CKT 1 at North"},
                        Case{-1, to, "South (   12) -> North (    1) CKT 1 at South"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TLimitViol::NameViolatedElement(lmBranchMVA, line, c.end, c.direction), c.name);
    std::int8_t direction = 5;
    TKsObject* end = nullptr;
    EXPECT_EQ(TLimitViol::DecodeLimViolIDString(c.name, lmBranchAmp, ps.get(), direction, end), line);
    EXPECT_EQ(direction, c.direction);
    EXPECT_EQ(end, c.end);
  }
  // Without a direction the branch's own name, decoded the same way back.
  const std::string own = TLimitViol::NameViolatedElement(lmBranchMVA, line, nullptr, 0);
  EXPECT_EQ(own, line->whoAmI(idNameNum, 5));
  std::int8_t direction = 5;
  TKsObject* end = nullptr;
  EXPECT_EQ(TLimitViol::DecodeLimViolIDString(own, lmBranchMVA, ps.get(), direction, end), line);
  EXPECT_EQ(end, nullptr);
  // Absent second element: nothing after " at ".
  EXPECT_EQ(TLimitViol::NameViolatedElement(lmBranchMVA, line, nullptr, 1),
            "North (    1) -> South (   12) CKT 1 at ");
  // Broken or unknown texts give no element and never throw.
  for (const std::string bad : {"", "->", "North (1) -> CKT 1 at X", "North (1) -> South (99) CKT 1 at North",
                                "x (abc) -> y () CKT 1 at z", "North (    1)  TO  South (   12) CKT 7"}) {
    SCOPED_TRACE(bad);
    end = nullptr;
    EXPECT_EQ(TLimitViol::DecodeLimViolIDString(bad, lmBranchMVA, ps.get(), direction, end), nullptr);
  }
  EXPECT_EQ(TLimitViol::DecodeLimViolIDString(own, lmBranchMVA, nullptr, direction, end), nullptr);
}

TEST_F(TViolElement, OtherCategoriesNameAndDecode) {
  TBus* bus = ps->PSFindBus(12);
  const std::string busName = TLimitViol::NameViolatedElement(lmVLow, bus, nullptr, 0);
  EXPECT_EQ(busName, "South (   12) ");
  std::int8_t direction = 0;
  TKsObject* end = nullptr;
  EXPECT_EQ(TLimitViol::DecodeLimViolIDString(busName, lmdVdQ, ps.get(), direction, end), bus);
  EXPECT_EQ(TLimitViol::NameViolatedElement(lmUnsolved, nullptr, nullptr, 0), "System");
  EXPECT_EQ(TLimitViol::NameViolatedElement(lmTransientModel, bus, nullptr, 0), "South (   12)");
  EXPECT_EQ(TLimitViol::NameViolatedElement(lmVHigh, nullptr, nullptr, 0), " ");
  TInterface in(ps.get(), 1, "Path", BranchLimitArray{});
  EXPECT_EQ(TLimitViol::NameViolatedElement(lmInterface, &in, nullptr, 0), "Path        ");
  for (const TypeOfLimitViol none : {lmCustom, lmTransientModel, lmUnsolved})
    EXPECT_EQ(TLimitViol::DecodeLimViolIDString("South (   12)", none, ps.get(), direction, end), nullptr);
}

TEST_F(TViolElement, BusOfAViolation) {
  TBus* second = ps->PSFindBus(12);
  TBus* from = ps->PSFindBus(1);
  EXPECT_EQ(TLimitViol::GetBusOfViolation(nullptr, nullptr, second), nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(TLimitViol::GetBusOfViolation(from, nullptr, second), from);
  EXPECT_EQ(TLimitViol::GetBusOfViolation(line, from, second), from);
  EXPECT_EQ(TLimitViol::GetBusOfViolation(line, line, second), nullptr);
  EXPECT_EQ(TLimitViol::GetBusOfViolation(b.LastLoad(), nullptr, second), ps->PSFindBus(12));
}

TEST(ViolationCategoryText, DecodesTheListTexts) {
  struct Case {
    const char* text;
    bool decoded;
    TypeOfLimitViol cat;
  };
  const Case cases[] = {
      {"BusPairAngle", true, lmBusPairAngle},  {"Branch MVA", true, lmBranchMVA},
      {"branch Amp", true, lmBranchAmp},       {"Branch kVA", false, lmVHigh},
      {"Bus Low Volts", true, lmVLow},         {"Bus High Volts", true, lmVHigh},
      {"Bus dV/dQ neg", true, lmdVdQneg},      {"Bus dV/dQ", true, lmdVdQ},
      {"Bus Disconnected", false, lmVHigh},    {"DISCONNECTED", true, lmDisconnectedBus},
      {"Interface kW", true, lmInterface},     {"Nomogram MW", true, lmInterface},
      {"Custom", true, lmCustom},              {"Transient", true, lmTransientModel},
      {"IslandReserveLimits", true, lmIslandReserveLimits},
      {"IslandSolved", true, lmIslandSolved},  {"Island Solved", false, lmVHigh},
      {"IslandUnsolved", true, lmIslandUnsolved}, {"Unsolved", true, lmUnsolved},
      {"", false, lmVHigh},                    {"Bu", false, lmVHigh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TypeOfLimitViol cat = lmVHigh;
    EXPECT_EQ(TLimitViol::DecodeLimViolCatString(c.text, cat), c.decoded);
    EXPECT_EQ(cat, c.cat);
  }
}
