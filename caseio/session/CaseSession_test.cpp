#include "caseio/session/CaseSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "caseio/basecase/BaseCaseStore.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/ksb/FileIOFuncts.h"
#include "caseio/session/CaseFormats.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OptionSets.h"
#include "objects/options/SolutionOptions.h"
#include "platform/Streams.h"
#include "testing/KsTestFolder.h"

namespace {

const std::string kCase14 = std::string(KS_POWERFLOW_TEST_DATA_DIR) + "/case14.m";
const std::string kCase30Ksb = std::string(KS_KSB_TEST_DATA_DIR) + "/case30_v425.ksb";

// What a case holds that a save and reopen must keep.
struct TCaseFacts {
  std::int32_t buses = 0, gens = 0, lines = 0;
  std::vector<std::int32_t> busNumbers;
  std::vector<double> volts;
  std::vector<float> genMW, lineX;
};

TCaseFacts Facts(const TPowerSystem& ps) {
  TCaseFacts f;
  f.buses = ps.lvbus();
  f.gens = ps.lvgen();
  f.lines = ps.NumberOfLines();
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    f.busNumbers.push_back(ps.Bus(k)->fnum);
    f.volts.push_back(ps.Bus(k)->fvolt);
  }
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) f.genMW.push_back(ps.Gen(k)->MWRef);
  for (TTRLine* l = ps.Lines; l; l = l->next) f.lineX.push_back(l->x());
  return f;
}

void ExpectSameCase(const TCaseFacts& a, const TCaseFacts& b) {
  EXPECT_EQ(a.buses, b.buses);
  EXPECT_EQ(a.gens, b.gens);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.busNumbers, b.busNumbers);
  ASSERT_EQ(a.volts.size(), b.volts.size());
  for (std::size_t i = 0; i < a.volts.size(); ++i) EXPECT_NEAR(a.volts[i], b.volts[i], 1e-6) << i;
  EXPECT_EQ(a.genMW, b.genMW);
  EXPECT_EQ(a.lineX, b.lineX);
}

class CaseSession : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionClasses();
    RegisterCaseFileFormats();
  }
  TTestFolder folder;
};

bool Open(const std::string& file, std::uint8_t code, TPowerSystem& ps, TKsCaseFileData& data) {
  return OpenCaseFile(ps, data, true, file, code, true, true, nullptr);
}

}  // namespace

TEST_F(CaseSession, OpensByFormatCodeAndByExtension) {
  struct TRow {
    std::string file;
    std::uint8_t code;
    std::int32_t buses, gens;
  };
  const std::vector<TRow> rows = {
      {kCase14, KsMatPower, 14, 5},
      {kCase14, static_cast<std::uint8_t>(CaseFormatFromExtension(kCase14)), 14, 5},
      {kCase30Ksb, KsKSB, 33, 6},
      {kCase30Ksb, static_cast<std::uint8_t>(CaseFormatFromExtension(kCase30Ksb)), 33, 6},
      {kCase30Ksb, KsKSB19, 33, 6},  // a versioned code reads through the same reader
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.file + " code " + std::to_string(r.code));
    TPowerSystem ps;
    TKsCaseFileData data;
    EXPECT_TRUE(Open(r.file, r.code, ps, data)) << data.LastFailure;
    EXPECT_EQ(data.FileIOError, 0);
    EXPECT_EQ(ps.lvbus(), r.buses);
    EXPECT_EQ(ps.lvgen(), r.gens);
    EXPECT_FALSE(ps.POWERSYSTEM_OPENINGCASE);
  }
}

