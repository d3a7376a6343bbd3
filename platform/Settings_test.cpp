#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ks-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = (dir / "vequor" / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string ReadFile() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
  std::string file;
};

constexpr const char* kPath = "\\Software\\Kestrom\\Vequor 20\\ShortCuts";
}  // namespace

TEST_F(SettingsTest, ValuesAndKeysSurviveTheFileWithAwkwardNames) {
  struct Row {
    std::string key, name, text;
  };
  const Row rows[] = {
      {"Ctrl+F1", "Type", "ONELINEVIEW"},
      {"Ctrl+]", "a=b;[c]", "line one\nline two\r\n"},
      {"100%\\sub", "%41", "%41 stays as typed"},
      {"Ünïcode", "Name", "ÄÖÜ \t tab"},
  };
  {
    TSettingsStore store(file);
    store.WriteInteger(kPath, "ONELINEROTATIONTIMERDELAY", -45);
    for (const Row& r : rows) store.WriteString(std::string(kPath) + "\\" + r.key, r.name, r.text);
    store.CreateKey(std::string(kPath) + "\\Empty");
    ASSERT_TRUE(store.Flush());
  }
  TSettingsStore again(file);
  int delay = 0;
  EXPECT_TRUE(again.ReadInteger("Software\\KESTROM\\vequor 20\\shortcuts\\", "onelinerotationtimerdelay", delay));
  EXPECT_EQ(delay, -45);
  for (const Row& r : rows) {
    std::string text;
    EXPECT_TRUE(again.ReadString(std::string(kPath) + "\\" + r.key, r.name, text)) << r.key;
    EXPECT_EQ(text, r.text) << r.key;
  }
  EXPECT_EQ(again.SubKeyNames(kPath), (std::vector<std::string>{"Ctrl+F1", "Ctrl+]", "100%", "Ünïcode", "Empty"}));
  EXPECT_EQ(again.SubKeyNames(std::string(kPath) + "\\100%"), (std::vector<std::string>{"sub"}));
  EXPECT_EQ(again.ValueNames(kPath), (std::vector<std::string>{"ONELINEROTATIONTIMERDELAY"}));
}

TEST_F(SettingsTest, KindsAreKeptApartAndMissingValuesLeaveTheArgumentAlone) {
  TSettingsStore store(file);
  store.WriteInteger("A", "N", 7);
  store.WriteString("A", "S", "7");
  std::string text = "unchanged";
  int n = -1;
  EXPECT_FALSE(store.ReadString("A", "N", text));
  EXPECT_FALSE(store.ReadInteger("A", "S", n));
  EXPECT_FALSE(store.ReadInteger("A", "Missing", n));
  EXPECT_FALSE(store.ReadInteger("B", "N", n));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(n, -1);
  store.WriteString("a", "n", "now text");  // same value, other case: replaced, name kept
  EXPECT_TRUE(store.ReadString("A", "N", text));
  EXPECT_EQ(text, "now text");
  EXPECT_EQ(store.ValueNames("A"), (std::vector<std::string>{"N", "S"}));
}

TEST_F(SettingsTest, DeleteKeyRemovesEverythingBelow) {
  TSettingsStore store(file);
  store.WriteString("Root\\Keep", "V", "1");
  store.WriteString("Root\\Gone\\Deeper", "V", "2");
  EXPECT_TRUE(store.DeleteKey("root\\gone"));
  EXPECT_FALSE(store.DeleteKey("Root\\Gone"));
  EXPECT_FALSE(store.DeleteKey(""));
  EXPECT_EQ(store.ValueNames("Root\\Gone\\Deeper"), std::vector<std::string>{});
  EXPECT_EQ(store.SubKeyNames("Root"), (std::vector<std::string>{"Keep"}));
  ASSERT_TRUE(store.Flush());
  TSettingsStore again(file);
  EXPECT_EQ(again.SubKeyNames("Root"), std::vector<std::string>{"Keep"});
}

TEST_F(SettingsTest, DamagedLinesAreSkipped) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file)
      << "stray=s:before any key\n[Good]\nA=i:12\nB=i:twelve\nC=x:odd\nno equals sign\n"
         "[unclosed\nD=s:belongs to no key\n[Good\\Sub]\r\nE=s:crlf\r\n%zz=s:%zz%4\n"
         "[%5C]\nF=i:1\n[New\\a%5Cb]\nG=i:2\n";  // names no path could give
  TSettingsStore store(file);
  int n = 0;
  std::string text;
  EXPECT_TRUE(store.ReadInteger("Good", "A", n));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(store.ValueNames("Good"), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(store.ReadString("Good\\Sub", "E", text));
  EXPECT_EQ(text, "crlf");
  EXPECT_TRUE(store.ReadString("Good\\Sub", "%zz", text));
  EXPECT_EQ(text, "%zz%4");
  EXPECT_EQ(store.SubKeyNames(""), (std::vector<std::string>{"Good"}));
  EXPECT_EQ(store.SubKeyNames("Good"), (std::vector<std::string>{"Sub"}));
}

