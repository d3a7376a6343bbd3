// Export format descriptions: named, stored recipes for writing object data. A description
// holds data blocks in writing order; each block names one object class, the fields to write
// (each with an optional number format), the sub-object classes written under each object and
// which objects to take (all, the selected ones, the area/zone filter, a named filter, or a
// condition kept as text). Writing a description appends one section per block to one file;
// a block can also go to a database table (AuxFormatExportPS.h, DataBaseConnection.h).
// Descriptions live with the case (TKsDataModel keeps one owning list per kind), are stored in
// the binary case file (Store/Load) and are read and written in auxiliary files as records with
// their blocks in one SUBDATA block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/datamodel/KsGenericDataModel.h"

class TKsRecordReader;
class TKsRecordWriter;
class TCircularListBoxGeneric;
class TDataBlockDescription;
class TDataBaseConnectionInformation;

// The first case-file version that stores a block's sub-object classes.
constexpr std::int32_t KsFirstExportSubDataVersion = 426;

// ---- What the criteria layer supplies (conditions kept as text). Without it no text reads as
// a condition.
// A condition for the class read from its stand-alone text, with its normalised text; null
// when the text is no condition.
using TKsStandAloneConditionReader = TKsOwned<TCriteria> (*)(TKsObjectClass cls, const std::string& text,
                                                              std::string& normalisedText);
void SetStandAloneConditionReader(TKsStandAloneConditionReader reader);  // null: none
TKsOwned<TCriteria> ReadStandAloneCondition(TKsObjectClass cls, const std::string& text, std::string& normalised);

// ---------------------------------------------------------------------------------------
class TExportDescription : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    // The model class in which the object class names of blocks are looked up; none here.
    virtual const TKsDataModelClassInfo* getDataModelClass() const { return nullptr; }
    // The class whose field names are used when a block's field list is read from text.
    virtual TKsObjectClass ReturnObjectClassToUseWhenReadingFromAux(TKsObjectClass cls) const { return cls; }
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TExportDescription, TKsObject)

 public:
  TExportDescription() = default;
  ~TExportDescription() override;
  const TClass& DescriptionClass() const { return static_cast<const TClass&>(KsClass()); }

  // Sets the model and the name; no blocks, 12 digits and 6 decimals.
  void CreateExportDescription(TKsGenericDataModel* model, const std::string& name);
  // A new description of the class (which must derive from TExportDescription).
  static TKsOwned<TExportDescription> Create(const TClass& cls, TKsGenericDataModel* model, const std::string& name);

  TKsGenericDataModel* MyDataModel = nullptr;  // not owned
  std::vector<TKsOwned<TDataBlockDescription>> DataBlocks;
  std::string Name;
  std::int32_t defaultDigits = 12;
  std::int32_t defaultRod = 6;

  const std::string& GetName() const { return Name; }

  // Writes every block in order to one file (appending after the first); false when any
  // block failed, errMsg holding the last block's text.
  bool WriteData(TKsGenericDataModel* themodel, const std::string& filename, int filetype, std::string& errMsg,
                 const std::vector<std::string>* WarningMessages, const TListByClass* ListByClass) const;
  // The filters of the case's filter list that blocks name, each once.
  void getListOfFiltersUsed(std::vector<TKsObject*>& theList) const;
  bool ContainsDataBlocksWithSubdata() const;

  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  // Where rejected SUBDATA lines are reported while reading (null: the message log).
  TCircularListBoxGeneric* ReadMessages = nullptr;

  // ---- Binary case-file record
  void Store(TKsRecordWriter& w) const;
  // Reads a record of the layout Store writes into a new description of the class; raises the
  // record reader's error on a damaged or truncated record.
  static TKsOwned<TExportDescription> Load(const TClass& cls, TKsRecordReader& r, TKsGenericDataModel* ps,
                                           bool AddToLog);
};
using TExportDescriptionClass = const TExportDescription::TClass*;

// The kinds of descriptions.
class TAuxFileExportFormatData : public TExportDescription {
  KS_CLASS(TAuxFileExportFormatData, TExportDescription)
};
class TAuxFileExportFormatDisplay : public TExportDescription {
  KS_CLASS(TAuxFileExportFormatDisplay, TExportDescription)
};
class TKMLExportFormatData : public TExportDescription {
 public:
  struct TClass : TExportDescription::TClass {
    using TExportDescription::TClass::TClass;
    TKsObjectClass ReturnObjectClassToUseWhenReadingFromAux(TKsObjectClass cls) const override;
  };
  KS_CLASS(TKMLExportFormatData, TExportDescription)
};
// The case's kind: its block classes are those of the case model.
class TAuxFileExportFormatPS : public TAuxFileExportFormatData {
 public:
  struct TClass : TAuxFileExportFormatData::TClass {
    using TAuxFileExportFormatData::TClass::TClass;
    const TKsDataModelClassInfo* getDataModelClass() const override;
  };
  KS_CLASS(TAuxFileExportFormatPS, TAuxFileExportFormatData)
};
// The model class of the case's descriptions: the case model until the case container installs
// its own.
void SetCaseExportFormatModelClass(const TKsDataModelClassInfo* modelClass);

