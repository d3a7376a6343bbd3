#include "case/groups/Area.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
// Versions of the area record.
constexpr std::int32_t kFirstLongNumberVersion = 198;
constexpr std::int32_t kFirstStringNameVersion = 58;
constexpr std::int32_t kFirstScalesVersion = 3;
constexpr std::int32_t kFirstControlCodeVersion = 8;
constexpr std::int32_t kFirstLossPercentVersion = 10;
constexpr std::int32_t kFirstReferenceVersion = 91;
constexpr std::int32_t kLastTwoReferenceTypesVersion = 144;
constexpr std::int32_t kFirstOPFFlagsVersion = 21;
constexpr std::int32_t kFirstSecondFlagsVersion = 26;
constexpr std::int32_t kMemoVersion = 64;
constexpr std::int32_t kFirstUCIncludeVersion = 108;
constexpr std::int32_t kFirstGICIgnoreLossesVersion = 305;
constexpr std::int32_t kFirstGICIgnoreVoltsVersion = 309;
constexpr std::int32_t kFirstDFACTSVersion = 336;
constexpr std::int32_t kFirstIGSlackVersion = 163;
constexpr std::int32_t kFirstIGSlackQMultVersion = 204;
constexpr std::int32_t kFirstOldReserveVersion = 182;
constexpr std::int32_t kFirstOldReserveEnforceVersion = 185;
constexpr std::int32_t kLastOldReserveVersion = 188;
constexpr std::int32_t kFirstGICTransVersion = 345;
constexpr std::int32_t kFirstFeederVersion = 318;
constexpr std::int32_t kFirstExtensionVersion = 9;
constexpr std::uint8_t kExtensionBytes = 13;

constexpr const char* kControlTexts[] = {"Off AGC", "Part. AGC", "ED", "Area Slack", "OPF", "IG Slack"};

void SetBit(std::uint8_t& flags, int bit, bool value) {
  if (value) flags |= KsBitMask(bit);
}
}  // namespace

TArea::TArea() { InitAreaFields(); }

TArea::TArea(std::int32_t number, const std::string& name, TAreaControl control, TBus* slackBus,
             float unspecifiedStudyMW, float tolerance, TPowerSystem* ps)
    : TBusGroup(number, name, ps) {
  InitAreaFields();
  ControlStatus = control;
  slack = slackBus;
  fUnSpecifiedStudyMW = unspecifiedStudyMW;
  ftolerance = tolerance;
  fCostOfEnergyAndLossesReferenceType = 0;
  fCostOfEnergyAndLossesReferenceString.clear();
}

// A freed area takes its transactions' mirrors out of the other areas and leaves its super
// area, so that nothing keeps pointing to it.
TArea::~TArea() {
  ClearAllStudyTrans(true);
  if (SuperArea != nullptr) SuperArea->RemoveArea(this);
}

void TArea::InitFields() {
  TBusGroup::InitFields();
  InitAreaFields();
}

void TArea::InitAreaFields() {
  fStatus = 1;
  if (slack == nullptr && ControlStatus == acASlack) ControlStatus = acNoControl;
  lambda = 0;
  fAreaEnforceGenMW = 2;
  fAutoXF = fAutoShunt = fEdIncludeLossPF = true;
  fOPFGenVolt = fOPFXFTaps = fOPFXFPhase = fOPFSShunt = false;
  fOPFBranchLim = fOPFInterfaceLim = true;
  fOPFBusVoltLim = false;
  PRIVATE_OPFLoadMW = false;
  fOPFDCLine = true;
  fOPFDFACTSControl = fOPFBusAngle = false;
  fSetOffControlDueToIslanding = false;
  LossPercent = -1;
  fIGAreaSlackIGName.clear();
  IGAreaSlackOptionsByte = KsBitMask(3);  // constant power factor only
  fIGAreaSlackPowerFactorOpt = 1;
  fIGAreaSlackPFQMultiplierOpt = 1;
  fGICIgnoreLosses = fGICIgnoreVolts = false;
  fGICUseDefaultTransMinKv = true;
  fGICMinTransKV = 100;
  fGICMinTransAlwaysGSUKV = 300;
  fGICTransXFDefaultConfig = fGICDistXFDefaultConfig = 0;
}

