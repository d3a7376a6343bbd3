// The bus's connection list and what the bus answers on it: neighbours, radial tests, rings,
// branch lookups, connecting and disconnecting, voltage guesses and the load and generator
// equivalents of network reductions. Walks keep their own stack or queue.
#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <unordered_set>

#include "case/branches/BusShuntWrapper.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/elements/BusLoad.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/text/StringClassUnit.h"

using ks_bus::NormID;

// ---------------------------------------------------------------------------------------
// TConnection

TTRLine* TConnection::TheLine() const { return cat == ac ? KsDynCast<TTRLine>(TheBranch) : nullptr; }

TBus* TConnection::MyBus() const {
  auto other = [this](TBus* a, TBus* b) { return a == TheBus ? b : a; };
  if (auto* line = KsDynCast<TTRLine>(TheBranch)) return other(line->pfbs, line->ptbs);
  if (auto* dc = KsDynCast<TDCLine>(TheBranch)) return other(dc->pRBus, dc->pIBus);
  if (auto* vsc = KsDynCast<TVSCDCLine>(TheBranch)) return other(vsc->GetFromConvBus(), vsc->GetToConvBus());
  return nullptr;
}

bool TConnection::BranchInService() const {
  if (auto* line = KsDynCast<TTRLine>(TheBranch)) return line->Energized();
  if (auto* dc = KsDynCast<TDCLine>(TheBranch)) return dc->Energized();
  if (auto* vsc = KsDynCast<TVSCDCLine>(TheBranch)) return vsc->Energized();
  if (auto* mt = KsDynCast<TMultiTerminalDC>(TheBranch)) return mt->MTDCStatus == 1;
  return false;
}

std::int32_t TConnection::getBusLocFromObject(const TKsObject* bus) const {
  if (auto* line = KsDynCast<TTRLine>(TheBranch)) {
    if (bus == line->pfbs) return 0;
    if (bus == line->ptbs) return 1;
  }
  return TheBranch ? TheBranch->getBusLocFromObject(bus) : -1;
}

