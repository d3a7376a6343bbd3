// The field table of three-winding transformers. Most fields are per location: the location
// picks the primary, secondary or tertiary winding (0-2) or, for bus fields, also the star
// bus (3); those fields read and write the winding's or bus's own field. The transformer's
// own data (pair impedances on the system or pair base, taps, nominal kV, magnetizing
// admittance) change the windings at once, except while a batch of records is entered.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>
#include <string>
#include <string_view>

#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/fields/VariableNameManager.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"

namespace {
using TX = T3WXFormer;
const TX& X(const TKsObject& o) { return static_cast<const TX&>(o); }
TX& X(TKsObject& o) { return static_cast<TX&>(o); }

double SystemBase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
// The case of the first winding with a terminal bus; none for a transformer outside a case.
TPowerSystem* CaseOf(const TX& x) {
  for (const TTRLine* w : {x.PriXF, x.SecXF, x.TerXF})
    if (w && w->pfbs) return w->pfbs->BusPS;
  return nullptr;
}
bool HasCase(const TKsObject& o, std::int32_t) { return CaseOf(X(o)) != nullptr; }

// Holds the case's batch counter one higher for the time of a change; Apply() tells whether
// the windings follow now (an edit outside a batch) or at the end of the batch.
class TBatchStep {
 public:
  explicit TBatchStep(TPowerSystem& ps) : ps_(ps) { ++ps_.ThreeWXF_UpdateYBusFlag; }
  ~TBatchStep() { --ps_.ThreeWXF_UpdateYBusFlag; }
  TBatchStep(const TBatchStep&) = delete;
  TBatchStep& operator=(const TBatchStep&) = delete;
  bool Apply() const { return ps_.ThreeWXF_UpdateYBusFlag < 2; }

 private:
  TPowerSystem& ps_;
};

// ---- Routes from a location to the winding or bus that answers
TBus* BusAt(const TX& x, std::int32_t loc) {
  if (loc == 3) return x.PriXF ? x.PriXF->ptbs : nullptr;
  const TTRLine* w = x.Winding(loc);
  return w ? w->pfbs : nullptr;
}
TTRLine* WindingAt(const TX& x, std::int32_t loc) { return loc >= 0 && loc <= 2 ? x.Winding(loc) : nullptr; }

// A bus field read through the bus's own field at its location 0.
template <TSGFieldType Target>
std::string BusText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TBus* b = BusAt(X(o), loc);
  return b ? b->SGGetField(Target, 0, digits, rod) : std::string();
}
template <TSGFieldType Target>
double BusValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TBus* b = BusAt(X(o), loc);
  valid = false;
  return b ? b->SGGetValue(Target, 0, otPresent, valid) : 0.0;
}
// Bus data the transformer shows directly: number ("0" for a missing bus), name, nominal kV,
// per-unit voltage and angle in degrees.
std::string BusNumText(const TKsObject& o, std::int32_t loc, int digits, int) {
  const TBus* b = BusAt(X(o), loc);
  return IntToStrWidth(b ? b->num() : 0, digits);
}
double BusNumValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TBus* b = BusAt(X(o), loc);
  valid = b != nullptr;
  return b ? b->num() : 0;
}
std::string BusNameOf(const TX& x, std::int32_t loc) {
  const TBus* b = BusAt(x, loc);
  return b ? b->name() : std::string();
}
template <auto Of>
double BusNumber(const TX& x, std::int32_t loc) {
  const TBus* b = BusAt(x, loc);
  return b ? Of(*b) : 0.0;
}
bool HasBus(const TKsObject& o, std::int32_t loc) { return BusAt(X(o), loc) != nullptr; }
double NomKVOfBus(const TBus& b) { return b.fnomvoltage; }
double VpuOfBus(const TBus& b) { return b.fvolt; }
double AngleOfBus(const TBus& b) { return b.fangle * 180.0 / std::numbers::pi; }
// The star bus takes the entry as its own field.
template <TSGFieldType Target>
bool SetStarField(TX& x, std::int32_t loc, const std::string& text) {
  if (!CaseOf(x)) return true;
  TBus* b = loc == 3 ? BusAt(x, 3) : nullptr;
  return b && b->PutData(Target, text, "", 0);
}
template <TSGFieldType Target>
bool SetStarNumber(TX& x, std::int32_t loc, double v) {
  return SetStarField<Target>(x, loc, FloatToStrWidth(v, 0, 10));
}
std::string BusIDText(const TKsObject& o, std::int32_t loc, int, int) {
  TBus* b = BusAt(X(o), loc);
  return b ? b->GetBusAUXStringID(0, "", false) : std::string();
}
// The bus's name-and-kV at 0-2; at 4 the three terminal bus numbers ("0" for a missing winding).
std::string NameNomKVText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  if (loc <= 2) return BusText<ksfield::BusName_NomVolt>(o, loc, digits, rod);
  if (loc != 4) return {};
  std::int32_t p = 0, s = 0, t = 0;
  std::string id;
  X(o).GetBusNums(p, s, t, id);
  return std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(t);
}

