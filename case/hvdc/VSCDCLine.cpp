#include "case/hvdc/VSCDCLine.h"

#include <algorithm>

#include "platform/StrUtils.h"

KS_CLASS_IMPL(TVSCDCLine, .Name = "VSCDCLine", .PrettyName = "VSC DC Line", .Path = "Network")

TVSCDCLine::TVSCDCLine() {
  FromConv.MyVSCDCLine = this;
  ToConv.MyVSCDCLine = this;
}
TVSCDCLine::TVSCDCLine(const std::string& name, TPowerSystem* ps) : TVSCDCLine() {
  fName = name;
  fMyPS = ps;
}
TVSCDCLine::~TVSCDCLine() = default;

bool TVSCDCLine::Energized() const { return fStatus == 1 && FromConv.ConvBus != nullptr && ToConv.ConvBus != nullptr; }
std::uint8_t TVSCDCLine::GetDerivedStatus() const {
  return PROTECTED_DerivedStatus == kDerivedStatusNotDerived ? fStatus : PROTECTED_DerivedStatus;
}
// The converters' AC powers join with the VSC solution; none until then.
float TVSCDCLine::GetFromACMW() const { return 0; }
float TVSCDCLine::GetToACMW() const { return 0; }
float TVSCDCLine::GetFromACMvar() const { return 0; }
float TVSCDCLine::GetToACMvar() const { return 0; }
bool TVSCDCLine::SolveVSCDC(bool, bool) { return true; }
bool TVSCDCLine::CheckSmaxIMaxConverterLimits(bool, float) { return true; }

void TVSCDCLine::NotifyGenRegVoltChange(const TGen* theGen, float newVoltSet) {
  if (theGen == nullptr) return;
  for (TVSCDCConverter* c : {&FromConv, &ToConv})
    if (c->fFakeGen == theGen && !c->fIgnoreGenVoltChange) c->fACSet = newVoltSet;
}
void TVSCDCLine::UnlinkGenWhichIsBeingDeleted(const TGen* theGen) {
  if (theGen == nullptr) return;
  for (TVSCDCConverter* c : {&FromConv, &ToConv})
    if (c->fFakeGen == theGen) c->fFakeGen = nullptr;
}

bool TVSCDCLine::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = FromConv.ConvBus;
  list = fDevVSCDCLineOwner.get();
  return true;
}
void TVSCDCLine::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevVSCDCLineOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TVSCDCLine::ReleaseDeviceOwnerList() { return std::move(fDevVSCDCLineOwner); }

// ---------------------------------------------------------------------------------------
// The list

namespace {
std::string NameKey(const std::string& name) { return UpperCase(name); }
}  // namespace

TVSCDCLine* TVSCDCLineList::Item(int i) const {
  return (i < 0 || i >= Count()) ? nullptr : items_[static_cast<std::size_t>(i)].get();
}
void TVSCDCLineList::SortIfNeeded() {
  if (!ListSortMayBeOutOfDate) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return NameKey(a->fName) < NameKey(b->fName); });
  ListSortMayBeOutOfDate = false;
}
TVSCDCLine* TVSCDCLineList::BinarySearchForName(const std::string& name, int& index) {
  SortIfNeeded();
  const std::string key = NameKey(name);
  const auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                   [](const auto& line, const std::string& k) { return NameKey(line->fName) < k; });
  index = static_cast<int>(it - items_.begin());
  return (it != items_.end() && NameKey((*it)->fName) == key) ? it->get() : nullptr;
}
TVSCDCLine* TVSCDCLineList::Add(std::unique_ptr<TVSCDCLine> line) {
  int index = 0;
  if (BinarySearchForName(line->fName, index) != nullptr) return nullptr;
  return items_.insert(items_.begin() + index, std::move(line))->get();
}
