#include <gtest/gtest.h>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"

namespace {
// Inherits its maintainer from an area, as case elements will.
class TInheritingElement : public TTestElement {
 public:
  TKsObject* inherited = nullptr;
  TKsObject* GetDataMaintainerUsed(std::string& description) const override {
    if (fDataMaintainer != nullptr || inherited == nullptr) return TTestElement::GetDataMaintainerUsed(description);
    description = "Area>";
    return inherited;
  }
};

class TTestCriteria : public TCriteria {
 public:
  TKsCriteriaKind kind = ckCondition;
  bool preFilter = false;
  TKsObjectClass over = nullptr;
  std::vector<const TKsObject*> meets;
  mutable int asked = 0;
  bool MeetsCriteria(const TKsObject& obj) const override {
    ++asked;
    return std::find(meets.begin(), meets.end(), &obj) != meets.end();
  }
  TKsCriteriaKind CriteriaKind() const override { return kind; }
  TKsObjectClass FilterObjectClass() const override { return over; }
  bool PreFilter() const override { return preFilter; }
};

struct TFilteringOn {
  TFilteringOn() { KsSettings().UseDataMaintainerFiltering = true; }
  ~TFilteringOn() { KsSettings().UseDataMaintainerFiltering = false; }
};
}  // namespace

TEST(KsObjectMaintainers, AssignByNameRemovesAndIgnores) {
  TTestSupplemental supp;
  TTestMaintainer ops, plan;
  ops.name = "Ops";
  plan.name = "Planning";
  supp.maintainers = {&ops, &plan};
  struct Case {
    const char* text;
    const TKsObject* expected;
  };
  const Case cases[] = {{" planning ", &plan}, {"PLANNING", &plan}, {"Nobody", &plan},
                        {"** REMOVE **", nullptr}, {"ops", &ops},     {"   ", nullptr}};
  TTestElement obj;
  for (const Case& c : cases) {
    obj.SetDataMaintainerString(c.text);
    EXPECT_EQ(obj.DirectDataMaintainer(), c.expected) << c.text;
  }
  EXPECT_TRUE(ops.maintained.empty());
  EXPECT_TRUE(plan.maintained.empty());

  TTestInheriting inheriting;
  inheriting.SetDataMaintainerString("Ops");
  EXPECT_EQ(inheriting.DirectDataMaintainer(), nullptr);
}

TEST(KsObjectMaintainers, ShownTextOfDirectAndInheritedMaintainers) {
  TTestMaintainer area;
  area.name = "AreaOps";
  TInheritingElement obj;
  EXPECT_EQ(obj.GetDataMaintainerString(true), "");
  obj.inherited = &area;
  EXPECT_EQ(obj.GetDataMaintainerString(false), "");
  EXPECT_EQ(obj.GetDataMaintainerString(true), "AreaOps [Area]");
  obj.SetDataMaintainer(&area);
  EXPECT_EQ(obj.GetDataMaintainerString(false), "AreaOps");
}

TEST(KsObjectFilters, MaintainerDisplayFilterWalksTheParents) {
  TTestMaintainer parent, child;
  child.parent = &parent;
  TTestElement obj;
  TTestDerived unsupported;
  EXPECT_TRUE(obj.CheckDataMaintainerDisplayFilter());  // filtering off
  const TFilteringOn on;
  EXPECT_FALSE(obj.CheckDataMaintainerDisplayFilter());  // no maintainer
  EXPECT_TRUE(unsupported.CheckDataMaintainerDisplayFilter());
  obj.SetDataMaintainer(&child);
  EXPECT_FALSE(obj.CheckDataMaintainerDisplayFilter());
  parent.display = true;
  EXPECT_TRUE(obj.CheckDataMaintainerDisplayFilter());
  obj.setPreFilter(true);
  EXPECT_TRUE(child.display);
}

TEST(KsObjectFilters, FilterTestByKindOfFilter) {
  TTestElement obj, other;
  TTestCriteria condition;
  EXPECT_FALSE(obj.MeetsFilter(&condition));
  condition.meets = {&obj};
  EXPECT_TRUE(obj.MeetsFilter(&condition));

  EXPECT_TRUE(obj.MeetsFilter(&obj));
  EXPECT_FALSE(obj.MeetsFilter(&other));
  EXPECT_TRUE(obj.MeetsFilter(nullptr));
  EXPECT_TRUE(obj.MeetsFilter(nullptr, false));

  // A filter with the pre-filter also asks the maintainer display filter, after itself.
  TTestCriteria filter;
  filter.kind = ckFilter;
  filter.over = &TTestElement::ClassObject;
  filter.preFilter = true;
  filter.meets = {&obj};
  const TFilteringOn on;
  EXPECT_FALSE(obj.MeetsFilter(&filter));
  EXPECT_EQ(filter.asked, 1);
  EXPECT_FALSE(obj.MeetsFilter(nullptr, true));
  filter.preFilter = false;
  EXPECT_TRUE(obj.MeetsFilter(&filter));
}

TEST(KsObjectFilters, FilterOverMaintainersTestsTheMaintainerChain) {
  TTestSupplemental supp;
  TTestMaintainer parent, child;
  child.parent = &parent;
  TTestCriteria filter;
  filter.kind = ckFilter;
  filter.over = &TTestMaintainer::ClassObject;
  filter.meets = {&parent};
  TTestElement obj;
  TTestDerived unsupported;
  EXPECT_FALSE(obj.MeetsFilter(&filter));
  EXPECT_TRUE(unsupported.MeetsFilter(&filter));
  obj.SetDataMaintainer(&child);
  EXPECT_TRUE(obj.MeetsFilter(&filter));
  EXPECT_TRUE(parent.MeetsFilter(&filter));  // a maintainer is tested by the filter itself

  std::vector<TKsObject*> found;
  int n = -1;
  obj.SecondaryFilterClassObjects(&TTestMaintainer::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(found[0], &child);
  EXPECT_EQ(found[1], &parent);
  obj.SecondaryFilterClassObjects(&TTestMaintainer::ClassObject, &filter, found, n);
  EXPECT_EQ(n, 1);
  obj.SecondaryFilterClassObjects(&TTestElement::ClassObject, nullptr, found, n);
  EXPECT_EQ(n, 0);
}

TEST(KsObjectFilters, SecondaryFilterClassesOfAClass) {
  TTestSupplemental supp;
  std::vector<TKsObjectClass> list;
  TTestDerived::ClassObject.SecondaryFilterClasses(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(TTestDerived::ClassObject.HasSomeSecondaryFilterClasses());
  TTestElement::ClassObject.SecondaryFilterClasses(list);
  EXPECT_EQ(list, (std::vector<TKsObjectClass>{&TTestMaintainer::ClassObject}));
  EXPECT_TRUE(TTestElement::ClassObject.HasSpecificSecondaryFilterClass(&TTestMaintainer::ClassObject));
  EXPECT_FALSE(TTestElement::ClassObject.CanInheritSuppDataContainmentFrom(nullptr, true));
  EXPECT_EQ(TTestElement::ClassObject.SecondaryAdvancedFilterClassExplanation(&TTestMaintainer::ClassObject),
            "FILADV_EXP::TestMaintainer/TestElement");
}
