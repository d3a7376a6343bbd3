#include "objects/auxfile/AuxFormatExport.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/TextFileTokens.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/auxfile/AuxFileCustomDefs.h"
#include "objects/auxfile/AuxFormatExportPS.h"
#include "objects/auxfile/DataBaseConnection.h"
#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsRecordStream.h"
#include "objects/datamodel/KsDataModel.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"

namespace {
constexpr const char* kUnit = "AuxFormatExport";
std::string Log(const std::string& key) { return GetLOGCaption(kUnit, key); }
std::string Msg(const std::string& key) { return GetMSGCaption(kUnit, key); }

void AddLine(TCircularListBoxGeneric* messages, const std::string& text) {
  if (messages != nullptr) messages->Add(text, false);
}

TKsStandAloneConditionReader& ConditionReader() {
  static TKsStandAloneConditionReader reader = nullptr;
  return reader;
}
const TKsDataModelClassInfo*& CaseModelClass() {
  static const TKsDataModelClassInfo* cls = nullptr;
  return cls;
}
TKsLinkedObjectClassOf& LinkedClassOf() {
  static TKsLinkedObjectClassOf fn = nullptr;
  return fn;
}

const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

std::string DelimiterText(char32_t delim) { return std::string(1, static_cast<char>(delim == U',' ? ',' : ' ')); }

// ---- Fields of a description
using TDesc = TExportDescription;
std::string DescName(const TKsObject& o, std::int32_t, int, int) { return static_cast<const TDesc&>(o).Name; }
std::string DescDigits(const TKsObject& o, std::int32_t, int, int) {
  return IntToStrWidth(static_cast<const TDesc&>(o).defaultDigits, -1);
}
std::string DescRod(const TKsObject& o, std::int32_t, int, int) {
  return IntToStrWidth(static_cast<const TDesc&>(o).defaultRod, -1);
}
std::string Blank(const TKsObject&, std::int32_t, int, int) { return {}; }

constexpr TKsFieldRow kDescriptionRows[] = {
    KsCustomField(ksfield::ExpDescName, "ExpDescName", SGFieldTypeString, &DescName),
    KsCustomField(ksfield::TotalDigits, "TotalDigits", SGFieldTypeInteger, &DescDigits),
    KsCustomField(ksfield::DecimalPlaces, "DecimalPlaces", SGFieldTypeInteger, &DescRod),
    KsCustomField(ksfield::CaseInfoAuxDataFormat, "CaseInfoAuxDataFormat", SGFieldTypeString, &Blank),
};

// ---- Fields of a block
using TBlock = TDataBlockDescription;
std::string BlockType(const TKsObject& o, std::int32_t, int, int) { return static_cast<const TBlock&>(o).ObjectTypeText(); }
std::string BlockFilter(const TKsObject& o, std::int32_t, int, int) {
  return static_cast<const TBlock&>(o).FilterNameText();
}
bool PutBlockFilter(TKsObject& o, std::int32_t, const std::string& text) {
  return static_cast<TBlock&>(o).SetDBD_FilterName(text);
}
constexpr TKsFieldRow kBlockRows[] = {
    KsCustomField(ksfield::ObjectType, "ObjectType", SGFieldTypeString, &BlockType),
    KsCustomField(ksfield::FilterName, "FilterName", SGFieldTypeString, &BlockFilter, nullptr, &PutBlockFilter)
        .Auth(1000)
        .AnswerPut(),
};

// Lines of a SUBDATA block as a line source for the statement grammar. The block's end line
// reads as the end of the text, so that a block line that never completes cannot swallow the
// records after its SUBDATA block.
class TSubDataLines final : public TAuxLineSource {
 public:
  explicit TSubDataLines(IKsAuxLineReader& reader) : reader_(reader) {}
  bool ReadRawLine(std::string& line) override {
    if (ended_) return false;
    if (!reader_.ReadNextNonCommentLine(line)) {
      ended_ = true;
      return false;
    }
    if (UpperCase(Trim(line)).substr(0, 10) == "</SUBDATA>") {
      ended_ = sawEndLine_ = true;
      line.clear();
      return false;
    }
    return true;
  }
  bool AtEnd() override { return ended_; }
  bool SawEndLine() const { return sawEndLine_; }

