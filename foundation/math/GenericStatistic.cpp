#include "foundation/math/GenericStatistic.h"

#include <cstring>

#include "platform/Streams.h"

namespace {

// Three singles and two 8-byte time stamps.
constexpr int kRecordSize = 28;

template <class T>
void Put(std::uint8_t* p, const T& v) {
  std::memcpy(p, &v, sizeof v);
}

template <class T>
T Get(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

std::unique_ptr<TGenericStatistic> TGenericStatistic::CreateAndInit() {
  return std::make_unique<TGenericStatistic>();
}

std::unique_ptr<TGenericStatistic> TGenericStatistic::LoadStats(TStream& aStream, std::int32_t theVersion) {
  auto stats = std::make_unique<TGenericStatistic>();
  stats->LoadStatsNoCreate(aStream, theVersion);
  return stats;
}

void TGenericStatistic::LoadStatsNoCreate(TStream& aStream, std::int32_t /*theVersion*/) {
  std::uint8_t buf[kRecordSize];
  aStream.ReadBuffer(buf, kRecordSize);
  Original = Get<float>(buf);
  Minimum = Get<float>(buf + 4);
  Maximum = Get<float>(buf + 8);
  MinTime.MicroSeconds = Get<std::int32_t>(buf + 12);
  MinTime.Minutes = Get<std::int32_t>(buf + 16);
  MaxTime.MicroSeconds = Get<std::int32_t>(buf + 20);
  MaxTime.Minutes = Get<std::int32_t>(buf + 24);
}

void TGenericStatistic::StoreStats(TStream& aStream, std::int32_t /*theVersion*/) const {
  std::uint8_t buf[kRecordSize];
  Put(buf, Original);
  Put(buf + 4, Minimum);
  Put(buf + 8, Maximum);
  Put(buf + 12, MinTime.MicroSeconds);
  Put(buf + 16, MinTime.Minutes);
  Put(buf + 20, MaxTime.MicroSeconds);
  Put(buf + 24, MaxTime.Minutes);
  aStream.WriteBuffer(buf, kRecordSize);
}

void TGenericStatistic::UpdateStats(bool local_Initialize, double NewValue, const TKsTimeStamp& NewTime) {
  if (local_Initialize) {
    Maximum = Minimum = static_cast<float>(NewValue);
    MaxTime = MinTime = NewTime;
    return;
  }
  // Compared in double against the stored singles, as recorded.
  if (NewValue > Maximum) {
    Maximum = static_cast<float>(NewValue);
    MaxTime = NewTime;
  } else if (NewValue < Minimum) {
    Minimum = static_cast<float>(NewValue);
    MinTime = NewTime;
  }
}

void TGenericStatistic::CopyFrom(const TGenericStatistic& another_GenericStatistic) {
  Original = another_GenericStatistic.Original;
  Maximum = another_GenericStatistic.Maximum;
  Minimum = another_GenericStatistic.Minimum;
  MaxTime = another_GenericStatistic.MaxTime;
  MinTime = another_GenericStatistic.MinTime;
}
