#include "objects/core/KsCustomFields.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsObjectText.h"
#include "objects/core/KsRecordStream.h"

namespace {
constexpr const char* kKindNames[3] = {"Floating Point", "String", "Integer"};
constexpr const char* kDefaultExplanation = "This entry represents the default which can not be changed.";

TKsObjectClass DataObjectClass() { return &TKsDataObject::ClassObject; }
std::string ClassName(TKsObjectClass cls) {
  return cls ? static_cast<const TKsObjectClassInfo*>(cls)->objectName() : std::string();
}
std::string CustomFolderCaption() { return GetVarFieldCaption(ClassName(DataObjectClass()), "Custom"); }
std::string CustomDescriptionCaption() { return GetVarDescriptionCaption(ClassName(DataObjectClass()), "Custom"); }

// The number shown for a location (location + 1), for any location a caller names.
std::string LocationNumber(std::int32_t location) { return std::to_string(static_cast<std::int64_t>(location) + 1); }
// The highest location of a count; a count of 0 or less (a damaged file) has none.
std::int32_t HighestLocation(std::int32_t count) { return count > 0 ? count - 1 : -1; }

bool IsEntryField(TSGFieldType f) {
  return f == ksfield::CustomMaxOfType || f == ksfield::CustomFieldCaption || f == ksfield::CustomHeaderCaption;
}

std::string Unquote(const std::string& piece) {
  if (piece.size() < 2 || piece.front() != '\'' || piece.back() != '\'') return piece;
  std::string out;
  const std::string inner = piece.substr(1, piece.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
  }
  return out;
}

// Names shown for a list of captions and headers must stay unique (ignoring case).
bool AddUniqueName(std::vector<std::string>& seen, const std::string& name) {
  const std::string key = ks_detail::TrimUpper(name);
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
  seen.push_back(key);
  return true;
}

std::string At(const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : std::string(); }
}  // namespace

int CustomKindIndex(TSGFieldType field) {
  switch (field) {
    case ksfield::CustomFloat: return 0;
    case ksfield::CustomString: return 1;
    case ksfield::CustomInteger: return 2;
    default: return -1;
  }
}
TSGFieldType CustomKindField(int kind) {
  constexpr TSGFieldType fields[3] = {ksfield::CustomFloat, ksfield::CustomString, ksfield::CustomInteger};
  return kind >= 0 && kind < 3 ? fields[kind] : 0;
}

std::string CustomCaptionsToText(const std::vector<std::string>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    const std::string& s = list[i];
    if (s.find(',') == std::string::npos) {
      text += s;
      continue;
    }
    text += "'";
    for (char c : s) {
      text += c;
      if (c == '\'') text += c;
    }
    text += "'";
  }
  while (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

std::vector<std::string> CustomCaptionsFromText(const std::string& text, int maxCount) {
  std::vector<std::string> list;
  const auto full = [&] { return static_cast<int>(list.size()) >= maxCount; };
  // Leading commas: each adds an empty entry (walked in place, however many there are).
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < text.size() && static_cast<unsigned char>(text[p]) <= ' ') ++p;
  };
  skipBlanks();
  while (p < text.size() && text[p] == ',') {
    if (!full()) list.emplace_back();
    ++p;
    skipBlanks();
  }
  const std::string rest = ks_detail::Trim(std::string_view(text).substr(p));
  if (rest.empty()) return list;
  std::vector<std::string> pieces(1);
  bool quoted = false;
  for (char c : rest) {
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  for (const std::string& raw : pieces) {
    if (full()) break;
    const std::string piece = ks_detail::Trim(raw);
    list.push_back(piece.empty() ? piece : Unquote(piece));
  }
  return list;
}

// ---- TCustomFieldTypeDescription
TCustomFieldTypeDescription::TCustomFieldTypeDescription(TKsObjectClass cls, TSGFieldType field)
    : KsObjectClass(cls), theFieldType(field) {}

TKsOwned<TCustomFieldTypeDescription> TCustomFieldTypeDescription::CreateFromStream(TKsRecordReader& r,
                                                                                    TKsObjectClass cls) {
  TKsOwned<TCustomFieldTypeDescription> d(new TCustomFieldTypeDescription(cls, 0));
  d->theFieldType = r.ReadWord();
  // No value lives beyond the highest custom location: a larger (or negative) count from a
  // damaged record is held to what can be reached.
  d->MaxNumberOf = std::clamp(r.ReadInteger(), 0, KsMaxCustomLocation + 1);
  const std::int32_t nCaptions = r.ReadCount32(4);
  for (std::int32_t i = 0; i < nCaptions; ++i) d->fFieldCaptions.push_back(r.ReadUTF8String());
  const std::int32_t nHeaders = r.ReadCount32(4);
  for (std::int32_t i = 0; i < nHeaders; ++i) d->fHeaderCaptions.push_back(r.ReadUTF8String());
  return d;
}