 private:
  IKsAuxLineReader& reader_;
  bool ended_ = false;
  bool sawEndLine_ = false;
};

std::string UnquoteDoubled(const std::string& inner) {
  std::string out;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return out;
}

// The filter text of a block read from a file: mode and stored name.
void InterpretFilterText(TKsObjectClass cls, const std::string& text, TAuxDataFilterMethod& mode, std::string& name) {
  std::string identifier;
  name.clear();
  if (GetDeviceWhoAmIFromString(text, identifier)) {
    mode = auxdatafilterSTANDARD;
    return;
  }
  TKsObject* filter = nullptr;
  if (ParseScriptFilterArgument(cls, text, filter, mode)) {
    if (filter != nullptr) name = CustomMonitorServices().FilterName(*filter, cls);
    return;
  }
  std::string normalised;
  if (ReadStandAloneCondition(cls, text, normalised)) {
    mode = auxdatafilterSTANDARD;
    name = normalised;
    return;
  }
  mode = auxdatafilterNONE;
}

// Keeps the working directory of the caller whatever a write does meanwhile.
class TKeepCurrentDirectory {
 public:
  TKeepCurrentDirectory() { dir_ = std::filesystem::current_path(ec_); }
  ~TKeepCurrentDirectory() {
    if (ec_) return;
    std::error_code ec;
    std::filesystem::current_path(dir_, ec);
  }
  TKeepCurrentDirectory(const TKeepCurrentDirectory&) = delete;
  TKeepCurrentDirectory& operator=(const TKeepCurrentDirectory&) = delete;