// ---------------------------------------------------------------------------------------
// Record

TArea::TArea(TKsRecordReader& r, std::int32_t& slackNum, TPowerSystem* ps) : TBusGroup(r, ps) {
  InitAreaFields();
  fOPFBusAngle = false;
  const std::int32_t v = r.Version();
  fnum = v >= kFirstLongNumberVersion ? r.ReadInteger() : static_cast<std::int16_t>(r.ReadWord());
  fname = Trim(v >= kFirstStringNameVersion ? r.ReadString() : ReadOldGroupName(r));
  slackNum = r.ReadInteger();
  fUnSpecifiedStudyMW = r.ReadSingle();
  ftolerance = r.ReadSingle();
  fReportLimits = r.ReadBool();
  fAutoXF = r.ReadBool();
  fAutoShunt = r.ReadBool();
  r.Skip(8);
  if (v >= kFirstScalesVersion) {
    fmwscale = r.ReadSingle();
    fmvrscale = r.ReadSingle();
  }
  if (v >= kFirstControlCodeVersion) {
    EncodeControlStatus(static_cast<std::int16_t>(r.ReadWord()));
    r.Skip(4);
    fAreaEnforceGenMW = r.ReadByte();
    const std::uint8_t flags = r.ReadByte();
    fDisplayFilter = KsBit(flags, 1);
    fIncludeInLossFunc = KsBit(flags, 2);
  }
  if (v == 8 || v == 9) {
    std::int16_t cat = 0;
    IgnoreGenericLoadVar(r, cat);
  }
  if (v >= kFirstLossPercentVersion) {
    r.ReadWord();  // load-variation index of old files; schedules replace it
    fEdIncludeLossPF = r.ReadBool();
    LossPercent = r.ReadSingle();
  } else {
    LossPercent = -1;
  }
  if (v >= kFirstReferenceVersion) {
    fCostOfEnergyAndLossesReferenceType = r.ReadByte();
    fCostOfEnergyAndLossesReferenceString = r.ReadString();
    r.ReadByte();
    r.ReadString();
  }
  if (v >= kFirstOPFFlagsVersion) {
    fMWMarginalCost = r.ReadSingle();
    const std::uint8_t f = r.ReadByte();
    fLPUnenforceableMW = KsBit(f, 1);
    fOPFGenVolt = KsBit(f, 2);
    fOPFXFTaps = KsBit(f, 3);
    fOPFXFPhase = KsBit(f, 4);
    fOPFSShunt = KsBit(f, 5);
    fOPFBranchLim = KsBit(f, 6);
    fOPFInterfaceLim = KsBit(f, 7);
    fOPFBusVoltLim = KsBit(f, 8);
  }
  if (v >= kFirstSecondFlagsVersion) {
    const std::uint8_t f = r.ReadByte();
    fLPOPFUseMarginalLosses = KsBit(f, 2);
    fOPFDCLine = !KsBit(f, 4);
    if (v >= kFirstUCIncludeVersion) fUCInclude = KsBit(f, 5);
    if (v >= kFirstGICIgnoreLossesVersion) fGICIgnoreLosses = KsBit(f, 6);
    if (v >= kFirstGICIgnoreVoltsVersion) fGICIgnoreVolts = KsBit(f, 7);
    if (v >= kFirstDFACTSVersion) fOPFDFACTSControl = KsBit(f, 8);
    if (KsBit(f, 1)) r.Skip(16);  // marginal-cost statistics, for information only
    if (v == kMemoVersion && KsBit(f, 3)) TheMemo = r.ReadString();
  }
  if (v >= kFirstIGSlackVersion) {
    const std::uint8_t f = r.ReadByte();
    IGAreaSlackOptionsByte = static_cast<std::uint8_t>(f & 0x0F);
    fOPFBusAngle = KsBit(f, 5);
    fIGAreaSlackPowerFactorOpt = r.ReadSingle();
    fIGAreaSlackIGName = r.ReadString();
  }
  if (v >= kFirstIGSlackQMultVersion) fIGAreaSlackPFQMultiplierOpt = r.ReadSingle();
  if (v >= kFirstOldReserveVersion && v <= kLastOldReserveVersion) {
    if (v >= kFirstOldReserveEnforceVersion) OPFReserveConstraint->OPFOReserveRequirementEnforce = r.ReadBool();
    LoadReserveBidCurve(r, OPFReserveConstraint->OPFOReserveRequirementBids);
  }
  if (v >= kFirstGICTransVersion) {
    fGICUseDefaultTransMinKv = r.ReadBool();
    fGICMinTransKV = r.ReadSingle();
    fGICMinTransAlwaysGSUKV = r.ReadSingle();
    fGICTransXFDefaultConfig = r.ReadByte();
    fGICDistXFDefaultConfig = r.ReadByte();
  }
  if (v >= kFirstFeederVersion) {
    ReadFeederBlock(r, TSFeederMVABase);
  }
  if (v >= kFirstExtensionVersion) {
    std::int32_t e = r.ReadByte();
    if (e >= 8) {
      fReportLimMinKV = r.ReadSingle();
      fReportLimMaxKV = r.ReadSingle();
      e -= 8;
    }
    if (e >= 1) {
      PRIVATE_OPFLoadMW = r.ReadBool();
      e -= 1;
    }
    if (e >= 4) {
      fCTGMakeUpGen = r.ReadSingle();
      e -= 4;
    }
    if (e > 0) r.Skip(e);
  }
}

