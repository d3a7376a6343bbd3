#include "objects/criteria/filtercond.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/containers/DataList.h"
#include "foundation/fields/VariableNameManager.h"
#include "foundation/math/SignificantDigits.h"
#include "foundation/math/SmallHelpers.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsExpressionVariables.h"
#include "objects/core/KsFieldListText.h"
#include "objects/criteria/Filter.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"


const char* const ConditionTypeCaptions[kConditionTypeCount] = {
    " between", "not between", " equal to", "not equal to", " greater than", " less than",
    " greater than or equal to", " less than or equal to", " string contains", " string starts with",
    " within integer range list", "Ascending", "Descending", "not string contains", "not string starts with",
    "not within integer range list", " meets filter", "not meets filter", " is blank", "not is blank",
    " equal to about", "not equal to about", "before", "after", "on or before", "on or after", "between dates",
    "not between dates", "none"};
const char* const ConditionValueTypeCaptions[3] = {"Constant", "Field", "Expression"};
const char* const MetaTypeNames[6] = {"None", "Point Name", "Quality", "Data Source", "Previous Value",
                                      "Quality Source"};

namespace {
constexpr const char* kKeywords[kConditionTypeCount] = {
    "between", "notbetween", "=", "<>", ">", "<", ">=", "<=", "contains", "startswith", "inrange", "ascending",
    "descending", "notcontains", "notstartswith", "notinrange", "meets", "notmeets", "isblank", "notisblank",
    "about", "notabout", "before", "after", "beforeon", "afteron", "betweendates", "notbetweendates", ""};
struct TKeywordAlias {
  const char* text;
  TConditionType kind;
};
constexpr TKeywordAlias kAliases[] = {
    {"><", condBetween},         {"~><", condNotBetween},       {"equal", condEqual},
    {"==", condEqual},           {"notequal", condNotEqual},    {"~=", condNotEqual},
    {"greaterthan", condGreater}, {"lessthan", condLess},       {"greaterthanorequal", condGreaterEqual},
    {"lessthanorequal", condLessEqual}, {"increasing", condAscending}, {"descreasing", condDescending}};

constexpr const char* kUnit = "FilterCond";
constexpr const char* kUseAnotherFilter = "_UseAnotherFilter";

bool IsNumericKind(TSGFieldTypeType k) {
  return k == SGFieldTypeSingle || k == SGFieldTypeInteger || k == sgFieldTypeVector;
}
bool IsRealKind(TSGFieldTypeType k) { return k == SGFieldTypeSingle || k == sgFieldTypeVector; }
bool IsStringKind(TSGFieldTypeType k) { return k == SGFieldTypeString || k == SGFieldTypeSingleComplexMag; }

// Round half to even, kept inside the 32-bit range.
double RoundEven(double x) { return std::nearbyint(x); }
std::int32_t RoundToInt32(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  if (r > 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

bool IsDateTimeField(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return cls != nullptr && static_cast<const TKsObjectClassInfo*>(cls)->isDateTimeField(field, location);
}

// Wraps a text in quotes, doubling the quote inside so that the reader gets the text back.
std::string Quoted(const std::string& text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tokens of a condition line: double or single quotes enclose a token (a doubled quote
// inside is one quote), "//" outside quotes ends the line. A white-space delimiter separates
// at any run of white space; another delimiter separates alone, and each token is trimmed
// outside its quotes.
std::vector<std::string> TokenizeConditionLine(const std::string& line, char32_t delim) {
  const bool ws = delim == U' ' || delim == U'\t';
  const char d = static_cast<char>(delim);
  std::vector<std::string> tokens;
  std::string cur;
  std::size_t keep = 0;  // characters of cur that trimming may not remove (quoted text)
  bool any = false;
  const auto finish = [&] {
    while (cur.size() > keep && IsBlankChar(cur.back())) cur.pop_back();
    tokens.push_back(cur);
    cur.clear();
    keep = 0;
    any = false;
  };
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == '/' && i + 1 < n && line[i + 1] == '/') break;
    if (c == '"' || c == '\'') {
      const char q = c;
      ++i;
      any = true;
      while (i < n) {
        if (line[i] == q) {
          if (i + 1 < n && line[i + 1] == q) {
            cur += q;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cur += line[i++];
      }
      keep = cur.size();
      continue;
    }
    if (ws ? IsBlankChar(c) : c == d) {
      if (ws) {
        if (any) finish();
      } else {
        finish();
      }
      ++i;
      continue;
    }
    if (!any && IsBlankChar(c)) {  // leading blanks of a token
      ++i;
      continue;
    }
    cur += c;
    any = true;
    ++i;
  }
  if (any || (!ws && !tokens.empty())) finish();
  return tokens;
}

// Puts blanks around a comparison operator written against the field name, looking only
// before the second delimiter and the first quote.
std::string SpaceOperator(const std::string& line, char32_t delim) {
  const bool ws = delim == U' ' || delim == U'\t';
  int delims = 0;
  bool inRun = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' || c == '\'') return line;
    const bool isDelim = ws ? IsBlankChar(c) : c == static_cast<char>(delim);
    if (isDelim) {
      if (!inRun || !ws) ++delims;
      inRun = true;
      if (delims >= 2 && i > 0) return line;
      continue;
    }
    inRun = false;
    if (c == '<' || c == '>' || c == '=') {
      std::size_t len = 1;
      if (i + 1 < line.size() &&
          ((c == '<' && (line[i + 1] == '>' || line[i + 1] == '=')) || (c == '>' && line[i + 1] == '=')))
        len = 2;
      return line.substr(0, i) + " " + line.substr(i, len) + " " + line.substr(i + len);
    }
  }
  return line;
}

void AddWarning(TCircularListBoxGeneric* list, const std::string& text) {
  if (list != nullptr) list->Add(text, false);
}
std::string Log(const char* key) { return GetLOGCaption(kUnit, key); }
}  // namespace

std::string SecondValueSeparatorWord(TConditionType t) {
  if (t == condBetween || t == condNotBetween || t == condBetweenDateTimes || t == condNotBetweenDateTimes)
    return "and";
  if (t == condAboutEqual || t == condNotAboutEqual) return "tol.";
  return {};
}

std::string ConditionTypeToKeyword(TConditionType t) {
  return t < kConditionTypeCount ? kKeywords[t] : std::string();
}

bool KeywordToConditionType(const std::string& text, TConditionType& t) {
  const std::string k = LowerCase(Trim(text));
  if (k.empty()) return false;
  for (int i = 0; i < condNone; ++i)
    if (k == kKeywords[i]) {
      t = static_cast<TConditionType>(i);
      return true;
    }
  for (const TKeywordAlias& a : kAliases)
    if (k == a.text) {
      t = a.kind;
      return true;
    }
  return false;
}

TSGFieldTypeType ConditionFieldKind(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  if (cls == nullptr) cls = &TKsObject::ClassObject;
  if (const TKsFieldRow* row = static_cast<const TKsObjectClassInfo*>(cls)->FindFieldRow(field))
    if (row->Kind != sgFieldTypeUseDefault) return row->Kind;
  TSGFieldTypeType kind = sgFieldTypeUseDefault;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(cls, TSGFieldTypeRec{field, location}, kind, units);
  return kind;
}

// ---------------------------------------------------------------------------------------
// The condition's own fields
namespace {
using TC = TCondition;
std::string FilterTypeName(const TC& c, std::int32_t) {
  return c.fMyFilter && c.fMyFilter->fKsObjectType
             ? static_cast<const TKsObjectClassInfo*>(c.fMyFilter->fKsObjectType)->objectName()
             : std::string();
}
std::string FilterNameOf(const TC& c) { return c.fMyFilter ? c.fMyFilter->GetName() : std::string(); }
std::int32_t NumberOf(const TC& c) { return c.fMyConditionNumber; }
std::string ObjectFieldText(const TC& c) {
  return c.UseAnotherFilter() ? std::string(kUseAnotherFilter)
                              : GetFieldVariableNameOfClass(c.GetMyFilterObjectClass(), c.condsgFieldType, c.condBusLoc);
}
bool SetObjectField(TC& c, const std::string& text) { return c.SetObjectFieldText(text); }
std::string KindText(const TC& c) { return ConditionTypeToKeyword(c.condtype); }
bool SetKind(TC& c, const std::string& text) { return c.SetConditionTypeText(text); }
std::string ValueText(const TC& c, std::int32_t loc) {
  if (loc == 1 && !InSet(TwoValueConditionTypes, c.condtype)) return {};
  return Trim(c.GetConditionValueString(loc == 1 ? 1 : 0, c.GetMyFilterObjectClass(), true));
}
bool SetValue(TC& c, std::int32_t loc, const std::string& text) { return c.PutConditionValueString(loc == 1 ? 1 : 0, text); }
std::string YesNo(bool v) { return v ? "YES" : "NO "; }
std::string AbsText(const TC& c) { return YesNo(c.GetUseAbsolute()); }
void SetAbs(TC& c, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (!t.empty()) c.SetUseAbsolute(t[0] == 'Y' || t[0] == '1');
}
std::string RefText(const TC& c) { return YesNo(c.GetEvaluateInRef()); }
void SetRef(TC& c, const std::string& text) {
  const std::string t = UpperCase(Trim(text));
  if (!t.empty()) c.SetEvaluateInRef(t[0] == 'Y');
}
std::string MetaText(const TC& c) { return c.SavedMetaType == mtNone ? std::string() : MetaTypeNames[c.SavedMetaType]; }
void SetMeta(TC& c, const std::string& text) {
  c.SavedMetaType = mtNone;
  for (int k = 0; k < 6; ++k)
    if (UpperCase(Trim(text)) == UpperCase(MetaTypeNames[k])) c.SavedMetaType = static_cast<TMetaType>(k);
}
bool DerivedConditionClass(const TKsObjectClassInfo& cls) { return &cls != &TCondition::ClassObject; }
constexpr const char* kValueNames[] = {"Value", "OtherValue"};

constexpr TKsFieldRow kConditionRows[] = {
    KsProperty<&FilterTypeName>(ksfield::ObjectType, "ObjectType"),
    KsProperty<&FilterNameOf>(ksfield::FilterName, "Filter"),
    KsProperty<&NumberOf>(ksfield::ConditionNumber, "CondNum"),
    KsProperty<&ObjectFieldText, &SetObjectField>(ksfield::VariableName, "ObjectField").AnswerPut().Auth(1000),
    KsProperty<&KindText, &SetKind>(ksfield::ConditionType, "ConditionType").AnswerPut().Auth(1000),
    KsProperty<&ValueText, &SetValue>(ksfield::ConditionValue, nullptr).LocationNames(kValueNames).Blanks().Auth(1000),
    KsProperty<&AbsText, &SetAbs>(ksfield::ConditionCaseAbs, "Absolute").Choices(KsYesNoChoices).Auth(1000),
    KsProperty<&RefText, &SetRef>(ksfield::EvaluateInRef, "ObjectFieldEvalRef")
        .Choices(KsYesNoChoices)
        .AvailableIf(&DerivedConditionClass)
        .Auth(1000),
    KsProperty<&MetaText, &SetMeta>(ksfield::ConditionMetaType, "ConditionMetaType").Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TCondition, .Name = "Condition", .PrettyName = "Condition", .Path = "Case Information",
              .Fields = kConditionRows, .Keys = KsKeys({ksfield::ObjectType, 0}, {ksfield::FilterName, 0}),
              .ExtraKeys = KsKeys({ksfield::ConditionNumber, 0}), .DataMaintainer = dmsupYesClassAlwaysInherit)

std::unique_ptr<TSGFieldList> TCondition::TClass::RequiredFieldsThatAreNotKeys() const {
  auto list = TCriteria::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  list->addfield(ksfield::VariableName, 0);
  list->addfield(ksfield::ConditionType, 0);
  return list;
}

std::unique_ptr<TSGFieldList> TCondition::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                 TAuxDataKeyTypes keyType) const {
  auto list = TCriteria::TClass::PriorityFields(pasteFields, keyType);
  if (!list) list = std::make_unique<TSGFieldList>();
  // The field first, so that the kind and the values are read for it.
  list->addfield(ksfield::VariableName, 0);
  list->addfield(ksfield::ConditionType, 0);
  return list;
}

void TCondition::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (TSGFieldType f : {ksfield::ObjectType, ksfield::FilterName, ksfield::ConditionNumber, ksfield::VariableName,
                         ksfield::ConditionType})
    fieldList.addfield(f, 0);
  fieldList.addfield(ksfield::ConditionValue, 0);
  fieldList.addfield(ksfield::ConditionValue, 1);
  fieldList.addfield(ksfield::ConditionCaseAbs, 0);
  if (this != &TCondition::ClassObject) fieldList.addfield(ksfield::EvaluateInRef, 0);
}

void TCondition::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TCriteria::TClass::SecondaryFilterClasses(list);
  if (this == &TCondition::ClassObject) list.push_back(&TFilter::ClassObject);
}

