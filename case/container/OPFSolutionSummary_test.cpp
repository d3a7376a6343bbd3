// The OPF solution summary: its rows, the zeroing of final values and the time stamps.
#include "case/container/OPFSolutionSummary.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/ElementTestOptions.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/ObjectsCore.h"

namespace {

TEST(OPFSolutionSummary, RowsFinalValuesAndTimes) {
  RegisterObjectsCore();
  RegisterCase();
  {
    TFactoryOptions options;
    for (const std::string& fault : ks_test::CheckEveryRow(TOPFSolutionSummary::ClassObject)) ADD_FAILURE() << fault;
  }
  TPowerSystem ps{"opf"};
  TOPFSolutionSummary& s = *ps.LPOPFSolutionSummary;
  s.fLPOPFInitCostFunction = 1200;
  s.fLPOPFFinalCostFunction = 1100;
  s.fLPOPFTotalCostFunction = 1150;
  s.fLPOPFBusAngleFinalUnenforceable = 2;
  s.ZeroOutFinalValues();
  EXPECT_EQ(s.SGGetFieldObj(ksfield::LPOPFCostFunction, 0, 0, 0), "1200");
  EXPECT_EQ(s.SGGetFieldObj(ksfield::LPOPFCostFunction, 1, 0, 0), "0");
  EXPECT_EQ(s.fLPOPFBusAngleFinalUnenforceable, 2);  // bus-angle values stay
  EXPECT_EQ(s.SGGetFieldObj(ksfield::LPOPFUnenforceableViol, 7, 0, 0), "");
  // 2 January 2018, 15:04:05.006
  s.fLPOPFLastSolutionStartTime = 43102 + (15 * 3600 + 4 * 60 + 5.006) / 86400.0;
  EXPECT_EQ(s.SGGetFieldObj(ksfield::LPOPFSolutionDateTime, 0, 0, 0), "01/02/2018, 15:04:05.006");
}

}  // namespace
