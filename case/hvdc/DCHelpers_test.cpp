// Shared DC helpers: the legacy slot, mode texts, cross-reference lists and the numbering of
// DC buses around an EPC write.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/hvdc/DCHelpers.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

TEST(DCHelpers, LegacySlotRoundTripsAndModeTextsParse) {
  TMemoryStream stream;
  {
    TKsRecordWriter w(stream, 300);
    WriteLegacyIntegerSlot(w, 123);
    w.WriteInteger(77);
  }
  stream.SetPosition(0);
  TKsRecordReader r(stream, 300);
  EXPECT_EQ(ReadLegacyIntegerSlot(r), 123);
  EXPECT_EQ(r.ReadInteger(), 77);  // exactly 16 bytes further

  struct Case {
    const char* text;
    int current, dc, ac;
  };
  const Case cases[] = {{" power ", 0, 2, 1}, {"x", 1, 1, 1}, {"", 2, 2, 2}, {"pf", 0, 2, 1},
                        {"out", 2, 0, 2},     {"v", 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseVSCDCMode(c.text, c.current), c.dc);
    EXPECT_EQ(ParseVSCACMode(c.text, c.current), c.ac);
  }
  EXPECT_EQ(VSCACModeText(0), "Voltage");
  EXPECT_EQ(VSCACModeText(7), "Voltage");
  EXPECT_EQ(VSCACModeText(1), "Power Factor");
  EXPECT_EQ(VSCDCModeText(0), "Out-of-Service");
  EXPECT_EQ(VSCDCModeText(5), "");
}

TEST(DCHelpers, CrossReferenceLookupsTakeTheFirstEntry) {
  TCrossRefList list;
  list.Items = {{5, 1}, {6, 2}, {5, 3}, {7, 2}};
  EXPECT_EQ(list.returnTempFromONum(5), 1);
  EXPECT_EQ(list.returnONumFromTemp(2), 6);
  EXPECT_EQ(list.returnONumFromTemp(9), 0);
  EXPECT_EQ(list.returnTempFromONum(9), 0);
}

namespace {
TMultiTerminalDC* AddNetwork(TPowerSystem& ps, std::initializer_list<int> busNumbers) {
  auto* net = new TMultiTerminalDC(&ps, 1, 1, nullptr, 0, 0, 1);
  ps.MultiTerminalDCList.emplace_back(net);
  int previous = 0;
  for (int n : busNumbers) {
    auto b = std::make_unique<TMTDCBus>();
    b->IDC = static_cast<std::int16_t>(n);
    net->DCBusList.Add(std::move(b));
    if (previous != 0) {
      auto l = std::make_unique<TMTDCLine>();
      l->FromDC = static_cast<std::int16_t>(previous);
      l->ToDC = static_cast<std::int16_t>(n);
      net->DCLineList.Add(std::move(l));
    }
    previous = n;
  }
  return net;
}
}  // namespace

TEST(DCHelpers, DCBusNumbersForAnEPCWrite) {
  {
    SCOPED_TRACE("unique numbers: the two-terminal line takes the free ones");
    TPowerSystem ps{"unique"};
    TCaseBuilder b{ps};
    b.Bus(1).Bus(2);
    ASSERT_EQ(ps.InsertDCLine(new TDCLine(ps.Bus(1), ps.Bus(2), '1')), 1);
    TMultiTerminalDC* net = AddNetwork(ps, {1, 2, 5});
    AssignDCBusNumbersForGEWrite(ps);
    EXPECT_EQ(ps.DC(1)->FromDCBusNumForGEWrite, 3);
    EXPECT_EQ(ps.DC(1)->ToDCBusNumForGEWrite, 4);
    EXPECT_EQ(net->DCBusList.Item(2)->IDC, 5);
    EXPECT_EQ(net->CrossRefList, nullptr);
  }
  {
    SCOPED_TRACE("colliding numbers: networks renumbered after the line, then put back");
    TPowerSystem ps{"dupes"};
    TCaseBuilder b{ps};
    b.Bus(1).Bus(2);
    ASSERT_EQ(ps.InsertDCLine(new TDCLine(ps.Bus(1), ps.Bus(2), '1')), 1);
    TMultiTerminalDC* first = AddNetwork(ps, {1, 4});
    TMultiTerminalDC* second = AddNetwork(ps, {1, 9});
    AssignDCBusNumbersForGEWrite(ps);
    EXPECT_EQ(ps.DC(1)->FromDCBusNumForGEWrite, 1);
    EXPECT_EQ(ps.DC(1)->ToDCBusNumForGEWrite, 2);
    EXPECT_EQ(first->DCBusList.Item(0)->IDC, 3);
    EXPECT_EQ(first->DCBusList.Item(1)->IDC, 4);
    EXPECT_EQ(second->DCBusList.Item(0)->IDC, 5);
    EXPECT_EQ(second->DCLineList.Item(0)->ToDC, 6);
    RestoreDCBusNumbersAfterGEWrite(ps);
    EXPECT_EQ(second->DCBusList.Item(0)->IDC, 1);
    EXPECT_EQ(second->DCBusList.Item(1)->IDC, 9);
    EXPECT_EQ(second->DCLineList.Item(0)->FromDC, 1);
    EXPECT_EQ(second->DCLineList.Item(0)->ToDC, 9);
    EXPECT_EQ(first->DCLineList.Item(0)->ToDC, 4);
    EXPECT_EQ(first->CrossRefList, nullptr);
  }
}

