#include "ui/widgets/BWin.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "platform/SysUtils.h"
#include "ui/core/DpiScaling.h"
#include "ui/widgets/MdiMainForm.h"

namespace {

bool& AltDown() {
  static bool down = false;
  return down;
}

bool& SwallowAlt() {
  static bool swallow = false;
  return swallow;
}

// Watches the Alt key for the whole application.
class TAltKeyWatch : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Alt) return false;
    const bool swallow = SwallowAlt();
    if (t == QEvent::KeyRelease && swallow) SwallowAlt() = false;
    AltDown() = t == QEvent::KeyPress;
    return swallow;
  }
};

void InstallAltKeyWatch() {
  static TAltKeyWatch* watch = nullptr;
  if (watch || !qApp) return;
  watch = new TAltKeyWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

QRect PrimaryScreen() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect();
}

}  // namespace

bool AltKeyIsDown() { return AltDown(); }
bool SwallowNextAltKey() { return SwallowAlt(); }
void SetSwallowNextAltKey(bool value) { SwallowAlt() = value; }

std::intptr_t SendToMainForm(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  auto* main = qobject_cast<TfrmRootDiagNonKsMDIForm*>(ApplicationMainForm());
  return main ? main->Perform(msg, wParam, lParam) : 0;
}

int VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Minus: return 0xBD;
    default: return 0;
  }
}

// ---- Construction ----

TBWin::TBWin(QWidget* owner, int InitLeft, int InitTop, int InitWidth, int InitHeight)
    : TRootDialogForm(owner), initLeft_(InitLeft), initTop_(InitTop), initWidth_(InitWidth),
      initHeight_(InitHeight) {
  InstallAltKeyWatch();
  PRIVATE_FFontHeight = static_cast<std::int16_t>(std::abs(font().pixelSize() > 0 ? font().pixelSize() : 11));
}

void TBWin::AfterConstruction() {
  TRootDialogForm::AfterConstruction();
  ClientScale = 1;
  if (WindowState() == wsNormal) {
    SetPerHeight(static_cast<float>(initHeight_));
    SetPerWidth(static_cast<float>(initWidth_));
    SetPerLeft(static_cast<float>(initLeft_));
    SetPerTop(static_cast<float>(initTop_));
  }
}

// ---- Percentage placement ----

TPercentArea TBWin::Area() const {
  TPercentContext c;
  QWidget* main = ApplicationMainForm();
  c.HasMainWindow = main != nullptr;
  c.InMainClientArea = FormStyle() == fsMDIChild || FormStyle() == fsStayOnTop;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect desk = primary ? primary->virtualGeometry() : QRect();
  c.Desktop = TRect{desk.left(), desk.top(), desk.left() + desk.width(), desk.top() + desk.height()};
  if (main) {
    auto* mdi = qobject_cast<TfrmRootDiagNonKsMDIForm*>(main);
    c.MainClientWidth = mdi ? mdi->ClientWidth() : main->width();
    c.MainClientHeight = mdi ? mdi->ClientHeight() : main->height();
    c.MainTop = main->frameGeometry().y();
    c.MainHeight = main->frameGeometry().height();
    const QScreen* s = main->screen();
    const QRect m = s ? s->geometry() : desk;
    c.MainMonitor = TRect{m.left(), m.top(), m.left() + m.width(), m.top() + m.height()};
  }
  return PercentAreaFor(c);
}

void TBWin::SetBWinProp(float tPerWidth, float tPerHeight, float tPerLeft, float tPerTop) {
  SetPerWidth(tPerWidth);
  SetPerHeight(tPerHeight);
  SetPerLeft(tPerLeft);
  SetPerTop(tPerTop);
}

void TBWin::SetPerWidth(float percent) {
  FPerWidth = percent;
  const TPercentArea a = Area();
  if (!a.Fixed) SetWidth(PixelsFromPercent(percent, a.Width, 0));
}

void TBWin::SetPerHeight(float percent) {
  FPerHeight = percent;
  const TPercentArea a = Area();
  if (!a.Fixed) SetHeight(PixelsFromPercent(percent, a.Height, 0));
}

void TBWin::SetPerLeft(float percent) {
  FPerLeft = percent;
  const TPercentArea a = Area();
  if (!a.Fixed) SetLeft(PixelsFromPercent(percent, a.Width, a.Left));
}

void TBWin::SetPerTop(float percent) {
  FPerTop = percent;
  const TPercentArea a = Area();
  if (!a.Fixed) SetTop(PixelsFromPercent(percent, a.Height, a.Top));
}

float TBWin::GetPerLeft() const { return CalcPerLeft(Left()); }
float TBWin::GetPerTop() const { return CalcPerTop(Top()); }

float TBWin::CalcPerWidth(int theWidth) const {
  return static_cast<float>(PercentOfSize(theWidth, Area().Width));
}

float TBWin::CalcPerHeight(int theHeight) const {
  return static_cast<float>(PercentOfSize(theHeight, Area().Height));
}

float TBWin::CalcPerLeft(int theLeft) const {
  const TPercentArea a = Area();
  return static_cast<float>(PercentOfPosition(theLeft, a.Width, a.Left));
}

float TBWin::CalcPerTop(int theTop) const {
  const TPercentArea a = Area();
  return static_cast<float>(PercentOfPosition(theTop, a.Height, a.Top));
}

