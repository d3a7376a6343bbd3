#include "objects/core/KsBaseCase.h"

#include <gtest/gtest.h>

#include "objects/core/KsObjectSettings.h"

namespace {
struct TModeModel : IKsDataModel {
  TOutputType mode = otPresent;
  TOutputType OutputType() const override { return mode; }
};

class TBCSample;

// A present class whose fields 1 (integer), 2 (text), 3 (real), 21 (yes/no) and 12 (real,
// precision 8) are kept in the generic base-case store; 4 (real) is not kept.
class TSample : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    TKsObjectClass getBCasePointerClass() const override;
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYes; }
  };
  KS_CLASS(TSample, TKsObject)
 public:
  std::int32_t FNumber = 0;
  std::string FName;
  double FValue = 0;
  bool FFlag = false;
  double FPrecise = 0;
  double FLoose = 0;
  TBCSample* base = nullptr;
  TModeModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
  TKsObject* getBCasePointer() const override;
};

class TBCSample : public TBCKsObject {
 public:
  struct TClass : TBCKsObject::TClass {
    using TBCKsObject::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override { return &TSample::ClassObject; }
  };
  KS_CLASS(TBCSample, TBCKsObject)
 public:
  std::string LinkValidString() const override { return LinkValid ? "Linked" : "Unlinked"; }
};

TKsObjectClass TSample::TClass::getBCasePointerClass() const { return &TBCSample::ClassObject; }
TKsObject* TSample::getBCasePointer() const { return base; }

constexpr TKsFieldRow kSampleRows[] = {
    KsField<&TSample::FNumber>(1, "BusNum").Auth(1000).BaseCase(bcfsGeneric),
    KsField<&TSample::FName>(2, "BusName").Auth(1000).BaseCase(bcfsGeneric),
    KsField<&TSample::FValue>(3, "BusPUVolt").Auth(1000).BaseCase(bcfsGeneric).Blanks(),
    KsField<&TSample::FLoose>(4, "BusAngle").Auth(1000),
    KsField<&TSample::FPrecise>(12, "BusLoadMW").Auth(1000).BaseCase(bcfsGeneric, 8),
    KsField<&TSample::FFlag>(21, "BusRad").Auth(1000).BaseCase(bcfsGenericBoolean),
};
}  // namespace

KS_CLASS_IMPL(TSample, .Fields = kSampleRows, .Keys = KsKeys({1, 0}))
KS_CLASS_IMPL(TBCSample)

namespace {
struct BaseCaseFixture : ::testing::Test {
  TModeModel model;
  TSample obj;
  TBCSample bc;
  void SetUp() override {
    obj.model = &model;
    obj.FNumber = 5;
    obj.FName = "Alpha";
    obj.FValue = 100;
    obj.FPrecise = 100;
    obj.FFlag = true;
    obj.base = &bc;
    bc.UpdateCustom(obj, &model);
  }
  void TearDown() override { KsSettings().DifferenceFlowsShowBothPresentBase = false; }
  std::string Read(TOutputType mode, TSGFieldType field) {
    model.mode = mode;
    return obj.SGGetField(field, 0, 0, 2);
  }
};
}  // namespace

TEST_F(BaseCaseFixture, StoredValuesReadInBaseModeAndThroughTheCopy) {
  obj.FNumber = 6;
  obj.FName = "Beta";
  obj.FValue = 90;
  obj.FFlag = false;
  EXPECT_EQ(Read(otBase, 1), "5");
  EXPECT_EQ(Read(otBase, 2), "Alpha");
  EXPECT_EQ(Read(otBase, 3), "100.00");
  EXPECT_EQ(bc.SGGetFieldObj(21, 0, 0, 0), "YES");
  EXPECT_EQ(Read(otPresent, 3), "90.00");
  bool valid = false;
  EXPECT_DOUBLE_EQ(obj.SGGetValue(3, 0, otBase, valid), 100);
  EXPECT_TRUE(valid);
  EXPECT_DOUBLE_EQ(obj.SGGetValue(3, 0, otDiff, valid), -10);
  // A field outside the store shows the present value in every mode.
  obj.FLoose = 7;
  EXPECT_EQ(Read(otChange, 4), "7.00");
}

