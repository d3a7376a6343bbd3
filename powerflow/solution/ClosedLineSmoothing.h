// The angle step across a branch just closed, spread over the network before the solution
// starts: a unit transfer between the branch's ends through the factored Jacobian gives each
// bus's response, scaled so that the angle across the closed path matches its reactance.
// Also the reset of the automatic controls before a solution.
#pragma once

class TPowerSystem;
class TBus;
class TTRLine;

// Smooths the angles across the closed path (theLine, or a series path with its total R, X
// and phase shift lineAngle in degrees) using the case's factored rectangular Jacobian; a
// path below the jumper threshold leaves its ends and every bus joined to them by such
// branches with one magnitude and angle. hasZeroDeterminantError (nothing changed) when the
// back substitution meets a zero pivot or no factored Jacobian exists.
void SmoothAngleAcrossClosedLine(TPowerSystem& ps, TTRLine* theLine, TBus* fromBus, TBus* toBus, double rval,
                                 double xval, bool& hasZeroDeterminantError, double lineAngle);

// Dynamic tap limits, then every oscillation counter of transformers, switched shunts, buses
// and generators cleared (switched shunts may switch again).
void InitAutomaticControls(TPowerSystem& ps);

// Installs SmoothAngleAcrossClosedLine as the angle smoother of the voltage pre-processing.
void RegisterClosedLineSmoothing();
