// The branch's irregular fields: names, texts, writes with side effects and authority.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case/branches/BranchClasses.h"
#include "case/branches/LineShunts.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"
#include "foundation/fields/FieldNames.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/options/EnvironmentOptions.h"

namespace {
struct TBranchFields : ::testing::Test {
  TBus b1{nullptr, "One", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus b2{nullptr, "Two", 2, 1, 1, 1, 0.98, 0, 69, 0, 0};
  TTRLine* chain = nullptr;
  std::unique_ptr<TTRLine> Line(double tap = 1.0, double phase = 0) {
    BranchLimitArray lims{};
    lims[0] = 1.0f;
    return std::make_unique<TTRLine>(&b1, &b2, " 1", 0, 0, 0, 0.01, 0.1, 0.02, tap, phase, lims, 1, chain, false);
  }
  static std::string Text(const TTRLine& l, TSGFieldType field, std::int32_t loc) {
    return l.SGGetFieldObj(field, loc, 0, 2);
  }
};
}  // namespace

TEST(BranchFieldRows, EveryRowOfEveryBranchClassBehaves) {
  for (const TKsObjectClassInfo* cls : CaseBranchClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}

TEST(BranchFieldRows, IrregularNamesFindTheirFieldAndLocation) {
  const struct {
    const char* name;
    TSGFieldType field;
    std::int32_t loc;
  } cases[] = {
      {"busnumfrom ", ksfield::BusNum, 0}, {"BusNumTo", ksfield::BusNum, 1},
      {"MSBusNumTo", ksfield::BusNum, 3},  {"MeteredEnd", ksfield::LineMeter, 0},
      {"MeteredBus", ksfield::LineMeter, 1}, {"LimitMVAO", ksfield::LineAMVA, 14},
      {"LimitAmpA", ksfield::LineLimAmp, 0}, {"Xused", ksfield::LineX, 2},
      {"MWToIntoBus", ksfield::LineMW, 7},  {"IsXF", ksfield::LineXfmr, 0},
  };
  IVariableNameManager& m = GetVariableNameManager();
  for (const auto& c : cases) {
    TSGFieldTypeRec rec;
    ASSERT_TRUE(m.TryGetFieldRec(&TTRLine::ClassObject, c.name, rec)) << c.name;
    EXPECT_EQ(rec.TheField, c.field) << c.name;
    EXPECT_EQ(rec.busloc, c.loc) << c.name;
  }
}

TEST_F(TBranchFields, StatusDeviceAndEndTexts) {
  auto l = Line();
  EXPECT_EQ(Text(*l, ksfield::LineStatus, 0), "Closed");
  EXPECT_EQ(Text(*l, ksfield::LineStatus, -999), "Open");  // no contingency state yet
  l->StatusInCTG = 1;
  EXPECT_EQ(Text(*l, ksfield::LineStatus, -999), "Closed");
  EXPECT_EQ(Text(*l, ksfield::LineStatus, -5), "");
  EXPECT_EQ(Text(*l, ksfield::NormLineStatus, 0), "Closed");
  EXPECT_EQ(Text(*l, ksfield::SeriesCapStatus, 0), "NO");
  EXPECT_EQ(Text(*l, ksfield::LineMeter, 0), "From");
  EXPECT_EQ(Text(*l, ksfield::LineMeter, 1), "1");
  EXPECT_TRUE(l->PutData(ksfield::LineMeter, "to", "", 0));
  EXPECT_EQ(Text(*l, ksfield::LineMeter, 1), "2");
  EXPECT_TRUE(l->PutData(ksfield::LineMeter, "1", "", 1));
  EXPECT_TRUE(l->FromEndMetered);
  EXPECT_EQ(Text(*l, ksfield::LineXfmr, 0), "NO");
  EXPECT_EQ(Text(*l, ksfield::LineXFType, 0), "Fixed");
  l->btype = 1;
  EXPECT_EQ(Text(*l, ksfield::LineXFType, 0), "");
  EXPECT_EQ(Text(*l, ksfield::XFAuto, 0), "NO ");
  auto shifted = Line(1.0, 0.001);
  EXPECT_EQ(Text(*shifted, ksfield::LineXfmr, 0), "YES");

  const struct {
    std::uint8_t status;
    const char* text;
  } derived[] = {{0, "Open"}, {1, "Closed"}, {2, "Open From"}, {3, "Open To"}, {4, "Open"}};
  for (const auto& d : derived) EXPECT_EQ(TTRLine::DerivedStatusString(d.status), d.text);
}

TEST_F(TBranchFields, StatusAndBypassWritesChangeTheBranch) {
  auto l = Line();
  EXPECT_TRUE(l->PutData(ksfield::LineStatus, "Open", "", 0));
  EXPECT_EQ(l->getStatus(), 0);
  EXPECT_TRUE(l->PutData(ksfield::LineStatus, "Closed", "", 0));
  EXPECT_EQ(l->getStatus(), 1);
  EXPECT_TRUE(l->PutData(ksfield::NormLineStatus, "Open", "", 0));
  EXPECT_TRUE(l->NormallyOpen());
  EXPECT_TRUE(l->PutData(ksfield::SeriesCapStatus, "Bypassed", "", 0));
  EXPECT_EQ(l->LineByPass(), 0);
  EXPECT_EQ(Text(*l, ksfield::SeriesCapStatus, 0), "YES");
  EXPECT_TRUE(l->PutData(ksfield::SeriesCapStatus, "?", "", 0));  // no such choice: unchanged
  EXPECT_EQ(l->LineByPass(), 0);
  EXPECT_TRUE(l->PutData(ksfield::SeriesCapStatus, "in service", "", 0));
  EXPECT_EQ(l->LineByPass(), 1);
}

TEST_F(TBranchFields, TransformerSwitchAndControlType) {
  auto l = Line();
  // A tap other than 1 makes the branch a transformer with a fixed control.
  EXPECT_TRUE(l->PutData(ksfield::LineTap, "1.05", "", 0));
  ASSERT_NE(l->pxf, nullptr);
  EXPECT_EQ(l->btype, kXFTypeFixed);
  EXPECT_EQ(l->BranchDeviceType(), btXfrmr);
  EXPECT_NEAR(l->taprat(), 1.05, 1e-6);

  EXPECT_TRUE(l->PutData(ksfield::LineXFType, "ltc", "", 0));
  EXPECT_EQ(l->btype, kXFTypeLTC);
  EXPECT_EQ(Text(*l, ksfield::LineXFType, 0), "LTC");
  // NO leaves a plain line, whatever control the transformer had.
  EXPECT_TRUE(l->PutData(ksfield::LineXfmr, "NO", "", 0));
  EXPECT_EQ(l->pxf, nullptr);
  EXPECT_EQ(l->btype, kXFTypeFixed);
  EXPECT_FLOAT_EQ(l->taprat(), 1.0f);
  EXPECT_EQ(Text(*l, ksfield::LineXfmr, 0), "NO");

  // Without a record, a regulating type creates one of that kind.
  EXPECT_TRUE(l->PutData(ksfield::LineXFType, "Phase", "", 0));
  ASSERT_NE(l->pxf, nullptr);
  EXPECT_EQ(l->btype, kXFTypePhase);
  EXPECT_FLOAT_EQ(l->pxf->TapMin(), -30.0f);
  EXPECT_TRUE(l->PutData(ksfield::LineXfmr, "no", "", 0));
  EXPECT_TRUE(l->PutData(ksfield::LineXFType, "L", "", 0));
  ASSERT_NE(l->pxf, nullptr);
  EXPECT_EQ(l->pxf->RegBus(), &b1);
  EXPECT_FLOAT_EQ(l->pxf->reglow, 0.9f);
}

TEST_F(TBranchFields, RatingsInPowerUnitsAndAmps) {
  auto l = Line();
  const double base = GetSystemMVABaseInPowerUnits() > 0 ? GetSystemMVABaseInPowerUnits() : 100.0;
  bool valid = false;
  EXPECT_NEAR(l->SGGetValueObj(ksfield::LineAMVA, 0, otPresent, valid), base, 1e-4);
  EXPECT_TRUE(l->PutData(ksfield::LineAMVA, "250", "", 3));
  EXPECT_NEAR(l->GetLimSpecified(4), 250 / base, 1e-6);
  // Amps at the from bus's 138 kV.
  const double amps = l->SGGetValueObj(ksfield::LineLimAmp, 0, otPresent, valid);
  EXPECT_TRUE(valid);
  EXPECT_NEAR(amps, 1.0 * 100.0 / (138 * 1.732051) * 1000, 0.01);
  // A transformer has no amp ratings.
  l->SetIsXF(true);
  l->SGGetValueObj(ksfield::LineLimAmp, 0, otPresent, valid);
  EXPECT_FALSE(valid);
}

TEST_F(TBranchFields, TransformerOnlyFieldsNeedTheRecordToBeEntered) {
  auto l = Line();
  const TSGFieldType fields[] = {ksfield::XFTapMin, ksfield::XFRegMax,   ksfield::XFAuto,
                                 ksfield::XFXLDCRCC, ksfield::MoveDelay, ksfield::XFCoreType};
  for (TSGFieldType f : fields) EXPECT_EQ(l->EnterAuthorityLevel(f, 0), -1) << f;
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::LineTap, 0), 10);
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::LineR, 1), -1);
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::LineXfmr, 0), 10);  // 138 kV to 69 kV
  l->SetIsXF(true);
  for (TSGFieldType f : fields) EXPECT_EQ(l->EnterAuthorityLevel(f, 0), 1000) << f;
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::LineTap, 0), 1000);
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::LineR, 1), 1000);
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::GICObjectInputDCVolt, 0), -1);  // entered on lines only
  EXPECT_EQ(l->EnterAuthorityLevel(ksfield::XFRegBus, 1), -1);
  // Writes to them change nothing on a plain line and are taken on a transformer.
  auto plain = Line();
  EXPECT_TRUE(plain->PutData(ksfield::XFRegMax, "1.2", "", 0));
  EXPECT_EQ(plain->pxf, nullptr);
  EXPECT_TRUE(l->PutData(ksfield::XFRegMax, "1.2", "", 0));
  EXPECT_FLOAT_EQ(l->pxf->reghigh, 1.2f);
}

