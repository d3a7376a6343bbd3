#include "foundation/math/RelayZones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/MathHelpers.h"
#include "platform/Streams.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Angle of (R, X) in degrees in [0, 360); 90 for the origin.
double PointAngleDeg(double r, double x) {
  if (r == 0 && x == 0) return 90;
  double a = ArcTan2Quadrant(x, r) * kRadToDeg;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

double Wrap360(double a) { return a < 0 ? a + 360 : a; }

struct Outline {
  std::vector<double> r, x;
  void Add(double pr, double px) {
    r.push_back(pr);
    x.push_back(px);
  }
  void AddPolar(double radius, double angle, double cr = 0, double cx = 0) {
    Add(cr + radius * std::cos(angle), cx + radius * std::sin(angle));
  }
};

// The circles outline (102 points): point 100 repeats point 0 and point 101 repeats point 50.
Outline CirclesOutline(double aDeg, double b, double c, double width) {
  TTxImpedanceRelayCirclesShape shape;
  double radius, c1R, c1X, c2R, c2X;
  CirclesZoneGeometry(aDeg, b, c, width, shape, radius, c1R, c1X, c2R, c2X);
  const double a = aDeg * kDegToRad;
  Outline o;
  if (shape == txirsCircle) {
    for (int i = 0; i < 100; ++i) o.AddPolar(radius, a + i * 2 * kPi / 100, c1R, c1X);
  } else {
    const double mu = ArcCosAbs((b + c) / 2 / radius);
    double t, s1, s2;
    if (shape == txirsTomato) {
      t = 2 * mu + kPi;
      s1 = a - mu;
      s2 = kPi - mu + a;
    } else {
      t = kPi - 2 * mu;
      s1 = a + mu + kPi;
      s2 = a + mu;
    }
    for (int i = 0; i < 50; ++i) o.AddPolar(radius, s1 + i * t / 50, c1R, c1X);
    for (int i = 0; i < 50; ++i) o.AddPolar(radius, s2 + i * t / 50, c2R, c2X);
  }
  o.Add(o.r[0], o.x[0]);
  o.Add(o.r[50], o.x[50]);
  return o;
}

// Rectangle corners in the zone-axis frame turned by a (radians).
Outline RectangleOutline(double a, double forward, double reverse, double left, double right) {
  const double pts[8][2] = {{forward, 0},     {forward, left},  {-reverse, left}, {-reverse, 0},
                            {-reverse, right}, {forward, right}, {forward, 0},     {-reverse, 0}};
  Outline o;
  for (const auto& p : pts)
    o.Add(p[0] * std::cos(a) - p[1] * std::sin(a), p[0] * std::sin(a) + p[1] * std::cos(a));
  return o;
}

int Emit(Outline& o, std::vector<double>& outR, std::vector<double>& outX) {
  outR = std::move(o.r);
  outX = std::move(o.x);
  return static_cast<int>(outR.size());
}

}  // namespace

void TTxRelayZone::CreateBasic(float thePickupTime) {
  // Held in 32 bits: pick-up times beyond about 35 minutes saturate instead of wrapping.
  const double us = std::floor(static_cast<double>(thePickupTime) * 1e6);
  fPickupTime_MicroSeconds = static_cast<std::int32_t>(std::clamp(us, -2147483648.0, 2147483647.0));
  InitializeValues();
  fNotOperator = fInsideZone = fWillTrip = false;
}

void TTxRelayZone::InitializeValues() {
  fZoneSignal = 0;
  fBreakerSignal = 0;
  fInsideZoneTime = ZeroTimeStamp();
  fTripInitiateTime = ZeroTimeStamp();
}

bool TTxRelayZone::InsideZone(double, double) const { return false; }

std::uint8_t TTxRelayZone::UpdateZone(double Value_A, double Value_B, const TKsTimeStamp& simTime,
                                      int /*usedTimeStep*/, bool ForceOutsideZoneDueToBlinders) {
  if (ForceOutsideZoneDueToBlinders || !InsideZone(Value_A, Value_B)) {
    fZoneSignal = 0;
    return fZoneSignal;
  }
  if (fZoneSignal == 0) fInsideZoneTime = simTime;
  // A 64-bit difference keeps long pick-up timers right past the 32-bit microsecond range.
  if (TimeStampDiffMicroseconds64(simTime, fInsideZoneTime) < fPickupTime_MicroSeconds)
    fZoneSignal = 1;
  else if (fZoneSignal < 2)
    fZoneSignal = 2;
  return fZoneSignal;
}

