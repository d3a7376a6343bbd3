#include "objects/datamodel/KsGenericDataModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/datamodel/DataModelTestSupport.h"

using ::testing::HasSubstr;

namespace {
// A model class beside the test model, with only lines.
class TOtherModel : public TKsGenericDataModel {
 public:
  struct TClass : TKsGenericDataModel::TClass {
    using TKsGenericDataModel::TClass::TClass;
    void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override {
      list.push_back(&TAuxTestLine::ClassObject);
    }
    TKsObjectClass findKsObjectClassLegacy(const std::string& name) const override {
      return UpperCase(Trim(name)) == "OLDBRANCH" ? &TAuxTestLine::ClassObject : nullptr;
    }
  };
  KS_DATA_MODEL_CLASS(TOtherModel, TKsGenericDataModel)
};
KS_DATA_MODEL_CLASS_IMPL(TOtherModel)

using ClassRegistry = TAuxModelTest;

TEST_F(ClassRegistry, ClassNamesMatchWithoutCaseAndBlanks) {
  const auto& cls = TAuxTestModel::ClassObject;
  for (const char* name : {"Bus", "BUS", " bus ", "bUs"}) EXPECT_EQ(cls.findKsObjectClass(name, false), &TAuxTestBus::ClassObject) << name;
  EXPECT_EQ(cls.findKsObjectClass("Branch", false), &TAuxTestLine::ClassObject);
  EXPECT_EQ(cls.findKsObjectClass("Nothing", false), nullptr);
  EXPECT_EQ(cls.findKsObjectClass("", false), nullptr);
  // Sub-object classes only when asked for.
  EXPECT_EQ(cls.findKsObjectClass("Point", false), nullptr);
  EXPECT_EQ(cls.findKsObjectClass(" point", true), &TAuxTestPoint::ClassObject);
  EXPECT_EQ(cls.findKsObjectClassAsClassFunction("bus", false), &TAuxTestBus::ClassObject);
  EXPECT_EQ(cls.findKsObjectClassAsClassFunction(" bus", false), nullptr);  // not trimmed there
}

TEST_F(ClassRegistry, CacheFollowsTheAskingModelClass) {
  EXPECT_EQ(TAuxTestModel::ClassObject.findKsObjectClass("Bus", false), &TAuxTestBus::ClassObject);
  // Another model class rebuilds the list: buses are not its classes, retired names are.
  EXPECT_EQ(TOtherModel::ClassObject.findKsObjectClass("Branch", false), &TAuxTestLine::ClassObject);
  EXPECT_EQ(TOtherModel::ClassObject.findKsObjectClass("Bus", false), nullptr);
  EXPECT_EQ(TOtherModel::ClassObject.findKsObjectClass("oldbranch", false), &TAuxTestLine::ClassObject);
  // An ancestor of the cached owner reuses its list.
  EXPECT_EQ(TKsGenericDataModel::ClassObject.findKsObjectClass("Branch", false), &TAuxTestLine::ClassObject);
}

TEST_F(ClassRegistry, ClassFromSimpleString) {
  const auto& cls = TAuxTestModel::ClassObject;
  EXPECT_EQ(cls.FindClassFromSimpleString("Bus"), nullptr);
  EXPECT_EQ(cls.FindClassFromSimpleString(" Bus 5 "), &TAuxTestBus::ClassObject);
  EXPECT_EQ(cls.FindClassFromSimpleString("\"Bus\" 5"), &TAuxTestBus::ClassObject);
  EXPECT_EQ(cls.FindClassFromSimpleString("'Branch' 1 2"), &TAuxTestLine::ClassObject);
}

TEST_F(ClassRegistry, SubObjectOwnersAndComparisons) {
  EXPECT_EQ(TAuxTestModel::ClassObject.GetListOfSupportedObjectClassesThisIsASubObjectOf(&TAuxTestPoint::ClassObject),
            "Bus");
  EXPECT_EQ(TAuxTestModel::ClassObject.GetListOfSupportedObjectClassesThisIsASubObjectOf(&TAuxTestLine::ClassObject), "");
  EXPECT_LT(CompareClassesByName(&TAuxTestLine::ClassObject, &TAuxTestBus::ClassObject), 0);
  std::vector<TKsObjectClass> kept;
  TAuxTestModel::ClassObject.GetFilteredListOfSupportedObjectClasses(
      kept, [](TKsObjectClass c) { return c == &TAuxTestLine::ClassObject; });
  EXPECT_EQ(kept, std::vector<TKsObjectClass>{&TAuxTestLine::ClassObject});
}

TEST_F(ClassRegistry, CreateAuthorityRefusesAndStopsAsking) {
  TAuxTestModel::authority = 500;
  TAuxTestModel::createLevel = -1;
  const std::vector<std::string> values{"7", "Seven", "1"};
  int mode = 2;
  std::string message;
  EXPECT_FALSE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {2}, mode, message));
  EXPECT_EQ(mode, 0);
  EXPECT_THAT(message, HasSubstr("KsT_Log_RecordsCanNotBeCreatedInRunMode"));
  TAuxTestModel::createLevel = 600;
  mode = 1;
  message.clear();
  EXPECT_TRUE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {2}, mode, message));
  TAuxTestModel::createLevel = 400;
  EXPECT_FALSE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {2}, mode, message));
}

