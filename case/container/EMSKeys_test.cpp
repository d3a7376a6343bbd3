// Elements found again by their energy-management-system keys.
#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Substation.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class EMSKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    b.Area(1, "A").Zone(1, "Z").Bus(1).Bus(2).Bus(3);
    ps.AddBusToSubbyNum(ps.PSFindBus(1), 10, "SUBA", "", 0, false);
    ps.AddBusToSubbyNum(ps.PSFindBus(2), 10, "SUBA", "", 0, false);
  }
  TPSElement* Find(const std::string& type, const std::string& a, const std::string& b2 = {},
                   const std::string& c = {}, const std::string& d = {}) {
    return TPowerSystem::FindByArevaEMSKeys(&dict, type, a, b2, c, d);
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
  TPowerSystem::TEMSKeyDictionary dict;
};

TEST_F(EMSKeysTest, KeysByClassAndTheFirstElementKeepsAKey) {
  TGen* gen = b.Gen(1, "1", 10, 100).LastGen();
  gen->fShuntEMSType = "UN";
  gen->fShuntEMSID = "G1";
  TBusLoad* load = b.Load(1, "1", 5, 1).LastLoad();
  load->fShuntEMSType = "UN";  // same key as the generator: the generator keeps it
  load->fShuntEMSID = "G1";
  TBusLoad* pole = b.Load(2, "1", 5, 1).LastLoad();
  pole->fShuntEMSType = "POLE";
  pole->fShuntEMSID = "P";
  TBusLoad* lowerPole = b.Load(2, "2", 5, 1).LastLoad();
  lowerPole->fShuntEMSType = "pole";
  lowerPole->fShuntEMSID = "P";
  TBusLoad* noSub = b.Load(3, "1", 5, 1).LastLoad();
  noSub->fShuntEMSType = "LD";
  noSub->fShuntEMSID = "L3";
  TBus* bus1 = ps.PSFindBus(1);
  bus1->fBusEMSType = "ND";
  bus1->fBusEMSID = "N1";
  TTRLine* ln = b.Line(1, 2, "1", 0, 0.1, 0).LastLine();
  ln->fEMSType = "LN";
  ln->fEMSLineID = "L12";
  ln->fEMSID = "SEG1";
  TTRLine* cb = b.Line(1, 2, "2", 0, 0.1, 0).LastLine();
  cb->fEMSType = "CB";
  cb->fEMSCBTyp = "BRK";
  cb->fEMSID = "C1";
  TTRLine* other = b.Line(2, 3, "1", 0, 0.1, 0).LastLine();
  other->fEMSType = "ln";
  other->fEMSLineID = "X";
  other->fEMSID = "Y";

  ps.BuildArevaEMSKeyDictionary(nullptr);  // nothing to fill
  ps.BuildArevaEMSKeyDictionary(&dict);
  EXPECT_EQ(Find("un", " suba ", "g1"), gen);
  EXPECT_EQ(Find("POLE", "SUBA", "P"), nullptr);
  EXPECT_EQ(dict.count("pole$$$SUBA$$$P"), 1u);
  EXPECT_EQ(dict.at("pole$$$SUBA$$$P"), lowerPole);
  EXPECT_EQ(Find("LD", "", "L3"), nullptr);  // bus 3 lies in no substation
  EXPECT_EQ(Find("ND", "SUBA", "N1"), bus1);
  EXPECT_EQ(Find("LN", "L12", "", "SEG1"), ln);  // only the given identifiers take part
  EXPECT_EQ(Find("CB", "SUBA", "BRK", "C1"), cb);
  EXPECT_EQ(dict.count("ln$$$X$$$Y"), 0u);  // type strings compare exactly
  EXPECT_EQ(Find("ST", "SUBA"), ps.FindSub(10));
  EXPECT_EQ(Find("ND", "SUBA", "N1", " "), nullptr);  // a blank identifier still adds "$$$"
  EXPECT_EQ(TPowerSystem::FindByArevaEMSKeys(nullptr, "ST", "SUBA", "", "", ""), nullptr);
}

TEST_F(EMSKeysTest, BranchByEMSIDIsTheLastInListOrder) {
  TTRLine* first = b.Line(1, 2, "1", 0, 0.1, 0).LastLine();
  TTRLine* second = b.Line(2, 3, "1", 0, 0.1, 0).LastLine();
  first->fEMSID = "R1";
  second->fEMSID = "R1";
  EXPECT_EQ(ps.FindBranchWithEMSID("R1", auxdatafilterNONE, nullptr), second);
  EXPECT_EQ(ps.FindBranchWithEMSID("r1", auxdatafilterNONE, nullptr), nullptr);
}

}  // namespace
