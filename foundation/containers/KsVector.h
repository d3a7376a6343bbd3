// Growable 1-based typed vectors: the arrays behind every per-bus, per-branch and
// per-object value of the system, its index lists and orderings, and its object lists.
//
// Positions run 1..Count. Reads outside that range give the element's zero value and
// writes, inserts, deletes and exchanges outside it do nothing. Hot loops read and write
// the storage directly: Vector()[k] is position k for k in 1..Count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/KsComplex.h"
#include "platform/SysUtils.h"

class TStream;

enum TSortDirection { sdLowToHigh = 0, sdHighToLow = 1 };

// What a self-sorting vector does with a value it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// Negative when Item1 sorts before Item2, 0 when equal, positive when after.
using TKsVectorSortCompare = int (*)(void* Item1, void* Item2);

class EVectorError : public Exception {
  using Exception::Exception;
};

// Count, capacity and growth shared by every element class.
class TKsVectorBase {
 public:
  TKsVectorBase() = default;
  TKsVectorBase(const TKsVectorBase&) = delete;
  TKsVectorBase& operator=(const TKsVectorBase&) = delete;
  virtual ~TKsVectorBase() = default;

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }

  // Lowering the count deletes the trailing positions one by one through Delete, so that
  // derived classes see each removal; raising it exposes the slots as they are.
  void SetCount(int Value);
  // Sets the count with no per-element work, raising the capacity when needed.
  void SetCountFast(int NewCount);
  // Grows when full; returns the vector itself.
  TKsVectorBase* Expand();

  virtual void Grow();
  virtual void SetCapacity(int Value) = 0;
  virtual void Clear();
  virtual void Delete(int Index) = 0;

  // Raises EVectorError with Msg, its "%d" replaced by Data.
  [[noreturn]] static void Error(const std::string& Msg, int Data);

  // When true, Put beyond the end first extends the vector with zero values.
  bool AutoSize = false;

 protected:
  int FCount = 0;
  int FCapacity = 0;
};

// The table logic of one element type. Derived is the element class: appends made on a
// caller's behalf (automatic sizing, copies, loads) go through Derived's own Add.
template <class Derived, class T>
class TKsTypedVector : public TKsVectorBase {
 public:
  using ElementType = T;

  explicit TKsTypedVector(int InitSize = 0);
  TKsTypedVector(int InitSize, bool tAutoSize);
  // A derived class whose Clear or Delete does more must clear in its own destructor.
  ~TKsTypedVector() override;

  // The storage: Vector()[k] is position k, 1 <= k <= Count. Slot 0 exists but is unused;
  // a vector of capacity 0 has no storage (null).
  T* Vector() { return FVector; }
  const T* Vector() const { return FVector; }

  T Get(int Index) const { return (Index >= 1 && Index <= FCount) ? FVector[Index] : T{}; }
  void Put(int Index, T Value) {
    if (AutoSize)
      while (FCount < Index) self().Add(T{});
    if (Index >= 1 && Index <= FCount) FVector[Index] = Value;
  }
  int Add(T Value) {
    if (FCount == FCapacity) Grow();
    FVector[++FCount] = Value;
    return FCount;
  }
  void Insert(int Index, T Value);
  void Delete(int Index) override;
  void Exchange(int Index1, int Index2);
  void SetCapacity(int Value) override;

  // Removes every element equal to the zero value, keeping the order of the rest.
  void Pack();
  bool IsEqualTo(const Derived* VectorB) const;
  // Clears DestVector and appends every element to it in order.
  void CopyTo(Derived* DestVector) const;
  void ClearAndFill(int InitSize);

  // Stream form: optional 4-byte count, then every element little-endian in the class's
  // width. Load reads setSize elements when useSetSize is true, else the count first; a
  // count that does not fit the bytes left raises EReadError before anything is allocated.
  void Load(TStream& S, bool useSetSize, int setSize);
  void Store(TStream& S, bool includeCount) const;

  static std::unique_ptr<Derived> CreateAndFill(int InitSize, bool tAutoSize);
  static std::unique_ptr<Derived> CopyCreate(const Derived& TheSource, bool tAutoSize);
  static std::unique_ptr<Derived> CreateAndLoad(bool tAutoSize, TStream& S, bool useSetSize,
                                                int setSize);

 protected:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }
  // Appends n values read from S (n * sizeof(T) bytes are known to remain).
  void LoadValues(TStream& S, int n);

  T* FVector = nullptr;
};

