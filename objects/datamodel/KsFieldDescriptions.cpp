// The field-description table of a model's classes: every class with its sub-object classes
// and, for each described field, its key role, variable names, kind, description and
// available values. It documents the vocabulary of auxiliary files.
#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/fields/FieldTypeTable.h"
#include "foundation/fields/VariableNameManager.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "objects/script/ScriptServices.h"
#include "platform/FileUtils.h"
#include "platform/OpenUrl.h"
#include "platform/UiServices.h"

namespace {
constexpr const char* kHeader =
    "Object Type\tSUBDATA Allowed\tKey/Required Fields\tVariable Name\tConcise Variable Name\tType of Variable\t"
    "Description\tAvailable Field List\t\tData Maintainer Support\tData Maintainer Inheritance";

const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

std::string Join(const std::vector<std::string>& columns) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) line += (i ? "\t" : "") + columns[i];
  return line;
}

// Position from 1 of the field among the keys, then among the extra keys after them; 0: none.
int KeyNumber(const TSGFieldTypeRecArray& keys, int count, const TSGFieldList* extra, const TSGFieldTypeBusLoc& f) {
  for (int k = 0; k < count && k < static_cast<int>(keys.size()); ++k)
    if (keys[static_cast<std::size_t>(k)].TheField == f.TheField && keys[static_cast<std::size_t>(k)].busloc == f.busloc)
      return k + 1;
  if (extra != nullptr)
    for (int x = 0; x < extra->Count(); ++x)
      if (extra->item(x)->TheField == f.TheField && extra->item(x)->busloc == f.busloc) return x + count + 1;
  return 0;
}

std::string KeyMark(const TKsObjectClassInfo& cls, const TSGFieldTypeBusLoc& f) {
  int np = 0, ns = 0;
  const TSGFieldTypeRecArray primary = cls.getKeyFields(np);
  const TSGFieldTypeRecArray secondary = cls.getKeyFieldsSecondary(ns);
  const std::unique_ptr<TSGFieldList> extra = cls.getExtraKeyFields();
  const int p = KeyNumber(primary, np, extra.get(), f);
  const int s = KeyNumber(secondary, ns, extra.get(), f);
  std::string mark;
  if (p > 0 || s > 0) {
    mark = "*";
    if (p > 0) mark += std::to_string(p);
    if (s > 0) mark += static_cast<char>(64 + s);
    mark += "*";
  } else if (const auto required = cls.RequiredFieldsThatAreNotKeys();
             required && required->findfield(f.TheField, f.busloc) >= 0) {
    mark = "**";
  }
  if (GetVariableNameManager().TryGetBaseCaseStorage(&cls, {f.TheField, f.busloc}) != bcfsNone) mark += "<";
  return mark;
}

std::string TypeWord(TKsObjectClass cls, const TSGFieldTypeBusLoc& f) {
  TSGFieldTypeType kind{};
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(cls, {f.TheField, f.busloc}, kind, units);
  switch (kind) {
    case SGFieldTypeSingle:
    case sgFieldTypeVector:
      return "Real";
    case SGFieldTypeInteger:
      return "Integer";
    case SGFieldTypeString:
    case SGFieldTypeSingleComplexMag:
      return "String";
    default:
      return {};
  }
}

std::string SupportWord(TDataMaintainerSupport support) {
  switch (support) {
    case dmsupNo:
      return "No";
    case dmsupYes:
      return "Yes";
    case dmsupYesClassAlwaysInherit:
      return "InheritAlways";
  }
  return {};
}

