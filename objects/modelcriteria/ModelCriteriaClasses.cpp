#include "objects/modelcriteria/ModelCriteriaClasses.h"

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsClassList.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsFieldTable.h"
#include "objects/modelcriteria/KsLookupTable.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "objects/modelcriteria/ModelExpressions.h"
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
std::string FilterTypeOf(const TModelCondition& c) {
  const TKsObjectClass cls = c.Filter->fKsObjectType;
  return cls ? static_cast<const TKsObjectClassInfo*>(cls)->objectName() : std::string();
}
// Transformers are branches to the filter; a name of no class leaves the condition without type.
bool SetFilterType(TModelCondition& c, const std::string& text) {
  std::string name = UpperCase(Trim(text));
  if (name == "TRANSFORMER") name = "BRANCH";
  c.Filter->fKsObjectType = name.empty() || c.DataModel == nullptr ? nullptr : c.DataModel->findKsObjectClass(name, true);
  return true;
}
std::string FilterEnabledOf(const TModelCondition& c) { return YesNo(c.Filter->EnabledFilter); }
bool SetFilterEnabled(TModelCondition& c, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (!t.empty()) c.Filter->EnabledFilter = t[0] == 'Y';
  return true;
}
bool SetObjectOf(TModelCondition& c, const std::string& text) { return c.SetObjectText(Trim(text)); }
std::int32_t ConditionCountOf(const TModelCondition& c) { return c.Filter->Count(); }

constexpr TKsFieldRow kConditionRows[] = {
    KsProperty<&NameOf, &Rename>(ksfield::FilterName, "Name").Auth(1000),
    KsProperty<&ObjectOf, &SetObjectOf>(ksfield::WhoAmI, "Object").Auth(10),
    KsProperty<&FilterTypeOf, &SetFilterType>(ksfield::ObjectType, "FilterObjectType").Auth(10),
    KsProperty<&LogicOfCondition, &SetLogicOfCondition>(ksfield::FilterLogic, "FilterLogic").Auth(1000),
    KsProperty<&FilterEnabledOf, &SetFilterEnabled>(ksfield::Enabled, "Enabled").Auth(1000),
    KsProperty<&EvaluateInRefOf, &SetEvaluateInRef>(ksfield::EvaluateInRef, "EvaluateInRef").Auth(1000),
    KsProperty<&DisableIfTrueOf, &SetConditionDisableIfTrue>(ksfield::DisableIfTrueInCTGReferenceState,
                                                             "DisableIfTrueInRef")
        .Auth(1000),
    KsField<&TModelCondition::fTheMemo>(ksfield::ObjectMemo, "Memo").Auth(1000),
    KsProperty<&MeetsOf>(ksfield::MeetsCriteria, "Meets"),
    KsProperty<&OverriddenOf>(ksfield::Overridden, "Overridden"),
    KsProperty<&ConditionCountOf>(ksfield::NumElements, "Count"),
};

