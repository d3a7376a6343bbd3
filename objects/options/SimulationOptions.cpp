#include "objects/options/SimulationOptions.h"

namespace {
using RS = TTavSimulationDefaults;
using S = TTavSimulationOptions;
using RM = TTavMiscDefaults;
using M = TTavMiscOptions;

const RS kSimulationFactory{
    .StartTime = 0, .CurrentTime = 0, .EndTime = 86399, .StartDay = 0, .CurrentDay = 0, .EndDay = 0,
    .NeverEnds = true, .SpeedUp = 60, .FixedTimeStep = false, .BlocksTransactions = 0.5f, .RampTime = 600,
    .CostUnservedEnergy = 0, .UseTapDelays = true, .TapDelay = 30, .SysNominalFrequency = 60,
    .TSBFileAutoLoad = true, .TSBFileUpdateDefault = true, .TSBFileDefault = {}, .TSBAutoRun = false,
    .TimeStepCSVFileDefault = {}};

const RM kMiscFactory{.TemplateSchedules = false, .TemplateCaseInfoCust = true, .TemplateCaseOptions = true,
                      .UseDefaultTemplate = false, .TemplateDefCaseTemp = {}, .TemplateDefAuxFile = {},
                      .EnforceRampLimits = false, .AutoOpenOverheated = false, .HighlightLimitViol = false,
                      .HighColor = 16711680, .LowColor = 255};

bool IsWeekTime(double t) { return t >= 0 && t < SecondsPerWeek; }
bool IsDay(std::int32_t d) { return d >= 0 && d <= 6; }

constexpr TKsFieldRow kSimulationRows[] = {
    OptField<&RS::StartTime, &S::setStartTime>(ksfield::StartTime, nullptr),
    OptField<&RS::CurrentTime, &S::setCurrentTime>(ksfield::CurrentTime, nullptr),
    OptField<&RS::EndTime, &S::setEndTime>(ksfield::EndTime, nullptr),
    OptField<&RS::StartDay, &S::setStartDay>(ksfield::StartDay, nullptr),
    OptField<&RS::CurrentDay, &S::setCurrentDay>(ksfield::CurrentDay, nullptr),
    OptField<&RS::EndDay, &S::setEndDay>(ksfield::EndDay, nullptr),
    OptField<&RS::NeverEnds>(ksfield::NeverEnds, nullptr),
    OptField<&RS::SpeedUp, &S::setSpeedUp>(ksfield::TimeSpeedUp, nullptr),
    OptField<&RS::FixedTimeStep>(ksfield::UseFixedTimeStep, nullptr),
    OptField<&RS::BlocksTransactions, &S::setBlocksTransactions>(ksfield::PowerBlockSize, nullptr),
    OptField<&RS::RampTime, &S::setRampTime>(ksfield::TransRampTime, nullptr),
    OptField<&RS::CostUnservedEnergy, &S::setCostUnservedEnergy>(ksfield::CostUnservedEnergy, nullptr),
    OptField<&RS::UseTapDelays>(ksfield::UseTapDelays, nullptr),
    OptField<&RS::TapDelay, &S::setTapDelay>(ksfield::TapDelay, nullptr),
    OptField<&RS::SysNominalFrequency, &S::setSysNominalFrequency>(ksfield::FreqModel, nullptr),
    OptField<&RS::TSBFileAutoLoad>(ksfield::TSBFileAutoLoad, nullptr),
    OptField<&RS::TSBFileUpdateDefault>(ksfield::TSBFileUpdateDefault, nullptr),
    OptField<&RS::TSBFileDefault, &S::setTSBFileDefault>(ksfield::TSBFileDefault, nullptr),
    OptField<&RS::TSBAutoRun>(ksfield::TSBAutoRun, nullptr),
};

constexpr TKsFieldRow kMiscRows[] = {
    OptField<&RM::TemplateSchedules, &M::setTemplateSchedules>(ksfield::SaveSchedToKSV, nullptr),
    OptField<&RM::TemplateCaseInfoCust>(ksfield::SaveCaseInfoToKSV, nullptr),
    OptField<&RM::TemplateCaseOptions>(ksfield::SaveOptionstoKSV, nullptr),
    OptField<&RM::UseDefaultTemplate>(ksfield::UseDefaultKSV, nullptr),
    OptField<&RM::TemplateDefCaseTemp>(ksfield::DefaultKSV, nullptr),
    OptField<&RM::TemplateDefAuxFile>(ksfield::TemplateAuxDataFile, nullptr),
    OptField<&RM::EnforceRampLimits>(ksfield::EnforceRampLimits, nullptr),
};
// The misc fields are read and written by field but never offered to grids and files.
constexpr TSGFieldTypeRec kMiscHidden[] = {
    {ksfield::SaveSchedToKSV, -1}, {ksfield::SaveCaseInfoToKSV, -1},   {ksfield::SaveOptionstoKSV, -1},
    {ksfield::UseDefaultKSV, -1},  {ksfield::DefaultKSV, -1},          {ksfield::TemplateAuxDataFile, -1},
    {ksfield::EnforceRampLimits, -1}};
constexpr TOptionClassInfo kMiscInfo{{}, kMiscHidden, {}};
}  // namespace

KS_OPTIONS_CLASS_IMPL(TTavSimulationOptions, TTavSimulationDefaults, {}, .Name = "Tav_Simulation_Options",
                      .Fields = kSimulationRows)
