// Model criteria: named yes/no tests of a case that contingency, time-step and post-power-flow
// actions consult. A model condition tests one object of the case against a filter of field
// conditions; a model filter combines model conditions and other model filters with one
// logical operator. Every evaluation also gives the time delay after which the value holds
// and whether the criterion is disabled for the running contingency.
//
// Names are unique, ignoring case, over the conditions and filters of one data model; both
// lists keep their items in name order. The lists and the memos of the contingency reference
// state belong to the data model (TModelCriteriaData, made on first use).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/TimeStamp.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectServices.h"
#include "objects/criteria/Filter.h"
#include "objects/criteria/FilterType.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/modelcriteria/ModelExpressions.h"
#include "objects/modelcriteria/ModelResultOverride.h"

class TKsRecordReader;
class TKsRecordWriter;
class TModelCriteriaList;
class TModelConditionList;
class TModelFilter;
class TModelFilterList;

std::string FilterTypeToText(TFilterType t);
// The filter-logic text rule; text that names no operator keeps the present one.
void TextToFilterType(const std::string& text, TFilterType& t);

// First case-file versions of the record items.
constexpr std::int32_t kModelCriteriaMemoVersion = 300;
constexpr std::int32_t kModelFilterNegationVersion = 292;
constexpr std::int32_t kModelFilterDelayVersion = 398;
constexpr std::int32_t kModelFilterXorVersion = 425;
constexpr std::int32_t kModelFilterOfFiltersVersion = 107;

// ---------------------------------------------------------------------------------------
class TModelCriteria : public TKsObject {
  KS_CLASS(TModelCriteria, TKsObject)
 public:
  ~TModelCriteria() override;

  std::string GetName() const { return fName; }
  // Trimmed; blank or the same name in other letter case is ignored.
  void SetName(const std::string& name);
  // The field write: in a list, a name taken by either kind is ignored; the list is re-sorted.
  bool RenameFromField(const std::string& name);

  bool GetDisableForContingency() const;
  void SetDataModel(TKsDataModel* model) { DataModel = model; }

  virtual void StoreInfo(TKsRecordWriter& s) const;
  virtual void LoadInfo(TKsRecordReader& s);
  virtual bool MeetsCriteriaAfterTimeDelay(TKsTimeStamp& timeDelay, bool& disable) = 0;

  // The shared first and last steps of every evaluation.
  bool MeetsCriteriaUpFrontCheck(TKsTimeStamp& timeDelay, bool& disable, bool& doesMeetCriteria, bool& doExit);
  void MeetsCriteriaFinish(const TKsTimeStamp& timeDelay, bool& doesMeetCriteria, bool& disable, bool allDisabled);
  bool SetDisableForContingencyAndReturnFalseIfDisabled(bool disableIfTrue, bool meetsFilter, bool allDisabled);
  bool SuppressIfDisabled(bool value) const { return GetDisableForContingency() ? false : value; }

  bool HasCircularReference(bool check) const override;
  std::string whoAmI(TIDType, bool) const override { return fName; }
  std::string whoAmI(TIDType, int) const override { return fName; }
  IKsDataModel* getDataModel() const override { return DataModel; }
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;

  // "YES" / "NO " of evaluating now, "Circular" when a loop was met.
  std::string MeetsText();
  bool IsOverridden() const;

  std::string fName;
  std::string fTheMemo;
  TKsDataModel* DataModel = nullptr;
  bool fDisableForContingency = false;
  bool DisableIfTrueInCTGReferenceState = false;
  mutable bool CircularReferenceFound = false;
  TModelCriteriaList* MyModelCriteriaList = nullptr;
};

// ---------------------------------------------------------------------------------------
class TModelCondition : public TModelCriteria {
 public:
  struct TClass : TModelCriteria::TClass {
    using TModelCriteria::TClass::TClass;
    // The field conditions, one SUBDATA block of conditions.
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TModelCondition, TModelCriteria)
 public:
  explicit TModelCondition(TKsDataModel* model = nullptr, const std::string& name = {},
                           TModelCriteriaList* list = nullptr);

