#include "objects/criteria/filtercond.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "platform/SysUtils.h"
#include "ui/core/MessageLogList.h"

namespace {
class ConditionTest : public TCriteriaTest {};

struct TEvalCase {
  const char* text;  // stand-alone form, read for TCritItem
  std::int32_t number;
  bool hasNumber;
  const char* name;
  double volt;
  std::vector<double> levels;
  bool expected;
};

TEST_F(ConditionTest, EvaluatesEveryValueKindFromItsStandAloneText) {
  const TEvalCase cases[] = {
      {"BusNum between 10 5", 7, true, "", 0, {}, true},  // numeric bounds are swapped
      {"BusName between 'z' 'a'", 0, true, "m", 0, {}, false},  // text bounds are not
      {"BusName between 'a' 'z'", 0, true, "m", 0, {}, true},
      {"BusPUVolt about 100 -5", 0, true, "", 95, {}, true},
      {"BusPUVolt about 100 -5", 0, true, "", 105, {}, true},
      {"BusPUVolt about 100 -5", 0, true, "", 105.1, {}, false},
      {"BusPUVolt notabout 100 5", 0, true, "", 105.1, {}, true},
      {"BusNum > 5 ABS", -7, true, "", 0, {}, true},  // the value is made absolute, not the constant
      {"BusNum > -8 ABS", -7, true, "", 0, {}, true},
      {"BusNum < -5 ABS", -7, true, "", 0, {}, false},
      {"BusName = 'ABC'", 0, true, "abc", 0, {}, true},  // case ignored without the bit
      {"BusName = 'ABC' ABS", 0, true, "abc", 0, {}, false},
      {"BusNum <> 3", 0, false, "", 0, {}, false},  // a blank number fails every numeric kind
      {"BusNum = 0", 0, false, "", 0, {}, false},
      {"BusName contains ''", 0, true, "abc", 0, {}, false},
      {"BusName startswith ''", 0, true, "abc", 0, {}, true},
      {"BusName notcontains 'B'", 0, true, "abc", 0, {}, false},
      {"BusName notstartswith 'x'", 0, true, "abc", 0, {}, true},
      {"BusName isblank", 0, true, "", 0, {}, true},
      {"BusName notisblank", 0, true, "", 0, {}, false},
      {"BusNum ascending", 7, true, "", 0, {}, true},
      {"BusName descending", 0, true, "x", 0, {}, true},
      {"BusPUVolt inrange '2'", 0, true, "", 2.5, {}, true},  // half to even
      {"BusPUVolt inrange '4'", 0, true, "", 3.5, {}, true},
      {"BusPUVolt inrange '3'", 0, true, "", 2.5, {}, false},
      {"BusNum notinrange '1-5,9'", 7, true, "", 0, {}, true},
      {"BusNum inrange '1-'", 7, true, "", 0, {}, false},  // a range list that does not read
      {"BGNominalkvRange <> 3", 0, true, "", 0, {3, 3, 4}, true},  // any element
      {"BGNominalkvRange <> 3", 0, true, "", 0, {3, 3}, false},
      {"BusPUVolt < '<Field>BusNum'", 7, true, "", 5, {}, true},  // a value read from another field
      {"BusPUVolt > '<Field>BusNum'", 7, true, "", 5, {}, false},
      {"BusPUVolt < '<Field>NoSuchField'", 7, true, "", 5, {}, false},
      {"BusNum>5", 7, true, "", 0, {}, true},  // operator written against the name
      {"BusName<>'x'", 0, true, "y", 0, {}, true},
  };
  for (const TEvalCase& c : cases) {
    auto cond = TCondition::ReadFromStringForStandAlone(&TCritItem::ClassObject, c.text);
    ASSERT_TRUE(cond) << c.text;
    auto item = Item(c.number, c.name, c.volt);
    item->FHasNumber = c.hasNumber;
    item->FLevels = c.levels;
    EXPECT_EQ(cond->MeetsCriteria(*item), c.expected) << c.text << " on " << c.number << "/" << c.name << "/"
                                                      << c.volt;
  }
}

TEST_F(ConditionTest, DateKindsAndBlankDates) {
  auto item = Item(1);
  const double day = 44000.0;
  struct {
    TConditionType kind;
    double first, second, value;
    bool expected;
  } cases[] = {
      {condBefore, day + 1, kBlankConditionDate, day, true},  // a blank unused second date is fine
      {condAfter, day + 1, 0, day, false},
      {condBeforeOn, day, 0, day, true},
      {condAfterOn, day, 0, day, true},
      {condBetweenDateTimes, day + 2, day - 2, day, true},  // dates swapped
      {condNotBetweenDateTimes, day + 2, day - 2, day, false},
      {condBetweenDateTimes, day - 2, kBlankConditionDate, day, false},  // a used date is blank
      {condBefore, day + 1, 0, kBlankConditionDate, false},              // the value is blank
      {condEqual, day, 0, day, false},                                   // no date kind
  };
  for (const auto& c : cases) {
    TConditionValues v;
    v.field = ksfield::Date;
    v.kind = c.kind;
    v.datetime = c.first;
    v.otherdatetime = c.second;
    TKsOwned<TCondition> cond(TCondition::Create(nullptr, 1, v));
    item->FDate = c.value;
    EXPECT_EQ(cond->MeetsCriteria(*item), c.expected) << ConditionTypeToKeyword(c.kind);
  }
}

TEST_F(ConditionTest, AllowedKindsFollowTheFieldKind) {
  TFilter* f = AddFilter("f");
  TConditionValues v;
  v.field = ksfield::BusNum;
  TCondition* c = TCondition::Create(f, 1, v);
  EXPECT_TRUE(c->ConditionTypeAllowed(condIntegerRange));
  EXPECT_FALSE(c->ConditionTypeAllowed(condBefore));
  c->condsgFieldType = ksfield::BusPUVolt;
  EXPECT_FALSE(c->ConditionTypeAllowed(condIntegerRange));
  EXPECT_TRUE(c->ConditionTypeAllowed(condAboutEqual));
  c->condsgFieldType = ksfield::Date;
  EXPECT_TRUE(c->ConditionTypeAllowed(condBefore));
  EXPECT_FALSE(c->ConditionTypeAllowed(condGreater));
  c->condsgFieldType = ksfield::BusName;
  EXPECT_TRUE(c->ConditionTypeAllowed(condStringContain));
  EXPECT_FALSE(c->ConditionTypeAllowed(condAboutEqual));
  c->SetUseAnotherFilter(true);
  EXPECT_TRUE(c->ConditionTypeAllowed(condNotMeetsFilter));
  EXPECT_FALSE(c->ConditionTypeAllowed(condEqual));
}

TEST_F(ConditionTest, NumberingTakesTheSmallestFreeNumber) {
  TFilter* f = AddFilter("f");
  for (int n : {1, 2, 4}) TCondition::CreateBlank(f, n);
  EXPECT_EQ(TCondition::CreateBlank(f, 0)->fMyConditionNumber, 3);
  TCondition::CreateBlank(f, 2);  // equal numbers keep their insertion order
  std::vector<int> numbers;
  for (int i = 0; i < f->Count(); ++i) numbers.push_back(f->GetFilterCondition(i)->fMyConditionNumber);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 2, 3, 4}));
}

