#include "case/elements/SwitchedShunt.h"

#include <algorithm>

#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "platform/StrUtils.h"


TSwitchedSHunt::TSwitchedSHunt(TBus* bus, const std::string& id, std::uint8_t status, float nomValue) {
  TheBus = bus;
  fID = id;
  fstatus = status;
  PRIVATE_NomValue = nomValue;
  fRegBus = bus;
  TSSwitchedShuntModelList = std::make_unique<TTSSwitchedShuntModelList>();
}

TSwitchedSHunt::~TSwitchedSHunt() { WithdrawFromOwners(); }

bool TSwitchedSHunt::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = TheBus;
  list = fDevShuntOwner.get();
  return true;
}
void TSwitchedSHunt::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevShuntOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TSwitchedSHunt::ReleaseDeviceOwnerList() { return std::move(fDevShuntOwner); }

TSwitchedSHunt* TSwitchedShuntList::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void TSwitchedShuntList::Add(TKsOwned<TSwitchedSHunt> shunt) {
  if (shunt) items_.push_back(std::move(shunt));
}

TKsOwned<TSwitchedSHunt> TSwitchedShuntList::Remove(TSwitchedSHunt* shunt) {
  auto it = std::find_if(items_.begin(), items_.end(), [shunt](const TKsOwned<TSwitchedSHunt>& s) { return s.get() == shunt; });
  if (it == items_.end()) return nullptr;
  TKsOwned<TSwitchedSHunt> out = std::move(*it);
  items_.erase(it);
  return out;
}

TSwitchedSHunt* TSwitchedShuntList::SSFind(const std::string& id) const {
  const std::string wanted = UpperCase(Trim(id));
  for (const auto& s : items_)
    if (UpperCase(Trim(s->fID)) == wanted) return s.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// TSwitchedSHunt: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TSwitchedSHunt::CheckforCustomControl() { return false; }
// Answers false for now.
bool TSwitchedSHunt::GetLineDropCompDerivatives(double&, double&, double&, double&, bool) { return false; }
// Does nothing for now.
void TSwitchedSHunt::SetFakeGenforSVCs(TBus*) {}
// Stores the regulated bus (the terminal bus when none is given). Listing the shunt among
// the bus's regulators, the SVC's fictitious generator and wind coordination join with the
// shunt's control behaviour, which also withdraws the shunt from that list when it goes.
void TSwitchedSHunt::SetRegBus(TBus* bus) { fRegBus = bus ? bus : TheBus; }
// Does nothing for now.
void TSwitchedSHunt::SetStatusBranch(TTRLine*) {}
// Does nothing for now.
void TSwitchedSHunt::UnlinkGenWhichIsBeingDeleted() {}

// ---------------------------------------------------------------------------------------
// TSwitchedShuntControlGroup: operations that answer the neutral value until their behaviour is built

