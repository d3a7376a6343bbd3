#include "objects/core/KsFieldListText.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/fields/VariableNameManager.h"
#include "foundation/text/StringClassUnit.h"
#include "foundation/text/WideStringClassUnit.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

// The largest width or decimal count a decimal format holds (one byte each).
constexpr int kMaxFormatPart = 255;

namespace {
const TKsObjectClassInfo& ClassOrRoot(TKsObjectClass cls) {
  return cls ? static_cast<const TKsObjectClassInfo&>(*cls) : TKsObject::ClassObject;
}
bool IsRoot(const TKsObjectClassInfo& cls) { return &cls == &TKsObject::ClassObject; }

// The field-type table's variable names, upper-cased and sorted, for lookups by name.
struct TFieldNameEntry {
  std::string upperName;
  TSGFieldType field;
};
const std::vector<TFieldNameEntry>& FieldNameList() {
  static const std::vector<TFieldNameEntry> list = [] {
    std::vector<TFieldNameEntry> v;
    for (int F = 1; F <= SGFieldTypeMax; ++F) {
      const auto field = static_cast<TSGFieldType>(F);
      const std::string_view name = SGFieldTypeInfo(field).VariableName;
      if (!name.empty()) v.push_back({ks_detail::TrimUpper(name), field});
    }
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.upperName < b.upperName; });
    return v;
  }();
  return list;
}
TSGFieldType FindTableField(const std::string& upperName) {
  const auto& list = FieldNameList();
  const auto it = std::lower_bound(list.begin(), list.end(), upperName,
                                   [](const TFieldNameEntry& e, const std::string& k) { return e.upperName < k; });
  return it != list.end() && it->upperName == upperName ? it->field : 0;
}

bool EnclosedIn(const std::string& s, char c) { return s.size() >= 2 && s.front() == c && s.back() == c; }

// Removes one pair of enclosing quote characters; a doubled quote inside becomes one.
std::string Unquote(const std::string& s, char q) {
  std::string r;
  const std::string inner = s.substr(1, s.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    r += inner[i];
    if (inner[i] == q && i + 1 < inner.size() && inner[i + 1] == q) ++i;
  }
  return r;
}

