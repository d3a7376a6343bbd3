#include "case/branches/LineShunts.h"

#include "case/base/DeviceOwners.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/TSModelLists.h"



TLineShunts::TLineShunts() = default;

TLineShunts::TLineShunts(TTRLine* line, float tg, float tb, bool atFromBus, std::uint8_t tstatus,
                         const std::string& tid)
    : TSLineShuntsModelList(std::make_unique<TTSLineShuntsModelList>()), theLine(line) {
  std::string useId = tid;
  if (useId.empty() && line) useId = line->GetNextAvailID(atFromBus);
  SetValues(tg, tb, useId, atFromBus, tstatus);
}

TLineShunts::~TLineShunts() {
  WithdrawFromOwners();
  theLine = nullptr;
}

void TLineShunts::SetValues(float tg, float tb, const std::string& tid, bool atFromBus, std::uint8_t tstatus) {
  g = tg;
  b = tb;
  PRIVATE_ShuntAtFromBus = atFromBus;
  status = tstatus;
  id = KsString2(tid);
}

float TLineShunts::GIC_R1() const { return fGIC_G3 != 0 ? 3.0f / fGIC_G3 : 0.0f; }
void TLineShunts::SetGIC_R1(float r) { fGIC_G3 = r != 0 ? 3.0f / r : 0.0f; }

// Needs the bus's GIC voltage; no current until GIC data is built.
float TLineShunts::GIC_DCAmpFlowToNeutral() const { return 0; }

void TLineShunts::ChangeStatus(std::uint8_t newStatus, TYBusStorage& ybus) {
  if (newStatus == status) return;
  if (ybus.YBusBuilt && theLine)
    theLine->ChangeSelfTermsAndUpdateYBus(&ybus, [&] { status = newStatus; });
  else
    status = newStatus;
}

void TLineShunts::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  g = static_cast<float>(g * oldSBase / newSBase);
  b = static_cast<float>(b * oldSBase / newSBase);
}

bool TLineShunts::DeviceIsEnergized() const { return status == 1 && theLine != nullptr && theLine->Energized(); }

TBus* TLineShunts::TheBus() const {
  if (!theLine) return nullptr;
  return PRIVATE_ShuntAtFromBus ? theLine->pfbs : theLine->ptbs;
}

TBus* TLineShunts::GetMSLineBusLocation() const {
  if (theLine && theLine->TheMSLine) return theLine->TheMSLine->ReturnFromToClosestToThisBus(theLine, TheBus());
  return TheBus();
}

std::string TLineShunts::whoAmI(TIDType IDby, int option) const {
  if (!theLine) return TPSElement::whoAmI(IDby, option);
  const TBus *f = nullptr, *t = nullptr;
  theLine->BusesForKeyText(f, t);
  const TBus* own = PRIVATE_ShuntAtFromBus ? f : t;
  const auto text = [&](const TBus* b, int opt) { return b ? b->whoAmI(IDby, opt) : std::string(); };
  const std::string tail = " CKT " + theLine->TrimmedCircuit() + " ID " + id;
  if (option < 0) return text(t, -option) + " FROM " + text(f, -option) + " " + text(own, -option) + tail;
  return text(f, option) + "  TO  " + text(t, option) + " " + text(own, -option) + tail;
}

bool TLineShunts::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = TheBus();
  list = fDevLineShuntOwner.get();
  return true;
}
void TLineShunts::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevLineShuntOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TLineShunts::ReleaseDeviceOwnerList() { return std::move(fDevLineShuntOwner); }

IKsDataModel* TLineShunts::getDataModel() const { return theLine ? theLine->getDataModel() : nullptr; }
