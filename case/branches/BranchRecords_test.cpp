// Branch records of the binary case file written and read back across file versions.
#include <gtest/gtest.h>

#include <set>

#include "case/base/DeviceOwners.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"
#include "case/testing/RecordRoundTrip.h"

namespace {
// Versions on both sides of the record's gates.
constexpr TRecordVersion kVersions[] = {
    {483, "current"},
    {471, "breaker switching flag"},
    {462, "line-shunt breaker delay and extra block"},
    {449, "status-branch shunts"},
    {428, "line-shunt GIC conductance"},
    {425, "vector group, GIC flags of the extension block"},
    {405, "line shunts with their element part"},
    {389, "monitor flag as an integer"},
    {374, "three GIC model parameters"},
    {338, "GIC sense flag"},
    {334, "extension block"},
    {308, "D-FACTS count"},
    {272, "all device types stored"},
    {258, "dynamics tap block"},
    {257, "worst contingency flow"},
    {203, "end flows"},
    {188, "UTF-8 conductor names"},
    {155, "conductor and tower names"},
    {154, "regulation range target"},
    {153, "correction table as an integer"},
    {141, "magnetizing admittance in the transformer block"},
    {140, "magnetizing admittance in the shunt block"},
    {136, "line-shunt records"},
    {135, "line shunts as end sums"},
    {102, "transformer block for every transformer"},
    {96, "control type stored"},
    {95, "control type derived; more limits"},
    {86, "fixed taps without the block"},
    {81, "fixed taps and bases"},
    {69, "normally open and LODF flag"},
    {68, "flag bytes"},
    {47, "series-capacitor marker"},
};

struct TBranchRecordFixture : ::testing::Test {
  TBus b1{nullptr, "One", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus b2{nullptr, "Two", 2, 1, 1, 1, 1.0, 0, 69, 0, 0};
  TBus* ByNumber(std::int32_t n) { return n == 1 ? &b1 : (n == 2 ? &b2 : nullptr); }

  TRecordCodec<TTRLine> Codec() {
    TRecordCodec<TTRLine> codec;
    codec.Write = [](const TTRLine& l, TKsRecordWriter& w) { l.Store(w); };
    codec.Read = [this](TKsRecordReader& r) {
      std::int32_t f = 0, t = 0, reg = 0;
      TKsOwned<TTRLine> l(new TTRLine(r, f, t, reg));
      l->pfbs = ByNumber(f);
      l->ptbs = ByNumber(t);
      if (l->pxf) l->pxf->SetRegBus(ByNumber(reg));
      return l;
    };
    // Fields that older versions do not hold.
    codec.NotHeld = [](std::int32_t version, TSGFieldType field) {
      static constexpr struct {
        TSGFieldType field;
        std::int32_t firstVersion;
      } kFirstHeld[] = {
          {ksfield::NormLineStatus, 69},     {ksfield::LineR, 70},        {ksfield::LineX, 70},
          {ksfield::LineTap, 70},            {ksfield::XFTapMin, 70},     {ksfield::XFTapMax, 70},
          {ksfield::XFStep, 70},             {ksfield::LineAMVA, 87},     {ksfield::LineMW, 136},
          {ksfield::LineMVR, 136},           {ksfield::LineShuntMW, 136}, {ksfield::LineShuntMVR, 136},
          {ksfield::LineConductorType, 155}, {ksfield::EMSDeviceID, 309}, {ksfield::Name, 309},
          {ksfield::BreakerDelay, 309},      {ksfield::GICLineUsePFR, 425}, {ksfield::OpenOrCloseBreakersAllow, 471},
          {ksfield::XFNominalKV, 70},        {ksfield::XfrmerMagnetizingG, 136}, {ksfield::XfrmerMagnetizingB, 136},
          {ksfield::UseDelay, 258},          {ksfield::StepsToMove, 258},
          {ksfield::XFCoreType, 273},        {ksfield::GICModelType, 273}, {ksfield::GICModelParam, 273},
          // The outside tap numbering (nominal position and step sign) came with the EMS names.
          {ksfield::XFTapPos, 309},
          // Computed from the impedance, taps and line shunts together.
          {ksfield::ChargingAmpsOpenEnded, 136}, {ksfield::VpuOpenEnded, 136},
      };
      for (const auto& f : kFirstHeld)
        if (f.field == field) return version < f.firstVersion;
      return false;
    };
    return codec;
  }

  std::unique_ptr<TTRLine> PlainLine() {
    BranchLimitArray lims{};
    lims[0] = 1.0f;
    lims[1] = 1.2f;
    TTRLine* chain = nullptr;
    return std::make_unique<TTRLine>(&b1, &b2, " 1", 0, 1, 2, 0.01, 0.1, 0.02, 1.0, 0, lims, 1, chain, false);
  }

  // A transformer with line shunts at both ends, owners and most optional items set.
  std::unique_ptr<TTRLine> RichTransformer() {
    BranchLimitArray lims{};
    for (int i = 0; i < kBranchLimitCount; ++i) lims[static_cast<std::size_t>(i)] = 1.0f + 0.1f * i;
    TTRLine* chain = nullptr;
    auto l = std::make_unique<TTRLine>(&b1, &b2, "A", 0, 1, 2, 0.002, 0.05, 0.0, 1.0125, 0, lims, 1, chain, false);
    l->pxf = std::make_unique<TXFormer>(kXFTypeLTC, l.get(), &b2, 0.9, 1.1, 0.95, 1.05, 0.00625, 0.001, -0.004);
    l->pxf->SetLocalControlMode(xflcmYesPowerFlow);
    l->pxf->tablenum = 3;
    l->pxf->SenseSign = -1;
    l->pxf->OscCnt = 2;
    l->pxf->PrevDel = 0.00625;
    l->pxf->XFormerRegRangeTargetType = xfttMaxMinOfRegRange;
    l->pxf->fUseLineDropComp = true;
    l->pxf->SetLineDropCompX(0.03);
    l->pxf->fLineDropCompR = 0.01f;
    l->pxf->SetPTIRAW_CW(2);
    l->pxf->SetOPFRegEnforceLimits(true);
    l->pxf->fModelTapDelayInTSS = true;
    l->pxf->fMaxStepsToMoveInTSS = 2;
    l->pxf->fCoreType = xfct3ph5leg;
    l->pxf->fGICModelType = 1;
    l->pxf->fGICModelParam[0] = 0.5f;
    l->pxf->fGICModelParam[2] = 0.5f;
    l->pxf->fmagnetGIC_F = 0.25f;
    l->pxf->fVECGRP = "YNd1";
    l->pxf->fTapPosEMSNom = 17;
    l->SetLineShunts(0.01f, 0.2f, "1", true, 1, false);
    l->SetLineShunts(0.0f, -0.1f, "2", false, 1, false);
    l->MonEle = -3;
    l->fStatus = 0;
    l->length = 12.5f;
    l->MVAMarginalCost = 4.5f;
    l->SetOPFConstraintBit(kTRLineOPFEnforceMVAEquality, true);
    l->GEEPC_Section = 2;
    l->NormallyOpenSet(true);
    l->SetBreakerPQ(0.5, -0.1);
    l->PRIVATE_ConductorType = "ACSR";
    l->fEMSID = "E1";
    l->fEMSLineID = "L9";
    l->fPTIRAW_NAME = "North tie";
    l->BreakerDelayFrom = 0.05f;
    l->fGIC_UsePFR = false;
    l->OpenOrCloseBreakersAllow = false;
    l->FromEndMetered = false;
    l->fSpecifiedBranchDeviceType = btXfrmr;
    l->SetOwnerNumber(nullptr, 1, 7);
    return l;
  }
};
}  // namespace

TEST_F(TBranchRecordFixture, PlainLineRoundTripsAndOmitsDefaults) {
  auto l = PlainLine();
  ExpectRecordRoundTrips<TTRLine>(*l, kVersions, Codec());
  // Items at their defaults are left out: the record is short.
  const auto bytes = WriteRecordBytes(*l, 483, Codec());
  auto copy = ReadRecordBytes(bytes, 483, Codec());
  EXPECT_EQ(copy->circuit, " 1");
  EXPECT_EQ(copy->MonEle, 1);
  EXPECT_EQ(copy->fStatus, 1);
  EXPECT_EQ(copy->GEEPC_Section, -1);
  EXPECT_FALSE(copy->HasLineShunts());
  EXPECT_EQ(copy->pxf, nullptr);
  EXPECT_FLOAT_EQ(copy->x(), 0.1f);
  EXPECT_FLOAT_EQ(copy->GetLimSpecified(2), 1.2f);
}

TEST_F(TBranchRecordFixture, TransformerWithShuntsAndOptionsRoundTrips) {
  auto l = RichTransformer();
  // At 136 to 140 the magnetizing admittance comes back as a line shunt (see below), so the
  // copy is written differently there.
  std::vector<TRecordVersion> versions;
  for (const TRecordVersion& v : kVersions)
    if (v.Version < 136 || v.Version > 140) versions.push_back(v);
  ExpectRecordRoundTrips<TTRLine>(*l, versions, Codec());
  auto copy = ReadRecordBytes(WriteRecordBytes(*l, 483, Codec()), 483, Codec());
  ASSERT_NE(copy->pxf, nullptr);
  EXPECT_EQ(copy->btype, kXFTypeLTC);
  EXPECT_EQ(copy->pxf->RegBus(), &b2);
  EXPECT_EQ(copy->pxf->GetLocalControlMode(), xflcmYesPowerFlow);
  EXPECT_EQ(copy->pxf->tablenum, 3);
  EXPECT_FLOAT_EQ(copy->pxf->LineDropCompX(), 0.03f);
  EXPECT_EQ(copy->pxf->fVECGRP, "YNd1");
  EXPECT_EQ(copy->pxf->fTapPosEMSNom, 17);
  EXPECT_EQ(copy->circuit, "A");
  EXPECT_EQ(copy->MonEle, -3);
  EXPECT_FALSE(copy->FromEndMetered);
  EXPECT_TRUE(copy->NormallyOpen());
  EXPECT_EQ(copy->GEEPC_Section, 2);
  EXPECT_FLOAT_EQ(copy->bf(), 0.2f);
  EXPECT_FLOAT_EQ(copy->bt(), -0.1f);
  EXPECT_EQ(copy->PRIVATE_ConductorType, "ACSR");
  EXPECT_EQ(copy->fPTIRAW_NAME, "North tie");
  EXPECT_FALSE(copy->fGIC_UsePFR);
  EXPECT_FALSE(copy->OpenOrCloseBreakersAllow);
  EXPECT_EQ(copy->OwnerNumber(1), 7);
  EXPECT_EQ(copy->BranchDeviceType(), btXfrmr);
}

TEST_F(TBranchRecordFixture, OldVersionsFoldShuntsAndMagnetizingIntoEndSums) {
  auto l = RichTransformer();
  // Below 136 the shunts are end sums; below 141 half the magnetizing admittance joins each
  // end (also at 136 to 140, where the shunts themselves are records).
  for (std::int32_t v : {135, 140}) {
    SCOPED_TRACE(v);
    auto copy = ReadRecordBytes(WriteRecordBytes(*l, v, Codec()), v, Codec());
    EXPECT_NEAR(copy->bf(), 0.2f - 0.002f, 1e-6);
    EXPECT_NEAR(copy->bt(), -0.1f - 0.002f, 1e-6);
    EXPECT_NEAR(copy->gt(), 0.0005f, 1e-6);
    EXPECT_EQ(copy->pxf->magnetG, 0.0f);
    ASSERT_TRUE(copy->HasLineShunts());
    std::set<std::pair<bool, std::string>> keys;
    for (const auto& sh : *copy->LineShuntList) keys.insert({sh->ShuntAtFromBus(), sh->getID()});
    EXPECT_EQ(keys.size(), copy->LineShuntList->size()) << "ids are unique at each end";
  }
}

TEST_F(TBranchRecordFixture, ControlTypeDerivedBelowVersion96) {
  const struct {
    float tapMin, tapMax, regLow, regHigh;
    std::int16_t type;
    float readLow;
  } cases[] = {{0.9f, 1.1f, 0.95f, 1.05f, kXFTypeLTC, 0.95f},
               {0.9f, 1.1f, 0.0f, 1.5f, kXFTypeFixed, 0.0f},
               {-30, 30, 0.95f, 1.05f, kXFTypePhase, 0.95f},
               {0.9f, 1.1f, -50, 50, kXFTypeMvar, -0.5f}};
  for (const auto& c : cases) {
    auto l = PlainLine();
    l->pxf = std::make_unique<TXFormer>(kXFTypeFixed, l.get(), nullptr, c.tapMin, c.tapMax, c.regLow, c.regHigh,
                                        0.00625, 0, 0);
    l->btype = kXFTypeLTC;  // written with the block; the reader derives the type from the values
    auto copy = ReadRecordBytes(WriteRecordBytes(*l, 95, Codec()), 95, Codec());
    ASSERT_NE(copy->pxf, nullptr);
    EXPECT_EQ(copy->btype, c.type) << c.tapMin << " " << c.regLow;
    EXPECT_NEAR(copy->pxf->reglow, c.readLow, 1e-6);
  }
}

TEST_F(TBranchRecordFixture, WorstContingencyFlowIsNotKept) {
  auto l = PlainLine();
  l->MaxFlowOverAllContingencies = 120;
  l->MaxFlowOverAllContingenciesName = "CTG 1";
  auto copy = ReadRecordBytes(WriteRecordBytes(*l, 483, Codec()), 483, Codec());
  EXPECT_FLOAT_EQ(copy->MaxFlowOverAllContingencies, -1);
  EXPECT_EQ(copy->MaxFlowOverAllContingenciesName, "");
}

TEST_F(TBranchRecordFixture, TruncationsAndUnreadableNestedRecordsFailCleanly) {
  auto l = RichTransformer();
  for (std::int32_t v : {483, 140, 68}) ExpectTruncationsFail<TTRLine>(*l, v, Codec());

  // A record announcing a nested record this reader cannot follow is a bad file.
  auto plain = PlainLine();
  std::vector<std::uint8_t> bytes = WriteRecordBytes(*plain, 483, Codec());
  auto lengthOfCommon = [&] {
    TMemoryStream s;
    TKsRecordWriter w(s, 483);
    plain->TPSElement::Store(w);
    return static_cast<std::size_t>(s.Size());
  }();
  const std::size_t flagsA = lengthOfCommon + 8;
  std::vector<std::uint8_t> withViolations = bytes;
  withViolations[flagsA] |= 0x10;  // contingency violations follow
  EXPECT_THROW(ReadRecordBytes(withViolations, 483, Codec()), EReadError);
  std::vector<std::uint8_t> withForeign = bytes;
  withForeign[flagsA + 1] |= 0x04;  // foreign-format branch data follows
  EXPECT_THROW(ReadRecordBytes(withForeign, 483, Codec()), EReadError);
}


TEST(MultiSectionLineRecord, RoundTripsAcrossVersions) {
  TBus buses[4] = {{nullptr, "A", 10, 1, 1, 1, 1, 0, 138, 0, 0},
                   {nullptr, "B", 20, 1, 1, 1, 1, 0, 138, 0, 0},
                   {nullptr, "D1", 31, 1, 1, 1, 1, 0, 138, 0, 0},
                   {nullptr, "D2", 32, 1, 1, 1, 1, 0, 138, 0, 0}};
  const auto byNumber = [&](std::int32_t n) -> TBus* {
    for (TBus& b : buses)
      if (b.fnum == n) return &b;
    return nullptr;
  };
  TMSLine ms(nullptr, "A long line name", "2", nullptr);
  ms.pfbs = &buses[0];
  ms.ptbs = &buses[1];
  ms.FromEndMetered = false;
  ms.Enabled = false;
  ms.nsections = 2;
  ms.SetDumBus(1, &buses[2]);
  ms.SetDumBus(2, &buses[3]);
  ms.SetCKT(1, "1");
  ms.SetCKT(2, "2");
  ms.SetCKT(3, "3");
  TRecordCodec<TMSLine> codec;
  codec.Write = [](const TMSLine& l, TKsRecordWriter& w) { l.Store(w); };
  codec.Read = [&](TKsRecordReader& r) {
    std::int32_t f = 0, t = 0;
    std::vector<std::int32_t> dummies;
    TKsOwned<TMSLine> l(new TMSLine(r, nullptr, f, t, dummies));
    l->pfbs = byNumber(f);
    l->ptbs = byNumber(t);
    for (std::size_t k = 0; k < dummies.size(); ++k) l->SetDumBus(static_cast<int>(k + 1), byNumber(dummies[k]));
    return l;
  };
  constexpr TRecordVersion kVersions[] = {{483, "current"},
                                          {268, "UTF-8 name"},
                                          {267, "name of 12 characters"},
                                          {147, "enabled flag"},
                                          {137, "element part"},
                                          {136, "no element part"},
                                          {12, "first name"}};
  // Below 268 the name keeps 12 characters: compare from a line whose name fits.
  ExpectRecordRoundTrips<TMSLine>(ms, std::span(kVersions).first(2), codec);
  ms.name = "Short";
  ExpectRecordRoundTrips<TMSLine>(ms, std::span(kVersions).first(4), codec);
  // Before 147 the sections always switch together: compare from a line whose sections do.
  ms.Enabled = true;
  ExpectRecordRoundTrips<TMSLine>(ms, std::span(kVersions).subspan(4), codec);
  ms.Enabled = false;
  ExpectTruncationsFail<TMSLine>(ms, 483, codec);

  ms.name = "A long line name";
  auto old = ReadRecordBytes(WriteRecordBytes(ms, 140, codec), 140, codec);
  EXPECT_EQ(old->name, "A long line ");
  auto older = ReadRecordBytes(WriteRecordBytes(ms, 146, codec), 146, codec);
  EXPECT_TRUE(older->Enabled);  // not stored before 147: the sections switch together
  EXPECT_FALSE(older->FromEndMetered);
  EXPECT_EQ(older->GetDumBus(2), &buses[3]);
  EXPECT_EQ(older->GetCKT(3), "3");
}

TEST(ThreeWindingRecord, WindingsFoundByTheirBusesAndCircuit) {
  TBus p{nullptr, "P", 1, 1, 1, 1, 1, 0, 345, 0, 0}, sbus{nullptr, "S", 2, 1, 1, 1, 1, 0, 138, 0, 0},
      t{nullptr, "T", 3, 1, 1, 1, 1, 0, 13.8f, 0, 0}, star{nullptr, "Star", 9, 1, 1, 1, 1, 0, 1, 0, 0};
  BranchLimitArray lims{};
  TTRLine* chain = nullptr;
  TTRLine wp(&p, &star, " 2", 0, 0, 0, 0.001, 0.02, 0, 1, 0, lims, 1, chain, false);
  TTRLine ws(&sbus, &star, " 2", 0, 0, 0, 0.002, 0.03, 0, 1, 0, lims, 1, chain, false);
  TTRLine wt(&t, &star, " 2", 0, 0, 0, 0.003, 0.04, 0, 1, 0, lims, 1, chain, false);
  T3WXFormer x(0.003, 0.05, 0.005, 0.07, 0.004, 0.06, 1.02, 1, 1, 1.01, 1, 1, 345, 138, 13.8, &wp, &ws, &wt, "2",
               0.001, -0.003, false);
  x.tbaseps = 150;
  std::vector<TTRLine*> lines = {&wp, &ws, &wt};
  const T3WXFormer::TFindLine find = [&](std::int32_t f, std::int32_t to, const std::string& ckt) -> TTRLine* {
    for (TTRLine* l : lines)
      if (l->pfbs->fnum == f && l->ptbs->fnum == to && l->CircuitsIdentical(ckt)) return l;
    return nullptr;
  };
  TRecordCodec<T3WXFormer> codec;
  codec.Write = [](const T3WXFormer& y, TKsRecordWriter& w) { y.Store(w); };
  codec.Read = [&](TKsRecordReader& r) {
    std::int32_t starNum = 0;
    TKsOwned<T3WXFormer> y(new T3WXFormer(r, find, starNum));
    y->finishStreamLoad(r, nullptr);
    EXPECT_EQ(starNum, 9);
    return y;
  };
  constexpr TRecordVersion kVersions[] = {{483, "current"},         {299, "reserved integer"},
                                          {298, "none"},            {197, "windings kept"},
                                          {156, "pair MVA bases"},  {141, "magnetizing"},
                                          {137, "element part"},    {109, "identifier"}};
  {
    ExpectRecordRoundTrips<T3WXFormer>(x, std::span(kVersions).first(5), codec);
    ExpectTruncationsFail<T3WXFormer>(x, 483, codec);
    auto copy = ReadRecordBytes(WriteRecordBytes(x, 483, codec), 483, codec);
    EXPECT_EQ(copy->PriXF, &wp);
    EXPECT_EQ(copy->TerXF, &wt);
    EXPECT_EQ(copy->ID, " 2");
    EXPECT_FLOAT_EQ(copy->tbaseps, 150);
    EXPECT_FLOAT_EQ(copy->magnetB, -0.003f);
    auto old = ReadRecordBytes(WriteRecordBytes(x, 108, codec), 108, codec);
    EXPECT_EQ(old->ID, " 2");  // from the primary winding's circuit
    EXPECT_EQ(old->magnetG, 0.0f);
    // Old files: the windings take their own data again; the primary gets the magnetizing.
    for (TTRLine* w : lines) {
      w->SetIsXF(true);
      w->pxf->magnetB = 5;
    }
    auto v150 = ReadRecordBytes(WriteRecordBytes(x, 150, codec), 150, codec);
    EXPECT_FLOAT_EQ(wp.pxf->magnetB, -0.003f);
    EXPECT_EQ(ws.pxf->magnetB, 0.0f);
    wt.pxf->magnetB = 5;
    auto v197 = ReadRecordBytes(WriteRecordBytes(x, 197, codec), 197, codec);
    EXPECT_EQ(wt.pxf->magnetB, 5.0f);  // later files leave the windings alone
    wt.circuit = " 7";  // a winding that is not found stays none
    auto missing = ReadRecordBytes(WriteRecordBytes(x, 483, codec), 483, codec);
    EXPECT_EQ(missing->TerXF, nullptr);
  }
  // Without windings: four zero numbers and the circuit " 1".
  T3WXFormer empty;
  const auto bytes = WriteRecordBytes(empty, 136, codec);
  ASSERT_GE(bytes.size(), 19u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 19),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, ' ', '1'}));
}

