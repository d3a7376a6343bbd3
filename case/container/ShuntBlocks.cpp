// Shunt blocks and saving a merged case: for one save, the switched shunts of a bus are
// written as one shunt whose blocks stand for them, and shunts that only breakers keep dead
// land on their superbus; everything is put back afterwards, element for element.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_set>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/UiServices.h"

namespace {

constexpr int kBlockCapacity = 10;
constexpr std::intptr_t kNotMergeable = 1;

// What one converted bus held before the save: its shunts in their order, the merged ones it
// gave up (owned here meanwhile) and the merged shunt standing for them.
struct TBusShuntSave {
  TBus* Bus = nullptr;
  std::vector<TSwitchedSHunt*> Order;
  std::vector<TKsOwned<TSwitchedSHunt>> Held;
  TSwitchedSHunt* Merged = nullptr;
};

bool ShuntIsReferenced(const TSwitchedSHunt* s) {
  return (s->TSSwitchedShuntModelList && s->TSSwitchedShuntModelList->HasModels()) ||
         (s->AssocPartPoints && !s->AssocPartPoints->empty()) ||
         (s->theSVDFixedShuntsList && !s->theSVDFixedShuntsList->empty()) || s->SVCControllingShunt;
}

std::vector<TSwitchedSHunt*> ShuntsAt(const TBus* bus) {
  std::vector<TSwitchedSHunt*> list;
  if (bus->ShuntList)
    for (int i = 0; i < bus->ShuntList->Count(); ++i) list.push_back(bus->ShuntList->Item(i));
  return list;
}

bool Closed(const TSwitchedSHunt* s) { return s->fstatus == 1; }
// Closed, and its status branch (when it has one) closed too.
bool ClosedWithStatusBranch(const TSwitchedSHunt* s) {
  return s->fstatus == 1 && (!s->fStatusBranch || s->fStatusBranch->FullyClosed());
}

// A copy of the shunt through its record: every property, no list membership.
TKsOwned<TSwitchedSHunt> CopyOfShunt(const TSwitchedSHunt& base, TBus* bus) {
  TMemoryStream stream;
  TKsRecordWriter w(stream, kCaseFileVersion);
  base.Store(w);
  stream.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(stream, kCaseFileVersion);
  std::int32_t busNum = 0, regBusNum = 0;
  std::string fakeGenID;
  TKsOwned<TSwitchedSHunt> copy(new TSwitchedSHunt(r, busNum, regBusNum, fakeGenID));
  copy->TheBus = bus;
  copy->fRegBus = base.fRegBus;
  return copy;
}

// The first block from `start` holding the value (within 1e-4 Mvar), or 0.
int SameValueBlock(const TSwitchedSHunt& s, float value, int start) {
  for (int k = std::max(start, 1); k <= s.fnblocks; ++k)
    if (std::fabs(s.blocks[static_cast<std::size_t>(k)] - value) < 1e-4f) return k;
  return 0;
}
void AppendBlock(TSwitchedSHunt& s, float value, std::int16_t steps) {
  ++s.fnblocks;
  s.blocks[s.fnblocks] = value;
  s.steps[s.fnblocks] = steps;
}
// Adjacent blocks of one value become one block with their steps together; a block at or
// after `keepApartFrom` is never packed into one before it (the open shunts' blocks stay
// apart from the closed ones').
void PackAdjacentBlocks(TSwitchedSHunt& s, int keepApartFrom = 0) {
  int out = 0;
  for (int k = 1; k <= s.fnblocks; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (out > 0 && s.blocks[static_cast<std::size_t>(out)] == s.blocks[i] && k != keepApartFrom) {
      s.steps[static_cast<std::size_t>(out)] = static_cast<std::int16_t>(s.steps[static_cast<std::size_t>(out)] + s.steps[i]);
      continue;
    }
    ++out;
    s.blocks[static_cast<std::size_t>(out)] = s.blocks[i];
    s.steps[static_cast<std::size_t>(out)] = s.steps[i];
  }
  for (int k = out + 1; k <= s.fnblocks; ++k) {
    s.blocks[static_cast<std::size_t>(k)] = 0;
    s.steps[static_cast<std::size_t>(k)] = 0;
  }
  s.fnblocks = static_cast<std::uint8_t>(out);
}

// Merges one shunt into the merged one; false (and marked not mergeable) when its blocks
// would not fit.
bool MergeInto(TSwitchedSHunt& merged, TSwitchedSHunt* s, const TSwitchedSHunt* base, int searchStart) {
  if (s->fnblocks == 0) {
    const int k = SameValueBlock(merged, s->PRIVATE_NomValue, searchStart);
    if (k > 0) {
      ++merged.steps[static_cast<std::size_t>(k)];
    } else if (merged.fnblocks >= kBlockCapacity) {
      s->tempFieldInt = kNotMergeable;
      return false;
    } else {
      AppendBlock(merged, s->PRIVATE_NomValue, 1);
    }
  } else if (s != base) {
    int extra = 0;
    for (int k = 1; k <= s->fnblocks; ++k)
      if (!SameValueBlock(merged, s->blocks[static_cast<std::size_t>(k)], searchStart)) ++extra;
    if (merged.fnblocks + extra > kBlockCapacity) {
      s->tempFieldInt = kNotMergeable;
      return false;
    }
    for (int k = 1; k <= s->fnblocks; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (const int same = SameValueBlock(merged, s->blocks[i], searchStart))
        merged.steps[static_cast<std::size_t>(same)] = static_cast<std::int16_t>(merged.steps[static_cast<std::size_t>(same)] + s->steps[i]);
      else
        AppendBlock(merged, s->blocks[i], s->steps[i]);
    }
  }
  if (s != base && Closed(s)) {
    merged.PRIVATE_NomValue += s->PRIVATE_NomValue;
    merged.PRIVATE_NomValueG += s->PRIVATE_NomValueG;
  }
  if (s->PRIVATE_ConMode > merged.PRIVATE_ConMode && s->PRIVATE_ConMode < 3) merged.PRIVATE_ConMode = s->PRIVATE_ConMode;
  return true;
}

}  // namespace

