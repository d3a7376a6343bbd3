#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case/base/CaseErrors.h"
#include "case/branches/CaseInformation.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/SwitchedShunt.h"
#include "caseio/text/MatPowerFormat.h"
#include "caseio/text/MatPowerReader.h"
#include "caseio/text/MatPowerWriter.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"
#include "testing/KsTestFolder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class MatPowerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override { SetBase(100); }
  static void SetBase(double base) {
    std::string msg;
    TTavSolutionOptions::setPerUnitBase(base, msg);
  }
  std::unique_ptr<TPowerSystem> Read(const std::string& text) {
    auto ps = std::make_unique<TPowerSystem>("mp");
    std::vector<std::string> lines = Lines(text);
    ReadMatPowerCase(lines, *ps);
    return ps;
  }
};

const char* const kHead = "function mpc = t\nmpc.version = '2';\nmpc.baseMVA = 100;\n";

// ---- Lexical rules and vocabularies

TEST(MatPowerFormat, LinesAreCleanedAndSplit) {
  std::vector<std::string> lines = {"", "  % comment", "\t1\t2  3; % gone", "a b % kept", "   "};
  PrepareMatPowerLines(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1 2  3");
  EXPECT_EQ(lines[1], "a b % kept");
  std::vector<std::string_view> v;
  SplitMatPowerValues("1   \"a b\" 'x', 2.5e1", v);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1], "a b");
  EXPECT_EQ(v[2], "'x',");
  EXPECT_EQ(MatPowerInt(v, 1, 7), 1);
  EXPECT_EQ(MatPowerInt(v, 2, 7), 7) << "malformed takes the default";
  EXPECT_EQ(MatPowerInt(v, 9, 7), 7) << "missing takes the default";
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 4, 0), 25.0);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 3, -1), -1.0);
  SplitMatPowerValues("Inf 1.5 -2", v);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 1, 9), 9.0);
  EXPECT_EQ(MatPowerInt(v, 2, 4), 4) << "an integer column takes no decimal point";
  EXPECT_EQ(MatPowerInt(v, 3, 4), -2);
}

TEST(MatPowerFormat, UnitAndFuelVocabularies) {
  struct {
    const char* text;
    int unit;
  } units[] = {{"BT", 31}, {"ba", 24}, {" CA ", 1}, {"CE", 3}, {"CS", 4}, {"CT", 5}, {"CP", 25}, {"CC", 2},
               {"DC", 22}, {"ES", 27}, {"FW", 26}, {"FC", 6}, {"GT", 7}, {"HA", 28}, {"HB", 29}, {"HK", 30},
               {"HY", 8},  {"IT", 20}, {"IC", 9},  {"JE", 10}, {"MP", 23}, {"NB", 11}, {"NG", 12}, {"NH", 13},
               {"NP", 14}, {"OT", 15}, {"PV", 17}, {"PS", 16}, {"SC", 21}, {"SV", 37}, {"ST", 18}, {"WS", 32},
               {"W1", 33}, {"W2", 34}, {"W3", 35}, {"W4", 36}, {"WT", 19}, {"XX", 0},  {"", 0}};
  for (const auto& u : units) {
    EXPECT_EQ(DecodeMatPowerUnitType(u.text), u.unit) << u.text;
    if (u.unit != 0 && std::string(u.text).size() == 2) {
      EXPECT_EQ(DecodeMatPowerUnitType(MatPowerUnitTypeCode(u.unit)), u.unit);
    }
  }
  EXPECT_EQ(MatPowerUnitTypeCode(40), "OT");
  EXPECT_EQ(MatPowerUnitTypeCode(0), "UN");
  struct {
    const char* text;
    int fuel;
    const char* written;
  } fuels[] = {{"coal", 1, "coal"},       {"dfo", 2, "dfo"},         {"petroleum", 2, "dfo"},
               {"geothermal", 3, "geothermal"}, {"gas", 7, "ng"},  {"hydro", 4, "hydro"},
               {"hydrops", 5, "hydrops"}, {"Hydro Pumped", 5, "hydrops"}, {"jetfuel", 6, "jetfuel"},
               {"ng", 7, "ng"},           {"nuclear", 8, "nuclear"}, {"other", 14, "other"},
               {"rfo", 9, "rfo"},         {"solar", 10, "solar"},   {"wasteheat", 11, "wasteheat"},
               {"wind", 12, "wind"},      {"wood", 13, "wood"},     {"zzz", 0, "unknown"}};
  for (const auto& f : fuels) {
    EXPECT_EQ(DecodeMatPowerFuelType(f.text), f.fuel) << f.text;
    EXPECT_EQ(MatPowerFuelName(f.fuel), f.written) << f.text;
  }
}

