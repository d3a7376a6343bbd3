// Three-winding transformer fields: names by location, the pair and base views, entries that
// move the windings (or wait for the end of a batch), and the fields passed to windings and buses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/VariableNameManager.h"

namespace {
struct T3WFields : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("3w");
  TTRLine *wp = nullptr, *ws = nullptr, *wt = nullptr;
  std::unique_ptr<T3WXFormer> x;
  void SetUp() override {
    TCaseBuilder b(*ps);
    b.Bus(1, "P", 138).Bus(2, "S", 130).Bus(3, "T", 13.8).Bus(4, "STAR", 1);
    wp = b.Transformer(1, 4, "1", 0, 0.1, 1.0).LastLine();
    ws = b.Transformer(2, 4, "1", 0, 0.1, 1.0).LastLine();
    wt = b.Transformer(3, 4, "1", 0, 0.1, 1.0).LastLine();
    x = std::make_unique<T3WXFormer>(0.01, 0.1, 0.02, 0.2, 0.03, 0.3, 1, 1, 1, 1, 1, 1, 138, 138, 13.8, wp, ws, wt,
                                     "1", 0, 0, false);
    x->PostCreate();
  }
  void TearDown() override { x.reset(); }
  std::string Text(TSGFieldType f, std::int32_t loc) const { return x->SGGetField(f, loc, 0, 6); }
};

TEST_F(T3WFields, NamesResolveToFieldAndLocation) {
  const struct {
    const char* name;
    TSGFieldType field;
    std::int32_t loc;
  } cases[] = {
      {"BusIDStar", ksfield::BusIdentifier, 3}, {"RbasePriSec", ksfield::R3W, 3},
      {"XTerPri", ksfield::X3W, 2},             {"TapFixedTer", ksfield::Tap3W, 3},
      {"TapTer", ksfield::Tap3W, 5},            {"Gmagbase", ksfield::F3WXFMagetizingG, 1},
      {"BusNameNomkV3Wxf", ksfield::BusName_NomVolt, 4}, {"RegBusNumUsedTer", ksfield::XFRegBus, 5},
      {"LimitMVABTer", ksfield::LineMVATer, 1}, {"ZoneNumberStar", ksfield::ZoneNum, 3},
      {"ControlType", ksfield::LineXFType, 0},  {"regmin", ksfield::XFRegMin, 0},  // legacy names: the primary's
  };
  IVariableNameManager& m = GetVariableNameManager();
  for (const auto& c : cases) {
    TSGFieldTypeRec rec;
    ASSERT_TRUE(m.TryGetFieldRec(&T3WXFormer::ClassObject, c.name, rec)) << c.name;
    EXPECT_EQ(rec.TheField, c.field) << c.name;
    EXPECT_EQ(rec.busloc, c.loc) << c.name;
  }
  TSGFieldType f = ksfield::BusName_NomVolt;
  std::int32_t loc = 5;
  T3WXFormer::ClassObject.sgFieldChangeVariableForOldFileSupport(f, loc);
  EXPECT_EQ(loc, 4);
}

