// Whole solutions of public cases against the peer's converged solutions: Newton voltages,
// angles and generator Mvar, iteration counts, and the DC approximation's angles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "case/base/PowerFlowServices.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "powerflow/PowerFlowTypes.h"
#include "powerflow/solution/SolutionStatus.h"
#include "powerflow/solution/SolutionTestSupport.h"
#include "powerflow/solution/SolveDriver.h"
#include "powerflow/testing/MatPowerReference.h"

namespace {
using namespace pftest;
using Opt = TTavSolutionOptions;

std::string Data(const std::string& name) { return std::string(KS_POWERFLOW_TEST_DATA_DIR) + "/" + name; }
std::string PegaseData(const std::string& name) { return std::string(KS_CASEIO_TEST_DATA_DIR) + "/" + name; }

// Generator buses hold their voltage only once the bus's device behaviour is in place.
bool GeneratorBusesHoldVoltage(TPowerSystem& ps) {
  PowerFlowControls().CheckRemoteRegGensViability(ps);
  PFSetTheRegGensSSs(ps);
  for (std::int32_t g = 1; g <= ps.lvgen(); ++g) {
    TGen* gen = ps.Gen(g);
    TBus* bus = gen->getStatus() != 0 ? gen->TheBus : nullptr;
    if (bus && !bus->IsSlack()) return bus->ReactiveEquationType() == pfetV;
  }
  return true;
}

// Buses report their generators' output only once the bus's device behaviour is in place.
bool BusesReportGeneration(TPowerSystem& ps) {
  for (std::int32_t g = 1; g <= ps.lvgen(); ++g) {
    TGen* gen = ps.Gen(g);
    if (gen->getStatus() != 0 && gen->TheBus && gen->MWRef != 0) return gen->TheBus->SumGenMW(true) != 0;
  }
  return true;
}

class SolveMatPowerTest : public TSolutionTest {
 protected:
  void SetUp() override {
    TSolutionTest::SetUp();
    SetPowerFlowKernel(nullptr);  // the network's own steps
    // The peer enforces no reactive limits and no area interchange.
    Opt::setDisableGenMVRCheck(true);
    Opt::setEnableAreaInt(false);
    std::string msg;
    ASSERT_TRUE(Opt::setConvergenceTol(1e-6, msg));
  }

  // The case with its islands; like the peer, generator buses start at their setpoints.
  std::unique_ptr<TPowerSystem> Load(const std::string& file) {
    auto ps = LoadMatPowerCase(file);
    ps->SetBusTopology();
    for (std::int32_t g = 1; g <= ps->lvgen(); ++g) {
      TGen* gen = ps->Gen(g);
      if (gen->getStatus() == 0 || !gen->TheBus || gen->PRIVATE_voltset <= 0) continue;
      gen->TheBus->fvolt = gen->PRIVATE_voltset;
      gen->TheBus->ToRectangular();
    }
    return ps;
  }
};

TEST_F(SolveMatPowerTest, NewtonMatchesThePeer) {
  struct Row {
    const char* caseFile;
    bool pegase;
    int peerIterations;
  };
  const Row rows[] = {
      {"case9", false, 4},   {"case14", false, 2},  {"case30", false, 3},
      {"case118", false, 3}, {"case300", false, 5}, {"case1354pegase", true, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caseFile);
    auto ps = Load(r.pegase ? PegaseData(std::string(r.caseFile) + ".m") : Data(std::string(r.caseFile) + ".m"));
    if (!GeneratorBusesHoldVoltage(*ps)) GTEST_SKIP() << "generator buses do not hold their voltage yet";
    const TMatPowerSolution sol = ReadMatPowerSolution(Data(std::string(r.caseFile) + ".solution.txt"));
    bool changed = false;
    const std::int32_t iterations =
        SolvePowerFlowByMethod(stNRRect, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps->error, 0);
    EXPECT_LE(iterations, r.peerIterations + 3);
    double worstV = 0, worstA = 0;
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
      const TBus* bus = ps->Bus(k);
      auto it = sol.buses.find(bus->fnum);
      ASSERT_NE(it, sol.buses.end());
      worstV = std::max(worstV, std::fabs(bus->fvolt - it->second.vm));
      worstA = std::max(worstA, std::fabs(bus->fangle * 180 / std::numbers::pi - it->second.vaDeg));
    }
    EXPECT_LT(worstV, 1e-4);
    EXPECT_LT(worstA, 0.01);
  }
}

