#include "platform/ProgramVersion.h"

std::string ProgramVersionText() { return std::string("20") + " (64 bit)"; }
