// Shared by the fuzz targets: the layers' start-up, a cursor over the fuzzer's bytes, and a
// scratch file for readers that take a file name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace ksfuzz {

// Takes the leading bytes of an input as parameters (which reader, which version) and hands
// out the rest; an input too short for a parameter gives 0 for it.
class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  // A case-file version: 0 to 1023 covers every version break the readers know.
  std::int32_t Version() { return Word() % 1024; }
  std::string_view Rest() const {
    return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_) + at_, size_ - at_)
                       : std::string_view();
  }
  std::string RestText() const { return std::string(Rest()); }
  // The rest as a memory stream positioned at its start.
  void Fill(TMemoryStream& s) const {
    const std::string_view rest = Rest();
    if (!rest.empty()) s.WriteBuffer(rest.data(), static_cast<std::int64_t>(rest.size()));
    s.SetPosition(0);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A file of this process's own in a folder of its own under the temporary folder; removed
// when the process ends normally.
class TScratchFile {
 public:
  explicit TScratchFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ks-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = folder_ + "/" + name;
  }
  ~TScratchFile() {
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }
  // Replaces the file's contents with bytes.
  void Write(std::string_view bytes) const {
    TFileStream f(path_, fmCreate);
    if (!bytes.empty()) f.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }

 private:
  std::string folder_, path_;
};

}  // namespace ksfuzz
