#include "objects/options/ScheduleOptions.h"

#include <cmath>
#include <cstdio>

#include "foundation/numtext/DateTimeText.h"
#include "objects/core/KsObjectText.h"

namespace {
// ---- Unit commitment
using RU = TUCDefaults;
const TUCDefaults kUCFactory{60, 0.1f, 20, 0.04f, true, true};
constexpr TKsFieldRow kUCRows[] = {
    OptField<&RU::UCTimeStep, &TUCOptions::setUCTimeStep>(ksfield::TimeStep, nullptr),
    OptField<&RU::UCLambdaTolerance, &TUCOptions::setUCLambdaTolerance>(ksfield::UCLambdaTolerance, nullptr),
    OptField<&RU::UCMaxItr, &TUCOptions::setUCMaxItr>(ksfield::UCMaxItr, nullptr),
    OptField<&RU::UCDualityGapTol, &TUCOptions::setUCDualityGapTol>(ksfield::UCDualityGapTol, nullptr),
    OptField<&RU::UCStoreTPGenProfit>(ksfield::UCStoreTPGenProfit, nullptr),
    OptField<&RU::UCStoreTPGenMW>(ksfield::UCStoreTPGenMW, nullptr),
};

// ---- Limit monitoring
constexpr TKsFieldRow kLimMonRows[] = {OptField<&TLimMonDefaults::NoRadial>(ksfield::LMS_IgnoreRadial, nullptr)};

// ---- Scheduled actions
using RS = TScheduledActionsDefaults;
using S = TScheduledActionsOptions;
template <TDateTime RS::*M>
std::string DateTimeText(int, int) {
  const detail::TDateParts p = detail::DecodeDateTime(RS::Live.*M);
  char text[64];
  std::snprintf(text, sizeof text, "%.2d/%.2d/%.4d %.2d:%.2d", p.month, p.day, p.year, p.hour, p.minute);
  return text;
}
template <TDateTime RS::*M>
bool DateTimePut(const std::string& text, std::string& msg) {
  TDateTime dt = 0;
  if (TryStrToDateTime(ks_detail::Trim(text), dt)) {
    RS::Live.*M = dt;
    return true;
  }
  // A text that is no date-time is refused and the stored time kept (it is not overwritten
  // with a time before year 1).
  msg = text + " is not a recognized datetime format.";
  return false;
}

// Numbers in their unit; text that is no number is refused (nothing changes).
std::string ResolutionText(int width, int decimals) { return FloatToStrWidth(S::ResolutionInUnit(), width, decimals); }
bool ResolutionPut(const std::string& text, std::string&) {
  bool ok = false;
  const double v = StrToFloatDefOk(text, 0, ok);
  if (ok) S::SetResolutionInUnit(v);
  return ok;
}
std::string AnimationText(int width, int decimals) { return FloatToStrWidth(S::AnimationInUnit(), width, decimals); }
bool AnimationPut(const std::string& text, std::string&) {
  bool ok = false;
  const double v = StrToFloatDefOk(text, 0, ok);
  if (ok) S::SetAnimationInUnit(v);
  return ok;
}
int UnitOf(const std::string& text) {
  const std::string key = TrimUpperOption(text);
  return key == "SECONDS" ? 0 : key == "MINUTES" ? 1 : key == "HOURS" ? 2 : 3;
}
// A new unit keeps the number shown, so the stored duration changes.
std::string ResolutionUnitText(int, int) { return S::UnitText(RS::Live.ResolutionUnit); }
bool ResolutionUnitPut(const std::string& text, std::string&) {
  const double shown = S::ResolutionInUnit();
  RS::Live.ResolutionUnit = static_cast<std::uint8_t>(UnitOf(text));
  S::SetResolutionInUnit(shown);
  return true;
}
std::string AnimationUnitText(int, int) { return S::UnitText(RS::Live.AnimationUnit); }
bool AnimationUnitPut(const std::string& text, std::string&) {
  const double shown = S::AnimationInUnit();
  RS::Live.AnimationUnit = static_cast<std::uint8_t>(UnitOf(text));
  S::SetAnimationInUnit(shown);
  return true;
}
constexpr std::string_view kResolutionUnits[] = {"Minutes", "Hours", "Days"};
constexpr std::string_view kAnimationUnits[] = {"Seconds", "Minutes"};

constexpr TKsFieldRow kSARows[] = {
    OptCustom<&DateTimeText<&RS::StartTime>, &DateTimePut<&RS::StartTime>>(ksfield::SAStartTime, "StartTime"),
    OptCustom<&DateTimeText<&RS::EndTime>, &DateTimePut<&RS::EndTime>>(ksfield::SAEndTime, "EndTime"),
    OptCustom<&DateTimeText<&RS::ViewTime>, &DateTimePut<&RS::ViewTime>>(ksfield::SAViewTime, "ViewTime"),
    OptCustom<&ResolutionText, &ResolutionPut>(ksfield::SAResolution, "ResolutionValue", SGFieldTypeSingle),
    OptCustom<&ResolutionUnitText, &ResolutionUnitPut>(ksfield::SAResolutionUnits, "ResolutionUnit")
        .Choices(kResolutionUnits),
    OptCustom<&AnimationText, &AnimationPut>(ksfield::SAAnimation, "AnimationValue", SGFieldTypeSingle),
    OptCustom<&AnimationUnitText, &AnimationUnitPut>(ksfield::SAAnimationUnits, "AnimationUnit")
        .Choices(kAnimationUnits),
    OptField<&RS::ApplyActions>(ksfield::SAApplyActions, "ApplyActions"),
    OptField<&RS::ApplyUseNormalStatus>(ksfield::SAUseNormal, "ApplyUseNormalStatus"),
    OptField<&RS::ApplyResolution>(ksfield::SAApplyWindow, "ApplyResolution"),
    OptField<&RS::IncludeDisconnectsNormalStatus>(ksfield::IncludeNormallyOpen, "IncludeDisconnectsNormalStatus"),
    OptField<&RS::IdentifyBreakers>(ksfield::SAIdentifyBreakers, nullptr),
    OptField<&RS::EvaluateManually>(ksfield::SAEvaluateManually, nullptr),
    OptField<&RS::DeleteAddedExtra>(ksfield::SADeleteAddedExtra, nullptr),
};
}  // namespace

