// The field table of limit violations: run, category, element, limit, value, percentages,
// their comparison-run counterparts and differences, sensitivities and island results.
// Values are shown in display units (MVA and MW in the power unit).
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/BusPair.h"
#include "case/groups/Substation.h"
#include "case/interfaces/Interface.h"
#include "case/groups/LimitViol.h"
#include "case/groups/SignificantText.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "case/interfaces/Nomogram.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TLimitViol;
const TItem& Viol(const TKsObject& o) { return static_cast<const TItem&>(o); }
TItem& Viol(TKsObject& o) { return static_cast<TItem&>(o); }

bool NoValue(TypeOfLimitViol c) {
  return c == lmDisconnectedBus || c == lmDisconnectedBus_NA || c == lmUnsolved || c == lmIslandSolved ||
         c == lmIslandUnsolved;
}
bool IsIsland(TypeOfLimitViol c) { return c == lmIslandSolved || c == lmIslandUnsolved || c == lmIslandReserveLimits; }
bool NoLimit(TypeOfLimitViol c) {
  return NoValue(c) || IsIsland(c) || c == lmdVdQ || c == lmdVdQ_NA || c == lmdVdQneg || c == lmdVdQneg_NA;
}
bool PowerShown(TypeOfLimitViol c) {
  return c == lmBranchMVA || c == lmInterface || c == lmBranchMVA_NA || c == lmInterface_NA;
}
double Unit(const TItem& v) { return PowerShown(v.cat) ? GetPowerUnitFactor() : 1.0; }
double V(const TItem& v) { return v.fvalue * Unit(v); }
double L(const TItem& v) { return v.flimit * Unit(v); }
double IV(const TItem& v) { return v.InitialCTGValue; }
bool ComparisonCase(const TItem& v) { return v.GetFlag(lvfViolationIsForComparisonCase); }

// The limits percentages are taken against (this run's and the comparison's).
void PercentBase(const TItem& v, std::int32_t loc, double& b, double& bc) {
  b = bc = 0;
  const TItem* c = v.compareLimitViol;
  switch (v.cat) {
    case lmVLow: case lmVHigh: case lmVLow_NA: case lmVHigh_NA:
      b = v.IsChangeViolation() ? IV(v) : L(v);
      if (c != nullptr) bc = v.IsChangeViolation() ? IV(*c) : L(*c);
      break;
    case lmBranchMVA: case lmBranchAmp: case lmInterface: case lmBranchMVA_NA: case lmBranchAmp_NA:
    case lmInterface_NA: case lmTransientModel: case lmBusPairAngle: case lmBusPairAngle_NA:
      b = L(v);
      if (c != nullptr) bc = L(*c);
      break;
    case lmCustom:
      if (loc == 1) {
        b = IV(v);
        if (c != nullptr) bc = IV(*c);
      }
      break;
    default: break;
  }
}
double PercentOf(double value, double initial, double base, std::int32_t loc) {
  return loc == 1 ? std::abs((value - initial) / base) * 100 : std::abs(value / base * 100);
}

// ---- Values
double ValueValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  valid = !NoValue(v.cat) && loc >= 0 && loc <= 3 && loc != 1 && !(ComparisonCase(v) && loc != 2);
  if (!valid) return 0;
  return loc == 0 ? V(v) : (loc == 2 ? IV(v) : V(v) - IV(v));
}
double ValueCompValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  const TItem* src = ComparisonCase(v) ? &v : v.compareLimitViol;
  valid = !NoValue(v.cat) && src != nullptr && (loc == 0 || loc == 2 || loc == 3);
  if (!valid) return 0;
  return loc == 0 ? V(*src) : (loc == 2 ? IV(*src) : V(*src) - IV(*src));
}
double ValueDiffValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  const TItem* c = v.compareLimitViol;
  valid = !NoValue(v.cat) && !ComparisonCase(v) && c != nullptr && (loc == 0 || loc == 2 || loc == 3);
  if (!valid) return 0;
  if (loc == 0) return V(v) - V(*c);
  if (loc == 2) return IV(v) - IV(*c);
  return (V(v) - IV(v)) - (V(*c) - IV(*c));
}
bool PutValue(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& v = Viol(o);
  if (loc == 0) {
    const double x = StrToFloatDefault(text, V(v));
    const double unit = Unit(v);
    if (std::isfinite(x) && unit != 0) v.fvalue = static_cast<float>(x / unit);
  } else if (loc == 2) {
    bool ok = false;
    const double x = StrToFloatDefOk(Trim(text), v.InitialCTGValue, ok);
    if (std::isfinite(x) && (ok || v.DeterminedInitialCTGValue())) {
      v.InitialCTGValue = static_cast<float>(x);
      v.setDeterminedInitialCTGValue(true);
    }
  }
  return true;
}

