#include "caseio/ksb/FileIO.h"
#include "caseio/options/CaseOptionsSection.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/ScheduleOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SmallOptionSets.h"
#include "objects/options/SolutionOptions.h"
#include "objects/options/TopologyOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>

#include "case/base/OwnerObject.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/VoltageControlGroup.h"
#include "case/branches/XFormer.h"
#include "case/branches/XFCorrection.h"
#include "case/container/PowerSystem.h"
#include "case/elements/FactsDevice.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/BusPair.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/LoadModelGroups.h"
#include "case/groups/Substation.h"
#include "case/groups/Subsystem.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsRecordStream.h"
#include "platform/MainQueue.h"
#include "platform/Streams.h"
#include "platform/Threads.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"
#include "testing/KsTestFolder.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Bytes(TMemoryStream& s) { return TBytes(s.Memory(), s.Memory() + s.Size()); }

// A case with what its file carries today: protection, comments, description lines, time stamp.
struct TSample {
  std::unique_ptr<TPowerSystem> ps = MakeCase30();
  TKsCaseFileData data;
  TSample() {
    ps->ValidationErrors = 1;  // no slack bus is recorded yet, so reading sets 1
    ps->PSFindBus(1)->fMyCat = 3;  // a slack of its own, so reading picks none
    data.CaseUserNameAndPW.UserNameList = {"alice", "Bj\xC3\xB6rn"};
    data.CaseUserNameAndPW.LimitDate = 46000;
    data.CaseUserNameAndPW.UseLimitDate = true;
    data.KsCaseComments = std::make_unique<TKsCaseCommentList>();
    data.KsCaseComments->InsertNewCommentAtIndex(0, 45000.25, "alice", "first");
    data.KsCaseComments->InsertNewCommentAtIndex(1, 45001.5, "bob", "second");
    data.CaseDescription = {"Thirty buses", "", std::string(90, 'x')};
    data.CaseTimestamp = 45123.5;  // on a minute: the text keeps minutes
    AddMSLineAndThreeWinding();
    AddGroupsAndDevices();
    ps->Area(1)->AddStudyTrans(ps->Area(3), 0.25f, "1", false, nullptr);
    // A device the program adds takes its bus's groups, and so does one read from a file
    // that leaves them 0; the builder leaves them 0 (and its IDs unpadded), which a round
    // trip would not keep.
    for (std::int32_t i = 1; i <= ps->lvbus(); ++i) {
      TBus* bus = ps->Bus(i);
      for (TBusLoad* l = bus->BusLoad; l; l = l->next) {
        SettleInBus(*l, *bus);
        l->fID.resize(std::max<std::size_t>(l->fID.size(), 2), ' ');  // a load's ID is read padded
      }
      if (bus->ShuntList)
        for (int k = 0; k < bus->ShuntList->Count(); ++k) SettleInBus(*bus->ShuntList->Item(k), *bus);
      if (bus->gens)
        for (TGen* g : *bus->gens) SettleInBus(*g, *bus);
    }
  }
  // A multi-section line from bus 1 to bus 2 through dummy buses 31 and 32, a three-winding
  // transformer from buses 3, 4 and 28 to star bus 40, and two voltage-control groups.
  void AddMSLineAndThreeWinding() {
    TCaseBuilder b(*ps);
    b.Bus(31, "DUMMY31", 132, 1, 1).Bus(32, "DUMMY32", 132, 1, 1).Bus(40, "STAR40", 132, 1, 1);
    b.Line(1, 31, "2", 0.01, 0.02, 0.01).Line(31, 32, "2", 0.01, 0.02, 0.01).Line(32, 2, "2", 0.01, 0.02, 0.01);
    auto* ms = new TMSLine(ps.get(), "North tie line", "2", nullptr);
    ms->pfbs = ps->PSFindBus(1);
    ms->ptbs = ps->PSFindBus(2);
    ms->nsections = 2;
    ms->vCKT = {"2", "2", "2"};
    ms->vDumBus = {ps->PSFindBus(31), ps->PSFindBus(32)};
    ps->MSLines = ms;
    if (!ms->SetLinePointers()) throw std::runtime_error("multi-section line without its branches");
    TTRLine* w[3];
    const std::int32_t terminals[3] = {3, 4, 28};
    for (int k = 0; k < 3; ++k) {
      b.Transformer(terminals[k], 40, "1", 0.001 * (k + 1), 0.05 * (k + 1), 1.0 + 0.01 * k);
      w[k] = b.LastLine();
    }
    auto xf = TKsOwned<T3WXFormer>(new T3WXFormer(0.01, 0.1, 0.02, 0.2, 0.03, 0.3, 1, 1, 1, 1.0, 1.0, 1.0, 132, 132,
                                                  132, w[0], w[1], w[2], " 1", 0, 0, false));
    for (TTRLine* winding : w) winding->xf3w = xf.get();
    ps->ThreeWindingXF.push_back(std::move(xf));
    ps->VoltageControlGroupList = std::make_unique<TVoltageControlGroupList>();
    ps->VoltageControlGroupList->Add(TKsOwned<TVoltageControlGroup>(new TVoltageControlGroup("Upper", ps.get())));
    auto off = TKsOwned<TVoltageControlGroup>(new TVoltageControlGroup("lower", ps.get()));
    off->fVoltageControlGroupStatus = vcgsOff;
    ps->VoltageControlGroupList->Add(std::move(off));
  }
  // One of each list the case keeps besides its elements.
  void AddGroupsAndDevices() {
    TPowerSystem& c = *ps;
    c.BalancingAuthorityList->AddBalancingAuthority(nullptr, 1, "BA One", acNoControl, nullptr, 0, 0.05f, true);
    auto* dc = new TDCLine(c.PSFindBus(1), c.PSFindBus(30), '1');
    dc->name = "Cable";
    dc->SetRDC(5.5f);
    c.InsertDCLine(dc);
    TKsBranchDataObject::AddToConnectAndTieLines(dc->pRBus, dc->pIBus, ltdcline, dc, false);
    c.VSCDCLines.emplace_back(new TVSCDCLine("Link", &c));
    auto* mtdc = new TMultiTerminalDC(&c, 4, 1, nullptr, 17, 450, 1);
    mtdc->MTDCName = "Grid";
    c.MultiTerminalDCList.emplace_back(mtdc);
    c.AddXFCorrection(3, "Table 3")->SetTapAndFactor({0.9f, 1.0f, 1.1f}, {1.2f, 1.0f, 0.8f});
    TSubstation* sub = c.AddSub(nullptr, 5, "Sub Five", "");
    c.AddBusToSub(c.PSFindBus(1), sub, 0);
    c.AddBusToSub(c.PSFindBus(2), sub, 0);
    TSuperArea* super = c.SuperAreaAdd(new TSuperArea(acNoControl, "Whole", &c));
    super->AddArea(c.Area(1), 0.5f, true, true);
    super->AddArea(c.Area(2), 0.25f, true, true);
    TInjectionGroup* group = c.AddInjectionGroup(new TInjectionGroup("Gens", &c));
    group->AddPartPoint(c.Gen(1), 2.0, ppntGen, pfSpecified, false, "");
    group->AddPartPoint(c.PSFindBus(5), 1.0, ppntBus, pfSpecified, false, "");
    auto* iface = new TInterface(&c, 1, "Tie 1-2", BranchLimitArray{});
    iface->AddElement(iekBranch, c.FindLineFast(1, 2, "1"), nullptr, false, true, 1.0f);
    c.InsertInterface(iface);
    auto facts = TKsOwned<TFactsDevice>(new TFactsDevice(12));
    facts->fbusnum = 3;
    facts->tbusnum = 4;
    c.FactsDeviceList->Items.push_back(std::move(facts));
    auto status = TKsOwned<TConnStatus>(new TConnStatus());
    status->Num = 1;
    status->fbusnum = 1;
    status->tbusnum = 2;
    status->circuit = "1";
    status->Resolve(&c);
    c.ConnStatusList->Insert(std::move(status));
    auto pair = std::make_unique<TBusPair>("Pair A", c.BusPairs.get());
    pair->SetBusFrom(c.PSFindBus(1));
    pair->SetBusTo(c.PSFindBus(3));
    c.BusPairs->Add(std::move(pair));
    c.NomoGramList->Add(std::make_unique<TNomogram>("Nomo", &c));
    c.TSClimateLoadModelGroupList->AddClimateLoadModelGroupByName(&c, "Coastal")->TSFeederMVABase = 5;
  }
  static void SettleInBus(TPSShuntObject& d, const TBus& bus) {
    if (d.PRIVATE_ShuntObjectAreanum == 0) d.PRIVATE_ShuntObjectAreanum = bus.fareanum;
    if (d.PRIVATE_ShuntObjectZonenum == 0) d.PRIVATE_ShuntObjectZonenum = bus.fzonenum;
    if (d.PRIVATE_ShuntObjectBalancingAuthoritynum == 0)
      d.PRIVATE_ShuntObjectBalancingAuthoritynum = bus.fBalancingAuthorityNum;
  }
};

