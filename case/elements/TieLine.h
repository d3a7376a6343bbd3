// Tie records of a bus group: one per element crossing the group's boundary, with the sign
// that turns the metered-end flow into flow out of the group.
#pragma once

#include <cstdint>
#include <vector>

#include "case/base/CaseTypes.h"
#include "objects/core/KsObject.h"

class TTieLine : public TKsObject {
  KS_CLASS(TTieLine, TKsObject)

 public:
  TTieLine() = default;
  TTieLine(TPowerSystem* ps, TBusGroup* group, Ltype tieType, TPSElement* element, bool fromEndMetered,
           std::int32_t dir)
      : ThePS(ps), IsATieLineForThisBusGroup(group), OrgFromEndMetered(fromEndMetered), fdir(dir),
        TheTieLine(element), TieType(tieType) {}

  TPowerSystem* ThePS = nullptr;
  TBusGroup* IsATieLineForThisBusGroup = nullptr;
  bool OrgFromEndMetered = true;
  std::int32_t fdir = 1;
  TPSElement* TheTieLine = nullptr;  // not owned
  Ltype TieType = ac;

  // The power at the metered end (per unit), signed so that a positive value leaves the
  // group; apparent power is unsigned. Multi-terminal DC ties answer 0 until their flows are kept.
  double Flow(TPowerType kind, bool forDCPF) const;
  // Whether the element touches the group (area, zone or substation; never a balancing
  // authority).
  bool TiedToBusGroup(TBusGroup* group) const;
  // The sign that turns the metered-end flow into flow out of the group; it turns round
  // when the metering end moved since the tie was made.
  std::int32_t Dir() const;
  bool Energized() const;
  // The tie element as an AC branch, none for other kinds.
  TTRLine* ACTieLine() const;
  // The bus where the element is metered; none for multi-terminal DC lines.
  TBus* Meter() const;
  // The buses the element joins; false (and none) for a multi-terminal DC line.
  bool TheBuses(TBus*& first, TBus*& second) const;
};

class TAreaTieLine : public TTieLine {
  KS_CLASS(TAreaTieLine, TTieLine)
 public:
  using TTieLine::TTieLine;
};
class TZoneTieLine : public TTieLine {
  KS_CLASS(TZoneTieLine, TTieLine)
 public:
  using TTieLine::TTieLine;
};
class TSubstationTieLine : public TTieLine {
  KS_CLASS(TSubstationTieLine, TTieLine)
 public:
  using TTieLine::TTieLine;
};
class TBalancingAuthorityTieLine : public TTieLine {
  KS_CLASS(TBalancingAuthorityTieLine, TTieLine)
 public:
  using TTieLine::TTieLine;
};

// The tie records of a group, kept in tie order (higher kinds first, then the element's
// lower and higher bus numbers and identifier); owns them.
class TTieLineList {
 public:
  std::vector<TKsOwned<TTieLine>> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  // Position of the element's record (or where it would go); true when it is there.
  bool FindPosByElement(const TPSElement* element, int& position) const;
  void DoSort();
};
