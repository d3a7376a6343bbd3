#include "objects/core/KsSupplementalData.h"

#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "foundation/matrix/DenseMatrix.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
class TSuppBus : public TKsDataObject {
  KS_CLASS(TSuppBus, TKsDataObject)
};
}  // namespace
KS_CLASS_IMPL(TSuppBus)

namespace {
TKsObjectClass Lookup(const std::string& name, bool) {
  if (name == TSuppBus::ClassObject.objectName()) return &TSuppBus::ClassObject;
  return nullptr;
}

struct TModel : IKsDataModel {};

struct SuppFixture : ::testing::Test {
  TModel model;
  TKsSupplementalClassificationList& classes = GlobalSupplementalClassifications();
  TKsSupplementalDataList& items = GlobalSupplementalData();
  void SetUp() override {
    classes.Clear();
    SetKsClassLookupByName(&Lookup);
  }
  void TearDown() override {
    classes.Clear();
    SetKsClassLookupByName(nullptr);
  }
  template <class Write>
  std::string Bytes(std::int32_t version, Write write) {
    TMemoryStream s;
    TKsRecordWriter w(s, version);
    write(w);
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  }
  static TMemoryStream& Fill(TMemoryStream& s, const std::string& bytes) {
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s.SetPosition(0);
    return s;
  }
};
}  // namespace

TEST_F(SuppFixture, NamesAreTrimmedFoundWithoutRegardToCaseAndKeptInOrder) {
  TKsSupplementalClassification* a = classes.FindByNameOrInsert("  Region A ", &model);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ClassificationName(), "Region A");
  int pos = -1;
  EXPECT_EQ(classes.FindByName(" region a", pos), a);
  EXPECT_EQ(classes.FindByName("Area", pos), nullptr);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(classes.FindByName("Zone", pos), nullptr);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(classes.FindByNameOrInsert("   ", &model), nullptr);
  classes.FindByNameOrInsert("Load Zone: North/East", &model);
  classes.FindByNameOrInsert("Beta", &model);
  EXPECT_EQ(classes.Names(), (std::vector<std::string>{"Beta", "Load Zone: North/East", "Region A"}));
  EXPECT_EQ(classes.item(1)->ClassificationObjectName(), "LoadZone_North_East");
  EXPECT_EQ(classes.FindByVariableName("loadzone_north_east", pos), classes.item(1));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(classes.item(3), nullptr);
  EXPECT_EQ(classes.item(-1), nullptr);
}

TEST_F(SuppFixture, ItemsNeedAClassificationAndGoWithIt) {
  EXPECT_EQ(items.FindByNameAndClassificationNameOrInsert("Load Zone", "North", nullptr), nullptr);
  EXPECT_EQ(items.FindByNameAndClassificationNameOrInsert("Load Zone", " ", &model), nullptr);
  TKsSupplementalData* north = items.FindByNameAndClassificationNameOrInsert("Load Zone", " North ", &model);
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->ClassificationName(), "Load Zone");
  EXPECT_EQ(north->whoAmI(TIDType{}, 0), "Load Zone North");
  int pos = 0;
  EXPECT_EQ(items.FindByNameAndClassificationName("load zone", "NORTH", pos), north);
  for (const char* n : {"South", "East"}) items.FindByNameAndClassificationNameOrInsert("Load Zone", n, &model);
  items.FindByNameAndClassificationNameOrInsert("Area", "One", &model);
  EXPECT_EQ(items.Count(), 4);
  EXPECT_EQ(items.item(0)->name(), "One");
  EXPECT_EQ(items.NamesByClassificationName(" LOAD ZONE"), (std::vector<std::string>{"East", "North", "South"}));
  EXPECT_EQ(classes.ChooserIndexOf(*north), 1);
  classes.RemoveByName("load zone");
  ASSERT_EQ(items.Count(), 1);
  EXPECT_EQ(items.item(0)->name(), "One");
}

