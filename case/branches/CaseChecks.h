// Case-wide consistency checks run before a solution and after a case is opened.
#pragma once

#include "case/base/CaseTypes.h"

// Puts derived case structure in order before a solution (generators on their buses and
// regulating no slack bus from elsewhere, slack buses and their voltages, tie lines,
// connections, DC terminals without AC branches or generation, the topology) and resolves
// rival voltage regulators. Sets both counts to 0 and counts what it logs; only a slack bus
// without a generator is an error. Always true: findings never stop the pass.
bool BuildAndValidateSystem(TPowerSystem& ps, int& errorCount, int& warningCount, bool recordSlack,
                            bool makingEquivalent, bool energizingBreakers);
// Claims each regulated bus for one regulator (shunts, then AVR generators, which win) and
// reports generators, transformers and discrete shunts that aim at a different voltage,
// taking transformers and shunts off control where the rules say. Only adds to
// warningCount; sets every bus's regulator count and regulated voltage. Always true.
bool CheckRegulatedBusConflicts(TPowerSystem& ps, int& errorCount, int& warningCount);
