// Limit violations: one violated limit of an element (branch, bus, interface, bus pair,
// custom monitor, island ...), chained per contingency or per analysis; island results;
// DC-analysis violations with their distribution factors; custom monitors of the case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsCustomMonitors.h"
#include "case/base/CaseTypes.h"

class TKsRecordReader;
class TKsRecordWriter;

// Flag bits of a violation's boobyte.
enum TLimitViolFlag : std::uint8_t {
  lvfIsChangeViolation = 1, lvfDeterminedInitialCTGValue = 2, lvfIsNewViolation = 3, lvfLimitSpecifiedInCTGAction = 5,
};

// The island results carried as the second element of island violations.
class TCTGIslandViolation : public TKsObject {
 public:
  KS_CLASS(TCTGIslandViolation, TKsObject)
 public:
  float IslandedGenMW = 0;
  float IslandedLoadMW = 0;
  std::int32_t IslandedSuperBuses = 0;
  std::int32_t IslandedBuses = 0;

  void InitializeResults();
  void AddResultsForBus(TBus* localBus, bool passInWasSolvedIsland);
  bool VerifyShouldBeReported(float minLoadMW, std::int32_t minSuperBuses) const;
  // The island record: four results and an extension size.
  void Store(TKsRecordWriter& w) const;
  void Load(TKsRecordReader& r);
};

class TLimitViol : public TKsObject {
 public:
  KS_CLASS(TLimitViol, TKsObject)

 public:
  TLimitViol() = default;
  // Links the new violation after prev when prev is given; prev then names it.
  TLimitViol(TPowerSystem* ps, TKsObject* theRec, TKsObject* theRec2, std::int8_t mwFlowDirection,
             TypeOfLimitViol cat, float value, float limit, TLimitViol*& prev, bool limitSpecifiedInCTGAction);
  ~TLimitViol() override;

  std::vector<TKsObject*> ViolationCTGNotes;
  std::uint8_t boobyte = 0;
  float fLimitScale = 0;
  float fvalue = 0;
  float flimit = 0;
  std::string UnlinkedTheRec;
  TPowerSystem* ThePS = nullptr;
  std::int8_t MWFlowDirection = 0;
  TypeOfLimitViol cat = lmBranchMVA;
  TKsObject* therec = nullptr;
  TKsObject* therec2 = nullptr;
  std::int32_t PosIn = 0;
  TLimitViol* next = nullptr;
  TLimitViol* compareLimitViol = nullptr;
  float thePTDF = 0;
  float theOTDF = 0;
  float InitialCTGValue = 0;
  TCTGSpecMonStatus theCTGSpecMonStatus = ctgsmsDefault;
  bool LimitSpecifiedInCTGAction = false;
  // The identifying values read with a record, written back while the element is not linked.
  std::int32_t StoredIDNum1 = 0, StoredIDNum2 = 0;
  std::string StoredIDString, StoredIDString2;

  std::unique_ptr<TLimitViol> CreateCopy() const;
  // Reads one violation record and links it after prev; the element is found again from its
  // identifying values once the case's lookups are reachable (kept for RelinkTheRec until then).
  static std::unique_ptr<TLimitViol> Load(TKsRecordReader& r, TPowerSystem* ps, TLimitViol*& prev);
  void Store(TKsRecordWriter& w) const;
  static void GetIDValues(TypeOfLimitViol cat, const TKsObject* theRec, const TKsObject* theRec2, std::int32_t& idNum1,
                          std::int32_t& idNum2, std::string& idString, std::string& idString2);
  static TKsObject* LinkFromIDValues(TPowerSystem* ps, TypeOfLimitViol cat, std::int32_t idNum1, std::int32_t idNum2,
                                     const std::string& idString, const std::string& idString2, TKsObject*& theRec2);
  void RelinkTheRec(TPowerSystem* ps);
  void AddViolationCTGNote(TKsObject* note);
  void ClearViolationCTGNotes();
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;

  bool GetFlag(TLimitViolFlag bit) const { return (boobyte >> (bit - 1)) & 1u; }
  void SetFlag(TLimitViolFlag bit, bool value);
  void setIsChangeViolation(bool value) { SetFlag(lvfIsChangeViolation, value); }
  bool DeterminedInitialCTGValue() const { return GetFlag(lvfDeterminedInitialCTGValue); }
  void setDeterminedInitialCTGValue(bool value) { SetFlag(lvfDeterminedInitialCTGValue, value); }

  float Limit() const;
  float Value() const;
  void SetLimitMW(float value) { flimit = value; }
  void SetValueMW(float value) { fvalue = value; }
  double PUFlowBase() const;
  double PUValue(bool dcpfMode, bool includeSign) const;
  double PULimit() const;
  float Percent() const;
  void ChangePUValuesForNewSBase(double, double) {}
  void SetCTGSpecMonStatus(const TKsObject* theMonListObject);

  // Category texts of the violation lists.
  static bool DecodeLimViolCatString(const std::string& text, TypeOfLimitViol& cat);
  static bool DecodeLimViolIDString(TPowerSystem* ps, TypeOfLimitViol cat, const std::string& text, TKsObject*& theRec,
                                    TKsObject*& theRec2);
  static bool ReadViolationTypeandElementID(TPowerSystem* ps, const std::string& catText, const std::string& idText,
                                            TypeOfLimitViol& cat, TKsObject*& theRec, TKsObject*& theRec2);
};

// A violation of the linear (DC) contingency analysis with the outage distribution factors
// of the contingency's elements on the violated element.
class TDCCALimitViol : public TLimitViol {
 public:
  KS_CLASS(TDCCALimitViol, TLimitViol)
 public:
  using TLimitViol::TLimitViol;
  std::vector<double> CAElementLODFs;
};

// A custom monitor of the case with its contingency violations (none kept until the
// contingency lists are built).
class TCustomMonitor : public TBasicCustomMonitor {
 public:
  KS_CLASS(TCustomMonitor, TBasicCustomMonitor)
 public:
  using TBasicCustomMonitor::TBasicCustomMonitor;
  std::unique_ptr<TKsObject> ContingencyViolList;
};
