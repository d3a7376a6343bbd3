#include "case/groups/BalancingAuthority.h"

#include <algorithm>

#include "case/groups/Area.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/TieLine.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBalancingAuthority, .Name = "BalancingAuthority", .PrettyName = "Balancing Authority",
              .Path = "Aggregations", .Keys = KsKeys({ksfield::BANumber, 0}),
              .SecondaryKeys = KsKeys({ksfield::BAName, 0}))

TBalancingAuthority::TBalancingAuthority(std::int32_t number, const std::string& name, TAreaControl control,
                                         TBus* slack, float baseMW, float tolerance, TPowerSystem* ps)
    : TBusGroup(number, name, ps) {
  InitAuthorityFields();
  ControlStatus = control;
  Slack = slack;
  fUnSpecifiedStudyMW = baseMW;
  ftolerance = tolerance;
}

TBalancingAuthority::TBalancingAuthority(TKsRecordReader& r, std::int32_t& slackNum, TPowerSystem* ps)
    : TBusGroup(r, ps) {
  InitAuthorityFields();
  fnum = r.ReadInteger();
  fname = r.ReadString();
  ControlStatus = EncodeControlStatus(r.ReadInteger());
  slackNum = r.ReadInteger();
  fUnSpecifiedStudyMW = r.ReadSingle();
  ftolerance = r.ReadSingle();
  r.Skip(r.ReadCount32(1));
}

void TBalancingAuthority::Store(TKsRecordWriter& w) const {
  StoreGroupPart(w);
  w.WriteInteger(fnum);
  w.WriteString(fname);
  w.WriteInteger(DecodeControlStatus(ControlStatus));
  w.WriteInteger(Slack != nullptr ? Slack->fnum : 0);
  w.WriteSingle(fUnSpecifiedStudyMW);
  w.WriteSingle(ftolerance);
  w.WriteInteger(0);
}

void TBalancingAuthority::InitFields() {
  TBusGroup::InitFields();
  InitAuthorityFields();
}
void TBalancingAuthority::InitAuthorityFields() {
  Slack = nullptr;
  ftolerance = 0.05f;
  ControlStatus = acNoControl;
  fUnSpecifiedStudyMW = 0;
}

std::int32_t TBalancingAuthority::DecodeControlStatus(TAreaControl status) {
  switch (status) {
    case acNoControl: return 0;
    case acPFactor: return 1;
    case acASlack: return 2;
    default: return -1;
  }
}
TAreaControl TBalancingAuthority::EncodeControlStatus(std::int32_t code) {
  if (code == 1) return acPFactor;
  if (code == 2) return acASlack;
  return acNoControl;
}
std::string TBalancingAuthority::ClassControlStatusS(TAreaControl status) {
  return status == acASlack ? "BA Slack" : TArea::ClassControlStatusS(status);
}
void TBalancingAuthority::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  fUnSpecifiedStudyMW = static_cast<float>(fUnSpecifiedStudyMW * oldSBase / newSBase);
  ftolerance = static_cast<float>(ftolerance * oldSBase / newSBase);
}
float TBalancingAuthority::ACE(const TIsland*, bool forDCPF) const {
  return Interchange(ptP, forDCPF) - fUnSpecifiedStudyMW;
}
float TBalancingAuthority::ACECalculatingLossesDirectly(const TIsland*, bool forDCPF) const {
  return InterchangeCalculatingLossesDirectly(ptP, forDCPF) - fUnSpecifiedStudyMW;
}
// Loss percentages are estimated once island losses are summed.
void TBalancingAuthority::UpdateLossPercent(bool) {}
TKsObjectClass TBalancingAuthority::TieLineClassToCreate() const { return &TBalancingAuthorityTieLine::ClassObject; }
void TBalancingAuthority::ChangeBusGroupReferenceForAllObjects(std::int32_t) {}
bool TBalancingAuthority::RemoveBus(TBus* theBus) {
  if (theBus != nullptr && theBus == Slack) {
    Slack = nullptr;
    if (ControlStatus == acASlack) ControlStatus = acNoControl;
  }
  return TBusGroup::RemoveBus(theBus);
}
bool TBalancingAuthority::InBusGroup(const TBus* theBus) const {
  return theBus != nullptr && theBus->BusBalancingAuthority == this;
}

// ---------------------------------------------------------------------------------------
// The list

namespace {
std::string NameKey(const std::string& name) { return UpperCase(Trim(name)); }
}  // namespace

TBalancingAuthority* TBalancingAuthorityList::Item(int i) const {
  return (i < 0 || i >= Count()) ? nullptr : items_[static_cast<std::size_t>(i)].get();
}

