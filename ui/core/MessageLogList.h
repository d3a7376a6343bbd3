// The ring-buffer log list behind every message log: lines with their colours, indents and
// time stamps, a bounded capacity, the append-only log file, find, copy and the selection.
// It draws nothing: a control that shows it implements ICircularListView and paints rows
// with the layout arithmetic of MessageLogLayout.h. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/DataList.h"
#include "foundation/numtext/DateParts.h"
#include "platform/Types.h"

class TCircularListBoxGenericRowInfo {
 public:
  TCircularListBoxGenericRowInfo(std::int32_t theIndentLevel, TColor theFillColor, TColor theColor,
                                 TDateTime theTimeStamp) {
    SetValues(theIndentLevel, theFillColor, theColor, theTimeStamp);
  }
  void SetValues(std::int32_t theIndentLevel, TColor theFillColor, TColor theColor, TDateTime theTimeStamp) {
    IndentLevel = theIndentLevel;
    FillColor = theFillColor;
    Color = theColor;
    TimeStamp = theTimeStamp;
  }

  std::int32_t IndentLevel = 0;
  TColor FillColor = -1;  // negative: no tint
  TColor Color = 0;
  TDateTime TimeStamp = 0;
};

// Modifier and button state of mouse and key events.
using TLogShiftState = unsigned;
enum : unsigned { lssShift = 1, lssCtrl = 2, lssAlt = 4, lssDouble = 8 };

// The font of a list; Height is in pixels, negative for the character height without the
// internal leading (as a size in points gives it), positive for the full character cell.
struct TLogFont {
  std::int32_t Height = -11;
  std::string Name = "Tahoma";
  TColor Color = 0;
  bool Bold = false;
  bool Italic = false;
};

// What the list asks of the control that shows it. A list without a view works headless:
// nothing is measured, shown or asked, and prompts keep their present values.
class ICircularListView {
 public:
  virtual ~ICircularListView() = default;
  virtual void Invalidate() = 0;                  // repaint the whole control
  // Lines were added or changed: the control shows them at its next paint (cheap, coalesced).
  virtual void LinesChanged() = 0;
  virtual void CurrentRowChanged(std::int32_t row) = 0;  // scroll the row into view
  virtual int TextWidth(const std::string& text) = 0;
  virtual int ControlWidth() = 0;
  virtual int ControlHeight() = 0;
  virtual bool SingleBorder() = 0;
  virtual void FontChanged() = 0;  // the list's font or row height changed
  virtual void TimerChanged() = 0;  // interval of timed saving changed
  virtual void DoubleClick() = 0;
  virtual void CopyTextToClipboard(const std::string& text) = 0;
  // The save dialog for a log file ("*.log"); false when cancelled.
  virtual bool AskLogFileName(std::string& fileName) = 0;
  // The input string box: the edited text, or defaultText when cancelled.
  virtual std::string InputStringBox(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText) = 0;
};

class TCircularListBoxGeneric {
 public:
  explicit TCircularListBoxGeneric(bool tAllowMultiSelect);
  // Writes the lines still pending for the log file.
  virtual ~TCircularListBoxGeneric();
  TCircularListBoxGeneric(const TCircularListBoxGeneric&) = delete;
  TCircularListBoxGeneric& operator=(const TCircularListBoxGeneric&) = delete;

  // Fill colour of lines that belong to another message (pale yellow).
  static constexpr TColor RelatedMessageColor = 0xC0FFFF;
  static constexpr int DefaultMinColWidth = 50;

  void SetView(ICircularListView* view) { view_ = view; }
  ICircularListView* View() const { return view_; }

