// The branch and line-shunt records of the binary case file, item by item and version by
// version. Nested records of subsystems that are not built here (distributed FACTS devices,
// contingency violations, foreign-format extra data, stored LODF vectors) carry no length of
// their own, so a record that announces one cannot be read past and fails as a bad file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "case/base/DeviceOwners.h"
#include "case/base/RecordText.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/TRLine.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"
#include "case/elements/TSModelLists.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
[[noreturn]] void BadFormat() { throw EReadError("File Format is Incorrect"); }

// The magnitude of a signed number read from a record; the one value without a magnitude
// only comes from a damaged record.
std::int32_t Magnitude(std::int32_t v) {
  if (v == std::numeric_limits<std::int32_t>::min()) BadFormat();
  return v < 0 ? -v : v;
}

bool BlankCircuit(const std::string& c) {
  for (char ch : c)
    if (static_cast<unsigned char>(ch) > 32) return false;
  return true;
}
std::uint8_t Bits(std::initializer_list<std::pair<int, bool>> bits) {
  unsigned v = 0;
  for (const auto& [bit, on] : bits)
    if (on) v |= 1u << (bit - 1);
  return static_cast<std::uint8_t>(v);
}
std::int32_t BusNum(const TBus* bus) { return bus ? bus->fnum : 0; }

// Versions at which items of the branch record appear.
constexpr std::int32_t kFlagsVersion = 68, kMoreLimitsVersion = 95, kMonEleIntVersion = 389,
                       kLineShuntRecordsVersion = 136, kMagnetizingVersion = 141, kTableNumberVersion = 153;

TBranchDeviceType StoredDeviceType(TBranchDeviceType t, std::int32_t v) {
  if (v >= 272) return t;
  if (t == btFuse || t == btGroundDisconnect) return btDisconnect;
  if (t == btLoadBreakDisconnect) return btBreaker;
  return t;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Line shunts

TLineShunts::TLineShunts(TKsRecordReader& r, TTRLine* line, std::int32_t toBusNum)
    : TPSElement(r, r.Version() >= 405),
      TSLineShuntsModelList(std::make_unique<TTSLineShuntsModelList>()),
      theLine(line) {
  const std::int32_t v = r.Version();
  fDevLineShuntOwner = TakeLoadedOwnerList();
  g = r.ReadSingle();
  b = r.ReadSingle();
  id = ReadString2(r);
  status = r.ReadByte();
  const std::int32_t end = r.ReadInteger();
  PRIVATE_ShuntAtFromBus = end < 1 ? end != -1 : end != toBusNum;
  std::uint8_t flags = 0;
  if (v >= 138) flags = r.ReadByte();
  if (v >= 138 && KsBit(flags, 1)) BadFormat();
  if (v >= 428 && KsBit(flags, 2)) fGIC_G3 = r.ReadSingle();
  if (v >= 462) {
    BreakerDelay = r.ReadSingle();
    const std::int32_t extra = r.ReadCount32(1);
    r.Skip(extra);
  }
}

void TLineShunts::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= 405) TPSElement::Store(w);
  w.WriteSingle(g);
  w.WriteSingle(b);
  WriteString2(w, id);
  w.WriteByte(status);
  w.WriteInteger(BusNum(TheBus()));
  if (v >= 138) w.WriteByte(Bits({{2, v >= 428}}));
  if (v >= 428) w.WriteSingle(fGIC_G3);
  if (v >= 462) {
    w.WriteSingle(BreakerDelay);
    w.WriteInteger(0);
  }
}

// ---------------------------------------------------------------------------------------
// Branches

