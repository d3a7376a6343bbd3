#include "platform/FileUtils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::size_t LastDelimiter(const std::string& path) { return path.find_last_of("/\\"); }
}  // namespace

std::string NativePath(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '\\') c = PathDelim;
  return s;
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(NativePath(name), ec);
}

bool DirectoryExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_directory(NativePath(name), ec);
}

std::string ExpandFileName(const std::string& name) {
  std::error_code ec;
  fs::path p = fs::absolute(NativePath(name), ec);
  if (ec) return name;
  return p.lexically_normal().string();
}

std::string ExtractFilePath(const std::string& path) {
  const std::size_t p = LastDelimiter(path);
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& path) {
  const std::size_t p = LastDelimiter(path);
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileExt(const std::string& path) {
  const std::string name = ExtractFileName(path);
  const std::size_t p = name.rfind('.');
  return p == std::string::npos ? std::string() : name.substr(p);
}

bool FileIsReadOnly(const std::string& name) {
  std::error_code ec;
  const auto st = fs::status(NativePath(name), ec);
  if (ec || !fs::exists(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool FileSetReadOnly(const std::string& name, bool readOnly) {
  std::error_code ec;
  fs::permissions(NativePath(name), fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  return !ec;
}

bool DeleteFile(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(NativePath(name), ec) && fs::remove(NativePath(name), ec);
}

std::int64_t FileSize(const std::string& name) {
  std::error_code ec;
  const auto n = fs::file_size(NativePath(name), ec);
  return ec ? -1 : static_cast<std::int64_t>(n);
}

bool TTextFile::Rewrite() {
  Close();
  f_ = std::fopen(NativePath(name_).c_str(), "wb");
  return f_ != nullptr;
}

bool TTextFile::Reset() {
  Close();
  f_ = std::fopen(NativePath(name_).c_str(), "rb");
  return f_ != nullptr;
}

bool TTextFile::WriteLn(const std::string& text) {
  if (!f_) return false;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f_) != text.size()) return false;
  return std::fwrite("\r\n", 1, 2, f_) == 2;
}

bool TTextFile::ReadLn(std::string& line) {
  line.clear();
  if (!f_) return false;
  int c = std::fgetc(f_);
  if (c == EOF) return false;
  while (c != EOF && c != '\n' && c != '\r') {
    line += static_cast<char>(c);
    c = std::fgetc(f_);
  }
  if (c == '\r') {
    const int next = std::fgetc(f_);
    if (next != '\n' && next != EOF) std::ungetc(next, f_);
  }
  return true;
}

bool TTextFile::Eof() {
  if (!f_) return true;
  const int c = std::fgetc(f_);
  if (c == EOF) return true;
  std::ungetc(c, f_);
  return false;
}

int TTextFile::ReadChar() {
  if (!f_) return -1;
  const int c = std::fgetc(f_);
  return c == EOF ? -1 : c;
}

std::int64_t TTextFile::Position() {
  if (!f_) return -1;
  return static_cast<std::int64_t>(ftello(f_));
}

bool TTextFile::Seek(std::int64_t offset, int origin) {
  if (!f_ || origin < 0 || origin > 2) return false;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return fseeko(f_, static_cast<off_t>(offset), kWhence[origin]) == 0;
}

bool TTextFile::Close() {
  if (!f_) return true;
  const bool ok = std::fclose(f_) == 0;
  f_ = nullptr;
  return ok;
}
