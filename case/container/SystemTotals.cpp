// System totals of load, generation, losses and shunts with their base-case and difference
// forms, the OPF output flags, the angle terms of the Y-bus, and the brand by which a stored
// base case recognises whether the case has been rebuilt since.
#include <cmath>
#include <cstdint>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"

void TPowerSystem::TotalLoad(double& mw, double& mvar) {
  mw = mvar = 0;
  const bool dc = DCPFMode();
  for (auto& bus : buses_) {
    if (!bus) continue;
    mw += bus->BLMW(dc);
    mvar += bus->BLMvr(dc);
  }
}

void TPowerSystem::TotalLoadDistGen(double& mw, double& mvar) {
  mw = mvar = 0;
  const bool dc = DCPFMode();
  for (auto& bus : buses_) {
    if (!bus) continue;
    mw += bus->BLDistMW(dc);
    mvar += bus->BLDistMvr(dc);
  }
}

void TPowerSystem::TotalGen(double& mw, double& mvar) {
  mw = mvar = 0;
  for (auto& bus : buses_) {
    if (!bus) continue;
    mw += bus->SumGenMW(false);
    mvar += bus->SumGenMVR(false);
  }
}

void TPowerSystem::TotalLoss(double& mw, double& mvar) {
  mw = mvar = 0;
  const bool dc = DCPFMode();
  for (const TTRLine* line = Lines; line; line = line->next) {
    double p = 0, q = 0;
    line->Losses(p, q, IncludeShuntsInLineLosses, dc);
    mw += p;
    mvar += q;
  }
  // Both ends of a DC line: their sum is the line's loss.
  for (std::int32_t k = 1; k <= lvdc(); ++k) {
    TDCLine* line = DC(k);
    for (const TBus* end : {line->pRBus, line->pIBus}) {
      double p = 0, q = 0;
      line->StaticPQ(end, dc, p, q);
      mw += p;
      mvar += q;
    }
  }
  for (const auto& line : VSCDCLines) {
    mw += line->GetFromACMW() + line->GetToACMW();
    mvar += line->GetFromACMvar() + line->GetToACMvar();
  }
  for (const auto& network : MultiTerminalDCList)
    for (const auto& conv : network->ConverterList) {
      double p = 0, q = 0;
      conv->StaticPQ(p, q);
      mw += p;
      mvar += q;
    }
}

void TPowerSystem::TotalShunt(double& mw, double& mvar) {
  mw = mvar = 0;
  const bool dc = DCPFMode();
  for (auto& bus : buses_) {
    if (!bus) continue;
    if (bus->ShuntList)
      for (int i = 0; i < bus->ShuntList->Count(); ++i) {
        TSwitchedSHunt* shunt = bus->ShuntList->Item(i);
        mw += shunt->MW();
        if (!dc) mvar -= shunt->MVR();
      }
    mw += bus->BusShunt(ptP, false);
    if (!dc) mvar -= bus->BusShunt(ptQ, false);
  }
  if (!dc && IncludeShuntsInLineLosses) return;  // line shunts are in the losses then
  for (const TTRLine* line = Lines; line; line = line->next) {
    if (line->getStatus() != 1 || !line->pfbs || !line->ptbs) continue;
    const double vf2 = line->pfbs->fvolt * line->pfbs->fvolt;
    const double vt2 = line->ptbs->fvolt * line->ptbs->fvolt;
    if (line->HasLineShunts() && !IncludeShuntsInLineLosses) {
      mw += line->gf() * vf2 + line->gt() * vt2;
      if (!dc) mvar -= line->bf() * vf2 + line->bt() * vt2;
    }
    if (dc) {
      if (line->pxf) mw += line->pxf->magnetG;
      mw += line->g();
    }
  }
}

namespace {
using TTotal = void (TPowerSystem::*)(double&, double&);

double TotalOf(TPowerSystem& ps, TTotal total, TOutputType how, TPowerType kind, double baseMW,
               double baseMvar) {
  const double base = kind == ptP ? baseMW : baseMvar;
  if (how == otBase) return base;
  double mw = 0, mvar = 0;
  (ps.*total)(mw, mvar);
  const double present = kind == ptP ? mw : mvar;
  return (how == otDiff || how == otChange) ? present - base : present;
}
}  // namespace

double TPowerSystem::GetTotalLoad(TOutputType how, TPowerType kind) {
  return TotalOf(*this, &TPowerSystem::TotalLoad, how, kind, BaseCaseTotals.LoadMW,
                 BaseCaseTotals.LoadMvar);
}
double TPowerSystem::GetTotalLoadDistGen(TOutputType how, TPowerType kind) {
  return TotalOf(*this, &TPowerSystem::TotalLoadDistGen, how, kind, BaseCaseTotals.DistMW,
                 BaseCaseTotals.DistMvar);
}
double TPowerSystem::GetTotalGen(TOutputType how, TPowerType kind) {
  return TotalOf(*this, &TPowerSystem::TotalGen, how, kind, BaseCaseTotals.GenMW,
                 BaseCaseTotals.GenMvar);
}
double TPowerSystem::GetTotalShunt(TOutputType how, TPowerType kind) {
  return TotalOf(*this, &TPowerSystem::TotalShunt, how, kind, BaseCaseTotals.ShuntMW,
                 BaseCaseTotals.ShuntMvar);
}
double TPowerSystem::GetTotalLoss(TOutputType how, TPowerType kind) {
  return TotalOf(*this, &TPowerSystem::TotalLoss, how, kind, BaseCaseTotals.LossMW,
                 BaseCaseTotals.LossMvar);
}