std::uint8_t TTxRelayZone::EvaluateZonetoCheckforNotOperators(double Value_A, double Value_B,
                                                              bool ForceOutsideZoneDueToBlinders) {
  fZoneSignal = 0;
  const bool inside = !ForceOutsideZoneDueToBlinders && InsideZone(Value_A, Value_B);
  return (inside && fNotOperator) ? 1 : 0;
}

void TTxRelayZone::StoreSnapshotFields(const TTxRelayZone* theRelayZone, TStream& theStream,
                                       int theTXVersion) {
  if (theTXVersion < 327) return;
  theStream.WriteValue<std::uint8_t>(theRelayZone ? 1 : 0);
  if (!theRelayZone) return;
  theStream.WriteValue<std::uint8_t>(theRelayZone->fZoneSignal);
  theStream.WriteValue<std::uint8_t>(theRelayZone->fBreakerSignal);
  theStream.WriteValue(theRelayZone->fInsideZoneTime);
  theStream.WriteValue(theRelayZone->fTripInitiateTime);
}

void TTxRelayZone::SetToSnapshotFields(TTxRelayZone* theRelayZone, TStream& theStream,
                                       int theTXVersion, const TKsTimeStamp& /*simTime*/) {
  if (theTXVersion < 327) return;
  if (theStream.ReadValue<std::uint8_t>() == 0) return;
  const auto zoneSignal = theStream.ReadValue<std::uint8_t>();
  const auto breakerSignal = theStream.ReadValue<std::uint8_t>();
  const auto inside = theStream.ReadValue<TKsTimeStamp>();
  const auto trip = theStream.ReadValue<TKsTimeStamp>();
  if (!theRelayZone) return;
  theRelayZone->fZoneSignal = zoneSignal;
  theRelayZone->fBreakerSignal = breakerSignal;
  theRelayZone->fInsideZoneTime = inside;
  theRelayZone->fTripInitiateTime = trip;
}

void CirclesZoneGeometry(double angle, double rForward, double rReverse, double width,
                         TTxImpedanceRelayCirclesShape& shape, double& radius, double& c1R,
                         double& c1X, double& c2R, double& c2X) {
  const double w = std::fabs(width);
  const double ratio = std::fabs(w / (rForward + rReverse));
  const double h = (rForward + rReverse) / 2, o = (rForward - rReverse) / 2;
  const double t = angle * kDegToRad;
  if (w == 0 || std::fabs(ratio - 1) < 0.001) {
    shape = txirsCircle;
    radius = h;
    c1R = c2R = o * std::cos(t);
    c1X = c2X = o * std::sin(t);
    return;
  }
  shape = ratio > 1 ? txirsTomato : txirsLens;
  const double f = w / 2;
  radius = (f + h * h / f) / 2;
  const double m = std::fabs(f - h * h / f) / 2;
  c1R = o * std::cos(t) + m * std::cos(t + kPi / 2);
  c1X = o * std::sin(t) + m * std::sin(t + kPi / 2);
  c2R = o * std::cos(t) - m * std::cos(t + kPi / 2);
  c2X = o * std::sin(t) - m * std::sin(t + kPi / 2);
}

TTxImpedanceRelayCirclesZone::TTxImpedanceRelayCirclesZone(double thePickupTime)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {}

TTxImpedanceRelayCirclesZone::TTxImpedanceRelayCirclesZone(double thePickupTime, double theAngle,
                                                           double theRForward, double theRReverse,
                                                           double theWidth)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {
  SetGeometry(theAngle, theRForward, theRReverse, theWidth);
}

void TTxImpedanceRelayCirclesZone::SetGeometry(double angleDeg, double rForward, double rReverse,
                                               double width) {
  double radius;
  CirclesZoneGeometry(angleDeg, rForward, rReverse, width, Shape, radius, CenterR1, CenterX1,
                      CenterR2, CenterX2);
  SqrRadiusZ = radius * radius;
}

TTxImpedanceRelayCirclesZone* TTxImpedanceRelayCirclesZone::CreateDR(
    double thePickupTime, double theAngle, double theWt, double theRReverse,
    double theInternalAngle, int ZoneDir, int theShape) {
  auto* z = new TTxImpedanceRelayCirclesZone(thePickupTime);
  z->fZoneDir = ZoneDir;
  const double angle = ZoneDir == 1 ? theAngle + 180 : theAngle;
  double rF = theWt, rR = theRReverse, width;
  if (theShape == 3) {
    rF = rR = theWt / 2;
    width = theWt;
  } else if (theInternalAngle == 90) {
    width = theWt + theRReverse;
  } else {
    width = (theWt + theRReverse) / TanOf(theInternalAngle / 2 * kDegToRad);
  }
  z->SetGeometry(angle, rF, rR, width);
  return z;
}

