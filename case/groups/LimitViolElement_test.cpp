// Names of violated elements and the way back from a list's texts to category and element.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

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
    EXPECT_EQ(TLimitViol::DecodeLimViolIDString(c.name, lmBranchAmp, ps.get(), direction, end),
              line);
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
  for (const std::string bad :
       {"", "->", "North (1) -> CKT 1 at X", "North (1) -> South (99) CKT 1 at North",
        "x (abc) -> y () CKT 1 at z", "North (    1)  TO  South (   12) CKT 7"}) {
    SCOPED_TRACE(bad);
    end = nullptr;
    EXPECT_EQ(TLimitViol::DecodeLimViolIDString(bad, lmBranchMVA, ps.get(), direction, end),
              nullptr);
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
    EXPECT_EQ(TLimitViol::DecodeLimViolIDString("South (   12)", none, ps.get(), direction, end),
              nullptr);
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
      {"BusPairAngle", true, lmBusPairAngle},
      {"Branch MVA", true, lmBranchMVA},
      {"branch Amp", true, lmBranchAmp},
      {"Branch kVA", false, lmVHigh},
      {"Bus Low Volts", true, lmVLow},
      {"Bus High Volts", true, lmVHigh},
      {"Bus dV/dQ neg", true, lmdVdQneg},
      {"Bus dV/dQ", true, lmdVdQ},
      {"Bus Disconnected", false, lmVHigh},
      {"DISCONNECTED", true, lmDisconnectedBus},
      {"Interface kW", true, lmInterface},
      {"Nomogram MW", true, lmInterface},
      {"Custom", true, lmCustom},
      {"Transient", true, lmTransientModel},
      {"IslandReserveLimits", true, lmIslandReserveLimits},
      {"IslandSolved", true, lmIslandSolved},
      {"Island Solved", false, lmVHigh},
      {"IslandUnsolved", true, lmIslandUnsolved},
      {"Unsolved", true, lmUnsolved},
      {"", false, lmVHigh},
      {"Bu", false, lmVHigh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TypeOfLimitViol cat = lmVHigh;
    EXPECT_EQ(TLimitViol::DecodeLimViolCatString(c.text, cat), c.decoded);
    EXPECT_EQ(cat, c.cat);
  }
}

TEST_F(TViolElement, ElementInformationByFamilyAndLocation) {
  b.Bus(3, "East", 138, 1, 1).Line(1, 3, "2", 0.01, 0.1, 0);
  TTRLine* inner = b.LastLine();
  TBus* north = ps->PSFindBus(1);
  TBus* south = ps->PSFindBus(12);
  const auto info = [](const TKsObject* rec, const TKsObject* rec2, TSGFieldType f,
                       std::int32_t loc) {
    return TLimitViol::FindAssociatedInfoFromObj(rec, rec2, f, loc);
  };
  const auto field = [](const TKsObject* o, TSGFieldType f) { return o->SGGetField(f, 0, 6, 2); };
  const std::string areaN = Trim(field(north, ksfield::AreaName)),
                    areaS = Trim(field(south, ksfield::AreaName));
  ASSERT_FALSE(areaN.empty());
  ASSERT_NE(areaN, areaS);
  // A bus answers for itself at "all" and "from", never at "to".
  EXPECT_EQ(info(north, nullptr, ksfield::AreaName, 0), field(north, ksfield::AreaName));
  EXPECT_EQ(info(north, nullptr, ksfield::AreaName, 1), field(north, ksfield::AreaName));
  EXPECT_EQ(info(north, nullptr, ksfield::AreaName, 2), "");
  EXPECT_EQ(info(north, nullptr, ksfield::BusNum, 2), field(north, ksfield::BusNum));
  EXPECT_EQ(info(north, nullptr, ksfield::BusNum, 1), "");
  // A branch: both ends' groups, once when they agree; the end bus from the second element.
  EXPECT_EQ(info(line, north, ksfield::AreaName, 0), areaN + "," + areaS);
  EXPECT_EQ(info(inner, north, ksfield::AreaName, 0), areaN);
  EXPECT_EQ(info(line, north, ksfield::AreaName, 2), field(south, ksfield::AreaName));
  EXPECT_EQ(info(line, north, ksfield::AreaName, 3), field(north, ksfield::AreaName));
  EXPECT_EQ(info(line, south, ksfield::BusNomVolt, 0), "345.00");
  EXPECT_EQ(info(line, south, ksfield::BusNomVolt, 1), field(north, ksfield::BusNomVolt));
  EXPECT_EQ(info(line, south, ksfield::BusNum, 2), field(south, ksfield::BusNum));
  EXPECT_EQ(info(line, line, ksfield::BusNum, 2), "");
  EXPECT_EQ(info(nullptr, nullptr, ksfield::BusName, 0), "");
  EXPECT_EQ(info(line, nullptr, ksfield::LineMVA, 0), "");

  bool present = false;
  EXPECT_DOUBLE_EQ(TLimitViol::FindAssociatedInfoFromObjValue(line, nullptr, ksfield::BusNomVolt, 0,
                                                              otPresent, present),
                   345.0);
  EXPECT_TRUE(present);
  EXPECT_EQ(TLimitViol::FindAssociatedInfoFromObjValue(line, nullptr, ksfield::AreaName, 0,
                                                       otPresent, present),
            0);
  EXPECT_FALSE(present);
  EXPECT_EQ(TLimitViol::FindAssociatedInfoFromObjValue(north, nullptr, ksfield::BusNum, 1,
                                                       otPresent, present),
            0);
  EXPECT_FALSE(present);
  EXPECT_EQ(TLimitViol::FindAssociatedInfoFromObjValue(north, nullptr, ksfield::BusNum, 0,
                                                       otPresent, present),
            1);
  EXPECT_TRUE(present);
  EXPECT_EQ(TLimitViol::FindAssociatedInfoFromObjValue(nullptr, nullptr, ksfield::BusNum, 0,
                                                       otPresent, present),
            0);
  EXPECT_FALSE(present);

  struct Handled {
    TSGFieldType field;
    std::int32_t location;
    bool handled;
    std::int32_t highest;
  };
  for (const Handled& h :
       {Handled{ksfield::BusNum, 2, true, 2}, Handled{ksfield::BusName, 3, false, 2},
        Handled{ksfield::ZoneName, 3, true, 3}, Handled{ksfield::OwnerName, 1, true, 1},
        Handled{ksfield::LineCircuit, 0, true, 0}, Handled{ksfield::AllLabels, 1, false, 0},
        Handled{ksfield::LineMVA, 0, false, 0}}) {
    std::int32_t highest = -1;
    EXPECT_EQ(TLimitViol::sgFieldTypeHandledFromObj(h.field, h.location, highest), h.handled)
        << h.field;
    EXPECT_EQ(highest, h.highest) << h.field;
  }
}

