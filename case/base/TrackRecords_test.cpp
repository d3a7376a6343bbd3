// PV and QV state records: ordered and unordered recording and the state at a level.
#include <gtest/gtest.h>

#include "case/base/TrackRecords.h"

TEST(TrackRecords, OrderedRecordsStayAscending) {
  std::vector<std::uint8_t> s;
  std::vector<float> t;
  RecordTrackState(s, t, 2, 0, true);
  RecordTrackState(s, t, 3, 100, true);
  RecordTrackState(s, t, 2, 200, true);
  RecordTrackState(s, t, 3, 50, true);
  EXPECT_EQ(t, (std::vector<float>{0, 50, 100, 200}));
  EXPECT_EQ(s, (std::vector<std::uint8_t>{2, 3, 3, 2}));
  RecordTrackState(s, t, 2, 300, true);
  EXPECT_EQ(t.size(), 4u) << "above the last with the same status: nothing";
  RecordTrackState(s, t, 3, 300, true);
  EXPECT_EQ(t.back(), 300);
  const struct {
    float level;
    std::uint8_t state;
  } lookups[] = {{-10, 2}, {0, 2}, {75, 3}, {150, 3}, {250, 2}, {1000, 3}};
  for (const auto& l : lookups) EXPECT_EQ(TrackStateAtTransfer(s, t, l.level), l.state) << l.level;
  EXPECT_EQ(TrackStateAtTransfer({}, {}, 5), 0);
}

TEST(TrackRecords, UnorderedRecordsKeepChangesOnly) {
  std::vector<std::uint8_t> s;
  std::vector<float> t;
  for (float level : {1.0f, 0.98f, 0.96f}) RecordTrackState(s, t, 2, level, false);
  EXPECT_EQ(s.size(), 1u);
  EXPECT_FALSE(TrackRecordWorthListing(&s, true)) << "a single record";
  EXPECT_TRUE(TrackRecordWorthListing(&s, false));
  RecordTrackState(s, t, 3, 0.94f, false);
  EXPECT_TRUE(TrackRecordWorthListing(&s, true));
  EXPECT_FALSE(TrackRecordWorthListing(nullptr, false));
}