namespace {
// Closed as the neighbour count sees it: AC and DC lines fully closed, a multi-terminal
// network with status 1; other kinds never.
bool ConnectionClosed(const TConnection* c) {
  switch (c->cat) {
    case ac:
      if (auto* line = KsDynCast<TTRLine>(c->TheBranch)) return line->FullyClosed();
      return false;
    case ltdcline:
    case ltVSCDCLine: return c->TheBranch && c->TheBranch->getStatus() == 1;
    case mtdcl: return c->TheBranch && c->TheBranch->getStatus() == 1;
    default: return false;
  }
}

std::string CircuitKey(TPSElement* branch) {
  auto* line = KsDynCast<TTRLine>(branch);
  return line ? NormID(line->circuit) : std::string();
}
std::int16_t SectionOf(TPSElement* branch) {
  auto* line = KsDynCast<TTRLine>(branch);
  return line ? line->GEEPC_Section : static_cast<std::int16_t>(0);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Connection list

// A branch that ties with one already listed in circuit and section goes after it: readers
// take the later of two equal circuits as the one read last.

void TBus::AddToConnect(Ltype category, TBus* otherBus, TPSElement* branch) {
  const std::int32_t otherNum = otherBus ? otherBus->fnum : 0;
  const std::string key = category == ac ? CircuitKey(branch) : std::string();
  const std::int16_t section = SectionOf(branch);
  TConnection** link = &conhd;
  while (*link && (*link)->TheBus && (*link)->TheBus->fnum < otherNum) link = &(*link)->next;
  if (category == ac)
    while (*link && (*link)->cat == ac && (*link)->TheBus && (*link)->TheBus->fnum == otherNum) {
      const std::string k = CircuitKey((*link)->TheBranch);
      if (k < key || (k == key && SectionOf((*link)->TheBranch) <= section))
        link = &(*link)->next;
      else
        break;
    }
  auto* c = new TConnection;
  c->cat = category;
  c->TheBus = otherBus;
  c->TheBranch = branch;
  c->next = *link;
  *link = c;
}

void TBus::RemoveFromConnect(TPSElement* branch) {
  for (TConnection** link = &conhd; *link; link = &(*link)->next)
    if ((*link)->TheBranch == branch) {
      TConnection* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}

// ---------------------------------------------------------------------------------------
// Neighbours

int TBus::Neighbors(bool ignoreStatus) const {
  std::unordered_set<const TBus*> seen;
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->TheBus && (ignoreStatus || ConnectionClosed(c))) seen.insert(c->TheBus);
  return static_cast<int>(seen.size());
}

std::vector<std::string> TBus::NeighborList(bool ignoreStatus) const {
  std::vector<std::string> list;
  std::unordered_set<const TBus*> seen;
  for (const TConnection* c = conhd; c; c = c->next) {
    if (!c->TheBus || (!ignoreStatus && (!c->TheBranch || c->TheBranch->getStatus() != 1))) continue;
    if (seen.insert(c->TheBus).second) list.push_back(std::to_string(c->TheBus->fnum));
  }
  return list;
}

bool TBus::HasOnlyTwoACNeighbors() const {
  return conhd && conhd->cat == ac && conhd->next && conhd->next->cat == ac && !conhd->next->next;
}

bool TBus::HasAtLeastOneNeighborWithTwoACNeighbors() const {
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->TheBus && c->TheBus->HasOnlyTwoACNeighbors()) return true;
  return false;
}

bool TBus::HasAtLeastOneNeighborWithTwoNeighbors(const TKsObject* except, bool findOnlyOneBus,
                                                 std::int32_t& nextBusNum) const {
  nextBusNum = -1;
  for (const TConnection* c = conhd; c; c = c->next) {
    if (!c->TheBus || c->TheBus == except) continue;
    const int n = c->TheBus->Neighbors(true);
    if (findOnlyOneBus ? n == 1 : n > 1) {
      nextBusNum = c->TheBus->fnum;
      return true;
    }
  }
  return false;
}

// Evaluated with an explicit stack: each frame asks its counting neighbours with one level
// less and fails on the second distinct neighbour that is not radial.
bool TBus::IsRadial(bool ignoreStatus, int levelsToCheck) {
  struct TFrame {
    TBus* bus;
    int levels;
    const TConnection* next;  // the connection to ask next
    const TBus* firstFailed;
  };
  auto leaf = [ignoreStatus](TBus* b, int levels, bool& answer) {
    const int n = b->Neighbors(ignoreStatus);
    if (n == 1 || levels < 1) {
      answer = n == 1;
      return true;
    }
    return false;
  };
  bool answer = false;
  if (leaf(this, levelsToCheck, answer)) return answer;
  std::vector<TFrame> stack{{this, levelsToCheck, conhd, nullptr}};
  bool childResult = true;
  bool haveChild = false;
  while (!stack.empty()) {
    TFrame& f = stack.back();
    if (haveChild) {
      haveChild = false;
      const TConnection* asked = f.next;
      f.next = f.next->next;
      if (!childResult) {
        if (f.firstFailed && f.firstFailed != asked->TheBus) {
          stack.pop_back();
          childResult = false;
          haveChild = !stack.empty();
          continue;
        }
        f.firstFailed = asked->TheBus;
      }
    }
    while (f.next && (!f.next->TheBus || (!ignoreStatus && !f.next->BranchInService()))) f.next = f.next->next;
    if (!f.next) {
      stack.pop_back();
      childResult = true;
      haveChild = !stack.empty();
      continue;
    }
    TBus* nb = f.next->TheBus;
    bool nbAnswer = false;
    if (leaf(nb, f.levels - 1, nbAnswer)) {
      childResult = nbAnswer;
      haveChild = true;
      continue;
    }
    stack.push_back({nb, f.levels - 1, nb->conhd, nullptr});
  }
  return childResult;
}

std::vector<TPSElement*> TBus::ConnectionsOfType(TKsObject* other, Ltype kind) {
  std::vector<TPSElement*> list;
  auto* bus = KsDynCast<TBus>(other);
  if (!bus) return list;  // substations answer for themselves once their lists are built
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->cat == kind && c->TheBus == bus && c->TheBranch) list.push_back(c->TheBranch);
  return list;
}