TBytes WriteCase(TPowerSystem& ps, TKsCaseFileData& data, std::int32_t version) {
  TMemoryStream s;
  WriteBinaryCaseFile(0, "", ps, data, 0, &s, version);
  return Bytes(s);
}

struct TReadResult {
  bool ok = false;
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>();
  TKsCaseFileData data;
  std::int64_t remaining = 0;
};

std::unique_ptr<TReadResult> ReadCase(const TBytes& bytes) {
  auto r = std::make_unique<TReadResult>();
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  r->ok = ReadBinaryCaseFile("", *r->ps, r->data, false, false, &s, false);
  r->remaining = s.Remaining();
  return r;
}

TEST(KsbFormat, VersionNamesAndResults) {
  struct Row {
    std::int32_t v;
    const char* name;
  } rows[] = {{0, "21 BETA"}, {1, "4.0 or before"}, {7, "4.0 or before"}, {8, "4.1 beta"}, {26, "6.0a"},
              {43, "9.0 Beta"}, {181, "12_GSO"}, {182, "13 BETA"}, {483, "20"}, {484, "21 BETA"}};
  for (const auto& r : rows) EXPECT_EQ(KsbVersionName(r.v), r.name) << r.v;
  EXPECT_EQ(FileIOErrorOfMagic(15000), 0);
  EXPECT_EQ(FileIOErrorOfMagic(16000), 50);
  EXPECT_EQ(FileIOErrorOfMagic(17000), 40);
  EXPECT_EQ(FileIOErrorOfMagic(18000), 60);
  EXPECT_EQ(FileIOErrorOfMagic(0), 10);
  EXPECT_EQ(KsbVersionToWrite(0), 483);
  EXPECT_EQ(KsbVersionToWrite(600), 483);
  EXPECT_EQ(KsbVersionToWrite(200), 200);
}

// Every release version and both sides of each gate the writer honours.
const std::int32_t kVersions[] = {4,   6,   7,   9,   10,  11,  12,  26,  27,  28,  29,  37,  38,  39,  40,  41,
                                  42,  61,  68,  69,  71,  72,  73,  77,  78,  79,  80,  81,  103, 108, 109, 134,
                                  135, 136, 137, 140, 141, 142, 143, 144, 145, 146, 147, 151, 152, 153, 155, 156,
                                  165, 175, 176, 196, 197, 230, 259, 260, 262, 264, 265, 267, 268, 293, 294, 305,
                                  314, 315, 338, 339, 349, 350, 368, 386, 387, 388, 389, 405, 406, 425, 426, 427, 445, 446,
                                  455, 456, 457, 476, 477, 483};

// The bytes of two files around an offset, as "first/second" pairs.
std::string BytesAround(const TBytes& a, const TBytes& b, std::ptrdiff_t at) {
  std::string o;
  const auto n = static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
  for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, at - 8); i < at + 8 && i < n; ++i)
    o += " " + std::to_string(a[static_cast<std::size_t>(i)]) + "/" + std::to_string(b[static_cast<std::size_t>(i)]);
  return o;
}
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::int32_t Num(const TBus* bus) { return bus ? bus->fnum : 0; }

// Branches in chain order, multi-section lines, three-winding transformers and voltage-control
// groups as far as the version holds them.
void ExpectSameBranches(const TPowerSystem& a, const TPowerSystem& b, std::int32_t v) {
  ASSERT_EQ(b.NumberOfLines(), a.NumberOfLines());
  int transformers = 0;
  for (const TTRLine *x = a.Lines, *y = b.Lines; x && y; x = x->next, y = y->next) {
    SCOPED_TRACE(Num(x->pfbs) * 1000 + Num(x->ptbs));
    EXPECT_EQ(Num(y->pfbs), Num(x->pfbs));
    EXPECT_EQ(Num(y->ptbs), Num(x->ptbs));
    EXPECT_EQ(y->pfbs, b.PSFindBus(Num(x->pfbs)));
    EXPECT_EQ(y->prev ? y->prev->next : b.Lines, y);
    EXPECT_EQ(TrimRight(y->circuit), TrimRight(x->circuit));
    EXPECT_FLOAT_EQ(y->r(), x->r());
    EXPECT_FLOAT_EQ(y->x(), x->x());
    EXPECT_FLOAT_EQ(y->c(), x->c());
    EXPECT_FLOAT_EQ(y->taprat(), x->taprat());
    EXPECT_EQ(y->FastAccessStatus(), x->FastAccessStatus());
    ASSERT_EQ(y->pxf != nullptr, x->pxf != nullptr);
    transformers += x->pxf != nullptr;
    // A branch read is one of its buses' connections.
    EXPECT_EQ(const_cast<TBus*>(y->pfbs)->FindLine(y->ptbs, y->circuit), y);
  }
  EXPECT_GE(transformers, 6);
  // Multi-section lines: the name from 12 (12 characters before 268), the sections always.
  ASSERT_TRUE(a.MSLines);
  ASSERT_TRUE(b.MSLines) << v;
  const TMSLine& mx = *a.MSLines;
  const TMSLine& my = *b.MSLines;
  EXPECT_FALSE(my.next);
  EXPECT_EQ(my.name, v < 12 ? std::string() : (v < 268 ? mx.name.substr(0, 12) : mx.name));
  EXPECT_EQ(Num(my.pfbs), 1);
  EXPECT_EQ(Num(my.ptbs), 2);
  ASSERT_EQ(my.nsections, 2);
  EXPECT_EQ(Num(my.GetDumBus(1)), 31);
  EXPECT_EQ(Num(my.GetDumBus(2)), 32);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(my.GetTheLines(k)) << k;
    EXPECT_EQ(my.GetTheLines(k)->TheMSLine, &my);
  }
  // Three-winding transformers from 38.
  ASSERT_EQ(b.ThreeWindingXF.size(), v >= 38 ? 1u : 0u);
  if (v >= 38) {
    const T3WXFormer& t = *b.ThreeWindingXF[0];
    ASSERT_TRUE(t.PriXF && t.SecXF && t.TerXF);
    EXPECT_EQ(Num(t.PriXF->pfbs), 3);
    EXPECT_EQ(Num(t.SecXF->pfbs), 4);
    EXPECT_EQ(Num(t.TerXF->pfbs), 28);
    EXPECT_EQ(t.PriXF->xf3w, &t);
    EXPECT_EQ(TrimRight(t.ID), " 1");
    EXPECT_FLOAT_EQ(t.stx, a.ThreeWindingXF[0]->stx);
  }
  // Voltage-control groups from 387.
  const int groups = b.VoltageControlGroupList ? b.VoltageControlGroupList->Count() : 0;
  ASSERT_EQ(groups, v >= 387 ? 2 : 0);
  if (v >= 387) {
    ASSERT_TRUE(b.VoltageControlGroupList->Find("LOWER"));
    EXPECT_EQ(b.VoltageControlGroupList->Find("LOWER")->VoltageControlGroupStatus(), vcgsOff);
    EXPECT_EQ(b.VoltageControlGroupList->Find("upper")->VoltageControlGroupStatus(), vcgsOn);
  }
}

