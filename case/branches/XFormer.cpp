#include "case/branches/XFormer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

KS_CLASS_IMPL(TXFormer, .Name = "Transformer", .PrettyName = "Transformer", .Path = "Network",
              .DataMaintainer = dmsupYesClassAlwaysInherit)

double CaseSystemMVABase() { return 100.0; }

namespace {
// Round to the nearest integer, halves to even.
double RoundHalfEven(double v) { return std::nearbyint(v); }
void SetBit(std::uint8_t& byte, int bit, bool value) {
  const auto mask = static_cast<std::uint8_t>(1u << (bit - 1));
  byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}
double ClampToRange(double v, double lo, double hi) {
  if (lo > hi) return v;
  return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

TXFormer::TXFormer() = default;

TXFormer::TXFormer(int btype, TTRLine* line, TBus* regBus, double tapMin, double tapMax, double regLow,
                   double regHigh, double step, double magG, double magB)
    : TheLine(line) {
  const int type = std::abs(btype);
  if (TheLine) TheLine->btype = static_cast<std::int16_t>(type);
  SetTapMax(9999);
  SetTapMin(-9999);
  magnetG = static_cast<float>(magG);
  magnetB = static_cast<float>(magB);
  NomKVFrom = (TheLine && TheLine->pfbs) ? TheLine->pfbs->fnomvoltage : 1.0f;
  PRIVATE_NomKVTo = (TheLine && TheLine->ptbs) ? TheLine->ptbs->fnomvoltage : 1.0f;
  MVABase = static_cast<float>(SystemMVABase());
  SetRegBus(regBus);
  sense = (regBus == nullptr || (TheLine && regBus == TheLine->pfbs)) ? 0.5 : -0.5;
  SetStep(step);
  SetTapMin(tapMin);
  SetTapMax(tapMax);
  reglow = static_cast<float>(regLow);
  reghigh = static_cast<float>(regHigh);
  if (type == kXFTypeLTC || type == kXFTypeMvar) {
    if (fTapMin == 0 && fTapMax == 0) {
      SetTapMin(0.5);
      SetTapMax(1.5);
    }
    if (fStep == 0) SetStep(0.00625);
  } else if (type == kXFTypePhase && fStep <= 0) {
    SetStep(2);
  }
  SetLineDropCompX(1e-4);
  fSecRegMinInTSS = reglow;
  fSecRegMaxInTSS = reghigh;
}

TXFormer::~TXFormer() { SetRegBus(nullptr); }

void TXFormer::Assign(const TKsObject& source) {
  const auto* s = dynamic_cast<const TXFormer*>(&source);
  if (!s) return;
  fLocalControlMode = s->GetLocalControlMode();
  sense = s->sense;
  reglow = s->reglow;
  reghigh = s->reghigh;
  XFormerRegRangeTargetType = s->XFormerRegRangeTargetType;
  SetTapMin(s->fTapMin);
  SetTapMax(s->fTapMax);
  MaxTapChange = s->MaxTapChange;
  fStep = s->fStep;
  Contin = s->Contin;
  phstate = s->phstate;
  tablenum = s->tablenum;
  loaddropr = s->loaddropr;
  loaddropx = s->loaddropx;
  TapBooByte = s->TapBooByte;
  magnetG = s->magnetG;
  magnetB = s->magnetB;
  fmagnetGIC_F = s->fmagnetGIC_F;
  MVABase = s->MVABase;
  FixedTapFrom = s->FixedTapFrom;
  PRIVATE_FixedTapTo = s->PRIVATE_FixedTapTo;
  NomKVFrom = s->NomKVFrom;
  PRIVATE_NomKVTo = s->PRIVATE_NomKVTo;
  SetLineDropCompX(s->fLineDropCompX);
  fLineDropCompR = s->fLineDropCompR;
  fUseLineDropComp = s->fUseLineDropComp;
  fModelTapDelayInTSS = s->fModelTapDelayInTSS;
  fUseSecRegRangeInTSS = s->fUseSecRegRangeInTSS;
  fMaxStepsToMoveInTSS = s->fMaxStepsToMoveInTSS;
  fSecMaxStepsToMoveInTSS = s->fSecMaxStepsToMoveInTSS;
  fFirstMoveDelayBelowInTSS = s->fFirstMoveDelayBelowInTSS;
  fFirstMoveDelayAboveInTSS = s->fFirstMoveDelayAboveInTSS;
  fNextMoveDelayBelowInTSS = s->fNextMoveDelayBelowInTSS;
  fNextMoveDelayAboveInTSS = s->fNextMoveDelayAboveInTSS;
  fSecFirstMoveDelayBelowInTSS = s->fSecFirstMoveDelayBelowInTSS;
  fSecFirstMoveDelayAboveInTSS = s->fSecFirstMoveDelayAboveInTSS;
  fSecNextMoveDelayBelowInTSS = s->fSecNextMoveDelayBelowInTSS;
  fSecNextMoveDelayAboveInTSS = s->fSecNextMoveDelayAboveInTSS;
  fSecRegMinInTSS = s->fSecRegMinInTSS;
  fSecRegMaxInTSS = s->fSecRegMaxInTSS;
  fVECGRP = s->fVECGRP;
}

// ---- Properties

void TXFormer::SetTapMin(double value) {
  fTapMin = static_cast<float>(value);
  InitMaxtapChange();
}
void TXFormer::SetTapMax(double value) {
  fTapMax = static_cast<float>(value);
  InitMaxtapChange();
}
void TXFormer::SetStep(double value) {
  fStep = static_cast<float>(value);
  InitMaxtapChange();
}

void TXFormer::SetRegBus(TBus* bus) {
  if (bus == fRegBus) return;
  if (fRegBus) fRegBus->RemoveVoltageControlLoopRegulator(this);
  fRegBus = bus;
  if (bus) {
    bus->AddVoltageControlLoopRegulator(this);
    SetDidCalcSense(false);
    SetTapBit(kXFTapBitValidPTITapSense, false);
  }
}

namespace {
bool CaseConsolidated(const TTRLine* line) {
  return line && line->pfbs && line->pfbs->BusPS && line->pfbs->BusPS->ConsolidationStatus == cstConsolidated;
}
}  // namespace

TBus* TXFormer::GetRegBusFullTopology() const { return CaseConsolidated(TheLine) ? OrigRegBus : fRegBus; }
void TXFormer::SetRegBusFullTopology(TBus* bus) {
  if (CaseConsolidated(TheLine)) {
    OrigRegBus = bus;
    SetRegBus(bus ? bus->fpNode : nullptr);
  } else {
    SetRegBus(bus);
    OrigRegBus = nullptr;
  }
}

void TXFormer::SetLineDropCompX(double value) {
  if (std::fabs(value) <= 1e-4) value = value < 0 ? -1e-4 : 1e-4;
  fLineDropCompX = static_cast<float>(value);
}

std::int16_t TXFormer::ControlType() const { return TheLine ? TheLine->btype : std::int16_t{0}; }

bool TXFormer::ValidOPFControlType() const { return TheLine != nullptr && TheLine->btype == kXFTypePhase; }

TXFormerLocalControlMode TXFormer::GetLocalControlMode() const {
  if (fLocalControlMode == xflcmOPF && !ValidOPFControlType()) return xflcmNone;
  return fLocalControlMode;
}

void TXFormer::ToggleLocalControlMode() {
  switch (GetLocalControlMode()) {
    case xflcmNone: fLocalControlMode = xflcmYesPowerFlow; break;
    case xflcmYesPowerFlow: fLocalControlMode = ValidOPFControlType() ? xflcmOPF : xflcmNone; break;
    case xflcmOPF: fLocalControlMode = xflcmNone; break;
  }
}

std::string TXFormer::LocalControlModeString() const {
  switch (GetLocalControlMode()) {
    case xflcmYesPowerFlow: return "YES";
    case xflcmOPF: return "OPF";
    default: return "NO";
  }
}

float TXFormer::GetNomKVTo() {
  // A winding of a three-winding transformer takes its star bus's nominal kV.
  if (TheLine && TheLine->xf3w && TheLine->ptbs) PRIVATE_NomKVTo = TheLine->ptbs->fnomvoltage;
  return PRIVATE_NomKVTo;
}
float TXFormer::GetFixedTapTo() {
  if (TheLine && TheLine->xf3w) PRIVATE_FixedTapTo = 1.0f;
  return PRIVATE_FixedTapTo;
}

namespace {
void SetPTICode(std::uint8_t& packed, int shift, int code) {
  if (code < 1 || code > 4) return;
  packed = static_cast<std::uint8_t>((packed & ~(3u << shift)) | (static_cast<unsigned>(code - 1) << shift));
}
}  // namespace
void TXFormer::SetPTIRAW_CW(int code) { SetPTICode(PRIVATE_PTIRAW_CWCZCM, 0, code); }
void TXFormer::SetPTIRAW_CZ(int code) { SetPTICode(PRIVATE_PTIRAW_CWCZCM, 2, code); }
void TXFormer::SetPTIRAW_CM(int code) { SetPTICode(PRIVATE_PTIRAW_CWCZCM, 4, code); }

void TXFormer::SetOPFBit(int bit, bool value) { SetBit(fOPFByte, bit, value); }
void TXFormer::SetTapBit(int bit, bool value) { SetBit(TapBooByte, bit, value); }
void TXFormer::SetPTITapSense(bool value) {
  SetTapBit(kXFTapBitPTITapSense, value);
  SetTapBit(kXFTapBitValidPTITapSense, true);
}
void TXFormer::SetPVMonXFRegValue(bool v) { SetBit(PVMon, 1, v); }
void TXFormer::SetPVMonXFTapPos(bool v) { SetBit(PVMon, 2, v); }
void TXFormer::SetPVMonXFActiveRegError(bool v) { SetBit(PVMon, 3, v); }
void TXFormer::SetGICBlock(bool v) { SetBit(fGICFlags, 1, v); }
void TXFormer::SetGICXFSenseInclude(bool v) { SetBit(fGICFlags, 2, v); }

// ---- Terminals

TBus* TXFormer::HighSideBus() const { return TheLine ? TheLine->HighNomVoltageBus() : nullptr; }
TBus* TXFormer::LowSideBus() const {
  if (!TheLine) return nullptr;
  TBus* high = TheLine->HighNomVoltageBus();
  return high == TheLine->pfbs ? TheLine->ptbs : TheLine->pfbs;
}
bool TXFormer::RegBusIsATerminal() const {
  return TheLine != nullptr && fRegBus != nullptr && (fRegBus == TheLine->pfbs || fRegBus == TheLine->ptbs);
}

// ---- Control queries

// Not active until the area and solution options that allow control are built.
namespace {
// Switches a transformer whose data cannot work off control, with its log line.
bool RefuseControl(TXFormer& xf, const char* key, bool phaseColour) {
  xf.fLocalControlMode = xflcmNone;
  const std::string id = xf.TheLine ? xf.TheLine->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 1) : std::string();
  const std::string text = GetLOGCaption("Globals", std::string(key) + ":1") + id +
                           GetLOGCaption("Globals", std::string(key) + ":2");
  const std::int32_t colour = phaseColour ? TTavSolutionOptions::getColorPhaseShifterMessages()
                                          : TTavSolutionOptions::getColorLTCMessages();
  AddToMessageLogWithColors(text, static_cast<TColor>(colour), clWhite, false);
  return false;
}
}  // namespace

bool TXFormer::ActiveForControl(bool useGlobalFlags) {
  TTRLine* line = TheLine;
  if (!line || GetLocalControlMode() != xflcmYesPowerFlow || !line->Energized()) return false;
  const bool areaAllows = (line->pfbs && line->pfbs->BusArea && line->pfbs->BusArea->fAutoXF) ||
                          (line->ptbs && line->ptbs->BusArea && line->ptbs->BusArea->fAutoXF);
  if (!areaAllows || (fRegBus && fRegBus->fstatus == 0)) return false;
  const int type = ControlType();
  if (useGlobalFlags &&
      !(type == kXFTypePhase ? TTavSolutionOptions::getEnablePSControl() : TTavSolutionOptions::getEnableLTCControl()))
    return false;
  if (fTapMin >= fTapMax) {
    if (fTapMin > fTapMax && type != 0)
      RefuseControl(*this, "KsT_Log_TransformerhasaTapMinlargerthanTapMaxTransformerha", type == kXFTypePhase);
    return false;
  }
  if ((type == kXFTypeLTC || type == kXFTypeMvar) && fTapMax - fTapMin > 0.9)
    return RefuseControl(*this, "KsT_Log_TransformerhasaTapMintoTapMaxrangewhichisgreaterth", false);
  if (type == kXFTypeLTC && !fRegBus)
    return RefuseControl(*this, "KsT_Log_TransformerhasnoregulatedbusspecifiedTransformerha", false);
  return true;
}

double TXFormer::RegValue(bool forDCPF) const {
  if (!TheLine) return 0;
  switch (TheLine->btype) {
    case kXFTypeLTC:
      if (!fRegBus) return 0;
      return XFormerIsOnLineDropComp() ? GetLineDropCompV1() : fRegBus->fvolt;
    case kXFTypeMvar: return TheLine->MVR(TheLine->pfbs, forDCPF);
    case kXFTypePhase: return TheLine->MW(TheLine->pfbs, forDCPF);
    default: return 0;
  }
}

double TXFormer::GetXFRegError(bool forDCPF) const {
  const double v = RegValue(forDCPF);
  if (v > reghigh) return v - reghigh;
  if (v < reglow) return v - reglow;
  return 0;
}

double TXFormer::GetRegRangeTarget(double present) const {
  if (XFormerRegRangeTargetType == xfttMaxMinOfRegRange) {
    if (present < reglow) return reglow;
    if (present > reghigh) return reghigh;
  }
  return MidRegValue();
}

namespace {
// The common limit test of the need-for-a-move queries: with a known sensitivity, no move
// when the tap already sits at the limit it would have to pass.
bool NeedMove(double value, double low, double high, double tap, double tapMin, double tapMax, double marginMin,
              double marginMax, double sense, bool didCalcSense) {
  if (!didCalcSense) return true;
  const bool atMax = tap >= tapMax - marginMax;
  const bool atMin = tapMin + marginMin >= tap;
  if (sense > 0) return !((value < low && atMax) || (value > high && atMin));
  if (sense < 0) return !((value < low && atMin) || (value > high && atMax));
  return true;
}
}  // namespace

bool TXFormer::NeedLTCTapChange() const {
  if (!fRegBus) return false;
  const double v = XFormerIsOnLineDropComp() ? GetLineDropCompV1() : fRegBus->fvolt;
  if ((v >= reglow && v <= reghigh) || fRegBus->fMyCat == 3) return false;
  const double tap = TheLine ? TheLine->taprat() : 1.0;
  return NeedMove(v, reglow, reghigh, tap, fTapMin, fTapMax, 0.995 * fStep, 0.995 * fStep, sense,
                  GetDidCalcSense());
}

bool TXFormer::NeedLTCMVRTapChange(double mvrFlow) const {
  if ((mvrFlow >= reglow && mvrFlow <= reghigh) || reghigh <= reglow + 0.0005) return false;
  const double tap = TheLine ? TheLine->taprat() : 1.0;
  return NeedMove(mvrFlow, reglow, reghigh, tap, fTapMin, fTapMax, 0.995 * fStep, 1.005 * fStep, sense,
                  GetDidCalcSense());
}

bool TXFormer::NeedPhaseTapChange(double mwFlow) const {
  if ((mwFlow >= reglow && mwFlow <= reghigh) || reghigh - reglow <= 0.001) return false;
  const double ph = TheLine ? TheLine->phase : 0.0;
  return NeedMove(mwFlow, reglow, reghigh, ph, fTapMin, fTapMax, fStep / 4.0, fStep / 4.0, sense,
                  GetDidCalcSense());
}

bool TXFormer::AtMaxTap() const {
  const int type = ControlType();
  if (!TheLine) return false;
  if (type == kXFTypePhase) return TheLine->phase >= fTapMax;
  if (type == kXFTypeLTC || type == kXFTypeMvar) return TheLine->taprat() >= fTapMax;
  return false;
}
bool TXFormer::AtMinTap() const {
  const int type = ControlType();
  if (!TheLine) return false;
  if (type == kXFTypePhase) return fTapMin >= TheLine->phase;
  if (type == kXFTypeLTC || type == kXFTypeMvar) return fTapMin >= TheLine->taprat();
  return false;
}

// Needs the topology around the regulated bus; answers only the line-drop case until then.
bool TXFormer::CanQuicklyCalcTapSens() const { return XFormerIsOnLineDropComp(); }

void TXFormer::FixOscillations(double newDel) {
  if (newDel == 0 || newDel != -PrevDel) {
    OscCnt = 0;
    return;
  }
  ++OscCnt;
  if (OscCnt >= kXFOscillationLimit) {
    fLocalControlMode = xflcmNone;
    OscCnt = 0;
  }
}

double TXFormer::GetDefaultTapSens() const { return TheLine && TheLine->IsRadial(0, 2) ? 1.0 : 0.8; }

void TXFormer::TapSenseInit(std::int32_t regBusNum, std::int32_t fromBusNum, std::int32_t toBusNum) {
  if (ControlType() != kXFTypeLTC) return;
  const double d = GetDefaultTapSens();
  if (regBusNum == fromBusNum) {
    sense = d;
    SetPTITapSense(true);
  } else if (regBusNum == toBusNum) {
    sense = -d;
    SetPTITapSense(false);
  } else if (regBusNum != 0) {
    sense = GetPTITapSense() ? d : -d;
  } else {
    sense = d;
  }
}

std::int32_t TXFormer::Taprange() const {
  if (fStep == 0) return 0;
  const double r = RoundHalfEven((static_cast<double>(fTapMax) - fTapMin) / fStep);
  if (!std::isfinite(r) || std::fabs(r) > 2e9) return 0;
  return static_cast<std::int32_t>(r);
}

void TXFormer::InitMaxtapChange() {
  MaxTapChange = static_cast<std::int32_t>(RoundHalfEven(Taprange() * 0.6666667));
}

bool TXFormer::XFormerIsOnLineDropComp() const {
  return TheLine != nullptr && TheLine->btype == kXFTypeLTC && fUseLineDropComp && RegBusIsATerminal();
}

// The case's DC mode joins with the container; the AC flow is used until then.
void TXFormer::GetLineDropCompDerivatives(double& v1, double& dV1dV0, double& dV1dQ, double& dV1dP,
                                          bool onlyCalculateV1) const {
  v1 = dV1dV0 = dV1dQ = dV1dP = 0;
  if (!XFormerIsOnLineDropComp()) return;
  double p = 0, q = 0;
  TheLine->PQ(fRegBus, p, q, false);
  p = -p;
  q = -q;
  const double r = fLineDropCompR, x = fLineDropCompX, v0 = fRegBus->fvolt;
  if (v0 == 0) return;
  const double a = q * x + p * r - v0 * v0, b = p * x - q * r;
  v1 = std::sqrt(a * a + b * b) / v0;
  if (v1 == 0 || onlyCalculateV1) return;
  const double z2 = r * r + x * x;
  dV1dV0 = -2 * a / (v0 * v1) - v1 / v0;
  dV1dQ = (q * z2 - x * v0 * v0) / (v0 * v0 * v1);
  dV1dP = (p * z2 - r * v0 * v0) / (v0 * v0 * v1);
}
double TXFormer::GetLineDropCompV1() const {
  double v1 = 0, a = 0, b = 0, c = 0;
  GetLineDropCompDerivatives(v1, a, b, c, true);
  return v1;
}

void TXFormer::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double a = oldSBase / newSBase;
  magnetG = static_cast<float>(magnetG * a);
  magnetB = static_cast<float>(magnetB * a);
  fmagnetGIC_F = static_cast<float>(fmagnetGIC_F * a);
  const int type = ControlType();
  if (type == kXFTypeMvar || type == kXFTypePhase) {
    reglow = static_cast<float>(reglow * a);
    reghigh = static_cast<float>(reghigh * a);
  }
  SetLineDropCompX(fLineDropCompX / a);
  fLineDropCompR = static_cast<float>(fLineDropCompR / a);
}