KS_OPTIONS_CLASS_IMPL(TTavMiscOptions, TTavMiscDefaults, kMiscInfo, .Name = "Tav_Misc_Options", .Fields = kMiscRows)

const TTavSimulationDefaults& TTavSimulationOptions::Factory() { return kSimulationFactory; }

void TTavSimulationOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&RS::StartTime, &RS::EndTime, &RS::StartDay, &RS::NeverEnds, &RS::SpeedUp,
                          &RS::FixedTimeStep, &RS::RampTime, &RS::CostUnservedEnergy, &RS::UseTapDelays,
                          &RS::TapDelay, &RS::SysNominalFrequency, &RS::TSBFileAutoLoad, &RS::TSBFileUpdateDefault,
                          &RS::TSBFileDefault, &RS::TSBAutoRun>(RS::Live, kSimulationFactory);
}

void TTavSimulationOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&RS::CurrentTime, &RS::CurrentDay, &RS::EndDay, &RS::BlocksTransactions>(
      RS::Live, kSimulationFactory);
}

bool TTavSimulationOptions::setStartTime(double v, std::string& msg) {
  return SetChecked(RS::Live.StartTime, v, IsWeekTime(v), msg, "Invalid Start Time");
}
bool TTavSimulationOptions::setCurrentTime(double v, std::string& msg) {
  return SetChecked(RS::Live.CurrentTime, v, IsWeekTime(v), msg, "Invalid Current Time");
}
bool TTavSimulationOptions::setEndTime(double v, std::string& msg) {
  return SetChecked(RS::Live.EndTime, v, IsWeekTime(v), msg, "Invalid End Time");
}
bool TTavSimulationOptions::setStartDay(std::int32_t v, std::string& msg) {
  return SetChecked(RS::Live.StartDay, v, IsDay(v), msg, std::to_string(v) + " not a valid Starting Day setting");
}
bool TTavSimulationOptions::setCurrentDay(std::int32_t v, std::string& msg) {
  return SetChecked(RS::Live.CurrentDay, v, IsDay(v), msg, std::to_string(v) + " not a valid Current Day setting");
}
bool TTavSimulationOptions::setEndDay(std::int32_t v, std::string& msg) {
  return SetChecked(RS::Live.EndDay, v, IsDay(v), msg, std::to_string(v) + " not a valid End Day setting");
}
bool TTavSimulationOptions::setSpeedUp(double v, std::string& msg) {
  return SetChecked(RS::Live.SpeedUp, v, v > 0, msg, "Simulation Speedup value must be greater than 0");
}
bool TTavSimulationOptions::setBlocksTransactions(double v, std::string& msg) {
  return SetChecked(RS::Live.BlocksTransactions, v, v > 0, msg, "Blocks for Transactions must be greater than 0");
}
bool TTavSimulationOptions::setRampTime(double v, std::string& msg) {
  return SetChecked(RS::Live.RampTime, v, v >= 0, msg, "Transaction Ramp time cannot be negative");
}
bool TTavSimulationOptions::setCostUnservedEnergy(double v, std::string& msg) {
  return SetChecked(RS::Live.CostUnservedEnergy, v, v >= 0, msg, "Cost of Unserved Energy cannot be negative");
}
bool TTavSimulationOptions::setTapDelay(double v, std::string& msg) {
  return SetChecked(RS::Live.TapDelay, v, v >= 0, msg, "Tap Delay cannot be negative");
}
bool TTavSimulationOptions::setSysNominalFrequency(double v, std::string& msg) {
  return SetChecked(RS::Live.SysNominalFrequency, v, v > 0, msg, "System frequency must be greater than 0");
}
bool TTavSimulationOptions::setTSBFileDefault(const std::string& v, std::string& msg) {
  RS::Live.TSBFileDefault = v;
  msg.clear();
  return true;
}
bool TTavSimulationOptions::setTimeStepCSVFileDefault(const std::string& v, std::string& msg) {
  RS::Live.TimeStepCSVFileDefault = v;
  msg.clear();
  return true;
}

double getSysNominalFrequency() { return RS::Live.SysNominalFrequency; }

// ---- Misc
const TTavMiscDefaults& TTavMiscOptions::Factory() { return kMiscFactory; }

void TTavMiscOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&RM::TemplateSchedules, &RM::TemplateCaseInfoCust, &RM::TemplateCaseOptions,
                          &RM::TemplateDefAuxFile, &RM::EnforceRampLimits, &RM::AutoOpenOverheated,
                          &RM::HighlightLimitViol, &RM::HighColor, &RM::LowColor>(RM::Live, kMiscFactory);
}

void TTavMiscOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&RM::UseDefaultTemplate, &RM::TemplateDefCaseTemp>(RM::Live, kMiscFactory);
}

bool TTavMiscOptions::setTemplateSchedules(bool) {
  RM::Live.TemplateSchedules = false;
  return true;
}
bool TTavMiscOptions::setHighColor(std::int32_t v, std::string& msg) {
  return SetChecked(RM::Live.HighColor, v, v >= 0 && v <= 50331647, msg,
                    std::to_string(v) + " is not within allowed High color range (0 to 50331647)");
}
bool TTavMiscOptions::setLowColor(std::int32_t v, std::string& msg) {
  return SetChecked(RM::Live.LowColor, v, v >= 0 && v <= 50331647, msg,
                    std::to_string(v) + " is not within allowed Low color range (0 to 50331647)");
}