bool TCondition::TClass::HasSomeSecondaryFilterClasses() const {
  return this == &TCondition::ClassObject || TCriteria::TClass::HasSomeSecondaryFilterClasses();
}

TKsObjectClass TCondition::TClass::AutomaticSuppDataContainmentFrom() const { return &TFilter::ClassObject; }

bool TCondition::SetObjectFieldText(const std::string& text) {
  if (UpperCase(Trim(text)) == UpperCase(kUseAnotherFilter)) {
    SetUseAnotherFilter(true);
    return true;
  }
  TSGFieldType f = 0;
  std::int32_t loc = 0;
  if (ParseFieldVariableNameForClass(GetMyFilterObjectClass(), Trim(text), f, loc, nullptr) && f != 0) {
    condsgFieldType = f;
    condBusLoc = loc;
    SetUseAnotherFilter(false);
    ClearSavedLookups();
    return true;
  }
  AddToMessageLogColored("Warning: Invalid ObjectField (" + text + ") for " + WhoAmISimpleString() +
                             ".  Not supported for a " +
                             static_cast<const TKsObjectClassInfo*>(GetMyFilterObjectClass())->objectName() + ".",
                         clRed, false);
  return false;
}

bool TCondition::SetConditionTypeText(const std::string& text) {
  TConditionType kind = condNone;
  if (!KeywordToConditionType(text, kind)) return false;
  if (ConditionTypeAllowed(kind)) condtype = kind;
  return true;
}

