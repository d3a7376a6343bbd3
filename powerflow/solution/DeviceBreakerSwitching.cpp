#include "powerflow/solution/DeviceBreakerSwitching.h"

#include <algorithm>
#include <memory>

#include "case/base/PSElement.h"
#include "case/branches/BranchDataObject.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BreakerClosing.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "foundation/fields/globtype.h"
#include "platform/MainQueue.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "powerflow/solution/BreakerSearches.h"

namespace {
void Log(const std::string& text, bool focus = false) { AddToMessageLogWithColors(text, clBlack, clWhite, focus); }

// Shows a report to the user and tells the case's window that the case changed.
void ShowReport(TPowerSystem& ps, const std::string& report) {
  ShowMessageDialog(report, mtInformation, mbOK, 0, mrOk, false);
  if (ps.CaseStateChangeTarget != 0) PostMessage(ps.CaseStateChangeTarget, 1130, 0, 0);
}

// Closes the breakers of one list; normally open ones stay open in a list of more than one.
void SetBreakers(TPowerSystem& ps, const std::vector<TTRLine*>* list, std::uint8_t status, bool viaYBus) {
  if (!list) return;
  for (TTRLine* l : *list) {
    if (!l || (list->size() > 1 && l->NormallyOpen() && status == 1)) continue;
    if (viaYBus) l->ChangeStatus(ps.YBus, status);
    else l->fStatus = status;
  }
}


TBus* OneBusDeviceBus(TKsObject* d) {
  if (auto* s = KsDynCast<TPSShuntObject>(d)) return s->TheBus;
  return nullptr;
}

// Searches from one terminal with the device opened meanwhile.
void SearchTerminal(TPowerSystem& ps, TCloseBreakerObject& r, TBus* bus, std::unique_ptr<std::vector<TTRLine*>>& breakers,
                    std::unique_ptr<std::vector<TBus*>>& energized, bool restrict, TBranchDeviceTypeSet types,
                    bool closeDisconnects) {
  breakers = std::make_unique<std::vector<TTRLine*>>();
  energized = std::make_unique<std::vector<TBus*>>();
  bool abort = false;
  PopulateListOfBreakersThatConnectBuses(ps, bus, *breakers, energized.get(), false, restrict, r.TheDevice, abort, types,
                                         KsDynCast<TKsBranchDataObject>(r.TheDevice) != nullptr, closeDisconnects);
  if (restrict && abort) breakers.reset();
}
}  // namespace

