// The Newton Jacobian of the case in rectangular and polar form: structure (from the Y-bus,
// through the case's bus-Jacobian matrix), fill, factor and solve, regulation links, the
// structure check, single elements, the determinant and the text dumps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/BusJacobianMatrix.h"

class TPowerSystem;
class TBus;
class TTextFile;

// Builds the Y-bus when needed and the Jacobian structure with its ordering and fill-ins.
void BuildJacobianStructure(TPowerSystem& ps);
// The second-equation type of every bus by position (index 0 unused).
void GatherReactiveEquationTypes(TPowerSystem& ps, std::vector<std::int8_t>& types);
// Fills the blocks from the present voltages; JacobianType becomes ctRect or ctPolar. The
// forms taking types use them instead of asking the buses.
void FillRectangularJacobian(TPowerSystem& ps);
void FillRectangularJacobian(TPowerSystem& ps, const std::vector<std::int8_t>& types);
void FillPolarJacobian(TPowerSystem& ps);
void FillPolarJacobian(TPowerSystem& ps, const std::vector<std::int8_t>& types);
// Factors the filled Jacobian and solves b in place (forward in the factorization, then back
// substitution); true when a pivot had a zero determinant.
bool FactorAndSolveJacobian(TPowerSystem& ps, BusComplex& b, bool showErrorMessages);
// Solves b with the stored factors.
bool SolveFactoredJacobian(TPowerSystem& ps, BusComplex& b, bool showErrorMessages);
// Each regulating bus's link to the block of the bus it regulates; true when some bus
// regulates another.
bool JacobianSetRegBusBJac(TPowerSystem& ps);
// 0 when the existing structures fit the present regulation, else a count of misfits.
std::int32_t ValidJacobianStructure(TPowerSystem& ps, bool fullJacobian, bool forDCPF);
// The block of a row and column, or null.
BJacPnt JacobianFindElement(const TPowerSystem& ps, std::int32_t row, std::int32_t col);
// Product of the factored polar Jacobian's diagonal-block determinants.
double JacobianDeterminant(TPowerSystem& ps);
double JacobianDeterminant(TPowerSystem& ps, const std::vector<std::int8_t>& types);
// Text of a bus's type in the dump's bus table.
std::string JacobianBusTypeText(TBus& bus);
// Writes the Jacobian (form 1 rectangular, 2 polar) as a sparse-matrix script (fileType 1,
// or 3 with exponents) or as triplets (any other); the bus table goes to idFileName when
// given. False when a file cannot be written.
bool WriteJacobianFile(TTextFile& f, const std::string& idFileName, std::int32_t n, int fileType, int form,
                       TPowerSystem& ps);
