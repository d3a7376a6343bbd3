#include "foundation/captions/CaptionLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
std::unique_ptr<TKsMSGCaption> Msg(const std::string& unit, const std::string& id, const std::string& f1 = "",
                                   const std::string& f2 = "") {
  auto c = std::make_unique<TKsMSGCaption>();
  c->SetInUnit(unit);
  c->SetID(id);
  c->SetField1(f1);
  c->SetField2(f2);
  return c;
}

std::vector<std::string> Keys(const std::vector<TKsGeneralEntryCaption*>& list) {
  std::vector<std::string> out;
  for (const auto* e : list) out.push_back(e->ID1() + "," + e->ID2());
  return out;
}
}  // namespace

TEST(CaptionListsTest, KeysMatchAfterTrimmingAndUpperCasingAsciiOnly) {
  struct TCase {
    const char* stored;
    const char* asked;
    bool found;
  };
  const TCase cases[] = {
      {" lisSubstation ", "LISSUBSTATION", true},
      {" lisSubstation ", "lissubstation", true},
      {"\t\r\nlisSubstation\x01", " LisSubstation", true},
      {"lis Substation", "lisSubstation", false},   // inner blanks count
      {"b\xC3\xA9", " B\xC3\xA9 ", true},           // é is kept as it is, B upper-cased
      {"b\xC3\xA9", "B\xC3\x89", false},            // É is another key
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9", true},
  };
  for (const TCase& c : cases) {
    TKsMSGCaptionList list;
    ASSERT_TRUE(list.AddMSGCaption(Msg(c.stored, "KsT_Msg_X", "text")));
    EXPECT_EQ(list.FindMSGCaption(c.asked, "kst_msg_x") != nullptr, c.found) << c.stored << " / " << c.asked;
  }
}

TEST(CaptionListsTest, PairsAreKeptApartAndTheFirstOfAPairStays) {
  TKsMSGCaptionList list;
  EXPECT_TRUE(list.AddMSGCaption(Msg("AB", "C", "one")));
  EXPECT_TRUE(list.AddMSGCaption(Msg("A", "BC", "two")));
  EXPECT_FALSE(list.AddMSGCaption(Msg(" ab ", "c", "three")));
  EXPECT_FALSE(list.AddGeneralEntryCaption(nullptr));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindMSGCaption("ab", "c")->Field1(), "one");
  EXPECT_EQ(list.FindMSGCaption("a", "bc")->Field1(), "two");
  EXPECT_EQ(list.FindMSGCaption("abc", ""), nullptr);
}

TEST(CaptionListsTest, UpdatesCopyOnlyNonEmptyTexts) {
  TKsMSGCaptionList msgs;
  msgs.AddMSGCaption(Msg("U", "K", "first", "second"));
  EXPECT_TRUE(msgs.UpdateMSGCaption(*Msg("u", " k", "new first", "")));
  EXPECT_EQ(msgs.FindMSGCaption("U", "K")->Field1(), "new first");
  EXPECT_EQ(msgs.FindMSGCaption("U", "K")->Field2(), "second");
  EXPECT_TRUE(msgs.UpdateMSGCaption(*Msg("U", "K", "", "new second")));
  EXPECT_EQ(msgs.FindMSGCaption("U", "K")->Field1(), "new first");
  EXPECT_EQ(msgs.FindMSGCaption("U", "K")->Field2(), "new second");
  EXPECT_FALSE(msgs.UpdateMSGCaption(*Msg("U", "other", "x")));

  TKsVARCaptionList vars;
  auto v = std::make_unique<TKsVARCaption>();
  v->SetObjectType("Bus");
  v->SetVariable("BusNum");
  v->SetField1("Number");
  v->SetHeader1("Num");
  v->SetDescr1("The bus number");
  vars.AddVARCaption(std::move(v));
  TKsVARCaption change;
  change.SetObjectType("BUS");
  change.SetVariable("busnum");
  change.SetDescr1("Bus number");
  change.SetHeader2("Nr");
  EXPECT_TRUE(vars.UpdateVARCaption(change));
  const TKsVARCaption* got = vars.FindVARCaption("bus", "BUSNUM");
  EXPECT_EQ(got->Field1(), "Number");
  EXPECT_EQ(got->Header1(), "Num");
  EXPECT_EQ(got->Descr1(), "Bus number");
  EXPECT_EQ(got->Header2(), "Nr");

  TKsCOPCaptionList cops;
  auto c = std::make_unique<TKsCOPCaption>();
  c->SetInUnit("CaseObjectNamePretty");
  c->SetID("Bus");
  cops.AddCOPCaption(std::move(c));
  TKsCOPCaption copChange;
  copChange.SetInUnit("CaseObjectNamePretty");
  copChange.SetID("Bus");
  copChange.SetHeader1("Buses");
  EXPECT_TRUE(cops.UpdateCOPCaption(copChange));
  EXPECT_EQ(cops.FindCOPCaption("caseobjectnamepretty", "bus")->Header1(), "Buses");
  // The change's empty caption leaves the stored (empty) caption as it was.
  EXPECT_EQ(cops.FindCOPCaption("caseobjectnamepretty", "bus")->Field1(), "");
}

