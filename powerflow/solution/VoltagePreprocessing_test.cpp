#include "powerflow/solution/VoltagePreprocessing.h"

#include <gtest/gtest.h>

#include <vector>

#include "case/branches/TRLine.h"
#include "powerflow/solution/SolutionTestSupport.h"

namespace {
using namespace pftest;

class VoltagePreprocessingTest : public TSolutionTest {
 protected:
  // Buses 1..4 in a chain of lines; bus 2 is 1's zero-impedance fellow, 3 and 4 stand alone.
  std::unique_ptr<TPowerSystem> Case() {
    auto ps = std::make_unique<TPowerSystem>("pre");
    TCaseBuilder b(*ps);
    b.Bus(1).Bus(2).Bus(3).Bus(4).Line(1, 2, "1", 0, 0.0001, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(3, 4, "1", 0.01, 0.1, 0);
    TBus* g = ps->Bus(1);
    g->ZBRBus_MyFellowsList = std::make_unique<std::vector<TBus*>>(std::vector<TBus*>{ps->Bus(1), ps->Bus(2)});
    for (std::int32_t i = 1; i <= 4; ++i) ps->Bus(i)->ZBRBus = i <= 2 ? g : ps->Bus(i);
    return ps;
  }
};

TEST_F(VoltagePreprocessingTest, DeadBusInAZeroImpedanceGroupTakesALiveMembersVoltage) {
  struct TCase {
    double v1, v2;
    double expected2;
    bool copied;
  };
  const TCase cases[] = {{1.02, 0.0005, 1.02, true}, {0.0008, 0.0005, 0.0005, false}, {1.02, 0.001, 0.001, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.v2);
    auto ps = Case();
    ps->Bus(1)->fvolt = c.v1;
    ps->Bus(1)->fangle = 0.1;
    ps->Bus(2)->fvolt = c.v2;
    EXPECT_EQ(PreProcessZeroVoltagesAndRadialBreakers(*ps), c.copied);
    EXPECT_DOUBLE_EQ(ps->Bus(2)->fvolt, c.expected2);
    if (c.copied) {
      EXPECT_DOUBLE_EQ(ps->Bus(2)->fangle, 0.1);
    }
  }
}

TEST_F(VoltagePreprocessingTest, LoneBusBehindAClosedBreakerTakesTheOtherSidesVoltage) {
  auto ps = Case();
  TTRLine* last = ps->FindLineFast(3, 4, "1");
  ASSERT_NE(last, nullptr);
  last->fSpecifiedBranchDeviceType = btBreaker;
  ps->Bus(3)->fvolt = 0.97;
  ps->Bus(3)->fangle = -0.2;
  ps->Bus(4)->fvolt = 0.5;
  // Only with consolidation in use.
  EXPECT_FALSE(PreProcessZeroVoltagesAndRadialBreakers(*ps));
  EXPECT_DOUBLE_EQ(ps->Bus(4)->fvolt, 0.5);
  TTavSolutionDefaults::Live.UseConsolidation = true;
  EXPECT_TRUE(PreProcessZeroVoltagesAndRadialBreakers(*ps));
  EXPECT_DOUBLE_EQ(ps->Bus(4)->fvolt, 0.97);
  EXPECT_DOUBLE_EQ(ps->Bus(4)->fangle, -0.2);
  // An open breaker leaves the lone bus alone.
  ps->Bus(4)->fvolt = 0.5;
  last->SetFullyOpen();
  EXPECT_FALSE(PreProcessZeroVoltagesAndRadialBreakers(*ps));
  EXPECT_DOUBLE_EQ(ps->Bus(4)->fvolt, 0.5);
}

TEST_F(VoltagePreprocessingTest, JustClosedBranchIsSmoothedAndDCModeChangesNothing) {
  auto ps = Case();
  ps->Bus(2)->fvolt = 0.0005;
  ps->fCheckPreProcessVoltages = true;
  TTavSolutionDefaults::Live.DCPFMode = true;
  EXPECT_FALSE(PreprocessVoltages(*ps));
  EXPECT_TRUE(ps->fCheckPreProcessVoltages);
  EXPECT_DOUBLE_EQ(ps->Bus(2)->fvolt, 0.0005);

  TTavSolutionDefaults::Live.DCPFMode = false;
  ps->FindLineFast(2, 3, "1")->StatusJustChangedSet(true);
  LogLines().clear();
  EXPECT_TRUE(PreprocessVoltages(*ps));
  EXPECT_FALSE(ps->fCheckPreProcessVoltages);
  EXPECT_DOUBLE_EQ(ps->Bus(2)->fvolt, 1.0);  // and the dead fellow came back
  EXPECT_FALSE(LogLines().empty());
}
}  // namespace
