// The tags of the case options section in the writer's order, the numbers of older files that
// only the reader knows, and the rules of the tags that are more than a stored value.
#include <algorithm>
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/BusGroup.h"
#include "case/groups/Zone.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SuperArea.h"
#include "caseio/options/CaseOptionTagTable.h"
#include "caseio/options/CaseOptionsSection.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/SmallHelpers.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/ScheduleOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SmallOptionSets.h"
#include "objects/options/SolutionOptions.h"
#include "objects/options/TopologyOptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogQueue.h"

namespace ks_caseoptions {

template <auto Mem>
TRef Topo(TCtx&) {
  return MakeRef(&(TPOptions().*Mem));
}

namespace {
constexpr const char* kUnit = "CaseOptions";
using Sol = TTavSolutionDefaults;
using Env = TTavEnvironmentDefaults;

TValue ReadAs(TKsRecordReader& r, const TTag& t) { return ReadWire(r, t.Wire); }
void Store(TCtx& c, const TTag& t, double v) {
  TValue value;
  value.Num = v;
  Put(t.Ref(c), value);
}

// ---- Value corrections on reading
void ReadLowBit(TCtx& c, TKsRecordReader& r, const TTag& t) {
  Store(c, t, static_cast<double>(ToInt64(ReadAs(r, t).Num) & 1));
}
void ReadClockStyle(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const double v = ReadAs(r, t).Num;
  Store(c, t, v == 1 ? 2 : v);
}
template <int Max, int Above>
void ReadClampedTo(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const double v = ReadAs(r, t).Num;
  Store(c, t, v > Max ? Above : (v < 0 ? 0 : v));
}
void ReadTwoCharacters(TCtx& c, TKsRecordReader& r, const TTag& t) {
  TValue v = ReadAs(r, t);
  if (v.Text.size() > 2) v.Text.resize(2);
  Put(t.Ref(c), v);
}
// Control type 5 is unknown to files below 338.
void WriteControlType(TCtx& c, TKsRecordWriter& w, const TTag& t) {
  const std::int64_t v = ToInt64(Get(t.Ref(c)).Num);
  w.WriteByte(static_cast<std::uint8_t>(v == 5 && c.Version < 338 ? 0 : v & 0xFF));
}
void ReadControlType(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const double v = ReadAs(r, t).Num;
  Store(c, t, v >= 0 && v <= 5 ? v : 0);
}
void WriteConsolidation(TCtx& c, TKsRecordWriter& w, const TTag& t) {
  w.WriteByte(c.Version <= 196 ? 0 : static_cast<std::uint8_t>(ToInt64(Get(t.Ref(c)).Num) & 0xFF));
}
void ReadConsolidation(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const double v = ReadAs(r, t).Num;
  Store(c, t, c.Version <= 196 ? 0 : v);
}
void WriteMWPerSegmentRounded(TCtx&, TKsRecordWriter& w, const TTag&) {
  const double rounded = std::round(TOPFDefaults::Live.MWPerSegment);
  w.WriteWord(static_cast<std::uint16_t>(ToInt64(std::clamp(rounded, 1.0, 32767.0)) & 0xFFFF));
}
template <auto Mem>
bool Not1000(const TCtx&) {
  return TOPFDefaults::Live.*Mem != 1000;
}
bool ReleaseChanged(const TCtx&) {
  return TOPFDefaults::Live.LineMVARelease != 75 || TOPFDefaults::Live.IntMWRelease != 75;
}
void ReadDCPFMode(TCtx& c, TKsRecordReader& r, const TTag& t) { c.Case.SetDCPFMode(ReadAs(r, t).Num != 0, false); }
void ReadLinearCalcMethod(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const double v = ReadAs(r, t).Num;
  Store(c, t, v >= 0 && v <= 2 ? v : 1);
}
// Two flags in one byte: first + 2 x second.
template <auto First, auto Second>
void WritePair(TCtx&, TKsRecordWriter& w, const TTag&) {
  w.WriteByte(static_cast<std::uint8_t>((Sol::Live.*First ? 1 : 0) + (Sol::Live.*Second ? 2 : 0)));
}
template <auto First, auto Second>
void ReadPair(TCtx&, TKsRecordReader& r, const TTag&) {
  const std::uint8_t v = r.ReadByte();
  Sol::Live.*First = (v & 1) != 0;
  Sol::Live.*Second = v / 2 == 1;
}
void ReadOuterLoopPlusOne(TCtx&, TKsRecordReader& r, const TTag&) {
  TOPFDefaults::Live.SCOPFMaxOuterLoopItr = r.ReadInteger() + 1;
}
// An older number of two values: 4 bytes, then a tag whose value follows only when it is 21411.
void ReadLegacyPair(TCtx&, TKsRecordReader& r, const TTag&) {
  r.Skip(4);
  if (r.ReadWord() == 21411) r.Skip(4);
}

// ---- The current area
void ReadCurrentArea(TCtx& c, TKsRecordReader& r, const TTag&) {
  const auto number = static_cast<std::int16_t>(r.ReadWord());
  c.F.CurrentAreaNumber = number;
  const std::int32_t pos = c.Case.FindAreaPos(number);
  if (pos >= 1 && pos <= c.Case.lvarea() && c.Case.Area(pos)->fnum == number) {
    c.F.CurrentAreaPos = pos;
  } else {
    c.F.CurrentAreaPos = 1;
    if (c.Case.lvarea() > 0) c.F.CurrentAreaNumber = static_cast<std::int16_t>(c.Case.Area(1)->fnum);
  }
}

// The number that reading gives back: an area the case lacks is written as its first area.
void WriteCurrentArea(TCtx& c, TKsRecordWriter& w, const TTag&) {
  std::int32_t number = c.F.CurrentAreaNumber;
  if (c.Case.lvarea() > 0 && !c.Case.FindArea(number)) number = c.Case.Area(1)->fnum;
  w.WriteWord(static_cast<std::uint16_t>(number & 0xFFFF));
}

// ---- The main one-line
// The name with its extension (after the last dot of its file-name part) replaced.
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const std::string ext0 = ExtractFileExt(path);
  return path.substr(0, path.size() - ext0.size()) + ext;
}
std::string CaseOnelineName(const TCtx& c) { return ExtractFileName(ChangeFileExt(c.FileName, ".ksd")); }
bool HasMainOneline(const TCtx&) { return !Trim(Env::Live.MainOneline).empty(); }
bool MainOnelineIsCaseName(const TCtx& c) {
  return c.FullCase && HasMainOneline(c) && ExtractFileName(Env::Live.MainOneline) == CaseOnelineName(c);
}
bool MainOnelineIsOther(const TCtx& c) {
  return c.FullCase && HasMainOneline(c) && ExtractFileName(Env::Live.MainOneline) != CaseOnelineName(c);
}
void WriteMainOnelineName(TCtx&, TKsRecordWriter& w, const TTag& t) {
  TValue v;
  v.Text = ExtractFileName(Env::Live.MainOneline);
  WriteWire(w, t.Wire, v);
}
void ReadMainOnelineName(TCtx&, TKsRecordReader& r, const TTag& t) { Env::Live.MainOneline = ReadAs(r, t).Text; }
void ReadMainOnelineIsCaseName(TCtx&, TKsRecordReader& r, const TTag&) {
  if (r.ReadByte() != 0)
    Env::Live.MainOneline = ExtractFileName(ChangeFileExt(CaseOptionsServices().GetCurrentCaseFileName(), ".ksd"));
}

// ---- A template's auxiliary file
bool IsTemplateWithAuxFile(const TCtx& c) {
  return !c.FullCase && !Trim(TTavMiscDefaults::Live.TemplateDefAuxFile).empty();
}
void ReadTemplateAuxFile(TCtx& c, TKsRecordReader& r, const TTag& t) {
  std::string name = Trim(ReadAs(r, t).Text);
  if (!FileExists(name)) name = ExtractFileName(name);
  TTavMiscDefaults::Live.TemplateDefAuxFile = name;
  if (!name.empty() && FileExists(name)) {
    const std::string question = GetMSGCaption(kUnit, "KsT_Msg_Thetemplatefileindicatesthatitwilltrytoloaddatafro:1") +
                                 name +
                                 GetMSGCaption(kUnit, "KsT_Msg_Thetemplatefileindicatesthatitwilltrytoloaddatafro:2");
    if (ShowMessageDialog(question, mtConfirmation, mbYes | mbNo, 0, mrYes, false) == mrYes)
      CaseOptionsServices().LoadAuxFile(name, c.Case);
  } else {
    AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_Theauxiliaryfilespecifiedinthetemplatedoesnotexist"), true);
  }
}

// ---- The transfer's buyer and seller
// The object a kind and number name, or false (kind 3 or another, or nothing found).
bool TransferObjectExists(const TPowerSystem& ps, std::int16_t kind, std::int32_t number) {
  if (number < 0) return false;
  switch (kind) {
    case 0: return ps.FindArea(number) != nullptr;
    case 1: return ps.FindZone(number) != nullptr;
    case 2: return number < static_cast<std::int32_t>(ps.SuperAreas.size());
    case 4: return number < static_cast<std::int32_t>(ps.PartGroups.size());
    case 5: return number >= 1 && number <= ps.lvbus();
    default: return false;  // bus hubs are not held yet
  }
}
void WriteBuyerKind(TCtx& c, TKsRecordWriter& w, const TTag&) { w.WriteWord(static_cast<std::uint16_t>(c.F.BuyerKind)); }
void WriteSellerKind(TCtx& c, TKsRecordWriter& w, const TTag&) {
  w.WriteWord(static_cast<std::uint16_t>(c.F.SellerKind));
}
bool HasSeller(const TCtx& c) { return c.F.SellerKind != 3; }
bool HasBuyer(const TCtx& c) { return c.F.BuyerKind != 3; }
void ReadBuyerKind(TCtx& c, TKsRecordReader& r, const TTag&) {
  c.BuyerKind = c.SellerKind = static_cast<std::int16_t>(r.ReadWord());
}
void ReadSellerKind(TCtx& c, TKsRecordReader& r, const TTag&) { c.SellerKind = static_cast<std::int16_t>(r.ReadWord()); }
void SetParty(const TCtx& c, std::int16_t kind, std::int32_t number, std::int16_t& outKind, std::int32_t& outNumber) {
  const bool found = TransferObjectExists(c.Case, kind, number);
  outKind = found ? kind : 3;
  outNumber = found ? number : 0;
}
void ReadSellerNumber(TCtx& c, TKsRecordReader& r, const TTag&) {
  SetParty(c, c.SellerKind, static_cast<std::int16_t>(r.ReadWord()), c.F.SellerKind, c.F.SellerNumber);
}
void ReadBuyerNumber(TCtx& c, TKsRecordReader& r, const TTag&) {
  SetParty(c, c.BuyerKind, static_cast<std::int16_t>(r.ReadWord()), c.F.BuyerKind, c.F.BuyerNumber);
}

// ---- Sensitivity form, OPF summary, remote processing
bool SenseFormSet(const TCtx& c) {
  return c.F.SenseFormFromBus != 0 || c.F.SenseFormToBus != 0 || c.F.SenseFormInterfacePos != 0 ||
         c.F.SenseFormBusNum != 0 || c.F.SenseFormGenBusNum != 0;
}
bool OPFSummaryWritten(const TCtx& c) { return c.Version >= 38 && c.F.fLPOPFLastSolutionStartTime > 0; }
bool IsRemote(const TCtx& c) { return c.F.RemoteProcessing; }
void WriteCurrentCaseName(TCtx&, TKsRecordWriter& w, const TTag&) {
  w.WriteString(CaseOptionsServices().GetCurrentCaseFileName());
}
void ReadCurrentCaseName(TCtx& c, TKsRecordReader& r, const TTag&) {
  const std::string name = r.ReadString();
  if (c.F.RemoteProcessing) CaseOptionsServices().SetCurrentCaseFileName(name);
}
void ReadGeoViewsFlag(TCtx& c, TKsRecordReader& r, const TTag&) {
  (void)r.ReadByte();
  c.F.GeoViewsStoredWithCase = 0;
}
void WriteProgramVersion(TCtx& c, TKsRecordWriter& w, const TTag&) {
  c.F.TheKsTavrinVersion = CaseOptionsServices().ProgramVersionText();
  c.F.TheKsTavrinBuildDate = CaseOptionsServices().ProgramBuildDateText();
  w.WriteString(c.F.TheKsTavrinVersion);
}
void WriteProgramBuildDate(TCtx& c, TKsRecordWriter& w, const TTag&) { w.WriteString(c.F.TheKsTavrinBuildDate); }

// ---- Contingency item lists: comma text of registered item names
std::vector<std::string> CommaItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::string item;
    if (i < text.size() && text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      while (i < text.size() && text[i] != ',') ++i;
    } else {
      while (i < text.size() && text[i] != ',') item += text[i++];
      item = Trim(item);
    }
    if (i < text.size()) ++i;  // the comma
    if (!item.empty()) items.push_back(item);
  }
  return items;
}
std::string AfterLastUnderscore(const std::string& name) {
  const std::size_t p = name.rfind('_');
  return p == std::string::npos ? name : name.substr(p + 1);
}
void WriteItemList(TCtx& c, TKsRecordWriter& w, const TTag& t) {
  std::string joined;
  for (const std::string& item : CommaItems(Get(t.Ref(c)).Text)) {
    if (!joined.empty()) joined += ',';
    joined += AfterLastUnderscore(item);
  }
  w.WriteUTF8String(joined);
}
void ReadItemList(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const std::string text = r.ReadUTF8String();
  std::vector<std::string> kept;
  for (const std::string& item : CommaItems(text)) {
    const std::string up = UpperCase(item);
    for (const std::string& known : AvailableTransientModelTypes()) {
      if (UpperCase(known) != up && UpperCase(AfterLastUnderscore(known)) != up) continue;
      if (std::find(kept.begin(), kept.end(), known) == kept.end()) kept.push_back(known);
      break;
    }
  }
  TValue v;
  for (const std::string& k : kept) v.Text += (v.Text.empty() ? "" : ",") + k;
  Put(t.Ref(c), v);
}