// A winding field: the winding of the location (or the fixed winding W) at location Loc
// (-1: the same location as the transformer's).
template <int W, std::int32_t Loc>
TTRLine* RouteWinding(const TX& x, std::int32_t loc, std::int32_t& target) {
  target = Loc < 0 ? loc : Loc;
  return W < 0 ? WindingAt(x, loc) : (loc >= 0 ? x.Winding(W) : nullptr);
}
template <TSGFieldType Target, int W = -1, std::int32_t Loc = 0>
std::string WindingText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  std::int32_t t = 0;
  const TTRLine* w = RouteWinding<W, Loc>(X(o), loc, t);
  return w ? w->SGGetField(Target, t, digits, rod) : std::string();
}
template <TSGFieldType Target, int W = -1, std::int32_t Loc = 0>
double WindingValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  std::int32_t t = 0;
  const TTRLine* w = RouteWinding<W, Loc>(X(o), loc, t);
  valid = false;
  return w ? w->SGGetValue(Target, t, otPresent, valid) : 0.0;
}
template <TSGFieldType Target, int W = -1, std::int32_t Loc = 0, bool Trim = true>
bool WindingPut(TKsObject& o, std::int32_t loc, const std::string& text) {
  if (!CaseOf(X(o))) return true;
  std::int32_t t = 0;
  TTRLine* w = RouteWinding<W, Loc>(X(o), loc, t);
  return w && w->PutData(Target, Trim ? Trimmed(text) : text, "", t);
}
// Regulated bus fields: location 2k + j is winding k at its location j.
std::string RegBusText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TTRLine* w = WindingAt(X(o), loc / 2);
  return w ? w->SGGetField(ksfield::XFRegBus, loc % 2, digits, rod) : std::string();
}
double RegBusValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const TTRLine* w = WindingAt(X(o), loc / 2);
  valid = false;
  return w ? w->SGGetValue(ksfield::XFRegBus, loc % 2, otPresent, valid) : 0.0;
}
bool RegBusPut(TKsObject& o, std::int32_t loc, const std::string& text) {
  if (!CaseOf(X(o))) return true;
  TTRLine* w = WindingAt(X(o), loc / 2);
  return w && w->PutData(ksfield::XFRegBus, Trimmed(text), "", loc % 2);
}

// ---- The transformer's own data
std::string CircuitOf(const TX& x) { return x.ID; }
bool SetCircuit(TX& x, const std::string& text) {
  x.ShareID(text.substr(0, std::min<std::size_t>(text.size(), 2)));
  return true;
}
std::string RAWNameOf(const TX& x) { return x.PriXF ? x.PriXF->fPTIRAW_NAME : std::string(); }
bool SetRAWName(TX& x, const std::string& text) {
  if (CaseOf(x) && x.PriXF) x.PriXF->fPTIRAW_NAME = Trimmed(text);
  return true;
}

