// The auxiliary-file writer: objects of one class as one section in one of six formats, with
// the checks that make the output readable again.
#include <algorithm>

#include "foundation/files/FileClassUnit.h"
#include "foundation/math/TextFileTokens.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectSettings.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "foundation/captions/CaptionLookup.h"
#include "ui/core/MessageDialogs.h"

const TCustomAuxDataFormatRecord kCustomAuxDataFormats[6] = {
    {"AUXDEF", ' ', true, true, "Auxiliary File (Space-delimited)", "*.aux", "*.axd"},
    {"AUXCSV", ',', true, true, "Auxiliary File (Comma-delimited)", "*.aux", "*.axd"},
    {"AUXSIMPLE", ' ', true, true, "Auxiliary File Simple (Space-delimited)", "*.aux", "*.axd"},
    {"CSV", ',', false, true, "CSV (Comma-delimited)", "*.csv", "*.csv"},
    {"CSVNoHeader", ',', false, false, "CSV No Header (Comma-delimited)", "*.csv", "*.csv"},
    {"CSVColHeader", ',', false, true, "CSV Col Header (Comma-delimited)", "*.csv", "*.csv"},
};

namespace {
constexpr const char* kUnit = "AuxFileCustom";

TAuxFileModeChooser& ModeChooser() {
  static TAuxFileModeChooser chooser = nullptr;
  return chooser;
}

const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

std::string Msg(const std::string& key) { return GetMSGCaption(kUnit, key); }

bool Ask(const std::string& question, TMsgDlgButtons buttons, TModalResult& answer) {
  answer = ShowMessageDialog(question, mtConfirmation, buttons, 0, mrYes, false);
  return answer == mrYes;
}

bool InList(const TSGFieldList& list, const TSGFieldTypeRec& f) { return list.findfield(f.TheField, f.busloc) >= 0; }

// A record line never spans lines: a line break inside a value would start a section of its
// own when the file is read back.
std::string OneLine(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos ? text : EncodeLineBreaksAsBrackets(text);
}

bool IdentifiesByLabel(TKsObjectClass cls, const TSGFieldList& fields) {
  const auto* data = dynamic_cast<const TKsDataObject::TClass*>(&Info(cls));
  const bool usesLabels = (data != nullptr && data->usesLabels()) || Info(cls).MyLabelDerivesFromOtherObject();
  return usesLabels && (InList(fields, {ksfield::Label, 0}) || InList(fields, {ksfield::ObjectID, 0}));
}
}  // namespace

void SetAuxFileModeChooser(TAuxFileModeChooser chooser) { ModeChooser() = chooser; }

int StrToAuxFileOutputType(const std::string& text) {
  const std::string key = UpperCase(Trim(text));
  if (key == "CSVAUX") return 1;
  if (key == "DEFAUX") return 0;
  for (int i = 0; i < 6; ++i)
    if (UpperCase(kCustomAuxDataFormats[i]._ID) == key) return i;
  return 0;
}

// ---------------------------------------------------------------------------------------
TAuxOutputFile::TAuxOutputFile() = default;
TAuxOutputFile::~TAuxOutputFile() {
  try {
    Close();
  } catch (...) {
    // Close reports through its own call; a destructor cannot.
  }
}
void TAuxOutputFile::Open(const std::string& fileName, bool append) {
  file_ = std::make_unique<TTextFileStream>(fileName, 32768, tftUTF8);
  if (append)
    file_->Append();
  else
    file_->Rewrite();
}
void TAuxOutputFile::Write(const std::string& text) {
  if (!file_) throw EStreamError("File not open for output");
  file_->Write(text);
}
void TAuxOutputFile::WriteLine(const std::string& line) {
  if (!file_) throw EStreamError("File not open for output");
  file_->WriteLn(line);
}
void TAuxOutputFile::Close() {
  if (!file_) return;
  auto file = std::move(file_);
  file->Flush();
}

