// Dense matrix of singles, for large tables where single precision suffices. Same storage,
// sizing and stream rules as the double matrix; no products or decompositions.
#pragma once

#include <string>

#include "foundation/matrix/DenseRealBase.h"

class TKsFullSingleMatrix : public detail::TKsRealDenseMatrix<TKsFullSingleMatrix, float, TKsSVector> {
 public:
  static constexpr bool kCopiesTheObject = true;

  // 1 x 1 matrix holding 0.
  explicit TKsFullSingleMatrix(const std::string& tName = std::string(), bool tAlwaysSquare = false);

  // RowCount x ColCount singles, row by row, into the matrix as it is sized; no header.
  // Raises EReadError, with nothing written, when the stream holds fewer bytes.
  void LoadJustElements(TStream& S);
  void StoreJustElements(TStream& S) const;
};

namespace detail {
extern template class TKsDenseMatrix<TKsFullSingleMatrix, float, TKsSVector>;
extern template class TKsRealDenseMatrix<TKsFullSingleMatrix, float, TKsSVector>;
}  // namespace detail