float TX::*const kPairR[] = {&TX::psr, &TX::str, &TX::tpr};
float TX::*const kPairX[] = {&TX::psx, &TX::stx, &TX::tpx};
// Locations 0-2 on the system base, 3-5 on the pair's own base.
template <float TX::*const (&Pair)[3]>
double PairImpedance(const TX& x, std::int32_t loc) {
  if (loc < 0 || loc > 5) return 0;
  const double v = x.*Pair[loc % 3];
  return loc < 3 ? v : v * x.PairBase(loc - 3) / SystemBase();
}
template <float TX::*const (&Pair)[3], bool IsR>
bool SetPairImpedance(TX& x, std::int32_t loc, double v) {
  TPowerSystem* ps = CaseOf(x);
  if (!ps || loc < 0 || loc > 5) return true;
  const double system = loc < 3 ? v : v * SystemBase() / x.PairBase(loc - 3);
  if (!std::isfinite(system)) return true;
  TBatchStep step(*ps);
  x.*Pair[loc % 3] = static_cast<float>(system);
  if (step.Apply()) IsR ? x.UpdateYBusR() : x.UpdateYBusX();
  return true;
}

float TX::*const kTaps[] = {&TX::TapPri, &TX::TapNomPri, &TX::TapNomSec, &TX::TapNomTer, &TX::TapSec, &TX::TapTer};
constexpr int kTapWinding[] = {0, 0, 1, 2, 1, 2};
double TapOf(const TX& x, std::int32_t loc) { return loc >= 0 && loc <= 5 ? x.*kTaps[loc] : 0.0; }
bool SetTap(TX& x, std::int32_t loc, double v) {
  TPowerSystem* ps = CaseOf(x);
  if (!ps || loc < 0 || loc > 5) return true;
  const double old = x.*kTaps[loc];
  if (!(v > 0) || std::fabs(v - old) <= 1e-5) return true;
  TBatchStep step(*ps);
  x.*kTaps[loc] = static_cast<float>(v);
  TTRLine* w = x.Winding(kTapWinding[loc]);
  const bool fixed = loc >= 1 && loc <= 3;
  if (fixed && w && w->pxf) w->pxf->FixedTapFrom = static_cast<float>(v);
  if (!step.Apply() || !w || !w->pxf || !w->pfbs || !w->ptbs) return true;
  TXFormer& xf = *w->pxf;
  const double factor = w->ptbs->fnomvoltage / xf.GetNomKVTo() * xf.NomKVFrom / w->pfbs->fnomvoltage / xf.GetFixedTapTo();
  const double ratio = w->taprat() + (v - old) * factor;
  if (std::isfinite(ratio) && ratio != 0) w->ChangeTapRatAndUpdateYBus(ratio);
  return true;
}

float TX::*const kNomKV[] = {&TX::NomVpri, &TX::NomVsec, &TX::NomVter};
double NomKVOf(const TX& x, std::int32_t loc) { return loc >= 0 && loc <= 2 ? x.*kNomKV[loc] : 0.0; }
bool SetNomKV(TX& x, std::int32_t loc, double v) {
  if (!CaseOf(x) || loc < 0 || loc > 2 || !std::isfinite(v)) return true;
  TTRLine* w = x.Winding(loc);
  if (v <= 1e-6) {
    if (!w || !w->pfbs) return true;
    v = w->pfbs->fnomvoltage;
  }
  x.*kNomKV[loc] = static_cast<float>(v);
  if (w && w->pxf) w->pxf->NomKVFrom = static_cast<float>(v);
  return true;
}

float TX::*const kPairBases[] = {&TX::tbaseps, &TX::tbasets, &TX::tbasept};
double PairBaseOf(const TX& x, std::int32_t loc) { return loc >= 0 && loc <= 2 ? x.*kPairBases[loc] : 0.0; }
bool SetPairBase(TX& x, std::int32_t loc, double v) {
  if (!CaseOf(x) || loc < 0 || loc > 2 || !std::isfinite(v)) return true;
  x.*kPairBases[loc] = static_cast<float>(v > 0 ? v : SystemBase());
  return true;
}

