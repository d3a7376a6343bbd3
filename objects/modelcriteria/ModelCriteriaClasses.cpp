#include "objects/modelcriteria/ModelCriteriaClasses.h"

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldTable.h"
#include "objects/modelcriteria/KsLookupTable.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "objects/modelcriteria/ModelResultOverride.h"
#include "ui/core/MessageLogQueue.h"
#include "platform/StrUtils.h"

#define KS_OBJECT_CLASS KS_CLASS_LIST_CHECK
#include "objects/modelcriteria/ModelCriteriaClasses.def"
#undef KS_OBJECT_CLASS

namespace {
constexpr const TKsObjectClassInfo* kClasses[] = {
#define KS_OBJECT_CLASS KS_CLASS_LIST_OBJECT
#include "objects/modelcriteria/ModelCriteriaClasses.def"
#undef KS_OBJECT_CLASS
};
static_assert(std::size(kClasses) == static_cast<std::size_t>(TKsModelCriteriaClassKind::Count));

std::string YesNo(bool v) { return v ? "YES" : "NO "; }

// ---- Shared by both kinds
std::string NameOf(const TModelCriteria& c) { return c.fName; }
// The same name again is taken as it stands.
bool Rename(TModelCriteria& c, const std::string& text) {
  return SameText(Trim(text), c.fName) ? true : c.RenameFromField(text);
}
std::string MeetsOf(const TModelCriteria& c) { return const_cast<TModelCriteria&>(c).MeetsText(); }
std::string OverriddenOf(const TModelCriteria& c) { return YesNo(c.IsOverridden()); }
std::string DisableIfTrueOf(const TModelCriteria& c) { return YesNo(c.DisableIfTrueInCTGReferenceState); }

// ---- Model condition
bool SetConditionDisableIfTrue(TModelCriteria& c, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty() || (t[0] != 'Y' && t[0] != 'N')) return false;
  c.DisableIfTrueInCTGReferenceState = t[0] == 'Y';
  return true;
}
std::string EvaluateInRefOf(const TModelCondition& c) { return c.EvaluateInCTGRef == 1 ? "YES" : "NO"; }
bool SetEvaluateInRef(TModelCondition& c, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty() || (t[0] != 'Y' && t[0] != 'N')) return false;
  c.SetEvaluateInCTGRef(t[0] == 'Y');
  return true;
}
std::string LogicOfCondition(const TModelCondition& c) { return FilterTypeToText(c.Filter->FilterType); }
bool SetLogicOfCondition(TModelCondition& c, const std::string& text) {
  TextToFilterType(text, c.Filter->FilterType);
  return true;
}
std::string ObjectOf(const TModelCondition& c) { return c.ObjectText(); }
bool SetObjectOf(TModelCondition& c, const std::string& text) { return c.SetObjectText(Trim(text)); }
std::int32_t ConditionCountOf(const TModelCondition& c) { return c.Filter->ConditionCount(); }

constexpr TKsFieldRow kConditionRows[] = {
    KsProperty<&NameOf, &Rename>(ksfield::FilterName, "Name").Auth(1000),
    KsProperty<&ObjectOf, &SetObjectOf>(ksfield::WhoAmI, "Object").Auth(10),
    KsProperty<&LogicOfCondition, &SetLogicOfCondition>(ksfield::FilterLogic, "FilterLogic").Auth(1000),
    KsProperty<&EvaluateInRefOf, &SetEvaluateInRef>(ksfield::EvaluateInRef, "EvaluateInRef").Auth(1000),
    KsProperty<&DisableIfTrueOf, &SetConditionDisableIfTrue>(ksfield::DisableIfTrueInCTGReferenceState,
                                                             "DisableIfTrueInRef")
        .Auth(1000),
    KsField<&TModelCondition::fTheMemo>(ksfield::ObjectMemo, "Memo").Auth(1000),
    KsProperty<&MeetsOf>(ksfield::MeetsCriteria, "Meets"),
    KsProperty<&OverriddenOf>(ksfield::Overridden, "Overridden"),
    KsProperty<&ConditionCountOf>(ksfield::NumElements, "Count"),
};

// ---- Model filter
std::string LogicOfFilter(const TModelFilter& f) { return FilterTypeToText(f.FilterType); }
bool SetLogicOfFilter(TModelFilter& f, const std::string& text) {
  TextToFilterType(text, f.FilterType);
  return true;
}
bool SetFilterDisableIfTrue(TModelCriteria& c, const std::string& text) {
  if (Trim(text).empty()) return true;
  c.DisableIfTrueInCTGReferenceState = TextToBoolean(text);
  return true;
}
double DelayOf(const TModelFilter& f) {
  TKsTimeStamp delay;
  bool disable = false;
  const_cast<TModelFilter&>(f).MeetsCriteriaAfterTimeDelay(delay, disable);
  return TimeStampToSeconds(delay);
}
std::int32_t EntryCountOf(const TModelFilter& f) { return f.ModelConditionCount(); }
std::int32_t UnlinkedCountOf(const TModelFilter& f) { return f.UnlinkedCount(); }

