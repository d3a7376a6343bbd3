// A bus's loads, switched shunts, fixed shunt and flag bits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/SwitchedShunt.h"

namespace {
struct BusDevices : ::testing::Test {
  TBus bus{nullptr, "One", 1, 3, 1, 4, 1.0, 0, 138, 0, 0};

  TBusLoad* AddLoad(const std::string& id, float smw = 0) {
    return bus.BLAdd(new TBusLoad(&bus, id, 1, smw, 0, 0, 0, 0, 0), false);
  }
  TSwitchedSHunt* AddShunt(const std::string& id, float nom = 0) {
    if (!bus.ShuntList) bus.ShuntList = std::make_unique<TSwitchedShuntList>();
    auto s = TKsOwned<TSwitchedSHunt>(new TSwitchedSHunt(&bus, id, 1, nom));
    TSwitchedSHunt* raw = s.get();
    bus.ShuntList->Add(std::move(s));
    return raw;
  }
  std::vector<std::string> LoadIDs() const {
    std::vector<std::string> ids;
    for (const TBusLoad* l = bus.BusLoad; l; l = l->next) ids.push_back(l->fID);
    return ids;
  }
};
}  // namespace

TEST_F(BusDevices, LoadLookupsMatchTrimmedUpperCasedIDs) {
  TBusLoad* one = AddLoad(" 1");
  AddLoad("2");
  EXPECT_EQ(bus.BLFind("1"), one);
  EXPECT_EQ(bus.BLFind("1 "), one);
  EXPECT_EQ(bus.BLFind(""), one);
  EXPECT_EQ(bus.BLFind("  "), nullptr);  // two blanks stand for the load only on a one-load bus
  EXPECT_EQ(bus.BLNextID("1", ""), " 3");
  auto* refused = new TBusLoad(&bus, "1", 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(bus.BLAdd(refused, false), nullptr) << "taken ID refused";
  TKsObject::Free(refused);  // a refused load stays the caller's
  EXPECT_EQ(bus.BLCount(false), 2);

  TBus single;
  TBusLoad* a = single.BLAdd(new TBusLoad(&single, "a", 1, 0, 0, 0, 0, 0, 0), false);
  EXPECT_EQ(single.BLFind("  "), a);
  EXPECT_EQ(single.BLFind("A"), a);
  EXPECT_EQ(TBus().BLNextID("7", ""), "7") << "a bus without loads answers the default";
}

TEST_F(BusDevices, OverwriteReplacesInPlaceOfAppendingTwice) {
  AddLoad("1");
  AddLoad("2");
  AddLoad("3");
  TBusLoad* fresh = bus.BLAdd(new TBusLoad(&bus, " 2", 1, 5, 0, 0, 0, 0, 0), true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(LoadIDs(), (std::vector<std::string>{"1", "3", " 2"}));
  EXPECT_EQ(bus.BLLast(), fresh);
}

TEST_F(BusDevices, MovingALoadNeverLosesIt) {
  AddLoad("1", 0.5f);
  TBus target;
  target.BLAdd(new TBusLoad(&target, "1", 1, 0, 0, 0, 0, 0, 0), false);
  // The target already has load "1": the load stays on its own bus.
  EXPECT_FALSE(bus.BLMove("1", &target));
  ASSERT_NE(bus.BLFind("1"), nullptr);
  EXPECT_EQ(bus.BLFind("1")->TheBus, &bus);
  EXPECT_EQ(target.BLCount(false), 1);

  TBus empty;
  EXPECT_TRUE(bus.BLMove("1", &empty));
  EXPECT_EQ(bus.BLCount(false), 0);
  ASSERT_NE(empty.BLFind("1"), nullptr);
  EXPECT_EQ(empty.BLFind("1")->TheBus, &empty);
  EXPECT_FALSE(empty.BLMove("1", nullptr)) << "without a target the load is freed";
  EXPECT_EQ(empty.BusLoad, nullptr);
}

TEST_F(BusDevices, NewLoadsTakeTheBusGroupsAndAFreeID) {
  bus.BLSetMWCnst(0.25f);
  ASSERT_NE(bus.BusLoad, nullptr);
  EXPECT_EQ(bus.BusLoad->fID, "1 ");
  EXPECT_FLOAT_EQ(bus.BusLoad->fsmw, 0.25f);
  bus.BLSetMVRCnst(0.1f);
  EXPECT_FLOAT_EQ(bus.BusLoad->fsmvr, 0.1f) << "an existing first load takes the value";
  EXPECT_EQ(bus.BLCount(false), 1);

  TBusLoad* eq = bus.BuildEquivalentLoadAtBus("1", 0.3f, 0.2f);
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->fID, " 2");
  EXPECT_EQ(eq->fstatus, 1);
  EXPECT_EQ(eq->PRIVATE_ShuntObjectAreanum, 3);
  EXPECT_EQ(eq->PRIVATE_ShuntObjectZonenum, 4);
  EXPECT_FLOAT_EQ(eq->fsmw, 0.3f);
  EXPECT_FLOAT_EQ(eq->fsmvr, 0.2f);
  EXPECT_FLOAT_EQ(eq->fmwscale, 1.0f);
}

TEST_F(BusDevices, PercentOfNominalLoadIsReportedAndTakenAway) {
  TBusLoad* a = bus.BLAdd(new TBusLoad(&bus, "1", 1, 4, 8, 12, 16, 20, 24), false);
  TBusLoad* off = bus.BLAdd(new TBusLoad(&bus, "2", 0, 4, 0, 0, 0, 0, 0), false);
  float p[3], q[3];
  bus.BLGetPercentNominalLoad(25, p[0], p[1], p[2], q[0], q[1], q[2], true, false, false);
  const float wantP[] = {2, 3, 5}, wantQ[] = {2, 4, 6};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(p[k], wantP[k]) << k;
    EXPECT_FLOAT_EQ(q[k], wantQ[k]) << k;
  }
  EXPECT_FLOAT_EQ(a->fsmw, 3);
  EXPECT_FLOAT_EQ(a->fimw, 9);
  EXPECT_FLOAT_EQ(a->fzmw, 15);
  EXPECT_FLOAT_EQ(a->fsmvr, 8) << "Mvar parts untouched";
  EXPECT_FLOAT_EQ(off->fsmw, 3);

  bus.BLGetPercentNominalLoad(50, p[0], p[1], p[2], q[0], q[1], q[2], false, false, true);
  EXPECT_FLOAT_EQ(p[0], 1.5f) << "only the online load counts";
}