TEST_F(CaseSession, SavedAsBinaryReopensWithTheSameCase) {
  for (std::uint8_t code : {std::uint8_t{KsKSB}, std::uint8_t{KsKSB18}, std::uint8_t{KsKSB120}}) {
    SCOPED_TRACE(static_cast<int>(code));
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(Open(kCase14, KsMatPower, ps, data)) << data.LastFailure;
    const std::string file = folder.File("saved" + std::to_string(code) + ".ksb");
    std::string written;
    ASSERT_TRUE(SaveCaseByFormatCode(code, file, ps, data, 0, kKsbCurrentVersion, &written)) << data.LastFailure;
    EXPECT_EQ(written, file);
    // The version written is the code's.
    TMemoryStream s;
    s.LoadFromFile(file);
    TKsbHeader header;
    PeekBinaryCaseHeader(s, header, nullptr, nullptr);
    EXPECT_EQ(header.Version, BinaryCaseVersionOfCode(code, kKsbCurrentVersion));

    TPowerSystem back;
    TKsCaseFileData backData;
    ASSERT_TRUE(Open(file, CaseFormatFromExtension(file), back, backData)) << backData.LastFailure;
    ExpectSameCase(Facts(ps), Facts(back));
  }
}

TEST_F(CaseSession, MatPowerSaveReopensUnderItsValidName) {
  TPowerSystem ps;
  TKsCaseFileData data;
  ASSERT_TRUE(Open(kCase14, KsMatPower, ps, data)) << data.LastFailure;
  std::string written;
  ASSERT_TRUE(SaveCaseByFormatCode(KsMatPower, folder.File("my-case.M"), ps, data, 0, 0, &written));
  EXPECT_EQ(written, folder.File("my_case.m"));
  EXPECT_FALSE(std::filesystem::exists(folder.File("my-case.M")));
  TPowerSystem back;
  TKsCaseFileData backData;
  ASSERT_TRUE(Open(written, KsMatPower, back, backData)) << backData.LastFailure;
  EXPECT_EQ(back.lvbus(), ps.lvbus());
  EXPECT_EQ(back.lvgen(), ps.lvgen());
  EXPECT_EQ(back.NumberOfLines(), ps.NumberOfLines());
}

TEST_F(CaseSession, MatPowerSaveNames) {
  struct TRow {
    std::string in, out;
  };
  const std::vector<TRow> rows = {
      {"a-b.M", "a_b.m"},
      {"dir-x/a-b.M", "dir-x/a_b.m"},  // the folder keeps its name
      {"case.m", "case.m"},
      {"x.M.M", "x.m.m"},
  };
  for (const TRow& r : rows) EXPECT_EQ(MatPowerSaveName(r.in), r.out) << r.in;
}

TEST_F(CaseSession, FailuresAreReportedAndLeaveTheContainerUsable) {
  const std::string damaged = folder.File("damaged.ksb");
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(Open(kCase30Ksb, KsKSB, ps, data));
    ASSERT_TRUE(SaveCaseByFormatCode(KsKSB, damaged, ps, data, 0, kKsbCurrentVersion));
    const auto size = std::filesystem::file_size(damaged);
    std::filesystem::resize_file(damaged, size / 2);
  }
  const std::string garbage = folder.File("garbage.m");
  {
    std::ofstream f(garbage);
    f << "function mpc = garbage\nmpc.bus = [\n1 2 3\n";
  }
  struct TRow {
    std::string name, file;
    std::uint8_t code;
    std::int32_t error;
    std::string inMessage;
  };
  const std::vector<TRow> rows = {
      {"unknown code", kCase14, KsSiemens, fioNoReader, "Siemens"},
      {"code above the table", kCase14, 200, fioNoReader, "format 200"},
      {"missing binary", folder.File("none.ksb"), KsKSB, fioCannotOpen, "none.ksb"},
      {"missing text", folder.File("none.m"), KsMatPower, fioCannotOpen, "none.m"},
      {"damaged binary", damaged, KsKSB, fioFormatIncorrect, kMsgFileFormatIncorrect},
      {"MATPOWER read as binary", kCase14, KsKSB, -1, ""},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.name);
    TPowerSystem ps;
    TKsCaseFileData data;
    EXPECT_FALSE(Open(r.file, r.code, ps, data));
    if (r.error >= 0) {
      EXPECT_EQ(data.FileIOError, r.error);
    }
    EXPECT_NE(data.FileIOError, 0);
    EXPECT_NE(data.LastFailure.find(r.inMessage), std::string::npos) << data.LastFailure;
    EXPECT_FALSE(ps.POWERSYSTEM_OPENINGCASE);
    // The container given still takes a good case.
    EXPECT_TRUE(Open(kCase14, KsMatPower, ps, data)) << data.LastFailure;
    EXPECT_EQ(data.FileIOError, 0);
    EXPECT_TRUE(data.LastFailure.empty());
  }
  // A damaged text file is a failure, not a crash, whatever the reader makes of it.
  TPowerSystem ps;
  TKsCaseFileData data;
  const bool ok = Open(garbage, KsMatPower, ps, data);
  EXPECT_TRUE(ok || data.FileIOError == fioTextReadFailed);
}

