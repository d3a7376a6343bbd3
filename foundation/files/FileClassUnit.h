// Stateless file and path helpers, and a text file stream that reads (or writes) very
// large text files one chunk at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFileStream;
class TTextFile;
enum TKsFileType : std::uint8_t;  // case-file formats, foundation/fields/globtype.h

class FileClass {
 public:
  // A save dialog when fileMode is 0, an open dialog otherwise; false and an empty name
  // when nothing was chosen.
  static bool askUserForName(std::uint8_t fileMode, const std::string& defExt, const std::string& theFilter,
                             const std::string& dlgTitle, std::string& nameOfFile);
  static bool openForWrite(TTextFile& f, const std::string& fileName, std::string& message);
  // True also for a null list.
  static bool writeStringList(TTextFile& f, const std::vector<std::string>* list);
  static bool writeHeader(TTextFile& f, const std::string& name, const std::string& content);
  static bool startData(TTextFile& f);
  static bool endData(TTextFile& f);
  static void readlnTrim(TTextFile& f, std::string& line);
  // Creates (or empties) the file; raises when it cannot.
  static void createFile(const std::string& fname);
  static bool isValidFileName(const std::string& name);
  static std::string extractFilePathUnix(const std::string& path);
  static std::string extractFileNameUnix(const std::string& path);
  static char determineDirectoryDelimiter(const std::string& path, char preferredDelim);
  static bool comparePaths(const std::string& path1, const std::string& path2);
  static std::string getRelativePath(const std::string& absPath, const std::string& root);
  static std::string getPathWithEndingSlash(const std::string& path, char preferredSlash);
  static std::string expressAsFullURLPath(const std::string& path, bool secure);
  static bool copyFile(const std::string& source, const std::string& dest, bool overwriteReadOnly);
  // The first format whose extension (with its dot) is the name's, letter case ignored;
  // KsMisc when none is.
  static TKsFileType GetFileTypeFromExt(const std::string& filename);
  static bool CheckFileAttrForSave(const std::string& theFileName, bool notifyUser);
  static bool PathOfFileExists(const std::string& theFileName);
  static std::string GetFilenameWithoutLeadingForwardSlash(const std::string& theFileName);
};

// Copies the file's bytes; raises when a file cannot be opened or created or when not
// every byte could be written.
void CopyFileContents(const std::string& source, const std::string& destination);

enum TTextFileType { tftAuto = 0, tftANSI = 1, tftUTF8 = 2, tftUTF16LE = 3, tftUTF16BE = 4 };

// Failures raise EStreamError. Lines end at the line break (default CR LF, with which a
// CR, an LF or the pair all end a line). A line longer than the chunk is still delivered
// whole: the chunk grows until it holds a line break.
class TTextFileStream {
 public:
  TTextFileStream(const std::string& aFileName, std::int32_t aBufferSize, TTextFileType aFileType);
  // Flushes pending output; a failure here cannot be reported, so writers Flush first.
  ~TTextFileStream();
  TTextFileStream(const TTextFileStream&) = delete;
  TTextFileStream& operator=(const TTextFileStream&) = delete;

  void Reset();
  void Rewrite();
  void Append();
  bool Eof();
  std::string PeekLn();
  std::string ReadLn();
  void Write(const std::string& aString);
  void WriteLn(const std::string& aString);
  void Flush();

  const std::string& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const std::string& lineBreak) { FLineBreak = lineBreak; }
  TTextFileType FileType() const { return FFileType; }
  void SetFileType(TTextFileType fileType);
  // Set when an ANSI chunk held a NUL character.
  bool FoundNULLs() const { return FFoundNULLs; }

 private:
  void ClearState();
  void OpenForWriting(bool append);
  void FillLines();
  std::string& NextLine();  // the next line, filling the line list when needed
  std::string Encode(const std::string& text) const;
  std::string Decode(const char* bytes, std::size_t count) const;
  int UnitSize() const { return FFileType == tftUTF16LE || FFileType == tftUTF16BE ? 2 : 1; }

  std::string FFileName;
  std::unique_ptr<TFileStream> FStream;
  std::vector<std::string> FWideBuffer;  // lines of the current chunk
  std::string FLineBreak = "\r\n";
  std::string FOutBuffer;  // encoded text waiting to be written
  std::string FLeftoverBuffer;
  std::int32_t FBufferSize;
  std::size_t FNextLine = 0;
  bool FValid = false;
  bool FWriting = false;
  TTextFileType FFileType;
  std::int64_t FReadPos = 0;
  std::int64_t FReadSize = 0;
  bool FFoundNULLs = false;
};
