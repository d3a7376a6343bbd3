#include "objects/core/KsSupplementalData.h"

#include <algorithm>
#include <cmath>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/MapProjections.h"
#include "foundation/matrix/DenseMatrix.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectText.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/KsSupplementalAssignments.h"
#include "platform/SysUtils.h"

namespace {
constexpr std::int32_t kFirstListsVersion = 391;    // classification lists, flags, trailer
constexpr std::int32_t kFirstPositionVersion = 171;  // item presence flags and position
constexpr std::int32_t kFirstSignalVersion = 442;
constexpr std::int32_t kFirstItemTrailerVersion = 391;

std::string Key(const std::string& s) { return ks_detail::TrimUpper(s); }
std::string ItemKey(const std::string& classification, const std::string& name) {
  return Key(classification) + " " + Key(name);
}

// Lower bound of a key in a list kept in key order; found when the entry there has the key.
template <class List, class KeyOf>
auto SortedFind(const List& list, const std::string& key, KeyOf keyOf, int& insertposition) ->
    typename List::value_type::element_type* {
  const auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [&](const auto& entry, const std::string& k) { return keyOf(*entry) < k; });
  insertposition = static_cast<int>(it - list.begin());
  return it != list.end() && keyOf(**it) == key ? it->get() : nullptr;
}

void SkipTrailer(TKsRecordReader& r) {
  const std::int32_t n = r.ReadInteger();
  if (n < 0) throw EReadError("Negative length of further record bytes");
  r.Skip(n);
}

bool ValidChannel(int channel) { return channel == 1 || channel == 2; }

// Signal times live on the time-stamp grid: whole microseconds, and the zero stamp for
// anything below half a microsecond.
TKsTimeStamp SignalStamp(double seconds) {
  TKsTimeStamp ts;
  SecondsToTimeStampSafe(seconds, ts);
  return ts;
}
double SignalSeconds(double seconds) { return TimeStampToSeconds(SignalStamp(seconds)); }

constexpr TKsDataModelSignalSource kToggleOrder[] = {sdossNone, sdossMAO, sdossMAOReproduced, sdossTS};
}  // namespace

std::string SupplementalVariableName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') continue;
    static constexpr std::string_view kReplaced = "\\/:*?\"<>',|";
    out += kReplaced.find(c) == std::string_view::npos ? c : '_';
  }
  return out;
}

std::string SignalSourceCaption(TKsDataModelSignalSource source) {
  switch (source) {
    case sdossNone: return "None";
    case sdossMAO: return "Modal Analysis Input";
    case sdossTS: return "Transient Stability";
    case sdossMAOReproduced: return "Reproduced in Modal Analysis";
  }
  return {};
}

// ======================================================================================
// Classifications
TKsSupplementalClassification::TKsSupplementalClassification() { KsObjectClass = &ClassObject; }

TKsSupplementalClassification::TKsSupplementalClassification(const std::string& name, IKsDataModel* dataModel)
    : TKsSupplementalClassification() {
  theDataModel = dataModel;
  SetClassificationName(name);
}

TKsSupplementalClassification::TKsSupplementalClassification(TKsRecordReader& r, IKsDataModel* dataModel)
    : TKsSupplementalClassification() {
  theDataModel = dataModel;
  ReadEntry(r);
  for (auto& kind : ClassesInfo)
    if (kind) kind->KsObjectClass = KsObjectClass;
  SetClassificationName(r.ReadString());
  if (r.Version() < kFirstListsVersion) return;
  AssignKsDataObjectTypes.SetListFromString(r.ReadString());
  ContainKsDataObjectTypes.SetListFromString(r.ReadString());
  fDescriptionOfClass = r.ReadString();
  fAllowMultipleAssignments = r.ReadBool();
  fObjectsInheritFromStructures = r.ReadBool();
  SkipTrailer(r);
}

TKsSupplementalClassification::~TKsSupplementalClassification() {
  GlobalSupplementalData().RemoveClassificationsFromSupplementalData(this);
}

void TKsSupplementalClassification::Store(TKsRecordWriter& w) const {
  TCustomFieldDescription::Store(w);
  w.WriteString(fClassificationName);
  if (w.Version() < kFirstListsVersion) return;
  w.WriteString(AssignKsDataObjectTypes.GetListAsString());
  w.WriteString(ContainKsDataObjectTypes.GetListAsString());
  w.WriteString(fDescriptionOfClass);
  w.WriteBool(fAllowMultipleAssignments);
  w.WriteBool(fObjectsInheritFromStructures);
  w.WriteInteger(0);
}

void TKsSupplementalClassification::SetClassificationName(const std::string& name) {
  fClassificationName = ks_detail::Trim(name);
}