struct TPowerSystem::TShuntBlockSave {
  std::vector<TBusShuntSave> Buses;
};
void TPowerSystem::FreeShuntBlockSave(TShuntBlockSave* save) { delete save; }

void TPowerSystem::ConvertShuntsToBlocksWithoutCopyingPowerSystem(std::int32_t& count, bool& atLeastOneShuntCanBeMerged) {
  count = 0;
  atLeastOneShuntCanBeMerged = false;
  if (shuntBlockSave_) RestoreOriginalShuntsAfterConverting();  // a save left half done
  // Marking: only unreferenced shunts on buses with at least two of them can merge.
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    bus->ftempfieldInt = 0;
    std::vector<TSwitchedSHunt*> shunts = ShuntsAt(bus);
    for (TSwitchedSHunt* s : shunts) {
      s->tempFieldInt = shunts.size() > 1 && !ShuntIsReferenced(s) ? 0 : kNotMergeable;
      if (s->tempFieldInt == 0) ++bus->ftempfieldInt;
    }
    if (bus->ftempfieldInt < 2)
      for (TSwitchedSHunt* s : shunts) s->tempFieldInt = kNotMergeable;
    else
      atLeastOneShuntCanBeMerged = true;
  }
  if (!atLeastOneShuntCanBeMerged) return;

  shuntBlockSave_.reset(new TShuntBlockSave);
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    if (bus->ftempfieldInt < 2) continue;
    TBusShuntSave save;
    save.Bus = bus;
    save.Order = ShuntsAt(bus);
    TSwitchedSHunt* base = nullptr;
    for (TSwitchedSHunt* s : save.Order) {
      if (s->tempFieldInt != 0) continue;
      if (!base || (!ClosedWithStatusBranch(base) && ClosedWithStatusBranch(s))) base = s;
      if (ClosedWithStatusBranch(base)) break;
    }
    TKsOwned<TSwitchedSHunt> mergedOwned = CopyOfShunt(*base, bus);
    TSwitchedSHunt& merged = *mergedOwned;
    merged.OrigBus = bus;
    merged.OrigID = base->fID;
    merged.tempFieldInt = 0;
    // Closed shunts first, then open ones in blocks of their own after those.
    int openFrom = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const int searchStart = pass == 0 ? 1 : merged.fnblocks + 1;
      if (pass == 1) openFrom = searchStart;
      for (TSwitchedSHunt* s : save.Order)
        if (s->tempFieldInt == 0 && Closed(s) == (pass == 0) && MergeInto(merged, s, base, searchStart)) ++count;
    }
    PackAdjacentBlocks(merged, openFrom);
    merged.ValidateNegativePositiveBlockOrder();
    // The bus now holds the merged shunt, then the shunts that stay separate.
    for (TSwitchedSHunt* s : save.Order) save.Held.push_back(bus->ShuntList->Remove(s));
    save.Merged = mergedOwned.get();
    bus->ShuntList->Add(std::move(mergedOwned));
    for (auto& held : save.Held)
      if (held && held->tempFieldInt != 0) bus->ShuntList->Add(std::move(held));
    shuntBlockSave_->Buses.push_back(std::move(save));
  }
}

