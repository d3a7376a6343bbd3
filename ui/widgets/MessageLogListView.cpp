#include "ui/widgets/MessageLogListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "platform/CodePages.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogCaptions.h"
#include "ui/core/MessageLogLayout.h"
#include "ui/widgets/RootForm.h"

QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TColor FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string S(const QString& s) { return s.toUtf8().toStdString(); }

TLogShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TLogShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= lssShift;
  if (m & Qt::ControlModifier) s |= lssCtrl;
  if (m & Qt::AltModifier) s |= lssAlt;
  return s;
}

// A negative height is the character height (a point size), a positive one the full cell,
// of which the character takes about 100/117.
int PixelSizeOf(std::int32_t height) {
  if (height < 0) return -height;
  return std::max(1, static_cast<int>(std::lround(height * 100.0 / 117.0)));
}

}  // namespace

TCircularListBoxView::TCircularListBoxView(QWidget* parent, bool tAllowMultiSelect,
                                           std::unique_ptr<TCircularListBoxGeneric> list)
    : QAbstractScrollArea(parent), list_(list ? std::move(list) : std::make_unique<TCircularListBoxGeneric>(tAllowMultiSelect)) {
  list_->MultiSelect = tAllowMultiSelect;
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(false);
  timer_ = new QTimer(this);
  timer_->setInterval(list_->TimerIntervalMs());
  connect(timer_, &QTimer::timeout, this, [this] { list_->TimerSaveTick(); });
  timer_->start();
  BuildMenu();
  list_->SetView(this);
  ApplyListFont();
  list_->ResizeSG();
  UpdateScrollBars();
}