constexpr TKsFieldRow kFilterRows[] = {
    KsProperty<&NameOf, &Rename>(ksfield::FilterName, "Name").Auth(1000),
    KsProperty<&LogicOfFilter, &SetLogicOfFilter>(ksfield::FilterLogic, "Logic").Auth(1000),
    KsField<&TModelFilter::fTheMemo>(ksfield::ObjectMemo, "Memo").Auth(1000),
    KsProperty<&DisableIfTrueOf, &SetFilterDisableIfTrue>(ksfield::DisableIfTrueInCTGReferenceState,
                                                          "DisableIfTrueInRef")
        .Auth(1000),
    KsProperty<&MeetsOf>(ksfield::MeetsCriteria, "Meets"),
    KsProperty<&DelayOf>(ksfield::TimeDelay, "TimeDelay"),
    KsProperty<&EntryCountOf>(ksfield::NumElements, "Count"),
    KsProperty<&UnlinkedCountOf>(ksfield::NumElements, "CountUnlinked"),
    KsProperty<&OverriddenOf>(ksfield::Overridden, "Overridden"),
};

// ---- Model filter entry
std::string EntryCriteria(const TModelFilterCondition& e) { return e.fMyCondition ? e.fMyCondition->fName : std::string(); }
// Location 0 the owning filter's name (read only), 1 the criterion's.
std::string EntryName(const TModelFilterCondition& e, std::int32_t loc) {
  if (loc == 0) return e.fMyFilter ? e.fMyFilter->fName : std::string();
  return EntryCriteria(e);
}
bool SetEntryName(TModelFilterCondition& e, std::int32_t loc, const std::string& text) {
  if (loc == 0) return true;  // the owner's name is the key: ignored
  if (e.fMyFilter == nullptr) return false;
  if (UpperCase(Trim(text)) == UpperCase(Trim(EntryCriteria(e)))) return true;
  e.SetCondition(e.fMyFilter->ResolveModelCriteriaName(text));
  if (e.Unlinked())
    AddToMessageLogColored("Warning: Criteria not found so unlinked Criteria created for ModelFilterCondition '" +
                               e.fMyFilter->fName + "' #" + std::to_string(e.fMyConditionNumber) +
                               " Criteria = " + text,
                           255, false);
  return true;
}
std::string EntryLogic(const TModelFilterCondition& e) { return e.fIsNegated ? "NOT" : ""; }
bool SetEntryLogic(TModelFilterCondition& e, const std::string& text) {
  e.fIsNegated = UpperCase(Trim(text)).compare(0, 1, "N") == 0;
  return true;
}
std::string EntryMeets(const TModelFilterCondition& e) {
  const int s = const_cast<TModelFilterCondition&>(e).MeetsCriteriaStatus();
  return s == 2 ? "Unlinked" : YesNo(s == 1);
}
double EntryDelay(const TModelFilterCondition& e) { return e.GetTimeInSeconds(); }
bool SetEntryDelay(TModelFilterCondition& e, double seconds) {
  e.SetTimeInSeconds(seconds);
  return true;
}
std::int32_t EntryNumber(const TModelFilterCondition& e) { return e.fMyConditionNumber; }

constexpr const char* kEntryNames[] = {"ModelFilter", "Criteria"};
constexpr TKsFieldRow kEntryRows[] = {
    KsProperty<&EntryName, &SetEntryName>(ksfield::FilterName, nullptr).LocationNames(kEntryNames).Auth(1000),
    KsProperty<&EntryNumber>(ksfield::ConditionNumber, "CondNum"),
    KsProperty<&EntryLogic, &SetEntryLogic>(ksfield::FilterLogic, "Logic").Auth(1000),
    KsProperty<&EntryMeets>(ksfield::MeetsCriteria, "Meets"),
    KsProperty<&EntryDelay, &SetEntryDelay>(ksfield::TimeDelay, "TimeDelay").Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TLookupTable, .Name = "LookupTable")
KS_CLASS_IMPL(TModelConditionFilterBase, .Name = "ModelConditionFilter")
KS_CLASS_IMPL(TModelCriteria, .Name = "ModelCriteria", .Path = "Case Information")
KS_CLASS_IMPL(TModelCondition, .Name = "ModelCondition", .PrettyName = "Model Condition", .Path = "Case Information",
              .Fields = kConditionRows, .Keys = KsKeys({ksfield::FilterName, 0}), .DataMaintainer = dmsupYes)
KS_CLASS_IMPL(TModelFilter, .Name = "ModelFilter", .PrettyName = "Model Filter", .Path = "Case Information",
              .Fields = kFilterRows, .Keys = KsKeys({ksfield::FilterName, 0}), .DataMaintainer = dmsupYes)
KS_CLASS_IMPL(TModelFilterCondition, .Name = "ModelFilterCondition", .PrettyName = "Model Filter Condition",
              .Path = "Case Information", .Fields = kEntryRows, .Keys = KsKeys({ksfield::FilterName, 0}),
              .ExtraKeys = KsKeys({ksfield::ConditionNumber, 0}),
              .DataMaintainer = dmsupYesClassAlwaysInherit)

std::span<const TKsObjectClassInfo* const> ModelCriteriaClasses() { return kClasses; }

void RegisterModelCriteriaClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}
