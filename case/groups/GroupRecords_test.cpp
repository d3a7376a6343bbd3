// Case-file records of the bus groups: written at a version, read back, written again to the
// same bytes; every cut-short record fails cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case/elements/Bus.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/Substation.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
template <class T>
std::string StoreBytes(const T& obj, std::int32_t version) {
  TMemoryStream s;
  TKsRecordWriter w(s, version);
  obj.Store(w);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// Reads bytes with make(reader); checks that the whole record was read.
template <class T>
std::unique_ptr<T> LoadBytes(const std::string& bytes, std::int32_t version,
                             const std::function<std::unique_ptr<T>(TKsRecordReader&)>& make) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsRecordReader r(s, version);
  auto obj = make(r);
  EXPECT_EQ(r.Remaining(), 0) << "version " << version;
  return obj;
}

// Every proper prefix of a record raises the reader's error rather than reading past it.
template <class T>
void ExpectEveryTruncationFails(const std::string& bytes, std::int32_t version,
                                const std::function<std::unique_ptr<T>(TKsRecordReader&)>& make) {
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(n));
    s.SetPosition(0);
    TKsRecordReader r(s, version);
    EXPECT_THROW(make(r), EReadError) << "version " << version << ", cut at " << n;
  }
}

// Versions on both sides of the gates of the group records.
constexpr std::int32_t kVersions[] = {7, 9, 16, 17, 53, 57, 58, 64, 107, 108, 181, 185, 189, 190,
                                      197, 198, 264, 265, 318, 345, 398, 399, 478, 479, 483};

void FillReserves(TOPFReserveMarketConstraint& c) {
  c.ScheduledOPFOReserveMW = 0.25f;
  c.OPFOReserveRequirementEnforce = true;
  c.OPFOReserveRequirementBids = {{0.1f, 20}, {0.3f, 45.5f}};
  c.OPFCReserveRequirementBids = {{0.2f, 10}};
  c.OPFSpinPercentValue = 0.5f;
  c.OPFSpinPercentCost = 250;
}
}  // namespace

TEST(GroupRecords, ZoneRoundTripsAtEveryVersion) {
  TZone zone(42, "North", nullptr);
  zone.fmwscale = 1.5f;
  zone.fReportLimits = false;
  zone.fReportLimMinKV = 69;
  zone.fReportLimMaxKV = 345;
  zone.fUCInclude = false;
  zone.TSFeederMVABase = 12;
  FillReserves(*zone.OPFReserveConstraint);
  const std::function<std::unique_ptr<TZone>(TKsRecordReader&)> make = [](TKsRecordReader& r) {
    return std::make_unique<TZone>(r, nullptr);
  };
  for (std::int32_t v : kVersions) {
    const std::string bytes = StoreBytes(zone, v);
    auto back = LoadBytes(bytes, v, make);
    EXPECT_EQ(back->fnum, 42) << v;
    EXPECT_EQ(back->fname, "North") << v;
    EXPECT_FLOAT_EQ(back->fmwscale, 1.5f) << v;
    EXPECT_EQ(back->fReportLimits, v < 9) << v;
    EXPECT_FLOAT_EQ(back->fReportLimMaxKV, v >= 9 ? 345.0f : 9999.0f) << v;
    EXPECT_EQ(back->fUCInclude, v < 108) << v;
    EXPECT_EQ(back->OPFReserveConstraint->OPFOReserveRequirementEnforce, v >= 182) << v;
    EXPECT_EQ(back->OPFReserveConstraint->OPFCReserveRequirementBids.size(), v >= 189 ? 1u : 0u) << v;
    EXPECT_FLOAT_EQ(back->OPFReserveConstraint->OPFSpinPercentCost, v >= 190 ? 250.0f : 1000.0f) << v;
    EXPECT_FLOAT_EQ(back->TSFeederMVABase, v >= 479 ? 12.0f : 0.0f) << v;
    EXPECT_EQ(StoreBytes(*back, v), bytes) << v;
    ExpectEveryTruncationFails(bytes, v, make);
  }
}

TEST(GroupRecords, OldRecordsCutLongNamesAndKeepNegativeNumbers) {
  TZone zone(-7, "Northwestern", nullptr);
  const std::function<std::unique_ptr<TZone>(TKsRecordReader&)> make = [](TKsRecordReader& r) {
    return std::make_unique<TZone>(r, nullptr);
  };
  auto back = LoadBytes(StoreBytes(zone, 57), 57, make);
  EXPECT_EQ(back->fname, "Northwes");
  EXPECT_EQ(back->fnum, -7);
}