TEST_F(SuppFixture, ItemFieldsPositionAndSignals) {
  TKsSupplementalData* d = items.FindByNameAndClassificationNameOrInsert("Sites", "S1", &model);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->SGGetFieldObj(ksfield::Latitude, 0, 0, 2), "");
  EXPECT_EQ(d->SGGetFieldObj(ksfield::LatitudeString, 0, 0, 2), "");
  double lat = 0, lon = 0;
  int checked = 0, found = 0;
  EXPECT_FALSE(d->gdvGetLatLongCenter(lat, lon, checked, found));
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(d->PutData(ksfield::Latitude, "abc", "", 0));
  EXPECT_EQ(d->flatitude, 100.0);
  EXPECT_TRUE(d->PutData(ksfield::Latitude, "45.5", "", 0));
  EXPECT_TRUE(d->PutData(ksfield::LongitudeString, "120:30:00 W", "", 0));
  EXPECT_DOUBLE_EQ(d->flongitude, -120.5);
  EXPECT_TRUE(d->gdvGetLatLongCenter(lat, lon, checked, found));
  EXPECT_EQ(found, 1);
  EXPECT_FALSE(d->PutData(ksfield::SDName, "Other", "", 0));

  struct Case {
    const char* text;
    TKsDataModelSignalSource source;
  } cases[] = {{"modal", sdossMAO}, {"reproduced", sdossMAOReproduced}, {"", sdossMAOReproduced}, {"x", sdossNone}};
  for (const Case& c : cases) {
    EXPECT_TRUE(d->PutData(ksfield::SDOSignalSource, c.text, "", 0));
    EXPECT_EQ(d->getSignalSource(1), c.source) << c.text;
  }
  std::vector<TKsDataModelSignalSource> seen;
  for (int i = 0; i < 4; ++i) {
    d->ToggleToNext(ksfield::SDOSignalSource, 1);
    seen.push_back(d->getSignalSource(2));
  }
  EXPECT_EQ(seen, (std::vector<TKsDataModelSignalSource>{sdossMAO, sdossMAOReproduced, sdossTS, sdossNone}));
  d->setSignalValue(1, 5);
  d->setSignalValue(2, 3);
  bool valid = false;
  EXPECT_EQ(d->SGGetValueObj(ksfield::SDOSignalValue, 2, otPresent, valid), 2);
  d->setSignalValue(7, 1);  // ignored
  EXPECT_EQ(TKsSupplementalData::SignalValueText(0.5), "  0.500000");
  EXPECT_EQ(TKsSupplementalData::SignalValueText(12345.6), "     12345.6");
  EXPECT_EQ(TKsSupplementalData::SignalValueText(0), "0");
}

TEST_F(SuppFixture, SignalCursorStaysInItsRange) {
  items.SignalTimeStartSec = 0;
  items.SignalTimeEndSec = 10;
  items.SignalTimeSec = 8;
  EXPECT_TRUE(items.SignalTimeIncrement(5));
  EXPECT_EQ(items.SignalTimeSec, 10);
  EXPECT_FALSE(items.SignalTimeIncrement(5));
  EXPECT_TRUE(items.SignalTimeAtEnd());
  // Tenths of a second add up to the end exactly, as whole microseconds do.
  items.SignalTimeEndSec = 1;
  items.SignalTimeSec = 0;
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(items.SignalTimeIncrement(0.1)) << k;
  EXPECT_TRUE(items.SignalTimeAtEnd());
  EXPECT_FALSE(items.SignalTimeIncrement(0.1));
  // Times below half a microsecond are the zero stamp; stamps and seconds are one cursor.
  struct Case {
    double seconds;
    std::int32_t minutes, micro;
  } cases[] = {{-2.5, 0, 0}, {4e-7, 0, 0}, {6e-7, 0, 1}, {61.25, 1, 1250000}};
  for (const Case& c : cases) {
    items.SignalSetTimeValuesSec(c.seconds, tsmvmActual, false);
    EXPECT_EQ(items.SignalTime().Minutes, c.minutes) << c.seconds;
    EXPECT_EQ(items.SignalTime().MicroSeconds, c.micro) << c.seconds;
  }
  items.SignalSetTimeValues(MakeTimeStamp(2, 500000), tsmvmActual, false);
  EXPECT_DOUBLE_EQ(items.SignalTimeSec, 120.5);
  items.SignalTimeSec = items.SignalTimeEndSec = 0;
}