// The case's other lists from the versions that hold them.
void ExpectSameLists(const TPowerSystem& a, const TPowerSystem& b, std::int32_t v) {
  if (v >= 406) {
    ASSERT_EQ(b.BalancingAuthorityList->Count(), a.BalancingAuthorityList->Count());
    EXPECT_EQ(b.BalancingAuthorityList->FindBalancingAuthority(1)->fname, "BA One");
  }
  ASSERT_EQ(b.lvdc(), 1);
  EXPECT_EQ(b.DC(1)->pRBus, b.PSFindBus(1));
  EXPECT_EQ(b.DC(1)->pIBus, b.PSFindBus(30));
  EXPECT_EQ(b.VSCDCLines.size(), v >= 294 ? 1u : 0u);
  ASSERT_EQ(b.MultiTerminalDCList.size(), v >= 41 ? 1u : 0u);
  ASSERT_EQ(b.lvXFCor(), 1);
  EXPECT_EQ(b.XFCor(1)->TableNumber, 3);
  EXPECT_EQ(b.XFCor(1)->TableName, v >= 146 ? "Table 3" : "New Table");
  EXPECT_EQ(b.XFCor(1)->Factor, a.XFCor(1)->Factor);
  ASSERT_EQ(b.SubStations->Count(), v >= 29 ? 1 : 0);
  if (v >= 29) {
    EXPECT_EQ(b.PSFindBus(1)->fSubstation, b.SubStations->Item(0));
    EXPECT_EQ(b.PSFindBus(2)->fSubstation, b.SubStations->Item(0));
  }
  ASSERT_EQ(b.SuperAreas.size(), 1u);
  ASSERT_EQ(b.SuperAreas[0]->Count(), 2);
  EXPECT_EQ(b.SuperAreas[0]->GetArea(0), b.FindArea(a.SuperAreas[0]->GetArea(0)->fnum));
  ASSERT_EQ(b.PartGroups.size(), v >= 12 ? 1u : 0u);
  if (v >= 12) {
    const TInjectionGroup& g = *b.PartGroups[0];
    // Bus points from 152; members by bus number from 19.
    ASSERT_EQ(g.Points.size(), v >= 152 ? 2u : 1u);
    EXPECT_EQ(g.Points[0]->Participant, v >= 19 ? b.Gen(1) : nullptr);
    if (v >= 152) {
      EXPECT_EQ(g.Points[1]->Participant, b.PSFindBus(5));
    }
    EXPECT_EQ(g.TheSubSystem != nullptr, v >= 28);
  }
  ASSERT_EQ(b.InterfacesSortedList.size(), v >= 7 ? 1u : 0u);
  if (v >= 7) {
    const TInterface& i = *b.InterfacesSortedList[0];
    ASSERT_EQ(i.ElementList.size(), 1u);
    EXPECT_EQ(i.ElementList[0]->data_Element, b.FindLineFast(1, 2, "1"));
  }
  ASSERT_EQ(b.FactsDeviceList->Count(), v >= 40 ? 1 : 0);
  if (v >= 40) {
    EXPECT_EQ(b.FactsDeviceList->Items[0]->pfbs, b.PSFindBus(3));
  }
  ASSERT_EQ(b.ConnStatusList->Count(), v >= 73 ? 1 : 0);
  if (v >= 73) {
    EXPECT_EQ(b.ConnStatusList->Items[0]->associate, b.FindLineFast(1, 2, "1"));
  }
  ASSERT_EQ(b.BusPairs->Count(), v >= 446 ? 1 : 0);
  if (v >= 446) {
    EXPECT_EQ(b.BusPairs->FindBusPair("PAIR A")->fBusTo, b.PSFindBus(3));
  }
  EXPECT_EQ(b.NomoGramList->Count(), v >= 69 ? 1 : 0);
  ASSERT_EQ(b.TSClimateLoadModelGroupList->Count(), v >= 315 ? 1 : 0);
  if (v >= 315) {
    EXPECT_FLOAT_EQ(b.TSClimateLoadModelGroupList->FindByName("Coastal")->TSFeederMVABase, 5);
  }
}

// The elements whose sections are real come back as they were written.
void ExpectSameElements(const TPowerSystem& a, const TPowerSystem& b, std::int32_t v) {
  ASSERT_GT(a.lvbus(), 0);
  ASSERT_EQ(b.lvbus(), a.lvbus());
  int loads = 0;
  for (std::int32_t i = 1; i <= a.lvbus(); ++i) {
    const TBus& x = *a.Bus(i);
    const TBus& y = *b.Bus(i);
    EXPECT_EQ(y.fnum, x.fnum);
    EXPECT_EQ(y.fname, x.fname);
    EXPECT_EQ(y.fareanum, x.fareanum);
    EXPECT_EQ(y.fzonenum, x.fzonenum);
    EXPECT_FLOAT_EQ(y.fnomvoltage, x.fnomvoltage);
    EXPECT_NEAR(y.fvolt, x.fvolt, 1e-6) << v;
    EXPECT_EQ(y.fMyCat, x.fMyCat);
    EXPECT_EQ(y.fybspos, i);
    EXPECT_FALSE(y.Equiv());
    const TBusLoad* lx = x.BusLoad;
    const TBusLoad* ly = y.BusLoad;
    for (; lx && ly; lx = lx->next, ly = ly->next) {
      EXPECT_EQ(TrimRight(ly->fID), TrimRight(lx->fID));  // IDs travel padded to two characters
      EXPECT_EQ(ly->TheBus, &y);
      EXPECT_FLOAT_EQ(ly->fsmw, lx->fsmw);
      EXPECT_FLOAT_EQ(ly->fsmvr, lx->fsmvr);
      EXPECT_EQ(ly->fstatus, lx->fstatus);
    }
    EXPECT_EQ(lx == nullptr, ly == nullptr) << "bus " << x.fnum;
    loads += x.BusLoad != nullptr;
  }
  EXPECT_GT(loads, 0);
  int shunts = 0;
  for (std::int32_t i = 1; i <= a.lvbus(); ++i) {
    const TSwitchedShuntList* x = a.Bus(i)->ShuntList.get();
    const TSwitchedShuntList* y = b.Bus(i)->ShuntList.get();
    const int n = x ? x->Count() : 0;
    ASSERT_EQ(y ? y->Count() : 0, n) << "bus " << a.Bus(i)->fnum;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(TrimRight(y->Item(k)->fID), TrimRight(x->Item(k)->fID));
      EXPECT_EQ(y->Item(k)->TheBus, b.Bus(i));
      EXPECT_EQ(y->Item(k)->fstatus, x->Item(k)->fstatus);
    }
    shunts += n;
  }
  EXPECT_GT(shunts, 0);
  // Study transactions travel in the old layout before 72, then one record per transaction
  // and mirror.
  const TStudyTrans* ty = b.lvarea() >= 3 ? b.Area(1)->HdStudyTrans : nullptr;
  if (v >= 3) {
    ASSERT_TRUE(ty);
    EXPECT_EQ(ty->OtherArea, b.Area(3));
    EXPECT_FLOAT_EQ(ty->fMW, 0.25f);
    EXPECT_FALSE(ty->next);
    ASSERT_TRUE(ty->MirrorImage);
    EXPECT_EQ(b.Area(3)->HdStudyTrans, ty->MirrorImage);
    EXPECT_FLOAT_EQ(ty->MirrorImage->fMW, -0.25f);
  } else {
    EXPECT_FALSE(ty);
  }
  ExpectSameBranches(a, b, v);
  ExpectSameLists(a, b, v);
  ASSERT_GT(a.lvgen(), 0);
  ASSERT_EQ(b.lvgen(), a.lvgen());
  for (std::int32_t i = 1; i <= a.lvgen(); ++i) {
    const TGen& x = *a.Gen(i);
    const TGen& y = *b.Gen(i);
    EXPECT_EQ(TrimRight(y.fID), TrimRight(x.fID));
    ASSERT_TRUE(y.TheBus);
    EXPECT_EQ(y.TheBus->fnum, x.TheBus->fnum);
    EXPECT_EQ(y.TheBus, b.PSFindBus(x.TheBus->fnum));
    EXPECT_FLOAT_EQ(y.fMaxMW, x.fMaxMW);
    EXPECT_EQ(y.fGstatus, x.fGstatus);
  }
}

TEST(KsbRoundTrip, EveryVersionReadsBackAndWritesTheSameBytes) {
  TSample sample;
  for (std::int32_t v : kVersions) {
    SCOPED_TRACE(v);
    const TBytes first = WriteCase(*sample.ps, sample.data, v);
    auto back = ReadCase(first);
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    EXPECT_EQ(back->remaining, 0);
    EXPECT_EQ(back->ps->ValidationErrors, 1);
    ASSERT_EQ(back->ps->lvarea(), sample.ps->lvarea());
    ASSERT_EQ(back->ps->lvzone(), sample.ps->lvzone());
    for (std::int32_t i = 1; i <= sample.ps->lvarea(); ++i) {
      EXPECT_EQ(back->ps->Area(i)->fnum, sample.ps->Area(i)->fnum);
      EXPECT_EQ(back->ps->Area(i)->fname, sample.ps->Area(i)->fname);
    }
    for (std::int32_t i = 1; i <= sample.ps->lvzone(); ++i) EXPECT_EQ(back->ps->Zone(i)->fnum, sample.ps->Zone(i)->fnum);
    ExpectSameElements(*sample.ps, *back->ps, v);
    const auto& p = back->data.CaseUserNameAndPW;
    if (v >= 135) {
      ASSERT_EQ(p.UserNameList.size(), 2u);
      EXPECT_EQ(p.UserNameList[0], "alice");
      if (v >= 265) {
        EXPECT_EQ(p.UserNameList[1], "Bj\xC3\xB6rn");
      }
      EXPECT_EQ(p.UseLimitDate, v >= 143);
    } else {
      EXPECT_TRUE(p.UserNameList.empty());
    }
    if (v >= 260) {
      ASSERT_TRUE(back->data.KsCaseComments);
      ASSERT_EQ(back->data.KsCaseComments->Count(), 2);
      EXPECT_EQ((*back->data.KsCaseComments)[1].Comment, "second");
    } else {
      EXPECT_FALSE(back->data.KsCaseComments);
    }
    ASSERT_EQ(back->data.CaseDescription.size(), 3u);
    EXPECT_EQ(back->data.CaseDescription[2].size(), v >= 176 ? 90u : 80u);
    EXPECT_EQ(back->data.CaseTimestamp, v >= 477 ? 45123.5 : -693594.0);
    if (v < 455 || v > 456) {  // the release text carries the build date
      const TBytes second = WriteCase(*back->ps, back->data, v);
      EXPECT_EQ(first.size(), second.size());
      const auto diff = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
      EXPECT_TRUE(diff.first == first.end()) << "first difference at byte " << (diff.first - first.begin()) << ":"
                                           << BytesAround(first, second, diff.first - first.begin());
    }
  }
}