bool TKsSupplementalClassification::CanAssignKsObjectType(TKsObjectClass cls) const {
  if (cls == nullptr) return false;
  const auto* info = static_cast<const TKsObjectClassInfo*>(cls);
  return std::find(AssignKsDataObjectTypes.begin(), AssignKsDataObjectTypes.end(), cls) !=
             AssignKsDataObjectTypes.end() &&
         info->AutomaticSuppDataContainmentFrom() == nullptr;
}

bool TKsSupplementalClassification::CanContainKsObjectType(TKsObjectClass cls) const {
  if (cls == nullptr) return false;
  const TKsObjectClass from = static_cast<const TKsObjectClassInfo*>(cls)->AutomaticSuppDataContainmentFrom();
  return std::any_of(ContainKsDataObjectTypes.begin(), ContainKsDataObjectTypes.end(),
                     [&](TKsObjectClass c) { return c == cls || (from != nullptr && c == from); });
}

std::string TKsSupplementalClassification::whoAmI(TIDType, int) const { return fClassificationName; }

namespace {
using TClassification = TKsSupplementalClassification;
std::string DescriptionOf(const TClassification& c) { return c.fDescriptionOfClass; }
void SetDescription(TClassification& c, const std::string& text) { c.fDescriptionOfClass = ks_detail::Trim(text); }
std::string ContainOf(const TClassification& c) { return c.ContainKsDataObjectTypes.GetListAsString(); }
void SetContain(TClassification& c, const std::string& text) { c.ContainKsDataObjectTypes.SetListFromString(text); }
std::string AssignOf(const TClassification& c) { return c.AssignKsDataObjectTypes.GetListAsString(); }
void SetAssign(TClassification& c, const std::string& text) { c.AssignKsDataObjectTypes.SetListFromString(text); }

constexpr TKsFieldRow kClassificationRows[] = {
    KsProperty<&TClassification::ClassificationName>(ksfield::SDClassification, "Classification").Auth(10),
    KsProperty<&TClassification::ClassificationObjectName>(ksfield::ObjectType, "ObjectType"),
    KsProperty<&DescriptionOf, &SetDescription>(ksfield::Description, "Description").Auth(1000),
    KsField<&TClassification::fAllowMultipleAssignments>(ksfield::Multiple, "Multiple").Auth(1000),
    KsField<&TClassification::fObjectsInheritFromStructures>(ksfield::Inherit, "Inherit").Auth(1000),
    KsProperty<&ContainOf, &SetContain>(ksfield::Contain, "Contain").Auth(1000),
    KsProperty<&AssignOf, &SetAssign>(ksfield::Assign, "Assign").Auth(1000),
};
}  // namespace

// The object type's description lists the characters its name replaces.
std::string TKsSupplementalClassification::TClass::sgGetFieldDescription(TSGFieldType field,
                                                                        std::int32_t location) const {
  if (field == ksfield::ObjectType) return GetObjectFieldCaption(this, field, 0) + "\\/:*?\"<>',|";
  return TCustomFieldDescription::TClass::sgGetFieldDescription(field, location);
}

KS_CLASS_IMPL(TKsSupplementalClassification, .Name = "SupplementalClassification",
              .PrettyName = "Supplemental Classification", .Path = "Case Information", .Fields = kClassificationRows,
              .Keys = KsKeys({ksfield::SDClassification, 0}), .SuppData = false, .RowsOnly = true)

// ======================================================================================
// Items
TKsSupplementalData::TKsSupplementalData() = default;

TKsSupplementalData::TKsSupplementalData(IKsDataModel* dataModel, const std::string& name,
                                         TKsSupplementalClassification* classification, TKsSupplementalDataList* owner)
    : fOwner(owner), fclassification(classification), TheDataModel(dataModel) {
  SetName(name);
}

TKsSupplementalData::TKsSupplementalData(TKsRecordReader& r, IKsDataModel* dataModel, TKsSupplementalDataList* owner)
    : TKsDataObject(r), fOwner(owner), TheDataModel(dataModel) {
  const std::string classificationName = r.ReadString();
  SetName(r.ReadString());
  // An item names its classification; one missing from the case is created so that every
  // item keeps one.
  fclassification = GlobalSupplementalClassifications().FindByNameOrInsert(classificationName, dataModel);
  if (r.Version() >= kFirstPositionVersion) {
    const std::uint8_t flags = r.ReadByte();
    if (flags & 1) flatitude = r.ReadDouble();
    if (flags & 2) flongitude = r.ReadDouble();
    if (flags & 4) fdatum = r.ReadString();
    if ((flags & 8) && r.Version() >= kFirstSignalVersion) {
      const std::int32_t n = r.ReadCount32(9);
      for (std::int32_t c = 1; c <= n; ++c) {
        const auto source = static_cast<TKsDataModelSignalSource>(r.ReadByte());
        const std::int32_t id = r.ReadInteger();
        const std::string idText = r.ReadUTF8String();
        if (!ValidChannel(c)) continue;
        setSignalSource(c, source <= sdossMAOReproduced ? source : sdossNone);
        setSignalIDInteger(c, id);
        setSignalIDString(c, idText);
      }
    }
  }
  if (r.Version() >= kFirstItemTrailerVersion) SkipTrailer(r);
  finishStreamLoad(r, dataModel);
}