// The star record of a three-winding transformer takes the sum of its windings' values once
// its windings are linked through the case.
void TXFormer::MagnetizingImpChangeYBus(TYBusStorage& ybus, double magG, double magB, double magnetGICF,
                                        bool updateYBus) {
  const auto change = [&] {
    magnetG = static_cast<float>(magG);
    magnetB = static_cast<float>(magB);
    fmagnetGIC_F = static_cast<float>(magnetGICF);
  };
  if (TheLine && updateYBus)
    TheLine->ChangeSelfTermsAndUpdateYBus(&ybus, change);
  else
    change();
}

// ---- Tap positions

double TXFormer::PresentTapValue() const {
  if (!TheLine) return 0;
  return ControlType() == kXFTypePhase ? TheLine->phase : TheLine->taprat();
}

double TXFormer::NominalTapRatio() const {
  if (ControlType() == kXFTypePhase) return 0;
  return ConvertTapFromTransformerToSystem(1.0, false);
}

float TXFormer::TapPositionFromValue(double value) const {
  if (fStep <= 0) return 0;
  return static_cast<float>((value - NominalTapRatio()) / fStep);
}

std::int32_t TXFormer::GetTapPosFromRatioAndRound(double ratio) const {
  const double p = RoundHalfEven(TapPositionFromValue(ratio));
  if (!std::isfinite(p) || std::fabs(p) > 2e9) return 0;
  return static_cast<std::int32_t>(p);
}

