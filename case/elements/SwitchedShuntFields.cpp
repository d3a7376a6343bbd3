// The switched shunt's field table: identity, status, Mvar and MW, control mode, regulation
// band and target, blocks, continuous element, switching options and SVC settings.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "case/elements/DeviceFieldSupport.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TSwitchedSHunt;
using namespace ks_device_fields;

double B() { return PowerBase(); }
// Regulation values are voltages, or generator Mvar shown in power units.
double R(const TItem& s) { return s.fregType == ssrtGenMVAr ? B() : 1.0; }
// The case's Y-bus; an unbuilt stand-in without a case, so that a value is stored alone.
TYBusStorage& YBusOf(TItem& s) {
  static thread_local TYBusStorage unbuilt;
  TPowerSystem* ps = CaseOf(s);
  return ps ? ps->YBus : unbuilt;
}
bool FixedMode(const TItem& s) { return s.PRIVATE_ConMode == 0 || s.PRIVATE_ConMode == 3; }
void SetFlag(TItem& s, int bit, bool on) {
  s.PRIVATE_BooByte = on ? static_cast<std::uint8_t>(s.PRIVATE_BooByte | KsBitMask(bit))
                         : static_cast<std::uint8_t>(s.PRIVATE_BooByte & ~KsBitMask(bit));
}

// ---- Identity and status
std::string IDOf(const TItem& s) { return DeviceID(s); }
std::string StatusText(const TItem& s) { return s.fstatus != 0 ? "Closed" : "Open"; }
void SetStatusText(TItem& s, const std::string& t) {
  if (!CaseOf(s)) return;
  const char c = FirstLetter(t);
  s.ChangeStatus(c == 'C' || c == '1' || c == 'T' || c == 'Y' ? 1 : 0, YBusOf(s));
}
std::string DerivedStatusText(const TItem& s) { return s.Online() ? "Closed" : "Open"; }
bool OnlineNow(const TItem& s) { return s.Online(); }

// ---- Mvar and MW
double MvarShown(const TItem& s) { return s.ShuntValue(ptQ, false, DCMode(s)) * B(); }
void SetMvarShown(TItem& s, double v) {
  const double volt = s.TheBus ? s.TheBus->fvolt : 1.0;
  if (volt == 0) return;
  s.changeNomValue(YBusOf(s), static_cast<float>(v / B() / (volt * volt)));
}
double MvarNom(const TItem& s) { return s.ShuntValue(ptQ, true, false) * B(); }
void SetMvarNom(TItem& s, double v) { s.changeNomValue(YBusOf(s), static_cast<float>(v / B())); }
double MWShown(const TItem& s) { return s.ShuntValue(ptP, false, false) * B(); }
double MWNom(const TItem& s) { return s.ShuntValue(ptP, true, false) * B(); }
void SetMWNom(TItem& s, double v) { s.changeNomValueG(YBusOf(s), static_cast<float>(v / B())); }
double MaxMvar(const TItem& s) { return s.MaxMVR(false, false) * B(); }
double MinMvar(const TItem& s) { return s.MinMVR(false, false) * B(); }

// ---- Control mode: location 0 the mode, 1 the contingency mode, 2 the mode shown read-only
std::string ModeAt(const TItem& s, std::int32_t loc) {
  if (loc == 1 && s.fCTGConMode == 255) return "Default";
  return TItem::ControlStatusS(loc == 1 ? s.fCTGConMode : s.ConMode());
}
int ModeOfText(const std::string& t) {
  switch (FirstLetter(t)) {
    case 'F': case '0': return 0;
    case 'D': case '1': return 1;
    case 'C': case '2': return 2;
    case 'B': case '3': return 3;
    case 'S': case '4': return 4;
    default: return -1;
  }
}
void SetModeAt(TItem& s, std::int32_t loc, const std::string& t) {
  const int mode = ModeOfText(t);
  if (loc == 0 && mode >= 0) s.SetConMode(static_cast<std::uint8_t>(mode), false);
  if (loc == 1) s.fCTGConMode = UpperCase(Trim(t)) == "DEFAULT" || mode < 0 ? 255 : static_cast<std::uint8_t>(mode);
}

