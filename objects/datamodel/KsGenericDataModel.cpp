#include "objects/datamodel/KsGenericDataModel.h"

#include <algorithm>

#include "foundation/text/TextHelpers.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsFieldListText.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "foundation/captions/CaptionLookup.h"

constinit const TKsGenericDataModel::TClass TKsGenericDataModel::ClassObject{"TKsGenericDataModel", nullptr};

namespace {
constexpr const char* kUnit = "KsDataModel";

const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

std::string KeyName(TKsObjectClass cls) { return UpperCase(Trim(KsObjectNameOf(cls))); }

// The shared class cache of findKsObjectClass: the owner's supported classes sorted by name.
struct TClassCache {
  const TKsDataModelClassInfo* owner = nullptr;
  std::vector<TKsObjectClass> sorted;
  std::vector<std::string> keys;  // upper-cased, trimmed names, parallel to sorted
  TKsObjectClass lastFound = nullptr;
};
TClassCache& Cache() {
  static TClassCache cache;
  return cache;
}

// The class and level MakeANewOne used last, answered again without asking the class.
struct TCreateMemo {
  TKsObjectClass cls = nullptr;
  int level = -1;
};
TCreateMemo& CreateMemo() {
  static TCreateMemo memo;
  return memo;
}

IKsModelDisplayObjects*& DisplayObjects() {
  static IKsModelDisplayObjects* objects = nullptr;
  return objects;
}

// A token that begins with the quote loses it and the closing quote (a doubled quote inside
// stands for one; anything after the closing quote is dropped); an unclosed quote leaves it.
std::string Unquote(const std::string& token, char quote) {
  if (token.empty() || token[0] != quote) return token;
  std::string out;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (token[i] == quote) {
      if (i + 1 < token.size() && token[i + 1] == quote) {
        out += quote;
        ++i;
        continue;
      }
      return out;
    }
    out += token[i];
  }
  return token;
}

// Double quotes first; single quotes only when that changed nothing.
std::string UnquoteEither(const std::string& token) {
  std::string s = Unquote(token, '"');
  if (s.size() == token.size()) s = Unquote(token, '\'');
  return s;
}

// Tokens of a simple string: cut at blanks and line breaks, quotes (either kind) protect.
std::vector<std::string> SimpleStringTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  const auto isCut = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && (isCut(text[i]) || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string token;
    char quote = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (quote != 0) {
        token += c;
        if (c == quote) {
          if (i + 1 < text.size() && text[i + 1] == quote) {
            token += c;
            ++i;
          } else {
            quote = 0;
          }
        }
      } else if (isCut(c)) {
        break;
      } else {
        if (c == '"' || c == '\'') quote = c;
        token += c;
      }
    }
    tokens.push_back(UnquoteEither(token));
  }
  return tokens;
}

// Parts of a comma list with single quotes grouping; quotes removed, empty parts dropped.
std::vector<std::string> SingleQuotedCommaParts(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  const auto flush = [&] {
    std::string p = Trim(part);
    if (p.size() >= 2 && p.front() == '\'' && p.back() == '\'') p = p.substr(1, p.size() - 2);
    p = textdetail::ReplaceAll(p, "''", "'", false);
    if (!p.empty()) parts.push_back(p);
    part.clear();
  };
  for (char c : text) {
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted)
      flush();
    else
      part += c;
  }
  flush();
  return parts;
}
}  // namespace

std::string KsObjectNameOf(TKsObjectClass cls) { return cls ? Info(cls).objectName() : std::string(); }
std::string KsObjectNamePrettyOf(TKsObjectClass cls) { return cls ? Info(cls).objectNamePretty() : std::string(); }

int CompareClassesByPrettyName(TKsObjectClass a, TKsObjectClass b) {
  return KsObjectNamePrettyOf(a).compare(KsObjectNamePrettyOf(b));
}
int CompareClassesByName(TKsObjectClass a, TKsObjectClass b) { return KeyName(a).compare(KeyName(b)); }

