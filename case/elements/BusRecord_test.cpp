// The bus record of the binary case file written and read back across file versions, and
// hand-made records for its length-carrying blocks and unreadable nested records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/ObjectsCore.h"

namespace {
constexpr TRecordVersion kVersions[] = {
    {483, "current"},
    {460, "implicit breakers"},
    {459, "no implicit breakers"},
    {406, "balancing authority"},
    {405, "balancing authority from the area"},
    {389, "monitoring group as an integer"},
    {388, "monitoring group as a byte"},
    {341, "power-flow treatment"},
    {340, "treatment not read"},
    {318, "angle block and extension N"},
    {317, "no angle block"},
    {252, "equivalence honoured"},
    {251, "equivalence not honoured"},
    {218, "zero-impedance priority"},
    {209, "frequency deviation"},
    {173, "32-bit area and zone"},
    {172, "16-bit area and zone"},
    {156, "equivalence and reserved bytes"},
    {124, "geography"},
    {113, "voltage limits and BooByteC"},
    {88, "throw-over bus"},
    {68, "presence bytes"},
    {67, "every item stored"},
    {60, "string name"},
    {59, "short name"},
    {30, "long name"},
    {29, "long name derived"},
    {28, "monitoring group"},
    {24, "loss sensitivities in the OPF block"},
    {23, "loss sensitivities in the extension"},
    {12, "device owner"},
    {9, "extension L"},
    {8, "no extension"},
    {5, "single voltage"},
    {1, "shunt always stored"},
};

TRecordCodec<TBus> Codec() {
  TRecordCodec<TBus> codec;
  codec.Write = [](const TBus& b, TKsRecordWriter& w) { b.Store(w); };
  codec.Read = [](TKsRecordReader& r) { return TKsOwned<TBus>(TBus::InsertBusFromStream(r, nullptr, false)); };
  // The first version whose record holds each field (the voltage in double precision from 9;
  // the breaker group is the topology's and never stored).
  static constexpr struct {
    TSGFieldType field;
    std::int32_t from;
  } kHeldFrom[] = {
      {ksfield::BusNum, 69},  // the throw-over bus at location 1
      {ksfield::BusKVVolt, 6}, {ksfield::BusB, 6}, {ksfield::BusNetMVR, 6}, {ksfield::BusNetMVA, 6}, {ksfield::LineMVR, 6},
      {ksfield::BusLossSensMW, 9}, {ksfield::BusLossSensMVR, 9}, {ksfield::BusPenaltyFactor, 9},
      {ksfield::DCLossMultiplier, 9}, {ksfield::TopologyBusType, 9},
      {ksfield::BusMCMW, 24}, {ksfield::BusMCMVAR, 24}, {ksfield::BusMCVolt, 24},
      {ksfield::BusLongName, 30},
      {ksfield::BusMWMCEnergy, 68}, {ksfield::BusMWMCCongestion, 68}, {ksfield::BusMWMCLosses, 68},
      {ksfield::BusMvarMCCongestion, 68}, {ksfield::BusMvarMCLosses, 68},
      {ksfield::BusVoltLim, 89},
      {ksfield::BusVoltLimLow, 113}, {ksfield::BusVoltLimHigh, 113},
      {ksfield::BusVoltCtgLimLow, 113}, {ksfield::BusVoltCtgLimHigh, 113},
      {ksfield::Latitude, 114}, {ksfield::Longitude, 114}, {ksfield::Datum, 114},
      {ksfield::BusEquiv, 252},
      {ksfield::LPOPFConstraint, 318}, {ksfield::EMSDeviceID, 318}, {ksfield::EMSType, 318},
      {ksfield::Priority, 318}, {ksfield::OPFAngleSpecified, 318}, {ksfield::OPFAngleTolerance, 318},
      {ksfield::BusMCAngle, 318}, {ksfield::MVABase, 318},
      {ksfield::Frequency, 209},
      {ksfield::BANumber, 406},
      {ksfield::ImplicitBreakers, 460},
      {ksfield::BreakerGroupNum, INT32_MAX},
  };
  codec.NotHeld = [](std::int32_t version, TSGFieldType field) {
    for (const auto& h : kHeldFrom)
      if (h.field == field) return version < h.from;
    return false;
  };
  return codec;
}

std::unique_ptr<TBus> RichBus() {
  auto b = std::make_unique<TBus>(nullptr, "Rich", 12, 3, 9, 4, 1.02, -12.5, 138, 0.01f, 0.25f);
  b->fMyCat = 2;
  b->fMonEle = 7;
  b->fDevOwner = 5;
  b->fLoadThrowOverBus = 44;
  b->fDCLossMult = 0.75f;
  b->fTopologyBusType = topbtJunction;
  b->fImplicitBreakers = true;
  b->SetEquiv(true);
  b->fDeltaFrequency = 0.02f;
  b->fMWMarginalCost = 21.5;
  b->fMVARMarginalCost = 1.5;
  b->fVoltMarginalCost = 0.5;
  b->fOPFByteA = 3;  // MW and Mvar marginal costs valid
  b->fOPFByteB = 1;  // the record then carries two discarded values
  b->fLossSensP = 0.125f;
  b->fLossSensQ = -0.25f;
  b->fMWMarginalCostEnergy = 20;
  b->fMWMarginalCostCongestion = 1;
  b->fMWMarginalCostLosses = 0.5f;
  b->fMVARMarginalCostCongestion = 0.25f;
  b->fMVARMarginalCostLosses = 0.125f;
  b->BooByteC = 0x21;
  b->DeviceVoltLowLimits = std::make_unique<std::vector<float>>(std::vector<float>{0.9f, 0.92f});
  b->DeviceVoltHighLimits = std::make_unique<std::vector<float>>(std::vector<float>{1.1f});
  b->flatitude = 45.5;
  b->flongitude = -93.25;
  b->fdatum = "WGS84";
  b->UserBusZBRNodePriority = 3;
  b->OPFOptByte = 5;
  b->fOPFAngleTolerance = 0.1f;
  b->fOPFAngleSpecified = -0.2f;
  b->fAngleMarginalCost = 3;
  b->fAngleBinding = 1;
  b->fPowerFlowTreatment = pftLinearized;
  b->fBusEMSID = "E-12";
  b->fBusEMSType = "CN";
  b->fSlackBusPriority = 2;
  b->TSFeederMVABase = 15;
  b->PRIVATE_TSFeederTypeName = "Urban";
  b->fLongName = "Rich long";
  return b;
}

// The items each version holds read back equal.
void ExpectSameBus(const TBus& a, const TBus& b, std::int32_t v) {
  EXPECT_EQ(a.fnum, b.fnum);
  EXPECT_EQ(a.fname, b.fname);
  EXPECT_EQ(a.fMyCat, b.fMyCat);
  EXPECT_EQ(a.fstatus, b.fstatus);
  EXPECT_EQ(a.fnomvoltage, b.fnomvoltage);
  EXPECT_EQ(a.fareanum, b.fareanum);
  EXPECT_EQ(a.fzonenum, b.fzonenum);
  EXPECT_EQ(v > 405 ? a.fBalancingAuthorityNum : a.fareanum, b.fBalancingAuthorityNum);
  EXPECT_EQ(v > 29 ? a.fLongName : a.fname + " 138", b.fLongName);
  if (v >= 2 && v <= 5) {
    EXPECT_FLOAT_EQ(static_cast<float>(a.fvolt), static_cast<float>(b.fvolt));
  } else {
    EXPECT_EQ(a.fvolt, b.fvolt);
    EXPECT_EQ(a.fangle, b.fangle);
  }
  EXPECT_EQ(a.fg, b.fg);
  EXPECT_EQ(a.fbcap, b.fbcap);
  EXPECT_EQ(v > 87 ? a.fLoadThrowOverBus : 0, b.fLoadThrowOverBus);
  EXPECT_EQ(v >= 28 ? a.fMonEle : 1, b.fMonEle);
  EXPECT_EQ(v > 8 ? a.fDCLossMult : 0.0f, b.fDCLossMult);
  EXPECT_EQ(v > 8 ? a.fTopologyBusType : topbtBusBarSection, b.fTopologyBusType);
  EXPECT_EQ(v > 459 && a.fImplicitBreakers, b.fImplicitBreakers);
  EXPECT_EQ(v > 11 ? a.fDevOwner : 1, b.fDevOwner);
  EXPECT_EQ(v > 251 && a.Equiv(), b.Equiv());
  EXPECT_EQ(v > 208 ? a.fDeltaFrequency : 0.0f, b.fDeltaFrequency);
  if (v > 23) {
    EXPECT_EQ(a.fMWMarginalCost, b.fMWMarginalCost);
    EXPECT_EQ(a.fMVARMarginalCost, b.fMVARMarginalCost);
    EXPECT_EQ(a.fVoltMarginalCost, b.fVoltMarginalCost);
    EXPECT_EQ(a.fOPFByteB, b.fOPFByteB);
  }
  const bool lossHeld = v < 24 ? v > 8 : true;
  EXPECT_EQ(lossHeld ? a.fLossSensP : 0.0f, b.fLossSensP);
  EXPECT_EQ(lossHeld ? a.fLossSensQ : 0.0f, b.fLossSensQ);
  const bool componentsHeld = v >= 68;
  EXPECT_EQ(componentsHeld ? a.fMWMarginalCostEnergy : 0.0f, b.fMWMarginalCostEnergy);
  EXPECT_EQ(componentsHeld ? a.fMVARMarginalCostLosses : 0.0f, b.fMVARMarginalCostLosses);
  if (v > 112) {
    EXPECT_EQ(a.BooByteC, b.BooByteC);
    ASSERT_TRUE(b.DeviceVoltLowLimits && b.DeviceVoltHighLimits);
    EXPECT_EQ(*a.DeviceVoltLowLimits, *b.DeviceVoltLowLimits);
    EXPECT_EQ(*a.DeviceVoltHighLimits, *b.DeviceVoltHighLimits);
  } else {
    EXPECT_FALSE(b.DeviceVoltLowLimits);
  }
  EXPECT_EQ(v > 123 ? a.flatitude : 100.0, b.flatitude);
  EXPECT_EQ(v > 123 ? a.fdatum : std::string(), b.fdatum);
  EXPECT_EQ(v > 217 ? a.UserBusZBRNodePriority : 0u, b.UserBusZBRNodePriority);
  if (v > 317) {
    EXPECT_EQ(a.OPFOptByte, b.OPFOptByte);
    EXPECT_EQ(a.fOPFAngleTolerance, b.fOPFAngleTolerance);
    EXPECT_EQ(a.fOPFAngleSpecified, b.fOPFAngleSpecified);
    EXPECT_EQ(a.fAngleMarginalCost, b.fAngleMarginalCost);
    EXPECT_EQ(a.fAngleBinding, b.fAngleBinding);
    EXPECT_EQ(v > 340 ? a.fPowerFlowTreatment : pftFullAC, b.fPowerFlowTreatment);
    EXPECT_EQ(a.fBusEMSID, b.fBusEMSID);
    EXPECT_EQ(a.fBusEMSType, b.fBusEMSType);
    EXPECT_EQ(a.fSlackBusPriority, b.fSlackBusPriority);
    EXPECT_EQ(a.TSFeederMVABase, b.TSFeederMVABase);
    EXPECT_EQ(a.PRIVATE_TSFeederTypeName, b.PRIVATE_TSFeederTypeName);
  }
}

std::size_t Find(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& pattern) {
  auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, bytes.end()) << "pattern not in the record";
  return static_cast<std::size_t>(it - bytes.begin());
}
std::vector<std::uint8_t> Le32(std::int32_t v) {
  std::vector<std::uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}
