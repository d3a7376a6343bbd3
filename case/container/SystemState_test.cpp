// Whole-case snapshots: what a restore gives back, what it removes, the status comparison,
// the counts, and the stored states the container keeps around a solution.
#include "case/container/SystemState.h"

#include <gtest/gtest.h>

#include <memory>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "platform/UiServices.h"
#include "testing/KsTestFolder.h"

namespace {

class SystemStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    saved_ = TTavSolutionDefaults::Live;
    TTavSolutionOptions::setAllowMultIslands(true);
    // 1 - 2 - 3 in a row and 1 - 3 directly; generator at 1 (slack), loads at 2 and 3, a
    // transformer 2 - 3, a shunt at 3; buses 1, 2 in area 1 and 3 in area 2.
    b.Bus(1, "", 138, 1).Bus(2, "", 138, 1).Bus(3, "", 138, 2);
    b.Gen(1, "1", 100, 300).Load(2, "1", 60, 10).Load(3, "1", 40, 5).Shunt(3, "1", 20);
    b.Line(1, 2, "1", 0.01, 0.1, 0.02).Line(1, 3, "1", 0.01, 0.1, 0.02);
    b.Transformer(2, 3, "1", 0.001, 0.05, 1.02);
    ps.PSFindBus(1)->fMyCat = 3;
    ps.OrgSlackBusList.push_back(ps.PSFindBus(1));
    ps.SetBusTopology();
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }

  TTRLine* L(std::int32_t a, std::int32_t c) { return ps.FindLineFast(a, c, "1"); }
  std::unique_ptr<TSystemState> Snapshot() {
    auto s = std::make_unique<TSystemState>(ps, true);
    s->StoreStates(false);
    return s;
  }

  TTavSolutionDefaults saved_;
  TPowerSystem ps{"snapshot"};
  TCaseBuilder b{ps};
};

TEST_F(SystemStateTest, RestoreGivesBackBranchesTapsRatingsAndFlowsAndRederivesIslands) {
  L(1, 3)->PRIVATE_FromP = 0.25;
  auto s = Snapshot();
  ASSERT_EQ(ps.PSFindBus(3)->pIsland, ps.PSFindBus(1)->pIsland);

  // Cut bus 3 off: the topology then gives it no viable island.
  L(1, 3)->ChangeStatus(ps.YBus, 0);
  L(2, 3)->ChangeStatus(ps.YBus, 0);
  L(2, 3)->SetTapRat(1.05);
  L(2, 3)->pxf->reghigh = 1.2f;
  L(1, 3)->SetLim(2, 77);
  L(1, 3)->PRIVATE_FromP = 0.9;
  ps.SetBusTopology();
  ASSERT_NE(BusIslandCode(*ps.PSFindBus(3)), BusIslandCode(*ps.PSFindBus(1)));

  s->RestoreStates(false, false, false, false);
  EXPECT_EQ(L(1, 3)->getStatus(), 1);
  EXPECT_EQ(L(2, 3)->getStatus(), 1);
  EXPECT_FLOAT_EQ(L(2, 3)->taprat(), 1.02f);
  EXPECT_FLOAT_EQ(L(2, 3)->pxf->reghigh, s->HdLineState[2].reghigh);
  EXPECT_FLOAT_EQ(L(1, 3)->GetLimArray()[1], s->HdLineState[1].lim[1]);
  EXPECT_DOUBLE_EQ(L(1, 3)->PRIVATE_FromP, 0.25);
  // The island codes differed, so the topology was derived again.
  EXPECT_EQ(BusIslandCode(*ps.PSFindBus(3)), BusIslandCode(*ps.PSFindBus(1)));
  EXPECT_FALSE(s->PresentStateHasAtLeastOneStatusDifferent());
}

TEST_F(SystemStateTest, LoadsMadeByAContingencyGoOnlyWhenAsked) {
  auto s = Snapshot();
  for (bool remove : {false, true}) {
    b.Load(2, "9", 5, 1);
    b.LastLoad()->CreatedByCTG_CanBeDeletedDuringSystemRestore = true;
    s->RestoreStates(false, false, false, remove);
    EXPECT_EQ(ps.FindLoadByBusNum(2, "9") != nullptr, !remove) << remove;
  }
  ASSERT_NE(ps.FindLoadByBusNum(2, "1"), nullptr);  // the loads of the snapshot stay
}

