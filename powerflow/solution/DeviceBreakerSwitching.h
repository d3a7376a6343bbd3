// Energizing and isolating devices of a node-breaker case through their switching devices:
// which breakers would bring a dead device on line, closing them for a list of devices, and
// opening the switching devices (and tripping the generators) that cut a device off from all
// online generation. Every status changed while searching is put back; statuses change only in
// the steps that report them.
#pragma once

#include <string>
#include <vector>

#include "case/base/CaseTypes.h"

class TPowerSystem;
class TBus;
class TGen;
class TTRLine;
class TKsObject;
class TCloseBreakerObject;

// Fills each record with the breakers whose closing energizes its device (per terminal) and
// whether it can then be energized. canOnlyCloseOneDevice keeps other devices off the region.
void FindDevicesThatCanBeEnergizedByClosingBreakers(TPowerSystem& ps, std::vector<TCloseBreakerObject*>& records,
                                                    bool& abortDueToOtherDevices, bool canOnlyCloseOneDevice,
                                                    TBranchDeviceTypeSet types, bool closeNormallyClosedDisconnects);
// The breakers whose closing would connect the dead device, without judging the result.
void FindBreakersForClosingDeviceQuick(TPowerSystem& ps, TKsObject* device, std::vector<TTRLine*>& breakersToClose,
                                       std::vector<TBus*>& energizedBusList, TBranchDeviceTypeSet types);

// Closes the breakers that energize the listed devices; answers the report (also logged).
std::string CloseDevicesInListByClosingBreakers(TPowerSystem& ps, const std::vector<TKsObject*>& devices,
                                                bool showDialogToUser, bool onlyEnergizeSpecifiedObjects,
                                                TBranchDeviceTypeSet types, bool closeNormallyClosedDisconnects);
// Isolates every energized device of the list; answers the report.
std::string OpenDevicesInListByOpeningBreakers(TPowerSystem& ps, const std::vector<TKsObject*>& devices,
                                               bool showDialogToUser, TBranchDeviceTypeSet types,
                                               bool openNormallyOpenDisconnects);

bool ClassSupportedByDisconnectDeviceByOpeningBreakers(const TKsObject* device);
// The bus an isolation starts from; null for a device of another class.
TBus* GetDeviceBusForOpenWithBreakers(TKsObject* device);
bool DisconnectDeviceByOpeningBreakersThatDisconnectFromGenerationCore(
    TPowerSystem& ps, TKsObject* device, TBus* bus, TBranchDeviceTypeSet types, std::vector<TTRLine*>& breakersToOpen,
    std::vector<TGen*>& generatorsToOpen, std::string& reasonCanNotIsolate, bool openNormallyOpenDisconnects);
// Opens what isolates the device; report gets the text shown or logged.
bool DisconnectDeviceByOpeningBreakersThatDisconnectFromGeneration(TPowerSystem& ps, TKsObject* device,
                                                                   bool showDialogToUser, TBranchDeviceTypeSet types,
                                                                   bool openNormallyOpenDisconnects,
                                                                   std::string* report = nullptr);
