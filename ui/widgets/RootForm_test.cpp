#include "ui/widgets/RootForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "platform/MainQueue.h"
#include "platform/SysUtils.h"
#include "ui/core/FormStyles.h"
#include "ui/widgets/FormDisplayModes.h"
#include "ui/widgets/MdiMainForm.h"
#include "ui/widgets/UpDownEdits.h"

namespace {

class TFormA : public TRootDialogNonKsForm {
 public:
  using TRootDialogNonKsForm::TRootDialogNonKsForm;
};

class TFormB : public TRootDialogNonKsForm {
 public:
  using TRootDialogNonKsForm::TRootDialogNonKsForm;
};

class TOwnedFreely : public TRootDialogNonKsForm {
 public:
  using TRootDialogNonKsForm::TRootDialogNonKsForm;
  bool AllowDisplayModeWhenOwned() const override { return true; }
};

class TKeepsModesForOwned : public TRootDialogNonKsForm {
 public:
  using TRootDialogNonKsForm::TRootDialogNonKsForm;
  bool OwnedFormsKeepDisplayMode() const override { return true; }
};

class TMarginMain : public TfrmRootDiagNonKsMDIForm {
 public:
  int GetClientMarginRight() const override { return 100; }
  int GetClientMarginBottom() const override { return 50; }
};

QRect Desktop() { return QGuiApplication::primaryScreen()->availableVirtualGeometry(); }

// Each test starts without a main window and with nothing remembered.
struct Forms : ::testing::Test {
  void SetUp() override {
    ClearStyles();
    SetDefaultDisplayMode(0);
    SetApplicationMainForm(nullptr, 0);
  }
  void TearDown() override {
    ProcessMainQueue();
    ClearStyles();
    SetDefaultDisplayMode(0);
  }
};

TEST_F(Forms, TitleBarIsKeptOnTheDesktopWhileMoved) {
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  f->SetBounds(100, 100, 300, 200);
  f->show();
  const QRect d = Desktop();
  const int caption = f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f.get());
  f->SetLeft(d.right() + 500);
  EXPECT_EQ(f->Left(), d.left() + d.width() - 2 * caption);
  f->SetTop(d.top() - 80);
  EXPECT_EQ(f->Top(), d.top());
  f->PROTECTED_MakeSureFormRemainsVisible = false;  // a form may opt out
  f->SetTop(d.top() - 80);
  EXPECT_EQ(f->Top(), d.top() - 80);
}

TEST_F(Forms, OwnershipDecidesWhetherDisplayModesAreOffered) {
  auto main = std::make_unique<TfrmRootDiagNonKsMDIForm>();
  ASSERT_EQ(ApplicationMainForm(), main.get());
  {
    std::unique_ptr<TFormA> probe(CreateForm<TFormA>(nullptr));
    RegisterDefaultDisplayMode(probe->FormClassName(), dmInContainer);
  }
  TFormA* byMain = CreateForm<TFormA>(main.get());
  EXPECT_FALSE(byMain->ForceNormalFormAndNotVisible);
  EXPECT_EQ(byMain->FormStyle(), fsMDIChild);

  std::unique_ptr<TFormB> dialog(CreateForm<TFormB>(main.get()));
  std::unique_ptr<TFormA> byDialog(CreateForm<TFormA>(dialog.get()));
  EXPECT_TRUE(byDialog->ForceNormalFormAndNotVisible);
  EXPECT_EQ(byDialog->FormStyle(), fsNormal);
  EXPECT_FALSE(byDialog->CanChooseDisplayMode());
  for (QAction* a : byDialog->SystemMenu()->actions()) EXPECT_NE(a->text().toStdString(), DisplayModeName(3));
  EXPECT_EQ(byDialog->SystemMenu()->actions().back()->text(), "Print...");

  std::unique_ptr<TOwnedFreely> freely(CreateForm<TOwnedFreely>(dialog.get()));
  EXPECT_FALSE(freely->ForceNormalFormAndNotVisible);
  std::unique_ptr<TKeepsModesForOwned> keeper(CreateForm<TKeepsModesForOwned>(main.get()));
  std::unique_ptr<TFormA> byKeeper(CreateForm<TFormA>(keeper.get()));
  EXPECT_FALSE(byKeeper->ForceNormalFormAndNotVisible);

  // An owner that goes away takes its forms along.
  QPointer<TFormA> watched(CreateForm<TFormA>(dialog.get()));
  dialog.reset();
  EXPECT_TRUE(watched.isNull());
  byDialog.release();  // freed with its owner
  freely.release();
}

