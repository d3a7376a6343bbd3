// Custom monitors: named watches on one numeric field of one object, or of every object of a
// class that meets a pre-filter. A study records reference values, then present values after
// each contingency, and asks which changes are large enough to report; the monitor also names
// what the study does when it fires (log, trip the device, abort).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/KsVector.h"
#include "objects/core/KsObject.h"

class TKsRecordReader;
class TKsRecordWriter;
class TStream;
class TCustomMonitorList;


// What monitors ask of the case's data model, the global filter list and the filter chooser.
// The defaults find nothing and choose nothing; the case layer installs the real services.
class IKsCustomMonitorServices {
 public:
  virtual ~IKsCustomMonitorServices() = default;
  // Every object of the class that meets the filter (every object when the filter is null).
  virtual std::vector<TKsObject*> GetListOf(IKsDataModel* /*model*/, TKsObjectClass /*cls*/,
                                            const TKsObject* /*filter*/) {
    return {};
  }
  // The filter of that name for the class in the global filter list, or null.
  virtual TKsObject* FindFilter(TKsObjectClass /*cls*/, const std::string& /*name*/) { return nullptr; }
  // The name of a filter of the global filter list, for a class.
  virtual std::string FilterName(const TKsObject& filter, TKsObjectClass /*cls*/) {
    return filter.WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(false);
  }
  // The filter being removed from the global filter list, or null.
  virtual TKsObject* RemovingFilter() { return nullptr; }
  // The filter chooser for a field, starting from the given filter or device; writes the
  // choice (or null) back.
  virtual void ChooseFilter(TKsObjectClass /*cls*/, IKsDataModel* /*model*/, TSGFieldType /*field*/,
                            std::int32_t /*location*/, TKsObject*& /*filter*/) {}
  // The monitor list of a case, or null.
  virtual TCustomMonitorList* CustomMonitorList(IKsDataModel* /*model*/) { return nullptr; }
};
IKsCustomMonitorServices& CustomMonitorServices();
void SetCustomMonitorServices(IKsCustomMonitorServices* services);  // null restores the default

// "<DEVICE>": the prefix that marks a filter reference naming a single device.
inline constexpr const char* KsDeviceFilterPrefix = "<DEVICE>";
// True when the text begins (in any letter case) with the device prefix; the identifier is
// the trimmed rest.
bool GetDeviceWhoAmIFromString(const std::string& text, std::string& identifier);

// ---------------------------------------------------------------------------------------
// Category names, kept sorted without regard to case; also used for contingencies.
class TCategoryMonitorList {
 public:
  // Items that hold blanks, commas or double quotes are written in double quotes.
  std::string CategoriesAsCSVString() const;
  // Splits at commas and, outside double quotes, at blanks; the items replace the list.
  void SetCategoriesAsCSVString(const std::string& text);
  bool HasNoCategory() const { return Items.empty(); }
  // Some category of each list is the same, both trimmed and upper-cased.
  bool HaveCommonCategory(const TCategoryMonitorList& OtherList) const;

  std::vector<std::string> Items;
};