bool TCondition::PutConditionValueString(int whichOne, const std::string& DataString) {
  std::string& text = whichOne == 0 ? str : otherstr;
  float& single = whichOne == 0 ? value : othervalue;
  std::int32_t& integer = whichOne == 0 ? intvalue : intothervalue;
  double& date = whichOne == 0 ? datetime : otherdatetime;
  const auto setType = [&](TConditionValueType t) { whichOne == 0 ? SetValueType(t) : SetOtherValueType(t); };
  if (UseAnotherFilter() || (whichOne == 1 && !InSet(TwoValueConditionTypes, condtype))) {
    text = whichOne == 0 ? Trim(DataString) : std::string();
    setType(condvaluetypeConstant);
    single = 0;
    integer = 0;
  } else {
    TConditionValueType type = condvaluetypeConstant;
    std::string t = DataString;
    if (!InSet(RangeConditionTypes | NoValueConditionTypes, condtype)) {
      const std::string trimmed = Trim(DataString);
      const std::string up = UpperCase(trimmed);
      for (int k = 0; k < 3; ++k) {
        const std::string prefix = "<" + UpperCase(ConditionValueTypeCaptions[k]) + ">";
        if (up.rfind(prefix, 0) == 0) {
          type = static_cast<TConditionValueType>(k);
          t = trimmed.substr(prefix.size());
          break;
        }
      }
    }
    single = 0;
    integer = 0;
    if (type != condvaluetypeConstant) {
      text = Trim(t);
      date = kBlankConditionDate;
    } else {
      text = t;
      const TSGFieldTypeType kind = ConditionFieldKind(GetMyFilterObjectClass(), condsgFieldType, condBusLoc);
      if (IsNumericKind(kind) && !InSet(RangeConditionTypes | NoValueConditionTypes | StringOpConditionTypes, condtype)) {
        if (InSet(DateConditionTypes, condtype)) {
          TDateTime dt = kBlankConditionDate;
          if (!TryTextToDateTime(Trim(t), dt)) dt = kBlankConditionDate;
          date = dt;
        } else {
          double d = 0;
          if (!StringClass::isNumericD(Trim(t), d) || !std::isfinite(d)) d = 0;
          single = static_cast<float>(d);
          integer = kind == SGFieldTypeInteger ? RoundToInt32(single) : 0;
        }
        text.clear();
      }
    }
    setType(type);
  }
  ClearSavedLookups();
  return true;
}

bool TCondition::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::ConditionType) return true;
  return TCriteria::ToggleAllow(field, location);
}

void TCondition::ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const {
  if (field != ksfield::ConditionType) return TCriteria::ToggleChoices(field, location, list);
  for (int k = 0; k < condNone; ++k)
    if (ConditionTypeAllowed(static_cast<TConditionType>(k))) list.push_back(kKeywords[k]);
}

void TCondition::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::ConditionType) return TCriteria::ToggleToNext(field, location);
  for (int step = 1; step <= kConditionTypeCount; ++step) {
    const auto k = static_cast<TConditionType>((condtype + step) % kConditionTypeCount);
    if (ConditionTypeAllowed(k)) {
      condtype = k;
      return;
    }
  }
}

bool TCondition::MeetsFilter(const TKsObject* filter) const {
  if (ClassType() == &TCondition::ClassObject && KsIsA<TFilter>(filter)) return fMyFilter == filter;
  return TCriteria::MeetsFilter(filter);
}

TKsObject* TCondition::GetDataMaintainerUsed(std::string& theDescription) const {
  theDescription.clear();
  return fMyFilter ? fMyFilter->DirectDataMaintainer() : nullptr;
}

void TCondition::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                             std::vector<TKsObject*>& W, int& n) const {
  if (ClassType() == &TCondition::ClassObject && filterClass == &TFilter::ClassObject) {
    if (fMyFilter != nullptr) CheckSecondaryFilterObject(fMyFilter, filter, W, n);
    return;
  }
  TCriteria::SecondaryFilterClassObjects(filterClass, filter, W, n);
}

// ---------------------------------------------------------------------------------------
TCondition::~TCondition() = default;

TConditionValueType TCondition::GetPair(int shift) const {
  const int bits = (fieldopt >> shift) & 0x03;
  // low bit: lowest bit of the type; high bit: the type is above 1
  if (bits & 0x02) return condvaluetypeExpression;
  return (bits & 0x01) ? condvaluetypeVariable : condvaluetypeConstant;
}

void TCondition::SetPair(int shift, TConditionValueType v) {
  const int bits = (static_cast<int>(v) & 0x01) | (v > 1 ? 0x02 : 0);
  fieldopt = static_cast<std::uint8_t>((fieldopt & ~(0x03 << shift)) | (bits << shift));
  ClearSavedLookups();
}

void TCondition::ClearSavedLookups() const {
  TriedSavedStrLookup = TriedSavedOtherStrLookup = false;
  SavedstrSGFieldType = SavedotherstrSGFieldType = 0;
  SavedstrBusLoc = SavedotherstrBusLoc = 0;
}

void TCondition::Store(TFilter* filter, std::int32_t number, const TConditionValues& v) {
  condsgFieldType = v.field;
  condBusLoc = v.location;
  condtype = v.kind;
  value = v.value;
  othervalue = v.othervalue;
  str = v.str;
  otherstr = v.otherstr;
  intvalue = v.intvalue;
  intothervalue = v.intothervalue;
  datetime = v.datetime;
  otherdatetime = v.otherdatetime;
  fieldopt = v.useAbsolute ? 0x01 : 0;
  ClearSavedLookups();
  ConditionFilter = nullptr;
  UseMetaData = false;
  SavedMetaType = mtNone;
  fMyFilter = filter;
  fMyConditionNumber = number;
  if (filter != nullptr && number < 1) {
    std::int32_t n = 1;
    while (filter->FindConditionByNumber(n) != nullptr) ++n;
    fMyConditionNumber = n;
  }
}

