// The system state file: a snapshot written to disk and read back into a case with the same
// elements. Little-endian, magic 15000, written at version 21; sections of counted records,
// each record naming its element by key (bus numbers, IDs, circuits, names).
//
// A snapshot read from a file starts from the case's present state and takes the file's
// values for the elements the file names: whatever the file does not carry (ratings, flows,
// breakers, study transactions, the other rating-set choices ...) is restored as it was at
// the load, not wiped.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/SystemState.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {

constexpr std::int32_t kStateFileMagic = 15000;
constexpr std::int32_t kStateFileVersion = 21;
constexpr std::int32_t kStateFileGrowth = 100000;
constexpr int kMaxBlocks = 10;

// A two-character identifier: its length (0 to 2) and two characters.
void WriteID(TKsRecordWriter& w, const std::string& id) {
  const std::string t = id.substr(0, 2);
  w.WriteByte(static_cast<std::uint8_t>(t.size()));
  for (std::size_t i = 0; i < 2; ++i) w.WriteByte(i < t.size() ? static_cast<std::uint8_t>(t[i]) : 0);
}
std::string ReadID(TKsRecordReader& r) {
  const std::uint8_t n = r.ReadByte();
  std::string id;
  for (int i = 0; i < 2; ++i) {
    const char c = static_cast<char>(r.ReadByte());
    if (i < n) id += c;
  }
  return id;
}
std::int16_t ReadInt16(TKsRecordReader& r) { return static_cast<std::int16_t>(r.ReadWord()); }

std::int32_t KeyBusNumber(const TPSShuntObject& device) {
  const TBus* bus = device.GetShuntObjectKeyBus();
  return bus ? bus->fnum : 0;
}
std::int32_t BusNumber(const TBus* bus) { return bus ? bus->fnum : 0; }

void Log(const std::string& text) { AddToMessageLogWithColors(text, clBlack, clWhite, false); }
std::string LogText(const char* key) { return GetLOGCaption("PwrSys", key); }

// The state of an element in one of the snapshot's lists, found by the element.
template <class TState, class TElement>
class TStateIndex {
 public:
  TStateIndex(std::vector<TState>& list, TElement* TState::*member) : list_(list) {
    for (std::size_t i = 0; i < list.size(); ++i) index_[list[i].*member] = i;
  }
  TState* Find(const TElement* element) {
    auto it = index_.find(element);
    return it == index_.end() ? nullptr : &list_[it->second];
  }

 private:
  std::vector<TState>& list_;
  std::unordered_map<const TElement*, std::size_t> index_;
};

}  // namespace

// ---- Writing