TEST_F(SettingsTest, FlushReplacesTheFileWholeOrNotAtAll) {
  TSettingsStore store(file);
  store.WriteString("K", "V", "first");
  ASSERT_TRUE(store.Flush());
  store.WriteString("K", "V", "second");
  ASSERT_TRUE(store.Flush());
  EXPECT_NE(ReadFile().find("second"), std::string::npos);
  // Nothing but the file itself is left in its folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(file).parent_path())) ++entries;
  EXPECT_EQ(entries, 1);

  // A folder that cannot be made (a file stands in its place): Flush fails, nothing changes.
  const std::string blocked = (dir / "blocker").string();
  std::ofstream(blocked) << "x";
  TSettingsStore elsewhere(blocked + "/vequor/settings.ini");
  elsewhere.WriteString("K", "V", "lost");
  EXPECT_FALSE(elsewhere.Flush());
  std::string text;
  EXPECT_TRUE(elsewhere.ReadString("K", "V", text));  // still in memory
}

TEST_F(SettingsTest, DefaultFileFollowsTheConfigFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = oldXdg != nullptr ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(TSettingsStore::DefaultFileName(), "/tmp/cfg/vequor/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  const char* home = std::getenv("HOME");
  EXPECT_EQ(TSettingsStore::DefaultFileName(), std::string(home != nullptr ? home : "") + "/.config/vequor/settings.ini");
  if (oldXdg != nullptr)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

namespace {
std::string DeepPath(std::size_t depth) {
  std::string path;
  for (std::size_t i = 0; i < depth; ++i) path += "\\k";
  return path;
}
}  // namespace

TEST_F(SettingsTest, KeysNestAtMostMaxKeyDepthInMemoryAndInTheFile) {
  const std::string deepest = DeepPath(TSettingsStore::MaxKeyDepth);
  const std::string tooDeep = DeepPath(200000);
  {
    TSettingsStore store(file);
    EXPECT_TRUE(store.WriteInteger(deepest, "Depth", 512));
    EXPECT_FALSE(store.CreateKey(deepest + "\\k"));
    EXPECT_FALSE(store.WriteString(tooDeep, "V", "x"));
    EXPECT_FALSE(store.KeyExists(tooDeep));
    EXPECT_FALSE(store.DeleteKey(tooDeep));
    ASSERT_TRUE(store.Flush());
  }
  {
    TSettingsStore again(file);
    int depth = 0;
    EXPECT_TRUE(again.ReadInteger(deepest, "Depth", depth));
    EXPECT_EQ(depth, 512);
    EXPECT_TRUE(again.DeleteKey("k"));  // the whole chain goes at once
    EXPECT_EQ(again.SubKeyNames(""), std::vector<std::string>{});
  }
  // A file naming a key 200,000 levels deep: that section is skipped, the rest loads.
  std::ofstream(file, std::ios::trunc) << "[" << tooDeep.substr(1) << "]\nV=s:x\n[Other]\nW=i:1\n";
  TSettingsStore fromFile(file);
  int w = 0;
  EXPECT_TRUE(fromFile.ReadInteger("Other", "W", w));
  EXPECT_EQ(fromFile.SubKeyNames(""), std::vector<std::string>{"Other"});
}

TEST_F(SettingsTest, ManySiblingsLoadAndStayFindableByAnyCase) {
  // A linear search per sibling made a file like this one take seconds to read.
  constexpr int kKeys = 40000;
  fs::create_directories(fs::path(file).parent_path());
  {
    std::ofstream out(file);
    for (int i = 0; i < kKeys; ++i)
      out << "[Root\\Key" << i << "]\nValue" << i << "=i:" << i << "\n";
  }
  TSettingsStore store(file);
  EXPECT_EQ(store.SubKeyNames("Root").size(), static_cast<std::size_t>(kKeys));
  int n = -1;
  EXPECT_TRUE(store.ReadInteger("ROOT\\KEY39999", "value39999", n));
  EXPECT_EQ(n, 39999);
  // The index follows deletion and re-creation under another case.
  EXPECT_TRUE(store.DeleteKey("root\\key7"));
  EXPECT_FALSE(store.KeyExists("Root\\Key7"));
  EXPECT_TRUE(store.WriteString("Root\\KEY7", "v", "again"));
  EXPECT_EQ(store.SubKeyNames("Root").back(), "KEY7");
  std::string text;
  EXPECT_TRUE(store.ReadString("root\\key7", "V", text));
  EXPECT_EQ(text, "again");
}