TCondition* TCondition::Create(TFilter* filter, std::int32_t number, const TConditionValues& values,
                               TKsObjectClass cls) {
  TCondition* c = nullptr;
  if (cls != nullptr && cls->InheritsFrom(&TCondition::ClassObject)) {
    auto made = static_cast<const TKsObjectClassInfo*>(cls)->CreateObject();
    c = static_cast<TCondition*>(made.release());
  }
  if (c == nullptr) c = new TCondition();
  c->Store(filter, number, values);
  if (filter != nullptr) filter->AddCondition(TKsOwned<TCondition>(c));
  return c;
}

TCondition* TCondition::CreateBlank(TFilter* filter, std::int32_t number, TKsObjectClass cls) {
  return Create(filter, number, TConditionValues{}, cls);
}

TKsObjectClass TCondition::GetMyFilterObjectClass() const {
  if (fMyFilter != nullptr && fMyFilter->fKsObjectType != nullptr) return fMyFilter->fKsObjectType;
  return &TKsObject::ClassObject;
}

// ---------------------------------------------------------------------------------------
bool TCondition::Resolve(const std::string& text, TConditionValueType type, TKsObjectClass cls,
                         IKsDataModel* dataModel, bool& tried, TSGFieldType& field, std::int32_t& location,
                         std::string* rename) const {
  if (UseAnotherFilter() || InSet(RangeConditionTypes | NoValueConditionTypes, condtype) ||
      type != condvaluetypeVariable)
    return true;
  if (field != 0) {
    tried = false;
    return true;
  }
  if (tried) return false;
  TSGFieldType f = 0;
  std::int32_t loc = 0;
  if (!ParseFieldVariableNameForClass(cls, Trim(text), f, loc, nullptr)) {
    f = 0;
    loc = 0;
    if (cls != nullptr) {
      static_cast<const TKsObjectClassInfo*>(cls)->FindFieldListValue(text, f, loc, dataModel);
      if (f != 0 && rename != nullptr) *rename = GetFieldVariableNameOfClass(cls, f, loc);
    }
  }
  if (f != 0) {
    tried = false;
    field = f;
    location = loc;
    return true;
  }
  tried = true;
  field = 0;
  location = 0;
  return false;
}

bool TCondition::ResolveValueVariable(TKsObjectClass cls, IKsDataModel* dataModel) const {
  return Resolve(str, GetValueType(), cls, dataModel, TriedSavedStrLookup, SavedstrSGFieldType, SavedstrBusLoc,
                 &str);
}

bool TCondition::ResolveOtherValueVariable(TKsObjectClass cls, IKsDataModel* dataModel) const {
  return Resolve(otherstr, GetOtherValueType(), cls, dataModel, TriedSavedOtherStrLookup, SavedotherstrSGFieldType,
                 SavedotherstrBusLoc, &otherstr);
}

std::string TCondition::GetSGFieldOrMetaData(const TKsObject& obj, TSGFieldType field, std::int32_t location,
                                             TMetaType metaType) const {
  if (metaType != mtNone) return obj.sgGetFieldMetaData(field, location, 32, 16, metaType);
  if (GetEvaluateInRef()) {
    IKsDataModel* model = obj.getDataModel();
    if (model != nullptr && model->AllowSpecialHandlingOfModelExpressionsConditionsAndFilters())
      if (TVariableObjectKeyValueDictionary* dict = model->ReferenceValueDictionary()) {
        double v = 0;
        std::string text;
        if (dict->FindValue(&obj, field, location, v, text)) return text;
      }
  }
  return Trim(obj.SGGetField(field, location, 32, 16));
}

void TCondition::PopulateDictionaryIfEvaluateInRef(const TKsObject& obj,
                                                   TVariableObjectKeyValueDictionary& dict) const {
  if (UseAnotherFilter() || !GetEvaluateInRef()) return;
  const std::string text = GetSGFieldOrMetaData(obj, condsgFieldType, condBusLoc, SavedMetaType);
  double v = 0;
  if (!StringClass::isNumericD(text, v)) v = 0;
  dict.AddOne(&obj, condsgFieldType, condBusLoc, v, text);
}

void TCondition::SetupConditionFilter(TKsObjectClass theobjecttype) const {
  ConditionFilter = UseAnotherFilter() ? GlobalFilterList().FindFilter(theobjecttype, str) : nullptr;
}

void TCondition::SetConditionAsFilter(const TCriteria* tempfilter, bool MakeMeetFilter) {
  SetUseAnotherFilter(true);
  ConditionFilter = tempfilter;
  condtype = MakeMeetFilter ? condMeetsFilter : condNotMeetsFilter;
}

void TCondition::RenamingFilter(const TFilter& theFilter) {
  if (ConditionFilter == &theFilter) str = theFilter.GetName(GetMyFilterObjectClass());
}

void TCondition::DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname) {
  if (GetValueType() == condvaluetypeExpression && str == oldname) str = newname;
  if (GetOtherValueType() == condvaluetypeExpression && otherstr == oldname) otherstr = newname;
}

// ---------------------------------------------------------------------------------------
bool TCondition::MeetsFilterCondition(const TKsObject& obj) const {
  const auto evaluate = [&]() -> bool {
    if (ConditionFilter == nullptr) SetupConditionFilter(GetMyFilterObjectClass());
    if (ConditionFilter == nullptr) return true;
    const bool meets = obj.MeetsFilter(ConditionFilter);
    return condtype == condNotMeetsFilter ? !meets : meets;
  };
  try {
    return evaluate();
  } catch (const std::exception&) {
    ConditionFilter = nullptr;  // the filter may have gone: look it up by name again
    return evaluate();
  }
}

bool TCondition::MeetsCriteria(const TKsObject& obj) const {
  if (UseAnotherFilter()) return MeetsFilterCondition(obj);
  if (condtype == condIsBlank || condtype == condIsNotBlank) {
    const bool blank = GetSGFieldOrMetaData(obj, condsgFieldType, condBusLoc, SavedMetaType).empty();
    return condtype == condIsBlank ? blank : !blank;
  }
  IKsDataModel* dataModel = obj.getDataModel();
  std::string A = str;
  std::string B = otherstr;
  if (!InSet(RangeConditionTypes | NoValueConditionTypes, condtype)) {
    if (GetValueType() == condvaluetypeVariable) {
      if (!ResolveValueVariable(obj.ClassType(), dataModel)) return false;
      A = GetSGFieldOrMetaData(obj, SavedstrSGFieldType, SavedstrBusLoc, SavedMetaType);
    }
    if (GetOtherValueType() == condvaluetypeVariable) {
      if (!ResolveOtherValueVariable(obj.ClassType(), dataModel)) return false;
      B = Trim(obj.SGGetField(SavedotherstrSGFieldType, SavedotherstrBusLoc, 32, 16));
    }
  }
  const TKsObjectClass cls =
      fMyFilter != nullptr && fMyFilter->fKsObjectType != nullptr ? fMyFilter->fKsObjectType : obj.ClassType();
  const TSGFieldTypeType kind = ConditionFieldKind(cls, condsgFieldType, condBusLoc);
  if (IsDateTimeField(obj.ClassType(), condsgFieldType, condBusLoc)) return MeetsDate(obj, dataModel);
  bool asString = InSet(StringOpConditionTypes, condtype);
  bool asNumber = false;
  if (!asString) {
    if (UseMetaData)
      asString = true;
    else if (IsNumericKind(kind))
      asNumber = true;
    else if (IsStringKind(kind))
      asString = true;
  }
  if (asNumber) return MeetsNumeric(obj, kind, A, B, dataModel);
  if (asString) return MeetsString(obj, std::move(A), std::move(B));
  return false;
}