TCircularListBoxView::~TCircularListBoxView() {
  // The list outlives the view only until here; it must not call back into a dying control.
  list_->SetView(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Menu

QAction* TCircularListBoxView::PopupMenuAdd(const std::string& caption, std::function<void()> onClick) {
  QAction* a = popupMenu_->addAction(Q(caption));
  if (onClick) connect(a, &QAction::triggered, this, [f = std::move(onClick)] { f(); });
  return a;
}

QAction* TCircularListBoxView::PopupMenuInsert(int index, const std::string& caption, std::function<void()> onClick) {
  const QList<QAction*> actions = popupMenu_->actions();
  QAction* before = index >= 0 && index < actions.size() ? actions[index] : nullptr;
  auto* a = new QAction(Q(caption), popupMenu_);
  popupMenu_->insertAction(before, a);
  if (onClick) connect(a, &QAction::triggered, this, [f = std::move(onClick)] { f(); });
  return a;
}

QAction* TCircularListBoxView::PopupSubMenuAdd(int parentIndex, const std::string& caption,
                                               std::function<void()> onClick) {
  const QList<QAction*> actions = popupMenu_->actions();
  if (parentIndex < 0 || parentIndex >= actions.size()) return nullptr;
  QAction* parentItem = actions[parentIndex];
  QMenu* sub = parentItem->menu();
  if (!sub) {
    sub = new QMenu(popupMenu_);
    parentItem->setMenu(sub);
  }
  QAction* a = sub->addAction(Q(caption));
  if (onClick) connect(a, &QAction::triggered, this, [f = std::move(onClick)] { f(); });
  return a;
}

void TCircularListBoxView::BuildMenu() {
  popupMenu_ = new QMenu(this);
  TCircularListBoxGeneric& l = *list_;
  PMIChangeFont = PopupMenuAdd(LogPmiCaption("KsT_PMI_ChangeFont"), [this] { DoFontChange(); });
  PMIFind = PopupMenuAdd(LogPmiCaption("KsT_PMI_Find"), [this] { DoFind(); });
  PMISelectAll = PopupMenuAdd(LogPmiCaption("KsT_PMI_SelectAll"), [&l] { l.DoSelectAll(); });
  PMIPrint = PopupMenuAdd(LogPmiCaption("KsT_PMI_PrintSelection"), [this] { DoPrint(); });
  PMICopy = PopupMenuAdd(LogPmiCaption("KsT_PMI_CopySelectiontoClipBoard"), [&l] { l.DoCopyToClipBoard(); });
  PMIClear = PopupMenuAdd(LogPmiCaption("KsT_PMI_ClearWindow"), [&l] { l.DoClear(); });
  popupMenu_->addSeparator();
  PMIChangeMaxEntries = PopupMenuAdd(LogPmiCaption("KsT_PMI_ChangeMaximumLines"), [&l] { l.DoChangeMaxEntries(); });
  PMIToggleContinueAdding =
      PopupMenuAdd(LogPmiCaption("KsT_PMI_DisableLogging"), [&l] { l.DoToggleContinueAdding(); });
  PMIDisableTimeStamp = PopupMenuAdd(LogPmiCaption("KsT_PMI_SHOWTMESTAMP"), [&l] { l.DoToggleTimeStamp(); });
  PMIDisableTimeStamp->setCheckable(true);
  PMILogSaving = PopupMenuAdd(LogPmiCaption("KsT_PMI_SaveLogtoFile"), nullptr);
  auto* saving = new QMenu(popupMenu_);
  PMILogSaving->setMenu(saving);
  auto sub = [&](const std::string& caption, std::function<void()> f) {
    QAction* a = saving->addAction(Q(caption));
    connect(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
    return a;
  };
  PMIDefineFile = sub(LogPmiCaption("KsT_PMI_DefineFileToSaveTo"), [&l] { l.DoDefineSaveFile(); });
  PMIEnableSaving = sub(LogPmiCaption("KsT_PMI_EnableSaving"), [&l] { l.DoEnableSaving(); });
  PMIDisableSaving = sub(LogPmiCaption("KsT_PMI_DisableSaving"), [&l] { l.DoDisableSaving(); });
  PMIDefineInterval =
      sub(LogPmiCaption("KsT_PMI_DefineWritingAfterEveryXSeconds"), [&l] { l.DoDefineTimeInterval(); });
  PMIDefineXLines =
      sub(LogPmiCaption("KsT_PMI_DefineWritingAfterEveryXLines"), [&l] { l.DoDefineWriteEveryXLines(); });
  PMIEnableSaving->setCheckable(true);
  PMIDisableSaving->setCheckable(true);
  connect(popupMenu_, &QMenu::aboutToShow, this, [this] { OnMenuPopUp(); });
  OnMenuPopUp();
}

void TCircularListBoxView::OnMenuPopUp() {
  TCircularListBoxGeneric& l = *list_;
  PMIDefineFile->setText(l.SaveFileName.empty()
                             ? Q(LogPmiCaption("KsT_PMI_DefineFileToSaveTo"))
                             : Q(LogPmiCaption("KsT_PMI_SaveToAnotherFile") + " (" + l.SaveFileName + ")"));
  PMIToggleContinueAdding->setText(
      Q(LogPmiCaption(l.ContinueAdding ? "KsT_PMI_DisableLogging" : "KsT_PMI_EnableLogging")));
  PMIDefineInterval->setText(Q(LogPmiCaption("KsT_PMI_DefineWritingAfterEveryXSeconds") + " (" +
                               IntToStrWidth(l.getTimerIntervalInSeconds(), -1) + ")"));
  PMIDefineXLines->setText(Q(LogPmiCaption("KsT_PMI_DefineWritingAfterEveryXLines") + " (" +
                             IntToStrWidth(l.WriteEveryXLines, -1) + ")"));
  PMIDisableTimeStamp->setChecked(l.ShowTimeStamp);
  PMIEnableSaving->setChecked(l.getEnableTimedSaving());
  PMIDisableSaving->setChecked(!l.getEnableTimedSaving());
}

// ---------------------------------------------------------------------------------------------
// Commands

void TCircularListBoxView::DoFontChange() {
  list_->TheOldFColor = list_->theFColor;
  bool ok = false;
  QFont chosen;
  {
    TTopMostsNormalized normalized;
    chosen = QFontDialog::getFont(&ok, font(), this);
  }
  if (!ok) return;
  TLogFont f = list_->Font();
  f.Name = S(chosen.family());
  f.Bold = chosen.bold();
  f.Italic = chosen.italic();
  if (chosen.pixelSize() > 0)
    f.Height = -chosen.pixelSize();
  else
    f.Height = -static_cast<std::int32_t>(std::lround(chosen.pointSizeF() * 96.0 / 72.0));
  // Qt's font dialog offers no colour: the present one is kept.
  list_->ApplyChosenFont(f);
  ApplyListFont();
}

void TCircularListBoxView::SetFindOptions(const std::string& text, bool down, bool matchCase) {
  findString_ = text;
  findDownward_ = down;
  findMatchCaseOn_ = matchCase;
}

void TCircularListBoxView::FindNext() { list_->FindNext(findString_, findDownward_, findMatchCaseOn_); }

void TCircularListBoxView::DoFind() {
  if (!findDlg_) {
    auto* dlg = new QDialog(this);
    dlg->setWindowTitle(QStringLiteral("Find"));
    auto* grid = new QGridLayout(dlg);
    grid->addWidget(new QLabel(QStringLiteral("Find what:"), dlg), 0, 0);
    findText_ = new QLineEdit(dlg);
    grid->addWidget(findText_, 0, 1);
    auto* next = new QPushButton(QStringLiteral("Find Next"), dlg);
    next->setDefault(true);
    grid->addWidget(next, 0, 2);
    findMatchCase_ = new QCheckBox(QStringLiteral("Match case"), dlg);
    grid->addWidget(findMatchCase_, 1, 0, 1, 2);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), dlg);
    auto* row = new QHBoxLayout(direction);
    auto* up = new QRadioButton(QStringLiteral("Up"), direction);
    findDown_ = new QRadioButton(QStringLiteral("Down"), direction);
    findDown_->setChecked(true);
    row->addWidget(up);
    row->addWidget(findDown_);
    grid->addWidget(direction, 1, 2);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dlg);
    grid->addWidget(cancel, 2, 2);
    connect(cancel, &QPushButton::clicked, dlg, &QDialog::hide);
    connect(next, &QPushButton::clicked, this, [this] {
      SetFindOptions(S(findText_->text()), findDown_->isChecked(), findMatchCase_->isChecked());
      FindNext();
    });
    findDlg_ = dlg;
  }
  findDlg_->show();
  findDlg_->raise();
}