void SetModelDisplayObjects(IKsModelDisplayObjects* objects) { DisplayObjects() = objects; }
IKsModelDisplayObjects* GetModelDisplayObjects() { return DisplayObjects(); }

void ResetKsClassCache() {
  Cache() = TClassCache{};
  CreateMemo() = TCreateMemo{};
}

// ---------------------------------------------------------------------------------------
void TKsDataModelClassInfo::GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const {
  if (DisplayObjects() != nullptr) DisplayObjects()->AppendClasses(list);
}

int TKsDataModelClassInfo::GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const {
  if (cls != nullptr && cls == CreateMemo().cls) return CreateMemo().level;
  std::vector<TKsObjectClass> base;
  if (DisplayObjects() != nullptr) DisplayObjects()->AppendClasses(base);
  return std::find(base.begin(), base.end(), cls) != base.end() ? 1000 : -1;
}

TKsObjectClass TKsDataModelClassInfo::findKsObjectClass(const std::string& name, bool includeSubClasses) const {
  TClassCache& cache = Cache();
  if (cache.owner != nullptr && !cache.owner->InheritsFrom(this)) cache.owner = nullptr;
  if (cache.owner == nullptr) {
    cache.sorted.clear();
    GetListOfSupportedObjectClasses(cache.sorted);
    std::stable_sort(cache.sorted.begin(), cache.sorted.end(),
                     [](TKsObjectClass a, TKsObjectClass b) { return CompareClassesByName(a, b) < 0; });
    cache.keys.clear();
    for (TKsObjectClass c : cache.sorted) cache.keys.push_back(KeyName(c));
    cache.owner = this;
  }
  const std::string key = UpperCase(Trim(name));
  TKsObjectClass found = nullptr;
  if (cache.lastFound != nullptr && UpperCase(KsObjectNameOf(cache.lastFound)) == key) {
    found = cache.lastFound;
  } else {
    const auto at = std::lower_bound(cache.keys.begin(), cache.keys.end(), key);
    if (at != cache.keys.end() && *at == key) found = cache.sorted[static_cast<std::size_t>(at - cache.keys.begin())];
  }
  if (found != nullptr) {
    cache.lastFound = found;
    return found;
  }
  if (includeSubClasses)
    for (TKsObjectClass c : cache.sorted)
      if (TKsObjectClass sub = Info(c).findSubObjectClass(name)) return sub;
  return findKsObjectClassLegacy(name);
}

TKsObjectClass TKsDataModelClassInfo::findKsObjectClassAsClassFunction(const std::string& name,
                                                                       bool includeSubClasses) const {
  std::vector<TKsObjectClass> list;
  GetListOfSupportedObjectClasses(list);
  const std::string key = LowerCase(name);
  for (TKsObjectClass c : list)
    if (LowerCase(KsObjectNameOf(c)) == key) return c;
  if (includeSubClasses)
    for (TKsObjectClass c : list)
      if (TKsObjectClass sub = Info(c).findSubObjectClass(name)) return sub;
  return findKsObjectClassLegacy(name);
}

TKsObjectClass TKsDataModelClassInfo::FindClassFromSimpleString(const std::string& text) const {
  const std::string t = Trim(text);
  const auto blank = t.find(' ');
  if (blank == std::string::npos) return nullptr;
  return findKsObjectClass(Trim(UnquoteEither(t.substr(0, blank))), false);
}

void TKsDataModelClassInfo::GetFilteredListOfSupportedObjectClasses(
    std::vector<TKsObjectClass>& list, const std::function<bool(TKsObjectClass)>& predicate) const {
  GetListOfSupportedObjectClasses(list);
  std::erase_if(list, [&](TKsObjectClass c) { return !predicate(c); });
}

