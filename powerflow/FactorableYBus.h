// A stand-alone complex Y-bus that can be ordered by minimum degree with its fill-ins,
// factored in place into L, D and U, and solved, fully or along the factorization path of
// one bus (driving-point impedances, conductance networks).
//
// Calling order: construct with the bus count, DoBuild, DoRefresh (again whenever values
// change), AddFills, Factor, then Forwrd/Backwrd pairs or FastForwardFastBackward.
// After Factor, row k (listed by elimination position of its columns) holds the multipliers
// L(k,j) before its diagonal, the pivot D(k) on it and U(k,j) after it (not divided by the
// pivot): Y = L * D * U' with U'(k,j) = U(k,j) / D(k).
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "powerflow/YBusMatrix.h"

class TPowerSystem;
class TTRLine;

class TYBusMatrixWithFills : public TYBusMatrix {
 public:
  using Cx = std::complex<double>;

  explicit TYBusMatrixWithFills(std::int32_t size);
  ~TYBusMatrixWithFills() override;

  // Empties the matrix and the order; not ordered, not factored.
  void Clear() override;
  std::int32_t RowCount() const { return perInt_.empty() ? 0 : static_cast<std::int32_t>(perInt_.size()) - 1; }
  bool Factored() const { return factored_; }
  bool FillsAdded() const { return fillsAdded_; }
  // The elimination order: entry s (from 1) is the row eliminated s-th.
  const std::vector<std::int32_t>& PerInt() const { return perInt_; }

  // Find-or-insert of element (bus1, bus2) in row bus1; true when inserted.
  bool AddTo(std::int32_t bus1, std::int32_t bus2, ybspnt& p1, ybspnt& p2);
  // Unlinks the elements (bus1, bus2) and (bus2, bus1), each when present.
  void RemoveFrom(std::int32_t bus1, std::int32_t bus2);

  // Rows are the case's buses in array order (their Y-bus positions must match). Dead buses
  // get a unit diagonal and no branch terms when ignoreDeadBuses; the slack's susceptance
  // is lowered by 1e6 when includeSlackShunts, grounding it.
  void DoBuild(TPowerSystem& ps, bool ignoreDeadBuses, bool includeSlackShunts);
  // Values again in the same structure (fill-ins kept); not factored, not ordered.
  void DoRefresh(TPowerSystem& ps, bool ignoreDeadBuses, bool includeSlackShunts);

  void AddFills();
  void ResetPerInt();
  // Lists every row by the position of its columns in the order.
  void SortByColumn();
  // False when a zero pivot occurred (the matrix still counts as factored).
  bool Factor();
  // In place on x indexed by row (index 0 unused).
  bool Forwrd(std::vector<Cx>& x) const;
  // False at once on a zero pivot, the rows processed so far solved.
  bool Backwrd(std::vector<Cx>& x) const;
  // Element (pos, pos) of the inverse, touching only the rows on pos's factorization path;
  // 0 when pos is outside the matrix or it is not ordered and factored. x and inPath are
  // work vectors (grown when short), left cleared.
  Cx FastForwardFastBackward(std::int32_t pos, std::vector<Cx>& x, std::vector<char>& inPath) const;

 private:
  struct TBranchPair {
    TTRLine* line;
    ybspnt fromTo;  // row from, column to
    ybspnt toFrom;  // row to, column from
  };
  void SetValues(TPowerSystem& ps, bool ignoreDeadBuses, bool includeSlackShunts);
  ybspnt FindAnywhere(std::int32_t row, std::int32_t col) const;

  std::vector<std::int32_t> perInt_;
  std::vector<TBranchPair> pairs_;
  bool factored_ = false;
  bool fillsAdded_ = false;
};
