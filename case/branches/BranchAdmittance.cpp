// The branch's block of the nodal admittance matrix and the in-place updates of a built
// Y-bus when one of the branch's parameters or its status changes.
#include <cmath>
#include <numbers>

#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"

void TTRLine::YNode(std::uint8_t lineStatus, double& g11, double& b11, double& g12, double& b12, double& g21,
                    double& b21, double& g22, double& b22, bool initialize, bool ignoreCharging, bool doFullDummyGroup,
                    bool specifyCorrectionValue, double correction) const {
  if (initialize) g11 = b11 = g12 = b12 = g21 = b21 = g22 = b22 = 0;
  double cs = 1, sn = 0;
  if (phase != 0) {
    const double a = phase * std::numbers::pi / 180.0;
    cs = std::cos(a);
    sn = std::sin(a);
  }
  double r = 0, x = 0;
  RXBeingUsed(r, x, doFullDummyGroup, specifyCorrectionValue, correction);
  const double e = r * r + x * x;
  // A stored tap of 0 means 1 (the branch writers never store it).
  const double t = PRIVATE_TapRat == 0 ? 1.0 : PRIVATE_TapRat;
  if (e == 0) return;  // the writers keep R and X away from 0; nothing finite to add otherwise
  if (lineStatus != 2 && lineStatus != 3) {
    g21 -= (r * cs + x * sn) / (e * t);
    b21 -= (r * sn - x * cs) / (e * t);
    g12 -= (r * cs - x * sn) / (e * t);
    b12 += (r * sn + x * cs) / (e * t);
  }
  const double t2 = t * t;
  if (ignoreCharging) {
    if (lineStatus <= 1 || lineStatus == 3) {
      g11 += r / e;
      b11 -= x / e;
    }
    if (lineStatus <= 1 || lineStatus == 2) {
      g22 += r / (e * t2);
      b22 -= x / (e * t2);
    }
    return;
  }
  const bool inUse = PRIVATE_LineBypass != 0;
  const double halfG = inUse ? PRIVATE_g / 2.0 : 0.0, halfC = inUse ? PRIVATE_c / 2.0 : 0.0;
  const double magG = inUse && pxf ? pxf->magnetG : 0.0, magB = inUse && pxf ? pxf->magnetB : 0.0;
  const double gfe = gf(), bfe = bf(), gte = gt(), bte = bt();
  switch (lineStatus) {
    case 0:
    case 1:
      g11 += r / e + gte + halfG;
      b11 += -x / e + bte + halfC;
      g22 += r / (e * t2) + gfe + halfG + magG;
      b22 += -x / (e * t2) + bfe + halfC + magB;
      break;
    case 2: {
      g22 += gfe + halfG + magG;
      b22 += bfe + halfC + magB;
      const double h = gte + halfG, k = bte + halfC;
      const double m = h * h + k * k;
      const double hp = h + r * m, kp = k - x * m;
      const double d = t2 * (hp * hp + kp * kp);
      if (d != 0) {
        g22 += m * hp / d;
        b22 += m * kp / d;
      }
      break;
    }
    case 3: {
      g11 += gte + halfG;
      b11 += bte + halfC;
      const double h = gfe + halfG + magG, k = bfe + halfC + magB;
      const double m = h * h + k * k;
      const double o = t2 * h + r * m, p = t2 * k - x * m;
      const double d = o * o + p * p;
      if (d != 0) {
        g11 += m * o / d;
        b11 += m * p / d;
      }
      break;
    }
    default: break;
  }
}

bool TTRLine::YNodeNear(std::uint8_t lineStatus, const TBus* nearBus, TBus*& farBus, double& gnn, double& bnn,
                        double& gnf, double& bnf, bool ignoreCharging) const {
  double g11 = 0, b11 = 0, g12 = 0, b12 = 0, g21 = 0, b21 = 0, g22 = 0, b22 = 0;
  if (nearBus == nullptr || (nearBus != pfbs && nearBus != ptbs)) return false;
  YNode(lineStatus, g11, b11, g12, b12, g21, b21, g22, b22, true, ignoreCharging);
  if (nearBus == pfbs) {
    gnn = g22;
    bnn = b22;
    gnf = g21;
    bnf = b21;
    farBus = ptbs;
  } else {
    gnn = g11;
    bnn = b11;
    gnf = g12;
    bnf = b12;
    farBus = pfbs;
  }
  return true;
}