// ---------------------------------------------------------------------------------------
class TBasicCustomMonitor : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
  };
  KS_CLASS(TBasicCustomMonitor, TKsObject)

 public:
  TBasicCustomMonitor() = default;
  TBasicCustomMonitor(const std::string& TheName, IKsDataModel* tTheDataModel);
  // Reads one case-file record (V is the file's version).
  static TKsOwned<TBasicCustomMonitor> Load(TStream& S, std::int32_t TheVersion, IKsDataModel* tTheDataModel);
  ~TBasicCustomMonitor() override;

  // Writes one case-file record; descendants append their own data after it.
  virtual void Store(TStream& S, std::int32_t TheVersion) const;
  // Copies the definition of another monitor; any other source is ignored.
  void Assign(const TKsObject& Source);

  IKsDataModel* getDataModel() const override { return TheDataModel; }
  std::string GetVariableName() const;
  void BuildObjectCacheAndGetReferenceStateValues();
  void CheckPostFilterAndGetPresentStateValues();
  // Whether the change of cached object idx (1-based) is to be reported.
  bool ShouldReportFromViolationChangeCriteria(int idx) const;
  void SetUseofTripFiltertoFalse();
  void RemoveFilterReferences();

  // Field access (the filters and the value meaning toggle through choosers of their own).
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;

  // Properties.
  const std::string& Name() const { return fName; }
  TCategoryMonitorList& CategoryList() { return fCategoryList; }
  const TCategoryMonitorList& CategoryList() const { return fCategoryList; }
  TKsObjectClass TheObjectType() const { return fTheObjectType; }
  void SetTheObjectType(TKsObjectClass cls) { fTheObjectType = cls; }
  TKsObject* TheObject() const { return fTheObject; }
  void SetTheObject(TKsObject* obj) { SetRef(fTheObject, obj); }
  TSGFieldType TheField() const { return fTheField; }
  void SetTheField(TSGFieldType field) { fTheField = field; }
  std::int32_t TheBusloc() const { return fTheBusloc; }
  void SetTheBusloc(std::int32_t location) { fTheBusloc = location; }
  TKsObject* PreFilter() const { return fPreFilter; }
  void SetPreFilter(TKsObject* f) { SetRef(fPreFilter, f); }
  TKsObject* PostFilter() const { return fPostFilter; }
  void SetPostFilter(TKsObject* f) { SetRef(fPostFilter, f); }
  TKsObject* TrippingFilter() const { return fTrippingFilter; }
  void SetTrippingFilter(TKsObject* f) { SetRef(fTrippingFilter, f); }
  std::uint8_t ActiontoTake() const { return fActiontoTake; }
  void SetActiontoTake(std::uint8_t v) { fActiontoTake = v; }
  bool CanUseTripFilter() const { return fCanUseTripFilter; }
  void SetCanUseTripFilter(bool v) { fCanUseTripFilter = v; }
  bool PostFilterisTrippingFilter() const { return fPostFilterisTrippingFilter; }
  double MaximumTimeDelayToConsider() const { return fMaximumTimeDelayToConsider; }
  void SetMaximumTimeDelayToConsider(double v) { fMaximumTimeDelayToConsider = v; }
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool v) { fEnabled = v; }
  bool NeverReportIncLessThan() const { return fNeverReportIncLessThan; }
  void SetNeverReportIncLessThan(bool v) { fNeverReportIncLessThan = v; }
  bool NeverReportDecLessThan() const { return fNeverReportDecLessThan; }
  void SetNeverReportDecLessThan(bool v) { fNeverReportDecLessThan = v; }
  double IncValueToCheck() const { return fIncreaseValue; }
  void SetIncValueToCheck(double v) { fIncreaseValue = v; }
  double DecValueToCheck() const { return fDecreaseValue; }
  void SetDecValueToCheck(double v) { fDecreaseValue = v; }
  TTSMonitorValueMeaning MeaningOfValue() const { return theMeaningType; }
  void SetMeaningOfValue(TTSMonitorValueMeaning v) { theMeaningType = v; }

  // The last passes; one entry per cached object, in cache order (position i of the
  // 1-based vectors is cache entry i - 1).
  IKsDataModel* TheDataModel = nullptr;
  std::unique_ptr<std::vector<TKsObject*>> MyObjectCache;
  std::unique_ptr<TKsDVector> MyReferenceStateValue;
  std::unique_ptr<TKsDVector> MyPresentStateValue;
  std::unique_ptr<TKsBVector> ObjectMeetsPostFilter;

 private:
  void SetRef(TKsObject*& ref, TKsObject* obj);
  void ReleaseReferences();
  TKsObject*& FilterRef(std::int32_t location);
  std::string FilterText(const TKsObject* filter) const;
  // A filter or device named by a text; false when nothing of that name is found.
  bool ResolveFilter(const std::string& text, TKsObject*& filter) const;
  friend struct TMonitorFields;
  // False when the name is blank or another monitor of the case has it.
  bool Rename(const std::string& text);
  void ApplyClassRule(TKsObjectClass cls);

  TKsObjectClass fTheObjectType = &TKsObject::ClassObject;
  TKsObject* fTheObject = nullptr;
  TSGFieldType fTheField = 0;
  std::int32_t fTheBusloc = 0;
  TKsObject* fPreFilter = nullptr;
  TKsObject* fPostFilter = nullptr;
  TKsObject* fTrippingFilter = nullptr;
  std::uint8_t fActiontoTake = 0;
  bool fCanUseTripFilter = true;
  bool fPostFilterisTrippingFilter = false;
  double fMaximumTimeDelayToConsider = 3600.0;
  std::string fName;
  bool fEnabled = true;
  bool fNeverReportIncLessThan = false;
  bool fNeverReportDecLessThan = false;
  double fIncreaseValue = 0;
  double fDecreaseValue = 0;
  TTSMonitorValueMeaning theMeaningType = tsmvmActualDeviation;
  TCategoryMonitorList fCategoryList;
};

// ---------------------------------------------------------------------------------------
// The case's monitors, owned, in ascending order of their trimmed, upper-cased names.
class TCustomMonitorList {
 public:
  TCustomMonitorList() = default;
  TCustomMonitorList(const TCustomMonitorList&) = delete;
  TCustomMonitorList& operator=(const TCustomMonitorList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TBasicCustomMonitor* Item(int index) const;  // 0-based; raises the list index error outside
  // The monitor of that name (trimmed, without regard to case) with its index; otherwise
  // null, with the index where a monitor of that name belongs.
  TBasicCustomMonitor* FindCustomMonitorByNameWithIndex(const std::string& TheName, int& TheIndex) const;
  void InsertCustomMonitor(TKsOwned<TBasicCustomMonitor> TheMonitor, int TheIndex);
  // Restores the name order after a rename.
  void Sort();
  void Clear() { items_.clear(); }

  void BuildObjectCacheAndGetReferenceStateValues();
  void CheckPostFilterAndGetPresentStateValues();
  void RemoveFilterReferences();
  // Every monitor's record in order (the case file writes the 32-bit count before them).
  void WriteInfo(TStream& S, std::int32_t theVersion) const;
  // Reads a 32-bit count and that many records; each replaces the monitor of its name or is
  // inserted at its place.
  void ReadInfo(TStream& S, std::int32_t theVersion, IKsDataModel* dataModel);

 private:
  std::vector<TKsOwned<TBasicCustomMonitor>> items_;
};

// ---------------------------------------------------------------------------------------
// The store of case-information display layouts (kept by the grid framework).
class IKsStringGridCustStore {
 public:
  // Adds the layout of that name and grid kind for the class, kept as the layout of the kind.
  virtual void AddStringGridCust(const std::string& name, int gridKind, TKsObjectClass cls) = 0;

 protected:
  ~IKsStringGridCustStore() = default;
};
// At program start: the layouts "SupplementalData" (360), "SupplementalClassification" (361),
// "DataMaintainer" (583) and "DataMaintainerFilter" (614). Classes not installed yet are
// passed as null.
void AddObjectModelGridLayouts(IKsStringGridCustStore& store);
