// DC lines: owners, terminal powers, VSC converters and lists, multi-terminal lookups.
#include <gtest/gtest.h>

#include <array>

#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
// Buses of the tests; only their identity and status are read.
TBus* FakeBus(std::size_t n) {
  static std::array<TBus, 8> buses;
  return &buses[n];
}
TGen* FakeGen(std::uintptr_t n) { return reinterpret_cast<TGen*>(n * 16); }
}  // namespace

TEST(DCLines, OwnersAndClassesAsOtherSubsystemsExpect) {
  EXPECT_EQ(TDCLine::ClassObject.SupportsMultipleOwners(), 8);
  EXPECT_EQ(TVSCDCLine::ClassObject.SupportsMultipleOwners(), 8);
  EXPECT_EQ(TMTDCConverter::ClassObject.SupportsMultipleOwners(), 8);
  EXPECT_EQ(TMTDCLine::ClassObject.SupportsMultipleOwners(), 8);
  EXPECT_EQ(TMTDCBus::ClassObject.SupportsMultipleOwners(), 1);
  TDCLine line(FakeBus(1), FakeBus(2), '1');
  TBus* bus = nullptr;
  TDeviceOwnerList* list = reinterpret_cast<TDeviceOwnerList*>(1);
  EXPECT_TRUE(line.GetDeviceOwnerListAndDefaultBus(bus, list));
  EXPECT_EQ(bus, FakeBus(1));  // the rectifier bus gives the default owner
  EXPECT_EQ(list, nullptr);
  line.SetDeviceOwnerList(std::make_unique<TDeviceOwnerList>());
  EXPECT_NE(line.ReleaseDeviceOwnerList(), nullptr);
  EXPECT_EQ(line.ReleaseDeviceOwnerList(), nullptr);
}

TEST(DCLines, TerminalPowersOnlyWhenEnergizedAndControlled) {
  TFactoryOptions options;  // MVA base 100
  TDCLine line(FakeBus(1), FakeBus(2), '1');
  line.SetRDC(10);
  line.VSCHD = 500;
  line.SetSetVLSigned(100);
  double p = 9, q = 9;
  line.StaticPQ(FakeBus(1), false, p, q);
  EXPECT_EQ(p, 0);  // blocked (MDC 0)
  line.MDC = 1;
  line.StaticPQ(FakeBus(1), true, p, q);
  EXPECT_DOUBLE_EQ(p, 1.0);  // 100 MW on a 100 MVA base
  line.StaticPQ(FakeBus(2), true, p, q);
  EXPECT_DOUBLE_EQ(p, -1.0);
  line.StaticPQ(FakeBus(3), true, p, q);
  EXPECT_DOUBLE_EQ(p, 0);
  FakeBus(2)->fstatus = 0;  // a disconnected terminal de-energizes the line
  line.StaticPQ(FakeBus(1), true, p, q);
  EXPECT_DOUBLE_EQ(p, 0);
  FakeBus(2)->fstatus = 1;
  line.SetStatus(0);
  EXPECT_DOUBLE_EQ(line.MW(FakeBus(1), true), 0);
  line.SetSetVLSigned(-250);
  EXPECT_FALSE(line.fPowerSpecifiedAtRectifier);
  EXPECT_FLOAT_EQ(line.GetSetVLSigned(), -250);
}

TEST(DCLines, VSCConvertersFollowTheirGenerators) {
  TVSCDCLine line("Link", nullptr);
  line.FromConv.fFakeGen = FakeGen(1);
  line.ToConv.fFakeGen = FakeGen(2);
  line.ToConv.fIgnoreGenVoltChange = true;
  line.NotifyGenRegVoltChange(FakeGen(1), 1.03f);
  line.NotifyGenRegVoltChange(FakeGen(2), 1.05f);
  EXPECT_FLOAT_EQ(line.FromConv.fACSet, 1.03f);
  EXPECT_FLOAT_EQ(line.ToConv.fACSet, 1.0f);
  line.UnlinkGenWhichIsBeingDeleted(FakeGen(2));
  EXPECT_EQ(line.ToConv.fFakeGen, nullptr);
  EXPECT_EQ(line.FromConv.fFakeGen, FakeGen(1));
}

