#include <gtest/gtest.h>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
struct TOutputModel : IKsDataModel {
  TOutputType output = otPresent;
  TOutputType OutputType() const override { return output; }
};

// Base-case answers that show where a read went.
class TTestBaseCase : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::string CompareSGGetField(const TKsObject& obj, TOutputType, TSGFieldType field, std::int32_t location,
                                  int digits, int rod) const override {
      // Fields with custom base-case storage answer their own comparison.
      if (field == ksfield::DataMaintainer || field == ksfield::DataMaintainerAssign)
        return obj.SGGetFieldObj(field, location, digits, rod);
      return "base " + std::to_string(field) + ":" + std::to_string(location);
    }
    std::string ChangedOrDiffStringsString(const std::string& present, const std::string& base, TOutputType,
                                           TSGFieldType, bool basePresent) const override {
      return present + "|" + base + (basePresent ? "" : "|none");
    }
  };
  KS_CLASS(TTestBaseCase, TKsObject)
};

class TTestWithBase : public TTestElement {
 public:
  struct TClass : TTestElement::TClass {
    using TTestElement::TClass::TClass;
    TKsObjectClass getBCasePointerClass() const override { return &TTestBaseCase::ClassObject; }
  };
  KS_CLASS(TTestWithBase, TTestElement)
 public:
  TOutputModel model;
  TKsObject* baseCopy = nullptr;
  IKsDataModel* getDataModel() const override { return const_cast<TOutputModel*>(&model); }
  TKsObject* getBCasePointer() const override { return baseCopy; }
};

// Field 50 is answered by another object's field 1.
class TTestDelegating : public TTestElement {
  KS_CLASS(TTestDelegating, TTestElement)
 public:
  const TKsObject* delegate = nullptr;
  bool sgIsDelegatedField(TSGFieldType& field, std::int32_t& location, const TKsObject*& d) const override {
    d = nullptr;
    if (field != 50) return false;
    field = 1;
    location = 0;
    d = delegate;
    return true;
  }
};

struct TCalc : IKsCalculatedField {
  TCalc(std::string n, TKsObjectClass c) : name(std::move(n)), cls(c) {}
  std::string name;
  TKsObjectClass cls;
  bool evaluating = false;
  bool circular = false;
  std::string GetName() const override { return name; }
  TKsObjectClass GetKsObjectClass() const override { return cls; }
  bool Evaluating() const override { return evaluating; }
  void SetCircularReferenceFound(bool value) override { circular = value; }
  std::string GetTheValueAsString(const TKsObject&, int, int) override { return "42"; }
  bool GetTheValue(const TKsObject&, double& value) override {
    value = 42;
    return true;
  }
};
struct TCalcList : IKsCalculatedFieldList {
  std::vector<TCalc*> items;
  TCalcList() { SetCalculatedFieldList(this); }
  ~TCalcList() { SetCalculatedFieldList(nullptr); }
  int Count() const override { return static_cast<int>(items.size()); }
  IKsCalculatedField* Item(int index) override { return items[static_cast<std::size_t>(index)]; }
};
}  // namespace

KS_CLASS_IMPL(TTestBaseCase)
KS_CLASS_IMPL(TTestWithBase)
KS_CLASS_IMPL(TTestDelegating)

TEST(KsObjectFields, EveryTableFieldRoundTripsAsTextAndValue) {
  struct Case {
    TSGFieldType field;
    std::int32_t location;
    const char* written;
    const char* text;  // read at width 8, 2 decimals
    double value;
  };
  const Case cases[] = {
      {1, 0, "12", "      12", 12},           {2, 0, "North", "North", 0},
      {3, 2, "1.0456", "    1.05", 1.0456},    {22, 2, "-7.5", "   -7.50", -7.5},
      {20, 0, "gen", "Gen", 1},                {20, 0, "2", "Shunt", 2},
      {21, 0, "yes", "YES", 1},                {23, 0, "A7", "A7", 0},
  };
  for (const Case& c : cases) {
    TTestElement obj;
    obj.FSamples.assign(3, 0.0);
    EXPECT_TRUE(obj.PutData(c.field, c.written, "", c.location)) << c.field;
    EXPECT_EQ(obj.SGGetField(c.field, c.location, 8, 2), c.text) << c.field;
    bool valid = false;
    const double v = obj.SGGetValue(c.field, c.location, otPresent, valid);
    EXPECT_EQ(v, c.value) << c.field;
    const bool numeric = c.field != 2 && c.field != 23;
    EXPECT_EQ(valid, numeric) << c.field;
  }
}

