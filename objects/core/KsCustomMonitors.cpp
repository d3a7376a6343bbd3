#include "objects/core/KsCustomMonitors.h"

#include <algorithm>
#include <cmath>

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Locale.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {



constexpr std::string_view kActionTexts[] = {"Log Violation Only (Default)", "Trip (Open) Device", "Abort Simulation"};
constexpr std::string_view kMeaningChoices[] = {"Actual Chance", "Percent Change"};
constexpr const char* kNotEnabled = "Custom monitor is not enabled";

std::string TrimUpper(const std::string& s) { return UpperCase(Trim(s)); }

char FirstUpper(const std::string& s) {
  const std::string t = Trim(s);
  return t.empty() ? '\0' : AsciiUpper(t[0]);
}

// Reals in general form: at most 15 significant digits, the user's decimal separator.
std::string GeneralText(double v) {
  if (!std::isfinite(v)) return FloatToStrWidth(v, 0, 0);
  const char sep = UserFormatSettings().DecimalSeparator;
  std::string s = detail::FormatFixed(v, 15, 15, sep);
  if (s.find(sep) != std::string::npos && s.find_first_of("eE") == std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == sep) s.pop_back();
  }
  return s == "-0" ? std::string("0") : s;
}

const TKsObjectClassInfo* ClassInfo(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }

bool IsTripOrAbort(std::uint8_t action) { return action == 1 || action == 2; }

// Lowest size of a monitor record: three empty texts and the fixed bytes of items 4 to 10.
constexpr std::int64_t kMinRecordSize = 3 * 2 + 2 + 4 + 1 + 1 + 1;

}  // namespace


