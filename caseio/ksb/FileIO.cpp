#include "caseio/ksb/FileIO.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>

#include "case/base/OwnerObject.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/Subsystem.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "caseio/ksb/KsbElementSections.h"
#include "caseio/options/CaseOptionsSection.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/SmallHelpers.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogQueue.h"

namespace {

constexpr std::int32_t kAlways = std::numeric_limits<std::int32_t>::max();
constexpr const char* kUnit = "FileIO";

// ---- Default and fixed-layout handlers

void WriteEmptyList16(TKsbWriteContext& c) { c.W.WriteWord(0); }
void ReadEmptyList16(TKsbReadContext& c) {
  const auto n = static_cast<std::int16_t>(c.R.ReadWord());
  if (n != 0) KsbCannotRead("a list of " + std::to_string(n) + " records");
}

void WriteTimeStamp(TKsbWriteContext& c) { c.W.WriteString(DateTimeToMDYHM(c.Data.CaseTimestamp)); }
void ReadTimeStamp(TKsbReadContext& c) {
  double dt = 0;
  if (!TryTextToDateTime(c.R.ReadString(), dt)) dt = -693594.0;
  c.Data.CaseTimestamp = dt;
}

void WriteReleaseText(TKsbWriteContext& c) { c.W.WriteString(KsbReleaseText()); }
void ReadReleaseText(TKsbReadContext& c) { (void)c.R.ReadString(); }

// Feeder types at their older position (none are held yet), then the climate load model
// groups.
void WriteFeederAndClimateLists(TKsbWriteContext& c) {
  if (c.Version <= 478) KsbWriteEmptyList(c);
  if (c.Case.TSClimateLoadModelGroupList)
    c.Case.TSClimateLoadModelGroupList->StoreClimateLoadModelGroups(c.W);
  else
    KsbWriteEmptyList(c);
}
void ReadFeederAndClimateLists(TKsbReadContext& c) {
  if (c.Version <= 478) KsbReadEmptyList(c);
  if (c.LogProgress) AddToMessageLog("Reading Transient Climate Load Model Groups", false);
  if (!c.Case.TSClimateLoadModelGroupList)
    c.Case.TSClimateLoadModelGroupList = std::make_unique<TTSClimateLoadModelGroupList>();
  c.Case.TSClimateLoadModelGroupList->LoadClimateLoadModelGroups(c.R, &c.Case);
}

void WriteThreeLists(TKsbWriteContext& c) {
  for (int i = 0; i < 3; ++i) KsbWriteEmptyList(c);
}
void ReadThreeLists(TKsbReadContext& c) {
  for (int i = 0; i < 3; ++i) KsbReadEmptyList(c);
}
void WriteTwoLists(TKsbWriteContext& c) {
  for (int i = 0; i < 2; ++i) KsbWriteEmptyList(c);
}
void ReadTwoLists(TKsbReadContext& c) {
  for (int i = 0; i < 2; ++i) KsbReadEmptyList(c);
}

// Study transactions. Each exists in both its areas; a file holds it once, from the area of
// the lower number. Up to 71 the old layout (area numbers, MW, a one-character ID and fields
// nothing reads); from 72 an empty old-layout list, then one record per transaction and its
// mirror, which the reader turns back into both.
// In equivalence mode only transactions between areas that hold buses of the equivalent.
std::vector<const TStudyTrans*> TransactionsToWrite(TKsbWriteContext& c) {
  std::set<const TArea*> held;
  for (std::int32_t i = 1; c.ECode != 0 && i <= c.Case.lvbus(); ++i)
    if (KsbWritesBus(c, c.Case.Bus(i))) held.insert(c.Case.FindArea(c.Case.Bus(i)->fareanum));
  const auto inEquivalent = [&](const TArea* area) { return c.ECode == 0 || held.count(area) != 0; };
  std::vector<const TStudyTrans*> records;
  for (std::int32_t i = 1; i <= c.Case.lvarea(); ++i)
    for (const TStudyTrans* t = c.Case.Area(i)->HdStudyTrans; t; t = t->next)
      if (inEquivalent(t->ExportingArea) && inEquivalent(t->OtherArea) &&
          std::find(records.begin(), records.end(), t->MirrorImage) == records.end())
        records.push_back(t);
  return records;
}

void WriteOldStudyTransaction(TKsbWriteContext& c, const TStudyTrans& t) {
  TKsRecordWriter& w = c.W;
  w.WriteWord(static_cast<std::uint16_t>(t.ExportingArea ? t.ExportingArea->fnum : 0));
  w.WriteWord(static_cast<std::uint16_t>(t.OtherArea ? t.OtherArea->fnum : 0));
  w.WriteSingle(t.GetMW());
  const std::string id = TrimLeft(t.fID);
  w.WriteByte(static_cast<std::uint8_t>(id.empty() ? ' ' : id[0]));
  for (int i = 0; i < 2 * 4 + 2 * 10; ++i) w.WriteByte(0);  // two 4-byte values, two extended
  if (c.Version >= 10) {
    w.WriteWord(0);
    w.WriteByte(1);
    w.WriteWord(0);
    w.WriteWord(0);
    w.WriteByte(1);
    w.WriteSingle(0);  // ramp time: the time-step options are not held by the case yet
  }
}

void ReadOldStudyTransaction(TKsbReadContext& c) {
  TKsRecordReader& r = c.R;
  const auto first = static_cast<std::int16_t>(r.ReadWord());
  const auto second = static_cast<std::int16_t>(r.ReadWord());
  const float mw = r.ReadSingle();
  const char id = static_cast<char>(r.ReadByte());
  r.Skip(2 * 4 + 2 * 10);
  if (c.Version >= 10) r.Skip(2 + 1 + 2 + 2 + 1 + 4);
  TArea* from = c.Case.FindArea(first);
  TArea* to = c.Case.FindArea(second);
  if (from && to) from->AddStudyTrans(to, mw, std::string(1, id), true, nullptr);
}

void WriteStudyTransactions(TKsbWriteContext& c) {
  const std::vector<const TStudyTrans*> records = TransactionsToWrite(c);
  if (c.Version < 72) {
    std::vector<const TStudyTrans*> old;
    for (const TStudyTrans* t : records)
      if (t->ExportingArea && t->OtherArea) old.push_back(t->ExportingArea->fnum <= t->OtherArea->fnum ? t : t->MirrorImage ? t->MirrorImage : t);
    c.W.WriteInteger(static_cast<std::int32_t>(old.size()));
    for (const TStudyTrans* t : old) WriteOldStudyTransaction(c, *t);
    return;
  }
  c.W.WriteInteger(0);
  c.W.WriteInteger(static_cast<std::int32_t>(records.size()));
  for (const TStudyTrans* t : records) {
    t->Store(c.W);
    t->finishStreamStore(c.W);  // the record reader finishes the load itself
  }
}
void ReadStudyTransactions(TKsbReadContext& c) {
  const std::int32_t old = c.R.ReadCount32(c.Version >= 10 ? 49 : 37);
  for (std::int32_t i = 0; i < old; ++i) ReadOldStudyTransaction(c);
  if (c.Version < 72) return;
  const std::int32_t n = c.R.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) (void)TStudyTrans::InsertStudyTransFromStream(c.R, &c.Case);
}

