// The generator record of the binary case file written and read back across file versions,
// and generators read into a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "case/base/CaseModel.h"
#include "case/base/DeviceOwners.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/ObjectsCore.h"

namespace {
constexpr TRecordVersion kVersions[] = {
    {483, "current"},          {422, "owners in the element part"}, {421, "owner block, many"},
    {420, "owner block, four"}, {406, "balancing authority"}, {334, "trailer"},
    {333, "no trailer"},       {305, "GIC flags"},            {304, "no GIC flags"},
    {264, "economic limits"},  {263, "no economic limits"},   {210, "wind control"},
    {209, "no wind control"},  {173, "32-bit area"},          {172, "16-bit area"},
    {123, "foreign-format flag"}, {114, "post-contingency factor"}, {111, "flags C and D"},
    {108, "shut-down cost"},   {107, "unit commitment"},      {93, "single percentages"},
    {92, "whole percentages"}, {87, "cost shift"},            {84, "cost model none"},
    {83, "temporary limits"},  {72, "bid chain"},             {71, "old bids"},
    {65, "unit type"},         {63, "flags B"},               {53, "area and zone"},
    {44, "line-drop reactance"}, {43, "make-up limit"},       {41, "flags A"},
    {40, "five impedances"},   {35, "short-string ID"},       {34, "one-character ID"},
    {21, "LP inclusion"},      {14, "owner count"},           {13, "four owners"},
    {12, "owners"},            {10, "reserved word"},         {9, "extension"},
    {8, "costs"},              {6, "capability curve"},       {5, "no curve"},
};

TRecordCodec<TGen> Codec() {
  TRecordCodec<TGen> codec;
  codec.Write = [](const TGen& g, TKsRecordWriter& w) { g.Store(w); };
  codec.Read = [](TKsRecordReader& r) { return TKsOwned<TGen>(TGen::InsertGenFromStream(r, nullptr, false)); };
  return codec;
}

// A generator with every item the version holds set away from its default.
TKsOwned<TGen> RichGen(std::int32_t v) {
  TKsOwned<TGen> g(new TGen(v >= 35 ? "G1" : "G", nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 1));
  g->SetFields(0.5, 0.1, 1.02, 0.4, -0.3, 0.9, 0.1, 1);
  g->fShouldEnforceMWLimits = true;
  g->TheBase = 250;
  g->ZR = 0.01f;
  g->private_ZX = 0.2f;
  g->stepR = 0.002f;
  g->stepX = 0.08f;
  g->steptap = 1.05f;
  g->PRIVATE_RMPCT = 60;
  if (v >= 6) {
    g->VarLim = std::make_unique<TGenVarLimList>();
    g->VarLim->AddCapabilityPoint(TKsOwned<TGenVarLim>(new TGenVarLim(g.get(), 0.1f, -0.3f, 0.4f)));
    g->VarLim->AddCapabilityPoint(TKsOwned<TGenVarLim>(new TGenVarLim(g.get(), 0.9f, -0.2f, 0.3f)));
    g->UseCapCurve = false;
  }
  if (v >= 8) {
    g->ioaFixedCost = 100;
    g->iob = 12;
    g->iod = 0.001f;
    g->PRIVATE_fuelcost = 2;
    g->parfac = 3;
    g->fAGCable = true;
    g->mwuprate = 0.05f;
    g->fAvrable = false;
  } else {
    // SetFields defaults stand without the cost block.
    g->fAvrable = true;
  }
  g->fCostModel = v >= 84 ? gcmtNone : (v >= 10 ? gcmtLinear : gcmtNone);
  if (v >= 10) {
    g->bids = new TGenBid(g.get(), 0.2f, 20);
    g->bids->Next = new TGenBid(g.get(), 0.6f, 25);
  }
  if (v >= 21) g->LPIncludeMW = 2;
  if (v >= 9) {
    g->ConstantFixedCost = 5;
    g->fPostCTGPreventAGCResponse = 1;
    g->PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp = 0.01f;
    g->fShuntEMSID = "EG";
    g->fShuntEMSType = "T";
    g->BreakerDelay = 0.1f;
  }
  if (v >= 12 && v <= 421) {
    g->fDevGenOwner = std::make_unique<TDeviceOwnerList>();
    g->fDevGenOwner->Add(std::make_unique<TDeviceOwner>(7, 60.0f));
    g->fDevGenOwner->Add(std::make_unique<TDeviceOwner>(8, 40.0f));
  }
  if (v >= 41) {
    g->fFuelType = v >= 65 ? 3 : 7;  // files before 65 hold only the ten old fuels (no geothermal)
    g->fOPFBooByte |= 0x02;
  }
  if (v >= 43) g->CTGMakeUpGenMax = 0.3f;
  if (v >= 44) {
    g->PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp = 0.05f;
    g->PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp = gldcsYes;
  }
  if (v >= 53) {
    g->PRIVATE_ShuntObjectAreanum = 3;
    g->PRIVATE_ShuntObjectZonenum = 4;
    g->PRIVATE_ShuntObjectBalancingAuthoritynum = v >= 406 ? 9 : 3;
  }
  if (v >= 63) g->VariableOMCost = 1.5f;
  if (v >= 65) g->fUnitType = 2;
  if (v >= 83) {
    g->fUsingTempMWLimits = 1;
    g->fOrgMaxMW = 1.2f;
    g->fOrgMinMW = 0.05f;
  } else {
    g->fOrgMaxMW = g->fMaxMW;
    g->fOrgMinMW = g->fMinMW;
  }
  if (v >= 87) {
    g->CostShift = 1;
    g->Private_ExtraFuelCost = 0.5f;
    g->CostMultiplier = 1.1f;
  }
  if (v >= 107) {
    g->fTheUCData = std::make_unique<TGenUC>();
    g->fTheUCData->fMinUpTime = 4;
    g->fTheUCData->fShutDownCost = v >= 108 ? 50.0f : 0.0f;
    g->fTheUCData->fOptionSmallInt = 5;
  }
  if (v >= 111) g->fOPFBooByte |= 0x3C;
  g->postCTGparfac = v >= 114 ? 2.0f : -1.0f;
  g->fWindMachineControlPowerFactor = 1.0;
  if (v >= 210) {
    g->fWindMachineControlMode = wmcmFollowMinVar;
    g->fWindMachineControlPowerFactor = 0.95;
  }
  if (v >= 264) {
    g->fEconomicMaxMW = 0.8f;
    g->fEconomicMinMW = 0.2f;
  }
  if (v >= 305) {
    g->fGIC_Magnet = 1.5f;
    g->fGIC_IncludeImplicitGSU = 3;
  }
  if (v >= 334) g->fTrainerInertia = 4;
  g->fOPFBooByte |= 0x40;
  return g;
}

void ExpectSameGen(const TGen& a, const TGen& b) {
  EXPECT_EQ(a.fID, b.fID);
  for (auto m : {&TGen::MWRef, &TGen::mvr, &TGen::PRIVATE_maxvar, &TGen::PRIVATE_minvar, &TGen::PRIVATE_voltset,
                 &TGen::TheBase, &TGen::fMaxMW, &TGen::fMinMW, &TGen::fOrgMaxMW, &TGen::fOrgMinMW, &TGen::ZR,
                 &TGen::private_ZX, &TGen::stepR, &TGen::stepX, &TGen::steptap, &TGen::PRIVATE_RMPCT,
                 &TGen::ioaFixedCost, &TGen::iob, &TGen::ioc, &TGen::iod, &TGen::PRIVATE_fuelcost, &TGen::parfac,
                 &TGen::mwuprate, &TGen::mwdownrate, &TGen::ConstantFixedCost,
                 &TGen::PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp,
                 &TGen::PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp, &TGen::CTGMakeUpGenMax,
                 &TGen::VariableOMCost, &TGen::CostShift, &TGen::Private_ExtraFuelCost, &TGen::CostMultiplier,
                 &TGen::postCTGparfac, &TGen::fEconomicMaxMW, &TGen::fEconomicMinMW, &TGen::fGIC_Magnet,
                 &TGen::fTrainerInertia})
    EXPECT_EQ(a.*m, b.*m);
  EXPECT_EQ(a.BreakerDelay, b.BreakerDelay);
  EXPECT_EQ(a.fGstatus, b.fGstatus);
  EXPECT_EQ(a.fShouldEnforceMWLimits, b.fShouldEnforceMWLimits);
  EXPECT_EQ(a.fUsingTempMWLimits, b.fUsingTempMWLimits);
  EXPECT_EQ(a.fAGCable, b.fAGCable);
  EXPECT_EQ(a.fAvrable, b.fAvrable);
  EXPECT_EQ(a.fCostModel, b.fCostModel);
  EXPECT_EQ(a.LPIncludeMW, b.LPIncludeMW);
  EXPECT_EQ(a.fFuelType, b.fFuelType);
  EXPECT_EQ(a.fUnitType, b.fUnitType);
  EXPECT_EQ(a.fOPFBooByte, b.fOPFBooByte);
  EXPECT_EQ(a.fPostCTGPreventAGCResponse, b.fPostCTGPreventAGCResponse);
  EXPECT_EQ(a.PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp,
            b.PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_UseLineDropComp);
  EXPECT_EQ(a.fShuntEMSID, b.fShuntEMSID);
  EXPECT_EQ(a.fShuntEMSType, b.fShuntEMSType);
  EXPECT_EQ(a.PRIVATE_ShuntObjectAreanum, b.PRIVATE_ShuntObjectAreanum);
  EXPECT_EQ(a.PRIVATE_ShuntObjectZonenum, b.PRIVATE_ShuntObjectZonenum);
  EXPECT_EQ(a.PRIVATE_ShuntObjectBalancingAuthoritynum, b.PRIVATE_ShuntObjectBalancingAuthoritynum);
  EXPECT_EQ(a.fWindMachineControlMode, b.fWindMachineControlMode);
  EXPECT_EQ(a.fWindMachineControlPowerFactor, b.fWindMachineControlPowerFactor);
  EXPECT_EQ(a.fGIC_IncludeImplicitGSU, b.fGIC_IncludeImplicitGSU);
  EXPECT_EQ(a.UseCapCurve, b.UseCapCurve);
  ASSERT_EQ(a.VarLim ? a.VarLim->Count() : 0, b.VarLim ? b.VarLim->Count() : 0);
  for (int i = 0; a.VarLim && i < a.VarLim->Count(); ++i) {
    EXPECT_EQ(a.VarLim->Item(i)->fmw, b.VarLim->Item(i)->fmw);
    EXPECT_EQ(a.VarLim->Item(i)->fminvar, b.VarLim->Item(i)->fminvar);
  }
  ASSERT_EQ(TGenBid::BidsCount(a.bids), TGenBid::BidsCount(b.bids));
  ASSERT_EQ(a.fTheUCData != nullptr, b.fTheUCData != nullptr);
  if (a.fTheUCData) {
    EXPECT_EQ(a.fTheUCData->fMinUpTime, b.fTheUCData->fMinUpTime);
    EXPECT_EQ(a.fTheUCData->fShutDownCost, b.fTheUCData->fShutDownCost);
    EXPECT_EQ(a.fTheUCData->fOptionSmallInt, b.fTheUCData->fOptionSmallInt);
  }
  const int owners = a.fDevGenOwner ? a.fDevGenOwner->Count() : 0;
  ASSERT_EQ(owners, b.fDevGenOwner ? b.fDevGenOwner->Count() : 0);
  for (int i = 0; i < owners; ++i) {
    EXPECT_EQ(a.fDevGenOwner->Item(i)->fOwnNum, b.fDevGenOwner->Item(i)->fOwnNum);
    EXPECT_EQ(a.fDevGenOwner->Item(i)->fPercent, b.fDevGenOwner->Item(i)->fPercent);
  }
}

class GenRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
};
}  // namespace

