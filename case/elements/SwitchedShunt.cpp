#include "case/elements/SwitchedShunt.h"

#include <algorithm>
#include <cmath>

#include "case/elements/BreakerClosing.h"
#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"


TSwitchedSHunt::TSwitchedSHunt(TBus* bus, const std::string& id, std::uint8_t status, float nomValue) {
  TheBus = bus;
  fID = id;
  fstatus = status;
  PRIVATE_NomValue = nomValue;
  fRegBus = bus;
  TSSwitchedShuntModelList = std::make_unique<TTSSwitchedShuntModelList>();
}

TSwitchedSHunt::~TSwitchedSHunt() {
  WithdrawFromOwners();
  // Nothing keeps pointing at a shunt that is gone: its fictitious generator, the SVC that
  // switches it and the fixed shunts it switches.
  if (fFakeGen && fFakeGen->ShuntSVC567 == this) fFakeGen->ShuntSVC567 = nullptr;
  if (SVCControllingShunt && SVCControllingShunt->theSVDFixedShuntsList) {
    auto& list = *SVCControllingShunt->theSVDFixedShuntsList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  if (theSVDFixedShuntsList)
    for (TSwitchedSHunt* fixed : *theSVDFixedShuntsList)
      if (fixed && fixed->SVCControllingShunt == this) fixed->SVCControllingShunt = nullptr;
}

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
bool TSwitchedSHunt::GetLineDropCompDerivatives(double& v1, double& dV1dV0, double& dV1dQ, double& dV0dQ,
                                                bool onlyCalculateV1) {
  if (std::fabs(SVDXc) <= 1e-6f || !TheBus || TheBus->fvolt == 0) return false;
  const double x = SVDXc;
  const double vd = getVdesired(true);
  const double c = 1 + static_cast<double>(PRIVATE_NomValue) * x;
  if (c == 0) return false;
  v1 = vd / c;
  if (v1 == 0 || onlyCalculateV1) return true;
  dV1dV0 = 1 / c;
  dV1dQ = vd != 0 ? x / vd : 0;
  double dThetadQ = 0;
  dV0dQ = TheBus->BusPS ? -PFdVdQFFFB(*TheBus->BusPS, static_cast<int>(TTavSolutionOptions::getSolutionMethod()),
                                      TheBus, TheBus, false, dThetadQ)
                        : 0;
  return true;
}

void TSwitchedSHunt::SetFakeGenforSVCs(TBus* theRegBus) {
  if (fSVCType == tsvsmo2 || !TheBus) return;
  TPowerSystem* ps = TheBus->BusPS;
  const float desired = PRIVATE_Vdesired;
  if (!fFakeGen) {
    if (!ps) return;
    // "<0", or the first of "<1" .. "<8" free at the terminal bus (the last one even when taken).
    std::string id = "<0";
    for (char k = '1'; k <= '8' && ps->FindGenIncludingFakeGens(TheBus->fnum, id); ++k) id = std::string("<") + k;
    TBus* reg = theRegBus ? theRegBus : TheBus;
    auto* gen = new TGen(id, TheBus, reg, TheBus->fnum, 0, 0, desired, 9999.0, -9999.0, 0, 0, 0);
    gen->Setagcable(false);
    gen->SetAVRAble(true);
    gen->SetShouldEnforceMWLimits(true);
    if (ps->InsertGenIntoGenArray(gen) == 0) {
      TKsObject::Free(gen);
      return;
    }
    gen->ShuntSVC567 = this;
    fFakeGen = gen;
    SVDOriginalBusVoltSched = desired;
  } else {
    fFakeGen->ChangeBus(TheBus, theRegBus ? theRegBus : TheBus);
    fFakeGen->ShuntSVC567 = this;
    fFakeGen->Setagcable(false);
    fFakeGen->SetAVRAble(true);
  }
  TheBus->SetGenVoltSet(desired);
  fFakeGen->ChangeVoltSet(desired);
  if (std::fabs(SVDXc) > 1e-6f) {
    fFakeGen->SetUseLineDropComp(gldcsYes);
    fFakeGen->SetXLineDropComp(-SVDXc);
  } else {
    fFakeGen->SetUseLineDropComp(gldcsNo);
    fFakeGen->SetXLineDropComp(0);
  }
}
// Stores the regulated bus (the terminal bus when none is given). Listing the shunt among
// the bus's regulators, the SVC's fictitious generator and wind coordination join with the
// shunt's control behaviour, which also withdraws the shunt from that list when it goes.
void TSwitchedSHunt::SetRegBus(TBus* bus) { fRegBus = bus ? bus : TheBus; }
// Does nothing for now.
void TSwitchedSHunt::SetStatusBranch(TTRLine*) {}
void TSwitchedSHunt::UnlinkGenWhichIsBeingDeleted() { fFakeGen = nullptr; }

// ---------------------------------------------------------------------------------------
// TSwitchedShuntControlGroup: operations that answer the neutral value until their behaviour is built

