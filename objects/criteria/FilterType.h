// The logical operators that join the conditions of a filter, in toggle order; shared by
// filters and model filters.
#pragma once

#include <cstdint>

enum TFilterType : std::uint8_t { filtAnd, filtOr, filtNand, FiltNOr, filtXOR, filtOneTrue };
