#include "objects/modelcriteria/ModelCriteria.h"

#include <algorithm>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogQueue.h"

namespace {
const char kPartTag = 0;

// Names compare with the letters A to Z folded and no locale rules.
int CompareNames(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    const auto ca = static_cast<unsigned char>(fold(a[i]));
    const auto cb = static_cast<unsigned char>(fold(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TKsOwned<TFilter> MakeFilter(TModelCondition* owner) {
  TKsOwned<TFilter> f(new TFilter(nullptr, {}, filtAnd, &TModelConditionCondition::ClassObject));
  f->MyModelCondition = owner;
  return f;
}

bool Owns(const TModelCondition* c) { return c != nullptr && (c->IsModelFilter || c->IsUnlinked); }

std::string YesNo(bool v) { return v ? "YES" : "NO "; }

// A sorted, duplicate-free list of reasons, logged in red after a list was written.
void LogLeftOut(const std::vector<std::string>& reasons, const char* what) {
  if (reasons.empty()) return;
  constexpr TColor kRed = 255;
  AddToMessageLogColored(std::string("Warning: Some ") + what +
                             " are not being written to the file because they have features which are not supported "
                             "in the version of the KSB being written.  The following are the reasons.",
                         kRed, false);
  for (const std::string& r : reasons) AddToMessageLogColored("     " + r, kRed, false);
}

void AddReason(std::vector<std::string>& reasons, const std::string& r) {
  auto it = std::lower_bound(reasons.begin(), reasons.end(), r);
  if (it == reasons.end() || *it != r) reasons.insert(it, r);
}
}  // namespace

std::string FilterTypeToText(TFilterType t) {
  static const char* const kNames[] = {"AND", "OR", "NAND", "NOR", "XOR", "ONETRUE"};
  return t <= filtOneTrue ? kNames[t] : "AND";
}

void TextToFilterType(const std::string& text, TFilterType& t) {
  const std::string s = UpperCase(Trim(text));
  if (s.empty()) return;
  const char c2 = s.size() > 1 ? s[1] : '\0';
  const char c3 = s.size() > 2 ? s[2] : '\0';
  if (s[0] == 'A') t = filtAnd;
  else if (s[0] == 'N' && c2 == 'A') t = filtNand;
  else if (s[0] == 'N' && c2 == 'O') t = FiltNOr;
  else if (c3 == 'R' || c3 == 'T') t = FiltNOr;
  else if (s[0] == 'O' && c2 == 'N') t = filtOneTrue;
  else if (s[0] == 'O' && c2 == 'R') t = filtOr;
  else if (s[0] == 'X') t = filtXOR;
}

// ---- Data model part ---------------------------------------------------------------------
TModelCriteriaData::TModelCriteriaData(TKsDataModel* model)
    : CustomExpressionObjectList(model, false), CustomExpressionObjectStrList(model, true) {
  DataModelConditionList.OtherModelCriteriaList = &DataModelFilterList;
  DataModelFilterList.OtherModelCriteriaList = &DataModelConditionList;
}
TModelCriteriaData::~TModelCriteriaData() = default;

TModelCriteriaData& ModelCriteriaOf(TKsDataModel& model) {
  if (auto* p = static_cast<TModelCriteriaData*>(model.Part(&kPartTag))) return *p;
  return static_cast<TModelCriteriaData&>(model.SetPart(&kPartTag, std::make_unique<TModelCriteriaData>(&model)));
}

TModelCriteriaData* FindModelCriteriaOf(const TKsDataModel* model) {
  return model ? static_cast<TModelCriteriaData*>(model->Part(&kPartTag)) : nullptr;
}

void TModelCriteriaData::AddModelCriteriaDuringCTGValue(const TModelCriteria* c, bool value, const TKsTimeStamp& delay) {
  if (UseModelCriteriaDuringCTGDict) ModelCriteriaDuringCTGDict.try_emplace(c, TModelCriteriaWithTimeStampAppliedRecord{delay, value});
}
void TModelCriteriaData::AddModelCriteriaForBaseCaseValue(const TModelCriteria* c, bool value) {
  if (UseModelCriteriaForBaseCaseDict) ModelCriteriaForBaseCaseDict.try_emplace(c, value);
}
bool TModelCriteriaData::CanGetModelCriteriaDuringCTGValue(const TModelCriteria* c, bool& value, TKsTimeStamp& delay) const {
  delay = ZeroTimeStamp();
  if (!UseModelCriteriaDuringCTGDict) return false;
  auto it = ModelCriteriaDuringCTGDict.find(c);
  if (it == ModelCriteriaDuringCTGDict.end()) return false;
  value = it->second.MeetsCriteria;
  delay = it->second.TimeDelay;
  return true;
}
bool TModelCriteriaData::CanGetModelCriteriaForBaseCaseValue(const TModelCriteria* c, bool& value) const {
  if (!UseModelCriteriaForBaseCaseDict) return false;
  auto it = ModelCriteriaForBaseCaseDict.find(c);
  if (it == ModelCriteriaForBaseCaseDict.end()) return false;
  value = it->second;
  return true;
}
void TModelCriteriaData::Forget(const TModelCriteria* c) {
  ModelCriteriaForBaseCaseDict.erase(c);
  ModelCriteriaDuringCTGDict.erase(c);
}

void TModelCriteriaData::ResetModelConditionsAndFiltersForBaseCase() {
  for (int i = 0; i < DataModelConditionList.Count(); ++i) {
    TModelCondition* c = DataModelConditionList.Item(i);
    c->fDisableForContingency = false;
    c->fTrueInCTGRef = false;
  }
  for (int i = 0; i < DataModelFilterList.Count(); ++i) {
    TModelFilter* f = DataModelFilterList.Item(i);
    f->fDisableForContingency = false;
    for (const auto& e : f->Entries)
      if (e->fMyCondition && e->fMyCondition->IsModelFilter) e->fMyCondition->fDisableForContingency = false;
  }
}

bool TModelCriteriaData::CheckModelConditionsAndFiltersForBaseCase() {
  bool any = false;
  TKsTimeStamp delay;
  bool disable = false;
  for (int i = 0; i < DataModelConditionList.Count(); ++i) {
    TModelCondition* c = DataModelConditionList.Item(i);
    if (c->EvaluateInCTGRef == 1 || c->DisableIfTrueInCTGReferenceState) {
      any = true;
      if (c->MeetsCriteriaAfterTimeDelay(delay, disable)) c->fTrueInCTGRef = true;
    }
  }
  for (int i = 0; i < DataModelFilterList.Count(); ++i) {
    any = true;
    DataModelFilterList.Item(i)->MeetsCriteriaAfterTimeDelay(delay, disable);
  }
  for (int i = 0; i < DataModelFilterList.Count(); ++i)
    for (const auto& e : DataModelFilterList.Item(i)->Entries)
      if (e->fMyCondition && e->fMyCondition->IsModelFilter)
        if (TModelFilter* f = e->fMyCondition->GetModelFilterIfModelConditionIsModelFilter())
          e->fMyCondition->fDisableForContingency = f->fDisableForContingency;
  return any;
}

// ---- TModelCriteria ----------------------------------------------------------------------
TModelCriteria::~TModelCriteria() {
  if (TModelCriteriaData* d = FindModelCriteriaOf(DataModel)) {
    d->Forget(this);
    d->ModelResultOverrideDict.ForgetModelObject(this);
  }
}

void TModelCriteria::SetName(const std::string& name) {
  const std::string s = Trim(name);
  if (s.empty() || SameText(s, fName)) return;
  const bool hadName = !fName.empty();
  fName = s;
  if (MyModelCriteriaList && hadName) MyModelCriteriaList->ListIsSorted = false;
}

bool TModelCriteria::RenameFromField(const std::string& name) {
  const std::string s = Trim(name);
  if (s.empty() || SameText(s, fName)) return false;
  if (MyModelCriteriaList == nullptr) {
    SetName(s);
    return true;
  }
  if (MyModelCriteriaList->FindNameInThisListOrOtherList(s)) return false;
  const std::string old = fName;
  fName = s;
  MyModelCriteriaList->ListIsSorted = false;
  MyModelCriteriaList->SortByName();
  if (KsIsA<TModelFilter>(this))
    if (TModelCriteriaData* d = FindModelCriteriaOf(DataModel)) d->DataModelFilterList.ReplaceModelFilterNames(old, s);
  return true;
}

bool TModelCriteria::GetDisableForContingency() const {
  if (DataModel == nullptr) return false;
  return (DataModel->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters ||
          DataModel->EnforceDisableIfTrueWhenEvaluatingForBaseCase) &&
         fDisableForContingency;
}

bool TModelCriteria::SetDisableForContingencyAndReturnFalseIfDisabled(bool disableIfTrue, bool meetsFilter,
                                                                      bool allDisabled) {
  if (DataModel && DataModel->EnforceDisableIfTrueWhenEvaluatingForBaseCase) {
    if (allDisabled || (disableIfTrue && meetsFilter)) {
      fDisableForContingency = true;
      return false;
    }
    fDisableForContingency = false;
    return meetsFilter;
  }
  if (DataModel && DataModel->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters &&
      fDisableForContingency)
    return false;
  return meetsFilter;
}

bool TModelCriteria::MeetsCriteriaUpFrontCheck(TKsTimeStamp& timeDelay, bool& disable, bool& doesMeetCriteria,
                                               bool& doExit) {
  doesMeetCriteria = false;
  doExit = false;
  TModelCriteriaData* d = FindModelCriteriaOf(DataModel);
  if (d == nullptr) return false;
  if (d->CanGetModelCriteriaForBaseCaseValue(this, doesMeetCriteria)) {
    disable = GetDisableForContingency();
    doesMeetCriteria = SuppressIfDisabled(doesMeetCriteria);
    doExit = true;
    return true;
  }
  if (d->CanGetModelCriteriaDuringCTGValue(this, doesMeetCriteria, timeDelay)) {
    doExit = true;
    return true;
  }
  float analog = 0;
  bool value = false;
  if (d->ModelResultOverrideDict.GetAnalogAndBooleanValueForModelObject(this, analog, value)) {
    doesMeetCriteria = value;
    return true;
  }
  return false;
}

void TModelCriteria::MeetsCriteriaFinish(const TKsTimeStamp& timeDelay, bool& doesMeetCriteria, bool& disable,
                                         bool allDisabled) {
  if (TModelCriteriaData* d = FindModelCriteriaOf(DataModel)) {
    d->AddModelCriteriaForBaseCaseValue(this, doesMeetCriteria);
    d->AddModelCriteriaDuringCTGValue(this, doesMeetCriteria, timeDelay);
  }
  doesMeetCriteria =
      SetDisableForContingencyAndReturnFalseIfDisabled(DisableIfTrueInCTGReferenceState, doesMeetCriteria, allDisabled);
  disable = GetDisableForContingency();
}

bool TModelCriteria::HasCircularReference(bool check) const {
  if (check) const_cast<TModelCriteria*>(this)->CheckForCircularReferences();
  return CircularReferenceFound;
}

void TModelCriteria::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TKsObject::GetDependencies(list, dataModel);
  if (TModelCriteriaData* d = FindModelCriteriaOf(DataModel)) {
    std::vector<TModelResultOverride*> overrides;
    d->ModelResultOverrideDict.ReturnFirstEnabledMROOrEntireList(this, &overrides);
    list.insert(list.end(), overrides.begin(), overrides.end());
  }
}

bool TModelCriteria::IsOverridden() const {
  TModelCriteriaData* d = FindModelCriteriaOf(DataModel);
  return d && d->ModelResultOverrideDict.ReturnFirstEnabledMROOrEntireList(this, nullptr) != nullptr;
}

std::string TModelCriteria::MeetsText() {
  TKsTimeStamp delay;
  bool disable = false;
  const bool meets = MeetsCriteriaAfterTimeDelay(delay, disable);
  return CircularReferenceFound ? "Circular" : YesNo(meets);
}

void TModelCriteria::StoreInfo(TKsRecordWriter& s) const {
  s.WriteString(fName);
  if (s.Version() < kModelCriteriaMemoVersion) return;
  s.WriteInteger(static_cast<std::int32_t>(fTheMemo.size()) + 4);
  s.WriteUTF8String(fTheMemo);
}

void TModelCriteria::LoadInfo(TKsRecordReader& s) {
  fName = Trim(s.ReadString());
  CircularReferenceFound = false;
  if (s.Version() < kModelCriteriaMemoVersion) return;
  const std::int32_t n = s.ReadCount32(1);
  if (n <= 0) return;
  const std::int64_t start = s.Remaining();
  fTheMemo = s.ReadUTF8String();
  const std::int64_t used = start - s.Remaining();
  if (used < n) s.Skip(n - used);
}

namespace {
constexpr std::int8_t kFieldDisabled = -1;
void AddExplanation(std::string& explanation, const char* text) {
  if (!explanation.empty()) explanation += "\n";
  explanation += text;
}
}  // namespace

// ---- TModelCondition ---------------------------------------------------------------------
std::int8_t TModelCondition::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                             std::string& explanation) const {
  if (!CircularReferenceFound) return TModelCriteria::GetFieldEnabled(context, field, location, explanation);
  AddExplanation(explanation, "Model condition has a circular reference.");
  return kFieldDisabled;
}

TModelCondition::TModelCondition(TKsDataModel* model, const std::string& name, TModelCriteriaList* list) {
  DataModel = model;
  Filter = MakeFilter(this);
  SetName(name);
  MyModelCriteriaList = list;
}

void TModelCondition::Assign(const TModelCondition& source) {
  Filter->Assign(*source.Filter);
  fName = source.fName;
  KsObject = source.KsObject;
  IsModelFilter = source.IsModelFilter;
  IsUnlinked = source.IsUnlinked;
  DisableIfTrueInCTGReferenceState = source.DisableIfTrueInCTGReferenceState;
  CircularReferenceFound = source.CircularReferenceFound;
  EvaluateInCTGRef = source.EvaluateInCTGRef;
}

TModelFilter* TModelCondition::GetModelFilterIfModelConditionIsModelFilter() const {
  if (!IsModelFilter) return nullptr;
  TModelCriteriaData* d = FindModelCriteriaOf(DataModel);
  return d ? d->DataModelFilterList.FindModelFilter(fName) : nullptr;
}

bool TModelCondition::MeetsCriteriaAfterTimeDelay(TKsTimeStamp& timeDelay, bool& disable) {
  timeDelay = ZeroTimeStamp();
  disable = false;
  bool result = false;
  if (Evaluating) {
    CircularReferenceFound = true;
    return false;
  }
  Evaluating = true;
  CircularReferenceFound = false;
  bool doExit = false;
  if (MeetsCriteriaUpFrontCheck(timeDelay, disable, result, doExit)) {
    if (doExit) {
      Evaluating = false;
      return result;
    }
  } else if (KsObject != nullptr && !IsModelFilter) {
    if (DataModel && DataModel->GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters &&
        EvaluateInCTGRef == 1)
      result = fTrueInCTGRef;
    else
      result = KsObject->MeetsFilter(Filter.get());
    if (KsObject->HasCircularReference(false)) CircularReferenceFound = true;
  } else if (IsModelFilter) {
    if (TModelFilter* f = GetModelFilterIfModelConditionIsModelFilter()) {
      result = f->MeetsCriteriaAfterTimeDelay(timeDelay, disable);
      CircularReferenceFound = f->CircularReferenceFound;
    }
  }
  if (!IsModelFilter) MeetsCriteriaFinish(timeDelay, result, disable, false);
  Evaluating = false;
  return result;
}

void TModelCondition::CheckForCircularReferences() {
  if (Evaluating) {
    CircularReferenceFound = true;
    return;
  }
  Evaluating = true;
  CircularReferenceFound = false;
  if (KsObject != nullptr && !IsModelFilter) {
    KsObject->CheckForCircularReferences();
    if (KsObject->HasCircularReference(false)) CircularReferenceFound = true;
  } else if (TModelFilter* f = GetModelFilterIfModelConditionIsModelFilter()) {
    f->CheckForCircularReferences();
    CircularReferenceFound = f->CircularReferenceFound;
  }
  Evaluating = false;
}

std::string TModelCondition::ObjectText() const {
  return KsObject ? KsObject->WhoAmIByKeyFieldStatus(static_cast<TAuxDataKeyTypes>(0)) : std::string();
}

bool TModelCondition::SetObjectText(const std::string& text) {
  if (DataModel == nullptr) return false;
  TKsObject* obj = DataModel->FindObjectFromWhoAmI(text);
  if (obj == nullptr) obj = DataModel->FindObjectFromSimpleString(text);
  if (obj == nullptr) return false;
  KsObject = obj;
  return true;
}

void TModelCondition::StoreInfo(TKsRecordWriter& s) const {
  TModelCriteria::StoreInfo(s);
  s.WriteString(KsObject ? KsObject->WhoAmI() : std::string());
  Filter->WriteInfoFilter(s.Stream(), s.Version());
  if (s.Version() < kModelCriteriaMemoVersion) return;
  s.WriteBool(DisableIfTrueInCTGReferenceState);
  s.WriteInteger(1);
  s.WriteByte(EvaluateInCTGRef);
}

void TModelCondition::LoadInfo(TKsRecordReader& s) {
  TModelCriteria::LoadInfo(s);
  const std::string who = s.ReadString();
  KsObject = who.empty() || DataModel == nullptr ? nullptr : DataModel->FindObjectFromWhoAmI(who);
  if (!Filter) Filter = MakeFilter(this);
  Filter->MyModelCondition = this;
  if (s.Version() >= 125) {
    Filter->SetName_BECAREFULWITHTHIS(s.ReadString());
    const std::string typeName = Trim(s.ReadString());
    Filter->fKsObjectType = DataModel ? DataModel->findKsObjectClass(typeName, true) : nullptr;
  }
  Filter->ReadInfo(s.Stream(), s.Version());
  Filter->fPreFilter = false;
  if (s.Version() >= kModelCriteriaMemoVersion) {
    DisableIfTrueInCTGReferenceState = s.ReadBool();
    const std::int32_t m = s.ReadCount32(1);
    if (m > 0) {
      EvaluateInCTGRef = s.ReadByte() == 1 ? 1 : 0;
      s.Skip(m - 1);
    }
  }
  fDisableForContingency = false;
  CircularReferenceFound = false;
  Evaluating = false;
  fTrueInCTGRef = false;
}

std::vector<TKsObjectClass> TModelCondition::TClass::SubObjectClasses() const { return {&TCondition::ClassObject}; }

TSubObjectClassKind TModelCondition::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TCondition::ClassObject ? socRequired : socOptional;
}

