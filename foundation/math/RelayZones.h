// Protective-relay zones in the apparent-impedance plane (R across, X up), their pick-up
// timers and snapshots, blinders, and the outlines and time curves the relay dialogs plot.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/TimeStamp.h"

class TStream;

class TTxRelayZone {
 public:
  explicit TTxRelayZone(float thePickupTime) { CreateBasic(thePickupTime); }
  virtual ~TTxRelayZone() = default;

  void CreateBasic(float thePickupTime);
  void InitializeValues();
  virtual bool InsideZone(double Value_A, double Value_B) const;

  // Advances the pick-up timer; returns the zone signal (0 outside, 1 timing, 2 timed out).
  std::uint8_t UpdateZone(double Value_A, double Value_B, const TKsTimeStamp& simTime,
                          int usedTimeStep, bool ForceOutsideZoneDueToBlinders);
  bool UpdateZoneForReclose(double Value_A, double Value_B) const { return InsideZone(Value_A, Value_B); }
  std::uint8_t EvaluateZonetoCheckforNotOperators(double Value_A, double Value_B,
                                                  bool ForceOutsideZoneDueToBlinders);

  // Snapshot record of the timer state; written and read only from version 327 on. A null zone
  // writes the "no zone" byte; reading consumes the record and applies it only to a given zone.
  static void StoreSnapshotFields(const TTxRelayZone* theRelayZone, TStream& theStream, int theTXVersion);
  static void SetToSnapshotFields(TTxRelayZone* theRelayZone, TStream& theStream, int theTXVersion,
                                  const TKsTimeStamp& simTime);

  std::int32_t fPickupTime_MicroSeconds = 0;
  std::uint8_t fZoneSignal = 0;
  TKsTimeStamp fInsideZoneTime{};
  std::uint8_t fBreakerSignal = 0;
  bool fInsideZone = false;
  bool fWillTrip = false;
  TKsTimeStamp fTripInitiateTime{};
  bool fNotOperator = false;
};

enum TTxImpedanceRelayCirclesShape { txirsCircle, txirsLens, txirsTomato };

// The circle, lens or tomato through the forward and reverse reaches on the zone axis.
void CirclesZoneGeometry(double angle, double rForward, double rReverse, double width,
                         TTxImpedanceRelayCirclesShape& shape, double& radius, double& c1R,
                         double& c1X, double& c2R, double& c2X);

class TTxImpedanceRelayCirclesZone : public TTxRelayZone {
 public:
  TTxImpedanceRelayCirclesZone(double thePickupTime, double theAngle, double theRForward,
                               double theRReverse, double theWidth);
  static TTxImpedanceRelayCirclesZone* CreateDR(double thePickupTime, double theAngle, double theWt,
                                                double theRReverse, double theInternalAngle,
                                                int ZoneDir, int theShape);
  bool InsideZone(double Value_A, double Value_B) const override;

  TTxImpedanceRelayCirclesShape Shape = txirsCircle;
  double SqrRadiusZ = 0, CenterR1 = 0, CenterX1 = 0, CenterR2 = 0, CenterX2 = 0;
  double fZoneDir = 0;

 protected:
  explicit TTxImpedanceRelayCirclesZone(double thePickupTime);
  void SetGeometry(double angleDeg, double rForward, double rReverse, double width);
};

class TTxImpedanceRelayCirclesZoneWithReactanceConstraint : public TTxImpedanceRelayCirclesZone {
 public:
  TTxImpedanceRelayCirclesZoneWithReactanceConstraint(double thePickupTime, double theAngle,
                                                      double theRForward, double theRReverse,
                                                      double theWidth, double theReactanceConstraint);
  bool InsideZone(double Value_A, double Value_B) const override;
  double fReactanceConstraint;
};

class TTxLOADENRelayCirclesZone : public TTxRelayZone {
 public:
  TTxLOADENRelayCirclesZone(double thePickupTime, double theRForward, double theRReverse,
                            double thePosAngelF, double theNegAngelF, double thePosAngelR,
                            double theNegAngelR);
  bool InsideZone(double Value_A, double Value_B) const override;
  double RadiusFZ, RadiusNZ, PFAngle, NFAngle, PRAngle, NRAngle;
};

class TTxDIRECLEMRelayCirclesZone : public TTxRelayZone {
 public:
  TTxDIRECLEMRelayCirclesZone(double thePickupTime, double thePosAngelF);
  bool InsideZone(double Value_A, double Value_B) const override;
  double RadiusFZ = 0, PFAngle = 0, NFAngle = 0;
};

class TTxZoneWithReactanceConstraint : public TTxRelayZone {
 public:
  TTxZoneWithReactanceConstraint(double thePickupTime, double theReactanceConstraint, int ZoneDir);
  bool InsideZone(double Value_A, double Value_B) const override;
  double fReactanceConstraint;
  int fZoneDir;
};

class TTxImpedanceRelayRectangleZone : public TTxRelayZone {
 public:
  TTxImpedanceRelayRectangleZone(double thePickupTime, double theAngle, double theRForward,
                                 double theRReverse, double theWidth, double theWidthRight);
  static TTxImpedanceRelayRectangleZone* CreateDR(double thePickupTime, double theAngle, double theWt,
                                                  double theRReverse, double theInternalAngle,
                                                  double theRB, int ZoneDir);
  bool InsideZone(double Value_A, double Value_B) const override;
  double SinAngle = 0, CosAngle = 1, RForward = 0, RReverse = 0, XForward = 0, XReverse = 0;
  double fZoneDir = 0;

 private:
  explicit TTxImpedanceRelayRectangleZone(double thePickupTime);
};

class TTxRelayMinValueZone : public TTxRelayZone {
 public:
  TTxRelayMinValueZone(double thePickupTime, double theMinValue);
  bool InsideZone(double Value_A, double Value_B) const override;
  double MinValue;
};

class TTxRelayBlinder {
 public:
  virtual ~TTxRelayBlinder() = default;
  virtual bool InsideBlinderRegion(double Value_A, double Value_B) const = 0;
};

enum TTxImpedanceRelayLinearBlinderType { txirlbRight, txirlbLeft, txirlbUp, txirlbDown, txirlbNone };

class TTxImpedanceRelayLinearBlinder : public TTxRelayBlinder {
 public:
  TTxImpedanceRelayLinearBlinder(int theTypeByInt, double theIntercept, double theRotation);
  bool InsideBlinderRegion(double Value_A, double Value_B) const override;
  double SinAngle, CosAngle;
  TTxImpedanceRelayLinearBlinderType fType;
  double fIntercept;
};

// Outline of a zone of the dialogs' shape codes 0..6; returns the number of outline points.
int ZoneOutlinePolygon(int type, double a, double b, double c, double d, double e, double f,
                       double g, double h, double l, std::vector<double>& outR,
                       std::vector<double>& outX, std::vector<double>& extraR,
                       std::vector<double>& extraX);
int ZoneOutlinePolygonDR(int type, double a, double b, double c, double val, double unused1,
                         double unused2, double unused3, double unused4, double unused5, double d,
                         double e, std::vector<double>& outR, std::vector<double>& outX);
int OvercurrentTimeCurvePoints(int type, float a, float b, float c, float d, float e, float f,
                               float g, std::vector<double>& multiples, std::vector<double>& times);
int CurrentRatioTimeCurvePoints(float a, float b, std::vector<double>& ratios,
                                std::vector<double>& times);