// ---- Limits
double LimitValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  valid = !ComparisonCase(v) && !NoLimit(v.cat);
  if (!valid) return 0;
  if (loc == 1) {
    valid = std::abs(v.fLimitScale) > 1e-6;
    return v.fLimitScale;
  }
  return L(v);
}
double LimitCompValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  const TItem* src = ComparisonCase(v) ? &v : v.compareLimitViol;
  valid = !NoLimit(v.cat) && src != nullptr;
  if (!valid) return 0;
  if (loc == 1) {
    valid = std::abs(src->fLimitScale) > 1e-6;
    return src->fLimitScale;
  }
  return L(*src);
}
double LimitDiffValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  const TItem* c = v.compareLimitViol;
  valid = !ComparisonCase(v) && !NoLimit(v.cat) && c != nullptr;
  if (!valid) return 0;
  if (loc == 1) {
    const double d = static_cast<double>(v.fLimitScale) - c->fLimitScale;
    valid = std::abs(d) > 1e-6;
    return d;
  }
  return L(v) - L(*c);
}
bool PutLimit(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& v = Viol(o);
  if (loc == 1) {
    const double x = StrToFloatDefault(text, v.fLimitScale);
    if (std::isfinite(x)) v.fLimitScale = static_cast<float>(x);
    return true;
  }
  const double x = StrToFloatDefault(text, L(v));
  const double unit = Unit(v);
  if (std::isfinite(x) && unit != 0) v.flimit = static_cast<float>(x / unit);
  return true;
}

// ---- Percentages
double PercentValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  double b = 0, bc = 0;
  PercentBase(v, loc, b, bc);
  valid = !NoLimit(v.cat) && !ComparisonCase(v) && b != 0;
  return valid ? PercentOf(V(v), IV(v), b, loc) : 0.0;
}
double PercentCompValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  double b = 0, bc = 0;
  PercentBase(v, loc, b, bc);
  valid = !NoLimit(v.cat);
  if (!valid) return 0;
  if (ComparisonCase(v)) {
    valid = b != 0;
    return valid ? PercentOf(V(v), IV(v), b, loc) : 0.0;
  }
  const TItem* c = v.compareLimitViol;
  valid = c != nullptr && bc != 0;
  return valid ? PercentOf(V(*c), IV(*c), bc, loc) : 0.0;
}
double PercentDiffValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  double b = 0, bc = 0;
  PercentBase(v, loc, b, bc);
  valid = !NoLimit(v.cat) && b != 0;
  if (!valid) return 0;
  const double p = PercentOf(V(v), IV(v), b, loc);
  if (ComparisonCase(v)) return -p;
  const TItem* c = v.compareLimitViol;
  if (c == nullptr) return p;
  valid = bc != 0;
  return valid ? p - PercentOf(V(*c), IV(*c), bc, loc) : 0.0;
}

// ---- Limits and percentages against another rating set
// The element's limit R in rating set r (1-based) and the scales S (this run's) and SC (the
// comparison's); false when the element has no such limit.
bool RatingSetScaling(const TItem& v, int r, double& s, double& sc, double& limit) {
  limit = 0;
  TKsObject* e = v.therec;
  const TypeOfLimitViol c = v.cat;
  const bool branch = c == lmBranchMVA || c == lmBranchAmp || c == lmBranchMVA_NA || c == lmBranchAmp_NA;
  const bool low = c == lmVLow || c == lmVLow_NA, high = c == lmVHigh || c == lmVHigh_NA;
  if (const auto* line = KsDynCast<TTRLine>(e); line != nullptr && branch && r >= 1 && r <= 15) {
    limit = static_cast<double>(line->GetLimSpecified(r)) * GetSystemMVABase();
  } else if (const auto* in = KsDynCast<TInterface>(e);
             in != nullptr && (c == lmInterface || c == lmInterface_NA) && r >= 1 && r <= 15) {
    limit = static_cast<double>(v.fvalue < 0 ? in->GetLimitNeg(r) : in->GetLimit(r)) * GetSystemMVABase();
  } else if (auto* bus = KsDynCast<TBus>(e); bus != nullptr && (low || high) && r >= 1 && r <= 4) {
    if (bus->GetUseDeviceVoltageLimits())
      limit = low ? bus->GetVoltLowLimSpecified(r) : bus->GetVoltHighLimSpecified(r);
    else if (r == 1)
      limit = low ? bus->VoltLowLim() : bus->VoltHighLim();
    else if (r == 2)
      limit = low ? bus->CtgVoltLowLim() : bus->CtgVoltHighLim();
    limit = std::max(limit, 0.0);
  } else if (const auto* pair = KsDynCast<TBusPair>(e);
             pair != nullptr && (c == lmBusPairAngle || c == lmBusPairAngle_NA) && r >= 1 && r <= 4) {
    limit = pair->GetLimitAngle(r);
  }
  if (ComparisonCase(v)) {
    // A comparison-run violation's own scale stands in the comparison's place.
    s = 0;
    sc = v.fLimitScale;
  } else {
    s = v.fLimitScale;
    sc = v.compareLimitViol != nullptr ? v.compareLimitViol->fLimitScale : 0.0;
  }
  return std::abs(limit) >= 1e-6;
}
bool Scale(double x) { return std::abs(x) >= 1e-6; }
double LimitScaledValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  double s = 0, sc = 0, r = 0;
  valid = RatingSetScaling(Viol(o), loc + 1, s, sc, r) && Scale(s);
  return valid ? LimitValue(o, 0, valid) / s * r : 0.0;
}
double LimitCompScaledValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  double s = 0, sc = 0, r = 0;
  valid = RatingSetScaling(Viol(o), loc + 1, s, sc, r) && Scale(sc);
  return valid ? LimitCompValue(o, 0, valid) / sc * r : 0.0;
}
double LimitDiffScaledValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  double s = 0, sc = 0, r = 0;
  valid = !ComparisonCase(v) && v.compareLimitViol != nullptr && RatingSetScaling(v, loc + 1, s, sc, r) &&
          Scale(s) && Scale(sc);
  if (!valid) return 0;
  const double own = LimitValue(o, 0, valid) / s * r;
  return own - LimitCompValue(o, 0, valid) / sc * r;
}
double PercentScaledValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  double s = 0, sc = 0, r = 0;
  valid = RatingSetScaling(Viol(o), loc + 1, s, sc, r) && Scale(s);
  return valid ? PercentValue(o, 0, valid) * s / r : 0.0;
}
double PercentCompScaledValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  double s = 0, sc = 0, r = 0;
  valid = RatingSetScaling(Viol(o), loc + 1, s, sc, r) && Scale(sc);
  return valid ? PercentCompValue(o, 0, valid) * sc / r : 0.0;
}
double PercentDiffScaledValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  double s = 0, sc = 0, r = 0;
  valid = RatingSetScaling(v, loc + 1, s, sc, r) && Scale(s) && Scale(sc);
  if (!valid) return 0;
  const double own = PercentValue(o, 0, valid) * s / r;
  if (v.compareLimitViol == nullptr) return own;
  return own - PercentCompValue(o, 0, valid) * sc / r;
}

