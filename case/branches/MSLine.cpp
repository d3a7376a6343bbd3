#include "case/branches/MSLine.h"

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "platform/StrUtils.h"


TMSLine::TMSLine(TPowerSystem* ps, const std::string& tname, const std::string& tid, TMSLine* tnext)
    : ThePS(ps), name(tname), id(KsString2(tid)), next(tnext) {
  if (next) next->prev = this;
}

TMSLine::~TMSLine() { DereferenceLines(); }

namespace {
// Index (from 0) of item k (from 1) of a 1-based member vector, or -1 outside 1..count.
std::ptrdiff_t At(int k, std::size_t count) {
  return (k >= 1 && static_cast<std::size_t>(k) <= count) ? k - 1 : -1;
}
template <class T>
void Put(std::vector<T>& v, int k, const T& value, std::size_t limit) {
  if (k < 1 || static_cast<std::size_t>(k) > limit) return;
  if (v.size() < static_cast<std::size_t>(k)) v.resize(static_cast<std::size_t>(k));
  v[static_cast<std::size_t>(k - 1)] = value;
}
}  // namespace

TTRLine* TMSLine::GetTheLines(int section) const {
  const auto i = At(section, vTheLines.size());
  return i < 0 ? nullptr : vTheLines[static_cast<std::size_t>(i)];
}
void TMSLine::SetTheLines(int section, TTRLine* line) { Put(vTheLines, section, line, nsections + 1u); }
std::string TMSLine::GetCKT(int section) const {
  const auto i = At(section, vCKT.size());
  return i < 0 ? std::string() : vCKT[static_cast<std::size_t>(i)];
}
void TMSLine::SetCKT(int section, const std::string& circuit) {
  Put(vCKT, section, KsString2(circuit), nsections + 1u);
}
TBus* TMSLine::GetDumBus(int index) const {
  const auto i = At(index, vDumBus.size());
  return i < 0 ? nullptr : vDumBus[static_cast<std::size_t>(i)];
}
void TMSLine::SetDumBus(int index, TBus* bus) { Put(vDumBus, index, bus, nsections); }

int TMSLine::findSegment(const TTRLine* line) const {
  if (!line) return 0;
  for (std::size_t k = 0; k < vTheLines.size(); ++k)
    if (vTheLines[k] == line) return static_cast<int>(k + 1);
  return 0;
}

TTRLine* TMSLine::GetLineSegment(const TBus* bus) const {
  for (TTRLine* l : vTheLines)
    if (l && (l->pfbs == bus || l->ptbs == bus)) return l;
  return nullptr;
}

std::uint8_t TMSLine::getStatus() const {
  int closed = 0, total = 0;
  for (const TTRLine* l : vTheLines) {
    if (!l) continue;
    ++total;
    if (l->FullyClosed()) ++closed;
  }
  if (total > 0 && closed == total) return 1;
  if (closed == 0) return 0;
  return 2;
}

bool TMSLine::ChangeStatus(TYBusStorage& ybus, std::uint8_t status) {
  bool changed = false;
  for (TTRLine* l : vTheLines)
    if (l && l->ChangeStatus(ybus, status, true)) changed = true;
  return changed;
}

// Needs the end buses' voltages; the dummy buses keep theirs until the bus is built.
void TMSLine::GuessDummyValues() {}
// Needs the bus's branch lookup; no line can be linked until it is built.
bool TMSLine::LinePointersCanBeSet(bool, std::vector<TBus*>& badBuses) const {
  badBuses.clear();
  return false;
}
// Section k runs from the bus before dummy bus k (the from bus for k = 1) to dummy bus k (the
// to bus after the last dummy bus), over the branch of circuit k between them.
bool TMSLine::SetLinePointers() {
  DereferenceLines();
  std::vector<TTRLine*> found(nsections + 1u, nullptr);
  TBus* at = pfbs;
  for (int k = 1; k <= nsections + 1; ++k) {
    TBus* to = k <= nsections ? GetDumBus(k) : ptbs;
    TTRLine* line = at && to ? at->FindLine(to, GetCKT(k)) : nullptr;
    if (!line) {
      vTheLines.assign(nsections + 1u, nullptr);
      return false;
    }
    found[static_cast<std::size_t>(k - 1)] = line;
    at = to;
  }
  vTheLines = found;
  for (TTRLine* line : vTheLines) line->TheMSLine = this;
  return true;
}
void TMSLine::ClearLinePointers() { DereferenceLines(); }

