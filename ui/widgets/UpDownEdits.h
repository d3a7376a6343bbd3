// Numeric edits with up-down arrows (real and integer) and a pair of auto-repeating spin
// buttons. The value logic lives in the window-free models of ui/core/UpDownModel.h; the
// frames here forward the events of their text box and arrows as their own, naming the
// frame as the sender.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <memory>

#include "ui/core/UpDownModel.h"

class QMenu;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TUDAlignButton { udLeft, udRight };

// Single-line edit box with a text alignment (mirrored for right-to-left reading).
class TKsEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TKsEdit(QWidget* parent = nullptr);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

  // A drag of the box's text has ended: the widget it was dropped on (null when cancelled or
  // dropped outside the program) and the pointer position in that widget.
  std::function<void(QObject* target, int x, int y)> OnEndDrag;

 protected:
  // The line edit runs its text drags inside its mouse-move handling, or from its timer when
  // the pressed mouse rests.
  void mouseMoveEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void ReportEndedDrags();

  TAlignment alignment_ = taLeftJustify;
};

// The common part of both frames: text box, arrows, keys, focus, read-only and layout.
class TKsUpDownEditBase : public QFrame {
  Q_OBJECT
 public:
  using TNotify = std::function<void(QObject* sender)>;
  using TChanging = std::function<void(QObject* sender, bool& allowChange)>;
  using TSpinClick = std::function<void(QObject* sender, TUDBtnType button)>;
  using TKey = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
  using TKeyPress = std::function<void(QObject* sender, char& key)>;
  // Mouse positions are those in the part that had the mouse: the text box, or the arrow pair
  // (from the top of the upper arrow).
  using TMouse = std::function<void(QObject* sender, Qt::MouseButton button,
                                    Qt::KeyboardModifiers shift, int x, int y)>;
  using TMouseMove = std::function<void(QObject* sender, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers shift, int x, int y)>;
  // Something dropped on the text box: the drag's source (null from outside the program).
  using TDragDrop = std::function<void(QObject* sender, QObject* source, int x, int y)>;
  using TEndDrag = std::function<void(QObject* sender, QObject* target, int x, int y)>;

  TKsEdit* memText() const { return memText_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

  bool ReadOnly() const { return memText_->isReadOnly(); }
  void SetReadOnly(bool value);
  void SetEnabled(bool value);
  TUDAlignButton AlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton value);
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool value) { arrowKeys_ = value; }
  // The menu shown on the frame, its text box and its arrows; not owned.
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* menu);
  bool Focused() const;
  void SetFocus();

  TChanging OnChanging;
  TSpinClick OnSpinClick;
  TNotify OnChange, OnClick, OnDblClick, OnEnter, OnExit;
  TKey OnKeyDown, OnKeyUp;
  TKeyPress OnKeyPress;
  TMouse OnMouseDown, OnMouseUp;
  TMouseMove OnMouseMove;
  TDragDrop OnDragDrop;
  TEndDrag OnEndDrag;

 protected:
  explicit TKsUpDownEditBase(QWidget* parent, int width, const char* initialText);
  // One arrow press or arrow key; false when a changing handler refused it.
  virtual bool Step(int direction) = 0;
  // The text box was left.
  virtual void TextExited() = 0;
  // The Enter key, before OnKeyPress.
  virtual void EnterPressed() {}
  void ArrowClicked(TUDBtnType button);
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Layout();
  // Mouse down, move and up of the text box or an arrow, as the frame's own.
  void ForwardMouse(QWidget* part, QEvent* e);

  TKsEdit* memText_;
  QToolButton* up_;
  QToolButton* down_;
  TUDAlignButton alignButton_ = udRight;
  bool arrowKeys_ = true;
  QMenu* popupMenu_ = nullptr;
};

// Edit for a real value: typed or stepped, formatted with Decimals and Digits, Decimals
// widened so that small values keep two significant digits.
class TKsRealUpDownEdit : public TKsUpDownEditBase {
  Q_OBJECT
 public:
  using TChangingEx = std::function<void(QObject*, bool&, double, TUpDownDirection)>;
  explicit TKsRealUpDownEdit(QWidget* parent = nullptr);
  ~TKsRealUpDownEdit() override;