void TArea::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  StoreGroupPart(w);
  if (v >= kFirstLongNumberVersion) w.WriteInteger(fnum);
  else w.WriteWord(static_cast<std::uint16_t>(static_cast<std::int16_t>(fnum)));
  if (v >= kFirstStringNameVersion) w.WriteString(fname);
  else WriteOldGroupName(w, fname);
  w.WriteInteger(slack != nullptr ? slack->fnum : 0);
  w.WriteSingle(fUnSpecifiedStudyMW);
  w.WriteSingle(ftolerance);
  w.WriteBool(fReportLimits);
  w.WriteBool(fAutoXF);
  w.WriteBool(fAutoShunt);
  w.WriteInteger(0);
  w.WriteInteger(0);
  if (v >= kFirstScalesVersion) {
    w.WriteSingle(fmwscale);
    w.WriteSingle(fmvrscale);
  }
  if (v >= kFirstControlCodeVersion) {
    w.WriteWord(static_cast<std::uint16_t>(DecodeControlStatus(ControlStatus)));
    w.WriteSingle(2.0f);
    w.WriteByte(fAreaEnforceGenMW);
    std::uint8_t flags = 0;
    SetBit(flags, 1, fDisplayFilter);
    SetBit(flags, 2, fIncludeInLossFunc);
    w.WriteByte(flags);
  }
  if (v == 8 || v == 9) WriteEmptyGenericLoadVar(w, 0);
  if (v >= kFirstLossPercentVersion) {
    w.WriteWord(0);
    w.WriteBool(fEdIncludeLossPF);
    w.WriteSingle(LossPercent);
  }
  if (v >= kFirstReferenceVersion) {
    std::uint8_t type = fCostOfEnergyAndLossesReferenceType;
    if (v <= kLastTwoReferenceTypesVersion && type > 2) type = 0;
    for (int i = 0; i < 2; ++i) {
      w.WriteByte(type);
      w.WriteString(fCostOfEnergyAndLossesReferenceString);
    }
  }
  if (v >= kFirstOPFFlagsVersion) {
    w.WriteSingle(fMWMarginalCost);
    std::uint8_t f = 0;
    SetBit(f, 1, fLPUnenforceableMW);
    SetBit(f, 2, fOPFGenVolt);
    SetBit(f, 3, fOPFXFTaps);
    SetBit(f, 4, fOPFXFPhase);
    SetBit(f, 5, fOPFSShunt);
    SetBit(f, 6, fOPFBranchLim);
    SetBit(f, 7, fOPFInterfaceLim);
    SetBit(f, 8, fOPFBusVoltLim);
    w.WriteByte(f);
  }
  if (v >= kFirstSecondFlagsVersion) {
    // The marginal-cost statistics are not summed yet, so bit 1 stays clear.
    std::uint8_t f = 0;
    SetBit(f, 2, fLPOPFUseMarginalLosses);
    SetBit(f, 3, v == kMemoVersion && !TheMemo.empty());
    SetBit(f, 4, !fOPFDCLine);
    SetBit(f, 5, v >= kFirstUCIncludeVersion && fUCInclude);
    SetBit(f, 6, v >= kFirstGICIgnoreLossesVersion && fGICIgnoreLosses);
    SetBit(f, 7, v >= kFirstGICIgnoreVoltsVersion && fGICIgnoreVolts);
    SetBit(f, 8, v >= kFirstDFACTSVersion && fOPFDFACTSControl);
    w.WriteByte(f);
    if (KsBit(f, 3)) w.WriteString(TheMemo);
  }
  if (v >= kFirstIGSlackVersion) {
    std::uint8_t f = static_cast<std::uint8_t>(IGAreaSlackOptionsByte & 0x0F);
    SetBit(f, 5, fOPFBusAngle);
    w.WriteByte(f);
    w.WriteSingle(fIGAreaSlackPowerFactorOpt);
    w.WriteString(fIGAreaSlackIGName);
  }
  if (v >= kFirstIGSlackQMultVersion) w.WriteSingle(fIGAreaSlackPFQMultiplierOpt);
  if (v >= kFirstOldReserveVersion && v <= kLastOldReserveVersion) {
    if (v >= kFirstOldReserveEnforceVersion) w.WriteBool(OPFReserveConstraint->OPFOReserveRequirementEnforce);
    StoreReserveBidCurve(w, OPFReserveConstraint->OPFOReserveRequirementBids);
  }
  if (v >= kFirstGICTransVersion) {
    w.WriteBool(fGICUseDefaultTransMinKv);
    w.WriteSingle(fGICMinTransKV);
    w.WriteSingle(fGICMinTransAlwaysGSUKV);
    w.WriteByte(fGICTransXFDefaultConfig);
    w.WriteByte(fGICDistXFDefaultConfig);
  }
  if (v >= kFirstFeederVersion) {
    WriteFeederBlock(w, TSFeederMVABase);
  }
  if (v >= kFirstExtensionVersion) {
    w.WriteByte(kExtensionBytes);
    w.WriteSingle(fReportLimMinKV);
    w.WriteSingle(fReportLimMaxKV);
    w.WriteBool(PRIVATE_OPFLoadMW);
    w.WriteSingle(fCTGMakeUpGen);
  }
}