  void Assign(const TModelCondition& source);
  bool MeetsCriteriaAfterTimeDelay(TKsTimeStamp& timeDelay, bool& disable) override;
  void CheckForCircularReferences() override;
  using TKsObject::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  TModelFilter* GetModelFilterIfModelConditionIsModelFilter() const;
  void SetEvaluateInCTGRef(bool value) { EvaluateInCTGRef = value ? 1 : 0; }
  void StoreInfo(TKsRecordWriter& s) const override;
  void LoadInfo(TKsRecordReader& s) override;

  void ProcessModelConditionValidity(TCircularListBoxGeneric* messages, IKsDataModel* dataModel) const;
  void DoingRenameOfCustomExpressionObject(const std::string& oldName, const std::string& newName);

  TFilter& AccessFilter() const { return *Filter; }
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  std::string ObjectText() const;
  bool SetObjectText(const std::string& text);

  // Field conditions on the tested object; its conditions are TModelConditionCondition.
  TKsOwned<TFilter> Filter;
  bool Evaluating = false;
  bool fTrueInCTGRef = false;
  TKsObject* KsObject = nullptr;
  bool IsModelFilter = false;
  bool IsUnlinked = false;
  std::uint8_t EvaluateInCTGRef = 0;
};

// A field condition inside a model condition's filter: a test of "meets this filter" on a
// model condition stands for the owning model condition's own test.
class TModelConditionCondition : public TCondition {
 public:
  struct TClass : TCondition::TClass {
    using TCondition::TClass::TClass;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    TKsObjectClass AutomaticSuppDataContainmentFrom() const override;
  };
  KS_CLASS(TModelConditionCondition, TCondition)
 public:
  // The model condition whose filter holds this condition, if any.
  TModelCondition* OwningModelCondition() const;
  using TCondition::MeetsFilter;
  bool MeetsFilter(const TKsObject* filter) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
  TKsObject* GetDataMaintainerUsed(std::string& theDescription) const override;
  IKsDataModel* getDataModel() const override;
};

// ---------------------------------------------------------------------------------------
class TModelFilterCondition : public TKsObject {
  KS_CLASS(TModelFilterCondition, TKsObject)
 public:
  TModelFilterCondition() = default;
  ~TModelFilterCondition() override;
  TModelFilterCondition(const TModelFilterCondition&) = delete;
  TModelFilterCondition& operator=(const TModelFilterCondition&) = delete;

  double GetTimeInSeconds() const { return TimeStampToSeconds(fTimeDelay); }
  void SetTimeInSeconds(double seconds);
  bool Unlinked() const { return fMyCondition != nullptr && fMyCondition->IsUnlinked; }
  // 2 unlinked, else 1 or 0 for the (negated) value of the criterion.
  int MeetsCriteriaStatus();
  // Replaces the criterion; an owned one (filter reference, placeholder) is freed.
  void SetCondition(TModelCondition* criterion);
  using TKsObject::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  TModelCondition* Condition() const { return fMyCondition; }
  TModelFilter* MyFilter() const { return fMyFilter; }
  IKsDataModel* getDataModel() const override;

  TModelFilter* fMyFilter = nullptr;
  TModelCondition* fMyCondition = nullptr;
  bool fIsNegated = false;
  int fMyConditionNumber = 1;
  TKsTimeStamp fTimeDelay{};
};

class TModelFilter : public TModelCriteria {
 public:
  struct TClass : TModelCriteria::TClass {
    using TModelCriteria::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
  };
  KS_CLASS(TModelFilter, TModelCriteria)
 public:
  explicit TModelFilter(TKsDataModel* model = nullptr, const std::string& name = {},
                        TModelCriteriaList* list = nullptr);
  ~TModelFilter() override;

