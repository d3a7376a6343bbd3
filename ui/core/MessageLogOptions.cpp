#include "ui/core/MessageLogOptions.h"

#include "objects/core/KsFieldTable.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogList.h"

namespace {
using TOpt = TMessLogOptions;

// Writes answer the list setter's success; the option grids show the fields' own captions
// whatever the caption file holds.
constexpr TKsFieldRow kRows[] = {
    KsProperty<&TOpt::getDisableLogging, &TOpt::setDisableLogging>(ksfield::LogDisableLogging, "LogDisableLogging")
        .Caption("Disable Logging")
        .Auth(1000)
        .AnswerPut(),
    KsProperty<&TOpt::getMaximumEntries, &TOpt::setMaximumEntries>(ksfield::LogMaxEntries, "LogMaxEntries")
        .Caption("Max Entries")
        .Auth(1000)
        .AnswerPut()
        .PresentOnBadText(),
    KsProperty<&TOpt::getWriteEveryXLines, &TOpt::setWriteEveryXLines>(ksfield::LogAutoWriteEveryXlines,
                                                                       "LogAutoWriteEveryXlines")
        .Caption("Autowrite Every X Lines")
        .Auth(1000)
        .AnswerPut()
        .PresentOnBadText(),
    KsProperty<&TOpt::getTimerIntervalInSeconds, &TOpt::setTimerIntervalInSeconds>(ksfield::LogAutoWriteEveryXSeconds,
                                                                                   "LogAutoWriteEveryXSeconds")
        .WithUnits("s")
        .Caption("Autowrite Every X Seconds")
        .Auth(1000)
        .AnswerPut()
        .PresentOnBadText(),
    KsProperty<&TOpt::getEnableTimedSaving, &TOpt::setEnableTimedSaving>(ksfield::LogAutoEnableAuto, "LogAutoEnableAuto")
        .Caption("Autowrite Enable")
        .Auth(1000)
        .AnswerPut(),
    KsProperty<&TOpt::getSaveFileName, &TOpt::setSaveFileNameField>(ksfield::LogAutoFileName, "LogAutoFileName")
        .Caption("Autowrite Filename")
        .Auth(1000)
        .AnswerPut(),
    KsProperty<&TOpt::getUseTimeStamps, &TOpt::setUseTimeStamps>(ksfield::LogUseTimeStamps, "LogUseTimeStamps")
        .Caption("Log: Use Time Stamps")
        .Auth(1000)
        .AnswerPut(),
};
}  // namespace

KS_CLASS_IMPL(TMessLogOptions, .Name = "MessLog_Options", .Fields = kRows, .RowsOnly = true)

void TMessLogOptions::setSaveFileNameField(const std::string& v) {
  // Blanks keep the file; the field always reports success.
  if (!Trim(v).empty()) setSaveFileName(v);
}

bool TMessLogOptions::getDisableLogging() const { return thelist ? thelist->getDisableLogging() : true; }
bool TMessLogOptions::setDisableLogging(bool v) { return thelist && thelist->setDisableLogging(v); }
std::int32_t TMessLogOptions::getMaximumEntries() const { return thelist ? thelist->getMaximumEntries() : 0; }
bool TMessLogOptions::setMaximumEntries(std::int32_t v) { return thelist && thelist->setMaximumEntries(v); }
std::int32_t TMessLogOptions::getWriteEveryXLines() const { return thelist ? thelist->getWriteEveryXLines() : 0; }
bool TMessLogOptions::setWriteEveryXLines(std::int32_t v) { return thelist && thelist->setWriteEveryXLines(v); }
std::int32_t TMessLogOptions::getTimerIntervalInSeconds() const {
  return thelist ? thelist->getTimerIntervalInSeconds() : 0;
}
bool TMessLogOptions::setTimerIntervalInSeconds(std::int32_t v) {
  return thelist && thelist->setTimerIntervalInSeconds(v);
}
bool TMessLogOptions::getEnableTimedSaving() const { return thelist && thelist->getEnableTimedSaving(); }
bool TMessLogOptions::setEnableTimedSaving(bool v) { return thelist && thelist->setEnableTimedSaving(v); }
std::string TMessLogOptions::getSaveFileName() const { return thelist ? thelist->getSaveFileName() : std::string(); }
bool TMessLogOptions::setSaveFileName(const std::string& v) { return thelist && thelist->setSaveFileName(v); }
bool TMessLogOptions::getUseTimeStamps() const { return thelist ? thelist->getUseTimeStamps() : true; }
bool TMessLogOptions::setUseTimeStamps(bool v) { return thelist && thelist->setUseTimeStamps(v); }
