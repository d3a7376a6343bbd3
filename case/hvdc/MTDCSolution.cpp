// How a multi-terminal DC network is solved inside the AC power flow: the converter
// equations, setpoint checks and reallocation, the DC bus voltages by Newton's method,
// converter taps and angles, and the converters' AC-side powers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/ConverterMath.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/MathHelpers.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

using hvdc::kBridge;
using hvdc::kPi;
using hvdc::kSqrt2;
using hvdc::kThreeOverPi;
using hvdc::Rad;

namespace {
constexpr int kMaxNewtonIterations = 25;
constexpr float kNewtonTolerance = 0.0001f;
constexpr int kMaxReallocationDepth = 10;

double MVABase() { return GetSystemMVABase(); }
bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
}

// A log line of LOG caption pieces ("KsT_..." keys) and inserted texts, in order.
void LogDC(std::initializer_list<std::string> pieces) {
  std::string line;
  for (const std::string& p : pieces) line += p.rfind("KsT_", 0) == 0 ? GetLOGCaption("DCGlobals", p) : p;
  AddToMessageLogWithColors(line, clBlack, clWhite, false);
}
std::string DCNumText(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%8.3f", x);
  return text;
}
std::string TypeCaption(char type) { return type == 'R' ? "KsT_Log_Rectifier" : "KsT_Log_Inverter"; }
std::string BusText(const TBus* bus) {
  return bus != nullptr ? bus->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 2) : std::string();
}

// Solves A x = b in place by elimination with partial pivoting; false when A is singular.
// DC networks are small: a dense matrix keeps this plain.
bool SolveDense(std::vector<double>& a, std::vector<double>& b, std::size_t n) {
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r)
      if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col])) pivot = r;
    if (!(std::abs(a[pivot * n + col]) > 1e-14)) return false;
    if (pivot != col) {
      for (std::size_t k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
      std::swap(b[col], b[pivot]);
    }
    for (std::size_t r = col + 1; r < n; ++r) {
      const double f = a[r * n + col] / a[col * n + col];
      if (f == 0) continue;
      for (std::size_t k = col; k < n; ++k) a[r * n + k] -= f * a[col * n + k];
      b[r] -= f * b[col];
    }
  }
  for (std::size_t i = n; i-- > 0;) {
    double sum = b[i];
    for (std::size_t k = i + 1; k < n; ++k) sum -= a[i * n + k] * b[k];
    b[i] = sum / a[i * n + i];
  }
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Converter relations

TMTDCBus* TMTDCConverter::FindDCBus() const {
  if (MTDCRec == nullptr || ACBus == nullptr) return nullptr;
  for (const auto& b : MTDCRec->DCBusList)
    if (b->ACBus == ACBus) return b.get();
  return nullptr;
}
double TMTDCConverter::GetTapUsed() const {
  const double t = static_cast<double>(Tap) + FixedTapAC - 1;
  return t == 0 ? 1 : t;
}
double TMTDCConverter::CommutatingDrop(double I) const {
  return IsRectifier() ? (3 * XComm / kPi + 2.0 * RComm) * I + fVdiode : (3 * XComm / kPi - 2.0 * RComm) * I - fVdiode;
}
float TMTDCConverter::MTDCConverterLoss() const {
  const auto loss = static_cast<float>(fVdiode * IDC + 2 * RComm * IDC * IDC);
  return static_cast<float>(loss * N / MVABase());
}
bool TMTDCConverter::ACBusIsEnergized() const {
  return ACBus != nullptr && ACBus->fvolt != 0 && ACBus->pIsland != nullptr && ACBus->pIsland->fViable;
}
bool TMTDCConverter::NetworkRuns() const { return MTDCRec != nullptr && MTDCRec->StatusIsClosedAndModeIsNotBlocked(); }
float TMTDCConverter::getMinDCVoltForPowerControl() const {
  return std::max(MinDCVoltForPowerControl, MTDCRec != nullptr ? MTDCRec->Vcmod : 0.0f);
}

double TMTDCConverter::FiringAngleFromTap(double tap) const {
  const double range = static_cast<double>(AngMX()) - AngMN();
  if (ACBusIsEnergized() && ConvStatus == 1 && NetworkRuns()) {
    if (range <= 0.01) return Rad(AngMN());
    const double d = tap * (SchedVolt + N * CommutatingDrop(IDC)) / (kBridge * ACBus->fvolt * DBas() * N);
    if (!std::isfinite(d)) return Rad(AngMN());
    return ArcCosAbs(std::clamp(d, -1.0, 1.0));
  }
  if (range > 0.01) return Rad(std::nearbyint(AngMN() + range / 2));
  return Rad(AngMN());
}

void TMTDCConverter::UpdateACInjection() {
  if (ConvStatus != 1 || ForceConvStatusOut || !NetworkRuns()) {
    SetP = SetQ = 0;
    return;
  }
  const bool dcpf = TTavSolutionOptions::getDCPFMode();
  double t = 0;
  if (!dcpf) {
    FiringAngle = static_cast<float>(FiringAngleFromTap(GetTapUsed()));
    if (IDC >= 1e-6) {
      const hvdc::TOverlap o = hvdc::ConverterOverlap(SchedVolt, IDC, FiringAngle, N, CommutatingDrop(IDC), XComm);
      t = o.N / o.M;
      if (!std::isfinite(t)) {
        SetP = SetQ = 0;
        return;
      }
    }
  }
  double p = IDC * static_cast<double>(SchedVolt) / MVABase();
  if (!IsRectifier()) p = -p;
  const double q = IsRectifier() ? p * t : -p * t;
  if (!dcpf) p += MTDCConverterLoss();
  SetP = Finite({p, q}) ? static_cast<float>(p) : 0;
  SetQ = Finite({p, q}) ? static_cast<float>(q) : 0;
}

