#include "ui/core/MessageLogList.h"

#include <gtest/gtest.h>

#include "platform/CodePages.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogTestSupport.h"

namespace {

std::vector<std::string> Lines(const TCircularListBoxGeneric& list) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < list.ItemsCount(); ++i) out.push_back(list.Item(i));
  return out;
}

std::vector<std::int32_t> Selected(const TCircularListBoxGeneric& list) {
  std::vector<std::int32_t> out;
  for (std::int32_t i = 0; i < list.ItemsCount(); ++i)
    if (list.IsSelected(i)) out.push_back(i);
  return out;
}

TEST(MessageLogListTest, LongTextsAndLineBreaksSplitIntoDisplayLines) {
  const std::string noBlanks(600, 'x');
  std::string blankAt200(600, 'y');
  blankAt200[199] = ' ';
  const std::string crlfLate = std::string(300, 'z') + "\r\nB";  // the break lies beyond 254
  struct TCase {
    std::string text;
    std::vector<std::size_t> lengths;
  } cases[] = {
      {noBlanks, {255, 255, 90}},
      {blankAt200, {200, 255, 145}},
      {"A\r\nB", {1, 1}},
      {"A\r\n", {1}},
      {"\r\nA", {0, 1}},
      {"", {0}},
      {crlfLate, {255, 45, 1}},
  };
  for (const TCase& c : cases) {
    TCircularListBoxGeneric list(true);
    list.Add(c.text, false);
    std::vector<std::size_t> got;
    for (const std::string& l : Lines(list)) got.push_back(l.size());
    EXPECT_EQ(got, c.lengths) << c.text.substr(0, 20);
  }
  TCircularListBoxGeneric list(true);
  list.Add(blankAt200, false);
  EXPECT_EQ(list.Item(0).back(), ' ');  // a blank at the cut stays on the first line
}

TEST(MessageLogListTest, CapacityReusesTheOldestRecord) {
  TCircularListBoxGeneric list(true);
  list.setMaximumEntries(3);
  list.Add("1", false);
  list.Add("2", false);
  list.Add("3", false);
  TCircularListBoxGenericRowInfo* oldest = list.GetRowInfo(0);
  list.PresentIndentLevel = 2;
  list.Add("4", 0x0000FF, 0x00FF00, false);
  EXPECT_EQ(list.RefreshCount, 1);
  EXPECT_EQ(list.GetRowInfo(2), oldest);
  EXPECT_EQ(oldest->IndentLevel, 2);
  EXPECT_EQ(oldest->Color, 0x0000FF);
  EXPECT_EQ(oldest->FillColor, 0x00FF00);
  list.Add("5", false);
  EXPECT_EQ(list.RefreshCount, 2);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"3", "4", "5"}));
  // A lowered maximum keeps the count where it is: one line leaves per line added.
  list.setMaximumEntries(2);
  list.Add("6", false);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"4", "5", "6"}));
  EXPECT_EQ(list.Item(3), "");
  EXPECT_EQ(list.Item(-1), "");
}

TEST(MessageLogListTest, CopyListAndLoggingOff) {
  TCircularListBoxGeneric list(true);
  std::vector<std::string> copy;
  list.CopyToStringList(&copy);
  list.Add(std::string(300, 'a'), false);
  EXPECT_EQ(copy.size(), 1u);
  EXPECT_EQ(list.ItemsCount(), 2);
  list.AddToLastLine("tail", false);
  EXPECT_EQ(copy.back(), "tail");
  EXPECT_EQ(list.Item(1), std::string(45, 'a') + "tail");

  list.setDisableLogging(true);
  list.Add("ignored", false);
  list.AddStrings({"x", "y"}, false);
  list.AddToLastLine("more", false);
  EXPECT_EQ(list.ItemsCount(), 2);
  EXPECT_EQ(copy.size(), 2u);
  EXPECT_TRUE(list.getDisableLogging());

  TCircularListBoxGeneric empty(false);
  empty.AddToLastLine("first", false);  // nothing to extend: a new line
  EXPECT_EQ(Lines(empty), (std::vector<std::string>{"first"}));
}