TEST_F(SuppFixture, ClassificationRecordsAcrossVersions) {
  TKsSupplementalClassification* c = classes.FindByNameOrInsert("Regions", &model);
  c->ContainKsDataObjectTypes.SetListFromString(TSuppBus::ClassObject.objectName());
  c->fAllowMultipleAssignments = true;
  c->fDescriptionOfClass = "Maintenance";
  for (std::int32_t version : {390, 391, 500}) {
    const std::string bytes = Bytes(version, [&](TKsRecordWriter& w) { classes.WriteBinary(w); });
    TMemoryStream s;
    TKsRecordReader r(Fill(s, bytes), version);
    TKsSupplementalClassificationList copy;
    copy.ReadBinary(r, &model, false, true);
    EXPECT_EQ(r.Remaining(), 0);
    ASSERT_EQ(copy.Count(), 1);
    const TKsSupplementalClassification& back = *copy.item(0);
    EXPECT_EQ(back.ClassificationName(), "Regions");
    EXPECT_EQ(back.fAllowMultipleAssignments, version > 390);
    EXPECT_EQ(back.fDescriptionOfClass, version > 390 ? "Maintenance" : "");
    EXPECT_EQ(back.CanContainKsObjectType(&TSuppBus::ClassObject), version > 390);
    for (std::size_t len = 0; len < bytes.size(); ++len) {
      TMemoryStream t;
      TKsRecordReader tr(Fill(t, bytes.substr(0, len)), version);
      TKsSupplementalClassificationList broken;
      EXPECT_THROW(broken.ReadBinary(tr, &model, false, true), EStreamError) << version << " " << len;
    }
  }
}

