// A branch's status in outputs and behind breakers, its parallel branches and transformer
// kinds, its flow report line, its groups and names, when its fields may be edited, and its
// display filter, sort order and data maintainer.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementHelpers.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"

namespace {
TPowerSystem* CaseOf(const TTRLine& l) { return l.pfbs ? l.pfbs->BusPS : nullptr; }
std::string TrimText(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
// The output a branch without a base case can show: everything but real time is the present.
bool UsesBaseCase(const TTRLine& l, int outputType) { return outputType == otBase && l.BCase != nullptr; }
// The status of the stored base case; the branch's own when the record answers none.
std::uint8_t BaseCaseStatus(const TTRLine& l) {
  const auto* e = dynamic_cast<const TPSElement*>(l.BCase);
  return e ? e->getStatus() : l.fStatus;
}
}  // namespace

// ---- Derived status

std::uint8_t TTRLine::GetDerivedStatus() const {
  // Outside a case there are no breakers to search: the own status stands.
  if (!CaseOf(*this)) return fStatus == 1 ? 1 : 0;
  auto& self = const_cast<TTRLine&>(*this);
  // A branch the case has not reset yet searches only when there are breakers to find.
  TPowerSystem* ps = CaseOf(*this);
  if (self.PROTECTED_DerivedStatus == kDerivedStatusNotDerived &&
      !ps->DoSomeBreakersExist(BranchDeviceTypeBit(btBreaker)))
    self.PROTECTED_DerivedStatus = kDerivedStatusNoBreakers;
  return ComputeDerivedStatus(fStatus == 1, pfbs, ptbs, self.PROTECTED_DerivedStatus, &self);
}
// The iterated linear contingency tools answer for themselves while they run; outside them
// the ordinary derived status stands.
std::uint8_t TTRLine::GetDerivedStatusInLinearCTG() const { return GetDerivedStatus(); }
void TTRLine::ClearDerivedStatus(bool someBreakersExist) { ResetDerivedStatus(someBreakersExist, PROTECTED_DerivedStatus); }

std::uint8_t TTRLine::otGetStatus(int outputType) const {
  if (UsesBaseCase(*this, outputType)) return BaseCaseStatus(*this);
  return fStatus;
}

bool TTRLine::InSameIslandForTLRCalculation(TIsland*& theIsland) const {
  theIsland = nullptr;
  TIsland* from = pfbs ? pfbs->pIsland : nullptr;
  TIsland* to = ptbs ? ptbs->pIsland : nullptr;
  if (!from || !to) return true;
  if (from->fViable && to->fViable) {
    if (from != to) return false;
    theIsland = from;
  } else if (from->fViable) {
    theIsland = from;
  } else if (to->fViable) {
    theIsland = to;
  }
  return true;
}

// ---- Parallel branches and transformer kinds

namespace {
// Each other AC branch between the two buses, until visit answers true.
template <class F>
TTRLine* FindParallel(const TTRLine& l, F visit) {
  if (!l.pfbs || !l.ptbs) return nullptr;
  for (TConnection* c = l.pfbs->conhd; c; c = c->next) {
    if (c->TheBus != l.ptbs || c->cat != ac) continue;
    TTRLine* other = c->TheLine();
    if (other && other != &l && visit(*other)) return other;
  }
  return nullptr;
}
}  // namespace

bool TTRLine::HasParallelSwitchThatIsClosed() const {
  return FindParallel(*this, [](const TTRLine& o) { return o.fStatus == 1 && o.IsSwitchingDevice(); }) != nullptr;
}
TTRLine* TTRLine::GetParallelBreaker() const {
  return FindParallel(*this, [](const TTRLine& o) { return o.BranchDeviceType() == btBreaker; });
}
bool TTRLine::HasParallelLine(std::uint8_t withStatus) const {
  return FindParallel(*this, [withStatus](const TTRLine& o) { return o.fStatus == withStatus; }) != nullptr;
}

bool TTRLine::IsPhaseShifterOPFControl() const {
  return IsPhaseShifter() && pfbs && pfbs->BusArea && pfbs->BusArea->fOPFXFPhase && Energized() &&
         pxf->GetLocalControlMode() == xflcmOPF;
}
std::int32_t TTRLine::ActiveJacobianPhaseShifter() const {
  if (!pxf || !Energized() || !pxf->ActiveForControl(true)) return 0;
  return pxf->TapPosInBMatrix;
}
void TTRLine::InitTCSC(double txsc, double, double) {
  SetFlagBit(kTRLineBitTCSC, true);
  SetX(txsc);
}

std::string TTRLine::BranchMeetsSpecialFilterByBusLocDescription(int check) {
  static constexpr TBranchDeviceType kByCategory[] = {btLine,   btSeriesCap, btXfrmr, btXfrmr, btXfrmr,
                                                      btBreaker, btDisconnect, btZBR};
  if (check >= 0 && check <= 7) return BranchDeviceTypeString(kByCategory[check]);
  switch (check) {
    case 8:
    case 255: return "All " + TTRLine::ClassObject.objectNamePretty();
    case 9:
      return BranchDeviceTypeString(btLine) + ", " + BranchDeviceTypeString(btXfrmr) + ", " +
             BranchDeviceTypeString(btSeriesCap);
    case 10: return BranchDeviceTypeString(btXfrmr);
    case 11: return BranchDeviceTypeString(btFuse);
    case 12: return BranchDeviceTypeString(btLoadBreakDisconnect);
    case 13: return BranchDeviceTypeString(btGroundDisconnect);
    default: return {};
  }
}

// ---- Flow report line

std::string TTRLine::Pout(int outputType, int poutType, bool justShowDCPF, double& tmw, double& tmvr,
                          bool includeGICFlows, bool gicAutoXFNeutral) const {
  tmw = tmvr = 0;
  const bool atFrom = poutType % 2 != 0;
  const TBus* here = atFrom ? pfbs : ptbs;
  const TBus* other = atFrom ? ptbs : pfbs;
  const auto ot = static_cast<TOutputType>(outputType);
  const auto value = [&](TSGFieldType f, std::int32_t loc) {
    bool valid = false;
    const double v = SGGetValueObj(f, loc, ot, valid);
    return valid && std::isfinite(v) ? v : 0.0;
  };
  if (gicAutoXFNeutral) {
    if (!pxf) return {};
    return "    GIC/phase to neutral in autoXF common winding " +
           FloatToStrWidth(pxf->GIC_NeutralAmps(here) / 3.0, 7, 1) + "N";
  }
  const std::int32_t end = atFrom ? 0 : 1;
  tmw = value(ksfield::LineMW, end);
  tmvr = value(ksfield::LineMVR, end);
  std::string s = " TO " + IntToStrWidth(other ? other->fnum : 0, 6) + " " +
                  LeftJustifyText(other ? other->fname : std::string(), 12) + " " + LeftJustifyText(circuit, 2) +
                  FloatToStrWidth(tmw, 8, 2);
  if (!justShowDCPF) s += FloatToStrWidth(tmvr, 8, 2) + FloatToStrWidth(std::hypot(tmw, tmvr), 8, 1);
  s += IntToStrWidth(static_cast<int>(std::lround(value(ksfield::LinePercent, end))), 4);
  if (includeGICFlows) {
    if (pxf) {
      std::string text;
      const double flow = pxf->GIC_ReportedFlow1(here, text);
      s += " " + FloatToStrWidth(flow, 7, 1) + text;
    } else {
      const double amps = (atFrom ? GetGICDCAmpsFrom() + getTotalLineShuntGIC_From3() / 3.0f
                                  : GetGICDCAmpsTo() + getTotalLineShuntGIC_To3() / 3.0f);
      s += " " + FloatToStrWidth(amps, 7, 1) + " ";
    }
  }
  const double f = (ot == otDiff || ot == otChange) ? 0.0 : 1.0;
  const double tap = value(ksfield::LineTap, 0), ph = value(ksfield::LinePhase, 0);
  if (justShowDCPF) {
    if (ph != 0) s += FloatToStrWidth(ph, 6, 1) + (atFrom ? " TA" : " NT");
  } else if (pxf || tap != f || ph != 0) {
    s += "  " + FloatToStrWidth(tap, 6, 4) + (atFrom ? "TA " : "NT ") + FloatToStrWidth(ph, 5, 1);
  }
  const std::uint8_t st = otGetStatus(outputType);
  std::string statusText;
  if (st == 0)
    statusText = "(OPEN)";
  else if (st == 2)
    statusText = atFrom ? "(Other End Open)" : "(This End Open Only)";
  else if (st == 3)
    statusText = atFrom ? "(This End Open Only)" : "(Other End Open)";
  if (!statusText.empty()) s += (atFrom && (tap != 1 || ph != 0) ? " " : "         ") + statusText;
  return s;
}

// ---- Grouping and names

void TTRLine::TClass::GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const {
  list.Clear();
  for (TSGFieldType f : {ksfield::LineMW, ksfield::LineMVR, ksfield::LineMVA, ksfield::LineAmp, ksfield::LineLossMW,
                         ksfield::LineLossMVR, ksfield::LineLimMVA, ksfield::LineTap, ksfield::LinePhase,
                         ksfield::XFTapPos, ksfield::XFAuto, ksfield::SeriesCapStatus})
    list.addfield(f, 0);
}

std::string TTRLine::NameAssociatedAreas() const {
  const auto name = [](const TBus* b) { return b && b->BusArea ? TrimText(b->BusArea->fname) : std::string(); };
  return name(pfbs) + "-" + name(ptbs);
}
std::string TTRLine::NameAssociatedSubstations() const {
  const TSubstation* a = pfbs ? pfbs->fSubstation : nullptr;
  const TSubstation* b = ptbs ? ptbs->fSubstation : nullptr;
  if (!a || !b) return {};
  return TrimText(a->fname) + "-" + TrimText(b->fname);
}

TArea* TTRLine::IdentifyArea(bool justTies, bool& aTie) const {
  aTie = pfbs && ptbs && pfbs->BusArea != ptbs->BusArea;
  if (!aTie && justTies) return nullptr;
  const TBus* metered = FromEndMetered ? pfbs : ptbs;
  return metered ? metered->BusArea : nullptr;
}
TZone* TTRLine::IdentifyZone(bool justTies, bool& aTie) const {
  aTie = pfbs && ptbs && pfbs->BusZone != ptbs->BusZone;
  if (!aTie && justTies) return nullptr;
  const TBus* metered = FromEndMetered ? pfbs : ptbs;
  return metered ? metered->BusZone : nullptr;
}

// ---- Field enablement

namespace {
using TRule = void (*)(const TTRLine&, std::int32_t, std::int8_t&, std::string&);
void Set(std::int8_t& code, std::string& reason, std::int8_t c, std::string r) {
  code = c;
  reason = std::move(r);
}
void MonitorRule(const TTRLine& l, std::int32_t loc, std::int8_t& code, std::string& reason, bool limitSetField) {
  const TPowerSystem* ps = CaseOf(l);
  if (l.MonEle == 0) return Set(code, reason, -1, "Branch is not assigned to a limit group");
  if (l.MonEle < 0 && (limitSetField || loc != 0)) return Set(code, reason, -1, "Monitor Branch Flow is set to NO");
  const TLimitSet* g = ps ? ps->LimitSetMonEle(l.MonEle) : nullptr;
  if (!limitSetField && g && g->Disabled)
    return Set(code, reason, -1, "Branch's Limit Group (" + g->Name + ") is disabled");
  if (l.FullyOpen() || !l.pfbs || !l.ptbs || l.pfbs->fstatus == 0 || l.ptbs->fstatus == 0)
    return Set(code, reason, -1, "Branch is not online");
  const bool noRadials = ps && ps->GetNoRadialOptionConsideringITP();
  if (l.ReportLimits(ksaPF, noRadials, false, false)) return;
  if (l.LineByPass() == 0) return Set(code, reason, -1, "Branch is Bypassed and therefore not monitored");
  if (noRadials && l.IsRadial(true, 0))
    return Set(code, reason, -1,
               "Branch is considered radial and therefore not monitored due to your choice in Limit Monitoring "
               "Settings");
  Set(code, reason, -1, "Area or Zone Reporting in Limit Monitoring Settings causes branch to not be monitored");
}
std::string DeviceTypeText(const TTRLine& l) { return l.SGGetFieldObj(ksfield::BranchDeviceType, 0, 0, 0); }
bool StarWinding(const TTRLine& l) { return l.xf3w != nullptr; }
void LineDropRule(const TTRLine& l, std::int32_t, std::int8_t& code, std::string& reason) {
  if (!l.pxf) return Set(code, reason, -1, "This line is not a transformer.");
  if (l.btype != kXFTypeLTC) return Set(code, reason, -1, "Only LTC transformers can be on line drop compensation.");
  if (!l.pxf->RegBusIsATerminal())
    Set(code, reason, -1, "Transformers on line drop compensation can only regulate one of their own terminal buses.");
}
constexpr const char* kDefaultFromPFR = "Default value based on the power flow resistance is set to be used.";
constexpr TBranchDeviceTypeSet kConsolidatable = BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btDisconnect) |
                                                 BranchDeviceTypeBit(btZBR) | BranchDeviceTypeBit(btFuse) |
                                                 BranchDeviceTypeBit(btLoadBreakDisconnect) |
                                                 BranchDeviceTypeBit(btGroundDisconnect);
constexpr TBranchDeviceTypeSet kAutoOpenClose = kConsolidatable & ~BranchDeviceTypeBit(btZBR);

constexpr struct {
  TSGFieldType field;
  TRule rule;
} kEnabledRules[] = {
    {ksfield::LineMonEle,
     [](const TTRLine& l, std::int32_t loc, std::int8_t& c, std::string& r) { MonitorRule(l, loc, c, r, false); }},
    {ksfield::LSName,
     [](const TTRLine& l, std::int32_t loc, std::int8_t& c, std::string& r) { MonitorRule(l, loc, c, r, true); }},
    {ksfield::PVMonXfmrTap,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pxf)
         c = 0;
       else
         Set(c, r, -1, "This line is not a transformer.");
     }},
    {ksfield::XFFixedTap,
     [](const TTRLine& l, std::int32_t loc, std::int8_t& c, std::string& r) {
       if (l.pxf && loc != 0 && StarWinding(l))
         Set(c, r, 2,
             "Represents the winding of a 3-winding transformer.  The Fixed Tap at star bus is always treated as 1.0.");
     }},
    {ksfield::XFNominalKV,
     [](const TTRLine& l, std::int32_t loc, std::int8_t& c, std::string& r) {
       if (l.pxf && loc != 0 && StarWinding(l))
         Set(c, r, 2, "Represents the nominal voltage at the star bus of a three-winding transformer");
     }},
    {ksfield::XFMVABase,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (!l.pxf || StarWinding(l))
         Set(c, r, 2, "Represents the winding of a 3-winding transformer.  Values are always expressed on SBase.");
     }},
    {ksfield::LineMeter,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pfbs && l.ptbs && l.pfbs->BusArea == l.ptbs->BusArea && l.pfbs->BusZone == l.ptbs->BusZone)
         Set(c, r, -1, "Line is not an Area or Zone tie line");
     }},
    {ksfield::BranchDeviceType,
     [](const TTRLine& l, std::int32_t loc, std::int8_t& c, std::string& r) {
       const TBranchDeviceType t = l.BranchDeviceType();
       if (loc == 0 && (t == btXfrmr || t == bt3WdgLeg_DONOTUSE))
         Set(c, r, 2, "Branches with device type of " + DeviceTypeText(l) + " are determined by the power system model.");
     }},
    {ksfield::ConsolidateBranch,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if ((kConsolidatable & BranchDeviceTypeBit(l.BranchDeviceType())) == 0)
         Set(c, r, 2, "Branches with device type of " + DeviceTypeText(l) + " can never be consolidated.");
     }},
    {ksfield::OpenOrCloseBreakersAllow,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if ((kAutoOpenClose & BranchDeviceTypeBit(l.BranchDeviceType())) == 0)
         Set(c, r, 2,
             "Branches with device type of " + DeviceTypeText(l) +
                 " will not participate in participate in the automatic opening or closing of breakers.");
     }},
    {ksfield::XFXLDCRCC, &LineDropRule},
    {ksfield::XFUseLDCRCC, &LineDropRule},
    {ksfield::XFRLDCRCC, &LineDropRule},
    {ksfield::GICModelParam,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pxf && l.pxf->fGICModelType == 0)
         Set(c, r, 0, "Value is not used because GIC Loss Model Type is set to Default");
     }},
    {ksfield::GICIgnoreLosses,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pxf) Set(c, r, 0, "Value is based on the setting for the transformer area record(s)");
     }},
    {ksfield::GICCoilRFrom,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pxf && !l.pxf->fGIC_ManualCoilR) Set(c, r, 0, kDefaultFromPFR);
     }},
    {ksfield::GICCoilRTo,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pxf && !l.pxf->fGIC_ManualCoilR) Set(c, r, 0, kDefaultFromPFR);
     }},
    {ksfield::GICXFCoilR1,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.pxf && !l.pxf->fGIC_ManualCoilR) Set(c, r, 0, kDefaultFromPFR);
     }},
    {ksfield::GICLineCustomR1,
     [](const TTRLine& l, std::int32_t, std::int8_t& c, std::string& r) {
       if (l.fGIC_UsePFR) Set(c, r, 0, kDefaultFromPFR);
     }},
};

