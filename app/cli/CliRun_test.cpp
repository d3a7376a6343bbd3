// The command line end to end on a public case: every step, its summary and its exit code.
#include "app/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/session/CaseSession.h"
#include "foundation/fields/globtype.h"
#include "objects/options/SolutionOptions.h"
#include "objects/script/ScriptServices.h"
#include "objects/script/ScriptTestSupport.h"
#include "platform/MainQueue.h"
#include "powerflow/solution/OuterLoop.h"
#include "powerflow/testing/MatPowerReference.h"
#include "testing/KsTestFolder.h"

using ::testing::HasSubstr;

// Script commands that ask the host what a main window would be asked.
inline bool HostOpen(const std::string& file) {
  std::vector<std::string> request{UnquoteScriptArgument(file)};
  return SendMessage(ScriptMainWindow(), KsMsgOpenCaseRequest, reinterpret_cast<std::uintptr_t>(&request), 0) == 1;
}
inline bool HostMode(const std::string& message) {
  SendMessage(ScriptMainWindow(), static_cast<std::uint32_t>(std::stoul(message)), 0, 0);
  return true;
}
KS_TEST_COMMAND(TTestHostOpen, "HostOpen", return !arguments.empty();, return HostOpen(args[0]);)
KS_TEST_COMMAND(TTestHostMode, "HostMode", return !arguments.empty();, return HostMode(args[0]);)

namespace {

const std::string kCase89 = std::string(KS_CASEIO_TEST_DATA_DIR) + "/case89pegase.m";

struct TRunResult {
  int code = -1;
  std::string out, err;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCommandLineProgram();
    static const bool commands = [] {
      RegisterScriptActionClass(&TTestHostOpen::ClassObject);
      RegisterScriptActionClass(&TTestHostMode::ClassObject);
      return true;
    }();
    (void)commands;
    saved_ = TTavSolutionDefaults::Live;
  }
  void TearDown() override { TTavSolutionDefaults::Live = saved_; }

  TRunResult Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    TRunResult r;
    r.code = RunCommandLine(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string file = folder_.File(name);
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Bus number and voltage magnitude of every bus of a case file.
  static std::vector<std::pair<std::int32_t, double>> Voltages(const std::string& file) {
    TPowerSystem ps("check");
    TKsCaseFileData data;
    EXPECT_TRUE(OpenCaseFile(ps, data, false, file, 0, true, true, nullptr)) << data.LastFailure;
    std::vector<std::pair<std::int32_t, double>> v;
    for (std::int32_t k = 1; k <= ps.lvbus(); ++k) v.emplace_back(ps.Bus(k)->fnum, ps.Bus(k)->fvolt);
    return v;
  }

  TTestFolder folder_;
  TTavSolutionDefaults saved_;
};

TEST_F(CommandLine, OpensSolvesSavesAndTheSavedCaseHoldsTheSolution) {
  const std::string saved = folder_.File("solved.ksb");
  const TRunResult r = Run({kCase89, "--solve", "--save", saved});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("open " + kCase89 + ": MatPower, 89 buses, 210 branches, 12 generators"));
  EXPECT_THAT(r.out, HasSubstr("solve: status 0 (solved)"));
  EXPECT_THAT(r.out, HasSubstr("save " + saved + ": KSB version 483"));
  EXPECT_THAT(r.err, HasSubstr("] ")) << "log lines carry their seconds";

  // Reopened, the saved case has the solved voltages; so has a second solve of the same case.
  const auto reopened = Voltages(saved);
  ASSERT_EQ(reopened.size(), 89u);
  const std::string again = folder_.File("again.ksb");
  ASSERT_EQ(Run({saved, "--solve", "--save", again, "-q"}).code, 0);
  const auto resolved = Voltages(again);
  ASSERT_EQ(resolved.size(), reopened.size());
  for (std::size_t i = 0; i < reopened.size(); ++i) {
    EXPECT_EQ(resolved[i].first, reopened[i].first);
    EXPECT_NEAR(resolved[i].second, reopened[i].second, 1e-4) << reopened[i].first;
  }
  // The saved voltages are the solution's: the peer's within its tolerance.
  const TMatPowerSolution peer =
      ReadMatPowerSolution(std::string(KS_POWERFLOW_TEST_DATA_DIR) + "/case89pegase.solution.txt");
  for (const auto& [bus, v] : reopened) {
    auto it = peer.buses.find(bus);
    ASSERT_NE(it, peer.buses.end()) << bus;
    EXPECT_NEAR(v, it->second.vm, 1e-3) << bus;
  }
}

