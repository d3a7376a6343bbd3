// What the general script commands need of layers above them (the main window, sorting,
// one-line windows, data views, spreadsheets, the field dialog, distributed computing). Each
// is installed by its layer at start-up; until then the command does the least: nothing is
// sorted, cut, shown or sent, and no password is accepted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "platform/MainQueue.h"

class TKsGenericDataModel;

// The window that receives the commands' requests (ExitProgram posts 1154 to it); 0: none.
constexpr std::uint32_t KsMsgExitProgramRequest = 1154;
void SetScriptMainWindow(HWND window);
HWND ScriptMainWindow();

// A sort order made from a sort field list ("BusNum:+, BusName:-").
class IScriptSortOrder {
 public:
  virtual ~IScriptSortOrder() = default;
  virtual void Sort(std::vector<TKsObject*>& list) const = 0;
};
// Null with an error text when the list does not parse.
using TScriptSortParser = std::unique_ptr<IScriptSortOrder> (*)(const std::string& text, TKsObjectClass cls,
                                                               char delimiter, std::string& errorText);
void SetScriptSortParser(TScriptSortParser parser);
TScriptSortParser ScriptSortParser();

// One-line windows: their models cut display objects; the case relinks every window after a
// deletion.
class IScriptOnelineModels {
 public:
  virtual ~IScriptOnelineModels() = default;
  virtual bool IsOnelineModel(const TKsGenericDataModel& model) const = 0;
  virtual bool IsDisplayObjectClass(TKsObjectClass cls) const = 0;
  // Makes the objects the window's selection and cuts them; false when the window refuses.
  virtual bool CutObjects(TKsGenericDataModel& model, const std::vector<TKsObject*>& objects) = 0;
  virtual void RelinkAllWindows() = 0;
};
void SetScriptOnelineModels(IScriptOnelineModels* models);
IScriptOnelineModels* ScriptOnelineModels();

// Data views and their grid customisations.
class IScriptDataViews {
 public:
  virtual ~IScriptDataViews() = default;
  // The customisation a name gives (the forms tried in turn by the caller); null: none.
  virtual TKsObject* FindCustomisation(TKsGenericDataModel* model, const std::string& name) = 0;
  virtual TKsObjectClass CustomisationObjectClass(const TKsObject& customisation) const = 0;
  // Brings an open data view to the front (or opens one) on the object.
  virtual void ShowObjectDataView(TKsObject& object, TKsObject* customisation) = 0;
};
void SetScriptDataViews(IScriptDataViews* views);
IScriptDataViews* ScriptDataViews();

// A tab-separated table put into a spreadsheet workbook and sheet (empty: the default sheet
// name); false with a text when the spreadsheet cannot be opened.
using TScriptSpreadsheetWriter = bool (*)(const std::string& workbook, const std::string& worksheet,
                                          const std::string& defaultSheet, const std::string& table,
                                          std::string& errorText);
void SetScriptSpreadsheetWriter(TScriptSpreadsheetWriter writer);
TScriptSpreadsheetWriter ScriptSpreadsheetWriter();

// The modal dialog in which the user edits chosen fields of one object.
struct TScriptFieldsDialogRequest {
  TKsGenericDataModel* Model = nullptr;
  TKsObject* Object = nullptr;
  const TSGFieldList* Fields = nullptr;
  const std::vector<std::string>* LabelCaptions = nullptr;
  std::string Caption;
  std::string Explanation;
  const std::vector<int>* ColBreaks = nullptr;
  const std::vector<int>* RowBreaks = nullptr;
  const std::vector<int>* TabBreaks = nullptr;
  const std::vector<std::string>* ColCaptions = nullptr;
  const std::vector<std::string>* RowCaptions = nullptr;
  const std::vector<std::string>* TabCaptions = nullptr;
};
using TScriptFieldsDialog = void (*)(const TScriptFieldsDialogRequest& request);
void SetScriptFieldsDialog(TScriptFieldsDialog dialog);
TScriptFieldsDialog ScriptFieldsDialog();

// The master-password check of distributed computing; without one every password is refused.
using TScriptPasswordCheck = bool (*)(const std::string& password);
void SetScriptPasswordCheck(TScriptPasswordCheck check);
TScriptPasswordCheck ScriptPasswordCheck();

// Removes every installed service (program end, tests).
void ResetScriptServices();
