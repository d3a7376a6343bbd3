#include <gtest/gtest.h>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
// Two primary keys and two extra keys.
class TTwoKeyElement : public TTestElement {
  KS_CLASS(TTwoKeyElement, TTestElement)
};

struct TLabels : IKsLabelManager, IKsDataModel {
  std::string label;
  std::string getPrimaryLabelForObjectAsString(const TKsObject&, const std::string& encloser, bool) override {
    return label.empty() ? label : encloser + label + encloser;
  }
  IKsLabelManager* objectLabels() override { return this; }
};

class TLabelledElement : public TTestElement {
 public:
  TLabels* labels = nullptr;
  IKsDataModel* getDataModel() const override { return labels; }
};

class TWithSubObjects : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override {
      return {&TTestElement::ClassObject, &TTestDerived::ClassObject};
    }
  };
  KS_CLASS(TWithSubObjects, TKsObject)
};
}  // namespace

KS_CLASS_IMPL(TTwoKeyElement, .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::BusName, 0}), .SecondaryKeys = KsKeys(),
              .ExtraKeys = KsKeys({ksfield::BusRGMinVar, 0}, {ksfield::BusRGVoltDiff, 0}))
KS_CLASS_IMPL(TWithSubObjects)

TEST(KsObjectIdentity, TaggedSimpleAndUnquotedForms) {
  TTwoKeyElement obj;
  obj.FNumber = 12;
  obj.FName = "O'Hare A";
  obj.FCircuit = "1";
  obj.FKind = tkGen;
  EXPECT_EQ(obj.WhoAmI(), "TwoKeyElement<KEY1>12</KEY1><KEY2>O'Hare A</KEY2><KEY3>1</KEY3><KEY4>Gen</KEY4>");
  EXPECT_EQ(obj.WhoAmI(false), "<KEY1>12</KEY1><KEY2>O'Hare A</KEY2><KEY3>1</KEY3><KEY4>Gen</KEY4>");
  EXPECT_EQ(obj.WhoAmISecondary(), obj.WhoAmI());  // no secondary keys: the primary ones
  EXPECT_EQ(obj.WhoAmISimpleString(), "TwoKeyElement '12' 'O''Hare A' '1' 'Gen'");
  EXPECT_EQ(obj.WhoAmISimpleStringNoExtraKeys(1), "TwoKeyElement '12' 'O''Hare A' '1'");
  EXPECT_EQ(obj.WhoAmISimpleStringNoExtraKeys(0), obj.WhoAmISimpleString());
  EXPECT_EQ(obj.WhoAmISimpleStringNoExtraKeys(-1), "TwoKeyElement '12' 'O''Hare A'");
  EXPECT_EQ(obj.WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(false), " 12 'O'Hare A' 1 Gen");
  EXPECT_EQ(obj.WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(true), " '12' 'O'Hare A' '1' 'Gen'");
  EXPECT_EQ(TKsObject::ConvertWhoAmIToWhoAmISimpleString(obj.WhoAmI()), "TwoKeyElement '12' 'O'Hare A' '1' 'Gen'");
  EXPECT_EQ(obj.whoAmI(idNum, true), "TwoKeyElement " + obj.WhoAmI(false));
  EXPECT_EQ(obj.whoAmINoSpaces(idNum, true), "TwoKeyElement<KEY1>12</KEY1><KEY2>O'HareA</KEY2><KEY3>1</KEY3><KEY4>Gen</KEY4>");
}