// ---- Reader

TEST_F(MatPowerTest, ShortBusRowTakesDefaultsAndTypeOneIsLoadBus) {
  auto ps = Read(std::string(kHead) + "mpc.bus = [\n1 3\n2 1\n4 4 0 0 0 0 7 1.02 -5 0 3\n];\n");
  ASSERT_EQ(ps->lvbus(), 3);
  TBus* b1 = ps->PSFindBus(1);
  EXPECT_EQ(b1->fMyCat, 3);
  EXPECT_EQ(b1->fareanum, 1);
  EXPECT_EQ(b1->fzonenum, 1);
  EXPECT_FLOAT_EQ(b1->fnomvoltage, 138.0f);
  EXPECT_DOUBLE_EQ(b1->fvolt, 1.0);
  EXPECT_EQ(ps->PSFindBus(2)->fMyCat, 0);
  TBus* b4 = ps->PSFindBus(4);
  EXPECT_EQ(b4->fMyCat, 4);
  EXPECT_EQ(b4->fareanum, 7);
  EXPECT_EQ(b4->fzonenum, 3);
  EXPECT_FLOAT_EQ(b4->fnomvoltage, 138.0f) << "base kV 0 reads as 138";
  EXPECT_NEAR(b4->fangle, -5 * 3.14159265358979 / 180, 1e-12);
  EXPECT_EQ(b1->fname, "1");
}

TEST_F(MatPowerTest, LoadsAndShuntsOnTheBaseInForce) {
  auto ps = Read(
      "function mpc = t\nmpc.baseMVA = 50;\nmpc.bus = [\n1 1 10 5 0 19 1 1 0 138 1 1.1 0.9\n2 1 0 0 0 0\n];\n"
      "mpc.baseMVA = 100;\n");
  TBus* b1 = ps->PSFindBus(1);
  ASSERT_NE(b1->BusLoad, nullptr);
  EXPECT_FLOAT_EQ(b1->BusLoad->fsmw, 0.2f);
  EXPECT_FLOAT_EQ(b1->BusLoad->fsmvr, 0.1f);
  ASSERT_EQ(b1->NumSwitchedShunts(), 1);
  const TSwitchedSHunt* s = b1->GetSwitchedShuntAtPos(0);
  EXPECT_FLOAT_EQ(s->PRIVATE_NomValue, 0.38f);
  EXPECT_EQ(s->fID, " 1");
  EXPECT_FLOAT_EQ(s->fVHigh, 1.1f);
  EXPECT_FLOAT_EQ(s->fVLow, 0.9f);
  EXPECT_EQ(b1->fbcap, 0.0f) << "the bus's own shunt stays 0";
  EXPECT_EQ(ps->PSFindBus(2)->BusLoad, nullptr);
  EXPECT_EQ(ps->PSFindBus(2)->NumSwitchedShunts(), 0);
  EXPECT_DOUBLE_EQ(GetSystemMVABase(), 100.0);
}

TEST_F(MatPowerTest, BlockLineNeedsBlankBeforeEqualsAndVersionQuoted) {
  auto ps = Read("function mpc = t\nmpc.bus= [\n1 3\n];\nmpc.version = '1';\nmpc.gen = [\n];\n");
  EXPECT_EQ(ps->lvbus(), 0);
  auto ps2 = Read("nothing here\nmpc.bus = [\n1 3\n];\n");
  EXPECT_EQ(ps2->lvbus(), 0) << "without a function line the file reads as empty";
}