TEST(KsObjectFields, BadTextsAndBadLocationsChangeNothing) {
  TTestElement obj;
  obj.FNumber = 5;
  EXPECT_TRUE(obj.PutData(1, "five", "", 0));  // the class's field: handled, value kept
  EXPECT_TRUE(obj.PutData(1, "99999999999", "", 0));
  EXPECT_TRUE(obj.PutData(20, "Motor", "", 0));
  EXPECT_EQ(obj.FNumber, 5);
  EXPECT_EQ(obj.FKind, tkLoad);
  EXPECT_FALSE(obj.PutData(3, "1", "", 3));  // beyond the three fixed locations
  EXPECT_EQ(obj.SGGetField(3, 3, 8, 2), "");
  EXPECT_EQ(obj.SGGetField(22, 5, 8, 2), "");  // growing field, no such sample
  // A write beyond the growing field's highest location stores nothing (and allocates nothing).
  EXPECT_FALSE(obj.PutData(22, "1", "", 1000000000));
  EXPECT_TRUE(obj.FSamples.empty());
  EXPECT_TRUE(obj.PutData(22, "1", "", gTestSampleMaxLoc));
  EXPECT_EQ(obj.FSamples.size(), static_cast<std::size_t>(gTestSampleMaxLoc) + 1);
}

TEST(KsObjectFields, UnknownFieldsAreEmptyAndInvalid) {
  TTestElement obj;
  for (TSGFieldType field : {TSGFieldType{0}, TSGFieldType{99}, TSGFieldType{4690}}) {
    EXPECT_EQ(obj.SGGetField(field, 0, 8, 2), "");
    bool valid = true;
    EXPECT_EQ(obj.SGGetValue(field, 0, otPresent, valid), 0);
    EXPECT_FALSE(valid);
    std::int32_t maxBusLoc = -5;
    EXPECT_EQ(obj.KsClass().SGGetFieldAvail(field, 0, maxBusLoc, nullptr), "");
    EXPECT_EQ(maxBusLoc, 0);
  }
}

TEST(KsObjectFields, SelectedReadsYesOrNoWithTrailingBlank) {
  TKsObject obj;
  EXPECT_EQ(obj.SGGetField(ksfield::Selected, 0, 8, 2), "NO ");
  obj.setRecordSelected(true);
  EXPECT_EQ(obj.SGGetField(ksfield::Selected, 0, 8, 2), "YES");
}

TEST(KsObjectFields, DelegatedFieldsAreReadFromTheDelegateOnly) {
  TTestElement other;
  other.FNumber = 77;
  TTestDelegating obj;
  obj.FNumber = 5;
  EXPECT_EQ(obj.SGGetField(50, 0, 0, 0), "");  // no delegate: not the object's own field 1
  bool valid = true;
  EXPECT_EQ(obj.SGGetValue(50, 0, otPresent, valid), 0);
  EXPECT_FALSE(valid);
  obj.delegate = &other;
  EXPECT_EQ(obj.SGGetField(50, 0, 0, 0), "77");
  EXPECT_EQ(obj.SGGetValue(50, 0, otPresent, valid), 77);
  EXPECT_TRUE(valid);
}

TEST(KsObjectFields, BaseCaseOutputGoesToTheBaseCaseClass) {
  TTestWithBase obj;
  obj.FNumber = 3;
  struct Case {
    TOutputType output;
    const char* text;
  };
  for (const Case& c : {Case{otPresent, "3"}, Case{otRealTime, "3"}, Case{otBase, "base 1:0"}, Case{otDiff, "base 1:0"},
                        Case{otChange, "base 1:0"}}) {
    obj.model.output = c.output;
    EXPECT_EQ(obj.SGGetField(1, 0, 0, 0), c.text) << int(c.output);
  }
  // A class without a base-case class reads the present value whatever the output type.
  struct TBaseModel : IKsDataModel {
    TOutputType OutputType() const override { return otBase; }
  };
  TTestInheriting plain;
  TBaseModel baseModel;
  plain.model = &baseModel;
  plain.setRecordSelected(true);
  EXPECT_EQ(plain.SGGetField(ksfield::Selected, 0, 0, 0), "YES");
}