void TArea::TClass::sgFieldChangeVariableForOldFileSupport(TSGFieldType& field, std::int32_t& location) const {
  TBusGroup::TClass::sgFieldChangeVariableForOldFileSupport(field, location);
}

// ---------------------------------------------------------------------------------------
// Control status

std::string TArea::ClassControlStatusS(TAreaControl theStat) {
  const auto i = static_cast<std::size_t>(theStat);
  return i < std::size(kControlTexts) ? kControlTexts[i] : std::string();
}
std::int16_t TArea::DecodeControlStatus(TAreaControl theControlStatus) {
  return static_cast<std::int16_t>(theControlStatus);
}
void TArea::EncodeControlStatus(std::int16_t code) {
  ControlStatus = (code >= 1 && code <= 5) ? static_cast<TAreaControl>(code) : acNoControl;
}
TAreaControl TArea::SAControlStatus() const { return SuperArea != nullptr ? SuperArea->ControlStatus : acNoControl; }
bool TArea::OnAreaOrSAControl() const { return SAControlStatus() != acNoControl || ControlStatus != acNoControl; }
bool TArea::OnAreaOPFControl() const { return Controllable() && ControlStatus == acOPF; }
TPSElement* TArea::OnOPFControl() const {
  if (Controllable()) return ControlStatus == acOPF ? const_cast<TArea*>(this) : nullptr;
  return SuperArea->ControlStatus == acOPF ? SuperArea : nullptr;
}
bool TArea::LPOPFCalcMarginalLosses() const {
  return ControlStatus == acOPF && fLPOPFUseMarginalLosses && SAControlStatus() == acNoControl;
}
bool TArea::UseEDLossPenaltyFactor() const {
  if (SuperArea == nullptr && ControlStatus == acED && fEdIncludeLossPF) return true;
  return SAControlStatus() == acED && SuperArea->fEdIncludeLossPF;
}
TPSElement* TArea::UCParent() const {
  if (SuperArea != nullptr && SuperArea->ControlStatus != acNoControl) return SuperArea;
  return const_cast<TArea*>(this);
}
bool TArea::GetUCIncludeAreaSA() const {
  if (SuperArea != nullptr && SuperArea->ControlStatus != acNoControl) return SuperArea->fUCInclude;
  return fUCInclude;
}
// Written where it is read: the super area on control, else the area itself.
void TArea::SetUCIncludeAreaSA(bool value) {
  if (SuperArea != nullptr && SuperArea->ControlStatus != acNoControl)
    SuperArea->fUCInclude = value;
  else
    fUCInclude = value;
}
// Loss percentages are estimated once island losses are summed.
void TArea::UpdateLossPercent(bool) {}

