// The order of one-bus device arrays (generators) by (bus number, device key) and the
// binary search with its insertion position. Positions are 1-based; the array holds the
// devices of positions 1..n at indices 0..n-1. T is a one-bus device: TheBus and fID.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "case/elements/Bus.h"
#include "platform/StrUtils.h"

// The key of a device identifier: cut to two characters, trimmed, a to z upper-cased.
inline std::string DeviceKey(const std::string& id) {
  return UpperCase(Trim(std::string_view(id).substr(0, std::min<std::size_t>(id.size(), 2))));
}

template <class T>
std::int32_t DeviceBusNumber(const T* device) {
  return device->TheBus ? device->TheBus->fnum : 0;
}

// True when a sorts before b: bus number, then key by character code.
template <class T>
bool DeviceBefore(const T* a, const T* b) {
  const std::int32_t na = DeviceBusNumber(a), nb = DeviceBusNumber(b);
  if (na != nb) return na < nb;
  return DeviceKey(a->fID) < DeviceKey(b->fID);
}

// Position of the device of that bus and identifier (a blank identifier takes any device of
// the bus); when absent 0, or with returnInsertPosition where it belongs. A device for which
// hidden answers true is not found (its position is not returned).
template <class T, class Hidden>
std::int32_t FindDevicePos(const std::vector<T*>& devices, std::int32_t busNum,
                           const std::string& id, bool returnInsertPosition, Hidden hidden) {
  const std::string key = DeviceKey(id);
  const auto n = static_cast<std::int32_t>(devices.size());
  if (n == 0 || busNum == 0) return returnInsertPosition ? 1 : 0;
  std::int32_t hi = n, lo = 1, mid = (hi + 1) / 2;
  auto sortsBefore = [&](const T* g) {
    const std::int32_t gn = DeviceBusNumber(g);
    return gn < busNum || (gn == busNum && !key.empty() && DeviceKey(g->fID) <= key);
  };
  for (;;) {
    T* g = devices[static_cast<std::size_t>(mid - 1)];
    if (DeviceBusNumber(g) == busNum && (key.empty() || DeviceKey(g->fID) == key)) {
      if (!hidden(g)) return mid;
      break;
    }
    if (lo >= hi) break;
    if (sortsBefore(g))
      lo = mid + 1;
    else
      hi = mid;
    mid = (lo + hi) / 2;
  }
  if (!returnInsertPosition) return 0;
  return sortsBefore(devices[static_cast<std::size_t>(mid - 1)]) ? mid + 1 : mid;
}

// Sorts the array by (bus number, key) when it is out of order; true when it had to.
template <class T>
bool OrderDevices(std::vector<T*>& devices) {
  const bool ordered = std::is_sorted(devices.begin(), devices.end(),
                                      [](const T* a, const T* b) { return DeviceBefore(a, b); });
  if (ordered) return false;
  std::stable_sort(devices.begin(), devices.end(),
                   [](const T* a, const T* b) { return DeviceBefore(a, b); });
  return true;
}
