// Voltage-control groups: named sets of switched shunts that the power flow switches
// together to hold a voltage. A shunt refers to at most one group; the group keeps no list
// of its members.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "case/branches/BranchTypes.h"
#include "objects/core/KsDataObject.h"

class TVoltageControlGroup : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    bool AlwaysUseRegisteredVariableNames() const override { return true; }
  };
  KS_CLASS(TVoltageControlGroup, TKsDataObject)

 public:
  TVoltageControlGroup() = default;
  TVoltageControlGroup(const std::string& name, TPowerSystem* ps);
  // The Load constructor: one group record.
  TVoltageControlGroup(TKsRecordReader& r, TPowerSystem* ps);
  void Store(TKsRecordWriter& w) const override;

  std::string fName;
  TVoltageControlGroupStatus fVoltageControlGroupStatus = vcgsOn;
  TPowerSystem* fMyPS = nullptr;
  TSwitchedSHunt* LowShunt = nullptr;
  TSwitchedSHunt* HighShunt = nullptr;
  double LowShuntNewValue = 0, HighShuntNewValue = 0;
  double LowDeviation = 0, HighDeviation = 0;
  TKsObject* BCase = nullptr;

  const std::string& Name() const { return fName; }
  TVoltageControlGroupStatus VoltageControlGroupStatus() const { return fVoltageControlGroupStatus; }
  // A real change invalidates the case's switched-shunt control groups.
  void SetVoltageControlGroupStatus(TVoltageControlGroupStatus status);
  void CopyFrom(const TVoltageControlGroup& other) { SetVoltageControlGroupStatus(other.fVoltageControlGroupStatus); }
  // How far a member's regulated voltage lies outside its band, in kV: positive below the
  // band, negative above it, 0 inside it or when the bus is dead.
  static double GetDeviationMeasure(const TSwitchedSHunt& shunt);
  std::string whoAmI(TIDType IDby, int option) const override;
  using TKsDataObject::whoAmI;
  TPowerSystem* MyPS() const { return fMyPS; }
  static TKsOwned<TVoltageControlGroup> CreateVoltageControlGroup(const std::string& name, TPowerSystem* ps);
  IKsDataModel* getDataModel() const override;
  TKsObject* getBCasePointer() const override { return BCase; }
};

// The case's groups by name; names compare without regard to ASCII letter case.
class TVoltageControlGroupList {
 public:
  int Count() const { return static_cast<int>(groups_.size()); }
  TVoltageControlGroup* Find(const std::string& name) const;
  // Takes the group; false (and the group is freed) when its name is taken.
  bool Add(TKsOwned<TVoltageControlGroup> group);
  bool Remove(const std::string& name);
  // Moves the group under oldName to newName (false when there is none or newName is taken
  // by another group).
  bool Rename(const std::string& oldName, const std::string& newName);
  void Clear() { groups_.clear(); }
  std::vector<TVoltageControlGroup*> Groups() const;

  // An empty trimmed name gives none; a known name its group; an unknown one a new group
  // when allowCreate (after asking when allowMessage), else defaultReturn.
  TVoltageControlGroup* FindVoltageControlGroupByName(const std::string& name, TPowerSystem* ps, bool allowCreate,
                                                      bool allowMessage, TVoltageControlGroup* defaultReturn);
  // The group after present in the order of upper-cased trimmed names, wrapping around.
  TVoltageControlGroup* GotoNextInSortOrder(TVoltageControlGroup* present) const;
  void PopulateStringList(std::vector<std::string>& choices) const;
  // The list part of the binary case file: a count and the group records. A group read
  // under a name the list holds gives that group its status.
  void Store(TKsRecordWriter& w) const;
  void Load(TKsRecordReader& r, TPowerSystem* ps);
  // One step of the voltage-control loop: each group moves at most one member by one block,
  // preferring a low-voltage member, and the one closest to its band. True when a shunt moved.
  bool ProcessForSolution(TPowerSystem& ps);

  // The voltage correction after a group moved a shunt by delta (per unit): the power flow
  // installs it (a sensitivity step on its factored Jacobian); without it the bus voltages
  // wait for the next solution.
  using TShuntVoltageCorrection = void (*)(TPowerSystem& ps, TSwitchedSHunt& shunt, double delta, double newValue);
  static void SetShuntVoltageCorrection(TShuntVoltageCorrection correction);

 private:
  struct TLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, TKsOwned<TVoltageControlGroup>, TLess> groups_;
};
