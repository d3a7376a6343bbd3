// The simulation options (the simulated clock over a seven-day period, speed-up, power
// blocks, tap delays, the cost of unserved energy, the system's nominal frequency and the
// default time-step simulation file) and the miscellaneous options (case templates, ramp
// limits and the highlighting of limit violations).
#pragma once

#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"

// Simulated times count seconds below this (seven days).
constexpr double SecondsPerWeek = 604800;

struct TTavSimulationDefaults {
  static TTavSimulationDefaults Live;
  double StartTime;
  double CurrentTime;
  double EndTime;
  std::int16_t StartDay;
  std::int32_t CurrentDay;
  std::int32_t EndDay;
  bool NeverEnds;
  float SpeedUp;
  bool FixedTimeStep;
  float BlocksTransactions;  // MW
  float RampTime;            // seconds
  float CostUnservedEnergy;
  bool UseTapDelays;
  float TapDelay;  // seconds
  double SysNominalFrequency;  // Hz
  bool TSBFileAutoLoad;
  bool TSBFileUpdateDefault;
  std::string TSBFileDefault;
  bool TSBAutoRun;
  std::string TimeStepCSVFileDefault;
};
inline TTavSimulationDefaults TTavSimulationDefaults::Live{};

class TTavSimulationOptions : public TApplicationOptions {
  KS_CLASS(TTavSimulationOptions, TApplicationOptions)
 public:
  using R = TTavSimulationDefaults;
  static const TTavSimulationDefaults& Factory();

  void initFieldsFromFactory() override;
  void resetCaseSpecificOptions() override;

  KS_OPTION_GET(R, StartTime)
  static bool setStartTime(double value, std::string& msg);
  KS_OPTION_GET(R, CurrentTime)
  static bool setCurrentTime(double value, std::string& msg);
  KS_OPTION_GET(R, EndTime)
  static bool setEndTime(double value, std::string& msg);
  KS_OPTION_GET(R, StartDay)
  static bool setStartDay(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, CurrentDay)
  static bool setCurrentDay(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, EndDay)
  static bool setEndDay(std::int32_t value, std::string& msg);
  KS_OPTION_GETSET(R, NeverEnds)
  KS_OPTION_GET(R, SpeedUp)
  static bool setSpeedUp(double value, std::string& msg);
  KS_OPTION_GETSET(R, FixedTimeStep)
  KS_OPTION_GET(R, BlocksTransactions)
  static bool setBlocksTransactions(double value, std::string& msg);
  KS_OPTION_GET(R, RampTime)
  static bool setRampTime(double value, std::string& msg);
  KS_OPTION_GET(R, CostUnservedEnergy)
  static bool setCostUnservedEnergy(double value, std::string& msg);
  KS_OPTION_GETSET(R, UseTapDelays)
  KS_OPTION_GET(R, TapDelay)
  static bool setTapDelay(double value, std::string& msg);
  KS_OPTION_GET(R, SysNominalFrequency)
  static bool setSysNominalFrequency(double value, std::string& msg);
  KS_OPTION_GETSET(R, TSBFileAutoLoad)
  KS_OPTION_GETSET(R, TSBFileUpdateDefault)
  KS_OPTION_GET(R, TSBFileDefault)
  static bool setTSBFileDefault(const std::string& value, std::string& msg);
  KS_OPTION_GETSET(R, TSBAutoRun)
  KS_OPTION_GET(R, TimeStepCSVFileDefault)
  static bool setTimeStepCSVFileDefault(const std::string& value, std::string& msg);
};

// The system's nominal frequency in Hz.
double getSysNominalFrequency();

struct TTavMiscDefaults {
  static TTavMiscDefaults Live;
  bool TemplateSchedules;
  bool TemplateCaseInfoCust;
  bool TemplateCaseOptions;
  bool UseDefaultTemplate;
  std::string TemplateDefCaseTemp;
  std::string TemplateDefAuxFile;
  bool EnforceRampLimits;
  bool AutoOpenOverheated;
  bool HighlightLimitViol;
  std::int32_t HighColor;
  std::int32_t LowColor;
};
inline TTavMiscDefaults TTavMiscDefaults::Live{};

class TTavMiscOptions : public TApplicationOptions {
  KS_CLASS(TTavMiscOptions, TApplicationOptions)
 public:
  using R = TTavMiscDefaults;
  static const TTavMiscDefaults& Factory();

  void initFieldsFromFactory() override;
  void resetCaseSpecificOptions() override;

  // Saving schedules into a case template is not offered: always false.
  static bool getTemplateSchedules() { return false; }
  static bool setTemplateSchedules(bool value);
  KS_OPTION_GETSET(R, TemplateCaseInfoCust)
  KS_OPTION_GETSET(R, TemplateCaseOptions)
  KS_OPTION_GETSET(R, UseDefaultTemplate)
  KS_OPTION_GETSET(R, TemplateDefCaseTemp)
  KS_OPTION_GETSET(R, TemplateDefAuxFile)
  KS_OPTION_GETSET(R, EnforceRampLimits)
  KS_OPTION_GETSET(R, AutoOpenOverheated)
  KS_OPTION_GETSET(R, HighlightLimitViol)
  KS_OPTION_GET(R, HighColor)
  static bool setHighColor(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, LowColor)
  static bool setLowColor(std::int32_t value, std::string& msg);
};
