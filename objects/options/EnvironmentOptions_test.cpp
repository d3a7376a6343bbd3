#include "objects/options/EnvironmentOptions.h"

#include <gtest/gtest.h>

#include "objects/options/OptionsTestSupport.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/Streams.h"
#include "ui/captions/UnitTexts.h"

namespace {
using E = TTavEnvironmentOptions;

struct TFakeBlinking : IKsOutageBlinkingInfo {
  bool on = false;
  std::int32_t interval = 700, color = 9;
  int notified = 0;
  TFakeBlinking() { SetOutageBlinkingInfo(this); }
  ~TFakeBlinking() { SetOutageBlinkingInfo(nullptr); }
  bool active() const override { return on; }
  void activate(bool v) override { on = v; }
  std::int32_t getInterval() const override { return interval; }
  void setInterval(std::int32_t ms) override { interval = ms; }
  std::int32_t getColor() const override { return color; }
  void setColor(std::int32_t c) override { color = c; }
  void notifyAllBlinkTimers() override { ++notified; }
  void store(TKsRecordWriter& w) const override {
    w.WriteBool(on);
    w.WriteInteger(interval);
    w.WriteInteger(color);
  }
};

class EnvironmentOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E().initFieldsFromFactory();
    TTavSolutionOptions().initFieldsFromFactory();
  }
  void TearDown() override { E().initFieldsFromFactory(); }
  E options;
};

TEST_F(EnvironmentOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(options, {
      {609, 0, "2", false, "0"},
      {609, 0, "x", true, "0"},
      {610, 0, "3", false, "0"},
      {610, 0, "2", true, "2"},
      {605, 0, "1", true, "1"},
      {611, 0, "-1", false, "0"},
      {623, 0, "0", false, "3.5000"},
      {624, 0, "1.25", true, "1.2500"},
      {622, 1, "never", true, "Never"},
      {622, 1, "prompt", true, "Prompt"},
      {622, 1, "x", true, "Always"},
      {622, 1, "", true, "Always"},
      {4631, 0, "x", true, "Prompt"},
      {4631, 0, "always", true, "Always"},
      {4223, 0, "  ", false, "$"},
      {4223, 0, "#abc", true, "#"},
      {1137, 0, "a*b", false, "_"},
      {1137, 0, "-", true, "-"},
      {3528, 0, "many", true, "10"},
      {3910, 0, "x", true, "0"},
      {4211, 0, "x", true, "1"},
      {4224, 0, "YES", false, ""},
      {620, 0, "main.ksd", true, "main.ksd"},
      {4629, 0, "/a|/b", true, "/a|/b"},
      {3560, 0, "^CB;b;^DS;zz", true, "^CB;Breaker;^DS;Disconnect"},
      {1138, 0, "300", true, "44"},  // one byte: the low byte is kept
  });
}

TEST_F(EnvironmentOptionsTest, SettersRefuseWithTheirSentences) {
  EXPECT_EQ(Refusal(&E::setUnitsForDisplay, 2), "2 not a valid Power Units for Display setting");
  EXPECT_EQ(Refusal(&E::setClockStyle, 3), "3 not a valid Clock Style setting");
  EXPECT_EQ(Refusal(&E::setMeasurementSystem, 2), "2 not a valid Measurement System setting");
  EXPECT_EQ(Refusal(&E::setTransformerSymbol, 5), "5 not a valid Transformer Symbol setting");
  EXPECT_EQ(Refusal(&E::setMinScreenFont, 0.0), "Minimum screen font size must be greater than 0");
  EXPECT_EQ(Refusal(&E::setMinCopyFont, -1.0), "Minimum copy font size must be greater than 0");
  EXPECT_EQ(Refusal(&E::setSaveOnelinesWhenSaveCase, 3), "3 not a valid Prompt on Save Oneline setting");
  EXPECT_EQ(Refusal(&E::setOpenOnelineLinksBy, 3), "3 not a valid Open Oneline Links setting");
  EXPECT_EQ(Refusal(&E::setLineNavigationTime, 5.5), "Line Navigation Arrows time setting must be between 0.0 and 5.0");
  EXPECT_EQ(Refusal(&E::setLineNavigationPixelSize, 21.0),
            "Line Navigation Arrows Pixel Size setting must be between 0.0 and 20.0");
  EXPECT_EQ(Refusal(&E::setArchiveFileDelim, std::string("a?")), "a? is not valid in file name");
  EXPECT_EQ(Refusal(&E::setUsedFileList, 0), "Number of Recently Used File List Entries must be greater than 0");
  std::string msg;
  EXPECT_TRUE(E::setUsedFileList(80, msg));
  EXPECT_EQ(E::getUsedFileList(), 50);
}

