#include "objects/core/KsCustomFields.h"

#include <gtest/gtest.h>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsClassLookup.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
class TCustBus : public TKsDataObject {
  KS_CLASS(TCustBus, TKsDataObject)
};
class TCustGen : public TKsDataObject {
  KS_CLASS(TCustGen, TKsDataObject)
};
}  // namespace
KS_CLASS_IMPL(TCustBus)
KS_CLASS_IMPL(TCustGen)

namespace {
TKsObjectClass LookupTestClass(const std::string& name, bool) {
  if (name == TCustBus::ClassObject.objectName()) return &TCustBus::ClassObject;
  if (name == TCustGen::ClassObject.objectName()) return &TCustGen::ClassObject;
  return nullptr;
}

struct CustomFieldsFixture : ::testing::Test {
  TCustomFieldTypeDescriptionList& list = CustomFieldTypeDescriptions();
  void SetUp() override {
    list.ClearCustom();
    SetKsClassLookupByName(&LookupTestClass);
  }
  void TearDown() override {
    list.ClearCustom();
    // The default entry outlives ClearCustom: the counts a test gave it go back to 5.
    for (int k = 0; k < 3; ++k)
      if (TCustomFieldTypeDescription* kind =
              list.FindEntry(nullptr, true)->Kind(CustomKindField(k)))
        kind->MaxNumberOf = 5;
    SetKsClassLookupByName(nullptr);
  }
  std::string Block(std::int32_t version) {
    TMemoryStream s;
    TKsRecordWriter w(s, version);
    list.WriteInfo(w);
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  }
  void Read(const std::string& bytes, std::int32_t version, bool keep) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s.SetPosition(0);
    TKsRecordReader r(s, version);
    list.ReadInfo(r, keep);
    EXPECT_EQ(r.Remaining(), 0);
  }
};
}  // namespace

TEST_F(CustomFieldsFixture, FreshListAnswersFromTheDefault) {
  std::int32_t highest = 0;
  const std::string caption = GetObjectFieldCaption(&TKsDataObject::ClassObject, ksfield::CustomFloat, 0);
  EXPECT_EQ(list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomFloat, 0, highest, true), caption + " 1");
  EXPECT_EQ(list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomFloat, 4, highest, true), caption + " 5");
  EXPECT_EQ(highest, 4);
  EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat, caption + " 3"), 2);
  EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat, " "), -1);
}

TEST_F(CustomFieldsFixture, RaisingACountCreatesTheClassesOwnKind) {
  TCustBus bus;
  bus.SetCustomInteger(7, 1);
  TCustomFieldTypeDescription* own = list.FindDescription(&TCustBus::ClassObject, ksfield::CustomInteger);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->MaxNumberOf, 8);
  EXPECT_EQ(list.FindEntry(nullptr, true)->MaxNumberOfKind(ksfield::CustomInteger), 5);
  EXPECT_EQ(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat), nullptr);
  std::int32_t highest = 0;
  list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomFloat, 0, highest, true);
  EXPECT_EQ(highest, 4);  // floats still from the default
  // A later kind of the same class grows too (its entry exists without that kind).
  bus.SetCustomValue(6, 1);
  ASSERT_NE(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat), nullptr);
  EXPECT_EQ(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat)->MaxNumberOf, 7);
  // The default's kind cannot be removed; a class's can, and its entry goes with its last kind.
  EXPECT_FALSE(list.RemoveDescription(list.FindEntry(nullptr, true)->Kind(ksfield::CustomFloat)));
  EXPECT_TRUE(list.RemoveDescription(own));
  EXPECT_TRUE(list.RemoveDescription(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat)));
  EXPECT_EQ(list.FindEntry(&TCustBus::ClassObject, false), nullptr);
}

