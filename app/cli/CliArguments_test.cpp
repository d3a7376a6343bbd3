#include "app/cli/CliArguments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(CliArguments, ParsesCaseActionsAndOptionsInOrder) {
  TCliArguments a;
  std::string error;
  ASSERT_TRUE(ParseCliArguments({"x.m", "--aux", "a.aux", "--solve", "--save", "o.ksb", "--to", "KSB17", "-q",
                                 "--aux", "b.aux", "--format", "MATPOWER", "--save", "o.m"},
                                a, error))
      << error;
  EXPECT_EQ(a.CaseFile, "x.m");
  EXPECT_EQ(a.OpenFormatKeyword, "MATPOWER");
  EXPECT_TRUE(a.Quiet);
  ASSERT_EQ(a.Actions.size(), 5u);
  EXPECT_EQ(a.Actions[0].Kind, TCliActionKind::Aux);
  EXPECT_EQ(a.Actions[0].File, "a.aux");
  EXPECT_EQ(a.Actions[1].Kind, TCliActionKind::Solve);
  EXPECT_EQ(a.Actions[2].Kind, TCliActionKind::Save);
  EXPECT_EQ(a.Actions[2].FormatKeyword, "KSB17");
  EXPECT_EQ(a.Actions[3].File, "b.aux");
  EXPECT_EQ(a.Actions[4].File, "o.m");
  EXPECT_EQ(a.Actions[4].FormatKeyword, "");

  ASSERT_TRUE(ParseCliArguments({"--help"}, a, error));
  EXPECT_TRUE(a.Help);
  ASSERT_TRUE(ParseCliArguments({"--version"}, a, error));
  EXPECT_TRUE(a.Version);
}

TEST(CliArguments, RefusesWhatIsNotACommandLine) {
  struct TRow {
    std::vector<std::string> args;
    const char* error;
  };
  const TRow rows[] = {
      {{}, "no case file given"},
      {{"--solve"}, "no case file given"},
      {{"a.m", "b.m"}, "one case file only (a.m, then b.m)"},
      {{"a.m", "--bogus"}, "unknown option --bogus"},
      {{"a.m", "--aux"}, "--aux needs a value"},
      {{"a.m", "--save", "--solve"}, "--save needs a value"},
      {{"a.m", "--to", "KSB"}, "--to must follow --save FILE"},
      {{"a.m", "--save", "o.ksb", "--solve", "--to", "KSB"}, "--to must follow --save FILE"},
      {{"a.m", "--save", "o.ksb", "--to", "KSB", "--to", "KSB"}, "--to must follow --save FILE"},
      {{"a.m", "--format", "CF", "--format", "CF"}, "--format given twice"},
      {{"a.m", "--help"}, "--help and --version stand alone"},
      {{"--version", "a.m"}, "--version stands alone"},
  };
  for (const TRow& r : rows) {
    TCliArguments a;
    std::string error;
    EXPECT_FALSE(ParseCliArguments(r.args, a, error)) << r.error;
    EXPECT_EQ(error, r.error);
  }
}

TEST(CliArguments, HelpTextIsTheGoldenText) {
  const std::string file = std::string(KS_TEST_DATA_DIR) + "/help.txt";
  if (std::getenv("KS_WRITE_GOLDEN") != nullptr) std::ofstream(file, std::ios::binary) << CliHelpText();
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(CliHelpText(), golden);
}

}  // namespace
