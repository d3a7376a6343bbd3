#include "powerflow/solution/AngleSmoothing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "powerflow/VoltageUpdate.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
TAngleSmoother gSmoother;

std::string Cap(const char* key) { return pflog::Caption("PwrSys", key); }
std::string Name(const TBus* bus) { return bus ? bus->whoAmI(idNameNum, 0) : std::string(); }

// The AC branch of a connection (none for DC connections).
TTRLine* LineOf(const TConnection& con) {
  if (con.cat != ac) return nullptr;
  if (TTRLine* line = con.TheLine()) return line;
  return dynamic_cast<TTRLine*>(con.TheBranch);
}

// End markers per bus of the pieces being merged: +1 at a piece's from end, -1 at its to end.
struct TMarker {
  int sign = 0;
  TSmoothAngleObject* object = nullptr;
};

struct TWalk {
  TBus* end = nullptr;
  std::vector<TBus*> chain;
  double r = 0, x = 0, phase = 0;
};

class TMerger {
 public:
  explicit TMerger(std::vector<std::unique_ptr<TSmoothAngleObject>>& items) : items_(items) {}

  void Run() {
    for (const auto& item : items_) {
      const auto& buses = item->BusList;
      if (buses.size() < 2) continue;
      if (NextSeriesBus(*buses.front(), buses[1]).next) Mark(item->FromBus, +1, item.get());
      if (NextSeriesBus(*buses.back(), buses[buses.size() - 2]).next) Mark(item->ToBus, -1, item.get());
    }
    std::size_t i = 0;
    while (i < items_.size()) {
      TSmoothAngleObject* a = items_[i].get();
      bool found = false;
      if (a->BusList.size() >= 2 && MarkerOf(a->BusList.front()).sign != 0)
        found = TryEnd(a, a->BusList.front(), a->BusList[1], true);
      if (!found && a->BusList.size() >= 2 && MarkerOf(a->BusList.back()).sign != 0)
        found = TryEnd(a, a->BusList.back(), a->BusList[a->BusList.size() - 2], false);
      if (!found) ++i;
    }
  }

 private:
  void Mark(TBus* bus, int sign, TSmoothAngleObject* object) {
    for (auto& [b, m] : markers_)
      if (b == bus) {
        m = {sign, object};
        return;
      }
    markers_.emplace_back(bus, TMarker{sign, object});
  }
  TMarker MarkerOf(const TBus* bus) const {
    for (const auto& [b, m] : markers_)
      if (b == bus) return m;
    return {};
  }
  void Unmark(const TBus* bus) { Mark(const_cast<TBus*>(bus), 0, nullptr); }

  TWalk Walk(TBus* start, TBus* previous) const {
    TWalk w;
    TBus* at = start;
    TBus* from = previous;
    // A chain can hold each bus once; more steps mean a loop that misses its start.
    for (std::size_t steps = 0; steps <= markers_.size() + 100000; ++steps) {
      const TSeriesStep step = NextSeriesBus(*at, from);
      if (!step.next) return {};
      w.r += step.r;
      w.x += step.x;
      w.phase += step.phase;
      if (MarkerOf(step.next).sign != 0) {
        w.end = step.next;
        return w;
      }
      if (step.next == start) return {};
      w.chain.push_back(step.next);
      from = at;
      at = step.next;
    }
    return {};
  }

  void Remove(const TSmoothAngleObject* object) {
    items_.erase(std::find_if(items_.begin(), items_.end(), [object](const auto& p) { return p.get() == object; }));
  }

  static bool ShareEnd(const TSmoothAngleObject& a, const TSmoothAngleObject& b) {
    return a.FromBus == b.FromBus || a.FromBus == b.ToBus || a.ToBus == b.FromBus || a.ToBus == b.ToBus;
  }

  // True when the list changed (the piece was joined to another, or removed).
  bool TryEnd(TSmoothAngleObject* a, TBus* start, TBus* previous, bool fromSide) {
    TWalk w = Walk(start, previous);
    if (!w.end) return false;
    const TMarker m = MarkerOf(w.end);
    TSmoothAngleObject* o = m.object;
    if (!o) return false;
    if (o == a) {
      Remove(a);
      return true;
    }
    if (ShareEnd(*a, *o)) return false;
    Join(*a, *o, fromSide ? (m.sign > 0 ? 0 : 1) : (m.sign > 0 ? 2 : 3), w);
    Remove(o);
    return true;
  }

