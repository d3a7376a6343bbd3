#include "powerflow/solution/TransformerControlStep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "case/branches/BranchTypes.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"
#include "powerflow/solution/ControlSteps.h"
#include "powerflow/solution/IslandSolution.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/TapSensitivity.h"
#include "powerflow/solution/ZBRBusConnection.h"

namespace {
using Opt = TTavSolutionOptions;
std::size_t Ix(std::int32_t pos) { return static_cast<std::size_t>(pos); }

// More controls than this to move at once: each control gets only its own sensitivity.
constexpr int kCoordinatedLimit = 50;
// A solved change this large is taken as no change.
constexpr double kHugeChange = 100000;
constexpr double kMinPhaseSense = 0.001;
constexpr double kPivotTolerance = 1e-12;
constexpr std::string_view kBranchesUnit = "Branches";

// The transformer's own activity query, with the solution options' enable flags.
bool ActiveForControl(TTRLine& line) { return line.pxf && line.pxf->ActiveForControl(true); }

bool IslandStillSolved(const TBus* bus) {
  return bus && (!bus->pIsland || !bus->pIsland->SolutionInformation().GivenUpSolving);
}

// The limits the control keeps to while solving: the dynamic ones once set, else the data's.
void Limits(const TXFormer& xf, double& lo, double& hi) {
  if (xf.fDynTapMax > xf.fDynTapMin) {
    lo = xf.fDynTapMin;
    hi = xf.fDynTapMax;
  } else {
    lo = xf.fTapMin;
    hi = xf.fTapMax;
  }
}

double ControlValue(const TTRLine& line) { return line.btype == kXFTypePhase ? line.phase : line.PRIVATE_TapRat; }

TBus* GroupBus(TBus* bus) { return bus && bus->ZBRBus ? bus->ZBRBus : bus; }

double RegulatedValue(TTRLine& line) {
  TXFormer& xf = *line.pxf;
  if (line.btype == kXFTypeLTC) return xf.XFormerIsOnLineDropComp() ? xf.GetLineDropCompV1() : xf.fRegBus->fvolt;
  double p = 0, q = 0;
  line.CalculatePQAtBus(line.pfbs, p, q, false);
  return line.btype == kXFTypeMvar ? q : p;
}

struct TItem {
  TTRLine* line = nullptr;
  int row = 0;  // 0-based
  double sense = 0;
  double sign = 1;  // the control moves by sign times its row's solved change
};

struct TRow {
  TTRLine* line = nullptr;  // the branch whose flow the row holds (none for an LTC row)
  TBus* bus = nullptr;      // the regulated bus of an LTC row
  double needed = 0;
  bool fixed = false;
};

// Whether moving the control in the direction that changes its quantity by needed would pass
// its limit.
bool AtLimitInDirection(const TItem& item, double needed, bool withMargin) {
  const TXFormer& xf = *item.line->pxf;
  double lo = 0, hi = 0;
  Limits(xf, lo, hi);
  const double margin = withMargin ? 0.5 * std::fabs(xf.fStep) : 1e-6;
  const double value = ControlValue(*item.line);
  const bool up = needed * item.sense > 0;
  return up ? value >= hi - margin : value <= lo + margin;
}

void Log(const std::string& text, TColor color) {
  if (pflog::Exists()) AddToMessageLogWithColors(text, color, clWhite, false);
}

std::string Name(TTRLine& line) { return line.whoAmI(Opt::GetMessLogIDType(), 0); }

// True when the control's sensitivity is too weak (or of the wrong sign) to act.
bool CannotControl(const TItem& item) {
  TTRLine& line = *item.line;
  switch (line.btype) {
    case kXFTypeLTC: {
      if (std::fabs(item.sense) < Opt::getMinLTCSense()) return true;
      if (!Opt::getDisableTransformerTapControlIfSensWrongSign()) return false;
      const TBus* reg = line.pxf->fRegBus;
      return (reg == line.pfbs && item.sense < 0) || (reg == line.ptbs && item.sense > 0);
    }
    case kXFTypeMvar: {
      const double scale = std::fabs(line.PRIVATE_r) + 50 * std::fabs(line.PRIVATE_x);
      return scale > 0 && std::fabs(item.sense) < 1 / scale;
    }
    default: return std::fabs(item.sense) < kMinPhaseSense;
  }
}

void ReportCannotControl(TTRLine& line) {
  TXFormer& xf = *line.pxf;
  if (xf.GetMinSenseLogged()) return;
  xf.SetMinSenseLogged(true);
  std::string what = "real power flow";
  if (line.btype == kXFTypeLTC) what = "voltage at bus " + IntToStrWidth(xf.fRegBus ? xf.fRegBus->fnum : 0, 5);
  if (line.btype == kXFTypeMvar) what = "var flow";
  Log("Transformer " + Name(line) + " can not effectively control " + what +
          "; control will be ignored until the tap sensitivity magnitude increases",
      Opt::getColorLTCMessages());
}

// Solves a x = b in place (dense, partial pivoting); false when singular.
bool SolveDense(std::vector<std::vector<double>> a, std::vector<double>& b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    if (std::fabs(a[p][c]) < kPivotTolerance) return false;
    std::swap(a[p], a[c]);
    std::swap(b[p], b[c]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      if (f == 0) continue;
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (std::size_t c = n; c-- > 0;) {
    double s = b[c];
    for (std::size_t k = c + 1; k < n; ++k) s -= a[c][k] * b[k];
    b[c] = s / a[c][c];
  }
  return true;
}

// The change of every row's quantity per unit change of column col (all its items moving).
std::vector<double> ColumnEffect(TPowerSystem& ps, const std::vector<TItem>& items, const std::vector<TRow>& rows,
                                 int col) {
  std::vector<double> effect(rows.size(), 0);
  std::vector<Complex> delta(Ix(ps.lvbus()) + 1, Complex{0, 0});
  struct TDirect {
    TTRLine* line;
    Complex atFrom;
    double sign;
  };
  std::vector<TDirect> direct;
  for (const TItem& item : items) {
    if (item.row != col) continue;
    TTRLine& line = *item.line;
    Complex atFrom{0, 0}, atTo{0, 0};
    BranchFlowPerControl(line, line.btype == kXFTypePhase, atFrom, atTo);
    for (auto [bus, c] : {std::pair{line.pfbs, atFrom}, std::pair{line.ptbs, atTo}}) {
      if (bus->fybspos <= 0 || Ix(bus->fybspos) >= delta.size()) continue;
      delta[Ix(bus->fybspos)].re += static_cast<float>(item.sign * c.re);
      delta[Ix(bus->fybspos)].im += static_cast<float>(item.sign * c.im);
    }
    direct.push_back({&line, atFrom, item.sign});
  }
  if (!ControlVoltageResponse(ps, delta)) return effect;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TRow& row = rows[r];
    if (row.bus) {
      if (row.bus->fybspos > 0 && Ix(row.bus->fybspos) < delta.size())
        effect[r] = VoltageMagnitudeChange(*row.bus, delta[Ix(row.bus->fybspos)]);
      continue;
    }
    double dp = 0, dq = 0;
    BranchFlowChange(*row.line, *row.line->pfbs, delta, dp, dq);
    const bool mvar = row.line->btype == kXFTypeMvar;
    effect[r] = mvar ? dq : dp;
    for (const TDirect& d : direct)
      if (d.line == row.line) effect[r] += d.sign * (mvar ? d.atFrom.im : d.atFrom.re);
  }
  return effect;
}

// The room a column has before one of its controls reaches a limit, in the column's units,
// in the direction of u; infinite when none binds.
double RoomToLimit(const std::vector<TItem>& items, int row, double u) {
  double room = std::numeric_limits<double>::infinity();
  for (const TItem& item : items) {
    if (item.row != row) continue;
    double lo = 0, hi = 0;
    Limits(*item.line->pxf, lo, hi);
    const double value = ControlValue(*item.line);
    const double move = item.sign * u;
    const double left = move > 0 ? hi - value : value - lo;
    room = std::min(room, std::max(left, 0.0));
  }
  return room;
}

// Solves the free rows for the column changes. A column that would carry a control past its
// limit is held at the limit and the others are solved again without its row, so that they
// make up what it cannot. Controls that cannot be told apart move by their own sensitivity.
void SolveWithLimits(const std::vector<TItem>& items, const std::vector<TRow>& rows, const std::vector<int>& free,
                     const std::vector<std::vector<double>>& m, std::vector<double>& change) {
  const std::size_t n = free.size();
  std::vector<bool> pinned(n, false);
  std::vector<double> result(n, 0);
  for (std::size_t round = 0; round <= n; ++round) {
    std::vector<std::size_t> open;
    for (std::size_t j = 0; j < n; ++j)
      if (!pinned[j]) open.push_back(j);
    if (open.empty()) break;
    std::vector<std::vector<double>> a(open.size(), std::vector<double>(open.size(), 0));
    std::vector<double> b(open.size(), 0);
    for (std::size_t i = 0; i < open.size(); ++i) {
      b[i] = rows[Ix(free[open[i]])].needed;
      for (std::size_t j = 0; j < n; ++j)
        if (pinned[j]) b[i] -= m[open[i]][j] * result[j];
      for (std::size_t j = 0; j < open.size(); ++j) a[i][j] = m[open[i]][open[j]];
    }
    if (!SolveDense(a, b))
      for (std::size_t i = 0; i < open.size(); ++i) b[i] = a[i][i] != 0 ? b[i] / a[i][i] : 0;
    bool pinnedOne = false;
    for (std::size_t i = 0; i < open.size(); ++i) {
      double u = b[i];
      if (!std::isfinite(u) || std::fabs(u) >= kHugeChange) u = 0;
      result[open[i]] = u;
      const double room = RoomToLimit(items, free[open[i]], u);
      if (std::fabs(u) > room) {
        result[open[i]] = u > 0 ? room : -room;
        pinned[open[i]] = true;
        pinnedOne = true;
      }
    }
    if (!pinnedOne) break;
  }
  change = result;
}

// The largest move of one call: tap changers shrink theirs from call to call (and keep to
// about 0.05 in ratio with self stepping); a phase shifter moves at most what its reactance
// can carry, up to 10 degrees.
double LimitMove(TTRLine& line, double change, bool selfStepping) {
  TXFormer& xf = *line.pxf;
  const double step = std::fabs(xf.fStep);
  if (line.btype != kXFTypePhase) {
    if (xf.MaxTapChange > 5) xf.MaxTapChange -= 2;
    if (xf.MaxTapChange > 0 && step > 0 && std::fabs(change) > xf.MaxTapChange * step)
      change = std::copysign(xf.MaxTapChange * step, change);
    if (selfStepping && std::fabs(change) > 0.05)
      change = std::copysign(step > 0.05 ? step : step * std::floor(0.05 / step), change);
    return change;
  }
  const double a = 50 * std::fabs(line.PRIVATE_x);
  double most = a >= 1 ? 10.0 : std::min(10.0, std::asin(a) * 180 / std::numbers::pi);
  if (Opt::getModelPSDiscrete()) most = std::max(most, step);
  return std::fabs(change) > most ? std::copysign(most, change) : change;
}

// Tells once that a phase shifter's MW range looks narrower than one step, and once that it
// looks wide enough again.
void ReportMWRegulationRangeWidth(TTRLine& line, bool narrow) {
  TXFormer& xf = *line.pxf;
  if (narrow && !xf.GetMWRangeNarrowLogged()) {
    xf.SetMWRangeNarrowLogged(true);
    Log(pflog::Caption(kBranchesUnit, "KsT_Log_TransformerMWregulationrangeappearstobetoonarrowPh:1") + Name(line) +
            pflog::Caption(kBranchesUnit, "KsT_Log_TransformerMWregulationrangeappearstobetoonarrowPh:2"),
        Opt::getColorPhaseShifterMessages());
  } else if (!narrow && xf.GetMWRangeNarrowLogged()) {
    xf.SetMWRangeNarrowLogged(false);
    Log("Transformer " + Name(line) + " MW regulation range appears wider, so transformer phase is changin again.",
        Opt::getColorPhaseShifterMessages());
  }
}

// A phase shifter whose impedance correction factor changes more than twofold over the move
// moves half as far (at least one step), twice at most: the linear sensitivity does not hold
// across such a change.
double HalveAcrossSteepCorrection(TTRLine& line, double before, double after, bool snap) {
  const TXFormer& xf = *line.pxf;
  const double step = std::fabs(xf.fStep);
  const double tap = line.PRIVATE_TapRat;
  auto steep = [&](double to) {
    const double c0 = xf.xftable->Interpolate(tap, before), c1 = xf.xftable->Interpolate(tap, to);
    if (c0 == 0 || c1 == 0) return c0 != c1;
    return std::fabs(c0 / c1) > 2 || std::fabs(c1 / c0) > 2;
  };
  double delta = after - before;
  bool halved = false;
  for (int pass = 0; pass < 2; ++pass) {
    if (!steep(before + delta) || !(std::fabs(delta) > step)) break;
    const double half = delta / 2;
    const bool atMinimum = std::fabs(half) <= step;
    delta = atMinimum ? std::copysign(step, delta) : half;
    halved = true;
    if (atMinimum) break;
  }
  if (!halved) return after;
  double moved = before + delta;
  if (snap) moved = xf.RoundRatioToStep(moved);
  return moved;
}

// Applies one transformer's change of its control (ratio, or degrees); true when it moved.
bool MoveTransformerControl(TPowerSystem& ps, TTRLine& line, double change, bool discrete, bool selfStepping) {
  TXFormer& xf = *line.pxf;
  if (xf.OscCnt >= kXFOscillationLimit) return false;
  change = LimitMove(line, change, selfStepping);
  const double step = std::fabs(xf.fStep);
  const bool phase = line.btype == kXFTypePhase;
  if (phase) {
    // A discrete shifter asked for less than half a step cannot meet its MW range: it stays.
    const bool narrow = discrete && Opt::getModelPSDiscrete() && step > 0.1 && std::fabs(change) < 0.5 * step;
    ReportMWRegulationRangeWidth(line, narrow);
    if (narrow) return false;
  }
  if (discrete && step > 0) {
    double steps = change / step;
    if (std::fabs(steps) < 0.5) {
      // Too small for a step, unless the target is the violated bound: then one step.
      if (xf.XFormerRegRangeTargetType != xfttMaxMinOfRegRange || change == 0) return false;
      steps = change > 0 ? 1 : -1;
    }
    change = std::round(steps) * step;
  }
  double lo = 0, hi = 0;
  Limits(xf, lo, hi);
  const double before = ControlValue(line);
  double after = std::clamp(before + change, lo, hi);
  if (phase && xf.xftable) after = HalveAcrossSteepCorrection(line, before, after, discrete && step > 0);
  if (std::fabs(after - before) < (phase ? 0.02 : 1e-7)) return false;
  if (phase)
    line.ChangePhaseAndUpdateYBus(after, &ps.YBus);
  else
    line.ChangeTapRatAndUpdateYBus(after, &ps.YBus);
  // Reversals are told apart in whole steps, which compare exactly.
  const double moved = discrete && step > 0 ? std::round((after - before) / step) : after - before;
  if (Opt::getPreventOscillations()) xf.FixOscillations(moved);
  xf.PrevDel = moved;
  xf.SetAtLimitLogged(false);
  SetIslandTapMove(line.pfbs ? line.pfbs->pIsland : nullptr);
  if (!Opt::getSuppressLTCMessages()) {
    if (phase) {
      Log("Phase shifter " + Name(line) + " moved from " + FloatToStrWidth(before, 6, 1) + " to " +
              FloatToStrWidth(after, 6, 1) + " degrees",
          Opt::getColorPhaseShifterMessages());
    } else {
      std::string where;
      if (after >= hi) where = " (at max tap)";
      if (after <= lo) where = " (at min tap)";
      Log("Transformer " + Name(line) + " tap moved from " + FloatToStrWidth(before, 7, 5) + " to " +
              FloatToStrWidth(after, 7, 5) + where,
          Opt::getColorLTCMessages());
    }
  }
  if (xf.GetLocalControlMode() == xflcmNone)
    Log("Transformer " + Name(line) + " is oscillating; its automatic control is turned off",
        Opt::getColorLTCMessages());
  return true;
}

// Two neighbouring rows of one kind whose controls act on both quantities alike cannot be
// told apart: both are fixed and their transformers leave automatic control.
void FixSingularPairs(std::vector<TItem>& items, std::vector<TRow>& rows, const std::vector<int>& free,
                      const std::vector<std::vector<double>>& m) {
  const double minLTC = Opt::getMinLTCSense();
  for (std::size_t i = 0; i + 1 < free.size(); ++i) {
    TRow& a = rows[Ix(free[i])];
    TRow& b = rows[Ix(free[i + 1])];
    if (a.fixed || b.fixed) continue;
    const bool ltc = a.bus && b.bus;
    const bool phase = !a.bus && !b.bus && a.line->btype == kXFTypePhase && b.line->btype == kXFTypePhase;
    if (!ltc && !phase) continue;
    const double d = m[i][i] * m[i + 1][i + 1] - m[i][i + 1] * m[i + 1][i];
    if (std::fabs(d) >= (ltc ? minLTC * minLTC : 0.00005)) continue;
    a.fixed = b.fixed = true;
    for (TItem& item : items) {
      if (item.row != free[i] && item.row != free[i + 1]) continue;
      item.line->pxf->SetLocalControlMode(xflcmNone);
      Log("Transformer " + Name(*item.line) + " can not effectively control " +
              (ltc ? "voltage at bus " + IntToStrWidth(item.line->pxf->fRegBus->fnum, 5) : std::string("real power")) +
              " together with its neighbour; its automatic control is turned off",
          ltc ? Opt::getColorLTCMessages() : Opt::getColorPhaseShifterMessages());
    }
  }
}
}  // namespace

