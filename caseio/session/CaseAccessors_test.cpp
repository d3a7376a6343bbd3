#include "caseio/session/CaseAccessors.h"

#include <gtest/gtest.h>

#include <memory>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/session/CaseFormats.h"
#include "caseio/session/CaseSession.h"
#include "foundation/fields/globtype.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OptionSets.h"

TEST(CaseAccessors, SlackTextSeparatorsOutputAndUnits) {
  RegisterOptionClasses();
  RegisterCaseFileFormats();
  TPowerSystem ps;
  TKsCaseFileData data;
  ASSERT_TRUE(OpenCaseFile(ps, data, true, std::string(KS_POWERFLOW_TEST_DATA_DIR) + "/case14.m", KsMatPower, true,
                           true, nullptr))
      << data.LastFailure;
  ps.Bus(2)->fMyCat = 3;  // a second slack bus

  std::string none;
  GetSystemSlackText(none, nullptr, true, true);
  EXPECT_EQ(none, "");

  std::string oneLine, lines;
  GetSystemSlackText(oneLine, &ps, true, false);
  GetSystemSlackText(lines, &ps, false, false);
  const auto bar = oneLine.find(" | ");
  ASSERT_NE(bar, std::string::npos) << oneLine;
  EXPECT_EQ(lines, oneLine.substr(0, bar) + "\r\n" + oneLine.substr(bar + 3));
  EXPECT_NE(oneLine.find(" in Area "), std::string::npos);

  std::string mw;
  GetSystemSlackText(mw, &ps, true, true);
  EXPECT_NE(mw.find(" MW ("), std::string::npos) << mw;
  EXPECT_NE(mw.find(" Mvar ("), std::string::npos) << mw;
  std::string msg;
  ASSERT_TRUE(TTavEnvironmentOptions::setUnitsForDisplay(1, msg)) << msg;
  std::string kw;
  GetSystemSlackText(kw, &ps, true, true);
  ASSERT_TRUE(TTavEnvironmentOptions::setUnitsForDisplay(0, msg)) << msg;
  EXPECT_NE(kw.find(" kW ("), std::string::npos) << kw;
  EXPECT_NE(kw.find(" kvar ("), std::string::npos) << kw;
  // The first slack output (case14 bus 1 dispatches 232.4 MW) shown 1000 times larger.
  const auto firstOutput = [](const std::string& text) {
    const auto at = text.find(": ");
    return at == std::string::npos ? 0.0 : std::stod(text.substr(at + 2));
  };
  EXPECT_NEAR(firstOutput(kw), 1000.0 * firstOutput(mw), 10.0);
  EXPECT_GT(firstOutput(mw), 0.0);
}

TEST(CaseAccessors, InitializerHoldsCopiesAndAnswersOutOfRange) {
  auto aux = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"a.aux", "b.aux"});
  auto ones = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"x.pwd"});
  TKsTavrinSessionInitializer init("case.ksb", "KSB", "", aux.get(), ones.get());
  aux.reset();
  ones.reset();
  EXPECT_EQ(init.getAuxFile(1), "b.aux");
  EXPECT_EQ(init.getOneLine(0), "x.pwd");
  for (int index : {-1, 2}) EXPECT_EQ(init.getAuxFile(index), "") << index;
  TKsTavrinSessionInitializer empty;
  EXPECT_EQ(empty.getAuxFile(0), "");
  empty.addOneLine("y.pwd");
  EXPECT_EQ(empty.getOneLine(0), "y.pwd");
  EXPECT_DOUBLE_EQ(SecondsToDays(DaysToSeconds(1.5)), 1.5);
  EXPECT_DOUBLE_EQ(DaysToSeconds(0.5), 43200.0);
}
