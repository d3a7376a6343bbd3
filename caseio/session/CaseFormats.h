// The tables by which a case file is read and written by its format code. Every format
// subsystem installs its reader and writer here; a code whose slot is empty fails with a
// message naming the format, so a format that is not built yet is refused, never misread.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/fields/globtype.h"

class TPowerSystem;
class TStream;
struct TKsCaseFileData;

// Read results of the case-session layer beside the binary reader's (caseio/ksb).
enum TCaseOpenError : std::int32_t {
  fioNoReader = 20,        // no reader installed for the format code
  fioCannotOpen = 21,      // the file is missing or cannot be opened
  fioTextReadFailed = 30,  // a text reader raised
};

// The format code sets (codes 0 to 79; a code above 79 is in no set).
bool IsBinaryCaseFormat(std::uint8_t code);
bool IsCaseAndOnelineFormat(std::uint8_t code);
bool IsSessionFormat(std::uint8_t code);
bool IsPTIRawFormat(std::uint8_t code);
bool IsGEEPCFormat(std::uint8_t code);
bool IsAuxFormat(std::uint8_t code);
// A file that the binary case reader reads (binary, case-and-one-line and session codes).
bool IsBinaryReadFormat(std::uint8_t code);
// A foreign format after whose load the automatic controls take their defaults.
bool IsForeignCaseFormat(std::uint8_t code);

// The name of a format for messages: its keyword, else "format N".
std::string CaseFormatName(std::uint8_t code);
// The format of a file by its extension (letter case ignored): ".ksb" binary, ".m" MATPOWER,
// ".cf" IEEE common format; KsMisc for any other.
TKsFileType CaseFormatFromExtension(const std::string& fileName);

struct TCaseReadArgs {
  const std::string& FileName;
  TPowerSystem& Case;
  TKsCaseFileData& Data;
  std::uint8_t FormatCode;
  bool ReadFlag;
  bool Silent;
};
// True when the case was read; else Data.FileIOError (and Data.LastFailure) say why.
using TCaseFileReader = bool (*)(const TCaseReadArgs&);

struct TCaseWriteArgs {
  const std::string& FileName;
  TPowerSystem& Case;
  TKsCaseFileData& Data;
  std::uint8_t FormatCode;
  std::int32_t SaveSelector;
  std::int32_t BinaryVersion;  // binary writers only
};
// Errors raise; the target file is left as it was.
using TCaseFileWriter = void (*)(const TCaseWriteArgs&);

// Install a slot; false for a code outside 0..79. Null empties the slot.
bool SetCaseFileReader(std::uint8_t code, TCaseFileReader reader);
bool SetCaseFileWriter(std::uint8_t code, TCaseFileWriter writer);
TCaseFileReader CaseFileReader(std::uint8_t code);
TCaseFileWriter CaseFileWriter(std::uint8_t code);

// Installs the formats built so far: the binary case file (every binary code), MATPOWER and
// the IEEE common data format. Idempotent.
void RegisterCaseFileFormats();
