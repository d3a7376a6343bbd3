// Bid-curve pricing and the generator cost model.
#include <gtest/gtest.h>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/testing/CaseBuilder.h"

namespace {
// Points (1.0, 20) and (2.0, 30) per unit and per MWh.
struct TTwoStepCurve : ::testing::Test {
  TFactoryOptions options;
  TGenBid* head = nullptr;
  void SetUp() override {
    head = new TGenBid(nullptr, 1.0f, 20);
    head->Next = new TGenBid(nullptr, 2.0f, 30);
  }
  void TearDown() override { TGenBid::BidsClear(head); }
};

struct TCostModel : ::testing::Test {
  TFactoryOptions options;
  TPowerSystem ps{"costs"};
  TCaseBuilder b{ps};
  TGen* gen = nullptr;
  void SetUp() override {
    b.Bus(1).Gen(1, "1", 50, 100);
    gen = b.LastGen();
    gen->SetCostModel(gcmtCubic);
    gen->iob = 10;
    gen->ioc = 0;
    gen->iod = 0;
    gen->SetFuelCost(2, false);
    gen->VariableOMCost = 1;
    gen->SetMinMW(0.2f);
    gen->SetMaxMW(0.8f);
  }
};
}  // namespace

TEST_F(TTwoStepCurve, IntegratesPricesAndOffers) {
  const struct {
    double mw, cost;
  } integrals[] = {{0.5, 1000}, {3.0, 7000}, {-0.5, -1000}, {1.5, 3000}, {0, 0}};
  for (const auto& c : integrals) EXPECT_DOUBLE_EQ(TGenBid::BidByMWIntegrate(false, head, c.mw), c.cost) << c.mw;
  const struct {
    double mw;
    bool up;
    double price;
  } prices[] = {{1.9999, true, 30}, {1.9999, false, 20}, {1.9, true, 20}, {2.0, false, 30}, {0.5, true, 20}};
  for (const auto& c : prices)
    EXPECT_DOUBLE_EQ(TGenBid::BidIncrementalCost(false, head, c.mw, c.up, false, 0, 0), c.price) << c.mw;
  const struct {
    double lambda, low, high;
    bool atMin, atMax;
  } offers[] = {{20, 1.0, 2.0, false, false}, {25, 2.0, 2.0, false, false}, {15, 0.5, 0.5, true, false},
                {30, 3.0, 3.0, false, true}};
  for (const auto& c : offers) {
    double low = -1, high = -1;
    bool atMin = false, atMax = false;
    TGenBid::BidMWAtLambda(false, head, true, 0.5, 3.0, c.lambda, low, high, atMin, atMax, false);
    EXPECT_DOUBLE_EQ(low, c.low) << c.lambda;
    EXPECT_DOUBLE_EQ(high, c.high) << c.lambda;
    EXPECT_EQ(atMin, c.atMin) << c.lambda;
    EXPECT_EQ(atMax, c.atMax) << c.lambda;
  }
  TGenBid* none = nullptr;
  double low = 1, high = 1;
  bool atMin = false, atMax = false;
  TGenBid::BidMWAtLambda(false, none, true, 0.5, 3.0, 20, low, high, atMin, atMax, false);
  EXPECT_TRUE(atMin && atMax);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(TGenBid::BidIncrementalCost(false, none, 1, true, false, 0, 0), 0);
}

TEST_F(TCostModel, ConstantMarginalCostAtTheSystemPrice) {
  EXPECT_DOUBLE_EQ(gen->IncrementalCost(false, 0.5, true, false, false, true), 21);
  const struct {
    double price, low, high;
    bool allHigh, allLow;
  } cases[] = {{21, 0.2, 0.8, false, false}, {22, 0.8, 0.8, true, false}, {20, 0.2, 0.2, false, true}};
  for (const auto& c : cases) {
    double low = 0, high = 0;
    bool allHigh = true, allLow = true, dual = true;
    gen->MWLambda(false, c.price * 100, false, false, low, high, allHigh, allLow, dual, false);
    EXPECT_NEAR(low, c.low, 1e-6) << c.price;
    EXPECT_NEAR(high, c.high, 1e-6) << c.price;
    EXPECT_EQ(allHigh, c.allHigh) << c.price;
    EXPECT_EQ(allLow, c.allLow) << c.price;
  }
}

