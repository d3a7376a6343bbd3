// D-FACTS devices on a branch: the X-versus-current curve, modes and the branch's reactance,
// oscillation freezing, the regulating tests, correction tables and their list, the device
// record across file versions, and the irregular fields.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "case/branches/DFactsObject.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
struct TDFacts : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("dfacts");
  TCaseBuilder b{*ps};
  TTRLine* line = nullptr;
  TDFactsObject* dev = nullptr;

  void SetUp() override {
    b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Line(1, 2, "1", 0.01, 0.1, 0);
    line = b.LastLine();
    line->SetFullyClosed();
    for (int n : {1, 2}) ps->Bus(n)->fstatus = 1;  // energized, as the topology leaves them
    dev = new TDFactsObject(line, nullptr, 3);  // the branch owns it
    dev->SetNominalXLperModulePU(0.01);
    dev->xLPerDFAXModule = 0.01;
    dev->fPUI0 = 0.6;
    dev->fPUIlim = 0.9;
    dev->BuildXVersusI(-1, -1, -1);
  }
  double X() const { return line->XBeingUsed(false); }
};

TEST_F(TDFacts, StaircaseCurveSwitchesOneModuleAtATime) {
  const auto& c = *dev->myXversusI;
  const double xs[] = {0, 0.6, 0.6, 0.7, 0.7, 0.8, 0.8, 0.9};
  const double ys[] = {0, 0, 0.01, 0.01, 0.02, 0.02, 0.03, 0.03};
  ASSERT_EQ(c.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(c.X(i + 1), xs[i], 1e-12) << i;
    EXPECT_NEAR(c.Y(i + 1), ys[i], 1e-12) << i;
  }
  EXPECT_NEAR(c.XtoYSafe(0.65), 0.01, 1e-12);
  EXPECT_NEAR(c.XtoYSafe(1.2), 0.03, 1e-12);
  EXPECT_DOUBLE_EQ(dev->fPUXmax, 0.03);

  // Capped at 2000 modules; no modules gives a flat curve at 0 (no division by the count).
  dev->nDFAXModules = 5000;
  dev->BuildXVersusI(-1, -1, -1);
  EXPECT_EQ(dev->nDFAXModules, 2000);
  dev->nDFAXModules = 0;
  dev->BuildXVersusI(-1, -1, -1);
  EXPECT_EQ(dev->myXversusI->XtoYSafe(5.0), 0.0);
}

TEST_F(TDFacts, XinjJoinsTheBranchReactanceAndFollowsTheModes) {
  EXPECT_NEAR(X(), 0.1, 1e-7);
  // Limit mode in an AC case: a written Xinj is ignored.
  line->ChangeDFactsToValueAndUpdateYBus(0.02);
  EXPECT_EQ(dev->fValueOfX, 0.0);
  dev->SetForNewResponseMode(tdFixed, true);
  line->ChangeDFactsToValueAndUpdateYBus(0.02);
  EXPECT_NEAR(X(), 0.12, 1e-7);
  EXPECT_EQ(dev->UpdateQuantityOfActive(), 2);
  // Bypass clears Xinj and refuses anything but 0.
  dev->SetForNewResponseMode(tdBypass, true);
  EXPECT_EQ(dev->fValueOfX, 0.0);
  line->ChangeDFactsToValueAndUpdateYBus(0.01);
  EXPECT_EQ(dev->fValueOfX, 0.0);
  bool changed = true, temp = false;
  line->ChangeDFactsObjectAndUpdateYBus(changed, temp);
  EXPECT_FALSE(changed);
  // Limits enforced.
  dev->SetForNewResponseMode(tdFixed, true);
  int atLimit = 0;
  line->ChangeDFactsToValueAndUpdateYBusEnforceLimits(0.5, atLimit);
  EXPECT_EQ(atLimit, 1);
  EXPECT_DOUBLE_EQ(dev->fValueOfX, 0.03);
  // Removing the device puts the branch back to its own reactance.
  RemoveDFactsFromBranch(*line);
  EXPECT_EQ(line->fDFacts, nullptr);
  EXPECT_NEAR(X(), 0.1, 1e-7);
}

