#include "objects/criteria/Filter.h"

#include <algorithm>
#include <map>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectServices.h"
#include "platform/Random.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "ui/core/MessageLogList.h"

namespace {
constexpr std::string_view kLogicNames[] = {"AND", "OR", "NAND", "NOR", "XOR", "ONETRUE"};
constexpr const char* kUnit = "Filter";

std::string ObjectTypeText(const TFilter& f) {
  return f.fKsObjectType ? static_cast<const TKsObjectClassInfo*>(f.fKsObjectType)->objectName() : std::string();
}
std::string NameText(const TFilter& f) { return f.GetName(); }
void SetNameText(TFilter& f, const std::string& text) { f.Name = Trim(text); }
std::string LogicText(const TFilter& f) { return FilterTypeToString(f.FilterType); }
void SetLogicText(TFilter& f, const std::string& text) { StringToFilterType(text, f.FilterType); }
std::string YesNoText(bool v) { return v ? "YES" : "NO "; }
bool YesText(const std::string& text) { return UpperCase(Trim(text)).rfind('Y', 0) == 0; }
std::string PreText(const TFilter& f) { return YesNoText(f.fPreFilter); }
void SetPreText(TFilter& f, const std::string& text) { f.fPreFilter = YesText(text); }
std::string EnabledText(const TFilter& f) { return YesNoText(f.EnabledFilter); }
void SetEnabledText(TFilter& f, const std::string& text) { f.EnabledFilter = YesText(text); }
std::int32_t CountOf(const TFilter& f) { return f.Count(); }

constexpr TKsFieldRow kFilterRows[] = {
    KsProperty<&ObjectTypeText>(ksfield::ObjectType, "ObjectType").Auth(10),
    KsProperty<&NameText, &SetNameText>(ksfield::FilterName, "Name").Auth(10),
    KsProperty<&LogicText, &SetLogicText>(ksfield::FilterLogic, "Logic").Choices(kLogicNames).Auth(1000),
    KsProperty<&PreText, &SetPreText>(ksfield::FilterPre, "FilterPre").Choices(KsYesNoChoices).Auth(1000),
    KsProperty<&EnabledText, &SetEnabledText>(ksfield::Enabled, "Enabled").Choices(KsYesNoChoices).Auth(1000),
    KsProperty<&CountOf>(ksfield::NumElements, "Count"),
};

// The filter a condition uses, resolved by name when needed; null when none.
const TFilter* UsedFilter(const TCondition& c, TKsObjectClass cls) {
  if (!c.UseAnotherFilter()) return nullptr;
  if (c.ConditionFilter == nullptr) c.SetupConditionFilter(cls);
  return KsDynCast<TFilter>(c.ConditionFilter);
}
}  // namespace

KS_CLASS_IMPL(TFilter, .Name = "Filter", .PrettyName = "Filter", .Path = "Case Information", .Fields = kFilterRows,
              .Keys = KsKeys({ksfield::ObjectType, 0}, {ksfield::FilterName, 0}), .DataMaintainer = dmsupYes)

// ---------------------------------------------------------------------------------------
std::string FilterTypeToString(TFilterType t) {
  return t <= filtOneTrue ? std::string(kLogicNames[t]) : std::string();
}

void StringToFilterType(const std::string& text, TFilterType& t) {
  const std::string s = UpperCase(Trim(text));
  if (s.empty()) return;
  const char c1 = s.size() > 1 ? s[1] : '\0';
  const char c2 = s.size() > 2 ? s[2] : '\0';
  switch (s[0]) {
    case 'A': t = filtAnd; return;
    case 'X': t = filtXOR; return;
    case 'O':
      if (c1 == 'N') t = filtOneTrue;
      else if (c1 == 'R') t = filtOr;
      return;
    case 'N':
      if (c2 == 'R' || c2 == 'T') t = FiltNOr;
      else if (c1 == 'A') t = filtNand;
      else if (c1 == 'O') t = FiltNOr;
      return;
    default: return;
  }
}

void PopulateFilterTypeChoices(std::vector<std::string>& list) {
  for (std::string_view s : kLogicNames) list.emplace_back(s);
}

void ToggleFilterType(TFilterType& t) { t = t >= filtOneTrue ? filtAnd : static_cast<TFilterType>(t + 1); }