TEST_F(ConditionTest, UseAnotherFilterWithoutSuchFilterIsTrue) {
  auto item = Item(1);
  for (TConditionType kind : {condMeetsFilter, condNotMeetsFilter}) {
    TConditionValues v;
    v.kind = kind;
    v.str = "missing";
    TKsOwned<TCondition> c(TCondition::Create(nullptr, 1, v));
    c->SetUseAnotherFilter(true);
    EXPECT_TRUE(c->MeetsCriteria(*item));
  }
}

TEST_F(ConditionTest, TextFormsWriteAndReadBack) {
  TFilter* f = AddFilter("f");
  TCondition* c = AddCondition(f, "BusNum > 5 ABS");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetStringForStandAlone(nullptr), "BusNum > 5 ABS");
  EXPECT_EQ(c->GetStringForSUBDATASection(" "), "BusNum > 5 1");

  // Every text form reads back to an equal condition, also with quotes inside values.
  const char* texts[] = {
      "BusName = 'it''s'",  "BusName contains 'say \"hi\" '", "BusPUVolt between 0.95 1.05",
      "BusNum inrange '1-3,7'", "BusPUVolt < '<Field>BusNum' REF", "BusPUVolt > '<Expression>Limit' ABSREF",
      "BusName notisblank",
  };
  for (const char* text : texts) {
    auto a = TCondition::ReadFromStringForStandAlone(&TCritItem::ClassObject, text);
    ASSERT_TRUE(a) << text;
    const std::string standAlone = a->GetStringForStandAlone(&TCritItem::ClassObject);
    auto b = TCondition::ReadFromStringForStandAlone(&TCritItem::ClassObject, standAlone);
    ASSERT_TRUE(b) << standAlone;
    EXPECT_TRUE(a->SameAsOther(*b)) << text << " -> " << standAlone;
    EXPECT_EQ(a->str, b->str) << standAlone;

    TFilter* g = AddFilter(std::string("g") + text);
    for (const char* delim : {" ", ","}) {
      g->FreeConditions();
      TCondition* inG = TCondition::CreateBlank(g, 1);
      inG->Assign(*a);
      const std::string line = inG->GetStringForSUBDATASection(delim);
      TCondition* back = TCondition::ReadFromStringForSUBDATASection(g, 2, line, delim[0], nullptr);
      ASSERT_NE(back, nullptr) << line;
      EXPECT_TRUE(inG->SameAsOther(*back)) << line;
      EXPECT_EQ(inG->str, back->str) << line;
    }
  }
}

