// The binary case file's shared definitions: magic numbers, file versions and their names,
// the read results, fixed-width texts and the header with its peek.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TStream;
class TMemoryStream;
class TKsRecordReader;
class TKsRecordWriter;
class TUserNameAndPW;
class TKsCaseCommentList;

constexpr std::int32_t kKsbMagic = 15000;
constexpr std::int32_t kKsbCurrentVersion = 483;
// The versions a case can be saved as.
inline constexpr std::array<std::int32_t, 16> kKsbReleaseVersions = {11,  26,  37,  42,  61,  103, 134, 165,
                                                                     196, 230, 262, 305, 338, 368, 425, 483};

// Results of a read, kept in the case's FileIOError.
enum TKsbFileIOError : std::int32_t {
  fioOK = 0,
  fioVersionTooNew = 2,
  fioFormatIncorrect = 3,  // a damaged or cut-short file
  fioNotCaseFile = 10,
  fioMagic17000 = 40,
  fioCancelled = 42,
  fioMagic16000 = 50,
  fioMagic18000 = 60,
};
inline constexpr const char* kMsgFileFormatIncorrect = "File Format is Incorrect";

// Bytes that no reader of this program understands yet, or that contradict the layout.
class EKsbFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The release name of a file version for the reader's log line.
std::string KsbVersionName(std::int32_t version);
// FileIOError of a header's magic (0 for a case file).
std::int32_t FileIOErrorOfMagic(std::int32_t magic);
// The version a writer writes when asked for this one.
std::int32_t KsbVersionToWrite(std::int32_t requested);

// A length byte and n character bytes of the ANSI code page (n + 1 bytes whatever the text).
void WriteShortString(TStream& s, const std::string& text, int n);
std::string ReadShortString(TKsRecordReader& r, int n);

// The writing program's release text (header at 455 and 456, body from 457).
std::string KsbReleaseText();

struct TKsbHeader {
  std::int32_t Magic = 0;
  std::int32_t ValidationErrors = 0;
  std::int32_t Version = 0;
  std::unique_ptr<TKsCaseCommentList> Comments;  // null before version 260
  std::int32_t DescriptionCount = 0;
  TKsbHeader();
  ~TKsbHeader();
  TKsbHeader(TKsbHeader&&) noexcept;
  TKsbHeader& operator=(TKsbHeader&&) noexcept;
};

// Reads the header from the stream's position; the protection block goes into protection
// (dropped when null), the description lines onto description (dropped when null). Raises
// EReadError when the header is cut short or its counts do not fit.
void PeekBinaryCaseHeader(TStream& s, TKsbHeader& header, TUserNameAndPW* protection,
                          std::vector<std::string>* description);
// Loads the whole file into a new memory stream; raises when it cannot be read.
std::unique_ptr<TMemoryStream> LoadKsbFile(const std::string& fileName);
// The description lines of a case file; false when the file cannot be read or its header is
// damaged.
bool ReadBinaryCaseHeaderLines(const std::string& fileName, std::vector<std::string>& list);

// Append mode: an object's limit-set number counts from 1 in the file's limit-set list and
// must count in the case's. casePositions[k] is the 0-based place in the case of the file's
// k-th set (-1 when absent). The sign stays; 0 stands for the second set; a number beyond
// the file's sets becomes 1. Magnitudes are taken in 64 bits, so -2147483648 is safe.
std::int32_t RemapLimitSetNumber(std::int32_t stored, const std::vector<std::int32_t>& casePositions);
