#include "objects/options/QVOptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "objects/options/ApplicationClasses.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OptionsTestSupport.h"

namespace {
class QVOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    options.initFieldsFromFactory();
  }
  // A folder of this test's own (unique per test and run).
  std::filesystem::path OwnFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               std::string("vequor_qv_").append(info->name()).append("_").append(std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }
  TQVOptions options;
};

TEST_F(QVOptionsTest, FieldWritesAreCheckedAndShown) {
  CheckOptionWrites(options, {
      {ksfield::qvStepSize, 0, "0", false, "0.0100"},
      {ksfield::qvStepSize, 0, "-0.01", false, "0.0100"},
      {ksfield::qvStepSize, 0, "0.005", true, "0.0050"},
      {ksfield::qvMinVolt, 0, "0", true, "0.0000"},
      {ksfield::qvMinVolt, 0, "-0.1", false, "0.0000"},
      {ksfield::qvMaxVolt, 0, "0", false, "1.1000"},
      {ksfield::qvFileExt, 0, "csvfile", true, ".csvf"},  // cut to four, then the stop
      {ksfield::qvFileExt, 0, ".dat", true, ".dat"},
      {ksfield::qvFileExt, 0, "a*b", false, ".dat"},
      {ksfield::qvFilePrefix, 0, "QV.run", false, "QV_"},
      {ksfield::qvFilePrefix, 0, "Run_2", true, "Run_2"},
      {ksfield::QVOutputFileName, 0, "out?.txt", false, "QVoutput.dat"},
      {ksfield::QVPlotQAsQSync, 0, "QSYNC RESERVES", true, "QSyncReserve"},
      {ksfield::QVPlotQAsQSync, 0, "QTotal", true, "QTotal"},
      {ksfield::QVPlotQAsQSync, 0, "QTOTAL RESERVES", true, "QTotalReserve"},
      {ksfield::QVPlotQAsQSync, 0, "yes", true, "QSync"},
      {ksfield::QVPlotQAsQSync, 0, "maybe", true, "QSync"},
      {ksfield::MakeUpPower, 0, "slack", true, "Slack"},
      {ksfield::MakeUpPower, 0, "other", true, "Slack"},
      {ksfield::qvAutoIDBusV, 0, "-3", true, "0"},
      {ksfield::QVTrackLimits, 3, "ShuntFilter", true, "ShuntFilter"},
      {ksfield::QVTrackLimits, 2, "YES", true, "YES"},
  });
  EXPECT_FALSE(TQVOptions::shouldAutoIdentifyBuses());
  EXPECT_TRUE(options.PutData(ksfield::qvAutoIDdVdQ, "2", "", 0));
  EXPECT_TRUE(TQVOptions::shouldAutoIdentifyBuses());
  EXPECT_FALSE(options.ToggleAllow(ksfield::QVTrackLimits, 3));
  EXPECT_TRUE(options.ToggleAllow(ksfield::QVTrackLimits, 4));
}

TEST_F(QVOptionsTest, VoltageRangeAndMessages) {
  EXPECT_EQ(Refusal(&TQVOptions::setMinVolt, -0.1), "The minimum voltage must be greater than zero.");
  EXPECT_EQ(Refusal(&TQVOptions::setMaxVolt, 0.0), "The maximum voltage must be greater than zero.");
  EXPECT_NE(Refusal(&TQVOptions::setFileExt, std::string("*")).find("The specified file extension is invalid."),
            std::string::npos);
  EXPECT_NE(Refusal(&TQVOptions::setFilePrefix, std::string("a.b")).find("? . \""), std::string::npos);
  std::string msg;
  ASSERT_TRUE(TQVOptions::setMinVolt(1.2, msg));
  EXPECT_FALSE(options.validate(msg));
  EXPECT_EQ(msg, "The maximum voltage must be greater than the minimum voltage.");
}

TEST_F(QVOptionsTest, OutputDirectoryMustExist) {
  const std::string dir = OwnFolder().string();
  EXPECT_TRUE(options.PutData(ksfield::qvOutputDir, dir, "", 0));
  EXPECT_EQ(TQVOptions::getFileDirectory(), dir + "/");
  const std::string missing = dir + "/missing";
  std::string msg;
  EXPECT_FALSE(TQVOptions::setFileDirectory(missing, msg));
  EXPECT_EQ(msg, "The specified output directory " + missing + "/ does not exist. You must create it first.");
  EXPECT_EQ(TQVOptions::getFileDirectory(), dir + "/");
  std::filesystem::remove_all(dir);
}

TEST_F(QVOptionsTest, SolutionOptionsRoundTripThroughTheSubDataBlock) {
  struct TWriter : IKsAuxLineWriter {
    std::vector<std::string> lines;
    void WriteLine(const std::string& l) override { lines.push_back(l); }
  } writer;
  options.WriteSubObjects(writer, U' ', &TTavSolutionApplication::ClassObject, 0);
  EXPECT_TRUE(writer.lines.empty());
  TTestLines lines({"MaxItr ChkTaps MVABase", "9 NO 100", "</SUBDATA>"});
  EXPECT_TRUE(options.ReadSubObjects(lines, U' ', &TTavSolutionApplication::ClassObject));
  EXPECT_EQ(TQVOptions::getSolutionOptionFields(), "MaxItr ChkTaps");
  EXPECT_EQ(TQVOptions::getSolutionOptionValues(), "9 NO");
  options.WriteSubObjects(writer, U' ', &TTavSolutionApplication::ClassObject, 0);
  EXPECT_EQ(writer.lines, (std::vector<std::string>{"<SUBDATA Tav_Solution_Options>", "  MaxItr ChkTaps", "  9 NO",
                                                    "</SUBDATA>"}));
  EXPECT_EQ(TQVCurveApplication().objectName(), "QVCurve_Options");
}
}  // namespace