// ---- Sensitivities: writing one determines both (the other becomes 0).
double SensValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  valid = v.DeterminedSensitivities();
  if (!valid) return 0;
  return loc == 0 ? v.thePTDF : (loc == 1 ? v.theOTDF : 0.0);
}
bool PutSens(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& v = Viol(o);
  if (loc != 0 && loc != 1) return true;
  float& own = loc == 0 ? v.thePTDF : v.theOTDF;
  float& other = loc == 0 ? v.theOTDF : v.thePTDF;
  bool ok = false;
  const double x = StrToFloatDefOk(Trim(text), own, ok);
  if (!std::isfinite(x)) return true;
  if (v.DeterminedSensitivities()) {
    own = static_cast<float>(x);
  } else if (ok) {
    v.setDeterminedSensitivities(true);
    own = static_cast<float>(x);
    other = 0;
  }
  return true;
}

// ---- Island results
TCTGIslandViolation* Island(const TItem& v) { return KsDynCast<TCTGIslandViolation>(v.therec2); }
TCTGIslandViolation* IslandForWrite(TItem& v) {
  if (TCTGIslandViolation* island = Island(v)) return island;
  if (v.therec2 != nullptr) return nullptr;  // another second element stays
  v.therec2 = new TCTGIslandViolation();
  return Island(v);
}
template <bool Gen>
double IslandMWValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  const TCTGIslandViolation* island = Island(v);
  valid = IsIsland(v.cat) && island != nullptr && loc == 0 && GetSystemMVABase() != 0;
  if (!valid) return 0;
  return (Gen ? island->IslandedGenMW : island->IslandedLoadMW) * GetSystemMVABaseInPowerUnits() / GetSystemMVABase();
}
template <bool Gen>
bool PutIslandMW(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& v = Viol(o);
  bool ok = false;
  const double x = StrToFloatDefOk(Trim(text), 0, ok);
  if (!IsIsland(v.cat) || !ok || !std::isfinite(x)) return true;
  TCTGIslandViolation* island = IslandForWrite(v);
  const double pb = GetSystemMVABaseInPowerUnits();
  if (island == nullptr || loc != 0 || pb == 0) return true;
  const auto mw = static_cast<float>(x / pb * GetSystemMVABase());
  (Gen ? island->IslandedGenMW : island->IslandedLoadMW) = mw;
  return true;
}
double IslandCountValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TItem& v = Viol(o);
  const TCTGIslandViolation* island = Island(v);
  valid = IsIsland(v.cat) && island != nullptr && (loc == 0 || loc == 1);
  if (!valid) return 0;
  return loc == 0 ? island->IslandedBuses : island->IslandedSuperBuses;
}
bool PutIslandCount(TKsObject& o, std::int32_t loc, const std::string& text) {
  TItem& v = Viol(o);
  const std::string t = Trim(text);
  bool ok = !t.empty();
  for (std::size_t i = (t.size() > 1 && (t[0] == '-' || t[0] == '+')) ? 1 : 0; i < t.size(); ++i)
    ok = ok && t[i] >= '0' && t[i] <= '9';
  if (!IsIsland(v.cat) || !ok || t.size() > 10) return true;
  const long long n = std::stoll(t);
  if (n < INT32_MIN || n > INT32_MAX) return true;
  if (TCTGIslandViolation* island = IslandForWrite(v)) {
    if (loc == 1) island->IslandedSuperBuses = static_cast<std::int32_t>(n);
    else island->IslandedBuses = static_cast<std::int32_t>(n);
  }
  return true;
}
std::string IslandCountText(const TKsObject& o, std::int32_t loc, int, int) {
  bool valid = false;
  const double x = IslandCountValue(o, loc, valid);
  return valid ? std::to_string(static_cast<long long>(std::llround(x))) : std::string();
}