bool TModelCondition::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  return Filter && Filter->ReadSubObjects(reader, delimiter, subClass);
}

void TModelCondition::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                      int indent) const {
  if (Filter) Filter->WriteSubObjects(writer, delimiter, subClass, indent);
}

void TModelCondition::ProcessModelConditionValidity(TCircularListBoxGeneric* messages, IKsDataModel* dataModel) const {
  if (Filter) Filter->ProcessVariableNamesInFilterConditions(messages, "ModelFilter " + fName, dataModel);
}

void TModelCondition::DoingRenameOfCustomExpressionObject(const std::string& oldName, const std::string& newName) {
  if (Filter) Filter->DoingRenameOfCustomExpressionObject(oldName, newName);
}

// ---- TModelConditionCondition ------------------------------------------------------------
void TModelConditionCondition::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TCondition::TClass::SecondaryFilterClasses(list);
  list.push_back(&TModelCondition::ClassObject);
}

TKsObjectClass TModelConditionCondition::TClass::AutomaticSuppDataContainmentFrom() const {
  return &TModelCondition::ClassObject;
}

TModelCondition* TModelConditionCondition::OwningModelCondition() const {
  return fMyFilter ? KsDynCast<TModelCondition>(fMyFilter->MyModelCondition) : nullptr;
}

