// Editing moves of generators, loads, shunts and branches between buses, with their questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/branches/BusShuntWrapper.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {

// Records every question and gives a chosen answer.
class TAnswering : public IUiServices {
 public:
  TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType, TMsgDlgButtons buttons, int, TModalResult,
                                 bool) override {
    questions.push_back(msg);
    lastButtons = buttons;
    return answer;
  }
  void AddToMessageLogWithColors(const std::string& text, TColor, TColor, bool) override { log.push_back(text); }
  std::string GetVersionText(bool) override { return {}; }
  bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
    return false;
  }
  TModalResult answer = mrYes;
  TMsgDlgButtons lastButtons = 0;
  std::vector<std::string> questions, log;
};

class DeviceMovesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override { SetUiServices(&ui); }
  void TearDown() override { SetUiServices(nullptr); }
  TAnswering ui;
  TPowerSystem ps{"moves"};
  TCaseBuilder b{ps};
  int button = 0;
};

TEST_F(DeviceMovesTest, GeneratorsKeepAFreeIDAndTakeTheNextOneOtherwise) {
  b.Bus(1).Bus(2).Bus(3).Gen(1, "1", 30, 100).Gen(1, "2", 20, 100).Gen(2, "1", 10, 100);
  TGen* g = ps.FindGen(1, "1");
  ASSERT_TRUE(ps.MoveGenRecord(ps.Bus(3), g, true, true, button));
  EXPECT_EQ(button, mrYes);
  EXPECT_EQ(g->TheBus, ps.Bus(3));
  EXPECT_EQ(ps.FindGen(3, "1"), g);
  EXPECT_EQ(ui.questions.back().find("already exists"), std::string::npos);
  EXPECT_TRUE(ui.lastButtons & mbNoToAll);
  TGen* g2 = ps.FindGen(1, "2");
  ui.answer = mrNo;
  EXPECT_FALSE(ps.MoveGenRecord(ps.Bus(2), g2, true, false, button));
  EXPECT_EQ(button, mrNo);
  EXPECT_EQ(g2->TheBus, ps.Bus(1));
  EXPECT_FALSE(ui.lastButtons & mbNoToAll);
  ui.answer = mrYes;
  ASSERT_TRUE(ps.MoveGenRecord(ps.Bus(3), g2, true, false, button));
  EXPECT_EQ(ps.FindGen(3, "2"), g2);
  // ID "1" is taken at bus 3 now: the mover from bus 2 takes the next after the greatest.
  TGen* g3 = ps.FindGen(2, "1");
  ASSERT_TRUE(ps.MoveGenRecord(ps.Bus(3), g3, true, false, button));
  EXPECT_NE(ui.questions.back().find("ID will be changed to"), std::string::npos) << ui.questions.back();
  EXPECT_EQ(g3->TheBus, ps.Bus(3));
  EXPECT_EQ(Trim(g3->fID), "3");
  EXPECT_EQ(ps.FindGen(3, g3->fID), g3);
  EXPECT_TRUE(ps.RebuildOrgSystemState);
  // Not to its own bus, nor without a bus; no question without a prompt.
  const std::size_t asked = ui.questions.size();
  EXPECT_FALSE(ps.MoveGenRecord(ps.Bus(3), g3, false, false, button));
  EXPECT_FALSE(ps.MoveGenRecord(nullptr, g3, false, false, button));
  EXPECT_EQ(ui.questions.size(), asked);
}

TEST_F(DeviceMovesTest, APercentageOfAGeneratorBecomesANewUnit) {
  b.Bus(1).Bus(2).Gen(1, "7", 40, 100).Gen(2, "1", 10, 100);
  TGen* g = ps.FindGen(1, "7");
  g->mvr = 0.2f;
  ps.moveGenRecord(ps.Bus(2), g, 25, true, false, button);
  EXPECT_NE(ui.questions.back().find("25.00% of generator"), std::string::npos) << ui.questions.back();
  EXPECT_NEAR(g->MWRef, 0.3, 1e-6);
  EXPECT_NEAR(g->mvr, 0.15, 1e-6);
  // Its ID is free at bus 2, so the new unit counts from "1 ": the next after the greatest.
  TGen* added = nullptr;
  for (TGen* other : *ps.Bus(2)->gens)
    if (other != ps.FindGen(2, "1")) added = other;
  ASSERT_NE(added, nullptr);
  EXPECT_NEAR(added->MWRef, 0.1, 1e-6);
  EXPECT_NEAR(added->mvr, 0.05, 1e-6);
  EXPECT_EQ(Trim(added->fID), "2");
  EXPECT_EQ(ps.lvgen(), 3);
  ps.moveGenRecord(ps.Bus(2), g, 0, false, false, button);
  EXPECT_EQ(ps.lvgen(), 3);
}

