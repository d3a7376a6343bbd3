// Interface PTDF, LODF and flow derivatives summed from their elements, and the island, branch
// and side queries.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/Island.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"

namespace {
struct TInterfaceSens : ::testing::Test {
  TFactoryOptions options;
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("sens");
  TCaseBuilder b{*ps};
  std::unique_ptr<TInterface> in;
  TTRLine* tie = nullptr;
  TTRLine* inner = nullptr;
  void SetUp() override {
    b.Bus(1, "1", 138, 1, 1).Bus(2, "2", 138, 2, 1).Bus(3, "3", 138, 1, 1);
    b.Line(1, 2, "1", 0.01, 0.1, 0);
    tie = b.LastLine();
    b.Line(1, 3, "1", 0.01, 0.2, 0);
    inner = b.LastLine();
    for (std::int32_t k = 1; k <= 3; ++k) ps->PSFindBus(k)->fybspos = k;
    tie->pfbs->SetVoltP(1.0, 0.1);
    tie->SetPTDFF(0.4f);
    tie->SetPTDFT(-0.38f);
    in = std::make_unique<TInterface>(ps.get(), 1, "Path", BranchLimitArray{});
  }
};
}  // namespace

TEST_F(TInterfaceSens, BranchTermsByEndAndDirection) {
  TInterfaceElement* e = in->AddElement(iekBranch, tie, nullptr, false, true, 2.0f);
  EXPECT_FLOAT_EQ(in->PTDF(nullptr), 0.8f);
  e->data_MeasureFarEnd = true;
  EXPECT_FLOAT_EQ(in->PTDF(nullptr), 0.76f) << "the to end's PTDF, negated at the far end";
  e->data_MeasureFarEnd = false;
  in->SetPositiveDirectionFROM_TO(false);
  EXPECT_FLOAT_EQ(in->PTDF(nullptr), -0.8f);
  in->SetPositiveDirectionFROM_TO(true);
  // Contingent elements add the stored OTDF, active or not.
  tie->SetLODF(0.5f);
  EXPECT_FLOAT_EQ(in->LODF(nullptr), 1.0f);
  inner->fStatus = 0;
  in->AddElement(iekBranchOpen, inner, nullptr, false, true, 1.0f);
  in->CTGPTDFComponent = 0.05;
  EXPECT_NEAR(in->PTDF(nullptr), 0.85, 1e-6);

  // The derivative vector gets the branch's own terms, weighted.
  BusComplex v(4, Complex{0, 0}), direct(4, Complex{0, 0});
  in->dFlowdVoltPolarSetBMismatch(0, false, false, v);
  tie->dFlowdVoltPolarSetBMismatch(0, true, tie->pfbs, false, direct[1], direct[2], false, 2.0);
  EXPECT_FLOAT_EQ(v[1].re, direct[1].re);
  EXPECT_FLOAT_EQ(v[2].im, direct[2].im);
  EXPECT_NE(v[1].re, 0);
  // DC: measured at the far end and negated, the DC flow's derivative is the same.
  std::vector<double> dc(4, 0.0);
  in->DCdFlowdVolt(true, false, dc);
  EXPECT_NEAR(dc[1], -2.0 / tie->TotalXforDCPF(), 1e-6);
  e->data_MeasureFarEnd = true;
  std::vector<double> far(4, 0.0);
  in->DCdFlowdVolt(true, false, far);
  EXPECT_NEAR(far[1], dc[1], 1e-6);
  EXPECT_NEAR(far[2], dc[2], 1e-6);

  TBus* mon = nullptr;
  EXPECT_TRUE(in->FindLine(inner, mon));
  EXPECT_EQ(mon, inner->pfbs);
  EXPECT_FALSE(in->FindLine(nullptr, mon));
}

