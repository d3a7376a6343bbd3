// The field tables of super areas and of their membership records: control, dispatch and
// OPF settings, totals over the member areas, and each member's participation factor.
#include <cmath>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TSuperArea;

void MarkModified(TItem& s) {
  if (s.ThePS != nullptr) s.ThePS->fCaseModified = true;
}
double PB() { return GetSystemMVABaseInPowerUnits(); }

std::string NameOf(const TItem& s) { return s.fname; }
std::int32_t AreaCount(const TItem& s) { return s.Count(); }
std::int32_t IslandCount(const TItem& s) { return static_cast<std::int32_t>(s.fViableIslands.size()); }

template <bool TItem::*M>
bool Flag(const TItem& s) {
  return s.*M;
}
template <bool TItem::*M>
void SetFlag(TItem& s, bool value) {
  s.*M = value;
  MarkModified(s);
}
bool ScaleMe(const TItem& s) { return s.fScaleMe; }
// The members follow the super area's scaling flag, down to their buses.
void SetScaleMe(TItem& s, bool value) {
  s.fScaleMe = value;
  for (int i = 0; i < s.Count(); ++i)
    if (TArea* a = s.GetArea(i)) {
      a->fScaleMe = value;
      a->SetScaleMeForBuses();
    }
  MarkModified(s);
}

// AGC: location 0 the control status, location 1 whether the areas' participation factors are used.
std::string AGCText(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& s = static_cast<const TItem&>(o);
  if (loc == 0) return TArea::ClassControlStatusS(s.ControlStatus);
  if (loc == 1) return BoolToYesNo(s.fUseAreaPartFactors);
  return {};
}
bool PutAGC(TKsObject& o, std::int32_t loc, const std::string& text) {
  auto& s = static_cast<TItem&>(o);
  if (loc == 1) {
    s.fUseAreaPartFactors = TextToBoolean(text);
  } else if (loc == 0) {
    const std::string t = UpperCase(Trim(text));
    if (t.empty()) return true;
    TAreaControl next;
    switch (t[0]) {
      case 'A': next = acASlack; break;
      case 'E': next = acED; break;
      case 'O': next = t.size() > 1 && t[1] == 'P' ? acOPF : acNoControl; break;
      case 'P': next = acPFactor; break;
      default: return true;
    }
    s.ControlStatus = next;
    if (s.fSetOffControlDueToIslanding) {
      s.fSetOffControlDueToIslanding = false;
      s.PreIslandControlStatus = next;
    }
  } else {
    return true;
  }
  MarkModified(s);
  return true;
}

double Tolerance(const TItem& s) { return static_cast<double>(s.fTolerance) * PB(); }
void SetTolerance(TItem& s, double value) {
  const double pb = PB();
  if (pb == 0) return;
  s.fTolerance = static_cast<float>(value / pb);
  MarkModified(s);
}

// Totals over the member areas; blank when they hold no generator.
bool HasGens(const TKsObject& o, std::int32_t) {
  const auto& s = static_cast<const TItem&>(o);
  std::vector<TGen*> gens;
  for (int i = 0; i < s.Count(); ++i)
    if (TArea* a = s.GetArea(i)) {
      a->BGGetListOfGens(gens, false, false);
      if (!gens.empty()) return true;
    }
  return false;
}
double GenMW(const TItem& s) { return static_cast<double>(const_cast<TItem&>(s).Generation(ptP, true)) * PB(); }
double GenMvar(const TItem& s) { return static_cast<double>(const_cast<TItem&>(s).Generation(ptQ, true)) * PB(); }

// Lambda: on ED the dispatch lambda per MWh, on OPF the marginal cost; off control none.
bool LambdaValid(const TKsObject& o, std::int32_t) {
  const auto& s = static_cast<const TItem&>(o);
  return s.ControlStatus == acED || s.ControlStatus == acOPF;
}
double LambdaValue(const TKsObject& o, std::int32_t loc, bool& valid) {
  const auto& s = static_cast<const TItem&>(o);
  valid = LambdaValid(o, loc);
  if (s.ControlStatus == acED) {
    const double base = GetSystemMVABase();
    return base != 0 ? s.lambda / base : 0;
  }
  return valid ? s.fMWMarginalCost : 0;
}
std::string LambdaText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  const double v = LambdaValue(o, loc, valid);
  return valid ? FloatToStrWidth(v, digits, rod) : std::string("Off ED");
}
bool PutLambda(TKsObject& o, std::int32_t loc, const std::string& text) {
  auto& s = static_cast<TItem&>(o);
  bool valid = false;
  const double x = StrToFloatDefault(text, LambdaValue(o, loc, valid));
  if (s.ControlStatus != acOPF) s.lambda = static_cast<float>(x * GetSystemMVABase());
  if (s.ControlStatus != acED) s.fMWMarginalCost = static_cast<float>(x);
  MarkModified(s);
  return true;
}
bool OnOPF(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).ControlStatus == acOPF; }
float MarginalCost(const TItem& s) { return s.fMWMarginalCost; }
void SetMarginalCost(TItem& s, double value) {
  s.fMWMarginalCost = static_cast<float>(value);
  MarkModified(s);
}