class TKsIVector;

// What the integer, word and real vectors share: value search, zeroing and orderings.
template <class Derived, class T>
class TKsOrderedVector : public TKsTypedVector<Derived, T> {
 public:
  using TKsTypedVector<Derived, T>::TKsTypedVector;

  int IndexOf(T Value) const;  // 0 if absent
  void ZeroOut();
  int GetMinPos() const;  // first position of the smallest element, 0 when empty
  int GetMaxPos() const;  // first position of the largest element, 0 when empty
  bool Sorted(bool LowToHigh) const;
  void Sort(bool LowToHigh);
  // Index becomes the positions in value order; the vector is left as it is.
  void GetOrder(bool LowToHigh, TKsIVector& Index) const;
};

// 32-bit signed integers: index lists, permutations and orderings.
class TKsIVector : public TKsOrderedVector<TKsIVector, std::int32_t> {
 public:
  using TKsOrderedVector::TKsOrderedVector;

  // With IsOrdered the vector is taken as ascending and searched by bisection; -1 if absent.
  int FindFirst(std::int32_t TheValue, bool IsOrdered) const;
  void Remove(std::int32_t aValue, bool IsOrdered);
  // Position of Value in an ascending vector, 0 if absent.
  int IndexOfSorted(std::int32_t Value) const;
  // Position at which Value belongs in an ascending vector.
  int InsertSortedIndex(std::int32_t Value) const;
  bool NonZero() const;
  int NumberZero() const;
  bool IsAllNonZero() const;
  void ScalarMultiply(std::int32_t TheScalar);  // wraps on overflow
  std::int32_t Sum() const;                     // wraps on overflow
};

// 16-bit unsigned integers: compact per-element codes.
class TKsWVector : public TKsOrderedVector<TKsWVector, std::uint16_t> {
 public:
  using TKsOrderedVector::TKsOrderedVector;

  bool NonZero() const;
  int NumberZero() const;
  double Sum() const;
  int FindFirst(std::uint16_t TheValue, bool IsOrdered, bool OrGreaterThan) const;
  // Values at the key vector's positions, 0 for positions outside 1..Count; no count.
  void StoreWithKey(TStream& S, const TKsIVector& TheKeyVector) const;
  void LoadWithKey(TStream& S, int TheCount, const TKsIVector& TheKeyVector);
};

// 8-bit unsigned integers.
class TKsByteVector : public TKsTypedVector<TKsByteVector, std::uint8_t> {
 public:
  using TKsTypedVector::TKsTypedVector;

  bool Sorted(bool LowToHigh) const;
  void Sort(bool LowToHigh);
  // The index holds positions as bytes, so only vectors of up to 255 elements are ordered.
  void GetOrder(bool LowToHigh, TKsByteVector& Index) const;
};

// Booleans, one byte each.
class TKsBVector : public TKsTypedVector<TKsBVector, bool> {
 public:
  using TKsTypedVector::TKsTypedVector;

  // Kept for callers of the object vector's signature; flags have no order to sort by.
  void Sort(TKsVectorSortCompare Compare);

 private:
  friend class TKsTypedVector<TKsBVector, bool>;
  void LoadValues(TStream& S, int n);
};

// What the double and single vectors share: statistics, norms, searches and orderings.
// Results given as double are double for both; arithmetic on singles runs in double.
template <class Derived, class T>
class TKsRealVector : public TKsOrderedVector<Derived, T> {
 public:
  using TKsOrderedVector<Derived, T>::TKsOrderedVector;

  // Writes positions 1..Count into DestVector's storage without changing its count.
  void CopyToSameSize(Derived* DestVector) const;

  T ValueInterpolate(float Index) const;
  int FindFirst(T TheValue, bool IsOrdered, bool OrGreaterThan) const;
  float FindOrderedInterpolate(T TheValue, bool& TooSmall, bool& TooLarge) const;
  int RoundSmallToZero(T aSmallValue);
  bool NonZero() const;
  int NumberZero(double aTol) const;
  void ScalarMultiply(double TheScalar);
  void Negate();
  void Increment(T aIncValue);
  double Sum() const;
  double Average() const;
  double StandardDeviation() const;
  double Norm2() const;
  double NormInfinity() const;
  void Normalize();
  void NormalizeInfinityNorm();
  T FirstValue() const { return this->Get(1); }
  T LastValue() const { return this->Get(this->FCount); }
  void VectorStats(double& local_Avg, double& local_SD, double& local_MinValue,
                   double& local_MaxValue, int& local_MinPos, int& local_MaxPos) const;
  T GetMinValue(int& MinPos) const;
  T GetMaxValue(int& MaxPos, bool UseAbs) const;
  int GetNanPos() const;
};

