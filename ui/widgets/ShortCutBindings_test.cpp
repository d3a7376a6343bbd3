#include "ui/widgets/ShortCutBindings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QTest>
#include <vector>

#include "ui/core/KsShortCuts.h"

namespace {

TKsOwned<TKsShortCutAction> NewAction(TShortCut code, const char* type) {
  return TKsOwned<TKsShortCutAction>(new TKsShortCutAction(code, type));
}

// A main form that records the codes it is asked to run.
struct TRecordingMainForm {
  TRecordingMainForm() {
    wnd = AllocateHWnd([this](TMessage& m) {
      if (m.Msg == WM_KS_RUN_SHORTCUT) codes.push_back(static_cast<TShortCut>(m.WParam));
    });
  }
  ~TRecordingMainForm() { DeallocateHWnd(wnd); }
  HWND wnd = 0;
  std::vector<TShortCut> codes;
};

// Pumps Qt and the main queue until the condition holds or a generous deadline passes.
template <class F>
bool PumpUntil(F done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    ProcessMainQueue();
  }
  return done();
}

constexpr TShortCut kCtrlF1 = scCtrl | vk::F1;
constexpr TShortCut kShiftF2 = scShift | (vk::F1 + 1);
}  // namespace

TEST(ShortCutKeyMapping, CodesBecomeQtKeysAndBack) {
  const struct {
    TShortCut code;
    QKeyCombination key;
  } cases[] = {
      {kCtrlF1, QKeyCombination(Qt::ControlModifier, Qt::Key_F1)},
      {scShift | scCtrl | 'A', QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_A)},
      {scAlt | vk::Next, QKeyCombination(Qt::AltModifier, Qt::Key_PageDown)},
      {'7', QKeyCombination(Qt::Key_7)},
      {vk::Numpad0 + 7, QKeyCombination(Qt::KeypadModifier, Qt::Key_7)},
      {scCtrl | vk::Add, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)},
      {scCtrl | vk::RightBracket, QKeyCombination(Qt::ControlModifier, Qt::Key_BracketRight)},
      {vk::F1 + 23, QKeyCombination(Qt::Key_F24)},
      {vk::Snapshot, QKeyCombination(Qt::Key_Print)},
  };
  for (const auto& c : cases) {
    const QKeySequence seq = ShortCutToKeySequence(c.code);
    ASSERT_EQ(seq.count(), 1) << ShortCutToText(c.code);
    EXPECT_EQ(seq[0], c.key) << ShortCutToText(c.code);
    EXPECT_EQ(KeyCombinationToShortCut(c.key), c.code) << ShortCutToText(c.code);
  }
  EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
  EXPECT_TRUE(ShortCutToKeySequence(scCtrl | 0x07).isEmpty());
  EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::Key_Enter)), vk::Return);
  EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::KeypadModifier, Qt::Key_Home)), vk::Home);
  EXPECT_EQ(KeyCombinationToShortCut(QKeyCombination(Qt::Key_VolumeUp)), 0);
}

TEST(ShortCutBinder, PressedKeysAskTheMainFormToRunTheirShortCut) {
  TRecordingMainForm main;
  TKsShortCutActionList list;
  list.SetMainForm(main.wnd);
  list.Add(NewAction(kCtrlF1, "ONELINEVIEW"));
  QMainWindow window;
  auto* binder = new TKsShortCutBinder(list, &window);
  list.Add(NewAction(kShiftF2, "SCRIPTEXEC"));  // bound as the list changes
  list.Add(NewAction(0, "SCRIPTEXEC"));         // no key: nothing to bind
  // The list sorts: no key, Shift+F2, Ctrl+F1.
  ASSERT_EQ(binder->Actions().size(), 2u);
  EXPECT_EQ(binder->Actions()[0]->shortcut(), QKeySequence(QKeyCombination(Qt::ShiftModifier, Qt::Key_F2)));
  EXPECT_EQ(binder->Actions()[0]->text().toStdString(), list.Item(1)->getInfoString());

  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F2, Qt::ShiftModifier);
  QTest::keyClick(&window, Qt::Key_F1, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_F3, Qt::ControlModifier);  // bound to nothing
  ASSERT_TRUE(PumpUntil([&] { return main.codes.size() >= 2; }));
  EXPECT_EQ(main.codes, (std::vector<TShortCut>{kShiftF2, kCtrlF1}));

  list.Delete(1);
  ASSERT_EQ(binder->Actions().size(), 1u);
  EXPECT_EQ(binder->Actions()[0]->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_F1)));
  delete binder;
  EXPECT_FALSE(static_cast<bool>(list.OnChange));
}

TEST(ShortCutBinder, RotationTicksThroughTheQtTimerAndKeepsItsSettings) {
  TRecordingMainForm main;
  TKsShortCutActionList list;
  list.SetMainForm(main.wnd);
  list.SetTimerDelay(40);
  list.Add(NewAction(kCtrlF1, "ONELINEVIEW"));
  list.Add(NewAction(kShiftF2, "ONELINEVIEW"));
  QWidget window;
  {
    TKsShortCutBinder binder(list, &window);
    EXPECT_EQ(list.TimerDelay(), 40);
    EXPECT_FALSE(list.TimerEnabled());
    list.RotationTimer().SetInterval(1);  // tick at once for the test
    list.SetTimerEnabled(true);
    EXPECT_TRUE(list.TimerEnabled());
    ASSERT_TRUE(PumpUntil([&] { return main.codes.size() >= 3; }));
    list.SetTimerEnabled(false);
    EXPECT_EQ(std::vector<TShortCut>(main.codes.begin(), main.codes.begin() + 3),
              (std::vector<TShortCut>{kCtrlF1, kShiftF2, kCtrlF1}));
  }
  // Without the binder the list keeps its settings in a timer that never ticks.
  EXPECT_EQ(list.RotationTimer().Interval(), 1);
  EXPECT_FALSE(list.TimerEnabled());
}