bool TModelConditionCondition::MeetsFilter(const TKsObject* filter) const {
  const auto* f = KsDynCast<TFilter>(filter);
  const bool ofModelConditions = (f != nullptr && f->fKsObjectType == &TModelCondition::ClassObject) ||
                                 KsIsA<TModelCondition>(filter);
  if (ofModelConditions) {
    const TModelCondition* owner = OwningModelCondition();
    return owner != nullptr && owner->MeetsFilter(filter);
  }
  return TCondition::MeetsFilter(filter);
}

void TModelConditionCondition::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                                           std::vector<TKsObject*>& W, int& n) const {
  if (filterClass == &TModelCondition::ClassObject) {
    if (TModelCondition* owner = OwningModelCondition()) CheckSecondaryFilterObject(owner, filter, W, n);
    return;
  }
  TCondition::SecondaryFilterClassObjects(filterClass, filter, W, n);
}

TKsObject* TModelConditionCondition::GetDataMaintainerUsed(std::string& theDescription) const {
  theDescription.clear();
  const TModelCondition* owner = OwningModelCondition();
  return owner ? owner->DirectDataMaintainer() : nullptr;
}

IKsDataModel* TModelConditionCondition::getDataModel() const {
  const TModelCondition* owner = OwningModelCondition();
  return owner ? owner->getDataModel() : nullptr;
}