TKsSupplementalData::~TKsSupplementalData() {
  // The objects this item contains drop their assignments to it.
  std::vector<TKsObject*> objects;
  for (const auto& [obj, assignment] : ContainedObjects) objects.push_back(obj);
  ContainedObjects.clear();
  for (TKsObject* obj : objects)
    if (auto* manager = dynamic_cast<TSupplementalClassManager*>(obj->SupplementalClassManager.get()))
      manager->CleanupForDestructionOfSuppData(*this);
}

void TKsSupplementalData::StoreContainedObjects(TKsRecordWriter& w) const {
  w.WriteInteger(static_cast<std::int32_t>(ContainedObjects.size()));
  for (const auto& [obj, assignment] : ContainedObjects) w.WriteString(obj->WhoAmI(true));
}

void TKsSupplementalData::LoadContainedObjects(TKsRecordReader& r, IKsDataModel* dataModel) {
  const std::int32_t n = r.ReadCount32(r.UsesUTF8Strings() ? 4 : 2);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string text = r.ReadString();
    TKsObject* obj = dataModel ? dataModel->FindObjectFromWhoAmI(text) : nullptr;
    if (obj == nullptr || fclassification == nullptr) continue;
    TKsSuppDataList& list = TSupplementalClassManager::PrepareAssignmentList(*obj, fclassification, false);
    TSupplementalClassManager::AddAssignmentToList(list, *this, *obj);
  }
}

void TKsSupplementalData::Store(TKsRecordWriter& w) const {
  TKsDataObject::Store(w);
  w.WriteString(ClassificationName());
  w.WriteString(fname);
  if (w.Version() >= kFirstPositionVersion) {
    std::uint8_t flags = 0;
    if (LatitudeIsValid()) flags |= 1;
    if (LongitudeIsValid()) flags |= 2;
    if (!fdatum.empty()) flags |= 4;
    if (fSignalFields) flags |= 8;
    w.WriteByte(flags);
    if (flags & 1) w.WriteDouble(flatitude);
    if (flags & 2) w.WriteDouble(flongitude);
    if (flags & 4) w.WriteString(fdatum);
    if ((flags & 8) && w.Version() >= kFirstSignalVersion) {
      w.WriteInteger(2);
      for (int c = 1; c <= 2; ++c) {
        w.WriteByte(getSignalSource(c));
        w.WriteInteger(getSignalIDInteger(c));
        w.WriteUTF8String(getSignalIDString(c));
      }
    }
  }
  if (w.Version() >= kFirstItemTrailerVersion) w.WriteInteger(0);
  finishStreamStore(w);
}

void TKsSupplementalData::SetName(const std::string& name) { fname = ks_detail::Trim(name); }
std::string TKsSupplementalData::ClassificationName() const {
  return fclassification ? fclassification->ClassificationName() : std::string();
}
bool TKsSupplementalData::LatitudeIsValid() const { return IsValidLatitude(flatitude); }
bool TKsSupplementalData::LongitudeIsValid() const { return IsValidLongitude(flongitude); }

bool TKsSupplementalData::gdvGetLatLongCenter(double& latitude, double& longitude, int& nObjectChecked,
                                              int& nXYFound) const {
  nObjectChecked = 1;
  if (!LatLongIsValid()) return false;
  nXYFound = 1;
  latitude = flatitude;
  longitude = flongitude;
  return true;
}

bool TKsSupplementalData::gdvGetXYCenter(int projection, double& x, double& y, int& nObjectChecked,
                                         int& nXYFound) const {
  double lat = 0, lon = 0;
  if (!gdvGetLatLongCenter(lat, lon, nObjectChecked, nXYFound)) return false;
  return LatLonToXY(lat, lon, x, y, static_cast<TGeoProjectionType>(projection));
}

std::string TKsSupplementalData::whoAmI(TIDType, int) const { return ClassificationName() + " " + fname; }