namespace {
// The controls solved together from their coupling (or each by its own sensitivity).
bool MoveControlsTowardTargets(TPowerSystem& ps, bool doLTC, bool doPhase, bool selfStepping, int& moved) {
  std::vector<TItem> items;
  std::vector<TRow> rows;
  // Every LTC of one regulated bus group shares that group's row.
  std::vector<int> rowOfBus(Ix(ps.lvbus()) + 1, -1);
  auto openRow = [&](TRow row, TTRLine& line) {
    rows.push_back(row);
    items.push_back({&line, static_cast<int>(rows.size()) - 1, 0, 1});
  };
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (!line->pxf || !IslandStillSolved(line->pfbs) || !ActiveForControl(*line)) continue;
    TXFormer& xf = *line->pxf;
    if (doLTC && line->btype == kXFTypeLTC && xf.NeedLTCTapChange()) {
      TBus* group = GroupBus(xf.fRegBus);
      const std::int32_t pos = group->fybspos;
      if (pos <= 0 || pos > ps.lvbus()) continue;
      if (rowOfBus[Ix(pos)] < 0) {
        const double v = RegulatedValue(*line);
        rowOfBus[Ix(pos)] = static_cast<int>(rows.size());
        rows.push_back({nullptr, group, xf.GetRegRangeTarget(v) - v, false});
      }
      items.push_back({line, rowOfBus[Ix(pos)], 0, 1});
    } else if (doLTC && line->btype == kXFTypeMvar) {
      const double q = RegulatedValue(*line);
      if (xf.NeedLTCMVRTapChange(q)) openRow({line, nullptr, xf.GetRegRangeTarget(q) - q, false}, *line);
    } else if (doPhase && line->btype == kXFTypePhase) {
      const double p = RegulatedValue(*line);
      if (!xf.NeedPhaseTapChange(p)) continue;
      TTRLine* before = line->prev;
      if (before && line->IsParallel(before) && before->btype == kXFTypePhase && before->pxf &&
          ActiveForControl(*before)) {
        const double q = RegulatedValue(*before);
        if (!before->pxf->NeedPhaseTapChange(q))
          openRow({before, nullptr, before->pxf->GetRegRangeTarget(q) - q, false}, *before);
      }
      openRow({line, nullptr, xf.GetRegRangeTarget(p) - p, false}, *line);
      // A parallel phase shifter next in the list joins, needed or not, so that the two
      // share the flow instead of pushing it onto each other.
      TTRLine* partner = line->next;
      if (partner && line->IsParallel(partner) && partner->btype == kXFTypePhase && partner->pxf &&
          ActiveForControl(*partner)) {
        const double q = RegulatedValue(*partner);
        openRow({partner, nullptr, partner->pxf->GetRegRangeTarget(q) - q, false}, *partner);
        line = partner;
      }
    }
  }
  if (rows.empty()) return false;
  if (pflog::Exists()) {
    const std::string count = std::to_string(items.size());
    Log(pflog::Caption(kBranchesUnit, "KsT_Log_CalculatingTransformerTapSensitivitiesforTransform:1") + count +
            pflog::Caption(kBranchesUnit, "KsT_Log_CalculatingTransformerTapSensitivitiesforTransform:2"),
        Opt::getColorLTCMessages());
  }
  if (static_cast<int>(rows.size()) > kCoordinatedLimit && !selfStepping) {
    selfStepping = true;
    Log(pflog::Caption(kBranchesUnit, "KsT_Log_BecausealargenumberoftransformersneedtomoveKestrom:1") +
            pflog::Caption(kBranchesUnit, "KsT_Log_BecausealargenumberoftransformersneedtomoveKestrom:2"),
        Opt::getColorLTCMessages());
  }

