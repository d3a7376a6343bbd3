#include "objects/core/KsFieldListText.h"

#include <gtest/gtest.h>

#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
struct TCalcField : IKsCalculatedField {
  std::string name;
  explicit TCalcField(std::string n) : name(std::move(n)) {}
  std::string GetName() const override { return name; }
  TKsObjectClass GetKsObjectClass() const override { return &TTestElement::ClassObject; }
  bool Evaluating() const override { return false; }
  void SetCircularReferenceFound(bool) override {}
  std::string GetTheValueAsString(const TKsObject&, int, int) override { return "1"; }
  bool GetTheValue(const TKsObject&, double& value) override {
    value = 1;
    return true;
  }
};

struct TCalcFields : IKsCalculatedFieldList {
  TCalcField a{"Area"}, b{"Total Load"};
  TCalcFields() { SetCalculatedFieldList(this); }
  ~TCalcFields() { SetCalculatedFieldList(nullptr); }
  int Count() const override { return 2; }
  IKsCalculatedField* Item(int index) override { return index == 0 ? &a : &b; }
};

// Classifications "Owners" (contains and assigns test elements) and "Zones" (neither).
struct TClassifications : IKsSupplementalServices {
  TClassifications() { SetSupplementalServices(this); }
  ~TClassifications() override { SetSupplementalServices(nullptr); }
  int ClassificationCount() const override { return 2; }
  std::string ClassificationName(int k) const override { return k == 0 ? "Zones" : "Owners"; }
  bool ClassificationCanContain(int k, TKsObjectClass) const override { return k == 1; }
  bool ClassificationCanAssign(int k, TKsObjectClass) const override { return k == 1; }
};

struct TParseCase {
  const char* text;
  bool allowAll;
  bool ok;
  int field, location, digits, decimals;
};

void ExpectParse(TKsObjectClass cls, const TParseCase& c) {
  TSGFieldType field = 99;
  std::int32_t location = 99;
  int digits = 99, decimals = 99;
  const bool ok =
      ParseFieldVariableNameForClassFull(cls, c.text, field, location, digits, decimals, c.allowAll, nullptr);
  EXPECT_EQ(ok, c.ok) << c.text;
  EXPECT_EQ(field, c.field) << c.text;
  EXPECT_EQ(location, c.location) << c.text;
  if (c.ok) {
    EXPECT_EQ(digits, c.digits) << c.text;
    EXPECT_EQ(decimals, c.decimals) << c.text;
  }
}

std::vector<std::string> Tokens(const std::string& line, char32_t delimiter) {
  const auto list = ReadFieldListString(line, delimiter);
  return list ? *list : std::vector<std::string>{"<none>"};
}

// A test element whose record texts are set per field, in a data model of a chosen output type.
class TRecordElement : public TTestElement {
 public:
  struct TModel : IKsDataModel {
    TOutputType type = otPresent;
    TOutputType OutputType() const override { return type; }
  } model;
  std::map<TSGFieldType, std::string> texts;
  IKsDataModel* getDataModel() const override { return const_cast<TModel*>(&model); }
  std::string sgGetFieldNonBlank(TSGFieldType field, std::int32_t location, int digits, int rod) const override {
    const auto it = texts.find(field);
    return it != texts.end() ? it->second : TTestElement::sgGetFieldNonBlank(field, location, digits, rod);
  }
};
}  // namespace

