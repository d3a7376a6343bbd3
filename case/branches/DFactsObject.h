// TDFactsObject: a set of identical modules clamped onto one AC branch, each active module
// inserting a small series reactance. The device's injected reactance (Xinj, per unit on the
// system base, positive inductive) is added to the branch's series reactance wherever the
// branch's impedance is used. TDFACTSCorrection gives one module's reactances as a function of
// the line current; TDFACTSCorManager is the case's list of those tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/branches/BranchDataObject.h"
#include "foundation/math/PiecewiseLinear.h"

class TTRLine;
class TBus;
class TPowerSystem;
class TDFactsObject;
class TKsRecordReader;
class TKsRecordWriter;

enum TDFACTSOpModeType : std::uint8_t { tdLimit = 0, tdFixed = 1, tdBypass = 2, tdRegulate = 3, tdTempFixed = 4 };

class TDFACTSCorrection : public TKsObject {
  KS_CLASS(TDFACTSCorrection, TKsObject)

 public:
  TDFACTSCorrection() = default;
  TDFACTSCorrection(std::int32_t number, const std::string& name);
  ~TDFACTSCorrection() override;
  TDFACTSCorrection(const TDFACTSCorrection&) = delete;
  TDFACTSCorrection& operator=(const TDFACTSCorrection&) = delete;

  std::int32_t fTableNum = 0;
  std::string fTableName;
  std::vector<double> fAmpsVector, fXCMaxVector, fXLMaxVector;
  std::vector<TDFactsObject*> mydfactsobjects;  // not owned

  // The module reactances at a current in amperes: linear between entries, held beyond the
  // first and last. Only entries present in the amps column count; a missing XC or XL reads 0.
  void GetNewXLXCBasedOnLineCurrent(double amps, double& xl, double& xc) const;
  // Inserts keeping the amps ascending; equal amps go after the present ones.
  void AddNewSortedEntry(double amps, double xc, double xl);
  // Entry k (from 1); nothing for k outside the table.
  void UpdateXCXLEntryAtIndex(int k, double xc, double xl);
};

class TDFACTSCorManager : public TKsObject {
  KS_CLASS(TDFACTSCorManager, TKsObject)

 public:
  std::vector<std::unique_ptr<TDFACTSCorrection>> fDFACTSCor;

  void AddTableToList(std::unique_ptr<TDFACTSCorrection> table);
  // Takes the table out of the list; the caller then holds it (empty when not listed).
  std::unique_ptr<TDFACTSCorrection> RemoveTableFromList(TDFACTSCorrection* table);
  TDFACTSCorrection* FindDFACTSCorTableByNum(std::int32_t n) const;
  // Letter case ignored, no trimming.
  TDFACTSCorrection* FindDFACTSCorTableByName(const std::string& name) const;
  std::int32_t GetNumDFACTSUsingThisCorTable(const TDFACTSCorrection* table) const;
  // An empty entry (no table), then every table's name (number) in list order.
  void AddTableNamesToStringList(std::vector<std::string>& list) const;
  void AddTableNumsToStringList(std::vector<std::string>& list) const;
  // The table after the given one (the first for none): empty name / number 0 past the end;
  // the number is -1 for a table not listed.
  std::string ReturnNextTableName(const TDFACTSCorrection* table) const;
  std::int32_t ReturnNextTableNum(const TDFACTSCorrection* table) const;
};

class TDFactsObject : public TKsBranchDataObject {
  KS_CLASS(TDFactsObject, TKsBranchDataObject)

 public:
  TDFactsObject() = default;
  // A device on the branch (linked both ways; the branch owns it), with the given curve.
  TDFactsObject(TTRLine* line, std::unique_ptr<TKsPieceWiseLinearFunctionObject> curve, std::int32_t modules);
  // The device record of a branch's binary record (the module count read before it).
  static TDFactsObject* Load(TTRLine* line, std::int32_t modules, TKsRecordReader& r);
  ~TDFactsObject() override;
  TDFactsObject(const TDFactsObject&) = delete;
  TDFactsObject& operator=(const TDFactsObject&) = delete;

