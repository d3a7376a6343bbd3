// The bus as a matrix row and its power-flow listing lines.
#include <gtest/gtest.h>

#include <memory>

#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"

namespace {
bool FixedElement(TPowerSystem&, std::int32_t, std::int32_t col, TJacobianElement& e) {
  if (col != 5) return false;
  e = TJacobianElement{1, 2, 3, 4};
  return true;
}

struct BusMatrix : ::testing::Test {
  TPowerFlowServices saved = PowerFlowServices();
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("matrix");
  BusMatrix() {
    TPowerFlowServices s = saved;
    s.JacobianFindElement = &FixedElement;
    SetPowerFlowServices(s);
    TCaseBuilder(*ps).Area(1, "North").Bus(7, "Main", 138).Bus(9, "Far", 138).Line(7, 9, "1", 0.01, 0.1, 0);
  }
  ~BusMatrix() override {
    ps->YBus.Destroy();
    SetPowerFlowServices(saved);
  }
  TBus* Bus(std::int32_t n) const { return ps->PSFindBus(n); }
};
}  // namespace

TEST_F(BusMatrix, JacobianNumbersByLocation) {
  const struct {
    std::int32_t loc;
    double want;
  } cases[] = {{5, 1}, {1000005, 3}, {2000005, 2}, {3000005, 4}, {6, 0}};
  for (const auto& c : cases) {
    bool valid = false;
    EXPECT_EQ(Bus(7)->SGGetValueObj(ksfield::JacElement, c.loc, otPresent, valid), c.want) << c.loc;
    EXPECT_TRUE(valid) << "an empty position reads 0 and valid";
  }
  EXPECT_EQ(Bus(7)->SGGetFieldObj(ksfield::JacID, 1, 0, 0), "Real Power ");
  EXPECT_EQ(Bus(7)->SGGetFieldObj(ksfield::JacID, 0, 0, 0), "Reactive Power ");
}

TEST_F(BusMatrix, YBusRowTextsWhileTheMatrixIsBuilt) {
  EXPECT_EQ(Bus(7)->SGGetFieldObj(ksfield::YBus, 2, 8, 2), "") << "no matrix";
  ps->YBus.Reset(2);
  ybspnt e = nullptr, prev = nullptr;
  ps->YBus.FindOrInsert(Bus(7)->fybspos, Bus(9)->fybspos, e, prev);
  e->G = -1;
  e->B = 10;
  ps->YBus.YBusBuilt = true;
  EXPECT_EQ(Bus(7)->FindYBusCol(Bus(9)->fybspos), e);
  EXPECT_EQ(Bus(7)->FindYBusCol(Bus(7)->fybspos), nullptr);
  EXPECT_NE(Bus(7)->SGGetFieldObj(ksfield::YBus, Bus(9)->fybspos, 8, 2), "");
  EXPECT_EQ(Bus(7)->SGGetFieldObj(ksfield::YBus, Bus(7)->fybspos, 8, 2), "");
}

TEST_F(BusMatrix, ListingLines) {
  double mw = 1, mvar = 1;
  const std::string header = Bus(7)->Pout(1, false, mw, mvar, false);
  EXPECT_EQ(header.rfind("BUS      7 Main         138.0   ", 0), 0u) << header;
  EXPECT_EQ(header.find("ppp"), std::string::npos) << "unit placeholders replaced";
  EXPECT_EQ(mw, 0);
  EXPECT_EQ(Bus(7)->Pout(19, false, mw, mvar, false), "") << "no mismatch without a built matrix";
  EXPECT_EQ(Bus(7)->SGGetFieldObj(ksfield::BusPout, 12, 0, 0), "Not done yet");
  EXPECT_EQ(Bus(7)->SGGetFieldObj(ksfield::BusPout, 5, 0, 0), "");
  const std::string shunt = Bus(7)->Pout(3, true, mw, mvar, false);
  EXPECT_EQ(shunt, " SHUNT [GEN = +]              0.00") << "DC only: no Mvar columns";
}
