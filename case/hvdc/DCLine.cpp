#include "case/hvdc/DCLine.h"

#include <algorithm>

#include "case/elements/Bus.h"
#include "case/groups/BusGroup.h"
#include "objects/core/KsRecordStream.h"


TDCLine::~TDCLine() = default;

bool TDCLine::Energized() const {
  return fStatus == 1 && pRBus != nullptr && pIBus != nullptr && pRBus->getStatus() == 1 && pIBus->getStatus() == 1;
}
std::uint8_t TDCLine::GetDerivedStatus() const {
  return PROTECTED_DerivedStatus == kDerivedStatusNotDerived ? fStatus : PROTECTED_DerivedStatus;
}
void TDCLine::SetSetVLSigned(float value) {
  fPowerSpecifiedAtRectifier = value >= 0;
  fSetVLMag = value < 0 ? -value : value;
}

// Terminals move with the primary nodes once buses answer them.
void TDCLine::MoveToPnode(bool, int) {}
void TDCLine::MoveToOrigBus(int side) {
  if (side == 0 && OrigpRBus != nullptr) pRBus = OrigpRBus;
  if (side == 1 && OrigpIBus != nullptr) pIBus = OrigpIBus;
}
bool TDCLine::IncludeInEquiv(int code) const { return code == 0; }
void TDCLine::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  sPRect *= ratio;
  sQRect *= ratio;
  sPInv *= ratio;
  sQInv *= ratio;
}

bool TDCLine::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = pRBus;
  list = fDevDCLineOwner.get();
  return true;
}
void TDCLine::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevDCLineOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TDCLine::ReleaseDeviceOwnerList() { return std::move(fDevDCLineOwner); }

