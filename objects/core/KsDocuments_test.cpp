#include "objects/core/KsDocuments.h"

#include <gtest/gtest.h>

TEST(KsDocuments, OneDocumentPerPathIgnoringCase) {
  TKsDocumentList list;
  EXPECT_FALSE(list.enumerate());
  TKsDocumentObject* first = list.addDocument(KsAUX, "/cases/North.aux");
  TKsDocumentObject* second = list.addDocument(KsKSB, "/CASES/north.AUX");
  EXPECT_EQ(first, second);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.item(0)->getDocType(), KsKSB);
  EXPECT_EQ(list.item(0)->getLocalPath(), "/CASES/north.AUX");
  EXPECT_EQ(list.item(0)->getLocalPathJustName(), "north.AUX");
  EXPECT_EQ(list.item(1), nullptr);
  EXPECT_EQ(list.item(-1), nullptr);

  EXPECT_EQ(list.findDocument("  /cases/NORTH.aux "), first);  // the argument is trimmed
  list.addDocument(KsAUX, " /padded.aux ");
  EXPECT_EQ(list.findDocument("/padded.aux"), nullptr);  // a stored path is not
  const auto lines = list.enumerate();
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[1], list.item(1)->getDescription() + ":  /padded.aux ");
}

TEST(KsDocuments, SearchesByTypeAndForTheCaseFile) {
  TKsDocumentList list;
  list.addDocument(KsAUX, "display.aux");
  list.addDocument(KsKSB20, "case.ksb");
  list.addDocument(KsMatPower, "case.m");
  struct Case {
    int from;
    TKsFileType type;
    int found;  // index, or -1
    int after;
  };
  const Case cases[] = {{0, KsKSB20, 1, 1}, {2, KsKSB20, -1, 3}, {5, KsKSB20, -1, 5}, {-1, KsAUX, -1, -1}, {0, KsAUX, 0, 0}};
  for (const Case& c : cases) {
    int from = c.from;
    TKsDocumentObject* doc = list.findDocumentByType(c.type, from);
    EXPECT_EQ(doc, c.found < 0 ? nullptr : list.item(c.found)) << c.from;
    EXPECT_EQ(from, c.after) << c.from;
  }
  int position = 0;
  EXPECT_EQ(list.findCaseFile(position), list.item(1));
  EXPECT_EQ(position, 1);
  ++position;
  EXPECT_EQ(list.findCaseFile(position), list.item(2));
  EXPECT_TRUE(IsCaseFileType(KsPTI33));
  EXPECT_FALSE(IsCaseFileType(KsAUX));
}

TEST(KsDocuments, DocumentFields) {
  TKsDocumentObject doc(KsAUX, "a.aux");
  EXPECT_EQ(doc.SGGetField(ksfield::ksDocLocalPath, 0, 0, 0), "a.aux");
  EXPECT_TRUE(doc.PutData(ksfield::ksDocLocalPath, "b.aux", "", 0));
  EXPECT_EQ(doc.getLocalPath(), "b.aux");
  EXPECT_EQ(doc.EnterAuthorityLevel(ksfield::Selected, 0), 1000);
  EXPECT_EQ(doc.EnterAuthorityLevel(ksfield::ksDocLocalPath, 0), -1);
  EXPECT_TRUE(TKsDocumentObject::ClassObject.sgCanGetfromInternalDataModel(1, 0));
  std::int32_t maxBusLoc = 0;
  EXPECT_FALSE(TKsDocumentObject::ClassObject.SGGetFieldAvail(ksfield::ksDocLocalPath, 0, maxBusLoc, nullptr).empty());
}