void TCustomFieldTypeDescription::Store(TKsRecordWriter& w) const {
  w.WriteWord(theFieldType);
  w.WriteInteger(MaxNumberOf);
  w.WriteInteger(static_cast<std::int32_t>(fFieldCaptions.size()));
  for (const std::string& s : fFieldCaptions) w.WriteUTF8String(s);
  w.WriteInteger(static_cast<std::int32_t>(fHeaderCaptions.size()));
  for (const std::string& s : fHeaderCaptions) w.WriteUTF8String(s);
}

std::string TCustomFieldTypeDescription::GetFieldCaptionOf(int WhichOne) const {
  if (IsOneOfTheDefaults())
    return GetObjectFieldCaption(DataObjectClass(), theFieldType, 0) + " " + LocationNumber(WhichOne);
  return WhichOne >= 0 && WhichOne < MaxNumberOf ? At(fFieldCaptions, static_cast<std::size_t>(WhichOne)) : "";
}
std::string TCustomFieldTypeDescription::GetHeaderCaptionOf(int WhichOne) const {
  if (IsOneOfTheDefaults())
    return GetObjectFieldHeader(DataObjectClass(), theFieldType, 0) + " " + LocationNumber(WhichOne);
  return WhichOne >= 0 && WhichOne < MaxNumberOf ? At(fHeaderCaptions, static_cast<std::size_t>(WhichOne)) : "";
}
int TCustomFieldTypeDescription::FindCaption(const std::string& key, int count, bool header) const {
  if (count <= 0) return -1;
  if (IsOneOfTheDefaults()) {
    // The default's captions are one text and the location number: the number in the name
    // says where to look, instead of building every caption up to the count.
    const std::string first =
        ks_detail::TrimUpper(header ? GetHeaderCaptionOf(0) : GetFieldCaptionOf(0));
    const std::string prefix = first.substr(0, first.size() - 1);  // without the final "1"
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string number = key.substr(prefix.size());
    if (number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    const std::int64_t location = std::stoll(number) - 1;
    if (location < 0 || location >= count ||
        LocationNumber(static_cast<std::int32_t>(location)) != number)
      return -1;
    return static_cast<int>(location);
  }
  // A class's captions are only those in its lists; locations beyond them have none.
  const std::vector<std::string>& captions = header ? fHeaderCaptions : fFieldCaptions;
  const int n =
      static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), captions.size()));
  for (int i = 0; i < n; ++i)
    if (ks_detail::TrimUpper(captions[static_cast<std::size_t>(i)]) == key) return i;
  return -1;
}

void TCustomFieldTypeDescription::PutFieldCaptionOf(int WhichOne, const std::string& Value) {
  if (WhichOne < 0 || WhichOne >= MaxNumberOf || WhichOne > KsMaxCustomLocation) return;
  if (fFieldCaptions.size() <= static_cast<std::size_t>(WhichOne)) fFieldCaptions.resize(WhichOne + 1);
  fFieldCaptions[static_cast<std::size_t>(WhichOne)] = Value;
}
void TCustomFieldTypeDescription::PutHeaderCaptionOf(int WhichOne, const std::string& Value) {
  if (WhichOne < 0 || WhichOne >= MaxNumberOf || WhichOne > KsMaxCustomLocation) return;
  if (fHeaderCaptions.size() <= static_cast<std::size_t>(WhichOne)) fHeaderCaptions.resize(WhichOne + 1);
  fHeaderCaptions[static_cast<std::size_t>(WhichOne)] = Value;
}

bool TCustomFieldTypeDescription::IsDefaultName(const std::string& text) {
  return ks_detail::SameTextTrimmed(text, "Default");
}
TSGFieldType TCustomFieldTypeDescription::GetFieldTypeFromString(const std::string& text) {
  for (int k = 0; k < 3; ++k)
    if (ks_detail::SameTextTrimmed(text, kKindNames[k])) return CustomKindField(k);
  return 0;
}
std::string TCustomFieldTypeDescription::GetStringFromFieldType(TSGFieldType field) {
  const int k = CustomKindIndex(field);
  return k >= 0 ? kKindNames[k] : "";
}

