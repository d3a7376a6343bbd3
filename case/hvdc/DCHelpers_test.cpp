// Shared DC helpers: the legacy slot, mode texts, cross-reference lists and the numbering of
// DC buses around an EPC write.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "case/container/PowerSystem.h"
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
