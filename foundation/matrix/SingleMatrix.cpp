#include "foundation/matrix/SingleMatrix.h"

#include "foundation/matrix/DenseRealBaseImpl.h"

namespace detail {
template class TKsDenseMatrix<TKsFullSingleMatrix, float, TKsSVector>;
template class TKsRealDenseMatrix<TKsFullSingleMatrix, float, TKsSVector>;
}  // namespace detail

TKsFullSingleMatrix::TKsFullSingleMatrix(const std::string& tName, bool tAlwaysSquare) {
  Name = tName;
  SetCount(1, 1);
  SetAlwaysSquare(tAlwaysSquare);
}

void TKsFullSingleMatrix::LoadJustElements(TStream& S) {
  detail::CheckStreamFits(S, static_cast<long long>(fRowCount) * fColCount, 4);
  for (int r = 1; r <= fRowCount; ++r) S.ReadBuffer(Data(r), static_cast<std::int64_t>(fColCount) * 4);
}

void TKsFullSingleMatrix::StoreJustElements(TStream& S) const {
  for (int r = 1; r <= fRowCount; ++r) S.WriteBuffer(Data(r), static_cast<std::int64_t>(fColCount) * 4);
}
