// Stored bus sensitivities, driving-point impedance, angle binding text and the fixing and
// restoring of a bus's shunt control.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"

namespace {
TEST(BusSensitivities, StoredLazilyAndShownByLocation) {
  TPowerSystem ps("sens");
  TCaseBuilder(ps).Bus(1);
  TBus* bus = ps.PSFindBus(1);
  EXPECT_EQ(bus->ExtraSensitivity(TBus::kSelfSensVQ), 0);
  EXPECT_EQ(bus->fExtraSensitivities, nullptr);
  bus->SetSelfSensVQ(0.25f);
  ASSERT_NE(bus->fExtraSensitivities, nullptr);
  EXPECT_EQ(bus->fExtraSensitivities->size(), 13u);
  EXPECT_DOUBLE_EQ(bus->GetSelfSensVQ(), 0.25);
  bus->SetExtraSensitivity(TBus::kSensThetaP, 1.5f);
  bus->SetExtraSensitivity(14, 9);  // outside the thirteen: ignored
  EXPECT_EQ(bus->SGGetFieldObj(ksfield::BusSensdAngledP, 1, 0, 2), "1.50");
  EXPECT_EQ(bus->SGGetFieldObj(ksfield::pvBusdVdQ, 0, 0, 2), "0.25");
  EXPECT_EQ(bus->calculateVQSensitivity(0), 0);  // no Jacobian service: nothing to substitute
}

TEST(BusSensitivities, DrivingPointAndAngleBinding) {
  TBus bus;
  bus.DriveZSet(3, 4);
  EXPECT_FLOAT_EQ(bus.DriveZMag(), 5);
  EXPECT_NEAR(bus.DriveZDeg(), 53.130102, 1e-4);
  const struct {
    const char* text;
    std::uint8_t before, after;
  } cases[] = {{"yes", 0, 1}, {"No", 1, 0}, {"", 1, 1}, {"maybe", 0, 0}};
  for (const auto& c : cases) {
    bus.fAngleBinding = c.before;
    bus.SetAngleBindingFromString(c.text);
    EXPECT_EQ(bus.fAngleBinding, c.after) << c.text;
  }
  EXPECT_EQ(TBus::AngleBindingString(1), "Yes");
  EXPECT_EQ(TBus::AngleBindingString(0), "No");
  bus.SetOPFAngleFlag(3, true);
  EXPECT_EQ(bus.OPFOptByte, 4);
  EXPECT_TRUE(bus.OPFAngleFlag(3));
  EXPECT_FALSE(bus.OPFAngleFlag(1));
}

TEST(BusSensitivities, ShuntControlFixedAndRestored) {
  TPowerSystem ps("shunts");
  TCaseBuilder b(ps);
  b.Bus(1).Bus(2).Shunt(1, "1", 10).Shunt(1, "2", 20);
  TBus* bus = ps.PSFindBus(1);
  bus->GetSwitchedShuntAtPos(0)->fAutoControl = sctYes;
  bus->GetSwitchedShuntAtPos(1)->fAutoControl = sctForce;
  std::unique_ptr<std::vector<TShuntControlType>> saved;
  bus->fixAllShunts(saved);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(*saved, (std::vector<TShuntControlType>{sctYes, sctForce}));
  EXPECT_EQ(bus->GetSwitchedShuntAtPos(1)->fAutoControl, sctNo);
  bus->setAllShuntAutoControl(saved.get());
  EXPECT_EQ(bus->GetSwitchedShuntAtPos(1)->fAutoControl, sctForce);
  EXPECT_EQ(ps.PSFindBus(2)->getAllShuntAutoControl(), nullptr);
  float mvar = -1;
  EXPECT_TRUE(bus->hasShunt(mvar));
  EXPECT_NEAR(mvar, 30, 1e-4);  // the builder stores the nominal values as given
  EXPECT_FALSE(ps.PSFindBus(2)->hasShunt(mvar));
  EXPECT_EQ(mvar, 0);
  EXPECT_EQ(TBus::getPowerTypeFromFieldName(18), ptQ);
  EXPECT_EQ(TBus::getPowerTypeFromFieldName(17), ptP);
}
}  // namespace

#include "case/base/OwnerObject.h"

namespace {
TEST(ElementFilters, OwnersFilterTheirElements) {
  TPowerSystem ps("owners");
  TOwnersList owners(&ps);
  TCaseBuilder b(ps);
  b.Bus(1).Shunt(1, "1", 10);
  TSwitchedSHunt* shunt = b.LastShunt();
  shunt->AddOwner(&ps, 12, 100);
  TOwnerObject* owner = shunt->TheOwnerByIndex(1);
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(shunt->MeetsFilter(owner));
  std::vector<TKsObject*> found;
  int n = 0;
  shunt->SecondaryFilterClassObjects(&TOwnerObject::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0], owner);
  shunt->AddOwner(&ps, 13, 0);
  TOwnerObject* other = shunt->TheOwnerByIndex(2);
  ASSERT_NE(other, nullptr);
  n = 0;
  shunt->SecondaryFilterClassObjects(&TOwnerObject::ClassObject, other, found, n);  // filtered by the other owner
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0], other);
  shunt->RemoveAllOwners();
}
}  // namespace