// Splits at ':' outside double quotes; quotes stay in the parts.
std::vector<std::string> SplitParts(const std::string& s) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  std::string part;
  bool quoted = false;
  for (char c : s) {
    if (c == '"') quoted = !quoted;
    if (c == ':' && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

int ReadIntOr(const std::string& s, int fallback) {
  int v = 0;
  return StringClass::isInteger(ks_detail::Trim(s), v) ? v : fallback;
}

int FindClassification(const std::string& name) {
  IKsSupplementalServices& supp = SupplementalServices();
  const std::string key = ks_detail::TrimUpper(name);
  for (int k = 0; k < supp.ClassificationCount(); ++k)
    if (ks_detail::TrimUpper(supp.ClassificationVariableName(k)) == key) return k;
  return -1;
}

int FindCalculatedField(const std::string& name) {
  IKsCalculatedFieldList* list = GetCalculatedFieldList();
  const std::string key = ks_detail::TrimUpper(name);
  for (int i = 0; list && i < list->Count(); ++i)
    if (ks_detail::TrimUpper(list->Item(i)->GetName()) == key) return i;
  return -1;
}

// The location part of a name. False when it names no location; everyLocation is set for ALL.
bool ReadLocationPart(const TKsObjectClassInfo& cls, TSGFieldType field, const std::string& part, bool allowAll,
                      const TKsObject* dataObject, std::int32_t& location, bool& everyLocation) {
  int v = 0;
  if (StringClass::isInteger(ks_detail::Trim(part), v)) {
    // A typed negative number is no location: taken as the every-location or every-field
    // value it would expand a header entry into several columns (or none) and shift the
    // values after it. Every location is written "ALL".
    location = v;
    return v >= 0;
  }
  std::string text = part;
  if (EnclosedIn(text, '\''))
    text = Unquote(text, '\'');
  else if (EnclosedIn(text, '"'))
    text = Unquote(text, '"');
  location = KsEveryLocation;
  if (ks_detail::TrimUpper(text) == "ALL") {
    everyLocation = allowAll;
    return allowAll;
  }
  if (!IsRoot(cls)) {
    switch (field) {
      case ksfield::CalcField:
        location = FindCalculatedField(text);
        break;
      case ksfield::CustomInteger:
      case ksfield::CustomString:
      case ksfield::CustomFloat:
        location = CustomFieldTypeDescriptions().GetWhichDescriptionBasedOnName(&cls, field, text);
        break;
      case ksfield::CustomExpression:
      case ksfield::CustomExpressionStr:
        if (IKsCustomExpressionList* list = GetCustomExpressionList(field == ksfield::CustomExpressionStr))
          location = list->GetBusLocFromName(&cls, text);
        break;
      default:
        if (dataObject != nullptr)
          if (IKsDataModel* model = dataObject->getDataModel())
            if (TKsObject* named = model->FindObjectFromSimpleString(text))
              location = dataObject->getBusLocFromObject(named);
        break;
    }
  }
  return location >= 0;
}

// Whether the class offers the parsed field at the parsed location.
bool CheckParsedFieldAvailable(const TKsObjectClassInfo& cls, TSGFieldType& field, std::int32_t& location,
                               bool everyLocation, const TKsObject* dataObject) {
  cls.sgFieldChangeVariableForOldFileSupport(field, location);
  if (everyLocation || IsRoot(cls)) return true;
  if (cls.sgBusLocIncreasesDynamically(field) &&
      !cls.sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically(field))
    return true;
  std::int32_t maxBusLoc = 0;
  IKsDataModel* model = dataObject ? dataObject->getDataModel() : nullptr;
  const std::string header = cls.SGGetFieldAvail(field, location, maxBusLoc, model);
  return !header.empty() && location <= maxBusLoc;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

TSGFieldTypeType RootFieldKind(TSGFieldType field, std::int32_t location) {
  TSGFieldTypeType kind = SGFieldTypeSingle;
  std::string units;
  GetVariableNameManager().TryGetVariableTypeUnits(&TKsObject::ClassObject, TSGFieldTypeRec{field, location}, kind,
                                                   units);
  return kind;
}

// Restores KsSettings().ShowPutDataMessages however the values were applied.
struct TPutDataMessagesOff {
  TPutDataMessagesOff() { KsSettings().ShowPutDataMessages = false; }
  ~TPutDataMessagesOff() { KsSettings().ShowPutDataMessages = true; }
};
}  // namespace

// ---- Naming
std::string GetFieldVariableNameOfClassWithLocation(TKsObjectClass clsRef, TSGFieldType field, std::int32_t location,
                                                    bool alwaysAppendLocation) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  if (KsSettings().UseNewVariableNames || cls.AlwaysUseRegisteredVariableNames()) {
    std::string name;
    if (GetVariableNameManager().TryGetVariableName(&cls, TSGFieldTypeRec{field, location}, name)) return name;
  }
  const auto withLocation = [&](std::string name) {
    if (location != 0 || alwaysAppendLocation) name += ":" + std::to_string(location);
    return name;
  };
  IKsSupplementalServices& supp = SupplementalServices();
  switch (field) {
    case ksfield::SDName: {
      const TKsObjectClass dataClass = supp.SupplementalDataClass();
      const TKsObjectClass assignmentClass = supp.SupplementalDataAssignmentClass();
      if ((dataClass && &cls == dataClass) || (assignmentClass && &cls == assignmentClass))
        return withLocation(std::string(SGFieldTypeInfo(field).VariableName));
      if (location >= 0 && location < supp.ClassificationCount() && supp.ClassificationCanContain(location, &cls))
        return supp.ClassificationVariableName(location);
      return {};
    }
    case ksfield::SDNameAppend:
    case ksfield::SDNameAssign:
      if (location >= 0 && location < supp.ClassificationCount() && supp.ClassificationCanAssign(location, &cls))
        return supp.ClassificationVariableName(location) + (field == ksfield::SDNameAppend ? "_Append" : "_Assign");
      return {};
    default:
      return withLocation(std::string(SGFieldTypeInfo(field).VariableName));
  }
}

std::string GetFieldVariableNameOfClass(TKsObjectClass cls, TSGFieldType field, std::int32_t location) {
  return GetFieldVariableNameOfClassWithLocation(cls, field, location, false);
}

std::string GetFieldVariableNameOfObject(const TKsObject* obj, TSGFieldType field, std::int32_t location) {
  return GetFieldVariableNameOfClassWithLocation(obj ? obj->ClassType() : nullptr, field, location, false);
}

// ---- Parsing
bool ParseFieldVariableNameForClassFull(TKsObjectClass clsRef, const std::string& variableName, TSGFieldType& field,
                                        std::int32_t& location, int& digits, int& decimals, bool allowAll,
                                        const TKsObject* dataObject) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  field = 0;
  location = 0;
  digits = -1;
  decimals = -1;
  const auto fail = [&] {
    field = 0;
    location = 0;
    return false;
  };

  std::string name = ks_detail::Trim(variableName);
  if (EnclosedIn(name, '"')) name = Unquote(name, '"');
  if (allowAll && ks_detail::TrimUpper(name) == "ALL") {
    location = KsEveryField;
    return true;
  }
  const std::vector<std::string> parts = SplitParts(name);
  if (parts.empty()) return fail();
  const auto part = [&](std::size_t i) -> const std::string* { return i < parts.size() ? &parts[i] : nullptr; };

  bool everyLocation = false;
  TSGFieldTypeRec rec{};
  if (GetVariableNameManager().TryGetFieldRec(&cls, parts[0], rec)) {
    field = rec.TheField;
    location = rec.busloc;
    if (parts.size() == 2) {
      if (!ReadLocationPart(cls, field, parts[1], allowAll, dataObject, location, everyLocation)) return fail();
    } else if (parts.size() == 3) {
      digits = ReadIntOr(parts[1], -1);
      decimals = ReadIntOr(parts[2], -1);
    } else if (parts.size() >= 4) {
      if (!ReadLocationPart(cls, field, parts[1], allowAll, dataObject, location, everyLocation)) return fail();
      digits = ReadIntOr(parts[2], -1);
      decimals = ReadIntOr(parts[3], -1);
    }
  } else {
    std::string upper = ks_detail::TrimUpper(parts[0]);
    if (upper == "CUSTOMSINGLE") upper = "CUSTOMFLOAT";
    if (upper == "BGCALCFIELD") upper = "CALCFIELD";
    field = FindTableField(upper);
    if (field == 0 && upper.size() > 2 && upper.starts_with("KS")) field = FindTableField(upper.substr(2));
    if (field == 0) {
      // The name of a supplemental classification.
      TSGFieldType suppField = ksfield::SDName;
      if (upper.ends_with("_APPEND")) {
        upper.resize(upper.size() - 7);
        suppField = ksfield::SDNameAppend;
      } else if (upper.ends_with("_ASSIGN")) {
        upper.resize(upper.size() - 7);
        suppField = ksfield::SDNameAssign;
      }
      const int k = FindClassification(upper);
      if (k < 0) return fail();
      field = suppField;
      location = k;
      return true;
    }
    if (const std::string* p = part(1))
      if (!ReadLocationPart(cls, field, *p, allowAll, dataObject, location, everyLocation)) return fail();
    if (const std::string* p = part(2)) digits = ReadIntOr(*p, -1);
    if (const std::string* p = part(3)) decimals = ReadIntOr(*p, -1);
  }
  // A width or decimal count is kept to what a decimal format holds, so a name from a file
  // cannot ask the writer for a field of billions of characters.
  const auto bound = [](int v) { return std::clamp(v, -kMaxFormatPart, kMaxFormatPart); };
  digits = bound(digits);
  decimals = bound(decimals);
  if (!CheckParsedFieldAvailable(cls, field, location, everyLocation, dataObject)) {
    field = 0;
    location = 0;
    digits = 0;
    decimals = 0;
    return false;
  }
  return true;
}

