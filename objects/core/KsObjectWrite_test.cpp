#include <gtest/gtest.h>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
// A data model that knows one named expression and finds one object.
struct TReferenceModel : IKsDataModel {
  TKsObject* target = nullptr;
  std::string EvaluateNamedExpression(const std::string& name, int width, int decimals) override {
    if (name != "Loss") return {};
    return std::to_string(width) + "/" + std::to_string(decimals) + "=1.500";
  }
  TKsObject* FindObjectFromSimpleStringAndField(const std::string& text, TSGFieldTypeRec& field, int& width,
                                                int& decimals) override {
    if (text.rfind("Element '4' BusPUVolt", 0) != 0) return nullptr;
    field = TSGFieldTypeRec{3, 0};
    width = -1;
    decimals = -1;
    return target;
  }
};

class TModelElement : public TTestElement {
 public:
  IKsDataModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
};

// Asks that the name be written before the number.
class TPriorityElement : public TTestElement {
 public:
  struct TClass : TTestElement::TClass {
    using TTestElement::TClass::TClass;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList&, TAuxDataKeyTypes) const override {
      auto list = std::make_unique<TSGFieldList>();
      list->addfield(2, 0);
      list->addfield(1, 0);
      list->addfield(99, 0);  // not in the paste: skipped
      return list;
    }
  };
  KS_CLASS(TPriorityElement, TTestElement)
};

std::unique_ptr<TSGFieldList> Fields(std::initializer_list<TSGFieldTypeRec> recs) {
  auto list = std::make_unique<TSGFieldList>();
  for (const auto& r : recs) list->addfield(r.TheField, r.busloc);
  return list;
}
}  // namespace

KS_CLASS_IMPL(TPriorityElement)

TEST(KsObjectWrite, RootAuthorityLevels) {
  TTestElement element;  // supports maintainers and explains inheritance
  TTestInheriting inheriting;
  struct Case {
    const TKsObject* obj;
    TSGFieldType field;
    int level;
  };
  const Case cases[] = {
      {&element, ksfield::Selected, 10000},      {&element, ksfield::SDNameAppend, 1000},
      {&element, ksfield::DataMaintainer, 1000}, {&element, ksfield::DataMaintainerAssign, 1000},
      {&element, ksfield::DataMaintainerInherit, 1000}, {&element, ksfield::CalcField, -1},
      {&element, ksfield::ObjectID, -1},         {&inheriting, ksfield::DataMaintainer, -1},
      {&inheriting, ksfield::DataMaintainerAssign, -1}, {&inheriting, ksfield::DataMaintainerInherit, -1},
      {&element, 1, 1000},                       {&element, 21, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.obj->EnterAuthorityLevel(c.field, 0), c.level) << c.field;
}

TEST(KsObjectWrite, PasteHonoursLevelsSameMarkerAndBlanks) {
  TTestSupplemental supp;
  TTestMaintainer ops;
  ops.name = "Ops";
  supp.maintainers = {&ops};
  TTestElement obj;
  obj.FNumber = 4;
  obj.FName = "Keep";
  obj.SetDataMaintainer(&ops);
  const auto fields = Fields({{1, 0}, {2, 0}, {505, 0}, {1436, 0}, {4449, 0}, {21, 0}});
  // "_same_" in any case keeps the number; a blank name is written (blanks allowed); a
  // blank selection is skipped; the blank maintainer cell clears the assignment.
  EXPECT_TRUE(obj.PasteData(*fields, {" _SAME_ ", "", "yes", "7", "", "YES"}, 1000));
  EXPECT_EQ(obj.FNumber, 4);
  EXPECT_EQ(obj.FName, "");
  EXPECT_TRUE(obj.getRecordSelected());
  EXPECT_EQ(obj.DirectDataMaintainer(), nullptr);
  EXPECT_FALSE(obj.FFlag);  // level 10 is below 1000 ...
  EXPECT_TRUE(obj.PasteData(*fields, {"", "", "", "", "", "YES"}, 1000, true));
  EXPECT_TRUE(obj.FFlag);  // ... but taken from an external source
  EXPECT_TRUE(obj.getRecordSelected());

  const auto onlyCalc = Fields({{1436, 0}});
  EXPECT_FALSE(obj.PasteData(*onlyCalc, {"1"}, 1000));
  EXPECT_FALSE(obj.PasteData(TSGFieldList(), {}, 0));
  // A value list shorter than the fields leaves the later ones alone.
  EXPECT_TRUE(obj.PasteData(*Fields({{1, 0}, {23, 0}}), {"9"}, 1000));
  EXPECT_EQ(obj.FNumber, 9);
  EXPECT_EQ(obj.FCircuit, "1");
}

TEST(KsObjectWrite, AtSignCopiesTheObjectsOwnField) {
  TTestElement obj;
  obj.FValue = 3.7;
  obj.setRecordSelected(false);
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("@Selected", 2, 0), "NO ");
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("@BusPUVolt:8:2", 2, 0), "    3.70");
  // A real copied into an integer field is truncated toward zero.
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("@BusPUVolt", 1, 0), "3");
  obj.FValue = -3.7;
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("@BusPUVolt", 1, 0), "-3");
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("@NoSuchName", 1, 0), "@NoSuchName");
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("", 1, 0), "");
}

