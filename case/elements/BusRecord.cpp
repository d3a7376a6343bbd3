// The bus record of the binary case file, item by item and version by version, and the
// insertion of a bus read from a stream. The contingency violation list and the foreign-format
// bus and motor records have no length of their own and their readers are not built here, so a
// record that announces one fails as a bad file instead of being guessed past.
#include <cmath>
#include <cstdlib>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementHelpers.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/math/SignificantDigits.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {
[[noreturn]] void BadFormat() { throw EReadError("File Format is Incorrect"); }

std::uint8_t Bits(std::initializer_list<std::pair<int, bool>> bits) {
  unsigned v = 0;
  for (const auto& [bit, on] : bits)
    if (on) v |= 1u << (bit - 1);
  return static_cast<std::uint8_t>(v);
}

// Versions at which items of the bus record appear.
constexpr std::int32_t kShortNameLastVersion = 59, kPresenceVersion = 68, kEquivVersion = 155,
                       kEquivHonouredVersion = 251, kFreqVersion = 208, kWideAreaVersion = 172,
                       kBAVersion = 405, kLongNameVersion = 29, kMonEleVersion = 28, kMonEleIntVersion = 389,
                       kExtensionVersion = 8, kLossSensInExtensionBefore = 24, kOwnerVersion = 11,
                       kOPFByteVersion = 23, kLimitsVersion = 112, kGEVersion = 122, kGeoVersion = 123,
                       kZBRPriorityVersion = 217, kAngleVersion = 317, kTreatmentVersion = 340,
                       kImplicitBreakersVersion = 459, kThrowOverVersion = 87;

bool SingleVoltage(std::int32_t v) { return v >= 2 && v <= 5; }

std::string DefaultLongName(const std::string& name, float kv) {
  return name + " " + FloatToStrSignificant(kv, 6);
}

// The short name of the oldest files: a length byte and 8 character bytes.
void WriteShortName(TKsRecordWriter& w, const std::string& name) {
  const std::size_t n = std::min<std::size_t>(name.size(), 8);
  w.WriteByte(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < 8; ++i) w.WriteByte(i < n ? static_cast<std::uint8_t>(name[i]) : 0);
}
std::string ReadShortName(TKsRecordReader& r) {
  const std::size_t n = std::min<std::size_t>(r.ReadByte(), 8);
  std::string name;
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = static_cast<char>(r.ReadByte());
    if (i < n) name += c;
  }
  return name;
}

std::int64_t UTF8StringSize(const std::string& text) { return 4 + static_cast<std::int64_t>(text.size()); }

void WriteLimits(TKsRecordWriter& w, const std::vector<float>* limits) {
  const std::size_t n = limits ? std::min<std::size_t>(limits->size(), 255) : 0;
  w.WriteByte(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) w.WriteSingle((*limits)[i]);
}
std::unique_ptr<std::vector<float>> ReadLimits(TKsRecordReader& r) {
  const std::uint8_t n = r.ReadCount8(4);
  if (n == 0) return nullptr;
  auto limits = std::make_unique<std::vector<float>>();
  for (std::uint8_t i = 0; i < n; ++i) limits->push_back(r.ReadSingle());
  return limits;
}
}  // namespace