bool ParseFieldVariableNameForClass(TKsObjectClass cls, const std::string& variableName, TSGFieldType& field,
                                    std::int32_t& location, const TKsObject* dataObject) {
  int digits = 0, decimals = 0;
  return ParseFieldVariableNameForClassFull(cls, variableName, field, location, digits, decimals, false, dataObject);
}

bool ParseFieldVariableNameForObjectFull(const TKsObject* obj, const std::string& variableName, TSGFieldType& field,
                                         std::int32_t& location, int& digits, int& decimals, bool allowAll,
                                         const TKsObject* dataObject) {
  return ParseFieldVariableNameForClassFull(obj ? obj->ClassType() : nullptr, variableName, field, location, digits,
                                            decimals, allowAll, dataObject);
}

bool ParseFieldVariableNameForObject(const TKsObject* obj, const std::string& variableName, TSGFieldType& field,
                                     std::int32_t& location, const TKsObject* dataObject) {
  int digits = 0, decimals = 0;
  return ParseFieldVariableNameForObjectFull(obj, variableName, field, location, digits, decimals, false,
                                             dataObject);
}

// ---- Lines
std::unique_ptr<std::vector<std::string>> ReadFieldListString(const std::string& fileline, char32_t delimiter) {
  if (IsWhiteSpace(delimiter))
    return StringClass::ParseString(fileline, IsWhiteSpace, StringClass::IsQuote, "//",
                                    {StringClass::poTreatConsecutiveDelimsAsOne});
  return StringClass::ParseString(
      fileline, [delimiter](char32_t c) { return c == delimiter; }, StringClass::IsQuote, "//",
      {StringClass::poIgnoreWhiteSpace});
}

