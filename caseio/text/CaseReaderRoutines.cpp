#include "caseio/text/CaseReaderRoutines.h"

#include <algorithm>
#include <vector>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string Circuit2(const std::string& circuit) { return circuit.substr(0, std::min<std::size_t>(circuit.size(), 2)); }

bool SameCircuit(const std::string& a, const std::string& b) { return UpperCase(Trim(a)) == UpperCase(Trim(b)); }

BranchLimitArray ThreeLimits(float a, float b, float c) {
  BranchLimitArray limits{};
  limits[0] = a;
  limits[1] = b;
  limits[2] = c;
  return limits;
}

TTRLine* CreateBranch(TPowerSystem& ps, TBus* from, TBus* to, const std::string& circuit, float r, float x,
                      float c, float tapRatio, float phase, const BranchLimitArray& limits, std::uint8_t status,
                      TTRLine*& cursor) {
  // A null cursor puts the branch at the head of the case's chain.
  const bool atHead = cursor == nullptr;
  TTRLine* link = atHead ? ps.Lines : cursor;
  auto* line = new TTRLine(from, to, circuit, 0, from->fnum, to->fnum, r, x, c, tapRatio, phase, limits, status,
                           link, atHead);
  if (atHead || !ps.Lines) ps.Lines = line;
  cursor = line;
  TKsBranchDataObject::AddToConnectAndTieLines(from, to, ac, line, true);
  ps.DestroyYBusAndJacobians();
  return line;
}
}  // namespace

TTRLine* GetLastTRLine(TPowerSystem& ps, bool wanted) {
  if (!wanted) return nullptr;
  TTRLine* line = ps.Lines;
  while (line && line->next) line = line->next;
  return line;
}

TTRLine* FindLineBetween(TBus* bus, TBus* otherBus, const std::string& circuit) {
  if (!bus || !otherBus) return nullptr;
  for (TConnection* c = bus->conhd; c; c = c->next) {
    if (c->cat != ac || c->TheBus != otherBus) continue;
    auto* line = dynamic_cast<TTRLine*>(c->TheBranch);
    if (line && SameCircuit(line->circuit, circuit)) return line;
  }
  return nullptr;
}

TTRLine* AddOrModifyTRLineSection(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                                  const std::string& circuitIn, float r, float x, float c, float tapRatio,
                                  float phase, const BranchLimitArray& limits, std::uint8_t status,
                                  TTRLine*& cursor, std::int32_t section, bool& created,
                                  bool& transformerDropped) {
  const std::string circuit = Circuit2(circuitIn);
  TBus* from = ps.PSFindBus(fromNum);
  TBus* to = ps.PSFindBus(toNum);
  transformerDropped = false;
  if (!from || !to) {
    if (status == 1)
      AddToMessageLogWithColors(
          ps.getName() + GetLOGCaption("FileIOFuncts", "KsT_Log_Linefromtohasatleastonebusthatdoesnotexist:1") +
              IntToStrWidth(fromNum, 5) +
              GetLOGCaption("FileIOFuncts", "KsT_Log_Linefromtohasatleastonebusthatdoesnotexist:2") +
              IntToStrWidth(toNum, 5) +
              GetLOGCaption("FileIOFuncts", "KsT_Log_Linefromtohasatleastonebusthatdoesnotexist:3"),
          clBlack, clWhite, true);
    return nullptr;
  }
  TTRLine* taken = nullptr;
  if (modify) {
    taken = FindLineBetween(from, to, circuit);
    if (!taken && section > 0) {
      if (TMSLine* ms = ps.MSLineFind(fromNum, toNum, circuit)) {
        const std::int32_t n = ms->nsections;
        std::int32_t use = section;
        if (section > n + 1) {
          AddToMessageLogWithColors("Warning: The attempt to modify section #" + std::to_string(section) +
                                        " for the multi-section line " + ms->whoAmI(idNameKV, 2) +
                                        " has failed.  This MS Line does not have that many sections." +
                                        " Kestrom will interpret this to mean that the last section (#" +
                                        std::to_string(n + 1) + ") should be modified.",
                                    clRed, clWhite, true);
          use = n + 1;
        }
        taken = ms->GetTheLines(use);
      }
    } else if (taken && section > 1) {
      // A later section of a line whose first section is a plain branch.
      taken = nullptr;
    }
  }
  if (taken) {
    if (taken->pfbs != from) taken->InterchangeFromToBuses();
    // Transformer data the branch had goes; data the tap setter makes on the way goes too.
    const bool hadXF = taken->pxf != nullptr;
    taken->SetTheFields(r, x, c, tapRatio, phase, limits, status);
    taken->pxf.reset();
    transformerDropped = hadXF;
    created = false;
    return taken;
  }
  created = true;
  return CreateBranch(ps, from, to, circuit, r, x, c, tapRatio, phase, limits, status, cursor);
}

