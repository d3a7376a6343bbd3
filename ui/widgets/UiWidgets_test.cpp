#include "ui/widgets/UiWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectHelpers.h"
#include "objects/core/KsObjectServices.h"
#include "objects/core/KsObjectSettings.h"
#include "platform/MainQueue.h"
#include "platform/UiServices.h"
#include "ui/core/FormStyles.h"
#include "ui/core/MessageDialogs.h"
#include "ui/widgets/QtMessageDialogs.h"
#include "ui/widgets/QtObjectUi.h"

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

  // The object model's requests now reach real widgets.
  EXPECT_EQ(&ObjectUi(), &QtObjectUi());
  QLineEdit edit;
  SetFieldDescriptionHint(AsUiControl(&edit), "Per-unit voltage", nullptr, 3, 1);
  EXPECT_TRUE(edit.toolTip().contains("Per-unit voltage"));
  const TAuxDataKeyTypes keyType = KsSettings().KeyIdentifierTypeForWriting;
  KsSettings().KeyIdentifierTypeForWriting = adktPrimary;
  // The user picks the label choice in the key-identifier dialog.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&user] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    user.stop();
    for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
      if (r->text() == "Label (Use Primary if no label)") r->click();
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  user.start(5);
  ChooseKeyIdentifierType(true);
  EXPECT_EQ(KsSettings().KeyIdentifierTypeForWriting, adktLabel);
  KsSettings().KeyIdentifierTypeForWriting = keyType;

  FinalizeUiWidgets();
  EXPECT_NE(&ObjectUi(), &QtObjectUi());
  SetFieldDescriptionHint(AsUiControl(&edit), "Gone", nullptr, 3, 1);
  EXPECT_FALSE(edit.toolTip().contains("Gone"));
  EXPECT_EQ(GetMessageDialogBackend(), nullptr);
  EXPECT_EQ(DefaultDisplayMode(), dmInContainer);
  // Leave the process as the other tests of this binary expect it.
  SetUiServices(&before);
  SetMainQueueWakeup(nullptr);
  SetDefaultDisplayMode(defaultMode);
}

}  // namespace
