// Dense matrix of doubles: products and reshaping, LU factorization, singular value and QR
// decompositions, least squares and eigen analysis. Indices are 1-based.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/matrix/DenseRealBase.h"

// The library's square arrays, indexed from 0: element (r, c) at [r-1][c-1].
using TReal2DArray = std::vector<std::vector<double>>;
using TReal1DArray = std::vector<double>;

class TKsFullMatrix : public detail::TKsRealDenseMatrix<TKsFullMatrix, double, TKsDVector> {
 public:
  static constexpr bool kCopiesTheObject = true;

  // 1 x 1 matrix holding 0.
  explicit TKsFullMatrix(const std::string& tName = std::string(), bool tAlwaysSquare = false);

  // Reads comma-separated numbers, aColCount per row; a missing file gives a 1 x 1 zero matrix.
  static std::unique_ptr<TKsFullMatrix> LoadFromTextFile(const std::string& aFileName, int aColCount,
                                                         bool HasColHeader,
                                                         std::vector<std::string>* aColHeader);

  // Products. A ResultMatrix must be a third matrix unless a comment says otherwise.
  bool Multiply(const TKsFullMatrix* OtherMatrix, TKsFullMatrix* ResultMatrix);
  bool TransposeMultiply(const TKsFullMatrix* OtherMatrix, TKsFullMatrix* ResultMatrix);
  // ResultMatrix absent means in place.
  bool ScalarMultiply(double ScalarValue, TKsFullMatrix* ResultMatrix);
  bool ScalarMultiply(double ScalarValue) { return ScalarMultiply(ScalarValue, nullptr); }
  bool DiagonalMultiply(const TKsDVector* diagVector);
  bool VectorMultiplyR(TKsDVector* TheVector);
  // Adds A*RHS to the result unless local_DoZeroOut; the two vectors must differ.
  bool VectorMultiplyR(const TKsDVector* TheRHSVector, TKsDVector* TheResultVector,
                       bool local_DoZeroOut);
  bool VectorMultiplyR(const TKsDVector* TheRHSVector, TKsSVector* TheResultVector,
                       bool local_DoZeroOut);
  bool VectorMultiplyL(TKsDVector* TheVector);
  bool VectorMultiplyL(const TKsDVector* TheLHSVector, TKsDVector* TheResultVector);
  bool CorrelationByRow(int aRowIndex, TKsDVector* aResultVector);

  // LU factorization with implicit partial pivoting, in place.
  bool Factor(bool ForceNonSingular, double DiagonalForForceNonSingular);
  // The same steps, the interchanges written into RowPermVect; the matrix must be square.
  bool FactorReturnRowPerm(bool ForceNonSingular, double DiagonalForForceNonSingular,
                           TKsIVector* RowPermVect);
  // Solves with the factors; the solution replaces the first n entries of b.
  bool ForwardBackward(TKsDVector* b) const;
  bool Invert(TKsFullMatrix* ResultMatrix, bool ForceNonSingular, double DiagonalForForceNonSingular);
  bool Invert(bool ForceNonSingular, double DiagonalForForceNonSingular) {
    return Invert(nullptr, ForceNonSingular, DiagonalForForceNonSingular);
  }

  // This matrix becomes U; W and V are replaced by new objects. Raises Exception
  // "no convergence in 30 SVDCMP iterations" when a singular value does not converge.
  void SVDcomp(std::unique_ptr<TKsDVector>& W, std::unique_ptr<TKsFullMatrix>& V);
  void PseudoInverse(std::unique_ptr<TKsFullMatrix>& pInv, double local_Tol = 1e-8);
  // Q: Q, or its transpose with returnQt; R is replaced by a new matrix. permV absent: no
  // column pivoting.
  bool QR_Givens(bool returnQt, std::unique_ptr<TKsFullMatrix>& Q, std::unique_ptr<TKsFullMatrix>& R,
                 TKsIVector* permV) const;
  // Least-squares solution, or null when it cannot be computed.
  std::unique_ptr<TKsDVector> LeastSquares(const TKsDVector* b) const;
  // Called on the transposed Q of QR_Givens: solves R x = Q^T b and undoes the permutation.
  std::unique_ptr<TKsDVector> QRSolve(TKsFullMatrix& R, const TKsIVector* permV,
                                      const TKsDVector* b) const;

  // Eigenvalues and, for each matrix given, left or right eigenvectors and participation
  // factors. Returns false, leaving every output as it was, when the matrix is refused or the
  // decomposition does not converge.
  bool DoEigenValuesAndVectors(TKsDVector* wR, TKsDVector* wI, TKsFullMatrix* leftVectorM,
                               TKsFullMatrix* rightVectorM, TKsFullMatrix* partFactM) const;
  void CopySquareToReal2DArray(TReal2DArray& a2DArray) const;
  void CopySquareFromReal2DArray(int nrowcol, const TReal2DArray& a2DArray);
  bool old_DoEigenValues(TKsDVector* wR, TKsDVector* wI);
  bool DoBalance();
  bool DoElmHes(bool withBalance);
  bool DoHQR(TKsDVector* wR, TKsDVector* wI);
};

namespace detail {
extern template class TKsDenseMatrix<TKsFullMatrix, double, TKsDVector>;
extern template class TKsRealDenseMatrix<TKsFullMatrix, double, TKsDVector>;
}  // namespace detail
