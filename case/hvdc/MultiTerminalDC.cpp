#include "case/hvdc/MultiTerminalDC.h"

#include <algorithm>
#include <initializer_list>

#include "case/groups/BusGroup.h"
#include "case/hvdc/DCHelpers.h"
#include "objects/core/KsRecordStream.h"


// ---------------------------------------------------------------------------------------
// Converters

// Substations of AC buses are reachable once buses keep theirs.
void TMTDCConverter::PopulateExtraArevaEMSKeys(std::vector<std::string>&, const std::string&) const {}

TMTDCConverter* TMTDCConvList::FindConverterByBus(const TBus* acBus) const {
  for (const auto& c : *this)
    if (c->ACBus == acBus) return c.get();
  return nullptr;
}
// Bus numbers are compared once buses expose them here.
TMTDCConverter* TMTDCConvList::FindConverterByBusNum(std::int32_t) const { return nullptr; }

// ---------------------------------------------------------------------------------------
// The network

TMultiTerminalDC::TMultiTerminalDC() = default;
TMultiTerminalDC::TMultiTerminalDC(TPowerSystem* ps, std::int16_t num, std::uint8_t mdc, TBus* vconvBus,
                                   std::int32_t vconvn, float vcmod, std::uint8_t status)
    : ThePS(ps), originalMode(mdc), Num(num), MTDCMode(mdc), PRIVATE_VConvBus(vconvBus), OriginalVConvBus(vconvBus),
      Vcmod(vcmod), Vconvn(vconvn), MTDCStatus(status) {}
TMultiTerminalDC::~TMultiTerminalDC() = default;

bool TMultiTerminalDC::IsConnectedToACBus(const TBus* bus) const {
  return bus != nullptr && std::any_of(ConverterList.begin(), ConverterList.end(),
                                       [bus](const auto& c) { return c->ACBus == bus; });
}
TBus* TMultiTerminalDC::GetFirstConvOfType(char kind) const {
  for (const auto& c : ConverterList)
    if (c->ConvType == kind) return c->ACBus;
  return nullptr;
}
// Bus numbers are read once buses expose them here.
std::int32_t TMultiTerminalDC::VconvByInteger(bool) const { return 0; }
void TMultiTerminalDC::SetVconvByInteger(std::int32_t) { PRIVATE_VConvBus = OriginalVConvBus = nullptr; }
TMTDCBus* TMultiTerminalDC::FindDCBus(std::int32_t number) const {
  for (const auto& b : DCBusList)
    if (b->IDC == number) return b.get();
  return nullptr;
}
TMTDCLine* TMultiTerminalDC::FindDCLine(std::int32_t fromDC, std::int32_t toDC, char circuit) const {
  for (const auto& l : DCLineList)
    if (l->DCCkt == circuit && ((l->FromDC == fromDC && l->ToDC == toDC) || (l->FromDC == toDC && l->ToDC == fromDC)))
      return l.get();
  return nullptr;
}
void TMultiTerminalDC::StaticPQ(const TBus* bus, double& p, double& q) const {
  p = q = 0;
  for (const auto& c : ConverterList) {
    if (c->ACBus != bus) continue;
    double cp = 0, cq = 0;
    c->StaticPQ(cp, cq);
    p += cp;
    q += cq;
  }
}
bool TMultiTerminalDC::IncludeInEquiv(int code) const { return code == 0; }
void TMultiTerminalDC::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  for (const auto& c : ConverterList) {
    c->SetP = static_cast<float>(c->SetP * ratio);
    c->SetQ = static_cast<float>(c->SetQ * ratio);
  }
}

// ---------------------------------------------------------------------------------------
// Records

