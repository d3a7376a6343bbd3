// The generator record of the binary case file, item by item and version by version, with its
// unit-commitment part, and the insertion of a generator read from a stream into the case.
// The foreign-format generator record has no length of its own and no reader here, so a
// record that announces one fails as a bad file.
#include <algorithm>
#include <cmath>

#include "case/base/DeviceOwners.h"
#include "case/base/RecordText.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/Gen.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {
[[noreturn]] void BadFormat() { throw EReadError("File Format is Incorrect"); }

// Versions at which items of the generator record appear.
constexpr std::int32_t kShortID = 35, kFlagsA = 41, kMemoFirst = 63, kMemoLast = 64, kFlagsB = 63, kUnitType = 65,
                       kCostShift = 87, kUC = 107, kShutDownCost = 108, kTempLimits = 83, kCurve = 6, kCosts = 8,
                       kReservedWord = 10, kCostModelNone = 84, kBidChain = 72, kLPInclude = 21, kExtension = 9,
                       kOwnersFirst = 12, kOwnerCount = 14, kOwnersLast = 421, kPercentSingle = 93,
                       kMakeUp = 43, kLineDropX = 44, kAreaFirst = 53, kWideArea = 173, kBA = 406, kFlagsC = 111,
                       kGIC = 305, kPostCTG = 114, kGE = 123, kWind = 210, kEconomic = 264, kTrailer = 334;

std::uint8_t Bits(std::initializer_list<std::pair<int, bool>> bits) {
  unsigned v = 0;
  for (const auto& [bit, on] : bits)
    if (on) v |= 1u << (bit - 1);
  return static_cast<std::uint8_t>(v);
}
std::uint8_t SetBit(std::uint8_t flags, int n, bool on) {
  return on ? static_cast<std::uint8_t>(flags | KsBitMask(n)) : static_cast<std::uint8_t>(flags & ~KsBitMask(n));
}
std::int64_t UTF8StringSize(const std::string& text) { return 4 + static_cast<std::int64_t>(text.size()); }

void StoreUC(const TGenUC& uc, TKsRecordWriter& w) {
  for (float x : {uc.fColdStartTime, uc.fMinDownTime, uc.fMinUpTime, uc.fStartUpCostCold, uc.fStartUpCostWarm})
    w.WriteSingle(x);
  if (w.Version() >= kShutDownCost) w.WriteSingle(uc.fShutDownCost);
  w.WriteWord(static_cast<std::uint16_t>(uc.fOptionSmallInt));
  w.WriteInteger(0);
}
std::unique_ptr<TGenUC> LoadUC(TKsRecordReader& r) {
  auto uc = std::make_unique<TGenUC>();
  for (float* x : {&uc->fColdStartTime, &uc->fMinDownTime, &uc->fMinUpTime, &uc->fStartUpCostCold,
                   &uc->fStartUpCostWarm})
    *x = r.ReadSingle();
  if (r.Version() >= kShutDownCost) uc->fShutDownCost = r.ReadSingle();
  uc->fOptionSmallInt = static_cast<std::int16_t>(r.ReadWord());
  r.ReadInteger();
  return uc;
}

// OPF flag bits of the generator that travel in the record.
constexpr int kBitFastStart = 2, kBitInitStatus = 3, kBitFinalStatus = 4, kBitRound = 5, kBitOPFControl = 6,
              kBitNeedsTSModels = 7;
}  // namespace

void TGen::SetFields(double mw, double mvr, double voltSet, double maxVar, double minVar, double maxMW, double minMW,
                     std::uint8_t status) {
  MWRef = BaseDispatchMW = mwsetpoint = mwbase = static_cast<float>(mw);
  BaseDispatchOnline = true;
  mwaccel = 0;
  this->mvr = static_cast<float>(mvr);
  PRIVATE_maxvar = static_cast<float>(maxVar);
  PRIVATE_minvar = static_cast<float>(minVar);
  fMaxMW = static_cast<float>(maxMW);
  fMinMW = static_cast<float>(minMW);
  mwuprate = mwdownrate = -1.0f;
  if (voltSet > 0) PRIVATE_voltset = static_cast<float>(voltSet);
  fGstatus = status;
  iob = 10;
  ioc = 0.01f;
  PRIVATE_fuelcost = 1;
  fAvrable = true;
  setoffAVR = false;
  TheBase = 100;
  private_ZX = 1;
  steptap = 1;
  PRIVATE_RMPCT = 100;
  UseCapCurve = false;
  LPIncludeMW = 1;
  CTGMakeUpGenMax = -1;
  PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp = 1e-4f;
  PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp = 0;
  PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp = gldcsNo;
  TGenBid::BidsClear(bids);
  fPostCTGPreventAGCResponse = 0;
  TransientGovernorControlValveResponse = 0;
}