TEST_F(TViolElement, PresentValueOfTheMonitoredQuantity) {
  TBus* south = ps->PSFindBus(12);
  south->fvolt = 0.93;
  TLimitViol* none = nullptr;
  TLimitViol low(ps.get(), south, nullptr, 0, lmVLow, 0.93f, 0.95f, none, false);
  EXPECT_FLOAT_EQ(low.FindAssociatedPresentValue(false), 0.93f);
  TLimitViol unsolved(ps.get(), nullptr, nullptr, 0, lmUnsolved, 0, 0, none, false);
  EXPECT_EQ(unsolved.FindAssociatedPresentValue(false), 0);
  TLimitViol broken(ps.get(), south, nullptr, 0, lmBranchMVA, 0, 0, none, false);
  EXPECT_EQ(broken.FindAssociatedPresentValue(true), 0)
      << "a branch category over a bus answers nothing";
}

TEST_F(TViolElement, ViolationAnswersTheElementFields) {
  TBus* north = ps->PSFindBus(1);
  TBus* south = ps->PSFindBus(12);
  TLimitViol* none = nullptr;
  TLimitViol v(ps.get(), line, south, -1, lmBranchMVA, 120, 100, none, false);
  EXPECT_EQ(v.SGGetField(ksfield::BusNum, 2, 6, 2), south->SGGetField(ksfield::BusNum, 0, 6, 2));
  EXPECT_EQ(v.SGGetField(ksfield::BusNomVolt, 0, 6, 2), "345.00");
  EXPECT_EQ(v.SGGetField(ksfield::AreaName, 1, 6, 2),
            north->SGGetField(ksfield::AreaName, 0, 6, 2));
  bool valid = false;
  EXPECT_DOUBLE_EQ(v.SGGetValue(ksfield::BusNomVolt, 0, otPresent, valid), 345.0);
  EXPECT_TRUE(valid);
  // No element: empty texts, nothing present, no failure.
  TLimitViol empty(ps.get(), nullptr, nullptr, 0, lmBranchMVA, 0, 0, none, false);
  EXPECT_EQ(empty.SGGetField(ksfield::ZoneName, 0, 6, 2), "");
  EXPECT_EQ(empty.SGGetValue(ksfield::BusNum, 0, otPresent, valid), 0);
  EXPECT_FALSE(valid);
}

