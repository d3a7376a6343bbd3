// The transformer control step between power-flow solutions: tap-changing transformers that
// hold a bus voltage (LTCs) or a Mvar flow and phase shifters that hold a MW flow move
// together toward their targets, from one linear system of their mutual sensitivities, so
// that transformers near one another do not fight; moves are whole tap steps inside the
// limits, and the island of every moved transformer is told that it must be solved again.
#pragma once

class TPowerSystem;

// True when a tap or a phase angle changed. selfStepping gives every control only its own
// sensitivity (no coupling between controls).
bool DoCheckTransformerControl(TPowerSystem& ps, bool doLTC, bool doPhase, bool doDFACTS, bool selfStepping);

// Puts every tap ratio (doTaps) and phase angle (doPhases) outside its limits back onto them.
void MoveTransformersInsideLimits(TPowerSystem& ps, bool doTaps, bool doPhases);
