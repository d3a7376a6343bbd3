#include "powerflow/solution/ZBRBusConnection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "case/branches/BranchTypes.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
using Opt = TTavSolutionOptions;

TBus* Rep(TBus* bus) { return bus && bus->ZBRBus ? bus->ZBRBus : bus; }

bool Holds(TTRLine& line, TEnumWhichLines which) {
  switch (which) {
    case TEnumWhichLines::All: return true;
    case TEnumWhichLines::LTCs: return line.IsLTC() && line.pxf->ActiveForControl(true);
    case TEnumWhichLines::OnlyOPFShifters: return line.IsPhaseShifterOPFControl();
  }
  return false;
}

constexpr const char* kBranchesUnit = "Branches";
std::string Cap(const char* key) { return pflog::Caption(kBranchesUnit, key); }
std::string Range(double v) { return FloatToStrWidth(v, 7, 5); }
}  // namespace

TZBRBusConnection::TZBRBusConnection(TPowerSystem& ps, TEnumWhichLines which) : ps_(ps) {
  byLowBus_.resize(static_cast<std::size_t>(std::max(ps.lvbus(), 0)) + 1);
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    TBus* low = line->LowNumZBRBus();
    TBus* high = line->HighNumZBRBus();
    if (!low || !high || low->fybspos <= 0 || low->fybspos > ps.lvbus() || !Holds(*line, which)) continue;
    auto& v = byLowBus_[static_cast<std::size_t>(low->fybspos)];
    // Ascending by the high representative's number; equal numbers keep the case's order.
    auto at = std::find_if(v.begin(), v.end(), [&](TTRLine* l) { return l->HighNumZBRBus()->fnum > high->fnum; });
    v.insert(at, line);
  }
}

int TZBRBusConnection::NumberOfLines(std::int32_t busPos) const {
  if (busPos <= 0 || static_cast<std::size_t>(busPos) >= byLowBus_.size()) return 0;
  return static_cast<int>(byLowBus_[static_cast<std::size_t>(busPos)].size());
}

int TZBRBusConnection::NumberOfParallelLines(std::int32_t busPos) const {
  if (NumberOfLines(busPos) < 2) return 0;
  const auto& v = byLowBus_[static_cast<std::size_t>(busPos)];
  for (std::size_t k = 1; k < v.size(); ++k)
    if (v[k]->HighNumZBRBus() == v[k - 1]->HighNumZBRBus()) return 1;
  return 0;
}

void TZBRBusConnection::InitGetParallelLines(std::int32_t) {
  next_ = 0;
  lines_.clear();
}

void TZBRBusConnection::SetNextParallelLines(std::int32_t busPos, bool allowSingleLine) {
  lines_.clear();
  conflicting_ = false;
  if (NumberOfLines(busPos) == 0) return;
  const auto& v = byLowBus_[static_cast<std::size_t>(busPos)];
  while (next_ < v.size()) {
    lines_.clear();
    conflicting_ = false;
    TTRLine* first = v[next_];
    const TBus* high = first->HighNumZBRBus();
    while (next_ < v.size() && v[next_]->HighNumZBRBus() == high) {
      TTRLine* line = v[next_++];
      if (first->pxf && Rep(line->pfbs) != Rep(first->pfbs)) conflicting_ = true;
      lines_.push_back(line);
    }
    if (allowSingleLine || lines_.size() >= 2) return;
  }
  lines_.clear();
  conflicting_ = false;
}

TTRLine* TZBRBusConnection::ALine(int linePos) const {
  return linePos >= 1 && linePos <= Count() ? lines_[static_cast<std::size_t>(linePos - 1)] : nullptr;
}

bool TZBRBusConnection::Backward(int linePos) const {
  TTRLine* line = ALine(linePos);
  return line && Rep(line->pfbs) != Rep(lines_.front()->pfbs);
}

double TZBRBusConnection::TransformedTap(int linePos) const {
  TTRLine* line = ALine(linePos);
  if (!line) return 0;
  const double t = line->PRIVATE_TapRat;
  return Backward(linePos) ? (t != 0 ? 1 / t : 0) : t;
}