TEST_F(BusDevices, ContingencyShuntValueOnABusWithoutShuntsBecomesImpedanceLoad) {
  bus.CTGSetSwitchedShuntNomValue(0.5f, 0.1f, true);
  ASSERT_NE(bus.BusLoad, nullptr);
  EXPECT_EQ(bus.BusLoad->fID, "1 ");
  EXPECT_FLOAT_EQ(bus.BusLoad->fzmvr, 0.5f);
  EXPECT_FLOAT_EQ(bus.BusLoad->fzmw, 0.1f);
  EXPECT_FLOAT_EQ(bus.BusLoad->fsmw, 0);
  EXPECT_TRUE(bus.BusLoad->CreatedByCTG_CanBeDeletedDuringSystemRestore);
}

TEST_F(BusDevices, ShuntLookupsAndFreeIDs) {
  EXPECT_EQ(bus.SShuntFindAllowDefault(""), nullptr);
  EXPECT_EQ(bus.SSNextID(" 1", ""), " 1");
  TSwitchedSHunt* one = AddShunt(" 1", 0.2f);
  AddShunt(" Z", -0.1f);
  const struct {
    const char* id;
    TSwitchedSHunt* want;
  } finds[] = {{"", one}, {" ", one}, {"  ", one}, {"1", one}, {"z", bus.GetSwitchedShuntAtPos(1)}, {"Q", nullptr}};
  for (const auto& c : finds) EXPECT_EQ(bus.SShuntFindAllowDefault(c.id), c.want) << "'" << c.id << "'";
  EXPECT_EQ(bus.SSNextID(" 1", ""), "11");
  EXPECT_EQ(bus.SSNextID("7", ""), "7");
  EXPECT_EQ(bus.SSNextIDFromStartingID("Z"), "11");
  EXPECT_EQ(bus.SSNextIDFromStartingID("5"), "5");
  EXPECT_EQ(bus.GetSwitchedShuntAtPos(2), nullptr);
  EXPECT_EQ(bus.GetSwitchedShuntAtPos(-1), nullptr);

  double mw = 0, mvar = 0;
  bus.ShuntGetAllShunts(mw, mvar, true);
  EXPECT_NEAR(mvar, 0.1, 1e-7);
  EXPECT_NEAR(bus.TotalSwitchedShuntValue(ptS, true, true, false), 0.3, 1e-7);

  EXPECT_TRUE(bus.SShuntDelete("1"));
  EXPECT_FALSE(bus.SShuntDelete("1"));
  EXPECT_EQ(bus.NumSwitchedShunts(), 1);
}