void TPowerSystem::InitBMismatchToZero() {
  if (lvbus() > 0) BMismatch.assign(static_cast<std::size_t>(lvbus()), Complex{});
}
void TPowerSystem::InitTempBCPtrToZero() {
  if (lvbus() > 0) TempBCPtr.assign(static_cast<std::size_t>(lvbus()), Complex{});
}

void TPowerSystem::SetOPFConstraintFlag(int k, bool value) {
  const auto bit = static_cast<std::uint8_t>(1u << (k - 1));
  fOPFConstraintByte = value ? static_cast<std::uint8_t>(fOPFConstraintByte | bit)
                             : static_cast<std::uint8_t>(fOPFConstraintByte & ~bit);
}

// The flags of branches, buses and interfaces join with the OPF; the maximum-DFACTS flags
// stay as they are.
void TPowerSystem::ResetBindingAndUnenforceableOutputFlags() {
  for (auto& area : areas_) area->fLPUnenforceableMW = false;
  for (auto& superArea : SuperAreas) superArea->fLPUnenforceableMW = false;
}

void TPowerSystem::SetYBusFields() {
  const std::int32_t rows = std::min(lvbus(), YBus.RowCount());
  for (std::int32_t i = 1; i <= rows; ++i) {
    ybsrec* diagonal = YBus.YbsDg[static_cast<std::size_t>(i)];
    if (!diagonal) continue;
    diagonal->GcosBsin = 0;
    diagonal->BcosGsin = 0;
    const TBus* bi = Bus(i);
    for (ybsrec* e = YBus.YbsHd[static_cast<std::size_t>(i)]; e; e = e->Next) {
      if (e->Col == i) continue;
      const TBus* bj = Bus(e->Col);
      if (!bi || !bj) continue;
      const double theta = bi->fangle - bj->fangle;
      const double c = static_cast<float>(std::cos(theta));
      const double s = static_cast<float>(std::sin(theta));
      e->GcosBsin = static_cast<float>(e->G * c + e->B * s);
      e->BcosGsin = static_cast<float>(-e->G * s + e->B * c);
      diagonal->GcosBsin = static_cast<float>(diagonal->GcosBsin + e->GcosBsin * bj->fvolt);
      diagonal->BcosGsin = static_cast<float>(diagonal->BcosGsin + e->BcosGsin * bj->fvolt);
    }
  }
}

namespace {
// The identity of an object for the brand: its address, fixed while the object lives.
double Identity(const void* object) {
  return static_cast<double>(reinterpret_cast<std::uintptr_t>(object));
}
}  // namespace

double TPowerSystem::GetBusCode() const {
  double code = 0;
  for (const auto& bus : buses_)
    if (bus) code += Identity(bus.get()) + 3.0 * bus->fnum;
  return code;
}

double TPowerSystem::GetLoadCode() const {
  double code = 0;
  for (const auto& bus : buses_) {
    if (!bus) continue;
    for (const TBusLoad* load = bus->BusLoad; load; load = load->next) {
      code += Identity(load) + 3.0 * bus->fnum;
      for (std::size_t k = 0; k < 2; ++k)
        code += k < load->fID.size() ? static_cast<unsigned char>(load->fID[k]) : 0x20;
    }
  }
  return code;
}

double TPowerSystem::GetGenCode() const {
  double code = 0;
  for (const TGen* gen : gens_) code += Identity(gen) + 3.0 * (gen->TheBus ? gen->TheBus->fnum : 0);
  return code;
}

double TPowerSystem::GetSSCode() const {
  double code = 0;
  for (const auto& bus : buses_) {
    if (!bus) continue;
    for (int i = 0; i < bus->NumSwitchedShunts(); ++i)
      code += Identity(bus->GetSwitchedShuntAtPos(i)) + 3.0 * bus->fnum;
  }
  return code;
}

double TPowerSystem::GetLineCode(bool includePosition, bool onlyInService) const {
  double code = 0;
  std::int32_t position = 0;
  for (const TTRLine* line = Lines; line; line = line->next) {
    ++position;
    if (!onlyInService || line->getStatus() == 1)
      code += line->GetUniqueCode(includePosition ? position : 0);
  }
  return code;
}

double TPowerSystem::GetPSBrand() const {
  return GetBusCode() + GetLoadCode() + GetGenCode() + GetLineCode(false, false) + GetSSCode();
}
