#include "foundation/matrix/DenseMatrixBasic.h"

TKsFullMatrixBasic::~TKsFullMatrixBasic() = default;

void TKsFullMatrixBasic::SetRowCount(int Value) {
  if (Value != fRowCapacity) SetRowCapacity(Value);
}

void TKsFullMatrixBasic::SetColCount(int Value) {
  fColCount = Value;
  if (Value != fColCapacity) SetColCapacity(Value);
}

void TKsFullMatrixBasic::SetRowCapacity(int) {}
void TKsFullMatrixBasic::SetColCapacity(int) {}
double TKsFullMatrixBasic::GetValueSlow(int, int) { return 0.0; }
void TKsFullMatrixBasic::SetValueSlow(int, int, double) {}

bool TKsFullMatrixBasic::SetCount(int tRowCount, int tColCount) {
  if (tRowCount < 0 || tColCount < 0) return false;
  SetRowCount(tRowCount);
  SetColCount(tColCount);
  return true;
}

void TKsFullMatrixBasic::SetCapacity(int tRowCapacity, int tColCapacity) {
  SetColCapacity(tColCapacity);
  SetRowCapacity(tRowCapacity);
  if (fRowCount > fRowCapacity) fRowCount = fRowCapacity;
  if (fColCount > fColCapacity) fColCount = fColCapacity;
}

void TKsFullMatrixBasic::AddNewRows(int newRows) {
  const long long total = static_cast<long long>(fRowCount) + newRows;
  if (total < 0 || total > 0x7FFFFFFF) return;
  SetRowCapacity(static_cast<int>(total));
}

void TKsFullMatrixBasic::SetAlwaysSquare(bool Value) {
  fAlwaysSquare = Value;
  if (Value) SetCountSquare(fRowCount, fColCount);
}

void TKsFullMatrixBasic::SetCountSquare(int tRowCount, int tColCount) {
  const int m = tRowCount > tColCount ? tRowCount : tColCount;
  SetCount(m, m);
}

void TKsFullMatrixBasic::Clear() {
  SetCount(0, 0);
  RowPerm.reset();
}
