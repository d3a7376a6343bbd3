// The auxiliary-file reader. A file is a sequence of sections: SCRIPT sections of statements
// that are run as script commands, and DATA sections (full or concise header) of one record per
// object of one class, a record possibly followed by SUBDATA blocks for its object. Bad input
// follows fixed rules: a failing script header or script, a DATA section that turns unreadable
// and an unknown first word stop the file; an unusable DATA header skips its section; records
// whose objects are neither found nor created are counted and logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/auxfile/AuxFileCustomDefs.h"
#include "objects/auxfile/BasicDataCustom.h"
#include "objects/script/ScriptAction.h"

class TCircularListBoxGeneric;
class TTextFileStream;

enum TAuxFileSectionType : std::uint8_t { afstSCRIPT, afstDATA, afstOBJECT };
// A set of section kinds, one bit per TAuxFileSectionType.
using TAuxFileSectionTypeSet = std::uint8_t;
constexpr TAuxFileSectionTypeSet AuxSectionBit(TAuxFileSectionType t) { return static_cast<std::uint8_t>(1u << t); }
constexpr TAuxFileSectionTypeSet kAllAuxSections = 0x07;

// Auxiliary files may load one another (scripts that load scripts); deeper nesting than this is
// refused, so that a file that loads itself stops with an error instead of exhausting the stack.
constexpr int kMaxAuxFileNesting = 32;

// An auxiliary file read line by line (BOM-detected; ANSI without one).
class TAuxFileLineSource final : public TAuxLineSource {
 public:
  // Raises the text-file reader's error when the file cannot be opened.
  explicit TAuxFileLineSource(const std::string& fileName);
  ~TAuxFileLineSource() override;
  bool ReadRawLine(std::string& line) override;
  bool AtEnd() override;
  void Rewind();

 private:
  std::unique_ptr<TTextFileStream> file_;
};

// ---- Output formats of object data
enum TCustomAuxDataFormat : std::uint8_t { auxDEF, auxCSV, auxDEFSimpleHeader, CSVNormal, CSVNoHeader, CSVColHeader };
struct TCustomAuxDataFormatRecord {
  const char* _ID;       // keyword
  char _DEL;             // delimiter
  bool _AUXFILE;         // written as an auxiliary DATA section
  bool _HEAD;            // a header is written
  const char* _DESC;     // description in file dialogs
  const char* _EXT;      // file mask for case data
  const char* _EXTDISP;  // file mask for display data
};
extern const TCustomAuxDataFormatRecord kCustomAuxDataFormats[6];
// The format of a keyword (any case, blanks around); "CSVAUX" is 1, "DEFAUX" 0, anything else 0.
int StrToAuxFileOutputType(const std::string& text);

enum TCustomAuxFileMode : std::uint8_t { afmNEW, afmAPPEND, afmERROR, afmCANCEL };
// The overwrite / append / cancel choice for an existing output file (the window layer
// installs its three-button dialog); without one an existing file is overwritten.
using TAuxFileModeChooser = TCustomAuxFileMode (*)(const std::string& fileName);
void SetAuxFileModeChooser(TAuxFileModeChooser chooser);

// A text file that sections are written to, UTF-8 with a byte-order mark so that every text
// reads back unchanged. Write errors raise the text file's stream error.
class TAuxOutputFile final : public IKsAuxLineWriter {
 public:
  TAuxOutputFile();
  ~TAuxOutputFile();
  TAuxOutputFile(const TAuxOutputFile&) = delete;
  TAuxOutputFile& operator=(const TAuxOutputFile&) = delete;
  // Creates (or empties) the file, or appends to it; raises when it cannot be opened.
  void Open(const std::string& fileName, bool append);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const std::string& text);
  void WriteLine(const std::string& line) override;
  void Close();

 private:
  std::unique_ptr<TTextFileStream> file_;
};

// The header of a section; with collecting, the field-name lines go to that list instead.
bool WriteAuxDataHeader(TAuxOutputFile& file, TKsObjectClass cls, int format, const TSGFieldList& fields,
                        std::string& errorText, const std::vector<std::string>* extraHeaders,
                        TKsGenericDataModel* model, bool writeCreateFlag, std::vector<std::string>* collecting);

// One DATA section.
class TCustomAuxFileData : public TBasicDataCustom {
 public:
  // Parses the header on text (what follows the first word) and looks for "{". cls is given for
  // the concise form, null for the full form. The outcome is in valid and errormessage.
  TCustomAuxFileData(TKsGenericDataModel* model, TKsObjectClass cls, TAuxLineSource* source, std::string& text,
                     std::string& sectionName);

  // Reads the records up to the terminator line.
  bool ReadDataFile(TCreateIfNotFoundOption createDefault, const std::string& terminator, bool executing,
                    TCircularListBoxGeneric* messages);
  char32_t GetRecordDelimiter() const { return isCSV ? U',' : U' '; }