void TPowerSystem::RestoreOriginalShuntsAfterConverting() {
  if (!shuntBlockSave_) return;
  for (TBusShuntSave& save : shuntBlockSave_->Buses) {
    TBus* bus = save.Bus;
    std::vector<TKsOwned<TSwitchedSHunt>> present;
    for (TSwitchedSHunt* s : ShuntsAt(bus)) present.push_back(bus->ShuntList->Remove(s));
    auto take = [&](TSwitchedSHunt* s) -> TKsOwned<TSwitchedSHunt> {
      for (auto* list : {&present, &save.Held})
        for (auto& owned : *list)
          if (owned.get() == s) return std::move(owned);
      return nullptr;
    };
    for (TSwitchedSHunt* s : save.Order)
      if (TKsOwned<TSwitchedSHunt> owned = take(s)) bus->ShuntList->Add(std::move(owned));
    // What remains in `present` is the merged shunt; it goes now.
  }
  shuntBlockSave_.reset();
}

// ---------------------------------------------------------------------------------------
// Shunts energized by closing breakers land on their superbus for a merged save

namespace {
constexpr TBranchDeviceTypeSet kBreakersAndDisconnects = BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btDisconnect);

// The open breakers and disconnects on the shortest path of switching devices from a dead bus
// to an energized one, and that bus; none when no such path exists.
TBus* PathToEnergizedBus(TPowerSystem& ps, TBus* start, std::vector<TTRLine*>& toClose) {
  toClose.clear();
  std::map<TBus*, std::pair<TBus*, TTRLine*>> cameFrom{{start, {nullptr, nullptr}}};
  std::deque<TBus*> queue{start};
  while (!queue.empty()) {
    TBus* bus = queue.front();
    queue.pop_front();
    if (bus != start && bus->fstatus == 1) {
      for (TBus* at = bus; at != start;) {
        auto [prev, line] = cameFrom[at];
        if (!line->FullyClosed()) toClose.push_back(line);
        at = prev;
      }
      return bus;
    }
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      if (c->cat != ac || !c->TheBranch || !c->TheBus) continue;
      auto* line = static_cast<TTRLine*>(c->TheBranch);
      if (!(kBreakersAndDisconnects & BranchDeviceTypeBit(line->BranchDeviceType()))) continue;
      if (cameFrom.emplace(c->TheBus, std::make_pair(bus, line)).second) queue.push_back(c->TheBus);
    }
  }
  (void)ps;
  return nullptr;
}
}  // namespace

void TPowerSystem::MoveShuntsToSuperbusIfTheyAreEnergizedByBreakerClosing() {
  TempConsolidationChangeList = std::make_unique<std::map<TKsObject*, std::vector<std::string>>>();
  std::vector<TTRLine*> allToClose;
  std::vector<TSwitchedSHunt*> filed;
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos)
    for (TSwitchedSHunt* s : ShuntsAt(Bus(pos))) {
      if (!s->TheBus || s->TheBus->fstatus == 1) continue;  // energized already
      std::vector<TTRLine*> toClose;
      TBus* energized = PathToEnergizedBus(*this, s->TheBus, toClose);
      if (!energized || toClose.empty()) continue;
      AddToMessageLogWithColors(s->whoAmI(idNumName, 0), clBlack, clWhite, false);
      for (TTRLine* line : toClose) {
        AddToMessageLogWithColors(line->objectName() + "  " + line->whoAmI(idNumName, 0), clBlack, clWhite, false);
        if (std::find(allToClose.begin(), allToClose.end(), line) == allToClose.end()) allToClose.push_back(line);
      }
      filed.push_back(s);
    }
  for (TTRLine* line : allToClose) {
    (*TempConsolidationChangeList)[line].push_back(std::to_string(line->getStatus()));
    line->SetStatus(1);
    for (TBus* end : {line->pfbs, line->ptbs}) {
      TBus* other = line->OtherEnd(end);
      if (end && other && end->fstatus == 0) {
        end->fstatus = 1;
        end->fvolt = other->fvolt;
        end->fangle = other->fangle;
      }
    }
  }
  for (TSwitchedSHunt* s : filed) {
    (*TempConsolidationChangeList)[s].push_back("STATUS," + std::to_string(s->fstatus));
    s->fstatus = 0;
  }
}

