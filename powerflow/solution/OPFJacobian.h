// The transposed factored Jacobian the LP OPF takes its sensitivities from: the B' matrix
// with phase shifters in DC mode, else the polar Newton Jacobian.
#pragma once

class TPowerSystem;

// DC: builds, fills, transposes and factors B' as far as it is not yet (pfFactJacTransposed
// is left as it is). AC: with alwaysUpdateAC fills, factors and transposes the polar Jacobian,
// else only what is missing; pfFactJacTransposed becomes true.
void LPOPFGetTransposeOfFactoredJacobian(TPowerSystem& ps, bool useDCPF, bool& pfFactJacTransposed,
                                         bool alwaysUpdateAC);
