#include "platform/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

// Children and values keep their creation order (names are listed and written in it) and are
// found through an index by upper-cased name: a file of many thousand siblings loads in linear
// time.
struct TSettingsStore::TKey {
  struct TValue {
    std::string Name;
    bool IsInteger = false;
    std::string Text;
    int Number = 0;
  };
  std::string Name;
  std::vector<std::unique_ptr<TKey>> Children;
  std::vector<TValue> Values;
  std::unordered_map<std::string, TKey*> ChildIndex;
  std::unordered_map<std::string, std::size_t> ValueIndex;

  TKey() = default;
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  // Frees the subtree with a work list: a deep tree must not recurse once per level.
  ~TKey() {
    std::vector<std::unique_ptr<TKey>> pending = std::move(Children);
    while (!pending.empty()) {
      std::unique_ptr<TKey> k = std::move(pending.back());
      pending.pop_back();
      for (auto& c : k->Children) pending.push_back(std::move(c));
      k->Children.clear();
    }
  }

  TKey* Child(std::string_view name) {
    const auto it = ChildIndex.find(UpperCase(std::string(name)));
    return it == ChildIndex.end() ? nullptr : it->second;
  }
  TKey& AddChild(const std::string& name) {
    Children.push_back(std::make_unique<TKey>());
    TKey& k = *Children.back();
    k.Name = name;
    ChildIndex.emplace(UpperCase(name), &k);
    return k;
  }
  // Detaches the named child; null when there is none.
  std::unique_ptr<TKey> RemoveChild(std::string_view name) {
    const auto it = ChildIndex.find(UpperCase(std::string(name)));
    if (it == ChildIndex.end()) return nullptr;
    const TKey* target = it->second;
    ChildIndex.erase(it);
    for (auto c = Children.begin(); c != Children.end(); ++c)
      if (c->get() == target) {
        std::unique_ptr<TKey> out = std::move(*c);
        Children.erase(c);
        return out;
      }
    return nullptr;
  }
  TValue* Value(std::string_view name) {
    const auto it = ValueIndex.find(UpperCase(std::string(name)));
    return it == ValueIndex.end() ? nullptr : &Values[it->second];
  }
  TValue& ValueOrNew(const std::string& name) {
    if (TValue* v = Value(name)) return *v;
    ValueIndex.emplace(UpperCase(name), Values.size());
    Values.push_back(TValue{name, false, {}, 0});
    return Values.back();
  }
};

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Percent-encodes the characters that would change how a line of the file reads.
std::string Encode(const std::string& s, std::string_view special) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '%' || special.find(ch) != std::string_view::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

constexpr std::string_view kKeySpecial = "[]\\";
constexpr std::string_view kNameSpecial = "[]=;";

bool ParseInt(const std::string& text, int& value) {
  try {
    value = StrToInt(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void WriteValues(std::ostream& out, const TSettingsStore::TKey& key, const std::string& path) {
  out << '[' << path << "]\n";
  for (const auto& v : key.Values) {
    out << Encode(v.Name, kNameSpecial) << '=';
    if (v.IsInteger)
      out << "i:" << std::to_string(v.Number) << '\n';
    else
      out << "s:" << Encode(v.Text, {}) << '\n';
  }
}

// Writes every key below the root, parents before children, in creation order; an explicit
// stack keeps the depth of the tree off the call stack.
void WriteTree(std::ostream& out, const TSettingsStore::TKey& root) {
  struct TPending {
    const TSettingsStore::TKey* Key;
    std::string Path;
  };
  std::vector<TPending> stack;
  for (auto c = root.Children.rbegin(); c != root.Children.rend(); ++c)
    stack.push_back({c->get(), Encode((*c)->Name, kKeySpecial)});
  while (!stack.empty()) {
    TPending p = std::move(stack.back());
    stack.pop_back();
    WriteValues(out, *p.Key, p.Path);
    for (auto c = p.Key->Children.rbegin(); c != p.Key->Children.rend(); ++c)
      stack.push_back({c->get(), p.Path + '\\' + Encode((*c)->Name, kKeySpecial)});
  }
}

bool MakeFolders(const std::string& folder) {
  std::string at;
  for (std::size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || (folder[i] == '/' && i > 0)) {
      at = folder.substr(0, i);
      if (mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

}  // namespace

TSettingsStore::TSettingsStore(std::string fileName) : fileName_(std::move(fileName)), root_(std::make_unique<TKey>()) {}
TSettingsStore::~TSettingsStore() = default;

std::string TSettingsStore::DefaultFileName() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (xdg != nullptr && xdg[0] == '/') {
    folder = xdg;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.config";
  }
  return folder + "/vequor/settings.ini";
}

TSettingsStore& TSettingsStore::User() {
  static TSettingsStore store(DefaultFileName());
  return store;
}

void TSettingsStore::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) return;
  TKey* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      current = nullptr;
      if (line.size() < 2 || line.back() != ']') continue;
      const std::vector<std::string> parts = SplitPath(line.substr(1, line.size() - 2));
      if (parts.size() > MaxKeyDepth) continue;  // no key can be that deep: the section is skipped
      std::vector<std::string> names;
      for (const std::string& part : parts) names.push_back(Decode(part));
      // A name holding the separator could never be given in a path: its key would list
      // among the subkeys but open as another one. The section is skipped.
      if (std::any_of(names.begin(), names.end(),
                      [](const std::string& n) { return n.find('\\') != std::string::npos; }))
        continue;
      TKey* key = root_.get();
      for (const std::string& name : names) {
        TKey* child = key->Child(name);
        if (child == nullptr) child = &key->AddChild(name);
        key = child;
      }
      if (key != root_.get()) current = key;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string::npos) continue;
    const std::string name = Decode(std::string_view(line).substr(0, eq));
    const std::string_view rest = std::string_view(line).substr(eq + 1);
    if (rest.starts_with("i:")) {
      int n = 0;
      if (!ParseInt(std::string(rest.substr(2)), n)) continue;
      auto& v = current->ValueOrNew(name);
      v.IsInteger = true;
      v.Number = n;
    } else if (rest.starts_with("s:")) {
      auto& v = current->ValueOrNew(name);
      v.IsInteger = false;
      v.Text = Decode(rest.substr(2));
    }
  }
}