// ---------------------------------------------------------------------------------------
// Schedule and control error

float TArea::MW() const {
  float mw = fUnSpecifiedStudyMW;
  for (const TStudyTrans* t = HdStudyTrans; t != nullptr; t = t->next) mw += t->GetMW();
  return mw;
}
float TArea::ACE(const TIsland*, bool forDCPF) const { return Interchange(ptP, forDCPF) - MW(); }
float TArea::ACECalculatingLossesDirectly(const TIsland*, bool forDCPF) const {
  return InterchangeCalculatingLossesDirectly(ptP, forDCPF) - MW();
}
double TArea::ACEDC() {
  return static_cast<double>(Generation(ptP, true)) -
         (static_cast<double>(TotalLoad(ptP, true)) + Shunt(ptP) + static_cast<double>(MW()));
}
double TArea::GenNeeded(bool estimateLosses, bool ignoreLosses) {
  const double load = TotalLoad(ptP, true);
  const double fixed = static_cast<double>(Shunt(ptP)) + MW();
  if (estimateLosses && !ignoreLosses) {
    double part = load;
    if (ValidLossPercent()) part = load > 0 ? (LossPercent + 1.0) * load : LossPercent * std::abs(MW()) + load;
    return part + fixed;
  }
  return load + fixed + (ignoreLosses ? 0.0 : static_cast<double>(Losses(ptP, false)));
}
// No generator to bring back until generators are reachable from the group.
bool TArea::NeedsToBringGenerationBackToLimit(bool) { return false; }
// No schedules yet: no scheduled flow.
float TArea::GetSchedFlowToArea(const TArea*, TOutputType, double, int, const std::string&) const { return 0; }

// ---------------------------------------------------------------------------------------
// Study transactions: each area owns the chain of its transactions; every transaction has a
// mirror with the opposite MW in the other area's chain.

