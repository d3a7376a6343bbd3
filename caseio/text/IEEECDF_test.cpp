#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case/base/CaseErrors.h"
#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "caseio/text/IEEECDFReader.h"
#include "caseio/text/IEEECDFWriter.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"
#include "testing/KsTestFolder.h"

namespace {

// A fixed-column line: each field's text right-justified to end in its last column.
class TColumns {
 public:
  TColumns& At(std::size_t last, const std::string& text) {
    const std::size_t first = last - text.size();
    if (line_.size() < last) line_.resize(last, ' ');
    line_.replace(first, text.size(), text);
    return *this;
  }
  // Left-justified from the first column.
  TColumns& From(std::size_t first, const std::string& text) {
    if (line_.size() < first - 1 + text.size()) line_.resize(first - 1 + text.size(), ' ');
    line_.replace(first - 1, text.size(), text);
    return *this;
  }
  const std::string& Line() const { return line_; }

 private:
  std::string line_;
};

std::string Bus(int num, const char* name, int area, int zone, int type, const char* v, const char* ang,
                const char* loadMW, const char* loadMvar, const char* genMW, const char* kv, const char* vset,
                const char* qmax, const char* qmin, const char* b, int remote) {
  TColumns c;
  c.At(4, std::to_string(num)).From(6, name).At(20, std::to_string(area)).At(23, std::to_string(zone));
  c.At(26, std::to_string(type)).At(33, v).At(40, ang).At(49, loadMW).At(58, loadMvar).At(67, genMW).At(75, "0.0");
  c.At(83, kv).At(90, vset).At(98, qmax).At(106, qmin).At(114, "0.0").At(122, b).At(127, std::to_string(remote));
  return c.Line();
}

std::string Branch(int from, int to, int ckt, int type, const char* r, const char* x, const char* b, const char* rate,
                   const char* ratio, const char* shift) {
  TColumns c;
  c.At(4, std::to_string(from)).At(9, std::to_string(to)).At(17, std::to_string(ckt)).At(19, std::to_string(type));
  c.At(29, r).At(39, x).At(49, b).At(55, rate).At(82, ratio).At(90, shift);
  if (type != 0) c.At(97, "0.9").At(104, "1.1").At(111, ".00625").At(119, "0.95").At(126, "1.05");
  return c.Line();
}

std::vector<std::string> SmallCase() {
  return {
      "08/19/93 UW ARCHIVE           100.0  1962 W IEEE 5 Bus Test Case",
      "BUS DATA FOLLOWS                             5 ITEMS",
      Bus(1, "Bus 1     HV", 1, 1, 3, "1.060", "0.0", "0.0", "0.0", "232.4", "132.0", "1.060", "0.0", "0.0", "0.0", 0),
      Bus(2, "Bus 2     HV", 1, 1, 2, "1.045", "-4.98", "21.7", "12.7", "40.0", "132.0", "1.045", "50.0", "-40.0",
          "0.0", 0),
      Bus(3, "Bus 3     HV", 2, 1, 1, "1.010", "-12.72", "94.2", "19.0", "0.0", "0.0", "1.010", "40.0", "0.0", "0.0",
          4),
      Bus(4, "Bus 4     LV", 2, 1, 0, "1.019", "-10.33", "0.0", "-3.9", "0.0", "33.0", "0.0", "0.0", "0.0", "0.19",
          0),
      "-999",
      "BRANCH DATA FOLLOWS                          5 ITEMS",
      Branch(1, 2, 1, 0, "0.01938", "0.05917", "0.0528", "100", "0.0", "0.0"),
      Branch(1, 2, 1, 0, "0.01938", "0.05917", "0.0528", "100", "0.0", "0.0"),
      Branch(2, 3, -1, 0, "0.04699", "0.19797", "0.0438", "0", "0.0", "0.0"),
      Branch(3, 4, 1, 1, "0.0", "0.20912", "0.0", "0", "0.978", "0.0"),
      Branch(2, 4, 1, 0, "0.0", "0.3", "0.0", "0", "1.05", "0.0"),
      Branch(2, 9, 1, 0, "0.0", "0.3", "0.0", "0", "0.0", "0.0"),
      "-999",
      "LOSS ZONES FOLLOWS                     1 ITEMS",
      "  1 ZONEONE",
      "-999",
      "INTERCHANGE DATA FOLLOWS               2 ITEMS",
      " 1    1 Bus 1     HV    50.0  10.00  NORTH   NORTH",
      " 0    0 skipped",
      " 2    0 No Name         -50.0  10.00  SOUTH   SOUTH",
      "-999",
      "TIE LINES FOLLOW                     1 ITEMS",
      "   3  2     2  1    1",
      "-999",
      "END OF DATA",
  };
}

class CDFTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    std::string msg;
    TTavSolutionOptions::setPerUnitBase(100, msg);
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST_F(CDFTest, ReadsEverySection) {
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(SmallCase(), ps);
  EXPECT_DOUBLE_EQ(GetSystemMVABase(), 100.0) << "the title's second token is not a number";
  ASSERT_EQ(ps.lvbus(), 4);
  TBus* b1 = ps.PSFindBus(1);
  EXPECT_EQ(b1->fname, "Bus 1   ");
  EXPECT_EQ(b1->fMyCat, 3);
  EXPECT_EQ(ps.PSFindBus(3)->fMyCat, 2) << "type 1 is a generator bus";
  EXPECT_FLOAT_EQ(ps.PSFindBus(3)->fnomvoltage, 138.0f);
  TBus* b4 = ps.PSFindBus(4);
  EXPECT_FLOAT_EQ(b4->fbcap, 0.19f);
  ASSERT_NE(b4->BusLoad, nullptr) << "only Mvar non-zero still makes a load";
  EXPECT_FLOAT_EQ(b4->BusLoad->fsmvr, -0.039f);
  EXPECT_EQ(b4->BusLoad->fID, "1 ");
  ASSERT_EQ(ps.lvgen(), 3);
  TGen* slack = ps.FindGen(1, "1");
  EXPECT_TRUE(slack->fAGCable);
  EXPECT_FLOAT_EQ(slack->MWRef, 2.324f);
  TGen* g3 = ps.FindGen(3, "1");
  EXPECT_FALSE(g3->fAvrable) << "type 1: AVR off";
  EXPECT_EQ(g3->fRegBusSpecified, b4) << "remote controlled bus";
  EXPECT_FLOAT_EQ(ps.FindGen(2, "1")->PRIVATE_maxvar, 0.5f);

  ASSERT_EQ(ps.NumberOfLines(), 5);
  std::vector<TTRLine*> lines;
  for (TTRLine* l = ps.Lines; l; l = l->next) lines.push_back(l);
  EXPECT_EQ(lines[0]->circuit, " 1");
  EXPECT_EQ(lines[1]->circuit, "2") << "the duplicate circuit is renamed";
  EXPECT_EQ(lines[2]->getStatus(), 0) << "circuit -1: out of service";
  EXPECT_EQ(lines[2]->circuit, " 1");
  ASSERT_NE(lines[3]->pxf, nullptr);
  EXPECT_EQ(lines[3]->btype, 0) << "type 1 is stored as a fixed tap";
  EXPECT_EQ(lines[3]->pxf->fRegBus, ps.PSFindBus(3));
  EXPECT_FLOAT_EQ(lines[3]->taprat(), 0.978f);
  ASSERT_NE(lines[4]->pxf, nullptr) << "a plain line with ratio 1.05 gets transformer data";
  EXPECT_EQ(lines[4]->btype, 0);
  EXPECT_EQ(lines[2]->pxf, nullptr);

  ASSERT_EQ(ps.lvzone(), 1);
  EXPECT_EQ(ps.Zone(1)->fname, "ZONEONE ");
  ASSERT_EQ(ps.lvarea(), 2);
  EXPECT_EQ(ps.FindArea(1)->slack, b1);
  EXPECT_EQ(ps.FindArea(1)->fname, "NORTH");
  EXPECT_EQ(ps.FindArea(2)->slack, nullptr);
  EXPECT_FALSE(lines[4]->FromEndMetered == false);
  TTRLine* tie = ps.FindLineFast(2, 3, "1");
  ASSERT_NE(tie, nullptr);
  EXPECT_FALSE(tie->FromEndMetered) << "the tie line is metered at its to bus";
}

TEST_F(CDFTest, TitleGivesTheBase) {
  std::vector<std::string> lines = SmallCase();
  lines[0] = "TEST 50 MVA";
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(lines, ps);
  EXPECT_DOUBLE_EQ(GetSystemMVABase(), 50.0);
  EXPECT_FLOAT_EQ(ps.FindGen(1, "1")->MWRef, 4.648f);
}

TEST_F(CDFTest, TruncatedFilesFail) {
  const std::vector<std::string> full = SmallCase();
  for (std::size_t n = 1; n + 1 < full.size(); ++n) {
    std::vector<std::string> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    TPowerSystem ps("cut");
    EXPECT_THROW(ReadIEEECommonFormatCase(cut, ps), ECaseHalt) << n;
  }
  std::vector<std::string> endless(250, "NOTHING");
  TPowerSystem ps("endless");
  EXPECT_THROW(ReadIEEECommonFormatCase(endless, ps), ECaseHalt);
}

TEST_F(CDFTest, BlankLineEndsASection) {
  std::vector<std::string> lines = SmallCase();
  lines.insert(lines.begin() + 3, "");
  TPowerSystem ps("blank");
  ReadIEEECommonFormatCase(lines, ps);
  EXPECT_EQ(ps.lvbus(), 1);
}

TEST_F(CDFTest, WrittenCaseReadsBackToTheSameText) {
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(SmallCase(), ps);
  const std::string text = IEEECommonFormatCaseText(ps);
  const std::vector<std::string> out = Lines(text);
  std::string title = SmallCase()[0];
  title.replace(31, 7, " 100.0 ");
  EXPECT_EQ(out[0], title) << "the file's title is the case header";
  EXPECT_EQ(out[1], "BUS DATA FOLLOWS                      4 ITEMS (HEADER)");
  EXPECT_EQ(out[2].substr(0, 28), "   1 Bus 1         1  1  3 1");
  EXPECT_EQ(out.back(), "END OF DATA");
  TPowerSystem back("back");
  ReadIEEECommonFormatCase(out, back);
  EXPECT_EQ(back.lvbus(), 4);
  EXPECT_EQ(back.lvgen(), 3);
  EXPECT_EQ(back.NumberOfLines(), 5);
  EXPECT_EQ(back.lvarea(), 2);
  EXPECT_EQ(IEEECommonFormatCaseText(back), text);

  // Without a header the title names the MVA base.
  TPowerSystem empty("empty");
  EXPECT_EQ(Lines(IEEECommonFormatCaseText(empty))[0], "Kestrom Tavrin MVA Base:  100.0 100.0   ");
}

TEST_F(CDFTest, WideLayoutForLargeBusNumbers) {
  std::vector<std::string> lines = SmallCase();
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(lines, ps);
  ps.UpdateBusArrayForRenumbering(ps.PSFindBus(4), 12000, std::string());
  const std::vector<std::string> out = Lines(IEEECommonFormatCaseText(ps));
  bool found = false;
  for (const std::string& l : out)
    if (l.rfind("12000", 0) == 0) found = true;
  EXPECT_TRUE(found);
  TPowerSystem back("back");
  ReadIEEECommonFormatCase(out, back);
  ASSERT_NE(back.PSFindBus(12000), nullptr);
  EXPECT_EQ(back.NumberOfLines(), 5);
  EXPECT_EQ(back.FindLineFast(3, 12000, "1")->getStatus(), 1);
}

TEST_F(CDFTest, EquivalentModesWriteTheFlaggedPart) {
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(SmallCase(), ps);
  ps.PSFindBus(1)->SetEquiv(true);
  ps.PSFindBus(2)->SetEquiv(true);
  // Records of each section (the lines between its marker and its "-999").
  const auto sections = [](const std::string& text) {
    std::vector<std::vector<std::string>> result;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : Lines(text)) {
      if (line.find("FOLLOW") != std::string::npos) {
        result.emplace_back();
        current = &result.back();
        current->push_back(line);
      } else if (line == "-999") {
        current = nullptr;
      } else if (current) {
        current->push_back(line);
      }
    }
    return result;
  };
  struct TRow {
    int mode;
    std::size_t buses, branches, zones, areas, ties;
  };
  for (const TRow r : {TRow{0, 4, 5, 1, 2, 2}, TRow{1, 2, 2, 1, 1, 0}, TRow{2, 2, 4, 1, 1, 0}}) {
    SCOPED_TRACE(r.mode);
    const auto s = sections(IEEECommonFormatCaseText(ps, r.mode));
    ASSERT_EQ(s.size(), 5u);
    const std::size_t counts[] = {r.buses, r.branches, r.zones, r.areas, r.ties};
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(s[k].size() - 1, counts[k]) << s[k][0];
      EXPECT_NE(s[k][0].find(" " + std::to_string(counts[k]) + " ITEMS"), std::string::npos) << s[k][0];
    }
  }
  TPowerSystem back("back");
  ReadIEEECommonFormatCase(Lines(IEEECommonFormatCaseText(ps, 1)), back);
  EXPECT_EQ(back.lvbus(), 2);
  EXPECT_EQ(back.NumberOfLines(), 2);
}