TEST(VoltageControlGroupRecords, ListRoundTripsAndMergesByName) {
  TVoltageControlGroupList list;
  list.FindVoltageControlGroupByName("North", nullptr, true, false, nullptr)->SetVoltageControlGroupStatus(vcgsForceOn);
  list.FindVoltageControlGroupByName("south", nullptr, true, false, nullptr)->SetVoltageControlGroupStatus(vcgsOff);
  for (std::int32_t v : {483, 387, 264}) {
    TMemoryStream s;
    TKsRecordWriter w(s, v);
    list.Store(w);
    s.Seek(0, TSeekOrigin::soBeginning);
    TKsRecordReader r(s, v);
    TVoltageControlGroupList copy;
    copy.FindVoltageControlGroupByName("SOUTH", nullptr, true, false, nullptr);
    copy.Load(r, nullptr);
    EXPECT_EQ(r.Remaining(), 0);
    ASSERT_EQ(copy.Count(), 2) << v;
    EXPECT_EQ(copy.Find("north")->VoltageControlGroupStatus(), vcgsForceOn);
    EXPECT_EQ(copy.Find("South")->Name(), "SOUTH");  // the group already there keeps its name
    EXPECT_EQ(copy.Find("South")->VoltageControlGroupStatus(), vcgsOff);
  }
}