// Short-circuit data: a presence byte.
void WriteShortCircuit(TKsbWriteContext& c) { c.W.WriteByte(0); }
void ReadShortCircuit(TKsbReadContext& c) {
  if (c.R.ReadByte() != 0) KsbCannotRead("short-circuit sequence data");
}

// Custom colours: a byte count and that many int32 values.
void WriteCustomColours(TKsbWriteContext& c) { c.W.WriteByte(0); }
void ReadCustomColours(TKsbReadContext& c) {
  const std::uint8_t n = c.R.ReadCount8(4);
  c.R.Skip(static_cast<std::int64_t>(n) * 4);  // no program-wide colour list yet
}

// Geographic data view styles: a presence byte, then the list.
void WriteGeoStyles(TKsbWriteContext& c) { c.W.WriteByte(0); }
void ReadGeoStyles(TKsbReadContext& c) {
  if (c.R.ReadByte() != 0) KsbReadEmptyList(c);
}

// Scheduled outages: three lists, then the four dates of the action window.
void WriteScheduledOutages(TKsbWriteContext& c) {
  WriteThreeLists(c);
  for (int i = 0; i < 4; ++i) c.W.WriteUTF8String(DateTimeToMDYHM(0));
}
void ReadScheduledOutages(TKsbReadContext& c) {
  ReadThreeLists(c);
  for (int i = 0; i < 4; ++i) (void)c.R.ReadUTF8String();
}

// Import mapping: two numbers, the default status's name, three lists.
void WriteImportMapping(TKsbWriteContext& c) {
  c.W.WriteInteger(0);
  c.W.WriteInteger(0);
  c.W.WriteUTF8String("");
  WriteThreeLists(c);
}
void ReadImportMapping(TKsbReadContext& c) {
  (void)c.R.ReadInteger();
  (void)c.R.ReadInteger();
  (void)c.R.ReadUTF8String();
  ReadThreeLists(c);
}

// Legacy data block: a byte length, then the parts a version still carries. Nothing of them
// is held in a case yet, so each part is an empty list.
void WriteLegacyBlock(TKsbWriteContext& c) {
  int parts = 0;
  if (c.Version <= 339) ++parts;
  if (c.Version <= 349) ++parts;
  if (c.Version <= 426) ++parts;
  c.W.WriteInteger(4 * parts);
  for (int i = 0; i < parts; ++i) c.W.WriteInteger(0);
}
void ReadLegacyBlock(TKsbReadContext& c) {
  std::int64_t left = c.R.ReadInteger();
  if (left < 0) KsbCannotRead("a legacy block length of " + std::to_string(left));
  c.R.Require(left);
  auto part = [&](std::int32_t lastVersion, const char* what, std::int64_t leastEach) {
    if (c.Version > lastVersion || left < 4) return;
    const std::int32_t n = c.R.ReadInteger();
    left -= 4;
    if (n < 0 || static_cast<std::int64_t>(n) * leastEach > left) KsbCannotRead(std::string("the legacy ") + what);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int64_t before = c.R.Stream().Position();
      if (leastEach == 8) {  // monitor name and its categories
        (void)c.R.ReadUTF8String();
        (void)c.R.ReadUTF8String();
      } else if (leastEach == 15) {  // group name, two flag bytes, a byte, two singles
        (void)c.R.ReadUTF8String();
        c.R.Skip(11);
      } else {  // from and to bus, circuit, four values
        c.R.Skip(8);
        (void)c.R.ReadUTF8String();
        c.R.Skip(16);
      }
      left -= c.R.Stream().Position() - before;
      if (left < 0) KsbCannotRead(std::string("the legacy ") + what);
    }
  };
  part(339, "transient monitor categories", 8);
  part(349, "injection group scaling options", 15);
  part(426, "short-circuit line data", 28);
  c.R.Skip(left);
}

// Owners: the case's owner list writes and reads its own section (count and records,
// merged by number, the list rebuilt afterwards). A case without a list holds no owners.
void WriteOwners(TKsbWriteContext& c) {
  if (const TOwnersList* owners = TOwnersList::OfCase(&c.Case))
    owners->StoreSection(c.W);
  else
    c.W.WriteInteger(0);
}
void ReadOwners(TKsbReadContext& c) {
  if (TOwnersList* owners = TOwnersList::OfCase(&c.Case))
    owners->LoadSection(c.R);
  else
    KsbReadEmptyList(c);
}

// Areas: the record gives the slack bus by number; an area whose number exists already is
// merged (the existing one keeps its place and reads the rest of the record).
// In equivalence mode a group is written when the equivalent has buses in it.
template <class Group>
std::vector<const Group*> GroupsToWrite(TKsbWriteContext& c, std::int32_t count,
                                        Group* (TPowerSystem::*item)(std::int32_t) const, std::int32_t TBus::*number) {
  std::set<std::int32_t> held;
  if (c.ECode != 0)
    for (std::int32_t b = 1; b <= c.Case.lvbus(); ++b)
      if (KsbWritesBus(c, c.Case.Bus(b))) held.insert(c.Case.Bus(b)->*number);
  std::vector<const Group*> groups;
  for (std::int32_t i = 1; i <= count; ++i) {
    const Group* group = (c.Case.*item)(i);
    if (c.ECode == 0 || held.count(group->fnum) != 0) groups.push_back(group);
  }
  return groups;
}

void WriteAreas(TKsbWriteContext& c) {
  const auto areas = GroupsToWrite<TArea>(c, c.Case.lvarea(), &TPowerSystem::Area, &TBus::fareanum);
  c.W.WriteInteger(static_cast<std::int32_t>(areas.size()));
  for (const TArea* area : areas) {
    area->Store(c.W);
    area->finishStreamStore(c.W);
  }
}
void ReadAreas(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t slackNum = 0;
    TKsOwned<TArea> loaded(new TArea(c.R, slackNum, &c.Case));
    loaded->slack = c.Case.PSFindBus(slackNum);
    TArea* kept = c.Case.FindArea(loaded->fnum);
    if (kept) {
      // An area the bus list made for its buses takes what its own record says.
      kept->fname = loaded->fname;
      kept->ControlStatus = loaded->ControlStatus;
      kept->slack = loaded->slack;
      kept->fUnSpecifiedStudyMW = loaded->fUnSpecifiedStudyMW;
      kept->ftolerance = loaded->ftolerance;
    } else {
      kept = c.Case.InsertArea(loaded.get());
      if (kept != loaded.get()) KsbCannotRead("area " + std::to_string(loaded->fnum) + ": " + c.Case.LastRefusal());
      loaded.release();
    }
    kept->finishStreamLoad(c.R, &c.Case);
    if (kept != loaded.get() && loaded) {
      kept->fmwscale = loaded->fmwscale;
      kept->fmvrscale = loaded->fmvrscale;
    }
    if (c.AppendCase) kept->fEquiv = true;
    // Files before balancing authorities had one per area.
    if (c.Version < 406 && c.Case.BalancingAuthorityList)
      c.Case.BalancingAuthorityList->AddBalancingAuthority(nullptr, kept->fnum, kept->fname, kept->ControlStatus,
                                                           kept->slack, kept->fUnSpecifiedStudyMW, kept->ftolerance,
                                                           false);
  }
  c.Case.SetPosInArea();
  if (c.Version < 406 && c.Case.BalancingAuthorityList) c.Case.BalancingAuthorityList->SetPosInBalancingAuthority();
}