namespace {
struct TForeignWriteNetwork : ::testing::Test {
  TFactoryOptions options;  // MVA base 100
  TIsland island;
  std::array<TBus, 3> ac;
  TMultiTerminalDC net{nullptr, 4, 1, nullptr, 0, 0, 1};
  void SetUp() override {
    island.fViable = true;
    for (std::size_t i = 0; i < ac.size(); ++i) {
      ac[i].pIsland = &island;
      ac[i].fnum = static_cast<std::int32_t>(100 + i);
    }
  }
  TMTDCConverter& Conv(std::size_t at, char type) {
    auto c = std::make_unique<TMTDCConverter>();
    c->MTDCRec = &net;
    c->ACBus = &ac[at];
    c->ConvType = type;
    return *net.ConverterList.Add(std::move(c));
  }
  TMTDCBus& DCBus(int number, TBus* acBus) {
    auto b = std::make_unique<TMTDCBus>();
    b->IDC = static_cast<std::int16_t>(number);
    b->ACBus = acBus;
    return *net.DCBusList.Add(std::move(b));
  }
  TMTDCLine& Line(int from, int to, float r) {
    auto l = std::make_unique<TMTDCLine>();
    l->FromDC = static_cast<std::int16_t>(from);
    l->ToDC = static_cast<std::int16_t>(to);
    l->SetRDC(r);
    return *net.DCLineList.Add(std::move(l));
  }
};
}  // namespace

TEST_F(TForeignWriteNetwork, PTIWriteNumbersDCBusesOneToNAndPutsThemBack) {
  struct Case {
    const char* what;
    std::array<int, 3> before, during;
  };
  const Case cases[] = {
      {"already 1 to 3", {3, 1, 2}, {3, 1, 2}},
      {"gaps", {2, 5, 9}, {1, 2, 3}},
      {"a number used twice", {4, 4, 7}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net.DCBusList.Clear();
    net.DCLineList.Clear();
    for (int n : c.before) DCBus(n, nullptr);
    TMTDCLine& line = Line(c.before[0], c.before[2], 1);
    net.DO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(net.DCBusList.Item(i)->IDC, c.during[static_cast<std::size_t>(i)]);
    EXPECT_EQ(line.ToDC, c.during[2]);
    net.UNDO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(net.DCBusList.Item(i)->IDC, c.before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(line.FromDC, c.before[0]);
    EXPECT_EQ(line.ToDC, c.before[2]);
  }
}

TEST_F(TForeignWriteNetwork, PTIWriteLetsAnInverterHoldTheVoltage) {
  for (TBus& b : ac) b.fvolt = 1;
  TMTDCConverter& rect = Conv(0, 'R');
  TMTDCConverter& inv = Conv(1, 'I');
  rect.SetSetVL(500);
  rect.SetP = 10;  // 1000 MW
  inv.SetSetVL(-400);
  inv.SchedVolt = 490;
  net.OriginalVConvBus = &ac[0];
  net.SetVconvBus(&ac[0]);
  net.DO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite();
  EXPECT_EQ(net.OriginalVConvBus, &ac[1]);
  EXPECT_FLOAT_EQ(inv.GetSetVL(true), 490);
  EXPECT_FLOAT_EQ(rect.GetSetVL(true), 1000);
  net.UNDO_compactBusNumbersForPTIAndDoOtherThingstoPrepareWrite();
  EXPECT_EQ(net.OriginalVConvBus, &ac[0]);
  EXPECT_FLOAT_EQ(inv.GetSetVL(true), -400);
  EXPECT_FLOAT_EQ(rect.GetSetVL(true), 500);
}

TEST_F(TForeignWriteNetwork, ShortLineLeftOutJoinsTheConverterToTheFarDCBus) {
  TMTDCConverter& conv = Conv(0, 'R');
  DCBus(7, &ac[0]);
  DCBus(8, nullptr);
  TMTDCLine& line = Line(7, 8, 0.005f);
  line.IncludeInGEWrite = false;
  net.SetValidDCDataForGEWrite();
  EXPECT_EQ(conv.DCBusNumForGEWrite, 8);
  line.SetRDC(0.02f);
  net.SetValidDCDataForGEWrite();
  EXPECT_EQ(conv.DCBusNumForGEWrite, 7);
}

TEST_F(TForeignWriteNetwork, IntertieDynamicRecord) {
  ac[0].fname = "CELILO1";
  ac[1].fname = " celilo3 ";
  ac[2].fname = "SYLMAR1";
  ac[0].fnomvoltage = ac[2].fnomvoltage = 500;
  Conv(0, 'R');
  Conv(1, 'R');
  for (TBus& b : ac) b.fvolt = 1;
  TMTDCConverter& sylmar = Conv(2, 'R');  // drawing power: the record runs from it
  sylmar.N = 2;
  sylmar.XComm = 5;
  sylmar.EBas = 230;
  sylmar.IDC = 2;
  sylmar.SchedVolt = 500;
  const std::string record = net.WriteOutTranslationOfModelToGEDYD_PDCI();
  EXPECT_EQ(record.rfind("dcmt     102 \"SYLMAR1     \" 500.00  \"1 \"   100 \"CELILO1", 0), 0u) << record;
  EXPECT_NE(record.find("\"pdci_sn3.p\" 7.0000"), std::string::npos) << record;
  Conv(0, 'R');
  EXPECT_EQ(net.WriteOutTranslationOfModelToGEDYD_PDCI(), "");
}
