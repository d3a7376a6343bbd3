// The program's command line: what it asks for, checked before any work is done.
//
//   vequor CASE [--format KEY] [ACTION ...] [-q]
//   vequor --help | --version
#pragma once

#include <string>
#include <vector>

// Exit codes of the program.
namespace cliexit {
constexpr int Done = 0;
constexpr int NotSolved = 1;
constexpr int BadArguments = 2;
constexpr int CaseNotOpened = 3;
constexpr int ValidationErrors = 4;
constexpr int AuxFileFailed = 5;
constexpr int SaveFailed = 6;
constexpr int Interrupted = 130;
}  // namespace cliexit

enum class TCliActionKind { Aux, Solve, Save };

// One action, run in command-line order after the case is open.
struct TCliAction {
  TCliActionKind Kind = TCliActionKind::Solve;
  std::string File;           // --aux and --save
  std::string FormatKeyword;  // --save ... --to KEY; empty: by the file's extension
};

struct TCliArguments {
  bool Help = false;
  bool Version = false;
  bool Quiet = false;
  std::string CaseFile;
  std::string OpenFormatKeyword;  // --format KEY; empty: by header and extension
  std::vector<TCliAction> Actions;
};

// Parses the arguments after the program name. False, with a one-line reason in error, when
// they do not form a command line; formats are checked later, against the installed readers
// and writers.
bool ParseCliArguments(const std::vector<std::string>& args, TCliArguments& parsed, std::string& error);

// The text --help prints (and the usage lines printed after a bad command line).
std::string CliHelpText();
std::string CliUsageLines();