TTRLine::TTRLine(TKsRecordReader& r, std::int32_t& fromBusNum, std::int32_t& toBusNum, std::int32_t& regBusNum)
    : TKsBranchDataObject(r) {
  const std::int32_t v = r.Version();
  TSTRLineRelayModelList = std::make_unique<TTSTRLineRelayModelList>();
  regBusNum = 0;
  fDevTRLineOwner = TakeLoadedOwnerList();

  fromBusNum = r.ReadInteger();
  const std::int32_t to = r.ReadInteger();
  FromEndMetered = to >= 1;
  toBusNum = Magnitude(to);
  const bool hasFlags = v >= kFlagsVersion;
  const std::uint8_t a = hasFlags ? r.ReadByte() : 0;
  const std::uint8_t bf = hasFlags ? r.ReadByte() : 0;
  const auto aBit = [&](int n) { return hasFlags && KsBit(a, n); };
  const auto bBit = [&](int n) { return hasFlags && KsBit(bf, n); };

  circuit = aBit(1) ? std::string(" 1") : ReadString2(r);
  if (BlankCircuit(circuit)) circuit = " 1";
  SetR(r.ReadSingle());
  SetX(r.ReadSingle());
  SetC(r.ReadSingle());
  SetG(v >= 45 ? r.ReadSingle() : 0.0f);
  lim[0] = r.ReadSingle();
  lim[1] = r.ReadSingle();
  lim[2] = aBit(2) ? 0.0f : r.ReadSingle();
  if (v >= kMoreLimitsVersion) {
    const std::uint8_t n = r.ReadCount8(4);
    for (int i = 0; i < n; ++i) {
      const float value = r.ReadSingle();
      if (i < 12) lim[static_cast<std::size_t>(3 + i)] = value;
    }
  }
  MonEle = 1;
  if (v >= 28 && !aBit(3))
    MonEle = v < kMonEleIntVersion ? static_cast<std::int8_t>(r.ReadByte()) : r.ReadInteger();

  const bool plain = v >= 2 && r.ReadByte() != 0;
  if (!plain) {
    float tap = r.ReadSingle();
    const float ph = r.ReadSingle();
    if (tap == 0) tap = 1;
    SetIsXF(true);
    SetTapRat(tap);
    phase = ph;
  }
  fStatus = aBit(7) ? std::uint8_t{1} : r.ReadByte();
  bool noShunt = false;
  if (v >= 2 && v < kFlagsVersion) noShunt = r.ReadByte() != 0;
  if (hasFlags) noShunt = aBit(8);
  // End shunts of the shunt block become line shunts once the shunt records are read, so
  // that their ids follow those of the records.
  float blockShunt[4] = {0, 0, 0, 0};
  if (!noShunt) {
    for (float& x : blockShunt) x = r.ReadSingle();
    if (v >= 3) length = r.ReadSingle();
  }
  if (v >= 308) {
    const std::int32_t modules = r.ReadInteger();
    if (modules > 0) TDFactsObject::Load(this, modules, r);  // the branch owns the device
  }

  // Transformer block.
  if (r.ReadByte() != 0) {
    const std::int32_t reg = r.ReadInteger();
    regBusNum = Magnitude(reg);
    const float tapMax = r.ReadSingle(), tapMin = r.ReadSingle();
    std::int16_t type = v >= 96 ? static_cast<std::int16_t>(r.ReadWord()) : std::int16_t{0};
    float regHigh = r.ReadSingle(), regLow = r.ReadSingle();
    const float step = r.ReadSingle();
    float magG = 0, magB = 0;
    if (v >= kMagnetizingVersion) {
      magG = r.ReadSingle();
      magB = r.ReadSingle();
    }
    if (v < 96) {
      if (std::fabs(tapMax - tapMin) > 1) {
        type = kXFTypePhase;
      } else if (regLow >= 0 && regLow <= 2 && regHigh >= 0 && regHigh <= 2) {
        type = regHigh - regLow > 1.001f ? kXFTypeFixed : kXFTypeLTC;
      } else {
        type = kXFTypeMvar;
        regHigh = static_cast<float>(regHigh / CaseSystemMVABase());
        regLow = static_cast<float>(regLow / CaseSystemMVABase());
      }
    }
    if (pxf) {
      btype = static_cast<std::int16_t>(std::abs(type));
      pxf->SetTapMax(tapMax);
      pxf->SetTapMin(tapMin);
      pxf->reglow = regLow;
      pxf->reghigh = regHigh;
      pxf->SetStep(step);
      pxf->magnetG = magG;
      pxf->magnetB = magB;
      pxf->fSecRegMinInTSS = regLow;
      pxf->fSecRegMaxInTSS = regHigh;
    } else {
      pxf = std::make_unique<TXFormer>(type, this, nullptr, tapMin, tapMax, regLow, regHigh, step, magG, magB);
    }
    TXFormer& xf = *pxf;
    xf.fVECGRP.clear();
    if (reg != 0) xf.SetPTITapSense(reg < 0);
    xf.TapSenseInit(regBusNum, fromBusNum, toBusNum);
    const std::uint8_t control = r.ReadByte();
    if (v < kTableNumberVersion) {
      xf.tablenum = control / 2;
      xf.SetLocalControlMode((control % 2) == 1 ? xflcmYesPowerFlow : xflcmNone);
    } else {
      xf.SetLocalControlMode(control == 1 ? xflcmYesPowerFlow : xflcmNone);
      xf.tablenum = r.ReadInteger();
    }
    if (v >= 59) {
      xf.sense = r.ReadDouble();
      xf.SenseSign = r.ReadSingle();
      xf.SetDidCalcSense(r.ReadByte() != 0);
      xf.OscCnt = r.ReadByte();
      xf.PrevDel = r.ReadDouble();
    }
    if (v >= 81) {
      const float ftf = r.ReadSingle(), ftt = r.ReadSingle();
      xf.FixedTapFrom = ftf == 0 ? 1.0f : ftf;
      xf.PRIVATE_FixedTapTo = ftt == 0 ? 1.0f : ftt;
      xf.NomKVFrom = r.ReadSingle();
      xf.PRIVATE_NomKVTo = r.ReadSingle();
      const float base = r.ReadSingle();
      xf.MVABase = base == 0 ? static_cast<float>(CaseSystemMVABase()) : base;
    } else {
      xf.FixedTapFrom = xf.PRIVATE_FixedTapTo = 1.0f;
      xf.MVABase = static_cast<float>(CaseSystemMVABase());
    }
    if (v >= 154) xf.XFormerRegRangeTargetType = r.ReadByte() == 1 ? xfttMaxMinOfRegRange : xfttMiddleOfRegRange;
    if (v >= 123 && bBit(7)) BadFormat();  // foreign-format transformer data
  } else if (pxf) {
    if (v >= 86) {
      const float ftf = r.ReadSingle(), ftt = r.ReadSingle();
      pxf->FixedTapFrom = ftf == 0 ? 1.0f : ftf;
      pxf->PRIVATE_FixedTapTo = ftt == 0 ? 1.0f : ftt;
      pxf->NomKVFrom = r.ReadSingle();
      pxf->PRIVATE_NomKVTo = r.ReadSingle();
      const float base = r.ReadSingle();
      pxf->MVABase = base == 0 ? static_cast<float>(CaseSystemMVABase()) : base;
    }
  }

  if (v >= 10 && !aBit(4)) r.ReadWord();
  std::uint8_t opf1 = 0;
  if (v >= 21) {
    opf1 = r.ReadByte();
    if (!KsBit(opf1, 1)) MonEle = -Magnitude(MonEle);
    SetOPFConstraintBit(kTRLineOPFUnenforceableMVABaseCase, KsBit(opf1, 2));
    if (KsBit(opf1, 3) && pxf && pxf->fLocalControlMode != xflcmYesPowerFlow) pxf->SetLocalControlMode(xflcmOPF);
    fMVABinding = KsBit(opf1, 4) ? 1 : 0;
    SetOPFConstraintBit(kTRLineOPFBindingMVABaseCase, KsBit(opf1, 5));
    MVAMarginalCost = KsBit(opf1, 6) ? r.ReadSingle() : 0.0f;
    SetOPFConstraintBit(kTRLineOPFBindingMVACTG, KsBit(opf1, 8));
  }
  if (v >= 32) {
    const std::uint8_t opf2 = r.ReadByte();
    SetOPFConstraintBit(kTRLineOPFEnforceMVAEquality, KsBit(opf2, 1));
    SetOPFConstraintBit(kTRLineOPFUnenforceableMVACTG, KsBit(opf2, 2));
    const float cost = (v >= 106 && KsBit(opf2, 7)) ? r.ReadSingle() : 0.0f;
    if (pxf) {
      pxf->SetAtLimitLogged(KsBit(opf2, 3));
      pxf->SetOPFRegEnforceLimits(KsBit(opf2, 4));
      pxf->SetOPFRegBinding(KsBit(opf2, 5));
      pxf->SetOPFRegUnenforceable(KsBit(opf2, 6));
      pxf->fOPFRegMarginalCost = cost;
      if (v >= 111) pxf->SetIsOPFControl(KsBit(opf2, 8));
    }
  }
  bool hasDeviceBytes = false;
  std::uint8_t storedType = 0, storedConsolidate = 1;
  if (v >= 9) {
    std::int32_t n = r.ReadByte();
    if (n >= 1) {
      const std::uint8_t target = r.ReadByte();
      if (pxf) pxf->XFormerRegRangeTargetType = target == 1 ? xfttMaxMinOfRegRange : xfttMiddleOfRegRange;
      n -= 1;
    }
    if (n >= 2) {
      storedType = r.ReadByte();
      storedConsolidate = r.ReadByte();
      hasDeviceBytes = true;
      n -= 2;
    }
    if (n >= 5) {
      const bool use = r.ReadByte() != 0;
      const float x = r.ReadSingle();
      if (pxf) {
        pxf->fUseLineDropComp = use;
        pxf->SetLineDropCompX(x);
      }
      n -= 5;
    }
    if (n >= 4) {
      const float rr = r.ReadSingle();
      if (pxf) pxf->fLineDropCompR = rr;
      n -= 4;
    }
    if (n >= 1) {
      const std::uint8_t codes = r.ReadByte();
      if (pxf) pxf->PRIVATE_PTIRAW_CWCZCM = codes;
      n -= 1;
    }
    r.Skip(n);
  }
  ybsf = ybst = nullptr;
  TheMSLine = nullptr;

  if (aBit(5)) BadFormat();  // contingency violations: their record is not readable here
  if (v >= 257) {
    r.ReadSingle();
    r.ReadUTF8String();
  }
  MaxFlowOverAllContingencies = -1;
  MaxFlowOverAllContingenciesName.clear();
  fDevTRLineOwner = std::make_unique<TDeviceOwnerList>();
  if (v >= 12) {
    const std::int64_t entrySize = v < 93 ? 4 : 6;
    const int count = v < 14 ? 4 : r.ReadCount8(entrySize);
    for (int i = 0; i < count; ++i) {
      const auto number = static_cast<std::int16_t>(r.ReadWord());
      const float percent = v < 93 ? static_cast<float>(static_cast<std::int16_t>(r.ReadWord())) : r.ReadSingle();
      if (number >= 1) fDevTRLineOwner->Add(std::make_unique<TDeviceOwner>(number, percent));
    }
  }
  GEEPC_Section = (v >= 27 && KsBit(opf1, 7)) ? static_cast<std::int16_t>(r.ReadWord()) : std::int16_t{-1};
  PRIVATE_LineBypass = 1;
  IsSeriesCap = false;
  if (v >= 34) PRIVATE_LineBypass = r.ReadByte();
  if (v >= 34 && !aBit(6)) {
    const float marker = r.ReadSingle();
    if (marker < 0) {
      IsSeriesCap = true;
      fSpecifiedBranchDeviceType = btSeriesCap;
      if (v <= 46) {
        SetX(marker);
        SetR(1e-7);
      }
    } else if (v <= 46) {
      PRIVATE_LineBypass = 1;
    }
  }
  if (v >= 69 && bBit(1)) BadFormat();  // a stored LODF vector
  if (v >= 123) {
    if (bBit(3) || bBit(4) || bBit(5)) BadFormat();  // foreign-format branch and shunt data
    if (bBit(6)) r.ReadSingle();
  }
  if (v >= kLineShuntRecordsVersion && bBit(8)) {
    const std::uint8_t n = r.ReadCount8(13);
    for (int i = 0; i < n; ++i) {
      auto shunt = std::make_unique<TLineShunts>(r, this, toBusNum);
      if (!LineShuntList) LineShuntList = std::make_unique<std::vector<std::unique_ptr<TLineShunts>>>();
      LineShuntList->push_back(std::move(shunt));
    }
  }
  // Each takes the next free id of its end (an empty id would find a shunt read above).
  if (blockShunt[0] != 0 || blockShunt[1] != 0)
    SetLineShunts(blockShunt[0], blockShunt[1], GetNextAvailID(true), true, 1, false);
  if (blockShunt[2] != 0 || blockShunt[3] != 0)
    SetLineShunts(blockShunt[2], blockShunt[3], GetNextAvailID(false), false, 1, false);
  if (v >= 449) {
    // Status-branch shunts: found through the case once it is built; skipped until then.
    const std::int32_t n = r.ReadCount32(7);
    r.Skip(static_cast<std::int64_t>(n) * 7);
  }
  if (v >= 203) {
    PRIVATE_FromP = r.ReadDouble();
    PRIVATE_ToP = r.ReadDouble();
    PRIVATE_FromQ = r.ReadDouble();
    PRIVATE_ToQ = r.ReadDouble();
  }
  if (v >= 69) NormallyOpenSet(bBit(2));
  if (v >= 155) {
    PRIVATE_ConductorType = v >= 188 ? r.ReadUTF8String() : r.ReadString();
    PRIVATE_TowerConfiguration = v >= 188 ? r.ReadUTF8String() : r.ReadString();
  }
  if (v >= 258 && pxf) {
    TXFormer& xf = *pxf;
    const std::uint8_t t = r.ReadByte();
    xf.fModelTapDelayInTSS = KsBit(t, 1);
    xf.fUseSecRegRangeInTSS = KsBit(t, 2);
    xf.fMaxStepsToMoveInTSS = r.ReadInteger();
    xf.fSecMaxStepsToMoveInTSS = r.ReadInteger();
    for (float* d : {&xf.fFirstMoveDelayBelowInTSS, &xf.fFirstMoveDelayAboveInTSS, &xf.fNextMoveDelayBelowInTSS,
                     &xf.fNextMoveDelayAboveInTSS, &xf.fSecFirstMoveDelayBelowInTSS, &xf.fSecFirstMoveDelayAboveInTSS,
                     &xf.fSecNextMoveDelayBelowInTSS, &xf.fSecNextMoveDelayAboveInTSS, &xf.fSecRegMinInTSS,
                     &xf.fSecRegMaxInTSS})
      *d = r.ReadSingle();
    if (KsBit(t, 3)) {
      xf.fIsAutoXF = r.ReadByte();
      const std::uint8_t core = r.ReadByte();
      xf.fCoreType = core <= xfct3phCore ? static_cast<TXFCoreType>(core) : xfctUnknown;
    }
    if (KsBit(t, 4)) {
      xf.fGICModelType = r.ReadByte();
      xf.fGICModelParam[0] = r.ReadSingle();
    }
    if (v >= 374) {
      xf.fGICModelParam[1] = r.ReadSingle();
      xf.fGICModelParam[2] = r.ReadSingle();
    } else {
      xf.fGICModelParam[1] = 0;
      xf.fGICModelParam[2] = xf.fGICModelParam[0];
    }
    xf.fGIC_ManualCoilR = KsBit(t, 5);
    if (KsBit(t, 5) && KsBit(t, 6) && v >= 305) {
      xf.fGIC_Gf3 = r.ReadSingle();
      xf.fGIC_Gt3 = r.ReadSingle();
    }
    if (v >= 299) xf.fmagnetGIC_F = r.ReadSingle();
    xf.SetGICBlock(KsBit(t, 7) || (v < 338 && KsBit(t, 8)));
    xf.SetGICXFSenseInclude(v >= 338 && KsBit(t, 8));
  }
  fGIC_UsePFR = true;
  BreakerDelayFrom = BreakerDelayTo = 0;
  if (v >= 334) {
    std::int64_t size = r.ReadCount32(1);
    // Each item is read only while the block has bytes left for it.
    const auto take = [&](std::int64_t n) {
      if (n > size) BadFormat();
      size -= n;
    };
    const auto str = [&](std::string& out) {
      if (size <= 0) return;
      out = r.ReadUTF8String();
      take(4 + static_cast<std::int64_t>(out.size()));
    };
    const auto single = [&](float& out) {
      if (size <= 0) return;
      take(4);
      out = r.ReadSingle();
    };
    std::uint8_t e = 0;
    if (size > 0) {
      take(1);
      e = r.ReadByte();
    }
    fVqDisableReclosing = KsBit(e, 1);
    if (KsBit(e, 2)) str(fEMSID);
    if (KsBit(e, 3)) str(fEMSCBTyp);
    str(fEMSLineID);
    str(fEMSType);
    str(fEMSID2From);
    str(fEMSID2To);
    if (KsBit(e, 4)) str(fPTIRAW_NAME);
    if (KsBit(e, 5)) {
      float neutral = 0;
      single(neutral);
      if (pxf) pxf->fGIC_NeutralR = neutral;
    }
    if (KsBit(e, 6) && LineShuntList)
      for (auto& sh : *LineShuntList) single(sh->fGIC_G3);
    fGIC_UsePFR = !KsBit(e, 7);
    if (KsBit(e, 8)) single(fGIC_CustomR1);
    if (v >= 425 && pxf) str(pxf->fVECGRP);
    str(fEMSPSID);
    if (pxf && size > 0) {
      take(5);
      pxf->fTapPosEMSNom = r.ReadInteger();
      pxf->fTapPosEMSStepSign = r.ReadByte() != 0;
    }
    single(BreakerDelayFrom);
    single(BreakerDelayTo);
    single(fBranchCloseAngleThreshold);
    r.Skip(size);
  }
  OpenOrCloseBreakersAllow = v >= 471 ? r.ReadByte() != 0 : true;
  finishStreamLoad(r, nullptr);

  fSpecifiedBranchDeviceType = btLine;
  fConsolidateBranch = true;
  SetBranchDeviceTypeFromCustomString();
  IncreaseImpedanceOnNotConsolidatedBreaker = false;
  if (hasDeviceBytes) {
    SetSpecifiedBranchDeviceType(storedType > btGroundDisconnect ? btLine : static_cast<TBranchDeviceType>(storedType));
    fConsolidateBranch = storedConsolidate != 0;
  }
}