// The automatic-control field of a closed branch: why the power flow would not move it.
void AutoControlRule(const TTRLine& l, std::int8_t& code, std::string& reason) {
  const bool areaAuto =
      (l.pfbs && l.pfbs->BusArea && l.pfbs->BusArea->fAutoXF) || (l.ptbs && l.ptbs->BusArea && l.ptbs->BusArea->fAutoXF);
  if (l.pxf && (l.btype == kXFTypeLTC || l.btype == kXFTypeMvar)) {
    if (!TTavSolutionOptions::getEnableLTCControl())
      return Set(code, reason, -1, "LTC transformer control is disabled in the Case Power Flow Solution Options");
    if (!areaAuto) Set(code, reason, -1, "LTC transformer control is disabled for transformer's area");
  } else if (l.pxf && l.btype == kXFTypePhase) {
    if (!TTavSolutionOptions::getEnablePSControl())
      return Set(code, reason, -1, "Phase shifter control is disabled in the Case Power Flow Solution Options");
    const TXFormerLocalControlMode mode = l.pxf->GetLocalControlMode();
    if (mode != xflcmOPF && !areaAuto)
      Set(code, reason, -1, "XF Auto control is disabled for transformer's area");
    else if (mode == xflcmOPF && !(l.pfbs && l.pfbs->BusArea && l.pfbs->BusArea->fOPFXFPhase))
      // The OPF's own switch for phase shifters joins with the OPF options.
      Set(code, reason, -1, "OPF Phase shifter control is disabled for transformer's area");
  } else {
    Set(code, reason, -1, "Transformer is modeled as a fixed tap (i.e., not an LTC or phase shifter)");
  }
}
}  // namespace

