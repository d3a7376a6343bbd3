// Legacy load schedules of old case files: their record, completion to a whole day, day
// pointers and lookup by name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "case/arrays/LegacySchedules.h"
#include "foundation/math/StreamCodecs.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

// One record: short name, value, disabled, kind, count, points.
void WriteSchedule(TMemoryStream& s, const std::string& name, std::uint8_t kind,
                   const std::vector<std::pair<double, float>>& points) {
  TKsRecordWriter w(s, 10);
  std::string field(25, '\0');
  field[0] = static_cast<char>(name.size());
  field.replace(1, name.size(), name);
  s.WriteBuffer(field.data(), 25);
  w.WriteDouble(0.5);
  w.WriteBool(true);
  w.WriteByte(kind);
  w.WriteInteger(static_cast<std::int32_t>(points.size()));
  for (const auto& [t, v] : points) {
    WriteExtendedToStream(s, t);
    w.WriteSingle(v);
  }
}

std::vector<double> Times(const TOLDSchedule& s) {
  std::vector<double> out;
  for (int i = 0; i < s.LoadSched.Count(); ++i) out.push_back(s.LoadSched.Item(i)->Time);
  return out;
}

TEST(LegacySchedules, RecordsAreReadAndCompletedToAWholeDay) {
  TMemoryStream s;
  const std::uint16_t count = 4;
  s.WriteBuffer(&count, 2);
  WriteSchedule(s, "Daily", lrDaily, {{3600, 0.8f}, {7200, 0.9f}});
  WriteSchedule(s, "Full", lrDaily, {{0, 0.7f}, {86400, 0.7f}});
  WriteSchedule(s, "Week", lrWeekly, {{100, 1.1f}, {7 * 86400, 1.2f}});
  WriteSchedule(s, std::string(24, 'N'), lrWDWE, {});
  s.SetPosition(0);
  TKsRecordReader r(s, 10);
  TOLDScheduleList list;
  ReadLegacySchedules(r, list);
  ASSERT_EQ(list.Count(), 4);
  const TOLDSchedule& daily = *list.Item(0);
  EXPECT_EQ(daily.SchedName, "Daily");
  EXPECT_DOUBLE_EQ(daily.Value, 0.5);
  EXPECT_TRUE(daily.Disabled);
  EXPECT_EQ(Times(daily), (std::vector<double>{0, 3600, 7200, 86400}));
  EXPECT_FLOAT_EQ(daily.LoadSched.Item(0)->Value, 1.0f);
  EXPECT_FLOAT_EQ(daily.LoadSched.Item(1)->Value, 0.8f);
  EXPECT_EQ(Times(*list.Item(1)), (std::vector<double>{0, 86400}));
  EXPECT_EQ(Times(*list.Item(2)), (std::vector<double>{0, 100, 7 * 86400}));
  EXPECT_EQ(list.Item(2)->ListSchedType, lrWeekly);
  EXPECT_EQ(list.Item(3)->SchedName, std::string(24, 'N'));
  EXPECT_EQ(Times(*list.Item(3)), (std::vector<double>{0, 86400}));  // no points: a flat day
  EXPECT_EQ(list.FindScheduleByName("  WEEK "), list.Item(2));
  EXPECT_EQ(list.FindScheduleByName("month"), nullptr);
}

TEST(LegacySchedules, DamagedBlocksRaiseAndKeepNothing) {
  TMemoryStream whole;
  const std::uint16_t count = 1;
  whole.WriteBuffer(&count, 2);
  WriteSchedule(whole, "Daily", lrDaily, {{3600, 0.8f}});
  const std::int64_t size = whole.Size();
  for (std::int64_t cut = 0; cut < size; ++cut) {
    whole.SetPosition(0);
    std::vector<char> bytes(static_cast<std::size_t>(cut));
    whole.ReadBuffer(bytes.data(), cut);
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), cut);
    s.SetPosition(0);
    TKsRecordReader r(s, 10);
    TOLDScheduleList list;
    EXPECT_THROW(ReadLegacySchedules(r, list), EReadError) << cut;
    EXPECT_EQ(list.Count(), 0);
  }
  // A point count far beyond what remains is refused before anything is allocated.
  TMemoryStream s;
  s.WriteBuffer(&count, 2);
  WriteSchedule(s, "Daily", lrDaily, {});
  s.SetPosition(2 + 25 + 8 + 1 + 1);
  const std::int32_t huge = 0x7FFFFFFF;
  s.WriteBuffer(&huge, 4);
  s.SetPosition(0);
  TKsRecordReader r(s, 10);
  TOLDScheduleList list;
  EXPECT_THROW(ReadLegacySchedules(r, list), EReadError);
}

TEST(LegacySchedules, FirstDayPointersSpreadOverThePeriod) {
  TOLDSchedule s;
  for (int i = 0; i < 14; ++i) s.AddDataPoint(i * 43200.0, 1.0f);
  s.ListSchedType = lrWeekly;
  s.SetFirstDayPointers();
  for (int d = 0; d < 7; ++d) EXPECT_EQ(s.FirstDayPoint[static_cast<std::size_t>(d)], s.LoadSched.Item(2 * d));
  s.FirstDayPoint = {};
  s.ListSchedType = lrWDWE;
  s.SetFirstDayPointers();
  EXPECT_EQ(s.FirstDayPoint[1], s.LoadSched.Item(7));
  EXPECT_EQ(s.FirstDayPoint[2], nullptr);
  TOLDSchedule fresh;
  EXPECT_EQ(fresh.SchedName, "Default");
  EXPECT_DOUBLE_EQ(fresh.Value, 1.0);
  EXPECT_EQ(fresh.LoadSched.Count(), 0);
}
}  // namespace