void FindDevicesThatCanBeEnergizedByClosingBreakers(TPowerSystem& ps, std::vector<TCloseBreakerObject*>& records,
                                                    bool& abort, bool canOnlyCloseOneDevice, TBranchDeviceTypeSet types,
                                                    bool closeDisconnects) {
  abort = false;
  if (records.empty()) return;
  bool anyBreakers = false, lastRestricted = false;
  for (TCloseBreakerObject* r : records) {
    if (!r) continue;
    lastRestricted = canOnlyCloseOneDevice && !r->CanEnergizeOtherDevices();
    const bool energized = TCloseBreakerObject::DeviceIsEnergized(r->TheDevice);
    const bool busConnected = !r->CanEnergizeOtherDevices() && r->TheBusToConnect && r->TheBusToConnect->fstatus == 1;
    if (energized || !r->TheBusToConnect || busConnected) {
      r->BreakersToClose.reset();
      r->BreakersToClose2.reset();
      r->CanBeEnergized = r->CanBeEnergized2 = energized;
      continue;
    }
    const std::uint8_t status = r->GetDeviceStatus();
    r->SetStatusOfDeviceWhenCheckingForBreakers(0);
    SearchTerminal(ps, *r, r->TheBusToConnect, r->BreakersToClose, r->EnergizedBusList, lastRestricted, types,
                   closeDisconnects);
    if (r->TheBusToConnect2 && (r->CanEnergizeOtherDevices() || r->TheBusToConnect2->fstatus == 0))
      SearchTerminal(ps, *r, r->TheBusToConnect2, r->BreakersToClose2, r->EnergizedBusList2, lastRestricted, types,
                     closeDisconnects);
    r->SetStatusOfDeviceWhenCheckingForBreakers(status);
    anyBreakers = anyBreakers || (r->BreakersToClose && !r->BreakersToClose->empty()) ||
                  (r->BreakersToClose2 && !r->BreakersToClose2->empty());
  }
  if (!anyBreakers) return;
  // The answers come from closing the breakers for a moment (their status only) and looking
  // for a live bus.
  if (!lastRestricted || records.size() == 1) {
    for (TCloseBreakerObject* r : records) {
      if (!r) continue;
      SetBreakers(ps, r->BreakersToClose.get(), 1, false);
      SetBreakers(ps, r->BreakersToClose2.get(), 1, false);
    }
    for (TCloseBreakerObject* r : records) {
      if (!r) continue;
      if (!r->CanBeEnergized) r->CanBeEnergized = FoundEnergizedBus(ps, r->TheBusToConnect);
      if (r->TheBusToConnect2 && !r->CanBeEnergized2) r->CanBeEnergized2 = FoundEnergizedBus(ps, r->TheBusToConnect2);
    }
    for (TCloseBreakerObject* r : records) {
      if (!r) continue;
      for (auto* list : {r->BreakersToClose.get(), r->BreakersToClose2.get()})
        if (list)
          for (TTRLine* l : *list) l->fStatus = 0;
    }
    return;
  }
  for (TCloseBreakerObject* r : records) {
    if (!r) continue;
    auto judge = [&](std::vector<TTRLine*>* list, TBus* bus, bool& answer) {
      if (answer || !bus) return;
      SetBreakers(ps, list, 1, false);
      answer = FoundEnergizedBus(ps, bus);
      if (list)
        for (TTRLine* l : *list) l->fStatus = 0;
    };
    judge(r->BreakersToClose.get(), r->TheBusToConnect, r->CanBeEnergized);
    judge(r->BreakersToClose2.get(), r->TheBusToConnect2, r->CanBeEnergized2);
  }
}

void FindBreakersForClosingDeviceQuick(TPowerSystem& ps, TKsObject* device, std::vector<TTRLine*>& breakers,
                                       std::vector<TBus*>& energized, TBranchDeviceTypeSet types) {
  if (!device || TCloseBreakerObject::DeviceIsEnergized(device)) return;
  bool abort = false;
  auto search = [&](TBus* bus, TKsObject* dev, bool excludeRadial) {
    if (bus)
      PopulateListOfBreakersThatConnectBuses(ps, bus, breakers, &energized, false, false, dev, abort, types, excludeRadial,
                                             false);
  };
  if (auto* line = KsDynCast<TTRLine>(device)) {
    const std::uint8_t status = line->fStatus;
    line->fStatus = 0;
    search(line->pfbs, line, true);
    search(line->ptbs, line, true);
    line->fStatus = status;
  } else if (auto* dc = KsDynCast<TDCLine>(device)) {
    const std::uint8_t status = dc->getStatus();
    dc->SetStatus(0);
    search(dc->pRBus, dc, true);
    search(dc->pIBus, dc, true);
    dc->SetStatus(status);
  } else if (auto* xf3 = KsDynCast<T3WXFormer>(device)) {
    std::vector<std::pair<TTRLine*, std::uint8_t>> windings;
    for (TTRLine* l : {xf3->PriXF, xf3->SecXF, xf3->TerXF})
      if (l) {
        windings.push_back({l, l->fStatus});
        l->fStatus = 0;
      }
    for (auto& [l, s] : windings) search(l->pfbs, l, true);
    for (auto& [l, s] : windings) l->fStatus = s;
  } else {
    TBus* bus = OneBusDeviceBus(device);
    if (!bus) bus = KsDynCast<TBus>(device);
    if (bus && bus->fstatus != 1) search(bus, device, false);
  }
}

