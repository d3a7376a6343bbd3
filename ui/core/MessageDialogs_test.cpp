#include "ui/core/MessageDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "ui/core/UiCore.h"

namespace {
// Records what the core asks of the toolkit and answers with preset results.
class TRecordingBackend final : public IMessageDialogBackend {
 public:
  TModalResult ShowDialog(const TMessageDialogRequest& request) override {
    log.push_back("dialog");
    requests.push_back(request);
    return dialogResult;
  }
  void ShowPlainMessage(const std::string& text) override { log.push_back("plain " + text); }
  bool ShowInputText(const std::string& caption, const std::string& prompt, std::string& text) override {
    log.push_back("input " + caption + "/" + prompt + "/" + text);
    if (!acceptInput) {
      text = "discarded edit";
      return false;
    }
    text = "typed";
    return true;
  }
  void NormalizeTopMosts() override { log.push_back("normalize"); }
  void RestoreTopMosts() override { log.push_back("restore"); }
  void FocusWindow(TOnelineWindowRef window) override {
    log.push_back(window == &focusTarget ? "focus oneline" : "focus other");
  }

  std::vector<std::string> log;
  std::vector<TMessageDialogRequest> requests;
  TModalResult dialogResult = mrYes;
  bool acceptInput = true;
  int focusTarget = 0;
};

class MessageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TavAutoMessages().Clear();
    SetMessageDialogBackend(&backend);
  }
  void TearDown() override {
    SetMessageDialogBackend(nullptr);
    SetDialogsSuppressed(false);
    SetFocusedOnelineWindow(nullptr);
    TavAutoMessages().Clear();
    SetUiServices(nullptr);
  }
  TRecordingBackend backend;
};
}  // namespace

TEST(MessageListTest, AutomationListKeepsTheNewestTen) {
  TKsTavAutoMessageList list(TavAutoMessagesMaxCount);
  EXPECT_EQ(list.retrieveLastMessage(false), "");
  EXPECT_EQ(list.retrieveLastMessage(true), "");
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(list.Add("text " + std::to_string(i)), 0);
  ASSERT_EQ(list.Count(), 10);
  EXPECT_EQ(list.Strings(0), "text 11");
  EXPECT_EQ(list.Strings(9), "text 2");
  EXPECT_EQ(list.retrieveLastMessage(false), "text 11");
  EXPECT_EQ(list.Count(), 10);
  EXPECT_EQ(list.retrieveLastMessage(true), "text 11");
  EXPECT_EQ(list.Count(), 0);
}

TEST(MessageListTest, LoweredLimitHoldsAtOnceAndAfterwards) {
  TKsGeneralMessageList list(10);
  for (int i = 1; i <= 10; ++i) list.Add(std::to_string(i));
  list.setMaxCount(3);
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"10", "9", "8"}));
  list.Add("11");
  list.Add("12");
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"12", "11", "10"}));
  list.setMaxCount(0);  // at least one entry
  EXPECT_EQ(list.getMaxCount(), 1);
  list.Add("13");
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"13"}));
}

TEST(MessageListTest, InsertKeepsObjectsAndChecksTheIndex) {
  TKsGeneralMessageList list(3);
  int a = 0, b = 0;
  list.AddObject("a", &a);
  list.InsertObject(1, "b", &b);
  list.Insert(2, "c");
  // Full: the oldest goes before an entry is placed at the end.
  list.Insert(3, "d");
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(list.Objects(0), &a);
  EXPECT_EQ(list.Objects(1), &b);
  EXPECT_EQ(list.Objects(2), nullptr);
  EXPECT_THROW(list.Insert(4, "e"), EListError);
  EXPECT_THROW(list.Insert(-1, "e"), EListError);
  EXPECT_THROW(list.Strings(3), EListError);
  list.Delete(0);
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"b", "d"}));
}