void TTRLine::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TKsBranchDataObject::Store(w);
  const bool bypassedOld = v <= 46 && PRIVATE_LineBypass == 0;
  const bool monEleOmitted = MonEle == 1 || (v < kMonEleIntVersion && MonEle > 127);
  const bool plain = PRIVATE_TapRat == 1.0f && phase == 0 && !pxf;
  const bool shuntBlock = length != 0 || (HasLineShunts() && v < kLineShuntRecordsVersion) ||
                          (pxf && v < kMagnetizingVersion) || v < 2;
  const bool seriesMarkerOmitted = !IsSeriesCap;
  w.WriteInteger(BusNum(pfbs));
  w.WriteInteger(FromEndMetered ? BusNum(ptbs) : -BusNum(ptbs));
  if (v >= kFlagsVersion) {
    w.WriteByte(Bits({{1, circuit == " 1"},
                      {2, lim[2] == 0},
                      {3, monEleOmitted},
                      {4, true},
                      {6, seriesMarkerOmitted},
                      {7, fStatus == 1},
                      {8, !shuntBlock}}));
    w.WriteByte(Bits({{2, v >= 69 && NormallyOpen()}, {8, v >= kLineShuntRecordsVersion && HasLineShunts()}}));
  }
  const bool hasFlags = v >= kFlagsVersion;
  if (!hasFlags || circuit != " 1") WriteString2(w, circuit);
  w.WriteSingle(bypassedOld ? 1e-7f : PRIVATE_r);
  w.WriteSingle(bypassedOld ? 1e-5f : orgx);
  w.WriteSingle(bypassedOld ? 0.0f : PRIVATE_c);
  if (v >= 45) w.WriteSingle(bypassedOld ? 0.0f : PRIVATE_g);
  w.WriteSingle(lim[0]);
  w.WriteSingle(lim[1]);
  if (!hasFlags || lim[2] != 0) w.WriteSingle(lim[2]);
  if (v >= kMoreLimitsVersion) {
    w.WriteByte(12);
    for (std::size_t i = 3; i < lim.size(); ++i) w.WriteSingle(lim[i]);
  }
  if (v >= 28 && (!hasFlags || !monEleOmitted)) {
    if (v < kMonEleIntVersion)
      w.WriteByte(static_cast<std::uint8_t>(static_cast<std::int8_t>(MonEle > 127 ? 1 : (MonEle < -127 ? -1 : MonEle))));
    else
      w.WriteInteger(MonEle);
  }
  if (v >= 2) w.WriteByte(plain ? 1 : 0);
  if (!plain || v < 2) {
    w.WriteSingle(PRIVATE_TapRat);
    w.WriteSingle(phase);
  }
  if (!hasFlags || fStatus != 1) w.WriteByte(fStatus);
  if (v >= 2 && v < kFlagsVersion) w.WriteByte(shuntBlock ? 0 : 1);
  if (shuntBlock) {
    float gf = 0, bf = 0, gt = 0, bt = 0;
    if (v < kLineShuntRecordsVersion) {
      gf = FromEndShunt(ptP, true);
      bf = FromEndShunt(ptQ, true);
      gt = ToEndShunt(ptP, true);
      bt = ToEndShunt(ptQ, true);
    }
    // Versions without magnetizing items carry it here, also those that already write the
    // line shunts as records: it would be lost otherwise.
    if (pxf && v < kMagnetizingVersion) {
      if (xf3w) {
        gf += pxf->magnetG;
        bf += pxf->magnetB;
      } else {
        gf += pxf->magnetG / 2;
        bf += pxf->magnetB / 2;
        gt += pxf->magnetG / 2;
        bt += pxf->magnetB / 2;
      }
    }
    w.WriteSingle(gf);
    w.WriteSingle(bf);
    w.WriteSingle(gt);
    w.WriteSingle(bt);
    if (v >= 3) w.WriteSingle(length);
  }
  if (v >= 308) {
    // A device without modules is not written.
    const auto* dfacts = dynamic_cast<const TDFactsObject*>(fDFacts.get());
    w.WriteInteger(dfacts ? dfacts->nDFAXModules : 0);
    if (dfacts && dfacts->nDFAXModules != 0) dfacts->Store(w);
  }

  const bool xfBlock = pxf && (v >= 102 || btype == kXFTypeLTC || btype == kXFTypeMvar || btype == kXFTypePhase);
  w.WriteByte(xfBlock ? 1 : 0);
  if (xfBlock) {
    const TXFormer& xf = *pxf;
    const std::int32_t reg = BusNum(xf.fRegBus);
    w.WriteInteger(xf.GetPTITapSense() && reg != 0 ? -reg : reg);
    w.WriteSingle(xf.fTapMax);
    w.WriteSingle(xf.fTapMin);
    if (v >= 96) w.WriteWord(static_cast<std::uint16_t>(btype));
    const double mva = (v < 96 && btype == kXFTypeMvar) ? CaseSystemMVABase() : 1.0;
    w.WriteSingle(static_cast<float>(xf.reghigh * mva));
    w.WriteSingle(static_cast<float>(xf.reglow * mva));
    w.WriteSingle(xf.fStep);
    if (v >= kMagnetizingVersion) {
      w.WriteSingle(xf.magnetG);
      w.WriteSingle(xf.magnetB);
    }
    const std::int32_t table = xf.xftable ? xf.xftable->TableNumber : xf.tablenum;
    const int yes = xf.GetLocalControlMode() == xflcmYesPowerFlow ? 1 : 0;
    if (v < kTableNumberVersion) {
      w.WriteByte(static_cast<std::uint8_t>(yes + 2 * (table > 127 || table < 0 ? 0 : table)));
    } else {
      w.WriteByte(static_cast<std::uint8_t>(yes));
      w.WriteInteger(table);
    }
    if (v >= 59) {
      w.WriteDouble(xf.sense);
      w.WriteSingle(xf.SenseSign);
      w.WriteBool(xf.GetDidCalcSense());
      w.WriteByte(xf.OscCnt);
      w.WriteDouble(xf.PrevDel);
    }
    if (v >= 81) {
      w.WriteSingle(xf.FixedTapFrom);
      w.WriteSingle(xf.PRIVATE_FixedTapTo);
      w.WriteSingle(xf.NomKVFrom);
      w.WriteSingle(xf.PRIVATE_NomKVTo);
      w.WriteSingle(xf.MVABase);
    }
    if (v >= 154) w.WriteByte(xf.XFormerRegRangeTargetType);
  } else if (pxf && v >= 86) {
    // Whenever a reader finds transformer data without the block it reads these five.
    w.WriteSingle(pxf->FixedTapFrom);
    w.WriteSingle(pxf->PRIVATE_FixedTapTo);
    w.WriteSingle(pxf->NomKVFrom);
    w.WriteSingle(pxf->PRIVATE_NomKVTo);
    w.WriteSingle(pxf->MVABase);
  }
  if (v >= 10 && !hasFlags) w.WriteWord(0);
  if (v >= 21) {
    const bool cost = v >= 24 && MVAMarginalCost != 0;
    const bool section = v >= 27 && GEEPC_Section != -1;
    w.WriteByte(Bits({{1, MonEle > 0},
                      {2, OPFConstraintBit(kTRLineOPFUnenforceableMVABaseCase)},
                      {3, pxf && pxf->GetLocalControlMode() == xflcmOPF},
                      {4, fMVABinding != 0},
                      {5, OPFConstraintBit(kTRLineOPFBindingMVABaseCase)},
                      {6, cost},
                      {7, section},
                      {8, OPFConstraintBit(kTRLineOPFBindingMVACTG)}}));
    if (cost) w.WriteSingle(MVAMarginalCost);
  }
  if (v >= 32) {
    const bool regCost = pxf && v >= 106 && pxf->fOPFRegMarginalCost != 0;
    w.WriteByte(Bits({{1, OPFConstraintBit(kTRLineOPFEnforceMVAEquality)},
                      {2, OPFConstraintBit(kTRLineOPFUnenforceableMVACTG)},
                      {3, pxf && pxf->GetAtLimitLogged()},
                      {4, pxf && pxf->GetOPFRegEnforceLimits()},
                      {5, pxf && pxf->GetOPFRegBinding()},
                      {6, pxf && pxf->GetOPFRegUnenforceable()},
                      {7, regCost},
                      {8, pxf && v >= 111 && pxf->GetIsOPFControl()}}));
    if (regCost) w.WriteSingle(pxf->fOPFRegMarginalCost);
  }
  if (v >= 9) {
    w.WriteByte(13);
    w.WriteByte(pxf ? pxf->XFormerRegRangeTargetType : 0);
    w.WriteByte(StoredDeviceType(fSpecifiedBranchDeviceType, v));
    w.WriteBool(fConsolidateBranch);
    w.WriteBool(pxf && pxf->fUseLineDropComp);
    w.WriteSingle(pxf ? pxf->fLineDropCompX : 1e-4f);
    w.WriteSingle(pxf ? pxf->fLineDropCompR : 0.0f);
    w.WriteByte(pxf ? pxf->PRIVATE_PTIRAW_CWCZCM : 0);
  }
  if (v >= 257) {
    w.WriteSingle(MaxFlowOverAllContingencies);
    w.WriteUTF8String(MaxFlowOverAllContingenciesName);
  }
  if (v >= 12) {
    // The branch's own list; a branch without one belongs to its bus's default owner, which
    // an empty list says as well (and the element part writes it so).
    const TDeviceOwnerList* list = fDevTRLineOwner.get();
    const int own = list ? list->Count() : 0;
    int count = own;
    if (v < 421 && count > 4) count = 4;
    if (v < 14)
      count = 4;
    else
      w.WriteByte(static_cast<std::uint8_t>(std::min(count, 255)));
    for (int i = 0; i < count; ++i) {
      const TDeviceOwner* entry = i < own ? list->Item(i) : nullptr;
      w.WriteWord(static_cast<std::uint16_t>(entry ? entry->fOwnNum : 0));
      const float pct = entry ? entry->fPercent : 0.0f;
      if (v < 93)
        w.WriteWord(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(pct))));
      else
        w.WriteSingle(pct);
    }
  }
  if (v >= 27 && GEEPC_Section != -1) w.WriteWord(static_cast<std::uint16_t>(GEEPC_Section));
  if (v >= 34) {
    w.WriteByte(PRIVATE_LineBypass);
    if (!hasFlags || !seriesMarkerOmitted) {
      if (v >= 47)
        w.WriteSingle(IsSeriesCap ? -1.0f : 1.0f);
      else
        w.WriteSingle(IsSeriesCap ? PRIVATE_x : 0.0f);
    }
  }
  if (v >= kLineShuntRecordsVersion && HasLineShunts()) {
    w.WriteByte(static_cast<std::uint8_t>(std::min<std::size_t>(LineShuntList->size(), 255)));
    std::size_t written = 0;
    for (const auto& sh : *LineShuntList)
      if (written++ < 255) sh->Store(w);
  }
  if (v >= 449) w.WriteInteger(0);  // status-branch shunts join with the case's dictionary
  if (v >= 203) {
    w.WriteDouble(PRIVATE_FromP);
    w.WriteDouble(PRIVATE_ToP);
    w.WriteDouble(PRIVATE_FromQ);
    w.WriteDouble(PRIVATE_ToQ);
  }
  if (v >= 155) {
    if (v >= 188) {
      w.WriteUTF8String(PRIVATE_ConductorType);
      w.WriteUTF8String(PRIVATE_TowerConfiguration);
    } else {
      w.WriteString(PRIVATE_ConductorType);
      w.WriteString(PRIVATE_TowerConfiguration);
    }
  }
  if (v >= 258 && pxf) {
    const TXFormer& xf = *pxf;
    const bool core = v >= 290 && (xf.fIsAutoXF != 0 || xf.fCoreType != xfctUnknown);
    const bool gicModel = v >= 296 && xf.fGICModelType != 0;
    const bool coil = v >= 305 && xf.fGIC_ManualCoilR;
    w.WriteByte(Bits({{1, xf.fModelTapDelayInTSS},
                      {2, xf.fUseSecRegRangeInTSS},
                      {3, core},
                      {4, gicModel},
                      {5, coil},
                      {6, true},
                      {7, xf.GetGICBlock()},
                      {8, v >= 338 && xf.GetGICXFSenseInclude()}}));
    w.WriteInteger(xf.fMaxStepsToMoveInTSS);
    w.WriteInteger(xf.fSecMaxStepsToMoveInTSS);
    for (float d : {xf.fFirstMoveDelayBelowInTSS, xf.fFirstMoveDelayAboveInTSS, xf.fNextMoveDelayBelowInTSS,
                    xf.fNextMoveDelayAboveInTSS, xf.fSecFirstMoveDelayBelowInTSS, xf.fSecFirstMoveDelayAboveInTSS,
                    xf.fSecNextMoveDelayBelowInTSS, xf.fSecNextMoveDelayAboveInTSS, xf.fSecRegMinInTSS,
                    xf.fSecRegMaxInTSS})
      w.WriteSingle(d);
    if (core) {
      w.WriteByte(xf.fIsAutoXF);
      w.WriteByte(xf.fCoreType);
    }
    if (gicModel) {
      w.WriteByte(xf.fGICModelType);
      w.WriteSingle(xf.fGICModelParam[0]);
    }
    if (v >= 374) {
      w.WriteSingle(xf.fGICModelParam[1]);
      w.WriteSingle(xf.fGICModelParam[2]);
    }
    if (coil) {
      w.WriteSingle(xf.fGIC_Gf3);
      w.WriteSingle(xf.fGIC_Gt3);
    }
    if (v >= 299) w.WriteSingle(xf.fmagnetGIC_F);
  }
  if (v >= 334) {
    TMemoryStream block;
    TKsRecordWriter e(block, v);
    const bool neutral = v >= 425 && pxf && pxf->fGIC_NeutralR != 0;
    const bool shuntGIC = v >= 425 && v <= 427 && HasLineShunts();
    const bool customR = v >= 425 && fGIC_CustomR1 != 0;
    e.WriteByte(Bits({{1, fVqDisableReclosing},
                      {2, !fEMSID.empty()},
                      {3, !fEMSCBTyp.empty()},
                      {4, !fPTIRAW_NAME.empty()},
                      {5, neutral},
                      {6, shuntGIC},
                      {7, v >= 425 && !fGIC_UsePFR},
                      {8, customR}}));
    if (!fEMSID.empty()) e.WriteUTF8String(fEMSID);
    if (!fEMSCBTyp.empty()) e.WriteUTF8String(fEMSCBTyp);
    e.WriteUTF8String(fEMSLineID);
    e.WriteUTF8String(fEMSType);
    e.WriteUTF8String(fEMSID2From);
    e.WriteUTF8String(fEMSID2To);
    if (!fPTIRAW_NAME.empty()) e.WriteUTF8String(fPTIRAW_NAME);
    if (neutral) e.WriteSingle(pxf->fGIC_NeutralR);
    if (shuntGIC)
      for (const auto& sh : *LineShuntList) e.WriteSingle(sh->fGIC_G3);
    if (customR) e.WriteSingle(fGIC_CustomR1);
    if (v >= 425 && pxf) e.WriteUTF8String(pxf->fVECGRP);
    e.WriteUTF8String(fEMSPSID);
    if (pxf) {
      e.WriteInteger(pxf->fTapPosEMSNom);
      e.WriteBool(pxf->fTapPosEMSStepSign);
    }
    e.WriteSingle(BreakerDelayFrom);
    e.WriteSingle(BreakerDelayTo);
    e.WriteSingle(fBranchCloseAngleThreshold);
    w.WriteInteger(static_cast<std::int32_t>(block.Size()));
    if (block.Size() > 0) w.Stream().Write(block.Memory(), block.Size());
  }
  if (v >= 471) w.WriteBool(OpenOrCloseBreakersAllow);
  finishStreamStore(w);
}

