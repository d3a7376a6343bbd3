#include "caseio/text/CSVModelSet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "case/base/CaseModel.h"
#include "case/base/OwnerObject.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Substation.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/SysUtils.h"
#include "testing/KsTestFolder.h"

namespace {

const std::string kPlaceholders =
    "## CurrentRelay.csv\r\n\r\n## FrequencyRelay.csv\r\n\r\n## GeneratingUnit.csv\r\n\r\n## Line.csv\r\n\r\n"
    "## Load.csv\r\n\r\n## ModelParameter.csv\r\n\r\n## PhaseTapChanger.csv\r\n\r\n## PrimeMover.csv\r\n\r\n"
    "## Converter.csv\r\n\r\n## RatioTapChanger.csv\r\n\r\n## ReactiveCapabiltyCurve.csv\r\n\r\n"
    "## RelayOperate.csv\r\n\r\n## SeriesCapacitor.csv\r\n\r\n## SeriesReactor.csv\r\n\r\n"
    "## ShuntCapacitor.csv\r\n\r\n## ShuntReactor.csv\r\n\r\n## SynchronousMachine.csv\r\n\r\n## SVC.csv\r\n\r\n"
    "## Switch.csv\r\n\r\n## SwitchType.csv\r\n\r\n## Transformer.csv\r\n\r\n## ImpedanceCorrection.csv\r\n\r\n"
    "## TransformerWinding.csv\r\n\r\n## VoltageRelay.csv\r\n";

class CSVModelSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  std::string Write(TPowerSystem& ps) {
    const std::string file = folder_.File("set.csv");
    WriteCSVModelSet(file, ps);
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TTestFolder folder_;
};

TEST_F(CSVModelSet, AnEmptyCaseHasTheControlAreaHeadFirst) {
  TPowerSystem ps("empty");
  EXPECT_EQ(Write(ps), "## ControlArea.csv\r\nID,Name,Description,FrequencyBias\r\n## Node.csv\r\n"
                       "ID,Name,NominalKV,Substation,IsBusBarSection\r\n" + kPlaceholders);
}

TEST_F(CSVModelSet, OrganisationalTablesFromTheCase) {
  TPowerSystem ps("orgs");
  TCaseBuilder b(ps);
  b.Area(7, "East").Zone(3, "Z,3").Bus(1, "ONE", 138, 7, 3).Bus(2, "TWO", 138, 7, 3);
  TOwnersList ownerList(&ps);
  ASSERT_EQ(TOwnersList::OfCase(&ps), &ownerList);
  TOwnerObject* owner = ownerList.CheckAdd(5, "A,B", true);
  ASSERT_NE(owner, nullptr);
  ps.PSFindBus(2)->TheOwner = owner;
  auto sub = std::make_unique<TSubstation>();
  sub->fnum = 4;
  sub->fname = "Sub \"X\"";
  sub->AddBus(ps.PSFindBus(1));
  sub->AddBus(ps.PSFindBus(2));
  if (!ps.SubStations) ps.SubStations = std::make_unique<TSubstationList>();
  ASSERT_NE(ps.SubStations->AddSorted(sub), nullptr);
  const std::string text = Write(ps);
  ps.PSFindBus(2)->TheOwner = nullptr;  // the owner list goes before the case
  EXPECT_EQ(text.substr(0, text.find("## Node.csv")),
            "## Organization.csv\r\nID,Name\r\n\"Owner_A,B\",\"A,B\"\r\n"
            "## ControlArea.csv\r\nID,Name,Description,FrequencyBias\r\nArea_7,East,,   0.00\r\n"
            "## LoadArea.csv\r\nID,Name,IsNonConforming\r\nZone_3,\"Z,3\",True\r\n"
            "## Substation.csv\r\nID,Name,Organization,ControlArea\r\nSub_4,\"Sub \"\"X\"\"\",\"Owner_A,B\",Area_7\r\n");
}

TEST_F(CSVModelSet, AFileThatCannotBeCreatedRaises) {
  TPowerSystem ps("x");
  EXPECT_THROW(WriteCSVModelSet(folder_.File("no/such/folder/set.csv"), ps), EWriteError);
}

TEST(CSVField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CSVField("plain text"), "plain text");
  EXPECT_EQ(CSVField("A,B"), "\"A,B\"");
  EXPECT_EQ(CSVField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CSVField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(CSVField(""), "");
}

}  // namespace
