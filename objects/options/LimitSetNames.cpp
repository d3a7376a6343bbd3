#include "objects/options/LimitSetNames.h"

#include <algorithm>

#include "objects/core/KsBaseCase.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsObjectText.h"

namespace {
using TName = TGenericLimitName;

std::string NameTextOf(const TName& n, std::int32_t location) { return n.NameText(location); }
void SetNameTextOf(TName& n, std::int32_t location, const std::string& text) { n.SetNameText(location, text); }

constexpr const char* kLocationNames[] = {"Name", "Header", "Description"};
constexpr TKsFieldRow kRows[] = {
    KsProperty<&NameTextOf, &SetNameTextOf>(ksfield::String, nullptr)
        .LocationNames(kLocationNames)
        .BaseCase(bcfsCustom)
        .Blanks()
        .Auth(10000),
};
constexpr std::string_view kDescriptions[] = {
    "Name of Limit.  Either A, B, C, D, etc...",
    "Header.  This is the header that will be shown on dialogs and in column headings for this limit.",
    "Description.  This is a more verbose description that will be shown in the pop-up hints related to this limit",
};
constexpr TSGFieldType kNotOffered[] = {ksfield::AllLabels, ksfield::Label, ksfield::LabelAppend,
                                        ksfield::ContainedInDiffFlowsBC, ksfield::InOutage};

// Copies of one kind linked to the present names of the same letter.
template <class TList, class TCopies>
void LinkKind(TList& names, TCopies& copies) {
  for (int i = 0; i < names.Count(); ++i) names.Item(i)->BCase = nullptr;
  for (auto& copy : copies) {
    auto* present = names.FindByName(copy->Name);
    copy->LinkValid = present != nullptr ? 0 : 1;
    if (present != nullptr) present->BCase = copy.get();
  }
}
template <class TCopy, class TList, class TCopies>
void CopyKind(TList& names, TCopies& copies, IKsDataModel* dataModel) {
  copies.clear();
  for (int i = 0; i < names.Count(); ++i) {
    copies.emplace_back(new TCopy(*names.Item(i)));
    copies.back()->UpdateAsPartOfCreate(*names.Item(i), dataModel);
  }
}
}  // namespace

KS_CLASS_IMPL(TGenericLimitName, .Path = "Limit Monitoring", .Fields = kRows, .Keys = KsKeys({ksfield::String, 0}),
              .RegisteredNames = true)
KS_CLASS_IMPL(TBCGenericLimitName)

#define KS_LIMIT_NAME_IMPL(Cls, BCCls, KindWord, Count)                                                            \
  constinit const Cls::TClass Cls::ClassObject{#Cls,                                                               \
                                               &TGenericLimitName::ClassObject,                                    \
                                               &KsCreateInstance<Cls>,                                             \
                                               TKsClassDecl{.Name = "RatingSetName" KindWord,                      \
                                                            .PrettyName = "Rating Set Name " KindWord},            \
                                               KindWord,                                                           \
                                               Count,                                                              \
                                               &BCCls::ClassObject};                                               \
  constinit const BCCls::TClass BCCls::ClassObject{#BCCls, &TBCGenericLimitName::ClassObject,                      \
                                                   &KsCreateInstance<BCCls>, TKsClassDecl{}, &Cls::ClassObject};
KS_LIMIT_NAME_IMPL(TBranchLimitName, TBCBranchLimitName, "Branch", 15)
KS_LIMIT_NAME_IMPL(TInterfaceLimitName, TBCInterfaceLimitName, "Interface", 15)
KS_LIMIT_NAME_IMPL(TBusLimitName, TBCBusLimitName, "Bus", 4)
KS_LIMIT_NAME_IMPL(TBusPairLimitName, TBCBusPairLimitName, "BusPair", 4)
#undef KS_LIMIT_NAME_IMPL

// ---- Limit names
std::string TGenericLimitName::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                      std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (std::find(std::begin(kNotOffered), std::end(kNotOffered), field) != std::end(kNotOffered)) {
    MaxBusLoc = 0;
    return {};
  }
  return TKsDataObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}

std::string TGenericLimitName::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::String && location >= 0 && location < static_cast<std::int32_t>(std::size(kDescriptions)))
    return std::string(kDescriptions[location]);
  return TKsDataObject::TClass::sgGetFieldDescription(field, location);
}

std::string TGenericLimitName::NameText(std::int32_t location) const {
  switch (location) {
    case 0: return fName;
    case 1: return fColHeader;
    case 2: return fDescription;
    default: return {};
  }
}

void TGenericLimitName::SetNameText(std::int32_t location, const std::string& text) {
  if (location == 1) fColHeader = ks_detail::Trim(text);
  if (location == 2) fDescription = ks_detail::Trim(text);
}