TGen::TGen(TKsRecordReader& r, std::int32_t& busNum, std::int32_t& regBusNum) : TPSShuntObjectWithOPFReserve(r) {
  fDevGenOwner = TakeLoadedOwnerList();
  TSExciterList = std::make_unique<TTSExciterList>();
  TSMachineModelList = std::make_unique<TTSMachineModelList>();
  TSGovernorList = std::make_unique<TTSGovernorList>();
  TSStabilizerList = std::make_unique<TTSStabilizerList>();
  TSGenOtherModelList = std::make_unique<TTSGenOtherModelList>();
  // A throwing constructor runs no destructor: the bid chain read so far is freed here.
  try {
    LoadItems(r, busNum, regBusNum);
  } catch (...) {
    TGenBid::BidsClear(bids);
    throw;
  }
}

void TGen::LoadItems(TKsRecordReader& r, std::int32_t& busNum, std::int32_t& regBusNum) {
  const std::int32_t v = r.Version();
  fCostModel = gcmtNone;
  VarLim.reset();
  PRIVATE_voltset = 1.0f;
  busNum = r.ReadInteger();
  regBusNum = r.ReadInteger();
  if (v < kShortID) {
    fID = std::string(1, static_cast<char>(r.ReadByte()));
  } else {
    fID = ReadString2(r);
  }
  std::uint8_t flagsA = 0;
  if (v >= kFlagsA) {
    flagsA = r.ReadByte();
    fOPFBooByte = SetBit(fOPFBooByte, kBitFastStart, KsBit(flagsA, 7));
    // Files below version 65 hold the old fuel codes.
    if (KsBit(flagsA, 1)) fFuelType = v < kUnitType ? UpdateGenFuelTypeKSBVersion65(r.ReadByte()) : r.ReadByte();
  }
  if (v >= kMemoFirst && v <= kMemoLast && KsBit(flagsA, 8)) r.ReadString();
  CostMultiplier = 1.0f;
  std::uint8_t flagsB = 0;
  if (v >= kFlagsB) {
    flagsB = r.ReadByte();
    if (KsBit(flagsB, 1)) VariableOMCost = r.ReadSingle();
    if (KsBit(flagsB, 2)) fUnitType = r.ReadByte();
    if (v >= kCostShift) {
      if (KsBit(flagsB, 4)) CostShift = r.ReadSingle();
      if (KsBit(flagsB, 5)) Private_ExtraFuelCost = r.ReadSingle();
      if (KsBit(flagsB, 6)) CostMultiplier = r.ReadSingle();
    }
    if (v >= kUC && KsBit(flagsB, 7)) fTheUCData = LoadUC(r);
  }
  const float mw = r.ReadSingle();
  const float mvar = r.ReadSingle();
  float maxVar = r.ReadSingle();
  float minVar = r.ReadSingle();
  if (minVar > maxVar) minVar = maxVar;
  const float voltSet = r.ReadSingle();
  const float base = r.ReadSingle();
  const float maxMW = r.ReadSingle();
  const float minMW = r.ReadSingle();
  fUsingTempMWLimits = 0;
  if (v >= kTempLimits) {
    fUsingTempMWLimits = r.ReadByte();
    if (fUsingTempMWLimits != 0) {
      fOrgMaxMW = r.ReadSingle();
      fOrgMinMW = r.ReadSingle();
    }
  } else {
    fOrgMaxMW = maxMW;
    fOrgMinMW = minMW;
  }
  const std::uint8_t code = r.ReadByte();
  SetFields(mw, mvar, voltSet, maxVar, minVar, maxMW, minMW, code & 1u);
  if (code < 4)
    fShouldEnforceMWLimits = minMW <= mw && mw <= maxMW;
  else
    fShouldEnforceMWLimits = code >= 8 && code < 12;
  TheBase = base;
  ZR = 0;
  private_ZX = 1;
  stepR = stepX = 0;
  steptap = 1;
  if (v < kFlagsA) {
    for (float* x : {&ZR, &private_ZX, &stepR, &stepX, &steptap}) *x = r.ReadSingle();
  } else {
    float* items[] = {&ZR, &private_ZX, &stepR, &stepX, &steptap};
    for (int i = 0; i < 5; ++i)
      if (KsBit(flagsA, i + 2)) *items[i] = r.ReadSingle();
  }
  PRIVATE_RMPCT = r.ReadSingle();
  if (v >= kCurve) {
    const std::uint8_t c = r.ReadByte();
    const int count = c >= 128 ? c - 128 : c;
    UseCapCurve = c >= 1 && c <= 127;
    r.Require(static_cast<std::int64_t>(count) * 12);
    if (count > 0) VarLim = std::make_unique<TGenVarLimList>();
    for (int i = 0; i < count; ++i) {
      const float pmw = r.ReadSingle();
      float pmax = r.ReadSingle();
      float pmin = r.ReadSingle();
      if (pmin > pmax) std::swap(pmin, pmax);
      VarLim->AddCapabilityPoint(TKsOwned<TGenVarLim>(new TGenVarLim(this, pmw, pmin, pmax)));
    }
  }
  if (v >= kCosts) {
    ioaFixedCost = r.ReadSingle();
    iob = r.ReadSingle();
    ioc = r.ReadSingle();
    iod = r.ReadSingle();
    PRIVATE_fuelcost = r.ReadSingle();
    parfac = r.ReadSingle();
    fAGCable = r.ReadBool();
    if (r.ReadByte() == 0) r.Skip(v < 108 ? 16 : 8);
    mwuprate = r.ReadSingle();
    mwdownrate = r.ReadSingle();
    fAvrable = r.ReadBool();
  }
  if (v >= kReservedWord) {
    r.Skip(2);
    const std::uint8_t m = r.ReadByte();
    fCostModel = m <= gcmtNone ? static_cast<TGenCostModelType>(m) : gcmtNone;
  }
  if (v >= kBidChain) {
    bids = TGenBid::LoadList(r, this);
  } else if (v >= kReservedWord) {
    const std::int16_t count = static_cast<std::int16_t>(r.ReadWord());
    if (count < 0) BadFormat();
    r.Require(static_cast<std::int64_t>(count) * 12);
    TGenBid* last = nullptr;
    for (int k = 0; k < count; ++k) {
      const float bmw = r.ReadSingle();
      const float cost = r.ReadSingle();
      r.Skip(4);
      auto* point = new TGenBid(this, bmw, cost);
      (last ? last->Next : bids) = point;
      last = point;
    }
  }
  if (v >= kLPInclude) LPIncludeMW = r.ReadByte() & 3u;
  BreakerDelay = 0;
  if (v >= kExtension) {
    std::int64_t rest = r.ReadByte();
    r.Require(rest);
    const std::int64_t end = r.Remaining() - rest;
    auto left = [&] { return r.Remaining() - end; };
    if (left() >= 4) ConstantFixedCost = r.ReadSingle();
    if (left() >= 1) fPostCTGPreventAGCResponse = r.ReadByte();
    if (left() >= 1) TransientGovernorControlValveResponse = r.ReadByte();
    if (left() >= 4) PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp = r.ReadSingle();
    if (left() > 0) fShuntEMSID = r.ReadUTF8String();
    if (left() > 0) fShuntEMSType = r.ReadUTF8String();
    if (left() >= 4) BreakerDelay = r.ReadSingle();
    if (left() < 0) BadFormat();  // an item ran past the block's own length
    r.Skip(left());
  }
  OscCnt = 0;
  if (v >= kOwnersFirst && v <= kOwnersLast) {
    const int n = v >= kOwnerCount ? r.ReadCount8(v < kPercentSingle ? 4 : 6) : 4;
    auto owners = std::make_unique<TDeviceOwnerList>();
    for (int i = 0; i < n; ++i) {
      const std::uint16_t number = r.ReadWord();
      const float percent = v < kPercentSingle ? static_cast<float>(r.ReadWord()) : r.ReadSingle();
      if (number != 0) owners->Add(std::make_unique<TDeviceOwner>(number, percent));
    }
    fDevGenOwner = std::move(owners);
  }
  if (v >= kMakeUp) CTGMakeUpGenMax = r.ReadSingle();
  if (v >= kLineDropX) {
    PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp = r.ReadSingle();
    const std::uint8_t use = r.ReadByte();
    PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp =
        use <= gldcsPostCTG ? static_cast<TGenLineDropCompStatus>(use) : gldcsNo;
  }
  if (v >= kAreaFirst) {
    if (v >= kWideArea) {
      PRIVATE_ShuntObjectAreanum = r.ReadInteger();
      PRIVATE_ShuntObjectZonenum = r.ReadInteger();
    } else {
      PRIVATE_ShuntObjectAreanum = static_cast<std::int16_t>(r.ReadWord());
      PRIVATE_ShuntObjectZonenum = static_cast<std::int16_t>(r.ReadWord());
    }
    PRIVATE_ShuntObjectBalancingAuthoritynum = v >= kBA ? r.ReadInteger() : PRIVATE_ShuntObjectAreanum;
  }
  std::uint8_t flagsC = 0;
  fGIC_Magnet = 0;
  if (v >= kFlagsC) {
    flagsC = r.ReadByte();
    fOPFBooByte = SetBit(fOPFBooByte, kBitInitStatus, KsBit(flagsC, 1));
    fOPFBooByte = SetBit(fOPFBooByte, kBitFinalStatus, KsBit(flagsC, 2));
    fOPFBooByte = SetBit(fOPFBooByte, kBitRound, KsBit(flagsC, 3));
    fOPFBooByte = SetBit(fOPFBooByte, kBitOPFControl, KsBit(flagsC, 4));
    const std::uint8_t flagsD = r.ReadByte();
    fGIC_IncludeImplicitGSU = static_cast<std::uint8_t>((KsBit(flagsD, 1) ? 1 : 0) + (KsBit(flagsD, 2) ? 2 : 0));
    if (KsBit(flagsC, 7)) fGIC_Magnet = r.ReadSingle();
  }
  postCTGparfac = v >= kPostCTG ? r.ReadSingle() : -1.0f;
  if (v >= kGE && KsBit(flagsC, 5)) BadFormat();
  fWindMachineControlMode = wmcmNone;
  fWindMachineControlPowerFactor = 1.0;
  if (v >= kWind) {
    const std::uint8_t mode = r.ReadByte();
    fWindMachineControlMode = mode <= wmcmFollowMinVar ? static_cast<TWindMachineControlMode>(mode) : wmcmNone;
    if (KsBit(flagsC, 6)) fWindMachineControlMode = wmcmFollowMinVar;
    const double pf = r.ReadDouble();
    // A power factor is at most 1 in magnitude; a damaged value reads as 1.
    fWindMachineControlPowerFactor = std::isfinite(pf) ? std::clamp(pf, -1.0, 1.0) : 1.0;
  }
  fEconomicMaxMW = fEconomicMinMW = 0;
  if (v >= kEconomic) {
    fEconomicMaxMW = r.ReadSingle();
    fEconomicMinMW = r.ReadSingle();
  }
  fTrainerInertia = 1.0f;
  if (v >= kTrailer) {
    const std::int32_t t = r.ReadInteger();
    if (t < 0) BadFormat();
    r.Require(t);
    std::int64_t rest = t;
    if (rest >= 4) {
      fTrainerInertia = r.ReadSingle();
      rest -= 4;
    }
    r.Skip(rest);
  }
  fOPFBooByte = SetBit(fOPFBooByte, kBitNeedsTSModels, true);
  TempCloseBreakerObject = nullptr;
  fSensdQdControl = 0;
}