namespace {
using TKind = TCustomFieldTypeDescription;
std::string KindObjectType(const TKind& d) { return d.KsObjectClass ? ClassName(d.KsObjectClass) : "Default"; }
std::string KindName(const TKind& d) { return TKind::GetStringFromFieldType(d.theFieldType); }
std::int32_t KindMax(const TKind& d) { return d.MaxNumberOf; }
std::string KindFieldCaptions(const TKind& d) {
  return d.IsOneOfTheDefaults() ? GetObjectFieldCaption(DataObjectClass(), d.theFieldType, 0) + " X"
                                : CustomCaptionsToText(d.fFieldCaptions);
}
std::string KindHeaderCaptions(const TKind& d) {
  return d.IsOneOfTheDefaults() ? GetObjectFieldHeader(DataObjectClass(), d.theFieldType, 0) + " X"
                                : CustomCaptionsToText(d.fHeaderCaptions);
}

// Captions keep their shown names unique; the default entry's are fixed.
constexpr TKsFieldRow kKindDescriptionRows[] = {
    KsProperty<&KindObjectType>(ksfield::ObjectType, "ObjectType"),
    KsProperty<&KindName>(ksfield::CustomType, "CustomType"),
    KsProperty<&KindMax, &TKind::SetMaxNumberOf>(ksfield::CustomMaxOfType, "CustomMaxOfType").Auth(1000),
    KsProperty<&KindFieldCaptions, &TKind::SetFieldCaptions>(ksfield::CustomFieldCaption, "CustomFieldCaption")
        .Auth(1000)
        .Blanks()
        .AnswerPut(),
    KsProperty<&KindHeaderCaptions, &TKind::SetHeaderCaptions>(ksfield::CustomHeaderCaption, "CustomHeaderCaption")
        .Auth(1000)
        .Blanks()
        .AnswerPut(),
};
}  // namespace

bool TCustomFieldTypeDescription::SetMaxNumberOf(std::int32_t count) {
  if (count < 0) return false;
  if (count != MaxNumberOf) {
    MaxNumberOf = count;
    CustomFieldTypeDescriptions().ClearCache();
  }
  return true;
}

bool TCustomFieldTypeDescription::SetFieldCaptions(const std::string& value) {
  if (IsOneOfTheDefaults()) return false;
  std::vector<std::string> list = CustomCaptionsFromText(value, MaxNumberOf);
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = ks_detail::Trim(list[i]).empty() ? ks_detail::Trim(At(fHeaderCaptions, i)) : list[i];
    if (!ks_detail::Trim(name).empty() && !AddUniqueName(seen, name)) return false;
  }
  for (std::size_t i = list.size(); i < fHeaderCaptions.size(); ++i)
    if (!ks_detail::Trim(fHeaderCaptions[i]).empty() && !AddUniqueName(seen, fHeaderCaptions[i])) return false;
  fFieldCaptions = std::move(list);
  return true;
}

bool TCustomFieldTypeDescription::SetHeaderCaptions(const std::string& value) {
  if (IsOneOfTheDefaults()) return false;
  std::vector<std::string> list = CustomCaptionsFromText(value, MaxNumberOf);
  std::vector<std::string> seen;
  for (const std::string& caption : fFieldCaptions)
    if (!ks_detail::Trim(caption).empty()) seen.push_back(ks_detail::TrimUpper(caption));
  for (std::size_t i = 0; i < list.size() && i < fFieldCaptions.size(); ++i)
    if (ks_detail::Trim(fFieldCaptions[i]).empty() && !ks_detail::Trim(list[i]).empty() && !AddUniqueName(seen, list[i]))
      return false;
  fHeaderCaptions = std::move(list);
  return true;
}

// The default entry's captions are fixed: no authority to enter them.
int TCustomFieldTypeDescription::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if ((field == ksfield::CustomFieldCaption || field == ksfield::CustomHeaderCaption) && IsOneOfTheDefaults())
    return -1;
  return TKsObject::EnterAuthorityLevel(field, location);
}

