// The base of every form: placement that stays on the visible desktop or inside its container,
// maximizing into the area the main window decides, display modes, transparency and
// placement remembered per form class, the form-control menus, image export, printing, step
// trees and embedding in another window.
//
// Forms are built in two phases: the constructor, then AfterConstruction, which asks the
// class's virtual answers (construct with CreateForm<T>(...); a form shown without it runs
// AfterConstruction on its first show).
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/UiServices.h"
#include "ui/core/FormHelpers.h"

class QAction;
class QComboBox;
class QImage;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TManagedWindowList;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPopupMode { pmNone, pmAuto, pmExplicit };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// How an embedded form is laid out in its parent control: not at all, along one side, or
// filling it.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// Window messages between forms and the main window.
constexpr std::uint32_t WM_KS_MAXIMIZE_AREA = 1024 + 113;      // 1137: a root form was shown
constexpr std::uint32_t WM_KS_GRID_SET_THE_GRID = 1024 + 128;  // 1152

// The application's main window (null when there is none) and its message target.
QWidget* ApplicationMainForm();
std::uintptr_t ApplicationMainFormHandle();
void SetApplicationMainForm(QWidget* form, std::uintptr_t handle);

// Lets the Qt event loop pump the main-thread message queue (posted messages and queued
// calls). Called once at start-up, after the application object exists.
void InstallQtMainQueuePump();

class TRootDialogNonKsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRootDialogNonKsForm(QWidget* owner = nullptr);
  ~TRootDialogNonKsForm() override;

  // Second construction phase: the steps that ask the class's virtual answers.
  virtual void AfterConstruction();
  // The key of the remembered styles: the most derived class's name.
  const std::string& FormClassName() const { return className_; }

  // ---- Fields ----
  bool PROTECTED_MakeSureFormRemainsVisible = true;
  bool ForceNormalFormAndNotVisible = false;
  int referenceWidth = 0, referenceHeight = 0;
  bool DisabledTreeViewStepsChange = false;
  bool PreventStoringDefaultDimensions = false;
  bool IgnoreDefaultFont = false;
  QPointer<QWidget> originalParent;
  TFormStyle originalFormStyle = fsNormal;
  TWindowState WindowStateOnLastResize = wsNormal;
  bool DoNotAlphaBlendWhenActive = false;
  bool InternalAlphaBlend = false;
  int MaximizedStatePosX = 0, MaximizedStatePosY = 0;
  int MaximizedStateSizeX = 0, MaximizedStateSizeY = 0;
  std::string OriginalCaptionSpecifiedByModelExplorer;

  // ---- Class answers (virtual, asked after construction) ----
  virtual bool AllowDisplayModeWhenOwned() const { return false; }
  // Task-bar entries are the window manager's business under Qt; the answer is kept for the
  // classes that give it.
  virtual bool ShowOnTaskBar() const { return false; }
  virtual bool OffersDisplayModes() const { return true; }
  virtual bool OwnedFormsKeepDisplayMode() const { return false; }
  virtual bool KeepReadOnlyEditColor(QWidget*) const { return false; }
  virtual bool SkinWhenEmbedded() const { return false; }
  virtual std::string getHelpString() const { return ""; }

  // ---- Placement ----
  QWidget* Owner() const { return owner_; }
  // The control the form is embedded in; null for a window of its own (MDI children too).
  QWidget* ParentControl() const { return parent_; }
  void SetParentControl(QWidget* parent);
  // Alignment in the parent control, kept as the parent is resized; none for a window.
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  virtual int getTop() const { return Top(); }
  virtual int getLeft() const { return Left(); }
  virtual int getRight() const { return Left() + Width(); }
  virtual int getBottom() const { return Top() + Height(); }
  virtual int getWidth() const { return Width(); }
  virtual int getHeight() const { return Height(); }
  virtual int getPreferredWidth() const { return getWidth(); }
  virtual int getPreferredHeight() const { return Height(); }
  virtual void setToPreferredDimensions() {}
  virtual void setToReferenceDimensions();
  virtual void setReferenceDimensions();

  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TFormStyle FormStyle() const { return formStyle_; }
  virtual void ChangeFormStyleTo(TFormStyle how);
  TPopupMode PopupMode() const { return popupMode_; }
  void SetPopupMode(TPopupMode mode);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  bool ShownModally() const { return shownModally_; }
  // The frame window of an MDI child, else the form itself.
  QWidget* OuterWidget() const;

  void DoMakeSureFormRemainsVisible(bool OnlyNeedToKeepHeaderBarVisible);
  void setMaxInfo(int tmaxposx, int tmaxposy, int tmaxsizex, int tmaxsizey);
  QPoint MouseToScreen(int mousex, int mousey) const;
  void RestoreOriginalWindowInformation();
  // The form that menu commands act on: the outermost form this one is embedded in.
  QWidget* OutermostForm();
  bool CanBeTransparent() const;
  bool CanChooseDisplayMode() const;

  // ---- Modal use ----
  // Shows the form modally; answers the modal result (mrCancel when closed otherwise).
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  // A result other than mrNone closes a modal form with that answer.
  void SetModalResult(TModalResult result);

  // ---- Embedding ----
  TManagedWindowList* managedList() const { return fmanagedList; }
  void setManagedList(TManagedWindowList* list) { fmanagedList = list; }
  void removeFromManagedWindowList(bool closingForm);
  bool isEmbeddedInAnotherForm() const { return fmanagedList != nullptr; }

  // ---- Controls ----
  static void SetEnabledForAllChildren(QWidget* control, bool setEnabled);
  static void SetReadOnlyForAllChildren(QWidget* control);
  static void SquishHeightBasedOnControls(QWidget* control);
  void ColorReadOnlyEdits();
  void DisableRedraw();
  void EnableRedraw();

  // ---- Display modes and transparency ----
  virtual void BeginDisplayModeChange() { DisabledTreeViewStepsChange = true; }
  virtual void EndDisplayModeChange() { DisabledTreeViewStepsChange = false; }
  // Opacity 0 .. 255 as chosen, and as a percentage (writes limited to 30 .. 100).
  int AlphaBlendValue() const { return alphaBlendValue_; }
  void SetAlphaBlendValue(int value);
  bool AlphaBlend() const { return alphaBlend_; }
  void SetAlphaBlend(bool on);
  double AlphaBlendValueAsPercent() const { return alphaBlendValue_ * 100.0 / 255; }
  void SetAlphaBlendValueAsPercent(double percent);
  std::string GetAlphaBlendValueAsPercentString() const;
  void DoAlphaBlend();
  void DoAlphaBlendValue();
  // The window menu of the form (display modes, transparency, "Print..."), built when the
  // form is first shown; shown with Alt+Space.
  QMenu* SystemMenu() const { return systemMenu_; }
  virtual void ModifySystemMenuAsNeeded(QMenu* sysMenu);
  // A command of the window menu: 1 .. 3 display modes, 100 .. 102 transparency, 103 print.
  virtual void SysCommand(int command);
  QAction* CreateFormControlMenuItem();
  QMenu* CreateFormControlPopupMenu();
  void FillFormControlMenu(QMenu* parent);
  void UpdateFormControlMenu(QMenu* parent);

  // ---- Step tree ----
  void FillStepsTreeView(QTabWidget* pageControl, QTreeWidget* nodes);
  void ShowTabSheetsForTreeNode(QTreeWidgetItem* node);
  void ShowOnlyTabSheetsForTreeNode(QTreeWidgetItem* node);
  void StepTabSheetEnter(QWidget* sheet);

  // ---- Pictures and printing ----
  // A picture of the form: a navy title band with the caption above the client image.
  virtual QImage ReturnBitMap(float scalar = 1.0f);
  void DoExportImage(int& TheLastExportImageFormat);
  void DoExportImageCore(const std::string& filename, TKsImageType imageType, bool UseDefaultOptions);
  virtual void DoSaveAsBitmap(const std::string& BitMapFileName);
  virtual void SaveAsJpeg(const std::string& TheJPegFileName, bool UseDefaultOptions);
  virtual void SaveAsGIF(const std::string& TheGIFFileName, bool UseDefaultOptions);
  virtual void DoSaveAsMetaFile(const std::string&) {}
  virtual void SaveAsSVG(const std::string&) {}
  // Asks, then prints the form's image on the default printer.
  void PrintDialog();
  // Prints the form's image into a PDF file instead of a printer.
  bool PrintToFile(const std::string& pdfFileName);

  void FitComboBoxDropDownWidth(QComboBox* combo, int maxWidth);

  // Message 1152: handed to the outermost root form.
  virtual void RespondToKsStringGridSetTheGrid() {}
  void wmKsStringGridSetTheGrid();

 protected:
  virtual void FormShow();
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void done(int r) override;
  void Resized();

  TManagedWindowList* fmanagedList = nullptr;

 private:
  void LeaveContainer();
  void EnterTopLevel();
  void ApplyOpacity();
  void Realign();

  std::string className_;
  bool afterConstructionDone_ = false;
  bool shownOnce_ = false;
  bool inKeepVisible_ = false;
  bool shownModally_ = false;
  QPointer<QWidget> owner_;
  QPointer<QWidget> parent_;
  TAlign align_ = alNone;
  QPointer<QMdiSubWindow> mdiSub_;
  TFormStyle formStyle_ = fsNormal;
  TPopupMode popupMode_ = pmNone;
  TWindowState windowState_ = wsNormal;
  TFormBorderStyle borderStyle_ = bsSizeable;
  QRect restoreGeometry_;
  bool alphaBlend_ = false;
  int alphaBlendValue_ = 255;
  TModalResult modalResult_ = mrNone;
  QMenu* systemMenu_ = nullptr;
};

