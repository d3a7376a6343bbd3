// Section handlers of the case's group, HVDC and device lists. Records keep the keys of what
// they refer to (member buses, areas, points, elements, terminal buses); the reader resolves
// them through the case once the whole body is read.
#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "case/branches/XFCorrection.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/FactsDevice.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/Subsystem.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/ksb/KsbElementSections.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageDialogs.h"

namespace {

constexpr const char* kUnit = "FileIO";

template <class List>
void StoreEach(TKsbWriteContext& c, const List& items) {
  c.W.WriteInteger(static_cast<std::int32_t>(items.size()));
  for (const auto& item : items) item->Store(c.W);
}

std::string Key(const std::string& name) { return UpperCase(Trim(name)); }

// The first name of the form "name - k" (k from 2) that no interface of the case holds.
std::string FreeInterfaceName(const TPowerSystem& ps, const std::string& name) {
  for (int k = 2;; ++k) {
    std::string candidate = Trim(name) + " - " + std::to_string(k);
    if (!ps.FindInterface(candidate)) return candidate;
  }
}

}  // namespace

// ---- Balancing authorities: merged by number like areas.

// In equivalence mode a group is written when the equivalent has a bus in it: the keys of the
// groups that hold a written bus.
template <class Key>
std::set<Key> GroupsOfWrittenBuses(TKsbWriteContext& c, const std::function<Key(const TBus&)>& groupOf) {
  std::set<Key> held;
  if (c.ECode == 0) return held;  // every group is written
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (KsbWritesBus(c, c.Case.Bus(i))) held.insert(groupOf(*c.Case.Bus(i)));
  return held;
}

void KsbWriteBalancingAuthorities(TKsbWriteContext& c) {
  const TBalancingAuthorityList* list = c.Case.BalancingAuthorityList.get();
  const std::set<std::int32_t> held = GroupsOfWrittenBuses<std::int32_t>(
      c, [](const TBus& bus) { return bus.fBalancingAuthorityNum; });
  std::vector<const TBalancingAuthority*> written;
  for (int i = 0; list && i < list->Count(); ++i)
    if (c.ECode == 0 || held.count(list->Item(i)->fnum) != 0) written.push_back(list->Item(i));
  StoreEach(c, written);
}

void KsbReadBalancingAuthorities(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  if (!ps.BalancingAuthorityList) ps.BalancingAuthorityList = std::make_unique<TBalancingAuthorityList>(&ps);
  const std::int32_t n = c.R.ReadCount32(24);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t slackNum = 0;
    auto read = std::make_unique<TBalancingAuthority>(c.R, slackNum, &ps);
    TBus* slack = ps.PSFindBus(slackNum);
    const std::int32_t number = read->fnum;
    const std::string name = read->fname;
    const TAreaControl control = read->ControlStatus;
    const float studyMW = read->fUnSpecifiedStudyMW, tolerance = read->ftolerance;
    TBalancingAuthority* kept = ps.BalancingAuthorityList->AddBalancingAuthority(
        std::move(read), number, name, control, slack, studyMW, tolerance, false);
    if (!kept) KsbCannotRead("balancing authority " + std::to_string(number));
    // One the bus list made takes what its own record says.
    kept->fname = name;
    kept->ControlStatus = control;
    kept->Slack = slack;
    kept->fUnSpecifiedStudyMW = studyMW;
    kept->ftolerance = tolerance;
    if (c.AppendCase) kept->fEquiv = true;
  }
  ps.BalancingAuthorityList->SetPosInBalancingAuthority();
}

// ---- Two-terminal DC lines: appended after the case's lines.

void KsbWriteDCLines(TKsbWriteContext& c) {
  std::vector<const TDCLine*> written;
  for (std::int32_t i = 1; i <= c.Case.lvdc(); ++i)
    if (c.Case.DC(i)->IncludeInEquiv(c.ECode)) written.push_back(c.Case.DC(i));
  StoreEach(c, written);
}

void KsbReadDCLines(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(24);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t rect = 0, inv = 0;
    TKsOwned<TDCLine> line(new TDCLine(c.R, rect, inv));
    line->RectifierBusNumber = rect;
    line->InverterBusNumber = inv;
    if (c.Case.InsertDCLine(line.get()) == 0) KsbCannotRead("DC line: " + c.Case.LastRefusal());
    TDCLine* kept = line.release();
    // Terminal buses and their connections come with the references resolved after the body.
    c.Case.DCLineSetOtherBusPointers(kept);
    c.Case.DCLineSetControlXFPointers(kept);
  }
}