// ---- Signals
TKsSupplementalSignalFields& TKsSupplementalData::SignalFields() {
  if (!fSignalFields) fSignalFields = std::make_unique<TKsSupplementalSignalFields>();
  return *fSignalFields;
}
TKsDataModelSignalSource TKsSupplementalData::getSignalSource(int channel) const {
  return fSignalFields && ValidChannel(channel) ? fSignalFields->fSignalSource[channel - 1] : sdossNone;
}
std::int32_t TKsSupplementalData::getSignalIDInteger(int channel) const {
  return fSignalFields && ValidChannel(channel) ? fSignalFields->fSignalIDInteger[channel - 1] : 0;
}
std::string TKsSupplementalData::getSignalIDString(int channel) const {
  return fSignalFields && ValidChannel(channel) ? fSignalFields->fSignalIDString[channel - 1] : std::string();
}
double TKsSupplementalData::getSignalValue(int index) const {
  if (!fSignalFields) return 0;
  if (ValidChannel(index)) return fSignalFields->fSignalValue[index - 1];
  if (index == 3) return fSignalFields->fSignalValue[0] - fSignalFields->fSignalValue[1];
  return 0;
}
void TKsSupplementalData::setSignalSource(int channel, TKsDataModelSignalSource source) {
  if (ValidChannel(channel)) SignalFields().fSignalSource[channel - 1] = source;
}
void TKsSupplementalData::setSignalIDInteger(int channel, std::int32_t value) {
  if (ValidChannel(channel)) SignalFields().fSignalIDInteger[channel - 1] = value;
}
void TKsSupplementalData::setSignalIDString(int channel, const std::string& value) {
  if (ValidChannel(channel)) SignalFields().fSignalIDString[channel - 1] = value;
}
void TKsSupplementalData::setSignalValue(int channel, double value) {
  if (ValidChannel(channel)) SignalFields().fSignalValue[channel - 1] = value;
}
std::string TKsSupplementalData::SignalSourceText(int channel) const {
  return ValidChannel(channel) ? SignalSourceCaption(getSignalSource(channel)) : "None";
}
void TKsSupplementalData::SignalSourceChoices(std::vector<std::string>& list) {
  for (TKsDataModelSignalSource s : kToggleOrder) list.push_back(SignalSourceCaption(s));
}
void TKsSupplementalData::SignalSourceToggleNext(int channel) {
  if (!ValidChannel(channel)) return;
  const TKsDataModelSignalSource now = getSignalSource(channel);
  const auto* it = std::find(std::begin(kToggleOrder), std::end(kToggleOrder), now);
  const std::size_t i = it == std::end(kToggleOrder) ? 0 : static_cast<std::size_t>(it - std::begin(kToggleOrder));
  setSignalSource(channel, kToggleOrder[(i + 1) % std::size(kToggleOrder)]);
}
std::string TKsSupplementalData::SignalValueText(double value) {
  if (value == 0) return "0";
  const double a = std::fabs(value);
  if (a < 1) return FloatToStrWidth(value, 10, 6);
  if (a < 100) return FloatToStrWidth(value, 10, 4);
  if (a < 10000) return FloatToStrWidth(value, 10, 2);
  return FloatToStrWidth(value, 12, 1);
}
std::string TKsSupplementalData::SignalTimeSecText() const {
  const double t = SignalTimeSec();
  return std::fabs(t) < 100000 ? FloatToStrWidth(t, 10, 3) : FloatToStrWidth(t, 12, 1);
}
std::string TKsSupplementalData::SignalTimeString() const {
  return fSignalFields ? FloatToStrWidth(SignalTimeSec(), 10, 3) : std::string();
}