bool TCondition::MeetsDate(const TKsObject& obj, IKsDataModel* dataModel) const {
  bool valid = false;
  const double v = obj.SGGetValue(condsgFieldType, condBusLoc, dataModel ? dataModel->OutputType() : otPresent, valid);
  if (!valid || v == kBlankConditionDate) return false;
  const bool twoDates = condtype == condBetweenDateTimes || condtype == condNotBetweenDateTimes;
  if (datetime == kBlankConditionDate || (twoDates && otherdatetime == kBlankConditionDate)) return false;
  switch (condtype) {
    case condBefore: return v < datetime;
    case condAfter: return v > datetime;
    case condBeforeOn: return v <= datetime;
    case condAfterOn: return v >= datetime;
    case condBetweenDateTimes:
    case condNotBetweenDateTimes: {
      const double lo = std::min(datetime, otherdatetime);
      const double hi = std::max(datetime, otherdatetime);
      const bool in = lo <= v && v <= hi;
      return condtype == condBetweenDateTimes ? in : !in;
    }
    default: return false;
  }
}

bool TCondition::MeetsNumeric(const TKsObject& obj, TSGFieldTypeType kind, const std::string& A,
                              const std::string& B, IKsDataModel* dataModel) const {
  std::vector<double> xs;
  if (kind == sgFieldTypeVector) {
    obj.sgGetValueVector(condsgFieldType, condBusLoc, xs);
  } else {
    const std::string text = GetSGFieldOrMetaData(obj, condsgFieldType, condBusLoc, SavedMetaType);
    double x = 0;
    if (text.empty() || !StringClass::isNumericD(text, x)) return false;
    xs.push_back(x);
  }
  if (InSet(RangeConditionTypes, condtype)) {
    try {
      TIntegerRangeList ranges;
      if (!ranges.ReadFromDelimString(str, true)) return false;
      bool found = false;
      for (double x : xs)
        if (ranges.FindInt(RoundToInt32(x)) >= 0) {
          found = true;
          break;
        }
      return condtype == condNotIntegerRange ? !found : found;
    } catch (const std::exception&) {
      return false;
    }
  }
  const bool isInteger = kind == SGFieldTypeInteger;
  double a = isInteger ? intvalue : value;
  double b = isInteger ? intothervalue : othervalue;
  const auto valueOf = [&](TConditionValueType type, const std::string& text, const std::string& name,
                           double& out) -> bool {
    if (type == condvaluetypeVariable) {
      if (text.empty()) {
        out = 0;
        return true;
      }
      return StringClass::isNumericD(text, out);
    }
    if (type == condvaluetypeExpression) {
      if (dataModel == nullptr) return false;
      bool valid = false;
      out = dataModel->EvaluateNamedExpressionValue(name, valid);
      return valid && std::isfinite(out);
    }
    return true;
  };
  if (!valueOf(GetValueType(), A, str, a)) return false;
  if (!valueOf(GetOtherValueType(), B, otherstr, b)) return false;
  if (isInteger) {
    a = RoundEven(a);
    b = RoundEven(b);
  }
  for (double x : xs) {
    if (isInteger) x = RoundEven(x);
    if (GetUseAbsolute()) x = std::fabs(x);
    bool r = false;
    switch (condtype) {
      case condBetween:
      case condNotBetween: {
        const double lo = std::min(a, b), hi = std::max(a, b);
        const bool in = lo <= x && x <= hi;
        r = condtype == condBetween ? in : !in;
        break;
      }
      case condEqual: r = x == a; break;
      case condNotEqual: r = x != a; break;
      case condGreater: r = x > a; break;
      case condLess: r = x < a; break;
      case condGreaterEqual: r = x >= a; break;
      case condLessEqual: r = x <= a; break;
      case condAboutEqual:
      case condNotAboutEqual: {
        const bool in = a - std::fabs(b) <= x && x <= a + std::fabs(b);
        r = condtype == condAboutEqual ? in : !in;
        break;
      }
      default: r = true;
    }
    if (r) return true;
  }
  return false;
}

bool TCondition::MeetsString(const TKsObject& obj, std::string A, std::string B) const {
  std::string F = GetSGFieldOrMetaData(obj, condsgFieldType, condBusLoc, SavedMetaType);
  if (!GetUseAbsolute()) {
    F = UpperCase(F);
    A = UpperCase(A);
    B = UpperCase(B);
  }
  switch (condtype) {
    case condBetween: return A <= F && F <= B;
    case condNotBetween: return F < A || F > B;
    case condEqual: return F == A;
    case condNotEqual: return F != A;
    case condGreater: return F > A;
    case condLess: return F < A;
    case condGreaterEqual: return F >= A;
    case condLessEqual: return F <= A;
    case condStringContain: return !A.empty() && F.find(A) != std::string::npos;
    case condNotStringContain: return !(!A.empty() && F.find(A) != std::string::npos);
    case condStringStart: return F.compare(0, A.size(), A) == 0 && F.size() >= A.size();
    case condNotStringStart: return !(F.size() >= A.size() && F.compare(0, A.size(), A) == 0);
    default: return true;
  }
}

// ---------------------------------------------------------------------------------------
bool TCondition::ConditionTypeAllowed(TConditionType kind) const {
  if (UseAnotherFilter()) return InSet(FilterConditionTypes, kind);
  const TKsObjectClass cls = GetMyFilterObjectClass();
  const TSGFieldTypeType k = ConditionFieldKind(cls, condsgFieldType, condBusLoc);
  if (IsRealKind(k))
    return InSet(IsDateTimeField(cls, condsgFieldType, condBusLoc) ? DateConditionTypes : NumericConditionTypes,
                 kind);
  if (k == SGFieldTypeInteger) return InSet(IntegerConditionTypes, kind);
  if (IsStringKind(k)) return InSet(StringConditionTypes, kind);
  return false;
}