// ---- Regulation: the band and targets shown are the control group's when group control applies
std::int32_t RegBusNumAt(const TItem& s, std::int32_t loc) {
  const TBus* reg = s.fRegBus ? s.fRegBus : s.TheBus;
  if (loc == 1 && reg && reg->ZBRBus) reg = reg->ZBRBus;
  return reg ? reg->fnum : 0;
}
void SetRegBusNumAt(TItem& s, std::int32_t loc, long long n) {
  TPowerSystem* ps = CaseOf(s);
  if (loc != 0 || !ps || n == 0 || n < INT32_MIN || n > INT32_MAX || n == RegBusNumAt(s, 0)) return;
  if (TBus* bus = ps->PSFindBus(static_cast<std::int32_t>(n))) s.SetRegBus(bus);
}
std::string RegName(const TItem& s) {
  const TBus* reg = s.fRegBus ? s.fRegBus : s.TheBus;
  return reg ? reg->fname : std::string();
}
double VHigh(const TItem& s) { return s.GetVHigh() * R(s); }
void SetVHigh(TItem& s, double v) { s.fVHigh = static_cast<float>(v / R(s)); }
double VLow(const TItem& s) { return s.GetVLow() * R(s); }
void SetVLow(TItem& s, double v) { s.fVLow = static_cast<float>(v / R(s)); }
double VRange(const TItem& s) { return (static_cast<double>(s.GetVHigh()) - s.GetVLow()) * R(s); }
double TargetAt(const TItem& s, std::int32_t loc) {
  return (loc == 0 ? s.getVdesired(false) : s.getVdesiredHigh(false)) * R(s);
}
void SetTargetAt(TItem& s, std::int32_t loc, double v) {
  (loc == 0 ? s.PRIVATE_Vdesired : s.PRIVATE_VdesiredHigh) = static_cast<float>(v / R(s));
}
bool UseTargetHigh(const TItem& s) { return KsBit(s.PRIVATE_BooByte, 4); }
void SetUseTargetHigh(TItem& s, bool v) { SetFlag(s, 4, v); }
double RegSharing(const TItem& s) { return s.fVarRegulationSharing; }
void SetRegSharing(TItem& s, double v) { s.fVarRegulationSharing = static_cast<float>(v); }
std::string AutoControlText(const TItem& s) {
  switch (s.fAutoControl) {
    case sctNo: return "NO";
    case sctForce: return "FORCE";
    default: return "YES";
  }
}
void SetAutoControlText(TItem& s, const std::string& t) {
  switch (FirstLetter(t)) {
    case 'F': s.fAutoControl = sctForce; break;
    case 'N': s.fAutoControl = sctNo; break;
    case 'Y': s.fAutoControl = sctYes; break;
    default: break;
  }
}

// ---- Blocks: block k is location k - 1
bool HasBlock(const TKsObject& o, std::int32_t loc) { return loc >= 0 && loc < static_cast<const TItem&>(o).fnblocks; }
long long StepsAt(const TItem& s, std::int32_t loc) { return loc >= 0 && loc < 10 ? s.steps[static_cast<std::size_t>(loc + 1)] : 0; }
void SetStepsAt(TItem& s, std::int32_t loc, long long n) {
  if (loc < 0 || loc >= 10) return;
  const auto k = static_cast<std::size_t>(loc + 1);
  const auto count = static_cast<std::int16_t>(std::clamp<long long>(n, 0, INT16_MAX));
  if (count != s.steps[k]) {
    s.steps[k] = count;
    s.fContAtHighLim = s.fContAtLowLim = false;
  }
  if (loc + 1 > s.fnblocks && count >= 1) {
    s.fnblocks = static_cast<std::uint8_t>(loc + 1);
    s.blocks[k] = 0;
  }
  const TPowerSystem* ps = CaseOf(s);
  if (ps && ps->AllowClearShuntZeroBlocks) s.ClearShuntZeroBlocks();
}
double BlockMvarAt(const TItem& s, std::int32_t loc) {
  return loc >= 0 && loc < 10 ? s.blocks[static_cast<std::size_t>(loc + 1)] * B() : 0.0;
}
void SetBlockMvarAt(TItem& s, std::int32_t loc, double v) {
  if (loc < 0 || loc >= 10) return;
  float& block = s.blocks[static_cast<std::size_t>(loc + 1)];
  if (std::fabs(v / B() - block) > 0.001 / B()) {
    block = static_cast<float>(v / B());
    s.fContAtHighLim = s.fContAtLowLim = false;
  }
}

