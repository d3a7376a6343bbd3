#include "foundation/math/GenericStatistic.h"

#include <gtest/gtest.h>

#include "platform/Streams.h"

namespace {

TKsTimeStamp At(std::int32_t seconds) { return MakeTimeStamp(0, seconds * 1000000); }

bool SameTime(const TKsTimeStamp& a, const TKsTimeStamp& b) {
  return a.Minutes == b.Minutes && a.MicroSeconds == b.MicroSeconds;
}

TEST(GenericStatistic, KeepsExtremesAndTheirFirstTimes) {
  auto s = TGenericStatistic::CreateAndInit();
  EXPECT_EQ(s->Maximum, 0.0f);
  EXPECT_TRUE(TimeStampIsZero(s->MinTime));

  s->UpdateStats(true, 1.0, At(0));
  s->UpdateStats(false, 1.0, At(1));  // equal: the first time stays
  EXPECT_TRUE(SameTime(s->MaxTime, At(0)));
  EXPECT_TRUE(SameTime(s->MinTime, At(0)));

  s->UpdateStats(false, 0.9, At(2));
  s->UpdateStats(false, 1.1, At(3));
  s->UpdateStats(false, 0.95, At(4));
  EXPECT_FLOAT_EQ(s->Minimum, 0.9f);
  EXPECT_TRUE(SameTime(s->MinTime, At(2)));
  EXPECT_FLOAT_EQ(s->Maximum, 1.1f);
  EXPECT_TRUE(SameTime(s->MaxTime, At(3)));

  // A value just above the stored single, though equal once rounded, still counts as larger.
  const double above = static_cast<double>(s->Maximum) + 1e-12;
  s->UpdateStats(false, above, At(5));
  EXPECT_TRUE(SameTime(s->MaxTime, At(5)));

  // Initialising again starts both extremes afresh and leaves Original alone.
  s->Original = 7;
  s->UpdateStats(true, 2.0, At(6));
  EXPECT_EQ(s->Minimum, 2.0f);
  EXPECT_EQ(s->Maximum, 2.0f);
  EXPECT_EQ(s->Original, 7.0f);
}

TEST(GenericStatistic, StreamRecordRoundTripsAndIsBoundsChecked) {
  TGenericStatistic s;
  s.Original = 1.0f;
  s.UpdateStats(true, 0.5, MakeTimeStamp(3, 7));
  s.UpdateStats(false, 2.0, MakeTimeStamp(-4, 9));

  TMemoryStream m;
  m.WriteBuffer("x", 1);
  s.StoreStats(m, 12);
  EXPECT_EQ(m.Size(), 29);
  const std::uint8_t want[] = {0, 0, 0x80, 0x3F,  // Original 1.0
                               0, 0, 0, 0x3F,     // Minimum 0.5
                               0, 0, 0, 0x40,     // Maximum 2.0
                               7, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::vector<std::uint8_t>(m.Memory() + 1, m.Memory() + 29),
            std::vector<std::uint8_t>(std::begin(want), std::end(want)));

  m.SetPosition(1);
  auto loaded = TGenericStatistic::LoadStats(m, 0);
  EXPECT_EQ(m.Position(), 29);
  EXPECT_EQ(loaded->Original, s.Original);
  EXPECT_EQ(loaded->Minimum, s.Minimum);
  EXPECT_EQ(loaded->Maximum, s.Maximum);
  EXPECT_TRUE(SameTime(loaded->MinTime, s.MinTime));
  EXPECT_TRUE(SameTime(loaded->MaxTime, s.MaxTime));

  TGenericStatistic copy;
  copy.CopyFrom(*loaded);
  EXPECT_TRUE(SameTime(copy.MaxTime, s.MaxTime));
  EXPECT_EQ(copy.Original, 1.0f);

  // A record cut short raises the read error and changes nothing.
  TMemoryStream shortStream;
  shortStream.WriteBuffer(m.Memory() + 1, 27);
  shortStream.SetPosition(0);
  TGenericStatistic untouched;
  EXPECT_THROW(untouched.LoadStatsNoCreate(shortStream, 0), EReadError);
  EXPECT_EQ(untouched.Original, 0.0f);
  EXPECT_TRUE(TimeStampIsZero(untouched.MaxTime));
}

}  // namespace