bool TCondition::GetSortDir(std::uint8_t& SortDir) const {
  SortDir = 0;
  if (condtype != condAscending && condtype != condDescending) return false;
  SortDir = static_cast<std::uint8_t>((condtype == condDescending ? 1 : 0) + (GetUseAbsolute() ? 2 : 0));
  return true;
}

TSortValue TCondition::ReturnValueForSort(const TKsObject& obj) const {
  const TSGFieldTypeType kind = ConditionFieldKind(obj.ClassType(), condsgFieldType, condBusLoc);
  const std::string text = Trim(obj.SGGetField(condsgFieldType, condBusLoc, 32, 16));
  if (IsStringKind(kind) || InSet(StringOpConditionTypes, condtype))
    return GetUseAbsolute() ? UpperCase(text) : text;
  if (!IsNumericKind(kind)) return std::monostate{};
  const bool isInteger = kind == SGFieldTypeInteger;
  bool have = false;
  double v = 0;
  if (!text.empty()) {
    float f = 0;
    if (StringClass::isNumeric(text, f)) {
      have = true;
      v = f;
    } else if (isInteger && text[0] == '$') {
      int h = 0;
      if (StringClass::isInteger(text, h)) {
        have = true;
        v = h;
      }
    }
  }
  if (have && GetUseAbsolute()) v = std::fabs(v);
  if (isInteger) return have ? static_cast<double>(RoundToInt32(v)) : -2147483648.0;
  return have ? v : -1e19;
}

// ---------------------------------------------------------------------------------------
bool TCondition::SameAsOther(const TCondition& Other) const {
  if (condsgFieldType != Other.condsgFieldType || condBusLoc != Other.condBusLoc || condtype != Other.condtype ||
      fieldopt != Other.fieldopt)
    return false;
  if (UseAnotherFilter()) return str == Other.str;
  if (InSet(NoValueConditionTypes, condtype)) return true;
  const TSGFieldTypeType kind = ConditionFieldKind(GetMyFilterObjectClass(), condsgFieldType, condBusLoc);
  const bool two = InSet(TwoValueConditionTypes, condtype);
  if (IsStringKind(kind) || InSet(StringOpConditionTypes, condtype))
    return str == Other.str && (!two || otherstr == Other.otherstr);
  if (IsNumericKind(kind)) {
    if (InSet(RangeConditionTypes, condtype)) return str == Other.str;
    const bool first = GetValueType() == condvaluetypeConstant ? value == Other.value : str == Other.str;
    if (!first) return false;
    if (!two) return true;
    return GetOtherValueType() == condvaluetypeConstant ? othervalue == Other.othervalue
                                                         : otherstr == Other.otherstr;
  }
  return true;
}

void TCondition::Assign(const TCondition& s) {
  condsgFieldType = s.condsgFieldType;
  condBusLoc = s.condBusLoc;
  condtype = s.condtype;
  fieldopt = s.fieldopt;
  str = s.str;
  otherstr = s.otherstr;
  value = s.value;
  othervalue = s.othervalue;
  intvalue = s.intvalue;
  intothervalue = s.intothervalue;
  datetime = s.datetime;
  otherdatetime = s.otherdatetime;
  UseMetaData = s.UseMetaData;
  SavedMetaType = s.SavedMetaType;
  ConditionFilter = s.ConditionFilter;
  TriedSavedStrLookup = s.TriedSavedStrLookup;
  TriedSavedOtherStrLookup = s.TriedSavedOtherStrLookup;
  SavedstrSGFieldType = s.SavedstrSGFieldType;
  SavedotherstrSGFieldType = s.SavedotherstrSGFieldType;
  SavedstrBusLoc = s.SavedstrBusLoc;
  SavedotherstrBusLoc = s.SavedotherstrBusLoc;
}

std::string TCondition::ProcessVariableNamesInFilterConditions(TKsObjectClass cls, IKsDataModel* dataModel) const {
  if (UseAnotherFilter() || cls == nullptr) return {};
  std::vector<std::string> items;
  std::int32_t maxLoc = 0;
  if (static_cast<const TKsObjectClassInfo*>(cls)->SGGetFieldAvail(condsgFieldType, condBusLoc, maxLoc, dataModel)
          .empty())
    items.push_back(GetFieldVariableNameOfClass(cls, condsgFieldType, condBusLoc));
  if (!ResolveValueVariable(cls, dataModel)) items.push_back(str);
  if (!ResolveOtherValueVariable(cls, dataModel)) items.push_back(otherstr);
  if (items.empty()) return {};
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) list += (i ? ", \"" : "\"") + items[i] + "\"";
  const char* first = items.size() == 1 ? "KsT_Log_VariableStringNotSupportedFor:1"
                                        : "KsT_Log_VariableStringNotSupportedFor:2";
  return Log(first) + "\"" + list + "\"" + Log("KsT_Log_VariableStringNotSupportedFor:3") +
         static_cast<const TKsObjectClassInfo*>(cls)->objectName();
}

void TCondition::GetFieldsFromCondition(std::vector<std::pair<TSGFieldTypeRec, TKsObjectClass>>& fldList) const {
  fldList.push_back({TSGFieldTypeRec{condsgFieldType, condBusLoc}, GetMyFilterObjectClass()});
}

void TCondition::GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const {
  TCriteria::GetDependencies(list, dataModel);
  const auto add = [&](TKsObject* o) {
    if (o != nullptr) list.push_back(o);
  };
  if (UseAnotherFilter()) {
    if (ConditionFilter == nullptr) SetupConditionFilter(GetMyFilterObjectClass());
    add(const_cast<TCriteria*>(ConditionFilter));
    return;
  }
  if (InSet(RangeConditionTypes | NoValueConditionTypes, condtype) || dataModel == nullptr) return;
  if (GetValueType() == condvaluetypeExpression) add(dataModel->FindNamedExpression(str));
  if (InSet(TwoValueConditionTypes, condtype) && GetOtherValueType() == condvaluetypeExpression)
    add(dataModel->FindNamedExpression(otherstr));
}

