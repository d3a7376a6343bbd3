#include "ui/widgets/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/OpenUrl.h"
#include "ui/core/HelpAddress.h"
#include "ui/widgets/OpenUrlDialog.h"

namespace {

// Runs action on the modal dialog that the next call opens.
void OnNextModal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) action(modal);
  });
}

TEST(ProgressWindowTest, StepsWrapToTheMinimum) {
  struct TCase {
    int min, max, start;
    std::vector<int> steps;
    int end;
  } cases[] = {
      {0, 10, 8, {1}, 9},
      {0, 10, 8, {1, 2}, 2},
      {5, 10, 9, {1}, 10},
      {5, 10, 10, {3}, 8},
  };
  for (const TCase& c : cases) {
    TfrmShowProgress* w = CreatefrmShowProgress(nullptr, true, "Working", "Reading", c.min, c.max, 1, c.start);
    for (int s : c.steps) w->Step(s);
    EXPECT_EQ(w->Position(), c.end);
    delete w;
  }
}

TEST(ProgressWindowTest, DescriptionAndBarlessLayoutAndClosingFrees) {
  QPointer<TfrmShowProgress> w = CreatefrmShowProgress(nullptr, false, "Saving", "Step 1", 0, 100, 1, 0);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_EQ(w->windowTitle(), "Saving");
  EXPECT_EQ(w->panTop->geometry(), w->rect());  // the description covers the client area
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  w->SetDescription("Step 2");
  EXPECT_EQ(w->description->text(), "Step 2");
  const QImage image = w->grab().toImage();
  EXPECT_EQ(image.size(), QSize(470, 66));
  w->close();

  // Pixels: without a bar, an empty and a full bar look alike (nothing shows through the
  // description), and the lower part is the panel's plain background; with the bar they differ.
  auto picture = [](bool showBar, int position) {
    std::unique_ptr<TfrmShowProgress> p(
        CreatefrmShowProgress(nullptr, showBar, "Saving", "", 0, 100, 1, position));
    p->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    return p->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage barlessEmpty = picture(false, 0), barlessFull = picture(false, 100);
  EXPECT_TRUE(barlessEmpty == barlessFull);
  const QRgb background = barlessFull.pixel(235, 33);
  for (int y = 44; y < 60; ++y)
    for (int x = 20; x < 450; x += 10)
      ASSERT_EQ(barlessFull.pixel(x, y), background) << x << "," << y;
  EXPECT_FALSE(picture(true, 0) == picture(true, 100));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());

  TfrmShowProgress* withBar = CreatefrmShowProgress(nullptr, true, "Saving", "Step", 0, 100, 1, 0);
  EXPECT_EQ(withBar->panTop->height(), 41);
  EXPECT_EQ(withBar->ProgressBar1->geometry().top(), 41);
  delete withBar;
}

TEST(ConfirmDialogTest, EachChoiceHasItsResult) {
  struct TCase {
    QPushButton* TConfirm2::*button;
    int result;
  } cases[] = {{&TConfirm2::objectrecord, 6}, {&TConfirm2::onlyobject, 7}, {&TConfirm2::Always, 1},
               {&TConfirm2::cancel, 2}};
  for (const TCase& c : cases) {
    std::unique_ptr<TConfirm2> dlg(CreateForm<TConfirm2>(nullptr));
    QPushButton* b = dlg.get()->*c.button;
    OnNextModal([b](QWidget*) { b->click(); });
    EXPECT_EQ(dlg->ShowModal(), c.result) << b->text().toStdString();
  }
  TConfirm2 dlg(nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Confirm");
  EXPECT_TRUE(dlg.onlyobject->isDefault());
  EXPECT_EQ(dlg.Label1->text(),
            "The one-line object(s) you are cutting has an associated power system record(s).  ");
}

TEST(FolderBrowserTest, CancelKeepsTheStartFolderAndAChoiceReplacesIt) {
  OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(BrowseForFolderOrKeep(nullptr, "/tmp\\"), "/tmp\\");

  QString shownAt;
  OnNextModal([&shownAt](QWidget* w) {
    auto* dlg = static_cast<QFileDialog*>(w);
    shownAt = dlg->directory().absolutePath();
    static_cast<QDialog*>(dlg)->accept();
  });
  std::string folder = "stale";
  EXPECT_TRUE(BrowseForFolder("Pick", "/tmp\\", ".", true, folder));
  EXPECT_EQ(shownAt, "/tmp");  // the trailing backslash is removed
  EXPECT_FALSE(folder.empty());
}

std::vector<std::string> opened;
bool RecordUrl(const std::string& address) {
  opened.push_back(address);
  return true;
}

TEST(OpenUrlDialogTest, OkNeedsAnAddressAndHelpLocationIsAsked) {
  TfrmOpenURL dlg(nullptr);
  dlg.AfterConstruction();
  EXPECT_EQ(dlg.windowTitle(), "Open URL");
  EXPECT_FALSE(dlg.btnOK->isEnabled());
  QTest::keyClicks(dlg.edURL, "http://h/x");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  dlg.edURL->clear();
  EXPECT_FALSE(dlg.btnOK->isEnabled());

  // A missing help page: the user answers the question (the message backend is absent, so
  // the test answers through the dialog hook) and types a web location.
  RegisterHelpViewer();
  SetUrlOpener(&RecordUrl);
  OnNextModal([](QWidget* w) {
    auto* open = static_cast<TfrmOpenURL*>(w);
    EXPECT_TRUE(open->ByFolder());
    EXPECT_EQ(open->edURL->text().toStdString(), kWebHelpAddress);
    open->edURL->setText("http://help.example/web");
    open->btnOK->click();
  });
  ShowHelpLocationDialog();
  EXPECT_EQ(GetApplicationHelpFile(), "http://help.example/web/");

  // F1 in a window with a help context opens its page.
  TConfirm2 confirm(nullptr);
  confirm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&confirm));
  confirm.onlyobject->setFocus();
  QApplication::setActiveWindow(&confirm);
  QTest::keyClick(confirm.onlyobject, Qt::Key_F1);
  EXPECT_EQ(opened, std::vector<std::string>{"http://help.example/web/Default.htm#cshid=1205"});
  SetUrlOpener(nullptr);
  SetApplicationHelpFile("");
}

}  // namespace
