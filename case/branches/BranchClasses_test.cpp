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
  EXPECT_NEAR(t.GetDerivative(1.05, 0), -2.0, 1e-4);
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
