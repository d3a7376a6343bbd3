#include "objects/options/ApplicationClasses.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "objects/options/ATCOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OptionSets.h"
#include "objects/options/SolutionOptions.h"

namespace {
class ApplicationClassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    TTavSolutionOptions().initFieldsFromFactory();
    TTavEnvironmentOptions().initFieldsFromFactory();
  }
  TApplicationList apps;
};

std::vector<std::string> OptionNames(TApplicationClassWithOptionList& app) {
  std::vector<TApplicationClassOption*> rows;
  app.GetListOfOptions(rows);
  std::vector<std::string> names;
  for (const TApplicationClassOption* r : rows) names.push_back(r->SGGetFieldObj(ksoptfield::Option, 0, 0, 0));
  return names;
}
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ApplicationClassesTest, ListCreatesApplicationsWithTheirOptionSets) {
  TApplicationClass* sol = apps.getApplication(ksaSOL);
  ASSERT_NE(sol, nullptr);
  EXPECT_TRUE(KsIsA<TTavSolutionApplication>(sol));
  TApplicationOptions* options = sol->getOptions();
  EXPECT_TRUE(KsIsA<TTavSolutionOptions>(options));
  EXPECT_EQ(sol->getOptions(), options);
  EXPECT_EQ(apps.getApplication(ksaSOL), sol);  // created once
  EXPECT_EQ(apps.GetApplicationClassWithOptionList(&TTavSolutionApplicationOption::ClassObject), sol);
  EXPECT_TRUE(KsIsA<TContingencyApplication>(
      apps.GetApplicationClassWithOptionList(&TContingencyApplicationOption::ClassObject)));
  EXPECT_EQ(apps.GetApplicationClassWithOptionList(&TTavSolutionOptions::ClassObject), nullptr);
  EXPECT_EQ(apps.GetApplicationClassWithOptionList(nullptr), nullptr);
  apps.addApp(ksaSOL, true);  // a new application replaces the old one
  sol = apps.item(ksaSOL);
  ASSERT_NE(sol, nullptr);
  apps.addApp(ksaPF, false);  // no application class for the plain power flow
  EXPECT_EQ(apps.item(ksaPF), nullptr);
  EXPECT_EQ(sol->objectName(), "Tav_Solution_Options");
  EXPECT_EQ(sol->getName(), "Kestrom Tavrin");
  EXPECT_EQ(sol->getAppType(), ksaSOL);
  EXPECT_EQ(apps.getApplication(ksaCTG)->objectName(), "CTG_Options");
  EXPECT_EQ(apps.getApplication(ksaENV)->objectName(), "Tav_Environment_Options");
  EXPECT_EQ(TTavSolutionApplicationOption::ClassObject.objectName(), "Tav_Solution_Options_Value");
  EXPECT_EQ(TContingencyApplicationOption::ClassObject.objectName(), "CTG_Options_Value");
  EXPECT_EQ(TContingencyApplicationOption::ClassObject.MyAppClassClass(), &TContingencyApplication::ClassObject);
}

TEST_F(ApplicationClassesTest, NamesVersionsAndFailures) {
  TATCApplication atc;
  EXPECT_EQ(atc.getName(), "ATC Analysis");
  EXPECT_EQ(atc.getVersion(), "ATC_9.0");
  atc.setName("   ");
  EXPECT_EQ(atc.getName(), "UNKNOWN APPLICATION");
  atc.setVersion("");
  EXPECT_EQ(atc.getVersion(), "UNKNOWN VERSION");
  EXPECT_TRUE(KsIsA<TATCOptions>(atc.getOptions()));
  EXPECT_EQ(TKsCaseInfoApplication().getOptions(), nullptr);  // an analysis without a registered set
  EXPECT_EQ(atc.getLastExceptionMessage("<", ">"), "");
  atc.setLastException(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_EQ(atc.getLastExceptionMessage("<", ">"), "<boom>");
  atc.clearLastException();
  EXPECT_EQ(atc.getLastExceptionMessage("<", ">"), "");
}

TEST_F(ApplicationClassesTest, ApplicationForwardsFieldsToItsOptions) {
  TApplicationClass* sol = apps.getApplication(ksaSOL);
  EXPECT_TRUE(sol->PutData(ksfield::MaxItr, "33", "", 0));
  EXPECT_EQ(TTavSolutionOptions::getMaxIterations(), 33);
  EXPECT_FALSE(sol->PutData(ksfield::MaxItr, "0", "", 0));
  EXPECT_EQ(sol->EnterAuthorityLevel(ksfield::MaxItr, 0), 1000);
  EXPECT_TRUE(sol->ToggleAllow(ksfield::FlatStart, 0));
  EXPECT_TRUE(sol->Colorable(ksfield::LogColorLogging, 0));
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TTavSolutionApplication::ClassObject.SGGetFieldAvail(ksfield::ConvergenceTol, 2, maxLoc,
                                                                 nullptr),
            TTavSolutionOptions::ClassObject.SGGetFieldAvail(ksfield::ConvergenceTol, 2, maxLoc,
                                                             nullptr));
}

