// The SUBDATA blocks of a multi-terminal DC network: what the writer writes reads back as the
// same parts, older converter layouts and bad lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

namespace {

struct TLines : IKsAuxLineReader, IKsAuxLineWriter {
  bool ReadNextNonCommentLine(std::string& line) override {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  }
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
  std::size_t next = 0;
};

class MTDCSubDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    base_ = TTavSolutionDefaults::Live.PerUnitBase;
    TTavSolutionDefaults::Live.PerUnitBase = 100;
    b.Bus(1001, "ONE").Bus(1002, "TWO");
  }
  void TearDown() override { TTavSolutionDefaults::Live.PerUnitBase = base_; }
  // Reads one block (the opening line already taken) into net.
  bool Read(TMultiTerminalDC& into, TKsObjectClass cls, std::vector<std::string> lines) {
    TLines in;
    in.lines = std::move(lines);
    return into.ReadSubObjects(in, U',', cls);
  }
  TPowerSystem ps{"mtdc"};
  TCaseBuilder b{ps};
  TMultiTerminalDC net{&ps, 1, 1, nullptr, 0, 0, 1};
  float base_ = 0;
};

TEST_F(MTDCSubDataTest, WrittenBlocksReadBackAsTheSameParts) {
  auto c = std::make_unique<TMTDCConverter>();
  c->MTDCRec = &net;
  c->ACBus = ps.PSFindBus(1002);
  c->ConvType = 'I';
  c->N = 2;
  c->EBas = 230;
  c->RComm = 0.5f;
  c->XComm = 5;
  c->AlphaMax = 30;
  c->AlphaMin = 5;
  c->GammaMax = 35;
  c->GammaMin = 15;
  c->Tap = 1.0125f;
  c->SchedVolt = 500;
  c->ConverterPartFact = 0.25f;
  c->MaxCurrent = 2;
  c->SetSetVL(400);
  c->SetP = 0.5f;
  c->SetQ = 0.2f;
  c->MinDCVoltForPowerControl = 12;
  c->EnforceCurrentLimit = false;
  c->ConvStatus = 0;
  net.ConverterList.Add(std::move(c));
  auto dcb = std::make_unique<TMTDCBus>();
  dcb->IDC = 3;
  dcb->Name = "DCB 3";
  dcb->ACBus = ps.PSFindBus(1001);
  dcb->Rgrnd = 0.5f;
  dcb->DCVolt = 500;
  dcb->AreaNum = 2;
  dcb->ZoneNum = 4;
  dcb->OwnerNum = 7;
  net.DCBusList.Add(std::move(dcb));
  auto line = std::make_unique<TMTDCLine>();
  line->FromDC = 3;
  line->ToDC = 4;
  line->DCCkt = '2';
  line->SetRDC(5.5f);
  line->LDC = 1.25f;
  net.DCLineList.Add(std::move(line));

  TMultiTerminalDC copy{&ps, 2, 1, nullptr, 0, 0, 1};
  for (TKsObjectClass cls : TMultiTerminalDC::ClassObject.SubObjectClasses()) {
    TLines out;
    net.WriteSubObjects(out, U',', cls, 2);
    ASSERT_GE(out.lines.size(), 2u);
    EXPECT_EQ(out.lines.front().rfind("  <SUBDATA ", 0), 0u) << out.lines.front();
    EXPECT_EQ(out.lines.back(), "  </SUBDATA>");
    out.lines.erase(out.lines.begin());
    TLines in;
    in.lines = out.lines;
    ASSERT_TRUE(copy.ReadSubObjects(in, U',', cls)) << cls->ClassName();
    EXPECT_TRUE(copy.SubDataWarnings.empty()) << copy.SubDataWarnings.front();
  }
  ASSERT_EQ(copy.ConverterList.Count(), 1);
  const TMTDCConverter& r = *copy.ConverterList.Item(0);
  EXPECT_EQ(r.ACBus, ps.PSFindBus(1002));
  EXPECT_EQ(r.ConvType, 'I');
  EXPECT_EQ(r.N, 2);
  EXPECT_FLOAT_EQ(r.XComm, 5);
  EXPECT_FLOAT_EQ(r.AlphaMax, 30);
  EXPECT_FLOAT_EQ(r.GammaMin, 15);
  EXPECT_NEAR(r.Tap, 1.0125, 1e-6);
  EXPECT_FLOAT_EQ(r.GetSetVL(true), 400);
  EXPECT_NEAR(r.SetP, 0.5, 1e-6);
  EXPECT_NEAR(r.SetQ, 0.2, 1e-6);
  EXPECT_FLOAT_EQ(r.MinDCVoltForPowerControl, 12);
  EXPECT_FALSE(r.EnforceCurrentLimit);
  EXPECT_EQ(r.ConvStatus, 0);
  EXPECT_FLOAT_EQ(r.ConverterPartFact, 0.25f);
  ASSERT_EQ(copy.DCBusList.Count(), 1);
  const TMTDCBus& rb = *copy.DCBusList.Item(0);
  EXPECT_EQ(rb.IDC, 3);
  EXPECT_EQ(rb.Name, "DCB 3");
  EXPECT_EQ(rb.ACBus, ps.PSFindBus(1001));
  EXPECT_EQ(rb.OwnerNum, 7);
  ASSERT_EQ(copy.DCLineList.Count(), 1);
  EXPECT_EQ(copy.DCLineList.Item(0)->DCCkt, '2');
  EXPECT_FLOAT_EQ(copy.DCLineList.Item(0)->LDC, 1.25f);
}

