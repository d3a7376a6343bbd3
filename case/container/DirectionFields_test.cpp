// Transfer directions: terminal codes and the case-file record across the string-form gate,
// the slack word, identification and the transfer lookups.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/ContainerClasses.h"
#include "case/container/Direction.h"
#include "case/container/PowerSystem.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/ObjectsCore.h"
#include "platform/Streams.h"

namespace {

class DirectionFieldsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override { b.Bus(1, "", 138, 1).Bus(2, "", 138, 2).Gen(1, "1", 10, 100); }
  TPowerSystem ps{"directions"};
  TCaseBuilder b{ps};
};

TEST_F(DirectionFieldsTest, EveryRowBehaves) {
  TFactoryOptions options;
  for (const std::string& fault : ks_test::CheckEveryRow(TDirection::ClassObject)) ADD_FAILURE() << fault;
}

TEST_F(DirectionFieldsTest, RecordKeepsTerminalsByKindAcrossTheStringGate) {
  TDirection d("A to bus", 7, ps.FindArea(1), ps.PSFindBus(2), false, &ps);
  d.ActiveDir = 3;
  TDirection other("gen", 8, ps.FindGen(1, "1"), nullptr, true, &ps);
  EXPECT_EQ(other.TerminalType(1), 0);
  EXPECT_EQ(other.TerminalType(2), 4);
  EXPECT_EQ(other.TerminalNumberAsString(2), "0");
  for (std::int32_t version : {264, 265, 483}) {
    for (const TDirection* src : {&d, &other}) {
      TMemoryStream ms;
      TKsRecordWriter w(ms, version);
      src->Store(w);
      ms.SetPosition(0);
      TKsRecordReader r(ms, version);
      TDirection back(r, &ps);
      EXPECT_EQ(ms.Remaining(), 0) << version;
      EXPECT_EQ(back.Name, src->Name);
      EXPECT_EQ(back.Number, src->Number);
      EXPECT_EQ(back.Include, src->Include);
      EXPECT_EQ(back.ActiveDir, src->ActiveDir);
      EXPECT_EQ(back.Source, src == &d ? src->Source : nullptr);  // a generator reads back as the slack
      EXPECT_EQ(back.Sink, src->Sink);
    }
  }
}

TEST_F(DirectionFieldsTest, SlackWordIdentificationAndTransferLookups) {
  TDirection d("North", 12, ps.FindArea(1), ps.FindArea(2), true, &ps);
  EXPECT_TRUE(d.PutData(ksfield::DirSink, "  sLaCk ", "", 0));
  EXPECT_EQ(d.Sink, nullptr);
  EXPECT_EQ(d.SGGetFieldObj(ksfield::DirSink, 0, 0, 0), "Slack");
  EXPECT_EQ(d.SGGetFieldObj(ksfield::DirSinkName, 0, 0, 0), "Slack");
  EXPECT_EQ(d.whoAmI(idNameNum, 4), "North (  12)");
  EXPECT_EQ(d.whoAmI(idNumName, 0), "12 (North)");
  EXPECT_TRUE(d.PutData(ksfield::DirNum, "x", "", 0));
  EXPECT_EQ(d.Number, 12);
  for (int type = 0; type <= 6; ++type) EXPECT_EQ(TGenericTransferDefinition::SetBuyerSeller(ps, -1, type), nullptr);
  TGenericTransferDefinition t;
  t.InitFromDirection(d);
  EXPECT_EQ(t.SellerType(), 0);
  EXPECT_EQ(t.BuyerType(), 3);
  EXPECT_EQ(t.SellerNum(ps), 1);
  EXPECT_EQ(TGenericTransferDefinition::SetBuyerSeller(ps, 2, 5), ps.Bus(2));
}

}  // namespace
