#include <gtest/gtest.h>

#include <algorithm>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"
#include "platform/UiServices.h"

namespace {
// A custom-expression list of a given size whose captions sit under "Expressions\".
struct TExpressions : IKsCustomExpressionList {
  int count = 0;
  explicit TExpressions(int n) : count(n) { SetCustomExpressionList(false, this); }
  ~TExpressions() { SetCustomExpressionList(false, nullptr); }
  std::string GetFieldAvail(TKsObjectClass, std::int32_t location, std::int32_t& maxBusLoc) override {
    maxBusLoc = count - 1;
    return location < count ? "Expressions\\E" + std::to_string(location) : std::string();
  }
  std::string GetColHeader(TKsObjectClass, std::int32_t location) override { return "E" + std::to_string(location); }
  std::string GetDescription(TKsObjectClass, std::int32_t) override { return {}; }
  std::string EvaluateString(const TKsObject&, std::int32_t, int, int) override { return "1"; }
  double Evaluate(const TKsObject&, std::int32_t, bool& valid) override {
    valid = true;
    return 1;
  }
};

// Fields 1 and 3 share a caption; the later field wins a caption lookup.
class TSameCaption : public TTestElement {
 public:
  struct TClass : TTestElement::TClass {
    using TTestElement::TClass::TClass;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& maxBusLoc,
                                IKsDataModel* dataModel) const override {
      const std::string caption = TTestElement::TClass::SGGetFieldAvail(field, location, maxBusLoc, dataModel);
      if (caption.empty() || (field != 1 && field != 3)) return caption;
      return location == 0 ? "Twin" : "Twin " + std::to_string(location);
    }
  };
  KS_CLASS(TSameCaption, TTestElement)
};

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}
}  // namespace

KS_CLASS_IMPL(TSameCaption)

TEST(KsObjectFieldLists, GrowingFieldsStopAtTheCapWithAMoreEntry) {
  struct Case {
    int entries;
    std::size_t listed;  // expression entries in the list
    const char* more;
  };
  const Case cases[] = {{1501, 1002, "Expressions\\...500 more fields accessible from AUX or TavAuto"},
                        {1001, 1001, nullptr},
                        {3, 3, nullptr}};
  for (const Case& c : cases) {
    TExpressions expressions(c.entries);
    std::vector<std::string> list;
    std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> fields;
    TKsObject::ClassObject.FillAvailFieldList(list, &fields, AllFieldTypeTypes, nullptr);
    ASSERT_EQ(list.size(), fields.size());
    std::vector<std::string> expressionRows;
    std::vector<std::int32_t> locations;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (fields[i]->TheField == ksfield::CustomExpression) {
        expressionRows.push_back(list[i]);
        locations.push_back(fields[i]->busloc);
      }
    EXPECT_EQ(expressionRows.size(), c.listed) << c.entries;
    if (c.more != nullptr) {
      EXPECT_EQ(expressionRows.back(), c.more);
      EXPECT_EQ(locations.back(), 1001);
      EXPECT_EQ(expressionRows[expressionRows.size() - 2], "Expressions\\E1000");
    }
  }
}

TEST(KsObjectFieldLists, DataTypeFilterAndWholeClassLists) {
  std::vector<std::string> strings;
  std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> fields;
  TTestElement::ClassObject.FillAvailFieldList(strings, &fields, FieldTypeTypeBit(SGFieldTypeString), nullptr);
  EXPECT_TRUE(Contains(strings, "FLD::KsObject_Selected"));
  for (const auto& f : fields) EXPECT_NE(f->TheField, 3) << "real-valued field listed among strings";

  TSGFieldList all;
  TTestElement::ClassObject.addAllFields(all, nullptr);
  EXPECT_GE(all.findfield(3, 2), 0);
  EXPECT_LT(all.findfield(3, 3), 0);
  EXPECT_GE(all.findfield(ksfield::ObjectID, 0), 0);
  TSGFieldList fileFields;
  TTestElement::ClassObject.addFileFormatFields(fileFields);
  EXPECT_EQ(fileFields.findfieldAnyBusLoc(ksfield::ObjectID), -1);
  EXPECT_EQ(fileFields.Count(), all.Count() - 1);

  TSGFieldList except;
  const TKsObjectClassInfo* others[] = {&TKsObject::ClassObject};
  TTestElement::ClassObject.addAllFieldsExcept(except, others);
  EXPECT_GE(except.findfield(1, 0), 0);
  EXPECT_LT(except.findfield(ksfield::Selected, 0), 0);
}

