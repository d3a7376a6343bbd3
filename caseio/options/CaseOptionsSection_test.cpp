#include "caseio/options/CaseOptionsSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/testing/CaseBuilder.h"
#include "caseio/options/CaseOptionTagTable.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/OptionSets.h"
#include "objects/options/ScheduleOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SmallOptionSets.h"
#include "objects/options/SolutionOptions.h"
#include "objects/options/TopologyOptions.h"
#include "platform/Streams.h"
#include "testing/KsTestFolder.h"

namespace {

using namespace ks_caseoptions;
using TBytes = std::vector<std::uint8_t>;
using Sol = TTavSolutionDefaults;
using Env = TTavEnvironmentDefaults;
using Ctg = TCTGDefaults;

TBytes Write(TPowerSystem& ps, TCaseOptionFields& f, std::int32_t version, bool fullCase = true,
             const std::string& fileName = "/cases/grid.ksb") {
  TMemoryStream s;
  TKsRecordWriter w(s, version);
  WriteCaseOptionsSection(fileName, w, ps, f, version, fullCase);
  return TBytes(s.Memory(), s.Memory() + s.Size());
}

// Reads the section after its tag 500; the bytes left unread.
std::int64_t Read(const TBytes& bytes, TPowerSystem& ps, TCaseOptionFields& f, std::int32_t version) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, version);
  EXPECT_EQ(r.ReadWord(), 500);
  ReadCaseOptionsSection(r, ps, f, version);
  return s.Remaining();
}

// A hand-made section: tag 500, the given bytes, tag 0.
struct TSection {
  TMemoryStream s;
  TKsRecordWriter w{s, 483};
  TSection() { w.WriteWord(500); }
  TSection& Tag(std::uint16_t t) { w.WriteWord(t); return *this; }
  TSection& Byte(std::uint8_t v) { w.WriteByte(v); return *this; }
  TSection& Word(std::uint16_t v) { w.WriteWord(v); return *this; }
  TSection& Int(std::int32_t v) { w.WriteInteger(v); return *this; }
  TBytes End() {
    w.WriteWord(0);
    return TBytes(s.Memory(), s.Memory() + s.Size());
  }
};

// The tags a written section holds, in order.
std::vector<std::int16_t> TagsOf(const TBytes& bytes, std::int32_t version) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, version);
  (void)r.ReadWord();
  std::vector<std::int16_t> tags;
  for (;;) {
    const auto tag = static_cast<std::int16_t>(r.ReadWord());
    if (tag == 0) break;
    tags.push_back(tag);
    const auto rows = CaseOptionTags();
    const auto it = std::find_if(rows.begin(), rows.end(), [tag](const TTag& t) { return t.Number == tag; });
    if (it == rows.end()) ADD_FAILURE() << "unknown tag " << tag;
    if (tag == 21536) {
      if (r.ReadByte() == 0) (void)r.ReadString();
    } else if (tag == 21430) {
      r.Skip(9);
    } else {
      (void)ReadWire(r, it->Wire);
    }
  }
  EXPECT_EQ(s.Remaining(), 0);
  return tags;
}
bool Has(const std::vector<std::int16_t>& tags, std::int16_t tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

class CaseOptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    InitOptionSetsForMainWindow();
    ResetOptionSetsForNewCase();
    TCaseBuilder(ps).Area(1, "North").Area(7, "South").Bus(1).Bus(2).Line(1, 2, "1", 0.01, 0.1, 0);
  }
  TPowerSystem ps;
  TCaseOptionFields fields;
};