TEST_F(TViolElement, MonitorAndSelectionAreTheElementsOwn) {
  TBus* south = ps->PSFindBus(12);
  TLimitViol* none = nullptr;
  TLimitViol low(ps.get(), south, nullptr, 0, lmVLow, 0.9f, 0.95f, none, false);
  EXPECT_EQ(low.ElementMonitorField(), ksfield::BusMonEle);
  EXPECT_EQ(low.SGGetField(ksfield::LineMonEle, 0, 6, 2),
            south->SGGetField(ksfield::BusMonEle, 0, 6, 2));
  const std::string before = south->SGGetField(ksfield::BusMonEle, 0, 6, 2);
  EXPECT_TRUE(low.PutData(ksfield::LineMonEle, before == "YES" ? "NO" : "YES", "", 0));
  EXPECT_NE(south->SGGetField(ksfield::BusMonEle, 0, 6, 2), before);
  EXPECT_EQ(low.EnterAuthorityLevel(ksfield::LineMonEle, 0),
            south->EnterAuthorityLevel(ksfield::BusMonEle, 0));
  EXPECT_EQ(low.ToggleAllow(ksfield::LineMonEle, 0), south->ToggleAllow(ksfield::BusMonEle, 0));

  EXPECT_FALSE(south->getRecordSelected());
  EXPECT_TRUE(low.PutData(ksfield::Selected, "YES", "", 0));
  EXPECT_TRUE(south->getRecordSelected());
  EXPECT_EQ(low.SGGetField(ksfield::Selected, 0, 6, 2),
            south->SGGetField(ksfield::Selected, 0, 6, 2));

  TLimitViol line1(ps.get(), line, nullptr, 1, lmBranchAmp, 0, 0, none, false);
  EXPECT_EQ(line1.ElementMonitorField(), ksfield::LineMonEle);
  // A custom monitor's violation has no monitor flag: nothing to toggle, writing does nothing.
  TLimitViol custom(ps.get(), south, nullptr, 0, lmCustom, 0, 0, none, false);
  EXPECT_EQ(custom.ElementMonitorField(), 0);
  EXPECT_FALSE(custom.ToggleAllow(ksfield::LineMonEle, 0));
  EXPECT_EQ(custom.EnterAuthorityLevel(ksfield::LineMonEle, 0), -1);
  EXPECT_TRUE(custom.PutData(ksfield::LineMonEle, "NO", "", 0));
  std::vector<std::string> choices{"stale"};
  custom.ToggleChoices(ksfield::LineMonEle, 0, choices);
  EXPECT_TRUE(choices.empty());
  // Island results are entered only on island violations.
  TLimitViol island(ps.get(), south, nullptr, 0, lmIslandSolved, 0, 0, none, false);
  EXPECT_EQ(island.EnterAuthorityLevel(ksfield::IslandTotalBus, 1), 10);
  EXPECT_EQ(low.EnterAuthorityLevel(ksfield::IslandTotalBus, 1), -1);
  // Without an element nothing is selected and nothing fails.
  TLimitViol empty(ps.get(), nullptr, nullptr, 0, lmVLow, 0, 0, none, false);
  EXPECT_TRUE(empty.PutData(ksfield::Selected, "YES", "", 0));
  EXPECT_FALSE(empty.ToggleAllow(ksfield::Selected, 0));
  EXPECT_EQ(empty.SGGetField(ksfield::Selected, 0, 6, 2), "");
}

TEST_F(TViolElement, EMSViolationIdentifier) {
  TBus* north = ps->PSFindBus(1);
  TBus* south = ps->PSFindBus(12);
  TLimitViol* none = nullptr;
  TLimitViol atTo(ps.get(), line, south, -1, lmBranchMVA, 0, 0, none, false);
  EXPECT_EQ(atTo.SGGetField(ksfield::EMSViolID, 0, 6, 2),
            line->SGGetField(ksfield::EMSViolID, 1, 6, 2) + "@South");
  TLimitViol noEnd(ps.get(), line, nullptr, 1, lmBranchMVA, 0, 0, none, false);
  EXPECT_EQ(noEnd.SGGetField(ksfield::EMSViolID, 0, 6, 2),
            line->SGGetField(ksfield::EMSViolID, 0, 6, 2) + "@North");
  TLimitViol custom(ps.get(), line, north, 1, lmCustom, 0, 0, none, false);
  EXPECT_EQ(custom.SGGetField(ksfield::EMSViolID, 0, 6, 2),
            line->SGGetField(ksfield::EMSViolID, 0, 6, 2));
  TInterface in(ps.get(), 1, "Path", BranchLimitArray{});
  TLimitViol path(ps.get(), &in, nullptr, 0, lmInterface, 0, 0, none, false);
  EXPECT_EQ(path.SGGetField(ksfield::EMSViolID, 0, 6, 2), "Path");
  TLimitViol low(ps.get(), south, nullptr, 0, lmVLow, 0, 0, none, false);
  EXPECT_EQ(low.SGGetField(ksfield::EMSViolID, 0, 6, 2),
            south->SGGetField(ksfield::EMSViolID, 0, 6, 2));
  TLimitViol unsolved(ps.get(), nullptr, nullptr, 0, lmUnsolved, 0, 0, none, false);
  EXPECT_EQ(unsolved.SGGetField(ksfield::EMSViolID, 0, 6, 2),
            unsolved.SGGetField(ksfield::LimViolID, 1, 6, 2));
}

