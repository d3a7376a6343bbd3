// Multi-terminal DC networks: DC buses, DC lines and converters joined into one record that
// the power flow solves with the AC network; the case's list of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/DeviceOwners.h"
#include "case/base/PSElement.h"

class TKsRecordReader;
class TKsRecordWriter;

class TMTDCBus : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 1; }
  };
  KS_CLASS(TMTDCBus, TPSElement)
 public:
  std::unique_ptr<TKsObject> theGEDCBusData;
  std::int32_t DCRow = 0;
  TMultiTerminalDC* MTDCRec = nullptr;
  TPowerSystem* ThePS = nullptr;
  std::int16_t IDC = 0;
  TBus* ACBus = nullptr;
  std::int32_t AreaNum = 0;
  std::int32_t BalancingAuthorityNum = 0;
  std::int32_t ZoneNum = 0;
  std::string Name;
  std::int16_t IDC2 = 0;
  float Rgrnd = 0;
  std::int32_t OwnerNum = 0;
  double DCVolt = 0;
  float DCVoltBase = 0;
  bool IncludeInGEWrite = true;
  bool Disabled = false;
  std::string fEMSID, fEMSType;
  TKsObject* BCase = nullptr;
  std::unique_ptr<TDeviceOwnerList> fDevMTDCBusOwner;
  TKsObject* fKsTxMTDCBus = nullptr;

  // The AC bus's number as the record holds it, until buses expose their numbers here.
  std::int32_t ACBusNumber = 0;

  TMTDCBus() = default;
  TMTDCBus(TKsRecordReader& r, TPowerSystem* ps, TMultiTerminalDC* rec);
  void Store(TKsRecordWriter& w) const override;
  TMultiTerminalDC* GetMTDCRec() const { return MTDCRec; }
  std::string BuildArevaEMSKey(const std::string& delimiter) const override { return fEMSType + delimiter + fEMSID; }
};

class TMTDCLine : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 8; }
  };
  KS_CLASS(TMTDCLine, TPSElement)
 public:
  std::unique_ptr<TKsObject> theGEDCLineData;
  TMultiTerminalDC* MTDCRec = nullptr;
  float PRIVATE_CalculateCurrent = 0;
  TPowerSystem* ThePS = nullptr;
  std::int16_t FromDC = 0;
  std::int16_t ToDC = 0;
  char DCCkt = '1';
  float PRIVATE_RDC = 0;
  float aloss = 0;
  float LDC = 0;
  bool IncludeInGEWrite = true;
  std::string fEMSID, fEMSType;
  TKsObject* BCase = nullptr;
  std::unique_ptr<TDeviceOwnerList> fDevMTDCLineOwner;
  TKsObject* fKsTxMTDCLine = nullptr;
  std::uint8_t fStatus = 1;

  TMTDCLine() = default;
  TMTDCLine(TKsRecordReader& r, TPowerSystem* ps, TMultiTerminalDC* rec);
  void Store(TKsRecordWriter& w) const override;
  float RDC() const { return PRIVATE_RDC; }
  // The current from the from end to the to end (kA) from the end voltages; 0 with a missing
  // or disabled end.
  void CalculateCurrent();
  // A resistance below 1e-7 in magnitude becomes 1e-7.
  void SetRDC(float value);
  void SetStatus(std::uint8_t status) { fStatus = status; }
  TMultiTerminalDC* GetMTDCRec() const { return MTDCRec; }
  std::uint8_t getStatus() const override { return fStatus; }
  std::string BuildArevaEMSKey(const std::string& delimiter) const override { return fEMSType + delimiter + fEMSID; }
};

