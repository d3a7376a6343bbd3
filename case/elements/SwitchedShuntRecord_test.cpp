// The switched shunt record of the binary case file written and read back across file
// versions, and shunts read into a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/ObjectsCore.h"

namespace {
constexpr TRecordVersion kVersions[] = {
    {483, "current"},          {425, "GIC pair"},             {424, "no GIC pair"},
    {393, "link as bus and ID"}, {387, "voltage control group"}, {386, "no group"},
    {321, "expression name"},  {320, "no expression"},        {309, "extension block"},
    {308, "reserved SVC singles"}, {306, "mode 4 stored"},    {305, "no SVC part"},
    {263, "regulation sharing"}, {262, "sharing 1"},          {258, "time-step block"},
    {257, "secondary range from the band"}, {173, "32-bit area"}, {172, "16-bit area"},
    {137, "element part"},     {136, "no element part"},      {127, "inner-loop flags"},
    {126, "no inner-loop flags"}, {118, "remote percent"},    {117, "remote 0"},
    {71, "high desired value"}, {70, "high desired from desired"}, {59, "sensitivity"},
    {58, "no sensitivity"},    {55, "continuous element"},    {54, "no flags"},
    {53, "area and zone"},     {52, "no area"},               {48, "regulation type"},
    {47, "no regulation type"}, {45, "short-string ID"},      {44, "one-character ID"},
    {10, "reserved word"},     {9, "no reserved word"},
};

TRecordCodec<TSwitchedSHunt> Codec() {
  TRecordCodec<TSwitchedSHunt> codec;
  codec.Write = [](const TSwitchedSHunt& s, TKsRecordWriter& w) { s.Store(w); };
  codec.Read = [](TKsRecordReader& r) {
    return TKsOwned<TSwitchedSHunt>(TSwitchedSHunt::InsertSSFromStream(r, nullptr, false));
  };
  return codec;
}

// A shunt with every item the version holds set away from its default.
TKsOwned<TSwitchedSHunt> RichShunt(std::int32_t v) {
  TKsOwned<TSwitchedSHunt> s(new TSwitchedSHunt(nullptr, v >= 45 ? "S2" : "1", 1, 0.3f));
  s->PRIVATE_ConMode = 2;
  s->fVHigh = 1.05f;
  s->fVLow = 0.95f;
  s->fnblocks = 2;
  s->steps[1] = 1;
  s->blocks[1] = -0.2f;
  s->steps[2] = 3;
  s->blocks[2] = 0.1f;
  s->fAutoControl = sctYes;
  s->fCTGConMode = 255;
  s->fGIC_Scale = true;
  s->tempSVDbusnum = -999;
  s->tempSVDtheID = "%%";
  s->fremotePercent = v > 117 ? 80.0f : 0.0f;
  s->fMaxAllowedStepsToMove = -1;
  if (v >= 45) s->PRIVATE_NomValueG = 0.01f;
  if (v > 47) s->fregType = ssrtGenMVAr;
  if (v > 52) {
    s->PRIVATE_ShuntObjectAreanum = 3;
    s->PRIVATE_ShuntObjectZonenum = 4;
    s->PRIVATE_ShuntObjectBalancingAuthoritynum = v > 405 ? 9 : 3;
  }
  if (v > 54) {
    s->PRIVATE_BooByte = 0x0B;  // continuous element, all or nothing, high desired value
    s->fContAtHighLim = true;
    s->PRIVATE_MinContinuousElement = -0.05f;
    s->PRIVATE_MaxContinuousElement = 0.05f;
    s->PRIVATE_Vdesired = 1.01f;
    s->PRIVATE_VdesiredHigh = v > 70 ? 1.03f : 1.01f;
  } else {
    s->PRIVATE_VdesiredHigh = s->fVHigh;
    s->PRIVATE_Vdesired = (s->fVHigh + s->fVLow) / 2;
  }
  if (v > 58) {
    s->fdVdB = 0.5f;
    s->fOscCnt = 2;
    s->fprevdel = -0.125;
  }
  if (v > 126) {
    s->CanBeSwitchedInInnerPowerFlowLoop = true;
    s->PRIVATE_BooByte |= 0x10;
  }
  if (v > 257) {
    s->fModelSwitchingDelayInTSS = true;
    s->fMaxStepsToMoveInTSS = 3;
    s->fSecNextMoveDelayAboveInTSS = 7;
    s->fSecRegMinInTSS = 0.9f;
    s->fSecRegMaxInTSS = 1.1f;
  } else {
    s->fSecRegMinInTSS = s->fVLow;
    s->fSecRegMaxInTSS = s->fVHigh;
  }
  s->fVarRegulationSharing = v > 262 ? 0.5f : 1.0f;
  if (v > 305) {
    s->SVDXc = 0.02f;
    s->SVDStsbBoolean = true;
    s->SVDVrefmax = 1.07f;
    s->fSVCType = tsvsmo3;
    s->SVDSTSV = 1;
    s->theSVDFixedShuntsList = std::make_unique<std::vector<TSwitchedSHunt*>>();
    if (v != 392) {
      s->tempSVDbusnum = 7;
      s->tempSVDtheID = "V1";
    }
  }
  if (v > 320) s->TheSSCustomControlExpressionName = "Expr";
  if (v > 386) s->PRIVATE_VoltageControlGroupName = "North";
  if (v > 308) {
    s->PRIVATE_FakeGenID = "<0";
    s->fShuntEMSID = "EMS";
    s->fCTGConMode = 1;
    s->CTGShuntOptions = std::make_unique<TCTGShuntOptions>();
    s->CTGShuntOptions->fCTGVHigh = 1.2f;
    s->fAutoControl = sctForce;
    s->BreakerDelay = 0.1f;
  }
  if (v > 424) {
    s->fGIC_G3Nominal = 2;
    s->fGIC_NeutralR = 0.5f;
    s->fGIC_Scale = false;
  }
  return s;
}

void ExpectSameShunt(const TSwitchedSHunt& a, const TSwitchedSHunt& b) {
  EXPECT_EQ(a.fID, b.fID);
  EXPECT_EQ(a.PRIVATE_ConMode, b.PRIVATE_ConMode);
  EXPECT_EQ(a.fnblocks, b.fnblocks);
  EXPECT_EQ(a.blocks, b.blocks);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.fstatus, b.fstatus);
  EXPECT_EQ(a.fregType, b.fregType);
  EXPECT_EQ(a.PRIVATE_BooByte, b.PRIVATE_BooByte);
  EXPECT_EQ(a.fContAtHighLim, b.fContAtHighLim);
  EXPECT_EQ(a.CanBeSwitchedInInnerPowerFlowLoop, b.CanBeSwitchedInInnerPowerFlowLoop);
  EXPECT_EQ(a.fModelSwitchingDelayInTSS, b.fModelSwitchingDelayInTSS);
  EXPECT_EQ(a.fMaxStepsToMoveInTSS, b.fMaxStepsToMoveInTSS);
  for (auto m : {&TSwitchedSHunt::fVHigh, &TSwitchedSHunt::fVLow, &TSwitchedSHunt::PRIVATE_NomValue,
                 &TSwitchedSHunt::PRIVATE_NomValueG, &TSwitchedSHunt::PRIVATE_MinContinuousElement,
                 &TSwitchedSHunt::PRIVATE_MaxContinuousElement, &TSwitchedSHunt::PRIVATE_Vdesired,
                 &TSwitchedSHunt::PRIVATE_VdesiredHigh, &TSwitchedSHunt::fremotePercent, &TSwitchedSHunt::fdVdB,
                 &TSwitchedSHunt::fSecNextMoveDelayAboveInTSS, &TSwitchedSHunt::fSecRegMinInTSS,
                 &TSwitchedSHunt::fSecRegMaxInTSS, &TSwitchedSHunt::fVarRegulationSharing, &TSwitchedSHunt::SVDXc,
                 &TSwitchedSHunt::SVDVrefmax, &TSwitchedSHunt::fGIC_G3Nominal,
                 &TSwitchedSHunt::fGIC_NeutralR})
    EXPECT_EQ(a.*m, b.*m);
  EXPECT_EQ(a.BreakerDelay, b.BreakerDelay);
  EXPECT_EQ(a.fprevdel, b.fprevdel);
  EXPECT_EQ(a.fOscCnt, b.fOscCnt);
  EXPECT_EQ(a.PRIVATE_ShuntObjectAreanum, b.PRIVATE_ShuntObjectAreanum);
  EXPECT_EQ(a.PRIVATE_ShuntObjectZonenum, b.PRIVATE_ShuntObjectZonenum);
  EXPECT_EQ(a.PRIVATE_ShuntObjectBalancingAuthoritynum, b.PRIVATE_ShuntObjectBalancingAuthoritynum);
  EXPECT_EQ(a.SVDStsbBoolean, b.SVDStsbBoolean);
  EXPECT_EQ(a.fSVCType, b.fSVCType);
  EXPECT_EQ(a.SVDSTSV, b.SVDSTSV);
  EXPECT_EQ(a.tempSVDbusnum, b.tempSVDbusnum);
  EXPECT_EQ(a.tempSVDtheID, b.tempSVDtheID);
  EXPECT_EQ(a.TheSSCustomControlExpressionName, b.TheSSCustomControlExpressionName);
  EXPECT_EQ(a.PRIVATE_VoltageControlGroupName, b.PRIVATE_VoltageControlGroupName);
  EXPECT_EQ(a.PRIVATE_FakeGenID, b.PRIVATE_FakeGenID);
  EXPECT_EQ(a.fShuntEMSID, b.fShuntEMSID);
  EXPECT_EQ(a.fCTGConMode, b.fCTGConMode);
  ASSERT_EQ(a.CTGShuntOptions != nullptr, b.CTGShuntOptions != nullptr);
  if (a.CTGShuntOptions) {
    EXPECT_EQ(a.CTGShuntOptions->fCTGVHigh, b.CTGShuntOptions->fCTGVHigh);
  }
  EXPECT_EQ(a.fAutoControl, b.fAutoControl);
  EXPECT_EQ(a.fGIC_Scale, b.fGIC_Scale);
}