// ---- Continuous element and switching options
bool UseContinuous(const TItem& s) { return s.GetUseContinuousElement(); }
void SetUseContinuous(TItem& s, bool v) { SetFlag(s, 1, v); }
// Locations 0 and 1 per unit, 2 and 3 the same in power units.
double ContinuousAt(const TItem& s, std::int32_t loc) {
  const double v = loc % 2 == 0 ? s.PRIVATE_MinContinuousElement : s.PRIVATE_MaxContinuousElement;
  return loc >= 2 ? v * B() : v;
}
void SetContinuousAt(TItem& s, std::int32_t loc, double v) {
  if (loc < 0 || loc > 3) return;
  (loc % 2 == 0 ? s.PRIVATE_MinContinuousElement : s.PRIVATE_MaxContinuousElement) =
      static_cast<float>(loc >= 2 ? v / B() : v);
}
bool AllOrNothing(const TItem& s) { return KsBit(s.PRIVATE_BooByte, 2); }
void SetAllOrNothing(TItem& s, bool v) { SetFlag(s, 2, v); }

// ---- SVC settings
std::string SVCTypeText(const TItem& s) {
  static const char* const kNames[] = {"None", "SVSMO1", "SVSMO2", "SVSMO3"};
  return s.fSVCType <= tsvsmo3 ? kNames[s.fSVCType] : "None";
}
void SetSVCTypeText(TItem& s, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (!t.empty() && t[0] == 'N') {
    s.fSVCType = tsvsNone;
  } else if (t.size() >= 6 && t[5] >= '1' && t[5] <= '3') {
    s.fSVCType = static_cast<TSVCType>(t[5] - '0');
  }
}

constexpr std::string_view kClosedOpen[] = {"Closed", "Open"};
constexpr std::string_view kModeChoices[] = {"Fixed", "Discrete", "Continuous", "Bus Shunt", "SVC Shunt"};
constexpr std::string_view kAutoChoices[] = {"YES", "NO", "FORCE"};
constexpr std::string_view kSVCTypeChoices[] = {"None", "SVSMO1", "SVSMO2", "SVSMO3"};
constexpr const char* kModeNames[] = {"ShuntMode", "CTGShuntMode", "ShuntModePresentCase"};
constexpr const char* kRegBusNames[] = {"RegBusNum", "RegBusNumUsed"};
constexpr const char* kTargetNames[] = {"RegTarget", "RegTargetHigh"};
constexpr const char* kStepNames[] = {"BlockNumberStep1", "BlockNumberStep2", "BlockNumberStep3", "BlockNumberStep4",
                                      "BlockNumberStep5", "BlockNumberStep6", "BlockNumberStep7", "BlockNumberStep8",
                                      "BlockNumberStep9", "BlockNumberStep10"};
constexpr const char* kBlockNames[] = {"BlockMvarPerStep1", "BlockMvarPerStep2", "BlockMvarPerStep3",
                                       "BlockMvarPerStep4", "BlockMvarPerStep5", "BlockMvarPerStep6",
                                       "BlockMvarPerStep7", "BlockMvarPerStep8", "BlockMvarPerStep9",
                                       "BlockMvarPerStep10"};
constexpr const char* kContinuousNames[] = {"ContinuousBpuMin", "ContinuousBpuMax", "ContinuousMvarNomMin",
                                            "ContinuousMvarNomMax"};
bool HasBusRow(const TKsObject& o, std::int32_t) { return HasBus(static_cast<const TItem&>(o)); }

