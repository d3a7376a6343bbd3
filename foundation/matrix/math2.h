// The dense matrix unit in one include: real, single and complex matrices with their
// decompositions, and the linear-prediction helpers.
#pragma once

#include "foundation/matrix/ComplexMatrix.h"
#include "foundation/matrix/DenseMatrix.h"
#include "foundation/matrix/LinearPrediction.h"
#include "foundation/matrix/SingleMatrix.h"