 private:
  std::filesystem::path dir_;
  std::error_code ec_;
};

// ---- The case's descriptions as an object family of the case model
void ListCaseFormats(TKsDataModel& model, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
  for (auto& d : model.AuxFileExportFormatsPS) list.push_back(d.get());
}
TKsObject* FindCaseFormat(TKsDataModel& model, const TKsKeyLookup& k) {
  const std::string name = Trim(k.Key(1));
  if (name.empty()) return nullptr;
  if (TExportDescription* found = model.FindAuxFileExportFormat(name)) return found;
  if (!k.MayCreate(model)) return nullptr;
  model.AuxFileExportFormatsPS.push_back(TExportDescription::Create(TAuxFileExportFormatPS::ClassObject, &model, name));
  k.created = true;
  return model.AuxFileExportFormatsPS.back().get();
}
bool DeleteCaseFormat(TKsDataModel& model, TKsObject& obj) {
  auto& list = model.AuxFileExportFormatsPS;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.get() == &obj; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

KS_CLASS_IMPL(TExportDescription, .Name = "ExportDescription", .Path = "Case Information", .Fields = kDescriptionRows,
              .Keys = KsKeys({ksfield::ExpDescName, 0}), .RowsOnly = true)
KS_CLASS_IMPL(TAuxFileExportFormatData, .Name = "AuxFileExportFormatData")
KS_CLASS_IMPL(TAuxFileExportFormatDisplay, .Name = "AuxFileExportFormatDisplay")
KS_CLASS_IMPL(TKMLExportFormatData, .Name = "KMLExportFormat")
KS_CLASS_IMPL(TAuxFileExportFormatPS)
KS_CLASS_IMPL(TDataBlockDescription, .Name = "DataBlockDescription", .Path = "Case Information", .Fields = kBlockRows,
              .RowsOnly = true)

void SetStandAloneConditionReader(TKsStandAloneConditionReader reader) { ConditionReader() = reader; }
TKsOwned<TCriteria> ReadStandAloneCondition(TKsObjectClass cls, const std::string& text, std::string& normalised) {
  normalised.clear();
  if (ConditionReader() == nullptr || cls == nullptr || Trim(text).empty()) return nullptr;
  return ConditionReader()(cls, text, normalised);
}
void SetCaseExportFormatModelClass(const TKsDataModelClassInfo* modelClass) { CaseModelClass() = modelClass; }
void SetLinkedObjectClassOf(TKsLinkedObjectClassOf fn) { LinkedClassOf() = fn; }

// ---------------------------------------------------------------------------------------
std::vector<TKsObjectClass> TExportDescription::TClass::SubObjectClasses() const {
  return {&TDataBlockDescription::ClassObject};
}
TSubObjectClassKind TExportDescription::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TDataBlockDescription::ClassObject ? socRequired : socOptional;
}
TKsObjectClass TKMLExportFormatData::TClass::ReturnObjectClassToUseWhenReadingFromAux(TKsObjectClass cls) const {
  TKsObjectClass linked = LinkedClassOf() ? LinkedClassOf()(cls) : nullptr;
  return linked ? linked : cls;
}
const TKsDataModelClassInfo* TAuxFileExportFormatPS::TClass::getDataModelClass() const {
  return CaseModelClass() ? CaseModelClass() : &TKsDataModel::ClassObject;
}

TExportDescription::~TExportDescription() { DataBlocks.clear(); }

void TExportDescription::CreateExportDescription(TKsGenericDataModel* model, const std::string& name) {
  MyDataModel = model;
  Name = name;
  DataBlocks.clear();
  defaultRod = 6;
  defaultDigits = 12;
}

TKsOwned<TExportDescription> TExportDescription::Create(const TClass& cls, TKsGenericDataModel* model,
                                                        const std::string& name) {
  TKsOwned<TKsObject> obj(cls.CreateObject().release());
  auto* d = KsDynCast<TExportDescription>(obj.get());
  if (d == nullptr) return nullptr;
  obj.release();
  TKsOwned<TExportDescription> result(d);
  result->CreateExportDescription(model, name);
  return result;
}

bool TExportDescription::WriteData(TKsGenericDataModel* themodel, const std::string& filename, int filetype,
                                   std::string& errMsg, const std::vector<std::string>* WarningMessages,
                                   const TListByClass* ListByClass) const {
  bool result = true;
  for (const auto& block : DataBlocks)
    if (!block->WriteData(themodel, filename, filetype, errMsg, defaultDigits, defaultRod, WarningMessages, ListByClass))
      result = false;
  return result;
}

void TExportDescription::getListOfFiltersUsed(std::vector<TKsObject*>& theList) const {
  for (const auto& block : DataBlocks) {
    if (block->filterType != auxdatafilterSTANDARD || block->DBD_filterName.empty()) continue;
    TKsObject* filter = CustomMonitorServices().FindFilter(block->objecttype, block->DBD_filterName);
    if (filter != nullptr && std::find(theList.begin(), theList.end(), filter) == theList.end())
      theList.push_back(filter);
  }
}

bool TExportDescription::ContainsDataBlocksWithSubdata() const {
  return std::any_of(DataBlocks.begin(), DataBlocks.end(), [](const auto& b) { return !b->SubDataList->empty(); });
}

void TExportDescription::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                         int indent) const {
  if (subClass != &TDataBlockDescription::ClassObject || DataBlocks.empty()) return;
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  writer.WriteLine(pad + "<SUBDATA " + TDataBlockDescription::ClassObject.objectName() + ">");
  for (const auto& block : DataBlocks)
    writer.WriteLine(pad + pad + TDataBlockDescription::GetDataBlockDescriptionAsString(block.get(), delimiter));
  writer.WriteLine(pad + "</SUBDATA>");
}

bool TExportDescription::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TDataBlockDescription::ClassObject) return false;
  DataBlocks.clear();
  TSubDataLines lines(reader);
  std::string line;
  while (lines.ReadRawLine(line)) {
    if (AuxLineIsComment(line)) continue;
    auto block = TDataBlockDescription::ReadDataBlockDescriptionFromFile(
        lines, line, delimiter, Name, DescriptionClass().getDataModelClass(),
        ReadMessages ? ReadMessages : MessageLogList(), *this);
    if (block) DataBlocks.push_back(std::move(block));
  }
  return true;
}