TEST_F(Forms, ContainerChildStaysInsideTheClientAreaLessMargins) {
  TMarginMain main;
  main.resize(800, 600);
  main.show();
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(&main));
  ApplyDisplayMode(f.get(), dmInContainer, false);
  ASSERT_EQ(f->FormStyle(), fsMDIChild);
  f->show();
  f->SetBounds(10, 10, 200, 100);
  const QWidget* client = main.MdiArea()->viewport();
  f->SetLeft(5000);
  EXPECT_EQ(f->Left(), client->width() - 100 - 2 * f->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, f.get()));
  f->DoMakeSureFormRemainsVisible(false);
  EXPECT_LE(f->Left(), client->width() - 100 - 100);

  // A form embedded directly in the main window is never moved.
  std::unique_ptr<TFormB> embedded(CreateForm<TFormB>(&main));
  embedded->SetParentControl(&main);
  embedded->show();
  embedded->SetBounds(5000, 5000, 100, 100);
  EXPECT_EQ(embedded->Left(), 5000);
}

TEST_F(Forms, ManagedWindowsGiveBackBorderParentAndStyleButKeepPlacement) {
  QWidget host;
  host.resize(600, 400);
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  f->SetBorderStyle(bsSizeable);
  auto list = std::make_unique<TManagedWindowList>();
  list->addWindow(&host, f.get(), 0, 0, 100, 100);
  EXPECT_EQ(f->BorderStyle(), bsNone);
  f->SetParentControl(&host);
  f->setManagedList(list.get());
  EXPECT_TRUE(f->isEmbeddedInAnotherForm());
  f->SetBounds(20, 30, 150, 120);
  EXPECT_EQ(list->window(-1), nullptr);
  EXPECT_EQ(list->window(list->Count()), nullptr);
  ASSERT_NE(list->window(0), nullptr);

  list->deleteWindow(f.get(), false);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_FALSE(f->isEmbeddedInAnotherForm());
  EXPECT_EQ(f->BorderStyle(), bsSizeable);
  EXPECT_EQ(f->ParentControl(), nullptr);
  EXPECT_EQ(f->Width(), 150);
  EXPECT_EQ(f->Height(), 120);

  // A list that goes first leaves no dangling reference in its forms.
  list->addWindow(&host, f.get(), 0, 0, 10, 10);
  f->setManagedList(list.get());
  list.reset();
  EXPECT_FALSE(f->isEmbeddedInAnotherForm());
}

TEST_F(Forms, ControlsOfAContainer) {
  QWidget panel;
  panel.resize(200, 300);
  auto* a = new QLineEdit(&panel);
  auto* b = new QPushButton(&panel);
  auto* label = new QLabel("x", &panel);
  a->setGeometry(0, 10, 50, 20);
  b->setGeometry(0, 40, 50, 20);
  TRootDialogNonKsForm::SquishHeightBasedOnControls(&panel);
  EXPECT_EQ(panel.height(), std::max(60, label->y() + label->height()) + 4);
  a->hide();
  b->hide();
  label->hide();
  TRootDialogNonKsForm::SquishHeightBasedOnControls(&panel);
  EXPECT_EQ(panel.height(), 4);

  auto* number = new TKsRealUpDownEdit(&panel);
  TRootDialogNonKsForm::SetReadOnlyForAllChildren(&panel);
  EXPECT_TRUE(number->isEnabled());  // a composite edit is read-only, not greyed
  EXPECT_TRUE(number->memText()->isReadOnly());
  EXPECT_FALSE(number->UpButton()->isEnabled());
  EXPECT_TRUE(a->isReadOnly());
  EXPECT_TRUE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(label->isEnabled());
  TRootDialogNonKsForm::SetEnabledForAllChildren(&panel, true);
  EXPECT_TRUE(b->isEnabled());
}

