#include "ui/core/AutoSubSysOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// A filter met by the listed objects; tells when it is freed.
class TListFilter : public TCriteria {
 public:
  TListFilter(std::vector<const TKsObject*> meets, bool* freed) : meets_(std::move(meets)), freed_(freed) {}
  ~TListFilter() override { *freed_ = true; }
  bool MeetsCriteria(const TKsObject& obj) const override {
    return std::find(meets_.begin(), meets_.end(), &obj) != meets_.end();
  }
  TKsCriteriaKind CriteriaKind() const override { return ckFilter; }

 private:
  std::vector<const TKsObject*> meets_;
  bool* freed_;
};
}  // namespace

TEST(SubSystemOptions, DefaultsTakeNoExtraBusAndInsertEverything) {
  TSubSystemOptions options;
  TKsObject bus;
  EXPECT_EQ(options.SearchTiers, 6);
  EXPECT_TRUE(options.OnlyLowerVoltage);
  EXPECT_EQ(options.SubsystemFilter, nullptr);
  EXPECT_EQ(options.InsertionFilter, nullptr);
  EXPECT_FALSE(options.TakenRegardless(bus));
  EXPECT_TRUE(options.MayInsert(bus));
  EXPECT_EQ(&SubSystemOptions(), &SubSystemOptions());
  EXPECT_EQ(SubSystemOptions().SearchTiers, 6);
}

TEST(SubSystemOptions, FiltersDecideAndSetDefaultsFreesThem) {
  TKsObject inside, outside;
  bool subsystemFreed = false, insertionFreed = false;
  TSubSystemOptions options;
  options.SearchTiers = 2;
  options.OnlyLowerVoltage = false;
  options.SubsystemFilter.reset(new TListFilter({&inside}, &subsystemFreed));
  options.InsertionFilter.reset(new TListFilter({&inside}, &insertionFreed));
  EXPECT_TRUE(options.TakenRegardless(inside));
  EXPECT_FALSE(options.TakenRegardless(outside));
  EXPECT_TRUE(options.MayInsert(inside));
  EXPECT_FALSE(options.MayInsert(outside));

  options.SetDefaults();
  EXPECT_TRUE(subsystemFreed);
  EXPECT_TRUE(insertionFreed);
  EXPECT_EQ(options.SearchTiers, 6);
  EXPECT_TRUE(options.OnlyLowerVoltage);
  EXPECT_FALSE(options.TakenRegardless(inside));
  EXPECT_TRUE(options.MayInsert(outside));
}
