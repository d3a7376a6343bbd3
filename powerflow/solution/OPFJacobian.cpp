#include "powerflow/solution/OPFJacobian.h"

#include "case/base/BusJacobianMatrix.h"
#include "case/container/PowerSystem.h"
#include "foundation/matrix/SparMatN.h"
#include "powerflow/BPrimeMatrices.h"
#include "powerflow/Jacobian.h"

namespace {
constexpr int kBPrimeMatrixType = 1;

void FillPolar(TPowerSystem& ps) {
  if (!ps.BJacobian || !ps.BJacobian->HasBeenBuilt()) BuildJacobianStructure(ps);
  FillPolarJacobian(ps);
}
}  // namespace

void LPOPFGetTransposeOfFactoredJacobian(TPowerSystem& ps, bool useDCPF, bool& pfFactJacTransposed,
                                         bool alwaysUpdateAC) {
  if (useDCPF) {
    if (!ps.BPMatrix || !ps.BPMatrixHasPhaseShifters) BuildBMatrices(ps, true, false, true);
    TSparMat* bp = ps.BPMatrix.get();
    if (!bp) return;
    // A factored matrix was filled before it was factored.
    if (!bp->SMFactored) FillBPrimeMatrix(ps, kBPrimeMatrixType, true, false);
    if (!bp->SMTransposed) bp->SMTranspose(bp->SMFactored);
    if (!bp->SMFactored) {
      std::int32_t row = 0, pos = 0;
      bp->SMFactor(row, pos);
    }
    return;
  }
  if (alwaysUpdateAC) {
    FillPolar(ps);
    if (!ps.BJacobian) return;
    ps.BJacobian->BFactor(ps.BFacSwr, ps.JFactored);
    ps.BJacobian->Transpose(true);
  } else {
    if (!ps.BJacobian || ps.BJacobian->JacobianType() != ctPolar) FillPolar(ps);
    if (!ps.BJacobian) return;
    if (!ps.BJacobian->Factored()) ps.BJacobian->BFactor(ps.BFacSwr, ps.JFactored);
    if (!ps.BJacobian->Transposed()) ps.BJacobian->Transpose(true);
  }
  pfFactJacTransposed = true;
}
