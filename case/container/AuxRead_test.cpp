// An auxiliary file read into a case built in code: its DATA sections find and create the
// case's objects through the key-field lookup, and a record that names nothing is reported.
#include <fstream>

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "objects/auxfile/AuxFileCustom.h"
#include "objects/core/ObjectsCore.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageLogList.h"

namespace {

class AuxReadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // Reads the text as a file into the case; the log lines joined by line breaks.
  bool Read(const std::string& text, TCreateIfNotFoundOption create = cinfAlways) {
    const std::string path = folder.File("in.aux");
    std::ofstream(path) << text;
    TKsGenericDataModel* m = &ps;
    TCircularListBoxGeneric messages(false);
    error.clear();
    const bool ok = TCustomAuxFileData::ReadAuxFile(path, m, create, nullptr, &messages, error);
    log.clear();
    for (int i = 0; i < messages.ItemsCount(); ++i) log += messages.Item(i) + "\n";
    return ok;
  }
  TTestFolder folder;
  TPowerSystem ps{"aux"};
  TCaseBuilder b{ps};
  std::string log, error;
};

TEST_F(AuxReadTest, DataSectionsFindAndCreateCaseObjects) {
  b.Area(1, "ONE").Zone(1, "Z1").Bus(1, "ALPHA", 138).Bus(2, "BETA", 138).Line(1, 2, "1", 0, 0.1, 0);
  const bool ok = Read(
      "DATA (Area, [AreaNum, AreaName])\n{\n1 \"NORTH\"\n7 \"SEVEN\"\n}\n"
      "DATA (Branch, [BusNumFrom, BusNumTo, Circuit, R, X])\n{\n1 2 1 0.01 0.2\n2 1 2 0.02 0.3\n"
      "1 99 1 0.01 0.2\n}\n");
  EXPECT_TRUE(ok) << error;
  EXPECT_EQ(ps.FindArea(1)->fname, "NORTH");
  ASSERT_NE(ps.FindArea(7), nullptr);
  EXPECT_EQ(ps.FindArea(7)->fname, "SEVEN");
  TTRLine* first = ps.FindLineFast(1, 2, "1");
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->x(), 0.2, 1e-6);
  TTRLine* second = ps.FindLineFast(1, 2, "2");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->r(), 0.02, 1e-6);
  EXPECT_EQ(ps.NumberOfLines(), 2);  // the branch to a missing bus is not made
  EXPECT_NE(log.find("Branch 1 99 1"), std::string::npos) << log;
  // The section's end ordered the chain and numbered it in chain order.
  std::int32_t pos = 0;
  for (TTRLine* line = ps.Lines; line; line = line->next) EXPECT_EQ(line->PosIn, ++pos);
  EXPECT_EQ(pos, 2);
}

}  // namespace
