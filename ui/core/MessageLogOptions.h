// The message log's settings as an option set of the object model: every field reads and
// writes the attached log list, so auxiliary files, option grids and automation clients
// change the log by field.
#pragma once

#include "objects/options/ApplicationOptions.h"

class TCircularListBoxGeneric;

class TMessLogOptions : public TApplicationOptions {
  KS_CLASS(TMessLogOptions, TApplicationOptions)
 public:
  // The list whose settings the fields are (not owned); null when no log list is attached.
  TCircularListBoxGeneric* thelist = nullptr;

  // Writes of the fields answer the list setter's success (false without a list).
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
  // The file-name field: a blank text keeps the file; always taken.
  void setSaveFileNameField(const std::string& theVal);
  bool getUseTimeStamps() const;  // true without a list
  bool setUseTimeStamps(bool theVal);
};