TEST(KsObjectWrite, AmpersandReadsNamedExpressionsAndOtherObjects) {
  TReferenceModel model;
  TTestElement other;
  other.FValue = 2.5;
  model.target = &other;
  TModelElement obj;
  obj.model = &model;
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("&Loss:8:2", 2, 0), "8/2=1.500");
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("& Loss ", 2, 0), "16/7=1.5");  // defaults drop zeros
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("&Loss:x:2", 2, 0), "&Loss:x:2");  // whole text unknown
  // Width 16 and 7 decimals, then the trailing zeros dropped.
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("&Element '4' BusPUVolt", 2, 0), "       2.5");
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("&Element '4' BusPUVolt", 1, 0), "2");
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("&Nothing", 2, 0), "&Nothing");
  obj.model = nullptr;
  EXPECT_EQ(obj.CheckForSpecialStringBeforePutData("&Loss", 2, 0), "&Loss");  // no data model at all
}

TEST(KsObjectWrite, PasteOrderAndBlankedKeysByKeyType) {
  const TKsObjectClassInfo& cls = TPriorityElement::ClassObject;
  auto paste = Fields({{1, 0}, {3, 0}, {2, 0}, {867, 0}, {4065, 0}, {23, 0}});
  const std::vector<int> order = cls.GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(
      *paste, adktSecondary);
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 3, 4, 5}));
  auto kept = [](const TSGFieldList& list) {
    std::vector<int> fields;
    for (int i = 0; i < list.Count(); ++i) fields.push_back(list.item(i)->TheField);
    return fields;
  };
  EXPECT_EQ(kept(*paste), (std::vector<int>{0, 3, 2, 0, 4065, 23}));

  struct Case {
    TAuxDataKeyTypes type;
    std::vector<int> fields;
  };
  const Case cases[] = {{adktPrimary, {1, 3, 2, 0, 4065, 23}},
                        {adktLabel, {0, 3, 2, 867, 4065, 0}},
                        {adktObjectID, {0, 3, 2, 0, 4065, 0}},
                        {adktNone, {0, 3, 2, 0, 0, 0}}};
  for (const Case& c : cases) {
    auto list = Fields({{1, 0}, {3, 0}, {2, 0}, {867, 0}, {4065, 0}, {23, 0}});
    const auto noPriority =
        TTestElement::ClassObject.GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(*list, c.type);
    EXPECT_TRUE(noPriority.empty());
    EXPECT_EQ(kept(*list), c.fields) << int(c.type);
  }
}

TEST(KsObjectWrite, PastedRowFollowsThePermutation) {
  // Entries are written in the permutation's order, so the last one written wins.
  TTestElement obj;
  const auto fields = Fields({{1, 0}, {1, 0}});
  obj.PasteData(*fields, {"1", "2"}, nullptr, 1000, false, {1, 0});
  EXPECT_EQ(obj.FNumber, 1);
  EXPECT_FALSE(obj.PasteData(*fields, {"5", "6"}, nullptr, 1000, false, {-1, 7}));  // nothing in range
  EXPECT_EQ(obj.FNumber, 1);
}

