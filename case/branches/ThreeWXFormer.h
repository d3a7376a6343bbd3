// T3WXFormer: a three-winding transformer modelled as three branches (windings) from the
// primary, secondary and tertiary buses to a common star bus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "case/base/PSElement.h"
#include "case/base/YBus.h"

class T3WXFormer : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    // Turns the pair data of a transformer just entered into star-branch data.
    bool DoPostCreation(TKsObject& obj) const override;
    // Fields: the legacy names of the primary winding's fields, keys and field lists.
    void SGRegisterVariableNames() const override;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool GetAlternateRequiredField(TSGFieldType field, std::int32_t location, TSGFieldType& altField,
                                   std::int32_t& altLocation) const override;
    bool HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields() const override { return true; }
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    void sgFieldChangeVariableForOldFileSupport(TSGFieldType& field, std::int32_t& location) const override;
  };
  KS_CLASS(T3WXFormer, TPSElement)

 public:
  T3WXFormer();
  // Pair impedances on the system MVA base; the windings may be none.
  T3WXFormer(double psr, double psx, double str, double stx, double tpr, double tpx, double tapNomPri,
             double tapNomSec, double tapNomTer, double tapPri, double tapSec, double tapTer, double nomVPri,
             double nomVSec, double nomVTer, TTRLine* priXF, TTRLine* secXF, TTRLine* terXF, const std::string& id,
             double magG, double magB, bool gic);
  // Finds the case's branch from one bus number to another with a circuit, or none.
  using TFindLine = std::function<TTRLine*(std::int32_t fromNum, std::int32_t toNum, const std::string& circuit)>;
  // The Load constructor: one record; the windings are the branches findLine answers from
  // each terminal bus to the star bus. starBusNum goes back to the caller.
  T3WXFormer(TKsRecordReader& r, const TFindLine& findLine, std::int32_t& starBusNum);
  ~T3WXFormer() override;
  void Store(TKsRecordWriter& w) const override;
  // For old files, the windings take their own impedances and taps again and the primary the
  // magnetizing admittance; then the data object's closing part.
  void finishStreamLoad(TKsRecordReader& r, IKsDataModel* theDM) override;

  float psr = 0, psx = 0, str = 0, stx = 0, tpr = 0, tpx = 0;
  float magnetG = 0, magnetB = 0;
  float tbaseps = 100, tbasept = 100, tbasets = 100;
  float NomVpri = 0, NomVsec = 0, NomVter = 0;
  float TapPri = 1, TapSec = 1, TapTer = 1;
  float TapNomPri = 1, TapNomSec = 1, TapNomTer = 1;
  TTRLine* PriXF = nullptr;
  TTRLine* SecXF = nullptr;
  TTRLine* TerXF = nullptr;
  std::string ID = " 1";
  TKsObject* BCase = nullptr;

  // Stores the identifier (its first two characters, trimmed) right-justified to two
  // characters; an empty identifier changes nothing. The windings keep their circuits: the
  // readers that renumber a duplicate transformer keep the windings they found.
  void SetID(const std::string& id);
  // SetID, then every winding takes the identifier as its circuit (entered data, post-creation).
  void ShareID(const std::string& id);
  // The identifier SetID would store; empty for an empty identifier.
  static std::string NormalID(const std::string& id);
  // The winding 0 primary, 1 secondary, 2 tertiary; none outside.
  TTRLine* Winding(int w) const;
  // The to bus of the first winding (primary, secondary, tertiary) that has a terminal bus.
  TBus* GetStarBus() const;
  // The star bus when the windings may point either way: a flagged end of the primary or
  // secondary, else the bus they share.
  TBus* GetStarBusGeneral() const;
  // Terminal buses and their windings ordered by nominal kV, highest first (equal voltages keep
  // the winding order); low is none without a tertiary.
  void GetBusesLinesInOrder(TBus*& high, TBus*& mid, TBus*& low, TTRLine*& highLine, TTRLine*& midLine,
                            TTRLine*& lowLine) const;
  void GetBusNums(std::int32_t& pri, std::int32_t& sec, std::int32_t& ter, std::string& id) const;
  // The star-branch impedance of winding w from the pair impedances (system base).
  void StarImpedance(int w, double& r, double& x) const;
  // The tap ratio of winding w: (tap + fixed tap - 1) x winding kV / terminal bus kV.
  double StarTapRatio(int w) const;
  // With all three windings, each pair impedance becomes the sum of its two windings', and
  // the magnetizing admittance the sum of the windings'.
  void UpdateImpedanceFrom2WXfr();
  // Fixed and variable taps from the windings' transformer data and tap ratios.
  void Get3WTapsFrom2WRecords();
  // Puts the star resistances / reactances into the windings and the case's Y-bus.
  void UpdateYBusR();
  void UpdateYBusX();
  void UpdateYBusRXandTapRatiosAfterChanges();
  // Star-branch data of every winding from the pair data (transformer data created when missing).
  void PostCreate();
  // Switches every winding; true when any changed.
  bool ChangeStatus(TYBusStorage& ybus, std::uint8_t status);
  bool DeviceIsEnergized() const override;
  // The pair-base views of the pair impedances (location 0 PS, 1 ST, 2 TP) and magnetizing admittance.
  double PairBase(int pair) const;
  void GetNewStarBusVoltageFromTerminals();
  void SetOwnersToPrimaryOwnership(int ownerIndex, const std::vector<std::int32_t>& numbers,
                                   const std::vector<float>& percents);
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  bool IncludeInEquiv(int eCode) const;
  T3WXFormer* FindInNewPS(TPowerSystem* newPS) const;
  TKsObject* GetDataMaintainerUsed(std::string& description) const override;
  static std::int32_t AutoNewGetStarBusNumber(TPowerSystem* ps, int option, std::int32_t start,
                                              std::int32_t primaryNumber);
  // A transformer whose star bus is given, for the time of an edit.
  static TKsOwned<T3WXFormer> CreateTemp(TBus* starBus);
  TKsObject* getBCasePointer() const override { return BCase; }
  // The terminal buses' locations of the star-bus fields cannot be entered.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
};

// The order of the case's three-winding transformers: primary, secondary and tertiary
// terminal bus numbers, then the circuits (upper case, trimmed), then the star bus number;
// -1, 0 or +1.
int Compare3WXFormers(const T3WXFormer& a, const T3WXFormer& b);

