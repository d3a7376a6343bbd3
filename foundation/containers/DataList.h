// Owning record lists with binary search and heap/selection sorts, the sorted integer list and
// the integer range list (sets of integers written as text such as 1-5,7).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

class TStream;

// Negative when Item1 sorts before Item2, 0 when equal, positive when after.
template <class T>
using TDataListCompare = std::int32_t (*)(const T* Item1, const T* Item2);

// A 0-based list of objects that it owns: deleting an item or destroying the list frees it.
// The plain list operations (Delete, Remove, Insert...) move references without freeing them.
// Searches and sorts take any callable with the shape of TDataListCompare, so a comparison
// written as a lambda is inlined into the loop.
template <class T>
class TDataList {
 public:
  TDataList() = default;
  TDataList(const TDataList&) = delete;
  TDataList& operator=(const TDataList&) = delete;
  virtual ~TDataList() { RemoveAll(); }

  // --- the platform list's operations (no freeing) ---
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  T* Items(std::int32_t i) const {
    CheckIndex(i);
    return items_[static_cast<std::size_t>(i)];
  }
  T* operator[](std::int32_t i) const { return Items(i); }
  void SetItems(std::int32_t i, T* p) {
    CheckIndex(i);
    items_[static_cast<std::size_t>(i)] = p;
  }
  std::int32_t Add(T* p) {
    items_.push_back(p);
    return Count() - 1;
  }
  void Insert(std::int32_t i, T* p) {
    if (i < 0 || i > Count()) RaiseListIndexError(i);
    items_.insert(items_.begin() + i, p);
  }
  void Delete(std::int32_t i) {
    CheckIndex(i);
    items_.erase(items_.begin() + i);
  }
  // Removes the first occurrence of p; its former index, -1 when absent.
  std::int32_t Remove(const T* p) {
    auto it = std::find(items_.begin(), items_.end(), p);
    if (it == items_.end()) return -1;
    const auto idx = static_cast<std::int32_t>(it - items_.begin());
    items_.erase(it);
    return idx;
  }
  std::int32_t IndexOf(const T* p) const {
    auto it = std::find(items_.begin(), items_.end(), p);
    return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
  }
  void Exchange(std::int32_t i, std::int32_t j) {
    CheckIndex(i);
    CheckIndex(j);
    std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
  }
  // Unstable sort, as the platform list's quicksort.
  template <class Cmp>
  void Sort(Cmp cmp) {
    std::sort(items_.begin(), items_.end(), [&](const T* a, const T* b) { return cmp(a, b) < 0; });
  }
  // Drops null entries.
  void Pack() { items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end()); }

  // --- owning operations ---
  void DeleteFree(std::int32_t i) {
    T* p = Items(i);
    items_.erase(items_.begin() + i);
    delete p;
  }
  // Removes the first occurrence of p and frees p, whether or not it was listed.
  std::int32_t RemoveFree(T* p) {
    const std::int32_t idx = Remove(p);
    delete p;
    return idx;
  }
  // Frees and removes every item, last first.
  void RemoveAll() {
    while (!items_.empty()) {
      T* p = items_.back();
      items_.pop_back();
      delete p;
    }
  }

  // --- searches on a list sorted ascending by cmp ---
  template <class Cmp>
  std::int32_t Find(const T* item1, Cmp cmp) const {
    return FindPart(item1, cmp, 0, Count() - 1);
  }
  // Index of an item comparing equal to item1 within low..high, -1 if none (upper-middle bisection).
  template <class Cmp>
  std::int32_t FindPart(const T* item1, Cmp cmp, std::int32_t low, std::int32_t high) const {
    CheckBounds(low, high);
    for (;;) {
      if (low == high) return cmp(item1, At(high)) == 0 ? high : -1;
      if (high < low) return -1;
      const std::int32_t mid = low + (high - low + 1) / 2;
      const std::int32_t c = cmp(item1, At(mid));
      if (c == 0) return mid;
      if (c < 0)
        high = mid - 1;
      else
        low = mid + 1;
    }
  }
  template <class Cmp>
  void FindLoc(const T* item1, Cmp cmp, bool& inlist, std::int32_t& location) const {
    FindLocPart(item1, cmp, inlist, location, 0, Count() - 1);
  }
  // inlist and the index of an equal item, or not inlist and the index where item1 belongs.
  template <class Cmp>
  void FindLocPart(const T* item1, Cmp cmp, bool& inlist, std::int32_t& location, std::int32_t low,
                   std::int32_t high) const {
    CheckBounds(low, high);
    while (low <= high) {
      const std::int32_t mid = low + (high - low + 1) / 2;
      const std::int32_t c = cmp(item1, At(mid));
      if (c == 0) {
        inlist = true;
        location = mid;
        return;
      }
      if (c < 0)
        high = mid - 1;
      else
        low = mid + 1;
    }
    inlist = false;
    location = low;
  }

  // --- sorts ---
  template <class Cmp>
  void HeapSort(Cmp cmp) {
    HeapSortTopN(cmp, Count());
  }
  // Sorts items 0..n-1 ascending; later items are untouched. Not stable.
  template <class Cmp>
  void HeapSortTopN(Cmp cmp, std::int32_t n) {
    if (n > Count()) RaiseListIndexError(n - 1);
    if (n < 2) return;
    // Heap positions are 1-based: position p is item p - 1.
    auto siftDown = [&](std::int32_t m, std::int32_t k) {
      while (2 * k <= m) {
        std::int32_t c = 2 * k;
        if (c != m && cmp(At(c - 1), At(c)) <= 0) c = c + 1;
        if (cmp(At(c - 1), At(k - 1)) <= 0) return;
        std::swap(items_[static_cast<std::size_t>(c - 1)], items_[static_cast<std::size_t>(k - 1)]);
        k = c;
      }
    };
    for (std::int32_t k = n / 2; k >= 1; --k) siftDown(n, k);
    for (std::int32_t m = n; m >= 2; --m) {
      std::swap(items_[static_cast<std::size_t>(m - 1)], items_[0]);
      siftDown(m - 1, 1);
    }
  }
  // Moves the n greatest items to the front in descending order; the rest is in no set order.
  template <class Cmp>
  void SelectSortTopN(Cmp cmp, std::int32_t n) {
    if (n > Count()) RaiseListIndexError(n - 1);
    for (std::int32_t i = 1; i <= n; ++i) {
      std::int32_t best = i - 1;
      for (std::int32_t j = i; j < Count(); ++j)
        if (cmp(At(j), At(best)) > 0) best = j;
      std::swap(items_[static_cast<std::size_t>(i - 1)], items_[static_cast<std::size_t>(best)]);
    }
  }
  // Kept for callers of the list's interface; does nothing.
  template <class Cmp>
  void FindTopN(Cmp /*cmp*/, std::int32_t /*n*/) {}

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  T* At(std::int32_t i) const { return items_[static_cast<std::size_t>(i)]; }
  void Erase(std::int32_t i) { items_.erase(items_.begin() + i); }

 private:
  void CheckIndex(std::int32_t i) const {
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
  }
  // A search range must lie inside the list unless it is empty.
  void CheckBounds(std::int32_t low, std::int32_t high) const {
    if (low > high) return;
    if (low < 0) RaiseListIndexError(low);
    if (high >= Count()) RaiseListIndexError(high);
  }

  std::vector<T*> items_;
};