  // ---- Lines ----
  void Add(const std::string& S, bool DoSetFocus);
  void Add(const std::string& S, TColor tFColor, bool DoSetFocus);
  void Add(const std::string& S, TColor tFColor, TColor theFillColor, bool DoSetFocus);
  void AddStrings(const std::vector<std::string>& SL, bool DoSetFocus);
  // Extends the last line; on an empty list the text becomes a new line.
  void AddToLastLine(const std::string& S, bool DoSetFocus);
  std::string Item(std::int32_t Index) const;
  std::int32_t ItemsCount() const { return static_cast<std::int32_t>(lines_.size()); }
  std::string GetItemText(std::int32_t Index) const { return Item(Index); }
  void SetItemText(std::int32_t Index, const std::string& text);
  TCircularListBoxGenericRowInfo* GetRowInfo(std::int32_t Index) const;
  void Clear();
  void DoClear();
  // Every later add also appends its text to SL (not owned); null stops the copying.
  void CopyToStringList(std::vector<std::string>* SL) { StringListCopy = SL; }
  void setCaretPositionAtEnd();
  void setCaretPositionAtPos(std::int32_t thePos);

  // (first display line, rest) of a text, cut at CR LF or before 255 characters.
  static void SplitLongLine(const std::string& S, std::string& first, std::string& rest);
  // The row's text as shown and logged: with its time stamp when time stamps are on and
  // the line is not blank.
  std::string DisplayText(std::int32_t Index) const;
  static std::string TimeStampText(TDateTime stamp);

  // ---- Settings (each setter answers true) ----
  bool getDisableLogging() const { return !ContinueAdding; }
  bool setDisableLogging(bool theVal);
  std::int32_t getMaximumEntries() const { return MaxEntries; }
  bool setMaximumEntries(std::int32_t theVal);
  std::int32_t getWriteEveryXLines() const { return WriteEveryXLines; }
  bool setWriteEveryXLines(std::int32_t theVal);
  std::int32_t getTimerIntervalInSeconds() const;
  bool setTimerIntervalInSeconds(std::int32_t theVal);
  bool getEnableTimedSaving() const { return savingEnabled_; }
  bool setEnableTimedSaving(bool theVal);
  std::string getSaveFileName() const { return SaveFileName; }
  bool setSaveFileName(const std::string& theVal);
  bool getUseTimeStamps() const { return ShowTimeStamp; }
  bool setUseTimeStamps(bool theVal);
  std::int32_t TimerIntervalMs() const { return timerIntervalMs_; }

  // ---- Log file ----
  // Appends the pending lines that the list still holds. A file that cannot be written is
  // reported once and saving stops; the error never reaches the code that added a line.
  void WriteLogToFile();
  void TimerSaveTick();
  // Asks for the log file: the view's save dialog, or the platform's without a view.
  void DoDefineSaveFile();
  void DoEnableSaving();
  void DoDisableSaving();

  // ---- Menu commands that ask for a value ----
  void DoChangeMaxEntries();
  void DoDefineTimeInterval();
  void DoDefineWriteEveryXLines();
  void DoToggleContinueAdding() { ContinueAdding = !ContinueAdding; }
  void DoToggleTimeStamp();

  // ---- Find and copy ----
  // Searches from the first selected row; true when found (the row becomes the selection),
  // else the user is told.
  bool FindNext(const std::string& findText, bool down, bool matchCase);
  // Selected rows (all rows when none is selected), each ended by CR LF; no time stamps.
  std::string SelectedText() const;
  void DoCopyToClipBoard();
  // Rows for printing: the selected ones, or all when the selection is empty or allRows.
  std::vector<std::string> RowsToPrint(bool allRows) const;

  // ---- Selection ----
  std::int32_t FirstSelected() const;
  bool IsSelected(std::int32_t row) const;
  void ClearSelected();
  void DoSelectAll();
  void DoUnselectAll();
  void ExtendSelection(std::int32_t row, TLogShiftState shift);
  // Mouse press on a row (-1: none). Answers true when the popup menu is to open.
  bool MouseDown(std::int32_t row, bool rightButton, TLogShiftState shift);
  void MouseMove(std::int32_t row, TLogShiftState shift);
  void MouseUp() { MouseDownItem = -1; }
  virtual void LeftMouseDown(TLogShiftState shift, std::int32_t theitem);
  virtual bool OnMenuPopUp() { return true; }
  // Key release: Ctrl+A selects all, Ctrl+C copies; nothing else.
  void KeyUpEvent(char key, TLogShiftState shift);

