// Voltage control groups: the name and status fields, renaming within the case's list, the
// invalidation of shunt control groups and the deviation of a member from its band.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case/branches/VoltageControlGroup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"

namespace {
struct TGroupFields : ::testing::Test {
  TPowerSystem ps{"groups"};
  TVoltageControlGroupList& list = *ps.VoltageControlGroupList;
  TVoltageControlGroup* a = list.FindVoltageControlGroupByName("Alpha", &ps, true, false, nullptr);
  TVoltageControlGroup* b = list.FindVoltageControlGroupByName("Beta", &ps, true, false, nullptr);
  std::string Text(const TVoltageControlGroup& g, std::int32_t loc) const { return g.SGGetField(ksfield::String, loc, 0, 0); }
};

TEST_F(TGroupFields, StatusTextsAndInvalidation) {
  ASSERT_NE(a, nullptr);
  const struct {
    const char* text;
    const char* shown;
    TVoltageControlGroupStatus status;
  } cases[] = {{" off ", "OFF", vcgsOff}, {"forceon", "FORCEON", vcgsForceOn}, {"bogus", "FORCEON", vcgsForceOn},
               {"On", "ON", vcgsOn}};
  for (const auto& c : cases) {
    EXPECT_TRUE(a->PutData(ksfield::String, c.text, "", 1)) << c.text;
    EXPECT_EQ(a->VoltageControlGroupStatus(), c.status) << c.text;
    EXPECT_EQ(Text(*a, 1), c.shown) << c.text;
  }
  // Only a real change makes the case rebuild its shunt control groups.
  ps.ValidSwitchedShuntControlGroupList = true;
  a->SetVoltageControlGroupStatus(vcgsOn);
  EXPECT_TRUE(ps.ValidSwitchedShuntControlGroupList);
  b->SetVoltageControlGroupStatus(vcgsOff);
  a->CopyFrom(*b);
  EXPECT_EQ(a->VoltageControlGroupStatus(), vcgsOff);
  EXPECT_FALSE(ps.ValidSwitchedShuntControlGroupList);
  EXPECT_EQ(a->whoAmI(idNum, 0), "Alpha");
  EXPECT_EQ(a->EnterAuthorityLevel(ksfield::String, 0), 1000);
}

TEST_F(TGroupFields, RenameKeepsTheListKeyedByName) {
  // Another group's name is refused (silently outside interactive entry).
  EXPECT_TRUE(a->PutData(ksfield::String, "BETA", "", 0));
  EXPECT_EQ(a->Name(), "Alpha");
  // The own name in other letters and blanks is taken, trimmed.
  EXPECT_TRUE(a->PutData(ksfield::String, "  ALPHA ", "", 0));
  EXPECT_EQ(a->Name(), "ALPHA");
  EXPECT_EQ(list.Find("alpha"), a);
  EXPECT_TRUE(a->PutData(ksfield::String, "Gamma", "", 0));
  EXPECT_EQ(Text(*a, 0), "Gamma");
  EXPECT_EQ(list.Find("GAMMA"), a);
  EXPECT_EQ(list.Find("Alpha"), nullptr);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.Rename("Gamma", "beta"));
  EXPECT_FALSE(list.Rename("nobody", "x"));
  EXPECT_EQ(list.Find("Gamma"), a);
}

TEST(VoltageControlGroupDeviation, KilovoltsOutsideTheBand) {
  TBus bus{nullptr, "B", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TSwitchedSHunt s;
  s.TheBus = &bus;
  s.fVLow = 0.98f;
  s.fVHigh = 1.02f;
  const struct {
    double v, expected;
  } cases[] = {{0.97, (0.98 - 0.97) * 138}, {1.00, 0}, {1.05, (1.02 - 1.05) * 138}, {0.0005, 0}, {0.98, 0}};
  for (const auto& c : cases) {
    bus.fvolt = c.v;
    EXPECT_NEAR(TVoltageControlGroup::GetDeviationMeasure(s), c.expected, 1e-4) << c.v;
  }
  // The regulated bus, when there is one, is measured.
  TBus remote{nullptr, "R", 2, 1, 1, 1, 1.0, 0, 69, 0, 0};
  remote.fvolt = 0.96;
  s.fRegBus = &remote;
  EXPECT_NEAR(TVoltageControlGroup::GetDeviationMeasure(s), (0.98 - 0.96) * 69, 1e-4);
  s.TheBus = nullptr;
}

TEST(VoltageControlGroupSolution, AnEmptyListOrNoCandidateMovesNothing) {
  TPowerSystem ps("none");
  EXPECT_FALSE(ps.VoltageControlGroupList->ProcessForSolution(ps));
  ps.VoltageControlGroupList->FindVoltageControlGroupByName("G", &ps, true, false, nullptr);
  EXPECT_FALSE(ps.VoltageControlGroupList->ProcessForSolution(ps));
}
}  // namespace