void TExportDescription::Store(TKsRecordWriter& w) const {
  w.WriteByte(0);
  w.WriteString(Name);
  w.WriteInteger(defaultDigits);
  w.WriteInteger(defaultRod);
  w.WriteInteger(static_cast<std::int32_t>(DataBlocks.size()));
  for (const auto& block : DataBlocks) {
    w.WriteString(KsObjectNameOf(block->objecttype));
    w.WriteByte(block->filterType);
    w.WriteString(block->DBD_filterName);
    const TSGFieldList& fields = *block->FieldList;
    w.WriteInteger(fields.Count());
    for (int i = 0; i < fields.Count(); ++i) {
      const TSGFieldTypeBusLoc& f = *fields.item(i);
      w.WriteWord(static_cast<std::uint16_t>(f.TheField));
      w.WriteInteger(f.busloc);
      w.WriteInteger(f.digits);
      w.WriteInteger(f.rod);
    }
    if (w.Version() < KsFirstExportSubDataVersion) {
      w.WriteInteger(0);
    } else {
      w.WriteInteger(static_cast<std::int32_t>(block->SubDataList->size()));
      for (TKsObjectClass cls : *block->SubDataList) w.WriteUTF8String(KsObjectNameOf(cls));
    }
  }
}

TKsOwned<TExportDescription> TExportDescription::Load(const TClass& cls, TKsRecordReader& r, TKsGenericDataModel* ps,
                                                      bool AddToLog) {
  r.ReadByte();
  const std::string name = r.ReadString();
  TKsOwned<TExportDescription> d = Create(cls, ps, name);
  if (!d) return nullptr;
  d->defaultDigits = r.ReadInteger();
  d->defaultRod = r.ReadInteger();
  const TKsDataModelClassInfo* modelClass = cls.getDataModelClass();
  const auto lookup = [&](const std::string& className) -> TKsObjectClass {
    return modelClass ? modelClass->findKsObjectClassAsClassFunction(className, true) : nullptr;
  };
  // A block takes at least its class name, filter kind, filter name and two counts.
  const std::int64_t stringCount = r.UsesUTF8Strings() ? 4 : 2;
  const std::int32_t blocks = r.ReadCount32(2 * stringCount + 1 + 8);
  for (std::int32_t b = 0; b < blocks; ++b) {
    TKsObjectClass blockClass = lookup(r.ReadString());
    std::uint8_t kind = r.ReadByte();
    if (kind > auxdatafilterSTANDARDNoPreFilter) kind = auxdatafilterNONE;
    const std::string filterName = r.ReadString();
    auto fields = std::make_unique<TSGFieldList>();
    const std::int32_t count = r.ReadCount32(14);
    for (std::int32_t i = 0; i < count; ++i) {
      const TSGFieldType field = r.ReadWord();
      const std::int32_t location = r.ReadInteger();
      const std::int32_t digits = r.ReadInteger();
      const std::int32_t rod = r.ReadInteger();
      fields->addfield(field, location, digits, rod);
    }
    auto subData = std::make_unique<std::vector<TKsObjectClass>>();
    if (r.Version() < KsFirstExportSubDataVersion) {
      const std::int32_t stale = r.ReadInteger();
      if (stale > 0) {
        if (AddToLog)
          AddToMessageLog("Ignoring old AUX Export Format subdata classes.  This data is invalid and will be ignored.",
                          false);
        r.Skip(static_cast<std::int64_t>(stale) * 4);
      }
    } else {
      const std::int32_t subs = r.ReadCount32(4);
      for (std::int32_t i = 0; i < subs; ++i)
        if (TKsObjectClass sub = lookup(r.ReadUTF8String())) subData->push_back(sub);
    }
    d->DataBlocks.push_back(TDataBlockDescription::CreateFromParts(d.get(), ps, blockClass, std::move(fields),
                                                                   std::move(subData),
                                                                   static_cast<TAuxDataFilterMethod>(kind), filterName));
  }
  return d;
}