TEST(DCLines, VSCListByNameIgnoringCase) {
  TVSCDCLineList list;
  ASSERT_NE(list.Add(std::make_unique<TVSCDCLine>("beta", nullptr)), nullptr);
  ASSERT_NE(list.Add(std::make_unique<TVSCDCLine>("Alpha", nullptr)), nullptr);
  EXPECT_EQ(list.Add(std::make_unique<TVSCDCLine>("ALPHA", nullptr)), nullptr);
  int index = -1;
  EXPECT_EQ(list.BinarySearchForName("BETA", index)->fName, "beta");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.BinarySearchForName("Gamma", index), nullptr);
  EXPECT_EQ(index, 2);
}

TEST(DCLines, MultiTerminalConvertersAndLines) {
  TFactoryOptions options;  // MVA base 100
  TMultiTerminalDC net(nullptr, 1, 1, nullptr, 0, 500, 1);
  auto* rect = net.ConverterList.Add(std::make_unique<TMTDCConverter>());
  rect->MTDCRec = &net;
  rect->ACBus = FakeBus(1);
  rect->N = 2;
  rect->XComm = 5;
  rect->SchedVolt = 500;
  rect->IDC = 0.06f;  // 30 MW: 0.3 per unit drawn
  auto* inv = net.ConverterList.Add(std::make_unique<TMTDCConverter>());
  inv->MTDCRec = &net;
  inv->ACBus = FakeBus(2);
  inv->ConvType = 'I';
  auto* dcLine = net.DCLineList.Add(std::make_unique<TMTDCLine>());
  dcLine->FromDC = 3;
  dcLine->ToDC = 4;
  EXPECT_EQ(net.FindDCLine(4, 3, '1'), dcLine);
  EXPECT_EQ(net.FindDCLine(3, 4, '2'), nullptr);
  EXPECT_TRUE(net.IsConnectedToACBus(FakeBus(2)));
  EXPECT_EQ(net.GetFirstConvOfType('I'), FakeBus(2));
  EXPECT_EQ(net.ConverterList.FindConverterByBus(FakeBus(1)), rect);
  double p = 0, q = 0;
  net.StaticPQ(FakeBus(1), p, q);
  EXPECT_NEAR(p, 0.3, 1e-6);
  EXPECT_GT(q, 0);
  net.MTDCMode = 0;  // blocked
  net.StaticPQ(FakeBus(1), p, q);
  EXPECT_EQ(p, 0);
}

namespace {
std::string StoreLine(const TDCLine& line, std::int32_t v) {
  TMemoryStream s;
  TKsRecordWriter w(s, v);
  line.Store(w);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
std::unique_ptr<TDCLine> LoadLine(const std::string& bytes, std::int32_t v, std::int32_t& rect, std::int32_t& inv,
                                  std::int64_t* remaining = nullptr) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsRecordReader r(s, v);
  auto line = std::make_unique<TDCLine>(r, rect, inv);
  if (remaining != nullptr) *remaining = r.Remaining();
  return line;
}
}  // namespace