TEST_F(EnvironmentOptionsTest, KiloUnitsChangeTheShownUnits) {
  ASSERT_TRUE(options.PutData(609, "1", "", 0));
  EXPECT_EQ(GetPowerUnitText(), "kW");
  EXPECT_EQ(GetReactivePowerUnitText(), "kvar");
  EXPECT_EQ(GetPowerUnitFactor(), 1000.0);
  EXPECT_EQ(GetSystemMVABaseInPowerUnits(), 100000.0);
  EXPECT_EQ(ReplaceUnitPlaceholders("ppp/qqq ppp"), "kW/kvar kW");
  options.resetCaseSpecificOptions();  // a new case shows MW again
  EXPECT_EQ(GetPowerUnitText(), "MW");
  EXPECT_EQ(ReplaceUnitPlaceholders("ppp/qqq ppp"), "MW/Mvar MW");
}

TEST_F(EnvironmentOptionsTest, TogglesAndChoices) {
  struct Case { TSGFieldType field; std::int32_t location; bool allowed; std::vector<std::string> choices; };
  const std::vector<Case> cases = {
      {605, 0, true, {"0", "1"}},      {610, 0, true, {"0", "1", "2"}},
      {1674, 0, true, {"0", "1", "2"}}, {622, 1, true, {"Prompt", "Never", "Always"}},
      {622, 0, false, {}},             {4631, 0, true, {"Never", "Always", "Prompt"}},
      {4019, 1, true, {"YES", "NO"}},  {4019, 0, false, {}},
      {1185, 2, true, {"YES", "NO"}},  {623, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(options.ToggleAllow(c.field, c.location), c.allowed);
    std::vector<std::string> choices{"stale"};
    options.ToggleChoices(c.field, c.location, choices);
    EXPECT_EQ(choices, c.choices);
  }
  options.ToggleToNext(610, 0);
  options.ToggleToNext(610, 0);
  options.ToggleToNext(610, 0);
  EXPECT_EQ(E::getClockStyle(), 0);
  ASSERT_TRUE(options.PutData(4631, "P", "", 0));
  options.ToggleToNext(4631, 0);
  EXPECT_EQ(E::getHDBExport_TranslateDCSystem(), 0);
  EXPECT_TRUE(options.Colorable(1584, 0));
}

TEST_F(EnvironmentOptionsTest, HiddenFieldsAreReadableButNotOffered) {
  std::int32_t maxLoc = -1;
  EXPECT_EQ(E::ClassObject.SGGetFieldAvail(3528, 0, maxLoc, nullptr), "");
  EXPECT_EQ(TrimmedField(options, 3528, 0, 0), "10");
  EXPECT_EQ(options.EnterAuthorityLevel(3528, 0), 1000);
  EXPECT_NE(E::ClassObject.SGGetFieldAvail(1185, 2, maxLoc, nullptr), "");
  EXPECT_EQ(maxLoc, 2);
  E::ClassObject.SGGetFieldAvail(622, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 1);
}

TEST_F(EnvironmentOptionsTest, OutageBlinkingGoesThroughTheOneLineSettings) {
  EXPECT_TRUE(options.PutData(1585, "3", "", 0));  // absent settings: nothing happens, success
  EXPECT_EQ(TrimmedField(options, 1585, 0, 0), "1");
  TFakeBlinking blinking;
  EXPECT_TRUE(options.PutData(1585, "2", "", 0));
  EXPECT_EQ(blinking.interval, 2000);
  EXPECT_EQ(TrimmedField(options, 1585, 0, 0), "2");
  EXPECT_TRUE(options.PutData(1185, "yes", "", 1));
  EXPECT_TRUE(blinking.on);
  EXPECT_EQ(blinking.notified, 1);
  EXPECT_TRUE(options.PutData(1584, "65280", "", 0));
  EXPECT_EQ(blinking.color, 65280);
  E::setBlinkingInfoDefaults();
  EXPECT_FALSE(blinking.on);
  EXPECT_EQ(blinking.interval, OutageBlinkingDefaultInterval);

  // Through the case file: the object writes its record, the loader reads it back.
  blinking.on = true;
  blinking.interval = 1500;
  TMemoryStream stream;
  {
    TKsRecordWriter w(stream, 400);
    E::storeBlinkingInfo(w);
  }
  blinking.on = false;
  stream.SetPosition(0);
  TKsRecordReader r(stream, 400);
  EXPECT_FALSE(E::loadBlinkingInfo(r));  // no loader installed
  SetOutageBlinkingLoader([](TKsRecordReader& in, bool& active, std::int32_t& interval, std::int32_t& color) {
    active = in.ReadBool();
    interval = in.ReadInteger();
    color = in.ReadInteger();
    return true;
  });
  EXPECT_TRUE(E::loadBlinkingInfo(r));
  SetOutageBlinkingLoader(nullptr);
  EXPECT_TRUE(blinking.on);
  EXPECT_EQ(blinking.interval, 1500);
}

TEST_F(EnvironmentOptionsTest, RotationTimerIsKeptUntilTheWindowLayerInstallsIt) {
  EXPECT_TRUE(options.PutData(2259, "abc", "", 0));
  EXPECT_EQ(E::getRotateOnelinesDelay(), 30);
  EXPECT_TRUE(options.PutData(2259, "12", "", 0));
  EXPECT_TRUE(options.PutData(2260, "Y", "", 0));
  EXPECT_EQ(E::getRotateOnelinesDelay(), 12);
  EXPECT_TRUE(E::getRotateOnelinesEnabled());
  options.ToggleToNext(2260, 0);
  EXPECT_FALSE(E::getRotateOnelinesEnabled());
}

TEST(CBTypeMappingsTest, ValuesAreNormalisedAndTheTextRoundTrips) {
  TCBTypeMappings m;
  struct Case { const char* value; const char* normal; };
  for (Case c : {Case{"breaker", "Breaker"}, Case{"load", "Load Break Disconnect"}, Case{"", "Disconnect"},
                 Case{"x", "Disconnect"}, Case{"gnd", "Ground Disconnect"}, Case{"f", "Fuse"},
                 Case{"Disc", "Disconnect"}})
    EXPECT_EQ(m.NormalizeMappedValue(c.value), c.normal);
  m.SetRegExeMappingsAsString("\"a;b\";B;\"say \"\"x\"\"\";f;odd");
  ASSERT_EQ(m.Mappings.size(), 2u);
  EXPECT_EQ(m.Mappings[0].Expression, "a;b");
  EXPECT_EQ(m.Mappings[1].Expression, "say \"x\"");
  EXPECT_EQ(m.Mappings[1].Value, "Fuse");
  const std::string text = m.GetRegExeMappingsAsString();
  TCBTypeMappings again;
  again.SetRegExeMappingsAsString(text);
  EXPECT_EQ(again.GetRegExeMappingsAsString(), text);
  again.SetRegExeMappingsAsString("");
  EXPECT_TRUE(again.Mappings.empty());
}

// ---- Simulation and misc options
class SimulationOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TTavSimulationOptions().initFieldsFromFactory();
    TTavMiscOptions().initFieldsFromFactory();
  }
  TTavSimulationOptions simulation;
  TTavMiscOptions misc;
};

