// The irregular fields of bus groups and areas: load scales, the equivalence text, reserve
// shares, bus-number and nominal-kV summaries, refusals that still report success.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/options/SolutionOptions.h"

TEST(BusGroupFields, AreaAndZoneRowsAreNotOfferedByOtherGroups) {
  const TSGFieldType shared[] = {ksfield::BGDisplayFilter, ksfield::SchedValue, ksfield::BGEquiv,
                                 ksfield::OPFBGOReserveEnforce, ksfield::OPFBGSpinPercentValue};
  for (TSGFieldType f : shared) {
    EXPECT_NE(TArea::ClassObject.FindFieldRow(f), nullptr) << f;
    EXPECT_NE(TZone::ClassObject.FindFieldRow(f), nullptr) << f;
    EXPECT_EQ(TSubstation::ClassObject.FindFieldRow(f), nullptr) << f;
    EXPECT_EQ(TBalancingAuthority::ClassObject.FindFieldRow(f), nullptr) << f;
  }
  // Every group kind has the totals.
  EXPECT_NE(TSubstation::ClassObject.FindFieldRow(ksfield::BGGenMW), nullptr);
}

TEST(BusGroupFields, LoadScalesByLocation) {
  struct Case {
    std::int32_t loc;
    const char* text;
    float mw, mvar;
  };
  const Case cases[] = {
      {0, "1.05N", 1.05f, 1.0f},  // the letters N and D are dropped
      {1, "0.8d", 1.0f, 0.8f},
      {2, "0.9", 0.9f, 0.9f},     // the MVA scale sets both
      {3, "2", 1.0f, 1.0f},       // no such location: nothing changes
      {0, "junk", 1.0f, 1.0f},    // unreadable: the present value stays
  };
  for (const Case& c : cases) {
    TZone z;
    EXPECT_EQ(z.PutData(ksfield::SchedValue, c.text, "", c.loc), c.loc <= 2) << c.text;
    EXPECT_FLOAT_EQ(z.fmwscale, c.mw) << c.text;
    EXPECT_FLOAT_EQ(z.fmvrscale, c.mvar) << c.text;
  }
  TArea a;
  a.fmwscale = 1.25f;
  a.fmvrscale = 0.5f;
  EXPECT_EQ(a.SGGetField(ksfield::SchedValue, 2, 0, 2), "1.25");  // MVA reads the MW scale
  EXPECT_EQ(a.SGGetField(ksfield::SchedValue, 1, 0, 2), "0.50");
}

TEST(BusGroupFields, EquivalenceTextTakesFirstLetter) {
  TArea a;
  EXPECT_EQ(a.SGGetField(ksfield::BGEquiv, 0, 0, 0), "Study");
  EXPECT_TRUE(a.PutData(ksfield::BGEquiv, "  external", "", 0));
  EXPECT_TRUE(a.fEquiv);
  EXPECT_TRUE(a.PutData(ksfield::BGEquiv, "x", "", 0));  // no meaning: unchanged, still handled
  EXPECT_TRUE(a.fEquiv);
  EXPECT_EQ(a.SGGetField(ksfield::BGEquiv, 0, 0, 0), "External");
  EXPECT_TRUE(a.PutData(ksfield::BGEquiv, "study", "", 0));
  EXPECT_FALSE(a.fEquiv);
}

TEST(BusGroupFields, SpinningShareIsAPercentage) {
  TZone z;
  EXPECT_EQ(z.SGGetField(ksfield::OPFBGSpinPercentValue, 0, 0, 1), "40.0");  // default share 0.4
  EXPECT_TRUE(z.PutData(ksfield::OPFBGSpinPercentValue, "25", "", 0));
  ASSERT_NE(z.OPFReserveConstraint, nullptr);
  EXPECT_FLOAT_EQ(z.OPFReserveConstraint->OPFSpinPercentValue, 0.25f);
  z.PutData(ksfield::OPFBGSpinPercentValue, "abc", "", 0);
  EXPECT_FLOAT_EQ(z.OPFReserveConstraint->OPFSpinPercentValue, 0.25f);
  EXPECT_TRUE(z.PutData(ksfield::OPFBGRReserveEnforce, "YES", "", 0));
  EXPECT_TRUE(z.OPFReserveConstraint->OPFRReserveRequirementEnforce);
}