// Zones: merged by number like areas.
void WriteZones(TKsbWriteContext& c) {
  const auto zones = GroupsToWrite<TZone>(c, c.Case.lvzone(), &TPowerSystem::Zone, &TBus::fzonenum);
  c.W.WriteInteger(static_cast<std::int32_t>(zones.size()));
  for (const TZone* zone : zones) {
    zone->Store(c.W);
    zone->finishStreamStore(c.W);
  }
}
void ReadZones(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TZone> loaded(new TZone(c.R, &c.Case));
    TZone* kept = c.Case.FindZone(loaded->fnum);
    if (kept) {
      kept->fname = loaded->fname;  // a zone the bus list made takes its record's name
    } else {
      kept = c.Case.InsertZone(loaded.get());
      if (kept != loaded.get()) KsbCannotRead("zone " + std::to_string(loaded->fnum) + ": " + c.Case.LastRefusal());
      loaded.release();
    }
    kept->finishStreamLoad(c.R, &c.Case);
  }
}

// Buses: merged by number when the case held buses before the list began (a case appended
// onto), and such buses are marked as belonging to the equivalenced part.
void WriteBuses(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i) n += KsbWritesBus(c, c.Case.Bus(i));
  c.W.WriteInteger(n);
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (KsbWritesBus(c, c.Case.Bus(i))) c.Case.Bus(i)->Store(c.W);
}
void ReadBuses(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(4);
  const bool merge = c.Case.lvbus() > 0;
  for (std::int32_t i = 0; i < n; ++i) {
    TBus* bus = TBus::InsertBusFromStream(c.R, &c.Case, merge);
    if (bus && merge) bus->SetEquiv(true);
    if (bus && c.AppendCase) c.AppendedBuses.push_back(bus);
  }
  c.Case.OrderBuses();
}

// Loads: bus by bus, each bus's loads in their chain order. A load whose bus the case lacks
// is dropped; one appended onto a load of its bus and ID updates that load.
void WriteLoads(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (KsbWritesBus(c, c.Case.Bus(i)))
      for (const TBusLoad* l = c.Case.Bus(i)->BusLoad; l; l = l->next) ++n;
  c.W.WriteInteger(n);
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (KsbWritesBus(c, c.Case.Bus(i)))
      for (const TBusLoad* l = c.Case.Bus(i)->BusLoad; l; l = l->next) l->Store(c.W);
}
void ReadLoads(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) (void)TBusLoad::InsertLoadFromStream(c.R, &c.Case, c.AppendCase, true);
}

// Generators in the case's order. A record that cannot be read ends the whole read: the
// stream no longer stands at a boundary the next section could start from.
void WriteGens(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= c.Case.lvgen(); ++i) n += KsbWritesBus(c, c.Case.Gen(i)->TheBus);
  c.W.WriteInteger(n);
  for (std::int32_t i = 1; i <= c.Case.lvgen(); ++i)
    if (KsbWritesBus(c, c.Case.Gen(i)->TheBus)) c.Case.Gen(i)->Store(c.W);
}
void ReadGens(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(4);
  for (std::int32_t i = 0; i < n; ++i) {
    TGen* gen = TGen::InsertGenFromStream(c.R, &c.Case, c.AppendCase);
    if (gen && gen->TheBus && !gen->TheBus->IsSlack()) gen->InitializeSetOffAVR();
    if (gen && (gen->fID == "?$" || gen->fID.rfind('<', 0) == 0)) c.DeleteGensWithSpecialIDs = true;
  }
  if (c.Version < 165) c.Case.OrderGens();
}

// Switched shunts: bus by bus in each bus's list order. A shunt whose bus the case lacks has
// nowhere to live and is dropped; one whose bus holds its ID updates that shunt.
void WriteSwitchedShunts(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (const TSwitchedShuntList* list = c.Case.Bus(i)->ShuntList.get(); list && KsbWritesBus(c, c.Case.Bus(i)))
      n += list->Count();
  c.W.WriteInteger(n);
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (const TSwitchedShuntList* list = c.Case.Bus(i)->ShuntList.get(); list && KsbWritesBus(c, c.Case.Bus(i)))
      for (int k = 0; k < list->Count(); ++k) list->Item(k)->Store(c.W);
}
void ReadSwitchedShunts(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(4);
  std::vector<TSwitchedSHunt*> read;
  for (std::int32_t i = 0; i < n; ++i) {
    TSwitchedSHunt* shunt = TSwitchedSHunt::InsertSSFromStream(c.R, &c.Case, false);
    if (shunt && !shunt->TheBus)
      TKsObject::Free(shunt);
    else if (shunt)
      read.push_back(shunt);
  }
  // Files up to 103 kept no continuous limits on the bus: a shunt with a continuous element
  // that sits at neither limit brings its bus's fields into line.
  if (c.Version <= 103)
    for (TSwitchedSHunt* shunt : read)
      if (!shunt->fContAtHighLim && !shunt->fContAtLowLim && shunt->GetUseContinuousElement()) {
        bool message = false;
        shunt->TheBus->SSCheckContinuousLimitFields(true, message);
      }
  c.Case.LinkFixedShuntsToSVCs(false);
}

// ---- Tagged blocks

// Case options: tagged entries ended by the tag 0.
void WriteCaseOptions(TKsbWriteContext& c) {
  WriteCaseOptionsEntries(c.FileName, c.W, c.Case, c.Data.CaseOptions, c.Version, true);
}
void ReadCaseOptions(TKsbReadContext& c) {
  ReadCaseOptionsSection(c.R, c.Case, c.Data.CaseOptions, c.Version);
  if (!c.Validated) {
    c.Validated = true;
    if (c.LogProgress) AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_ValidatingCase"), false);
    ValidateCase(c.Case);
  }
}

void WriteSparkLines(TKsbWriteContext& c) { c.W.WriteInteger(0); }