void TMTDCConverter::StaticPQ(double& p, double& q) {
  const bool tsModels = ACBus != nullptr && ACBus->BusPS != nullptr && ACBus->BusPS->TS_HasTSModel;
  if (!tsModels) UpdateACInjection();
  p = SetP;
  q = SetQ;
}

float TMTDCConverter::DCPowerAtVoltage(float V, float vBase) const {
  const int mode = MTDCRec != nullptr ? MTDCRec->MTDCMode : 0;
  const double base = MVABase();
  if (mode == 1) {
    const double P = PRIVATE_SetVL / base;
    const auto e = static_cast<float>(getMinDCVoltForPowerControl() / vBase);
    if (e > V && e > 0) return static_cast<float>(P / e * V);
    return static_cast<float>(P);
  }
  if (mode == 2) return static_cast<float>(PRIVATE_SetVL * (vBase / 1000.0) / base * V);
  return 0;
}
float TMTDCConverter::DCPowerDerivative(float V, float vBase) const {
  const int mode = MTDCRec != nullptr ? MTDCRec->MTDCMode : 0;
  const double base = MVABase();
  if (mode == 1) {
    const auto e = static_cast<float>(getMinDCVoltForPowerControl() / vBase);
    return (e > V && e > 0) ? static_cast<float>(PRIVATE_SetVL / base / e) : 0.0f;
  }
  if (mode == 2) return static_cast<float>(PRIVATE_SetVL * (vBase / 1000.0) / base);
  return 0;
}
float TMTDCConverter::DCCurrentOrder() const {
  const int mode = MTDCRec != nullptr ? MTDCRec->MTDCMode : 0;
  if (mode == 1) {
    const float vMin = getMinDCVoltForPowerControl();
    const float v = (vMin > SchedVolt && vMin > 0) ? vMin : SchedVolt;
    const float order = PRIVATE_SetVL / v;
    return std::isfinite(order) ? order : 0.0f;
  }
  if (mode == 2) return PRIVATE_SetVL / 1000;
  return 0;
}

namespace {
bool IsTheVoltageController(const TMTDCConverter& c) {
  return c.MTDCRec != nullptr && c.MTDCRec->VoltageControllerAtVoltageLimit && c.ACBus == c.MTDCRec->VconvBus();
}
}  // namespace

double TMTDCConverter::dPdV() const {
  if (ACBus == nullptr || ConvStatus != 1 || ForceConvStatusOut || !NetworkRuns() || !IsTheVoltageController(*this))
    return 0;
  const double t = GetTapUsed();
  const double b = IDC * N * kBridge * DBas() / t * std::cos(FiringAngleFromTap(t)) / MVABase();
  if (!std::isfinite(b)) return 0;
  return IsRectifier() ? b : -b;
}

double TMTDCConverter::dQdV() const {
  if (ACBus == nullptr || ConvStatus != 1 || ForceConvStatusOut || !NetworkRuns()) return 0;
  const double t = GetTapUsed();
  const double E = ACBus->fvolt * DBas() / t;
  const double k = DBas() / t;
  const double D = SchedVolt / N + CommutatingDrop(IDC);
  const double U = kBridge * E;
  const double dU = kBridge * k;
  const double alpha = FiringAngleFromTap(t);
  double dAlpha = 0;
  if (!IsTheVoltageController(*this) && !(D > U)) dAlpha = -(1 / std::sqrt(1 - (D / U) * (D / U))) * (-D * dU / (U * U));
  const double c = std::cos(alpha) - kSqrt2 * IDC * XComm / E;
  const double dc = -std::sin(alpha) * dAlpha + kSqrt2 * IDC * XComm * k / (E * E);
  const double dMu = std::abs(c) > 1 ? 0 : -dc / std::sqrt(1 - c * c) - dAlpha;
  double slope = 0, ratio = 0;
  if (!hvdc::PowerFactorSlope(alpha, dAlpha, c, dMu, slope, ratio)) return 0;
  const double r = SchedVolt * IDC * slope / MVABase() + ratio * dPdV();
  return std::isfinite(r) ? r : 0;
}

void TMTDCLine::CalculateCurrent() {
  PRIVATE_CalculateCurrent = 0;
  if (MTDCRec == nullptr) return;
  const TMTDCBus* from = MTDCRec->FindDCBus(FromDC);
  const TMTDCBus* to = MTDCRec->FindDCBus(ToDC);
  if (from == nullptr || to == nullptr || from->Disabled || to->Disabled) return;
  const double i = (from->DCVolt - to->DCVolt) / RDC();
  PRIVATE_CalculateCurrent = std::isfinite(i) ? static_cast<float>(i) : 0.0f;
}

void TMTDCConvList::InitRectInvSetting(TBus* voltageControllingBus) {
  TMTDCConverter* controller = nullptr;
  double sum = 0;
  for (const auto& c : *this) {
    if (c->MTDCRec == nullptr) {
      c->ConvStatus = 0;
      continue;
    }
    if (!c->NetworkRuns()) continue;
    if (c->ACBus == voltageControllingBus) {
      controller = c.get();
      continue;
    }
    if (c->OriginalSetVL != 0) {
      c->ConvType = c->OriginalSetVL > 0 ? 'R' : 'I';
      sum += c->OriginalSetVL;
    }
  }
  // The controller takes the role opposite to the net setpoint of the others.
  if (sum != 0 && controller != nullptr) controller->ConvType = sum > 0 ? 'I' : 'R';
}

// ---------------------------------------------------------------------------------------
// Setpoints

bool TMultiTerminalDC::CaseInDCPFMode() const { return TTavSolutionOptions::getDCPFMode(); }

