// Minimum-degree ordering, fill-ins and in-place Gaussian elimination on rows of Y-bus
// elements (row lists of ybsrec). The factorable Y-bus and the reduction of a Y-bus to its
// retained buses share these steps; they differ only in the class cap, which rows take part
// and how a small pivot is treated.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "case/base/YBus.h"

namespace sparseelim {

using Cx = std::complex<double>;

// Orders rows 1..n by minimum degree with valence classes 0..classCap (a class per valence,
// the last one holding every larger valence); a new entry goes to the head of its class.
// Rows marked in retained (may be empty) are never picked and do not join classes; they
// take the last places, in the order of retainedList. Fill elements (zero, no partner) are
// created at row heads through storage. order gets n + 1 entries (index 0 unused).
void OrderWithFills(TYBusStorage& storage, std::int32_t n, std::int32_t classCap, const std::vector<char>& retained,
                    const std::vector<std::int32_t>& retainedList, std::vector<std::int32_t>& order);

// Moves every element of oldHeads[r] (r = order[n] .. order[1]) to the front of
// newHeads[its column], relabelled with column r. Applied twice, rows come back in their own
// orientation, each listed by the elimination position of its columns.
void Relink(std::vector<ybspnt>& oldHeads, std::vector<ybspnt>& newHeads, const std::vector<std::int32_t>& order,
            std::int32_t n);

// Both re-linkings through a temporary head array, then the diagonals found again.
void SortRowsByOrder(TYBusStorage& storage, const std::vector<std::int32_t>& order, std::int32_t n);

// Optional quantities carried along an elimination: up to eight real per-bus vectors spread
// by |multiplier| and one complex injection vector (each may be null).
struct TCarried {
  std::vector<std::vector<double>*> real;
  std::vector<Cx>* injections = nullptr;
};

// Eliminates the pivots order[1..count] in place (rows already sorted by the order). With
// floorPivot a pivot magnitude squared below 1e-6 is taken as 1e-6; without it a zero pivot
// makes the answer false and skips that pivot's updates.
bool Eliminate(TYBusStorage& storage, const std::vector<std::int32_t>& order, std::int32_t n, std::int32_t count,
               bool floorPivot, const TCarried* carried);

inline Cx Value(const ybsrec& e) { return {e.G, e.B}; }
inline void SetValue(ybsrec& e, Cx v) {
  e.G = v.real();
  e.B = v.imag();
}

}  // namespace sparseelim
