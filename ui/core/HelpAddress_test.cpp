#include "ui/core/HelpAddress.h"

#include <gtest/gtest.h>

#include "platform/OpenUrl.h"
#include "ui/core/MessageLogTestSupport.h"

namespace {

std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}
bool RecordUrl(const std::string& address) {
  Opened().push_back(address);
  return true;
}

// Records opened addresses instead of starting a browser.
struct HelpPageTest : ::testing::Test {
  TScriptedUi ui;
  TTempFolder dir;
  void SetUp() override {
    Opened().clear();
    SetUrlOpener(&RecordUrl);
  }
  void TearDown() override {
    SetUrlOpener(nullptr);
    SetHelpLocationDialog(nullptr);
    SetApplicationHelpFile("");
  }
  std::string MakeHelpFolder(const std::string& name) {
    const std::string folder = dir.File(name);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Default.htm") << "<html></html>";
    return folder + "/";
  }
};

TEST_F(HelpPageTest, WebLocationsAndContexts) {
  struct TCase {
    std::string location;
    int context;
    std::string address;
  } cases[] = {
      {"http://help.example/WebHelp", 1205, "http://help.example/WebHelp/Default.htm#cshid=1205"},
      {"  HTTP://help.example/WebHelp/ ", 7, "HTTP://help.example/WebHelp/Default.htm#cshid=7"},
      {"https://help.example/x/", 0, "https://help.example/x/Default.htm"},
  };
  for (const TCase& c : cases) {
    Opened().clear();
    EXPECT_TRUE(ShowHelpByContext(c.location, c.context));
    EXPECT_EQ(Opened(), std::vector<std::string>{c.address});
  }
  Opened().clear();
  SetApplicationHelpFile("http://help.example/h/");
  ShowModelHelp("GENROU");
  EXPECT_EQ(Opened(), std::vector<std::string>{"http://help.example/h/Default.htm#cshid=TSModels_GENROU"});
  TKsHelpViewer viewer;
  Opened().clear();
  viewer.ShowTableOfContents();
  EXPECT_EQ(Opened(), std::vector<std::string>{"http://help.example/h/Default.htm"});
}

TEST_F(HelpPageTest, LocalStartPageBecomesAnEncodedFileUrl) {
  const std::string folder = MakeHelpFolder("my help#1");
  ShowHelpByContext(folder + "anything.chm", 42);
  ASSERT_EQ(Opened().size(), 1u);
  const std::string& url = Opened()[0];
  EXPECT_EQ(url.rfind("file:///", 0), 0u);
  EXPECT_NE(url.find("/my%20help%231/Default.htm#cshid=42"), std::string::npos) << url;
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(FileUrlFromPath("/a b/\xC3\xA9.htm"), "file:///a%20b/%C3%A9.htm");
}

TEST_F(HelpPageTest, MissingPageAsksForAnotherLocation) {
  // Declined (also the answer under automation): nothing opens.
  SetApplicationHelpFile(dir.File("nowhere/"));
  ShowHelpByContext(GetApplicationHelpFile(), 3);
  EXPECT_TRUE(Opened().empty());
  EXPECT_EQ(ui.shown.size(), 1u);

  // Accepted twice: the first new location lacks the page too, the second has it.
  static std::vector<std::string> entries;
  MakeHelpFolder("found");
  entries = {dir.File("still-nowhere"), dir.File("found")};
  SetHelpLocationDialog([](const std::string& preset, std::string& entered) {
    EXPECT_EQ(preset, kWebHelpAddress);
    entered = entries.front();
    entries.erase(entries.begin());
    return true;
  });
  ui.answers = {mrYes, mrYes};
  ShowHelpByContext(GetApplicationHelpFile(), 3);
  EXPECT_EQ(ui.shown.size(), 3u);
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_NE(Opened()[0].find("/found/Default.htm#cshid=3"), std::string::npos);
  EXPECT_EQ(GetApplicationHelpFile(), dir.File("found") + "/");
}

TEST(HelpLocationTest, EnteredLocationsGetTheirSeparator) {
  struct TCase {
    std::string entered, stored;
  } cases[] = {
      {"http://h/web", "http://h/web/"}, {"https://h/web/", "https://h/web/"},
      {"/opt/help", "/opt/help/"},       {"/opt/help/", "/opt/help/"},
      {"C:\\help\\", "C:\\help\\"},
  };
  for (const TCase& c : cases) EXPECT_EQ(HelpLocationWithSeparator(c.entered), c.stored);
}

}  // namespace