bool TTxImpedanceRelayCirclesZone::InsideZone(double Value_A, double Value_B) const {
  const double d1 = (Value_A - CenterR1) * (Value_A - CenterR1) + (Value_B - CenterX1) * (Value_B - CenterX1);
  const double d2 = (Value_A - CenterR2) * (Value_A - CenterR2) + (Value_B - CenterX2) * (Value_B - CenterX2);
  switch (Shape) {
    case txirsCircle: return SqrRadiusZ > d1;
    case txirsLens: return SqrRadiusZ > d1 && SqrRadiusZ > d2;
    case txirsTomato: return SqrRadiusZ > d1 || SqrRadiusZ > d2;
  }
  return false;
}

TTxImpedanceRelayCirclesZoneWithReactanceConstraint::TTxImpedanceRelayCirclesZoneWithReactanceConstraint(
    double thePickupTime, double theAngle, double theRForward, double theRReverse, double theWidth,
    double theReactanceConstraint)
    : TTxImpedanceRelayCirclesZone(thePickupTime, theAngle, theRForward, theRReverse, theWidth),
      fReactanceConstraint(theReactanceConstraint) {}

bool TTxImpedanceRelayCirclesZoneWithReactanceConstraint::InsideZone(double Value_A,
                                                                      double Value_B) const {
  return TTxImpedanceRelayCirclesZone::InsideZone(Value_A, Value_B) && Value_B < fReactanceConstraint;
}

TTxLOADENRelayCirclesZone::TTxLOADENRelayCirclesZone(double thePickupTime, double theRForward,
                                                     double theRReverse, double thePosAngelF,
                                                     double theNegAngelF, double thePosAngelR,
                                                     double theNegAngelR)
    : TTxRelayZone(static_cast<float>(thePickupTime)),
      RadiusFZ(theRForward),
      RadiusNZ(theRReverse),
      PFAngle(Wrap360(thePosAngelF)),
      NFAngle(Wrap360(theNegAngelF)),
      PRAngle(Wrap360(thePosAngelR)),
      NRAngle(Wrap360(theNegAngelR)) {}

bool TTxLOADENRelayCirclesZone::InsideZone(double Value_A, double Value_B) const {
  const double phi = PointAngleDeg(Value_A, Value_B);
  const double rho = std::sqrt(Value_A * Value_A + Value_B * Value_B);
  if (phi <= PFAngle || phi >= NFAngle) return rho < RadiusFZ;
  // The reverse sector runs from PRAngle to NRAngle (wrapping through 0 when PR > NR); angles
  // between the two sectors are outside both.
  const bool inReverse = PRAngle <= NRAngle ? (phi >= PRAngle && phi <= NRAngle)
                                            : (phi >= PRAngle || phi <= NRAngle);
  return inReverse && rho < RadiusNZ;
}

TTxDIRECLEMRelayCirclesZone::TTxDIRECLEMRelayCirclesZone(double thePickupTime, double thePosAngelF)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {
  const double p = Wrap360(thePosAngelF);
  PFAngle = p + 90;
  NFAngle = Wrap360(p - 90);
  RadiusFZ = 0;
}

bool TTxDIRECLEMRelayCirclesZone::InsideZone(double Value_A, double Value_B) const {
  const double phi = PointAngleDeg(Value_A, Value_B);
  const double rho = std::sqrt(Value_A * Value_A + Value_B * Value_B);
  if (PFAngle > 0 && PFAngle <= 180) return (phi <= PFAngle || phi > NFAngle) && rho >= RadiusFZ;
  if (PFAngle > 180 && PFAngle <= 360) return phi <= PFAngle && phi > NFAngle && rho >= RadiusFZ;
  return false;
}

TTxZoneWithReactanceConstraint::TTxZoneWithReactanceConstraint(double thePickupTime,
                                                               double theReactanceConstraint,
                                                               int ZoneDir)
    : TTxRelayZone(static_cast<float>(thePickupTime)),
      fReactanceConstraint(theReactanceConstraint),
      fZoneDir(ZoneDir) {}

bool TTxZoneWithReactanceConstraint::InsideZone(double, double Value_B) const {
  return fZoneDir == 1 ? Value_B < fReactanceConstraint : Value_B >= fReactanceConstraint;
}