TEST_F(SystemStateTest, TransactionsMadeLaterGoAndEarlierOnesComeBack) {
  TArea* a1 = ps.FindArea(1);
  TArea* a2 = ps.FindArea(2);
  TStudyTrans* kept = a1->AddStudyTrans(a2, 0.5f, "A", false, nullptr);
  ASSERT_NE(kept, nullptr);
  auto s = Snapshot();
  kept->fMW = 0.9f;
  kept->fEnabled = false;
  ASSERT_NE(a1->AddStudyTrans(a2, 0.2f, "B", false, nullptr), nullptr);
  ASSERT_NE(a2->AddStudyTrans(a1, 0.1f, "C", false, nullptr), nullptr);
  s->RestoreStates(false, false, false, false);
  EXPECT_EQ(ps.FindStudyTrans(a1, a2, "B"), nullptr);
  EXPECT_EQ(ps.FindStudyTrans(a2, a1, "C"), nullptr);
  ASSERT_EQ(ps.FindStudyTrans(a1, a2, "A"), kept);
  EXPECT_FLOAT_EQ(kept->fMW, 0.5f);
  EXPECT_TRUE(kept->fEnabled);
  EXPECT_EQ(ps.FindStudyTransByNum(1, 99, "A"), nullptr);
}

TEST_F(SystemStateTest, CapabilityCurvesAndRegulatedBusesComeBack) {
  TGen* g = ps.FindGen(1, "1");
  g->CapabilityCurveAddPoint(0, -0.5f, 0.5f);
  g->CapabilityCurveAddPoint(1, -0.3f, 0.3f);
  auto withCurve = Snapshot();
  g->DestroyCapabilityCurve();
  g->SetRegBusSpecified(ps.PSFindBus(2));
  withCurve->RestoreStates(false, false, false, false);
  ASSERT_TRUE(g->VarLim);
  EXPECT_EQ(g->VarLim->Count(), 2);
  EXPECT_EQ(g->RegBusSpecified(), ps.PSFindBus(1));

  g->DestroyCapabilityCurve();
  auto without = Snapshot();
  g->CapabilityCurveAddPoint(0, -0.5f, 0.5f);
  without->RestoreStates(false, false, false, false);
  EXPECT_TRUE(!g->VarLim || g->VarLim->Count() == 0);
}

TEST_F(SystemStateTest, StatusComparisonSeesDevicesAndBranchesButNotBuses) {
  auto s = Snapshot();
  EXPECT_FALSE(s->PresentStateHasAtLeastOneStatusDifferent());
  ps.PSFindBus(2)->fstatus = 0;
  EXPECT_FALSE(s->PresentStateHasAtLeastOneStatusDifferent());
  s->RestoreStatesOnlyStatuses();
  EXPECT_EQ(ps.PSFindBus(2)->fstatus, 1);

  struct TCase {
    const char* what;
    void (*change)(TPowerSystem&, std::uint8_t);
  };
  const TCase cases[] = {
      {"shunt", [](TPowerSystem& p, std::uint8_t v) { p.findSwitchedShunt(3, "1", true)->fstatus = v; }},
      {"load", [](TPowerSystem& p, std::uint8_t v) { p.FindLoadByBusNum(2, "1")->fstatus = v; }},
      {"distributed generation",
       [](TPowerSystem& p, std::uint8_t v) { p.FindLoadByBusNum(3, "1")->fDistStatus = v; }},
      {"generator", [](TPowerSystem& p, std::uint8_t v) { p.FindGen(1, "1")->fGstatus = v; }},
      {"branch", [](TPowerSystem& p, std::uint8_t v) { p.FindLineFast(1, 2, "1")->ChangeStatus(p.YBus, v); }},
  };
  for (const TCase& c : cases) {
    c.change(ps, 0);
    EXPECT_TRUE(s->PresentStateHasAtLeastOneStatusDifferent()) << c.what;
    s->RestoreStatesOnlyStatuses();
    EXPECT_FALSE(s->PresentStateHasAtLeastOneStatusDifferent()) << c.what;
  }
}

TEST_F(SystemStateTest, CountsFollowTheCaseAtCreation) {
  auto s = Snapshot();
  const TSystemStateCounts c = s->CountStatesByKind();
  EXPECT_EQ(c.Buses, 3);
  EXPECT_EQ(c.Gens, 1);
  EXPECT_EQ(c.Lines, 3);
  EXPECT_EQ(c.Loads, 2);
  EXPECT_EQ(c.Shunts, 1);
  EXPECT_EQ(c.Areas, 2);
  EXPECT_EQ(c.LimitSets, 1);
  b.Load(3, "2", 1, 0).Shunt(2, "1", 5);
  TSystemState again(ps, true);
  EXPECT_EQ(again.TotalNumberOfStates(), s->TotalNumberOfStates() + 2);
}