TTRLine* AddOrModifyTRLineWithLimitsEx(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                                       const std::string& circuit, float r, float x, float c, float tapRatio,
                                       float phase, const BranchLimitArray& limits, std::uint8_t status,
                                       TTRLine*& cursor, std::int32_t section, bool& created) {
  bool dropped = false;
  return AddOrModifyTRLineSection(ps, modify, fromNum, toNum, circuit, r, x, c, tapRatio, phase, limits, status,
                                  cursor, section, created, dropped);
}

TTRLine* AddOrModifyTRLineWithLimits(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                                     const std::string& circuit, float r, float x, float c, float tapRatio,
                                     float phase, const BranchLimitArray& limits, std::uint8_t status,
                                     TTRLine*& cursor, std::int32_t section) {
  bool created = false;
  return AddOrModifyTRLineWithLimitsEx(ps, modify, fromNum, toNum, circuit, r, x, c, tapRatio, phase, limits,
                                       status, cursor, section, created);
}

TTRLine* AddOrModifyTRLineEx(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                             const std::string& circuit, float r, float x, float c, float tapRatio, float phase,
                             float limA, float limB, float limC, std::uint8_t status, TTRLine*& cursor,
                             std::int32_t section, bool& created) {
  return AddOrModifyTRLineWithLimitsEx(ps, modify, fromNum, toNum, circuit, r, x, c, tapRatio, phase,
                                       ThreeLimits(limA, limB, limC), status, cursor, section, created);
}

TTRLine* AddOrModifyTRLine(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                           const std::string& circuit, float r, float x, float c, float tapRatio, float phase,
                           float limA, float limB, float limC, std::uint8_t status, TTRLine*& cursor,
                           std::int32_t section) {
  bool created = false;
  return AddOrModifyTRLineEx(ps, modify, fromNum, toNum, circuit, r, x, c, tapRatio, phase, limA, limB, limC,
                             status, cursor, section, created);
}

namespace {

// What the line-drop save keeps until its restore (generators and buses by position).
struct TLineDropSave {
  std::vector<float> VoltSets;
  std::vector<TBus*> RegBuses;
  std::vector<float> BusRegVolts;
  bool BusVoltagesSaved = false;
  bool Changed = false;
};
TLineDropSave& LineDropSave() {
  static TLineDropSave save;
  return save;
}

}  // namespace

void ForceLineDropGensToLocalRegulation(TPowerSystem& ps, bool treatBusVoltages) {
  TLineDropSave& save = LineDropSave();
  save = TLineDropSave{};
  save.BusVoltagesSaved = treatBusVoltages;
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    save.VoltSets.push_back(ps.Gen(k)->GetVoltSet());
    save.RegBuses.push_back(ps.Gen(k)->RegBusSpecified());
  }
  if (treatBusVoltages)
    for (std::int32_t k = 1; k <= ps.lvbus(); ++k) save.BusRegVolts.push_back(ps.Bus(k)->fRegVolt);
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* gen = ps.Gen(k);
    if (!gen->GenIsOnLineDropCompVoltageControl() || !gen->AVRAble() || !gen->Online(false) || !gen->TheBus) continue;
    save.Changed = true;
    gen->ChangeVoltSet(static_cast<float>(gen->TheBus->fvolt));
    gen->SetRegBusSpecified(gen->TheBus);
    if (treatBusVoltages) gen->TheBus->fRegVolt = static_cast<float>(gen->TheBus->fvolt);
  }
}

void RestoreLineDropGenRegulation(TPowerSystem& ps) {
  TLineDropSave& save = LineDropSave();
  if (save.Changed) {
    // Positions beyond what the case still holds are left alone.
    if (save.BusVoltagesSaved)
      for (std::int32_t k = 1; k <= ps.lvbus() && static_cast<std::size_t>(k) <= save.BusRegVolts.size(); ++k)
        ps.Bus(k)->fRegVolt = save.BusRegVolts[static_cast<std::size_t>(k - 1)];
    for (std::int32_t k = 1; k <= ps.lvgen() && static_cast<std::size_t>(k) <= save.VoltSets.size(); ++k) {
      TGen* gen = ps.Gen(k);
      gen->ChangeVoltSet(save.VoltSets[static_cast<std::size_t>(k - 1)]);
      gen->SetRegBusSpecified(save.RegBuses[static_cast<std::size_t>(k - 1)]);
    }
  }
  save = TLineDropSave{};
}