// ---- Texts
template <TKsFieldGetValue F>
std::string NumberText(const TKsObject& o, std::int32_t loc, int, int rod) {
  bool valid = false;
  const double x = F(o, loc, valid);
  return valid ? FloatToStrSignificantMinDecimals(x, 4, rod) : std::string();
}
// A difference shows enough decimals for both of its components.
template <TKsFieldGetValue D, TKsFieldGetValue A, TKsFieldGetValue B>
std::string DiffText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool va = false, vb = false, vd = false;
  const double a = A(o, loc, va), b = B(o, loc, vb);
  const double d = D(o, loc, vd);
  int n = rod;
  const auto need = [](double x) { return x > 0 ? 4 - static_cast<int>(std::floor(std::log10(x))) : 0; };
  if (va) n = std::max(n, need(a));
  if (vb) n = std::max(n, need(b));
  if (va && vb) return FloatToStrWidth(d, digits, std::min(n, 15));
  return vd ? FloatToStrSignificantMinDecimals(d, 4, rod) : std::string();
}

std::string CategoryText(TypeOfLimitViol cat, const TKsObject* element) {
  switch (cat) {
    case lmBranchMVA: case lmBranchMVA_NA: return "Branch " + GetApparentPowerUnitText();
    case lmBranchAmp: case lmBranchAmp_NA: return "Branch Amp";
    case lmVLow: case lmVLow_NA: return "Bus Low Volts";
    case lmVHigh: case lmVHigh_NA: return "Bus High Volts";
    case lmInterface: case lmInterface_NA:
      return (KsDynCast<TNomogramInterface>(element) != nullptr ? std::string("Nomogram ") : std::string("Interface ")) +
             GetPowerUnitText();
    case lmdVdQ: case lmdVdQ_NA: return "Bus dV/dQ";
    case lmdVdQneg: case lmdVdQneg_NA: return "Bus Neg dV/dQ";
    case lmDisconnectedBus: case lmDisconnectedBus_NA: return "Bus Disconnected";
    case lmCustom: return "Custom";
    case lmTransientModel: return "Transient";
    case lmUnsolved: return "Unsolved";
    case lmIslandSolved: return "Island Solved";
    case lmIslandUnsolved: return "Island Unsolved";
    case lmIslandReserveLimits: return "Island Reserve Limits";
    case lmBusPairAngle: case lmBusPairAngle_NA: return "Bus Pair Angle";
  }
  return {};
}
std::string TypeText(const TKsObject& o, std::int32_t, int, int) {
  const TItem& v = Viol(o);
  if (v.cat == lmCustom) return v.therec2 != nullptr ? v.therec2->whoAmI(idName, 0) : std::string();
  return (v.IsChangeViolation() ? "Change " : "") + CategoryText(v.cat, v.therec);
}
std::string SourceText(const TKsObject& o, std::int32_t, int, int) {
  const TItem& v = Viol(o);
  if (ComparisonCase(v)) return "Comparison";
  return v.compareLimitViol != nullptr ? "Both" : "Controlling";
}
std::string ElementText(const TKsObject& o, std::int32_t loc, int, int) {
  const TItem& v = Viol(o);
  if (loc == 1) {
    std::string s = v.GetLimViolTypeKeyword(true);
    if (!s.empty()) s += " " + v.GetLimViolElementIDString(0, false);
    return s;
  }
  return v.therec != nullptr ? v.therec->whoAmI(idNameNum, 0) : std::string();
}
bool PutElement(TKsObject& o, std::int32_t loc, const std::string& text) {
  if (loc != 1) return true;
  TItem& v = Viol(o);
  TypeOfLimitViol cat = v.cat;
  bool change = false;
  TKsObject *element = nullptr, *end = nullptr, *second = nullptr;
  std::int8_t direction = 0;
  std::string explain;
  TLimitViol::ReadViolationTypeandElementID(v.ThePS, text, cat, change, element, end, direction, explain, second);
  if (!explain.empty()) return true;
  // A violation's own island results go with the element they described.
  if (KsDynCast<TCTGIslandViolation>(v.therec2) != nullptr) delete v.therec2;
  v.cat = cat;
  v.setIsChangeViolation(change);
  v.MWFlowDirection = direction;
  v.therec = element;
  v.therec2 = cat == lmCustom ? second : end;
  return true;
}
// The violation's EMS identifier: the element's own, for a branch at the violated end and
// followed, for lines and zero-impedance branches, by the end's substation (or bus) name.
std::string EMSViolIDText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const TItem& v = Viol(o);
  const TKsObject* e = v.therec;
  if (KsDynCast<TBus>(e) != nullptr || KsDynCast<TBusPair>(e) != nullptr)
    return e->SGGetField(ksfield::EMSViolID, 0, digits, rod);
  if (const auto* line = KsDynCast<TTRLine>(e)) {
    TBus* bus = KsDynCast<TBus>(v.therec2);
    if (bus == nullptr) bus = line->pfbs;
    std::string text = e->SGGetField(ksfield::EMSViolID, bus != nullptr && bus == line->ptbs ? 1 : 0, digits, rod);
    const TBranchDeviceType type = line->BranchDeviceType();
    if (v.cat != lmCustom && bus != nullptr && (type == btLine || type == btZBR)) {
      const TSubstation* sub = bus->GetSubstation();
      text += "@" + (sub != nullptr ? sub->fname : bus->fname);
    }
    return text;
  }
  if (const auto* in = KsDynCast<TInterface>(e)) return in->name;
  return ElementText(o, 1, digits, rod);
}
std::string SpecifiedText(const TItem& v) { return BoolToYesNo(v.LimitSpecifiedInCTGAction); }
void SetSpecified(TItem& v, const std::string& text) { v.LimitSpecifiedInCTGAction = TextToBoolean(text); }

