#include "objects/criteria/CtgIteratedLinear.h"

#include <gtest/gtest.h>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class CtgIteratedLinearTest : public TCriteriaTest {};

TEST_F(CtgIteratedLinearTest, MergeRules) {
  const struct {
    TCTGIteratedLinearSearchedObjectType stored, found, expected;
  } cases[] = {
      {ctgsotNone, ctgsotNotValid, ctgsotNotValid},
      {ctgsotValid, ctgsotNotValid, ctgsotNotValid},
      {ctgsotValidNeedIterated, ctgsotNotValid, ctgsotNotValidNeedIterated},
      {ctgsotNotValid, ctgsotValidNeedIterated, ctgsotNotValidNeedIterated},
      {ctgsotNotValid, ctgsotValid, ctgsotNotValid},
      {ctgsotValid, ctgsotValidNeedIterated, ctgsotValidNeedIterated},
      {ctgsotValidNeedIterated, ctgsotValid, ctgsotValidNeedIterated},
  };
  for (const auto& c : cases) {
    auto stored = c.stored;
    MergeSearchType(stored, c.found);
    EXPECT_EQ(stored, c.expected) << int(c.stored) << "+" << int(c.found);
  }
}

TEST_F(CtgIteratedLinearTest, FiltersAskTheirConditionsOnce) {
  TFilter* f = AddFilter("f");
  AddCondition(f, "BusNum > 5");
  AddCondition(f, "BusPUVolt < '<Field>BusNum'");
  int asked = 0;
  const TCTGIteratedLinearValidFieldFunc valid = [&](const TKsObject* o, IKsDataModel*, TSGFieldType field,
                                                     std::int32_t loc, TCTGSearchedObjectDict&,
                                                     std::vector<TKsObject*>*, TCTGFoundFieldList& found) {
    ++asked;
    found.push_back({o, field, loc});
    return field == ksfield::BusPUVolt ? ctgsotValidNeedIterated : ctgsotValid;
  };
  auto item = Item(1);
  TCTGSearchedObjectDict dict;
  TCTGFoundFieldList found;
  EXPECT_EQ(f->ValidForCTGIteratedLinear(item.get(), nullptr, dict, valid, nullptr, found), ctgsotValidNeedIterated);
  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(asked, 3);
  TCTGFoundFieldList again;
  EXPECT_EQ(f->ValidForCTGIteratedLinear(item.get(), nullptr, dict, valid, nullptr, again), ctgsotValidNeedIterated);
  EXPECT_EQ(asked, 3);  // from the dictionary
  EXPECT_EQ(again, found);

  TFilter* g = AddFilter("g");
  TCondition* c = TCondition::CreateBlank(g, 1);
  c->SetUseAnotherFilter(true);
  c->condtype = condMeetsFilter;
  EXPECT_EQ(g->ValidForCTGIteratedLinear(item.get(), nullptr, dict, valid, nullptr, found), ctgsotNotValid);
}
}  // namespace
