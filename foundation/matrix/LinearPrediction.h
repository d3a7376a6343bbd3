// Linear prediction of sampled signals: the least-squares prediction coefficients, the roots
// of the polynomial they define, and the matrix of powers of complex points.
#pragma once

#include <memory>

#include "foundation/matrix/ComplexMatrix.h"
#include "foundation/matrix/DenseMatrix.h"

// Fits y(k) ~ c(1) y(k-1) + ... + c(aOrder) y(k-aOrder) [+ aC0_Offset] by least squares.
// theCVector receives the aOrder lag coefficients (null when the solve fails, the result still
// being true); with includeOffset the fitted constant goes to aC0_Offset, otherwise it is 0.
// False when there are too few samples for the order.
bool LinearPredictionFit(int aOrder, const TKsDVector* measVector, bool includeOffset,
                         std::unique_ptr<TKsDVector>& theCVector, double& aC0_Offset);

// The n roots of z^n + c(1) z^(n-1) + ... + c(n) as real and imaginary parts, through the
// eigenvalues of the companion matrix. False, with null vectors for absent or empty
// coefficients, or with zero roots when the eigenvalue solve fails.
bool CompanionMatrixRoots(const TKsDVector* theCVector, std::unique_ptr<TKsDVector>& wR,
                          std::unique_ptr<TKsDVector>& wI);

// tRows x N matrix whose column k holds 1, z(k), z(k)^2, ... with z(k) = lhs(k) + i rhs(k);
// null when a vector is absent or empty or their counts differ.
std::unique_ptr<TKsComplexFullMatrix> ComplexPowerMatrix(const TKsDVector* lhs, const TKsDVector* rhs,
                                                         int tRows);
