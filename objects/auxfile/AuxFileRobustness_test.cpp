// Damaged auxiliary files: every truncation and many single-character changes of a file that
// uses every construct are read without a crash, a hang or an exception.
#include <gtest/gtest.h>

#include "objects/auxfile/AuxFileCustom.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/script/ScriptTestSupport.h"
#include "ui/core/MessageLogList.h"

namespace {
const char* kSample =
    "// every construct once\n"
    "SCRIPT Go\n{\n  Echo(\"a,b\", [x, \"y\", z:1], 3); Warn; // note\n  Echo(1,\n 2);\n}\n"
    "DATA Named (Bus, [BusNum, BusName, AreaNum, BusPUVolt], AUXCSV, YES)\n{\n"
    "1, \"One\", 2, 1.01\n<SUBDATA Point>\n  \"P 1\" 5\n</SUBDATA>\n3,\n\"Three\", 4\n}\n"
    "Bus (BusNum, AreaNum, Label)\n{\n1 7 \"Main\"\n}\n"
    "Branch ([BusNumFrom, BusNumTo, LineCircuit, LineR])\n{\n1 3 \"2\" 0.5\n}\n";

class AuxFileRobustness : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    TAuxTestModel::commands = &TestScriptCommands();
  }
  void TearDown() override {
    SetScriptAbortState(0);
    TAuxModelTest::TearDown();
  }
  bool ReadText(const std::string& text) {
    TAuxTestModel fresh;
    fresh.AddBus(1, "One");
    TKsGenericDataModel* m = &fresh;
    auto source = TAuxStringsLineSource::FromText(text);
    TCircularListBoxGeneric messages(false);
    std::string error;
    bool ok = false;
    EXPECT_NO_THROW(ok = TCustomAuxFileData::ReadAuxLines(*source, "sample", m, cinfAlways, nullptr, &messages,
                                                          kAllAuxSections, "", error, true));
    SetScriptAbortState(0);
    lastBuses_ = fresh.buses.size();
    lastError_ = error;
    return ok;
  }
  std::size_t lastBuses_ = 0;
  std::string lastError_;
};

TEST_F(AuxFileRobustness, TruncationsAndChangedCharacters) {
  const std::string sample = kSample;
  ASSERT_TRUE(ReadText(sample)) << lastError_;
  EXPECT_EQ(lastBuses_, 2u);
  for (std::size_t n = 0; n < sample.size(); ++n) ReadText(sample.substr(0, n));
  for (std::size_t i = 0; i < sample.size(); ++i)
    for (char c : {'"', '}', '<', '(', '\n', '\t', '\0', '\xFF'}) {
      std::string changed = sample;
      changed[i] = c;
      ReadText(changed);
    }
  ScriptTestCalls().clear();
}
}  // namespace
