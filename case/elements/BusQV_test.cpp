// The bus's QV curve limits with their defaults, its reactive injection and the fictitious
// generator of a QV curve.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/QVCurveConstraints.h"
#include "objects/options/QVOptions.h"

namespace {
struct BusQV : ::testing::Test {
  TBus bus{nullptr, "QV", 4, 1, 1, 1, 1.03, 0, 138, 0, 0};
  float dMin = TQVCurveConstraints::DefaultVMin();
  float dMax = TQVCurveConstraints::DefaultVMax();
  float dStep = TQVCurveConstraints::DefaultStepSize();
};
}  // namespace

TEST_F(BusQV, LimitsEqualToTheDefaultsAreDropped) {
  float lo = 0, hi = 0, step = 0;
  EXPECT_EQ(bus.getQVCurveConstraints(lo, hi, step), nullptr);
  EXPECT_EQ(lo, dMin);
  EXPECT_EQ(hi, dMax);
  EXPECT_EQ(step, dStep);
  bus.setQVCurveConstraints(dMin, dMax, dStep);
  ASSERT_NE(bus.myQVCurveConstraints, nullptr);
  EXPECT_EQ(bus.getQVCurveConstraints(), nullptr);
  EXPECT_EQ(bus.myQVCurveConstraints, nullptr) << "freed";
  bus.setQVCurveConstraints(dMin + 0.2f, qvbpVmin);
  ASSERT_NE(bus.getQVCurveConstraints(lo, hi, step), nullptr);
  EXPECT_FLOAT_EQ(lo, dMin + 0.2f);
  EXPECT_EQ(hi, dMax) << "the others start at their defaults";
  bus.setQVCurveConstraints(0.9f, 1.1f, 0.005f);
  EXPECT_EQ(bus.getQVCurveConstraints()->getStepSize(), 0.005f);
}

TEST_F(BusQV, CreationOrdersTheLimitsAndSettersMendBadValues) {
  const struct {
    float vMin, vMax, step;
    float wantMin, wantMax, wantStep;
  } cases[] = {
      {1.1f, 0.9f, 0.01f, 0.9f, 1.1f, 0.01f},
      {1.0f, 1.0f, 0.02f, 1.0f, 1.02f, 0.02f},
      {0.8f, 1.2f, -0.02f, 0.8f, 1.2f, 0.02f},
      {-1.0f, 1.3f, 0.0f, dMin, 1.3f, dStep},
  };
  for (const auto& c : cases) {
    const TQVCurveConstraints q = TQVCurveConstraints::create(c.vMin, c.vMax, c.step);
    EXPECT_FLOAT_EQ(q.getVMin(), c.wantMin) << c.vMin;
    EXPECT_FLOAT_EQ(q.getVMax(), c.wantMax) << c.vMax;
    EXPECT_FLOAT_EQ(q.getStepSize(), c.wantStep) << c.step;
  }
}

TEST_F(BusQV, TextEntryResetsOnEmptyAndIgnoresNonNumbers) {
  bus.setQVCurveConstraints(" ", qvbpStepSize);
  EXPECT_EQ(bus.myQVCurveConstraints, nullptr) << "empty text makes nothing";
  bus.setQVCurveConstraints("0.9", qvbpVmin);
  bus.setQVCurveConstraints("0.02", qvbpStepSize);
  ASSERT_NE(bus.myQVCurveConstraints, nullptr);
  for (const char* bad : {"abc", "1.0x", "nan", "inf"}) {
    bus.setQVCurveConstraints(bad, qvbpStepSize);
    EXPECT_FLOAT_EQ(bus.myQVCurveConstraints->getStepSize(), 0.02f) << bad;
  }
  bus.setQVCurveConstraints("", qvbpStepSize);
  EXPECT_EQ(bus.myQVCurveConstraints->getStepSize(), dStep);
  EXPECT_FLOAT_EQ(bus.myQVCurveConstraints->getVMin(), 0.9f);
}

TEST_F(BusQV, FictitiousGeneratorTakesTheFirstFreeIDAndHoldsTheVoltage) {
  std::vector<std::unique_ptr<TGen>> gens;
  for (const char* id : {"1", "2"}) {
    gens.push_back(std::make_unique<TGen>(id, &bus, &bus, bus.fnum, 0.5, 0.25, 1.0, 1, -1, 1, 0, 1));
    bus.AddGen(gens.back().get());
  }
  std::unique_ptr<TGen> fake = bus.addFakeQVGen();
  EXPECT_EQ(fake->fID, "3");
  EXPECT_EQ(bus.fMyCat, 2);
  EXPECT_FLOAT_EQ(fake->MaxVar(), 9999.9f);
  EXPECT_FLOAT_EQ(fake->MinVar(), -9999.9f);
  EXPECT_FLOAT_EQ(fake->GetVoltSet(), 1.03f);
  EXPECT_EQ(fake->mvr, 0);
  ASSERT_EQ(bus.gens->size(), 3U);
  EXPECT_EQ(bus.gens->back(), fake.get());
  fake->mvr = 0.5;
  const float withoutLoad = bus.getQInjection(false, false);
  if (gens.front()->Online(false)) {
    EXPECT_FLOAT_EQ(withoutLoad, 1.0f);
  }
  bus.RemoveGen(fake->fID);
  for (auto& g : gens) bus.RemoveGen(g->fID);
}