std::int8_t TCustomFieldTypeDescription::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                                         std::string& explanation) const {
  if (field == ksfield::CustomFieldCaption || field == ksfield::CustomHeaderCaption) {
    if (!IsOneOfTheDefaults()) return 1;
    explanation = kDefaultExplanation;
    return -1;
  }
  return TKsObject::GetFieldEnabled(context, field, location, explanation);
}

std::unique_ptr<TSGFieldList> TCustomFieldTypeDescription::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                                  TAuxDataKeyTypes keyType) const {
  auto list = TKsObject::TClass::PriorityFields(pasteFields, keyType);
  list->addfield(ksfield::CustomMaxOfType, 0);
  return list;
}

KS_CLASS_IMPL(TCustomFieldTypeDescription, .Name = "CustomFieldDescription", .PrettyName = "Custom Field Description",
              .Path = "Case Information", .Fields = kKindDescriptionRows,
              .Keys = KsKeys({ksfield::ObjectType, 0}, {ksfield::CustomType, 0}))

// ---- TCustomFieldDescription
TCustomFieldDescription::TCustomFieldDescription(TKsObjectClass cls) : KsObjectClass(cls) {
  if (cls == nullptr)
    for (int k = 0; k < 3; ++k) ClassesInfo[k].reset(new TCustomFieldTypeDescription(nullptr, CustomKindField(k)));
}

TKsOwned<TCustomFieldDescription> TCustomFieldDescription::CreateFromStream(TKsRecordReader& r) {
  TKsOwned<TCustomFieldDescription> e(new TCustomFieldDescription());
  e->KsObjectClass = e->ReadEntry(r);
  for (auto& kind : e->ClassesInfo)
    if (kind) kind->KsObjectClass = e->KsObjectClass;
  return e;
}

TKsObjectClass TCustomFieldDescription::ReadEntry(TKsRecordReader& r) {
  const std::string name = ks_detail::Trim(r.ReadString());
  TKsObjectClass cls = name.empty() ? nullptr : FindKsObjectClassByName(name, true);
  for (auto& kind : ClassesInfo) kind.reset();
  const std::uint8_t present = r.ReadByte();
  for (int bit = 1; bit <= 8; ++bit) {
    if (!KsBit(present, bit)) continue;
    auto kind = TCustomFieldTypeDescription::CreateFromStream(r, KsObjectClass);
    if (bit <= 3) ClassesInfo[bit - 1] = std::move(kind);  // later kinds are read and dropped
  }
  return cls;
}

void TCustomFieldDescription::Store(TKsRecordWriter& w) const {
  w.WriteString(ClassName(KsObjectClass));
  std::uint8_t present = 0;
  for (int k = 0; k < 3; ++k)
    if (ClassesInfo[k]) present |= KsBitMask(k + 1);
  w.WriteByte(present);
  for (const auto& kind : ClassesInfo)
    if (kind) kind->Store(w);
}

TCustomFieldTypeDescription* TCustomFieldDescription::Kind(TSGFieldType field) const {
  const int k = CustomKindIndex(field);
  return k >= 0 ? ClassesInfo[k].get() : nullptr;
}
TCustomFieldTypeDescription* TCustomFieldDescription::KindOrCreate(TSGFieldType field) {
  const int k = CustomKindIndex(field);
  if (k < 0) return nullptr;
  if (!ClassesInfo[k]) ClassesInfo[k].reset(new TCustomFieldTypeDescription(KsObjectClass, field));
  return ClassesInfo[k].get();
}
std::string TCustomFieldDescription::CaptionWithFallback(TSGFieldType field, int location) const {
  const TCustomFieldTypeDescription* kind = Kind(field);
  if (kind == nullptr) return {};
  std::string text = kind->GetFieldCaptionOf(location);
  return text.empty() ? kind->GetHeaderCaptionOf(location) : text;
}
std::string TCustomFieldDescription::HeaderWithFallback(TSGFieldType field, int location) const {
  const TCustomFieldTypeDescription* kind = Kind(field);
  if (kind == nullptr) return {};
  std::string text = kind->GetHeaderCaptionOf(location);
  return text.empty() ? kind->GetFieldCaptionOf(location) : text;
}
std::int32_t TCustomFieldDescription::MaxNumberOfKind(TSGFieldType field) const {
  const TCustomFieldTypeDescription* kind = Kind(field);
  return kind ? kind->MaxNumberOf : 0;
}
void TCustomFieldDescription::RemoveKind(TSGFieldType field) {
  const int k = CustomKindIndex(field);
  if (k >= 0) ClassesInfo[k].reset();
}
bool TCustomFieldDescription::NoKindLeft() const {
  return std::none_of(ClassesInfo.begin(), ClassesInfo.end(), [](const auto& k) { return k != nullptr; });
}
void TCustomFieldDescription::AddKindsToList(std::vector<TCustomFieldTypeDescription*>& list) const {
  for (const auto& kind : ClassesInfo)
    if (kind) list.push_back(kind.get());
}

