#include "objects/options/OptionSets.h"

#include "objects/core/KsObjectContext.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/ApplicationClasses.h"
#include "objects/options/AutoInsertOptions.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/LimitSetNames.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/PVOptions.h"
#include "objects/options/QVOptions.h"
#include "objects/options/ScheduleOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SmallOptionSets.h"
#include "objects/options/TopologyOptions.h"
#include "objects/options/SolutionOptions.h"

#define KS_CLASS_LIST_FILE "objects/options/OptionClasses.def"
#define KS_CLASS_LIST_ENUM TKsOptionsClassKind
#define KS_CLASS_LIST_ARRAY OptionsClasses
#define KS_CLASS_LIST_REGISTER RegisterOptionsClasses
#include "objects/core/KsClassListBody.inc"

void RegisterOptionClasses() {
  RegisterOptionsClass(&TTavSolutionOptions::ClassObject, ksaSOL);
  RegisterOptionsClass(&TTavEnvironmentOptions::ClassObject, ksaENV);
  RegisterOptionsClass(&TTavSimulationOptions::ClassObject, ksaVAZ);
  RegisterOptionsClass(&TTavMiscOptions::ClassObject, ksaMISC);
  RegisterOptionsClass(&TCTGOptions::ClassObject, ksaCTG);
  RegisterOptionsClass(&TCTGPrimaryOptions::ClassObject, ksaCTGPrimary);
  RegisterOptionsClass(&TQVOptions::ClassObject, ksaQVC);
  RegisterOptionsClass(&TPVOptions::ClassObject, ksaPVC);
  RegisterOptionsClass(&TATCOptions::ClassObject, ksaATC);
  RegisterOptionsClass(&TOPFOptions::ClassObject, ksaLPOPF);
  RegisterOptionsClass(&TPTDFOptions::ClassObject, ksaPTDF);
  RegisterOptionsClass(&TLODFOptions::ClassObject, ksaLODF);
  RegisterOptionsClass(&TTLROptions::ClassObject, ksaTLR);
  RegisterOptionsClass(&TFaultOptions::ClassObject, ksaFault);
  RegisterOptionsClass(&TDistributedOptions::ClassObject, ksaDistributed);
  RegisterOptionsClass(&TUCOptions::ClassObject, ksaUC);
  RegisterOptionsClass(&TLimMonOptions::ClassObject, ksaLMS);
  RegisterOptionsClass(&TScheduledActionsOptions::ClassObject, ksaSA);
  RegisterOptionsClass(&TScaleOptions::ClassObject, ksaScale);
  RegisterOptionsClass(&TPPointsAutoInsertOptions::ClassObject, ksaIGAI);
  // These two sets take their factory values at start-up.
  TEquivOptions().initFieldsFromFactory();
  RegisterOptionsClass(&TEquivOptions::ClassObject, ksaEquiv);
  TCtgAutoInsertOptions().initFieldsFromFactory();
  RegisterOptionsClass(&TCtgAutoInsertOptions::ClassObject, ksaCTGAI);
  RegisterOptionsClasses(KsObjectContext().Classes);
}
