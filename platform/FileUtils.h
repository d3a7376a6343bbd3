// File and folder helpers. Paths may use either separator; a backslash is taken as a
// folder separator, as in the paths that case files and users write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr char PathDelim = '/';

// The path with every backslash turned into the native separator.
std::string NativePath(const std::string& path);

bool FileExists(const std::string& name);       // an existing file (not a folder)
bool DirectoryExists(const std::string& name);  // an existing folder
// The absolute, normalised form of the name (relative to the current folder).
std::string ExpandFileName(const std::string& name);
// Up to and including the last separator of either kind; empty when there is none.
std::string ExtractFilePath(const std::string& path);
// After the last separator of either kind.
std::string ExtractFileName(const std::string& path);
// The extension with its dot, empty when there is none.
std::string ExtractFileExt(const std::string& path);
bool FileIsReadOnly(const std::string& name);
// Makes the file writable (or read-only) for its owner; false when that fails.
bool FileSetReadOnly(const std::string& name, bool readOnly);
bool DeleteFile(const std::string& name);
// Size in bytes, -1 when the file cannot be examined.
std::int64_t FileSize(const std::string& name);

// A text file written and read line by line (the older text export).
class TTextFile {
 public:
  TTextFile() = default;
  ~TTextFile() { Close(); }
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  void Assign(const std::string& name) { name_ = name; }
  const std::string& Name() const { return name_; }
  bool Rewrite();  // creates or empties the file for writing
  bool Reset();    // opens for reading
  bool IsOpen() const { return f_ != nullptr; }
  // The text followed by a CR LF line break; false when not open or the write fails.
  bool WriteLn(const std::string& text);
  // One line without its break (CR, LF or CR LF); false at the end or when not open.
  bool ReadLn(std::string& line);
  bool Eof();
  // The next byte (0..255), -1 at the end or when not open.
  int ReadChar();
  // The read/write position in bytes from the start; -1 when not open.
  std::int64_t Position();
  // Moves to offset from the start (origin 0), the current position (1) or the end (2);
  // false when not open or the target is invalid.
  bool Seek(std::int64_t offset, int origin);
  // Flushes and closes; false when buffered output could not be written.
  bool Close();

 private:
  std::FILE* f_ = nullptr;
  std::string name_;
};