TEST(MessageLogListTest, LogFileGetsPendingLinesInAnsiWithStamps) {
  TScriptedUi ui;
  TTempFolder dir;
  const std::string file = dir.File("run.log");
  {
    TCircularListBoxGeneric list(true);
    list.setSaveFileName(file);
    list.setEnableTimedSaving(true);
    for (int i = 1; i <= 9; ++i) list.Add("line " + std::to_string(i), false);
    EXPECT_EQ(ReadWholeFile(file), "");
    list.Add("caf\xC3\xA9", false);  // the tenth line writes all ten
    EXPECT_EQ(list.LineNumber, 0);
    const std::string text = ReadWholeFile(file);
    EXPECT_EQ(text.substr(0, 8), "line 1\r\n");
    EXPECT_EQ(text.substr(text.size() - 6), "caf\xE9\r\n");

    // Lines that left the list before a write are not written.
    list.Add("gone", false);
    list.Clear();
    list.TimerSaveTick();
    EXPECT_EQ(ReadWholeFile(file), text);
    EXPECT_EQ(list.LineNumber, 0);

    list.setUseTimeStamps(true);
    list.Add("   ", false);
    list.Add("stamped", false);
    list.TimerSaveTick();
    const std::string more = ReadWholeFile(file).substr(text.size());
    EXPECT_EQ(more.substr(0, 5), "   \r\n");
    EXPECT_EQ(more.substr(more.size() - 10), " stamped\r\n");
    EXPECT_GT(more.size(), 5u + 10u);  // the stamp precedes the text
    list.Add("pending at close", false);
  }
  const std::string all = ReadWholeFile(file);
  EXPECT_EQ(all.substr(all.size() - 18), "pending at close\r\n");
  EXPECT_TRUE(ui.shown.empty());
}

TEST(MessageLogListTest, WriteFailureIsReportedOnceAndStopsSaving) {
  TScriptedUi ui;
  TTempFolder dir;
  TCircularListBoxGeneric list(true);
  list.setSaveFileName(dir.File("missing-folder/run.log"));
  list.setEnableTimedSaving(true);
  list.setWriteEveryXLines(2);
  EXPECT_NO_THROW({
    for (int i = 0; i < 6; ++i) list.Add("x", false);
  });
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_FALSE(list.getEnableTimedSaving());
  EXPECT_EQ(list.LineNumber, 2);  // the unwritten lines stay pending
  EXPECT_EQ(list.ItemsCount(), 6);
}

TEST(MessageLogListTest, EnabledLogWithoutNameAsksOnce) {
  TScriptedUi ui;
  TCircularListBoxGeneric list(true);
  list.setEnableTimedSaving(true);
  list.setWriteEveryXLines(1);
  for (int i = 0; i < 5; ++i) list.Add("x", false);
  list.TimerSaveTick();
  EXPECT_EQ(ui.fileQuestions, 1);
  EXPECT_TRUE(list.getEnableTimedSaving());

  // Under automation nobody is asked.
  SetDialogsSuppressed(true);
  list.setEnableTimedSaving(false);
  list.setEnableTimedSaving(true);
  list.Add("w", false);
  SetDialogsSuppressed(false);
  EXPECT_EQ(ui.fileQuestions, 1);

  // A name chosen when asked enables saving to it.
  TTempFolder dir;
  ui.fileAnswer = dir.File("chosen.log");
  list.setEnableTimedSaving(false);
  list.setEnableTimedSaving(true);
  list.Add("y", false);
  EXPECT_EQ(ui.fileQuestions, 2);
  EXPECT_EQ(list.getSaveFileName(), ui.fileAnswer);
  list.Add("z", false);  // the lines that waited for the name are written too
  EXPECT_EQ(ReadWholeFile(ui.fileAnswer), "x\r\nx\r\nx\r\nx\r\nx\r\nw\r\ny\r\nz\r\n");
}