std::int8_t TTRLine::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                     std::string& reason) const {
  std::int8_t code = TPSElement::GetFieldEnabled(context, field, location, reason);
  if (code == 2 || ((code == 0 || code == -1) && !reason.empty())) return code;
  if (UsesBaseCase(*this, context)) {
    code = static_cast<std::int8_t>(BaseCaseStatus(*this));
  } else if (FullyOpen()) {
    code = 0;
  } else if (field == ksfield::XFAuto) {
    AutoControlRule(*this, code, reason);
  }
  if ((code == 0 || code == -1) && reason.empty()) reason = "Line not in-service";
  for (const auto& r : kEnabledRules)
    if (r.field == field) r.rule(*this, location, code, reason);
  return code;
}

// ---- Filters, sorting and data maintainers

namespace {
bool EndPassesDisplayFilter(const TBus* b) {
  if (!b) return false;
  if (b->BusArea && !b->BusArea->DisplayFilter()) return false;
  return !(b->BusZone && !b->BusZone->DisplayFilter());
}
}  // namespace

bool TTRLine::DisplayFilter() const {
  const bool from = EndPassesDisplayFilter(pfbs), to = EndPassesDisplayFilter(ptbs);
  const bool ends = BranchDisplayFilterEitherEnd() ? from || to : from && to;
  return ends && OwnerDisplayFilter();
}
void TTRLine::setPreFilter(bool value) {
  TPSElement::setPreFilter(value);
  if (pfbs) pfbs->setPreFilter(value);
  if (ptbs) ptbs->setPreFilter(value);
  OwnerSetDisplayFilter();
}

