// Supplemental classifications and supplemental data: user-defined classes of descriptive
// data (maintenance regions, measurement sites ...) and the named items within them, with a
// position, up to two signal channels and the case objects they contain. Both live in
// process-wide lists kept sorted for their finds, and both are records of the case file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/TimeStamp.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsGeoDataLine.h"

class TKsSupplementalDataList;
class TKsSupplementalDataAssignment;

namespace ksfield {
constexpr TSGFieldType Latitude = 1526;
constexpr TSGFieldType Longitude = 1527;
constexpr TSGFieldType LatitudeString = 1528;
constexpr TSGFieldType LongitudeString = 1529;
constexpr TSGFieldType Datum = 1532;
constexpr TSGFieldType SuppClassification = 2255;
constexpr TSGFieldType SuppName = 2256;
constexpr TSGFieldType Description = 3746;
constexpr TSGFieldType SuppMultiple = 4352;
constexpr TSGFieldType SuppInherit = 4353;
constexpr TSGFieldType SuppContain = 4354;
constexpr TSGFieldType SuppAssign = 4355;
constexpr TSGFieldType SignalSource = 4593;
constexpr TSGFieldType SignalIDInteger = 4594;
constexpr TSGFieldType SignalIDString = 4595;
constexpr TSGFieldType SignalValue = 4596;
constexpr TSGFieldType SignalTimeSec = 4597;
constexpr TSGFieldType SignalTimeString = 4598;
}  // namespace ksfield

// The variable-name form of a classification name: blanks removed, \ / : * ? " < > ' , |
// replaced by "_".
std::string SupplementalVariableName(const std::string& name);

class TKsSupplementalClassification : public TCustomFieldDescription {
 public:
  struct TClass : TCustomFieldDescription::TClass {
    using TCustomFieldDescription::TClass::TClass;
    std::string objectName() const override { return "SupplementalClassification"; }
    std::string objectNamePretty() const override;
    std::string objectPathPretty(TKsObjectClass dataModelClass) const override;
    bool AllowContainmentInSupplementalData() const override { return false; }
    void SGRegisterVariableNames() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
  };
  KS_CLASS(TKsSupplementalClassification, TCustomFieldDescription)

 public:
  TKsSupplementalClassification();
  TKsSupplementalClassification(const std::string& name, IKsDataModel* dataModel);
  // One classification record of the reader's version.
  TKsSupplementalClassification(TKsRecordReader& r, IKsDataModel* dataModel);
  // Its items go with it.
  ~TKsSupplementalClassification() override;
  void Store(TKsRecordWriter& w) const override;

  IKsDataModel* theDataModel = nullptr;
  TKsObjectClassList AssignKsDataObjectTypes;
  TKsObjectClassList ContainKsDataObjectTypes;
  bool fAllowMultipleAssignments = false;
  bool fObjectsInheritFromStructures = false;
  std::string fDescriptionOfClass;

  const std::string& ClassificationName() const { return fClassificationName; }
  void SetClassificationName(const std::string& name);
  std::string ClassificationObjectName() const { return SupplementalVariableName(fClassificationName); }
  bool CanAssignKsObjectType(TKsObjectClass cls) const;
  bool CanContainKsObjectType(TKsObjectClass cls) const;

  IKsDataModel* getDataModel() const override { return theDataModel; }
  using TKsObject::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

 private:
  std::string fClassificationName;
};

enum TKsDataModelSignalSource : std::uint8_t { sdossNone = 0, sdossMAO = 1, sdossTS = 2, sdossMAOReproduced = 3 };
std::string SignalSourceCaption(TKsDataModelSignalSource source);

class TKsFullMatrix;

// Recorded signals of the case by source: a matrix whose column 1 holds the times in seconds,
// ascending, and column k + 1 the signal numbered k. The case layer installs the real one;
// the default knows no signals.
class IKsSignalSources {
 public:
  virtual ~IKsSignalSources() = default;
  virtual const TKsFullMatrix* SignalObject(IKsDataModel* /*model*/, TKsDataModelSignalSource /*source*/) {
    return nullptr;
  }
  // The time range and sample count of a source; false when the source gives none.
  virtual bool SignalObjectMetrics(IKsDataModel* /*model*/, TKsDataModelSignalSource /*source*/, double& startSec,
                                   double& endSec, int& count) {
    startSec = endSec = 0;
    count = 0;
    return false;
  }
};
IKsSignalSources& SignalSources();
void SetSignalSources(IKsSignalSources* sources);  // null restores the default

// The value of a column at a time: interpolated between rows, the first row's value at or
// before the first time and the last row's at or after the last; false when the matrix has
// no rows or lacks the column.
bool SignalMatrixValueAt(const TKsFullMatrix& matrix, double timeSec, int column, double& value);