TEST_F(TDFacts, LimitModeFollowsTheCurrentAndFreezesWhenItSwingsBack) {
  // DC flows of about 0.35 and 1.2 pu through the branch; steps at 0.6, 0.7 and 0.8.
  auto follow = [&](bool& changed, bool& temp) { dev->SetXBasedOnLineCurrent(line->pfbs, true, changed, temp); };
  auto setAngle = [&](double deg) { ps->Bus(2)->fangle = -deg * 3.141592653589793 / 180; };
  dev->SetForNewResponseMode(tdLimit, false);
  bool changed = false, temp = false;
  setAngle(2);
  follow(changed, temp);
  EXPECT_FALSE(changed);  // below I0: stays 0
  setAngle(7);
  follow(changed, temp);
  EXPECT_TRUE(changed);
  EXPECT_NEAR(dev->fValueOfX, 0.03, 1e-12);
  EXPECT_FALSE(temp);
  setAngle(2);
  follow(changed, temp);
  // Back to an earlier value: frozen at the larger of the last two.
  EXPECT_TRUE(changed);
  EXPECT_TRUE(temp);
  EXPECT_EQ(dev->fOperationMode, tdTempFixed);
  EXPECT_NEAR(dev->fValueOfX, 0.03, 1e-12);
  EXPECT_FALSE(dev->responseEnabled);
  // A new solution starts from an empty history; a frozen device goes back to limit mode.
  dev->SetForNewResponseMode(tdLimit, false);
  EXPECT_TRUE(dev->previousXValsForThisSolution.empty());
  EXPECT_TRUE(dev->responseEnabled);
}

TEST_F(TDFacts, RegulatingTests) {
  dev->regLowLim = 0.4f;
  dev->regHighLim = 0.6f;
  dev->fPUXmin = 0;
  dev->fPUXmax = 0.03;
  EXPECT_FALSE(dev->NeedRegDFACTSChange(0.5f, false, 0));
  EXPECT_TRUE(dev->NeedRegDFACTSChange(0.7f, false, 0));
  dev->fValueOfX = 0;  // at X0
  EXPECT_FALSE(dev->NeedRegDFACTSChange(0.7f, true, 1.0));
  EXPECT_TRUE(dev->NeedRegDFACTSChange(0.3f, true, 1.0));
  EXPECT_FALSE(dev->NeedRegDFACTSChange(0.3f, true, -1.0));
  EXPECT_TRUE(dev->StuckAtRegLimit(-0.1f, 1.0));
  EXPECT_FALSE(dev->StuckAtRegLimit(0.1f, 1.0));
  EXPECT_TRUE(dev->StuckAtRegLimit(0.1f, -1.0));
  dev->regHighLim = 0.4005f;  // too narrow a range never asks for a change
  EXPECT_FALSE(dev->NeedRegDFACTSChange(5.0f, false, 0));
}

TEST(DFactsCorrection, InterpolatesAndHoldsBeyondItsEnds) {
  TDFACTSCorrection t(1, "T");
  t.AddNewSortedEntry(200, -0.003, 0.003);
  t.AddNewSortedEntry(100, -0.001, 0.001);
  double xl = 0, xc = 0;
  const struct {
    double amps, xl;
  } cases[] = {{150, 0.002}, {50, 0.001}, {500, 0.003}, {100, 0.001}};
  for (const auto& c : cases) {
    t.GetNewXLXCBasedOnLineCurrent(c.amps, xl, xc);
    EXPECT_NEAR(xl, c.xl, 1e-12) << c.amps;
    EXPECT_NEAR(xc, -c.xl, 1e-12) << c.amps;
  }
  // Equal amps: the lower entry answers; a new equal entry goes after the present ones.
  t.AddNewSortedEntry(100, -0.009, 0.009);
  EXPECT_EQ(t.fXLMaxVector[1], 0.009);
  t.GetNewXLXCBasedOnLineCurrent(100, xl, xc);
  EXPECT_EQ(xl, 0.001);
  // Field writes: location past the end appends, beyond 49 nothing (still answered).
  EXPECT_TRUE(t.PutData(ksfield::DFACTSCorAmps, "300", "", 7));
  EXPECT_EQ(t.fAmpsVector.size(), 4u);
  EXPECT_EQ(t.fAmpsVector.back(), 300);
  (void)t.PutData(ksfield::DFACTSCorAmps, "400", "", 60);
  EXPECT_EQ(t.fAmpsVector.size(), 4u);
  EXPECT_EQ(t.SGGetFieldObj(ksfield::DFACTSCorXL, 3, 0, 3), "");  // XL has only three entries
  // An empty table gives 0; one entry holds everywhere.
  TDFACTSCorrection e(2, "E");
  e.GetNewXLXCBasedOnLineCurrent(10, xl, xc);
  EXPECT_EQ(xl, 0.0);
}

