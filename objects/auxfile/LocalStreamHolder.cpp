#include "objects/auxfile/LocalStreamHolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

TLocalStreamHolder& LocalStreamHolder() {
  static TLocalStreamHolder holder;
  return holder;
}

TLocalStreamHolder::~TLocalStreamHolder() { ClearAllStreams(); }

void TLocalStreamHolder::SetTemporaryFolder(const std::string& folder) {
  std::lock_guard guard(lock_);
  folder_ = folder;
}

int TLocalStreamHolder::AddStream(TStream& stream) {
  std::string folder;
  {
    std::lock_guard guard(lock_);
    folder = folder_;
  }
  if (folder.empty()) folder = std::filesystem::temp_directory_path().string();
  // A unique name made and opened atomically: never a fixed or guessable name in a shared folder.
  std::string pattern = (std::filesystem::path(folder) / "KsXXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw EFOpenError(std::string("Cannot create a temporary file: ") + std::strerror(errno));
  ::close(fd);
  const std::string fileName(name.data());

  std::lock_guard guard(lock_);
  try {
    TFileStream out(fileName, fmCreate);
    stream.SetPosition(0);
    out.CopyFrom(stream, 0);
  } catch (...) {
    DeleteFile(fileName);
    throw;
  }
  for (std::size_t i = 0; i < streams_.size(); ++i)
    if (Trim(streams_[i]).empty()) {
      streams_[i] = fileName;
      return static_cast<int>(i);
    }
  streams_.push_back(fileName);
  return static_cast<int>(streams_.size()) - 1;
}

void TLocalStreamHolder::RemoveStream(int streamId) {
  std::lock_guard guard(lock_);
  if (streamId < 0 || static_cast<std::size_t>(streamId) >= streams_.size()) return;
  std::string& slot = streams_[static_cast<std::size_t>(streamId)];
  if (!Trim(slot).empty()) DeleteFile(slot);
  slot.clear();
}

std::string TLocalStreamHolder::GetRealFileName(const std::string& inFileName) {
  std::lock_guard guard(lock_);
  const std::string name = Trim(inFileName);
  if (name.size() < 3 || name.front() != '<' || name.back() != '>') return name;
  const std::string inside = name.substr(1, name.size() - 2);
  if (inside.empty() || inside.size() > 9) return name;
  for (char c : inside)
    if (c < '0' || c > '9') return name;
  const auto n = static_cast<std::size_t>(std::stoul(inside));
  if (n >= streams_.size() || Trim(streams_[n]).empty()) return name;
  return streams_[n];
}

void TLocalStreamHolder::ClearAllStreams() {
  std::lock_guard guard(lock_);
  for (const std::string& file : streams_)
    if (!Trim(file).empty()) DeleteFile(file);
  streams_.clear();
}
