// Conditions and filters in the binary case file, and the filter-or-condition record.
#include <algorithm>
#include <cmath>

#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/DateTimeText.h"
#include "objects/core/KsClassLookup.h"
#include "objects/criteria/Filter.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogQueue.h"

namespace {
bool Utf8Strings(int version) { return version > 264; }

bool IsDateField(const TCondition& c) {
  const TKsObjectClass cls = c.GetMyFilterObjectClass();
  return cls != nullptr && static_cast<const TKsObjectClassInfo*>(cls)->isDateTimeField(c.condsgFieldType, c.condBusLoc);
}
std::string DateText(double dt) { return FormatDateTime("c", dt); }

// The two texts of the record: the values, or the dates of a date-time field.
void RecordTexts(const TCondition& c, std::string& first, std::string& second) {
  if (IsDateField(c)) {
    first = DateText(c.datetime);
    second = DateText(c.otherdatetime);
  } else {
    first = c.str;
    second = c.otherstr;
  }
}

std::int32_t RoundToInt32(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= -2147483648.0)) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(r);
}

const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
}  // namespace

// ---------------------------------------------------------------------------------------
void TCondition::WriteInfo(TStream& S, int theVersion) const {
  if (theVersion < 33) S.WriteValue<std::uint8_t>(0);
  S.WriteValue<std::int16_t>(static_cast<std::int16_t>(condsgFieldType));
  S.WriteValue<std::int32_t>(condBusLoc);
  TConditionType kind = condtype;
  float v1 = value, v2 = othervalue;
  if (theVersion < 349 && (kind == condAboutEqual || kind == condNotAboutEqual)) {
    // Older files know no tolerance: the same range as between bounds.
    kind = kind == condAboutEqual ? condBetween : condNotBetween;
    v1 = value - std::fabs(othervalue);
    v2 = value + std::fabs(othervalue);
  }
  S.WriteValue<std::uint8_t>(kind);
  S.WriteValue<float>(v1);
  S.WriteValue<float>(v2);
  std::string first, second;
  RecordTexts(*this, first, second);
  WriteStringToStream(S, first, Utf8Strings(theVersion));
  WriteStringToStream(S, second, Utf8Strings(theVersion));
  if (theVersion > 32) S.WriteValue<std::uint8_t>(fieldopt);
  if (theVersion > 185) {
    S.WriteValue<std::int32_t>(intvalue);
    S.WriteValue<std::int32_t>(intothervalue);
  }
  if (theVersion > 401) {
    S.WriteValue<std::uint8_t>(UseMetaData ? 1 : 0);
    WriteUTF8StringToStream(S, MetaTypeNames[SavedMetaType < 6 ? SavedMetaType : 0]);
  }
}

std::int32_t TCondition::WriteInfoMemoryRequired(int theVersion) const {
  std::string first, second;
  RecordTexts(*this, first, second);
  std::int32_t n = StreamStringSize(first, Utf8Strings(theVersion)) + StreamStringSize(second, Utf8Strings(theVersion));
  n += theVersion < 186 ? 16 : 24;
  if (theVersion > 401) n += 1 + UTF8StreamSize(MetaTypeNames[SavedMetaType < 6 ? SavedMetaType : 0]);
  return n;
}