void TDCLine::SetRDC(float value) { fRDC = (value < 1e-7f && value > -1e-7f) ? 1e-7f : value; }
float TDCLine::RDC() const { return (fRDC < 1e-7f && fRDC > -1e-7f) ? 1e-7f : fRDC; }
float TDCLine::RDC_InvSide() const { return RComp <= RDC() ? RComp : RDC(); }
TBus* TDCLine::OtherEnd(const TBus* bus) const {
  if (bus == nullptr) return nullptr;
  if (bus == pRBus) return pIBus;
  if (bus == pIBus) return pRBus;
  return nullptr;
}
std::string TDCLine::whoAmI(TIDType IDby, int option) const {
  const TBus* rect = OrigpRBus != nullptr ? OrigpRBus : pRBus;
  const TBus* inv = OrigpIBus != nullptr ? OrigpIBus : pIBus;
  const int style = option < 0 ? -option : option;
  const auto name = [&](const TBus* b) {
    return b != nullptr ? b->whoAmI(IDby, style) : std::to_string(b == rect ? RectifierBusNumber : InverterBusNumber);
  };
  return "Rec: " + name(rect) + "; Inv : " + name(inv) + " CKT " + std::string(1, TheID);
}
std::string TDCLine::GetMDCAsString(int mode) {
  switch (mode) {
    case 0: return "Blocked";
    case 1: return "Power (MW)";
    case 2: return "Current (Amps)";
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------
// Record

namespace {
constexpr std::int32_t kFirstReservedVersion = 10;
constexpr std::int32_t kFirstLegacyFieldsVersion = 57;
constexpr std::int32_t kFirstOPFVersion = 106;
constexpr std::int32_t kFirstIsOPFControlVersion = 111;
constexpr std::int32_t kFirstEPCFlagsVersion = 123;
constexpr std::int32_t kFirstFixedTapsVersion = 131;
constexpr std::int32_t kFirstElementPartVersion = 137;
constexpr std::int32_t kFirstLegacyNameVersion = 205;
constexpr std::int32_t kFirstNameVersion = 213;
constexpr std::int32_t kFirstDCBusNamesVersion = 216;
constexpr std::int32_t kFirstALossVersion = 245;
constexpr std::int32_t kFirstDiodeVersion = 456;
constexpr int kLegacyNameBytes = 8;

float AtLeastOneHundredth(float ratio) { return ratio < 0.01f ? 1.0f : ratio; }
}  // namespace

TDCLine::TDCLine(TKsRecordReader& r, std::int32_t& rectifierBusNum, std::int32_t& inverterBusNum) {
  const std::int32_t v = r.Version();
  if (v >= kFirstElementPartVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  if (v >= kFirstNameVersion) name = r.ReadString();
  else if (v >= kFirstLegacyNameVersion) r.Skip(kLegacyNameBytes);  // holds no usable name
  const auto id = static_cast<std::int16_t>(r.ReadWord());
  TheID = id <= 20 ? '1' : static_cast<char>(id & 0xFF);
  MDC = r.ReadByte();
  SetRDC(r.ReadSingle());
  SetSetVLSigned(r.ReadSingle());
  VSCHD = r.ReadSingle();
  VCMOD = r.ReadSingle();
  RComp = r.ReadSingle();
  Delti = std::clamp(r.ReadSingle(), 0.0f, 1.0f);
  Meter = static_cast<char>(r.ReadByte());
  DCVMin = r.ReadSingle();
  SetStatus(r.ReadByte());
  rectifierBusNum = RectifierBusNumber = r.ReadInteger();
  RBridges = static_cast<std::int16_t>(r.ReadWord());
  RALFMX = r.ReadSingle();
  RALFMN = r.ReadSingle();
  RectRC = r.ReadSingle();
  RectXC = r.ReadSingle();
  RACBase = r.ReadSingle();
  RTR = AtLeastOneHundredth(r.ReadSingle());
  fRectTap = r.ReadSingle();
  fRectTapMax = r.ReadSingle();
  fRectTapMin = r.ReadSingle();
  RSTP = r.ReadSingle();
  RIC = r.ReadInteger();
  RIF = r.ReadInteger();
  RIT = r.ReadInteger();
  RID = static_cast<std::int16_t>(r.ReadWord());
  inverterBusNum = InverterBusNumber = r.ReadInteger();
  IBridges = static_cast<std::int16_t>(r.ReadWord());
  IALFMX = r.ReadSingle();
  IALFMN = r.ReadSingle();
  InvRC = r.ReadSingle();
  InvXC = r.ReadSingle();
  IACBase = r.ReadSingle();
  ITR = AtLeastOneHundredth(r.ReadSingle());
  fInvTap = r.ReadSingle();
  fInvTapMax = r.ReadSingle();
  fInvTapMin = r.ReadSingle();
  ISTP = r.ReadSingle();
  IIC = r.ReadInteger();
  IIF = r.ReadInteger();
  IIT = r.ReadInteger();
  IID = static_cast<std::int16_t>(r.ReadWord());
  if (v >= kFirstReservedVersion) r.ReadWord();
  if (v >= kFirstLegacyFieldsVersion) {
    r.ReadString();
    r.ReadString();
    r.ReadInteger();
    r.ReadInteger();
  }
  std::uint8_t f1 = 0, f2 = 0;
  if (v >= kFirstOPFVersion) {
    f1 = r.ReadByte();
    fLPOPFControl = KsBit(f1, 1);
    fLPOPFIncludeMarginalLosses = KsBit(f1, 2);
    fPowerSpecifiedAtRectifier = KsBit(f1, 3);
    if (v >= kFirstIsOPFControlVersion) fIsOPFControl = KsBit(f1, 5);
  }
  if (v >= kFirstEPCFlagsVersion) f2 = r.ReadByte();
  if (v >= kFirstOPFVersion) {
    fMinSetVL = r.ReadSingle();
    fMaxSetVL = r.ReadSingle();
    TransmissionCharge = r.ReadSingle();
    if (!KsBit(f1, 4)) {
      // Two legacy generator bid lists, read and dropped.
      TReserveBidCurve dropped;
      LoadReserveBidCurve(r, dropped);
      LoadReserveBidCurve(r, dropped);
    }
  }
  const bool epc = v >= kFirstEPCFlagsVersion && ((f1 & 0xE0) != 0 || (f2 & 0x03) != 0);
  // EPC records carry no length of their own; they cannot be read past.
  if (epc) throw EReadError("File Format is Incorrect");
  if (v >= kFirstFixedTapsVersion) {
    fRectTapFixedAC = r.ReadSingle();
    fRectTapDC = r.ReadSingle();
    fRectTapFixedDC = r.ReadSingle();
    fInvTapFixedAC = r.ReadSingle();
    fInvTapDC = r.ReadSingle();
    fInvTapFixedDC = r.ReadSingle();
  }
  if (v >= kFirstDCBusNamesVersion) {
    DCBusNameRectifier = r.ReadUTF8String();
    DCBusNameInverter = r.ReadUTF8String();
  }
  if (v >= kFirstALossVersion) aloss = r.ReadSingle();
  if (v >= kFirstDiodeVersion) {
    fVdiodeRect = r.ReadSingle();
    fVdiodeInv = r.ReadSingle();
    r.Skip(r.ReadCount32(1));
  }
  FromDCBusNumForGEWrite = ToDCBusNumForGEWrite = 0;
  AppendCaseProcessFlag_NeedsToLoadTSModels = true;
}

void TDCLine::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstElementPartVersion) TPSElement::Store(w);
  if (v >= kFirstNameVersion) {
    w.WriteString(name);
  } else if (v >= kFirstLegacyNameVersion) {
    for (int i = 0; i < kLegacyNameBytes; ++i) w.WriteByte(0);
  }
  w.WriteWord(static_cast<std::uint8_t>(TheID));
  w.WriteByte(MDC);
  w.WriteSingle(RDC());
  w.WriteSingle(GetSetVLSigned());
  w.WriteSingle(VSCHD);
  w.WriteSingle(VCMOD);
  w.WriteSingle(RComp);
  w.WriteSingle(Delti);
  w.WriteByte(static_cast<std::uint8_t>(Meter));
  w.WriteSingle(DCVMin);
  w.WriteByte(fStatus == 1 ? 1 : 0);
  w.WriteInteger(pRBus != nullptr ? pRBus->fnum : RectifierBusNumber);
  w.WriteWord(static_cast<std::uint16_t>(RBridges));
  for (float x : {RALFMX, RALFMN, RectRC, RectXC, RACBase, RTR, fRectTap, fRectTapMax, fRectTapMin, RSTP})
    w.WriteSingle(x);
  w.WriteInteger(RIC);
  w.WriteInteger(RIF);
  w.WriteInteger(RIT);
  w.WriteWord(static_cast<std::uint16_t>(RID));
  w.WriteInteger(pIBus != nullptr ? pIBus->fnum : InverterBusNumber);
  w.WriteWord(static_cast<std::uint16_t>(IBridges));
  for (float x : {IALFMX, IALFMN, InvRC, InvXC, IACBase, ITR, fInvTap, fInvTapMax, fInvTapMin, ISTP}) w.WriteSingle(x);
  w.WriteInteger(IIC);
  w.WriteInteger(IIF);
  w.WriteInteger(IIT);
  w.WriteWord(static_cast<std::uint16_t>(IID));
  if (v >= kFirstReservedVersion) w.WriteWord(0);
  if (v >= kFirstLegacyFieldsVersion) {
    w.WriteString({});
    w.WriteString({});
    w.WriteInteger(0);
    w.WriteInteger(0);
  }
  if (v >= kFirstOPFVersion) {
    std::uint8_t f1 = KsBitMask(4);  // no legacy bid lists follow
    if (fLPOPFControl) f1 |= KsBitMask(1);
    if (fLPOPFIncludeMarginalLosses) f1 |= KsBitMask(2);
    if (fPowerSpecifiedAtRectifier) f1 |= KsBitMask(3);
    if (v >= kFirstIsOPFControlVersion && fIsOPFControl) f1 |= KsBitMask(5);
    w.WriteByte(f1);  // EPC records are not kept yet, so bits 6 to 8 stay clear
  }
  if (v >= kFirstEPCFlagsVersion) w.WriteByte(0);
  if (v >= kFirstOPFVersion) {
    w.WriteSingle(fMinSetVL);
    w.WriteSingle(fMaxSetVL);
    w.WriteSingle(TransmissionCharge);
  }
  if (v >= kFirstFixedTapsVersion)
    for (float x : {fRectTapFixedAC, fRectTapDC, fRectTapFixedDC, fInvTapFixedAC, fInvTapDC, fInvTapFixedDC})
      w.WriteSingle(x);
  if (v >= kFirstDCBusNamesVersion) {
    w.WriteUTF8String(DCBusNameRectifier);
    w.WriteUTF8String(DCBusNameInverter);
  }
  if (v >= kFirstALossVersion) w.WriteSingle(aloss);
  if (v >= kFirstDiodeVersion) {
    w.WriteSingle(fVdiodeRect);
    w.WriteSingle(fVdiodeInv);
    w.WriteInteger(0);
  }
}
