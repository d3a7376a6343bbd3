// Small services of the case: the web-document file, the DC lines' copies of bus numbers,
// the money symbol and the value-kind caption.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/DCLine.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/Locale.h"
#include "testing/KsTestFolder.h"

namespace {

class CaseStringsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TPowerSystem ps{"strings"};
  TCaseBuilder b{ps};
  TTestFolder folder;
};

TEST_F(CaseStringsTest, WebDocumentsAreReadPositionallyAndWrittenBack) {
  const std::string name = folder.File("webdocs.txt");
  {
    std::ofstream out(name, std::ios::binary);
    out << "LOCAL=a.txt;URL=http://h/a;TYPE=binary;UPLOAD=yes;\r\n"
        << "URL=http://h/b;LOCAL=b.txt;UPLOAD=NO;TYPE=ASCII;\r\n"
        << "LOCAL=c.txt;URL=http://h/c;TYPE=ASCII;\r\n";  // no upload part: skipped
  }
  ps.WebDocs.push_back({"old", "old", 0, "Y"});
  ps.LoadWebDocs(name);
  ASSERT_EQ(ps.WebDocs.size(), 2u);
  EXPECT_EQ(ps.WebDocs[0].DataType, 1);
  EXPECT_EQ(ps.WebDocs[0].Upload, "y");
  EXPECT_EQ(ps.WebDocs[1].LocalPath, "http://h/b");  // by position, whatever the key
  EXPECT_EQ(ps.WebDocs[1].WebAddress, "b.txt");
  EXPECT_EQ(ps.WebDocs[1].Upload, "A");  // the first letter of the fourth value
  EXPECT_EQ(ps.WebDocs[1].DataType, 1);  // "NO" is the third value
  ps.WebDocs.push_back({"", "", 0, ""});  // empty entries are dropped on saving
  ps.SaveWebDocs(name);
  EXPECT_EQ(Read(name),
            "LOCAL=a.txt;URL=http://h/a;TYPE=BINARY;UPLOAD=NO;\r\n"
            "LOCAL=http://h/b;URL=b.txt;TYPE=BINARY;UPLOAD=NO;\r\n");
  ps.LoadWebDocs(folder.File("missing.txt"));  // no file: the list stays
  EXPECT_EQ(ps.WebDocs.size(), 2u);
}

TEST_F(CaseStringsTest, DCLinesFollowRenumberedBuses) {
  b.Bus(1).Bus(2).Bus(3);
  auto* line = new TDCLine(ps.PSFindBus(1), ps.PSFindBus(2), '1');
  line->BusRIC = ps.PSFindBus(3);
  line->IIC = 77;  // no reference: the number stays
  ASSERT_GT(ps.InsertDCLine(line), 0);
  ps.UpdateBusArrayForRenumbering(ps.PSFindBus(3), 30, "");
  ps.RefreshBusNumbers();
  EXPECT_EQ(line->RIC, 30);
  EXPECT_EQ(line->IIC, 77);
}

TEST_F(CaseStringsTest, MoneySymbolAndTheDifferenceSuffix) {
  EXPECT_EQ(TPowerSystem::MonSym("", ""), UserFormatSettings().CurrencyString);
  EXPECT_EQ(TPowerSystem::MonSym("(", "/MWh)"), "(" + UserFormatSettings().CurrencyString + "/MWh)");
  ps.fOutputType = otDiff;
  const std::string bare = ps.OutputTypeString();
  ps.DifferenceCaseShowsPresentAndBase = true;
  EXPECT_EQ(ps.OutputTypeString(), bare + " (Present|Base)");
  ps.fOutputType = otBase;
  EXPECT_EQ(ps.OutputTypeString().find("(Present|Base)"), std::string::npos);
  ps.ShortCircuitOutput = 9;
  EXPECT_EQ(ps.ShortCircuitOutputString(), "");
}

}  // namespace
