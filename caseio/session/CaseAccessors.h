// Small process-wide accessors of the case-session layer: the program's one case, day and
// second conversions, the slack-bus text and the description of a session to set up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TPowerSystem;
struct TKsCaseFileData;

// The program's one case and what its file carries beside it (not owned; null before a case
// is open).
TPowerSystem* GetMainPowerSystem();
TKsCaseFileData* GetMainCaseFileData();
void SetMainPowerSystem(TPowerSystem* ps, TKsCaseFileData* data = nullptr);

inline double SecondsToDays(double x) { return x / 86400.0; }
inline double DaysToSeconds(double x) { return x * 86400.0; }

// Appends the slack buses of the case, in bus order: "bus in Area area", with the output
// and limits in power units when includeOutput; entries separated by " | " on one line or
// by line breaks. Nothing without a case or without slack buses.
void GetSystemSlackText(std::string& text, TPowerSystem* ps, bool singleLine, bool includeOutput);

// What a session to be set up opens: a case with its type, a real-time configuration file,
// auxiliary files and one-line files. Holds copies of the lists it is given.
class TKsTavrinSessionInitializer {
 public:
  TKsTavrinSessionInitializer() = default;
  TKsTavrinSessionInitializer(const std::string& caseName, const std::string& caseType,
                              const std::string& rtConfigFile, const std::vector<std::string>* auxFiles,
                              const std::vector<std::string>* oneLines);
  void setAttributes(const std::string& caseName, const std::string& caseType, const std::string& rtConfigFile,
                     const std::vector<std::string>* auxFiles, const std::vector<std::string>* oneLines);

  const std::string& getCaseName() const { return caseName_; }
  void setCaseName(const std::string& v) { caseName_ = v; }
  const std::string& getCaseType() const { return caseType_; }
  void setCaseType(const std::string& v) { caseType_ = v; }
  const std::string& getRTConfigFile() const { return rtConfigFile_; }
  void setRTConfigFile(const std::string& v) { rtConfigFile_ = v; }
  // The entry, or "" for an index outside the list.
  std::string getAuxFile(int index) const;
  std::string getOneLine(int index) const;
  void addAuxFile(const std::string& file) { auxFiles_.push_back(file); }
  void addOneLine(const std::string& file) { oneLines_.push_back(file); }
  const std::vector<std::string>& getAuxFiles() const { return auxFiles_; }
  const std::vector<std::string>& getOneLines() const { return oneLines_; }
  bool getSuccessful() const { return successful_; }
  void setSuccessful(bool v) { successful_ = v; }

 private:
  std::string caseName_, caseType_, rtConfigFile_;
  std::vector<std::string> auxFiles_, oneLines_;
  bool successful_ = false;
};
