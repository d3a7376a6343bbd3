// The bus's field rows: the walk over every row of the element classes, the names that
// stand for a field at a location, and the fields whose texts or writes are irregular.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementClasses.h"
#include "case/elements/EquipmentTransfer.h"
#include "case/elements/MonitoredElements.h"
#include "case/elements/TieLine.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/fields/VariableNameManager.h"
#include "objects/core/KsFieldRowsTestSupport.h"

namespace {
struct BusFields : ::testing::Test {
  static void SetUpTestSuite() { RegisterCase(); }
  TBus bus{nullptr, "Main", 7, 1, 1, 1, 1.02, 10, 138, 0, 0};
  std::string Text(TSGFieldType field, std::int32_t loc = 0, int width = 0, int decimals = 2) const {
    return bus.SGGetFieldObj(field, loc, width, decimals);
  }
  double Value(TSGFieldType field, std::int32_t loc, bool& valid) const {
    return bus.SGGetValueObj(field, loc, otPresent, valid);
  }
};
}  // namespace

// The bus's rows and those of the records its unit keeps (ties, monitored elements,
// transfer records); the element family's walk covers the rest.
TEST(BusFieldRows, EveryRowOfTheBusAndItsRecordsBehaves) {
  RegisterCase();
  const TKsObjectClassInfo* const classes[] = {&TBus::ClassObject, &TTieLine::ClassObject, &TAreaTieLine::ClassObject,
                                               &TMonitoredElement::ClassObject,
                                               &TKsEquipmentTransferRecord::ClassObject};
  for (const TKsObjectClassInfo* cls : classes)
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}

TEST_F(BusFields, NamesStandForTheirFieldAndLocation) {
  const struct {
    const char* name;
    TSGFieldType field;
    std::int32_t loc;
  } cases[] = {
      {"Number", ksfield::BusNum, 0},          {"CTGLoadThrowNum", ksfield::BusNum, 1},
      {"nomg", ksfield::BusG, 1},              {"ActB", ksfield::BusB, 0},
      {"ShuntMvarNom", ksfield::BusSS, 1},     {"SlackPriority", ksfield::Priority, 1},
      {"DriveZDeg", ksfield::BusDriveZ, 3},    {"Neighbors", ksfield::BusNeighbors, 1},
      {"OPFAngleBinding", ksfield::LPOPFConstraint, 1}, {"Vpu", ksfield::BusPUVolt, 0},
  };
  IVariableNameManager& m = GetVariableNameManager();
  for (const auto& c : cases) {
    TSGFieldTypeRec rec;
    ASSERT_TRUE(m.TryGetFieldRec(&TBus::ClassObject, c.name, rec)) << c.name;
    EXPECT_EQ(rec.TheField, c.field) << c.name;
    EXPECT_EQ(rec.busloc, c.loc) << c.name;
  }
}