bool TBus::NegativeReactanceBranch() const {
  for (const TConnection* c = conhd; c; c = c->next)
    if (const TTRLine* line = c->TheLine(); line && line->PRIVATE_x < 0) return true;
  return false;
}

int TBus::NumberOfIncidentLines(Ltype kind, bool checkStatus) {
  int n = 0;
  for (const TConnection* c = conhd; c; c = c->next) {
    if (c->cat != kind) continue;
    if (checkStatus && c->cat == ac && !ConnectionClosed(c)) continue;
    ++n;
  }
  return n;
}

int TBus::NumberOfIncidentLinesandInService() const {
  int n = 0;
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->BranchInService()) ++n;
  return n;
}

float TBus::NomVoltHighNeighbors() const {
  float high = 0;
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->cat == ac && c->TheBus) high = std::max(high, c->TheBus->fnomvoltage);
  return high;
}

float TBus::NomVoltLowNeighbors() const {
  float low = 0;
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->cat == ac && c->TheBus && (low == 0 || c->TheBus->fnomvoltage < low)) low = c->TheBus->fnomvoltage;
  return low;
}

std::vector<TBus*> TBus::RingsOfNeighbors(int numRings) {
  std::vector<TBus*> list{this};
  std::unordered_set<TBus*> seen{this};
  std::size_t ringStart = 0;
  for (int ring = 0; ring < numRings; ++ring) {
    const std::size_t ringEnd = list.size();
    for (std::size_t i = ringStart; i < ringEnd; ++i)
      for (const TConnection* c = list[i]->conhd; c; c = c->next)
        if (c->TheBus && seen.insert(c->TheBus).second) list.push_back(c->TheBus);
    if (list.size() == ringEnd) break;
    ringStart = ringEnd;
  }
  return list;
}

std::vector<TBus*> TBus::BusesAtRing(int target) {
  std::vector<TBus*> rings = RingsOfNeighbors(target);
  if (target <= 0) return {this};
  const std::vector<TBus*> inner = RingsOfNeighbors(target - 1);
  const std::unordered_set<TBus*> within(inner.begin(), inner.end());
  std::vector<TBus*> list;
  for (TBus* b : rings)
    if (!within.count(b)) list.push_back(b);
  return list;
}

// ---------------------------------------------------------------------------------------
// Branch lookups

TTRLine* TBus::FindXformerFast() const {
  for (const TConnection* c = conhd; c; c = c->next)
    if (TTRLine* line = c->TheLine(); line && line->pxf && (line->pfbs == this || line->ptbs == this)) return line;
  return nullptr;
}

TTRLine* TBus::FindXFNot2(const TTRLine* notXF1, const TTRLine* notXF2) const {
  for (const TConnection* c = conhd; c; c = c->next)
    if (TTRLine* line = c->TheLine(); line && line->pxf && line != notXF1 && line != notXF2) return line;
  return nullptr;
}

TDCLine* TBus::findDCLine(TBus* otherBus, const std::string& id) {
  const std::string wanted = NormID(id);
  for (const TConnection* c = conhd; c; c = c->next) {
    if (c->cat != ltdcline || c->TheBus != otherBus) continue;
    auto* dc = KsDynCast<TDCLine>(c->TheBranch);
    if (dc && (wanted.empty() || NormID(std::string(1, dc->TheID)) == wanted)) return dc;
  }
  return nullptr;
}

