#include "objects/datamodel/KsObjectChooser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/datamodel/DataModelTestSupport.h"

namespace {
using ObjectChooser = TAuxModelTest;

std::vector<TKsObject*> Offered(const TKsObjectChooser& c) {
  std::vector<TKsObject*> list;
  for (const auto& e : c.Entries()) list.push_back(e.Object);
  return list;
}

TEST_F(ObjectChooser, OffersAllowedObjectsNotExcludedWithTheirTexts) {
  TAuxTestBus* one = model.AddBus(1, "One");
  TAuxTestBus* two = model.AddBus(2, "Two");
  TAuxTestBus* three = model.AddBus(3, "Three");
  TKsObjectChooser chooser(&model, &TAuxTestBus::ClassObject);
  chooser.FillCandidateList();
  EXPECT_EQ(Offered(chooser), (std::vector<TKsObject*>{one, two, three}));
  EXPECT_THAT(chooser.Caption(), ::testing::HasSubstr("KsT_BMC_Choosea"));
  // Entries end in a blank when no other filter is in use.
  EXPECT_EQ(chooser.Entries()[0].Text.back(), ' ');
  chooser.ExcludeObjectList = std::make_unique<std::vector<TKsObject*>>(std::vector<TKsObject*>{two});
  chooser.Chooser_AllowObjectAndColor = [&](TKsObject& o) { return &o != three; };
  chooser.FillCandidateList();
  EXPECT_EQ(Offered(chooser), (std::vector<TKsObject*>{one}));
  // By label, only labelled objects are listed.
  chooser.ExcludeObjectList.reset();
  chooser.Chooser_AllowObjectAndColor = nullptr;
  chooser.ListBy = TKsObjectChooser::lbLabel;
  chooser.FillCandidateList();
  EXPECT_TRUE(chooser.Entries().empty());
  model.addPrimaryLabelForObject("Main", *two);
  chooser.FillCandidateList();
  ASSERT_EQ(Offered(chooser), (std::vector<TKsObject*>{two}));
  EXPECT_EQ(chooser.Entries()[0].Text, "Main ");
  // No data model: nothing.
  TKsObjectChooser none(nullptr, &TAuxTestBus::ClassObject);
  none.FillCandidateList();
  EXPECT_TRUE(none.Entries().empty());
}

TEST_F(ObjectChooser, InitialObjectsSwitchUnrelatedClasses) {
  TAuxTestBus* bus = model.AddBus(1, "One");
  model.lines.push_back(TKsOwned<TAuxTestLine>(new TAuxTestLine()));
  TAuxTestLine* line = model.lines.back().get();
  TKsObjectChooser chooser(&model, &TAuxTestBus::ClassObject);
  chooser.SettheKsObject(line);
  EXPECT_EQ(chooser.WhatClass, &TAuxTestLine::ClassObject);
  EXPECT_EQ(chooser.ReturnKsObject(), line);
  TKsObjectChooser root(&model, &TKsObject::ClassObject);
  root.SettheKsObject(bus);
  EXPECT_EQ(root.WhatClass, &TAuxTestBus::ClassObject);
  TKsObjectChooser dual(&model, &TAuxTestBus::ClassObject);
  TKsObject* other = line;
  EXPECT_EQ(dual.ReturnKsObject(other), nullptr);
  EXPECT_EQ(other, nullptr);
  dual.SetTheKsObject(bus, bus);
  EXPECT_EQ(dual.ReturnKsObject(other), bus);
  EXPECT_EQ(other, bus);
}
}  // namespace