TEST(MessageLogListTest, SavingMenuCommandsKeepTheMarksOpposite) {
  const TTestFolder folder;  // outlives the list, which may still save into it
  TScriptedUi ui;
  TCircularListBoxGeneric list(true);
  list.DoEnableSaving();  // no file: asks, cancelled
  EXPECT_EQ(ui.fileQuestions, 1);
  EXPECT_FALSE(list.getEnableTimedSaving());
  list.setSaveFileName(folder.File("unused.log"));
  list.LineNumber = 4;
  list.DoEnableSaving();
  EXPECT_TRUE(list.getEnableTimedSaving());
  EXPECT_EQ(list.LineNumber, 0);
  list.LineNumber = 3;
  list.DoDisableSaving();
  EXPECT_FALSE(list.getEnableTimedSaving());
  EXPECT_EQ(list.LineNumber, 3);
  list.DoDisableSaving();  // from the off state it switches saving on
  EXPECT_TRUE(list.getEnableTimedSaving());
  list.setEnableTimedSaving(false);
}

TEST(MessageLogListTest, ValuePromptsRetryInvalidIntegers) {
  TScriptedUi ui;
  TFixedView view;
  TCircularListBoxGeneric list(true);
  list.SetView(&view);
  view.inputs = {"many", "25"};
  list.DoChangeMaxEntries();
  EXPECT_EQ(list.getMaximumEntries(), 25);
  EXPECT_EQ(ui.shown.size(), 1u);  // the invalid-integer notice
  view.inputs = {"soon", "30"};
  list.DoDefineTimeInterval();
  EXPECT_EQ(list.getTimerIntervalInSeconds(), 30);
  EXPECT_EQ(list.TimerIntervalMs(), 30000);
  list.DoDefineWriteEveryXLines();  // cancelled: the value stays
  EXPECT_EQ(list.getWriteEveryXLines(), 10);
  EXPECT_EQ(ui.shown.size(), 1u);
}

TEST(MessageLogListTest, FindSearchesFromTheSelection) {
  TCircularListBoxGeneric list(true);
  list.AddStrings({"alpha", "Beta", "gamma", "beta"}, false);
  struct TCase {
    std::int32_t selected;  // -1: none
    bool down, matchCase;
    std::string text;
    std::int32_t found;  // -1: not found
  } cases[] = {
      {-1, true, false, "BETA", 1}, {1, true, false, "beta", 3}, {1, true, true, "Beta", -1},
      {3, true, false, "beta", 3},  // down from the last line tests it again
      {-1, false, false, "beta", -1},  // up with nothing selected tests only the first line
      {-1, false, false, "ALPHA", 0}, {3, false, true, "Beta", 1},
  };
  for (const TCase& c : cases) {
    list.TheSelection.RemoveAll();
    if (c.selected >= 0) list.TheSelection.AddRange(c.selected, c.selected, true);
    const bool found = list.FindNext(c.text, c.down, c.matchCase);
    EXPECT_EQ(found, c.found >= 0) << c.text << " from " << c.selected;
    if (c.found >= 0) {
      EXPECT_EQ(Selected(list), std::vector<std::int32_t>{c.found});
      EXPECT_EQ(list.CurrentRow(), c.found);
    }
  }
}

