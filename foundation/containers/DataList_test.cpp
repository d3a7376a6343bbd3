#include "foundation/containers/DataList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Streams.h"

namespace {

// A record that counts its live instances, to see what the list frees.
struct TCounted {
  explicit TCounted(int v) : value(v) { ++live; }
  ~TCounted() { --live; }
  int value;
  static inline int live = 0;
};

std::int32_t ByValue(const TCounted* a, const TCounted* b) { return a->value - b->value; }

class CountedList : public ::testing::Test {
 protected:
  void SetUp() override { TCounted::live = 0; }
  void Fill(std::initializer_list<int> values) {
    for (int v : values) list.Add(new TCounted(v));
  }
  std::vector<int> Values() const {
    std::vector<int> out;
    for (const TCounted* p : list) out.push_back(p->value);
    return out;
  }
  TDataList<TCounted> list;
};

std::vector<int> Values(const TIntegerList& l) {
  std::vector<int> out;
  for (const TInteger* p : l) out.push_back(p->theinteger);
  return out;
}

std::string StreamText(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

}  // namespace

TEST_F(CountedList, OwnsItsItems) {
  Fill({1, 2, 3, 4});
  list.DeleteFree(1);
  EXPECT_EQ(TCounted::live, 3);
  EXPECT_EQ(Values(), (std::vector<int>{1, 3, 4}));

  // Delete and Remove only unlink.
  TCounted* kept = list[0];
  list.Delete(0);
  EXPECT_EQ(TCounted::live, 3);
  delete kept;

  EXPECT_THROW(list.DeleteFree(5), EListError);
  EXPECT_THROW(list.DeleteFree(-1), EListError);

  // RemoveFree frees its argument even when it is not listed.
  EXPECT_EQ(list.RemoveFree(new TCounted(9)), -1);
  EXPECT_EQ(list.RemoveFree(list[1]), 1);
  EXPECT_EQ(TCounted::live, 1);
  list.RemoveAll();
  EXPECT_EQ(TCounted::live, 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(CountedList, DestructionFreesEverything) {
  {
    TDataList<TCounted> local;
    local.Add(new TCounted(1));
    local.Add(new TCounted(2));
  }
  EXPECT_EQ(TCounted::live, 0);
}

TEST_F(CountedList, FindOnSortedItems) {
  Fill({10, 20, 30, 40, 50});
  for (int i = 0; i < 5; ++i) {
    TCounted probe((i + 1) * 10);
    EXPECT_EQ(list.Find(&probe, ByValue), i);
  }
  TCounted absent(35), below(5), above(99);
  EXPECT_EQ(list.Find(&absent, ByValue), -1);
  EXPECT_EQ(list.Find(&below, ByValue), -1);
  EXPECT_EQ(list.Find(&above, ByValue), -1);
  TCounted probe(20);
  EXPECT_EQ(list.FindPart(&probe, ByValue, 2, 4), -1);  // outside the searched part
  EXPECT_EQ(list.FindPart(&probe, ByValue, 1, 1), 1);
  EXPECT_THROW(list.FindPart(&probe, ByValue, 0, 5), EListError);

  TDataList<TCounted> empty;
  EXPECT_EQ(empty.Find(&probe, ByValue), -1);
}

TEST_F(CountedList, FindLocReportsWhereAnAbsentItemBelongs) {
  Fill({10, 20, 30});
  struct Case {
    int sought;
    bool inlist;
    int location;
  } cases[] = {{25, false, 2}, {5, false, 0}, {35, false, 3}, {20, true, 1}, {10, true, 0}, {30, true, 2}};
  for (const Case& c : cases) {
    TCounted probe(c.sought);
    bool inlist = !c.inlist;
    std::int32_t location = -7;
    list.FindLoc(&probe, ByValue, inlist, location);
    EXPECT_EQ(inlist, c.inlist) << c.sought;
    EXPECT_EQ(location, c.location) << c.sought;
  }
  TDataList<TCounted> empty;
  TCounted probe(1);
  bool inlist = true;
  std::int32_t location = -7;
  empty.FindLoc(&probe, ByValue, inlist, location);
  EXPECT_FALSE(inlist);
  EXPECT_EQ(location, 0);
}

TEST_F(CountedList, HeapSortAndTopN) {
  Fill({3, 1, 2});
  list.HeapSortTopN(ByValue, 2);
  EXPECT_EQ(Values(), (std::vector<int>{1, 3, 2}));
  list.HeapSort(ByValue);
  EXPECT_EQ(Values(), (std::vector<int>{1, 2, 3}));

  list.RemoveAll();
  const std::vector<int> many = {9, 4, 7, 1, 8, 2, 2, 6, 5, 3, 0, 11, -4, 7};
  for (int v : many) list.Add(new TCounted(v));
  list.HeapSort(ByValue);
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Values(), sorted);
  EXPECT_THROW(list.HeapSortTopN(ByValue, list.Count() + 1), EListError);
}

TEST_F(CountedList, SelectSortTopNPutsGreatestFirst) {
  Fill({1, 4, 3, 5});
  list.SelectSortTopN(ByValue, 2);
  EXPECT_EQ(list[0]->value, 5);
  EXPECT_EQ(list[1]->value, 4);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_THROW(list.SelectSortTopN(ByValue, 5), EListError);
}

TEST(IntegerList, AddIntKeepsOrderAndFindIntSearches) {
  TIntegerList l;
  for (int v : {5, 1, 9, 5}) l.AddInt(v);
  EXPECT_EQ(Values(l), (std::vector<int>{1, 5, 5, 9}));
  EXPECT_EQ(l.FindInt(9), 3);
  EXPECT_EQ(l.FindInt(4), -1);
  EXPECT_EQ(l.Int(0), 1);
  EXPECT_THROW(l.Int(4), EListError);
}

TEST(IntegerList, ReadFromDelimString) {
  TIntegerList l;
  l.ReadFromDelimString("3,1,2", ',');
  EXPECT_EQ(Values(l), (std::vector<int>{3, 1, 2}));
  l.ReadFromDelimString("  7", ',');  // leading blanks are accepted; the list is not cleared
  EXPECT_EQ(Values(l), (std::vector<int>{3, 1, 2, 7}));

  TIntegerList bad;
  EXPECT_THROW(bad.ReadFromDelimString("1,,2", ','), EConvertError);
  EXPECT_EQ(Values(bad), (std::vector<int>{1}));
  for (const char* text : {"", "x", "$", "0x", "1 ", "$1G", "4294967296", "2147483648", "--1"}) {
    TIntegerList l2;
    EXPECT_THROW(l2.ReadFromDelimString(text, ';'), EConvertError) << text;
  }
  TIntegerList edge;
  edge.ReadFromDelimString("-2147483648;2147483647;+4;$1F;0x10;-x2", ';');
  EXPECT_EQ(Values(edge), (std::vector<int>{INT32_MIN, INT32_MAX, 4, 31, 16, -2}));
}

TEST(IntegerList, TextAndDuplicates) {
  TIntegerList l;
  EXPECT_EQ(l.ListInString(), "");
  l.ReadFromDelimString("1,1,2,2,2,3", ',');
  l.DeleteDuplicates();
  EXPECT_EQ(l.ListInString(), "1,2,3");

  TIntegerList apart;
  apart.ReadFromDelimString("1,2,1", ',');
  apart.DeleteDuplicates();
  EXPECT_EQ(apart.ListInString(), "1,2,1");
}

TEST(IntegerList, FindAvailableInt) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"3,1,2", 4}, {"2,5", 1}, {"", 1}, {"-1,0,1,3", 2}};
  for (const Case& c : cases) {
    TIntegerList l;
    if (*c.text) l.ReadFromDelimString(c.text, ',');
    EXPECT_EQ(l.FindAvailableInt(), c.expected) << c.text;
  }
  TIntegerList l;
  l.ReadFromDelimString("3,1,2", ',');
  l.FindAvailableInt();
  EXPECT_EQ(l.ListInString(), "1,2,3");
}