// ---- TModelFilterCondition ---------------------------------------------------------------
std::int8_t TModelFilterCondition::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                                   std::string& explanation) const {
  if (!Unlinked()) return TKsObject::GetFieldEnabled(context, field, location, explanation);
  AddExplanation(explanation, "Unlinked condition");
  return kFieldDisabled;
}

TModelFilterCondition::~TModelFilterCondition() { SetCondition(nullptr); }

void TModelFilterCondition::SetTimeInSeconds(double seconds) {
  fTimeDelay = seconds < 5e-7 ? ZeroTimeStamp() : SecondsToTimeStamp(seconds);
}

void TModelFilterCondition::SetCondition(TModelCondition* criterion) {
  if (criterion == fMyCondition) return;
  TModelCondition* old = fMyCondition;
  fMyCondition = criterion;
  if (Owns(old)) TKsObject::Free(old);
}

int TModelFilterCondition::MeetsCriteriaStatus() {
  if (fMyCondition == nullptr || Unlinked()) return 2;
  TKsTimeStamp delay;
  bool disable = false;
  const bool m = fMyCondition->MeetsCriteriaAfterTimeDelay(delay, disable);
  return (m != fIsNegated) ? 1 : 0;
}

IKsDataModel* TModelFilterCondition::getDataModel() const { return fMyFilter ? fMyFilter->getDataModel() : nullptr; }

// ---- TModelFilter ------------------------------------------------------------------------
std::int8_t TModelFilter::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                          std::string& explanation) const {
  const bool unlinked = HasUnlinkedConditions();
  if (!unlinked && !CircularReferenceFound) return TModelCriteria::GetFieldEnabled(context, field, location, explanation);
  if (unlinked) AddExplanation(explanation, "Model filter has unlinked conditions.");
  if (CircularReferenceFound) AddExplanation(explanation, "Model filter has a circular reference.");
  return kFieldDisabled;
}