TEST_F(Forms, DisplayModeIsRememberedPerClass) {
  TfrmRootDiagNonKsMDIForm main;
  SetDefaultDisplayMode(dmFloatingOnTop);
  std::unique_ptr<TFormA> a(CreateForm<TFormA>(&main));
  EXPECT_EQ(CurrentDisplayMode(a.get()), dmFloatingOnTop);  // the default for a class without entry
  a->SysCommand(dmInContainer);
  EXPECT_EQ(a->FormStyle(), fsMDIChild);
  QAction* item3 = nullptr;
  for (QAction* act : a->SystemMenu()->actions())
    if (act->data().toInt() == 3 && !act->isSeparator()) item3 = act;
  ASSERT_NE(item3, nullptr);
  EXPECT_TRUE(item3->isChecked());
  a.reset();
  std::unique_ptr<TFormA> again(CreateForm<TFormA>(&main));
  EXPECT_EQ(again->FormStyle(), fsMDIChild);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed form's frame
  main.show();
  again->show();
  EXPECT_TRUE(again->OuterWidget()->isVisible());  // its container frame shows with it
  EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);
  std::unique_ptr<TFormB> other(CreateForm<TFormB>(&main));
  EXPECT_EQ(CurrentDisplayMode(other.get()), dmFloatingOnTop);
  other->SysCommand(dmFloating);
  EXPECT_EQ(CurrentDisplayMode(other.get()), dmFloating);
  EXPECT_EQ(other->parentWidget(), nullptr);
}

std::string gAnswer;
std::string FakeInput(const std::string&, const std::string&, const std::string&) { return gAnswer; }

TEST_F(Forms, TransparencyToggleValueAndRemoval) {
  SetInputStringBox(FakeInput);
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  f->DoAlphaBlend();
  EXPECT_TRUE(f->InternalAlphaBlend);
  EXPECT_EQ(f->AlphaBlendValue(), 204);
  EXPECT_EQ(f->GetAlphaBlendValueAsPercentString(), "80");
  struct TCase {
    const char* answer;
    int opacity;
  };
  for (const TCase& c : {TCase{"10", 76}, TCase{"150", 204}, TCase{"abc", 204}, TCase{"50", 128}}) {
    gAnswer = c.answer;
    f->DoAlphaBlendValue();
    EXPECT_EQ(f->AlphaBlendValue(), c.opacity) << c.answer;
  }
  f.reset();
  std::unique_ptr<TFormA> next(CreateForm<TFormA>(nullptr));
  EXPECT_TRUE(next->InternalAlphaBlend);  // remembered for the class
  RemoveAllTransparency();
  EXPECT_FALSE(next->InternalAlphaBlend);
  std::unique_ptr<TFormA> opaque(CreateForm<TFormA>(nullptr));
  EXPECT_FALSE(opaque->InternalAlphaBlend);
  EXPECT_EQ(opaque->windowOpacity(), 1.0);
  SetInputStringBox(nullptr);
}

TEST_F(Forms, PlacementIsRememberedAndDialogsKeepTheirDesignedSize) {
  {
    std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
    f->SetBounds(120, 110, 320, 210);
  }
  std::unique_ptr<TFormA> g(CreateForm<TFormA>(nullptr));
  g->SetBounds(0, 0, 100, 100);
  g->show();
  EXPECT_EQ(g->Left(), 120);
  EXPECT_EQ(g->Width(), 320);
  g->SetBorderStyle(bsDialog);
  g->SetBounds(5, 5, 150, 140);
  g.reset();
  std::unique_ptr<TFormA> h(CreateForm<TFormA>(nullptr));
  h->SetBorderStyle(bsDialog);
  h->resize(111, 99);
  h->show();
  EXPECT_EQ(h->Left(), 5);
  EXPECT_EQ(h->width(), 111);  // the designed client size; the frame comes on top
}

TEST_F(Forms, FormControlMenuOfAnEmbeddedFormActsOnTheOuterForm) {
  std::unique_ptr<TFormA> outer(CreateForm<TFormA>(nullptr));
  auto* panel = new QWidget(outer.get());
  TFormB* inner = CreateForm<TFormB>(outer.get());
  inner->SetParentControl(panel);
  outer->show();
  ASSERT_EQ(inner->OutermostForm(), outer.get());
  QMenu* menu = inner->CreateFormControlPopupMenu();
  inner->UpdateFormControlMenu(menu);
  QAction* maximize = menu->actions()[3];
  maximize->trigger();
  EXPECT_EQ(outer->WindowState(), wsMaximized);
  inner->UpdateFormControlMenu(menu);
  EXPECT_EQ(maximize->text().toStdString(), "PMI::RootDiagNonKs_KsT_PMI_Unmaximizerestore");
  menu->actions()[0]->trigger();  // close
  EXPECT_FALSE(outer->isVisible());
}

QAction* Tagged(QMenu* menu, int tag) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->data().toInt() == tag) return a;
  return nullptr;
}

