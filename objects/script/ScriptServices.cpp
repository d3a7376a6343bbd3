#include "objects/script/ScriptServices.h"

namespace {
struct TServices {
  HWND MainWindow = 0;
  TScriptSortParser Sort = nullptr;
  IScriptOnelineModels* Oneline = nullptr;
  IScriptDataViews* DataViews = nullptr;
  TScriptSpreadsheetWriter Spreadsheet = nullptr;
  TScriptFieldsDialog FieldsDialog = nullptr;
  TScriptPasswordCheck Password = nullptr;
};
TServices& Services() {
  static TServices services;
  return services;
}
}  // namespace

void SetScriptMainWindow(HWND window) { Services().MainWindow = window; }
HWND ScriptMainWindow() { return Services().MainWindow; }
void SetScriptSortParser(TScriptSortParser parser) { Services().Sort = parser; }
TScriptSortParser ScriptSortParser() { return Services().Sort; }
void SetScriptOnelineModels(IScriptOnelineModels* models) { Services().Oneline = models; }
IScriptOnelineModels* ScriptOnelineModels() { return Services().Oneline; }
void SetScriptDataViews(IScriptDataViews* views) { Services().DataViews = views; }
IScriptDataViews* ScriptDataViews() { return Services().DataViews; }
void SetScriptSpreadsheetWriter(TScriptSpreadsheetWriter writer) { Services().Spreadsheet = writer; }
TScriptSpreadsheetWriter ScriptSpreadsheetWriter() { return Services().Spreadsheet; }
void SetScriptFieldsDialog(TScriptFieldsDialog dialog) { Services().FieldsDialog = dialog; }
TScriptFieldsDialog ScriptFieldsDialog() { return Services().FieldsDialog; }
void SetScriptPasswordCheck(TScriptPasswordCheck check) { Services().Password = check; }
TScriptPasswordCheck ScriptPasswordCheck() { return Services().Password; }
void ResetScriptServices() { Services() = TServices{}; }
