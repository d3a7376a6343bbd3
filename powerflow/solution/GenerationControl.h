// Automatic generation control between solutions of the outer loop: the MW each island's
// slack generators picked up go back to their area's participating generators, then every
// super area and area outside its tolerance corrects its area control error by participation
// factors, economic dispatch, its area slack bus or an injection group; or, with island-based
// control, each island does the same by itself. The dispatch itself belongs to the areas,
// super areas and islands; these steps decide who acts, with what change, and log who cannot.
#pragma once

#include "foundation/fields/globtype.h"

class TPowerSystem;
class TIsland;

// True when some generation changed. deltaMinutes is the ramp time step (negative: none).
bool CalcAreaInterchangeControl(TPowerSystem& ps, double deltaMinutes, bool forOPF);
bool CalcIslandAGC(TPowerSystem& ps, double deltaMinutes, TKsAppType analysis);

// The MW (per unit) the online generators at the island's slack carry beyond their setpoints.
float IslandSlackChange(const TIsland& island);
// The tolerance of island-based control: its option, but never below four convergence
// tolerances.
double IslandAGCTolerance();
