// The message log's settings as an option set (the message-log analysis's): every field reads and
// writes the attached log list, so auxiliary files, option grids and automation clients
// change the log by field.
#pragma once

#include "objects/options/ApplicationOptions.h"

class TCircularListBoxGeneric;

class TMessLogOptions : public TApplicationOptions {
 public:
  struct TClass : TApplicationOptions::TClass {
    using TApplicationOptions::TClass::TClass;
    std::string objectName() const override { return "MessLog_Options"; }
    // Only the log's own fields are available.
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
  };
  KS_CLASS(TMessLogOptions, TApplicationOptions)
 public:
  // The list whose settings the fields are (not owned); null when no log list is attached.
  TCircularListBoxGeneric* thelist = nullptr;

  // Writes of these fields answer the list setter's success (false without a list).
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;

  // The list's settings; without a list the getters answer the defaults below and the
  // setters fail.
  bool getDisableLogging() const;  // true without a list
  bool setDisableLogging(bool theVal);
  std::int32_t getMaximumEntries() const;
  bool setMaximumEntries(std::int32_t theVal);
  std::int32_t getWriteEveryXLines() const;
  bool setWriteEveryXLines(std::int32_t theVal);
  std::int32_t getTimerIntervalInSeconds() const;
  bool setTimerIntervalInSeconds(std::int32_t theVal);
  bool getEnableTimedSaving() const;
  bool setEnableTimedSaving(bool theVal);
  std::string getSaveFileName() const;
  bool setSaveFileName(const std::string& theVal);
  bool getUseTimeStamps() const;  // true without a list
  bool setUseTimeStamps(bool theVal);
};