TEST_F(BaseCaseFixture, ToleranceDecidesWhatChanged) {
  struct Case {
    TSGFieldType field;
    double present;
    const char* change;
  } cases[] = {
      {3, 100.00001, "_same_"},  // relative 1e-7 below the default 1e-6, field accepts blanks
      {3, 101, "101.00"},
      {12, 100.00001, "100.00"},  // precision 8: changed
      {12, 100.0000000001, ""},   // unchanged, field accepts no blanks
  };
  for (const Case& c : cases) {
    (c.field == 3 ? obj.FValue : obj.FPrecise) = c.present;
    EXPECT_EQ(Read(otChange, c.field), c.change) << c.field << " " << c.present;
  }
  EXPECT_TRUE(ks_basecase::ValuesEqualForBaseCase(&TSample::ClassObject, 3, 0, 1e-9, -1e-9));
  EXPECT_FALSE(ks_basecase::ValuesEqualForBaseCase(&TSample::ClassObject, 3, 0, 1e-5, -1e-5));
  EXPECT_TRUE(ks_basecase::ValuesEqualForBaseCase(&TSample::ClassObject, 1, 0, 2.4, 2.0));
  EXPECT_FALSE(ks_basecase::ValuesEqualForBaseCase(&TSample::ClassObject, 1, 0, 2.6, 2.0));
}

TEST_F(BaseCaseFixture, DifferenceAndBothTexts) {
  obj.FValue = 90;
  obj.FName = "Beta";
  EXPECT_EQ(Read(otDiff, 3), "-10.00");
  EXPECT_EQ(Read(otDiff, 2), "Beta|Alpha");
  EXPECT_EQ(Read(otChange, 2), "Beta");
  KsSettings().DifferenceFlowsShowBothPresentBase = true;
  EXPECT_EQ(Read(otDiff, 3), "90.00|100.00");
  EXPECT_EQ(Read(otChange, 2), "Beta|Alpha");
  obj.FName = " alpha ";
  EXPECT_EQ(Read(otChange, 2), "");  // same text after trimming and upper-casing
}

TEST(BaseCaseRules, ShownNumbersByMode) {
  TSample obj;
  struct Case {
    TOutputType mode;
    bool baseValid, presentValid;
    const char* text;
  } cases[] = {
      {otDiff, true, true, "-1.00"},  {otDiff, true, false, "-3.00"}, {otDiff, false, true, "2.00"},
      {otDiff, false, false, ""},     {otChange, true, false, ""},    {otChange, false, true, "2.00"},
      {otChange, false, false, "_same_"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ks_basecase::ChangedOrDiffNumbersString(nullptr, false, c.mode, obj, 3, 0, 0, 2, 3, c.baseValid, 2,
                                                      c.presentValid),
              c.text)
        << c.mode << c.baseValid << c.presentValid;
  bool valid = false;
  EXPECT_DOUBLE_EQ(ks_basecase::ChangedOrDiffNumbersValue(otDiff, 3, true, 0, false, valid), -3);
  EXPECT_TRUE(valid);
  EXPECT_DOUBLE_EQ(ks_basecase::ChangedOrDiffNumbersValue(otChange, 3, true, 5, false, valid), 5);
  EXPECT_FALSE(valid);
  // An identifying field shows its present value even when unchanged.
  EXPECT_EQ(ks_basecase::ChangedOrDiffNumbersString(nullptr, true, otChange, obj, 3, 0, 0, 0, 4, true, 4, true), "4");
}

TEST(BaseCaseClass, NamesAndKeysComeFromThePresentClass) {
  const TBCSample::TClass& cls = TBCSample::ClassObject;
  EXPECT_EQ(cls.objectName(), "Removed" + TSample::ClassObject.objectName());
  EXPECT_EQ(cls.objectPathPretty(nullptr), "Difference Flows");
  int count = 0;
  EXPECT_EQ(cls.getKeyFields(count)[0].TheField, 1);
  EXPECT_EQ(count, 1);
  std::int32_t maxLoc = 0;
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::LinkStatus, 0, maxLoc, nullptr), "Link Status");
  EXPECT_EQ(cls.SGGetFieldAvail(4, 0, maxLoc, nullptr), "");  // not kept in the base case
  EXPECT_NE(cls.SGGetFieldAvail(3, 0, maxLoc, nullptr), "");
  TBCSample bc;
  EXPECT_EQ(bc.SGGetFieldObj(ksfield::LinkStatus, 0, 0, 0), "Unlinked");
  EXPECT_EQ(bc.KsClass().GetDataMaintainerHelpExplanation(), "Handled in base case");
}

TEST(BaseCaseClass, MaintainerDisplayFilter) {
  TBCSample bc;
  EXPECT_TRUE(bc.CheckDataMaintainerDisplayFilter());  // filtering off
  KsSettings().UseDataMaintainerFiltering = true;
  EXPECT_FALSE(bc.CheckDataMaintainerDisplayFilter());  // no base-case maintainer
  TBCSample maintainerCopy;
  bc.fBCDataMaintainer = &maintainerCopy;
  EXPECT_EQ(bc.CheckDataMaintainerDisplayFilter(), KsSettings().PassWithoutDataMaintainer);
  bc.fBCDataMaintainer = nullptr;
  KsSettings().UseDataMaintainerFiltering = false;
}
