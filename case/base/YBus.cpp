#include "case/base/YBus.h"

void TYBusStorage::Reset(std::int32_t count) {
  pool_.Clear();
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) + 1 : 1;
  YbsHd.assign(n, nullptr);
  YbsDg.assign(n, nullptr);
  YBusBuilt = false;
}

void TYBusStorage::Destroy() {
  pool_.Clear();
  YbsHd.clear();
  YbsDg.clear();
  YBusBuilt = false;
}

ybspnt TYBusStorage::NewElement(std::int32_t col) {
  ybspnt e = pool_.New();
  e->Col = col;
  return e;
}

bool TYBusStorage::FindOrInsert(std::int32_t row, std::int32_t col, ybspnt& element, ybspnt& previous) {
  element = nullptr;
  previous = nullptr;
  if (row < 1 || row > RowCount()) return false;
  ybspnt cur = YbsHd[static_cast<std::size_t>(row)];
  while (cur && cur->Col < col) {
    previous = cur;
    cur = cur->Next;
  }
  if (cur && cur->Col == col) {
    element = cur;
    return false;
  }
  element = NewElement(col);
  element->Next = cur;
  if (previous)
    previous->Next = element;
  else
    YbsHd[static_cast<std::size_t>(row)] = element;
  return true;
}

ybspnt TYBusStorage::Find(std::int32_t row, std::int32_t col) const {
  if (row < 1 || row > RowCount()) return nullptr;
  for (ybspnt cur = YbsHd[static_cast<std::size_t>(row)]; cur && cur->Col <= col; cur = cur->Next)
    if (cur->Col == col) return cur;
  return nullptr;
}

void TYBusStorage::ClearRowMarks() {
  if (!YBusBuilt) return;
  for (std::size_t r = 1; r < YbsHd.size(); ++r)
    for (ybspnt e = YbsHd[r]; e; e = e->Next) e->JacLink = nullptr;
}
