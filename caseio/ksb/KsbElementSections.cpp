#include "caseio/ksb/KsbElementSections.h"

#include <cmath>
#include <vector>

#include "case/branches/BranchDataObject.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "caseio/ksb/FileIO.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsRecordStream.h"
#include "ui/core/MessageLogQueue.h"

namespace {

constexpr const char* kUnit = "FileIO";

// The last branch of the case's chain: a file's branches are linked after it.
TTRLine* LastBranch(TPowerSystem& ps) {
  TTRLine* line = ps.Lines;
  while (line && line->next) line = line->next;
  return line;
}

// Links a branch read from the file after the cursor (at the head of an empty chain) and
// into its buses' connections and the tie lines of their groups.
void LinkBranch(TPowerSystem& ps, TTRLine* line, TTRLine*& cursor) {
  line->InsertIntoLines(cursor, cursor == nullptr);
  if (!ps.Lines || ps.Lines == line->next) ps.Lines = line;
  TKsBranchDataObject::AddToConnectAndTieLines(line->pfbs, line->ptbs, ac, line, true);
}

// Old files mark series capacitors between buses of clearly different nominal voltage; such a
// branch is a transformer in all but name and loses the mark.
bool SeriesCapacitorAcrossVoltages(const TBus& from, const TBus& to) {
  const double a = from.fnomvoltage, b = to.fnomvoltage;
  const double mean = (a + b) / 2;
  return mean != 0 && std::fabs(a - b) / std::fabs(mean) > 0.01;
}

void LogMissingBus(TPowerSystem& ps, std::int32_t fromNum, std::int32_t toNum) {
  const std::string key = "KsT_Log_Linefromtohasatleastonebusthatdoesnotexist";
  AddToMessageLog(ps.getName() + GetLOGCaption(kUnit, key + ":1") + IntToStrWidth2(fromNum, 5) +
                      GetLOGCaption(kUnit, key + ":2") + IntToStrWidth2(toNum, 5) + GetLOGCaption(kUnit, key + ":3"),
                  false);
}

// Reads one branch record and links it. A branch with a missing end bus is dropped; in
// append mode one between the same buses with the same circuit takes the record's values.
void ReadBranchRecord(TKsbReadContext& c, TTRLine*& cursor) {
  TPowerSystem& ps = c.Case;
  ps.BreakersNeedValidationForDerivedStatus = true;
  std::int32_t fromNum = 0, toNum = 0, regNum = 0;
  TKsOwned<TTRLine> line(new TTRLine(c.R, fromNum, toNum, regNum));
  TBus* from = ps.PSFindBus(fromNum);
  TBus* to = ps.PSFindBus(toNum);
  if (!from || !to) {
    if (line->FastAccessStatus() == 1) LogMissingBus(ps, fromNum, toNum);
    return;
  }
  if (line->pxf) line->pxf->SetRegBus(regNum != 0 ? ps.PSFindBus(regNum) : nullptr);
  if (c.Version <= 338 && line->IsSeriesCap && SeriesCapacitorAcrossVoltages(*from, *to)) line->IsSeriesCap = false;
  TTRLine* kept = line.get();
  if (c.AppendCase) {
    if (TTRLine* existing = from->FindLine(to, line->circuit)) {
      existing->SetTheFields(line->r(), line->x(), line->c(), line->taprat(), line->phase, line->lim,
                             line->FastAccessStatus());
      existing->SetLineByPass(line->LineByPass());
      existing->SetG(line->g());
      kept = existing;
    }
  }
  if (kept == line.get()) {
    line->pfbs = from;
    line->ptbs = to;
    LinkBranch(ps, line.release(), cursor);
    if (auto* dfacts = dynamic_cast<TDFactsObject*>(kept->fDFacts.get()))
      dfacts->UpdateAfterCreate(&DFACTSCorManagerOf(ps));
  }
  if (c.AppendCase) c.AppendedBranches.push_back(kept);
  if (TXFormer* xf = kept->pxf.get()) {
    // Old files kept no nominal voltages on the transformer; later ones may leave them 0.
    const bool old = c.Version < 81;
    if (old || xf->NomKVFrom == 0) xf->NomKVFrom = kept->pfbs->fnomvoltage;
    if (old || xf->PRIVATE_NomKVTo == 0) xf->PRIVATE_NomKVTo = kept->ptbs->fnomvoltage;
  }
}

// The multi-section line's dummy buses by number; a missing one stays none, and the line
// whose branches cannot then be found goes.
void AttachMSLine(TPowerSystem& ps, TMSLine& line, std::int32_t fromNum, std::int32_t toNum,
                  const std::vector<std::int32_t>& dummies) {
  line.ThePS = &ps;
  line.pfbs = ps.PSFindBus(fromNum);
  line.ptbs = ps.PSFindBus(toNum);
  for (std::size_t k = 0; k < dummies.size(); ++k)
    line.SetDumBus(static_cast<int>(k + 1), ps.PSFindBus(dummies[k]));
}

void TakeThreeWindingValues(T3WXFormer& to, const T3WXFormer& from) {
  for (auto member : {&T3WXFormer::psr, &T3WXFormer::psx, &T3WXFormer::str, &T3WXFormer::stx, &T3WXFormer::tpr,
                      &T3WXFormer::tpx, &T3WXFormer::magnetG, &T3WXFormer::magnetB, &T3WXFormer::tbaseps,
                      &T3WXFormer::tbasept, &T3WXFormer::tbasets, &T3WXFormer::NomVpri, &T3WXFormer::NomVsec,
                      &T3WXFormer::NomVter, &T3WXFormer::TapPri, &T3WXFormer::TapSec, &T3WXFormer::TapTer,
                      &T3WXFormer::TapNomPri, &T3WXFormer::TapNomSec, &T3WXFormer::TapNomTer})
    to.*member = from.*member;
}

}  // namespace

