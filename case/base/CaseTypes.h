// Shared enumerations of the case model and forward declarations of its classes, so that
// headers of one folder can name the classes of another without including them.
#pragma once

#include <cstdint>

#include "foundation/fields/VariableNameManager.h"  // TBCFieldStorage
#include "foundation/fields/globtype.h"             // TIDType, TKsAppType
#include "objects/options/TransferShiftTypes.h"

// ---------------------------------------------------------------------------------------
// Enumerations

// The kind of a branch in a connection list and of a tie element.
enum Ltype : std::uint8_t {
  ac, ltdcline, dq, xdl, indmo, mtdcl, ltload, ltgen, ltshunt, ltmtdcconv, ltmtdcline, ltVSCDCLine,
};

// The device type of a branch; the switching devices are breakers, disconnects, fuses,
// load-break disconnects and ground disconnects.
enum TBranchDeviceType : std::uint8_t {
  btLine, btXfrmr, btSeriesCap, bt3WdgLeg_DONOTUSE, btBreaker, btDisconnect, btZBR, btFuse,
  btLoadBreakDisconnect, btGroundDisconnect,
};
// A set of branch device types, bit n for value n.
using TBranchDeviceTypeSet = std::uint16_t;
constexpr TBranchDeviceTypeSet BranchDeviceTypeBit(TBranchDeviceType t) {
  return static_cast<TBranchDeviceTypeSet>(1u << t);
}
constexpr TBranchDeviceTypeSet kSwitchingDeviceTypes =
    BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btDisconnect) | BranchDeviceTypeBit(btZBR) |
    BranchDeviceTypeBit(btFuse) | BranchDeviceTypeBit(btLoadBreakDisconnect) | BranchDeviceTypeBit(btGroundDisconnect);
constexpr bool IsSwitchingDevice(TBranchDeviceType t) { return (kSwitchingDeviceTypes & BranchDeviceTypeBit(t)) != 0; }

// Whether an element was created or modified by an editing source.
enum TModStatusType : std::uint8_t { msNone, msCreated, msModified };

// The quantity asked of a flow.
enum TPowerType : std::uint8_t {
  ptS, ptP, ptQ, ptPTDF, ptVolt, ptLODF, ptLODFCTGMW, ptNotValid, ptNumElements, ptLineRating, ptLineR, ptAngle,
};

// The state of an element in a scheduled outage.
enum TInOutageState : std::uint8_t { iosNone, iosRestored, iosInactive, iosActive, iosApplied };

// The control status of an area or super area.
enum TAreaControl : std::uint8_t { acNoControl, acPFactor, acED, acASlack, acOPF, acIGASlack };
// What the last dispatch of an area could do.
enum TAreaActualStatus : std::uint8_t { asDefault, asAllGensAtMax, asAllGensAtMin, asAllGenOffAGC };

// The category of a limit violation (codes 0 to 23; the _NA codes are categories of their own).
enum TypeOfLimitViol : std::uint8_t {
  lmBranchMVA, lmBranchAmp, lmVLow, lmVHigh, lmInterface, lmBranchMVA_NA, lmBranchAmp_NA, lmVLow_NA,
  lmVHigh_NA, lmInterface_NA, lmdVdQ, lmdVdQ_NA, lmdVdQneg, lmdVdQneg_NA, lmDisconnectedBus,
  lmDisconnectedBus_NA, lmCustom, lmTransientModel, lmUnsolved, lmIslandSolved, lmIslandUnsolved,
  lmIslandReserveLimits, lmBusPairAngle, lmBusPairAngle_NA,
};
// Whether a category is monitored for contingencies.
enum TCTGSpecMonStatus : std::uint8_t { ctgsmsInclude, ctgsmsExclude, ctgsmsDefault };

// The kind of an injection-group participation point; the odd-looking order is the stored one.
enum TPartPointType : std::uint8_t {
  ppntGen, ppntLoad, ppntGenUnlinked, ppntLoadUnlinked, ppntSShunt, ppntSShuntUnlinked, ppntInjGroup,
  ppntInjGroupUnlinked, ppntBus, ppntBusUnlinked,
};
// A set of point kinds, bit n for value n; the empty set means every kind.
using TPartPointTypeSet = std::uint16_t;
constexpr TPartPointTypeSet PartPointTypeBit(TPartPointType t) { return static_cast<TPartPointTypeSet>(1u << t); }
constexpr bool IsUnlinkedPartPointType(TPartPointType t) {
  return t == ppntGenUnlinked || t == ppntLoadUnlinked || t == ppntSShuntUnlinked || t == ppntInjGroupUnlinked ||
         t == ppntBusUnlinked;
}
// How a participation factor is obtained.
enum TParFacType : std::uint8_t {
  pfSpecified, pfGenMaxIncrease, pfGenMaxDecrease, pfGenMaxMW, pfLoadSize, pfSShuntPosReserve,
  pfSShuntNegReserve, pfSShuntMaxMVR, pfField,
};
// The state in which participation factors are evaluated.
enum TCTGEvaluatePartPointsType : std::uint8_t { cepptNone, cepptEvaluateInRef, cepptEvaluateForCTG };
// Options of injection-group shifting (TIGEconMeritOrderType, TPVCZIPFactorType).

