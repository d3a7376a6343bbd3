#include "objects/core/KsDataObject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "objects/core/KsBCDataObject.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
// Labels kept as one text per object; the stream flag says whether old labels stay.
struct TFakeLabels : IKsLabelManager {
  std::map<const TKsObject*, std::string> labels;
  std::string getPrimaryLabelForObjectAsString(const TKsObject& obj, const std::string&, bool) override {
    const std::string all = labels[&obj];
    return all.substr(0, all.find(','));
  }
  std::string getLabelsForObjectAsString(const TKsObject& obj, bool withPrimaryMarker) override {
    const std::string all = labels[&obj];
    return withPrimaryMarker && !all.empty() ? "*** " + all : all;
  }
  void getLabelsForObjectByName(const TKsObject& obj, std::vector<std::string>& list) override {
    std::string all = labels[&obj];
    for (std::size_t p; !all.empty(); all = p == std::string::npos ? "" : all.substr(p + 1)) {
      p = all.find(',');
      list.push_back(all.substr(0, p));
    }
  }
  void buildLabelsFromString(TKsObject& obj, const std::string& text, bool fromStream) override {
    std::string t = text.rfind("*** ", 0) == 0 ? text.substr(4) : text;
    std::string& mine = labels[&obj];
    mine = fromStream && !mine.empty() ? mine + "," + t : t;
  }
};

struct TModel : IKsDataModel {
  TFakeLabels labels;
  TOutputType mode = otPresent;
  TOutputType OutputType() const override { return mode; }
  IKsLabelManager* objectLabels() override { return &labels; }
};

class TSampleData : public TKsDataObject {
  KS_CLASS(TSampleData, TKsDataObject)
 public:
  TModel* model = nullptr;
  TKsObject* baseCopy = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
  TKsObject* getBCasePointer() const override { return baseCopy; }
};

// A class whose records carry no labels part below the newest versions.
class TNoLabels : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    bool usesLabels() const override { return false; }
  };
  KS_CLASS(TNoLabels, TKsDataObject)
};
}  // namespace

KS_CLASS_IMPL(TSampleData)
KS_CLASS_IMPL(TNoLabels)

namespace {
// A network-element record: old pair, data-object part, labels part.
std::string StoreRecord(const TKsDataObject& obj, std::int32_t version) {
  TMemoryStream s;
  TKsRecordWriter w(s, version);
  obj.writeBinaryMemoAndCustomOldFormat(w);
  obj.Store(w);
  obj.finishStreamStore(w);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

void LoadRecord(TKsDataObject& obj, const std::string& bytes, std::int32_t version, IKsDataModel* model) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsRecordReader r(s, version);
  obj.readBinaryMemoAndCustomOldFormat(r);
  obj.LoadNonConstructor(r);
  obj.finishStreamLoad(r, model);
  EXPECT_EQ(r.Remaining(), 0);
}

struct DataObjectFixture : ::testing::Test {
  TModel model;
  TSampleData obj;
  void SetUp() override {
    CustomFieldTypeDescriptions().ClearCustom();
    obj.model = &model;
    obj.TheMemo = "Line one\r\nZürich";
    obj.SetCustomValue(0, 1.5);
    obj.SetCustomValue(2, 0.1);
    obj.SetCustomString(1, "Ärger");
    obj.SetCustomInteger(3, -42);
    obj.SetDataMaintainerInherit(false);
    model.labels.labels[&obj] = "Main,Other";
  }
};
}  // namespace

