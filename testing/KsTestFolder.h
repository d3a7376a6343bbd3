// A folder of the running test's own under the temporary folder: unique per test and per run
// (parallel runs and other clones share that folder), removed with everything in it when the
// object goes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

class TTestFolder {
 public:
  TTestFolder() {
    std::string name = "ks";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + info->test_suite_name() + "." + info->name();
    for (char& c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_')) c = '_';
    if (name.size() > 100) name.resize(100);
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test folder from " + pattern);
    path_ = pattern;
  }
  ~TTestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;

  // The folder, without a trailing separator.
  const std::string& Path() const { return path_; }
  // A name inside the folder (which may name a subfolder that does not exist).
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A name in the running test's own folder, which is made on first use and removed when
// another test asks or the program ends; for file-scope helpers that have no fixture.
inline std::string TestFile(const std::string& name) {
  struct TCurrent {
    const ::testing::TestInfo* test = nullptr;
    std::unique_ptr<TTestFolder> folder;
  };
  static TCurrent current;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!current.folder || current.test != info) {
    current.folder.reset();
    current.folder = std::make_unique<TTestFolder>();
    current.test = info;
  }
  return current.folder->File(name);
}