float TMultiTerminalDC::SetpointCurrent(const TMTDCConverter& c) const {
  if (c.ConvStatus != 1) return 0;
  float value = 0;
  if (MTDCMode == 1) value = std::abs(c.GetSetVL(false) / c.SchedVolt);
  else if (MTDCMode == 2) value = std::abs(c.GetSetVL(false) / 1000);
  if (!std::isfinite(value)) value = 0;
  const float maxKA = c.MaxCurrent / 1000;
  if (c.MaxCurrent > 0 && c.EnforceCurrentLimit && value < maxKA && maxKA - value < 0.0005f) value = maxKA;
  return value;
}

void TMultiTerminalDC::AssignSetpointCurrent(const char* reason, bool log, double x, TMTDCConverter& c) const {
  const double s = c.IsRectifier() ? 1 : -1;
  const double old = c.PRIVATE_SetVL;
  double now = 0;
  bool big = false;
  if (MTDCMode == 1) {
    now = s * x * c.SchedVolt;
    big = std::abs(now - old) / c.SchedVolt > 0.0005;
  } else if (MTDCMode == 2) {
    now = s * x * 1000;
    big = std::abs(now - old) > 0.0005;
  } else {
    return;
  }
  if (!std::isfinite(now)) now = 0;
  if (log && big) {
    const std::string key = MTDCMode == 1 ? "KsT_Log_ChangingPowerSetpointfromtoforat" : "KsT_Log_ChangingCurrentSetpointfromtoforat";
    LogDC({"      ", key + ":1", DCNumText(old), key + ":2", DCNumText(now), key + ":3", TypeCaption(c.ConvType), key + ":4",
           BusText(c.ACBus), reason != nullptr ? std::string(": ") + reason : std::string()});
  }
  c.PRIVATE_SetVL = static_cast<float>(now);
}

void TMultiTerminalDC::ReallocateSetpointChange(char type, double x, int depth) {
  std::vector<TMTDCConverter*> eligible;
  double factorSum = 0;
  for (const auto& c : ConverterList) {
    if (c->ConvType != type || !c->IsOnline()) continue;
    const double current = SetpointCurrent(*c);
    const bool unlimited = c->MaxCurrent <= 0 || !c->EnforceCurrentLimit;
    if ((x < 0 && current > 0) || (x > 0 && (unlimited || c->MaxCurrent / 1000 > current))) {
      eligible.push_back(c.get());
      factorSum += std::abs(c->ConverterPartFact);
    }
  }
  if (eligible.empty()) return;
  double leftover = 0;
  for (TMTDCConverter* c : eligible) {
    const double share = factorSum > 0 ? x * std::abs(c->ConverterPartFact) / factorSum
                                       : x / static_cast<double>(eligible.size());
    const double now = SetpointCurrent(*c) + share;
    const double m = c->MaxCurrent / 1000;
    if (now < 0) {
      leftover += now;
      AssignSetpointCurrent("at ZERO", true, 0, *c);
    } else if (c->MaxCurrent > 0 && c->EnforceCurrentLimit && now > m) {
      leftover += now - m;
      AssignSetpointCurrent("at MAX CURRENT", true, m, *c);
    } else {
      AssignSetpointCurrent(nullptr, true, now, *c);
    }
  }
  if (!(std::abs(leftover) > 0.00005)) return;
  const std::string type_ = TypeCaption(type);
  if (depth >= kMaxReallocationDepth) {
    LogDC({"   ", "KsT_Log_Exitingattemptstoallocatechangetos:1", type_, "KsT_Log_Exitingattemptstoallocatechangetos:2"});
    return;
  }
  if (std::abs(leftover) > 0.0005)
    LogDC({"   ", "KsT_Log_Attemptingtoallocateadditionalchangetoothersduetol:1", type_,
           "KsT_Log_Attemptingtoallocateadditionalchangetoothersduetol:2"});
  ReallocateSetpointChange(type, leftover, depth + 1);
}

void TMultiTerminalDC::EnforceMaxCurrentLimits(char type) {
  double excess = 0;
  bool logged = false;
  for (const auto& c : ConverterList) {
    if (c->ConvType != type || !c->IsOnline() || !(c->MaxCurrent > 0) || !c->EnforceCurrentLimit) continue;
    const double current = SetpointCurrent(*c);
    const double e = current - c->MaxCurrent / 1000;
    if (!(e > 0)) continue;
    excess += e;
    const bool log = e > 0.0005;
    if (log) {
      logged = true;
      const std::string type_ = TypeCaption(type), bus = BusText(c->ACBus);
      LogDC({"KsT_Log_SetpointoftheatnowexceedsitsMaxCurrentRating:1", type_,
             "KsT_Log_SetpointoftheatnowexceedsitsMaxCurrentRating:2", bus,
             "KsT_Log_SetpointoftheatnowexceedsitsMaxCurrentRating:3"});
      LogDC({"   ", "KsT_Log_SetpointCurrent:1", DCNumText(current * 1000), "KsT_Log_SetpointCurrent:1", DCNumText(c->MaxCurrent)});
      LogDC({"   ", "KsT_Log_Thesetpointoftheatwillbereducedtoitsmaximumcurrent:1", type_,
             "KsT_Log_Thesetpointoftheatwillbereducedtoitsmaximumcurrent:2", bus,
             "KsT_Log_Thesetpointoftheatwillbereducedtoitsmaximumcurrent:3"});
    }
    AssignSetpointCurrent(nullptr, log, c->MaxCurrent / 1000, *c);
  }
  if (!(excess > 0)) return;
  if (logged)
    LogDC({"   ", "KsT_Log_Othersetpointswillbeincreasedsothatthesumofsetpoin:1", TypeCaption(type),
           "KsT_Log_Othersetpointswillbeincreasedsothatthesumofsetpoin:2", TypeCaption(type),
           "KsT_Log_Othersetpointswillbeincreasedsothatthesumofsetpoin:3"});
  ReallocateSetpointChange(type, excess, 1);
}

