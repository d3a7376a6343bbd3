// The general sparse real matrix of the network solutions: linked row lists of element objects
// that carry first the matrix values and, after factorization, the LU factors; Tinney ordering
// with symbolic fill-in, row-wise LU and (path-restricted) substitution.
// Callers walk Head/next, read diag, keep element references and link partners through sym,
// so the storage fields are public. Elements live in a pool per matrix and never move.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TKsDVector;
class TKsIVector;
class TKsBVector;
class TTextFile;
class TMathUnitIntegerList;

// One stored element.
struct TMatEle {
  std::int32_t row = 0;
  std::int32_t col = 0;
  double value = 0.0;
  TMatEle* sym = nullptr;   // partner at (col, row)
  TMatEle* next = nullptr;  // next element of the same row list
  std::int32_t testInt = 0;

  // Adds tvalue here and to the partner, which must exist.
  void IncLocSym(double tvalue) {
    value += tvalue;
    sym->value += tvalue;
  }
};

// One row of a factorization path.
struct TFPathEle {
  std::int32_t num = 0;
  TFPathEle* next = nullptr;
  TFPathEle* prev = nullptr;
};

namespace detail {
// Chunked store handing out objects with stable addresses; freed objects are reused through
// their `next` link, so building and tearing down rows or paths does not reach the heap.
template <class T>
class TChunkPool {
 public:
  TChunkPool() = default;
  TChunkPool(const TChunkPool&) = delete;
  TChunkPool& operator=(const TChunkPool&) = delete;

  T* New() {
    T* p = free_;
    if (p != nullptr) {
      free_ = p->next;
    } else {
      if (cur_ == end_) NewChunk();
      p = cur_++;
    }
    *p = T{};
    return p;
  }
  void Free(T* p) {
    p->next = free_;
    free_ = p;
  }

 private:
  void NewChunk() {
    std::size_t size = chunks_.empty() ? 64 : chunkSize_;
    if (!chunks_.empty() && chunkSize_ < 65536) chunkSize_ *= 2;
    chunks_.push_back(std::make_unique<T[]>(size));
    cur_ = chunks_.back().get();
    end_ = cur_ + size;
  }
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t chunkSize_ = 128;
  T* cur_ = nullptr;
  T* end_ = nullptr;
  T* free_ = nullptr;
};
// The orderings eliminate through a compact copy of the graph when the pattern allows it;
// tests switch this off to compare with the plain walk of the row lists.
extern bool gSparMatActiveGraph;
}  // namespace detail

// The elements of one matrix. Every structural change of a row list over this pool bumps
// Stamp, which tells the factorization that its compiled pattern is out of date; every value
// change made through the matrix or its row lists bumps Values, which tells the substitutions
// that their packed copy of the factors is.
class TMatElePool {
 public:
  TMatEle* Create(std::int32_t trow, std::int32_t tcol, double tvalue) {
    TMatEle* e = pool_.New();
    e->row = trow;
    e->col = tcol;
    e->value = tvalue;
    return e;
  }
  TMatEle* QCreate(std::int32_t trow, std::int32_t tcol) { return Create(trow, tcol, 0.0); }
  void Free(TMatEle* e) { pool_.Free(e); }

  std::uint64_t Stamp = 1;
  std::uint64_t Values = 1;

 private:
  detail::TChunkPool<TMatEle> pool_;
};

// One row (or, inside the reordering, one column) list. Owns its elements: they go back to the
// pool when removed or when the list is destroyed.
class TSparMatLL {
 public:
  explicit TSparMatLL(TMatElePool& pool) : pool_(&pool) {}
  ~TSparMatLL();
  TSparMatLL(const TSparMatLL&) = delete;
  TSparMatLL& operator=(const TSparMatLL&) = delete;

  int Count() const;
  // At the head.
  TMatEle* Add(TMatEle* p);
  // After Tail.
  TMatEle* AddAtEnda(TMatEle* p);
  // Before the first element whose column is >= p's column.
  TMatEle* AddSortedbyCol(TMatEle* p);
  // Unlinks and frees the first element of column tcol. A diag or partner link to it is
  // cleared, so nothing is left pointing at the freed element from this row or its partner.
  bool RemoveByCol(std::int32_t tcol);
  TMatEle* SetValue(std::int32_t trow, std::int32_t tcol, double tvalue, bool insert, bool sorted,
                    bool inc);
  void LoadSWRbyCol(TKsDVector& SWR) const;
  void UnloadSWRbyCol(TKsDVector& SWR);
  void LoadBSWRbyCol(TKsBVector& BSWR) const;
  void UnloadBSWRbyCol(TKsBVector& BSWR) const;
  void ZeroOut();
  void Negate();
  double Sum() const;
  void Write(TTextFile& F) const;

