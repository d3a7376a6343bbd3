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

// Flag bits of a violation's boobyte (numbered from 1, as stored).
enum TLimitViolFlag : std::uint8_t {
  lvfDeterminedSensitivities = 1, lvfDeterminedInitialCTGValue = 2, lvfIsChangeViolation = 3, lvfMustInclude = 4,
  lvfViolationIsForComparisonCase = 5,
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
  bool IsChangeViolation() const { return GetFlag(lvfIsChangeViolation); }
  void setIsChangeViolation(bool value) { SetFlag(lvfIsChangeViolation, value); }
  bool DeterminedSensitivities() const { return GetFlag(lvfDeterminedSensitivities); }
  void setDeterminedSensitivities(bool value) { SetFlag(lvfDeterminedSensitivities, value); }
  bool GetMustInclude() const { return GetFlag(lvfMustInclude); }
  void SetMustInclude(bool value) { SetFlag(lvfMustInclude, value); }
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

  // ---- Chains and comparison with a comparison run
  // A deep copy of the chain from this violation on (plain violations; island results copied,
  // never shared); the caller frees it with FreeChain.
  TLimitViol* Copy() const;
  static void FreeChain(TLimitViol*& head);
  bool SameAs(const TLimitViol& other) const;
  // Sets compareLimitViol of each violation to the first not yet paired SameAs violation of
  // the comparison chain (one queue per category and element).
  static void PairWithComparison(TLimitViol* head, TLimitViol* comparisonHead);
  bool WorstViolation(TypeOfLimitViol target, float& worst) const;
  TLimitViol* worstViolation(TypeOfLimitViol target);
  bool WorstViolationDiff(TypeOfLimitViol target, float& worst) const { return CheckWorstViolations(target, worst, false, true); }
  bool WorstNewViolation(TypeOfLimitViol target, float& worst) const { return CheckWorstViolations(target, worst, true, false); }
  bool WorstNewViolationDiff(TypeOfLimitViol target, float& worst) const { return CheckWorstViolations(target, worst, true, true); }
  bool CheckWorstViolations(TypeOfLimitViol target, float& worst, bool checkNew, bool checkDiff) const;
  bool CheckWorseThan(TypeOfLimitViol target, float& worst, bool checkNew, bool checkDiff) const;
  std::int32_t NewViolations() const;
  static void ClassCheckForChangeViolations(bool& isViolated, int doWhatToDoWithBC, bool doNeverLess, bool doAlwaysMore,
                                            float bcViol, float neverLess, float alwaysMore, float changeMultBC,
                                            float changeMultAlwNev, bool wasBCViol, float theChange,
                                            bool& isChangeViolation);
  void CheckForChangeViolations(bool& isViolated, int doWhatToDoWithBC, bool doNeverLess, bool doAlwaysMore,
                                float bcViol, float neverLess, float alwaysMore, float changeMultBC,
                                float changeMultAlwNev, bool wasBCViol);

  // ---- Texts
  std::string whoAmI(TIDType IDby, int option) const override;
  using TKsObject::whoAmI;
  std::string GetLimViolTypeKeyword(bool changePrefix) const;
  // keyFieldMode: 0 numbers, 1 names with nominal kV, 2 labels (numbers where none).
  std::string GetLimViolElementIDString(std::uint8_t keyFieldMode, bool quote) const;
  std::string violationDescription(std::uint8_t keyFieldMode, bool includeType) const;
  std::string ViolationDescription(std::uint8_t keyFieldMode) const { return violationDescription(keyFieldMode, true); }
  // Reads one violation line split into tokens (token 0 the keyword); links the new violation
  // after tail. False with explain set when no violation was made.
  static bool ReadViolation(TPowerSystem* ps, const std::vector<std::string>& tokens, const std::string& keyword,
                            TLimitViol*& tail, TLimitViol*& theViol, std::string& explain);
  static void ReadViolationTypeKeyword(const std::string& keyword, TypeOfLimitViol& cat, bool& nomogram,
                                       bool& isChange, std::string& message);
  static void ReadViolationElementID(TPowerSystem* ps, TypeOfLimitViol cat, const std::string& text, bool nomogram,
                                     TKsObject*& element, TKsObject*& endBus, std::int8_t& flowDirection,
                                     std::string& message, TKsObject*& customMonitor);
  static void ReadViolationTypeandElementID(TPowerSystem* ps, const std::string& line, TypeOfLimitViol& cat,
                                            bool& isChange, TKsObject*& element, TKsObject*& endBus,
                                            std::int8_t& flowDirection, std::string& explain, TKsObject*& element2);

  // ---- Fields the element answers for its violation
  // The field of the element's monitor flag; 0 when there is none.
  TSGFieldType ElementMonitorField() const;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

  // ---- The violated element as the violation lists show it
  // A readable name of the element; for branches the direction picks which end is named first.
  static std::string NameViolatedElement(TypeOfLimitViol cat, const TKsObject* rec, const TKsObject* rec2,
                                         std::int8_t mwFlowDirection);
  // The bus a violation sits at (a bus pair's from bus, its to bus in secondBus), or null.
  static TBus* GetBusOfViolation(const TKsObject* obj, const TKsObject* obj2, TBus*& secondBus);
  // Information about the violated element (rec) and its second element (rec2) that grids and
  // reports show next to the violation: bus numbers and names, nominal voltages, groups,
  // circuit, owners and labels of the element and its ends, by field family and location.
  static bool sgFieldTypeHandledFromObj(TSGFieldType field, std::int32_t location, std::int32_t& maxLocation);
  static std::string FindAssociatedInfoFromObj(const TKsObject* rec, const TKsObject* rec2, TSGFieldType field,
                                               std::int32_t location);
  static double FindAssociatedInfoFromObjValue(const TKsObject* rec, const TKsObject* rec2, TSGFieldType field,
                                               std::int32_t location, TOutputType outputType, bool& present);
  // The present value of the monitored quantity in display units (0 where none is known).
  float FindAssociatedPresentValue(bool forDCPF) const;
  // The category a list's category text names; false (cat unchanged) when it names none.
  static bool DecodeLimViolCatString(const std::string& text, TypeOfLimitViol& cat);
  // The element a name from NameViolatedElement stands for, or null; for a named branch also
  // its direction and the end bus.
  static TKsObject* DecodeLimViolIDString(const std::string& text, TypeOfLimitViol cat, TPowerSystem* owner,
                                          std::int8_t& mwFlowDirection, TKsObject*& theEnd);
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
