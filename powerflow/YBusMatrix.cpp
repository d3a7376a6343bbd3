#include "powerflow/YBusMatrix.h"

#include <cmath>

void TYBusMatrix::SetSize(std::int32_t size) {
  Storage.Reset(size < 0 ? 0 : size);
  fSize = size < 0 ? 0 : size;
  fBuilt = false;
}

void TYBusMatrix::Clear() { TYBusMatrixPrimative::Clear(); }

bool TYBusMatrix::Add(std::int32_t bus1, std::int32_t bus2, ybspnt& p1, ybspnt& p2) {
  const bool inserted = Storage.FindOrInsert(bus1, bus2, p1, p2);
  if (inserted && bus1 == bus2) Storage.YbsDg[static_cast<std::size_t>(bus1)] = p1;
  return inserted;
}

void TYBusMatrix::ZeroOut() {
  for (std::size_t r = 1; r < Storage.YbsHd.size(); ++r)
    for (ybspnt e = Storage.YbsHd[r]; e; e = e->Next) e->G = e->B = 0;
}

bool TYBusMatrix::GetNanPos(std::int32_t& aRow, std::int32_t& aCol) const {
  for (std::size_t r = 1; r < Storage.YbsHd.size(); ++r)
    for (ybspnt e = Storage.YbsHd[r]; e; e = e->Next)
      if (std::isnan(e->G) || std::isnan(e->B)) {
        aRow = static_cast<std::int32_t>(r);
        aCol = e->Col;
        return true;
      }
  return false;
}
