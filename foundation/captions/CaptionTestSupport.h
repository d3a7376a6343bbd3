// Helpers of the caption tests: scratch folders and a writer of binary caption files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/math/StreamCodecs.h"
#include "platform/Streams.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-captions-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
  }
  ~TScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

inline void WriteFileBytes(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the parts of a binary caption file in the encodings of its version.
class TCaptionFileWriter {
 public:
  explicit TCaptionFileWriter(std::int32_t version) : version_(version) {}
  TCaptionFileWriter& Int32(std::int32_t v) { s_.WriteValue(v); return *this; }
  TCaptionFileWriter& Byte(std::uint8_t v) { s_.WriteValue(v); return *this; }
  // Key strings: 16-bit count and ANSI bytes before version 8, 32-bit count and UTF-8 from it.
  TCaptionFileWriter& Key(const std::string& text) { WriteStringToStream(s_, text, version_ >= 8); return *this; }
  // Raw bytes behind a 16-bit count, for ANSI keys that are not UTF-8.
  TCaptionFileWriter& AnsiKeyBytes(const std::string& bytes) {
    s_.WriteValue(static_cast<std::uint16_t>(bytes.size()));
    s_.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return *this;
  }
  TCaptionFileWriter& Text(const std::string& text) { WriteUTF8StringToStream(s_, text); return *this; }
  // Magic, version and type in the width of the version.
  TCaptionFileWriter& Header(std::uint8_t type) {
    Int32(1302007).Int32(version_);
    return version_ == 1 ? Int32(type) : Byte(type);
  }
  std::string Bytes() { return std::string(reinterpret_cast<const char*>(s_.Memory()), static_cast<std::size_t>(s_.Size())); }

 private:
  TMemoryStream s_;
  std::int32_t version_;
};