TEST_F(DeviceMovesTest, LoadsMoveWholeOrByPercentOfTheWholeBus) {
  b.Bus(1).Bus(2).Bus(3).Load(1, "1", 40, 20).Load(1, "2", 10, 0).Load(2, "5", 1, 0);
  TBusLoad* l1 = ps.Bus(1)->BLFind("1");
  TBusLoad* l2 = ps.Bus(1)->BLFind("2");
  ps.moveLoadRecord(ps.Bus(3), l1, 50, true, false, button);
  EXPECT_EQ(ui.questions.back().find('%'), std::string::npos);
  EXPECT_NEAR(l1->fsmw, 0.2, 1e-6);
  EXPECT_NEAR(l2->fsmw, 0.05, 1e-6);
  ASSERT_NE(ps.Bus(3)->BusLoad, nullptr);
  EXPECT_NEAR(ps.Bus(3)->BusLoad->fsmw, 0.25, 1e-6);
  EXPECT_NEAR(ps.Bus(3)->BusLoad->fsmvr, 0.1, 1e-6);
  // A bus with loads gives the mover the next ID after its greatest, even when its own is free.
  ASSERT_TRUE(ps.MoveLoadRecord(ps.Bus(2), l2, true, false, button));
  EXPECT_EQ(ui.questions.back().find("already exists"), std::string::npos);
  EXPECT_EQ(l2->TheBus, ps.Bus(2));
  EXPECT_EQ(ps.Bus(2)->BLFind(l2->fID), l2);
  EXPECT_EQ(Trim(l2->fID), "6");
  EXPECT_EQ(ps.Bus(1)->BLFind("2"), nullptr);
  // An empty bus keeps the ID.
  ASSERT_TRUE(ps.MoveLoadRecord(ps.Bus(3), l1, false, false, button));
  EXPECT_EQ(l1->TheBus, ps.Bus(3));
  EXPECT_EQ(ps.Bus(1)->BusLoad, nullptr);
}

TEST_F(DeviceMovesTest, ShuntPercentageMovesAndTheirRefusals) {
  b.Bus(1).Bus(2).Shunt(1, "1", 60);
  TSwitchedSHunt* s = ps.Bus(1)->GetSwitchedShuntAtPos(0);
  s->fnblocks = 1;
  s->blocks[1] = 10;
  s->steps[1] = 6;
  std::string why;
  struct Row {
    TBus* to;
    TSwitchedSHunt* shunt;
    double pct;
    std::uint8_t mode;
    const char* reason;
  } rows[] = {
      {nullptr, s, 50, 1, "Cannot move a shunt to a non-existing bus."},
      {ps.Bus(2), nullptr, 50, 1, "The shunt does not exist."},
      {ps.Bus(1), s, 50, 1, "Cannot move a shunt to its current terminal bus."},
      {ps.Bus(2), s, 0, 1, "Since the specified percentage of the shunt to move is 0, no part of the shunt was moved."},
      {ps.Bus(2), s, 50, 0, "The shunt is fixed and cannot be changed by a percentage amount."},
      {ps.Bus(2), s, 50, 3, "The shunt is fixed and cannot be changed by a percentage amount."},
  };
  for (const Row& r : rows) {
    s->PRIVATE_ConMode = r.mode;
    EXPECT_FALSE(ps.moveSShuntRecord(r.to, r.shunt, r.pct, false, why, false, button));
    EXPECT_EQ(why, r.reason);
  }
  s->PRIVATE_ConMode = 1;
  const float before = s->PRIVATE_NomValue;
  ASSERT_TRUE(ps.moveSShuntRecord(ps.Bus(2), s, 50, true, why, false, button));
  EXPECT_TRUE(why.empty());
  ASSERT_EQ(ps.Bus(2)->NumSwitchedShunts(), 1);
  EXPECT_NEAR(s->PRIVATE_NomValue, before / 2, 1e-4);
  EXPECT_NEAR(ps.Bus(2)->GetSwitchedShuntAtPos(0)->PRIVATE_NomValue, before / 2, 1e-4);
  // A share off the shunt's steps: the target takes what the source gave, nothing is lost.
  ASSERT_TRUE(ps.moveSShuntRecord(ps.Bus(2), s, 25, false, why, false, button));
  double total = s->PRIVATE_NomValue;
  for (int k = 0; k < ps.Bus(2)->NumSwitchedShunts(); ++k) total += ps.Bus(2)->GetSwitchedShuntAtPos(k)->PRIVATE_NomValue;
  EXPECT_NEAR(total, before, 1e-4);
  // The whole shunt moves with its ID when the target has none of that ID.
  b.Bus(3);
  ASSERT_TRUE(ps.MoveSShuntRecord(ps.Bus(3), s, false, false, button));
  EXPECT_EQ(s->TheBus, ps.Bus(3));
  EXPECT_EQ(ps.Bus(1)->NumSwitchedShunts(), 0);
  EXPECT_EQ(ps.Bus(3)->NumSwitchedShunts(), 1);
}