namespace {
constexpr std::int32_t kFirstElementPartVersion = 137;
constexpr std::int32_t kFirstPartElementVersion = 310;
constexpr std::int32_t kFirstPlainBusNumberVersion = 463;
constexpr std::int32_t kFirstBAVersion = 406;
constexpr std::int32_t kFirstUTF8NameVersion = 268;
constexpr std::int32_t kFirstOwnerVersion = 53;
constexpr std::int32_t kFirstFlagsVersion = 123;
constexpr std::int32_t kFirstEMSVersion = 447;
constexpr std::int32_t kFirstALossVersion = 245;
constexpr std::int32_t kFirstConvStatusVersion = 54;
constexpr std::int32_t kFirstMinDCVoltVersion = 61;
constexpr std::int32_t kFirstVdiodeVersion = 456;
constexpr std::int32_t kFirstLegacyNameVersion = 205;
constexpr std::int32_t kFirstNameVersion = 213;
constexpr std::size_t kOldBusNameLength = 8;
constexpr int kLegacyNameBytes = 8;
constexpr std::int64_t kTextOverhead = 4;

// A length, then the texts, each as UTF-8 text; a reader passes over texts it does not know.
void WriteTextBlock(TKsRecordWriter& w, std::initializer_list<std::string> texts) {
  std::int64_t length = 0;
  for (const std::string& t : texts) length += kTextOverhead + static_cast<std::int64_t>(t.size());
  w.WriteInteger(static_cast<std::int32_t>(length));
  for (const std::string& t : texts) w.WriteUTF8String(t);
}
void ReadTextBlock(TKsRecordReader& r, std::initializer_list<std::string*> texts) {
  std::int64_t length = r.ReadCount32(1);
  for (std::string* t : texts) {
    if (length <= 0) break;
    *t = r.ReadUTF8String();
    length -= kTextOverhead + static_cast<std::int64_t>(t->size());
  }
  if (length > 0) r.Skip(length);
}
std::string JoinIDs(const std::vector<std::string>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) out += (i > 0 ? "," : "") + ids[i];
  return out;
}
std::vector<std::string> SplitIDs(const std::string& text) {
  std::vector<std::string> ids;
  if (text.empty()) return ids;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    ids.push_back(text.substr(start, comma - start));
  ids.push_back(text.substr(start));
  return ids;
}
[[noreturn]] void RefuseEmbeddedEPCRecord() { throw EReadError("File Format is Incorrect"); }
}  // namespace

TMTDCBus::TMTDCBus(TKsRecordReader& r, TPowerSystem* ps, TMultiTerminalDC* rec) : MTDCRec(rec), ThePS(ps) {
  const std::int32_t v = r.Version();
  if (v >= kFirstPartElementVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  IDC = static_cast<std::int16_t>(r.ReadWord());
  ACBusNumber = v >= kFirstPlainBusNumberVersion ? r.ReadInteger() : ReadLegacyIntegerSlot(r);
  AreaNum = r.ReadInteger();
  ZoneNum = r.ReadInteger();
  BalancingAuthorityNum = v >= kFirstBAVersion ? r.ReadInteger() : AreaNum;
  if (v >= kFirstUTF8NameVersion) {
    Name = r.ReadUTF8String();
  } else {
    Name = ReadOldGroupName(r, kOldBusNameLength);
  }
  IDC2 = static_cast<std::int16_t>(r.ReadWord());
  Rgrnd = r.ReadSingle();
  DCVolt = r.ReadDouble();
  OwnerNum = v >= kFirstOwnerVersion ? r.ReadInteger() : 1;
  if (v >= kFirstFlagsVersion) {
    const std::uint8_t f = r.ReadByte();
    if (KsBit(f, 1)) RefuseEmbeddedEPCRecord();
    IncludeInGEWrite = KsBit(f, 2);
    Disabled = KsBit(f, 3);
  }
  if (v >= kFirstEMSVersion) ReadTextBlock(r, {&fEMSID, &fEMSType});
}

void TMTDCBus::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstPartElementVersion) TPSElement::Store(w);
  w.WriteWord(static_cast<std::uint16_t>(IDC));
  if (v >= kFirstPlainBusNumberVersion) w.WriteInteger(ACBusNumber);
  else WriteLegacyIntegerSlot(w, ACBusNumber);
  w.WriteInteger(AreaNum);
  w.WriteInteger(ZoneNum);
  if (v >= kFirstBAVersion) w.WriteInteger(BalancingAuthorityNum);
  if (v >= kFirstUTF8NameVersion) {
    w.WriteUTF8String(Name);
  } else {
    WriteOldGroupName(w, Name, kOldBusNameLength);
  }
  w.WriteWord(static_cast<std::uint16_t>(IDC2));
  w.WriteSingle(Rgrnd);
  w.WriteDouble(DCVolt);
  if (v >= kFirstOwnerVersion) w.WriteInteger(OwnerNum);
  if (v >= kFirstFlagsVersion) w.WriteByte(static_cast<std::uint8_t>((IncludeInGEWrite ? 2 : 0) | (Disabled ? 4 : 0)));
  if (v >= kFirstEMSVersion) WriteTextBlock(w, {fEMSID, fEMSType});
}

void TMTDCLine::SetRDC(float value) { PRIVATE_RDC = (value < 1e-7f && value > -1e-7f) ? 1e-7f : value; }