void ReadFieldListVariablesFromStringList(TKsObjectClass clsRef, const std::vector<std::string>& variableList,
                                          std::unique_ptr<TSGFieldList>& fieldlist,
                                          std::vector<std::string>* WarningMessages, bool AllowCheckAllFields,
                                          IKsDataModel* TheDataModel) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  if (!fieldlist) fieldlist = std::make_unique<TSGFieldList>();
  for (const std::string& raw : variableList) {
    const std::string entry = ks_detail::Trim(raw);
    if (entry.empty()) continue;
    TSGFieldType field = 0;
    std::int32_t location = 0;
    int digits = -1, decimals = -1;
    if (!ParseFieldVariableNameForClassFull(&cls, entry, field, location, digits, decimals, AllowCheckAllFields,
                                            nullptr)) {
      if (WarningMessages)
        WarningMessages->push_back("Variable name '" + entry + "' is not defined for " + cls.objectName() +
                                   " objects.");
      fieldlist->addfield(ksfield::None, 0, 0, 0);
    } else if (location == KsEveryLocation && field != 0) {
      std::int32_t maxBusLoc = 0;
      cls.SGGetFieldAvail(field, 0, maxBusLoc, TheDataModel);
      for (std::int32_t L = 0; L <= std::max(maxBusLoc, 0); ++L) {
        std::int32_t ignored = 0;
        if (!cls.SGGetFieldAvail(field, L, ignored, TheDataModel).empty())
          fieldlist->addfield(field, L, digits, decimals);
      }
    } else if (location == KsEveryField) {
      cls.addAllFields(*fieldlist, TheDataModel);
    } else {
      fieldlist->addfield(field, location, digits, decimals);
    }
  }
}

void ReadFieldListVariables(TKsObjectClass cls, const std::string& thestring, const std::string& delimiter,
                            std::unique_ptr<TSGFieldList>& fieldlist, std::vector<std::string>* WarningMessages,
                            bool AllowCheckAllFields, IKsDataModel* TheDataModel) {
  const auto parts = StringClass::tokenize(thestring, delimiter, '\0');
  ReadFieldListVariablesFromStringList(cls, parts ? *parts : std::vector<std::string>{}, fieldlist,
                                       WarningMessages, AllowCheckAllFields, TheDataModel);
}