// ---------------------------------------------------------------------------------------
bool TDataBlockDescription::TClass::PutDataAllowBlanksClass(TSGFieldType field) const {
  return field == ksfield::FilterName || TKsObject::TClass::PutDataAllowBlanksClass(field);
}

TDataBlockDescription::~TDataBlockDescription() = default;

TDataBlockDescription* TDataBlockDescription::CreateBasicAndAddToFormat(
    TExportDescription& description, TKsObjectClass cls, std::unique_ptr<TSGFieldList> fields,
    std::unique_ptr<std::vector<TKsObjectClass>> subData, const std::string& filterName) {
  auto block = CreateFromParts(&description, description.MyDataModel, cls, std::move(fields), std::move(subData),
                               auxdatafilterNONE, "");
  block->SetDBD_FilterName(filterName);
  description.DataBlocks.push_back(std::move(block));
  return description.DataBlocks.back().get();
}

TKsOwned<TDataBlockDescription> TDataBlockDescription::CreateFromParts(
    TExportDescription* description, TKsGenericDataModel* model, TKsObjectClass cls,
    std::unique_ptr<TSGFieldList> fields, std::unique_ptr<std::vector<TKsObjectClass>> subData,
    TAuxDataFilterMethod mode, const std::string& filterName) {
  TKsOwned<TDataBlockDescription> block(new TDataBlockDescription());
  block->MyExportDescription = description;
  block->MyDataModel = model;
  block->objecttype = cls;
  if (fields) block->FieldList = std::move(fields);
  if (subData) block->SubDataList = std::move(subData);
  block->filterType = mode;
  block->DBD_filterName = filterName;
  return block;
}

TKsOwned<TDataBlockDescription> TDataBlockDescription::Clone() const {
  auto fields = std::make_unique<TSGFieldList>();
  for (int i = 0; i < FieldList->Count(); ++i) {
    const TSGFieldTypeBusLoc& f = *FieldList->item(i);
    fields->addfield(f.TheField, f.busloc, f.digits, f.rod);
  }
  return CreateFromParts(MyExportDescription, MyDataModel, objecttype, std::move(fields),
                         std::make_unique<std::vector<TKsObjectClass>>(*SubDataList), filterType, DBD_filterName);
}

bool TDataBlockDescription::SetDBD_FilterName(const std::string& DataString) {
  if (Trim(DataString).empty()) {
    filterType = auxdatafilterNONE;
    DBD_filterName.clear();
    return true;
  }
  std::string identifier;
  if (GetDeviceWhoAmIFromString(DataString, identifier)) {
    DBD_filterName.clear();
    filterType = auxdatafilterSTANDARD;
    return true;
  }
  TKsObject* filter = nullptr;
  TAuxDataFilterMethod mode = auxdatafilterNONE;
  if (ParseScriptFilterArgument(objecttype, DataString, filter, mode)) {
    filterType = mode;
    DBD_filterName = filter ? CustomMonitorServices().FilterName(*filter, objecttype) : std::string();
    return true;
  }
  std::string normalised;
  if (!ReadStandAloneCondition(objecttype, DataString, normalised)) return false;
  DBD_filterName = normalised;
  filterType = auxdatafilterSTANDARD;
  return true;
}

std::string TDataBlockDescription::GetDBD_FilterName() const {
  switch (filterType) {
    case auxdatafilterSELECTED:
      return "SELECTED";
    case auxdatafilterSTANDARD:
      return DBD_filterName.empty() ? std::string("AREAZONE") : DBD_filterName;
    case auxdatafilterSTANDARDNoPreFilter:
      return DBD_filterName;
    default:
      return {};
  }
}

std::string TDataBlockDescription::ObjectTypeText() const {
  if (objecttype == nullptr || objecttype == &TKsObject::ClassObject) return {};
  return KsObjectNamePrettyOf(objecttype);
}

std::string TDataBlockDescription::FilterNameText() const {
  if (objecttype == nullptr || objecttype == &TKsObject::ClassObject) return {};
  const std::string name = GetDBD_FilterName();
  return name.empty() ? std::string("All") : name;
}