  void Join(TSmoothAngleObject& a, TSmoothAngleObject& o, int kind, TWalk& w) {
    a.theLine = nullptr;
    a.Rval += w.r + o.Rval;
    a.Xval += w.x + o.Xval;
    std::vector<TBus*> chainReversed(w.chain.rbegin(), w.chain.rend());
    std::vector<TBus*> oReversed(o.BusList.rbegin(), o.BusList.rend());
    std::vector<TBus*> joined;
    auto append = [&joined](const std::vector<TBus*>& part) { joined.insert(joined.end(), part.begin(), part.end()); };
    switch (kind) {
      case 0:
        a.LineAngle = a.LineAngle - w.phase - o.LineAngle;
        append(oReversed), append(chainReversed), append(a.BusList);
        Unmark(o.FromBus);
        a.FromBus = o.ToBus;
        break;
      case 1:
        a.LineAngle = a.LineAngle - w.phase + o.LineAngle;
        append(o.BusList), append(chainReversed), append(a.BusList);
        Unmark(o.ToBus);
        a.FromBus = o.FromBus;
        break;
      case 2:
        a.LineAngle = a.LineAngle + w.phase + o.LineAngle;
        append(a.BusList), append(w.chain), append(o.BusList);
        Unmark(o.FromBus);
        a.ToBus = o.ToBus;
        break;
      default:
        a.LineAngle = a.LineAngle + w.phase - o.LineAngle;
        append(a.BusList), append(w.chain), append(oReversed);
        Unmark(o.ToBus);
        a.ToBus = o.FromBus;
        break;
    }
    a.BusList = std::move(joined);
    TBus* newEnd = kind <= 1 ? a.FromBus : a.ToBus;
    if (MarkerOf(newEnd).sign != 0) Mark(newEnd, kind <= 1 ? +1 : -1, &a);
  }

  std::vector<std::unique_ptr<TSmoothAngleObject>>& items_;
  std::vector<std::pair<TBus*, TMarker>> markers_;
};

// Counts a bus's connections as a series step does; an open branch to another bus whose
// status just changed blocks the bus.
struct TCount {
  int counted = 0;
  bool blocked = false;
  bool dc = false;
  TBus* next = nullptr;
};
TCount CountConnections(TBus& b, const TBus* p) {
  TCount c;
  for (TConnection* con = b.conhd; con && c.counted < 3; con = con->next) {
    TTRLine* line = LineOf(*con);
    if (!line) {
      c.dc = true;
      return c;
    }
    if (con->TheBus == p) {
      ++c.counted;
    } else if (line->FullyClosed()) {
      ++c.counted;
      c.next = con->TheBus;
    } else if (line->StatusJustChanged()) {
      c.blocked = true;
    }
  }
  return c;
}

bool ExtendToDeadEnd(std::vector<TBus*>& list, TBus* start, TBus* previous) {
  std::vector<TBus*> remembered;
  TBus* at = start;
  TBus* from = previous;
  for (std::size_t steps = 0; at; ++steps) {
    const TCount c = CountConnections(*at, from);
    if (c.dc) return false;
    if (c.counted == 1) {
      for (TBus* bus : remembered)
        if (std::find(list.begin(), list.end(), bus) == list.end()) list.push_back(bus);
      return true;
    }
    if (c.counted != 2 || c.blocked || !c.next || c.next == start) return false;
    if (steps > 1000000) return false;
    remembered.push_back(c.next);
    from = at;
    at = c.next;
  }
  return false;
}
}  // namespace

TSmoothAngleObject& TSmoothAngleList::Add(TTRLine* line, TBus* from, TBus* to, double r, double x, double angleDeg,
                                          const std::vector<TBus*>& buses) {
  auto object = std::make_unique<TSmoothAngleObject>();
  object->theLine = line;
  object->FromBus = from;
  object->ToBus = to;
  object->Rval = r;
  object->Xval = x;
  object->LineAngle = angleDeg;
  object->BusList = buses;
  Items.push_back(std::move(object));
  return *Items.back();
}