TEST_F(BusDevices, FixedShuntValuesAndTheAdmittanceDiagonal) {
  bus.fbcap = 0.00005f;
  EXPECT_FALSE(bus.HasShunts());
  bus.fbcap = 0.3f;
  bus.fg = 0.4f;
  EXPECT_TRUE(bus.HasShunts());
  bus.fvolt = 0.9;
  const struct {
    TPowerType kind;
    bool nominal;
    double want;
  } cases[] = {{ptP, true, 0.4}, {ptQ, true, 0.3}, {ptS, true, 0.5}, {ptP, false, 0.81 * 0.4},
               {ptQ, false, 0.81 * 0.3}, {ptS, false, 0.81 * 0.5}, {ptLODF, true, 0}};
  for (const auto& c : cases) EXPECT_NEAR(bus.BusShunt(c.kind, c.nominal), c.want, 1e-6) << c.kind << c.nominal;
  bus.fstatus = 0;
  EXPECT_EQ(bus.BusShunt(ptQ, false), 0) << "a dead bus carries no actual shunt";
  EXPECT_NEAR(bus.BusShunt(ptQ, true), 0.3, 1e-6);

  TYBusStorage y;
  y.Reset(2);
  ybspnt dg = nullptr, prev = nullptr;
  y.FindOrInsert(2, 2, dg, prev);
  y.YbsDg[2] = dg;
  dg->B = 5;
  dg->G = 1;
  bus.ChangeShunts(2, y, true, 0.5f, 0.1f);
  EXPECT_NEAR(dg->B, 5 - 0.2, 1e-6);
  EXPECT_NEAR(dg->G, 1 + 0.1, 1e-6);
  EXPECT_FLOAT_EQ(bus.fbcap, 0.1f);
  bus.ChangeShunts(2, y, false, 0.5f, 0.7f);
  EXPECT_NEAR(dg->B, 4.8, 1e-6) << "an unbuilt matrix is left alone";
  bus.ChangeShunts(9, y, true, 0.5f, 0.7f);  // no such row: only the values change
  EXPECT_FLOAT_EQ(bus.fbcap, 0.7f);
}