std::string TKsDataModelClassInfo::GetListOfSupportedObjectClassesThisIsASubObjectOf(TKsObjectClass cls) const {
  std::vector<TKsObjectClass> list;
  GetListOfSupportedObjectClasses(list);
  const std::string key = KeyName(cls);
  std::string text;
  for (TKsObjectClass c : list)
    for (TKsObjectClass sub : Info(c).SubObjectClasses())
      if (KeyName(sub) == key) {
        if (!text.empty()) text += ", ";
        text += KsObjectNameOf(c);
        break;
      }
  return text;
}

void TKsDataModelClassInfo::GetListOfClassThatHaveMeAsASecondaryFilterClasses(
    TKsObjectClass cls, std::vector<TKsObjectClass>& list) const {
  std::vector<TKsObjectClass> supported;
  GetListOfSupportedObjectClasses(supported);
  for (TKsObjectClass c : supported) {
    std::vector<TKsObjectClass> secondary;
    Info(c).SecondaryFilterClasses(secondary);
    if (std::find(secondary.begin(), secondary.end(), cls) != secondary.end()) list.push_back(c);
  }
}

void TKsDataModelClassInfo::GetListOfBGCalculatedFieldClasses(std::vector<TKsObjectClass>& list) const {
  std::vector<TKsObjectClass> supported;
  GetListOfSupportedObjectClasses(supported);
  TKsObjectClass suppData = SupplementalServices().SupplementalDataClass();
  for (TKsObjectClass c : supported) {
    if (c == suppData) continue;
    std::vector<TKsObjectClass> secondary;
    Info(c).SecondaryFilterClasses(secondary);
    for (TKsObjectClass s : secondary)
      if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](TKsObjectClass a, TKsObjectClass b) { return CompareClassesByPrettyName(a, b) < 0; });
}

// ---------------------------------------------------------------------------------------
TKsGenericDataModel::TKsGenericDataModel() : labels_(std::make_unique<TKsLabelObjectManager>()) {
  Cache().lastFound = nullptr;
}

TKsGenericDataModel::~TKsGenericDataModel() = default;

bool TKsGenericDataModel::MakeANewOne(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                                      int keyCount, TKsObjectClass cls, const std::vector<int>& extraKeys,
                                      const std::vector<int>& requiredFields, int& createMode,
                                      std::string& message) {
  const int threshold = std::min(GetAuthorityLevel(), 1000);
  const int level = ModelClass().GetObjectClassCreateAuthorityLevel(cls);
  CreateMemo() = TCreateMemo{cls, level};
  if (level < threshold) {
    createMode = 0;
    message = GetLOGCaption(kUnit, "KsT_Log_RecordsCanNotBeCreatedInRunMode");
    return false;
  }
  if (createMode != 1 && createMode != 2) return false;
  const auto valueAt = [&](int pos) -> const std::string* {
    return pos >= 0 && static_cast<std::size_t>(pos) < values.size() ? &values[static_cast<std::size_t>(pos)]
                                                                      : nullptr;
  };
  const bool forced = Info(cls).HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields();
  for (int pos : requiredFields) {
    const std::string* v = valueAt(pos);
    if (!forced && (v == nullptr || v->empty())) {
      message = GetLOGCaption(kUnit, "KsT_Log_Therequiredfieldscannotbeblank");
      return false;
    }
  }
  if (createMode == 1) return true;

  std::string description;
  for (int k = 0; k < keyCount && k < 3; ++k)
    if (const std::string* v = valueAt(keys[static_cast<std::size_t>(k)])) description += (k ? " " : "") + *v;
  if (keyCount > 0)
    for (int pos : extraKeys)
      if (const std::string* v = valueAt(pos)) description += " " + *v;
  const std::string pretty = KsObjectNamePrettyOf(cls);
  const auto piece = [](const char* n) {
    return GetMSGCaption(kUnit, std::string("KsT_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew:") + n);
  };
  const std::string question = piece("1") + pretty + piece("2") + description + piece("3") + "\r\n\r\n" +
                               piece("4") + pretty + piece("5");
  switch (ShowMessageDialog(question, mtConfirmation, mbYes | mbNo | mbNoToAll | mbYesToAll, 0, mrYesToAll, false)) {
    case mrYes:
      return true;
    case mrNo:
      message = GetLOGCaption(kUnit, "KsT_Log_Pastecanceledbyuser");
      return false;
    case mrNoToAll:
      createMode = 0;
      message = GetLOGCaption(kUnit, "KsT_Log_Pastecanceledbyuser");
      return false;
    case mrYesToAll:
      createMode = 1;
      return true;
    default:
      return false;
  }
}