namespace {
// Appends at the end of an area's chain.
void AppendTrans(TStudyTrans*& head, TStudyTrans* trans) {
  trans->next = nullptr;
  TStudyTrans** link = &head;
  while (*link != nullptr) link = &(*link)->next;
  *link = trans;
}
// Unlinks the transaction from the chain; false when it is not there.
bool UnlinkTrans(TStudyTrans*& head, const TStudyTrans* trans) {
  for (TStudyTrans** link = &head; *link != nullptr; link = &(*link)->next) {
    if (*link != trans) continue;
    *link = trans->next;
    return true;
  }
  return false;
}
}  // namespace

void TArea::AddStudyTrans(TStudyTrans* newTrans) {
  if (newTrans == nullptr) return;
  newTrans->ExportingArea = this;
  AppendTrans(HdStudyTrans, newTrans);
  TArea* other = newTrans->OtherArea;
  if (other == nullptr || other == this) return;
  auto* mirror = new TStudyTrans(other, this, newTrans->fID, -newTrans->fMW);
  AppendTrans(other->HdStudyTrans, mirror);
  newTrans->MirrorImage = mirror;
  mirror->MirrorImage = newTrans;
  newTrans->UpdateMirrorImage();
}

TStudyTrans* TArea::AddStudyTrans(TArea* otherArea, float mw, const std::string& id, bool append, TKsObject*) {
  auto* trans = new TStudyTrans(this, otherArea, id, mw);
  AddStudyTrans(trans);
  if (!append) {
    StudyTransDoSort();
    if (otherArea != nullptr && otherArea != this) otherArea->StudyTransDoSort();
  }
  return trans;
}

TStudyTrans* TArea::FindStudyTrans(const TArea* otherArea, const std::string& id, bool& found,
                                   TStudyTrans*& previous) const {
  found = false;
  previous = nullptr;
  for (TStudyTrans* t = HdStudyTrans; t != nullptr; previous = t, t = t->next) {
    if (t->OtherArea != otherArea || t->fID != id) continue;
    found = true;
    return t;
  }
  previous = nullptr;
  return nullptr;
}

bool TArea::RemoveStudyTrans(TArea* otherArea, const std::string& id) {
  bool found = false;
  TStudyTrans* previous = nullptr;
  TStudyTrans* trans = FindStudyTrans(otherArea, id, found, previous);
  if (!found) return false;
  UnlinkTrans(HdStudyTrans, trans);
  if (TStudyTrans* mirror = trans->MirrorImage; mirror != nullptr && otherArea != nullptr) {
    UnlinkTrans(otherArea->HdStudyTrans, mirror);
    delete mirror;
  }
  delete trans;
  return true;
}

// Transaction order: by the other area's number, then by ID.
void TArea::StudyTransDoSort() {
  std::vector<TStudyTrans*> all;
  for (TStudyTrans* t = HdStudyTrans; t != nullptr; t = t->next) all.push_back(t);
  std::stable_sort(all.begin(), all.end(), [](const TStudyTrans* a, const TStudyTrans* b) {
    const std::int32_t na = a->OtherArea != nullptr ? a->OtherArea->fnum : 0;
    const std::int32_t nb = b->OtherArea != nullptr ? b->OtherArea->fnum : 0;
    return na != nb ? na < nb : a->fID < b->fID;
  });
  HdStudyTrans = nullptr;
  for (TStudyTrans* t : all) AppendTrans(HdStudyTrans, t);
}

void TArea::StudyTransRemoveEmpty(TOutputType outputType) {
  std::vector<std::pair<TArea*, std::string>> empty;
  for (const TStudyTrans* t = HdStudyTrans; t != nullptr; t = t->next)
    if (t->Empty(outputType)) empty.emplace_back(t->OtherArea, t->fID);
  for (const auto& [other, id] : empty) RemoveStudyTrans(other, id);
}

