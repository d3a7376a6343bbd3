// Shared pieces of the field tables of one-bus devices (generators, loads): the power base of
// shown values, first-letter choices, and the values of the device's bus.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/groups/Substation.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/EnvironmentOptions.h"

namespace ks_device_fields {

// Shown powers are per unit times this; before the options are read the usual 100 MVA.
inline double PowerBase() {
  const double b = GetSystemMVABaseInPowerUnits();
  return b > 0 ? b : 100.0;
}
inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The first character of the trimmed, upper-cased text; 0 for a blank text.
inline char FirstLetter(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return 0;
}

inline TPowerSystem* CaseOf(const TPSShuntObject& d) { return d.TheBus ? d.TheBus->BusPS : nullptr; }
// The case's DC power-flow mode and whether values saved before an LP OPF may be restored.
inline bool DCMode(const TPSShuntObject& d) {
  const TPowerSystem* ps = CaseOf(d);
  return ps && ps->DCPFMode();
}
inline bool SavedLP(const TPSShuntObject& d) {
  const TPowerSystem* ps = CaseOf(d);
  return ps && ps->LPOPFRestoreAble;
}
inline bool Consolidated(const TPSShuntObject& d) {
  const TPowerSystem* ps = CaseOf(d);
  return ps && ps->ConsolidationStatus == cstConsolidated;
}
// The bus and ID the user knows: those from before consolidation while consolidated.
inline const TBus* DeviceBus(const TPSShuntObject& d) { return Consolidated(d) && d.OrigBus ? d.OrigBus : d.TheBus; }
inline std::string DeviceID(const TPSShuntObject& d) { return Consolidated(d) && d.OrigBus ? d.OrigID : d.fID; }

inline std::int32_t BusNumOf(const TPSShuntObject& d) { return DeviceBus(d) ? DeviceBus(d)->fnum : 0; }
inline std::string BusNameOf(const TPSShuntObject& d) { return DeviceBus(d) ? DeviceBus(d)->fname : std::string(); }
inline bool HasBus(const TPSShuntObject& d) { return d.TheBus != nullptr; }
inline double BusVpu(const TPSShuntObject& d) { return d.TheBus ? d.TheBus->fvolt : 0.0; }
inline double BusKV(const TPSShuntObject& d) { return d.TheBus ? d.TheBus->fvolt * d.TheBus->fnomvoltage : 0.0; }
inline double BusNomKV(const TPSShuntObject& d) { return d.TheBus ? d.TheBus->fnomvoltage : 0.0; }
inline double BusMargCost(const TPSShuntObject& d) { return d.TheBus ? d.TheBus->fMWMarginalCost : 0.0; }
inline std::int32_t IslandNumberOf(const TPSShuntObject& d) {
  return d.TheBus && d.TheBus->pIsland ? d.TheBus->pIsland->fNumber : 0;
}
inline const TSubstation* SubstationOf(const TPSShuntObject& d) {
  return DeviceBus(d) ? DeviceBus(d)->fSubstation : nullptr;
}
inline std::int32_t SubNumberOf(const TPSShuntObject& d) { return SubstationOf(d) ? SubstationOf(d)->fnum : 0; }
inline std::string SubNameOf(const TPSShuntObject& d) { return SubstationOf(d) ? SubstationOf(d)->fname : std::string(); }
inline std::string SubIDOf(const TPSShuntObject& d) { return SubstationOf(d) ? SubstationOf(d)->fSubID : std::string(); }

// A bus field the device shows as its bus shows it.
template <TSGFieldType F>
std::string BusFieldText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const TBus* bus = DeviceBus(static_cast<const TPSShuntObject&>(o));
  return bus ? bus->SGGetFieldObj(F, 0, digits, rod) : std::string();
}
template <TSGFieldType F>
double BusFieldValue(const TKsObject& o, std::int32_t, bool& valid) {
  const TBus* bus = DeviceBus(static_cast<const TPSShuntObject&>(o));
  valid = bus != nullptr;
  return bus ? bus->SGGetValueObj(F, 0, otPresent, valid) : 0.0;
}

// Bid points of a device's curve by location (point location + 1); locations grow to 50.
inline std::int32_t BidMaxLoc(TKsObjectClass, IKsDataModel*) { return 50; }
template <class T>
bool HasBidPoint(const TKsObject& o, std::int32_t loc) {
  float mw = 0, cost = 0;
  return loc >= 0 && TGenBid::BidValue(static_cast<const T&>(o).bids, loc + 1, mw, cost) != nullptr;
}
template <class T>
double BidMWAt(const T& d, std::int32_t loc) {
  float mw = 0, cost = 0;
  return TGenBid::BidValue(d.bids, loc + 1, mw, cost) ? mw * PowerBase() : 0.0;
}
// The MW of a point that does not exist yet adds it; a price only changes an existing point.
template <class T>
void SetBidMWAt(T& d, std::int32_t loc, double v) {
  if (loc >= 0 && loc < 1000) TGenBid::SetBidPointMW(&d, d.bids, loc + 1, static_cast<float>(v / PowerBase()));
}
template <class T>
double BidPriceAt(const T& d, std::int32_t loc) {
  float mw = 0, cost = 0;
  return TGenBid::BidValue(d.bids, loc + 1, mw, cost) ? cost : 0.0;
}
template <class T>
void SetBidPriceAt(T& d, std::int32_t loc, double v) {
  if (loc >= 0) TGenBid::SetBidPointCost(d.bids, loc + 1, static_cast<float>(v));
}

}  // namespace ks_device_fields