// Location 0 on the system base, 1 on the primary-secondary base.
template <float TX::*M>
double Magnet(const TX& x, std::int32_t loc) {
  const double v = x.*M;
  return loc == 1 ? v * SystemBase() / x.PairBase(0) : v;
}
template <float TX::*M>
bool SetMagnet(TX& x, std::int32_t loc, double v) {
  TPowerSystem* ps = CaseOf(x);
  if (!ps || loc < 0 || loc > 1) return true;
  const double system = loc == 1 ? v * x.PairBase(0) / SystemBase() : v;
  if (!std::isfinite(system)) return true;
  TBatchStep step(*ps);
  x.*M = static_cast<float>(system);
  if (!step.Apply()) return true;
  constexpr bool kIsG = M == &TX::magnetG;
  for (int k = 0; k < 3; ++k) {
    TTRLine* w = x.Winding(k);
    if (!w || !w->pxf) continue;
    const double changed = k == 0 ? system : 0.0;
    TXFormer& xf = *w->pxf;
    if (TYBusStorage* y = w->CaseYBus())
      xf.MagnetizingImpChangeYBus(*y, kIsG ? changed : xf.magnetG, kIsG ? xf.magnetB : changed, xf.fmagnetGIC_F, true);
    else
      w->SetXFMagnetizingImp(kIsG ? changed : xf.magnetG, kIsG ? xf.magnetB : changed, xf.fmagnetGIC_F);
  }
  return true;
}

// ---- Variable names by location
constexpr const char* kBusID[] = {"BusIDPri", "BusIDSec", "BusIDTer", "BusIDStar"};
constexpr const char* kBusNum[] = {"BusNumPri", "BusNumSec", "BusNumTer", "BusNumStar"};
constexpr const char* kBusName[] = {"BusNamePri", "BusNameSec", "BusNameTer", "BusNameStar"};
constexpr const char* kBusNameNomKV[] = {"BusNameNomkVPri", "BusNameNomkVSec", "BusNameNomkVTer", "",
                                         "BusNameNomkV3Wxf"};
constexpr const char* kBusNomKV[] = {"BusNomkVPri", "BusNomkVSec", "BusNomkVTer", "BusNomkVStar"};
constexpr const char* kVangle[] = {"VanglePri", "VangleSec", "VangleTer", "VangleStar"};
constexpr const char* kVpu[] = {"VpuPri", "VpuSec", "VpuTer", "VpuStar"};
constexpr const char* kMW[] = {"MWPri", "MWSec", "MWTer"};
constexpr const char* kMvar[] = {"MvarPri", "MvarSec", "MvarTer"};
constexpr const char* kMVA[] = {"MVAPri", "MVASec", "MVATer"};
constexpr const char* kAmps[] = {"AmpsPri", "AmpsSec", "AmpsTer"};
constexpr const char* kPercentMVA[] = {"PercentMVAPri", "PercentMVASec", "PercentMVATer"};
constexpr const char* kPercent[] = {"PercentPri", "PercentSec", "PercentTer"};
constexpr const char* kStatus[] = {"StatusPri", "StatusSec", "StatusTer"};
constexpr const char* kNomKVNames[] = {"NomkVPri", "NomkVSec", "NomkVTer"};
constexpr const char* kR[] = {"RPriSec", "RSecTer", "RTerPri", "RbasePriSec", "RbaseSecTer", "RbaseTerPri"};
constexpr const char* kX[] = {"XPriSec", "XSecTer", "XTerPri", "XbasePriSec", "XbaseSecTer", "XbaseTerPri"};
constexpr const char* kMVABase[] = {"MVABasePriSec", "MVABaseSecTer", "MVABaseTerPri"};
constexpr const char* kG[] = {"Gmag", "Gmagbase"};
constexpr const char* kB[] = {"Bmag", "Bmagbase"};
constexpr const char* kTapNames[] = {"TapPri", "TapFixedPri", "TapFixedSec", "TapFixedTer", "TapSec", "TapTer"};
#define KS_4(P) constexpr const char* k##P[] = {#P "Pri", #P "Sec", #P "Ter", #P "Star"}
KS_4(AreaName);
KS_4(AreaNumber);
KS_4(BAName);
KS_4(BANumber);
KS_4(ZoneName);
KS_4(ZoneNumber);
KS_4(SubIDExtra);
KS_4(SubName);
KS_4(SubNumber);
#undef KS_4
#define KS_3(P) constexpr const char* k##P[] = {#P "Pri", #P "Sec", #P "Ter"}
KS_3(Monitor);
KS_3(LimitSet);
KS_3(ControlType);
KS_3(AutoControl);
KS_3(UseLineDrop);
KS_3(Rcomp);
KS_3(Xcomp);
KS_3(RegMax);
KS_3(RegMin);
KS_3(RegTargetType);
KS_3(ImpCorrTable);
KS_3(BreakerDelay);
KS_3(TapMin);
KS_3(TapMax);
KS_3(TapStepSize);
KS_3(MeteredEnd);
KS_3(Phase);
#undef KS_3
constexpr const char* kRegBus[] = {"RegBusNumPri", "RegBusNumUsedPri", "RegBusNumSec",
                                   "RegBusNumUsedSec", "RegBusNumTer", "RegBusNumUsedTer"};