std::string TBus::firstUnusedDCCircuit(TBus* otherBus) {
  TDCLine* first = findDCLine(otherBus, std::string());
  if (!first) return "1";
  std::string candidate = StringClass::GoToNextCircuitID(std::string(1, first->TheID), 1);
  // One character gives 36 candidates; the bound keeps a full bus pair finite.
  for (int guard = 0; guard < 40 && findDCLine(otherBus, candidate); ++guard)
    candidate = StringClass::GoToNextCircuitID(candidate, 1);
  return candidate;
}

// ---------------------------------------------------------------------------------------
// Connecting, disconnecting and voltages

void TBus::Disconnect(TYBusStorage& ybus) {
  for (TConnection* c = conhd; c; c = c->next) {
    if (TTRLine* line = c->TheLine()) {
      line->ChangeStatus(ybus, 0);
    } else if (auto* dc = KsDynCast<TDCLine>(c->TheBranch)) {
      dc->fStatus = 0;
    } else if (auto* vsc = KsDynCast<TVSCDCLine>(c->TheBranch)) {
      vsc->SetStatus(0);
    } else if (auto* mt = KsDynCast<TMultiTerminalDC>(c->TheBranch)) {
      mt->MTDCStatus = 0;
    }
  }
  DeadenBus();
}

void TBus::Connect(TYBusStorage& ybus) {
  TBus* last = nullptr;
  for (TConnection* c = conhd; c; c = c->next) {
    TTRLine* line = c->TheLine();
    if (!line || !c->TheBus || c->TheBus->fstatus == 0) continue;
    line->ChangeStatus(ybus, 1);
    last = c->TheBus;
  }
  if (!last) return;
  ResurrectBus(IsPVBus() ? PVBusVoltSet() : last->fvolt, last->fangle);
}

void TBus::ResurrectBus(double volt, double angle) {
  // Dead buses behind fully closed AC branches come back with the same values.
  std::vector<TBus*> queue{this};
  std::unordered_set<TBus*> queued{this};
  while (!queue.empty()) {
    TBus* b = queue.back();
    queue.pop_back();
    if (b->IsDead()) b->fMyCat = b->hasGen() ? 2 : 0;
    if (b->fstatus == 0) b->SetBusStatusJustChanged(true);
    b->fstatus = 1;
    if (!b->BusVoltagePhasorUpdatedOnReadAux()) {
      b->fvolt = volt;
      b->fangle = angle;
      b->fe = volt * std::cos(angle);
      b->ff = volt * std::sin(angle);
    }
    for (const TConnection* c = b->conhd; c; c = c->next) {
      TTRLine* line = c->TheLine();
      if (line && line->FullyClosed() && c->TheBus && c->TheBus->IsDead() && queued.insert(c->TheBus).second)
        queue.push_back(c->TheBus);
    }
  }
}

bool TBus::GuessVoltage() {
  if (IsSlack()) return false;
  double sw = 0, sv = 0, sa = 0;
  bool counted = false;
  for (const TConnection* c = conhd; c; c = c->next) {
    TTRLine* line = c->TheLine();
    if (!line || !line->FullyClosed() || !c->TheBus || c->TheBus->fstatus == 0) continue;
    const double x = line->PRIVATE_x;
    if (!(x > 0) || c->TheBus->fangle == 1e-6) continue;
    counted = true;
    sw += 1 / x;
    sv += c->TheBus->fvolt / x;
    sa += c->TheBus->fangle / x;
  }
  if (!counted || !(sw > 0) || !std::isfinite(sw)) return false;
  fangle = sa / sw;
  if (std::abs(fvolt - 1.000001) <= 1e-16) fvolt = sv / sw + 1e-10;
  ToRectangular();
  return true;
}