TEST(GroupRecords, AreaRoundTripsAtEveryVersion) {
  TArea area(7, "East", acED, nullptr, 0.5f, 0.02f, nullptr);
  area.fOPFBusVoltLim = true;
  area.fOPFDCLine = false;
  area.fGICIgnoreVolts = true;
  area.LossPercent = 0.03f;
  area.fCostOfEnergyAndLossesReferenceType = 3;
  area.fCostOfEnergyAndLossesReferenceString = "Bus 12";
  area.fIGAreaSlackIGName = "IG1";
  area.fOPFBusAngle = true;
  area.fCTGMakeUpGen = 0.75f;
  area.fGICMinTransKV = 115;
  FillReserves(*area.OPFReserveConstraint);
  const std::function<std::unique_ptr<TArea>(TKsRecordReader&)> make = [](TKsRecordReader& r) {
    std::int32_t slackNum = -1;
    auto a = std::make_unique<TArea>(r, slackNum, nullptr);
    EXPECT_EQ(slackNum, 0);
    return a;
  };
  for (std::int32_t v : kVersions) {
    const std::string bytes = StoreBytes(area, v);
    auto back = LoadBytes(bytes, v, make);
    EXPECT_EQ(back->fnum, 7) << v;
    EXPECT_EQ(back->fname, "East") << v;
    EXPECT_EQ(back->ControlStatus, v >= 8 ? acED : acNoControl) << v;
    EXPECT_FLOAT_EQ(back->LossPercent, v >= 10 ? 0.03f : -1.0f) << v;
    EXPECT_EQ(back->fOPFBusVoltLim, v >= 21) << v;
    EXPECT_EQ(back->fOPFDCLine, v < 26) << v;
    EXPECT_EQ(back->fCostOfEnergyAndLossesReferenceType, v >= 145 ? 3 : 0) << v;
    EXPECT_EQ(back->fIGAreaSlackIGName, v >= 163 ? "IG1" : "") << v;
    EXPECT_EQ(back->fOPFBusAngle, v >= 163) << v;
    EXPECT_FLOAT_EQ(back->fCTGMakeUpGen, v >= 9 ? 0.75f : 0.0f) << v;
    EXPECT_FLOAT_EQ(back->fGICMinTransKV, v >= 345 ? 115.0f : 100.0f) << v;
    if (v >= 145) {
      EXPECT_EQ(StoreBytes(*back, v), bytes) << v;
    }
    ExpectEveryTruncationFails(bytes, v, make);
  }
}

TEST(GroupRecords, AreaControlCodesOutsideTheTableMeanNoControl) {
  TArea area;
  for (auto [code, expected] : {std::pair<std::int16_t, TAreaControl>{5, acIGASlack}, {7, acNoControl},
                                {-1, acNoControl}, {1, acPFactor}}) {
    area.EncodeControlStatus(code);
    EXPECT_EQ(area.ControlStatus, expected) << code;
  }
  EXPECT_EQ(TArea::ClassControlStatusS(acIGASlack), "IG Slack");
  EXPECT_EQ(TArea::ClassControlStatusS(static_cast<TAreaControl>(9)), "");
}

TEST(GroupRecords, SuperAreaKeepsItsMembersThroughTheRecord) {
  TArea a1(1, "A1", acNoControl, nullptr, 0, 0, nullptr);
  TArea a2(70000, "A2", acNoControl, nullptr, 0, 0, nullptr);
  TSuperArea sa(acED, "Pool", nullptr);
  sa.AddArea(&a1, 0.25f, true, true);
  sa.AddArea(&a2, -1, true, true);
  sa.fUseAreaPartFactors = true;
  sa.LossPercent = 0.01f;
  const std::function<std::unique_ptr<TSuperArea>(TKsRecordReader&)> make = [](TKsRecordReader& r) {
    return std::make_unique<TSuperArea>(r, nullptr);
  };
  for (std::int32_t v : {21, 22, 42, 43, 185, 189, 267, 268, 398, 399, 483}) {
    const std::string bytes = StoreBytes(sa, v);
    auto back = LoadBytes(bytes, v, make);
    EXPECT_EQ(back->fname, "Pool") << v;
    EXPECT_EQ(back->ControlStatus, acED) << v;
    ASSERT_EQ(back->PendingAreas.size(), 2u) << v;
    EXPECT_EQ(back->PendingAreas[0].first, 1) << v;
    EXPECT_FLOAT_EQ(back->PendingAreas[0].second, v >= 43 ? 0.25f : -1.0f) << v;
    EXPECT_EQ(back->PendingAreas[1].first, v >= 399 ? 70000 : static_cast<std::int16_t>(70000)) << v;
    EXPECT_TRUE(back->fUseAreaPartFactors) << v;
    EXPECT_FLOAT_EQ(back->LossPercent, 0.01f) << v;
    if (v >= 43) {
      EXPECT_EQ(StoreBytes(*back, v), bytes) << v;
    }
    ExpectEveryTruncationFails(bytes, v, make);
  }
}