std::vector<std::uint8_t> Bytes(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
template <class T>
std::vector<std::uint8_t> Le(T v) {
  std::vector<std::uint8_t> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}
std::size_t Find(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& pattern) {
  const auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, bytes.end());
  return static_cast<std::size_t>(it - bytes.begin());
}

class ShuntRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
};
}  // namespace

TEST_F(ShuntRecordTest, RoundTripsAtEveryVersionGate) {
  for (const TRecordVersion& v : kVersions) {
    SCOPED_TRACE(std::to_string(v.Version) + " " + v.Why);
    TKsOwned<TSwitchedSHunt> shunt = RichShunt(v.Version);
    ExpectRecordRoundTrips<TSwitchedSHunt>(*shunt, std::span(&v, 1), Codec());
    auto copy = ReadRecordBytes(WriteRecordBytes(*shunt, v.Version, Codec()), v.Version, Codec());
    ExpectSameShunt(*shunt, *copy);
  }
}

TEST_F(ShuntRecordTest, ReadingRepairsBlocksModesAndDesiredValues) {
  // A block of 0 steps between two others: the later block moves up.
  TKsOwned<TSwitchedSHunt> s = RichShunt(483);
  s->fnblocks = 3;
  s->steps[2] = 0;
  s->steps[3] = 2;
  s->blocks[3] = 0.4f;
  auto copy = ReadRecordBytes(WriteRecordBytes(*s, 483, Codec()), 483, Codec());
  EXPECT_EQ(copy->fnblocks, 2);
  EXPECT_EQ(copy->steps[2], 2);
  EXPECT_EQ(copy->blocks[2], 0.4f);

  // An SVC other than the second model holds one block of its nominal value; below version
  // 306 mode 4 is written as 2.
  s = RichShunt(483);
  s->PRIVATE_ConMode = 4;
  copy = ReadRecordBytes(WriteRecordBytes(*s, 483, Codec()), 483, Codec());
  EXPECT_EQ(copy->fnblocks, 1);
  EXPECT_EQ(copy->steps[1], 1);
  EXPECT_EQ(copy->blocks[1], 0.3f);
  s->fSVCType = tsvsmo2;
  EXPECT_EQ(ReadRecordBytes(WriteRecordBytes(*s, 483, Codec()), 483, Codec())->fnblocks, 2);
  EXPECT_EQ(ReadRecordBytes(WriteRecordBytes(*s, 305, Codec()), 305, Codec())->PRIVATE_ConMode, 2);

  // A desired value outside the band reads as the band's midpoint.
  s = RichShunt(483);
  s->PRIVATE_Vdesired = 1.2f;
  EXPECT_FLOAT_EQ(ReadRecordBytes(WriteRecordBytes(*s, 483, Codec()), 483, Codec())->PRIVATE_Vdesired, 1.0f);
}