bool TMultiTerminalDC::HasOnlineRectifierAndInverter() const {
  bool rect = false, inv = false;
  for (const auto& c : ConverterList) {
    if (c->ConvStatus != 1 || c->ForceConvStatusOut) continue;
    (c->IsRectifier() ? rect : inv) = true;
  }
  return rect && inv;
}

// ---------------------------------------------------------------------------------------
// Initialisation

bool TMultiTerminalDC::InitializeDCSystem(bool forDCPF) {
  if (!StatusIsClosedAndModeIsNotBlocked()) return false;
  VoltageControllerAtVoltageLimit = false;
  for (const auto& b : DCBusList) {
    b->Disabled = false;
    b->DCVolt = 0;
  }
  for (const auto& c : ConverterList) c->ForceConvStatusOut = false;
  if (!forDCPF) SolveDCNetwork(false, true);
  for (const auto& b : DCBusList) {
    if (b->ACBus == nullptr) continue;
    const TBus* ac = b->ACBus;
    b->Disabled = !(ac->fvolt != 0 && ac->fstatus != 0 && ac->pIsland != nullptr && ac->pIsland->fViable);
    if (!b->Disabled) {
      const TMTDCConverter* c = ConverterList.FindConverterByBus(ac);
      b->Disabled = c == nullptr || c->ConvStatus != 1;
    }
  }
  TMTDCConverter* controller = VoltageController();
  if (controller == nullptr) return false;
  const float v0 = controller->SchedVolt;
  AssignSetpointCurrent(nullptr, false, controller->IDC, *controller);
  if (forDCPF)
    for (const auto& c : ConverterList) c->SchedVolt = v0;

  const char controllerType = controller->ConvType;
  double sr = 0, si = 0, mr = 0, mi = 0, outR = 0, outI = 0;
  bool ur = false, ui = false, onlineR = false, onlineI = false, controllerDead = false;
  for (const auto& c : ConverterList) {
    const bool rect = c->IsRectifier();
    if (c->ConvStatus == 1) (rect ? sr : si) += SetpointCurrent(*c);
    if (c->IsOnline()) {
      (rect ? mr : mi) += c->MaxCurrent / 1000;
      if (c->MaxCurrent <= 0 || !c->EnforceCurrentLimit) (rect ? ur : ui) = true;
      (rect ? onlineR : onlineI) = true;
    }
    if (!c->ACBusIsEnergized()) {
      (rect ? outR : outI) += SetpointCurrent(*c);
      c->PRIVATE_SetVL = 0;
      c->ForceConvStatusOut = true;
      if (c.get() == controller) controllerDead = true;
    } else {
      c->ForceConvStatusOut = false;
    }
  }
  if (!(onlineR && onlineI && (sr != 0 || si != 0))) {
    for (const auto& c : ConverterList) {
      c->ForceConvStatusOut = true;
      c->PRIVATE_SetVL = 0;
    }
    if (sr != 0 || si != 0) {
      if (onlineR)
        LogDC({"KsT_Log_AllinverterterminalsofmultiterminalDCrecordareunav:1", whoAmI(TTavSolutionOptions::GetMessLogIDType(), 2),
               "KsT_Log_AllinverterterminalsofmultiterminalDCrecordareunav:2"});
      else if (onlineI)
        LogDC({"KsT_Log_AllrectifierterminalsofmultiterminalDCrecordareunav:1", whoAmI(TTavSolutionOptions::GetMessLogIDType(), 2),
               "KsT_Log_AllrectifierterminalsofmultiterminalDCrecordareunav:2"});
    }
    return false;
  }
  for (const auto& c : ConverterList) {
    if (c->ACBusIsEnergized()) continue;
    const std::string type = TypeCaption(c->ConvType);
    LogDC({"KsT_Log_Theconnectedtoisoutofservicebecausetheisdisconnect:1", type,
           "KsT_Log_Theconnectedtoisoutofservicebecausetheisdisconnect:2", BusText(c->ACBus),
           "KsT_Log_Theconnectedtoisoutofservicebecausetheisdisconnect:3"});
    LogDC({"   ", "KsT_Log_Setpointassignedtothiswillbetransferedtoothersifpo:1", type,
           "KsT_Log_Setpointassignedtothiswillbetransferedtoothersifpo:2", type,
           "KsT_Log_Setpointassignedtothiswillbetransferedtoothersifpo:3"});
  }
  if (controllerDead) {
    // Control moves to the online converter of the same type with the largest setpoint.
    TMTDCConverter* best = nullptr;
    float bestCurrent = -1;
    for (const auto& c : ConverterList) {
      if (c->ConvType != controllerType || !c->IsOnline()) continue;
      const float current = SetpointCurrent(*c);
      if (current > bestCurrent) {
        best = c.get();
        bestCurrent = current;
      }
    }
    if (best != nullptr) {
      SetVconvBus(best->ACBus);
      best->SchedVolt = v0;
    }
  }
  // Setpoint balance between what is asked of each side and what each side can carry.
  const bool rectOK = mr >= sr || ur;
  const bool invOK = mi >= si || ui;
  const auto logOver = [&](char type, double sum, double capacity) {
    if (!(sum - capacity > 0.0005)) return;
    LogDC({"KsT_Log_Thesumofthesetpointcurrentsatallsnowexceedsthesumo:1", TypeCaption(type),
           "KsT_Log_Thesumofthesetpointcurrentsatallsnowexceedsthesumo:2"});
    LogDC({"   ", "KsT_Log_CurrentSetpointSum:1", DCNumText(capacity * 1000), "KsT_Log_CurrentSetpointSum:1", DCNumText(sum * 1000)});
    LogDC({"   ", "KsT_Log_RectifierandInverterSetpointswillbereducedsothatth:1", TypeCaption(type),
           "KsT_Log_RectifierandInverterSetpointswillbereducedsothatth:2"});
  };
  if (rectOK && invOK) {
    if (outR > 0) ReallocateSetpointChange('R', outR, 1);
    if (outI > 0) ReallocateSetpointChange('I', outI, 1);
    EnforceMaxCurrentLimits('I');
    EnforceMaxCurrentLimits('R');
  } else if (!rectOK && !invOK) {
    const bool invSmaller = mr > mi;
    const double capacity = invSmaller ? mi : mr;
    if (sr - mr > 0.0005 && si - mi > 0.0005) logOver(invSmaller ? 'I' : 'R', invSmaller ? si : sr, capacity);
    ReallocateSetpointChange('R', capacity - sr, 1);
    ReallocateSetpointChange('I', capacity - si, 1);
    EnforceMaxCurrentLimits('I');
    EnforceMaxCurrentLimits('R');
  } else if (!rectOK) {
    logOver('R', sr, mr);
    ReallocateSetpointChange('R', mr - sr + outR, 1);
    ReallocateSetpointChange('I', outI - sr + mr + outR, 1);
    EnforceMaxCurrentLimits('I');
  } else {
    logOver('I', si, mi);
    ReallocateSetpointChange('I', mi - si + outI, 1);
    ReallocateSetpointChange('R', outR - si + mi, 1);
    EnforceMaxCurrentLimits('R');
  }
  if (!forDCPF) {
    LimitRectifiersToTheirVoltage();
    PickAVoltageControllerThatCanHoldIt();
  }
  return true;
}

