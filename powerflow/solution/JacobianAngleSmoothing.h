// Angle smoothing across a just-closed branch (or chain) with the sensitivities of the network
// before the switching: the flow the closed object will carry is estimated from the angle
// across it and the network's own angle response to a transfer between its ends, and every
// bus's voltage moves by that transfer's linear response.
#pragma once

class TPowerSystem;
class TBus;
class TTRLine;

// line may be null (a chain); angleDeg is then the series phase shift from -> to. True when it
// failed (an end without voltage, no Jacobian, or a zero determinant); nothing moves then.
bool SmoothAngleAcrossLine(TPowerSystem& ps, TTRLine* line, TBus* from, TBus* to, double r, double x, double angleDeg);

// Installs the smoother for the voltage pre-processing of every solution.
void InstallJacobianAngleSmoother();