  bool isCSV = false;
  TCreateIfNotFoundOption CreateIfNotFoundFromDataHeader = cinfPromptUser;

  // ---- Class-level operations of the reader
  static bool ReadAuxFile(const std::string& filename, TKsGenericDataModel*& model,
                          TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes,
                          TCircularListBoxGeneric* messages, TAuxFileSectionTypeSet sectionTypes,
                          const std::string& sectionName, std::string& errorText, bool actuallyExecute);
  static bool ReadAuxFile(const std::string& filename, TKsGenericDataModel*& model,
                          TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes,
                          TCircularListBoxGeneric* messages, std::string& errorText) {
    return ReadAuxFile(filename, model, createIfNotFound, onlyTheseTypes, messages, kAllAuxSections, "", errorText,
                       true);
  }
  // The same over lines already in memory (file is the name used in the log).
  static bool ReadAuxLines(TAuxLineSource& source, const std::string& file, TKsGenericDataModel*& model,
                           TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes,
                           TCircularListBoxGeneric* messages, TAuxFileSectionTypeSet sectionTypes,
                           const std::string& sectionName, std::string& errorText, bool actuallyExecute);
  // Parses statements after a SCRIPT header until "}".
  static bool ReadScriptStatements(std::string& text, TScriptStatementList& statements, TAuxLineSource* source,
                                   std::string& errorText);
  // Classifies a section's first line; text becomes the rest of the line. For a word other than
  // SCRIPT or DATA the answer is whether the model knows a class of that name.
  static bool LookForBlockStart(const TKsGenericDataModel& model, std::string& text, TAuxFileSectionType& sectionType,
                                TKsObjectClass& sectionClass);
  // The upper-cased, non-empty names of the SCRIPT and DATA sections of a file; false at the
  // first section that does not parse.
  static bool ReturnScriptDataBlockNames(TKsGenericDataModel& model, TAuxLineSource& source,
                                         std::vector<std::string>& scriptNames, std::vector<std::string>& dataNames);
  // The interactive read of grids, dialogs and menus: errors are shown, not returned.
  static void ReadAuxFileFromStringGrid(const std::string& filename, TKsGenericDataModel* model,
                                        TCreateIfNotFoundOption createIfNotFound,
                                        const std::vector<TKsObjectClass>* onlyTheseTypes,
                                        TCircularListBoxGeneric* messages);

  // ---- Writing (class level)
  // One section of objects of a class in a format. fields null: the model's file-format
  // fields. With checkAndAsk, missing keys and required fields are offered (and added) and
  // sub-object classes are chosen. False with an error text when writing failed.
  static bool writeToFileWithSpecifiedFormat(TAuxOutputFile& file, TKsGenericDataModel* model, TKsObjectClass cls,
                                             TSGFieldList* fields, const std::vector<TKsObject*>* objects,
                                             std::vector<TKsObjectClass>* subObjectClasses, int width, int decimals,
                                             bool checkAndAsk, std::string& errorText, int format,
                                             const std::vector<std::string>* extraHeaders,
                                             const std::vector<std::string>* extraValues, bool writeCreateFlag,
                                             bool transpose);
  static bool writeToFile(TAuxOutputFile& file, TKsGenericDataModel* model, TKsObjectClass cls, TSGFieldList* fields,
                          const std::vector<TKsObject*>* objects, std::vector<TKsObjectClass>* subObjectClasses,
                          int width, int decimals, bool checkAndAsk, std::string& errorText, bool writeCreateFlag) {
    return writeToFileWithSpecifiedFormat(file, model, cls, fields, objects, subObjectClasses, width, decimals,
                                          checkAndAsk, errorText, auxDEF, nullptr, nullptr, writeCreateFlag, false);
  }
  static TCustomAuxFileMode determineFileMode(const std::string& fileName);
  // Opens for output after the read-only check and the file-mode choice; an empty line goes
  // before appended data when asked.
  static bool openAuxOutputFile(TAuxOutputFile& file, const std::string& fileName, bool blankLineOnAppend);
  // The same without asking: appends when asked and the file exists.
  static bool openAuxOutputFileScript(TAuxOutputFile& file, const std::string& fileName, bool append,
                                      bool blankLineOnAppend);
  // The save dialog (".aux" and the auxiliary-file filter unless given), then openAuxOutputFile
  // with an empty line before appended data; false when cancelled.
  static bool GetFileForSaveAsAuxiliary(TAuxOutputFile& file, const std::string& filter,
                                        const std::string& defaultExtension);

 private:
  void ParseDataHeader(TAuxLineSource* source, std::string& text, std::string& sectionName);
  bool HandleSubdata(const std::string& line, TKsObject* owner, bool executing);

  TAuxLineSource* source_ = nullptr;
};