TMTDCLine::TMTDCLine(TKsRecordReader& r, TPowerSystem* ps, TMultiTerminalDC* rec) : MTDCRec(rec), ThePS(ps) {
  const std::int32_t v = r.Version();
  if (v >= kFirstPartElementVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  FromDC = static_cast<std::int16_t>(r.ReadWord());
  ToDC = static_cast<std::int16_t>(r.ReadWord());
  DCCkt = static_cast<char>(r.ReadByte());
  SetRDC(r.ReadSingle());
  LDC = r.ReadSingle();
  const std::uint8_t status = r.ReadByte();
  aloss = 0;
  if (v >= kFirstFlagsVersion) {
    const std::uint8_t f = r.ReadByte();
    if (KsBit(f, 1)) RefuseEmbeddedEPCRecord();
    IncludeInGEWrite = KsBit(f, 2);
    if (v < kFirstALossVersion) aloss = KsBit(f, 3) ? 1.0f : 0.0f;
  }
  SetStatus(status);
  if (v >= kFirstALossVersion) aloss = r.ReadSingle();
  if (v >= kFirstEMSVersion) ReadTextBlock(r, {&fEMSID, &fEMSType});
}

void TMTDCLine::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstPartElementVersion) TPSElement::Store(w);
  w.WriteWord(static_cast<std::uint16_t>(FromDC));
  w.WriteWord(static_cast<std::uint16_t>(ToDC));
  w.WriteByte(static_cast<std::uint8_t>(DCCkt));
  w.WriteSingle(RDC());
  w.WriteSingle(LDC);
  w.WriteByte(fStatus);
  if (v >= kFirstFlagsVersion) {
    std::uint8_t f = IncludeInGEWrite ? 2 : 0;
    if (v < kFirstALossVersion && aloss > 0.5f) f |= 4;
    w.WriteByte(f);
  }
  if (v >= kFirstALossVersion) w.WriteSingle(aloss);
  if (v >= kFirstEMSVersion) WriteTextBlock(w, {fEMSID, fEMSType});
}

TMTDCConverter::TMTDCConverter(TKsRecordReader& r, TPowerSystem*, TMultiTerminalDC* rec) : MTDCRec(rec) {
  const std::int32_t v = r.Version();
  if (v >= kFirstPartElementVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  ReadLegacyIntegerSlot(r);
  ACBusNumber = r.ReadInteger();
  N = static_cast<std::int16_t>(r.ReadWord());
  const float angMax = r.ReadSingle();
  const float angMin = r.ReadSingle();
  AlphaMax = GammaMax = angMax;
  AlphaMin = GammaMin = angMin;
  RComm = r.ReadSingle();
  XComm = r.ReadSingle();
  EBas = r.ReadSingle();
  const float tr = r.ReadSingle();
  TR = tr < 0.01f ? 1.0f : tr;
  Tap = r.ReadSingle();
  TPMX = r.ReadSingle();
  TPMN = r.ReadSingle();
  TSTP = r.ReadSingle();
  float setVL = r.ReadSingle();
  SchedVolt = r.ReadSingle();
  if (setVL == 0) setVL = SchedVolt;
  SetSetVL(setVL);
  ConverterPartFact = r.ReadSingle();
  Marg = r.ReadSingle();
  if (Marg > 1.0f && setVL != 0) Marg /= setVL;
  CnvCod = r.ReadInteger();
  ConvType = static_cast<char>(r.ReadByte());
  IDC = r.ReadSingle();
  FiringAngle = r.ReadSingle();
  SetP = r.ReadSingle();
  SetQ = r.ReadSingle();
  MaxCurrent = v >= kFirstOwnerVersion ? r.ReadSingle() : 0.0f;
  FixedTapAC = v >= kFirstOwnerVersion ? r.ReadSingle() : 1.0f;
  ConvStatus = v >= kFirstConvStatusVersion ? r.ReadByte() : 1;
  MinDCVoltForPowerControl = v >= kFirstMinDCVoltVersion ? r.ReadSingle() : 0.0f;
  EnforceCurrentLimit = true;
  if (v >= kFirstFlagsVersion) {
    const std::uint8_t f = r.ReadByte();
    if (KsBit(f, 1)) RefuseEmbeddedEPCRecord();
    EnforceCurrentLimit = KsBit(f, 2);
  }
  if (v >= kFirstVdiodeVersion) fVdiode = r.ReadSingle();
  if (v >= kFirstEMSVersion) {
    AlphaMax = r.ReadSingle();
    AlphaMin = r.ReadSingle();
    GammaMax = r.ReadSingle();
    GammaMin = r.ReadSingle();
    std::string xf, cnv;
    ReadTextBlock(r, {&fEMSID, &fEMSType, &xf, &cnv});
    fEMSXFIDs = SplitIDs(xf);
    fEMSDCCNVIDs = SplitIDs(cnv);
  }
}

void TMTDCConverter::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstPartElementVersion) TPSElement::Store(w);
  WriteLegacyIntegerSlot(w, ACBusNumber);
  w.WriteInteger(ACBusNumber);
  w.WriteWord(static_cast<std::uint16_t>(N));
  const bool inverter = ConvType == 'I';
  w.WriteSingle(inverter ? GammaMax : AlphaMax);
  w.WriteSingle(inverter ? GammaMin : AlphaMin);
  for (float x : {RComm, XComm, EBas, TR, Tap, TPMX, TPMN, TSTP, OriginalSetVL, SchedVolt, ConverterPartFact, Marg})
    w.WriteSingle(x);
  w.WriteInteger(CnvCod);
  w.WriteByte(static_cast<std::uint8_t>(ConvType));
  for (float x : {IDC, FiringAngle, SetP, SetQ}) w.WriteSingle(x);
  if (v >= kFirstOwnerVersion) {
    w.WriteSingle(MaxCurrent);
    w.WriteSingle(FixedTapAC);
  }
  if (v >= kFirstConvStatusVersion) w.WriteByte(ConvStatus);
  if (v >= kFirstMinDCVoltVersion) w.WriteSingle(MinDCVoltForPowerControl);
  if (v >= kFirstFlagsVersion) w.WriteByte(EnforceCurrentLimit ? 2 : 0);
  if (v >= kFirstVdiodeVersion) w.WriteSingle(fVdiode);
  if (v >= kFirstEMSVersion) {
    for (float x : {AlphaMax, AlphaMin, GammaMax, GammaMin}) w.WriteSingle(x);
    WriteTextBlock(w, {fEMSID, fEMSType, JoinIDs(fEMSXFIDs), JoinIDs(fEMSDCCNVIDs)});
  }
}

