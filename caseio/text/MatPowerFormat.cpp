#include "caseio/text/MatPowerFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numtext/DecimalConversion.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperTrimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

bool Starts(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

constexpr const char* kUnitCodes[] = {"UN", "CA", "CC", "CE", "CS", "CT", "FC", "GT", "HY", "IC",
                                      "JE", "NB", "NG", "NH", "NP", "OT", "PS", "PV", "ST", "WT",
                                      "IT", "SC", "DC", "MP", "BA", "CP", "FW", "ES", "HA", "HB",
                                      "HK", "BT", "WS", "W1", "W2", "W3", "W4", "SV"};
constexpr const char* kFuelNames[] = {"unknown", "coal", "dfo",  "geothermal", "hydro", "hydrops", "jetfuel", "ng",
                                      "nuclear", "rfo",  "solar", "wasteheat", "wind",  "wood",    "other"};
}  // namespace

std::string_view CleanMatPowerLine(std::string_view s) {
  std::size_t first = 0;
  while (first < s.size() && static_cast<unsigned char>(s[first]) <= 32) ++first;
  if (first == s.size() || s[first] == '%') return {};
  std::size_t end = s.find(';', first);
  if (end == std::string_view::npos) end = s.size();
  while (end > first && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return s.substr(first, end - first);
}

void PrepareMatPowerLines(std::vector<std::string>& lines) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view clean = CleanMatPowerLine(lines[i]);
    if (clean.empty()) continue;
    std::string cleaned(clean);
    std::replace(cleaned.begin(), cleaned.end(), '\t', ' ');
    lines[kept++] = std::move(cleaned);
  }
  lines.resize(kept);
}

void PrepareMatPowerLineViews(const std::vector<std::string>& lines, std::vector<std::string_view>& views) {
  views.clear();
  views.reserve(lines.size());
  for (const std::string& line : lines) {
    const std::string_view clean = CleanMatPowerLine(line);
    if (!clean.empty()) views.push_back(clean);
  }
}

void SplitMatPowerValues(std::string_view line, std::vector<std::string_view>& values) {
  values.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close != std::string_view::npos) {
        values.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
    }
    const std::size_t start = i;
    while (i < n && !IsBlank(line[i])) ++i;
    values.push_back(line.substr(start, i - start));
  }
}

std::int32_t MatPowerInt(const std::vector<std::string_view>& values, std::size_t column, std::int32_t def) {
  if (column < 1 || column > values.size()) return def;
  std::string_view v = values[column - 1];
  bool neg = false;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    neg = v.front() == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return def;
  std::int64_t acc = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return def;
    acc = acc * 10 + (c - '0');
    if (acc > std::numeric_limits<std::int32_t>::max()) return def;
  }
  return static_cast<std::int32_t>(neg ? -acc : acc);
}

double MatPowerReal(const std::vector<std::string_view>& values, std::size_t column, double def) {
  if (column < 1 || column > values.size()) return def;
  double value = 0;
  if (!detail::ScanInvariantReal(values[column - 1], value) || !std::isfinite(value)) return def;
  return value;
}

bool MatPowerStartsWith(std::string_view line, std::string_view lowerPrefix) {
  if (line.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (Lower(line[i]) != lowerPrefix[i]) return false;
  return true;
}

std::string MatPowerUnquote(std::string_view text) {
  for (char q : {'\'', '"'})
    if (text.size() >= 2 && text.front() == q && text.back() == q) return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

std::string MatPowerUnitTypeCode(int unitType) {
  if (unitType < 0 || unitType > 37) return "OT";
  return kUnitCodes[unitType];
}

std::uint8_t DecodeMatPowerUnitType(std::string_view text) {
  const std::string s = UpperTrimmed(text);
  if (s.empty()) return 0;
  switch (s[0]) {
    case 'B': return Starts(s, "BT") ? 31 : 24;
    case 'C':
      if (Starts(s, "CA")) return 1;
      if (Starts(s, "CE")) return 3;
      if (Starts(s, "CS")) return 4;
      if (Starts(s, "CT")) return 5;
      if (Starts(s, "CP")) return 25;
      return 2;
    case 'D': return 22;
    case 'E': return 27;
    case 'F': return Starts(s, "FW") ? 26 : 6;
    case 'G': return 7;
    case 'H':
      if (Starts(s, "HA")) return 28;
      if (Starts(s, "HB")) return 29;
      if (Starts(s, "HK")) return 30;
      return 8;
    case 'I': return Starts(s, "IT") ? 20 : 9;
    case 'J': return 10;
    case 'M': return 23;
    case 'N':
      if (Starts(s, "NB")) return 11;
      if (Starts(s, "NG")) return 12;
      if (Starts(s, "NH")) return 13;
      return 14;
    case 'O': return 15;
    case 'P': return Starts(s, "PV") ? 17 : 16;
    case 'S':
      if (Starts(s, "SC")) return 21;
      if (Starts(s, "SV")) return 37;
      return 18;
    case 'W':
      if (Starts(s, "WS")) return 32;
      if (Starts(s, "W1")) return 33;
      if (Starts(s, "W2")) return 34;
      if (Starts(s, "W3")) return 35;
      if (Starts(s, "W4")) return 36;
      return 19;
    default: return 0;
  }
}

std::string MatPowerFuelName(int fuelType) {
  if (fuelType < 1 || fuelType > 14) return "unknown";
  return kFuelNames[fuelType];
}

std::uint8_t DecodeMatPowerFuelType(std::string_view text) {
  const std::string s = UpperTrimmed(text);
  if (s.empty()) return 0;
  switch (s[0]) {
    case 'C': return 1;
    case 'D':
    case 'P': return 2;
    case 'G': return Starts(s, "GE") ? 3 : 7;
    case 'H': return (Starts(s, "HYDROP") || Starts(s, "HYDRO P")) ? 5 : 4;
    case 'J': return 6;
    case 'N': return Starts(s, "NU") ? 8 : 7;
    case 'O': return 14;
    case 'R': return 9;
    case 'S': return 10;
    case 'W':
      if (Starts(s, "WA")) return 11;
      if (Starts(s, "WO")) return 13;
      return 12;
    default: return 0;
  }
}
