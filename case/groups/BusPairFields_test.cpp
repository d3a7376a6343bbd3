// Bus pairs: limit angles by location, the limit set in use, renaming in the list, the fields
// of the two buses and the EMS violation identifier.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/BusPair.h"
#include "case/groups/Substation.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "platform/StrUtils.h"

namespace {
class PairCase : public ::testing::Test {
 protected:
  void SetUp() override {
    ps = std::make_unique<TPowerSystem>("pairs");
    TCaseBuilder b(*ps);
    b.Bus(1, "ONE").Bus(2, "TWO").Line(1, 2, "1", 0.01, 0.1, 0);
    ps->BusPairs = std::make_unique<TBusPairList>(ps.get());
    auto pair = std::make_unique<TBusPair>("P", ps->BusPairs.get());
    auto other = std::make_unique<TBusPair>("Q", ps->BusPairs.get());
    p = pair.get();
    ps->BusPairs->Add(std::move(pair));
    ps->BusPairs->Add(std::move(other));
    p->SetBusFrom(ps->PSFindBus(1));
  }
  std::unique_ptr<TPowerSystem> ps;
  TBusPair* p = nullptr;
};
}  // namespace

TEST_F(PairCase, LimitAnglesAndTheLimitSetInUse) {
  EXPECT_TRUE(p->PutData(ksfield::Limit, "12.5", "", 4));  // limit C
  EXPECT_FLOAT_EQ(p->GetLimitAngle(3), 12.5f);
  EXPECT_EQ(p->SGGetFieldObj(ksfield::Limit, 4, 6, 1), "  12.5");
  p->SetLimitAngle(2, 7);
  p->PutData(ksfield::Limit, "abc", "", 3);  // limit B keeps its angle
  EXPECT_FLOAT_EQ(p->GetLimitAngle(2), 7);

  TLimitSet* first = ps->LimitSetAdd("First");
  TLimitSet* second = ps->LimitSetAdd("Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  second->BusPairRateSet = 6;
  p->SetLimitSet(second);
  bool valid = false;
  EXPECT_EQ(p->SGGetValueObj(ksfield::Limit, 0, otPresent, valid), 0);  // no sixth angle
  // A deleted limit set leaves the pair on limit set 1.
  ps->LimitSets.front()->BusPairRateSet = 2;
  ps->LimitSetDelete(second);
  EXPECT_EQ(p->fLimitSet, nullptr);
  EXPECT_EQ(p->TheRatingSet(), 2);
  EXPECT_FLOAT_EQ(p->ActiveLimitAngle(), 7);
}

TEST_F(PairCase, NamesBusesAndAngles) {
  EXPECT_TRUE(p->PutData(ksfield::Name, "q", "", 0));
  EXPECT_EQ(p->fName, "P");  // another pair's name
  EXPECT_TRUE(p->PutData(ksfield::Name, "p", "", 0));
  EXPECT_EQ(p->fName, "p");
  EXPECT_EQ(ps->BusPairs->FindBusPair("P"), p);
  EXPECT_TRUE(p->PutData(ksfield::Name, "R", "", 0));
  EXPECT_EQ(ps->BusPairs->FindBusPair("R"), p);
  EXPECT_EQ(ps->BusPairs->FindBusPair("P"), nullptr);

  EXPECT_EQ(p->SGGetFieldObj(ksfield::BusNum, 1, 6, 0), "");  // no to bus yet
  EXPECT_TRUE(p->PutData(ksfield::WhoAmI, "2", "", 1));
  EXPECT_EQ(p->fBusTo, ps->PSFindBus(2));
  EXPECT_EQ(Trim(p->SGGetFieldObj(ksfield::BusNum, 1, 6, 0)), "2");
  EXPECT_EQ(Trim(p->SGGetFieldObj(ksfield::BusName, 0, 6, 0)), "ONE");

  ps->PSFindBus(1)->fangle = 3.0;
  ps->PSFindBus(2)->fangle = -3.0;  // 6 rad: wraps to 6 - 2 pi
  EXPECT_NEAR(p->PresentAngleDiff(), (6.0 - 2 * M_PI) * 180 / M_PI, 1e-3);
  ps->PSFindBus(1)->fBusEMSID = "B1";
  ps->PSFindBus(2)->fBusEMSID = "B2";
  EXPECT_EQ(p->SGGetFieldObj(ksfield::EMSViolID, 0, 0, 0), "B1 @ONE - B2 @TWO");
  EXPECT_EQ(p->whoAmI(idNum, 0).rfind("R[", 0), 0u);
}