  // Each control's own sensitivity decides whether it can act at all.
  bool refactor = ps.JacobianType != ctRect || !ps.JFactored;
  for (TItem& item : items) {
    TTRLine& line = *item.line;
    TXFormer& xf = *line.pxf;
    TBus* bus = line.btype == kXFTypeLTC ? xf.fRegBus : line.pfbs;
    item.sense = CalculateXFTapSense(line, bus, ps, refactor);
    refactor = false;
    xf.sense = item.sense;
    xf.SetDidCalcSense(true);
    xf.SenseSign = 1;
    if (line.btype == kXFTypeLTC && item.sense < 0) {
      xf.SenseSign = -1;
      item.sign = -1;
    }
    TRow& row = rows[Ix(item.row)];
    if (CannotControl(item)) {
      row.fixed = true;
      ReportCannotControl(line);
      continue;
    }
    const bool withMargin = line.btype != kXFTypePhase || Opt::getModelPSDiscrete();
    if (AtLimitInDirection(item, row.needed, withMargin)) {
      row.fixed = true;
      continue;
    }
    if (xf.GetMinSenseLogged()) {
      xf.SetMinSenseLogged(false);
      Log("Transformer " + Name(line) + " has a tap sensitivity magnitude that has increased" +
              "; control is no longer being ignored",
          Opt::getColorLTCMessages());
    }
  }

