// The object vector, the object matrix and the fast queue.
#include "foundation/containers/KsVector.h"

#include "foundation/containers/KsVectorImpl.h"

namespace {

[[noreturn]] void RaiseNoDisposer() { throw EAbstractError("Abstract Error"); }

}  // namespace

template class TKsTypedVector<TKsVector, void*>;

int TKsVector::Add(void* TheObj, bool allowDuplicates) {
  if (!allowDuplicates) {
    const int k = IndexOf(TheObj);
    if (k > 0) return k;
  }
  return TKsTypedVector::Add(TheObj);
}

int TKsVector::IndexOf(void* Item) const {
  for (int k = 1; k <= FCount; ++k)
    if (FVector[k] == Item) return k;
  return 0;
}

int TKsVector::FindFirst(void* TheObj) const {
  const int k = IndexOf(TheObj);
  return k > 0 ? k : -1;
}

int TKsVector::Remove(void* Item) {
  const int k = IndexOf(Item);
  if (k > 0) Delete(k);
  return k;
}

void TKsVector::FreeAllObjects() {
  if (ObjectDisposer == nullptr) {
    for (int k = 1; k <= FCount; ++k)
      if (FVector[k] != nullptr) RaiseNoDisposer();
    return;
  }
  for (int k = FCount; k >= 1; --k) {
    void* p = FVector[k];
    FVector[k] = nullptr;
    if (p != nullptr) ObjectDisposer(p);
  }
}

void TKsVector::FreeAllObjectsAndClear() {
  FreeAllObjects();
  Clear();
}

void TKsVector::ClearAndFill(int InitSize, bool FirstDeleteObjects) {
  if (FirstDeleteObjects)
    FreeAllObjectsAndClear();
  else
    Clear();
  if (InitSize > 0) SetCapacity(InitSize);
  for (int k = 0; k < InitSize; ++k) Add(nullptr);
}

void TKsVector::QuickPack() {
  int kept = 0;
  for (int k = 1; k <= FCount; ++k)
    if (FVector[k] != nullptr) FVector[++kept] = FVector[k];
  SetCount(kept);
}

namespace {

// Quicksort of a[L..R]. The scans are kept inside L..R so that an inconsistent comparison
// can only give a poor order, never a read outside the vector.
void QuickSort(void** a, int L, int R, TKsVectorSortCompare Compare) {
  int i;
  do {
    i = L;
    int j = R;
    void* const P = a[L + (R - L) / 2];
    do {
      while (i < R && Compare(a[i], P) < 0) ++i;
      while (j > L && Compare(a[j], P) > 0) --j;
      if (i <= j) {
        void* t = a[i];
        a[i] = a[j];
        a[j] = t;
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSort(a, L, j, Compare);
    L = i;
  } while (i < R);
}

}  // namespace

void TKsVector::Sort(TKsVectorSortCompare Compare) {
  if (FVector == nullptr || FCount == 0) return;
  QuickSort(FVector, 1, FCount, Compare);
}

bool TKsVector::IsSortedCheck(TKsVectorSortCompare Compare) const {
  for (int k = 1; k < FCount; ++k)
    if (Compare(FVector[k], FVector[k + 1]) > 0) return false;
  return true;
}

int TKsVector::GetIndexWithInsertPosSorted(TKsVectorSortCompare compare, void* theObject,
                                           int& InsertPosition) const {
  if (FCount == 0 || theObject == nullptr) {
    InsertPosition = 1;
    return -1;
  }
  if (compare(theObject, FVector[FCount]) > 0) {
    InsertPosition = FCount + 1;
    return -1;
  }
  if (compare(theObject, FVector[1]) < 0) {
    InsertPosition = 1;
    return -1;
  }
  int lo = 1;
  int hi = FCount;
  int m = lo + (hi - lo) / 2;
  while (compare(theObject, FVector[m]) != 0 && lo < hi) {
    if (compare(FVector[m], theObject) > 0)
      hi = m;
    else
      lo = m + 1;
    m = lo + (hi - lo) / 2;
  }
  if (compare(theObject, FVector[m]) == 0) {
    InsertPosition = m;
    return m;
  }
  InsertPosition = compare(FVector[m], theObject) > 0 ? m : m + 1;
  return -1;
}

int TKsVector::InsertSorted(TKsVectorSortCompare compare, void* theObject, bool& wasInserted) {
  wasInserted = false;
  if (theObject == nullptr) return -1;
  int pos = 0;
  const int found = GetIndexWithInsertPosSorted(compare, theObject, pos);
  if (found > 0) return found;
  Insert(pos, theObject);
  wasInserted = true;
  return pos;
}

// --- TKsFullMatrixObject ---

TKsFullMatrixObject::TKsFullMatrixObject(int initRows, int initCols, bool tOwnsObjects,
                                         TKsObjectDisposer disposer)
    : fnRows(initRows > 0 ? initRows : 0),
      fnCols(initCols > 0 ? initCols : 0),
      fOwnsObjects(tOwnsObjects),
      fDisposer(disposer) {
  if (fOwnsObjects && fDisposer == nullptr) RaiseNoDisposer();
  fRows.reserve(static_cast<std::size_t>(fnRows));
  for (int r = 0; r < fnRows; ++r) {
    fRows.push_back(std::make_unique<TKsVector>(fnCols));
    for (int c = 0; c < fnCols; ++c) fRows.back()->Add(nullptr);
  }
}

TKsFullMatrixObject::~TKsFullMatrixObject() {
  if (!fOwnsObjects) return;
  for (auto& row : fRows) {
    void** cells = row->Vector();
    for (int c = 1; c <= row->Count(); ++c) {
      void* p = cells[c];
      cells[c] = nullptr;
      if (p != nullptr) fDisposer(p);
    }
  }
}

void* TKsFullMatrixObject::getObject(int aRow, int aCol) const {
  if (aRow < 1 || aRow > fnRows) return nullptr;
  return fRows[static_cast<std::size_t>(aRow - 1)]->Get(aCol);
}

void TKsFullMatrixObject::setObject(int aRow, int aCol, void* newObject) {
  if (aRow < 1 || aRow > fnRows) return;
  fRows[static_cast<std::size_t>(aRow - 1)]->Put(aCol, newObject);
}

// --- TFastQueue ---

void* TFastQueue::Push(void* AItem) {
  const std::size_t size = fRing.size();
  if (static_cast<std::size_t>(fCount) == size) {
    // Unroll the ring into a block twice as large, oldest first.
    std::vector<void*> grown(size == 0 ? 16 : size * 2);
    for (std::size_t k = 0; k < size; ++k) grown[k] = fRing[(fHead + k) & (size - 1)];
    fRing.swap(grown);
    fHead = 0;
  }
  fRing[(fHead + static_cast<std::size_t>(fCount)) & (fRing.size() - 1)] = AItem;
  ++fCount;
  return AItem;
}

void* TFastQueue::Pop() {
  if (fCount == 0) RaiseListIndexError(-1);
  void* item = fRing[fHead];
  fHead = (fHead + 1) & (fRing.size() - 1);
  --fCount;
  return item;
}

void* TFastQueue::Peek() const {
  if (fCount == 0) RaiseListIndexError(-1);
  return fRing[fHead];
}

void TFastQueue::Clear() {
  fCount = 0;
  fHead = 0;
}
