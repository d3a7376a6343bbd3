#include "ui/widgets/BWin.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "ui/core/DpiScaling.h"
#include "ui/widgets/MdiMainForm.h"

namespace {

// A main window that records the messages drawing windows send it.
class TRecordingMain : public TfrmRootDiagNonKsMDIForm {
 public:
  std::vector<TMessage> seen;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg >= 1124 && m.Msg <= 1128) seen.push_back(m);
    TfrmRootDiagNonKsMDIForm::WndProc(m);
  }
};

TEST(BWin, PercentPlacementBelowTheMainWindow) {
  TRecordingMain main;
  main.move(0, 0);
  main.resize(600, 150);
  main.show();
  const QRect monitor = main.screen()->geometry();
  const int below = monitor.height() - main.frameGeometry().y() - main.frameGeometry().height();
  std::unique_ptr<TBWin> w(CreateForm<TBWin>(&main, 10, 10, 50, 50));
  w->SetPerHeight(50);
  EXPECT_EQ(w->Height(), RoundEven(0.5 * below));
  w->SetPerTop(10);
  EXPECT_EQ(w->Top(), RoundEven(0.1 * below) + main.frameGeometry().bottom() + 1);
  EXPECT_NEAR(w->GetPerTop(), 10, 100.0 / below);
  w->show();  // the window frame is known once shown
  w->SetPerWidth(25);
  EXPECT_NEAR(w->GetPerWidth(), 25, 100.0 / monitor.width());
}

TEST(BWin, FontHeightFollowsDpiZoomAndSize) {
  std::unique_ptr<TBWin> w(CreateForm<TBWin>(nullptr, 0, 0, 50, 50));
  w->SetFFontHeight(-13);
  EXPECT_EQ(w->WindowFontHeight(), 13);
  w->show();
  const int at96 = w->FontHeight();
  SetScreenDPI(120);
  EXPECT_EQ(w->FontHeight(), RoundEven(13 * w->HeightRatioForFontSizing()));
  EXPECT_GT(at96, 0);
  EXPECT_NEAR(w->HeightRatioForFontSizing(), 1.25 * w->ClientHeight() /
              (std::min(w->screen()->geometry().height(), w->screen()->geometry().width()) - (w->Height() - w->ClientHeight())),
              1e-6);
  w->SetZoomValue(-2);
  EXPECT_EQ(w->FontHeight(), RoundEven(13 * w->HeightRatioForFontSizing() * 2));
  SetScreenDPI(96);
  w->SpecialSetDefaultFont(-20, fsBold, "Arial", 0x0000FF);
  EXPECT_EQ(w->WindowFontHeight(), 20);
  EXPECT_EQ(w->WindowFontName(), "Arial");
  EXPECT_FALSE(w->OffersDisplayModes());
}

TEST(BWin, KeysAndWindowCommandsReachTheMainWindow) {
  TRecordingMain main;
  std::unique_ptr<TBWin> w(CreateForm<TBWin>(&main, 0, 0, 30, 30));
  w->show();
  QTest::keyClick(w.get(), Qt::Key_F5, Qt::ControlModifier);
  QTest::keyClick(w.get(), Qt::Key_A);
  w->SysCommand(102);
  // The Ctrl key reports itself first, as every key does.
  ASSERT_EQ(main.seen.size(), 4u);
  EXPECT_EQ(main.seen[0].WParam, 0x11u);
  main.seen.erase(main.seen.begin());
  EXPECT_EQ(main.seen[0].Msg, 1124u);
  EXPECT_EQ(main.seen[0].WParam, 0x74u);
  EXPECT_EQ(main.seen[0].LParam, 1);
  EXPECT_EQ(main.seen[1].WParam, static_cast<std::uintptr_t>('A'));
  EXPECT_EQ(main.seen[1].LParam, 0);
  EXPECT_EQ(main.seen[2].Msg, 1127u);
  EXPECT_EQ(main.seen[2].WParam, 102u);
  EXPECT_EQ(main.seen[2].LParam, 1);
  EXPECT_EQ(w->Tag, 0);
}

TEST(BWin, OnlyAMoveChosenFromTheWindowMenuIsReported) {
  TRecordingMain main;
  std::unique_ptr<TBWin> w(CreateForm<TBWin>(&main, 0, 0, 30, 30));
  w->show();
  auto moves = [&main] {
    return std::count_if(main.seen.begin(), main.seen.end(), [](const TMessage& m) { return m.Msg == 1128u; });
  };
  w->SysCommand(SC_MOVE | 2);  // dragging the title bar
  EXPECT_FALSE(w->scMove);
  w->SetBounds(40, 50, w->Width(), w->Height());
  EXPECT_EQ(moves(), 0);

  w->SysCommand(SC_MOVE);
  EXPECT_TRUE(w->scMove);
  w->SetBounds(60, 70, w->Width(), w->Height());
  ASSERT_EQ(moves(), 1);
  const TMessage& m = main.seen.back();
  EXPECT_EQ(m.WParam, static_cast<std::uintptr_t>(w->Left()));
  EXPECT_EQ(m.LParam, w->Top());
  EXPECT_FALSE(w->scMove);
  w->SetBounds(80, 90, w->Width(), w->Height());
  EXPECT_EQ(moves(), 1);  // later moves are the window's own again
  w->SysCommand(SC_SIZE);
  EXPECT_TRUE(w->scSize);
}

TEST(BWin, SwallowedAltRelease) {
  std::unique_ptr<TBWin> w(CreateForm<TBWin>(nullptr, 0, 0, 30, 30));
  w->show();
  QTest::keyPress(w.get(), Qt::Key_Alt);
  EXPECT_TRUE(AltKeyIsDown());
  SetSwallowNextAltKey(true);
  QTest::keyRelease(w.get(), Qt::Key_Alt);
  EXPECT_FALSE(AltKeyIsDown());
  EXPECT_FALSE(SwallowNextAltKey());  // cleared by the swallowed release
}

}  // namespace
