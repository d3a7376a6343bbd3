// Injection groups, violations, bus pairs, events and bus data keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/groups/BusPair.h"
#include "case/groups/CaseEvents.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LimitViol.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"

namespace {
std::string Bytes(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
void Fill(TMemoryStream& s, const std::string& bytes) {
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
}
}  // namespace

TEST(InjectionGroups, NestedGroupsFlattenOnceAndCircularReferencesAreFound) {
  // Members outlive the groups that point to them.
  TPSElement gen, load;
  TInjectionGroup inner("Inner", nullptr), outer("Outer", nullptr);
  inner.AddPartPoint(&gen, 2, ppntGen, pfSpecified, true, "");
  outer.AddPartPoint(&load, 1, ppntLoad, pfSpecified, true, "");
  outer.AddPartPoint(&inner, 1, ppntInjGroup, pfSpecified, true, "");
  EXPECT_FALSE(outer.CircularReferenceFound);
  std::vector<TPSElement*> all;
  outer.GetListOfParticipants(all, 0);
  EXPECT_EQ(all, (std::vector<TPSElement*>{&load, &inner, &gen}));  // the group point, then its members
  outer.GetListOfParticipants(all, PartPointTypeBit(ppntGen));
  EXPECT_EQ(all, (std::vector<TPSElement*>{&gen}));

  TPartPoint* back = inner.AddPartPoint(&outer, 1, ppntInjGroup, pfSpecified, true, "");
  EXPECT_TRUE(inner.CircularReferenceFound);
  outer.GetListOfParticipants(all, 0);
  EXPECT_EQ(all.size(), 2u);  // the walk does not enter a group found on a cycle
  EXPECT_TRUE(inner.DeletePartPoint(back, true, true));
  EXPECT_EQ(back, nullptr);
  EXPECT_FALSE(inner.CircularReferenceFound);
  TPartPoint* foreign = outer.Points.front().get();
  EXPECT_FALSE(inner.DeletePartPoint(foreign, true, true));
  EXPECT_NE(foreign, nullptr);
}

TEST(InjectionGroups, PointTypeTextsRoundTrip) {
  for (int i = ppntGen; i <= ppntBusUnlinked; ++i) {
    const auto t = static_cast<TPartPointType>(i);
    TPartPointType back = ppntGen;
    ASSERT_TRUE(StringToPPointType(PPointTypeToString(t), back)) << i;
    EXPECT_EQ(back, t);
  }
  EXPECT_EQ(PPointTypeToString(ppntSShuntUnlinked), "SHUNT UNLINKED");
  TPartPointType t = ppntGen;
  EXPECT_FALSE(StringToPPointType("GENERATOR", t));
}

TEST(LimitViolations, ChainPercentAndCopy) {
  TLimitViol* tail = nullptr;
  TKsObject element;
  auto first = std::make_unique<TLimitViol>(nullptr, &element, nullptr, 1, lmBranchMVA, 120, 100, tail, false);
  EXPECT_EQ(tail, first.get());
  auto second = std::make_unique<TLimitViol>(nullptr, &element, new TCTGIslandViolation, -1, lmInterface, -150, 100,
                                             tail, false);
  EXPECT_EQ(first->next, second.get());
  EXPECT_EQ(tail, second.get());
  EXPECT_FLOAT_EQ(first->Percent(), 120);
  EXPECT_FLOAT_EQ(second->Percent(), 150);  // interfaces answer the magnitude
  second->setDeterminedInitialCTGValue(true);
  auto copy = second->CreateCopy();
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_TRUE(copy->DeterminedInitialCTGValue());
  EXPECT_NE(copy->therec2, second->therec2);  // each owns its island results
  TLimitViol zero;
  EXPECT_FLOAT_EQ(zero.Percent(), 0);
}

TEST(BusPairs, RecordRoundTripsAndRefusesUnreadViolationLists) {
  TBusPair pair(" Tie ", nullptr);
  pair.PendingBusFromNumber = 10;
  pair.PendingBusToNumber = 20;
  pair.SetLimitAngle(2, 30.5f);
  pair.fEMSType = "ANG";
  for (std::int32_t v : {264, 450, 451, 472, 473, 483}) {
    TMemoryStream out;
    TKsRecordWriter w(out, v);
    pair.Store(w);
    TMemoryStream in;
    Fill(in, Bytes(out));
    TKsRecordReader r(in, v);
    TBusPair back(r, nullptr);
    EXPECT_EQ(r.Remaining(), 0) << v;
    EXPECT_EQ(back.fName, "Tie");
    EXPECT_EQ(back.PendingBusToNumber, 20);
    EXPECT_FLOAT_EQ(back.GetLimitAngle(1), 0);
    EXPECT_FLOAT_EQ(back.GetLimitAngle(2), 30.5f);
    EXPECT_FLOAT_EQ(back.GetLimitAngle(5), 0);
    EXPECT_EQ(back.fEMSType, v >= 473 ? "ANG" : "") << v;
  }
  // A record announcing contingency violations cannot be read past.
  TMemoryStream out;
  TKsRecordWriter w(out, 483);
  pair.Store(w);
  std::string bytes = Bytes(out);
  const std::size_t flagsAt = bytes.size() - 4 - (4 + 3) - 1;
  ASSERT_EQ(bytes[flagsAt], 0);
  bytes[flagsAt] = 1;
  TMemoryStream in;
  Fill(in, bytes);
  TKsRecordReader r(in, 483);
  EXPECT_THROW(TBusPair(r, nullptr), EReadError);
}

TEST(BusPairs, ListFindsByNameWithoutCaseAndKeepsOneOfAName) {
  TBusPairList list;
  EXPECT_TRUE(list.Add(std::make_unique<TBusPair>("North-South", nullptr)));
  EXPECT_FALSE(list.Add(std::make_unique<TBusPair>("NORTH-SOUTH", nullptr)));
  EXPECT_NE(list.FindBusPair("north-south"), nullptr);
  EXPECT_EQ(list.Count(), 1);
}

TEST(BusDataKeys, RecordRoundTripsAndRefusesImpossibleCounts) {
  TBusDataKeyList keys;
  keys.Add(101);
  keys.Add(-5);
  TMemoryStream out;
  TKsRecordWriter w(out, 483);
  keys.Store(w);
  EXPECT_EQ(out.Size(), 4 + 2 * 8);
  TMemoryStream in;
  Fill(in, Bytes(out));
  TKsRecordReader r(in, 483);
  TBusDataKeyList back;
  back.Load(r);
  ASSERT_EQ(back.Keys.size(), 2u);
  EXPECT_EQ(back.Keys[1]->PosIn, 1);
  EXPECT_EQ(back.Keys[1]->BusNum, -5);
  for (std::int32_t bad : {-1, 0x7FFFFFFF, 3}) {
    std::string bytes = Bytes(out);
    std::memcpy(bytes.data(), &bad, 4);
    TMemoryStream s;
    Fill(s, bytes);
    TKsRecordReader rr(s, 483);
    TBusDataKeyList l;
    EXPECT_THROW(l.Load(rr), EReadError) << bad;
  }
}

TEST(CaseEvents, EqualTimesKeepCreationOrder) {
  TEvent* head = nullptr;
  TEvent* a = TEvent::Create(evtBranch, 1, 10, 20, "1 ", nullptr, 5.0, evfOpen, 0, 0, head, true);
  TEvent* b = TEvent::Create(evtBranch, 2, 10, 20, "ABC", nullptr, 1.0, evfClose, 0, 0, head, true);
  TEvent* c = TEvent4::Create(evtGen, 3, 30, 0, "1", nullptr, 5.0, evfMW, 1, 2, 3, 4, head, true);
  TEvent* d = TFormEvent::Create(evtWINDOW, "Oneline", 7.0, evfMove, "Form", 1, 2, 3, 4, poDesigned, head, true);
  EXPECT_EQ(head, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->next, d);
  EXPECT_EQ(b->DevID, "AB");
  EXPECT_EQ(evfZoom, 85);
  EXPECT_EQ(evtWRXF, 24);
  TEvent::FreeList(head);
  EXPECT_EQ(head, nullptr);
}

TEST(InjectionGroups, RecordKeepsMemberKeysAndOptionsAcrossVersions) {
  TInjectionGroup group("Sellers", nullptr);
  TPartPoint* gen = group.AddPartPoint(nullptr, 2.5, ppntGen, pfGenMaxMW, true, "");
  gen->UnlinkedElement[1] = "101";
  gen->UnlinkedElement[2] = "G1";
  TPartPoint* shunt = group.AddPartPoint(nullptr, 1, ppntSShunt, pfField, false, "<FIELD>MW");
  shunt->UnlinkedElement[1] = "7";
  shunt->UnlinkedElement[2] = "1";
  TPartPoint* nested = group.AddPartPoint(nullptr, 1, ppntInjGroup, pfSpecified, false, "");
  nested->UnlinkedElement[2] = "Buyers";
  TPartPoint* lost = group.AddPartPoint(nullptr, 1, ppntLoadUnlinked, pfSpecified, false, "");
  lost->UnlinkedElement[0] = "LOAD 5 1";
  group.fscaleEconomicMeritOrder = igemotMeritClose;
  group.fEMSType = "IG";
  struct TExpect {
    std::int32_t v;
    std::size_t points;
  };
  for (TExpect e : {TExpect{18, 1}, {19, 1}, {45, 1}, {46, 1}, {141, 1}, {142, 2}, {152, 3}, {160, 3}, {161, 4},
                    {349, 4}, {350, 4}, {365, 4}, {366, 4}, {424, 4}, {425, 4}, {483, 4}}) {
    TMemoryStream out;
    TKsRecordWriter w(out, e.v);
    group.Store(w);
    TMemoryStream in;
    Fill(in, Bytes(out));
    TKsRecordReader r(in, e.v);
    TInjectionGroup back(r, nullptr);
    EXPECT_EQ(r.Remaining(), 0) << e.v;
    EXPECT_EQ(back.fName, "Sellers");
    ASSERT_EQ(back.Points.size(), e.points) << e.v;
    const TPartPoint& g = *back.Points[0];
    EXPECT_EQ(g.PointType, ppntGen);
    EXPECT_EQ(g.UnlinkedElement[1], "101");  // the bus name field of old files keeps the key text
    EXPECT_EQ(g.UnlinkedElement[2], "G1");
    EXPECT_DOUBLE_EQ(g.parFac, 2.5);
    EXPECT_EQ(g.fFixedPF, e.v >= 20) << e.v;
    if (e.points >= 2) {
      EXPECT_EQ(back.Points[1]->FieldOrModelExpressionName, e.v >= 425 ? "<FIELD>MW" : (e.v >= 366 ? "MW" : ""));
    }
    if (e.points >= 3) {
      EXPECT_EQ(back.Points[2]->UnlinkedElement[2], "Buyers");
    }
    if (e.points >= 4) {
      EXPECT_EQ(back.Points[3]->UnlinkedElement[0], "LOAD 5 1");
    }
    EXPECT_EQ(back.fscaleEconomicMeritOrder, e.v >= 350 ? igemotMeritClose : igemotNo) << e.v;
    EXPECT_EQ(back.fEMSType, e.v >= 350 ? "IG" : "");
  }
}

TEST(LimitViolations, RecordKeepsIdentityValuesAndIslandResults) {
  TLimitViol* tail = nullptr;
  TBus bus;
  bus.fnum = 44;
  auto* island = new TCTGIslandViolation;
  island->IslandedLoadMW = 12;
  island->IslandedBuses = 3;
  TLimitViol viol(nullptr, &bus, island, 0, lmIslandSolved, 1, 2, tail, true);
  viol.thePTDF = 0.5f;
  viol.fLimitScale = 1.1f;
  viol.setIsChangeViolation(true);
  for (std::int32_t v : {290, 291, 388, 389, 449, 450, 483}) {
    TMemoryStream out;
    TKsRecordWriter w(out, v);
    viol.Store(w);
    TMemoryStream in;
    Fill(in, Bytes(out));
    TKsRecordReader r(in, v);
    TLimitViol* chain = nullptr;
    auto back = TLimitViol::Load(r, nullptr, chain);
    EXPECT_EQ(r.Remaining(), 0) << v;
    EXPECT_EQ(chain, back.get());
    EXPECT_EQ(back->cat, lmIslandSolved);
    EXPECT_EQ(back->StoredIDNum1, 44);
    EXPECT_FLOAT_EQ(back->thePTDF, 0.5f);
    EXPECT_TRUE(back->LimitSpecifiedInCTGAction);
    EXPECT_TRUE(back->GetFlag(lvfIsChangeViolation));
    EXPECT_FLOAT_EQ(back->fLimitScale, v >= 389 ? 1.1f : 0.0f) << v;
    const auto* results = dynamic_cast<const TCTGIslandViolation*>(back->therec2);
    ASSERT_EQ(results != nullptr, v >= 450) << v;
    if (results != nullptr) {
      EXPECT_FLOAT_EQ(results->IslandedLoadMW, 12);
      EXPECT_EQ(results->IslandedBuses, 3);
    }
    // An unlinked violation writes back the values it was read with.
    TMemoryStream again;
    TKsRecordWriter w2(again, v);
    back->Store(w2);
    EXPECT_EQ(Bytes(again), Bytes(out)) << v;
  }
}

// A group shows the constant power, current and impedance parts of its on-line loads as the
// loads show them; an empty group shows none.
TEST(InjectionGroups, LoadPartsSumTheOnlineLoads) {
  auto ps = std::make_unique<TPowerSystem>("parts");
  TCaseBuilder b{*ps};
  b.Bus(1, "A", 138).Load(1, "1", 50, 10);
  TBusLoad* first = b.LastLoad();
  b.Bus(2, "B", 138).Load(2, "1", 30, 5);
  TBusLoad* second = b.LastLoad();
  TInjectionGroup g("Loads", nullptr);
  bool valid = true;
  g.SGGetValue(ksfield::LoadSMW, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(g.SGGetField(ksfield::LoadZMVR, 0, 8, 2), "");
  g.AddPartPoint(first, 1, ppntLoad, pfSpecified, true, "");
  g.AddPartPoint(second, 1, ppntLoad, pfSpecified, true, "");
  for (const TSGFieldType f : {ksfield::LoadSMW, ksfield::LoadSMVR, ksfield::LoadZMW}) {
    bool ok1 = false, ok2 = false;
    const double both = first->SGGetValue(f, 0, otPresent, ok1) + second->SGGetValue(f, 0, otPresent, ok2);
    EXPECT_NEAR(g.SGGetValue(f, 0, otPresent, valid), both, 1e-9) << f;
    EXPECT_TRUE(valid);
  }
  EXPECT_GT(g.SGGetValue(ksfield::LoadSMW, 0, otPresent, valid), 0);
  // Owner texts: the members' distinct owners, read only.
  const std::string owners = g.SGGetField(ksfield::OwnerName, 1, 8, 2);
  EXPECT_EQ(owners, Trim(first->SGGetField(ksfield::OwnerNum, 0, 10, 5)));
  EXPECT_TRUE(g.PutData(ksfield::OwnerName, "Someone else", "", 0));
  EXPECT_EQ(g.SGGetField(ksfield::OwnerName, 1, 8, 2), owners);
  second->fstatus = 0;
  bool ok = false;
  const double online = first->SGGetValue(ksfield::LoadSMW, 0, otPresent, ok);
  EXPECT_NEAR(g.SGGetValue(ksfield::LoadSMW, 0, otPresent, valid), online, 1e-9);
}
