#include "caseio/protection/UserNameAndPWUnit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "caseio/protection/UserNameAndPWDlg.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

std::string Hex(const TSHA1Digest& d) {
  static const char* k = "0123456789abcdef";
  std::string s;
  for (auto b : d) {
    s += k[b >> 4];
    s += k[b & 15];
  }
  return s;
}

TEST(PasswordDigest, HashesTheFirstNBytesOfTheUtf16Form) {
  struct Row {
    const char* password;
    const char* hex;
  } rows[] = {
      {"a", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},  // one character: its low byte only
      {"ab", "0a04b971b03da607ce6c455184037b660ca89f78"},
      {"abcd", "5b4085401e259f3918fb1701d3d9399c2c8cce73"},
      {"p\xC3\xA4sswort", "4e628752c5f7461b670c0234c878ce56b80ebb92"},
  };
  for (const auto& r : rows) EXPECT_EQ(Hex(DigestOfPassword(r.password)), r.hex) << r.password;
  EXPECT_TRUE(IsEmptyDigest(DigestOfPassword("")));
  TSHA1Digest d = DigestOfPassword("abcd");
  EXPECT_FALSE(IsEmptyDigest(d));
  ClearDigest(d);
  EXPECT_TRUE(IsEmptyDigest(d));
}

TEST(UserProtectionBlock, FormsFollowVersionAndMagic) {
  struct Row {
    std::int32_t version, magic;
    std::uint8_t form;
  } rows[] = {{134, 15000, 0}, {135, 15000, 1}, {142, 15000, 1}, {143, 15000, 2}, {264, 15000, 2},
              {265, 15000, 3}, {483, 15000, 3}, {130, 17000, 2}, {200, 17000, 2}, {265, 17000, 3}};
  for (const auto& r : rows) EXPECT_EQ(UserProtectionBlockForm(r.version, r.magic), r.form) << r.version;
}

TEST(UserProtectionBlock, RoundTripsInEachForm) {
  TUserNameAndPW p;
  p.UserNameList = {"alice", "Bj\xC3\xB6rn"};
  p.PWDigest = DigestOfPassword("secret");
  p.LimitDate = 45000;
  p.UseLimitDate = true;
  for (std::uint8_t form = 1; form <= 3; ++form) {
    TMemoryStream s;
    p.WriteInfo(s, form);
    s.SetPosition(0);
    TUserNameAndPW q;
    q.ReadInfo(s, form);
    EXPECT_EQ(s.Remaining(), 0) << int(form);
    EXPECT_EQ(q.UserNameList.size(), 2u);
    EXPECT_EQ(q.UserNameList[0], "alice");
    if (form == 3) {
      EXPECT_EQ(q.UserNameList[1], p.UserNameList[1]);  // beyond the ANSI page only from form 3
    }
    EXPECT_EQ(q.PWDigest, p.PWDigest);
    EXPECT_EQ(q.UseLimitDate, form >= 2);
    s.SetPosition(0);
    TUserNameAndPW::ClassReadInfo(s, form);
    EXPECT_EQ(s.Remaining(), 0);
  }
  // No names: the zero count and the digest part; forms 2 and 3 lay it out alike.
  TUserNameAndPW empty;
  TMemoryStream a, b;
  empty.WriteInfo(a, 2);
  empty.WriteInfo(b, 3);
  EXPECT_EQ(a.Size(), 4 + 4 + 20 + 9);
  ASSERT_EQ(a.Size(), b.Size());
  EXPECT_EQ(std::memcmp(a.Memory(), b.Memory(), static_cast<std::size_t>(a.Size())), 0);
}

TMemoryStream BlockWithDigestLength(std::int32_t len, std::uint8_t fill) {
  TMemoryStream s;
  s.WriteValue<std::int32_t>(0);
  s.WriteValue<std::int32_t>(len);
  for (std::int32_t i = 0; i < len; ++i) s.WriteValue<std::uint8_t>(fill);
  s.WriteValue<double>(1.0);
  s.WriteValue<std::uint8_t>(1);
  s.SetPosition(0);
  return s;
}

TEST(UserProtectionBlock, OddDigestLengths) {
  {  // longer than 20: keep 20, skip the rest, stay in step
    TMemoryStream s = BlockWithDigestLength(25, 7);
    TUserNameAndPW p;
    p.ReadInfo(s, 2);
    EXPECT_EQ(s.Remaining(), 0);
    for (auto b : p.PWDigest) EXPECT_EQ(b, 7);
    EXPECT_TRUE(p.UseLimitDate);
  }
  {  // shorter: the start only, the rest keeps its value
    TMemoryStream s = BlockWithDigestLength(10, 9);
    TUserNameAndPW p;
    p.ReadInfo(s, 2);
    EXPECT_EQ(p.PWDigest[9], 9);
    EXPECT_EQ(p.PWDigest[10], 0);
  }
}

