#include "powerflow/solution/AngleProcessing.h"

#include <cmath>
#include <map>
#include <numbers>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kLimit = 160 * kPi / 180;
constexpr std::string_view kPwrSys = "PwrSys";

// What one island's angles look like (single precision, as they are compared).
struct TIslandAngles {
  bool positive = false;
  float maxPositive = 0, minPositive = 0;
  bool nonPositive = false;
  float minNonPositive = 0, maxNonPositive = 0;
  double shift = 0;
  bool grouped = false;
};

bool Counts(const TBus* bus) { return bus && bus->fstatus != 0 && bus->pIsland && bus->pIsland->fViable; }

std::string Degrees(double radians) { return FloatToStrWidth(radians * 180 / kPi, 6, 1); }
std::string Caption(const char* key) { return pflog::Caption(kPwrSys, key); }
}  // namespace

void PostProcessVoltageAngles(TPowerSystem& ps) {
  bool beyond = false;
  for (std::int32_t i = 1; i <= ps.lvbus() && !beyond; ++i)
    beyond = Counts(ps.Bus(i)) && std::fabs(ps.Bus(i)->fangle) > kLimit;
  if (!beyond) return;

  std::map<const TIsland*, TIslandAngles> islands;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    const TBus* bus = ps.Bus(i);
    if (!Counts(bus)) continue;
    TIslandAngles& s = islands[bus->pIsland];
    const float a = static_cast<float>(bus->fangle);
    if (a > 0) {
      if (s.positive) {
        s.maxPositive = std::max(s.maxPositive, a);
        s.minPositive = std::min(s.minPositive, a);
      } else {
        s.positive = true;
        s.maxPositive = s.minPositive = a;
      }
    } else if (s.nonPositive) {
      s.minNonPositive = std::min(s.minNonPositive, a);
      s.maxNonPositive = std::max(s.maxNonPositive, a);
    } else {
      s.nonPositive = true;
      s.minNonPositive = s.maxNonPositive = a;
    }
  }

  bool anyShift = false;
  for (const TIsland* island = ps.Islands; island; island = island->next) {
    auto it = islands.find(island);
    if (!island->fViable || it == islands.end()) continue;
    TIslandAngles& s = it->second;
    if (s.positive && s.nonPositive) {
      const float gapAtPi = static_cast<float>(2 * kPi) - (s.maxPositive - s.minNonPositive);
      const float gapAtZero = s.minPositive - s.maxNonPositive;
      if (gapAtZero > gapAtPi) {
        s.grouped = true;
        s.shift = -(s.minPositive + s.maxNonPositive + 2 * kPi) / 2;
      } else if ((s.minNonPositive < -kLimit) != (s.maxPositive > kLimit)) {
        s.shift = -(static_cast<double>(s.maxPositive) + s.minNonPositive) / 2;
      }
    } else if (s.nonPositive) {
      if (s.minNonPositive < -kLimit) s.shift = -(static_cast<double>(s.minNonPositive) + s.maxNonPositive) / 2;
    } else if (s.positive) {
      if (s.maxPositive > kLimit) s.shift = -(static_cast<double>(s.maxPositive) + s.minPositive) / 2;
    }
    if (s.shift == 0) continue;
    anyShift = true;
    const std::string slack = island->slack ? island->slack->whoAmI(idNameNum, 0) : std::string();
    const TColor red = clRed;
    if (s.grouped) {
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveGrouped:1") + slack, red, clWhite);
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveGrouped:2"), red, clWhite);
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveGrouped:3"), red, clWhite);
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveGrouped:4") + Degrees(s.shift) +
                         Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveGrouped:5"),
                     red, clWhite);
    } else {
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveMoved:1") + slack, red, clWhite);
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveMoved:2") +
                         (s.shift > 0 ? "-" : "+") + FloatToStrWidth(160, 6, 1) + ".  ",
                     red, clWhite);
      pflog::Colored(Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveMoved:3") + Degrees(s.shift) +
                         Caption("KsT_Log_WarningBusanglesintheislandcontainingslackbusHaveMoved:4"),
                     red, clWhite);
    }
  }
  if (!anyShift) return;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!Counts(bus)) continue;
    const TIslandAngles& s = islands[bus->pIsland];
    if (!s.grouped && s.shift == 0) continue;
    if (s.grouped && static_cast<float>(bus->fangle) < 0) bus->fangle += 2 * kPi;
    bus->fangle += s.shift;
    bus->ToRectangular();
  }
}