void TKsGenericDataModel::GetListOfSupportedObjectClassesInOrderTheyShouldBeWritten(
    std::vector<TKsObjectClass>& list) const {
  if (DisplayObjects() != nullptr) DisplayObjects()->AppendClassesInWriteOrder(list);
}

TKsObject* TKsGenericDataModel::findObjectFromKeyFields(const TAuxKeyPositions& keys,
                                                        const std::vector<std::string>& values, int keyCount,
                                                        TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                                        const std::vector<int>& extraKeys,
                                                        const std::vector<int>& requiredFields, int& createMode,
                                                        bool& created, std::string& message) {
  created = false;
  const auto key1 = [&]() -> std::string {
    const int pos = keys[0];
    return pos >= 0 && static_cast<std::size_t>(pos) < values.size() ? Trim(values[static_cast<std::size_t>(pos)])
                                                                      : std::string();
  };
  if (keyType == adktLabel) {
    const std::string label = key1();
    if (label.empty()) return nullptr;
    if (TKsObject* obj = getAssociatedKsObjectUsingLabel(label, cls)) return obj;
    if (label.find(',') != std::string::npos)
      for (const std::string& part : SingleQuotedCommaParts(label))
        if (TKsObject* obj = getAssociatedKsObjectUsingLabel(part, cls)) return obj;
    return nullptr;
  }
  if (keyType == adktObjectID) {
    const std::string text = key1();
    if (text.empty()) return nullptr;
    TKsObject* obj = FindObjectFromSimpleString(text);
    return obj != nullptr && obj->InheritsFrom(cls) ? obj : nullptr;
  }
  if (DisplayObjects() != nullptr) {
    bool handled = false;
    TKsObject* obj = DisplayObjects()->FindObjectFromKeyFields(*this, keys, values, keyCount, cls, extraKeys,
                                                               requiredFields, createMode, created, message, handled);
    if (handled) return obj;
  }
  return nullptr;
}

TKsObject* TKsGenericDataModel::findObjectFromKeyFields(const TAuxKeyPositions& keys,
                                                        const std::vector<std::string>& values, int keyCount,
                                                        TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                                        const std::vector<int>& extraKeys,
                                                        const std::vector<int>& requiredFields) {
  int never = 0;
  bool created = false;
  std::string message;
  return findObjectFromKeyFields(keys, values, keyCount, keyType, cls, extraKeys, requiredFields, never, created,
                                 message);
}

TKsObject* TKsGenericDataModel::getAssociatedKsObjectUsingLabel(const std::string& label, TKsObjectClass cls) {
  if (cls == nullptr || Info(cls).MyLabelDerivesFromOtherObject()) return nullptr;
  return labels_->getAssociatedKsObject(cls, label);
}

// ---------------------------------------------------------------------------------------
TKsObject* TKsGenericDataModel::FindObjectFromSimpleString(const std::string& text) {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  int digits = -1, decimals = -1;
  return FindObjectFromSimpleStringAndField(text, field, location, digits, decimals);
}

TKsObject* TKsGenericDataModel::FindObjectFromSimpleStringAndField(const std::string& text, TSGFieldTypeRec& field,
                                                                   int& digits, int& decimals) {
  return FindObjectFromSimpleStringAndField(text, field.TheField, field.busloc, digits, decimals);
}