namespace {
using TEntry = TCustomFieldDescription;
// Locations 0 to 2 are the kinds (floating point, string, integer); a kind the entry lacks
// reads blank and is made when written.
template <TSGFieldType F>
std::string EntryText(const TEntry& e, std::int32_t loc) {
  const TCustomFieldTypeDescription* kind = e.Kind(CustomKindField(loc));
  return kind ? kind->SGGetFieldObj(F, 0, 0, 0) : std::string();
}
template <TSGFieldType F>
bool SetEntryText(TEntry& e, std::int32_t loc, const std::string& text) {
  TCustomFieldTypeDescription* kind = e.KindOrCreate(CustomKindField(loc));
  const TKsFieldRow* row = kind ? kind->KsClass().FindFieldRow(F) : nullptr;
  return row != nullptr && row->Write(*kind, 0, text);
}
std::int32_t EntryMax(const TEntry& e, std::int32_t loc) { return e.MaxNumberOfKind(CustomKindField(loc)); }
bool SetEntryMax(TEntry& e, std::int32_t loc, std::int32_t count) {
  TCustomFieldTypeDescription* kind = e.KindOrCreate(CustomKindField(loc));
  return kind != nullptr && kind->SetMaxNumberOf(count);
}

constexpr TKsFieldRow kEntryRows[] = {
    KsProperty<&EntryMax, &SetEntryMax>(ksfield::CustomMaxOfType, "CustomMaxOfType")
        .Locations(3)
        .Auth(1000),
    KsProperty<&EntryText<ksfield::CustomFieldCaption>, &SetEntryText<ksfield::CustomFieldCaption>>(
        ksfield::CustomFieldCaption, "CustomFieldCaption")
        .Locations(3)
        .Auth(1000)
        .Blanks(),
    KsProperty<&EntryText<ksfield::CustomHeaderCaption>, &SetEntryText<ksfield::CustomHeaderCaption>>(
        ksfield::CustomHeaderCaption, "CustomHeaderCaption")
        .Locations(3)
        .Auth(1000)
        .Blanks(),
};
// The kind's name in front of the kind-description field's caption.
std::string EntryCaption(std::int32_t location, const std::string& caption) {
  return location >= 0 && location <= 2 ? std::string(kKindNames[location]) + " : " + caption : std::string();
}
}  // namespace

// The default entry's captions are fixed, as its kinds say.
int TCustomFieldDescription::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if ((field == ksfield::CustomFieldCaption || field == ksfield::CustomHeaderCaption) && KsObjectClass == nullptr)
    return -1;
  return TKsObject::EnterAuthorityLevel(field, location);
}

std::string TCustomFieldDescription::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                             std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (!IsEntryField(field) || FindFieldRow(field) == nullptr)
    return TKsObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  MaxBusLoc = 2;
  return EntryCaption(location, GetObjectFieldCaption(&TCustomFieldTypeDescription::ClassObject, field, 0));
}
std::string TCustomFieldDescription::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (!IsEntryField(field) || FindFieldRow(field) == nullptr) return TKsObject::TClass::SGGetColHeader(field, location);
  return EntryCaption(location, GetObjectFieldHeader(&TCustomFieldTypeDescription::ClassObject, field, 0));
}
std::string TCustomFieldDescription::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (!IsEntryField(field) || FindFieldRow(field) == nullptr)
    return TKsObject::TClass::sgGetFieldDescription(field, location);
  return EntryCaption(location, GetObjectFieldDescription(&TCustomFieldTypeDescription::ClassObject, field, 0));
}
std::unique_ptr<TSGFieldList> TCustomFieldDescription::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                              TAuxDataKeyTypes keyType) const {
  auto list = TKsObject::TClass::PriorityFields(pasteFields, keyType);
  if (FindFieldRow(ksfield::CustomMaxOfType) != nullptr)
    for (int k = 0; k < 3; ++k) list->addfield(ksfield::CustomMaxOfType, k);
  return list;
}

KS_CLASS_IMPL(TCustomFieldDescription, .Fields = kEntryRows)