// ---- Fields: each reads and writes the monitor through the accessors below; a text the
// field cannot take (an unknown class, object, field or filter) is refused.
struct TMonitorFields {
  using M = TBasicCustomMonitor;
  static std::string ObjectType(const M& m) {
    return m.fTheObjectType != nullptr ? ClassInfo(m.fTheObjectType)->objectName() : std::string();
  }
  static bool SetObjectType(M& m, const std::string& text) {
    TKsObjectClass cls = FindKsObjectClassByName(Trim(text), false);
    if (cls == nullptr) return false;
    if (cls != m.fTheObjectType) {
      m.fTheField = 0;
      m.fTheBusloc = 0;
    }
    m.fTheObjectType = cls;
    m.ApplyClassRule(cls);
    return true;
  }
  static std::string Object(const M& m) {
    return m.fTheObject != nullptr ? m.fTheObject->WhoAmIByKeyFieldStatus(KsSettings().KeyIdentifierTypeForWriting)
                                   : std::string();
  }
  static bool SetObject(M& m, const std::string& text) {
    TKsObject* obj = m.TheDataModel != nullptr ? m.TheDataModel->FindObjectFromSimpleString(Trim(text)) : nullptr;
    if (obj == nullptr) return false;
    if (m.fTheObject != nullptr && obj->ClassType() != m.fTheObject->ClassType()) {
      m.fTheField = 0;
      m.fTheBusloc = 0;
    }
    m.SetTheObject(obj);
    m.fTheObjectType = obj->ClassType();
    m.ApplyClassRule(m.fTheObjectType);
    return true;
  }
  static bool SetVariable(M& m, const std::string& text) {
    if (m.fTheObjectType == nullptr) return false;
    TSGFieldType f = 0;
    std::int32_t loc = 0;
    if (!ParseFieldVariableNameForClass(m.fTheObjectType, Trim(text), f, loc, nullptr)) return false;
    std::int32_t maxLoc = 0;
    if (ClassInfo(m.fTheObjectType)->SGGetFieldAvail(f, loc, maxLoc, m.TheDataModel).empty()) return false;
    TSGFieldTypeType kind = sgFieldTypeUseDefault;
    std::string units;
    GetVariableNameManager().TryGetVariableTypeUnits(m.fTheObjectType, TSGFieldTypeRec{f, loc}, kind, units);
    if (kind != SGFieldTypeSingle && kind != SGFieldTypeInteger && kind != SGFieldTypeString) return false;
    m.fTheField = f;
    m.fTheBusloc = loc;
    return true;
  }
  // Locations 0 pre-filter, 1 post-filter, 2 tripping filter; a blank text removes it.
  static std::string Filter(const M& m, std::int32_t loc) {
    return m.FilterText(loc == 0 ? m.fPreFilter : (loc == 1 ? m.fPostFilter : m.fTrippingFilter));
  }
  static bool SetFilter(M& m, std::int32_t loc, const std::string& text) {
    TKsObject*& ref = m.FilterRef(loc);
    if (Trim(text).empty()) {
      m.SetRef(ref, nullptr);
      return true;
    }
    TKsObject* filter = nullptr;
    if (!m.ResolveFilter(text, filter)) return false;
    m.SetRef(ref, filter);
    return true;
  }
  static std::string Meaning(const M& m) {
    return m.theMeaningType == tsmvmActualDeviation ? "Actual"
                                                    : (m.theMeaningType == tsmvmPercentDeviation ? "Percent" : "");
  }
  static bool SetMeaning(M& m, const std::string& text) {
    const char c = FirstUpper(text);
    if (c != 'A' && c != 'P') return false;
    m.theMeaningType = c == 'A' ? tsmvmActualDeviation : tsmvmPercentDeviation;
    return true;
  }
  // Locations 0 increase, 1 decrease.
  static bool UseMinChange(const M& m, std::int32_t loc) {
    return loc == 0 ? m.fNeverReportIncLessThan : m.fNeverReportDecLessThan;
  }
  static void SetUseMinChange(M& m, std::int32_t loc, bool v) {
    (loc == 0 ? m.fNeverReportIncLessThan : m.fNeverReportDecLessThan) = v;
  }
  static double MinChange(const M& m, std::int32_t loc) { return loc == 0 ? m.fIncreaseValue : m.fDecreaseValue; }
  static void SetMinChange(M& m, std::int32_t loc, double v) { (loc == 0 ? m.fIncreaseValue : m.fDecreaseValue) = v; }
  static bool SetName(M& m, const std::string& text) { return m.Rename(text); }
  static std::string Categories(const M& m) { return m.fCategoryList.CategoriesAsCSVString(); }
  static void SetCategories(M& m, const std::string& text) { m.fCategoryList.SetCategoriesAsCSVString(Trim(text)); }
  // The action by its text; a text is read by its first letter (Log, Trip, Abort).
  static std::string Action(const M& m) {
    return m.fActiontoTake < std::size(kActionTexts) ? std::string(kActionTexts[m.fActiontoTake]) : std::string();
  }
  static bool SetAction(M& m, const std::string& text) {
    const char c = FirstUpper(text);
    if (c != 'L' && c != 'T' && c != 'A') return false;
    m.fActiontoTake = c == 'L' ? 0 : (c == 'T' ? 1 : 2);
    return true;
  }
};