class TMTDCConverter : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 8; }
  };
  KS_CLASS(TMTDCConverter, TPSElement)
 public:
  std::unique_ptr<TKsObject> theGEDCConverterData;
  TMultiTerminalDC* MTDCRec = nullptr;
  float MinDCVoltForPowerControl = 0;
  std::int16_t N = 0;
  float AlphaMax = 0, AlphaMin = 0;
  float GammaMax = 0, GammaMin = 0;
  float RComm = 0;
  float XComm = 0;
  float EBas = 0;
  float TR = 1;
  float Tap = 1;
  float FixedTapAC = 1;
  float TPMX = 1.5f, TPMN = 0.51f, TSTP = 0.00625f;
  float OriginalSetVL = 0;
  float PRIVATE_SetVL = 0;
  float SchedVolt = 0;
  float ConverterPartFact = 0;
  float Marg = 0;
  std::int32_t CnvCod = 0;
  TBus* ACBus = nullptr;
  float IDC = 0;
  float MaxCurrent = 0;
  bool EnforceCurrentLimit = false;
  float FiringAngle = 0;
  float SetP = 0, SetQ = 0;
  char ConvType = 'R';
  std::string fEMSID, fEMSType;
  std::vector<std::string> fEMSXFIDs, fEMSDCCNVIDs;
  bool ForceConvStatusOut = false;
  std::uint8_t ConvStatus = 1;
  std::int32_t DCBusNumForGEWrite = 0;
  TKsObject* BCase = nullptr;
  float fVdiode = 0;
  TKsObject* fKsTxMTDCConverter = nullptr;
  std::unique_ptr<TKsObject> TSMTDCConverterList;
  std::unique_ptr<TDeviceOwnerList> fDevMTDCConvOwner;

  std::int32_t ACBusNumber = 0;

  TMTDCConverter() = default;
  TMTDCConverter(TKsRecordReader& r, TPowerSystem* ps, TMultiTerminalDC* rec);
  void Store(TKsRecordWriter& w) const override;
  TMultiTerminalDC* GetMTDCRec() const { return MTDCRec; }
  TMTDCBus* FindDCBus() const;
  float GetSetVL(bool original) const { return original ? OriginalSetVL : PRIVATE_SetVL; }
  void SetSetVL(float value) { OriginalSetVL = PRIVATE_SetVL = value; }
  float MTDCConverterLoss() const;
  // The AC-side P and Q (per unit, drawn) for the present DC current and voltage; then the
  // stored SetP and SetQ.
  void UpdateACInjection();
  void StaticPQ(double& p, double& q);
  double dQdV() const;
  double dPdV() const;

  // ---- Converter relations
  bool IsRectifier() const { return ConvType == 'R'; }
  float AngMN() const { return IsRectifier() ? AlphaMin : GammaMin; }
  float AngMX() const { return IsRectifier() ? AlphaMax : GammaMax; }
  double GetTapUsed() const;
  float DBas() const { return TR * EBas; }
  // Per-bridge drop (kV) at I kA.
  double CommutatingDrop(double I) const;
  // The AC bus has a voltage and lies in a viable island.
  bool ACBusIsEnergized() const;
  bool IsOnline() const { return ACBusIsEnergized() && ConvStatus == 1; }
  bool NetworkRuns() const;
  double FiringAngleFromTap(double tap) const;
  float getMinDCVoltForPowerControl() const;
  // DC power injected (per unit) at a DC voltage V in per unit of vBase kV, and its slope.
  float DCPowerAtVoltage(float V, float vBase) const;
  float DCPowerDerivative(float V, float vBase) const;
  // The current order (kA), signed like the setpoint.
  float DCCurrentOrder() const;
  std::string BuildArevaEMSKey(const std::string& delimiter) const override { return fEMSType + delimiter + fEMSID; }
  // Adds the converter's transformer and DC-converter EMS keys under its AC bus's substation.
  void PopulateExtraArevaEMSKeys(std::vector<std::string>& emsKeys, const std::string& delimiter) const;
};