void TCircularListBoxView::DoPrint() {
  TCircularListBoxGeneric& l = *list_;
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  const bool spansRows = l.TheSelection.Count() > 0 && l.TheSelection.Maximum() - l.TheSelection.Minimum() != 0;
  dialog.setPrintRange(spansRows ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
  {
    TTopMostsNormalized normalized;
    if (dialog.exec() != QDialog::Accepted) return;
  }
  const bool allRows = dialog.printRange() != QAbstractPrintDialog::Selection;
  std::vector<std::string> output;
  DoPrintSetTitle(output);
  for (std::string& row : l.RowsToPrint(allRows)) output.push_back(std::move(row));

  if (!printer.outputFileName().isEmpty()) {
    // Printing to a file writes the lines as text.
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Text files (*.txt)"));
    if (name.isEmpty()) return;
    QString file = name;
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".txt");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string text;
    for (const std::string& line : output) text += EncodeText(line, AnsiCodePage()) + kLogLineBreak;
    QFile out(file);
    const bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    out.close();
    QApplication::restoreOverrideCursor();
    if (!ok) ShowMessageDialog("The file \"" + S(file) + "\" could not be written.", mtError, mbOK, 0, mrOk, true);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QPainter painter(&printer);
  painter.setFont(font());
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const int pageHeight = painter.viewport().height();
  int y = 0;
  for (const std::string& line : output) {
    if (y + lineHeight > pageHeight) {
      printer.newPage();
      y = 0;
    }
    painter.drawText(0, y + painter.fontMetrics().ascent(), Q(line));
    y += lineHeight;
  }
  painter.end();
  QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------------
// View answers

void TCircularListBoxView::Invalidate() {
  UpdateScrollBars();
  viewport()->update();
}

void TCircularListBoxView::LinesChanged() {
  // Scroll range and paint are both deferred to the event loop, so a flood of lines costs
  // one layout and one paint.
  if (!pendingLayout_) {
    pendingLayout_ = true;
    QTimer::singleShot(0, this, [this] {
      pendingLayout_ = false;
      UpdateScrollBars();
    });
  }
  viewport()->update();
}

void TCircularListBoxView::CurrentRowChanged(std::int32_t row) {
  UpdateScrollBars();
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value()) {
    bar->setValue(row);
  } else {
    // The first shown row such that the row ends inside the viewport.
    int first = row, used = RowHeight(row);
    while (first > 0 && used + RowHeight(first - 1) <= viewport()->height()) used += RowHeight(--first);
    if (first > bar->value()) bar->setValue(first);
  }
  viewport()->update();
}

int TCircularListBoxView::TextWidth(const std::string& text) {
  return QFontMetrics(font()).horizontalAdvance(Q(text));
}

void TCircularListBoxView::FontChanged() { ApplyListFont(); }

void TCircularListBoxView::TimerChanged() {
  if (timer_) timer_->setInterval(list_->TimerIntervalMs());
}

void TCircularListBoxView::CopyTextToClipboard(const std::string& text) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::clipboard()->setText(Q(text));
  QApplication::restoreOverrideCursor();
}