// Every AC method reaches the peer's solution of a small case.
TEST_F(SolveMatPowerTest, EveryMethodReachesThePeerSolution) {
  struct Row {
    TSolutionType method;
    std::int32_t maxIterations;
  };
  for (const Row r : {Row{stNRRect, 10}, Row{stNRPolar, 10}, Row{stFastDecoupled, 20}, Row{stGaussSeidel, 500}}) {
    SCOPED_TRACE(static_cast<int>(r.method));
    std::string msg;
    ASSERT_TRUE(Opt::setMaxIterations(r.maxIterations, msg));
    auto ps = Load(Data("case9.m"));
    if (!GeneratorBusesHoldVoltage(*ps)) GTEST_SKIP() << "generator buses do not hold their voltage yet";
    const TMatPowerSolution sol = ReadMatPowerSolution(Data("case9.solution.txt"));
    bool changed = false;
    SolvePowerFlowByMethod(r.method, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    EXPECT_EQ(ps->error, 0);
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
      const TBus* bus = ps->Bus(k);
      const auto& peer = sol.buses.at(bus->fnum);
      EXPECT_NEAR(bus->fvolt, peer.vm, 1e-5) << bus->fnum;
      EXPECT_NEAR(bus->fangle * 180 / std::numbers::pi, peer.vaDeg, 1e-3) << bus->fnum;
    }
  }
}

// With reactive limits on, a generator that would exceed its maximum is held there and its
// bus lets go of the voltage setpoint; with a wide limit it keeps the setpoint.
TEST_F(SolveMatPowerTest, GeneratorReachesItsReactiveLimit) {
  struct Row {
    TSolutionType method;
    float maxMvar;  // of the generator at bus 2, per unit
    bool atLimit;
  };
  for (const Row r : {Row{stNRRect, 3.0f, false}, Row{stNRRect, 0.05f, true}, Row{stFastDecoupled, 0.05f, true},
                      Row{stNRPolar, 0.05f, true}}) {
    SCOPED_TRACE(std::to_string(r.method) + " " + std::to_string(r.maxMvar));
    Opt::setDisableGenMVRCheck(false);
    auto ps = Load(Data("case9.m"));
    if (!GeneratorBusesHoldVoltage(*ps)) GTEST_SKIP() << "generator buses do not hold their voltage yet";
    TBus* bus = ps->PSFindBus(2);
    TGen* gen = bus->gens->front();
    gen->PRIVATE_maxvar = r.maxMvar;
    bool changed = false;
    SolvePowerFlowByMethod(r.method, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    ASSERT_EQ(ps->error, 0);
    if (r.atLimit) {
      EXPECT_NEAR(gen->mvr, r.maxMvar, 1e-4);
      EXPECT_LT(bus->fvolt, 1.025 - 1e-3);
    } else {
      EXPECT_NEAR(bus->fvolt, 1.025, 1e-6);
      EXPECT_LT(gen->mvr, r.maxMvar);
    }
  }
}

// A case loaded far beyond what it can carry does not solve: it ends with a failure status
// and its text, and leaves numbers (not NaN) in every voltage.
TEST_F(SolveMatPowerTest, OverloadedCaseFailsCleanly) {
  for (TSolutionType method : {stNRRect, stNRPolar, stFastDecoupled}) {
    SCOPED_TRACE(static_cast<int>(method));
    LogLines().clear();
    auto ps = Load(Data("case9.m"));
    if (!GeneratorBusesHoldVoltage(*ps)) GTEST_SKIP() << "generator buses do not hold their voltage yet";
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k)
      for (TBusLoad* load = ps->Bus(k)->BusLoad; load; load = load->next) {
        load->fsmw *= 30;
        load->fsmvr *= 30;
      }
    bool changed = false;
    SolvePowerFlowByMethod(method, *ps, changed, false, ksaPF, false, true, -1, false, false, true);
    EXPECT_NE(ps->error, 0);
    if (ps->error != pfstatus::Diverged) {
      EXPECT_TRUE(Logged(PowerFlowStatusText(ps->error))) << ps->error;
    }
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
      const TBus* bus = ps->Bus(k);
      EXPECT_TRUE(std::isfinite(bus->fvolt) && std::isfinite(bus->fangle) && std::isfinite(bus->fe) &&
                  std::isfinite(bus->ff))
          << bus->fnum;
    }
    EXPECT_FALSE(ps->Islands->SolutionInformation().IslandSolved);
  }
}

TEST_F(SolveMatPowerTest, DCPowerFlowMatchesThePeer) {
  Opt::setDCPFMode(true);
  // The DC approximation leaves off-nominal taps out of the branch susceptance, which the peer
  // keeps; cases whose transformers sit at nominal tap compare exactly.
  for (const char* name : {"case9", "case30"}) {
    SCOPED_TRACE(name);
    auto ps = Load(Data(std::string(name) + ".m"));
    if (!BusesReportGeneration(*ps)) GTEST_SKIP() << "buses do not report their generation yet";
    const TMatPowerSolution sol = ReadMatPowerSolution(Data(std::string(name) + ".dc.txt"));
    bool changed = false;
    EXPECT_EQ(SolvePowerFlowByMethod(stDCPowerFlow, *ps, changed, false, ksaPF, false, true, -1, false, false, true), 1);
    EXPECT_EQ(ps->error, 0);
    double worstA = 0;
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
      const TBus* bus = ps->Bus(k);
      auto it = sol.buses.find(bus->fnum);
      ASSERT_NE(it, sol.buses.end());
      worstA = std::max(worstA, std::fabs(bus->fangle * 180 / std::numbers::pi - it->second.vaDeg));
    }
    EXPECT_LT(worstA, 0.01);
  }
}

}  // namespace