double TXFormer::RoundRatioToStep(double ratio) const {
  if (fStep <= 0) return ratio;
  const double v = NominalTapRatio() + RoundHalfEven(TapPositionFromValue(ratio)) * fStep;
  return ClampToRange(v, fTapMin, fTapMax);
}

void TXFormer::SetTapPos(double position) {
  if (fStep <= 0 || !TheLine) return;
  const double v = NominalTapRatio() + position * fStep;
  if (ControlType() == kXFTypePhase)
    TheLine->ChangePhaseAndUpdateYBus(v);
  else
    TheLine->ChangeTapRatAndUpdateYBus(v);
}
void TXFormer::SetTapPosMin(double position) {
  if (fStep <= 0) return;
  SetTapMin(NominalTapRatio() + position * fStep);
}
void TXFormer::SetTapPosMax(double position) {
  if (fStep <= 0) return;
  SetTapMax(NominalTapRatio() + position * fStep);
}

double TXFormer::EMSPosFromTapPos(double tapPos) const {
  return fTapPosEMSStepSign ? fTapPosEMSNom + tapPos : fTapPosEMSNom - tapPos;
}
double TXFormer::TapPosFromEMSPos(double emsPos) const {
  return fTapPosEMSStepSign ? emsPos - fTapPosEMSNom : fTapPosEMSNom - emsPos;
}
double TXFormer::GetTapPosEMSMin() const { return EMSPosFromValue(fTapPosEMSStepSign ? fTapMin : fTapMax); }
double TXFormer::GetTapPosEMSMax() const { return EMSPosFromValue(fTapPosEMSStepSign ? fTapMax : fTapMin); }
void TXFormer::SetTapPosEMSMin(double emsPos) {
  if (fTapPosEMSStepSign)
    SetTapPosMin(TapPosFromEMSPos(emsPos));
  else
    SetTapPosMax(TapPosFromEMSPos(emsPos));
}
void TXFormer::SetTapPosEMSMax(double emsPos) {
  if (fTapPosEMSStepSign)
    SetTapPosMax(TapPosFromEMSPos(emsPos));
  else
    SetTapPosMin(TapPosFromEMSPos(emsPos));
}