void TGen::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSShuntObjectWithOPFReserve::Store(w);
  w.WriteInteger(TheBus ? TheBus->fnum : 0);
  w.WriteInteger(fRegBusSpecified ? fRegBusSpecified->fnum : 0);
  if (v < kShortID) {
    const std::string t = Trim(fID);
    w.WriteByte(t.empty() ? ' ' : static_cast<std::uint8_t>(t[0]));
  } else {
    const std::string t = fID.substr(0, 2);
    w.WriteByte(static_cast<std::uint8_t>(t.size()));
    w.WriteByte(t.size() > 0 ? static_cast<std::uint8_t>(t[0]) : 0);
    w.WriteByte(t.size() > 1 ? static_cast<std::uint8_t>(t[1]) : 0);
  }
  if (v >= kFlagsA)
    w.WriteByte(Bits({{1, fFuelType != 0},
                      {2, ZR != 0},
                      {3, private_ZX != 1},
                      {4, stepR != 0},
                      {5, stepX != 0},
                      {6, steptap != 1},
                      {7, KsBit(fOPFBooByte, kBitFastStart)}}));
  if (v >= kFlagsA && fFuelType != 0) w.WriteByte(v < kUnitType ? GenFuelTypeConvertToOldFormat(fFuelType) : fFuelType);
  const bool withUC = v >= kUC && fTheUCData && !fTheUCData->IsDefault();
  if (v >= kFlagsB) {
    const std::uint8_t b = Bits({{1, VariableOMCost != 0},
                                 {2, v >= kUnitType && fUnitType != 0},
                                 {4, v >= kCostShift && CostShift != 0},
                                 {5, v >= kCostShift && Private_ExtraFuelCost != 0},
                                 {6, v >= kCostShift && CostMultiplier != 1},
                                 {7, withUC}});
    w.WriteByte(b);
    if (KsBit(b, 1)) w.WriteSingle(VariableOMCost);
    if (KsBit(b, 2)) w.WriteByte(fUnitType);
    if (KsBit(b, 4)) w.WriteSingle(CostShift);
    if (KsBit(b, 5)) w.WriteSingle(Private_ExtraFuelCost);
    if (KsBit(b, 6)) w.WriteSingle(CostMultiplier);
    if (withUC) StoreUC(*fTheUCData, w);
  }
  // The terminal MW regardless of status is the MW reference outside the accelerating mode.
  w.WriteSingle(MWRef);
  w.WriteSingle(mvr);
  w.WriteSingle(PRIVATE_maxvar);
  w.WriteSingle(PRIVATE_minvar);
  w.WriteSingle(PRIVATE_voltset);
  w.WriteSingle(TheBase);
  w.WriteSingle(fMaxMW);
  w.WriteSingle(fMinMW);
  if (v >= kTempLimits) {
    w.WriteByte(fUsingTempMWLimits);
    if (fUsingTempMWLimits != 0) {
      w.WriteSingle(fOrgMaxMW);
      w.WriteSingle(fOrgMinMW);
    }
  }
  w.WriteByte(static_cast<std::uint8_t>((fGstatus & 1u) + (fShouldEnforceMWLimits ? 8 : 4)));
  if (v < kFlagsA) {
    for (float x : {ZR, private_ZX, stepR, stepX, steptap}) w.WriteSingle(x);
  } else {
    if (ZR != 0) w.WriteSingle(ZR);
    if (private_ZX != 1) w.WriteSingle(private_ZX);
    if (stepR != 0) w.WriteSingle(stepR);
    if (stepX != 0) w.WriteSingle(stepX);
    if (steptap != 1) w.WriteSingle(steptap);
  }
  w.WriteSingle(PRIVATE_RMPCT);
  if (v >= kCurve) {
    // The count byte holds at most 127 points; further points are not written.
    const int count = VarLim ? std::min(VarLim->Count(), 127) : 0;
    w.WriteByte(static_cast<std::uint8_t>(count + (count > 0 && !UseCapCurve ? 128 : 0)));
    for (int i = 0; i < count; ++i) {
      const TGenVarLim* p = VarLim->Item(i);
      w.WriteSingle(p->fmw);
      w.WriteSingle(p->fmaxvar);
      w.WriteSingle(p->fminvar);
    }
  }
  if (v >= kCosts) {
    for (float x : {ioaFixedCost, iob, ioc, iod, PRIVATE_fuelcost, parfac}) w.WriteSingle(x);
    w.WriteBool(fAGCable);
    w.WriteByte(1);
    w.WriteSingle(mwuprate);
    w.WriteSingle(mwdownrate);
    w.WriteBool(fAvrable);
  }
  if (v >= kReservedWord) {
    w.WriteWord(0);
    w.WriteByte(v < kCostModelNone && fCostModel == gcmtNone ? gcmtCubic : fCostModel);
  }
  if (v >= kBidChain) {
    TGenBid::StoreList(w, bids);
  } else if (v >= kReservedWord) {
    const int count = std::min(TGenBid::BidsCount(bids), 0x7FFF);
    w.WriteWord(static_cast<std::uint16_t>(count));
    int k = 0;
    for (const TGenBid* p = bids; p && k < count; p = p->Next, ++k) {
      w.WriteSingle(p->MW);
      w.WriteSingle(p->fCostMWh);
      w.WriteInteger(0);
    }
  }
  if (v >= kLPInclude) w.WriteByte(LPIncludeMW);
  if (v >= kExtension) {
    // The length is one byte: EMS texts that do not fit are written empty.
    const bool textsFit = UTF8StringSize(fShuntEMSID) + UTF8StringSize(fShuntEMSType) <= 255 - 14;
    const std::string id = textsFit ? fShuntEMSID : std::string();
    const std::string type = textsFit ? fShuntEMSType : std::string();
    w.WriteByte(static_cast<std::uint8_t>(14 + UTF8StringSize(id) + UTF8StringSize(type)));
    w.WriteSingle(ConstantFixedCost);
    w.WriteByte(fPostCTGPreventAGCResponse);
    w.WriteByte(TransientGovernorControlValveResponse);
    w.WriteSingle(PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp);
    w.WriteUTF8String(id);
    w.WriteUTF8String(type);
    w.WriteSingle(BreakerDelay);
  }
  if (v >= kOwnersFirst && v <= kOwnersLast) {
    const int held = fDevGenOwner ? fDevGenOwner->Count() : 0;
    const int n = v < kOwnersLast ? std::min(held, 4) : std::min(held, 255);
    if (v >= kOwnerCount) {
      w.WriteByte(static_cast<std::uint8_t>(n));
    }
    // Without a count byte the record always holds four entries.
    const int written = v >= kOwnerCount ? n : 4;
    for (int i = 0; i < written; ++i) {
      const TDeviceOwner* o = i < n ? fDevGenOwner->Item(i) : nullptr;
      w.WriteWord(static_cast<std::uint16_t>(o ? o->fOwnNum : 0));
      if (v < kPercentSingle)
        w.WriteWord(static_cast<std::uint16_t>(o ? std::lround(o->fPercent) : 0));
      else
        w.WriteSingle(o ? o->fPercent : 0);
    }
  }
  if (v >= kMakeUp) w.WriteSingle(CTGMakeUpGenMax);
  if (v >= kLineDropX) {
    w.WriteSingle(PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp);
    w.WriteByte(PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp);
  }
  if (v >= kAreaFirst) {
    if (v >= kWideArea) {
      w.WriteInteger(PRIVATE_ShuntObjectAreanum);
      w.WriteInteger(PRIVATE_ShuntObjectZonenum);
    } else {
      w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectAreanum));
      w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectZonenum));
    }
    if (v >= kBA) w.WriteInteger(PRIVATE_ShuntObjectBalancingAuthoritynum);
  }
  if (v >= kFlagsC) {
    const bool gic = v >= kGIC;
    const std::uint8_t c = Bits({{1, KsBit(fOPFBooByte, kBitInitStatus)},
                                 {2, KsBit(fOPFBooByte, kBitFinalStatus)},
                                 {3, KsBit(fOPFBooByte, kBitRound)},
                                 {4, KsBit(fOPFBooByte, kBitOPFControl)},
                                 {5, false},  // foreign-format generator data has no writer here
                                 {6, fWindMachineControlMode == wmcmFollowMinVar},
                                 {7, gic && fGIC_Magnet != 0}});
    w.WriteByte(c);
    w.WriteByte(gic ? Bits({{1, (fGIC_IncludeImplicitGSU & 1u) != 0}, {2, fGIC_IncludeImplicitGSU >= 2}}) : 0);
    if (KsBit(c, 7)) w.WriteSingle(fGIC_Magnet);
  }
  if (v >= kPostCTG) w.WriteSingle(postCTGparfac);
  if (v >= kWind) {
    w.WriteByte(fWindMachineControlMode == wmcmFollowMinVar ? wmcmNone : fWindMachineControlMode);
    w.WriteDouble(fWindMachineControlPowerFactor);
  }
  if (v >= kEconomic) {
    w.WriteSingle(fEconomicMaxMW);
    w.WriteSingle(fEconomicMinMW);
  }
  if (v >= kTrailer) {
    w.WriteInteger(4);
    w.WriteSingle(fTrainerInertia);
  }
  finishStreamStore(w);
}