namespace {
// The highest no-load DC voltage per bridge at the minimum tap and minimum angle (kV).
double MaxBridgeVoltage(const TMTDCConverter& c) {
  const double tMin = static_cast<double>(c.TPMN) + c.FixedTapAC - 1;
  return kBridge * c.ACBus->fvolt * c.DBas() / tMin * std::cos(Rad(c.AngMN()));
}
bool IsSignificantExcess(double value, double limit) { return limit <= 0 || (value - limit) / limit > 0.001; }
}  // namespace

// A rectifier whose AC voltage has dropped cannot carry its current at its DC voltage: its
// setpoint comes down to what it can carry, the other rectifiers take up the rest where they
// can, and the inverters give up what is left.
void TMultiTerminalDC::LimitRectifiersToTheirVoltage() {
  SolveDCNetwork(false, false);
  std::vector<TMTDCConverter*> online;
  double s0 = 0;
  for (const auto& c : ConverterList)
    if (c->IsRectifier() && c->IsOnline()) {
      online.push_back(c.get());
      s0 += SetpointCurrent(*c);
    }
  std::vector<TMTDCConverter*> limited;
  double reduction = 0;
  for (TMTDCConverter* c : online) {
    const double perAmp = kThreeOverPi * c->XComm + 2.0 * c->RComm;
    double iMax = (MaxBridgeVoltage(*c) - c->SchedVolt / c->N - c->fVdiode) / perAmp;
    if (!std::isfinite(iMax) || !(c->IDC > iMax)) continue;
    const bool report = IsSignificantExcess(c->IDC, iMax);
    // A rectifier that can carry nothing is held at no current, not at a negative one.
    iMax = std::max(iMax, 0.0);
    const std::string bus = BusText(c->ACBus);
    if (report) {
      LogDC({"KsT_Log_DuetoadropinACBusvoltageatbusthecurrentdesiredatth:1", bus,
             "KsT_Log_DuetoadropinACBusvoltageatbusthecurrentdesiredatth:2"});
      LogDC({"   ", "KsT_Log_Rectifiersetpointatthisbuswillbereducedtolimit"});
      LogDC({"   ", "KsT_Log_Otherrectifiersetpointwillbeincreasedifpossibletom"});
    }
    const double old = c->PRIVATE_SetVL;
    double now = MTDCMode == 1 ? iMax * c->SchedVolt : iMax * 1000;
    const std::string key = MTDCMode == 1 ? "KsT_Log_ChangingPowerSetpointfromtoforconverterat"
                                          : "KsT_Log_ChangingCurrentSetpointfromtoforconverterat";
    if (report) LogDC({"      ", key + ":1", DCNumText(old), key + ":2", DCNumText(now), key + ":3", bus});
    const double floor = c->OriginalSetVL * (1.0 - c->Marg);
    if (floor > now) {
      if (report) {
        LogDC({"   ", "KsT_Log_RectifiersetpointhasdroppedtoofarasspecifiedbytheM"});
        LogDC({"      ", "KsT_Log_ChangingSetpointfromtoforconverterat:1", DCNumText(now),
               "KsT_Log_ChangingSetpointfromtoforconverterat:2", DCNumText(floor),
               "KsT_Log_ChangingSetpointfromtoforconverterat:3", bus});
      }
      now = floor;
    }
    c->PRIVATE_SetVL = static_cast<float>(now);
    reduction += c->IDC - SetpointCurrent(*c);
    limited.push_back(c);
  }
  if (limited.empty()) return;
  // Only the other rectifiers take the reduction up.
  for (TMTDCConverter* c : limited) c->ConvType = 'I';
  ReallocateSetpointChange('R', reduction, 1);
  for (TMTDCConverter* c : limited) c->ConvType = 'R';
  double s1 = 0;
  for (TMTDCConverter* c : online) s1 += SetpointCurrent(*c);
  if (s0 > s1) {
    if (IsSignificantExcess(s0, s1)) {
      LogDC({"KsT_Log_Theotherrectifiersdidnothaveenoughcurrentavailable"});
      LogDC({"   ", "KsT_Log_Invertersetpointswillbereducedtoreflectlimitation"});
    }
    ReallocateSetpointChange('I', s1 - s0, 1);
  }
}