TEST_F(TCostModel, QuadraticAndCubicOutputAtThePrice) {
  gen->ioc = 0.01f;
  gen->fShouldEnforceMWLimits = false;
  double low = 0, high = 0;
  bool allHigh = true, allLow = true, dual = false;
  gen->MWLambda(false, 2500, false, false, low, high, allHigh, allLow, dual, false);
  EXPECT_NEAR(low, 1.0, 1e-6);
  gen->fShouldEnforceMWLimits = true;
  gen->MWLambda(false, 2500, false, false, low, high, allHigh, allLow, dual, false);
  EXPECT_NEAR(low, 0.8, 1e-6);
  EXPECT_FALSE(allLow);
  EXPECT_TRUE(allHigh);
  // A cubic curve's output is where its marginal cost meets the price.
  gen->iod = 0.0001f;
  gen->SetMaxMW(2.0f);
  gen->MWLambda(false, 3000, false, false, low, high, allHigh, allLow, dual, false);
  EXPECT_NEAR(gen->IncrementalCost(false, low, true, false, false, true), 30, 1e-3);
}

TEST_F(TCostModel, ProductionCostScalingHeatRateAndFuelChange) {
  gen->ConstantFixedCost = 5;
  gen->ioaFixedCost = 1;
  gen->CostShift = 2;
  gen->CostMultiplier = 1.5f;
  // 50 MW: 5 + (1 + 10·50)·2 + 1·50 = 1057; scaled: (1057 + 2·50)·1.5.
  EXPECT_NEAR(gen->ProductionCost(false, 0.5, false), 1057, 1e-3);
  EXPECT_NEAR(gen->ProductionCost(true, 0.5, false), (1057 + 100) * 1.5, 1e-3);
  EXPECT_DOUBLE_EQ(gen->HeatRate(0.005), 200);
  EXPECT_NEAR(gen->HeatRate(0.5), 1057.0 / (50 * 2), 1e-6);
  EXPECT_NEAR(gen->OPFProfit(0.5, 30, false, false), 30 * 50 - 1057, 1e-3);

  gen->bids = new TGenBid(gen, 0, 10);
  gen->SetCostModel(gcmtLinear);
  // Fixed costs stay unscaled under a bid curve; the prices scale with shift and multiplier.
  EXPECT_NEAR(gen->ProductionCost(true, 0.5, false), 5 + 2 + (10 + 2) * 1.5 * 50, 1e-3);
  gen->SetFuelCost(3, true);
  EXPECT_FLOAT_EQ(gen->bids->fCostMWh, 15);
  gen->SetFuelCost(0, false);
  gen->SetFuelCost(4, true);
  EXPECT_FLOAT_EQ(gen->bids->fCostMWh, 15);
  gen->fGstatus = 0;
  EXPECT_EQ(gen->ProductionCost(true, 0.5, false), 0);
  EXPECT_EQ(gen->HeatRate(0.5), 0);
}

TEST_F(TCostModel, CubicToBidCurveAndVCurve) {
  gen->ioc = 0.01f;
  gen->SetMaxMW(1.2f);
  gen->BidConvertFromCubic(gen->bids, 5);
  EXPECT_EQ(gen->CostModel(), gcmtLinear);
  ASSERT_EQ(TGenBid::BidsCount(gen->bids), 5);
  const double mws[] = {0.2, 0.4, 0.6, 0.8, 1.0};
  int i = 1;
  for (double mw : mws) {
    float pmw = 0, price = 0;
    TGenBid::BidValue(gen->bids, i++, pmw, price);
    EXPECT_NEAR(pmw, mw, 1e-6);
    EXPECT_NEAR(price, (10 + 2 * 0.01 * (mw + 0.1) * 100) * 2 + 1, 1e-3);
  }
  gen->BidSetVAboutCurrentPoint(true, gen->bids, 0.5f, 5, 50, 90, 1000, 10);
  EXPECT_EQ(TGenBid::BidsCount(gen->bids), 12);
  float mw = 0, price = 0;
  TGenBid::BidValue(gen->bids, 12, mw, price);
  EXPECT_FLOAT_EQ(price, 1000);
  gen->SetMaxMW(0.2f);
  gen->BidConvertFromCubic(gen->bids, 5);  // no range: left alone
  EXPECT_EQ(TGenBid::BidsCount(gen->bids), 12);
  EXPECT_DOUBLE_EQ(ThreePhaseAmps(100, 0), 0);
}

namespace {
std::string Curve(const TGenBid* head) {
  std::string s;
  for (; head; head = head->Next) s += std::to_string(head->MW).substr(0, 4) + ":" + std::to_string(head->fCostMWh).substr(0, 5) + " ";
  return s;
}
TGenBid* Chain(TGen* owner, std::initializer_list<std::pair<float, float>> points) {
  TGenBid* head = nullptr;
  TGenBid** tail = &head;
  for (const auto& [mw, price] : points) {
    *tail = new TGenBid(owner, mw, price);
    tail = &(*tail)->Next;
  }
  return head;
}
}  // namespace

