// Load-variation schedules of old case files: named lists of (time, scale) points over a day,
// a week, or a weekday and a weekend day. The solution no longer uses them; a case reader
// builds them, completes them to a whole day and hands them on for conversion.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TKsRecordReader;

enum TOLDLoadVarSchedType : std::uint8_t { lrDaily = 0, lrWeekly = 1, lrWDWE = 2 };

struct TOLDLoadScale {
  double Time = 0;  // seconds from the start of the schedule's period
  float Value = 0;
};

class TOLDLoadScaleList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Null outside 0..Count-1.
  TOLDLoadScale* Item(int i) const;
  TOLDLoadScale* Add(double time, float value);
  TOLDLoadScale* Insert(int index, double time, float value);

 private:
  std::vector<std::unique_ptr<TOLDLoadScale>> items_;
};

class TOLDSchedule {
 public:
  TOLDSchedule() = default;
  // Reads one schedule record (the version is not consulted): a 24-character short name,
  // the value, the disabled flag, the kind, a point count and the points (extended time,
  // single value). A damaged record raises the reader's error.
  static std::unique_ptr<TOLDSchedule> Load(TKsRecordReader& r);

  TOLDLoadScaleList LoadSched;
  TOLDLoadVarSchedType ListSchedType = lrDaily;
  std::string SchedName = "Default";
  double Value = 1.0;
  double LastTimeRequest = 0;
  std::int32_t LastDayRequest = 0;
  bool Disabled = false;
  std::array<TOLDLoadScale*, 7> FirstDayPoint{};
  std::int32_t TempThePos = 0;

  void AddDataPoint(double time, float value) { LoadSched.Add(time, value); }
  // (0, 1.0) before a first point after 0 and (86400, 1.0) after a last point before 86400; a
  // schedule without points becomes a flat day of 1.0.
  void VerifyStartAndEndTime();
  // The first point of each day of the period, the points taken as spread evenly.
  void SetFirstDayPointers();
};

class TOLDScheduleList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TOLDSchedule* Item(int i) const;
  TOLDSchedule* Add(std::unique_ptr<TOLDSchedule> schedule);
  // The first whose trimmed, lower-cased name equals the trimmed, lower-cased name.
  TOLDSchedule* FindScheduleByName(const std::string& name) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TOLDSchedule>> items_;
};

// The schedule block of a case file: a 16-bit count and that many records, each completed
// to a whole day, appended to list.
void ReadLegacySchedules(TKsRecordReader& r, TOLDScheduleList& list);
