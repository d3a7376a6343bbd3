// Filters: named selection rules over the objects of one class, made of ordered conditions
// combined by one logic; the program's filter list; sort definitions built on filters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/criteria/FilterType.h"
#include "objects/criteria/filtercond.h"


std::string FilterTypeToString(TFilterType t);
// Reads the first letters of the upper-cased, trimmed text; anything else leaves t as it is.
void StringToFilterType(const std::string& text, TFilterType& t);
void PopulateFilterTypeChoices(std::vector<std::string>& list);
void ToggleFilterType(TFilterType& t);

class TFilter : public TCriteria, public ICTGIteratedLinearValidation {
 public:
  struct TClass : TCriteria::TClass {
    using TCriteria::TClass::TClass;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
    bool DoPostCreation(TKsObject& obj) const override;
  };
  KS_CLASS(TFilter, TCriteria)
 public:
  TFilter() = default;
  TFilter(TKsObjectClass cls, const std::string& name, TFilterType logic = filtAnd,
          TKsObjectClass conditionClass = nullptr);
  ~TFilter() override;

  std::int8_t filternodelabel = -1;
  bool CircularReferenceFound = false;
  std::string DescribeCircularReferenceProblem;
  TKsObjectClass fKsObjectType = nullptr;
  bool EnabledFilter = true;
  TKsObject* MyModelCondition = nullptr;
  std::string Name;
  TFilterType FilterType = filtAnd;
  bool fPreFilter = false;
  TKsObjectClass ConditionClassToCreate = &TCondition::ClassObject;

  // ---- Criteria
  bool MeetsCriteria(const TKsObject& obj) const override;
  bool CriteriaHasCircularReference() const override { return CircularReferenceFound; }
  TKsCriteriaKind CriteriaKind() const override { return ckFilter; }
  TKsObjectClass FilterObjectClass() const override { return fKsObjectType; }
  bool PreFilter() const override { return fPreFilter; }

  // ---- Lifetime and copies
  void SetFilterToDefaults();
  void FreeConditions();
  void Assign(const TFilter& source);
  bool SameAsOther(const TFilter& other, bool checkPreFilter) const;
  void SetName_BECAREFULWITHTHIS(const std::string& name);
  void SetEnabledFilter(bool v) { EnabledFilter = v; }
  bool GetEnabledFilter() const { return EnabledFilter; }

  // ---- Conditions
  int Count() const { return static_cast<int>(conditions_.size()); }
  TCondition* GetFilterCondition(int index) const;
  void AddCondition(TKsOwned<TCondition> condition);
  void RemoveCondition(TCondition* condition);
  TCondition* FindConditionByNumber(std::int32_t number) const;
  TCondition* FindConditionBySGFieldType(TSGFieldType field, std::int32_t location) const;
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;
  void GetFieldsUsedByFilter(std::vector<std::pair<TSGFieldTypeRec, TKsObjectClass>>& list) const;
  void DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname);
  void ProcessVariableNamesInFilterConditions(TCircularListBoxGeneric* themesslist, const std::string& headerstring,
                                              IKsDataModel* DataModelObject) const;
  void SetupConditionFilters() const;
  TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
      const TKsObject* FieldAppliesToThisObject, IKsDataModel* TheDataModel, TCTGSearchedObjectDict& SearchedObjectDict,
      const TCTGIteratedLinearValidFieldFunc& ValidFieldFunc, std::vector<TKsObject*>* ExtraMonitorList,
      TCTGFoundFieldList& FoundFieldList) const override;
  void PopulateWithFiltersUsed(std::set<const TFilter*>& filters) const;

  // ---- Names
  // The plain name for the filter's own class, "<Type>name" for a class that has the
  // filter's class among its secondary filter classes, else empty.
  std::string GetName(TKsObjectClass filterObjectClass) const;
  std::string GetName() const { return MyModelCondition ? MyModelConditionName() : Name; }
  static std::string GetNameOrDeviceWhoAmI(const TKsObject* theFilter, TKsObjectClass filterObjectClass,
                                           int DeviceKeyFieldStatus);
  static bool GetDeviceWhoAmIFromString(const std::string& DataString, std::string& theFilterStringReadIn);

  // ---- Auxiliary form
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  // Where ReadSubObjects writes its warnings (none by default).
  TCircularListBoxGeneric* ReadMessages = nullptr;

  // ---- Binary form (case file version V)
  bool SupportedInVersion(int V, std::string& ReasonNotSupported) const;
  void WriteInfoFilter(TStream& S, int V) const;
  // From the logic byte on for V >= 125 (the list reads name and class first).
  void ReadInfo(TStream& S, int V);
  std::int32_t WriteInfoMemoryRequired(int V) const;

  // ---- Field protocol: a blank text changes nothing and succeeds
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;

 private:
  std::string MyModelConditionName() const;
  std::vector<TKsOwned<TCondition>> conditions_;
};

