#include "objects/core/KsGeoDataLine.h"

#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
class TListedA : public TKsObject {
  KS_CLASS(TListedA, TKsObject)
};
class TListedB : public TKsObject {
  KS_CLASS(TListedB, TKsObject)
};
class TNotContainable : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    bool AllowContainmentInSupplementalData() const override { return false; }
  };
  KS_CLASS(TNotContainable, TKsObject)
};
}  // namespace
KS_CLASS_IMPL(TListedA)
KS_CLASS_IMPL(TListedB)
KS_CLASS_IMPL(TNotContainable)

namespace {
TKsObjectClass Lookup(const std::string& name, bool) {
  const TKsObjectClassInfo* classes[] = {&TListedA::ClassObject, &TListedB::ClassObject,
                                         &TNotContainable::ClassObject};
  for (const TKsObjectClassInfo* c : classes)
    if (c->objectName() == name) return c;
  return nullptr;
}
}  // namespace

TEST(GeoDataLine, RecordsCopiesAndPoints) {
  TKsGeoDataLine empty;
  TMemoryStream s;
  TKsRecordWriter w(s, 1);
  empty.Store(w);
  EXPECT_EQ(s.Size(), 10);
  TKsGeoDataLine line;
  line.AddPoint(45.5, -120.25);
  line.AddPoint(46, -121);
  auto copy = TKsGeoDataLine::CreateCopy(line);
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->Latitude(2), 46);
  EXPECT_EQ(copy->Longitude(1), -120.25);
  EXPECT_EQ(copy->Latitude(0), 0);
  EXPECT_EQ(copy->Latitude(3), 0);
  double lat = 7, lon = 7;
  EXPECT_FALSE(copy->PointAtPercent(50, lat, lon));
  EXPECT_EQ(lat, 7);
  EXPECT_EQ(TKsGeoDataLine::CreateCopy(TListedA())->Count(), 0);
  // Truncated records fail cleanly.
  TMemoryStream full;
  TKsRecordWriter fw(full, 1);
  line.Store(fw);
  for (std::int64_t len = 0; len < full.Size(); ++len) {
    TMemoryStream part;
    part.WriteBuffer(full.Memory(), len);
    part.SetPosition(0);
    TKsRecordReader r(part, 1);
    EXPECT_THROW(TKsGeoDataLine{r}, EReadError) << len;
  }
}

TEST(ObjectClassList, TextFormKeepsKnownContainableTypesOnce) {
  SetKsClassLookupByName(&Lookup);
  TKsObjectClassList list;
  const std::string a = TListedA::ClassObject.objectName(), b = TListedB::ClassObject.objectName();
  list.SetListFromString(" " + a + " ," + b + ",Nowhere," + a + "," + TNotContainable::ClassObject.objectName());
  EXPECT_EQ(list.GetListAsString(), a + "," + b);
  list.SetListFromString("");
  EXPECT_EQ(list.GetListAsString(), "");
  SetKsClassLookupByName(nullptr);
}