// "Make top left visible" (100) and "shift form up" (200) are offered unless the form is laid
// out by the control it is embedded in.
TEST_F(Forms, FormControlMoveItemsAreHiddenOnlyForAlignedEmbeddedForms) {
  QWidget panel;
  panel.resize(400, 300);
  panel.show();  // a hidden widget's resizes are delivered only when it is shown
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  QMenu* menu = f->CreateFormControlPopupMenu();
  auto offered = [&] {
    f->UpdateFormControlMenu(menu);
    const bool topLeft = Tagged(menu, 100)->isVisible(), shiftUp = Tagged(menu, 200)->isVisible();
    EXPECT_EQ(topLeft, shiftUp);
    return topLeft;
  };
  EXPECT_TRUE(offered());  // a window of its own
  f->SetAlign(alClient);
  EXPECT_TRUE(offered());  // no parent: the alignment means nothing
  f->SetParentControl(&panel);
  ASSERT_EQ(f->OutermostForm(), f.get());
  EXPECT_FALSE(offered());
  EXPECT_EQ(QRect(f->Left(), f->Top(), f->Width(), f->Height()), QRect(0, 0, 400, 300));
  panel.resize(500, 250);
  EXPECT_EQ(QRect(f->Left(), f->Top(), f->Width(), f->Height()), QRect(0, 0, 500, 250));
  f->SetAlign(alNone);
  EXPECT_TRUE(offered());
}

TEST_F(Forms, ShiftFormUpWorksForFormsOwnedByAnyOfOurForms) {
  TfrmRootDiagNonKsMDIForm main;
  std::unique_ptr<TFormB> other(CreateForm<TFormB>(nullptr));
  QWidget plain;
  struct Case {
    QWidget* owner;
    int top;  // after the command, from 200
  };
  for (const Case& c : {Case{&main, 150}, Case{other.get(), 150}, Case{&plain, 200}, Case{nullptr, 200}}) {
    std::unique_ptr<TFormA> f(CreateForm<TFormA>(c.owner));
    f->SetBounds(100, 200, 300, 200);
    QMenu* menu = f->CreateFormControlPopupMenu();
    Tagged(menu, 200)->trigger();
    EXPECT_EQ(f->Top(), c.top) << (c.owner ? c.owner->metaObject()->className() : "no owner");
  }
}

