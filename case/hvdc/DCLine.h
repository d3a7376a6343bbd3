// TDCLine: a two-terminal (line-commutated) DC line between a rectifier and an inverter bus,
// with its converter data, control mode and setpoints.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/DeviceOwners.h"
#include "case/base/PSElement.h"

class TKsRecordReader;
class TKsRecordWriter;

class TDCLine : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 8; }
  };
  KS_CLASS(TDCLine, TPSElement)

 public:
  TDCLine() = default;
  TDCLine(TBus* rectifierBus, TBus* inverterBus, char id) : TheID(id), pRBus(rectifierBus), pIBus(inverterBus) {}
  // Reads a record; the terminal buses come back as numbers for the case reader. EPC records
  // inside it are refused until that format is built.
  TDCLine(TKsRecordReader& r, std::int32_t& rectifierBusNum, std::int32_t& inverterBusNum);
  ~TDCLine() override;

  // ---- Data
  // Records of the EPC format; none until those records are built.
  std::unique_ptr<TKsObject> theGEDCBusDataF, theGEDCBusDataT, theGEDCConverterDataF, theGEDCConverterDataT,
      theGEDCLineData;
  std::string DCBusNameRectifier;
  std::string DCBusNameInverter;
  bool AppendCaseProcessFlag_NeedsToLoadTSModels = false;
  std::uint8_t CurrentMarginActiveMode = 0;
  std::uint8_t VoltageControllerAtVoltageLimit = 0;
  float fVSched_OperatingPoint = 0;
  char TheID = '1';
  std::string name;
  std::int32_t posIn = 0;
  double sPRect = 0, sQRect = 0;
  double sPInv = 0, sQInv = 0;
  TBus* pRBus = nullptr;
  TBus* pIBus = nullptr;
  TBus* OrigpRBus = nullptr;
  TBus* OrigpIBus = nullptr;
  char OrigTheID = '1';
  std::uint8_t MDC = 0;
  float fRDC = 0;
  float fSetVLMag = 0;
  bool fPowerSpecifiedAtRectifier = true;
  float fRectTap = 1, fInvTap = 1;
  float fRectTapMax = 1.5f, fRectTapMin = 0.51f;
  float fInvTapMax = 1.5f, fInvTapMin = 0.51f;
  float fRectTapFixedAC = 1;
  float fRectTapDC = 1, fRectTapFixedDC = 1;
  float fInvTapFixedAC = 1;
  float fInvTapDC = 1, fInvTapFixedDC = 1;
  float fVdiodeRect = 0, fVdiodeInv = 0;
  float VSCHD = 0;
  float VCMOD = 0;
  float RComp = 0;
  float Delti = 0;
  char Meter = 'I';
  float aloss = 0;
  float DCVMin = 0;
  std::int16_t RBridges = 0, IBridges = 0;
  float RectRC = 0, InvRC = 0;
  float RectXC = 0, InvXC = 0;
  float RACBase = 0, IACBase = 0;
  float RTR = 1, ITR = 1;
  float RSTP = 0.00625f, ISTP = 0.00625f;
  double falpha = 0;
  double fgamma = 0;
  float RALFMX = 0, RALFMN = 0;
  float IALFMX = 0, IALFMN = 0;
  std::int32_t RIC = 0, IIC = 0;
  TBus* BusRIC = nullptr;
  TBus* BusIIC = nullptr;
  std::int32_t RIF = 0, RIT = 0;
  std::int32_t IIF = 0, IIT = 0;
  TTRLine* RControlXF = nullptr;
  TTRLine* IControlXF = nullptr;
  std::int16_t RID = 0, IID = 0;
  float VRect = 0, VInv = 0;
  float DCkAmp = 0;
  std::int16_t CCCITMX = 0;
  float CCCACC = 0;
  float RXCAPR = 0, IXCAPR = 0;
  TKsObject* BCase = nullptr;
  std::int32_t FromDCBusNumForGEWrite = 0, ToDCBusNumForGEWrite = 0;
  std::intptr_t tempFieldInt = 0;
  bool fLPOPFControl = false;
  bool fLPOPFIncludeMarginalLosses = false;
  bool fIsOPFControl = false;
  float fMinSetVL = 0, fMaxSetVL = 0;
  float TransmissionCharge = 0;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  TKsObject* fKsTxDCLine = nullptr;
  std::unique_ptr<TKsObject> TSDCLineList;
  std::unique_ptr<TDeviceOwnerList> fDevDCLineOwner;
  std::uint8_t fStatus = 1;
  // Terminal bus numbers read with a record, written while the terminal is not resolved.
  std::int32_t RectifierBusNumber = 0;
  std::int32_t InverterBusNumber = 0;

  void Store(TKsRecordWriter& w) const override;

  // ---- Status and setpoints
  std::uint8_t getStatus() const override { return fStatus; }
  void SetStatus(std::uint8_t status) { fStatus = status; }
  bool Energized() const;
  std::uint8_t GetDerivedStatus() const;
  void ClearDerivedStatus() { PROTECTED_DerivedStatus = kDerivedStatusNotDerived; }
  // The resistance, never below 1e-7 in magnitude.
  float RDC() const;
  // A resistance below 1e-7 in magnitude becomes 1e-7.
  void SetRDC(float value);
  // Resistance from the scheduling point to the inverter, and from the rectifier to it.
  float RDC_InvSide() const;
  float RDC_RectSide() const { return RDC() - RDC_InvSide(); }
  // The setpoint with its sign: negative when power is scheduled at the inverter; a current
  // order is always positive.
  float GetSetVLSigned() const { return (fPowerSpecifiedAtRectifier || MDC == 2) ? fSetVLMag : -fSetVLMag; }
  void SetSetVLSigned(float value);
  // Taps as the power flow sees them; each is stored relative to the fixed AC tap of its
  // converter transformer.
  float GetRTAP() const { return TapValue(fRectTap, fRectTapFixedAC); }
  void SetRTAP(float value) { fRectTap = TapStored(value, fRectTapFixedAC); }
  float GetRTMX() const { return TapValue(fRectTapMax, fRectTapFixedAC); }
  void SetRTMX(float value) { fRectTapMax = TapStored(value, fRectTapFixedAC); }
  float GetRTMN() const { return TapValue(fRectTapMin, fRectTapFixedAC); }
  void SetRTMN(float value) { fRectTapMin = TapStored(value, fRectTapFixedAC); }
  float GetITAP() const { return TapValue(fInvTap, fInvTapFixedAC); }
  void SetITAP(float value) { fInvTap = TapStored(value, fInvTapFixedAC); }
  float GetITMX() const { return TapValue(fInvTapMax, fInvTapFixedAC); }
  void SetITMX(float value) { fInvTapMax = TapStored(value, fInvTapFixedAC); }
  float GetITMN() const { return TapValue(fInvTapMin, fInvTapFixedAC); }
  void SetITMN(float value) { fInvTapMin = TapStored(value, fInvTapFixedAC); }
  // Commutating drop per bridge (kV) and converter losses (per unit), at I kA.
  double CommutatingDropRect(double I) const;
  double CommutatingDropInv(double I) const;
  double ConverterLossRect() const;
  double ConverterLossInv() const;
  double GetDCBusNominalkVRectifier() const { return static_cast<double>(RACBase) * RTR; }
  double GetDCBusNominalkVInverter() const { return static_cast<double>(IACBase) * ITR; }
  static std::string GetMDCAsString(int mode);

  // ---- Power flow (per unit)
  // DC current and voltages for the present setpoints and AC voltages; with forDCPF the
  // losses and converter limits are left out.
  void CalculateDCOperatingPoint(bool forDCPF);
  void SetPQ(bool forDCPF);
  // P and Q drawn from the AC system at the terminal; 0 when not energized or blocked.
  void StaticPQ(const TBus* nearBus, bool forDCPF, double& p, double& q);
  void GetPQ(const TBus* nearBus, bool forDCPF, double& p, double& q);
  double MW(const TBus* bus, bool forDCPF);
  double MVR(const TBus* bus, bool forDCPF);
  float PDesiredIntoLine(const TBus* bus, bool forDCPF);
  float VSched_OperatingPoint() const { return fVSched_OperatingPoint; }
  // The line's row in the power-flow report of a terminal bus: seen from the rectifier for
  // an odd poutType, from the inverter otherwise; mw and mvar are per unit.
  std::string Pout(int poutType, bool justShowDCPF, double& mw, double& mvar);
  // True when no injection moved by the convergence tolerance.
  bool Solve(bool reset, bool forDCPF);
  double dQdVRect() const;
  double dPdVRect() const;
  double dQdVInv() const;
  double dPdVInv() const;
  // Converter angles (radians) at a tap, for the present or a given DC voltage and current.
  double RectifierFiringAngleAt(double tap, double V, double I) const;
  double RectifierFiringAngle(double tap) const { return RectifierFiringAngleAt(tap, VRect, DCkAmp); }
  double FiringAngleTapSlope(double tap) const;
  double InverterExtinctionAngleAt(double tap, double V, double I) const;
  double InverterExtinctionAngle(double tap) const { return InverterExtinctionAngleAt(tap, VInv, DCkAmp); }
  double InverterExtinctionAngleTapSlope(double tap) const;
  // Highest DC voltage each converter reaches (minimum tap and minimum angle), kV.
  double RectifierLimitVoltage(double I) const;
  double InverterLimitVoltage(double I) const;

  // ---- Terminals
  void MoveToPnode(bool keepOriginalData, int side);
  void MoveToOrigBus(int side);
  bool IncludeInEquiv(int code) const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  TBus* OtherEnd(const TBus* bus) const;
  // "Rec: <bus>; Inv : <bus> CKT <id>", naming the buses from before a move to consolidated
  // nodes when the line was moved.
  std::string whoAmI(TIDType IDby, int option) const override;
  using TPSElement::whoAmI;

  // ---- Owners: the line keeps its own list; the rectifier bus gives the default owner.
  bool GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const override;
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override;
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override;
  TKsObject* getBCasePointer() const override { return BCase; }

 private:
  static float TapValue(float stored, float base) {
    return static_cast<float>(static_cast<double>(stored) + base - 1.0);
  }
  static float TapStored(float value, float base) {
    return static_cast<float>(static_cast<double>(value) - base + 1.0);
  }
  struct TOperatingPoint {
    double I = 0, Vr = 0, Vi = 0;
  };
  TOperatingPoint PowerOrderCurrent(bool forDCPF, double V, double P, double Rr, double Ri) const;
  bool RectifierControlsCurrent(bool powerMode, double order, TOperatingPoint& op);
  TOperatingPoint InverterControlsCurrent(bool powerMode, double order);
  void DecideCurrentMargin(bool powerMode, double& order);
  void LogLimitStateChange(std::uint8_t before) const;
  void SetTapsAndAngles();
};