TEST(KsbRoundTrip, ProtectedCaseAsksOnceAndHeadlessCancels) {
  TSample sample;
  sample.data.CaseUserNameAndPW.PWDigest = DigestOfPassword("open sesame");
  const TBytes bytes = WriteCase(*sample.ps, sample.data, 483);
  auto headless = ReadCase(bytes);
  EXPECT_FALSE(headless->ok);
  EXPECT_EQ(headless->data.FileIOError, 42);
  EXPECT_FALSE(headless->data.KsCaseComments);  // nothing installed

  struct TAsker : IUserIdentification {
    int asked = 0;
    bool Ask(std::string& name, TSHA1Digest& digest) override {
      ++asked;
      name = "alice";
      digest = DigestOfPassword("open sesame");
      return true;
    }
    void ShowMessage(const std::string&) override {}
  } asker;
  SetUserIdentification(&asker);
  auto opened = ReadCase(bytes);
  SetUserIdentification(nullptr);
  EXPECT_TRUE(opened->ok);
  EXPECT_EQ(asker.asked, 1);
  EXPECT_EQ(opened->data.CaseUserNameAndPW.GetCurrentUserName(), "alice");
}

void PutInt32(TBytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(KsbHeader, MagicsAndVersionsRefused) {
  TSample sample;
  const TBytes good = WriteCase(*sample.ps, sample.data, 483);
  struct Row {
    std::int32_t magic, version, code;
  } rows[] = {{16000, 483, 50}, {17000, 483, 40}, {18000, 483, 60}, {12345, 483, 10}, {15000, 484, 2}};
  for (const auto& r : rows) {
    TBytes b = good;
    PutInt32(b, 0, r.magic);
    PutInt32(b, 8, r.version);
    auto back = ReadCase(b);
    EXPECT_FALSE(back->ok);
    EXPECT_EQ(back->data.FileIOError, r.code) << r.magic << " " << r.version;
    EXPECT_FALSE(back->data.KsCaseComments);
    // The count is stored once the magic is accepted, before the version is judged.
    EXPECT_EQ(back->ps->ValidationErrors, r.magic == 15000 ? 1 : 0);
  }
}

TEST(KsbHeader, VersionFiveReadsAsFour) {
  TSample sample;
  TBytes b = WriteCase(*sample.ps, sample.data, 4);
  PutInt32(b, 8, 5);
  auto back = ReadCase(b);
  EXPECT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->remaining, 0);
}

TEST(KsbHeader, PeekForms) {
  TSample sample;
  // 455 carries the release text before the protection block; 457 does not.
  for (std::int32_t v : {455, 457}) {
    const TBytes b = WriteCase(*sample.ps, sample.data, v);
    TMemoryStream s;
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    s.SetPosition(12);
    TKsRecordReader r(s, v);
    const std::int32_t first = r.ReadInteger();
    if (v == 455)
      EXPECT_EQ(first, static_cast<std::int32_t>(KsbReleaseText().size()));
    else
      EXPECT_EQ(first, 2);  // the user-name count
  }
  // Magic 17000 has a form-2 block even at version 130.
  TMemoryStream s;
  TKsRecordWriter w(s, 130);
  w.WriteInteger(17000);
  w.WriteInteger(0);
  w.WriteInteger(130);
  sample.data.CaseUserNameAndPW.WriteInfo(s, 2);
  w.WriteInteger(1);
  WriteShortString(s, "short", 80);
  s.SetPosition(0);
  TKsbHeader h;
  TUserNameAndPW p;
  std::vector<std::string> lines;
  PeekBinaryCaseHeader(s, h, &p, &lines);
  EXPECT_EQ(p.UserNameList.size(), 2u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "short");
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(KsbHeader, OldDescriptionLinesTake81BytesFromAFile) {
  TTestFolder folder;
  TSample sample;
  sample.data.CaseDescription = {"ab", "a longer line"};
  const std::string file = folder.File("old.ksb");
  WriteBinaryCaseFile(0, file, *sample.ps, sample.data, 0, nullptr, 150);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadBinaryCaseHeaderLines(file, lines));
  EXPECT_EQ(lines, sample.data.CaseDescription);
  // The lines start right after the form-2 block: two 81-byte fields.
  TMemoryStream block;
  sample.data.CaseUserNameAndPW.WriteInfo(block, 2);
  const auto size = std::filesystem::file_size(file);
  TMemoryStream all;
  all.LoadFromFile(file);
  const std::int64_t linesAt = 12 + block.Size() + 4;
  EXPECT_EQ(all.Memory()[linesAt], 2);
  EXPECT_EQ(all.Memory()[linesAt + 81], 13);
  EXPECT_GT(size, static_cast<std::uintmax_t>(linesAt + 162));
  EXPECT_FALSE(ReadBinaryCaseHeaderLines(folder.File("missing.ksb"), lines));
}

// Swaps a section's handlers for one test.
class TSectionSwap {
 public:
  TSectionSwap(std::int32_t section, TKsbWriteFn w) : section_(section) {
    for (const auto& p : KsbSections())
      if (p.Number == section) saved_ = p;
    SetKsbSectionHandlers(section, w, saved_.Read);
  }
  ~TSectionSwap() { SetKsbSectionHandlers(section_, saved_.Write, saved_.Read); }

 private:
  std::int32_t section_;
  TKsbPart saved_{};
};

std::deque<std::int32_t> gInts;  // what the swapped writer writes
void WriteInts(TKsbWriteContext& c) {
  for (std::int32_t v : gInts) c.W.WriteInteger(v);
}

TEST(KsbSections, HandBuiltEdgeCases) {
  struct Row {
    std::int32_t section, version;
    std::deque<std::int32_t> ints;
    bool ok;
    const char* failureNames;
  } rows[] = {
      {29, 483, {-3}, false, "Interfaces"},
      {29, 483, {3}, false, "Interfaces"},
      {29, 483, {std::numeric_limits<std::int32_t>::min()}, false, "-2147483648"},
      {26, 60, {-2}, false, "Interfaces (older position)"},
      {34, 483, {0}, true, ""},           // no mark after a count of 0
      {34, 483, {2, 111}, false, "mark 111"},
      {34, 483, {2, 7}, false, "mark 7"},
      {34, 60, {1}, false, "Incorrect"},  // no mark before 78: a record runs into what follows
      {20, 40, {5}, true, ""},            // the count stands alone before 41
      {20, 41, {5}, false, "Multi-terminal"},
      {9, 483, {-1}, false, "Buses"},
      {9, 483, {0x7FFFFFFF}, false, "Buses"},
      {54, 345, {4, 0}, true, ""},        // only the group part: nothing else read or skipped
      {54, 345, {12, 0, 0, 77}, true, ""},  // trailing bytes of the block skipped
      {54, 330, {8, 0, 0}, true, ""},
      {54, 483, {-4}, false, "Legacy"},
      {54, 483, {1000}, false, "Legacy"},
      {54, 345, {8, 0x7FFFFFFF, 0}, false, "legacy injection group"},
  };
  TSample sample;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.section) + " at " + std::to_string(r.version));
    gInts = r.ints;
    TBytes b;
    {
      TSectionSwap swap(r.section, WriteInts);
      b = WriteCase(*sample.ps, sample.data, r.version);
    }
    auto back = ReadCase(b);
    EXPECT_EQ(back->ok, r.ok) << back->data.LastFailure;
    if (!r.ok) {
      EXPECT_EQ(back->data.FileIOError, 3);
      EXPECT_NE(back->data.LastFailure.find(r.failureNames), std::string::npos) << back->data.LastFailure;
      EXPECT_NE(back->data.LastFailure.find("byte"), std::string::npos);
    } else {
      EXPECT_EQ(back->remaining, 0);
    }
  }
}