TEST_F(TBranchFields, NoNonFiniteValueReachesAField) {
  auto l = Line();
  b1.fnomvoltage = 0;  // no amp rating without a nominal voltage
  bool valid = true;
  l->SGGetValueObj(ksfield::LineLimAmp, 0, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(l->PutData(ksfield::LineLimAmp, "100", "", 0));
  EXPECT_FLOAT_EQ(l->GetLimSpecified(1), 1.0f);
  EXPECT_TRUE(l->PutData(ksfield::LineAMVA, "nan", "", 0));
  EXPECT_TRUE(std::isfinite(l->GetLimSpecified(1)));
  for (TSGFieldType f : {ksfield::ZAng, ksfield::ZMag, ksfield::LineMW, ksfield::LineAmp}) {
    const double v = l->SGGetValueObj(f, 0, otPresent, valid);
    EXPECT_TRUE(std::isfinite(v)) << f;
  }
}

TEST_F(TBranchFields, LineShuntShowsItsBranchAndItsOwnValues) {
  auto l = Line();
  TLineShunts* s = l->SetLineShunts(0.01f, 0.2f, "1", false, 1, false);
  ASSERT_NE(s, nullptr);
  const double base = GetSystemMVABaseInPowerUnits() > 0 ? GetSystemMVABaseInPowerUnits() : 100.0;
  bool valid = false;
  EXPECT_EQ(s->SGGetValueObj(ksfield::BusNum, 0, otPresent, valid), 1);
  EXPECT_EQ(s->SGGetValueObj(ksfield::BusNum, 2, otPresent, valid), 2);  // the shunt sits at the to end
  EXPECT_NEAR(s->SGGetValueObj(ksfield::LineShuntMVR, 2, otPresent, valid), 0.2, 1e-6);
  EXPECT_NEAR(s->SGGetValueObj(ksfield::LineShuntMVR, 3, otPresent, valid), 0.2 * base, 1e-4);
  // MvarNom is written in power units; the branch's end sum follows.
  EXPECT_TRUE(s->PutData(ksfield::LineShuntMVR, "30", "", 3));
  EXPECT_NEAR(s->b, 30 / base, 1e-6);
  EXPECT_NEAR(l->bt(), 30 / base, 1e-6);
  EXPECT_EQ(s->SGGetFieldObj(ksfield::LineShuntStatus, 0, 0, 2), "Closed");
  EXPECT_TRUE(s->PutData(ksfield::LineShuntStatus, "Open", "", 0));
  EXPECT_EQ(s->status, 0);
  EXPECT_EQ(s->SGGetFieldObj(ksfield::LineShuntStatus, 0, 0, 2), "Open");
}

TEST_F(TBranchFields, TogglesCycleThroughTheirChoices) {
  auto l = Line();
  std::vector<std::string> choices;
  l->ToggleChoices(ksfield::LineStatus, 0, choices);
  EXPECT_EQ(choices, (std::vector<std::string>{"Closed", "Open"}));
  l->ToggleToNext(ksfield::LineStatus, 0);
  EXPECT_EQ(l->getStatus(), 0);
  l->ToggleToNext(ksfield::LineStatus, 0);
  EXPECT_EQ(l->getStatus(), 1);

  // 138 kV to 69 kV: not a line that may become a transformer by a click.
  EXPECT_FALSE(l->ToggleAllow(ksfield::LineXfmr, 0));
  EXPECT_FALSE(l->ToggleAllow(ksfield::XFAuto, 0));
  const std::int16_t types[] = {kXFTypeLTC, kXFTypeMvar, kXFTypePhase, kXFTypeFixed, kXFTypeLTC};
  for (std::int16_t t : types) {
    l->ToggleToNext(ksfield::LineXFType, 0);
    EXPECT_EQ(l->btype, t);
    EXPECT_NE(l->pxf, nullptr);
  }
  // An LTC's automatic control goes YES and back to NO: OPF is only for phase shifters.
  ASSERT_TRUE(l->ToggleAllow(ksfield::XFAuto, 0));
  l->ToggleToNext(ksfield::XFAuto, 0);
  EXPECT_EQ(l->SGGetFieldObj(ksfield::XFAuto, 0, 0, 2).substr(0, 3), "YES");
  l->ToggleToNext(ksfield::XFAuto, 0);
  EXPECT_EQ(l->pxf->GetLocalControlMode(), xflcmNone);

  l->ToggleToNext(ksfield::SeriesCapStatus, 0);
  EXPECT_EQ(l->LineByPass(), 0);
}

TEST(BranchFieldAvailability, EndsFlowsAndRatingSetsNameTheirLocation) {
  const TKsObjectClassInfo& cls = TTRLine::ClassObject;
  std::int32_t maxLoc = 0;
  const std::string from = cls.SGGetFieldAvail(ksfield::LineMW, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 7);
  const std::string to = cls.SGGetFieldAvail(ksfield::LineMW, 1, maxLoc, nullptr);
  const std::string intoBus = cls.SGGetFieldAvail(ksfield::LineMW, 6, maxLoc, nullptr);
  EXPECT_FALSE(from.empty());
  EXPECT_NE(from, to);
  EXPECT_NE(from, intoBus);
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::LineMW, 8, maxLoc, nullptr), "");
  const std::string ratingA = cls.SGGetFieldAvail(ksfield::LineAMVA, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 14);
  EXPECT_NE(ratingA.find("MVA A"), std::string::npos) << ratingA;
  EXPECT_NE(cls.SGGetFieldAvail(ksfield::LineLimAmp, 14, maxLoc, nullptr).find("Amps O"), std::string::npos);
  EXPECT_NE(cls.SGGetFieldAvail(ksfield::BusAngle, 2, maxLoc, nullptr).find("Difference (From - To)"),
            std::string::npos);
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::BusNum, 4, maxLoc, nullptr), "");
}

