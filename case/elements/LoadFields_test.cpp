// The load's irregular fields: shown powers, status and benefit-model texts, bid points and
// the edit states of open loads and open distributed generation.
#include <gtest/gtest.h>

#include <string>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementTestOptions.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/ObjectsCore.h"

namespace {
struct TLoadFields : ::testing::Test {
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TFactoryOptions options;
  TPowerSystem ps{"load fields"};
  TCaseBuilder b{ps};
  TBusLoad* load = nullptr;
  void SetUp() override {
    b.Bus(1, "ONE").Load(1, "1", 0, 0);
    load = b.LastLoad();
    load->fsmw = 0.4f;
    load->fsmvr = 0.3f;
  }
  std::string Text(TSGFieldType field, std::int32_t loc = 0) const { return load->SGGetFieldObj(field, loc, 0, 2); }
  bool Put(TSGFieldType field, const std::string& text, std::int32_t loc = 0) {
    return load->PutData(field, text, "", loc);
  }
};
}  // namespace

TEST_F(TLoadFields, PowersStatusAndPowerFactor) {
  EXPECT_EQ(Text(ksfield::LoadMW), "40.00");
  EXPECT_EQ(Text(ksfield::LoadMVA), "50.00");
  EXPECT_EQ(Text(ksfield::PowerFactor), "0.80");
  ASSERT_TRUE(Put(ksfield::LoadMW, "80"));  // scales the parts
  EXPECT_FLOAT_EQ(load->fsmw, 0.8f);
  ASSERT_TRUE(Put(ksfield::LoadMW, "eighty"));
  EXPECT_FLOAT_EQ(load->fsmw, 0.8f);
  const struct {
    const char* text;
    std::uint8_t status;
  } statuses[] = {{"Open", 0}, {"closed", 1}, {"whatever", 0}, {"Closed", 1}};
  for (const auto& c : statuses) {
    ASSERT_TRUE(Put(ksfield::LoadStatus, c.text));
    EXPECT_EQ(load->fstatus, c.status) << c.text;
  }
  load->ToggleToNext(ksfield::LoadStatus, 0);
  EXPECT_EQ(Text(ksfield::LoadStatus), "Open");
  EXPECT_EQ(Text(ksfield::LoadMW), "0.00");
}

TEST_F(TLoadFields, BenefitModelAndBidPoints) {
  ASSERT_TRUE(Put(ksfield::LoadBenefitModel, "piecewise"));
  EXPECT_EQ(load->BenefitModel, lbmtLinear);
  ASSERT_TRUE(Put(ksfield::LoadBenefitModel, ""));
  EXPECT_EQ(load->BenefitModel, lbmtNone);
  ASSERT_TRUE(Put(ksfield::GenBidMW, "10", 0));
  ASSERT_TRUE(Put(ksfield::GenBidMW, "20", 1));
  EXPECT_EQ(TGenBid::BidsCount(load->bids), 2);
  Put(ksfield::GenBidMWHR, "30", 4);  // no fifth point: nothing changes
  EXPECT_EQ(TGenBid::BidsCount(load->bids), 2);
  ASSERT_TRUE(Put(ksfield::GenBidMW, "50", 4));
  EXPECT_EQ(TGenBid::BidsCount(load->bids), 3);
  EXPECT_EQ(Text(ksfield::GenBidMW, 2), "50.00");
  EXPECT_EQ(Text(ksfield::GenBidMW, 7), "");
}

TEST_F(TLoadFields, EditStatesOfOpenLoadsAndDistributedGeneration) {
  std::string reason;
  load->fDistStatus = 0;
  EXPECT_EQ(load->GetFieldEnabled(0, ksfield::DistMWInput, 0, reason), 0);
  EXPECT_EQ(reason, "Distributed Gen Status does not equal CLOSED");
  EXPECT_EQ(load->GetFieldEnabled(0, ksfield::GenBidMW, 0, reason), -1);
  EXPECT_EQ(reason, "There is no benefit model defined for the load");
  load->SetStatus(0);
  EXPECT_EQ(load->GetFieldEnabled(0, ksfield::LoadMW, 0, reason), 0);
  EXPECT_EQ(reason, "Load is not in-service");
  EXPECT_EQ(load->GetFieldEnabled(0, ksfield::DistStatus, 0, reason), -1);
  EXPECT_EQ(load->EnterAuthorityLevel(ksfield::DistributionEquivalentType, 1), -1);
}