void TArea::ClearAllStudyTrans(bool deleteFromOtherArea) {
  while (HdStudyTrans != nullptr) {
    TStudyTrans* t = HdStudyTrans;
    HdStudyTrans = t->next;
    if (TStudyTrans* mirror = t->MirrorImage; mirror != nullptr) {
      mirror->MirrorImage = nullptr;
      // Without deleting from the other area the mirror stays there, unlinked from this one.
      if (deleteFromOtherArea && t->OtherArea != nullptr && UnlinkTrans(t->OtherArea->HdStudyTrans, mirror))
        delete mirror;
    }
    delete t;
  }
}
// Whether the other areas are under OPF joins with islands.
bool TArea::HasStudyTransToAnotherOPFArea() const { return false; }

// ---------------------------------------------------------------------------------------
// Viable islands

void TArea::ViableIslandsClear() {
  fViableIslands.clear();
  fControlInViableIslands.clear();
}
int TArea::ViableIslandsAdd(TIsland* island) {
  const auto it = std::find(fViableIslands.begin(), fViableIslands.end(), island);
  if (it != fViableIslands.end()) return static_cast<int>(it - fViableIslands.begin()) + 1;
  fViableIslands.push_back(island);
  return static_cast<int>(fViableIslands.size());
}
void TArea::ControlInViableIslandsAddOrUpdate(int index, bool control) {
  if (index < 1) return;
  if (fControlInViableIslands.size() < static_cast<std::size_t>(index))
    fControlInViableIslands.resize(static_cast<std::size_t>(index), false);
  fControlInViableIslands[static_cast<std::size_t>(index) - 1] = control;
}
// Restores a control that islanding switched off; the split check joins with islands.
void TArea::CheckViableIslandsAndSetOffControlIfNecessary(bool) {
  if (!fSetOffControlDueToIslanding) return;
  ControlStatus = PreIslandControlStatus;
  fSetOffControlDueToIslanding = false;
}

// ---------------------------------------------------------------------------------------
// Dispatch: AreaDispatch.cpp.

void TArea::SetIslandAGCProblem() {}
std::string TArea::NoACEControl(const std::string& extra) const {
  return GetLOGCaption("GlobalsGroup", "KsT_Log_NoACEControlBecause:1") + fname +
         GetLOGCaption("GlobalsGroup", "KsT_Log_NoACEControlBecause:2") + extra;
}
void TArea::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  fUnSpecifiedStudyMW = static_cast<float>(fUnSpecifiedStudyMW * ratio);
  ftolerance = static_cast<float>(ftolerance * ratio);
  lambda = static_cast<float>(lambda / ratio);
}
void TArea::SetTSFeederType(TKsObject* feederType) { PRIVATE_TSFeederType = feederType; }

// ---------------------------------------------------------------------------------------
// Bus group operations

TKsObjectClass TArea::TieLineClassToCreate() const { return &TAreaTieLine::ClassObject; }
// The members' references follow a new area number; the area's own number is the caller's.
void TArea::ChangeBusGroupReferenceForAllObjects(std::int32_t newNumber) {
  std::vector<TBus*> buses;
  BGGetListOfBuses(buses, nullptr, true, false);
  for (TBus* b : buses) b->fareanum = newNumber;
  std::vector<TGen*> gens;
  BGGetListOfGens(gens, false, false);
  for (TGen* g : gens) g->PRIVATE_ShuntObjectAreanum = newNumber;
  std::vector<TBusLoad*> loads;
  BGGetListOfLoads(loads);
  for (TBusLoad* l : loads) l->PRIVATE_ShuntObjectAreanum = newNumber;
  std::vector<TSwitchedSHunt*> shunts;
  BGGetListOfShunts(shunts, true);
  for (TSwitchedSHunt* sh : shunts) sh->PRIVATE_ShuntObjectAreanum = newNumber;
}

