// Conditions and filters as rows of grids and records of auxiliary files.
#include <fstream>

#include <gtest/gtest.h>

#include "objects/auxfile/AuxFileCustom.h"
#include "objects/criteria/CriteriaTestSupport.h"
#include "objects/datamodel/KsDataModel.h"
#include "platform/StrUtils.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageLogList.h"

namespace {
class ConditionFieldsTest : public TCriteriaTest {};

TEST_F(ConditionFieldsTest, FieldsReadAndWrite) {
  TFilter* f = AddFilter("Big");
  TCondition* c = AddCondition(f, "BusNum > 5");
  EXPECT_EQ(c->SGGetField(ksfield::ObjectType, 0, 0, 0), "CritItem");
  EXPECT_EQ(c->SGGetField(ksfield::FilterName, 0, 0, 0), "Big");
  EXPECT_EQ(c->SGGetField(ksfield::VariableName, 0, 0, 0), "BusNum");
  EXPECT_EQ(c->SGGetField(ksfield::ConditionType, 0, 0, 0), ">");
  EXPECT_EQ(c->SGGetField(ksfield::ConditionValue, 0, 0, 0), "5");
  EXPECT_EQ(c->SGGetField(ksfield::ConditionValue, 1, 0, 0), "");  // one-value kind

  EXPECT_TRUE(c->PutData(ksfield::ConditionCaseAbs, "1", "", 0));
  EXPECT_TRUE(c->GetUseAbsolute());
  EXPECT_TRUE(c->PutData(ksfield::EvaluateInRef, "1", "", 0));
  EXPECT_FALSE(c->GetEvaluateInRef());
  EXPECT_TRUE(c->PutData(ksfield::ConditionValue, "abc", "", 0));  // not a number: 0 silently
  EXPECT_EQ(c->intvalue, 0);
  EXPECT_TRUE(c->PutData(ksfield::ConditionValue, "<Field>BusPUVolt", "", 0));
  EXPECT_EQ(c->GetValueType(), condvaluetypeVariable);
  EXPECT_EQ(c->SGGetField(ksfield::ConditionValue, 0, 0, 0), "<Field>BusPUVolt");

  EXPECT_TRUE(c->PutData(ksfield::VariableName, "BusPUVolt", "", 0));
  EXPECT_TRUE(c->PutData(ksfield::ConditionType, "inrange", "", 0));  // not allowed for a real: unchanged
  EXPECT_EQ(c->condtype, condGreater);
  EXPECT_FALSE(c->PutData(ksfield::ConditionType, "like", "", 0));
  EXPECT_FALSE(c->PutData(ksfield::VariableName, "NoSuchField", "", 0));
  c->ToggleToNext(ksfield::ConditionType, 0);
  EXPECT_EQ(c->condtype, condLess);

  EXPECT_TRUE(c->PutData(ksfield::VariableName, "_UseAnotherFilter", "", 0));
  EXPECT_TRUE(c->PutData(ksfield::ConditionValue, " Other ", "", 0));
  EXPECT_EQ(c->SGGetField(ksfield::VariableName, 0, 0, 0), "_UseAnotherFilter");
  EXPECT_EQ(c->SGGetField(ksfield::ConditionValue, 0, 0, 0), "Other");

  // A list of conditions is limited to one filter through the filter.
  TFilter* other = AddFilter("Other");
  EXPECT_TRUE(c->MeetsFilter(f));
  EXPECT_FALSE(c->MeetsFilter(other));
}

TEST_F(ConditionFieldsTest, FiltersReadAndWriteThroughAuxiliaryFiles) {
  TTestFolder folder;
  const std::string path = folder.File("filters.aux");
  std::ofstream(path) << "DATA (Filter, [ObjectType, Name, Logic, FilterPre, Enabled])\n"
                         "{\n"
                         "\"CritItem\" \"Big ones\" \"OR\" \"NO\" \"YES\"\n"
                         "  <SUBDATA Condition>\n"
                         "    BusNum > 5\n"
                         "    BusName contains \"say \"\"hi\"\"\" 1\n"
                         "  </SUBDATA>\n"
                         "\"NoSuchType\" \"Lost\" \"AND\" \"NO\" \"YES\"\n"
                         "}\n";
  TKsDataModel model;
  TKsGenericDataModel* m = &model;
  TCircularListBoxGeneric messages(false);
  std::string error;
  EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile(path, m, cinfAlways, nullptr, &messages, error)) << error;
  ASSERT_EQ(GlobalFilterList().Count(), 1);
  TFilter* f = GlobalFilterList().Item(0);
  EXPECT_EQ(f->Name, "Big ones");
  EXPECT_EQ(f->FilterType, filtOr);
  ASSERT_EQ(f->Count(), 2);
  EXPECT_EQ(f->GetFilterCondition(1)->str, "say \"hi\"");
  EXPECT_TRUE(f->GetFilterCondition(1)->GetUseAbsolute());
  auto item = Item(1, "they say \"hi\"");
  EXPECT_TRUE(item->MeetsFilter(f));

  // Written back by the writer and read again, the filter is the same.
  const std::string out = folder.File("out.aux");
  std::vector<TKsObject*> objects{f};
  TSGFieldList fields;
  TFilter::ClassObject.addFileFormatFields(fields);
  std::vector<TKsObjectClass> subClasses{&TCondition::ClassObject};
  {
    TAuxOutputFile file;
    file.Open(out, false);
    ASSERT_TRUE(TCustomAuxFileData::writeToFile(file, m, &TFilter::ClassObject, &fields, &objects, &subClasses, 10, 4,
                                                false, error, false))
        << error;
  }
  auto copy = std::make_unique<TFilter>();
  copy->Assign(*f);
  GlobalFilterList().ClearAll();
  EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile(out, m, cinfAlways, nullptr, &messages, error)) << error;
  ASSERT_EQ(GlobalFilterList().Count(), 1);
  EXPECT_TRUE(GlobalFilterList().Item(0)->SameAsOther(*copy, true));
}
}  // namespace