TModelFilter::TModelFilter(TKsDataModel* model, const std::string& name, TModelCriteriaList* list) {
  DataModel = model;
  SetName(name);
  MyModelCriteriaList = list;
}

TModelFilter::~TModelFilter() { Entries.clear(); }

void TModelFilter::Assign(const TModelFilter& source) {
  FilterType = source.FilterType;
  for (const auto& e : source.Entries) {
    TModelCondition* copy = nullptr;
    if (e->fMyCondition) {
      copy = new TModelCondition(DataModel);
      copy->Assign(*e->fMyCondition);
      // A copy of a real condition is kept as a placeholder so that the entry owns it.
      if (!copy->IsModelFilter) copy->IsUnlinked = true;
    }
    TModelFilterCondition* entry = AddModelConditionEntry(copy, e->fIsNegated, 0, -1);
    entry->fTimeDelay = e->fTimeDelay;
  }
  filternodelabel = source.filternodelabel;
  CircularReferenceFound = source.CircularReferenceFound;
  DescribeCircularReferenceProblem = source.DescribeCircularReferenceProblem;
  DisableIfTrueInCTGReferenceState = source.DisableIfTrueInCTGReferenceState;
}

int TModelFilter::IndexOfModelCondition(const TModelCondition* criterion) const {
  for (std::size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i]->fMyCondition == criterion) return static_cast<int>(i);
  return -1;
}

TModelFilterCondition* TModelFilter::FindConditionByNumber(int number) const {
  for (const auto& e : Entries)
    if (e->fMyConditionNumber == number) return e.get();
  return nullptr;
}

TModelFilterCondition* TModelFilter::AddModelConditionByName(const std::string& name, bool negated, double seconds,
                                                             int number) {
  return AddModelConditionEntry(ResolveModelCriteriaName(name), negated, seconds, number);
}

TModelFilterCondition* TModelFilter::AddModelConditionEntry(TModelCondition* criterion, bool negated, double seconds,
                                                            int number) {
  if (number >= 1)
    if (TModelFilterCondition* e = FindConditionByNumber(number)) {
      e->fIsNegated = negated;
      e->SetCondition(criterion);
      return e;
    }
  if (number < 1) {
    number = 1;
    while (FindConditionByNumber(number)) ++number;
  }
  TKsOwned<TModelFilterCondition> e(new TModelFilterCondition());
  e->fMyFilter = this;
  e->fMyCondition = criterion;
  e->fIsNegated = negated;
  e->fMyConditionNumber = number;
  e->SetTimeInSeconds(seconds);
  Entries.push_back(std::move(e));
  return Entries.back().get();
}

TModelCondition* TModelFilter::ResolveModelCriteriaName(const std::string& name) const {
  TModelCriteriaData* d = FindModelCriteriaOf(DataModel);
  if (d)
    if (TModelCondition* c = d->DataModelConditionList.FindModelCondition(name)) return c;
  auto* c = new TModelCondition(DataModel, name, nullptr);
  if (d && d->DataModelFilterList.FindModelFilter(name))
    c->IsModelFilter = true;
  else
    c->IsUnlinked = true;
  return c;
}

void TModelFilter::ReplaceEntryCondition(int index, TModelCondition* criterion) {
  if (index >= 0 && index < ModelConditionCount()) Entries[static_cast<std::size_t>(index)]->SetCondition(criterion);
}

void TModelFilter::RemoveModelFilterCondition(TModelFilterCondition* entry) {
  auto it = std::find_if(Entries.begin(), Entries.end(), [&](const auto& e) { return e.get() == entry; });
  if (it != Entries.end()) Entries.erase(it);
}

void TModelFilter::RelinkUnlinkedCondition(int index) {
  TModelFilterCondition& e = *Entries[static_cast<std::size_t>(index)];
  TModelCondition* c = e.fMyCondition;
  if (c == nullptr || !c->IsUnlinked) return;
  TModelCriteriaData* d = FindModelCriteriaOf(DataModel);
  if (d == nullptr) return;
  if (d->DataModelFilterList.FindModelFilter(c->fName)) {
    c->IsUnlinked = false;
    c->IsModelFilter = true;
    return;
  }
  if (TModelCondition* real = d->DataModelConditionList.FindModelCondition(c->fName)) e.SetCondition(real);
}

void TModelFilter::SetUpModelCondition(int index) {
  if (index >= 0 && index < ModelConditionCount()) RelinkUnlinkedCondition(index);
}

bool TModelFilter::HasUnlinkedConditions() const { return UnlinkedCount() > 0; }

int TModelFilter::UnlinkedCount() const {
  return static_cast<int>(std::count_if(Entries.begin(), Entries.end(), [](const auto& e) { return e->Unlinked(); }));
}

bool TModelFilter::UsesFilterReferences() const {
  return std::any_of(Entries.begin(), Entries.end(),
                     [](const auto& e) { return e->fMyCondition && e->fMyCondition->IsModelFilter; });
}

void TModelFilter::CollectUsed(std::vector<TModelCondition*>& list, std::vector<const TModelFilter*>& seen) const {
  seen.push_back(this);
  for (const auto& e : Entries) {
    TModelCondition* c = e->fMyCondition;
    if (c == nullptr) continue;
    if (c->IsModelFilter) {
      TModelFilter* f = c->GetModelFilterIfModelConditionIsModelFilter();
      if (f && std::find(seen.begin(), seen.end(), f) == seen.end()) f->CollectUsed(list, seen);
    } else if (std::find(list.begin(), list.end(), c) == list.end()) {
      list.push_back(c);
    }
  }
}

void TModelFilter::GetListOfModelConditionsUsed(std::vector<TModelCondition*>& list) const {
  std::vector<const TModelFilter*> seen;
  CollectUsed(list, seen);
}