void TXFormer::SetDynTapMinMax(bool useDiscretePS) {
  const int type = ControlType();
  if (fStep != 0 && (type == kXFTypeLTC || type == kXFTypeMvar || (type == kXFTypePhase && useDiscretePS))) {
    const double step = fStep;
    const double e = 0.01 * std::fabs(step);
    const double x = PresentTapValue();
    double lo = x - std::trunc((x - fTapMin + e) / step) * step;
    if (std::fabs(lo - fTapMin) < 0.005 * step) lo = fTapMin;
    double hi = x + std::trunc((fTapMax - x + e) / step) * step;
    if (std::fabs(hi - fTapMax) < 0.005 * step) hi = fTapMax;
    if (lo < fTapMin) lo = fTapMin;
    if (hi > fTapMax) hi = fTapMax;
    fDynTapMin = static_cast<float>(lo);
    fDynTapMax = static_cast<float>(hi);
  } else {
    fDynTapMin = fTapMin;
    fDynTapMax = fTapMax;
  }
}

// ---- Base conversions

double TXFormer::SeriesImpedanceRatioSystemOverTransformerPassIn(double systemMVABase, double transformerMVABase,
                                                                 double systemVBase, double transformerVBase,
                                                                 double transformerFixedTap) {
  if (transformerMVABase == 0 || systemVBase == 0) return 1.0;
  const double v = transformerFixedTap * transformerVBase / systemVBase;
  return static_cast<float>((systemMVABase / transformerMVABase) * v * v);
}

