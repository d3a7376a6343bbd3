#include "ui/widgets/QtObjectUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "objects/core/KsObjectHelpers.h"
#include "objects/core/KsObjectServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/widgets/MdiMainForm.h"
#include "ui/widgets/RootForm.h"

#include "testing/QtDialogDriver.h"

namespace {

// Clicks the choice of that text (nothing when empty), then OK or Cancel.
void Choose(QDialog* dialog, const QString& text, bool ok) {
  if (!text.isEmpty()) {
    bool found = false;
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
      if (r->text() == text) {
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(5, r->height() / 2));
        found = true;
      }
    if (auto* list = dialog->findChild<QListWidget*>())
      for (QListWidgetItem* item : list->findItems(text, Qt::MatchExactly)) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        found = true;
      }
    EXPECT_TRUE(found) << text.toStdString();
  }
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
}

QString PlainTooltip(const QWidget& w) { return QTextDocumentFragment::fromHtml(w.toolTip()).toPlainText(); }

TEST(QtObjectUi, ChooseOneAnswersWhatTheUserPicked) {
  const std::vector<std::string> choices{"Primary (Number)", "Secondary (Name)", "Label (Use Primary if no label)"};
  struct TCase {
    bool radio;
    int preselect;
    const char* pick;  // empty: keep the preselection
    bool ok;
    int expected;
  } cases[] = {
      {true, 0, "Secondary (Name)", true, 1},
      {true, 2, "", true, 2},
      {true, -1, "", true, -1},  // nothing chosen
      {true, 7, "", true, -1},   // a preselection outside the list chooses nothing
      {true, 0, "Label (Use Primary if no label)", false, -1},
      {false, 0, "Label (Use Primary if no label)", true, 2},
      {false, 1, "", true, 1},
      {false, 1, "Primary (Number)", false, -1},
  };
  for (const TCase& c : cases) {
    QString title, prompt;
    bool promptShown = false;
    TDialogDriver driver([&](QDialog* d) {
      title = d->windowTitle();
      auto* label = d->findChild<QLabel*>();
      prompt = label ? label->text() : QString();
      promptShown = label && label->isVisible();
      Choose(d, QString::fromUtf8(c.pick), c.ok);
    });
    EXPECT_EQ(QtObjectUi().ChooseOne("Key Fields", "Choose the key fields", choices, c.radio, c.preselect),
              c.expected)
        << c.radio << " " << c.preselect << " " << c.pick;
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(title, "Key Fields");
    EXPECT_EQ(prompt, "Choose the key fields");
    EXPECT_TRUE(promptShown);
  }
}

TEST(QtObjectUi, ChooseOneShowsNothingUnderAutomation) {
  SetDialogsSuppressed(true);
  TDialogDriver driver([](QDialog* d) { Choose(d, "B", true); });
  EXPECT_EQ(QtObjectUi().ChooseOne("Caption", "Prompt", {"A", "B"}, true, 0), -1);
  SetDialogsSuppressed(false);
  EXPECT_FALSE(driver.Acted());
}

TEST(QtObjectUi, FieldControlsAreEnabledWithTheirExplanation) {
  struct TCase {
    bool enabled;
    std::string hint;
    bool showHint;
    QString tooltip;  // as the user reads it
  } cases[] = {
      {true, "", false, ""},
      {false, "Data Maintainer has been assigned.", true, "Data Maintainer has been assigned."},
      {false, "Not shown", false, ""},
      {false, "DONOTAUTOSIZE" "Owner\r\n   Region = North", true, "Owner\n   Region = North"},
      {false, "<b>Limit</b> < 3 & rising", true, "<b>Limit</b> < 3 & rising"},  // text, not markup
  };
  for (const TCase& c : cases) {
    QLineEdit edit;
    edit.setEnabled(!c.enabled);
    edit.setToolTip("before");
    QtObjectUi().SetControlEnabled(AsUiControl(&edit), c.enabled, c.hint, c.showHint);
    EXPECT_EQ(edit.isEnabled(), c.enabled) << c.hint;
    EXPECT_EQ(PlainTooltip(edit), c.tooltip) << c.hint;
  }
  // The marked explanation keeps its own line layout; a plain hint may wrap.
  QLineEdit marked, plain;
  QtObjectUi().SetControlHint(AsUiControl(&marked), "DONOTAUTOSIZE" "a\r\nb");
  QtObjectUi().SetControlHint(AsUiControl(&plain), "a b");
  EXPECT_TRUE(marked.toolTip().contains("white-space:pre")) << marked.toolTip().toStdString();
  EXPECT_FALSE(plain.toolTip().contains("white-space:pre")) << plain.toolTip().toStdString();
  EXPECT_EQ(PlainTooltip(plain), "a b");
  // No control: nothing happens.
  QtObjectUi().SetControlEnabled(nullptr, false, "x", true);
  QtObjectUi().SetControlHint(nullptr, "x");
}

