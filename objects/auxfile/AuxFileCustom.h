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

 private:
  void ParseDataHeader(TAuxLineSource* source, std::string& text, std::string& sectionName);
  bool HandleSubdata(const std::string& line, TKsObject* owner, bool executing);

  TAuxLineSource* source_ = nullptr;
};