void TTRLine::StoreIDFields(TKsRecordWriter& w, bool asUnicode) const {
  w.WriteInteger(BusNum(pfbs));
  w.WriteInteger(BusNum(ptbs));
  if (asUnicode) {
    w.WriteUTF8String(circuit);
  } else {
    // The 16-bit-count form of one-byte texts, whatever the record's version.
    w.WriteWord(static_cast<std::uint16_t>(circuit.size()));
    if (!circuit.empty()) w.Stream().Write(circuit.data(), static_cast<std::int64_t>(circuit.size()));
  }
}

// ---------------------------------------------------------------------------------------
// Multi-section lines

namespace {
constexpr std::int32_t kMSLineElementVersion = 137, kMSLineUTF8NameVersion = 268, kMSLineEnabledVersion = 147;
constexpr std::size_t kMSLineOldNameLength = 12;
}  // namespace

TMSLine::TMSLine(TKsRecordReader& r, TPowerSystem* ps, std::int32_t& fromBusNum, std::int32_t& toBusNum,
                 std::vector<std::int32_t>& dummyBusNums)
    : TPSElement(r, r.Version() >= kMSLineElementVersion), ThePS(ps) {
  const std::int32_t v = r.Version();
  if (v >= kMSLineUTF8NameVersion) {
    name = r.ReadUTF8String();
  } else if (v >= 12) {
    const std::uint8_t n = r.ReadByte();
    std::string chars(kMSLineOldNameLength, '\0');
    for (char& ch : chars) ch = static_cast<char>(r.ReadByte());
    name = chars.substr(0, std::min<std::size_t>(n, kMSLineOldNameLength));
  }
  fromBusNum = r.ReadInteger();
  const std::int32_t to = r.ReadInteger();
  FromEndMetered = to > 0;
  toBusNum = Magnitude(to);
  id = ReadString2(r);
  nsections = r.ReadCount8(7);
  dummyBusNums.clear();
  vCKT.clear();
  for (int k = 1; k <= nsections; ++k) {
    vCKT.push_back(ReadString2(r));
    dummyBusNums.push_back(r.ReadInteger());
  }
  vCKT.push_back(ReadString2(r));
  vDumBus.assign(nsections, nullptr);
  vTheLines.assign(nsections + 1u, nullptr);
  Enabled = v >= kMSLineEnabledVersion ? r.ReadByte() != 0 : true;
  finishStreamLoad(r, nullptr);
}