TEST_F(MatPowerTest, BusNamesLandOnTheirRows) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n3 1\n2 1\n1 3\n];\nmpc.bus_name = {\n'C''s';\n% note\n\"B\";\n'A';\n'extra';\n};\n");
  EXPECT_EQ(ps->PSFindBus(3)->fname, "C's");
  EXPECT_EQ(ps->PSFindBus(2)->fname, "B");
  EXPECT_EQ(ps->PSFindBus(1)->fname, "A");
}

TEST_F(MatPowerTest, GeneratorsIdsCurvesTypesAndFuels) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3\n2 2\n];\n"
                 "mpc.gen = [\n1 50 5 30 -30 1.02 100 1 80 10\n"
                 "1 20 0 10 -10 1.0 100 0 40 0 10 60 -5 8 -3 6 0 0 0 0 0.5\n"
                 "9 1 1 1 1 1 100 1 1 1\n"
                 "2 0 0 0 0 1 100 1 0 0\n];\n"
                 "mpc.gentype = {\n'NU';\n'W3';\n'HY';\n'XX';\n};\n"
                 "mpc.genfuel = {\n'nuclear';\n'ng';\n'hydro';\n'zz';\n};\n");
  ASSERT_EQ(ps->lvgen(), 3);
  TGen* g1 = ps->FindGen(1, "1");
  TGen* g2 = ps->FindGen(1, "2");
  TGen* g3 = ps->FindGen(2, "1");
  ASSERT_TRUE(g1 && g2 && g3);
  EXPECT_EQ(g1->fID, " 1");
  EXPECT_EQ(g2->fID, " 2");
  EXPECT_FLOAT_EQ(g1->MWRef, 0.5f);
  EXPECT_FLOAT_EQ(g1->PRIVATE_maxvar, 0.3f);
  EXPECT_FLOAT_EQ(g1->fMaxMW, 0.8f);
  EXPECT_FLOAT_EQ(g1->PRIVATE_voltset, 1.02f);
  EXPECT_FLOAT_EQ(g1->parfac, 80.0f) << "without APF the participation factor is Pmax";
  EXPECT_TRUE(g1->fAvrable);
  EXPECT_EQ(g1->fGstatus, 1);
  EXPECT_EQ(g2->fGstatus, 0);
  EXPECT_FLOAT_EQ(g2->parfac, 0.5f);
  ASSERT_TRUE(g2->UseCapCurve);
  ASSERT_EQ(g2->VarLim->Count(), 3);
  EXPECT_FLOAT_EQ(g2->VarLim->Item(1)->fmw, 0.2f);
  EXPECT_FLOAT_EQ(g2->VarLim->Item(2)->fmaxvar, 0.06f);
  EXPECT_FALSE(g1->UseCapCurve);
  // Row 3 named a missing bus: the type and fuel rows pair with the generators made.
  EXPECT_EQ(g1->fUnitType, 14);
  EXPECT_EQ(g1->fFuelType, 8);
  EXPECT_EQ(g2->fUnitType, 35);
  EXPECT_EQ(g2->fFuelType, 7);
  EXPECT_EQ(g3->fUnitType, 8);
  EXPECT_EQ(g3->fFuelType, 4);
}