double TXFormer::ShuntAdmittanceRatioSystemOverTransformerPassIn(double systemMVABase, double transformerMVABase,
                                                                 double systemVBase, double transformerVBase) {
  double r = 1.0;
  if (systemMVABase != 0 && transformerMVABase != 0) r = transformerMVABase / systemMVABase;
  if (transformerVBase != 0 && systemVBase != 0) {
    const double v = systemVBase / transformerVBase;
    r *= v * v;
  }
  return static_cast<float>(r);
}

namespace {
// A ratio of the conversions; a zero base (which callers must not pass) answers 1 rather than
// an infinite or undefined tap.
float SafeRatio(double a) { return std::isfinite(a) ? static_cast<float>(a) : 1.0f; }
}  // namespace

double TXFormer::ConvertTapFromTransformerToSystemPassIn(double tap, double systemVBase, double systemVBaseOther,
                                                         double transformerVBase, double transformerVBaseOther,
                                                         double transformerFixedTap, double transformerFixedTapOther,
                                                         bool tapAlreadyIncludesFixed) {
  const float a =
      SafeRatio(((1 / transformerFixedTapOther) / transformerVBaseOther) * systemVBaseOther / systemVBase *
                transformerVBase);
  const double r = tapAlreadyIncludesFixed ? tap * a : (tap + transformerFixedTap - 1) * a;
  return static_cast<float>(r);
}

