#include "ui/core/MessageDialogs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/SysUtils.h"

namespace {
std::atomic<bool> dialogsSuppressed{false};
std::atomic<TOnelineWindowRef> focusedOneline{nullptr};
std::atomic<TOnelineWindowRef> activeOneline{nullptr};
std::atomic<IMessageDialogBackend*> dialogBackend{nullptr};

// Nesting depth of TTopMostsNormalized.
std::atomic<int> topMostsDepth{0};

// Without a backend there is nobody to ask: dialogs answer as under automation.
bool AnswerWithoutDialog() { return DialogsSuppressed() || GetMessageDialogBackend() == nullptr; }

TModalResult ShowStayOnTop(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx, int x,
                           int y, const std::string& caption = {}) {
  IMessageDialogBackend* backend = GetMessageDialogBackend();
  if (backend == nullptr) return mrNone;
  TMessageDialogRequest r;
  r.Text = text;
  r.Caption = caption;
  r.DlgType = dlgType;
  r.Buttons = buttons;
  r.HelpCtx = helpCtx;
  r.StayOnTop = true;
  r.Left = x >= 0 ? x : -1;
  r.Top = y >= 0 ? y : -1;
  r.CenterOnScreen = x < 0 && y < 0;
  return backend->ShowDialog(r);
}
}  // namespace

// ---- Message lists ----

TKsGeneralMessageList::TKsGeneralMessageList(std::int32_t theMaxCount) : fMaxCount(std::max(theMaxCount, 1)) {}

std::int32_t TKsGeneralMessageList::getMaxCount() const {
  std::lock_guard lock(mutex_);
  return fMaxCount;
}

void TKsGeneralMessageList::setMaxCount(std::int32_t value) {
  std::lock_guard lock(mutex_);
  fMaxCount = std::max(value, 1);
  // A lowered limit holds at once, not only once the list has shrunk to it.
  if (items_.size() > static_cast<std::size_t>(fMaxCount)) items_.resize(static_cast<std::size_t>(fMaxCount));
}

int TKsGeneralMessageList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TKsGeneralMessageList::AddObject(const std::string& S, void* AObject) {
  InsertObject(0, S, AObject);
  return 0;
}

void TKsGeneralMessageList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TKsGeneralMessageList::InsertObject(int Index, const std::string& S, void* AObject) {
  std::lock_guard lock(mutex_);
  if (Index < 0 || static_cast<std::size_t>(Index) > items_.size()) RaiseListIndexError(Index);
  // Drops the oldest until there is room, even when the limit was lowered below the count.
  while (items_.size() >= static_cast<std::size_t>(fMaxCount)) items_.pop_back();
  const std::size_t at = std::min(static_cast<std::size_t>(Index), items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), {S, AObject});
}

int TKsGeneralMessageList::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(items_.size());
}

std::string TKsGeneralMessageList::Strings(int Index) const {
  std::lock_guard lock(mutex_);
  if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size()) RaiseListIndexError(Index);
  return items_[static_cast<std::size_t>(Index)].first;
}

void* TKsGeneralMessageList::Objects(int Index) const {
  std::lock_guard lock(mutex_);
  if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size()) RaiseListIndexError(Index);
  return items_[static_cast<std::size_t>(Index)].second;
}

void TKsGeneralMessageList::Delete(int Index) {
  std::lock_guard lock(mutex_);
  if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size()) RaiseListIndexError(Index);
  items_.erase(items_.begin() + Index);
}

void TKsGeneralMessageList::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

std::vector<std::string> TKsGeneralMessageList::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(items_.size());
  for (const auto& item : items_) out.push_back(item.first);
  return out;
}

std::string TKsTavAutoMessageList::retrieveLastMessage(bool ClearList) {
  std::lock_guard lock(mutex_);
  if (items_.empty()) return {};
  std::string newest = items_.front().first;
  if (ClearList) items_.clear();
  return newest;
}

TKsTavAutoMessageList& TavAutoMessages() {
  static TKsTavAutoMessageList list(TavAutoMessagesMaxCount);
  return list;
}

// ---- Process-wide state ----

bool DialogsSuppressed() { return dialogsSuppressed.load(std::memory_order_relaxed); }
void SetDialogsSuppressed(bool value) { dialogsSuppressed.store(value, std::memory_order_relaxed); }

TOnelineWindowRef GetFocusedOnelineWindow() { return focusedOneline.load(); }
void SetFocusedOnelineWindow(TOnelineWindowRef window) { focusedOneline.store(window); }
TOnelineWindowRef GetActiveOnelineWindow() { return activeOneline.load(); }
void SetActiveOnelineWindow(TOnelineWindowRef window) { activeOneline.store(window); }

void SetMessageDialogBackend(IMessageDialogBackend* backend) { dialogBackend.store(backend); }
IMessageDialogBackend* GetMessageDialogBackend() { return dialogBackend.load(); }

TTopMostsNormalized::TTopMostsNormalized() {
  if (topMostsDepth.fetch_add(1) == 0)
    if (IMessageDialogBackend* b = GetMessageDialogBackend()) b->NormalizeTopMosts();
}