TEST_F(BusFields, IrregularTexts) {
  EXPECT_EQ(Text(ksfield::BusNum, 0, 3), "     7") << "six columns whatever the width";
  bool valid = false;
  EXPECT_EQ(Value(ksfield::BusNum, 1, valid), 0);
  EXPECT_EQ(Text(ksfield::BusNum, 1), "");
  EXPECT_EQ(Text(ksfield::BusName_NomVolt), "Main_138.0");
  EXPECT_EQ(Text(ksfield::BusStatus), "Connected");
  bus.fTopologyBusType = static_cast<TTopologyBusType>(7);
  EXPECT_EQ(Text(ksfield::TopologyBusType), "BusbarSection");
  EXPECT_EQ(Text(ksfield::BusVoltLPUnenforce), "   ");
  EXPECT_EQ(Text(ksfield::BusMCMW), "Not Valid");
  Value(ksfield::BusMCMW, 0, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(Text(ksfield::BusCat), "PQ");
  bus.SetToSlack();
  EXPECT_EQ(Text(ksfield::BusCat), "Slack");

  bus.fLossSensP = 1.0f;
  EXPECT_EQ(Text(ksfield::BusPenaltyFactor), "Infinite");
  Value(ksfield::BusPenaltyFactor, 0, valid);
  EXPECT_FALSE(valid);
  bus.fLossSensP = 0.5f;
  EXPECT_DOUBLE_EQ(Value(ksfield::BusPenaltyFactor, 0, valid), 2.0);

  EXPECT_EQ(Text(ksfield::BusZBRNeighbors), "");
  TBus b1{nullptr, "", 1, 1, 1, 1, 1, 0, 1, 0, 0}, b2{nullptr, "", 2, 1, 1, 1, 1, 0, 1, 0, 0},
      b3{nullptr, "", 3, 1, 1, 1, 1, 0, 1, 0, 0}, b5{nullptr, "", 5, 1, 1, 1, 1, 0, 1, 0, 0};
  const struct {
    std::vector<TBus*> buses;
    const char* want;
  } runs[] = {{{&b5, &b1, &b2, &b3}, "1-3,5"}, {{&b5}, "5"}, {{&b2, &b3}, "2-3"}, {{&b1, &b3, &b5}, "1,3,5"}};
  for (const auto& r : runs) EXPECT_EQ(TBus::CompressBusNumbers(&r.buses), r.want);

  const struct {
    float kv;
    const char* want;
  } kvs[] = {{138, "138.0"}, {13.8f, "13.80"}, {0.48f, "0.4800"}, {1000, "1000"}, {0.0005f, "0.0005000"}};
  for (const auto& k : kvs) EXPECT_EQ(TBus::NomKVString(k.kv), k.want);
}

TEST_F(BusFields, VoltageWritesKeepBothFormsAndMarkTheVoltageSet) {
  ASSERT_TRUE(bus.PutData(ksfield::BusPUVolt, "0.95", "", 0));
  EXPECT_TRUE(bus.fVoltageHasBeenSet);
  EXPECT_TRUE(bus.BusVoltagePhasorUpdatedOnReadAux());
  EXPECT_NEAR(bus.fe, 0.95 * std::cos(10 * std::numbers::pi / 180), 1e-12);
  ASSERT_TRUE(bus.PutData(ksfield::BusKVVolt, "69", "", 0));
  EXPECT_DOUBLE_EQ(bus.fvolt, 0.5);
  ASSERT_TRUE(bus.PutData(ksfield::BusAngle, "-30", "", 0));
  EXPECT_NEAR(bus.fangle, -std::numbers::pi / 6, 1e-12);
  EXPECT_NEAR(bus.ff, -0.25, 1e-12);
  ASSERT_TRUE(bus.PutData(ksfield::BusE, "0", "", 0));
  ASSERT_TRUE(bus.PutData(ksfield::BusF, "0.8", "", 0));
  EXPECT_DOUBLE_EQ(bus.fvolt, 0.8);
  EXPECT_NEAR(bus.fangle, std::numbers::pi / 2, 1e-12);
  bus.PutData(ksfield::BusNomVolt, "-5", "", 0);
  EXPECT_FLOAT_EQ(bus.fnomvoltage, 138) << "a nominal voltage must be positive";
  bus.PutData(ksfield::BusName, "   ", "", 0);
  EXPECT_EQ(bus.fname, "Main") << "a blank name keeps the name";
  bus.PutData(ksfield::BusName, "  North ", "", 0);
  EXPECT_EQ(bus.fname, "North");
}

TEST_F(BusFields, MarginalCostWritesValidateTheWholeCost) {
  ASSERT_TRUE(bus.PutData(ksfield::BusMWMCCongestion, "4", "", 0));
  EXPECT_TRUE(bus.GetHasValidMWMarginalCost());
  EXPECT_DOUBLE_EQ(bus.fMWMarginalCost, 4);
  EXPECT_FLOAT_EQ(bus.fMWMarginalCostCongestion, 4);
  EXPECT_FLOAT_EQ(bus.fMWMarginalCostEnergy, 0);
  bus.PutData(ksfield::BusMCMW, "n/a", "", 0);
  EXPECT_FALSE(bus.GetHasValidMWMarginalCost());
  bus.PutData(ksfield::BusMCMW, "25", "", 0);
  EXPECT_FLOAT_EQ(bus.fMWMarginalCostEnergy, 25) << "a first valid cost is all energy";
  EXPECT_FLOAT_EQ(bus.fMWMarginalCostCongestion, 0);
  bus.PutData(ksfield::BusMCMVAR, "3", "", 0);
  EXPECT_FLOAT_EQ(bus.fMVARMarginalCostLosses, 3) << "a first valid Mvar cost is all losses";
  EXPECT_EQ(Text(ksfield::BusMCMVAR), "3.00");
  bus.SetToSlack();
  EXPECT_EQ(Text(ksfield::BusMCMVAR), "Slack Bus") << "a bus that is not PQ shows its equation type";
}

TEST_F(BusFields, WritesThatRefuseOrInterpretTheirText) {
  const struct {
    TSGFieldType field;
    std::int32_t loc;
    const char* text;
    const char* readBack;
  } cases[] = {
      {ksfield::DCLossMultiplier, 0, "2", "1.00"},   {ksfield::DCLossMultiplier, 0, "0.5", "0.50"},
      {ksfield::TopologyBusType, 0, "g", "Ground"},  {ksfield::TopologyBusType, 0, "x", "Ground"},
      {ksfield::BusEquiv, 0, "ext", "External"},    {ksfield::BusEquiv, 0, "q", "External"},
      {ksfield::PowerFlowTreatment, 0, " lin", "Linearized"},
      {ksfield::LPOPFConstraint, 0, "low", "Low Lim"}, {ksfield::LPOPFConstraint, 1, "yes", "Yes"},
      {ksfield::Priority, 1, "4", "4"},              {ksfield::Priority, 0, "9", "9"},
      {ksfield::BusMonEle, 0, "NO", "NO "},          {ksfield::Latitude, 0, "45.5", "45.50"},
      {ksfield::Latitude, 0, " ", ""},               {ksfield::OPFAngleTolerance, 0, "-1", "0.00"},
  };
  for (const auto& c : cases) {
    bus.PutData(c.field, c.text, "", c.loc);
    EXPECT_EQ(Text(c.field, c.loc), c.readBack) << c.field << ":" << c.loc << " '" << c.text << "'";
  }
  EXPECT_EQ(bus.fMonEle, -1) << "unmonitored keeps its limit group as a negative number";
  bus.PutData(ksfield::BusMonEle, "YES", "", 0);
  EXPECT_EQ(bus.fMonEle, 1);
  EXPECT_EQ(bus.fSlackBusPriority, 4);
  EXPECT_EQ(bus.UserBusZBRNodePriority, 9u);
}

TEST_F(BusFields, AuthorityDependsOnTheLocationWhereTheRowSaysSo) {
  const struct {
    TSGFieldType field;
    std::int32_t loc;
    int want;
  } cases[] = {
      {ksfield::BusNum, 0, -1},   {ksfield::BusNum, 1, 1000}, {ksfield::BusG, 0, -1},     {ksfield::BusG, 1, 1000},
      {ksfield::BusAngle, 0, 1000}, {ksfield::BusAngle, 1, -1}, {ksfield::BusPUVolt, 0, 1000},
      {ksfield::BusVoltLim, 0, 10000}, {ksfield::BusVoltLPUnenforce, 0, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(bus.EnterAuthorityLevel(c.field, c.loc), c.want) << c.field << ":" << c.loc;
}

TEST_F(BusFields, ShuntValuesAreShownInPowerUnitsAndWrittenThroughTheDiagonal) {
  auto ps = std::make_unique<TPowerSystem>("fields");
  auto* b = new TBus(ps.get(), "S", 3, 1, 1, 1, 1.0, 0, 138, 0.01f, 0.2f);
  ASSERT_GT(ps->InsertTheBusIntoBusArray(b, true, true), 0);
  ps->YBus.Reset(1);
  ybspnt dg = nullptr, prev = nullptr;
  ps->YBus.FindOrInsert(1, 1, dg, prev);
  ps->YBus.YbsDg[1] = dg;
  ps->YBus.YBusBuilt = true;
  bool valid = false;
  const double base = b->SGGetValueObj(ksfield::BusB, 1, otPresent, valid) / 0.2;
  ASSERT_GT(base, 0);
  ASSERT_TRUE(b->PutData(ksfield::BusB, std::to_string(0.5 * base), "", 1));
  EXPECT_NEAR(b->fbcap, 0.5, 1e-6);
  EXPECT_NEAR(dg->B, 0.3, 1e-6) << "the diagonal takes the change";
  b->PutData(ksfield::BusB, "99", "", 0);
  EXPECT_NEAR(b->fbcap, 0.5, 1e-6) << "the actual value is not written";
  ps->YBus.Destroy();
}

TEST_F(BusFields, VoltageLimitsOfTheGroupOrOfTheBus) {
  bool valid = true;
  EXPECT_FLOAT_EQ(bus.VoltLowLim(), 0.9f);
  EXPECT_FLOAT_EQ(bus.GetVoltLowLimSpecified(1), -1.0f);
  Value(ksfield::BusVoltLimLow, 1, valid);
  EXPECT_FALSE(valid) << "no limits of its own yet";
  EXPECT_EQ(Text(ksfield::BusVoltLimLow, 1), "");
  EXPECT_EQ(bus.EnterAuthorityLevel(ksfield::BusVoltLimLow, 0), -1);
  bus.PutData(ksfield::BusVoltLimLow, "0.97", "", 0);
  EXPECT_FLOAT_EQ(bus.VoltLowLim(), 0.9f) << "the limit in use is the group's while the bus has none";

  bus.PutData(ksfield::BusVoltLim, "YES", "", 0);
  EXPECT_FLOAT_EQ(bus.GetVoltLowLimSpecified(3), 0.9f);
  EXPECT_FLOAT_EQ(bus.GetVoltHighLimSpecified(4), 1.1f);
  EXPECT_EQ(bus.EnterAuthorityLevel(ksfield::BusVoltLimLow, 0), 10000);
  bus.PutData(ksfield::BusVoltLimHigh, "1.05", "", 2);
  bus.PutData(ksfield::BusVoltLimHigh, "-1", "", 3);
  bus.PutData(ksfield::BusVoltLimHigh, "x", "", 4);
  EXPECT_FLOAT_EQ(bus.GetVoltHighLimSpecified(2), 1.05f);
  EXPECT_FLOAT_EQ(bus.GetVoltHighLimSpecified(3), 1.1f) << "a negative limit is passed over";
  EXPECT_FLOAT_EQ(bus.GetVoltHighLimSpecified(4), 1.1f);
  bus.PutData(ksfield::BusVoltLimLow, "0.93", "", 0);
  EXPECT_FLOAT_EQ(bus.VoltLowLim(), 0.93f) << "without a limit group the bus's set 1 applies";
  EXPECT_FLOAT_EQ(bus.GetVoltLowLimSpecified(7), 0.93f) << "a rating set out of range reads set 1";
  EXPECT_FALSE(bus.SetVoltLowLimSpecified(5, 0.5f));
}

TEST_F(BusFields, SlackWritesKeepTheCaseSlackList) {
  auto ps = std::make_unique<TPowerSystem>("slack");
  auto* b = new TBus(ps.get(), "G", 3, 1, 1, 1, 1.0, 0, 138, 0, 0);
  ASSERT_GT(ps->InsertTheBusIntoBusArray(b, true, true), 0);
  b->fMyCat = 2;
  ASSERT_TRUE(b->PutData(ksfield::BusSlack, " yes", "", 0));
  EXPECT_TRUE(b->IsSlack());
  ASSERT_EQ(ps->OrgSlackBusList.size(), 1u);
  b->PutData(ksfield::BusSlack, "Y", "", 0);
  EXPECT_EQ(ps->OrgSlackBusList.size(), 1u) << "listed once";
  b->PutData(ksfield::BusSlack, "no", "", 0);
  EXPECT_EQ(b->fMyCat, 0) << "without generators a load bus";
  EXPECT_TRUE(ps->OrgSlackBusList.empty());
}

TEST_F(BusFields, EnabledStateExplainsWhyAFieldMeansNothingNow) {
  const struct {
    std::int32_t monEle;
    bool validCost;
    std::uint8_t status;
    TSGFieldType field;
    std::int32_t loc;
    std::int8_t want;
    const char* reason;
  } cases[] = {
      {1, false, 1, ksfield::BusMCMW, 0, -1, "Values have not been calculated by the OPF (or manually entered) yet"},
      {1, true, 0, ksfield::BusMCMW, 0, 0, "Bus is not inservice"},
      {1, true, 1, ksfield::BusMCMW, 0, 1, ""},
      {0, true, 1, ksfield::BusVoltLimLow, 0, -1, "Bus is not assigned to a limit group"},
      {-3, true, 1, ksfield::BusVoltLimHigh, 0, -1, "Monitor Bus Voltage is set to NO"},
      {2, true, 1, ksfield::BusVoltLimHigh, 2, -1,
       "Bus is not set to use specific limits.  Bus will use the Limit Group per unit values."},
      {1, false, 1, ksfield::BusMCMVAR, 0, -1, "Bus area is not on OPF control"},
  };
  for (const auto& c : cases) {
    TBus b{nullptr, "E", 5, 1, 1, 1, 1.0, 0, 138, 0, 0};
    b.fMonEle = c.monEle;
    b.SetHasValidMWMarginalCost(c.validCost);
    b.fstatus = c.status;
    std::string reason;
    EXPECT_EQ(b.GetFieldEnabled(0, c.field, c.loc, reason), c.want) << c.field << ":" << c.loc;
    EXPECT_EQ(reason, c.reason) << c.field << ":" << c.loc;
  }
}

TEST_F(BusFields, IslandNumberCountsOnlyShownIslands) {
  auto ps = std::make_unique<TPowerSystem>("islands");
  auto* b = new TBus(ps.get(), "I", 3, 1, 1, 1, 1.0, 0, 138, 0, 0);
  ASSERT_GT(ps->InsertTheBusIntoBusArray(b, true, true), 0);
  TIsland hidden(ps.get(), 1, false, nullptr, 0), shown(ps.get(), 2, true, nullptr, 0), mine(ps.get(), 3, true, nullptr, 0);
  hidden.next = &shown;
  shown.next = &mine;
  ps->Islands = &hidden;
  b->pIsland = &mine;
  bool valid = false;
  EXPECT_EQ(b->SGGetValueObj(ksfield::IslandNumber, 0, otPresent, valid), 2);
  EXPECT_TRUE(valid);
  EXPECT_EQ(b->SGGetFieldObj(ksfield::IslandNumber, 0, 0, 0), " 2");
  b->pIsland = nullptr;
  EXPECT_EQ(b->SGGetFieldObj(ksfield::IslandNumber, 0, 0, 0), "");
  ps->Islands = nullptr;
  EXPECT_EQ(b->SGGetFieldObj(ksfield::EMSViolID, 0, 0, 0), "I 138KV");
  EXPECT_EQ(b->SGGetFieldObj(ksfield::SubNum, 0, 0, 0), "");
}

TEST_F(BusFields, TogglesStepThroughTheChoices) {
  for (int k = 0; k < 4; ++k) bus.ToggleToNext(ksfield::TopologyBusType, 0);
  EXPECT_EQ(bus.fTopologyBusType, topbtBusBarSection) << "four steps come back";
  bus.ToggleToNext(ksfield::TopologyBusType, 0);
  EXPECT_EQ(bus.fTopologyBusType, topbtJunction);
  bus.fMonEle = 0;
  bus.ToggleToNext(ksfield::BusMonEle, 0);
  EXPECT_EQ(bus.fMonEle, 1);
  bus.ToggleToNext(ksfield::BusMonEle, 0);
  EXPECT_EQ(bus.fMonEle, -1);
  bus.ToggleToNext(ksfield::BusEquiv, 0);
  EXPECT_TRUE(bus.Equiv());
  bus.ToggleToNext(ksfield::PowerFlowTreatment, 0);
  EXPECT_EQ(bus.fPowerFlowTreatment, pftLinearized);
}