TEST(DCLineRecords, RoundTripAcrossVersionGatesAndRepairsOnRead) {
  TDCLine line;
  line.name = "Pacific";
  line.TheID = 'B';
  line.MDC = 1;
  line.SetRDC(5.5f);
  line.SetSetVLSigned(-400);
  line.Delti = 0.2f;
  line.RectifierBusNumber = 101;
  line.InverterBusNumber = 202;
  line.fIsOPFControl = true;
  line.fRectTapFixedAC = 1.1f;
  line.DCBusNameRectifier = "R";
  line.aloss = 0.5f;
  line.fVdiodeInv = 0.7f;
  for (std::int32_t v : {9, 10, 57, 106, 111, 123, 130, 131, 136, 137, 205, 213, 216, 245, 455, 456, 483}) {
    const std::string bytes = StoreLine(line, v);
    std::int32_t rect = 0, inv = 0;
    std::int64_t remaining = -1;
    auto back = LoadLine(bytes, v, rect, inv, &remaining);
    EXPECT_EQ(remaining, 0) << v;
    EXPECT_EQ(rect, 101);
    EXPECT_EQ(inv, 202);
    EXPECT_EQ(back->TheID, 'B');
    EXPECT_FLOAT_EQ(back->GetSetVLSigned(), -400) << v;
    EXPECT_EQ(back->name, v >= 213 ? "Pacific" : "") << v;
    EXPECT_EQ(back->fIsOPFControl, v >= 111) << v;
    EXPECT_FLOAT_EQ(back->fRectTapFixedAC, v >= 131 ? 1.1f : 1.0f) << v;
    EXPECT_FLOAT_EQ(back->aloss, v >= 245 ? 0.5f : 0.0f) << v;
    EXPECT_FLOAT_EQ(back->fVdiodeInv, v >= 456 ? 0.7f : 0.0f) << v;
    EXPECT_EQ(StoreLine(*back, v), bytes) << v;
    for (std::size_t n = 0; n < bytes.size(); n += 7) {
      EXPECT_THROW(LoadLine(bytes.substr(0, n), v, rect, inv), EReadError) << v << " cut at " << n;
    }
  }
  // Old numeric IDs, out-of-range fractions and ratios are repaired as they are read.
  TDCLine odd;
  odd.TheID = 3;
  odd.Delti = 1.5f;
  odd.RTR = 0.001f;
  odd.fRDC = 0;
  std::int32_t rect = 0, inv = 0;
  auto back = LoadLine(StoreLine(odd, 483), 483, rect, inv);
  EXPECT_EQ(back->TheID, '1');
  EXPECT_FLOAT_EQ(back->Delti, 1);
  EXPECT_FLOAT_EQ(back->RTR, 1);
  EXPECT_FLOAT_EQ(back->RDC(), 1e-7f);
}

TEST(DCLineRecords, EPCRecordsAreRefusedRatherThanGuessedPast) {
  TDCLine line;
  std::string bytes = StoreLine(line, 483);
  std::int32_t rect = 0, inv = 0;
  // Flag byte 2 of the record: after the first flag byte; find it by writing a marker.
  TDCLine marked;
  marked.fLPOPFControl = true;
  const std::string withFlag = StoreLine(marked, 483);
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] == withFlag[at]) ++at;
  ASSERT_LT(at + 1, bytes.size());
  bytes[at + 1] = 0x02;  // "the EPC DC line record follows"
  EXPECT_THROW(LoadLine(bytes, 483, rect, inv), EReadError);
}

TEST(DCLineRecords, VSCLineRoundTripsWithConvertersAndEMSLists) {
  TVSCDCLine line("Link", nullptr);
  line.fRDC = 2.5f;
  line.FromConv.GenBusNumber = 11;
  line.FromConv.GenID = "V1";
  line.FromConv.fDCMode = vscDCModePower;
  line.ToConv.fACMode = vscACModePowerFactor;
  line.ToConv.RMPCT = 50;
  line.fPowerSetPointOnDCSide = false;
  line.fEMSType = "VSC";
  line.fEMSXFIDsFrom = {"T1", "T,2", "O'Hare"};
  for (std::int32_t v : {264, 265, 297, 298, 483}) {
    TMemoryStream out;
    TKsRecordWriter w(out, v);
    line.Store(w);
    TMemoryStream in;
    in.WriteBuffer(out.Memory(), out.Size());
    in.SetPosition(0);
    TKsRecordReader r(in, v);
    TVSCDCLine back(r, nullptr);
    EXPECT_EQ(r.Remaining(), 0) << v;
    EXPECT_EQ(back.fName, "Link");
    EXPECT_EQ(back.FromConv.GenID, "V1");
    EXPECT_EQ(back.FromConv.fDCMode, vscDCModePower);
    EXPECT_EQ(back.ToConv.fACMode, vscACModePowerFactor);
    EXPECT_FLOAT_EQ(back.ToConv.RMPCT, 50);
    EXPECT_EQ(back.fPowerSetPointOnDCSide, v < 298) << v;
    EXPECT_EQ(back.fEMSXFIDsFrom, v >= 298 ? line.fEMSXFIDsFrom : std::vector<std::string>{}) << v;
    EXPECT_EQ(back.FromConv.MyVSCDCLine, &back);
  }
  EXPECT_EQ(EMSIDListText({"a", "b,c", "d'e"}), "a,'b,c','d''e'");
  EXPECT_TRUE(ParseEMSIDList("").empty());
}