constexpr TKsFieldRow kShuntRows[] = {
    KsProperty<&BusNumOf>(ksfield::BusNum, "BusNum").BaseCase(bcfsCustom),
    KsProperty<&BusNameOf>(ksfield::BusName, "BusName").BaseCase(bcfsCustom),
    KsCustomField(ksfield::BusName_NomVolt, "BusNameNomkV", SGFieldTypeString, &BusFieldText<ksfield::BusName_NomVolt>)
        .BaseCase(bcfsCustom),
    KsProperty<&IDOf>(ksfield::ShuntID, "ID").BaseCase(bcfsCustom),
    KsProperty<&StatusText, &SetStatusText>(ksfield::SSStatus, "Status").Choices(kClosedOpen).BaseCase(bcfsCustom)
        .Auth(1000),
    KsProperty<&DerivedStatusText>(ksfield::DerivedStatus, "DerivedStatus").BaseCase(bcfsCustom),
    KsProperty<&OnlineNow>(ksfield::BusObjectOnline, "Online").BaseCase(bcfsGenericBoolean),
    KsProperty<&MWShown>(ksfield::SSAMW, "MW").BaseCase(bcfsGeneric),
    KsProperty<&MWNom, &SetMWNom>(ksfield::SSNMW, "MWNom").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&MvarShown, &SetMvarShown>(ksfield::SSAMVR, "Mvar").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&MvarNom, &SetMvarNom>(ksfield::SSNMVR, "MvarNom").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&MaxMvar>(ksfield::SSMaxMVR, "MvarNomMax").BaseCase(bcfsGeneric),
    KsProperty<&MinMvar>(ksfield::SSMinMVR, "MvarNomMin").BaseCase(bcfsGeneric),
    KsProperty<&ModeAt, &SetModeAt>(ksfield::SSCMode, nullptr).LocationNames(kModeNames).Choices(kModeChoices)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&RegBusNumAt, &SetRegBusNumAt>(ksfield::SSRegNum, nullptr).LocationNames(kRegBusNames)
        .BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&RegName>(ksfield::SSRegName, "RegName").BaseCase(bcfsCustom),
    KsProperty<&TargetAt, &SetTargetAt>(ksfield::DesiredVoltage, nullptr).LocationNames(kTargetNames)
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&UseTargetHigh, &SetUseTargetHigh>(ksfield::UseVdesiredHigh, "RegTargetHighUse").BaseCase(bcfsGeneric)
        .Auth(1000),
    KsProperty<&VHigh, &SetVHigh>(ksfield::SSVHigh, "RegHigh").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&VLow, &SetVLow>(ksfield::SSVLow, "RegLow").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&AutoControlText, &SetAutoControlText>(ksfield::AutoControl, "AutoControl").Choices(kAutoChoices)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&VRange>(ksfield::SSVRange, "RegRange").BaseCase(bcfsCalculated),
    KsProperty<&RegSharing, &SetRegSharing>(ksfield::SSVarRegSharing, "RegFactor").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&StepsAt, &SetStepsAt>(ksfield::SSBlockNumSteps, nullptr).LocationNames(kStepNames).Valid(&HasBlock)
        .BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&BlockMvarAt, &SetBlockMvarAt>(ksfield::SSBlockMVarPerStep, nullptr).LocationNames(kBlockNames)
        .Valid(&HasBlock).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&UseContinuous, &SetUseContinuous>(ksfield::UseContinuousElement, "ContinuousUse")
        .BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&ContinuousAt, &SetContinuousAt>(ksfield::ContinuousElementSusceptance, nullptr)
        .LocationNames(kContinuousNames).BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsProperty<&AllOrNothing, &SetAllOrNothing>(ksfield::FullCapacitySwitch, "FullCapacitySwitch")
        .BaseCase(bcfsGenericBoolean).Auth(1000),
    KsField<&TItem::CanBeSwitchedInInnerPowerFlowLoop>(ksfield::SSInnerPFLoop, "InnerPowerFlow")
        .BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&SVCTypeText, &SetSVCTypeText>(ksfield::SVCType, "SVCType").Choices(kSVCTypeChoices)
        .BaseCase(bcfsCustom).Auth(1000),
    KsField<&TItem::SVDXc>(ksfield::SVCXc, "SVCXcomp").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TItem::SVDVrefmin>(ksfield::SVCVrefmin, "SVCVrefmin").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::SVDVrefmax>(ksfield::SVCVrefmax, "SVCVrefmax").BaseCase(bcfsGeneric).Auth(1000)
        .PresentOnBadText(),
    KsField<&TItem::SVDdvdb>(ksfield::SVCdvdb, "SVCdvdb").BaseCase(bcfsGeneric).Auth(1000).PresentOnBadText(),
    KsField<&TItem::SVDStsbBoolean>(ksfield::SVCStsb, "SVCstsb").BaseCase(bcfsGenericBoolean).Auth(1000),
    KsProperty<&BusVpu>(ksfield::BusPUVolt, "Vpu").Valid(&HasBusRow),
    KsProperty<&BusKV>(ksfield::BusKVVolt, "kV").Valid(&HasBusRow),
    KsProperty<&BusNomKV>(ksfield::BusNomVolt, "NomkV").BaseCase(bcfsCustom),
    KsProperty<&IslandNumberOf>(ksfield::IslandNumber, "IslandNumber"),
    KsProperty<&SubNumberOf>(ksfield::SubNum, "SubNumber"),
    KsProperty<&SubNameOf>(ksfield::SubName, "SubName"),
    KsProperty<&SubIDOf>(ksfield::SubID, "SubIDExtra"),
    KsField<&TItem::TimeDomainSelected>(ksfield::TimeDomainSelected, "TimeStepSelected").Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TSwitchedSHunt, .Name = "Shunt", .PrettyName = "Switched Shunt", .Path = "Network",
              .Fields = kShuntRows, .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::ShuntID, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::ShuntID, 0}))

