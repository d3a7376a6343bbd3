#include "caseio/text/InternalBusRenumbering.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "case/base/CaseModel.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class InternalBusRenumbering : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  // A multi-section line from ONE (1) to TWO (2) through dummy buses 31, 32, 33, and a
  // three-winding transformer from 3, 4 and 28 to the star bus 40; bus 50 is ordinary.
  void SetUp() override {
    SetMessageLogList(&log_);
    ps_ = std::make_unique<TPowerSystem>("internal");
    TCaseBuilder b(*ps_);
    b.Bus(1, "ONE", 132).Bus(2, "TWO", 132).Bus(3).Bus(4).Bus(28).Bus(50);
    b.Bus(31, "D31", 132).Bus(32, "D32", 132).Bus(33, "D33", 132).Bus(40, "STAR40", 132);
    b.Line(1, 31, "2", 0.01, 0.02, 0).Line(31, 32, "2", 0.01, 0.02, 0).Line(32, 33, "2", 0.01, 0.02, 0);
    b.Line(33, 2, "2", 0.01, 0.02, 0);
    auto* ms = new TMSLine(ps_.get(), "Tie", "2", nullptr);
    ms->pfbs = ps_->PSFindBus(1);
    ms->ptbs = ps_->PSFindBus(2);
    ms->nsections = 3;
    ms->vCKT = {"2", "2", "2", "2"};
    ms->vDumBus = {ps_->PSFindBus(31), ps_->PSFindBus(32), ps_->PSFindBus(33)};
    ps_->MSLines = ms;
    if (!ms->SetLinePointers()) throw std::runtime_error("multi-section line without its branches");
    TTRLine* w[3];
    const std::int32_t terminals[3] = {3, 4, 28};
    for (int k = 0; k < 3; ++k) {
      b.Transformer(terminals[k], 40, "1", 0.001, 0.05, 1.0);
      w[k] = b.LastLine();
    }
    auto xf = TKsOwned<T3WXFormer>(new T3WXFormer(0.01, 0.1, 0.02, 0.2, 0.03, 0.3, 1, 1, 1, 1.0, 1.0, 1.0, 132, 132,
                                                  132, w[0], w[1], w[2], " 1", 0, 0, false));
    for (TTRLine* winding : w) winding->xf3w = xf.get();
    xf_ = xf.get();
    ps_->ThreeWindingXF.push_back(std::move(xf));
  }
  void TearDown() override { SetMessageLogList(nullptr); }

  std::string File(const std::string& text) {
    const std::string file = folder_.File("renumber.txt");
    std::ofstream(file, std::ios::binary) << text;
    log_.Clear();
    return file;
  }
  std::string LogText() {
    std::string text;
    for (int i = 0; i < log_.ItemsCount(); ++i) text += log_.Item(i) + "\n";
    return text;
  }
  std::string Dummies() {
    std::string text;
    for (int k = 1; k <= 3; ++k) {
      const TBus* bus = ps_->MSLines->GetDumBus(k);
      text += std::to_string(bus->fnum) + ":" + bus->fname + " ";
    }
    return text;
  }
  bool Dummy(const std::string& text) {
    bool error = false;
    ReadMSLineDummyBusRenumberFile(File(text), *ps_, error, ",");
    return error;
  }
  bool Star(const std::string& text) {
    bool error = false;
    Read3WXFormerStarBusRenumberFile(File(text), *ps_, error, ",");
    return error;
  }

  TTestFolder folder_;
  TCircularListBoxGeneric log_{false};
  std::unique_ptr<TPowerSystem> ps_;
  T3WXFormer* xf_ = nullptr;
};

TEST_F(InternalBusRenumbering, DummyBusesTakeTheirNewNumbersAndNames) {
  EXPECT_FALSE(Dummy("// comment\n1,2,2\n  \n901,'First'\n902,\n903\n")) << LogText();
  EXPECT_EQ(Dummies(), "901:First 902:D32 903:D33 ");
  // Swapping two numbers moves the holder out of the way first; a name_kV header works.
  EXPECT_FALSE(Dummy("ONE_132,TWO_132,2\n902\n901\n903\n")) << LogText();
  EXPECT_EQ(Dummies(), "902:First 901:D32 903:D33 ");
}