// Constructs a form and runs its second construction phase.
template <class T, class... A>
T* CreateForm(A&&... args) {
  T* form = new T(std::forward<A>(args)...);
  form->AfterConstruction();
  return form;
}

// One form embedded in another window.
class TManagedWindow {
 public:
  TManagedWindow(QWidget* owner, QWidget* theForm, QWidget* opar, int xpix, int ypix, int width, int height);
  virtual ~TManagedWindow() = default;
  virtual void shiftPosition();

  QWidget* nwin = nullptr;
  QWidget* form = nullptr;
  double actualX = 0, actualY = 0, actualX2 = 0, actualY2 = 0;
  TFormStyle origFormStyle = fsNormal;
  TFormBorderStyle origBorderStyle = bsSizeable;
  QPointer<QWidget> origParent;
};

// The forms embedded in one window; owns its entries.
class TManagedWindowList {
 public:
  TManagedWindowList() = default;
  TManagedWindowList(const TManagedWindowList&) = delete;
  TManagedWindowList& operator=(const TManagedWindowList&) = delete;
  virtual ~TManagedWindowList();

  int Count() const { return static_cast<int>(items_.size()); }
  // The entry, or null outside 0 .. Count - 1.
  TManagedWindow* window(int index) const;
  TManagedWindow* addWindow(QWidget* owner, QWidget* theForm, int xpix, int ypix, int width, int height);
  void deleteWindow(QWidget* theForm, bool closingForm);
  void shiftPositions();

 protected:
  virtual std::unique_ptr<TManagedWindow> NewEntry(QWidget* owner, QWidget* theForm, QWidget* opar, int xpix,
                                                   int ypix, int width, int height);

 private:
  std::vector<std::unique_ptr<TManagedWindow>> items_;
};

// ---- Free helpers of the forms ----

// The default dialog font: name for modern false / true, 8 points, height -11 pixels.
std::string GetDefaultDialogFontName();
std::string GetDefaultDialogFontNameModern();
int GetDefaultDialogFontSize();
// Applies the default dialog font (modern when the primary screen is wider than 1200 pixels
// for the screen variant): by size 8 points, else by pixel height 11.
void ApplyDefaultDialogFont(QFont& font, bool bySize);
void ApplyScreenDialogFont(QFont& font, bool bySize);
// The Linux family that stands for a Windows font name.
QString InstalledFamilyFor(const std::string& windowsFontName);
// Whether a font of that name is installed.
bool IsFontInstalled(const std::string& name);

// Open forms of a class (or a descendant), in the order the forms were created.
template <class T>
T* FindOpenFormByClass(bool onlyWithoutParent);
template <class T>
void CollectOpenFormsByClass(std::vector<T*>& list, bool onlyWithoutParent);
template <class T>
T* FindOpenFormByClassAndCaption(const std::string& caption);
// Every open root form, including MDI children and embedded forms.
std::vector<TRootDialogNonKsForm*> OpenRootForms();

// Suspends redrawing of the main window's container area; calls nest.
void BeginMDIClientUpdate();
void EndMDIClientUpdate();
int MDIClientUpdateCount();

// Makes every combo box of the program open a drop-down list as wide as its longest item.
void InstallComboDropDownWidening();

template <class T>
void CollectOpenFormsByClass(std::vector<T*>& list, bool onlyWithoutParent) {
  list.clear();
  for (TRootDialogNonKsForm* f : OpenRootForms())
    if (T* t = dynamic_cast<T*>(f); t && (!onlyWithoutParent || !f->ParentControl())) list.push_back(t);
}

template <class T>
T* FindOpenFormByClass(bool onlyWithoutParent) {
  std::vector<T*> list;
  CollectOpenFormsByClass(list, onlyWithoutParent);
  return list.empty() ? nullptr : list.front();
}

template <class T>
T* FindOpenFormByClassAndCaption(const std::string& caption) {
  for (TRootDialogNonKsForm* f : OpenRootForms())
    if (T* t = dynamic_cast<T*>(f); t && f->windowTitle().toStdString() == caption) return t;
  return nullptr;
}