// The element's selection and monitor flags, read and written as the element's own fields.
std::string SelectedText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TKsObject* e = Viol(o).therec;
  return e != nullptr ? e->SGGetField(ksfield::Selected, loc, digits, rod) : std::string();
}
bool PutSelected(TKsObject& o, std::int32_t, const std::string& text) {
  if (TKsObject* e = Viol(o).therec) e->setRecordSelected(TextToBoolean(text));
  return true;
}
std::string MonitorText(const TKsObject& o, std::int32_t, int digits, int rod) {
  const TItem& v = Viol(o);
  const TSGFieldType f = v.ElementMonitorField();
  return f != 0 ? v.therec->SGGetField(f, 0, digits, rod) : std::string();
}
bool PutMonitor(TKsObject& o, std::int32_t, const std::string& text) {
  TItem& v = Viol(o);
  const TSGFieldType f = v.ElementMonitorField();
  return f == 0 || v.therec->PutData(f, text, std::string(), 0);
}

// Fields read from the violated element and its second element.
template <TSGFieldType F>
std::string ElementInfoText(const TKsObject& o, std::int32_t loc, int, int) {
  return TLimitViol::FindAssociatedInfoFromObj(Viol(o).therec, Viol(o).therec2, F, loc);
}
template <TSGFieldType F>
double ElementInfoValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  return TLimitViol::FindAssociatedInfoFromObjValue(Viol(o).therec, Viol(o).therec2, F, loc, otPresent, valid);
}
template <TSGFieldType F>
constexpr TKsFieldRow ElementInfoRow(TSGFieldTypeType kind, const char* name) {
  const TKsFieldGetValue value = kind == SGFieldTypeString ? nullptr : &ElementInfoValue<F>;
  return KsCustomField(F, name, kind, &ElementInfoText<F>, value);
}
// The element's custom values and expressions, at any location the element has.
template <TSGFieldType F>
std::string ElementCustomText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TKsObject* e = Viol(o).therec;
  return e != nullptr ? e->SGGetField(F, loc, digits, rod) : std::string();
}
template <TSGFieldType F>
double ElementCustomValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TKsObject* e = Viol(o).therec;
  valid = e != nullptr;
  return valid ? e->SGGetValue(F, loc, o.GetOutputType(), valid) : 0.0;
}
std::int32_t AnyElementLocation(TKsObjectClass, IKsDataModel*) { return INT32_MAX; }
template <TSGFieldType Own, TSGFieldType F>
constexpr TKsFieldRow ElementCustomRow(TSGFieldTypeType kind, const char* name) {
  const TKsFieldGetValue value = kind == SGFieldTypeString ? nullptr : &ElementCustomValue<F>;
  return KsCustomField(Own, name, kind, &ElementCustomText<F>, value).Growing(&AnyElementLocation);
}
constexpr const char* kOwnerNames[] = {"OwnerNames", "OwnerNumbers"};
constexpr const char* kBusNameNames[] = {"BusNameFrom", "BusNameTo", "BusNameViolEnd"};
constexpr const char* kBusNumNames[] = {"BusNumFrom", "BusNumTo", "BusNumViolEnd"};
constexpr const char* kAreaNames[] = {"AreaNames", "AreaNameFrom", "AreaNameTo", "AreaNameViolEnd"};
constexpr const char* kBANames[] = {"BANames", "BANameFrom", "BANameTo", "BANameViolEnd"};
constexpr const char* kZoneNames[] = {"ZoneNames", "ZoneNameFrom", "ZoneNameTo", "ZoneNameViolEnd"};
constexpr const char* kSubNames[] = {"SubNames", "SubNameFrom", "SubNameTo", "SubNameViolEnd"};
constexpr const char* kNomkVNames[] = {"NomkVs", "NomkVFrom", "NomkVTo", "NomkVViolEnd"};