bool TModelFilter::SupportedInVersion(std::int32_t version, std::string& reason) const {
  if (FilterType != filtXOR && FilterType != filtOneTrue) return true;
  if (version >= kModelFilterXorVersion) return true;
  reason = fName + ": " + FilterTypeToText(FilterType) +
           " logical comparison is not supported in the version of Tavrin you are saving to.";
  return false;
}

void TModelFilter::CheckRemaining(std::size_t from) {
  for (std::size_t k = from; k < Entries.size(); ++k)
    if (TModelCondition* c = Entries[k]->fMyCondition) {
      c->CheckForCircularReferences();
      if (c->CircularReferenceFound) CircularReferenceFound = true;
    }
}

bool TModelFilter::MeetsCriteriaAfterTimeDelay(TKsTimeStamp& timeDelay, bool& disable) {
  timeDelay = ZeroTimeStamp();
  disable = false;
  bool result = false;
  if (Evaluating) {
    CircularReferenceFound = true;
    return false;
  }
  Evaluating = true;
  CircularReferenceFound = false;
  bool allDisabled = false;
  bool doExit = false;
  if (MeetsCriteriaUpFrontCheck(timeDelay, disable, result, doExit)) {
    if (doExit) {
      Evaluating = false;
      return result;
    }
  } else {
    result = FilterType == filtAnd || FilterType == FiltNOr;
    allDisabled = true;
    int trueCount = 0;
    bool delaySet = false;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
      SetUpModelCondition(static_cast<int>(i));
      TModelCondition* c = Entries[i]->fMyCondition;
      if (c == nullptr) continue;
      TKsTimeStamp d = Entries[i]->fTimeDelay;
      auto passUpCircular = [&] {
        c->CheckForCircularReferences();
        if (c->CircularReferenceFound) CircularReferenceFound = true;
      };
      if (c->GetDisableForContingency()) {
        passUpCircular();
        continue;
      }
      TKsTimeStamp cDelay;
      bool cDisabled = false;
      bool m = c->MeetsCriteriaAfterTimeDelay(cDelay, cDisabled);
      if (cDisabled) {
        passUpCircular();
        continue;
      }
      allDisabled = false;
      d = AddTimeStamps(d, cDelay);
      if (c->CircularReferenceFound) CircularReferenceFound = true;
      if (Entries[i]->fIsNegated) m = !m;
      const bool later = !delaySet || CompareTimeStamps(d, timeDelay) > 0;
      const bool earlier = !delaySet || CompareTimeStamps(d, timeDelay) < 0;
      auto take = [&] {
        timeDelay = d;
        delaySet = true;
      };
      bool stop = false;
      switch (FilterType) {
        case filtAnd:
          result = result && m;
          if (m && later) take();
          if (!result) {
            timeDelay = ZeroTimeStamp();
            stop = true;
          }
          break;
        case FiltNOr:
          result = result && !m;
          if (!m && later) take();
          if (!result) {
            timeDelay = ZeroTimeStamp();
            stop = true;
          }
          break;
        case filtOr:
          result = result || m;
          if (m && earlier) take();
          break;
        case filtNand:
          result = result || !m;
          if (!m && earlier) take();
          break;
        case filtXOR:
          result = result != m;
          if (m && earlier) take();
          break;
        case filtOneTrue:
          result = result || m;
          if (m) {
            timeDelay = d;
            ++trueCount;
            if (trueCount > 1) {
              result = false;
              stop = true;
            }
          }
          break;
      }
      if (stop) {
        CheckRemaining(i + 1);
        break;
      }
    }
  }
  MeetsCriteriaFinish(timeDelay, result, disable, allDisabled);
  Evaluating = false;
  return result;
}

void TModelFilter::CheckForCircularReferences() {
  if (Evaluating) {
    CircularReferenceFound = true;
    return;
  }
  Evaluating = true;
  CircularReferenceFound = false;
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    SetUpModelCondition(static_cast<int>(i));
    if (TModelCondition* c = Entries[i]->fMyCondition) {
      c->CheckForCircularReferences();
      if (c->CircularReferenceFound) CircularReferenceFound = true;
    }
  }
  Evaluating = false;
}

void TModelFilter::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TModelCriteria::GetDependencies(list, dataModel);
  for (const auto& e : Entries) list.push_back(e.get());
}

void TModelFilter::StoreInfo(TKsRecordWriter& s) const {
  TModelCriteria::StoreInfo(s);
  s.WriteByte(FilterType);
  s.WriteInteger(ModelConditionCount());
  for (const auto& e : Entries) {
    s.WriteString(e->fMyCondition ? e->fMyCondition->fName : std::string());
    if (s.Version() >= kModelFilterNegationVersion) s.WriteBool(e->fIsNegated);
    if (s.Version() >= kModelFilterDelayVersion) {
      s.WriteInteger(e->fTimeDelay.MicroSeconds);
      s.WriteInteger(e->fTimeDelay.Minutes);
    }
  }
  if (s.Version() < kModelCriteriaMemoVersion) return;
  s.WriteInteger(1);
  s.WriteByte(DisableIfTrueInCTGReferenceState ? KsBitMask(1) : 0);
}

void TModelFilter::LoadInfo(TKsRecordReader& s) {
  fDisableForContingency = false;
  DisableIfTrueInCTGReferenceState = false;
  TModelCriteria::LoadInfo(s);
  const std::uint8_t logic = s.ReadByte();
  FilterType = logic > filtOneTrue ? filtAnd : static_cast<TFilterType>(logic);
  const std::int32_t count = s.ReadCount32(s.UsesUTF8Strings() ? 4 : 2);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = s.ReadString();
    bool negated = false;
    if (s.Version() >= kModelFilterNegationVersion) negated = s.ReadByte() == 1;
    TKsTimeStamp delay{};
    if (s.Version() >= kModelFilterDelayVersion) {
      delay.MicroSeconds = s.ReadInteger();
      delay.Minutes = s.ReadInteger();
    }
    AddModelConditionByName(name, negated, TimeStampToSeconds(delay), -1);
  }
  if (s.Version() >= kModelCriteriaMemoVersion) {
    const std::int32_t m = s.ReadCount32(1);
    if (m > 0) {
      DisableIfTrueInCTGReferenceState = KsBit(s.ReadByte(), 1);
      s.Skip(m - 1);
    }
  }
  Evaluating = false;
}