namespace {
using F = TMonitorFields;
using M = TBasicCustomMonitor;
// Reals in the general form, whatever width is asked.
std::string GeneralNumberText(double v, int, int) { return GeneralText(v); }

constexpr const char* kMinChangeNames[] = {"MinIncrease", "MinDecrease"};
constexpr const char* kFilterNames[] = {"FilterPre", "FilterPost", "TrippingFilter"};
constexpr const char* kUseMinChangeNames[] = {"UseMinIncrease", "UseMinDecrease"};

constexpr TKsFieldRow kMonitorRows[] = {
    KsProperty<&F::MinChange, &F::SetMinChange>(ksfield::LimViolValue, nullptr)
        .LocationNames(kMinChangeNames)
        .NumberText(&GeneralNumberText)
        .PresentOnBadText()
        .Auth(1000),
    KsProperty<&F::ObjectType, &F::SetObjectType>(ksfield::ObjectType, "ObjectType").Auth(10),
    KsProperty<&F::Object, &F::SetObject>(ksfield::WhoAmI, "Object").Auth(10),
    KsProperty<&M::GetVariableName, &F::SetVariable>(ksfield::VariableName, "ObjectField").Auth(1000),
    KsProperty<&F::Filter, &F::SetFilter>(ksfield::FilterName, nullptr).LocationNames(kFilterNames).Auth(1000).Blanks(),
    KsProperty<&F::Meaning, &F::SetMeaning>(ksfield::UnitsType, "ValueMeaning").Auth(1000),
    KsProperty<&M::Enabled, &M::SetEnabled>(ksfield::Enabled, "Enabled").Auth(1000),
    KsProperty<&F::UseMinChange, &F::SetUseMinChange>(ksfield::Active, nullptr)
        .LocationNames(kUseMinChangeNames)
        .Auth(1000),
    KsProperty<&M::Name, &F::SetName>(ksfield::CustomMonitorName, "Name").Auth(1000),
    KsProperty<&F::Categories, &F::SetCategories>(ksfield::Category, "Category").Auth(1000).Blanks(),
    KsProperty<&F::Action, &F::SetAction>(ksfield::Action, "ActionToTake").Choices(kActionTexts).Auth(1000),
    KsProperty<&M::MaximumTimeDelayToConsider, &M::SetMaximumTimeDelayToConsider>(ksfield::TimeDelay,
                                                                                   "MaxTimeDelayToConsider")
        .NumberText(&GeneralNumberText)
        .Auth(1000),
};

// The order auxiliary files write the fields in.
constexpr TSGFieldTypeRec kFileOrder[] = {
    {ksfield::CustomMonitorName, 0}, {ksfield::Enabled, 0},     {ksfield::Category, 0},     {ksfield::ObjectType, 0},
    {ksfield::WhoAmI, 0},            {ksfield::VariableName, 0}, {ksfield::FilterName, 0},   {ksfield::FilterName, 1},
    {ksfield::Active, 0},            {ksfield::LimViolValue, 0}, {ksfield::Active, 1},       {ksfield::LimViolValue, 1},
    {ksfield::UnitsType, 0},         {ksfield::FilterName, 2},   {ksfield::Action, 0},       {ksfield::TimeDelay, 0},
};
}  // namespace

KS_CLASS_IMPL(TBasicCustomMonitor, .Fields = kMonitorRows, .Keys = KsKeys({ksfield::CustomMonitorName, 0}),
              .SecondaryKeys = KsKeys({ksfield::CustomMonitorName, 0}))

IKsCustomMonitorServices& CustomMonitorServices() {
  static IKsCustomMonitorServices fallback;
  return KsObjectContext().Services.CustomMonitors != nullptr ? *KsObjectContext().Services.CustomMonitors : fallback;
}
void SetCustomMonitorServices(IKsCustomMonitorServices* services) { KsObjectContext().Services.CustomMonitors = services; }

bool GetDeviceWhoAmIFromString(const std::string& text, std::string& identifier) {
  const std::string prefix = KsDeviceFilterPrefix;
  identifier.clear();
  if (text.size() < prefix.size() || !SameText(text.substr(0, prefix.size()), prefix)) return false;
  identifier = Trim(text.substr(prefix.size()));
  return true;
}

// ---------------------------------------------------------------------------------------
std::string TCategoryMonitorList::CategoriesAsCSVString() const {
  std::string out;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const std::string& item = Items[i];
    if (i > 0) out.push_back(',');
    const bool quote = item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
                         return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
                       });
    if (!quote) {
      out += item;
      continue;
    }
    out.push_back('"');
    for (char c : item) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  }
  return out;
}

void TCategoryMonitorList::SetCategoriesAsCSVString(const std::string& text) {
  std::vector<std::string> items;
  std::size_t p = 0;
  const std::size_t n = text.size();
  auto blank = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) <= ' '; };
  while (p < n) {
    while (p < n && blank(p)) ++p;
    if (p >= n) break;
    std::string item;
    if (text[p] == '"') {
      for (++p; p < n; ++p) {
        if (text[p] != '"') {
          item.push_back(text[p]);
        } else if (p + 1 < n && text[p + 1] == '"') {
          item.push_back('"');
          ++p;
        } else {
          ++p;
          break;
        }
      }
    } else {
      while (p < n && text[p] != ',' && !blank(p)) item.push_back(text[p++]);
    }
    // An empty item names no category.
    if (!item.empty()) items.push_back(std::move(item));
    while (p < n && blank(p)) ++p;
    if (p < n && text[p] == ',') ++p;
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  items.erase(std::unique(items.begin(), items.end(),
                          [](const std::string& a, const std::string& b) { return SameText(a, b); }),
              items.end());
  Items = std::move(items);
}

