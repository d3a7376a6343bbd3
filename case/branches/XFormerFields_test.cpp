// A transformer answers its fields as its branch, with the EPC record behind the branch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/elements/Bus.h"
#include "foundation/fields/VariableNameManager.h"

namespace {
// An EPC record that takes one field the branch does not know.
struct TFakeEPCRecord : TKsObject {
  KS_CLASS(TFakeEPCRecord, TKsObject)
 public:
  double FValue = 0;
};
constexpr TKsFieldRow kFakeEPCRows[] = {KsField<&TFakeEPCRecord::FValue>(ksfield::GenMW, "EPCOnly").Auth(1000)};
}  // namespace
KS_CLASS_IMPL(TFakeEPCRecord, .Name = "FakeEPCRecord", .Fields = kFakeEPCRows)

namespace {
struct TXFormerFields : ::testing::Test {
  TBus b1{nullptr, "One", 1, 1, 1, 1, 1.0, 0, 138, 0, 0};
  TBus b2{nullptr, "Two", 2, 1, 1, 1, 0.98, 0, 69, 0, 0};
  TBus b3{nullptr, "Three", 3, 1, 1, 1, 0.98, 0, 13.8, 0, 0};
  TTRLine* chain = nullptr;
  std::unique_ptr<TTRLine> XF(TBus* from, TBus* to) {
    BranchLimitArray lims{};
    lims[0] = 1.0f;
    auto l = std::make_unique<TTRLine>(from, to, " 1", 0, 0, 0, 0.01, 0.1, 0.02, 1.0, 0, lims, 1, chain, false);
    l->SwitchTransformerOn();
    return l;
  }
  void SetUp() override {
    TXFEPCRecordServices s;
    s.RecordClass = &TFakeEPCRecord::ClassObject;
    s.CreateRecord = [] { return TKsOwned<TKsObject>(new TFakeEPCRecord()); };
    s.AcceptsAuthority = [](TSGFieldType f, std::int32_t) { return f == ksfield::GenMW; };
    SetXFEPCRecordServices(s);
  }
  void TearDown() override { SetXFEPCRecordServices({}); }
};

TEST_F(TXFormerFields, BranchVariableNamesAndKeysAreTheTransformers) {
  IVariableNameManager& m = GetVariableNameManager();
  for (const char* name : {"BusNumFrom", "BusNumTo", "Circuit", "TapMax", "RegMin", "XFMVABase", "IsXF"}) {
    TSGFieldTypeRec branch, xf;
    ASSERT_TRUE(m.TryGetFieldRec(&TTRLine::ClassObject, name, branch)) << name;
    ASSERT_TRUE(m.TryGetFieldRec(&TXFormer::ClassObject, name, xf)) << name;
    EXPECT_EQ(xf, branch) << name;
  }
  TSGFieldTypeRec save;
  EXPECT_TRUE(m.TryGetFieldRec(&TXFormer::ClassObject, "TSXFSaveAll", save));
  int nb = 0, nx = 0;
  EXPECT_EQ(TXFormer::ClassObject.getKeyFields(nx), TTRLine::ClassObject.getKeyFields(nb));
  EXPECT_EQ(nx, nb);
  // The required fields name the tap and regulation limits; the file format starts with the terminals.
  auto required = TXFormer::ClassObject.RequiredFieldsThatAreNotKeys();
  TSGFieldTypeRec tapMax;
  ASSERT_TRUE(m.TryGetFieldRec(&TTRLine::ClassObject, "TapMax", tapMax));
  EXPECT_GE(required->findfield(tapMax.TheField, tapMax.busloc), 0);
  TSGFieldList format;
  TXFormer::ClassObject.addFileFormatFields(format);
  ASSERT_GE(format.Count(), 3);
  EXPECT_EQ(format.item(0)->TheField, ksfield::BusNum);
  EXPECT_EQ(format.item(1)->busloc, 1);
  const int tapAt = format.findfield(tapMax.TheField, tapMax.busloc);
  ASSERT_GE(tapAt, 0);
  EXPECT_EQ(format.item(tapAt)->digits, 9);
  EXPECT_EQ(format.item(tapAt)->rod, 5);
}

TEST_F(TXFormerFields, ReadsAndWritesReachTheBranch) {
  auto l = XF(&b1, &b2);
  TXFormer& x = *l->pxf;
  EXPECT_EQ(x.SGGetField(ksfield::BusNum, 1, 0, 0), l->SGGetField(ksfield::BusNum, 1, 0, 0));
  TSGFieldTypeRec tapMax;
  ASSERT_TRUE(GetVariableNameManager().TryGetFieldRec(&TTRLine::ClassObject, "TapMax", tapMax));
  ASSERT_TRUE(x.PutData(tapMax.TheField, "1.15", "", tapMax.busloc));
  EXPECT_FLOAT_EQ(x.TapMax(), 1.15f);
  bool valid = false;
  EXPECT_NEAR(x.SGGetValue(tapMax.TheField, tapMax.busloc, otPresent, valid), 1.15, 1e-6);
  EXPECT_TRUE(valid);
  EXPECT_EQ(x.EnterAuthorityLevel(tapMax.TheField, tapMax.busloc),
            l->EnterAuthorityLevel(tapMax.TheField, tapMax.busloc));
}

TEST_F(TXFormerFields, WithoutABranchNothingAnswers) {
  TXFormer x;
  EXPECT_EQ(x.SGGetField(ksfield::BusNum, 0, 0, 0), "");
  EXPECT_EQ(x.EnterAuthorityLevel(ksfield::BusNum, 0), 0);
  EXPECT_FALSE(x.PutData(ksfield::BusNum, "5", "", 0));
  EXPECT_FALSE(x.PutData(ksfield::GenMW, "5", "", 0));
  EXPECT_FALSE(x.LimitViol());
  EXPECT_EQ(x.theGEXFData, nullptr);
}

TEST_F(TXFormerFields, FieldsTheBranchDoesNotTakeGoToTheEPCRecord) {
  auto l = XF(&b1, &b2);
  TXFormer& x = *l->pxf;
  // A field the branch refuses creates the record and stores the value there.
  ASSERT_FALSE(l->PutData(ksfield::GenMW, "0.5", "", 0));
  EXPECT_EQ(x.theGEXFData, nullptr);
  EXPECT_TRUE(x.PutData(ksfield::GenMW, "0.5", "", 0));
  ASSERT_NE(x.theGEXFData, nullptr);
  EXPECT_DOUBLE_EQ(static_cast<TFakeEPCRecord&>(*x.theGEXFData).FValue, 0.5);
  EXPECT_EQ(x.SGGetField(ksfield::GenMW, 0, 0, 2), x.theGEXFData->SGGetField(ksfield::GenMW, 0, 0, 2));
  EXPECT_FALSE(x.SGGetField(ksfield::GenMW, 0, 0, 2).empty());
  // The field the branch cannot enter is entered on the EPC record.
  if (l->EnterAuthorityLevel(ksfield::GenMW, 0) == -1) {
    EXPECT_EQ(x.EnterAuthorityLevel(ksfield::GenMW, 0), 1000);
  }
  std::int32_t maxLoc = 0;
  const std::string avail = TXFormer::ClassObject.SGGetFieldAvail(ksfield::GenMW, 0, maxLoc, nullptr);
  if (TTRLine::ClassObject.SGGetFieldAvail(ksfield::GenMW, 0, maxLoc, nullptr).empty()) {
    EXPECT_EQ(avail.rfind("EPC File\\", 0), 0u) << avail;
  }
}

TEST_F(TXFormerFields, AWindingUsesThePrimaryWindingsEPCRecord) {
  TBus star{nullptr, "Star", 4, 1, 1, 1, 1.0, 0, 1, 0, 0};
  auto pri = XF(&b1, &star);
  auto sec = XF(&b2, &star);
  T3WXFormer three(0.01, 0.1, 0.01, 0.1, 0.01, 0.1, 1, 1, 1, 1, 1, 1, 138, 69, 13.8, pri.get(), sec.get(), nullptr,
                   " 1", 0, 0, false);
  pri->xf3w = &three;
  sec->xf3w = &three;
  EXPECT_TRUE(sec->pxf->PutData(ksfield::GenMW, "0.25", "", 0));
  EXPECT_EQ(sec->pxf->theGEXFData, nullptr);
  ASSERT_NE(pri->pxf->theGEXFData, nullptr);
  EXPECT_EQ(sec->pxf->SGGetField(ksfield::GenMW, 0, 0, 2), pri->pxf->SGGetField(ksfield::GenMW, 0, 0, 2));
  // Without a transformer record on the primary winding nothing is stored.
  pri->pxf.reset();
  EXPECT_FALSE(sec->pxf->PutData(ksfield::GenMW, "0.75", "", 0));
  three.PriXF = three.SecXF = nullptr;
  pri->xf3w = sec->xf3w = nullptr;
}
}  // namespace