TEST_F(DataObjectFixture, RecordsRoundTripAcrossVersionGates) {
  struct Case {
    std::int32_t version;
    bool memo, allFloats, doubles, strings, integers, inheritance, labels;
  } cases[] = {  // labels from 117 for this class
      {60, false, false, false, false, false, false, false}, {66, true, false, false, false, false, false, false},
      {70, true, false, false, false, false, false, false},  {100, true, true, false, true, false, false, false},
      {131, true, true, false, true, false, false, true},    {132, true, true, true, true, false, false, true},
      {168, true, true, true, true, false, false, true},     {169, true, true, true, true, false, true, true},
      {177, true, true, true, true, false, true, true},      {178, true, true, true, true, true, true, true},
      {264, true, true, true, true, true, true, true},       {265, true, true, true, true, true, true, true},
      {266, true, true, true, true, true, true, true},       {273, true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string bytes = StoreRecord(obj, c.version);
    TModel otherModel;
    TSampleData back;
    back.model = &otherModel;
    LoadRecord(back, bytes, c.version, &otherModel);
    EXPECT_EQ(back.TheMemo, c.memo ? obj.TheMemo : "");
    bool defined = false;
    EXPECT_EQ(back.GetCustomValue(0, defined), 1.5);
    EXPECT_TRUE(defined);
    const double v2 = back.GetCustomValue(2, defined);
    EXPECT_EQ(defined, c.allFloats);
    if (c.allFloats) {
      EXPECT_EQ(v2, c.doubles ? 0.1 : static_cast<double>(0.1f));
    }
    back.GetCustomValue(1, defined);
    EXPECT_FALSE(defined);
    EXPECT_EQ(back.GetCustomString(1), c.strings ? "Ärger" : "");
    EXPECT_EQ(back.GetCustomInteger(3, defined), c.integers ? -42 : 0);
    EXPECT_EQ(back.GetDataMaintainerInherit(), !c.inheritance);
    EXPECT_EQ(otherModel.labels.labels[&back], c.labels ? "Main,Other" : "");
  }
}

TEST_F(DataObjectFixture, TruncatedRecordsFailCleanlyAtEveryLength) {
  for (std::int32_t version : {66, 70, 100, 168, 178, 264, 265, 273}) {
    const std::string bytes = StoreRecord(obj, version);
    for (std::size_t len = 0; len < bytes.size(); ++len) {
      TSampleData back;
      EXPECT_THROW(LoadRecord(back, bytes.substr(0, len), version, &model), EStreamError)
          << version << " " << len;
    }
  }
}

TEST(DataObjectRecord, ExactBytesOfSmallRecords) {
  CustomFieldTypeDescriptions().ClearCustom();
  TKsDataObject plain;
  EXPECT_EQ(StoreRecord(plain, 169), std::string(1, '\0') + std::string(4, '\0'));  // flags, no labels text
  plain.SetDataMaintainerInherit(false);
  TMemoryStream s;
  TKsRecordWriter w(s, 169);
  plain.Store(w);
  EXPECT_EQ(s.Size(), 1);
  EXPECT_EQ(static_cast<const std::uint8_t*>(s.Memory())[0], 4);
  // A non-element data object has no data-object part at 168.
  TMemoryStream old;
  TKsRecordWriter ow(old, 168);
  plain.SetCustomValue(0, 2);
  plain.Store(ow);
  EXPECT_EQ(old.Size(), 0);
  // Version 70: flags 2, then the byte 1 and the 32-bit float of the first value.
  TMemoryStream v70;
  TKsRecordWriter w70(v70, 70);
  plain.writeBinaryMemoAndCustomOldFormat(w70);
  const float two = 2;
  std::string expected = {2, 1};
  expected.append(reinterpret_cast<const char*>(&two), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v70.Memory()), 6), expected);
}

TEST(DataObjectRecord, CountsBeyondTheRecordAreRefused) {
  // Holder flag set, 200 announced floating-point entries and nothing after them.
  const std::string bytes = {2, static_cast<char>(200)};
  TKsDataObject obj;
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), 2);
  s.SetPosition(0);
  TKsRecordReader r(s, 200);
  EXPECT_THROW(obj.LoadNonConstructor(r), EReadError);
}

TEST(DataObjectRecord, MoreThanAByteOfEntriesIsCappedAndReadsBack) {
  CustomFieldTypeDescriptions().ClearCustom();
  TKsDataObject obj;
  for (int i = 0; i < 300; ++i) obj.SetCustomValue(i, i);
  TMemoryStream s;
  TKsRecordWriter w(s, 273);
  obj.Store(w);
  s.SetPosition(0);
  TKsRecordReader r(s, 273);
  TKsDataObject back(r);
  EXPECT_EQ(r.Remaining(), 0);
  ASSERT_TRUE(back.CustomFields);
  EXPECT_EQ(back.CustomFields->FloatCount(), 255);
  bool defined = false;
  EXPECT_EQ(back.GetCustomValue(254, defined), 254);
}