bool TCategoryMonitorList::HaveCommonCategory(const TCategoryMonitorList& OtherList) const {
  for (const std::string& a : Items) {
    const std::string key = TrimUpper(a);
    for (const std::string& b : OtherList.Items)
      if (key == TrimUpper(b)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
void TBasicCustomMonitor::TClass::addFileFormatFields(TSGFieldList& fieldList) const {
  for (const TSGFieldTypeRec& f : kFileOrder) fieldList.addfield(f.TheField, f.busloc);
}

std::unique_ptr<TSGFieldList> TBasicCustomMonitor::TClass::PriorityFields(const TSGFieldList& pasteFields,
                                                                          TAuxDataKeyTypes keyType) const {
  auto list = TKsObject::TClass::PriorityFields(pasteFields, keyType);
  list->addfield(ksfield::ObjectType, 0);
  list->addfield(ksfield::WhoAmI, 0);
  return list;
}

TBasicCustomMonitor::TBasicCustomMonitor(const std::string& TheName, IKsDataModel* tTheDataModel)
    : TheDataModel(tTheDataModel), fName(TheName) {}

TBasicCustomMonitor::~TBasicCustomMonitor() { ReleaseReferences(); }

void TBasicCustomMonitor::SetRef(TKsObject*& ref, TKsObject* obj) {
  if (ref == obj) return;
  TKsObject* old = ref;
  ref = obj;
  // One subscription per referenced object, however many fields refer to it.
  auto held = [this](const TKsObject* o) {
    return o != nullptr && (o == fTheObject || o == fPreFilter || o == fPostFilter || o == fTrippingFilter);
  };
  if (old != nullptr && !held(old)) ManageReferences(old, nullptr);
  if (obj != nullptr) {
    int count = 0;
    for (const TKsObject* o : {fTheObject, fPreFilter, fPostFilter, fTrippingFilter}) count += o == obj ? 1 : 0;
    if (count == 1) ManageReferences(nullptr, obj);
  }
}

void TBasicCustomMonitor::ReleaseReferences() {
  SetTheObject(nullptr);
  SetPreFilter(nullptr);
  SetPostFilter(nullptr);
  SetTrippingFilter(nullptr);
}

void TBasicCustomMonitor::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TKsObject::ObjectNotify(notifier, notification);
  if (notification != ntFree || notifier == nullptr) return;
  // Never call into the notifier: only forget it.
  for (TKsObject** ref : {&fTheObject, &fPreFilter, &fPostFilter, &fTrippingFilter})
    if (*ref == notifier) *ref = nullptr;
  if (MyObjectCache && std::find(MyObjectCache->begin(), MyObjectCache->end(), notifier) != MyObjectCache->end()) {
    // The cached values no longer match live objects; the next reference pass rebuilds them.
    MyObjectCache->clear();
    if (MyReferenceStateValue) MyReferenceStateValue->Clear();
    if (MyPresentStateValue) MyPresentStateValue->Clear();
    if (ObjectMeetsPostFilter) ObjectMeetsPostFilter->Clear();
  }
}

TKsObject*& TBasicCustomMonitor::FilterRef(std::int32_t location) {
  return location == 0 ? fPreFilter : (location == 1 ? fPostFilter : fTrippingFilter);
}

std::string TBasicCustomMonitor::FilterText(const TKsObject* filter) const {
  if (filter == nullptr) return {};
  if (dynamic_cast<const TCriteria*>(filter) != nullptr)
    return CustomMonitorServices().FilterName(*filter, fTheObjectType);
  return std::string(KsDeviceFilterPrefix) + filter->WhoAmIByKeyFieldStatus(KsSettings().KeyIdentifierTypeForWriting);
}

bool TBasicCustomMonitor::ResolveFilter(const std::string& text, TKsObject*& filter) const {
  std::string identifier;
  if (GetDeviceWhoAmIFromString(text, identifier)) {
    filter = TheDataModel != nullptr ? TheDataModel->FindObjectFromSimpleString(identifier) : nullptr;
  } else {
    filter = CustomMonitorServices().FindFilter(fTheObjectType, Trim(text));
  }
  return filter != nullptr;
}

std::string TBasicCustomMonitor::GetVariableName() const {
  return fTheObjectType != nullptr ? GetFieldVariableNameOfClass(fTheObjectType, fTheField, fTheBusloc) : std::string();
}

// ---- Fields
void TBasicCustomMonitor::ApplyClassRule(TKsObjectClass cls) {
  if (cls != nullptr && ClassInfo(cls)->OnlyAllowMonitoringSelfForCustomMonitor()) SetTheObject(nullptr);
}

bool TBasicCustomMonitor::Rename(const std::string& text) {
  const std::string name = Trim(text);
  if (name.empty()) return false;
  if (UpperCase(name) == TrimUpper(fName)) {
    fName = name;
    return true;
  }
  TCustomMonitorList* list = CustomMonitorServices().CustomMonitorList(TheDataModel);
  if (list != nullptr) {
    int index = 0;
    TBasicCustomMonitor* other = list->FindCustomMonitorByNameWithIndex(name, index);
    if (other != nullptr && other != this) {
      if (KsSettings().ShowPutDataMessages)
        ShowMessageDialog("A Custom Monitor with the name " + name + " already exists.", mtInformation, mbOK, 0, mrOk,
                          true);
      return false;
    }
  }
  fName = name;
  if (list != nullptr) list->Sort();
  return true;
}

std::int8_t TBasicCustomMonitor::GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                                 std::string& explanation) const {
  if (!fEnabled) {
    explanation = kNotEnabled;
    return 0;
  }
  return TKsObject::GetFieldEnabled(context, field, location, explanation);
}

bool TBasicCustomMonitor::ToggleAllow(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::FilterName) return location >= 0 && location <= 2;
  if (field == ksfield::UnitsType) return location == 0;
  return TKsObject::ToggleAllow(field, location);
}