void TBus::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSElement::Store(w);
  w.WriteInteger(fnum);
  if (v <= kShortNameLastVersion)
    WriteShortName(w, fname);
  else
    w.WriteString(fname);

  // The island's original category of a slack bus arrives with the islands; until then the
  // bus's own.
  const std::int16_t cat = fMyCat;
  // Monitoring groups an 8-bit field cannot hold are written as far as they fit.
  std::int32_t monEle = fMonEle;
  if (v < kMonEleIntVersion) {
    if (monEle > 127) monEle = 1;
    if (monEle < -127) monEle = 255;
  }
  const bool gePresent = false;  // foreign-format bus data has no writer here
  const bool geMotors = false;
  std::uint8_t p1 = 0, p2 = 0;
  if (v >= kPresenceVersion) {
    p1 = Bits({{1, cat == 0},
               {2, fstatus == 1},
               {3, monEle == 1},
               {4, fDevOwner == 0},
               {5, false},  // the violation list is written once its records exist
               {6, fMWMarginalCostEnergy != 0},
               {7, fMWMarginalCostCongestion != 0},
               {8, fMWMarginalCostLosses != 0}});
    p2 = Bits({{1, fMVARMarginalCostCongestion != 0},
               {2, fMVARMarginalCostLosses != 0},
               {3, v > kGEVersion && gePresent},
               {4, v > kGEVersion && geMotors},
               {5, v > kGeoVersion && LatitudeIsValid()},
               {6, v > kGeoVersion && LongitudeIsValid()},
               {7, v > kGeoVersion && !fdatum.empty()},
               {8, v > kFreqVersion && fDeltaFrequency != 0}});
    w.WriteByte(p1);
    w.WriteByte(p2);
  }
  if (v > kEquivVersion) {
    w.WriteByte(Bits({{1, v > kEquivHonouredVersion && Equiv()}}));
    w.WriteByte(0);
  }
  if (v > kFreqVersion && KsBit(p2, 8)) w.WriteSingle(fDeltaFrequency);
  if (v < kPresenceVersion || !KsBit(p1, 1)) w.WriteWord(static_cast<std::uint16_t>(cat));
  w.WriteSingle(fnomvoltage);
  if (v <= kWideAreaVersion) {
    w.WriteWord(static_cast<std::uint16_t>(fareanum));
    w.WriteWord(static_cast<std::uint16_t>(fzonenum));
  } else {
    w.WriteInteger(fareanum);
    w.WriteInteger(fzonenum);
  }
  if (v > kBAVersion) w.WriteInteger(fBalancingAuthorityNum);
  if (v > kLongNameVersion) w.WriteString(fLongName);
  // Versions 2 to 5 read singles; writing doubles there would misplace every later item.
  if (SingleVoltage(v)) {
    w.WriteSingle(static_cast<float>(fvolt));
    w.WriteSingle(static_cast<float>(fangle));
  } else {
    w.WriteDouble(fvolt);
    w.WriteDouble(fangle);
  }
  const bool noShunt = fg == 0 && BCap() == 0;
  if (v > 1) w.WriteByte(noShunt ? 1 : 0);
  if (v <= 1 || !noShunt) {
    w.WriteSingle(fg);
    w.WriteSingle(BCap());
  }
  if (v < kPresenceVersion || !KsBit(p1, 2)) w.WriteByte(fstatus);
  if (v > kThrowOverVersion) w.WriteInteger(fLoadThrowOverBus);
  if (v >= kMonEleVersion && (v < kPresenceVersion || !KsBit(p1, 3))) {
    if (v < kMonEleIntVersion)
      w.WriteByte(static_cast<std::uint8_t>(monEle));
    else
      w.WriteInteger(monEle);
  }
  if (v > kExtensionVersion) {
    const bool withLossSens = v < kLossSensInExtensionBefore;
    w.WriteByte(withLossSens ? 13 : 5);
    if (withLossSens) {
      w.WriteSingle(fLossSensP);
      w.WriteSingle(fLossSensQ);
    }
    w.WriteSingle(fDCLossMult);
    w.WriteByte(fTopologyBusType);
  }
  if (v > kImplicitBreakersVersion) w.WriteBool(fImplicitBreakers);
  if (v > kOwnerVersion && (v < kPresenceVersion || fDevOwner != 0)) w.WriteWord(fDevOwner);
  if (v > kOPFByteVersion) {
    std::uint8_t a = fOPFByteA;
    a |= Bits({{3, fVoltMarginalCost != 0}, {5, fLossSensP != 0}, {6, fLossSensQ != 0}, {7, true}});
    w.WriteByte(a);
    if (KsBit(a, 1)) w.WriteSingle(static_cast<float>(fMWMarginalCost));
    if (KsBit(a, 2)) w.WriteSingle(static_cast<float>(fMVARMarginalCost));
    if (KsBit(a, 3)) w.WriteSingle(static_cast<float>(fVoltMarginalCost));
    if (KsBit(a, 5)) w.WriteSingle(fLossSensP);
    if (KsBit(a, 6)) w.WriteSingle(fLossSensQ);
    w.WriteByte(fOPFByteB);
    if ((fOPFByteB & 3u) != 0) {
      w.WriteSingle(0.9f);
      w.WriteSingle(1.1f);
    }
    if (KsBit(p1, 6)) w.WriteSingle(fMWMarginalCostEnergy);
    if (KsBit(p1, 7)) w.WriteSingle(fMWMarginalCostCongestion);
    if (KsBit(p1, 8)) w.WriteSingle(fMWMarginalCostLosses);
    if (KsBit(p2, 1)) w.WriteSingle(fMVARMarginalCostCongestion);
    if (KsBit(p2, 2)) w.WriteSingle(fMVARMarginalCostLosses);
  }
  if (v > kLimitsVersion) {
    w.WriteByte(BooByteC);
    WriteLimits(w, DeviceVoltLowLimits.get());
    WriteLimits(w, DeviceVoltHighLimits.get());
  }
  if (v > kGeoVersion) {
    if (KsBit(p2, 5)) w.WriteDouble(flatitude);
    if (KsBit(p2, 6)) w.WriteDouble(flongitude);
    if (KsBit(p2, 7)) w.WriteString(fdatum);
  }
  if (v > kZBRPriorityVersion) w.WriteInteger(static_cast<std::int32_t>(UserBusZBRNodePriority));
  if (v > kAngleVersion) {
    w.WriteByte(OPFOptByte);
    const std::uint8_t angle = Bits({{1, fOPFAngleTolerance != 0},
                                     {2, fOPFAngleSpecified != 0},
                                     {3, fAngleMarginalCost != 0},
                                     {4, fAngleBinding == 1},
                                     {5, fPowerFlowTreatment == pftFullAC}});
    w.WriteByte(angle);
    if (KsBit(angle, 1)) w.WriteSingle(fOPFAngleTolerance);
    if (KsBit(angle, 2)) w.WriteSingle(fOPFAngleSpecified);
    if (KsBit(angle, 3)) w.WriteSingle(fAngleMarginalCost);
    const std::string feeder = PRIVATE_TSFeederType ? PRIVATE_TSFeederType->objectName() : PRIVATE_TSFeederTypeName;
    const std::int64_t n =
        UTF8StringSize(fBusEMSID) + UTF8StringSize(fBusEMSType) + 8 + UTF8StringSize(feeder);
    w.WriteInteger(static_cast<std::int32_t>(n));
    w.WriteUTF8String(fBusEMSID);
    w.WriteUTF8String(fBusEMSType);
    w.WriteInteger(fSlackBusPriority);
    w.WriteSingle(TSFeederMVABase);
    w.WriteUTF8String(feeder);
  }
  finishStreamStore(w);
}