TEST(DFactsCorrection, ManagerFindsAndToggles) {
  TDFACTSCorManager m;
  m.AddTableToList(std::make_unique<TDFACTSCorrection>(5, "New Table"));
  m.AddTableToList(std::make_unique<TDFACTSCorrection>(7, "Other"));
  TDFACTSCorrection* five = m.FindDFACTSCorTableByNum(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(m.FindDFACTSCorTableByName("new table"), five);
  EXPECT_EQ(m.FindDFACTSCorTableByName(" New Table"), nullptr);
  EXPECT_EQ(m.ReturnNextTableNum(nullptr), 5);
  EXPECT_EQ(m.ReturnNextTableNum(five), 7);
  EXPECT_EQ(m.ReturnNextTableNum(m.FindDFACTSCorTableByNum(7)), 0);
  TDFACTSCorrection stray(9, "Stray");
  EXPECT_EQ(m.ReturnNextTableNum(&stray), -1);
  EXPECT_EQ(m.ReturnNextTableName(five), "Other");
  std::vector<std::string> names;
  m.AddTableNamesToStringList(names);
  EXPECT_EQ(names, (std::vector<std::string>{"", "New Table", "Other"}));
  auto taken = m.RemoveTableFromList(five);
  EXPECT_EQ(taken.get(), five);
  EXPECT_EQ(m.fDFACTSCor.size(), 1u);
}

TEST_F(TDFacts, CorrectionTableLinkAndDestructionUnlink) {
  TDFACTSCorManager& m = DFACTSCorManagerOf(*ps);
  auto table = std::make_unique<TDFACTSCorrection>(3, "Three");
  table->AddNewSortedEntry(0, -0.002, 0.002);
  m.AddTableToList(std::move(table));
  dev->fTheCorManager = &m;
  EXPECT_TRUE(dev->PutData(ksfield::TableNum, "3", "", 0));
  ASSERT_NE(dev->fCorrectionTable, nullptr);
  EXPECT_EQ(dev->fCorrectionTable->mydfactsobjects.size(), 1u);
  EXPECT_NEAR(dev->myXversusI->LastY(), 3 * 0.002, 1e-12);
  EXPECT_NEAR(dev->GetXlim(), 0.006, 1e-12);
  EXPECT_NEAR(dev->GetXmin(), -0.006, 1e-12);
  (void)dev->PutData(ksfield::TableNum, "99", "", 0);  // no such table: unchanged
  EXPECT_NE(dev->fCorrectionTable, nullptr);
  m.RemoveTableFromList(dev->fCorrectionTable).reset();
  EXPECT_EQ(dev->fCorrectionTable, nullptr);
}

std::vector<std::uint8_t> StoreDevice(const TDFactsObject& d, std::int32_t v) {
  TMemoryStream s;
  TKsRecordWriter w(s, v);
  d.Store(w);
  return std::vector<std::uint8_t>(s.Memory(), s.Memory() + s.Size());
}
TDFactsObject* LoadDevice(TTRLine* l, const std::vector<std::uint8_t>& bytes, std::int32_t v, std::int64_t* left) {
  TMemoryStream s;
  if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, v);
  TDFactsObject* d = TDFactsObject::Load(l, 3, r);
  *left = r.Remaining();
  return d;
}