constexpr const char* kLimitScaledNames[] = {
    "LimitScaledA", "LimitScaledB", "LimitScaledC", "LimitScaledD", "LimitScaledE", "LimitScaledF", "LimitScaledG",
    "LimitScaledH", "LimitScaledI", "LimitScaledJ", "LimitScaledK", "LimitScaledL", "LimitScaledM", "LimitScaledN",
    "LimitScaledO"
};
constexpr const char* kLimitCompScaledNames[] = {
    "LimitCompScaledA", "LimitCompScaledB", "LimitCompScaledC", "LimitCompScaledD", "LimitCompScaledE",
    "LimitCompScaledF", "LimitCompScaledG", "LimitCompScaledH", "LimitCompScaledI", "LimitCompScaledJ",
    "LimitCompScaledK", "LimitCompScaledL", "LimitCompScaledM", "LimitCompScaledN", "LimitCompScaledO"
};
constexpr const char* kLimitDiffScaledNames[] = {
    "LimitDiffScaledA", "LimitDiffScaledB", "LimitDiffScaledC", "LimitDiffScaledD", "LimitDiffScaledE",
    "LimitDiffScaledF", "LimitDiffScaledG", "LimitDiffScaledH", "LimitDiffScaledI", "LimitDiffScaledJ",
    "LimitDiffScaledK", "LimitDiffScaledL", "LimitDiffScaledM", "LimitDiffScaledN", "LimitDiffScaledO"
};
constexpr const char* kPercentScaledNames[] = {
    "PercentScaledA", "PercentScaledB", "PercentScaledC", "PercentScaledD", "PercentScaledE", "PercentScaledF",
    "PercentScaledG", "PercentScaledH", "PercentScaledI", "PercentScaledJ", "PercentScaledK", "PercentScaledL",
    "PercentScaledM", "PercentScaledN", "PercentScaledO"
};
constexpr const char* kPercentCompScaledNames[] = {
    "PercentCompScaledA", "PercentCompScaledB", "PercentCompScaledC", "PercentCompScaledD", "PercentCompScaledE",
    "PercentCompScaledF", "PercentCompScaledG", "PercentCompScaledH", "PercentCompScaledI", "PercentCompScaledJ",
    "PercentCompScaledK", "PercentCompScaledL", "PercentCompScaledM", "PercentCompScaledN", "PercentCompScaledO"
};
constexpr const char* kPercentDiffScaledNames[] = {
    "PercentDiffScaledA", "PercentDiffScaledB", "PercentDiffScaledC", "PercentDiffScaledD", "PercentDiffScaledE",
    "PercentDiffScaledF", "PercentDiffScaledG", "PercentDiffScaledH", "PercentDiffScaledI", "PercentDiffScaledJ",
    "PercentDiffScaledK", "PercentDiffScaledL", "PercentDiffScaledM", "PercentDiffScaledN", "PercentDiffScaledO"
};
constexpr const char* kLimitNames[] = {"Limit", "LimitScale"};
constexpr const char* kLimitCompNames[] = {"LimitComp", "LimitCompScale"};
constexpr const char* kLimitDiffNames[] = {"LimitDiff", "LimitDiffScale"};
constexpr const char* kSensNames[] = {"PTDF", "OTDF"};
constexpr const char* kElementNames[] = {"Element", "ElementFile", "ElementLabel"};
constexpr const char* kValueNames[] = {"Value", "ValuePresent", "ValueRef", "ValueRefChange"};
constexpr const char* kValueCompNames[] = {"ValueComp", "", "ValueRefComp", "ValueRefChangeComp"};
constexpr const char* kValueDiffNames[] = {"ValueDiff", "", "ValueRefDiff", "ValueRefChangeDiff"};
constexpr const char* kPercentNames[] = {"Percent", "PercentRefChange"};
constexpr const char* kPercentCompNames[] = {"PercentComp", "PercentRefChangeComp"};
constexpr const char* kPercentDiffNames[] = {"PercentDiff", "PercentRefChangeDiff"};
constexpr const char* kIslandCountNames[] = {"IslandCountBus", "IslandCountSuperBus"};

