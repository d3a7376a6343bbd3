#include "case/elements/BidCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "case/base/PSElement.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SolutionOptions.h"

namespace {
// An MW within this of a breakpoint below it prices at the breakpoint (per unit).
constexpr double kBreakPointBand = 0.0002;
}  // namespace

KS_CLASS_IMPL(TAllBid, .Name = "ImportExportBidCurve", .PrettyName = "Import Export Bid Curve")
KS_CLASS_IMPL(TOldExportBid, .Name = "ExportBidCurve")
KS_CLASS_IMPL(TOldImportBid, .Name = "ImportBidCurve")
KS_CLASS_IMPL(TSpecificObjectBid, .Name = "SpecificObjectBid")
KS_CLASS_IMPL(TGeneratorBid, .Name = "GenBid")
KS_CLASS_IMPL(TBusLoadBid, .Name = "LoadBid")
KS_CLASS_IMPL(TStudyTransBid, .Name = "StudyMWTransactionsBid")
KS_CLASS_IMPL(TAreaRegulatingReserveBid, .Name = "AreaRegulatingReserveBid", .PrettyName = "Area Regulating Reserve Curve")
KS_CLASS_IMPL(TAreaOperatingReserveBid, .Name = "AreaOperatingReserveBid", .PrettyName = "Area Operating Reserve Curve")
KS_CLASS_IMPL(TAreaContingencyReserveBid, .Name = "AreaContingencyReserveBid",
              .PrettyName = "Area Contingency Reserve Curve")
KS_CLASS_IMPL(TSuperAreaRegulatingReserveBid, .Name = "SuperAreaRegulatingReserveBid",
              .PrettyName = "Super Area Regulating Reserve Curve")
KS_CLASS_IMPL(TSuperAreaOperatingReserveBid, .Name = "SuperAreaOperatingReserveBid",
              .PrettyName = "Super Area Operating Reserve Curve")
KS_CLASS_IMPL(TSuperAreaContingencyReserveBid, .Name = "SuperAreaContingencyReserveBid",
              .PrettyName = "Super Area Contingency Reserve Curve")
KS_CLASS_IMPL(TZoneRegulatingReserveBid, .Name = "ZoneRegulatingReserveBid", .PrettyName = "Zone Regulating Reserve Curve")
KS_CLASS_IMPL(TZoneOperatingReserveBid, .Name = "ZoneOperatingReserveBid", .PrettyName = "Zone Operating Reserve Curve")
KS_CLASS_IMPL(TZoneContingencyReserveBid, .Name = "ZoneContingencyReserveBid",
              .PrettyName = "Zone Contingency Reserve Curve")

// A point frees the rest of its chain; walking instead of recursing keeps long curves safe.
TGenBid::~TGenBid() {
  TGenBid* next = Next;
  Next = nullptr;
  while (next) {
    TGenBid* after = next->Next;
    next->Next = nullptr;
    TKsObject::Free(next);
    next = after;
  }
}

float TGenBid::GetCostMWh(bool scaled) const {
  if (!scaled) return fCostMWh;
  double shift = 0, mult = 1;
  if (const auto* e = KsDynCast<TPSElement>(Owner)) {
    shift = e->BidCostShift();
    mult = e->BidCostMultiplier();
  }
  return static_cast<float>((fCostMWh + shift) * mult);
}

int TGenBid::BidsCount(const TGenBid* head) {
  int n = 0;
  for (; head; head = head->Next) ++n;
  return n;
}

void TGenBid::BidsClear(TGenBid*& head) {
  TKsObject::Free(head);
  head = nullptr;
}

TGenBid* TGenBid::BidValue(TGenBid* head, int pointN, float& mw, float& cost) {
  for (int i = 1; head; head = head->Next, ++i)
    if (i == pointN) {
      mw = head->MW;
      cost = head->fCostMWh;
      return head;
    }
  return nullptr;
}

void TGenBid::SetBidPointCost(TGenBid* head, int pointN, float cost) {
  float mw = 0, old = 0;
  if (TGenBid* p = BidValue(head, pointN, mw, old)) p->fCostMWh = cost;
}

// Curve order arrives with the bid operations; until then a new point is appended.
void TGenBid::SetBidPointMW(TKsObject* owner, TGenBid*& head, int pointN, float mw) {
  float oldMW = 0, cost = 0;
  if (TGenBid* p = BidValue(head, pointN, oldMW, cost)) {
    p->MW = mw;
    return;
  }
  BidsAppend(owner, head, mw, 0);
}

TGenBid* TGenBid::BidsAppend(TKsObject* owner, TGenBid*& head, float mw, float costMWh) {
  auto* point = new TGenBid(owner, mw, costMWh);
  TGenBid** tail = &head;
  while (*tail) tail = &(*tail)->Next;
  *tail = point;
  return point;
}