TEST_F(TCostModel, BidCurveRepairDropsFallingAndNonPositivePrices) {
  gen->SetCostModel(gcmtLinear);
  gen->SetMinMW(0.1f);
  gen->bids = Chain(gen, {{0.1f, -5}, {0.2f, 10}, {0.3f, 8}, {0.4f, 12}});
  EXPECT_FALSE(gen->CostCurveIsConvex());
  EXPECT_EQ(gen->fixNonConvexity(), 1);
  EXPECT_EQ(Curve(gen->bids), "0.10:9.990 0.20:10.00 0.40:12.00 ");
  EXPECT_EQ(gen->fixNonConvexity(), 0);  // rising now: nothing to do
  TGenBid::BidsClear(gen->bids);
  gen->bids = Chain(gen, {{0.1f, 0}, {0.2f, -1}});
  EXPECT_EQ(gen->fixNonConvexity(), -1);
  EXPECT_EQ(TGenBid::BidsCount(gen->bids), 2);
  TGenBid::BidsClear(gen->bids);
  EXPECT_TRUE(TGenBid::BidCurveIsConvex(nullptr));
}

TEST_F(TCostModel, CubicRepairMovesTheMinimumToPositiveMarginalCost) {
  gen->iob = -10;  // marginal cost (−10 + 0.02 P)·2 + 1 rises through 0 near 475 MW
  gen->ioc = 0.01f;
  gen->SetMinMW(0.0f);
  gen->SetMaxMW(10.0f);
  EXPECT_EQ(gen->fixNonConvexity(), 1);
  EXPECT_EQ(gen->CostModel(), gcmtLinear);
  EXPECT_FLOAT_EQ(gen->MinMW(), 0.0f);
  ASSERT_EQ(TGenBid::BidsCount(gen->bids), 6);
  EXPECT_FLOAT_EQ(gen->bids->MW, 0.0f);
  EXPECT_GT(gen->bids->Next->MW, 4.5f);
  // Non-negative coefficients need nothing.
  gen->SetCostModel(gcmtCubic);
  gen->iob = 10;
  EXPECT_EQ(gen->fixNonConvexity(), 0);
  EXPECT_EQ(gen->CostModel(), gcmtCubic);
}

TEST_F(TCostModel, ShiftAndDispatchCheck) {
  gen->ioaFixedCost = 0;
  gen->iob = 0;
  gen->ioc = 0.01f;
  gen->ShiftCostCurve(10);
  EXPECT_NEAR(gen->ioc, 0.01, 1e-7);
  EXPECT_NEAR(gen->iob, -0.2, 1e-6);
  EXPECT_NEAR(gen->ioaFixedCost, 1, 1e-5);
  // Off AGC the check does nothing.
  gen->iob = -100;
  gen->Setagcable(false);
  EXPECT_TRUE(gen->CheckIncCostOK());
}

TEST_F(TCostModel, WrapperClassesFindAddAndDeletePointsOfTheOwnersCurve) {
  gen->bids = Chain(gen, {{0.2f, 10}, {0.6f, 20}});
  bool added = false;
  TGenBid* p = TSpecificObjectBid::SetObjectBid(&TGeneratorBid::ClassObject, gen, 0.4f, added);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(added);
  EXPECT_EQ(Curve(gen->bids), "0.20:10.00 0.40:0.000 0.60:20.00 ");
  EXPECT_EQ(TSpecificObjectBid::SetObjectBid(&TGeneratorBid::ClassObject, gen, 0.4000005f, added), p);
  EXPECT_FALSE(added);
  // A point answers its own fields and its owner's.
  EXPECT_EQ(p->SGGetFieldObj(ksfield::GenericMW, 0, 0, 2), "40.00");
  EXPECT_EQ(p->SGGetFieldObj(ksfield::GenID, 0, 0, 0), "1");
  EXPECT_EQ(TSpecificObjectBid::GetObjectBid(&TGeneratorBid::ClassObject, gen), gen->bids);
  EXPECT_EQ(TSpecificObjectBid::GetObjectBid(&TBusLoadBid::ClassObject, gen), nullptr);  // not a load
  EXPECT_TRUE(TSpecificObjectBid::DeleteBid(&TGeneratorBid::ClassObject, p));
  EXPECT_EQ(TGenBid::BidsCount(gen->bids), 2);
}