// Signal channels 1 and 2 of an item (index 0 and 1).
struct TKsSupplementalSignalFields {
  std::array<TKsDataModelSignalSource, 2> fSignalSource{sdossNone, sdossNone};
  std::array<std::int32_t, 2> fSignalIDInteger{0, 0};
  std::array<std::string, 2> fSignalIDString;
  std::array<double, 2> fSignalValue{0, 0};
};

class TKsSupplementalData : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    std::string objectName() const override { return "SupplementalData"; }
    std::string objectNamePretty() const override;
    std::string objectPathPretty(TKsObjectClass dataModelClass) const override;
    bool AllowContainmentInSupplementalData() const override { return false; }
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYes; }
    bool sgCanGeoDataViewForClass() const override { return true; }
    void SGRegisterVariableNames() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
    void GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const override;
    // The case's object classes whose objects may be contained in supplemental data.
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
  };
  KS_CLASS(TKsSupplementalData, TKsDataObject)

 public:
  TKsSupplementalData();
  TKsSupplementalData(IKsDataModel* dataModel, const std::string& name, TKsSupplementalClassification* classification,
                      TKsSupplementalDataList* owner);
  // One item record; an unknown classification name is created in the process-wide list.
  TKsSupplementalData(TKsRecordReader& r, IKsDataModel* dataModel, TKsSupplementalDataList* owner);
  ~TKsSupplementalData() override;
  void Store(TKsRecordWriter& w) const override;

  TKsSupplementalDataList* fOwner = nullptr;
  TKsSupplementalClassification* fclassification = nullptr;
  IKsDataModel* TheDataModel = nullptr;
  double flatitude = 100.0;
  double flongitude = 200.0;
  std::string fdatum;
  std::unique_ptr<TKsSupplementalSignalFields> fSignalFields;
  // The objects this item contains, each with its assignment (owned by the object's lists).
  std::map<TKsObject*, TKsSupplementalDataAssignment*> ContainedObjects;

  // The block of contained objects: a count and each object's identity text.
  void StoreContainedObjects(TKsRecordWriter& w) const;
  void LoadContainedObjects(TKsRecordReader& r, IKsDataModel* dataModel);

  const std::string& name() const { return fname; }
  void SetName(const std::string& name);
  // The classification's name; empty for an item without one.
  std::string ClassificationName() const;
  bool LatitudeIsValid() const;
  bool LongitudeIsValid() const;
  bool LatLongIsValid() const { return LatitudeIsValid() && LongitudeIsValid(); }
  bool gdvGetLatLongCenter(double& latitude, double& longitude, int& nObjectChecked,
                           int& nXYFound) const override;
  // The position in the map projection (a TGeoProjectionType); false without a valid position.
  using TKsDataObject::gdvGetXYCenter;
  bool gdvGetXYCenter(int projection, double& x, double& y, int& nObjectChecked, int& nXYFound) const;

  // ---- Signal channels (1 and 2)
  TKsDataModelSignalSource getSignalSource(int channel) const;
  std::int32_t getSignalIDInteger(int channel) const;
  std::string getSignalIDString(int channel) const;
  // Channels 1 and 2; index 3 is channel 1 minus channel 2.
  double getSignalValue(int index) const;
  void setSignalSource(int channel, TKsDataModelSignalSource source);
  void setSignalIDInteger(int channel, std::int32_t value);
  void setSignalIDString(int channel, const std::string& value);
  void setSignalValue(int channel, double value);
  bool SignalHas(int channel) const { return getSignalSource(channel) != sdossNone; }
  std::string SignalSourceText(int channel) const;
  static void SignalSourceChoices(std::vector<std::string>& list);
  void SignalSourceToggleNext(int channel);
  static std::string SignalValueText(double value);
  // The range of a channel's signals; false when the source gives none.
  bool SignalGetMetrics(int channel, int& count, double& startSec, double& endSec) const;
  // Sets a channel's value at a time, as recorded or relative to the start time.
  bool SignalSetTimeValue(int channel, double timeSec, double startSec, TTSMonitorValueMeaning meaning);
  void SignalSetTimeValues(double timeSec, double startSec, TTSMonitorValueMeaning meaning);
  std::string SignalTimeSecText() const;
  std::string SignalTimeString() const;
  // The owning list's cursor and range start, in seconds (0 without a list).
  double SignalTimeSec() const;
  double SignalTimeStartSec() const;

  IKsDataModel* getDataModel() const override { return TheDataModel; }
  using TKsObject::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  // Items are filtered by the objects they contain.
  using TKsObject::MeetsFilter;
  bool MeetsFilter(const TKsObject* filter) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;

 private:
  TKsSupplementalSignalFields& SignalFields();
  std::string fname;
};