  // The system of the free rows: their quantities' changes per unit change of each column.
  std::vector<int> free;
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (!rows[r].fixed) free.push_back(static_cast<int>(r));
  if (free.empty()) return false;
  std::vector<std::vector<double>> m(free.size(), std::vector<double>(free.size(), 0));
  std::vector<double> change(free.size(), 0);
  for (std::size_t j = 0; j < free.size(); ++j) {
    change[j] = rows[Ix(free[j])].needed;
    if (selfStepping) {
      for (const TItem& item : items)
        if (item.row == free[j]) m[j][j] += item.sign * item.sense;
      continue;
    }
    const std::vector<double> effect = ColumnEffect(ps, items, rows, free[j]);
    for (std::size_t i = 0; i < free.size(); ++i) m[i][j] = effect[Ix(free[i])];
  }
  if (!selfStepping) {
    FixSingularPairs(items, rows, free, m);
    // Fixed rows keep their controls still: the rest is solved without them.
    std::vector<int> left;
    std::vector<std::size_t> keep;
    for (std::size_t j = 0; j < free.size(); ++j)
      if (!rows[Ix(free[j])].fixed) {
        left.push_back(free[j]);
        keep.push_back(j);
      }
    if (left.size() != free.size()) {
      std::vector<std::vector<double>> reduced(keep.size(), std::vector<double>(keep.size(), 0));
      for (std::size_t i = 0; i < keep.size(); ++i)
        for (std::size_t j = 0; j < keep.size(); ++j) reduced[i][j] = m[keep[i]][keep[j]];
      free = left;
      m = reduced;
      change.assign(free.size(), 0);
    }
  }
  SolveWithLimits(items, rows, free, m, change);

