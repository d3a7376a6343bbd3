// The switched shunt record of the binary case file, item by item and version by version, and
// the insertion of a shunt read from a stream into its bus. The foreign-format shunt records
// have no length of their own and no reader here, so a record that announces one fails as a
// bad file.
#include <algorithm>
#include <cstring>

#include "case/base/DeviceOwners.h"
#include "case/base/RecordText.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {
[[noreturn]] void BadFormat() { throw EReadError("File Format is Incorrect"); }

constexpr int kMaxBlocks = 10;
// Versions at which items of the shunt record appear.
constexpr std::int32_t kElementPartAbove = 136, kShortIDFrom = 45, kModeFourFrom = 306, kReservedAbove = 9,
                       kRegTypeAbove = 47, kAreaAbove = 52, kWideAreaAbove = 172, kBAAbove = 405, kFlagsAbove = 54,
                       kHighDesiredAbove = 70, kRemoteAbove = 117, kSensAbove = 58, kGEAbove = 122,
                       kInnerLoopAbove = 126, kTSSAbove = 257, kSharingAbove = 262, kSVCAbove = 305,
                       kReservedSVCLast = 308, kExpressionAbove = 320, kGroupAbove = 386, kLinkTextVersion = 392,
                       kExtensionAbove = 308, kGICAbove = 424;

bool ReservedSVC(std::int32_t v) { return v >= kModeFourFrom && v <= kReservedSVCLast; }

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
}  // namespace

bool TSwitchedSHunt::RemoveBlock(int n) {
  if (n < 1 || n > kMaxBlocks) return false;
  for (int i = n; i < kMaxBlocks; ++i) {
    blocks[static_cast<std::size_t>(i)] = blocks[static_cast<std::size_t>(i + 1)];
    steps[static_cast<std::size_t>(i)] = steps[static_cast<std::size_t>(i + 1)];
  }
  blocks[kMaxBlocks] = 0;
  steps[kMaxBlocks] = 0;
  if (fnblocks > 0) --fnblocks;
  fContAtHighLim = fContAtLowLim = false;
  return true;
}

