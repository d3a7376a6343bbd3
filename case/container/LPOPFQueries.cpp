// What the linear-programming OPF asks the case, constraint by constraint: is the quantity
// outside its limits, and what are the value and limits in the OPF's units.
#include <cmath>
#include <string>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OPFOptions.h"

namespace {
const TOPFDefaults& OPF() { return TOPFDefaults::Live; }

// Reserves a device offers the OPF (per unit); 0 without an offer.
struct TReserves {
  double regUp = 0, regDown = 0, spin = 0, supp = 0;
};
TReserves ReservesOf(const TPSShuntObjectWithOPFReserve& device) {
  TReserves r;
  if (const TOPFReserveMarketBid* bid = device.OPFReserveMarketBid.get()) {
    r.regUp = bid->RegulationMWUp;
    r.regDown = bid->RegulationMWDown;
    r.spin = bid->SpinningMW;
    r.supp = bid->SupplementalMW;
  }
  return r;
}

// Branches carrying a distributed FACTS device.
std::int32_t DFACTSDevicesUsedCount(const TPowerSystem& ps) {
  std::int32_t n = 0;
  for (const TTRLine* line = ps.Lines; line; line = line->next)
    if (line->fDFacts) ++n;
  return n;
}
}  // namespace

bool TPowerSystem::LPOPFBranchViol(TTRLine* line, bool useMW, double& tvalue, double& tlim, const TBus*& theEnd) {
  tvalue = tlim = 0;
  if (!line || OPF().DisableLineEnforce) return false;
  if (!line->ReportLimits(ksaLPOPF, GetNoRadialOptionConsideringITP(), false, false)) return false;
  const TLimitSet* set = LimitSetMonEle(line->MonEle);
  TypeOfLimitViol limitType = lmBranchMVA;
  const bool violated =
      line->LimitViolation(DCPFMode(), useMW, 1, set ? set->LimBranchEndMonitor : 0, line->TheRatingSet(),
                           line->TheBranchLimPercent() / 100, limitType, tvalue, tlim, theEnd);
  const double base = GetSystemMVABaseInPowerUnits();
  if (base != 0) {
    tvalue /= base;
    tlim /= base;
  }
  if (DCPFMode()) {
    tvalue = line->MW(line->pfbs, true);
    theEnd = line->pfbs;
  }
  return violated;
}

bool TPowerSystem::LPOPFXFRegViol(TTRLine* xf, double& tValue, double& tMinLim, double& tMaxLim) {
  tValue = tMinLim = tMaxLim = 0;
  if (!xf || !xf->pxf) return false;
  const TXFormer& x = *xf->pxf;
  tValue = x.RegValue(DCPFMode());
  tMinLim = x.reglow;
  tMaxLim = x.reghigh;
  return !OPF().DisablePhaseShifter && x.OPFBit(kXFOPFBitEnforceLimits) && xf->IsPhaseShifter() &&
         x.GetIsOPFControl() && (tValue < tMinLim || tValue > tMaxLim);
}

// Distributed FACTS devices are not reachable from the case yet: no branch reports one as
// violated until they are.
bool TPowerSystem::LPOPFXinjLimViol(TTRLine*, double& tValue, double& tMinLim, double& tMaxLim) {
  tValue = tMinLim = tMaxLim = 0;
  return false;
}

bool TPowerSystem::LPOPFInterfaceViol(TInterface* theInterface, double& tvalue, double& tHighLim, double& tLowLim) {
  tvalue = tHighLim = tLowLim = 0;
  if (!theInterface) return false;
  const TInterface& inf = *theInterface;
  tvalue = inf.GetFlowTotal(ContingentInterfaceReporting(ksaLPOPF), ptP, DCPFMode());
  const int set = inf.TheRatingSet();
  tHighLim = inf.GetLimit(set);
  tLowLim = inf.MonitoringBothDirections() ? inf.GetLimitNeg(set) : -1e10;
  if (!inf.EvaluateIfLimitsExist(tHighLim, tLowLim) || OPF().DisableInterfaceEnforce || !inf.ReportLimits(ksaLPOPF))
    return false;
  const double p = inf.TheInterfaceLimPercent();
  return inf.CheckForViolation(tvalue, tHighLim * p / 100, tLowLim * p / 100);
}