TEST_F(ClassRegistry, RequiredFieldsAndModes) {
  const std::vector<std::string> values{"7", "Seven", ""};
  std::string message;
  int mode = 1;
  // Blank required value, and a required field missing from the record (negative position).
  EXPECT_FALSE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {2}, mode, message));
  EXPECT_THAT(message, HasSubstr("KsT_Log_Therequiredfieldscannotbeblank"));
  EXPECT_FALSE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {-1}, mode, message));
  EXPECT_TRUE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {1}, mode, message));
  // Blanks count as a value.
  EXPECT_TRUE(model.MakeANewOne({0, -1, -1}, {"7", " "}, 1, &TAuxTestBus::ClassObject, {}, {1}, mode, message));
  mode = 0;
  EXPECT_FALSE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {}, mode, message));
  mode = 3;
  EXPECT_FALSE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {}, mode, message));
  // Without dialogs the question is answered Yes to All: the rest is made without asking.
  mode = 2;
  EXPECT_TRUE(model.MakeANewOne({0, -1, -1}, values, 1, &TAuxTestBus::ClassObject, {}, {}, mode, message));
  EXPECT_EQ(mode, 1);
}

// ---- Object lookup by descriptive strings
class ObjectLookup : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    bus5 = model.AddBus(5, "North Side");
    bus6 = model.AddBus(6, "South");
    model.addPrimaryLabelForObject("Main Sub", *bus6);
    model.lines.push_back(TKsOwned<TAuxTestLine>(new TAuxTestLine()));
    line = model.lines.back().get();
    line->model = &model;
    line->FFrom = 5;
    line->FTo = 6;
    line->FCircuit = "2";
  }
  TAuxTestBus* bus5 = nullptr;
  TAuxTestBus* bus6 = nullptr;
  TAuxTestLine* line = nullptr;
};