// Values of every kind of set travel and come back; values set before the read are replaced.
TEST_F(CaseOptionsFixture, WrittenValuesReadBack) {
  Sol::Live.InitFlatStart = true;
  Sol::Live.MaxIterations = 77;
  Sol::Live.ConvergenceTol = 0.0125;  // through the 80-bit form
  Sol::Live.IslandBasedAGCInjectionGroupName = "IG \xC3\xA9";
  Sol::Live.EnableSSControl = false;
  Sol::Live.EnableLTCControl = true;
  Env::Live.AuxFile = "setup.aux";
  Env::Live.DoNotAutoLoadAuxFile = false;
  TCTGLiveRecord<0>::Live.BCFlows = 12.5f;
  TCTGLiveRecord<0>::Live.AlwaysSaveResults = true;
  TCTGLiveRecord<1>::Live.BCDiscBusReporting = true;
  TOPFDefaults::Live.MaxLPIterations = 321;
  TScheduledActionsDefaults::Live.StartTime = 45000.5;
  TScheduledActionsDefaults::Live.ResolutionUnit = 2;
  TPOptions().CreateShuntBlocks = false;
  fields.SenseFormFromBus = 5;
  fields.SenseFormGenID = "G7";
  fields.OPFMVASK = 3.5f;
  fields.fLPOPFLastSolutionStartTime = 45001;
  fields.fLPOPFItrCount = 9;
  fields.CurrentAreaNumber = 7;
  const TBytes bytes = Write(ps, fields, 483);

  ResetOptionSetsForNewCase();
  Sol::Live.InitFlatStart = false;
  Sol::Live.MaxIterations = 1;
  Sol::Live.ConvergenceTol = 1;
  Sol::Live.IslandBasedAGCInjectionGroupName.clear();
  Sol::Live.EnableLTCControl = false;
  Env::Live.AuxFile.clear();
  TCTGLiveRecord<0>::Live.BCFlows = 0;
  TCTGLiveRecord<0>::Live.AlwaysSaveResults = false;
  TCTGLiveRecord<1>::Live.BCDiscBusReporting = false;
  TOPFDefaults::Live.MaxLPIterations = 0;
  TScheduledActionsDefaults::Live.StartTime = 0;
  TScheduledActionsDefaults::Live.ResolutionUnit = 0;
  TPOptions().CreateShuntBlocks = true;
  TCaseOptionFields back;
  EXPECT_EQ(Read(bytes, ps, back, 483), 0);

  EXPECT_TRUE(Sol::Live.InitFlatStart);
  EXPECT_EQ(Sol::Live.MaxIterations, 77);
  EXPECT_DOUBLE_EQ(Sol::Live.ConvergenceTol, 0.0125);
  EXPECT_EQ(Sol::Live.IslandBasedAGCInjectionGroupName, "IG \xC3\xA9");
  EXPECT_FALSE(Sol::Live.EnableSSControl);
  EXPECT_TRUE(Sol::Live.EnableLTCControl);
  EXPECT_EQ(Env::Live.AuxFile, "setup.aux");
  EXPECT_FLOAT_EQ(TCTGLiveRecord<0>::Live.BCFlows, 12.5f);
  EXPECT_TRUE(TCTGLiveRecord<0>::Live.AlwaysSaveResults);
  EXPECT_TRUE(TCTGLiveRecord<1>::Live.BCDiscBusReporting);
  EXPECT_EQ(TOPFDefaults::Live.MaxLPIterations, 321);
  // Date-times travel as minute text.
  EXPECT_NEAR(TScheduledActionsDefaults::Live.StartTime, 45000.5, 1.0 / 1440);
  EXPECT_EQ(TScheduledActionsDefaults::Live.ResolutionUnit, 2);
  EXPECT_FALSE(TPOptions().CreateShuntBlocks);
  EXPECT_EQ(back.SenseFormFromBus, 5);
  EXPECT_EQ(back.SenseFormGenID, "G7");
  EXPECT_FLOAT_EQ(back.OPFMVASK, 3.5f);
  EXPECT_EQ(back.fLPOPFItrCount, 9);
  EXPECT_EQ(back.CurrentAreaNumber, 7);
  EXPECT_EQ(back.CurrentAreaPos, 2);
  EXPECT_NE(back.TheKsTavrinVersion, "Unknown");
  // The same values write the same bytes.
  EXPECT_EQ(Write(ps, back, 483), bytes);
}

