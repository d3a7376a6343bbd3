// The base case: a frozen copy of the open case, one record per object of the classes it
// keeps, linked to the present objects by the chosen key; it lists removed objects (records
// without a present object), new objects (present objects without a record) and those in
// both, and keeps the case totals of the moment it was taken. One at most exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "caseio/basecase/BaseCaseRecords.h"
#include "objects/options/LimitSetNames.h"

class TPowerSystem;

class TPSBaseCase : public TTavAppBaseCase {
 public:
  // Builds the records from the case and, when update is set, fills them.
  TPSBaseCase(TPowerSystem& ps, bool update);
  // Frees every record; the present objects' links to them are cleared while the case the
  // store was linked to still exists (the store goes before its case).
  ~TPSBaseCase();
  TPSBaseCase(const TPSBaseCase&) = delete;
  TPSBaseCase& operator=(const TPSBaseCase&) = delete;

  void UpdateFromPowerSystem(TPowerSystem& ps);
  // Relinks every record class to the case by KeyType; clears OutOfDate.
  void SetLinksToPowerSystem(TPowerSystem& ps);
  // The bus, load (and, in later classes, switched-shunt) linking; the generator linking.
  void SetBusLinks(TPowerSystem& ps, bool buses, bool loads, bool shunts = true);
  void SetGenLinks(TPowerSystem& ps);
  void SetBranchLinks(TPowerSystem& ps);
  void SetGroupLinks(TPowerSystem& ps);
  void SetInterfaceLinks(TPowerSystem& ps);
  void SetDCLineLinks(TPowerSystem& ps);
  void SetMSLineLinks(TPowerSystem& ps);

  // The removed records of a class (relinking that class first when asked); none for a class
  // the store does not keep. Filter modes: 0 every record, 1 selected ones.
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(bool relink, TKsObjectClass recordClass, int filterMode);
  // Whether a present object is new (asked for new ones) or in both (asked for both).
  static bool ShowInGUI(const TKsObject& present, bool newOnes);
  // The removed records of each record class (under the record class) and the new and common
  // present objects of its present class (under the present class), for the difference
  // script; filterMode as for GetListOf. Nothing is relinked.
  struct TByClass {
    TKsObjectClass Class;
    std::vector<TKsObject*> Objects;
  };
  void CreateListOfRemovedNewBothObjects(const std::vector<TKsObjectClass>& recordClasses,
                                         std::vector<TByClass>& removed, std::vector<TByClass>& fresh,
                                         std::vector<TByClass>& both, int filterMode);
  // Counts the case's objects of a class that are in both and new.
  void ShowInGUICounts(TKsObjectClass presentClass, std::int32_t& both, std::int32_t& fresh);

  bool OutOfDate = false;
  TAuxDataKeyTypes KeyType = adktPrimary;
  std::string theCaseFileName;
  TPowerSystem* ThePS = nullptr;
  std::vector<TKsOwned<TBCBus>> BCBus;  // index 0 is position 1
  std::vector<TKsOwned<TBCGen>> BCGen;  // index 0 is position 1
  std::vector<TKsOwned<TBCTRLine>> BCLines;  // in the case's branch order
  std::vector<TKsOwned<TBCArea>> BCArea;     // index 0 is position 1
  std::vector<TKsOwned<TBCZone>> BCZone;     // index 0 is position 1
  std::vector<TKsOwned<TBCBalancingAuthority>> BCBalancingAuthorityList;  // in the case's order
  std::vector<TKsOwned<TBCSubstation>> BCSubstations;                     // in the case's order
  std::vector<TKsOwned<TBCInterface>> BCInterfaces;  // in the order of the case's sorted list
  std::vector<TKsOwned<TBCDCLine>> BCDC;             // index 0 is position 1
  std::vector<TKsOwned<TBCOwner>> BCOwners;          // in the case's owner order
  std::vector<TKsOwned<TBCInjectionGroup>> BCInjectionGroups;  // in the case's order
  std::vector<TKsOwned<TBCVSCDCLine>> BCVSCDCLines;            // in the case's order
  std::vector<TKsOwned<TBCLimitSet>> BCLimitSets;              // in the case's order
  std::vector<TKsOwned<TBCNomogram>> BCNomograms;              // in the case's order
  std::vector<TKsOwned<TBCXFCorrection>> BCXFCor;              // in the case's order
  std::vector<TKsOwned<TBCMSLine>> BCMSLines;                  // in the case's chain order
  std::int32_t lvbus = 0, lvgen = 0, lvarea = 0, lvzone = 0;
  double LastHourCost = 0;
  double DistMW = 0, DistMvar = 0, loadmw = 0, loadmvr = 0, genmw = 0, genmvr = 0, shuntmw = 0, shuntmvr = 0,
         lossmw = 0, lossmvr = 0;
};

// The current base case (none at start).
TPSBaseCase* CurrentBaseCase();
// Makes the present case the base case (freeing any previous one).
TPSBaseCase& SetPresentAsBaseCase(TPowerSystem& ps);
// Frees the base case and shows the case's present values again.
void ClearBaseCase();
// The record classes the store keeps, in the order the case lists them.
void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list);

// Registers the record classes with their present classes. Called once at start-up.
void RegisterBaseCaseRecordClasses();
