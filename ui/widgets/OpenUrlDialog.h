// The dialog in which the user names a help location ("Open URL"), and the start-up hook that
// passes windows' help requests (F1) to the help pages.
#pragma once

#include "ui/widgets/RootForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmOpenURL : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  explicit TfrmOpenURL(QWidget* owner);

  // The browse button chooses a folder instead of a file.
  bool ByFolder() const { return FByFolder; }
  void SetByFolder(bool value) { FByFolder = value; }
  // Runs the browse button's chooser; the choice replaces the address, a cancel keeps it.
  void Browse();

  QLabel* labInstruction = nullptr;
  QLabel* labOpen = nullptr;
  QLineEdit* edURL = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnBrowse = nullptr;

 private:
  bool FByFolder = false;
};

// Installs the help location dialog and the F1 hook: a help request of a window goes to the
// help page of the nearest widget (from the focused one outwards) whose "helpContext"
// property is set. Once, at start-up, after the application object exists.
void RegisterHelpViewer();
