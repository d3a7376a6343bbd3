// Unit-commitment, limit-monitoring and scheduled-actions options.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/numtext/DateParts.h"
#include "objects/options/ApplicationOptions.h"

// ---- Unit commitment (every value case-specific)
struct TUCDefaults {
  static TUCDefaults Live;
  std::int32_t UCTimeStep;  // minutes
  float UCLambdaTolerance;
  std::int32_t UCMaxItr;
  float UCDualityGapTol;
  bool UCStoreTPGenProfit, UCStoreTPGenMW;
};
inline TUCDefaults TUCDefaults::Live{};

class TUCOptions : public TApplicationOptions {
  KS_CLASS(TUCOptions, TApplicationOptions)
 public:
  using R = TUCDefaults;
  void resetCaseSpecificOptions() override;
  void initFieldsFromFactory() override { resetCaseSpecificOptions(); }
  KS_OPTION_GET(R, UCTimeStep)
  static bool setUCTimeStep(std::int32_t v, std::string& msg);
  KS_OPTION_GET(R, UCLambdaTolerance)
  static bool setUCLambdaTolerance(double v, std::string& msg);
  KS_OPTION_GET(R, UCMaxItr)
  static bool setUCMaxItr(std::int32_t v, std::string& msg);
  KS_OPTION_GET(R, UCDualityGapTol)
  static bool setUCDualityGapTol(double v, std::string& msg);
  KS_OPTION_GETSET(R, UCStoreTPGenProfit)
  KS_OPTION_GETSET(R, UCStoreTPGenMW)
};

// ---- Limit monitoring
struct TLimMonDefaults {
  static TLimMonDefaults Live;
  bool NoRadial;  // never reset
};
inline TLimMonDefaults TLimMonDefaults::Live{};

class TLimMonOptions : public TApplicationOptions {
  KS_CLASS(TLimMonOptions, TApplicationOptions)
 public:
  static bool getNoRadial() { return TLimMonDefaults::Live.NoRadial; }
  static void setNoRadial(bool v) { TLimMonDefaults::Live.NoRadial = v; }
  // The elements limit monitoring is restricted to (owned; none when not restricted).
  std::unique_ptr<std::vector<TKsObject*>> UseOnlyThese;
};

// ---- Scheduled actions. Units: 0 seconds, 1 minutes, 2 hours, 3 days.
struct TScheduledActionsDefaults {
  static TScheduledActionsDefaults Live;
  TDateTime StartTime, EndTime, ViewTime;
  double Resolution;  // days
  std::uint8_t ResolutionUnit;
  std::int32_t Animation;  // milliseconds
  std::uint8_t AnimationUnit;
  bool ApplyActions, ApplyUseNormalStatus, ApplyResolution, IncludeDisconnectsNormalStatus, IdentifyBreakers,
      EvaluateManually, DeleteAddedExtra;
};
inline TScheduledActionsDefaults TScheduledActionsDefaults::Live{};

class TScheduledActionsOptions : public TApplicationOptions {
  KS_CLASS(TScheduledActionsOptions, TApplicationOptions)
 public:
  using R = TScheduledActionsDefaults;
  // The study window from today, the resolution, animation and their units, and the
  // Booleans except whether normally open disconnects are included.
  void resetCaseSpecificOptions() override;
  void initFieldsFromFactory() override { resetCaseSpecificOptions(); }
  // The resolution unit steps days, minutes, hours, days; the animation unit flips.
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

  // The resolution in a unit; storing in an unknown unit stores days.
  static double ResolutionInUnit();
  static void SetResolutionInUnit(double value);
  static double AnimationInUnit();
  static void SetAnimationInUnit(double value);
  static std::string UnitText(int unit);
};
