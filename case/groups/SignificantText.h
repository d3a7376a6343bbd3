// Numbers shown with a few significant digits and at least a number of decimals, further
// trailing zeros removed (factors and violation values in grids and files).
#pragma once

#include <string>

std::string FloatToStrSignificantMinDecimals(double x, int significant, int decimals);