TKsObject* TKsGenericDataModel::FindObjectFromSimpleStringAndField(const std::string& text, TSGFieldType& field,
                                                                   std::int32_t& location, int& digits,
                                                                   int& decimals) {
  field = 0;
  location = 0;
  digits = -1;
  decimals = -1;
  if (text.empty()) return nullptr;
  const std::vector<std::string> tokens = SimpleStringTokens(text);
  if (tokens.empty()) return nullptr;
  TKsObjectClass cls = findKsObjectClass(Trim(tokens[0]), false);
  TKsObject* obj = nullptr;
  const auto designation = [&](std::size_t index) {
    if (obj == nullptr || index >= tokens.size()) return;
    TSGFieldType f = 0;
    std::int32_t loc = 0;
    int d = -1, r = -1;
    if (ParseFieldVariableNameForClassFull(obj->ClassType(), tokens[index], f, loc, d, r, false, obj)) {
      field = f;
      location = loc;
      digits = d;
      decimals = r;
    }
  };
  if (cls != nullptr) {
    const auto tryKeys = [&](const TSGFieldTypeRecArray&, int count, const TSGFieldList* extra, TAuxDataKeyTypes kind) {
      const int extraCount = extra ? extra->Count() : 0;
      if (count <= 0 || static_cast<int>(tokens.size()) < count + 1) return;
      std::vector<std::string> values(tokens.begin() + 1, tokens.end());
      TAuxKeyPositions keys = kNoAuxKeyPositions;
      for (int k = 0; k < count && k < 3; ++k) keys[static_cast<std::size_t>(k)] = k;
      std::vector<int> extraKeys;
      for (int e = 0; e < extraCount; ++e) extraKeys.push_back(count + e);
      obj = findObjectFromKeyFields(keys, values, count, kind, cls, extraKeys, {});
      designation(static_cast<std::size_t>(count + extraCount + 1));
    };
    int count = 0;
    TSGFieldTypeRecArray primary = Info(cls).getKeyFields(count);
    std::unique_ptr<TSGFieldList> extra = Info(cls).getExtraKeyFields();
    tryKeys(primary, count, extra.get(), adktPrimary);
    if (obj == nullptr) {
      TSGFieldTypeRecArray secondary = Info(cls).getKeyFieldsSecondary(count);
      tryKeys(secondary, count, extra.get(), adktSecondary);
    }
    if (obj == nullptr && tokens.size() >= 2) {
      obj = labels_->getAssociatedKsObject(cls, tokens[1]);
      designation(2);
    }
  }
  if (obj == nullptr) {
    const std::vector<std::string> rest(tokens.begin() + 1, tokens.end());
    obj = AlternateFindObjectFromSimpleString(cls, rest, field, location, digits, decimals);
  }
  return obj;
}

TKsObject* TKsGenericDataModel::FindObjectFromSimpleStringAssumeClass(const std::string& text, TKsObjectClass cls) {
  if (TKsObject* obj = FindObjectFromSimpleString(text)) return obj;
  if (cls == nullptr) return nullptr;
  const std::string t = Trim(text);
  const std::string name = UpperCase(KsObjectNameOf(cls));
  const auto startsWithName = [&](const std::string& s) { return s.compare(0, name.size(), name) == 0; };
  if (startsWithName(t)) return nullptr;
  if (!t.empty() && (t[0] == '"' || t[0] == '\'') && startsWithName(Trim(t.substr(1)))) return nullptr;
  return FindObjectFromSimpleString(KsObjectNameOf(cls) + " " + text);
}

TKsObject* TKsGenericDataModel::FindObjectFromWhoAmI(const std::string& text) {
  if (text.empty()) return nullptr;
  const auto lt = text.find('<');
  const std::string className = Trim(text.substr(0, lt));
  const std::string tags = lt == std::string::npos ? std::string() : Trim(text.substr(lt));
  return FindObjectFromWhoAmI(findKsObjectClass(className, false), tags);
}

