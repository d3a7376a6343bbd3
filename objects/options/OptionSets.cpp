#include "objects/options/OptionSets.h"

#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"

void RegisterOptionClasses() {
  RegisterOptionsClass(&TTavSolutionOptions::ClassObject, ksaSOL);
  RegisterOptionsClass(&TTavEnvironmentOptions::ClassObject, ksaENV);
  RegisterOptionsClass(&TTavSimulationOptions::ClassObject, ksaVAZ);
  RegisterOptionsClass(&TTavMiscOptions::ClassObject, ksaMISC);
  RegisterOptionsClass(&TCTGOptions::ClassObject, ksaCTG);
  RegisterOptionsClass(&TCTGPrimaryOptions::ClassObject, ksaCTGPrimary);
}