  TMatElePool& Pool() const { return *pool_; }

  TMatEle* Head = nullptr;
  TMatEle* diag = nullptr;
  TMatEle* Tail = nullptr;
  std::uint8_t FillPriority = 0;

 private:
  friend class TSparMat;
  // Forgets the elements without freeing them (they have moved to other lists, or the pool is
  // about to release them all).
  void Detach() {
    Head = Tail = nullptr;
    ++pool_->Stamp;
  }

  TMatElePool* pool_;
};

using TSparMatLLList = std::vector<std::unique_ptr<TSparMatLL>>;

class TSparMat {
  // First among the members, so that it outlives the row lists that give elements back to it.
  TMatElePool pool_;
  detail::TChunkPool<TFPathEle> pathPool_;

 public:
  // CreateKnownSize: order tn (0 when tn <= 0) with n+1 empty row slots.
  TSparMat(std::int32_t tn, std::int32_t tTheMatrixType);
  // A matrix with OrigSparMat's elements (rows 1..n, list order), then ordered with fill-in.
  static std::unique_ptr<TSparMat> CreateCopy(const TSparMat& OrigSparMat);
  virtual ~TSparMat();
  TSparMat(const TSparMat&) = delete;
  TSparMat& operator=(const TSparMat&) = delete;

  // ---- storage
  std::int32_t n() const { return fn; }
  void SetN(std::int32_t NewN);
  // Row list 0..n; other indices raise the list index error.
  TSparMatLL& Row(std::int32_t RowIndex) const;
  TMatEle* NewEle(std::int32_t trow, std::int32_t tcol, double tvalue) {
    return pool_.Create(trow, tcol, tvalue);
  }
  TMatEle* QNewEle(std::int32_t trow, std::int32_t tcol) { return pool_.QCreate(trow, tcol); }
  TMatElePool& Pool() { return pool_; }

  void SMInitializeSWR();
  void SMInitColumn();
  void SMDeleteAllColumns();
  void SMReset();
  bool SMSetDiag();
  TMatEle* SMAdd(std::int32_t trow, std::int32_t tcol, double tvalue, bool sorted);
  void SMInitSym(std::int32_t trow, std::int32_t tcol, TMatEle*& sym1, TMatEle*& sym2);
  bool SMRemove(std::int32_t trow, std::int32_t tcol);
  TMatEle* SMSetValue(std::int32_t trow, std::int32_t tcol, double tvalue, bool insert, bool sorted,
                      bool inc);
  TMatEle* SMSetValueSym(std::int32_t trow, std::int32_t tcol, double tvalue, bool insert,
                         bool sorted, bool inc);
  double SMGetValue(std::int32_t trow, std::int32_t tcol) const;
  double SMGetValueDiag(std::int32_t trow) const { return SMGetValue(trow, trow); }
  TMatEle* SMGetMatrixElement(std::int32_t trow, std::int32_t tcol) const;
  TMatEle* SMGetMatrixDiagElement(std::int32_t trow) const { return SMGetMatrixElement(trow, trow); }
  void SMSetSymPointers();
  void SMZeroOut();
  void SMNegate();
  void SMSetDiagValues(double TheValue);
  int SMCount() const;
  bool SMReadFromDisk(const std::string& FileName);

  // ---- text dumps to an open text file; a failed line raises EWriteError
  void SMWrite(TTextFile& F) const;
  void SMWriteMatlab(TTextFile& F, const std::string& Name, int Width, int Decimals, bool Filter,
                     double Threshold) const;
  void SMWriteMatlabInExpNot(TTextFile& F, const std::string& Name, int Precision, int Digits,
                             bool Filter, double Threshold) const;
  // Creates or overwrites the file: "row,col,value" lines, the value in exponent form.
  void DumpToFile(const std::string& FileName) const;