TEST_F(ConditionTest, FieldValuesAreWrittenWithoutPrefixInSubdata) {
  TFilter* f = AddFilter("f");
  TCondition* c = AddCondition(f, "BusPUVolt < '<Field>BusNum'");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetValueType(), condvaluetypeVariable);
  EXPECT_EQ(c->GetStringForSUBDATASection(" "), "BusPUVolt < \"BusNum\" 0 Field");
  EXPECT_EQ(c->GetStringForStandAlone(nullptr), "BusPUVolt < '<Field>BusNum'");
}

TEST_F(ConditionTest, ReaderRejectsBadLinesWithWarnings) {
  TFilter* f = AddFilter("f");
  TCircularListBoxGeneric messages(false);
  const char* rejected[] = {"BusNum", "BusNum between 5", "BusNum like 5", "NoSuchField = 5", "BusNum = five",
                            "// BusNum = 5"};
  for (const char* line : rejected) {
    const int before = messages.ItemsCount();
    EXPECT_EQ(TCondition::ReadFromStringForSUBDATASection(f, 1, line, U' ', &messages), nullptr) << line;
    EXPECT_GT(messages.ItemsCount(), before) << line;
  }
  EXPECT_EQ(f->Count(), 0);
  EXPECT_NE(TCondition::ReadFromStringForSUBDATASection(f, 1, "BusNum between 5 7 // note", U' ', &messages), nullptr);
  EXPECT_THROW(TCondition::ReadFromStringForSUBDATASection(f, 2, "BusNum = 5 XYZ", U' ', &messages), EConvertError);

  // Another filter by name reads only in SUBDATA blocks.
  EXPECT_NE(TCondition::ReadFromStringForSUBDATASection(f, 3, "_UseAnotherFilter meets \"Big\"", U' ', nullptr),
            nullptr);
  EXPECT_FALSE(TCondition::ReadFromStringForStandAlone(&TCritItem::ClassObject, "_UseAnotherFilter meets 'Big'"));
}

TEST_F(ConditionTest, SortValues) {
  TConditionValues v;
  v.kind = condAscending;
  v.field = ksfield::BusNum;
  v.useAbsolute = true;
  TKsOwned<TCondition> num(TCondition::Create(nullptr, 1, v));
  auto item = Item(-7, "abc", 1.5);
  EXPECT_EQ(num->ReturnValueForSort(*item), TSortValue(7.0));
  item->FHasNumber = false;
  EXPECT_EQ(num->ReturnValueForSort(*item), TSortValue(-2147483648.0));
  v.field = ksfield::BusName;
  TKsOwned<TCondition> name(TCondition::Create(nullptr, 1, v));
  EXPECT_EQ(name->ReturnValueForSort(*item), TSortValue(std::string("ABC")));
  std::uint8_t dir = 9;
  EXPECT_TRUE(name->GetSortDir(dir));
  EXPECT_EQ(dir, 2);
}
}  // namespace