#define KS_LIMITS(W) \
  constexpr const char* kLimitMVA##W[] = {"LimitMVAA" #W, "LimitMVAB" #W, "LimitMVAC" #W, "LimitMVAD" #W, \
                                          "LimitMVAE" #W, "LimitMVAF" #W, "LimitMVAG" #W, "LimitMVAH" #W, \
                                          "LimitMVAI" #W, "LimitMVAJ" #W, "LimitMVAK" #W, "LimitMVAL" #W, \
                                          "LimitMVAM" #W, "LimitMVAN" #W, "LimitMVAO" #W}
KS_LIMITS(Pri);
KS_LIMITS(Sec);
KS_LIMITS(Ter);
#undef KS_LIMITS

// Bus fields read from the bus of the location and never entered here.
template <TSGFieldType Field, TSGFieldType Target, const auto& Names>
constexpr TKsFieldRow BusRow() {
  return KsCustomField(Field, nullptr, sgFieldTypeUseDefault, &BusText<Target>, &BusValue<Target>).LocationNames(Names);
}
// Winding fields read from (and, with Put, entered on) the winding of the location at its location 0.
template <TSGFieldType Field, const auto& Names, bool Entered = true, bool Trim = true>
constexpr TKsFieldRow WindingRow() {
  const TKsFieldRow r = KsCustomField(Field, nullptr, sgFieldTypeUseDefault, &WindingText<Field>,
                                      &WindingValue<Field>, Entered ? &WindingPut<Field, -1, 0, Trim> : nullptr)
                            .LocationNames(Names);
  return Entered ? r.AnswerPut().Auth(1000) : r;
}
template <TSGFieldType Field, TSGFieldType Target, const auto& Names>
constexpr TKsFieldRow TapLimitRow() {
  return KsCustomField(Field, nullptr, sgFieldTypeUseDefault, &WindingText<Target, -1, 1>, &WindingValue<Target, -1, 1>,
                       &WindingPut<Target, -1, 1>)
      .LocationNames(Names)
      .AnswerPut()
      .Auth(1000);
}
template <TSGFieldType Field, int W, const auto& Names>
constexpr TKsFieldRow LimitRow() {
  return KsCustomField(Field, nullptr, SGFieldTypeSingle, &WindingText<ksfield::LineAMVA, W, -1>,
                       &WindingValue<ksfield::LineAMVA, W, -1>, &WindingPut<ksfield::LineAMVA, W, -1>)
      .LocationNames(Names)
      .AnswerPut()
      .Auth(1000);
}