double TXFormer::ConvertTapFromSystemToTransformerPassIn(double tap, double systemVBase, double systemVBaseOther,
                                                         double transformerVBase, double transformerVBaseOther,
                                                         double transformerFixedTap, double transformerFixedTapOther,
                                                         bool tapAlreadyIncludesFixed) {
  const float b = SafeRatio(transformerFixedTapOther * transformerVBaseOther / systemVBaseOther * systemVBase /
                            transformerVBase);
  const double r = tapAlreadyIncludesFixed ? tap * b : tap * b - transformerFixedTap + 1;
  return static_cast<float>(r);
}

double TXFormer::SeriesImpedanceRatioSystemOverTransformer() const {
  const TTRLine* l = TheLine;
  const double toKV = l ? l->TerminalNomKV(false) : 0;
  return SeriesImpedanceRatioSystemOverTransformerPassIn(SystemMVABase(), MVABase, toKV, PRIVATE_NomKVTo,
                                                         PRIVATE_FixedTapTo);
}

double TXFormer::ShuntAdmittanceRatioSystemOverTransformer() const {
  const double fromKV = TheLine ? TheLine->TerminalNomKV(true) : 0;
  return ShuntAdmittanceRatioSystemOverTransformerPassIn(SystemMVABase(), MVABase, fromKV, NomKVFrom);
}

