// The steps of the command line: open the case, run auxiliary files, solve, save; a summary
// of each step on the output stream and the message log on the error stream. The program's
// main and the tests run it alike.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/CliArguments.h"

// Registers every layer the command line uses, once (later calls do nothing).
void RegisterCommandLineProgram();

// Parses and runs a command line (the arguments after the program name); the exit code.
// Help and version go to out, a bad command line's reason and usage to err.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Ctrl-C asks a running solution to stop (its status 10, exit code 130).
void InstallCommandLineInterruptHandler();

// Window messages the command line answers for scripts in place of the main window.
constexpr unsigned KsMsgOpenCaseRequest = 1212;  // WParam: std::vector<std::string>* {file, format keyword, ...}
constexpr unsigned KsMsgEnterEditMode = 1198;
constexpr unsigned KsMsgEnterRunMode = 1201;