// ---- VSC DC lines: by name; a line read under a name the case holds replaces it.

void KsbWriteVSCDCLines(TKsbWriteContext& c) { StoreEach(c, c.Case.VSCDCLines); }

void KsbReadVSCDCLines(TKsbReadContext& c) {
  auto& lines = c.Case.VSCDCLines;
  const std::int32_t n = c.R.ReadCount32(8);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TVSCDCLine> line(new TVSCDCLine(c.R, &c.Case));
    const auto same = std::find_if(lines.begin(), lines.end(),
                                   [&](const TKsOwned<TVSCDCLine>& l) { return Key(l->fName) == Key(line->fName); });
    if (same != lines.end())
      *same = std::move(line);
    else
      lines.push_back(std::move(line));
  }
}

// ---- Multi-terminal DC networks: the count stands alone before version 41, and a reader
// drops it; those versions cannot hold a network, so the writer gives them 0.

void KsbWriteMultiTerminalDC(TKsbWriteContext& c) {
  if (c.Version < 41) {
    c.W.WriteInteger(0);
    return;
  }
  std::vector<const TMultiTerminalDC*> written;
  for (const auto& network : c.Case.MultiTerminalDCList)
    if (network->IncludeInEquiv(c.ECode)) written.push_back(network.get());
  StoreEach(c, written);
}

void KsbReadMultiTerminalDC(TKsbReadContext& c) {
  if (c.Version < 41) {
    (void)c.R.ReadInteger();
    return;
  }
  const std::int32_t n = c.R.ReadCount32(16);
  for (std::int32_t i = 0; i < n; ++i)
    c.Case.MultiTerminalDCList.emplace_back(new TMultiTerminalDC(c.R, &c.Case));
}

// ---- Transformer impedance-correction tables: a table whose number the case holds takes the
// points and name read.

void KsbWriteXFCorrections(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= c.Case.lvXFCor(); ++i) n += c.ECode == 0 || c.Case.XFCor(i)->Used;
  c.W.WriteInteger(n);
  for (std::int32_t i = 1; i <= c.Case.lvXFCor(); ++i)
    if (c.ECode == 0 || c.Case.XFCor(i)->Used) c.Case.XFCor(i)->Store(c.W);
}

void KsbReadXFCorrections(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(2);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TXFCorrection> table = TXFCorrection::Load(c.R, &c.Case);
    if (TXFCorrection* existing = c.Case.FindXFCorrection(table->TableNumber)) {
      existing->TableName = table->TableName;
      existing->SetTapAndFactor(table->Tap, table->Factor);
      continue;
    }
    if (!c.Case.InsertXFCorrection(table.get())) KsbCannotRead("correction table: " + c.Case.LastRefusal());
    (void)table.release();
  }
}

// ---- Substations: by number; one whose number the case holds takes the record's names and
// member numbers.

void KsbWriteSubstations(TKsbWriteContext& c) {
  const TSubstationList* list = c.Case.SubStations.get();
  const std::set<const TSubstation*> held =
      GroupsOfWrittenBuses<const TSubstation*>(c, [](const TBus& bus) -> const TSubstation* { return bus.fSubstation; });
  std::vector<const TSubstation*> written;
  for (int i = 0; list && i < list->Count(); ++i)
    if (c.ECode == 0 || held.count(list->Item(i)) != 0) written.push_back(list->Item(i));
  StoreEach(c, written);
}

void KsbReadSubstations(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  if (!ps.SubStations) ps.SubStations = std::make_unique<TSubstationList>();
  const std::int32_t n = c.R.ReadCount32(16);
  for (std::int32_t i = 0; i < n; ++i) {
    auto sub = std::make_unique<TSubstation>(c.R, &ps);
    if (ps.SubStations->AddSorted(sub)) continue;
    int index = -1;
    TSubstation* existing = ps.SubStations->FindbyNum(sub->fnum, index);
    if (!existing) KsbCannotRead("substation " + std::to_string(sub->fnum));
    existing->fname = sub->fname;
    existing->fSubID = sub->fSubID;
    for (std::int32_t number : sub->PendingBusNumbers)
      if (std::find(existing->PendingBusNumbers.begin(), existing->PendingBusNumbers.end(), number) ==
          existing->PendingBusNumbers.end())
        existing->PendingBusNumbers.push_back(number);
  }
  ps.SubStations->MoveInvalidSubNums();
  ps.SubStations->SortByNum();
}

// ---- Super areas: by name; in append mode one of the same name hands its member areas to
// the record read, which takes its place.