// ---------------------------------------------------------------------------------------
bool WriteAuxDataHeader(TAuxOutputFile& file, TKsObjectClass cls, int format, const TSGFieldList& fields,
                        std::string& errorText, const std::vector<std::string>* extraHeaders,
                        TKsGenericDataModel* model, bool writeCreateFlag, std::vector<std::string>* collecting) {
  const TCustomAuxDataFormatRecord& f = kCustomAuxDataFormats[format];
  if (!f._HEAD) return true;
  try {
    const std::string name = Trim(KsObjectNameOf(cls));
    const bool concise = collecting == nullptr &&
                         (format == auxDEFSimpleHeader || (format == auxDEF && KsSettings().UseNewVariableNames));
    const bool csv = !f._AUXFILE || collecting != nullptr;
    int maxChars = 80, indent = 3;
    if (concise) {
      file.Write(name + " (");
    } else if (csv) {
      if (collecting == nullptr) file.WriteLine(name);
      maxChars = -1;
      indent = 0;
    } else {
      file.Write("DATA (" + name + ", [");
    }
    const std::vector<std::string> lines = WriteFieldListVariables(
        cls, fields, ",", maxChars, indent, extraHeaders, format == CSVColHeader, model, collecting != nullptr);
    if (collecting != nullptr) {
      collecting->insert(collecting->end(), lines.begin(), lines.end());
      return true;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 < lines.size())
        file.WriteLine(lines[i]);
      else
        file.Write(lines[i]);
    }
    if (concise) {
      file.WriteLine(")");
    } else if (!csv) {
      std::string close = "]";
      if (writeCreateFlag)
        close += "," + Trim(f._ID) + ",YES";
      else if (format != auxDEF)
        close += "," + Trim(f._ID);
      file.WriteLine(close + ")");
    } else {
      file.WriteLine("");
    }
    return true;
  } catch (const std::exception& e) {
    errorText = e.what();
    return false;
  }
}

