#include "case/elements/Bus.h"

#include <cmath>
#include <numbers>

#include "case/base/OwnerObject.h"
#include "case/elements/BusLoad.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TBus, .Name = "Bus", .PrettyName = "Bus", .Keys = KsKeys({ksfield::BusNum, 0}),
              .DisplayFiltered = true)

namespace {
bool SameID(const std::string& a, const std::string& b) { return UpperCase(Trim(a)) == UpperCase(Trim(b)); }
}  // namespace

TBus::TBus() {
  fpNode = this;
  ZBRBus_MyFellowsList = std::make_unique<std::vector<TBus*>>();
  VoltageControlLoopRegulators = std::make_unique<std::vector<TPSElement*>>();
  TSLoadCharacteristicModelList = std::make_unique<TTSLoadCharacteristicModelList>();
  TSLoadRelayModelList = std::make_unique<TTSLoadRelayModelList>();
  TSLoadDistGenModelList = std::make_unique<TTSLoadDistGenModelList>();
}

TBus::TBus(TPowerSystem* ps, const std::string& name, std::int32_t number, std::int32_t areaNum,
           std::int32_t balancingAuthorityNum, std::int32_t zoneNum, double voltPU, double angleDeg, float nomKV,
           float g, float b)
    : TBus() {
  BusPS = ps;
  fnum = number;
  fMyCat = 0;
  fstatus = 1;
  fvolt = voltPU;
  fangle = angleDeg * std::numbers::pi / 180.0;
  ToRectangular();
  fname = Trim(name).empty() ? std::to_string(number) : name;
  fareanum = areaNum;
  fzonenum = zoneNum;
  fBalancingAuthorityNum = balancingAuthorityNum;
  fnomvoltage = nomKV;
  fLongName = fname;
  fg = g;
  fbcap = b;
  fMonEle = 1;
  fDevOwner = 1;
}

TBus::~TBus() {
  fpNode = nullptr;
  UpdateOwnersList(false);
  BLDeleteAll();
  while (conhd) {
    TConnection* next = conhd->next;
    delete conhd;
    conhd = next;
  }
}

// The case is the bus's data model once the container answers for it.
IKsDataModel* TBus::getDataModel() const { return nullptr; }

void TBus::ToRectangular() {
  if (fangle == 0) {
    fe = fvolt;
    ff = 0;
    return;
  }
  fe = fvolt * std::cos(fangle);
  ff = fvolt * std::sin(fangle);
}

void TBus::ToPolar() {
  fvolt = std::sqrt(fe * fe + ff * ff);
  fangle = (fe == 0 && ff == 0) ? 0 : std::atan2(ff, fe);
}

void TBus::SetVoltP(double volt, double angle) {
  fvolt = volt;
  fangle = angle;
  ToRectangular();
}

// ---- Owners

void TBus::SetDevOwner(std::uint16_t number) { fDevOwner = number; }

void TBus::UpdateOwnersList(bool add) {
  if (TheOwner) {
    if (add)
      TheOwner->AddBusToSubsystem(this, false);
    else
      TheOwner->RemoveBusFromSubsystem(this);
  }
  UpdateConnectedDeviceOwnersList(add);
}

// Generators and branches follow once the bus lists them; loads are held here.
void TBus::UpdateConnectedDeviceOwnersList(bool add) {
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (load->GetDefaultOwner()) load->UpdateOwnersList(add);
}

void TBus::RemoveOwner(TOwnerObject* owner) {
  if (TheOwner == owner) TheOwner = nullptr;
}

void TBus::UpdateDeviceOwnerPointers() {
  TOwnersList* owners = TOwnersList::OfCase(BusPS);
  TheOwner = owners ? owners->FindOwner(fDevOwner) : nullptr;
  if (TheOwner) TheOwner->AddBusToSubsystem(this, false);
}

// ---- Loads

TBusLoad* TBus::BLAdd(TBusLoad* load, bool overwrite) {
  if (!load) return nullptr;
  if (TBusLoad* existing = BLFind(load->fID); existing && SameID(existing->fID, load->fID)) {
    if (!overwrite) return nullptr;
    BLRemoveByLoadPointer(existing);
    TKsObject::Free(existing);
  }
  load->next = nullptr;
  if (!BusLoad) {
    BusLoad = load;
  } else {
    TBusLoad* last = BusLoad;
    while (last->next) last = last->next;
    last->next = load;
  }
  return load;
}

TBusLoad* TBus::BLFind(const std::string& id) const {
  if (BusLoad && (id.empty() || (id == "  " && !BusLoad->next))) return BusLoad;
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (SameID(load->fID, id)) return load;
  return nullptr;
}

TBusLoad* TBus::BLRemove(const std::string& id) {
  for (TBusLoad* load = BusLoad; load; load = load->next)
    if (SameID(load->fID, id)) {
      BLRemoveByLoadPointer(load);
      return load;
    }
  return nullptr;
}

bool TBus::BLRemoveByLoadPointer(TBusLoad* load) {
  TBusLoad** link = &BusLoad;
  while (*link && *link != load) link = &(*link)->next;
  if (!*link) return false;
  *link = load->next;
  load->next = nullptr;
  return true;
}

void TBus::BLDeleteAll() {
  while (BusLoad) {
    TBusLoad* next = BusLoad->next;
    BusLoad->next = nullptr;
    TKsObject::Free(BusLoad);
    BusLoad = next;
  }
}

int TBus::BLCount(bool onlyClosed) const {
  int n = 0;
  for (const TBusLoad* load = BusLoad; load; load = load->next)
    if (!onlyClosed || load->fstatus != 0) ++n;
  return n;
}
