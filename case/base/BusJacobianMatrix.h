// The sparse Newton Jacobian of one case: one 2x2 single-precision block per bus pair the
// Y-bus couples, plus the pairs remote regulation needs, plus the fill-ins of its own
// factorization. It orders the buses to limit fill-in, factors in place into block LU
// factors, solves against a mismatch vector, turns its factors into those of the transpose,
// and solves along the factorization paths of a few buses only.
//
// What the blocks hold is the power flow's business: it fills them after the structure is
// built and reports the form through SetStatus. Records never move once made (Y-bus elements
// and buses keep direct links to them): they come from an arena owned by the matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "case/base/StableArena.h"
#include "case/base/YBus.h"

class TPowerSystem;
struct TSparseVectorElement;
struct SWRJacBlock;
enum CoorType : std::uint8_t;

// One 2x2 block stored column by column: ul, ll (first variable), ur, lr (second variable).
struct JacBlock {
  float ul = 0, ll = 0, ur = 0, lr = 0;
};

// One stored entry: the block, the entry at the transposed position, the next entry of the
// row and the column's bus position.
struct BJacRec {
  JacBlock b;
  BJacRec* sym = nullptr;
  BJacRec* next = nullptr;
  std::int32_t col = 0;
};
using BJacPnt = BJacRec*;

// Zero determinants are replaced (never raised) by these, each where its step uses it.
inline constexpr double kJacFactorZeroDet = 5e-6;
inline constexpr double kJacBackZeroDet = 5e-7;
inline constexpr double kJacPathZeroDet = 2e-6;
// The text logged (with the row, width 5) when back substitution meets a zero determinant.
inline constexpr const char* kMsgZeroDeterminant = "Zero determinant in back substitution in row ";

class TBusJacobianMatrix {
 public:
  explicit TBusJacobianMatrix(std::int32_t size = 0, TPowerSystem* ps = nullptr);
  ~TBusJacobianMatrix();
  TBusJacobianMatrix(const TBusJacobianMatrix&) = delete;
  TBusJacobianMatrix& operator=(const TBusJacobianMatrix&) = delete;

  // Frees every record (clearing the links buses and Y-bus elements keep to them); with
  // clearVectors also empties the per-row vectors and the size becomes 0.
  void Clear(bool clearVectors);
  void ClearAndSetSize(std::int32_t newSize);
  std::int32_t Size() const { return fSize; }
  bool HasBeenBuilt() const { return fSize > 0; }
  bool Built() const { return fBuilt; }
  // Row head and diagonal record of a bus position; null outside 1..Size.
  BJacPnt Head(std::int32_t index) const;
  BJacPnt Diag(std::int32_t index) const;
  const std::vector<BJacPnt>& DiagVector() const { return fDiag; }
  // The bus position eliminated index-th; 0 outside 1..Size.
  std::int32_t PermVector(std::int32_t index) const;
  TPowerSystem* Case() const { return PS; }

  // Structure from the case's Y-bus and regulation, ordered, with fill-ins.
  void BuildAndAddFills();
  // Structure from a given Y-bus only (no remote regulation), ordered, with fill-ins.
  void BuildFromYBus(const TYBusStorage& ybus);
  // The ordering and fill-in step.
  void AddFills();
  // Moves every record of the rows named by perm (taken from n down to 1) of oldHead to the
  // head of newHead's row named by its column, its column becoming the row it came from.
  void ChangeLinkType(std::int32_t n, const std::vector<std::int32_t>& perm, std::vector<BJacPnt>& oldHead,
                      std::vector<BJacPnt>& newHead);

  // Structure pieces: a record appended at the end of a row, a record pushed at the head of
  // a row, a sym pair pushed at the heads of two rows.
  BJacPnt AppendRecord(std::int32_t row, std::int32_t col);
  BJacPnt PushRecord(std::int32_t row, std::int32_t col);
  BJacPnt PushSymPair(std::int32_t row, std::int32_t col);
  // The record of column col in row row, or null.
  BJacPnt Find(std::int32_t row, std::int32_t col) const;
  // Sets every block of every row to zero.
  void ZeroBlocks();

  void SetStatus(bool newFactored, bool newTransposed, CoorType newJacobianType);
  bool Factored() const { return fFactored; }
  bool Transposed() const { return fTransposed; }
  CoorType JacobianType() const;
  void SetFactored(bool v) { fFactored = v; }
  void SetTransposed(bool v) { fTransposed = v; }
  void SetJacobianType(CoorType t);

  // Block LU in place with a dense work row of doubles (at least Size+1 blocks).
  void BFactor(std::vector<SWRJacBlock>& swr, bool& jFactored);
  // Factors and forward-substitutes b in the same pass.
  void BFactorF(std::vector<SWRJacBlock>& swr, BusComplex& b, bool& jFactored);
  void BForwrd(BusComplex& b) const;
  // Back substitution with the diagonal solves; a zero pivot sets hasZeroDeterminantError
  // and, when asked, logs the row.
  void BBackwrd(BusComplex& b, bool showErrorMessages, bool& hasZeroDeterminantError) const;
  // The matrix (or, with factored, its factors) becomes that of the transpose.
  void Transpose(bool factored);

  // Second-variable component at buspos2 of the solution for a unit right-hand side in the
  // second equation of buspos, along the two factorization paths only. inPath has a mark
  // per bus position (all false on entry and on return).
  double BFastForwrdBackwrd(std::int32_t buspos, std::int32_t buspos2, BusComplex& b,
                            std::vector<std::uint8_t>& inPath) const;
  // Forward substitution along the path of buspos only, then a full back substitution.
  void BFastForwrdFullBackwrd(std::int32_t buspos, BusComplex& b, std::vector<std::uint8_t>& inPath) const;
  // Sparse right-hand side busesIn; the solution at busesOut (only forward substitution when
  // busesOut is null). Null marks stand for temporary ones.
  void NewBFastForwrdBackwrd(std::vector<TSparseVectorElement>& busesIn, std::vector<TSparseVectorElement>* busesOut,
                             BusComplex& b, std::vector<std::uint8_t>* inFFPath, std::vector<std::uint8_t>* inFBPath,
                             bool resetBMismatch) const;

  // The next bus on the factorization path of bus (0 at the path's end).
  std::int32_t PathNext(std::int32_t bus) const;
  // Number of stored records.
  std::size_t RecordCount() const { return records_.Size(); }

 private:
  BJacPnt NewRecord(std::int32_t col);
  // Moves every record into row order (rows taken in elimination order) and re-points every
  // link, so that factor and solves walk memory in order. Only inside the build.
  void CompactRecords();
  void DiagSolve(std::int32_t r, BusComplex& b, double zeroDet) const;

  std::vector<BJacPnt> fHead;
  std::vector<BJacPnt> fDiag;
  std::vector<std::int32_t> fPermVector;
  std::vector<std::uint8_t> fSWR;
  std::int32_t fSize = 0;
  bool fBuilt = false;
  bool fFactored = false;
  bool fTransposed = false;
  std::uint8_t fJacobianType = 2;  // ctNotValid
  TPowerSystem* PS = nullptr;
  TStableArena<BJacRec> records_;
};
