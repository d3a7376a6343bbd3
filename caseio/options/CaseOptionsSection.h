// The case options section of the binary case file: entries of a 16-bit tag and a value whose
// width the tag's number fixes, ended by tag 0. The values are the live option sets (one
// case at a time), the case's own analysis settings and a few process-wide values.
#pragma once

#include <cstdint>
#include <string>

#include "caseio/options/CaseOptionFields.h"

class TPowerSystem;
class TKsRecordReader;
class TKsRecordWriter;

// Writes the whole section, tag 500 to tag 0. FileName is the case file being written;
// FullCase is false for a template, which leaves out the values of a full case only.
void WriteCaseOptionsSection(const std::string& fileName, TKsRecordWriter& w, TPowerSystem& ps,
                             TCaseOptionFields& fields, std::int32_t version, bool fullCase);
// The same without the leading tag 500 (the case writer writes the tags of its blocks).
void WriteCaseOptionsEntries(const std::string& fileName, TKsRecordWriter& w, TPowerSystem& ps,
                             TCaseOptionFields& fields, std::int32_t version, bool fullCase);
// Reads entries after tag 500 until tag 0 and leaves the reader after it. A section cut
// short raises the reader's error.
void ReadCaseOptionsSection(TKsRecordReader& r, TPowerSystem& ps, TCaseOptionFields& fields, std::int32_t version);

// What the section needs from the layers above it; each has a default that does the least.
struct TCaseOptionsServices {
  // The current case file name and its setter (default: a name kept here).
  const std::string& (*GetCurrentCaseFileName)() = nullptr;
  void (*SetCurrentCaseFileName)(const std::string&) = nullptr;
  // Loads an auxiliary file into the case; default: nothing is loaded.
  void (*LoadAuxFile)(const std::string& fileName, TPowerSystem& ps) = nullptr;
  // The program's version and build-date texts that the section records.
  std::string (*ProgramVersionText)() = nullptr;
  std::string (*ProgramBuildDateText)() = nullptr;
};
// Installs the services; a null member keeps its default.
void SetCaseOptionsServices(const TCaseOptionsServices& services);
TCaseOptionsServices& CaseOptionsServices();