TEST_F(MatPowerTest, BranchesTransformersAndParallelCircuits) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3 0 0 0 0 1 1 0 138\n2 1 0 0 0 0 1 1 0 138\n3 1 0 0 0 0 1 1 0 69\n];\n"
                 "mpc.branch = [\n"
                 "1 2 0.01 0.1 0.02 100 110 120 0 0 1 -360 360\n"
                 "1 2 0.01 0.1 0.02 100 110 120 0 0 1\n"
                 "2 1 0.01 0.1 0.02 0 0 0 0 5 1 -30 30\n"
                 "2 3 0 0.2 0 0 0 0 0 0 0\n"
                 "1 2 0 0.3 0 0 0 0 1.05 0 1\n"
                 "1 9 0 0.3 0 0 0 0 0 0 1\n];\n");
  ASSERT_EQ(ps->NumberOfLines(), 5);
  std::vector<TTRLine*> lines;
  for (TTRLine* l = ps->Lines; l; l = l->next) lines.push_back(l);
  EXPECT_EQ(lines[0]->circuit, "1 ");
  EXPECT_EQ(lines[1]->circuit, "2");
  EXPECT_EQ(lines[0]->pxf, nullptr);
  EXPECT_FLOAT_EQ(lines[0]->GetLimArray()[1], 1.1f);
  EXPECT_FLOAT_EQ(lines[0]->taprat(), 1.0f);
  ASSERT_NE(lines[2]->pxf, nullptr);
  EXPECT_EQ(lines[2]->btype, kXFTypePhase);
  EXPECT_FLOAT_EQ(lines[2]->pxf->fTapMin, -30.0f);
  EXPECT_FLOAT_EQ(lines[2]->pxf->fTapMax, 30.0f);
  EXPECT_EQ(lines[2]->circuit, "3");
  ASSERT_NE(lines[3]->pxf, nullptr) << "different base kV makes a transformer";
  EXPECT_EQ(lines[3]->btype, kXFTypeFixed);
  EXPECT_EQ(lines[3]->getStatus(), 0);
  ASSERT_NE(lines[4]->pxf, nullptr);
  EXPECT_EQ(lines[4]->btype, kXFTypeLTC);
  EXPECT_FLOAT_EQ(lines[4]->taprat(), 1.05f);
  EXPECT_EQ(lines[4]->circuit, "4");
}

// Parallel circuits come out the same whether the case was empty (the reader tracks the bus
// pairs it connects) or already held buses (the connection lists are rebuilt first).
TEST_F(MatPowerTest, ParallelCircuitsIntoEmptyAndFilledCases) {
  const std::string text = std::string(kHead) +
                           "mpc.bus = [\n1 3\n2 1\n3 1\n];\n"
                           "mpc.branch = [\n1 2 0 0.1\n2 1 0 0.1\n1 2 0 0.1\n2 3 0 0.1\n3 1 0 0.1\n3 2 0 0.1\n];\n";
  const std::vector<std::string> expected = {"1 ", "2", "3", "1 ", "1 ", "2"};
  for (const bool filled : {false, true}) {
    auto ps = std::make_unique<TPowerSystem>("mp");
    if (filled) {
      auto* bus = new TBus(ps.get(), "50", 50, 1, 1, 1, 1.0, 0, 138.0f, 0, 0);
      ASSERT_NE(ps->InsertTheBusIntoBusArray(bus, true, true), 0);
    }
    ReadMatPowerCase(Lines(text), *ps);
    std::vector<std::string> circuits;
    for (TTRLine* l = ps->Lines; l; l = l->next) circuits.push_back(l->circuit);
    EXPECT_EQ(circuits, expected) << (filled ? "filled" : "empty");
  }
}

TEST_F(MatPowerTest, CostModels) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3\n2 1\n3 1\n];\n"
                 "mpc.gen = [\n1 0 0 0 0 1 100 1 100 0\n2 0 0 0 0 1 100 1 100 0\n3 0 0 0 0 1 100 1 100 0\n];\n"
                 "mpc.gencost = [\n1 0 0 3 0 100 50 600 100 1200\n2 0 0 3 0.01 20 100\n2 0 0 0 5 5 5\n9 9 9 9\n];\n");
  TGen* g1 = ps->FindGen(1, "1");
  EXPECT_EQ(g1->fCostModel, gcmtLinear);
  EXPECT_FLOAT_EQ(g1->ConstantFixedCost, 100.0f);
  ASSERT_EQ(TGenBid::BidsCount(g1->bids), 2);
  EXPECT_FLOAT_EQ(g1->bids->MW, 0.0f);
  EXPECT_FLOAT_EQ(g1->bids->fCostMWh, 10.0f);
  EXPECT_FLOAT_EQ(g1->bids->Next->MW, 0.5f);
  EXPECT_FLOAT_EQ(g1->bids->Next->fCostMWh, 12.0f);
  TGen* g2 = ps->FindGen(2, "1");
  const float iod = g2->iod;
  EXPECT_EQ(g2->fCostModel, gcmtCubic);
  EXPECT_FLOAT_EQ(g2->ioc, 0.01f);
  EXPECT_FLOAT_EQ(g2->iob, 20.0f);
  EXPECT_FLOAT_EQ(g2->ioaFixedCost, 100.0f);
  EXPECT_EQ(g2->iod, iod);
  EXPECT_EQ(ps->FindGen(3, "1")->fCostModel, gcmtNone) << "NCOST 0 changes nothing";
}

