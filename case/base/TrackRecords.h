// The state records that PV and QV analyses keep on tracked devices: one status byte and one
// transfer level per record (0 no record, 1 at minimum, 2 within range, 3 at maximum). PV runs
// keep the levels ascending; QV runs append in the order they record.
#pragma once

#include <cstdint>
#include <vector>

// Records status s at transfer level transf (see the class comment for the two orders).
void RecordTrackState(std::vector<std::uint8_t>& statuses, std::vector<float>& transfers, std::uint8_t s, float transf,
                      bool mustOrder);
// The status in force at a transfer level; 0 without records.
std::uint8_t TrackStateAtTransfer(const std::vector<std::uint8_t>& statuses, const std::vector<float>& transfers,
                                  float transf);
// Whether a record is worth listing: not empty and, when asked, changing at least once.
bool TrackRecordWorthListing(const std::vector<std::uint8_t>* statuses, bool onlyIncludeIfChanging);
