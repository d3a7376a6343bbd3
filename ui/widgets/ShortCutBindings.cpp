#include "ui/widgets/ShortCutBindings.h"

#include "ui/core/KsShortCuts.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {

struct TKeyMap {
  std::uint8_t Vk;
  Qt::Key Key;
  bool Keypad;
};

// Keys other than letters, digits and function keys.
constexpr TKeyMap kKeys[] = {
    {vk::Back, Qt::Key_Backspace, false},     {vk::Tab, Qt::Key_Tab, false},
    {vk::Return, Qt::Key_Return, false},      {vk::Pause, Qt::Key_Pause, false},
    {vk::Escape, Qt::Key_Escape, false},      {vk::Space, Qt::Key_Space, false},
    {vk::Prior, Qt::Key_PageUp, false},       {vk::Next, Qt::Key_PageDown, false},
    {vk::End, Qt::Key_End, false},            {vk::Home, Qt::Key_Home, false},
    {vk::Left, Qt::Key_Left, false},          {vk::Up, Qt::Key_Up, false},
    {vk::Right, Qt::Key_Right, false},        {vk::Down, Qt::Key_Down, false},
    {vk::Snapshot, Qt::Key_Print, false},     {vk::Insert, Qt::Key_Insert, false},
    {vk::Delete, Qt::Key_Delete, false},      {vk::Multiply, Qt::Key_Asterisk, true},
    {vk::Add, Qt::Key_Plus, true},            {vk::Subtract, Qt::Key_Minus, true},
    {vk::Decimal, Qt::Key_Period, true},      {vk::Divide, Qt::Key_Slash, true},
    {vk::Semicolon, Qt::Key_Semicolon, false}, {vk::Equal, Qt::Key_Equal, false},
    {vk::Comma, Qt::Key_Comma, false},        {vk::Minus, Qt::Key_Minus, false},
    {vk::Period, Qt::Key_Period, false},      {vk::Slash, Qt::Key_Slash, false},
    {vk::Grave, Qt::Key_QuoteLeft, false},    {vk::LeftBracket, Qt::Key_BracketLeft, false},
    {vk::Backslash, Qt::Key_Backslash, false}, {vk::RightBracket, Qt::Key_BracketRight, false},
    {vk::Quote, Qt::Key_Apostrophe, false},
};

// The rotation timer as a QTimer. The QTimer is a child of the application, so it goes with
// it even when the list outlives the application.
class TQtRotationTimer final : public IKsRotationTimer {
 public:
  explicit TQtRotationTimer(std::function<void()> onTick) : timer_(new QTimer(QCoreApplication::instance())) {
    timer_->setInterval(interval_);
    QObject::connect(timer_, &QTimer::timeout, timer_, std::move(onTick));
  }
  ~TQtRotationTimer() override { delete timer_.data(); }
  int Interval() const override { return timer_ ? timer_->interval() : interval_; }
  void SetInterval(int milliseconds) override {
    interval_ = milliseconds;
    if (timer_) timer_->setInterval(milliseconds);
  }
  bool Enabled() const override { return timer_ && timer_->isActive(); }
  void SetEnabled(bool value) override {
    if (!timer_) return;
    if (value)
      timer_->start();
    else
      timer_->stop();
  }

 private:
  QPointer<QTimer> timer_;
  int interval_ = 1000;
};

}  // namespace

QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
  const std::uint8_t vkey = shortCut & 0xFF;
  Qt::KeyboardModifiers mods;
  if (shortCut & scShift) mods |= Qt::ShiftModifier;
  if (shortCut & scCtrl) mods |= Qt::ControlModifier;
  if (shortCut & scAlt) mods |= Qt::AltModifier;
  int key = 0;
  if (vkey >= 'A' && vkey <= 'Z') key = Qt::Key_A + (vkey - 'A');
  else if (vkey >= '0' && vkey <= '9') key = Qt::Key_0 + (vkey - '0');
  else if (vkey >= vk::F1 && vkey <= vk::F24) key = Qt::Key_F1 + (vkey - vk::F1);
  else if (vkey >= vk::Numpad0 && vkey <= vk::Numpad0 + 9) {
    key = Qt::Key_0 + (vkey - vk::Numpad0);
    mods |= Qt::KeypadModifier;
  } else {
    for (const TKeyMap& m : kKeys)
      if (m.Vk == vkey) {
        key = m.Key;
        if (m.Keypad) mods |= Qt::KeypadModifier;
        break;
      }
  }
  if (key == 0) return {};
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

TShortCut KeyCombinationToShortCut(QKeyCombination combination) {
  const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
  const int key = combination.key();
  const bool keypad = mods.testFlag(Qt::KeypadModifier);
  int vkey = 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) vkey = 'A' + (key - Qt::Key_A);
  else if (key >= Qt::Key_0 && key <= Qt::Key_9) vkey = keypad ? vk::Numpad0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) vkey = vk::F1 + (key - Qt::Key_F1);
  else if (key == Qt::Key_Enter) vkey = vk::Return;
  else {
    // A keypad key the codes do not tell apart falls back to its main-keyboard twin.
    for (const TKeyMap& m : kKeys)
      if (m.Key == key && m.Keypad == keypad) vkey = m.Vk;
    if (vkey == 0)
      for (const TKeyMap& m : kKeys)
        if (m.Key == key) {
          vkey = m.Vk;
          break;
        }
  }
  if (vkey == 0) return 0;
  TShortCut code = static_cast<TShortCut>(vkey);
  if (mods.testFlag(Qt::ShiftModifier)) code |= scShift;
  if (mods.testFlag(Qt::ControlModifier)) code |= scCtrl;
  if (mods.testFlag(Qt::AltModifier)) code |= scAlt;
  return code;
}

// ---- Binder ----

TKsShortCutBinder::TKsShortCutBinder(TKsShortCutActionList& list, QWidget* window)
    : QObject(window), list_(list), window_(window) {
  list_.SetRotationTimer(std::make_unique<TQtRotationTimer>([&list] { list.RotateToNextOnelineShortCut(); }));
  list_.OnChange = [this] { Rebind(); };
  Rebind();
}

TKsShortCutBinder::~TKsShortCutBinder() {
  list_.OnChange = nullptr;
  list_.SetRotationTimer(nullptr);  // back to a timer that only keeps the settings
  for (const QPointer<QAction>& a : actions_) delete a.data();
}

void TKsShortCutBinder::Rebind() {
  for (const QPointer<QAction>& a : actions_) delete a.data();
  actions_.clear();
  if (!window_) return;
  for (int i = 0; i < list_.Count(); ++i) {
    const TKsShortCutAction& action = *list_.Item(i);
    const QKeySequence keys = ShortCutToKeySequence(action.ShortCut());
    if (keys.isEmpty()) continue;
    auto* qa = new QAction(QString::fromStdString(action.getInfoString()), window_);
    qa->setShortcut(keys);
    qa->setShortcutContext(Qt::ApplicationShortcut);
    connect(qa, &QAction::triggered, this, [this, code = action.ShortCut()] { Triggered(code); });
    window_->addAction(qa);
    actions_.push_back(qa);
  }
}

void TKsShortCutBinder::Triggered(TShortCut code) {
  if (list_.MainForm() != 0) {
    PostMessage(list_.MainForm(), WM_KS_RUN_SHORTCUT, code, 0);
    return;
  }
  list_.RunShortCut(code);
}
