// The MATPOWER case file (format version 2): the reader's lexical rules, value parsing with
// column defaults, and the vocabularies of generator unit and fuel types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Drops empty and comment lines; in the others tabs become blanks, blanks at both ends go
// and everything from the first ";" on is removed.
void PrepareMatPowerLines(std::vector<std::string>& lines);
// The kept part of one line (trimmed, cut at the ";"), or an empty view for a line dropped.
std::string_view CleanMatPowerLine(std::string_view line);
// The same rule without copying: views of the kept lines, trimmed and cut at the ";"; tabs
// stay and count as blanks wherever the reader splits or compares.
void PrepareMatPowerLineViews(const std::vector<std::string>& lines, std::vector<std::string_view>& views);

// The values of a row, separated by runs of blanks; a value between double quotes is taken
// without them. The views point into the line.
void SplitMatPowerValues(std::string_view line, std::vector<std::string_view>& values);

// The value of a 1-based column: an optional sign and digits (integers), or also a decimal
// point and an exponent (reals); a missing or malformed value gives the default.
std::int32_t MatPowerInt(const std::vector<std::string_view>& values, std::size_t column, std::int32_t def);
double MatPowerReal(const std::vector<std::string_view>& values, std::size_t column, double def);

// Whether the line starts, compared in lower case, with the prefix (given in lower case).
bool MatPowerStartsWith(std::string_view line, std::string_view lowerPrefix);

// One pair of enclosing single quotes removed, or else one pair of double quotes.
std::string MatPowerUnquote(std::string_view text);

// Unit types: number to the two-letter code the writer writes, and a text back to its number.
std::string MatPowerUnitTypeCode(int unitType);
std::uint8_t DecodeMatPowerUnitType(std::string_view text);
// Fuel types: number to the fuel name the writer writes, and a text back to its number.
std::string MatPowerFuelName(int fuelType);
std::uint8_t DecodeMatPowerFuelType(std::string_view text);