TBus* TBus::CorrectVoltageAtRadialBus() {
  if (OnlineGen() || BLFirstOnline() || SSFirstOnline() || std::abs(fg) >= 1e-5 || std::abs(fbcap) >= 1e-5)
    return nullptr;
  TBus* other = nullptr;
  for (const TConnection* c = conhd; c; c = c->next) {
    if (c->cat == ltdcline || c->cat == ltVSCDCLine) {
      if (ConnectionClosed(c)) return nullptr;
      continue;
    }
    if (c->cat == mtdcl) {
      if (c->BranchInService()) return nullptr;
      continue;
    }
    TTRLine* line = c->TheLine();
    if (!line || !line->FullyClosed()) continue;
    if (std::abs(line->PRIVATE_g) > 1e-5 || std::abs(line->PRIVATE_c) > 1e-5 || line->HasLineShunts() ||
        line->taprat() != 1 || line->phase != 0 || (line->pxf && (line->pxf->magnetG != 0 || line->pxf->magnetB != 0)))
      return nullptr;
    if (other && other != c->TheBus) return nullptr;
    other = c->TheBus;
  }
  return other;
}

// ---------------------------------------------------------------------------------------
// Load and generator equivalents

namespace {
float VoltSquared(const TBus& b) { return static_cast<float>(b.fvolt * b.fvolt); }
}  // namespace

double TBus::BLEquivG(bool actual) {
  const float v2 = VoltSquared(*this);
  if (fstatus == 0 || v2 <= 0 || !BusLoad) return 0;
  return actual ? BLMW(false) / v2 : BLMW(false);
}

double TBus::BLEquivB(bool actual) {
  const float v2 = VoltSquared(*this);
  if (fstatus == 0 || v2 <= 0 || !BusLoad) return 0;
  return actual ? -BLMvr(false) / v2 : -BLMvr(false);
}

void TBus::ChangeLoadsToShunts(std::int32_t busPos, TYBusStorage& ybus) {
  const float v2 = VoltSquared(*this);
  if (fstatus == 0 || v2 <= 0) return;
  ChangeShunts(busPos, ybus, ybus.YBusBuilt, static_cast<float>(G() + BLMW(false) / v2),
               static_cast<float>(BCap() - BLMvr(false) / v2));
}

void TBus::ChangeGensToShunts(std::int32_t busPos, TYBusStorage& ybus) {
  const float v2 = VoltSquared(*this);
  if (fstatus == 0 || v2 <= 0) return;
  ChangeShunts(busPos, ybus, ybus.YBusBuilt, static_cast<float>(G() - SumGenMW(true) / v2),
               static_cast<float>(BCap() + SumGenMVR(true, true) / v2));
}

void TBus::ChangeGenLoadsToCurrents(std::int32_t busPos, std::vector<Complex>& currents) {
  const float v2 = VoltSquared(*this);
  if (fstatus == 0 || v2 <= 0 || busPos < 1 || static_cast<std::size_t>(busPos) >= currents.size()) return;
  const double p = SumGenMW(true) - BLMW(false);
  const double q = SumGenMVR(true, true) - BLMvr(false);
  currents[static_cast<std::size_t>(busPos)] =
      Complex{static_cast<float>((fe * p + ff * q) / v2), static_cast<float>((ff * p - fe * q) / v2)};
}

// ---------------------------------------------------------------------------------------
// Devices at the bus for the equipment mover: its own shunt (as a wrapper that lives with
// the request), switched shunts, loads, generators, then each branch end at the bus.
void TBus::listAssociatedObjects(TAssociationType, TKsGeneralDataList& list) const {
  auto* mover = dynamic_cast<TKsEquipmentTransferList*>(&list);
  auto add = [&](TKsObject* obj, std::int32_t loc, bool temporary) {
    if (mover)
      mover->addRecord(obj, loc, false, 100.0f, temporary);
    else if (!temporary)
      list.addRecord(TKsOwned<TKsGeneralDataListObject>(new TKsGeneralDataListObject(obj)));
  };
  if (mover && (fbcap != 0 || fg != 0))
    add(new TBusShuntWrapper(const_cast<TBus*>(this), fg, fbcap), 0, true);
  for (int i = 0; i < NumSwitchedShunts(); ++i) add(GetSwitchedShuntAtPos(i), 0, false);
  for (TBusLoad* load = BusLoad; load; load = load->next) add(load, 0, false);
  if (gens)
    for (TGen* g : *gens) add(g, 0, false);
  for (const TConnection* c = conhd; c; c = c->next)
    if (c->TheBranch) add(c->TheBranch, c->getBusLocFromObject(this), false);
}

