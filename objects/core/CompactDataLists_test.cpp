#include "objects/core/CompactDataLists.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/SysUtils.h"

namespace {

// A case object ordered by its number; a negative number makes the comparison raise.
class TNumbered : public TKsObject {
  KS_CLASS(TNumbered, TKsObject)
 public:
  TNumbered() = default;
  explicit TNumbered(int n) : number(n) {}
  int whoAmINumericCompare(const TKsObject& other) const override {
    const int b = static_cast<const TNumbered&>(other).number;
    if (number < 0 || b < 0) throw std::runtime_error("no identity");
    return number < b ? -1 : (number > b ? 1 : 0);
  }
  int number = 0;
};
KS_CLASS_IMPL(TNumbered)

struct Objects {
  TNumbered n5{5}, n10{10}, n20{20}, n25{25}, n30{30}, n35{35};
};

std::vector<int> Numbers(const TKsCompactDataList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<TNumbered*>(list.GetKsObject(i))->number);
  return out;
}

std::vector<int> ChainNumbers(const TKsCompactDataListLLObject* head) {
  std::vector<int> out;
  for (; head != nullptr; head = head->Next) out.push_back(static_cast<TNumbered*>(head->TheKsObject)->number);
  return out;
}

TEST(CompactDataLists, FindReturnsItemOrInsertionPosition) {
  Objects o;
  TKsCompactDataList list;
  list.SetValue(&o.n30, 3, true);
  list.SetValue(&o.n10, 1, true);
  list.SetValue(&o.n20, 2, true);
  ASSERT_EQ(Numbers(list), (std::vector<int>{10, 20, 30}));
  struct Case {
    TNumbered* obj;
    bool found;
    int loc;
  } cases[] = {{&o.n25, false, 2}, {&o.n5, false, 0}, {&o.n35, false, 3},
               {&o.n10, true, 0},  {&o.n20, true, 1}, {&o.n30, true, 2}};
  for (const Case& c : cases) {
    int loc = -7;
    TKsCompactDataListObject* item = list.findDataObject(c.obj, loc);
    EXPECT_EQ(item != nullptr, c.found) << c.obj->number;
    EXPECT_EQ(loc, c.loc) << c.obj->number;
  }
  // Equal order is not enough: an item matches only the very object it holds.
  TNumbered twin{20};
  int loc = 0;
  EXPECT_EQ(list.findDataObject(&twin, loc), nullptr);
  EXPECT_EQ(list.findDataObject(nullptr, loc), nullptr);
  EXPECT_EQ(loc, 0);
}

TEST(CompactDataLists, SetValueReplacesOrAppends) {
  Objects o;
  TKsCompactDataList list;
  list.SetValue(&o.n10, 1.5f, true);
  list.SetValue(&o.n10, 2.5f, true);
  bool found = false, isDouble = true;
  float second = 9;
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FLOAT_EQ(list.GetValue(&o.n10, found, isDouble, second), 2.5f);
  EXPECT_TRUE(found);
  EXPECT_FALSE(isDouble);
  EXPECT_TRUE(list.sorted);

  list.SetValue(&o.n10, 3.5f, false);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.sorted);
  // An unsorted list is searched linearly from the start.
  EXPECT_FLOAT_EQ(list.GetValue(&o.n10, found, isDouble, second), 2.5f);
}

TEST(CompactDataLists, AddValueAppendsOrReplaces) {
  Objects o;
  struct Case {
    bool append;
    float expected;
  } cases[] = {{true, 3.75f}, {false, 2.25f}};
  for (const Case& c : cases) {
    TKsCompactDataList list;
    list.AddValue(&o.n10, 1.5f, true, c.append);
    EXPECT_EQ(list.AddValue(&o.n10, 2.25f, true, c.append), 0);
    bool found, isDouble;
    float second;
    EXPECT_FLOAT_EQ(list.GetValue(&o.n10, found, isDouble, second), c.expected);
  }
  // Both values of a two-value item, each by its own flag; a new item goes to its place.
  TKsCompactDataList list;
  EXPECT_EQ(list.AddValueDouble(&o.n20, 1, 2, true, true), 0);
  EXPECT_EQ(list.AddValueDouble(&o.n10, 5, 6, true, true), 0);
  EXPECT_EQ(list.AddValueDouble(&o.n20, 1, 10, true, false), 1);
  bool found, isDouble;
  float second;
  EXPECT_FLOAT_EQ(list.GetValue(&o.n20, found, isDouble, second), 2);
  EXPECT_TRUE(isDouble);
  EXPECT_FLOAT_EQ(second, 10);
  // An item that carries no single value is replaced instead of being misread.
  list.SetValueInt(&o.n30, 7, true);
  list.AddValue(&o.n30, 1.25f, true, true);
  EXPECT_FLOAT_EQ(list.GetValue(&o.n30, found, isDouble, second), 1.25f);
}