bool TCustomAuxFileData::writeToFileWithSpecifiedFormat(
    TAuxOutputFile& file, TKsGenericDataModel* model, TKsObjectClass cls, TSGFieldList* fields,
    const std::vector<TKsObject*>* objects, std::vector<TKsObjectClass>* subObjectClasses, int width, int decimals,
    bool checkAndAsk, std::string& errorText, int format, const std::vector<std::string>* extraHeaders,
    const std::vector<std::string>* extraValues, bool writeCreateFlag, bool transpose) {
  if (format < 0 || format > 5) format = auxDEF;
  const TCustomAuxDataFormatRecord& f = kCustomAuxDataFormats[format];
  const bool aux = f._AUXFILE;
  const TKsObjectClassInfo& info = Info(cls);
  std::unique_ptr<TSGFieldList> ownFields;
  if (fields == nullptr) {
    ownFields = std::make_unique<TSGFieldList>();
    if (model != nullptr)
      model->addFileFormatFieldsForClass(cls, *ownFields, objects);
    else
      info.addFileFormatFields(*ownFields);
    fields = ownFields.get();
  }
  std::vector<TKsObjectClass> ownSubClasses;
  std::vector<TKsObjectClass> separate;
  if (checkAndAsk) {
    if (aux) {
      bool madeHere = false;
      for (TKsObjectClass sub : info.SubObjectClasses()) {
        const TSubObjectClassKind kind = info.SubObjectClassKind(sub);
        if (kind == socRequiredSeparateList) {
          separate.push_back(sub);
          continue;
        }
        if (subObjectClasses != nullptr &&
            std::find(subObjectClasses->begin(), subObjectClasses->end(), sub) != subObjectClasses->end())
          continue;
        if (subObjectClasses == nullptr) {
          subObjectClasses = &ownSubClasses;
          madeHere = true;
        }
        TModalResult answer = mrNone;
        if (kind == socRequired ||
            (kind == socPromptUser && madeHere &&
             Ask(Msg("KsT_Msg_Wouldyouliketosavethesubdatawitheach:1") + KsObjectNameOf(sub) +
                     Msg("KsT_Msg_Wouldyouliketosavethesubdatawitheach:2") + KsObjectNameOf(cls) + "?",
                 mbYes | mbNo | mbCancel, answer)))
          subObjectClasses->push_back(sub);
      }
    }
    if (aux && info.PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting()) {
      const auto required = info.RequiredFieldsThatAreNotKeys();
      bool adding = false;
      for (int i = 0; required && i < required->Count(); ++i) {
        const TSGFieldTypeRec r{required->item(i)->TheField, required->item(i)->busloc};
        if (InList(*fields, r)) continue;
        TModalResult answer = mrNone;
        if (!adding) {
          if (!Ask(Msg("KsT_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:1") + KsObjectNameOf(cls) +
                       Msg("KsT_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:2") +
                       Msg("KsT_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:3") + "\r\n" +
                       Msg("KsT_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:4"),
                   mbYes | mbNo, answer))
            break;
          adding = true;
        }
        fields->addfield(r.TheField, r.busloc);
      }
    }
    if (!IdentifiesByLabel(cls, *fields)) {
      std::vector<TSGFieldTypeRec> missingPrimary, missingExtra, missingSecondary;
      int count = 0;
      const TSGFieldTypeRecArray primary = info.getKeyFields(count);
      for (int k = 0; k < count && k < 3; ++k)
        if (!InList(*fields, primary[static_cast<std::size_t>(k)])) missingPrimary.push_back(primary[static_cast<std::size_t>(k)]);
      if (aux && info.PromptRegardingExtraKeyFieldsWhenWriting())
        if (auto extra = info.getExtraKeyFields())
          for (int e = 0; e < extra->Count(); ++e) {
            const TSGFieldTypeRec r{extra->item(e)->TheField, extra->item(e)->busloc};
            if (!InList(*fields, r)) missingExtra.push_back(r);
          }
      if (aux && (!missingPrimary.empty() || !missingExtra.empty())) {
        const TSGFieldTypeRecArray secondary = info.getKeyFieldsSecondary(count);
        for (int k = 0; k < count && k < 3; ++k)
          if (!InList(*fields, secondary[static_cast<std::size_t>(k)]))
            missingSecondary.push_back(secondary[static_cast<std::size_t>(k)]);
        TModalResult answer = mrNone;
        if ((!missingSecondary.empty() || count == 0 || !missingExtra.empty()) &&
            Ask(Msg("KsT_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot:1") + KsObjectNameOf(cls) +
                    Msg("KsT_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot:2") + "\r\n" +
                    Msg("KsT_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot:3"),
                mbYes | mbNo, answer)) {
          for (const auto& r : missingPrimary) fields->addfield(r.TheField, r.busloc);
          for (const auto& r : missingExtra) fields->addfield(r.TheField, r.busloc);
        }
      }
    }
  } else if (subObjectClasses != nullptr) {
    for (TKsObjectClass sub : *subObjectClasses)
      if (info.SubObjectClassKind(sub) == socRequiredSeparateList) separate.push_back(sub);
  }
  if (model != nullptr) model->removeInappropriateFields(*fields);

  const bool transposed = transpose && !aux;
  std::vector<std::string> headerLines;
  if (!WriteAuxDataHeader(file, cls, format, *fields, errorText, extraHeaders, model, writeCreateFlag,
                          transposed ? &headerLines : nullptr)) {
    errorText = "The following error occurred while trying to write " + KsObjectNameOf(cls) + " data to disk: \r\n\r\n" +
                errorText + "\r\n\r\nThe file may contain invalid data.";
    return false;
  }

  const std::string delimiter(1, f._DEL);
  bool result = true;
  try {
    if (!transposed) {
      if (aux) file.WriteLine("{");
      if (objects != nullptr) {
        if (model) model->OnStartChangesWrite(cls);
        TSGFieldList keyList;
        const bool changeMode = model != nullptr && model->OutputType() == otChange;
        if (changeMode) info.BuildAllKeysList(keyList);
        for (std::size_t i = 0; i < objects->size(); ++i) {
          TKsObject* obj = (*objects)[i];
          obj->DoBeforeAuxFileWrite();
          const std::string line = OneLine(writeFieldList(*obj, *fields, delimiter, width, decimals, extraValues, false,
                                                          !aux, changeMode ? &keyList : nullptr));
          if (aux && subObjectClasses != nullptr) {
            if (!line.empty() || !subObjectClasses->empty()) file.WriteLine(line);
            for (TKsObjectClass sub : *subObjectClasses)
              if (std::find(separate.begin(), separate.end(), sub) == separate.end())
                obj->WriteSubObjects(file, static_cast<char32_t>(f._DEL), sub, 0);
          } else if (!line.empty()) {
            file.WriteLine(line);
          }
        }
        if (model) model->FinishOffChangesWrite(cls);
      }
      if (aux) file.WriteLine("}");
    } else {
      if (f._HEAD) file.WriteLine(KsObjectNameOf(cls));
      std::size_t headerIndex = 0;
      const std::size_t extraCount = extraHeaders ? extraHeaders->size() : 0;
      for (std::size_t e = 0; e < extraCount; ++e, ++headerIndex) {
        std::string line = f._HEAD && headerIndex < headerLines.size() ? headerLines[headerIndex] : std::string();
        if (objects != nullptr)
          for (std::size_t o = 0; o < objects->size(); ++o) {
            if (!line.empty()) line += delimiter;
            line += extraValues && e < extraValues->size() ? (*extraValues)[e] : std::string();
          }
        file.WriteLine(OneLine(line));
      }
      if (objects != nullptr) {
        if (model) model->OnStartChangesWrite(cls);
        for (TKsObject* obj : *objects) obj->DoBeforeAuxFileWrite();
        for (int i = 0; i < fields->Count(); ++i, ++headerIndex) {
          const TSGFieldTypeBusLoc* fd = fields->item(i);
          std::string line = headerIndex < headerLines.size() ? headerLines[headerIndex] : std::string();
          for (TKsObject* obj : *objects) {
            if (!line.empty()) line += delimiter;
            line += writeFieldListSingleField(*obj, fd->TheField, fd->busloc, fd->digits, fd->rod, width, decimals,
                                              delimiter, false, true);
          }
          file.WriteLine(OneLine(line));
        }
        if (model) model->FinishOffChangesWrite(cls);
      }
    }
  } catch (const std::exception& e) {
    errorText = e.what();
    result = false;
  }
  if (!result) {
    errorText = "The following error occurred while trying to write " + KsObjectNameOf(cls) + " data to disk: \r\n\r\n" +
                errorText + "\r\n\r\nThe file may contain invalid data.";
    return false;
  }
  errorText.clear();
  if (objects != nullptr && !transposed)
    for (TKsObjectClass sub : separate) {
      TSGFieldList subFields;
      std::vector<TKsObject*> subObjects;
      std::vector<TKsObjectClass> subSubClasses;
      info.SubObjectClassWriteSeparately(*objects, sub, subFields, subObjects, subSubClasses);
      if (!subObjects.empty())
        result = writeToFileWithSpecifiedFormat(file, model, sub, &subFields, &subObjects, &subSubClasses, width,
                                                decimals, checkAndAsk, errorText, format, nullptr, nullptr,
                                                writeCreateFlag, false);
    }
  return result;
}

