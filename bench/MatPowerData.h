// Where the benchmarks find the MATPOWER cases of the shared peer data: beside the source
// tree (a worktree sits one folder deeper), or where KS_MATPOWER_DATA says.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string MatPowerCaseFile(const char* name) {
  if (const char* dir = std::getenv("KS_MATPOWER_DATA")) return std::string(dir) + "/" + name;
  for (const char* up : {"/../shared", "/../../shared"}) {
    const std::string file = std::string(KS_SOURCE_DIR) + up + "/peers/matpower/data/" + name;
    if (std::filesystem::exists(file)) return file;
  }
  return name;
}
