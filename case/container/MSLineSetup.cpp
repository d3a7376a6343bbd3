// Multi-section lines from the parallel branch records some case formats write for them:
// records between the same two buses with the same circuit and different section numbers are
// chained through new dummy buses into one multi-section line; records repeating a section
// are deleted. The new lines may then be combined into single branches.
#include <algorithm>
#include <utility>
#include <numbers>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string LeftJustify8(std::string text) {
  if (text.size() > 8) text.resize(8);
  return text + std::string(8 - text.size(), ' ');
}

// Turns the branch around: ends, line shunts, tap ratio and phase shift.
void Reverse(TTRLine& line) {
  std::swap(line.pfbs, line.ptbs);
  line.FlipLineShuntLists();
  if (line.taprat() != 0) line.SetTapRat(1.0 / line.taprat());
  line.phase = -line.phase;
}

// One past the run of consecutive bus numbers that starts at the bus.
std::int32_t NumberAfterRun(const TPowerSystem& ps, std::int32_t pos) {
  std::int32_t last = ps.Bus(pos)->fnum;
  for (std::int32_t p = pos + 1; p <= ps.lvbus() && ps.Bus(p) && ps.Bus(p)->fnum == last + 1; ++p) last = ps.Bus(p)->fnum;
  return last + 1;
}
}  // namespace

void TPowerSystem::GEEPC_SetupMultiSectionLines(std::uint8_t combineMode) {
  auto log = [](const std::string& text, TColor color) { AddToMessageLogWithColors(text, color, clWhite, false); };
  log(GetLOGCaption("PwrSys", "KsT_Log_Checkingforduplicatelinesrepresentingmultisectionl"), clBlack);
  int dummyCount = 0;
  for (std::int32_t p = 1; p <= lvbus(); ++p) {
    TBus* bus = Bus(p);
    if (!bus) continue;
    // The AC branches of the bus in connection order (other bus, circuit, section).
    // The far ends are taken before any section is moved to a dummy bus.
    std::vector<std::pair<TTRLine*, TBus*>> branches;
    for (const TConnection* c = bus->conhd; c; c = c->next) {
      TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
      branches.emplace_back(line, line ? (line->pfbs == bus ? line->ptbs : line->pfbs) : nullptr);
    }
    TTRLine* prev = nullptr;
    TBus* prevOther = nullptr;
    TMSLine* building = nullptr;
    for (const auto& [cur, other] : branches) {
      const bool pair = prev && cur && other && other == prevOther && other->fnum < bus->fnum &&
                        Trim(cur->circuit) == Trim(prev->circuit) && !cur->TheMSLine && !prev->TheMSLine;
      if (!pair) {
        building = nullptr;
        prev = cur;
        prevOther = other;
        continue;
      }
      if (cur->GEEPC_Section == prev->GEEPC_Section) {
        // A repeated section; the records the EPC reader flags for deletion go first once it
        // keeps them.
        log(GetLOGCaption("PwrSys", "KsT_Log_DuplicateEPCbranchdeleted:1") + cur->whoAmI(idNameNum, 0) +
                GetLOGCaption("PwrSys", "KsT_Log_DuplicateEPCBranchdeleted:2") + IntToStrWidth2(cur->GEEPC_Section, 2) +
                GetLOGCaption("PwrSys", "KsT_Log_DuplicateEPCBranchdeleted:3"),
            clRed);
        DeleteLine(cur);
        continue;
      }
      ++dummyCount;
      const std::string count = std::to_string(dummyCount);
      auto* dummy = new TBus(this, LeftJustify8("DUMMY" + count), NumberAfterRun(*this, p), other->fareanum,
                             other->fBalancingAuthorityNum, other->fzonenum, other->fvolt,
                             other->fangle * 180 / std::numbers::pi, other->fnomvoltage, 0, 0);
      dummy->SetDataMaintainer(cur->DirectDataMaintainer());
      if (InsertTheBusIntoBusArray(dummy, true, true) == 0) {
        TKsObject::Free(dummy);
        log(LastRefusal(), clRed);
        break;
      }
      if (!building) {
        building = new TMSLine(this, std::string(), cur->circuit, nullptr);
        building->pfbs = cur->pfbs;
        building->ptbs = cur->ptbs;
        building->nsections = 0;
        building->vCKT = {cur->circuit};
        if (!MSLineInsert(building)) {
          TKsObject::Free(building);
          building = nullptr;
          prev = cur;
          prevOther = other;
          continue;
        }
      }
      const std::string circuit = Trim(cur->circuit);
      dummy->fname = LeftJustify8(Trim(building->pfbs->fname).substr(0, 3) + Trim(building->ptbs->fname).substr(0, 3) +
                                  (circuit.empty() ? std::string() : circuit.substr(circuit.size() - 1)) +
                                  std::to_string(building->nsections + 1).substr(0, 1));
      building->vDumBus.push_back(dummy);
      building->vCKT.push_back(cur->circuit);
      ++building->nsections;
      if (prev->ptbs != building->ptbs) Reverse(*prev);
      prev->ptbs = dummy;
      if (cur->pfbs != building->pfbs) Reverse(*cur);
      cur->pfbs = dummy;
      if (cur->GetIsXF()) dummy->fnomvoltage = bus->fnomvoltage;
      prev = cur;
      prevOther = other;
    }
    // The list's order was bus number order: positions after p may have moved by the
    // insertions, never p itself (dummy numbers lie above the bus's run).
  }
  if (dummyCount > 0) {
    DestroyConnect();
    BuildConnect();
    DestroyYBusAndJacobians(false, true);  // the next solution builds the Y-bus of the new buses
    for (TMSLine* m = MSLines; m; m = m->next) {
      m->SetLinePointers();
      m->UpdateAreasandZones();
      m->SetDummyBusOwners();
      if (m->getStatus() == 2) m->ChangeStatus(YBus, 0);
      if (m->getStatus() != 1)
        for (TBus* d : m->vDumBus)
          if (d) d->DeadenBus();
      m->GuessDummyValues();
    }
    bool combine = combineMode == 1;
    if (combineMode == 2) {
      combine = ShowMessageDialog(GetMSGCaption("PwrSys", "KsT_Msg_MultisectionlinesexistWouldyouliketoconvertthemtos:1"),
                                  mtConfirmation, mbYes | mbNo, 0, mrNo, false) == mrYes &&
                ShowMessageDialog(GetMSGCaption("PwrSys", "KsT_Msg_MultisectionlinesexistWouldyouliketoconvertthemtos:2") +
                                      GetMSGCaption("PwrSys", "KsT_Msg_MultisectionlinesexistWouldyouliketoconvertthemtos:3"),
                                  mtConfirmation, mbOK | mbCancel, 0, mrOk, false) == mrOk;
    }
    if (combine) {
      std::vector<TMSLine*> all;
      for (TMSLine* m = MSLines; m; m = m->next) all.push_back(m);
      CombineMSLinesInList(all);
      DestroyConnect();
      BuildConnect();
    }
  }
  log(GetLOGCaption("PwrSys", "KsT_Log_Completedmultisectionlineprocessing"), clBlack);
}
