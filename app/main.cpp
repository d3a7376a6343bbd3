// The program's entry point: the command line (app/cli) does the work.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/CliRun.h"
#include "objects/core/ObjectsCore.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  InstallCommandLineInterruptHandler();
  const int code = RunCommandLine(args, std::cout, std::cerr);
  FinalizeObjectsCore();
  return code;
}