std::vector<std::string> WriteFieldListVariables(TKsObjectClass clsRef, const TSGFieldList& fieldlist,
                                                 const std::string& delimiter, int MaxCharsPerLine, int IndentLines,
                                                 const std::vector<std::string>* ExtraHeadersList,
                                                 bool UseColHeaders, IKsDataModel* /*theDataModel*/,
                                                 bool ReturnActualHeaders) {
  const TKsObjectClassInfo& cls = ClassOrRoot(clsRef);
  std::vector<std::string> names;
  if (ExtraHeadersList) names = *ExtraHeadersList;
  for (int i = 0; i < fieldlist.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = fieldlist.item(i);
    names.push_back(UseColHeaders ? cls.SGGetColHeader(f->TheField, f->busloc)
                                  : GetFieldVariableNameOfClass(&cls, f->TheField, f->busloc));
  }
  if (ReturnActualHeaders) return names;
  std::vector<std::string> lines;
  if (names.empty()) return lines;
  const std::string indent(static_cast<std::size_t>(std::max(IndentLines, 0)), ' ');
  // The first line follows the caller's own text; later lines start with the indent.
  std::string line;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line += delimiter;
    if (i > 0 && MaxCharsPerLine >= 0 && line.size() + names[i].size() > static_cast<std::size_t>(MaxCharsPerLine)) {
      lines.push_back(line);
      line = indent;
    }
    line += names[i];
  }
  lines.push_back(line);
  return lines;
}