TTopMostsNormalized::~TTopMostsNormalized() {
  if (topMostsDepth.fetch_sub(1) == 1)
    if (IMessageDialogBackend* b = GetMessageDialogBackend()) b->RestoreTopMosts();
}

// ---- Dialogs ----

TModalResult RunMessageDialog(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                              TModalResult defaultResult, bool addToAutomationList) {
  if (AnswerWithoutDialog()) {
    if (addToAutomationList) TavAutoMessages().Add(text);
    return defaultResult;
  }
  TModalResult result = mrNone;
  {
    TTopMostsNormalized normalized;
    TMessageDialogRequest r;
    r.Text = text;
    r.DlgType = dlgType;
    r.Buttons = buttons;
    r.HelpCtx = helpCtx;
    result = GetMessageDialogBackend()->ShowDialog(r);
  }
  if (TOnelineWindowRef oneline = GetFocusedOnelineWindow())
    if (IMessageDialogBackend* b = GetMessageDialogBackend()) b->FocusWindow(oneline);
  return result;
}

TModalResult ShowStayOnTopMessageDialog(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                        int helpCtx, TModalResult defaultResult, bool addToAutomationList) {
  if (AnswerWithoutDialog()) {
    if (addToAutomationList) TavAutoMessages().Add(text);
    return defaultResult;
  }
  return MessageDlgStayOnTop(text, dlgType, buttons, helpCtx);
}

void ShowPlainMessage(const std::string& text, bool addToAutomationList) {
  if (AnswerWithoutDialog()) {
    if (addToAutomationList) TavAutoMessages().Add(text);
    return;
  }
  TTopMostsNormalized normalized;
  GetMessageDialogBackend()->ShowPlainMessage(text);
}

TModalResult ShowCaptionedMessage(const std::string& text, const std::string& caption) {
  if (AnswerWithoutDialog()) return mrNone;
  return ShowCustomMessageDialog(text, caption, 0);
}

TModalResult ShowOKMessageWithCaption(const std::string& text, const std::string& caption) {
  if (AnswerWithoutDialog()) return mrNone;
  TTopMostsNormalized normalized;
  return ShowCaptionedMessage(text, caption);
}

void ShowMessageKeepTopMost(const std::string& text) {
  if (AnswerWithoutDialog()) return;
  TTopMostsNormalized normalized;
  RunMessageDialog(text, mtCustom, mbOK, 0, mrOk, false);
}

TModalResult MessageDlgStayOnTop(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
  return MessageDlgStayOnTopPos(text, dlgType, buttons, helpCtx, -1, -1);
}

TModalResult MessageDlgStayOnTopPos(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                    int helpCtx, int X, int Y) {
  return ShowStayOnTop(text, dlgType, buttons, helpCtx, X, Y);
}

TMsgDlgButtons CustomMessageDialogButtons(int buttonSetCode) {
  switch (buttonSetCode) {
    case 0: return mbOK;
    case 1: return mbOK | mbCancel;
    case 2: return mbAbort | mbRetry | mbIgnore;
    case 3: return mbYes | mbNo | mbCancel;
    case 4: return mbYes | mbNo;
    case 5: return mbRetry | mbCancel;
    default: return 0;
  }
}

TModalResult ShowCustomMessageDialog(const std::string& text, const std::string& caption, int buttonSetCode) {
  return ShowStayOnTop(text, mtCustom, CustomMessageDialogButtons(buttonSetCode), 0, -1, -1, caption);
}

bool ShowInputTextDialog(const std::string& caption, const std::string& prompt, std::string& text) {
  IMessageDialogBackend* backend = GetMessageDialogBackend();
  if (backend == nullptr) return false;
  std::string edited = text;
  if (!backend->ShowInputText(caption, prompt, edited)) return false;
  text = std::move(edited);
  return true;
}

// ---- Input dialog layout ----

int MulDiv(int n, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(n) * numerator;
  std::int64_t q = p / denominator;
  const std::int64_t r = p % denominator;
  // Round half away from zero: compare twice the remainder with the divisor, in magnitude.
  if (2 * (r < 0 ? -r : r) >= (denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator))
    q += ((p < 0) != (denominator < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

TPoint AverageCharSizeFromExtent(int sampleWidth, int sampleHeight) { return {sampleWidth / 52, sampleHeight}; }

TInputTextFormLayout InputTextFormLayout(int averageCharWidth, int charHeight) {
  auto h = [averageCharWidth](int units) { return MulDiv(units, averageCharWidth, 4); };
  auto v = [charHeight](int units) { return MulDiv(units, charHeight, 8); };
  auto rect = [](int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; };
  TInputTextFormLayout l;
  l.ClientWidth = h(180);
  l.ClientHeight = v(63);
  l.Label = {h(8), v(8)};
  l.Edit = rect(l.Label.X, v(19), h(164), 0);
  l.OkButton = rect(h(38), v(41), h(50), v(14));
  l.CancelButton = rect(h(92), v(41), h(50), v(14));
  l.EditMaxLength = 255;
  return l;
}
