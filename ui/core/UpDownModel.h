// Behaviour of the numeric up-down controls without any window: range, step, wrap, the
// change query and the text of the associated edit box. The window layer gives each model an
// associate (its text box) and calls StepBy for every arrow press or arrow key.
#pragma once

#include <functional>
#include <string>

enum TUDBtnType { btNext, btPrev };
enum TUpDownDirection { updNone, updUp, updDown };

// The text box an up-down writes into and reads from.
class IUpDownAssociate {
 public:
  virtual ~IUpDownAssociate() = default;
  virtual std::string GetText() const = 0;
  // Replaces the text; raises the box's change event.
  virtual void SetText(const std::string& text) = 0;
  // Set by the user's typing, cleared by the up-down once the text has been read or written.
  virtual bool GetModified() const = 0;
  virtual void SetModified(bool modified) = 0;
};

using TKsUDChangingEvent = std::function<void(bool& allowChange)>;

// Real-valued up-down. Min = Max means no range: nothing is clamped and nothing wraps.
class TKsRealUpDown {
 public:
  using TChangingEx = std::function<void(bool& allowChange, double newValue, TUpDownDirection direction)>;

  // Reads a typed text first, so the answer follows what the user sees.
  double Position();
  // Clamped into the range (when there is one); rewrites the associate's text.
  void SetPosition(double value);
  // The stored value, without reading the associate.
  double StoredPosition() const { return position_; }

  double Min() const { return min_; }
  double Max() const { return max_; }
  void SetMin(double value);
  void SetMax(double value);
  double Increment() const { return increment_; }
  void SetIncrement(double value) { increment_ = value; }
  int Decimals() const { return decimals_; }
  int Digits() const { return digits_; }
  void SetDecimals(int value);
  void SetDigits(int value);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value) { wrap_ = value; }

  // The associate is not owned; null detaches. Attaching writes the formatted position.
  void SetAssociate(IUpDownAssociate* associate);
  IUpDownAssociate* Associate() const { return associate_; }

  // One arrow press (or arrow key): direction > 0 up, < 0 down. False when a changing
  // handler refused the step.
  bool StepBy(int direction);
  // Parses a modified associate text into the position (unclamped); a text that is blank or
  // not a number leaves the position as it was.
  void ReadPositionFromText();
  // The value as the associate shows it.
  std::string FormatValue(double value) const;

  TKsUDChangingEvent OnChanging;
  TChangingEx OnChangingEx;
  std::function<void(TUDBtnType)> OnClick;

 private:
  bool QueryChange(double proposal, double delta);

  double min_ = 0, max_ = 0, increment_ = 1.0;
  double newValue_ = 0, newValueDelta_ = 0;
  double position_ = 0;
  int digits_ = 15, decimals_ = 2;
  bool wrap_ = false;
  bool hasBeenChanged_ = false;
  IUpDownAssociate* associate_ = nullptr;
};

// Integer up-down. Min = Max means the whole 32-bit range. The model keeps the associate's
// text as the decimal text of the position, with thousands separators when Thousands is set.
class TKsLongUpDown {
 public:
  using TChangingEx = std::function<void(bool& allowChange, int newValue, TUpDownDirection direction)>;

  // Reads a typed text first (a text that is not a number keeps the position).
  int Position();
  void SetPosition(int value);
  int StoredPosition() const { return position_; }

  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMin(int value);
  void SetMax(int value);
  int Increment() const { return increment_; }
  void SetIncrement(int value) { increment_ = value; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value) { wrap_ = value; }
  bool Thousands() const { return thousands_; }
  void SetThousands(bool value);

  void SetAssociate(IUpDownAssociate* associate);
  IUpDownAssociate* Associate() const { return associate_; }

  bool StepBy(int direction);
  // Re-reads the associate's text and writes the position back into it.
  void RewriteText();
  std::string FormatValue(int value) const;

  TKsUDChangingEvent OnChanging;
  TChangingEx OnChangingEx;
  std::function<void(TUDBtnType)> OnClick;

 private:
  bool QueryChange(long long proposal, long long delta);
  long long LowBound() const;
  long long HighBound() const;
  void WriteText();

  int min_ = 0, max_ = 100, increment_ = 1;
  int newValue_ = 0, newValueDelta_ = 0;
  int position_ = 0;
  bool wrap_ = false;
  bool thousands_ = false;
  IUpDownAssociate* associate_ = nullptr;
};

// The decimals a real edit needs so that a small value keeps two significant digits: the
// larger of `decimals` and the band count of |value| (values above 1 or below
// 10^(1 - autoDecimalMax) keep `decimals`). Never narrower than `decimals`.
int AutoDecimalsFor(double value, int decimals, int autoDecimalMax);