void KsbWriteSuperAreas(TKsbWriteContext& c) { StoreEach(c, c.Case.SuperAreas); }

void KsbReadSuperAreas(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  const std::int32_t n = c.R.ReadCount32(8);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TSuperArea> read(new TSuperArea(c.R, &ps));
    std::int32_t position = -1;
    TSuperArea* existing = ps.SuperAreaFind(read->fname, position);
    if (!existing) {
      ps.SuperAreaAdd(read.release());
      continue;
    }
    // Members of the existing one join the record's pending areas, which resolve later.
    for (int k = 0; k < existing->Count(); ++k)
      if (const TArea* area = existing->GetArea(k)) {
        const std::int32_t number = area->fnum;
        const bool listed = std::any_of(read->PendingAreas.begin(), read->PendingAreas.end(),
                                        [number](const auto& p) { return p.first == number; });
        if (!listed) read->PendingAreas.emplace_back(number, existing->TheSuperAreaAreas[static_cast<std::size_t>(k)]->AreaParFac);
      }
    for (auto& slot : ps.SuperAreas)
      if (slot.get() == existing) {
        existing->ClearAreas(true);
        slot = std::move(read);
        break;
      }
  }
  ps.SuperAreaSetPosIn();
}

// ---- Injection groups: by name in upper case; then, from 28, one subsystem per group in the
// order of the groups.

void KsbWriteInjectionGroups(TKsbWriteContext& c) {
  StoreEach(c, c.Case.PartGroups);
  if (c.Version < 28) return;
  c.W.WriteInteger(static_cast<std::int32_t>(c.Case.PartGroups.size()));
  for (const auto& group : c.Case.PartGroups) {
    if (group->TheSubSystem) {
      group->TheSubSystem->Store(c.W);
    } else {
      const TSubsystem empty(&c.Case, 0, group->fName);
      empty.Store(c.W);
    }
  }
}

void KsbReadInjectionGroups(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  auto& groups = ps.PartGroups;
  std::vector<TInjectionGroup*> read;
  const std::int32_t n = c.R.ReadCount32(8);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TInjectionGroup> group(new TInjectionGroup(c.R, &ps));
    const auto same = std::find_if(groups.begin(), groups.end(), [&](const TKsOwned<TInjectionGroup>& g) {
      return Key(g->fName) == Key(group->fName);
    });
    if (same != groups.end()) {
      std::erase(read, same->get());  // a group of the same file read earlier under that name
      read.push_back(group.get());
      *same = std::move(group);  // the record replaces the group of its name, in its place
    } else {
      read.push_back(group.get());
      groups.push_back(std::move(group));
    }
  }
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return Key(a->fName) < Key(b->fName); });
  if (c.Version < 28) return;
  const std::int32_t subsystems = c.R.ReadCount32(8);
  for (std::int32_t k = 0; k < subsystems; ++k) {
    auto sub = std::make_unique<TSubsystem>(c.R, &ps);
    // In append mode the k-th group of the file, else the k-th of the case's sorted list.
    TInjectionGroup* owner = nullptr;
    if (c.AppendCase)
      owner = static_cast<std::size_t>(k) < read.size() ? read[static_cast<std::size_t>(k)] : nullptr;
    else if (static_cast<std::size_t>(k) < groups.size())
      owner = groups[static_cast<std::size_t>(k)].get();
    if (owner) owner->TheSubSystem = std::move(sub);
  }
}

// ---- Interfaces (both positions): a signed count, negative for the current layout. An
// interface read under a name the case holds replaces it in append mode; otherwise it is
// kept under the first free name "name - k", so that no interface of a file is lost.

void KsbWriteInterfaces(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (const auto& iface : c.Case.InterfacesSortedList) n += iface->IncludeInEquiv(c.ECode);
  c.W.WriteInteger(-n);
  for (const auto& iface : c.Case.InterfacesSortedList)
    if (iface->IncludeInEquiv(c.ECode)) iface->Store(c.W);
}

void KsbReadInterfaces(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  const std::int32_t count = c.R.ReadInteger();
  if (count == std::numeric_limits<std::int32_t>::min()) KsbCannotRead("an interface count of -2147483648");
  const std::int32_t n = count < 0 ? -count : count;
  c.R.Require(n);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TInterface> iface(new TInterface(c.R, &ps, count >= 0));
    if (TInterface* existing = ps.FindInterface(iface->name)) {
      if (c.AppendCase) {
        auto& list = ps.InterfacesSortedList;
        std::erase(c.AppendedInterfaces, existing);
        list.erase(std::find_if(list.begin(), list.end(), [existing](const auto& x) { return x.get() == existing; }));
      } else {
        iface->name = FreeInterfaceName(ps, iface->name);
      }
    }
    if (!ps.InsertInterface(iface.get())) KsbCannotRead("interface " + iface->name);
    if (c.AppendCase) c.AppendedInterfaces.push_back(iface.get());
    (void)iface.release();
  }
}