TSeriesStep NextSeriesBus(TBus& b, const TBus* p) {
  TSeriesStep result;
  int counted = 0;
  for (TConnection* con = b.conhd; con && counted < 3; con = con->next) {
    TTRLine* line = LineOf(*con);
    if (!line) return {};
    if (con->TheBus == p) {
      ++counted;
    } else if (line->FullyClosed()) {
      ++counted;
      result.next = con->TheBus;
      line->RXBeingUsed(result.r, result.x, false, false, 1.0);
      result.phase = line->pfbs == &b ? line->phase : -line->phase;
    }
  }
  return counted <= 2 ? result : TSeriesStep{};
}

void MergeSeriesSmoothAngleObjects(TSmoothAngleList& list, TPowerSystem&) {
  if (list.Items.size() <= 1) return;
  TMerger(list.Items).Run();
}

bool TrimRadialChain(std::vector<TBus*>& buses) {
  if (buses.size() < 2) return false;
  // The meshed end stays fixed and leaves the list, wherever the stub's buses were appended.
  TBus* const meshedEnd = buses.back();
  if (ExtendToDeadEnd(buses, buses.front(), buses[1])) {
    buses.erase(std::find(buses.begin(), buses.end(), meshedEnd));
    return true;
  }
  if (ExtendToDeadEnd(buses, buses.back(), buses[buses.size() - 2])) {
    buses.erase(buses.begin());
    return true;
  }
  return false;
}

void SetAngleSmoother(TAngleSmoother smoother) { gSmoother = std::move(smoother); }

void SmoothAnglesAcrossClosedLines(TSmoothAngleList& list, TPowerSystem& ps, const std::vector<TTRLine*>& closed,
                                   const std::vector<TTRLine*>& bypassed) {
  if (list.Items.empty()) return;
  MergeSeriesSmoothAngleObjects(list, ps);
  if (list.Items.size() > kMostSmoothAngleObjects) {
    pflog::Line("Angle smoothing is not being performed because more than " +
                std::to_string(kMostSmoothAngleObjects) + " series groups of lines have been recently closed.");
    return;
  }
  pflog::Line(Cap("KsT_Log_Performinganglesmoothingacrosslinesrecentlyclosed"));
  // The smoother sees the network as it was before the switching: the closed branches open and
  // the un-bypassed ones bypassed while it works; the next solution rebuilds the Jacobian.
  auto switchBack = [&](bool before) {
    for (TTRLine* l : closed)
      if (l) l->ChangeStatus(ps.YBus, before ? 0 : 1, true);
    for (TTRLine* l : bypassed)
      if (l) l->ChangeLineBypass(ps.YBus, before ? 0 : 1);
    ps.JFactored = false;
    ps.JacobianType = ctNotValid;
  };
  if (gSmoother) switchBack(true);
  for (const auto& object : list.Items) {
    std::vector<TBus*>& buses = object->BusList;
    if (buses.size() == 2)
      pflog::Line(Cap("KsT_Log_Smoothingacrossalinefromto:1") + Name(object->FromBus) +
                  Cap("KsT_Log_Smoothingacrossalinefromto:2") + Name(object->ToBus));
    else
      pflog::Line(Cap("KsT_Log_Smoothingacrossaseriesoflinesfromto:1") + std::to_string(buses.size() - 1) +
                  Cap("KsT_Log_Smoothingacrossaseriesoflinesfromto:2") + Name(object->FromBus) +
                  Cap("KsT_Log_Smoothingacrossaseriesoflinesfromto:3") + Name(object->ToBus));
    if (!TrimRadialChain(buses)) {
      if (gSmoother && gSmoother(ps, *object))
        pflog::Line("  Smoothing failed on previous line.  Voltage estimates will be done on intermediate buses.");
      if (!buses.empty()) buses.pop_back();
      if (!buses.empty()) buses.erase(buses.begin());
    }
  }
  if (gSmoother) switchBack(false);
  // The buses inside each piece are estimated on the network as it is now.
  for (const auto& object : list.Items)
    if (!object->BusList.empty()) LinearSolveBusListVoltages(ps, object->BusList);
  pflog::Line(Cap("KsT_Log_Finishedanglesmoothing"));
}