TEST_F(SystemStateTest, ControlOptionsAndSolutionOptionsComeBack) {
  TGen* g = ps.FindGen(1, "1");
  g->Setagcable(true);
  L(2, 3)->pxf->SetLocalControlMode(xflcmYesPowerFlow);
  auto s = Snapshot();
  g->Setagcable(false);
  g->SetMaxMW(9);
  L(2, 3)->pxf->SetLocalControlMode(xflcmNone);
  std::string msg;
  const float minS = static_cast<float>(TTavSolutionOptions::getMinVoltSLoad());
  TTavSolutionOptions::setMinVoltSLoad(minS + 0.05, msg);
  s->RestoreStatesControlOptions();
  EXPECT_TRUE(g->agcable());
  EXPECT_FLOAT_EQ(g->MaxMW(), s->HdGenState[0].maxMW);
  EXPECT_EQ(L(2, 3)->pxf->fLocalControlMode, xflcmYesPowerFlow);
  s->RestoreStates(false, false, false, false);
  EXPECT_FLOAT_EQ(static_cast<float>(TTavSolutionOptions::getMinVoltSLoad()), minS);
}

TEST_F(SystemStateTest, OPFReserveSnapshotPutsOffersBack) {
  TGen* g = ps.FindGen(1, "1");
  TOPFSystemState s(ps);
  s.StoreStates();
  g->OPFReserveMarketBid = std::make_unique<TOPFReserveMarketBid>();
  g->SetMaxMW(5);
  s.RestoreStates();
  EXPECT_EQ(g->OPFReserveMarketBid, nullptr);
  EXPECT_FLOAT_EQ(g->MaxMW(), s.OPFGenStates[0].MaxMW);
}

// ---- Stored states of the container

TEST_F(SystemStateTest, UndoStatesFollowTheOptionsAndTheSolution) {
  TTavSolutionOptions::setDisableRestoreState(true);
  ps.SetOrDestroyLastState(true);
  EXPECT_FALSE(ps.CheckIfLastStateExistsAndRemoveIfNecessary());
  TTavSolutionOptions::setDisableRestoreState(false);
  TTavSolutionOptions::setDisableRestoreSolution(false);
  ps.SetOrDestroyLastState(true);
  ASSERT_TRUE(ps.CheckIfLastStateExistsAndRemoveIfNecessary());

  ps.error = 3;  // a failed solution changes nothing
  ps.SetLastSolution();
  EXPECT_NE(ps.lastState, nullptr);
  EXPECT_EQ(ps.LastSolution, nullptr);

  ps.error = 0;
  ps.SetLastSolution();
  EXPECT_EQ(ps.lastState, nullptr);
  EXPECT_TRUE(ps.CheckIfLastSolutionExistsAndRemoveIfNecessary());
  TTavSolutionOptions::setDisableRestoreSolution(true);
  EXPECT_FALSE(ps.CheckIfLastSolutionExistsAndRemoveIfNecessary());
}

TEST_F(SystemStateTest, GuardsKeepStatesAndDeletingAnElementDropsThem) {
  ps.SetOrDestroyLastState(true);
  ps.CTGStoreBaseCase();
  ps.GlobalSystemStatesCannotBeDestroyed = gsstAll;
  ps.DestroyGlobalSystemStates();
  EXPECT_NE(ps.lastState, nullptr);
  ps.GlobalSystemStatesCannotBeDestroyed = gsstATCInitial;
  ps.DestroyGlobalSystemStates();
  EXPECT_EQ(ps.lastState, nullptr);
  EXPECT_EQ(ps.BaseCaseState, nullptr);
  ps.GlobalSystemStatesCannotBeDestroyed = gsstNone;

  // A snapshot would follow the freed load: the stored states go with it.
  ps.CTGStoreBaseCase();
  TBusLoad* load = ps.FindLoadByBusNum(2, "1");
  ASSERT_TRUE(ps.DeleteObject(*load));
  EXPECT_EQ(ps.BaseCaseState, nullptr);
  std::string err;
  ps.TavAutoStoreCase();
  ASSERT_TRUE(ps.DeleteObject(*ps.PSFindBus(3)));
  EXPECT_FALSE(ps.TavAutoStateHasBeenStored());
  EXPECT_TRUE(ps.TavAutoRestoreCase(err));
}

TEST_F(SystemStateTest, SubstationStatesAreDroppedAndRebuilt) {
  ps.CTGStoreBaseCase();
  auto* base = dynamic_cast<TSystemState*>(ps.BaseCaseState.get());
  ASSERT_NE(base, nullptr);
  const std::size_t before = base->HdSubstationState.size();
  ps.AddSub(nullptr, 5, "FIVE", "5");
  ps.DestroyGlobalSystemStatesJustSubs();
  EXPECT_TRUE(base->HdSubstationState.empty());
  ps.CreateAndStoreGlobalSystemStatesJustSubs();
  EXPECT_EQ(base->HdSubstationState.size(), before + 1);
}