TEST_F(CommandLine, EachFailureHasItsExitCode) {
  const std::string iterationLimit =
      Write("limit.aux", "DATA (Tav_Solution_Options, [MaxItr])\n{\n1\n}\n");
  const std::string scriptError = Write("error.aux", "SCRIPT\n{\nNoSuchCommand(1);\n}\n");
  // No generator: no slack bus, a validation error.
  const std::string noSlack = Write("noslack.m",
                                    "function mpc = noslack\nmpc.version = '2';\nmpc.baseMVA = 100;\nmpc.bus = [\n"
                                    "1 1 0 0 0 0 1 1.0 0 345 1 1.1 0.9;\n2 1 50 10 0 0 1 1.0 0 345 1 1.1 0.9;\n];\n"
                                    "mpc.branch = [\n1 2 0.01 0.1 0 0 0 0 0 0 1 -360 360;\n];\n");
  struct TRow {
    const char* name;
    std::vector<std::string> args;
    int code;
    const char* out;
  };
  const TRow rows[] = {
      {"unknown keyword", {kCase89, "--save", folder_.File("x.ksb"), "--to", "NOSUCH"}, 2, ""},
      {"no reader", {kCase89, "--format", "PTI33"}, 2, ""},
      {"no writer", {kCase89, "--save", folder_.File("x.raw")}, 2, ""},
      {"missing case", {folder_.File("missing.m")}, 3, "not opened"},
      {"iteration limit 1", {kCase89, "--aux", iterationLimit, "--solve"}, 1, "solve: status 3"},
      {"script error", {kCase89, "--aux", scriptError, "--solve"}, 5, "failed"},
      {"missing aux", {kCase89, "--aux", folder_.File("none.aux")}, 5, "failed"},
      {"unwritable folder", {kCase89, "--save", folder_.File("no/such/folder/x.ksb")}, 6, "failed"},
      {"validation errors refuse the solve only", {noSlack, "--solve", "--save", folder_.File("v.ksb")}, 4,
       "solve: refused"},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.name);
    TTavSolutionDefaults::Live = saved_;
    const TRunResult got = Run(r.args);
    EXPECT_EQ(got.code, r.code) << got.out << got.err;
    EXPECT_THAT(got.out, HasSubstr(r.out));
    if (r.code == 2) {
      EXPECT_EQ(got.out, "") << "nothing ran";
    }
  }
  EXPECT_TRUE(std::filesystem::exists(folder_.File("v.ksb"))) << "steps after a refused solve run";
  // A failed step ends the run: the solve after the failed auxiliary file did not run.
  EXPECT_THAT(Run({kCase89, "--aux", scriptError, "--solve"}).out, ::testing::Not(HasSubstr("solve:")));
}

TEST_F(CommandLine, AnInterruptedSolveEndsWith130) {
  RequestPowerFlowInterrupt();
  const TRunResult r = Run({kCase89, "--solve", "--save", folder_.File("x.ksb")});
  EXPECT_EQ(r.code, 130) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("solve: status 10"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("save ")));
}

TEST_F(CommandLine, AScriptsExitRequestEndsTheRunAfterItsFile) {
  const std::string exit = Write("exit.aux", "SCRIPT\n{\nExitProgram;\n}\n");
  const TRunResult r = Run({kCase89, "--aux", exit, "--save", folder_.File("x.ksb")});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("aux " + exit + ": read"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("save ")));
}

TEST_F(CommandLine, QuietKeepsOnlyErrorLines) {
  const TRunResult loud = Run({kCase89});
  const TRunResult quiet = Run({kCase89, "-q"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_FALSE(loud.err.empty());
  EXPECT_LT(quiet.err.size(), loud.err.size());
}

TEST_F(CommandLine, BadArgumentsPrintTheUsage) {
  const TRunResult r = Run({"--bogus"});
  EXPECT_EQ(r.code, 2);
  EXPECT_THAT(r.err, HasSubstr("unknown option --bogus"));
  EXPECT_THAT(r.err, HasSubstr("Usage: vequor CASE"));
  const TRunResult help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, CliHelpText());
}

TEST_F(CommandLine, ScriptsAskTheHostToOpenCasesAndSwitchModes) {
  const std::string open = Write("open.aux", "SCRIPT\n{\nHostOpen(\"" + kCase89 + "\");\nHostMode(1198);\n}\n");
  const TRunResult r = Run({folder_.File("missing.m"), "--aux", open});
  EXPECT_EQ(r.code, 3) << "the case on the command line opens first";
  const TRunResult ok = Run({kCase89, "--aux", open, "--solve"});
  EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
  const std::size_t first = ok.out.find("open " + kCase89);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(ok.out.find("open " + kCase89, first + 1), std::string::npos) << "the script opened the case again";
  EXPECT_EQ(GetAppMode(), amBuild) << "the script switched to edit mode";
  EXPECT_THAT(ok.out, HasSubstr("solve: status 0"));
  SetAppMode(amVaz);
  const std::string bad = Write("bad.aux", "SCRIPT\n{\nHostOpen(\"" + folder_.File("none.m") + "\");\n}\n");
  EXPECT_EQ(Run({kCase89, "--aux", bad}).code, 5) << "a refused open fails its command";
}

}  // namespace