TEST_F(MTDCSubDataTest, HandWrittenLinesAndTheirWarnings) {
  ASSERT_TRUE(Read(net, &TMTDCBus::ClassObject,
                   {"3, DCB3, 1001, 0.5, 500.0, 2, 4, 7", "4, DCB4, NOWHERE_99, 0, 500, 1, 1, 1", "5, short",
                    "6, DCB6, 1001, x, 500, 1, 1, 1", "</SUBDATA>"}));
  ASSERT_EQ(net.DCBusList.Count(), 2);
  const TMTDCBus& b3 = *net.DCBusList.Item(0);
  EXPECT_EQ(b3.ACBus, ps.PSFindBus(1001));
  EXPECT_FLOAT_EQ(b3.Rgrnd, 0.5f);
  EXPECT_EQ(b3.AreaNum, 2);
  EXPECT_EQ(b3.BalancingAuthorityNum, 2);
  EXPECT_EQ(b3.ZoneNum, 4);
  EXPECT_EQ(net.DCBusList.Item(1)->ACBus, nullptr);
  EXPECT_EQ(net.SubDataWarnings.size(), 2u);
  // Lines: a negative to-bus and an empty circuit.
  ASSERT_TRUE(Read(net, &TMTDCLine::ClassObject, {"3, -5, , 1.5, 0.1", "</subdata>"}));
  ASSERT_EQ(net.DCLineList.Count(), 1);
  EXPECT_EQ(net.DCLineList.Item(0)->ToDC, 5);
  EXPECT_EQ(net.DCLineList.Item(0)->DCCkt, '1');
  // An older converter layout of 24 values over two lines: no limits of its own, mode-switch
  // voltage 0 and enforcement on.
  ASSERT_TRUE(Read(net, &TMTDCConverter::ClassObject,
                   {"1001, 2, 230, 15, 30, 5, 0, 5, 1, 1, 1, 1.5, 0.8, 0.00625",
                    "100, 0.5, 0.1, R, 2, 1, 500, 1000, 50, 20", "</SUBDATA>"}));
  ASSERT_EQ(net.ConverterList.Count(), 1);
  const TMTDCConverter& c = *net.ConverterList.Item(0);
  EXPECT_EQ(c.ConvType, 'R');
  EXPECT_FLOAT_EQ(c.AlphaMax, 30);
  EXPECT_FLOAT_EQ(c.GammaMax, 30);
  EXPECT_FLOAT_EQ(c.AlphaMin, 5);
  EXPECT_FLOAT_EQ(c.MinDCVoltForPowerControl, 0);
  EXPECT_TRUE(c.EnforceCurrentLimit);
  EXPECT_EQ(c.ConvStatus, 1);
  // A converter whose AC bus is unknown is not made; a block cut short answers false.
  EXPECT_FALSE(Read(net, &TMTDCConverter::ClassObject, {"9999, 2, 230"}));
  EXPECT_EQ(net.ConverterList.Count(), 0);
  EXPECT_FALSE(Read(net, &TKsObject::ClassObject, {"</SUBDATA>"}));
  // An empty block empties the list.
  ASSERT_TRUE(Read(net, &TMTDCBus::ClassObject, {"</SUBDATA>"}));
  EXPECT_EQ(net.DCBusList.Count(), 0);
}

TEST_F(MTDCSubDataTest, TheVoltageControllerMustCarryAConverterAndFieldsExplainWhyDisabled) {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  ASSERT_TRUE(ParseFieldVariableNameForObject(&net, "VControlBus", field, location, nullptr));
  // Without converters yet (a file gives them after the record) any bus is taken.
  EXPECT_TRUE(net.PutData(field, "1001", "", location));
  EXPECT_EQ(net.VconvBus(), ps.PSFindBus(1001));
  EXPECT_EQ(net.SGGetFieldObj(field, location, 0, 0), "1001");
  auto c = std::make_unique<TMTDCConverter>();
  c->MTDCRec = &net;
  c->ACBus = ps.PSFindBus(1002);
  net.ConverterList.Add(std::move(c));
  net.PutData(field, "1001", "", location);  // no converter there: refused
  EXPECT_EQ(net.VconvBus(), ps.PSFindBus(1001));
  net.PutData(field, "TWO", "", location);
  EXPECT_EQ(net.VconvBus(), ps.PSFindBus(1002));
  net.PutData(field, "4711", "", location);  // no such bus
  EXPECT_EQ(net.VconvBus(), ps.PSFindBus(1002));

  std::string why;
  net.MTDCStatus = 0;
  EXPECT_EQ(net.GetFieldEnabled(0, field, 0, why), 0);
  EXPECT_EQ(why, "Multi-terminal DC Line network is Status is Open");
  net.MTDCStatus = 1;
  net.MTDCMode = 0;
  EXPECT_EQ(net.GetFieldEnabled(0, field, 0, why), 0);
  EXPECT_EQ(why, "Multi-terminal DC Line network is Mode is Blocked");
  net.MTDCMode = 1;
  EXPECT_EQ(net.GetFieldEnabled(0, field, 0, why), 0);
  EXPECT_NE(why.find("does not have an online"), std::string::npos) << why;
}
}  // namespace
