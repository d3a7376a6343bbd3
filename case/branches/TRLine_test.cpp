#include "case/branches/TRLine.h"

#include <gtest/gtest.h>

#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"

namespace {
BranchLimitArray Limits(std::initializer_list<float> values) {
  BranchLimitArray a{};
  std::size_t i = 0;
  for (float v : values) a[i++] = v;
  return a;
}

std::unique_ptr<TTRLine> NewLine(TTRLine*& chain, const std::string& circuit = " 1", double tap = 1.0,
                                 bool setAsHead = false) {
  return std::make_unique<TTRLine>(nullptr, nullptr, circuit, 0, 1, 2, 0.01, 0.1, 0.02, tap, 0,
                                   Limits({100, 120}), 1, chain, setAsHead);
}
}  // namespace

TEST(TRLineCreate, DefaultsAndNormalisedInputs) {
  TTRLine* chain = nullptr;
  // g is always 0 and a tap of 0 means 1; the circuit keeps two characters.
  TTRLine l(nullptr, nullptr, "ABC", 0, 1, 2, 0.01, 0.1, 0.02, 0.0, 5.0, Limits({1.5f}), 1, chain, false);
  EXPECT_EQ(l.circuit, "AB");
  EXPECT_FLOAT_EQ(l.taprat(), 1.0f);
  EXPECT_EQ(l.g(), 0.0f);
  EXPECT_FLOAT_EQ(l.c(), 0.02f);
  EXPECT_FLOAT_EQ(l.phase, 5.0f);
  EXPECT_EQ(l.pxf, nullptr);
  EXPECT_EQ(l.GEEPC_Section, -1);
  EXPECT_EQ(l.MonEle, 1);
  EXPECT_TRUE(l.FromEndMetered);
  EXPECT_EQ(l.LineByPass(), 1);
  EXPECT_FLOAT_EQ(l.MaxFlowOverAllContingencies, -1.0f);
  EXPECT_EQ(l.BranchDeviceType(), btLine);
  EXPECT_EQ(chain, &l);
}

TEST(TRLineCreate, InsertIntoLinesAppendsAfterTheCursorOrPutsAtHead) {
  TTRLine* cursor = nullptr;
  auto a = NewLine(cursor);
  auto b = NewLine(cursor);
  auto c = NewLine(cursor);
  EXPECT_EQ(a->next, b.get());
  EXPECT_EQ(b->next, c.get());
  EXPECT_EQ(c->prev, b.get());
  TTRLine* head = a.get();
  auto h = NewLine(head, " 2", 1.0, true);
  EXPECT_EQ(h->next, a.get());
  EXPECT_EQ(a->prev, h.get());
  EXPECT_EQ(h->prev, nullptr);
  // Inserting after a middle branch relinks both neighbours.
  TTRLine* mid = a.get();
  auto m = NewLine(mid);
  EXPECT_EQ(a->next, m.get());
  EXPECT_EQ(m->next, b.get());
  EXPECT_EQ(b->prev, m.get());
  // A destroyed branch leaves its neighbours linked to each other.
  m.reset();
  EXPECT_EQ(a->next, b.get());
  EXPECT_EQ(b->prev, a.get());
}

TEST(TRLineImpedance, MinimumsTapSwitchAndDeviceType) {
  TTRLine* chain = nullptr;
  auto l = NewLine(chain);
  l->SetX(0);
  EXPECT_EQ(l->orgx, 0.0f);
  EXPECT_FLOAT_EQ(l->x(), 1e-5f);
  l->SetR(-1e-8);
  EXPECT_FLOAT_EQ(l->r(), 1e-7f);

  // A tap on a plain line makes transformer data but keeps the specified device type.
  l->SetTapRat(1.05);
  ASSERT_NE(l->pxf, nullptr);
  EXPECT_FLOAT_EQ(l->pxf->TapMin(), 0.51f);
  EXPECT_FLOAT_EQ(l->pxf->TapMax(), 1.5f);
  EXPECT_EQ(l->SpecifiedBranchDeviceType(), btLine);
  EXPECT_EQ(l->BranchDeviceType(), btXfrmr);
  l->SetIsXF(false);
  EXPECT_EQ(l->pxf, nullptr);
  EXPECT_FLOAT_EQ(l->taprat(), 1.0f);
  // A transformer type specified on a plain line reads as a line.
  l->SetIsXF(true);
  l->SetIsXF(false);
  EXPECT_EQ(l->SpecifiedBranchDeviceType(), btXfrmr);
  EXPECT_EQ(l->BranchDeviceType(), btLine);
  l->IsSeriesCap = true;
  EXPECT_EQ(l->BranchDeviceType(), btSeriesCap);
  l->IsSeriesCap = false;
  l->SetSpecifiedBranchDeviceType(btBreaker);
  EXPECT_TRUE(l->IsSwitchingDevice());
  EXPECT_TRUE(l->ConsolidateBranch());
  l->fConsolidateBranch = false;
  EXPECT_FALSE(l->ConsolidateBranch());
}