void TPowerSystem::RestoreChangesForSavingMergedCase() {
  if (!TempConsolidationChangeList) return;
  for (auto& [object, changes] : *TempConsolidationChangeList) {
    if (auto* line = KsDynCast<TTRLine>(object)) {
      if (!changes.empty()) line->SetStatus(static_cast<std::uint8_t>(StrToIntDefault(changes.front(), line->getStatus())));
      continue;
    }
    auto* shunt = KsDynCast<TSwitchedSHunt>(object);
    if (!shunt) continue;
    for (const std::string& change : changes) {
      const auto comma = change.find(',');
      if (comma == std::string::npos) continue;
      const std::string key = change.substr(0, comma);
      const int value = StrToIntDefault(change.substr(comma + 1), -1);
      if (key == "STATUS" && value >= 0) {
        shunt->fstatus = static_cast<std::uint8_t>(value);
      } else if (key == "NUM") {
        if (TBus* bus = PSFindBus(value); bus && bus != shunt->TheBus && shunt->TheBus && shunt->TheBus->ShuntList) {
          TKsOwned<TSwitchedSHunt> owned = shunt->TheBus->ShuntList->Remove(shunt);
          shunt->TheBus = bus;
          if (!bus->ShuntList) bus->ShuntList = std::make_unique<TSwitchedShuntList>();
          bus->ShuntList->Add(std::move(owned));
        }
      }
    }
  }
  TempConsolidationChangeList.reset();
}

// ---------------------------------------------------------------------------------------
// The permanent conversion

void TPowerSystem::ConvertShuntsToBlocks(std::int32_t& count, std::string& errmsg) {
  count = 0;
  errmsg.clear();
  for (std::int32_t pos = 1; pos <= lvbus(); ++pos) {
    TBus* bus = Bus(pos);
    std::vector<TSwitchedSHunt*> shunts = ShuntsAt(bus);
    if (shunts.size() < 2) continue;
    TSwitchedSHunt* base = shunts.front();
    for (TSwitchedSHunt* s : shunts)
      if (ClosedWithStatusBranch(s)) {
        base = s;
        break;
      }
    // The base keeps its own blocks; a base without blocks stands for one of its value.
    const float baseNominal = base->PRIVATE_NomValue;
    std::vector<TSwitchedSHunt*> merged;
    for (int pass = 0; pass < 2; ++pass)
      for (TSwitchedSHunt* s : shunts) {
        if (ClosedWithStatusBranch(s) != (pass == 0)) continue;
        const int needed = s->fnblocks == 0 ? 1 : (s == base ? 0 : s->fnblocks);
        // Beyond the ten blocks a shunt holds, a shunt stays separate as in a merged save.
        if (base->fnblocks + needed > kBlockCapacity) {
          if (errmsg.empty()) errmsg = "Shunt blocks exceed " + std::to_string(kBlockCapacity) + " at bus " + std::to_string(bus->fnum);
          continue;
        }
        ++count;
        if (s->fnblocks == 0)
          AppendBlock(*base, s == base ? baseNominal : s->PRIVATE_NomValue, 1);
        else if (s != base)
          for (int k = 1; k <= s->fnblocks; ++k) AppendBlock(*base, s->blocks[static_cast<std::size_t>(k)], s->steps[static_cast<std::size_t>(k)]);
        if (pass == 0 && s != base) base->PRIVATE_NomValue += s->PRIVATE_NomValue;
        if (s->PRIVATE_ConMode > base->PRIVATE_ConMode && s->PRIVATE_ConMode < 3) base->PRIVATE_ConMode = s->PRIVATE_ConMode;
        if (s != base) merged.push_back(s);
      }
    for (TSwitchedSHunt* s : merged) {
      ForgetStatusBranchShunt(s);
      bus->ShuntList->Remove(s);  // freed here
    }
    PackAdjacentBlocks(*base);
    TSwitchedSHunt* holder = bus->SShuntFind("1");
    if (!holder || holder == base) base->fID = "1";
  }
}
