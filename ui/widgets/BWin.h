// Base window of the one-line and other drawing windows: placement in percent of the area
// the window lives in, a drawing font that follows the window size, zoom and screen
// resolution, canvas defaults, a screen capture and key notifications to the main window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "ui/core/FormPlacement.h"
#include "ui/widgets/RootDialog.h"

class QPainter;


// Messages of drawing windows to the main window.
constexpr std::uint32_t WM_KS_BWIN_KEY = 1124;
constexpr std::uint32_t WM_KS_BWIN_BEFORE_CAPTURE = 1125;
constexpr std::uint32_t WM_KS_BWIN_AFTER_CAPTURE = 1126;
constexpr std::uint32_t WM_KS_BWIN_SYSCOMMAND = 1127;
constexpr std::uint32_t WM_KS_BWIN_MOVED = 1128;

// Window-menu commands that start sizing and moving a window (a drag of the title bar adds a
// hit-test code to SC_MOVE and so is neither).
constexpr int SC_SIZE = 0xF000;
constexpr int SC_MOVE = 0xF010;

// Alt key state for the one-line window: down now, and whether its next release is swallowed
// (so that releasing Alt after dragging does not open the menu bar).
bool AltKeyIsDown();
bool SwallowNextAltKey();
void SetSwallowNextAltKey(bool value);

class TBWin : public TRootDialogForm {
  Q_OBJECT
 public:
  // Construct with CreateForm<TBWin>(owner, left, top, width, height): the integers are
  // percentages of the window's area.
  TBWin(QWidget* owner, int InitLeft, int InitTop, int InitWidth, int InitHeight);
  void AfterConstruction() override;

  bool OffersDisplayModes() const override { return false; }
  bool OwnedFormsKeepDisplayMode() const override { return true; }

  // ---- Fields ----
  std::string TheIDName;
  bool FormOpenedFromShortCut = false;
  std::uint16_t FormOpenedFromShortCutKey = 0;
  std::string FormOpenedFromShortCutViewName;
  bool UniformXY = false;
  std::uint8_t Ver11XYConverted = 99;
  double NormalizeXYScaling = 0.75;
  bool AutoRefresh = false;
  std::int32_t tempcolor = 0;
  float YResolutionRatio = 1.0f;
  bool scMove = false, scSize = false;
  std::int32_t IntID = 0;
  std::string FormName;
  bool SavingMetaFile = false;
  std::string BaseCaption;
  bool Modified = false;
  float ClientScale = 1.0f;
  int Tag = 0;

  // ---- Percentage placement ----
  void SetBWinProp(float tPerWidth, float tPerHeight, float tPerLeft, float tPerTop);
  void SetPerWidth(float percent);
  void SetPerHeight(float percent);
  void SetPerLeft(float percent);
  void SetPerTop(float percent);
  float GetPerWidth() const { return FPerWidth; }
  float GetPerHeight() const { return FPerHeight; }
  float GetPerLeft() const;
  float GetPerTop() const;
  float CalcPerWidth(int theWidth) const;
  float CalcPerHeight(int theHeight) const;
  float CalcPerLeft(int theLeft) const;
  float CalcPerTop(int theTop) const;
  int ClientWidthGet() const;
  int ClientHeightGet() const;
  void ClientWidthSet(int TheWidth);
  void ClientHeightSet(int TheHeight);

  // ---- Drawing font ----
  virtual std::string WindowFontName() const { return PRIVATE_fontname; }
  virtual int WindowFontHeight() const { return PRIVATE_FFontHeight; }
  virtual TFontStyles WindowFontStyle() const { return PRIVATE_fontstyle; }
  virtual TColor WindowFontColor() const { return PRIVATE_fontcolor; }
  virtual void SpecialSetDefaultFont(int theheight, TFontStyles theStyle, const std::string& thename,
                                     TColor thecolor);
  virtual double ScaleOnResizeFontScalar() const { return 1.0; }
  virtual void WinRefresh(double, bool) {}
  // The drawing font's pixel height in this window now.
  virtual int FontHeight() const;
  virtual void CopyToClipBoard() {}
  virtual void SetCaption(const std::string& tcaption);
  virtual void UpdateCaption() { SetCaption(BaseCaption); }
  virtual bool NeedIdleRefreshDisplayOnly() const { return false; }
  float HeightRatioForFontSizing() const;
  void SetCanvasToDefault(QPainter& TheCanvas, bool SetFont) const;
  void SetFFontHeight(int height);
  double ZoomValue() const { return fZoomValue; }
  void SetZoomValue(double zoom) { fZoomValue = zoom; }
  const std::string& getPRIVATE_fontname() const { return PRIVATE_fontname; }
  int getPRIVATE_FFontHeight() const { return PRIVATE_FFontHeight; }
  TFontStyles getPRIVATE_fontstyle() const { return PRIVATE_fontstyle; }
  TColor getPRIVATE_fontcolor() const { return PRIVATE_fontcolor; }

  // Captures the screen into a bitmap file the user names.
  static void CopyScreenToBMP();

  // Window-menu commands are reported to the main window first. SC_SIZE and SC_MOVE start
  // sizing or moving the window; the move that follows SC_MOVE is reported too.
  void SysCommand(int command) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TPercentArea Area() const;

  float FPerWidth = 0, FPerHeight = 0, FPerTop = 0, FPerLeft = 0;
  std::string PRIVATE_fontname = "Tahoma";
  std::int16_t PRIVATE_FFontHeight = 11;
  TFontStyles PRIVATE_fontstyle = 0;
  TColor PRIVATE_fontcolor = 0;
  double fZoomValue = 1;
  int initLeft_, initTop_, initWidth_, initHeight_;
};

// Sends a window message to the main window at once; 0 when there is none.
std::intptr_t SendToMainForm(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
// The platform's virtual-key code of a key, 0 when it has none.
int VirtualKeyOf(int qtKey);