double TXFormer::ConvertTapFromTransformerToSystem(double tap, bool tapAlreadyIncludesFixed) const {
  const double fromKV = TheLine ? TheLine->TerminalNomKV(true) : 0;
  const double toKV = TheLine ? TheLine->TerminalNomKV(false) : 0;
  return ConvertTapFromTransformerToSystemPassIn(tap, fromKV, toKV, NomKVFrom, PRIVATE_NomKVTo, FixedTapFrom,
                                                 PRIVATE_FixedTapTo, tapAlreadyIncludesFixed);
}

double TXFormer::ConvertTapFromSystemToTransformer(double tap, bool tapAlreadyIncludesFixed) const {
  const double fromKV = TheLine ? TheLine->TerminalNomKV(true) : 0;
  const double toKV = TheLine ? TheLine->TerminalNomKV(false) : 0;
  return ConvertTapFromSystemToTransformerPassIn(tap, fromKV, toKV, NomKVFrom, PRIVATE_NomKVTo, FixedTapFrom,
                                                 PRIVATE_FixedTapTo, tapAlreadyIncludesFixed);
}

// The base-case records join with the base-case comparison; the present record answers.
double TXFormer::BaseCaseConvertTapFromSystemToTransformer(double tap, bool tapAlreadyIncludesFixed) const {
  return ConvertTapFromSystemToTransformer(tap, tapAlreadyIncludesFixed);
}