// ---- TCustomFieldTypeDescriptionList
TCustomFieldTypeDescriptionList::TCustomFieldTypeDescriptionList() { EnsureDefaultEntry(); }

void TCustomFieldTypeDescriptionList::EnsureDefaultEntry() {
  // Lookups count on a complete default entry; a case file may leave it out or incomplete.
  TCustomFieldDescription* def = FindEntry(nullptr, true);
  if (def == nullptr) {
    Entries.insert(Entries.begin(), TKsOwned<TCustomFieldDescription>(new TCustomFieldDescription(nullptr)));
    return;
  }
  for (int k = 0; k < 3; ++k) def->KindOrCreate(CustomKindField(k));
}

void TCustomFieldTypeDescriptionList::ClearCache() {
  LastEnsureCustomFieldDescription = nullptr;
  LastEnsureClass = nullptr;
}

void TCustomFieldTypeDescriptionList::ReadInfo(TKsRecordReader& r, bool DONOTOverwriteGlobalLists) {
  ClearCache();
  const std::int32_t n = r.ReadCount32(r.UsesUTF8Strings() ? 5 : 3);
  if (!DONOTOverwriteGlobalLists) Entries.clear();
  try {
    for (std::int32_t i = 0; i < n; ++i) {
      auto entry = TCustomFieldDescription::CreateFromStream(r);
      if (DONOTOverwriteGlobalLists &&
          (entry->KsObjectClass == nullptr || FindEntry(entry->KsObjectClass, false) != nullptr))
        continue;
      Entries.push_back(std::move(entry));
    }
  } catch (...) {
    EnsureDefaultEntry();
    throw;
  }
  EnsureDefaultEntry();
}

void TCustomFieldTypeDescriptionList::WriteInfo(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& e : Entries) e->Store(w);
}

void TCustomFieldTypeDescriptionList::ClearCustom() {
  ClearCache();
  std::erase_if(Entries, [](const auto& e) { return e->KsObjectClass != nullptr; });
  EnsureDefaultEntry();
}

TCustomFieldDescription* TCustomFieldTypeDescriptionList::FindEntry(TKsObjectClass cls, bool allowDefault) const {
  if (cls != nullptr)
    for (const auto& e : Entries)
      if (e->KsObjectClass == cls) return e.get();
  if (cls == nullptr || allowDefault)
    for (const auto& e : Entries)
      if (e->KsObjectClass == nullptr) return e.get();
  return nullptr;
}

TCustomFieldTypeDescription* TCustomFieldTypeDescriptionList::FindDescription(TKsObjectClass cls,
                                                                              TSGFieldType field) const {
  TCustomFieldDescription* e = cls ? FindEntry(cls, false) : nullptr;
  return e ? e->Kind(field) : nullptr;
}

TCustomFieldTypeDescription* TCustomFieldTypeDescriptionList::AddDescription(TKsObjectClass cls, TSGFieldType field) {
  TCustomFieldDescription* e = FindEntry(cls, false);
  if (e == nullptr) {
    Entries.emplace_back(new TCustomFieldDescription(cls));
    e = Entries.back().get();
  }
  return e->KindOrCreate(field);
}

void TCustomFieldTypeDescriptionList::GetListOfDescriptions(std::vector<TCustomFieldTypeDescription*>& list) const {
  for (const auto& e : Entries) e->AddKindsToList(list);
}

bool TCustomFieldTypeDescriptionList::RemoveDescription(TCustomFieldTypeDescription* theDesc) {
  if (theDesc == nullptr || theDesc->IsOneOfTheDefaults()) return false;
  for (auto it = Entries.begin(); it != Entries.end(); ++it) {
    TCustomFieldDescription& e = **it;
    for (auto& kind : e.ClassesInfo) {
      if (kind.get() != theDesc) continue;
      kind.reset();
      if (e.NoKindLeft()) Entries.erase(it);
      ClearCache();
      return true;
    }
  }
  return false;
}