TEST_F(T3WFields, PairBaseViewsAndEntries) {
  x->tbaseps = 200;
  bool valid = false;
  EXPECT_DOUBLE_EQ(x->SGGetValue(ksfield::R3W, 3, otPresent, valid), 0.01f * 2.0);
  EXPECT_TRUE(valid);
  ASSERT_TRUE(x->PutData(ksfield::R3W, "0.1", "", 3));
  EXPECT_FLOAT_EQ(x->psr, 0.05f);
  EXPECT_TRUE(x->PutData(ksfield::R3W, "abc", "", 3));  // not a number: unchanged
  EXPECT_FLOAT_EQ(x->psr, 0.05f);
  // Outside a batch the windings follow at once: R_P = (PS + TP - ST) / 2.
  EXPECT_NEAR(wp->r(), (0.05 + 0.03 - 0.02) / 2, 1e-6);

  x->tbaseps = 50;
  ASSERT_TRUE(x->PutData(ksfield::F3WXFMagetizingG, "0.002", "", 1));
  EXPECT_FLOAT_EQ(x->magnetG, 0.001f);
  EXPECT_FLOAT_EQ(wp->pxf->magnetG, 0.001f);
  EXPECT_FLOAT_EQ(ws->pxf->magnetG, 0.0f);

  const struct {
    TSGFieldType field;
    std::int32_t loc;
    const char* text;
    float T3WXFormer::*member;
    float expected;
  } cases[] = {
      {ksfield::XFMVABase, 1, "0", &T3WXFormer::tbasets, 100},    // the system base
      {ksfield::XFMVABase, 2, "250", &T3WXFormer::tbasept, 250},
      {ksfield::NomVolt3W, 2, "0", &T3WXFormer::NomVter, 13.8f},  // the terminal bus's kV
      {ksfield::NomVolt3W, 1, "140", &T3WXFormer::NomVsec, 140},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(x->PutData(c.field, c.text, "", c.loc)) << c.field << ":" << c.loc;
    EXPECT_FLOAT_EQ((*x).*c.member, c.expected) << c.field << ":" << c.loc;
  }
  EXPECT_FLOAT_EQ(ws->pxf->NomKVFrom, 140.0f);
}

TEST_F(T3WFields, TapEntriesMoveTheWindingRatio) {
  const double before = ws->taprat();
  ASSERT_TRUE(x->PutData(ksfield::Tap3W, "1.000005", "", 4));  // within 1e-5: nothing
  EXPECT_FLOAT_EQ(x->TapSec, 1.0f);
  ASSERT_TRUE(x->PutData(ksfield::Tap3W, "-1", "", 4));  // not above 0: nothing
  EXPECT_FLOAT_EQ(x->TapSec, 1.0f);
  ASSERT_TRUE(x->PutData(ksfield::Tap3W, "1.05", "", 4));
  EXPECT_FLOAT_EQ(x->TapSec, 1.05f);
  EXPECT_NEAR(ws->taprat(), before + 0.05 * 138 / 130, 1e-5);
  // A fixed tap also goes to the winding's transformer data.
  ASSERT_TRUE(x->PutData(ksfield::Tap3W, "1.1", "", 3));
  EXPECT_FLOAT_EQ(wt->pxf->FixedTapFrom, 1.1f);
}

TEST_F(T3WFields, InsideABatchOnlyTheMembersChange) {
  ps->ThreeWXF_UpdateYBusFlag = 2;
  const float r = wp->r(), tap = ws->taprat();
  ASSERT_TRUE(x->PutData(ksfield::R3W, "0.5", "", 0));
  ASSERT_TRUE(x->PutData(ksfield::Tap3W, "1.05", "", 4));
  ASSERT_TRUE(x->PutData(ksfield::Tap3W, "1.02", "", 1));
  EXPECT_FLOAT_EQ(x->psr, 0.5f);
  EXPECT_FLOAT_EQ(wp->r(), r);
  EXPECT_FLOAT_EQ(ws->taprat(), tap);
  EXPECT_FLOAT_EQ(wp->pxf->FixedTapFrom, 1.02f);
  EXPECT_EQ(ps->ThreeWXF_UpdateYBusFlag, 2);
  // The end of the batch brings the windings up to date.
  x->UpdateYBusRXandTapRatiosAfterChanges();
  EXPECT_NEAR(wp->r(), (0.5 + 0.03 - 0.02) / 2, 1e-6);
  EXPECT_NEAR(ws->taprat(), 1.05 * 138 / 130, 1e-5);
  ps->ThreeWXF_UpdateYBusFlag = 0;
}