class TKsSVector;

// Doubles, with an optional self-sorting mode.
class TKsDVector : public TKsRealVector<TKsDVector, double> {
 public:
  using TKsRealVector::TKsRealVector;

  bool KeepSorted() const { return fKeepSorted; }
  void SetKeepSorted(bool Value);
  TSortDirection SortDirection() const { return fSortDirection; }
  void SetSortDirection(TSortDirection Value);
  TDuplicates Duplicates() const { return fDuplicates; }
  void SetDuplicates(TDuplicates Value) { fDuplicates = Value; }

  // While sorted, Add keeps the order and applies Duplicates; Insert and Put raise.
  int Add(double Value);
  void Insert(int Index, double Value);
  void Put(int Index, double Value);
  // The unchecked insertion beneath Insert and the sorted Add.
  void InsertAt(int Index, double Value) { TKsTypedVector::Insert(Index, Value); }
  // Bisection in the sort direction; Index is the match or where V belongs.
  bool Find(double V, int& Index) const;

  using TKsTypedVector::CopyTo;
  void CopyTo(TKsSVector* DestVector) const;  // rounds each value to single

  void ApplyOrder(const TKsIVector* Index);
  int GetNumberEqualZero(double tol) const;
  int GetMaxPosStartAt(int startingPos) const;
  void GetMinMaxValues(double& local_minValue, double& local_MaxValue) const;
  void VectorAdd(const TKsDVector* aIncVector);
  void VectorAddScaled(const TKsDVector* aIncVector, double aScalar);
  void VectorSubtract(const TKsDVector* aDecVector);
  double DotProduct(const TKsDVector* OtherVector) const;
  double Correlation(const TKsDVector* aOtherKsD) const;
  double Correlation(const TKsDVector* aOtherKsD, double aAvg, double aSD) const;
  double Correlation(const TKsDVector* aOtherKsD, double aAvg, double aSD, double aOtherAvg,
                     double aOtherSD) const;
  void PushFromVectorToArray(std::vector<double>& MyDoubleArray, int StartVectorIndex) const;
  void PullFromArrayToVector(const std::vector<double>& MyDoubleArray, int StartVectorIndex);

 private:
  friend class TKsTypedVector<TKsDVector, double>;
  void LoadValues(TStream& S, int n);

  bool fKeepSorted = false;
  TSortDirection fSortDirection = sdLowToHigh;
  TDuplicates fDuplicates = dupIgnore;
};

// Singles: the compact form of results stored in bulk.
class TKsSVector : public TKsRealVector<TKsSVector, float> {
 public:
  using TKsRealVector::TKsRealVector;

  using TKsTypedVector::CopyTo;
  void CopyTo(TKsDVector* DestVector) const;  // widens

  // Values at the key vector's positions, 0 for positions outside 1..Count; no count.
  void StoreWithKey(TStream& S, const TKsIVector& TheKeyVector) const;
  void LoadWithKey(TStream& S, int TheCount, const TKsIVector& TheKeyVector);
  // Store that answers 0 when done, 1 when memory ran out, 2 on any other failure.
  std::uint16_t StoreWithMemoryCheck(TStream& S, bool includeCount) const;
};

// Complex doubles, ordered by modulus wherever an order is asked for.
class TKsDCVector : public TKsTypedVector<TKsDCVector, KsDComplex> {
 public:
  using TKsTypedVector::TKsTypedVector;