TKsObject* TKsGenericDataModel::FindObjectFromWhoAmI(TKsObjectClass cls, const std::string& text) {
  if (cls == nullptr) return nullptr;
  std::vector<std::string> values;
  for (int i = 1;; ++i) {
    const std::string open = "<KEY" + std::to_string(i) + ">";
    const std::string close = "</KEY" + std::to_string(i) + ">";
    const auto at = text.find(open);
    if (at == std::string::npos) break;
    const auto from = at + open.size();
    const auto to = text.find(close, from);
    values.push_back(Trim(text.substr(from, to == std::string::npos ? std::string::npos : to - from)));
  }
  int count = 0, count2 = 0;
  Info(cls).getKeyFields(count);
  Info(cls).getKeyFieldsSecondary(count2);
  if (values.empty() && (count > 0 || count2 > 0)) return nullptr;
  const auto positions = [&](int n) {
    TAuxKeyPositions keys = kNoAuxKeyPositions;
    for (int k = 0; k < n && k < 3; ++k) keys[static_cast<std::size_t>(k)] = k;
    return keys;
  };
  const auto extraFrom = [&](int n) {
    std::vector<int> extra;
    for (int k = n; k < static_cast<int>(values.size()); ++k) extra.push_back(k);
    return extra;
  };
  if (TKsObject* obj = findObjectFromKeyFields(positions(count), values, count, adktPrimary, cls, extraFrom(count), {}))
    return obj;
  return findObjectFromKeyFields(positions(count2), values, count2, adktSecondary, cls, extraFrom(count2), {});
}

TKsObject* TKsGenericDataModel::FindObjectFromWhoAmIByLabel(const std::string& text) {
  if (text.empty()) return nullptr;
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false;
  const auto flush = [&] {
    std::string t = Trim(token);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
    t = textdetail::ReplaceAll(t, "''", "'", false);
    if (!t.empty()) tokens.push_back(t);
    token.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!quoted && c == '/' && i + 1 < text.size() && text[i + 1] == '/') break;
    if (c == '\'') quoted = !quoted;
    if (c == ' ' && !quoted)
      flush();
    else
      token += c;
  }
  flush();
  if (tokens.size() != 2) return nullptr;
  TKsObjectClass cls = findKsObjectClass(tokens[0], false);
  return cls ? labels_->getAssociatedKsObject(cls, tokens[1]) : nullptr;
}

// ---------------------------------------------------------------------------------------
std::unique_ptr<std::vector<TKsObject*>> TKsGenericDataModel::GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                                       const TKsObject* filter) {
  return DisplayObjects() ? DisplayObjects()->GetListOf(*this, cls, how, filter) : nullptr;
}

bool TKsGenericDataModel::MeetsAuxFilter(const TKsObject& obj, TAuxDataFilterMethod how, const TKsObject* filter) {
  switch (how) {
    case auxdatafilterNONE:
      return true;
    case auxdatafilterSELECTED:
      return obj.getRecordSelected();
    case auxdatafilterSTANDARD:
      return obj.MeetsFilter(filter);
    case auxdatafilterSTANDARDNoPreFilter:
      return filter == nullptr || obj.MeetsFilter(filter);
  }
  return false;
}

void TKsGenericDataModel::SetSelectedFieldForEverything(bool value) {
  std::vector<TKsObjectClass> classes;
  GetListOfSupportedObjectClasses(classes);
  for (TKsObjectClass cls : classes)
    if (auto list = GetListOf(cls))
      for (TKsObject* obj : *list) obj->setRecordSelected(value);
}

void TKsGenericDataModel::addPrimaryLabelForObject(const std::string& label, TKsObject& obj) {
  labels_->addLabelObject(label, obj, true);
}

bool TKsGenericDataModel::DeleteObject(TKsObject& obj) {
  return DisplayObjects() != nullptr && DisplayObjects()->IsPlotClass(obj.ClassType()) &&
         DisplayObjects()->DeleteObject(*this, obj);
}

bool TKsGenericDataModel::DeleteObjectFromWhoAmI(const std::string& text) {
  TKsObject* obj = FindObjectFromWhoAmI(text);
  return obj != nullptr && DeleteObject(*obj);
}