TEST(KsObjectIdentity, SecondaryKeysAndKeyFieldStatus) {
  TTestElement obj;
  obj.FNumber = 5;
  obj.FName = "North";
  EXPECT_EQ(obj.WhoAmISimpleStringSecondary(), "TestElement 'North' '1'");
  EXPECT_EQ(obj.WhoAmISimpleStringSecondaryNoObjectNameAndUnnecessaryQuotes(), " North 1");
  struct Case {
    TAuxDataKeyTypes how;
    const char* text;
  };
  for (const Case& c : {Case{adktPrimary, "TestElement '5' '1'"}, Case{adktSecondary, "TestElement 'North' '1'"},
                        Case{adktLabel, "TestElement '5' '1'"}, Case{adktNone, "TestElement '5' '1'"},
                        Case{adktObjectID, "TestElement '5' '1'"}})
    EXPECT_EQ(obj.WhoAmIByKeyFieldStatus(c.how), c.text);
  EXPECT_EQ(obj.SGGetField(ksfield::ObjectID, 0, 0, 0), "TestElement '5' '1'");

  TLabels labels;
  TLabelledElement labelled;
  labelled.labels = &labels;
  EXPECT_EQ(labelled.WhoAmIByKeyFieldStatus(adktLabel), "TestElement '0' '1'");
  labels.label = "Gen A";
  EXPECT_EQ(labelled.WhoAmIByKeyFieldStatus(adktLabel), "TESTELEMENT 'Gen A'");
}

TEST(KsObjectIdentity, ConversionStopsAtTheFirstMissingKey) {
  struct Case {
    const char* tagged;
    const char* simple;
  };
  const Case cases[] = {
      {"Bus<KEY1> 1 </KEY1><KEY3>3</KEY3>", "Bus '1'"},
      {"  Gen <KEY1>7</KEY1><KEY2>A", "Gen '7' 'A'"},
      {"NoKeys", ""},
      {"<KEY1>x</KEY1>", " 'x'"},
  };
  for (const Case& c : cases) EXPECT_EQ(TKsObject::ConvertWhoAmIToWhoAmISimpleString(c.tagged), c.simple) << c.tagged;
}

TEST(KsObjectIdentity, NumericCompareByNameThenNumber) {
  TTestElement a, b;
  TTestDerived d;
  a.FNumber = 9;
  b.FNumber = 10;
  EXPECT_EQ(a.whoAmINumericCompare(b), 0);  // the extra key makes the text no integer
  TKsObject plain;
  EXPECT_LT(d.whoAmINumericCompare(a), 0);  // "TestDerived" before "TestElement"
  EXPECT_EQ(plain.whoAmINumericCompare(plain), 0);
}

TEST(KsObjectIdentity, KeyListsAndRequiredFields) {
  TSGFieldList all;
  TTestElement::ClassObject.BuildAllKeysList(all);
  ASSERT_EQ(all.Count(), 5);
  struct Expect {
    TSGFieldType field;
    std::int32_t digits;
  };
  const Expect expected[] = {{1, 1}, {2, 2}, {23, 3}, {867, -1000}, {4065, -1000}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(all.item(i)->TheField, expected[i].field);
    EXPECT_EQ(all.item(i)->digits, expected[i].digits);
  }
  EXPECT_TRUE(TTestElement::ClassObject.HasRequiredFieldsThatAreNotKeys(all));
  std::vector<std::string> missing = {"x"};
  TTestElement::ClassObject.ListOfMissingRequiredFields(all, missing);
  EXPECT_TRUE(missing.empty());

  std::string text = "bus<key1>1</key1>";
  TKsObject dummy;
  TKsObject* second = &dummy;
  EXPECT_EQ(TTestElement::ClassObject.DecodeWhoAmI(text, idNum, 0, nullptr, second), nullptr);
  EXPECT_EQ(text, "BUS<KEY1>1</KEY1>");
  EXPECT_EQ(second, nullptr);
}

TEST(KsObjectIdentity, SubObjectClassesByName) {
  const TKsObjectClassInfo& cls = TWithSubObjects::ClassObject;
  EXPECT_EQ(cls.findSubObjectClass("  testderived "), &TTestDerived::ClassObject);
  EXPECT_EQ(cls.findSubObjectClass("TestElement"), &TTestElement::ClassObject);
  EXPECT_EQ(cls.findSubObjectClass("Bus"), nullptr);
  EXPECT_EQ(TKsObject::ClassObject.objectPathPretty(nullptr), "");
}
