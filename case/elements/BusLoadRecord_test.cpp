// The load record of the binary case file written and read back across file versions, and
// loads read into a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/testing/CaseBuilder.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/ObjectsCore.h"

namespace {
constexpr TRecordVersion kVersions[] = {
    {483, "current"},          {406, "balancing authority"},  {405, "authority from the area"},
    {382, "distributed generation"}, {381, "net constant-power load"}, {334, "extension block"},
    {333, "no extension"},     {315, "feeder and climate names"}, {314, "no names"},
    {190, "full reserve offer"}, {173, "32-bit area and zone"}, {172, "16-bit area and zone"},
    {123, "foreign-format flag honoured"}, {111, "OPF control flag"}, {110, "AGC flag only"},
    {87, "option set"},        {86, "three benefit values"},  {85, "benefit model"},
    {84, "benefit model derived"}, {72, "bid chain"},          {71, "old bid list"},
    {56, "benefit values"},    {55, "no benefit"},            {53, "own area and zone"},
    {52, "area and zone dropped"}, {49, "AGC flags"},          {48, "AGC always"},
    {23, "element part"},      {22, "no element part"},       {12, "owner"},
    {11, "no owner"},          {10, "ignored pair"},          {9, "ignored list"},
    {8, "group flag"},         {7, "no group flag"},          {3, "short-string ID"},
    {2, "oldest form"},
};

TRecordCodec<TBusLoad> Codec() {
  TRecordCodec<TBusLoad> codec;
  codec.Write = [](const TBusLoad& l, TKsRecordWriter& w) { l.Store(w); };
  codec.Read = [](TKsRecordReader& r) {
    return TKsOwned<TBusLoad>(TBusLoad::InsertLoadFromStream(r, nullptr, false, false));
  };
  return codec;
}

// A load with every item the version holds set away from its default.
TKsOwned<TBusLoad> RichLoad(std::int32_t v) {
  TKsOwned<TBusLoad> l(new TBusLoad(nullptr, "7 ", 0, 1.5f, 0.5f, 0, 0, 0, 0));
  const bool ownArea = v <= 2 || v > 52;
  l->PRIVATE_ShuntObjectAreanum = ownArea ? 3 : 0;
  l->PRIVATE_ShuntObjectZonenum = (v > 52) ? 4 : 0;
  l->PRIVATE_ShuntObjectBalancingAuthoritynum = v >= 406 ? 9 : l->PRIVATE_ShuntObjectAreanum;
  if (v >= 3) {
    l->fmwscale = 1.25f;
    l->fmvrscale = 0.75f;
    l->fimw = 0.1f;
    l->fimvr = 0.2f;
    l->fzmw = 0.3f;
    l->fzmvr = 0.4f;
  }
  if (v >= 12) l->fDevOwner = 5;
  l->fOPFByte = v >= 111 ? 3 : 1;
  if (v >= 87) {
    l->fMinFixedBenefit = 2;
    l->fMaxLoadMW = 3;
    l->fMinLoadMW = 0.5f;
    l->fCostShift = 1;
    l->fCostMultiplier = 1.5f;
    l->interruptible = true;
    l->ScaleMvarWithInjectionGroup = false;
  } else if (v >= 56) {
    l->fMinFixedBenefit = 2;
    l->fMaxLoadMW = 3;
    l->fMinLoadMW = 0.5f;
  }
  if (v >= 56) {
    l->bids = new TGenBid(l.get(), 0.5f, 10);
    l->bids->Next = new TGenBid(l.get(), 1.0f, 12);
  }
  l->BenefitModel = v >= 85 ? lbmtNone : (l->bids ? lbmtLinear : lbmtNone);
  if (v >= 315) {
    l->PRIVATE_TSFeederTypeName = "Urban";
    l->PRIVATE_ClimateGroupName = "Hot";
  }
  if (v >= 382) {
    l->fDistMWInput = 0.2f;
    l->fDistMvarInput = 0.1f;
    l->fDistStatus = 0;
  }
  if (v >= 334) {
    l->fShuntEMSID = "L1";
    l->fShuntEMSType = "T";
    l->BreakerDelay = 0.05f;
    l->TSFeederMVABase = 12;
  }
  if (v >= 190) {
    l->OPFReserveMarketBid = std::make_unique<TOPFReserveMarketBid>();
    l->OPFReserveMarketBid->SpinningPrice = 4;
  }
  return l;
}

void ExpectSameLoad(const TBusLoad& a, const TBusLoad& b) {
  EXPECT_EQ(a.fID, b.fID);
  EXPECT_EQ(a.PRIVATE_ShuntObjectAreanum, b.PRIVATE_ShuntObjectAreanum);
  EXPECT_EQ(a.PRIVATE_ShuntObjectZonenum, b.PRIVATE_ShuntObjectZonenum);
  EXPECT_EQ(a.PRIVATE_ShuntObjectBalancingAuthoritynum, b.PRIVATE_ShuntObjectBalancingAuthoritynum);
  EXPECT_EQ(a.fstatus, b.fstatus);
  for (auto m : {&TBusLoad::fsmw, &TBusLoad::fsmvr, &TBusLoad::fimw, &TBusLoad::fimvr, &TBusLoad::fzmw,
                 &TBusLoad::fzmvr, &TBusLoad::fmwscale, &TBusLoad::fmvrscale, &TBusLoad::fMinFixedBenefit,
                 &TBusLoad::fMaxLoadMW, &TBusLoad::fMinLoadMW, &TBusLoad::fCostShift, &TBusLoad::fCostMultiplier,
                 &TBusLoad::fDistMWInput, &TBusLoad::fDistMvarInput, &TBusLoad::TSFeederMVABase})
    EXPECT_EQ(a.*m, b.*m);
  EXPECT_EQ(a.fDevOwner, b.fDevOwner);
  EXPECT_EQ(a.fOPFByte, b.fOPFByte);
  EXPECT_EQ(a.interruptible, b.interruptible);
  EXPECT_EQ(a.ScaleMvarWithInjectionGroup, b.ScaleMvarWithInjectionGroup);
  ASSERT_EQ(TGenBid::BidsCount(a.bids), TGenBid::BidsCount(b.bids));
  for (const TGenBid *p = a.bids, *q = b.bids; p; p = p->Next, q = q->Next) {
    EXPECT_EQ(p->MW, q->MW);
    EXPECT_EQ(p->fCostMWh, q->fCostMWh);
    EXPECT_EQ(q->Owner, &b);
  }
  EXPECT_EQ(a.BenefitModel, b.BenefitModel);
  EXPECT_EQ(a.PRIVATE_TSFeederTypeName, b.PRIVATE_TSFeederTypeName);
  EXPECT_EQ(a.PRIVATE_ClimateGroupName, b.PRIVATE_ClimateGroupName);
  EXPECT_EQ(a.fDistStatus, b.fDistStatus);
  EXPECT_EQ(a.fShuntEMSID, b.fShuntEMSID);
  EXPECT_EQ(a.fShuntEMSType, b.fShuntEMSType);
  EXPECT_EQ(a.BreakerDelay, b.BreakerDelay);
  EXPECT_EQ(a.OPFReserveMarketBid != nullptr, b.OPFReserveMarketBid != nullptr);
}

std::vector<std::uint8_t> Le32(std::int32_t v) {
  std::vector<std::uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

class LoadRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
};
}  // namespace