// ---- Branches

void KsbWriteBranches(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (const TTRLine* line = c.Case.Lines; line; line = line->next) n += line->IncludeInEquiv(c.ECode);
  c.W.WriteInteger(n);
  for (const TTRLine* line = c.Case.Lines; line; line = line->next)
    if (line->IncludeInEquiv(c.ECode)) line->Store(c.W);
}

void KsbReadBranches(TKsbReadContext& c) {
  const std::int32_t n = c.R.ReadCount32(16);
  TTRLine* cursor = LastBranch(c.Case);
  for (std::int32_t i = 0; i < n; ++i) ReadBranchRecord(c, cursor);
  c.Case.BuildConnect();
}

// ---- Multi-section lines

void KsbWriteMSLines(TKsbWriteContext& c) {
  // Files before 145 hold lines of fewer than 10 sections only; the equivalent holds the lines
  // with one of its buses.
  const bool onlyOld = c.Version < 145;
  std::vector<const TMSLine*> written;
  for (const TMSLine* line = c.Case.MSLines; line; line = line->next)
    if ((!onlyOld || line->nsections < 10) && (c.ECode == 0 || line->HasEquivBus())) written.push_back(line);
  c.W.WriteInteger(static_cast<std::int32_t>(written.size()));
  for (const TMSLine* line : written) line->Store(c.W);
}

void KsbReadMSLines(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  const std::int32_t n = c.R.ReadCount32(12);
  if (!c.AppendCase) ps.MSLineDeleteAll();
  TMSLine* last = ps.MSLineLast();
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t fromNum = 0, toNum = 0;
    std::vector<std::int32_t> dummies;
    TKsOwned<TMSLine> read(new TMSLine(c.R, &ps, fromNum, toNum, dummies));
    // In append mode the record takes the place of the case's line of the same ends and
    // circuit; otherwise it goes after the last line.
    TMSLine* existing = c.AppendCase ? ps.MSLineFind(fromNum, toNum, read->id) : nullptr;
    const bool becomesLast = !existing || existing == last;
    TMSLine* after = last;
    if (existing) {
      after = existing->prev;
      ps.MSLineDelete(existing);
    }
    TMSLine* line = read.release();
    line->prev = after;
    line->next = after ? after->next : ps.MSLines;
    if (line->next) line->next->prev = line;
    if (after)
      after->next = line;
    else
      ps.MSLines = line;
    AttachMSLine(ps, *line, fromNum, toNum, dummies);
    if (line->SetLinePointers()) {
      if (becomesLast) last = line;
    } else {
      if (becomesLast) last = line->prev;
      ps.MSLineDelete(line);
    }
  }
}

// ---- Three-winding transformers

void KsbWrite3WXFormers(TKsbWriteContext& c) {
  std::int32_t n = 0;
  for (const auto& xf : c.Case.ThreeWindingXF) n += xf->IncludeInEquiv(c.ECode);
  c.W.WriteInteger(n);
  for (const auto& xf : c.Case.ThreeWindingXF)
    if (xf->IncludeInEquiv(c.ECode)) xf->Store(c.W);
}

void KsbRead3WXFormers(TKsbReadContext& c) {
  TPowerSystem& ps = c.Case;
  const std::int32_t n = c.R.ReadCount32(60);
  const T3WXFormer::TFindLine find = [&ps](std::int32_t a, std::int32_t b, const std::string& ckt) {
    return ps.FindLineFast(a, b, ckt);
  };
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t starNum = 0;
    TKsOwned<T3WXFormer> xf(new T3WXFormer(c.R, find, starNum));
    const auto terminal = [](const TTRLine* w) { return w && w->pfbs ? w->pfbs->fnum : 0; };
    const std::int32_t pri = terminal(xf->PriXF), sec = terminal(xf->SecXF), ter = terminal(xf->TerXF);
    const bool kept = pri != 0 && sec != 0;
    if (kept && ps.Find3WXF(pri, sec, ter, xf->ID)) {
      // A second transformer of the same buses and ID takes the first circuit free between
      // the ends of its first winding.
      for (TTRLine* w : {xf->PriXF, xf->SecXF, xf->TerXF})
        if (w) {
          xf->SetID(w->pfbs->FirstUnusedCircuit(w->ptbs));
          break;
        }
    }
    xf->finishStreamLoad(c.R, &ps);
    if (!kept) continue;  // freed: a transformer needs its primary and secondary windings
    if (T3WXFormer* owner = xf->PriXF->xf3w) {
      // Windings that are a transformer of the case already (a file appended onto its own
      // case): that transformer takes the record instead of a second one sharing them.
      TakeThreeWindingValues(*owner, *xf);
      continue;
    }
    for (TTRLine* w : {xf->PriXF, xf->SecXF, xf->TerXF})
      if (w) w->xf3w = xf.get();
    ps.ThreeWindingXF.push_back(std::move(xf));
  }
  if (ps.SubStations) ps.SubStations->Correct3WStarBuses();
}

// ---- Voltage-control groups

void KsbWriteVoltageControlGroups(TKsbWriteContext& c) {
  if (c.Case.VoltageControlGroupList)
    c.Case.VoltageControlGroupList->Store(c.W);
  else
    c.W.WriteInteger(0);
}

void KsbReadVoltageControlGroups(TKsbReadContext& c) {
  if (!c.Case.VoltageControlGroupList) c.Case.VoltageControlGroupList = std::make_unique<TVoltageControlGroupList>();
  c.Case.VoltageControlGroupList->Load(c.R, &c.Case);
}