TEST(GroupMembership, SuperAreaMovesAreasAndClearsTheirReferences) {
  TArea a(1, "A", acNoControl, nullptr, 0, 0, nullptr);
  auto first = std::make_unique<TSuperArea>(acED, "First", nullptr);
  TSuperArea second(acNoControl, "Second", nullptr);
  first->AddArea(&a, 0.4f, true, true);
  EXPECT_EQ(a.SuperArea, first.get());
  EXPECT_EQ(a.SAControlStatus(), acED);
  EXPECT_FALSE(a.Controllable());
  second.AddArea(&a, -1, true, true);  // a move keeps the factor
  EXPECT_EQ(first->Count(), 0);
  EXPECT_FLOAT_EQ(second.GetAreaParFac(0), 0.4f);
  first->AddArea(&a, -1, false, true);
  first.reset();  // freeing a super area clears its areas' references
  EXPECT_EQ(a.SuperArea, nullptr);
  EXPECT_EQ(second.GetArea(5), nullptr);
  {
    TArea shortLived(2, "B", acNoControl, nullptr, 0, 0, nullptr);
    second.AddArea(&shortLived, 1, true, true);
    EXPECT_EQ(second.Count(), 2);
  }
  EXPECT_EQ(second.Count(), 1);  // a freed area leaves its super area
}

TEST(GroupMembership, BusListRunsNewestFirstAndRemovesOnce) {
  TBusGroup g(5, "  North ", nullptr);
  auto* a = reinterpret_cast<TBus*>(0x10);
  auto* b = reinterpret_cast<TBus*>(0x20);
  auto* c = reinterpret_cast<TBus*>(0x30);
  EXPECT_FALSE(g.RemoveBus(a));
  g.AddBus(a);
  g.AddBus(b);
  g.AddBus(c);
  std::vector<TBus*> list;
  g.BGGetListOfBuses(list, nullptr, true, false);
  EXPECT_EQ(list, (std::vector<TBus*>{c, b, a}));
  EXPECT_TRUE(g.RemoveBus(b));
  g.BGGetListOfBuses(list, nullptr, true, false);
  EXPECT_EQ(list, (std::vector<TBus*>{c, a}));
  EXPECT_TRUE(g.InBusGroup(a));
  EXPECT_FALSE(g.InBusGroup(b));
  EXPECT_EQ(g.NumberOfBuses(false), 2);
}

TEST(GroupIdentity, TextsOfNumberAndName) {
  TBusGroup g(5, "  North ", nullptr);
  EXPECT_EQ(g.whoAmI(idNumName, 4), "   5 (North)");
  EXPECT_EQ(g.whoAmI(idLabel, 0), "");
  TBusGroup east(12, "East", nullptr);
  EXPECT_EQ(east.NameNum(false), "East     (12)");
  EXPECT_EQ(east.NameNum(true), "12 (East)");
  TBusGroup nw(3, "Northwestern", nullptr);
  EXPECT_EQ(nw.NameNum(false), "Northwestern (3)");
  EXPECT_EQ(TBusGroup::ClassGetAUXIDString("a'b\"c\"", 1, true, "'"), "'a''b\"\"c\"\"'");
  EXPECT_EQ(TBusGroup::ClassGetAUXIDString("a'b\"c\"", 1, true, "\""), "\"a'b\"\"c\"\"\"");
  EXPECT_EQ(TBusGroup::ClassGetAUXIDString("x", 17, false, "'"), "17");
}