// What the display layers answer for KML descriptions: the class a display class links to
// when the link is not optional, else null. None is installed until those layers exist.
using TKsLinkedObjectClassOf = TKsObjectClass (*)(TKsObjectClass displayClass);
void SetLinkedObjectClassOf(TKsLinkedObjectClassOf fn);

// ---------------------------------------------------------------------------------------
class TDataBlockDescription : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    bool PutDataAllowBlanksClass(TSGFieldType field) const override;
  };
  KS_CLASS(TDataBlockDescription, TKsObject)

 public:
  TDataBlockDescription() = default;
  ~TDataBlockDescription() override;

  // A block appended to the description, the filter set through SetDBD_FilterName; null lists
  // become empty ones.
  static TDataBlockDescription* CreateBasicAndAddToFormat(TExportDescription& description, TKsObjectClass cls,
                                                          std::unique_ptr<TSGFieldList> fields,
                                                          std::unique_ptr<std::vector<TKsObjectClass>> subData,
                                                          const std::string& filterName);
  // A block from its parts, joined to no list, the filter text kept as it is.
  static TKsOwned<TDataBlockDescription> CreateFromParts(TExportDescription* description,
                                                         TKsGenericDataModel* model, TKsObjectClass cls,
                                                         std::unique_ptr<TSGFieldList> fields,
                                                         std::unique_ptr<std::vector<TKsObjectClass>> subData,
                                                         TAuxDataFilterMethod mode, const std::string& filterName);
  TKsOwned<TDataBlockDescription> Clone() const;

  TExportDescription* MyExportDescription = nullptr;  // not owned
  TKsGenericDataModel* MyDataModel = nullptr;          // not owned
  TKsObjectClass objecttype = nullptr;
  std::unique_ptr<TSGFieldList> FieldList = std::make_unique<TSGFieldList>();
  std::unique_ptr<std::vector<TKsObjectClass>> SubDataList = std::make_unique<std::vector<TKsObjectClass>>();
  TAuxDataFilterMethod filterType = auxdatafilterNONE;
  std::string DBD_filterName;

  // False (nothing changes) for a text that is neither a filter argument nor a condition.
  bool SetDBD_FilterName(const std::string& DataString);
  std::string GetDBD_FilterName() const;
  std::string ObjectTypeText() const;
  std::string FilterNameText() const;
  // The table a database export of the block writes: the class's object name, then "$" and
  // the filter name when there is one.
  std::string TableName() const;

  bool WriteData(TKsGenericDataModel* themodel, const std::string& filename, int filetype, std::string& errMsg,
                 std::int32_t defaultDigits, std::int32_t defaultRod, const std::vector<std::string>* WarningMessages,
                 const TListByClass* ListByClass) const;
  bool WriteDataToDB(TKsGenericDataModel* themodel, TDataBaseConnectionInformation* coninfo, std::string& errMsg,
                     std::int32_t defaultDigits, std::int32_t defaultRod, const TListByClass* ListByClass) const;

  // The block's line of a SUBDATA block; empty for null.
  static std::string GetDataBlockDescriptionAsString(const TDataBlockDescription* block, char32_t delim);
  // Reads one block starting at line (further lines from the source when it runs on); null
  // after a rejected line (reported to messages, line emptied) or at the end of the text.
  static TKsOwned<TDataBlockDescription> ReadDataBlockDescriptionFromFile(
      IKsAuxLineReader& reader, std::string& line, char32_t delimiter, const std::string& sourceName,
      const TKsDataModelClassInfo* modelClass, TCircularListBoxGeneric* messages, TExportDescription& description);

  // The objects the block writes; false with errMsg when the filter text names nothing.
  bool BuildObjectList(TKsGenericDataModel* themodel, const TListByClass* ListByClass, std::vector<TKsObject*>& list,
                       std::string& errMsg) const;
};

// Registration of the folder's classes and of the case's description family.
void RegisterExportFormatFamilies();
