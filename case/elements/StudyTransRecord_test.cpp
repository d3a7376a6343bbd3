// Study transaction records of the binary case file and the two-list form of old bid curves.
#include <gtest/gtest.h>

#include <list>

#include "case/base/CaseModel.h"
#include "case/elements/BidCurve.h"
#include "case/elements/StudyTrans.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/ObjectsCore.h"

namespace {
class StudyTransRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // Mirrors the reader builds in place of the areas, alive as long as the test.
  std::list<TKsOwned<TStudyTrans>> mirrors_;

  TRecordCodec<TStudyTrans> Codec() {
    TRecordCodec<TStudyTrans> codec;
    codec.Write = [](const TStudyTrans& t, TKsRecordWriter& w) { t.Store(w); };
    codec.Read = [this](TKsRecordReader& r) {
      std::int32_t e = 0, o = 0;
      TStudyTrans::TMirrorPart part;
      TKsOwned<TStudyTrans> t(new TStudyTrans(r, e, o, part));
      mirrors_.emplace_back(new TStudyTrans(nullptr, nullptr, t->fID, -t->fMW));
      t->MirrorImage = mirrors_.back().get();
      t->ApplyMirrorPart(part);
      return t;
    };
    return codec;
  }
};

std::vector<std::pair<float, float>> Points(const TGenBid* head) {
  std::vector<std::pair<float, float>> out;
  for (; head; head = head->Next) out.emplace_back(head->MW, head->fCostMWh);
  return out;
}
TGenBid* Curve(std::initializer_list<std::pair<float, float>> points) {
  TGenBid* head = nullptr;
  TGenBid* tail = nullptr;
  for (const auto& [mw, price] : points) {
    auto* p = new TGenBid(nullptr, mw, price);
    (tail ? tail->Next : head) = p;
    tail = p;
  }
  return head;
}
}  // namespace

TEST_F(StudyTransRecordTest, TwoListFormOfACurve) {
  // Negative blocks become magnitudes that carry the price of the block beyond them.
  TGenBid* source = Curve({{-0.5f, 10}, {-0.2f, 12}, {0.3f, 15}});
  TGenBid* pos = nullptr;
  TGenBid* neg = nullptr;
  TGenBid::CopyCreateTo2(nullptr, source, pos, neg);
  using P = std::vector<std::pair<float, float>>;
  EXPECT_EQ(Points(neg), (P{{0, 12}, {0.2f, 10}, {0.5f, 10}}));
  EXPECT_EQ(Points(pos), (P{{0, 12}, {0.3f, 15}}));
  TGenBid* back = TGenBid::CopyCreateFrom2(nullptr, pos, neg, -0.8f);
  EXPECT_EQ(Points(back), (P{{-0.8f, 10}, {-0.5f, 10}, {-0.2f, 12}, {0, 12}, {0.3f, 15}}));
  for (TGenBid* h : {source, pos, neg, back}) TGenBid::BidsClear(h);
}

TEST_F(StudyTransRecordTest, RoundTripsAtEveryVersionGate) {
  constexpr TRecordVersion kVersions[] = {{483, "current"},          {265, "UTF-8 ID"},
                                          {264, "ANSI ID"},          {133, "one bid list and import charge"},
                                          {132, "two-list curves"},  {123, "foreign-format flag"},
                                          {122, "mirror bids"},      {121, "no mirror bids"}};
  for (const TRecordVersion& v : kVersions) {
    SCOPED_TRACE(v.Version);
    TStudyTrans mirror(nullptr, nullptr, "T1", 0.5f);
    TStudyTrans t(nullptr, nullptr, "T1", -0.5f);
    t.MirrorImage = &mirror;
    t.fMinMW = -1;
    t.fMaxMW = 0.25f;
    t.fExportTransmissionCharge = 2;
    t.fEnabled = false;
    t.fOPFDispatchable = true;
    t.fOPFAutoPrice = false;
    t.fIsOPFControl = true;
    // Curves that start at or below zero keep their form through the two-list records.
    t.AllBids = Curve({{-1, 5}, {-0.4f, 6}, {0, 6}, {0.25f, 9}});
    mirror.fExportTransmissionCharge = v.Version >= 133 ? 3.0f : 2.0f;
    if (v.Version >= 122) mirror.AllBids = Curve({{-0.25f, 4}, {0, 4}, {1, 8}});
    ExpectRecordRoundTrips<TStudyTrans>(t, std::span(&v, 1), Codec());
    auto copy = ReadRecordBytes(WriteRecordBytes(t, v.Version, Codec()), v.Version, Codec());
    EXPECT_EQ(copy->fID, "T1");
    EXPECT_EQ(copy->fMW, -0.5f);
    EXPECT_FALSE(copy->fEnabled);
    EXPECT_TRUE(copy->fOPFDispatchable);
    EXPECT_FALSE(copy->fOPFAutoPrice);
    EXPECT_TRUE(copy->fIsOPFControl);
    EXPECT_EQ(Points(copy->AllBids), Points(t.AllBids));
    EXPECT_EQ(copy->MirrorImage->fExportTransmissionCharge, mirror.fExportTransmissionCharge);
    EXPECT_EQ(Points(copy->MirrorImage->AllBids), Points(mirror.AllBids));
    for (TGenBid* p = copy->MirrorImage->AllBids; p; p = p->Next) EXPECT_EQ(p->Owner, copy->MirrorImage);
    ExpectTruncationsFail<TStudyTrans>(t, v.Version, Codec());
    t.MirrorImage = nullptr;
  }
}