TGen* TGen::InsertGenFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append) {
  std::int32_t busNum = 0, regBusNum = 0;
  TKsOwned<TGen> gen(new TGen(r, busNum, regBusNum));
  TBus* bus = ps ? ps->PSFindBus(busNum) : nullptr;
  gen->TheBus = bus;
  gen->fRegBusSpecified = ps ? ps->PSFindBus(regBusNum) : nullptr;
  if (bus) {
    if (gen->PRIVATE_ShuntObjectAreanum == 0) gen->PRIVATE_ShuntObjectAreanum = bus->fareanum;
    if (gen->PRIVATE_ShuntObjectBalancingAuthoritynum == 0)
      gen->PRIVATE_ShuntObjectBalancingAuthoritynum = bus->fBalancingAuthorityNum;
    if (gen->PRIVATE_ShuntObjectZonenum == 0) gen->PRIVATE_ShuntObjectZonenum = bus->fzonenum;
  }
  gen->finishStreamLoad(r, nullptr);
  if (!gen->fRegBusSpecified) gen->fRegBusSpecified = bus;
  if (!ps) return gen.release();
  if (append && bus) {
    if (TGen* existing = bus->FindGen(gen->fID)) {
      existing->SetFields(gen->mwsetpoint, gen->mvr, gen->PRIVATE_voltset, gen->PRIVATE_maxvar, gen->PRIVATE_minvar,
                          gen->fMaxMW, gen->fMinMW, gen->fGstatus);
      existing->fOPFBooByte = SetBit(existing->fOPFBooByte, kBitNeedsTSModels, true);
      return existing;
    }
  }
  // The case array owns the generator from here on (and lists it at its bus); a full array
  // leaves it the caller's.
  if (ps->InsertGenIntoGenArrayAtEnd(gen.get()) == 0) return nullptr;
  return gen.release();
}