  int IndexOf(const KsDComplex& Value) const;  // equal in both parts
  // Overwrites DestVector in place when it already holds Count elements.
  void CopyTo(TKsDCVector* DestVector) const;
  bool Sorted(bool LowToHigh) const;
  void Sort(bool LowToHigh);
  void ZeroOut();
  // Zeroes elements whose squared modulus is below aSmallValue (a squared threshold).
  int RoundSmallToZero(double aSmallValue);
  void ScalarMultiply(double TheScalar);
  // Adds the other vector element by element over positions 1..Count.
  void VectorAddSelf(const TKsDCVector* aKsDCVector);
  KsDComplex Sum() const;
  // Equality in both parts; with OrGreaterThan, the first modulus not below |TheValue|.
  int FindFirst(const KsDComplex& TheValue, bool IsOrdered, bool OrGreaterThan) const;
  // Largest real or imaginary magnitude, each weighted by ScalarVector when it has Count
  // elements; a NaN part stops the scan with HasNan and its position.
  double GetMaxPart(int& local_Pos, bool& HasNan, const TKsDVector* ScalarVector) const;
  int GetMinPos() const;
  int GetMaxPos() const;
};

// Frees one object referenced by an object vector or matrix that owns its objects.
using TKsObjectDisposer = void (*)(void* Item);

template <class U>
void KsDisposeAs(void* Item) {
  delete static_cast<U*>(Item);
}

// Untyped references (objects or raw pointers): the base of the typed object lists. The
// vector does not own its references; only FreeAllObjects and the calls built on it free
// the referenced objects, through ObjectDisposer (e.g. &KsDisposeAs<TBus>) unless a derived
// list overrides FreeAllObjects.
class TKsVector : public TKsTypedVector<TKsVector, void*> {
 public:
  using TKsTypedVector::TKsTypedVector;

  // Appends, or returns the position already holding TheObj when duplicates are not allowed.
  int Add(void* TheObj, bool allowDuplicates = true);
  int IndexOf(void* Item) const;
  int FindFirst(void* TheObj) const;  // -1 if absent
  // Deletes the first occurrence; returns its former position, 0 if absent.
  int Remove(void* Item);

  // Frees every referenced object, last position first, leaving empty entries. Raises
  // EAbstractError, freeing nothing, when objects are held but no disposer is set.
  virtual void FreeAllObjects();
  void FreeAllObjectsAndClear();
  void ClearAndFill(int InitSize, bool FirstDeleteObjects);
  // Removes the empty entries, keeping the order of the rest (one forward pass).
  void QuickPack();

  // Quicksort of positions 1..Count; not stable.
  void Sort(TKsVectorSortCompare Compare);
  bool IsSortedCheck(TKsVectorSortCompare Compare) const;
  // Bisection in a vector sorted by compare without duplicates: the position of an equal
  // element or -1, and in InsertPosition where theObject belongs.
  int GetIndexWithInsertPosSorted(TKsVectorSortCompare compare, void* theObject,
                                  int& InsertPosition) const;
  // Sorted, duplicate-free insertion: the position of the equal element or of the new one.
  virtual int InsertSorted(TKsVectorSortCompare compare, void* theObject, bool& wasInserted);

  TKsObjectDisposer ObjectDisposer = nullptr;
};

// A fixed-size table of references, rows and columns 1-based. When it owns its objects,
// destroying it frees every referenced object through the disposer given at creation.
class TKsFullMatrixObject {
 public:
  // Raises EAbstractError when asked to own objects without a disposer to free them.
  TKsFullMatrixObject(int initRows, int initCols, bool tOwnsObjects,
                      TKsObjectDisposer disposer = nullptr);
  TKsFullMatrixObject(const TKsFullMatrixObject&) = delete;
  TKsFullMatrixObject& operator=(const TKsFullMatrixObject&) = delete;
  ~TKsFullMatrixObject();

  int RowCount() const { return fnRows; }
  int ColCount() const { return fnCols; }
  // Nothing outside the table.
  void* getObject(int aRow, int aCol) const;
  // Ignored outside the table; the replaced reference is not freed.
  void setObject(int aRow, int aCol, void* newObject);

 private:
  int fnRows;
  int fnCols;
  std::vector<std::unique_ptr<TKsVector>> fRows;
  bool fOwnsObjects;
  TKsObjectDisposer fDisposer;
};

// First-in-first-out queue of references with a cheap pop and clear; frees nothing.
class TFastQueue {
 public:
  void* Push(void* AItem);  // returns AItem
  // The oldest item, removed; raises the list index error when the queue is empty.
  void* Pop();
  // The oldest item, kept; raises the list index error when the queue is empty.
  void* Peek() const;
  int Count() const { return fCount; }
  void Clear();

 private:
  std::vector<void*> fRing;  // circular buffer, size a power of two
  std::size_t fHead = 0;     // slot of the oldest item
  int fCount = 0;
};
