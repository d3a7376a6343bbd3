#include "objects/criteria/StringMapping.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"
#include "objects/criteria/KsStringGridMapping.h"

namespace {
// A status mapping for the test items' name field at location 2.
class TItemStatusMapping : public TSGStatusMapping {
 public:
  void RegisterMappedFields(TSGMappingTable& table) override {
    RegisterMapping(&TCritItem::ClassObject, ksfield::BusName, 2, table);
  }
};

TEST(StringMappingTest, StatusTextsMapToClosedOrOpen) {
  TSGMappingTable table;
  TSGStatusMapping* status = TSGStatusMapping::CreateIn(std::make_unique<TItemStatusMapping>(), table);
  for (const char* closed : {"T", "true", "Yes", "c", "1", "1.0"}) EXPECT_EQ(status->GetMapping(closed), "Closed") << closed;
  for (const char* open : {"F", "0", "open", " T", ""}) EXPECT_EQ(status->GetMapping(open), "Open") << open;

  EXPECT_EQ(table.FindMappingObject(&TCritItem::ClassObject, ksfield::BusName, 2), status);
  EXPECT_EQ(table.FindMappingObject(&TCritItem::ClassObject, ksfield::BusName, 3), nullptr);
  EXPECT_EQ(table.GetMappedFields(&TCritItem::ClassObject).size(), 3u);  // locations 0, 1 and 2
  EXPECT_EQ(table.GetMappedClasses(), std::vector<TKsObjectClass>{&TCritItem::ClassObject});
  EXPECT_THROW(TSGStatusMapping::CreateIn(std::make_unique<TItemStatusMapping>(), table), EKsMappingError);
}

TEST(StringMappingTest, OrderTextFormAndBounds) {
  TStringMappingBase m;
  EXPECT_EQ(m.GetMapping("anything"), "");
  m.AddMapping("^a", "first");
  m.AddMapping("a", "second");
  EXPECT_EQ(m.GetMapping("abc"), "first");
  EXPECT_EQ(m.GetMapping("bca"), "second");
  EXPECT_EQ(m.GetMapping("ABC"), "");  // case-sensitive unless the pattern says otherwise

  m.SetMappingByIndex(0, "x;y", "say \"hi\"");
  const std::string text = m.GetRegExeMappingsAsString();
  EXPECT_EQ(text, "\"x;y\";\"say \"\"hi\"\"\";a;second");
  TStringMappingBase back;
  back.SetRegExeMappingsAsString(text);
  std::string regex, mapsTo;
  back.MappingByIndex(0, regex, mapsTo);
  EXPECT_EQ(regex, "x;y");
  EXPECT_EQ(mapsTo, "say \"hi\"");
  back.SetRegExeMappingsAsString("a;1;b;2;c");
  EXPECT_EQ(back.MappingCount(), 2);
  back.SetRegExeMappingsAsString("");
  EXPECT_EQ(back.MappingCount(), 0);

  m.MappingByIndex(-1, regex, mapsTo);
  EXPECT_EQ(regex + mapsTo, "");
  m.MappingByIndex(2, regex, mapsTo);
  EXPECT_EQ(regex + mapsTo, "");
  m.SetMappingByIndex(2, "z", "z");
  EXPECT_EQ(m.MappingCount(), 2);
}

TEST(StringMappingTest, HostilePatternsNeitherHangNorCrash) {
  TStringMappingBase m;
  m.AddMapping("(", "broken");            // does not compile: matches nothing
  m.AddMapping("^(a+)+$", "bomb");         // catastrophic backtracking: stops at the limit
  m.AddMapping("^(?:(a|aa)+)+b$", "bomb2");
  m.AddMapping(".*", "fallback");
  EXPECT_EQ(m.GetMapping(std::string(40, 'a') + "!"), "fallback");
  EXPECT_EQ(m.GetMapping(std::string(5000, 'a') + "c"), "fallback");
  EXPECT_EQ(m.GetMapping(std::string("\xff\xfe", 2)), "fallback");  // not UTF-8
}
}  // namespace