TEST(BusGroupFields, BusNumbersAndNominalKVRange) {
  auto ps = std::make_unique<TPowerSystem>("kv");
  TCaseBuilder b(*ps);
  b.Bus(7, "A", 138, 1).Bus(3, "B", 69, 1).Bus(5, "C", 138, 1).Bus(9, "D", 138, 2);
  TArea* one = ps->FindArea(1);
  TArea* two = ps->FindArea(2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->SGGetField(ksfield::BGMinBusNum, 0, 0, 0), "3");
  EXPECT_EQ(one->SGGetField(ksfield::BGMaxBusNum, 0, 0, 0), "7");
  EXPECT_EQ(one->SGGetField(ksfield::BGNominalkvRange, 0, 0, 0), "69 to 138");  // smallest first
  EXPECT_EQ(two->SGGetField(ksfield::BGNominalkvRange, 0, 0, 0), "138 (only)");
  TArea empty;
  EXPECT_EQ(empty.minbusnum(), 0);
  EXPECT_EQ(empty.maxbusnum(), 0);
  EXPECT_EQ(empty.SGGetField(ksfield::BGNominalkvRange, 0, 0, 0), "");
}

TEST(BusGroupFields, TotalsAreBlankWithoutDevices) {
  TSubstation s;
  EXPECT_EQ(s.SGGetField(ksfield::BGGenMW, 0, 0, 1), "");
  EXPECT_EQ(s.SGGetField(ksfield::BGLoadMW, 0, 0, 1), "");
  bool valid = true;
  EXPECT_EQ(s.SGGetValue(ksfield::BGGenMW, 0, otPresent, valid), 0);
}

