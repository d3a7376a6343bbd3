// Small shared windows: the stay-on-top progress window, the confirmation shown when cut
// one-line objects carry power-system records, and the folder chooser.
#pragma once

#include <string>

#include "ui/widgets/RootDialog.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrmShowProgress : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  // The caller shows it (not modally), advances it and closes it; closing frees it.
  TfrmShowProgress(QWidget* owner, bool ShowBar, const std::string& FormCaption, const std::string& Description,
                   int Min, int Max, int Step, int IniPos);

  // Advances the bar, starting again from the minimum when it would pass the maximum.
  void Step(int NumSteps);
  void SetDescription(const std::string& desc);
  int Position() const;

  QFrame* panTop = nullptr;
  QLabel* description = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QFrame* Panel3 = nullptr;
  QFrame* Panel4 = nullptr;
  int IntermediateSteps = 0;
  int StepSize = 1;
};

// Creates the progress window.
TfrmShowProgress* CreatefrmShowProgress(QWidget* owner, bool ShowBar, const std::string& FormCaption,
                                        const std::string& Description, int Min, int Max, int Step, int IniPos);

// "Confirm": delete the cut objects and their records (mrYes), the objects only (mrNo, the
// default), always the objects only (mrOk), or cancel.
class TConfirm2 : public TRootDialogForm {
  Q_OBJECT
 public:
  explicit TConfirm2(QWidget* owner);
  static constexpr int HelpContext = 1205;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* objectrecord = nullptr;
  QPushButton* onlyobject = nullptr;
  QPushButton* Always = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;
};

// The folder chooser: true with the chosen folder; false (folder empty) when cancelled.
bool BrowseForFolder(const std::string& Title, const std::string& InitialFolder, const std::string& Root,
                     bool ShowStatus, std::string& Folder);
// The chosen folder, or StartFolder unchanged when the chooser is cancelled.
std::string BrowseForFolderOrKeep(QWidget* ownerDialog, const std::string& StartFolder);