std::vector<std::uint8_t> LeSingle(float v) {
  std::vector<std::uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

class BusRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
};
}  // namespace

TEST_F(BusRecordTest, RoundTripsAtEveryVersionGate) {
  auto bus = RichBus();
  for (const TRecordVersion& v : kVersions) {
    SCOPED_TRACE(v.Version);
    // Versions 318 to 340 store the treatment but never read it back.
    bus->fPowerFlowTreatment = v.Version > 340 ? pftLinearized : pftFullAC;
    ExpectRecordRoundTrips<TBus>(*bus, std::span(&v, 1), Codec());
    auto copy = ReadRecordBytes(WriteRecordBytes(*bus, v.Version, Codec()), v.Version, Codec());
    ExpectSameBus(*bus, *copy, v.Version);
  }
}

TEST_F(BusRecordTest, NewBusNamesAndAngles) {
  struct TCase {
    const char* name;
    double angleDeg;
    const char* heldName;
    const char* longName;
  } const cases[] = {{"  ", 30, "7", "7 13.8"}, {" A ", 0, " A ", " A  13.8"}};
  for (const TCase& c : cases) {
    TBus bus(nullptr, c.name, 7, 1, 1, 1, 1.02, c.angleDeg, 13.8f, 0, 0);
    EXPECT_EQ(bus.fname, c.heldName);
    EXPECT_EQ(bus.fLongName, c.longName);
    EXPECT_DOUBLE_EQ(bus.fe, 1.02 * std::cos(bus.fangle));
    if (c.angleDeg == 0) {
      EXPECT_EQ(bus.ff, 0.0);
    }
  }
  // The record reads names trimmed.
  TBus spaced(nullptr, " A ", 7, 1, 1, 1, 1.0, 0, 13.8f, 0, 0);
  EXPECT_EQ(ReadRecordBytes(WriteRecordBytes(spaced, 483, Codec()), 483, Codec())->fname, "A");
}