// Generator cost models.
enum TGenCostModelType : std::uint8_t { gcmtCubic, gcmtLinear, gcmtNone };

// Switched shunts: what is regulated, the SVC type and the automatic control permission.
enum TSwitchedShuntRegType : std::uint8_t { ssrtVoltage, ssrtGenMVAr, ssrtCustomControl };
enum TSVCType : std::uint8_t { tsvsNone, tsvsmo1, tsvsmo2, tsvsmo3 };
enum TShuntControlType : std::uint8_t { sctYes, sctNo, sctForce };

// Derived (breaker-based) status of a device.
constexpr std::uint8_t kDerivedStatusOpen = 0;
constexpr std::uint8_t kDerivedStatusClosed = 1;
constexpr std::uint8_t kDerivedStatusNotDerived = 255;

// ---------------------------------------------------------------------------------------
// Classes of the case model

// Element base, owners (case/base)
class TPSElement;
class TDeviceOwner;
class TDeviceOwnerList;
class TOwnerObject;
class TOwnersList;
class THistory;

// Buses and miscellaneous records (case/elements)
class TBus;
class TConnection;
class TTSGenericObjectList;
class TStudyTrans;
class TCloseBreakerObject;
class TLODFCalcObject;
class TTieLine;
class TAreaTieLine;
class TZoneTieLine;
class TBalancingAuthorityTieLine;
class TSubstationTieLine;
class TTieLineList;
class TFactsDevice;
class TFactsDeviceList;
class TConnStatus;
class TConnStatusList;
class TMonitoredElement;
class TYBusMatrixPrimative;
class TMWMarginalCostValues;
class TMvarMarginalCostValues;
class TKsEquipmentTransferRecord;
class TKsEquipmentTransferList;

// One-bus devices (case/elements)
class TPSShuntObject;
class TPSShuntObjectWithOPFReserve;
class TOPFReserveMarketBid;
class TBusLoad;
class TCTGShuntOptions;
class TSwitchedSHunt;
class TSwitchedShuntList;
class TSwitchedShuntControlGroup;
class TSwitchedShuntLinkerObject;
class TGenVarLim;
class TGenVarLimList;
class TGen;
class TGenBid;
class TGeneratorBid;
class TBusLoadBid;
class TStudyTransBid;

// Branches, transformers, islands (case/branches)
class TTRLine;
class TLineShunts;
class TXFormer;
class TXFCorrection;
class TIsland;
class T3WXFormer;
class TMSLine;
class TVoltageControlGroup;
class TVoltageControlGroupList;
class TKsCaseInformation;
class TKsCaseHeader;
class TBusShuntWrapper;

// Bus groups (case/groups)
class TBusGroup;
class TZone;
class TSubstation;
class TSubstationList;
class TArea;
class TSuperArea;
class TSuperAreaArea;
class TOPFReserveMarketConstraint;
class TTSClimateLoadModelGroup;
class TTSLoadComponent;
class TBalancingAuthority;
class TBalancingAuthorityList;

// Injection groups, subsystems, violations, bus pairs (case/groups)
class TPSSubsystem;
class TInjectionGroup;
class TBusHub;
class TPartPoint;
class TGenPartPoint;
class TLoadPartPoint;
class TSShuntPartPoint;
class TBusPartPoint;
class TInjectionGroupPartPoint;
class TLimitViol;
class TCTGIslandViolation;
class TBusPair;
class TBusPairList;
class TBusDataKey;
class TBusDataKeyList;

// Interfaces and nomograms (case/interfaces)
class TInterface;
class TInterfaceElement;
class TNomogram;
class TNomogramInterface;
class TNomogramList;
class TBranchLimitNegativeArray;

// HVDC (case/hvdc)
class TDCLine;
class TVSCDCLine;
class TVSCDCConverter;
class TMTDCBus;
class TMTDCLine;
class TMTDCConverter;
class TMultiTerminalDC;
class TCrossRefList;

// Container (case/container)
class TPowerSystem;
