#include "ui/widgets/MessageLogWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <thread>

#include "platform/MainQueue.h"
#include "platform/Threads.h"
#include "platform/UiServices.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageLogLayout.h"
#include "ui/core/MessageLogQueue.h"
#include "ui/widgets/MessageLogListView.h"

namespace {

// A shown message log window installed as the process-wide log.
struct MessageLogWindowTest : ::testing::Test {
  TCircularListForm* form = nullptr;
  void SetUp() override {
    SetMainThread();
    ProcessMainQueue();
    MessageLogFont() = {9, "DejaVu Sans", false, false, 0x000000};
    form = CreateForm<TCircularListForm>(nullptr, true, true);
    form->resize(420, 300);
    SetMessageLogForm(form);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override {
    delete form;
    EXPECT_EQ(MessageLogForm(), nullptr);
    EXPECT_EQ(MessageLogList(), nullptr);
  }
  TCircularListBoxView& View() const { return *form->List; }
  TCircularListBoxGeneric& List() const { return form->List->List(); }
  QPoint RowCenter(int row) const {
    return QPoint(30, View().RowTop(row) + List().DefaultRowHeight() / 2);
  }
  std::vector<std::int32_t> Selected() const {
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < List().ItemsCount(); ++i)
      if (List().IsSelected(i)) out.push_back(i);
    return out;
  }
};

TEST_F(MessageLogWindowTest, RendersColoursTintsAndBrackets) {
  EXPECT_EQ(form->windowTitle(), "Message Log");
  EXPECT_EQ(List().DefaultRowHeight(), 13);  // 9 pt = 12 px, + 1
  AddToMessageLog("Solution started", false);
  IncMessageLogIndent();
  AddToMessageLogWithColors("Iteration 1", clRed, TCircularListBoxGeneric::RelatedMessageColor, false);
  DecMessageLogIndent();
  AddToMessageLog("Done", true);
  QApplication::processEvents();

  const QImage image = form->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QPoint origin = View().viewport()->mapTo(form, QPoint(0, 0));
  const int drh = List().DefaultRowHeight();
  const int h = drh / 2;
  // The nested row is taller by half a row above and below; its tint is the fill blended with white.
  const int top1 = View().RowTop(1);
  EXPECT_EQ(View().RowTop(2) - top1, drh + 2 * h);
  const TColor tint = BlendColor(TCircularListBoxGeneric::RelatedMessageColor, FromQColor(Qt::white));
  const QColor tintAt = image.pixelColor(origin + QPoint(List().GetColumnWidth() - h - 3, top1 + h + drh / 2));
  EXPECT_EQ(FromQColor(tintAt), tint);
  // The bracket's left side in the pen of depth 1.
  const int xL = h - h / 2;
  EXPECT_EQ(FromQColor(image.pixelColor(origin + QPoint(xL, top1 + h + drh / 2))), BracketPenColor(1));
  // Red text somewhere in the nested row, black text in the first.
  auto hasColour = [&](int top, int height, auto pred) {
    for (int y = top; y < top + height; ++y)
      for (int x = 0; x < 200; ++x)
        if (pred(image.pixelColor(origin + QPoint(x, y)))) return true;
    return false;
  };
  EXPECT_TRUE(hasColour(top1 + h, drh, [](QColor c) { return c.red() > 150 && c.green() < 120 && c.blue() < 120; }));
  EXPECT_TRUE(hasColour(0, drh, [](QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }));
}

TEST_F(MessageLogWindowTest, MouseAndKeysSelectAndCopy) {
  for (int i = 0; i < 10; ++i) AddToMessageLog("row " + std::to_string(i), false);
  QApplication::processEvents();
  QWidget* vp = View().viewport();
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, RowCenter(2));
  QTest::mouseMove(vp, RowCenter(5));
  QTest::mouseMove(vp, RowCenter(3));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, RowCenter(3));
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{2, 3}));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, RowCenter(7));
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{2, 3, 7}));
  QTest::keyRelease(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "row 2\r\nrow 3\r\nrow 7\r\n");
  QTest::keyRelease(&View(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected().size(), 10u);
}