int TTRLine::Compare(const TTRLine& left, const TTRLine& right) {
  const std::int32_t lf = left.pfbs ? left.pfbs->fnum : 0, rf = right.pfbs ? right.pfbs->fnum : 0;
  if (lf != rf) return lf < rf ? -1 : 1;
  const std::int32_t lt = left.ptbs ? left.ptbs->fnum : 0, rt = right.ptbs ? right.ptbs->fnum : 0;
  if (lt != rt) return lt < rt ? -1 : 1;
  const int c = left.circuit.compare(right.circuit);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The equivalencing options name their own circuit once they exist; the fixed marks stand.
bool TTRLine::HasEquivalentLineID() const { return IsEquivalentCircuitID(circuit, std::string()); }

TKsObject* TTRLine::GetDataMaintainerUsed(std::string& theDescription) const {
  theDescription.clear();
  if (xf3w) {
    TKsObject* dm = xf3w->GetDataMaintainerUsed(theDescription);
    const std::string name = "3WXFormer";
    theDescription = theDescription.empty() ? name : name + ">" + theDescription;
    return dm;
  }
  TKsObject* own = TPSElement::GetDataMaintainerUsed(theDescription);
  if (own || !GetDataMaintainerInherit()) return own;
  TBus* const order[2] = {FromEndMetered ? ptbs : pfbs, FromEndMetered ? pfbs : ptbs};
  for (TBus* b : order) {
    if (!b || b->GetDataMaintainerInheritBlock()) continue;
    std::string d;
    if (TKsObject* dm = b->GetDataMaintainerUsed(d)) {
      theDescription = (b == pfbs ? "From_Bus>" : "To_Bus>") + d;
      return dm;
    }
  }
  theDescription.clear();
  return nullptr;
}