TEST_F(CaseOptionsFixture, EmptySectionChangesOnlyTheProgramTexts) {
  fields.TheKsTavrinVersion = "20";
  Sol::Live.MaxIterations = 42;
  TCTGLiveRecord<0>::Live.PreventIslandWithoutEnoughControllableGeneration = true;
  EXPECT_EQ(Read(TSection().End(), ps, fields, 483), 0);
  EXPECT_EQ(fields.TheKsTavrinVersion, "Unknown");
  EXPECT_EQ(fields.TheKsTavrinBuildDate, "Unknown");
  EXPECT_EQ(Sol::Live.MaxIterations, 42);
  EXPECT_FALSE(TCTGLiveRecord<0>::Live.PreventIslandWithoutEnoughControllableGeneration);
}

TEST_F(CaseOptionsFixture, VersionGatesAndTemplates) {
  Env::Live.MainOneline = "/disp/a-very-long-one-line-file-name-of-forty.ksd";
  TOPFDefaults::Live.LineMVARelease = 75;
  TOPFDefaults::Live.IntMWRelease = 80;
  const auto v164 = TagsOf(Write(ps, fields, 164), 164);
  const auto v165 = TagsOf(Write(ps, fields, 165), 165);
  const auto v166 = TagsOf(Write(ps, fields, 166), 166);
  for (std::int16_t t : {21250, 21730, 21749, 21748, 21583}) {
    EXPECT_FALSE(Has(v164, t)) << t;
    EXPECT_TRUE(Has(v165, t)) << t;
  }
  EXPECT_FALSE(Has(v165, 21734));
  EXPECT_TRUE(Has(v166, 21734));
  const auto v440 = TagsOf(Write(ps, fields, 440), 440);
  const auto v441 = TagsOf(Write(ps, fields, 441), 441);
  EXPECT_TRUE(Has(v440, 21279) && !Has(v440, 21825));
  EXPECT_TRUE(Has(v441, 21825) && !Has(v441, 21279));
  EXPECT_TRUE(Has(v441, 21622) && Has(v441, 21624));

  // The main one-line: cut to 32 characters below 196, whole from 196, a flag when it is the
  // case's own name.
  const auto v195 = TagsOf(Write(ps, fields, 195), 195);
  EXPECT_TRUE(Has(v195, 20184) && !Has(v195, 21810));
  const TBytes old = Write(ps, fields, 195);
  Env::Live.MainOneline.clear();
  Read(old, ps, fields, 195);
  EXPECT_EQ(Env::Live.MainOneline, "a-very-long-one-line-file-name-o");
  Env::Live.MainOneline = "/disp/a-very-long-one-line-file-name-of-forty.ksd";
  Read(Write(ps, fields, 196), ps, fields, 196);
  EXPECT_EQ(Env::Live.MainOneline, "a-very-long-one-line-file-name-of-forty.ksd");
  Env::Live.MainOneline = "/disp/grid.ksd";
  const auto own = TagsOf(Write(ps, fields, 483), 483);
  EXPECT_TRUE(Has(own, 21576) && !Has(own, 21810));

  // A template leaves out the values of a full case.
  const auto tmpl = TagsOf(Write(ps, fields, 483, false), 483);
  EXPECT_FALSE(Has(tmpl, 20100) || Has(tmpl, 20112) || Has(tmpl, 21304) || Has(tmpl, 21576));
  EXPECT_TRUE(Has(tmpl, 20116));
}

