// Object data to outside targets: database tables of the MySQL dialect and spreadsheet
// workbooks (.xlsx files).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TKsDataSet;
class TKsGenericDataModel;

// Writes the objects into the table of the class (with "$" and the suffix when one is given),
// creating it when it does not exist; one row per object in a transaction. False with the
// failure shown to the user (not under automation) when there is no connection or a statement
// fails.
bool writeToSQLDataBase(TKsDataSet* db, TKsGenericDataModel* tempModel, TKsObjectClass theobjecttype,
                        const TSGFieldList* listOfFields, const std::vector<TKsObject*>& objectlist,
                        std::int32_t defdigits, std::int32_t defrod, std::string& errMsg,
                        const std::string& tableSuffix);
// The statements writeToSQLDataBase sends, for inspection: table creation and the insert with
// one "(?, ...)" group per object; values holds the bound values in order.
struct TKsSqlTableWrite {
  std::string TableName;
  std::string Create;
  std::string Insert;  // empty without objects
  std::vector<std::vector<std::string>> Texts;  // per object, per field: the value text
};
TKsSqlTableWrite BuildSQLTableWrite(TKsObjectClass theobjecttype, const TSGFieldList& listOfFields,
                                    const std::vector<TKsObject*>& objectlist, std::int32_t defdigits,
                                    std::int32_t defrod, const std::string& tableSuffix);

// ---- Workbooks
// Checks a workbook name as a spreadsheet program would take it: the extension (none: ".xlsx"
// is appended), a folder (none: the current one) that must exist. False with the reason.
bool CheckWorkbookFileName(std::string& fileName, std::string& errMsg);
// Writes the objects of a class into a new workbook file with one sheet: row 1 the column
// captions, then one row per object, every cell as text. The sheet is named by the class's
// object name unless a sheet name is given. listOfFields null: the model's file-format fields.
bool writeToExcel(TKsGenericDataModel* tempModel, TKsObjectClass theobjecttype, const TSGFieldList* listOfFields,
                  std::string& errMsg, const std::vector<TKsObject*>& objectlist, std::int32_t defdigits,
                  std::int32_t defrod, const TKsObject* AnObject, const std::string& workbookName,
                  const std::string& sheetName = std::string());
// The same in the layout of a named sheet: row 1 the class's object name upper-cased, row 2
// the column captions (header option "YES") or the variable names, then the objects.
bool writeToExcelSC(TKsGenericDataModel* tempModel, TKsObjectClass theobjecttype, const TSGFieldList* listOfFields,
                    std::string& errMsg, const std::vector<TKsObject*>& objectlist, std::int32_t defdigits,
                    std::int32_t defrod, const TKsObject* AnObject, const std::string& columnHeaderOption,
                    const std::string& workbookName, const std::string& sheetName);
// A table of texts as a workbook file with one sheet (what the send-to-spreadsheet command
// hands over in place of the clipboard).
bool WriteTableToWorkbook(const std::string& workbookName, const std::string& sheetName,
                          const std::vector<std::vector<std::string>>& rows, std::string& errMsg);

// ---- Default export field lists
class TExportDescription;
// The default fields of a class: pass 0 the whole list, 2 the model data (state values left
// out; more tells whether an optional field was written), 1 the operating state (optional
// fields left out). Variants: 0 standard, 1 transformers and switched shunts, 10 contingency
// analysis, 11 transient stability. subObjects is set for classes whose row has some.
void BuildDefaultFieldList(TKsGenericDataModel* model, TKsObjectClass cls, int variant, bool keyCompanions, int pass,
                           bool& more, std::unique_ptr<TSGFieldList>& fields,
                           std::unique_ptr<std::vector<TKsObjectClass>>& subObjects);
void GetDefaultFieldList(TKsGenericDataModel* model, TKsObjectClass cls, int variant, bool keyCompanions,
                         std::unique_ptr<TSGFieldList>& fields,
                         std::unique_ptr<std::vector<TKsObjectClass>>& subObjects);
void AddDataBlockWithFields(TExportDescription& description, TKsObjectClass cls, std::unique_ptr<TSGFieldList> fields,
                            std::unique_ptr<std::vector<TKsObjectClass>> subObjects, const std::string& filter);
void AddDefaultDataBlock(TKsGenericDataModel* model, TExportDescription& description, TKsObjectClass cls, int variant,
                         const std::string& filter);
// With split: a block of the model data and, when the class has optional fields, one of the
// operating state.
void AddDefaultDataBlockSplit(TKsGenericDataModel* model, TExportDescription& description, TKsObjectClass cls,
                              int variant, bool split, const std::string& filter);
// The blocks of a category (0 to 17) for the classes the model holds.
void AddDataBlocksForCategory(int category, TKsGenericDataModel* model, TExportDescription& description, bool split);
// How many owners an object of the class may have; the case installs its answer (the default
// answers -1). A row's owner entries gain the further owner positions 1 to count - 1.
using TDefaultListOwnerCount = int (*)(TKsObjectClass cls);
void SetDefaultListOwnerCount(TDefaultListOwnerCount query);  // null restores the default
// Writes the chosen categories (bit i: category i) of the model to an auxiliary file; nothing
// for an empty set.
bool WriteDefaultDataAuxFile(std::uint32_t categories, const std::string& fileName, TKsGenericDataModel* model,
                             std::string& errMsg);

// Opening a workbook in a running spreadsheet program for a caller that pastes into it. No
// such program is reached here: a blank name answers whether the caller already holds both
// the workbook and the sheet; any other name fails with "Unable to connect to Excel" (the
// send-to-spreadsheet command then writes the table with WriteTableToWorkbook instead).
bool openExcelForWriting(const std::string& WorkBookName, const std::string& WorkSheetName, bool haveWorkBook,
                         bool haveWorkSheet, bool& AppIsRunning, std::string& ErrMsg);