TCTGIteratedLinearSearchedObjectType TCondition::ValidForCTGIteratedLinear(
    const TKsObject* obj, IKsDataModel* dataModel, TCTGSearchedObjectDict& dict,
    const TCTGIteratedLinearValidFieldFunc& validField, std::vector<TKsObject*>* extra,
    TCTGFoundFieldList& found) const {
  TCTGIteratedLinearSearchedObjectType result = ctgsotNone;
  if (TryGetIteratedLinearSearchInfo(this, result, dict, found)) return result;
  const std::size_t start = found.size();
  const TKsObjectClass cls = obj ? obj->ClassType() : GetMyFilterObjectClass();
  const auto fieldKind = [&](TSGFieldType f, std::int32_t loc) {
    return validField ? validField(obj, dataModel, f, loc, dict, extra, found) : ctgsotNotValid;
  };
  if (UseAnotherFilter()) {
    result = ctgsotNotValid;
  } else if (GetEvaluateInRef()) {
    result = ctgsotValid;  // read from the reference state: no field to check
  } else {
    result = ctgsotValid;
    MergeSearchType(result, fieldKind(condsgFieldType, condBusLoc));
    if (!InSet(RangeConditionTypes | NoValueConditionTypes, condtype)) {
      const auto valueKind = [&](int which) {
        const TConditionValueType type = which == 0 ? GetValueType() : GetOtherValueType();
        if (type == condvaluetypeVariable) {
          const bool ok = which == 0 ? ResolveValueVariable(cls, dataModel) : ResolveOtherValueVariable(cls, dataModel);
          if (!ok) return ctgsotNotValid;
          return which == 0 ? fieldKind(SavedstrSGFieldType, SavedstrBusLoc)
                            : fieldKind(SavedotherstrSGFieldType, SavedotherstrBusLoc);
        }
        if (type == condvaluetypeExpression) {
          TKsObject* e = dataModel ? dataModel->FindNamedExpression(which == 0 ? str : otherstr) : nullptr;
          const auto* v = dynamic_cast<const ICTGIteratedLinearValidation*>(e);
          return v ? v->ValidForCTGIteratedLinear(obj, dataModel, dict, validField, extra, found) : ctgsotNotValid;
        }
        return ctgsotValid;
      };
      MergeSearchType(result, valueKind(0));
      if (InSet(TwoValueConditionTypes, condtype)) MergeSearchType(result, valueKind(1));
    }
  }
  dict.emplace(this, TCTGIteratedLinearSearchedObject(result, found, start));
  return result;
}

// ---------------------------------------------------------------------------------------
// Text forms
std::string TCondition::GetConditionValueString(int which, TKsObjectClass cls, bool standAlone) const {
  const std::string& text = which == 0 ? str : otherstr;
  const TConditionValueType type = which == 0 ? GetValueType() : GetOtherValueType();
  if (UseAnotherFilter()) return Trim(text);
  if (type == condvaluetypeVariable) {
    if (which == 0)
      ResolveValueVariable(cls, nullptr);
    else
      ResolveOtherValueVariable(cls, nullptr);
    const TSGFieldType f = which == 0 ? SavedstrSGFieldType : SavedotherstrSGFieldType;
    const std::int32_t loc = which == 0 ? SavedstrBusLoc : SavedotherstrBusLoc;
    const std::string name = f != 0 ? GetFieldVariableNameOfClass(cls, f, loc) : Trim(text);
    return (standAlone ? "<Field>" : "") + name;
  }
  if (type == condvaluetypeExpression) return (standAlone ? "<Expression>" : "") + Trim(text);
  const TSGFieldTypeType kind = ConditionFieldKind(cls, condsgFieldType, condBusLoc);
  if (InSet(StringOpConditionTypes, condtype) || IsStringKind(kind)) return text;
  if (InSet(DateConditionTypes, condtype)) return DateTimeToMDYHM(which == 0 ? datetime : otherdatetime);
  if (IsRealKind(kind)) return FloatToStrSignificant(RoundToSignificant(which == 0 ? value : othervalue, 7), 7);
  if (kind == SGFieldTypeInteger) {
    if (InSet(RangeConditionTypes, condtype)) return Trim(text);
    return IntToStrWidth(which == 0 ? intvalue : intothervalue, -1);
  }
  return {};
}

std::string TCondition::GetConditionString(const std::string& delim, char quote, TKsObjectClass cls,
                                           bool standAlone) const {
  std::string out = UseAnotherFilter() ? std::string(kUseAnotherFilter)
                                       : GetFieldVariableNameOfClass(cls, condsgFieldType, condBusLoc);
  out += delim + ConditionTypeToKeyword(condtype);
  const TSGFieldTypeType kind = ConditionFieldKind(cls, condsgFieldType, condBusLoc);
  const auto valueToken = [&](int which) {
    const TConditionValueType type = which == 0 ? GetValueType() : GetOtherValueType();
    std::string text = GetConditionValueString(which, cls, standAlone);
    const bool keepBlanks =
        type == condvaluetypeConstant && (IsStringKind(kind) || InSet(StringOpConditionTypes, condtype));
    if (!keepBlanks) text = Trim(text);
    const bool quoted = UseAnotherFilter() || type != condvaluetypeConstant || keepBlanks ||
                        InSet(DateConditionTypes, condtype) || InSet(RangeConditionTypes, condtype) ||
                        !IsNumericKind(kind);
    return quoted ? Quoted(text, quote) : text;
  };
  if (!InSet(NoValueConditionTypes, condtype)) {
    out += delim + valueToken(0);
    if (InSet(TwoValueConditionTypes, condtype)) out += delim + valueToken(1);
  }
  const bool nonConstant = GetValueType() != condvaluetypeConstant || GetOtherValueType() != condvaluetypeConstant;
  if (standAlone) {
    if (GetUseAbsolute() && GetEvaluateInRef())
      out += delim + "ABSREF";
    else if (GetUseAbsolute())
      out += delim + "ABS";
    else if (GetEvaluateInRef())
      out += delim + "REF";
  } else if (GetUseAbsolute() || GetEvaluateInRef() || nonConstant) {
    out += delim + (GetUseAbsolute() ? "1" : "0");
    if (nonConstant) {
      out += delim + ConditionValueTypeCaptions[GetValueType()];
      if (GetOtherValueType() != condvaluetypeConstant) out += delim + ConditionValueTypeCaptions[GetOtherValueType()];
    }
    if (GetEvaluateInRef()) out += delim + "REF";
  }
  return out;
}

std::string TCondition::GetStringForSUBDATASection(const std::string& delim) const {
  return GetConditionString(delim, '"', GetMyFilterObjectClass(), false);
}

std::string TCondition::GetStringForStandAlone(TKsObjectClass cls) const {
  return GetConditionString(" ", '\'', cls != nullptr ? cls : GetMyFilterObjectClass(), true);
}

std::string TCondition::GetSortFilterStringFromFilter() const {
  return GetFieldVariableNameOfClass(GetMyFilterObjectClass(), condsgFieldType, condBusLoc) + ":" +
         (condtype == condDescending ? "-" : "+") + ":" + (GetUseAbsolute() ? "1" : "0");
}