void TSystemState::WriteToStream(std::string& fileName) const {
  // Only the file's own name counts: a dot in a folder name is no extension.
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos) fileName = Trim(fileName) + ".bin";
  TBufferedMemoryStream ms(kStateFileGrowth);
  TKsRecordWriter w(ms, kStateFileVersion);
  w.WriteInteger(kStateFileMagic);
  w.WriteInteger(kStateFileVersion);
  w.WriteSingle(fMinSVolt);
  w.WriteSingle(fMinIVolt);
  auto count = [&](std::size_t n) { w.WriteInteger(static_cast<std::int32_t>(n)); };

  count(HdBusState.size());
  for (const TBusState& s : HdBusState) {
    w.WriteInteger(s.thebus->fnum);
    w.WriteInteger(s.IslandNum);
    w.WriteWord(static_cast<std::uint16_t>(s.cat));
    w.WriteSingle(static_cast<float>(s.Volt));
    w.WriteSingle(static_cast<float>(s.angle));
    w.WriteSingle(s.MWMarginalCost);
    w.WriteByte(s.Status);
    w.WriteSingle(s.BLMW);
    w.WriteByte(0);
    w.WriteInteger(0);
    w.WriteByte(0);
    w.WriteByte(s.BooByte);
    w.WriteBool(s.RegSlave);
    w.WriteSingle(s.G);
    w.WriteSingle(s.BCap);
    ms.CheckBufferSize();
  }
  count(HdGenState.size());
  for (const TGenState& s : HdGenState) {
    w.WriteInteger(KeyBusNumber(*s.thegen));
    WriteID(w, s.thegen->ID());
    w.WriteInteger(BusNumber(s.RegBus));
    w.WriteByte(s.status);
    w.WriteSingle(s.mw);
    w.WriteSingle(s.mvr);
    w.WriteSingle(s.VSet);
    w.WriteBool(s.agcable);
    w.WriteBool(s.avrable);
    w.WriteSingle(s.XLineDropComp);
    w.WriteByte(s.UseLineDropComp);
    w.WriteSingle(s.EDLossSensitivity);
    w.WriteSingle(s.maxvar);
    w.WriteSingle(s.minvar);
    w.WriteBool(s.UseCapCurve);
    const int points = s.varlim ? s.varlim->Count() : 0;
    w.WriteInteger(points);
    for (int i = 0; i < points; ++i) {
      const TGenVarLim* p = s.varlim->Item(i);
      w.WriteSingle(p->fmw);
      w.WriteSingle(p->fminvar);
      w.WriteSingle(p->fmaxvar);
    }
    w.WriteSingle(s.maxMW);
    w.WriteSingle(s.minMW);
    w.WriteSingle(s.parfac);
    ms.CheckBufferSize();
  }
  count(HdLoadState.size());
  for (const TLoadState& s : HdLoadState) {
    w.WriteInteger(KeyBusNumber(*s.theload));
    WriteID(w, s.theload->ID());
    w.WriteByte(s.status);
    for (float v : {s.smw, s.smvr, s.imw, s.imvr, s.zmw, s.zmvr, s.mwscale, s.mvrscale}) w.WriteSingle(v);
    w.WriteBool(s.LoadAGCAble);
    w.WriteSingle(s.MaxLoadMW);
    w.WriteSingle(s.MinLoadMW);
    w.WriteSingle(s.DistMWInput);
    w.WriteSingle(s.DistMvarInput);
    w.WriteByte(s.DistStatus);
  }
  count(HdShuntState.size());
  for (const TSwitchedShuntState& s : HdShuntState) {
    w.WriteInteger(KeyBusNumber(*s.theShunt));
    WriteID(w, s.theShunt->ID());
    w.WriteByte(s.ssStatus);
    w.WriteSingle(s.ssNomValue);
    w.WriteSingle(s.ssNomValueG);
    w.WriteByte(static_cast<std::uint8_t>(s.ssConMode));
    const int n = std::min<int>(s.ssnblocks, kMaxBlocks);
    w.WriteByte(static_cast<std::uint8_t>(n));
    for (int k = 1; k <= n; ++k) {
      w.WriteSingle(s.ssblocks[static_cast<std::size_t>(k)]);
      w.WriteInteger(s.sssteps[static_cast<std::size_t>(k)]);
    }
    for (float v : {s.ssVHigh, s.ssVLow, s.ssMinContinuousElement, s.ssMaxContinuousElement, s.ssVdesired,
                    s.ssVdesiredHigh})
      w.WriteSingle(v);
    w.WriteBool(s.ssUseContinuousElement);
    w.WriteBool(s.ssAllOrNothing);
    w.WriteBool(s.ssUseVdesiredHigh);
    w.WriteByte(static_cast<std::uint8_t>((s.ssContAtHighLim ? 1 : 0) | (s.ssContAtLowLim ? 2 : 0)));
  }
  count(HdLineShuntState.size());
  for (const TLineShuntState& s : HdLineShuntState) {
    const TTRLine* l = s.thelineShunt->theLine;
    w.WriteInteger(l ? BusNumber(l->pfbs) : 0);
    w.WriteInteger(l ? BusNumber(l->ptbs) : 0);
    WriteID(w, l ? l->circuit : std::string());
    w.WriteBool(s.thelineShunt->ShuntAtFromBus());
    WriteID(w, s.thelineShunt->getID());
    w.WriteByte(s.status);
    w.WriteSingle(s.g);
    w.WriteSingle(s.b);
    ms.CheckBufferSize();
  }
  count(HdLineState.size());
  for (const TLineState& s : HdLineState) {
    w.WriteInteger(BusNumber(s.theline->pfbs));
    w.WriteInteger(BusNumber(s.theline->ptbs));
    WriteID(w, s.theline->circuit);
    w.WriteByte(s.Status);
    w.WriteSingle(s.taprat);
    w.WriteSingle(s.phase);
    w.WriteByte(s.LocalControlMode);
    w.WriteSingle(s.reghigh);
    w.WriteSingle(s.reglow);
    w.WriteByte(s.LineByPass);
    w.WriteSingle(s.SeriesCapX);
    w.WriteSingle(s.LineDropCompX);
    w.WriteBool(s.UseLineDropComp);
    w.WriteDouble(s.Sense);
    w.WriteBool(s.DidCalcSense);
    ms.CheckBufferSize();
  }
  count(HdAreaState.size());
  for (const TAreaState& s : HdAreaState) {
    w.WriteInteger(s.TheArea->fnum);
    w.WriteSingle(s.UnspecifiedMW);
    w.WriteSingle(s.MWScale);
    w.WriteSingle(s.MVRScale);
    w.WriteByte(static_cast<std::uint8_t>(s.ControlStatus));
    w.WriteSingle(s.LossPercent);
    w.WriteInteger(BusNumber(s.Slack));
    w.WriteString(s.IGAreaSlackIGName);
    w.WriteBool(s.AutoShunt);
    w.WriteBool(s.AutoXF);
  }
  count(HdDCLineState.size());
  for (const TDCLineState& s : HdDCLineState) {
    w.WriteInteger(BusNumber(s.thedcline->pRBus));
    w.WriteInteger(BusNumber(s.thedcline->pIBus));
    w.WriteByte(static_cast<std::uint8_t>(s.thedcline->TheID));
    w.WriteByte(s.status);
    w.WriteByte(s.MDC);
    for (float v : {s.SetVL, s.VSCHD, s.RDC, s.RComp, s.RTAP, s.ITAP}) w.WriteSingle(v);
    w.WriteDouble(s.alpha);
    w.WriteDouble(s.gamma);
  }
  count(HdMultiTerminalDCState.size());
  for (const TMultiTerminalDCState& s : HdMultiTerminalDCState) {
    w.WriteWord(static_cast<std::uint16_t>(s.MTDCRec->Num));
    // A variant holding a 32-bit integer: tag 3, padding, the value, padding.
    w.WriteWord(3);
    for (int i = 0; i < 6; ++i) w.WriteByte(0);
    w.WriteInteger(s.OriginalVConv);
    for (int i = 0; i < 12; ++i) w.WriteByte(0);
    w.WriteByte(s.MTDCMode);
    w.WriteByte(s.MTDCStatus);
    for (const TMTDCConverterState& c : s.theConvState) {
      w.WriteInteger(std::max(0, BusNumber(c.theconverter->ACBus)));
      w.WriteSingle(c.OriginalSetVL);
      w.WriteSingle(c.FiringAngle);
      w.WriteSingle(c.Tap);
      w.WriteByte(c.ConvStatus);
    }
    w.WriteInteger(-1);
  }
  count(HDLimitSetState.size());
  for (const TLimitSetState& s : HDLimitSetState) {
    w.WriteString(s.TheLimitSet->Name);
    w.WriteByte(s.LineRateSet);
    w.WriteByte(s.InterfaceRateSet);
  }
  count(TavOptStringList.size());
  for (std::size_t i = 0; i < TavOptStringList.size(); ++i) {
    const TSGFieldTypeBusLoc* f = TavOptFieldList.item(static_cast<int>(i));
    w.WriteString(TavOptStringList[i]);
    w.WriteWord(static_cast<std::uint16_t>(f ? f->TheField : 0));
    w.WriteInteger(f ? f->busloc : 0);
  }
  count(HdSuperAreaState.size());
  for (const TSuperAreaState& s : HdSuperAreaState) {
    const std::string& name = s.theSuperArea->fname;
    w.WriteInteger(static_cast<std::int32_t>(name.size()));
    for (char c : name) w.WriteByte(static_cast<std::uint8_t>(c));
    w.WriteByte(static_cast<std::uint8_t>(s.ControlStatus));
    w.WriteBool(s.UseAreaPartFactors);
    w.WriteBool(s.ForceED);
    w.WriteSingle(s.MWScale);
    w.WriteSingle(s.MVRScale);
    w.WriteSingle(s.LossPercent);
  }
  count(HdSubstationState.size());
  for (const TSubstationState& s : HdSubstationState) {
    w.WriteInteger(s.theSubstation->fnum);
    w.WriteSingle(s.fGICDCGroundVolt);
    w.WriteSingle(s.fGICDCNeutralVolt);
    w.WriteSingle(s.fGICGroundOhms);
  }
  count(HdVSCDCLineState.size());
  for (const TVSCDCLineState& s : HdVSCDCLineState) {
    w.WriteString(s.theVSCDCLine->fName);
    w.WriteByte(s.status);
    for (std::uint8_t v : {s.fconMDC, s.tconMDC, s.fconMACDC, s.tconMACDC}) w.WriteByte(v);
    for (float v : {s.fACConvSetPoint, s.tACConvSetPoint, s.fDCSetPoint, s.tDCSetPoint}) w.WriteSingle(v);
  }
  ms.TruncateAndSaveToFile(fileName);
}