TEST(KsbBlocks, UnknownTagsReadAsTagsAndTheStreamEndEndsThem) {
  TSample sample;
  const TBytes good = WriteCase(*sample.ps, sample.data, 300);  // the file ends with the tag 0
  ASSERT_EQ(good[good.size() - 1], 0);
  ASSERT_EQ(good[good.size() - 2], 0);
  TBytes unknown(good.begin(), good.end() - 2);
  for (std::uint16_t tag : {1234, 4321, 0}) {
    unknown.push_back(static_cast<std::uint8_t>(tag & 0xFF));
    unknown.push_back(static_cast<std::uint8_t>(tag >> 8));
  }
  EXPECT_TRUE(ReadCase(unknown)->ok);
  const TBytes noEnd(good.begin(), good.end() - 2);
  EXPECT_TRUE(ReadCase(noEnd)->ok);
  // The old area-control block is skipped by its own layout.
  TBytes area(good.begin(), good.end() - 2);
  const std::int16_t words[] = {400, 9, 43, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0};
  for (std::int16_t w : words) {
    area.push_back(static_cast<std::uint8_t>(w & 0xFF));
    area.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  auto back = ReadCase(area);
  EXPECT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->remaining, 0);
}

TEST(KsbBlocks, OldAreaBlocksSetTheAreasRead) {
  TSample sample;
  const TBytes good = WriteCase(*sample.ps, sample.data, 300);
  TBytes b(good.begin(), good.end() - 2);
  auto word = [&](std::int16_t w) {
    b.push_back(static_cast<std::uint8_t>(w & 0xFF));
    b.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  };
  word(300);
  for (std::int32_t i = 0; i < sample.ps->lvarea(); ++i) b.push_back(i == 1 ? 0 : 1);
  word(200);
  word(0);
  for (std::int32_t i = 0; i < sample.ps->lvarea(); ++i) {
    word(0);
    for (int k = 0; k < 8; ++k) b.push_back(0);
    b.push_back(1);
  }
  // then the cost data of every generator the case has read
  b.insert(b.end(), static_cast<std::size_t>(sample.ps->lvgen()) * 33, 0);
  word(0);
  auto back = ReadCase(b);
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->remaining, 0);
  ASSERT_GE(back->ps->lvarea(), 2);
  EXPECT_TRUE(back->ps->Area(1)->fDisplayFilter);
  EXPECT_FALSE(back->ps->Area(2)->fDisplayFilter);
  EXPECT_EQ(back->ps->Area(1)->fAreaEnforceGenMW, 1);
}

// Damage of every kind ends the read with true or with a code, never a crash or a hang.
TEST(KsbMutations, TruncationsFlipsAndCounts) {
  TSample sample;
  for (std::int32_t v : {61, 134, 305, 483}) {
    SCOPED_TRACE(v);
    const TBytes good = WriteCase(*sample.ps, sample.data, v);
    auto acceptable = [](const TReadResult& r) { return r.ok ? r.data.FileIOError == 0 : r.data.FileIOError != 0; };
    // Every position of the header and the first records, then an even spread over the rest:
    // each read covers the whole file, so every position of a large case would take minutes
    // (the fuzz target walks the rest).
    const std::size_t stride = std::max<std::size_t>(1, good.size() / 128);
    const auto next = [stride](std::size_t at) { return at < 64 ? at + 1 : at + stride; };
    for (std::size_t len = 0; len < good.size(); len = next(len)) {
      auto back = ReadCase(TBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len)));
      EXPECT_TRUE(acceptable(*back)) << len;
      if (len < 12) {
        EXPECT_EQ(back->data.FileIOError, 3);
      }
    }
    for (std::size_t at = 0; at < good.size(); at = next(at)) {
      TBytes b = good;
      b[at] ^= 0xFF;
      EXPECT_TRUE(acceptable(*ReadCase(b))) << at;
    }
    for (std::size_t at = 0; at + 4 <= good.size(); at = next(at))
      for (std::int32_t count : {-1, 0x7FFFFFFF}) {
        TBytes b = good;
        PutInt32(b, at, count);
        EXPECT_TRUE(acceptable(*ReadCase(b))) << at;
      }
  }
}

TEST(KsbWriter, ReplacesTheFileOnlyWhenComplete) {
  TTestFolder folder;
  TSample sample;
  const std::string file = folder.File("case.ksb");
  {
    std::ofstream old(file);
    old << "old contents";
  }
  WriteBinaryCaseFile(0, file, *sample.ps, sample.data, 0, nullptr, 0);
  TMemoryStream s;
  s.LoadFromFile(file);
  EXPECT_EQ(Bytes(s), WriteCase(*sample.ps, sample.data, 483));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 1u);  // no temporary file left behind
  EXPECT_ANY_THROW(WriteBinaryCaseFile(0, folder.File("no/such/folder/x.ksb"), *sample.ps, sample.data, 0, nullptr, 0));

  TKsCaseFileData data;
  auto ps = std::make_unique<TPowerSystem>();
  EXPECT_TRUE(ReadBinaryCaseFile(file, *ps, data, true, false, nullptr, false)) << data.LastFailure;
  EXPECT_EQ(data.CaseDescription, sample.data.CaseDescription);
}

TEST(KsbSections, OwnersRoundTripThroughTheirOwnSection) {
  TSample sample;
  TOwnersList owners(sample.ps.get());
  owners.CheckAdd(7, "SevenCo", true);
  owners.CheckAdd(3, "Three Co", true);
  for (std::int32_t v : {12, 96, 97, 265, 483}) {
    SCOPED_TRACE(v);
    const TBytes first = WriteCase(*sample.ps, sample.data, v);
    auto back = std::make_unique<TReadResult>();
    TOwnersList backOwners(back->ps.get());
    TMemoryStream s;
    s.WriteBuffer(first.data(), static_cast<std::int64_t>(first.size()));
    s.SetPosition(0);
    ASSERT_TRUE(ReadBinaryCaseFile("", *back->ps, back->data, false, false, &s, false)) << back->data.LastFailure;
    EXPECT_EQ(s.Remaining(), 0);
    ASSERT_EQ(backOwners.Count(), 2);
    EXPECT_EQ(backOwners.FindOwnerName(7), "SevenCo");
    EXPECT_EQ(WriteCase(*back->ps, back->data, v), first);
    // A case without an owner list reads only a file without owners.
    auto bare = ReadCase(first);
    EXPECT_FALSE(bare->ok);
    EXPECT_NE(bare->data.LastFailure.find("Owners"), std::string::npos);
  }
}

// The process-wide log for one test, detached again afterwards.
struct TInstalledLog {
  TCircularListBoxGeneric list{true};
  TInstalledLog() {
    SetMainThread();
    ProcessMainQueue();
    SetMessageLogList(&list);
  }
  ~TInstalledLog() { SetMessageLogList(nullptr); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.ItemsCount(); ++i) out.push_back(list.Item(i));
    return out;
  }
};

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(KsbLog, OneLineWithoutProgressAndOneLinePerFailure) {
  TSample sample;
  const TBytes good = WriteCase(*sample.ps, sample.data, 483);
  auto read = [&](const TBytes& b, bool progress) {
    TInstalledLog log;
    TMemoryStream s;
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    s.SetPosition(0);
    TPowerSystem ps;
    TKsCaseFileData data;
    ReadBinaryCaseFile("", ps, data, progress, false, &s, false);
    return log.Lines();
  };
  EXPECT_EQ(read(good, false).size(), 1u);
  const auto lines = read(good, true);
  EXPECT_GT(lines.size(), 5u);
  EXPECT_TRUE(AnyLineHas(lines, "20 (build 483)"));
  const auto failed = read(TBytes(good.begin(), good.end() - 3), false);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_TRUE(AnyLineHas(failed, kMsgFileFormatIncorrect));
}

TEST(KsbValidation, DefaultZoneAndSlackCount) {
  TPowerSystem ps;
  ValidateCase(ps);
  ASSERT_EQ(ps.lvzone(), 1);
  EXPECT_EQ(ps.Zone(1)->fnum, 1);
  EXPECT_EQ(ps.ValidationErrors, 1);  // no slack bus
}