TEST_F(TViolElement, LimitsAndPercentagesInOtherRatingSets) {
  TBus* south = ps->PSFindBus(12);
  TLimitViol* none = nullptr;
  TLimitViol low(ps.get(), south, nullptr, 0, lmVLow, 0.85f, 0.9f, none, false);
  low.fLimitScale = 0.9f;
  const double setA =
      south->GetUseDeviceVoltageLimits() ? south->GetVoltLowLimSpecified(1) : south->VoltLowLim();
  ASSERT_GT(setA, 0);
  bool valid = false;
  EXPECT_NEAR(low.SGGetValue(ksfield::LimitScaled, 0, otPresent, valid), setA, 1e-5);
  EXPECT_TRUE(valid);
  // Percent against set A: the percent of the own limit, times the scale, over set A's limit.
  const double percent = low.SGGetValue(ksfield::LimViolPct, 0, otPresent, valid);
  EXPECT_NEAR(low.SGGetValue(ksfield::PercentScaled, 0, otPresent, valid), percent * 0.9 / setA,
              1e-4);
  // No comparison run: the comparison and difference forms are unavailable.
  low.SGGetValue(ksfield::LimitCompareScaled, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  low.SGGetValue(ksfield::LimitDiffScaled, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(low.SGGetField(ksfield::PercentDiffScaled, 0, 6, 2), "");
  // Sets beyond the bus's four, and a missing scale: unavailable.
  low.SGGetValue(ksfield::LimitScaled, 5, otPresent, valid);
  EXPECT_FALSE(valid);
  if (!south->GetUseDeviceVoltageLimits()) {
    low.SGGetValue(ksfield::LimitScaled, 2, otPresent, valid);
    EXPECT_FALSE(valid) << "set C has no bus limit without device limits";
  }
  low.fLimitScale = 0;
  low.SGGetValue(ksfield::LimitScaled, 0, otPresent, valid);
  EXPECT_FALSE(valid);
}

TEST_F(TViolElement, BranchLimitInAnotherRatingSet) {
  // A study's 100 MVA base (the limits are held in per unit of it).
  const TTavSolutionDefaults saved = TTavSolutionDefaults::Live;
  TTavSolutionDefaults::Live.PerUnitBase = 100;
  line->SetLim(2, 1.5f);
  TLimitViol* none = nullptr;
  TLimitViol v(ps.get(), line, nullptr, 1, lmBranchMVA, 120, 100, none, false);
  v.fLimitScale = 100;
  bool valid = false;
  // The own limit over its scale, times set B's 1.5 per unit of 100 MVA.
  const double expected = 100.0 * GetPowerUnitFactor() / 100.0 * 150.0;
  EXPECT_NEAR(v.SGGetValue(ksfield::LimitScaled, 1, otPresent, valid), expected, 1e-3);
  EXPECT_TRUE(valid);
  v.SGGetValue(ksfield::LimitScaled, 15, otPresent, valid);
  EXPECT_FALSE(valid) << "there are fifteen rating sets";
  TTavSolutionDefaults::Live = saved;
}

TEST_F(TViolElement, ElementCustomValuesAtAnyLocation) {
  TBus* south = ps->PSFindBus(12);
  ASSERT_TRUE(south->PutData(ksfield::CustomFloat, "2.5", "", 3));
  TLimitViol* none = nullptr;
  TLimitViol low(ps.get(), south, nullptr, 0, lmVLow, 0.9f, 0.95f, none, false);
  EXPECT_EQ(low.SGGetField(ksfield::CustomFloatOther, 3, 6, 2),
            south->SGGetField(ksfield::CustomFloat, 3, 6, 2));
  bool valid = false;
  EXPECT_DOUBLE_EQ(low.SGGetValue(ksfield::CustomFloatOther, 3, otPresent, valid), 2.5);
  EXPECT_TRUE(valid);
  TLimitViol empty(ps.get(), nullptr, nullptr, 0, lmVLow, 0, 0, none, false);
  EXPECT_EQ(empty.SGGetField(ksfield::CustomStringOther, 0, 6, 2), "");
  empty.SGGetValue(ksfield::CustomIntegerOther, 2, otPresent, valid);
  EXPECT_FALSE(valid);
}
