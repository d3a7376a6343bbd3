// The optimal multiplier of the rectangular Newton step: the step length u along the
// correction that minimises the sum of squared mismatches, a real root of a cubic.
#pragma once

#include <vector>

#include "case/base/YBus.h"

class TPowerSystem;
class TBus;

// OptMultConstC of every bus from the correction dx (rectangular, per position).
void CalcOptMultQuadraticTerms(TPowerSystem& ps, const BusComplex& dx);
// Roots of g0 + g1 u + g2 u^2 + g3 u^3 = 0; x1 is the one to take. Answers whether there is
// a single real root.
bool SolveCubic(double g0, double g1, double g2, double g3, double& x1, double& x2, double& x3);
// The multiplier of one set of buses (an island) from OptMultConstA and OptMultConstC.
double OptimalMultiplierOfBuses(TPowerSystem& ps, const std::vector<TBus*>& buses);
// Quadratic terms from dx, then the smallest multiplier over the given islands and 1; each
// island's multiplier goes to islandMultipliers (same order).
double CalcOptimalMultiplier(TPowerSystem& ps, const BusComplex& dx, const std::vector<std::vector<TBus*>>& islands,
                             std::vector<double>* islandMultipliers = nullptr);