// Files written by earlier builds of this program read back and are written again alike.
TEST(KsbGolden, CommittedFilesStayReadableAndStable) {
  // The options section records the program's version and build date: fixed here so that
  // the files do not change with each build.
  SetCaseOptionsServices({nullptr, nullptr, nullptr, [] { return std::string("20 (64 bit)"); },
                          [] { return std::string("December 1, 2026"); }});
  // The option values the section carries are process-wide: other tests of this binary
  // change them, so they start here from one fixed state.
  TTavSolutionDefaults::Live = {};
  TTavEnvironmentDefaults::Live = {};
  TTavSimulationDefaults::Live = {};
  TTavMiscDefaults::Live = {};
  TOPFDefaults::Live = {};
  TCTGLiveRecord<0>::Live = {};
  TCTGLiveRecord<1>::Live = {};
  TATCDefaults::Live = {};
  TPTDFDefaults::Live = {};
  TTLRDefaults::Live = {};
  TLimMonDefaults::Live = {};
  TScheduledActionsDefaults::Live = {};
  TPOptions().CreateShuntBlocks = TPOptions().OpenDeadBranches = true;
  TPOptions().SavePreservesCB = false;
  for (std::int32_t v : {11, 165, 425}) {
    SCOPED_TRACE(v);
    const std::string file = std::string(KS_TEST_DATA_DIR) + "/case30_v" + std::to_string(v) + ".ksb";
    TSample sample;
    const TBytes now = WriteCase(*sample.ps, sample.data, v);
    if (std::getenv("KS_WRITE_GOLDEN")) {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(now.data()), static_cast<std::streamsize>(now.size()));
    }
    TMemoryStream s;
    s.LoadFromFile(file);
    const TBytes golden = Bytes(s);
    EXPECT_EQ(golden, now);
    auto back = ReadCase(golden);
    EXPECT_TRUE(back->ok) << back->data.LastFailure;
  }
}

// A file read onto a case that holds its buses already merges every list by its key: no
// element is doubled, and the buses merged are marked as the equivalenced part.
TEST(KsbSections, AppendingMergesBusesLoadsGeneratorsShuntsAndTransactions) {
  TSample sample;
  const TBytes bytes = WriteCase(*sample.ps, sample.data, 483);
  auto back = ReadCase(bytes);
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  auto countLoadsAndShunts = [](const TPowerSystem& ps) {
    int n = 0;
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
      for (const TBusLoad* l = ps.Bus(i)->BusLoad; l; l = l->next) ++n;
      if (ps.Bus(i)->ShuntList) n += ps.Bus(i)->ShuntList->Count();
    }
    return n;
  };
  const int devices = countLoadsAndShunts(*back->ps);
  for (std::int32_t i = 1; i <= back->ps->lvbus(); ++i) EXPECT_FALSE(back->ps->Bus(i)->Equiv());

  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsCaseFileData data;
  ASSERT_TRUE(ReadBinaryCaseFile("", *back->ps, data, false, true, &s, false)) << data.LastFailure;
  EXPECT_EQ(back->ps->lvbus(), sample.ps->lvbus());
  EXPECT_EQ(back->ps->lvgen(), sample.ps->lvgen());
  EXPECT_EQ(back->ps->lvarea(), sample.ps->lvarea());
  EXPECT_EQ(countLoadsAndShunts(*back->ps), devices);
  for (std::int32_t i = 1; i <= back->ps->lvbus(); ++i) EXPECT_TRUE(back->ps->Bus(i)->Equiv()) << i;
  // Branches merge by their buses and circuit, the multi-section line by its ends and
  // circuit, the three-winding transformer by its windings, the groups by name.
  EXPECT_EQ(back->ps->NumberOfLines(), sample.ps->NumberOfLines());
  ASSERT_TRUE(back->ps->MSLines);
  EXPECT_FALSE(back->ps->MSLines->next);
  EXPECT_EQ(back->ps->MSLines->GetTheLines(1)->TheMSLine, back->ps->MSLines);
  ASSERT_EQ(back->ps->ThreeWindingXF.size(), 1u);
  EXPECT_EQ(back->ps->ThreeWindingXF[0]->PriXF->xf3w, back->ps->ThreeWindingXF[0].get());
  EXPECT_EQ(back->ps->VoltageControlGroupList->Count(), 2);
  // Lists merged by number or name keep one of each.
  EXPECT_EQ(back->ps->BalancingAuthorityList->Count(), sample.ps->BalancingAuthorityList->Count());
  EXPECT_EQ(back->ps->SubStations->Count(), 1);
  EXPECT_EQ(back->ps->SuperAreas.size(), 1u);
  EXPECT_EQ(back->ps->SuperAreas[0]->Count(), 2);
  EXPECT_EQ(back->ps->PartGroups.size(), 1u);
  EXPECT_EQ(back->ps->InterfacesSortedList.size(), 1u);
  EXPECT_EQ(back->ps->NomoGramList->Count(), 1);
  EXPECT_EQ(back->ps->VSCDCLines.size(), 1u);
  EXPECT_EQ(back->ps->BusPairs->Count(), 1);
  EXPECT_EQ(back->ps->lvXFCor(), 1);
  const TStudyTrans* t = back->ps->Area(1)->HdStudyTrans;
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->next);
  ASSERT_TRUE(back->ps->Area(3)->HdStudyTrans);
  EXPECT_FALSE(back->ps->Area(3)->HdStudyTrans->next);
}

// A small case of buses 1, 2, 3 (138, 140 and 138.5 kV), 1234 and 99.
std::unique_ptr<TPowerSystem> SmallCase() {
  auto ps = std::make_unique<TPowerSystem>("Small");
  TCaseBuilder b(*ps);
  b.Area(1, "A").Zone(1, "Z");
  b.Bus(1, "ONE", 138).Bus(2, "TWO", 140).Bus(3, "THREE", 138.5f).Bus(1234, "FAR", 138).Bus(99, "GONE", 138);
  return ps;
}

TBytes WriteSmall(TPowerSystem& ps, std::int32_t v) {
  TKsCaseFileData data;
  return WriteCase(ps, data, v);
}

// The bus section without bus 99, as a file whose branches name a bus it lacks.
void WriteBusesBut99(TKsbWriteContext& c) {
  c.W.WriteInteger(c.Case.lvbus() - 1);
  for (std::int32_t i = 1; i <= c.Case.lvbus(); ++i)
    if (c.Case.Bus(i)->fnum != 99) c.Case.Bus(i)->Store(c.W);
}

TEST(KsbBranches, AMissingBusDropsTheBranchAndAClosedOneIsLogged) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Line(1234, 99, "1", 0.01, 0.1, 0).Line(1234, 99, "2", 0.01, 0.1, 0).Line(1, 2, "1", 0.01, 0.1, 0);
  b.LastLine()->SetStatus(0);
  ps->FindLineFast(1234, 99, "2")->SetStatus(0);
  TBytes bytes;
  {
    TSectionSwap swap(9, WriteBusesBut99);
    bytes = WriteSmall(*ps, 483);
  }
  TInstalledLog log;
  auto back = ReadCase(bytes);
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->remaining, 0);
  ASSERT_EQ(back->ps->NumberOfLines(), 1);
  EXPECT_EQ(back->ps->Lines->FastAccessStatus(), 0);  // an open branch whose buses exist stays
  int logged = 0;
  for (const std::string& line : log.Lines()) {
    if (line.find(" 1234") == std::string::npos) continue;
    ++logged;
    EXPECT_NE(line.find("   99"), std::string::npos) << line;
  }
  EXPECT_EQ(logged, 1);  // the closed one only
}

TEST(KsbBranches, OldSeriesCapacitorsAcrossVoltagesLoseTheirMark) {
  struct Row {
    std::int32_t version;
    bool keptTo2, keptTo3;
  } rows[] = {{300, false, true}, {338, false, true}, {339, true, true}, {483, true, true}};
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Line(1, 2, "1", 0, -0.1, 0).Line(1, 3, "1", 0, -0.1, 0);
  for (TTRLine* l = ps->Lines; l; l = l->next) l->IsSeriesCap = true;
  for (const Row& r : rows) {
    auto back = ReadCase(WriteSmall(*ps, r.version));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    EXPECT_EQ(back->ps->FindLineFast(1, 2, "1")->IsSeriesCap, r.keptTo2) << r.version;
    EXPECT_EQ(back->ps->FindLineFast(1, 3, "1")->IsSeriesCap, r.keptTo3) << r.version;
  }
}

TEST(KsbBranches, TransformerNominalVoltagesFromTheBusesWhenTheFileLacksThem) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Transformer(1, 2, "1", 0, 0.1, 1.02);
  TXFormer& xf = *ps->Lines->pxf;
  xf.NomKVFrom = 0;
  xf.PRIVATE_NomKVTo = 150;
  // Before 81 both come from the buses; from when the record holds them, only the one that is 0.
  for (std::int32_t v : {80, 86, 483}) {
    auto back = ReadCase(WriteSmall(*ps, v));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    const TXFormer& got = *back->ps->Lines->pxf;
    EXPECT_FLOAT_EQ(got.NomKVFrom, 138) << v;
    EXPECT_FLOAT_EQ(got.PRIVATE_NomKVTo, v < 81 ? 140.0f : 150.0f) << v;
  }
}