TEST_F(MessageDialogsTest, SuppressedDialogsAnswerTheirDefaultAndRecordWhenAsked) {
  SetDialogsSuppressed(true);
  struct TCase {
    const char* name;
    std::function<int()> call;
    int result;
    std::vector<std::string> recorded;
  };
  const TCase cases[] = {
      {"message", [] { return RunMessageDialog("m", mtWarning, mbYes | mbNo, 0, mrNo, true); }, mrNo, {"m"}},
      {"message unrecorded", [] { return RunMessageDialog("m", mtWarning, mbYes | mbNo, 0, mrNo, false); }, mrNo, {}},
      {"stay on top", [] { return ShowStayOnTopMessageDialog("s", mtError, mbOK, 5, mrCancel, true); }, mrCancel, {"s"}},
      {"plain", [] { ShowPlainMessage("p", true); return -1; }, -1, {"p"}},
      {"plain unrecorded", [] { ShowPlainMessage("p", false); return -1; }, -1, {}},
      {"captioned", [] { return ShowCaptionedMessage("c", "Title"); }, mrNone, {}},
      {"ok with caption", [] { return ShowOKMessageWithCaption("o", "Title"); }, mrNone, {}},
      {"keep top-most", [] { ShowMessageKeepTopMost("k"); return -1; }, -1, {}},
  };
  for (const TCase& c : cases) {
    TavAutoMessages().Clear();
    EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_EQ(TavAutoMessages().Texts(), c.recorded) << c.name;
  }
  EXPECT_TRUE(backend.log.empty());
}

TEST_F(MessageDialogsTest, ShownDialogSitsBetweenNormalisedTopMostsAndFocusReturns) {
  SetFocusedOnelineWindow(&backend.focusTarget);
  backend.dialogResult = mrRetry;
  EXPECT_EQ(RunMessageDialog("Line missing", mtError, mbRetry | mbCancel, 42, mrCancel, true), mrRetry);
  EXPECT_EQ(backend.log, (std::vector<std::string>{"normalize", "dialog", "restore", "focus oneline"}));
  TMessageDialogRequest expected;
  expected.Text = "Line missing";
  expected.DlgType = mtError;
  expected.Buttons = mbRetry | mbCancel;
  expected.HelpCtx = 42;
  ASSERT_EQ(backend.requests.size(), 1u);
  EXPECT_EQ(backend.requests[0], expected);
  EXPECT_EQ(TavAutoMessages().Count(), 0);

  // Nested normalising guards normalise and restore once.
  backend.log.clear();
  SetFocusedOnelineWindow(nullptr);
  ShowMessageKeepTopMost("note");
  EXPECT_EQ(backend.log, (std::vector<std::string>{"normalize", "dialog", "restore"}));
  EXPECT_EQ(backend.requests.back().DlgType, mtCustom);
  EXPECT_EQ(backend.requests.back().Buttons, mbOK);

  backend.log.clear();
  ShowPlainMessage("plain", true);
  EXPECT_EQ(backend.log, (std::vector<std::string>{"normalize", "plain plain", "restore"}));
}

