// Test support: the solution, miscellaneous and environment options at their factory values
// for the life of the object, then back to what they were.
#pragma once

#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"

class TFactoryOptions {
 public:
  TFactoryOptions()
      : solution_(TTavSolutionDefaults::Live), misc_(TTavMiscDefaults::Live), env_(TTavEnvironmentDefaults::Live) {
    TTavSolutionDefaults::Live = TTavSolutionOptions::Factory();
    TTavMiscDefaults::Live = TTavMiscOptions::Factory();
    TTavEnvironmentDefaults::Live = TTavEnvironmentOptions::Factory();
  }
  ~TFactoryOptions() {
    TTavSolutionDefaults::Live = solution_;
    TTavMiscDefaults::Live = misc_;
    TTavEnvironmentDefaults::Live = env_;
  }
  TFactoryOptions(const TFactoryOptions&) = delete;
  TFactoryOptions& operator=(const TFactoryOptions&) = delete;

 private:
  TTavSolutionDefaults solution_;
  TTavMiscDefaults misc_;
  TTavEnvironmentDefaults env_;
};
