#include "ui/widgets/UpDownEdits.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

namespace {

void LeaveBox(QWidget* box) {
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
}

void Type(QLineEdit* box, const char* text) {
  box->selectAll();
  QTest::keyClicks(box, text);
}

TEST(RealUpDownEdit, TypedTextIsReadWhenLeftAndShownWithTheFrameDecimals) {
  TKsRealUpDownEdit e;
  EXPECT_EQ(e.memText()->text(), "0.00");
  EXPECT_FALSE(e.Modified());
  Type(e.memText(), "1,234.5");
  LeaveBox(e.memText());
  EXPECT_DOUBLE_EQ(e.Value(), 1234.5);
  EXPECT_EQ(e.memText()->text(), "1234.50");
  EXPECT_EQ(e.Text(), "1234.50");
  EXPECT_TRUE(e.Modified());
  e.SetModified(false);
  EXPECT_FALSE(e.Modified());

  for (const char* bad : {"abc", ""}) {
    Type(e.memText(), bad);
    if (!*bad) QTest::keyClick(e.memText(), Qt::Key_Backspace);
    LeaveBox(e.memText());
    EXPECT_DOUBLE_EQ(e.Value(), 1234.5) << bad;
    EXPECT_EQ(e.memText()->text(), "1234.50");
  }
}

TEST(RealUpDownEdit, ArrowsAndKeysStepWithWrapAndForwardEvents) {
  TKsRealUpDownEdit e;
  e.SetMaxValue(10);
  e.SetValue(9.5);
  e.SetWrap(true);
  std::vector<TUDBtnType> clicks;
  QObject* sender = nullptr;
  e.OnSpinClick = [&](QObject* s, TUDBtnType b) {
    sender = s;
    clicks.push_back(b);
  };
  QTest::mouseClick(e.UpButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(e.Value(), 0);
  EXPECT_EQ(sender, &e);
  QTest::keyClick(e.memText(), Qt::Key_Down);
  EXPECT_DOUBLE_EQ(e.Value(), 10);
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btPrev}));

  e.OnChanging = [](QObject*, bool& allow) { allow = false; };
  QTest::mouseClick(e.DownButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(e.Value(), 10);
  EXPECT_EQ(e.memText()->text(), "10.00");
  EXPECT_EQ(clicks.size(), 2u);
}

TEST(RealUpDownEdit, SmallValuesWidenDecimalsWhichNeverNarrow) {
  TKsRealUpDownEdit e;
  e.SetValue(0.05);
  EXPECT_EQ(e.Decimals(), 3);
  EXPECT_EQ(e.memText()->text(), "0.050");
  e.SetValue(0.5);
  EXPECT_EQ(e.Decimals(), 3);
  e.SetValue(0.000001);
  EXPECT_EQ(e.Decimals(), 3);
  Type(e.memText(), "0.004");
  QTest::keyClick(e.memText(), Qt::Key_Return);  // Enter widens before the key is forwarded
  EXPECT_EQ(e.Decimals(), 4);
}

TEST(RealUpDownEdit, ReadOnlyDisablesTheArrows) {
  TKsRealUpDownEdit e;
  e.SetReadOnly(true);
  EXPECT_TRUE(e.memText()->isReadOnly());
  EXPECT_FALSE(e.UpButton()->isEnabled());
  QTest::keyClick(e.memText(), Qt::Key_Up);
  EXPECT_DOUBLE_EQ(e.Value(), 0);
  e.SetReadOnly(false);
  EXPECT_TRUE(e.DownButton()->isEnabled());
}

TEST(LongUpDownEdit, StepsByItsIncrementAndRewritesTypedTextOnExit) {
  TKsLongUpDownEdit e;
  EXPECT_EQ(e.memText()->text(), "0");
  e.SetIncrement(5);
  QTest::mouseClick(e.UpButton(), Qt::LeftButton);
  EXPECT_EQ(e.Value(), 5);
  EXPECT_EQ(e.memText()->text(), "5");
  Type(e.memText(), "250");
  LeaveBox(e.memText());
  EXPECT_EQ(e.Value(), 100);
  EXPECT_EQ(e.memText()->text(), "100");
  EXPECT_TRUE(e.Modified());
  int changes = 0;
  e.OnChange = [&](QObject* s) {
    EXPECT_EQ(s, &e);
    ++changes;
  };
  QTest::keyClick(e.memText(), Qt::Key_Down);
  EXPECT_EQ(e.Value(), 95);
  EXPECT_GE(changes, 1);
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::ShiftModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, keys);
  QApplication::sendEvent(w, &e);
}