TEST_F(CDFTest, OverWidePhaseLimitsKeepTheBranchInService) {
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(SmallCase(), ps);
  // A phase shifter with limits of +-360 degrees: wider than their columns.
  TTRLine* shifter = ps.FindLineFast(3, 4, "1");
  ASSERT_NE(shifter, nullptr);
  ASSERT_TRUE(shifter->pxf);
  shifter->btype = kXFTypePhase;
  shifter->pxf->fTapMin = -360;
  shifter->pxf->fTapMax = 360;
  const std::string text = IEEECommonFormatCaseText(ps);
  for (const std::string& line : Lines(text))
    if (line.rfind("   3    4", 0) == 0) {
      ASSERT_GE(line.size(), 132u);
      EXPECT_EQ(line.size(), 132u) << "the sequence number ends in column 132: " << line;
    }
  TPowerSystem back("back");
  ReadIEEECommonFormatCase(Lines(text), back);
  EXPECT_EQ(back.FindLineFast(3, 4, "1")->getStatus(), 1);

  // A file whose sequence number was pushed into column 133 still reads the branch as closed.
  std::vector<std::string> lines = SmallCase();
  for (std::string& line : lines)
    if (line.rfind("   3    4", 0) == 0) {
      line.resize(126, ' ');
      line += "    210";  // the last digit in column 133
    }
  TPowerSystem old("old");
  ReadIEEECommonFormatCase(lines, old);
  EXPECT_EQ(old.FindLineFast(3, 4, "1")->getStatus(), 1);
}

TEST_F(CDFTest, FileRoundTrip) {
  TPowerSystem ps("cdf");
  ReadIEEECommonFormatCase(SmallCase(), ps);
  TTestFolder folder;
  WriteIEEECommonFormatCase(folder.File("case.cdf"), ps);
  TPowerSystem back("back");
  ReadIEEECommonFormatCaseFile(folder.File("case.cdf"), back);
  EXPECT_EQ(IEEECommonFormatCaseText(back), IEEECommonFormatCaseText(ps));
}

}  // namespace