TEST_F(InternalBusRenumbering, DummyBusFilesRefuseWhatDoesNotFit) {
  EXPECT_TRUE(Dummy("1,2,2\n901\n902\n"));
  EXPECT_THAT(LogText(), HasSubstr("Incorrect number of dummy buses found for multi-section line: "));
  EXPECT_EQ(Dummies(), "31:D31 32:D32 33:D33 ");

  EXPECT_TRUE(Dummy("5,name\n"));
  EXPECT_THAT(LogText(), HasSubstr("Invalid format. Following dummy bus not attributed to a multi-section line: 5,name"));
  EXPECT_FALSE(Dummy("5\n"));
  EXPECT_EQ(LogText(), "");

  EXPECT_TRUE(Dummy("1,2,2\n901\nx\n903\n"));
  EXPECT_THAT(LogText(), HasSubstr("Bus: x not a valid integer for multi-section line: "));
  EXPECT_EQ(Dummies(), "31:D31 32:D32 33:D33 ");

  EXPECT_TRUE(Dummy("1,2,2\n901\n50\n903\n"));
  EXPECT_THAT(LogText(), HasSubstr("Bus number is already used for dummy bus: 50"));
  EXPECT_EQ(Dummies(), "901:D31 32:D32 903:D33 ");

  EXPECT_TRUE(Dummy("1,99,2\n1,2,7\n"));
  EXPECT_THAT(LogText(), HasSubstr("Bus: 99 not found for multi-section line: 1,99,2"));
  EXPECT_THAT(LogText(), HasSubstr("Multi-section line not found: 1,2,7"));
}

TEST_F(InternalBusRenumbering, StarBusesTakeTheirNewNumbersAndNames) {
  EXPECT_FALSE(Star("3,4,28,1,400,\"New Star\"\n// last\n\n")) << LogText();
  EXPECT_EQ(xf_->PriXF->ptbs->fnum, 400);
  EXPECT_EQ(xf_->PriXF->ptbs->fname, "New Star");

  EXPECT_TRUE(Star("3,4,28,1,401,\n"));
  EXPECT_THAT(LogText(), HasSubstr("Bus name is blank and will not be changed for dummy bus: 401"));
  EXPECT_EQ(xf_->PriXF->ptbs->fnum, 401);
  EXPECT_EQ(xf_->PriXF->ptbs->fname, "New Star");

  EXPECT_TRUE(Star("3,4,28,1,50,X\n"));
  EXPECT_THAT(LogText(), HasSubstr("Bus number is already used for this star bus: 50"));
  EXPECT_EQ(xf_->PriXF->ptbs->fnum, 401);

  EXPECT_TRUE(Star("3,4,28,1,402\n3,4,99,1,5,X\n3,4,28,7,5,X\nx,4,28,1,5,X\n3,4,28,1,y,X\n"));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Invalid three-winding transformer renumber format: 3,4,28,1,402"));
  EXPECT_THAT(log, HasSubstr("Bus: 99 not found for three-winding transformer: 3,4,99,1,5,X"));
  EXPECT_THAT(log, HasSubstr("Three-winding transformer not found: 3,4,28,7,5,X"));
  EXPECT_THAT(log, HasSubstr("Bus: x not found for three-winding transformer: x,4,28,1,5,X"));
  EXPECT_THAT(log, HasSubstr("New Star Bus: y not a valid integer for three-winding transformer: "));
  EXPECT_EQ(xf_->PriXF->ptbs->fnum, 401);
}

TEST_F(InternalBusRenumbering, AMissingFileIsAnError) {
  bool error = false;
  ReadMSLineDummyBusRenumberFile(folder_.File("none.txt"), *ps_, error, ",");
  EXPECT_TRUE(error);
  error = false;
  Read3WXFormerStarBusRenumberFile(folder_.File("none.txt"), *ps_, error, ",");
  EXPECT_TRUE(error);
}

}  // namespace