// A voltage controller that cannot reach its scheduled voltage holds the most it can, or
// hands control to the converter that falls furthest short of its own voltage.
void TMultiTerminalDC::PickAVoltageControllerThatCanHoldIt() {
  constexpr int kMaxPasses = 11;
  std::vector<const TMTDCConverter*> picked;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    if (pass == kMaxPasses) {
      LogDC({"KsT_Log_AsuitablevoltagecontrollingconvertercannotbefoundD"});
      return;
    }
    SolveDCNetwork(false, false);
    TMTDCConverter* best = nullptr;
    double bestRatio = 0, bestVmax = 0;
    for (const auto& c : ConverterList) {
      if (!c->IsOnline() || !(static_cast<double>(c->TPMN) + c->FixedTapAC - 1 >= 0)) continue;
      if (std::find(picked.begin(), picked.end(), c.get()) != picked.end()) continue;
      const double vMax = c->N * (MaxBridgeVoltage(*c) - c->CommutatingDrop(c->IDC));
      if (!std::isfinite(vMax) || !(c->SchedVolt > 1.0001 * vMax)) continue;
      const double ratio = c->SchedVolt / vMax;
      if (best == nullptr || ratio > bestRatio) {
        best = c.get();
        bestRatio = ratio;
        bestVmax = vMax;
      }
    }
    if (best == nullptr) return;
    picked.push_back(best);
    VoltageControllerAtVoltageLimit = true;
    TMTDCConverter* old = VoltageController();
    if (best == old) {
      best->SchedVolt = static_cast<float>(bestVmax);
      continue;
    }
    LogDC({"KsT_Log_Theconverteratcannotmeetitsvoltageschedule:1", BusText(best->ACBus),
           "KsT_Log_Theconverteratcannotmeetitsvoltageschedule:2"});
    SetVconvBus(best->ACBus);
    best->SchedVolt = static_cast<float>(bestVmax);
    LogDC({"   ", "KsT_Log_TreatingVoltageControlasoccurringatconverterat", BusText(best->ACBus)});
    LogDC({"KsT_Log_VoltageControlSetpointused", DCNumText(bestVmax)});
    if (old != nullptr) {
      double setpoint = MTDCMode == 1 ? old->IDC * static_cast<double>(old->SchedVolt) : old->IDC * 1000.0;
      if (!old->IsRectifier()) setpoint = -setpoint;
      old->PRIVATE_SetVL = static_cast<float>(setpoint);
      LogDC({"      ",
             MTDCMode == 1 ? "KsT_Log_ChangingoldvoltagecontrollingconvertertohaveaPower"
                           : "KsT_Log_ChangingoldvoltagecontrollingconvertertohaveaCurre",
             DCNumText(setpoint)});
    }
    LogDC({"   ", "KsT_Log_DCSystemwillberesolved"});
  }
}

// ---------------------------------------------------------------------------------------
// DC network

// No DC solution: only the controller keeps its scheduled voltage.
void TMultiTerminalDC::ZeroSolution() {
  const TMTDCConverter* controller = VoltageController();
  for (const auto& c : ConverterList) {
    if (c.get() != controller) c->SchedVolt = 0;
    c->IDC = c->SetP = c->SetQ = 0;
  }
  for (const auto& b : DCBusList) b->DCVolt = 0;
  for (const auto& l : DCLineList) l->PRIVATE_CalculateCurrent = 0;
}