TEST(QtObjectUi, BusyCursorIsOneSwitchThatRestoresOnlyItself) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  IKsObjectUi& ui = QtObjectUi();
  ui.SetBusyCursor(true);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.SetBusyCursor(true);
  ui.SetBusyCursor(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Someone else's cursor survives an unpaired restore.
  QApplication::setOverrideCursor(Qt::CrossCursor);
  ui.SetBusyCursor(false);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();
}

TEST(QtObjectUi, FormsAreCentredOverTheControl) {
  struct TCase {
    QSize control, form;
    QPoint offset;  // from the control's client origin
  } cases[] = {
      {{200, 100}, {100, 40}, {50, 30}},
      {{101, 51}, {50, 20}, {25, 15}},
      {{50, 20}, {101, 51}, {-25, -15}},  // halves truncated toward zero
  };
  QWidget host;
  host.setGeometry(300, 200, 400, 300);
  auto* control = new QWidget(&host);
  control->move(40, 30);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  for (const TCase& c : cases) {
    control->resize(c.control);
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    QWidget form;
    form.resize(c.form);
    SetObjectUi(&QtObjectUi());  // through the object model
    CenterFormOnControl(AsUiControl(control), AsUiControl(&form));
    SetObjectUi(nullptr);
    EXPECT_EQ(form.pos(), origin + c.offset) << c.control.width() << "x" << c.control.height();
  }
  // A form inside another window is placed in its parent's coordinates.
  QWidget* inner = new QWidget(&host);
  inner->resize(20, 10);
  control->resize(100, 50);
  QtObjectUi().CenterFormOnControl(AsUiControl(control), AsUiControl(inner));
  EXPECT_EQ(inner->mapToGlobal(QPoint(0, 0)), control->mapToGlobal(QPoint(40, 20)));
  // No control: the form stays.
  inner->move(1, 2);
  QtObjectUi().CenterFormOnControl(nullptr, AsUiControl(inner));
  EXPECT_EQ(inner->pos(), QPoint(1, 2));
}

// Notes the mouse, key and user events it receives.
class TEventLog : public QWidget {
 public:
  std::vector<QString> events;

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        events.push_back("mouse");
        return true;
      case QEvent::KeyPress:
        events.push_back(static_cast<QKeyEvent*>(e)->text());
        return true;
      case QEvent::User:
        events.push_back("user");
        return true;
      default:
        return QWidget::event(e);
    }
  }
};

void PostMouse(QWidget* w, QEvent::Type type) {
  QCoreApplication::postEvent(w, new QMouseEvent(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                                 type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                                 Qt::NoModifier));
}
void PostKey(QWidget* w, const char* text) {
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(text)));
}

TEST(QtObjectUi, FlushingDropsQueuedMouseInputOnly) {
  TEventLog w;
  PostMouse(&w, QEvent::MouseButtonPress);
  QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
  PostMouse(&w, QEvent::MouseMove);
  PostMouse(&w, QEvent::MouseButtonRelease);
  QCoreApplication::postEvent(&w, new QWheelEvent(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120),
                                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
  QtObjectUi().FlushMouseMessages();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.events, std::vector<QString>{"user"});
}