// ---------------------------------------------------------------------------------------
// The program's filters, owned by the list.
class TFilterList {
 public:
  TFilterList() = default;
  ~TFilterList();
  TFilterList(const TFilterList&) = delete;
  TFilterList& operator=(const TFilterList&) = delete;

  bool DisableStoring = false;
  const TFilter* RemovingFilter = nullptr;

  int Count() const { return static_cast<int>(items_.size()); }
  TFilter* Item(int index) const;
  bool IsEmpty() const { return items_.empty(); }
  int CountOfType(TKsObjectClass cls) const;
  TFilter* Add(std::unique_ptr<TFilter> filter);
  int IndexOf(const TFilter* filter) const;
  // Removes and frees; the holders of filter references are told first.
  int RemoveIt(TFilter* filter);
  void DeleteFilterAt(int index);
  void RemoveCondition(TCondition* condition);
  void RenameFilter(TFilter* filter, const std::string& newName);
  void ClearAll();
  void DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname);
  void ProcessVariableNamesInFilterConditions(TCircularListBoxGeneric* messages, IKsDataModel* dataModel) const;
  void PerformCircularReferenceChecks();
  std::string GetUniqueName() const;

  // Binary form with the case file.
  void WriteInfo(TStream& S, int V) const;
  static void WriteInfoThisList(const std::vector<TFilter*>& list, TStream& S, int V);
  void ReadInfo(TStream& S, int V);

  TFilter* FindFilter(TKsObjectClass KsObjectType, const std::string& name) const;
  TKsObject* FindFilterOrDevice(TKsObjectClass KsObjectType, const std::string& name,
                                IKsDataModel* DataModelObject) const;
  std::string GetObjectTypeFor(int index) const;
  void GetListOfFiltersOfType(TKsObjectClass cls, std::vector<std::string>& names,
                              std::vector<TFilter*>* objects, bool IncludeSecondary) const;

  // Holders of filter references drop them here, before the filter is freed.
  using TRemovalListener = std::function<void(const TFilter&)>;
  int AddRemovalListener(TRemovalListener listener);
  void RemoveRemovalListener(int id);

 private:
  std::vector<std::unique_ptr<TFilter>> items_;
  std::vector<std::pair<int, TRemovalListener>> listeners_;
  int nextListener_ = 1;
};

TFilterList& GlobalFilterList();

// ---------------------------------------------------------------------------------------
// What other objects hold as their selection: a filter of the list (by reference) or one
// stand-alone condition (owned).
class TFilterOrConditionRecord {
 public:
  TFilterOrConditionRecord() = default;
  TFilterOrConditionRecord(const TFilterOrConditionRecord&) = delete;
  TFilterOrConditionRecord& operator=(const TFilterOrConditionRecord&) = delete;
  ~TFilterOrConditionRecord();

  TCriteria* fMyFilterOrCondition = nullptr;

