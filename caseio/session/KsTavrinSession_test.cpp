#include "caseio/session/KsTavrinSession.h"

#include <gtest/gtest.h>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/session/CaseAccessors.h"
#include "caseio/session/CaseFormats.h"
#include "caseio/session/CaseSession.h"
#include "caseio/session/SessionClasses.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/options/OptionSets.h"

namespace {

class SessionObject : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    RegisterCaseFileFormats();
    ASSERT_TRUE(OpenCaseFile(ps, data, true, std::string(KS_POWERFLOW_TEST_DATA_DIR) + "/case14.m", KsMatPower, true,
                             true, nullptr));
    SetMainPowerSystem(&ps, &data);
    SetCurrentCaseFileName("/cases/north/case14.m");
  }
  void TearDown() override {
    SetMainPowerSystem(nullptr);
    SetCurrentCaseFileName("");
  }
  TPowerSystem ps;
  TKsCaseFileData data;
};

}  // namespace

TEST_F(SessionObject, EveryRowBehaves) {
  for (const TKsObjectClassInfo* cls : CaseSessionClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
}

TEST_F(SessionObject, CaseFieldsAndDescription) {
  TKsTavrinSession session;
  EXPECT_EQ(session.getCasePath(), "/cases/north/");
  EXPECT_EQ(session.SGGetFieldObj(ksfield::ksDocLocalPath, 0, 0, 0), "/cases/north/");
  EXPECT_EQ(session.thePS(), &ps);

  EXPECT_TRUE(session.PutData(ksfield::CaseDescription, "first line\r\nsecond line", "", 0));
  EXPECT_EQ(data.CaseDescription, (std::vector<std::string>{"first line", "second line"}));
  EXPECT_EQ(session.SGGetFieldObj(ksfield::CaseDescription, 0, 0, 0), "first line\r\nsecond line");

  ps.Bus(2)->fMyCat = 3;  // two slack buses: one line in the grid, several in a memo
  const std::string line = session.SGGetFieldObj(ksfield::BusSlack, 1, 0, 0);
  const std::string memo = session.GetMemoText(ksfield::BusSlack, 1, 0, 0);
  EXPECT_NE(line.find(" | "), std::string::npos) << line;
  EXPECT_NE(memo.find("\r\n"), std::string::npos) << memo;
  EXPECT_EQ(memo.find(" | "), std::string::npos) << memo;
  EXPECT_NE(session.SGGetFieldObj(ksfield::BusSlack, 0, 0, 0).find(": "), std::string::npos);

  TKsDocumentList& docs = session.listOpenDocuments();
  ASSERT_EQ(docs.Count(), 1);
  EXPECT_EQ(docs.item(0)->getDocType(), KsKSB);

  // Without a case the description is empty and cannot be set.
  SetMainPowerSystem(nullptr);
  EXPECT_EQ(session.SGGetFieldObj(ksfield::CaseDescription, 0, 0, 0), "");
  session.setCaseDescription("ignored");
  EXPECT_EQ(data.CaseDescription.size(), 2u);
  EXPECT_EQ(session.SGGetFieldObj(ksfield::BusSlack, 0, 0, 0), "");
}
