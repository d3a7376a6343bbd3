#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
class FilterStoreTest : public TCriteriaTest {
 protected:
  // Writes the list at version V and reads it back into an emptied list.
  void RoundTrip(int V) {
    TMemoryStream s;
    GlobalFilterList().WriteInfo(s, V);
    GlobalFilterList().ClearAll();
    s.SetPosition(0);
    GlobalFilterList().ReadInfo(s, V);
    EXPECT_EQ(s.Remaining(), 0);
  }
};

TEST_F(FilterStoreTest, FiltersRoundTripAcrossVersions) {
  TFilter* f = AddFilter("Big", filtOr);
  f->fPreFilter = true;
  f->EnabledFilter = false;
  AddCondition(f, "BusName contains 'x'");
  AddCondition(f, "BusPUVolt about 100 5");
  AddCondition(f, "BusNum inrange '1-3'");
  TConditionValues dates;
  dates.field = ksfield::Date;
  dates.kind = condBetweenDateTimes;
  dates.datetime = 44000.5;
  dates.otherdatetime = 44010.25;
  TCondition::Create(f, 0, dates);
  std::unique_ptr<TFilter> copy = std::make_unique<TFilter>();
  copy->Assign(*f);
  for (int V : {426, 350}) {
    RoundTrip(V);
    TFilter* back = GlobalFilterList().FindFilter(&TCritItem::ClassObject, "Big");
    ASSERT_NE(back, nullptr) << V;
    EXPECT_TRUE(back->SameAsOther(*copy, true)) << V;
    EXPECT_FALSE(back->EnabledFilter);
    EXPECT_DOUBLE_EQ(back->GetFilterCondition(3)->otherdatetime, 44010.25);
  }
  // Before version 210 every filter reads enabled; before 349 "about" is stored as "between".
  RoundTrip(209);
  TFilter* back = GlobalFilterList().Item(0);
  EXPECT_TRUE(back->EnabledFilter);
  const TCondition* about = back->GetFilterCondition(1);
  EXPECT_EQ(about->condtype, condBetween);
  EXPECT_FLOAT_EQ(about->value, 95);
  EXPECT_FLOAT_EQ(about->othervalue, 105);
}

TEST_F(FilterStoreTest, LogicsOlderFilesCannotHold) {
  TFilter* f = AddFilter("X", filtXOR);
  std::string reason;
  EXPECT_FALSE(f->SupportedInVersion(424, reason));
  EXPECT_EQ(reason, "X: XOR logical comparison is not supported");
  EXPECT_TRUE(f->SupportedInVersion(425, reason));
  TMemoryStream s;
  f->WriteInfoFilter(s, 424);
  EXPECT_EQ(s.Size(), f->WriteInfoMemoryRequired(424) - 4);  // no extension block before 425
  EXPECT_EQ(s.Memory()[4 + 1 + 4 + 8], 0);                    // logic written as AND
  TMemoryStream t;
  f->WriteInfoFilter(t, 425);
  EXPECT_EQ(t.Size(), f->WriteInfoMemoryRequired(425));

  TMemoryStream list;
  GlobalFilterList().WriteInfo(list, 424);
  EXPECT_EQ(list.Size(), 4);  // left out
  GlobalFilterList().DisableStoring = true;
  TMemoryStream none;
  GlobalFilterList().WriteInfo(none, 500);
  GlobalFilterList().DisableStoring = false;
  EXPECT_EQ(none.Size(), 4);
}

TEST_F(FilterStoreTest, ReadingRefillsAnExistingFilterAndSurvivesDamage) {
  TFilter* f = AddFilter("Big");
  AddCondition(f, "BusNum > 5");
  TMemoryStream s;
  GlobalFilterList().WriteInfo(s, 500);
  AddCondition(f, "BusNum < 9");
  s.SetPosition(0);
  GlobalFilterList().ReadInfo(s, 500);
  EXPECT_EQ(GlobalFilterList().Count(), 1);
  EXPECT_EQ(f->Count(), 1);

  // Every truncation and every flipped count fails with a stream error, never a crash.
  const std::vector<std::uint8_t> bytes(s.Memory(), s.Memory() + s.Size());
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream t;
    t.WriteBuffer(bytes.data(), static_cast<std::int64_t>(cut));
    t.SetPosition(0);
    EXPECT_THROW(GlobalFilterList().ReadInfo(t, 500), EStreamError) << cut;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<std::uint8_t> damaged = bytes;
    damaged[at] ^= 0xFF;
    TMemoryStream t;
    t.WriteBuffer(damaged.data(), static_cast<std::int64_t>(damaged.size()));
    t.SetPosition(0);
    try {
      GlobalFilterList().ReadInfo(t, 500);
    } catch (const Exception&) {
    }
  }
}

TEST_F(FilterStoreTest, FilterOrConditionRecord) {
  TFilter* big = AddFilter("Big");
  AddCondition(big, "BusNum > 5");
  TKsOwned<TCritItem> holder = Item(1);
  TFilterOrConditionRecord rec;
  auto item = Item(3);
  EXPECT_TRUE(rec.CriteriaResult(*item));
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), " big ");
  EXPECT_EQ(rec.fMyFilterOrCondition, big);
  EXPECT_FALSE(rec.CriteriaResult(*item));
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), "BusNum < 5");
  ASSERT_TRUE(KsIsA<TCondition>(rec.fMyFilterOrCondition));
  EXPECT_TRUE(rec.CriteriaResult(*item));
  EXPECT_EQ(rec.GetCriteriaString(&TCritItem::ClassObject), "BusNum < 5");
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), "not a condition");
  EXPECT_EQ(rec.GetCriteriaString(&TCritItem::ClassObject), "BusNum < 5");
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), "BusNum = 5 XYZ");  // bad option: unchanged
  EXPECT_EQ(rec.GetCriteriaString(&TCritItem::ClassObject), "BusNum < 5");
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), "Big");
  rec.Destroy(holder.get());
  EXPECT_FALSE(rec.HasCriteria());
}
}  // namespace

namespace {
TEST_F(FilterStoreTest, ChoosingWithoutDialogsChangesNothing) {
  TFilter* big = AddFilter("Big");
  TKsOwned<TCritItem> holder = Item(1);
  TFilterOrConditionRecord rec;
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), "Big");
  rec.ChooseNewCriteriaStringFromDialog(&TCritItem::ClassObject, holder.get(), nullptr);
  EXPECT_EQ(rec.fMyFilterOrCondition, big);
  rec.SetCriteriaString(&TCritItem::ClassObject, holder.get(), "BusNum > 1");
  rec.ChooseNewCriteriaStringFromDialog(&TCritItem::ClassObject, holder.get(), nullptr);
  EXPECT_EQ(rec.GetCriteriaString(&TCritItem::ClassObject), "BusNum > 1");
  rec.Destroy(holder.get());
}
}  // namespace