TEST_F(ObjectLookup, SimpleStrings) {
  const struct {
    const char* text;
    int expected;  // 5, 6 bus number; 1 the line; 0 none
  } cases[] = {
      {"Bus 5", 5},         {"bus 5", 5},           {"\"Bus\" '5'", 5},      {"BUS \"6\"", 6},
      {"Bus 'North Side'", 5}, {"Bus \"South\"", 6}, {"Bus 'Main Sub'", 6}, {"Bus 7", 0},
      {"Bus", 0},           {"", 0},                {"Nothing 5", 0},        {"Branch 5 6 2", 1},
      {"Branch 5 6 1", 0},  {"  Bus\t5", 0},        {"\r\nBus 5", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TKsObject* obj = model.FindObjectFromSimpleString(c.text);
    TKsObject* expected = c.expected == 5 ? bus5 : c.expected == 6 ? static_cast<TKsObject*>(bus6)
                                              : c.expected == 1 ? static_cast<TKsObject*>(line)
                                                                : nullptr;
    EXPECT_EQ(obj, expected);
  }
}

TEST_F(ObjectLookup, FieldDesignationAfterTheKeys) {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  int digits = 0, decimals = 0;
  EXPECT_EQ(model.FindObjectFromSimpleStringAndField("Bus 5 BusPUVolt:8:3", field, location, digits, decimals), bus5);
  EXPECT_EQ(field, 5);
  EXPECT_EQ(digits, 8);
  EXPECT_EQ(decimals, 3);
  EXPECT_EQ(model.FindObjectFromSimpleStringAndField("Bus 5", field, location, digits, decimals), bus5);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(digits, -1);
  EXPECT_EQ(model.FindObjectFromSimpleStringAndField("Bus 'Main Sub' AreaNum", field, location, digits, decimals),
            bus6);
  EXPECT_EQ(field, 4);
}

TEST_F(ObjectLookup, AssumedClassAndWhoAmI) {
  EXPECT_EQ(model.FindObjectFromSimpleStringAssumeClass("5", &TAuxTestBus::ClassObject), bus5);
  EXPECT_EQ(model.FindObjectFromSimpleStringAssumeClass("BUS 9", &TAuxTestBus::ClassObject), nullptr);
  EXPECT_EQ(model.FindObjectFromWhoAmI("Bus <KEY1>5</KEY1>"), bus5);
  EXPECT_EQ(model.FindObjectFromWhoAmI("Bus <KEY1> 6"), bus6);          // no closing tag: the rest
  EXPECT_EQ(model.FindObjectFromWhoAmI("Bus <KEY2>5</KEY2>"), nullptr);  // search stops at key 1
  EXPECT_EQ(model.FindObjectFromWhoAmI("Branch <KEY1>5</KEY1><KEY2>6</KEY2><KEY3>2</KEY3>"), line);
  EXPECT_EQ(model.FindObjectFromWhoAmI(""), nullptr);
  EXPECT_EQ(model.FindObjectFromWhoAmIByLabel("Bus 'Main Sub'"), bus6);
  EXPECT_EQ(model.FindObjectFromWhoAmIByLabel("Bus Main Sub"), nullptr);
  EXPECT_EQ(model.FindObjectFromWhoAmIByLabel("Bus 'Main Sub' // a comment"), bus6);
}

TEST_F(ObjectLookup, LabelKeysTryEachPart) {
  int mode = 0;
  bool created = false;
  std::string message;
  const auto find = [&](const std::string& label) {
    return model.findObjectFromKeyFields({0, -1, -1}, {label}, 1, adktLabel, &TAuxTestBus::ClassObject, {}, {},
                                         mode, created, message);
  };
  EXPECT_EQ(find(" Main Sub "), bus6);
  EXPECT_EQ(find("'Other','Main Sub'"), bus6);
  EXPECT_EQ(find("Other"), nullptr);
  EXPECT_EQ(find(""), nullptr);
  // Object identifiers are simple strings of the class.
  EXPECT_EQ(model.findObjectFromKeyFields({0, -1, -1}, {"Bus 5"}, 1, adktObjectID, &TAuxTestBus::ClassObject, {}, {},
                                          mode, created, message),
            bus5);
  EXPECT_EQ(model.findObjectFromKeyFields({0, -1, -1}, {"Bus 5"}, 1, adktObjectID, &TAuxTestLine::ClassObject, {}, {},
                                          mode, created, message),
            nullptr);
}

TEST_F(ObjectLookup, ListsAndLabelsWhenObjectsGo) {
  bus6->setRecordSelected(true);
  auto selected = model.GetListOf(&TAuxTestBus::ClassObject, auxdatafilterSELECTED, nullptr);
  ASSERT_TRUE(selected);
  EXPECT_EQ(*selected, std::vector<TKsObject*>{bus6});
  model.SetSelectedFieldForEverything(true);
  EXPECT_TRUE(bus5->getRecordSelected());
  EXPECT_TRUE(line->getRecordSelected());
  // A class the base model does not keep has no list at all.
  TKsGenericDataModel base;
  EXPECT_EQ(base.GetListOf(&TAuxTestBus::ClassObject), nullptr);
  // Freeing an object drops its labels.
  std::erase_if(model.buses, [&](const auto& b) { return b.get() == bus6; });
  EXPECT_EQ(model.FindObjectFromWhoAmIByLabel("Bus 'Main Sub'"), nullptr);
  EXPECT_FALSE(model.LabelObjects()->ObjectClassHasAtLeastOneLabel(&TAuxTestBus::ClassObject));
}
}  // namespace

namespace {
TEST_F(ObjectLookup, FileFormatFieldsAddWhatObjectsHold) {
  bus5->TheMemo = "a note";
  TSGFieldList fields;
  model.addFileFormatFieldsForClass(&TAuxTestBus::ClassObject, fields, nullptr);
  EXPECT_GE(fields.findfield(1, 0), 0);
  EXPECT_GE(fields.findfield(ksfield::ObjectMemo, 0), 0);
  EXPECT_GE(fields.findfield(ksfield::AllLabels, 0), 0);  // bus 6 has a label
  const int count = fields.Count();
  model.AddCustomFieldsForClassIfInUse(&TAuxTestBus::ClassObject, fields, nullptr);
  EXPECT_EQ(fields.Count(), count);  // nothing twice
}
}  // namespace
