// FACTS device and connection status records of the binary case file.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/FactsDevice.h"
#include "case/testing/CaseBuilder.h"
#include "case/testing/RecordRoundTrip.h"
#include "objects/core/ObjectsCore.h"

namespace {
class FactsRecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
};

TRecordCodec<TFactsDevice> FactsCodec() {
  TRecordCodec<TFactsDevice> codec;
  codec.Write = [](const TFactsDevice& d, TKsRecordWriter& w) { d.Store(w); };
  codec.Read = [](TKsRecordReader& r) {
    TKsOwned<TFactsDevice> d(new TFactsDevice(r));
    d->finishStreamLoad(r, nullptr);
    return d;
  };
  return codec;
}
}  // namespace

TEST_F(FactsRecordTest, DeviceRoundTripsAndRefusesForeignData) {
  constexpr TRecordVersion kVersions[] = {{483, "current"},  {205, "reserved name word"}, {204, "no name word"},
                                          {123, "flag byte"}, {122, "no flag byte"},       {118, "remote percent"},
                                          {117, "no remote percent"}};
  for (const TRecordVersion& v : kVersions) {
    SCOPED_TRACE(v.Version);
    TFactsDevice d(12);
    d.fbusnum = 3;
    d.tbusnum = 4;
    d.circuit = "2A";
    d.Section = 2;
    d.Mode = 1;
    d.pdes = 0.5f;
    d.linx = 0.01f;
    d.owner = 6;
    d.set2 = 1.5f;
    d.trmx = 2.5f;
    d.VSREF = 1;
    d.fremotePercent = v.Version > 117 ? 70.0f : 100.0f;
    ExpectRecordRoundTrips<TFactsDevice>(d, std::span(&v, 1), FactsCodec());
    auto copy = ReadRecordBytes(WriteRecordBytes(d, v.Version, FactsCodec()), v.Version, FactsCodec());
    EXPECT_EQ(copy->Num, 12);
    EXPECT_EQ(copy->circuit, "2A");
    EXPECT_EQ(copy->trmx, 2.5f);
    EXPECT_EQ(copy->set2, 1.5f);
    EXPECT_EQ(copy->fremotePercent, d.fremotePercent);
    EXPECT_EQ(copy->Name, "");  // the name is not stored
    ExpectTruncationsFail<TFactsDevice>(d, v.Version, FactsCodec());
  }

  // The flag announcing foreign-format device data: no length, no reader, a bad file.
  TFactsDevice d(1);
  std::vector<std::uint8_t> bytes = WriteRecordBytes(d, 483, FactsCodec());
  // The flag byte follows the remote percent (100.0f) at the end of the record proper.
  const std::vector<std::uint8_t> hundred = {0x00, 0x00, 0xC8, 0x42, 0x00};
  const auto at = std::search(bytes.begin(), bytes.end(), hundred.begin(), hundred.end());
  ASSERT_NE(at, bytes.end());
  *(at + 4) = 1;
  try {
    ReadRecordBytes(bytes, 483, FactsCodec());
    ADD_FAILURE() << "read past foreign-format device data";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "File Format is Incorrect");
  }
}

TEST_F(FactsRecordTest, ConnectionStatusRecordsKeepTheirListSortedAsTheyArrive) {
  TPowerSystem ps("case");
  TCaseBuilder(ps).Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  TMemoryStream s;
  {
    TKsRecordWriter w(s, 483);
    for (std::int32_t num : {30, 10, 20, 10}) {
      TConnStatus c;
      c.Num = num;
      c.fbusnum = 1;
      c.tbusnum = num == 20 ? 9 : 2;
      c.circuit = "1";
      c.Store(w);
    }
  }
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, 483);
  TConnStatusList list;
  std::vector<TConnStatus*> read;
  for (int i = 0; i < 4; ++i) read.push_back(list.LoadRecord(r, &ps));
  EXPECT_EQ(r.Remaining(), 0);
  ASSERT_EQ(list.Count(), 4);
  const std::int32_t order[] = {10, 10, 20, 30};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Items[static_cast<std::size_t>(i)]->Num, order[i]);
  // A later record of an equal number goes after the earlier one.
  EXPECT_EQ(list.Items[0].get(), read[1]);
  EXPECT_EQ(list.Items[1].get(), read[3]);
  EXPECT_EQ(list.FindbyNum(30), read[0]);
  EXPECT_NE(read[0]->associate, nullptr);
  EXPECT_EQ(read[2]->ptbs, nullptr);  // bus 9 is not in the case
  EXPECT_EQ(read[2]->associate, nullptr);

  // A record cut short fails cleanly.
  TMemoryStream cut;
  const std::uint8_t partial[] = {1, 0, 0, 0, 2, 0};
  cut.Write(partial, sizeof partial);
  cut.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader rc(cut, 483);
  EXPECT_THROW(list.LoadRecord(rc, &ps), EReadError);
  EXPECT_EQ(list.Count(), 4);
}
