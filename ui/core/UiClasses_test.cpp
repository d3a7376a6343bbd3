// Every class of ui/core, every row.
#include "ui/core/UiClasses.h"

#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogOptions.h"

namespace {

TEST(UiClasses, EveryRowBehaves) {
  TCircularListBoxGeneric list(true);
  auto attach = [&](TKsObject& obj) {
    if (auto* options = KsDynCast<TMessLogOptions>(&obj)) options->thelist = &list;
  };
  for (const TKsObjectClassInfo* cls : UiCoreClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls, attach)) ADD_FAILURE() << fault;
}

TEST(UiClasses, RegisteredClassesAreFoundByTheirObjectName) {
  TKsClassRegistry registry;
  RegisterUiCoreClasses(registry);
  EXPECT_EQ(registry.FindByName(" messlog_options "), UiCoreClasses()[0]);
  EXPECT_EQ(registry.FindByName("ShortCut"), UiCoreClasses()[1]);
  EXPECT_EQ(registry.FindByName("Nothing"), nullptr);
  EXPECT_FALSE(registry.Add(UiCoreClasses()[0]));  // once only
}

}  // namespace