TEST_F(CustomFieldsFixture, CaptionsAsTextAndTheirUniqueness) {
  TCustomFieldTypeDescription* d = list.AddDescription(&TCustBus::ClassObject, ksfield::CustomFloat);
  EXPECT_TRUE(d->PutData(ksfield::CustomFieldCaption, "Alpha,'Beta, the second',", "", 0));
  EXPECT_EQ(d->fFieldCaptions, (std::vector<std::string>{"Alpha", "Beta, the second", ""}));
  EXPECT_EQ(d->SGGetFieldObj(ksfield::CustomFieldCaption, 0, 0, 0), "Alpha,'Beta, the second'");
  std::int32_t highest = 0;
  const std::string folder = GetVarFieldCaption(TKsDataObject::ClassObject.objectName(), "Custom");
  EXPECT_EQ(list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomFloat, 0, highest, true),
            folder + "\\Floating Point : Alpha");
  EXPECT_EQ(list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomFloat, 0, highest, false), "Alpha");
  // The third caption is blank: the header shown there must not repeat another caption,
  // nor may a header beyond the captions.
  d->fHeaderCaptions = {"", "", "Alpha"};
  EXPECT_FALSE(d->PutData(ksfield::CustomFieldCaption, "Alpha,Delta,", "", 0));
  EXPECT_FALSE(d->PutData(ksfield::CustomFieldCaption, "Alpha,Delta", "", 0));
  EXPECT_EQ(d->fFieldCaptions[0], "Alpha");  // unchanged after a refusal
  EXPECT_TRUE(d->PutData(ksfield::CustomFieldCaption, "Gamma,Delta", "", 0));
  EXPECT_TRUE(d->PutData(ksfield::CustomFieldCaption, "", "", 0));
  EXPECT_TRUE(d->fFieldCaptions.empty());
  // Headers are checked only where a field caption entry exists and is blank.
  d->fFieldCaptions = {"Gamma", ""};
  EXPECT_FALSE(d->PutData(ksfield::CustomHeaderCaption, "x,Gamma", "", 0));
  EXPECT_TRUE(d->PutData(ksfield::CustomHeaderCaption, "x,y,Gamma,Gamma", "", 0));
  // The default's captions are fixed.
  TCustomFieldTypeDescription* def = list.FindEntry(nullptr, true)->Kind(ksfield::CustomFloat);
  EXPECT_FALSE(def->PutData(ksfield::CustomFieldCaption, "X", "", 0));
  std::string why;
  EXPECT_EQ(def->GetFieldEnabled(0, ksfield::CustomFieldCaption, 0, why), -1);
  EXPECT_EQ(why, "This entry represents the default which can not be changed.");
  EXPECT_TRUE(d->PutData(ksfield::CustomMaxOfType, "nine", "", 0));
  EXPECT_EQ(d->MaxNumberOf, 5);
  EXPECT_TRUE(d->PutData(ksfield::CustomMaxOfType, "2", "", 0));
  EXPECT_EQ(d->SGGetFieldObj(ksfield::CustomMaxOfType, 0, 0, 0), "2");
}

TEST_F(CustomFieldsFixture, CaseFileBlockRoundTripsAndMendsAMissingDefault) {
  for (std::int32_t version : {200, 265}) {
    TCustomFieldTypeDescription* d = list.AddDescription(&TCustGen::ClassObject, ksfield::CustomString);
    d->MaxNumberOf = 9;
    d->fFieldCaptions = {"Région"};
    const std::string bytes = Block(version);
    list.ClearCustom();
    Read(bytes, version, false);
    ASSERT_NE(list.FindDescription(&TCustGen::ClassObject, ksfield::CustomString), nullptr);
    EXPECT_EQ(list.FindDescription(&TCustGen::ClassObject, ksfield::CustomString)->fFieldCaptions[0], "Région");
    for (std::size_t len = 0; len < bytes.size(); ++len)
      EXPECT_THROW(Read(bytes.substr(0, len), version, false), EStreamError) << len;
    EXPECT_NE(list.FindEntry(nullptr, true), nullptr);  // a broken block still leaves a default
  }
  // A block of one class entry alone: the default comes back, complete.
  TMemoryStream s;
  TKsRecordWriter w(s, 265);
  w.WriteInteger(1);
  TCustomFieldDescription(&TCustGen::ClassObject).Store(w);
  Read(std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size())), 265, false);
  ASSERT_NE(list.FindEntry(nullptr, true), nullptr);
  std::int32_t highest = 0;
  EXPECT_NE(list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomInteger, 0, highest, true), "");
  EXPECT_EQ(highest, 4);
}