// Blocks of older files, read only.
void ReadGenDynamics(TKsbReadContext& c) {
  (void)c.R.ReadWord();
  c.R.Skip(static_cast<std::int64_t>(c.Case.lvgen()) * 17);
}
// The areas the old blocks address: in append mode only those of the file being read.
std::vector<TArea*> BlockAreas(TKsbReadContext& c) {
  std::vector<TArea*> areas;
  for (std::int32_t i = 1; i <= c.Case.lvarea(); ++i)
    if (!c.AppendCase || c.Case.Area(i)->fEquiv) areas.push_back(c.Case.Area(i));
  return areas;
}
void ReadEconomics(TKsbReadContext& c) {
  (void)c.R.ReadWord();
  const std::vector<TArea*> areas = BlockAreas(c);
  c.R.Require(static_cast<std::int64_t>(areas.size()) * 11);
  for (TArea* area : areas) {
    area->EncodeControlStatus(static_cast<std::int16_t>(c.R.ReadWord()));
    c.R.Skip(8);
    area->fAreaEnforceGenMW = c.R.ReadByte();
  }
  // The generators' cost data: the cost curves are not held yet, so they are passed over.
  c.R.Skip(static_cast<std::int64_t>(c.Case.lvgen()) * 33);
}
void ReadDisplayFilterFlags(TKsbReadContext& c) {
  const std::vector<TArea*> areas = BlockAreas(c);
  c.R.Require(static_cast<std::int64_t>(areas.size()));
  for (TArea* area : areas) area->fDisplayFilter = c.R.ReadBool();
}
void SkipAreaAutoControl(TKsbReadContext& c) {
  (void)c.R.ReadWord();
  for (;;) {
    const auto m = static_cast<std::int16_t>(c.R.ReadWord());
    if (m == 0) return;
    if (m == 43 || m == 63) {
      (void)c.R.ReadWord();
      const auto n = static_cast<std::int16_t>(c.R.ReadWord());
      c.R.Skip(static_cast<std::int64_t>(n < 0 ? -n : n) * 8);
    }
  }
}
void ReadOPFData(TKsbReadContext&) {}  // the container is not an OPF case: nothing to read
// Market power analysis of older files: an int16 and a Boolean vector (count, then a byte
// each); nothing is kept.
void ReadMarketPower(TKsbReadContext& c) {
  (void)c.R.ReadWord();
  c.R.Skip(c.R.ReadCount32(1));
}

// Environment block (tag 700).
const std::vector<TKsbPart>& EnvironmentItems();
std::vector<TKsbPart>& MutableEnvironmentItems();

void WriteEnvironment(TKsbWriteContext& c) {
  c.W.WriteWord(3);
  if (c.Version >= 105) {
    c.W.WriteByte(0);
    for (int i = 0; i < 4; ++i) c.W.WriteInteger(0);
    c.W.WriteWord(0);  // no monitors
  }
  for (const TKsbPart& item : EnvironmentItems()) {
    if (c.Version < item.FromVersion || c.Version > item.ToVersion) continue;
    item.Write(c);
  }
}
void ReadEnvironment(TKsbReadContext& c) {
  c.EnvironmentLevel = static_cast<std::int16_t>(c.R.ReadWord());
  if (c.Version >= 105) {
    (void)c.R.ReadByte();
    c.R.Skip(16);
    const auto monitors = static_cast<std::int16_t>(c.R.ReadWord());
    if (monitors < 0) KsbCannotRead("a monitor count of " + std::to_string(monitors));
    c.R.Skip(static_cast<std::int64_t>(monitors) * 17);
  }
  for (const TKsbPart& item : EnvironmentItems()) {
    if (c.Version < item.FromVersion || c.Version > item.ToVersion) continue;
    item.Read(c);
  }
}

// Grid customisations: only at layout levels above 1.
void WriteGridCusts(TKsbWriteContext& c) { WriteEmptyList16(c); }
void ReadGridCusts(TKsbReadContext& c) {
  if (c.EnvironmentLevel > 1) ReadEmptyList16(c);
}
// List-window positions, ended by the kind 0; only at levels above 2.
void WriteWindowPositions(TKsbWriteContext& c) { c.W.WriteInteger(0); }
void ReadWindowPositions(TKsbReadContext& c) {
  if (c.EnvironmentLevel <= 2) return;
  while (c.R.ReadInteger() != 0) c.R.Skip(18);
}

std::vector<TKsbPart>& MutableEnvironmentItems() {
  static std::vector<TKsbPart> items = {
      {3, 1, kAlways, "one-line environments", WriteEmptyList16, ReadEmptyList16},
      {4, 1, 65, "grid customisations", WriteGridCusts, ReadGridCusts},
      {5, 31, 124, "filters", KsbWriteEmptyList, KsbReadEmptyList},
      {6, 66, kAlways, "grid customisations", WriteGridCusts, ReadGridCusts},
      {7, 206, kAlways, "user-defined grid customisations", WriteEmptyList16, ReadEmptyList16},
      {8, 31, kAlways, "custom expressions", KsbWriteEmptyList, KsbReadEmptyList},
      {9, 274, kAlways, "custom string expressions", KsbWriteEmptyList, KsbReadEmptyList},
      {10, 104, kAlways, "custom expression objects", WriteTwoLists, ReadTwoLists},
      {11, 35, kAlways, "list-window positions", WriteWindowPositions, ReadWindowPositions},
      {12, 39, kAlways, "model conditions and filters", WriteTwoLists, ReadTwoLists},
      {13, 434, kAlways, "model result overrides", KsbWriteEmptyList, KsbReadEmptyList},
      {14, 439, kAlways, "contingency violation notes", KsbWriteEmptyList, KsbReadEmptyList},
      {15, 50, kAlways, "colour maps", KsbWriteEmptyList, KsbReadEmptyList},
      {16, 70, kAlways, "custom grid object matrices and lists", WriteTwoLists, ReadTwoLists},
      {17, 115, kAlways, "calculated fields", KsbWriteEmptyList, KsbReadEmptyList},
      {18, 291, kAlways, "custom monitors", KsbWriteEmptyList, KsbReadEmptyList},
  };
  return items;
}
const std::vector<TKsbPart>& EnvironmentItems() { return MutableEnvironmentItems(); }

bool Never(const TKsbWriteContext&) { return false; }