TEST(DataObjectRecord, LabelsPartFollowsClassAndVersion) {
  TModel model;
  TNoLabels obj;
  model.labels.labels[&obj] = "X";
  struct Case {
    std::int32_t version;
    std::size_t size;
  } cases[] = {{116, 1}, {200, 1}, {272, 1}, {273, 5}};  // flags byte (from 169), empty text at 273
  for (const Case& c : cases) {
    TMemoryStream s;
    TKsRecordWriter w(s, c.version);
    obj.Store(w);
    obj.finishStreamStore(w);
    EXPECT_EQ(static_cast<std::size_t>(s.Size()), c.version < 169 ? c.size - 1 : c.size) << c.version;
  }
}

TEST(DataObjectCopy, CopyingTakesMemoAndCustomValues) {
  CustomFieldTypeDescriptions().ClearCustom();
  TKsDataObject source, dest;
  dest.SetCustomValue(0, 9);
  source.TheMemo = "memo";
  dest.CopyToAnotherSystem(source);  // no holder in the source: the destination keeps its values
  bool defined = false;
  EXPECT_EQ(dest.GetCustomValue(0, defined), 9);
  dest.Assign(source);
  EXPECT_EQ(dest.TheMemo, "memo");
  EXPECT_EQ(dest.GetCustomValue(0, defined), 9);
  source.SetCustomString(0, "a\r\nb");
  source.SetCustomString(1, "c");
  source.SetCustomValue(1, 3);
  source.SetSpecialContourValue(5);
  dest.CopyToAnotherSystem(source);
  EXPECT_EQ(dest.GetCustomString(0), "a");
  EXPECT_EQ(dest.GetCustomString(1), "b");
  EXPECT_EQ(dest.GetCustomString(2), "c");
  dest.GetCustomValue(0, defined);
  EXPECT_FALSE(defined);
  EXPECT_EQ(dest.GetCustomValue(1, defined), 3);
  dest.GetSpecialContourValue(defined);
  EXPECT_FALSE(defined);
}

TEST(DataObjectFields, CustomValuesThroughFields) {
  CustomFieldTypeDescriptions().ClearCustom();
  ClearAutomationMessages();
  TSampleData obj;
  obj.SetCustomValue(4, 2.5);  // within the default count: no entry of its own
  EXPECT_EQ(CustomFieldTypeDescriptions().FindDescription(&TSampleData::ClassObject, 351), nullptr);
  obj.SetCustomValue(5, 2.5);
  ASSERT_NE(CustomFieldTypeDescriptions().FindDescription(&TSampleData::ClassObject, 351), nullptr);
  EXPECT_EQ(CustomFieldTypeDescriptions().FindDescription(&TSampleData::ClassObject, 351)->MaxNumberOf, 6);
  bool defined = true;
  obj.GetCustomValue(3, defined);
  EXPECT_FALSE(defined);
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {{"7.25", "7.25"}, {"none", ""}, {"", ""}, {"3", "3.00"}, {"abc", "3.00"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(obj.PutData(ksfield::CustomFloat, c.text, "", 4));
    EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomFloat, 4, 0, 2), c.shown) << c.text;
  }
  EXPECT_EQ(GetAutomationMessages().size(), 1u);  // the invalid number was reported
  EXPECT_TRUE(obj.PutData(ksfield::CustomInteger, "12", "", 7));
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomInteger, 7, 0, 0), "12");
  ASSERT_NE(CustomFieldTypeDescriptions().FindDescription(&TSampleData::ClassObject, 2488), nullptr);
  EXPECT_EQ(CustomFieldTypeDescriptions().FindDescription(&TSampleData::ClassObject, 2488)->MaxNumberOf, 8);
  EXPECT_EQ(CustomFieldTypeDescriptions().FindEntry(nullptr, true)->Kind(2488)->MaxNumberOf, 5);
  // Memo: brackets stand for line breaks; the write answers true.
  EXPECT_TRUE(obj.PutData(ksfield::ObjectMemo, "first<>second", "", 0));
  EXPECT_EQ(obj.TheMemo, "first\r\nsecond");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::ObjectMemo, 0, 0, 0), "first<>second");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::ContainedInDiffFlowsBC, 0, 0, 0), "NO ");
  EXPECT_LT(obj.EnterAuthorityLevel(ksfield::ContainedInDiffFlowsBC, 0), 0);
  std::int32_t maxLoc = 0;
  EXPECT_EQ(obj.KsClass().SGGetFieldAvail(ksfield::ContourValue, 0, maxLoc, nullptr), "");
  EXPECT_TRUE(obj.PutData(ksfield::ContourValue, "1.5", "", 0));
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::ContourValue, 0, 0, 1), "1.5");
}