bool TCircularListBoxView::AskLogFileName(std::string& fileName) {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Tavrin Log Files (*.log)"));
  dialog.setDefaultSuffix(QStringLiteral("log"));
  {
    TTopMostsNormalized normalized;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  }
  fileName = S(dialog.selectedFiles().front());
  return true;
}

std::string TCircularListBoxView::InputStringBox(const std::string& caption, const std::string& prompt,
                                                 const std::string& defaultText) {
  bool ok = false;
  const QString text = QInputDialog::getText(nullptr, Q(caption), Q(prompt), QLineEdit::Normal, Q(defaultText), &ok);
  return ok ? S(text) : defaultText;
}

void TCircularListBoxView::ApplyListFont() {
  const TLogFont& lf = list_->Font();
  QFont f(InstalledFamilyFor(lf.Name));
  f.setPixelSize(PixelSizeOf(lf.Height));
  f.setBold(lf.Bold);
  f.setItalic(lf.Italic);
  setFont(f);
  viewport()->setFont(f);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Rows and painting

std::int32_t TCircularListBoxView::RowHeight(std::int32_t row) const {
  const TCircularListBoxGeneric& l = *list_;
  const std::int32_t drh = l.DefaultRowHeight();
  if (row < 0 || row >= l.ItemsCount()) return drh;
  const std::int32_t L = l.GetRowInfo(row)->IndentLevel;
  const std::int32_t P = row > 0 ? l.GetRowInfo(row - 1)->IndentLevel : 0;
  const std::int32_t N = row + 1 < l.ItemsCount() ? l.GetRowInfo(row + 1)->IndentLevel : 0;
  return LogRowHeight(drh, L, P, N);
}

void TCircularListBoxView::UpdateScrollBars() {
  const TCircularListBoxGeneric& l = *list_;
  QScrollBar* v = verticalScrollBar();
  const int rows = std::max(l.RowCount(), l.ItemsCount());
  const int visible = std::max(1, viewport()->height() / std::max(1, l.DefaultRowHeight()));
  // The last row that can be first still shows the last row whole (rows differ in height).
  int first = rows - 1, used = rows > 0 ? RowHeight(rows - 1) : 0;
  while (first > 0 && used + RowHeight(first - 1) <= viewport()->height()) used += RowHeight(--first);
  v->setRange(0, std::max(0, first));
  v->setPageStep(visible);
  v->setSingleStep(1);
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, l.GetColumnWidth() - viewport()->width()));
  h->setPageStep(viewport()->width());
}

int TCircularListBoxView::RowTop(std::int32_t row) const {
  const int first = verticalScrollBar()->value();
  int y = 0;
  if (row >= first)
    for (int r = first; r < row; ++r) y += RowHeight(r);
  else
    for (int r = row; r < first; ++r) y -= RowHeight(r);
  return y;
}

std::int32_t TCircularListBoxView::RowAt(const QPoint& pos) const {
  const int x = pos.x() + horizontalScrollBar()->value();
  if (x < 0 || x >= list_->GetColumnWidth() || pos.y() < 0) return -1;
  const std::int32_t rows = std::max(list_->RowCount(), list_->ItemsCount());
  int y = 0;
  for (std::int32_t r = verticalScrollBar()->value(); r < rows; ++r) {
    const int h = RowHeight(r);
    if (pos.y() < y + h) return r;
    y += h;
    if (y > viewport()->height()) break;
  }
  return -1;
}

