#include "caseio/ksb/FileIOFuncts.h"

#include <gtest/gtest.h>

#include <limits>

#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

TEST(KsbFuncts, LimitSetRenumberingInAppendMode) {
  const std::vector<std::int32_t> positions = {2, 4, -1};  // file sets 1..3 in the case at 3, 5, absent
  struct Row {
    std::int32_t stored, expected;
  } rows[] = {{-2, -5}, {2, 5}, {0, 5}, {1, 3}, {3, 0}, {4, 1}, {-4, -1},
              {std::numeric_limits<std::int32_t>::min(), -1}, {std::numeric_limits<std::int32_t>::max(), 1}};
  for (const auto& r : rows) EXPECT_EQ(RemapLimitSetNumber(r.stored, positions), r.expected) << r.stored;
}

TEST(KsbFuncts, ShortStringsTakeTheirFullWidth) {
  struct Row {
    std::string text, back;
  } rows[] = {{"", ""}, {"ab", "ab"}, {std::string(80, 'z'), std::string(80, 'z')}, {std::string(85, 'q'), std::string(80, 'q')}};
  for (const auto& r : rows) {
    TMemoryStream s;
    WriteShortString(s, r.text, 80);
    EXPECT_EQ(s.Size(), 81);
    s.SetPosition(0);
    TKsRecordReader rd(s, 150);
    EXPECT_EQ(ReadShortString(rd, 80), r.back);
  }
  // A length byte beyond the field reads the field only; a cut field fails.
  TMemoryStream s;
  std::uint8_t field[3] = {200, 'a', 'b'};
  s.WriteBuffer(field, 3);
  s.SetPosition(0);
  TKsRecordReader rd(s, 150);
  EXPECT_EQ(ReadShortString(rd, 2), "ab");
  s.SetPosition(1);
  EXPECT_THROW(ReadShortString(rd, 2), EReadError);
}

}  // namespace
