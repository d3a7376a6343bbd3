// What the solve driver does to a case before any iteration: checks that every slack bus can
// hold its island's balance and puts the case's data into solving shape; and, for interchange
// control, gives each island that holds a split-off part of a controlled area (or super area)
// a temporary area of its own, removed again after the solution.
#pragma once

#include <vector>

#include <cstdint>

#include "foundation/fields/globtype.h"
#include "powerflow/PowerFlowTypes.h"

class TPowerSystem;
class TArea;

// False when a slack bus has no online generator (every such bus is logged and the case's
// status becomes "no solution possible"); the other findings are warnings that repair or
// switch off what they concern.
bool PrepareCaseForSolution(TPowerSystem& ps, TSolutionType method, TKsAppType analysis);

// True when temporary areas were created; they are appended to created (when given), each
// with a study transaction to the area its island's slack came from holding its present
// interchange.
bool CreateAreasForSplitIslands(TPowerSystem& ps, std::vector<TArea*>* created);

// Empties and deletes the temporary areas (their buses must already be back in their own
// areas); logs the removal when there were any.
void RemoveTemporaryAreas(TPowerSystem& ps, std::vector<TArea*>& created);

// The number of the first temporary area: above the power of ten that exceeds the largest
// area number (10 for areas up to 9, ..., 10,000,000 up to 9,999,999), else largest + 1.
std::int32_t TemporaryAreaNumberBase(std::int32_t largestAreaNumber);
