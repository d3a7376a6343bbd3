#include "platform/OpenUrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> opened;
bool RecordUrl(const std::string& address) {
  opened.push_back(address);
  return true;
}

TEST(OpenUrlTest, AddressIsOneArgumentAndNeverAnOption) {
  SetUrlOpener(&RecordUrl);
  EXPECT_FALSE(OpenUrl("--help"));
  EXPECT_FALSE(OpenUrl(""));
  EXPECT_TRUE(OpenUrl("https://help.example/a b;$(x)"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://help.example/a b;$(x)"});
  SetUrlOpener(nullptr);
}

}  // namespace