TEST(DataObjectFields, BaseCaseModesOfCustomValues) {
  CustomFieldTypeDescriptions().ClearCustom();
  TModel model;
  TSampleData obj;
  obj.model = &model;
  obj.SetCustomValue(0, 10);
  obj.SetCustomString(0, "old");
  model.mode = otBase;
  // Without a base-case copy numbers fall back on the present value, strings do not.
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomFloat, 0, 0, 1), "10.0");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomString, 0, 0, 0), "");
  TBCKsDataObject copy;
  copy.UpdateCustom(obj, &model);
  obj.baseCopy = &copy;
  obj.SetCustomValue(0, 12);
  obj.SetCustomString(0, "new");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomFloat, 0, 0, 1), "10.0");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomString, 0, 0, 0), "old");
  model.mode = otDiff;
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomFloat, 0, 0, 1), "2.0");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::CustomString, 0, 0, 0), "new|old");
  EXPECT_EQ(obj.SGGetFieldObj(ksfield::ContainedInDiffFlowsBC, 0, 0, 0), "YES");
}

TEST(DataObjectFields, DatabaseTextsQuoteStrings) {
  TKsDataObject obj;
  EXPECT_EQ(obj.SGGetDBField(ksfield::ObjectMemo, 0, 0, 0), "\"NULL\"");
  obj.TheMemo = "m";
  EXPECT_EQ(obj.SGGetDBField(ksfield::ObjectMemo, 0, 0, 0), "\"m\"");
}

TEST(DataObjectFields, MemoAndCustomInUseAcrossObjects) {
  TKsDataObject a, b;
  b.TheMemo = "x";
  b.SetCustomInteger(0, 1);
  std::vector<bool> floats(1), integers(1), strings(0);
  bool hasMemo = false;
  EXPECT_FALSE(a.CustomFieldsMemoDefined(floats, integers, strings, hasMemo));
  EXPECT_FALSE(b.CustomFieldsMemoDefined(floats, integers, strings, hasMemo));
  EXPECT_TRUE(hasMemo);
  EXPECT_TRUE(integers[0]);
  a.SetCustomValue(0, 1);
  EXPECT_TRUE(a.CustomFieldsMemoDefined(floats, integers, strings, hasMemo));
}

TEST(DataObjectFields, LocationsFarBeyondAnyListAreRefused) {
  // Field texts from files name any location; ones no list can hold change nothing.
  CustomFieldTypeDescriptions().ClearCustom();
  ClearAutomationMessages();
  TSampleData obj;
  for (std::int32_t location : {KsMaxCustomLocation + 1, INT32_MAX}) {
    SCOPED_TRACE(location);
    EXPECT_TRUE(obj.PutData(ksfield::CustomFloat, "1.5", "", location));
    EXPECT_TRUE(obj.PutData(ksfield::CustomInteger, "2", "", location));
    EXPECT_TRUE(obj.PutData(ksfield::CustomString, "x", "", location));
    obj.SetCustomValue(location, 1);
    obj.SetCustomInteger(location, 1);
    obj.SetCustomString(location, "y");
    EXPECT_FALSE(obj.CustomFields);
    EXPECT_EQ(CustomFieldTypeDescriptions().FindEntry(&TSampleData::ClassObject, false), nullptr);
    std::int32_t highest = 0;
    EXPECT_NE(obj.KsClass().SGGetFieldAvail(ksfield::CustomFloat, location, highest, nullptr), "");
    EXPECT_NE(obj.KsClass().sgGetFieldDescription(ksfield::CustomFloat, location), "");
  }
  // The string refusal is reported as for a negative location.
  EXPECT_EQ(GetAutomationMessages().size(), 2u);
  obj.SetCustomValue(KsMaxCustomLocation, 3);
  bool defined = false;
  EXPECT_EQ(obj.GetCustomValue(KsMaxCustomLocation, defined), 3);
  EXPECT_TRUE(defined);
}