TEST(KsFieldListText, VariableNamesParseExactly) {
  const TCalcFields calc;
  const TClassifications supp;
  const TParseCase cases[] = {
      {"BusNum", false, true, 1, 0, -1, -1},
      {"  busnum ", false, true, 1, 0, -1, -1},
      {"BusPUVolt:2", false, true, 3, 2, -1, -1},
      {"BusPUVolt:8:3", false, true, 3, 0, 8, 3},
      {"BusPUVolt:2:8:3", false, true, 3, 2, 8, 3},
      {"BusPUVolt:2:8:3:9", false, true, 3, 2, 8, 3},
      {"BusPUVolt:a:b", false, true, 3, 0, -1, -1},
      {"BusPUVolt:3", false, false, 0, 0, 0, 0},        // above the highest location
      {"BusPUVolt:x:8:3", false, false, 0, 0, 0, 0},    // a location that names nothing
      {"BusPUVolt:", false, false, 0, 0, 0, 0},
      {"BusPUVolt:ALL", true, true, 3, -1, -1, -1},
      {"BusPUVolt:'all'", true, true, 3, -1, -1, -1},
      {"BusPUVolt:ALL", false, false, 0, 0, 0, 0},
      {"ALL", true, true, 0, -2, -1, -1},
      {" all ", true, true, 0, -2, -1, -1},
      {"ALL", false, false, 0, 0, 0, 0},
      {"BusRGVoltDiff", false, true, 20, 0, -1, -1},    // the table's name of a registered field
      {"KsBusRGVoltDiff", false, true, 20, 0, -1, -1},  // legacy prefix
      {"BusRGVars:2:8", false, true, 22, 2, 8, -1},     // table names: location, digits, decimals
      {"BusRGVars:2:8:4", false, true, 22, 2, 8, 4},
      {"BusLoadMVR:7", false, true, 22, 7, -1, -1},     // growing locations are not checked
      {"BusLoadMW", false, false, 0, 0, 0, 0},          // a field the class does not offer
      {"CalcField:'Total Load'", false, true, 1436, 1, -1, -1},
      {"CalcField:\"total load\"", false, true, 1436, 1, -1, -1},
      {"\"CalcField:\"\"Total Load\"\"\"", false, true, 1436, 1, -1, -1},
      {"CalcField:'Nothing'", false, false, 0, 0, 0, 0},
      {"Owners", false, true, 2256, 1, -1, -1},
      {"owners_append", false, true, 4357, 1, -1, -1},
      {"Owners_Assign", false, true, 4358, 1, -1, -1},
      {"Strangers_Assign", false, false, 0, 0, 0, 0},
      {"", false, false, 0, 0, 0, 0},
      {"\"\"", false, false, 0, 0, 0, 0},
      {"Nonsense:1", false, false, 0, 0, 0, 0},
      // A typed negative location names nothing, even where "ALL" is allowed.
      {"BusPUVolt:-1", true, false, 0, 0, 0, 0},
      {"BusPUVolt:-2:8:3", true, false, 0, 0, 0, 0},
      {"CustomExpression:-1", true, false, 0, 0, 0, 0},
      {"Selected:-2", true, false, 0, 0, 0, 0},
      {"BusLoadMVR:-1", false, false, 0, 0, 0, 0},
      // Widths and decimals are kept to what a decimal format holds.
      {"BusPUVolt:1000000000:2", false, true, 3, 0, 255, 2},
      {"BusPUVolt:2:2000000000:-2000000000", false, true, 3, 2, 255, -255},
  };
  for (const TParseCase& c : cases) ExpectParse(&TTestElement::ClassObject, c);

  // The root class checks no availability; legacy names of the table are renamed.
  const TParseCase rootCases[] = {
      {"CustomSingle:1", false, true, 351, 1, -1, -1},
      {"CustomFloat:1", false, true, 351, 1, -1, -1},
      {"BGCalcField", false, true, 1436, 0, -1, -1},
      {"KsLineOpen", false, true, 1106, 0, -1, -1},
      {"CalcField:'Area'", false, false, 0, 0, 0, 0},  // names resolve only for a real class
  };
  for (const TParseCase& c : rootCases) ExpectParse(nullptr, c);
}

TEST(KsFieldListText, EveryFieldOfAClassIsNamedAndParsedBack) {
  const TClassifications supp;
  for (const bool registered : {false, true}) {
    KsSettings().UseNewVariableNames = registered;
    TSGFieldList fields;
    TTestElement::ClassObject.addAllFields(fields, nullptr);
    ASSERT_GT(fields.Count(), 8);
    for (int i = 0; i < fields.Count(); ++i) {
      const TSGFieldTypeBusLoc* f = fields.item(i);
      const std::string name = GetFieldVariableNameOfClass(&TTestElement::ClassObject, f->TheField, f->busloc);
      TSGFieldType field = 0;
      std::int32_t location = 0;
      EXPECT_TRUE(ParseFieldVariableNameForClass(&TTestElement::ClassObject, name, field, location, nullptr)) << name;
      EXPECT_EQ(field, f->TheField) << name;
      EXPECT_EQ(location, f->busloc) << name;
    }
  }
  KsSettings().UseNewVariableNames = false;
}

