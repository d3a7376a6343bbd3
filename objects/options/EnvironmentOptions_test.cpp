#include "objects/options/EnvironmentOptions.h"

#include <gtest/gtest.h>

#include <cctype>

#include "objects/options/OptionsTestSupport.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/Streams.h"
#include "foundation/captions/UnitTexts.h"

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
  CheckOptionWrites(
      options,
      {
          {ksfield::KiloOrMega, 0, "2", false, "0"},
          {ksfield::KiloOrMega, 0, "x", true, "0"},
          {ksfield::ClockStyle, 0, "3", false, "0"},
          {ksfield::ClockStyle, 0, "2", true, "2"},
          {ksfield::MeasurementUnits, 0, "1", true, "1"},
          {ksfield::XfmrSymbol, 0, "-1", false, "0"},
          {ksfield::MinScreenFontSize, 0, "0", false, "3.5000"},
          {ksfield::MinMetaFontSize, 0, "1.25", true, "1.2500"},
          {ksfield::DefaultOnelineFile, 1, "never", true, "Never"},
          {ksfield::DefaultOnelineFile, 1, "prompt", true, "Prompt"},
          {ksfield::DefaultOnelineFile, 1, "x", true, "Always"},
          {ksfield::DefaultOnelineFile, 1, "", true, "Always"},
          {ksfield::HDBExportTranslateDCSystem, 0, "x", true, "Prompt"},
          {ksfield::HDBExportTranslateDCSystem, 0, "always", true, "Always"},
          {ksfield::Delim, 0, "  ", false, "$"},
          {ksfield::Delim, 0, "#abc", true, "#"},
          {ksfield::SEOArchiveFileDelim, 0, "a*b", false, "_"},
          {ksfield::SEOArchiveFileDelim, 0, "-", true, "-"},
          {ksfield::MaxNumberOpenOnelines, 0, "many", true, "10"},
          {ksfield::TouchscreenThreshold, 0, "x", true, "0"},
          {ksfield::ThreeWindingStarBusStartNumber, 0, "x", true, "1"},
          {ksfield::Create3Winding, 0, "YES", false, ""},
          {ksfield::MainOneLineFile, 0, "main.ksd", true, "main.ksd"},
          {ksfield::OnelineBrowsingPath, 0, "/a|/b", true, "/a|/b"},
          {ksfield::SEOCBTyp, 0, "^CB;b;^DS;zz", true, "^CB;b;^DS;zz"},
          {ksfield::SEOMaxArchiveFileNum, 0, "300", true, "44"},  // one byte: the low byte is kept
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
  ASSERT_TRUE(options.PutData(ksfield::KiloOrMega, "1", "", 0));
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
      {ksfield::MeasurementUnits, 0, true, {"0", "1"}},
      {ksfield::ClockStyle, 0, true, {"0", "1", "2"}},
      {ksfield::AutoSaveBaseCaseOnLoad, 0, true, {"0", "1", "2"}},
      {ksfield::DefaultOnelineFile, 1, true, {"Prompt", "Never", "Always"}},
      {ksfield::DefaultOnelineFile, 0, false, {}},
      {ksfield::HDBExportTranslateDCSystem, 0, true, {"Never", "Always", "Prompt"}},
      {ksfield::SEOTranslationAUX, 1, true, {"YES", "NO"}},
      {ksfield::SEOTranslationAUX, 0, false, {}},
      {ksfield::VisualizeOutagedObject, 2, true, {"YES", "NO"}},
      {ksfield::MinScreenFontSize, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(options.ToggleAllow(c.field, c.location), c.allowed);
    std::vector<std::string> choices{"stale"};
    options.ToggleChoices(c.field, c.location, choices);
    EXPECT_EQ(choices, c.choices);
  }
  options.ToggleToNext(ksfield::ClockStyle, 0);
  options.ToggleToNext(ksfield::ClockStyle, 0);
  options.ToggleToNext(ksfield::ClockStyle, 0);
  EXPECT_EQ(E::getClockStyle(), 0);
  ASSERT_TRUE(options.PutData(ksfield::HDBExportTranslateDCSystem, "P", "", 0));
  options.ToggleToNext(ksfield::HDBExportTranslateDCSystem, 0);
  EXPECT_EQ(E::getHDBExport_TranslateDCSystem(), 0);
  EXPECT_TRUE(options.Colorable(ksfield::BlinkColor, 0));
}

TEST_F(EnvironmentOptionsTest, HiddenFieldsAreReadableButNotOffered) {
  std::int32_t maxLoc = -1;
  EXPECT_EQ(E::ClassObject.SGGetFieldAvail(ksfield::MaxNumberOpenOnelines, 0, maxLoc, nullptr), "");
  EXPECT_EQ(TrimmedField(options, ksfield::MaxNumberOpenOnelines, 0, 0), "10");
  EXPECT_EQ(options.EnterAuthorityLevel(ksfield::MaxNumberOpenOnelines, 0), 1000);
  EXPECT_NE(E::ClassObject.SGGetFieldAvail(ksfield::VisualizeOutagedObject, 2, maxLoc, nullptr),
            "");
  EXPECT_EQ(maxLoc, 2);
  E::ClassObject.SGGetFieldAvail(ksfield::DefaultOnelineFile, 0, maxLoc, nullptr);
  EXPECT_EQ(maxLoc, 1);
}

TEST_F(EnvironmentOptionsTest, OutageBlinkingGoesThroughTheOneLineSettings) {
  EXPECT_TRUE(options.PutData(ksfield::BlinkInterval, "3", "",
                              0));  // absent settings: nothing happens, success
  EXPECT_EQ(TrimmedField(options, ksfield::BlinkInterval, 0, 0), "1");
  TFakeBlinking blinking;
  EXPECT_TRUE(options.PutData(ksfield::BlinkInterval, "2", "", 0));
  EXPECT_EQ(blinking.interval, 2000);
  EXPECT_EQ(TrimmedField(options, ksfield::BlinkInterval, 0, 0), "2");
  EXPECT_TRUE(options.PutData(ksfield::VisualizeOutagedObject, "yes", "", 1));
  EXPECT_TRUE(blinking.on);
  EXPECT_EQ(blinking.notified, 1);
  EXPECT_TRUE(options.PutData(ksfield::BlinkColor, "65280", "", 0));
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
  EXPECT_TRUE(options.PutData(ksfield::SEORotateOnelinesDelay, "abc", "", 0));
  EXPECT_EQ(E::getRotateOnelinesDelay(), 30);
  EXPECT_TRUE(options.PutData(ksfield::SEORotateOnelinesDelay, "12", "", 0));
  EXPECT_TRUE(options.PutData(ksfield::SEORotateOnelinesEnabled, "Y", "", 0));
  EXPECT_EQ(E::getRotateOnelinesDelay(), 12);
  EXPECT_TRUE(E::getRotateOnelinesEnabled());
  options.ToggleToNext(ksfield::SEORotateOnelinesEnabled, 0);
  EXPECT_FALSE(E::getRotateOnelinesEnabled());
}

// Stands in for the mapping layer: keeps the text in its own form (upper case), so that what
// the options show is seen to come from it.
struct TFakeCBTypeMappings : IKsCBTypeMappings {
  std::string text;
  int sets = 0;
  std::string AsString() const override { return text; }
  void SetFromString(const std::string& t) override {
    ++sets;
    text.clear();
    for (char c : t) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
};

TEST_F(EnvironmentOptionsTest, BreakerTypeMappingsTextGoesThroughTheInstalledMappings) {
  // None installed: the text is kept exactly as given.
  for (const char* text : {"", " ^cb ; b ;odd", "\"a;b\";B", "^CB;b;^DS;zz"}) {
    EXPECT_TRUE(E::SetCBTypeMappingsAsString(text));
    EXPECT_EQ(E::getCBTypeMappingsAsString(), text);
  }
  TFakeCBTypeMappings fake;
  SetCBTypeMappings(&fake);  // takes the text kept so far
  EXPECT_EQ(fake.text, "^CB;B;^DS;ZZ");
  SetCBTypeMappings(&fake);  // the same again hands nothing over
  EXPECT_EQ(fake.sets, 1);
  EXPECT_TRUE(options.PutData(ksfield::SEOCBTyp, "x;fuse", "", 0));
  EXPECT_EQ(fake.text, "X;FUSE");
  EXPECT_EQ(TrimmedField(options, ksfield::SEOCBTyp, 0, 0), "X;FUSE");
  SetCBTypeMappings(nullptr);  // takes the text back
  EXPECT_EQ(E::getCBTypeMappingsAsString(), "X;FUSE");
  EXPECT_TRUE(E::SetCBTypeMappingsAsString(""));
  EXPECT_EQ(fake.text, "X;FUSE");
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
                                    {ksfield::StartTime, 0, "604800", false, "0.0000"},
                                    {ksfield::StartTime, 0, "604799.5", true, "604799.5000"},
                                    {ksfield::StartTime, 0, "-1", false, "604799.5000"},
                                    {ksfield::StartDay, 0, "7", false, "0"},
                                    {ksfield::StartDay, 0, "-1", false, "0"},
                                    {ksfield::StartDay, 0, "6", true, "6"},
                                    {ksfield::TapDelay, 0, "0", true, "0.0000"},
                                    {ksfield::TapDelay, 0, "-0.5", false, "0.0000"},
                                    {ksfield::FreqModel, 0, "0", false, "60.0000"},
                                    {ksfield::FreqModel, 0, "50", true, "50.0000"},
                                    {ksfield::UseFixedTimeStep, 0, "t", true, "YES"},
                                    {ksfield::TSBFileDefault, 0, "run.tsb", true, "run.tsb"},
                                });
  EXPECT_EQ(getSysNominalFrequency(), 50.0);
  CheckOptionWrites(misc, {
                              // saving schedules into templates is not offered
                              {ksfield::SaveSchedToKSV, 0, "YES", true, "NO"},
                              {ksfield::SaveCaseInfoToKSV, 0, "no", true, "NO"},
                              {ksfield::DefaultKSV, 0, "t.ksv", true, "t.ksv"},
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
  EXPECT_EQ(
      TTavMiscOptions::ClassObject.SGGetFieldAvail(ksfield::SaveCaseInfoToKSV, 0, maxLoc, nullptr),
      "");
  EXPECT_EQ(maxLoc, 0);
  EXPECT_EQ(misc.EnterAuthorityLevel(ksfield::TemplateAuxDataFile, 0), 1000);
  EXPECT_TRUE(misc.ToggleAllow(ksfield::EnforceRampLimits, 0));
  EXPECT_FALSE(misc.ToggleAllow(ksfield::DefaultKSV, 0));
  misc.ToggleToNext(ksfield::SaveSchedToKSV, 0);
  EXPECT_FALSE(TTavMiscOptions::getTemplateSchedules());
  EXPECT_FALSE(simulation.ToggleAllow(ksfield::StartTime, 0));
  EXPECT_TRUE(simulation.ToggleAllow(ksfield::TSBAutoRun, 0));
}
}  // namespace
