// Multi-section line fields: own entries, the dummy buses by location, flows at the ends and
// the refusal of edits while the line is open or mixed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TMSLineFields : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("ms");
  TTRLine* s[3] = {};
  std::unique_ptr<TMSLine> ms;
  void SetUp() override {
    TCaseBuilder b(*ps);
    b.Bus(1, "A").Bus(2, "B").Bus(31, "D1").Bus(32, "D2");
    s[0] = b.Line(1, 31, "1", 0.01, 0.1, 0).LastLine();
    s[1] = b.Line(31, 32, "1", 0.01, 0.1, 0).LastLine();
    s[2] = b.Line(32, 2, "1", 0.01, 0.1, 0).LastLine();
    ms = std::make_unique<TMSLine>(ps.get(), "Line", "1", nullptr);
    ms->pfbs = ps->PSFindBus(1);
    ms->ptbs = ps->PSFindBus(2);
    ms->nsections = 2;
    ms->SetDumBus(1, ps->PSFindBus(31));
    ms->SetDumBus(2, ps->PSFindBus(32));
    for (int k = 1; k <= 3; ++k) ms->SetTheLines(k, s[k - 1]);
  }
  void TearDown() override {
    ms->DereferenceLines();
    ms.reset();
  }
  std::string Text(TSGFieldType f, std::int32_t loc = 0) const { return ms->SGGetField(f, loc, 0, 6); }
};

TEST_F(TMSLineFields, NameMeteringAndMixedStatusEntries) {
  ASSERT_TRUE(ms->PutData(ksfield::MSLineName, "  Sixteen chars!! ", "", 0));
  EXPECT_EQ(ms->name, "Sixteen char");
  ASSERT_TRUE(ms->PutData(ksfield::MSLineName, "   ", "", 0));
  EXPECT_EQ(ms->name, "Sixteen char");
  const struct {
    const char* text;
    bool fromEnd;
  } metering[] = {{"to", false}, {"From", true}, {"T", false}, {"x", true}, {"", true}, {"TO", false}, {" ", false}};
  for (const auto& c : metering) {
    ASSERT_TRUE(ms->PutData(ksfield::LineMeter, c.text, "", 0)) << c.text;
    EXPECT_EQ(ms->FromEndMetered, c.fromEnd) << '"' << c.text << '"';
  }
  EXPECT_EQ(Text(ksfield::LineMeter), "To");
  EXPECT_EQ(Text(ksfield::MSLineAllowMixedStatuses), "NO ");
  ASSERT_TRUE(ms->PutData(ksfield::MSLineAllowMixedStatuses, "YES", "", 0));
  EXPECT_FALSE(ms->Enabled);
  EXPECT_EQ(Text(ksfield::MSLineNSections), "3");
}

TEST_F(TMSLineFields, DummyBusesEndsAndFlows) {
  EXPECT_EQ(Text(ksfield::BusNum, 0), "1");
  EXPECT_EQ(Text(ksfield::BusNum, 2), "31, 32");
  EXPECT_EQ(Text(ksfield::BusName, 2), "D1, D2");
  EXPECT_EQ(Text(ksfield::BusInt, 1), ps->PSFindBus(32)->GetBusAUXStringID(0, "", false));
  EXPECT_EQ(Text(ksfield::BusInt, 2), "");  // beyond the dummy buses
  bool valid = false;
  s[0]->pfbs->fvolt = 1.02;
  EXPECT_DOUBLE_EQ(ms->SGGetValue(ksfield::BusPUVolt, 0, otPresent, valid), 1.02);
  // Flows: section 1 at the from end, the last section at the to end.
  TBus* from = ps->PSFindBus(1);
  from->fangle = 0.05, from->fe = 1.02 * std::cos(0.05), from->ff = 1.02 * std::sin(0.05);
  EXPECT_NEAR(ms->SGGetValue(ksfield::LineMW, 0, otPresent, valid), s[0]->MW(ms->pfbs, false) * 100, 1e-9);
  EXPECT_NEAR(ms->SGGetValue(ksfield::LineMW, 1, otPresent, valid), s[2]->MW(ms->ptbs, false) * 100, 1e-9);
  EXPECT_NE(ms->SGGetValue(ksfield::LineMW, 0, otPresent, valid), 0.0);
}

TEST_F(TMSLineFields, StatusEntryAndFieldsOfAnOpenLine) {
  EXPECT_EQ(Text(ksfield::MSLineStatus), "Closed");
  std::string why;
  EXPECT_NE(ms->GetFieldEnabled(0, ksfield::MSLineName, 0, why), 0);
  ASSERT_TRUE(ms->PutData(ksfield::MSLineStatus, "Open", "", 0));
  EXPECT_FALSE(s[0]->FullyClosed());
  ASSERT_NE(ms->getStatus(), 1);
  EXPECT_EQ(ms->GetFieldEnabled(0, ksfield::MSLineName, 0, why), 0);
  EXPECT_FALSE(why.empty());
  TYBusStorage unbuilt;
  for (TTRLine* l : s) l->ChangeStatus(unbuilt, 0, true);
  EXPECT_EQ(Text(ksfield::MSLineStatus), "Open");
  EXPECT_EQ(ms->GetFieldEnabled(0, ksfield::MSLineName, 0, why), 0);
  EXPECT_EQ(why, "Multi-section line is not in-service");
}
}  // namespace