constexpr TKsFieldRow k3WRows[] = {
    KsCustomField(ksfield::BusIdentifier, nullptr, SGFieldTypeString, &BusIDText).LocationNames(kBusID),
    KsCustomField(ksfield::BusNum3W, nullptr, SGFieldTypeInteger, &BusNumText, &BusNumValue).LocationNames(kBusNum),
    KsProperty<&BusNameOf, &SetStarField<ksfield::BusName>>(ksfield::BusName3W, nullptr)
        .LocationNames(kBusName)
        .AnswerPut()
        .Auth(1000),
    KsCustomField(ksfield::BusName_NomVolt, nullptr, SGFieldTypeString, &NameNomKVText).LocationNames(kBusNameNomKV),
    KsProperty<&BusNumber<&NomKVOfBus>>(ksfield::BusNomVolt, nullptr).LocationNames(kBusNomKV).Valid(&HasBus),
    KsProperty<&CircuitOf, &SetCircuit>(ksfield::LineCircuit, "Circuit"),
    KsProperty<&BusNumber<&AngleOfBus>, &SetStarNumber<ksfield::BusAngle>>(ksfield::BusAngle, nullptr)
        .LocationNames(kVangle)
        .Valid(&HasBus)
        .PresentOnBadText()
        .AnswerPut()
        .Auth(1000),
    KsProperty<&BusNumber<&VpuOfBus>, &SetStarNumber<ksfield::BusPUVolt>>(ksfield::BusPUVolt, nullptr)
        .LocationNames(kVpu)
        .Valid(&HasBus)
        .PresentOnBadText()
        .AnswerPut()
        .Auth(1000),
    KsCustomField(ksfield::MW3W, nullptr, sgFieldTypeUseDefault, &WindingText<ksfield::LineMW>,
                  &WindingValue<ksfield::LineMW>)
        .LocationNames(kMW),
    KsCustomField(ksfield::MVAR3W, nullptr, sgFieldTypeUseDefault, &WindingText<ksfield::LineMVR>,
                  &WindingValue<ksfield::LineMVR>)
        .LocationNames(kMvar),
    WindingRow<ksfield::LineMVA, kMVA, false>(),
    WindingRow<ksfield::LineAmp, kAmps, false>(),
    WindingRow<ksfield::LinePercent, kPercentMVA, false>(),
    WindingRow<ksfield::LineLimitPercent, kPercent, false>(),
    WindingRow<ksfield::LineStatus, kStatus, true, false>(),
    KsProperty<&NomKVOf, &SetNomKV>(ksfield::NomVolt3W, nullptr).LocationNames(kNomKVNames).Valid(&HasCase).PresentOnBadText().Auth(1000),
    KsProperty<&PairImpedance<kPairR>, &SetPairImpedance<kPairR, true>>(ksfield::R3W, nullptr)
        .LocationNames(kR).Valid(&HasCase).PresentOnBadText().Auth(1000),
    KsProperty<&PairImpedance<kPairX>, &SetPairImpedance<kPairX, false>>(ksfield::X3W, nullptr)
        .LocationNames(kX).Valid(&HasCase).PresentOnBadText().Auth(1000),
    KsProperty<&PairBaseOf, &SetPairBase>(ksfield::XFMVABase, nullptr)
        .LocationNames(kMVABase).Valid(&HasCase).PresentOnBadText().Auth(1000),
    KsProperty<&Magnet<&TX::magnetG>, &SetMagnet<&TX::magnetG>>(ksfield::F3WXFMagetizingG, nullptr)
        .LocationNames(kG).Valid(&HasCase).PresentOnBadText().Auth(1000),
    KsProperty<&Magnet<&TX::magnetB>, &SetMagnet<&TX::magnetB>>(ksfield::F3WXFMagetizingB, nullptr)
        .LocationNames(kB).Valid(&HasCase).PresentOnBadText().Auth(1000),
    KsProperty<&TapOf, &SetTap>(ksfield::Tap3W, nullptr).LocationNames(kTapNames).Valid(&HasCase).PresentOnBadText().Auth(1000),
    BusRow<ksfield::AreaName, ksfield::AreaName, kAreaName>(),
    BusRow<ksfield::AreaNum, ksfield::AreaNum, kAreaNumber>(),
    BusRow<ksfield::BAName, ksfield::BAName, kBAName>(),
    BusRow<ksfield::BANumber, ksfield::BANumber, kBANumber>(),
    BusRow<ksfield::ZoneName, ksfield::ZoneName, kZoneName>(),
    BusRow<ksfield::ZoneNum, ksfield::ZoneNum, kZoneNumber>(),
    BusRow<ksfield::SubID, ksfield::SubID, kSubIDExtra>(),
    BusRow<ksfield::SubName, ksfield::SubName, kSubName>(),
    BusRow<ksfield::SubNum, ksfield::SubNum, kSubNumber>(),
    WindingRow<ksfield::LineMonEle, kMonitor>(),
    WindingRow<ksfield::LSName, kLimitSet>(),
    WindingRow<ksfield::LineXFType, kControlType>(),
    WindingRow<ksfield::XFAuto, kAutoControl>(),
    KsCustomField(ksfield::XFRegBus, nullptr, sgFieldTypeUseDefault, &RegBusText, &RegBusValue, &RegBusPut)
        .LocationNames(kRegBus)
        .AnswerPut()
        .Auth(1000),
    WindingRow<ksfield::XFUseLDCRCC, kUseLineDrop>(),
    WindingRow<ksfield::XFRLDCRCC, kRcomp>(),
    WindingRow<ksfield::XFXLDCRCC, kXcomp>(),
    WindingRow<ksfield::XFRegMax, kRegMax>(),
    WindingRow<ksfield::XFRegMin, kRegMin>(),
    WindingRow<ksfield::XFRegTargetType, kRegTargetType>(),
    WindingRow<ksfield::XFTableNum, kImpCorrTable>(),
    WindingRow<ksfield::BreakerDelay, kBreakerDelay>(),
    KsProperty<&RAWNameOf, &SetRAWName>(ksfield::Name, "RAWName").Auth(1000),
    TapLimitRow<ksfield::TapMin3W, ksfield::XFTapMin, kTapMin>(),
    TapLimitRow<ksfield::TapMax3W, ksfield::XFTapMax, kTapMax>(),
    TapLimitRow<ksfield::Step3W, ksfield::XFStep, kTapStepSize>(),
    WindingRow<ksfield::LineMeter, kMeteredEnd, true, false>(),
    WindingRow<ksfield::LinePhase, kPhase, true, false>(),
    LimitRow<ksfield::LineMVAPri, 0, kLimitMVAPri>(),
    LimitRow<ksfield::LineMVASec, 1, kLimitMVASec>(),
    LimitRow<ksfield::LineMVATer, 2, kLimitMVATer>(),
};