TEST_F(TBranchFields, TransformerRecordFieldsKeepTheirRanges) {
  auto l = Line();
  bool valid = true;
  l->SGGetValueObj(ksfield::MoveDelay, 0, otPresent, valid);
  EXPECT_FALSE(valid);  // no record
  l->SetIsXF(true);
  const struct {
    TSGFieldType field;
    std::int32_t loc;
    const char* text;
    double expected;
  } cases[] = {
      {ksfield::MoveDelay, 2, "0.2", 1},     // at least a second
      {ksfield::MoveDelay, 7, "12.6", 13},   // whole seconds
      {ksfield::StepsToMove, 1, "-4", 1},    // at least one step
      {ksfield::FileType, 2, "2", 2},        // CM takes 1 or 2
      {ksfield::FileType, 2, "3", 2},        // ... so 3 changes nothing
      {ksfield::FileType, 0, "3", 3},        // CW takes 1 to 3
      {ksfield::XFRegMax, 1, "1.07", 1.07},  // the second range's upper end
      {ksfield::XFRegMax, 0, "1.1", 1.1},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(l->PutData(c.field, c.text, "", c.loc));
    EXPECT_NEAR(l->SGGetValueObj(c.field, c.loc, otPresent, valid), c.expected, 1e-6) << c.field << ":" << c.loc;
  }
  EXPECT_FLOAT_EQ(l->pxf->fSecRegMaxInTSS, 1.07f);
  EXPECT_FLOAT_EQ(l->pxf->reghigh, 1.1f);
}