TEST(DCLineRecords, MultiTerminalNetworkRoundTripsWithItsParts) {
  TMultiTerminalDC net(nullptr, 4, 1, nullptr, 17, 450, 1);
  net.MTDCName = "Grid";
  net.VconvBusNumber = 301;
  for (int i = 0; i < 2; ++i) {
    auto* b = net.DCBusList.Add(std::make_unique<TMTDCBus>());
    b->IDC = static_cast<std::int16_t>(i + 1);
    b->ACBusNumber = 300 + i;
    b->AreaNum = 7;
    b->BalancingAuthorityNum = 9;
    b->Name = "DCBusNumber" + std::to_string(i);
    b->fEMSID = "B" + std::to_string(i);
  }
  auto* conv = net.ConverterList.Add(std::make_unique<TMTDCConverter>());
  conv->ConvType = 'I';
  conv->GammaMax = 0.4f;
  conv->AlphaMax = 0.3f;
  conv->SetSetVL(0);
  conv->SchedVolt = 500;
  conv->Marg = 0.1f;
  conv->fEMSXFIDs = {"X1", "X2"};
  auto* line = net.DCLineList.Add(std::make_unique<TMTDCLine>());
  line->FromDC = 1;
  line->ToDC = 2;
  line->aloss = 1;
  line->SetRDC(0);
  for (std::int32_t v : {52, 53, 122, 123, 136, 137, 212, 213, 244, 245, 267, 268, 309, 310, 405, 406, 446, 447, 455,
                         456, 462, 463, 483}) {
    TMemoryStream out;
    TKsRecordWriter w(out, v);
    net.Store(w);
    TMemoryStream in;
    in.WriteBuffer(out.Memory(), out.Size());
    in.SetPosition(0);
    TKsRecordReader r(in, v);
    TMultiTerminalDC back(r, nullptr);
    EXPECT_EQ(r.Remaining(), 0) << v;
    EXPECT_EQ(back.MTDCName, v >= 213 ? "Grid" : "") << v;
    EXPECT_EQ(back.VconvBusNumber, 301);
    EXPECT_EQ(back.Vconvn, 17);
    ASSERT_EQ(back.DCBusList.Count(), 2);
    ASSERT_EQ(back.ConverterList.Count(), 1);
    ASSERT_EQ(back.DCLineList.Count(), 1);
    const TMTDCBus* b = back.DCBusList.Item(1);
    EXPECT_EQ(b->ACBusNumber, 301);
    EXPECT_EQ(b->BalancingAuthorityNum, v >= 406 ? 9 : 7) << v;
    EXPECT_EQ(b->Name, v >= 268 ? "DCBusNumber1" : "DCBusNum") << v;
    EXPECT_EQ(b->fEMSID, v >= 447 ? "B1" : "") << v;
    EXPECT_EQ(b->GetMTDCRec(), &back);
    const TMTDCConverter* c = back.ConverterList.Item(0);
    EXPECT_FLOAT_EQ(c->GetSetVL(true), 500);  // a zero setpoint takes the scheduled voltage
    EXPECT_FLOAT_EQ(c->GammaMax, 0.4f);
    EXPECT_FLOAT_EQ(c->AlphaMax, v >= 447 ? 0.3f : 0.4f) << v;
    EXPECT_EQ(c->fEMSXFIDs, v >= 447 ? conv->fEMSXFIDs : std::vector<std::string>{}) << v;
    const TMTDCLine* l = back.DCLineList.Item(0);
    EXPECT_FLOAT_EQ(l->aloss, v >= 123 ? 1.0f : 0.0f) << v;
    EXPECT_FLOAT_EQ(l->RDC(), 1e-7f);
  }
}