TYBusStorage* TTRLine::CaseYBus() const { return pfbs && pfbs->BusPS ? &pfbs->BusPS->YBus : nullptr; }

namespace {
// The four Y-bus entries a branch's block lands in.
struct TBranchEntries {
  ybspnt toDiag = nullptr, toFrom = nullptr, fromTo = nullptr, fromDiag = nullptr;
};

// Finds (inserting when needed) the branch's entries; false when a bus has no place in the
// matrix, so the matrix cannot take the branch.
bool FindEntries(TYBusStorage& y, const TBus* from, const TBus* to, TBranchEntries& out) {
  if (!from || !to) return false;
  const std::int32_t f = from->fybspos, t = to->fybspos;
  if (f < 1 || t < 1 || f > y.RowCount() || t > y.RowCount() || f == t) return false;
  out.fromDiag = y.YbsDg[static_cast<std::size_t>(f)];
  out.toDiag = y.YbsDg[static_cast<std::size_t>(t)];
  if (!out.fromDiag || !out.toDiag) return false;
  ybspnt prev = nullptr;
  y.FindOrInsert(f, t, out.fromTo, prev);
  y.FindOrInsert(t, f, out.toFrom, prev);
  if (!out.fromTo || !out.toFrom) return false;
  out.fromTo->Partner = out.toFrom;
  out.toFrom->Partner = out.fromTo;
  return true;
}

// The diagonal entries of the two end buses, or false when either has none.
bool FindDiagonals(const TYBusStorage& y, const TBus* from, const TBus* to, TBranchEntries& out) {
  if (!from || !to) return false;
  const std::int32_t f = from->fybspos, t = to->fybspos;
  if (f < 1 || t < 1 || f > y.RowCount() || t > y.RowCount()) return false;
  out.fromDiag = y.YbsDg[static_cast<std::size_t>(f)];
  out.toDiag = y.YbsDg[static_cast<std::size_t>(t)];
  return out.fromDiag && out.toDiag;
}

void AddSelfTerms(const TBranchEntries& e, double sign, double g11, double b11, double g22, double b22) {
  e.toDiag->G += sign * g11;
  e.toDiag->B += sign * b11;
  e.fromDiag->G += sign * g22;
  e.fromDiag->B += sign * b22;
}

void AddBlock(const TBranchEntries& e, double sign, double g11, double b11, double g12, double b12, double g21,
              double b21, double g22, double b22) {
  e.toDiag->G += sign * g11;
  e.toDiag->B += sign * b11;
  e.toFrom->G += sign * g12;
  e.toFrom->B += sign * b12;
  e.fromTo->G += sign * g21;
  e.fromTo->B += sign * b21;
  e.fromDiag->G += sign * g22;
  e.fromDiag->B += sign * b22;
}
}  // namespace

namespace {
// Subtract the present block, apply the change, add the new block. A matrix that cannot take
// the branch is marked not built, so that the power flow builds it afresh.
template <class Change>
void UpdateInPlace(TTRLine& line, TYBusStorage* ybus, Change&& change, bool specify = false, double cor = 1.0) {
  TBranchEntries entries;
  bool update = ybus && ybus->YBusBuilt && !line.FullyOpen();
  if (update && !FindEntries(*ybus, line.pfbs, line.ptbs, entries)) {
    ybus->YBusBuilt = false;
    update = false;
  }
  double g11, b11, g12, b12, g21, b21, g22, b22;
  if (update) {
    line.YNode(line.fStatus, g11, b11, g12, b12, g21, b21, g22, b22, true);
    AddBlock(entries, -1, g11, b11, g12, b12, g21, b21, g22, b22);
  }
  change();
  if (update) {
    line.YNode(line.fStatus, g11, b11, g12, b12, g21, b21, g22, b22, true, false, false, specify, cor);
    AddBlock(entries, 1, g11, b11, g12, b12, g21, b21, g22, b22);
  }
}
}  // namespace