TEST_F(BusDevices, EachFlagOwnsOneBit) {
  using TGet = bool (*)(TBus&);
  using TSet = void (*)(TBus&, bool);
  const struct {
    const char* name;
    TGet get;
    TSet set;
    std::uint8_t TBus::*byte;
    int bit;
  } flags[] = {
      {"Modified", [](TBus& b) { return b.Modified(); }, [](TBus& b, bool v) { b.ModifiedSet(v); }, &TBus::BooByte, 1},
      {"GenerDyn", [](TBus& b) { return b.GenerDyn(); }, [](TBus& b, bool v) { b.GenerDynSet(v); }, &TBus::BooByte, 2},
      {"TempEquiv", [](TBus& b) { return b.TempEquiv(); }, [](TBus& b, bool v) { b.TempEquivSet(v); }, &TBus::BooByte, 3},
      {"RegGenViability", [](TBus& b) { return b.RegGenViabilityCheck(); },
       [](TBus& b, bool v) { b.RegGenViabilityCheckSet(v); }, &TBus::BooByte, 4},
      {"Viable", [](TBus& b) { return b.IsViableRemoteRegulator(); },
       [](TBus& b, bool v) { b.IsViableRemoteRegulatorSet(v); }, &TBus::BooByte, 5},
      {"Equiv", [](TBus& b) { return b.Equiv(); }, [](TBus& b, bool v) { b.SetEquiv(v); }, &TBus::BooByte, 6},
      {"ScaleMe", [](TBus& b) { return b.ScaleMe(); }, [](TBus& b, bool v) { b.SetScaleMe(v); }, &TBus::BooByte, 7},
      {"Drawn", [](TBus& b) { return b.Drawn(); }, [](TBus& b, bool v) { b.SetDrawn(v); }, &TBus::BooByte, 8},
      {"UnlimMVAR", [](TBus& b) { return b.UnlimMVAR(); }, [](TBus& b, bool v) { b.SetUnlimMVAR(v); }, &TBus::fOPFByteB, 3},
      {"VoltLP", [](TBus& b) { return b.VoltLPOPFUnenforceable(); },
       [](TBus& b, bool v) { b.SetVoltLPOPFUnenforceable(v); }, &TBus::fOPFByteB, 4},
      {"areaslack", [](TBus& b) { return b.areaslack(); }, [](TBus& b, bool v) { b.Setareaslack(v); }, &TBus::fOPFByteB, 7},
      {"StarBus", [](TBus& b) { return b.IsStarBus(); }, [](TBus& b, bool v) { b.setIsStarBus(v); }, &TBus::fOPFByteB, 8},
      {"DeviceLimits", [](TBus& b) { return b.GetUseDeviceVoltageLimits(); },
       [](TBus& b, bool v) { b.SetUseDeviceVoltageLimits(v); }, &TBus::BooByteC, 1},
      {"AngleRef", [](TBus& b) { return b.IsAngleReference(); }, [](TBus& b, bool v) { b.SetAsAngleReference(v); },
       &TBus::BooByteC, 2},
      {"JustChanged", [](TBus& b) { return b.GetBusStatusJustChanged(); },
       [](TBus& b, bool v) { b.SetBusStatusJustChanged(v); }, &TBus::BooByteC, 3},
      {"AuxVoltage", [](TBus& b) { return b.BusVoltagePhasorUpdatedOnReadAux(); },
       [](TBus& b, bool v) { b.BusVoltagePhasorUpdatedOnReadAuxSet(v); }, &TBus::BooByteC, 4},
      {"InheritBlock", [](TBus& b) { return b.GetDataMaintainerInheritBlock(); },
       [](TBus& b, bool v) { b.SetDataMaintainerInheritBlock(v); }, &TBus::BooByteC, 5},
      {"MWCostValid", [](TBus& b) { return b.GetHasValidMWMarginalCost(); },
       [](TBus& b, bool v) { b.SetHasValidMWMarginalCost(v); }, &TBus::fOPFByteA, 1},
      {"MvarCostValid", [](TBus& b) { return b.GetHasValidMvarMarginalCost(); },
       [](TBus& b, bool v) { b.SetHasValidMvarMarginalCost(v); }, &TBus::fOPFByteA, 2},
  };
  for (const auto& f : flags) {
    TBus b;
    b.*f.byte = 0;
    f.set(b, true);
    EXPECT_TRUE(f.get(b)) << f.name;
    EXPECT_EQ(b.*f.byte, 1u << (f.bit - 1)) << f.name;
    b.*f.byte = 0xFF;
    f.set(b, false);
    EXPECT_FALSE(f.get(b)) << f.name;
    EXPECT_EQ(b.*f.byte, 0xFF & ~(1u << (f.bit - 1))) << f.name;
  }
  TBus slack;
  slack.SetToSlack();
  EXPECT_TRUE(slack.IsViableRemoteRegulator()) << "a slack bus is always viable";
  TBus zero;
  zero.fvolt = 0;
  zero.BusVoltagePhasorUpdatedOnReadAuxSet(true);
  EXPECT_FALSE(zero.BusVoltagePhasorUpdatedOnReadAux()) << "a zero magnitude was set by no file";
}

TEST_F(BusDevices, VoltageBindingTextsAndTwoBitValue) {
  const struct {
    const char* text;
    std::uint8_t want;
  } cases[] = {{"high", 1}, {"Low Lim", 2}, {"no", 0}, {"x", 0}, {"", 0}, {"H", 1}, {"xyz", 1}};
  for (const auto& c : cases) {
    bus.SetVoltBindingFromString(c.text);
    EXPECT_EQ(bus.VoltBinding(), c.want) << c.text;
  }
  bus.fOPFByteB = 0xFF;
  bus.SetVoltBinding(2);
  EXPECT_EQ(bus.fOPFByteB, 0xEF) << "only bits 5 and 6 change";
  bus.fstatus = 0;
  EXPECT_EQ(bus.VoltBinding(), 0) << "a disconnected bus binds nothing";
  const char* const texts[] = {"No", "High Lim", "Low Lim", ""};
  for (std::uint8_t v = 0; v < 4; ++v) EXPECT_EQ(TBus::VoltBindingString(v), texts[v]);
}

TEST_F(BusDevices, ZeroImpedanceFellowsTakeTheMagnitudeAndKeepTheirAngle) {
  TBus other;
  other.SetVoltP(1.0, 0.5);
  bus.ZBRBus_MyFellowsList->push_back(&other);
  bus.ZBRBusListSetVolt(0.95, 0.1);
  EXPECT_DOUBLE_EQ(other.fvolt, 0.95);
  EXPECT_DOUBLE_EQ(other.fangle, 0.5);
  EXPECT_NEAR(other.fe, 0.95 * std::cos(0.5), 1e-12);
}