std::string Unenforceable(const TItem& s) { return BoolToYesBlank(s.fLPUnenforceableMW); }
void SetUnenforceable(TItem& s, const std::string& text) {
  s.fLPUnenforceableMW = !text.empty() && (text[0] == 'Y' || text[0] == 'y');
  MarkModified(s);
}

constexpr const char* kAGCNames[] = {"AGC", "AreaPartFactUse"};

constexpr TKsFieldRow kSuperAreaRows[] = {
    KsProperty<&NameOf>(ksfield::SAName, "Name").BaseCase(bcfsCustom),
    KsProperty<&IslandCount>(ksfield::BGNIslands, "CountIslands"),
    KsProperty<&AreaCount>(ksfield::SANumAreas, "CountArea"),
    KsProperty<&ScaleMe, &SetScaleMe>(ksfield::SAScale, "Scale").Auth(1000),
    KsCustomField(ksfield::BGAGC, nullptr, SGFieldTypeString, &AGCText, nullptr, &PutAGC)
        .LocationNames(kAGCNames)
        .Auth(1000)
        .BaseCase(bcfsCustom),
    KsProperty<&Tolerance, &SetTolerance>(ksfield::ConvergenceTol, "AGCTolerance")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&GenMW>(ksfield::BGGenMW, "GenMW").Valid(&HasGens).BaseCase(bcfsGeneric),
    KsProperty<&GenMvar>(ksfield::BGGenMVR, "GenMvar").Valid(&HasGens).BaseCase(bcfsGeneric),
    KsProperty<&Flag<&TItem::fEdIncludeLossPF>, &SetFlag<&TItem::fEdIncludeLossPF>>(ksfield::AreaEDIncludeLossPF,
                                                                                   "EconDispIncludeMargLoss")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fLPOPFUseMarginalLosses>, &SetFlag<&TItem::fLPOPFUseMarginalLosses>>(
        ksfield::SALPOPFUseMargLoss, "OPFIncludeMargLoss")
        .Auth(1000),
    KsProperty<&Unenforceable, &SetUnenforceable>(ksfield::AreaLPUnenforceable, "OPFUnenforceable").Auth(10),
    KsCustomField(ksfield::BGLambda, "EconDispLambda", SGFieldTypeSingle, &LambdaText, &LambdaValue, &PutLambda)
        .Auth(10)
        .BaseCase(bcfsGeneric),
    KsProperty<&MarginalCost, &SetMarginalCost>(ksfield::OPFAreaMWMC, "OPFMargCostACE")
        .Valid(&OnOPF)
        .Auth(10)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsProperty<&Flag<&TItem::fTimeDomainSelected>, &SetFlag<&TItem::fTimeDomainSelected>>(ksfield::TimeDomainSelected,
                                                                                         "TimeStepSelected")
        .Auth(1000),
    KsProperty<&Flag<&TItem::fUCInclude>, &SetFlag<&TItem::fUCInclude>>(ksfield::GenUCInclude, nullptr).Auth(1000),
};

// A member record: its area's number and name, and the participation factor.
bool HasArea(const TKsObject& o, std::int32_t) { return static_cast<const TSuperAreaArea&>(o).Area != nullptr; }
std::int32_t MemberNumber(const TSuperAreaArea& m) { return m.Area != nullptr ? m.Area->fnum : 0; }
std::string MemberName(const TSuperAreaArea& m) { return m.Area != nullptr ? m.Area->fname : std::string(); }
float PartFact(const TSuperAreaArea& m) { return m.AreaParFac; }
void SetPartFact(TSuperAreaArea& m, double value) {
  if (m.Area != nullptr) m.AreaParFac = static_cast<float>(value);
}

constexpr TKsFieldRow kSuperAreaAreaRows[] = {
    KsProperty<&MemberNumber>(ksfield::AreaNum, "AreaNumber").Valid(&HasArea),
    KsProperty<&MemberName>(ksfield::AreaName, "AreaName"),
    KsProperty<&PartFact, &SetPartFact>(ksfield::GenParFac, "PartFact").Valid(&HasArea).Auth(1000).PresentOnBadText(),
};
}  // namespace

KS_CLASS_IMPL(TSuperAreaArea, .Name = "SuperAreaArea", .PrettyName = "Super Area Area", .Fields = kSuperAreaAreaRows)
KS_CLASS_IMPL(TSuperArea, .Name = "SuperArea", .PrettyName = "Super Area", .Path = "Aggregations",
              .Fields = kSuperAreaRows, .Keys = KsKeys({ksfield::SAName, 0}), .SecondaryKeys = KsKeys())

void TSuperArea::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  fieldList.addfield(ksfield::SAName, 0);
  fieldList.addfield(ksfield::BGAGC, 0);
  fieldList.addfield(ksfield::BGAGC, 1);
  fieldList.addfield(ksfield::ConvergenceTol, 0, 8, 4);
  fieldList.addfield(ksfield::AreaEDIncludeLossPF, 0);
  fieldList.addfield(ksfield::SAScale, 0);
  fieldList.addfield(ksfield::TimeDomainSelected, 0);
  fieldList.addfield(ksfield::SALPOPFUseMargLoss, 0);
  fieldList.addfield(ksfield::AreaLPUnenforceable, 0);
  fieldList.addfield(ksfield::BGLambda, 0, 8, 4);
  fieldList.addfield(ksfield::MargCostReference, 0);
  fieldList.addfield(ksfield::MargCostReference, 1);
}