  // ---- ordering and fill-in
  void SMAddFillTinney2();
  void SMAddFillNoOrdering();
  void SMAddFillGivenOrder(const TKsIVector& Order);
  // A minimum-degree pivot order of the pattern (of A + A^T), for SMAddFillGivenOrder. On large
  // meshed networks it needs about half the work of the Tinney order; callers that rely on the
  // Tinney order itself (held-back rows, pivot positions they keep, zero pivots corrected by
  // position) keep SMAddFillTinney2. The matrix is not changed.
  void SMMinimumDegreeOrder(TKsIVector& Order) const;
  // Adds the fill-ins that eliminating row p creates; p must already be marked in Ordered.
  void SMAddFillForRow(std::int32_t p, TKsBVector& Ordered, TKsBVector& Marks);
  void SMOrderRows();
  void SMChangeLinkType(TSparMatLLList& OldHead, TSparMatLLList& NewHead);

  // ---- numeric factorization and substitution
  int SMFactor(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos);
  int SMFactorAndCorrectZerosOnDiagonal(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos,
                                        TKsIVector* ZeroDiagonalIndexList);
  int SMFactorGeneralFunction(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos,
                              bool CorrectZeroDiagonal, TKsIVector* ZeroDiagonalIndexList);
  int SMFactorObs(bool InitialIter, const TKsIVector& isPseudoIndex, std::int32_t& local_ErrorRow,
                  std::int32_t& local_ErrorPos, TKsIVector& ZeroDiagonalIndexList);
  void SMForwrdKsD(TKsDVector& B);
  void SMForwrdKsDObs(const TKsIVector* ZeroDiagonalIndexList, TKsDVector& B);
  void SMBackwrdKsD(TKsDVector& B, std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos);
  void SMMultiplyKsD(const TKsDVector& X, TKsDVector& B) const;
  // The substitutions work from a copy of the factors packed by the factorization, refreshed
  // after any value change made through the matrix or its row lists. A caller that writes
  // factor values straight into elements and then solves without refactoring calls this first.
  void SMFactorValuesChanged() { ++pool_.Values; }

  // ---- factorization paths
  void SMFactorPathBuild(const TMathUnitIntegerList* RowList);
  void SMFactorPathAdd(std::int32_t TheRow, bool Initialize);
  void SMFactorPathDestroy();
  void SMFastForwrdKsD(TKsDVector& B, bool BuildFactorPath, const TMathUnitIntegerList* RowList);
  void SMFastBackwrdKsD(TKsDVector& B);

  // ---- transposition and diagonal repair
  void SMTranspose(bool Factored);
  void SMCheckDiagonal(int& DiagonalZeros);
  void SMCheckDiagonalSEObs(int& DiagonalZeros, std::vector<TMatEle*>& ZeroDiagonalIndexList);
  void SMCheckDiagonalForFault();
  void SMRemoveLowerTriangularMatrix();

  // ---- fields
  TSparMatLLList fRow;
  std::int32_t fn = 0;
  std::unique_ptr<TKsIVector> RowPerm;
  std::unique_ptr<TSparMatLLList> Column;
  std::unique_ptr<TKsDVector> SWR;
  bool SWRInitialized = false;
  TFPathEle* FPathHD = nullptr;
  TFPathEle* FPathEnd = nullptr;
  std::unique_ptr<TKsBVector> InPath;
  bool SMBuilt = false;
  bool SMFactored = false;
  bool SMTransposed = false;
  bool SymPointersSet = false;
  std::int32_t TheMatrixType = 0;

 private:
  struct TPlan;
  TPlan& Plan(bool CheckOrder = true);
  TPlan& CheckedPlan();
  void CheckColumns() const;
  // Reorders the rows (setting the diagonals too when asked); false when it could not set them.
  bool OrderRows(bool SetDiag);
  void OrderRowsAndSetDiag();
  void EnsureRowPerm();
  void GivenOrderSteps();
  TPlan& SolvePlan(bool CheckOrder);
  double UsablePivot(TPlan& p, std::int32_t k);
  int FactorRows(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos, int Mode,
                 TKsIVector* ZeroDiagonalIndexList, const TKsIVector* isPseudoIndex);
  void CheckDiagonalWith(double Repair, bool Count, int& DiagonalZeros,
                         std::vector<TMatEle*>* ZeroList);
  void WriteMatlabLines(TTextFile& F, const std::string& Name, bool Filter, double Threshold,
                        int Width, int Decimals, bool ExpNot) const;

  std::unique_ptr<TPlan> plan_;
};
