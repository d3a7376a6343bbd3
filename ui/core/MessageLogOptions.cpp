#include "ui/core/MessageLogOptions.h"

#include "foundation/math/NumberFormat.h"
#include "foundation/math/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogList.h"

namespace {

// Field numbers of the log settings.
constexpr TSGFieldType fDisableLogging = 1006, fMaxEntries = 1007, fWriteEveryXLines = 1008,
                       fSeconds = 1009, fEnableAuto = 1010, fFileName = 1011, fUseTimeStamps = 1678;

const TMessLogOptions& Opt(const TKsObject& o) { return static_cast<const TMessLogOptions&>(o); }
TMessLogOptions& Opt(TKsObject& o) { return static_cast<TMessLogOptions&>(o); }

std::string YesNo(bool v) { return v ? "YES" : "NO "; }

template <bool (TMessLogOptions::*Get)() const>
std::string BoolText(const TKsObject& o, std::int32_t, int, int) {
  return YesNo((Opt(o).*Get)());
}
template <bool (TMessLogOptions::*Set)(bool)>
bool BoolPut(TKsObject& o, std::int32_t, const std::string& s) {
  return (Opt(o).*Set)(TextToBoolean(s));
}
template <bool (TMessLogOptions::*Get)() const>
double BoolValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return (Opt(o).*Get)() ? 1 : 0;
}

template <std::int32_t (TMessLogOptions::*Get)() const>
std::string IntText(const TKsObject& o, std::int32_t, int digits, int) {
  return IntToStrWidth((Opt(o).*Get)(), digits);
}
template <std::int32_t (TMessLogOptions::*Get)() const, bool (TMessLogOptions::*Set)(std::int32_t)>
bool IntPut(TKsObject& o, std::int32_t, const std::string& s) {
  TMessLogOptions& opt = Opt(o);
  return (opt.*Set)(StrToIntDefault(s, (opt.*Get)()));  // text that is no integer keeps the value
}
template <std::int32_t (TMessLogOptions::*Get)() const>
double IntValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return (Opt(o).*Get)();
}

std::string FileNameText(const TKsObject& o, std::int32_t, int, int) { return Opt(o).getSaveFileName(); }
bool FileNamePut(TKsObject& o, std::int32_t, const std::string& s) {
  // Blanks keep the file; the field always reports success.
  if (!Trim(s).empty()) Opt(o).setSaveFileName(s);
  return true;
}

constexpr TKsFieldRow YesNoRow(TKsFieldRow r) {
  r.Choices = KsYesNoChoices;
  r.ChoiceCount = 2;
  return r;
}

constexpr TKsFieldRow kRows[] = {
    YesNoRow(KsCustomField(fDisableLogging, "LogDisableLogging", SGFieldTypeString,
                           &BoolText<&TMessLogOptions::getDisableLogging>,
                           &BoolValue<&TMessLogOptions::getDisableLogging>,
                           &BoolPut<&TMessLogOptions::setDisableLogging>))
        .Auth(1000),
    KsCustomField(fMaxEntries, "LogMaxEntries", SGFieldTypeInteger, &IntText<&TMessLogOptions::getMaximumEntries>,
                  &IntValue<&TMessLogOptions::getMaximumEntries>,
                  &IntPut<&TMessLogOptions::getMaximumEntries, &TMessLogOptions::setMaximumEntries>)
        .Auth(1000),
    KsCustomField(fWriteEveryXLines, "LogAutoWriteEveryXlines", SGFieldTypeInteger,
                  &IntText<&TMessLogOptions::getWriteEveryXLines>, &IntValue<&TMessLogOptions::getWriteEveryXLines>,
                  &IntPut<&TMessLogOptions::getWriteEveryXLines, &TMessLogOptions::setWriteEveryXLines>)
        .Auth(1000),
    KsCustomField(fSeconds, "LogAutoWriteEveryXSeconds", SGFieldTypeInteger,
                  &IntText<&TMessLogOptions::getTimerIntervalInSeconds>,
                  &IntValue<&TMessLogOptions::getTimerIntervalInSeconds>,
                  &IntPut<&TMessLogOptions::getTimerIntervalInSeconds, &TMessLogOptions::setTimerIntervalInSeconds>)
        .Auth(1000)
        .WithUnits("s"),
    YesNoRow(KsCustomField(fEnableAuto, "LogAutoEnableAuto", SGFieldTypeString,
                           &BoolText<&TMessLogOptions::getEnableTimedSaving>,
                           &BoolValue<&TMessLogOptions::getEnableTimedSaving>,
                           &BoolPut<&TMessLogOptions::setEnableTimedSaving>))
        .Auth(1000),
    KsCustomField(fFileName, "LogAutoFileName", SGFieldTypeString, &FileNameText, nullptr, &FileNamePut).Auth(1000),
    YesNoRow(KsCustomField(fUseTimeStamps, "LogUseTimeStamps", SGFieldTypeString,
                           &BoolText<&TMessLogOptions::getUseTimeStamps>, &BoolValue<&TMessLogOptions::getUseTimeStamps>,
                           &BoolPut<&TMessLogOptions::setUseTimeStamps>))
        .Auth(1000),
};

bool IsLogField(TSGFieldType field) {
  for (const TKsFieldRow& r : kRows)
    if (r.Field == field) return true;
  return false;
}

// The fields' own captions: the option grids show these whatever the caption file holds.
struct TLogFieldCaption {
  TSGFieldType field;
  const char* caption;
};
constexpr TLogFieldCaption kCaptions[] = {
    {fDisableLogging, "Disable Logging"},
    {fMaxEntries, "Max Entries"},
    {fWriteEveryXLines, "Autowrite Every X Lines"},
    {fSeconds, "Autowrite Every X Seconds"},
    {fEnableAuto, "Autowrite Enable"},
    {fFileName, "Autowrite Filename"},
    {fUseTimeStamps, "Log: Use Time Stamps"},
};

}  // namespace

KS_CLASS_IMPL(TMessLogOptions, .Fields = kRows)

std::string TMessLogOptions::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                     std::int32_t& MaxBusLoc, IKsDataModel*) const {
  MaxBusLoc = 0;
  if (location != 0) return std::string();
  for (const TLogFieldCaption& c : kCaptions)
    if (c.field == field) return c.caption;
  return std::string();
}

bool TMessLogOptions::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                              std::int32_t location) {
  if (IsLogField(field)) {
    if (location != 0) return false;
    for (const TKsFieldRow& r : kRows)
      if (r.Field == field) return r.Put(*this, location, value);
  }
  return TApplicationOptions::PutData(field, value, header, location);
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
