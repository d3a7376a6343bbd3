// A stand-alone Y-bus that an analysis builds for itself (driving-point impedances,
// conductance matrices), with the same element records as the case's Y-bus.
#pragma once

#include <cstdint>

#include "case/elements/MonitoredElements.h"

class TYBusMatrix : public TYBusMatrixPrimative {
 public:
  // Rows 1..size, all empty.
  void SetSize(std::int32_t size);
  // Frees every element, then empties the rows.
  void Clear() override;
  // The element (bus1, bus2), inserted with zero value in column order when missing: true
  // when inserted; p2 is the element before it (null at the row head).
  bool Add(std::int32_t bus1, std::int32_t bus2, ybspnt& p1, ybspnt& p2);
  // Zero G and B in every element.
  void ZeroOut();
  // The first element (rows in order, each row in list order) whose G or B is not a number;
  // row and column are left alone when there is none.
  bool GetNanPos(std::int32_t& aRow, std::int32_t& aCol) const;
};