TEST(UserProtectionBlock, DamagedCountsFailWithoutAllocating) {
  for (std::int32_t bad : {-1, 0x7FFFFFFF}) {
    for (int field = 0; field < 2; ++field) {
      TMemoryStream s;
      s.WriteValue<std::int32_t>(field == 0 ? bad : 0);
      s.WriteValue<std::int32_t>(field == 1 ? bad : 20);
      s.SetPosition(0);
      TUserNameAndPW p;
      EXPECT_THROW(p.ReadInfo(s, 3), EReadError) << bad << " field " << field;
    }
  }
  TUserNameAndPW p;
  p.UserNameList = {"user1"};
  TMemoryStream full;
  p.WriteInfo(full, 3);
  for (std::int64_t len = 0; len < full.Size(); ++len) {
    TMemoryStream cut;
    cut.WriteBuffer(full.Memory(), len);
    cut.SetPosition(0);
    TUserNameAndPW q;
    EXPECT_THROW(q.ReadInfo(cut, 3), EReadError) << len;
  }
}

// Answers from a script; records the messages shown.
class TScriptedIdentification : public IUserIdentification {
 public:
  struct Answer {
    bool ok;
    std::string name, password;
  };
  std::deque<Answer> answers;
  std::vector<std::string> messages;
  bool Ask(std::string& name, TSHA1Digest& digest) override {
    if (answers.empty()) return false;
    Answer a = answers.front();
    answers.pop_front();
    name = a.name;
    digest = DigestOfPassword(a.password);
    return a.ok;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

class IdentificationTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserIdentification(&asker); }
  void TearDown() override { SetUserIdentification(nullptr); }
  TScriptedIdentification asker;
};

TEST_F(IdentificationTest, UnprotectedCaseAsksNothing) {
  TUserNameAndPW p;
  p.UserNameList = {"someone"};
  EXPECT_TRUE(CheckCaseUserIdentification(p));
  EXPECT_TRUE(asker.messages.empty());
}

TEST_F(IdentificationTest, RetriesUntilMatchOrCancel) {
  TUserNameAndPW p;
  p.UserNameList = {"Alice"};
  p.PWDigest = DigestOfPassword("open sesame");
  asker.answers = {{true, "alice", "open sesame"}, {true, "Alice", "wrong"}, {true, "Alice", "open sesame"}};
  EXPECT_TRUE(CheckCaseUserIdentification(p));
  EXPECT_EQ(p.GetCurrentUserName(), "Alice");
  ASSERT_EQ(asker.messages.size(), 2u);
  EXPECT_EQ(asker.messages[0], kMsgUserNameDoesNotMatch);  // case-sensitive names
  EXPECT_EQ(asker.messages[1], kMsgPasswordDoesNotMatch);

  asker.answers = {{false, "", ""}};
  EXPECT_FALSE(CheckCaseUserIdentification(p));
}

TEST(Identification, HeadlessAnswersCancel) {
  TUserNameAndPW p;
  p.PWDigest = DigestOfPassword("x1234");
  EXPECT_FALSE(CheckCaseUserIdentification(p));
}

TEST(IdentificationDialog, SetModeKeepsTheDigestUntilEdited) {
  const TSHA1Digest given = DigestOfPassword("secret1");
  TUserNameAndPWDlgModel m(true);
  m.SetUNameAndPW({"alice", "bobby"}, "BOBBY", given, 45000, true);
  EXPECT_EQ(m.ComboIndex, 1);
  EXPECT_EQ(m.Password1, PasswordFiller());
  EXPECT_FALSE(m.ValidateEntries());
  std::vector<std::string> names;
  std::string name;
  TSHA1Digest d{};
  double date = 0;
  bool use = false;
  m.GetUNameAndPW(names, name, d, date, use);
  EXPECT_EQ(d, given);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(use);

  // Typing a new password in the first box only: the confirmation still holds the filler.
  m.PasswordEntered(1);
  m.Password1 = "newpass";
  EXPECT_TRUE(m.ValidateEntries());
  m.PasswordEntered(2);
  m.Password2 = "newpass";
  EXPECT_FALSE(m.ValidateEntries());
  m.GetUNameAndPW(names, name, d, date, use);
  EXPECT_EQ(d, DigestOfPassword("newpass"));

  // Adding a name differing only in case changes nothing; Remove then OK: no password.
  m.UserName = "ALICE";
  m.AddUserName();
  EXPECT_EQ(m.ComboItems.size(), 2u);
  m.RemovePassword();
  m.UserName.clear();
  EXPECT_FALSE(m.ValidateEntries());
  m.GetUNameAndPW(names, name, d, date, use);
  EXPECT_TRUE(IsEmptyDigest(d));
}

TEST(IdentificationDialog, LengthRules) {
  TUserNameAndPWDlgModel m(false);
  m.UserName = "abc";
  m.Password1Modified = true;
  m.Password1 = "good pass";
  EXPECT_TRUE(m.ValidateEntries());  // 3-character name with a password
  m.UserName = "abcd";
  EXPECT_FALSE(m.ValidateEntries());
  m.Password1 = std::string(65, 'x');
  EXPECT_TRUE(m.ValidateEntries());
  // Enter mode, boxes untouched: an all-zero digest.
  TUserNameAndPWDlgModel e(false);
  std::vector<std::string> names{"kept"};
  std::string name;
  TSHA1Digest d = DigestOfPassword("x");
  double date = 0;
  bool use = false;
  e.GetUNameAndPW(names, name, d, date, use);
  EXPECT_TRUE(IsEmptyDigest(d));
  EXPECT_EQ(names.size(), 1u);
}

}  // namespace