TEST_F(MessageLogWindowTest, RightClickOpensTheMenuWithPresentSettings) {
  AddToMessageLog("only line", false);
  List().setWriteEveryXLines(25);
  QApplication::processEvents();
  QTest::mouseClick(View().viewport(), Qt::RightButton, Qt::NoModifier, RowCenter(0));
  QMenu* menu = View().PopupMenu();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{0});
  EXPECT_TRUE(View().PMIDefineXLines->text().endsWith(" (25)"));
  EXPECT_TRUE(View().PMIDisableSaving->isChecked());
  EXPECT_FALSE(View().PMIEnableSaving->isChecked());
  EXPECT_EQ(View().PMICopyAll, nullptr);
  menu->hide();
  View().PMIToggleContinueAdding->trigger();
  EXPECT_TRUE(List().getDisableLogging());
  View().OnMenuPopUp();
  EXPECT_NE(View().PMIToggleContinueAdding->text().indexOf("EnableLogging"), -1);
  View().PMIClear->trigger();
  EXPECT_EQ(List().ItemsCount(), 0);
}

TEST_F(MessageLogWindowTest, WorkerLinesAndCloseNotice) {
  std::thread worker([] {
    QueueMessageLogLine("from a worker", true);
    AddToMessageLogWithColors("also queued", clRed, -1, false);
  });
  worker.join();
  EXPECT_EQ(List().ItemsCount(), 0);
  ProcessMainQueue();
  ASSERT_EQ(List().ItemsCount(), 2);
  EXPECT_EQ(List().Item(0), "from a worker");

  std::vector<TMessage> received;
  const HWND main = AllocateHWnd([&](TMessage& m) { received.push_back(m); });
  ProcessMainQueue();
  QWidget mainForm;
  SetApplicationMainForm(&mainForm, main);
  form->close();
  ASSERT_EQ(received.size(), 1u);  // delivered before close returns
  EXPECT_EQ(received[0].Msg, 1147u);
  EXPECT_EQ(received[0].WParam, 0u);
  EXPECT_EQ(received[0].LParam, 0);
  SetApplicationMainForm(nullptr, 0);
  DeallocateHWnd(main);
}

TEST_F(MessageLogWindowTest, LogFileChosenFromTheMenuReceivesLines) {
  const TTestFolder folder;
  const QString file = QString::fromStdString(folder.File("msglog_window.log"));
  QFile::remove(file);
  QTimer::singleShot(0, [file] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->selectFile(file);
    static_cast<QDialog*>(dlg)->accept();
  });
  View().PMIDefineFile->trigger();
  EXPECT_EQ(List().getSaveFileName(), file.toStdString());
  EXPECT_TRUE(List().getEnableTimedSaving());
  View().OnMenuPopUp();
  EXPECT_TRUE(View().PMIDefineFile->text().endsWith("(" + file + ")"));
  for (int i = 0; i < 10; ++i) AddToMessageLog("line", false);
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), QByteArray("line\r\n").repeated(10));
  in.close();
  List().setEnableTimedSaving(false);
  QFile::remove(file);
}

TEST_F(MessageLogWindowTest, FindDialogSelectsTheNextMatch) {
  for (const char* line : {"Reading case", "Bus 12 low voltage", "Solved", "bus 40 LOW VOLTAGE"})
    AddToMessageLog(line, false);
  View().PMIFind->trigger();
  auto* dlg = View().findChild<QDialog*>();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->isVisible());
  auto* text = dlg->findChild<QLineEdit*>();
  QPushButton* next = nullptr;
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    if (b->text() == "Find Next") next = b;
  ASSERT_NE(next, nullptr);
  QTest::keyClicks(text, "low voltage");
  next->click();
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{1});
  next->click();
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{3});
  for (QCheckBox* c : dlg->findChildren<QCheckBox*>()) c->setChecked(true);  // match case
  next->click();  // from the last line: tested again, no exact match anywhere below
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{3});
  dlg->hide();
}

TEST_F(MessageLogWindowTest, TheWidthMeasuresTheFirstLines) {
  EXPECT_EQ(form->TheWidth(5), 0);
  AddToMessageLog("short", false);
  AddToMessageLog("a much longer line of text", false);
  EXPECT_LT(form->TheWidth(1), form->TheWidth(2));
  EXPECT_EQ(form->TheWidth(2), form->TheWidth(99));
  form->SetTheDimensions(40, 30, 200, 500);
  EXPECT_EQ(form->geometry(), QRect(30, 40, 500, 200));
}

}  // namespace