TEST_F(ShuntRecordTest, DamagedRecordsFailCleanly) {
  for (std::int32_t v : {483, 425, 308, 137, 54, 9}) ExpectTruncationsFail<TSwitchedSHunt>(*RichShunt(v), v, Codec());

  const TKsOwned<TSwitchedSHunt> s = RichShunt(483);
  const std::vector<std::uint8_t> good = WriteRecordBytes(*s, 483, Codec());
  // The block count sits after the nominal Mvar; more than ten blocks is a damaged record.
  const std::size_t count = Find(good, Bytes({Le(1.05f), Le(0.95f), Le(0.3f)})) + 12;
  ASSERT_EQ(good[count], 2);
  std::vector<std::uint8_t> bad = good;
  bad[count] = 11;
  EXPECT_THROW(ReadRecordBytes(bad, 483, Codec()), EReadError);

  // Flag bits announcing foreign-format shunt data: no length, no reader, a bad file.
  const std::size_t flags = Find(good, Bytes({Le(-0.05f), Le(0.05f)})) - 1;
  for (std::uint8_t bit : {0x40, 0x80}) {
    bad = good;
    bad[flags] |= bit;
    try {
      ReadRecordBytes(bad, 483, Codec());
      ADD_FAILURE() << "read past foreign-format shunt data";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "File Format is Incorrect");
    }
  }

  // Extension lengths that are negative or longer than the record.
  const std::int32_t len = 1 + (4 + 2) + (4 + 3) + (4 + 0) + 1 + 18 + 1 + 8 + 4;
  const std::size_t at = Find(good, Le(len));
  for (std::int32_t n : {-1, 0x7FFFFFFF}) {
    bad = good;
    const auto nb = Le(n);
    std::copy(nb.begin(), nb.end(), bad.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_THROW(ReadRecordBytes(bad, 483, Codec()), EReadError) << n;
  }
  // A block of length 1 holds only the flags.
  std::vector<std::uint8_t> shortBlock(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
  for (std::uint8_t b : Le(std::int32_t{1})) shortBlock.push_back(b);
  shortBlock.push_back(good[at + 4]);
  shortBlock.insert(shortBlock.end(), good.begin() + static_cast<std::ptrdiff_t>(at + 4 + len), good.end());
  std::int64_t remaining = -1;
  auto copy = ReadRecordBytes(shortBlock, 483, Codec(), &remaining);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(copy->fShuntEMSID, "");
  EXPECT_EQ(copy->BreakerDelay, 0);
}

TEST_F(ShuntRecordTest, InsertIntoTheCaseUpdatesAShuntOfTheSameID) {
  TPowerSystem ps("target");
  TCaseBuilder(ps).Bus(7, "Seven", 69, 2, 3).Bus(8, "Eight", 69, 2, 3);
  TBus* bus = ps.PSFindBus(7);
  TKsOwned<TSwitchedSHunt> s = RichShunt(483);
  s->TheBus = bus;
  s->fRegBus = ps.PSFindBus(8);
  s->PRIVATE_ShuntObjectAreanum = 0;
  TSwitchedSHunt* copy = s->CreateAndAssignToUsingStream(&ps);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TheBus, bus);
  EXPECT_EQ(copy->fRegBus, ps.PSFindBus(8));
  EXPECT_EQ(copy->PRIVATE_ShuntObjectAreanum, 2);
  EXPECT_EQ(bus->NumSwitchedShunts(), 1);

  s->fstatus = 0;
  s->PRIVATE_NomValue = 0.7f;
  EXPECT_EQ(s->CreateAndAssignToUsingStream(&ps), copy);
  EXPECT_EQ(bus->NumSwitchedShunts(), 1);
  EXPECT_EQ(copy->fstatus, 0);
  EXPECT_EQ(copy->PRIVATE_NomValue, 0.7f);
}
