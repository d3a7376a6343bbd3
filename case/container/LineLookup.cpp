// Branch chains in bus order and the lookups of branches, line shunts, three-winding
// transformers and DC lines by their bus numbers and identifiers.
#include <algorithm>
#include <set>

#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/BranchDataObject.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/UiServices.h"
#include "platform/StrUtils.h"

namespace {
// Appends to a chain kept by its head and tail.
struct TChain {
  TTRLine*& head;
  TTRLine* tail = nullptr;
  void Append(TTRLine* line) {
    line->prev = tail;
    line->next = nullptr;
    if (tail)
      tail->next = line;
    else
      head = line;
    tail = line;
  }
};

TTRLine* LastOf(TTRLine* head) {
  while (head && head->next) head = head->next;
  return head;
}

std::string CircuitKey(const std::string& circuit) {
  return UpperCase(Trim(circuit.substr(0, std::min<std::size_t>(circuit.size(), 2))));
}
}  // namespace

bool TPowerSystem::OrderLines(bool resetBreakersConsBranches, bool) {
  // Branches that no bus connection reaches (a branch linked without its connections) keep
  // their place behind the ordered ones rather than being lost from the chain.
  std::vector<TTRLine*> before;
  for (TTRLine* line = Lines; line; line = line->next) before.push_back(line);
  TChain lines{Lines};
  Lines = nullptr;
  TChain breakers{Breakers, resetBreakersConsBranches ? nullptr : LastOf(Breakers)};
  TChain cons{ConsBranches, resetBreakersConsBranches ? nullptr : LastOf(ConsBranches)};
  if (resetBreakersConsBranches) Breakers = ConsBranches = nullptr;
  std::set<const TTRLine*> placed;
  for (std::int32_t i = 1; i <= lvbus(); ++i) {
    TBus* bus = Bus(i);
    for (TConnection* c = bus->conhd; c; c = c->next) {
      auto* b = dynamic_cast<TTRLine*>(c->TheBranch);
      if (c->cat != ac || !b || !c->TheBus || placed.count(b)) continue;
      const std::int32_t other = c->TheBus->fnum;
      if (ConsolidationStatus == cstFullTopology) {
        b->ConsolidationStatus = 0;
        b->InLines_Breakers_orConsBranches = 0;
        if (bus->fnum < other) {
          lines.Append(b);
          placed.insert(b);
        }
      } else if (b->ConsolidationStatus == 1) {
        if (bus->fnum < other) {
          b->InLines_Breakers_orConsBranches = 1;
          breakers.Append(b);
          placed.insert(b);
        } else if (bus->fnum == other) {
          b->InLines_Breakers_orConsBranches = 2;
          cons.Append(b);
          placed.insert(b);
        }
      } else if (b->ConsolidationStatus == 0 || b->ConsolidationStatus == 2) {
        if (bus->fnum < other) {
          b->InLines_Breakers_orConsBranches = 0;
          lines.Append(b);
          placed.insert(b);
        }
      }
    }
  }
  for (TTRLine* line : before)
    if (!placed.count(line)) lines.Append(line);
  LinesSetPosIn();
  return true;
}

TTRLine* TPowerSystem::FindLineFast(std::int32_t fromNum, std::int32_t toNum,
                                    const std::string& circuit) const {
  TBus* from = PSFindBus(fromNum);
  TBus* to = PSFindBus(toNum);
  return from && to ? from->FindLine(to, circuit.substr(0, std::min<std::size_t>(circuit.size(), 2)))
                    : nullptr;
}

TTRLine* TPowerSystem::FindGELine(std::int32_t bus1, std::int32_t bus2, const std::string& circuit,
                                  std::uint8_t section) const {
  TBus* a = PSFindBus(bus1);
  TBus* b = PSFindBus(bus2);
  if (!a || !b) return nullptr;
  const bool anyCircuit = circuit.empty() || circuit == "  ";
  for (TConnection* c = a->conhd; c; c = c->next) {
    if (c->TheBus != b || c->cat == ltdcline || c->cat == ltVSCDCLine) continue;
    auto* line = dynamic_cast<TTRLine*>(c->TheBranch);
    if (line && (anyCircuit || Trim(line->circuit) == Trim(circuit)) &&
        line->GEEPC_Section == section)
      return line;
  }
  return nullptr;
}

TTRLine* TPowerSystem::FindLineAtPos(std::int32_t pos) const {
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->PosIn == pos) return line;
  return nullptr;
}

