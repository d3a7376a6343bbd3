#include "ui/core/UpDownModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/Locale.h"

namespace {

bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// Every thousands separator of the user locale removed, wherever it stands.
std::string WithoutThousands(std::string s) {
  const TFormatSettings& fs = UserFormatSettings();
  if (fs.ThousandSeparator == fs.DecimalSeparator) return s;  // would eat the decimal point
  s.erase(std::remove(s.begin(), s.end(), fs.ThousandSeparator), s.end());
  return s;
}

TUpDownDirection DirectionOf(bool ranged, double lo, double hi, double proposal, double delta) {
  if (ranged && ((delta < 0 && proposal < lo) || (delta > 0 && proposal > hi))) return updNone;
  if (delta < 0) return updDown;
  if (delta > 0) return updUp;
  return updNone;
}

// Decimal powers as written (10^-j), not accumulated quotients.
constexpr double kTenths[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                              1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                              1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

// ---- Real ----

double TKsRealUpDown::Position() {
  ReadPositionFromText();
  return position_;
}

void TKsRealUpDown::ReadPositionFromText() {
  if (!associate_ || !associate_->GetModified()) return;
  associate_->SetModified(false);
  const std::string text = associate_->GetText();
  if (IsBlank(text)) return;
  bool ok = false;
  const double v = StrToFloatDefOk(WithoutThousands(text), position_, ok);
  if (ok && std::isfinite(v)) position_ = v;
}

std::string TKsRealUpDown::FormatValue(double value) const {
  return detail::FormatFixed(value, std::clamp(digits_, 1, 17), std::max(decimals_, 0),
                             UserFormatSettings().DecimalSeparator);
}

void TKsRealUpDown::SetPosition(double value) {
  if (min_ != max_) value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  position_ = value;
  if (!associate_) return;
  const std::string text = FormatValue(value);
  if (hasBeenChanged_ && associate_->GetText() == text) return;
  associate_->SetText(text);
  associate_->SetModified(false);
  hasBeenChanged_ = true;
}

void TKsRealUpDown::SetMin(double value) {
  min_ = value;
  if (min_ > max_) max_ = min_;
  if (min_ > position_ && min_ != max_) SetPosition(min_);
}

void TKsRealUpDown::SetMax(double value) {
  max_ = value;
  if (max_ < min_) min_ = max_;
  if (max_ < position_ && min_ != max_) SetPosition(max_);
}

void TKsRealUpDown::SetDecimals(int value) {
  decimals_ = value;
  SetPosition(Position());
}

void TKsRealUpDown::SetDigits(int value) {
  digits_ = value;
  SetPosition(Position());
}

void TKsRealUpDown::SetAssociate(IUpDownAssociate* associate) {
  associate_ = associate;
  if (!associate_) return;
  // Written as a fresh text, so a later equal write is not mistaken for one already shown.
  hasBeenChanged_ = false;
  SetPosition(position_);
}

bool TKsRealUpDown::QueryChange(double proposal, double delta) {
  bool allow = true;
  const TUpDownDirection dir = DirectionOf(min_ != max_, min_, max_, proposal, delta);
  if (OnChanging) OnChanging(allow);
  if (OnChangingEx) OnChangingEx(allow, proposal, dir);
  return allow;
}

bool TKsRealUpDown::StepBy(int direction) {
  ReadPositionFromText();
  const double delta = direction < 0 ? -increment_ : increment_;
  newValue_ = position_ + delta;
  newValueDelta_ = delta;
  if (!QueryChange(newValue_, newValueDelta_)) return false;
  double v = newValue_;
  if (min_ != max_) {
    if (v < min_) v = wrap_ ? max_ : min_;
    else if (v > max_) v = wrap_ ? min_ : max_;
  }
  SetPosition(v);
  if (OnClick) OnClick(direction < 0 ? btPrev : btNext);
  return true;
}

// ---- Integer ----

long long TKsLongUpDown::LowBound() const { return min_ == max_ ? INT_MIN : std::min(min_, max_); }
long long TKsLongUpDown::HighBound() const { return min_ == max_ ? INT_MAX : std::max(min_, max_); }

std::string TKsLongUpDown::FormatValue(int value) const {
  std::string digits = IntToStrWidth(value, -1);
  if (!thousands_) return digits;
  const char sep = UserFormatSettings().ThousandSeparator;
  const std::size_t first = digits[0] == '-' ? 1 : 0;
  for (std::size_t i = digits.size(); i > first + 3; i -= 3) digits.insert(i - 3, 1, sep);
  return digits;
}

void TKsLongUpDown::WriteText() {
  if (!associate_) return;
  associate_->SetText(FormatValue(position_));
  associate_->SetModified(false);
}

int TKsLongUpDown::Position() {
  if (!associate_) return position_;
  const std::string text = WithoutThousands(associate_->GetText());
  bool ok = false;
  const double d = IsBlank(text) ? 0 : StrToFloatDefOk(text, 0, ok);
  // Only whole numbers are read; beyond the range they stop at its ends.
  if (ok && std::isfinite(d) && d == std::trunc(d)) {
    const double lo = static_cast<double>(LowBound()), hi = static_cast<double>(HighBound());
    position_ = static_cast<int>(std::clamp(d, lo, hi));
  }
  return position_;
}

void TKsLongUpDown::SetPosition(int value) {
  const int old = Position();
  if (value == old) return;
  if (!QueryChange(value, static_cast<long long>(value) - old)) return;
  position_ = ClampInt(std::clamp<long long>(value, LowBound(), HighBound()));
  WriteText();
}

void TKsLongUpDown::SetMin(int value) { min_ = value; }
void TKsLongUpDown::SetMax(int value) { max_ = value; }

void TKsLongUpDown::SetThousands(bool value) {
  thousands_ = value;
  WriteText();
}

void TKsLongUpDown::SetAssociate(IUpDownAssociate* associate) {
  associate_ = associate;
  WriteText();
}

void TKsLongUpDown::RewriteText() {
  Position();
  WriteText();
}

bool TKsLongUpDown::QueryChange(long long proposal, long long delta) {
  bool allow = true;
  newValue_ = ClampInt(proposal);
  newValueDelta_ = ClampInt(delta);
  const TUpDownDirection dir = DirectionOf(min_ != max_, static_cast<double>(LowBound()),
                                           static_cast<double>(HighBound()), static_cast<double>(proposal),
                                           static_cast<double>(delta));
  if (OnChanging) OnChanging(allow);
  if (OnChangingEx) OnChangingEx(allow, newValue_, dir);
  return allow;
}

bool TKsLongUpDown::StepBy(int direction) {
  const long long old = Position();
  const long long delta = direction < 0 ? -static_cast<long long>(increment_) : increment_;
  const long long proposal = old + delta;
  if (!QueryChange(proposal, delta)) return false;
  long long v = proposal;
  if (v < LowBound()) v = wrap_ ? HighBound() : LowBound();
  else if (v > HighBound()) v = wrap_ ? LowBound() : HighBound();
  position_ = static_cast<int>(v);
  WriteText();
  if (OnClick) OnClick(direction < 0 ? btPrev : btNext);
  return true;
}

// ---- Automatic decimals ----

int AutoDecimalsFor(double value, int decimals, int autoDecimalMax) {
  const double a = std::fabs(value);
  if (!(a <= 1)) return decimals;  // above 1, or not a number
  if (a == 1) return std::max(decimals, 1);
  // Band [10^-j, 10^(1-j)) needs j + 1 decimals; the smallest band shown is j = M - 1.
  for (int j = 1; j <= autoDecimalMax - 1 && j <= 22; ++j)
    if (a >= kTenths[j]) return std::max(decimals, j + 1);
  return decimals;
}