// ---- Fields
namespace {
using TItem = TKsSupplementalData;
std::string LatitudeText(const TItem& d) {
  std::string text;
  return LatitudeToText(d.flatitude, true, text, 0, 1) ? text : std::string();
}
std::string LongitudeText(const TItem& d) {
  std::string text;
  return LongitudeToText(d.flongitude, true, text, 0, 1) ? text : std::string();
}
bool SetLatitudeText(TItem& d, const std::string& text) {
  return ParseLatitudeText(ks_detail::Trim(text), false, d.flatitude);
}
bool SetLongitudeText(TItem& d, const std::string& text) {
  return ParseLongitudeText(ks_detail::Trim(text), false, d.flongitude);
}
// Locations are channels from 0; the first letter names the source (a blank keeps it).
std::string SignalSourceOf(const TItem& d, std::int32_t loc) { return d.SignalSourceText(loc + 1); }
void SetSignalSource(TItem& d, std::int32_t loc, const std::string& text) {
  const std::string t = ks_detail::TrimUpper(text);
  if (t.empty()) return;
  d.setSignalSource(loc + 1, t[0] == 'M' ? sdossMAO : t[0] == 'R' ? sdossMAOReproduced : t[0] == 'T' ? sdossTS : sdossNone);
}
std::int32_t SignalIDOf(const TItem& d, std::int32_t loc) { return d.getSignalIDInteger(loc + 1); }
void SetSignalID(TItem& d, std::int32_t loc, std::int32_t id) { d.setSignalIDInteger(loc + 1, id); }
std::string SignalIDTextOf(const TItem& d, std::int32_t loc) { return d.getSignalIDString(loc + 1); }
void SetSignalIDText(TItem& d, std::int32_t loc, const std::string& id) { d.setSignalIDString(loc + 1, id); }
double SignalValueOf(const TItem& d, std::int32_t loc) { return d.getSignalValue(loc + 1); }

constexpr std::string_view kSignalSourceChoices[] = {"None", "Modal Analysis Input", "Reproduced in Modal Analysis",
                                                     "Transient Stability"};
constexpr const char* kSourceNames[] = {"SignalSource1", "SignalSource2"};
constexpr const char* kIDNames[] = {"SignalIDInteger1", "SignalIDInteger2"};
constexpr const char* kIDTextNames[] = {"SignalIDString1", "SignalIDString2"};
constexpr const char* kValueNames[] = {"SignalValue1", "SignalValue2", "SignalValue12"};

constexpr TKsFieldRow kItemRows[] = {
    KsProperty<&TItem::ClassificationName>(ksfield::SDClassification, "Classification").Auth(10),
    KsProperty<&TItem::name>(ksfield::SDName, "Name").Auth(10),
    KsField<&TItem::flatitude>(ksfield::Latitude, "Latitude").Valid<&TItem::LatitudeIsValid>().Auth(1000),
    KsField<&TItem::flongitude>(ksfield::Longitude, "Longitude").Valid<&TItem::LongitudeIsValid>().Auth(1000),
    KsProperty<&LatitudeText, &SetLatitudeText>(ksfield::LatitudeString, "LatitudeString").Auth(1000),
    KsProperty<&LongitudeText, &SetLongitudeText>(ksfield::LongitudeString, "LongitudeString").Auth(1000),
    KsField<&TItem::fdatum>(ksfield::Datum, "Datum").Auth(1000),
    KsProperty<&SignalSourceOf, &SetSignalSource>(ksfield::SDOSignalSource, nullptr)
        .LocationNames(kSourceNames)
        .Choices(kSignalSourceChoices)
        .Auth(1000),
    KsProperty<&SignalIDOf, &SetSignalID>(ksfield::SDOSignalIDInt, nullptr).LocationNames(kIDNames).Auth(1000),
    KsProperty<&SignalIDTextOf, &SetSignalIDText>(ksfield::SDOSignalIDString, nullptr)
        .LocationNames(kIDTextNames)
        .Auth(1000),
    KsProperty<&SignalValueOf>(ksfield::SDOSignalValue, nullptr).LocationNames(kValueNames),
    KsProperty<&TItem::SignalTimeSec>(ksfield::SDOSignalTimeSec, "SignalTimeSec"),
    KsProperty<&TItem::SignalTimeString>(ksfield::SDOSignalTimeString, "SignalTimeString"),
};
}  // namespace

void TKsSupplementalData::TClass::GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const {
  TKsDataObject::TClass::GetListOfCommonlyUsedFieldTypes(list);
  list.addfield(ksfield::SDClassification, 0);
  list.addfield(ksfield::SDName, 0);
}

KS_CLASS_IMPL(TKsSupplementalData, .Name = "SupplementalData", .PrettyName = "Supplemental Data",
              .Path = "Case Information", .Fields = kItemRows,
              .Keys = KsKeys({ksfield::SDClassification, 0}, {ksfield::SDName, 0}), .DataMaintainer = dmsupYes,
              .SuppData = false, .SecondaryFilters = true, .GeoView = true)

// ======================================================================================
// Lists
namespace {
std::string ClassificationKey(const TKsSupplementalClassification& c) { return Key(c.ClassificationName()); }
std::string ClassificationVarKey(const TKsSupplementalClassification& c) {
  return Key(c.ClassificationObjectName());
}
std::string DataKey(const TKsSupplementalData& d) { return ItemKey(d.ClassificationName(), d.name()); }
}  // namespace

TKsSupplementalClassification* TKsSupplementalClassificationList::item(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}
TKsSupplementalClassification* TKsSupplementalClassificationList::FindByName(const std::string& name,
                                                                            int& insertposition) const {
  return SortedFind(items_, Key(name), ClassificationKey, insertposition);
}
TKsSupplementalClassification* TKsSupplementalClassificationList::FindByVariableName(const std::string& name,
                                                                                    int& insertposition) const {
  // Variable names need not sort as the names do: a plain scan keeps the answer right.
  const std::string key = Key(name);
  for (int i = 0; i < Count(); ++i)
    if (ClassificationVarKey(*items_[static_cast<std::size_t>(i)]) == key) {
      insertposition = i;
      return items_[static_cast<std::size_t>(i)].get();
    }
  insertposition = Count();
  return nullptr;
}
TKsSupplementalClassification* TKsSupplementalClassificationList::FindByNameOrInsert(const std::string& name,
                                                                                    IKsDataModel* dataModel) {
  int pos = 0;
  if (TKsSupplementalClassification* c = FindByName(name, pos)) return c;
  return InsertSupplementalClassification(name, pos, dataModel);
}
TKsSupplementalClassification* TKsSupplementalClassificationList::InsertSupplementalClassification(
    const std::string& name, int insertposition, IKsDataModel* dataModel) {
  if (ks_detail::Trim(name).empty()) return nullptr;
  insertposition = std::clamp(insertposition, 0, Count());
  auto it = items_.insert(items_.begin() + insertposition,
                          TKsOwned<TKsSupplementalClassification>(new TKsSupplementalClassification(name, dataModel)));
  return it->get();
}
void TKsSupplementalClassificationList::RemoveByName(const std::string& name) {
  int pos = 0;
  TKsSupplementalClassification* c = FindByName(name, pos);
  if (c == nullptr) return;
  GlobalSupplementalData().RemoveClassificationsFromSupplementalData(c);
  items_.erase(items_.begin() + pos);
}
void TKsSupplementalClassificationList::Clear() {
  for (const auto& c : items_) GlobalSupplementalData().RemoveClassificationsFromSupplementalData(c.get());
  items_.clear();
}
void TKsSupplementalClassificationList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return ClassificationKey(*a) < ClassificationKey(*b); });
}
int TKsSupplementalClassificationList::ChooserIndexOf(const TKsSupplementalData& item) const {
  const std::string name = item.ClassificationName();
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)]->ClassificationName() == name) return i;
  return -1;
}