int TGenericLimitName::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::String && location == 0) return -1;  // the letter is the key
  return TKsDataObject::EnterAuthorityLevel(field, location);
}

TKsObject* TGenericLimitName::getBCasePointer() const { return BCase; }

void TGenericLimitName::Store(TKsRecordWriter& w) const {
  TKsDataObject::Store(w);
  w.WriteString(fColHeader);
  w.WriteString(fDescription);
}

void TGenericLimitName::Load(TKsRecordReader& r) {
  LoadNonConstructor(r);
  fColHeader = r.ReadString();
  fDescription = r.ReadString();
}

TBranchLimitNameList& BranchLimitNames() {
  static TBranchLimitNameList list;
  return list;
}
TInterfaceLimitNameList& InterfaceLimitNames() {
  static TInterfaceLimitNameList list;
  return list;
}
TBusLimitNameList& BusLimitNames() {
  static TBusLimitNameList list;
  return list;
}
TBusPairLimitNameList& BusPairLimitNames() {
  static TBusPairLimitNameList list;
  return list;
}

// ---- Base-case copies
TBCGenericLimitName::TBCGenericLimitName(TGenericLimitName& name)
    : Name(name.fName), ColHeader(name.GetLimitColHeader()), Description(name.GetLimitDescription()) {
  name.BCase = this;
}

TBCGenericLimitName::~TBCGenericLimitName() {
  auto unlink = [this](const auto& names) {
    for (int i = 0; i < names.Count(); ++i)
      if (names.Item(i)->BCase == this) names.Item(i)->BCase = nullptr;
  };
  unlink(BranchLimitNames());
  unlink(InterfaceLimitNames());
  unlink(BusLimitNames());
  unlink(BusPairLimitNames());
}

std::string TBCGenericLimitName::LinkValidString() const {
  if (LinkValid == 0) return "valid";
  if (LinkValid == 1) {
    const auto* present = static_cast<const TKsObjectClassInfo*>(BCClass().AssociatedObjectClass());
    std::string text = "No ";
    return text.append(present ? present->objectNamePretty() : std::string());
  }
  return {};
}

std::string TBCGenericLimitName::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (field != ksfield::String) return TBCKsDataObject::SGGetFieldObj(field, location, digits, rod);
  switch (location) {
    case 0: return Name;
    case 1: return ColHeader;
    case 2: return Description;
    default: return {};
  }
}

std::string TBCGenericLimitName::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                        std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (field == ksfield::String && PresentClass != nullptr)
    return PresentClass->SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  return TBCKsDataObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
}

std::string TBCGenericLimitName::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::String && PresentClass != nullptr) return PresentClass->SGGetColHeader(field, location);
  return TBCKsDataObject::TClass::SGGetColHeader(field, location);
}

std::string TBCGenericLimitName::TClass::CompareSGGetField(const TKsObject& obj, TOutputType outputType,
                                                          TSGFieldType field, std::int32_t location, int digits,
                                                          int rod) const {
  if (field == ksfield::String && (location == 1 || location == 2))
    return ks_basecase::CompareSGGetFieldStringCommon(false, obj, outputType, field, location, digits, rod);
  return TBCKsDataObject::TClass::CompareSGGetField(obj, outputType, field, location, digits, rod);
}

void TTavAppBaseCase::StoreLimitNames(IKsDataModel* dataModel) {
  CopyKind<TBCBranchLimitName>(BranchLimitNames(), BCBranchLimitNameList, dataModel);
  CopyKind<TBCBusLimitName>(BusLimitNames(), BCBusLimitNameList, dataModel);
  CopyKind<TBCInterfaceLimitName>(InterfaceLimitNames(), BCInterfaceLimitNameList, dataModel);
  CopyKind<TBCBusPairLimitName>(BusPairLimitNames(), BCBusPairLimitNameList, dataModel);
}

void TTavAppBaseCase::SetLimitNameLinksToBaseCase() {
  LinkKind(BranchLimitNames(), BCBranchLimitNameList);
  LinkKind(BusLimitNames(), BCBusLimitNameList);
  LinkKind(InterfaceLimitNames(), BCInterfaceLimitNameList);
  LinkKind(BusPairLimitNames(), BCBusPairLimitNameList);
}

void TTavAppBaseCase::SetDataMaintainerLinksToBaseCase(TDataMaintainerList& maintainers) {
  for (TDataMaintainer* maintainer : maintainers.Maintainers()) maintainer->BCase = nullptr;
  for (auto& copy : BCDataMaintainerList) copy->LinkToPresent(maintainers.FindDataMaintainer(copy->fName));
}