  // ---- Fonts, rows and the column ----
  void SetFont(std::int32_t FontSize, const std::string& FontName, TColor FontColor, bool FontBold, bool FontItal);
  void GetFont(std::int32_t& FontSize, std::string& FontName, TColor& FontColor, bool& FontBold,
               bool& FontItal) const;
  const TLogFont& Font() const { return font_; }
  // A font chosen in the font dialog: takes it and runs FontWasChanged.
  void ApplyChosenFont(const TLogFont& chosen);
  virtual void FontWasChanged();
  virtual void SaveFontsGlobally() {}
  void ReplaceFontColor(TColor OldFColor, TColor NewFColor);
  void SetRowHeightAccordingToFontHeight();
  std::int32_t DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(std::int32_t h) { defaultRowHeight_ = h; }
  std::int32_t GetColumnWidth() const { return colWidth_; }
  void SetColumnWidth(std::int32_t thewidth) { colWidth_ = thewidth; }
  std::int32_t GetMinimumColumnWidth() const { return PROTECTED_TheMinColWidth; }
  void SetMinimumColumnWidth(std::int32_t how) { PROTECTED_TheMinColWidth = how; }
  void ResetColumnWidthToDefault();
  void ReComputeMinimumColumnWidth();
  std::int32_t TheClientWidth() const;
  void FitColumnWidth(std::int32_t w);
  void ResizeSG();
  // Rows the grid has; at least the line count, grown in steps of ten.
  std::int32_t RowCount() const { return rowCount_; }
  std::int32_t CurrentRow() const { return currentRow_; }

  // Fields of the list, as callers and subclasses use them.
  std::int32_t PROTECTED_TheMinColWidth = DefaultMinColWidth;
  bool MultiSelect = false;
  std::int32_t StartAddingtoSelection = -1;
  std::int32_t StopAddingtoSelection = -1;
  bool DoingAnAdd = false;
  TColor TheOldFColor = 0;
  TColor theFColor = 0;
  std::int32_t PresentIndentLevel = 0;
  bool ShowTimeStamp = false;
  TIntegerRangeList TheSelection;
  std::int32_t RefreshCount = 0;
  bool ContinueAdding = true;
  std::int32_t WriteEveryXLines = 10;
  std::int32_t LineNumber = 0;
  std::string SaveFileName;
  std::vector<std::string>* StringListCopy = nullptr;
  bool AlwaysForceSetFocusOnAdd = false;
  bool NeverSetFocusOnAdd = false;
  std::int32_t MaxEntries = 0;
  std::int32_t MouseDownItem = -1;
  std::int32_t LastClickedItem = -1;

 private:
  struct TLine {
    std::string Text;
    std::unique_ptr<TCircularListBoxGenericRowInfo> Info;
  };

  void AddDisplayLine(const std::string& line, TColor tFColor, TColor theFillColor, bool DoSetFocus);
  void ColumnWidthOnAdd(const std::string& line);
  void SetCurrentRow(std::int32_t row);
  void Repaint();
  bool AskInteger(const char* captionKey, const char* promptKey, std::int32_t present, bool complainOnInvalid,
                  std::int32_t& value);
  void FlushPendingLines() noexcept;

  ICircularListView* view_ = nullptr;
  std::deque<TLine> lines_;
  TLogFont font_;
  std::int32_t defaultRowHeight_ = 24;
  std::int32_t colWidth_ = DefaultMinColWidth;
  std::int32_t rowCount_ = 0;
  std::int32_t currentRow_ = -1;
  std::int32_t timerIntervalMs_ = 10000;
  bool savingEnabled_ = false;
  // A log file that failed is reported once; asking for a missing name happens at most once
  // while saving stays enabled.
  bool askedForFileName_ = false;
};

// A list's text as the platform's clipboard and files expect it.
constexpr const char* kLogLineBreak = "\r\n";

// The list of the message log windows: it stores a new font (SaveFontsGlobally, for a
// subclass) before following it.
class TCircularListBox : public TCircularListBoxGeneric {
 public:
  using TCircularListBoxGeneric::TCircularListBoxGeneric;
  void FontWasChanged() override {
    SaveFontsGlobally();
    TCircularListBoxGeneric::FontWasChanged();
  }
};