TEST_F(MatPowerTest, DCLinesBecomeFixedGenerators) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3\n2 1\n];\nmpc.gen = [\n1 0 0 0 0 1 100 1 0 0\n];\n"
                 "mpc.dcline = [\n1 2 1 100 98 10 -5 1.01 1.0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n7 2 1 1 1\n];\n");
  ASSERT_EQ(ps->lvgen(), 3);
  TGen* from = ps->FindGen(1, "DC");
  TGen* to = ps->FindGen(2, "DC");
  ASSERT_TRUE(from && to);
  EXPECT_FLOAT_EQ(from->MWRef, -1.0f);
  EXPECT_FLOAT_EQ(from->fMaxMW, -1.0f);
  EXPECT_FLOAT_EQ(from->fMinMW, -1.0f);
  EXPECT_FLOAT_EQ(from->PRIVATE_maxvar, 0.1f);
  EXPECT_FLOAT_EQ(to->MWRef, 0.98f);
  EXPECT_FLOAT_EQ(to->PRIVATE_minvar, -0.05f);
  EXPECT_EQ(from->parfac, 0.0f);
}

TEST_F(MatPowerTest, UnclosedBlocksFailTheRead) {
  for (const char* tail : {"mpc.bus = [\n1 3\n", "mpc.bus = [\n1 3\n];\nmpc.bus_name = {\n'A';\n",
                           "mpc.bus = [\n1 3\n];\nmpc.gen = [\n1 0\n", "mpc.branch = [\n",
                           "mpc.gencost = [\n", "mpc.dcline = [\n", "mpc.gentype = {\n"}) {
    try {
      Read(std::string(kHead) + tail);
      ADD_FAILURE() << tail;
    } catch (const ECaseHalt& e) {
      EXPECT_EQ(std::string(e.what()), kMsgMatPowerUnexpectedEnd);
    }
  }
}

TEST_F(MatPowerTest, FullGeneratorTableFailsTheRead) {
  // 100 generators on each of 1,001 buses: one more than the table holds.
  std::string text = std::string(kHead) + "mpc.bus = [\n";
  for (int b = 1; b <= 1001; ++b) text += std::to_string(b) + " 2\n";
  text += "];\nmpc.gen = [\n";
  for (int b = 1; b <= 1001; ++b)
    for (int k = 0; k < 100; ++k) text += std::to_string(b) + " 0 0 0 0 1 100 1 0 0\n";
  text += "];\n";
  try {
    Read(text);
    ADD_FAILURE();
  } catch (const ECaseHalt& e) {
    EXPECT_EQ(std::string(e.what()), "Maximum number of generators reached - Increase MXGen");
  }
}

// ---- Writer and round trips