std::vector<std::string> TKsSupplementalClassificationList::Names() const {
  std::vector<std::string> names;
  for (const auto& c : items_) names.push_back(c->ClassificationName());
  return names;
}

void TKsSupplementalClassificationList::ReadBinary(TKsRecordReader& r, IKsDataModel* dataModel, bool appending,
                                                   bool keepGlobal) {
  if (!appending && !keepGlobal) Clear();
  const std::int32_t n = r.ReadCount32(r.UsesUTF8Strings() ? 9 : 5);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TKsSupplementalClassification> c(new TKsSupplementalClassification(r, dataModel));
    if (appending || keepGlobal) {
      int pos = 0;
      if (FindByName(c->ClassificationName(), pos) != nullptr) continue;
      items_.insert(items_.begin() + pos, std::move(c));
    } else {
      items_.push_back(std::move(c));
    }
  }
  Sort();
}
void TKsSupplementalClassificationList::WriteBinary(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& c : items_) c->Store(w);
}

TKsSupplementalData* TKsSupplementalDataList::item(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}
TKsSupplementalData* TKsSupplementalDataList::FindByNameAndClassificationName(const std::string& classificationName,
                                                                             const std::string& name,
                                                                             int& insertposition) const {
  return SortedFind(items_, ItemKey(classificationName, name), DataKey, insertposition);
}
TKsSupplementalData* TKsSupplementalDataList::FindByNameAndClassificationNameOrInsert(
    const std::string& classificationName, const std::string& name, IKsDataModel* dataModel) {
  int pos = 0;
  if (TKsSupplementalData* d = FindByNameAndClassificationName(classificationName, name, pos)) return d;
  return InsertSupplementalData(classificationName, name, pos, dataModel);
}
TKsSupplementalData* TKsSupplementalDataList::InsertSupplementalData(const std::string& classificationName,
                                                                    const std::string& name, int insertposition,
                                                                    IKsDataModel* dataModel) {
  if (dataModel == nullptr || ks_detail::Trim(classificationName).empty() || ks_detail::Trim(name).empty())
    return nullptr;
  TKsSupplementalClassification* c = GlobalSupplementalClassifications().FindByNameOrInsert(classificationName, dataModel);
  if (c == nullptr) return nullptr;
  insertposition = std::clamp(insertposition, 0, Count());
  auto it = items_.insert(items_.begin() + insertposition,
                          TKsOwned<TKsSupplementalData>(new TKsSupplementalData(dataModel, name, c, this)));
  return it->get();
}
void TKsSupplementalDataList::GetListOfSupplementalDataByClassificationName(std::vector<TKsSupplementalData*>& list,
                                                                           const std::string& classificationName) const {
  const std::string key = Key(classificationName);
  for (const auto& d : items_)
    if (Key(d->ClassificationName()) == key) list.push_back(d.get());
}
std::vector<std::string> TKsSupplementalDataList::NamesByClassificationName(
    const std::string& classificationName) const {
  std::vector<TKsSupplementalData*> list;
  GetListOfSupplementalDataByClassificationName(list, classificationName);
  std::vector<std::string> names;
  for (const TKsSupplementalData* d : list) names.push_back(d->name());
  return names;
}

void TKsSupplementalDataList::RemoveClassificationsFromSupplementalData(
    const TKsSupplementalClassification* classification) {
  for (int i = Count() - 1; i >= 0; --i)
    if (items_[static_cast<std::size_t>(i)]->fclassification == classification) items_.erase(items_.begin() + i);
}
void TKsSupplementalDataList::Clear() { items_.clear(); }
void TKsSupplementalDataList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) { return DataKey(*a) < DataKey(*b); });
}