TEST(MessageLogListTest, MouseSelectionDragAndCtrlClicks) {
  TFixedView view;
  TCircularListBoxGeneric list(true);
  list.SetView(&view);
  for (int i = 0; i < 10; ++i) list.Add("row " + std::to_string(i), false);
  list.MouseDown(2, false, 0);
  list.MouseMove(5, 0);
  list.MouseMove(3, 0);
  list.MouseUp();
  EXPECT_EQ(Selected(list), (std::vector<std::int32_t>{2, 3}));
  list.MouseMove(8, 0);  // no press held: nothing changes
  EXPECT_EQ(Selected(list), (std::vector<std::int32_t>{2, 3}));
  list.MouseDown(7, false, lssCtrl);
  list.MouseUp();
  EXPECT_EQ(Selected(list), (std::vector<std::int32_t>{2, 3, 7}));
  list.MouseDown(7, false, lssCtrl);
  list.MouseUp();
  EXPECT_EQ(Selected(list), (std::vector<std::int32_t>{2, 3}));
  // Shift-click extends from the anchor (now 7, unselected): with Ctrl it removes.
  list.MouseDown(2, false, lssCtrl | lssShift);
  list.MouseUp();
  EXPECT_EQ(Selected(list), (std::vector<std::int32_t>{}));

  list.KeyUpEvent('c', lssCtrl);
  EXPECT_EQ(view.clipboard.substr(0, 14), "row 0\r\nrow 1\r\n");  // nothing selected: every row
  list.KeyUpEvent('a', lssCtrl | lssShift);
  EXPECT_TRUE(Selected(list).empty());
  list.KeyUpEvent('A', lssCtrl);
  EXPECT_EQ(Selected(list).size(), 10u);
  list.MouseDown(4, false, 0);
  list.MouseDown(6, false, lssShift);
  list.KeyUpEvent('C', lssCtrl);
  EXPECT_EQ(view.clipboard, "row 4\r\nrow 5\r\nrow 6\r\n");
  EXPECT_EQ(list.RowsToPrint(false).size(), 3u);
  EXPECT_EQ(list.RowsToPrint(true).size(), 10u);

  // A right click on an unselected row makes it the selection.
  EXPECT_TRUE(list.MouseDown(9, true, 0));
  EXPECT_EQ(Selected(list), std::vector<std::int32_t>{9});
  EXPECT_EQ(list.MouseDownItem, -1);
}

TEST(MessageLogListTest, SingleSelectModeFollowsTheCurrentRow) {
  TCircularListBoxGeneric list(false);
  list.AddStrings({"a", "b", "c"}, false);
  list.KeyUpEvent('a', lssCtrl);
  EXPECT_TRUE(Selected(list).empty());
  list.MouseDown(1, false, 0);
  EXPECT_EQ(list.FirstSelected(), 1);
  EXPECT_EQ(Selected(list), std::vector<std::int32_t>{1});
}

TEST(MessageLogListTest, FontSizeAndColourChanges) {
  TCircularListBoxGeneric list(true);
  list.SetFont(8, "", 0x000000, true, false);
  std::int32_t size = 0;
  std::string name;
  TColor color = -1;
  bool bold = false, italic = true;
  list.GetFont(size, name, color, bold, italic);
  EXPECT_EQ(list.Font().Height, -11);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(name, "Tahoma");  // an empty name leaves it
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  list.SetRowHeightAccordingToFontHeight();
  EXPECT_EQ(list.DefaultRowHeight(), 12);

  list.Add("default colour", false);
  list.Add("red", 0x0000FF, false);
  TLogFont navy = list.Font();
  navy.Color = 0x800000;
  list.ApplyChosenFont(navy);
  EXPECT_EQ(list.GetRowInfo(0)->Color, 0x800000);
  EXPECT_EQ(list.GetRowInfo(1)->Color, 0x0000FF);
  list.Add("new", false);
  EXPECT_EQ(list.GetRowInfo(2)->Color, 0x800000);
}

TEST(MessageLogListTest, ColumnFollowsTextAndClientWidth) {
  TFixedView view;
  TCircularListBoxGeneric list(true);
  list.SetView(&view);
  list.ResizeSG();
  EXPECT_EQ(list.GetColumnWidth(), 296);  // 300 less the single border
  list.Add(std::string(60, 'w'), false);  // 420 + 15 wider than the client
  EXPECT_EQ(list.GetMinimumColumnWidth(), 435);
  EXPECT_EQ(list.GetColumnWidth(), 435);
  list.Clear();
  EXPECT_EQ(list.GetMinimumColumnWidth(), 50);
  EXPECT_EQ(list.GetColumnWidth(), 296);
  for (int i = 0; i < 20; ++i) list.Add("short", false);  // 20 rows overflow: a scroll bar
  EXPECT_EQ(list.TheClientWidth(), 279);
  EXPECT_EQ(list.RowCount(), 22);  // grown by ten beyond the lines, twice
}

}  // namespace
