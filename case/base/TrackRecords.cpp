#include "case/base/TrackRecords.h"

#include <algorithm>

void RecordTrackState(std::vector<std::uint8_t>& statuses, std::vector<float>& transfers, std::uint8_t s, float transf,
                      bool mustOrder) {
  if (statuses.size() != transfers.size()) {  // a pair out of step starts again
    statuses.clear();
    transfers.clear();
  }
  if (statuses.empty()) {
    statuses.push_back(s);
    transfers.push_back(transf);
    return;
  }
  if (mustOrder) {
    if (transf <= transfers.front()) {
      statuses.insert(statuses.begin(), s);
      transfers.insert(transfers.begin(), transf);
    } else if (transf >= transfers.back()) {
      if (statuses.back() != s) {
        statuses.push_back(s);
        transfers.push_back(transf);
      }
    } else {
      const auto at = std::find_if(transfers.begin(), transfers.end(), [&](float v) { return v >= transf; });
      statuses.insert(statuses.begin() + (at - transfers.begin()), s);
      transfers.insert(at, transf);
    }
    return;
  }
  const bool useLast = transf >= transfers.front() || transf <= transfers.back();
  if ((useLast ? statuses.back() : statuses.front()) == s) return;
  statuses.push_back(s);
  transfers.push_back(transf);
}

std::uint8_t TrackStateAtTransfer(const std::vector<std::uint8_t>& statuses, const std::vector<float>& transfers,
                                  float transf) {
  const std::size_t n = std::min(statuses.size(), transfers.size());
  if (n == 0) return 0;
  for (std::size_t k = 0; k < n; ++k)
    if (transfers[k] == transf) return statuses[k];
  std::uint8_t result = 0;
  if (transf >= transfers[0]) {
    for (std::size_t k = 0; k < n && transfers[k] <= transf; ++k) result = statuses[k];
    return result;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (transfers[k] > transfers[0]) continue;
    if (transfers[k] < transf) break;
    result = statuses[k];
  }
  return result;
}

bool TrackRecordWorthListing(const std::vector<std::uint8_t>* statuses, bool onlyIncludeIfChanging) {
  if (!statuses || statuses->empty()) return false;
  if (!onlyIncludeIfChanging) return true;
  const std::uint8_t first = statuses->front();
  return statuses->size() > 1 && std::any_of(statuses->begin(), statuses->end(), [&](std::uint8_t v) { return v != first; });
}
