// A request to move devices between buses: checks before anything moves, the records a bus
// offers, and the record fields.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/BusShuntWrapper.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"

namespace {
// A device that answers a fixed status and counts its moves.
class TProbe : public TKsObject {
 public:
  explicit TProbe(std::uint8_t status, bool divisible = false) : status_(status), divisible_(divisible) {}
  int moves = 0;
  float lastPercent = 0;
  bool isDivisible() const override { return divisible_; }
  void moveTerminal(TKsObject*, TKsObject*, float percent, bool) override {
    ++moves;
    lastPercent = percent;
  }
  TEquipmentTransferStatus checkEquipmentTransferRequest(TKsObject*, TKsObject*) const override {
    return static_cast<TEquipmentTransferStatus>(status_);
  }

 private:
  std::uint8_t status_;
  bool divisible_;
};
}  // namespace

TEST(EquipmentTransfer, NothingMovesUnlessEveryMarkedRecordHolds) {
  TBus org, dest;
  TProbe ok(etsSuccess), dup(etsDuplicateTerminals), unmarkedBad(etsDuplicateTerminals);
  TKsEquipmentTransferList list(&org, &dest, false);
  list.addRecord(&ok, 0, true, 40.0f);
  list.addRecord(&unmarkedBad, 0, false, 100.0f);
  EXPECT_EQ(list.transfer(), etsSuccess) << "unmarked records are not checked";
  EXPECT_EQ(ok.moves, 1);
  EXPECT_FLOAT_EQ(ok.lastPercent, 40.0f);
  EXPECT_EQ(unmarkedBad.moves, 0);
  list.addRecord(&dup, 0, true, 100.0f);
  EXPECT_EQ(list.transfer(), etsDuplicateTerminals);
  EXPECT_EQ(ok.moves, 1) << "a refused request moves nothing";

  const struct {
    TKsObject* org;
    TKsObject* dest;
    std::uint8_t want;
  } ends[] = {{nullptr, &dest, etsOriginNil}, {&org, nullptr, etsDestinationNil}, {&org, &org, etsSameOrgDest}};
  for (const auto& e : ends) {
    TKsEquipmentTransferList empty(nullptr, nullptr, false);
    empty.setOrigin(e.org);
    empty.setDestination(e.dest);
    EXPECT_EQ(empty.transfer(), e.want);
  }
  EXPECT_EQ(list.rec(-1), nullptr);
  EXPECT_EQ(list.rec(list.Count()), nullptr);
}

TEST(EquipmentTransfer, RecordFields) {
  TProbe whole(etsSuccess), part(etsSuccess, true);
  TKsEquipmentTransferRecord r(&whole, true, 30.0f);
  EXPECT_EQ(r.EnterAuthorityLevel(ksfield::MovePct, 0), -1) << "an indivisible device moves whole";
  TKsEquipmentTransferRecord p(&part, false);
  EXPECT_EQ(p.EnterAuthorityLevel(ksfield::MovePct, 0), 1000);
  EXPECT_EQ(p.SGGetFieldObj(ksfield::MoveObject, 0, 0, 0), "NO ");
  p.PutData(ksfield::MoveObject, "yes", "", 0);
  EXPECT_TRUE(p.shouldMove());
  p.PutData(ksfield::MovePct, "25", "", 0);
  EXPECT_FLOAT_EQ(p.getFraction(), 0.25f);
  p.PutData(ksfield::MovePct, "lots", "", 0);
  EXPECT_FLOAT_EQ(p.getPercentage(), 100.0f) << "a text that is no number moves all";
}

TEST(EquipmentTransfer, ABusOffersItsDevicesInOrder) {
  auto ps = std::make_unique<TPowerSystem>("mover");
  TCaseBuilder b(*ps);
  b.Bus(1).Bus(2).Load(1, "1", 10, 2).Line(1, 2, "1", 0, 0.1, 0).Line(2, 1, "2", 0, 0.1, 0);
  TBus* one = ps->PSFindBus(1);
  {
    TKsEquipmentTransferList list(one, ps->PSFindBus(2), false);
    ASSERT_EQ(list.Count(), 3) << "no shunt of its own, no wrapper";
    EXPECT_EQ(list.rec(0)->pwobj(), one->BusLoad);
    EXPECT_EQ(list.rec(1)->getBusLoc(), 0) << "bus 1 is the from end";
    EXPECT_EQ(list.rec(2)->getBusLoc(), 1) << "and the to end of the second branch";
    for (int i = 0; i < list.Count(); ++i) EXPECT_FALSE(list.rec(i)->shouldMove());
  }
  one->fg = 0.01f;
  TKsEquipmentTransferList list(one, ps->PSFindBus(2), false);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_NE(KsDynCast<TBusShuntWrapper>(list.rec(0)->pwobj()), nullptr) << "a conductance alone makes the wrapper";
  EXPECT_NE(KsDynCast<TKsEquipmentTransferRecord_TempObject>(list.rec(0)), nullptr);
}