void TBalancingAuthorityList::SortIfNeeded() {
  if (!ListSortMayBeOutOfDate) return;
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) { return a->fnum < b->fnum; });
  std::stable_sort(byName_.begin(), byName_.end(),
                   [](const TBalancingAuthority* a, const TBalancingAuthority* b) { return NameKey(a->fname) < NameKey(b->fname); });
  ListSortMayBeOutOfDate = false;
}

TBalancingAuthority* TBalancingAuthorityList::SearchForNumber(std::int32_t theNum, int& index) {
  SortIfNeeded();
  const auto it = std::lower_bound(items_.begin(), items_.end(), theNum,
                                   [](const auto& ba, std::int32_t n) { return ba->fnum < n; });
  index = static_cast<int>(it - items_.begin());
  return (it != items_.end() && (*it)->fnum == theNum) ? it->get() : nullptr;
}

TBalancingAuthority* TBalancingAuthorityList::SearchForName(const std::string& theName, int& index) {
  SortIfNeeded();
  const std::string key = NameKey(theName);
  const auto it = std::lower_bound(byName_.begin(), byName_.end(), key,
                                   [](const TBalancingAuthority* ba, const std::string& k) { return NameKey(ba->fname) < k; });
  index = static_cast<int>(it - byName_.begin());
  return (it != byName_.end() && NameKey((*it)->fname) == key) ? *it : nullptr;
}

TBalancingAuthority* TBalancingAuthorityList::FindBalancingAuthority(std::int32_t number) {
  int index = 0;
  return SearchForNumber(number, index);
}
TBalancingAuthority* TBalancingAuthorityList::FindBalancingAuthorityByName(const std::string& name) {
  int index = 0;
  return SearchForName(name, index);
}

TBalancingAuthority* TBalancingAuthorityList::AddBalancingAuthority(std::unique_ptr<TBalancingAuthority> given,
                                                                    std::int32_t number, const std::string& name,
                                                                    TAreaControl control, TBus* slack, float baseMW,
                                                                    float tolerance, bool setPosIn) {
  int index = 0;
  if (TBalancingAuthority* existing = SearchForNumber(number, index)) return existing;
  if (!given) given = std::make_unique<TBalancingAuthority>(number, name, control, slack, baseMW, tolerance, fMyPS);
  TBalancingAuthority* ba = given.get();
  items_.insert(items_.begin() + index, std::move(given));
  int nameIndex = 0;
  SearchForName(ba->fname, nameIndex);
  byName_.insert(byName_.begin() + nameIndex, ba);
  if (setPosIn) SetPosInBalancingAuthority();
  return ba;
}

bool TBalancingAuthorityList::DeleteBalancingAuthority(TBalancingAuthority* ba) {
  if (ba == nullptr || ba->GroupNotEmpty()) return false;
  SortIfNeeded();
  std::erase(byName_, ba);
  const auto it = std::find_if(items_.begin(), items_.end(), [ba](const auto& p) { return p.get() == ba; });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

void TBalancingAuthorityList::DeleteOrphanBalancingAuthoritys() {
  std::erase_if(byName_, [](const TBalancingAuthority* ba) { return !ba->GroupNotEmpty(); });
  std::erase_if(items_, [](const auto& ba) { return !ba->GroupNotEmpty(); });
}

// Devices follow the bus once they keep their own authorities.
void TBalancingAuthorityList::AddBusToBalancingAuthorityByPointer(TBus* theBus, TBalancingAuthority* setTo, bool,
                                                                  bool actuallyRemoveFromOld) {
  if (theBus == nullptr || setTo == nullptr) return;
  TBalancingAuthority* old = theBus->BusBalancingAuthority;
  if (old == setTo) return;
  if (old != nullptr && actuallyRemoveFromOld) old->RemoveBus(theBus);
  theBus->BusBalancingAuthority = setTo;
  theBus->fBalancingAuthorityNum = setTo->fnum;
  setTo->AddBus(theBus);
}

TBalancingAuthority* TBalancingAuthorityList::AddBusToBalancingAuthority(TBus* theBus, std::int32_t number,
                                                                         const std::string& name,
                                                                         bool changeShuntObjects) {
  TBalancingAuthority* ba = FindBalancingAuthority(number);
  if (ba == nullptr)
    ba = AddBalancingAuthority(nullptr, number, name.empty() ? std::to_string(number) : name, acNoControl, nullptr,
                               0, 0.01f, true);
  AddBusToBalancingAuthorityByPointer(theBus, ba, changeShuntObjects, true);
  return ba;
}

void TBalancingAuthorityList::SetPosInBalancingAuthority() {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->fPosIn = static_cast<std::int32_t>(i) + 1;
}
// Buses and devices get their references once they keep authority numbers.
void TBalancingAuthorityList::SetShuntObjectBalancingAuthorityPointers(bool) {}

bool TBalancingAuthority::OwnsDevice(const TPSShuntObject& device) const { return device.GetShuntObjectBalancingAuthority() == this; }