// A boxed integer.
class TInteger {
 public:
  explicit TInteger(std::int32_t tint) : theinteger(tint) {}
  std::int32_t theinteger;
};

// Boxed integers, normally kept in ascending order.
class TIntegerList : public TDataList<TInteger> {
 public:
  // Appends the integers of text separated by ch, in text order. A bad piece raises
  // EConvertError; the pieces before it stay appended.
  void ReadFromDelimString(const std::string& thestring, char ch);
  // Inserts before the first value not less than TheInt.
  void AddInt(std::int32_t TheInt);
  // Index of an item holding theint in the ascending list, -1 if none.
  std::int32_t FindInt(std::int32_t theint) const;
  std::int32_t Int(std::int32_t index) const { return Items(index)->theinteger; }
  // Removes neighbouring repeats.
  void DeleteDuplicates();
  // One value a line, right-aligned in 10 characters; lines end in CR LF.
  void WriteToFile(TStream& F) const;
  // The values joined by ",".
  std::string ListInString() const;
  void EmptyList() { RemoveAll(); }
  // Smallest positive value not listed; sorts the list first.
  std::int32_t FindAvailableInt();
};

// A closed range start..finish.
class TIntegerRange {
 public:
  TIntegerRange(std::int32_t thestart, std::int32_t thefinish) : start(thestart), finish(thefinish) {}
  // "start" when start = finish, else "start-finish".
  std::string Display() const;

  std::int32_t start;
  std::int32_t finish;
};

// By start, then by finish.
std::int32_t CompareRanges(const TIntegerRange* a, const TIntegerRange* b);
// Probe range [x, x] against a list range: 0 when it contains x.
std::int32_t CompareRangeToInteger(const TIntegerRange* probe, const TIntegerRange* r);

// A set of integers held as ranges; in normal form the ranges ascend and neither overlap nor touch.
class TIntegerRangeList : public TDataList<TIntegerRange> {
 public:
  TIntegerRangeList() = default;
  // Reads thestring at once; ReadSuccessful tells whether it parsed.
  TIntegerRangeList(const std::string& thestring, bool cleanup);

  // Parses text such as "1-5,7" and adds its ranges to those present. False on a bad piece,
  // keeping the ranges added before it; on success sorts and, with cleanup, merges.
  bool ReadFromDelimString(const std::string& thestring, bool cleanup);
  // Adds the ranges of a text, all or nothing.
  bool AddFromDelimString(const std::string& thestring, bool cleanup);
  // Removes the integers of a text.
  bool RemoveFromDelimString(const std::string& thestring, bool cleanup);
  std::string Display() const;
  std::int32_t FindInt(std::int32_t theint) const;
  void FindIntLoc(std::int32_t theint, bool& inlist, std::int32_t& location) const;
  void AddRange(std::int32_t start, std::int32_t finish, bool cleanup);
  // Removes the integers start..finish.
  void DeleteRange(std::int32_t start, std::int32_t finish);
  // Merges overlapping and adjacent neighbours of a list sorted by start.
  void CleanUpRanges();
  void SetSameAs(const TIntegerRangeList& otherrange);
  // -1 for an empty list.
  std::int32_t Minimum() const;
  std::int32_t Maximum() const;
  // One range a line; lines end in CR LF.
  void WriteToFile(TStream& F) const;
  std::int32_t CountIntegers() const;

  bool ReadSuccessful = false;

 private:
  void SortAndClean();
};
