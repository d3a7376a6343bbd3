// Helpers shared by the general script commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/script/ScriptAction.h"

class TCircularListBoxGeneric;

// Keeps the process's working directory and sets it back when it goes (a command never
// leaves the directory changed).
class TKeepWorkingDirectory {
 public:
  TKeepWorkingDirectory();
  ~TKeepWorkingDirectory();
  TKeepWorkingDirectory(const TKeepWorkingDirectory&) = delete;
  TKeepWorkingDirectory& operator=(const TKeepWorkingDirectory&) = delete;
  void Restore();

 private:
  std::string saved_;
};
bool ChangeScriptWorkingDirectory(const std::string& dir);
// A file-name mask of "*" and "?", ignoring ASCII case.
bool MatchesScriptFileMask(const std::string& name, const std::string& mask);

// The message list of the commands: the program's message log when it exists.
TCircularListBoxGeneric* ScriptMessageLog();
// "Warning: " + each warning, when the log exists.
void LogScriptWarnings(const std::vector<std::string>& warnings);

// The objects of a class that a filter argument chooses; null with the filter-name message
// when the filter cannot be resolved.
std::unique_ptr<std::vector<TKsObject*>> ScriptFilteredObjects(TKsGenericDataModel& model, TKsObjectClass cls,
                                                               const std::string& filtername, std::string& errMsg);
std::string ScriptFilterNotFoundText(const std::string& filtername, TKsObjectClass cls);

// The object-class answers of a class.
inline const TKsObjectClassInfo& ScriptClassInfo(TKsObjectClass cls) {
  return static_cast<const TKsObjectClassInfo&>(*cls);
}
