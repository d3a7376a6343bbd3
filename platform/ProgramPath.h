// Where the running program lives, for files that ship beside it.
#pragma once

#include <string>

// The full name of the program's executable file; empty when it cannot be found.
std::string ProgramFileName();
// The folder of the program's executable, ending in a separator; empty when unknown.
std::string ProgramFolder();