TEST(IntegerList, WriteToFileRightAlignsInTenCharacters) {
  TIntegerList l;
  l.ReadFromDelimString("5,123,-2147483648", ',');
  TMemoryStream s;
  l.WriteToFile(s);
  EXPECT_EQ(StreamText(s), "         5\r\n       123\r\n-2147483648\r\n");
}

// --- integer range lists ---

TEST(IntegerRangeList, ReadAndDisplay) {
  struct Case {
    const char* text;
    bool cleanup;
    const char* shown;
  } cases[] = {
      {"1-5,7", true, "1-5,7"},     {"7,1-3", true, "1-3,7"},        {"1-3,4-6", true, "1-6"},
      {"1-3,4-6", false, "1-3,4-6"}, {"1-3,2-5,9", true, "1-5,9"},   {"1 - 5, 7", true, "1-5,7"},
      {"1,-5", true, "1-5"},         {"1-,5", true, "1-5"},          {"", true, ""},
      {"9-3", false, "9-3"},         {"3,3,3", true, "3"},           {"2147483646-2147483647,1", true, "1,2147483646-2147483647"},
  };
  for (const Case& c : cases) {
    TIntegerRangeList l(c.text, c.cleanup);
    EXPECT_TRUE(l.ReadSuccessful) << c.text;
    EXPECT_EQ(l.Display(), c.shown) << c.text;
  }
}

