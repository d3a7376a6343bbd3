// Contingency actions on interfaces: merit order, best fit, whole-interface switching.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementTestOptions.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TActions : ::testing::Test {
  TFactoryOptions options;
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("actions");
  TCaseBuilder b{*ps};
  std::unique_ptr<TInterface> in;
  TYBusStorage unbuilt;
  std::vector<TBusLoad*> loads;
  void SetUp() override {
    b.Bus(1).Bus(2);
    in = std::make_unique<TInterface>(ps.get(), 1, "Loads", BranchLimitArray{});
    // Loads of 60, 50 and 30 MW with participation 3, 2 and 1: flows -0.6, -0.5, -0.3.
    const float mw[] = {60, 50, 30};
    for (int k = 0; k < 3; ++k) {
      b.Load(2, std::to_string(k + 1), mw[k], 0);
      loads.push_back(b.LastLoad());
      in->AddElement(iekLoad, loads.back(), nullptr, false, true, 1.0f)->ParFac = static_cast<float>(3 - k);
    }
  }
};
}  // namespace

TEST_F(TActions, MeritOrderStopsOrOvershoots) {
  std::string err;
  bool needed = false;
  EXPECT_NEAR(in->OpenInMeritOrder(1.0f, cepptNone, false, true, err, needed, unbuilt), 0.9, 1e-5);
  EXPECT_NEAR(in->OpenInMeritOrder(1.0f, cepptNone, true, true, err, needed, unbuilt), 1.1, 1e-5);
  EXPECT_EQ(in->OpenInMeritOrder(0.00005f, cepptNone, true, true, err, needed, unbuilt), 0);
  EXPECT_EQ(in->OpenInMeritOrder(-1.0f, cepptNone, true, true, err, needed, unbuilt), 0) << "no candidates";
  // Opened for real: the loads the walk takes change status.
  EXPECT_NEAR(in->OpenInMeritOrder(1.0f, cepptNone, false, false, err, needed, unbuilt), 0.9, 1e-5);
  EXPECT_EQ(loads[0]->getStatus(), 0);
  EXPECT_EQ(loads[1]->getStatus(), 1);
  EXPECT_EQ(loads[2]->getStatus(), 0);
}

TEST_F(TActions, BestFitAndContingentElementsRefused) {
  std::string err;
  bool needed = false;
  double achieved = 0;
  in->OpenForMWEffectOrBestFit(0.8f, false, cepptNone, false, true, err, needed, achieved, unbuilt);
  EXPECT_NEAR(achieved, 0.8, 1e-5) << "0.5 + 0.3 fits exactly";
  in->OpenForMWEffectOrBestFit(5.0f, false, cepptNone, false, true, err, needed, achieved, unbuilt);
  EXPECT_NEAR(achieved, 1.4, 1e-5) << "short of the target: every candidate";
  // One candidate opens whatever its size.
  auto one = std::make_unique<TInterface>(ps.get(), 2, "One", BranchLimitArray{});
  one->AddElement(iekLoad, loads[0], nullptr, false, true, 1.0f);
  one->OpenForMWEffectOrBestFit(0.01f, false, cepptNone, false, true, err, needed, achieved, unbuilt);
  EXPECT_NEAR(achieved, 0.6, 1e-5);

  b.Line(1, 2, "1", 0.01, 0.1, 0);
  in->AddElement(iekBranchOpen, b.LastLine(), nullptr, false, true, 1.0f);
  EXPECT_EQ(in->OpenInMeritOrder(1.0f, cepptNone, false, true, err, needed, unbuilt), 0);
  EXPECT_EQ(err, "Interface cannot contain contingent elements.");
  in->OpenOrCloseForCTGAction(err, needed, unbuilt, 0, true);
  EXPECT_EQ(b.LastLine()->fStatus, 1) << "an interface with contingent elements is left alone";
}

TEST_F(TActions, WholeInterfaceSwitching) {
  b.Line(1, 2, "1", 0.01, 0.1, 0);
  TTRLine* line = b.LastLine();
  auto path = std::make_unique<TInterface>(ps.get(), 3, "Path", BranchLimitArray{});
  path->AddElement(iekBranch, line, nullptr, false, true, 1.0f);
  path->AddElement(iekLoad, loads[0], nullptr, false, true, 1.0f);
  std::string err;
  bool needed = false;
  path->OpenOrCloseForCTGAction(err, needed, unbuilt, 0, false);
  EXPECT_TRUE(needed);
  EXPECT_EQ(line->fStatus, 0);
  EXPECT_EQ(loads[0]->getStatus(), 1) << "loads only when asked";
  path->OpenOrCloseForCTGAction(err, needed, unbuilt, 1, true);
  EXPECT_EQ(line->fStatus, 1);
  path->OpenForLinearCTGAction();
  EXPECT_EQ(line->StatusInCTG, 0);

  std::map<TKsObject*, double> seen, factors;
  path->AddElement(iekInterface, in.get(), nullptr, false, true, 1.0f);
  in->ElementList[0]->ParFacString = "MW";
  path->DoEvaluateParFacsForCTG(seen, factors);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(factors.size(), 1u);
}
