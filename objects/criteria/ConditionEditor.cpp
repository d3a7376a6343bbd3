#include "objects/criteria/ConditionEditor.h"

#include <algorithm>
#include <cmath>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/containers/DataList.h"
#include "foundation/math/SignificantDigits.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/criteria/Filter.h"
#include "platform/StrUtils.h"

namespace {
constexpr const char* kUnit = "FilterCond";
const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
bool IsNumericKind(TSGFieldTypeType k) {
  return k == SGFieldTypeSingle || k == SGFieldTypeInteger || k == sgFieldTypeVector;
}
bool IsStringKind(TSGFieldTypeType k) { return k == SGFieldTypeString || k == SGFieldTypeSingleComplexMag; }
std::string Msg(const std::string& key) { return GetMSGCaption(kUnit, key); }
// Message pieces ":1", ":2" ... around the group caption.
std::string Pieces(const std::string& key, const std::string& caption, int count) {
  std::string out = Msg(key + ":1") + caption;
  for (int k = 2; k <= count; ++k) out += Msg(key + ":" + std::to_string(k));
  return out;
}
std::string Unquote(std::string s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}
}  // namespace

TConditionEditorPresenter::TConditionEditorPresenter(TKsObjectClass cls, TFilterOrSortMode mode,
                                                     IKsDataModel* dataModel)
    : cls_(cls != nullptr ? cls : &TKsObject::ClassObject), mode_(mode), dataModel_(dataModel) {
  SetUpFields();
  SetInfo(nullptr);
}

void TConditionEditorPresenter::SetUpFields() {
  FieldItems.clear();
  Info(cls_)->FillAvailFieldList(FieldItems, nullptr, AllFieldTypeTypes, dataModel_);
  std::sort(FieldItems.begin(), FieldItems.end());
  if (mode_ == fosmFilter) FieldItems.push_back(kUseAnotherFilterItem);
}

bool TConditionEditorPresenter::ResolveFieldText(const std::string& text, TSGFieldType& field,
                                                 std::int32_t& location) const {
  field = 0;
  location = 0;
  Info(cls_)->FindFieldListValue(text, field, location, dataModel_);
  if (field == 0) ParseFieldVariableNameForClass(cls_, Trim(text), field, location, nullptr);
  return field != 0;
}

TSGFieldTypeType TConditionEditorPresenter::FieldKind() const { return ConditionFieldKind(cls_, field_, location_); }

bool TConditionEditorPresenter::IsDateField() const { return Info(cls_)->isDateTimeField(field_, location_); }

bool TConditionEditorPresenter::AbsoluteVisible() const {
  return !UseAnotherFilter && !(fieldChosen_ && IsDateField());
}

bool TConditionEditorPresenter::AbsoluteIsCaseSensitivity() const {
  return IsStringKind(FieldKind()) || InSet(StringOpConditionTypes, Kind);
}

std::vector<std::string> TConditionEditorPresenter::ValueTypeChoices() const {
  std::vector<std::string> out{ConditionValueTypeCaptions[condvaluetypeConstant]};
  if (!AllowFilterConditionVariables || InSet(TextValueConditionTypes, Kind)) return out;
  out.push_back(ConditionValueTypeCaptions[condvaluetypeVariable]);
  // Named model expressions of the case may be values of numeric fields.
  if (dataModel_ != nullptr && !IsStringKind(FieldKind())) out.push_back(ConditionValueTypeCaptions[condvaluetypeExpression]);
  return out;
}

void TConditionEditorPresenter::FieldChanged(const std::string& text) {
  FieldText = text;
  const bool hadField = fieldChosen_;
  OfferedKinds.clear();
  if (UpperCase(Trim(text)) == UpperCase(kUseAnotherFilterItem)) {
    UseAnotherFilter = true;
    fieldChosen_ = true;
    OfferedKinds = {condMeetsFilter, condNotMeetsFilter};
  } else {
    UseAnotherFilter = false;
    fieldChosen_ = ResolveFieldText(text, field_, location_);
    if (!fieldChosen_) return;
    const TSGFieldTypeType kind = FieldKind();
    TConditionTypes set = 0;
    if (IsDateField())
      set = DateConditionTypes;
    else if (kind == SGFieldTypeInteger)
      set = IntegerConditionTypes;
    else if (IsNumericKind(kind))
      set = NumericConditionTypes;
    else if (IsStringKind(kind))
      set = StringConditionTypes;
    for (int k = 0; k < condNone; ++k)
      if (InSet(set, static_cast<TConditionType>(k))) OfferedKinds.push_back(static_cast<TConditionType>(k));
  }
  if (mode_ == fosmSort || OfferedKinds.empty()) return;
  const bool offered = std::find(OfferedKinds.begin(), OfferedKinds.end(), Kind) != OfferedKinds.end();
  if (!offered || !hadField) {
    TConditionType pick = OfferedKinds.front();
    const TSGFieldTypeType kind = FieldKind();
    TConditionType preferred = condNone;
    if (!UseAnotherFilter && !IsDateField()) {
      if (kind == SGFieldTypeInteger)
        preferred = condIntegerRange;
      else if (IsNumericKind(kind))
        preferred = condGreater;
      else if (IsStringKind(kind))
        preferred = condStringStart;
    }
    if (std::find(OfferedKinds.begin(), OfferedKinds.end(), preferred) != OfferedKinds.end()) pick = preferred;
    KindChanged(pick);
  }
}