// ---- GIC: the results the GIC analysis stores here, and the reactive losses they cause.
double TXFormer::GIC_NeutralAmps(const TBus* bus) const {
  if (TheLine && bus && bus == TheLine->pfbs) return fGIC_NeutralAmps3_F;
  if (TheLine && bus && bus == TheLine->ptbs) return fGIC_NeutralAmps3_T;
  return static_cast<double>(fGIC_NeutralAmps3_F) + fGIC_NeutralAmps3_T;
}
bool TXFormer::GIC_NonZero() const { return fmagnetGIC_F != 0; }
// The GIC analysis chooses the constant-current model; constant admittance until it is built.
bool TXFormer::GICConstantCurrentModel() const { return false; }
double TXFormer::GICQLossesPU(bool forDCPF) const {
  if (forDCPF || !TheLine || !TheLine->pfbs) return 0;
  const double v = TheLine->pfbs->fvolt;
  return GICConstantCurrentModel() ? -fmagnetGIC_F * v : -fmagnetGIC_F * v * v;
}
double TXFormer::GIC_DerivativeFromBus(int derType) const {
  double from = 0, to = 0;
  GIC_Derivative(GICConstantCurrentModel(), derType, from, to);
  return from;
}
// Kinds 2, 3 and 5: by the from bus's real part, imaginary part and magnitude.
void TXFormer::GIC_Derivative(bool constantCurrent, int derType, double& fromValue, double& toValue) const {
  fromValue = toValue = 0;
  if (!TheLine || !TheLine->pfbs || !TheLine->Online() || fmagnetGIC_F == 0) return;
  const TBus& b = *TheLine->pfbs;
  const double f = fmagnetGIC_F, v = b.fvolt;
  if (constantCurrent) {
    if (v < 0.001) return;
    fromValue = derType == 2 ? -(b.fe / v) * f : derType == 3 ? -(b.ff / v) * f : derType == 5 ? -f : 0.0;
  } else {
    fromValue = derType == 2 ? -2 * b.fe * f : derType == 3 ? -2 * b.ff * f : derType == 5 ? -2 * v * f : 0.0;
  }
}
// Per-phase winding resistance from the three-phase conductance; the conductance stays at or
// below 50000.
double TXFormer::GIC_Rf1() const { return fGIC_Gf3 != 0 ? 3.0 / fGIC_Gf3 : 0.0; }
double TXFormer::GIC_Rt1() const { return fGIC_Gt3 != 0 ? 3.0 / fGIC_Gt3 : 0.0; }
void TXFormer::SetGIC_Rf1(double r) { fGIC_Gf3 = static_cast<float>(1.0 / std::max(r / 3, 2e-5)); }
void TXFormer::SetGIC_Rt1(double r) { fGIC_Gt3 = static_cast<float>(1.0 / std::max(r / 3, 2e-5)); }
void TXFormer::GIC_GetModelParamS(float& p1, float& p2, float& p3) const {
  p1 = fGICModelParam[0];
  p2 = fGICModelParam[1];
  p3 = fGICModelParam[2];
}
double TXFormer::GIC_ReportedFlow1(const TBus*, std::string& text) const {
  text.clear();
  return 0;
}
void TXFormer::GIC_ClearInput() {
  fGIC_Gf3 = fGIC_Gt3 = fGIC_NeutralR = 0;
  fGIC_ManualCoilR = false;
  fGICModelType = 0;
  fCoreType = xfctUnknown;
}

float TXFormer::getMinPUTerminalVoltage() const { return TheLine ? TheLine->getMinPUTerminalVoltage() : 0.0f; }
float TXFormer::getMaxPUTerminalVoltage() const { return TheLine ? TheLine->getMaxPUTerminalVoltage() : 0.0f; }

IKsDataModel* TXFormer::getDataModel() const { return TheLine ? TheLine->getDataModel() : nullptr; }
double TXFormer::SystemMVABase() const { return CaseSystemMVABase(); }
