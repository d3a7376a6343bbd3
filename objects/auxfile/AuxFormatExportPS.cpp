#include "objects/auxfile/AuxFormatExportPS.h"

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "objects/auxfile/DataBaseConnection.h"
#include "objects/core/KsFieldListText.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

TSGFieldTypeType KindOf(TSGFieldType field) {
  if (field < SGFieldTypeMin || field > SGFieldTypeMax) return SGFieldTypeString;
  return SGFieldTypeInfo(field).FieldTypeType;
}

std::string ColumnType(TSGFieldType field) {
  switch (KindOf(field)) {
    case SGFieldTypeSingle:
      return "FLOAT";
    case SGFieldTypeInteger:
      return "INTEGER";
    default:
      return "VARCHAR(512)";
  }
}

int Digits(const TSGFieldTypeBusLoc& f, int def) { return f.digits >= 0 ? f.digits : def; }
int Decimals(const TSGFieldTypeBusLoc& f, int def) { return f.rod >= 0 ? f.rod : def; }

// The bound value of one field of an object: a real, an integer rounded half to even, or the
// trimmed text. A value that is not finite is stored as NULL.
TKsSqlValue FieldValue(const TKsObject& obj, const TSGFieldTypeBusLoc& f, int defdigits, int defrod) {
  const TSGFieldTypeType kind = KindOf(f.TheField);
  if (kind == SGFieldTypeSingle || kind == SGFieldTypeInteger) {
    bool valid = true;
    const double v = obj.SGGetValueObj(f.TheField, f.busloc, obj.GetOutputType(), valid);
    if (!std::isfinite(v)) return std::monostate{};
    if (kind == SGFieldTypeSingle) return v;
    const double r = std::nearbyint(v);
    if (r < -9.2e18 || r > 9.2e18) return std::monostate{};
    return static_cast<std::int64_t>(r);
  }
  return Trim(obj.SGGetFieldObj(f.TheField, f.busloc, defdigits, defrod));
}

std::string ValueText(const TKsSqlValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return {};
}

void ShowUnlessAutomated(const std::string& text) {
  ShowMessageDialog(text, mtInformation, mbOK, 0, mrOk, true);
}

// ---- Workbooks
struct TWorkbookClose {
  void operator()(lxw_workbook* wb) const {
    if (wb != nullptr) workbook_close(wb);
  }
};

// Sheet names are at most 31 characters and may not hold []:*?/\ .
std::string SheetNameOf(const std::string& name) {
  std::string s;
  for (char c : name)
    if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) s += c;
  s = Trim(s);
  if (s.size() > 31) s.resize(31);
  return s.empty() ? std::string("Default") : s;
}

bool WriteRows(const std::string& fileName, const std::string& sheetName,
               const std::vector<std::vector<std::string>>& rows, std::string& errMsg) {
  std::unique_ptr<lxw_workbook, TWorkbookClose> wb(workbook_new(fileName.c_str()));
  if (!wb) {
    errMsg = "Unable to create the workbook " + fileName;
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb.get(), SheetNameOf(sheetName).c_str());
  if (ws == nullptr) {
    errMsg = "Unable to add the worksheet " + sheetName;
    return false;
  }
  // The sheet's limits: rows and columns beyond them are not written.
  const std::size_t maxRows = std::min<std::size_t>(rows.size(), LXW_ROW_MAX);
  for (std::size_t r = 0; r < maxRows; ++r)
    for (std::size_t c = 0; c < rows[r].size() && c < LXW_COL_MAX; ++c)
      worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), rows[r][c].c_str(), nullptr);
  const lxw_error err = workbook_close(wb.release());
  if (err != LXW_NO_ERROR) {
    errMsg = std::string("Unable to write the workbook: ") + lxw_strerror(err);
    return false;
  }
  return true;
}

std::unique_ptr<TSGFieldList> FieldsFor(TKsGenericDataModel* model, TKsObjectClass cls, const TSGFieldList* given,
                                        const std::vector<TKsObject*>& objects, const TSGFieldList*& use) {
  use = given;
  if (given != nullptr) return nullptr;
  auto made = std::make_unique<TSGFieldList>();
  if (model != nullptr)
    model->addFileFormatFieldsForClass(cls, *made, &objects);
  else
    Info(cls).addFileFormatFields(*made);
  use = made.get();
  return made;
}