void TKsGenericDataModel::CleanUpObjectReferences(TKsObject& obj) {
  if (DisplayObjects() != nullptr) DisplayObjects()->CleanUpObjectReferences(*this, obj);
  labels_->removeLabelsForObject(obj);
}

void TKsGenericDataModel::FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* /*messages*/) {
  if (DisplayObjects() != nullptr && DisplayObjects()->IsPlotClass(cls)) POWERSYSTEM_SGPLOT_INFORMATION_WAS_JUST_READ = true;
}

void TKsGenericDataModel::OnStartChangesForEntireModel() {
  POWERSYSTEM_SGPLOT_INFORMATION_WAS_JUST_READ = false;
  POWERSYSTEM_ChangingForEntireModel = true;
}

void TKsGenericDataModel::FinishOffChangesForEntireModel() {
  if (POWERSYSTEM_SGPLOT_INFORMATION_WAS_JUST_READ && DisplayObjects() != nullptr) DisplayObjects()->RebuildAllPlots(*this);
  POWERSYSTEM_ChangingForEntireModel = false;
}

void TKsGenericDataModel::addFileFormatFieldsForClass(TKsObjectClass cls, TSGFieldList& fields,
                                                      const std::vector<TKsObject*>* objects) {
  if (cls == nullptr) return;
  Info(cls).addFileFormatFields(fields);
  AddCustomFieldsForClassIfInUse(cls, fields, objects);
}

void TKsGenericDataModel::AddCustomFieldsForClassIfInUse(TKsObjectClass cls, TSGFieldList& fields,
                                                         const std::vector<TKsObject*>* objects) {
  if (Info(cls).DataMaintainerSupport() == dmsupYes && fields.findfield(ksfield::DataMaintainerAssign, 0) < 0)
    fields.addfield(ksfield::DataMaintainerAssign, 0, -1, -1);
  const auto* dataClass = dynamic_cast<const TKsDataObject::TClass*>(&Info(cls));
  if (dataClass == nullptr) return;
  std::unique_ptr<std::vector<TKsObject*>> own;
  if (objects == nullptr) {
    own = GetListOf(cls);
    objects = own.get();
  }
  if (objects == nullptr) return;
  const auto countOf = [&](TSGFieldType field) {
    std::int32_t highest = -1;
    CustomFieldTypeDescriptions().GetFieldAvailOf(cls, field, 0, highest, false);
    return static_cast<std::size_t>(std::max(highest + 1, 0));
  };
  std::vector<bool> floats(countOf(ksfield::CustomFloat)), integers(countOf(ksfield::CustomInteger)),
      strings(countOf(ksfield::CustomString));
  bool memo = false, labels = false;
  const bool labelsCount = dataClass->usesLabels() && labels_ != nullptr;
  for (TKsObject* obj : *objects) {
    auto* data = KsDynCast<TKsDataObject>(obj);
    if (data == nullptr) continue;
    if (labelsCount && labels_->ObjectHasAtLeastOneLabel(*obj)) labels = true;
    if (data->CustomFieldsMemoDefined(floats, integers, strings, memo) && (labels || !labelsCount)) break;
  }
  const auto addInUse = [&](TSGFieldType field, const std::vector<bool>& used, int digits, int decimals) {
    for (std::size_t k = 0; k < used.size(); ++k)
      if (used[k] && fields.findfield(field, static_cast<std::int32_t>(k)) < 0)
        fields.addfield(field, static_cast<std::int32_t>(k), digits, decimals);
  };
  addInUse(ksfield::CustomFloat, floats, 12, 6);
  addInUse(ksfield::CustomInteger, integers, 0, 0);
  addInUse(ksfield::CustomString, strings, 0, 0);
  if (memo && fields.findfield(ksfield::ObjectMemo, 0) < 0) fields.addfield(ksfield::ObjectMemo, 0);
  if (labels && fields.findfield(ksfield::AllLabels, 0) < 0) fields.addfield(ksfield::AllLabels, 0);
}