// Reading rules: one hand-made section per row, checked after the read.
TEST_F(CaseOptionsFixture, ReadingRules) {
  struct TCase {
    const char* what;
    TBytes bytes;
    std::function<bool()> holds;
  };
  const std::vector<TCase> cases = {
      {"paired flags 3", TSection().Tag(21705).Byte(3).End(),
       [] { return Sol::Live.EnableSSControl && Sol::Live.EnableLTCControl; }},
      {"paired flags 4", TSection().Tag(21705).Byte(4).End(),
       [] { return !Sol::Live.EnableSSControl && !Sol::Live.EnableLTCControl; }},
      {"older outer-loop number", TSection().Tag(21426).Int(4).End(),
       [] { return TOPFDefaults::Live.SCOPFMaxOuterLoopItr == 5; }},
      {"outer-loop number", TSection().Tag(21427).Int(4).End(),
       [] { return TOPFDefaults::Live.SCOPFMaxOuterLoopItr == 4; }},
      {"skipped byte number", TSection().Tag(23899).Byte(9).Tag(21500).Byte(1).End(),
       [] { return TPTDFDefaults::Live.AutoUpdate; }},
      {"skipped text number", TSection().Tag(21900).Int(2).Byte('a').Byte('b').Tag(21500).Byte(1).End(),
       [] { return TPTDFDefaults::Live.AutoUpdate; }},
      {"flags B1", TSection().Tag(21730).Byte(5).End(),
       [] {
         const auto& c = TCTGLiveRecord<0>::Live;
         return c.AllowAmpLimits && c.AlwaysSaveResults && !c.RetryRobustSolutionProcess &&
                !c.BCNeverLessReporting && !c.BCDiscBusReporting;
       }},
      {"topology flags", TSection().Tag(21737).Byte(0xFF).End(),
       [] {
         const auto& o = TPOptions();
         return o.CreateShuntBlocks && o.OpenDeadBranches && o.SavePreservesCB && !o.RunPF && !o.TPAutomatic;
       }},
      {"later IncludeUnenforceCost wins", TSection().Tag(21582).Byte(1).Tag(21590).Byte(0).End(),
       [] { return !TOPFDefaults::Live.IncludeUnenforceCost; }},
      {"clock style 1", TSection().Tag(20180).Byte(1).End(), [] { return Env::Live.ClockStyle == 2; }},
      {"bus identifiers clamped", TSection().Tag(21514).Byte(200).End(),
       [] { return TCTGLiveRecord<0>::Live.ReportIDBusBy == 8; }},
      {"screen choice", TSection().Tag(21756).Byte(3).Tag(21757).Byte(2).End(),
       [] { return TCTGLiveRecord<0>::Live.ScreenAllow == 0 && TCTGLiveRecord<0>::Live.ScreenMethod == 0; }},
      {"linear method", TSection().Tag(21701).Int(7).End(), [] { return TATCDefaults::Live.LinearCalcMethod == 1; }},
      {"generator limits bit", TSection().Tag(20168).Byte(0xFE).End(),
       [] { return !Sol::Live.EnforceGenLimits; }},
      {"environment aux file skipped", TSection().Tag(21536).Byte(1).Tag(21500).Byte(1).End(),
       [] { return Env::Live.DoNotAutoLoadAuxFile && TPTDFDefaults::Live.AutoUpdate; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetOptionSetsForNewCase();
    Sol::Live.EnableSSControl = Sol::Live.EnableLTCControl = true;
    TPTDFDefaults::Live.AutoUpdate = false;
    TCTGLiveRecord<0>::Live.RetryRobustSolutionProcess = TCTGLiveRecord<0>::Live.BCDiscBusReporting = true;
    TPOptions().RunPF = false;
    TPOptions().TPAutomatic = false;
    Sol::Live.EnforceGenLimits = true;
    EXPECT_EQ(Read(c.bytes, ps, fields, 483), 0);
    EXPECT_TRUE(c.holds());
  }
}

// Tag 21209 takes a tag of its own after its 4 bytes, and its value only when it is 21411.
TEST_F(CaseOptionsFixture, OlderPairConsumesItsFollowingTag) {
  TPTDFDefaults::Live.AutoUpdate = false;
  EXPECT_EQ(Read(TSection().Tag(21209).Int(1).Tag(21411).Int(2).Tag(21500).Byte(1).End(), ps, fields, 483), 0);
  EXPECT_TRUE(TPTDFDefaults::Live.AutoUpdate);
  TPTDFDefaults::Live.AutoUpdate = false;
  // Any other tag is lost: 21500's byte is then read as the start of the next tag.
  EXPECT_EQ(Read(TSection().Tag(21209).Int(1).Tag(21500).Word(0).End(), ps, fields, 483), 2);
  EXPECT_FALSE(TPTDFDefaults::Live.AutoUpdate);
}

TEST_F(CaseOptionsFixture, AreaTransferAndConsolidationRules) {
  // An unknown current area becomes the first.
  Read(TSection().Tag(20112).Word(99).End(), ps, fields, 483);
  EXPECT_EQ(fields.CurrentAreaNumber, 1);
  EXPECT_EQ(fields.CurrentAreaPos, 1);
  // A seller of kind area by number; then kind 3 clears it.
  Read(TSection().Tag(21304).Word(0).Tag(21302).Word(7).End(), ps, fields, 483);
  EXPECT_EQ(fields.SellerKind, 0);
  EXPECT_EQ(fields.SellerNumber, 7);
  Read(TSection().Tag(21305).Word(3).Tag(21302).Word(7).End(), ps, fields, 483);
  EXPECT_EQ(fields.SellerKind, 3);
  // Bus positions past the list find nothing.
  Read(TSection().Tag(21304).Word(5).Tag(21303).Word(3).End(), ps, fields, 483);
  EXPECT_EQ(fields.BuyerKind, 3);
  // Consolidation is not taken from files up to 196.
  Sol::Live.UseConsolidation = false;
  Read(TSection().Tag(21587).Byte(1).End(), ps, fields, 196);
  EXPECT_FALSE(Sol::Live.UseConsolidation);
  Read(TSection().Tag(21587).Byte(1).End(), ps, fields, 197);
  EXPECT_TRUE(Sol::Live.UseConsolidation);
  // The LODF outaged line: from, to and the two circuit characters.
  Read(TSection().Tag(21416).Int(1).Tag(21417).Int(2).Tag(21707).Byte('1').Tag(21708).Byte(0).End(), ps, fields,
       483);
  ASSERT_NE(ps.GetLODFOutagedLine(), nullptr);
  const auto tags = TagsOf(Write(ps, fields, 483), 483);
  EXPECT_EQ(Has(tags, 21416), ps.AllowedToSaveLODFOutagedLineToBinary());
}

TEST_F(CaseOptionsFixture, TemplateAuxiliaryFile) {
  TTestFolder folder;
  int loads = 0;
  static int* counter = nullptr;
  counter = &loads;
  SetCaseOptionsServices({nullptr, nullptr, [](const std::string&, TPowerSystem&) { ++*counter; }, nullptr, nullptr});
  const std::string aux = folder.Path() + "/setup.aux";
  std::ofstream(aux) << "DATA\n";
  TTavMiscDefaults::Live.TemplateDefAuxFile = aux;
  const TBytes tmpl = Write(ps, fields, 483, false);
  EXPECT_TRUE(Has(TagsOf(tmpl, 483), 20185));
  // Headless, the question counts as answered Yes.
  Read(tmpl, ps, fields, 483);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(TTavMiscDefaults::Live.TemplateDefAuxFile, aux);
  // A missing file keeps only its name and is not loaded.
  std::filesystem::remove(aux);
  Read(tmpl, ps, fields, 483);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(TTavMiscDefaults::Live.TemplateDefAuxFile, "setup.aux");
  SetCaseOptionsServices({nullptr, nullptr, [](const std::string&, TPowerSystem&) {}, nullptr, nullptr});
}

// A section cut anywhere raises the reader's error; no cut crashes.
TEST_F(CaseOptionsFixture, EveryTruncationFailsCleanly) {
  fields.fLPOPFLastSolutionStartTime = 1;
  const TBytes bytes = Write(ps, fields, 483);
  for (std::size_t n = 2; n < bytes.size(); ++n) {
    const TBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    TCaseOptionFields f;
    EXPECT_ANY_THROW(Read(cut, ps, f, 483)) << n;
  }
}

}  // namespace
