// TBus: a bus (node) of the case, to which loads, generators, switched shunts, branches and
// DC lines connect. It owns its loads (a chain through each load's next), its switched
// shunt list, its generator records and its connection list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/PSElement.h"
#include "case/elements/TSModelLists.h"
#include "foundation/containers/KsComplex.h"

enum TTopologyBusType : std::uint8_t { topbtBusBarSection, topbtJunction, topbtInternal, topbtGround };
enum TPowerFlowTreatment : std::uint8_t { pftFullAC, pftLinearized };

// One entry of a bus's connection list: the kind of element, the bus at the other end and
// the element; entries are chained through next and owned by the bus.
class TConnection {
 public:
  Ltype cat = ac;
  TBus* TheBus = nullptr;
  TPSElement* TheBranch = nullptr;
  TConnection* next = nullptr;
};

class TBus : public TPSElement {
  KS_CLASS(TBus, TPSElement)

 public:
  TBus();
  // A new bus of the case; the angle is in degrees.
  TBus(TPowerSystem* ps, const std::string& name, std::int32_t number, std::int32_t areaNum,
       std::int32_t balancingAuthorityNum, std::int32_t zoneNum, double voltPU, double angleDeg, float nomKV,
       float g, float b);
  ~TBus() override;

  // ---- Data
  TKsOwned<TKsObject> theGEBusData;
  std::unique_ptr<std::vector<TKsOwned<TKsObject>>> theGEMotorDataList;
  TKsObject* theSCBusData = nullptr;
  TKsObject* theSCBusShuntData = nullptr;
  float fbcap = 0;
  float fg = 0;
  std::uint16_t fDevOwner = 1;
  TTopologyBusType fTopologyBusType = topbtBusBarSection;
  bool fImplicitBreakers = false;
  std::int32_t fBreakerGroupNum = -1;
  TBus* DummyMasterBus = nullptr;
  std::unique_ptr<std::vector<TBus*>> DummyBuses;
  std::int32_t fnum = 0;
  std::string fname;
  std::string fLongName;
  float fnomvoltage = 0;
  std::int16_t fMyCat = 0;  // 0 load, 2 generator, 3 slack, 4 dead
  std::uint8_t fstatus = 1;
  double fvolt = 1.0;
  double fangle = 0;
  double fe = 1.0;
  double ff = 0;
  std::int32_t fybspos = 0;
  double flatitude = 100.0;
  double flongitude = 200.0;
  std::string fdatum;
  bool fVoltageHasBeenSet = false;
  std::string fBusEMSID;
  std::string fBusEMSType;
  float E_UsedInJacobianCreation = 0;
  float F_UsedInJacobianCreation = 0;
  TPowerSystem* BusPS = nullptr;
  TKsObject* BCase = nullptr;
  std::int32_t fareanum = 0;
  std::int32_t fzonenum = 0;
  std::int32_t fBalancingAuthorityNum = 0;
  std::int32_t fIsland = 0;
  std::int32_t fMonEle = 1;
  TSubstation* fSubstation = nullptr;
  TArea* BusArea = nullptr;
  TZone* BusZone = nullptr;
  TBalancingAuthority* BusBalancingAuthority = nullptr;
  TOwnerObject* TheOwner = nullptr;
  TIsland* pIsland = nullptr;
  TBusHub* BusHub = nullptr;
  TKsOwned<TKsObject> ContingencyViolList;
  TKsOwned<TKsObject> SCOPFViolList;
  TConnection* conhd = nullptr;
  std::unique_ptr<std::vector<TGen*>> gens;
  TBusLoad* BusLoad = nullptr;
  TSwitchedShuntList* ShuntList = nullptr;
  std::uint8_t fNumRegulators = 0;
  float fRegVolt = 0;
  bool fRegSlave = false;
  std::int8_t fOscHighLow = 0;
  bool RegBusesAreValid = false;
  TBus* RegBuses = nullptr;
  TBus* RegSSBus = nullptr;
  TBus* RegHead = nullptr;
  TBus* RegBusBJac = nullptr;
  std::unique_ptr<std::vector<TPSElement*>> VoltageControlLoopRegulators;
  std::int32_t fSlackBusPriority = 0;
  std::uint32_t UserBusZBRNodePriority = 0;
  std::uint32_t HardCodedBusZBRNodePriority = 0;
  TBus* ZBRBus = nullptr;
  std::unique_ptr<std::vector<TBus*>> ZBRBus_MyFellowsList;
  std::int32_t fLoadThrowOverBus = 0;
  double fLODFDeltaTheta = 0;
  float fLossSensP = 0, fLossSensQ = 0, fGenericSensP = 0, fGenericSensQ = 0, fDriveZR = 0, fDriveZX = 0;
  std::unique_ptr<std::vector<float>> fExtraSensitivities;
  float fInitialCTGValue = 0, fETLR = 0, fWTLR = 0, fFCMag = 0, fFCAng = 0;
  Complex OptMultConstA{0, 0};
  Complex OptMultConstC{0, 0};
  std::unique_ptr<std::vector<float>> TLRSensVector;
  std::unique_ptr<std::vector<float>> MultSensVector;
  double fMWMarginalCost = 0;
  float fMWMarginalCostEnergy = 0, fMWMarginalCostCongestion = 0, fMWMarginalCostLosses = 0,
        fMWMarginalCostOR = 0, fMWMarginalCostRRu = 0, fMWMarginalCostRRd = 0, fMWMarginalCostCR = 0,
        fMWMarginalCostSR = 0;
  double fMVARMarginalCost = 0;
  float fMVARMarginalCostCongestion = 0, fMVARMarginalCostLosses = 0;
  double fVoltMarginalCost = 0;
  float fDCLossMult = 1.0f;
  float fOPFAngleSpecified = 0, fOPFAngleTolerance = 0;
  std::uint8_t OPFOptByte = 0;
  std::uint8_t fAngleBinding = 0;
  float fAngleMarginalCost = 0;
  std::uint8_t fOPFByteA = 0;
  std::unique_ptr<std::vector<TMWMarginalCostValues*>> MWMarginalCostValues;
  std::unique_ptr<std::vector<TMvarMarginalCostValues*>> MVARMarginalCostValues;
  std::unique_ptr<std::vector<TKsObject*>> LPOPFMarginalControls;
  float ftempfieldSingle = 0;
  std::int64_t ftempfieldInt = 0;
  void* ftempptr = nullptr;
  std::int32_t fInSubSys = 0;
  bool fTimeDomainSelected = false;
  std::uint8_t fCTGConnectionStatus = 0;
  TBus* fpNode = nullptr;
  bool fExamined = false;
  TKsObject* fSuperBus = nullptr;
  TKsObject* fSubnet = nullptr;
  bool fInCTG = false;
  bool fConsolidated = false;
  double fStateFlow = 0;
  std::int32_t OrigArrayPos = 0;
  float OrigBCap = 0, OrigG = 0;
  std::uint8_t CTGNodeType = 0;
  std::int32_t CTGOrigPnodeNum = 0;
  std::uint8_t StatusInCTG = 0;
  std::uint8_t BooByte = 0, fOPFByteB = 0, BooByteC = 0, fBooBytePVMon = 0;
  bool fPVMonSensVP = false;
  TKsOwned<TKsObject> qvResults;
  TKsOwned<TKsObject> myQVCurveConstraints;
  bool QVSelected = false;
  std::unique_ptr<std::vector<float>> DeviceVoltLowLimits;
  std::unique_ptr<std::vector<float>> DeviceVoltHighLimits;
  bool fRelaxLimits = false;
  std::unique_ptr<std::vector<TKsObject*>> TemporaryObjectList;
  std::unique_ptr<std::vector<TKsObject*>> AnotherTemporaryObjectList;
  TKsObject* fKsTxBus = nullptr;
  float fDeltaFrequency = 0, fROCOFHzSec = 0;
  std::unique_ptr<TTSLoadCharacteristicModelList> TSLoadCharacteristicModelList;
  std::unique_ptr<TTSLoadRelayModelList> TSLoadRelayModelList;
  std::unique_ptr<TTSLoadDistGenModelList> TSLoadDistGenModelList;
  float TSFeederMVABase = 0;
  TKsObject* PRIVATE_TSFeederType = nullptr;
  float fGICDCVolt = 0, fGIC90DCVolt = 0;
  TPowerFlowTreatment fPowerFlowTreatment = pftFullAC;

  // ---- Identity and status
  std::int32_t num() const { return fnum; }
  const std::string& name() const { return fname; }
  std::uint8_t getStatus() const override { return fstatus; }
  IKsDataModel* getDataModel() const override;
  void ToRectangular();
  void ToPolar();
  void SetVoltP(double volt, double angle);

  // ---- Owners: a bus has one owner number, the default owner of its devices
  std::uint16_t DevOwner() const { return fDevOwner; }
  void SetDevOwner(std::uint16_t number);
  void UpdateOwnersList(bool add) override;
  void UpdateConnectedDeviceOwnersList(bool add);
  void RemoveOwner(TOwnerObject* owner) override;
  void UpdateDeviceOwnerPointers() override;

  // ---- Loads at the bus (a chain through each load's next, in insertion order)
  TBusLoad* BLAdd(TBusLoad* load, bool overwrite);
  TBusLoad* BLFind(const std::string& id) const;
  TBusLoad* BLRemove(const std::string& id);
  bool BLRemoveByLoadPointer(TBusLoad* load);
  void BLDeleteAll();
  int BLCount(bool onlyClosed) const;
};