  TTRLine* myLine = nullptr;
  std::int32_t nDFAXModules = 0;
  std::unique_ptr<TKsPieceWiseLinearFunctionObject> myXversusI;
  TDFACTSOpModeType fOperationMode = tdLimit;
  TDFACTSCorrection* fCorrectionTable = nullptr;
  double xinjValPU_TEMP = 0;
  double fValueOfX = 0;
  double fQuantityOfActive = 0;
  double xLPerDFAXModule = 0, xCPerDFAXModule = 0;
  double nominalXLPerModule = 0, nominalXCPerModule = 0;
  double fPUI0 = 0, fPUIlim = 0;
  double fPUXmin = 0, fPUXmax = 0;
  double fNominalPUXmin = 0, fNominalPUXmax = 0;
  bool fAutoSetNDFACTS = false, fAutoSetI0 = false, fAutoSetIlim = false;
  double fMaxPercentLineX = 0, fI0PercentRating = 0, fIlimPercentRating = 0;
  float regLowLim = 0, regHighLim = 0;
  TDFACTSCorManager* fTheCorManager = nullptr;
  bool responseEnabled = true;
  std::vector<double> previousXValsForThisSolution, deltaXValsForThisSolution;
  float fOPFXlimMarginalCost = 0;
  std::uint8_t fOPFByte = 0;
  std::uint8_t LPIncludeXinj = 0;
  TKsObject* BCase = nullptr;
  float LPXinjOrg = 0;

  // A device frozen for the present solution keeps its mode through toggling.
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

  // ---- Properties
  void SetNDFACTSModules(std::int32_t n) { nDFAXModules = n < 0 ? 0 : n; }
  void SetXLperModulePU(double v) { xLPerDFAXModule = v <= 0 ? 0 : v; }
  void SetXCperModulePU(double v) { xCPerDFAXModule = v >= 0 ? 0 : v; }
  void SetNominalXLperModulePU(double v) { nominalXLPerModule = v <= 0 ? 0 : v; }
  void SetNominalXCperModulePU(double v) { nominalXCPerModule = v >= 0 ? 0 : v; }
  // Taken in fixed, bypass and regulating modes, or in any mode while the case is solved DC.
  void SetXinjValPU(double x);
  bool IsOPFCOntrol() const { return (fOPFByte & 1u) != 0; }
  bool OPFXinjBinding() const { return (fOPFByte & 2u) != 0; }

  // ---- Record
  // Only the device record: the element part is not written (the branch record carries it).
  void Store(TKsRecordWriter& w) const override;
  // Applies the stored mode and Xinj to the branch and links the case's table list.
  void UpdateAfterCreate(TDFACTSCorManager* manager);

  // ---- Modes and the curve
  void SetForNewResponseMode(TDFACTSOpModeType mode, bool okToUpdateX);
  void SetUpDFACTSDevice();
  // Limit mode: Xinj follows the curve at the branch current seen from nearBus; a device
  // swinging back to an earlier value is frozen (tdTempFixed) at the larger of the two.
  void SetXBasedOnLineCurrent(const TBus* nearBus, bool dcMode, bool& changed, bool& usingTempMode);
  // Xmax, I0, Ilim; -1 takes the present value.
  void BuildXVersusI(double xmax, double i0, double ilim);
  void AdjustMinMaxBasedOnLineCurrentAndTable();
  bool ApplyAutoConfigSettings();
  std::int32_t UpdateQuantityOfActive();
  double ReturnFValueOfXBasedOnQuantityOfActive();
  double GetXlim();
  double GetXmin();
  bool AtX0() const { return fValueOfX == fPUXmin; }
  bool AtXlim() const { return fValueOfX == fPUXmax; }
  double GetPUSlopeA() const;
  void ForceXinjPUToZero() { fValueOfX = 0; }
  void ClearXVal();
  void RemoveLinkedCorTable() { fCorrectionTable = nullptr; }
  // Links the table (none unlinks), moving the device between the tables' device lists.
  void LinkCorrectionTable(TDFACTSCorrection* table);
  void SetNewfKsLModel(std::unique_ptr<TKsPieceWiseLinearFunctionObject> curve);

  // ---- Regulating mode (P the branch MW flow at the from end, s its sensitivity to Xinj)
  bool NeedRegDFACTSChange(float p, bool sensitivityKnown, double s) const;
  bool StuckAtRegLimit(float deltaP, double s) const;

  // ---- Per-unit conversions at the branch's from bus
  void GetOmegaAndZBase(double& omega, double& zbase) const;
  double AmpBase() const;
  double LineCurrent() const;
  double BranchRating() const;
};

// The Xinj of a branch's device (0 for none); the branch adds it to its series reactance.
double DFactsXinj(const TKsObject* device);
// Xinj back to 0 in the Y-bus, then the device is freed.
void RemoveDFactsFromBranch(TTRLine& line);
// The case's list of correction tables, created with its first use.
TDFACTSCorManager& DFACTSCorManagerOf(TPowerSystem& ps);