double TZBRBusConnection::TransformedX(int linePos) const {
  TTRLine* line = ALine(linePos);
  if (!line) return 0;
  const double x = line->XBeingUsed(false);
  const double t = line->PRIVATE_TapRat;
  const double d = Backward(linePos) ? x * t * t : x;
  return d != 0 ? 1 / d : 0;
}

double TZBRBusConnection::UnTransformNewTap(int linePos, double newTap) const {
  if (!Backward(linePos)) return newTap;
  return newTap != 0 ? 1 / newTap : 0;
}

bool TZBRBusConnection::AllXFs() const {
  return !lines_.empty() && std::all_of(lines_.begin(), lines_.end(), [](TTRLine* l) { return l->pxf != nullptr; });
}

bool TZBRBusConnection::TapRange(double& minTap, double& maxTap) const {
  if (!AllXFs()) return false;
  minTap = lines_.front()->pxf->fTapMin;
  maxTap = lines_.front()->pxf->fTapMax;
  for (TTRLine* l : lines_) {
    minTap = std::max<double>(minTap, l->pxf->fTapMin);
    maxTap = std::min<double>(maxTap, l->pxf->fTapMax);
  }
  return maxTap > minTap;
}

void TZBRBusConnection::EqualizePhase(double minTap, double maxTap) {
  if (lines_.size() < 2) return;
  double sum = 0;
  for (TTRLine* l : lines_) sum += l->phase;
  double mean = sum / static_cast<double>(lines_.size());
  if (mean > maxTap) mean = maxTap;
  if (mean < minTap) mean = minTap;  // the lower limit wins
  for (TTRLine* l : lines_) l->ChangePhaseAndUpdateYBus(mean);
}

void RestoreRegRanges(std::vector<TRegRangeRestore>& restore) {
  for (auto it = restore.rbegin(); it != restore.rend(); ++it) {
    it->xf->reglow = it->reglow;
    it->xf->reghigh = it->reghigh;
  }
  restore.clear();
}

