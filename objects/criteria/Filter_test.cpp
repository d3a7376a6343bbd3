#include "objects/criteria/Filter.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "objects/script/ScriptAction.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogList.h"

namespace {
class FilterTest : public TCriteriaTest {};

// Lines handed to and taken from a filter's SUBDATA block.
class TLines : public IKsAuxLineReader, public IKsAuxLineWriter {
 public:
  std::vector<std::string> lines;
  std::size_t next = 0;
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next < lines.size()) {
      line = lines[next++];
      if (Trim(line).rfind("//", 0) != 0) return true;
    }
    return false;
  }
  void WriteLine(const std::string& line) override { lines.push_back(line); }
};

TEST_F(FilterTest, LogicOfEmptyAndFullFilters) {
  auto item = Item(7, "abc");
  struct {
    TFilterType logic;
    int trueConditions;
    int falseConditions;
    bool expected;
  } cases[] = {
      {filtAnd, 0, 0, true},   {filtOr, 0, 0, false},   {filtNand, 0, 0, false}, {FiltNOr, 0, 0, true},
      {filtXOR, 0, 0, false},  {filtOneTrue, 0, 0, false}, {filtAnd, 2, 1, false}, {filtNand, 2, 1, true},
      {filtOr, 1, 2, true},    {FiltNOr, 1, 2, false},  {filtXOR, 3, 0, true},   {filtXOR, 2, 1, false},
      {filtOneTrue, 1, 2, true}, {filtOneTrue, 3, 0, false},
  };
  for (const auto& c : cases) {
    TFilter* f = AddFilter("f", c.logic);
    for (int i = 0; i < c.trueConditions; ++i) AddCondition(f, "BusNum = 7");
    for (int i = 0; i < c.falseConditions; ++i) AddCondition(f, "BusNum = 8");
    EXPECT_EQ(f->MeetsCriteria(*item), c.expected)
        << FilterTypeToString(c.logic) << " " << c.trueConditions << "/" << c.falseConditions;
    EXPECT_EQ(item->MeetsFilter(f), c.expected);  // the object's own test reaches the filter
    GlobalFilterList().RemoveIt(f);
  }
}

TEST_F(FilterTest, DisabledFiltersAndLoops) {
  auto item = Item(7);
  TFilter* disabled = AddFilter("off");
  AddCondition(disabled, "BusNum = 8");
  disabled->EnabledFilter = false;
  EXPECT_TRUE(disabled->MeetsCriteria(*item));

  // OR skips a condition on a disabled filter; AND evaluates it (and it holds).
  for (TFilterType logic : {filtOr, filtAnd}) {
    TFilter* user = AddFilter(std::string("user") + FilterTypeToString(logic), logic);
    TCondition* c = TCondition::CreateBlank(user, 1);
    c->SetUseAnotherFilter(true);
    c->condtype = condMeetsFilter;
    c->str = "off";
    EXPECT_EQ(user->MeetsCriteria(*item), logic == filtAnd);
  }

  // A and B use each other; C uses A.
  TFilter* a = AddFilter("A");
  TFilter* b = AddFilter("B");
  TFilter* c = AddFilter("C");
  TFilter* self = AddFilter("Self");
  for (auto [from, to] : {std::pair{a, "B"}, std::pair{b, "A"}, std::pair{c, "a"}, std::pair{self, "SELF"}}) {
    TCondition* cond = TCondition::CreateBlank(from, 1);
    cond->SetUseAnotherFilter(true);
    cond->condtype = condMeetsFilter;
    cond->str = to;
  }
  GlobalFilterList().PerformCircularReferenceChecks();
  EXPECT_TRUE(a->CircularReferenceFound);
  EXPECT_TRUE(b->CircularReferenceFound);
  EXPECT_TRUE(c->CircularReferenceFound);
  EXPECT_TRUE(self->CircularReferenceFound);
  EXPECT_FALSE(disabled->CircularReferenceFound);
  EXPECT_NE(a->DescribeCircularReferenceProblem, c->DescribeCircularReferenceProblem);
  a->EnabledFilter = false;  // a flagged filter fails even when disabled
  for (TFilter* f : {a, b, c, self}) EXPECT_FALSE(f->MeetsCriteria(*item)) << f->Name;
}

TEST_F(FilterTest, LogicTexts) {
  struct {
    const char* text;
    TFilterType expected;
  } cases[] = {{"and", filtAnd},        {"Nand", filtNand}, {"NOT OR", FiltNOr}, {"NOTAND", FiltNOr},
               {"ONE TRUE", filtOneTrue}, {"O", filtXOR},    {"  ", filtXOR},    {"xyz", filtXOR},
               {" or ", filtOr},         {"NOR", FiltNOr}};
  for (const auto& c : cases) {
    TFilterType t = filtXOR;  // unchanged unless the text names a logic
    StringToFilterType(c.text, t);
    EXPECT_EQ(t, c.expected) << c.text;
  }
  TFilterType t = filtOneTrue;
  ToggleFilterType(t);
  EXPECT_EQ(t, filtAnd);
}