// ---------------------------------------------------------------------------------------
std::unique_ptr<TSGFieldList> TFilter::TClass::RequiredFieldsThatAreNotKeys() const {
  auto list = TCriteria::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  list->addfield(ksfield::FilterLogic, 0);
  list->addfield(ksfield::FilterPre, 0);
  return list;
}

void TFilter::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (TSGFieldType f : {ksfield::ObjectType, ksfield::FilterName, ksfield::FilterLogic, ksfield::FilterPre,
                         ksfield::Enabled})
    fieldList.addfield(f, 0);
}

std::vector<TKsObjectClass> TFilter::TClass::SubObjectClasses() const { return {&TCondition::ClassObject}; }

TSubObjectClassKind TFilter::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TCondition::ClassObject ? socRequired : socOptional;
}

bool TFilter::TClass::DoPostCreation(TKsObject& /*obj*/) const { return true; }

TFilter::TFilter(TKsObjectClass cls, const std::string& name, TFilterType logic, TKsObjectClass conditionClass)
    : fKsObjectType(cls), Name(Trim(name)), FilterType(logic) {
  if (conditionClass != nullptr) ConditionClassToCreate = conditionClass;
}

TFilter::~TFilter() { FreeConditions(); }

void TFilter::SetFilterToDefaults() {
  FilterType = filtAnd;
  CircularReferenceFound = false;
  DescribeCircularReferenceProblem.clear();
  FreeConditions();
}

void TFilter::FreeConditions() { conditions_.clear(); }

void TFilter::Assign(const TFilter& source) {
  if (&source == this) return;
  Name = source.Name;
  fKsObjectType = source.fKsObjectType;
  FilterType = source.FilterType;
  fPreFilter = source.fPreFilter;
  EnabledFilter = source.EnabledFilter;
  FreeConditions();
  for (int i = 0; i < source.Count(); ++i)
    TCondition::CreateBlank(this, i + 1, ConditionClassToCreate)->Assign(*source.GetFilterCondition(i));
}

bool TFilter::SameAsOther(const TFilter& other, bool checkPreFilter) const {
  if (Name != other.Name || fKsObjectType != other.fKsObjectType || FilterType != other.FilterType) return false;
  if (checkPreFilter && fPreFilter != other.fPreFilter) return false;
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetFilterCondition(i)->SameAsOther(*other.GetFilterCondition(i))) return false;
  return true;
}

void TFilter::SetName_BECAREFULWITHTHIS(const std::string& name) { Name = Trim(name); }

std::string TFilter::MyModelConditionName() const {
  return MyModelCondition ? Trim(MyModelCondition->SGGetField(ksfield::FilterName, 0, 0, 0)) : Name;
}

TCondition* TFilter::GetFilterCondition(int index) const {
  return index >= 0 && index < Count() ? conditions_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TFilter::AddCondition(TKsOwned<TCondition> condition) {
  if (!condition) return;
  condition->fMyFilter = this;
  auto pos = std::upper_bound(conditions_.begin(), conditions_.end(), condition->fMyConditionNumber,
                              [](std::int32_t n, const TKsOwned<TCondition>& c) { return n < c->fMyConditionNumber; });
  conditions_.insert(pos, std::move(condition));
}

void TFilter::RemoveCondition(TCondition* condition) {
  auto it = std::find_if(conditions_.begin(), conditions_.end(),
                         [&](const TKsOwned<TCondition>& c) { return c.get() == condition; });
  if (it != conditions_.end()) conditions_.erase(it);
}

TCondition* TFilter::FindConditionByNumber(std::int32_t number) const {
  for (const auto& c : conditions_)
    if (c->fMyConditionNumber == number) return c.get();
  return nullptr;
}

TCondition* TFilter::FindConditionBySGFieldType(TSGFieldType field, std::int32_t location) const {
  for (const auto& c : conditions_)
    if (c->condsgFieldType == field && c->condBusLoc == location) return c.get();
  return nullptr;
}

void TFilter::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TCriteria::GetDependencies(list, dataModel);
  for (const auto& c : conditions_) c->GetDependencies(list, dataModel);
}

void TFilter::GetFieldsUsedByFilter(std::vector<std::pair<TSGFieldTypeRec, TKsObjectClass>>& list) const {
  for (const auto& c : conditions_) c->GetFieldsFromCondition(list);
}

