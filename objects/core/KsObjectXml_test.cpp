#include <gtest/gtest.h>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
struct TOneCalcField : IKsCalculatedField, IKsCalculatedFieldList {
  TOneCalcField() { SetCalculatedFieldList(this); }
  ~TOneCalcField() { SetCalculatedFieldList(nullptr); }
  std::string GetName() const override { return "Sum"; }
  TKsObjectClass GetKsObjectClass() const override { return &TTestElement::ClassObject; }
  bool Evaluating() const override { return false; }
  void SetCircularReferenceFound(bool) override {}
  std::string GetTheValueAsString(const TKsObject&, int, int) override { return {}; }
  bool GetTheValue(const TKsObject&, double&) override { return false; }
  int Count() const override { return 1; }
  IKsCalculatedField* Item(int) override { return this; }
};

// Shows its number and flag in XML; reads its value and number from an outside source.
class TXmlElement : public TTestElement {
 public:
  struct TClass : TTestElement::TClass {
    using TTestElement::TClass::TClass;
    bool sgCanGetFromExternalVq(TSGFieldType field, std::int32_t, int) const override {
      return field == 1 || field == 3;
    }
  };
  KS_CLASS(TXmlElement, TTestElement)
 public:
  void writeXMLDescription(std::vector<std::string>& strList) const override {
    strList.push_back("<NUM>" + std::to_string(FNumber) + "</NUM>");
  }
};
}  // namespace

KS_CLASS_IMPL(TXmlElement)

TEST(KsObjectXml, ObjectsWriteHeaderTagsAndDescription) {
  TTestElement plain;
  std::vector<std::string> lines;
  plain.writeAsXML(lines, " 20.1 ", "  ", true, "1.0", "UTF-8");
  EXPECT_EQ(lines, (std::vector<std::string>{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<VERSION>20.1</VERSION>",
                                             "<TestElement>", "</TestElement>"}));
  TXmlElement described;
  described.FNumber = 4;
  lines = {"kept"};
  described.writeAsXML(lines, "", "2026-12-17", false, "", "");
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "<BUILDDATE>2026-12-17</BUILDDATE>", "<XmlElement>",
                                             "<NUM>4</NUM>", "</XmlElement>"}));
}

TEST(KsObjectXml, RealTimeFieldLists) {
  const TOneCalcField calc;
  const TAppMode mode = GetAppMode();
  std::vector<std::string> internal{"stale"}, external;
  TTestElement::ClassObject.loadCanAlwaysGetFromInternalDataModelFields(internal, nullptr);
  TTestElement::ClassObject.loadCanGetFromExternalVqFields(external, nullptr);
  ASSERT_EQ(internal.size(), 1u);
  EXPECT_NE(internal[0].find("Sum"), std::string::npos);
  EXPECT_TRUE(external.empty());
  TXmlElement::ClassObject.loadCanGetFromExternalVqFields(external, nullptr);
  EXPECT_EQ(external.size(), 4u);  // the number and the value at its three locations
  EXPECT_EQ(GetAppMode(), mode);

  EXPECT_TRUE(TTestElement::ClassObject.sgShowInRealTimeMode(0, 0, 0));
  EXPECT_TRUE(TTestElement::ClassObject.sgShowInRealTimeMode(1436, 0, 0));
  EXPECT_FALSE(TTestElement::ClassObject.sgShowInRealTimeMode(1, 0, 0));
  EXPECT_TRUE(TXmlElement::ClassObject.sgShowInRealTimeMode(1, 0, 0));
}
