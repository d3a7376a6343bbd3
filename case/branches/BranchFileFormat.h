// The branch's default file-format, required and priority field lists, its outside-EMS key and
// its ends in the full topology. The branch class answers its list questions through these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/fields/globtype.h"

class TBus;
class TTRLine;

void BranchFileFormatFields(TSGFieldList& fieldList);
// R, X and the first three ratings.
void BranchRequiredFields(TSGFieldList& list);
// R and X on the system base may come as their transformer-base twins.
bool BranchAlternateRequiredField(TSGFieldType field, std::int32_t location, TSGFieldType& altField,
                                  std::int32_t& altLocation);
// Appended after the element's own priority fields (the transformer data uses the same list).
void BranchPriorityFields(TSGFieldList& list);
// By EMS type: "LN"/"ZBR" line and element IDs, "CB" the from bus's substation and breaker type,
// "XF" the from bus's substation; empty for other types (the comparison is exact).
std::string BranchEMSKey(const TTRLine& line, const std::string& delimiter);
// The ends and circuit of the full topology: the original ones while the case is consolidated.
TBus* BranchFromBusFullTopology(const TTRLine& line);
TBus* BranchToBusFullTopology(const TTRLine& line);
std::string BranchCircuitFullTopology(const TTRLine& line);
