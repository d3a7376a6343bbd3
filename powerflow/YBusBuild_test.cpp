#include "powerflow/YBusBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "powerflow/testing/MatPowerReference.h"

namespace {
std::string Data(const std::string& name) { return std::string(KS_TEST_DATA_DIR) + "/" + name; }
std::string PegaseData(const std::string& name) { return std::string(KS_CASEIO_TEST_DATA_DIR) + "/" + name; }

// At MATPOWER's converged voltages, what our Y-bus says the branches carry out of each bus
// must equal generation less load and fixed shunts: this checks every branch's pi model with
// taps and phase shifts. The bus's own shunt terms in the diagonal are taken back out, so
// the comparison holds whatever the buses report as their shunts.
//
// Two conventions of our branch model differ from MATPOWER's and are put back here: a
// resistance below 1e-7 is stored as 1e-7 (set to 0 again before the build), and a
// transformer's line charging at its tapped end is not divided by the squared tap (the
// difference is added to what MATPOWER's balance expects).
void MatchMatPowerBranchModel(TPowerSystem& ps, std::vector<KsDComplex>& expected) {
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (line->PRIVATE_r == 1e-7f) line->PRIVATE_r = 0;
    const double t = line->PRIVATE_TapRat == 0 ? 1.0 : line->PRIVATE_TapRat;
    if (line->FullyOpen() || t == 1 || line->c() == 0) continue;
    const double v2 = line->pfbs->fvolt * line->pfbs->fvolt;
    expected[line->pfbs->fybspos].im -= v2 * line->c() / 2 * (1 - 1 / (t * t));
  }
}

struct TMatPowerCase {
  std::string caseFile, solutionFile;
  // Per unit. Branch data are single precision: a tap's rounding (6e-8 of it) moves the flow
  // of a branch of admittance y by about y * 6e-8, 1e-4 for case300's 2,000 pu transformer.
  double tolerance;
};

TEST(YBusBuild, BranchInjectionsMatchMatPowerSolutions) {
  const TMatPowerCase cases[] = {
      {Data("case9.m"), Data("case9.solution.txt"), 2e-5},
      {Data("case14.m"), Data("case14.solution.txt"), 2e-5},
      {Data("case30.m"), Data("case30.solution.txt"), 2e-5},
      {Data("case118.m"), Data("case118.solution.txt"), 2e-5},
      {Data("case300.m"), Data("case300.solution.txt"), 2e-4},
      {PegaseData("case89pegase.m"), Data("case89pegase.solution.txt"), 2e-5},
      {PegaseData("case1354pegase.m"), Data("case1354pegase.solution.txt"), 2e-5},
  };
  for (const TMatPowerCase& c : cases) {
    SCOPED_TRACE(c.caseFile);
    auto ps = LoadMatPowerCase(c.caseFile);
    const TMatPowerSolution sol = ReadMatPowerSolution(c.solutionFile);
    ASSERT_EQ(sol.buses.size(), static_cast<std::size_t>(ps->lvbus()));
    SetVoltagesFromSolution(*ps, sol);
    std::vector<KsDComplex> expected = ExpectedBranchInjections(*ps, sol);
    MatchMatPowerBranchModel(*ps, expected);
    BuildYBus(*ps);
    ASSERT_TRUE(ps->YBus.YBusBuilt);
    std::vector<KsDComplex> s;
    CalcNetworkInjections(*ps, s);
    double worst = 0;
    std::int32_t worstBus = 0;
    for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
      TBus* bus = ps->Bus(k);
      const double v2 = bus->fvolt * bus->fvolt;
      const double p = s[k].re - v2 * bus->GetTotalShuntNomMW(false);
      const double q = s[k].im + v2 * bus->GetTotCapB();
      const double err = std::max(std::fabs(p - expected[k].re), std::fabs(q - expected[k].im));
      if (err > worst) {
        worst = err;
        worstBus = bus->fnum;
      }
    }
    EXPECT_LT(worst, c.tolerance) << "worst at bus " << worstBus;
  }
}
}  // namespace
