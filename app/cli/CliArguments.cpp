#include "app/cli/CliArguments.h"

namespace {

// The value after an option; false when the arguments end or the next one is an option.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value, std::string& error) {
  if (i + 1 >= args.size() || (args[i + 1].size() > 1 && args[i + 1][0] == '-')) {
    error = args[i] + " needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

}  // namespace

bool ParseCliArguments(const std::vector<std::string>& args, TCliArguments& parsed, std::string& error) {
  parsed = TCliArguments{};
  error.clear();
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") parsed.Help = true;
    if (a == "--version") parsed.Version = true;
  }
  if (parsed.Help || parsed.Version) {
    if (args.size() == 1) return true;
    error = args[0] == "--version" || args[0] == "--help" ? args[0] + " stands alone"
                                                          : "--help and --version stand alone";
    return false;
  }
  bool formatGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-q") {
      parsed.Quiet = true;
    } else if (a == "--format") {
      if (formatGiven) {
        error = "--format given twice";
        return false;
      }
      if (!TakeValue(args, i, parsed.OpenFormatKeyword, error)) return false;
      formatGiven = true;
    } else if (a == "--aux" || a == "--save") {
      TCliAction action;
      action.Kind = a == "--aux" ? TCliActionKind::Aux : TCliActionKind::Save;
      if (!TakeValue(args, i, action.File, error)) return false;
      parsed.Actions.push_back(std::move(action));
    } else if (a == "--to") {
      if (parsed.Actions.empty() || parsed.Actions.back().Kind != TCliActionKind::Save ||
          !parsed.Actions.back().FormatKeyword.empty() || i < 2 || args[i - 2] != "--save") {
        error = "--to must follow --save FILE";
        return false;
      }
      if (!TakeValue(args, i, parsed.Actions.back().FormatKeyword, error)) return false;
    } else if (a == "--solve") {
      parsed.Actions.push_back(TCliAction{});
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else if (parsed.CaseFile.empty()) {
      if (a.empty()) {
        error = "the case file name is empty";
        return false;
      }
      parsed.CaseFile = a;
    } else {
      error = "one case file only (" + parsed.CaseFile + ", then " + a + ")";
      return false;
    }
  }
  if (parsed.CaseFile.empty()) {
    error = "no case file given";
    return false;
  }
  return true;
}

std::string CliUsageLines() {
  return "Usage: vequor CASE [--format KEY] [ACTION ...] [-q]\n"
         "       vequor --help | --version\n";
}

std::string CliHelpText() {
  return CliUsageLines() +
         "\n"
         "Opens the case file CASE, then runs the actions from left to right.\n"
         "\n"
         "Actions:\n"
         "  --aux FILE      run an auxiliary file (SCRIPT and DATA sections) against the\n"
         "                  case; may be given more than once\n"
         "  --solve         solve the power flow with the case's solution options\n"
         "  --save FILE     save the case; the format follows the extension of FILE\n"
         "                  (.ksb, .m, .cf), else the binary case format\n"
         "    --to KEY      right after --save FILE: the save format keyword (KSB,\n"
         "                  KSB5 to KSB20, MATPOWER, CF, ...)\n"
         "\n"
         "Options:\n"
         "  --format KEY    the format of CASE (KSB, MATPOWER, CF, ...); without it a\n"
         "                  binary case header means KSB, else the extension decides\n"
         "  -q              print only errors of the message log\n"
         "  --help          print this text\n"
         "  --version       print the program's version\n"
         "\n"
         "A summary of each step goes to stdout, the message log to stderr (each line\n"
         "with the seconds since the start). Ctrl-C interrupts a solution.\n"
         "\n"
         "Exit codes: 0 done; 1 the power flow did not solve; 2 bad arguments or format;\n"
         "3 case not opened; 4 validation errors; 5 auxiliary file missing or failed;\n"
         "6 save failed; 130 interrupted.\n";
}