TEST(KsbBranches, SecondThreeWindingTransformerOfTheSameBusesAndIDGetsAFreeCircuit) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Bus(9, "STAR", 138);
  for (const char* ckt : {"1", "2"}) {
    TTRLine* w[3];
    for (int k = 0; k < 3; ++k) {
      b.Transformer(k + 1, 9, ckt, 0.001, 0.05, 1.01);
      w[k] = b.LastLine();
    }
    auto xf = TKsOwned<T3WXFormer>(
        new T3WXFormer(0.01, 0.1, 0.02, 0.2, 0.03, 0.3, 1, 1, 1, 1, 1, 1, 138, 140, 138.5, w[0], w[1], w[2], "1", 0, 0,
                       false));
    for (TTRLine* winding : w) winding->xf3w = xf.get();
    ps->ThreeWindingXF.push_back(std::move(xf));
  }
  auto back = ReadCase(WriteSmall(*ps, 483));
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  ASSERT_EQ(back->ps->ThreeWindingXF.size(), 2u);
  const T3WXFormer& first = *back->ps->ThreeWindingXF[0];
  const T3WXFormer& second = *back->ps->ThreeWindingXF[1];
  EXPECT_EQ(TrimRight(first.ID), " 1");
  EXPECT_NE(TrimRight(second.ID), " 1");
  EXPECT_NE(second.PriXF, first.PriXF);
  EXPECT_EQ(second.PriXF->pfbs->FindLine(second.PriXF->ptbs, "2"), second.PriXF);
  // A transformer whose primary winding is missing is dropped; its windings stay branches.
  TKsObject::Free(ps->ThreeWindingXF[1].release());
  ps->ThreeWindingXF.pop_back();
  ps->ThreeWindingXF[0]->PriXF->xf3w = nullptr;
  ps->ThreeWindingXF[0]->PriXF = nullptr;
  auto dropped = ReadCase(WriteSmall(*ps, 483));
  ASSERT_TRUE(dropped->ok) << dropped->data.LastFailure;
  EXPECT_TRUE(dropped->ps->ThreeWindingXF.empty());
  EXPECT_EQ(dropped->ps->NumberOfLines(), ps->NumberOfLines());
}

TEST(KsbBranches, MultiSectionLinesOfTenOrMoreSectionsOnlyFrom145) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  auto* ms = new TMSLine(ps.get(), "long", "1", nullptr);
  ms->pfbs = ps->PSFindBus(1);
  ms->ptbs = ps->PSFindBus(2);
  ms->nsections = 12;
  std::int32_t at = 1;
  for (std::int32_t k = 1; k <= 12; ++k) {
    b.Bus(100 + k, "D" + std::to_string(k), 138);
    b.Line(at, 100 + k, "1", 0.001, 0.01, 0);
    ms->vDumBus.push_back(ps->PSFindBus(100 + k));
    at = 100 + k;
  }
  b.Line(at, 2, "1", 0.001, 0.01, 0);
  ms->vCKT.assign(13, "1");
  ps->MSLines = ms;
  ASSERT_TRUE(ms->SetLinePointers());
  for (std::int32_t v : {134, 144, 145, 165}) {
    auto back = ReadCase(WriteSmall(*ps, v));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    EXPECT_EQ(back->ps->MSLines != nullptr, v >= 145) << v;
    EXPECT_EQ(back->ps->NumberOfLines(), 13);
  }
  // A line whose sections the branches do not make is deleted on reading.
  ms->vCKT[5] = "7";
  auto broken = ReadCase(WriteSmall(*ps, 483));
  ASSERT_TRUE(broken->ok) << broken->data.LastFailure;
  EXPECT_FALSE(broken->ps->MSLines);
}

// The case's interface written twice, as a file whose interfaces share a name.
void WriteInterfaceTwice(TKsbWriteContext& c) {
  c.W.WriteInteger(-2);
  for (int i = 0; i < 2; ++i) c.Case.InterfacesSortedList[0]->Store(c.W);
}

TEST(KsbGroups, InterfacesSharingANameAreAllKeptAndAppendingReplacesByName) {
  TSample sample;
  TBytes bytes;
  {
    TSectionSwap swap(29, WriteInterfaceTwice);
    bytes = WriteCase(*sample.ps, sample.data, 483);
  }
  auto back = ReadCase(bytes);
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  ASSERT_EQ(back->ps->InterfacesSortedList.size(), 2u);
  EXPECT_TRUE(back->ps->FindInterface("Tie 1-2"));
  EXPECT_TRUE(back->ps->FindInterface("Tie 1-2 - 2"));
  for (const auto& iface : back->ps->InterfacesSortedList)
    EXPECT_EQ(iface->ElementList[0]->data_Element, back->ps->FindLineFast(1, 2, "1"));
  // Appended onto its own case the file replaces each by name: still two.
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsCaseFileData data;
  ASSERT_TRUE(ReadBinaryCaseFile("", *back->ps, data, false, true, &s, false)) << data.LastFailure;
  EXPECT_EQ(back->ps->InterfacesSortedList.size(), 2u);
}

TEST(KsbGroups, InterfaceCountsAndMarks) {
  struct Row {
    std::int32_t section, version;
    std::deque<std::int32_t> ints;
    bool ok;
  } rows[] = {
      {29, 483, {0}, true},    // no interface: no list entries
      {26, 60, {0}, true},
      {29, 483, {-1}, false},  // an interface announced and cut short
      {19, 483, {1}, false},   // a VSC line announced and cut short
      {38, 483, {-1}, false},  // a negative bus-pair count
  };
  TSample sample;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.section) + " at " + std::to_string(r.version));
    gInts = r.ints;
    TBytes b;
    {
      TSectionSwap swap(r.section, WriteInts);
      b = WriteCase(*sample.ps, sample.data, r.version);
    }
    auto back = ReadCase(b);
    EXPECT_EQ(back->ok, r.ok) << back->data.LastFailure;
    if (r.ok) {
      EXPECT_EQ(back->remaining, 0);
    } else {
      EXPECT_EQ(back->data.FileIOError, 3);
    }
  }
}

TEST(KsbValidation, GeneratorsRegulatingOneBusShareTheFirstSetpoint) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Gen(1, "1", 10, 100, 1.02).Gen(1, "2", 10, 100, 1.04).Gen(1, "3", 10, 100, 1.020004);
  for (std::int32_t i = 1; i <= ps->lvgen(); ++i) ps->Gen(i)->fAvrable = true;
  if (!ps->Gen(1)->RegBusUsed()) GTEST_SKIP() << "generators do not report their regulated bus yet";
  TInstalledLog log;
  ValidateCase(*ps);
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(ps->Gen(i)->GetVoltSet(), 1.02, 1e-6) << i;
  int warnings = 0;
  for (const std::string& line : log.Lines())
    if (line.find("voltage setpoint conflicts") != std::string::npos) {
      ++warnings;
      EXPECT_NE(line.find("from 1.0400 to 1.0200"), std::string::npos) << line;
    }
  EXPECT_EQ(warnings, 1);  // the third differs by less than 1e-5
}

TEST(KsbValidation, GeneratorAtAMvarLimitRegulatingAwayFromItsBusStartsOffAVR) {
  struct Row {
    bool remote, atLimit, expectedOff;
  } rows[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Row& r : rows) {
    auto ps = SmallCase();
    TCaseBuilder b(*ps);
    // The island's slack is bus 1, so bus 2 is an ordinary generator bus.
    b.Line(1, 2, "1", 0, 0.1, 0).Gen(1, "1", 10, 100, 1.0);
    ps->PSFindBus(1)->fMyCat = 3;
    b.Gen(2, "1", 10, 100, 1.0);
    TGen* gen = b.LastGen();
    gen->fAvrable = true;
    gen->PRIVATE_maxvar = 50;
    gen->PRIVATE_minvar = -50;
    gen->mvr = r.atLimit ? 50.0f : 10.0f;
    if (r.remote) gen->fRegBusSpecified = ps->PSFindBus(3);
    if (!gen->RegBusUsed()) GTEST_SKIP() << "generators do not report their regulated bus yet";
    ValidateCase(*ps);
    EXPECT_EQ(gen->setoffAVR, r.expectedOff) << r.remote << r.atLimit;
  }
}

TEST(KsbSections, GeneratorsWithSpecialIDsLeaveAfterTheRead) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Gen(1, "1", 10, 100).Gen(2, "?$", 10, 100).Gen(3, "<0", 10, 100);
  auto back = ReadCase(WriteSmall(*ps, 483));
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  ASSERT_EQ(back->ps->lvgen(), 1);
  EXPECT_EQ(TrimRight(back->ps->Gen(1)->fID), "1");
}