TEST_F(ApplicationClassesTest, SolutionOptionsByValue) {
  TApplicationClass* sol = apps.getApplication(ksaSOL);
  const std::vector<std::string> names = OptionNames(*sol);
  EXPECT_FALSE(Has(names, "PUConvergenceTol"));
  EXPECT_FALSE(Has(names, "AGCTolerance"));
  EXPECT_TRUE(Has(names, "MVAConvergenceTol"));
  EXPECT_TRUE(Has(names, "AGCToleranceMVA"));
  EXPECT_TRUE(Has(names, "LogMvarSuppress"));
  EXPECT_FALSE(Has(names, "SolutionMethod"));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return TrimUpperOption(a) < TrimUpperOption(b);
  }));
  std::vector<TApplicationClassOption*> rows;
  sol->GetListOfOptions(rows);
  for (const TApplicationClassOption* r : rows) {
    const std::string value = r->SGGetFieldObj(ksoptfield::Value, 0, 0, 0);
    if (value.find('.') != std::string::npos) {
      EXPECT_NE(value.back(), '0') << value;
    }
  }
  TApplicationClassOption* maxItr = sol->FindOptionByName("  maxitr ");
  ASSERT_NE(maxItr, nullptr);
  EXPECT_EQ(maxItr->SGGetFieldObj(ksoptfield::Value, 0, 0, 0), "50");
  EXPECT_TRUE(maxItr->PutData(ksoptfield::Value, "44", "", 0));
  EXPECT_EQ(TTavSolutionOptions::getMaxIterations(), 44);
  EXPECT_FALSE(maxItr->PutData(ksoptfield::Option, "x", "", 0));
  EXPECT_EQ(maxItr->EnterAuthorityLevel(ksoptfield::Value, 0), 1000);
  EXPECT_EQ(maxItr->EnterAuthorityLevel(ksoptfield::Option, 0), -1);
  EXPECT_EQ(sol->FindOptionByName("NoSuchOption"), nullptr);
  TApplicationClassOption* flat = sol->FindOptionByName("FlatStartInit");
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->SGGetFieldObj(ksoptfield::Value, 0, 0, 0), "NO");
  EXPECT_TRUE(flat->ToggleAllow(ksoptfield::Value, 0));
  flat->ToggleToNext(ksoptfield::Value, 0);
  EXPECT_TRUE(TTavSolutionOptions::getInitFlatStart());
  TApplicationClassOption* conv = sol->FindOptionByName("MVAConvergenceTol");
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(conv->SGGetFieldObj(ksoptfield::Value, 0, 0, 0), "0.1");
}

TEST_F(ApplicationClassesTest, RowsOfEnvironmentOptionsUseTheTableNames) {
  TApplicationClass* env = apps.getApplication(ksaENV);
  TApplicationClassOption* row = env->FindOptionByName("DefaultOnelineFile:1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->SGGetFieldObj(ksoptfield::Option, 0, 0, 0), "DefaultOnelineFile:1");
  EXPECT_EQ(row->SGGetFieldObj(ksoptfield::Value, 0, 0, 0), "Always");
  std::int32_t maxLoc = 0;
  EXPECT_EQ(TApplicationClassOption::ClassObject.SGGetFieldAvail(ksoptfield::FieldName, 1, maxLoc, nullptr),
            "Field Folder");
  EXPECT_EQ(maxLoc, 1);
  EXPECT_EQ(TApplicationClassOption::ClassObject.SGGetColHeader(ksoptfield::ColumnHeader, 0), "Col Header");
}

TEST_F(ApplicationClassesTest, SupportedClassesPairApplicationsWithRows) {
  std::vector<TKsObjectClass> list;
  GetListOfSupportedApplicationClasses(list);
  ASSERT_EQ(list.size(), 46u);
  EXPECT_EQ(list[0], &TDistributedApplication::ClassObject);
  EXPECT_EQ(list[1], &TDistributedApplicationOption::ClassObject);
  EXPECT_EQ(std::find(list.begin(), list.end(), &TTavMiscApplication::ClassObject), list.end());
  EXPECT_EQ(ApplicationClassFor(ksaMISC), &TTavMiscApplication::ClassObject);
}
}  // namespace