constexpr TKsFieldRow kLimitViolRows[] = {
    KsCustomField(ksfield::SourceList, "SourceList", SGFieldTypeString, &SourceText),
    KsCustomField(ksfield::LimViolCat, "Type", SGFieldTypeString, &TypeText),
    KsCustomField(ksfield::LimViolLimit, nullptr, SGFieldTypeSingle, &NumberText<&LimitValue>, &LimitValue, &PutLimit)
        .LocationNames(kLimitNames)
        .Auth(1000),
    KsCustomField(ksfield::LimViolLimitCompare, nullptr, SGFieldTypeSingle, &NumberText<&LimitCompValue>,
                  &LimitCompValue)
        .LocationNames(kLimitCompNames),
    KsCustomField(ksfield::LimViolLimitDiff, nullptr, SGFieldTypeSingle,
                  &DiffText<&LimitDiffValue, &LimitValue, &LimitCompValue>, &LimitDiffValue)
        .LocationNames(kLimitDiffNames),
    KsProperty<&SpecifiedText, &SetSpecified>(ksfield::LimViolCTGSpecifiedLimit, "CTGSpecifiedLimit").Auth(1000),
    KsCustomField(ksfield::Selected, "ElementSelected", SGFieldTypeString, &SelectedText, nullptr, &PutSelected),
    KsCustomField(ksfield::LineMonEle, "Monitor", SGFieldTypeString, &MonitorText, nullptr, &PutMonitor),
    KsCustomField(ksfield::LinePTDF, nullptr, SGFieldTypeSingle, &NumberText<&SensValue>, &SensValue, &PutSens)
        .LocationNames(kSensNames)
        .Auth(1000),
    KsCustomField(ksfield::LimViolID, nullptr, SGFieldTypeString, &ElementText, nullptr, &PutElement)
        .LocationNames(kElementNames)
        .Auth(1000),
    KsCustomField(ksfield::LimitScaled, nullptr, SGFieldTypeSingle, &NumberText<&LimitScaledValue>,
                  &LimitScaledValue)
        .LocationNames(kLimitScaledNames),
    KsCustomField(ksfield::LimitCompareScaled, nullptr, SGFieldTypeSingle, &NumberText<&LimitCompScaledValue>,
                  &LimitCompScaledValue)
        .LocationNames(kLimitCompScaledNames),
    KsCustomField(ksfield::LimitDiffScaled, nullptr, SGFieldTypeSingle, &NumberText<&LimitDiffScaledValue>,
                  &LimitDiffScaledValue)
        .LocationNames(kLimitDiffScaledNames),
    KsCustomField(ksfield::PercentScaled, nullptr, SGFieldTypeSingle, &NumberText<&PercentScaledValue>,
                  &PercentScaledValue)
        .LocationNames(kPercentScaledNames),
    KsCustomField(ksfield::PercentCompareScaled, nullptr, SGFieldTypeSingle, &NumberText<&PercentCompScaledValue>,
                  &PercentCompScaledValue)
        .LocationNames(kPercentCompScaledNames),
    KsCustomField(ksfield::PercentDiffScaled, nullptr, SGFieldTypeSingle, &NumberText<&PercentDiffScaledValue>,
                  &PercentDiffScaledValue)
        .LocationNames(kPercentDiffScaledNames),
    KsCustomField(ksfield::LimViolValue, nullptr, SGFieldTypeSingle, &NumberText<&ValueValue>, &ValueValue, &PutValue)
        .LocationNames(kValueNames)
        .Auth(1000),
    KsCustomField(ksfield::LimViolValueCompare, nullptr, SGFieldTypeSingle, &NumberText<&ValueCompValue>,
                  &ValueCompValue)
        .LocationNames(kValueCompNames),
    KsCustomField(ksfield::LimViolValueDiff, nullptr, SGFieldTypeSingle,
                  &DiffText<&ValueDiffValue, &ValueValue, &ValueCompValue>, &ValueDiffValue)
        .LocationNames(kValueDiffNames),
    KsCustomField(ksfield::LimViolPct, nullptr, SGFieldTypeSingle, &NumberText<&PercentValue>, &PercentValue)
        .LocationNames(kPercentNames),
    KsCustomField(ksfield::LimViolPctCompare, nullptr, SGFieldTypeSingle, &NumberText<&PercentCompValue>,
                  &PercentCompValue)
        .LocationNames(kPercentCompNames),
    KsCustomField(ksfield::LimViolPctDiff, nullptr, SGFieldTypeSingle,
                  &DiffText<&PercentDiffValue, &PercentValue, &PercentCompValue>, &PercentDiffValue)
        .LocationNames(kPercentDiffNames),
    KsCustomField(ksfield::BGGenMW, "IslandGenMW", SGFieldTypeSingle, &NumberText<&IslandMWValue<true>>,
                  &IslandMWValue<true>, &PutIslandMW<true>)
        .Auth(10),
    KsCustomField(ksfield::BGLoadMW, "IslandLoadMW", SGFieldTypeSingle, &NumberText<&IslandMWValue<false>>,
                  &IslandMWValue<false>, &PutIslandMW<false>)
        .Auth(10),
    KsCustomField(ksfield::IslandTotalBus, nullptr, SGFieldTypeInteger, &IslandCountText, &IslandCountValue,
                  &PutIslandCount)
        .LocationNames(kIslandCountNames)
        .Auth(10),
    ElementInfoRow<ksfield::AllLabels>(SGFieldTypeString, "AllLabels"),
    ElementInfoRow<ksfield::LineCircuit>(SGFieldTypeString, "Circuit"),
    ElementInfoRow<ksfield::OwnerName>(SGFieldTypeString, nullptr).LocationNames(kOwnerNames),
    ElementInfoRow<ksfield::BusName>(SGFieldTypeString, nullptr).LocationNames(kBusNameNames),
    ElementInfoRow<ksfield::BusNum>(SGFieldTypeInteger, nullptr).LocationNames(kBusNumNames),
    ElementInfoRow<ksfield::AreaName>(SGFieldTypeString, nullptr).LocationNames(kAreaNames),
    ElementInfoRow<ksfield::BAName>(SGFieldTypeString, nullptr).LocationNames(kBANames),
    ElementInfoRow<ksfield::ZoneName>(SGFieldTypeString, nullptr).LocationNames(kZoneNames),
    ElementInfoRow<ksfield::SubName>(SGFieldTypeString, nullptr).LocationNames(kSubNames),
    ElementInfoRow<ksfield::BusNomVolt>(SGFieldTypeSingle, nullptr).LocationNames(kNomkVNames),
    KsCustomField(ksfield::EMSViolID, "EMSViolID", SGFieldTypeString, &EMSViolIDText),
    ElementCustomRow<ksfield::CustomIntegerOther, ksfield::CustomInteger>(SGFieldTypeInteger, "CustomInteger"),
    ElementCustomRow<ksfield::CustomFloatOther, ksfield::CustomFloat>(SGFieldTypeSingle, "CustomFloat"),
    ElementCustomRow<ksfield::CustomStringOther, ksfield::CustomString>(SGFieldTypeString, "CustomString"),
    ElementCustomRow<ksfield::CustomExpressionOther, ksfield::CustomExpression>(SGFieldTypeSingle,
                                                                               "CustomExpressionOther"),
    ElementCustomRow<ksfield::CustomExpressionStrOther, ksfield::CustomExpressionStr>(SGFieldTypeString,
                                                                                     "CustomExpressionStrOther"),
};
}  // namespace