void TCondition::ReadInfo(TStream& S, int theversion, TKsObjectClass filterObjectClass) {
  if (theversion < 33) S.ReadValue<std::uint8_t>();
  condsgFieldType = S.ReadValue<std::int16_t>();
  condBusLoc = S.ReadValue<std::int32_t>();
  if (filterObjectClass != nullptr) Info(filterObjectClass)->sgFieldChangeVariableForOldFileSupport(condsgFieldType, condBusLoc);
  const std::uint8_t kind = S.ReadValue<std::uint8_t>();
  condtype = kind > condNone ? condBetween : static_cast<TConditionType>(kind);
  value = S.ReadValue<float>();
  othervalue = S.ReadValue<float>();
  str = ReadStringFromStream(S, Utf8Strings(theversion));
  otherstr = ReadStringFromStream(S, Utf8Strings(theversion));
  if (filterObjectClass != nullptr && Info(filterObjectClass)->isDateTimeField(condsgFieldType, condBusLoc)) {
    TDateTime dt = 0;
    if (!TryStrToDateTime(str, dt)) throw EConvertError("'" + str + "' is not a valid date and time");
    datetime = dt;
    if (otherstr == "0/0/0000") {
      otherdatetime = kBlankConditionDate;
    } else {
      if (!TryStrToDateTime(otherstr, dt)) throw EConvertError("'" + otherstr + "' is not a valid date and time");
      otherdatetime = dt;
    }
    str.clear();
    otherstr.clear();
  }
  if (theversion > 32) fieldopt = S.ReadValue<std::uint8_t>();
  if (theversion < 186) {
    intvalue = RoundToInt32(value);
    intothervalue = RoundToInt32(othervalue);
  } else {
    intvalue = S.ReadValue<std::int32_t>();
    intothervalue = S.ReadValue<std::int32_t>();
  }
  UseMetaData = false;
  SavedMetaType = mtNone;
  if (theversion > 401) {
    UseMetaData = S.ReadValue<std::uint8_t>() != 0;
    const std::string name = Trim(ReadUTF8StringFromStream(S));
    for (int k = 0; k < 6; ++k)
      if (UpperCase(name) == UpperCase(MetaTypeNames[k])) SavedMetaType = static_cast<TMetaType>(k);
  }
  ClearSavedLookups();
}

// ---------------------------------------------------------------------------------------
bool TFilter::SupportedInVersion(int V, std::string& ReasonNotSupported) const {
  ReasonNotSupported.clear();
  if (FilterType <= FiltNOr) return true;
  if (FilterType == filtXOR || FilterType == filtOneTrue) {
    if (V > 424) return true;
    ReasonNotSupported = Name + ": " + FilterTypeToString(FilterType) + " logical comparison is not supported";
  }
  return false;
}

void TFilter::WriteInfoFilter(TStream& S, int V) const {
  const bool utf8 = Utf8Strings(V);
  const std::string typeName = fKsObjectType ? Info(fKsObjectType)->objectName() : std::string();
  WriteStringToStream(S, Name, utf8);
  if (V > 124) WriteStringToStream(S, typeName, utf8);
  std::uint8_t logic = FilterType;
  if (V <= 424 && (FilterType == filtXOR || FilterType == filtOneTrue)) logic = filtAnd;
  S.WriteValue<std::uint8_t>(logic);
  if (V < 125) WriteStringToStream(S, typeName, utf8);
  std::uint8_t flags = fPreFilter ? 0x01 : 0;
  if (V >= 210 && !EnabledFilter) flags |= 0x02;
  S.WriteValue<std::uint8_t>(flags);
  S.WriteValue<std::int32_t>(Count());
  for (int i = 0; i < Count(); ++i) GetFilterCondition(i)->WriteInfo(S, V);
  if (V > 424) S.WriteValue<std::int32_t>(0);
}

std::int32_t TFilter::WriteInfoMemoryRequired(int V) const {
  const bool utf8 = Utf8Strings(V);
  std::int32_t n = StreamStringSize(Name, utf8) +
                   StreamStringSize(fKsObjectType ? Info(fKsObjectType)->objectName() : std::string(), utf8) + 6;
  for (int i = 0; i < Count(); ++i) n += GetFilterCondition(i)->WriteInfoMemoryRequired(V);
  return n + 4;
}