  bool changed = false;
  for (std::size_t j = 0; j < free.size(); ++j) {
    double u = change[j];
    if (!std::isfinite(u) || std::fabs(u) >= kHugeChange) u = 0;
    for (const TItem& item : items) {
      if (item.row != free[j]) continue;
      const bool discrete = item.line->btype != kXFTypePhase || Opt::getModelPSDiscrete();
      if (MoveTransformerControl(ps, *item.line, item.sign * u, discrete, selfStepping)) {
        changed = true;
        ++moved;
      }
    }
  }
  return changed;
}
}  // namespace

namespace {
// ---- Regulating D-FACTS devices: each holds the MW flow at its branch's from end inside its
// range by its injected reactance. Their rows couple only among themselves.

struct TDFactsRow {
  TTRLine* line;
  TDFactsObject* device;
  double needed;
  double sense = 0;
  bool fixed = false;
};

void DFactsLog(const std::string& text) { Log(text, Opt::getColorRegDFACTSMessages()); }

double FromEndMW(TTRLine& line) {
  double p = 0, q = 0;
  line.CalculatePQAtBus(line.pfbs, p, q, false);
  return p;
}

// The change of every row's from-end flow per unit of reactance injected at column col.
std::vector<double> DFactsColumnEffect(TPowerSystem& ps, const std::vector<TDFactsRow>& rows, std::size_t col) {
  std::vector<double> effect(rows.size(), 0);
  TTRLine& line = *rows[col].line;
  double fp = 0, fq = 0, tp = 0, tq = 0;
  line.dPQdX_direct(line.pfbs, fp, fq);
  line.dPQdX_direct(line.ptbs, tp, tq);
  const Complex atFrom{static_cast<float>(fp), static_cast<float>(fq)}, atTo{static_cast<float>(tp), static_cast<float>(tq)};
  std::vector<Complex> delta(Ix(ps.lvbus()) + 1, Complex{0, 0});
  for (auto [bus, c] : {std::pair{line.pfbs, atFrom}, std::pair{line.ptbs, atTo}}) {
    if (!bus || bus->fybspos <= 0 || Ix(bus->fybspos) >= delta.size()) return effect;
    delta[Ix(bus->fybspos)].re += c.re;
    delta[Ix(bus->fybspos)].im += c.im;
  }
  if (!ControlVoltageResponse(ps, delta)) return effect;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double dp = 0, dq = 0;
    BranchFlowChange(*rows[r].line, *rows[r].line->pfbs, delta, dp, dq);
    effect[r] = dp + (r == col ? atFrom.re : 0.0);
  }
  return effect;
}

