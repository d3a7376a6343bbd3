#include "case/arrays/LegacySchedules.h"

#include <algorithm>

#include "foundation/math/StreamCodecs.h"
#include "objects/core/KsRecordStream.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"

namespace {
constexpr double kSecondsPerDay = 86400;
constexpr int kNameChars = 24;
constexpr std::int64_t kPointBytes = 10 + 4;

std::string LowerTrim(const std::string& s) {
  std::string t = Trim(s);
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}
}  // namespace

TOLDLoadScale* TOLDLoadScaleList::Item(int i) const {
  return i >= 0 && i < Count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}
TOLDLoadScale* TOLDLoadScaleList::Add(double time, float value) { return Insert(Count(), time, value); }
TOLDLoadScale* TOLDLoadScaleList::Insert(int index, double time, float value) {
  auto point = std::make_unique<TOLDLoadScale>();
  point->Time = time;
  point->Value = value;
  index = std::clamp(index, 0, Count());
  return items_.insert(items_.begin() + index, std::move(point))->get();
}

std::unique_ptr<TOLDSchedule> TOLDSchedule::Load(TKsRecordReader& r) {
  auto s = std::make_unique<TOLDSchedule>();
  r.Require(kNameChars + 1);
  std::uint8_t field[kNameChars + 1] = {};
  r.Stream().ReadBuffer(field, kNameChars + 1);
  s->SchedName = DecodeText(field + 1, std::min<std::size_t>(field[0], kNameChars), AnsiCodePage());
  s->Value = r.ReadDouble();
  s->Disabled = r.ReadBool();
  const std::uint8_t kind = r.ReadByte();
  s->ListSchedType = kind <= lrWDWE ? static_cast<TOLDLoadVarSchedType>(kind) : lrDaily;
  const std::int32_t n = r.ReadCount32(kPointBytes);
  for (std::int32_t i = 0; i < n; ++i) {
    r.Require(kPointBytes);
    const double time = ReadExtendedFromStream(r.Stream());
    s->AddDataPoint(time, r.ReadSingle());
  }
  return s;
}

void TOLDSchedule::VerifyStartAndEndTime() {
  if (LoadSched.Count() == 0) {
    LoadSched.Add(0, 1.0f);
    LoadSched.Add(kSecondsPerDay, 1.0f);
    return;
  }
  if (LoadSched.Item(0)->Time > 0) LoadSched.Insert(0, 0, 1.0f);
  if (LoadSched.Item(LoadSched.Count() - 1)->Time < kSecondsPerDay) LoadSched.Add(kSecondsPerDay, 1.0f);
}

void TOLDSchedule::SetFirstDayPointers() {
  const int c = LoadSched.Count();
  switch (ListSchedType) {
    case lrDaily: FirstDayPoint[0] = LoadSched.Item(0); break;
    case lrWeekly:
      for (int i = 0; i < 7; ++i) FirstDayPoint[static_cast<std::size_t>(i)] = LoadSched.Item(c / 7 * i);
      break;
    case lrWDWE:
      for (int i = 0; i < 2; ++i) FirstDayPoint[static_cast<std::size_t>(i)] = LoadSched.Item(c / 2 * i);
      break;
  }
}

TOLDSchedule* TOLDScheduleList::Item(int i) const {
  return i >= 0 && i < Count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}
TOLDSchedule* TOLDScheduleList::Add(std::unique_ptr<TOLDSchedule> schedule) {
  if (!schedule) return nullptr;
  items_.push_back(std::move(schedule));
  return items_.back().get();
}
TOLDSchedule* TOLDScheduleList::FindScheduleByName(const std::string& name) const {
  const std::string wanted = LowerTrim(name);
  for (const auto& s : items_)
    if (LowerTrim(s->SchedName) == wanted) return s.get();
  return nullptr;
}

void ReadLegacySchedules(TKsRecordReader& r, TOLDScheduleList& list) {
  const std::uint16_t n = r.ReadWord();
  constexpr std::int64_t kMinRecord = kNameChars + 1 + 8 + 1 + 1 + 4;
  r.Require(static_cast<std::int64_t>(n) * kMinRecord);
  std::vector<std::unique_ptr<TOLDSchedule>> read;
  for (std::uint16_t i = 0; i < n; ++i) read.push_back(TOLDSchedule::Load(r));
  // Nothing of a damaged block is kept: the error above leaves the list as it was.
  for (auto& s : read) {
    s->VerifyStartAndEndTime();
    list.Add(std::move(s));
  }
}