KS_OPTIONS_CLASS_IMPL(TUCOptions, TUCDefaults, {}, .Fields = kUCRows)
KS_OPTIONS_CLASS_IMPL(TLimMonOptions, TLimMonDefaults, {}, .Fields = kLimMonRows)
KS_OPTIONS_CLASS_IMPL(TScheduledActionsOptions, TScheduledActionsDefaults, {}, .Name = "ScheduledActions_Options",
                      .Fields = kSARows)

// ---- Unit commitment
void TUCOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  R::Live = kUCFactory;
}
bool TUCOptions::setUCTimeStep(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.UCTimeStep, v, v >= 1, msg, "Timestep must be great than zero");
}
bool TUCOptions::setUCLambdaTolerance(double v, std::string& msg) {
  return SetChecked(R::Live.UCLambdaTolerance, v, v > 0, msg, "Lambda tolerance must be great than zero");
}
bool TUCOptions::setUCMaxItr(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.UCMaxItr, v, v >= 1, msg, "Maximum iterations must be great than zero");
}
bool TUCOptions::setUCDualityGapTol(double v, std::string& msg) {
  return SetChecked(R::Live.UCDualityGapTol, v, v > 0, msg, "Duality gap tolerance must be great than zero");
}

// ---- Scheduled actions
void TScheduledActionsOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  detail::TDateParts today = detail::NowParts();
  today.hour = today.minute = today.second = today.millisecond = 0;
  const TDateTime midnight = detail::PartsToDateTime(today);
  R::Live.StartTime = R::Live.ViewTime = midnight;
  R::Live.EndTime = midnight + 7;
  R::Live.Resolution = 1;
  R::Live.ResolutionUnit = 3;
  R::Live.Animation = 1000;
  R::Live.AnimationUnit = 0;
  R::Live.ApplyActions = R::Live.ApplyUseNormalStatus = R::Live.ApplyResolution = false;
  R::Live.IdentifyBreakers = R::Live.EvaluateManually = R::Live.DeleteAddedExtra = false;
}

void TScheduledActionsOptions::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::SAResolutionUnits) {
    R::Live.ResolutionUnit = R::Live.ResolutionUnit == 3 ? 1 : R::Live.ResolutionUnit == 1 ? 2 : 3;
  } else if (field == ksfield::SAAnimationUnits) {
    R::Live.AnimationUnit = R::Live.AnimationUnit == 0 ? 1 : 0;
  } else {
    inherited::ToggleToNext(field, location);
  }
}

double TScheduledActionsOptions::ResolutionInUnit() {
  switch (R::Live.ResolutionUnit) {
    case 1: return R::Live.Resolution * 1440;
    case 2: return R::Live.Resolution * 24;
    default: return R::Live.Resolution;
  }
}
void TScheduledActionsOptions::SetResolutionInUnit(double v) {
  switch (R::Live.ResolutionUnit) {
    case 1: R::Live.Resolution = v / 1440; break;
    case 2: R::Live.Resolution = v / 24; break;
    case 3: R::Live.Resolution = v; break;
    default:
      R::Live.Resolution = v;
      R::Live.ResolutionUnit = 3;
  }
}
double TScheduledActionsOptions::AnimationInUnit() {
  return R::Live.AnimationUnit == 1 ? R::Live.Animation / 60000.0 : R::Live.Animation / 1000.0;
}
void TScheduledActionsOptions::SetAnimationInUnit(double v) {
  if (R::Live.AnimationUnit != 1) R::Live.AnimationUnit = 0;
  const double ms = std::round(v * (R::Live.AnimationUnit == 1 ? 60000.0 : 1000.0));
  R::Live.Animation = std::isfinite(ms) && std::fabs(ms) < 2e9 ? static_cast<std::int32_t>(ms) : R::Live.Animation;
}
std::string TScheduledActionsOptions::UnitText(int unit) {
  constexpr const char* kUnits[] = {"Seconds", "Minutes", "Hours", "Days"};
  return unit >= 0 && unit < 4 ? kUnits[unit] : "";
}
