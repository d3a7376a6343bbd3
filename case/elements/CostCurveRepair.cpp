// Checks of a generator's cost curve before economic dispatch, the repair of curves that are
// not convex, and the shift of a cubic curve along the MW axis.
#include <cmath>
#include <string>

#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr double kFixedUnitRange = 0.0001;  // per unit
constexpr int kRepairSteps = 20;

// A log line made of the three parts of a caption key around the ID and the bus text.
void LogAround(const char* key, const std::string& id, const std::string& bus, bool third = true) {
  const std::string k(key);
  std::string text = GetLOGCaption("Globals", k + ":1") + id + GetLOGCaption("Globals", k + ":2") + bus;
  text += third ? GetLOGCaption("Globals", k + ":3") : std::string(".");
  AddToMessageLogWithColors(text, clBlack, clWhite, true);
}
std::string BusNumberText(const TGen& g) { return g.TheBus ? std::to_string(g.TheBus->fnum) : std::string(); }
std::string BusNameText(const TGen& g) { return g.TheBus ? g.TheBus->fname : std::string(); }

bool OnEconomicDispatch(const TArea* area) {
  if (!area) return false;
  return area->ControlStatus == acED || (area->SuperArea && area->SuperArea->ControlStatus == acED);
}

// Appends a point and puts the chain back in ascending MW.
void AddPointInOrder(TGen* owner, TGenBid*& head, float mw, float price) {
  auto* point = new TGenBid(owner, mw, price);
  point->Next = head;
  head = point;
  TGenBid::BidOrder(head, true);
}
}  // namespace

bool TGen::CheckIncCostOK() {
  if (!Online(false) || !fAGCable || !OnEconomicDispatch(GetShuntObjectArea()) || fCostModel != gcmtCubic ||
      AllCostCoefficientsNonNegative())
    return true;
  const std::string id = Trim(fID);
  const bool enforce = TTavSolutionOptions::getEnforceConvex();
  if (IncrementalCost(false, TermMW(false), false, false, false, true) < 0) {
    LogAround("KsT_Log_WarningGenatbushasnegativeincrementalcost", id, BusNumberText(*this));
    if (!enforce) return true;
    LogAround("KsT_Log_GenatbussetoffAGCbecauseinccostis", id, BusNumberText(*this));
    Setagcable(false);
    return false;
  }
  if (!CostCurveIsConvex()) {
    LogAround("KsT_Log_WarningCostcurveforgenatbusisnotconvex", id, BusNumberText(*this));
    if (!enforce) return true;
    LogAround("KsT_Log_GenatbussetoffAGCbecausecostcurveisnotconvex", id, BusNumberText(*this));
    Setagcable(false);
    return false;
  }
  return true;
}

void TGen::removeBidPoint(TGenBid* bid) {
  if (!bid) return;
  for (TGenBid** link = &bids; *link; link = &(*link)->Next) {
    if (*link != bid) continue;
    *link = bid->Next;
    bid->Next = nullptr;
    TKsObject::Free(bid);
    return;
  }
}