TEST_F(BusRecordTest, DefaultsAreNotStoredAndStatusFollowsCategory) {
  TBus plain(nullptr, "P", 1, 1, 1, 1, 1.0, 0, 13.8f, 0, 0);
  const std::size_t plainSize = WriteRecordBytes(plain, 483, Codec()).size();
  TBus gen(nullptr, "P", 1, 1, 1, 1, 1.0, 0, 13.8f, 0, 0);
  gen.fMyCat = 2;
  EXPECT_EQ(WriteRecordBytes(gen, 483, Codec()).size(), plainSize + 2) << "only a non-zero category is stored";

  // A disconnected generator bus with voltage comes back connected; without voltage dead.
  struct TCase {
    double volt;
    std::uint8_t status;
    std::int16_t cat;
  } const cases[] = {{1.0, 1, 2}, {0.0, 0, 4}};
  for (const TCase& c : cases) {
    gen.fstatus = 0;
    gen.fvolt = c.volt;
    auto copy = ReadRecordBytes(WriteRecordBytes(gen, 483, Codec()), 483, Codec());
    EXPECT_EQ(copy->fstatus, c.status);
    EXPECT_EQ(copy->fMyCat, c.cat);
  }

  // A blank name reads as the number; a category the program does not know reads as 0.
  TBus blank(nullptr, "   ", 77, 1, 1, 1, 1.0, 0, 13.8f, 0, 0);
  blank.fname = "   ";
  blank.fMyCat = 9;
  auto copy = ReadRecordBytes(WriteRecordBytes(blank, 483, Codec()), 483, Codec());
  EXPECT_EQ(copy->fname, "77");
  EXPECT_EQ(copy->fMyCat, 0);
  // A monitoring group an old byte cannot hold is written as 1.
  blank.fMonEle = 300;
  EXPECT_EQ(ReadRecordBytes(WriteRecordBytes(blank, 388, Codec()), 388, Codec())->fMonEle, 1);
}