namespace {
TEST_F(TMSLineFields, IdentityStringsAndKeys) {
  const std::string from = ps->PSFindBus(1)->whoAmI(idNum, 0), to = ps->PSFindBus(2)->whoAmI(idNum, 0);
  ms->id = " 1";  // a circuit stored with a leading blank reads trimmed
  EXPECT_EQ(ms->whoAmI(idNum, 0), from + "  TO  " + to + " CKT 1");
  EXPECT_EQ(ms->whoAmI(idNum, -1), ps->PSFindBus(2)->whoAmI(idNum, 1) + " FROM " + ps->PSFindBus(1)->whoAmI(idNum, 1) +
                                       " CKT 1");
  EXPECT_EQ(ms->whoAmI(std::int32_t{0}, idNum, 0), ms->whoAmI(idNum, 0));
  EXPECT_EQ(ms->whoAmI(std::int32_t{1}, idNum, 0), from + "  FROM  " + to + " CKT 1");
  EXPECT_EQ(ms->whoAmI(std::int32_t{1}, idNum, -1), ps->PSFindBus(2)->whoAmI(idNum, 1) + " TO " +
                                                        ps->PSFindBus(1)->whoAmI(idNum, 1) + " CKT 1");
  int count = 0;
  const TSGFieldTypeRecArray keys = ms->KsClass().getKeyFields(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(keys[0].TheField, ksfield::BusNum);
  EXPECT_EQ(keys[1].busloc, 1);
  EXPECT_EQ(keys[2].TheField, ksfield::LineCircuit);
  EXPECT_EQ(ms->KsClass().objectPathPretty(nullptr), "Aggregations");
  EXPECT_EQ(ms->GetPrimaryLabelFromRelatedObjects(), "");  // no labels without a label manager
}
}  // namespace

#include "case/branches/BranchIdentity.h"

namespace {
TEST_F(TMSLineFields, SectionsNamedThroughTheirLineWhileTheSwitchIsOn) {
  for (TTRLine* section : s) section->TheMSLine = ms.get();
  EXPECT_EQ(BranchSpecialSimpleString(*s[1], false), "");  // switch off: the object default stands
  SetUseSpecialObjectIDsForMSLineSections(true);
  EXPECT_EQ(BranchSpecialSimpleString(*s[1], false), "Branch 1 2 '1' '2'");
  EXPECT_EQ(WhoAmISimpleSpecialMSLine(*s[1], 0, false), "Branch 2 1 '1' '2'");
  SetUseSpecialObjectIDsForMSLineSections(false);
  TTRLine* plain = TCaseBuilder(*ps).Line(1, 2, "7", 0.01, 0.1, 0).LastLine();
  EXPECT_EQ(WhoAmISimpleSpecialMSLine(*plain, 0, true), plain->WhoAmIByKeyFieldStatus(adktPrimary));
}
}  // namespace

#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"

namespace {
TEST_F(TMSLineFields, FiltersThroughDummyBusesAndTerminals) {
  TBus* dummy = ps->PSFindBus(31);
  TZone* own = ps->PSFindBus(1)->BusZone;
  ASSERT_NE(own, nullptr);
  // Every bus lies in one zone: gathering gives it once.
  std::vector<TKsObject*> found;
  int n = 0;
  ms->SecondaryFilterClassObjects(&TZone::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0], own);
  EXPECT_TRUE(ms->MeetsFilter(own));
  // Four buses, the to terminal first.
  ms->SecondaryFilterClassObjects(&TBus::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(found[0], ps->PSFindBus(2));
  EXPECT_EQ(found[1], ps->PSFindBus(1));
  EXPECT_EQ(found[2], dummy);
  // A filter naming a dummy bus passes the line; sections are found for a branch filter.
  EXPECT_TRUE(ms->MeetsFilter(dummy));
  EXPECT_TRUE(ms->MeetsFilter(s[2]));
  ms->SecondaryFilterClassObjects(&TSuperArea::ClassObject, nullptr, found, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ms->KsClass().ClassLevelForSecondaryFilterClasses(), 25);
  EXPECT_EQ(ps->PSFindBus(1)->KsClass().ClassLevelForSecondaryFilterClasses(), 100);
  EXPECT_TRUE(ps->PSFindBus(1)->MeetsFilter(s[0]));  // a bus meets a filter of its branch
  EXPECT_FALSE(ps->PSFindBus(2)->MeetsFilter(s[0]));
}
}  // namespace
