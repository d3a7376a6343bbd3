#include "case/branches/BranchClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "case/branches/CaseInformation.h"
#include "case/branches/Island.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFCorrection.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/KsClassLookup.h"

TEST(BranchClasses, EveryClassRegistersUnderItsOwnNameAndCreates) {
  TKsClassRegistry registry;
  RegisterBranchesClasses(registry);
  std::set<std::string> names;
  for (const TKsObjectClassInfo* cls : CaseBranchClasses()) {
    auto obj = cls->CreateObject();
    ASSERT_NE(obj, nullptr);
    names.insert(obj->objectName());
  }
  EXPECT_EQ(names.size(), CaseBranchClasses().size());
  EXPECT_EQ(registry.Classes().size(), CaseBranchClasses().size());
  for (const char* name : {"Branch", "LineShunt", "Transformer", "XFCorrection", "Island", "3WXFormer",
                           "MultiSectionLine", "VoltageControlGroup", "BusShunt"})
    EXPECT_TRUE(names.count(name)) << name;
  EXPECT_EQ(TTRLine::ClassObject.SupportsMultipleOwners(), 8);
  EXPECT_EQ(TLineShunts::ClassObject.SupportsMultipleOwners(), 4);
}

TEST(XFCorrectionTable, InterpolationSlopeAndZeroFactors) {
  TXFCorrection t(nullptr, 3, "T3");
  EXPECT_FLOAT_EQ(t.Interpolate(1.0, 0), 1.0f);  // empty table
  EXPECT_EQ(t.GetDerivative(1.0, 0), 0.0);
  // Points whose factor is exactly 0 are dropped; extra taps without a factor too.
  t.SetTapAndFactor({0.9f, 0.95f, 1.0f, 1.1f, 1.2f}, {1.2f, 0.0f, 1.0f, 0.8f});
  ASSERT_EQ(t.Tap.size(), 3u);
  EXPECT_FALSE(t.IsPhaseTable());
  const struct {
    double tap;
    float factor;
  } cases[] = {{0.8, 1.2f}, {0.9, 1.2f}, {0.95, 1.1f}, {1.05, 0.9f}, {1.1, 0.8f}, {1.3, 0.8f}};
  for (const auto& c : cases) EXPECT_NEAR(t.Interpolate(c.tap, 0), c.factor, 1e-5) << c.tap;
  EXPECT_NEAR(t.GetDerivative(1.05, 0), -2.0 * 180 / 3.141592653589793, 1e-3);
  EXPECT_EQ(t.GetDerivative(1.2, 0), 0.0);  // outside the points

  // A phase table is looked up by the phase angle.
  TXFCorrection p(nullptr, 4, "P");
  p.SetTapAndFactor({-30, 0, 30}, {1.5f, 1.0f, 1.5f});
  EXPECT_TRUE(p.IsPhaseTable());
  EXPECT_NEAR(p.Interpolate(1.0, 15), 1.25f, 1e-5);
}

TEST(VoltageControlGroups, FindCreateAndSortOrder) {
  TVoltageControlGroupList list;
  EXPECT_EQ(list.FindVoltageControlGroupByName("  ", nullptr, true, false, nullptr), nullptr);
  TVoltageControlGroup* b = list.FindVoltageControlGroupByName(" beta ", nullptr, true, false, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "beta");
  EXPECT_EQ(list.FindVoltageControlGroupByName("BETA", nullptr, true, false, nullptr), b);
  // Without creation, and when a question would be asked headless, the default answers.
  TVoltageControlGroup* dflt = b;
  EXPECT_EQ(list.FindVoltageControlGroupByName("gamma", nullptr, false, false, dflt), dflt);
  EXPECT_EQ(list.FindVoltageControlGroupByName("gamma", nullptr, true, true, nullptr), nullptr);
  TVoltageControlGroup* a = list.FindVoltageControlGroupByName("Alpha", nullptr, true, false, nullptr);
  TVoltageControlGroup* c = list.FindVoltageControlGroupByName("c", nullptr, true, false, nullptr);
  EXPECT_FALSE(list.Add(TVoltageControlGroup::CreateVoltageControlGroup("ALPHA", nullptr)));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GotoNextInSortOrder(a), b);
  EXPECT_EQ(list.GotoNextInSortOrder(b), c);
  EXPECT_EQ(list.GotoNextInSortOrder(c), a);        // wraps around
  EXPECT_EQ(list.GotoNextInSortOrder(nullptr), a);  // not found: the first
  std::vector<std::string> choices;
  list.PopulateStringList(choices);
  EXPECT_EQ(choices.size(), 3u);
  TVoltageControlGroupList empty;
  EXPECT_EQ(empty.GotoNextInSortOrder(b), b);
}

