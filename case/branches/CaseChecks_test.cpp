// The case checks: slack-bus counts and transformers whose control ranges are inverted.
#include "case/branches/CaseChecks.h"

#include <gtest/gtest.h>

#include <memory>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"

namespace {
TEST(CaseChecks, SlackBusesCountOnceWhateverTheirNumber) {
  const struct {
    int slacks, errors, warnings;
  } cases[] = {{0, 0, 1}, {1, 1, 0}, {3, 3, 1}};  // each slack here lacks a generator: one error each
  for (const auto& c : cases) {
    TPowerSystem ps("slack");
    TCaseBuilder b(ps);
    b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0);
    for (int k = 1; k <= c.slacks; ++k) ps.PSFindBus(k)->fMyCat = 3;
    int errors = -1, warnings = -1;
    EXPECT_TRUE(BuildAndValidateSystem(ps, errors, warnings, true, false, false));
    EXPECT_EQ(errors, c.errors) << c.slacks;
    EXPECT_EQ(warnings, c.warnings) << c.slacks;
    EXPECT_EQ(static_cast<int>(ps.OrgSlackBusList.size()), c.slacks);
  }
}

TEST(CaseChecks, InvertedTransformerRangesTakeItOffControl) {
  const struct {
    std::int16_t type;
    float regLow, regHigh, tapMin, tapMax;
    TXFormerLocalControlMode after;
  } cases[] = {
      {kXFTypeLTC, 1.05f, 1.05f, 0.9f, 1.1f, xflcmNone},   // equal range
      {kXFTypeLTC, 0.95f, 1.05f, 1.1f, 0.9f, xflcmNone},   // inverted taps
      {kXFTypeFixed, 1.0f, 1.0f, 0.9f, 1.1f, xflcmNone},   // no control type: no message, still off
      {kXFTypeLTC, 0.95f, 1.05f, 0.9f, 1.1f, xflcmYesPowerFlow},
  };
  for (const auto& c : cases) {
    TPowerSystem ps("xf");
    TCaseBuilder b(ps);
    b.Bus(1).Bus(2).Transformer(1, 2, "1", 0, 0.1, 1.0);
    TTRLine* l = b.LastLine();
    if (!l->pxf) l->SwitchTransformerOn();
    ASSERT_NE(l->pxf, nullptr);
    l->btype = c.type;
    TXFormer& xf = *l->pxf;
    xf.fRegBus = ps.PSFindBus(2);
    xf.reglow = c.regLow, xf.reghigh = c.regHigh, xf.fTapMin = c.tapMin, xf.fTapMax = c.tapMax;
    xf.fLocalControlMode = xflcmYesPowerFlow;
    int errors = 0, warnings = 0;
    EXPECT_TRUE(CheckRegulatedBusConflicts(ps, errors, warnings));
    EXPECT_EQ(warnings, 0);  // inverted ranges count as nothing
    ASSERT_TRUE(l->Online());
    EXPECT_EQ(xf.fLocalControlMode, c.after) << c.regLow << " " << c.tapMin;
    EXPECT_EQ(ps.PSFindBus(2)->fNumRegulators, c.after == xflcmYesPowerFlow ? 1 : 0);
  }
}
}  // namespace