TEST(GroupRecords, SubstationRoundTripsWithPositionGICAndMembers) {
  TSubstation sub(12, "Sub A", "", nullptr);
  EXPECT_EQ(sub.fSubID, "Sub A");
  sub.flatitude = 45.5;
  sub.fdatum = "WGS84";
  sub.fGICGroundOhms = 0.2f;
  sub.fGICGeographicScalarCustom = 0.8f;
  sub.fGICGeographicRegionName = "Shield";
  sub.fAutoInserted = true;
  sub.PendingBusNumbers = {5, 7};
  const std::function<std::unique_ptr<TSubstation>(TKsRecordReader&)> make = [](TKsRecordReader& r) {
    return std::make_unique<TSubstation>(r, nullptr);
  };
  for (std::int32_t v : {63, 64, 123, 124, 300, 301, 305, 395, 396, 427, 428, 429, 483}) {
    const std::string bytes = StoreBytes(sub, v);
    auto back = LoadBytes(bytes, v, make);
    EXPECT_EQ(back->fnum, 12) << v;
    EXPECT_EQ(back->fSubID, "Sub A") << v;
    EXPECT_DOUBLE_EQ(back->flatitude, v >= 124 ? 45.5 : 100.0) << v;
    EXPECT_DOUBLE_EQ(back->flongitude, 200.0) << v;
    EXPECT_EQ(back->fdatum, v >= 124 ? "WGS84" : "") << v;
    EXPECT_FLOAT_EQ(back->fGICUsedGroundOhms, v >= 301 ? 0.2f : 0.0f) << v;
    EXPECT_FLOAT_EQ(back->fGICGeographicScalarCustom, v >= 396 ? 0.8f : -1.0f) << v;
    EXPECT_EQ(back->fGICGeographicRegionName, v >= 428 ? "Shield" : "") << v;
    EXPECT_EQ(back->fAutoInserted, v >= 305) << v;
    EXPECT_EQ(back->PendingBusNumbers, (std::vector<std::int32_t>{5, 7})) << v;
    EXPECT_EQ(StoreBytes(*back, v), bytes) << v;
    ExpectEveryTruncationFails(bytes, v, make);
  }
}

TEST(GroupRecords, BalancingAuthorityAndLoadComponentRecords) {
  TBalancingAuthority ba(3, "BA3", acASlack, nullptr, 0.1f, 0.02f, nullptr);
  const std::function<std::unique_ptr<TBalancingAuthority>(TKsRecordReader&)> makeBA = [](TKsRecordReader& r) {
    std::int32_t slackNum = -1;
    return std::make_unique<TBalancingAuthority>(r, slackNum, nullptr);
  };
  TTSLoadComponent comp("Res_A", nullptr);
  comp.fNumber = -4;
  const std::function<std::unique_ptr<TTSLoadComponent>(TKsRecordReader&)> makeComp = [](TKsRecordReader& r) {
    return std::make_unique<TTSLoadComponent>(r, nullptr);
  };
  TTSClimateLoadModelGroup group(nullptr, "Coastal");
  group.TSFeederMVABase = 5;
  const std::function<std::unique_ptr<TTSClimateLoadModelGroup>(TKsRecordReader&)> makeGroup =
      [](TKsRecordReader& r) { return std::make_unique<TTSClimateLoadModelGroup>(r, nullptr); };
  for (std::int32_t v : {264, 265, 483}) {
    const std::string baBytes = StoreBytes(ba, v);
    auto baBack = LoadBytes(baBytes, v, makeBA);
    EXPECT_EQ(baBack->fname, "BA3");
    EXPECT_EQ(baBack->ControlStatus, acASlack);
    EXPECT_FLOAT_EQ(baBack->ftolerance, 0.02f);
    EXPECT_EQ(StoreBytes(*baBack, v), baBytes);
    ExpectEveryTruncationFails(baBytes, v, makeBA);
    const std::string compBytes = StoreBytes(comp, v);
    EXPECT_EQ(LoadBytes(compBytes, v, makeComp)->fNumber, -4);
    ExpectEveryTruncationFails(compBytes, v, makeComp);
    const std::string groupBytes = StoreBytes(group, v);
    EXPECT_FLOAT_EQ(LoadBytes(groupBytes, v, makeGroup)->TSFeederMVABase, 5.0f);
    ExpectEveryTruncationFails(groupBytes, v, makeGroup);
  }
  EXPECT_EQ(TBalancingAuthority::ClassControlStatusS(acASlack), "BA Slack");
  EXPECT_EQ(TBalancingAuthority::DecodeControlStatus(acED), -1);
}