int TBWin::ClientWidthGet() const { return RoundEven(ClientWidth() * static_cast<double>(ClientScale)); }
int TBWin::ClientHeightGet() const { return RoundEven(ClientHeight() * static_cast<double>(ClientScale)); }
void TBWin::ClientWidthSet(int TheWidth) { resize(TheWidth, height()); }
void TBWin::ClientHeightSet(int TheHeight) { resize(width(), TheHeight); }

void TBWin::resizeEvent(QResizeEvent* e) {
  TRootDialogForm::resizeEvent(e);
  FPerHeight = CalcPerHeight(Height());
  FPerWidth = CalcPerWidth(Width());
}

// ---- Drawing font ----

void TBWin::SpecialSetDefaultFont(int theheight, TFontStyles theStyle, const std::string& thename, TColor thecolor) {
  SetFFontHeight(theheight);
  PRIVATE_fontstyle = theStyle;
  PRIVATE_fontname = thename;
  PRIVATE_fontcolor = thecolor;
}

void TBWin::SetFFontHeight(int height) {
  PRIVATE_FFontHeight = static_cast<std::int16_t>(std::min(std::abs(height), 32767));
}

float TBWin::HeightRatioForFontSizing() const {
  TFontSizingInput in;
  const QRect screen = PrimaryScreen();
  in.UniformXY = UniformXY;
  in.ClientWidthScaled = ClientWidthGet();
  in.ClientHeightScaled = ClientHeightGet();
  in.Width = Width();
  in.Height = Height();
  in.ClientWidth = ClientWidth();
  in.ClientHeight = ClientHeight();
  in.ScreenWidth = screen.width();
  in.ScreenHeight = screen.height();
  in.ScaleOnResizeFontScalar = ScaleOnResizeFontScalar();
  in.Dpi = ScreenDPI();
  return static_cast<float>(::HeightRatioForFontSizing(in));
}

int TBWin::FontHeight() const { return ScaledFontHeight(WindowFontHeight(), HeightRatioForFontSizing(), fZoomValue); }

void TBWin::SetCaption(const std::string& tcaption) {
  BaseCaption = tcaption;
  setWindowTitle(QString::fromStdString(BaseCaption));
}

void TBWin::SetCanvasToDefault(QPainter& TheCanvas, bool SetFont) const {
  TheCanvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  TheCanvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  TheCanvas.setBrush(QBrush(palette().color(QPalette::Window), Qt::SolidPattern));
  if (SetFont) {
    QFont f(InstalledFamilyFor(WindowFontName()));
    f.setPixelSize(std::max(1, FontHeight()));
    const TFontStyles s = WindowFontStyle();
    f.setBold(s & fsBold);
    f.setItalic(s & fsItalic);
    f.setUnderline(s & fsUnderline);
    f.setStrikeOut(s & fsStrikeOut);
    TheCanvas.setFont(f);
  }
  TheCanvas.resetTransform();
}

// ---- Screen capture, keys and commands ----

void TBWin::CopyScreenToBMP() {
  const QString name = QFileDialog::getSaveFileName(nullptr, "Saving Screen Bitmap to File - Select File Name",
                                                    QString(), "Bitmap Files (*.bmp)");
  if (name.isEmpty()) return;
  QString file = name;
  if (QFileInfo(file).suffix().isEmpty()) file += ".bmp";
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SendToMainForm(WM_KS_BWIN_BEFORE_CAPTURE, 0, 0);
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->virtualGeometry() : QRect();
  const QImage image = screen ? screen->grabWindow(0, desk.x(), desk.y(), desk.width(), desk.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32)
                              : QImage();
  const bool saved = image.save(file, "BMP");
  SendToMainForm(WM_KS_BWIN_AFTER_CAPTURE, 0, 0);
  QApplication::restoreOverrideCursor();
  if (!saved) throw EWriteError("Cannot write bitmap file \"" + file.toStdString() + "\"");
}

void TBWin::keyPressEvent(QKeyEvent* e) {
  TRootDialogForm::keyPressEvent(e);
  if (const int vk = VirtualKeyOf(e->key()))
    SendToMainForm(WM_KS_BWIN_KEY, static_cast<std::uintptr_t>(vk), (e->modifiers() & Qt::ControlModifier) ? 1 : 0);
}

void TBWin::SysCommand(int command) {
  Tag = 1;
  if (command == SC_SIZE) scSize = true;
  if (command == SC_MOVE) scMove = true;
  if (ApplicationMainForm() != this) SendToMainForm(WM_KS_BWIN_SYSCOMMAND, static_cast<std::uintptr_t>(command), Tag);
  Tag = 0;
  // The window system moves or sizes the window with the mouse where it can.
  if (QWindow* w = windowHandle(); w && (command == SC_SIZE || command == SC_MOVE)) {
    if (command == SC_MOVE)
      w->startSystemMove();
    else
      w->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
  }
  TRootDialogForm::SysCommand(command);
}

void TBWin::moveEvent(QMoveEvent* e) {
  if (scMove) {
    Tag = 1;
    SendToMainForm(WM_KS_BWIN_MOVED, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(Left())), Top());
    Tag = 0;
    scMove = false;
  }
  TRootDialogForm::moveEvent(e);
}
