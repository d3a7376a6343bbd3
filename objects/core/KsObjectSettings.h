// Process-wide settings of the object model, the field-replacement registry and lists of
// objects by class. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

// The object model's settings, one record in the object context (KsObjectContext.h).
struct TKsObjectSettings {
  // While set (the default), refused field writes are reported in message dialogs; readers that
  // apply many records clear it meanwhile.
  bool ShowPutDataMessages = true;
  // In change mode the data model grants the same edit permission as in present mode.
  bool AllowEditingInChangeMode = true;
  // "Show Present|Base in Difference and Change Mode".
  bool DifferenceFlowsShowBothPresentBase = false;
  // Auxiliary files are written with the data model in change mode.
  bool WriteAuxFilesInChangeMode = false;
  // The key kind written to auxiliary files and shown by the object identity field.
  TAuxDataKeyTypes KeyIdentifierTypeForWriting = adktPrimary;
  // File-format field lists begin with the keys of KeyIdentifierTypeForWriting.
  bool FileFormatFieldsUseKeyIdentifierType = false;
  // Fields are named by their registered variable names.
  bool UseNewVariableNames = false;
  // Objects are shown only when their data maintainer (or an ancestor) is marked for display.
  bool UseDataMaintainerFiltering = false;
  // Base-case objects without present maintainer or group pass the maintainer display filter.
  bool PassWithoutDataMaintainer = true;
  // Field reads pass through the field-replacement registry.
  bool FieldReplacementActive = false;
};
// The settings of the context in force (main thread).
TKsObjectSettings& KsSettings();

// What the grid exports keep between two exports to a spreadsheet program: the program's
// automation session (opaque here; the export layer decides what it holds), the last workbook
// and worksheet written and whether the next export starts a new sheet.
struct TSpreadsheetExportState {
  std::shared_ptr<void> Application;
  std::shared_ptr<void> Document;  // the office spreadsheet program keeps a document session too
  std::string LastWorkbookName;
  std::string LastWorksheetName;
  bool StartNewSheet = false;
  void Clear() { *this = TSpreadsheetExportState{}; }
};
// The spreadsheet application's and the office spreadsheet program's export state.
TSpreadsheetExportState& SpreadsheetExportState();
TSpreadsheetExportState& OfficeSpreadsheetExportState();

struct TSGFieldReplacementRecord {
  TKsObjectClass theClass = nullptr;
  TSGFieldType theField = 0;
  std::int32_t theBusloc = 0;
  friend auto operator<=>(const TSGFieldReplacementRecord&, const TSGFieldReplacementRecord&) = default;
};
struct TSGFieldReplacerRecord {
  TSGFieldType theField = 0;
  std::int32_t theBusloc = 0;
};
struct TSGFieldLocMetaRecord {
  TSGFieldType theField = 0;
  std::int32_t theBusloc = 0;
  TMetaType theMeta = mtNone;
  friend auto operator<=>(const TSGFieldLocMetaRecord&, const TSGFieldLocMetaRecord&) = default;
};
struct TSGFieldsUsedInObjects {
  TSGFieldType theField = 0;
  std::int32_t theBusloc = 0;
  TKsObjectClass theFieldClass = nullptr;
};

// Adds (class, field from, location from) -> (field to, location to) unless the key is
// already registered (the first registration stays).
void RegisterFieldReplacement(TKsObjectClass cls, TSGFieldType fieldFrom, TSGFieldType fieldTo,
                              std::int32_t locationFrom, std::int32_t locationTo);
// Rewrites field and location when the switch is on and exactly (class, field, location) is
// registered; a registration for a base class does not apply to derived classes.
void ApplyFieldReplacement(TKsObjectClass cls, TSGFieldType& field, std::int32_t& location);
// Forgets every registration (the end of the unit; tests).
void ClearFieldReplacements();

// Objects grouped by class; the lists are owned, the objects are not.
class TListByClass : public std::map<TKsObjectClass, std::unique_ptr<std::vector<TKsObject*>>> {
 public:
  // The list of a class, created on first use.
  std::vector<TKsObject*>& ListFor(TKsObjectClass cls);
};
std::unique_ptr<TListByClass> CreateListByClass();

// Drops the field meta data kept for an object (the object is going away).
void ForgetFieldMetaData(const TKsObject* obj);
// Meta kinds by display name: "None", "Point Name", "Quality", "Data Source",
// "Previous Value", "Quality Source".
std::string_view MetaTypeDisplayName(TMetaType kind);
TMetaType FindMetaTypeValue(const std::string& TheString);
int StrToMetaDataKind(const std::string& name);
