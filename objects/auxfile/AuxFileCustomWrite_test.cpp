#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/auxfile/AuxFileCustom.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "platform/FileUtils.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
class AuxFileWriter : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    savedConcise_ = KsSettings().UseNewVariableNames;
    KsSettings().UseNewVariableNames = true;
    auto* one = model.AddBus(1, "One", 3);
    one->points = {{"A", "1"}, {"B C", "2"}};
    model.AddBus(2, "Two \"quoted\"", 4)->FVolt = 1.05;
  }
  void TearDown() override {
    KsSettings().UseNewVariableNames = savedConcise_;
    TAuxModelTest::TearDown();
  }
  std::vector<TKsObject*> Objects() {
    std::vector<TKsObject*> list;
    for (auto& b : model.buses) list.push_back(b.get());
    return list;
  }
  // Writes the buses with the fields given and answers the file's text (without its BOM).
  std::string Write(int format, std::vector<TSGFieldType> fieldNumbers, bool checkAndAsk = false,
                    bool createFlag = false, bool transpose = false,
                    const std::vector<std::string>* extraHeaders = nullptr,
                    const std::vector<std::string>* extraValues = nullptr) {
    TSGFieldList fields;
    for (TSGFieldType f : fieldNumbers) fields.addfield(f, 0);
    const std::string path = Path("out.aux");
    TAuxOutputFile file;
    file.Open(path, false);
    const auto objects = Objects();
    std::string error;
    ok_ = TCustomAuxFileData::writeToFileWithSpecifiedFormat(file, &model, &TAuxTestBus::ClassObject, &fields, &objects,
                                                             nullptr, 6, 3, checkAndAsk, error, format, extraHeaders,
                                                             extraValues, createFlag, transpose);
    file.Close();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (s.starts_with("\xEF\xBB\xBF")) s = s.substr(3);
    return s;
  }
  bool ok_ = false;
  bool savedConcise_ = true;
};

TEST(AuxOutputFormats, KeywordsFindFormats) {
  const std::pair<const char*, int> cases[] = {{"csvcolheader", 5}, {"DEFAUX", 0}, {" CSVAUX ", 1}, {"", 0},
                                               {"nonsense", 0},      {"AUXSIMPLE", 2}, {"csv", 3}};
  for (const auto& [text, index] : cases) EXPECT_EQ(StrToAuxFileOutputType(text), index) << text;
}

TEST_F(AuxFileWriter, HeadersOfTheFormats) {
  EXPECT_EQ(Write(auxDEF, {1, 4}), "Bus (BusNum,AreaNum)\r\n{\r\n     1      3\r\n     2      4\r\n}\r\n");
  KsSettings().UseNewVariableNames = false;
  EXPECT_THAT(Write(auxDEF, {1, 4}, false, true), StartsWith("DATA (Bus, ["));
  EXPECT_THAT(Write(auxDEF, {1, 4}, false, true), HasSubstr("],AUXDEF,YES)\r\n{\r\n"));
  EXPECT_THAT(Write(auxCSV, {1, 4}), HasSubstr("],AUXCSV)\r\n{\r\n"));
  EXPECT_THAT(Write(auxDEF, {1, 4}), HasSubstr("])\r\n{\r\n"));
  EXPECT_THAT(Write(auxDEFSimpleHeader, {1, 4}), StartsWith("Bus ("));
  EXPECT_EQ(Write(CSVNoHeader, {1, 4}), "1,3\r\n2,4\r\n");
  EXPECT_THAT(Write(CSVNormal, {1, 4}), StartsWith("Bus\r\n"));
}

TEST_F(AuxFileWriter, TransposedCsvHasOneLinePerField) {
  const std::vector<std::string> headers{"Tag"};
  const std::vector<std::string> values{"x"};
  EXPECT_EQ(Write(CSVNormal, {1, 4}, false, false, true, &headers, &values), "Bus\r\nTag,x,x\r\nBusNum,1,2\r\nAreaNum,3,4\r\n");
}

TEST_F(AuxFileWriter, WrittenDataReadsBackWithSubdataAndMissingKeysAdded) {
  // Only the area and the volts are asked for: the primary key is added without asking (no
  // user interface), and the SUBDATA class that is always written comes with them.
  const std::string text = Write(auxDEF, {4, 5}, true);
  ASSERT_TRUE(ok_);
  EXPECT_THAT(text, HasSubstr("<SUBDATA Point>"));
  EXPECT_THAT(text, StartsWith("Bus (AreaNum,BusPUVolt,BusNum)"));

  TAuxTestModel copy;
  copy.AddBus(1, "");
  copy.AddBus(2, "");
  TKsGenericDataModel* m = &copy;
  std::string error;
  ASSERT_TRUE(TCustomAuxFileData::ReadAuxFile(Path("out.aux"), m, cinfNever, nullptr, nullptr, error)) << error;
  EXPECT_EQ(copy.Bus(1)->FArea, 3);
  EXPECT_EQ(copy.Bus(1)->points, model.buses[0]->points);
  EXPECT_EQ(copy.Bus(2)->FArea, 4);
  EXPECT_DOUBLE_EQ(copy.Bus(2)->FVolt, 1.05);
}

TEST_F(AuxFileWriter, LineBreaksInValuesCannotStartSections) {
  model.buses[1]->FName = "Two\r\nDATA (Bus, [BusNum, AreaNum])\r\n{\r\n1 99\r\n}";
  Write(auxCSV, {1, 2});
  ASSERT_TRUE(ok_);
  TAuxTestModel copy;
  copy.AddBus(1, "", 5);
  copy.AddBus(2, "");
  TKsGenericDataModel* m = &copy;
  std::string error;
  ASSERT_TRUE(TCustomAuxFileData::ReadAuxFile(Path("out.aux"), m, cinfNever, nullptr, nullptr, error)) << error;
  EXPECT_EQ(copy.Bus(2)->FName, "Two<>DATA (Bus, [BusNum, AreaNum])<>{<>1 99<>}");
  EXPECT_EQ(copy.Bus(1)->FArea, 5);
  EXPECT_EQ(copy.Bus(1)->FName, "One");
}

TEST_F(AuxFileWriter, ScriptOutputFilesAppendOrTruncate) {
  TAuxOutputFile file;
  ASSERT_TRUE(TCustomAuxFileData::openAuxOutputFileScript(file, Path("s.aux"), true, true));
  file.WriteLine("first");
  file.Close();
  ASSERT_TRUE(TCustomAuxFileData::openAuxOutputFileScript(file, Path("s.aux"), true, true));
  file.WriteLine("second");
  file.Close();
  std::ifstream in(Path("s.aux"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "\xEF\xBB\xBF" "first\r\n\r\nsecond\r\n");
  ASSERT_TRUE(TCustomAuxFileData::openAuxOutputFile(file, Path("s.aux"), true));
  file.Close();
  EXPECT_EQ(FileSize(Path("s.aux")), 3);
  EXPECT_FALSE(TCustomAuxFileData::openAuxOutputFileScript(file, Path("no/such/folder/s.aux"), false, false));
}
}  // namespace