TEST_F(CaseSession, SaveFailuresKeepTheOldFile) {
  TPowerSystem ps;
  TKsCaseFileData data;
  ASSERT_TRUE(Open(kCase14, KsMatPower, ps, data));
  EXPECT_FALSE(SaveCaseByFormatCode(KsPTI33, folder.File("x.raw"), ps, data, 0, 0));
  EXPECT_NE(data.LastFailure.find("PTI"), std::string::npos) << data.LastFailure;
  EXPECT_FALSE(std::filesystem::exists(folder.File("x.raw")));
  for (std::uint8_t code : {std::uint8_t{KsKSB}, std::uint8_t{KsMatPower}, std::uint8_t{KsCF}}) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_FALSE(SaveCaseByFormatCode(code, folder.File("no/such/folder/x.m"), ps, data, 0, 0));
    EXPECT_FALSE(data.LastFailure.empty());
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 0u);  // nothing half-written left behind
}

TEST_F(CaseSession, BinaryVersionsByCode) {
  struct TRow {
    std::uint8_t code;
    std::int32_t ksbVersion, beta, written;
  };
  const std::vector<TRow> rows = {
      {KsKSB, 483, 0, 483},   {KsKSB, 338, 0, 338},  {KsKSB18, 483, 0, 368}, {KsKSB5, 483, 0, 11},
      {KsKSB20, 483, 400, 400}, {KsKSB, 483, 400, 400}, {KsKSB19, 483, 400, 425}, {KsKSB, 483, 300, 483},
  };
  TPowerSystem ps;
  TKsCaseFileData data;
  ASSERT_TRUE(Open(kCase14, KsMatPower, ps, data));
  for (const TRow& r : rows) {
    SCOPED_TRACE(std::to_string(r.code) + " beta " + std::to_string(r.beta));
    const std::string file = folder.File("v.ksb");
    ASSERT_TRUE(SaveCaseByFormatCode(r.code, file, ps, data, 0, r.ksbVersion, nullptr, r.beta));
    TMemoryStream s;
    s.LoadFromFile(file);
    TKsbHeader header;
    PeekBinaryCaseHeader(s, header, nullptr, nullptr);
    EXPECT_EQ(header.Version, KsbVersionToWrite(r.written));
  }
  EXPECT_EQ(BinaryCaseVersionOfCode(KsMatPower, 483), 0);
}

TEST_F(CaseSession, FormatSetsAndCurrentName) {
  EXPECT_TRUE(IsBinaryCaseFormat(KsKSB20));
  EXPECT_FALSE(IsBinaryCaseFormat(KsKSO20));
  EXPECT_TRUE(IsBinaryReadFormat(KsKSO20));
  EXPECT_TRUE(IsBinaryReadFormat(KsKsT20));
  EXPECT_FALSE(IsBinaryReadFormat(200));
  EXPECT_TRUE(IsForeignCaseFormat(KsMatPower));
  EXPECT_FALSE(IsForeignCaseFormat(KsKSB));
  EXPECT_EQ(CaseFormatFromExtension("A.KSB"), KsKSB);
  EXPECT_EQ(CaseFormatFromExtension("x.txt"), KsMisc);
  EXPECT_FALSE(SetCaseFileReader(80, nullptr));
  SetCurrentCaseFileName("/cases/a.ksb");
  EXPECT_EQ(GetCurrentCaseFileName(), "/cases/a.ksb");
  SetCurrentCaseFileName("");
}