void AppendClass(const TKsObjectClassInfo& cls, std::vector<std::string>& lines, bool quoted) {
  TSGFieldList fields;
  const std::string note = cls.sgGetFieldDescriptionFieldList(fields);
  std::string help = cls.GetDataMaintainerHelpExplanation();
  if (!help.empty()) help.pop_back();
  lines.push_back(Join({cls.objectName(), "", "", note, "", "", "", "", "", SupportWord(cls.DataMaintainerSupport()),
                        help + cls.SpecialObjectAlwaysGetDataMaintainerHelpExplanation()}));
  for (TKsObjectClass sub : cls.SubObjectClasses()) lines.push_back(Join({"", KsObjectNameOf(sub)}));
  fields.Sort(CompareSGFieldTypeBusLocByName);
  const auto q = [quoted](const std::string& text) { return quoted ? "'" + text + "'" : text; };
  for (int i = 0; i < fields.Count(); ++i) {
    const TSGFieldTypeBusLoc& f = *fields.item(i);
    const std::int32_t maxLoc = cls.sgGetFieldDescriptionMaxBusLoc(f.TheField);
    if (maxLoc != -1 && f.busloc > maxLoc) continue;
    const std::string description = cls.sgGetFieldDescription(f.TheField, f.busloc);
    if (description.empty()) continue;
    std::string name(SGFieldTypeInfo(f.TheField).VariableName);
    if (f.busloc > 0) name += ":" + std::to_string(f.busloc);
    std::string concise;
    if (!GetVariableNameManager().TryGetVariableName(&cls, {f.TheField, f.busloc}, concise)) concise.clear();
    std::int32_t availMax = 0;
    lines.push_back(Join({"", "", KeyMark(cls, f), name, concise, TypeWord(&cls, f), q(description),
                          q(cls.SGGetFieldAvail(f.TheField, f.busloc, availMax, nullptr))}));
  }
}
}  // namespace

void TKsDataModelClassInfo::GetListOfObjectFieldDescriptions(std::vector<std::string>& lines, bool quoted) const {
  lines.push_back(kHeader);
  std::vector<TKsObjectClass> classes;
  GetListOfSupportedObjectClasses(classes);
  std::stable_sort(classes.begin(), classes.end(),
                   [](TKsObjectClass a, TKsObjectClass b) { return CompareClassesByName(a, b) < 0; });
  for (TKsObjectClass cls : classes) AppendClass(Info(cls), lines, quoted);
}

bool TKsDataModelClassInfo::ExportingObjectFieldDescriptions(TTextFile& file) const {
  std::vector<std::string> lines;
  GetListOfObjectFieldDescriptions(lines, true);
  for (const std::string& line : lines)
    if (!file.WriteLn(line)) return false;
  return true;
}

bool TKsDataModelClassInfo::SendObjectFieldDescriptionsToExcel() const {
  std::vector<std::string> lines;
  GetListOfObjectFieldDescriptions(lines, false);
  std::string table;
  for (const std::string& line : lines) table += line + "\r\n";
  std::string error;
  if (TScriptSpreadsheetWriter writer = ScriptSpreadsheetWriter())
    writer("", "ObjectFields", "ObjectFields", table, error);
  return true;
}

void TKsDataModelClassInfo::OutputObjectFieldDescriptions(int destination) const {
  if (destination == 1) {
    SendObjectFieldDescriptionsToExcel();
    return;
  }
  if (destination != 0) return;
  std::string name;
  if (!UiServices().AskFileName(true, ".txt", "Text file (*.txt)|*.txt", "Exporting Object Field Descriptions", name))
    return;
  if (FileExists(name) && ShowMessageDialog(GetMSGCaption("KsDataModel", "KsT_Msg_Fileexistsoverwrite"), mtWarning,
                                            mbYes | mbNo, 0, mrYes, false) != mrYes)
    return;
  TTextFile file;
  file.Assign(name);
  if (!file.Rewrite()) {
    ShowMessageDialog("Error writing field descriptions file: cannot create " + name, mtError, mbOK, 0, mrOk, false);
    return;
  }
  const bool written = ExportingObjectFieldDescriptions(file);
  const bool closed = file.Close();
  if (!written || !closed)
    ShowMessageDialog("Error writing field descriptions file: cannot write " + name, mtError, mbOK, 0, mrOk, false);
  if (ShowMessageDialog(GetMSGCaption("KsDataModel", "KsT_Msg_Wouldyouliketoopenthisfilenow"), mtConfirmation,
                        mbYes | mbNo, 0, mrNo, false) == mrYes)
    OpenUrl(ExpandFileName(name));
}