bool MoveRegulatingDFactsDevices(TPowerSystem& ps, int& adjusted) {
  std::vector<TDFactsRow> rows;
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    auto* device = KsDynCast<TDFactsObject>(line->fDFacts.get());
    if (!device || device->fOperationMode != tdRegulate || !line->pfbs || !line->ptbs ||
        !IslandStillSolved(line->pfbs))
      continue;
    const double p = FromEndMW(*line);
    if (device->NeedRegDFACTSChange(static_cast<float>(p), false, 0))
      rows.push_back({line, device, (device->regLowLim + device->regHighLim) / 2.0 - p});
  }
  if (rows.empty()) return false;
  // Sensitivities at the present voltages.
  ps.JFactored = false;
  std::vector<std::vector<double>> effect(rows.size());
  for (std::size_t c = 0; c < rows.size(); ++c) effect[c] = DFactsColumnEffect(ps, rows, c);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    TDFactsRow& row = rows[r];
    row.sense = effect[r][r];
    const std::string name = Name(*row.line);
    if (std::fabs(row.sense) < kMinPhaseSense) {
      row.fixed = true;
      DFactsLog("D-FACTS on line " + name + " can not effectively control real power flow" +
                "; control will be ignored until the tap sensitivity magnitude increases");
      continue;
    }
    if (row.device->StuckAtRegLimit(static_cast<float>(row.needed), row.sense)) {
      row.fixed = true;
      continue;
    }
    DFactsLog("D-FACTS on line " + name + " has a tap sensitivity magnitude that will allow control");
  }
  std::vector<std::size_t> free;
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (!rows[r].fixed) free.push_back(r);
  if (free.empty()) return false;
  std::vector<std::vector<double>> m(free.size(), std::vector<double>(free.size(), 0));
  std::vector<double> x(free.size(), 0);
  for (std::size_t i = 0; i < free.size(); ++i) {
    x[i] = rows[free[i]].needed;
    for (std::size_t j = 0; j < free.size(); ++j) m[i][j] = effect[free[j]][free[i]];
  }
  // Devices that cannot be told apart move by their own sensitivity.
  if (!SolveDense(m, x))
    for (std::size_t i = 0; i < free.size(); ++i) x[i] = rows[free[i]].needed / rows[free[i]].sense;
  bool changed = false;
  for (std::size_t i = 0; i < free.size(); ++i) {
    TDFactsRow& row = rows[free[i]];
    double change = x[i];
    if (!std::isfinite(change) || std::fabs(change) >= kHugeChange) continue;
    const double before = row.device->fValueOfX;
    int atLimit = 0;
    row.line->ChangeDFactsToValueAndUpdateYBusEnforceLimits(before + change, atLimit);
    if (std::fabs(row.device->fValueOfX - before) <= 1e-9) continue;
    ++adjusted;
    changed = true;
    SetIslandTapMove(row.line->pfbs->pIsland);
  }
  return changed;
}
}  // namespace