TEST(GroupLists, SubstationListKeepsNumberOrderAndRepairsNumbers) {
  TSubstationList list;
  for (std::int32_t n : {5, 1, 3, 0, -4}) {
    auto s = std::make_unique<TSubstation>(n, "S", "", nullptr);
    list.fSorted = true;
    EXPECT_NE(list.AddSorted(s), nullptr);
  }
  auto dup = std::make_unique<TSubstation>(3, "Dup", "", nullptr);
  EXPECT_EQ(list.AddSorted(dup), nullptr);
  ASSERT_TRUE(dup);  // refused: the caller keeps it
  list.MoveInvalidSubNums();
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < list.Count(); ++i) numbers.push_back(list.Item(i)->fnum);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  int index = -2;
  EXPECT_EQ(list.FindbyNum(4, index)->fnum, 4);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.FindbyNum(9, index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.MaxSubNum(), 5);
  EXPECT_EQ(list.NextSub(4), nullptr);
  EXPECT_EQ(list.PrevSub(0), nullptr);
}

TEST(GroupLists, BalancingAuthoritiesByNumberAndName) {
  TBalancingAuthorityList list;
  auto* b7 = list.AddBalancingAuthority(nullptr, 7, "west", acNoControl, nullptr, 0, 0.01f, true);
  auto* b2 = list.AddBalancingAuthority(nullptr, 2, "East", acNoControl, nullptr, 0, 0.01f, true);
  EXPECT_EQ(list.AddBalancingAuthority(nullptr, 7, "Other", acNoControl, nullptr, 0, 0.01f, true), b7);
  EXPECT_EQ(list.FindBalancingAuthority(2), b2);
  EXPECT_EQ(list.FindBalancingAuthorityByName(" WEST "), b7);
  EXPECT_EQ(list.FindBalancingAuthority(3), nullptr);
  TBus busObject;
  TBus* bus = &busObject;
  TBalancingAuthority* made = list.AddBusToBalancingAuthority(bus, 9, "", false);
  EXPECT_EQ(made->fname, "9");
  EXPECT_TRUE(made->InBusGroup(bus));
  EXPECT_EQ(bus->fBalancingAuthorityNum, 9);
  EXPECT_FALSE(list.DeleteBalancingAuthority(made));  // has a bus
  list.AddBusToBalancingAuthority(bus, 2, "", false);
  EXPECT_FALSE(made->InBusGroup(bus));
  EXPECT_TRUE(b2->InBusGroup(bus));
  EXPECT_TRUE(b2->NumInBusGroup(bus->fnum));
  EXPECT_FALSE(made->GroupNotEmpty());
  EXPECT_TRUE(list.DeleteBalancingAuthority(made));
  EXPECT_EQ(list.FindBalancingAuthorityByName("9"), nullptr);
  list.DeleteOrphanBalancingAuthoritys();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(0), b2);
}

TEST(GroupLists, LoadComponentsAndClimateGroupsByName) {
  TTSLoadComponentList comps;
  EXPECT_TRUE(comps.Add(std::make_unique<TTSLoadComponent>("Bus_Load", nullptr)));
  EXPECT_FALSE(comps.Add(std::make_unique<TTSLoadComponent>("BUS_LOAD", nullptr)));
  TTSLoadComponent* c = comps.FindLoadComponent("bus_load");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(comps.Rename(c, "BUS_LOAD"));
  EXPECT_EQ(comps.FindLoadComponent("Bus_Load"), c);
  TTSClimateLoadModelGroupList groups;
  groups.AddClimateLoadModelGroupByNameIgnoreUniqueness(nullptr, "b");
  groups.AddClimateLoadModelGroupByNameIgnoreUniqueness(nullptr, "a");
  groups.AddClimateLoadModelGroupByNameIgnoreUniqueness(nullptr, "B");
  groups.EnsureSortAndUniqueness();
  std::vector<std::string> names;
  for (int i = 0; i < groups.Count(); ++i) names.push_back(groups.Item(i)->fName);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "B2"}));
}

TEST(GroupRecords, SubstationWritesItsMemberBusesByNumber) {
  TBus b1, b2;
  b1.fnum = 11;
  b2.fnum = 22;
  TSubstation sub(1, "S", "", nullptr);
  sub.AddBus(&b1);
  sub.AddBus(&b2);
  sub.PendingBusNumbers = {33};
  TMemoryStream out;
  TKsRecordWriter w(out, 483);
  sub.Store(w);
  TMemoryStream in;
  in.WriteBuffer(out.Memory(), out.Size());
  in.SetPosition(0);
  TKsRecordReader r(in, 483);
  TSubstation back(r, nullptr);
  EXPECT_EQ(back.PendingBusNumbers, (std::vector<std::int32_t>{22, 11, 33}));  // member-list order
  b1.fSubstation = &sub;
  EXPECT_TRUE(sub.InBusGroup(&b1));
  EXPECT_FALSE(sub.InBusGroup(&b2));  // the bus's own reference decides
}