TEST_F(TBranchFields, RegulationNumbersHaveTheirOwnForms) {
  auto l = Line();
  EXPECT_EQ(l->SGGetFieldObj(ksfield::XFRegBus, 0, 10, 2), "     0");  // six columns, no regulated bus
  EXPECT_TRUE(l->PutData(ksfield::LineXFType, "LTC", "", 0));
  EXPECT_EQ(l->SGGetFieldObj(ksfield::XFRegBus, 0, 10, 2), "     1");
  EXPECT_TRUE(l->PutData(ksfield::XFTapMax, "1.123456789", "", 0));
  const std::string text = l->SGGetFieldObj(ksfield::XFTapMax, 0, 12, 9);
  EXPECT_NE(text.find("1.12345"), std::string::npos) << text;
  EXPECT_EQ(text.find("789"), std::string::npos) << text;  // nothing past seven digits
}

TEST(BranchFieldAvailability, HeadersAndDescriptionsNameTheEndAndTheFlow) {
  const TKsObjectClassInfo& cls = TTRLine::ClassObject;
  // Headers put a blank after the field header; the flow kind follows the end.
  const std::string header = cls.SGGetColHeader(ksfield::LineMVR, 7);
  EXPECT_NE(header.find(' '), std::string::npos) << header;
  EXPECT_NE(header, cls.SGGetColHeader(ksfield::LineMVR, 1));
  EXPECT_NE(cls.sgGetFieldDescription(ksfield::LineMW, 0), cls.sgGetFieldDescription(ksfield::LineMW, 2));
  EXPECT_EQ(cls.SGGetColHeader(ksfield::BusAngle, 2).rfind("Diff ", 0), 0u);
  EXPECT_NE(cls.SGGetColHeader(ksfield::LineAMVA, 2).find("MVA C"), std::string::npos);
  EXPECT_EQ(cls.SGGetColHeader(ksfield::LineMW, 9), "");
}

