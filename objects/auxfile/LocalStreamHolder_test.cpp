#include "objects/auxfile/LocalStreamHolder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/FileUtils.h"
#include "platform/Streams.h"

namespace {
class StreamHolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vq_streams_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    holder_.SetTemporaryFolder(dir_.string());
  }
  void TearDown() override {
    holder_.ClearAllStreams();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  int Add(const std::string& text) {
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    return holder_.AddStream(stream);
  }
  TLocalStreamHolder holder_;
  std::filesystem::path dir_;
};

TEST_F(StreamHolder, FreedSlotsAreReusedAndNumbersStay) {
  EXPECT_EQ(Add("zero"), 0);
  EXPECT_EQ(Add("one"), 1);
  EXPECT_EQ(Add("two"), 2);
  const std::string one = holder_.GetRealFileName("<1>");
  EXPECT_TRUE(FileExists(one));
  holder_.RemoveStream(1);
  EXPECT_FALSE(FileExists(one));
  holder_.RemoveStream(1);
  holder_.RemoveStream(-1);
  EXPECT_EQ(Add("three"), 1);
  EXPECT_EQ(FileSize(holder_.GetRealFileName("<1>")), 5);
  EXPECT_EQ(FileSize(holder_.GetRealFileName("<0>")), 4);
  EXPECT_EQ(FileSize(holder_.GetRealFileName("<2>")), 3);
}

TEST_F(StreamHolder, NamesThatAreNoLiveStream) {
  Add("zero");
  Add("one");
  const std::string one = holder_.GetRealFileName("<1>");
  EXPECT_EQ(holder_.GetRealFileName("  <1>  "), one);
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"<-1>", "<-1>"},     {"<a>", "<a>"},   {"<7>", "<7>"},   {"", ""},
               {"   ", ""},          {" c.aux ", "c.aux"}, {"<PROMPT>", "<PROMPT>"},
               {"<99999999999999999999>", "<99999999999999999999>"}};
  for (const auto& c : cases) EXPECT_EQ(holder_.GetRealFileName(c.in), c.out) << c.in;
  holder_.ClearAllStreams();
  EXPECT_FALSE(FileExists(one));
  EXPECT_EQ(holder_.GetRealFileName("<1>"), "<1>");
}

TEST_F(StreamHolder, TemporaryFilesHaveUniqueNamesInTheirFolder) {
  Add("a");
  Add("b");
  const std::string a = holder_.GetRealFileName("<0>");
  const std::string b = holder_.GetRealFileName("<1>");
  EXPECT_NE(a, b);
  EXPECT_EQ(std::filesystem::path(a).parent_path(), dir_);
  EXPECT_EQ(std::filesystem::path(a).filename().string().substr(0, 2), "Ks");
}
}  // namespace