std::string TDataBlockDescription::TableName() const {
  std::string name = KsObjectNameOf(objecttype);
  const std::string filter = GetDBD_FilterName();
  if (!filter.empty()) name += "$" + filter;
  return Trim(name);
}

std::string TDataBlockDescription::GetDataBlockDescriptionAsString(const TDataBlockDescription* block, char32_t delim) {
  if (block == nullptr) return {};
  const std::string d = DelimiterText(delim);
  std::string s = KsObjectNameOf(block->objecttype) + " [";
  const TSGFieldList& fields = *block->FieldList;
  for (int i = 0; i < fields.Count(); ++i) {
    const TSGFieldTypeBusLoc& f = *fields.item(i);
    const bool formatted = f.digits >= 0 || f.rod >= 0;
    if (i > 0) s += d;
    s += GetFieldVariableNameOfClassWithLocation(block->objecttype, f.TheField, f.busloc, formatted);
    if (formatted) s += ":" + IntToStrWidth(f.digits, -1) + ":" + IntToStrWidth(f.rod, -1);
  }
  s += "] [";
  for (std::size_t i = 0; i < block->SubDataList->size(); ++i) {
    if (i > 0) s += d;
    s += KsObjectNameOf((*block->SubDataList)[i]);
  }
  // Inner double quotes are doubled so that a condition holding one reads back whole.
  std::string filter;
  for (char c : block->GetDBD_FilterName()) {
    filter += c;
    if (c == '"') filter += c;
  }
  return s + "] \"" + filter + "\"";
}