TEST_F(GenRecordTest, RoundTripsAtEveryVersionGate) {
  for (const TRecordVersion& v : kVersions) {
    SCOPED_TRACE(std::to_string(v.Version) + " " + v.Why);
    TKsOwned<TGen> gen = RichGen(v.Version);
    ExpectRecordRoundTrips<TGen>(*gen, std::span(&v, 1), Codec());
    auto copy = ReadRecordBytes(WriteRecordBytes(*gen, v.Version, Codec()), v.Version, Codec());
    ExpectSameGen(*gen, *copy);
  }
}

TEST_F(GenRecordTest, StatusCodesAndLimitsOnReading) {
  // The status code: bit 1 the status, 8 to 11 limits enforced, 4 to 7 not, below 4 enforced
  // only inside the limits. The Mvar minimum never reads above the maximum.
  TKsOwned<TGen> gen = RichGen(483);
  std::vector<std::uint8_t> bytes = WriteRecordBytes(*gen, 483, Codec());
  // The code follows the saved MW limits of the temporary-limits block.
  std::vector<std::uint8_t> saved(9);
  saved[0] = 1;
  std::memcpy(&saved[1], &gen->fOrgMaxMW, 4);
  std::memcpy(&saved[5], &gen->fOrgMinMW, 4);
  const auto at = std::search(bytes.begin(), bytes.end(), saved.begin(), saved.end());
  ASSERT_NE(at, bytes.end());
  const std::size_t code = static_cast<std::size_t>(at - bytes.begin()) + saved.size();
  ASSERT_EQ(bytes[code], 9);
  struct TCase {
    std::uint8_t code;
    std::uint8_t status;
    bool enforced;
  } const cases[] = {{9, 1, true}, {5, 1, false}, {1, 1, true}, {0, 0, true}, {12, 0, false}};
  for (const TCase& c : cases) {
    bytes[code] = c.code;
    auto copy = ReadRecordBytes(bytes, 483, Codec());
    EXPECT_EQ(copy->fGstatus, c.status) << int(c.code);
    EXPECT_EQ(copy->fShouldEnforceMWLimits, c.enforced) << int(c.code);
  }

  gen->PRIVATE_maxvar = -0.1f;
  gen->PRIVATE_minvar = 0.05f;
  auto copy = ReadRecordBytes(WriteRecordBytes(*gen, 483, Codec()), 483, Codec());
  EXPECT_EQ(copy->PRIVATE_minvar, -0.1f);

  // EMS texts too long for the one-byte extension length are written empty, never a wrong length.
  gen->fShuntEMSID = std::string(240, 'x');
  copy = ReadRecordBytes(WriteRecordBytes(*gen, 483, Codec()), 483, Codec());
  EXPECT_EQ(copy->fShuntEMSID, "");
  EXPECT_EQ(copy->BreakerDelay, 0.1f);
}