// ---- The state file

class SystemStateFileTest : public SystemStateTest {
 protected:
  TTestFolder dir;
  // The file's bytes with the int32 at an offset replaced.
  void Patch(const std::string& file, std::int64_t offset, std::int32_t value) {
    TMemoryStream ms;
    ms.LoadFromFile(file);
    ms.SetPosition(offset);
    ms.WriteValue(value);
    ms.SaveToFile(file);
  }
};

TEST_F(SystemStateFileTest, WrittenAndReadBackRestoresTheCase) {
  TGen* g = ps.FindGen(1, "1");
  g->CapabilityCurveAddPoint(0, -0.5f, 0.5f);
  g->CapabilityCurveAddPoint(1, -0.4f, 0.45f);
  g->CapabilityCurveAddPoint(2, -0.3f, 0.35f);
  L(2, 3)->SetLim(1, 150);
  auto s = Snapshot();
  std::string name = dir.File("state");
  s->WriteToStream(name);
  EXPECT_EQ(name, dir.File("state.bin"));
  ASSERT_TRUE(FileExists(name));
  std::string dotted = dir.File("state.dat");
  s->WriteToStream(dotted);
  EXPECT_EQ(dotted, dir.File("state.dat"));

  L(1, 2)->ChangeStatus(ps.YBus, 0);
  L(2, 3)->SetTapRat(1.07);
  L(2, 3)->SetLim(1, 99);  // not in the file: the read snapshot keeps it as it is now
  ps.FindLoadByBusNum(2, "1")->fsmw = 2;
  g->DestroyCapabilityCurve();
  auto loaded = TSystemState::Load(ps, name);
  ASSERT_NE(loaded, nullptr);
  loaded->RestoreStates(false, false, false, false);
  EXPECT_EQ(L(1, 2)->getStatus(), 1);
  EXPECT_FLOAT_EQ(L(2, 3)->taprat(), 1.02f);
  EXPECT_FLOAT_EQ(L(2, 3)->GetLimArray()[0], 99);
  EXPECT_FLOAT_EQ(ps.FindLoadByBusNum(2, "1")->fsmw, 0.6f);
  ASSERT_TRUE(g->VarLim);
  ASSERT_EQ(g->VarLim->Count(), 3);
  EXPECT_FLOAT_EQ(g->VarLim->Item(1)->fminvar, -0.4f);
  EXPECT_FLOAT_EQ(g->VarLim->Item(1)->fmaxvar, 0.45f);
}

TEST_F(SystemStateFileTest, ForeignNewerAndMissingFilesGiveNoSnapshot) {
  ClearAutomationMessages();
  EXPECT_EQ(TSystemState::Load(ps, dir.File("none.bin")), nullptr);
  auto s = Snapshot();
  std::string name = dir.File("a.bin");
  s->WriteToStream(name);
  Patch(name, 0, 16000);
  EXPECT_EQ(TSystemState::Load(ps, name), nullptr);
  Patch(name, 0, 15000);
  Patch(name, 4, 22);
  EXPECT_EQ(TSystemState::Load(ps, name), nullptr);
  EXPECT_EQ(GetAutomationMessages().size(), 3u);
  Patch(name, 4, 9);  // an old file: the sections it has are read
  EXPECT_NE(TSystemState::Load(ps, name), nullptr);
}

TEST_F(SystemStateFileTest, AMissingBusIsSkippedAndACutFileKeepsWhatCameBefore) {
  auto s = Snapshot();
  std::string name = dir.File("b.bin");
  s->WriteToStream(name);
  TPowerSystem copy{"copy"};
  TCaseBuilder cb{copy};
  cb.Bus(1, "", 138, 1).Bus(2, "", 138, 1);
  cb.Load(2, "1", 10, 1).Line(1, 2, "1", 0.01, 0.1, 0.02);
  auto loaded = TSystemState::Load(copy, name);
  ASSERT_NE(loaded, nullptr);
  loaded->RestoreStates(false, false, false, false);
  EXPECT_FLOAT_EQ(copy.FindLoadByBusNum(2, "1")->fsmw, 0.6f);

  // Every cut of the file reads cleanly.
  TMemoryStream whole;
  whole.LoadFromFile(name);
  for (std::int64_t cut = 8; cut < whole.Size(); cut += 7) {
    TMemoryStream part;
    part.WriteBuffer(whole.Memory(), cut);
    const std::string cutName = dir.File("cut.bin");
    part.SaveToFile(cutName);
    EXPECT_NE(TSystemState::Load(ps, cutName), nullptr) << cut;
  }
}

}  // namespace