TEST_F(BusRecordTest, LengthCarryingBlocksSkipWhatTheyDoNotKnow) {
  // An extension length L of 9 at version 30: multiplier and topology type, 4 bytes skipped.
  TBus bus(nullptr, "L", 3, 1, 1, 1, 1.0, 0, 13.8f, 0, 0);
  bus.fDCLossMult = 2.5f;
  bus.fTopologyBusType = topbtInternal;
  std::vector<std::uint8_t> bytes = WriteRecordBytes(bus, 30, Codec());
  std::vector<std::uint8_t> ext = {5};
  for (std::uint8_t b : LeSingle(2.5f)) ext.push_back(b);
  ext.push_back(topbtInternal);
  const std::size_t at = Find(bytes, ext);
  bytes[at] = 9;
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at + ext.size()), {0xAA, 0xBB, 0xCC, 0xDD});
  std::int64_t remaining = -1;
  auto copy = ReadRecordBytes(bytes, 30, Codec(), &remaining);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(copy->fDCLossMult, 2.5f);
  EXPECT_EQ(copy->fTopologyBusType, topbtInternal);

  // A version-320 block N covering only the EMS ID and type: no priority, no feeder type.
  auto rich = RichBus();
  bytes = WriteRecordBytes(*rich, 320, Codec());
  const std::int32_t fullN = 4 + 4 + 4 + 2 + 8 + 4 + 5;
  const std::size_t nAt = Find(bytes, Le32(fullN));
  const std::int32_t shortN = 4 + 4 + 4 + 2;
  const std::vector<std::uint8_t> n = Le32(shortN);
  std::copy(n.begin(), n.end(), bytes.begin() + static_cast<std::ptrdiff_t>(nAt));
  const std::size_t cut = nAt + 4 + static_cast<std::size_t>(shortN);
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(cut), bytes.begin() + static_cast<std::ptrdiff_t>(cut + 8 + 4 + 5));
  copy = ReadRecordBytes(bytes, 320, Codec(), &remaining);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(copy->fBusEMSID, "E-12");
  EXPECT_EQ(copy->fBusEMSType, "CN");
  EXPECT_EQ(copy->fSlackBusPriority, 0);
  EXPECT_EQ(copy->PRIVATE_TSFeederTypeName, "");

  // N negative, N past the end, or a string running past N: a bad file.
  const std::vector<std::uint8_t> good = WriteRecordBytes(*rich, 483, Codec());
  const std::size_t at483 = Find(good, Le32(fullN));
  for (std::int32_t badN : {-1, 0x7FFFFFFF, 3}) {
    std::vector<std::uint8_t> bad = good;
    const std::vector<std::uint8_t> nb = Le32(badN);
    std::copy(nb.begin(), nb.end(), bad.begin() + static_cast<std::ptrdiff_t>(at483));
    EXPECT_THROW(ReadRecordBytes(bad, 483, Codec()), EReadError) << badN;
  }
}

