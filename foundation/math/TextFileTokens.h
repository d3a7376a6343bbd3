// Token readers for old fixed-format text files, and small text, file-name and folder helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TTextFile;

// One token: a quoted text (single or double quotes), or the characters up to a tab, a
// comma, a blank (unless allowBlanks) or a slash (unless slashInToken). endOfRecord is set
// at the end of the file, at a line end (CR, LF or CR LF, consumed as one) and at
// character 26.
std::string ReadTextToken(TTextFile& file, bool& endOfRecord, bool allowBlanks, bool slashInToken);
std::string ReadTextTokenPlain(TTextFile& file, bool& endOfRecord);
std::string ReadTextTokenUpper(TTextFile& file, bool& endOfRecord);
// Blanks do not end the token; removeBlanks then drops them all.
std::string ReadTextTokenOptions(TTextFile& file, bool upper, bool removeBlanks, bool& endOfRecord);
int ReadTextInteger(TTextFile& file, int defaultValue);
// "." is the decimal point whatever the locale; a token ending in "." reads as its whole part.
double ReadTextReal(TTextFile& file, double defaultValue);
// Skips to the first quote (skipped counts the characters passed), then the quoted text.
std::string ReadTextQuoted(TTextFile& file, bool& endOfRecord, int& skipped);
// The characters up to "=" or the line end, blanks dropped, upper-cased.
std::string ReadKeyword(TTextFile& file, bool& endOfLine);
// An integer, then the rest of its line; true when the integer is not 0. Raises EReadError
// when the text there is not an integer.
bool ReadBooleanLine(TTextFile& file);
// Unless only blanks and line ends remain, moves on so that the next blank is read next.
void SkipToBlank(TTextFile& file);

// The I/O error code of a file that is not open.
constexpr int TextFileNotOpenError = 103;
// The read position in characters; -1 when the file is not open.
std::int64_t TextFilePosition(TTextFile& file);
// mode 0: absolute, 1: from the current position, 2: from the end. 0 on success, else an
// I/O error code (TextFileNotOpenError when the file is not open).
int TextFileSeek(TTextFile& file, std::int64_t distance, int mode);
// Open text files already keep their output buffered until the buffer is full or the file
// is closed; false when the file is not open.
bool SetTextFileLazyFlush(TTextFile& file);

// The characters of s before the first ch; all of s when ch does not occur.
std::string TextBefore(const std::string& s, char ch);
// Every byte that is not an ASCII letter or digit becomes "_".
std::string SanitizeIdentifier(const std::string& s);
// Multi-line text on one line: every line break (CR LF, CR or LF) becomes "<>" ...
std::string EncodeLineBreaksAsBrackets(const std::string& text);
// ... and every "<" directly followed by ">" becomes CR LF again.
std::string DecodeBracketLineBreaks(const std::string& text);
std::string FileNameWithoutExt(const std::string& path);
// "case.txt" with "_2" gives "case_2.txt"; a name without extension gets the suffix appended.
std::string InsertBeforeExtension(const std::string& fileName, const std::string& suffix);
// True when the folder exists or, with create, could be created; else false and the reason.
bool EnsureDirectory(const std::string& dir, bool create, std::string& message);
// 0 when a new file could be created at path (it is removed again at once), else the system
// error code; with existsIsOk an existing file counts as 0.
int FileCreatableCode(const std::string& path, bool existsIsOk);
// Deletes the files of dir that match mask ("*.*" or empty: all), stopping at the first
// failure; 0 when dir does not exist, else the number of files taken in hand.
int DeleteFilesInFolder(const std::string& dir, const std::string& mask);
// The tab-separated fields of s, then empty entries up to minCount; the fields' total length.
int SplitTabsToList(const std::string& s, int minCount, std::vector<std::string>& list);