std::string TArea::getXFDefaultString(std::uint8_t config) {
  switch (config) {
    case 1: return "Delta";
    case 2: return "GWye";
    case 3: return "Wye";
    default: return "Case Default";
  }
}
bool TArea::RemoveBus(TBus* theBus) {
  if (theBus != nullptr && theBus == slack) {
    slack = nullptr;
    if (ControlStatus == acASlack) ControlStatus = acNoControl;
  }
  return TBusGroup::RemoveBus(theBus);
}
bool TArea::InBusGroup(const TBus* theBus) const { return theBus != nullptr && theBus->BusArea == this; }
TBusGroup* TArea::OtherBusGroup(const TTieLine* aTieLine) const { return TBusGroup::OtherBusGroup(aTieLine); }

void TArea::Assign(const TKsObject& source) {
  const auto* a = dynamic_cast<const TArea*>(&source);
  if (a == nullptr) return;
  fnum = a->fnum;
  fname = a->fname;
  fmwscale = a->fmwscale;
  fmvrscale = a->fmvrscale;
  ControlStatus = a->ControlStatus;
  fSetOffControlDueToIslanding = a->fSetOffControlDueToIslanding;
  ActualStatus = a->ActualStatus;
  fUnSpecifiedStudyMW = a->fUnSpecifiedStudyMW;
  ftolerance = a->ftolerance;
  fIslandSlackMWChange = a->fIslandSlackMWChange;
  lambda = a->lambda;
  flasthourcost = a->flasthourcost;
  fDisplayFilter = a->fDisplayFilter;
  fAreaEnforceGenMW = a->fAreaEnforceGenMW;
  fReportLimits = a->fReportLimits;
  fAutoXF = a->fAutoXF;
  fAutoShunt = a->fAutoShunt;
  fEquiv = a->fEquiv;
  fEdIncludeLossPF = a->fEdIncludeLossPF;
  fOPFGenVolt = a->fOPFGenVolt;
  fOPFXFTaps = a->fOPFXFTaps;
  fOPFXFPhase = a->fOPFXFPhase;
  fOPFSShunt = a->fOPFSShunt;
  fOPFDCLine = a->fOPFDCLine;
  fOPFDFACTSControl = a->fOPFDFACTSControl;
  fOPFBranchLim = a->fOPFBranchLim;
  fOPFBusVoltLim = a->fOPFBusVoltLim;
  fOPFBusAngle = a->fOPFBusAngle;
  fMWMarginalCost = a->fMWMarginalCost;
  PRIVATE_OPFLoadMW = a->PRIVATE_OPFLoadMW;
  fOPFInterfaceLim = a->fOPFInterfaceLim;
  fLPOPFUseMarginalLosses = a->fLPOPFUseMarginalLosses;
  fCTGMakeUpGen = a->fCTGMakeUpGen;
  fIGAreaSlackIGName = a->fIGAreaSlackIGName;
  IGAreaSlackOptionsByte = a->IGAreaSlackOptionsByte;
  fIGAreaSlackPowerFactorOpt = a->fIGAreaSlackPowerFactorOpt;
  fIGAreaSlackPFQMultiplierOpt = a->fIGAreaSlackPFQMultiplierOpt;
  fGICQLosses = a->fGICQLosses;
  fGICIgnoreLosses = a->fGICIgnoreLosses;
  fGICIgnoreVolts = a->fGICIgnoreVolts;
  fGICMaxQLosses = a->fGICMaxQLosses;
  fGICMaxDegrees = a->fGICMaxDegrees;
  fGICMinQLosses = a->fGICMinQLosses;
  fGICMinDegrees = a->fGICMinDegrees;
  fGICUseDefaultTransMinKv = a->fGICUseDefaultTransMinKv;
  fGICMinTransKV = a->fGICMinTransKV;
  fGICMinTransAlwaysGSUKV = a->fGICMinTransAlwaysGSUKV;
  fGICTransXFDefaultConfig = a->fGICTransXFDefaultConfig;
  fGICDistXFDefaultConfig = a->fGICDistXFDefaultConfig;
  DeleteTieLines();
  TBusGroup::Assign(source);
}

bool TArea::OwnsDevice(const TPSShuntObject& device) const { return device.GetShuntObjectArea() == this; }