class TKsSupplementalClassificationList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TKsSupplementalClassification* item(int index) const;
  TKsSupplementalClassification* FindByName(const std::string& name, int& insertposition) const;
  TKsSupplementalClassification* FindByVariableName(const std::string& name, int& insertposition) const;
  TKsSupplementalClassification* FindByNameOrInsert(const std::string& name, IKsDataModel* dataModel);
  TKsSupplementalClassification* InsertSupplementalClassification(const std::string& name, int insertposition,
                                                                  IKsDataModel* dataModel);
  void Add(TKsOwned<TKsSupplementalClassification> c) { items_.push_back(std::move(c)); }
  void RemoveByName(const std::string& name);
  void Clear();
  // Sorts into the order of the finds.
  void Sort();
  // Names in list order (the entries of a classification chooser).
  std::vector<std::string> Names() const;
  // The chooser entry (index into Names) of an item's classification, exact text; -1 when none.
  int ChooserIndexOf(const TKsSupplementalData& item) const;

  // The 4-byte count and the records; without appending (and without keepGlobal) the list
  // is emptied first; an appended record whose name exists is dropped.
  void ReadBinary(TKsRecordReader& r, IKsDataModel* dataModel, bool appending, bool keepGlobal);
  void WriteBinary(TKsRecordWriter& w) const;

 private:
  std::vector<TKsOwned<TKsSupplementalClassification>> items_;
};

class TKsSupplementalDataList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TKsSupplementalData* item(int index) const;
  TKsSupplementalData* FindByNameAndClassificationName(const std::string& classificationName,
                                                       const std::string& name, int& insertposition) const;
  TKsSupplementalData* FindByNameAndClassificationNameOrInsert(const std::string& classificationName,
                                                               const std::string& name, IKsDataModel* dataModel);
  TKsSupplementalData* InsertSupplementalData(const std::string& classificationName, const std::string& name,
                                              int insertposition, IKsDataModel* dataModel);
  void GetListOfSupplementalDataByClassificationName(std::vector<TKsSupplementalData*>& list,
                                                     const std::string& classificationName) const;
  // The names of a classification's items in list order (the entries of an item chooser).
  std::vector<std::string> NamesByClassificationName(const std::string& classificationName) const;
  void RemoveClassificationsFromSupplementalData(const TKsSupplementalClassification* classification);
  void Add(TKsOwned<TKsSupplementalData> d) { items_.push_back(std::move(d)); }
  void Clear();
  void Sort();

  // The 4-byte count and the records; when appending, a record whose key exists is dropped
  // and the existing item reported. fileItems receives the items of this file.
  void ReadBinary(TKsRecordReader& r, IKsDataModel* dataModel, bool appending,
                  std::vector<TKsSupplementalData*>* fileItems);
  void WriteBinary(TKsRecordWriter& w) const;
  // The contained-object blocks of every item, in list order; an appended case reads the
  // blocks of its own items (fileItems), in file order.
  void StoreContainedObjects(TKsRecordWriter& w) const;
  void LoadContainedObjects(TKsRecordReader& r, IKsDataModel* dataModel,
                            const std::vector<TKsSupplementalData*>* fileItems = nullptr);

  // Signal time cursor and range, in seconds. The list's operations keep them on the
  // time-stamp grid (whole microseconds, nothing below zero), so that stepping the cursor
  // lands exactly on the range's ends.
  double SignalTimeSec = 0;
  double SignalTimeStartSec = 0;
  double SignalTimeEndSec = 0;
  TKsTimeStamp SignalTime() const;
  void SetSignalTime(const TKsTimeStamp& time);
  TKsTimeStamp SignalTimeStart() const;
  TKsTimeStamp SignalTimeEnd() const;
  bool SignalHasData() const;
  int SignalCount(int channel) const;
  static int SignalGetIndex(TSGFieldType field, std::int32_t location);
  // Moves the cursor within the range; true when it could move in that direction.
  bool SignalTimeIncrement(double deltaSec);
  bool SignalTimeAtEnd() const { return SignalTimeSec >= SignalTimeEndSec; }
  // The range of all items' signals of a channel; stored as the start and end.
  bool SignalGetMetrics(int channel, int& count, double& startSec, double& endSec);
  // Moves the cursor and sets every item's values; with contours on, field 4596 feeds the
  // items' contour values.
  void SignalSetTimeValues(double timeSec, TTSMonitorValueMeaning meaning, bool contour);
  void SignalSetTimeValues(const TKsTimeStamp& time, TTSMonitorValueMeaning meaning, bool contour);
  void SignalSetTimeValuesSec(double timeSec, TTSMonitorValueMeaning meaning, bool contour) {
    SignalSetTimeValues(timeSec, meaning, contour);
  }
  TSGFieldType SignalContourSGFieldType = 0;
  std::int32_t SignalContourBusLoc = 0;

 private:
  std::vector<TKsOwned<TKsSupplementalData>> items_;
};

// The process-wide lists (main thread).
TKsSupplementalClassificationList& GlobalSupplementalClassifications();
TKsSupplementalDataList& GlobalSupplementalData();