void TConditionEditorPresenter::KindChanged(TConditionType kind) {
  Kind = std::find(OfferedKinds.begin(), OfferedKinds.end(), kind) != OfferedKinds.end() || OfferedKinds.empty()
             ? kind
             : condEqual;
  // A value type that the kind does not offer falls back to a constant.
  const auto choices = ValueTypeChoices();
  for (int w = 0; w < 2; ++w)
    if (static_cast<std::size_t>(ValueTypes[static_cast<std::size_t>(w)]) >= choices.size())
      ValueTypeChanged(w, condvaluetypeConstant);
}

void TConditionEditorPresenter::ValueTypeChanged(int which, TConditionValueType type) {
  const auto w = static_cast<std::size_t>(which == 1 ? 1 : 0);
  remembered_[w][ValueTypes[w]] = ValueTexts[w];
  ValueTypes[w] = type;
  ValueTexts[w] = remembered_[w][type];
}

void TConditionEditorPresenter::ValueTextChanged(int which, const std::string& text) {
  const auto w = static_cast<std::size_t>(which == 1 ? 1 : 0);
  ValueTexts[w] = text;
  if (UseAnotherFilter && w == 0)
    lastFilter_ = text;
  else
    remembered_[w][ValueTypes[w]] = text;
}

void TConditionEditorPresenter::SetInfo(const TCondition* c) {
  for (auto& row : remembered_) row = {};
  ValueTexts = {};
  ValueTypes = {condvaluetypeConstant, condvaluetypeConstant};
  Dates = {kBlankConditionDate, kBlankConditionDate};
  UseAbsolute = EvaluateInRef = false;
  fieldChosen_ = false;
  if (c == nullptr) {
    FieldText = kChooseAField;
    UseAnotherFilter = false;
    OfferedKinds.clear();
    Kind = condBetween;
    Ascending = true;
    return;
  }
  Ascending = c->condtype != condDescending;
  if (c->GetValueType() != condvaluetypeConstant || c->GetOtherValueType() != condvaluetypeConstant)
    AllowFilterConditionVariables = true;
  if (c->UseAnotherFilter()) {
    FieldChanged(kUseAnotherFilterItem);
    lastFilter_ = c->str;
    ValueTexts[0] = c->str;
  } else {
    std::int32_t maxLoc = 0;
    const std::string caption = Info(cls_)->SGGetFieldAvail(c->condsgFieldType, c->condBusLoc, maxLoc, dataModel_);
    FieldChanged(caption.empty() ? GetFieldVariableNameOfClass(cls_, c->condsgFieldType, c->condBusLoc) : caption);
    if (IsDateField()) {
      Dates = {c->datetime, c->otherdatetime};
    } else if (!InSet(NoValueConditionTypes, c->condtype)) {
      const bool text = IsStringKind(FieldKind()) || InSet(StringOpConditionTypes, c->condtype);
      for (int w = 0; w < 2; ++w) {
        const TConditionValueType type = w == 0 ? c->GetValueType() : c->GetOtherValueType();
        std::string v = c->GetConditionValueString(w, cls_, false);
        if (text && type == condvaluetypeConstant && !v.empty() && (v.front() == ' ' || v.back() == ' '))
          v = "\"" + v + "\"";
        ValueTypes[static_cast<std::size_t>(w)] = type;
        ValueTexts[static_cast<std::size_t>(w)] = v;
        remembered_[static_cast<std::size_t>(w)][type] = v;
      }
    }
  }
  KindChanged(c->condtype);
  if (mode_ == fosmSort) Kind = c->condtype;
  UseAbsolute = c->GetUseAbsolute();
  EvaluateInRef = c->GetEvaluateInRef();
}