namespace {
TEST_F(TXFormerFields, GICLossesDerivativesAndWindingResistance) {
  auto l = XF(&b1, &b2);
  TXFormer& x = *l->pxf;
  EXPECT_FALSE(x.GIC_NonZero());
  x.ChangeMagnetGIC_F(0.02);
  b1.fvolt = 1.05, b1.fe = 1.05, b1.ff = 0;
  EXPECT_NEAR(x.GICQLossesPU(false), -0.02 * 1.05 * 1.05, 1e-7);  // constant admittance: a load
  EXPECT_EQ(x.GICQLossesPU(true), 0.0);                         // none in DC mode
  const struct {
    bool constantCurrent;
    int kind;
    double expected;
  } cases[] = {{false, 2, -2 * 1.05 * 0.02}, {false, 3, 0.0}, {false, 5, -2 * 1.05 * 0.02}, {false, 4, 0.0},
               {true, 2, -0.02},             {true, 5, -0.02}};
  for (const auto& c : cases) {
    double from = 7, to = 7;
    x.GIC_Derivative(c.constantCurrent, c.kind, from, to);
    EXPECT_NEAR(from, c.expected, 1e-7) << c.constantCurrent << " " << c.kind;
    EXPECT_EQ(to, 0.0);
  }
  // A dead from bus gives nothing under the constant-current model.
  b1.fvolt = 0.0005;
  double from = 7, to = 7;
  x.GIC_Derivative(true, 5, from, to);
  EXPECT_EQ(from, 0.0);

  x.SetGIC_Rf1(0);
  EXPECT_NEAR(x.fGIC_Gf3, 50000, 1);
  EXPECT_NEAR(x.GIC_Rf1(), 0.00006, 1e-9);
  x.SetGIC_Rt1(0.3);
  EXPECT_NEAR(x.GIC_Rt1(), 0.3, 1e-6);
  x.fGIC_NeutralAmps3_F = 12, x.fGIC_NeutralAmps3_T = -3;
  EXPECT_EQ(x.GIC_NeutralAmps(&b1), 12);
  EXPECT_EQ(x.GIC_NeutralAmps(&b2), -3);
  EXPECT_EQ(x.GIC_NeutralAmps(nullptr), 9);
}
}  // namespace