std::string CloseDevicesInListByClosingBreakers(TPowerSystem& ps, const std::vector<TKsObject*>& devices,
                                                bool showDialogToUser, bool onlyEnergizeSpecifiedObjects,
                                                TBranchDeviceTypeSet types, bool closeDisconnects) {
  std::string report;
  std::vector<std::unique_ptr<TCloseBreakerObject>> owned;
  std::vector<TCloseBreakerObject*> records;
  if (!ps.DoSomeBreakersExist(types)) {
    report = "No breakers exist in the case";
  } else {
    // Interfaces and injection groups stand for their elements once they answer which of them
    // breakers can connect; until then they are passed over.
    for (TKsObject* d : devices) {
      auto* element = KsDynCast<TPSElement>(d);
      if (!element || TCloseBreakerObject::DeviceIsEnergized(d)) continue;
      owned.push_back(std::make_unique<TCloseBreakerObject>(element));
      TCloseBreakerObject* r = owned.back().get();
      r->SetTheBusToConnect();
      if (r->GetDeviceStatus() == 0) {
        r->ChangeStatusOfDevice(1, &ps);
        r->OriginalDeviceStatus = 1;
      }
      records.push_back(r);
    }
    if (records.empty()) {
      report = "All devices already energized";
    } else {
      bool abort = false, success = false;
      FindDevicesThatCanBeEnergizedByClosingBreakers(ps, records, abort, onlyEnergizeSpecifiedObjects, types,
                                                     closeDisconnects);
      for (TCloseBreakerObject* r : records) {
        bool started = false;
        auto close = [&](std::vector<TTRLine*>* list) {
          if (!list || list->empty()) return;
          for (TTRLine* l : *list) {
            if (list->size() > 1 && l->NormallyOpen()) continue;
            if (!started) {
              report = "Closing the following breakers to energize: " + r->TheDevice->WhoAmISimpleString();
              Log(report);
              started = true;
            }
            const std::string id = l->whoAmI(idNameNum, 0);
            report += "\n      Breaker " + id;
            Log("      Breaker " + id);
            l->ChangeStatus(ps.YBus, 1);
          }
        };
        if (r->CanBeEnergized && r->BreakersToClose) {
          close(r->BreakersToClose.get());
          success = true;
        }
        if (r->TheBusToConnect2 && r->CanBeEnergized2 && r->BreakersToClose2) {
          close(r->BreakersToClose2.get());
          success = true;
        }
      }
      if (!success) {
        report = "No devices can be energized by closing breakers.";
        Log(report);
      }
    }
  }
  if (records.empty()) Log(report);
  if (showDialogToUser && !Trim(report).empty()) ShowReport(ps, report);
  return report;
}

std::string OpenDevicesInListByOpeningBreakers(TPowerSystem& ps, const std::vector<TKsObject*>& devices,
                                               bool showDialogToUser, TBranchDeviceTypeSet types,
                                               bool openNormallyOpenDisconnects) {
  std::string report;
  if (!ps.DoSomeBreakersExist(types)) {
    report = "No breakers exist in the case";
  } else {
    bool any = false;
    for (TKsObject* d : devices) {
      if (!d || !TCloseBreakerObject::DeviceIsEnergized(d)) continue;
      any = true;
      std::string one;
      DisconnectDeviceByOpeningBreakersThatDisconnectFromGeneration(ps, d, false, types, openNormallyOpenDisconnects, &one);
      report = one;
    }
    if (!any) report = "All devices already de-energized";
  }
  Log(report);
  if (showDialogToUser && !Trim(report).empty()) ShowReport(ps, report);
  return report;
}

bool ClassSupportedByDisconnectDeviceByOpeningBreakers(const TKsObject* d) {
  return KsDynCast<TPSShuntObject>(d) || KsDynCast<TTRLine>(d) || KsDynCast<TBus>(d) || KsDynCast<TDCLine>(d) ||
         KsDynCast<TVSCDCLine>(d);
}