std::vector<TKsbPart>& MutableSections() {
  static std::vector<TKsbPart> sections = {
      {1, 10, kAlways, "Old load-variation schedules", WriteEmptyList16, ReadEmptyList16},
      {2, 477, kAlways, "Case time stamp", WriteTimeStamp, ReadTimeStamp},
      {3, 457, kAlways, "Release text", WriteReleaseText, ReadReleaseText},
      {4, 387, kAlways, "Voltage control groups", KsbWriteVoltageControlGroups, KsbReadVoltageControlGroups},
      {5, 479, kAlways, "Transient feeder types", KsbWriteEmptyList, KsbReadEmptyList},
      {6, 97, kAlways, "Owners", WriteOwners, ReadOwners},
      {7, 381, kAlways, "Bus, branch and interface limit names", WriteThreeLists, ReadThreeLists},
      {8, 445, kAlways, "Bus-pair limit names", KsbWriteEmptyList, KsbReadEmptyList},
      {9, 1, kAlways, "Buses", WriteBuses, ReadBuses},
      {10, 467, kAlways, "Transient load components", KsbWriteEmptyList, KsbReadEmptyList},
      {11, 315, kAlways, "Feeder types and climate load model groups", WriteFeederAndClimateLists,
       ReadFeederAndClimateLists},
      {12, 1, kAlways, "Loads", WriteLoads, ReadLoads},
      {13, 1, kAlways, "Generators", WriteGens, ReadGens},
      {14, 1, kAlways, "Switched shunts", WriteSwitchedShunts, ReadSwitchedShunts},
      {15, 1, kAlways, "Branches", KsbWriteBranches, KsbReadBranches},
      {16, 1, kAlways, "Areas", WriteAreas, ReadAreas},
      {17, 406, kAlways, "Balancing authorities", KsbWriteBalancingAuthorities, KsbReadBalancingAuthorities},
      {18, 1, kAlways, "Two-terminal DC lines", KsbWriteDCLines, KsbReadDCLines},
      {19, 294, kAlways, "VSC DC lines", KsbWriteVSCDCLines, KsbReadVSCDCLines},
      {20, 1, kAlways, "Multi-terminal DC networks", KsbWriteMultiTerminalDC, KsbReadMultiTerminalDC},
      {21, 1, kAlways, "Transformer impedance-correction tables", KsbWriteXFCorrections, KsbReadXFCorrections},
      {22, 1, kAlways, "Multi-section lines", KsbWriteMSLines, KsbReadMSLines},
      {23, 1, kAlways, "Zones", WriteZones, ReadZones},
      {24, 29, kAlways, "Substations", KsbWriteSubstations, KsbReadSubstations},
      {25, 3, kAlways, "Study transactions", WriteStudyTransactions, ReadStudyTransactions},
      {26, 7, 78, "Interfaces (older position)", KsbWriteInterfaces, KsbReadInterfaces},
      {27, 1, kAlways, "Super areas", KsbWriteSuperAreas, KsbReadSuperAreas},
      {28, 12, kAlways, "Injection groups", KsbWriteInjectionGroups, KsbReadInjectionGroups},
      {29, 79, kAlways, "Interfaces", KsbWriteInterfaces, KsbReadInterfaces},
      {30, 28, kAlways, "Limit sets", KsbWriteEmptyList, KsbReadEmptyList},
      {31, 12, 96, "Owners (older position)", WriteOwners, ReadOwners},
      {32, 18, kAlways, "Directions", KsbWriteEmptyList, KsbReadEmptyList},
      {33, 38, kAlways, "Three-winding transformers", KsbWrite3WXFormers, KsbRead3WXFormers},
      {34, 40, kAlways, "FACTS devices", KsbWriteFactsDevices, KsbReadFactsDevices},
      {35, 36, kAlways, "Short-circuit data", WriteShortCircuit, ReadShortCircuit},
      {36, 69, kAlways, "Nomograms", KsbWriteNomograms, KsbReadNomograms},
      {37, 73, kAlways, "Connection statuses", KsbWriteConnStatuses, KsbReadConnStatuses},
      {38, 446, kAlways, "Bus pairs", KsbWriteBusPairs, KsbReadBusPairs},
      {39, 125, kAlways, "Display filters and display-object conditions", WriteTwoLists, ReadTwoLists},
      {40, 140, kAlways, "Shapefile export descriptions", KsbWriteEmptyList, KsbReadEmptyList},
      {41, 76, kAlways, "One-line window option sets", KsbWriteEmptyList, KsbReadEmptyList},
      {42, 82, kAlways, "Bus view option sets", KsbWriteEmptyList, KsbReadEmptyList},
      {43, 100, kAlways, "Post-power-flow solution actions", KsbWriteEmptyList, KsbReadEmptyList},
      {44, 157, kAlways, "Custom colours", WriteCustomColours, ReadCustomColours},
      {45, 167, kAlways, "Auxiliary-file export formats", WriteTwoLists, ReadTwoLists},
      {46, 170, kAlways, "Supplemental classifications and data", WriteTwoLists, ReadTwoLists},
      {47, 179, kAlways, "Custom field descriptions", KsbWriteEmptyList, KsbReadEmptyList},
      {48, 193, kAlways, "Geographic data view styles", WriteGeoStyles, ReadGeoStyles},
      {49, 250, kAlways, "KML export formats", KsbWriteEmptyList, KsbReadEmptyList},
      {50, 258, kAlways, "Time-step actions", KsbWriteEmptyList, KsbReadEmptyList},
      {51, 1, kAlways, "Tagged option blocks", nullptr, nullptr},
      {52, 312, kAlways, "Scheduled outages", WriteScheduledOutages, ReadScheduledOutages},
      {53, 351, kAlways, "Import mapping", WriteImportMapping, ReadImportMapping},
      {54, 305, kAlways, "Legacy data block", WriteLegacyBlock, ReadLegacyBlock},
      {55, 391, kAlways, "Supplemental data contents", KsbWriteEmptyList, KsbReadEmptyList},
      {56, 412, kAlways, "Data maintainers", KsbWriteEmptyList, KsbReadEmptyList},
      {57, 435, kAlways, "System contingency violations", KsbWriteEmptyList, KsbReadEmptyList},
  };
  return sections;
}

std::vector<TKsbPart>& MutableBlocks() {
  static std::vector<TKsbPart> blocks = {
      {500, 1, kAlways, "Case options", WriteCaseOptions, ReadCaseOptions},
      {700, 1, kAlways, "Environment", WriteEnvironment, ReadEnvironment},
      {740, 411, kAlways, "Spark-line styles", WriteSparkLines, KsbReadEmptyList},
      {750, 127, kAlways, "Dynamic formatting", KsbWriteEmptyList, KsbReadEmptyList},
      {880, 225, kAlways, "Transient-stability setup", KsbWriteEmptyList, KsbReadEmptyList},
      // Written only when the contingency options ask for it and the case has a set.
      {780, 67, kAlways, "Contingency definitions and results", KsbWriteEmptyList, KsbReadEmptyList, Never},
      {800, 67, kAlways, "OPF and SCOPF results", KsbWriteEmptyList, KsbReadEmptyList, Never},
      {850, 151, kAlways, "Hint values", KsbWriteEmptyList, KsbReadEmptyList},
      {860, 156, kAlways, "Bus hubs", KsbWriteEmptyList, KsbReadEmptyList},
      {870, 157, kAlways, "Transmission corridors", KsbWriteEmptyList, KsbReadEmptyList, Never},
      {900, 302, kAlways, "Geomagnetically induced current setup", KsbWriteEmptyList, KsbReadEmptyList},
      {905, 363, kAlways, "Cyber-physical analysis", KsbWriteEmptyList, KsbReadEmptyList, Never},
      {890, 1, kAlways, "Geographic data view options", KsbWriteEmptyList, KsbReadEmptyList, Never},
      {100, 1, kAlways, "Generator dynamics", nullptr, ReadGenDynamics, Never},
      {200, 1, kAlways, "Economic data", nullptr, ReadEconomics, Never},
      {300, 1, kAlways, "Display filter flags", nullptr, ReadDisplayFilterFlags, Never},
      {400, 1, kAlways, "Area automatic control", nullptr, SkipAreaAutoControl, Never},
      {600, 1, kAlways, "OPF data", nullptr, ReadOPFData, Never},
      {895, 1, kAlways, "Market power analysis", nullptr, ReadMarketPower, Never},
  };
  return blocks;
}