TEST_F(CustomFieldsFixture, UnknownKindsAreSkippedAndAppendingKeepsExistingEntries) {
  // An entry record with presence bits 1 and 4.
  TMemoryStream s;
  TKsRecordWriter w(s, 265);
  w.WriteInteger(1);
  w.WriteString(TCustBus::ClassObject.objectName());
  w.WriteByte(1 | 8);
  for (int k = 0; k < 2; ++k) TCustomFieldTypeDescription(&TCustBus::ClassObject, ksfield::CustomFloat).Store(w);
  const std::string bytes(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  TCustomFieldTypeDescription* gen = list.AddDescription(&TCustGen::ClassObject, ksfield::CustomFloat);
  TCustBus bus;
  bus.SetCustomValue(9, 1);  // caches the bus entry
  list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat)->MaxNumberOf = 3;
  Read(bytes, 265, true);  // the bus already has an entry: the record is dropped
  EXPECT_EQ(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat)->MaxNumberOf, 3);
  EXPECT_EQ(list.FindDescription(&TCustGen::ClassObject, ksfield::CustomFloat), gen);
  Read(bytes, 265, false);
  EXPECT_EQ(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat)->MaxNumberOf, 5);
  EXPECT_EQ(list.FindDescription(&TCustGen::ClassObject, ksfield::CustomFloat), nullptr);
  // The cache was emptied: the bus entry is found anew.
  list.EnsureSpaceForLoadingClassAndType(&TCustBus::ClassObject, ksfield::CustomFloat, 12);
  EXPECT_EQ(list.FindDescription(&TCustBus::ClassObject, ksfield::CustomFloat)->MaxNumberOf, 12);
}

TEST_F(CustomFieldsFixture, CountsOutsideAnyUsefulRangeStaySafe) {
  TCustomFieldTypeDescription* def = list.FindEntry(nullptr, true)->Kind(ksfield::CustomFloat);
  const std::string caption = GetObjectFieldCaption(&TKsDataObject::ClassObject, ksfield::CustomFloat, 0);
  struct Case {
    std::int32_t count;
    std::int32_t highest;
    int third;  // location found for the third caption
  } cases[] = {{INT32_MAX, INT32_MAX - 1, 2}, {0, -1, -1}, {INT32_MIN, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    def->MaxNumberOf = c.count;  // as a damaged file or a user's count may leave it
    std::int32_t highest = 0;
    list.GetFieldAvailOf(&TCustBus::ClassObject, ksfield::CustomFloat, 0, highest, true);
    EXPECT_EQ(highest, c.highest);
    EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat, caption + " 3"),
              c.third);
    EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat, "no such caption"),
              -1);
  }
  def->MaxNumberOf = 5;
}