TEST(QtObjectUi, KeyDownIsConsumedUpToTheFirstForTheControl) {
  struct TCase {
    const char* queued;  // per key press: its text, upper case for the first window
    int control;         // 0: any, 1: first window, 2: second window
    bool expected;
    std::vector<QString> firstGets, secondGets;  // delivered afterwards
  } cases[] = {
      {"Ab", 2, true, {}, {}},         // the first window's press was taken on the way
      {"ABC", 2, false, {}, {}},       // nothing for the second window: everything is gone
      {"bAcD", 1, true, {"D"}, {"c"}},  // later presses stay queued in order
      {"bA", 0, true, {"A"}, {}},
      {"", 0, false, {}, {}},
  };
  for (const TCase& c : cases) {
    TEventLog first, second;
    for (const char* ch = c.queued; *ch != '\0'; ++ch)
      PostKey(std::isupper(static_cast<unsigned char>(*ch)) ? &first : &second, std::string(1, *ch).c_str());
    QWidget* control = c.control == 1 ? &first : c.control == 2 ? &second : nullptr;
    EXPECT_EQ(QtObjectUi().ConsumeKeyDownMessage(AsUiControl(control)), c.expected) << c.queued;
    QCoreApplication::processEvents();
    EXPECT_EQ(first.events, c.firstGets) << c.queued;
    EXPECT_EQ(second.events, c.secondGets) << c.queued;
  }
}

TEST(QtObjectUi, ConsumedKeyDownTriggersNoShortcut) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  int fired = 0;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), &window);
  QObject::connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });
  window.show();
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
  QCoreApplication::processEvents();
  ASSERT_EQ(fired, 1);  // the shortcut works for a delivered press
  QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
  EXPECT_TRUE(QtObjectUi().ConsumeKeyDownMessage(AsUiControl(edit)));
  QCoreApplication::processEvents();
  EXPECT_EQ(fired, 1);
}

TEST(QtObjectUi, ButtonUpIsDueWhileTheButtonIsNotHeld) {
  QWidget w;
  w.resize(50, 50);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  IKsObjectUi& ui = QtObjectUi();
  EXPECT_TRUE(ui.LeftButtonUpPending());
  EXPECT_TRUE(ui.RightButtonUpPending());
  QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(ui.LeftButtonUpPending());
  EXPECT_TRUE(ui.RightButtonUpPending());
  QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(ui.LeftButtonUpPending());
  QTest::mousePress(&w, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_FALSE(ui.RightButtonUpPending());
  QTest::mouseRelease(&w, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_TRUE(ui.RightButtonUpPending());
}

// Notes its name whenever it is painted.
class TPaintLog : public QWidget {
 public:
  TPaintLog(QString name, std::vector<QString>& log) : name_(std::move(name)), log_(log) {}

 protected:
  void paintEvent(QPaintEvent*) override { log_.push_back(name_); }

 private:
  QString name_;
  std::vector<QString>& log_;
};

TEST(QtObjectUi, MdiChildrenAreRepaintedInTheOrderTheyWereCreated) {
  ASSERT_EQ(ApplicationMainForm(), nullptr);
  TfrmRootDiagNonKsMDIForm main;
  main.resize(800, 300);
  std::vector<QString> log;
  const QString names[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    QMdiSubWindow* sub = main.MdiArea()->addSubWindow(new TPaintLog(names[i], log));
    sub->setGeometry(260 * (2 - i), 0, 250, 200);  // side by side, created right to left
  }
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  main.MdiArea()->subWindowList().front()->setFocus();  // activation must not change the order
  QCoreApplication::processEvents();
  log.clear();
  QtObjectUi().RefreshAllMDIChildren();
  std::vector<QString> firsts;
  for (const QString& n : log)
    if (std::find(firsts.begin(), firsts.end(), n) == firsts.end()) firsts.push_back(n);
  EXPECT_EQ(firsts, (std::vector<QString>{"one", "two", "three"}));
}

TEST(QtObjectUi, OtherThreadsGetTheHeadlessAnswers) {
  QLineEdit edit;
  bool pending = true;
  int chosen = 0;
  std::thread worker([&] {
    QtObjectUi().SetControlEnabled(AsUiControl(&edit), false, "why", true);
    pending = QtObjectUi().LeftButtonUpPending();
    chosen = QtObjectUi().ChooseOne("C", "P", {"A"}, true, 0);
  });
  worker.join();
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_FALSE(pending);
  EXPECT_EQ(chosen, -1);
}

}  // namespace