TEST(KsFieldListText, NamesOfFields) {
  const TClassifications supp;
  const TKsObjectClass cls = &TTestElement::ClassObject;
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 20, 0), "BusRGVoltDiff");
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 3, 2), "BusPUVolt:2");
  EXPECT_EQ(GetFieldVariableNameOfClassWithLocation(cls, 3, 0, true), "BusPUVolt:0");
  EXPECT_EQ(GetFieldVariableNameOfClass(nullptr, 1, 0), "BusNum");
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 4357, 1), "Owners_Append");
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 4358, 1), "Owners_Assign");
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 2256, 1), "Owners");
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 2256, 0), "");  // Zones can't contain the class
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 4357, 5), "");
  KsSettings().UseNewVariableNames = true;
  EXPECT_EQ(GetFieldVariableNameOfClass(cls, 20, 0), "BusNomVolt");
  KsSettings().UseNewVariableNames = false;
}

TEST(KsFieldListText, LinesAreCutIntoTokens) {
  struct Case {
    const char* line;
    char32_t delimiter;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a,,b", ',', {"a", "", "b"}},
      {",a", ',', {"a"}},
      {"a,", ',', {"a", ""}},
      {" a , b ", ',', {"a", "b"}},
      {"\"x, \"\"y\"\"\",z // comment", ',', {"x, \"y\"", "z"}},
      {"\"\",z", ',', {"", "z"}},
      {"a   b", ' ', {"a", "b"}},
      {"a\t \"b c\"  d", ' ', {"a", "b c", "d"}},
      {"a http://host/x b", ' ', {"a", "http:"}},
      {"", ',', {"<none>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.line, c.delimiter), c.tokens) << c.line;
}

TEST(KsFieldListText, FieldListsKeepPositionsAndExpandAll) {
  std::vector<std::string> warnings;
  std::unique_ptr<TSGFieldList> list;
  ReadFieldListVariables(&TTestElement::ClassObject, "BusNum:6:0, Bogus,,BusPUVolt:ALL:9:4", ",", list, &warnings,
                         true, nullptr);
  ASSERT_TRUE(list);
  struct Entry {
    int field, location, digits, rod;
  };
  const Entry expected[] = {{1, 0, 6, 0}, {0, 0, 0, 0}, {3, 0, 9, 4}, {3, 1, 9, 4}, {3, 2, 9, 4}};
  ASSERT_EQ(list->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list->item(i)->TheField, expected[i].field) << i;
    EXPECT_EQ(list->item(i)->busloc, expected[i].location) << i;
    EXPECT_EQ(list->item(i)->digits, expected[i].digits) << i;
    EXPECT_EQ(list->item(i)->rod, expected[i].rod) << i;
  }
  EXPECT_EQ(warnings, std::vector<std::string>{"Variable name 'Bogus' is not defined for TestElement objects."});

  // A negative location keeps its one column, empty, so the values after it stay in place.
  std::unique_ptr<TSGFieldList> negative;
  ReadFieldListVariablesFromStringList(&TTestElement::ClassObject, {"BusNum", "CustomExpression:-1", "Selected:-2", "BusName"},
                                       negative, nullptr, true, nullptr);
  ASSERT_EQ(negative->Count(), 4);
  const int negativeFields[] = {1, 0, 0, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(negative->item(i)->TheField, negativeFields[i]) << i;

  std::unique_ptr<TSGFieldList> all;
  ReadFieldListVariablesFromStringList(&TTestElement::ClassObject, {"ALL"}, all, nullptr, true, nullptr);
  TSGFieldList every;
  TTestElement::ClassObject.addAllFields(every, nullptr);
  EXPECT_EQ(all->Count(), every.Count());

  std::unique_ptr<TSGFieldList> refused;
  ReadFieldListVariablesFromStringList(&TTestElement::ClassObject, {"ALL"}, refused, nullptr, false, nullptr);
  ASSERT_EQ(refused->Count(), 1);
  EXPECT_EQ(refused->item(0)->TheField, 0);
}

TEST(KsFieldListText, HeadersWrapAtTheLineLimit) {
  TSGFieldList fields;
  fields.addfield(1, 0);
  fields.addfield(2, 0);
  fields.addfield(3, 1);
  const std::vector<std::string> extra{"Extra"};
  EXPECT_EQ(WriteFieldListVariables(&TTestElement::ClassObject, fields, ", ", 16, 2, nullptr, false, nullptr, false),
            (std::vector<std::string>{"BusNum, BusName, ", "  BusPUVolt:1"}));
  EXPECT_EQ(WriteFieldListVariables(&TTestElement::ClassObject, fields, ",", -1, 2, &extra, false, nullptr, false),
            (std::vector<std::string>{"Extra,BusNum,BusName,BusPUVolt:1"}));
  EXPECT_EQ(WriteFieldListVariables(&TTestElement::ClassObject, fields, ",", 5, 0, &extra, false, nullptr, true),
            (std::vector<std::string>{"Extra", "BusNum", "BusName", "BusPUVolt:1"}));
  const std::vector<std::string> lonely{"Only"};
  TSGFieldList none;
  EXPECT_EQ(WriteFieldListVariables(nullptr, none, ",", -1, 0, &lonely, false, nullptr, false),
            std::vector<std::string>{"Only"});
}

TEST(KsFieldListText, RecordFieldsQuoteTrimAndPad) {
  TRecordElement e;
  e.FNumber = 42;
  e.FValue = 1.5;
  e.FName = "A, \"B\"";
  struct Case {
    int field, digits, decimals;
    bool pad, compact;
    const char* text;
  };
  const Case cases[] = {
      {2, 10, 2, false, true, "\"A, \"\"B\"\"\""},  // holds the delimiter: quoted even when compact
      {2, 10, 2, true, false, "\"A, \"\"B\"\"\""},
      {3, 8, -3, false, false, "1.5"},               // compact real: trimmed, no trailing zeros
      {3, 8, 3, true, false, "   1.500"},
      {3, -1, -1, true, false, "  1.5000"},          // defaults 8 and 4
      {1, 6, -1, false, false, "42"},
      {1, 6, 0, true, false, "    42"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(writeFieldListSingleField(e, static_cast<TSGFieldType>(c.field), 0, c.digits, c.decimals, 8, 4, ",",
                                        c.pad, c.compact),
              c.text)
        << c.field << " " << c.digits << " " << c.decimals;
  e.texts[2] = "Bus 1";  // strings are quoted, then padded; compact output drops the quotes
  EXPECT_EQ(writeFieldListSingleField(e, 2, 0, 9, 0, 8, 4, ",", true, false), "\"Bus 1\"  ");
  EXPECT_EQ(writeFieldListSingleField(e, 2, 0, 9, 0, 8, 4, ",", true, true), "Bus 1");
  EXPECT_EQ(writeFieldListSingleField(e, 2, 0, 9, 0, 8, 4, " ", true, true), "\"Bus 1\"");
  e.texts[3] = "   ";
  EXPECT_EQ(writeFieldListSingleField(e, 3, 0, 3, 0, 8, 4, ",", false, false), "\"   \"");
}

TEST(KsFieldListText, RecordsInChangeModeSkipUnchangedObjects) {
  TRecordElement e;
  e.model.type = otChange;
  TSGFieldList keys;
  TTestElement::ClassObject.BuildAllKeysList(keys);
  TSGFieldList fields;
  fields.addfield(1, 0);
  fields.addfield(2, 0);
  fields.addfield(3, 0);
  const auto record = [&](const TSGFieldList* keyList, const std::vector<std::string>* extra = nullptr) {
    return writeFieldList(e, fields, ",", 8, 4, extra, false, true, keyList);
  };
  e.texts = {{1, "5"}, {2, "\"_same_\""}, {3, ""}};  // the name (blanks allowed) and value unchanged
  EXPECT_EQ(record(&keys), "");
  const std::vector<std::string> extra{"x"};
  EXPECT_EQ(record(&keys, &extra), "x,5,\"_same_\",");
  EXPECT_EQ(record(nullptr), "5,\"_same_\",");
  e.texts[3] = "1.25";
  EXPECT_EQ(record(&keys), "5,\"_same_\",1.25");
  e.texts[3] = "";
  e.texts[2] = "New name";  // an editable secondary key counts as a change
  EXPECT_EQ(record(&keys), "5,New name,");
  e.model.type = otPresent;
  e.texts[2] = "_same_";
  EXPECT_EQ(record(&keys), "5,_same_,");
}

TEST(KsFieldListText, ObjectDescriptionsFromStrings) {
  TTestElement e;
  KsSettings().ShowPutDataMessages = true;
  EXPECT_EQ(SetCompleteObjectDescriptionFromStrings(e, "BusNum, BusName, Bogus, BusPUVolt:1, Other",
                                                    "12, \"North, East\", 3, 0.5", ','),
            "The following unknown variable names were found: Bogus");
  EXPECT_EQ(e.FNumber, 12);
  EXPECT_EQ(e.FName, "North, East");
  EXPECT_TRUE(KsSettings().ShowPutDataMessages);
  EXPECT_EQ(SetCompleteObjectDescriptionFromStrings(e, "  ", "1", ','), "");

  TSGFieldList fields;
  std::vector<std::string> values;
  GetCompleteObjectDescriptionFromStrings(&TTestElement::ClassObject, fields, values, "BusNum Bogus BusPUVolt:2",
                                          "7 8 9 10", ' ');
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_EQ(values, (std::vector<std::string>{"7", "9"}));
  EXPECT_EQ(fields.item(1)->TheField, 3);
  EXPECT_EQ(fields.item(1)->busloc, 2);
  EXPECT_EQ(fields.item(1)->digits, -1000);
}

TEST(KsFieldListText, CompleteObjectDescriptionCopiesAnObject) {
  TTestElement source;
  source.FNumber = 12;
  source.FName = "  North  ";
  source.FValue = 0.5;
  source.setRecordSelected(true);
  TSGFieldList fields;
  std::vector<std::string> values{"kept"};
  GetCompleteObjectDescription(source, fields, values);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(fields.Count()) + 1);
  const int name = fields.findfield(2, 0);
  ASSERT_GE(name, 0);
  EXPECT_EQ(values[static_cast<std::size_t>(name) + 1], "North");  // trimmed
  TTestElement copy;
  for (int i = 0; i < fields.Count(); ++i)
    copy.PutData(fields.item(i)->TheField, values[static_cast<std::size_t>(i) + 1], "", fields.item(i)->busloc);
  EXPECT_EQ(copy.FNumber, 12);
  EXPECT_EQ(copy.FName, "North");
  EXPECT_DOUBLE_EQ(copy.FValue, 0.5);
  EXPECT_TRUE(copy.getRecordSelected());
}

namespace {
// Names one other object of the model; a data object places it at location 2.
struct TNamingModel : IKsDataModel {
  TTestElement other;
  TKsObject* FindObjectFromSimpleString(const std::string& identifier) override {
    return identifier == "Bus 7" ? &other : nullptr;
  }
};
class TLocatingElement : public TTestElement {
 public:
  TNamingModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
  std::int32_t getBusLocFromObject(const TKsObject* obj) const override { return obj == &model->other ? 2 : 0; }
};
}  // namespace

TEST(KsFieldListText, LocationsNamedByObjectsAndCustomFields) {
  TNamingModel model;
  TLocatingElement data;
  data.model = &model;
  TSGFieldType field = 0;
  std::int32_t location = 0;
  EXPECT_TRUE(ParseFieldVariableNameForClass(&TTestElement::ClassObject, "BusPUVolt:'Bus 7'", field, location, &data));
  EXPECT_EQ(location, 2);
  EXPECT_FALSE(ParseFieldVariableNameForClass(&TTestElement::ClassObject, "BusPUVolt:'Bus 7'", field, location, nullptr));
  EXPECT_FALSE(ParseFieldVariableNameForClass(&TTestElement::ClassObject, "BusPUVolt:'Bus 8'", field, location, &data));

  const TKsObjectClass cls = &TKsDataObject::ClassObject;
  TCustomFieldTypeDescription* kind = CustomFieldTypeDescriptions().AddDescription(cls, 1176);
  ASSERT_NE(kind, nullptr);
  kind->MaxNumberOf = 3;
  kind->fFieldCaptions = {"Owner", "Notes"};
  EXPECT_TRUE(ParseFieldVariableNameForClass(cls, "CustomString:\"notes\"", field, location, nullptr));
  EXPECT_EQ(field, 1176);
  EXPECT_EQ(location, 1);
  EXPECT_FALSE(ParseFieldVariableNameForClass(cls, "CustomString:'Missing'", field, location, nullptr));
  CustomFieldTypeDescriptions().RemoveDescription(kind);
}

TEST(KsFieldListText, FieldHintsNameTheClassAndVariable) {
  struct THints : IKsObjectUi {
    std::string hint;
    THints() { SetObjectUi(this); }
    ~THints() override { SetObjectUi(nullptr); }
    void SetControlHint(TKsUiControl*, const std::string& text) override { hint = text; }
  } ui;
  const std::string hint = SetFieldDescriptionHint(nullptr, "Per-unit voltage", &TTestElement::ClassObject, 3, 1);
  EXPECT_EQ(ui.hint, hint);
  EXPECT_EQ(hint.rfind("Per-unit voltage \r\n\r\nObjecttype=TestElement", 0), 0u);
  EXPECT_NE(hint.find("VariableName=BusPUVolt:1"), std::string::npos);
  const std::string bare = SetFieldDescriptionHint(nullptr, "Plain", nullptr, 3, 1);
  EXPECT_EQ(bare.find("Objecttype"), std::string::npos);
}