TEST_F(MessageDialogsTest, StayOnTopDialogsArePlacedByTheirCoordinates) {
  struct TCase {
    int x, y;
    int left, top;
    bool centred;
  };
  const TCase cases[] = {
      {100, -1, 100, -1, false},
      {-1, 50, -1, 50, false},
      {0, 0, 0, 0, false},
      {-1, -1, -1, -1, true},
      {-5, -200, -1, -1, true},
  };
  for (const TCase& c : cases) {
    MessageDlgStayOnTopPos("t", mtInformation, mbOK, 7, c.x, c.y);
    const TMessageDialogRequest& r = backend.requests.back();
    EXPECT_EQ(r.Left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(r.Top, c.top) << c.x << "," << c.y;
    EXPECT_EQ(r.CenterOnScreen, c.centred) << c.x << "," << c.y;
    EXPECT_TRUE(r.StayOnTop);
    EXPECT_EQ(r.HelpCtx, 7);
  }
  // Shown even while suppressed, without normalising; centred by default.
  SetDialogsSuppressed(true);
  backend.log.clear();
  EXPECT_EQ(MessageDlgStayOnTop("t", mtWarning, mbOK, 0), mrYes);
  EXPECT_EQ(backend.log, (std::vector<std::string>{"dialog"}));
  EXPECT_TRUE(backend.requests.back().CenterOnScreen);
}

TEST_F(MessageDialogsTest, CustomDialogsTakeTheButtonSetOfTheirCode) {
  const std::pair<int, TMsgDlgButtons> cases[] = {
      {0, mbOK},       {1, mbOK | mbCancel},          {2, mbAbort | mbRetry | mbIgnore},
      {3, mbYes | mbNo | mbCancel}, {4, mbYes | mbNo}, {5, mbRetry | mbCancel},
      {6, 0},          {9, 0},                        {-1, 0},
  };
  for (const auto& [code, buttons] : cases) {
    EXPECT_EQ(ShowCustomMessageDialog("text", "Caption", code), mrYes);
    const TMessageDialogRequest& r = backend.requests.back();
    EXPECT_EQ(r.Buttons, buttons) << code;
    EXPECT_EQ(r.Caption, "Caption");
    EXPECT_EQ(r.DlgType, mtCustom);
    EXPECT_TRUE(r.StayOnTop && r.CenterOnScreen);
    EXPECT_EQ(r.HelpCtx, 0);
  }
  backend.log.clear();
  ShowOKMessageWithCaption("text", "Caption");
  EXPECT_EQ(backend.log, (std::vector<std::string>{"normalize", "dialog", "restore"}));
  EXPECT_EQ(backend.requests.back().Buttons, mbOK);
}

TEST_F(MessageDialogsTest, InputTextChangesOnlyWhenAccepted) {
  std::string text = "old";
  EXPECT_TRUE(ShowInputTextDialog("Name", "Enter a name", text));
  EXPECT_EQ(text, "typed");
  EXPECT_EQ(backend.log.back(), "input Name/Enter a name/old");
  backend.acceptInput = false;
  text = "old";
  EXPECT_FALSE(ShowInputTextDialog("Name", "Enter a name", text));
  EXPECT_EQ(text, "old");
  SetMessageDialogBackend(nullptr);
  EXPECT_FALSE(ShowInputTextDialog("Name", "Enter a name", text));
  EXPECT_EQ(text, "old");
}

TEST_F(MessageDialogsTest, WithoutABackendDialogsAnswerAsUnderAutomation) {
  SetMessageDialogBackend(nullptr);
  EXPECT_EQ(RunMessageDialog("m", mtConfirmation, mbYes | mbNo, 0, mrYes, true), mrYes);
  EXPECT_EQ(ShowCustomMessageDialog("c", "t", 4), mrNone);
  EXPECT_EQ(MessageDlgStayOnTopPos("p", mtWarning, mbOK, 0, 1, 1), mrNone);
  EXPECT_EQ(TavAutoMessages().Texts(), (std::vector<std::string>{"m"}));
}

TEST_F(MessageDialogsTest, RegisteredCoreAnswersTheSystemsMessageDialogs) {
  RegisterUiCore();
  RegisterUiCore();  // a second call changes nothing
  SetDialogsSuppressed(true);
  EXPECT_EQ(ShowMessageDialog("from below", mtWarning, mbOK, 0, mrOk, true), mrOk);
  EXPECT_EQ(ShowMessageDialog("not kept", mtWarning, mbYes | mbNo, 0, mrNo, false), mrNo);
  EXPECT_EQ(TavAutoMessages().retrieveLastMessage(true), "from below");
  EXPECT_EQ(GetVersionText(false), "20 (64 bit)");  // still the backend found at registration
  SetDialogsSuppressed(false);
  EXPECT_EQ(ShowMessageDialog("shown", mtWarning, mbOK, 0, mrOk, true), mrYes);
  EXPECT_EQ(backend.requests.back().Text, "shown");
}

TEST(InputTextLayoutTest, DialogUnitsFollowTheAverageCharacter) {
  const std::vector<std::tuple<int, int, int, int>> mulDiv = {
      {7, 38, 4, 67},  {7, 50, 4, 88},  {7, 6, 4, 11},  {-7, 6, 4, -11}, {7, -6, 4, -11},
      {5, 3, 3, 5},    {1, 1, 3, 0},    {2, 1, 3, 1},   {1, 1, 0, -1},
  };
  for (const auto& [n, num, den, expected] : mulDiv) {
    EXPECT_EQ(MulDiv(n, num, den), expected) << n << "*" << num << "/" << den;
  }
  const TInputTextFormLayout l = InputTextFormLayout(7, 16);
  EXPECT_EQ(l.ClientWidth, 315);
  EXPECT_EQ(l.ClientHeight, 126);
  EXPECT_EQ(l.Label, (TPoint{14, 16}));
  EXPECT_EQ(l.Edit.Left, 14);
  EXPECT_EQ(l.Edit.Top, 38);
  EXPECT_EQ(l.Edit.Right - l.Edit.Left, 287);
  EXPECT_EQ(l.OkButton.Left, 67);
  EXPECT_EQ(l.OkButton.Top, 82);
  EXPECT_EQ(l.OkButton.Right - l.OkButton.Left, 88);
  EXPECT_EQ(l.OkButton.Bottom - l.OkButton.Top, 28);
  EXPECT_EQ(l.CancelButton.Left, 161);
  EXPECT_EQ(l.CancelButton.Top, l.OkButton.Top);
  EXPECT_EQ(l.EditMaxLength, 255);
  EXPECT_EQ(AverageCharSizeFromExtent(370, 16), (TPoint{7, 16}));
}