void TPowerSystem::FindLinesInsideSubstation(std::vector<TTRLine*>& list, const TSubstation* sub,
                                             bool includeLinesToIsolate) const {
  if (!sub) return;
  for (TTRLine* line = Lines; line; line = line->next) {
    if (line->getStatus() != 1 || !line->pfbs || !line->ptbs) continue;
    const bool from = line->pfbs->GetSubstation() == sub;
    const bool to = line->ptbs->GetSubstation() == sub;
    if ((from && to) || (includeLinesToIsolate && (from || to))) list.push_back(line);
  }
}

TLineShunts* TPowerSystem::FindLineShuntByLineBusNumIDandLSID(std::int32_t bus1, std::int32_t bus2,
                                                              const std::string& circuit,
                                                              const std::string& shuntID,
                                                              bool atFromBus) const {
  TTRLine* line = FindLineFast(bus1, bus2, circuit);
  if (!line || !line->LineShuntList) return nullptr;
  TLineShunts* found = nullptr;
  for (const auto& shunt : *line->LineShuntList)
    if (shunt && Trim(shunt->id) == Trim(shuntID) && shunt->ShuntAtFromBus() == atFromBus)
      found = shunt.get();
  return found;
}

std::int32_t TPowerSystem::NumberOfLines(int checkParticularType) const {
  std::int32_t n = 0;
  for (const TTRLine* line = Lines; line; line = line->next)
    if (line->BranchMeetsSpecialFilterByBusLoc(checkParticularType)) ++n;
  return n;
}

void TPowerSystem::CalculatePQAtFromToForAllLines(bool forDCPF) {
  for (TTRLine* line = Lines; line; line = line->next) line->CalculatePQAtFromTo(forDCPF);
  TTRLineFromToPQAreValid = true;
}

void TPowerSystem::CalculatePQAtFromToForAllLinesIfValueHaveNotBeenRead(bool forDCPF) {
  for (TTRLine* line = Lines; line; line = line->next) line->CalculatePQAtFromToIfValueHaveNotBeenRead(forDCPF);
  TTRLineFromToPQAreValid = true;
}

void TPowerSystem::OpenDeadBranches(std::vector<TTRLine*>* modified, std::vector<std::uint8_t>* formerStatus) {
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!line->pfbs || !line->ptbs || line->pfbs->fstatus != 0 || line->ptbs->fstatus != 0) continue;
    const std::uint8_t status = line->getStatus();
    if (modified && status != 0) {
      modified->push_back(line);
      if (formerStatus) formerStatus->push_back(status);
    }
    line->ChangeStatus(YBus, 0);
  }
}

std::int32_t TPowerSystem::NumberOfBreakers() const {
  std::int32_t n = 0;
  for (const TTRLine* line = Breakers; line; line = line->next) ++n;
  return n;
}

std::int32_t TPowerSystem::NumberOfConsBranches() const {
  std::int32_t n = 0;
  for (const TTRLine* line = ConsBranches; line; line = line->next) ++n;
  return n;
}

TDCLine* TPowerSystem::FindDCLine(std::int32_t rectBus, std::int32_t invBus,
                                  const std::string& id) const {
  const std::string want = Trim(id);
  for (std::int32_t i = 1; i <= lvdc(); ++i) {
    TDCLine* line = DC(i);
    if (!line || !line->pRBus || !line->pIBus) continue;
    const std::int32_t r = line->pRBus->fnum, v = line->pIBus->fnum;
    if (((r == rectBus && v == invBus) || (r == invBus && v == rectBus)) &&
        (want.empty() || line->TheID == want[0]))
      return line;
  }
  return nullptr;
}

TDCLine* TPowerSystem::FindDCLineByDCLineName(const std::string& name) const {
  const std::string key = UpperCase(Trim(name));
  for (std::int32_t i = 1; i <= lvdc(); ++i)
    if (DC(i) && UpperCase(Trim(DC(i)->name)) == key) return DC(i);
  return nullptr;
}

std::int32_t TPowerSystem::AddDCLine(TDCLine* line, bool doTieLines) {
  if (!line || InsertDCLine(line) == 0) return 0;
  if (line->pRBus && line->pIBus)
    TKsBranchDataObject::AddToConnectAndTieLines(line->pRBus, line->pIBus, ltdcline, line, doTieLines);
  if (doTieLines) InvalidateAreaZoneTieLinesAreUpToDate();
  return lvdc();
}

void TPowerSystem::DCLineSetOtherBusPointers(TDCLine* line) {
  if (!line) return;
  line->BusRIC = PSFindBus(line->RIC);
  line->BusIIC = PSFindBus(line->IIC);
}