// ---- Reading

std::unique_ptr<TSystemState> TSystemState::Load(TPowerSystem& ps, const std::string& fileName) {
  auto refuse = [](const char* key) {
    ShowMessageDialog(GetMSGCaption("PwrSys", key), mtError, mbOK, 0, mrOk, true);
    return std::unique_ptr<TSystemState>();
  };
  if (!FileExists(fileName)) return refuse("KsT_Msg_ThefileyouspecifieddoesnotexistsAsystemstatecouldn");
  TMemoryStream ms;
  try {
    ms.LoadFromFile(fileName);
  } catch (const Exception&) {
    return refuse("KsT_Msg_ThefileyouspecifieddoesnotexistsAsystemstatecouldn");
  }
  if (ms.Size() < 8) return refuse("KsT_Msg_ThestatefileyouhavespecifiedisinvalidItcouldnotbel");
  ms.SetPosition(0);
  TKsRecordReader header(ms, 0);
  if (header.ReadInteger() != kStateFileMagic)
    return refuse("KsT_Msg_ThestatefileyouhavespecifiedisinvalidItcouldnotbel");
  const std::int32_t version = header.ReadInteger();
  if (version > kStateFileVersion)
    return refuse("KsT_Msg_Youareattemptingtoreadasystemstatefilethatisnewert");
  Log(LogText("KsT_Log_Nowloadingsystemstatefromdisk"));
  // Everything the file does not name keeps the case's present values.
  auto state = std::make_unique<TSystemState>(ps, false);
  state->StoreStates(false);
  state->ReadFromStream(ms, version);
  return state;
}