TEST_F(GenRecordTest, DamagedRecordsFailCleanly) {
  for (std::int32_t v : {483, 421, 111, 63, 13, 8}) ExpectTruncationsFail<TGen>(*RichGen(v), v, Codec());

  // Flag C bit 5 announces foreign-format generator data: no length, no reader, a bad file.
  TKsOwned<TGen> gen = RichGen(483);
  gen->postCTGparfac = 2.375f;  // a value no other item of the record holds
  std::vector<std::uint8_t> bytes = WriteRecordBytes(*gen, 483, Codec());
  std::vector<std::uint8_t> tail(4);
  const float post = gen->postCTGparfac;
  std::memcpy(tail.data(), &post, 4);
  // Flags C, flags D and the GIC coefficient come just before the post-contingency factor.
  const auto at = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
  ASSERT_NE(at, bytes.end());
  const std::size_t flagsC = static_cast<std::size_t>(at - bytes.begin()) - 4 - 2;
  bytes[flagsC] |= 0x10;
  try {
    ReadRecordBytes(bytes, 483, Codec());
    ADD_FAILURE() << "read past foreign-format generator data";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "File Format is Incorrect");
  }
}

TEST_F(GenRecordTest, InsertIntoTheCase) {
  TPowerSystem ps("target");
  TCaseBuilder(ps).Bus(5, "Five", 69, 2, 3).Gen(5, "1", 50, 100);
  TBus* bus = ps.PSFindBus(5);
  TGen* existing = bus->FindGen("1");
  ASSERT_NE(existing, nullptr);
  const std::int32_t gens = ps.lvgen();

  TKsOwned<TGen> gen = RichGen(483);
  gen->TheBus = bus;
  gen->fID = "2";
  gen->PRIVATE_ShuntObjectAreanum = 0;
  TGen* copy = gen->CreateAndAssignToUsingStream(&ps);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ps.lvgen(), gens + 1);
  EXPECT_EQ(bus->FindGen("2"), copy);
  EXPECT_EQ(copy->fRegBusSpecified, bus);
  EXPECT_EQ(copy->PRIVATE_ShuntObjectAreanum, 2);

  // Appending a generator the bus has takes the operating point into the existing one.
  gen->fID = existing->fID;
  gen->SetFields(0.7, 0.2, 1.01, 0.5, -0.5, 1.0, 0.0, 0);
  TMemoryStream s;
  TKsRecordWriter w(s, 483);
  gen->Store(w);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, 483);
  EXPECT_EQ(TGen::InsertGenFromStream(r, &ps, true), existing);
  EXPECT_EQ(ps.lvgen(), gens + 1);
  EXPECT_FLOAT_EQ(existing->MWRef, 0.7f);
  EXPECT_EQ(existing->fGstatus, 0);
  EXPECT_EQ(existing->bids, nullptr);
}

