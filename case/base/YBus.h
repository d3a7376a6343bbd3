// The case's bus admittance matrix (Y-bus) records and the mismatch arrays. They live with
// the case model because branches change their own entries in place when a tap, a phase or
// a status changes, and buses read their rows; the power flow builds and solves them.
#pragma once

#include <cstdint>
#include <vector>

#include "case/base/StableArena.h"
#include "foundation/containers/KsComplex.h"

// One stored position of the matrix. Rows are singly linked by ascending column; the
// element at the transposed position is the partner (none for the diagonal and fill-ins).
struct ybsrec {
  std::int32_t Col = 0;  // Y-bus position (from 1) of the bus at the other end
  double G = 0;
  double B = 0;
  void* JacLink = nullptr;  // bus-Jacobian block built from this entry
  void* BPLink = nullptr;   // B' matrix element
  void* BPPLink = nullptr;  // B'' matrix element
  ybsrec* Next = nullptr;
  ybsrec* Partner = nullptr;
  float GcosBsin = 0;
  float BcosGsin = 0;
};
using ybspnt = ybsrec*;

// Row heads and diagonals by bus position (index 0 unused). The elements live in a pool
// owned here, so an element's address stays valid while the matrix exists.
class TYBusStorage {
 public:
  std::vector<ybspnt> YbsHd;
  std::vector<ybspnt> YbsDg;
  bool YBusBuilt = false;

  // Rows for positions 1..count, all empty; earlier elements are freed.
  void Reset(std::int32_t count);
  // Frees every element and row; YBusBuilt becomes false.
  void Destroy();
  std::int32_t RowCount() const { return YbsHd.empty() ? 0 : static_cast<std::int32_t>(YbsHd.size()) - 1; }
  // A new zero element of the column with nil links, owned by the storage.
  ybspnt NewElement(std::int32_t col);
  // Finds the element of column col in row row or inserts a zero one in column order;
  // true when it inserted. previous is the element before it (null at the row head).
  // A row outside 1..RowCount answers false with both outputs null.
  bool FindOrInsert(std::int32_t row, std::int32_t col, ybspnt& element, ybspnt& previous);
  // The element of column col in row row, or null.
  ybspnt Find(std::int32_t row, std::int32_t col) const;
  // Sets JacLink of every element to null (when the bus Jacobian goes away).
  void ClearRowMarks();

 private:
  TStableArena<ybsrec> pool_;
};

// A 2x2 block of the bus Jacobian, made from (a, b, c, d) row by row and stored column by
// column (a, c, b, d).
struct TBlock2x2 {
  float v[4] = {0, 0, 0, 0};
  static constexpr TBlock2x2 Make(float a, float b, float c, float d) { return TBlock2x2{{a, c, b, d}}; }
  constexpr float At(int row, int col) const { return v[col * 2 + row]; }
};

// Four accumulators cleared together.
struct TFourDoubles {
  double a = 0, b = 0, c = 0, d = 0;
};

// Mismatch (and, after a solve, correction) of each bus by Y-bus position from 1:
// re the active part, im the reactive part. Index 0 is unused.
using BusComplex = std::vector<Complex>;
