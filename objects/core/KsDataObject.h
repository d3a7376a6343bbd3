// TKsDataObject: the base of every object stored in the binary case file. It carries a memo,
// optional custom values (TCustomField) and the object's labels, and writes the two parts every
// data-object record has in common: the data-object part at the start and the labels part at
// the end; each class writes its own fields between them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"

class TKsRecordReader;
class TKsRecordWriter;


// One record holds at most this many custom values of each kind (a one-byte count).
constexpr int KsMaxStoredCustomEntries = 255;
// The highest custom location a value may be set at. Field texts can name any location;
// beyond this one no list is grown, so a stray number never allocates without bound.
constexpr int KsMaxCustomLocation = 65535;

// Custom values of a data object. Location i (from 0) is entry i of each list; a number
// counts only while its defined flag is set, and clearing keeps the slot.
class TCustomField {
 public:
  std::vector<bool> DefinedFloatValues;
  std::vector<bool> DefinedIntegerValues;
  std::vector<double> floatValues;
  std::vector<std::int32_t> IntegerValues;
  std::vector<std::string> stringValues;
  bool HasSpecialContourValue = false;
  float SpecialContourValue = 0;

  // The custom-field block of a record (the reader's version gates its fields).
  static std::unique_ptr<TCustomField> CreateFromStream(TKsRecordReader& r);
  // False when a list is longer than a record can hold; its first entries are written.
  bool Store(TKsRecordWriter& w) const;

  double GetFloat(int location, bool& defined) const;
  std::string GetFloatText(int location, int width, int decimals) const;
  void SetFloat(double value, int location);
  void ClearFloat(int location);
  std::int32_t GetInteger(int location, bool& defined) const;
  std::string GetIntegerText(int location) const;
  void SetInteger(std::int32_t value, int location);
  void ClearInteger(int location);
  std::string GetString(int location) const;
  // False for a negative location.
  bool SetString(const std::string& text, int location);

  int FloatCount() const { return static_cast<int>(DefinedFloatValues.size()); }
  int IntegerCount() const { return static_cast<int>(DefinedIntegerValues.size()); }
  int StringCount() const { return static_cast<int>(stringValues.size()); }
  // Copies the numbers with their flags and the strings (each split at line breaks, as the
  // line-joined text form of the list does); the special contour value stays.
  void CopyValuesFrom(const TCustomField& source);
  void CopyStringsFrom(const TCustomField& source);
};

class TKsDataObject : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    // Whether records carry the labels part, and from which version.
    virtual bool usesLabels() const { return true; }
    virtual bool usesLabelsForOldFormat() const { return false; }

    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
  };
  KS_CLASS(TKsDataObject, TKsObject)

 public:
  TKsDataObject();
  // The stream constructor: the data-object part of the reader's version.
  explicit TKsDataObject(TKsRecordReader& r);
  ~TKsDataObject() override;

  bool fdbNeedsUpdate = false;
  std::unique_ptr<TCustomField> CustomFields;
  std::string TheMemo;

  bool usesLabels() const { return DataClass().usesLabels(); }
  bool usesLabelsForOldFormat() const { return DataClass().usesLabelsForOldFormat(); }

  // ---- Records
  // The data-object part (version 169 and later); nothing for older versions.
  virtual void Store(TKsRecordWriter& w) const;
  void LoadNonConstructor(TKsRecordReader& r);
  // The data-object part of versions 15 to 168 (network elements only); nothing from 169.
  void writeBinaryMemoAndCustomOldFormat(TKsRecordWriter& w) const;
  void readBinaryMemoAndCustomOldFormat(TKsRecordReader& r);
  // The labels part, last in a record, when the version and the class call for it.
  virtual void finishStreamStore(TKsRecordWriter& w) const;
  virtual void finishStreamLoad(TKsRecordReader& r, IKsDataModel* theDM);
  bool HasLabelsPart(std::int32_t version) const;
  void writeBinaryLabelInformation(TKsRecordWriter& w) const;
  void readBinaryLabelInformation(TKsRecordReader& r, IKsDataModel* theDM);

  // ---- Copying
  // The custom values of a data object of another case (memo, labels and contour value stay).
  virtual void CopyToAnotherSystem(const TKsObject& source);
  // The memo and the custom values.
  void Assign(const TKsObject& source);
  void AssignTo(TKsObject& dest) const override;
  void AssignMemoandCustomStrings(const TKsObject& source);

  // ---- Custom values
  double GetCustomValue(int i, bool& isdefined, TOutputType outputType = otPresent) const;
  void SetCustomValue(int i, double value);
  void ClearCustomValue(int i);
  std::int32_t GetCustomInteger(int i, bool& isdefined, TOutputType outputType = otPresent) const;
  void SetCustomInteger(int i, std::int32_t value);
  void ClearCustomInteger(int i);
  std::string GetCustomString(int i) const;
  // False for a negative location.
  bool SetCustomString(int i, const std::string& value);
  std::string GetCustomValueAsString(int i, int width, int decimals, TOutputType outputType) const;
  std::string GetCustomIntegerAsString(int i, TOutputType outputType) const;
  float GetSpecialContourValue(bool& isdefined) const;
  void SetSpecialContourValue(float value);
  void ClearSpecialContourValue();
  // Marks the custom locations in use and whether a memo is; true once everything is marked.
  bool CustomFieldsMemoDefined(std::vector<bool>& theFloats, std::vector<bool>& theIntegers,
                               std::vector<bool>& theStrings, bool& HasMemo) const;

  // ---- Labels
  bool GetPrimaryLabelOnly(std::string& theLabel) const;
  std::string getAllLabels() const override;
  void AppendLabel(const std::string& newLabel) override;
  virtual std::string GetPrimaryLabelFromRelatedObjects() const { return {}; }

  // ---- Fields
  virtual std::string SGGetDBField(TSGFieldType field, std::int32_t location, int width, int decimals) const;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  // The labels field: the label manager rebuilds the object's labels from the text.
  void SetAllLabels(const std::string& text);
  // Room in the custom field descriptions for a location written through a field.
  void EnsureCustomSpace(TSGFieldType field, std::int32_t location);

 protected:
  const TClass& DataClass() const { return static_cast<const TClass&>(KsClass()); }
  TCustomField& EnsureCustomFields();

 private:
  IKsLabelManager* LabelManager(IKsDataModel* model) const;
  void AfterCustomBlockLoaded();
};