void TFilter::DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname) {
  for (const auto& c : conditions_) c->DoingRenameOfCustomExpressionObject(oldname, newname);
}

void TFilter::ProcessVariableNamesInFilterConditions(TCircularListBoxGeneric* themesslist,
                                                     const std::string& headerstring,
                                                     IKsDataModel* DataModelObject) const {
  bool first = true;
  for (int i = 0; i < Count(); ++i) {
    const std::string error = conditions_[static_cast<std::size_t>(i)]->ProcessVariableNamesInFilterConditions(
        fKsObjectType, DataModelObject);
    if (error.empty() || themesslist == nullptr) continue;
    if (first) {
      const std::string header =
          headerstring.empty() ? GetLOGCaption(kUnit, "KsT_Log_Filter") + " \"" + Name + "\"" : headerstring;
      const std::string type =
          fKsObjectType ? static_cast<const TKsObjectClassInfo*>(fKsObjectType)->objectName() : std::string();
      themesslist->Add(GetLOGCaption(kUnit, "KsT_Log_WarningInforobjecttypethefollowingerrorswerefound:1") + header +
                           GetLOGCaption(kUnit, "KsT_Log_WarningInforobjecttypethefollowingerrorswerefound:2") + type +
                           GetLOGCaption(kUnit, "KsT_Log_WarningInforobjecttypethefollowingerrorswerefound:3"),
                       false);
      first = false;
    }
    themesslist->Add(GetLOGCaption(kUnit, "KsT_Log_Condition") + std::to_string(i + 1) + ": " + error, false);
  }
}

void TFilter::SetupConditionFilters() const {
  for (const auto& c : conditions_) c->SetupConditionFilter(fKsObjectType);
}

void TFilter::PopulateWithFiltersUsed(std::set<const TFilter*>& filters) const {
  // Depth first with an explicit stack; a filter already entered or in a loop is not followed.
  std::vector<const TFilter*> stack{this};
  while (!stack.empty()) {
    const TFilter* f = stack.back();
    stack.pop_back();
    if (f->CircularReferenceFound || !filters.insert(f).second) continue;
    for (int i = f->Count() - 1; i >= 0; --i)
      if (const TFilter* g = UsedFilter(*f->GetFilterCondition(i), f->fKsObjectType)) stack.push_back(g);
  }
}

// ---------------------------------------------------------------------------------------
bool TFilter::MeetsCriteria(const TKsObject& obj) const {
  if (CircularReferenceFound) return false;
  if (!EnabledFilter) return true;
  const auto refersToDisabled = [&](const TCondition& c) {
    const TFilter* g = UsedFilter(c, fKsObjectType);
    return g != nullptr && !g->EnabledFilter;
  };
  switch (FilterType) {
    case filtAnd:
    case filtNand: {
      bool r = true;
      for (const auto& c : conditions_)
        if (!c->MeetsCriteria(obj)) {
          r = false;
          break;
        }
      return FilterType == filtNand ? !r : r;
    }
    case filtOr:
    case FiltNOr: {
      bool r = false;
      for (const auto& c : conditions_) {
        if (refersToDisabled(*c)) continue;
        if (c->MeetsCriteria(obj)) {
          r = true;
          break;
        }
      }
      return FilterType == FiltNOr ? !r : r;
    }
    case filtXOR: {
      int n = 0;
      for (const auto& c : conditions_)
        if (!refersToDisabled(*c) && c->MeetsCriteria(obj)) ++n;
      return (n % 2) == 1;
    }
    case filtOneTrue: {
      int n = 0;
      for (const auto& c : conditions_) {
        if (refersToDisabled(*c)) continue;
        if (c->MeetsCriteria(obj) && ++n >= 2) break;
      }
      return n == 1;
    }
  }
  return false;
}

