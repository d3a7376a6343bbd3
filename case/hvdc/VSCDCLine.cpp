#include "case/hvdc/VSCDCLine.h"

#include <algorithm>

#include "case/elements/Bus.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"


TVSCDCLine::TVSCDCLine() {
  FromConv.MyVSCDCLine = this;
  ToConv.MyVSCDCLine = this;
}
TVSCDCLine::TVSCDCLine(const std::string& name, TPowerSystem* ps) : TVSCDCLine() {
  fName = name;
  fMyPS = ps;
}
TVSCDCLine::~TVSCDCLine() = default;

bool TVSCDCLine::Energized() const {
  const TBus* from = FromConv.ConvBus;
  const TBus* to = ToConv.ConvBus;
  return fStatus == 1 && from != nullptr && to != nullptr && from->getStatus() == 1 && to->getStatus() == 1;
}
std::uint8_t TVSCDCLine::GetDerivedStatus() const {
  return PROTECTED_DerivedStatus == kDerivedStatusNotDerived ? fStatus : PROTECTED_DerivedStatus;
}
float TVSCDCLine::GetFromACMW() const { return static_cast<float>(FromConv.GetACMW()); }
float TVSCDCLine::GetToACMW() const { return static_cast<float>(ToConv.GetACMW()); }
float TVSCDCLine::GetFromACMvar() const { return static_cast<float>(FromConv.GetACMvar()); }
float TVSCDCLine::GetToACMvar() const { return static_cast<float>(ToConv.GetACMvar()); }

void TVSCDCLine::NotifyGenRegVoltChange(const TGen* theGen, float newVoltSet) {
  if (theGen == nullptr) return;
  for (TVSCDCConverter* c : {&FromConv, &ToConv})
    if (c->fFakeGen == theGen && !c->fIgnoreGenVoltChange && c->fACMode == vscACModeVoltage) c->fACSet = newVoltSet;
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

// ---------------------------------------------------------------------------------------
// Records

namespace {
constexpr std::int32_t kFirstExtensionVersion = 298;
constexpr std::int64_t kUTF8TextOverhead = 4;
}  // namespace

std::string EMSIDListText(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& item = items[i];
    if (item.find_first_of(",'") == std::string::npos) {
      out += item;
      continue;
    }
    out += '\'';
    for (char c : item) {
      out += c;
      if (c == '\'') out += c;
    }
    out += '\'';
  }
  return out;
}

std::vector<std::string> ParseEMSIDList(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::string item;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '\'') item += c;
      else if (i + 1 < text.size() && text[i + 1] == '\'') item += text[++i];
      else quoted = false;
    } else if (c == '\'') {
      quoted = true;
    } else if (c == ',') {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  items.push_back(item);
  return items;
}

void TVSCDCConverter::Store(TKsRecordWriter& w) const {
  w.WriteInteger(GenBusNumber);
  w.WriteString(GenID.substr(0, std::min<std::size_t>(GenID.size(), 2)));
  w.WriteByte(fDCMode);
  w.WriteByte(fACMode);
  for (float x : {fDCSet, fACSet, fALoss, fBLoss, fMinLoss, fSMax, fIMax, fPWF, fMaxQ, fMinQ}) w.WriteSingle(x);
  w.WriteInteger(RegBusNumber);
  w.WriteSingle(RMPCT);
  if (w.Version() >= kFirstExtensionVersion) w.WriteInteger(0);
}

// Out-of-range modes read as out of service and voltage control.
void TVSCDCConverter::Load(TKsRecordReader& r, TVSCDCLine* line) {
  MyVSCDCLine = line;
  GenBusNumber = r.ReadInteger();
  GenID = r.ReadString();
  const std::uint8_t dc = r.ReadByte();
  fDCMode = dc <= vscDCModePower ? static_cast<TVSCDCConvDCMode>(dc) : vscDCModeOut;
  const std::uint8_t ac = r.ReadByte();
  fACMode = ac <= vscACModePowerFactor ? static_cast<TVSCDCConvACMode>(ac) : vscACModeVoltage;
  fDCSet = r.ReadSingle();
  fACSet = r.ReadSingle();
  fALoss = r.ReadSingle();
  fBLoss = r.ReadSingle();
  fMinLoss = r.ReadSingle();
  fSMax = r.ReadSingle();
  fIMax = r.ReadSingle();
  fPWF = r.ReadSingle();
  fMaxQ = r.ReadSingle();
  fMinQ = r.ReadSingle();
  RegBusNumber = r.ReadInteger();
  RMPCT = r.ReadSingle();
  if (r.Version() >= kFirstExtensionVersion) r.Skip(r.ReadCount32(1));
}

TVSCDCLine::TVSCDCLine(TKsRecordReader& r, TPowerSystem* ps) : TPSElement(r), fMyPS(ps) {
  FromConv.MyVSCDCLine = this;
  ToConv.MyVSCDCLine = this;
  fName = r.ReadString();
  SetStatus(r.ReadByte());
  fRDC = r.ReadSingle();
  FromConv.Load(r, this);
  ToConv.Load(r, this);
  fPowerSetPointOnDCSide = true;
  if (r.Version() < kFirstExtensionVersion) return;
  std::int64_t length = r.ReadCount32(1);
  if (length >= 1) {
    fPowerSetPointOnDCSide = r.ReadBool();
    --length;
  }
  if (length > 0) {
    const auto text = [&r, &length]() {
      std::string t = r.ReadUTF8String();
      length -= kUTF8TextOverhead + static_cast<std::int64_t>(t.size());
      return t;
    };
    fEMSType = text();
    fEMSIDFrom = text();
    fEMSXFIDsFrom = ParseEMSIDList(text());
    fEMSDCCNVIDsFrom = ParseEMSIDList(text());
    fEMSIDTo = text();
    fEMSXFIDsTo = ParseEMSIDList(text());
    fEMSDCCNVIDsTo = ParseEMSIDList(text());
  }
  if (length > 0) r.Skip(length);
}

void TVSCDCLine::Store(TKsRecordWriter& w) const {
  TPSElement::Store(w);
  w.WriteString(fName);
  w.WriteByte(fStatus == 1 ? 1 : 0);
  w.WriteSingle(fRDC);
  FromConv.Store(w);
  ToConv.Store(w);
  if (w.Version() < kFirstExtensionVersion) return;
  const std::string texts[] = {fEMSType, fEMSIDFrom, EMSIDListText(fEMSXFIDsFrom), EMSIDListText(fEMSDCCNVIDsFrom),
                               fEMSIDTo, EMSIDListText(fEMSXFIDsTo), EMSIDListText(fEMSDCCNVIDsTo)};
  std::int64_t length = 1;
  for (const std::string& t : texts) length += kUTF8TextOverhead + static_cast<std::int64_t>(t.size());
  w.WriteInteger(static_cast<std::int32_t>(length));
  w.WriteBool(fPowerSetPointOnDCSide);
  for (const std::string& t : texts) w.WriteUTF8String(t);
}