TEST(TRLineImpedance, DeviceTypeTexts) {
  const struct {
    const char* text;
    TBranchDeviceType type;
    bool valid;
  } cases[] = {{" xfmr", btXfrmr, true},  {"t", btXfrmr, true},    {"lo", btLoadBreakDisconnect, true},
               {"Line", btLine, true},   {"L", btLine, true},     {"q", btLine, false},
               {"", btLine, false},      {"breaker", btBreaker, true}, {"g", btGroundDisconnect, true}};
  for (const auto& c : cases) {
    bool valid = !c.valid;
    EXPECT_EQ(TTRLine::DecodeBranchDeviceTypeString(c.text, valid), c.type) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
  EXPECT_EQ(TTRLine::BranchDeviceTypeString(bt3WdgLeg_DONOTUSE), "");
  EXPECT_EQ(TTRLine::BranchDeviceTypeString(btLoadBreakDisconnect), "Load Break Disconnect");
}

TEST(TRLineImpedance, ImpedanceInUseWithBypassAndCorrection) {
  TTRLine* chain = nullptr;
  auto l = NewLine(chain, " 1", 1.05);
  TXFCorrection table(nullptr, 1, "T1");
  table.SetTapAndFactor({0.9f, 1.0f, 1.1f}, {1.2f, 1.0f, 0.8f});
  l->pxf->xftable = &table;
  double r = 0, x = 0;
  l->RXBeingUsed(r, x);
  EXPECT_NEAR(x, 0.1 * 0.9, 1e-6);
  l->RXBeingUsed(r, x, false, true, 0.0);  // a factor of 0 counts as 1
  EXPECT_NEAR(x, 0.1, 1e-6);
  l->SetLineByPass(0);
  l->RXBeingUsed(r, x);
  EXPECT_DOUBLE_EQ(r, 1e-7);
  EXPECT_DOUBLE_EQ(x, 1e-5);
}

TEST(TRLineLimits, SpecifiedAndMostRestrictive) {
  TTRLine* chain = nullptr;
  auto l = NewLine(chain);
  l->SetLim(3, 80);
  l->SetLim(16, 5);  // ignored
  l->SetLim(0, 5);   // ignored
  EXPECT_FLOAT_EQ(l->GetLimSpecified(1), 100);
  EXPECT_FLOAT_EQ(l->GetLimSpecified(3), 80);
  EXPECT_FLOAT_EQ(l->GetLimSpecified(0), 80);
  EXPECT_FLOAT_EQ(l->GetLimSpecified(16), 0);
  EXPECT_FLOAT_EQ(l->MostRestrictiveLimit(), 80);
  BranchLimitArray none{};
  l->SetLimitArray(none);
  EXPECT_FLOAT_EQ(l->MostRestrictiveLimit(), 0);
}

TEST(TRLineRebase, HalvesAdmittancesAndFlowsAndDoublesImpedance) {
  TTRLine* chain = nullptr;
  auto l = NewLine(chain, " 1", 1.05);
  l->SetG(0.004);
  l->SetBreakerPQ(0.5, 0.2);
  l->SetLineShunts(0.01f, 0.2f, "1", true, 1, false);
  l->pxf->magnetB = 0.02f;
  l->ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(l->r(), 0.02f);
  EXPECT_FLOAT_EQ(l->x(), 0.2f);
  EXPECT_FLOAT_EQ(l->orgx, 0.2f);
  EXPECT_FLOAT_EQ(l->g(), 0.002f);
  EXPECT_FLOAT_EQ(l->c(), 0.01f);
  EXPECT_DOUBLE_EQ(l->PRIVATE_FromP, 0.25);
  EXPECT_DOUBLE_EQ(l->PRIVATE_ToQ, -0.1);
  EXPECT_FLOAT_EQ(l->GetLimSpecified(2), 60);
  EXPECT_FLOAT_EQ(l->bf(), 0.1f);
  EXPECT_FLOAT_EQ(l->pxf->magnetB, 0.01f);
}

TEST(TRLineShunts, AddFindUpdateFlipAndClear) {
  TTRLine* chain = nullptr;
  auto l = NewLine(chain);
  EXPECT_FALSE(l->HasLineShunts());
  bool isNew = false;
  TLineShunts* a = l->SetLineShunts(0.01f, 0.2f, "", true, 1, false, isNew);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(a->getID(), "1");  // the first free numeric id at that end
  // An empty id finds the first shunt at that end, which keeps its id.
  EXPECT_EQ(l->SetLineShunts(0.01f, 0.2f, "", true, 1, false), a);
  EXPECT_EQ(a->getID(), "1");
  TLineShunts* b = l->SetLineShunts(0.0f, -0.1f, l->GetNextAvailID(true), true, 0, false);
  EXPECT_EQ(b->getID(), "2");
  EXPECT_EQ(l->GetLineShunt(" b", true), nullptr);
  b->id = "b";
  EXPECT_EQ(l->GetLineShunt(" B ", true), b);  // ids compare trimmed, without letter case
  TLineShunts* c = l->SetLineShunts(0.0f, 0.3f, "1", false, 1, false);
  EXPECT_EQ(l->GetLineShunt("1", false), c);
  EXPECT_EQ(c->TheBus(), l->ptbs);
  // The same id at the same end updates the shunt.
  EXPECT_EQ(l->SetLineShunts(0.02f, 0.25f, "1", true, 1, false, isNew), a);
  EXPECT_FALSE(isNew);
  EXPECT_FLOAT_EQ(a->getB(), 0.25f);
  // Only closed shunts count in the end sums.
  EXPECT_FLOAT_EQ(l->bf(), 0.25f);
  EXPECT_FLOAT_EQ(l->gf(), 0.02f);
  EXPECT_FLOAT_EQ(l->bt(), 0.3f);

  l->FlipLineShuntLists();
  EXPECT_FLOAT_EQ(l->bt(), 0.25f);
  EXPECT_FLOAT_EQ(l->bf(), 0.3f);

  TTRLine* chain2 = nullptr;
  auto copy = NewLine(chain2);
  copy->CloneLineShunts(*l, true, false);
  ASSERT_TRUE(copy->HasLineShunts());
  EXPECT_EQ(copy->LineShuntList->size(), 1u);
  EXPECT_EQ(copy->LineShuntList->front()->theLine, copy.get());

  // A zero shunt removes the one with its id.
  EXPECT_EQ(l->SetLineShunts(0, 0, "b", false, 1, false), nullptr);
  EXPECT_EQ(l->LineShuntList->size(), 2u);
  l->ClearLineShunts(true, false);
  EXPECT_EQ(l->LineShuntList->size(), 1u);
  l->ClearLineShunts(false, true);
  EXPECT_FALSE(l->HasLineShunts());  // an emptied list is freed
}

TEST(TRLineAssign, CopiesDataAndItsOwnTransformerButNotBuses) {
  TTRLine* chain = nullptr;
  auto src = NewLine(chain, " 7", 1.05);
  src->pxf->SetTapMax(1.2);
  src->SetLineShunts(0.01f, 0.2f, "1", false, 1, false);
  src->MonEle = -3;
  src->fStatus = 0;
  TTRLine* chain2 = nullptr;
  auto dst = NewLine(chain2);
  dst->Assign(*src);
  EXPECT_EQ(dst->circuit, " 7");
  EXPECT_EQ(dst->fStatus, 0);
  EXPECT_EQ(dst->MonEle, -3);
  ASSERT_NE(dst->pxf, nullptr);
  EXPECT_NE(dst->pxf.get(), src->pxf.get());
  EXPECT_EQ(dst->pxf->TheLine, dst.get());
  EXPECT_FLOAT_EQ(dst->pxf->TapMax(), 1.2f);
  EXPECT_FLOAT_EQ(dst->taprat(), 1.05f);
  EXPECT_FLOAT_EQ(dst->bt(), 0.2f);
  EXPECT_EQ(dst->ybsf, nullptr);
}

TEST(TRLineIdentity, CircuitsAndFlagBits) {
  TTRLine* chain = nullptr;
  auto l = NewLine(chain, "a ");
  EXPECT_TRUE(l->CircuitsIdentical(" A"));
  EXPECT_FALSE(l->CircuitsIdentical("B"));
  l->StatusJustChangedSet(true);
  l->NormallyOpenSet(true);
  EXPECT_EQ(l->TTRLine_BooByte, (1 << 3) | (1 << 5));
  l->StatusJustChangedSet(false);
  EXPECT_FALSE(l->StatusJustChanged());
  l->IncrementalTPPreventConsolidationClosedBreakerSet(true);
  EXPECT_EQ(l->TTRLine_TPBooByte, 0x80);
  for (int check : {0, 8, 9, 14}) EXPECT_EQ(l->BranchMeetsSpecialFilterByBusLoc(check), 1) << check;
  for (int check : {1, 2, 5, 10}) EXPECT_EQ(l->BranchMeetsSpecialFilterByBusLoc(check), 0) << check;
}

TEST(TRLineStatus, ChangeStatusMarksYBusAndGoesThroughAnEnabledMultiSectionLine) {
  TTRLine* chain = nullptr;
  auto a = NewLine(chain);
  auto b = NewLine(chain);
  TYBusStorage ybus;
  ybus.YBusBuilt = true;
  EXPECT_FALSE(a->ChangeStatus(ybus, 1));  // already closed
  EXPECT_TRUE(ybus.YBusBuilt);

  TMSLine ms(nullptr, "MS", "1", nullptr);
  ms.nsections = 1;
  ms.SetTheLines(1, a.get());
  ms.SetTheLines(2, b.get());
  a->TheMSLine = b->TheMSLine = &ms;
  EXPECT_TRUE(a->ChangeStatus(ybus, 0));
  EXPECT_TRUE(a->FullyOpen());
  EXPECT_TRUE(b->FullyOpen());
  EXPECT_TRUE(a->StatusJustChanged());
  EXPECT_EQ(ms.getStatus(), 0);
  // Ignoring the multi-section line changes only the section.
  EXPECT_TRUE(a->ChangeStatus(ybus, 1, true));
  EXPECT_EQ(ms.getStatus(), 2);
  ms.Enabled = false;
  EXPECT_TRUE(b->ChangeStatus(ybus, 1));
  EXPECT_EQ(ms.getStatus(), 1);
}

TEST(TRLineDummyGroup, GroupStatusExtraImpedanceAndListCreation) {
  TTRLine* chain = nullptr;
  auto master = NewLine(chain);
  auto fromDummy = NewLine(chain, " 2");
  auto toDummy = NewLine(chain, " 3");
  EXPECT_FALSE(master->IsDummyLine());
  TTRLine::AddDummyLine(master->DummyLinesFrom, fromDummy.get());  // no list yet: created
  ASSERT_TRUE(master->DummyLinesFrom);
  EXPECT_EQ(master->DummyLinesFrom->size(), 1u);
  TTRLine::AddDummyLine(master->DummyLinesTo, toDummy.get());
  fromDummy->DummyMasterLine = toDummy->DummyMasterLine = master.get();
  EXPECT_TRUE(fromDummy->IsDummyLine());

  double r = 0, x = 0;
  master->dgExtraRX(r, x);
  EXPECT_NEAR(r, 0.02, 1e-6);
  EXPECT_NEAR(x, 0.2, 1e-6);
  EXPECT_NEAR(master->XBeingUsed(true), 0.3, 1e-6);
  EXPECT_NEAR(master->XBeingUsed(false), 0.1, 1e-6);

  struct Case {
    bool fromOpen, toOpen;
    int status;
  };
  for (const Case c : {Case{false, false, 1}, Case{true, false, 3}, Case{false, true, 2}, Case{true, true, 0}}) {
    c.fromOpen ? fromDummy->SetFullyOpen() : fromDummy->SetFullyClosed();
    c.toOpen ? toDummy->SetFullyOpen() : toDummy->SetFullyClosed();
    EXPECT_EQ(master->dgFromEndOpen(), c.fromOpen);
    EXPECT_EQ(master->dgToEndOpen(), c.toOpen);
    EXPECT_EQ(master->dgStatus(), c.status) << c.fromOpen << c.toOpen;
  }
  master->SetFullyOpen();  // an open master keeps its own status
  EXPECT_EQ(master->dgStatus(), 0);
  fromDummy->SetFullyClosed();
  EXPECT_EQ(master->dgStatus(), 0);
  // A branch without dummy lines: no open end, no extra impedance.
  EXPECT_FALSE(fromDummy->dgFromEndOpen());
  fromDummy->dgExtraRX(r, x);
  EXPECT_EQ(r + x, 0.0);
}