bool DoCheckTransformerControl(TPowerSystem& ps, bool doLTC, bool doPhase, bool doDFACTS, bool selfStepping) {
  // Parallel LTCs first share one regulated bus and range and meet at one tap; the ranges
  // narrowed for this step are their own again when it ends.
  std::vector<TRegRangeRestore> restore;
  bool changed = false;
  if (doLTC && Opt::getEnableLTCTapBalance())
    changed = BalanceParallelLTCs(ps, !Opt::getSuppressLTCMessages(), restore);
  int moved = 0;
  changed = MoveControlsTowardTargets(ps, doLTC, doPhase, selfStepping, moved) || changed;
  int adjusted = 0;
  if (doDFACTS) changed = MoveRegulatingDFactsDevices(ps, adjusted) || changed;
  RestoreRegRanges(restore);
  if (moved > 0 && pflog::Exists()) {
    std::string count = std::to_string(moved);
    count.resize(std::max<std::size_t>(count.size(), 4), ' ');
    Log(pflog::Caption(kBranchesUnit, "KsT_Log_Tapsattransformersadjusted:1") + count +
            pflog::Caption(kBranchesUnit, "KsT_Log_Tapsattransformersadjusted:2"),
        Opt::getColorLTCMessages());
  }
  return changed;
}