void TTRLine::UpdateYBus(TYBusStorage* ybus, double newTap, double newPhase, double newR, double newX, double newC,
                         double newG, std::uint8_t newLineBypass, bool specifyCorrectionValue, double correction) {
  UpdateInPlace(
      *this, ybus,
      [&] {
        SetTapRat(newTap);
        phase = static_cast<float>(newPhase);
        SetLineByPass(newLineBypass);
        SetR(newR);
        SetX(newX);
        SetC(newC);
        SetG(newG);
      },
      specifyCorrectionValue, correction);
}

void TTRLine::ChangeRAndUpdateYBus(double value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { SetR(value); });
}
void TTRLine::ChangeXAndUpdateYBus(double value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { SetX(value); });
}
void TTRLine::ChangeSeriesTermsAndUpdateYBus(TYBusStorage* ybus, const std::function<void()>& change) {
  UpdateInPlace(*this, ybus, change);
}
void TTRLine::ChangeCAndUpdateYBus(double value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { SetC(value); });
}
void TTRLine::ChangeGAndUpdateYBus(double value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { SetG(value); });
}
void TTRLine::ChangeTapRatAndUpdateYBus(double value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { SetTapRat(value); });
}
void TTRLine::ChangePhaseAndUpdateYBus(double value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { phase = static_cast<float>(value); });
}
void TTRLine::ChangeByPassAndUpdateYBus(std::uint8_t value, TYBusStorage* ybus) {
  UpdateInPlace(*this, ybus, [&] { SetLineByPass(value); });
}

// The table is found through the case once the container holds the tables; until then the
// number is kept and a table is dropped when the number says none.
void TTRLine::ChangeXFTableNumAndUpdateYBus(std::int32_t number) {
  if (!pxf) return;
  UpdateInPlace(*this, CaseYBus(), [&] {
    pxf->tablenum = number < 1 ? 0 : number;
    if (pxf->tablenum == 0 || (pxf->xftable && pxf->xftable->TableNumber != number)) pxf->xftable = nullptr;
  });
}

void TTRLine::ChangeSelfTermsAndUpdateYBus(TYBusStorage* ybus, const std::function<void()>& change) {
  const bool update = ybus && ybus->YBusBuilt;
  if (update) SubtractOriginalLineShuntsFromYBus(*ybus, true);
  change();
  if (update) AddNewLineShuntsToYBus(*ybus, true);
}

namespace {
// The branch's own diagonal terms (line shunts included) at both end buses, added with sign.
void AddDiagonalTerms(const TTRLine& line, TYBusStorage& ybus, double sign) {
  TBranchEntries entries;
  if (line.FullyOpen() || !FindDiagonals(ybus, line.pfbs, line.ptbs, entries)) return;
  double g11, b11, g12, b12, g21, b21, g22, b22;
  line.YNode(line.fStatus, g11, b11, g12, b12, g21, b21, g22, b22, true);
  AddSelfTerms(entries, sign, g11, b11, g22, b22);
}
}  // namespace

void TTRLine::SubtractOriginalLineShuntsFromYBus(TYBusStorage& ybus, bool updateYBus) {
  if (updateYBus) AddDiagonalTerms(*this, ybus, -1);
}
void TTRLine::AddNewLineShuntsToYBus(TYBusStorage& ybus, bool updateYBus) {
  if (updateYBus) AddDiagonalTerms(*this, ybus, 1);
}