TEST_F(SuppFixture, ItemRecordsAcrossVersions) {
  TKsSupplementalData* d = items.FindByNameAndClassificationNameOrInsert("Sites", "S1", &model);
  items.FindByNameAndClassificationNameOrInsert("Sites", "Plain", &model);
  d->flatitude = 30;
  d->fdatum = "WGS84";
  d->setSignalSource(1, sdossTS);
  d->setSignalIDString(2, "Signal β");
  d->TheMemo = "note";
  struct Case {
    std::int32_t version;
    bool position, signals;
  } cases[] = {{170, false, false}, {300, true, false}, {441, true, false}, {442, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string bytes = Bytes(c.version, [&](TKsRecordWriter& w) { items.WriteBinary(w); });
    TKsSupplementalDataList copy;
    TMemoryStream s;
    TKsRecordReader r(Fill(s, bytes), c.version);
    copy.ReadBinary(r, &model, false, nullptr);
    EXPECT_EQ(r.Remaining(), 0);
    ASSERT_EQ(copy.Count(), 2);
    const TKsSupplementalData& plain = *copy.item(0);
    const TKsSupplementalData& back = *copy.item(1);
    EXPECT_EQ(plain.flatitude, 100.0);
    EXPECT_EQ(plain.fSignalFields, nullptr);
    EXPECT_EQ(back.name(), "S1");
    EXPECT_EQ(back.TheMemo, c.version >= 169 ? "note" : "");
    EXPECT_EQ(back.flatitude, c.position ? 30 : 100);
    EXPECT_EQ(back.flongitude, 200);
    EXPECT_EQ(back.fdatum, c.position ? "WGS84" : "");
    EXPECT_EQ(back.getSignalSource(1), c.signals ? sdossTS : sdossNone);
    EXPECT_EQ(back.getSignalIDString(2), c.signals ? "Signal β" : "");
    for (std::size_t len = 0; len < bytes.size(); ++len) {
      TMemoryStream t;
      TKsRecordReader tr(Fill(t, bytes.substr(0, len)), c.version);
      TKsSupplementalDataList broken;
      EXPECT_THROW(broken.ReadBinary(tr, &model, false, nullptr), EStreamError) << len;
    }
  }
}

TEST_F(SuppFixture, ClassificationFieldsAreItsOwnOnly) {
  TKsSupplementalClassification* c = classes.FindByNameOrInsert("Regions", &model);
  std::int32_t maxLoc = 9;
  EXPECT_EQ(c->KsClass().SGGetFieldAvail(ksfield::Selected, 0, maxLoc, nullptr), "");
  EXPECT_EQ(maxLoc, 0);
  EXPECT_NE(c->KsClass().SGGetFieldAvail(ksfield::Multiple, 0, maxLoc, nullptr), "");
  EXPECT_EQ(c->SGGetFieldObj(ksfield::Multiple, 0, 0, 0), "NO ");
  c->ToggleToNext(ksfield::Multiple, 0);
  EXPECT_EQ(c->SGGetFieldObj(ksfield::Multiple, 0, 0, 0), "YES");
  EXPECT_FALSE(c->PutData(ksfield::SDClassification, "New", "", 0));
  EXPECT_LT(c->EnterAuthorityLevel(ksfield::ObjectType, 0), 0);
  EXPECT_TRUE(c->PutData(ksfield::Assign, TSuppBus::ClassObject.objectName() + ",Unknown", "", 0));
  EXPECT_TRUE(c->CanAssignKsObjectType(&TSuppBus::ClassObject));
  EXPECT_EQ(c->whoAmI(TIDType{}, 0), "Regions");
}

namespace {
struct TFakeSignals : IKsSignalSources {
  std::unique_ptr<TKsFullMatrix> m = TKsFullMatrix::CreateKnownSize("", false, 3, 2);
  TFakeSignals() {
    const double rows[3][2] = {{0, 10}, {1, 20}, {2, 40}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c) m->SetValue(r + 1, c + 1, rows[r][c]);
  }
  const TKsFullMatrix* SignalObject(IKsDataModel*, TKsDataModelSignalSource s) override {
    return s == sdossMAO ? m.get() : nullptr;
  }
};
}  // namespace

TEST_F(SuppFixture, SignalValuesAtTheCursor) {
  TFakeSignals signals;
  SetSignalSources(&signals);
  TKsSupplementalData* d = items.FindByNameAndClassificationNameOrInsert("Sites", "S1", &model);
  d->setSignalSource(1, sdossMAO);
  d->setSignalIDInteger(1, 1);
  struct Case {
    TTSMonitorValueMeaning meaning;
    double value;
  } cases[] = {{tsmvmActual, 20}, {tsmvmPercent, 200}, {tsmvmActualDeviation, 10}, {tsmvmDerivative, 20}};
  for (const Case& c : cases) {
    d->setSignalValue(1, 20);
    EXPECT_TRUE(d->SignalSetTimeValue(1, 1, 0, c.meaning));
    EXPECT_DOUBLE_EQ(d->getSignalValue(1), c.value) << c.meaning;
  }
  EXPECT_TRUE(d->SignalSetTimeValue(1, 0.5, 0, tsmvmActual));
  EXPECT_DOUBLE_EQ(d->getSignalValue(1), 15);
  EXPECT_TRUE(d->SignalSetTimeValue(1, 9, 0, tsmvmActual));
  EXPECT_DOUBLE_EQ(d->getSignalValue(1), 40);
  d->setSignalIDInteger(1, 2);  // beyond the matrix: nothing changes
  EXPECT_FALSE(d->SignalSetTimeValue(1, 0, 0, tsmvmActual));
  EXPECT_DOUBLE_EQ(d->getSignalValue(1), 40);
  d->setSignalIDInteger(1, 1);
  int count = 0;
  double start = -1, end = -1;
  EXPECT_TRUE(items.SignalGetMetrics(1, count, start, end));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(end, 2);
  items.SignalContourSGFieldType = ksfield::SDOSignalValue;
  items.SignalSetTimeValues(2, tsmvmActual, true);
  bool defined = false;
  EXPECT_EQ(d->GetSpecialContourValue(defined), 40.0f);
  EXPECT_TRUE(defined);
  items.SignalContourSGFieldType = 0;
  items.SignalTimeSec = items.SignalTimeStartSec = items.SignalTimeEndSec = 0;
  SetSignalSources(nullptr);
}

TEST_F(SuppFixture, SignalBlockKeepsTwoChannelsAndSkipsTheRest) {
  const std::string bytes = Bytes(442, [](TKsRecordWriter& w) {
    TKsDataObject().Store(w);
    w.WriteString("Sites");
    w.WriteString("S3");
    w.WriteByte(8);
    w.WriteInteger(3);
    for (int c = 1; c <= 3; ++c) {
      w.WriteByte(static_cast<std::uint8_t>(c));
      w.WriteInteger(10 * c);
      w.WriteUTF8String("ch" + std::to_string(c));
    }
    w.WriteInteger(0);
    TKsDataObject().finishStreamStore(w);
  });
  TMemoryStream s;
  TKsRecordReader r(Fill(s, bytes), 442);
  TKsSupplementalData d(r, &model, &items);
  EXPECT_EQ(r.Remaining(), 0);
  struct Case {
    int channel;
    TKsDataModelSignalSource source;
    std::int32_t id;
    const char* name;
  } cases[] = {{1, sdossMAO, 10, "ch1"}, {2, sdossTS, 20, "ch2"}, {3, sdossNone, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(d.getSignalSource(c.channel), c.source) << c.channel;
    EXPECT_EQ(d.getSignalIDInteger(c.channel), c.id) << c.channel;
    EXPECT_EQ(d.getSignalIDString(c.channel), c.name) << c.channel;
  }
}