TSwitchedSHunt::TSwitchedSHunt(TKsRecordReader& r, std::int32_t& busNum, std::int32_t& regBusNum,
                               std::string& fakeGenID)
    : TPSShuntObject(r, r.Version() > kElementPartAbove) {
  const std::int32_t v = r.Version();
  fDevShuntOwner = TakeLoadedOwnerList();
  TSSwitchedShuntModelList = std::make_unique<TTSSwitchedShuntModelList>();
  fAutoControl = sctYes;
  fCTGConMode = 255;
  PRIVATE_BooByte = 0;
  PRIVATE_NomValueG = 0;
  fID = " 1";
  busNum = r.ReadInteger();
  if (v < kShortIDFrom) {
    fID = std::string(1, static_cast<char>(r.ReadByte()));
  } else {
    fID = ReadString2(r);
    PRIVATE_NomValueG = r.ReadSingle();
  }
  regBusNum = r.ReadInteger();
  if (regBusNum == 0) regBusNum = busNum;
  PRIVATE_ConMode = r.ReadByte();
  fVHigh = r.ReadSingle();
  fVLow = r.ReadSingle();
  PRIVATE_NomValue = r.ReadSingle();
  const std::uint8_t n = r.ReadByte();
  // The block arrays hold ten; a larger count is a damaged record.
  if (n > kMaxBlocks) BadFormat();
  fnblocks = n;
  for (int i = 1; i <= n; ++i) {
    steps[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(r.ReadWord());
    blocks[static_cast<std::size_t>(i)] = r.ReadSingle();
  }
  for (int i = fnblocks; i >= 1; --i)
    if (steps[static_cast<std::size_t>(i)] == 0) RemoveBlock(i);
  fstatus = r.ReadByte();
  if (v > kReservedAbove) r.Skip(2);
  if (v > kRegTypeAbove) {
    const std::uint8_t t = r.ReadByte();
    fregType = t <= ssrtCustomControl ? static_cast<TSwitchedShuntRegType>(t) : ssrtVoltage;
  }
  if (v > kAreaAbove) {
    if (v > kWideAreaAbove) {
      PRIVATE_ShuntObjectAreanum = r.ReadInteger();
      PRIVATE_ShuntObjectZonenum = r.ReadInteger();
    } else {
      PRIVATE_ShuntObjectAreanum = static_cast<std::int16_t>(r.ReadWord());
      PRIVATE_ShuntObjectZonenum = static_cast<std::int16_t>(r.ReadWord());
    }
    PRIVATE_ShuntObjectBalancingAuthoritynum = v > kBAAbove ? r.ReadInteger() : PRIVATE_ShuntObjectAreanum;
  }
  std::uint8_t flags = 0;
  if (v > kFlagsAbove) {
    flags = r.ReadByte();
    PRIVATE_BooByte = Bits({{1, KsBit(flags, 2)}, {2, KsBit(flags, 1)}, {4, KsBit(flags, 4)}});
    fContAtHighLim = KsBit(flags, 5);
    fContAtLowLim = KsBit(flags, 6);
    PRIVATE_MinContinuousElement = r.ReadSingle();
    PRIVATE_MaxContinuousElement = r.ReadSingle();
    PRIVATE_Vdesired = r.ReadSingle();
    PRIVATE_VdesiredHigh = v > kHighDesiredAbove ? r.ReadSingle() : PRIVATE_Vdesired;
    if (PRIVATE_Vdesired > fVHigh || PRIVATE_Vdesired < fVLow) PRIVATE_Vdesired = (fVHigh + fVLow) / 2;
  } else {
    PRIVATE_MinContinuousElement = PRIVATE_MaxContinuousElement = 0;
    PRIVATE_VdesiredHigh = fVHigh;
    PRIVATE_Vdesired = (fVHigh + fVLow) / 2;
  }
  fremotePercent = v > kRemoteAbove ? r.ReadSingle() : 0;
  if (v > kSensAbove) {
    fdVdB = r.ReadSingle();
    fOscCnt = r.ReadByte();
    fprevdel = r.ReadDouble();
  }
  // SVC defaults before the nested records.
  fSVCType = tsvsNone;
  tempSVDbusnum = -999;
  tempSVDtheID = "%%";
  SVCControllingShunt = nullptr;
  SVCSlowControlCounter = SVCMSSSwitchingCounter = 0;
  tempSVCFixedShuntObjectID.clear();
  fGIC_Scale = true;
  if (v > kGEAbove && (KsBit(flags, 7) || KsBit(flags, 8))) BadFormat();
  CanBeSwitchedInInnerPowerFlowLoop = false;
  if (v > kInnerLoopAbove) {
    const std::uint8_t f = r.ReadByte();
    CanBeSwitchedInInnerPowerFlowLoop = KsBit(f, 1);
    PRIVATE_BooByte = SetBit(PRIVATE_BooByte, 5, KsBit(f, 2));
  }
  if (v > kTSSAbove) {
    const std::uint8_t f = r.ReadByte();
    fModelSwitchingDelayInTSS = KsBit(f, 1);
    fUseSecRegRangeInTSS = KsBit(f, 2);
    fMaxStepsToMoveInTSS = r.ReadInteger();
    fSecMaxStepsToMoveInTSS = r.ReadInteger();
    for (float* d : {&fFirstMoveDelayBelowInTSS, &fFirstMoveDelayAboveInTSS, &fNextMoveDelayBelowInTSS,
                     &fNextMoveDelayAboveInTSS, &fSecFirstMoveDelayBelowInTSS, &fSecFirstMoveDelayAboveInTSS,
                     &fSecNextMoveDelayBelowInTSS, &fSecNextMoveDelayAboveInTSS, &fSecRegMinInTSS, &fSecRegMaxInTSS})
      *d = r.ReadSingle();
  } else {
    fSecRegMinInTSS = fVLow;
    fSecRegMaxInTSS = fVHigh;
  }
  fVarRegulationSharing = v > kSharingAbove ? r.ReadSingle() : 1.0f;
  if (ReservedSVC(v)) r.Skip(16);
  if (v > kSVCAbove) {
    SVDXc = r.ReadSingle();
    SVDBmaxsh = r.ReadSingle();
    SVDBminsh = r.ReadSingle();
    if (ReservedSVC(v)) r.Skip(4);
    SVDStsbBoolean = r.ReadSingle() > 0;
    for (float* x : {&SVDBminsb, &SVDBmaxsb, &SVDVrefmin, &SVDVrefmax, &SVDdvdb}) *x = r.ReadSingle();
    const std::uint8_t t = r.ReadByte();
    fSVCType = t <= tsvsmo3 ? static_cast<TSVCType>(t) : tsvsNone;
    const std::uint8_t link = r.ReadByte();
    if (v == kLinkTextVersion) {
      if (KsBit(link, 1)) tempSVCFixedShuntObjectID = r.ReadUTF8String();
    } else {
      if (KsBit(link, 1)) tempSVDbusnum = r.ReadInteger();
      if (KsBit(link, 2)) tempSVDtheID = ReadString2(r);
    }
    if (PRIVATE_ConMode > 3 && fSVCType != tsvsmo2) {
      fnblocks = 1;
      steps[1] = 1;
      blocks[1] = PRIVATE_NomValue;
      for (int i = 2; i <= kMaxBlocks; ++i) {
        steps[static_cast<std::size_t>(i)] = 0;
        blocks[static_cast<std::size_t>(i)] = 0;
      }
      fContAtHighLim = fContAtLowLim = false;
    }
    if (!theSVDFixedShuntsList) theSVDFixedShuntsList = std::make_unique<std::vector<TSwitchedSHunt*>>();
    const std::uint8_t count = r.ReadCount8(1);
    if (count > 0) {
      SVDSTSV = r.ReadByte();
      r.Skip(count - 1);
    }
  }
  if (v > kExpressionAbove) TheSSCustomControlExpressionName = r.ReadString();
  // Voltage control groups are looked up once the case keeps their list; the name stays.
  if (v > kGroupAbove) PRIVATE_VoltageControlGroupName = Trim(r.ReadString());
  BreakerDelay = 0;
  fakeGenID.clear();
  if (v > kExtensionAbove) {
    const std::int32_t len = r.ReadInteger();
    if (len < 0) BadFormat();
    r.Require(len);
    const std::int64_t end = r.Remaining() - len;
    auto left = [&] { return r.Remaining() - end; };
    std::uint8_t ext = 0;
    if (left() > 0) ext = r.ReadByte();
    if (KsBit(ext, 1) && left() > 0) fakeGenID = r.ReadUTF8String().substr(0, 2);
    if (left() >= 1) fShuntEMSID = r.ReadUTF8String();
    if (left() >= 1) fShuntEMSType = r.ReadUTF8String();
    if (left() > 0) fCTGConMode = r.ReadByte();
    if (KsBit(ext, 2) && left() > 0) {
      auto o = std::make_unique<TCTGShuntOptions>();
      o->fCTGRegUse = r.ReadBool();
      o->fCTGVHigh = r.ReadSingle();
      o->fCTGVlow = r.ReadSingle();
      o->fCTGMvarUse = r.ReadBool();
      o->fCTGMvarMin = r.ReadSingle();
      o->fCTGMvarMax = r.ReadSingle();
      CTGShuntOptions = std::move(o);
    }
    if (left() > 0) {
      const std::uint8_t a = r.ReadByte();
      fAutoControl = a <= sctForce ? static_cast<TShuntControlType>(a) : sctNo;
    }
    if (v > kGICAbove) {
      if (left() >= 4) fGIC_G3Nominal = r.ReadSingle();
      if (left() >= 4) fGIC_NeutralR = r.ReadSingle();
      fGIC_Scale = KsBit(ext, 3);
    }
    if (left() > 0) BreakerDelay = r.ReadSingle();
    if (left() < 0) BadFormat();  // an item ran past the block's own length
    r.Skip(left());
  }
  PRIVATE_FakeGenID = fakeGenID;
  PRIVATE_BooByte = SetBit(PRIVATE_BooByte, 3, false);
  fForceSolutionIgnoreMinMax = false;
  fMaxAllowedStepsToMove = -1;
}

void TSwitchedSHunt::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v > kElementPartAbove) TPSShuntObject::Store(w);
  w.WriteInteger(TheBus ? TheBus->fnum : 0);
  if (v < kShortIDFrom) {
    w.WriteByte('1');
  } else {
    WriteString2(w, fID);
    w.WriteSingle(PRIVATE_NomValueG);
  }
  w.WriteInteger(fRegBus ? fRegBus->fnum : 0);
  w.WriteByte(v < kModeFourFrom && PRIVATE_ConMode == 4 ? 2 : PRIVATE_ConMode);
  w.WriteSingle(fVHigh);
  w.WriteSingle(fVLow);
  w.WriteSingle(PRIVATE_NomValue);
  const int n = std::min<int>(fnblocks, kMaxBlocks);
  w.WriteByte(static_cast<std::uint8_t>(n));
  for (int i = 1; i <= n; ++i) {
    w.WriteWord(static_cast<std::uint16_t>(steps[static_cast<std::size_t>(i)]));
    w.WriteSingle(blocks[static_cast<std::size_t>(i)]);
  }
  w.WriteByte(fstatus);
  if (v > kReservedAbove) w.WriteWord(0);
  if (v > kRegTypeAbove) w.WriteByte(fregType);
  if (v > kAreaAbove) {
    if (v > kWideAreaAbove) {
      w.WriteInteger(PRIVATE_ShuntObjectAreanum);
      w.WriteInteger(PRIVATE_ShuntObjectZonenum);
    } else {
      w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectAreanum));
      w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectZonenum));
    }
    if (v > kBAAbove) w.WriteInteger(PRIVATE_ShuntObjectBalancingAuthoritynum);
  }
  if (v > kFlagsAbove) {
    // Foreign-format shunt data have no writer here: bits 7 and 8 stay clear.
    w.WriteByte(Bits({{1, KsBit(PRIVATE_BooByte, 2)},
                      {2, KsBit(PRIVATE_BooByte, 1)},
                      {4, KsBit(PRIVATE_BooByte, 4)},
                      {5, fContAtHighLim},
                      {6, fContAtLowLim}}));
    w.WriteSingle(PRIVATE_MinContinuousElement);
    w.WriteSingle(PRIVATE_MaxContinuousElement);
    w.WriteSingle(PRIVATE_Vdesired);
    if (v > kHighDesiredAbove) w.WriteSingle(PRIVATE_VdesiredHigh);
  }
  if (v > kRemoteAbove) w.WriteSingle(fremotePercent);
  if (v > kSensAbove) {
    w.WriteSingle(fdVdB);
    w.WriteByte(fOscCnt);
    w.WriteDouble(fprevdel);
  }
  if (v > kInnerLoopAbove)
    w.WriteByte(Bits({{1, CanBeSwitchedInInnerPowerFlowLoop}, {2, KsBit(PRIVATE_BooByte, 5)}}));
  if (v > kTSSAbove) {
    w.WriteByte(Bits({{1, fModelSwitchingDelayInTSS}, {2, fUseSecRegRangeInTSS}}));
    w.WriteInteger(fMaxStepsToMoveInTSS);
    w.WriteInteger(fSecMaxStepsToMoveInTSS);
    for (float d : {fFirstMoveDelayBelowInTSS, fFirstMoveDelayAboveInTSS, fNextMoveDelayBelowInTSS,
                    fNextMoveDelayAboveInTSS, fSecFirstMoveDelayBelowInTSS, fSecFirstMoveDelayAboveInTSS,
                    fSecNextMoveDelayBelowInTSS, fSecNextMoveDelayAboveInTSS, fSecRegMinInTSS, fSecRegMaxInTSS})
      w.WriteSingle(d);
  }
  if (v > kSharingAbove) w.WriteSingle(fVarRegulationSharing);
  if (ReservedSVC(v))
    for (int i = 0; i < 4; ++i) w.WriteSingle(0);
  if (v > kSVCAbove) {
    w.WriteSingle(SVDXc);
    w.WriteSingle(SVDBmaxsh);
    w.WriteSingle(SVDBminsh);
    if (ReservedSVC(v)) w.WriteSingle(0);
    w.WriteSingle(SVDStsbBoolean ? 1.0f : 0.0f);
    for (float x : {SVDBminsb, SVDBmaxsb, SVDVrefmin, SVDVrefmax, SVDdvdb}) w.WriteSingle(x);
    w.WriteByte(fSVCType);
    // A link still pending (its SVC not yet resolved in the case) is written as read.
    const bool linked = SVCControllingShunt && SVCControllingShunt->TheBus;
    const std::int32_t linkBus = linked ? SVCControllingShunt->TheBus->fnum : tempSVDbusnum;
    const std::string linkID = linked ? SVCControllingShunt->fID : tempSVDtheID;
    const bool withLink = v != kLinkTextVersion && (linked || (tempSVDbusnum > 0 && tempSVDtheID != "%%"));
    w.WriteByte(withLink ? 3 : 0);
    if (withLink) {
      w.WriteInteger(linkBus);
      WriteString2(w, linkID);
    }
    w.WriteByte(1);
    w.WriteByte(SVDSTSV);
  }
  if (v > kExpressionAbove) w.WriteString(TheSSCustomControlExpressionName);
  if (v > kGroupAbove) w.WriteString(fVoltageControlGroup ? fVoltageControlGroup->Name() : PRIVATE_VoltageControlGroupName);
  if (v > kExtensionAbove) {
    const std::string fakeID = PRIVATE_FakeGenID.substr(0, 2);
    const bool withFake = !fakeID.empty();
    const bool withOptions = CTGShuntOptions != nullptr;
    std::int64_t len = 1 + (withFake ? UTF8StringSize(fakeID) : 0) + UTF8StringSize(fShuntEMSID) +
                       UTF8StringSize(fShuntEMSType) + 1 + (withOptions ? 18 : 0) + 1 + (v > kGICAbove ? 8 : 0) + 4;
    w.WriteInteger(static_cast<std::int32_t>(len));
    w.WriteByte(Bits({{1, withFake}, {2, withOptions}, {3, v > kGICAbove && fGIC_Scale}}));
    if (withFake) w.WriteUTF8String(fakeID);
    w.WriteUTF8String(fShuntEMSID);
    w.WriteUTF8String(fShuntEMSType);
    w.WriteByte(fCTGConMode);
    if (withOptions) {
      w.WriteBool(CTGShuntOptions->fCTGRegUse);
      w.WriteSingle(CTGShuntOptions->fCTGVHigh);
      w.WriteSingle(CTGShuntOptions->fCTGVlow);
      w.WriteBool(CTGShuntOptions->fCTGMvarUse);
      w.WriteSingle(CTGShuntOptions->fCTGMvarMin);
      w.WriteSingle(CTGShuntOptions->fCTGMvarMax);
    }
    w.WriteByte(fAutoControl);
    if (v > kGICAbove) {
      w.WriteSingle(fGIC_G3Nominal);
      w.WriteSingle(fGIC_NeutralR);
    }
    w.WriteSingle(BreakerDelay);
  }
  finishStreamStore(w);
}

