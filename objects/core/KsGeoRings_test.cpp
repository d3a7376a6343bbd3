#include "objects/core/KsGeoRings.h"

#include <gtest/gtest.h>

#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {
// Lines in memory as the auxiliary-file reader and writer hand them over; "//" lines are
// comments the reader skips.
struct TLines : IKsAuxLineReader, IKsAuxLineWriter {
  std::vector<std::string> lines;
  std::size_t next = 0;
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next < lines.size()) {
      line = lines[next++];
      const auto start = line.find_first_not_of(' ');
      if (start == std::string::npos || line.compare(start, 2, "//") != 0) return true;
    }
    return false;
  }
  void WriteLine(const std::string& line) override { lines.push_back(line); }
};

TKsOwned<TKsGeoRing> UnitSquare() {
  TKsOwned<TKsGeoRing> ring(new TKsGeoRing(nullptr));
  ring->AddGeoPoint(0, 0);
  ring->AddGeoPoint(0, 1);
  ring->AddGeoPoint(1, 1);
  ring->AddGeoPoint(1, 0);
  return ring;
}
}  // namespace

TEST(KsGeoRings, PointsInsideTheUnitSquare) {
  const auto ring = UnitSquare();
  struct Case {
    double lat, lon;
    bool inside;
  };
  const Case cases[] = {{0.5, 0.5, true},  {1.5, 0.5, false}, {0, 0.5, true},    {1, 0.5, false},
                        {-0.5, 0.5, false}, {0.5, 1.5, false}, {0.25, 0.75, true}};
  for (const Case& c : cases) EXPECT_EQ(ring->PointInRing(c.lat, c.lon), c.inside) << c.lat << " " << c.lon;

  TKsGeoRing triangle(nullptr);  // (0,0) (2,1) (0,2): a sloped edge
  triangle.AddGeoPoint(0, 0);
  triangle.AddGeoPoint(2, 1);
  triangle.AddGeoPoint(0, 2);
  ASSERT_TRUE(triangle.PointInRingStart());
  EXPECT_TRUE(triangle.PointInRingQuick(0.5, 1));
  EXPECT_FALSE(triangle.PointInRingQuick(1.5, 0.25));
  triangle.PointInRingFinish();
  EXPECT_FALSE(triangle.PointInRingQuick(0.5, 1));

  TKsGeoRing line(nullptr);
  line.AddGeoPoint(0, 0);
  line.AddGeoPoint(1, 1);
  EXPECT_FALSE(line.PointInRingStart());
  EXPECT_FALSE(line.PointInRing(0.5, 0.5));

  double minLat = 9, maxLat = 9, minLong = 9, maxLong = 9;
  line.ClearPoints();
  line.GetBoundingRect(minLat, maxLat, minLong, maxLong);
  EXPECT_EQ(minLat, 9);
  triangle.GetBoundingRect(minLat, maxLat, minLong, maxLong);
  EXPECT_EQ(minLat, 0);
  EXPECT_EQ(maxLat, 2);
  EXPECT_EQ(minLong, 0);
  EXPECT_EQ(maxLong, 2);
}

TEST(KsGeoRings, BinaryFormRoundTripsAndRejectsBadCounts) {
  const auto ring = UnitSquare();
  TMemoryStream s;
  ring->Store(s, 20);
  EXPECT_EQ(s.Size(), 4 + 2 + 4 * 16);
  s.SetPosition(0);
  const auto back = TKsGeoRing::Load(s, 20, nullptr);
  ASSERT_EQ(back->GeoPointCount(), 4);
  EXPECT_EQ(back->aGeoPoint(3)->fLat, 1);
  EXPECT_EQ(back->aGeoPoint(4)->fLong, 0);
  EXPECT_EQ(back->aGeoPoint(5), nullptr);
  EXPECT_EQ(back->aGeoPoint(0), nullptr);

  for (const std::int32_t count : {5, -1, 0x7FFFFFFF}) {
    TMemoryStream bad;
    ring->Store(bad, 20);
    bad.SetPosition(0);
    bad.WriteValue(count);
    bad.SetPosition(0);
    EXPECT_THROW(TKsGeoRing::Load(bad, 20, nullptr), EReadError) << count;
  }
}

TEST(KsGeoRings, SubdataBlockRoundTrips) {
  TKsGeoRing ring(nullptr);
  ring.AddGeoPoint(45.123456789, -93.5);
  ring.AddGeoPoint(-12.25, 170.0);
  TLines text;
  ring.WriteSubObjects(text, ' ', &TKsGeoPoint::ClassObject, 3);
  ASSERT_EQ(text.lines.size(), 5u);
  EXPECT_EQ(text.lines[0], "   <SUBDATA KsGeoPoint>");
  EXPECT_EQ(text.lines[2], "     -93.50000000  45.12345679");
  EXPECT_EQ(text.lines[4], "   </SUBDATA>");
  TLines none;
  ring.WriteSubObjects(none, ' ', &TKsGeoRing::ClassObject, 0);
  EXPECT_TRUE(none.lines.empty());

  TKsGeoRing back(nullptr);
  text.next = 1;
  EXPECT_TRUE(back.ReadSubObjects(text, ' ', &TKsGeoPoint::ClassObject));
  ASSERT_EQ(back.GeoPointCount(), 2);
  EXPECT_NEAR(back.aGeoPoint(1)->fLat, 45.12345679, 1e-9);
  EXPECT_EQ(back.aGeoPoint(2)->fLong, 170.0);

  TLines unfinished;
  unfinished.lines = {"1, 2", "3", "4,5"};
  EXPECT_FALSE(back.ReadSubObjects(unfinished, ',', &TKsGeoPoint::ClassObject));
  ASSERT_EQ(back.GeoPointCount(), 2);
  EXPECT_EQ(back.aGeoPoint(1)->fLat, 2);
  EXPECT_EQ(back.aGeoPoint(2)->fLong, 4);
  TLines badNumber;
  badNumber.lines = {"1,x", "</SUBDATA>"};
  EXPECT_THROW(back.ReadSubObjects(badNumber, ',', &TKsGeoPoint::ClassObject), EConvertError);
  EXPECT_FALSE(back.ReadSubObjects(text, ' ', &TKsGeoRing::ClassObject));
}

TEST(KsGeoRings, PointFields) {
  TKsGeoPoint p(12.5, -7.25);
  EXPECT_EQ(p.SGGetField(ksfield::Longitude, 0, 8, 3), "  -7.250");
  bool valid = false;
  EXPECT_EQ(p.SGGetValue(ksfield::Latitude, 0, otPresent, valid), 12.5);
  EXPECT_TRUE(valid);
  EXPECT_EQ(TKsGeoRing::ClassObject.SubObjectClassKind(&TKsGeoPoint::ClassObject), socRequired);
  EXPECT_EQ(TKsGeoRing::ClassObject.SubObjectClassKind(&TKsGeoRing::ClassObject), socOptional);
  EXPECT_EQ(TKsGeoRing::ClassObject.findSubObjectClass("ksgeopoint"), &TKsGeoPoint::ClassObject);
}