TEST_F(CustomFieldsFixture, CountsReadFromABlockAreHeldToTheReachableLocations) {
  // A damaged record's count made each name lookup build 131,072 captions.
  struct Case {
    std::int32_t stored, read;
  } cases[] = {{INT32_MAX, KsMaxCustomLocation + 1},
               {KsMaxCustomLocation + 1, KsMaxCustomLocation + 1},
               {12, 12},
               {0, 0},
               {-7, 0},
               {INT32_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    list.ClearCustom();
    list.AddDescription(&TCustGen::ClassObject, ksfield::CustomString)->MaxNumberOf = c.stored;
    list.FindEntry(nullptr, true)->Kind(ksfield::CustomFloat)->MaxNumberOf = c.stored;
    const std::string bytes = Block(265);
    list.ClearCustom();
    Read(bytes, 265, false);
    EXPECT_EQ(list.FindDescription(&TCustGen::ClassObject, ksfield::CustomString)->MaxNumberOf,
              c.read);
    EXPECT_EQ(list.FindEntry(nullptr, true)->MaxNumberOfKind(ksfield::CustomFloat), c.read);
  }
}

TEST_F(CustomFieldsFixture, NameLookupFindsWhatTheCaptionsOfEveryLocationSay) {
  // The lookup reads the number out of a default caption and only the listed captions of a
  // class; it must answer as comparing every location's caption, then every header, would.
  TCustomFieldTypeDescription* def = list.FindEntry(nullptr, true)->Kind(ksfield::CustomFloat);
  TCustomFieldTypeDescription* own =
      list.AddDescription(&TCustGen::ClassObject, ksfield::CustomFloat);
  own->fFieldCaptions = {"", " Region ", "Zone", "zone"};
  own->fHeaderCaptions = {"Area", "", "Zone", "Owner"};
  const std::string caption =
      GetObjectFieldCaption(&TKsDataObject::ClassObject, ksfield::CustomFloat, 0);
  const std::string header =
      GetObjectFieldHeader(&TKsDataObject::ClassObject, ksfield::CustomFloat, 0);
  const std::vector<std::string> names = {caption + " 1",
                                          caption + " 3",
                                          " " + UpperCase(caption) + " 3 ",
                                          caption + " 03",
                                          caption + " 0",
                                          caption + " 300",
                                          caption + " 301",
                                          caption + " 99999999999",
                                          caption + " 3x",
                                          caption,
                                          caption + " ",
                                          header + " 2",
                                          "1",
                                          "region",
                                          "ZONE",
                                          "area",
                                          "owner",
                                          "nothing",
                                          ""};
  auto slow = [](const TCustomFieldTypeDescription* kind, const std::string& name) {
    const std::string key = UpperCase(Trim(name));
    const int n = std::min(kind->MaxNumberOf, KsMaxCustomLocation + 1);
    if (key.empty()) return -1;
    for (int i = 0; i < n; ++i)
      if (UpperCase(Trim(kind->GetFieldCaptionOf(i))) == key) return i;
    for (int i = 0; i < n; ++i)
      if (UpperCase(Trim(kind->GetHeaderCaptionOf(i))) == key) return i;
    return -1;
  };
  for (std::int32_t count : {0, 1, 3, 4, 300}) {
    def->MaxNumberOf = own->MaxNumberOf = count;
    for (const std::string& name : names) {
      SCOPED_TRACE(::testing::Message() << "count " << count << " name '" << name << "'");
      EXPECT_EQ(
          list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat, name),
          slow(def, name));
      EXPECT_EQ(
          list.GetWhichDescriptionBasedOnName(&TCustGen::ClassObject, ksfield::CustomFloat, name),
          slow(own, name));
    }
  }
  def->MaxNumberOf = INT32_MAX;
  EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat,
                                                caption + " 65536"),
            KsMaxCustomLocation);
  EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat,
                                                caption + " 65537"),
            -1);
  EXPECT_EQ(list.GetWhichDescriptionBasedOnName(&TCustBus::ClassObject, ksfield::CustomFloat,
                                                header + " 7"),
            6);
}

TEST(CustomCaptionsText, ReadsLeadingCommasQuotesAndTheCountLimit) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    int maxCount;
    V expected;
  } cases[] = {
      {"  , ,a, 'b,c' ,", 5, V{"", "", "a", "b,c", ""}},
      {",,,a", 2, V{"", ""}},
      {"'it''s',x", 5, V{"it's", "x"}},
      {"   ", 5, V{}},
      {std::string(200000, ',') + "z", 3, V{"", "", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CustomCaptionsFromText(c.text, c.maxCount), c.expected) << c.text.substr(0, 20);
}