void AppendObjectRows(const TSGFieldList& fields, const std::vector<TKsObject*>& objects, int defdigits, int defrod,
                      std::vector<std::vector<std::string>>& rows) {
  for (const TKsObject* obj : objects) {
    std::vector<std::string> row;
    for (int j = 0; j < fields.Count(); ++j) {
      const TSGFieldTypeBusLoc& f = *fields.item(j);
      row.push_back(Trim(obj->SGGetField(f.TheField, f.busloc, Digits(f, defdigits), Decimals(f, defrod))));
    }
    rows.push_back(std::move(row));
  }
}
}  // namespace

TKsSqlTableWrite BuildSQLTableWrite(TKsObjectClass theobjecttype, const TSGFieldList& listOfFields,
                                    const std::vector<TKsObject*>& objectlist, std::int32_t defdigits,
                                    std::int32_t defrod, const std::string& tableSuffix) {
  TKsSqlTableWrite w;
  w.TableName = Trim(tableSuffix.empty() ? KsObjectNameOf(theobjecttype)
                                         : KsObjectNameOf(theobjecttype) + "$" + tableSuffix);
  std::string columns;
  std::string create = "CREATE TABLE IF NOT EXISTS " + SqlIdentifier(w.TableName) +
                       " (`id_subscript` INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY";
  std::string group = "(";
  for (int j = 0; j < listOfFields.Count(); ++j) {
    const TSGFieldTypeBusLoc& f = *listOfFields.item(j);
    const std::string column = SqlIdentifier(GetFieldVariableNameOfClass(theobjecttype, f.TheField, f.busloc));
    create += ", " + column + " " + ColumnType(f.TheField);
    columns += (j > 0 ? ", " : "") + column;
    group += j > 0 ? ", ?" : "?";
  }
  group += ")";
  w.Create = create + ")";
  if (!objectlist.empty() && listOfFields.Count() > 0) {
    w.Insert = "INSERT INTO " + SqlIdentifier(w.TableName) + " (" + columns + ") VALUES ";
    for (std::size_t i = 0; i < objectlist.size(); ++i) w.Insert += (i > 0 ? ", " : "") + group;
  }
  for (const TKsObject* obj : objectlist) {
    std::vector<std::string> texts;
    for (int j = 0; j < listOfFields.Count(); ++j)
      texts.push_back(ValueText(FieldValue(*obj, *listOfFields.item(j), defdigits, defrod)));
    w.Texts.push_back(std::move(texts));
  }
  return w;
}