TCTGIteratedLinearSearchedObjectType TFilter::ValidForCTGIteratedLinear(
    const TKsObject* obj, IKsDataModel* dataModel, TCTGSearchedObjectDict& dict,
    const TCTGIteratedLinearValidFieldFunc& validField, std::vector<TKsObject*>* extra,
    TCTGFoundFieldList& found) const {
  TCTGIteratedLinearSearchedObjectType result = ctgsotNone;
  if (TryGetIteratedLinearSearchInfo(this, result, dict, found)) return result;
  const std::size_t start = found.size();
  result = ctgsotValid;
  for (const auto& c : conditions_) MergeSearchType(result, c->ValidForCTGIteratedLinear(obj, dataModel, dict, validField, extra, found));
  dict.emplace(this, TCTGIteratedLinearSearchedObject(result, found, start));
  return result;
}

// ---------------------------------------------------------------------------------------
std::string TFilter::GetName(TKsObjectClass filterObjectClass) const {
  if (filterObjectClass == fKsObjectType) return GetName();
  if (filterObjectClass == nullptr || fKsObjectType == nullptr) return {};
  std::vector<TKsObjectClass> secondary;
  static_cast<const TKsObjectClassInfo*>(filterObjectClass)->SecondaryFilterClasses(secondary);
  if (std::find(secondary.begin(), secondary.end(), fKsObjectType) == secondary.end()) return {};
  return "<" + static_cast<const TKsObjectClassInfo*>(fKsObjectType)->objectName() + ">" + GetName();
}

std::string TFilter::GetNameOrDeviceWhoAmI(const TKsObject* theFilter, TKsObjectClass filterObjectClass,
                                           int DeviceKeyFieldStatus) {
  if (theFilter == nullptr) return {};
  if (const auto* f = KsDynCast<TFilter>(theFilter)) return f->GetName(filterObjectClass);
  std::string id;
  if (DeviceKeyFieldStatus == 1) {
    id = theFilter->WhoAmISimpleStringSecondary();
  } else if (DeviceKeyFieldStatus == 2) {
    id = theFilter->WhoAmIByLabel();
    if (Trim(id).empty()) id = theFilter->WhoAmISimpleString();
  } else {
    id = theFilter->WhoAmISimpleString();
  }
  return "<DEVICE>" + id;
}

bool TFilter::GetDeviceWhoAmIFromString(const std::string& DataString, std::string& theFilterStringReadIn) {
  theFilterStringReadIn.clear();
  if (UpperCase(DataString.substr(0, 8)) != "<DEVICE>") return false;
  theFilterStringReadIn = Trim(DataString.substr(8));
  return true;
}

// ---------------------------------------------------------------------------------------
bool TFilter::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TCondition::ClassObject) return false;
  FreeConditions();
  std::string line;
  std::int32_t number = 0;
  while (reader.ReadNextNonCommentLine(line)) {
    const std::string trimmed = Trim(line);
    // Indented like the opening line, as the writer puts it.
    if (UpperCase(trimmed.substr(0, 10)) == "</SUBDATA>") return true;
    if (trimmed.empty()) continue;
    ++number;
    try {
      TCondition::ReadFromStringForSUBDATASection(this, number, trimmed, delimiter, ReadMessages);
    } catch (const std::exception& e) {
      // A bad option token: the line is skipped like any other bad condition line.
      if (ReadMessages != nullptr) ReadMessages->Add(std::string(e.what()) + ": " + trimmed, false);
    }
  }
  return false;
}

void TFilter::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                              int indent) const {
  if (subClass != &TCondition::ClassObject) return;
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  writer.WriteLine(pad + "<SUBDATA " + TCondition::ClassObject.objectName() + ">");
  const std::string delim(1, static_cast<char>(delimiter));
  for (const auto& c : conditions_) writer.WriteLine(pad + "  " + c->GetStringForSUBDATASection(delim));
  writer.WriteLine(pad + "</SUBDATA>");
}

bool TFilter::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                      std::int32_t location) {
  if (Trim(value).empty()) return true;
  return TCriteria::PutData(field, value, header, location);
}

// ---------------------------------------------------------------------------------------
TFilterList::~TFilterList() { ClearAll(); }

TFilter* TFilterList::Item(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

int TFilterList::CountOfType(TKsObjectClass cls) const {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [&](const auto& f) { return f->fKsObjectType == cls; }));
}

TFilter* TFilterList::Add(std::unique_ptr<TFilter> filter) {
  items_.push_back(std::move(filter));
  return items_.back().get();
}

int TFilterList::IndexOf(const TFilter* filter) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].get() == filter) return i;
  return -1;
}