bool BalanceParallelLTCs(TPowerSystem& ps, bool showMessages, std::vector<TRegRangeRestore>& restore) {
  const bool show = showMessages && pflog::Exists();
  const TColor font = Opt::getColorLTCMessages();
  auto log = [&](const std::string& text, bool red) { AddToMessageLogWithColors(text, font, red ? clRed : clWhite, false); };
  auto name = [](TTRLine& l) { return l.whoAmI(Opt::GetMessLogIDType(), 0); };
  auto offControl = [&](TZBRBusConnection& set) {
    for (int k = 1; k <= set.Count(); ++k) {
      TTRLine& l = *set.ALine(k);
      l.pxf->SetLocalControlMode(xflcmNone);
      if (show)
        log(Cap("KsT_Log_Transformerhasbeenturnedoffcontrol:1") + name(l) +
                Cap("KsT_Log_Transformerhasbeenturnedoffcontrol:2"),
            true);
    }
  };
  bool changed = false;
  TZBRBusConnection set(ps, TEnumWhichLines::LTCs);
  for (std::int32_t b = 1; b <= ps.lvbus(); ++b) {
    if (set.NumberOfParallelLines(b) <= 0) continue;
    set.InitGetParallelLines(b);
    for (set.SetNextParallelLines(b, false); set.Count() > 0; set.SetNextParallelLines(b, false)) {
      TXFormer& first = *set.ALine(1)->pxf;
      double high = first.reghigh, low = first.reglow;
      TBus* z = Rep(first.fRegBus);
      bool shared = true, warn = false;
      for (int k = 2; k <= set.Count(); ++k) {
        TXFormer& xf = *set.ALine(k)->pxf;
        if (Rep(xf.fRegBus) != z) shared = false;
        if (high > xf.reghigh) {
          if (high - xf.reghigh > 0.0001 && !xf.getHasAlreadySentParallelTransformerWarning()) warn = true;
          high = xf.reghigh;
        }
        if (xf.reglow > low) {
          if (xf.reglow - low > 0.0001 && !xf.getHasAlreadySentParallelTransformerWarning()) warn = true;
          low = xf.reglow;
        }
      }
      if (!shared) {
        if (show) log("Error: The following parallel transformers do not share the same regulated bus ", true);
        offControl(set);
        continue;
      }
      if (high > low) {
        if (warn && show) {
          log(Cap("KsT_Log_ThefollowingparalleltransformershavecontrolNotTheSame:1") +
                  Cap("KsT_Log_ThefollowingparalleltransformershavecontrolNotTheSame:2"),
              false);
          log(Cap("KsT_Log_Regrangeofisbeingusedforallintersectionofthecontro:1") + Range(low) + "-" + Range(high) +
                  Cap("KsT_Log_Regrangeofisbeingusedforallintersectionofthecontro:2"),
              false);
        }
        for (int k = 1; k <= set.Count(); ++k) {
          TTRLine& l = *set.ALine(k);
          TXFormer& xf = *l.pxf;
          restore.push_back({&xf, xf.reglow, xf.reghigh});
          if (warn && show) {
            log(Cap("KsT_Log_TransformerRegRangespecified:1") + name(l) + Cap("KsT_Log_TransformerRegRangespecified:2") +
                    Range(xf.reglow) + "-" + Range(xf.reghigh),
                false);
            xf.putHasAlreadySentParallelTransformerWarning(true);
          }
          xf.reghigh = static_cast<float>(high);
          xf.reglow = static_cast<float>(low);
        }
      } else {
        if (show)
          log("Error: " + Cap("KsT_Log_ThefollowingparalleltransformershavecontrolDoNotOverlap:1") +
                  Cap("KsT_Log_ThefollowingparalleltransformershavecontrolDoNotOverlap:2"),
              true);
        offControl(set);
      }
      // Balancing: taps apart by more than a step meet at the admittance-weighted mean.
      double maxStep = 0;
      for (int k = 1; k <= set.Count(); ++k) maxStep = std::max<double>(maxStep, set.ALine(k)->pxf->fStep);
      const double m = 1.01 * maxStep;
      const double t1 = set.ALine(1)->PRIVATE_TapRat;
      bool unbalanced = false;
      for (int k = 1; k <= set.Count(); ++k) unbalanced = unbalanced || std::fabs(set.TransformedTap(k) - t1) > m;
      if (!unbalanced) continue;
      double num = 0, den = 0;
      for (int k = 1; k <= set.Count(); ++k) {
        num += set.TransformedTap(k) * set.TransformedX(k);
        den += set.TransformedX(k);
      }
      if (den == 0 || !std::isfinite(num / den)) continue;
      const double avg = num / den;
      bool inside = true;
      for (int k = 1; k <= set.Count(); ++k) {
        const TXFormer& xf = *set.ALine(k)->pxf;
        const double t = set.UnTransformNewTap(k, avg);
        // The dynamic limits once set, else the data's.
        const bool dynamic = xf.fDynTapMax > xf.fDynTapMin;
        if (t < (dynamic ? xf.fDynTapMin : xf.fTapMin) || t > (dynamic ? xf.fDynTapMax : xf.fTapMax)) inside = false;
      }
      if (!inside) continue;
      // The new taps in the set's orientation are worked out before any branch moves.
      std::vector<double> targets;
      for (int k = 1; k <= set.Count(); ++k) targets.push_back(set.UnTransformNewTap(k, avg));
      for (int k = 1; k <= set.Count(); ++k) {
        TTRLine& l = *set.ALine(k);
        TXFormer& xf = *l.pxf;
        const double t = xf.RoundRatioToStep(targets[static_cast<std::size_t>(k - 1)]);
        const double old = l.PRIVATE_TapRat;
        if (std::fabs(t - old) <= 0.5 * xf.fStep) continue;
        changed = true;
        SetIslandTapMove(l.pfbs ? l.pfbs->pIsland : nullptr);
        if (show)
          log(Cap("KsT_Log_Transformertapratiomovedfromtotobalancewithparalle:1") + name(l) +
                  Cap("KsT_Log_Transformertapratiomovedfromtotobalancewithparalle:2") + Range(old) +
                  Cap("KsT_Log_Transformertapratiomovedfromtotobalancewithparalle:3") + Range(t) +
                  Cap("KsT_Log_Transformertapratiomovedfromtotobalancewithparalle:4"),
              false);
        l.ChangeTapRatAndUpdateYBus(t);
      }
    }
  }
  return changed;
}