  TKsRealUpDown& rudValue() { return ud_; }

  double Value() { return ud_.Position(); }
  void SetValue(double value);
  double MinValue() const { return ud_.Min(); }
  void SetMinValue(double value) { ud_.SetMin(value); }
  double MaxValue() const { return ud_.Max(); }
  void SetMaxValue(double value) { ud_.SetMax(value); }
  double Increment() const { return ud_.Increment(); }
  void SetIncrement(double value) { ud_.SetIncrement(value); }
  int Decimals() const { return ud_.Decimals(); }
  void SetDecimals(int value) { ud_.SetDecimals(value); }
  int Digits() const { return ud_.Digits(); }
  void SetDigits(int value) { ud_.SetDigits(value); }
  int AutoDecimalMax() const { return autoDecimalMax_; }
  void SetAutoDecimalMax(int value) { autoDecimalMax_ = value; }
  bool Wrap() const { return ud_.Wrap(); }
  void SetWrap(bool value) { ud_.SetWrap(value); }
  std::string Text() { return ud_.FormatValue(ud_.Position()); }
  bool Modified();
  void SetModified(bool value);
  void ApplyAutoDecimals();

  TChangingEx OnChangingEx;

 protected:
  bool Step(int direction) override;
  void TextExited() override;
  void EnterPressed() override { ApplyAutoDecimals(); }

 private:
  std::unique_ptr<IUpDownAssociate> associate_;
  TKsRealUpDown ud_;
  int autoDecimalMax_ = 6;
  double originalValue_ = 0;
  bool modified_ = false;
};

// Edit for an integer value.
class TKsLongUpDownEdit : public TKsUpDownEditBase {
  Q_OBJECT
 public:
  using TChangingEx = std::function<void(QObject*, bool&, int, TUpDownDirection)>;
  explicit TKsLongUpDownEdit(QWidget* parent = nullptr);
  ~TKsLongUpDownEdit() override;

  TKsLongUpDown& ludValue() { return ud_; }

  int Value() { return ud_.Position(); }
  void SetValue(int value) { ud_.SetPosition(value); }
  int MinValue() const { return ud_.Min(); }
  void SetMinValue(int value) { ud_.SetMin(value); }
  int MaxValue() const { return ud_.Max(); }
  void SetMaxValue(int value) { ud_.SetMax(value); }
  int Increment() const { return ud_.Increment(); }
  void SetIncrement(int value) { ud_.SetIncrement(value); }
  bool Wrap() const { return ud_.Wrap(); }
  void SetWrap(bool value) { ud_.SetWrap(value); }
  std::string Text() { return ud_.FormatValue(ud_.Position()); }
  bool Modified();
  void SetModified(bool value);

  TChangingEx OnChangingEx;

 protected:
  bool Step(int direction) override;
  void TextExited() override;

 private:
  std::unique_ptr<IUpDownAssociate> associate_;
  TKsLongUpDown ud_;
  int originalValue_ = 0;
  bool modified_ = false;
};

// An arrow button that clicks again while held: first after 400 ms, then every 100 ms, and
// once more on release over the button.
class TTimerSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TTimerSpeedButton(QWidget* parent = nullptr);
};

// Two auto-repeating arrows without a text box.
class TSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinButton(QWidget* parent = nullptr);

  TTimerSpeedButton* UpButton() const { return up_; }
  TTimerSpeedButton* DownButton() const { return down_; }
  // A null icon restores the built-in arrow.
  void SetUpGlyph(const QIcon& icon);
  void SetDownGlyph(const QIcon& icon);
  // The control that takes the focus when an arrow is pressed; not owned, cleared when it
  // goes away.
  void SetFocusControl(QWidget* control);
  QWidget* FocusControl() const { return focusControl_; }
  void SetTabStop(bool value);
  TTimerSpeedButton* FocusedButton() const { return focused_; }

  std::function<void(QObject* sender)> OnUpClick, OnDownClick;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Layout();

  TTimerSpeedButton* up_;
  TTimerSpeedButton* down_;
  TTimerSpeedButton* focused_;
  QWidget* focusControl_ = nullptr;
  QMetaObject::Connection focusControlGone_;
};