TEST(GroupMembership, AreaListOfAZoneSortsNumbersNumerically) {
  TArea a9(9, "Nine", acNoControl, nullptr, 0, 0, nullptr), a10(10, "Ten", acNoControl, nullptr, 0, 0, nullptr);
  TZone zone(1, "Z", nullptr);
  TBus b1, b2, b3, b4;
  b1.BusArea = &a10;
  b2.BusArea = &a9;
  b3.BusArea = &a10;
  for (TBus* b : {&b1, &b2, &b3, &b4}) zone.AddBus(b);
  std::string text;
  zone.BGAreaListString(text, 1, ", ", "");
  EXPECT_EQ(text, "9, 10");
  zone.BGAreaListString(text, 0, ", ", "\"");
  EXPECT_EQ(text, "\"Nine\", \"Ten\"");
  zone.BGZoneListString(text, 1, ", ", "");
  EXPECT_EQ(text, "");
  EXPECT_TRUE(a9.InBusGroup(&b2));
  EXPECT_FALSE(a9.InBusGroup(&b1));
}

TEST(GroupClassAnswers, SubstationFileFormatAndPriorityFields) {
  TSGFieldList fields;
  TSubstation::ClassObject.addFileFormatFields(fields);
  ASSERT_EQ(fields.Count(), 8);
  EXPECT_EQ(fields.item(0)->TheField, ksfield::SubNum);
  EXPECT_EQ(fields.item(3)->TheField, ksfield::Latitude);
  EXPECT_EQ(fields.item(3)->digits, 9);
  EXPECT_EQ(fields.item(3)->rod, 6);
  EXPECT_EQ(fields.item(7)->TheField, ksfield::Datum);
  int count = 0;
  const auto keys = TSubstation::ClassObject.getKeyFields(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(keys[0].TheField, ksfield::SubNum);
}

TEST(GroupMembership, TieRecordsOfTheKinds) {
  TArea area;
  TZone zone;
  TSubstation sub;
  TBalancingAuthority ba;
  EXPECT_EQ(area.TieLineClassToCreate(), &TAreaTieLine::ClassObject);
  EXPECT_EQ(zone.TieLineClassToCreate(), &TZoneTieLine::ClassObject);
  EXPECT_EQ(sub.TieLineClassToCreate(), &TSubstationTieLine::ClassObject);
  EXPECT_EQ(ba.TieLineClassToCreate(), &TBalancingAuthorityTieLine::ClassObject);
  TBus bus;
  ASSERT_TRUE(area.PRIVATE_tiepnts);
  area.PRIVATE_tiepnts->Items.push_back(TKsOwned<TTieLine>(new TAreaTieLine(nullptr, &area, ac, &bus, true, 1)));
  area.DeleteTieLine(&bus);
  EXPECT_EQ(area.PRIVATE_tiepnts->Count(), 0);
}

TEST(StudyTransactions, MirrorsFollowTheirTransactions) {
  TArea east(1, "East", acNoControl, nullptr, 0.1f, 0, nullptr);
  auto west = std::make_unique<TArea>(2, "West", acNoControl, nullptr, 0, 0, nullptr);
  TArea north(3, "North", acNoControl, nullptr, 0, 0, nullptr);
  east.AddStudyTrans(west.get(), 0.5f, "A", true, nullptr);
  east.AddStudyTrans(&north, -0.2f, "B", true, nullptr);
  EXPECT_FLOAT_EQ(east.MW(), 0.4f);
  EXPECT_FLOAT_EQ(west->MW(), -0.5f);
  EXPECT_FLOAT_EQ(north.MW(), 0.2f);
  bool found = false;
  TStudyTrans* previous = nullptr;
  TStudyTrans* b = east.FindStudyTrans(&north, "B", found, previous);
  ASSERT_TRUE(found);
  EXPECT_EQ(previous, east.HdStudyTrans);
  EXPECT_EQ(b->MirrorImage->MirrorImage, b);
  EXPECT_TRUE(east.RemoveStudyTrans(&north, "B"));
  EXPECT_FALSE(east.RemoveStudyTrans(&north, "B"));
  EXPECT_EQ(north.HdStudyTrans, nullptr);
  west.reset();  // a freed area takes its mirrors out of the other areas
  EXPECT_EQ(east.HdStudyTrans, nullptr);
  EXPECT_FLOAT_EQ(east.MW(), 0.1f);
}