void TBasicCustomMonitor::ToggleChoices(TSGFieldType field, std::int32_t location,
                                        std::vector<std::string>& list) const {
  if (field == ksfield::UnitsType) {
    list.clear();
    for (std::string_view c : kMeaningChoices) list.emplace_back(c);
    return;
  }
  TKsObject::ToggleChoices(field, location, list);
}

void TBasicCustomMonitor::ToggleToNext(TSGFieldType field, std::int32_t location) {
  if (field == ksfield::FilterName) {
    if (location < 0 || location > 2) return;
    TKsObject* choice = FilterRef(location);
    CustomMonitorServices().ChooseFilter(fTheObjectType, TheDataModel, field, location, choice);
    SetRef(FilterRef(location), choice);
    return;
  }
  if (field == ksfield::UnitsType) {
    if (theMeaningType == tsmvmActualDeviation)
      theMeaningType = tsmvmPercentDeviation;
    else if (theMeaningType == tsmvmPercentDeviation)
      theMeaningType = tsmvmActualDeviation;
    return;
  }
  TKsObject::ToggleToNext(field, location);
}

// ---- Passes
void TBasicCustomMonitor::BuildObjectCacheAndGetReferenceStateValues() {
  if (MyReferenceStateValue) MyReferenceStateValue->Clear();
  if (!fEnabled) {
    if (MyObjectCache) MyObjectCache->clear();
    return;
  }
  if (fTheObject != nullptr) {
    if (!MyObjectCache) MyObjectCache = std::make_unique<std::vector<TKsObject*>>();
    MyObjectCache->clear();
    if (fPreFilter == nullptr || fTheObject->MeetsFilter(fPreFilter)) MyObjectCache->push_back(fTheObject);
  } else {
    MyObjectCache = std::make_unique<std::vector<TKsObject*>>(
        fTheObjectType != nullptr ? CustomMonitorServices().GetListOf(TheDataModel, fTheObjectType, fPreFilter)
                                  : std::vector<TKsObject*>());
  }
  const int n = static_cast<int>(MyObjectCache->size());
  if (n == 0) return;
  if (!MyReferenceStateValue) MyReferenceStateValue = std::make_unique<TKsDVector>(n, true);
  for (int i = 1; i <= n; ++i) {
    const TKsObject* obj = (*MyObjectCache)[static_cast<std::size_t>(i - 1)];
    bool valid = false;
    MyReferenceStateValue->Put(i, obj->SGGetValue(fTheField, fTheBusloc, obj->GetOutputType(), valid));
  }
}