void TMSLine::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kMSLineElementVersion) TPSElement::Store(w);
  if (v >= kMSLineUTF8NameVersion) {
    w.WriteUTF8String(name);
  } else if (v >= 12) {
    const std::string cut = name.substr(0, kMSLineOldNameLength);
    w.WriteByte(static_cast<std::uint8_t>(cut.size()));
    for (std::size_t i = 0; i < kMSLineOldNameLength; ++i)
      w.WriteByte(i < cut.size() ? static_cast<std::uint8_t>(cut[i]) : 0);
  }
  w.WriteInteger(BusNum(pfbs));
  w.WriteInteger(FromEndMetered ? BusNum(ptbs) : -BusNum(ptbs));
  WriteString2(w, id);
  w.WriteByte(nsections);
  for (int k = 1; k <= nsections; ++k) {
    WriteString2(w, GetCKT(k));
    w.WriteInteger(BusNum(GetDumBus(k)));
  }
  WriteString2(w, GetCKT(nsections + 1));
  if (v >= kMSLineEnabledVersion) w.WriteBool(Enabled);
  finishStreamStore(w);
}

// ---------------------------------------------------------------------------------------
// Three-winding transformers

namespace {
constexpr std::int32_t k3WElementVersion = 137, k3WIDVersion = 109, k3WMagnetizingVersion = 141,
                       k3WReservedVersion = 299, k3WPairBaseVersion = 156, k3WReapplyWindingsVersion = 196;
}  // namespace