TEST(CompactDataLists, GetValueByItemClass) {
  Objects o;
  TKsCompactDataList list;
  list.SetValueInt(&o.n5, 4, true);
  list.SetValueDouble(&o.n10, 1, 2, true);
  list.SetValueDoubleKsObject(&o.n20, &o.n35, 3, true, 4, true);
  list.SetValueString(&o.n25, 5, "abc", true);
  list.AddDataObject(std::make_unique<TKsCompactDataListObject>(&o.n30), true);
  struct Case {
    TNumbered* obj;
    float value;
    bool found, isDouble;
    float second;
  } cases[] = {{&o.n5, 4, true, false, 0},   {&o.n10, 1, true, true, 2}, {&o.n20, 3, true, false, 0},
               {&o.n25, 5, true, false, 0},  {&o.n30, 0, false, false, 0}, {&o.n35, 0, false, false, 0}};
  for (const Case& c : cases) {
    bool found, isDouble;
    float second = 99;
    EXPECT_FLOAT_EQ(list.GetValue(c.obj, found, isDouble, second), c.value) << c.obj->number;
    EXPECT_EQ(found, c.found) << c.obj->number;
    EXPECT_EQ(isDouble, c.isDouble) << c.obj->number;
    EXPECT_FLOAT_EQ(second, c.second) << c.obj->number;
  }
  // By position: an item without a value is still found; past the end is not.
  bool found = false, isDouble = true;
  float second = 99;
  EXPECT_FLOAT_EQ(list.GetValuePos(4, found, isDouble, second), 0);
  EXPECT_TRUE(found);
  second = 99;
  EXPECT_FLOAT_EQ(list.GetValuePos(5, found, isDouble, second), 0);
  EXPECT_FALSE(found);
  EXPECT_FLOAT_EQ(second, 99);
  EXPECT_THROW(list.GetValuePos(-1, found, isDouble, second), Exception);

  EXPECT_EQ(list.GetKsObject(-1), nullptr);
  EXPECT_EQ(list.GetKsObject(5), nullptr);
  EXPECT_EQ(list.GetSecondKsObject(2), &o.n35);
  EXPECT_EQ(list.GetSecondKsObject(1), nullptr);
  EXPECT_THROW(list.GetSecondKsObject(-1), Exception);
  EXPECT_EQ(list.FindInstancesOfString("ABC"), 1);
  EXPECT_DOUBLE_EQ(list.SumFirstSingle(), 4 + 1 + 3 + 5);
  EXPECT_DOUBLE_EQ(list.SumSecondSingle(), 2);

  EXPECT_TRUE(list.RemoveKsObject(&o.n25));
  EXPECT_FALSE(list.RemoveKsObject(&o.n25));
  EXPECT_EQ(list.FindInstancesOfString("abc"), 0);
}

TEST(CompactDataLists, AverageWithWalksBothLists) {
  Objects o;
  TKsCompactDataList a, b;
  a.SetValue(&o.n10, 2, true);
  b.SetValue(&o.n10, 4, true);
  b.SetValue(&o.n20, 6, true);
  auto avg = a.AverageWith(&b, 0.5, 0.5);
  ASSERT_EQ(Numbers(*avg), (std::vector<int>{10, 20}));
  bool found, isDouble;
  float second;
  EXPECT_FLOAT_EQ(avg->GetValue(&o.n10, found, isDouble, second), 3);
  EXPECT_FLOAT_EQ(avg->GetValue(&o.n20, found, isDouble, second), 3);

  // Items only in the other list come first when they order first, scaled by Scale2.
  TKsCompactDataList c;
  c.SetValue(&o.n5, 10, true);
  c.SetValue(&o.n30, 20, true);
  auto mixed = b.AverageWith(&c, 1, 0.25);
  EXPECT_EQ(Numbers(*mixed), (std::vector<int>{5, 10, 20, 30}));
  EXPECT_DOUBLE_EQ(mixed->SumFirstSingle(), 2.5 + 4 + 6 + 5);
  EXPECT_EQ(a.AverageWith(nullptr, 3, 1)->SumFirstSingle(), 6);
}