TEST(IntegerRangeList, BadTextReadsFalse) {
  for (const char* text : {"abc", "1,,2", "-5", "1-2-3", "1,x"}) {
    TIntegerRangeList l(text, true);
    EXPECT_FALSE(l.ReadSuccessful) << text;
  }
  // The ranges before the bad piece stay, unsorted.
  TIntegerRangeList l;
  EXPECT_FALSE(l.ReadFromDelimString("9,4,x", true));
  EXPECT_EQ(l.Display(), "9,4");
  EXPECT_FALSE(TIntegerRangeList().ReadSuccessful);
}

TEST(IntegerRangeList, Membership) {
  TIntegerRangeList l("1-5,7", true);
  EXPECT_EQ(l.FindInt(4), 0);
  EXPECT_EQ(l.FindInt(7), 1);
  EXPECT_EQ(l.FindInt(6), -1);
  EXPECT_EQ(l.CountIntegers(), 6);
  EXPECT_EQ(l.Minimum(), 1);
  EXPECT_EQ(l.Maximum(), 7);

  bool inlist;
  std::int32_t location;
  l.FindIntLoc(6, inlist, location);
  EXPECT_FALSE(inlist);
  EXPECT_EQ(location, 1);
  l.FindIntLoc(3, inlist, location);
  EXPECT_TRUE(inlist);
  EXPECT_EQ(location, 0);

  TIntegerRangeList empty;
  EXPECT_EQ(empty.Minimum(), -1);
  EXPECT_EQ(empty.Maximum(), -1);
  EXPECT_EQ(empty.FindInt(1), -1);
  empty.FindIntLoc(1, inlist, location);
  EXPECT_FALSE(inlist);
  EXPECT_EQ(location, -1);
}

TEST(IntegerRangeList, DeleteRange) {
  struct Case {
    const char* list;
    int start, finish;
    const char* left;
  } cases[] = {
      {"1-5", 2, 3, "1,4-5"},
      {"1-5,7-9", 3, 7, "1-2,8-9"},
      {"1-5,7-9,12-15", 6, 13, "1-5,14-15"},
      {"1-5,7-9,12-15,30-31", 6, 20, "1-5,30-31"},
      {"1-5", 1, 5, ""},
      {"1-5", 1, 3, "4-5"},
      {"1-5", 3, 5, "1-2"},
      {"1-5,7-9", 1, 9, ""},
      {"1-5,7-9", 1, 8, "9"},
      {"1-5,7-9", 2, 9, "1"},
      {"1-5,7-9,11-12", 3, 11, "1-2,12"},
      {"1-5,7-9", 5, 7, "1-4,8-9"},
      {"3-5", 1, 4, "5"},
      {"3-5", 4, 8, "3"},
      {"3-5,9", 1, 20, ""},
      {"3-5", 6, 8, "3-5"},
      {"3-5", 7, 1, "3-5"},
      {"", 1, 2, ""},
  };
  for (const Case& c : cases) {
    TIntegerRangeList l(c.list, true);
    l.DeleteRange(c.start, c.finish);
    EXPECT_EQ(l.Display(), c.left) << c.list << " minus " << c.start << ".." << c.finish;
  }
}