// ---------------------------------------------------------------------------------------
// Flows through the bus

// Half the sum of the magnitudes of everything flowing in and out of the bus.
double TBus::GetBusThroughflow(TPowerType kind, bool forDCPF) {
  const bool q = kind == ptQ;
  const bool noQ = q && forDCPF;  // generators and switched shunts carry no Mvar in a DC solution
  double sum = std::abs(BusShunt(q ? ptQ : ptP, false));
  for (TBusLoad* load = BusLoad; load; load = load->next)
    sum += std::abs(q ? load->MVR(forDCPF) - load->DistGenMVR(forDCPF) : load->MW(forDCPF) - load->DistGenMW(forDCPF));
  if (gens)
    for (TGen* g : *gens)
      if (g->Online(false) && !noQ) sum += std::abs(q ? g->mvr : g->TermMW(false));
  for (int i = 0; i < NumSwitchedShunts(); ++i)
    if (TSwitchedSHunt* s = GetSwitchedShuntAtPos(i); !noQ && s->StatusIncludingReferenceLineStatusBoolean())
      sum += std::abs(q ? s->MVR() : s->MW());
  for (const TConnection* c = conhd; c; c = c->next) {
    if (const TTRLine* line = c->TheLine())
      sum += std::abs(q ? line->MVR(this, forDCPF) : line->MW(this, forDCPF));
    else if (auto* dc = KsDynCast<TDCLine>(c->TheBranch); dc && c->cat == ltdcline)
      sum += std::abs(q ? dc->MVR(this, forDCPF) : dc->MW(this, forDCPF));
  }
  return static_cast<float>(sum / 2);
}

double TBus::GetMWMile() const {
  const double area = BusArea ? BusArea->fMWMile : 0;
  const double zone = BusZone ? BusZone->fMWMile : 0;
  return std::max(area, zone);
}

// The flow change an angle change of an LODF computation sends into the bus's branches.
double TBus::GenDeltaLODFMW(const TTRLine* outagedLine, double deltaP) const {
  double sum = 0;
  for (const TConnection* c = conhd; c; c = c->next) {
    const TTRLine* line = c->TheLine();
    if (!line || !line->Energized() || !c->TheBus || line->PRIVATE_x == 0) continue;
    double phi = 0;
    if (line->pxf) phi = line->pfbs == this ? line->pxf->LODFDeltaTheta : -line->pxf->LODFDeltaTheta;
    sum += deltaP * (fLODFDeltaTheta - c->TheBus->fLODFDeltaTheta - phi) / line->PRIVATE_x;
  }
  if (outagedLine) {
    if (outagedLine->pfbs == this) sum -= deltaP;
    if (outagedLine->ptbs == this) sum += deltaP;
  }
  return ks_bus::Finite(sum);
}

// ---------------------------------------------------------------------------------------
// Multi-section lines and three-winding transformers reached through the bus's branches

namespace {
bool EndsAre(const TMSLine* ms, const TBus* a, const TBus* b) {
  return (ms->pfbs == a && ms->ptbs == b) || (ms->pfbs == b && ms->ptbs == a);
}
// Each multi-section line whose section is at the bus, once, in connection order.
template <class F>
void ForEachMSLineAt(const TBus& bus, F visit) {
  std::unordered_set<const TMSLine*> seen;
  for (const TConnection* c = bus.conhd; c; c = c->next)
    if (const TTRLine* line = c->TheLine(); line && line->TheMSLine && seen.insert(line->TheMSLine).second)
      if (visit(line->TheMSLine)) return;
}
}  // namespace