TEST_F(Forms, ModalResultOfTheButtonPressed) {
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  auto* ok = new QPushButton("OK", f.get());
  QObject::connect(ok, &QPushButton::clicked, f.get(), [&] { f->SetModalResult(mrOk); });
  QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
  EXPECT_EQ(f->ShowModal(), mrOk);
  QTimer::singleShot(0, f.get(), [&] { f->close(); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(Forms, MaximizedFloatingFormFillsTheMainWindowsClientArea) {
  TfrmRootDiagNonKsMDIForm main;
  main.resize(700, 500);
  main.show();
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(&main));
  f->show();
  main.resize(640, 420);
  ProcessMainQueue();
  f->SetWindowState(wsMaximized);
  EXPECT_EQ(f->Width(), main.ClientWidth());
  EXPECT_EQ(f->Height(), main.ClientHeight());
  f->SetWindowState(wsNormal);
  EXPECT_NE(f->Width(), main.ClientWidth());
}

TEST_F(Forms, ImagesAreWrittenInTheFormatTheirNamesSay) {
  QTemporaryDir dir;
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  f->setWindowTitle("Picture");
  f->resize(160, 90);
  new QPushButton("Press", f.get());
  const QImage picture = f->ReturnBitMap(1.0f);
  EXPECT_EQ(picture.width(), 160);
  EXPECT_GT(picture.height(), 90);
  EXPECT_EQ(picture.pixelColor(5, 1), QColor(0, 0, 0x80));  // the title band
  EXPECT_FALSE(f->grab().isNull());

  struct TCase {
    const char* name;
    int filter;
    const char* written;
    QByteArray magic;
  };
  const TCase cases[] = {{"a.gif", 1, "a.gif", "GIF8"},
                         {"b", 3, "b.jpg", "\xFF\xD8"},
                         {"c.JPG", 4, "c.JPG", "\xFF\xD8"},
                         {"d", 1, "d.bmp", "BM"}};
  for (const TCase& c : cases) {
    std::string name = (dir.path() + "/" + c.name).toStdString();
    f->DoExportImageCore(name, ChooseExportImageType(name, c.filter), false);
    QFile file(dir.path() + "/" + c.written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written;
    EXPECT_TRUE(file.read(c.magic.size()) == c.magic) << c.written;
    EXPECT_FALSE(QImage(file.fileName()).isNull()) << c.written;
  }
  EXPECT_THROW(f->SaveAsGIF((dir.path() + "/no/such/folder/x.gif").toStdString(), false), Exception);
  EXPECT_THROW(f->DoSaveAsBitmap((dir.path() + "/no/such/folder/x.bmp").toStdString()), Exception);

  const QString pdf = dir.path() + "/form.pdf";
  ASSERT_TRUE(f->PrintToFile(pdf.toStdString()));
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_EQ(printed.read(4), "%PDF");
}

TEST_F(Forms, PrintingAsksFirstAndSuppressedDialogsAnswerNo) {
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  f->PrintDialog();  // the headless answer is No: nothing printed, nothing hangs
  SUCCEED();
}

TEST_F(Forms, StepTreeMirrorsTheSheets) {
  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  auto* pages = new QTabWidget(f.get());
  auto* options = new QWidget;
  auto* results = new QWidget;
  pages->addTab(options, "Options (2 of 5)");
  pages->addTab(results, "Results");
  auto* nested = new QTabWidget(options);  // directly on the sheet: part of the steps
  auto* sub = new QWidget;
  nested->addTab(sub, "Limits");
  auto* panel = new QWidget(results);
  auto* hidden = new QTabWidget(panel);  // inside a panel: not a step
  hidden->addTab(new QWidget, "Hidden");
  auto* tree = new QTreeWidget(f.get());
  f->FillStepsTreeView(pages, tree);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Options");
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Limits");
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);

  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(pages->currentWidget(), results);
  f->ShowOnlyTabSheetsForTreeNode(tree->topLevelItem(0)->child(0));
  EXPECT_EQ(pages->currentWidget(), options);
  EXPECT_EQ(nested->currentWidget(), sub);
  EXPECT_FALSE(pages->isTabVisible(1));
  EXPECT_FALSE(pages->isTabVisible(0));  // the top step of a longer path keeps its tab hidden
  EXPECT_TRUE(nested->isTabVisible(0));

  f->StepTabSheetEnter(results);
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
  EXPECT_EQ(pages->currentWidget(), options);  // entering a sheet does not switch pages back
}

TEST_F(Forms, ContainerRedrawNestsAndComboListsWiden) {
  TfrmRootDiagNonKsMDIForm main;
  BeginMDIClientUpdate();
  BeginMDIClientUpdate();
  EndMDIClientUpdate();
  EXPECT_FALSE(main.MdiArea()->updatesEnabled());
  EndMDIClientUpdate();
  EXPECT_TRUE(main.MdiArea()->updatesEnabled());
  EndMDIClientUpdate();  // unpaired: no harm
  EXPECT_EQ(MDIClientUpdateCount(), 0);

  std::unique_ptr<TFormA> f(CreateForm<TFormA>(nullptr));
  auto* combo = new QComboBox(f.get());
  combo->addItem("a much longer item than the combo box is wide, to be sure");
  combo->resize(60, 20);
  f->SetBounds(Desktop().left(), Desktop().top(), 300, 200);
  f->show();
  f->FitComboBoxDropDownWidth(combo, 0);
  EXPECT_GT(combo->view()->minimumWidth(), 60);
  f->FitComboBoxDropDownWidth(combo, 100);
  EXPECT_EQ(combo->view()->minimumWidth(), 100);
  const int right = Desktop().left() + Desktop().width();
  f->SetBounds(right - 200, Desktop().top(), 300, 200);
  combo->move(150, 0);
  f->FitComboBoxDropDownWidth(combo, 0);
  EXPECT_EQ(combo->mapToGlobal(QPoint(0, 0)).x() + combo->view()->minimumWidth(), right);
}

TEST_F(Forms, EveryComboListOpensWideEnoughOnceInstalled) {
  InstallComboDropDownWidening();
  QComboBox combo;
  combo.addItem("an item far wider than the narrow combo box that shows it");
  combo.resize(50, 20);
  combo.show();
  QTest::mouseClick(&combo, Qt::LeftButton);
  EXPECT_GT(combo.view()->minimumWidth(), 50);
  combo.hidePopup();
}

TEST_F(Forms, DefaultDialogFontFollowsWhatIsInstalled) {
  const std::string modern = GetDefaultDialogFontNameModern();
  if (!IsFontInstalled("Segoe UI")) {
    EXPECT_EQ(modern, GetDefaultDialogFontName());
  }
  EXPECT_EQ(GetDefaultDialogFontName(), IsFontInstalled("Tahoma") ? "Tahoma" : "MS Sans Serif");
  QFont font;
  ApplyDefaultDialogFont(font, false);
  EXPECT_EQ(font.pixelSize(), 11);
  ApplyDefaultDialogFont(font, true);
  EXPECT_EQ(font.pointSize(), 8);
}

}  // namespace