TEST(IntegerRangeList, AddAndRemoveText) {
  TIntegerRangeList l("1-5", true);
  EXPECT_FALSE(l.AddFromDelimString("8,x", true));
  EXPECT_FALSE(l.ReadSuccessful);
  EXPECT_EQ(l.Display(), "1-5");
  EXPECT_TRUE(l.AddFromDelimString("6,9-10", true));
  EXPECT_EQ(l.Display(), "1-6,9-10");
  EXPECT_TRUE(l.RemoveFromDelimString("2-3,10", true));
  EXPECT_EQ(l.Display(), "1,4-6,9");
  EXPECT_FALSE(l.RemoveFromDelimString("-", true));
  EXPECT_EQ(l.Display(), "1,4-6,9");
}

// Random range texts, some ranges written high to low, for the checks against the rules
// applied one range at a time.
class RangeTexts {
 public:
  std::string Next() {
    std::string text;
    const int n = static_cast<int>(Draw() % 8);
    for (int k = 0; k < n; ++k) {
      if (k > 0) text += ',';
      const int a = static_cast<int>(Draw() % 30);
      if (Draw() % 2 == 0)
        text += std::to_string(a);
      else
        text += std::to_string(a) + "-" + std::to_string(static_cast<int>(Draw() % 30));
    }
    return text;
  }
  bool Coin() { return Draw() % 2 == 0; }

 private:
  std::uint32_t Draw() { return (seed_ = seed_ * 1103515245u + 12345u) >> 16; }
  std::uint32_t seed_ = 2024;
};

TEST(IntegerRangeList, TextOperationsMatchTheRangeByRangeRules) {
  // Adding a text sorts and merges once, removing skips sorting a list already in normal
  // form; either must leave exactly what the range-by-range rules leave.
  RangeTexts texts;
  for (int round = 0; round < 400; ++round) {
    const std::string base = texts.Next(), more = texts.Next();
    const bool baseCleanup = texts.Coin(), moreCleanup = texts.Coin();
    SCOPED_TRACE(base + (baseCleanup ? " (clean) " : " ") + "with " + more);

    TIntegerRangeList added(base, baseCleanup), expected(base, baseCleanup);
    EXPECT_TRUE(added.AddFromDelimString(more, moreCleanup));
    const TIntegerRangeList parsed(more, moreCleanup);
    for (const TIntegerRange* r : parsed) expected.AddRange(r->start, r->finish, true);
    EXPECT_EQ(added.Display(), expected.Display());

    TIntegerRangeList removed(base, baseCleanup), expectedLeft(base, baseCleanup);
    EXPECT_TRUE(removed.RemoveFromDelimString(more, moreCleanup));
    for (const TIntegerRange* r : parsed) {
      if (r->start <= r->finish) {
        expectedLeft.HeapSort(CompareRanges);
        expectedLeft.CleanUpRanges();
      }
      expectedLeft.DeleteRange(r->start, r->finish);
    }
    EXPECT_EQ(removed.Display(), expectedLeft.Display());
  }
}

TEST(IntegerRangeList, LongTextsAddAndRemoveInOnePass) {
  // Every other number up to 10,000: 5,000 ranges that never merge.
  std::string odd, even;
  for (int k = 1; k <= 10000; k += 2) odd += (odd.empty() ? "" : ",") + std::to_string(k);
  for (int k = 2; k <= 10000; k += 2) even += (even.empty() ? "" : ",") + std::to_string(k);
  TIntegerRangeList l;
  EXPECT_TRUE(l.AddFromDelimString(odd, false));
  EXPECT_EQ(l.Count(), 5000);
  EXPECT_TRUE(l.AddFromDelimString(even, false));
  EXPECT_EQ(l.Display(), "1-10000");
  EXPECT_TRUE(l.RemoveFromDelimString(even, false));
  EXPECT_EQ(l.Count(), 5000);
  EXPECT_EQ(l.CountIntegers(), 5000);
  EXPECT_EQ(l.FindInt(9999), 4999);
}

TEST(IntegerRangeList, CopyAndWrite) {
  TIntegerRangeList a("1-3,8", true);
  TIntegerRangeList b("100", true);
  b.SetSameAs(a);
  EXPECT_EQ(b.Display(), "1-3,8");
  b.SetSameAs(b);
  EXPECT_EQ(b.Display(), "1-3,8");
  TMemoryStream s;
  b.WriteToFile(s);
  EXPECT_EQ(StreamText(s), "1-3\r\n8\r\n");
}