namespace {
// The values a record carries, taken by a shunt already in the case.
void TakeRecordValues(TSwitchedSHunt& to, const TSwitchedSHunt& from) {
  to.fstatus = from.fstatus;
  to.PRIVATE_ConMode = from.PRIVATE_ConMode;
  to.fnblocks = from.fnblocks;
  to.fVHigh = from.fVHigh;
  to.fVLow = from.fVLow;
  to.blocks = from.blocks;
  to.steps = from.steps;
  to.PRIVATE_NomValue = from.PRIVATE_NomValue;
  to.PRIVATE_NomValueG = from.PRIVATE_NomValueG;
  to.fregType = from.fregType;
  to.PRIVATE_BooByte = from.PRIVATE_BooByte;
  to.PRIVATE_Vdesired = from.PRIVATE_Vdesired;
  to.PRIVATE_VdesiredHigh = from.PRIVATE_VdesiredHigh;
  to.PRIVATE_MinContinuousElement = from.PRIVATE_MinContinuousElement;
  to.PRIVATE_MaxContinuousElement = from.PRIVATE_MaxContinuousElement;
  to.fContAtHighLim = from.fContAtHighLim;
  to.fContAtLowLim = from.fContAtLowLim;
  to.fremotePercent = from.fremotePercent;
  to.CanBeSwitchedInInnerPowerFlowLoop = from.CanBeSwitchedInInnerPowerFlowLoop;
  to.fModelSwitchingDelayInTSS = from.fModelSwitchingDelayInTSS;
  to.fUseSecRegRangeInTSS = from.fUseSecRegRangeInTSS;
  to.fMaxStepsToMoveInTSS = from.fMaxStepsToMoveInTSS;
  to.fSecMaxStepsToMoveInTSS = from.fSecMaxStepsToMoveInTSS;
  to.fFirstMoveDelayBelowInTSS = from.fFirstMoveDelayBelowInTSS;
  to.fFirstMoveDelayAboveInTSS = from.fFirstMoveDelayAboveInTSS;
  to.fNextMoveDelayBelowInTSS = from.fNextMoveDelayBelowInTSS;
  to.fNextMoveDelayAboveInTSS = from.fNextMoveDelayAboveInTSS;
  to.fSecFirstMoveDelayBelowInTSS = from.fSecFirstMoveDelayBelowInTSS;
  to.fSecFirstMoveDelayAboveInTSS = from.fSecFirstMoveDelayAboveInTSS;
  to.fSecNextMoveDelayBelowInTSS = from.fSecNextMoveDelayBelowInTSS;
  to.fSecNextMoveDelayAboveInTSS = from.fSecNextMoveDelayAboveInTSS;
  to.fSecRegMinInTSS = from.fSecRegMinInTSS;
  to.fSecRegMaxInTSS = from.fSecRegMaxInTSS;
  to.fVarRegulationSharing = from.fVarRegulationSharing;
  to.SVDXc = from.SVDXc;
  to.SVDBmaxsh = from.SVDBmaxsh;
  to.SVDBminsh = from.SVDBminsh;
  to.SVDStsbBoolean = from.SVDStsbBoolean;
  to.SVDBminsb = from.SVDBminsb;
  to.SVDBmaxsb = from.SVDBmaxsb;
  to.SVDVrefmin = from.SVDVrefmin;
  to.SVDVrefmax = from.SVDVrefmax;
  to.SVDdvdb = from.SVDdvdb;
  to.fSVCType = from.fSVCType;
  to.SVDSTSV = from.SVDSTSV;
  to.TheSSCustomControlExpressionName = from.TheSSCustomControlExpressionName;
  to.PRIVATE_VoltageControlGroupName = from.PRIVATE_VoltageControlGroupName;
  to.PRIVATE_FakeGenID = from.PRIVATE_FakeGenID;
  to.fShuntEMSID = from.fShuntEMSID;
  to.fShuntEMSType = from.fShuntEMSType;
  to.fCTGConMode = from.fCTGConMode;
  to.CTGShuntOptions = from.CTGShuntOptions ? std::make_unique<TCTGShuntOptions>(*from.CTGShuntOptions) : nullptr;
  to.fAutoControl = from.fAutoControl;
  to.fGIC_G3Nominal = from.fGIC_G3Nominal;
  to.fGIC_NeutralR = from.fGIC_NeutralR;
  to.fGIC_Scale = from.fGIC_Scale;
  to.BreakerDelay = from.BreakerDelay;
  to.fRegBus = from.fRegBus;
  to.tempSVDbusnum = from.tempSVDbusnum;
  to.tempSVDtheID = from.tempSVDtheID;
  to.tempSVCFixedShuntObjectID = from.tempSVCFixedShuntObjectID;
  to.PRIVATE_ShuntObjectAreanum = from.PRIVATE_ShuntObjectAreanum;
  to.PRIVATE_ShuntObjectZonenum = from.PRIVATE_ShuntObjectZonenum;
  to.PRIVATE_ShuntObjectBalancingAuthoritynum = from.PRIVATE_ShuntObjectBalancingAuthoritynum;
}
}  // namespace