// ---- Records
std::string writeFieldListSingleField(const TKsObject& obj, TSGFieldType field, std::int32_t location, int digits,
                                      int decimals, int defdigits, int defrod, const std::string& delimiter,
                                      bool SpacePadUpToDigits, bool RemoveExtraSpaceAndSkipEnclosersIfPossible) {
  int width = 0, rod = 0;
  bool compact = false;
  if (digits >= 0) {
    width = digits;
    rod = decimals;
    if (decimals < 0) {
      rod = -decimals;
      compact = true;
    }
  } else {
    width = defdigits;
    rod = decimals >= 0 ? decimals : defrod;
  }
  std::string text = obj.sgGetFieldNonBlank(field, location, width, rod);
  const TSGFieldTypeType kind = RootFieldKind(field, location);
  int fill = obj.KsClass().sgGetFieldPadSpacesForAUX(field, location);
  if (fill > 0) fill -= static_cast<int>(text.size());

  const std::string trimmed = ks_detail::Trim(text);
  const bool containsDelimiter = !delimiter.empty() && trimmed.find(delimiter) != std::string::npos;
  const bool needsQuotes =
      kind == SGFieldTypeString || kind == SGFieldTypeSingleComplexMag || trimmed.empty() || containsDelimiter;
  bool quoted = false;
  if (needsQuotes &&
      (!RemoveExtraSpaceAndSkipEnclosersIfPossible || (!delimiter.empty() && text.find(delimiter) != std::string::npos))) {
    std::string q = "\"";
    for (char c : text) {
      q += c;
      if (c == '"') q += '"';
    }
    text = q + "\"";
    quoted = true;
  }
  if (!quoted && compact) {
    if (kind == SGFieldTypeSingle)
      text = StringClass::RemoveTrailingZerosAfterDecimal(ks_detail::Trim(text));
    else if (kind == SGFieldTypeInteger)
      text = ks_detail::Trim(text);
  }
  if (fill > 0) {
    if (kind == SGFieldTypeInteger)
      text.insert(0, static_cast<std::size_t>(fill), ' ');
    else
      text.append(static_cast<std::size_t>(fill), ' ');
  }
  if (RemoveExtraSpaceAndSkipEnclosersIfPossible)
    text = ks_detail::Trim(text);
  else if (SpacePadUpToDigits && static_cast<int>(text.size()) < width)
    text.append(static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string writeFieldList(const TKsObject& obj, const TSGFieldList& fieldList, const std::string& delimiter,
                           int defdigits, int defrod, const std::vector<std::string>* ExtraValuesList,
                           bool SpacePadUpToDigits, bool RemoveExtraSpaceAndSkipEnclosersIfPossible,
                           const TSGFieldList* KeyFieldList) {
  const bool changeMode = KeyFieldList != nullptr && obj.GetOutputType() == otChange;
  bool changed = !changeMode;
  std::string line;
  bool first = true;
  if (ExtraValuesList) {
    for (const std::string& value : *ExtraValuesList) {
      if (!first) line += delimiter;
      line += value;
      first = false;
    }
    if (!ExtraValuesList->empty()) changed = true;
  }
  for (int i = 0; i < fieldList.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = fieldList.item(i);
    const std::string text =
        writeFieldListSingleField(obj, f->TheField, f->busloc, f->digits, f->rod, defdigits, defrod, delimiter,
                                  SpacePadUpToDigits, RemoveExtraSpaceAndSkipEnclosersIfPossible);
    if (!first) line += delimiter;
    line += text;
    first = false;
    if (changed) continue;
    const int keyIndex = KeyFieldList->findfield(f->TheField, f->busloc);
    if (keyIndex >= 0) {
      const bool editableSecondary =
          KeyFieldList->item(keyIndex)->digits == 2 && obj.EnterAuthorityLevel(f->TheField, f->busloc) != -1;
      if (!editableSecondary) continue;
    }
    std::string value = ks_detail::Trim(text);
    if (EnclosedIn(value, '"')) value = value.substr(1, value.size() - 2);
    const std::string unchanged = obj.PutDataAllowBlanksObject(f->TheField, f->busloc) ? "_SAME_" : "";
    if (ks_detail::TrimUpper(value) != unchanged) changed = true;
  }
  return changed ? line : std::string();
}

// ---- Whole objects
std::string SetCompleteObjectDescriptionFromStrings(TKsObject& obj, const std::string& fieldstring,
                                                    const std::string& valuestring, char32_t delim) {
  if (ks_detail::Trim(fieldstring).empty() || ks_detail::Trim(valuestring).empty()) return {};
  const auto names = ReadFieldListString(fieldstring, delim);
  const auto values = ReadFieldListString(valuestring, delim);
  if (!names || !values) return {};
  std::vector<std::string> unknown;
  {
    const TPutDataMessagesOff quiet;
    const std::size_t n = std::min(names->size(), values->size());
    for (std::size_t i = 0; i < n; ++i) {
      TSGFieldType field = 0;
      std::int32_t location = 0;
      if (ParseFieldVariableNameForObject(&obj, (*names)[i], field, location, nullptr))
        obj.PutData(field, (*values)[i], std::string(), location);
      else
        unknown.push_back((*names)[i]);
    }
  }
  if (unknown.empty()) return {};
  std::string result = "The following unknown variable names were found: ";
  for (std::size_t i = 0; i < unknown.size(); ++i) result += (i ? ", " : "") + unknown[i];
  return result;
}

void GetCompleteObjectDescription(const TKsObject& obj, TSGFieldList& thefieldlist, std::vector<std::string>& TheValues) {
  TSGFieldList fields;
  obj.KsClass().addAllFields(fields, obj.getDataModel());
  for (int i = 0; i < fields.Count(); ++i) {
    const TSGFieldTypeBusLoc* f = fields.item(i);
    thefieldlist.addfield(f->TheField, f->busloc);
    TheValues.push_back(ks_detail::Trim(obj.SGGetField(f->TheField, f->busloc, 20, 12)));
  }
}

void GetCompleteObjectDescriptionFromStrings(TKsObjectClass cls, TSGFieldList& thefieldlist,
                                             std::vector<std::string>& TheValues, const std::string& fieldstring,
                                             const std::string& valuestring, char32_t delim) {
  const auto names = ReadFieldListString(fieldstring, delim);
  const auto values = ReadFieldListString(valuestring, delim);
  if (!names || !values) return;
  const std::size_t n = std::min(names->size(), values->size());
  for (std::size_t i = 0; i < n; ++i) {
    TSGFieldType field = 0;
    std::int32_t location = 0;
    if (!ParseFieldVariableNameForClass(cls, (*names)[i], field, location, nullptr)) continue;
    TheValues.push_back((*values)[i]);
    thefieldlist.addfield(field, location);
  }
}

std::string SetFieldDescriptionHint(TKsUiControl* control, const std::string& description, TKsObjectClass clsRef,
                                    TSGFieldType field, std::int32_t location) {
  std::string hint = description;
  if (hint.empty() && clsRef != nullptr) hint = ClassOrRoot(clsRef).sgGetFieldDescription(field, location);
  if (!ks_detail::Trim(hint).empty() && clsRef != nullptr)
    hint += " \r\n\r\nObjecttype=" + ClassOrRoot(clsRef).objectName() +
            " VariableName=" + GetFieldVariableNameOfClass(clsRef, field, location);
  hint = WideStringClass::AddCRLFToKeepWidthLessThan(hint, 8.0f, 40);
  ObjectUi().SetControlHint(control, hint);
  return hint;
}
