#include "ui/widgets/UiWidgets.h"

#include <gtest/gtest.h>

#include "platform/MainQueue.h"
#include "platform/UiServices.h"
#include "ui/core/FormStyles.h"
#include "ui/core/MessageDialogs.h"
#include "ui/widgets/QtMessageDialogs.h"

namespace {

TEST(UiWidgets, FilterTextsBecomeQtNameFilters) {
  struct TCase {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"Tavrin Log Files (*.log)|*.log", {"Tavrin Log Files (*.log)"}},
      {"Kestrom Auxiliary Files (*.aux)|*.aux|All files|*.*", {"Kestrom Auxiliary Files (*.aux)", "All files (*.*)"}},
      {"Metafile (*.emf, *.wmf)|*.emf;*.wmf", {"Metafile (*.emf *.wmf)"}},  // the pattern part decides
      {"Text|*.txt|Dangling", {"Text (*.txt)"}},                           // a description without patterns
      {"", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(UiWidgets, StartUpInstallsTheQtDialogsAndProgramEndRemovesThem) {
  IUiServices& before = UiServices();
  const int defaultMode = DefaultDisplayMode();
  RegisterUiWidgets();
  EXPECT_EQ(GetMessageDialogBackend(), &QtMessageDialogBackend());
  EXPECT_NE(&UiServices(), &before);
  // Under automation the file chooser shows nothing and answers as the layer beneath it.
  SetDialogsSuppressed(true);
  std::string name = "kept";
  EXPECT_FALSE(UiServices().AskFileName(true, ".aux", "Aux (*.aux)|*.aux", "", name));
  SetDialogsSuppressed(false);

  FinalizeUiWidgets();
  EXPECT_EQ(GetMessageDialogBackend(), nullptr);
  EXPECT_EQ(DefaultDisplayMode(), dmInContainer);
  // Leave the process as the other tests of this binary expect it.
  SetUiServices(&before);
  SetMainQueueWakeup(nullptr);
  SetDefaultDisplayMode(defaultMode);
}

}  // namespace