// Fields entered on the star bus only: the terminal buses' locations cannot be entered.
constexpr TSGFieldType kStarOnlyFields[] = {ksfield::BusName3W, ksfield::BusAngle, ksfield::BusPUVolt};

// Older names of the primary winding's fields.
constexpr std::pair<const char*, const char*> kLegacyNames[] = {
    {"ControlType", "ControlTypePri"}, {"AutoControl", "AutoControlPri"}, {"RegBusNum", "RegBusNumPri"},
    {"RegBusNumUsed", "RegBusNumUsedPri"}, {"UseLineDrop", "UseLineDropPri"}, {"Rcomp", "RcompPri"},
    {"Xcomp", "XcompPri"}, {"RegMax", "RegMaxPri"}, {"RegMin", "RegMinPri"},
    {"RegTargetType", "RegTargetTypePri"}, {"ImpCorrTable", "ImpCorrTablePri"}};

constexpr TSGFieldTypeRec kRequired[] = {
    {ksfield::BusIdentifier, 3}, {ksfield::BusName3W, 3}, {ksfield::NomVolt3W, 0}, {ksfield::NomVolt3W, 1},
    {ksfield::NomVolt3W, 2},     {ksfield::Tap3W, 0},     {ksfield::Tap3W, 1},     {ksfield::Tap3W, 2},
    {ksfield::Tap3W, 3},         {ksfield::R3W, 3},       {ksfield::R3W, 4},       {ksfield::R3W, 5},
    {ksfield::X3W, 3},           {ksfield::X3W, 4},       {ksfield::X3W, 5}};
constexpr TSGFieldTypeRec kPriority[] = {
    {ksfield::NomVolt3W, 0}, {ksfield::NomVolt3W, 1}, {ksfield::NomVolt3W, 2}, {ksfield::Tap3W, 1},
    {ksfield::Tap3W, 2},     {ksfield::Tap3W, 3},     {ksfield::XFMVABase, 0}, {ksfield::XFMVABase, 1},
    {ksfield::XFMVABase, 2}};