TEST_F(GenRecordTest, DynamicModelBlockKeepsRecordsOfUnbuiltModels) {
  // Counts 1, 0, 2, 0, then the records (ID, length, data), then one other model.
  auto record = [](std::uint16_t id, std::vector<std::uint8_t> data, bool wide) {
    std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
    const std::uint32_t n = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < (wide ? 4 : 2); ++i) b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    b.insert(b.end(), data.begin(), data.end());
    return b;
  };
  for (std::int32_t v : {483, 229}) {
    SCOPED_TRACE(v);
    const bool wide = v >= 230;
    std::vector<std::uint8_t> block = {1, 0, 2, 0};
    for (const auto& r : {record(7, {1, 2, 3}, wide), record(9, {}, wide), record(11, {4, 5}, wide)})
      block.insert(block.end(), r.begin(), r.end());
    block.push_back(1);
    const auto other = record(300, {6}, wide);
    block.insert(block.end(), other.begin(), other.end());

    TKsOwned<TGen> gen = RichGen(483);
    TMemoryStream in;
    in.Write(block.data(), static_cast<std::int64_t>(block.size()));
    in.Seek(0, TSeekOrigin::soBeginning);
    TKsRecordReader r(in, v);
    gen->LoadTSModels(r);
    EXPECT_EQ(r.Remaining(), 0);
    EXPECT_EQ(gen->TSGovernorList->StoredCount(), 2);
    TMemoryStream out;
    TKsRecordWriter w(out, v);
    gen->StoreTSModels(w);
    EXPECT_EQ(StreamBytes(out), block) << "kept model records must be written back unchanged";

    // Lengths that are negative or run past the block fail as a bad file.
    if (wide) {
      for (std::uint8_t high : {0x80, 0x10}) {
        std::vector<std::uint8_t> bad = block;
        bad[4 + 2 + 3] = high;  // top byte of the first record's length
        TMemoryStream s;
        s.Write(bad.data(), static_cast<std::int64_t>(bad.size()));
        s.Seek(0, TSeekOrigin::soBeginning);
        TKsRecordReader rb(s, v);
        EXPECT_THROW(gen->LoadTSModels(rb), EReadError);
      }
    }
  }
}