bool TConditionEditorPresenter::ReturnCondition(TFilter* theMyFilter, std::int32_t theCondNumber,
                                                TCondition*& WriteOverCondition, std::string& message) {
  message.clear();
  if (!fieldChosen_) {
    if (std::find(FieldItems.begin(), FieldItems.end(), FieldText) != FieldItems.end()) FieldChanged(FieldText);
  }
  if (!fieldChosen_) {
    if (mode_ == fosmSort) return true;
    message = Msg("KsT_Msg_Afieldmustbechosenfor") + GroupCaption;
    return false;
  }
  TConditionValues v;
  v.field = field_;
  v.location = location_;
  v.kind = Kind;
  std::array<TConditionValueType, 2> types = ValueTypes;
  if (mode_ == fosmSort) {
    v.kind = Ascending ? condAscending : condDescending;
    types = {condvaluetypeConstant, condvaluetypeConstant};
  } else if (UseAnotherFilter) {
    if (Trim(ValueTexts[0]).empty() || ValueTexts[0] == kChooseAFilter) {
      message = Pieces("KsT_Msg_ThestringforisnotavalidfilternamePleasespecifyafil", GroupCaption, 3);
      return false;
    }
    v.field = 0;
    v.location = 0;
    v.str = Trim(ValueTexts[0]);
    types = {condvaluetypeConstant, condvaluetypeConstant};
  } else if (IsDateField()) {
    v.datetime = Dates[0];
    v.otherdatetime = Dates[1];
  } else if (!InSet(NoValueConditionTypes, Kind)) {
    const TSGFieldTypeType kind = FieldKind();
    const bool two = InSet(TwoValueConditionTypes, Kind);
    const bool text = IsStringKind(kind) || InSet(StringOpConditionTypes, Kind);
    for (int w = 0; w < (two ? 2 : 1); ++w) {
      const auto i = static_cast<std::size_t>(w);
      std::string& out = w == 0 ? v.str : v.otherstr;
      if (types[i] == condvaluetypeVariable) {
        TSGFieldType f = 0;
        std::int32_t loc = 0;
        if (!ResolveFieldText(ValueTexts[i], f, loc)) {
          message = Pieces(w == 0 ? "KsT_Msg_ThestringforisnotavalidvariablenamePleasespecifyad"
                                  : "KsT_Msg_ThesecondstringforisnotavalidvariablenamePleasespe",
                           GroupCaption, 3);
          return false;
        }
        out = GetFieldVariableNameOfClass(cls_, f, loc);
      } else if (types[i] == condvaluetypeExpression) {
        out = Trim(ValueTexts[i]);
      } else if (text) {
        out = Unquote(ValueTexts[i]);
        if (out.empty()) {
          message = Pieces(w == 0 ? "KsT_Msg_ThestringforisblankPleasespecifyastring"
                                  : "KsT_Msg_ThesecondstringforisblankPleasespecifyastring",
                           GroupCaption, 2);
          return false;
        }
      } else if (InSet(RangeConditionTypes, Kind)) {
        TIntegerRangeList ranges;
        if (!ranges.ReadFromDelimString(Trim(ValueTexts[i]), true)) {
          message = Pieces("KsT_Msg_Therangeofintegersspecifiedforisnotformattedcorrec", GroupCaption, 3);
          return false;
        }
        out = Trim(ValueTexts[i]);
      } else {
        double d = 0;
        if (!StringClass::isNumericD(Trim(ValueTexts[i]), d) || !std::isfinite(d)) {
          message = Pieces(w == 0 ? "KsT_Msg_Thevalueofisnotanumericstring" : "KsT_Msg_Thesecondvalueofisnotanumericstring",
                           GroupCaption, 2);
          return false;
        }
        float& single = w == 0 ? v.value : v.othervalue;
        std::int32_t& integer = w == 0 ? v.intvalue : v.intothervalue;
        single = static_cast<float>(d);
        if (kind == SGFieldTypeInteger) {
          const double r = std::nearbyint(d);
          integer = r > 2147483647.0 ? 2147483647 : r < -2147483648.0 ? -2147483647 - 1 : static_cast<std::int32_t>(r);
        }
      }
    }
    if (!two) {  // one value: the second copies the first
      v.othervalue = v.value;
      v.intothervalue = v.intvalue;
    }
  }
  TCondition* c = WriteOverCondition;
  if (c != nullptr) {
    c->condsgFieldType = v.field;
    c->condBusLoc = v.location;
    c->condtype = v.kind;
    c->value = v.value;
    c->othervalue = v.othervalue;
    c->intvalue = v.intvalue;
    c->intothervalue = v.intothervalue;
    c->str = v.str;
    c->otherstr = v.otherstr;
    c->datetime = v.datetime;
    c->otherdatetime = v.otherdatetime;
    c->fMyFilter = theMyFilter;
    c->fMyConditionNumber = theCondNumber;
  } else {
    c = TCondition::Create(theMyFilter, theCondNumber, v,
                           theMyFilter != nullptr ? theMyFilter->ConditionClassToCreate : nullptr);
    WriteOverCondition = c;
  }
  c->SetUseAbsolute(UseAbsolute);
  c->SetEvaluateInRef(EvaluateInRef);
  c->SetValueType(types[0]);
  c->SetOtherValueType(types[1]);
  c->SetUseAnotherFilter(UseAnotherFilter && mode_ == fosmFilter);
  c->ConditionFilter = nullptr;
  c->ClearSavedLookups();
  return true;
}