void TGenBid::ChangePUValuesForNewSBase(TGenBid* head, double oldBase, double newBase) {
  if (newBase == 0) return;
  const double factor = oldBase / newBase;
  if (!std::isfinite(factor)) return;
  for (; head; head = head->Next) head->MW = static_cast<float>(head->MW * factor);
}

double TGenBid::BidByMWIntegrate(bool scaled, const TGenBid* head, double mw) {
  if (!head) return 0;
  const double lo = std::min(mw, 0.0);
  const double hi = std::max(mw, 0.0);
  const TGenBid* p = head;
  while (p->Next && lo > p->Next->MW) p = p->Next;
  double sum = p->MW > lo ? p->GetCostMWh(scaled) * (std::min<double>(p->MW, hi) - lo) : 0.0;
  if (hi > p->MW) {
    for (const TGenBid* q = p; q; q = q->Next) {
      const TGenBid* r = q->Next;
      const double from = std::max<double>(q->MW, lo);
      if (!r || r->MW >= hi) {
        sum += q->GetCostMWh(scaled) * (hi - from);
        break;
      }
      sum += q->GetCostMWh(scaled) * (r->MW - from);
    }
  }
  if (mw < 0) sum = -sum;
  return sum * GetSystemMVABase();
}

double TGenBid::BidIncrementalCost(bool scaled, const TGenBid* head, double mw, bool goingUp, bool useAreaIC,
                                   double areaLambda, double busMarginalCost) {
  if (!head) return 0;
  if (head->MW > mw) return head->GetCostMWh(scaled);
  const TGenBid* p = head;
  while (p->Next && p->Next->MW <= mw) p = p->Next;
  const TGenBid* r = p->Next;
  const double below = p->GetCostMWh(scaled);
  if (!r || r->MW - mw > kBreakPointBand) return below;
  const double above = r->GetCostMWh(scaled);
  if (useAreaIC) {
    if (below <= busMarginalCost && busMarginalCost <= above) return busMarginalCost;
    if (below <= areaLambda && areaLambda <= above) return areaLambda;
    return above;
  }
  return goingUp ? above : below;
}

double TGenBid::BidIncrementalBenefit(bool scaled, const TGenBid* head, double mw, bool goingUp) {
  return BidIncrementalCost(scaled, head, mw, goingUp, false, 0, 0);
}

void TGenBid::BidMWAtLambda(bool scaled, const TGenBid* head, bool online, double minMW, double maxMW, double lambda,
                            double& lowMW, double& highMW, bool& atMin, bool& atMax, bool ignoreStatus) {
  lowMW = highMW = 0;
  atMin = atMax = false;
  if (!head || !(online || ignoreStatus)) {
    atMin = atMax = true;
    return;
  }
  const TGenBid* p = nullptr;
  const TGenBid* r = head;
  while (r && lambda >= r->GetCostMWh(scaled)) {
    p = r;
    r = r->Next;
  }
  if (!p) {
    lowMW = highMW = minMW;
    atMin = true;
    return;
  }
  if (!r) {
    lowMW = highMW = maxMW;
    atMax = true;
    return;
  }
  highMW = r->MW;
  lowMW = p->GetCostMWh(scaled) == lambda ? p->MW : r->MW;
  if (minMW > lowMW) {
    lowMW = minMW;
    atMin = true;
  }
  if (minMW > highMW) highMW = minMW;
  if (highMW > maxMW) {
    highMW = maxMW;
    atMax = true;
  }
  if (lowMW > maxMW) lowMW = maxMW;
}

void TGenBid::BidTrimListToXBids(TGenBid*& head, int count) {
  if (count <= 0) {
    BidsClear(head);
    return;
  }
  TGenBid* p = head;
  for (int i = 1; p && i < count; ++i) p = p->Next;
  if (p) BidsClear(p->Next);
}

bool TGenBid::BidsAllCostsNonPositive(const TGenBid* head) {
  if (!head) return false;
  for (; head; head = head->Next)
    if (head->fCostMWh > 0) return false;
  return true;
}

bool TGenBid::BidsHaveNonPositiveCost(const TGenBid* head) {
  for (; head; head = head->Next)
    if (head->fCostMWh <= 0) return true;
  return false;
}

bool TGenBid::BidsHaveNonIncreasingCost(const TGenBid* head) {
  for (; head && head->Next; head = head->Next)
    if (!(head->Next->fCostMWh > head->fCostMWh)) return true;
  return false;
}

bool TGenBid::BidCurveIsConvex(const TGenBid* head) {
  return !BidsAllCostsNonPositive(head) && !BidsHaveNonPositiveCost(head) && !BidsHaveNonIncreasingCost(head);
}