TEST(KsObjectFields, DataMaintainerFieldShowsTheBaseCopyUnderBaseOutput) {
  TTestSupplemental supp;
  TTestMaintainer present, old;
  present.name = "Ops";
  old.name = "Planning";
  TTestElement baseCopy;
  baseCopy.SetDataMaintainer(&old);
  TTestWithBase obj;
  obj.SetDataMaintainer(&present);
  obj.model.output = otBase;
  EXPECT_EQ(obj.SGGetField(ksfield::DataMaintainer, 0, 0, 0), "");  // no base copy
  obj.baseCopy = &baseCopy;
  EXPECT_EQ(obj.SGGetField(ksfield::DataMaintainer, 0, 0, 0), "Planning");
  obj.model.output = otDiff;
  EXPECT_EQ(obj.SGGetField(ksfield::DataMaintainerAssign, 0, 0, 0), "Ops|Planning");
  obj.baseCopy = nullptr;
  EXPECT_EQ(obj.SGGetField(ksfield::DataMaintainerAssign, 0, 0, 0), "Ops||none");
  obj.model.output = otPresent;
  EXPECT_EQ(obj.SGGetField(ksfield::DataMaintainer, 0, 0, 0), "Ops");
}

TEST(KsObjectFields, FieldReplacementAppliesToTheExactClassWhileSwitchedOn) {
  TTestElement element;
  element.FNumber = 1;
  element.FValue = 2.5;
  TTestDerived derived;
  derived.FNumber = 1;
  derived.FValue = 2.5;
  RegisterFieldReplacement(&TTestElement::ClassObject, 1, 3, 0, 0);
  RegisterFieldReplacement(&TTestElement::ClassObject, 1, 21, 0, 0);  // the first one stays
  EXPECT_EQ(element.SGGetField(1, 0, 0, 1), "1");  // switched off
  KsSettings().FieldReplacementActive = true;
  EXPECT_EQ(element.SGGetField(1, 0, 0, 1), "2.5");
  bool valid = false;
  EXPECT_EQ(element.SGGetValue(1, 0, otPresent, valid), 2.5);
  EXPECT_EQ(derived.SGGetField(1, 0, 0, 1), "1");  // derived classes do not match
  KsSettings().FieldReplacementActive = false;
  ClearFieldReplacements();
}

TEST(KsObjectFields, CalculatedFieldsByClassAndCircularReads) {
  TCalcList list;
  TCalc own("Mine", &TTestElement::ClassObject);
  TCalc foreign("Theirs", &TTestDerived::ClassObject);
  list.items = {&own, &foreign};
  const TKsObjectClassInfo& cls = TTestElement::ClassObject;
  std::int32_t maxBusLoc = 0;
  // Captions of these fields belong to the data-object class once it is registered.
  const TKsObjectClass dataObject = KsLaterClasses().DataObject;
  const std::string owner = dataObject ? static_cast<const TKsObjectClassInfo*>(dataObject)->objectName() : "KsObject";
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::CalcField, 0, maxBusLoc, nullptr),
            "FLD::" + owner + "_CalcField" + cls.objectNamePretty() + " : Mine");
  EXPECT_EQ(maxBusLoc, 1);
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::CalcField, 1, maxBusLoc, nullptr), "FLD::" + owner + "_CalcField:2");
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::CalcField, 2, maxBusLoc, nullptr), "");
  EXPECT_EQ(cls.SGGetColHeader(ksfield::CalcField, 1), "Theirs");

  TTestElement obj;
  EXPECT_EQ(obj.SGGetField(ksfield::CalcField, 0, 0, 0), "42");
  EXPECT_EQ(obj.SGGetField(ksfield::CalcField, 5, 0, 0), "");
  own.evaluating = true;
  EXPECT_EQ(obj.SGGetField(ksfield::CalcField, 0, 0, 0), "Circular Reference");
  EXPECT_TRUE(own.circular);
  bool valid = true;
  obj.SGGetValue(ksfield::CalcField, 0, otPresent, valid);
  EXPECT_FALSE(valid);
}