TEST(CaptionListsTest, EachFamilyStoresOnlyItsOwnTexts) {
  TKsMSGCaption one;
  TKsMEXCaption two;
  TKsDISCaption three;
  for (TKsGeneralEntryCaption* e : std::vector<TKsGeneralEntryCaption*>{&one, &two, &three}) {
    e->SetHeader1("h1");
    e->SetHeader2("h2");
    e->SetDescr1("d1");
    e->SetDescr2("d2");
  }
  EXPECT_EQ(one.Header1() + one.Header2() + one.Descr1() + one.Descr2(), "");
  EXPECT_EQ(two.Header1() + two.Header2(), "h1h2");
  EXPECT_EQ(two.Descr1() + two.Descr2(), "");
  EXPECT_EQ(three.Header1() + three.Header2() + three.Descr1() + three.Descr2(), "h1h2d1d2");
}

TEST(CaptionListsTest, SortedListsFollowTheChosenText) {
  TKsMSGCaptionList list;
  list.AddMSGCaption(Msg("B", "A", "3", "x"));
  list.AddMSGCaption(Msg("A", "C", "1", "z"));
  list.AddMSGCaption(Msg("A", "", "4", "y"));
  list.AddMSGCaption(Msg("A", "B", "2", "w"));
  std::vector<TKsGeneralEntryCaption*> sorted{nullptr, nullptr};  // emptied first

  list.GetSortedList(sorted, fsKeysAsc);
  EXPECT_EQ(Keys(sorted), (std::vector<std::string>{"A,", "A,B", "A,C", "B,A"}));
  list.GetSortedList(sorted, fsKeysDesc);
  EXPECT_EQ(Keys(sorted), (std::vector<std::string>{"B,A", "A,C", "A,B", "A,"}));
  list.GetSortedList(sorted, fsID2Asc);
  EXPECT_EQ(Keys(sorted), (std::vector<std::string>{"A,", "B,A", "A,B", "A,C"}));
  list.GetSortedList(sorted, fsFld1Desc);
  EXPECT_EQ(Keys(sorted), (std::vector<std::string>{"A,", "B,A", "A,B", "A,C"}));
  list.GetSortedList(sorted, fsFld2Asc);
  EXPECT_EQ(Keys(sorted), (std::vector<std::string>{"A,B", "B,A", "A,", "A,C"}));
}

TEST(CaptionListsTest, SortingComparesUtf16CodeUnits) {
  // U+1F600 is a surrogate pair (D83D DE00) and so sorts before U+FF01 in UTF-16, although
  // its UTF-8 bytes are larger.
  TKsMSGCaptionList list;
  list.AddMSGCaption(Msg("\xEF\xBC\x81", "K"));
  list.AddMSGCaption(Msg("\xF0\x9F\x98\x80", "K"));
  list.AddMSGCaption(Msg("Z", "K"));
  std::vector<TKsGeneralEntryCaption*> sorted;
  list.GetSortedList(sorted, fsID1Asc);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0]->ID1(), "Z");
  EXPECT_EQ(sorted[1]->ID1(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(sorted[2]->ID1(), "\xEF\xBC\x81");
}

TEST(CaptionListsTest, CaptionSetHasNineListsByKind) {
  TKsCaptionList set;
  EXPECT_EQ(set.TheType(), 1);
  EXPECT_EQ(set.LangName1(), "English");
  EXPECT_EQ(set.LangName2(), "");
  const std::pair<int, const TKsGeneralEntryCaptionList*> kinds[] = {
      {sgtVAR, set.GetVARCapList()}, {sgtDIS, set.GetDISCapList()}, {sgtLOG, set.GetLOGCapList()},
      {sgtMSG, set.GetMSGCapList()}, {sgtPMI, set.GetPMICapList()}, {sgtBMC, set.GetBMCCapList()},
      {sgtMEX, set.GetMEXCapList()}, {sgtCOP, set.GetCOPCapList()}, {sgtDOP, set.GetDOPCapList()},
  };
  for (const auto& [kind, list] : kinds) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(set.ListByType(kind), list) << kind;
  }
  EXPECT_EQ(set.ListByType(9), nullptr);
  EXPECT_EQ(set.ListByType(-1), nullptr);
  EXPECT_EQ(set.GetLOGCapList()->BucketCount(), 512u);

  set.GetMSGCapList()->AddMSGCaption(Msg("U", "K", "t"));
  set.GetLOGCapList()->AddLOGCaption(std::make_unique<TKsLOGCaption>());
  set.SetLangName2("Deutsch");
  set.SetTheType(3);
  set.ClearLists();
  EXPECT_EQ(set.GetMSGCapList()->FindMSGCaption("U", "K"), nullptr);
  EXPECT_EQ(set.GetLOGCapList()->Count(), 0);
  EXPECT_EQ(set.LangName1(), "English");
  EXPECT_EQ(set.LangName2(), "Deutsch");
  EXPECT_EQ(set.TheType(), 3);
}
