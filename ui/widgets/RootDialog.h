// Base of the program's dialogs: unit placeholders filled in the designed texts, the case a
// dialog shows, and the standard size of single-grid list windows.
#pragma once

#include <string>
#include <vector>

#include "ui/widgets/RootForm.h"

class QFileDialog;
class TKsObject;

class TRootDialogForm : public TRootDialogNonKsForm {
  Q_OBJECT
 public:
  explicit TRootDialogForm(QWidget* owner = nullptr);
  // The form base's second phase, then the texts of the finished form are converted.
  void AfterConstruction() override;

  // The case container the dialog shows; none in the base.
  virtual TKsObject* GetDataModel() { return nullptr; }
  // Two thirds of the main window's width and a third of its height, unless the active
  // form is maximized.
  void SetDimensionsForSingleStringGridForm();

  static std::string ConvertCaptionText(const std::string& text);
  static void ConvertCaptionStrings(std::vector<std::string>& strings);
  // Caption, texts of labels, check boxes, group boxes, tab pages and radio buttons, and
  // every control's hint.
  void ConvertFormTexts();
};

// For a save dialog's type change: the default extension becomes ext and the name in the
// dialog's name field gets ".ext" (lower case) in place of its extension.
void SetSaveDialogFileExt(QFileDialog* dialog, const std::string& ext);
