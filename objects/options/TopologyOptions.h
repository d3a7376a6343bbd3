// The real-time study and topology-processing options ("RT_Study_Options"): archive
// retrieval and population, breaker consolidation, and the saving of the full and the
// consolidated case. One instance for the program, with instance fields.
#pragma once

#include <cstdint>
#include <string>

#include "objects/core/KsObject.h"

class TKsTPOptions : public TKsObject {
  KS_CLASS(TKsTPOptions, TKsObject)
 public:
  bool CreateShuntBlocks = true;
  bool OpenDeadBranches = true;
  bool SavePreservesCB = false;
  bool TPAutomatic = false;
  std::int32_t ArcNumRetrievals = 10;
  bool Populate = true;
  bool RunPF = false;
  bool SaveFullCase = false;
  std::string FilenameFullCase;
  bool UseSuffixFullSave = false;
  bool SaveConsCase = false;
  std::string FilenameConsCase;
  TKsFileType SaveConsType = KsAUX;
  bool SMRunPF = false;
  std::string FilenameStudyCase;
  std::string FilenameTavrin;
  bool CreateUPFRef = true;
  bool UseVoltageTop = true;
  bool UseAngleTop = true;
  bool RetainNodeVoltages = true;
  bool CheckTPErrors = false;
  bool CorrectCBStatus = true;
  bool EqualBranchVolt = true;
  bool RunTopologyMapping = false;
  bool SetBaseCase = false;
  bool EstimateUnpopulatedVoltages = false;
  bool StorePreviousMonitoredValues = false;
  bool OptimizeBaseCaseStorage = false;
  std::int32_t RetrievalCounter = 0;
  bool UseDialogForSaveCons = true;

  bool getSetBaseCaseBeforePopulation() const { return SetBaseCase; }
  void setSetBaseCaseBeforePopulation(bool value) { SetBaseCase = value; }
  // The case-format keyword of the consolidated case; text that is no keyword changes nothing.
  std::string getSaveConsTypeByString() const { return CaseFormatToText(SaveConsType); }
  void setSaveConsTypeByString(const std::string& text);
  std::string getSaveConsTypeExt() const;
  // The consolidated-case file name before its first ".".
  std::string getFilenameConsCaseNoExtention() const;
};

// The program's instance (created on first use).
TKsTPOptions& TPOptions();

// The topology options in the case file's options block: tags of 16 bits, each followed by
// its value. Writing gives the tags 21737 (flags), 21739 (population flags), 21740 (study
// flags), 21741 (the consolidated-case format), 21451 and 21452 (archive counts).
class TKsRecordWriter;
class TKsRecordReader;
void WriteTPOptionsBlock(const TKsTPOptions& options, TKsRecordWriter& w);
// Reads the value of a tag of the block; false for a tag that is not one of them (nothing is
// read then). Only the breaker-consolidation flags of tag 21737 are taken back.
bool ReadTPOptionsTag(TKsTPOptions& options, std::uint16_t tag, TKsRecordReader& r);
