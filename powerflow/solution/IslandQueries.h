// Questions about the case's islands: how many count, whether an island is tied to another
// through DC equipment, its slack bus, and turning all angles of an island.
#pragma once

#include <cstdint>

class TPowerSystem;
class TIsland;
class TBus;

// Viable islands and islands of more than one bus; at least 1. Islands of more than one bus
// count whatever onlyViable says, as the case-open warning and the case information expect.
std::int32_t NumberOfIslands(const TPowerSystem& ps, bool onlyViable);
// A closed two-terminal or VSC DC line, or an in-service multi-terminal network, joins the
// island to another island.
bool IslandHasDCTieToOtherIsland(const TPowerSystem& ps, const TIsland* island);
// The first slack bus of the island's bus list, or null.
TBus* FindSlackBusInIsland(const TIsland& island);
// Adds angleShift (radians, not normalized) to every bus of the island, the slack only when
// includeSlack.
void ChangeIslandAngle(TPowerSystem& ps, const TIsland* island, double angleShift, bool includeSlack);