void TMultiTerminalDC::SolveDCNetwork(bool forDCPF, bool includeUnenergized) {
  if (ConverterList.Count() < 2 || DCBusList.Count() < 2 || DCLineList.Count() == 0) {
    LogDC({"KsT_Log_CannotCalculateMTDValues"});
    return;
  }
  if (!HasOnlineRectifierAndInverter() || !StatusIsClosedAndModeIsNotBlocked() || (MTDCMode != 1 && MTDCMode != 2)) {
    ZeroSolution();
    return;
  }
  TMTDCConverter* controller = VoltageController();
  // Rows: the controller's DC bus and disabled buses have none.
  std::size_t n = 0;
  for (const auto& b : DCBusList) {
    b->DCRow = (b->ACBus == VconvBus() || b->Disabled) ? 0 : static_cast<std::int32_t>(++n);
  }
  const double v0 = controller != nullptr ? controller->SchedVolt : DCBusList.Item(0)->DCVolt;
  const double base = MVABase();
  // Without a base voltage the DC equations have no scale.
  if (!(std::abs(v0) > 0) || !std::isfinite(v0)) return ZeroSolution();
  const auto converterAt = [this](const TMTDCBus& b) { return ConverterList.FindConverterByBus(b.ACBus); };

  if (forDCPF) {
    for (const auto& b : DCBusList) b->DCVolt = v0;
    double sum = 0;
    for (const auto& c : ConverterList) {
      if (c.get() == controller) continue;
      c->SetP = (c->ConvStatus != 1 || c->ForceConvStatusOut) ? 0.0f : c->DCPowerAtVoltage(1, static_cast<float>(v0));
      c->SetQ = 0;
      c->SchedVolt = static_cast<float>(v0);
      c->IDC = static_cast<float>(std::abs(c->SetP * base / c->SchedVolt));
      if (!std::isfinite(c->IDC)) c->IDC = 0;
      sum += c->SetP;
    }
    if (controller != nullptr) {
      controller->SetP = static_cast<float>(-sum);
      controller->SetQ = 0;
      controller->SchedVolt = static_cast<float>(v0);
      controller->IDC = static_cast<float>(std::abs(controller->SetP * base / v0));
      if (!std::isfinite(controller->IDC)) controller->IDC = 0;
    }
    SolveDCLineCurrentsLinear();
    return;
  }

  // Newton's method on the DC bus voltages (per unit of v0); the controller's bus holds 1.
  std::vector<double> V(n + 1, 1.0);
  for (const auto& b : DCBusList)
    if (b->DCRow > 0 && std::abs(b->DCVolt) > 2) V[static_cast<std::size_t>(b->DCRow)] = b->DCVolt / v0;
  const auto voltageOf = [&](const TMTDCBus* b) { return b->DCRow > 0 ? V[static_cast<std::size_t>(b->DCRow)] : 1.0; };
  const auto injecting = [&](const TMTDCConverter* c) {
    return c != nullptr && c->ConvStatus == 1 && (includeUnenergized || c->ACBusIsEnergized());
  };
  for (int iteration = 0; iteration < kMaxNewtonIterations && n > 0; ++iteration) {
    std::vector<double> mismatch(n, 0.0), jac(n * n, 0.0);
    for (const auto& b : DCBusList) {
      if (b->DCRow <= 0) continue;
      const auto k = static_cast<std::size_t>(b->DCRow - 1);
      const TMTDCConverter* c = converterAt(*b);
      if (injecting(c)) {
        mismatch[k] += c->DCPowerAtVoltage(static_cast<float>(V[k + 1]), static_cast<float>(v0));
        jac[k * n + k] += c->DCPowerDerivative(static_cast<float>(V[k + 1]), static_cast<float>(v0));
      }
    }
    for (const auto& l : DCLineList) {
      const TMTDCBus* from = FindDCBus(l->FromDC);
      const TMTDCBus* to = FindDCBus(l->ToDC);
      if (from == nullptr || to == nullptr || from->Disabled || to->Disabled) continue;
      const double r = l->RDC() * base / (v0 * v0);
      for (auto [a, other] : {std::pair{from, to}, std::pair{to, from}}) {
        if (a->DCRow <= 0) continue;
        const auto k = static_cast<std::size_t>(a->DCRow - 1);
        const double vk = voltageOf(a), vj = voltageOf(other);
        mismatch[k] -= vk * (vk - vj) / r;
        jac[k * n + k] += (vj - 2 * vk) / r;
        if (other->DCRow > 0) jac[k * n + static_cast<std::size_t>(other->DCRow - 1)] += vk / r;
      }
    }
    if (!SolveDense(jac, mismatch, n)) break;
    float largest = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (!std::isfinite(mismatch[k])) return ZeroSolution();
      V[k + 1] -= mismatch[k];
      largest = std::max(largest, static_cast<float>(std::abs(mismatch[k])));
    }
    if (!(largest > kNewtonTolerance)) break;
  }

  double balance = 0;
  for (const auto& b : DCBusList) {
    TMTDCConverter* c = converterAt(*b);
    if (b->ACBus == VconvBus()) {
      b->DCVolt = v0;
      continue;
    }
    if (b->Disabled) {
      b->DCVolt = 0;
      if (c != nullptr) c->IDC = 0;
      continue;
    }
    const double v = v0 * voltageOf(b.get());
    if (c != nullptr) {
      c->SchedVolt = static_cast<float>(v);
      if (c->ConvStatus == 1) {
        const float order = c->DCCurrentOrder();
        c->IDC = std::abs(order);
        balance -= order;
      } else {
        c->IDC = 0;
      }
    }
    b->DCVolt = v;
  }
  if (controller != nullptr) controller->IDC = static_cast<float>(std::abs(balance));
  for (const auto& l : DCLineList) l->CalculateCurrent();
}

// In the DC power flow every DC line counts as the same conductance.
void TMultiTerminalDC::SolveDCLineCurrentsLinear() {
  std::vector<const TMTDCBus*> enabled;
  for (const auto& b : DCBusList)
    if (!b->Disabled) enabled.push_back(b.get());
  const std::size_t n = enabled.size();
  const auto index = [&](const TMTDCBus* b) -> std::size_t {
    // The controller's bus (row 0) is the first index, the others follow their rows.
    return b->DCRow <= 0 ? 0 : static_cast<std::size_t>(b->DCRow);
  };
  std::vector<double> a(n * n, 0.0), x(n, 0.0);
  const auto usable = [&](const TMTDCBus* b) { return b != nullptr && !b->Disabled && index(b) < n; };
  for (const auto& l : DCLineList) {
    const TMTDCBus* from = FindDCBus(l->FromDC);
    const TMTDCBus* to = FindDCBus(l->ToDC);
    if (!usable(from) || !usable(to)) continue;
    const std::size_t i = index(from), j = index(to);
    a[i * n + i] += 1;
    a[j * n + j] += 1;
    a[i * n + j] -= 1;
    a[j * n + i] -= 1;
  }
  if (n > 0) a[(n - 1) * n + (n - 1)] += 1;
  for (const TMTDCBus* b : enabled) {
    const TMTDCConverter* c = ConverterList.FindConverterByBus(b->ACBus);
    if (c != nullptr && c->IsOnline() && index(b) < n) x[index(b)] += c->DCCurrentOrder();
  }
  const bool solved = n > 0 && SolveDense(a, x, n);
  for (const auto& l : DCLineList) {
    const TMTDCBus* from = FindDCBus(l->FromDC);
    const TMTDCBus* to = FindDCBus(l->ToDC);
    const bool ok = solved && usable(from) && usable(to);
    l->PRIVATE_CalculateCurrent = ok ? static_cast<float>(x[index(from)] - x[index(to)]) : 0.0f;
  }
}

// ---------------------------------------------------------------------------------------
// Solution step