TEST_F(TInterfaceSens, AreaElementsSidesAndIslands) {
  TArea* a1 = ps->FindArea(1);
  TArea* a2 = ps->FindArea(2);
  in->AddElement(iekArea, a1, a2, false, true, 1.0f);
  const float ptdf = in->PTDF(nullptr);
  EXPECT_FLOAT_EQ(in->PTDF(a2), -ptdf);
  EXPECT_FLOAT_EQ(in->PTDF(a1), ptdf);
  std::uint8_t kind = 0;
  TBusGroup *g1 = nullptr, *g2 = nullptr;
  ASSERT_TRUE(in->SingleAreaToAreaOrZoneToZone(kind, g1, g2));
  EXPECT_EQ(kind, iekArea);
  EXPECT_EQ(g2, a2);
  std::vector<TBus*> start, end;
  EXPECT_TRUE(in->LineInterface(start, end));
  EXPECT_EQ(start.size(), 2u);
  EXPECT_EQ(end.size(), 1u);

  auto gens = std::make_unique<TInterface>(ps.get(), 2, "Gens", BranchLimitArray{});
  b.Gen(2, "1", 10, 50);
  gens->AddElement(iekGen, b.LastGen(), nullptr, false, true, 1.0f);
  EXPECT_FALSE(gens->LineInterface(start, end));
  EXPECT_TRUE(start.empty());

  // Two branches in different islands: no usable island.
  TIsland one(ps.get(), 1, true, nullptr, 3), two(ps.get(), 2, true, nullptr, 3);
  auto pair = std::make_unique<TInterface>(ps.get(), 3, "Pair", BranchLimitArray{});
  pair->AddElement(iekBranch, tie, nullptr, false, true, 1.0f);
  pair->AddElement(iekBranch, inner, nullptr, false, true, 1.0f);
  for (std::int32_t k = 1; k <= 3; ++k) ps->PSFindBus(k)->pIsland = &one;
  TIsland* island = nullptr;
  EXPECT_TRUE(pair->InSameIslandForTLRCalculation(island));
  EXPECT_EQ(island, &one);
  inner->ptbs->pIsland = &two;
  inner->pfbs->pIsland = &two;
  EXPECT_FALSE(pair->InSameIslandForTLRCalculation(island));
  EXPECT_EQ(island, nullptr);
  for (std::int32_t k = 1; k <= 3; ++k) ps->PSFindBus(k)->pIsland = nullptr;
}

TEST_F(TInterfaceSens, PVAndQVTracking) {
  in->AddElement(iekBranch, tie, nullptr, false, true, 1.0f);
  std::vector<std::uint8_t>* s = nullptr;
  std::vector<float>* t = nullptr;
  EXPECT_FALSE(in->GetPVQVTrackVectors(ksaCTG, s, t));
  in->InitializePVQVTrackVectors(ksaPVC);
  in->RecordPVQVCurrentLimit(ksaPVC, 0, true);
  ASSERT_TRUE(in->GetPVQVTrackVectors(ksaPVC, s, t));
  EXPECT_TRUE(s->empty()) << "no positive limit: nothing recorded";
  in->SetLim(1, 1000.0f);
  in->RecordPVQVCurrentLimit(ksaPVC, 0, true);
  in->SetLim(1, 0.0001f);
  in->RecordPVQVCurrentLimit(ksaPVC, 100, true);
  EXPECT_EQ(*s, (std::vector<std::uint8_t>{2, 3}));
  EXPECT_EQ(in->GetPVQVLimitStringAtTransfer(ksaPVC, 50), "Within Range");
  EXPECT_EQ(in->GetPVQVLimitStringAtTransfer(ksaPVC, 100), "At Max");
  EXPECT_EQ(in->GetPVQVLimitByteAtTransfer(ksaQVC, 100), 0) << "no QV record";
  EXPECT_TRUE(in->ShouldBeIncludedInTrackPVQVResults(ksaPVC, true));
  in->CleanPVQVTrackVectors(ksaPVC);
  EXPECT_FALSE(in->ShouldBeIncludedInTrackPVQVResults(ksaPVC, false));
}