TEST_F(TDFacts, RecordAcrossVersions) {
  b.Line(1, 2, "2", 0.01, 0.1, 0);
  TTRLine* other = b.LastLine();
  dev->SetForNewResponseMode(tdFixed, true);
  line->ChangeDFactsToValueAndUpdateYBus(0.02);
  dev->regLowLim = 0.25f;
  dev->fAutoSetI0 = true;
  dev->fI0PercentRating = 97;
  dev->LPIncludeXinj = 1;
  const struct {
    std::int32_t version;
    TDFACTSOpModeType mode;
    double xinj;
    float regLow;
  } cases[] = {{319, tdLimit, 0.0, 0.0f}, {419, tdFixed, 0.02, 0.25f}, {420, tdFixed, 0.02, 0.25f},
               {483, tdFixed, 0.02, 0.25f}};
  for (const auto& c : cases) {
    std::int64_t left = -1;
    TDFactsObject* d = LoadDevice(other, StoreDevice(*dev, c.version), c.version, &left);
    EXPECT_EQ(left, 0) << c.version;
    EXPECT_EQ(other->fDFacts.get(), d);
    EXPECT_EQ(d->fOperationMode, c.mode) << c.version;
    EXPECT_NEAR(d->xinjValPU_TEMP, c.xinj, 1e-12) << c.version;
    EXPECT_EQ(d->regLowLim, c.regLow) << c.version;
    EXPECT_DOUBLE_EQ(d->fPUI0, 0.6);
    EXPECT_DOUBLE_EQ(d->fPUXmax, 0.03);
    d->UpdateAfterCreate(&DFACTSCorManagerOf(*ps));
    EXPECT_NEAR(other->XBeingUsed(false), 0.1 + c.xinj, 1e-7) << c.version;
    RemoveDFactsFromBranch(*other);
  }
  // A short record fails with the reader's error and leaves the branch without a device.
  auto bytes = StoreDevice(*dev, 483);
  bytes.resize(bytes.size() - 3);
  std::int64_t left = 0;
  EXPECT_ANY_THROW(LoadDevice(other, bytes, 483, &left));
  EXPECT_EQ(other->fDFacts, nullptr);
}

TEST_F(TDFacts, Fields) {
  EXPECT_TRUE(dev->PutData(ksfield::Enabled, "fixed", "", 0));
  EXPECT_EQ(dev->fOperationMode, tdFixed);
  (void)dev->PutData(ksfield::Enabled, "xyz", "", 0);
  EXPECT_EQ(dev->fOperationMode, tdFixed);
  EXPECT_EQ(dev->SGGetFieldObj(ksfield::Enabled, 0, 0, 0), "Fixed Xinj");
  // Toggling runs through the four modes; a device frozen for the solution stays frozen.
  EXPECT_TRUE(dev->ToggleAllow(ksfield::Enabled, 0));
  dev->ToggleToNext(ksfield::Enabled, 0);
  EXPECT_EQ(dev->fOperationMode, tdBypass);
  dev->SetForNewResponseMode(tdTempFixed, false);
  dev->ToggleToNext(ksfield::Enabled, 0);
  EXPECT_EQ(dev->fOperationMode, tdTempFixed);
  dev->SetForNewResponseMode(tdFixed, false);
  // A capacitive device counts its modules negative.
  dev->SetNominalXCperModulePU(-0.005);
  dev->SetXCperModulePU(-0.005);
  (void)dev->PutData(ksfield::ActualNModules, "-2", "", 0);
  EXPECT_NEAR(dev->fValueOfX, -0.01, 1e-12);
  EXPECT_EQ(dev->UpdateQuantityOfActive(), -2);
  // Ilim in amperes goes in per unit of the amp base.
  const double base = dev->AmpBase();
  ASSERT_GT(base, 0);
  (void)dev->PutData(ksfield::DFACTSIlim, std::to_string(1.2 * base), "", 1);
  EXPECT_NEAR(dev->fPUIlim, 1.2, 1e-9);
  EXPECT_NEAR(dev->myXversusI->LastX(), 1.2, 1e-9);
  (void)dev->PutData(ksfield::NumDFACTS, "abc", "", 0);
  EXPECT_EQ(dev->nDFAXModules, 3);
  // Auto module count from a percentage of the line reactance; too small a line undoes it.
  dev->fMaxPercentLineX = 30;
  (void)dev->PutData(ksfield::AutoSetNDFACTS, "YES", "", 0);
  EXPECT_TRUE(dev->fAutoSetNDFACTS);
  EXPECT_EQ(dev->nDFAXModules, 3);  // 0.3 * 0.1 / 0.01
  (void)dev->PutData(ksfield::MaxPercentLineX, "5", "", 0);  // 0.005 pu: not one module
  EXPECT_EQ(dev->fMaxPercentLineX, 30);
  EXPECT_EQ(dev->nDFAXModules, 1);
}
}  // namespace
