// LU factorization of a square dense matrix by Crout's method with implicit partial pivoting,
// solution with the factors, and inversion.
#include "foundation/matrix/DenseMatrix.h"
#include "foundation/matrix/DenseKernelsImpl.h"

using Kernels = detail::DenseKernels<TKsFullMatrix>;

bool TKsFullMatrix::Factor(bool ForceNonSingular, double DiagonalForForceNonSingular) {
  return Kernels::Factor(*this, ForceNonSingular, DiagonalForForceNonSingular);
}

bool TKsFullMatrix::FactorReturnRowPerm(bool ForceNonSingular, double DiagonalForForceNonSingular,
                                        TKsIVector* RowPermVect) {
  // A non-square matrix would be read beyond its rows.
  if (!RowPermVect || !IsSquare()) return false;
  return Kernels::FactorSteps(*this, ForceNonSingular, DiagonalForForceNonSingular, *RowPermVect);
}

bool TKsFullMatrix::ForwardBackward(TKsDVector* b) const { return Kernels::ForwardBackward(*this, b); }

bool TKsFullMatrix::Invert(TKsFullMatrix* ResultMatrix, bool ForceNonSingular,
                           double DiagonalForForceNonSingular) {
  return Kernels::Invert(*this, ResultMatrix, ForceNonSingular, DiagonalForForceNonSingular);
}
