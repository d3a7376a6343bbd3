// Contingency violation bins and the violation matrix.
#include "case/container/CTGViolationBins.h"

#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/BusPair.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"

namespace {
constexpr double kOpenEnd = 999999;

struct TRange {
  double min, max, delta;
};
bool RangeOf(const TCTGVisualBins& b, int type, TRange& r) {
  if (type == 1) r = {b.linemin, b.linemax, b.linedelta};
  else if (type == 2) r = {b.intmin, b.intmax, b.intdelta};
  else if (type == 0) r = {b.voltmin, b.voltmax, b.voltdelta};
  else return false;
  return true;
}

bool Active(TypeOfLimitViol cat) {
  switch (cat) {
    case lmBranchMVA_NA: case lmBranchAmp_NA: case lmVLow_NA: case lmVHigh_NA: case lmInterface_NA:
    case lmdVdQ_NA: case lmdVdQneg_NA: case lmDisconnectedBus_NA: case lmBusPairAngle_NA: return false;
    default: return true;
  }
}
}  // namespace

void TCTGVisualBins::GetBinMinMax(int type, int bin, double& lower, double& upper) const {
  TRange r{};
  if (!RangeOf(*this, type, r)) return;
  if (type == 0) {
    if (bin == 0) {
      lower = 0.01;
      upper = r.min;
    } else {
      lower = r.min + (bin - 1) * r.delta;
      upper = r.min + bin * r.delta;
    }
    return;
  }
  lower = r.min + bin * r.delta;
  upper = lower >= r.max ? kOpenEnd : r.min + (bin + 1) * r.delta;
}

int TCTGVisualBins::GetBin(int type, double value) const {
  TRange r{};
  if (!RangeOf(*this, type, r) || !(r.delta > 0)) return -1;
  if (type == 0) {
    if (value < 0.01 || value > r.max) return -1;
    if (value <= r.min) return 0;
    return static_cast<int>((value - r.min) / r.delta) + 1;
  }
  if (value < r.min) return -1;
  if (value > r.max) value = r.max;
  return static_cast<int>((value - r.min) / r.delta);
}

double TCTGVisualBins::GetPercent(int type, int bin) const {
  TRange r{};
  if (!RangeOf(*this, type, r) || !(r.max > r.min) || !(r.delta > 0)) return 0;
  return bin * r.delta / (r.max - r.min) * 100;
}

int TCTGVisualBins::GetBinValue(int type, int bin, const TLimitViol* violations) const {
  if (bin < -1 || type < 0 || type > 2) return 0;
  double lower = 0, upper = 0;
  if (bin >= 0) {
    GetBinMinMax(type, bin, lower, upper);
  } else {
    double ignored = 0;
    GetBinMinMax(type, 0, lower, ignored);
    upper = type == 0 ? voltmax : kOpenEnd;
  }
  int count = 0;
  for (const TLimitViol* v = violations; v; v = v->next) {
    if (type == 0 && (v->cat == lmVLow || v->cat == lmVHigh)) {
      const double x = v->Value();
      count += x >= lower && x < upper;
    } else if (type == 1 && (v->cat == lmBranchMVA || v->cat == lmBranchAmp)) {
      const double x = std::fabs(v->Percent());
      count += x > lower && x < upper;
    } else if (type == 2 && v->cat == lmInterface) {
      const double x = std::fabs(v->Percent());
      count += x >= lower && x < upper;
    }
  }
  return count;
}

void TCTGViolationMatrixObject::CreateLists(bool branches, bool buses, bool interfaces, bool customMonitors,
                                           bool busPairs) {
  const bool want[kKinds] = {branches, buses, interfaces, busPairs, customMonitors};
  for (int k = 0; k < kKinds; ++k) {
    if (!want[k]) continue;
    ctgFor_[k] = std::make_unique<std::vector<TKsObject*>>();
    if (k == kCustomMonitor)
      customRows_ = std::make_unique<std::vector<TCTGViolationCustomMonitorRecord>>();
    else
      viol_[k] = std::make_unique<std::vector<TKsObject*>>();
  }
}

void TCTGViolationMatrixObject::DestroyAllLists() {
  for (auto& l : ctgFor_) l.reset();
  for (auto& l : viol_) l.reset();
  customRows_.reset();
}

TCTGViolationMatrixObject::TKind TCTGViolationMatrixObject::KindOf(TKsObjectClass cls) {
  if (cls == &TTRLine::ClassObject) return kBranch;
  if (cls == &TBus::ClassObject) return kBus;
  if (cls == &TInterface::ClassObject) return kInterface;
  if (cls == &TBusPair::ClassObject) return kBusPair;
  // Custom monitors join once their class exists.
  return kKinds;
}

std::vector<TKsObject*>* TCTGViolationMatrixObject::GetCTGForList(TKsObjectClass cls) {
  const TKind k = KindOf(cls);
  return k == kKinds ? nullptr : ctgFor_[k].get();
}

std::vector<TKsObject*>* TCTGViolationMatrixObject::GetViolList(TKsObjectClass cls) {
  const TKind k = KindOf(cls);
  return (k == kKinds || k == kCustomMonitor) ? nullptr : viol_[k].get();
}

int TCTGViolationMatrixObject::GetViolListCount(TKsObjectClass cls) {
  const auto* l = GetViolList(cls);
  return l ? static_cast<int>(l->size()) : 0;
}

std::string TCTGViolationMatrixObject::GetViolObjectName(const TKsObject* o) {
  if (KsDynCast<const TTRLine>(o) || KsDynCast<const TBus>(o)) return o->whoAmI(idNameNum, 0);
  if (const auto* i = KsDynCast<const TInterface>(o)) return i->name;
  if (const auto* p = KsDynCast<const TBusPair>(o)) return p->fName;
  return {};
}

double TCTGViolationMatrixObject::GetValueFromLimitViol(const TPowerSystem& ps, TKsObjectClass cls,
                                                       const TLimitViol& viol, bool showPercentage) {
  switch (KindOf(cls)) {
    case kBranch:
    case kInterface: return showPercentage ? viol.Percent() : viol.Value();
    case kBus: return viol.PUValue(ps.DCPFMode(), true);
    case kBusPair: return viol.Value();
    default: return -1.0;
  }
}

bool TCTGViolationMatrixObject::ViolationObjectMatchesObject(const TKsObject* o, const TLimitViol& viol) {
  const bool known = KsDynCast<const TTRLine>(o) || KsDynCast<const TBus>(o) || KsDynCast<const TInterface>(o) ||
                     KsDynCast<const TBusPair>(o);
  return known && viol.therec == o && Active(viol.cat);
}

bool TCTGViolationMatrixObject::ViolationMatchesCustomRow(const TCTGViolationCustomMonitorRecord& row,
                                                          const TLimitViol& viol) {
  return viol.therec2 == row.TheCustomMonitor && viol.therec == row.TheObject && Active(viol.cat);
}