TEST(MultiSectionLine, SectionsDummyBusesAndBoundaries) {
  TTRLine* chain = nullptr;
  BranchLimitArray lims{};
  TTRLine s1(nullptr, nullptr, "1", 0, 0, 0, 0.01, 0.1, 0, 1, 0, lims, 1, chain, false);
  TTRLine s2(nullptr, nullptr, "1", 0, 0, 0, 0.01, 0.1, 0, 1, 0, lims, 1, chain, false);
  TMSLine ms(nullptr, "M", "12345", nullptr);  // the sections outlive the line
  EXPECT_EQ(ms.id, "12");
  ms.nsections = 2;
  ms.SetTheLines(1, &s1);
  ms.SetTheLines(3, &s2);
  ms.SetTheLines(4, &s1);  // beyond the sections: ignored
  ms.SetCKT(2, "abc");
  EXPECT_EQ(ms.GetTheLines(1), &s1);
  EXPECT_EQ(ms.GetTheLines(2), nullptr);
  EXPECT_EQ(ms.GetTheLines(4), nullptr);
  EXPECT_EQ(ms.GetTheLines(0), nullptr);
  EXPECT_EQ(ms.GetCKT(2), "ab");
  EXPECT_EQ(ms.findSegment(&s2), 3);
  EXPECT_EQ(ms.GetDumBus(3), nullptr);
  s1.TheMSLine = s2.TheMSLine = &ms;
  ms.DereferenceLines();
  EXPECT_EQ(s1.TheMSLine, nullptr);
  EXPECT_EQ(s2.TheMSLine, nullptr);
}

TEST(ThreeWindingTransformer, IdentifierStarBusAndPairImpedances) {
  TTRLine* chain = nullptr;
  BranchLimitArray lims{};
  TTRLine p(nullptr, nullptr, " 1", 0, 0, 0, 0.001, 0.01, 0, 1, 0, lims, 1, chain, false);
  TTRLine s(nullptr, nullptr, " 1", 0, 0, 0, 0.002, 0.02, 0, 1, 0, lims, 1, chain, false);
  TTRLine t(nullptr, nullptr, " 1", 0, 0, 0, 0.003, 0.03, 0, 1, 0, lims, 1, chain, false);
  {
    T3WXFormer x(0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 138, 69, 13.8, &p, &s, &t, "7", 0, 0, false);
    EXPECT_EQ(x.ID, " 7");
    EXPECT_EQ(p.xf3w, &x);
    EXPECT_EQ(x.GetStarBus(), nullptr);  // no winding has a terminal bus
    x.UpdateImpedanceFrom2WXfr();
    EXPECT_NEAR(x.psr, 0.003, 1e-7);
    EXPECT_NEAR(x.tpx, 0.04, 1e-7);
    EXPECT_NEAR(x.stx, 0.05, 1e-7);
    x.TerXF = nullptr;  // without a tertiary nothing is rebuilt
    x.psr = 9;
    x.UpdateImpedanceFrom2WXfr();
    EXPECT_EQ(x.psr, 9.0f);
    x.TerXF = &t;
  }
  EXPECT_EQ(p.xf3w, nullptr);  // the windings forget a destroyed transformer
}