TEST_F(TBranchFields, StatusQueriesByEndAndDeviceType) {
  auto l = Line();
  l->fStatus = 2;  // open at the to end only
  EXPECT_TRUE(l->Energized());
  l->fStatus = 0;
  EXPECT_FALSE(l->Energized());
  l->fStatus = 1;
  b2.fstatus = 0;
  EXPECT_FALSE(l->Online());

  EXPECT_FALSE(l->OnlineInLinearCTG());
  l->StatusInCTG = b1.StatusInCTG = b2.StatusInCTG = 1;
  EXPECT_TRUE(l->OnlineInLinearCTG());

  // Both buses out of service: devices that closing with breakers leaves alone are not eligible.
  b1.fstatus = b2.fstatus = 0;
  const struct {
    TBranchDeviceType type;
    bool autoSwitched, breakerForStatus, eligible;
  } types[] = {
      {btLine, false, false, true},         {btBreaker, true, true, false},
      {btDisconnect, false, false, false},  {btZBR, false, false, true},
      {btFuse, false, false, false},        {btLoadBreakDisconnect, true, false, false},
      {btGroundDisconnect, false, false, false},
  };
  for (const auto& t : types) {
    l->SetSpecifiedBranchDeviceType(t.type);
    EXPECT_EQ(l->IsBranchThatCanBeAutoSwitched(), t.autoSwitched) << int(t.type);
    EXPECT_EQ(l->IsBreakerForDeviceStatus(), t.breakerForStatus) << int(t.type);
    EXPECT_EQ(l->LineEligibleForClosingWithBreakers(), t.eligible) << int(t.type);
  }
}