// ---------------------------------------------------------------------------------------
TCustomAuxFileMode TCustomAuxFileData::determineFileMode(const std::string& fileName) {
  if (!FileExists(fileName)) return afmNEW;
  if (DialogsSuppressed() || ModeChooser() == nullptr) return afmNEW;
  try {
    return ModeChooser()(fileName);
  } catch (const std::exception& e) {
    ShowPlainMessage(Msg("KsT_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:1") + fileName +
                         Msg("KsT_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:2") + "\r\n\r\n" + e.what() +
                         "\r\n\r\n" + Msg("KsT_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:3") +
                         Msg("KsT_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:4"),
                     false);
    return afmERROR;
  }
}

bool TCustomAuxFileData::openAuxOutputFile(TAuxOutputFile& file, const std::string& fileName, bool blankLineOnAppend) {
  if (!FileClass::CheckFileAttrForSave(fileName, true)) return false;
  const TCustomAuxFileMode mode = determineFileMode(fileName);
  if (mode == afmERROR || mode == afmCANCEL) return false;
  try {
    file.Open(fileName, mode == afmAPPEND);
    if (mode == afmAPPEND && blankLineOnAppend) file.WriteLine("");
    return true;
  } catch (const std::exception& e) {
    ShowPlainMessage(std::string("The following error occurred while trying to open the file for output: \r\n\r\n") +
                         e.what(),
                     true);
    return false;
  }
}

bool TCustomAuxFileData::openAuxOutputFileScript(TAuxOutputFile& file, const std::string& fileName, bool append,
                                                 bool blankLineOnAppend) {
  if (!FileClass::CheckFileAttrForSave(fileName, false)) return false;
  try {
    const bool appending = append && FileExists(fileName);
    file.Open(fileName, appending);
    if (appending && blankLineOnAppend) file.WriteLine("");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TCustomAuxFileData::GetFileForSaveAsAuxiliary(TAuxOutputFile& file, const std::string& filter,
                                                   const std::string& defaultExtension) {
  std::string name;
  if (!UiServices().AskFileName(true, defaultExtension.empty() ? ".aux" : defaultExtension,
                                filter.empty() ? "Tavrin Auxiliary Files (*.aux)|*.aux" : filter, "", name))
    return false;
  return openAuxOutputFile(file, name, true);
}