void TModelFilter::WriteEntries(IKsAuxLineWriter& writer, int indent) const {
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  writer.WriteLine(pad + "<SUBDATA ModelCondition>");
  writer.WriteLine(pad + "// ModelConditionName NotCondition");
  for (const auto& e : Entries) {
    const double seconds = e->GetTimeInSeconds();
    std::string line = pad + "  \"" + (e->fMyCondition ? e->fMyCondition->fName : std::string()) + "\"  \"" +
                       (e->fIsNegated ? "Yes" : "No") + "\"";
    line += seconds <= 5e-7 ? " 0" : " " + FloatToStrWidth(seconds, 8, 6);
    writer.WriteLine(line);
  }
  writer.WriteLine(pad + "</SUBDATA>");
}

void TModelFilter::ReadEntries(IKsAuxLineReader& reader, char32_t delimiter) {
  ClearConditions();
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    const std::string t = Trim(line);
    if (UpperCase(t).compare(0, 10, "</SUBDATA>") == 0) break;
    auto f = ReadFieldListString(t, delimiter);
    if (!f || f->empty()) continue;
    const bool negated = f->size() > 1 && UpperCase(Trim((*f)[1])).compare(0, 1, "Y") == 0;
    double seconds = 0;
    if (f->size() > 2 && !StringClass::isNumericD(Trim((*f)[2]), seconds)) seconds = 0;
    AddModelConditionByName((*f)[0], negated, seconds, -1);
  }
}

std::vector<TKsObjectClass> TModelFilter::TClass::SubObjectClasses() const { return {&TModelCondition::ClassObject}; }

bool TModelFilter::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TModelCondition::ClassObject) return TModelCriteria::ReadSubObjects(reader, delimiter, subClass);
  ReadEntries(reader, delimiter);
  return true;
}

void TModelFilter::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                   int indent) const {
  if (subClass != &TModelCondition::ClassObject) {
    TModelCriteria::WriteSubObjects(writer, delimiter, subClass, indent);
    return;
  }
  WriteEntries(writer, indent);
}

// ---- Lists -------------------------------------------------------------------------------
void TModelCriteriaList::SortByName() {
  if (ListIsSorted) return;
  std::stable_sort(Items.begin(), Items.end(),
                   [](const auto& a, const auto& b) { return CompareNames(a->fName, b->fName) < 0; });
  ListIsSorted = true;
}

TModelCriteria* TModelCriteriaList::FindSortedModelCriteria(const std::string& name, int& insertPosition) {
  SortByName();
  const std::string key = Trim(name);
  insertPosition = 0;
  if (Items.empty()) return nullptr;
  int lo = 0;
  int hi = Count() - 1;
  auto cmp = [&](int i) { return CompareNames(Items[static_cast<std::size_t>(i)]->fName, key); };
  if (cmp(hi) == 0) {
    insertPosition = hi;
    return Item(hi);
  }
  if (cmp(0) == 0) return Item(0);
  if (cmp(hi) < 0) {
    insertPosition = hi + 1;
    return nullptr;
  }
  if (cmp(0) > 0) return nullptr;
  int mid = lo;
  while (lo != hi) {
    mid = (lo + hi) / 2;
    const int c = cmp(mid);
    if (c == 0) {
      insertPosition = mid;
      return Item(mid);
    }
    if (mid == lo && hi - lo == 1) {
      hi = lo;
    } else if (c < 0) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  insertPosition = mid + 1;
  return nullptr;
}

int TModelCriteriaList::AddOrInsert(TKsOwned<TModelCriteria>& criteria) {
  int position = 0;
  if (FindSortedModelCriteria(criteria->fName, position)) return -1;
  if (position < 0 || position > Count()) position = Count();
  criteria->MyModelCriteriaList = this;
  Items.insert(Items.begin() + position, std::move(criteria));
  return position;
}

bool TModelCriteriaList::FoundNameInOtherList(const std::string& name) const {
  return OtherModelCriteriaList != nullptr && OtherModelCriteriaList->FindModelCriteria(name) != nullptr;
}

bool TModelCriteriaList::FindNameInThisListOrOtherList(const std::string& name) {
  return FindModelCriteria(name) != nullptr || FoundNameInOtherList(name);
}

TKsOwned<TModelCriteria> TModelCriteriaList::Extract(const TModelCriteria* criteria) {
  auto it = std::find_if(Items.begin(), Items.end(), [&](const auto& c) { return c.get() == criteria; });
  if (it == Items.end()) return nullptr;
  TKsOwned<TModelCriteria> out = std::move(*it);
  Items.erase(it);
  out->MyModelCriteriaList = nullptr;
  return out;
}

void TModelConditionList::WriteInfo(TKsRecordWriter& s) const {
  std::vector<const TModelCondition*> written;
  std::vector<std::string> reasons;
  for (int i = 0; i < Count(); ++i) {
    std::string reason;
    if (Item(i)->Filter->SupportedInVersion(s.Version(), reason))
      written.push_back(Item(i));
    else
      AddReason(reasons, Item(i)->fName + reason);
  }
  s.WriteInteger(static_cast<std::int32_t>(written.size()));
  for (const TModelCondition* c : written) c->StoreInfo(s);
  LogLeftOut(reasons, "Model Conditions");
}

void TModelConditionList::ReadInfo(TKsDataModel* model, TKsRecordReader& s) {
  const std::int32_t count = s.ReadCount32(s.UsesUTF8Strings() ? 4 : 2);
  for (std::int32_t i = 0; i < count; ++i) {
    TKsOwned<TModelCriteria> c(new TModelCondition(model, {}, this));
    c->LoadInfo(s);
    AddOrInsert(c);  // a taken name is dropped with the object
  }
}

void TModelConditionList::RemoveThoseThatReferenceObject(const TKsObject* obj) {
  for (int i = Count() - 1; i >= 0; --i) {
    TModelCondition* c = Item(i);
    if (c->KsObject != obj) continue;
    if (auto* other = static_cast<TModelFilterList*>(OtherModelCriteriaList))
      other->RemoveModelConditionFromModelFilters(*c);
    Extract(c);
  }
}

bool TModelConditionList::FoundObjectReference(const TKsObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->KsObject == obj) return true;
  return false;
}

