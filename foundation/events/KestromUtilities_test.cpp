#include "foundation/events/KestromUtilities.h"

#include <gtest/gtest.h>
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <thread>
#include <vector>

namespace {
bool RegexMatches(const std::string& pattern, const std::string& subject) {
  int err;
  PCRE2_SIZE off;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), 0, &err, &off, nullptr);
  if (!re) {
    ADD_FAILURE() << "bad pattern " << pattern;
    return false;
  }
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
  const int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(subject.c_str()), subject.size(), 0, 0, md, nullptr);
  pcre2_match_data_free(md);
  pcre2_code_free(re);
  return rc >= 0;
}

TEST(WildcardToRegExTest, Translations) {
  struct {
    const char* text;
    bool anchored;
    const char* expected;
  } cases[] = {
      {"a*b.c", false, "a.*b\\.c"},
      {"a*b.c", true, "^a.*b\\.c$"},
      {"ab?", false, "ab."},
      {"a\\*b", false, "a\\*b"},         // an escaped star is a star
      {"x\\?", false, "x\\?"},
      {"c:\\data", false, "c:\\\\data"},  // a plain backslash stays a literal backslash
      {"a\\\\*", false, "a\\\\\\\\.*"},   // two backslashes: the star is a wildcard again
      {"(1+2)^[3]{4}|$", false, "\\(1\\+2\\)\\^\\[3\\]\\{4\\}\\|\\$"},
      {"", true, "^$"},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardToRegEx(c.text, c.anchored), c.expected) << c.text;
}

TEST(WildcardToRegExTest, PatternsMatchWhatTheUserMeant) {
  struct {
    const char* text;
    const char* subject;
    bool matches;
  } cases[] = {
      {"BUS*", "BUS 12", true},   {"BUS*", "XBUS", false},   {"B?S", "BUS", true},
      {"B?S", "BS", false},       {"a\\*b", "a*b", true},    {"a\\*b", "axb", false},
      {"1.5", "1x5", false},      {"c:\\d*", "c:\\data", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RegexMatches(WildcardToRegEx(c.text, true), c.subject), c.matches) << c.text << " / " << c.subject;
}

class TReceiver : public TNonVisualWindow {
 public:
  std::vector<std::intptr_t> received;
  int unhandled = 0;

 protected:
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_USER + 7) {
      received.push_back(static_cast<std::intptr_t>(m.WParam) * 100 + m.LParam);
      return;
    }
    ++unhandled;
    TNonVisualWindow::Dispatch(m);
  }
};

TEST(NonVisualWindowTest, PostedMessagesReachTheMainThreadInOrder) {
  ProcessMainQueue();  // nothing of earlier tests
  HWND h;
  {
    TReceiver r;
    h = r.Handle();
    std::thread worker([&] {
      for (int i = 1; i <= 3; ++i) EXPECT_TRUE(PostMessage(h, WM_USER + 7, i, i));
      PostMessage(h, WM_USER + 8, 0, 0);
    });
    worker.join();
    EXPECT_TRUE(r.received.empty());  // nothing runs until the main thread pumps
    EXPECT_EQ(ProcessMainQueue(), 4);
    EXPECT_EQ(r.received, (std::vector<std::intptr_t>{101, 202, 303}));
    EXPECT_EQ(r.unhandled, 1);
    PostMessage(h, WM_USER + 7, 9, 9);  // still queued when the receiver goes away
  }
  EXPECT_EQ(ProcessMainQueue(), 0);  // dropped, never delivered to the freed object
  EXPECT_FALSE(PostMessage(h, WM_USER + 7, 1, 1));
}
}  // namespace