const char* BlockLogKey(std::int16_t tag) {
  switch (tag) {
    case 100: return "KsT_Log_ReadingDynamicsData";
    case 200: return "KsT_Log_ReadingEconomicsData";
    case 300: return "KsT_Log_ReadingDisplayFilterData";
    case 400: return "KsT_Log_ReadingAreaAutoControlData";
    case 500: return "KsT_Log_ReadingCaseOptions";
    case 600: return "KsT_Log_ReadingOPFData";
    case 700: return "KsT_Log_ReadingEnvironmentOptions";
    case 750: return "KsT_Log_ReadingDynamicFormattingSettings";
    case 780: return "KsT_Log_ReadingContingencyAnalysisDefinitionsandResults";
    case 800: return "KsT_Log_ReadingOPFSCOPFSolutionResults";
    case 850: return "KsT_Log_ReadingHintValues";
    default: return nullptr;
  }
}

const char* SectionLogKey(std::int32_t section) {
  switch (section) {
    case 1: return "KsT_Log_ReadingSchedules";
    case 9: return "KsT_Log_ReadingBusRecords";
    case 12: return "KsT_Log_ReadingLoadRecords";
    case 13: return "KsT_Log_ReadingGenRecords";
    case 14: return "KsT_Log_ReadingSwitchedShuntRecords";
    case 15: return "KsT_Log_ReadingLineRecords";
    case 16: return "KsT_Log_ReadingAreaRecords";
    case 18: return "KsT_Log_ReadingDCLineRecords";
    case 23: return "KsT_Log_ReadingZoneRecords";
    case 24: return "KsT_Log_ReadingSubstationRecords";
    case 28: return "KsT_Log_ReadingInjectionGroupRecords";
    case 34: return "KsT_Log_ReadingFactsDeviceRecords";
    case 36: return "KsT_Log_ReadingNomogramRecords";
    case 37: return "KsT_Log_ReadingConnectionStatusRecords";
    case 41: return "KsT_Log_ReadingOnelineOptionsrecords";
    case 42: return "KsT_Log_ReadingBusViewCustomizationrecords";
    case 43: return "KsT_Log_ReadingPostPowerFlowSolutionActions";
    case 50: return "KsT_Log_ReadingTimeStepActions";
    case 47: return "KsT_Log_ReadingCustomFieldDescriptions";
    default: return nullptr;
  }
}

// Logged as they stand (no caption key).
const char* SectionLogText(std::int32_t section) {
  switch (section) {
    case 17: return "Reading Balancing Authority Records";
    case 19: return "Reading VSC DC Line Records";
    default: return nullptr;
  }
}

// Append mode: an element's limit-set number counts in the file's limit-set list and is made
// to count in the case's.
void RemapAppendedLimitSets(TKsbReadContext& c) {
  // An element met twice (merged by key) is renumbered once.
  std::set<const void*> done;
  const auto remap = [&](const void* element, std::int32_t& monEle) {
    if (done.insert(element).second) monEle = RemapLimitSetNumber(monEle, c.LimitSetPositions);
  };
  for (TBus* bus : c.AppendedBuses) remap(bus, bus->fMonEle);
  for (TTRLine* line : c.AppendedBranches) remap(line, line->MonEle);
  for (TInterface* iface : c.AppendedInterfaces) remap(iface, iface->MonEle);
  for (TNomogram* nomogram : c.AppendedNomograms) remap(nomogram, nomogram->MonEle);
}

void SetTSModelsFromFile(TPowerSystem& ps, bool value) {
  for (std::int32_t i = 1; i <= ps.lvdc(); ++i) ps.DC(i)->AppendCaseProcessFlag_NeedsToLoadTSModels = value;
}

// What records keep by key (member buses and areas, points, elements, terminal buses,
// subsystem entries) becomes pointers once the whole body is read.
void ResolveReferencesRead(TPowerSystem& ps) {
  ps.ResolveReadReferences();
  for (const auto& group : ps.PartGroups)
    if (group->TheSubSystem) ps.ResolveSubsystemReferences(*group->TheSubSystem);
  // The tie lines of areas, zones and balancing authorities, DC lines included.
  ps.SetupTieLineData(true, true, true, true);
}

bool Holds(const TKsbPart& p, std::int32_t version) { return version >= p.FromVersion && version <= p.ToVersion; }

void WriteBlocks(TKsbWriteContext& c) {
  for (const TKsbPart& b : KsbBlocks()) {
    if (!b.Write || !Holds(b, c.Version)) continue;
    if (b.ShouldWrite && !b.ShouldWrite(c)) continue;
    c.W.WriteWord(static_cast<std::uint16_t>(b.Number));
    b.Write(c);
  }
  c.W.WriteWord(0);
}

void ReadBlocks(TKsbReadContext& c, std::string& where) {
  for (;;) {
    // A file that ends among the blocks ends them, as the tag 0 would.
    if (c.R.Remaining() == 0) return;
    where = "tag";
    const auto tag = static_cast<std::int16_t>(c.R.ReadWord());
    if (tag == 0) return;
    for (const TKsbPart& b : KsbBlocks()) {
      if (b.Number != tag || !b.Read) continue;
      where = b.Name;
      if (c.LogProgress)
        if (const char* key = BlockLogKey(tag)) AddToMessageLog(GetLOGCaption(kUnit, key), false);
      b.Read(c);
      break;
    }
    // An unknown tag is passed over without reading anything: its content reads as tags.
  }
}