void TBasicCustomMonitor::CheckPostFilterAndGetPresentStateValues() {
  fPostFilterisTrippingFilter = false;
  if (MyPresentStateValue) MyPresentStateValue->Clear();
  if (ObjectMeetsPostFilter) ObjectMeetsPostFilter->Clear();
  if (!MyObjectCache || MyObjectCache->empty()) return;
  const int n = static_cast<int>(MyObjectCache->size());
  if (!MyPresentStateValue) MyPresentStateValue = std::make_unique<TKsDVector>(n, true);
  if (!ObjectMeetsPostFilter) ObjectMeetsPostFilter = std::make_unique<TKsBVector>(n, true);
  const bool useTrip = fTrippingFilter != nullptr && IsTripOrAbort(fActiontoTake) && fCanUseTripFilter;
  if (useTrip) fPostFilterisTrippingFilter = true;
  const TKsObject* filter = useTrip ? fTrippingFilter : fPostFilter;
  for (int i = 1; i <= n; ++i) {
    const TKsObject* obj = (*MyObjectCache)[static_cast<std::size_t>(i - 1)];
    const bool meets = filter == nullptr || obj->MeetsFilter(filter);
    ObjectMeetsPostFilter->Put(i, meets);
    bool valid = false;
    MyPresentStateValue->Put(i, meets ? obj->SGGetValue(fTheField, fTheBusloc, obj->GetOutputType(), valid) : 0.0);
  }
}

bool TBasicCustomMonitor::ShouldReportFromViolationChangeCriteria(int idx) const {
  const double reference = MyReferenceStateValue ? MyReferenceStateValue->Get(idx) : 0.0;
  const double present = MyPresentStateValue ? MyPresentStateValue->Get(idx) : 0.0;
  double x = present - reference;
  if (theMeaningType == tsmvmPercentDeviation) {
    // No change against a zero reference is no change; any other change against it is an
    // infinite percentage of the same sign.
    x = (reference == 0 && x == 0) ? 0.0 : x / reference * 100;
  }
  // A change that is not a number cannot be measured against the minimums: report it.
  if (std::isnan(x)) return true;
  bool suppressed = false;
  if (fNeverReportIncLessThan && (!fNeverReportDecLessThan || x >= 0) && !(x > fIncreaseValue)) suppressed = true;
  if (fNeverReportDecLessThan && (!fNeverReportIncLessThan || x <= 0) && !(-x > fDecreaseValue)) suppressed = true;
  return !suppressed;
}

void TBasicCustomMonitor::SetUseofTripFiltertoFalse() {
  if (fPostFilterisTrippingFilter) fCanUseTripFilter = false;
}

void TBasicCustomMonitor::RemoveFilterReferences() {
  TKsObject* removing = CustomMonitorServices().RemovingFilter();
  if (removing == nullptr) return;
  for (TKsObject** ref : {&fPreFilter, &fPostFilter, &fTrippingFilter})
    if (*ref == removing) SetRef(*ref, nullptr);
}

void TBasicCustomMonitor::Assign(const TKsObject& Source) {
  const auto* src = KsDynCast<TBasicCustomMonitor>(&Source);
  if (src == nullptr || src == this) return;
  fName = src->fName;
  fTheObjectType = src->fTheObjectType;
  SetTheObject(src->fTheObject);
  fTheField = src->fTheField;
  fTheBusloc = src->fTheBusloc;
  SetPreFilter(src->fPreFilter);
  SetPostFilter(src->fPostFilter);
  SetTrippingFilter(src->fTrippingFilter);
  fEnabled = src->fEnabled;
  fCategoryList.SetCategoriesAsCSVString(src->fCategoryList.CategoriesAsCSVString());
  fNeverReportIncLessThan = src->fNeverReportIncLessThan;
  fNeverReportDecLessThan = src->fNeverReportDecLessThan;
  fIncreaseValue = src->fIncreaseValue;
  fDecreaseValue = src->fDecreaseValue;
  theMeaningType = src->theMeaningType;
  fActiontoTake = src->fActiontoTake;
  fMaximumTimeDelayToConsider = src->fMaximumTimeDelayToConsider;
  fCanUseTripFilter = src->fCanUseTripFilter;
  fPostFilterisTrippingFilter = src->fPostFilterisTrippingFilter;
}