// ---- The LODF outaged line
bool HasLodfLine(const TCtx& c) {
  return c.Case.AllowedToSaveLODFOutagedLineToBinary() && c.Case.GetLODFOutagedLine() != nullptr;
}
void WriteLodfLine(TCtx& c, TKsRecordWriter& w, const TTag& t) {
  const TTRLine* line = c.Case.GetLODFOutagedLine();
  const std::string circuit = line->circuit;
  switch (t.Number) {
    case 21416: w.WriteInteger(line->pfbs ? line->pfbs->fnum : 0); break;
    case 21417: w.WriteInteger(line->ptbs ? line->ptbs->fnum : 0); break;
    case 21707: w.WriteByte(circuit.size() > 0 ? static_cast<std::uint8_t>(circuit[0]) : 0); break;
    default: w.WriteByte(circuit.size() > 1 ? static_cast<std::uint8_t>(circuit[1]) : 0); break;
  }
}
void ReadLodfFrom(TCtx& c, TKsRecordReader& r, const TTag&) { c.LodfFrom = r.ReadInteger(); }
void ReadLodfTo(TCtx& c, TKsRecordReader& r, const TTag&) { c.LodfTo = r.ReadInteger(); }
void ReadLodfCircuit1(TCtx& c, TKsRecordReader& r, const TTag&) {
  c.LodfCircuit1 = r.ReadByte();
  c.LodfCircuit1Read = true;
}
// Without the first character before it, the circuit is the second character alone.
void ReadLodfCircuit2(TCtx& c, TKsRecordReader& r, const TTag&) {
  const std::uint8_t second = r.ReadByte();
  std::string circuit;
  if (c.LodfCircuit1Read && c.LodfCircuit1 != 0) circuit += static_cast<char>(c.LodfCircuit1);
  if (second != 0) circuit += static_cast<char>(second);
  c.Case.SetLODFOutagedLine(c.Case.FindLineFast(c.LodfFrom, c.LodfTo, circuit));
}

// ---- Environment: blinking and the auxiliary file
bool BlinkingShown(const TCtx&) { return TTavEnvironmentOptions::shouldShowOutagedObjectsBlinking(); }
void WriteBlinking(TCtx&, TKsRecordWriter& w, const TTag&) { TTavEnvironmentOptions::storeBlinkingInfo(w); }
// Interval, colour and active flag; read here when no one-line layer reads them.
void ReadBlinking(TCtx&, TKsRecordReader& r, const TTag&) {
  const std::int64_t start = r.Stream().Position();
  if (TTavEnvironmentOptions::loadBlinkingInfo(r) || r.Stream().Position() != start) return;
  const std::int32_t interval = r.ReadInteger();
  const std::int32_t color = r.ReadInteger();
  TTavEnvironmentOptions::setBlinkingInfo(r.ReadByte() != 0, interval, color);
}
void WriteAuxFileOfEnvironment(TCtx&, TKsRecordWriter& w, const TTag&) {
  w.WriteBool(Env::Live.DoNotAutoLoadAuxFile);
  if (!Env::Live.DoNotAutoLoadAuxFile) w.WriteString(Env::Live.AuxFile);
}
void ReadAuxFileOfEnvironment(TCtx&, TKsRecordReader& r, const TTag&) {
  Env::Live.DoNotAutoLoadAuxFile = r.ReadByte() != 0;
  if (!Env::Live.DoNotAutoLoadAuxFile) Env::Live.AuxFile = r.ReadString();
}

// ---- Scheduled actions: date-times and display units as text
void WriteDateText(TCtx& c, TKsRecordWriter& w, const TTag& t) { w.WriteString(DateTimeToMDYHM(Get(t.Ref(c)).Num)); }
void ReadDateText(TCtx& c, TKsRecordReader& r, const TTag& t) {
  TDateTime value = -693594;
  if (!TryTextToDateTime(r.ReadString(), value)) value = -693594;
  Store(c, t, value);
}
void WriteUnitText(TCtx& c, TKsRecordWriter& w, const TTag& t) {
  static constexpr const char* kUnits[] = {"Seconds", "Minutes", "Hours", "Days"};
  const std::int64_t v = ToInt64(Get(t.Ref(c)).Num);
  w.WriteString(v >= 0 && v <= 3 ? kUnits[v] : "");
}
void ReadUnitText(TCtx& c, TKsRecordReader& r, const TTag& t) {
  const std::string text = Trim(UpperCase(r.ReadString()));
  Store(c, t, text == "SECONDS" ? 0 : text == "MINUTES" ? 1 : text == "HOURS" ? 2 : 3);
}

// ---- Flag bytes: bit n (from 1) of each flag; a null entry is a bit written 0 and not read.
using TCtgBits = bool TCTGDefaults::*[8];
constexpr TCtgBits kB1 = {&TCTGDefaults::AllowAmpLimits,       &TCTGDefaults::RetryRobustSolutionProcess,
                          &TCTGDefaults::AlwaysSaveResults,    &TCTGDefaults::BCNeverLessReporting,
                          &TCTGDefaults::BCAlwaysMoreReporting, &TCTGDefaults::BCVoltChangesByPercentage,
                          &TCTGDefaults::BCVoltSensReporting,  &TCTGDefaults::BCDiscBusReporting};
constexpr TCtgBits kB2 = {&TCTGDefaults::ReportMonitoredZones,       &TCTGDefaults::ReportBusVoltageExtremes,
                          &TCTGDefaults::ReportLargestBranchFlow,    &TCTGDefaults::ReportLargestInterfaceFlow,
                          &TCTGDefaults::ReportCondense,             &TCTGDefaults::ReportOnlyViolations,
                          &TCTGDefaults::ReportCreateTables,         &TCTGDefaults::ReportInactiveViolations};
constexpr TCtgBits kB3 = {&TCTGDefaults::ReportLineFlow,        &TCTGDefaults::ReportInterfaceFlow,
                          &TCTGDefaults::ReportBusHighVolt,     &TCTGDefaults::ReportBusLowVolt,
                          &TCTGDefaults::ReportOnlyNonZero,     &TCTGDefaults::ReportLineChangeFlow,
                          &TCTGDefaults::ReportInterfaceChangeFlow, &TCTGDefaults::ReportLowVoltChange};
constexpr TCtgBits kB4 = {&TCTGDefaults::ReportHighVoltChange, &TCTGDefaults::CTGUseIncTP, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr};
constexpr TCtgBits kB5 = {nullptr,
                          nullptr,
                          nullptr,
                          &TCTGDefaults::BCNeverLessReporting,
                          &TCTGDefaults::BCAlwaysMoreReporting,
                          &TCTGDefaults::BCVoltChangesByPercentage,
                          &TCTGDefaults::BCVoltSensReporting,
                          &TCTGDefaults::BCDiscBusReporting};