  void Assign(const TModelFilter& source);
  int ModelConditionCount() const { return static_cast<int>(Entries.size()); }
  TModelCondition* ModelCondition(int index) const { return Entries[static_cast<std::size_t>(index)]->Condition(); }
  TModelFilterCondition* ModelFilterCondition(int index) const { return Entries[static_cast<std::size_t>(index)].get(); }
  int IndexOfModelCondition(const TModelCondition* criterion) const;
  TModelFilterCondition* FindConditionByNumber(int number) const;
  TModelFilterCondition* AddModelConditionByName(const std::string& name, bool negated, double seconds, int number);
  TModelFilterCondition* AddModelConditionEntry(TModelCondition* criterion, bool negated, double seconds, int number);
  // The condition of that name, else a new filter reference, else a new unlinked placeholder.
  TModelCondition* ResolveModelCriteriaName(const std::string& name) const;
  void ReplaceEntryCondition(int index, TModelCondition* criterion);
  void RemoveModelFilterCondition(TModelFilterCondition* entry);
  void ClearConditions() { Entries.clear(); }
  void SetUpModelCondition(int index);
  bool HasUnlinkedConditions() const;
  int UnlinkedCount() const;
  void GetListOfModelConditionsUsed(std::vector<TModelCondition*>& list) const;
  bool CriteriaHasCircularReference() const { return CircularReferenceFound; }
  bool SupportedInVersion(std::int32_t version, std::string& reason) const;
  bool UsesFilterReferences() const;

  using TKsObject::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  bool MeetsCriteriaAfterTimeDelay(TKsTimeStamp& timeDelay, bool& disable) override;
  void CheckForCircularReferences() override;
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;
  void StoreInfo(TKsRecordWriter& s) const override;
  void LoadInfo(TKsRecordReader& s) override;

  // The entries as their SUBDATA block, and read back from the lines after its opening line.
  void WriteEntries(IKsAuxLineWriter& writer, int indent) const;
  void ReadEntries(IKsAuxLineReader& reader, char32_t delimiter);
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;

  std::vector<TKsOwned<TModelFilterCondition>> Entries;
  TFilterType FilterType = filtAnd;
  std::int8_t filternodelabel = -1;
  bool Evaluating = false;
  std::string DescribeCircularReferenceProblem;

 private:
  void RelinkUnlinkedCondition(int index);
  void CheckRemaining(std::size_t from);
  void CollectUsed(std::vector<TModelCondition*>& list, std::vector<const TModelFilter*>& seen) const;
  friend class TModelFilterCondition;
};

// ---------------------------------------------------------------------------------------
class TModelCriteriaList {
 public:
  TModelCriteriaList() = default;
  virtual ~TModelCriteriaList() = default;
  TModelCriteriaList(const TModelCriteriaList&) = delete;
  TModelCriteriaList& operator=(const TModelCriteriaList&) = delete;

  int Count() const { return static_cast<int>(Items.size()); }
  TModelCriteria* Item(int index) const { return Items[static_cast<std::size_t>(index)].get(); }
  void SortByName();
  TModelCriteria* FindSortedModelCriteria(const std::string& name, int& insertPosition);
  TModelCriteria* FindModelCriteria(const std::string& name) {
    int position = 0;
    return FindSortedModelCriteria(name, position);
  }
  // The position taken, or -1 when the name is in this list (the caller keeps the object).
  int AddOrInsert(TKsOwned<TModelCriteria>& criteria);
  bool FoundNameInOtherList(const std::string& name) const;
  bool FindNameInThisListOrOtherList(const std::string& name);
  // Takes the criterion out of the list and hands it over; null when it is not there.
  TKsOwned<TModelCriteria> Extract(const TModelCriteria* criteria);

  TModelCriteriaList* OtherModelCriteriaList = nullptr;
  bool ListIsSorted = true;

 protected:
  std::vector<TKsOwned<TModelCriteria>> Items;
};