TTxImpedanceRelayRectangleZone::TTxImpedanceRelayRectangleZone(double thePickupTime)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {}

TTxImpedanceRelayRectangleZone::TTxImpedanceRelayRectangleZone(double thePickupTime,
                                                               double theAngle, double theRForward,
                                                               double theRReverse, double theWidth,
                                                               double theWidthRight)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {
  SinAngle = std::sin(-theAngle * kDegToRad);
  CosAngle = std::cos(-theAngle * kDegToRad);
  RForward = theRForward;
  RReverse = -theRReverse;
  XForward = theWidth - theWidthRight;
  XReverse = -theWidthRight;
}

TTxImpedanceRelayRectangleZone* TTxImpedanceRelayRectangleZone::CreateDR(
    double thePickupTime, double theAngle, double theWt, double theRReverse,
    double /*theInternalAngle*/, double theRB, int ZoneDir) {
  auto* z = new TTxImpedanceRelayRectangleZone(thePickupTime);
  z->fZoneDir = ZoneDir;
  const double angle = (ZoneDir == 1 ? theAngle + 180 : theAngle) * kDegToRad;
  z->SinAngle = std::sin(-angle);
  z->CosAngle = std::cos(-angle);
  z->RForward = theWt;
  z->RReverse = -theRReverse;
  const double b = std::fabs(theRB * std::sin(angle));
  z->XForward = b;
  z->XReverse = -b;
  return z;
}

bool TTxImpedanceRelayRectangleZone::InsideZone(double Value_A, double Value_B) const {
  const double u = Value_A * CosAngle - Value_B * SinAngle;
  const double v = Value_A * SinAngle + Value_B * CosAngle;
  return RReverse < u && u < RForward && XReverse < v && v < XForward;
}

TTxRelayMinValueZone::TTxRelayMinValueZone(double thePickupTime, double theMinValue)
    : TTxRelayZone(static_cast<float>(thePickupTime)), MinValue(theMinValue) {}

bool TTxRelayMinValueZone::InsideZone(double Value_A, double) const { return Value_A < MinValue; }

TTxImpedanceRelayLinearBlinder::TTxImpedanceRelayLinearBlinder(int theTypeByInt, double theIntercept,
                                                               double theRotation)
    : SinAngle(std::sin(-theRotation * kDegToRad)),
      CosAngle(std::cos(-theRotation * kDegToRad)),
      fIntercept(theIntercept) {
  switch (theTypeByInt) {
    case 2: fType = txirlbRight; break;
    case -2: fType = txirlbLeft; break;
    case 1: fType = txirlbUp; break;
    case -1: fType = txirlbDown; break;
    default: fType = txirlbNone; break;
  }
}

bool TTxImpedanceRelayLinearBlinder::InsideBlinderRegion(double R, double X) const {
  const double S = SinAngle, C = CosAngle, I = fIntercept;
  switch (fType) {
    case txirlbRight: return (R - I) * S + X * C < 0;
    case txirlbLeft: return (R - I) * S + X * C > 0;
    case txirlbUp: return R * S + (X - I) * C > 0;
    case txirlbDown: return R * S + (X - I) * C < 0;
    case txirlbNone: return false;
  }
  return false;
}