TEST(KsObjectWrite, FieldEnabledStatesAndExplanations) {
  TTestSupplemental supp;
  TTestMaintainer parent, child;
  parent.name = "Region";
  parent.properties = {"", std::string(70, 'x')};
  child.name = "Ops";
  child.parent = &parent;
  child.properties = {"Jane"};
  TTestElement obj;
  std::string why;
  EXPECT_EQ(obj.GetFieldEnabled(0, ksfield::DataMaintainerInherit, 0, why), 1);
  obj.SetDataMaintainer(&child);
  EXPECT_EQ(obj.GetFieldEnabled(0, ksfield::DataMaintainerInherit, 0, why), -1);
  EXPECT_EQ(why, "Data Maintainer has been assigned.");
  TTestInheriting inheriting;
  EXPECT_EQ(inheriting.GetFieldEnabled(0, ksfield::DataMaintainerInherit, 0, why), 2);
  EXPECT_EQ(why, "Object always inherits Data Maintainer. Can not prevent inheritance with this object.");

  EXPECT_EQ(obj.GetFieldEnabled(0, ksfield::DataMaintainer, 0, why), 2);
  const std::string header1 = child.KsClass().SGGetColHeader(ksfield::String, 1);
  const std::string header2 = child.KsClass().SGGetColHeader(ksfield::String, 2);
  EXPECT_EQ(why, "DONOTAUTOSIZEOps\r\n" + header1 + " = Jane\r\n\r\n   Region\r\n   " + header2 + " = " +
                     std::string(60, 'x') + "...");
  EXPECT_EQ(obj.GetFieldEnabled(0, 1, 0), 1);
}

TEST(KsObjectWrite, TogglesCycleChoices) {
  TTestSupplemental supp;
  TTestMaintainer ops;
  ops.name = "Ops";
  supp.maintainers = {&ops};
  TTestElement obj;
  std::vector<std::string> choices = {"stale"};
  obj.ToggleChoices(20, 0, choices);
  EXPECT_EQ(choices, (std::vector<std::string>{"Load", "Gen", "Shunt"}));
  obj.ToggleChoices(ksfield::DataMaintainer, 0, choices);
  EXPECT_EQ(choices, (std::vector<std::string>{"Ops", "** remove **"}));
  obj.ToggleChoices(1, 0, choices);
  EXPECT_TRUE(choices.empty());

  EXPECT_TRUE(obj.ToggleAllow(20, 0));
  EXPECT_FALSE(obj.ToggleAllow(1, 0));
  obj.FKind = tkShunt;
  obj.ToggleToNext(20, 0);
  EXPECT_EQ(obj.FKind, tkLoad);
  obj.ToggleToNext(21, 0);
  EXPECT_TRUE(obj.FFlag);
  obj.ToggleToNext(ksfield::Selected, 0);
  EXPECT_TRUE(obj.getRecordSelected());
  obj.ToggleToNext(ksfield::DataMaintainerInherit, 0);
  EXPECT_FALSE(obj.GetDataMaintainerInherit());
  TTestInheriting inheriting;
  EXPECT_FALSE(inheriting.ToggleAllow(ksfield::DataMaintainer, 0));
}

TEST(KsObjectWrite, RealToIntegerConversionOnlyBetweenThoseKinds) {
  const TKsObjectClass cls = &TTestElement::ClassObject;
  struct Case {
    const char* text;
    TSGFieldType from, to;
    const char* result;
  };
  const Case cases[] = {{"3.7", 3, 1, "3"},     {"-3.7", 3, 1, "-3"}, {"3.7", 3, 3, "3.7"},
                        {"abc", 3, 1, "abc"},   {"3.7", 2, 1, "3.7"}, {"3.7", 0, 1, "3.7"}};
  for (const Case& c : cases)
    EXPECT_EQ(TKsObject::ConvertFloatToIntWhenCopyingFloatToInt(cls, cls, c.text, {c.from, 0}, {c.to, 0}), c.result);
  EXPECT_EQ(TKsObject::ConvertFloatToIntWhenCopyingFloatToInt(nullptr, cls, "3.7", {3, 0}, {1, 0}), "3.7");
}