int TSwitchedSHunt::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::SSCMode) return location == 2 ? -1 : 1000;
  if (field == ksfield::SSRegNum) return location == 1 ? -1 : 1000;
  return TPSShuntObject::EnterAuthorityLevel(field, location);
}

std::int8_t TSwitchedSHunt::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                            std::string& reason) const {
  std::int8_t r = TPSShuntObject::GetFieldEnabled(context, field, location, reason);
  if (r == 1 && fstatus == 0) r = 0;
  if (r == 0 && field == ksfield::SSInnerPFLoop) r = -1;
  if (r < 1) {
    reason = "Switched shunt is not in-service";
    return r;
  }
  const bool fixed = FixedMode(*this);
  switch (field) {
    case ksfield::SSVHigh:
    case ksfield::SSVLow:
    case ksfield::SSMaxMVR:
    case ksfield::SSMinMVR:
      if (location == 0 && fixed) {
        reason = "Switched shunt has a fixed value";
        return -1;
      }
      return 1;
    case ksfield::SSRegVolt:
    case ksfield::SSRegNum:
    case ksfield::SSRegName:
    case ksfield::SSDEV:
    case ksfield::SSVRange:
    case ksfield::SSBlockNumSteps:
    case ksfield::SSBlockMVarPerStep:
    case ksfield::UseContinuousElement:
    case ksfield::FullCapacitySwitch:
    case ksfield::DesiredVoltage:
    case ksfield::UseVdesiredHigh:
    case ksfield::SSInnerPFLoop:
    case ksfield::SSVarRegSharing:
    case ksfield::RegBus:
      if (fixed) {
        reason = "Switched shunt has a fixed value";
        return -1;
      }
      return 1;
    case ksfield::ContinuousElementSusceptance:
      if (fixed) {
        reason = "Switched shunt has a fixed value";
        return 1;
      }
      if (PRIVATE_ConMode == 4 && fSVCType == tsvsmo2) {
        reason = "SVSMO2 type SVCs have no continuous element";
        return -1;
      }
      return 1;
    case ksfield::SVCType:
    case ksfield::SVCXc:
    case ksfield::SVCBmaxsh:
    case ksfield::SVCBminsh:
    case ksfield::SVCStsb:
      if (PRIVATE_ConMode != 4) {
        reason = "Switched shunt is not in SVC mode";
        return -1;
      }
      return 1;
    case ksfield::SVCBminsb:
    case ksfield::SVCBmaxsb:
    case ksfield::SVCVrefmin:
    case ksfield::SVCVrefmax:
    case ksfield::SVCdvdb:
      if (PRIVATE_ConMode != 4) {
        reason = "Switched shunt is not in SVC mode";
        return -1;
      }
      if (!SVDStsbBoolean) reason = "SVC Slow B control is not enabled";
      return 1;
    default:
      return 1;
  }
}
