// Moving one end of a branch in an equipment transfer, and the check that refuses a move that
// would join the branch's own terminals. The branch class answers its transfer questions
// through these.
#pragma once

#include <cstdint>

class TKsObject;
class TTRLine;

// Moves the end of the branch at origin to destination (a bus of the branch's case); another
// branch between the new ends with the same circuit makes the moved one take the first unused
// circuit. A winding of a three-winding transformer moves the whole transformer.
void MoveBranchTerminal(TTRLine& line, TKsObject* origin, TKsObject* destination, bool prompt);
// The transfer status of moving origin's end to destination: the duplicate-terminals status
// when the branch (or its transformer) would connect a bus to itself, else success.
std::uint8_t CheckBranchEquipmentTransfer(const TTRLine& line, const TKsObject* origin, const TKsObject* destination);