  // Unsubscribes the managing object and frees a held condition.
  void Destroy(TKsObject* ReferenceManagingObject);
  void NotifyOfFree(const TKsObject* obj);
  std::string GetCriteriaString(TKsObjectClass theKsObjectClass) const;
  void SetCriteriaString(TKsObjectClass theKsObjectClass, TKsObject* ReferenceManagingObject, const std::string& text);
  bool CriteriaResult(const TKsObject& obj) const;
  bool HasCriteria() const { return fMyFilterOrCondition != nullptr; }
  static void ResubscribeReference(TKsObject* oldObject, TKsObject* newObject, TKsObject* ReferenceManagingObject);
  // Edits the held condition in the one-condition editor, or chooses a filter in the filter
  // dialog; a chosen filter of one condition of the class may be kept as that condition.
  void ChooseNewCriteriaStringFromDialog(TKsObjectClass cls, TKsObject* ReferenceManagingObject,
                                         IKsDataModel* dataModel);

 private:
  void Replace(TCriteria* next, TKsObject* ReferenceManagingObject);
};

// ---------------------------------------------------------------------------------------
// Sort definitions
// The "TempSort" filter of a sort text (the caller owns it), or null when no item was valid;
// errorMessage tells of the first bad item.
std::unique_ptr<TFilter> CreateSortFilterFromString(const std::string& text, TKsObjectClass cls, char delimiter,
                                                    std::string& errorMessage);
std::string GetSortFilterStringFromFilter(const TFilter& filter, char delimiter);
TSortValue ReturnValueForSort(const TFilter& filter, const TKsObject& obj, int position, bool& ascending);
bool GetSortDirAndPriority(const TFilter& filter, TSGFieldType field, std::int32_t location, std::uint8_t& direction,
                           int& priority);
bool GetIsFilteredOn(const TFilter& filter, TSGFieldType field, std::int32_t location);
void PopulateStringsWithSortOrderDescription(const TFilter& filter, std::vector<std::string>& lines);

// Sorting of object lists by a sort filter (not stable).
class TSortingKsObjectList {
 public:
  static void SortMyList(std::vector<TKsObject*>& list, const TFilter& sortFilter);
  // objects and index are 1-based (element 0 unused); afterwards index[i] is the object
  // position that sorts i-th.
  static void SortMyPointerIndex(const std::vector<TKsObject*>& objects, std::vector<int>& index, int n,
                                 const TFilter& sortFilter);
  static void SortMyMatrixColObjects(const std::vector<TKsObject*>& objects, int n, const TFilter& sortFilter,
                                     std::vector<int>& index);
  static void SortMyListByOneField(std::vector<TKsObject*>& list, TSGFieldType field, std::int32_t location,
                                   int option);
};

// Class registration, case-model family and the script engine's filter lookup.
void RegisterCriteriaClasses(class TKsClassRegistry& registry);
void RegisterCriteria();

// ---------------------------------------------------------------------------------------
// The filter dialog as a chooser, for code below the window layer. The window layer installs
// the dialogs (RegisterCriteriaForms); without them the choices are cancelled and nothing
// changes, as under automation.
struct TFilterDialogServices {
  // Shows the filter dialog for the class with MyFilter; false when cancelled. MyFilter
  // becomes the chosen filter, a device object, or none when the user removed the filter.
  bool (*GetAFilter)(TKsObjectClass cls, IKsDataModel* dataModel, bool allowDeviceFilters, TKsObject*& MyFilter,
                     std::uint8_t defaultToFilterBy) = nullptr;
  // The one-condition editor: the text becomes the edited condition's stand-alone text
  // (empty after Remove); false when cancelled.
  bool (*EditConditionCriteriaString)(IKsDataModel* dataModel, TKsObjectClass cls, std::string& criteria) = nullptr;
};
void SetFilterDialogServices(const TFilterDialogServices& services);
const TFilterDialogServices& FilterDialogServices();
bool GetAFilter(TKsObjectClass cls, IKsDataModel* dataModel, bool allowDeviceFilters, TKsObject*& MyFilter);
// The same limited to filters of the list: anything else returned becomes none.
bool GetAFilterOnlyTFilter(TKsObjectClass cls, IKsDataModel* dataModel, TFilter*& MyFilter);
