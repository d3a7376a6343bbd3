#include "ui/widgets/QtMessageDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/QtDialogDriver.h"

namespace {

QPushButton* ButtonFor(QDialog* dialog, TModalResult result) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->property(kModalResultProperty).toInt() == result) return b;
  return nullptr;
}

std::vector<std::string> ButtonTexts(QDialog* dialog) {
  std::vector<std::string> texts;
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) texts.push_back(b->text().remove('&').toStdString());
  return texts;
}

void Click(QDialog* dialog, TModalResult result) {
  QPushButton* b = ButtonFor(dialog, result);
  ASSERT_NE(b, nullptr) << "no button for result " << result;
  QTest::mouseClick(b, Qt::LeftButton);
}

class QtMessageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterQtMessageDialogs();
    QtMessageDialogBackend().OnHelp = [this](int context) { helpAsked.push_back(context); };
  }
  void TearDown() override {
    QtMessageDialogBackend().OnHelp = nullptr;
    SetMessageDialogBackend(nullptr);
    SetFocusedOnelineWindow(nullptr);
    SetDialogsSuppressed(false);
    TavAutoMessages().Clear();
  }
  std::vector<int> helpAsked;
};

}  // namespace

TEST_F(QtMessageDialogsTest, PressedButtonOrKeyIsTheAnswer) {
  struct Case {
    const char* name;
    std::function<TModalResult()> show;
    std::function<void(QDialog*)> act;
    TModalResult expected;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"confirmation, No clicked",
       [] { return RunMessageDialog("Save?", mtConfirmation, mbYes | mbNo | mbCancel, 0, mrCancel, false); },
       [](QDialog* d) { Click(d, mrNo); }, mrNo, {"Yes", "No", "Cancel"}},
      {"abort/retry/ignore, Retry clicked", [] { return ShowCustomMessageDialog("Disk busy", "Copy", 2); },
       [](QDialog* d) { Click(d, mrRetry); }, mrRetry, {"Abort", "Retry", "Ignore"}},
      {"Enter takes the default button OK", [] { return ShowCustomMessageDialog("Go on?", "Run", 1); },
       [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, mrOk, {"OK", "Cancel"}},
      {"Enter takes Yes when there is no OK", [] { return ShowCustomMessageDialog("Go on?", "Run", 4); },
       [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); }, mrYes, {"Yes", "No"}},
      {"Escape takes No when there is no Cancel", [] { return ShowCustomMessageDialog("Go on?", "Run", 4); },
       [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, mrNo, {"Yes", "No"}},
      {"a dialog without buttons still closes, as Cancel", [] { return ShowCustomMessageDialog("Busy", "Run", 9); },
       [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, mrCancel, {}},
      {"every button of the vocabulary",
       [] {
         return MessageDlgStayOnTop("All", mtWarning,
                                    mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll | mbNoToAll |
                                        mbYesToAll | mbClose,
                                    0);
       },
       [](QDialog* d) { Click(d, mrYesToAll); }, mrYesToAll,
       {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "No to All", "Yes to All", "Close"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown;
    TDialogDriver driver([&](QDialog* d) {
      shown = ButtonTexts(d);
      c.act(d);
    });
    EXPECT_EQ(c.show(), c.expected) << c.name;
    EXPECT_TRUE(driver.Acted()) << c.name;
    EXPECT_EQ(shown, c.buttons) << c.name;
  }
}

TEST_F(QtMessageDialogsTest, TitlesIconsAndPlainText) {
  std::string title, text;
  Qt::TextFormat format = Qt::AutoText;
  TDialogDriver driver([&](QDialog* d) {
    title = d->windowTitle().toStdString();
    auto* form = qobject_cast<TKsMessageDialogForm*>(d);
    ASSERT_NE(form, nullptr);
    text = form->TextLabel()->text().toStdString();
    format = form->TextLabel()->textFormat();
    Click(d, mrOk);
  });
  RunMessageDialog("<b>not bold</b>", mtError, mbOK, 0, mrOk, false);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "<b>not bold</b>");
  EXPECT_EQ(format, Qt::PlainText);

  TDialogDriver captioned([&](QDialog* d) {
    title = d->windowTitle().toStdString();
    Click(d, mrOk);
  });
  ShowOKMessageWithCaption("Done", "Export");
  EXPECT_EQ(title, "Export");
}

TEST_F(QtMessageDialogsTest, PositionedDialogsKeepTheToolkitPlacementOfAnEdgeNotGiven) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QPoint at;
  QSize size;
  bool onTop = true;
  auto record = [&](QDialog* d) {
    at = d->pos();
    size = d->size();
    onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    Click(d, mrOk);
  };
  TDialogDriver plain(record);
  RunMessageDialog("Here", mtInformation, mbOK, 0, mrOk, false);
  EXPECT_FALSE(onTop);
  const QPoint toolkit = at;

  TDialogDriver byX(record);
  MessageDlgStayOnTopPos("Here", mtInformation, mbOK, 0, 100, -1);
  EXPECT_EQ(at, QPoint(100, toolkit.y()));
  EXPECT_TRUE(onTop);

  TDialogDriver centred(record);
  MessageDlgStayOnTopPos("Here", mtInformation, mbOK, 0, -1, -1);
  EXPECT_NEAR(at.x() + size.width() / 2, screen.center().x(), 1);
  EXPECT_NEAR(at.y() + size.height() / 2, screen.center().y(), 1);

  TDialogDriver both([&](QDialog* d) {
    at = d->pos();
    Click(d, mrOk);
  });
  MessageDlgStayOnTopPos("Here", mtInformation, mbOK, 0, 40, 30);
  EXPECT_EQ(at, QPoint(40, 30));
}

TEST_F(QtMessageDialogsTest, HelpButtonAsksForTheContextAndKeepsTheDialogOpen) {
  bool stillOpen = false;
  TDialogDriver driver([&](QDialog* d) {
    Click(d, mrHelp);
    stillOpen = d->isVisible();
    QTest::keyClick(d, Qt::Key_F1);
    Click(d, mrOk);
  });
  EXPECT_EQ(RunMessageDialog("Read more", mtInformation, mbOK | mbHelp, 4711, mrOk, false), mrOk);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(helpAsked, (std::vector<int>{4711, 4711}));
}

TEST_F(QtMessageDialogsTest, TopMostWindowsGoBehindTheDialogAndComeBack) {
  QWidget topMost;
  topMost.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  topMost.show();
  QWidget ordinary;
  ordinary.show();
  bool onTopDuring = true, visibleDuring = false;
  TDialogDriver driver([&](QDialog* d) {
    onTopDuring = topMost.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    visibleDuring = topMost.isVisible();
    Click(d, mrOk);
  });
  ShowPlainMessage("Saved", false);
  EXPECT_FALSE(onTopDuring);
  EXPECT_TRUE(visibleDuring);
  EXPECT_TRUE(topMost.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(topMost.isVisible());
  EXPECT_FALSE(ordinary.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(QtMessageDialogsTest, FocusReturnsToTheOnelineWindowWhichIsForgottenWhenClosed) {
  auto oneline = std::make_unique<QLineEdit>();
  oneline->show();
  SetFocusedOnelineWidget(oneline.get());
  QWidget other;
  auto* otherEdit = new QLineEdit(&other);
  other.show();
  TDialogDriver driver([&](QDialog* d) { Click(d, mrOk); });
  RunMessageDialog("Done", mtInformation, mbOK, 0, mrOk, false);
  otherEdit->setFocus();
  TDialogDriver again([&](QDialog* d) { Click(d, mrOk); });
  RunMessageDialog("Done", mtInformation, mbOK, 0, mrOk, false);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), oneline.get());

  oneline.reset();
  EXPECT_EQ(GetFocusedOnelineWindow(), nullptr);
  // A reference that is no live widget is not touched.
  int notAWidget = 0;
  SetFocusedOnelineWindow(&notAWidget);
  TDialogDriver stale([&](QDialog* d) { Click(d, mrOk); });
  EXPECT_EQ(RunMessageDialog("Done", mtInformation, mbOK, 0, mrOk, false), mrOk);
  SetFocusedOnelineWindow(nullptr);
  TDialogDriver last([&](QDialog* d) { Click(d, mrOk); });
  EXPECT_EQ(RunMessageDialog("Done", mtInformation, mbOK, 0, mrOk, false), mrOk);
}

TEST_F(QtMessageDialogsTest, SuppressedDialogsShowNothing) {
  SetDialogsSuppressed(true);
  // No driver: a dialog shown here would never close.
  EXPECT_EQ(RunMessageDialog("Overwrite?", mtConfirmation, mbYes | mbNo, 0, mrNo, true), mrNo);
  EXPECT_EQ(TavAutoMessages().retrieveLastMessage(true), "Overwrite?");
}

TEST_F(QtMessageDialogsTest, InputTextIsTakenOnlyWhenAccepted) {
  std::string text = "old";
  std::string shownDefault;
  bool allSelected = false;
  TDialogDriver accept([&](QDialog* d) {
    auto* form = qobject_cast<TKsInputTextForm*>(d);
    ASSERT_NE(form, nullptr);
    shownDefault = form->Edit()->text().toStdString();
    allSelected = form->Edit()->selectedText() == form->Edit()->text();
    QTest::keyClicks(form->Edit(), "new name");
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(ShowInputTextDialog("Rename", "Name:", text));
  EXPECT_EQ(shownDefault, "old");
  EXPECT_TRUE(allSelected);
  EXPECT_EQ(text, "new name");

  TDialogDriver cancel([&](QDialog* d) {
    auto* form = qobject_cast<TKsInputTextForm*>(d);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->Edit(), "discarded");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowInputTextDialog("Rename", "Name:", text));
  EXPECT_EQ(text, "new name");
}

TEST_F(QtMessageDialogsTest, InputFormIsLaidOutInDialogUnitsAndLimitsTheText) {
  TKsInputTextForm form("Caption", "Prompt", QString(300, 'x'));
  const TPoint avg = GetAverageCharSize(form);
  const TInputTextFormLayout l = InputTextFormLayout(avg.X, avg.Y);
  EXPECT_EQ(form.size(), QSize(l.ClientWidth, l.ClientHeight));
  EXPECT_EQ(form.Edit()->geometry().topLeft(), QPoint(l.Edit.Left, l.Edit.Top));
  EXPECT_EQ(form.OkButton()->geometry(), QRect(l.OkButton.Left, l.OkButton.Top, l.OkButton.Right - l.OkButton.Left,
                                               l.OkButton.Bottom - l.OkButton.Top));
  EXPECT_EQ(form.Edit()->text().size(), 255);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(QtMessageDialogsTest, DialogAskedFromAWorkerThreadIsShownByTheGuiThread) {
  std::atomic<TModalResult> answer{-1};
  std::atomic<bool> onGuiThread{false};
  TDialogDriver driver([&](QDialog* d) {
    onGuiThread = QThread::currentThread() == QApplication::instance()->thread();
    Click(d, mrYes);
  });
  std::thread worker([&] { answer = RunMessageDialog("Continue?", mtConfirmation, mbYes | mbNo, 0, mrNo, false); });
  while (answer.load() == -1) QApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(answer.load(), mrYes);
  EXPECT_TRUE(onGuiThread.load());
}

TEST_F(QtMessageDialogsTest, ShownDialogRendersIconTextAndButtons) {
  QImage image;
  TDialogDriver driver([&](QDialog* d) {
    image = d->grab().toImage();
    Click(d, mrOk);
  });
  RunMessageDialog("The case was saved.", mtWarning, mbOK | mbCancel, 0, mrOk, false);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 100);
  EXPECT_GT(image.height(), 40);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  // Background, text, icon and button frames: far more than a blank window's one colour.
  EXPECT_GT(colours.size(), 8u);
}