TGen* TGen::CreateAndAssignToUsingStream(TPowerSystem* other) const {
  TMemoryStream s;
  TKsRecordWriter w(s, kCaseFileVersion);
  Store(w);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, kCaseFileVersion);
  return InsertGenFromStream(r, other, false);
}

namespace {
constexpr std::int32_t kTSModelsVersion = 166, kOtherModelsVersion = 197;
}  // namespace

void TGen::StoreTSModels(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v < kTSModelsVersion) return;
  const TTSGenericObjectList* lists[] = {TSMachineModelList.get(), TSExciterList.get(), TSGovernorList.get(),
                                         TSStabilizerList.get()};
  // A count is one byte: a list holds at most 255 models in the file.
  auto count = [](const TTSGenericObjectList* l) { return l ? std::min(l->StoredCount(), 255) : 0; };
  for (const TTSGenericObjectList* l : lists) w.WriteByte(static_cast<std::uint8_t>(count(l)));
  for (const TTSGenericObjectList* l : lists)
    if (count(l) > 0) l->AllStoreWithTypeInfo(w, v);
  if (v >= kOtherModelsVersion) {
    w.WriteByte(static_cast<std::uint8_t>(count(TSGenOtherModelList.get())));
    if (count(TSGenOtherModelList.get()) > 0) TSGenOtherModelList->AllStoreWithTypeInfo(w, v);
  }
}

