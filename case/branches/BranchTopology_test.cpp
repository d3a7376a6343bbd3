// Branch status in outputs, parallel branches, filter categories, the flow report line, groups
// and names, field enablement, display filters, sorting, status-branch shunts, and the stored
// analysis results (PTDF, MW-mile, PV/QV tracking, GIC, D-FACTS).
#include <gtest/gtest.h>

#include <cmath>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/LimitSet.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SimulationOptions.h"

namespace {
struct TTopology : ::testing::Test {
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("topology");
  TCaseBuilder b{*ps};
  void SetUp() override {
    b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Bus(3, "THREE", 138, 2, 2);
    b.Line(1, 2, "1", 0.01, 0.1, 0.02);
  }
  TTRLine* First() { return ps->Lines; }
};
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

TEST_F(TTopology, ParallelBranchesAndFilterCategories) {
  TTRLine* line = First();
  EXPECT_FALSE(line->HasParallelLine(1));
  b.Line(1, 2, "2", 0.01, 0.1, 0);
  TTRLine* breaker = b.LastLine();
  EXPECT_TRUE(line->HasParallelLine(1));
  EXPECT_FALSE(line->HasParallelSwitchThatIsClosed());
  EXPECT_EQ(line->GetParallelBreaker(), nullptr);
  breaker->SetSpecifiedBranchDeviceType(btBreaker);
  EXPECT_TRUE(line->HasParallelSwitchThatIsClosed());
  EXPECT_EQ(line->GetParallelBreaker(), breaker);
  breaker->fStatus = 0;
  EXPECT_FALSE(line->HasParallelSwitchThatIsClosed());
  EXPECT_TRUE(line->HasParallelLine(0));

  // Category 3 holds only Mvar-controlling transformers and reads like category 10.
  EXPECT_EQ(line->BranchMeetsSpecialFilterByBusLoc(3), 0);
  line->SetControlTypeByLetter('M');
  EXPECT_EQ(line->BranchMeetsSpecialFilterByBusLoc(3), 1);
  EXPECT_EQ(line->BranchMeetsSpecialFilterByBusLoc(2), 0);
  EXPECT_EQ(TTRLine::BranchMeetsSpecialFilterByBusLocDescription(3),
            TTRLine::BranchMeetsSpecialFilterByBusLocDescription(10));
  EXPECT_EQ(line->BranchMeetsSpecialFilterByBusLoc(255), 1);
  EXPECT_EQ(line->BranchMeetsSpecialFilterByBusLoc(77), 1) << "other values always qualify";
  EXPECT_EQ(TTRLine::BranchMeetsSpecialFilterByBusLocDescription(77), "");
  EXPECT_EQ(TTRLine::BranchMeetsSpecialFilterByBusLocDescription(9).find(", "), TTRLine::BranchDeviceTypeString(btLine).size());
}

TEST_F(TTopology, StatusOutputsAndFlowReportLine) {
  TTRLine* line = First();
  EXPECT_EQ(line->otGetStatus(otBase), 1) << "no base case: the present status";
  EXPECT_TRUE(line->otFullyClosed(otPresent));
  EXPECT_EQ(line->GetDerivedStatus(), 1);

  double mw = 0, mvar = 0;
  line->fStatus = 2;
  std::string atTo = line->Pout(otPresent, 2, false, mw, mvar, false, false);
  EXPECT_TRUE(EndsWith(atTo, "         (This End Open Only)")) << atTo;
  std::string atFrom = line->Pout(otPresent, 1, false, mw, mvar, false, false);
  EXPECT_TRUE(EndsWith(atFrom, "         (Other End Open)")) << atFrom;
  EXPECT_EQ(atFrom.substr(0, 4), " TO ");
  EXPECT_NE(atFrom.find("     2 TWO          "), std::string::npos) << atFrom;
  line->fStatus = 0;
  EXPECT_TRUE(EndsWith(line->Pout(otPresent, 1, false, mw, mvar, false, false), "(OPEN)"));
  line->fStatus = 1;
  line->ptbs->SetVoltP(1.0, -0.1);
  std::string closed = line->Pout(otPresent, 1, false, mw, mvar, false, false);
  EXPECT_GT(mw, 0);
  EXPECT_NE(closed.find(FloatToStrWidth(mw, 8, 2)), std::string::npos);
  EXPECT_EQ(line->Pout(otPresent, 1, false, mw, mvar, false, true), "") << "GIC neutral line only for transformers";
}

TEST_F(TTopology, GroupsNamesAndSorting) {
  TTRLine* line = First();
  bool tie = true;
  EXPECT_EQ(line->IdentifyArea(true, tie), nullptr);
  EXPECT_FALSE(tie);
  EXPECT_EQ(line->IdentifyArea(false, tie), line->pfbs->BusArea);
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  TTRLine* t = b.LastLine();
  t->FromEndMetered = false;
  EXPECT_EQ(t->IdentifyZone(true, tie), t->ptbs->BusZone);
  EXPECT_TRUE(tie);
  EXPECT_EQ(t->NameAssociatedSubstations(), "") << "no substations";
  EXPECT_NE(t->NameAssociatedAreas().find('-'), std::string::npos);

  b.Line(1, 2, "2", 0.01, 0.1, 0);
  EXPECT_EQ(TTRLine::Compare(*line, *b.LastLine()), -1);
  b.Line(1, 3, "1", 0.01, 0.1, 0);
  EXPECT_EQ(TTRLine::Compare(*b.LastLine(), *t), -1) << "from bus first";
  EXPECT_EQ(TTRLine::Compare(*line, *line), 0);

  // Display filters: one passing end is enough unless both are asked for.
  t->ptbs->BusZone->fDisplayFilter = false;
  EXPECT_TRUE(t->DisplayFilter());
  SetBranchDisplayFilterEitherEnd(false);
  EXPECT_FALSE(t->DisplayFilter());
  SetBranchDisplayFilterEitherEnd(true);
}

TEST_F(TTopology, FieldEnablementReasons) {
  TTRLine* line = First();
  std::string reason;
  line->fStatus = 0;
  EXPECT_EQ(line->GetFieldEnabled(0, ksfield::LineR, 0, reason), 0);
  EXPECT_EQ(reason, "Line not in-service");
  reason.clear();
  EXPECT_EQ(line->GetFieldEnabled(0, ksfield::LineMonEle, 0, reason), -1);
  EXPECT_EQ(reason, "Branch is not online");
  line->fStatus = 1;
  reason.clear();
  line->MonEle = 0;
  EXPECT_EQ(line->GetFieldEnabled(0, ksfield::LSName, 0, reason), -1);
  EXPECT_EQ(reason, "Branch is not assigned to a limit group");
  line->MonEle = 1;
  ps->LimitSetMonEle(1)->Disabled = true;
  reason.clear();
  line->GetFieldEnabled(0, ksfield::LineMonEle, 0, reason);
  EXPECT_EQ(reason, "Branch's Limit Group (Default) is disabled");
  ps->LimitSetMonEle(1)->Disabled = false;

  line->SetControlTypeByLetter('F');
  line->SetIsXF(true);
  reason.clear();
  EXPECT_EQ(line->GetFieldEnabled(0, ksfield::XFAuto, 0, reason), -1);
  EXPECT_EQ(reason, "Transformer is modeled as a fixed tap (i.e., not an LTC or phase shifter)");
  reason.clear();
  EXPECT_EQ(line->GetFieldEnabled(0, ksfield::XFRLDCRCC, 0, reason), -1);
  EXPECT_EQ(reason, "Only LTC transformers can be on line drop compensation.");
  reason.clear();
  EXPECT_EQ(line->GetFieldEnabled(0, ksfield::LineMeter, 0, reason), -1);
  EXPECT_EQ(reason, "Line is not an Area or Zone tie line");
}

TEST_F(TTopology, StatusBranchShuntsFollowTheBranch) {
  TTRLine* line = First();
  b.Shunt(2, "1", 50);
  TSwitchedSHunt* sh = b.LastShunt();
  sh->PRIVATE_NomValue = 0.5f;
  ps->AddShuntToStatusBranch(line, sh);
  // A two-bus matrix with the branch's entries.
  TYBusStorage& y = ps->YBus;
  line->pfbs->fybspos = 1;
  line->ptbs->fybspos = 2;
  y.Reset(3);
  for (std::int32_t p = 1; p <= 2; ++p) {
    ybspnt e = nullptr, prev = nullptr;
    y.FindOrInsert(p, p, e, prev);
    y.YbsDg[static_cast<std::size_t>(p)] = e;
  }
  ybspnt e = nullptr, prev = nullptr;
  y.FindOrInsert(1, 2, e, prev);
  y.FindOrInsert(2, 1, e, prev);
  y.YBusBuilt = true;
  const double before = y.YbsDg[2]->B;
  ps->UpdateDerivedStatus = false;
  ASSERT_TRUE(line->ChangeStatus(y, 0));
  EXPECT_TRUE(ps->UpdateDerivedStatus);
  EXPECT_TRUE(ps->CheckTopology());
  double g11, b11, g12, b12, g21, b21, g22, b22;
  line->YNode(1, g11, b11, g12, b12, g21, b21, g22, b22, true);
  EXPECT_NEAR(y.YbsDg[2]->B, before - b11 - 0.5, 1e-9) << "the branch and the shunt leave the diagonal";
  ASSERT_TRUE(line->ChangeStatus(y, 1));
  EXPECT_NEAR(y.YbsDg[2]->B, before, 1e-9);
}

TEST(BranchResults, TransferSensitivitiesTrackingAndGIC) {
  auto ps = std::make_unique<TPowerSystem>("results");
  TCaseBuilder b(*ps);
  b.Bus(1, "ONE", 138).Bus(2, "TWO", 138).Line(1, 2, "1", 0.01, 0.1, 0);
  TTRLine* l = b.LastLine();
  // PTDF headroom: 0.5 PTDF, rating 1.0, no Mvar, 0.6 MW gives 0.8.
  l->SetLim(1, 1.0f);
  l->pfbs->SetVoltP(1.0, 0.06);
  double p = 0, q = 0;
  l->PQ(l->pfbs, p, q, false);
  l->SetPTDFF(0.5f);
  const double room = std::sqrt(1.0 - q * q);
  EXPECT_NEAR(l->PTDFMaxFlow(1, false), (room - p) / 0.5, 1e-6);
  l->SetPTDFF(0);
  EXPECT_EQ(l->PTDFMaxFlow(1, false), 1e10);
  l->SetLim(1, 0.0001f);
  l->SetPTDFF(0.5f);
  EXPECT_EQ(l->PTDFMaxFlow(1, false), 0) << "more Mvar than the rating leaves no room";
  l->fStatus = 0;
  EXPECT_EQ(l->PTDFF(l->Energized()), 0);
  l->fStatus = 1;

  // MW-mile: a tie ignores both options.
  const float plain = l->MWMileContrib(true, true, 100, 10, true, true, false);
  EXPECT_FLOAT_EQ(plain, 0.5f * 100 * 10);
  EXPECT_FLOAT_EQ(l->MWMileContrib(false, true, 100, 10, false, true, false), 0) << "same direction discounted";

  // PV tracking, unordered: 2, 2, 3 at 100, 200, 300 keeps two entries.
  std::int16_t param = 2;
  std::string text;
  TTRLine::TogglePVMonitoring(param, text);
  EXPECT_EQ(param, 0);
  EXPECT_EQ(text, "NO");
  l->SetLim(1, 10.0f);
  l->RecordPVQVCurrentLimit(ksaPVC, true, 100, false);
  l->RecordPVQVCurrentLimit(ksaPVC, true, 200, false);
  l->SetLim(1, 0.0001f);
  l->RecordPVQVCurrentLimit(ksaPVC, true, 300, false);
  std::vector<std::uint8_t>* st = nullptr;
  std::vector<float>* tr = nullptr;
  ASSERT_TRUE(l->GetPVQVTrackVectors(ksaPVC, true, st, tr));
  EXPECT_EQ(*st, (std::vector<std::uint8_t>{2, 3}));
  EXPECT_EQ(l->GetPVQVLimitByteAtTransfer(ksaPVC, true, 250), 2);
  EXPECT_EQ(l->GetPVQVLimitStringAtTransfer(ksaPVC, true, 300), "At Max");
  EXPECT_TRUE(l->ShouldBeIncludedInTrackPVQVResults(ksaPVC, true, true));
  // Ordered: a record between two transfers lands between them.
  l->RecordPVQVCurrentLimit(ksaPVC, true, 150, true);
  EXPECT_EQ(*tr, (std::vector<float>{100, 150, 300}));
  EXPECT_FALSE(l->GetPVQVTrackVectors(ksaCTG, true, st, tr));

  // GIC: a tiny resistance takes the 5e-4 floor (2000 S); a custom one wins when asked.
  l->SetR(1e-9);
  EXPECT_NEAR(l->GIC_Get3PhaseGMhosLine(), 2000, 1e-6);
  l->fGIC_UsePFR = false;
  l->fGIC_CustomR1 = 3;
  EXPECT_NEAR(l->GIC_Get3PhaseGMhosLine(), 1.0, 1e-9);
  l->GIC_ClearInput();
  EXPECT_TRUE(l->fGIC_UsePFR);
  EXPECT_EQ(l->fGIC_G3, 0);

  // D-FACTS: 40 uH is too small, also for a transformer.
  const double zbase = 138.0 * 138.0 / 100.0;
  const double hz = TTavSimulationOptions::getSysNominalFrequency() > 0 ? TTavSimulationOptions::getSysNominalFrequency() : 60;
  l->SetX(2 * 3.14159265358979 * hz * 40e-6 / zbase);
  EXPECT_FALSE(l->LineOKforDFACTS());
  l->SetIsXF(true);
  EXPECT_EQ(l->MsgWhyLineIsNotOKForDFACTS(), "the line x is smaller than 47 \xC2\xB5H");
}

TEST_F(TTopology, ZeroImpedanceBranchesAreSwitchingDevices) {
  TTRLine* line = First();
  line->SetSpecifiedBranchDeviceType(btZBR);
  EXPECT_TRUE(line->IsSwitchingDevice());
  EXPECT_TRUE(line->ConsolidateBranch());
  EXPECT_FALSE(line->IsBranchThatCanBeAutoSwitched());
  line->pfbs->fstatus = line->ptbs->fstatus = 0;
  EXPECT_TRUE(line->LineEligibleForClosingWithBreakers()) << "a ZBR may close with breakers";
  line->SetSpecifiedBranchDeviceType(btBreaker);
  EXPECT_FALSE(line->LineEligibleForClosingWithBreakers());
}

#include "case/branches/BranchIdentity.h"
#include "case/branches/MSLine.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"

namespace {
// A section of a multi-section line names itself through the line only while the switch is on;
// generators and loads are found by bus and ID.
TEST_F(TTopology, SimpleIdentityStringsOfSectionsGeneratorsAndLoads) {
  TTRLine* section = First();
  const std::string plain = section->WhoAmISimpleString();
  const std::string plainSecondary = section->WhoAmISimpleStringSecondary();
  EXPECT_EQ(plain, section->WhoAmIByKeyFieldStatus(adktPrimary));
  EXPECT_NE(plain, plainSecondary);

  auto ms = std::make_unique<TMSLine>(ps.get(), "Line", "9", nullptr);
  ms->pfbs = ps->PSFindBus(1);
  ms->ptbs = ps->PSFindBus(2);
  ms->SetTheLines(1, section);
  section->TheMSLine = ms.get();
  EXPECT_EQ(section->WhoAmISimpleString(), plain);  // switch off
  SetUseSpecialObjectIDsForMSLineSections(true);
  EXPECT_EQ(section->WhoAmISimpleString(), "Branch 1 2 '9' '1'");
  EXPECT_EQ(section->WhoAmISimpleString(), section->WhoAmISimpleSpecialMSLine(0, true));
  EXPECT_EQ(section->WhoAmISimpleStringSecondary(), section->WhoAmISimpleSpecialMSLine(1, true));
  EXPECT_NE(section->WhoAmISimpleStringSecondary(), section->WhoAmISimpleString());
  SetUseSpecialObjectIDsForMSLineSections(false);
  EXPECT_EQ(section->WhoAmISimpleStringSecondary(), plainSecondary);
  // Not a winding: the three-winding form falls back to the key-field form.
  EXPECT_EQ(section->WhoAmISimpleSpecial3WXF(0), plain);
  section->TheMSLine = nullptr;
  ms->DereferenceLines();

  b.Gen(1, "G1", 10, 100).Load(2, "L1", 5, 1);
  struct Row {
    const TKsObject* object;
    TSGFieldType id;
  };
  for (const Row r : {Row{b.LastGen(), ksfield::GenID}, Row{b.LastLoad(), ksfield::LoadID}}) {
    ASSERT_NE(r.object, nullptr);
    int n = 0;
    const TSGFieldTypeRecArray keys = r.object->KsClass().getKeyFields(n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(keys[0].TheField, ksfield::BusNum);
    EXPECT_EQ(keys[1].TheField, r.id);
    const TSGFieldTypeRecArray second = r.object->KsClass().getKeyFieldsSecondary(n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(second[0].TheField, ksfield::BusName_NomVolt);
    EXPECT_EQ(second[1].TheField, r.id);
  }
  EXPECT_EQ(b.LastGen()->WhoAmISimpleString(), "Gen '1' 'G1'");
  EXPECT_EQ(b.LastLoad()->WhoAmISimpleString(), "Load '2' 'L1'");
}
}  // namespace

#include "case/branches/ThreeWXFormer.h"

namespace {
std::vector<TKsObject*> Related(const TTRLine& l, TKsObjectClass cls) {
  std::vector<TKsObject*> w;
  int n = 0;
  l.SecondaryFilterClassObjects(cls, nullptr, w, n);
  w.resize(static_cast<std::size_t>(n));
  return w;
}

// Related objects run metered end first for buses and other end first for groups, each once;
// filters of end-bus classes pass through either end, those of line and transformer classes
// only for sections and windings.
TEST_F(TTopology, RelatedClassFiltersThroughEndBuses) {
  TTRLine* same = First();
  TTRLine* across = b.Line(1, 3, "1", 0.01, 0.1, 0).LastLine();
  ASSERT_TRUE(same && across);
  TBus* b1 = ps->PSFindBus(1);
  TBus* b2 = ps->PSFindBus(2);
  TBus* b3 = ps->PSFindBus(3);
  EXPECT_EQ(Related(*same, &TArea::ClassObject), (std::vector<TKsObject*>{b1->BusArea}));
  EXPECT_EQ(Related(*across, &TArea::ClassObject), (std::vector<TKsObject*>{b3->BusArea, b1->BusArea}));
  EXPECT_EQ(Related(*across, &TZone::ClassObject), (std::vector<TKsObject*>{b3->BusZone, b1->BusZone}));
  EXPECT_EQ(Related(*same, &TBus::ClassObject), (std::vector<TKsObject*>{b1, b2}));
  same->FromEndMetered = false;
  EXPECT_EQ(Related(*same, &TBus::ClassObject), (std::vector<TKsObject*>{b2, b1}));
  EXPECT_TRUE(Related(*same, &TMSLine::ClassObject).empty());
  EXPECT_TRUE(Related(*same, &T3WXFormer::ClassObject).empty());

  EXPECT_TRUE(across->MeetsFilter(b3->BusArea));
  EXPECT_FALSE(same->MeetsFilter(b3->BusArea));
  EXPECT_TRUE(same->MeetsFilter(b2));
  EXPECT_FALSE(same->MeetsFilter(b3));

  const auto& cls = same->KsClass();
  EXPECT_EQ(cls.ClassLevelForSecondaryFilterClasses(), 50);
  EXPECT_TRUE(cls.HasSomeSecondaryFilterClasses());
  std::vector<TKsObjectClass> classes;
  cls.SecondaryFilterClasses(classes);
  const auto at = [&](TKsObjectClass c) { return std::find(classes.begin(), classes.end(), c) - classes.begin(); };
  EXPECT_LT(at(&TBus::ClassObject), at(&TArea::ClassObject));
  EXPECT_LT(at(&TMSLine::ClassObject), at(&T3WXFormer::ClassObject));
  EXPECT_LT(at(&T3WXFormer::ClassObject), static_cast<std::ptrdiff_t>(classes.size()));

  // Without both end buses nothing is related and no filter is met.
  TTRLine* chain = nullptr;
  TTRLine loose(nullptr, nullptr, "1", 0, 1, 2, 0.01, 0.1, 0, 1, 0, BranchLimitArray{}, 1, chain, false);
  EXPECT_TRUE(Related(loose, &TBus::ClassObject).empty());
  EXPECT_FALSE(loose.MeetsFilter(b1));
  EXPECT_EQ(loose.GetPrimaryLabelFromRelatedObjects(), "");
}
}  // namespace