TEST_F(LoadRecordTest, RoundTripsAtEveryVersionGate) {
  for (const TRecordVersion& v : kVersions) {
    SCOPED_TRACE(std::to_string(v.Version) + " " + v.Why);
    TKsOwned<TBusLoad> load = RichLoad(v.Version);
    ExpectRecordRoundTrips<TBusLoad>(*load, std::span(&v, 1), Codec());
    auto copy = ReadRecordBytes(WriteRecordBytes(*load, v.Version, Codec()), v.Version, Codec());
    ExpectSameLoad(*load, *copy);
  }
}

TEST_F(LoadRecordTest, VersionFormsThatChangeWhatIsHeld) {
  // Versions without distributed generation store the net constant-power load.
  TKsOwned<TBusLoad> load = RichLoad(483);
  load->fDistStatus = 1;
  auto copy = ReadRecordBytes(WriteRecordBytes(*load, 381, Codec()), 381, Codec());
  EXPECT_FLOAT_EQ(copy->fsmw, 1.5f - 0.2f);
  EXPECT_FLOAT_EQ(copy->fsmvr, 0.5f - 0.1f);
  EXPECT_EQ(copy->fDistMWInput, 0);
  EXPECT_EQ(copy->fDistStatus, 1);

  // IDs: one character gains a blank, an empty one becomes "1 ".
  for (const auto& [id, held] : {std::pair{"7", "7 "}, std::pair{"", "1 "}}) {
    load->fID = id;
    EXPECT_EQ(ReadRecordBytes(WriteRecordBytes(*load, 483, Codec()), 483, Codec())->fID, held);
  }
}