void TCircularListBoxView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const TCircularListBoxGeneric& l = *list_;
  p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  const int left = -horizontalScrollBar()->value();
  const int clientRight = viewport()->width();
  int y = 0;
  for (std::int32_t row = verticalScrollBar()->value(); row < l.ItemsCount() && y < viewport()->height(); ++row) {
    const int h = RowHeight(row);
    const int right = std::min(left + l.GetColumnWidth(), clientRight);
    PaintRow(p, row, QRect(QPoint(left, y), QPoint(right - 1, y + h - 1)), isEnabled());
    y += h;
  }
}

void TCircularListBoxView::PaintRow(QPainter& p, std::int32_t row, const QRect& cell, bool enabled) {
  const TCircularListBoxGeneric& l = *list_;
  const TCircularListBoxGenericRowInfo& info = *l.GetRowInfo(row);
  const std::int32_t P = row > 0 ? l.GetRowInfo(row - 1)->IndentLevel : 0;
  const std::int32_t N = row + 1 < l.ItemsCount() ? l.GetRowInfo(row + 1)->IndentLevel : 0;
  const TRect R{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
  const TLogRowLayout layout = ComputeLogRowLayout(R, l.DefaultRowHeight(), info.IndentLevel, P, N);
  TLogSystemColors sys;
  sys.Highlight = FromQColor(palette().color(QPalette::Highlight));
  sys.HighlightText = FromQColor(palette().color(QPalette::HighlightedText));
  sys.Window = FromQColor(palette().color(QPalette::Base));
  const TLogRowColors colors = ComputeLogRowColors(enabled, l.IsSelected(row), info.Color, info.FillColor, sys);
  const QColor background = ToQColor(colors.Background);
  // The bands between brackets take the unblended background.
  const QColor plainBackground =
      ToQColor(ComputeLogRowColors(enabled, l.IsSelected(row), info.Color, -1, sys).Background);

  p.save();
  p.setClipRect(cell);
  p.fillRect(cell, background);
  p.setPen(ToQColor(colors.Text));
  const QRect textRect(layout.TextLeft, layout.TextTop, cell.right() - layout.TextLeft + 1, l.DefaultRowHeight());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(l.DisplayText(row)));
  for (const TLogRowBand& b : layout.Bands)
    p.fillRect(QRect(QPoint(b.Rect.Left, b.Rect.Top), QPoint(b.Rect.Right - 1, b.Rect.Bottom - 1)),
               b.Gutter ? ToQColor(colors.Gutter) : plainBackground);
  for (const TLogRowPolyline& line : layout.Lines) {
    p.setPen(QPen(ToQColor(BracketPenColor(line.Depth)), 1));
    for (std::size_t i = 1; i < line.Points.size(); ++i)
      p.drawLine(line.Points[i - 1].X, line.Points[i - 1].Y, line.Points[i].X, line.Points[i].Y);
  }
  p.restore();
}

// ---------------------------------------------------------------------------------------------
// Input

void TCircularListBoxView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  list_->ResizeSG();
  UpdateScrollBars();
}

void TCircularListBoxView::PressAt(QMouseEvent* event, bool doubleClick) {
  const std::int32_t row = RowAt(event->position().toPoint());
  TLogShiftState shift = ShiftOf(event->modifiers());
  if (doubleClick) shift |= lssDouble;
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  const bool popup = list_->MouseDown(row, right, shift);
  if (right && popup) {
    OnMenuPopUp();
    popupMenu_->popup(event->globalPosition().toPoint());
  }
}

void TCircularListBoxView::mousePressEvent(QMouseEvent* event) { PressAt(event, false); }

void TCircularListBoxView::mouseDoubleClickEvent(QMouseEvent* event) { PressAt(event, true); }

void TCircularListBoxView::mouseMoveEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseMoveEvent(event);
  if (list_->MouseDownItem >= 0) list_->MouseMove(RowAt(event->position().toPoint()), ShiftOf(event->modifiers()));
}

void TCircularListBoxView::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  list_->MouseUp();
}

void TCircularListBoxView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
    list_->KeyUpEvent(static_cast<char>('A' + (event->key() - Qt::Key_A)), ShiftOf(event->modifiers()));
  QAbstractScrollArea::keyReleaseEvent(event);
}

void TCircularListBoxView::scrollContentsBy(int, int) { viewport()->update(); }
