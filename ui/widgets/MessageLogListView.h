// The control that shows a log list: one column of rows with their colours, fill tints,
// time stamps and indentation brackets, mouse and key selection, the popup menu of log
// commands, the find dialog, font choice, printing and the timer of timed saving.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/MessageLogList.h"

class QAction;
class QCheckBox;
class QDialog;
class QLineEdit;
class QMenu;
class QPainter;
class QRadioButton;
class QTimer;

class TCircularListBoxView : public QAbstractScrollArea, public ICircularListView {
  Q_OBJECT
 public:
  // Shows list (owned); a generic list is made when none is given.
  explicit TCircularListBoxView(QWidget* parent, bool tAllowMultiSelect,
                                std::unique_ptr<TCircularListBoxGeneric> list = nullptr);
  ~TCircularListBoxView() override;

  TCircularListBoxGeneric& List() const { return *list_; }

  // ---- Menu ----
  QMenu* PopupMenu() const { return popupMenu_; }
  // Items for subclasses: appended, inserted at index, or under the item at parentIndex.
  QAction* PopupMenuAdd(const std::string& caption, std::function<void()> onClick);
  QAction* PopupMenuInsert(int index, const std::string& caption, std::function<void()> onClick);
  QAction* PopupSubMenuAdd(int parentIndex, const std::string& caption, std::function<void()> onClick);
  // Sets the variable captions and marks before the menu shows.
  void OnMenuPopUp();

  // ---- Commands ----
  void DoFontChange();
  void DoFind();
  void DoPrint();
  // Writes a title before the printed lines; nothing here.
  virtual void DoPrintSetTitle(std::vector<std::string>& output) { (void)output; }
  // The find dialog's choices, as the find-next command uses them.
  void SetFindOptions(const std::string& text, bool down, bool matchCase);
  void FindNext();

  // Applies the list's font to the control (after SetFont and row-height changes).
  void ApplyListFont();
  // Rows of the grid at a point of the viewport; -1 outside the column or the rows.
  std::int32_t RowAt(const QPoint& viewportPos) const;
  // Top of a row in viewport coordinates (rows above the first shown are negative).
  int RowTop(std::int32_t row) const;

  // The menu's items.
  QAction *PMICopy = nullptr, *PMISelectAll = nullptr, *PMIClear = nullptr, *PMIPrint = nullptr,
          *PMIChangeFont = nullptr, *PMIChangeMaxEntries = nullptr, *PMIToggleContinueAdding = nullptr,
          *PMIFind = nullptr, *PMILogSaving = nullptr, *PMIDefineFile = nullptr, *PMIEnableSaving = nullptr,
          *PMIDisableSaving = nullptr, *PMIDefineInterval = nullptr, *PMIDefineXLines = nullptr,
          *PMIDisableTimeStamp = nullptr;
  QAction* PMICopyAll = nullptr;  // no item is made for it

 signals:
  void doubleClicked();

 protected:
  // ICircularListView
  void Invalidate() override;
  void LinesChanged() override;
  void CurrentRowChanged(std::int32_t row) override;
  int TextWidth(const std::string& text) override;
  int ControlWidth() override { return width(); }
  int ControlHeight() override { return height(); }
  bool SingleBorder() override { return frameWidth() > 0; }
  void FontChanged() override;
  void TimerChanged() override;
  void DoubleClick() override { emit doubleClicked(); }
  void CopyTextToClipboard(const std::string& text) override;
  bool AskLogFileName(std::string& fileName) override;
  std::string InputStringBox(const std::string& caption, const std::string& prompt,
                             const std::string& defaultText) override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void BuildMenu();
  void UpdateScrollBars();
  void PaintRow(QPainter& p, std::int32_t row, const QRect& cell, bool enabled);
  std::int32_t RowHeight(std::int32_t row) const;
  void PressAt(QMouseEvent* event, bool doubleClick);

  std::unique_ptr<TCircularListBoxGeneric> list_;
  QMenu* popupMenu_ = nullptr;
  QTimer* timer_ = nullptr;
  QPointer<QDialog> findDlg_;
  QLineEdit* findText_ = nullptr;
  QCheckBox* findMatchCase_ = nullptr;
  QRadioButton* findDown_ = nullptr;
  std::string findString_;
  bool findDownward_ = true;
  bool findMatchCaseOn_ = false;
  bool pendingLayout_ = false;
};

// Colour conversions between the system's colours (red in the low byte) and Qt's.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