TEST_F(LoadRecordTest, ExtensionBlockAndUnreadableNestedRecords) {
  TKsOwned<TBusLoad> load = RichLoad(483);
  const std::vector<std::uint8_t> good = WriteRecordBytes(*load, 483, Codec());
  const std::int32_t fullN = 4 + 2 + 4 + 1 + 8;
  const std::vector<std::uint8_t> pattern = Le32(fullN);
  const std::size_t at =
      static_cast<std::size_t>(std::search(good.begin(), good.end(), pattern.begin(), pattern.end()) - good.begin());
  ASSERT_LT(at, good.size());

  // A block of length 0: nothing of it read.
  std::vector<std::uint8_t> empty(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
  for (std::uint8_t b : Le32(0)) empty.push_back(b);
  empty.insert(empty.end(), good.begin() + static_cast<std::ptrdiff_t>(at + 4 + fullN), good.end());
  std::int64_t remaining = -1;
  auto copy = ReadRecordBytes(empty, 483, Codec(), &remaining);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(copy->fShuntEMSID, "");
  EXPECT_EQ(copy->BreakerDelay, 0);
  EXPECT_EQ(copy->TSFeederMVABase, 0);

  // Trailing bytes a later writer appended are skipped.
  std::vector<std::uint8_t> longer = good;
  const std::vector<std::uint8_t> n = Le32(fullN + 3);
  std::copy(n.begin(), n.end(), longer.begin() + static_cast<std::ptrdiff_t>(at));
  longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(at + 4 + fullN), {1, 2, 3});
  copy = ReadRecordBytes(longer, 483, Codec(), &remaining);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(copy->TSFeederMVABase, 12);

  // A negative length, or one the record cannot hold, is a bad file.
  for (std::int32_t bad : {-1, 0x7FFFFFFF, 5}) {
    std::vector<std::uint8_t> b = good;
    const std::vector<std::uint8_t> nb = Le32(bad);
    std::copy(nb.begin(), nb.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_THROW(ReadRecordBytes(b, 483, Codec()), EReadError) << bad;
  }

  for (std::int32_t v : {483, 190, 86, 60, 22, 2}) ExpectTruncationsFail<TBusLoad>(*RichLoad(v), v, Codec());

  // The foreign-format data bit: its record has no length and no reader here.
  TKsOwned<TBusLoad> plain(new TBusLoad(nullptr, "1 ", 1, 1, 0, 0, 0, 0, 0));
  plain->interruptible = true;
  plain->ScaleMvarWithInjectionGroup = false;
  std::vector<std::uint8_t> bytes = WriteRecordBytes(*plain, 200, Codec());
  // The option byte, followed by an empty bid list (count 0 and the reserved byte).
  const std::vector<std::uint8_t> options = {0xC0, 0, 0, 0, 0, 0};
  const auto option = std::search(bytes.begin(), bytes.end(), options.begin(), options.end());
  ASSERT_NE(option, bytes.end());
  *option |= 0x20;
  try {
    ReadRecordBytes(bytes, 200, Codec());
    ADD_FAILURE() << "read past foreign-format load data";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "File Format is Incorrect");
  }
}

TEST_F(LoadRecordTest, InsertIntoTheCase) {
  TPowerSystem ps("target");
  TCaseBuilder(ps).Bus(5, "Five", 69, 2, 3).Load(5, "1", 10, 2);
  TBus* bus = ps.PSFindBus(5);
  TBusLoad* existing = bus->BusLoad;
  ASSERT_NE(existing, nullptr);

  // A load with its bus's groups, closed and unscaled, stores only the group flag and takes
  // the bus's numbers on reading.
  TKsOwned<TBusLoad> load(new TBusLoad(bus, "2", 1, 0.4f, 0.1f, 0, 0, 0, 0));
  load->PRIVATE_ShuntObjectAreanum = bus->fareanum;
  load->PRIVATE_ShuntObjectZonenum = bus->fzonenum;
  load->PRIVATE_ShuntObjectBalancingAuthoritynum = bus->fBalancingAuthorityNum;
  TBusLoad* copy = load->CreateAndAssignToUsingStream(&ps);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TheBus, bus);
  EXPECT_EQ(copy->PRIVATE_ShuntObjectAreanum, 2);
  EXPECT_EQ(copy->PRIVATE_ShuntObjectZonenum, 3);
  EXPECT_EQ(bus->BLCount(false), 2);

  // Appending a load whose ID the bus has updates that load; no second one is added.
  TKsOwned<TBusLoad> update(new TBusLoad(bus, existing->fID, 0, 7, 3, 0, 0, 0, 0));
  update->fmwscale = 2;
  TMemoryStream s;
  TKsRecordWriter w(s, 483);
  update->Store(w);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, 483);
  EXPECT_EQ(TBusLoad::InsertLoadFromStream(r, &ps, true, false), existing);
  EXPECT_EQ(existing->fstatus, 0);
  EXPECT_EQ(existing->fsmw, 7);
  EXPECT_EQ(existing->fmwscale, 1.0f);
  EXPECT_EQ(bus->BLCount(false), 2);

  // A bus the case lacks: freed or answered unlinked.
  TBus stray(nullptr, "S", 99, 1, 1, 1, 1.0, 0, 13.8f, 0, 0);
  TKsOwned<TBusLoad> orphan(new TBusLoad(&stray, "1", 1, 1, 0, 0, 0, 0, 0));
  const std::vector<std::uint8_t> bytes = WriteRecordBytes(*orphan, 483, Codec());
  for (bool freeIt : {true, false}) {
    TMemoryStream m;
    m.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    m.Seek(0, TSeekOrigin::soBeginning);
    TKsRecordReader rr(m, 483);
    TKsOwned<TBusLoad> got(TBusLoad::InsertLoadFromStream(rr, &ps, false, freeIt));
    EXPECT_EQ(got == nullptr, freeIt);
  }
}
