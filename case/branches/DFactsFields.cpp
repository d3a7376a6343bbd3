// The fields of D-FACTS devices and of their correction tables.
#include <cmath>
#include <string>

#include "case/branches/DFactsObject.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "objects/core/KsObjectText.h"

namespace {
using TItem = TDFactsObject;

constexpr std::string_view kModeChoices[] = {"Limit", "Fixed Xinj", "Bypass", "Regulate"};

std::int32_t BusNumAt(const TItem& d, std::int32_t loc) {
  const TBus* b = !d.myLine ? nullptr : loc == 0 ? d.myLine->pfbs : d.myLine->ptbs;
  return b ? b->fnum : 0;
}
std::string Circuit(const TItem& d) { return d.myLine ? d.myLine->OriginalCircuit() : std::string(); }

std::string ModeText(const TItem& d) {
  return d.fOperationMode <= tdRegulate ? std::string(kModeChoices[d.fOperationMode]) : std::string();
}
// The first letter chooses; other text changes nothing.
void SetModeText(TItem& d, const std::string& text) {
  const std::string t = ks_detail::Trim(text);
  if (t.empty()) return;
  switch (std::toupper(static_cast<unsigned char>(t[0]))) {
    case 'B': d.SetForNewResponseMode(tdBypass, true); break;
    case 'F': d.SetForNewResponseMode(tdFixed, true); break;
    case 'L': d.SetForNewResponseMode(tdLimit, true); break;
    case 'R': d.SetForNewResponseMode(tdRegulate, true); break;
    default: break;
  }
}

// After a change of the module count, the currents or the module reactances: the curve is
// built again and a device in limit mode follows it at once.
void Refresh(TItem& d) {
  d.SetUpDFACTSDevice();
  d.BuildXVersusI(-1, -1, -1);
  if (!d.myLine) return;
  bool changed = false, temp = false;
  d.myLine->ChangeDFactsObjectAndUpdateYBus(changed, temp);
  if (d.fOperationMode == tdTempFixed) d.SetForNewResponseMode(tdLimit, false);
}

std::int32_t Modules(const TItem& d) { return d.nDFAXModules; }
void SetModules(TItem& d, std::int32_t n) {
  d.SetNDFACTSModules(n);
  Refresh(d);
}
// Location 0 per unit, location 1 amperes.
double CurrentAt(const TItem& d, std::int32_t loc, double pu) { return loc == 1 ? pu * d.AmpBase() : pu; }
bool SetCurrentAt(TItem& d, std::int32_t loc, double v, double& member) {
  if (loc == 1) {
    // Without a nominal voltage at the from bus there is no amp base: the value stays.
    const double base = d.AmpBase();
    if (base <= 0) return true;
    v /= base;
  }
  member = v;
  Refresh(d);
  return true;
}
double I0At(const TItem& d, std::int32_t loc) { return CurrentAt(d, loc, d.fPUI0); }
bool SetI0At(TItem& d, std::int32_t loc, double v) { return SetCurrentAt(d, loc, v, d.fPUI0); }
double IlimAt(const TItem& d, std::int32_t loc) { return CurrentAt(d, loc, d.fPUIlim); }
bool SetIlimAt(TItem& d, std::int32_t loc, double v) { return SetCurrentAt(d, loc, v, d.fPUIlim); }

// Module reactances: 0 used XL, 1 its inductance (uH), 2 used XC, 3 its capacitance (mF);
// 4..7 the same for the nominal values.
double InductanceOf(const TItem& d, double x) {
  double w = 0, z = 0;
  d.GetOmegaAndZBase(w, z);
  return w != 0 ? x * 1e6 * z / w : 0.0;
}
double CapacitanceOf(const TItem& d, double x) {
  double w = 0, z = 0;
  d.GetOmegaAndZBase(w, z);
  return x < 0 && w * z != 0 ? -1000.0 / (x * w * z) : 0.0;
}
double ReactanceOfInductance(const TItem& d, double l) {
  double w = 0, z = 0;
  d.GetOmegaAndZBase(w, z);
  return z != 0 ? l * w / (z * 1e6) : 0.0;
}
double ReactanceOfCapacitance(const TItem& d, double c) {
  double w = 0, z = 0;
  d.GetOmegaAndZBase(w, z);
  return c > 0 && w * z != 0 ? -1000.0 / (c * w * z) : 0.0;
}
double ModuleXAt(const TItem& d, std::int32_t loc) {
  const bool nominal = loc >= 4;
  const double xl = nominal ? d.nominalXLPerModule : d.xLPerDFAXModule;
  const double xc = nominal ? d.nominalXCPerModule : d.xCPerDFAXModule;
  switch (loc % 4) {
    case 0: return xl;
    case 1: return InductanceOf(d, xl);
    case 2: return xc;
    default: return CapacitanceOf(d, xc);
  }
}
void SetModuleXAt(TItem& d, std::int32_t loc, double v) {
  const bool nominal = loc >= 4;
  switch (loc % 4) {
    case 0: nominal ? d.SetNominalXLperModulePU(v) : d.SetXLperModulePU(v); break;
    case 1: nominal ? d.SetNominalXLperModulePU(ReactanceOfInductance(d, v)) : d.SetXLperModulePU(ReactanceOfInductance(d, v)); break;
    case 2: nominal ? d.SetNominalXCperModulePU(v) : d.SetXCperModulePU(v); break;
    default:
      nominal ? d.SetNominalXCperModulePU(ReactanceOfCapacitance(d, v))
              : d.SetXCperModulePU(ReactanceOfCapacitance(d, v));
      break;
  }
  Refresh(d);
}

// Xinj (0), its inductance (1) and capacitance (3).
double XinjAt(const TItem& d, std::int32_t loc) {
  const double x = d.fValueOfX;
  if (loc == 1) return x > 0 ? InductanceOf(d, x) : 0.0;
  if (loc == 3) return CapacitanceOf(d, x);
  return x;
}
void SetXinjAt(TItem& d, std::int32_t loc, double v) {
  if (!d.myLine) return;
  const double x = loc == 1 ? (v > 0 ? ReactanceOfInductance(d, v) : 0.0) : loc == 3 ? ReactanceOfCapacitance(d, v) : v;
  d.myLine->ChangeDFactsToValueAndUpdateYBus(x);
}
std::int32_t ActiveModules(const TItem& d) { return const_cast<TItem&>(d).UpdateQuantityOfActive(); }
void SetActiveModules(TItem& d, std::int32_t n) {
  d.fQuantityOfActive = n;
  if (d.myLine) d.myLine->ChangeDFactsToValueAndUpdateYBus(d.ReturnFValueOfXBasedOnQuantityOfActive());
}

// An auto flag or percentage changed: the configuration is applied, the old value put back
// when the branch cannot take it.
template <class T>
bool ChangeAuto(TItem& d, T& member, T value) {
  const T old = member;
  member = value;
  if (d.ApplyAutoConfigSettings()) return true;
  member = old;
  return false;
}
template <bool TItem::*M>
bool AutoFlag(const TItem& d) {
  return d.*M;
}
template <bool TItem::*M>
bool SetAutoFlag(TItem& d, bool v) {
  return ChangeAuto(d, d.*M, v);
}
template <double TItem::*M>
double AutoPerc(const TItem& d) {
  return d.*M;
}
template <double TItem::*M>
bool SetAutoPerc(TItem& d, double v) {
  return ChangeAuto(d, d.*M, v);
}

double PowerUnits() { return CaseSystemMVABase(); }
double RegAt(const TItem& d, std::int32_t loc) { return (loc == 0 ? d.regLowLim : d.regHighLim) * PowerUnits(); }
bool SetRegAt(TItem& d, std::int32_t loc, double v) {
  const double base = PowerUnits();
  if (base == 0) return false;
  (loc == 0 ? d.regLowLim : d.regHighLim) = static_cast<float>(v / base);
  return true;
}

std::string OPFIncludeText(const TItem& d) { return d.LPIncludeXinj == 1 ? "YES" : "NO"; }
void SetOPFIncludeText(TItem& d, const std::string& text) {
  const std::string t = ks_detail::Trim(text);
  if (!t.empty()) d.LPIncludeXinj = std::toupper(static_cast<unsigned char>(t[0])) == 'Y' ? 1 : 0;
}

std::string TableName(const TItem& d) { return d.fCorrectionTable ? d.fCorrectionTable->fTableName : std::string(); }
void SetTableName(TItem& d, const std::string& text) {
  TDFACTSCorrection* t = d.fTheCorManager ? d.fTheCorManager->FindDFACTSCorTableByName(ks_detail::Trim(text)) : nullptr;
  if (!t) return;
  d.LinkCorrectionTable(t);
  d.BuildXVersusI(-1, -1, -1);
}
std::int32_t TableNum(const TItem& d) { return d.fCorrectionTable ? d.fCorrectionTable->fTableNum : 0; }
void SetTableNum(TItem& d, std::int32_t n) {
  TDFACTSCorrection* t = d.fTheCorManager ? d.fTheCorManager->FindDFACTSCorTableByNum(n) : nullptr;
  if (!t) return;
  d.LinkCorrectionTable(t);
  d.BuildXVersusI(-1, -1, -1);
}

constexpr const char* kBusNumNames[] = {"BusNumFrom", "BusNumTo"};
constexpr const char* kI0Names[] = {"I0Amp", "I0pu"};
constexpr const char* kIlimNames[] = {"IlimAmp", "Ilimpu"};
constexpr const char* kModuleXNames[] = {"XLModuleUsed", "LModuleUsed", "XCModuleUsed", "CModuleUsed",
                                         "XLModule",     "LModule",     "XCModule",     "CModule"};
constexpr const char* kXinjNames[] = {"Xinj", "Linj", "", "Cinj"};
constexpr const char* kRegNames[] = {"RegMin", "RegMax"};

constexpr TKsFieldRow kDFactsRows[] = {
    KsProperty<&BusNumAt>(ksfield::BusNum, nullptr).LocationNames(kBusNumNames),
    KsProperty<&Circuit>(ksfield::LineCircuit, "Circuit"),
    KsProperty<&Modules, &SetModules>(ksfield::NumDFACTS, "ModulesAvail").PresentOnBadText().Auth(1000),
    KsProperty<&ModeText, &SetModeText>(ksfield::Enabled, "Mode").Choices(kModeChoices).Auth(1000),
    KsProperty<&AutoFlag<&TItem::fAutoSetNDFACTS>, &SetAutoFlag<&TItem::fAutoSetNDFACTS>>(ksfield::AutoSetNDFACTS,
                                                                                         "AutoModulesAvail")
        .YesNo()
        .Auth(1000),
    KsProperty<&AutoFlag<&TItem::fAutoSetI0>, &SetAutoFlag<&TItem::fAutoSetI0>>(ksfield::AutoSetI0, "AutoI0")
        .YesNo()
        .Auth(1000),
    KsProperty<&AutoFlag<&TItem::fAutoSetIlim>, &SetAutoFlag<&TItem::fAutoSetIlim>>(ksfield::AutoSetIlim, "AutoIlim")
        .YesNo()
        .Auth(1000),
    KsProperty<&AutoPerc<&TItem::fMaxPercentLineX>, &SetAutoPerc<&TItem::fMaxPercentLineX>>(
        ksfield::MaxPercentLineX, "AutoModulesAvailPerc")
        .Auth(1000),
    KsProperty<&AutoPerc<&TItem::fI0PercentRating>, &SetAutoPerc<&TItem::fI0PercentRating>>(
        ksfield::I0PercentRating, "AutoI0Perc")
        .Auth(1000),
    KsProperty<&AutoPerc<&TItem::fIlimPercentRating>, &SetAutoPerc<&TItem::fIlimPercentRating>>(
        ksfield::IlimPercentRating, "AutoIlimPerc")
        .Auth(1000),
    KsProperty<&TableName, &SetTableName>(ksfield::TableName, "CorrTableName").Auth(1000),
    KsProperty<&TableNum, &SetTableNum>(ksfield::TableNum, "CorrTable").Auth(1000),
    KsProperty<&ActiveModules, &SetActiveModules>(ksfield::ActualNModules, "ModulesActive").Auth(1000),
    KsProperty<&RegAt, &SetRegAt>(ksfield::XRegFlowLim, nullptr).LocationNames(kRegNames).Auth(1000),
    KsProperty<&I0At, &SetI0At>(ksfield::DFACTSI0, nullptr).LocationNames(kI0Names).Auth(1000),
    KsProperty<&IlimAt, &SetIlimAt>(ksfield::DFACTSIlim, nullptr).LocationNames(kIlimNames).Auth(1000),
    KsProperty<&ModuleXAt, &SetModuleXAt>(ksfield::XperModule, nullptr).LocationNames(kModuleXNames).Auth(1000),
    KsProperty<&XinjAt, &SetXinjAt>(ksfield::ActualXInjected, nullptr).LocationNames(kXinjNames).Auth(1000),
    KsProperty<&OPFIncludeText, &SetOPFIncludeText>(ksfield::DFACTSLPXinj, "OPFInclude").Auth(1000),
};

// ---- Correction tables: entries at locations 0..49 of three columns.
using TTable = TDFACTSCorrection;
constexpr std::int32_t kMaxEntry = 49;
std::int32_t MaxEntryLoc(TKsObjectClass, IKsDataModel*) { return kMaxEntry; }
template <std::vector<double> TTable::*M>
double ColumnAt(const TTable& t, std::int32_t loc) {
  const auto& v = t.*M;
  return loc >= 0 && static_cast<std::size_t>(loc) < v.size() ? v[static_cast<std::size_t>(loc)] : 0.0;
}
template <std::vector<double> TTable::*M>
bool HasEntry(const TKsObject& o, std::int32_t loc) {
  return loc >= 0 && static_cast<std::size_t>(loc) < (static_cast<const TTable&>(o).*M).size();
}
// A location past the column's end appends; beyond 49 nothing changes.
template <std::vector<double> TTable::*M>
void SetColumnAt(TTable& t, std::int32_t loc, double v) {
  auto& col = t.*M;
  if (loc < 0 || loc > kMaxEntry) return;
  if (static_cast<std::size_t>(loc) < col.size())
    col[static_cast<std::size_t>(loc)] = v;
  else
    col.push_back(v);
}
std::string GetName(const TTable& t) { return t.fTableName; }
void SetName(TTable& t, const std::string& text) {
  if (!ks_detail::Trim(text).empty()) t.fTableName = text;
}

constexpr TKsFieldRow kTableRows[] = {
    KsProperty<&GetName, &SetName>(ksfield::TableName, "Name").Auth(1000),
    KsField<&TTable::fTableNum>(ksfield::TableNum, "Number").NoWrite(),
    KsProperty<&ColumnAt<&TTable::fAmpsVector>, &SetColumnAt<&TTable::fAmpsVector>>(ksfield::DFACTSCorAmps, "Amps")
        .Growing(&MaxEntryLoc)
        .Valid(&HasEntry<&TTable::fAmpsVector>)
        .Auth(1000),
    KsProperty<&ColumnAt<&TTable::fXCMaxVector>, &SetColumnAt<&TTable::fXCMaxVector>>(ksfield::DFACTSCorXC, "XC")
        .Growing(&MaxEntryLoc)
        .Valid(&HasEntry<&TTable::fXCMaxVector>)
        .Auth(1000),
    KsProperty<&ColumnAt<&TTable::fXLMaxVector>, &SetColumnAt<&TTable::fXLMaxVector>>(ksfield::DFACTSCorXL, "XL")
        .Growing(&MaxEntryLoc)
        .Valid(&HasEntry<&TTable::fXLMaxVector>)
        .Auth(1000),
};
}  // namespace

void TDFactsObject::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::Enabled && fOperationMode == tdTempFixed) return;
  TKsBranchDataObject::ToggleToNext(field, location);
}

KS_CLASS_IMPL(TDFactsObject, .Name = "DFACTS", .PrettyName = "D-FACTS Device", .Path = "Network",
              .Fields = kDFactsRows, .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusNum, 1}, {ksfield::LineCircuit, 0}))
KS_CLASS_IMPL(TDFACTSCorrection, .Name = "DFACTSCorrection", .PrettyName = "D-FACTS Correction Table",
              .Path = "Network", .Fields = kTableRows, .Keys = KsKeys({ksfield::TableNum, 0}),
              .SecondaryKeys = KsKeys({ksfield::TableName, 0}), .DataMaintainer = dmsupYes)
