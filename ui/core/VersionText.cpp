#include "ui/core/VersionText.h"

#include "platform/ProgramVersion.h"

std::string GetVersionText() { return ProgramVersionText(); }