TEST(KsObjectFields, DataMaintainerFieldsFollowTheClassSupport) {
  struct Case {
    const TKsObjectClassInfo* cls;
    bool maintainer, assign, inherit;
  };
  const Case cases[] = {{&TTestDerived::ClassObject, false, false, false},
                        {&TTestInheriting::ClassObject, true, false, true},
                        {&TTestElement::ClassObject, true, true, true}};
  for (const Case& c : cases) {
    std::int32_t maxBusLoc = 0;
    EXPECT_EQ(!c.cls->SGGetFieldAvail(ksfield::DataMaintainer, 0, maxBusLoc, nullptr).empty(), c.maintainer);
    EXPECT_EQ(!c.cls->SGGetFieldAvail(ksfield::DataMaintainerAssign, 0, maxBusLoc, nullptr).empty(), c.assign);
    EXPECT_EQ(!c.cls->SGGetFieldAvail(ksfield::DataMaintainerInherit, 0, maxBusLoc, nullptr).empty(), c.inherit);
  }
}

TEST(KsObjectFields, LocationsOfFixedAndGrowingFields) {
  const TKsObjectClassInfo& cls = TTestElement::ClassObject;
  std::int32_t maxBusLoc = 0;
  EXPECT_EQ(cls.SGGetFieldAvail(3, 2, maxBusLoc, nullptr), "FLD::TestElement_BusPUVolt:2");
  EXPECT_EQ(maxBusLoc, 2);
  EXPECT_EQ(cls.SGGetFieldAvail(3, 3, maxBusLoc, nullptr), "");
  gTestSampleMaxLoc = 40;
  EXPECT_FALSE(cls.SGGetFieldAvail(22, 40, maxBusLoc, nullptr).empty());
  EXPECT_EQ(maxBusLoc, 40);
  gTestSampleMaxLoc = 2;
  EXPECT_TRUE(cls.sgBusLocIncreasesDynamically(22));
  EXPECT_FALSE(cls.sgBusLocIncreasesDynamically(3));
  EXPECT_TRUE(cls.sgBusLocIncreasesDynamically(ksfield::CustomExpression));
  EXPECT_EQ(cls.SGGetColHeader(1, 0), "HDR::TestElement_BusNum");
  EXPECT_EQ(cls.sgGetFieldDescription(ksfield::Selected, 0), "DSC::KsObject_Selected");
  EXPECT_EQ(cls.SGGetColHeader(ksfield::MetaData, 0), "");
}

TEST(KsObjectFields, VariableNamesOfTheRowsAndTheRootAreRegistered) {
  IVariableNameManager& m = GetVariableNameManager();
  const TKsObjectClass cls = &TTestDerived::ClassObject;
  struct Case {
    TSGFieldTypeRec field;
    const char* name;
  };
  for (const Case& c : {Case{{1, 0}, "BusNum"}, Case{{3, 2}, "BusPUVolt:2"}, Case{{22, 9}, "BusLoadMVR:9"},
                        Case{{12, 0}, "BusLoadMW"}, Case{{505, 0}, "Selected"}, Case{{4588, 0}, "DataMaintainerInherit"}}) {
    std::string name;
    EXPECT_TRUE(m.TryGetVariableName(cls, c.field, name)) << c.name;
    EXPECT_EQ(name, c.name);
    if (c.field.TheField == 22) continue;  // growing locations are named, not registered, past 0
    TSGFieldTypeRec back;
    EXPECT_TRUE(m.TryGetFieldRec(cls, c.name, back)) << c.name;
    EXPECT_EQ(back, c.field);
  }
  TSGFieldTypeType kind = sgFieldTypeUseDefault;
  std::string units;
  EXPECT_TRUE(m.TryGetVariableTypeUnits(cls, TSGFieldTypeRec{20, 0}, kind, units));
  EXPECT_EQ(kind, SGFieldTypeString);
}

TEST(KsObjectFields, VectorResultsAreSortedAndReduced) {
  struct Case {
    std::vector<double> in;
    TVectorReturnValue how;
    std::vector<double> out;
  };
  const Case cases[] = {{{3, 1, 2}, vrvMax, {3}},       {{3, 1, 2}, vrvMin, {1}}, {{3, 1, 2}, vrvFull, {1, 2, 3}},
                        {{5}, vrvMax, {5}},              {{}, vrvMin, {}}};
  for (const Case& c : cases) {
    std::vector<double> v = c.in;
    TKsObject::sgGetValueVectorModifyReturnValue(v, c.how);
    EXPECT_EQ(v, c.out);
  }
}