// Files before 153 give a transformer's correction table in 7 bits (and a table's own number
// before 146 in a byte): while such a file is written, tables numbered above 127 take free
// numbers from 1 to 127, and the transformers that name them follow; everything is put back
// when the writing ends, on every path.
class TOldTableNumbers {
 public:
  TOldTableNumbers(TPowerSystem& ps, std::int32_t version) {
    if (version >= 153) return;
    std::vector<bool> used(128, false);
    bool any = false;
    for (std::int32_t i = 1; i <= ps.lvXFCor(); ++i) {
      const std::int32_t n = ps.XFCor(i)->TableNumber;
      if (n >= 0 && n <= 127)
        used[static_cast<std::size_t>(n)] = true;
      else
        any = true;
    }
    if (!any) return;
    ShowPlainMessage(GetMSGCaption(kUnit, "KsT_Msg_TavrinVersionsandlowerdonotsupporttransformerco"), false);
    std::int32_t next = 1;
    for (std::int32_t i = 1; i <= ps.lvXFCor(); ++i) {
      TXFCorrection* table = ps.XFCor(i);
      if (table->TableNumber >= 0 && table->TableNumber <= 127) continue;
      while (next <= 127 && used[static_cast<std::size_t>(next)]) ++next;
      if (next > 127) break;  // no number left: the transformers name no table in that file
      used[static_cast<std::size_t>(next)] = true;
      tables_.emplace_back(table, table->TableNumber);
      for (TTRLine* line = ps.Lines; line; line = line->next)
        if (line->pxf && line->pxf->tablenum == table->TableNumber) {
          transformers_.emplace_back(line->pxf.get(), line->pxf->tablenum);
          line->pxf->tablenum = next;
        }
      table->TableNumber = next;
    }
  }
  ~TOldTableNumbers() {
    for (const auto& [table, number] : tables_) table->TableNumber = number;
    for (const auto& [xf, number] : transformers_) xf->tablenum = number;
  }
  TOldTableNumbers(const TOldTableNumbers&) = delete;
  TOldTableNumbers& operator=(const TOldTableNumbers&) = delete;

 private:
  std::vector<std::pair<TXFCorrection*, std::int32_t>> tables_;
  std::vector<std::pair<TXFormer*, std::int32_t>> transformers_;
};

// Writes into a temporary file beside the target and moves it over the target only when it
// is complete, so that a failed save never leaves a half-written case behind.
void SaveAtomically(TMemoryStream& m, const std::string& fileName) {
  std::string pattern = fileName + ".tmp-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw EWriteError("Cannot create file \"" + fileName + "\"");
  bool ok = false;
  {
    const std::uint8_t* p = m.Memory();
    std::int64_t left = m.Size();
    ok = true;
    while (left > 0) {
      const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
      if (n <= 0) {
        ok = false;
        break;
      }
      p += n;
      left -= n;
    }
    if (::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(pattern, fileName, ec);
  if (!ok || ec) {
    std::filesystem::remove(pattern, ec);
    throw EWriteError("Cannot write file \"" + fileName + "\"");
  }
}

}  // namespace

const std::vector<TKsbPart>& KsbSections() { return MutableSections(); }
const std::vector<TKsbPart>& KsbBlocks() { return MutableBlocks(); }

namespace {
// Installs the pair on the part of that number (never the tagged-block marker section 51).
bool SetHandlers(std::vector<TKsbPart>& parts, std::int32_t number, TKsbWriteFn write, TKsbReadFn read) {
  for (TKsbPart& p : parts)
    if (p.Number == number && !(&parts == &MutableSections() && number == 51)) {
      p.Write = write;
      p.Read = read;
      return true;
    }
  return false;
}
}  // namespace

bool SetKsbSectionHandlers(std::int32_t section, TKsbWriteFn write, TKsbReadFn read) {
  return SetHandlers(MutableSections(), section, write, read);
}
bool SetKsbBlockHandlers(std::int16_t tag, TKsbWriteFn write, TKsbReadFn read) {
  return SetHandlers(MutableBlocks(), tag, write, read);
}
bool SetKsbEnvironmentItemHandlers(std::int32_t item, TKsbWriteFn write, TKsbReadFn read) {
  return SetHandlers(MutableEnvironmentItems(), item, write, read);
}

void KsbWriteEmptyList(TKsbWriteContext& c) { c.W.WriteInteger(0); }
bool KsbWritesBus(const TKsbWriteContext& c, TBus* bus) { return c.ECode == 0 || (bus && (bus->Equiv() || bus->TempEquiv())); }
void KsbReadEmptyList(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadInteger();
  if (n != 0) KsbCannotRead("a list of " + std::to_string(n) + " records");
}
void KsbCannotRead(const std::string& what) { throw EKsbFormatError(what); }

namespace {
// Generators that regulate one bus hold one setpoint: the first one's. A later one whose
// setpoint differs by more than 1e-5 is told so in the log.
void CommonGeneratorSetpoints(TPowerSystem& ps) {
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) ps.Bus(i)->ftempfieldSingle = 0;
  for (std::int32_t i = 1; i <= ps.lvgen(); ++i) {
    TGen* gen = ps.Gen(i);
    TBus* reg = gen->TheBus ? gen->RegBusUsed() : nullptr;
    if (!reg || !gen->Online(false) || !gen->fAvrable || gen->GenIsOnLineDropCompVoltageControl()) continue;
    const float set = gen->GetVoltSet();
    const float t = reg->ftempfieldSingle;
    if (t == 0) {
      reg->ftempfieldSingle = set;
      continue;
    }
    if (std::fabs(t - set) > 1e-5)
      AddToMessageLogWithColors("Warning: " + gen->whoAmI(idNameKV, 2) +
                                    " voltage setpoint conflicts with other generators regulating near " +
                                    reg->whoAmI(idNameKV, 2) + ". Setpoint changed from " +
                                    FloatToStrWidth(set, 6, 4) + " to " + FloatToStrWidth(t, 6, 4),
                                clRed, clWhite, true);
    gen->ChangeVoltSet(t);
  }
}
}  // namespace

void ValidateCase(TPowerSystem& ps) {
  // The steps the container supports today; ordering, device pointers, common generator
  // setpoints and topology join as their operations land.
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (bus && bus->IsSlack() &&
        std::find(ps.OrgSlackBusList.begin(), ps.OrgSlackBusList.end(), bus) == ps.OrgSlackBusList.end())
      ps.OrgSlackBusList.push_back(bus);
  }
  if (ps.OrgSlackBusList.empty() && ps.ValidationErrors == 0) ps.ValidationErrors = 1;
  // A file without areas whose buses all carry one area number gets that area.
  if (ps.lvarea() == 0 && ps.lvbus() > 0) {
    const std::int32_t number = ps.Bus(1)->fareanum;
    bool same = true;
    for (std::int32_t i = 2; i <= ps.lvbus() && same; ++i) same = ps.Bus(i)->fareanum == number;
    if (same && number >= 1) {
      auto* area = new TArea(number, "        ", acNoControl, nullptr, 0, 0, &ps);
      if (ps.InsertArea(area) != area)
        TKsObject::Free(area);
      else
        area->fPosIn = 1;
    }
  }
  if (ps.lvzone() == 0) ps.Addzone(1, "1");
  if (ps.lvzone() > 0) {
    const std::int32_t first = ps.Zone(1)->fnum;
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i)
      if (ps.Bus(i)->fzonenum == 0) ps.Bus(i)->fzonenum = first;
  }
  ps.RebuildACLineVector(false);
  CommonGeneratorSetpoints(ps);
  // Transformers find their correction tables by number.
  if (ps.lvXFCor() > 0)
    for (TTRLine* line = ps.Lines; line; line = line->next)
      if (line->pxf) line->pxf->xftable = line->pxf->tablenum != 0 ? ps.FindXFCorrection(line->pxf->tablenum) : nullptr;
  for (std::int32_t i = 1; i <= ps.lvarea(); ++i) ps.Area(i)->fEquiv = false;
  ps.SetBusTopology(1, 1, 0, 0, 0, 0);
  ps.SetCheckTopology(true);
  // A regulating generator held at a Mvar limit away from its own bus starts off AVR.
  for (std::int32_t i = 1; i <= ps.lvgen(); ++i) {
    TGen* gen = ps.Gen(i);
    if (!gen->Online(false) || !gen->fAvrable || gen->setoffAVR || !gen->TheBus) continue;
    const bool atLimit = gen->mvr >= gen->PRIVATE_maxvar || gen->mvr <= gen->PRIVATE_minvar;
    if (atLimit && gen->TheBus->NotSlack() && gen->RegBusUsed() != gen->TheBus) gen->setoffAVR = true;
  }
  if (TOwnersList* owners = TOwnersList::OfCase(&ps)) owners->Rebuild(false);
}

