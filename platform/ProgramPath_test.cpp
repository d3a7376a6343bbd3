#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include "platform/FileUtils.h"

TEST(ProgramPathTest, FolderHoldsTheRunningProgram) {
  const std::string exe = ProgramFileName();
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(FileExists(exe));
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(exe.substr(0, folder.size()), folder);
  EXPECT_TRUE(DirectoryExists(folder));
}