// Mouse down, move and up of the text box and of the arrows, the text box's drops and the end
// of its drags all reach the frame's own events, with the frame as sender.
TEST(UpDownEdits, FramesForwardMouseAndDragEventsOfTheirParts) {
  TKsRealUpDownEdit real;
  TKsLongUpDownEdit integer;
  for (TKsUpDownEditBase* f : {static_cast<TKsUpDownEditBase*>(&real), static_cast<TKsUpDownEditBase*>(&integer)}) {
    std::vector<std::string> log;
    auto note = [&](QObject* sender, const char* what, int x, int y) {
      log.push_back(std::string(sender == f ? "" : "other ") + what + " " + std::to_string(x) + "," +
                    std::to_string(y));
    };
    f->OnMouseDown = [&](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
      EXPECT_EQ(b, Qt::LeftButton);
      note(s, k == Qt::ShiftModifier ? "down" : "press", x, y);
    };
    f->OnMouseMove = [&](QObject* s, Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) {
      note(s, b == Qt::LeftButton ? "drag" : "move", x, y);
    };
    f->OnMouseUp = [&](QObject* s, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { note(s, "up", x, y); };
    f->OnClick = [&](QObject* s) { note(s, "click", 0, 0); };
    f->OnSpinClick = [&](QObject* s, TUDBtnType) { note(s, "spin", 0, 0); };
    f->OnDragDrop = [&](QObject* s, QObject* source, int x, int y) {
      EXPECT_EQ(source, nullptr);  // not a drag of this program
      note(s, "drop", x, y);
    };
    f->OnEndDrag = [&](QObject* s, QObject* target, int, int) {
      EXPECT_EQ(target, nullptr);  // cancelled
      note(s, "enddrag", 0, 0);
    };

    QWidget* box = f->memText();
    SendMouse(box, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, {7, 6}, Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, {8, 6}, Qt::LeftButton, Qt::NoButton);
    // The arrow pair is one part: positions count from the top of the upper arrow.
    QWidget* down = f->DownButton();
    const int below = down->y() - f->UpButton()->y();
    SendMouse(down, QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(down, QEvent::MouseMove, {2, 4}, Qt::NoButton, Qt::LeftButton);
    SendMouse(down, QEvent::MouseButtonRelease, {2, 4}, Qt::LeftButton, Qt::NoButton);
    const std::string b3 = std::to_string(below + 3), b4 = std::to_string(below + 4);
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,6", "drag 7,6", "click 0,0", "up 8,6", "down 2," + b3,
                                             "drag 2," + b4, "up 2," + b4, "spin 0,0", "click 0,0"}));

    log.clear();
    QMimeData data;
    data.setText("7");
    QDragEnterEvent enter(QPoint(9, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);  // makes the box the drop's target
    QDropEvent drop(QPointF(9, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    // Dragging the selected text (once the box allows it): the drag ends (nothing takes it
    // here) within the move that started it, and is reported once.
    f->memText()->setDragEnabled(true);
    f->memText()->selectAll();
    f->grab();  // lays the right-aligned text out, as showing it would
    const QPoint in(box->width() - 8, box->height() / 2);  // on the right-aligned text
    SendMouse(box, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    SendMouse(box, QEvent::MouseMove, in + QPoint(0, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    SendMouse(box, QEvent::MouseButtonRelease, in + QPoint(0, 30), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    SendMouse(box, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    const std::string at = std::to_string(in.x()) + ",", y = std::to_string(in.y()), y2 = std::to_string(in.y() + 30);
    EXPECT_EQ(log, (std::vector<std::string>{"drop 9,4", "press " + at + y, "drag " + at + y2, "enddrag 0,0",
                                             "click 0,0", "up " + at + y2, "move 1,1"}));
  }
}

TEST(UpDownEdits, FramesRender) {
  TKsRealUpDownEdit real;
  TKsLongUpDownEdit integer;
  EXPECT_EQ(real.size(), QSize(116, 22));
  EXPECT_EQ(integer.size(), QSize(115, 22));
  EXPECT_EQ(real.memText()->width(), 100);
  real.SetAlignButton(udLeft);
  EXPECT_EQ(real.UpButton()->x(), 0);
  EXPECT_EQ(real.memText()->x(), 16);
  EXPECT_FALSE(real.grab().toImage().isNull());
  EXPECT_FALSE(integer.grab().toImage().isNull());
}

TEST(SpinButton, ArrowsClickAndKeysClickTheirArrow) {
  TSpinButton s;
  int up = 0, down = 0;
  s.OnUpClick = [&](QObject*) { ++up; };
  s.OnDownClick = [&](QObject*) { ++down; };
  QTest::mouseClick(s.UpButton(), Qt::LeftButton);
  QTest::mouseClick(s.DownButton(), Qt::LeftButton);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(down, 1);
  QTest::keyClick(&s, Qt::Key_Down);
  EXPECT_EQ(down, 2);
  EXPECT_EQ(s.FocusedButton(), s.DownButton());
  QTest::keyClick(&s, Qt::Key_Space);
  EXPECT_EQ(down, 3);
  // Layout: the lower arrow overlaps the upper one by a pixel.
  s.resize(20, 25);
  EXPECT_EQ(s.UpButton()->geometry().height(), 12);
  EXPECT_EQ(s.DownButton()->geometry().top(), 11);
  EXPECT_EQ(s.DownButton()->geometry().height(), 14);
  EXPECT_EQ(s.UpButton()->autoRepeatDelay(), 400);
  EXPECT_EQ(s.UpButton()->autoRepeatInterval(), 100);
}

TEST(SpinButton, FocusControlIsForgottenWhenItGoesAway) {
  TSpinButton s;
  auto* edit = new QLineEdit;
  s.SetFocusControl(edit);
  delete edit;
  EXPECT_EQ(s.FocusControl(), nullptr);
  QTest::mouseClick(s.UpButton(), Qt::LeftButton);  // no stale pointer is touched
}

}  // namespace