TMSLine* TBus::FindMSLine(TBus* otherBus, const std::string& circuit) {
  const std::string wanted = NormID(circuit);
  TMSLine* found = nullptr;
  ForEachMSLineAt(*this, [&](TMSLine* ms) {
    if (EndsAre(ms, this, otherBus) && NormID(ms->id) == wanted) found = ms;
    return found != nullptr;
  });
  return found;
}

TTRLine* TBus::FindMSSegment(TBus* otherBus, const std::string& circuit, std::int32_t sectionNumber) {
  TMSLine* ms = FindMSLine(otherBus, circuit);
  return ms ? ms->GetTheLines(sectionNumber) : nullptr;
}

void TBus::FindMSLinePossibleIDs(TBus* otherBus, std::vector<std::string>* ids) {
  if (!ids) return;
  ids->clear();
  ForEachMSLineAt(*this, [&](TMSLine* ms) {
    if (EndsAre(ms, this, otherBus)) ids->push_back(NormID(ms->id));
    return false;
  });
}

TMSLine* TBus::FindFirstMSLine(TBus* otherBus, std::string& circuit) {
  TMSLine* found = nullptr;
  ForEachMSLineAt(*this, [&](TMSLine* ms) {
    if (EndsAre(ms, this, otherBus)) found = ms;
    return found != nullptr;
  });
  circuit = found ? found->id : std::string();
  return found;
}

TMSLine* TBus::FindMSLineWithSameID(TBus* otherBus, const std::string& circuit, const TMSLine* except) {
  const std::string wanted = NormID(circuit);
  TMSLine* found = nullptr;
  ForEachMSLineAt(*this, [&](TMSLine* ms) {
    if (ms != except && EndsAre(ms, this, otherBus) && NormID(ms->id) == wanted) found = ms;
    return found != nullptr;
  });
  return found;
}

std::string TBus::FindUnusedMSLineCircuit(TBus* otherBus, const std::string& circuit, const TMSLine* except) {
  std::string candidate = circuit;
  // Two characters give at most 36 * 36 identifiers; the bound keeps a full bus pair finite.
  for (int guard = 0; guard < 1400 && FindMSLineWithSameID(otherBus, candidate, except); ++guard)
    candidate = StringClass::GoToNextCircuitID(candidate, 2);
  return Trim(candidate);
}

TMSLine* TBus::IsIntermediateBusOfThisMSLine() {
  for (const TConnection* c = conhd; c; c = c->next)
    if (const TTRLine* line = c->TheLine(); line && line->TheMSLine) {
      const auto& dummies = line->TheMSLine->vDumBus;
      if (std::find(dummies.begin(), dummies.end(), this) != dummies.end()) return line->TheMSLine;
    }
  return nullptr;
}

T3WXFormer* TBus::Find3WXF(TBus* secondBus, TBus* thirdBus, const std::string& circuit) {
  const std::string wanted = NormID(circuit);
  auto fromBus = [](const TTRLine* w) { return w ? w->pfbs : nullptr; };
  for (const TConnection* c = conhd; c; c = c->next) {
    const TTRLine* line = c->TheLine();
    if (!line || !line->xf3w || (!wanted.empty() && NormID(line->circuit) != wanted)) continue;
    T3WXFormer* xf = line->xf3w;
    std::vector<TBus*> ends{fromBus(xf->PriXF), fromBus(xf->SecXF)};
    if (xf->TerXF) ends.push_back(fromBus(xf->TerXF));
    std::vector<TBus*> want{this, secondBus};
    if (xf->TerXF) {
      if (!thirdBus) continue;
      want.push_back(thirdBus);
    } else if (thirdBus) {
      continue;
    }
    std::sort(ends.begin(), ends.end());
    std::sort(want.begin(), want.end());
    if (ends == want) return xf;
  }
  return nullptr;
}
