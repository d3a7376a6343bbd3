// The user's settings store: a tree of keys addressed by paths such as
// "\Software\Kestrom\Vequor 20\ShortCuts" (backslash-separated; leading and trailing
// separators ignored), each key holding named string and integer values. Key and value names
// are compared without regard to ASCII case and keep the case they were created with.
//
// The store lives in memory and is kept in a text file: by default "settings.ini" in
// $XDG_CONFIG_HOME/vequor (or ~/.config/vequor). Changes reach the file with Flush, which
// writes a temporary file beside it and renames it over the old one, so a crash leaves
// either the old or the new file, never a torn one. A file that cannot be read, or lines of
// it that do not parse, are ignored.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TSettingsStore {
 public:
  // A store kept in the given file; the file is read on first use.
  explicit TSettingsStore(std::string fileName);
  ~TSettingsStore();
  TSettingsStore(const TSettingsStore&) = delete;
  TSettingsStore& operator=(const TSettingsStore&) = delete;

  // The user's store at its default place.
  static TSettingsStore& User();
  static std::string DefaultFileName();
  const std::string& FileName() const { return fileName_; }

  // Keys nest at most this deep; a deeper path names no key and cannot be created.
  static constexpr std::size_t MaxKeyDepth = 512;

  bool KeyExists(const std::string& keyPath);
  // Creates the key and any missing key above it; false for a path deeper than MaxKeyDepth.
  bool CreateKey(const std::string& keyPath);
  // Removes the key with every key and value below it; false when it did not exist.
  bool DeleteKey(const std::string& keyPath);
  // Names of the key's direct subkeys and of its values; empty for a missing key.
  std::vector<std::string> SubKeyNames(const std::string& keyPath);
  std::vector<std::string> ValueNames(const std::string& keyPath);

  // False when the key or value is missing or holds the other kind; value is then unchanged.
  bool ReadString(const std::string& keyPath, const std::string& name, std::string& value);
  bool ReadInteger(const std::string& keyPath, const std::string& name, int& value);
  // Create the key when needed and replace a value of the same name; false (nothing written)
  // for a path deeper than MaxKeyDepth.
  bool WriteString(const std::string& keyPath, const std::string& name, const std::string& value);
  bool WriteInteger(const std::string& keyPath, const std::string& name, int value);

  // Writes the store to its file when it changed; false when the file could not be written
  // (the old file is then untouched).
  bool Flush();

  struct TKey;

 private:
  void EnsureLoaded();  // under mutex_
  TKey* Find(const std::string& keyPath);
  TKey* FindOrCreate(const std::string& keyPath);  // null for a path too deep

  std::string fileName_;
  std::mutex mutex_;
  std::unique_ptr<TKey> root_;
  bool loaded_ = false;
  bool dirty_ = false;
};