void TFilter::ReadInfo(TStream& S, int V) {
  const bool utf8 = Utf8Strings(V);
  if (V < 125) Name = Trim(ReadStringFromStream(S, utf8));
  const std::uint8_t logic = S.ReadValue<std::uint8_t>();
  FilterType = logic > filtOneTrue ? filtAnd : static_cast<TFilterType>(logic);
  if (V < 125) fKsObjectType = FindKsObjectClassByName(Trim(ReadStringFromStream(S, utf8)), true);
  const std::uint8_t flags = S.ReadValue<std::uint8_t>();
  fPreFilter = (flags & 0x01) != 0;
  EnabledFilter = V < 210 || (flags & 0x02) == 0;
  FreeConditions();
  const std::int32_t count = S.ReadValue<std::int32_t>();
  // The smallest condition record is 13 bytes: a count beyond that is a damaged file.
  if (count < 0 || count > S.Remaining() / 13) throw EReadError("File Format is Incorrect");
  for (std::int32_t i = 0; i < count; ++i)
    TCondition::CreateBlank(this, i + 1, ConditionClassToCreate)->ReadInfo(S, V, fKsObjectType);
  if (V > 424) {
    const std::int32_t extra = S.ReadValue<std::int32_t>();
    if (extra < 0 || extra > S.Remaining()) throw EReadError("File Format is Incorrect");
    S.Seek(extra, TSeekOrigin::soCurrent);
  }
}

