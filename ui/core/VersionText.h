// The program's version text as case files, time-point files and text templates write it.
#pragma once

#include <string>

// "20 (64 bit)".
std::string GetVersionText();
