// Fuel and unit (prime mover) type codes of generators: display and MATPOWER texts, parsing,
// cycling, choice lists, the old fuel codes of early case files and EPC turbine types.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "case/elements/Gen.h"
#include "platform/StrUtils.h"

namespace {
constexpr std::uint8_t kLastFuel = 14;
constexpr std::uint8_t kLastUnit = 37;
constexpr std::uint8_t kOtherUnit = 15;

constexpr std::array<std::string_view, kLastFuel + 1> kFuelTexts = {
    "Unknown",    "Coal",       "Distillate Fuel Oil (Diesel,FO1,FO2,FO4)", "Geothermal", "Hydro",
    "Hydro Pumped Storage",     "Jet Fuel",   "Natural Gas", "Nuclear",    "Residual Fuel Oil (FO5, FO6)",
    "Solar",      "Waste Heat", "Wind",       "Wood or Wood Waste",         "Other"};
constexpr std::array<std::string_view, kLastFuel + 1> kFuelMatPower = {
    "unknown", "coal",  "dfo",       "geothermal", "hydro", "hydrops", "jetfuel", "ng",
    "nuclear", "rfo",   "solar",     "wasteheat",  "wind",  "wood",    "other"};
constexpr std::array<std::string_view, kLastUnit + 1> kUnitTexts = {
    "UN (Unknown)",
    "CA (Combined Cycle Steam Part)",
    "CC (Combined Cycle Generic)",
    "CE (Compressed Air Storage)",
    "CS (Combined Cycle Single Shaft)",
    "CT (Combined Cycle Combustion Turbine Part)",
    "FC (Fuel Cell)",
    "GT (Gas Turbine)",
    "HY (Hydro)",
    "IC (Internal Combustion)",
    "JE (Jet Engine)",
    "NB (ST - Boiling Water Nuclear Reactor)",
    "NG (ST - Graphite Nuclear Reactor)",
    "NH (ST - High Temperature Gas Nuclear Reactor)",
    "NP (ST - Pressurized Water Nuclear Reactor)",
    "OT (Other)",
    "PS (Hydro Pumped Storage)",
    "PV (Photovoltaic)",
    "ST (Steam Turbine)",
    "WT (Wind Turbine)",
    "IT (Internal Combustion Turbo Charged)",
    "SC (Synchronous Condenser)",
    "DC (represents DC ties)",
    "MP (Motor/Pump)",
    "BA (Energy Storage, Battery)",
    "CP (Energy Storage, Concentrated Solar Power)",
    "FW (Energy Storage, Flywheel)",
    "ES (Energy Storage, Other)",
    "HA (Hydrokinetic, Axial Flow Turbine)",
    "HB (Hydrokinetic, Wave Buoy)",
    "HK (Hydrokinetic, Other)",
    "BT (Turbines Used in a Binary Cycle, including those used for geothermal applications)",
    "WS (Wind Turbine, Offshore)",
    "W1 (Wind Turbine, Type 1)",
    "W2 (Wind Turbine, Type 2)",
    "W3 (Wind Turbine, Type 3)",
    "W4 (Wind Turbine, Type 4)",
    "SV (Static Var Compensator)"};

// Old fuel codes (files before version 65) and today's, both ways.
constexpr std::uint8_t kFromOldFuel[] = {0, 1, 7, 4, 5, 8, 2, 10, 12, 14};
constexpr std::uint8_t kToOldFuel[] = {0, 1, 6, 9, 3, 4, 6, 2, 5, 6, 7, 9, 8, 9, 9};

struct TCodePair {
  std::uint8_t from, to;
};
constexpr TCodePair kEPCToUnit[] = {{0, 0},   {1, 18},  {2, 1},   {3, 5},   {4, 2},   {5, 8},   {6, 9},
                                    {7, 20},  {11, 7},  {12, 10}, {13, 4},  {14, 21}, {20, 19}, {21, 33},
                                    {22, 34}, {23, 35}, {24, 36}, {31, 17}, {40, 22}, {41, 23}};
constexpr std::uint8_t kUnitToEPC[kLastUnit + 1] = {0,  2,  4,  99, 13, 3,  99, 11, 5,  6,  12, 99, 99,
                                                    99, 99, 99, 5,  31, 1,  20, 7,  14, 40, 41, 99, 99,
                                                    99, 99, 99, 99, 99, 99, 20, 21, 22, 23, 24, 99};

std::string Upper(const std::string& text) { return UpperCase(Trim(text)); }
bool Begins(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

std::string TGen::GetGenFuelTypeString(std::uint8_t code) {
  return std::string(code <= kLastFuel ? kFuelTexts[code] : kFuelTexts[0]);
}

std::string TGen::GetGenFuelTypeStringMatPower(std::uint8_t code) {
  return std::string(code <= kLastFuel ? kFuelMatPower[code] : kFuelMatPower[0]);
}

std::uint8_t TGen::DecodeGenFuelTypeString(const std::string& text) {
  const std::string s = Upper(text);
  if (s.empty()) return 0;
  switch (s[0]) {
    case 'C': return 1;
    case 'D':
    case 'P': return 2;
    case 'G': return Begins(s, "GE") ? 3 : 7;
    case 'H': return Begins(s, "HYDROP") || Begins(s, "HYDRO P") ? 5 : 4;
    case 'J': return 6;
    case 'N': return Begins(s, "NU") ? 8 : 7;
    case 'O': return 14;
    case 'R': return 9;
    case 'S': return 10;
    case 'W': return Begins(s, "WA") ? 11 : (Begins(s, "WO") ? 13 : 12);
    default: return 0;
  }
}

std::uint8_t TGen::NextFuelType(std::uint8_t code) { return code >= kLastFuel ? 0 : static_cast<std::uint8_t>(code + 1); }

void TGen::LoadGenFuelType(std::vector<std::string>& items) {
  items.assign(kFuelTexts.begin(), kFuelTexts.end());
}

std::uint8_t TGen::UpdateGenFuelTypeKSBVersion65(std::uint8_t oldFuel) {
  return oldFuel < std::size(kFromOldFuel) ? kFromOldFuel[oldFuel] : oldFuel;
}

std::uint8_t TGen::GenFuelTypeConvertToOldFormat(std::uint8_t newFuel) {
  return newFuel < std::size(kToOldFuel) ? kToOldFuel[newFuel] : newFuel;
}

std::string TGen::GetGenUnitTypeString(std::uint8_t code) {
  return std::string(code <= kLastUnit ? kUnitTexts[code] : kUnitTexts[kOtherUnit]);
}

std::uint8_t TGen::DecodeGenUnitTypeString(const std::string& text) {
  const std::string s = Upper(text);
  if (s.empty()) return 0;
  const char second = s.size() > 1 ? s[1] : ' ';
  switch (s[0]) {
    case 'B': return second == 'T' ? 31 : 24;
    case 'C':
      switch (second) {
        case 'A': return 1;
        case 'E': return 3;
        case 'S': return 4;
        case 'T': return 5;
        case 'P': return 25;
        default: return 2;
      }
    case 'D': return 22;
    case 'E': return 27;
    case 'F': return second == 'W' ? 26 : 6;
    case 'G': return 7;
    case 'H': return second == 'A' ? 28 : (second == 'B' ? 29 : (second == 'K' ? 30 : 8));
    case 'I': return second == 'T' ? 20 : 9;
    case 'J': return 10;
    case 'M': return 23;
    case 'N': return second == 'B' ? 11 : (second == 'G' ? 12 : (second == 'H' ? 13 : 14));
    case 'O': return 15;
    case 'P': return second == 'V' ? 17 : 16;
    case 'S': return second == 'C' ? 21 : (second == 'V' ? 37 : 18);
    case 'W':
      switch (second) {
        case 'S': return 32;
        case '1': return 33;
        case '2': return 34;
        case '3': return 35;
        case '4': return 36;
        default: return 19;
      }
    default: return 0;
  }
}

std::uint8_t TGen::NextUnitType(std::uint8_t code) { return code >= kLastUnit ? 0 : static_cast<std::uint8_t>(code + 1); }

void TGen::LoadGenUnitTypeMinusUnknown(std::vector<std::string>& items) {
  items.assign(kUnitTexts.begin() + 1, kUnitTexts.end());
}

std::uint8_t TGen::ConvertEPCTurbineTypeToKestromUnitType(std::uint8_t turbineType) {
  for (const TCodePair& p : kEPCToUnit)
    if (p.from == turbineType) return p.to;
  return kOtherUnit;
}

std::uint8_t TGen::ConvertKestromUnitTypeToEPCTurbineType(std::uint8_t unitType) {
  return unitType <= kLastUnit ? kUnitToEPC[unitType] : 0;
}