// ---- Condition of a model condition: keyed by the owning model condition's name
std::string OwnerNameOf(const TModelConditionCondition& c) {
  const TModelCondition* owner = c.OwningModelCondition();
  return owner ? owner->fName : std::string();
}
constexpr TKsFieldRow kConditionConditionRows[] = {
    KsProperty<&OwnerNameOf>(ksfield::FilterName, "ModelCondition"),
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
// ---- Named model expressions
using TExpr = TCustomExpressionObject;
std::string ExprName(const TExpr& e) { return e.MyExpName; }
bool SetExprName(TExpr& e, const std::string& text) { return e.RenameFromField(text); }
std::string ExprType(const TExpr& e) { return e.Style == ceosLookup ? "Lookup" : "Expression"; }
bool SetExprType(TExpr& e, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty()) return true;
  if (t[0] == 'E') e.Style = ceosExpression;
  else if (t[0] == 'L') e.Style = ceosLookup;
  else return false;
  return true;
}
bool NotTextKind(const TKsObjectClassInfo& cls) { return !cls.InheritsFrom(&TCustomExpressionObjectStr::ClassObject); }
double ExprResult(const TExpr& e) {
  bool valid = false;
  std::string error;
  return const_cast<TExpr&>(e).Evaluate(valid, false, error);
}
bool ExprResultValid(const TKsObject& o, std::int32_t) {
  bool valid = false;
  std::string error;
  const_cast<TExpr&>(static_cast<const TExpr&>(o)).Evaluate(valid, false, error);
  return valid;
}
std::string ExprResultText(const TExpr& e) {
  bool valid = false;
  std::string error;
  const std::string r = const_cast<TExpr&>(e).EvaluateToString(valid, error);
  return valid ? r : std::string();
}
std::string ExprError(const TExpr& e) {
  bool valid = false;
  std::string error;
  if (e.IsTextKind())
    const_cast<TExpr&>(e).EvaluateToString(valid, error);
  else
    const_cast<TExpr&>(e).Evaluate(valid, false, error);
  return valid ? std::string() : error;
}
std::string ExprText(const TExpr& e) { return e.Expression; }
bool SetExprText(TExpr& e, const std::string& text) {
  if (!Trim(text).empty()) e.SetExpressionText(text);
  return true;
}
std::string ExprOverridden(const TExpr& e) { return YesNo(e.IsOverridden()); }
const TVariableObject* Slot(const TExpr& e, std::int32_t loc) {
  return loc >= 0 && loc < kModelExpressionVariables ? e.Variables[static_cast<std::size_t>(loc)].get() : nullptr;
}
std::string VarName(const TExpr& e, std::int32_t loc) {
  const TVariableObject* v = Slot(e, loc);
  return v ? GetFieldVariableNameOfObject(v->ksobject, v->sgFieldType(), v->BusLoc()) : std::string();
}
bool SetVarName(TExpr& e, std::int32_t loc, const std::string& text) { return e.SetVariableFromText(loc, text); }
std::string VarObject(const TExpr& e, std::int32_t loc) {
  const TVariableObject* v = Slot(e, loc);
  if (v == nullptr) return {};
  return v->ksobject ? v->ksobject->WhoAmIByKeyFieldStatus(adktPrimary) : "ERROR: in Object";
}
bool SetVarObject(TExpr& e, std::int32_t loc, const std::string& text) { return e.SetObjectFromText(loc, text); }
std::string VarFlag(const TExpr& e, std::int32_t loc, bool TVariable::*flag) {
  const TVariableObject* v = Slot(e, loc);
  return v ? YesNo(v->*flag) : std::string();
}
bool SetVarFlag(TExpr& e, std::int32_t loc, const std::string& text, bool TVariable::*flag) {
  TVariableObject* v = const_cast<TVariableObject*>(Slot(e, loc));
  if (v == nullptr || Trim(text).empty()) return true;
  const bool value = UpperCase(Trim(text))[0] == 'Y';
  if (v->*flag != value) {
    v->*flag = value;
    e.Compile();
  }
  return true;
}
std::string BlankZeroOf(const TExpr& e, std::int32_t loc) { return VarFlag(e, loc, &TVariable::BlankIsZero); }
bool SetBlankZero(TExpr& e, std::int32_t loc, const std::string& t) { return SetVarFlag(e, loc, t, &TVariable::BlankIsZero); }
std::string EvalInRefOf(const TExpr& e, std::int32_t loc) { return VarFlag(e, loc, &TVariable::EvaluateInRef); }
bool SetEvalInRef(TExpr& e, std::int32_t loc, const std::string& t) { return SetVarFlag(e, loc, t, &TVariable::EvaluateInRef); }

constexpr const char* kXNames[] = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
constexpr const char* kObjectNames[] = {"Object1", "Object2", "Object3", "Object4",
                                        "Object5", "Object6", "Object7", "Object8"};
constexpr const char* kBlankZeroNames[] = {"BlankZero1", "BlankZero2", "BlankZero3", "BlankZero4",
                                           "BlankZero5", "BlankZero6", "BlankZero7", "BlankZero8"};
constexpr const char* kEvalInRefNames[] = {"EvalInRef1", "EvalInRef2", "EvalInRef3", "EvalInRef4",
                                           "EvalInRef5", "EvalInRef6", "EvalInRef7", "EvalInRef8"};
constexpr std::string_view kYesNoText[] = {"YES", "NO"};

