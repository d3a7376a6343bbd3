// The supply curves of areas as comma-separated rows: fixed generation, load, shunt and
// losses, the variable range, and the combined bid curve in order of price assembled from
// the area's generators and dispatchable loads, or from its transactions with OPF areas.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/groups/Area.h"
#include "objects/core/KsObjectServices.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {
struct TMyBid {
  double MW;  // while assembling the segment's width; finished, where it starts (per unit)
  double Price;
};

// The segments of one curve between min and max (per unit), each with its point's price.
void AddBidSegmentsInRange(const TGenBid* curve, double min, double max, std::vector<TMyBid>& list) {
  bool added = false;
  const TGenBid* p = curve;
  for (; p != nullptr && max > p->GetMW(); p = p->Next) {
    double start = p->GetMW();
    const double end = p->Next != nullptr ? p->Next->GetMW() : max;
    if (end <= min) continue;
    if (!added) start = std::min(start, min);
    list.push_back({std::min(end, max) - std::max(start, min), p->GetCostMWh(true)});
    added = true;
  }
  if (p != nullptr && !added) list.push_back({max - min, p->GetCostMWh(true)});
}

void FinishBidList(std::vector<TMyBid>& list, double startMW) {
  std::stable_sort(list.begin(), list.end(), [](const TMyBid& a, const TMyBid& b) { return a.Price < b.Price; });
  std::erase_if(list, [](const TMyBid& b) { return std::abs(b.MW) < 0.001; });
  for (std::size_t i = list.size(); i-- > 1;)
    if (std::abs(list[i].Price - list[i - 1].Price) < 0.001) {
      list[i - 1].MW += list[i].MW;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  double running = startMW;
  for (TMyBid& b : list) {
    const double width = b.MW;
    b.MW = running;
    running += width;
  }
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}
}  // namespace

std::string TArea::FormatSupplyCurveNumber(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale);
  if (rounded == 0) rounded = 0;  // no "-0"
  const bool negative = rounded < 0;
  const auto units = static_cast<unsigned long long>(std::llround(std::abs(rounded)));
  std::string digits = std::to_string(units);
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return (negative ? "-" : "") + digits;
}

std::string TArea::BGCostCurveFileHeader() { return "Number,Name,UserDefined,ValueType,Value"; }

std::vector<std::string> TArea::BGCostCurveRows(const std::string& userDefined, int numCubicPoints) {
  SetBGGens(false, true);
  SetBGLoads();
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  const double losses = Losses(ptP, dc);
  const double shunt = Shunt(ptP);
  double vMin = 0, vMax = 0, present = 0, fixedGen = 0, fixedLoad = 0;
  std::vector<TMyBid> bids;
  bool buys = false;
  if (ControlStatus != acOPF)
    for (const TStudyTrans* t = HdStudyTrans; t != nullptr; t = t->next) {
      if (!t->fOPFDispatchable || !t->fEnabled || t->AllBids == nullptr || t->OtherArea == nullptr ||
          t->OtherArea->ControlStatus != acOPF)
        continue;
      buys = true;
      vMin += t->fMinMW;
      vMax += t->fMaxMW;
      present += t->GetMW();
      AddBidSegmentsInRange(t->AllBids, t->fMinMW, t->fMaxMW, bids);
    }
  if (buys) {
    FinishBidList(bids, vMin);
    double genMin = 0, genMax = 0;
    for (const TGen* g : BGGens) {
      if (!g->Online(false)) continue;
      if (!g->fAGCable || !(g->MaxMW() > g->MinMW())) fixedGen += g->MWRef;
      else {
        genMin += g->MinMW();
        genMax += g->MaxMW();
      }
    }
    for (const TBusLoad* l : BGLoads)
      if (l->Online()) fixedLoad += l->MW(dc);
    const double net = fixedLoad + losses + shunt - fixedGen;
    vMin += net;
    vMax += net;
    present += net;
    for (TMyBid& b : bids) b.MW += net;
    vMin = std::max(vMin, genMin);
    vMax = std::min(vMax, genMax);
  } else {
    for (TGen* g : BGGens) {
      if (!g->Online(false)) continue;
      TGenBid* converted = nullptr;
      const TGenBid* curve = nullptr;
      if (g->fCostModel == gcmtCubic) {
        if (TOPFDefaults::Live.GenCostModel != 0) {
          g->BidConvertFromCubic(converted, numCubicPoints);
          curve = converted;
        }
      } else if (g->fCostModel == gcmtLinear) {
        curve = g->bids;
      }
      const bool variable = ControlStatus == acOPF && g->LPIncludeMW != 0 && (g->fAGCable || g->LPIncludeMW == 2) &&
                            g->MaxMW() > g->MinMW() && curve != nullptr;
      if (variable) {
        vMin += g->MinMW();
        vMax += g->MaxMW();
        present += g->MWRef;
        AddBidSegmentsInRange(curve, g->MinMW(), g->MaxMW(), bids);
      } else {
        fixedGen += g->MWRef;
      }
      TGenBid::BidsClear(converted);
    }
    for (const TBusLoad* l : BGLoads) {
      if (!l->Online()) continue;
      const bool variable = l->LoadAGCAble() && l->fMaxLoadMW > l->fMinLoadMW && l->BenefitModel == lbmtLinear &&
                            l->bids != nullptr && ControlStatus == acOPF;
      if (variable) {
        vMin -= l->fMaxLoadMW;
        vMax -= l->fMinLoadMW;
        present -= l->MW(dc);
        AddBidSegmentsInRange(l->bids, l->fMinLoadMW, l->fMaxLoadMW, bids);
      } else {
        fixedLoad += l->MW(dc);
      }
    }
    FinishBidList(bids, vMin);
  }
  const double b = GetSystemMVABase();
  const std::string prefix = std::to_string(fnum) + "," + Quoted(fname) + "," + Quoted(userDefined) + ",";
  std::vector<std::string> rows;
  const auto row = [&](const std::string& type, double value, int decimals) {
    rows.push_back(prefix + Quoted(type) + "," + FormatSupplyCurveNumber(value, decimals));
  };
  row("Fixed Gen MW", fixedGen * b, 2);
  row("Fixed Load MW", fixedLoad * b, 2);
  row("Fixed Shunt MW", shunt * b, 2);
  row("Losses MW", losses * b, 2);
  row("Variable Min MW", vMin * b, 2);
  row("Variable Max MW", vMax * b, 2);
  row("Variable Present MW", present * b, 2);
  for (std::size_t k = 0; k < bids.size(); ++k) {
    row("Bid MW " + std::to_string(k + 1), bids[k].MW * b, 2);
    row("Bid Price " + std::to_string(k + 1), bids[k].Price, 3);
  }
  return rows;
}

void TArea::WriteBGCostCurveToFile(IKsAuxLineWriter& file, const std::string& userDefined, int numCubicPoints) {
  for (const std::string& line : BGCostCurveRows(userDefined, numCubicPoints)) file.WriteLine(line);
}