bool TPowerSystem::LPOPFBusAngleViol(TBus* bus, double& tValue, double& tLim) {
  tValue = tLim = 0;
  if (!bus) return false;
  tValue = bus->fangle;
  tLim = bus->fOPFAngleSpecified;
  const double t = bus->fOPFAngleTolerance;
  return !OPF().DisableBusAngleEnforce && bus->ReportLimits(ksaLPOPF, false, true) &&
         (tValue < tLim - t || tValue > tLim + t);
}

bool TPowerSystem::LPOPFMaxDFACTSViol(double& tValue, double& tLim) {
  tValue = DFACTSDevicesUsedCount(*this);
  tLim = OPF().MaxDFACTSOPFNum;
  return OPF().EnforceMaxDFACTS && std::lround(tValue) >= std::lround(tLim);
}

bool TPowerSystem::LPOPFGenMaxViol(TGen* gen, double& tValue, double& tMinLim, double& tMaxLim) {
  if (!gen || !gen->Online(true)) return false;
  const TReserves r = ReservesOf(*gen);
  tValue = static_cast<double>(gen->MWRef) + r.regUp + r.spin + r.supp;
  tMinLim = gen->MinMW();
  tMaxLim = gen->MaxMW();
  return tValue * 1.0001 > tMaxLim;
}

bool TPowerSystem::LPOPFGenMinViol(TGen* gen, bool singleControl, double& tValue, double& tMinLim,
                                   double& tMaxLim) {
  if (!gen || !gen->Online(true)) return false;
  const TReserves r = ReservesOf(*gen);
  tValue = static_cast<double>(gen->MWRef) - (singleControl ? r.regUp : r.regDown);
  tMinLim = gen->MinMW();
  tMaxLim = gen->MaxMW();
  return tMinLim > tValue;
}

bool TPowerSystem::LPOPFLoadMaxViol(TBusLoad* load, double& tValue, double& tMinLim, double& tMaxLim) {
  tValue = tMinLim = tMaxLim = 0;
  if (!load) return false;
  const TReserves r = ReservesOf(*load);
  tValue = static_cast<double>(load->MW(true)) + r.regUp + r.spin + r.supp;
  tMinLim = load->fMinLoadMW;
  tMaxLim = load->fMaxLoadMW;
  return tValue > tMaxLim;
}

bool TPowerSystem::LPOPFLoadMinViol(TBusLoad* load, double& tValue, double& tMinLim, double& tMaxLim) {
  tValue = tMinLim = tMaxLim = 0;
  if (!load) return false;
  tValue = static_cast<double>(load->MW(true)) - ReservesOf(*load).regDown;
  tMinLim = load->fMinLoadMW;
  tMaxLim = load->fMaxLoadMW;
  return tMinLim > tValue;
}

// The groups' spinning-reserve shortfall is not kept by the bus groups yet: none is reported.
bool TPowerSystem::LPOPFAreaSpinPercentViol(TArea*, double& tValue, double& tMinLim, double& tMaxLim) {
  tValue = tMinLim = tMaxLim = 0;
  return tValue > 0;
}
bool TPowerSystem::LPOPFZoneSpinPercentViol(TZone*, double& tValue, double& tMinLim, double& tMaxLim) {
  tValue = tMinLim = tMaxLim = 0;
  return tValue > 0;
}

bool TPowerSystem::UseSCOPFLastMustInclude() const {
  return SaveSCOPFMustInclude && (OPF().SCOPFUseMustInclude || SCOPFOuterLoopItr > 1);
}

std::string TPowerSystem::StrMoney(double money, int digits1, int digits2) {
  return RightJustifyText(FloatToStrFixedPrecision(money, digits1, digits2), digits1);
}
