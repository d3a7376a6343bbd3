// The bus's data for QV curves: its own curve limits with fall-back to the QV defaults, its
// reactive injection and the fictitious generator that holds its voltage while a curve is
// traced.
#include <cmath>
#include <string>
#include <utility>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/QVCurveConstraints.h"
#include "objects/options/QVOptions.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/StrUtils.h"

namespace {
constexpr float kSameAsDefault = 0.0001f;
constexpr double kFakeGenVarLimit = 9999.9;  // no limit in practice

bool NearDefault(float value, float def) { return std::fabs(value - def) < kSameAsDefault; }
}  // namespace

// ---------------------------------------------------------------------------------------
// Curve limits

float TQVCurveConstraints::DefaultVMin() { return TQVOptions::getMinVolt(); }
float TQVCurveConstraints::DefaultVMax() { return TQVOptions::getMaxVolt(); }
float TQVCurveConstraints::DefaultStepSize() { return TQVOptions::getStepSize(); }

TQVCurveConstraints TQVCurveConstraints::defaultCreate() {
  TQVCurveConstraints c;
  c.vMin = DefaultVMin();
  c.vMax = DefaultVMax();
  c.stepSize = DefaultStepSize();
  return c;
}

TQVCurveConstraints TQVCurveConstraints::create(float vMin, float vMax, float stepSize) {
  TQVCurveConstraints c;
  c.setStepSize(stepSize);
  c.setVMin(vMin);
  c.setVMax(vMax);
  c.validate();
  return c;
}

void TQVCurveConstraints::setStepSize(float value) {
  stepSize = std::fabs(value);
  if (stepSize == 0) stepSize = DefaultStepSize();
}

void TQVCurveConstraints::set(TQVBusParam which, float value) {
  switch (which) {
    case qvbpVmin: setVMin(value); break;
    case qvbpVmax: setVMax(value); break;
    case qvbpStepSize: setStepSize(value); break;
  }
}

float TQVCurveConstraints::get(TQVBusParam which) const {
  switch (which) {
    case qvbpVmin: return vMin;
    case qvbpVmax: return vMax;
    case qvbpStepSize: return stepSize;
  }
  return 0;
}

bool TQVCurveConstraints::usingDefaults() const {
  return NearDefault(vMin, DefaultVMin()) && NearDefault(vMax, DefaultVMax()) &&
         NearDefault(stepSize, DefaultStepSize());
}

void TQVCurveConstraints::validate() {
  if (vMin > vMax) std::swap(vMin, vMax);
  if (vMin == vMax) vMax += stepSize;
}

// ---------------------------------------------------------------------------------------
// The bus's curve limits

TQVCurveConstraints* TBus::getQVCurveConstraints() {
  maybeRemoveQVCurveConstraints();
  return myQVCurveConstraints.get();
}

TQVCurveConstraints* TBus::getQVCurveConstraints(float& vMin, float& vMax, float& stepSize) {
  TQVCurveConstraints* c = getQVCurveConstraints();
  const TQVCurveConstraints values = c ? *c : TQVCurveConstraints::defaultCreate();
  vMin = values.getVMin();
  vMax = values.getVMax();
  stepSize = values.getStepSize();
  return c;
}

void TBus::setQVCurveConstraints(float vMin, float vMax, float stepSize) {
  if (myQVCurveConstraints) {
    myQVCurveConstraints->setVMin(vMin);
    myQVCurveConstraints->setVMax(vMax);
    myQVCurveConstraints->setStepSize(stepSize);
  } else {
    myQVCurveConstraints = std::make_unique<TQVCurveConstraints>(TQVCurveConstraints::create(vMin, vMax, stepSize));
  }
}

void TBus::setQVCurveConstraints(float value, TQVBusParam which) {
  if (!myQVCurveConstraints)
    myQVCurveConstraints = std::make_unique<TQVCurveConstraints>(TQVCurveConstraints::defaultCreate());
  myQVCurveConstraints->set(which, value);
}

void TBus::setQVCurveConstraints(const std::string& text, TQVBusParam which) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) {
    if (!myQVCurveConstraints) return;
    const TQVCurveConstraints defaults = TQVCurveConstraints::defaultCreate();
    myQVCurveConstraints->set(which, defaults.get(which));
    return;
  }
  bool ok = false;
  const double value = StrToFloatDefOk(trimmed, 0, ok);
  if (!ok || !std::isfinite(value)) return;
  setQVCurveConstraints(static_cast<float>(value), which);
}

void TBus::removeQVCurveConstraints() { myQVCurveConstraints.reset(); }

void TBus::maybeRemoveQVCurveConstraints() {
  if (myQVCurveConstraints && myQVCurveConstraints->usingDefaults()) removeQVCurveConstraints();
}

// ---------------------------------------------------------------------------------------
// Reactive injection and the fictitious generator

float TBus::getQInjection(bool includeShunts, bool includeLoad) {
  double q = SumGenMVR(true, true);
  if (includeLoad) q -= BLMvr(false);
  if (includeShunts) q -= GetShuntMVR();
  return static_cast<float>(q);
}

std::unique_ptr<TGen> TBus::addFakeQVGen() {
  auto gen = std::make_unique<TGen>(FindFreeGenID(), this, this, fnum, 0.0, 0.0, fvolt, kFakeGenVarLimit,
                                    -kFakeGenVarLimit, 0.0, 0.0, 1);
  AddGen(gen.get());
  fMyCat = 2;
  return gen;
}

void TBus::purgeQVCurves() { qvResults.reset(); }