TEST_F(FilterTest, FieldsOfAFilter) {
  TFilter* f = AddFilter("Big", filtXOR);
  AddCondition(f, "BusNum > 5");
  EXPECT_EQ(f->SGGetField(ksfield::ObjectType, 0, 0, 0), "CritItem");
  EXPECT_EQ(f->SGGetField(ksfield::FilterName, 0, 0, 0), "Big");
  EXPECT_EQ(f->SGGetField(ksfield::FilterLogic, 0, 0, 0), "XOR");
  EXPECT_EQ(f->SGGetField(ksfield::FilterPre, 0, 0, 0), "NO ");
  EXPECT_EQ(Trim(f->SGGetField(ksfield::NumElements, 0, 0, 0)), "1");
  EXPECT_TRUE(f->PutData(ksfield::FilterLogic, "nand", "", 0));
  EXPECT_EQ(f->FilterType, filtNand);
  EXPECT_TRUE(f->PutData(ksfield::FilterLogic, "   ", "", 0));  // blank: nothing changes
  EXPECT_EQ(f->FilterType, filtNand);
  EXPECT_TRUE(f->PutData(ksfield::FilterPre, " yes", "", 0));
  EXPECT_TRUE(f->fPreFilter);
  EXPECT_TRUE(f->PutData(ksfield::Enabled, "no", "", 0));
  EXPECT_FALSE(f->EnabledFilter);
}

TEST_F(FilterTest, NamesSecondaryFormsAndDevices) {
  TFilter* items = AddFilter("Big");
  TFilter* areas = AddFilter("Big", filtAnd, &TCritArea::ClassObject);
  TFilterList& list = GlobalFilterList();
  EXPECT_EQ(list.FindFilter(&TCritItem::ClassObject, "  bIG "), items);
  EXPECT_EQ(list.FindFilter(&TCritItem::ClassObject, "<CritArea>big"), areas);
  EXPECT_EQ(list.FindFilter(&TCritArea::ClassObject, "<CritItem>Big"), nullptr);  // not a secondary class
  EXPECT_EQ(items->GetName(&TCritArea::ClassObject), "");
  std::vector<std::string> names;
  list.GetListOfFiltersOfType(&TCritItem::ClassObject, names, nullptr, true);
  EXPECT_EQ(names, (std::vector<std::string>{"Big", "<CritArea>Big"}));

  std::string rest;
  EXPECT_TRUE(TFilter::GetDeviceWhoAmIFromString("<device> CritItem 7 ", rest));
  EXPECT_EQ(rest, "CritItem 7");
  EXPECT_FALSE(TFilter::GetDeviceWhoAmIFromString(" <DEVICE>CritItem 7", rest));
  EXPECT_EQ(rest, "");

  // The script engine finds filters by class and name through the list.
  TKsObject* found = nullptr;
  TAuxDataFilterMethod method{};
  EXPECT_TRUE(ParseScriptFilterArgument(&TCritItem::ClassObject, "\"big\"", found, method));
  EXPECT_EQ(found, items);

  // Renaming follows into conditions that use the filter; removal drops references.
  TFilter* user = AddFilter("user");
  TCondition* c = TCondition::CreateBlank(user, 1);
  c->SetUseAnotherFilter(true);
  c->condtype = condMeetsFilter;
  c->str = "Big";
  list.PerformCircularReferenceChecks();
  list.RenameFilter(items, "Huge");
  EXPECT_EQ(c->str, "Huge");
  int told = 0;
  const int id = list.AddRemovalListener([&](const TFilter& f) { told += &f == items; });
  EXPECT_EQ(list.RemoveIt(items), 0);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(c->ConditionFilter, nullptr);
  EXPECT_EQ(list.RemoveIt(items), -1);
  list.RemoveRemovalListener(id);
  EXPECT_TRUE(c->MeetsCriteria(*Item(1)));  // the filter is gone: the condition holds
}

TEST_F(FilterTest, SubdataBlocksRoundTrip) {
  TFilter* f = AddFilter("f", filtOr);
  AddCondition(f, "BusName = 'say \"hi\"'");
  AddCondition(f, "BusNum between 1 5");
  TLines out;
  f->WriteSubObjects(out, U',', &TCondition::ClassObject, 2);
  ASSERT_EQ(out.lines.size(), 4u);
  EXPECT_EQ(out.lines.front(), "  <SUBDATA Condition>");
  EXPECT_EQ(out.lines[1], "    BusName,=,\"say \"\"hi\"\"\"");
  EXPECT_EQ(out.lines.back(), "  </SUBDATA>");

  TFilter* g = AddFilter("g", filtOr);
  TLines in;
  in.lines.assign(out.lines.begin() + 1, out.lines.end());
  EXPECT_TRUE(g->ReadSubObjects(in, U',', &TCondition::ClassObject));
  ASSERT_EQ(g->Count(), 2);
  EXPECT_EQ(g->GetFilterCondition(0)->str, "say \"hi\"");
  EXPECT_TRUE(g->GetFilterCondition(1)->SameAsOther(*f->GetFilterCondition(1)));

  // An unclosed block keeps what it read; a bad option token skips its line only.
  TCircularListBoxGeneric messages(false);
  g->ReadMessages = &messages;
  TLines open;
  open.lines = {"BusNum = 5 XYZ", "// a comment", "BusNum = 6"};
  EXPECT_FALSE(g->ReadSubObjects(open, U' ', &TCondition::ClassObject));
  ASSERT_EQ(g->Count(), 1);
  EXPECT_EQ(g->GetFilterCondition(0)->intvalue, 6);
  EXPECT_GT(messages.ItemsCount(), 0);
}