namespace {
// The switched shunts whose status follows this branch: closing steps a shunt at 0 up once
// or puts its admittance back; opening takes it out of the diagonal.
void FollowStatusBranchShunts(const TTRLine& line, TPowerSystem& ps, TYBusStorage& ybus, bool built, bool closing) {
  const std::vector<TSwitchedSHunt*>* list = ps.ShuntsOfStatusBranch(&line);
  if (!list) return;
  const std::vector<TSwitchedSHunt*> shunts = *list;  // stepping may touch the case's lists
  for (TSwitchedSHunt* sh : shunts) {
    if (!sh || sh->fstatus == 0) continue;
    ybspnt diag = nullptr;
    if (built && sh->TheBus && sh->TheBus->fybspos > 0 &&
        static_cast<std::size_t>(sh->TheBus->fybspos) < ybus.YbsDg.size())
      diag = ybus.YbsDg[static_cast<std::size_t>(sh->TheBus->fybspos)];
    if (closing && sh->PRIVATE_NomValue == 0) {
      sh->MoveToNextStep(true, ybus);
      if (diag) diag->G += sh->PRIVATE_NomValueG;
    } else if (diag) {
      const double sign = closing ? 1.0 : -1.0;
      diag->B += sign * sh->PRIVATE_NomValue;
      diag->G += sign * sh->PRIVATE_NomValueG;
    }
  }
}
}  // namespace

bool TTRLine::ChangeStatus(TYBusStorage& ybus, std::uint8_t lstatus, bool ignoreMSLine) {
  const bool built = ybus.YBusBuilt && ConsolidationStatus != 1;
  if (TheMSLine && TheMSLine->Enabled && !ignoreMSLine) {
    const bool changed = TheMSLine->ChangeStatus(ybus, lstatus);
    if (changed && built && lstatus == 1) TheMSLine->GuessDummyValues();
    if (changed && pfbs && pfbs->BusPS) pfbs->BusPS->UpdateDerivedStatus = true;
    return changed;
  }
  if (lstatus == fStatus) return false;
  StatusJustChangedSet(true);
  double o[8] = {0, 0, 0, 0, 0, 0, 0, 0}, n[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  if (fStatus != 0) YNode(fStatus, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], true);
  if (lstatus != 0) YNode(lstatus, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], true);
  if (lstatus == 1 && pfbs && ptbs) {
    const double shift = phase * std::numbers::pi / 180.0;
    if (pfbs->fstatus == 0 && ptbs->fstatus == 1)
      pfbs->ResurrectBus(ptbs->fvolt, ptbs->fangle + shift);
    else if (ptbs->fstatus == 0 && pfbs->fstatus == 1)
      ptbs->ResurrectBus(pfbs->fvolt, pfbs->fangle - shift);
    if (pfbs->fstatus != 0 && ptbs->fstatus != 0) {
      if (pfbs->fvolt < 0.001) pfbs->SetVoltP(1, 0);
      if (ptbs->fvolt < 0.001) ptbs->SetVoltP(1, 0);
    }
  }
  if (built) {
    TBranchEntries entries;
    // A matrix without the branch's entries is inconsistent: mark it for a fresh build.
    if (FindEntries(ybus, pfbs, ptbs, entries))
      AddBlock(entries, 1, n[0] - o[0], n[1] - o[1], n[2] - o[2], n[3] - o[3], n[4] - o[4], n[5] - o[5],
               n[6] - o[6], n[7] - o[7]);
    else
      ybus.YBusBuilt = false;
  }
  TPowerSystem* ps = pfbs ? pfbs->BusPS : nullptr;
  if (ps && pfbs->BusArea) ps->SetCheckTopology(true);
  if (ps) FollowStatusBranchShunts(*this, *ps, ybus, built, lstatus == 1);
  fStatus = lstatus;
  if (ps) ps->UpdateDerivedStatus = true;
  return true;
}

bool TTRLine::ChangeLineBypass(TYBusStorage& ybus, std::uint8_t bypass) {
  if (bypass == PRIVATE_LineBypass) return false;
  if (bypass == 0) ByPassJustChangedSet(true);
  if (pfbs && pfbs->BusArea && pfbs->BusPS) pfbs->BusPS->SetCheckTopology(true);
  ChangeByPassAndUpdateYBus(bypass, &ybus);
  return true;
}