// Positional lists of a network's parts (0-based).
template <class T>
class TMTDCPartList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T* Item(int i) const { return (i < 0 || i >= Count()) ? nullptr : items_[static_cast<std::size_t>(i)].get(); }
  T* Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  void Clear() { items_.clear(); }
  // Takes the item out and frees it; false when the list does not hold it.
  bool Remove(const T* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->get() == item) {
        std::unique_ptr<T> gone = std::move(*it);
        items_.erase(it);
        return true;
      }
    return false;
  }
  bool Contains(const T* item) const {
    for (const auto& i : items_)
      if (i.get() == item) return true;
    return false;
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

class TMTDCConvList : public TMTDCPartList<TMTDCConverter> {
 public:
  TMTDCConverter* FindConverterByBus(const TBus* acBus) const;
  TMTDCConverter* FindConverterByBusNum(std::int32_t acBusNum) const;
  void InitRectInvSetting(TBus* voltageControllingBus);
};
using TMTDCBusList = TMTDCPartList<TMTDCBus>;
using TMTDCLineList = TMTDCPartList<TMTDCLine>;

// A number pair of a renumbering for a foreign file format.
struct TCrossRef {
  std::int32_t OriginalNum = 0;
  std::int32_t TempNum = 0;
};
class TCrossRefList {
 public:
  std::vector<TCrossRef> Items;
  const TCrossRef& item(std::size_t index) const { return Items.at(index); }
  // The partner of the first entry holding the number; 0 when none does.
  std::int32_t returnONumFromTemp(std::int32_t tnum) const;
  std::int32_t returnTempFromONum(std::int32_t onum) const;
};

// What a PTI RAW write changed to make an inverter the voltage controller, for the undoing.
struct TMTDCPTISwap {
  TMTDCConverter* Rectifier = nullptr;
  float RectifierSetpoint = 0;
  TMTDCConverter* Inverter = nullptr;
  float InverterSetpoint = 0;
};

class TMultiTerminalDC : public TPSElement {
 public:
  // Its DC buses, converters and DC lines travel as SUBDATA blocks of its auxiliary-file record.
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TMultiTerminalDC, TPSElement)
 public:
  // Reads (replacing the list) or writes the SUBDATA block of DC buses, converters or DC lines;
  // false for another class or a block the file ends inside. Warnings of the last read go to
  // SubDataWarnings.
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  std::vector<std::string> SubDataWarnings;
  // Disabled (with the reason) while the network is open, blocked or lacks an online
  // rectifier and inverter with setpoints.
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  using TPSElement::GetFieldEnabled;

  TMultiTerminalDC();
  TMultiTerminalDC(TPowerSystem* ps, std::int16_t num, std::uint8_t mdc, TBus* vconvBus, std::int32_t vconvn,
                   float vcmod, std::uint8_t status);
  // Reads a network with its DC buses, converters and DC lines; EPC records inside are
  // refused until that format is built.
  TMultiTerminalDC(TKsRecordReader& r, TPowerSystem* ps);
  ~TMultiTerminalDC() override;
  void Store(TKsRecordWriter& w) const override;
  // AC bus numbers of the voltage controller as the record holds them.
  std::int32_t VconvBusNumber = 0;

  TPowerSystem* ThePS = nullptr;
  std::uint8_t originalMode = 0;
  std::unique_ptr<TCrossRefList> CrossRefList;
  std::unique_ptr<TMTDCPTISwap> MessWithMTDCForPTI;
  std::int16_t Num = 0;
  std::string MTDCName;
  std::uint8_t MTDCMode = 0;
  bool VoltageControllerAtVoltageLimit = false;
  TBus* PRIVATE_VConvBus = nullptr;
  TBus* OriginalVConvBus = nullptr;
  float Vcmod = 0;
  std::int32_t Vconvn = 0;
  TMTDCConvList ConverterList;
  TMTDCBusList DCBusList;
  TMTDCLineList DCLineList;
  std::uint8_t MTDCStatus = 1;
  TKsObject* BCase = nullptr;
  TKsObject* fKsTxMultiTerminalDC = nullptr;
  std::unique_ptr<TKsObject> TSMultiTerminalDCList;

  std::uint8_t getStatus() const override { return MTDCStatus; }
  bool StatusIsClosedAndModeIsNotBlocked() const { return MTDCStatus == 1 && MTDCMode != 0; }
  bool IsConnectedToACBus(const TBus* bus) const;
  TBus* GetFirstConvOfType(char kind) const;
  TBus* VconvBus() const { return PRIVATE_VConvBus; }
  void SetVconvBus(TBus* bus) { PRIVATE_VConvBus = bus; }
  std::int32_t VconvByInteger(bool original) const;
  void SetVconvByInteger(std::int32_t busNumber);
  TMTDCBus* FindDCBus(std::int32_t number) const;
  TMTDCLine* FindDCLine(std::int32_t fromDC, std::int32_t toDC, char circuit) const;
  void SetPQ(bool forDCPF);
  void StaticPQ(const TBus* bus, double& p, double& q) const;
  // One DC solution step; true when no converter's P or Q moved (or the network is out).
  bool Solve(bool reset, bool forDCPF);
  // Checks and reallocates setpoints and picks the voltage controller; true when the network
  // can run.
  bool InitializeDCSystem(bool forDCPF);
  // DC bus voltages, converter currents and DC line currents.
  void SolveDCNetwork(bool forDCPF, bool includeUnenergized);
  void SetMTDCSubSystemVoltagesAndCurrents();
  // Numbers the DC buses consecutively from startNum for an EPC write (DC lines follow) and
  // answers the next free number; the uncompaction puts the numbers back.
  std::int32_t compactBusNumbersForGE(std::int32_t startNum);
  void uncompactBusNumbersForGE();
  // Around a PTI RAW write: an inverter stands in for a rectifier voltage controller and the
  // DC buses are numbered 1 to n; the undoing puts everything back.
  void DO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite();
  void UNDO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite();
  // Gives each converter the DC bus number an EPC file names it by.
  void SetValidDCDataForGEWrite();
  // The dynamic-data record of the known three-converter intertie; empty for other networks.
  std::string WriteOutTranslationOfModelToGEDYD_PDCI();
  // Setpoint current of a converter (kA).
  float SetpointCurrent(const TMTDCConverter& c) const;
  bool IncludeInEquiv(int code) const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  TKsObject* getBCasePointer() const override { return BCase; }

 private:
  bool CaseInDCPFMode() const;
  TMTDCConverter* VoltageController() const { return ConverterList.FindConverterByBus(VconvBus()); }
  void AssignSetpointCurrent(const char* reason, bool log, double x, TMTDCConverter& c) const;
  void ReallocateSetpointChange(char type, double x, int depth);
  void EnforceMaxCurrentLimits(char type);
  void SolveDCLineCurrentsLinear();
  void ZeroSolution();
  bool HasOnlineRectifierAndInverter() const;
  void SetConverterTapAndAngle(TMTDCConverter& c) const;
  void LimitRectifiersToTheirVoltage();
  void PickAVoltageControllerThatCanHoldIt();
};

using TMTDCList = TMTDCPartList<TMultiTerminalDC>;