T3WXFormer::T3WXFormer(TKsRecordReader& r, const TFindLine& findLine, std::int32_t& starBusNum)
    : TPSElement(r, r.Version() >= k3WElementVersion) {
  const std::int32_t v = r.Version();
  const std::int32_t pri = r.ReadInteger(), sec = r.ReadInteger(), ter = r.ReadInteger();
  starBusNum = r.ReadInteger();
  const std::string ckt = ReadString2(r);
  for (float* x : {&psr, &psx, &str, &stx, &tpr, &tpx, &TapNomPri, &TapPri, &TapNomSec, &TapNomTer, &NomVpri,
                   &NomVsec, &NomVter})
    *x = r.ReadSingle();
  if (v >= k3WMagnetizingVersion) {
    magnetG = r.ReadSingle();
    magnetB = r.ReadSingle();
  }
  if (v >= k3WReservedVersion) r.ReadInteger();
  const auto find = [&](std::int32_t terminal) -> TTRLine* {
    return terminal != 0 && findLine ? findLine(terminal, starBusNum, ckt) : nullptr;
  };
  PriXF = find(pri);
  SecXF = find(sec);
  TerXF = find(ter);
  if (v >= k3WIDVersion) {
    ID = ReadString2(r);
  } else {
    ID.clear();
    for (const TTRLine* w : {PriXF, SecXF, TerXF})
      if (w) {
        SetID(w->circuit);
        break;
      }
  }
  if (v >= k3WPairBaseVersion) {
    tbaseps = r.ReadSingle();
    tbasept = r.ReadSingle();
    tbasets = r.ReadSingle();
  }
}