std::string TCustomFieldTypeDescriptionList::GetFieldAvailOf(TKsObjectClass cls, TSGFieldType field,
                                                             std::int32_t location, std::int32_t& highest,
                                                             bool withFolder) const {
  const TCustomFieldDescription* e = FindEntry(cls, true);
  if (e == nullptr) {
    highest = 0;
    return {};
  }
  const TCustomFieldTypeDescription* kind = e->Kind(field);
  highest = kind ? HighestLocation(kind->MaxNumberOf) : -1;
  std::string text = e->CaptionWithFallback(field, location);
  if (text.empty()) {
    const TCustomFieldDescription* def = FindEntry(nullptr, true);
    if (def != nullptr && def != e) {
      text = def->CaptionWithFallback(field, location);
      if (kind == nullptr) highest = HighestLocation(def->MaxNumberOfKind(field));
    }
    return text;
  }
  if (e->KsObjectClass != nullptr && withFolder)
    text = CustomFolderCaption() + "\\" + TCustomFieldTypeDescription::GetStringFromFieldType(field) + " : " + text;
  return text;
}

std::string TCustomFieldTypeDescriptionList::GetColHeaderOf(TKsObjectClass cls, TSGFieldType field,
                                                            std::int32_t location) const {
  const TCustomFieldDescription* e = FindEntry(cls, true);
  if (e == nullptr) return {};
  std::string text = e->HeaderWithFallback(field, location);
  if (text.empty())
    if (const TCustomFieldDescription* def = FindEntry(nullptr, true)) text = def->HeaderWithFallback(field, location);
  return text;
}

std::string TCustomFieldTypeDescriptionList::GetFieldDescriptionOf(TKsObjectClass cls, TSGFieldType field,
                                                                   std::int32_t location) const {
  if (const TCustomFieldDescription* e = cls ? FindEntry(cls, false) : nullptr) {
    const std::string caption = e->CaptionWithFallback(field, location);
    if (!caption.empty())
      return caption + " (" + CustomDescriptionCaption() + TCustomFieldTypeDescription::GetStringFromFieldType(field) +
             ")";
  }
  return GetObjectFieldDescription(DataObjectClass(), field, 0) + " " + LocationNumber(location);
}

int TCustomFieldTypeDescriptionList::GetWhichDescriptionBasedOnName(TKsObjectClass cls, TSGFieldType field,
                                                                    const std::string& name) const {
  const std::string key = ks_detail::TrimUpper(name);
  const TCustomFieldDescription* e = FindEntry(cls, true);
  const TCustomFieldTypeDescription* kind = e ? e->Kind(field) : nullptr;
  if (key.empty() || kind == nullptr) return -1;
  // No value can live beyond the highest custom location, however large the count.
  const int n = std::min(kind->MaxNumberOf, KsMaxCustomLocation + 1);
  const int byCaption = kind->FindCaption(key, n, false);
  return byCaption >= 0 ? byCaption : kind->FindCaption(key, n, true);
}

void TCustomFieldTypeDescriptionList::EnsureSpaceForLoadingClassAndType(TKsObjectClass cls, TSGFieldType field,
                                                                        std::int32_t count) {
  TCustomFieldDescription* e = nullptr;
  if (LastEnsureCustomFieldDescription != nullptr && cls == LastEnsureClass) {
    e = LastEnsureCustomFieldDescription;
  } else {
    e = FindEntry(cls, true);
    if (e == nullptr) {
      Entries.emplace_back(new TCustomFieldDescription(cls));
      e = Entries.back().get();
    }
    LastEnsureCustomFieldDescription = e;
    LastEnsureClass = cls;
  }
  TCustomFieldTypeDescription* kind = e->Kind(field);
  if (kind == nullptr) {
    // A class's own entry without this kind shows the default's count; it gets the kind so
    // that the new value stays reachable.
    if (e->KsObjectClass == nullptr || CustomKindIndex(field) < 0) return;
    const TCustomFieldDescription* def = FindEntry(nullptr, true);
    const std::int32_t shown = def ? def->MaxNumberOfKind(field) : 0;
    if (shown >= count) return;
    kind = e->KindOrCreate(field);
    kind->MaxNumberOf = count;
    return;
  }
  if (kind->MaxNumberOf >= count) return;
  if (!kind->IsOneOfTheDefaults() || cls == nullptr) {
    kind->MaxNumberOf = count;
    return;
  }
  AddDescription(cls, field)->MaxNumberOf = count;
  LastEnsureCustomFieldDescription = FindEntry(cls, false);
  LastEnsureClass = cls;
}

// Never destroyed: its objects would otherwise be torn down after stores of the object model
// that their destructors use.
TCustomFieldTypeDescriptionList& CustomFieldTypeDescriptions() {
  static auto* list = new TCustomFieldTypeDescriptionList();
  return *list;
}