void TKsSupplementalDataList::ReadBinary(TKsRecordReader& r, IKsDataModel* dataModel, bool appending,
                                         std::vector<TKsSupplementalData*>* fileItems) {
  const std::int32_t n = r.ReadCount32(r.UsesUTF8Strings() ? 8 : 4);
  for (std::int32_t i = 0; i < n; ++i) {
    TKsOwned<TKsSupplementalData> d(new TKsSupplementalData(r, dataModel, this));
    if (!appending) {
      if (fileItems) fileItems->push_back(d.get());
      items_.push_back(std::move(d));
      continue;
    }
    int pos = 0;
    if (TKsSupplementalData* existing = FindByNameAndClassificationName(d->ClassificationName(), d->name(), pos)) {
      if (fileItems) fileItems->push_back(existing);
      continue;
    }
    if (fileItems) fileItems->push_back(d.get());
    items_.insert(items_.begin() + pos, std::move(d));
  }
  Sort();
}
void TKsSupplementalDataList::WriteBinary(TKsRecordWriter& w) const {
  w.WriteInteger(Count());
  for (const auto& d : items_) d->Store(w);
}
void TKsSupplementalDataList::StoreContainedObjects(TKsRecordWriter& w) const {
  for (const auto& d : items_) d->StoreContainedObjects(w);
}
void TKsSupplementalDataList::LoadContainedObjects(TKsRecordReader& r, IKsDataModel* dataModel,
                                                   const std::vector<TKsSupplementalData*>* fileItems) {
  if (fileItems != nullptr) {
    for (TKsSupplementalData* d : *fileItems) d->LoadContainedObjects(r, dataModel);
    return;
  }
  for (const auto& d : items_) d->LoadContainedObjects(r, dataModel);
}

bool TKsSupplementalDataList::SignalHasData() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto& d) { return d->SignalHas(1) || d->SignalHas(2); });
}
int TKsSupplementalDataList::SignalCount(int channel) const {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [&](const auto& d) { return d->SignalHas(channel); }));
}
int TKsSupplementalDataList::SignalGetIndex(TSGFieldType field, std::int32_t location) {
  if (field != ksfield::SDOSignalValue) return 0;
  if (location == 0 || location == 2) return 1;
  return location == 1 ? 2 : 0;
}
bool TKsSupplementalDataList::SignalTimeIncrement(double deltaSec) {
  const bool moves =
      (deltaSec > 0 && SignalTimeSec < SignalTimeEndSec) || (deltaSec < 0 && SignalTimeSec > SignalTimeStartSec);
  SignalTimeSec = SignalSeconds(SignalTimeSec + deltaSec);
  if (SignalTimeSec > SignalTimeEndSec)
    SignalTimeSec = SignalTimeEndSec;
  else if (SignalTimeSec < SignalTimeStartSec)
    SignalTimeSec = SignalTimeStartSec;
  return moves;
}

// The process-wide lists are never destroyed: objects left in them at exit would otherwise
// be torn down after stores of the object model that their destructors use.
TKsSupplementalDataList& GlobalSupplementalData() {
  static auto* list = new TKsSupplementalDataList();
  return *list;
}
TKsSupplementalClassificationList& GlobalSupplementalClassifications() {
  static auto* list = new TKsSupplementalClassificationList();
  return *list;
}

// ======================================================================================
// Recorded signals
namespace {
IKsSignalSources*& InstalledSignalSources() { return KsObjectContext().Services.SignalSources; }
bool IsMatrixSource(TKsDataModelSignalSource s) { return s == sdossMAO || s == sdossMAOReproduced; }
}  // namespace

TKsTimeStamp TKsSupplementalDataList::SignalTime() const { return SignalStamp(SignalTimeSec); }
void TKsSupplementalDataList::SetSignalTime(const TKsTimeStamp& time) { SignalTimeSec = TimeStampToSeconds(time); }
TKsTimeStamp TKsSupplementalDataList::SignalTimeStart() const { return SignalStamp(SignalTimeStartSec); }
TKsTimeStamp TKsSupplementalDataList::SignalTimeEnd() const { return SignalStamp(SignalTimeEndSec); }
double TKsSupplementalData::SignalTimeSec() const { return fOwner ? fOwner->SignalTimeSec : 0.0; }
double TKsSupplementalData::SignalTimeStartSec() const { return fOwner ? fOwner->SignalTimeStartSec : 0.0; }

IKsSignalSources& SignalSources() {
  static IKsSignalSources none;
  return InstalledSignalSources() ? *InstalledSignalSources() : none;
}
void SetSignalSources(IKsSignalSources* sources) { InstalledSignalSources() = sources; }