void T3WXFormer::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= k3WElementVersion) TPSElement::Store(w);
  w.WriteInteger(PriXF ? BusNum(PriXF->pfbs) : 0);
  w.WriteInteger(SecXF ? BusNum(SecXF->pfbs) : 0);
  w.WriteInteger(TerXF ? BusNum(TerXF->pfbs) : 0);
  const TTRLine* first = PriXF ? PriXF : (SecXF ? SecXF : TerXF);
  w.WriteInteger(first ? BusNum(first->ptbs) : 0);
  WriteString2(w, first ? first->circuit : std::string(" 1"));
  for (float x : {psr, psx, str, stx, tpr, tpx, TapNomPri, TapPri, TapNomSec, TapNomTer, NomVpri, NomVsec, NomVter})
    w.WriteSingle(x);
  if (v >= k3WMagnetizingVersion) {
    w.WriteSingle(magnetG);
    w.WriteSingle(magnetB);
  }
  if (v >= k3WReservedVersion) w.WriteInteger(0);
  if (v >= k3WIDVersion) WriteString2(w, ID);
  if (v >= k3WPairBaseVersion) {
    w.WriteSingle(tbaseps);
    w.WriteSingle(tbasept);
    w.WriteSingle(tbasets);
  }
  finishStreamStore(w);
}

