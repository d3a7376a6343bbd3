#include "ui/core/MessageLogList.h"

#include <cmath>
#include <cstdio>

#include "foundation/numtext/DateTimeText.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogCaptions.h"

namespace {

constexpr std::size_t kMaxLineLength = 255;

TDateTime Now() { return detail::PartsToDateTime(detail::NowParts()); }

bool IsBlankText(const std::string& s) { return TrimView(s).empty(); }

// Nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

bool TryParseInt(const std::string& s, std::int32_t& value) {
  try {
    value = StrToInt(s);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

TCircularListBoxGeneric::TCircularListBoxGeneric(bool tAllowMultiSelect) : MultiSelect(tAllowMultiSelect) {
  theFColor = font_.Color;
  TheOldFColor = theFColor;
  // SetupList: an empty list, one column, row height from the font.
  Clear();
  SetRowHeightAccordingToFontHeight();
}

TCircularListBoxGeneric::~TCircularListBoxGeneric() { FlushPendingLines(); }

// ---------------------------------------------------------------------------------------------
// Lines

void TCircularListBoxGeneric::Add(const std::string& S, bool DoSetFocus) { Add(S, theFColor, -1, DoSetFocus); }

void TCircularListBoxGeneric::Add(const std::string& S, TColor tFColor, bool DoSetFocus) {
  Add(S, tFColor, -1, DoSetFocus);
}

void TCircularListBoxGeneric::Add(const std::string& S, TColor tFColor, TColor theFillColor, bool DoSetFocus) {
  if (!ContinueAdding) return;
  if (StringListCopy) StringListCopy->push_back(S);
  std::string first, rest;
  SplitLongLine(S, first, rest);
  for (;;) {
    AddDisplayLine(first, tFColor, theFillColor, DoSetFocus);
    if (rest.empty()) break;
    std::string remaining = std::move(rest);
    SplitLongLine(remaining, first, rest);
  }
}

void TCircularListBoxGeneric::AddDisplayLine(const std::string& line, TColor tFColor, TColor theFillColor,
                                             bool DoSetFocus) {
  bool repaintDue = false;
  const TDateTime now = Now();
  if (MaxEntries > 0 && ItemsCount() >= MaxEntries) {
    // At capacity the oldest line's record is reused; repaint only every tenth time.
    TLine reused = std::move(lines_.front());
    lines_.pop_front();
    reused.Info->SetValues(PresentIndentLevel, theFillColor, tFColor, now);
    reused.Text = line;
    lines_.push_back(std::move(reused));
    RefreshCount = (RefreshCount + 1) % 10;
    repaintDue = RefreshCount == 0;
  } else {
    lines_.push_back(
        {line, std::make_unique<TCircularListBoxGenericRowInfo>(PresentIndentLevel, theFillColor, tFColor, now)});
  }
  if (rowCount_ < ItemsCount()) {
    rowCount_ = ItemsCount() + 10;
    repaintDue = true;
  }
  if (view_) ColumnWidthOnAdd(line);
  if (AlwaysForceSetFocusOnAdd || (!NeverSetFocusOnAdd && DoSetFocus)) {
    setCaretPositionAtEnd();
    if (repaintDue) Repaint();
  }
  if (view_) view_->LinesChanged();
  if (savingEnabled_) {
    ++LineNumber;
    if (LineNumber >= WriteEveryXLines) WriteLogToFile();
  }
}

void TCircularListBoxGeneric::SplitLongLine(const std::string& S, std::string& first, std::string& rest) {
  const std::size_t crlf = S.find("\r\n");
  // 1-based position p of the CR LF with 1 <= p <= 254.
  if (crlf != std::string::npos && crlf + 1 <= kMaxLineLength - 1) {
    first = S.substr(0, crlf);
    rest = S.substr(crlf + 2);
    return;
  }
  if (S.size() < kMaxLineLength) {
    first = S;
    rest.clear();
    return;
  }
  // The last blank at a 1-based position up to 254, else a cut at 255.
  std::size_t cut = kMaxLineLength;
  const std::size_t blank = S.find_last_of(' ', kMaxLineLength - 2);
  if (blank != std::string::npos) cut = blank + 1;
  first = S.substr(0, cut);
  rest = cut < S.size() ? S.substr(cut) : std::string();
}

void TCircularListBoxGeneric::AddStrings(const std::vector<std::string>& SL, bool DoSetFocus) {
  for (const std::string& s : SL) Add(s, DoSetFocus);
}

void TCircularListBoxGeneric::AddToLastLine(const std::string& S, bool DoSetFocus) {
  if (!ContinueAdding) return;
  if (lines_.empty()) {
    Add(S, DoSetFocus);
    return;
  }
  if (StringListCopy) StringListCopy->push_back(S);
  lines_.back().Text += S;
  if (view_) view_->LinesChanged();
  if (AlwaysForceSetFocusOnAdd || (!NeverSetFocusOnAdd && DoSetFocus)) setCaretPositionAtEnd();
}

std::string TCircularListBoxGeneric::Item(std::int32_t Index) const {
  if (Index < 0 || Index >= ItemsCount()) return std::string();
  return lines_[static_cast<std::size_t>(Index)].Text;
}

void TCircularListBoxGeneric::SetItemText(std::int32_t Index, const std::string& text) {
  if (Index < 0 || Index >= ItemsCount()) RaiseListIndexError(Index);
  lines_[static_cast<std::size_t>(Index)].Text = text;
}

TCircularListBoxGenericRowInfo* TCircularListBoxGeneric::GetRowInfo(std::int32_t Index) const {
  if (Index < 0 || Index >= ItemsCount()) RaiseListIndexError(Index);
  return lines_[static_cast<std::size_t>(Index)].Info.get();
}

void TCircularListBoxGeneric::Clear() {
  lines_.clear();
  rowCount_ = 0;
  currentRow_ = -1;
  if (MultiSelect) TheSelection.RemoveAll();
  ResetColumnWidthToDefault();
  ResizeSG();
}

void TCircularListBoxGeneric::DoClear() {
  Clear();
  Repaint();
}

void TCircularListBoxGeneric::SetCurrentRow(std::int32_t row) {
  currentRow_ = row;
  if (view_) view_->CurrentRowChanged(row);
}

void TCircularListBoxGeneric::setCaretPositionAtEnd() {
  if (!lines_.empty()) SetCurrentRow(ItemsCount() - 1);
}

void TCircularListBoxGeneric::setCaretPositionAtPos(std::int32_t thePos) {
  if (thePos >= 0 && thePos < ItemsCount()) SetCurrentRow(thePos);
}

void TCircularListBoxGeneric::Repaint() {
  if (view_) view_->Invalidate();
}

std::string TCircularListBoxGeneric::TimeStampText(TDateTime stamp) {
  // The user's short date, a blank and the user's long time.
  return FormatDateTime("ddddd tt", stamp);
}

std::string TCircularListBoxGeneric::DisplayText(std::int32_t Index) const {
  if (Index < 0 || Index >= ItemsCount()) return std::string();
  const TLine& line = lines_[static_cast<std::size_t>(Index)];
  if (!ShowTimeStamp || IsBlankText(line.Text)) return line.Text;
  return TimeStampText(line.Info->TimeStamp) + " " + line.Text;
}

// ---------------------------------------------------------------------------------------------
// Settings

bool TCircularListBoxGeneric::setDisableLogging(bool theVal) {
  ContinueAdding = !theVal;
  return true;
}

bool TCircularListBoxGeneric::setMaximumEntries(std::int32_t theVal) {
  MaxEntries = theVal;
  return true;
}

bool TCircularListBoxGeneric::setWriteEveryXLines(std::int32_t theVal) {
  WriteEveryXLines = theVal;
  return true;
}

std::int32_t TCircularListBoxGeneric::getTimerIntervalInSeconds() const {
  return RoundHalfEven(timerIntervalMs_ / 1000.0);
}

bool TCircularListBoxGeneric::setTimerIntervalInSeconds(std::int32_t theVal) {
  // Kept within what a 32-bit millisecond interval holds.
  const std::int64_t ms = static_cast<std::int64_t>(theVal) * 1000;
  timerIntervalMs_ = static_cast<std::int32_t>(ms < 0 ? 0 : (ms > INT32_MAX ? INT32_MAX : ms));
  if (view_) view_->TimerChanged();
  return true;
}

bool TCircularListBoxGeneric::setEnableTimedSaving(bool theVal) {
  if (theVal && !savingEnabled_) askedForFileName_ = false;
  savingEnabled_ = theVal;
  return true;
}

bool TCircularListBoxGeneric::setSaveFileName(const std::string& theVal) {
  SaveFileName = theVal;
  return true;
}

bool TCircularListBoxGeneric::setUseTimeStamps(bool theVal) {
  ShowTimeStamp = theVal;
  Repaint();
  return true;
}

void TCircularListBoxGeneric::DoToggleTimeStamp() {
  ShowTimeStamp = !ShowTimeStamp;
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Log file

void TCircularListBoxGeneric::WriteLogToFile() {
  if (SaveFileName.empty()) {
    // Asked at most once while saving stays on, never under automation; the lines wait.
    if (!askedForFileName_ && !DialogsSuppressed()) {
      askedForFileName_ = true;
      DoDefineSaveFile();
    }
    return;
  }
  const std::int32_t n = LineNumber < ItemsCount() ? LineNumber : ItemsCount();
  std::string text;
  for (std::int32_t i = ItemsCount() - n; i < ItemsCount(); ++i) {
    text += EncodeText(DisplayText(i), AnsiCodePage());
    text += kLogLineBreak;
  }
  std::FILE* f = std::fopen(SaveFileName.c_str(), "ab");
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok) {
    // Reported once: saving stops, the lines stay pending for when it is enabled again.
    savingEnabled_ = false;
    ShowMessageDialog("The message log could not be written to the file \"" + SaveFileName +
                          "\". Writing the log to a file has been disabled.",
                      mtError, mbOK, 0, mrOk, true);
    return;
  }
  LineNumber = 0;
}

void TCircularListBoxGeneric::FlushPendingLines() noexcept {
  if (!savingEnabled_ || LineNumber <= 0 || SaveFileName.empty()) return;
  try {
    WriteLogToFile();
  } catch (...) {
    // Nothing may leave a destructor; a failed write has been reported already.
  }
}

void TCircularListBoxGeneric::TimerSaveTick() {
  if (savingEnabled_ && LineNumber > 0) WriteLogToFile();
}

void TCircularListBoxGeneric::DoDefineSaveFile() {
  std::string fileName;
  const bool chosen = view_ ? view_->AskLogFileName(fileName)
                            : UiServices().AskFileName(true, ".log", "Tavrin Log Files (*.log)|*.log", std::string(),
                                                       fileName);
  if (!chosen || fileName.empty()) return;
  SaveFileName = fileName;
  savingEnabled_ = true;
}

void TCircularListBoxGeneric::DoEnableSaving() {
  if (!SaveFileName.empty() || savingEnabled_) {
    if (!savingEnabled_) askedForFileName_ = false;
    savingEnabled_ = !savingEnabled_;
    LineNumber = 0;
  } else {
    DoDefineSaveFile();
  }
}

void TCircularListBoxGeneric::DoDisableSaving() {
  if (!savingEnabled_) askedForFileName_ = false;
  savingEnabled_ = !savingEnabled_;
}

// ---------------------------------------------------------------------------------------------
// Value prompts

bool TCircularListBoxGeneric::AskInteger(const char* captionKey, const char* promptKey, std::int32_t present,
                                         bool complainOnInvalid, std::int32_t& value) {
  if (!view_) return false;
  const std::string caption = LogMsgCaption(captionKey);
  const std::string prompt = LogMsgCaption(promptKey);
  const std::string presentText = IntToStrWidth(present, -1);
  for (;;) {
    const std::string answer = view_->InputStringBox(caption, prompt, presentText);
    if (TryParseInt(answer, value)) return true;
    if (complainOnInvalid)
      ShowMessageDialog(LogMsgCaption("KsT_Msg_InvalidIntegerPleaseenteranothervalue"), mtInformation, mbOK, 0,
                        mrOk, false);
  }
}

void TCircularListBoxGeneric::DoChangeMaxEntries() {
  std::int32_t v = 0;
  if (AskInteger("KsT_Msg_ChangeMaximumLinesPleaseenteravalueforthemaximumnu:1",
                 "KsT_Msg_ChangeMaximumLinesPleaseenteravalueforthemaximumnu:2", MaxEntries, true, v))
    MaxEntries = v;
}

void TCircularListBoxGeneric::DoDefineTimeInterval() {
  std::int32_t v = 0;
  if (AskInteger("KsT_Msg_DefineTimeIntervalWriteLogToFileAfterEveryXSeconds:1",
                 "KsT_Msg_DefineTimeIntervalWriteLogToFileAfterEveryXSeconds:2", getTimerIntervalInSeconds(), false,
                 v))
    setTimerIntervalInSeconds(v);
}

void TCircularListBoxGeneric::DoDefineWriteEveryXLines() {
  std::int32_t v = 0;
  if (AskInteger("KsT_Msg_DefineWriteEveryXLinesWriteLogToFileAfterEveryXLin:1",
                 "KsT_Msg_DefineWriteEveryXLinesWriteLogToFileAfterEveryXLin:2", WriteEveryXLines, false, v))
    WriteEveryXLines = v;
}

// ---------------------------------------------------------------------------------------------
// Find, copy, print

bool TCircularListBoxGeneric::FindNext(const std::string& findText, bool down, bool matchCase) {
  const std::int32_t count = ItemsCount();
  std::int32_t start = FirstSelected() + (down ? 1 : -1);
  if (start >= count) start = count - 1;
  if (start < 0) start = 0;
  const std::string needle = matchCase ? findText : UpperCase(findText);
  for (std::int32_t i = start; i >= 0 && i < count; i += down ? 1 : -1) {
    const std::string& text = lines_[static_cast<std::size_t>(i)].Text;
    const bool match = matchCase ? text.find(needle) != std::string::npos
                                 : UpperCase(text).find(needle) != std::string::npos;
    if (!match) continue;
    if (MultiSelect) {
      TheSelection.RemoveAll();
      TheSelection.AddRange(i, i, true);
    }
    SetCurrentRow(i);
    Repaint();
    return true;
  }
  ShowOKMessageWithCaption(LogMsgCaption("KsT_Msg_SearchstringFindDlgFindTextnotfoundInformation:1"),
                           LogMsgCaption("KsT_Msg_SearchstringFindDlgFindTextnotfoundInformation:2"));
  return false;
}

std::string TCircularListBoxGeneric::SelectedText() const {
  std::string out;
  for (std::int32_t i = 0; i < ItemsCount(); ++i) {
    if (TheSelection.Count() > 0 && !IsSelected(i)) continue;
    out += lines_[static_cast<std::size_t>(i)].Text;
    out += kLogLineBreak;
  }
  return out;
}

void TCircularListBoxGeneric::DoCopyToClipBoard() {
  if (view_) view_->CopyTextToClipboard(SelectedText());
}

std::vector<std::string> TCircularListBoxGeneric::RowsToPrint(bool allRows) const {
  std::vector<std::string> rows;
  const bool every = allRows || TheSelection.Count() == 0;
  for (std::int32_t i = 0; i < ItemsCount(); ++i)
    if (every || IsSelected(i)) rows.push_back(lines_[static_cast<std::size_t>(i)].Text);
  return rows;
}

// ---------------------------------------------------------------------------------------------
// Selection

std::int32_t TCircularListBoxGeneric::FirstSelected() const {
  if (MultiSelect) {
    const std::int32_t m = TheSelection.Minimum();
    return m >= 0 && m < ItemsCount() ? m : -1;
  }
  return currentRow_ >= 0 && currentRow_ < ItemsCount() ? currentRow_ : -1;
}

bool TCircularListBoxGeneric::IsSelected(std::int32_t row) const {
  if (MultiSelect) return TheSelection.FindInt(row) >= 0;
  return row == currentRow_;
}

void TCircularListBoxGeneric::ClearSelected() {
  TheSelection.RemoveAll();
  Repaint();
}

void TCircularListBoxGeneric::DoSelectAll() {
  if (!MultiSelect) return;
  TheSelection.RemoveAll();
  if (ItemsCount() > 0) TheSelection.AddRange(0, ItemsCount() - 1, true);
  Repaint();
}

void TCircularListBoxGeneric::DoUnselectAll() {
  if (MultiSelect) ClearSelected();
}

void TCircularListBoxGeneric::ExtendSelection(std::int32_t row, TLogShiftState shift) {
  if (!MultiSelect || ItemsCount() == 0) return;
  // A point beyond the lines means the nearest line.
  const std::int32_t r = row < 0 ? 0 : (row >= ItemsCount() ? ItemsCount() - 1 : row);
  const bool ctrl = (shift & lssCtrl) != 0;
  const std::int32_t anchor = StartAddingtoSelection;
  if (!ctrl) TheSelection.RemoveAll();
  if (shift & lssShift) {
    if (!ctrl && anchor >= 0) TheSelection.AddRange(anchor, anchor, true);
    if (anchor >= 0) {
      const std::int32_t lo = anchor < r ? anchor : r, hi = anchor < r ? r : anchor;
      if (IsSelected(anchor))
        TheSelection.AddRange(lo, hi, true);
      else if (r != anchor)
        TheSelection.DeleteRange(lo, hi);
    }
  } else {
    StartAddingtoSelection = r;
    DoingAnAdd = !IsSelected(r);
    if (DoingAnAdd)
      TheSelection.AddRange(r, r, true);
    else
      TheSelection.DeleteRange(r, r);
  }
  StopAddingtoSelection = r;
  Repaint();
}

bool TCircularListBoxGeneric::MouseDown(std::int32_t row, bool rightButton, TLogShiftState shift) {
  MouseDownItem = row >= 0 && row < ItemsCount() ? row : -1;
  LastClickedItem = MouseDownItem;
  if (rightButton) {
    if (MouseDownItem >= 0 && !IsSelected(MouseDownItem)) {
      if (MultiSelect) {
        TheSelection.RemoveAll();
        TheSelection.AddRange(MouseDownItem, MouseDownItem, true);
      } else {
        SetCurrentRow(MouseDownItem);
      }
    }
    MouseDownItem = -1;
    Repaint();
    return OnMenuPopUp();
  }
  if (MouseDownItem >= 0) LeftMouseDown(shift, MouseDownItem);
  return false;
}

void TCircularListBoxGeneric::LeftMouseDown(TLogShiftState shift, std::int32_t theitem) {
  if (shift & lssDouble) {
    if (view_) view_->DoubleClick();
    return;
  }
  if (MultiSelect) ExtendSelection(theitem, shift);
  if (theitem >= 0) SetCurrentRow(theitem);
}

void TCircularListBoxGeneric::MouseMove(std::int32_t row, TLogShiftState shift) {
  if (MouseDownItem >= 0 && MultiSelect) ExtendSelection(row, shift | lssShift);
}

void TCircularListBoxGeneric::KeyUpEvent(char key, TLogShiftState shift) {
  if ((shift & (lssShift | lssCtrl | lssAlt)) != lssCtrl) return;
  if (key == 'A' || key == 'a') DoSelectAll();
  if (key == 'C' || key == 'c') DoCopyToClipBoard();
}

// ---------------------------------------------------------------------------------------------
// Fonts, rows and the column

void TCircularListBoxGeneric::SetFont(std::int32_t FontSize, const std::string& FontName, TColor FontColor,
                                      bool FontBold, bool FontItal) {
  font_.Height = -RoundHalfEven(FontSize * 96.0 / 72.0);
  if (!FontName.empty()) font_.Name = FontName;
  font_.Color = FontColor;
  theFColor = FontColor;
  font_.Bold = FontBold;
  font_.Italic = FontItal;
}

void TCircularListBoxGeneric::GetFont(std::int32_t& FontSize, std::string& FontName, TColor& FontColor,
                                      bool& FontBold, bool& FontItal) const {
  FontSize = -RoundHalfEven(font_.Height * 72.0 / 96.0);
  FontName = font_.Name;
  FontColor = theFColor;
  FontBold = font_.Bold;
  FontItal = font_.Italic;
}

void TCircularListBoxGeneric::ApplyChosenFont(const TLogFont& chosen) {
  TheOldFColor = theFColor;
  font_ = chosen;
  theFColor = chosen.Color;
  FontWasChanged();
}

void TCircularListBoxGeneric::FontWasChanged() {
  ReplaceFontColor(TheOldFColor, theFColor);
  Repaint();
  SetRowHeightAccordingToFontHeight();
  ReComputeMinimumColumnWidth();
  ResizeSG();
}

void TCircularListBoxGeneric::ReplaceFontColor(TColor OldFColor, TColor NewFColor) {
  for (TLine& line : lines_)
    if (line.Info->Color == OldFColor) line.Info->Color = NewFColor;
}

void TCircularListBoxGeneric::SetRowHeightAccordingToFontHeight() {
  // The height now denotes the full character cell.
  if (font_.Height < 0) font_.Height = -font_.Height;
  defaultRowHeight_ = font_.Height + 1;
  if (view_) view_->FontChanged();
}

void TCircularListBoxGeneric::ResetColumnWidthToDefault() {
  PROTECTED_TheMinColWidth = DefaultMinColWidth;
  colWidth_ = DefaultMinColWidth;
}

void TCircularListBoxGeneric::ReComputeMinimumColumnWidth() {
  std::int32_t widest = 0;
  if (view_ && !lines_.empty()) {
    for (std::int32_t i = 0; i < ItemsCount(); ++i) {
      const int w = view_->TextWidth(lines_[static_cast<std::size_t>(i)].Text);
      if (w > widest) widest = w;
    }
    widest += 15;
  }
  if (widest != PROTECTED_TheMinColWidth) PROTECTED_TheMinColWidth = widest;
}

std::int32_t TCircularListBoxGeneric::TheClientWidth() const {
  if (!view_) return 0;
  std::int32_t w = view_->ControlWidth();
  if (view_->SingleBorder()) w -= 4;
  if (static_cast<std::int64_t>(view_->ControlHeight()) <
      static_cast<std::int64_t>(defaultRowHeight_) * ItemsCount())
    w -= 17;  // a vertical scroll bar is showing
  return w;
}

void TCircularListBoxGeneric::FitColumnWidth(std::int32_t w) {
  if (w < 1) return;
  const std::int32_t target = w > PROTECTED_TheMinColWidth ? w : PROTECTED_TheMinColWidth;
  if (target != colWidth_) colWidth_ = target;
}

void TCircularListBoxGeneric::ResizeSG() {
  FitColumnWidth(TheClientWidth());
  Repaint();
}

void TCircularListBoxGeneric::ColumnWidthOnAdd(const std::string& line) {
  const std::int32_t W = view_->TextWidth(line) + 15;
  if (PROTECTED_TheMinColWidth < W) PROTECTED_TheMinColWidth = W;
  if (colWidth_ < PROTECTED_TheMinColWidth) {
    colWidth_ = W;
  } else if (colWidth_ > PROTECTED_TheMinColWidth) {
    const std::int32_t cw = TheClientWidth();
    if (colWidth_ != cw) colWidth_ = cw;
  }
}