TEST(IslandsAndCaseInformation, InitialStateAndHeaders) {
  TIsland island(nullptr, 4, true, nullptr, 2);
  const TSolutionInformation& si = island.SolutionInformation();
  EXPECT_TRUE(si.IslandSolved);
  EXPECT_TRUE(si.DCLinesSolved);
  EXPECT_DOUBLE_EQ(si.uOptMult, 1.0);
  EXPECT_FALSE(island.ValidIslandLossPercent());
  EXPECT_EQ(island.fIslandGroupNumber, -1);
  EXPECT_TRUE(island.ShowIslandInIslandTable());
  TIsland copy;
  copy.Assign(island);
  EXPECT_EQ(copy.fNumber, 4);
  EXPECT_EQ(copy.forgslackbuscat, 2);

  mismtch m{1, 2, 3, 4, 5, 6, 7};
  m.ZeroOut();
  EXPECT_EQ(m.max, 0);
  EXPECT_EQ(m.pvloc, 0);

  TKsCaseInformation info;
  EXPECT_DOUBLE_EQ(info.fCaseTimestamp, kNoCaseTimestamp);
  EXPECT_EQ(info.getCaseHeaderAsString("|"), "");
  info.KsCaseHeader->CaseHeader = {"first", "second"};
  EXPECT_EQ(info.getCaseHeaderAsString("|"), "first|second");
  info.SetPVMonBit(kCaseInfoPVMonBranchMVRLoss, true);
  EXPECT_EQ(info.fBooBytePVMon, 0x80);
}

TEST(LineShuntGIC, ResistanceKeptAsConductance) {
  TLineShunts s;
  EXPECT_EQ(s.GIC_R1(), 0.0f);
  s.SetGIC_R1(1.5f);
  EXPECT_FLOAT_EQ(s.fGIC_G3, 2.0f);
  EXPECT_FLOAT_EQ(s.GIC_R1(), 1.5f);
  s.SetGIC_R1(0);
  EXPECT_EQ(s.fGIC_G3, 0.0f);
}

TEST(XFCorrectionTable, RecordsAcrossVersionsAndResamplingForOldFiles) {
  TXFCorrection t(nullptr, 300, "Phase A");
  std::vector<float> taps, factors;
  for (int i = 0; i < 15; ++i) {
    taps.push_back(-30.0f + 4.0f * static_cast<float>(i));
    factors.push_back(1.0f + 0.01f * static_cast<float>(i));
  }
  t.SetTapAndFactor(taps, factors);
  TRecordCodec<TXFCorrection> codec;
  codec.Write = [](const TXFCorrection& x, TKsRecordWriter& w) { x.Store(w); };
  codec.Read = [](TKsRecordReader& r) { return TXFCorrection::Load(r, nullptr); };
  constexpr TRecordVersion kVersions[] = {{483, "current"}, {265, "UTF-8 name"}, {264, "ANSI name"},
                                          {146, "integer number and name"}};
  ExpectRecordRoundTrips<TXFCorrection>(t, kVersions, codec);
  ExpectTruncationsFail<TXFCorrection>(t, 483, codec);

  auto copy = ReadRecordBytes(WriteRecordBytes(t, 483, codec), 483, codec);
  EXPECT_EQ(copy->TableNumber, 300);
  EXPECT_EQ(copy->TableName, "Phase A");
  EXPECT_EQ(copy->Tap.size(), 15u);
  // Old files: the low byte of the number, 11 evenly spaced points, no name.
  auto old = ReadRecordBytes(WriteRecordBytes(t, 140, codec), 140, codec);
  EXPECT_EQ(old->TableNumber, 300 & 0xFF);
  EXPECT_EQ(old->TableName, "New Table");
  ASSERT_EQ(old->Tap.size(), 11u);
  EXPECT_FLOAT_EQ(old->Tap[1], -30.0f + 5.6f);
  EXPECT_NEAR(old->Factor[10], 1.14f, 1e-6);
  TXFCorrection small(nullptr, 2, "S");
  small.SetTapAndFactor({0.9f, 1.0f, 1.1f}, {1.2f, 1.0f, 1.1f});
  auto smallOld = ReadRecordBytes(WriteRecordBytes(small, 140, codec), 140, codec);
  EXPECT_EQ(smallOld->Tap, small.Tap);
  EXPECT_NEAR(smallOld->Interpolate(0.95, 0), 1.1f, 1e-6);
}