TEST_F(FilterTest, SortTexts) {
  std::string error;
  auto sort = CreateSortFilterFromString("BusNum:+, BusName:-", &TCritItem::ClassObject, ',', error);
  ASSERT_TRUE(sort);
  EXPECT_EQ(error, "");
  ASSERT_EQ(sort->Count(), 2);
  EXPECT_EQ(sort->GetFilterCondition(0)->condtype, condAscending);
  EXPECT_EQ(sort->GetFilterCondition(1)->condtype, condDescending);

  struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"BusNum", "Invalid format in sort definition \"BusNum\"."},
      {"BusNum:0", "Invalid format in sort defintion \"BusNum:0\"."},
      {"BusNum:+:10", "Invalid format in sort definition \"BusNum:+:10\"."},
      {"BusNum:0:*", "Invalid sort order defined in \"BusNum:0:*\"."},
      {"BusNum:0:+:2", "Invalid absolute value/case senstivity flag set in sort definition \"BusNum:0:+:2\"."},
      {"BusNum:x:+", "Invalid field location specified in sort definition \"BusNum:x:+\"."},
      {"Nope:+", "Invalid sort field , \"Nope\", entered in sort definition \"Nope:+\"."},
  };
  for (const auto& b : bad) {
    auto f = CreateSortFilterFromString(b.text, &TCritItem::ClassObject, ',', error);
    EXPECT_FALSE(f) << b.text;
    EXPECT_EQ(error, b.error);
  }
  auto partial = CreateSortFilterFromString("BusNum: + ,Nope:+", &TCritItem::ClassObject, ',', error);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Count(), 1);
  EXPECT_EQ(partial->GetFilterCondition(0)->condtype, condAscending);
  EXPECT_FALSE(error.empty());

  auto back = CreateSortFilterFromString("BusName:-:1", &TCritItem::ClassObject, ',', error);
  ASSERT_TRUE(back);
  EXPECT_EQ(GetSortFilterStringFromFilter(*back, ','), "BusName:-:1");
}

TEST_F(FilterTest, SortingObjects) {
  std::vector<TKsOwned<TCritItem>> owned;
  std::vector<TKsObject*> list;
  for (auto [n, name] : {std::pair{-9, "b"}, std::pair{3, "a"}, std::pair{5, "c"}, std::pair{-4, "a"}}) {
    owned.push_back(Item(n, name));
    list.push_back(owned.back().get());
  }
  const auto numbers = [&] {
    std::vector<int> out;
    for (TKsObject* o : list) out.push_back(static_cast<TCritItem*>(o)->FNumber);
    return out;
  };
  TSortingKsObjectList::SortMyListByOneField(list, ksfield::BusNum, 0, 2);  // descending by |x|
  EXPECT_EQ(numbers(), (std::vector<int>{-9, 5, -4, 3}));
  TSortingKsObjectList::SortMyListByOneField(list, ksfield::BusNum, 0, 3);  // ascending by |x|
  EXPECT_EQ(numbers(), (std::vector<int>{3, -4, 5, -9}));

  std::string error;
  auto sort = CreateSortFilterFromString("BusName:+,BusNum:-", &TCritItem::ClassObject, ',', error);
  TSortingKsObjectList::SortMyList(list, *sort);
  EXPECT_EQ(numbers(), (std::vector<int>{3, -4, -9, 5}));

  std::vector<TKsObject*> oneBased{nullptr, owned[0].get(), owned[1].get(), owned[2].get()};
  std::vector<int> index;
  TSortingKsObjectList::SortMyPointerIndex(oneBased, index, 3, *sort);
  EXPECT_EQ(index, (std::vector<int>{0, 2, 1, 3}));

  auto keys = CreateSortFilterFromString("BusNum:+,BusName:+,BusNum:-:1", &TCritItem::ClassObject, ',', error);
  std::uint8_t dir = 0;
  int priority = 0;
  EXPECT_TRUE(GetSortDirAndPriority(*keys, ksfield::BusNum, 0, dir, priority));
  EXPECT_EQ(priority, 3);
  EXPECT_EQ(dir, 3);
}
}  // namespace
