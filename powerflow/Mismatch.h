// Bus power mismatches for every solution method, the largest-mismatch record and its text.
// The Newton methods use the complex BMismatch (specified minus calculated injection), the
// decoupled method PMismatch and QMismatch (calculated minus specified, over |V|), the DC
// power flow PMismatch alone.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/CaseTypes.h"
#include "case/branches/BranchTypes.h"
#include "powerflow/PowerFlowTypes.h"

class TPowerSystem;
class TBus;

// Fills BMismatch for the buses at positions first..last (sized to lvbus when short).
void CalcMismatchForBusRange(TSolutionType type, std::int32_t first, std::int32_t last, TPowerSystem& ps,
                             bool includeSlack);
// All buses (slack excluded), then the case's largest-mismatch record.
void CalcMismatch(TSolutionType type, TPowerSystem& ps, bool storeAsLast);
// Largest-mismatch record and norm of the whole case from BMismatch (Maxmis,
// NewMismatchNorm, LastMismatchNorm with storeAsLast).
void UpdateMaxMismatch(TPowerSystem& ps, bool storeAsLast);
// Pieces of the bookkeeping for any set of buses (an island uses them with its own record):
// start the record, take one bus's (p, q) in, and finish it (merge the voltage-equation
// mismatch into q, set max).
void StartMismatchRecord(mismtch& rec);
void TakeBusMismatch(mismtch& rec, double& normSum, TBus& bus, std::int32_t pos, double p, double q);
void FinishMismatchRecord(mismtch& rec);
// Decoupled mismatches of all buses; CalcFDMismatch refreshes Q only once P is within
// tolerance.
void CalcFDPMismatch(TPowerSystem& ps);
void CalcFDQMismatch(TPowerSystem& ps);
void CalcFDMismatch(TPowerSystem& ps, double tolerance);
// Largest |P| (and |Q|) of the decoupled vectors into Maxmis.
void UpdateMaxPMismatch(TPowerSystem& ps);
void UpdateMaxQMismatch(TPowerSystem& ps);
// DC power flow: net injections of a range into PMismatch (with the solution's slack and
// phase-shifter terms when forSolution), and the DC mismatch of a range.
void CalcDCInjectionsForBusRange(std::int32_t first, std::int32_t last, TPowerSystem& ps, bool forSolution);
void CalcDCMismatchForBusRange(std::int32_t first, std::int32_t last, TPowerSystem& ps);
// Text of the largest P and Q mismatches (MW and Mvar) with their buses.
std::string MaxMismatchText(const TPowerSystem& ps, TIDType idStyle, const mismtch& rec);
// The iteration line of the whole case.
void LogMismatchIteration(TPowerSystem& ps, TIDType idStyle);
