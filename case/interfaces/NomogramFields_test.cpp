// Nomogram fields: names, interface flows, the largest segment loading and monitoring.
#include <gtest/gtest.h>

#include <memory>

#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/ElementTestOptions.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/fields/FieldNames.h"

namespace {
struct TNomogramFields : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"nomograms"};
  TNomogram* first = nullptr;
  TNomogram* second = nullptr;
  void SetUp() override {
    first = ps.NomoGramList->Add(std::make_unique<TNomogram>("North", &ps));
    second = ps.NomoGramList->Add(std::make_unique<TNomogram>("South", &ps));
    ps.LimitSetAdd("Default");
  }
  std::string Text(const TKsObject& o, TSGFieldType f, std::int32_t loc) { return o.SGGetFieldObj(f, loc, 0, 0); }
};
}  // namespace

TEST_F(TNomogramFields, NamesMonitoringAndValues) {
  EXPECT_TRUE(first->PutData(ksfield::FGName, "south", "", 0));
  EXPECT_EQ(first->Name, "North") << "a name another nomogram holds is refused";
  EXPECT_TRUE(first->PutData(ksfield::FGName, "  West ", "", 0));
  EXPECT_EQ(first->Name, "West");

  first->SetMonEle(3);
  first->PutData(ksfield::IntMonEle, "NO", "", 0);
  EXPECT_EQ(first->MonEle, -3);
  first->PutData(ksfield::IntMonEle, "YES", "", 0);
  EXPECT_EQ(first->MonEle, 3);
  first->SetMonEle(0);
  first->PutData(ksfield::IntMonEle, "YES", "", 0);
  EXPECT_EQ(first->MonEle, 1);
  EXPECT_EQ(Text(*first, ksfield::LSName, 0), "Default");

  bool valid = true;
  first->SGGetValueObj(ksfield::FGPercent, 0, otPresent, valid);
  EXPECT_FALSE(valid) << "no segment interfaces";
  first->InterfaceB->MWFlowOffset = 0.5f;
  const double b = first->SGGetValueObj(ksfield::FGMW, 1, otPresent, valid);
  EXPECT_EQ(b, first->InterfaceB->GetFlowTotal(true, ptP, false) * 100.0);

  std::string reason;
  first->SetMonEle(-1);
  EXPECT_EQ(first->GetFieldEnabled(0, ksfield::IntMonEle, 0, reason), -1);
  EXPECT_EQ(reason, "Limit reporting for nomogram is disabled");
  first->SetMonEle(0);
  first->GetFieldEnabled(0, ksfield::LSName, 0, reason);
  EXPECT_EQ(reason, "Nomogram is not assigned to a limit group");

  TNomogramInterface segment(&ps, 7, "West 1", BranchLimitArray{}, first, 1);
  EXPECT_EQ(Text(segment, ksfield::FGName, 1), "West");
  EXPECT_EQ(Text(segment, ksfield::FGName, 0), "West 1");
  EXPECT_EQ(Text(segment, ksfield::IntNum, 1), "1");
  EXPECT_EQ(segment.EnterAuthorityLevel(ksfield::FGLimA, 0), -1) << "the nomogram defines its segments";
  EXPECT_NE(segment.EnterAuthorityLevel(ksfield::Selected, 0), -1);
}
