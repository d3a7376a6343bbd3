// Monitored-element files (extension mon): the branches whose limits are watched, and
// interfaces made of branches. Reading sets the monitored flags of the elements named and
// creates or updates the interfaces defined; nothing else changes and nothing is written.
#pragma once

#include <string>

class TBus;
class TPowerSystem;
class TTRLine;
class TTextFile;

// The fields of one record of a token file: separated by blanks, tabs or commas (runs of
// them count as one), quoted fields kept whole, every field in upper case; past the end of
// the record every field reads as empty.
class TTextRecordReader {
 public:
  explicit TTextRecordReader(TTextFile& file) : file_(file) {}
  // The next field of the record ("" past its end).
  std::string Next();
  // The next field as a circuit: at most two characters, " 1" when empty, one character
  // right-justified with a blank; a second character "/" does not count.
  std::string NextCircuit();
  bool AtEndOfRecord() const { return endOfRecord_; }
  // Skips what is left of the record's line and starts the next record.
  void NextRecord();
  // True when only white space is left in the file.
  bool AtEndOfFile();

 private:
  TTextFile& file_;
  bool endOfRecord_ = false;
};

// A branch reference read after the element keyword: two words, the from-bus number, two
// words, the to-bus number, one word and the circuit (FROM BUS 101 TO BUS 202 CKT 1).
struct TMonitoredBranchReference {
  TTRLine* Branch = nullptr;  // none when a bus or the branch is missing
  std::string FromBusField;
  std::string ToBusField;
  std::string Circuit;  // two characters
  TBus* FromBus = nullptr;
  TBus* ToBus = nullptr;
  std::string Error;  // empty when all was found
};
TMonitoredBranchReference ReadMonitoredBranchReference(TPowerSystem& ps, TTextRecordReader& record);

// Reads the file into the case; a missing file shows the does-not-exist message and changes
// nothing; elements that are not found are red log lines and reading goes on.
void ReadMonitoredElementFile(const std::string& fileName, TPowerSystem& ps);
