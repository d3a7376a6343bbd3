#include "foundation/containers/GenericsComparers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/containers/Hashing.h"

namespace {
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

TEST(CaseInsensitiveEquality, TrimsEndsAndFoldsAsciiOnly) {
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  } cases[] = {
      {" Bus One\t", "BUS ONE", true},
      {"Bus  One", "BUS ONE", false},       // inner blanks stay
      {" \t\x01\x1f  ", "", true},          // blanks and controls only
      {"\xc3\xa9", "\xc3\x89", false},      // e acute and its capital are not folded
      {"abc", "ABCD", false},
      {"a_z", "A_Z", true},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TCaseInsensitiveStringEqualityComparer::ClassEquals(c.left, c.right), c.equal)
        << c.left << " | " << c.right;
    if (c.equal) {
      EXPECT_EQ(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(c.left),
                TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(c.right));
    }
  }
  // The interface gives the same answers as the class-level functions.
  std::shared_ptr<IEqualityComparer<std::string>> eq = std::make_shared<TCaseInsensitiveStringEqualityComparer>();
  EXPECT_TRUE(eq->Equals(" x", "X "));
  EXPECT_EQ(eq->GetHashCode("abc"), TCaseInsensitiveStringEqualityComparer::ClassGetHashCode("ABC"));
}

TEST(CaseInsensitiveEquality, HashValues) {
  struct Case {
    const char* text;
    std::uint32_t hash;
  } cases[] = {
      {"", 0xDEADBEEFu},
      {"  \t ", 0xDEADBEEFu},
      {"abc", 0xD8CA7FC3u},
      {" ABC\r\n", 0xD8CA7FC3u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(c.text)), c.hash)
        << c.text;
  EXPECT_EQ(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(""), -559038737);
  EXPECT_EQ(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode("abc"), -657817661);

  // Longer and non-ASCII names hash their folded UTF-16 units, with the state seeded by
  // four times the byte length.
  const char* utf8 = "Station \xc3\xa9lan \xf0\x9f\x98\x80 number 12";
  const char16_t utf16[] = u"STATION \u00e9LAN \U0001F600 NUMBER 12";
  const std::size_t bytes = (sizeof utf16 / sizeof utf16[0] - 1) * 2;
  std::uint8_t raw[128];
  std::memcpy(raw, utf16, bytes);  // little-endian host
  EXPECT_EQ(static_cast<std::uint32_t>(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(utf8)),
            detail::Lookup3(raw, bytes, 0xDEADBEEFu + 4u * static_cast<std::uint32_t>(bytes)));
}

TEST(CaseInsensitiveCompare, OrdersByFoldedUnits) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},
      {"abc", "ABCD", -1},                       // a proper prefix first
      {" abc", "abc", -1},                       // blanks are kept and sort low
      {"A_", "AZ", 1},                           // characters between Z and a sort after letters
      {"a[", "AZ", 1},
      {"\xc3\xa9", "\xc3\x89", 1},               // no folding outside ASCII
      {"\xf0\x9f\x98\x80", "\xef\xbf\xbd", -1},  // U+1F600 is a surrogate pair, below U+FFFD
      {"", "", 0},
      {"", "a", -1},
      {"b", "A", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(TCaseInsensitiveStringComparer::ClassCompare(c.left, c.right)), c.sign) << c.left << " | " << c.right;
    EXPECT_EQ(Sign(TCaseInsensitiveStringComparer::ClassCompare(c.right, c.left)), -c.sign) << c.right << " | " << c.left;
  }
  TCaseInsensitiveStringComparer cmp;
  EXPECT_EQ(cmp.Compare("x", "X"), 0);
}

TEST(DefaultComparers, OrdinalTextAndNumbers) {
  auto text = TComparer<std::string>::Default();
  EXPECT_LT(text->Compare("B", "a"), 0);  // case-sensitive
  EXPECT_LT(text->Compare("ab", "abc"), 0);
  EXPECT_GT(text->Compare("\xef\xbf\xbd", "\xf0\x9f\x98\x80"), 0);
  EXPECT_EQ(text->Compare("same", "same"), 0);
  auto num = TComparer<int>::Default();
  EXPECT_LT(num->Compare(-5, 3), 0);
  EXPECT_GT(num->Compare(10, 3), 0);
  auto fn = TComparer<std::string>::Construct(
      [](const std::string& a, const std::string& b) { return TCaseInsensitiveStringComparer::ClassCompare(a, b); });
  EXPECT_EQ(fn->Compare("abc", "ABC"), 0);
}

TEST(IdentityComparer, MatchesByAddress) {
  struct TNode {
    int id;
  };
  TNode a{1}, b{1};
  using Cmp = TObjectAsPointerEqualityComparer<TNode*>;
  EXPECT_TRUE(Cmp::ClassEquals(&a, &a));
  EXPECT_FALSE(Cmp::ClassEquals(&a, &b));  // equal content, different objects
  EXPECT_TRUE(Cmp::ClassEquals(nullptr, nullptr));
  EXPECT_FALSE(Cmp::ClassEquals(&a, nullptr));

  // lookup3 over the reference's 8 bytes with the state seeded 0xDEADBEEF + 32, which is the
  // published seeding (0xDEADBEEF + 8) with initval 24.
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&a));
  std::uint8_t raw[8];
  for (int i = 0; i < 8; ++i) raw[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  EXPECT_EQ(static_cast<std::uint32_t>(Cmp::ClassGetHashCode(&a)), HashLittle(raw, 8, 24));
  Cmp cmp;
  EXPECT_EQ(cmp.GetHashCode(&a), Cmp::ClassGetHashCode(&a));
  EXPECT_TRUE(cmp.Equals(&b, &b));
}