constexpr TKsFieldRow kExpressionRows[] = {
    KsProperty<&ExprName, &SetExprName>(ksfield::ObjectType, "Name").Auth(10),
    KsProperty<&ExprType, &SetExprType>(ksfield::CustomExpressionStyle, "Type").AvailableIf(&NotTextKind).Auth(10),
    KsProperty<&ExprResult>(ksfield::CustomExpression, "Result").Valid(&ExprResultValid),
    KsProperty<&ExprError>(ksfield::String, "Error"),
    KsProperty<&ExprText, &SetExprText>(ksfield::CustomExpressionString, "Expression").Auth(1000),
    KsField<&TExpr::fTheMemo>(ksfield::ObjectMemo, "Memo").Auth(1000),
    KsProperty<&ExprOverridden>(ksfield::Overridden, "Overridden"),
    KsProperty<&VarObject, &SetVarObject>(ksfield::WhoAmI, nullptr).LocationNames(kObjectNames).Auth(10),
    KsProperty<&VarName, &SetVarName>(ksfield::VariableName, nullptr).LocationNames(kXNames).Auth(10),
    KsProperty<&BlankZeroOf, &SetBlankZero>(ksfield::VarBlankIsZero, nullptr)
        .LocationNames(kBlankZeroNames)
        .Choices(kYesNoText)
        .Auth(1000),
    KsProperty<&EvalInRefOf, &SetEvalInRef>(ksfield::EvaluateInRef, nullptr)
        .LocationNames(kEvalInRefNames)
        .Choices(kYesNoText)
        .Auth(1000),
};
constexpr TKsFieldRow kStringExpressionRows[] = {
    KsProperty<&ExprResultText>(ksfield::CustomExpression, "Result"),
};
}  // namespace

KS_CLASS_IMPL(TLookupTable, .Name = "LookupTable")
KS_CLASS_IMPL(TModelCriteria, .Name = "ModelCriteria", .Path = "Case Information")
KS_CLASS_IMPL(TModelCondition, .Name = "ModelCondition", .PrettyName = "Model Condition", .Path = "Case Information",
              .Fields = kConditionRows, .Keys = KsKeys({ksfield::FilterName, 0}), .DataMaintainer = dmsupYes)
KS_CLASS_IMPL(TModelConditionCondition, .Name = "ModelConditionCondition", .PrettyName = "Model Condition Condition",
              .Path = "Case Information", .Fields = kConditionConditionRows, .Keys = KsKeys({ksfield::FilterName, 0}),
              .DataMaintainer = dmsupYesClassAlwaysInherit)
KS_CLASS_IMPL(TModelFilter, .Name = "ModelFilter", .PrettyName = "Model Filter", .Path = "Case Information",
              .Fields = kFilterRows, .Keys = KsKeys({ksfield::FilterName, 0}), .DataMaintainer = dmsupYes)
KS_CLASS_IMPL(TModelFilterCondition, .Name = "ModelFilterCondition", .PrettyName = "Model Filter Condition",
              .Path = "Case Information", .Fields = kEntryRows, .Keys = KsKeys({ksfield::FilterName, 0}),
              .ExtraKeys = KsKeys({ksfield::ConditionNumber, 0}),
              .DataMaintainer = dmsupYesClassAlwaysInherit)

KS_CLASS_IMPL(TCustomExpressionObject, .Name = "ModelExpression", .PrettyName = "Model Expression",
              .Path = "Case Information", .Fields = kExpressionRows, .Keys = KsKeys({ksfield::ObjectType, 0}),
              .RowsOnly = true)
KS_CLASS_IMPL(TCustomExpressionObjectStr, .Name = "ModelStringExpression", .PrettyName = "Model String Expression",
              .Path = "Case Information", .Fields = kStringExpressionRows)

std::span<const TKsObjectClassInfo* const> ModelCriteriaClasses() { return kClasses; }

void RegisterModelCriteriaClasses(TKsClassRegistry& registry) {
  for (const TKsObjectClassInfo* cls : kClasses) registry.Add(cls);
}

void RegisterModelCriteria() {
  RegisterModelCriteriaClasses(KsObjectContext().Classes);
  RegisterModelCriteriaFamilies();
}