TEST(KsObjectFieldLists, LookupsByCaptionAndHeader) {
  const TKsObjectClassInfo& cls = TTestElement::ClassObject;
  TSGFieldType field = 9;
  std::int32_t location = 9;
  TSameCaption::ClassObject.FindFieldListValue(" twin ", field, location, nullptr);
  EXPECT_EQ(field, 3);
  EXPECT_EQ(location, 0);
  cls.FindFieldListValue("", field, location, nullptr);
  EXPECT_EQ(field, 0);
  cls.FindFieldListValue("FLD::TestElement_BusPUVolt:2", field, location, nullptr);
  EXPECT_EQ(field, 3);
  EXPECT_EQ(location, 2);

  EXPECT_TRUE(cls.SGFindSGFieldType("hdr::testelement_busnum", field, location, nullptr));
  EXPECT_EQ(field, 1);
  EXPECT_FALSE(cls.SGFindSGFieldType("no such header", field, location, nullptr));

  EXPECT_EQ(cls.ConvertFieldAvailToVariableName("FLD::TestElement_BusPUVolt:2", nullptr), "BusPUVolt:2");
  EXPECT_EQ(cls.ConvertVariableNameToFieldAvail("BusPUVolt:1", nullptr), "FLD::TestElement_BusPUVolt:1");
  EXPECT_EQ(cls.ConvertVariableNameToFieldAvail("Nothing", nullptr), "");
}

TEST(KsObjectFieldLists, ValidFieldListIsRebuiltFromScratch) {
  std::vector<std::string> names = {"OLD"};
  std::vector<std::unique_ptr<TSGFieldTypeBusLoc>> fields;
  fields.push_back(std::make_unique<TSGFieldTypeBusLoc>(1, 0));
  TTestElement::ClassObject.sgBuildListOfValidFields(nullptr, names, fields);
  ASSERT_EQ(names.size(), fields.size());
  EXPECT_FALSE(Contains(names, "OLD"));
  EXPECT_TRUE(Contains(names, "HDR::TESTELEMENT_BUSPUVOLT:2"));
}

TEST(KsObjectFieldLists, MetaDataKindsByNameAndStore) {
  struct Case {
    const char* name;
    TMetaType kind;
  };
  for (const Case& c : {Case{"  quality ", mtQuality}, Case{"POINT NAME", mtPointName}, Case{"Quality Source", mtQualitySource},
                        Case{"Qualities", mtNone}, Case{"", mtNone}})
    EXPECT_EQ(FindMetaTypeValue(c.name), c.kind) << c.name;
  EXPECT_EQ(MetaTypeDisplayName(mtDataSource), "Data Source");

  TTestElement obj;
  obj.sgPutMetaData(3, 1, mtPointName, "P1");
  obj.sgPutMetaData(3, 1, mtPointName, "P2");
  EXPECT_EQ(obj.sgGetFieldMetaData(3, 1, 0, 0, mtPointName), "P2");
  EXPECT_EQ(obj.sgGetFieldMetaData(3, 1, 0, 0, mtQuality), "");
  EXPECT_EQ(obj.sgGetFieldMetaData(3, 2, 0, 0, mtPointName), "");
}