int ZoneOutlinePolygon(int type, double a, double b, double c, double d, double e, double f,
                       double g, double h, double l, std::vector<double>& outR,
                       std::vector<double>& outX, std::vector<double>& extraR,
                       std::vector<double>& extraX) {
  const bool degenerate = std::fabs(b - c) <= 1e-5 || d <= 0;
  if (degenerate && !(type == 0 && d == 0) && type != 5 && type != 6) {
    outR.clear();
    outX.clear();
    extraR.clear();
    extraX.clear();
    return 0;
  }
  const double ar = a * kDegToRad;
  Outline o, extra;
  switch (type) {
    case 1: o = RectangleOutline(ar, b, c, d - e, -e); break;
    case 2:
      for (int i = 0; i < 50; ++i) o.AddPolar(b, (a - 90 + i * 90.0 / 49) * kDegToRad);
      for (int i = 0; i < 50; ++i) o.AddPolar(b, (a - 180 + i * 90.0 / 49) * kDegToRad);
      o.Add(0, 0);
      break;
    case 3: {
      TTxImpedanceRelayCirclesShape shape;
      double r, cR, cX, c2R, c2X;
      CirclesZoneGeometry(a, b, c, 0, shape, r, cR, cX, c2R, c2X);
      if (std::fabs(d - cX) > r) {
        outR.clear();
        outX.clear();
        extraR.clear();
        extraX.clear();
        return 0;
      }
      const double s = std::sqrt(r * r - (d - cX) * (d - cX));
      const double psi = std::atan2(d - cX, -s);
      const double sweep = psi < 0 ? kPi - 2 * (psi + kPi) : 2 * (kPi - psi) + kPi;
      for (int i = 0; i <= 100; ++i) o.AddPolar(r, psi + i * sweep / 100, cR, cX);
      o.Add(o.r[0], o.x[0]);
      extra.Add(cR, d);
      extraR = std::move(extra.r);
      extraX = std::move(extra.x);
      return Emit(o, outR, outX);
    }
    case 5: {
      const double fr = Wrap360(f) * kDegToRad, gr = Wrap360(g) * kDegToRad;
      const double hr = Wrap360(h) * kDegToRad, lr = Wrap360(l) * kDegToRad;
      const double stepF = (2 * kPi - (gr - fr)) / 50, stepR = (lr - hr) / 50;
      o.AddPolar(10 * b, gr);
      for (int i = 0; i < 50; ++i) o.AddPolar(b, gr + i * stepF);
      o.AddPolar(10 * b, gr + 49 * stepF);
      extra.AddPolar(10 * c, hr);
      for (int i = 0; i < 50; ++i) extra.AddPolar(c, hr + i * stepR);
      extra.AddPolar(10 * c, hr + 49 * stepR);
      Emit(extra, extraR, extraX);
      Emit(o, outR, outX);
      return 104;
    }
    case 6: {
      const double fr = Wrap360(f) * kDegToRad, gr = Wrap360(g) * kDegToRad;
      outR.assign(52, 0);
      outX.assign(52, 0);
      outR[0] = 10 * b * std::cos(gr);
      outX[0] = 10 * b * std::sin(gr);
      outR[50] = 10 * b * std::cos(fr);
      outX[50] = 10 * b * std::sin(fr);
      extraR.assign(52, 0);
      extraX.assign(52, 0);
      return 104;
    }
    default: o = CirclesOutline(a, b, c, d); break;
  }
  // The extra arrays get the line from the first to the last outline point (for circles and
  // rectangles the reach line), and the repeated last point leaves the outline.
  extraR = {o.r.front(), o.r.back()};
  extraX = {o.x.front(), o.x.back()};
  o.r.pop_back();
  o.x.pop_back();
  return Emit(o, outR, outX);
}

int ZoneOutlinePolygonDR(int type, double a, double b, double c, double val, double, double,
                         double, double, double, double /*d*/, double e, std::vector<double>& outR,
                         std::vector<double>& outX) {
  if (std::fabs(val) <= 1e-5) {
    outR.clear();
    outX.clear();
    return 0;
  }
  Outline o;
  if (type == 0 || type == 3) {
    o = CirclesOutline(a, b, c, val);
  } else if (type == 1) {
    const double hw = std::fabs(e * std::sin(a * kDegToRad));
    o = RectangleOutline(a * kDegToRad, val, c, hw, -hw);
  } else {
    o.Add(10 * val, val);
    o.Add(-10 * val, val);
    o.Add(10 * val, val);
  }
  if (type != 5) {
    o.r.pop_back();
    o.x.pop_back();
  }
  return Emit(o, outR, outX);
}

int OvercurrentTimeCurvePoints(int type, float a, float b, float c, float d, float e, float f,
                               float g, std::vector<double>& multiples, std::vector<double>& times) {
  multiples.assign(100, 0);
  times.assign(100, 0);
  for (int i = 0; i < 100; ++i) {
    const double M = 1.02 + i * (30 - 1.02) / 100;
    double t = 0;
    if (type == 1)
      t = d + c / (std::pow(M, b) - 1);
    else if (type == 2)
      t = c / (std::pow(M, b) - 1);
    else if (type == 3)
      t = c + d / (M - e) + f / ((M - e) * (M - e)) + g / ((M - e) * (M - e) * (M - e));
    multiples[i] = M;
    times[i] = a * t;
  }
  return 100;
}

int CurrentRatioTimeCurvePoints(float a, float b, std::vector<double>& ratios,
                                std::vector<double>& times) {
  ratios.assign(100, 0);
  times.assign(100, 0);
  for (int i = 0; i < 100; ++i) {
    const double r = 0.07 + i * (0.99 - 0.07) / 100;
    ratios[i] = r;
    times[i] = double(a) * b / (1 - r * r);
  }
  return 100;
}
