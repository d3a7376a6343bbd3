// VSC DC lines: a DC line between two voltage-source converters, each with its DC and AC
// control modes and limits; the case's list of them by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/DeviceOwners.h"
#include "case/base/PSElement.h"

class TKsRecordReader;
class TKsRecordWriter;

enum TVSCDCConvDCMode : std::uint8_t { vscDCModeOut, vscDCModeVoltage, vscDCModePower };
enum TVSCDCConvACMode : std::uint8_t { vscACModeVoltage, vscACModePowerFactor };

// One converter of a VSC DC line (part of the line, not an element of its own).
class TVSCDCConverter {
 public:
  TVSCDCLine* MyVSCDCLine = nullptr;
  TBus* ConvBus = nullptr;
  TGen* fFakeGen = nullptr;
  TVSCDCConvDCMode fDCMode = vscDCModeOut;
  TVSCDCConvACMode fACMode = vscACModeVoltage;
  float fDCSet = 0;
  float fACSet = 1;
  float fALoss = 0;
  float fBLoss = 0;
  float fMinLoss = 0;
  float fSMax = 0;
  float fIMax = 0;
  float fPWF = 1;
  float fMaxQ = 9999;
  float fMinQ = -9999;
  float fDCMW = 0;
  double fDCVoltkV = 0;
  // A converter may refuse voltage setpoints of its generator.
  bool fIgnoreGenVoltChange = false;
  // The generator's keys as the record holds them, until buses and generators are reachable.
  std::int32_t GenBusNumber = 0;
  std::string GenID;
  std::int32_t RegBusNumber = 0;
  float RMPCT = 100;

  void Store(TKsRecordWriter& w) const;
  void Load(TKsRecordReader& r, TVSCDCLine* line);

  // ---- The converter's generator (nothing happens without one). P and Q are the per-unit
  // powers the converter draws from its AC system.
  double GetACMW() const;
  void SetACMW(double p);
  double GetACMvar() const;
  void SetACMvar(double q);
  void SwitchConverterOn();
  void SwitchConverterOff();
  bool ConverterInService() const;
  void SetConverterAVR(bool flag);
  // Converter losses in MW at a DC current in amps.
  double ConverterLossMW(double amps) const;
  void ApplyVoltageControl(double p);
  void ApplyPowerFactorControl(double p);
  void ApplyPowerOrder(double p, bool fixed);
  bool HasLosses() const { return fALoss != 0 || fBLoss != 0 || fMinLoss != 0; }
};

// The delimited text of an EMS identifier list: items joined by commas, an item holding a
// comma or an apostrophe enclosed in apostrophes (doubled inside).
std::string EMSIDListText(const std::vector<std::string>& items);
std::vector<std::string> ParseEMSIDList(const std::string& text);

class TVSCDCLine : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 8; }
  };
  KS_CLASS(TVSCDCLine, TPSElement)

 public:
  TVSCDCLine();
  TVSCDCLine(const std::string& name, TPowerSystem* ps);
  TVSCDCLine(TKsRecordReader& r, TPowerSystem* ps);
  ~TVSCDCLine() override;
  void Store(TKsRecordWriter& w) const override;

  bool fPowerSetPointOnDCSide = true;
  TPowerSystem* fMyPS = nullptr;
  std::string fName;
  float fRDC = 0;
  TVSCDCConverter FromConv;
  TVSCDCConverter ToConv;
  double fDCCurrent_kAmp = 0;
  std::string fEMSType;
  std::string fEMSIDFrom;
  std::vector<std::string> fEMSXFIDsFrom;
  std::vector<std::string> fEMSDCCNVIDsFrom;
  std::string fEMSIDTo;
  std::vector<std::string> fEMSXFIDsTo;
  std::vector<std::string> fEMSDCCNVIDsTo;
  TKsObject* BCase = nullptr;
  TKsObject* fKsTxVSCDCLine = nullptr;
  std::unique_ptr<TKsObject> TSVSCDCLineList;
  std::unique_ptr<TDeviceOwnerList> fDevVSCDCLineOwner;
  std::uint8_t fStatus = 1;

  std::uint8_t getStatus() const override { return fStatus; }
  void SetStatus(std::uint8_t status) { fStatus = status; }
  bool Energized() const;
  std::uint8_t GetDerivedStatus() const;
  TBus* GetFromConvBus() const { return FromConv.ConvBus; }
  TBus* GetToConvBus() const { return ToConv.ConvBus; }
  TBus* FromConvBus() const { return GetFromConvBus(); }
  TBus* ToConvBus() const { return GetToConvBus(); }
  bool FromEndMetered() const { return true; }
  // AC-side powers at each converter (per unit); their sum is the loss.
  float GetFromACMW() const;
  float GetToACMW() const;
  float GetFromACMvar() const;
  float GetToACMvar() const;
  float FromACMW() const { return GetFromACMW(); }
  float ToACMW() const { return GetToACMW(); }
  float FromACMvar() const { return GetFromACMvar(); }
  float ToACMvar() const { return GetToACMvar(); }
  // Solves the DC side from the converters' modes and setpoints and writes the result into
  // the converters' generators; with enforceLimits the converter limits are applied too.
  void SolveVSCDC(bool forDCPF, bool enforceLimits);
  // Holds each converter within its MVA and current limits; true when none of the four AC
  // quantities moved by the tolerance (per unit).
  bool CheckSmaxIMaxConverterLimits(bool forDCPF, double tolerance);
  // The DC operating point again from the AC power of the voltage-holding converter.
  void UpdateDCFromACPower(bool forDCPF);
  // A converter's MVA limit (per unit) from its MVA and current ratings at its bus.
  static double ConverterMVALimit(float sMax, float iMax, const TBus* bus);
  void SetFromAVRAble(bool flag) { FromConv.SetConverterAVR(flag); }
  void SetToAVRAble(bool flag) { ToConv.SetConverterAVR(flag); }
  // The converter whose generator this is takes the new voltage setpoint unless it refuses.
  void NotifyGenRegVoltChange(const TGen* theGen, float newVoltSet);
  void UnlinkGenWhichIsBeingDeleted(const TGen* theGen);
  bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const override;
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override;
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override;
  std::string whoAmI(TIDType, int) const override { return fName; }
  using TPSElement::whoAmI;
  TKsObject* getBCasePointer() const override { return BCase; }

 private:
  bool LimitConverterToMVA(bool forDCPF, TVSCDCConverter& a, TVSCDCConverter& b);
  void RedispatchOtherConverter(bool forDCPF, TVSCDCConverter& a, TVSCDCConverter& b);
  void SolveDCOperatingPoint(bool forDCPF);
};

class TVSCDCLineList {
 public:
  explicit TVSCDCLineList(TPowerSystem* ps = nullptr) : fMyPS(ps) {}
  TPowerSystem* fMyPS = nullptr;
  bool ListSortMayBeOutOfDate = true;
  int Count() const { return static_cast<int>(items_.size()); }
  TVSCDCLine* Item(int i) const;
  // The line of that name (letter case ignored) or none; index: its position or where it belongs.
  TVSCDCLine* BinarySearchForName(const std::string& name, int& index);
  // Takes the line; none (line freed) when its name is already there.
  TVSCDCLine* Add(std::unique_ptr<TVSCDCLine> line);

 private:
  void SortIfNeeded();
  std::vector<std::unique_ptr<TVSCDCLine>> items_;
};
