// TMSLine: a multi-section line: a chain of branches from the from bus through dummy buses
// to the to bus, identified as a whole by its two end buses and its circuit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/PSElement.h"
#include "case/base/YBus.h"

class TMSLine : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    // Every dummy bus location is required; the file formats list ends, name, circuit and status.
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields() const override { return true; }
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    int ClassLevelForSecondaryFilterClasses() const override { return 25; }
  };
  KS_CLASS(TMSLine, TPSElement)

 public:
  TMSLine() = default;
  // A line without sections, put in front of next in the case's chain.
  TMSLine(TPowerSystem* ps, const std::string& name, const std::string& id, TMSLine* next);
  // The Load constructor: one multi-section line record. The numbers of the end buses and
  // of the dummy buses go back to the caller, which attaches the buses.
  TMSLine(TKsRecordReader& r, TPowerSystem* ps, std::int32_t& fromBusNum, std::int32_t& toBusNum,
          std::vector<std::int32_t>& dummyBusNums);
  ~TMSLine() override;
  void Store(TKsRecordWriter& w) const override;

  std::vector<std::string> vCKT;     // circuit of section k at k-1
  std::vector<TBus*> vDumBus;        // dummy bus k at k-1
  std::vector<TTRLine*> vTheLines;   // branch of section k at k-1 (null when not found)
  bool KeepAndUpdateForMerge = false;
  TPowerSystem* ThePS = nullptr;
  std::string name;
  TBus* pfbs = nullptr;
  TBus* ptbs = nullptr;
  std::string id;
  bool FromEndMetered = true;
  std::uint8_t nsections = 0;  // dummy buses; the line has nsections + 1 sections
  TMSLine* next = nullptr;
  TMSLine* prev = nullptr;
  bool Shown = false;
  bool Enabled = true;
  std::intptr_t tempFieldInt = 0;
  TKsObject* BCase = nullptr;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  TKsObject* fKsTxMSLine = nullptr;

  // Sections and dummy buses from 1; outside the line: none, and writes change nothing.
  TTRLine* GetTheLines(int section) const;
  void SetTheLines(int section, TTRLine* line);
  std::string GetCKT(int section) const;
  void SetCKT(int section, const std::string& circuit);
  TBus* GetDumBus(int index) const;
  void SetDumBus(int index, TBus* bus);
  // The section number of a branch of the line, 0 when it is none of them.
  int findSegment(const TTRLine* line) const;
  TTRLine* GetLineSegment(const TBus* bus) const;
  // 1 all sections closed, 0 all open, 2 mixed.
  std::uint8_t getStatus() const override;
  bool ChangeStatus(TYBusStorage& ybus, std::uint8_t status);
  void GuessDummyValues();
  bool LinePointersCanBeSet(bool validate, std::vector<TBus*>& badBuses) const;
  bool SetLinePointers();
  void ClearLinePointers();
  void DereferenceLines();
  bool HasEquivBus() const;
  void SetDummyBusOwners();
  void UpdateAreasandZones();
  TBus* ReturnFromToClosestToThisBus(const TTRLine* thisLine, const TBus* thisBus) const;
  TBus* ReturnTerminalClosestToThisNearEnd(const TTRLine* section, const TBus* bus) const;
  bool InSameIslandForTLRCalculation(TIsland*& island) const;
  double MW(const TBus* bus, bool forDCPF) const;
  double MVR(const TBus* bus, bool forDCPF) const;
  double MVAFlow(const TBus* bus, bool forDCPF) const;
  bool ProcessTappedSegment(TTRLine* orig, TTRLine* line1, TTRLine* line2);
  bool SetKeepAndUpdateForMerge(const std::vector<TBus*>& buses);
  void RebuildAfterMerge();

  // The terminals' texts joined ("  TO  ", or " FROM " from the to end with a negative option)
  // and the circuit.
  std::string whoAmI(TIDType IDby, int option) const override;
  std::string whoAmI(std::int32_t busLoc, TIDType idBy, int option) const override;
  using TPSElement::whoAmI;
  // The terminals' primary labels in apostrophes with the circuit; empty without a from label.
  std::string GetPrimaryLabelFromRelatedObjects() const override;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  IKsDataModel* getDataModel() const override;
  // Filters of sections, owners and the buses' devices and groups reach the line through its
  // sections, terminals and dummy buses; false without both terminals.
  bool MeetsFilter(const TKsObject* filter) const override;
  using TKsObject::MeetsFilter;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;
  // True when a dummy bus or a section passes its own display filter.
  bool DisplayFilter() const override;
  TKsObject* getBCasePointer() const override { return BCase; }
};
