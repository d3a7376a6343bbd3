// DC lines: owners, terminal powers, VSC converters and lists, multi-terminal lookups.
#include <gtest/gtest.h>

#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"

namespace {
TBus* FakeBus(std::uintptr_t n) { return reinterpret_cast<TBus*>(n * 16); }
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
  TDCLine line(FakeBus(1), FakeBus(2), '1');
  line.sPRect = 0.5;
  line.sPInv = -0.48;
  double p = 9, q = 9;
  line.StaticPQ(FakeBus(1), false, p, q);
  EXPECT_EQ(p, 0);  // blocked (MDC 0)
  line.MDC = 1;
  EXPECT_DOUBLE_EQ(line.MW(FakeBus(1), false), 0.5);
  EXPECT_DOUBLE_EQ(line.MW(FakeBus(2), false), -0.48);
  EXPECT_DOUBLE_EQ(line.MW(FakeBus(3), false), 0);
  line.SetStatus(0);
  EXPECT_DOUBLE_EQ(line.MW(FakeBus(1), false), 0);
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
  TMultiTerminalDC net(nullptr, 1, 1, nullptr, 0, 500, 1);
  auto* rect = net.ConverterList.Add(std::make_unique<TMTDCConverter>());
  rect->MTDCRec = &net;
  rect->ACBus = FakeBus(1);
  rect->SetP = 0.3f;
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
  EXPECT_FLOAT_EQ(static_cast<float>(p), 0.3f);
  net.MTDCMode = 0;  // blocked
  net.StaticPQ(FakeBus(1), p, q);
  EXPECT_EQ(p, 0);
}