TEST(CompactDataLists, CopyAverageKeepsItemClass) {
  Objects o;
  TKsOneIntObject i1(&o.n10, 3), i2(&o.n10, 2);
  auto ri = i1.CopyAverage(0.5, 0.5, &i2);  // 2.5 rounds to even
  EXPECT_EQ(static_cast<TKsOneIntObject&>(*ri).FirstInt, 2);
  TKsOneIntObject big(&o.n10, 2000000000);
  EXPECT_EQ(static_cast<TKsOneIntObject&>(*big.CopyAverage(4, 0, nullptr)).FirstInt, 2147483647);

  TKsTwoSingleObjectSecondKsObject t(&o.n10, &o.n20, 1, 2);
  TKsTwoSingleObject two(&o.n10, 10, 20);
  auto rt = t.CopyAverage(1, 1, &two);
  ASSERT_EQ(rt->Kind(), TKsCompactItemKind::TwoSingleSecondKsObject);
  const auto& r = static_cast<TKsTwoSingleObjectSecondKsObject&>(*rt);
  EXPECT_FLOAT_EQ(r.FirstSingle, 11);
  EXPECT_FLOAT_EQ(r.SecondSingle, 22);
  EXPECT_EQ(r.SecondKsObject, &o.n20);

  TKsOneSingleOneStringObject s(&o.n10, 1, "text");
  EXPECT_EQ(s.CopyAverage(2, 0, nullptr)->Kind(), TKsCompactItemKind::OneSingle);
}

TEST(CompactDataLists, SortingAndRaisingComparisons) {
  Objects o;
  TKsCompactDataList list;
  list.SetValue(&o.n30, 1, false);
  list.SetValue(&o.n10, 1, false);
  list.SetValue(&o.n20, 1, false);
  EXPECT_FALSE(list.CheckSort());
  list.doSort();
  EXPECT_TRUE(list.sorted);
  EXPECT_EQ(Numbers(list), (std::vector<int>{10, 20, 30}));
  EXPECT_TRUE(list.CheckSort());

  // A comparison that raises counts as equal: nothing escapes.
  TNumbered bad{-1};
  list.SetValue(&bad, 1, false);
  EXPECT_NO_THROW(list.doSort());
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(KsCompactIdentityCompare(&bad, &o.n10), 0);
}

TEST(CompactDataLists, ChainsMergeAndConvert) {
  Objects o;
  TKsCompactDataList a;
  a.SetValue(&o.n10, 1, true);
  a.SetValueDoubleKsObject(&o.n30, &o.n5, 1, false, 0, true);
  TKsCompactDataList b;
  b.SetValue(&o.n20, 1, true);
  b.SetValue(&o.n30, 1, true);
  b.SetValue(&o.n35, 1, true);

  TKsCompactDataListLLObject* head = nullptr;
  a.MergeWith(head);
  b.MergeWith(head);
  a.MergeWith(head);  // already there: nothing added
  EXPECT_EQ(ChainNumbers(head), (std::vector<int>{10, 20, 30, 35}));
  EXPECT_TRUE(a.IsSubsetOf(head));
  EXPECT_TRUE(b.IsSubsetOf(head));
  TKsCompactDataList c;
  EXPECT_TRUE(c.IsSubsetOf(head));
  c.SetValue(&o.n25, 1, true);
  EXPECT_FALSE(c.IsSubsetOf(head));

  // The list built from a chain takes its nodes and leaves the head null.
  TKsCompactDataList fromChain(head);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(Numbers(fromChain), (std::vector<int>{10, 20, 30, 35}));
  EXPECT_EQ(fromChain.GetSecondKsObject(2), &o.n5);
  EXPECT_EQ(fromChain.item(0)->Kind(), TKsCompactItemKind::Base);

  TKsCompactDataListLLObject* copy = a.CreateCompactDataListLL();
  EXPECT_EQ(ChainNumbers(copy), (std::vector<int>{10, 30}));
  EXPECT_EQ(copy->Next->TheSecondKsObject, &o.n5);
  TKsCompactDataListLLObject::FreeChain(copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(TKsCompactDataList().CreateCompactDataListLL(), nullptr);
}

}  // namespace