TBus* GetDeviceBusForOpenWithBreakers(TKsObject* d) {
  if (TBus* bus = OneBusDeviceBus(d)) return bus;
  if (auto* line = KsDynCast<TTRLine>(d)) return line->pfbs;
  if (auto* dc = KsDynCast<TDCLine>(d)) return dc->pRBus;
  if (auto* vsc = KsDynCast<TVSCDCLine>(d)) return vsc->FromConvBus() ? vsc->FromConvBus() : vsc->ToConvBus();
  return KsDynCast<TBus>(d);
}

bool DisconnectDeviceByOpeningBreakersThatDisconnectFromGenerationCore(
    TPowerSystem& ps, TKsObject* device, TBus* bus, TBranchDeviceTypeSet types, std::vector<TTRLine*>& breakersToOpen,
    std::vector<TGen*>& generatorsToOpen, std::string& reason, bool openNormallyOpenDisconnects) {
  std::vector<TPSElement*> aboutToOpen;
  std::vector<TTRLine*> failed;
  if ((KsDynCast<TGen>(device) || KsDynCast<TBus>(device)) && bus && bus->gens)
    for (TGen* g : *bus->gens)
      if (g->Online(false)) aboutToOpen.push_back(g);
  auto* line = KsDynCast<TTRLine>(device);
  // A switching device being isolated is never proposed itself.
  if (line && (types & BranchDeviceTypeBit(line->BranchDeviceType())) != 0) failed.push_back(line);
  TIsolationSearch search;
  search.breakersToOpen = &breakersToOpen;
  search.generatorsToOpen = &generatorsToOpen;
  search.disconnectThisBus = bus;
  search.breakerFailureList = &failed;
  search.devicesAboutToOpen = &aboutToOpen;
  search.branchTypes = types;
  search.excludeRadialSwitchedShuntBreakers = KsDynCast<TKsBranchDataObject>(device) != nullptr;
  search.openNormallyOpenDisconnects = openNormallyOpenDisconnects;
  const bool ok = PopulateListOfBreakersThatDisconnectABusFromGeneration(ps, search);
  reason = search.reasonCanNotIsolate;
  return ok;
}

bool DisconnectDeviceByOpeningBreakersThatDisconnectFromGeneration(TPowerSystem& ps, TKsObject* device,
                                                                   bool showDialogToUser, TBranchDeviceTypeSet types,
                                                                   bool openNormallyOpenDisconnects, std::string* out) {
  std::string report;
  bool result = false;
  if (GetAppMode() == amRealTime) {
    if (out) *out = "Action not allowed in Real Time Mode";
    return false;
  }
  TBus* bus = nullptr;
  if (device && ClassSupportedByDisconnectDeviceByOpeningBreakers(device))
    bus = GetDeviceBusForOpenWithBreakers(device);
  else if (device)
    report = "Do not support the isolation of " + device->KsClass().objectNamePretty();
  auto* element = KsDynCast<TPSElement>(device);
  if (bus && bus->fstatus != 1) {
    report = device->whoAmI(idNameNum, 1) + " is already isolated";
  } else if (bus && element && element->getStatus() == 0) {
    report = device->whoAmI(idNameNum, 1) + " is already Open";
  } else if (bus) {
    std::vector<TTRLine*> breakers;
    std::vector<TGen*> gens;
    std::string reason;
    result = DisconnectDeviceByOpeningBreakersThatDisconnectFromGenerationCore(ps, device, bus, types, breakers, gens,
                                                                              reason, openNormallyOpenDisconnects);
    if (result && !breakers.empty()) {
      report = std::string("Opening the following switching devices ") + (gens.empty() ? "" : "and generators ") +
               "to isolate " + device->whoAmI(idNameNum, 1);
      for (TTRLine* l : breakers) {
        report += "\n      " + TTRLine::BranchDeviceTypeString(l->BranchDeviceType()) + " " + l->whoAmI(idNameNum, 0);
        l->ChangeStatus(ps.YBus, 0);
      }
      for (TGen* g : gens) {
        report += "\n      " + g->whoAmI(idNameNum, 1);
        g->Setgstatus(0);
      }
      Log(report, true);
    } else if (!result) {
      report = reason;
    }
  }
  if (out) *out = report;
  if (showDialogToUser) ShowReport(ps, report);
  return result;
}
