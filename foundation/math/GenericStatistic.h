// Extremes of one quantity over a simulation: the smallest and largest values and when they
// occurred, next to the value at the start.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/math/TimeStamp.h"

class TStream;

class TGenericStatistic {
 public:
  // All values 0, both times the zero stamp.
  TGenericStatistic() = default;
  virtual ~TGenericStatistic() = default;

  static std::unique_ptr<TGenericStatistic> CreateAndInit();
  // Reads the 28-byte record at the stream's position; EReadError when fewer bytes remain.
  static std::unique_ptr<TGenericStatistic> LoadStats(TStream& aStream, std::int32_t theVersion);
  // The same into this object, which is left unchanged when the record is cut short.
  void LoadStatsNoCreate(TStream& aStream, std::int32_t theVersion);
  // Original, Minimum, Maximum (singles), then MinTime and MaxTime (8 bytes each).
  void StoreStats(TStream& aStream, std::int32_t theVersion) const;

  // Records NewValue when it is a new extreme; a value equal to an extreme keeps the time of
  // its first occurrence. local_Initialize starts both extremes at NewValue.
  void UpdateStats(bool local_Initialize, double NewValue, const TKsTimeStamp& NewTime);
  virtual void CopyFrom(const TGenericStatistic& another_GenericStatistic);

  float Original = 0;
  float Maximum = 0;
  float Minimum = 0;
  TKsTimeStamp MaxTime;
  TKsTimeStamp MinTime;
};
