// Searches around buses through switching devices, for a case at node-breaker detail: whether
// a bus is tied to generation, which switching devices cut a bus off from generation or
// connect a dead bus, whether an energized bus is reachable, which breakers of a device's
// energizing list bring it on line, and which devices automatic switching must leave alone.
// Each search walks the buses' connection lists breadth first with its own marks; none changes
// a device's status except for the duration of the search.
#pragma once

#include <string>
#include <vector>

#include "case/base/CaseTypes.h"

class TPowerSystem;
class TBus;
class TTRLine;
class TGen;
class TKsObject;
class TPSElement;
class TCloseBreakerObject;

// True when the start bus is tied to generation. shuntDeviceNotAtStartBus ignores the start
// bus's own devices; lineDevice (when given) also answers true when a load or shunt is reached
// and every open branch met lies inside the region walked.
bool FoundAClosedBreaker(TPowerSystem& ps, TBus* startBus, bool shuntDeviceNotAtStartBus, bool doLinearCTGCheck,
                         TTRLine* lineDevice);

// The arguments of the isolation search. The lists may hold entries of earlier calls; the
// parallel element lists (when given and not empty) move with their devices.
struct TIsolationSearch {
  std::vector<TTRLine*>* breakersToOpen = nullptr;
  std::vector<TKsObject*>* elementsForBreakers = nullptr;
  int repeatBreakers = 0;
  std::vector<TGen*>* generatorsToOpen = nullptr;
  std::vector<TKsObject*>* elementsForGenerators = nullptr;
  int repeatGenerators = 0;
  TBus* disconnectThisBus = nullptr;
  const std::vector<TTRLine*>* breakerFailureList = nullptr;
  // Generators, branches, DC lines and VSC DC lines opened for the duration of the search;
  // those already out are taken off the list.
  std::vector<TPSElement*>* devicesAboutToOpen = nullptr;
  std::string reasonCanNotIsolate;
  bool useNormalStatus = false;
  TBranchDeviceTypeSet branchTypes = BranchDeviceTypeBit(btBreaker);
  bool excludeRadialSwitchedShuntBreakers = false;
  bool openNormallyOpenDisconnects = false;
};
// The switching devices (and generators) whose opening cuts the bus off from generation;
// false (lists as on entry, with the reason) when the bus cannot be isolated.
bool PopulateListOfBreakersThatDisconnectABusFromGeneration(TPowerSystem& ps, TIsolationSearch& search);

// The open switching devices whose closing connects the dead bus, with the live end of each.
void PopulateListOfBreakersThatConnectBuses(TPowerSystem& ps, TBus* busToConnect, std::vector<TTRLine*>& breakersToClose,
                                            std::vector<TBus*>* energizedBusList,
                                            bool busAtOtherEndOfCBMustBeEnergized, bool canOnlyCloseOneDevice,
                                            TKsObject* theDeviceToClose, bool& abortDueToOtherDevices,
                                            TBranchDeviceTypeSet branchTypes, bool excludeRadialSwitchedShuntBreakers,
                                            bool closeNormallyClosedDisconnects);

// True when a connected bus can be reached across closed branches and DC lines.
bool FoundEnergizedBus(TPowerSystem& ps, TBus* startBus);

// Which breakers of the list energize the record's device; fills the record.
void FindBreakersToCloseFromBreakersToEnergizeMeList(TPowerSystem& ps, const std::vector<TTRLine*>* breakers,
                                                     TCloseBreakerObject& record, bool& abortDueToOtherDevices,
                                                     TBranchDeviceTypeSet branchTypes);

// True when the breaker feeds, away from notThisBus, only a radial chain ending at switched shunts.
bool BreakerConnectsOnlyRadialSwitchedShunts(TTRLine& breaker, TBus* notThisBus);

// Every branch may be operated by automatic switching except the bypass devices of series
// capacitors and the switching devices in series with them.
void UpdateBranchOpenOrCloseBreakersAllow(TPowerSystem& ps);