TBus::TBus(TKsRecordReader& r, TPowerSystem* ps) : TPSElement(r) {
  InitOwnedLists();
  fBreakerGroupNum = 0;
  BusPS = ps;
  const std::int32_t v = r.Version();
  fnum = r.ReadInteger();
  fname = v <= kShortNameLastVersion ? ReadShortName(r) : Trim(r.ReadString());
  if (Trim(fname).empty()) fname = std::to_string(fnum);
  std::uint8_t p1 = 0, p2 = 0;
  if (v >= kPresenceVersion) {
    p1 = r.ReadByte();
    p2 = r.ReadByte();
  }
  SetEquiv(false);
  if (v > kEquivVersion) {
    const std::uint8_t equiv = r.ReadByte();
    if (v > kEquivHonouredVersion) SetEquiv(KsBit(equiv, 1));
    r.ReadByte();
  }
  if (v > kFreqVersion && KsBit(p2, 8)) fDeltaFrequency = r.ReadSingle();
  fMyCat = 0;
  if (v < kPresenceVersion || !KsBit(p1, 1)) {
    fMyCat = static_cast<std::int16_t>(r.ReadWord());
    if (fMyCat != 0 && fMyCat != 2 && fMyCat != 3 && fMyCat != 4) fMyCat = 0;
  }
  fnomvoltage = r.ReadSingle();
  if (v <= kWideAreaVersion) {
    fareanum = static_cast<std::int16_t>(r.ReadWord());
    fzonenum = static_cast<std::int16_t>(r.ReadWord());
  } else {
    fareanum = r.ReadInteger();
    fzonenum = r.ReadInteger();
  }
  fBalancingAuthorityNum = v > kBAVersion ? r.ReadInteger() : fareanum;
  fLongName = v > kLongNameVersion ? r.ReadString() : DefaultLongName(fname, fnomvoltage);
  if (SingleVoltage(v)) {
    fvolt = r.ReadSingle();
    fangle = r.ReadSingle();
  } else {
    fvolt = r.ReadDouble();
    fangle = r.ReadDouble();
  }
  // Non-finite voltages from a damaged file would poison every solution; they read as 0.
  if (!std::isfinite(fvolt)) fvolt = 0;
  if (!std::isfinite(fangle)) fangle = 0;
  const bool noShunt = v > 1 && r.ReadByte() == 1;
  fg = fbcap = 0;
  if (!noShunt) {
    fg = r.ReadSingle();
    fbcap = r.ReadSingle();
  }
  fstatus = 1;
  if (v < kPresenceVersion || !KsBit(p1, 2)) fstatus = r.ReadByte();
  // A dead bus is always disconnected and a disconnected bus always dead.
  if ((fMyCat < 4 && fstatus == 0) || (fMyCat == 4 && fstatus == 1)) {
    if (fvolt != 0) {
      fstatus = 1;
      if (fMyCat == 4) fMyCat = 0;
    } else {
      fstatus = 0;
      fMyCat = 4;
    }
  }
  if (v > kThrowOverVersion) fLoadThrowOverBus = r.ReadInteger();
  fMonEle = 1;
  if (v >= kMonEleVersion && (v < kPresenceVersion || !KsBit(p1, 3)))
    fMonEle = v < kMonEleIntVersion ? r.ReadByte() : r.ReadInteger();
  fLossSensP = fLossSensQ = 0;
  fDCLossMult = 0;
  if (v > kExtensionVersion) {
    std::int64_t rest = r.ReadByte();
    r.Require(rest);
    if (v < kLossSensInExtensionBefore && rest >= 8) {
      fLossSensP = r.ReadSingle();
      fLossSensQ = r.ReadSingle();
      rest -= 8;
    }
    fDCLossMult = 1.0f;
    if (rest >= 4) {
      fDCLossMult = r.ReadSingle();
      rest -= 4;
    }
    if (rest >= 1) {
      const std::uint8_t t = r.ReadByte();
      // An unknown topology type would index past the type names; a damaged value reads as a
      // busbar section.
      fTopologyBusType = t <= topbtGround ? static_cast<TTopologyBusType>(t) : topbtBusBarSection;
      rest -= 1;
    }
    r.Skip(rest);
  }
  if (v > kImplicitBreakersVersion) fImplicitBreakers = r.ReadBool();
  fDevOwner = 1;
  if (v > kOwnerVersion && (v < kPresenceVersion || !KsBit(p1, 4))) {
    fDevOwner = r.ReadWord();
    if (fDevOwner == 0) fDevOwner = 1;
  }
  const bool violations = v >= kPresenceVersion && KsBit(p1, 5);
  if (violations) BadFormat();
  if (v > kOPFByteVersion) {
    fOPFByteA = r.ReadByte();
    if (KsBit(fOPFByteA, 1)) fMWMarginalCost = r.ReadSingle();
    if (KsBit(fOPFByteA, 2)) fMVARMarginalCost = r.ReadSingle();
    if (KsBit(fOPFByteA, 3)) fVoltMarginalCost = r.ReadSingle();
    if (KsBit(fOPFByteA, 5)) fLossSensP = r.ReadSingle();
    if (KsBit(fOPFByteA, 6)) fLossSensQ = r.ReadSingle();
    if (KsBit(fOPFByteA, 7)) {
      fOPFByteB = r.ReadByte();
      setIsStarBus(false);
      if ((fOPFByteB & 3u) != 0) {
        r.ReadSingle();
        r.ReadSingle();
      }
    }
    if (KsBit(p1, 6)) fMWMarginalCostEnergy = r.ReadSingle();
    if (KsBit(p1, 7)) fMWMarginalCostCongestion = r.ReadSingle();
    if (KsBit(p1, 8)) fMWMarginalCostLosses = r.ReadSingle();
    if (KsBit(p2, 1)) fMVARMarginalCostCongestion = r.ReadSingle();
    if (KsBit(p2, 2)) fMVARMarginalCostLosses = r.ReadSingle();
  }
  if (v > kLimitsVersion) {
    BooByteC = r.ReadByte();
    DeviceVoltLowLimits = ReadLimits(r);
    DeviceVoltHighLimits = ReadLimits(r);
  }
  if (v > kGEVersion && (KsBit(p2, 3) || KsBit(p2, 4))) BadFormat();
  if (v > kGeoVersion) {
    if (KsBit(p2, 5)) flatitude = r.ReadDouble();
    if (KsBit(p2, 6)) flongitude = r.ReadDouble();
    if (KsBit(p2, 7)) fdatum = r.ReadString();
  }
  if (v > kZBRPriorityVersion) UserBusZBRNodePriority = static_cast<std::uint32_t>(r.ReadInteger());
  if (v > kAngleVersion) {
    OPFOptByte = r.ReadByte();
    const std::uint8_t angle = r.ReadByte();
    if (KsBit(angle, 1)) fOPFAngleTolerance = r.ReadSingle();
    if (KsBit(angle, 2)) fOPFAngleSpecified = r.ReadSingle();
    if (KsBit(angle, 3)) fAngleMarginalCost = r.ReadSingle();
    fAngleBinding = KsBit(angle, 4) ? 1 : 0;
    fPowerFlowTreatment = (v <= kTreatmentVersion || KsBit(angle, 5)) ? pftFullAC : pftLinearized;
    // The extension block: its known items while its length lasts, the rest skipped.
    const std::int32_t n = r.ReadInteger();
    if (n < 0) BadFormat();
    r.Require(n);
    const std::int64_t end = r.Remaining() - n;
    auto left = [&] { return r.Remaining() - end; };
    if (left() > 0) fBusEMSID = r.ReadUTF8String();
    if (left() > 0) fBusEMSType = r.ReadUTF8String();
    if (left() > 0) fSlackBusPriority = r.ReadInteger();
    if (left() > 0) TSFeederMVABase = r.ReadSingle();
    if (left() > 0) PRIVATE_TSFeederTypeName = r.ReadUTF8String();
    if (left() < 0) BadFormat();  // an item ran past the block's own length
    r.Skip(left());
  }
  ToRectangular();
}

TBus* TBus::InsertBusFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append) {
  TKsOwned<TBus> bus(new TBus(r, ps));
  bus->finishStreamLoad(r, nullptr);
  if (!ps) return bus.release();
  if (append) {
    if (TBus* existing = ps->PSFindBus(bus->fnum)) return existing;
  }
  if (ps->InsertTheBusIntoBusArray(bus.get(), true, true) == 0) return nullptr;
  return bus.release();
}

TBus* TBus::CreateAndAssignToUsingStream(TPowerSystem* other) const {
  TMemoryStream s;
  TKsRecordWriter w(s, kCaseFileVersion);
  Store(w);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, kCaseFileVersion);
  return InsertBusFromStream(r, other, false);
}