TSettingsStore::TKey* TSettingsStore::Find(const std::string& keyPath) {
  EnsureLoaded();
  const std::vector<std::string> parts = SplitPath(keyPath);
  if (parts.size() > MaxKeyDepth) return nullptr;
  TKey* key = root_.get();
  for (const std::string& part : parts) {
    key = key->Child(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

TSettingsStore::TKey* TSettingsStore::FindOrCreate(const std::string& keyPath) {
  EnsureLoaded();
  const std::vector<std::string> parts = SplitPath(keyPath);
  if (parts.size() > MaxKeyDepth) return nullptr;
  TKey* key = root_.get();
  for (const std::string& part : parts) {
    TKey* child = key->Child(part);
    if (child == nullptr) {
      child = &key->AddChild(part);
      dirty_ = true;
    }
    key = child;
  }
  return key;
}

bool TSettingsStore::CreateKey(const std::string& keyPath) {
  std::lock_guard lock(mutex_);
  return FindOrCreate(keyPath) != nullptr;
}

bool TSettingsStore::KeyExists(const std::string& keyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoaded();
  return Find(keyPath) != nullptr;
}

bool TSettingsStore::DeleteKey(const std::string& keyPath) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> parts = SplitPath(keyPath);
  if (parts.empty()) return false;  // the root itself is never deleted
  const std::string last = parts.back();
  parts.pop_back();
  EnsureLoaded();
  if (parts.size() >= MaxKeyDepth) return false;
  TKey* parent = root_.get();
  for (const std::string& part : parts) {
    parent = parent->Child(part);
    if (parent == nullptr) return false;
  }
  if (parent->RemoveChild(last) == nullptr) return false;
  dirty_ = true;
  return true;
}

std::vector<std::string> TSettingsStore::SubKeyNames(const std::string& keyPath) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  if (TKey* key = Find(keyPath))
    for (const auto& c : key->Children) names.push_back(c->Name);
  return names;
}

std::vector<std::string> TSettingsStore::ValueNames(const std::string& keyPath) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  if (TKey* key = Find(keyPath))
    for (const auto& v : key->Values) names.push_back(v.Name);
  return names;
}

bool TSettingsStore::ReadString(const std::string& keyPath, const std::string& name, std::string& value) {
  std::lock_guard lock(mutex_);
  TKey* key = Find(keyPath);
  const TKey::TValue* v = key != nullptr ? key->Value(name) : nullptr;
  if (v == nullptr || v->IsInteger) return false;
  value = v->Text;
  return true;
}

bool TSettingsStore::ReadInteger(const std::string& keyPath, const std::string& name, int& value) {
  std::lock_guard lock(mutex_);
  TKey* key = Find(keyPath);
  const TKey::TValue* v = key != nullptr ? key->Value(name) : nullptr;
  if (v == nullptr || !v->IsInteger) return false;
  value = v->Number;
  return true;
}

bool TSettingsStore::WriteString(const std::string& keyPath, const std::string& name,
                                 const std::string& value) {
  std::lock_guard lock(mutex_);
  TKey* key = FindOrCreate(keyPath);
  if (key == nullptr) return false;
  auto& v = key->ValueOrNew(name);
  v.IsInteger = false;
  v.Text = value;
  dirty_ = true;
  return true;
}

bool TSettingsStore::WriteInteger(const std::string& keyPath, const std::string& name, int value) {
  std::lock_guard lock(mutex_);
  TKey* key = FindOrCreate(keyPath);
  if (key == nullptr) return false;
  auto& v = key->ValueOrNew(name);
  v.IsInteger = true;
  v.Number = value;
  dirty_ = true;
  return true;
}

bool TSettingsStore::Flush() {
  std::lock_guard lock(mutex_);
  if (!dirty_) return true;
  std::ostringstream text;
  text << "; Vequor settings\n";
  WriteTree(text, *root_);
  const std::string body = text.str();

  const std::size_t slash = fileName_.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(fileName_.substr(0, slash))) return false;
  std::string tmp = fileName_ + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < body.size();) {
    const ssize_t n = write(fd, body.data() + done, body.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(tmp.c_str(), fileName_.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  dirty_ = false;
  return true;
}