KS_CLASS_IMPL(TLimitViol, .Name = "LimitViolation", .PrettyName = "Limit Violation", .Fields = kLimitViolRows,
              .RowsOnly = true)

TSGFieldType TLimitViol::ElementMonitorField() const {
  if (therec == nullptr || cat == lmCustom || cat == lmTransientModel || cat == lmUnsolved || IsIsland(cat)) return 0;
  if (KsDynCast<TBus>(therec) != nullptr) return ksfield::BusMonEle;
  if (KsDynCast<TTRLine>(therec) != nullptr) return ksfield::LineMonEle;
  if (KsDynCast<TInterface>(therec) != nullptr) return ksfield::IntMonEle;
  if (KsDynCast<TBusPair>(therec) != nullptr) return ksfield::Active;
  return 0;
}

int TLimitViol::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::BGGenMW || field == ksfield::BGLoadMW || field == ksfield::IslandTotalBus)
    return IsIsland(cat) ? 10 : -1;
  if (field == ksfield::LineMonEle) {
    const TSGFieldType f = ElementMonitorField();
    return f != 0 ? therec->EnterAuthorityLevel(f, 0) : -1;
  }
  return TKsObject::EnterAuthorityLevel(field, location);
}

bool TLimitViol::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::LineMonEle) {
    const TSGFieldType f = ElementMonitorField();
    return f != 0 && therec->ToggleAllow(f, 0);
  }
  if (field == ksfield::Selected) return therec != nullptr && therec->ToggleAllow(field, location);
  return TKsObject::ToggleAllow(field, location);
}

void TLimitViol::ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const {
  list.clear();
  if (field == ksfield::LineMonEle) {
    if (const TSGFieldType f = ElementMonitorField(); f != 0) therec->ToggleChoices(f, 0, list);
    return;
  }
  if (field == ksfield::Selected) {
    if (therec != nullptr) therec->ToggleChoices(field, location, list);
    return;
  }
  TKsObject::ToggleChoices(field, location, list);
}

void TLimitViol::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::LineMonEle) {
    if (const TSGFieldType f = ElementMonitorField(); f != 0) therec->ToggleToNext(f, 0);
    return;
  }
  if (field == ksfield::Selected) {
    if (therec != nullptr) therec->ToggleToNext(field, location);
    return;
  }
  TKsObject::ToggleToNext(field, location);
}