void TModelConditionList::ProcessModelConditionListValidity(TCircularListBoxGeneric* messages,
                                                            IKsDataModel* dataModel) const {
  for (int i = 0; i < Count(); ++i) Item(i)->ProcessModelConditionValidity(messages, dataModel);
}

void TModelConditionList::DoingRenameOfCustomExpressionObject(const std::string& oldName, const std::string& newName) {
  for (int i = 0; i < Count(); ++i) Item(i)->DoingRenameOfCustomExpressionObject(oldName, newName);
}

void TModelFilterList::WriteInfo(TKsRecordWriter& s) const {
  std::vector<const TModelFilter*> written;
  std::vector<std::string> reasons;
  for (int i = 0; i < Count(); ++i) {
    const TModelFilter* f = Item(i);
    if (s.Version() < kModelFilterOfFiltersVersion && f->UsesFilterReferences()) continue;
    std::string reason;
    if (f->SupportedInVersion(s.Version(), reason))
      written.push_back(f);
    else
      AddReason(reasons, reason);
  }
  s.WriteInteger(static_cast<std::int32_t>(written.size()));
  for (const TModelFilter* f : written) f->StoreInfo(s);
  LogLeftOut(reasons, "Model Filters");
}

void TModelFilterList::ReadInfo(TKsDataModel* model, TKsRecordReader& s) {
  const std::int32_t count = s.ReadCount32(s.UsesUTF8Strings() ? 4 : 2);
  for (std::int32_t i = 0; i < count; ++i) {
    TKsOwned<TModelCriteria> f(new TModelFilter(model, {}, this));
    f->LoadInfo(s);
    AddOrInsert(f);
  }
  PerformCircularReferenceChecks();
}

bool TModelFilterList::LoopsBackToStart(TModelFilter& g) {
  for (const auto& e : g.Entries) {
    TModelCondition* c = e->fMyCondition;
    if (c == nullptr || !c->IsModelFilter) continue;
    TModelFilter* h = FindModelFilter(c->fName);
    if (h == nullptr) continue;
    if (h->filternodelabel == 0) return true;
    if (h->filternodelabel == -1) {
      h->filternodelabel = 1;
      if (LoopsBackToStart(*h)) return true;
    }
  }
  return false;
}

bool TModelFilterList::ReachesFilterWithCircularReference(TModelFilter& f, std::vector<const TModelFilter*>& seen) {
  if (f.CircularReferenceFound) return true;
  if (std::find(seen.begin(), seen.end(), &f) != seen.end()) return false;
  seen.push_back(&f);
  for (const auto& e : f.Entries) {
    TModelCondition* c = e->fMyCondition;
    if (c == nullptr || !c->IsModelFilter) continue;
    if (TModelFilter* h = FindModelFilter(c->fName))
      if (ReachesFilterWithCircularReference(*h, seen)) return true;
  }
  return false;
}

void TModelFilterList::PerformCircularReferenceChecks() {
  for (int i = 0; i < Count(); ++i) {
    TModelFilter* f = Item(i);
    f->CircularReferenceFound = false;
    f->DescribeCircularReferenceProblem.clear();
    for (int k = 0; k < Count(); ++k) {
      TModelFilter* g = Item(k);
      g->filternodelabel = -1;
      for (int e = 0; e < g->ModelConditionCount(); ++e) g->SetUpModelCondition(e);
    }
    f->filternodelabel = 0;
    f->CircularReferenceFound = LoopsBackToStart(*f);
    f->DescribeCircularReferenceProblem = "Condition filters loop back to this filter";
  }
  for (int i = 0; i < Count(); ++i) {
    TModelFilter* f = Item(i);
    if (f->CircularReferenceFound) continue;
    std::vector<const TModelFilter*> seen;
    f->CircularReferenceFound = ReachesFilterWithCircularReference(*f, seen);
    f->DescribeCircularReferenceProblem = "some of the condition filters have errors";
  }
}

void TModelFilterList::RemoveModelConditionFromModelFilters(const TModelCondition& condition) {
  if (condition.IsModelFilter) return;
  for (int i = 0; i < Count(); ++i) {
    TModelFilter* f = Item(i);
    for (auto& e : f->Entries)
      if (e->fMyCondition == &condition) {
        auto* placeholder = new TModelCondition(f->DataModel, condition.fName, nullptr);
        placeholder->IsUnlinked = true;
        e->SetCondition(placeholder);
      }
  }
}

void TModelFilterList::RemoveModelConditionFromModelFilters(const TModelFilter& filter) {
  for (int i = 0; i < Count(); ++i)
    for (auto& e : Item(i)->Entries)
      if (e->fMyCondition && e->fMyCondition->fName == filter.fName && Owns(e->fMyCondition)) {
        e->fMyCondition->IsUnlinked = true;
        e->fMyCondition->IsModelFilter = false;
      }
}

void TModelFilterList::ReplaceModelFilterNames(const std::string& oldName, const std::string& newName) {
  for (int i = 0; i < Count(); ++i)
    for (auto& e : Item(i)->Entries)
      if (e->fMyCondition && e->fMyCondition->fName == oldName && Owns(e->fMyCondition))
        e->fMyCondition->fName = newName;
}
