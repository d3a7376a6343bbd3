#include "powerflow/solution/GenerationControl.h"

#include <gtest/gtest.h>

#include <string>

#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "objects/options/OPFOptions.h"
#include "powerflow/solution/SolutionTestSupport.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

class GenerationControlTest : public TSolutionTest {
 protected:
  // Three buses in one area and island; the slack generator at bus 1 carries 80 MW against a
  // setpoint of 50 MW, and bus 2 is the area's own slack bus.
  std::unique_ptr<TPowerSystem> SlackPickedUp(TAreaControl control) {
    auto ps = ThreeBusCase();
    TCaseBuilder(*ps).Gen(2, "1", 20, 100, 1.0);
    TGen* slackGen = ps->Bus(1)->gens->front();
    slackGen->fGstatus = 1;
    slackGen->MWRef = 0.8f;
    slackGen->mwsetpoint = 0.5f;
    TArea* area = ps->Area(1);
    area->ControlStatus = control;
    area->ftolerance = 0.01f;
    area->slack = ps->Bus(2);
    return ps;
  }
};

TEST_F(GenerationControlTest, IslandSlackPickupGoesBackToTheArea) {
  struct TCase {
    const char* name;
    TAreaControl control;
    float tolerance;
    bool givenUp;
    float expectedAreaChange;  // per unit
    float expectedSlackMW;     // per unit
  };
  const TCase cases[] = {
      {"participation factors", acPFactor, 0.01f, false, 0.3f, 0.5f},
      {"change exactly at the tolerance", acPFactor, 0.3f, false, 0, 0.8f},
      {"not participation control", acED, 0.01f, false, 0, 0.8f},
      {"island given up", acPFactor, 0.01f, true, 0, 0.8f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto ps = SlackPickedUp(c.control);
    ps->Area(1)->ftolerance = c.tolerance;
    TIsland* island = ps->Islands;
    island->SolutionInformation().GivenUpSolving = c.givenUp;
    EXPECT_NEAR(IslandSlackChange(*island), 0.3f, 1e-6);
    CalcAreaInterchangeControl(*ps, -1, false);
    EXPECT_NEAR(ps->Area(1)->fIslandSlackMWChange, c.expectedAreaChange, 1e-6);
    EXPECT_NEAR(ps->Bus(1)->gens->front()->MWRef, c.expectedSlackMW, 1e-6);
    EXPECT_EQ(island->fAGCProblem, c.givenUp);
    EXPECT_FALSE(ps->ForceED);
  }
}

TEST_F(GenerationControlTest, OPFControlledAreaRunsTheStandAloneControlAndGetsItsOPFControlBack) {
  const auto savedOPF = TOPFDefaults::Live;
  TOPFDefaults::Live.AreaStandAlonePFControl = acPFactor;
  auto ps = SlackPickedUp(acOPF);
  CalcAreaInterchangeControl(*ps, -1, false);
  // Only participation control hands the slack pickup to the area.
  EXPECT_NEAR(ps->Area(1)->fIslandSlackMWChange, 0.3f, 1e-6);
  EXPECT_EQ(ps->Area(1)->ControlStatus, acOPF);
  // For the OPF itself the area keeps its OPF control.
  auto forOPF = SlackPickedUp(acOPF);
  CalcAreaInterchangeControl(*forOPF, -1, true);
  EXPECT_EQ(forOPF->Area(1)->fIslandSlackMWChange, 0);
  EXPECT_EQ(forOPF->Area(1)->ControlStatus, acOPF);
  TOPFDefaults::Live = savedOPF;
}

TEST_F(GenerationControlTest, InjectionGroupSlackWithoutItsGroupLeavesControl) {
  struct TCase {
    float scheduledExport;  // per unit; the control error is interchange less schedule
    TAreaControl expected;
  };
  // With no interchange the error is minus the schedule: equal to the tolerance is left alone.
  const TCase cases[] = {{0.5f, acNoControl}, {0.01f, acIGASlack}, {0, acIGASlack}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scheduledExport);
    auto ps = SlackPickedUp(acIGASlack);
    ps->Bus(1)->gens->front()->MWRef = 0.5f;  // no slack pickup
    ps->Area(1)->fUnSpecifiedStudyMW = c.scheduledExport;
    EXPECT_FALSE(CalcAreaInterchangeControl(*ps, -1, false));
    EXPECT_EQ(ps->Area(1)->ControlStatus, c.expected);
  }
}

TEST_F(GenerationControlTest, IslandToleranceIsNeverBelowFourConvergenceTolerances) {
  struct TCase {
    double islandTolerance, convergenceTolerance, expected;
  };
  const TCase cases[] = {{0.05, 0.001, 0.05}, {0.05, 0.02, 0.08}, {0.2, 0.05, 0.2}};
  std::string msg;
  for (const TCase& c : cases) {
    ASSERT_TRUE(Opt::setIslandBasedAGCTolerance(c.islandTolerance, msg));
    ASSERT_TRUE(Opt::setConvergenceTol(c.convergenceTolerance, msg));
    EXPECT_NEAR(IslandAGCTolerance(), c.expected, 1e-6);
  }
}

TEST_F(GenerationControlTest, IslandWithoutParticipationIsMarkedAndMakesUpAtLimits) {
  std::string msg;
  ASSERT_TRUE(Opt::setIslandBasedAGCTolerance(0.05, msg));
  ASSERT_TRUE(Opt::setConvergenceTol(0.001, msg));
  struct TCase {
    std::int32_t mode;
    float areaMakeUp;
    bool expectedMakeUp;
  };
  const TCase cases[] = {{1, 0, true}, {2, 0, false}, {2, 0.1f, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(Opt::setIslandBasedAGC(c.mode, msg));
    auto ps = SlackPickedUp(acNoControl);
    InitializeSolutionInformationByIsland(*ps, false);
    ps->Area(1)->fCTGMakeUpGen = c.areaMakeUp;
    EXPECT_FALSE(CalcIslandAGC(*ps, -1, ksaPF));
    EXPECT_TRUE(ps->Islands->fAGCProblem);
    EXPECT_EQ(ps->CTGMakeUpPowerAtLimits, c.expectedMakeUp);
    if (c.expectedMakeUp) {
      EXPECT_NEAR(ps->CTGMakeUpPowerAmountOverLimit, 0.3f, 1e-6);
    }
  }
}
}  // namespace