// ---------------------------------------------------------------------------------------
void TFilterList::WriteInfo(TStream& S, int V) const {
  if (DisableStoring) {
    S.WriteValue<std::int32_t>(0);
    return;
  }
  std::vector<TFilter*> supported;
  std::vector<std::string> reasons;
  for (const auto& f : items_) {
    std::string reason;
    if (f->SupportedInVersion(V, reason)) {
      supported.push_back(f.get());
    } else if (!reason.empty()) {
      const bool known = std::any_of(reasons.begin(), reasons.end(),
                                     [&](const std::string& r) { return UpperCase(r) == UpperCase(reason); });
      if (!known) reasons.push_back(reason);
    }
  }
  WriteInfoThisList(supported, S, V);
  if (reasons.empty()) return;
  std::sort(reasons.begin(), reasons.end(),
            [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  AddToMessageLogColored(
      "Warning: Some Filters are not being written to the file because they have features which are not supported "
      "in the version of the KSB being written.  The following are the reasons.",
      clRed, false);
  for (const std::string& r : reasons) AddToMessageLogColored("     " + r, clRed, false);
}

void TFilterList::WriteInfoThisList(const std::vector<TFilter*>& list, TStream& S, int V) {
  S.WriteValue<std::int32_t>(static_cast<std::int32_t>(list.size()));
  for (const TFilter* f : list) f->WriteInfoFilter(S, V);
}

void TFilterList::ReadInfo(TStream& S, int V) {
  const std::int32_t count = S.ReadValue<std::int32_t>();
  // Every filter record holds at least its logic, flags and count.
  if (count < 0 || count > S.Remaining() / 6) throw EReadError("File Format is Incorrect");
  const bool utf8 = Utf8Strings(V);
  for (std::int32_t i = 0; i < count; ++i) {
    if (V < 125) {
      auto f = std::make_unique<TFilter>();
      f->ReadInfo(S, V);
      Add(std::move(f));
      continue;
    }
    const std::string name = Trim(ReadStringFromStream(S, utf8));
    const TKsObjectClass cls = FindKsObjectClassByName(Trim(ReadStringFromStream(S, utf8)), true);
    if (cls != nullptr) {
      if (TFilter* existing = FindFilter(cls, name)) {
        existing->SetFilterToDefaults();
        existing->ReadInfo(S, V);
        continue;
      }
    }
    auto f = std::make_unique<TFilter>(cls, name);
    f->ReadInfo(S, V);
    if (cls != nullptr) Add(std::move(f));
  }
  PerformCircularReferenceChecks();
}

// ---------------------------------------------------------------------------------------
TFilterOrConditionRecord::~TFilterOrConditionRecord() {
  if (KsIsA<TCondition>(fMyFilterOrCondition)) TKsObject::Free(fMyFilterOrCondition);
}

void TFilterOrConditionRecord::Replace(TCriteria* next, TKsObject* ReferenceManagingObject) {
  TCriteria* old = fMyFilterOrCondition;
  if (old == next) return;
  ResubscribeReference(old, KsIsA<TFilter>(next) ? next : nullptr, ReferenceManagingObject);
  fMyFilterOrCondition = next;
  if (KsIsA<TCondition>(old)) TKsObject::Free(old);
}

void TFilterOrConditionRecord::Destroy(TKsObject* ReferenceManagingObject) { Replace(nullptr, ReferenceManagingObject); }

void TFilterOrConditionRecord::NotifyOfFree(const TKsObject* obj) {
  if (obj != nullptr && obj == fMyFilterOrCondition) fMyFilterOrCondition = nullptr;
}

std::string TFilterOrConditionRecord::GetCriteriaString(TKsObjectClass cls) const {
  if (cls == nullptr || fMyFilterOrCondition == nullptr) return {};
  if (const auto* f = KsDynCast<TFilter>(fMyFilterOrCondition)) return f->GetName(cls);
  if (const auto* c = KsDynCast<TCondition>(fMyFilterOrCondition)) return c->GetStringForStandAlone(cls);
  return {};
}

void TFilterOrConditionRecord::SetCriteriaString(TKsObjectClass cls, TKsObject* ReferenceManagingObject,
                                                 const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) {
    Replace(nullptr, ReferenceManagingObject);
    return;
  }
  if (cls == nullptr) return;
  if (TFilter* f = GlobalFilterList().FindFilter(cls, t)) {
    Replace(f, ReferenceManagingObject);
    return;
  }
  TKsOwned<TCondition> c;
  try {
    c = TCondition::ReadFromStringForStandAlone(cls, t);
  } catch (const std::exception&) {
    return;  // not a condition: nothing changes
  }
  if (c) Replace(c.release(), ReferenceManagingObject);
}

bool TFilterOrConditionRecord::CriteriaResult(const TKsObject& obj) const {
  return fMyFilterOrCondition == nullptr || fMyFilterOrCondition->MeetsCriteria(obj);
}

void TFilterOrConditionRecord::ResubscribeReference(TKsObject* oldObject, TKsObject* newObject,
                                                    TKsObject* ReferenceManagingObject) {
  if (ReferenceManagingObject == nullptr) return;
  ReferenceManagingObject->ManageReferences(oldObject, newObject);
}

void TFilterOrConditionRecord::ChooseNewCriteriaStringFromDialog(TKsObjectClass cls, TKsObject* ReferenceManagingObject,
                                                                 IKsDataModel* dataModel) {
  if (cls == nullptr) return;
  if (KsIsA<TCondition>(fMyFilterOrCondition)) {
    std::string text = GetCriteriaString(cls);
    const TFilterDialogServices& s = FilterDialogServices();
    if (s.EditConditionCriteriaString != nullptr && s.EditConditionCriteriaString(dataModel, cls, text))
      SetCriteriaString(cls, ReferenceManagingObject, text);
    return;
  }
  TFilter* chosen = KsDynCast<TFilter>(fMyFilterOrCondition);
  if (!GetAFilterOnlyTFilter(cls, dataModel, chosen)) return;
  if (chosen != nullptr && chosen->Count() == 1 && chosen->fKsObjectType == cls &&
      ShowMessageDialog("Your filter has only one condition.  Would you like to simply store the condition by itself "
                        "without linking to the filter?\r\nClick YES to store the condition.\r\nClick NO to store "
                        "a link to the filter.",
                        mtConfirmation, mbYes | mbNo, 0, mrYes, true) == mrYes) {
    SetCriteriaString(cls, ReferenceManagingObject, chosen->GetFilterCondition(0)->GetStringForStandAlone(cls));
    return;
  }
  Replace(chosen, ReferenceManagingObject);
}
