// A bus's own limits of its QV curves: lowest and highest voltage and the voltage step, in per
// unit. A bus without them uses the QV options' defaults.
#pragma once

enum TQVBusParam { qvbpVmin = 0, qvbpVmax = 1, qvbpStepSize = 2 };

class TQVCurveConstraints {
 public:
  // The three defaults of the QV options, read when called.
  static float DefaultVMin();
  static float DefaultVMax();
  static float DefaultStepSize();

  // Holds the defaults.
  static TQVCurveConstraints defaultCreate();
  // Stores the step first (the others do not depend on it), then the minimum and maximum, then
  // orders them: a minimum above the maximum is swapped, an equal maximum is raised one step.
  static TQVCurveConstraints create(float vMin, float vMax, float stepSize);

  // A negative voltage means the default; the step is kept positive and 0 means the default.
  // The single setters do not order the limits.
  void setVMin(float value) { vMin = value < 0 ? DefaultVMin() : value; }
  void setVMax(float value) { vMax = value < 0 ? DefaultVMax() : value; }
  void setStepSize(float value);
  void set(TQVBusParam which, float value);
  float get(TQVBusParam which) const;
  float getVMin() const { return vMin; }
  float getVMax() const { return vMax; }
  float getStepSize() const { return stepSize; }
  // All three within 0.0001 of their defaults.
  bool usingDefaults() const;

 private:
  void validate();
  float vMin = 0;
  float vMax = 0;
  float stepSize = 0;
};