TMultiTerminalDC::TMultiTerminalDC(TKsRecordReader& r, TPowerSystem* ps) : ThePS(ps) {
  const std::int32_t v = r.Version();
  if (v >= kFirstElementPartVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  Num = static_cast<std::int16_t>(r.ReadWord());
  if (v >= kFirstNameVersion) MTDCName = r.ReadString();
  else if (v >= kFirstLegacyNameVersion) r.Skip(kLegacyNameBytes);
  const std::uint16_t converters = r.ReadWord();
  const std::uint16_t buses = r.ReadWord();
  const std::uint16_t lines = r.ReadWord();
  MTDCMode = r.ReadByte();
  originalMode = MTDCMode;
  if (v >= kFirstPlainBusNumberVersion) {
    VconvBusNumber = r.ReadInteger();
    Vconvn = r.ReadInteger();
  } else {
    VconvBusNumber = ReadLegacyIntegerSlot(r);
    Vconvn = ReadLegacyIntegerSlot(r);
  }
  Vcmod = r.ReadSingle();
  MTDCStatus = r.ReadByte();
  r.ReadByte();
  if (v >= kFirstLegacyNameVersion) r.ReadByte();
  for (std::uint16_t i = 0; i < buses; ++i) {
    TMTDCBus* b = DCBusList.Add(std::make_unique<TMTDCBus>(r, ps, this));
    b->finishStreamLoad(r, nullptr);
  }
  for (std::uint16_t i = 0; i < converters; ++i) {
    TMTDCConverter* c = ConverterList.Add(std::make_unique<TMTDCConverter>(r, ps, this));
    c->finishStreamLoad(r, nullptr);
  }
  for (std::uint16_t i = 0; i < lines; ++i) {
    TMTDCLine* l = DCLineList.Add(std::make_unique<TMTDCLine>(r, ps, this));
    l->finishStreamLoad(r, nullptr);
  }
}

void TMultiTerminalDC::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstElementPartVersion) TPSElement::Store(w);
  w.WriteWord(static_cast<std::uint16_t>(Num));
  if (v >= kFirstNameVersion) {
    w.WriteString(MTDCName);
  } else if (v >= kFirstLegacyNameVersion) {
    for (int i = 0; i < kLegacyNameBytes; ++i) w.WriteByte(0);
  }
  w.WriteWord(static_cast<std::uint16_t>(ConverterList.Count()));
  w.WriteWord(static_cast<std::uint16_t>(DCBusList.Count()));
  w.WriteWord(static_cast<std::uint16_t>(DCLineList.Count()));
  w.WriteByte(MTDCMode);
  if (v >= kFirstPlainBusNumberVersion) {
    w.WriteInteger(VconvBusNumber);
    w.WriteInteger(Vconvn);
  } else {
    WriteLegacyIntegerSlot(w, VconvBusNumber);
    WriteLegacyIntegerSlot(w, Vconvn);
  }
  w.WriteSingle(Vcmod);
  w.WriteByte(MTDCStatus);
  w.WriteByte('R');
  if (v >= kFirstLegacyNameVersion) w.WriteByte(0);
  for (const auto& b : DCBusList) {
    b->Store(w);
    b->finishStreamStore(w);
  }
  for (const auto& c : ConverterList) {
    c->Store(w);
    c->finishStreamStore(w);
  }
  for (const auto& l : DCLineList) {
    l->Store(w);
    l->finishStreamStore(w);
  }
}