void TSystemState::ReadFromStream(TStream& s, std::int32_t version) {
  TKsRecordReader r(s, version);
  TPowerSystem& ps = ps_;
  try {
    fMinSVolt = r.ReadSingle();
    fMinIVolt = r.ReadSingle();

    TStateIndex<TBusState, TBus> buses(HdBusState, &TBusState::thebus);
    for (std::int32_t n = r.ReadCount32(25); n > 0; --n) {
      const std::int32_t num = r.ReadInteger();
      TBusState v;
      v.IslandNum = r.ReadInteger();
      v.cat = ReadInt16(r);
      v.Volt = r.ReadSingle();
      v.angle = r.ReadSingle();
      v.MWMarginalCost = r.ReadSingle();
      const bool hasStatus = version >= 3;
      if (hasStatus) v.Status = r.ReadByte();
      v.BLMW = r.ReadSingle();
      r.Skip(5);
      if (version >= 3) r.Skip(1);
      const bool hasFlags = version >= 13;
      if (hasFlags) {
        v.BooByte = r.ReadByte();
        v.RegSlave = r.ReadBool();
      }
      v.G = r.ReadSingle();
      v.BCap = r.ReadSingle();
      TBusState* st = buses.Find(ps.PSFindBus(num));
      if (!st) {
        Log(LogText("KsT_Log_ErrorinstatefileBusnotfound:1") + IntToStrWidth(num, -1) +
            LogText("KsT_Log_ErrorinstatefileBusnotfound:2"));
        continue;
      }
      st->IslandNum = v.IslandNum;
      st->cat = v.cat;
      st->Volt = v.Volt;
      st->angle = v.angle;
      st->MWMarginalCost = v.MWMarginalCost;
      if (hasStatus) st->Status = v.Status;
      st->BLMW = v.BLMW;
      if (hasFlags) {
        st->BooByte = v.BooByte;
        st->RegSlave = v.RegSlave;
      }
      st->G = v.G;
      st->BCap = v.BCap;
    }

    TStateIndex<TGenState, TGen> gens(HdGenState, &TGenState::thegen);
    for (std::int32_t n = r.ReadCount32(30); n > 0; --n) {
      const std::int32_t busNum = r.ReadInteger();
      const std::string id = ReadID(r);
      const std::int32_t regNum = r.ReadInteger();
      TGenState v;
      v.status = r.ReadByte();
      v.mw = r.ReadSingle();
      v.mvr = r.ReadSingle();
      v.VSet = r.ReadSingle();
      v.agcable = r.ReadBool();
      v.avrable = r.ReadBool();
      if (version >= 6) r.Skip(5);  // line-drop compensation: kept as the case has it
      v.EDLossSensitivity = r.ReadSingle();
      const bool hasVars = version >= 16;
      std::vector<std::array<float, 3>> curve;
      if (hasVars) {
        v.maxvar = r.ReadSingle();
        v.minvar = r.ReadSingle();
        v.UseCapCurve = r.ReadBool();
        const std::int32_t points = r.ReadCount32(12);
        for (std::int32_t k = 0; k < points; ++k) {
          const float mw = r.ReadSingle(), minv = r.ReadSingle(), maxv = r.ReadSingle();
          curve.push_back({mw, minv, maxv});
        }
      }
      v.maxMW = r.ReadSingle();
      v.minMW = r.ReadSingle();
      const bool hasParfac = version >= 17;
      if (hasParfac) v.parfac = r.ReadSingle();
      TGenState* st = gens.Find(ps.FindGen(busNum, id));
      if (!st) {
        Log(LogText("KsT_Log_ErrorinstatefileGenatbusnotfound:1") + Trim(id) +
            LogText("KsT_Log_ErrorinstatefileGenatbusnotfound:2") + IntToStrWidth(busNum, -1) +
            LogText("KsT_Log_ErrorinstatefileGenatbusnotfound:3"));
        continue;
      }
      st->RegBus = regNum != 0 ? ps.PSFindBus(regNum) : nullptr;
      st->status = v.status;
      st->mw = v.mw;
      st->mvr = v.mvr;
      st->VSet = v.VSet;
      st->agcable = v.agcable;
      st->avrable = v.avrable;
      st->EDLossSensitivity = v.EDLossSensitivity;
      if (hasVars) {
        st->maxvar = v.maxvar;
        st->minvar = v.minvar;
        st->UseCapCurve = v.UseCapCurve;
        st->varlim.reset();
        if (!curve.empty()) {
          st->varlim = std::make_unique<TGenVarLimList>();
          for (const auto& p : curve)
            st->varlim->AddCapabilityPoint(TKsOwned<TGenVarLim>(new TGenVarLim(st->thegen, p[0], p[1], p[2])));
        }
      } else {
        st->UseCapCurve = false;
        st->varlim.reset();
      }
      st->maxMW = v.maxMW;
      st->minMW = v.minMW;
      if (hasParfac) st->parfac = v.parfac;
    }

    TStateIndex<TLoadState, TBusLoad> loads(HdLoadState, &TLoadState::theload);
    for (std::int32_t n = r.ReadCount32(48); n > 0; --n) {
      const std::int32_t busNum = r.ReadInteger();
      const std::string id = ReadID(r);
      TLoadState v;
      v.status = r.ReadByte();
      for (float* f : {&v.smw, &v.smvr, &v.imw, &v.imvr, &v.zmw, &v.zmvr, &v.mwscale, &v.mvrscale})
        *f = r.ReadSingle();
      if (version >= 17) {
        v.LoadAGCAble = r.ReadBool();
        v.MaxLoadMW = r.ReadSingle();
        v.MinLoadMW = r.ReadSingle();
      }
      v.DistMWInput = r.ReadSingle();
      v.DistMvarInput = r.ReadSingle();
      v.DistStatus = r.ReadByte();
      TLoadState* st = loads.Find(ps.FindLoadByBusNum(busNum, id));
      if (!st) {
        Log(LogText("KsT_Log_ErrorinstatefileLoadatbusnotfound:1") + id +
            LogText("KsT_Log_ErrorinstatefileLoadatbusnotfound:2") + IntToStrWidth(busNum, -1) +
            LogText("KsT_Log_ErrorinstatefileLoadatbusnotfound:3"));
        continue;
      }
      if (version < 17) {
        v.LoadAGCAble = st->LoadAGCAble;
        v.MaxLoadMW = st->MaxLoadMW;
        v.MinLoadMW = st->MinLoadMW;
      }
      v.theload = st->theload;
      *st = v;
    }

    if (version >= 10) {
      TStateIndex<TSwitchedShuntState, TSwitchedSHunt> shunts(HdShuntState, &TSwitchedShuntState::theShunt);
      for (std::int32_t n = r.ReadCount32(17); n > 0; --n) {
        const std::int32_t busNum = r.ReadInteger();
        const std::string id = ReadID(r);
        TSwitchedShuntState v;
        v.ssStatus = r.ReadByte();
        v.ssNomValue = r.ReadSingle();
        v.ssNomValueG = r.ReadSingle();
        v.ssConMode = static_cast<std::int8_t>(r.ReadByte());
        const bool hasBlocks = version >= 17;
        if (hasBlocks) {
          const std::uint8_t blocks = r.ReadByte();
          for (int k = 1; k <= blocks; ++k) {
            const float size = r.ReadSingle();
            const std::int32_t steps = r.ReadInteger();
            if (k > kMaxBlocks) continue;
            v.ssblocks[static_cast<std::size_t>(k)] = size;
            v.sssteps[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(steps);
          }
          v.ssnblocks = static_cast<std::uint8_t>(std::min<int>(blocks, kMaxBlocks));
          for (float* f : {&v.ssVHigh, &v.ssVLow, &v.ssMinContinuousElement, &v.ssMaxContinuousElement,
                           &v.ssVdesired, &v.ssVdesiredHigh})
            *f = r.ReadSingle();
          v.ssUseContinuousElement = r.ReadBool();
          v.ssAllOrNothing = r.ReadBool();
          v.ssUseVdesiredHigh = r.ReadBool();
        }
        std::uint8_t flags = 0;
        if (version >= 19) flags = r.ReadByte();
        TSwitchedShuntState* st = shunts.Find(ps.findSwitchedShunt(busNum, id, true));
        if (!st) continue;
        st->ssStatus = v.ssStatus;
        st->ssNomValue = v.ssNomValue;
        st->ssNomValueG = v.ssNomValueG;
        st->ssConMode = v.ssConMode;
        if (hasBlocks) {
          st->ssnblocks = v.ssnblocks;
          st->ssblocks = v.ssblocks;
          st->sssteps = v.sssteps;
          st->ssVHigh = v.ssVHigh;
          st->ssVLow = v.ssVLow;
          st->ssMinContinuousElement = v.ssMinContinuousElement;
          st->ssMaxContinuousElement = v.ssMaxContinuousElement;
          st->ssVdesired = v.ssVdesired;
          st->ssVdesiredHigh = v.ssVdesiredHigh;
          st->ssUseContinuousElement = v.ssUseContinuousElement;
          st->ssAllOrNothing = v.ssAllOrNothing;
          st->ssUseVdesiredHigh = v.ssUseVdesiredHigh;
        }
        if (version >= 19) {
          st->ssContAtHighLim = (flags & 1) != 0;
          st->ssContAtLowLim = (flags & 2) != 0;
        }
      }
    }

    TStateIndex<TLineShuntState, TLineShunts> lineShunts(HdLineShuntState, &TLineShuntState::thelineShunt);
    for (std::int32_t n = r.ReadCount32(24); n > 0; --n) {
      const std::int32_t from = r.ReadInteger(), to = r.ReadInteger();
      const std::string circuit = ReadID(r);
      const bool atFrom = r.ReadBool();
      const std::string id = ReadID(r);
      const std::uint8_t status = r.ReadByte();
      const float g = r.ReadSingle(), b = r.ReadSingle();
      TTRLine* line = ps.FindLineFast(from, to, circuit);
      TLineShuntState* st = line ? lineShunts.Find(line->GetLineShunt(id, atFrom)) : nullptr;
      if (!st) continue;
      st->status = status;
      st->g = g;
      st->b = b;
    }

    TStateIndex<TLineState, TTRLine> lines(HdLineState, &TLineState::theline);
    for (std::int32_t n = r.ReadCount32(37); n > 0; --n) {
      const std::int32_t from = r.ReadInteger(), to = r.ReadInteger();
      const std::string circuit = ReadID(r);
      TLineState v;
      v.Status = r.ReadByte();
      v.taprat = r.ReadSingle();
      v.phase = r.ReadSingle();
      std::uint8_t mode = 0;
      if (version >= 4) mode = r.ReadByte();
      if (version >= 15) {
        v.reghigh = r.ReadSingle();
        v.reglow = r.ReadSingle();
      }
      if (version >= 5) v.LineByPass = r.ReadByte();
      v.SeriesCapX = r.ReadSingle();
      v.LineDropCompX = r.ReadSingle();
      v.UseLineDropComp = r.ReadBool();
      v.Sense = r.ReadDouble();
      v.DidCalcSense = r.ReadBool();
      TLineState* st = lines.Find(ps.FindLineFast(from, to, circuit));
      if (!st) {
        Log(LogText("KsT_Log_ErrorinstatefileLinefrombustobusnotfound:1") + IntToStrWidth(from, -1) +
            LogText("KsT_Log_ErrorinstatefileLinefrombustobusnotfound:2") + IntToStrWidth(to, -1) +
            LogText("KsT_Log_ErrorinstatefileLinefrombustobusnotfound:3"));
        continue;
      }
      st->Status = v.Status;
      st->taprat = v.taprat;
      st->phase = v.phase;
      if (version >= 4) st->LocalControlMode = mode >= 3 ? static_cast<std::uint8_t>(xflcmNone) : mode;
      if (version >= 15) {
        st->reghigh = v.reghigh;
        st->reglow = v.reglow;
      }
      if (version >= 5) st->LineByPass = v.LineByPass;
      st->SeriesCapX = v.SeriesCapX;
      st->LineDropCompX = v.LineDropCompX;
      st->UseLineDropComp = v.UseLineDropComp;
      st->Sense = v.Sense;
      st->DidCalcSense = v.DidCalcSense;
    }

    TStateIndex<TAreaState, TArea> areas(HdAreaState, &TAreaState::TheArea);
    for (std::int32_t n = r.ReadCount32(26); n > 0; --n) {
      const std::int32_t num = r.ReadInteger();
      TAreaState v;
      v.UnspecifiedMW = r.ReadSingle();
      v.MWScale = r.ReadSingle();
      v.MVRScale = r.ReadSingle();
      if (version >= 2) v.ControlStatus = static_cast<TAreaControl>(r.ReadByte());
      v.LossPercent = r.ReadSingle();
      const std::int32_t slackNum = r.ReadInteger();
      v.IGAreaSlackIGName = r.ReadString();
      v.AutoShunt = r.ReadBool();
      v.AutoXF = r.ReadBool();
      TAreaState* st = areas.Find(ps.FindArea(num));
      if (!st) {
        Log(LogText("KsT_Log_ErrorinstatefileAreanotfound:1") + IntToStrWidth(num, -1) +
            LogText("KsT_Log_ErrorinstatefileAreanotfound:2"));
        continue;
      }
      if (version < 2) v.ControlStatus = st->ControlStatus;
      v.TheArea = st->TheArea;
      v.Slack = slackNum != 0 ? ps.PSFindBus(slackNum) : nullptr;
      if (v.ControlStatus > acIGASlack) v.ControlStatus = acNoControl;
      *st = v;
    }

    if (version >= 11) {
      TStateIndex<TDCLineState, TDCLine> dcLines(HdDCLineState, &TDCLineState::thedcline);
      for (std::int32_t n = r.ReadCount32(43); n > 0; --n) {
        const std::int32_t rect = r.ReadInteger(), inv = r.ReadInteger();
        const char id = static_cast<char>(r.ReadByte());
        TDCLineState v;
        if (version >= 15) v.status = r.ReadByte();
        v.MDC = r.ReadByte();
        for (float* f : {&v.SetVL, &v.VSCHD, &v.RDC, &v.RComp, &v.RTAP, &v.ITAP}) *f = r.ReadSingle();
        v.alpha = r.ReadDouble();
        v.gamma = r.ReadDouble();
        TDCLineState* st = dcLines.Find(ps.FindDCLine(rect, inv, std::string(1, id)));
        if (!st) {
          Log(LogText("KsT_Log_ErrorinstatefileDCLinenotfound:1") + IntToStrWidth(rect, -1) + " " + IntToStrWidth(inv, -1) +
              " " + std::string(1, id) + LogText("KsT_Log_ErrorinstatefileDCLinenotfound:2"));
          continue;
        }
        if (version < 15) v.status = st->status;
        v.thedcline = st->thedcline;
        *st = v;
      }

      TStateIndex<TMultiTerminalDCState, TMultiTerminalDC> mtdc(HdMultiTerminalDCState,
                                                               &TMultiTerminalDCState::MTDCRec);
      for (std::int32_t n = r.ReadCount32(32); n > 0; --n) {
        const std::int16_t num = ReadInt16(r);
        r.Skip(8);  // the variant's tag and padding
        const std::int32_t vconv = r.ReadInteger();
        r.Skip(12);
        const std::uint8_t mode = r.ReadByte(), status = r.ReadByte();
        TMultiTerminalDCState* st = mtdc.Find(ps.FindMultiTerminalDCByRecordNum(num));
        if (st) {
          st->OriginalVConv = vconv;
          st->MTDCMode = mode;
          st->MTDCStatus = status;
        }
        for (;;) {
          const std::int32_t acBus = r.ReadInteger();
          if (acBus == -1) break;
          TMTDCConverterState c;
          c.OriginalSetVL = r.ReadSingle();
          c.FiringAngle = r.ReadSingle();
          c.Tap = r.ReadSingle();
          c.ConvStatus = r.ReadByte();
          if (!st) continue;
          const TMTDCConverter* conv = st->MTDCRec->ConverterList.FindConverterByBusNum(acBus);
          for (TMTDCConverterState& mine : st->theConvState)
            if (conv && mine.theconverter == conv) {
              c.theconverter = mine.theconverter;
              mine = c;
            }
        }
      }
    }

    if (version >= 12) {
      TStateIndex<TLimitSetState, TLimitSet> limitSets(HDLimitSetState, &TLimitSetState::TheLimitSet);
      for (std::int32_t n = r.ReadCount32(4); n > 0; --n) {
        const std::string name = r.ReadString();
        const std::uint8_t line = r.ReadByte(), iface = r.ReadByte();
        if (TLimitSetState* st = limitSets.Find(ps.LimitSetFind(name))) {
          st->LineRateSet = line;
          st->InterfaceRateSet = iface;
        }
      }
    }

    if (version >= 18) {
      TavOptFieldList.Clear();
      TavOptStringList.clear();
      for (std::int32_t n = r.ReadCount32(8); n > 0; --n) {
        std::string value = r.ReadString();
        const std::int16_t field = ReadInt16(r);
        const std::int32_t location = r.ReadInteger();
        TavOptFieldList.addfield(field, location);
        TavOptStringList.push_back(std::move(value));
      }
    }

    if (version >= 14) {
      TStateIndex<TSuperAreaState, TSuperArea> superAreas(HdSuperAreaState, &TSuperAreaState::theSuperArea);
      for (std::int32_t n = r.ReadCount32(19); n > 0; --n) {
        const std::int32_t len = r.ReadCount32(1);
        std::string name;
        for (std::int32_t i = 0; i < len; ++i) name += static_cast<char>(r.ReadByte());
        TSuperAreaState v;
        v.ControlStatus = static_cast<TAreaControl>(r.ReadByte());
        v.UseAreaPartFactors = r.ReadBool();
        v.ForceED = r.ReadBool();
        v.MWScale = r.ReadSingle();
        v.MVRScale = r.ReadSingle();
        v.LossPercent = r.ReadSingle();
        TSuperAreaState* st = superAreas.Find(ps.SuperAreaFind(name));
        if (!st) {
          Log(LogText("KsT_Log_ErrorinstatefileAreanotfound:1") + name +
              LogText("KsT_Log_ErrorinstatefileAreanotfound:2"));
          continue;
        }
        v.theSuperArea = st->theSuperArea;
        if (v.ControlStatus > acIGASlack) v.ControlStatus = acNoControl;
        *st = v;
      }
    }

    if (version >= 20) {
      TStateIndex<TSubstationState, TSubstation> subs(HdSubstationState, &TSubstationState::theSubstation);
      for (std::int32_t n = r.ReadCount32(16); n > 0; --n) {
        const std::int32_t num = r.ReadInteger();
        TSubstationState v;
        v.fGICDCGroundVolt = r.ReadSingle();
        v.fGICDCNeutralVolt = r.ReadSingle();
        v.fGICGroundOhms = r.ReadSingle();
        if (TSubstationState* st = subs.Find(ps.FindSub(num))) {
          v.theSubstation = st->theSubstation;
          *st = v;
        }
      }
    }

    if (version >= 21) {
      TStateIndex<TVSCDCLineState, TVSCDCLine> vsc(HdVSCDCLineState, &TVSCDCLineState::theVSCDCLine);
      for (std::int32_t n = r.ReadCount32(23); n > 0; --n) {
        const std::string name = r.ReadString();
        TVSCDCLineState v;
        v.status = r.ReadByte();
        v.fconMDC = r.ReadByte();
        v.tconMDC = r.ReadByte();
        v.fconMACDC = r.ReadByte();
        v.tconMACDC = r.ReadByte();
        for (float* f : {&v.fACConvSetPoint, &v.tACConvSetPoint, &v.fDCSetPoint, &v.tDCSetPoint}) *f = r.ReadSingle();
        if (v.fconMDC > 2) v.fconMDC = 0;
        if (v.tconMDC > 2) v.tconMDC = 0;
        if (v.fconMACDC > 1) v.fconMACDC = 0;
        if (v.tconMACDC > 1) v.tconMACDC = 0;
        TVSCDCLine* line = nullptr;
        for (const auto& l : ps.VSCDCLines)
          if (l->fName == name) line = l.get();
        TVSCDCLineState* st = vsc.Find(line);
        if (!st) {
          Log(LogText("KsT_LOG_ERRORINSTATEFILEVSCDCLINENOTFOUND:1:1") + name +
              LogText("KsT_LOG_ERRORINSTATEFILEVSCDCLINENOTFOUND:2"));
          continue;
        }
        v.theVSCDCLine = st->theVSCDCLine;
        *st = v;
      }
    }
  } catch (const EReadError&) {
    // A file that ends early keeps what was read before its end.
  }
}