int TFilterList::RemoveIt(TFilter* filter) {
  const int i = IndexOf(filter);
  if (i >= 0) DeleteFilterAt(i);
  return i;
}

void TFilterList::DeleteFilterAt(int index) {
  if (index < 0 || index >= Count()) return;
  TFilter* f = Item(index);
  RemovingFilter = f;
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& l : listeners) l.second(*f);
  // Conditions of the other filters that use it look it up again by name.
  for (const auto& g : items_)
    for (int i = 0; i < g->Count(); ++i)
      if (g->GetFilterCondition(i)->ConditionFilter == f) g->GetFilterCondition(i)->ConditionFilter = nullptr;
  std::unique_ptr<TFilter> owned = std::move(items_[static_cast<std::size_t>(index)]);
  items_.erase(items_.begin() + index);
  TKsObject::Free(owned.release());
  RemovingFilter = nullptr;
}

void TFilterList::RemoveCondition(TCondition* condition) {
  if (condition != nullptr && condition->fMyFilter != nullptr) condition->fMyFilter->RemoveCondition(condition);
}

void TFilterList::RenameFilter(TFilter* filter, const std::string& newName) {
  if (filter == nullptr) return;
  filter->Name = newName;
  for (const auto& g : items_)
    for (int i = 0; i < g->Count(); ++i) g->GetFilterCondition(i)->RenamingFilter(*filter);
}

void TFilterList::ClearAll() {
  while (!items_.empty()) {
    std::unique_ptr<TFilter> owned = std::move(items_.front());
    items_.erase(items_.begin());
    TKsObject::Free(owned.release());
  }
}

void TFilterList::DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname) {
  for (const auto& f : items_) f->DoingRenameOfCustomExpressionObject(oldname, newname);
}

void TFilterList::ProcessVariableNamesInFilterConditions(TCircularListBoxGeneric* messages,
                                                         IKsDataModel* dataModel) const {
  for (const auto& f : items_) f->ProcessVariableNamesInFilterConditions(messages, "", dataModel);
}

namespace {
// Depth-first search from the filter marked 0: true when a used filter leads back to it.
bool FindLoopBack(const TFilter& start) {
  std::vector<const TFilter*> stack{&start};
  while (!stack.empty()) {
    const TFilter* f = stack.back();
    stack.pop_back();
    for (int i = 0; i < f->Count(); ++i) {
      const auto* g = KsDynCast<TFilter>(f->GetFilterCondition(i)->ConditionFilter);
      if (g == nullptr || !f->GetFilterCondition(i)->UseAnotherFilter()) continue;
      if (g->filternodelabel == 0) return true;
      if (g->filternodelabel < 0) {
        const_cast<TFilter*>(g)->filternodelabel = 1;
        stack.push_back(g);
      }
    }
  }
  return false;
}

bool HasCircularReferenceInChain(const TFilter& start) {
  std::set<const TFilter*> seen{&start};
  std::vector<const TFilter*> stack{&start};
  while (!stack.empty()) {
    const TFilter* f = stack.back();
    stack.pop_back();
    for (int i = 0; i < f->Count(); ++i) {
      const TCondition* c = f->GetFilterCondition(i);
      const auto* g = c->UseAnotherFilter() ? KsDynCast<TFilter>(c->ConditionFilter) : nullptr;
      if (g == nullptr) continue;
      if (g->CircularReferenceFound) return true;
      if (seen.insert(g).second) stack.push_back(g);
    }
  }
  return false;
}
}  // namespace

void TFilterList::PerformCircularReferenceChecks() {
  for (const auto& f : items_) f->SetupConditionFilters();
  for (const auto& f : items_) {
    f->CircularReferenceFound = false;
    f->DescribeCircularReferenceProblem.clear();
    for (const auto& g : items_) g->filternodelabel = -1;
    f->filternodelabel = 0;
    f->CircularReferenceFound = FindLoopBack(*f);
    f->DescribeCircularReferenceProblem = GetLOGCaption(kUnit, "KsT_Log_ConditionFiltersLoopBackToThisFilter");
  }
  for (const auto& f : items_) {
    if (f->CircularReferenceFound) continue;
    if (HasCircularReferenceInChain(*f)) {
      f->CircularReferenceFound = true;
      f->DescribeCircularReferenceProblem = GetLOGCaption(kUnit, "KsT_Log_SomeOfTheConditionFiltersHaveErrors");
    }
  }
}