void TGen::LoadTSModels(TKsRecordReader& r) {
  const std::int32_t v = r.Version();
  if (!TSMachineModelList) TSMachineModelList = std::make_unique<TTSMachineModelList>();
  if (!TSExciterList) TSExciterList = std::make_unique<TTSExciterList>();
  if (!TSGovernorList) TSGovernorList = std::make_unique<TTSGovernorList>();
  if (!TSStabilizerList) TSStabilizerList = std::make_unique<TTSStabilizerList>();
  if (!TSGenOtherModelList) TSGenOtherModelList = std::make_unique<TTSGenOtherModelList>();
  TTSGenericObjectList* lists[] = {TSMachineModelList.get(), TSExciterList.get(), TSGovernorList.get(),
                                   TSStabilizerList.get()};
  int counts[4];
  // Each model takes at least its ID and its length.
  const std::int64_t minModel = v < TTSGenericObjectList::kWideModelLengthVersion ? 4 : 6;
  for (int& c : counts) c = r.ReadCount8(0);
  r.Require((counts[0] + counts[1] + counts[2] + counts[3]) * minModel);
  for (int i = 0; i < 4; ++i) {
    if (counts[i] == 0) continue;
    lists[i]->ClearAll();
    lists[i]->LoadWithTypeInfo(r, v, counts[i]);
  }
  if (v >= kOtherModelsVersion) {
    const int n = r.ReadCount8(minModel);
    if (n > 0) {
      TSGenOtherModelList->ClearAll();
      TSGenOtherModelList->LoadWithTypeInfo(r, v, n);
    }
  }
}
