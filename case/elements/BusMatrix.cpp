// The bus as a row of the network matrices (Y-bus, Jacobian) and its lines of the
// power-flow listing.
#include <cmath>

#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"

ybspnt TBus::FindYBusCol(std::int32_t column) const {
  if (!BusPS || fybspos < 1 || fybspos > BusPS->YBus.RowCount()) return nullptr;
  for (ybspnt e = BusPS->YBus.YbsHd[static_cast<std::size_t>(fybspos)]; e; e = e->Next)
    if (e->Col == column) return e;
  return nullptr;
}

bool TBus::JacobianNumber(std::int32_t location, double& value) const {
  value = 0;
  if (!BusPS || BusPS->DCPFMode()) return false;  // the DC matrices are the power flow's to keep
  TJacobianElement e;
  if (!PFJacobianFindElement(*BusPS, fybspos, location % 1000000, e)) return true;  // an empty position reads 0
  switch (location / 1000000) {
    case 0: value = e.a11; break;
    case 1: value = e.a21; break;
    case 2: value = e.a12; break;
    case 3: value = e.a22; break;
    default: break;
  }
  return true;
}

std::string TBus::JacobianRowLabel(std::int32_t location) {
  if (location == 1) return "Real Power ";
  const std::string cat = GetCatQ();
  if (cat.empty()) return {};
  if (cat[0] == 'Q') return "Reactive Power " + cat.substr(1);
  if (cat[0] == 'V') return "Voltage Magnitude " + cat.substr(1);
  return {};
}

std::string TBus::Pout(int lineType, bool dcOnly, double& mw, double& mvar, bool withGIC) {
  mw = mvar = 0;
  const double base = ks_bus::PowerBase();
  switch (lineType) {
    case 1: {
      std::string text = "BUS " + IntToStrWidth2(fnum, 6) + " " + LeftJustifyText(fname, 12) + " " +
                         FloatToStrWidth(fnomvoltage, 5, 1) + "   ppp";
      if (!dcOnly) text += "    qqq     sss";
      text += "   % ";
      if (withGIC) text += "GIC Amps ";
      text += SGGetFieldObj(ksfield::BusPUVolt, 0, 6, 4) + " " + SGGetFieldObj(ksfield::BusAngle, 0, 6, 2) +
              IntToStrWidth(fareanum, 4) + " " + LeftJustifyText(BusArea ? BusArea->fname : std::string(), 0);
      return ReplaceUnitPlaceholders(text);
    }
    case 2:
      return "Nominal kV: " + FloatToStrWidth(fnomvoltage, 6, 1) + "   " + IntToStrWidth(fareanum, 3) +
             std::string(41, ' ') + SGGetFieldObj(ksfield::BusE, 0, 7, 5) + "  " + SGGetFieldObj(ksfield::BusF, 0, 7, 5);
    case 3: {
      bool valid = false;
      mw = SGGetValueObj(ksfield::BusG, 0, otPresent, valid);
      mvar = SGGetValueObj(ksfield::BusB, 0, otPresent, valid);
      std::string text = " SHUNT [GEN = +]          " + FloatToStrWidth(-mw, 8, 2);
      if (!dcOnly) text += FloatToStrWidth(mvar, 8, 2) + FloatToStrWidth(std::sqrt(mw * mw + mvar * mvar), 8, 1);
      return text;
    }
    case 4: {
      bool valid = false;
      mw = SGGetValueObj(ksfield::BusSSMW, 0, otPresent, valid);
      mvar = SGGetValueObj(ksfield::BusSS, 0, otPresent, valid);
      std::string text = " TOTAL SWITCHED SHUNT         0.00" + FloatToStrWidth(mvar, 8, 2);
      if (!dcOnly) text += FloatToStrWidth(std::abs(mvar), 8, 1);
      return text;
    }
    case 7: {
      std::string text = " GIC DC Volt = " + SGGetFieldObj(ksfield::GICBusDCVolt, 0, 7, 2);
      if (fSubstation) text += "  Sub DC Neutral Volt = " + FloatToStrWidth(fSubstation->GetGICDCNeutralVolt(), 7, 2);
      return text;
    }
    case 19: {
      if (!BusPS || !BusPS->YBus.YBusBuilt || fybspos < 1) return {};
      // The DC mismatch is the power flow's to compute; the AC one fills the case's array.
      PFCalcMismatchForBusRange(dcOnly ? 1 : 0, fybspos, fybspos, *BusPS, false);
      if (static_cast<std::size_t>(fybspos) < BusPS->BMismatch.size()) {
        mw = BusPS->BMismatch[static_cast<std::size_t>(fybspos)].re;
        mvar = dcOnly ? 0 : BusPS->BMismatch[static_cast<std::size_t>(fybspos)].im;
      }
      const double tol = TTavSolutionOptions::getConvergenceTol();
      if (std::abs(mw) <= tol && std::abs(mvar) <= tol) return {};
      std::string text = " **** Mismatch ****        " + FloatToStrWidth(mw * base, 7, 2);
      if (!dcOnly) text += " " + FloatToStrWidth(mvar * base, 7, 2);
      return text;
    }
    default: return {};
  }
}