TEST_F(BusRecordTest, TruncatedOrUnreadableNestedRecordsFail) {
  auto rich = RichBus();
  for (std::int32_t v : {483, 318, 100, 30, 1}) ExpectTruncationsFail<TBus>(*rich, v, Codec());

  // Presence bits announcing contingency violations or foreign-format bus data and motors:
  // those records carry no length, so the read stops with the file's error.
  const std::vector<std::uint8_t> good = WriteRecordBytes(*rich, 483, Codec());
  const std::vector<std::uint8_t> name = {4, 0, 0, 0, 'R', 'i', 'c', 'h'};
  const std::size_t p1 = Find(good, name) + name.size();
  struct TFlip {
    std::size_t offset;
    std::uint8_t mask;
  } const flips[] = {{p1, 0x10}, {p1 + 1, 0x04}, {p1 + 1, 0x08}};
  for (const TFlip& f : flips) {
    std::vector<std::uint8_t> bad = good;
    bad[f.offset] |= f.mask;
    try {
      ReadRecordBytes(bad, 483, Codec());
      ADD_FAILURE() << "read past an unreadable nested record";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "File Format is Incorrect");
    }
  }
}

TEST_F(BusRecordTest, InsertFromStreamKeepsAnExistingBusWhenAppending) {
  TPowerSystem ps("target");
  TCaseBuilder(ps).Bus(12, "Old", 69);
  TBus* old = ps.PSFindBus(12);
  auto rich = RichBus();
  const std::vector<std::uint8_t> bytes = WriteRecordBytes(*rich, 483, Codec());
  {
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s.Seek(0, TSeekOrigin::soBeginning);
    TKsRecordReader r(s, 483);
    EXPECT_EQ(TBus::InsertBusFromStream(r, &ps, true), old);
    EXPECT_EQ(ps.lvbus(), 1);
    EXPECT_EQ(old->fname, "Old");
  }
  // A copy into another case goes through a current-version record.
  TPowerSystem other("copy");
  TBus* copy = rich->CreateAndAssignToUsingStream(&other);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(other.PSFindBus(12), copy);
  EXPECT_EQ(copy->BusPS, &other);
  ExpectSameBus(*rich, *copy, 483);
}