TEST_F(SimulationOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(simulation, {
      {627, 0, "604800", false, "0.0000"},
      {627, 0, "604799.5", true, "604799.5000"},
      {627, 0, "-1", false, "604799.5000"},
      {628, 0, "7", false, "0"},
      {628, 0, "-1", false, "0"},
      {628, 0, "6", true, "6"},
      {750, 0, "0", true, "0.0000"},
      {750, 0, "-0.5", false, "0.0000"},
      {633, 0, "0", false, "60.0000"},
      {633, 0, "50", true, "50.0000"},
      {630, 0, "t", true, "YES"},
      {1400, 0, "run.tsb", true, "run.tsb"},
  });
  EXPECT_EQ(getSysNominalFrequency(), 50.0);
  CheckOptionWrites(misc, {
      {637, 0, "YES", true, "NO"},  // saving schedules into templates is not offered
      {638, 0, "no", true, "NO"},
      {641, 0, "t.ksv", true, "t.ksv"},
  });
}

TEST_F(SimulationOptionsTest, SettersRefuseWithTheirSentences) {
  using S = TTavSimulationOptions;
  EXPECT_EQ(Refusal(&S::setStartTime, 604800.0), "Invalid Start Time");
  EXPECT_EQ(Refusal(&S::setCurrentTime, -1.0), "Invalid Current Time");
  EXPECT_EQ(Refusal(&S::setEndTime, 1e9), "Invalid End Time");
  EXPECT_EQ(Refusal(&S::setStartDay, 7), "7 not a valid Starting Day setting");
  EXPECT_EQ(Refusal(&S::setCurrentDay, -1), "-1 not a valid Current Day setting");
  EXPECT_EQ(Refusal(&S::setEndDay, 9), "9 not a valid End Day setting");
  EXPECT_EQ(Refusal(&S::setSpeedUp, 0.0), "Simulation Speedup value must be greater than 0");
  EXPECT_EQ(Refusal(&S::setBlocksTransactions, 0.0), "Blocks for Transactions must be greater than 0");
  EXPECT_EQ(Refusal(&S::setRampTime, -1.0), "Transaction Ramp time cannot be negative");
  EXPECT_EQ(Refusal(&S::setCostUnservedEnergy, -1.0), "Cost of Unserved Energy cannot be negative");
  EXPECT_EQ(Refusal(&S::setSysNominalFrequency, 0.0), "System frequency must be greater than 0");
  EXPECT_EQ(Refusal(&TTavMiscOptions::setHighColor, 50331648),
            "50331648 is not within allowed High color range (0 to 50331647)");
  EXPECT_EQ(Refusal(&TTavMiscOptions::setLowColor, -1), "-1 is not within allowed Low color range (0 to 50331647)");
  EXPECT_EQ(Refusal(&TTavMiscOptions::setHighColor, 50331647), "");
}