bool writeToSQLDataBase(TKsDataSet* db, TKsGenericDataModel* /*tempModel*/, TKsObjectClass theobjecttype,
                        const TSGFieldList* listOfFields, const std::vector<TKsObject*>& objectlist,
                        std::int32_t defdigits, std::int32_t defrod, std::string& errMsg,
                        const std::string& tableSuffix) {
  if (db == nullptr) {
    errMsg = "Error: Database not connected or data base has not been selected.";
    ShowUnlessAutomated(errMsg);
    return false;
  }
  TSGFieldList none;
  const TSGFieldList& fields = listOfFields ? *listOfFields : none;
  const TKsSqlTableWrite w = BuildSQLTableWrite(theobjecttype, fields, objectlist, defdigits, defrod, tableSuffix);
  try {
    db->Execute(w.Create);
    db->Execute("START TRANSACTION");
    if (!w.Insert.empty()) {
      std::vector<TKsSqlValue> values;
      values.reserve(objectlist.size() * static_cast<std::size_t>(fields.Count()));
      for (const TKsObject* obj : objectlist)
        for (int j = 0; j < fields.Count(); ++j) values.push_back(FieldValue(*obj, *fields.item(j), defdigits, defrod));
      db->Execute(w.Insert, values);
    }
    db->Execute("COMMIT");
  } catch (const std::exception& e) {
    errMsg = "Error writing table " + w.TableName + " " + e.what();
    ShowUnlessAutomated(errMsg);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
bool CheckWorkbookFileName(std::string& fileName, std::string& errMsg) {
  std::string name = Trim(fileName);
  if (name.empty()) {
    errMsg = "You must specify a valid Excel file extension (.xls, .xlsx, or .xlsm).";
    return false;
  }
  std::filesystem::path p(name);
  const std::string ext = UpperCase(p.extension().string());
  if (ext.empty()) {
    name += ".xlsx";
  } else if (ext == ".XLS" || ext == ".XLSM") {
    // The writer makes the present file format only.
    errMsg = "File cannot be named with " + p.extension().string() + " extension due to the version of Excel that is installed.";
    return false;
  } else if (ext != ".XLSX") {
    errMsg = "You must specify a valid Excel file extension (.xls, .xlsx, or .xlsm).";
    return false;
  }
  p = name;
  if (!p.has_parent_path()) {
    std::error_code ec;
    p = std::filesystem::current_path(ec) / p;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(p.parent_path(), ec)) {
    errMsg = "The specified directory does not exist.";
    return false;
  }
  fileName = p.string();
  return true;
}

bool WriteTableToWorkbook(const std::string& workbookName, const std::string& sheetName,
                          const std::vector<std::vector<std::string>>& rows, std::string& errMsg) {
  std::string name = workbookName;
  return CheckWorkbookFileName(name, errMsg) && WriteRows(name, sheetName, rows, errMsg);
}

bool writeToExcel(TKsGenericDataModel* tempModel, TKsObjectClass theobjecttype, const TSGFieldList* listOfFields,
                  std::string& errMsg, const std::vector<TKsObject*>& objectlist, std::int32_t defdigits,
                  std::int32_t defrod, const TKsObject* /*AnObject*/, const std::string& workbookName,
                  const std::string& sheetName) {
  if (theobjecttype == nullptr) return false;
  const TSGFieldList* fields = nullptr;
  const auto made = FieldsFor(tempModel, theobjecttype, listOfFields, objectlist, fields);
  std::vector<std::vector<std::string>> rows(1);
  for (int j = 0; j < fields->Count(); ++j)
    rows[0].push_back(Info(theobjecttype).SGGetColHeader(fields->item(j)->TheField, fields->item(j)->busloc));
  AppendObjectRows(*fields, objectlist, defdigits, defrod, rows);
  return WriteTableToWorkbook(workbookName, sheetName.empty() ? KsObjectNameOf(theobjecttype) : sheetName, rows,
                              errMsg);
}

bool writeToExcelSC(TKsGenericDataModel* tempModel, TKsObjectClass theobjecttype, const TSGFieldList* listOfFields,
                    std::string& errMsg, const std::vector<TKsObject*>& objectlist, std::int32_t defdigits,
                    std::int32_t defrod, const TKsObject* /*AnObject*/, const std::string& columnHeaderOption,
                    const std::string& workbookName, const std::string& sheetName) {
  if (theobjecttype == nullptr) return false;
  const TSGFieldList* fields = nullptr;
  const auto made = FieldsFor(tempModel, theobjecttype, listOfFields, objectlist, fields);
  const std::string objectName = UpperCase(KsObjectNameOf(theobjecttype));
  std::vector<std::vector<std::string>> rows(2);
  rows[0].push_back(objectName);
  const bool captions = UpperCase(Trim(columnHeaderOption)) == "YES";
  for (int j = 0; j < fields->Count(); ++j) {
    const TSGFieldTypeBusLoc& f = *fields->item(j);
    rows[1].push_back(captions ? Info(theobjecttype).SGGetColHeader(f.TheField, f.busloc)
                               : GetFieldVariableNameOfClass(theobjecttype, f.TheField, f.busloc));
  }
  AppendObjectRows(*fields, objectlist, defdigits, defrod, rows);
  return WriteTableToWorkbook(workbookName, Trim(sheetName).empty() ? objectName : sheetName, rows, errMsg);
}

bool openExcelForWriting(const std::string& WorkBookName, const std::string& /*WorkSheetName*/, bool haveWorkBook,
                         bool haveWorkSheet, bool& AppIsRunning, std::string& ErrMsg) {
  AppIsRunning = false;
  if (Trim(WorkBookName).empty()) return haveWorkBook && haveWorkSheet;
  ErrMsg = "Unable to connect to Excel";
  return false;
}