// A transformer a DC converter controls is no longer controlled locally.
void TPowerSystem::DCLineSetControlXFPointers(TDCLine* line) {
  if (!line) return;
  line->RControlXF = FindLineFast(line->RIF, line->RIT, std::to_string(line->RID));
  if (line->RControlXF && line->RControlXF->pxf) line->RControlXF->pxf->SetLocalControlMode(xflcmNone);
  line->IControlXF = FindLineFast(line->IIF, line->IIT, std::to_string(line->IID));
  if (line->IControlXF && line->IControlXF->pxf) line->IControlXF->pxf->SetLocalControlMode(xflcmNone);
}

bool TPowerSystem::moveDCLineRecord(TDCLine* line, TBus* newRectifier, TBus* newInverter, const std::string&,
                                    bool prompt, bool doTieLines) {
  if (!line || !newRectifier || !newInverter) return false;
  if (prompt && ShowMessageDialog(GetMSGCaption("PwrSys", "KsT_Msg_ChangeLine:1"), mtConfirmation, mbYes | mbNo, 0,
                                  mrYes, false) != mrYes)
    return false;
  TKsBranchDataObject::RemoveFromConnectAndTieLines(line->pRBus, line->pIBus, line);
  line->pRBus = newRectifier;
  line->pIBus = newInverter;
  TKsBranchDataObject::AddToConnectAndTieLines(newRectifier, newInverter, ltdcline, line, doTieLines);
  if (doTieLines) InvalidateAreaZoneTieLinesAreUpToDate();
  DestroyYBusAndJacobians(false, true);
  return true;
}

TMultiTerminalDC* TPowerSystem::FindMultiTerminalDCByRecordNum(std::int32_t number) const {
  for (const auto& network : MultiTerminalDCList)
    if (network && network->Num == number) return network.get();
  return nullptr;
}

std::string TPowerSystem::FindNext3WXFID(const T3WXFormer* xf, const TTRLine* line,
                                         const TBus* newFromBus, const std::string& id) const {
  std::string answer = id.substr(0, std::min<std::size_t>(id.size(), 2));
  if (!xf) return answer;
  auto numberOf = [&](const TTRLine* winding) -> std::int32_t {
    if (!winding) return 0;
    if (winding == line) return newFromBus ? newFromBus->fnum : 0;
    return winding->pfbs ? winding->pfbs->fnum : 0;
  };
  const std::int32_t p = numberOf(xf->PriXF), s = numberOf(xf->SecXF), t = numberOf(xf->TerXF);
  // Identifiers of two characters run out; the walk stops when it comes back to its start.
  for (int guard = 0; guard < 100000 && Find3WXF(p, s, t, answer); ++guard)
    answer = StringClass::GoToNextCircuitID(answer, 2);
  return answer;
}

void TPowerSystem::ForceUniqueCircuitIDsFor3WXFAssumingSortedList() {
  auto same = [](const T3WXFormer& a, const T3WXFormer& b, bool withID) {
    std::int32_t a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0, b3 = 0;
    std::string ai, bi;
    a.GetBusNums(a1, a2, a3, ai);
    b.GetBusNums(b1, b2, b3, bi);
    return a1 == b1 && a2 == b2 && a3 == b3 && (!withID || CircuitKey(ai) == CircuitKey(bi));
  };
  const std::size_t count = ThreeWindingXF.size();
  for (std::size_t i = 1; i < count; ++i) {
    T3WXFormer& previous = *ThreeWindingXF[i - 1];
    T3WXFormer& present = *ThreeWindingXF[i];
    if (!same(previous, present, true)) continue;
    std::string candidate = StringClass::GoToNextCircuitID(present.ID, 2);
    for (std::size_t k = i + 1, guard = 0; k < count && guard < 100000; ++guard) {
      if (!same(present, *ThreeWindingXF[k], false)) break;
      if (CircuitKey(ThreeWindingXF[k]->ID) == CircuitKey(candidate)) {
        candidate = StringClass::GoToNextCircuitID(candidate, 2);
        k = i + 1;
      } else {
        ++k;
      }
    }
    AddToMessageLogWithColors(GetLOGCaption("PwrSys", "KsT_Log_DuplicateThreeWindingTransformerRecordsFoundwithId") +
                                  present.whoAmI(idNameKV, 2),
                              clBlack, clWhite, false);
    AddToMessageLogWithColors(GetLOGCaption("PwrSys", "KsT_Log_CircuitIDchangedtoforoneofrecords:1") + candidate +
                                  GetLOGCaption("PwrSys", "KsT_Log_CircuitIDchangedtoforoneofrecords:2"),
                              clBlack, clWhite, true);
    present.SetID(candidate);
  }
}