TEST_F(T3WFields, WindingAndBusFieldsByLocation) {
  EXPECT_EQ(Text(ksfield::BusNum3W, 3), "4");
  EXPECT_EQ(Text(ksfield::BusName3W, 1), "S");
  EXPECT_EQ(Text(ksfield::BusName_NomVolt, 4), "1 2 3");
  EXPECT_EQ(Text(ksfield::LineCircuit, 0), " 1");
  EXPECT_EQ(Text(ksfield::XFRegBus, 2), ws->SGGetField(ksfield::XFRegBus, 0, 0, 6));
  EXPECT_EQ(Text(ksfield::XFRegBus, 5), wt->SGGetField(ksfield::XFRegBus, 1, 0, 6));
  EXPECT_EQ(Text(ksfield::LineStatus, 0), wp->SGGetField(ksfield::LineStatus, 0, 0, 6));
  // Entered values reach the winding of the location.
  ASSERT_TRUE(x->PutData(ksfield::LineMVASec, "250", "", 2));
  bool valid = false;
  EXPECT_NEAR(ws->SGGetValue(ksfield::LineAMVA, 2, otPresent, valid), 250, 1e-3);
  ASSERT_TRUE(x->PutData(ksfield::XFRegMax, " 1.07 ", "", 2));
  EXPECT_FLOAT_EQ(wt->pxf->reghigh, 1.07f);
  // The star bus alone takes a voltage; the terminal buses cannot be entered here.
  EXPECT_EQ(x->EnterAuthorityLevel(ksfield::BusPUVolt, 0), -1);
  EXPECT_EQ(x->EnterAuthorityLevel(ksfield::BusPUVolt, 3), 1000);
  EXPECT_FALSE(x->PutData(ksfield::BusPUVolt, "0.9", "", 0));
  EXPECT_DOUBLE_EQ(wp->pfbs->fvolt, 1.0);
  wp->ptbs->fvolt = 0.97;
  EXPECT_FALSE(Text(ksfield::BusPUVolt, 3).empty());
  EXPECT_NEAR(x->SGGetValue(ksfield::BusPUVolt, 3, otPresent, valid), 0.97, 1e-9);
  EXPECT_TRUE(valid);

  // Without a tertiary its fields are empty and the identity names it 0.
  x->TerXF = nullptr;
  EXPECT_EQ(Text(ksfield::BusName_NomVolt, 4), "1 2 0");
  EXPECT_EQ(Text(ksfield::BusNum3W, 2), "0");
  EXPECT_EQ(Text(ksfield::XFRegMax, 2), "");
  EXPECT_FALSE(x->PutData(ksfield::XFRegMax, "1.1", "", 2));
  x->TerXF = wt;
}

TEST(T3WFieldsNoCase, EntriesWithoutACaseAreIgnored) {
  T3WXFormer x;
  EXPECT_TRUE(x.PutData(ksfield::R3W, "0.5", "", 0));
  EXPECT_FLOAT_EQ(x.psr, 0.0f);
  EXPECT_EQ(x.SGGetField(ksfield::R3W, 0, 0, 6), "");
  EXPECT_EQ(x.SGGetField(ksfield::BusNum3W, 0, 0, 6), "0");
}
}  // namespace

namespace {
TEST(StarBusNumbers, FirstGapHighestPlusOneOrTheStartNumber) {
  TPowerSystem ps("numbers");
  TCaseBuilder b(ps);
  for (std::int32_t n : {9, 1, 3, 2, 5}) b.Bus(n);
  const struct {
    int option;
    std::int32_t start, primary, expected;
  } cases[] = {{1, 0, 1, 10}, {2, 4, 1, 4}, {2, 2, 1, 4}, {2, 20, 1, 20}, {2, 9, 1, 10},
               {0, 0, 1, 4},  {0, 0, 5, 6}, {0, 0, 9, 10}};
  for (const auto& c : cases)
    EXPECT_EQ(T3WXFormer::AutoNewGetStarBusNumber(&ps, c.option, c.start, c.primary), c.expected)
        << c.option << " " << c.start << " " << c.primary;
  TPowerSystem empty("empty");
  EXPECT_EQ(T3WXFormer::AutoNewGetStarBusNumber(&empty, 1, 0, 0), 1);
  EXPECT_EQ(T3WXFormer::AutoNewGetStarBusNumber(nullptr, 2, 7, 0), 7);
}
}  // namespace