TEST_F(MatPowerTest, WriterLayout) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3 10 5 0 19 1 1 0 138\n2 1\n];\nmpc.gen = [\n1 50 5 30 -30 1.02 100 1 80 -0.001\n];\n"
                 "mpc.branch = [\n1 2 0.01 0.1 0.02 100 0 0 0 0 1\n1 2 0.01 0.1 0.02 100 0 0 1.05 0 1\n];\n"
                 "mpc.bus_name = {\n'It''s';\n'B';\n};\n");
  const std::vector<std::string> out = Lines(MatPowerCaseText("/some/dir/my_case.m", *ps));
  ASSERT_GT(out.size(), 20u);
  EXPECT_EQ(out[0].rfind("% Case saved by Kestrom Tavrin, version ", 0), 0u);
  EXPECT_EQ(out[1], "function mpc = my_case");
  EXPECT_EQ(out[2], "mpc.version = '2';");
  EXPECT_EQ(out[3], "mpc.baseMVA =  100.00;");
  EXPECT_EQ(out[4], "");
  EXPECT_EQ(out[5], "%% bus data ");
  EXPECT_EQ(out[6], "mpc.bus = [");
  EXPECT_EQ(out[7].substr(0, 40), std::string("1\t3\t10.00\t5.00\t0.00\t19.00\t1\t1.0000000\t0.0").substr(0, 40));
  std::size_t genRow = 0, costRow = 0, branchRow = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == "mpc.gen = [") genRow = i + 1;
    if (out[i] == "mpc.gencost = [") costRow = i + 1;
    if (out[i] == "mpc.branch = [") branchRow = i + 1;
  }
  ASSERT_TRUE(genRow && costRow && branchRow);
  auto columns = [](const std::string& row) { return 1 + std::count(row.begin(), row.end(), '\t'); };
  EXPECT_EQ(columns(out[7]), 13);
  EXPECT_EQ(columns(out[genRow]), 21);
  EXPECT_NE(out[genRow].find("\t-0.00\t"), std::string::npos) << out[genRow];
  EXPECT_EQ(out[costRow], "2\t0\t0\t4\t0\t0\t1\t0") << "no cost model anywhere: a linear cost of 1";
  EXPECT_EQ(columns(out[branchRow]), 17);
  EXPECT_NE(out[branchRow].find("\t0.00000\t0.000\t1\t"), std::string::npos) << "a line is written with ratio 0";
  EXPECT_NE(out[branchRow + 1].find("\t1.05000\t0.000\t1\t"), std::string::npos) << out[branchRow] << "\n" << out[branchRow + 1];
  EXPECT_EQ(out[branchRow + 2], "];");
  EXPECT_EQ(out[branchRow + 3], "");
  EXPECT_EQ(out[branchRow + 4], "%% bus names");
  EXPECT_EQ(out[branchRow + 6], "'It''s';");
  EXPECT_EQ(out.back(), "};");
  ps->Bus(2)->fMWMarginalCost = 1;
  const std::vector<std::string> opf = Lines(MatPowerCaseText("x.m", *ps));
  EXPECT_EQ(columns(opf[7]), 17);
  EXPECT_EQ(columns(opf[genRow]), 25);
  EXPECT_EQ(columns(opf[branchRow]), 21);
}

TEST_F(MatPowerTest, WriterCostRows) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3\n2 1\n3 1\n];\n"
                 "mpc.gen = [\n1 0 0 0 0 1 100 1 100 0\n2 0 0 0 0 1 100 1 100 0\n3 0 0 0 0 1 100 1 100 0\n];\n"
                 "mpc.gencost = [\n1 0 0 2 0 100 50 600\n2 0 0 3 0.01 20 100\n];\n");
  const std::vector<std::string> out = Lines(MatPowerCaseText("x.m", *ps));
  std::size_t costRow = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] == "mpc.gencost = [") costRow = i + 1;
  ASSERT_NE(costRow, 0u);
  EXPECT_EQ(out[costRow], "1\t0\t0\t2\t0.00\t100.00\t100.00\t1100.00") << "bid at 0 MW, then up to Pmax";
  EXPECT_EQ(out[costRow + 1], "2\t0\t0\t4\t0.0000\t0.010\t20.000\t100.00");
  EXPECT_EQ(out[costRow + 2], "2\t0\t0\t1\t0\t0\t0\t0");
}