TKsOwned<TDataBlockDescription> TDataBlockDescription::ReadDataBlockDescriptionFromFile(
    IKsAuxLineReader& reader, std::string& line, char32_t delimiter, const std::string& sourceName,
    const TKsDataModelClassInfo* modelClass, TCircularListBoxGeneric* messages, TExportDescription& description) {
  TSubDataLines ownLines(reader);
  // The SUBDATA reader hands its own line source; other callers get one over their reader.
  TAuxLineSource* source = dynamic_cast<TSubDataLines*>(&reader);
  if (source == nullptr) source = &ownLines;
  const auto blockError = [&](const std::string& detail) {
    AddLine(messages, Log("KsT_Log_ErrorreadingAuxFileExportFormatsubdata:1") + sourceName +
                          Log("KsT_Log_ErrorreadingAuxFileExportFormatsubdata:2"));
    AddLine(messages, " " + detail);
    line.clear();
    return TKsOwned<TDataBlockDescription>();
  };
  const auto endOfFile = [&]() {
    AddLine(messages, Log("KsT_Log_ErrorreadingAuxFileExportFormatsubdataEOFencounter:1") + sourceName +
                          Log("KsT_Log_ErrorreadingAuxFileExportFormatsubdataEOFencounter:2"));
    line.clear();
    return TKsOwned<TDataBlockDescription>();
  };

  line = Trim(line);
  if (line.empty() && !ReadNextNonCommentLine(source, line)) return endOfFile();

  const char delim = delimiter == U',' ? ',' : ' ';
  TKsObjectClass cls = nullptr;
  bool classRead = false;
  std::unique_ptr<TSGFieldList> fields;
  std::unique_ptr<std::vector<TKsObjectClass>> subData;
  bool filterRead = false;
  TAuxDataFilterMethod mode = auxdatafilterNONE;
  std::string filterName;

  const auto readClass = [&](const std::string& name) {
    cls = modelClass ? modelClass->findKsObjectClassAsClassFunction(Trim(name), true) : nullptr;
    classRead = true;
    return cls != nullptr;
  };
  const auto classError = [&](const std::string& name) {
    AddLine(messages, Log("KsT_Log_ErrorreadingAuxFileExportFormatsubdata:1") + sourceName +
                          Log("KsT_Log_ErrorreadingAuxFileExportFormatsubdata:2"));
    AddLine(messages, " " + Trim(name) + Log("KsT_Log_isnotavalidobjecttype"));
    line.clear();
    return TKsOwned<TDataBlockDescription>();
  };

  std::size_t i = 0;
  for (;;) {
    if (i >= line.size()) {
      if (classRead && fields && subData && filterRead)
        return CreateFromParts(&description, description.MyDataModel, cls, std::move(fields), std::move(subData), mode,
                               filterName);
      if (!ReadNextNonCommentLine(source, line)) return endOfFile();
      continue;
    }
    const char c = line[i];
    if (c == delim && !classRead) {
      const std::string name = line.substr(0, i);
      if (!readClass(name)) return classError(name);
      line = line.substr(i + 1);
      i = 0;
      continue;
    }
    if (c == '[' || c == '"') {
      if (!classRead) {
        // A class name closed by a bracket or quote rather than the delimiter (a line of a
        // comma-separated section as the writer puts it): the text before it is the name.
        const std::string name = Trim(line.substr(0, i));
        if (name.empty()) return blockError(Log("KsT_Log_isnotavalidobjecttype"));
        if (!readClass(name)) return classError(name);
      }
      std::string err;
      std::size_t pos = i;
      const bool ok = c == '[' ? ParseBracketList(source, line, pos, err, true) : ParseQuotedString(source, line, pos, err);
      if (!ok) return blockError(err);
      const std::string inner = line.substr(i + 1, pos - i - 1);
      if (c == '[') {
        if (!fields) {
          fields = std::make_unique<TSGFieldList>();
          const TKsObjectClass fieldClass = description.DescriptionClass().ReturnObjectClassToUseWhenReadingFromAux(cls);
          ReadFieldListVariables(fieldClass, inner, DelimiterText(delimiter), fields, nullptr, false,
                                 description.MyDataModel);
        } else if (!subData) {
          subData = std::make_unique<std::vector<TKsObjectClass>>();
          if (auto names = ReadFieldListString(inner, delimiter))
            for (const std::string& n : *names)
              if (TKsObjectClass sub = Info(cls).findSubObjectClass(Trim(n))) subData->push_back(sub);
        } else {
          AddLine(messages, Log("KsT_Log_ErrorreadingAuxFileExportFormat") + sourceName);
          AddLine(messages, Log("KsT_Log_Alistofargumentswasfoundafterthefieldsandsubdatawe"));
          line.clear();
          return nullptr;
        }
      } else if (!filterRead) {
        InterpretFilterText(cls, UnquoteDoubled(inner), mode, filterName);
        filterRead = true;
      } else {
        AddLine(messages, Log("KsT_Log_ErrorreadingAuxFileExportFormat") + sourceName);
        AddLine(messages, Log("KsT_Log_Astringwasfoundafterthefilterwasalreadyread"));
      }
      line = pos + 2 <= line.size() ? line.substr(pos + 2) : std::string();
      i = 0;
      continue;
    }
    ++i;
  }
}