// Appending decides how a pending SVC link becomes a request of the case; until the case keeps
// its link requests the link stays pending in the shunt (and is written back as read).
TSwitchedSHunt* TSwitchedSHunt::InsertSSFromStream(TKsRecordReader& r, TPowerSystem* ps, bool /*append*/) {
  std::int32_t busNum = 0, regBusNum = 0;
  std::string fakeGenID;
  TKsOwned<TSwitchedSHunt> shunt(new TSwitchedSHunt(r, busNum, regBusNum, fakeGenID));
  shunt->finishStreamLoad(r, nullptr);
  TBus* bus = ps ? ps->PSFindBus(busNum) : nullptr;
  shunt->TheBus = bus;
  shunt->fRegBus = ps ? ps->PSFindBus(regBusNum) : nullptr;
  if (!shunt->fRegBus) shunt->fRegBus = bus;
  if (!bus) return shunt.release();
  if (shunt->PRIVATE_ShuntObjectAreanum == 0) shunt->PRIVATE_ShuntObjectAreanum = bus->fareanum;
  if (shunt->PRIVATE_ShuntObjectBalancingAuthoritynum == 0)
    shunt->PRIVATE_ShuntObjectBalancingAuthoritynum = bus->fBalancingAuthorityNum;
  if (shunt->PRIVATE_ShuntObjectZonenum == 0) shunt->PRIVATE_ShuntObjectZonenum = bus->fzonenum;
  if (TSwitchedSHunt* existing = bus->SShuntFind(shunt->fID)) {
    TakeRecordValues(*existing, *shunt);
    return existing;
  }
  if (!bus->ShuntList) bus->ShuntList = std::make_unique<TSwitchedShuntList>();
  TSwitchedSHunt* kept = shunt.get();
  bus->ShuntList->Add(std::move(shunt));
  return kept;
}

TSwitchedSHunt* TSwitchedSHunt::CreateAndAssignToUsingStream(TPowerSystem* other) const {
  TMemoryStream s;
  TKsRecordWriter w(s, kCaseFileVersion);
  Store(w);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, kCaseFileVersion);
  return InsertSSFromStream(r, other, false);
}
