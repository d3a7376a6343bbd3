// Heap sorts that reorder an index vector (1-based item numbers) by the values the items
// point to; the values themselves are never touched. Not stable; an index vector already in
// order costs one pass and no writes.
#pragma once

#include <string>
#include <vector>

class TKsIVector;
class TKsDVector;

// Orders idx[1..count] so that values[idx[i]] ascends (or descends). Item numbers outside
// the values read as 0; count is limited to idx's count.
void HeapSortIndexByReal(int count, bool ascending, TKsIVector& idx, const TKsDVector& values);
void HeapSortIndexByInt(int count, bool ascending, TKsIVector& idx, const TKsIVector& values);
// The same by texts[idx[i]] (0-based positions; outside them the empty text), in the
// locale's collation, with or without regard to case.
void HeapSortIndexByText(int count, bool descending, TKsIVector& idx, const std::vector<std::string>& texts,
                         bool caseSensitive);
