#include "caseio/protection/KsCaseComments.h"

#include <gtest/gtest.h>

#include <cstring>

#include "objects/core/KsFieldTable.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

constexpr double kMs = 1.0 / 86400000.0;

TEST(CaseComments, CompareByMillisecondThenUserIgnoringCase) {
  struct Row {
    double a;
    const char* ua;
    double b;
    const char* ub;
    int expected;
  } rows[] = {
      {45000.5, "bob", 45000.5 + 0.2 * kMs, "BOB", 0},
      {45000.5, "bob", 45000.5 + 2 * kMs, "bob", -1},
      {45000.5, "Zed", 45000.5, "adam", 1},
      {45000.5, "ab", 45000.5, "abc", -1},
      {45000.5, "_", 45000.5, "a", -1},  // '_' (95) below 'A' (65)? no: compared after folding, 95 > 65
  };
  rows[4].expected = 1;
  for (const auto& r : rows) {
    TKsCaseComment a(r.a, r.ua, ""), b(r.b, r.ub, "");
    EXPECT_EQ(CompareCaseComments(a, b), r.expected) << r.ua << " " << r.ub;
  }
}

TEST(CaseComments, SearchFindsOrGivesTheInsertIndex) {
  TKsCaseCommentList list;
  std::int32_t idx = -1;
  EXPECT_EQ(list.BinarySearchFor(45000, "a", idx), nullptr);
  EXPECT_EQ(idx, 0);
  list.InsertNewCommentAtIndex(0, 45000, "mike", "one");
  EXPECT_EQ(list.BinarySearchFor(45000, "anna", idx), nullptr);
  EXPECT_EQ(idx, 0);  // same date, earlier user: in front
  list.InsertNewCommentAtIndex(idx, 45000, "anna", "two");
  EXPECT_EQ(list[0].User, "anna");
  TKsCaseComment* found = list.BinarySearchFor(45000 + 0.3 * kMs, "MIKE", idx);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Comment, "one");
  EXPECT_EQ(idx, 1);
}

TEST(CaseComments, StringFormsByVersionReadBackAlike) {
  TKsCaseCommentList list;
  list.InsertNewCommentAtIndex(0, 45000.25, "ann", "first note");
  list.InsertNewCommentAtIndex(1, 45001.25, "bob", "second note");
  for (std::int32_t v : {260, 264, 265, 483}) {
    TMemoryStream s;
    list.Store(s, v);
    EXPECT_EQ(s.Size(), 4 + 2 * (8 + 4) + (v >= 265 ? 4 : 2) * 4 + 3 + 10 + 3 + 11) << v;
    s.SetPosition(0);
    auto back = TKsCaseCommentList::Load(s, v);
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ((*back)[1].Comment, "second note");
  }
  TKsCaseCommentList empty;
  TMemoryStream s;
  empty.Store(s, 483);
  EXPECT_EQ(s.Size(), 4);
}

TEST(CaseComments, LoadDropsEarlyDatesSkipsExtensionsAndSorts) {
  TMemoryStream s;
  auto comment = [&](double dt, const char* user, std::int32_t ext) {
    s.WriteValue<double>(dt);
    s.WriteValue<std::int32_t>(static_cast<std::int32_t>(std::strlen(user)));
    s.WriteBuffer(user, static_cast<std::int64_t>(std::strlen(user)));
    s.WriteValue<std::int32_t>(0);
    s.WriteValue<std::int32_t>(ext);
    for (std::int32_t i = 0; i < ext; ++i) s.WriteValue<std::uint8_t>(0xEE);
  };
  s.WriteValue<std::int32_t>(5);
  comment(45002, "late", 3);
  comment(5.0, "dropped", 0);
  comment(5.0 + kMs, "kept", 0);
  comment(0, "unset", 0);
  comment(45001, "early", 0);
  s.SetPosition(0);
  auto list = TKsCaseCommentList::Load(s, 483);
  EXPECT_EQ(s.Remaining(), 0);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ((*list)[0].User, "kept");
  EXPECT_EQ((*list)[1].User, "early");
  EXPECT_EQ((*list)[2].User, "late");
}

TEST(CaseComments, DamagedBlocksFail) {
  for (std::int32_t bad : {-1, 0x7FFFFFFF}) {
    TMemoryStream s;
    s.WriteValue<std::int32_t>(bad);
    s.SetPosition(0);
    EXPECT_THROW(TKsCaseCommentList::Load(s, 483), EReadError);
  }
  TMemoryStream s;  // a negative extension length
  s.WriteValue<std::int32_t>(1);
  s.WriteValue<double>(45000);
  s.WriteValue<std::int32_t>(0);
  s.WriteValue<std::int32_t>(0);
  s.WriteValue<std::int32_t>(-5);
  s.SetPosition(0);
  EXPECT_THROW(TKsCaseCommentList::Load(s, 483), EReadError);
}

TEST(CaseComments, FieldsSeenByTheFieldProtocol) {
  TKsCaseComment c(45000.5, "alice", "a note");
  EXPECT_EQ(c.objectName(), "CaseComment");
  int seen = 0;
  for (const TKsFieldRow* row : c.KsClass().FieldRows()) {
    if (row->Field == ksfield::CaseComment) {
      EXPECT_EQ(row->Text(c, 0, 0, 0), "a note");
      ++seen;
    } else if (row->Field == ksfield::CaseCommentUser) {
      EXPECT_EQ(row->Text(c, 0, 0, 0), "alice");
      ++seen;
    } else if (row->Field == ksfield::Datetime) {
      bool valid = false;
      EXPECT_EQ(row->Value(c, 0, valid), 45000.5);
      EXPECT_TRUE(valid);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(c.EnterAuthorityLevel(ksfield::CaseComment, 0), 1000);
  EXPECT_EQ(c.EnterAuthorityLevel(ksfield::CaseCommentUser, 0), -1);
}

}  // namespace