void TGenBid::SetupPrevPointers(TGenBid* head) {
  TGenBid* prev = nullptr;
  for (; head; prev = head, head = head->Next) head->Prev = prev;
}

// ---------------------------------------------------------------------------------------
// TGenBid: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TGenBid::BidAtBreakPoint(bool, const TGenBid*, double, double, double, double&, double&) { return false; }
void TGenBid::BidOrder(TGenBid*& head, bool ascending) {
  std::vector<TGenBid*> points;
  for (TGenBid* p = head; p; p = p->Next) points.push_back(p);
  std::stable_sort(points.begin(), points.end(),
                   [ascending](const TGenBid* a, const TGenBid* b) { return ascending ? a->MW < b->MW : a->MW > b->MW; });
  head = nullptr;
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    (*it)->Next = head;
    head = *it;
  }
}
// Answers none for now.
TGenBid* TGenBid::CopyCreate(TKsObject*, const TGenBid*) { return nullptr; }
// A curve in the case file: the point count, a reserved byte, then MW and price per point.
TGenBid* TGenBid::LoadList(TKsRecordReader& r, TKsObject* owner) {
  const std::int32_t n = r.ReadCount32(0);
  r.ReadByte();
  r.Require(static_cast<std::int64_t>(n) * 8);
  TGenBid* head = nullptr;
  TGenBid* last = nullptr;
  for (std::int32_t k = 0; k < n; ++k) {
    const float mw = r.ReadSingle();
    const float cost = r.ReadSingle();
    auto* point = new TGenBid(owner, mw, cost);
    if (last)
      last->Next = point;
    else
      head = point;
    last = point;
  }
  return head;
}

void TGenBid::StoreList(TKsRecordWriter& w, const TGenBid* head) {
  w.WriteInteger(BidsCount(head));
  w.WriteByte(0);
  for (const TGenBid* p = head; p; p = p->Next) {
    w.WriteSingle(p->MW);
    w.WriteSingle(p->fCostMWh);
  }
}

namespace {
TGenBid* LastPoint(TGenBid* head) {
  while (head && head->Next) head = head->Next;
  return head;
}
// Appends copies of the points from p on behind tail (or as the head); answers the new tail.
TGenBid* AppendCopies(TKsObject* owner, const TGenBid* p, TGenBid*& head, TGenBid* tail) {
  for (; p; p = p->Next) {
    auto* c = new TGenBid(owner, p->MW, p->fCostMWh);
    c->Prev = tail;
    (tail ? tail->Next : head) = c;
    tail = c;
  }
  return tail;
}
}  // namespace

void TGenBid::CopyCreateTo2(TKsObject* owner, const TGenBid* source, TGenBid*& pos, TGenBid*& neg) {
  BidsClear(pos);
  BidsClear(neg);
  float c = (source && source->MW < 0) ? source->fCostMWh : 0;
  const TGenBid* s = source;
  for (; s && s->MW < 0; s = s->Next) {
    auto* p = new TGenBid(owner, -s->MW, c);
    p->Next = neg;
    neg = p;
    c = s->fCostMWh;
  }
  if (neg) {
    auto* zero = new TGenBid(owner, 0, c);
    zero->Next = neg;
    neg = zero;
  }
  TGenBid* tail = nullptr;
  if (s && s->MW > 0 && neg) {
    pos = new TGenBid(owner, 0, neg->fCostMWh);
    tail = pos;
  }
  AppendCopies(owner, s, pos, tail);
}

TGenBid* TGenBid::CopyCreateFrom2(TKsObject* owner, const TGenBid* pos, const TGenBid* neg, float minPUValue) {
  constexpr float kUnset = 1e10f;
  float c = kUnset;
  TGenBid* result = nullptr;
  for (const TGenBid* q = neg; q; q = q->Next) {
    if (q->MW > 0) {
      if (c == kUnset) c = q->fCostMWh;
      auto* p = new TGenBid(owner, -q->MW, c);
      p->Next = result;
      if (result) result->Prev = p;
      result = p;
      c = q->fCostMWh;
    } else if (q->MW == 0) {
      c = q->fCostMWh;
    }
  }
  if (result && minPUValue < 0 && minPUValue < result->MW) {
    auto* p = new TGenBid(owner, minPUValue, c);
    p->Next = result;
    result->Prev = p;
    result = p;
  }
  TGenBid* tail = LastPoint(result);
  const TGenBid* q = pos;
  while (q && q->MW < 0) q = q->Next;
  if (q && q->MW > 0) {
    auto* zero = new TGenBid(owner, 0, q->fCostMWh);
    zero->Prev = tail;
    (tail ? tail->Next : result) = zero;
    tail = zero;
  }
  AppendCopies(owner, q, result, tail);
  return result;
}