void T3WXFormer::finishStreamLoad(TKsRecordReader& r, IKsDataModel* theDM) {
  if (r.Version() <= k3WReapplyWindingsVersion) {
    for (TTRLine* w : {PriXF, SecXF, TerXF}) {
      if (!w) continue;
      w->SetR(w->r());
      w->SetX(w->x());
      w->SetTapRat(w->taprat());
      const float gic = w->pxf ? w->pxf->fmagnetGIC_F : 0.0f;
      if (w == PriXF)
        w->SetXFMagnetizingImp(magnetG, magnetB, gic);
      else
        w->SetXFMagnetizingImp(0, 0, gic);
    }
  }
  TPSElement::finishStreamLoad(r, theDM);
}

// ---------------------------------------------------------------------------------------
// Voltage-control groups

TVoltageControlGroup::TVoltageControlGroup(TKsRecordReader& r, TPowerSystem* ps) : TKsDataObject(r), fMyPS(ps) {
  fName = r.ReadString();
  const std::uint8_t status = r.ReadByte();
  fVoltageControlGroupStatus = status > vcgsForceOn ? vcgsOff : static_cast<TVoltageControlGroupStatus>(status);
  r.Skip(r.ReadCount32(1));
  finishStreamLoad(r, nullptr);
}

void TVoltageControlGroup::Store(TKsRecordWriter& w) const {
  TKsDataObject::Store(w);
  w.WriteString(fName);
  w.WriteByte(fVoltageControlGroupStatus);
  w.WriteInteger(0);
  finishStreamStore(w);
}

void TVoltageControlGroupList::Store(TKsRecordWriter& w) const {
  const std::vector<TVoltageControlGroup*> groups = Groups();
  w.WriteInteger(static_cast<std::int32_t>(groups.size()));
  for (const TVoltageControlGroup* g : groups) g->Store(w);
}

void TVoltageControlGroupList::Load(TKsRecordReader& r, TPowerSystem* ps) {
  const std::int32_t n = r.ReadCount32(6);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TVoltageControlGroup> g(new TVoltageControlGroup(r, ps));
    if (TVoltageControlGroup* existing = Find(g->Name()))
      existing->fVoltageControlGroupStatus = g->fVoltageControlGroupStatus;
    else
      Add(std::move(g));
  }
}