bool TDataBlockDescription::BuildObjectList(TKsGenericDataModel* themodel, const TListByClass* ListByClass,
                                            std::vector<TKsObject*>& list, std::string& errMsg) const {
  list.clear();
  if (objecttype == nullptr || themodel == nullptr) return true;  // nothing to write for a class not found
  TKsObject* filter = nullptr;
  TAuxDataFilterMethod mode = auxdatafilterNONE;
  bool found = ParseScriptFilterArgument(objecttype, DBD_filterName, filter, mode);
  if (DBD_filterName.empty() && (filterType == auxdatafilterSELECTED || filterType == auxdatafilterSTANDARD))
    mode = filterType;
  TKsOwned<TCriteria> condition;
  if (!found) {
    std::string normalised;
    condition = ReadStandAloneCondition(objecttype, DBD_filterName, normalised);
    found = condition != nullptr;
  }
  if (!found) {
    errMsg = Msg("KsT_Msg_FilternameCouldNotBeFound:1") + DBD_filterName + Msg("KsT_Msg_FilternameCouldNotBeFound:2") +
             KsObjectNameOf(objecttype) + "\".";
    return false;
  }
  const bool byCondition = condition != nullptr && filter == nullptr;
  if (ListByClass != nullptr) {
    const auto it = ListByClass->find(objecttype);
    if (it != ListByClass->end() && it->second) list = *it->second;
  } else if (byCondition) {
    if (auto all = themodel->GetListOf(objecttype)) list = *all;
  } else {
    if (auto chosen = themodel->GetListOf(objecttype, mode, filter)) list = *chosen;
    return true;
  }
  for (std::size_t k = list.size(); k-- > 0;) {
    const bool keep = byCondition ? condition->MeetsCriteria(*list[k])
                                  : TKsGenericDataModel::MeetsAuxFilter(*list[k], mode, filter);
    if (!keep) list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return true;
}

bool TDataBlockDescription::WriteData(TKsGenericDataModel* themodel, const std::string& filename, int filetype,
                                      std::string& errMsg, std::int32_t defaultDigits, std::int32_t defaultRod,
                                      const std::vector<std::string>* WarningMessages,
                                      const TListByClass* ListByClass) const {
  TKeepCurrentDirectory keepDirectory;
  errMsg.clear();
  std::vector<TKsObject*> objects;
  if (!BuildObjectList(themodel, ListByClass, objects, errMsg)) return false;

  const bool toLog = UpperCase(Trim(filename)) == "LOG";
  std::string target = filename;
  if (toLog) {
    // A file of its own, so that two writers never share one fixed name in the shared folder.
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "temp_log_XXXXXX.aux").string();
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0) {
      errMsg = "File access error";
      return false;
    }
    ::close(fd);
    target = pattern;
  } else {
    const std::string dir = std::filesystem::path(filename).parent_path().string();
    if (!dir.empty() && !EnsureDirectory(dir, true, errMsg)) return false;
  }

  bool result = true;
  try {
    std::error_code ec;
    TAuxOutputFile file;
    file.Open(target, !toLog && std::filesystem::exists(target, ec));
    if (WarningMessages != nullptr && !WarningMessages->empty() && MessageLogList() != nullptr) {
      AddToMessageLog(Log("KsT_Log_Warningunknownfieldswillnotbewrittentothefile"), false);
      for (const std::string& w : *WarningMessages) AddToMessageLog(Log("KsT_Log_Warning") + w, false);
    }
    if (!objects.empty() && FieldList->Count() > 0)
      result = TCustomAuxFileData::writeToFileWithSpecifiedFormat(
          file, themodel, objecttype, FieldList.get(), &objects, SubDataList.get(), defaultDigits, defaultRod, false,
          errMsg, filetype, nullptr, nullptr, false, false);
    file.Close();
  } catch (...) {
    result = false;
    errMsg = "File access error";
  }
  if (toLog) {
    try {
      std::ifstream in(target, std::ios::binary);
      std::string text;
      bool first = true;
      while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (first && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        first = false;
        if (MessageLogList() != nullptr) AddToMessageLog(text, false);
      }
    } catch (...) {
      result = false;
      errMsg = "File access error";
    }
    std::error_code ec;
    std::filesystem::remove(target, ec);
  }
  return result;
}

bool TDataBlockDescription::WriteDataToDB(TKsGenericDataModel* themodel, TDataBaseConnectionInformation* coninfo,
                                          std::string& errMsg, std::int32_t defaultDigits, std::int32_t defaultRod,
                                          const TListByClass* ListByClass) const {
  std::vector<TKsObject*> objects;
  if (!BuildObjectList(themodel, ListByClass, objects, errMsg)) return false;
  if (coninfo == nullptr) {
    ShowMessageDialog("Error exporting data. Check connection settings", mtInformation, mbOK, 0, mrOk, true);
    return false;
  }
  return writeToSQLDataBase(coninfo->DataSet(), themodel, objecttype, FieldList.get(), objects, defaultDigits,
                            defaultRod, errMsg, GetDBD_FilterName());
}

// ---------------------------------------------------------------------------------------
void RegisterExportFormatFamilies() {
  RegisterCaseObjectFamily({.Class = &TAuxFileExportFormatPS::ClassObject, .List = &ListCaseFormats,
                            .Find = &FindCaseFormat, .Delete = &DeleteCaseFormat});
}