TEST_F(DeviceMovesTest, BusShuntsMoveByPercent) {
  b.Bus(1).Bus(2);
  ps.Bus(1)->fg = 0.2f;
  ps.Bus(1)->fbcap = 0.4f;
  ps.Bus(2)->fbcap = 0.1f;
  TBusShuntWrapper wrap(ps.Bus(1), 0.2f, 0.4f);
  ASSERT_TRUE(ps.moveBusShunt(ps.Bus(2), &wrap, 50, true));
  EXPECT_NEAR(ps.Bus(1)->fbcap, 0.2, 1e-6);
  EXPECT_NEAR(ps.Bus(2)->fbcap, 0.3, 1e-6);
  EXPECT_NEAR(ps.Bus(2)->fg, 0.1, 1e-6);
  ASSERT_TRUE(ps.moveBusShuntElements(ps.Bus(1), ps.Bus(2), 25, false));
  EXPECT_NEAR(ps.Bus(1)->fbcap, 0.15, 1e-6);
  EXPECT_NEAR(ps.Bus(2)->fbcap, 0.05, 1e-6);  // replaced, not added
  EXPECT_FALSE(ps.moveBusShunt(ps.Bus(1), &wrap, 50, false));
}

TEST_F(DeviceMovesTest, BranchTerminalsMoveKeepingTheEndThatStays) {
  b.Bus(1).Bus(2).Bus(3).Line(1, 2, "1", 0, 0.1, 0);
  TTRLine* line = b.LastLine();
  std::string circuit = "1";
  ASSERT_TRUE(ps.MoveLineRecord(line, ps.Bus(2), ps.Bus(3), circuit, true, false, button));
  EXPECT_EQ(line->pfbs, ps.Bus(3));  // bus 2 stays at the to end
  EXPECT_EQ(line->ptbs, ps.Bus(2));
  ASSERT_TRUE(ps.MoveLineRecord(line, ps.Bus(2), ps.Bus(3), circuit, false, false, button));
  EXPECT_EQ(line->pfbs, ps.Bus(2));  // both ends change: reversed as asked
  EXPECT_EQ(line->ptbs, ps.Bus(3));
  // Both terminals on one bus: logged, nothing changes.
  EXPECT_FALSE(ps.MoveLineRecord(line, ps.Bus(1), ps.Bus(1), circuit, false, false, button));
  ASSERT_FALSE(ui.log.empty());
  EXPECT_NE(ui.log.back().find('1'), std::string::npos);
  EXPECT_EQ(line->pfbs, ps.Bus(2));
  ui.answer = mrNo;
  EXPECT_FALSE(ps.MoveLineRecord(line, ps.Bus(1), ps.Bus(3), circuit, true, true, button));
  EXPECT_EQ(button, mrNo);
  EXPECT_EQ(line->pfbs, ps.Bus(2));
  // The branch sits in its new buses' connection lists only.
  auto connected = [&](TBus* bus) {
    for (const TConnection* c = bus->conhd; c; c = c->next)
      if (c->TheLine() == line) return true;
    return false;
  };
  EXPECT_FALSE(connected(ps.Bus(1)));
  EXPECT_TRUE(connected(ps.Bus(2)));
  EXPECT_TRUE(connected(ps.Bus(3)));
}

}  // namespace
