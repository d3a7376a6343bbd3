#include "objects/options/LimitSetNames.h"

#include <gtest/gtest.h>

#include "objects/core/KsDataMaintainers.h"
#include "platform/Streams.h"

namespace {
TEST(LimitSetNames, ListsNameTheirLettersAndLabelHeaders) {
  TBranchLimitNameList branches;
  ASSERT_EQ(branches.Count(), 15);
  EXPECT_EQ(branches.Item(14)->fName, "O");
  EXPECT_EQ(branches.GetLimitColHeader(0), "A");
  TBranchLimitName* a = branches.FindByName("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(branches.FindByName("a"), nullptr);  // letters are compared exactly
  EXPECT_TRUE(a->PutData(ksfield::String, "  Summer  ", "", 1));
  EXPECT_EQ(branches.GetLimitColHeader(0), "A: Summer");
  EXPECT_EQ(branches.GetLimitDescription(0), "A: Summer");  // falls back to the header
  EXPECT_TRUE(a->PutData(ksfield::String, "Summer normal", "", 2));
  EXPECT_EQ(a->GetLimitDescription(), "Summer normal");
  EXPECT_TRUE(a->PutData(ksfield::String, "Z", "", 0));  // the letter never changes
  EXPECT_EQ(a->SGGetFieldObj(ksfield::String, 0, 0, 0), "A");
  EXPECT_EQ(a->EnterAuthorityLevel(ksfield::String, 0), -1);
  EXPECT_EQ(a->EnterAuthorityLevel(ksfield::String, 1), 10000);
  EXPECT_EQ(branches.GetLimitDescription(1), "B");
  std::vector<std::string> lines;
  branches.PopulateItems(lines);
  EXPECT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "A: Summer normal");
  EXPECT_EQ(TBusPairLimitNameList().Count(), 4);
  EXPECT_EQ(a->objectName(), "RatingSetNameBranch");
  EXPECT_EQ(TBusLimitName::ClassObject.objectNamePretty(), "Rating Set Name Bus");
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TBusLimitName::ClassObject.SGGetFieldAvail(ksfield::Label, 0, maxLoc, nullptr), "");
  TBusLimitName::ClassObject.SGGetFieldAvail(ksfield::String, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 2);
}

TEST(LimitSetNames, ListsLoadWhateverCountWasStored) {
  for (int stored : {10, 15, 20}) {
    TMemoryStream stream;
    {
      TKsRecordWriter w(stream, 400);
      w.WriteInteger(stored);
      for (int i = 0; i < stored; ++i) {
        TBranchLimitName n;
        n.fColHeader = std::string("H").append(std::to_string(i));
        n.Store(w);
      }
      w.WriteInteger(12345);  // what follows the list
    }
    stream.SetPosition(0);
    TKsRecordReader r(stream, 400);
    TBranchLimitNameList list;
    list.Load(r);
    ASSERT_EQ(list.Count(), 15) << stored;
    EXPECT_EQ(list.Item(9)->fColHeader, "H9");
    EXPECT_EQ(list.Item(14)->fColHeader, stored >= 15 ? "H14" : "") << stored;
    EXPECT_EQ(list.Item(14)->fName, "O");
    EXPECT_EQ(r.ReadInteger(), 12345) << stored;
  }
}

TEST(LimitSetNames, BaseCaseCopiesLinkByLetter) {
  TTavAppBaseCase base;
  BusLimitNames().Item(0)->fColHeader = "Normal";
  base.StoreLimitNames(nullptr);
  ASSERT_EQ(base.BCBusLimitNameList.size(), 4u);
  EXPECT_EQ(BusLimitNames().Item(0)->BCase, base.BCBusLimitNameList[0].get());
  EXPECT_EQ(base.BCBusLimitNameList[0]->SGGetFieldObj(ksfield::String, 1, 0, 0), "Normal");
  base.BCBusLimitNameList[3]->Name = "Q";  // a letter the present list does not have
  base.SetLimitNameLinksToBaseCase();
  EXPECT_EQ(base.BCBusLimitNameList[3]->LinkValid, 1);
  EXPECT_EQ(base.BCBusLimitNameList[3]->LinkValidString(), "No Rating Set Name Bus");
  EXPECT_EQ(base.BCBusLimitNameList[0]->LinkValidString(), "valid");
  EXPECT_EQ(BusLimitNames().Item(3)->BCase, nullptr);
  base.BCBusLimitNameList.clear();  // freeing the copies unlinks the names
  EXPECT_EQ(BusLimitNames().Item(0)->BCase, nullptr);
  BusLimitNames().Item(0)->fColHeader.clear();
}

TEST(LimitSetNames, BaseCaseMaintainerCopiesLinkByNameWithoutRegardToCase) {
  TDataMaintainerList maintainers;
  TDataMaintainer* ops = maintainers.CreateDataMaintainer("Ops", nullptr);
  TDataMaintainer* eng = maintainers.CreateDataMaintainer("Eng", nullptr);
  TTavAppBaseCase base;
  base.BCDataMaintainerList.emplace_back(new TBCDataMaintainer(*ops));
  base.BCDataMaintainerList.emplace_back(new TBCDataMaintainer(*eng));
  TBCDataMaintainer& opsCopy = *base.BCDataMaintainerList[0];
  TBCDataMaintainer& engCopy = *base.BCDataMaintainerList[1];
  opsCopy.fName = "OPS";
  engCopy.fName = "Gone";  // no present maintainer of that name
  base.SetDataMaintainerLinksToBaseCase(maintainers);
  EXPECT_EQ(opsCopy.PresentObject(), ops);
  EXPECT_EQ(ops->BCase, &opsCopy);
  EXPECT_EQ(opsCopy.LinkValidString(), "Valid");
  EXPECT_EQ(engCopy.PresentObject(), nullptr);
  EXPECT_EQ(eng->BCase, nullptr);
  EXPECT_EQ(engCopy.LinkValid, 1);
  EXPECT_EQ(engCopy.LinkValidString(), "No Data Maintainer");
  engCopy.fName = "eng";  // linked again once the names agree
  base.SetDataMaintainerLinksToBaseCase(maintainers);
  EXPECT_EQ(engCopy.PresentObject(), eng);
  EXPECT_EQ(eng->BCase, &engCopy);
  maintainers.RemoveDataMaintainer(eng);  // a freed maintainer leaves its copy unlinked
  EXPECT_EQ(engCopy.PresentObject(), nullptr);
  base.BCDataMaintainerList.clear();
  EXPECT_EQ(ops->BCase, nullptr);
}
}  // namespace
