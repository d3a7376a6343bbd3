// Reading and writing a whole case as a binary case file. The file has no section lengths,
// so every section is read by a handler that knows its layout exactly. Each section and
// each tagged block has a writer and a reader registered here; a class whose record has not
// been built yet keeps the default pair, which writes an empty list and reads only an empty
// one, so that our own files always read back. A file that holds such records, or that is
// damaged or cut short, fails with FileIOError 3 and one log line naming section and offset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "caseio/ksb/FileIOFuncts.h"
#include "caseio/options/CaseOptionFields.h"
#include "caseio/protection/KsCaseComments.h"
#include "caseio/protection/UserNameAndPWUnit.h"

class TPowerSystem;
class TBus;
class TTRLine;
class TInterface;
class TNomogram;
class TStream;
class TKsRecordReader;
class TKsRecordWriter;

// What a case carries in its file besides its elements, until the case container holds it:
// the read result, the protection, the comments, the description lines and the time stamp.
struct TKsCaseFileData {
  std::int32_t FileIOError = 0;
  TUserNameAndPW CaseUserNameAndPW;
  std::unique_ptr<TKsCaseCommentList> KsCaseComments;
  std::vector<std::string> CaseDescription;
  std::int32_t lvCaseDescription = 0;
  double CaseTimestamp = -693594.0;
  // The log line of the last failed read ("" after a good one).
  std::string LastFailure;
  // The case's own analysis settings and the values its options section carries.
  TCaseOptionFields CaseOptions;
};

struct TKsbWriteContext {
  TPowerSystem& Case;
  TKsCaseFileData& Data;
  TKsRecordWriter& W;
  std::int32_t Version;
  std::int32_t ECode;
  // The file being written ("" for a stream).
  std::string FileName{};
};

struct TKsbReadContext {
  TPowerSystem& Case;
  TKsCaseFileData& Data;
  TKsRecordReader& R;
  std::int32_t Version;
  bool AppendCase;
  bool LogProgress;
  bool DoNotOverwriteGlobalLists;
  bool Validated = false;
  std::int16_t EnvironmentLevel = 0;
  // A generator read with the ID "?$" or one beginning with "<": such generators leave the
  // buses' generator lists once the read is complete.
  bool DeleteGensWithSpecialIDs = false;
  // Append mode: what the file brought, for the limit-set numbers to be made the case's, and
  // the place in the case's limit-set list of each limit set the file held (-1 when absent).
  std::vector<TBus*> AppendedBuses{};
  std::vector<TTRLine*> AppendedBranches{};
  std::vector<TInterface*> AppendedInterfaces{};
  std::vector<TNomogram*> AppendedNomograms{};
  std::vector<std::int32_t> LimitSetPositions{};
};

using TKsbWriteFn = void (*)(TKsbWriteContext&);
using TKsbReadFn = void (*)(TKsbReadContext&);

// A body section (numbered as the format numbers them), a tagged block (Number = tag) or an
// item of the environment block. Present for FromVersion <= version <= ToVersion.
struct TKsbPart {
  std::int32_t Number;
  std::int32_t FromVersion;
  std::int32_t ToVersion;
  const char* Name;
  TKsbWriteFn Write;
  TKsbReadFn Read;
  // Tagged blocks only: whether the writer writes the block (null: whenever the version holds it).
  bool (*ShouldWrite)(const TKsbWriteContext&) = nullptr;
};

// The body sections in file order (the tagged blocks sit at number 51).
const std::vector<TKsbPart>& KsbSections();
// The tagged blocks in the order the writer writes them, then the blocks only read.
const std::vector<TKsbPart>& KsbBlocks();
// Installs a class's handlers; false when the number is not one of the table's.
bool SetKsbSectionHandlers(std::int32_t section, TKsbWriteFn write, TKsbReadFn read);
bool SetKsbBlockHandlers(std::int16_t tag, TKsbWriteFn write, TKsbReadFn read);
// The same for an item of the environment block (3 is the one-line environments).
bool SetKsbEnvironmentItemHandlers(std::int32_t item, TKsbWriteFn write, TKsbReadFn read);

// The default pair: an int32 count 0, and a reader that accepts only that.
void KsbWriteEmptyList(TKsbWriteContext& c);
void KsbReadEmptyList(TKsbReadContext& c);
// Whether the writer writes the bus and what hangs on it: every bus, or in equivalence mode
// (ECode other than 0) the buses marked for the equivalent.
bool KsbWritesBus(const TKsbWriteContext& c, TBus* bus);
// Raises the format error naming what could not be read.
[[noreturn]] void KsbCannotRead(const std::string& what);

// Reads the case from Stream (at its magic) or, when Stream is null, from the file. True
// when read; else Data.FileIOError holds the reason.
bool ReadBinaryCaseFile(const std::string& fileName, TPowerSystem& ps, TKsCaseFileData& data, bool logProgress,
                        bool appendCase, TStream* stream, bool doNotOverwriteGlobalLists);
bool LoadBinaryCaseFile(const std::string& fileName, TPowerSystem& ps, TKsCaseFileData& data, bool logProgress,
                        bool appendCase, TStream* stream, bool doNotOverwriteGlobalLists);

// Writes the case at Version (below 1 or not below the current version: the current one)
// into Stream from its position, or, when Stream is null, into a new file that replaces
// FileName only once it is complete. Errors raise; the case is left as it was.
void WriteBinaryCaseFile(std::uint8_t formatCode, const std::string& fileName, TPowerSystem& ps,
                         TKsCaseFileData& data, std::int32_t eCode, TStream* stream, std::int32_t version);

// Validation after reading: the least the power flow needs until the container's own steps land.
void ValidateCase(TPowerSystem& ps);