TEST_F(CaseSession, OptionsResetOnOpenAndForeignFormatsStartUnsolved) {
  std::string msg;
  const auto factoryIterations = TTavSolutionOptions::Factory().MaxIterations;
  ASSERT_TRUE(TTavSolutionOptions::setMaxIterations(factoryIterations + 7, msg)) << msg;
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(OpenCaseFile(ps, data, false, kCase14, KsMatPower, true, true, nullptr));
    EXPECT_EQ(TTavSolutionOptions::getMaxIterations(), factoryIterations + 7) << "kept without the reset";
  }
  TTavSolutionOptions::setInitFlatStart(true);
  TTavEnvironmentOptions::setAutoSolve(true);
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(Open(kCase14, KsMatPower, ps, data));
    EXPECT_EQ(TTavSolutionOptions::getMaxIterations(), factoryIterations);
    EXPECT_FALSE(TTavSolutionOptions::getInitFlatStart());
    EXPECT_FALSE(TTavEnvironmentOptions::getAutoSolve());
    for (std::int32_t k = 1; k <= ps.lvarea(); ++k) {
      EXPECT_TRUE(ps.Area(k)->fAutoXF);
      EXPECT_TRUE(ps.Area(k)->fAutoShunt);
    }
  }
  // A binary case brings the options it was saved with.
  TTestFolder folder;
  const std::string saved = folder.File("flat.ksb");
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(OpenCaseFile(ps, data, false, kCase30Ksb, KsKSB, true, true, nullptr));
    TTavSolutionOptions::setInitFlatStart(true);
    TTavEnvironmentOptions::setAutoSolve(true);
    std::string written;
    ASSERT_TRUE(SaveCaseByFormatCode(KsKSB, saved, ps, data, 0, 0, &written));
  }
  TTavSolutionOptions::setInitFlatStart(false);
  TTavEnvironmentOptions::setAutoSolve(false);
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(OpenCaseFile(ps, data, false, saved, KsKSB, true, true, nullptr));
    EXPECT_TRUE(TTavSolutionOptions::getInitFlatStart());
    EXPECT_TRUE(TTavEnvironmentOptions::getAutoSolve());
  }
  ResetCaseSpecificOptions();
}

// Opening a case into the container a base case was taken from frees that base case: its
// records describe objects the open replaced.
TEST_F(CaseSession, OpeningIntoTheBaseCaseContainerFreesTheBaseCase) {
  TPowerSystem ps;
  TKsCaseFileData data;
  ASSERT_TRUE(OpenCaseFile(ps, data, true, kCase30Ksb, KsKSB, true, true, nullptr)) << data.LastFailure;
  SetPresentAsBaseCase(ps);
  ASSERT_NE(CurrentBaseCase(), nullptr);
  ASSERT_TRUE(OpenCaseFile(ps, data, true, kCase30Ksb, KsKSB, true, true, nullptr)) << data.LastFailure;
  EXPECT_EQ(CurrentBaseCase(), nullptr);
}

// Windows line ends and a binary case handed over as a stream read like the plain file.
TEST_F(CaseSession, CarriageReturnsAndStreamsReadTheSameCase) {
  TPowerSystem plain;
  TKsCaseFileData data;
  ASSERT_TRUE(Open(kCase14, KsMatPower, plain, data));
  const std::string crlf = folder.File("crlf.m");
  {
    std::ifstream in(kCase14);
    std::ofstream out(crlf, std::ios::binary);
    for (std::string line; std::getline(in, line);) out << line << "\r\n";
  }
  TPowerSystem fromCrlf;
  ASSERT_TRUE(Open(crlf, KsMatPower, fromCrlf, data)) << data.LastFailure;
  ExpectSameCase(Facts(plain), Facts(fromCrlf));

  TPowerSystem fromFile, fromStream;
  ASSERT_TRUE(Open(kCase30Ksb, KsKSB, fromFile, data));
  TMemoryStream s;
  s.LoadFromFile(kCase30Ksb);
  // The stream is read whatever the code and file name say.
  ASSERT_TRUE(OpenCaseFile(fromStream, data, true, "", KsMatPower, true, true, &s)) << data.LastFailure;
  ExpectSameCase(Facts(fromFile), Facts(fromStream));
}