void TMultiTerminalDC::SetConverterTapAndAngle(TMTDCConverter& c) const {
  const double vac = c.ACBus->fvolt;
  const double fixed = c.FixedTapAC;
  if (c.AngMX() - c.AngMN() <= -0.01 || c.TSTP < 0.000001) {
    c.FiringAngle = static_cast<float>(Rad(c.AngMN()));
    const double tap = std::cos(c.FiringAngle) * kBridge * vac * c.DBas() * c.N /
                           (c.SchedVolt + c.CommutatingDrop(c.IDC) * c.N) -
                       fixed + 1;
    if (tap > c.TPMX) {
      c.Tap = c.TPMX;
      c.FiringAngle = static_cast<float>(c.FiringAngleFromTap(c.GetTapUsed()));
    } else if (std::isfinite(tap)) {
      c.Tap = static_cast<float>(tap);
    }
    return;
  }
  double t = c.Tap;
  const auto angleDeg = [&](double tap) { return c.FiringAngleFromTap(tap + fixed - 1) * 180 / kPi; };
  const double u = angleDeg(t);
  double w = ArcCosAbs(std::cos(Rad(c.GammaMin)) / (1.1 * c.TSTP / t + 1)) * 180 / kPi;
  if (w < c.AngMX()) w = c.AngMX();
  // A tap search never takes more steps than its range holds.
  const int maxSteps = static_cast<int>(std::min(100000.0, std::abs(static_cast<double>(c.TPMX) - c.TPMN) / c.TSTP + 2));
  int steps = 0;
  if (u < c.AngMN() && !(u > w)) {
    while (t > c.TPMN && angleDeg(t) < c.AngMN() && ++steps <= maxSteps) t -= c.TSTP;
    if (t < c.TPMN) t = c.TPMN;
  } else if (u > w) {
    while (t < c.TPMX && angleDeg(t) > w && ++steps <= maxSteps) t += c.TSTP;
    if (t > c.TPMX) t = c.TPMX;
  }
  c.Tap = static_cast<float>(t);
  c.FiringAngle = static_cast<float>(c.FiringAngleFromTap(c.GetTapUsed()));
}

bool TMultiTerminalDC::Solve(bool reset, bool forDCPF) {
  if (VoltageController() == nullptr) {
    LogDC({"KsT_Log_InvalidvoltagecontrollingconverterdefinedforMTDCne"});
    return false;
  }
  if (reset) {
    SetVconvBus(OriginalVConvBus);
    for (const auto& c : ConverterList) c->PRIVATE_SetVL = c->OriginalSetVL;
    if (TMTDCConverter* controller = VoltageController()) {
      if (controller->OriginalSetVL > 0) controller->SchedVolt = controller->OriginalSetVL;
      else controller->SetSetVL(controller->SchedVolt);
    }
    if (VoltageController() == nullptr) {
      LogDC({"KsT_Log_InvalidvoltagecontrollingconverterdefinedforMTDCne"});
      return false;
    }
  }
  if (!InitializeDCSystem(forDCPF) || !StatusIsClosedAndModeIsNotBlocked()) {
    for (const auto& c : ConverterList) c->SetP = c->SetQ = c->IDC = 0;
    for (const auto& b : DCBusList) b->DCVolt = 0;
    for (const auto& l : DCLineList) l->PRIVATE_CalculateCurrent = 0;
    return true;
  }
  SolveDCNetwork(forDCPF, false);
  if (forDCPF) return false;
  const double base = MVABase();
  const double h = TTavSolutionOptions::getConvergenceTol() / 2;
  bool settled = true;
  for (const auto& cp : ConverterList) {
    TMTDCConverter& c = *cp;
    if (!c.IsOnline()) {
      c.SetP = c.SetQ = 0;
      continue;
    }
    SetConverterTapAndAngle(c);
    double k = 0;
    if (c.IDC >= 0.000001) {
      const hvdc::TOverlap o = hvdc::ConverterOverlap(c.SchedVolt, c.IDC, c.FiringAngle, c.N, c.CommutatingDrop(c.IDC), c.XComm);
      k = o.N / o.M;
    }
    double p = c.IDC * static_cast<double>(c.SchedVolt) / base;
    double q = 0;
    if (c.IsRectifier()) {
      q = p * k;
    } else {
      p = -p;
      q = -p * k;
    }
    p += c.MTDCConverterLoss();
    if (!Finite({p, q, c.FiringAngle, c.Tap})) {
      c.SetP = c.SetQ = 0;
      if (!std::isfinite(c.FiringAngle)) c.FiringAngle = 0;
      continue;
    }
    if (std::abs(p - c.SetP) > h || std::abs(q - c.SetQ) > h) {
      if (c.ACBus->pIsland != nullptr) c.ACBus->pIsland->SolutionInformation().DCLinesSolved = false;
      c.SetP = static_cast<float>(p);
      c.SetQ = static_cast<float>(q);
      settled = false;
    }
  }
  return settled;
}

void TMultiTerminalDC::SetPQ(bool) {
  if (HasOnlineRectifierAndInverter() && StatusIsClosedAndModeIsNotBlocked()) {
    if (CaseInDCPFMode()) {
      Solve(false, true);
    } else {
      SolveDCNetwork(false, false);
      for (const auto& c : ConverterList) c->UpdateACInjection();
    }
    return;
  }
  for (const auto& c : ConverterList) c->SetP = c->SetQ = c->IDC = 0;
  for (const auto& l : DCLineList) l->PRIVATE_CalculateCurrent = 0;
}

void TMultiTerminalDC::SetMTDCSubSystemVoltagesAndCurrents() {
  if (!StatusIsClosedAndModeIsNotBlocked()) return;
  ConverterList.InitRectInvSetting(VconvBus());
  SolveDCNetwork(CaseInDCPFMode(), false);
}