class TModelConditionList : public TModelCriteriaList {
 public:
  TModelCondition* Item(int index) const { return static_cast<TModelCondition*>(TModelCriteriaList::Item(index)); }
  TModelCondition* FindModelCondition(const std::string& name) {
    return static_cast<TModelCondition*>(FindModelCriteria(name));
  }
  void WriteInfo(TKsRecordWriter& s) const;
  void ReadInfo(TKsDataModel* model, TKsRecordReader& s);
  void RemoveThoseThatReferenceObject(const TKsObject* obj);
  bool FoundObjectReference(const TKsObject* obj) const;
  // Each condition's filter checks the field names its conditions use, in list order.
  void ProcessModelConditionListValidity(TCircularListBoxGeneric* messages, IKsDataModel* dataModel) const;
  // A named expression was renamed: the conditions that use it take the new name.
  void DoingRenameOfCustomExpressionObject(const std::string& oldName, const std::string& newName);
};

class TModelFilterList : public TModelCriteriaList {
 public:
  TModelFilter* Item(int index) const { return static_cast<TModelFilter*>(TModelCriteriaList::Item(index)); }
  TModelFilter* FindModelFilter(const std::string& name) { return static_cast<TModelFilter*>(FindModelCriteria(name)); }
  void WriteInfo(TKsRecordWriter& s) const;
  void ReadInfo(TKsDataModel* model, TKsRecordReader& s);
  void PerformCircularReferenceChecks();
  void RemoveModelConditionFromModelFilters(const TModelCondition& condition);
  void RemoveModelConditionFromModelFilters(const TModelFilter& filter);
  // Entry criteria named exactly as the old name take the new one.
  void ReplaceModelFilterNames(const std::string& oldName, const std::string& newName);

 private:
  bool LoopsBackToStart(TModelFilter& g);
  bool ReachesFilterWithCircularReference(TModelFilter& f, std::vector<const TModelFilter*>& seen);
};

// ---------------------------------------------------------------------------------------
// The data model's share of model criteria: both lists, the two memos of contingency
// analysis, and the seam through which model result overrides answer.
struct TModelCriteriaWithTimeStampAppliedRecord {
  TKsTimeStamp TimeDelay{};
  bool MeetsCriteria = false;
};

class TModelCriteriaData : public TKsDataModelPart {
 public:
  explicit TModelCriteriaData(TKsDataModel* model);
  ~TModelCriteriaData() override;

  // Before the lists: criteria and expressions that go tell the overrides.
  TModelResultOverrideDict ModelResultOverrideDict;
  TModelConditionList DataModelConditionList;
  TModelFilterList DataModelFilterList;
  // The named model expressions, numeric and text.
  TCustomExpressionObjectList CustomExpressionObjectList;
  TCustomExpressionObjectList CustomExpressionObjectStrList;

  std::map<const TModelCriteria*, bool> ModelCriteriaForBaseCaseDict;
  bool UseModelCriteriaForBaseCaseDict = false;
  std::map<const TModelCriteria*, TModelCriteriaWithTimeStampAppliedRecord> ModelCriteriaDuringCTGDict;
  bool UseModelCriteriaDuringCTGDict = false;


  void AddModelCriteriaDuringCTGValue(const TModelCriteria* c, bool value, const TKsTimeStamp& delay);
  void AddModelCriteriaForBaseCaseValue(const TModelCriteria* c, bool value);
  bool CanGetModelCriteriaDuringCTGValue(const TModelCriteria* c, bool& value, TKsTimeStamp& delay) const;
  bool CanGetModelCriteriaForBaseCaseValue(const TModelCriteria* c, bool& value) const;

  void ResetModelConditionsAndFiltersForBaseCase();
  bool CheckModelConditionsAndFiltersForBaseCase();
  // Removes a criterion from the memos (it is being freed).
  void Forget(const TModelCriteria* c);
};

// The model's criteria, made on first use.
TModelCriteriaData& ModelCriteriaOf(TKsDataModel& model);
TModelCriteriaData* FindModelCriteriaOf(const TKsDataModel* model);

// The families of model conditions and model filters in the data model's class list.
void RegisterModelCriteriaFamilies();
// Makes the case model answer model criteria and result overrides through this folder (part
// of RegisterModelCriteriaFamilies).
void InstallModelCriteriaFront();