// ---- FACTS devices: from 78 a layout mark 110 follows a count above 0.

void KsbWriteFactsDevices(TKsbWriteContext& c) {
  const TFactsDeviceList* list = c.Case.FactsDeviceList.get();
  const int n = list ? list->Count() : 0;
  c.W.WriteInteger(n);
  if (n > 0 && c.Version >= 78) c.W.WriteInteger(110);
  for (int i = 0; i < n; ++i) list->Items[static_cast<std::size_t>(i)]->Store(c.W);
}

void KsbReadFactsDevices(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadInteger();
  if (n <= 0) {
    if (n < 0) KsbCannotRead("a FACTS device count of " + std::to_string(n));
    return;
  }
  if (c.Version >= 78) {
    const std::int32_t mark = c.R.ReadInteger();
    if (mark != 110) {
      const char* key = mark == 111 ? "KsT_Msg_PleaseuseZazFACTScomplierdirectivetoreadthiscaseEr"
                                    : "KsT_Msg_ErrorwhenreadinginFACTSdevicesError";
      ShowOKMessageWithCaption(GetMSGCaption(kUnit, std::string(key) + ":1"),
                               GetMSGCaption(kUnit, std::string(key) + ":2"));
      // The records that follow cannot be told apart from the next section.
      KsbCannotRead("FACTS devices with layout mark " + std::to_string(mark));
    }
  }
  c.R.Require(n);
  if (!c.Case.FactsDeviceList) c.Case.FactsDeviceList = std::make_unique<TFactsDeviceList>();
  for (std::int32_t i = 0; i < n; ++i) c.Case.FactsDeviceList->LoadDevice(c.R, &c.Case);
}

// ---- Nomograms: in append mode one of the same name is replaced.

void KsbWriteNomograms(TKsbWriteContext& c) {
  const TNomogramList* list = c.Case.NomoGramList.get();
  const int n = list ? list->Count() : 0;
  c.W.WriteInteger(n);
  for (int i = 0; i < n; ++i) list->Item(i)->Store(c.W);
}

void KsbReadNomograms(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  if (!ps.NomoGramList) ps.NomoGramList = std::make_unique<TNomogramList>();
  const std::int32_t n = c.R.ReadCount32(8);
  for (std::int32_t i = 0; i < n; ++i) {
    auto nomogram = std::make_unique<TNomogram>(c.R, &ps);
    if (c.AppendCase)
      if (std::unique_ptr<TNomogram> replaced = ps.NomoGramList->Extract(nomogram->Name))
        std::erase(c.AppendedNomograms, replaced.get());
    TNomogram* added = ps.NomoGramList->Add(std::move(nomogram));
    if (c.AppendCase) c.AppendedNomograms.push_back(added);
  }
}

// ---- Connection statuses: sorted by number, each resolved as it is read.

void KsbWriteConnStatuses(TKsbWriteContext& c) {
  const TConnStatusList* list = c.Case.ConnStatusList.get();
  const int n = list ? list->Count() : 0;
  c.W.WriteInteger(n);
  for (int i = 0; i < n; ++i) list->Items[static_cast<std::size_t>(i)]->Store(c.W);
}

void KsbReadConnStatuses(TKsbReadContext& c) {
  if (!c.Case.ConnStatusList) c.Case.ConnStatusList = std::make_unique<TConnStatusList>();
  const std::int32_t n = c.R.ReadCount32(14);
  for (std::int32_t i = 0; i < n; ++i) c.Case.ConnStatusList->LoadRecord(c.R, &c.Case);
}

// ---- Bus pairs: the list frames its own records.

void KsbWriteBusPairs(TKsbWriteContext& c) {
  if (c.Case.BusPairs)
    c.Case.BusPairs->Store(c.W);
  else
    c.W.WriteInteger(0);
}

void KsbReadBusPairs(TKsbReadContext& c) {
  if (!c.Case.BusPairs) c.Case.BusPairs = std::make_unique<TBusPairList>(&c.Case);
  c.Case.BusPairs->Load(c.R);
}