// ---- Case file
void TBasicCustomMonitor::Store(TStream& S, std::int32_t TheVersion) const {
  TKsRecordWriter w(S, TheVersion);
  w.WriteString(fName);
  w.WriteString(fTheObjectType != nullptr ? ClassInfo(fTheObjectType)->objectName() : std::string());
  w.WriteString(fTheObject != nullptr ? fTheObject->WhoAmISimpleString() : std::string());
  w.WriteWord(fTheField);
  w.WriteInteger(fTheBusloc);
  const std::string pre = FilterText(fPreFilter);
  const std::string post = FilterText(fPostFilter);
  std::uint8_t flags = 0;
  if (fPreFilter != nullptr) flags |= 1;
  if (fPostFilter != nullptr) flags |= 2;
  w.WriteByte(flags);
  if (fPreFilter != nullptr) w.WriteString(pre);
  if (fPostFilter != nullptr) w.WriteString(post);
  w.WriteBool(fEnabled);
  w.WriteByte(0);
  if (TheVersion > 331) {
    w.WriteBool(fNeverReportIncLessThan);
    w.WriteBool(fNeverReportDecLessThan);
    w.WriteDouble(fIncreaseValue);
    w.WriteDouble(fDecreaseValue);
    w.WriteByte(theMeaningType);
  }
  if (TheVersion > 299) {
    const std::string categories = fCategoryList.CategoriesAsCSVString();
    const std::string trip = FilterText(fTrippingFilter);
    std::int64_t size = 10 + 4 + static_cast<std::int64_t>(categories.size());
    if (fTrippingFilter != nullptr) size += 4 + static_cast<std::int64_t>(trip.size());
    w.WriteInteger(static_cast<std::int32_t>(size));
    w.WriteUTF8String(categories);
    w.WriteByte(fActiontoTake);
    w.WriteDouble(fMaximumTimeDelayToConsider);
    w.WriteByte(fTrippingFilter != nullptr ? 1 : 0);
    if (fTrippingFilter != nullptr) w.WriteUTF8String(trip);
  }
}

TKsOwned<TBasicCustomMonitor> TBasicCustomMonitor::Load(TStream& S, std::int32_t TheVersion,
                                                        IKsDataModel* tTheDataModel) {
  TKsRecordReader r(S, TheVersion);
  TKsOwned<TBasicCustomMonitor> m(new TBasicCustomMonitor(std::string(), tTheDataModel));
  m->fName = r.ReadString();
  m->fTheObjectType = FindKsObjectClassByName(r.ReadString(), false);
  const std::string identifier = r.ReadString();
  if (!Trim(identifier).empty() && tTheDataModel != nullptr)
    m->SetTheObject(tTheDataModel->FindObjectFromSimpleString(identifier));
  m->fTheField = r.ReadWord();
  m->fTheBusloc = r.ReadInteger();
  const std::uint8_t flags = r.ReadByte();
  // Names that resolve to nothing leave the reference empty.
  auto readFilter = [&](TKsObject*& ref, const std::string& text) {
    TKsObject* filter = nullptr;
    m->ResolveFilter(text, filter);
    m->SetRef(ref, filter);
  };
  if (KsBit(flags, 1)) readFilter(m->fPreFilter, r.ReadString());
  if (KsBit(flags, 2)) readFilter(m->fPostFilter, r.ReadString());
  m->fEnabled = r.ReadBool();
  r.ReadByte();  // reserved
  if (TheVersion > 331) {
    m->fNeverReportIncLessThan = r.ReadBool();
    m->fNeverReportDecLessThan = r.ReadBool();
    m->fIncreaseValue = r.ReadDouble();
    m->fDecreaseValue = r.ReadDouble();
    const std::uint8_t meaning = r.ReadByte();
    m->theMeaningType = meaning <= tsmvmDerivative ? static_cast<TTSMonitorValueMeaning>(meaning) : tsmvmActualDeviation;
  }
  if (TheVersion > 299) {
    std::int64_t n = r.ReadInteger();
    if (n < 0 || n > r.Remaining()) throw EReadError("Custom monitor record size is out of range");
    const std::int64_t blockStart = r.Remaining();
    auto used = [&] { return blockStart - r.Remaining(); };
    if (n - used() > 0) {
      m->fCategoryList.SetCategoriesAsCSVString(r.ReadUTF8String());
      if (n - used() > 0) m->fActiontoTake = r.ReadByte();
    }
    if (n - used() >= 8) m->fMaximumTimeDelayToConsider = r.ReadDouble();
    if (n - used() > 0) {
      const std::uint8_t tripFlags = r.ReadByte();
      if (KsBit(tripFlags, 1)) readFilter(m->fTrippingFilter, r.ReadUTF8String());
    }
    // The items must lie within the announced block.
    if (used() > n) throw EReadError("Custom monitor record is longer than its size");
    r.Skip(n - used());
  }
  m->fCanUseTripFilter = true;
  m->fPostFilterisTrippingFilter = false;
  return m;
}