TEST_F(TBranchFields, PVMonitoringAndConsolidationTexts) {
  auto l = Line();
  const struct {
    const char* written;
    const char* shown;
  } cases[] = {{"from-to", "FROM-TO"}, {" TO-FROM ", "TO-FROM"}, {"sideways", "NO"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(l->PutData(ksfield::PVMonBranchMW, c.written, "", 0));
    EXPECT_EQ(Text(*l, ksfield::PVMonBranchMW, 0), c.shown) << c.written;
  }
  // Consolidation is shown for switching devices only.
  EXPECT_EQ(Text(*l, ksfield::ConsolidateBranch, 0), "");
  l->SetSpecifiedBranchDeviceType(btBreaker);
  EXPECT_EQ(Text(*l, ksfield::ConsolidateBranch, 0).substr(0, 3), "YES");
}

TEST_F(TBranchFields, RegulationTargetTypeByItsFirstLetters) {
  auto l = Line();
  EXPECT_EQ(Text(*l, ksfield::XFRegTargetType, 0), "");  // no record
  EXPECT_EQ(Text(*l, ksfield::XFOPFRegEnforceLimits, 0), "");
  l->SetIsXF(true);
  const struct {
    const char* written;
    const char* shown;
  } cases[] = {{"Middle", "Middle"}, {"max/min", "Max/Min"}, {"M", "Max/Min"}, {"Xyz", "Max/Min"}, {" mi", "Middle"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(l->PutData(ksfield::XFRegTargetType, c.written, "", 0));
    EXPECT_EQ(Text(*l, ksfield::XFRegTargetType, 0), c.shown) << c.written;
  }
}

TEST_F(TBranchFields, GICCodesOfTheTransformerByFirstCharacter) {
  auto l = Line();
  EXPECT_EQ(Text(*l, ksfield::XFCoreType, 0), "");
  EXPECT_EQ(Text(*l, ksfield::GICManualCoilR, 0), "");
  l->SetIsXF(true);
  const struct {
    TSGFieldType field;
    const char* written;
    const char* shown;
  } cases[] = {
      {ksfield::XFCoreType, "5-legged", "5-legged, Three Phase"},
      {ksfield::XFCoreType, "shell", "Single Phase"},
      {ksfield::XFCoreType, "x", "Unknown"},
      {ksfield::XFIsAutoXF, "no", "No"},
      {ksfield::XFIsAutoXF, "?", "Unknown"},
      {ksfield::GICModelType, "linear", "Piecewise Linear"},
      {ksfield::GICModelType, "pwl", "Default"},  // lower-case p is not the piecewise model
      {ksfield::GICManualCoilR, "yes", "Yes"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(l->PutData(c.field, c.written, "", 0));
    EXPECT_EQ(Text(*l, c.field, 0), c.shown) << c.field << " " << c.written;
  }
  EXPECT_TRUE(l->PutData(ksfield::XFCoreType, "", "", 0));  // empty: unchanged
  EXPECT_EQ(Text(*l, ksfield::XFCoreType, 0), "Unknown");
}

#include "case/branches/LODFData.h"

// Multiple-value LODF fields read the calculated vectors in percent; without them, or outside
// them, no value is held.
TEST_F(TBranchFields, MultipleValueLODFFields) {
  auto l = Line();
  EXPECT_EQ(Text(*l, ksfield::LineLODFMult, 0), "");
  EXPECT_TRUE(l->KsClass().sgBusLocIncreasesDynamically(ksfield::LineLODFMult));
  l->LODFDataMatrix = std::make_unique<TLODFDataMatrix>();
  l->LODFDataMatrix->LODFValues.Add(0.25);
  l->LODFDataMatrix->LODFValues.Add(-0.5);
  l->LODFDataMatrix->LODFValuesMatrix.Add(0.1);
  EXPECT_EQ(Text(*l, ksfield::LineLODFMult, 0), "25.00");
  EXPECT_EQ(Text(*l, ksfield::LineLODFMult, 1), "-50.00");
  EXPECT_EQ(Text(*l, ksfield::LineLODFMult, 2), "");
  EXPECT_EQ(Text(*l, ksfield::LineLODFMult, -1), "");
  EXPECT_EQ(Text(*l, ksfield::InterfaceLODFMult, 0), "10.00");
  EXPECT_EQ(Text(*l, ksfield::InterfaceLODFMult, 1), "");
}

#include "case/groups/Substation.h"

// The terminal position comes from the bus, or from its substation when the bus has none.
TEST_F(TBranchFields, TerminalPositionFromBusOrItsSubstation) {
  auto l = Line();
  b1.flatitude = 30.5;
  b1.flongitude = -95.25;
  EXPECT_EQ(Text(*l, ksfield::Latitude, 0), "30.50");
  EXPECT_EQ(Text(*l, ksfield::Longitude, 0), "-95.25");
  EXPECT_EQ(Text(*l, ksfield::Latitude, 1), "");  // no position, no substation
  TSubstation sub;
  sub.flatitude = 41;
  b2.fSubstation = &sub;
  EXPECT_EQ(Text(*l, ksfield::Latitude, 1), "41.00");
  bool valid = false;
  EXPECT_DOUBLE_EQ(l->SGGetValueObj(ksfield::Latitude, 1, otPresent, valid), 41.0);
  EXPECT_TRUE(valid);
  EXPECT_EQ(Text(*l, ksfield::Longitude, 1), "");  // the substation has none either
  b2.fSubstation = nullptr;
  TSGFieldTypeRec rec;
  ASSERT_TRUE(GetVariableNameManager().TryGetFieldRec(&TTRLine::ClassObject, "LongitudeTo", rec));
  EXPECT_EQ(rec.TheField, ksfield::Longitude);
  EXPECT_EQ(rec.busloc, 1);
}

// Tap positions need the transformer record; the OPF binding flag is written by its first
// upper-case letter.
TEST_F(TBranchFields, TapPositionsAndOPFBinding) {
  auto l = Line();
  EXPECT_EQ(Text(*l, ksfield::XFTapPos, 0), "");
  EXPECT_TRUE(l->PutData(ksfield::LineTap, "1.05", "", 0));
  ASSERT_NE(l->pxf, nullptr);
  bool valid = false;
  l->SGGetValueObj(ksfield::XFTapPos, 0, otPresent, valid);
  EXPECT_TRUE(valid);
  l->SGGetValueObj(ksfield::XFTapPos, 7, otPresent, valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(l->PutData(ksfield::XFTapPos, "12", "", 6));
  EXPECT_EQ(l->pxf->fTapPosEMSNom, 12);
  EXPECT_EQ(Text(*l, ksfield::XFTapPos, 6), "12.00");
  l->PutData(ksfield::XFTapPos, "1e300", "", 6);  // out of range: kept
  EXPECT_EQ(l->pxf->fTapPosEMSNom, 12);
  TSGFieldTypeRec rec;
  ASSERT_TRUE(GetVariableNameManager().TryGetFieldRec(&TTRLine::ClassObject, "TapPosEMSMax", rec));
  EXPECT_EQ(rec.busloc, 5);

  for (const auto& [text, state] : {std::pair{"Always", 2}, {"No", 0}, {"Yes", 1}, {"always", 1}, {"", 1}}) {
    l->PutData(ksfield::LPOPFConstraint, text, "", 0);
    EXPECT_EQ(l->fMVABinding, state) << text;
  }
}

// Before any radial-line analysis the branch islands nothing.
TEST_F(TBranchFields, NothingIslandedBeforeTheRadialAnalysis) {
  auto l = Line();
  EXPECT_EQ(Text(*l, ksfield::BusLoadMW, 0), "0.00");
  EXPECT_EQ(Text(*l, ksfield::BusGenMW, 0), "0.00");
  EXPECT_EQ(Text(*l, ksfield::IslandTotalBus, 0), "");
  EXPECT_EQ(Text(*l, ksfield::BusNeighborList, 0), "");
}