TCTGDefaults& CtgRecord(int set) {
  return set == 0 ? static_cast<TCTGDefaults&>(TCTGLiveRecord<0>::Live) : TCTGLiveRecord<1>::Live;
}
template <const TCtgBits& Bits, int Set>
void WriteFlags(TCtx&, TKsRecordWriter& w, const TTag&) {
  const TCTGDefaults& rec = CtgRecord(Set);
  std::uint8_t v = 0;
  for (int n = 1; n <= 8; ++n)
    if (Bits[n - 1] && rec.*Bits[n - 1]) v |= KsBitMask(n);
  w.WriteByte(v);
}
template <const TCtgBits& Bits, int Set>
void ReadFlags(TCtx&, TKsRecordReader& r, const TTag&) {
  TCTGDefaults& rec = CtgRecord(Set);
  const std::uint8_t v = r.ReadByte();
  for (int n = 1; n <= 8; ++n)
    if (Bits[n - 1]) rec.*Bits[n - 1] = KsBit(v, n);
}
using TTopoBits = bool TKsTPOptions::*[8];
constexpr TTopoBits kB6 = {nullptr,
                           &TKsTPOptions::CreateShuntBlocks,
                           &TKsTPOptions::OpenDeadBranches,
                           &TKsTPOptions::SavePreservesCB,
                           &TKsTPOptions::RunPF,
                           &TKsTPOptions::SaveFullCase,
                           &TKsTPOptions::SaveConsCase,
                           &TKsTPOptions::TPAutomatic};
constexpr TTopoBits kB7 = {&TKsTPOptions::RunTopologyMapping, &TKsTPOptions::Populate,
                           &TKsTPOptions::UseVoltageTop,      &TKsTPOptions::UseAngleTop,
                           &TKsTPOptions::RetainNodeVoltages, &TKsTPOptions::CheckTPErrors,
                           &TKsTPOptions::CorrectCBStatus,    &TKsTPOptions::EqualBranchVolt};
constexpr TTopoBits kB8 = {&TKsTPOptions::CreateUPFRef, &TKsTPOptions::SMRunPF, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr};
template <const TTopoBits& Bits>
void WriteTopoFlags(TCtx&, TKsRecordWriter& w, const TTag&) {
  const TKsTPOptions& o = TPOptions();
  std::uint8_t v = 0;
  for (int n = 1; n <= 8; ++n)
    if (Bits[n - 1] && o.*Bits[n - 1]) v |= KsBitMask(n);
  w.WriteByte(v);
}
// Only the three breaker-handling choices are taken from a file.
void ReadTopoB6(TCtx&, TKsRecordReader& r, const TTag&) {
  const std::uint8_t v = r.ReadByte();
  TKsTPOptions& o = TPOptions();
  o.CreateShuntBlocks = KsBit(v, 2);
  o.OpenDeadBranches = KsBit(v, 3);
  o.SavePreservesCB = KsBit(v, 4);
}
void WriteSaveConsType(TCtx&, TKsRecordWriter& w, const TTag&) {
  w.WriteByte(static_cast<std::uint8_t>(TPOptions().SaveConsType));
}