TEST(AreaFields, IrregularWrites) {
  auto ps = std::make_unique<TPowerSystem>("area");
  TCaseBuilder b(*ps);
  b.Bus(1, "A", 138, 4);
  TArea* a = ps->FindArea(4);
  ASSERT_NE(a, nullptr);
  a->fname = "North";
  ps->fCaseModified = false;

  EXPECT_TRUE(a->PutData(ksfield::EnforceGenMWLimits, "YES", "", 0));
  EXPECT_EQ(a->fAreaEnforceGenMW, 2);
  EXPECT_EQ(a->SGGetField(ksfield::EnforceGenMWLimits, 0, 0, 0), "YES");
  EXPECT_TRUE(ps->fCaseModified);
  EXPECT_TRUE(a->PutData(ksfield::EnforceGenMWLimits, "no", "", 0));
  EXPECT_EQ(a->fAreaEnforceGenMW, 0);

  a->PutData(ksfield::AreaInjGrpSlackPowerFactor, "1.5", "", 0);  // outside [0, 1]: refused
  EXPECT_FLOAT_EQ(a->fIGAreaSlackPowerFactorOpt, 1.0f);
  a->PutData(ksfield::AreaInjGrpSlackPowerFactor, "0.95", "", 0);
  EXPECT_FLOAT_EQ(a->fIGAreaSlackPowerFactorOpt, 0.95f);

  a->PutData(ksfield::AreaName, "   ", "", 0);  // a blank name is ignored
  EXPECT_EQ(a->fname, "North");
  a->PutData(ksfield::AreaName, "  South ", "", 0);
  EXPECT_EQ(a->fname, "South");

  a->fGICMinDegrees = -360;
  bool valid = true;
  a->SGGetValue(ksfield::GICMinDegrees, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(a->SGGetField(ksfield::GICMinDegrees, 0, 0, 1), "");
}

TEST(SubstationFields, TopologyByFirstLetter) {
  struct Case {
    const char* text;
    TSubTopologyType type;
  };
  const Case cases[] = {{"ring", sttRingBus},        {"Single", sttSingleBus}, {"sx", sttSectionalizedBus},
                        {"x", sttSectionalizedBus},  {"", sttSectionalizedBus}, {"b", sttBreakerAndAHalf},
                        {"Main", sttMainTransfer},   {"u", sttUndefined}};
  TSubstation s;
  for (const Case& c : cases) {  // in order: unreadable texts keep the previous type
    EXPECT_TRUE(s.PutData(ksfield::TopologyType, c.text, "", 0)) << c.text;
    EXPECT_EQ(s.fTopologyType, c.type) << c.text;
  }
  s.fTopologyType = sttSectionalizedBus;
  s.ToggleToNext(ksfield::TopologyType, 0);
  EXPECT_EQ(s.fTopologyType, sttUndefined);
}

TEST(SubstationFields, PositionBlanksMakeItUnknown) {
  TSubstation s;
  EXPECT_TRUE(s.PutData(ksfield::Latitude, "45.5", "", 0));
  EXPECT_DOUBLE_EQ(s.flatitude, 45.5);
  EXPECT_NE(s.SGGetField(ksfield::LatitudeString, 0, 0, 0), "");
  s.PutData(ksfield::Latitude, "abc", "", 0);  // not a number: the value stays
  EXPECT_DOUBLE_EQ(s.flatitude, 45.5);
  EXPECT_TRUE(s.PutData(ksfield::Latitude, "", "", 0));
  EXPECT_DOUBLE_EQ(s.flatitude, 100);
  bool valid = true;
  s.SGGetValue(ksfield::Latitude, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(s.SGGetField(ksfield::LatitudeString, 0, 0, 0), "");
  s.PutData(ksfield::SubID, "   ", "", 0);
  EXPECT_EQ(s.fSubID, "");
  s.PutData(ksfield::SubID, " A1", "", 0);  // kept as written
  EXPECT_EQ(s.fSubID, " A1");
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TSubstation::ClassObject.SGGetFieldAvail(ksfield::BGIntMW, 0, maxLoc, nullptr), "");
  EXPECT_EQ(TSubstation::ClassObject.SGGetFieldAvail(ksfield::BGScale, 0, maxLoc, nullptr), "");
}

TEST(SuperAreaFields, ControlStatusLambdaAndMembers) {
  struct Case {
    const char* text;
    TAreaControl status;
  };
  const Case cases[] = {{"op", acOPF}, {"off", acNoControl}, {"x", acNoControl},
                        {" ed", acED}, {"", acED},           {"Part", acPFactor}, {"area", acASlack}};
  TSuperArea s;
  for (const Case& c : cases) {  // in order: unreadable texts keep the previous status
    EXPECT_TRUE(s.PutData(ksfield::BGAGC, c.text, "", 0)) << c.text;
    EXPECT_EQ(s.ControlStatus, c.status) << c.text;
  }
  s.PutData(ksfield::BGAGC, "yes", "", 1);
  EXPECT_TRUE(s.fUseAreaPartFactors);

  s.ControlStatus = acNoControl;
  EXPECT_EQ(s.SGGetField(ksfield::BGLambda, 0, 0, 1), "Off ED");
  const float oldBase = TTavSolutionDefaults::Live.PerUnitBase;
  TTavSolutionDefaults::Live.PerUnitBase = 100;
  s.ControlStatus = acED;
  EXPECT_TRUE(s.PutData(ksfield::BGLambda, "25", "", 0));
  EXPECT_EQ(s.SGGetField(ksfield::BGLambda, 0, 0, 1), "25.0");  // reads back what was entered
  EXPECT_FLOAT_EQ(s.lambda, 2500.0f);                            // kept per unit of the MVA base
  TTavSolutionDefaults::Live.PerUnitBase = oldBase;

  s.PutData(ksfield::AreaLPUnenforceable, "y", "", 0);
  EXPECT_TRUE(s.fLPUnenforceableMW);
  s.PutData(ksfield::AreaLPUnenforceable, "", "", 0);
  EXPECT_FALSE(s.fLPUnenforceableMW);

  TArea a;
  s.AddArea(&a, 2, false, false);
  EXPECT_TRUE(s.PutData(ksfield::SAScale, "YES", "", 0));
  EXPECT_TRUE(a.fScaleMe);  // members follow
  TSuperAreaArea* m = s.GetSuperAreaArea(0);
  ASSERT_NE(m, nullptr);
  m->PutData(ksfield::GenParFac, "3.5", "", 0);
  EXPECT_FLOAT_EQ(m->AreaParFac, 3.5f);
  TSuperAreaArea orphan;
  bool valid = true;
  orphan.SGGetValue(ksfield::AreaNum, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  s.ClearAreas(false);
}

TEST(GroupKeysAndFormats, KeysAndFileFormatFieldsOfTheKinds) {
  struct Case {
    const TKsObjectClassInfo* cls;
    TSGFieldType key;
    int secondaryCount;
    TSGFieldType secondary;
    int formatCount;
    TSGFieldType last;
    std::int32_t lastLoc;
  };
  const Case cases[] = {
      {&TArea::ClassObject, ksfield::AreaNum, 1, ksfield::AreaName, 26, ksfield::MargCostReference, 1},
      {&TZone::ClassObject, ksfield::ZoneNum, 1, ksfield::ZoneName, 3, ksfield::DCLossMultiplier, 0},
      {&TSuperArea::ClassObject, ksfield::SAName, 0, 0, 12, ksfield::MargCostReference, 1},
      {&TSubstation::ClassObject, ksfield::SubNum, 1, ksfield::SubName, 8, ksfield::Datum, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls->objectName());
    int count = 0;
    const auto keys = c.cls->getKeyFields(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(keys[0].TheField, c.key);
    const auto secondary = c.cls->getKeyFieldsSecondary(count);
    ASSERT_EQ(count, c.secondaryCount);
    if (count > 0) {
      EXPECT_EQ(secondary[0].TheField, c.secondary);
    }
    TSGFieldList fields;
    c.cls->addFileFormatFields(fields);
    ASSERT_EQ(fields.Count(), c.formatCount);
    EXPECT_EQ(fields.item(0)->TheField, c.key);
    EXPECT_EQ(fields.item(c.formatCount - 1)->TheField, c.last);
    EXPECT_EQ(fields.item(c.formatCount - 1)->busloc, c.lastLoc);
  }
  TSGFieldList area;
  TArea::ClassObject.addFileFormatFields(area);
  EXPECT_EQ(area.item(7)->TheField, ksfield::ConvergenceTol);  // AGCTolerance: width 8, 4 decimals
  EXPECT_EQ(area.item(7)->digits, 8);
  EXPECT_EQ(area.item(7)->rod, 4);
  EXPECT_EQ(area.item(10)->digits, 12);  // ExportMWUnspecified
}

TEST(BusGroupLists, DevicesOfMemberBusesOnCase30) {
  auto ps = MakeCase30();
  struct Case {
    TBusGroup* group;
    std::size_t gens, loads, shunts;
    std::int32_t minBus, maxBus;
  };
  const Case cases[] = {
      {ps->FindArea(1), 4, 7, 1, 1, 10}, {ps->FindArea(2), 2, 8, 0, 11, 20}, {ps->FindArea(3), 0, 6, 1, 21, 30},
      {ps->FindZone(1), 5, 7, 1, 1, 28}, {ps->FindZone(2), 1, 14, 1, 12, 30},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.group, nullptr);
    SCOPED_TRACE(c.group->fname);
    std::vector<TGen*> gens;
    c.group->BGGetListOfGens(gens, false, false);
    EXPECT_EQ(gens.size(), c.gens);
    std::vector<TBusLoad*> loads;
    c.group->BGGetListOfLoads(loads);
    EXPECT_EQ(loads.size(), c.loads);
    std::vector<TSwitchedSHunt*> shunts;
    c.group->BGGetListOfShunts(shunts, true);
    EXPECT_EQ(shunts.size(), c.shunts);
    EXPECT_EQ(c.group->minbusnum(), c.minBus);
    EXPECT_EQ(c.group->maxbusnum(), c.maxBus);
    EXPECT_EQ(c.group->NDeadBuses(), 0);
  }
  ps->PSFindBus(3)->fstatus = 0;
  EXPECT_EQ(ps->FindArea(1)->SGGetField(ksfield::sgBGNDeadBus, 0, 0, 0), "1");
  EXPECT_TRUE(ps->FindArea(1)->BGBusEnergized());
  EXPECT_EQ(ps->FindArea(1)->NumberOfBuses(false), 10);
  TArea empty;
  EXPECT_FALSE(empty.BGBusEnergized());
}

TEST(BusGroupLists, DeviceAssignedElsewhereLeavesItsBusGroup) {
  auto ps = MakeCase30();
  TArea* one = ps->FindArea(1);
  TArea* two = ps->FindArea(2);
  TGen* gen = ps->FindGen(5, "1");
  ASSERT_NE(gen, nullptr);
  gen->PRIVATE_ShuntObjectArea = two;  // its bus stays in area 1
  std::vector<TGen*> gens;
  one->BGGetListOfGens(gens, false, false);
  EXPECT_EQ(std::count(gens.begin(), gens.end(), gen), 0);
  EXPECT_EQ(gens.size(), 3u);
  // A substation takes every device at its buses.
  TSubstation sub;
  sub.AddBus(gen->TheBus);
  sub.BGGetListOfGens(gens, false, false);
  EXPECT_EQ(gens, std::vector<TGen*>{gen});
  // A frozen list answers as it was.
  one->SetBGGens(false, false);
  one->ReturnBGGensWithoutUpdating = true;
  gen->PRIVATE_ShuntObjectArea = nullptr;
  one->SetBGGens(false, false);
  EXPECT_EQ(one->BGGens.size(), 3u);
  one->ReturnBGGensWithoutUpdating = false;
  EXPECT_TRUE(one->HasGeneration(false, false));
  EXPECT_EQ(one->BGGens.size(), 4u);
  sub.DestroyBusesLinkedList();
}

TEST(BusGroupTotals, GenerationCountsConnectedBusesAndEmptyGroupsBalanceToZero) {
  auto ps = MakeCase30();
  TArea* one = ps->FindArea(1);
  one->SetBGGens(false, false);
  ASSERT_EQ(one->BGGens.size(), 4u);
  float expected = 0;
  for (TGen* g : one->BGGens) {
    g->mvr = 0.25f;
    expected += 0.25f;
  }
  EXPECT_FLOAT_EQ(one->Generation(ptQ, false), expected);
  one->BGGens.front()->TheBus->fstatus = 0;  // a dead bus's generator does not count
  EXPECT_FLOAT_EQ(one->Generation(ptQ, false), expected - 0.25f);
  TArea empty;
  for (TPowerType t : {ptP, ptQ, ptS}) {
    EXPECT_EQ(empty.TotalLoad(t, true), 0);
    EXPECT_EQ(empty.Generation(t, true), 0);
    EXPECT_EQ(empty.Losses(t, false), 0);
  }
}

TEST(AreaKeysAndLinks, RenumberingReachesEveryMemberDevice) {
  auto ps = MakeCase30();
  TArea* one = ps->FindArea(1);
  TGen* gen = ps->FindGen(5, "1");
  ASSERT_NE(gen, nullptr);
  gen->TheBus->fstatus = 0;  // de-energised buses and their devices are renumbered too
  one->ChangeBusGroupReferenceForAllObjects(7);
  EXPECT_EQ(gen->PRIVATE_ShuntObjectAreanum, 7);
  EXPECT_EQ(gen->TheBus->fareanum, 7);
  EXPECT_EQ(ps->PSFindBus(10)->fareanum, 7);
  EXPECT_EQ(ps->PSFindBus(11)->fareanum, 2);  // another area's bus keeps its number
  TZone* hv = ps->FindZone(1);
  hv->ChangeBusGroupReferenceForAllObjects(9);
  EXPECT_EQ(ps->PSFindBus(28)->fzonenum, 9);
  EXPECT_EQ(gen->PRIVATE_ShuntObjectZonenum, 9);

  struct Case {
    std::uint8_t config;
    const char* text;
  };
  const Case cases[] = {{0, "Case Default"}, {1, "Delta"}, {2, "GWye"}, {3, "Wye"}, {4, "Case Default"}};
  for (const Case& c : cases) EXPECT_EQ(TArea::getXFDefaultString(c.config), c.text);
}

TEST(AreaKeysAndLinks, UnitCommitmentParent) {
  TArea a;
  TSuperArea s;
  a.SuperArea = &s;  // a super area off control leaves the area its own parent
  EXPECT_EQ(a.UCParent(), &a);
  a.SetUCIncludeAreaSA(false);
  EXPECT_FALSE(a.fUCInclude);
  EXPECT_TRUE(s.fUCInclude);
  s.ControlStatus = acED;
  EXPECT_EQ(a.UCParent(), &s);
  a.SetUCIncludeAreaSA(false);
  EXPECT_FALSE(s.fUCInclude);
  a.fUCInclude = true;
  EXPECT_FALSE(a.GetUCIncludeAreaSA());
  a.SuperArea = nullptr;
}
