// Benchmarks on case objects register the object model and the case classes once per run.
#pragma once

#include "case/base/CaseModel.h"
#include "objects/core/ObjectsCore.h"

inline void RegisterCaseOnce() {
  static const bool done = [] {
    RegisterObjectsCore();
    RegisterCase();
    return true;
  }();
  (void)done;
}