std::string TFilterList::GetUniqueName() const {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (;;) {
    std::string name;
    for (int i = 0; i < 20; ++i) name += kChars[RandomInt(static_cast<int>(sizeof(kChars) - 1))];
    bool used = false;
    for (const auto& f : items_)
      if (Trim(f->Name) == name) used = true;
    if (!used) return name;
  }
}

TFilter* TFilterList::FindFilter(TKsObjectClass KsObjectType, const std::string& name) const {
  const std::string wanted = UpperCase(Trim(name));
  if (wanted.empty()) return nullptr;
  for (const auto& f : items_) {
    const std::string n = f->GetName(KsObjectType);
    if (!n.empty() && UpperCase(Trim(n)) == wanted) return f.get();
  }
  return nullptr;
}

TKsObject* TFilterList::FindFilterOrDevice(TKsObjectClass KsObjectType, const std::string& name,
                                           IKsDataModel* DataModelObject) const {
  std::string id;
  if (!TFilter::GetDeviceWhoAmIFromString(name, id)) return FindFilter(KsObjectType, name);
  if (DataModelObject == nullptr) return nullptr;
  TKsObject* obj = DataModelObject->FindObjectFromSimpleString(id);
  if (obj == nullptr) return nullptr;
  if (obj->ClassType() == KsObjectType) return obj;
  if (KsObjectType != nullptr) {
    std::vector<TKsObjectClass> secondary;
    static_cast<const TKsObjectClassInfo*>(KsObjectType)->SecondaryFilterClasses(secondary);
    if (std::find(secondary.begin(), secondary.end(), obj->ClassType()) != secondary.end()) return obj;
  }
  return nullptr;
}

std::string TFilterList::GetObjectTypeFor(int index) const {
  const TFilter* f = Item(index);
  return f && f->fKsObjectType ? static_cast<const TKsObjectClassInfo*>(f->fKsObjectType)->objectName()
                               : std::string();
}

void TFilterList::GetListOfFiltersOfType(TKsObjectClass cls, std::vector<std::string>& names,
                                         std::vector<TFilter*>* objects, bool IncludeSecondary) const {
  const auto append = [&](std::vector<std::pair<std::string, TFilter*>>& found) {
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, f] : found) {
      names.push_back(n);
      if (objects != nullptr) objects->push_back(f);
    }
  };
  std::vector<std::pair<std::string, TFilter*>> primary;
  for (const auto& f : items_)
    if (f->fKsObjectType == cls) primary.push_back({f->GetName(), f.get()});
  append(primary);
  if (!IncludeSecondary || cls == nullptr) return;
  std::vector<TKsObjectClass> secondary;
  static_cast<const TKsObjectClassInfo*>(cls)->SecondaryFilterClasses(secondary);
  std::vector<std::pair<std::string, TFilter*>> others;
  for (const auto& f : items_)
    if (f->fKsObjectType != cls && std::find(secondary.begin(), secondary.end(), f->fKsObjectType) != secondary.end())
      others.push_back({f->GetName(cls), f.get()});
  append(others);
}