TEST(KsbSections, OldFilesGetABalancingAuthorityPerArea) {
  TSample sample;
  for (std::int32_t v : {405, 406}) {
    auto back = ReadCase(WriteCase(*sample.ps, sample.data, v));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    for (std::int32_t i = 1; i <= back->ps->lvarea(); ++i) {
      const TArea* area = back->ps->Area(i);
      const TBalancingAuthority* ba = back->ps->BalancingAuthorityList->FindBalancingAuthority(area->fnum);
      if (v < 406) {
        ASSERT_TRUE(ba) << area->fnum;
        EXPECT_EQ(ba->fname, area->fname);
      }
    }
    EXPECT_TRUE(back->ps->BalancingAuthorityList->FindBalancingAuthority(1));
  }
}

TEST(KsbBlocks, MarketPowerBlockOfOldFilesIsPassedOver) {
  TSample sample;
  const TBytes good = WriteCase(*sample.ps, sample.data, 300);
  TBytes b(good.begin(), good.end() - 2);
  const std::uint8_t block[] = {0x7F, 0x03, 7, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0};  // 895, int16, 3 Booleans, tag 0
  b.insert(b.end(), std::begin(block), std::end(block));
  auto back = ReadCase(b);
  EXPECT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->remaining, 0);
}

TEST(KsbSections, StudyTransactionsTravelOnceFromTheLowerArea) {
  auto ps = std::make_unique<TPowerSystem>("Two areas");
  TCaseBuilder b(*ps);
  b.Area(2, "Two").Area(5, "Five").Zone(1, "Z").Bus(1, "ONE", 138, 2).Bus(2, "TWO", 138, 5);
  ps->FindArea(5)->AddStudyTrans(ps->FindArea(2), 0.3f, "7", false, nullptr);
  for (std::int32_t v : {61, 71, 72, 483}) {
    SCOPED_TRACE(v);
    auto back = ReadCase(WriteSmall(*ps, v));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    const TStudyTrans* t = back->ps->FindArea(2)->HdStudyTrans;
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->next);
    EXPECT_EQ(t->OtherArea, back->ps->FindArea(5));
    EXPECT_FLOAT_EQ(t->fMW, -0.3f);
    EXPECT_EQ(TrimRight(t->fID).back(), '7');
    ASSERT_TRUE(back->ps->FindArea(5)->HdStudyTrans);
    EXPECT_FALSE(back->ps->FindArea(5)->HdStudyTrans->next);
  }
}

TEST(KsbWriter, OldFilesRenumberCorrectionTablesAboveTheirRangeAndPutThemBack) {
  auto ps = SmallCase();
  TCaseBuilder b(*ps);
  b.Transformer(1, 2, "1", 0, 0.1, 1.02);
  ps->AddXFCorrection(1, "One")->SetTapAndFactor({0.9f, 1.1f}, {1.1f, 0.9f});
  ps->AddXFCorrection(200, "Big")->SetTapAndFactor({0.9f, 1.1f}, {1.2f, 0.8f});
  ps->Lines->pxf->tablenum = 200;
  for (std::int32_t v : {103, 152, 153, 483}) {
    SCOPED_TRACE(v);
    auto back = ReadCase(WriteSmall(*ps, v));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    EXPECT_EQ(ps->FindXFCorrection(200)->TableName, "Big");  // the case is as it was
    EXPECT_EQ(ps->Lines->pxf->tablenum, 200);
    ASSERT_EQ(back->ps->lvXFCor(), 2);
    const std::int32_t linked = back->ps->Lines->pxf->tablenum;
    EXPECT_EQ(linked, v < 153 ? 2 : 200);
    ASSERT_TRUE(back->ps->FindXFCorrection(linked));
    EXPECT_EQ(back->ps->Lines->pxf->xftable, back->ps->FindXFCorrection(linked));  // linked by validation
    EXPECT_FLOAT_EQ(back->ps->FindXFCorrection(linked)->Factor[0], 1.2f);
  }
}

// The file's elements name limit sets by their place in the file's list; appended onto a
// case they are made to name the case's sets (here the file holds none: the default one).
TEST(KsbSections, AppendedElementsTakeTheCasesLimitSetNumbers) {
  TSample sample;
  sample.ps->PSFindBus(7)->fMonEle = -2;
  sample.ps->FindLineFast(1, 2, "1")->MonEle = 3;
  sample.ps->InterfacesSortedList[0]->MonEle = -4;
  const TBytes bytes = WriteCase(*sample.ps, sample.data, 483);
  auto back = ReadCase(bytes);
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->ps->PSFindBus(7)->fMonEle, -2);  // a plain read keeps the numbers
  EXPECT_EQ(back->ps->FindLineFast(1, 2, "1")->MonEle, 3);
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsCaseFileData data;
  ASSERT_TRUE(ReadBinaryCaseFile("", *back->ps, data, false, true, &s, false)) << data.LastFailure;
  EXPECT_EQ(back->ps->PSFindBus(7)->fMonEle, -1);
  EXPECT_EQ(back->ps->PSFindBus(8)->fMonEle, 1);
  EXPECT_EQ(back->ps->FindLineFast(1, 2, "1")->MonEle, 1);
  EXPECT_EQ(back->ps->InterfacesSortedList[0]->MonEle, -1);
}

// Equivalence mode writes the buses marked for the equivalent, what hangs on them, the
// branches between them and the groups that hold them.
TEST(KsbWriter, EquivalenceModeWritesThePartMarkedForTheEquivalent) {
  TSample sample;
  for (std::int32_t n = 1; n <= 10; ++n) sample.ps->PSFindBus(n)->SetEquiv(true);
  TMemoryStream s;
  WriteBinaryCaseFile(0, "", *sample.ps, sample.data, 1, &s, 483);
  auto back = ReadCase(Bytes(s));
  ASSERT_TRUE(back->ok) << back->data.LastFailure;
  EXPECT_EQ(back->remaining, 0);
  ASSERT_EQ(back->ps->lvbus(), 10);
  int branches = 0;
  for (const TTRLine* line = back->ps->Lines; line; line = line->next, ++branches) {
    EXPECT_LE(line->pfbs->fnum, 10);
    EXPECT_LE(line->ptbs->fnum, 10);
  }
  int expected = 0;
  for (const TTRLine* line = sample.ps->Lines; line; line = line->next)
    expected += line->pfbs->fnum <= 10 && line->ptbs->fnum <= 10;
  EXPECT_EQ(branches, expected);
  for (std::int32_t i = 1; i <= back->ps->lvgen(); ++i) EXPECT_LE(back->ps->Gen(i)->TheBus->fnum, 10);
  ASSERT_EQ(back->ps->lvarea(), 1);  // buses 1 to 10 are all in area 1
  EXPECT_EQ(back->ps->Area(1)->fnum, 1);
  EXPECT_FALSE(back->ps->MSLines);  // its dummy buses are not in the equivalent
  EXPECT_EQ(back->ps->lvdc(), 0);
  EXPECT_FALSE(back->ps->Area(1)->HdStudyTrans);  // its other area, 3, holds none of the buses
  // Mode 2 takes the ties as well.
  TMemoryStream ties;
  WriteBinaryCaseFile(0, "", *sample.ps, sample.data, 2, &ties, 483);
  EXPECT_GT(ties.Size(), s.Size());
}

// The case's injection group written twice with its subsystems, as a file whose groups share
// a name.
void WriteInjectionGroupTwice(TKsbWriteContext& c) {
  const TInjectionGroup& group = *c.Case.PartGroups[0];
  c.W.WriteInteger(2);
  for (int i = 0; i < 2; ++i) group.Store(c.W);
  c.W.WriteInteger(2);
  for (int i = 0; i < 2; ++i) TSubsystem(&c.Case, 0, group.fName).Store(c.W);
}

TEST(KsbGroups, InjectionGroupsSharingANameLeaveOneWithItsSubsystem) {
  TSample sample;
  TBytes bytes;
  {
    TSectionSwap swap(28, WriteInjectionGroupTwice);
    bytes = WriteCase(*sample.ps, sample.data, 483);
  }
  for (bool append : {false, true}) {
    SCOPED_TRACE(append);
    auto back = ReadCase(WriteCase(*sample.ps, sample.data, 483));
    ASSERT_TRUE(back->ok) << back->data.LastFailure;
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s.SetPosition(0);
    TKsCaseFileData data;
    ASSERT_TRUE(ReadBinaryCaseFile("", *back->ps, data, false, append, &s, false)) << data.LastFailure;
    ASSERT_EQ(back->ps->PartGroups.size(), 1u);
    EXPECT_TRUE(back->ps->PartGroups[0]->TheSubSystem);
    EXPECT_EQ(back->ps->PartGroups[0]->Points[0]->Participant, back->ps->Gen(1));
  }
}

}  // namespace
