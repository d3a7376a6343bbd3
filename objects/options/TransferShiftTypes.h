// How an injection group shifts in a transfer (merit order) and how load changes split into
// constant power, current and impedance; shared by the PV options and the case model.
#pragma once

#include <cstdint>

enum TPVCZIPFactorType : std::uint8_t { pvcZIPSpecify, pvcZIPConstantPower, pvcZIPExistingRatios };
enum TIGEconMeritOrderType : std::uint8_t { igemotNo, igemotYes, igemotMeritClose };