int TFilterList::AddRemovalListener(TRemovalListener listener) {
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void TFilterList::RemoveRemovalListener(int id) {
  std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
}

TFilterList& GlobalFilterList() {
  static TFilterList list;
  return list;
}

// ---------------------------------------------------------------------------------------
// Sort definitions
std::unique_ptr<TFilter> CreateSortFilterFromString(const std::string& text, TKsObjectClass cls, char delimiter,
                                                    std::string& errorMessage) {
  errorMessage.clear();
  std::vector<std::string> items;
  {
    std::string cur;
    for (char c : text) {
      if (c == delimiter) {
        items.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    items.push_back(cur);
    if (items.size() == 1 && Trim(items[0]).empty()) items.clear();
  }
  std::unique_ptr<TFilter> filter;
  int position = 0;
  for (const std::string& item : items) {
    ++position;
    const auto fail = [&](const std::string& what) { errorMessage = what + " \"" + item + "\"."; };
    std::vector<std::string> t;
    {
      std::string cur;
      for (char c : item) {
        if (c == ':') {
          t.push_back(cur);
          cur.clear();
        } else {
          cur += c;
        }
      }
      t.push_back(cur);
    }
    if (t.size() < 2 || t.size() > 4) {
      fail("Invalid format in sort definition");
      break;
    }
    std::string fieldName = t[0];
    std::string sign = Trim(t[1]);
    bool absolute = false;
    if (sign == "+" || sign == "-") {
      if (t.size() >= 3) {
        const std::string flag = Trim(t[2]);
        if (flag.size() != 1) {
          fail("Invalid format in sort definition");
          break;
        }
        absolute = flag == "1";
      }
    } else {
      int loc = 0;
      if (!StringClass::isInteger(Trim(t[1]), loc)) {
        fail("Invalid field location specified in sort definition");
        break;
      }
      fieldName = t[0] + ":" + t[1];
      if (t.size() == 2) {
        fail("Invalid format in sort defintion");
        break;
      }
      sign = Trim(t[2]);
      if (sign != "+" && sign != "-") {
        fail("Invalid sort order defined in");
        break;
      }
      if (t.size() == 4) {
        const std::string flag = Trim(t[3]);
        if (flag != "0" && flag != "1") {
          fail("Invalid absolute value/case senstivity flag set in sort definition");
          break;
        }
        absolute = flag == "1";
      }
    }
    TSGFieldType field = 0;
    std::int32_t location = 0;
    const std::string trimmedName = Trim(fieldName);
    if (!ParseFieldVariableNameForClass(cls, trimmedName, field, location, nullptr) || field == 0) {
      errorMessage = "Invalid sort field , \"" + trimmedName + "\", entered in sort definition \"" + item + "\".";
      break;
    }
    if (!filter) filter = std::make_unique<TFilter>(cls, "TempSort", filtAnd, &TCondition::ClassObject);
    TConditionValues v;
    v.field = field;
    v.location = location;
    v.kind = sign == "+" ? condAscending : condDescending;
    v.useAbsolute = absolute;
    TCondition::Create(filter.get(), position, v);
  }
  return filter;
}

std::string GetSortFilterStringFromFilter(const TFilter& filter, char delimiter) {
  std::string out;
  for (int i = 0; i < filter.Count(); ++i) {
    if (i > 0) out += delimiter;
    out += filter.GetFilterCondition(i)->GetSortFilterStringFromFilter();
  }
  return out;
}

TSortValue ReturnValueForSort(const TFilter& filter, const TKsObject& obj, int position, bool& ascending) {
  const TCondition* c = filter.GetFilterCondition(position);
  ascending = c != nullptr && c->condtype == condAscending;
  return c ? c->ReturnValueForSort(obj) : TSortValue{};
}

bool GetSortDirAndPriority(const TFilter& filter, TSGFieldType field, std::int32_t location, std::uint8_t& direction,
                           int& priority) {
  direction = 0;
  priority = 0;
  bool found = false;
  for (int i = 0; i < filter.Count(); ++i) {
    const TCondition* c = filter.GetFilterCondition(i);
    if (c->condsgFieldType != field || c->condBusLoc != location) continue;
    priority = i + 1;
    if (!c->GetSortDir(direction)) {
      direction = 0;
      return false;
    }
    found = true;
  }
  return found;
}

bool GetIsFilteredOn(const TFilter& filter, TSGFieldType field, std::int32_t location) {
  return filter.FindConditionBySGFieldType(field, location) != nullptr;
}

void PopulateStringsWithSortOrderDescription(const TFilter& filter, std::vector<std::string>& lines) {
  for (int i = 0; i < filter.Count(); ++i) lines.push_back(filter.GetFilterCondition(i)->GetStringForSUBDATASection(" "));
}

namespace {
struct TSortingKsObject {
  std::vector<TSortValue> Values;
  std::vector<bool> SortOrder;
  std::intptr_t thePointerIndex = 0;
  TKsObject* obj = nullptr;
};

TSortingKsObject MakeRecord(TKsObject* obj, std::intptr_t index, const TFilter& sortFilter) {
  TSortingKsObject r;
  r.obj = obj;
  r.thePointerIndex = index;
  for (int i = 0; i < sortFilter.Count(); ++i) {
    bool ascending = false;
    r.Values.push_back(obj ? ReturnValueForSort(sortFilter, *obj, i, ascending) : TSortValue{});
    r.SortOrder.push_back(ascending);
  }
  return r;
}

bool SortsBefore(const TSortingKsObject& a, const TSortingKsObject& b) {
  for (std::size_t k = 0; k < a.Values.size(); ++k) {
    if (a.Values[k] == b.Values[k]) continue;
    const bool less = a.Values[k] < b.Values[k];
    return a.SortOrder[k] ? less : !less;
  }
  return false;
}

void SortRecords(std::vector<TSortingKsObject>& records) { std::sort(records.begin(), records.end(), SortsBefore); }
}  // namespace

void TSortingKsObjectList::SortMyList(std::vector<TKsObject*>& list, const TFilter& sortFilter) {
  std::vector<TSortingKsObject> records;
  records.reserve(list.size());
  for (TKsObject* o : list) records.push_back(MakeRecord(o, 0, sortFilter));
  SortRecords(records);
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = records[i].obj;
}

void TSortingKsObjectList::SortMyPointerIndex(const std::vector<TKsObject*>& objects, std::vector<int>& index, int n,
                                              const TFilter& sortFilter) {
  n = std::min(n, static_cast<int>(objects.size()) - 1);
  if (n < 1) return;
  std::vector<TSortingKsObject> records;
  for (int i = 1; i <= n; ++i) records.push_back(MakeRecord(objects[static_cast<std::size_t>(i)], i, sortFilter));
  SortRecords(records);
  if (static_cast<int>(index.size()) < n + 1) index.resize(static_cast<std::size_t>(n + 1));
  for (int i = 1; i <= n; ++i)
    index[static_cast<std::size_t>(i)] = static_cast<int>(records[static_cast<std::size_t>(i - 1)].thePointerIndex);
}

void TSortingKsObjectList::SortMyMatrixColObjects(const std::vector<TKsObject*>& objects, int n,
                                                  const TFilter& sortFilter, std::vector<int>& index) {
  n = std::min(n, static_cast<int>(index.size()) - 1);
  if (n < 1) return;
  std::vector<TSortingKsObject> records;
  for (int i = 1; i <= n; ++i) {
    const int pos = index[static_cast<std::size_t>(i)];
    TKsObject* obj = pos >= 0 && pos < static_cast<int>(objects.size()) ? objects[static_cast<std::size_t>(pos)] : nullptr;
    records.push_back(MakeRecord(obj, pos, sortFilter));
  }
  SortRecords(records);
  for (int i = 1; i <= n; ++i)
    index[static_cast<std::size_t>(i)] = static_cast<int>(records[static_cast<std::size_t>(i - 1)].thePointerIndex);
}

void TSortingKsObjectList::SortMyListByOneField(std::vector<TKsObject*>& list, TSGFieldType field,
                                                std::int32_t location, int option) {
  TFilter sortFilter(nullptr, "TempSort", filtAnd, &TCondition::ClassObject);
  TConditionValues v;
  v.field = field;
  v.location = location;
  v.kind = (option & 0x01) ? condAscending : condDescending;
  v.useAbsolute = option > 1;
  TCondition::Create(&sortFilter, 1, v);
  SortMyList(list, sortFilter);
}

// ---------------------------------------------------------------------------------------
namespace {
TFilterDialogServices& DialogServices() {
  static TFilterDialogServices services;
  return services;
}
}  // namespace

void SetFilterDialogServices(const TFilterDialogServices& services) { DialogServices() = services; }
const TFilterDialogServices& FilterDialogServices() { return DialogServices(); }

bool GetAFilter(TKsObjectClass cls, IKsDataModel* dataModel, bool allowDeviceFilters, TKsObject*& MyFilter) {
  const TFilterDialogServices& s = DialogServices();
  return s.GetAFilter != nullptr && s.GetAFilter(cls, dataModel, allowDeviceFilters, MyFilter, 2);
}

bool GetAFilterOnlyTFilter(TKsObjectClass cls, IKsDataModel* dataModel, TFilter*& MyFilter) {
  TKsObject* chosen = MyFilter;
  if (!GetAFilter(cls, dataModel, false, chosen)) return false;
  MyFilter = KsDynCast<TFilter>(chosen);
  return true;
}