TEST(KsObjectFieldLists, CommonlyUsedFieldsAreEmptyAtTheRoot) {
  EXPECT_FALSE(TTestElement::ClassObject.IsCommonlyUsedField(1, 0));
  TSGFieldList list;
  list.addfield(1, 0);
  TTestElement::ClassObject.GetListOfCommonlyUsedFieldTypes(list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(KsObjectSettings, ListsByClassAndInitialSettings) {
  auto lists = CreateListByClass();
  TTestElement a, b;
  lists->ListFor(&TTestElement::ClassObject).push_back(&a);
  lists->ListFor(&TTestElement::ClassObject).push_back(&b);
  EXPECT_EQ(lists->size(), 1u);
  EXPECT_EQ(lists->ListFor(&TTestElement::ClassObject).size(), 2u);
  EXPECT_TRUE(KsSettings().AllowEditingInChangeMode);
  EXPECT_TRUE(KsSettings().PassWithoutDataMaintainer);
  EXPECT_FALSE(KsSettings().FieldReplacementActive);
  EXPECT_EQ(KsSettings().KeyIdentifierTypeForWriting, adktPrimary);
}

namespace {
struct TWriterModel : IKsDataModel {
  std::string file;
  std::vector<TKsObject*> objects;
  int fieldCount = -1;
  bool hasObjectID = true;
  TAuxDataKeyTypes keyTypeDuringWrite = adktPrimary;
  bool WriteObjectsToAuxFile(const std::string& fileName, TKsObjectClass, const TSGFieldList& fields,
                             const std::vector<std::string>&, const std::vector<TKsObject*>& objs, std::string&) override {
    file = fileName;
    objects = objs;
    fieldCount = fields.Count();
    hasObjectID = fields.findfieldAnyBusLoc(ksfield::ObjectID) >= 0;
    keyTypeDuringWrite = KsSettings().KeyIdentifierTypeForWriting;
    KsSettings().KeyIdentifierTypeForWriting = adktLabel;  // a writer may change it; the caller restores it
    return true;
  }
};

struct TAnsweringUi : IUiServices {
  std::string answer;
  TAnsweringUi() { SetUiServices(this); }
  ~TAnsweringUi() override { SetUiServices(nullptr); }
  TModalResult ShowMessageDialog(const std::string&, TMsgDlgType, TMsgDlgButtons, int, TModalResult d, bool) override {
    return d;
  }
  void AddToMessageLogWithColors(const std::string&, TColor, TColor, bool) override {}
  std::string GetVersionText(bool) override { return {}; }
  bool AskFileName(bool save, const std::string& defExt, const std::string& filter, const std::string&,
                   std::string& fileName) override {
    fileName = answer;
    return save && defExt == ".aux" && filter == "Kestrom Auxiliary Files (*.aux)|*.aux" && !answer.empty();
  }
};
}  // namespace

TEST(KsObjectFieldLists, SavingOneObjectWritesItAloneWithTheFileFormatFields) {
  TWriterModel model;
  TTestElement obj;
  EXPECT_FALSE(obj.SaveIntoAuxFileOnlySelected(obj.ClassType(), 0));  // no data model to write with
  SetDataModelHolderSystem(&model);
  EXPECT_FALSE(obj.SaveIntoAuxFileOnlySelected(obj.ClassType(), 0));  // headless: no file chosen
  EXPECT_TRUE(model.objects.empty());
  {
    TAnsweringUi ui;
    ui.answer = "/tmp/one.aux";
    EXPECT_TRUE(obj.SaveIntoAuxFileOnlySelected(obj.ClassType(), 0));
  }
  SetDataModelHolderSystem(nullptr);
  EXPECT_EQ(model.file, "/tmp/one.aux");
  EXPECT_EQ(model.objects, (std::vector<TKsObject*>{&obj}));
  EXPECT_GT(model.fieldCount, 0);
  EXPECT_FALSE(model.hasObjectID);
  EXPECT_EQ(KsSettings().KeyIdentifierTypeForWriting, adktPrimary);
}