// Reads text, writes it, reads the result and writes again: the two writes are the same text.
void ExpectStableRoundTrip(const std::string& text, TPowerSystem& first) {
  std::vector<std::string> lines = Lines(text);
  ReadMatPowerCase(lines, first);
  const std::string written = MatPowerCaseText("rt.m", first);
  TPowerSystem second("second");
  std::vector<std::string> again = Lines(written);
  ReadMatPowerCase(again, second);
  EXPECT_EQ(second.lvbus(), first.lvbus());
  EXPECT_EQ(second.lvgen(), first.lvgen());
  EXPECT_EQ(second.NumberOfLines(), first.NumberOfLines());
  EXPECT_EQ(MatPowerCaseText("rt.m", second), written);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(MatPowerTest, Pegase89ReadsAndRoundTrips) {
  TPowerSystem ps("case89pegase");
  ReadMatPowerCaseFile(std::string(KS_TEST_DATA_DIR) + "/case89pegase.m", ps);
  EXPECT_EQ(ps.lvbus(), 89);
  EXPECT_EQ(ps.lvgen(), 12);
  EXPECT_EQ(ps.NumberOfLines(), 210);
  EXPECT_EQ(ps.lvarea(), 0) << "area 0 makes no area; the case validation supplies one";
  EXPECT_EQ(ps.lvzone(), 1);
  TBus* b = ps.PSFindBus(89);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->fMyCat, 0);
  EXPECT_FLOAT_EQ(b->fnomvoltage, 380.0f);
  EXPECT_DOUBLE_EQ(b->fvolt, 0.998636);
  EXPECT_EQ(b->fzonenum, 2);
  ASSERT_EQ(b->NumSwitchedShunts(), 1);
  EXPECT_FLOAT_EQ(b->GetSwitchedShuntAtPos(0)->PRIVATE_NomValue, 0.04530599f);
  EXPECT_FLOAT_EQ(b->GetSwitchedShuntAtPos(0)->PRIVATE_NomValueG, 0.00199111f);
  TBus* b228 = ps.PSFindBus(228);
  ASSERT_TRUE(b228 && b228->BusLoad);
  EXPECT_FLOAT_EQ(b228->BusLoad->fsmw, -0.2343f);
  EXPECT_EQ(ps.Gen(1)->fCostModel, gcmtCubic);
  TPowerSystem first("first");
  ExpectStableRoundTrip(ReadFile(std::string(KS_TEST_DATA_DIR) + "/case89pegase.m"), first);
}

TEST_F(MatPowerTest, Pegase1354ReadsAndRoundTripsThroughAFile) {
  TPowerSystem ps("case1354pegase");
  ReadMatPowerCaseFile(std::string(KS_TEST_DATA_DIR) + "/case1354pegase.m", ps);
  EXPECT_EQ(ps.lvbus(), 1354);
  EXPECT_EQ(ps.lvgen(), 260);
  EXPECT_EQ(ps.NumberOfLines(), 1991);
  TTestFolder folder;
  const std::string file = folder.File("case1354_copy.m");
  WriteMatPowerCase(file, ps);
  TPowerSystem back("back");
  ReadMatPowerCaseFile(file, back);
  EXPECT_EQ(back.lvbus(), 1354);
  EXPECT_EQ(back.lvgen(), 260);
  EXPECT_EQ(back.NumberOfLines(), 1991);
  EXPECT_EQ(MatPowerCaseText("x.m", back), MatPowerCaseText("x.m", ps));
}

}  // namespace

