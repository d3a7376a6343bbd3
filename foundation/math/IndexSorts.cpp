#include "foundation/math/IndexSorts.h"

#include <algorithm>

#include "foundation/containers/KsVector.h"

namespace {

// The heap sort of the index vector; before(a, b) tells whether item a sorts before item b.
template <class Before>
void HeapSortIndex(int count, TKsIVector& idx, Before before) {
  count = std::min(count, idx.Count());
  if (count < 2) return;
  std::int32_t* v = idx.Vector();  // v[1..count]

  int k = 1;
  while (k < count && !before(v[k + 1], v[k])) ++k;
  if (k == count) return;

  int l = count / 2 + 1;
  int r = count;
  for (;;) {
    std::int32_t t;
    if (l > 1) {
      t = v[--l];
    } else {
      t = v[r];
      v[r] = v[1];
      if (--r == 1) {
        v[1] = t;
        return;
      }
    }
    int i = l;
    int j = 2 * l;
    while (j <= r) {
      if (j < r && before(v[j], v[j + 1])) ++j;
      if (!before(t, v[j])) break;
      v[i] = v[j];
      i = j;
      j *= 2;
    }
    v[i] = t;
  }
}

template <class Vector>
void SortByValues(int count, bool ascending, TKsIVector& idx, const Vector& values) {
  if (ascending)
    HeapSortIndex(count, idx, [&](std::int32_t a, std::int32_t b) { return values.Get(a) < values.Get(b); });
  else
    HeapSortIndex(count, idx, [&](std::int32_t a, std::int32_t b) { return values.Get(a) > values.Get(b); });
}

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// The locale's collation as the system uses it for names: letters compare without regard to
// case first; when asked to regard case, a lower-case letter then sorts before its capital.
int CollateCompare(const std::string& a, const std::string& b, bool caseSensitive) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (!caseSensitive) return 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool lowerA = a[i] >= 'a' && a[i] <= 'z';
    const bool lowerB = b[i] >= 'a' && b[i] <= 'z';
    if (a[i] != b[i]) return lowerA && !lowerB ? -1 : (lowerB && !lowerA ? 1 : 0);
  }
  return 0;
}

}  // namespace

void HeapSortIndexByReal(int count, bool ascending, TKsIVector& idx, const TKsDVector& values) {
  SortByValues(count, ascending, idx, values);
}

void HeapSortIndexByInt(int count, bool ascending, TKsIVector& idx, const TKsIVector& values) {
  SortByValues(count, ascending, idx, values);
}

void HeapSortIndexByText(int count, bool descending, TKsIVector& idx, const std::vector<std::string>& texts,
                         bool caseSensitive) {
  static const std::string empty;
  auto text = [&](std::int32_t i) -> const std::string& {
    return (i >= 0 && static_cast<std::size_t>(i) < texts.size()) ? texts[static_cast<std::size_t>(i)] : empty;
  };
  if (descending)
    HeapSortIndex(count, idx, [&](std::int32_t a, std::int32_t b) {
      return CollateCompare(text(a), text(b), caseSensitive) > 0;
    });
  else
    HeapSortIndex(count, idx, [&](std::int32_t a, std::int32_t b) {
      return CollateCompare(text(a), text(b), caseSensitive) < 0;
    });
}