void TMSLine::DereferenceLines() {
  for (TTRLine* l : vTheLines)
    if (l && l->TheMSLine == this) l->TheMSLine = nullptr;
}

// The bus's equivalence flag joins with equivalencing; no bus is marked yet.
bool TMSLine::HasEquivBus() const { return false; }
// Owners and areas of dummy buses follow once the bus is built.
void TMSLine::SetDummyBusOwners() {}
void TMSLine::UpdateAreasandZones() {}

TBus* TMSLine::ReturnFromToClosestToThisBus(const TTRLine* thisLine, const TBus* thisBus) const {
  if (thisBus == pfbs || thisBus == ptbs) return const_cast<TBus*>(thisBus);
  const int k = findSegment(thisLine);
  if (k >= 1 && k <= nsections && GetDumBus(k) == thisBus) return ptbs;
  return pfbs;
}

TBus* TMSLine::ReturnTerminalClosestToThisNearEnd(const TTRLine* section, const TBus* bus) const {
  return ReturnFromToClosestToThisBus(section, bus);
}

bool TMSLine::InSameIslandForTLRCalculation(TIsland*& island) const {
  island = nullptr;
  return false;
}

namespace {
// The end section a terminal meters through.
const TTRLine* EndSection(const TMSLine& l, const TBus* bus) {
  if (bus == l.pfbs) return l.GetTheLines(1);
  if (bus == l.ptbs) return l.GetTheLines(l.nsections + 1);
  return nullptr;
}
}  // namespace

double TMSLine::MW(const TBus* bus, bool forDCPF) const {
  const TTRLine* s = EndSection(*this, bus);
  return s ? s->MW(bus, forDCPF) : 0;
}
double TMSLine::MVR(const TBus* bus, bool forDCPF) const {
  const TTRLine* s = EndSection(*this, bus);
  return s ? s->MVR(bus, forDCPF) : 0;
}
double TMSLine::MVAFlow(const TBus* bus, bool forDCPF) const {
  const TTRLine* s = EndSection(*this, bus);
  return s ? s->MVA(bus, forDCPF) : 0;
}

// Tapping and merging join with the editing tools; the line is left unchanged.
bool TMSLine::ProcessTappedSegment(TTRLine*, TTRLine*, TTRLine*) { return false; }
bool TMSLine::SetKeepAndUpdateForMerge(const std::vector<TBus*>&) {
  KeepAndUpdateForMerge = false;
  return false;
}
void TMSLine::RebuildAfterMerge() {}

namespace {
std::string BusText(const TBus* b, TIDType idBy, int option) { return b ? b->whoAmI(idBy, option) : std::string(); }
std::string TrimmedId(const std::string& s) { return std::string(TrimView(s)); }
// A label in apostrophes, an apostrophe inside doubled.
std::string Quoted(const std::string& label) {
  std::string out = "'";
  for (char c : label) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}
}  // namespace

std::string TMSLine::whoAmI(TIDType IDby, int option) const {
  if (option >= 0)
    return BusText(pfbs, IDby, option) + "  TO  " + BusText(ptbs, IDby, option) + " CKT " + TrimmedId(id);
  return BusText(ptbs, IDby, -option) + " FROM " + BusText(pfbs, IDby, -option) + " CKT " + TrimmedId(id);
}

std::string TMSLine::whoAmI(std::int32_t busLoc, TIDType idBy, int option) const {
  if (busLoc == 0) return whoAmI(idBy, 0);
  const int o = option < 0 ? -option : option;
  if (option < 0) return BusText(ptbs, idBy, o) + " TO " + BusText(pfbs, idBy, o) + " CKT " + TrimmedId(id);
  return BusText(pfbs, idBy, o) + "  FROM  " + BusText(ptbs, idBy, o) + " CKT " + TrimmedId(id);
}

std::string TMSLine::GetPrimaryLabelFromRelatedObjects() const {
  std::string from, to;
  if (!pfbs || !pfbs->GetPrimaryLabelOnly(from) || from.empty()) return {};
  std::string out = Quoted(from);
  if (!ptbs || !ptbs->GetPrimaryLabelOnly(to) || to.empty()) return out;
  return out + " " + Quoted(to) + " " + TrimmedId(id);
}

IKsDataModel* TMSLine::getDataModel() const { return ThePS; }