namespace {

TEST_F(MatPowerTest, HeaderLinesAndDCLinesAreWritten) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3 0 0 0 0 1 1.01 0 345 1 1.1 0.9;\n2 1 50 10 0 0 1 0.99 -2 345 1 1.1 0.9;\n];\n"
                 "mpc.gen = [\n1 60 0 100 -100 1.01 100 1 200 0;\n];\n"
                 "mpc.branch = [\n1 2 0.01 0.1 0 0 0 0 0 0 1 -360 360;\n];\n");
  ASSERT_EQ(ps->lvbus(), 2);
  std::string text = MatPowerCaseText("x.m", *ps);
  EXPECT_EQ(text.find("Case Information Header"), std::string::npos);
  EXPECT_EQ(text.find("mpc.dcline"), std::string::npos) << "no DC lines, no block";

  auto* info = new TKsCaseInformation(ps.get());
  info->KsCaseHeader->CaseHeader = {"first line", "second"};
  ps->KsCaseInformation.reset(info);
  auto* dc = new TDCLine(ps->PSFindBus(1), ps->PSFindBus(2), '1');
  dc->sPRect = 0.5;
  dc->sPInv = 0.48;
  dc->sQRect = 0.1;
  dc->sQInv = 0.2;
  ASSERT_GT(ps->InsertDCLine(dc), 0);
  text = MatPowerCaseText("x.m", *ps);
  EXPECT_NE(text.find("build date "), std::string::npos);
  EXPECT_NE(text.find("\r\n% Case Information Header = 2     lines\r\n% first line\r\n% second\r\nfunction mpc = x\r\n"),
            std::string::npos)
      << text.substr(0, 300);
  const std::size_t at = text.find("\r\n%% dc line data\r\nmpc.dcline = [\r\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(text.find("mpc.branch = ["), at);
  EXPECT_LT(at, text.find("%% bus names"));
  std::vector<std::string> lines = Lines(text.substr(at));
  ASSERT_GE(lines.size(), 5u);
  std::vector<std::string_view> v;
  SplitMatPowerValues(lines[3], v);
  ASSERT_EQ(v.size(), 23u) << lines[3];
  EXPECT_EQ(v[0], "1");
  EXPECT_EQ(v[1], "2");
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 4, 0), 50);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 5, 0), -48);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 6, 0), -10);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 7, 0), -20);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 10, 0), 50);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 23, 1), 0);

  // A multi-terminal network with one rectifier and two inverters: two rows, the rectifier's
  // power shared between them.
  auto network = TKsOwned<TMultiTerminalDC>(new TMultiTerminalDC());
  const auto converter = [&](char type, int bus, float p, float q) {
    auto c = std::make_unique<TMTDCConverter>();
    c->ConvType = type;
    c->ACBus = ps->PSFindBus(bus);
    c->SetP = p;
    c->SetQ = q;
    network->ConverterList.Add(std::move(c));
  };
  converter('R', 1, 1.0f, 0.2f);
  converter('I', 2, 0.4f, 0.1f);
  converter('I', 2, 0.5f, 0.1f);
  ps->MultiTerminalDCList.push_back(std::move(network));
  lines = Lines(MatPowerCaseText("x.m", *ps).substr(at));
  ASSERT_GE(lines.size(), 7u);
  SplitMatPowerValues(lines[4], v);
  ASSERT_EQ(v.size(), 23u) << lines[4];
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 4, 0), 50);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 5, 0), -40);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 6, 0), -10);
  SplitMatPowerValues(lines[5], v);
  EXPECT_DOUBLE_EQ(MatPowerReal(v, 5, 0), -50);
  EXPECT_EQ(lines[6], "];");
}

TEST_F(MatPowerTest, ValuesBeyondSinglePrecisionNeverReachTheCase) {
  auto ps = Read(std::string(kHead) +
                 "mpc.bus = [\n1 3 1e300 -1e300 0 1e300 1 1 0 1e300\n];\n"
                 "mpc.gen = [\n1 1e300 0 1e300 -1e300 1 100 1 1e300 0\n];\n"
                 "mpc.branch = [\n1 1 1e300 1e300 0 1e300 0 0 1e300 0 1\n];\n");
  TBus* b = ps->PSFindBus(1);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(std::isfinite(b->fnomvoltage));
  ASSERT_NE(b->BusLoad, nullptr);
  EXPECT_TRUE(std::isfinite(b->BusLoad->fsmw));
  EXPECT_TRUE(std::isfinite(b->GetSwitchedShuntAtPos(0)->PRIVATE_NomValue));
  TGen* g = ps->FindGen(1, "1");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(std::isfinite(g->MWRef) && std::isfinite(g->fMaxMW) && std::isfinite(g->parfac));
  ASSERT_NE(ps->Lines, nullptr);
  EXPECT_TRUE(std::isfinite(ps->Lines->r()) && std::isfinite(ps->Lines->taprat()));
  EXPECT_EQ(MatPowerCaseText("x.m", *ps).find("inf"), std::string::npos);
}

}  // namespace