int TGen::fixNonConvexity() {
  auto failed = [&] {
    LogAround("KsT_Log_CurvecouldnotbecorrectedGenatbus", Trim(fID), BusNameText(*this), false);
    return -1;
  };
  if (fCostModel != gcmtCubic) {
    if (TGenBid::BidsAllCostsNonPositive(bids)) return failed();
    int answer = 0;
    bool removedNonPositive = false;
    const TGenBid* ref = nullptr;
    for (TGenBid* p = bids; p;) {
      TGenBid* next = p->Next;
      const bool drop = ref ? p->fCostMWh < ref->fCostMWh : p->fCostMWh <= 0;
      if (drop) {
        removedNonPositive = removedNonPositive || !ref;
        removeBidPoint(p);
        answer = 1;
      } else {
        ref = p;
      }
      p = next;
    }
    if (removedNonPositive) {
      TGenBid::BidOrder(bids, true);
      const TGenBid* first = bids;
      while (first && !(first->fCostMWh > 0)) first = first->Next;
      float c = first ? static_cast<float>(first->fCostMWh - (first->MW - fMinMW) * 0.1) : 0.01f;
      if (c <= 0) c = 0.01f;
      AddPointInOrder(this, bids, fMinMW, c);
      bids->fCostMWh = c;
    }
    TGenBid::BidOrder(bids, true);
    return answer;
  }
  // The cubic curve: a unit without range leaves AGC; non-negative coefficients need nothing.
  if (fMaxMW - fMinMW < kFixedUnitRange) {
    Setagcable(false);
    return 0;
  }
  if (AllCostCoefficientsNonNegative()) return 0;
  const float min0 = fMinMW, max0 = fMaxMW;
  auto ic = [&](double mw) { return IncrementalCost(false, mw, false, false, false, true); };
  double icMin = ic(fMinMW), icMax = ic(fMaxMW);
  double sMin = ICSlopeAtPoint(fMinMW), sMax = ICSlopeAtPoint(fMaxMW);
  const double step = (max0 - min0) / static_cast<double>(kRepairSteps);
  auto fail = [&] {
    Setagcable(false);
    return failed();
  };
  if ((icMin < 0 && icMax < 0) || (sMin <= 0 && sMax <= 0) || (icMin > 0 && icMax < 0 && sMin < 0)) return fail();
  // From one end of the range towards the other until the marginal cost (or its slope) is
  // positive; false when it never is.
  auto search = [&](bool fromMin, bool bySlope, double& x, double& reached) {
    const double threshold = bySlope ? 0.0 : 0.01;
    x = fromMin ? fMinMW : fMaxMW;
    reached = bySlope ? (fromMin ? sMin : sMax) : (fromMin ? icMin : icMax);
    while (reached <= 0 && (fromMin ? x < fMaxMW : x > fMinMW)) {
      reached = bySlope ? ICSlopeAtPoint(x) : ic(x);
      if (reached <= threshold) x += fromMin ? step : -step;
    }
    return reached > 0;
  };
  int answer = 0;
  bool minMoved = false, maxMoved = false;
  double x = 0, reached = 0;
  if (icMin < 0 && icMax > 0) {
    if (!search(true, false, x, reached)) return fail();
    SetMinMW(static_cast<float>(x));
    icMin = reached;
    sMin = ICSlopeAtPoint(fMinMW);
    answer = 1;
    minMoved = true;
  } else if (icMin > 0 && icMax < 0 && sMin > 0) {
    if (!search(false, false, x, reached)) return fail();
    SetMaxMW(static_cast<float>(x));
    icMax = reached;
    answer = 1;
    maxMoved = true;
  }
  if (sMin < 0 && sMax > 0) {
    if (!search(true, true, x, reached)) return fail();
    SetMinMW(static_cast<float>(x));
    icMin = ic(fMinMW);
    answer = 1;
    minMoved = true;
  } else if (sMin > 0 && sMax < 0) {
    if (!search(false, true, x, reached)) return fail();
    SetMaxMW(static_cast<float>(x));
    icMax = ic(fMaxMW);
    answer = 1;
    maxMoved = true;
  }
  BidConvertFromCubic(bids, 5);
  if (minMoved) {
    AddPointInOrder(this, bids, min0, static_cast<float>(icMin - (fMinMW - min0) * 0.0001));
    SetMinMW(min0);
  }
  if (maxMoved) {
    AddPointInOrder(this, bids, max0, static_cast<float>(icMax - (fMaxMW - max0) * 0.0001));
    SetMaxMW(max0);
  }
  return answer;
}

void TGen::ShiftCostCurve(double shift) {
  const double a = ioaFixedCost, b = iob, c = ioc, d = iod, s = shift;
  ioc = static_cast<float>(c - 3 * d * s);
  iob = static_cast<float>(b - 2 * c * s + 3 * d * s * s);
  ioaFixedCost = static_cast<float>(a - d * s * s * s + c * s * s - b * s);
}

bool TGen::testCostCurve() const {
  if (fCostModel == gcmtNone) return true;
  if (fCostModel != gcmtCubic) return TGenBid::BidCurveIsConvex(bids);
  if (AllCostCoefficientsNonNegative()) return true;
  auto ic = [&](double mw) { return IncrementalCost(false, mw, false, false, false, false); };
  return ic(fMinMW) > 0 && ic(fMaxMW) > 0 && ICSlopeAtPoint(fMinMW) >= 0 && ICSlopeAtPoint(fMaxMW) >= 0;
}