bool ReadBinaryCaseFile(const std::string& fileName, TPowerSystem& ps, TKsCaseFileData& data, bool logProgress,
                        bool appendCase, TStream* stream, bool doNotOverwriteGlobalLists) {
  data.FileIOError = fioOK;
  data.LastFailure.clear();
  std::unique_ptr<TMemoryStream> owned;
  std::string where = "header";
  std::int64_t sectionStart = 0;
  try {
    if (!stream) {
      owned = LoadKsbFile(fileName);
      stream = owned.get();
    }
    sectionStart = stream->Position();
    TKsbHeader header;
    std::vector<std::string> description;
    PeekBinaryCaseHeader(*stream, header, &data.CaseUserNameAndPW, appendCase ? nullptr : &description);
    data.FileIOError = FileIOErrorOfMagic(header.Magic);
    if (data.FileIOError != fioOK) return false;
    ps.ValidationErrors = header.ValidationErrors;
    std::int32_t version = header.Version;
    if (logProgress)
      AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_ReadingKSBFileVersion") + KsbVersionName(version) + " (build " +
                          std::to_string(version) + ")",
                      false);
    if (version == 5) version = 4;
    if (version > kKsbCurrentVersion) {
      data.FileIOError = fioVersionTooNew;
      return false;
    }
    AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_Readingcaseusernameslistandpassword"), false);
    if (!CheckCaseUserIdentification(data.CaseUserNameAndPW)) {
      data.FileIOError = fioCancelled;
      return false;
    }
    // The whole file is read before anything of the header reaches the case, so that a
    // damaged file leaves no half-read case behind it in the file data.
    TKsRecordReader r(*stream, version);
    TKsbReadContext c{ps, data, r, version, appendCase, logProgress, doNotOverwriteGlobalLists};
    // The DC lines a file is appended onto keep their transient models; those it brings take
    // the file's.
    if (appendCase) SetTSModelsFromFile(ps, false);
    for (const TKsbPart& s : KsbSections()) {
      if (!Holds(s, version)) continue;
      where = s.Name;
      sectionStart = stream->Position();
      if (s.Number == 51) {
        where = "references";
        if (appendCase) RemapAppendedLimitSets(c);
        ResolveReferencesRead(ps);
        ReadBlocks(c, where);
        where = "validation";
        if (!c.Validated) {
          c.Validated = true;
          if (logProgress) AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_ValidatingCase"), false);
          ValidateCase(ps);
        }
        continue;
      }
      if (logProgress) {
        if (const char* key = SectionLogKey(s.Number))
          AddToMessageLog(GetLOGCaption(kUnit, key), false);
        else if (const char* text = SectionLogText(s.Number))
          AddToMessageLog(text, false);
      }
      s.Read(c);
    }
    if (appendCase) SetTSModelsFromFile(ps, true);
    if (c.DeleteGensWithSpecialIDs) ps.DeleteSpecialIDGenFromBusGenArrays("?$", false);
    if (version >= 260) data.KsCaseComments = std::move(header.Comments);
    if (!appendCase) data.CaseDescription = std::move(description);
    data.lvCaseDescription = header.DescriptionCount;
    return true;
  } catch (const EFOpenError&) {
    throw;  // a file that cannot be opened is the caller's to report
  } catch (const std::exception& e) {
    data.FileIOError = fioFormatIncorrect;
    const std::int64_t at = stream ? stream->Position() : 0;
    data.LastFailure = std::string(kMsgFileFormatIncorrect) + ": " + where + " (section from byte " +
                       std::to_string(sectionStart) + ", stopped at byte " + std::to_string(at) + "): " + e.what();
    AddToMessageLog(data.LastFailure, false);
    return false;
  }
}

bool LoadBinaryCaseFile(const std::string& fileName, TPowerSystem& ps, TKsCaseFileData& data, bool logProgress,
                        bool appendCase, TStream* stream, bool doNotOverwriteGlobalLists) {
  return ReadBinaryCaseFile(fileName, ps, data, logProgress, appendCase, stream, doNotOverwriteGlobalLists);
}

void WriteBinaryCaseFile(std::uint8_t /*formatCode*/, const std::string& fileName, TPowerSystem& ps,
                         TKsCaseFileData& data, std::int32_t eCode, TStream* stream, std::int32_t version) {
  data.FileIOError = fioOK;
  std::int32_t v = KsbVersionToWrite(version);
  // Version 7 differs from 6 only by its interfaces.
  if (v == 7 && ps.InterfacesSortedList.empty()) v = 6;
  std::unique_ptr<TMemoryStream> owned;
  TStream* out = stream;
  if (!out) {
    owned = std::make_unique<TMemoryStream>();
    out = owned.get();
  }
  TKsRecordWriter w(*out, v);
  w.WriteInteger(kKsbMagic);
  w.WriteInteger(ps.ValidationErrors);
  w.WriteInteger(v);
  if (v == 455 || v == 456) w.WriteString(KsbReleaseText());
  data.CaseUserNameAndPW.WriteInfo(*out, UserProtectionBlockForm(v, kKsbMagic));
  if (v >= 260) {
    if (data.KsCaseComments)
      data.KsCaseComments->Store(*out, v);
    else
      w.WriteInteger(0);
  }
  data.lvCaseDescription = static_cast<std::int32_t>(data.CaseDescription.size());
  w.WriteInteger(data.lvCaseDescription);
  for (const std::string& line : data.CaseDescription) {
    if (v >= 176)
      w.WriteString(line);
    else
      WriteShortString(*out, line, 80);
  }
  const TOldTableNumbers oldTableNumbers(ps, v);
  TKsbWriteContext c{ps, data, w, v, eCode, fileName};
  for (const TKsbPart& s : KsbSections()) {
    if (!Holds(s, v)) continue;
    if (s.Number == 51)
      WriteBlocks(c);
    else
      s.Write(c);
  }
  if (owned) SaveAtomically(*owned, fileName);
}
