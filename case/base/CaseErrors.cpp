#include "case/base/CaseErrors.h"

void RaiseCaseHalt(const std::string& message) { throw ECaseHalt(message); }