// ---------------------------------------------------------------------------------------
TBasicCustomMonitor* TCustomMonitorList::Item(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return items_[static_cast<std::size_t>(index)].get();
}

TBasicCustomMonitor* TCustomMonitorList::FindCustomMonitorByNameWithIndex(const std::string& TheName,
                                                                          int& TheIndex) const {
  const std::string key = TrimUpper(TheName);
  int lo = 0, hi = Count() - 1;
  TheIndex = 0;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const std::string name = TrimUpper(items_[static_cast<std::size_t>(mid)]->Name());
    if (key == name) {
      TheIndex = mid;
      return items_[static_cast<std::size_t>(mid)].get();
    }
    if (key < name)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  TheIndex = lo;
  return nullptr;
}

void TCustomMonitorList::InsertCustomMonitor(TKsOwned<TBasicCustomMonitor> TheMonitor, int TheIndex) {
  if (TheMonitor == nullptr) return;
  TheIndex = std::clamp(TheIndex, 0, Count());
  items_.insert(items_.begin() + TheIndex, std::move(TheMonitor));
}

void TCustomMonitorList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    return TrimUpper(a->Name()) < TrimUpper(b->Name());
  });
}

void TCustomMonitorList::BuildObjectCacheAndGetReferenceStateValues() {
  for (auto& m : items_) m->BuildObjectCacheAndGetReferenceStateValues();
}
void TCustomMonitorList::CheckPostFilterAndGetPresentStateValues() {
  for (auto& m : items_) m->CheckPostFilterAndGetPresentStateValues();
}
void TCustomMonitorList::RemoveFilterReferences() {
  for (auto& m : items_) m->RemoveFilterReferences();
}

void TCustomMonitorList::WriteInfo(TStream& S, std::int32_t theVersion) const {
  for (const auto& m : items_) m->Store(S, theVersion);
}

void TCustomMonitorList::ReadInfo(TStream& S, std::int32_t theVersion, IKsDataModel* dataModel) {
  TKsRecordReader r(S, theVersion);
  const std::int32_t count = r.ReadCount32(kMinRecordSize);
  for (std::int32_t k = 0; k < count; ++k) {
    TKsOwned<TBasicCustomMonitor> m = TBasicCustomMonitor::Load(S, theVersion, dataModel);
    int index = 0;
    if (FindCustomMonitorByNameWithIndex(m->Name(), index) != nullptr)
      items_[static_cast<std::size_t>(index)] = std::move(m);
    else
      items_.insert(items_.begin() + index, std::move(m));
  }
}

void AddObjectModelGridLayouts(IKsStringGridCustStore& store) {
  IKsSupplementalServices& supp = SupplementalServices();
  store.AddStringGridCust("SupplementalData", 360, supp.SupplementalDataClass());
  store.AddStringGridCust("SupplementalClassification", 361, supp.SupplementalClassificationClass());
  store.AddStringGridCust("DataMaintainer", 583, &TDataMaintainer::ClassObject);
  store.AddStringGridCust("DataMaintainerFilter", 614, &TDataMaintainer::ClassObject);
}