// Interpolates between the two rows around the time. The matrix's own sorted lookup narrows
// its search past those rows (times 0, 1, 2 at 0.5 s settle on row 1 alone), which would
// show a step where the signal ramps.
bool SignalMatrixValueAt(const TKsFullMatrix& m, double timeSec, int column, double& value) {
  value = 0;
  const int rows = m.RowCount();
  if (rows < 1 || column < 1 || column > m.ColCount()) return false;
  if (timeSec <= m.GetValue(1, 1) || rows == 1) {
    value = m.GetValue(1, column);
    return true;
  }
  if (timeSec >= m.GetValue(rows, 1)) {
    value = m.GetValue(rows, column);
    return true;
  }
  int lo = 1, hi = rows;  // time(lo) < t < time(hi)
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (m.GetValue(mid, 1) <= timeSec ? lo : hi) = mid;
  }
  const double t0 = m.GetValue(lo, 1), t1 = m.GetValue(hi, 1);
  const double v0 = m.GetValue(lo, column), v1 = m.GetValue(hi, column);
  value = t1 > t0 ? v0 + (v1 - v0) * (timeSec - t0) / (t1 - t0) : v0;
  return true;
}

bool TKsSupplementalData::SignalGetMetrics(int channel, int& count, double& startSec, double& endSec) const {
  count = 0;
  startSec = endSec = 0;
  const TKsDataModelSignalSource source = getSignalSource(channel);
  if (IsMatrixSource(source)) {
    const TKsFullMatrix* m = SignalSources().SignalObject(TheDataModel, source);
    if (m == nullptr) return false;
    count = m->RowCount();
    if (count > 0) {
      startSec = SignalSeconds(m->GetValue(1, 1));
      endSec = SignalSeconds(m->GetValue(count, 1));
    }
    return true;
  }
  if (source == sdossTS) SignalSources().SignalObjectMetrics(TheDataModel, source, startSec, endSec, count);
  return false;
}

bool TKsSupplementalData::SignalSetTimeValue(int channel, double timeSec, double startSec,
                                             TTSMonitorValueMeaning meaning) {
  const TKsDataModelSignalSource source = getSignalSource(channel);
  if (!IsMatrixSource(source)) return false;
  const TKsFullMatrix* m = SignalSources().SignalObject(TheDataModel, source);
  const std::int32_t k = getSignalIDInteger(channel);
  if (m == nullptr || k <= 0 || k >= m->ColCount()) return false;
  double v = 0;
  const bool found = SignalMatrixValueAt(*m, timeSec, k + 1, v);
  if (found) setSignalValue(channel, v);
  if (meaning == tsmvmActual) return found;
  double s = 0;
  if (!SignalMatrixValueAt(*m, startSec, k + 1, s)) return false;
  const bool usable = std::fabs(s) > 0.000001;
  switch (meaning) {
    case tsmvmPercent:
      if (usable) setSignalValue(channel, v / s * 100);
      break;
    case tsmvmActualDeviation:
      setSignalValue(channel, v - s);
      break;
    case tsmvmPercentDeviation:
      if (usable) setSignalValue(channel, (v - s) / s * 100);
      break;
    default:
      break;
  }
  return true;
}

void TKsSupplementalData::SignalSetTimeValues(double timeSec, double startSec, TTSMonitorValueMeaning meaning) {
  SignalSetTimeValue(1, timeSec, startSec, meaning);
  SignalSetTimeValue(2, timeSec, startSec, meaning);
}

bool TKsSupplementalDataList::SignalGetMetrics(int channel, int& count, double& startSec, double& endSec) {
  bool any = false;
  count = 0;
  startSec = endSec = 0;
  for (const auto& d : items_) {
    int c = 0;
    double s = 0, e = 0;
    if (!d->SignalGetMetrics(channel, c, s, e)) continue;
    if (!any) {
      count = c, startSec = s, endSec = e;
      any = true;
      continue;
    }
    count = std::max(count, c);
    startSec = std::min(startSec, s);
    endSec = std::max(endSec, e);
  }
  SignalTimeStartSec = startSec;
  SignalTimeEndSec = endSec;
  return any;
}

void TKsSupplementalDataList::SignalSetTimeValues(const TKsTimeStamp& time, TTSMonitorValueMeaning meaning,
                                                  bool contour) {
  SignalSetTimeValues(TimeStampToSeconds(time), meaning, contour);
}

void TKsSupplementalDataList::SignalSetTimeValues(double timeSec, TTSMonitorValueMeaning meaning, bool contour) {
  SignalTimeSec = SignalSeconds(timeSec);
  timeSec = SignalTimeSec;
  for (const auto& d : items_) d->SignalSetTimeValues(timeSec, SignalTimeStartSec, meaning);
  if (!contour || SignalContourSGFieldType != ksfield::SDOSignalValue) return;
  if (SignalContourBusLoc < 0 || SignalContourBusLoc > 2) return;
  for (const auto& d : items_) d->SetSpecialContourValue(static_cast<float>(d->getSignalValue(SignalContourBusLoc + 1)));
}