namespace {
struct TReadArgs {
  TFilter* filter = nullptr;
  std::int32_t number = 1;
  TKsObjectClass standAloneClass = nullptr;
  bool subdata = false;
  char32_t delim = U' ';
  TCircularListBoxGeneric* messages = nullptr;
};

TCondition* ReadConditionFromString(const TReadArgs& a, const std::string& fileline) {
  const std::string D = a.filter != nullptr ? "filter " + a.filter->WhoAmI() : std::string();
  const std::vector<std::string> t = TokenizeConditionLine(SpaceOperator(fileline, a.delim), a.delim);
  const auto notEnough = [&]() -> TCondition* {
    AddWarning(a.messages, Log("KsT_Log_WarningNotenoughdatainConditionSubdatalinefor") + D + ".");
    AddWarning(a.messages, Log("KsT_Log_FollowingLineskipped") + fileline);
    return nullptr;
  };
  if (t.size() < 2) return notEnough();
  const bool useAnother = UpperCase(Trim(t[0])) == UpperCase(kUseAnotherFilter);
  TKsObjectClass cls = a.filter != nullptr ? a.filter->fKsObjectType : a.standAloneClass;
  if (cls == nullptr) cls = &TKsObject::ClassObject;
  TConditionValues v;
  if (!(a.subdata && useAnother)) {
    if (!ParseFieldVariableNameForClass(cls, Trim(t[0]), v.field, v.location, nullptr)) {
      AddWarning(a.messages, Log("KsT_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:1") + t[0] +
                                 Log("KsT_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:2") + D +
                                 Log("KsT_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:3"));
      return nullptr;
    }
  }
  if (!KeywordToConditionType(t[1], v.kind) || v.kind == condNone) {
    AddWarning(a.messages, Log("KsT_Log_WarningInvalidconditiontypeinConditionSubdatalinef:1") + t[1] +
                               Log("KsT_Log_WarningInvalidconditiontypeinConditionSubdatalinef:2") + D +
                               Log("KsT_Log_WarningInvalidconditiontypeinConditionSubdatalinef:3"));
    return nullptr;
  }
  const std::size_t values = InSet(NoValueConditionTypes, v.kind) ? 0 : InSet(TwoValueConditionTypes, v.kind) ? 2 : 1;
  if (t.size() < 2 + values) return notEnough();

  // Options
  bool absolute = false, ref = false;
  TConditionValueType types[2] = {condvaluetypeConstant, condvaluetypeConstant};
  bool badOption = false;
  std::string badText;
  const auto valueTypeOf = [](const std::string& s, TConditionValueType& out) {
    if (s == "CONSTANT") out = condvaluetypeConstant;
    else if (s == "FIELD") out = condvaluetypeVariable;
    else if (s == "EXPRESSION") out = condvaluetypeExpression;
    else return false;
    return true;
  };
  std::size_t k = 2 + values;
  int typeSlot = 0;
  for (std::size_t o = 0; k < t.size(); ++k, ++o) {
    const std::string s = UpperCase(Trim(t[k]));
    if (o == 0) {
      int n = 0;
      if (s == "ABS") absolute = true;
      else if (s == "REF") ref = true;
      else if (s == "ABSREF" || s == "REFABS") absolute = ref = true;
      else if (StringClass::isInteger(s, n)) absolute = (n & 0xFF) != 0;
      else {
        badOption = true;
        badText = t[k];
      }
    } else if (o <= 2) {
      if (s == "REF") ref = true;
      else if (typeSlot < 2 && valueTypeOf(s, types[typeSlot])) ++typeSlot;
    } else if (o == 3 && s == "REF") {
      ref = true;
    }
  }
  if (badOption) throw EConvertError("'" + badText + "' is not a valid condition option");

  // Values
  std::string texts[2];
  const TSGFieldTypeType kind = useAnother ? SGFieldTypeString : ConditionFieldKind(cls, v.field, v.location);
  for (std::size_t i = 0; i < values; ++i) {
    std::string s = t[2 + i];
    const std::string trimmed = Trim(s);
    const std::string up = UpperCase(trimmed);
    if (up.rfind("<EXPRESSION>", 0) == 0) {
      types[i] = condvaluetypeExpression;
      s = trimmed.substr(12);
    } else if (up.rfind("<FIELD>", 0) == 0) {
      types[i] = condvaluetypeVariable;
      s = trimmed.substr(7);
    }
    const bool keep = types[i] == condvaluetypeConstant && (IsStringKind(kind) || InSet(StringOpConditionTypes, v.kind));
    if (!keep) s = Trim(s);
    if (types[i] == condvaluetypeVariable) {
      TSGFieldType f = 0;
      std::int32_t loc = 0;
      if (ParseFieldVariableNameForClass(cls, s, f, loc, nullptr)) s = GetFieldVariableNameOfClass(cls, f, loc);
    }
    texts[i] = s;
  }
  const bool numeric = IsNumericKind(kind) && !InSet(RangeConditionTypes | StringOpConditionTypes, v.kind) &&
                       !useAnother;
  if (numeric) {
    for (std::size_t i = 0; i < values; ++i) {
      if (types[i] != condvaluetypeConstant) continue;
      if (InSet(DateConditionTypes, v.kind)) {
        TDateTime dt = kBlankConditionDate;
        if (!TryTextToDateTime(texts[i], dt)) dt = kBlankConditionDate;
        (i == 0 ? v.datetime : v.otherdatetime) = dt;
        continue;
      }
      double d = 0;
      if (!StringClass::isNumericD(texts[i], d) || !std::isfinite(d)) {
        AddWarning(a.messages, Log("KsT_Log_WarningInvalidnumberinConditionSubdatalineforLines:1") + texts[i] +
                                   Log("KsT_Log_WarningInvalidnumberinConditionSubdatalineforLines:2") + D +
                                   Log("KsT_Log_WarningInvalidnumberinConditionSubdatalineforLines:3"));
        return nullptr;
      }
      const float f = static_cast<float>(d);
      (i == 0 ? v.value : v.othervalue) = f;
      if (kind == SGFieldTypeInteger) (i == 0 ? v.intvalue : v.intothervalue) = RoundToInt32(f);
      texts[i].clear();
    }
  }
  v.str = texts[0];
  v.otherstr = texts[1];
  TCondition* c = TCondition::Create(a.filter, a.number, v,
                                     a.filter != nullptr ? a.filter->ConditionClassToCreate : nullptr);
  c->SetUseAbsolute(absolute);
  c->SetEvaluateInRef(ref);
  c->SetValueType(types[0]);
  c->SetOtherValueType(types[1]);
  c->SetUseAnotherFilter(useAnother);
  return c;
}
}  // namespace

TCondition* TCondition::ReadFromStringForSUBDATASection(TFilter* theMyFilter, std::int32_t theCondNumber,
                                                        const std::string& fileline, char32_t delim,
                                                        TCircularListBoxGeneric* themesslist) {
  return ReadConditionFromString(
      TReadArgs{theMyFilter, theCondNumber, nullptr, true, delim, themesslist}, fileline);
}

TKsOwned<TCondition> TCondition::ReadFromStringForStandAlone(TKsObjectClass cls, const std::string& fileline) {
  return TKsOwned<TCondition>(ReadConditionFromString(TReadArgs{nullptr, 1, cls, false, U' ', nullptr}, fileline));
}
