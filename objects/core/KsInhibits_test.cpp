#include "objects/core/KsInhibits.h"

#include <gtest/gtest.h>

#include "foundation/numtext/DateTimeText.h"

TEST(KsInhibits, ExpiryShowsADateWithinAYear) {
  const double now = 46000.5;
  struct Case {
    double offset;
    bool permanent;
  };
  const Case cases[] = {{0, false}, {365, false}, {365.9, false}, {-365.9, false}, {366, true},
                        {-400, true}, {1e6, true}};
  for (const Case& c : cases) {
    const std::string text = InhibitExpiryText(now + c.offset, now);
    if (c.permanent)
      EXPECT_EQ(text, "Permanent") << c.offset;
    else
      EXPECT_EQ(text, FormatDateTime("c", now + c.offset)) << c.offset;
  }
}

TEST(KsInhibits, Fields) {
  TKsInhibit inhibit("GEN_12_MW", 1e6, ksrtChatterBuffer);
  EXPECT_EQ(inhibit.objectName(), "KsInhibit");
  EXPECT_EQ(TKsInhibit::ClassObject.objectPathPretty(nullptr), "Real-Time Alarms");
  EXPECT_EQ(inhibit.SGGetField(ksfield::InhibitedAlias, 0, 0, 0), "GEN_12_MW");
  EXPECT_EQ(inhibit.SGGetField(ksfield::InhibitType, 0, 0, 0), "Chatter Buffer");
  EXPECT_EQ(inhibit.SGGetField(ksfield::InhibitExpire, 0, 0, 0), "Permanent");
  bool valid = false;
  EXPECT_EQ(inhibit.SGGetValue(ksfield::InhibitExpire, 0, otPresent, valid), 1e6);
  EXPECT_TRUE(valid);
  std::int32_t maxBusLoc = -1;
  EXPECT_FALSE(TKsInhibit::ClassObject.SGGetFieldAvail(ksfield::InhibitType, 0, maxBusLoc, nullptr).empty());
  EXPECT_EQ(maxBusLoc, 0);
  inhibit.finhibitType = ksrtQualityBuffer;
  EXPECT_EQ(inhibit.SGGetField(ksfield::InhibitType, 0, 0, 0), "Quality Buffer");
}

TEST(KsInhibits, AFreedInhibitLeavesTheDictionary) {
  auto& inhibits = InhibitsByAlias();
  inhibits.clear();
  {
    TKsInhibit listed("A", 0, ksrtManual), other("A", 0, ksrtManual);
    inhibits["A"] = &listed;
    inhibits["B"] = &other;  // listed under another alias: left to its owner
  }
  EXPECT_EQ(inhibits.count("A"), 0u);
  EXPECT_EQ(inhibits.count("B"), 1u);
  inhibits.clear();
}
