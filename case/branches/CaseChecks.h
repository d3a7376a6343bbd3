// Case-wide consistency checks run before a solution and after a case is opened.
#pragma once

#include "case/base/CaseTypes.h"

// Validates the case (regulation of slack buses, generators attached to their buses, several
// controllable shunts on a bus, slack existence, DC buses in islands without generation),
// counting the errors and warnings it logs, and rebuilds tie lines, connections and the
// topology. Answers false when the case cannot be solved.
bool BuildAndValidateSystem(TPowerSystem& ps, int& errorCount, int& warningCount, bool recordSlack,
                            bool makingEquivalent, bool energizingBreakers);
// Logs a warning for each bus regulated by several devices to different set points.
void CheckRegulationConflicts(TPowerSystem& ps, int& conflictCount);