constexpr TSGFieldTypeRec kFileFormat[] = {
    {ksfield::BusIdentifier, 0}, {ksfield::BusIdentifier, 1}, {ksfield::BusIdentifier, 2},
    {ksfield::BusIdentifier, 3}, {ksfield::LineCircuit, 0},   {ksfield::BusName3W, 0},
    {ksfield::BusName3W, 1},     {ksfield::BusName3W, 2},     {ksfield::BusName3W, 3},
    {ksfield::NomVolt3W, 0},     {ksfield::NomVolt3W, 1},     {ksfield::NomVolt3W, 2},
    {ksfield::Tap3W, 0},         {ksfield::Tap3W, 4},         {ksfield::Tap3W, 5},
    {ksfield::Tap3W, 1},         {ksfield::Tap3W, 2},         {ksfield::Tap3W, 3},
    {ksfield::R3W, 0},           {ksfield::R3W, 1},           {ksfield::R3W, 2},
    {ksfield::X3W, 0},           {ksfield::X3W, 1},           {ksfield::X3W, 2},
    {ksfield::F3WXFMagetizingG, 0}, {ksfield::F3WXFMagetizingB, 0}};

void AddAll(TSGFieldList& list, std::span<const TSGFieldTypeRec> fields) {
  for (const TSGFieldTypeRec& f : fields) list.addfield(f.TheField, f.busloc);
}
}  // namespace

KS_CLASS_IMPL(T3WXFormer, .Name = "3WXFormer", .PrettyName = "3W Transformer", .Path = "Network", .Fields = k3WRows,
              .Keys = KsKeys({ksfield::BusIdentifier, 0}, {ksfield::BusIdentifier, 1}, {ksfield::BusIdentifier, 2}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 4}), .ExtraKeys = KsKeys({ksfield::LineCircuit, 0}))

void T3WXFormer::TClass::SGRegisterVariableNames() const {
  TPSElement::TClass::SGRegisterVariableNames();
  IVariableNameManager& m = GetVariableNameManager();
  for (const auto& [legacy, name] : kLegacyNames) m.AddVariableNameLegacy(this, legacy, name);
}

std::unique_ptr<TSGFieldList> T3WXFormer::TClass::RequiredFieldsThatAreNotKeys() const {
  std::unique_ptr<TSGFieldList> list = TPSElement::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  AddAll(*list, kRequired);
  return list;
}

// A pair impedance on its pair base may come as its system-base twin.
bool T3WXFormer::TClass::GetAlternateRequiredField(TSGFieldType field, std::int32_t location, TSGFieldType& altField,
                                                   std::int32_t& altLocation) const {
  if ((field != ksfield::R3W && field != ksfield::X3W) || location < 3 || location > 5) return false;
  altField = field;
  altLocation = location - 3;
  return true;
}

std::unique_ptr<TSGFieldList> T3WXFormer::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                TAuxDataKeyTypes keyType) const {
  std::unique_ptr<TSGFieldList> list = TPSElement::TClass::PriorityFields(pasteFields, keyType);
  if (!list) list = std::make_unique<TSGFieldList>();
  AddAll(*list, kPriority);
  return list;
}

void T3WXFormer::TClass::addFileFormatFields(TSGFieldList& fieldList) const { AddAll(fieldList, kFileFormat); }

// Old files wrote the star bus identifier and the three-terminal identity under 980.
void T3WXFormer::TClass::sgFieldChangeVariableForOldFileSupport(TSGFieldType& field, std::int32_t& location) const {
  if (field != ksfield::BusName_NomVolt) return;
  if (location == 3) field = ksfield::BusIdentifier;
  if (location == 5) location = 4;
}

int T3WXFormer::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  for (TSGFieldType f : kStarOnlyFields)
    if (f == field && location != 3) return -1;
  return TPSElement::EnterAuthorityLevel(field, location);
}