constexpr TTag kTags[] = {
    Tag(20100, W::Ext80, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::StartTime>).Full(),  // simulation: StartTime
    Tag(20104, W::Ext80, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::EndTime>).Full(),  // simulation: EndTime
    Tag(23799, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::NeverEnds>).Full(),  // simulation: NeverEnds
    Tag(20108, W::Single, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::SpeedUp>).Full(),  // simulation: SpeedUp
    Tag(20109, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::FixedTimeStep>).Full().NonZero(),  // simulation: FixedTimeStep
    Tag(20110, W::Ext80, &Field<&TCaseOptionFields::SimulationClock>).Full(),  // unit: simulation clock (current time of the time-step simulation)
    Tag(20112, W::Int16, &Field<&TCaseOptionFields::CurrentAreaNumber>).Full().OnWriting(WriteCurrentArea).OnReading(ReadCurrentArea),  // unit: current area number
    Tag(20116, W::Byte, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::EnforceRampLimits>),  // misc: EnforceRampLimits
    Tag(20120, W::Single, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::BlocksTransactions>),  // simulation: BlocksTransactions
    Tag(20124, W::Single, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::RampTime>),  // simulation: RampTime
    Tag(20128, W::Single, &Field<&TCaseOptionFields::CarriedReal>),  // unit: carried real (default 900)
    Tag(20150, W::Int16, &Field<&TCaseOptionFields::GenMWModel>),  // unit: generator MW model selector
    Tag(20152, W::Ext80, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::SysNominalFrequency>),  // simulation: SysNominalFrequency
    Tag(20156, W::Single, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::CostUnservedEnergy>),  // simulation: CostUnservedEnergy
    Tag(20160, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::AutoSolve>),  // environment: AutoSolve
    Tag(20162, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::AllowMultIslands>),  // solution: AllowMultIslands
    Tag(23619, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EvalSolutionIsland>),  // solution: EvalSolutionIsland
    Tag(20164, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::InitFlatStart>),  // solution: InitFlatStart
    Tag(20168, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnforceGenLimits>).OnReading(ReadLowBit),  // solution: EnforceGenLimits
    Tag(20176, W::Byte, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::AutoOpenOverheated>),  // misc: AutoOpenOverheated
    Tag(20180, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::ClockStyle>).OnReading(ReadClockStyle),  // environment: ClockStyle
    Tag(20184, W::SStr32, nullptr).Below(196).WrittenIf(MainOnelineIsOther).OnWriting(WriteMainOnelineName).OnReading(ReadMainOnelineName),  // environment: MainOneline (file name only)
    Tag(21810, W::Utf8, nullptr).From(196).WrittenIf(MainOnelineIsOther).OnWriting(WriteMainOnelineName).OnReading(ReadMainOnelineName),  // environment: MainOneline (file name only)
    Tag(21576, W::Byte, nullptr).WrittenIf(MainOnelineIsCaseName).Value(1).OnReading(ReadMainOnelineIsCaseName),  // environment: MainOneline is the case name with ".ksd"
    Tag(20188, W::SStr32, &Field<&TCaseOptionFields::CarriedFileName>).Full().NotBlank().Below(196),  // unit: carried file name (file name only)
    Tag(21811, W::Utf8, &Field<&TCaseOptionFields::CarriedFileName>).Full().NotBlank().From(196),  // unit: carried file name (file name only)
    Tag(20185, W::SStr128, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::TemplateDefAuxFile>).WrittenIf(IsTemplateWithAuxFile).OnReading(ReadTemplateAuxFile),  // misc: TemplateDefAuxFile
    Tag(20192, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::AutoStart>),  // environment: AutoStart
    Tag(20200, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::DisplayOnly>),  // environment: DisplayOnly
    Tag(20204, W::Byte, &Carried<20204>).Ignore(),  // environment: ShowOnelineHints
    Tag(20205, W::Byte, &Field<&TCaseOptionFields::ShowViewHints>).Ignore(),  // unit: show-hints switch of the bus and substation views
    Tag(20400, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MinLTCSense>),  // solution: MinLTCSense
    Tag(21000, W::Byte, &Field<&TCaseOptionFields::TurnOnOPF>),  // case: TurnOnOPF
    Tag(21005, W::Byte, &Field<&TCaseOptionFields::OPFObFunc>),  // case: OPFObFunc
    Tag(21010, W::Byte, &Field<&TCaseOptionFields::OPFFlatStart>),  // case: OPFFlatStart
    Tag(21020, W::Byte, &Field<&TCaseOptionFields::LineConstraint>),  // case: LineConstraint
    Tag(21030, W::Byte, &Field<&TCaseOptionFields::BusVoltConstraint>),  // case: BusVoltConstraint
    Tag(21040, W::Byte, &Field<&TCaseOptionFields::OPFEnableGenVoltRange>),  // case: OPFEnableGenVoltRange
    Tag(21050, W::Byte, &Field<&TCaseOptionFields::OPFEnableXFTaps>),  // case: OPFEnableXFTaps
    Tag(21060, W::Byte, &Field<&TCaseOptionFields::OPFEnableXFPhase>),  // case: OPFEnableXFPhase
    Tag(21100, W::Single, &Field<&TCaseOptionFields::OPFCtrltol>),  // case: OPFCtrltol
    Tag(21110, W::Single, &Field<&TCaseOptionFields::OPFVolttol>),  // case: OPFVolttol
    Tag(21120, W::Single, &Field<&TCaseOptionFields::OpfAngleTol>),  // case: OpfAngleTol
    Tag(21130, W::Single, &Field<&TCaseOptionFields::OPFCntTol>),  // case: OPFCntTol
    Tag(21140, W::Int16, &Field<&TCaseOptionFields::OPFmxitr>),  // case: OPFmxitr
    Tag(21145, W::Int16, &Field<&TCaseOptionFields::OPFMXOuter>),  // case: OPFMXOuter
    Tag(21150, W::Single, &Field<&TCaseOptionFields::OPFMVASK>),  // case: OPFMVASK
    Tag(21160, W::Single, &Field<&TCaseOptionFields::OPFBusVK>),  // case: OPFBusVK
    Tag(21170, W::Int32, &Field<&TCaseOptionFields::OutListOpt>).From(6),  // case: OutListOpt
    Tag(21180, W::Byte, &Field<&TCaseOptionFields::OnOPFFailDoPF>).Zero(),  // case: OnOPFFailDoPF
    Tag(21301, W::Int16, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::LossSenseFunc>).NonZero(),  // solution: LossSenseFunc
    Tag(21304, W::Int16, nullptr).Full().OnWriting(WriteBuyerKind).OnReading(ReadBuyerKind),  // transfer: buyer kind
    Tag(21305, W::Int16, nullptr).Full().OnWriting(WriteSellerKind).OnReading(ReadSellerKind),  // transfer: seller kind
    Tag(21302, W::Int16, &Field<&TCaseOptionFields::SellerNumber>).Full().WrittenIf(HasSeller).OnReading(ReadSellerNumber),  // transfer: seller number
    Tag(21303, W::Int16, &Field<&TCaseOptionFields::BuyerNumber>).Full().WrittenIf(HasBuyer).OnReading(ReadBuyerNumber),  // transfer: buyer number
    Tag(21500, W::Byte, &Live<&TPTDFDefaults::Live, &TPTDFDefaults::AutoUpdate>),  // PTDF: PTDFAutoUpdate
    Tag(21501, W::Byte, &Live<&TPTDFDefaults::Live, &TPTDFDefaults::UseAreaZoneFilters>),  // PTDF: PTDFUseAreaZoneFilters
    Tag(21200, W::Single, &Live<&TPTDFDefaults::Live, &TPTDFDefaults::ShowValues>),  // PTDF: PTDFShowValues
    Tag(21502, W::Byte, &Live<&TPTDFDefaults::Live, &TPTDFDefaults::HighLightCounterFlows>).Below(160),  // PTDF: PTDFHighLightCounterFlows
    Tag(21400, W::Int32, &Live<&TPTDFDefaults::Live, &TPTDFDefaults::HighlightColor>).Below(160),  // PTDF: PTDFHighlightColor
    Tag(21503, W::Byte, nullptr).Ignore(),  // case info: DisableCaseInfoRefresh
    Tag(21504, W::Byte, &Field<&TCaseOptionFields::DisplayFilterPage>),  // case: DisplayFilterPage
    Tag(21505, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::ShowOutagedObjectsWithDashes>).NonZero(),  // environment: ShowOutagedObjectsWithDashes
    Tag(21506, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::HighlightOffLineGenerators>),  // environment: HighlightOffLineGenerators
    Tag(21591, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::ShowFullWhenOpeningOnelines>),  // environment: ShowFullWhenOpeningOnelines
    Tag(21592, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::SetGenMWToMinWhenOpenedFromOneline>),  // environment: SetGenMWToMinWhenOpenedFromOneline
    Tag(20506, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IncludePenaltyFactors>).Zero(),  // solution: IncludePenaltyFactors
    Tag(21507, W::Byte, nullptr).WrittenIf(BlinkingShown).Value(1).Ignore(),  // environment: outaged-object blinking is on (value 1)
    Tag(20507, W::Byte, nullptr).Ignore(),  // -: marker, value 0
    Tag(20308, W::Int16, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::StartDay>).Full(),  // simulation: StartDay
    Tag(21508, W::Byte, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::TemplateSchedules>),  // misc: TemplateSchedules
    Tag(21509, W::Byte, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::TemplateCaseInfoCust>),  // misc: TemplateCaseInfoCust
    Tag(21510, W::Byte, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::TemplateCaseOptions>),  // misc: TemplateCaseOptions
    Tag(21203, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::PerUnitBase>),  // solution: PerUnitBase (system MVA base)
    Tag(21709, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::UnitsForDisplay>),  // environment: UnitsForDisplay
    Tag(21309, W::Int16, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::TransformerSymbol>).Ignore(),  // environment: TransformerSymbol
    Tag(21204, W::Single, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::TapDelay>),  // simulation: TapDelay
    Tag(21511, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::UseTapDelays>),  // simulation: UseTapDelays
    Tag(21310, W::Int16, &Field<&TCaseOptionFields::MWTransDefaultDayType>),  // case: MWTransDefaultDayType
    Tag(21512, W::Byte, &Field<&TCaseOptionFields::SenseFormDeviceType>).NonZero(),  // case: SenseFormDeviceType
    Tag(21513, W::Byte, &Field<&TCaseOptionFields::SenseFormFlowType>).NonZero(),  // case: SenseFormFlowType
    Tag(21520, W::Byte, &Field<&TCaseOptionFields::SenseFormOutputType>).NonZero(),  // case: SenseFormOutputType
    Tag(21742, W::Byte, &Field<&TCaseOptionFields::SenseFormBusType>).NonZero(),  // case: SenseFormBusType
    Tag(21406, W::Int32, &Field<&TCaseOptionFields::SenseFormFromBus>).WrittenIf(SenseFormSet),  // case: SenseFormFromBus
    Tag(21407, W::Int32, &Field<&TCaseOptionFields::SenseFormToBus>).WrittenIf(SenseFormSet),  // case: SenseFormToBus
    Tag(21408, W::Int32, &Field<&TCaseOptionFields::SenseFormInterfacePos>).WrittenIf(SenseFormSet),  // case: SenseFormInterfacePos
    Tag(21409, W::Int32, &Field<&TCaseOptionFields::SenseFormBusNum>).WrittenIf(SenseFormSet),  // case: SenseFormBusNum
    Tag(21453, W::Int32, &Field<&TCaseOptionFields::SenseFormGenBusNum>).WrittenIf(SenseFormSet),  // case: SenseFormGenBusNum
    Tag(21812, W::Text, &Field<&TCaseOptionFields::SenseFormGenID>).WrittenIf(SenseFormSet).OnReading(ReadTwoCharacters),  // case: SenseFormGenID
    Tag(21597, W::Byte, &Field<&TCaseOptionFields::SenseFormOnlyPnodes>),  // case: SenseFormOnlyPnodes
    Tag(21598, W::Byte, &Field<&TCaseOptionFields::LossSensFormOnlyPnodes>),  // case: LossSensFormOnlyPnodes
    Tag(21743, W::Byte, &Field<&TCaseOptionFields::MultSensToControlChangeFormControlType>).OnWriting(WriteControlType).OnReading(ReadControlType),  // case: MultSensToControlChangeFormControlType
    Tag(21814, W::Text, &Field<&TCaseOptionFields::MultSensToControlChangeFormWhoAmISimpleString>),  // case: MultSensToControlChangeFormWhoAmISimpleString
    Tag(21454, W::Int32, &Field<&TCaseOptionFields::MultSensToControlChangeFormNearBusNum>),  // case: MultSensToControlChangeFormNearBusNum
    Tag(21205, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCFlows>),  // CTG: BCFlows
    Tag(21206, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCLowVolt>),  // CTG: BCLowVolt
    Tag(21207, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCHighVolt>),  // CTG: BCHighVolt
    Tag(21208, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCInterface>),  // CTG: BCInterface
    Tag(21311, W::Int16, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::WhatToDoWithBC>),  // CTG: WhatToDoWithBC
    Tag(21317, W::Int16, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::CalculationMethod>),  // CTG: CalculationMethod
    Tag(21815, W::Utf8, &Field<&TCaseOptionFields::CTGItemList2>).OnWriting(WriteItemList).OnReading(ReadItemList),  // CTG: second item list as comma text
    Tag(21816, W::Utf8, &Field<&TCaseOptionFields::CTGItemList1>).OnWriting(WriteItemList).OnReading(ReadItemList),  // CTG: first item list as comma text
    Tag(21264, W::Int32, &Field<&TCaseOptionFields::CarriedCTGInteger>),  // CTG: carried integer option (default 3600)
    Tag(21514, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportIDBusBy>).OnReading(ReadClampedTo<8, 8>),  // CTG: ReportIDBusBy
    Tag(21516, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportOptionSettings>),  // CTG: ReportOptionSettings
    Tag(21517, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportMonitoredAreas>),  // CTG: ReportMonitoredAreas
    Tag(21518, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportCaseSummary>),  // CTG: ReportCaseSummary
    Tag(21519, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportBaseCaseOutages>),  // CTG: ReportBaseCaseOutages
    Tag(21521, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportAll>),  // CTG: ReportAll
    Tag(21522, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DisableGenMVRCheck>),  // solution: DisableGenMVRCheck
    Tag(21523, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnforceConvex>),  // solution: EnforceConvex
    Tag(21720, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGC>),  // solution: IslandBasedAGC
    Tag(21233, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCTolerance>),  // solution: IslandBasedAGCTolerance
    Tag(21803, W::Text, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCInjectionGroupName>),  // solution: IslandBasedAGCInjectionGroupName
    Tag(21560, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCLoadUseConstantPF>),  // solution: IslandBasedAGCLoadUseConstantPF
    Tag(21234, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCLoadUsePowerFactor>),  // solution: IslandBasedAGCLoadUsePowerFactor
    Tag(21261, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCPFQMultiplier>),  // solution: IslandBasedAGCPFQMultiplier
    Tag(21561, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCEnforceAGC>),  // solution: IslandBasedAGCEnforceAGC
    Tag(21562, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCEnforceGenMWLimits>),  // solution: IslandBasedAGCEnforceGenMWLimits
    Tag(21563, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::IslandBasedAGCEnforcePosLoad>),  // solution: IslandBasedAGCEnforcePosLoad
    Tag(21564, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DCVarCorrLimit>),  // solution: DCVarCorrLimit
    Tag(21581, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::UseUserDefinedLossSensitivitiesInDCOPFandED>),  // solution: UseUserDefinedLossSensitivitiesInDCOPFandED
    Tag(21565, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MessLogIncludeNominalVoltages>),  // solution: MessLogIncludeNominalVoltages
    Tag(21721, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MessLogBusIdentifiers>),  // solution: MessLogBusIdentifiers (low byte)
    Tag(21524, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::PreventOscillations>),  // solution: PreventOscillations
    Tag(21722, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::RemoteRegVarAllocationType>),  // solution: RemoteRegVarAllocationType
    Tag(21723, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::TransformerSteppingMethodology>),  // solution: TransformerSteppingMethodology
    Tag(21240, W::Ext80, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::ConvergenceTol>),  // solution: ConvergenceTol
    Tag(21319, W::Int16, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MaxIterations>),  // solution: MaxIterations
    Tag(21241, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::CheckGenMVRImmediately>),  // solution: CheckGenMVRImmediately
    Tag(23617, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::CheckGenMVRBackOffImmediately>),  // solution: CheckGenMVRBackOffImmediately
    Tag(21580, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DisableAngleRotation>),  // solution: DisableAngleRotation
    Tag(21600, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DisableAngleSmoothing>),  // solution: DisableAngleSmoothing
    Tag(21625, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DisableTransformerTapControlIfSensWrongSign>),  // solution: DisableTransformerTapControlIfSensWrongSign
    Tag(21320, W::Int16, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MaxControlLoopIterations>),  // solution: MaxControlLoopIterations
    Tag(21724, W::Byte, &Field<&TCaseOptionFields::TCFormCalcMethod>).From(160),  // case: TCFormCalcMethod
    Tag(21725, W::Byte, &Field<&TCaseOptionFields::TCFormShape>).From(160),  // case: TCFormShape
    Tag(21244, W::Single, &Field<&TCaseOptionFields::TCFormMinFlowThru>).From(160),  // case: TCFormMinFlowThru
    Tag(21245, W::Single, &Field<&TCaseOptionFields::TCFormMinPercent>).From(160),  // case: TCFormMinPercent
    Tag(21246, W::Single, &Field<&TCaseOptionFields::TCFormMinWeight>).From(160),  // case: TCFormMinWeight
    Tag(21247, W::Single, &Field<&TCaseOptionFields::TCFormMinWidth>).From(160),  // case: TCFormMinWidth
    Tag(21248, W::Single, &Field<&TCaseOptionFields::TCFormMinHeight>).From(160),  // case: TCFormMinHeight
    Tag(21440, W::Int32, &Field<&TCaseOptionFields::TCFormGenFillColor>).From(160),  // case: TCFormGenFillColor
    Tag(21441, W::Int32, &Field<&TCaseOptionFields::TCFormLoadFillColor>).From(160),  // case: TCFormLoadFillColor
    Tag(21442, W::Int32, &Field<&TCaseOptionFields::TCFormFromBusHubIndex>).From(160),  // case: TCFormFromBusHubIndex
    Tag(21443, W::Int32, &Field<&TCaseOptionFields::TCFormToBusHubIndex>).From(160),  // case: TCFormToBusHubIndex
    Tag(21601, W::SStr64, &Field<&TCaseOptionFields::OlderCarriedFileName>).NotBlank().Below(21),  // unit: older carried file name (file name only)
    Tag(21602, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::MaxLPIterations>),  // OPF: MaxLPIterations
    Tag(21603, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::MinControlSense>),  // OPF: MinControlSense
    Tag(21604, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::MinPhaseShiftSense>),  // OPF: MinPhaseShiftSense
    Tag(21546, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::CalculateBusReactiveLMP>),  // OPF: CalculateBusReactiveLMP
    Tag(21605, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::ObjFunction>),  // OPF: ObjFunction
    Tag(21606, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SolutionType>),  // OPF: SolutionType
    Tag(21607, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableGenMW>),  // OPF: DisableGenMW
    Tag(21608, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisablePhaseShifter>),  // OPF: DisablePhaseShifter
    Tag(21609, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableACE>),  // OPF: DisableACE
    Tag(21610, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableLineEnforce>),  // OPF: DisableLineEnforce
    Tag(21611, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableInterfaceEnforce>),  // OPF: DisableInterfaceEnforce
    Tag(23600, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableBusAngleEnforce>),  // OPF: DisableBusAngleEnforce
    Tag(23000, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::DFACTSCost>),  // OPF: DFACTSCost
    Tag(23601, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableDFACTSControl>),  // OPF: DisableDFACTSControl
    Tag(23603, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::EnforceMaxDFACTS>),  // OPF: EnforceMaxDFACTS
    Tag(23001, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::MaxDFACTSSlackCost>),  // OPF: MaxDFACTSSlackCost
    Tag(23400, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::MaxDFACTSOPFNum>),  // OPF: MaxDFACTSOPFNum
    Tag(21612, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::GenCostModel>),  // OPF: GenCostModel
    Tag(21613, W::Int16, &Live<&TOPFDefaults::Live, &TOPFDefaults::PtsPerCurve>),  // OPF: PtsPerCurve
    Tag(21614, W::Int16, &Live<&TOPFDefaults::Live, &TOPFDefaults::MWPerSegment>).OnWriting(WriteMWPerSegmentRounded),  // OPF: MWPerSegment rounded, at least 1
    Tag(21585, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::OPFIncludeReserveRequirements>),  // OPF: OPFIncludeReserveRequirements
    Tag(21586, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::UseSameRRControlForUpDown>),  // OPF: UseSameRRControlForUpDown
    Tag(23609, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::IGOnlyOnline>),  // OPF: IGOnlyOnline
    Tag(21587, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::UseConsolidation>).OnWriting(WriteConsolidation).OnReading(ReadConsolidation),  // solution: UseConsolidation
    Tag(21593, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::CloseCBToEnergizeSShunts>),  // solution: CloseCBToEnergizeSShunts
    Tag(21232, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::MWPerSegment>),  // OPF: MWPerSegment
    Tag(21616, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::LineCorrectTol>),  // OPF: LineCorrectTol
    Tag(21617, W::Byte, &Field<&TCaseOptionFields::LPOPFBranchViolOnly>),  // case: LPOPFBranchViolOnly
    Tag(21619, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::IntCorrectTol>),  // OPF: IntCorrectTol
    Tag(21620, W::Byte, &Field<&TCaseOptionFields::LPOPFInterfaceViolOnly>),  // case: LPOPFInterfaceViolOnly
    Tag(21621, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::LineMaxViolCost>).WrittenIf(Not1000<&TOPFDefaults::LineMaxViolCost>),  // OPF: LineMaxViolCost
    Tag(21623, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::IntMaxViolCost>).WrittenIf(Not1000<&TOPFDefaults::IntMaxViolCost>),  // OPF: IntMaxViolCost
    Tag(21262, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::BusAngleMaxViolCost>).WrittenIf(Not1000<&TOPFDefaults::BusAngleMaxViolCost>),  // OPF: BusAngleMaxViolCost
    Tag(21622, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::LineMVARelease>).WrittenIf(ReleaseChanged),  // OPF: LineMVARelease
    Tag(21624, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::IntMWRelease>).WrittenIf(ReleaseChanged),  // OPF: IntMWRelease
    Tag(21525, W::Byte, &Field<&TCaseOptionFields::LPOPFBranchOnlyAreas>),  // case: LPOPFBranchOnlyAreas
    Tag(21527, W::Byte, &Field<&TCaseOptionFields::LPOPFInterfaceOnlyAreas>),  // case: LPOPFInterfaceOnlyAreas
    Tag(21210, W::Single, &Field<&TCaseOptionFields::LPOPFBusVoltSlackCost>),  // case: LPOPFBusVoltSlackCost
    Tag(21211, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::PhaseShifterCost>),  // OPF: PhaseShifterCost
    Tag(21528, W::Byte, &Field<&TCaseOptionFields::LPOPFBusVoltViolOnly>),  // case: LPOPFBusVoltViolOnly
    Tag(21529, W::Byte, &Field<&TCaseOptionFields::LPOPFBusVoltOnlyAReas>),  // case: LPOPFBusVoltOnlyAReas
    Tag(21530, W::Byte, &Field<&TCaseOptionFields::LPOPFDisableBusVolt>),  // case: LPOPFDisableBusVolt
    Tag(21531, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SaveLinearCurve>),  // OPF: SaveLinearCurve
    Tag(21532, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DisableOptMultiplier>),  // solution: DisableOptMultiplier
    Tag(21533, W::Byte, &Live<&TLimMonDefaults::Live, &TLimMonDefaults::NoRadial>),  // limit monitor: NoRadial
    Tag(21713, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::PFUpdate>),  // OPF: PFUpdate
    Tag(21231, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::PFUpdateGenChange>),  // OPF: PFUpdateGenChange
    Tag(21714, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::FullSave>),  // CTG: FullSave
    Tag(21318, W::Int16, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::FullSaveTypes>),  // CTG: FullSaveTypes
    Tag(21548, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DCPFMode>).OnReading(ReadDCPFMode),  // solution: DCPFMode (through the case)
    Tag(21549, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::AllowFastStartGenCommitment>),  // OPF: AllowFastStartGenCommitment
    Tag(21550, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::AllowFastStartGenDecommitment>),  // OPF: AllowFastStartGenDecommitment
    Tag(21427, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::SCOPFMaxOuterLoopItr>),  // OPF: SCOPFMaxOuterLoopItr
    Tag(21715, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SCOPFOuterLoopType>),  // OPF: SCOPFOuterLoopType
    Tag(21582, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::IncludeUnenforceCost>),  // OPF: IncludeUnenforceCost
    Tag(21716, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::AreaInitPFControl>),  // OPF: AreaInitPFControl
    Tag(21717, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::AreaStandAlonePFControl>),  // OPF: AreaStandAlonePFControl
    Tag(21718, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::LPSolutionTrace>),  // OPF: LPSolutionTrace
    Tag(21551, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SCOPFUseMustInclude>),  // OPF: SCOPFUseMustInclude
    Tag(21719, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::ContingentInterfaceInclusion>),  // solution: ContingentInterfaceInclusion
    Tag(21573, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::BranchUseMW>),  // OPF: BranchUseMW
    Tag(21552, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SaveTableauInKSB>),  // OPF: SaveTableauInKsB
    Tag(21553, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::SaveInKSB>),  // CTG: SaveInKsB
    Tag(21554, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::StoreLODFS>),  // CTG: StoreLODFS
    Tag(21555, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::UseLastTableau>),  // OPF: UseLastTableau
    Tag(21556, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableAreaTrans>),  // OPF: DisableAreaTrans
    Tag(21557, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableDCLineMW>),  // OPF: DisableDCLineMW
    Tag(21558, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableLoadMW>),  // OPF: DisableLoadMW
    Tag(21428, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::SCOPFMaxElementCTGViol>),  // OPF: SCOPFMaxElementCTGViol
    Tag(21735, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SCBaseCaseMethod>),  // OPF: SCBaseCaseMethod
    Tag(21736, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::SCOPFRadialLoad>),  // OPF: SCOPFRadialLoad
    Tag(21588, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::ShowLMPComponents>),  // OPF: ShowLMPComponents
    Tag(21589, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::ValidSolutionOnMaxITR>),  // OPF: ValidSolutionOnMaxITR
    Tag(21590, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::IncludeUnenforceCost>),  // OPF: IncludeUnenforceCost
    Tag(21702, W::Byte, &Field<&TCaseOptionFields::TLRSenDevType>),  // case: TLRSenDevType
    Tag(21703, W::Byte, &Field<&TCaseOptionFields::TLRSenTransBuySell>),  // case: TLRSenTransBuySell
    Tag(21704, W::Byte, &Field<&TCaseOptionFields::TLRSenTransObjectType>),  // case: TLRSenTransObjectType
    Tag(21412, W::Int32, &Field<&TCaseOptionFields::TLRSenFBusNum>),  // case: TLRSenFBusNum
    Tag(21413, W::Int32, &Field<&TCaseOptionFields::TLRSenTBusNum>),  // case: TLRSenTBusNum
    Tag(21314, W::Circuit, &Field<&TCaseOptionFields::TLRSenCircuit>).NotBlank(),  // case: TLRSenCircuit
    Tag(21315, W::Text, &Field<&TCaseOptionFields::TLRSenInterfaceName>).NotBlank(),  // case: TLRSenInterfaceName
    Tag(21316, W::Text, &Field<&TCaseOptionFields::TLRSenTransObject>).NotBlank(),  // case: TLRSenTransObject
    Tag(21596, W::Byte, &Field<&TCaseOptionFields::TLRSenOnlyPnodes>),  // case: TLRSenOnlyPnodes
    Tag(23607, W::Byte, &Live<&TTLRDefaults::Live, &TTLRDefaults::OnlyAGCGens>),  // TLR: TLROnlyAGCGens
    Tag(23608, W::Byte, &Live<&TTLRDefaults::Live, &TTLRDefaults::IGOnlyOnline>),  // TLR: TLRIGOnlyOnline
    Tag(21744, W::Byte, &Live<&TTLRDefaults::Live, &TTLRDefaults::CalcOptions>),  // TLR: TLRCalcOptions
    Tag(21701, W::Int32, &Live<&TATCDefaults::Live, &TATCDefaults::LinearCalcMethod>).NonZero().OnReading(ReadLinearCalcMethod),  // ATC: atcDefaultLinearCalcMethod
    Tag(21705, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnableSSControl>).OnWriting(WritePair<&TTavSolutionDefaults::EnableSSControl, &TTavSolutionDefaults::EnableLTCControl>).OnReading(ReadPair<&TTavSolutionDefaults::EnableSSControl, &TTavSolutionDefaults::EnableLTCControl>),  // solution: EnableSSControl + 2 x EnableLTCControl
    Tag(21706, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnablePSControl>).OnWriting(WritePair<&TTavSolutionDefaults::EnablePSControl, &TTavSolutionDefaults::EnableAreaInt>).OnReading(ReadPair<&TTavSolutionDefaults::EnablePSControl, &TTavSolutionDefaults::EnableAreaInt>),  // solution: EnablePSControl + 2 x EnableAreaInt
    Tag(21559, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnableLTCTapBalance>),  // solution: EnableLTCTapBalance
    Tag(21566, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::SSContPFInnerLoop>),  // solution: SSContPFInnerLoop
    Tag(21534, W::Byte, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::HighlightLimitViol>),  // misc: HighlightLimitViol
    Tag(21414, W::Int32, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::HighColor>),  // misc: HighColor
    Tag(21415, W::Int32, &Live<&TTavMiscDefaults::Live, &TTavMiscDefaults::LowColor>),  // misc: LowColor
    Tag(21535, W::Byte, &Carried<21535>).Ignore(),  // environment: SaveContourWithOneline
    Tag(21536, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::DoNotAutoLoadAuxFile>).OnWriting(WriteAuxFileOfEnvironment).OnReading(ReadAuxFileOfEnvironment),  // environment: DoNotAutoLoadAuxFile, then AuxFile
    Tag(21594, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::AutoLoadDisplayAXDFile>),  // environment: AutoLoadDisplayAXDFile
    Tag(21813, W::Text, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::DisplayAXDFile>),  // environment: DisplayAXDFile
    Tag(21416, W::Int32, nullptr).WrittenIf(HasLodfLine).OnWriting(WriteLodfLine).OnReading(ReadLodfFrom),  // case: from-bus number of the LODF outaged line
    Tag(21417, W::Int32, nullptr).WrittenIf(HasLodfLine).OnWriting(WriteLodfLine).OnReading(ReadLodfTo),  // case: to-bus number of the LODF outaged line
    Tag(21707, W::Byte, nullptr).WrittenIf(HasLodfLine).OnWriting(WriteLodfLine).OnReading(ReadLodfCircuit1),  // case: first circuit character of the LODF outaged line
    Tag(21708, W::Byte, nullptr).WrittenIf(HasLodfLine).OnWriting(WriteLodfLine).OnReading(ReadLodfCircuit2),  // case: second circuit character of the LODF outaged line
    Tag(21537, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::ModelPSDiscrete>).NonZero(),  // solution: ModelPSDiscrete
    Tag(21538, W::Byte, &Field<&TCaseOptionFields::LPOPFBranchDisplayFilters>),  // case: LPOPFBranchDisplayFilters
    Tag(21539, W::Byte, &Field<&TCaseOptionFields::LPOPFInterfaceDisplayFilters>),  // case: LPOPFInterfaceDisplayFilters
    Tag(21540, W::Byte, &Field<&TCaseOptionFields::LPOPFBusDisplayFilters>),  // case: LPOPFBusDisplayFilters
    Tag(21212, W::Single, &Field<&TCaseOptionFields::voltmin>),  // CTG bins: voltmin
    Tag(21213, W::Single, &Field<&TCaseOptionFields::voltmax>),  // CTG bins: voltmax
    Tag(21214, W::Single, &Field<&TCaseOptionFields::voltdelta>),  // CTG bins: voltdelta
    Tag(21215, W::Single, &Field<&TCaseOptionFields::linemin>),  // CTG bins: linemin
    Tag(21216, W::Single, &Field<&TCaseOptionFields::linemax>),  // CTG bins: linemax
    Tag(21217, W::Single, &Field<&TCaseOptionFields::linedelta>),  // CTG bins: linedelta
    Tag(21218, W::Single, &Field<&TCaseOptionFields::intmin>),  // CTG bins: intmin
    Tag(21219, W::Single, &Field<&TCaseOptionFields::intmax>),  // CTG bins: intmax
    Tag(21220, W::Single, &Field<&TCaseOptionFields::intdelta>),  // CTG bins: intdelta
    Tag(21541, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DoOneIteration>),  // solution: DoOneIteration
    Tag(23900, W::Double, &Field<&TCaseOptionFields::fLPOPFLastSolutionStartTime>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLastSolutionStartTime
    Tag(23905, W::Double, &Field<&TCaseOptionFields::fLPOPFLastSolutionEndTime>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLastSolutionEndTime
    Tag(23906, W::Double, &Field<&TCaseOptionFields::fLPOPFLastSolutionTotalTime>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLastSolutionTotalTime
    Tag(23901, W::Double, &Field<&TCaseOptionFields::fLPOPFInitCostFunction>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInitCostFunction
    Tag(23902, W::Double, &Field<&TCaseOptionFields::fLPOPFFinalCostFunction>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFFinalCostFunction
    Tag(23903, W::Double, &Field<&TCaseOptionFields::fLPOPFSlackCostFunction>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFSlackCostFunction
    Tag(23904, W::Double, &Field<&TCaseOptionFields::fLPOPFTotalCostFunction>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFTotalCostFunction
    Tag(21418, W::Int32, &Field<&TCaseOptionFields::fLPOPFItrCount>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFItrCount
    Tag(21439, W::Int32, &Field<&TCaseOptionFields::fLPOPFDCPhaseShifterLimitChangeCount>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFDCPhaseShifterLimitChangeCount
    Tag(21419, W::Int32, &Field<&TCaseOptionFields::fLPOPFBusCount>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusCount
    Tag(21420, W::Int32, &Field<&TCaseOptionFields::fLPOPFLineMVAInitCount>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLineMVAInitCount
    Tag(21421, W::Int32, &Field<&TCaseOptionFields::fLPOPFLineMVAFinalUnenforceable>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLineMVAFinalUnenforceable
    Tag(21422, W::Int32, &Field<&TCaseOptionFields::fLPOPFLineMVAFinalBinding>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLineMVAFinalBinding
    Tag(21423, W::Int32, &Field<&TCaseOptionFields::fLPOPFInterfaceMWInitCount>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInterfaceMWInitCount
    Tag(21424, W::Int32, &Field<&TCaseOptionFields::fLPOPFInterfaceMWFinalUnenforceable>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInterfaceMWFinalUnenforceable
    Tag(21425, W::Int32, &Field<&TCaseOptionFields::fLPOPFInterfaceMWFinalBinding>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInterfaceMWFinalBinding
    Tag(21543, W::Byte, &Field<&TCaseOptionFields::OPFSuccessful>).WrittenIf(OPFSummaryWritten),  // case: OPFSuccessful
    Tag(21221, W::Single, &Field<&TCaseOptionFields::fLPOPFBusHighMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusHighMC
    Tag(21222, W::Single, &Field<&TCaseOptionFields::fLPOPFBusLowMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusLowMC
    Tag(21223, W::Single, &Field<&TCaseOptionFields::fLPOPFBusAvgMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusAvgMC
    Tag(21224, W::Single, &Field<&TCaseOptionFields::fLPOPFBusSDMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusSDMC
    Tag(21225, W::Single, &Field<&TCaseOptionFields::fLPOPFLineMVAInitSum>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLineMVAInitSum
    Tag(21226, W::Single, &Field<&TCaseOptionFields::fLPOPFLineMVAFinalSum>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLineMVAFinalSum
    Tag(21227, W::Single, &Field<&TCaseOptionFields::fLPOPFLineMVAHIghMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFLineMVAHIghMC
    Tag(21228, W::Single, &Field<&TCaseOptionFields::fLPOPFInterfaceMWInitSum>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInterfaceMWInitSum
    Tag(21229, W::Single, &Field<&TCaseOptionFields::fLPOPFInterfaceMWFinalSum>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInterfaceMWFinalSum
    Tag(21230, W::Single, &Field<&TCaseOptionFields::fLPOPFInterfaceMWHighMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFInterfaceMWHighMC
    Tag(21455, W::Int32, &Field<&TCaseOptionFields::fLPOPFBusAngleInitCount>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusAngleInitCount
    Tag(21456, W::Int32, &Field<&TCaseOptionFields::fLPOPFBusAngleFinalBinding>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusAngleFinalBinding
    Tag(21457, W::Int32, &Field<&TCaseOptionFields::fLPOPFBusAngleFinalUnenforceable>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusAngleFinalUnenforceable
    Tag(21263, W::Single, &Field<&TCaseOptionFields::fLPOPFBusAngleHighMC>).WrittenIf(OPFSummaryWritten),  // OPF summary: fLPOPFBusAngleHighMC
    Tag(21545, W::Byte, &Field<&TCaseOptionFields::LPOPFStoreCTGSensitivities>),  // case: LPOPFStoreCTGSensitivities
    Tag(23907, W::Double, &Field<&TCaseOptionFields::PFSolutionTime>),  // case: PFSolutionTime
    Tag(23908, W::Double, &Field<&TCaseOptionFields::SCOPFTotalTime>),  // case: SCOPFTotalTime
    Tag(23909, W::Double, &Field<&TCaseOptionFields::SCOPFCTGTime>),  // case: SCOPFCTGTime
    Tag(23910, W::Double, &Field<&TCaseOptionFields::SCOPFLastSolutionStartTime>),  // case: SCOPFLastSolutionStartTime
    Tag(23911, W::Double, &Field<&TCaseOptionFields::SCOPFLastSolutionEndTime>),  // case: SCOPFLastSolutionEndTime
    Tag(21429, W::Int32, &Field<&TCaseOptionFields::SCOPFLPItrCount>),  // case: SCOPFLPItrCount
    Tag(21801, W::Text, &Field<&TCaseOptionFields::TheKsTavrinVersion>).OnWriting(WriteProgramVersion),  // case: TheKsTavrinVersion
    Tag(21802, W::Text, &Field<&TCaseOptionFields::TheKsTavrinBuildDate>).OnWriting(WriteProgramBuildDate),  // case: TheKsTavrinBuildDate
    Tag(21567, W::Byte, &Live<&TTavEnvironmentDefaults::Live, &TTavEnvironmentDefaults::DisplayUnlinkedObjectsInRunMode>).Zero().Ignore().Zero().Ignore(),  // environment: DisplayUnlinkedObjectsInRunMode
    Tag(21235, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MinVoltSLoad>),  // solution: MinVoltSLoad
    Tag(21249, W::Single, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::MinVoltILoad>),  // solution: MinVoltILoad
    Tag(21575, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::SuppressLPVariableMessages>),  // solution: SuppressLPVariableMessages
    Tag(21431, W::Int32, &Field<&TCaseOptionFields::fLPOPFGenMWInitCount>),  // OPF summary: fLPOPFGenMWInitCount
    Tag(21432, W::Int32, &Field<&TCaseOptionFields::fLPOPFGenMWFinalCount>),  // OPF summary: fLPOPFGenMWFinalCount
    Tag(21433, W::Int32, &Field<&TCaseOptionFields::fLPOPFXFRegInitCount>),  // OPF summary: fLPOPFXFRegInitCount
    Tag(21434, W::Int32, &Field<&TCaseOptionFields::fLPOPFXFRegFinalBinding>),  // OPF summary: fLPOPFXFRegFinalBinding
    Tag(21435, W::Int32, &Field<&TCaseOptionFields::fLPOPFXFRegFinalUnenforceable>),  // OPF summary: fLPOPFXFRegFinalUnenforceable
    Tag(21436, W::Int32, &Field<&TCaseOptionFields::fLPOPFFastStartGenTurnedOn>),  // OPF summary: fLPOPFFastStartGenTurnedOn
    Tag(21437, W::Int32, &Field<&TCaseOptionFields::fLPOPFFastStartGenTurnedOff>),  // OPF summary: fLPOPFFastStartGenTurnedOff
    Tag(21236, W::Single, &Field<&TCaseOptionFields::fLPOPFGenMWInitSum>),  // OPF summary: fLPOPFGenMWInitSum
    Tag(21237, W::Single, &Field<&TCaseOptionFields::fLPOPFGenMWFinalSum>),  // OPF summary: fLPOPFGenMWFinalSum
    Tag(21238, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::XFRegPSMaxViolCost>),  // OPF: XFRegPSMaxViolCost
    Tag(21239, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::XFRegPSInRangeCost>),  // OPF: XFRegPSInRangeCost
    Tag(21577, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableXFRegPSEnforce>),  // OPF: DisableXFRegPSEnforce
    Tag(21445, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::DCPhaseShifterMaxLimitChange>),  // OPF: DCPhaseShifterMaxLimitChange
    Tag(21446, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::CyclingMinItr>),  // OPF: CyclingMinItr
    Tag(21447, W::Int32, &Live<&TOPFDefaults::Live, &TOPFDefaults::CyclingRowMult>),  // OPF: CyclingRowMult
    Tag(21448, W::Int32, &Field<&TCaseOptionFields::fLPOPFDegenerateMax>),  // OPF summary: fLPOPFDegenerateMax
    Tag(21578, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::TSBFileAutoLoad>),  // simulation: TSBFileAutoLoad
    Tag(21579, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::TSBFileUpdateDefault>),  // simulation: TSBFileUpdateDefault
    Tag(21804, W::Text, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::TSBFileDefault>),  // simulation: TSBFileDefault
    Tag(21242, W::Single, &Live<&TOPFDefaults::Live, &TOPFDefaults::GenFastStartTurnOnPercent>),  // OPF: GenFastStartTurnOnPercent
    Tag(21574, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DCIgnoreXFImpedanceCorrection>),  // solution: DCIgnoreXFImpedanceCorrection
    Tag(21438, W::Int32, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::DCPFModelType>),  // solution: DCPFModelType
    Tag(21430, W::Blink, nullptr).WrittenIf(BlinkingShown).OnWriting(WriteBlinking).OnReading(ReadBlinking),  // environment: outaged-object blinking settings
    Tag(21250, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCFlowsNeverLess>).From(165),  // CTG: BCFlowsNeverLess
    Tag(21251, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCLowVoltNeverLess>).From(165),  // CTG: BCLowVoltNeverLess
    Tag(21252, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCHighVoltNeverLess>).From(165),  // CTG: BCHighVoltNeverLess
    Tag(21253, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCInterfaceNeverLess>).From(165),  // CTG: BCInterfaceNeverLess
    Tag(21254, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCFlowsAlwaysMore>).From(165),  // CTG: BCFlowsAlwaysMore
    Tag(21255, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCLowVoltAlwaysMore>).From(165),  // CTG: BCLowVoltAlwaysMore
    Tag(21256, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCHighVoltAlwaysMore>).From(165),  // CTG: BCHighVoltAlwaysMore
    Tag(21257, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCInterfaceAlwaysMore>).From(165),  // CTG: BCInterfaceAlwaysMore
    Tag(21258, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCVoltSensAlwaysMore>).From(165),  // CTG: BCVoltSensAlwaysMore
    Tag(23615, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::PreventIslandWithoutEnoughControllableGeneration>).From(165),  // CTG: PreventIslandWithoutEnoughControllableGeneration
    Tag(21259, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::MakeUpPowerIslandTolerance>).From(165),  // CTG: MakeUpPowerIslandTolerance
    Tag(21599, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::DisableGenDropOverlap>).From(165),  // CTG: DisableGenDropOverlap
    Tag(21805, W::Text, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::SolutionOptionFields>).From(165),  // CTG: SolutionOptionFields
    Tag(21806, W::Text, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::SolutionOptionValues>).From(165),  // CTG: SolutionOptionValues
    Tag(21807, W::Text, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::BCVoltSensMonitorFilter>).From(165),  // CTG: BCVoltSensMonitorFilter
    Tag(21808, W::Text, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::CTGPostAuxFile>).From(165),  // CTG: CTGPostAuxFile
    Tag(21824, W::Text, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::CTGPostSolAuxFile>).From(165),  // CTG: CTGPostSolAuxFile
    Tag(21444, W::UInt32, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportMaxVioPerType>).From(165),  // CTG: ReportMaxVioPerType
    Tag(21726, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReactivePowerModel>).From(165),  // CTG: ReactivePowerModel
    Tag(21727, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ConditionalActionStatus>).From(165),  // CTG: ConditionalActionStatus
    Tag(21728, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::UseAreaPartsMakeUpPower>).From(165),  // CTG: UseAreaPartsMakeUpPower
    Tag(21729, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ReportFieldSeparator>).From(165),  // CTG: ReportFieldSeparator (low byte)
    Tag(23602, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::IterateOnActionStatus>).From(165),  // CTG: IterateOnActionStatus
    Tag(21730, W::Flags, nullptr).From(165).OnWriting(WriteFlags<kB1, 0>).OnReading(ReadFlags<kB1, 0>),  // CTG: rule B1
    Tag(21731, W::Flags, nullptr).From(165).OnWriting(WriteFlags<kB2, 0>).OnReading(ReadFlags<kB2, 0>),  // CTG: rule B2
    Tag(21732, W::Flags, nullptr).From(165).OnWriting(WriteFlags<kB3, 0>).OnReading(ReadFlags<kB3, 0>),  // CTG: rule B3
    Tag(21733, W::Flags, nullptr).From(165).OnWriting(WriteFlags<kB4, 0>).OnReading(ReadFlags<kB4, 0>),  // CTG: rule B4
    Tag(21461, W::Int32, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenNumBranch>).From(165),  // CTG: ScreenNumBranch
    Tag(21462, W::Int32, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenNumInterface>).From(165),  // CTG: ScreenNumInterface
    Tag(21463, W::Int32, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenNumBus>).From(165),  // CTG: ScreenNumBus
    Tag(21464, W::Int32, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenNumBusPair>).From(165),  // CTG: ScreenNumBusPair
    Tag(21756, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenAllow>).From(165).OnReading(ReadClampedTo<2, 0>),  // CTG: ScreenAllow
    Tag(23620, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenIncludeVoltage>).From(165),  // CTG: ScreenIncludeVoltage
    Tag(21757, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ScreenMethod>).From(165).OnReading(ReadClampedTo<1, 0>),  // CTG: ScreenMethod
    Tag(23618, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::IslandViolations>).From(165),  // CTG: IslandViolations
    Tag(21283, W::Single, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::IslandViolationMinLoadMW>).From(165),  // CTG: IslandViolationMinLoadMW
    Tag(21460, W::Int32, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::IslandViolationMinSuperBus>).From(165),  // CTG: IslandViolationMinSuperBus
    Tag(21275, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCFlows>).From(165),  // CTG primary: BCFlows
    Tag(21276, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCLowVolt>).From(165),  // CTG primary: BCLowVolt
    Tag(21277, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCHighVolt>).From(165),  // CTG primary: BCHighVolt
    Tag(21278, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCInterface>).From(165),  // CTG primary: BCInterface
    Tag(21321, W::Int16, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::WhatToDoWithBC>).From(165),  // CTG primary: WhatToDoWithBC
    Tag(21322, W::Int16, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::CalculationMethod>).From(165),  // CTG primary: CalculationMethod
    Tag(21821, W::Text, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::CTGResultStorageFile>).From(165),  // CTG: CTGResultStorageFile
    Tag(23611, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::SaveInHardDrive>).From(165),  // CTG: SaveInHardDrive
    Tag(23616, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::ResultStorageUseColumnHeaders>).From(165),  // CTG: ResultStorageUseColumnHeaders
    Tag(23614, W::Byte, &Live<&TCTGLiveRecord<0>::Live, &TCTGDefaults::DisableRASIfTrueInCTGReference>).From(165),  // CTG: DisableRASIfTrueInCTGReference
    Tag(21265, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCFlowsNeverLess>).From(165),  // CTG primary: BCFlowsNeverLess
    Tag(21266, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCLowVoltNeverLess>).From(165),  // CTG primary: BCLowVoltNeverLess
    Tag(21267, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCHighVoltNeverLess>).From(165),  // CTG primary: BCHighVoltNeverLess
    Tag(21268, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCInterfaceNeverLess>).From(165),  // CTG primary: BCInterfaceNeverLess
    Tag(21269, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCFlowsAlwaysMore>).From(165),  // CTG primary: BCFlowsAlwaysMore
    Tag(21270, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCLowVoltAlwaysMore>).From(165),  // CTG primary: BCLowVoltAlwaysMore
    Tag(21271, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCHighVoltAlwaysMore>).From(165),  // CTG primary: BCHighVoltAlwaysMore
    Tag(21272, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCInterfaceAlwaysMore>).From(165),  // CTG primary: BCInterfaceAlwaysMore
    Tag(21273, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCVoltSensAlwaysMore>).From(165),  // CTG primary: BCVoltSensAlwaysMore
    Tag(21274, W::Single, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::MakeUpPowerIslandTolerance>).From(165),  // CTG primary: MakeUpPowerIslandTolerance
    Tag(23610, W::Byte, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::DisableGenDropOverlap>).From(165),  // CTG primary: DisableGenDropOverlap
    Tag(21817, W::Text, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::SolutionOptionFields>).From(165),  // CTG primary: SolutionOptionFields
    Tag(21818, W::Text, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::SolutionOptionValues>).From(165),  // CTG primary: SolutionOptionValues
    Tag(21819, W::Text, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::BCVoltSensMonitorFilter>).From(165),  // CTG primary: BCVoltSensMonitorFilter
    Tag(21820, W::Text, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::CTGPostAuxFile>).From(165),  // CTG primary: CTGPostAuxFile
    Tag(21745, W::Byte, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::ReactivePowerModel>).From(165),  // CTG primary: ReactivePowerModel
    Tag(21747, W::Byte, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::UseAreaPartsMakeUpPower>).From(165),  // CTG primary: UseAreaPartsMakeUpPower
    Tag(21748, W::Byte, &Live<&TCTGLiveRecord<1>::Live, &TCTGDefaults::ReportFieldSeparator>).From(165).Ignore(),  // CTG primary: ReportFieldSeparator (low byte)
    Tag(21749, W::Flags, nullptr).From(165).OnWriting(WriteFlags<kB5, 1>).OnReading(ReadFlags<kB5, 1>),  // CTG primary: rule B5
    Tag(21583, W::Byte, nullptr).From(165).Value(1).Ignore(),  // -: marker, value 1
    Tag(21734, W::Byte, &Field<&TCaseOptionFields::fStorageOption>).From(166),  // TS: fStorageOption of the case's transient stability solution
    Tag(21584, W::Byte, &Field<&TCaseOptionFields::GeoViewsStoredWithCase>).From(173).OnReading(ReadGeoViewsFlag),  // unit: geographic view option sets are stored with the case
    Tag(21809, W::Text, &Field<&TCaseOptionFields::HFTestInitFile>).NotBlank(),  // case: HFTestInitFile
    Tag(23604, W::Byte, &Field<&TCaseOptionFields::RemoteProcessing>),  // case: remote-processing flag
    Tag(21828, W::Text, nullptr).WrittenIf(IsRemote).OnWriting(WriteCurrentCaseName).OnReading(ReadCurrentCaseName),  // unit: current case file name
    Tag(23605, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnableSVCControl>),  // solution: EnableSVCControl
    Tag(23606, W::Byte, &Live<&TTavSolutionDefaults::Live, &TTavSolutionDefaults::EnableRegDFACTSControl>),  // solution: EnableRegDFACTSControl
    Tag(21737, W::Flags, nullptr).OnWriting(WriteTopoFlags<kB6>).OnReading(ReadTopoB6),  // topology: rule B6
    Tag(21739, W::Flags, nullptr).OnWriting(WriteTopoFlags<kB7>).Ignore(),  // topology: rule B7
    Tag(21740, W::Flags, nullptr).OnWriting(WriteTopoFlags<kB8>).Ignore(),  // topology: rule B8
    Tag(21741, W::Byte, nullptr).OnWriting(WriteSaveConsType).Ignore(),  // topology: SaveConsType
    Tag(21451, W::Int32, &Topo<&TKsTPOptions::ArcNumRetrievals>).Ignore(),  // topology: ArcNumRetrievals
    Tag(21452, W::Int32, &Topo<&TKsTPOptions::RetrievalCounter>).Ignore(),  // topology: RetrievalCounter
    Tag(21324, W::Int16, &Field<&TCaseOptionFields::CTGObjectIDStyle>),  // CTG: contingency object identifier style
    Tag(21825, W::Text, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::StartTime>).From(441).OnWriting(WriteDateText).OnReading(ReadDateText),  // scheduled: first date-time as text
    Tag(21826, W::Text, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::EndTime>).From(441).OnWriting(WriteDateText).OnReading(ReadDateText),  // scheduled: second date-time as text
    Tag(21827, W::Text, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::ViewTime>).From(441).OnWriting(WriteDateText).OnReading(ReadDateText),  // scheduled: third date-time as text
    Tag(21279, W::Single, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::StartTime>).Below(441),  // scheduled: first date-time
    Tag(21280, W::Single, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::EndTime>).Below(441),  // scheduled: second date-time
    Tag(21281, W::Single, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::ViewTime>).Below(441),  // scheduled: third date-time
    Tag(21282, W::Single, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::Resolution>),  // scheduled: span in days
    Tag(21459, W::Int32, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::Animation>),  // scheduled: period in milliseconds
    Tag(23612, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::ApplyActions>),  // scheduled: switch 1
    Tag(23613, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::ApplyUseNormalStatus>),  // scheduled: switch 2
    Tag(23621, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::ApplyResolution>),  // scheduled: switch 3
    Tag(21822, W::Text, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::ResolutionUnit>).OnWriting(WriteUnitText).OnReading(ReadUnitText),  // scheduled: span display unit as text
    Tag(21823, W::Text, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::AnimationUnit>).OnWriting(WriteUnitText).OnReading(ReadUnitText),  // scheduled: period display unit as text
    Tag(23622, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::IncludeDisconnectsNormalStatus>),  // scheduled: switch 4 (breaker option)
    Tag(23623, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::IdentifyBreakers>),  // scheduled: switch 5
    Tag(23624, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::EvaluateManually>),  // scheduled: switch 6
    Tag(23625, W::Byte, &Live<&TScheduledActionsDefaults::Live, &TScheduledActionsDefaults::DeleteAddedExtra>),  // scheduled: switch 7
    // Numbers of older files, read only.
    Tag(20132, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20172, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20202, W::Int32, nullptr).Legacy().Ignore(),
    // The default one-line form's display detail and animated flows: no one-line form holds
    // them yet, so they are read and dropped.
    Tag(20136, W::Byte, nullptr).Legacy().Ignore(),
    Tag(20144, W::Int16, nullptr).Legacy().Ignore(),
    Tag(20145, W::Single, nullptr).Legacy().Ignore(),
    Tag(20146, W::Single, nullptr).Legacy().Ignore(),
    Tag(20147, W::Byte, nullptr).Legacy().Ignore(),
    Tag(20148, W::Byte, nullptr).Legacy().Ignore(),
    Tag(20149, W::Byte, nullptr).Legacy().Ignore(),
    Tag(20153, W::Single, nullptr).Legacy().Ignore(),
    Tag(20154, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20140, W::Byte, nullptr).Legacy().Ignore(),
    Tag(20300, W::Byte, nullptr).Legacy().Ignore(),
    Tag(20501, W::Byte, nullptr).Legacy().Ignore(),
    // The first limit set's line percentage and voltage limits and rating set.
    Tag(20210, W::Single, nullptr).Legacy().Ignore(),
    Tag(20220, W::Single, nullptr).Legacy().Ignore(),
    Tag(20230, W::Single, nullptr).Legacy().Ignore(),
    Tag(21300, W::Int16, nullptr).Legacy().Ignore(),
    Tag(20401, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20402, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20403, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20404, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20405, W::Int32, nullptr).Legacy().Ignore(),
    Tag(20500, W::SStr32, nullptr).Legacy().Ignore(),
    Tag(21201, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21260, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21209, W::Int32, nullptr).Legacy().OnReading(ReadLegacyPair),
    Tag(21243, W::Byte, &Live<&Sol::Live, &Sol::DCIgnoreXFImpedanceCorrection>).Legacy(),
    Tag(21306, W::Int16, nullptr).Legacy().OnReading(ReadSellerKind),
    Tag(21307, W::Int16, nullptr).Legacy().Ignore(),
    Tag(21312, W::Int16, nullptr).Legacy().Ignore(),
    Tag(21313, W::Int16, nullptr).Legacy().Ignore(),
    Tag(21410, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21426, W::Int32, nullptr).Legacy().OnReading(ReadOuterLoopPlusOne),
    Tag(21449, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21450, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21458, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21515, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21526, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21542, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21544, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21595, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21568, W::Byte, &Live<&Sol::Live, &Sol::SuppressLPVariableMessages>).Legacy(),
    Tag(21569, W::Byte, nullptr).Legacy().OnReading(ReadMainOnelineIsCaseName),
    Tag(21570, W::Byte, &Live<&TOPFDefaults::Live, &TOPFDefaults::DisableXFRegPSEnforce>).Legacy(),
    Tag(21571, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::TSBFileAutoLoad>).Legacy(),
    Tag(21572, W::Byte, &Live<&TTavSimulationDefaults::Live, &TTavSimulationDefaults::TSBFileUpdateDefault>).Legacy(),
    Tag(21615, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21618, W::Int32, nullptr).Legacy().Ignore(),
    Tag(21710, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21711, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21712, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21738, W::Byte, nullptr).Legacy().Ignore(),
    Tag(21746, W::Byte, nullptr).Legacy().Ignore(),
};
}  // namespace

std::span<const TTag> CaseOptionTags() { return kTags; }

void ResetBeforeRead(TCtx&) {
  TCTGLiveRecord<0>::Live.PreventIslandWithoutEnoughControllableGeneration = false;
}

}  // namespace ks_caseoptions