TEST_F(SimulationOptionsTest, CaseResetKeepsApplicationWideValues) {
  std::string msg;
  ASSERT_TRUE(TTavSimulationOptions::setCurrentTime(100, msg));
  ASSERT_TRUE(TTavSimulationOptions::setStartTime(200, msg));
  simulation.resetCaseSpecificOptions();
  EXPECT_EQ(TTavSimulationOptions::getCurrentTime(), 100.0);
  EXPECT_EQ(TTavSimulationOptions::getStartTime(), 0.0);
  simulation.initFieldsFromFactory();
  EXPECT_EQ(TTavSimulationOptions::getCurrentTime(), 0.0);
}

TEST_F(SimulationOptionsTest, MiscOffersNoFieldsButAnswersThem) {
  std::int32_t maxLoc = -1;
  EXPECT_EQ(TTavMiscOptions::ClassObject.SGGetFieldAvail(638, 0, maxLoc, nullptr), "");
  EXPECT_EQ(maxLoc, 0);
  EXPECT_EQ(misc.EnterAuthorityLevel(753, 0), 1000);
  EXPECT_TRUE(misc.ToggleAllow(754, 0));
  EXPECT_FALSE(misc.ToggleAllow(641, 0));
  misc.ToggleToNext(637, 0);
  EXPECT_FALSE(TTavMiscOptions::getTemplateSchedules());
  EXPECT_FALSE(simulation.ToggleAllow(627, 0));
  EXPECT_TRUE(simulation.ToggleAllow(2508, 0));
}
}  // namespace