void MoveTransformersInsideLimits(TPowerSystem& ps, bool doTaps, bool doPhases) {
  if (!doTaps && !doPhases) return;
  for (TTRLine* line = ps.Lines; line; line = line->next) {
    if (!line->pxf || !ActiveForControl(*line)) continue;
    const bool phase = line->btype == kXFTypePhase;
    const bool tap = line->btype == kXFTypeLTC || line->btype == kXFTypeMvar;
    if (!(phase && doPhases) && !(tap && doTaps)) continue;
    double lo = 0, hi = 0;
    Limits(*line->pxf, lo, hi);
    const double value = ControlValue(*line);
    const double inside = std::clamp(value, lo, hi);
    if (inside == value) continue;
    if (!Opt::getSuppressLTCMessages())
      Log("Transformer " + Name(*line) + (phase ? " outside phase limits; phase moved from " : " outside tap limits; tap ratio moved from ") +
              FloatToStrWidth(value, phase ? 6 : 7, phase ? 1 : 5) + " to " +
              FloatToStrWidth(inside, phase ? 6 : 7, phase ? 1 : 5),
          phase ? Opt::getColorPhaseShifterMessages() : Opt::getColorLTCMessages());
    if (phase)
      line->ChangePhaseAndUpdateYBus(inside, &ps.YBus);
    else
      line->ChangeTapRatAndUpdateYBus(inside, &ps.YBus);
  }
}

void TPowerFlowControls::MoveTransformersInsideLimits(TPowerSystem& ps, bool ltc, bool phaseShifters) {
  ::MoveTransformersInsideLimits(ps, ltc, phaseShifters);
}

bool TPowerFlowControls::CheckTransformerControl(TPowerSystem& ps, bool ltc, bool phaseShifters, bool dfacts,
                                                 bool stepping, bool /*checkMessages*/) {
  return DoCheckTransformerControl(ps, ltc, phaseShifters, dfacts, stepping);
}
