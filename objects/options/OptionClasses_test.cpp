// Every class of objects/options, every row: reads, round trips, refusals, unique names.
#include <gtest/gtest.h>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsFieldRowsTestSupport.h"
#include "objects/core/KsObjectContext.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/ApplicationClasses.h"
#include "objects/options/AutoInsertOptions.h"
#include "objects/options/CTGOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/OptionSets.h"
#include "objects/options/OPFOptions.h"
#include "objects/options/PVOptions.h"
#include "objects/options/QVOptions.h"
#include "objects/options/ScheduleOptions.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SmallOptionSets.h"
#include "objects/options/SolutionOptions.h"

namespace {
TEST(OptionClasses, EveryRowOfEveryClassBehaves) {
  RegisterOptionClasses();
  // Sets start from their factory values, as after the main window and a case are opened.
  TTavSolutionOptions().initFieldsFromFactory();
  TTavEnvironmentOptions().initFieldsFromFactory();
  TTavSimulationOptions().initFieldsFromFactory();
  TTavMiscOptions().initFieldsFromFactory();
  TCTGOptions().initFieldsFromFactory();
  TCTGPrimaryOptions().initFieldsFromFactory();
  TQVOptions().initFieldsFromFactory();
  TPVOptions().initFieldsFromFactory();
  TATCOptions().initFieldsFromFactory();
  TOPFOptions().initFieldsFromFactory();
  TPTDFOptions().initFieldsFromFactory();
  TLODFOptions().initFieldsFromFactory();
  TTLROptions().initFieldsFromFactory();
  TFaultOptions().initFieldsFromFactory();
  TDistributedOptions().initFieldsFromFactory();
  TUCOptions().initFieldsFromFactory();
  TScheduledActionsOptions().initFieldsFromFactory();
  TScaleOptions().initFieldsFromFactory();
  // Two PV factory values lie outside what their setters accept (the transfer is not capped,
  // the lowest voltage is not set); the walk starts from values a user can enter.
  std::string msg;
  TPVOptions::setMaxShift(100, msg);
  TPVOptions::setMinKV(1, msg);
  for (const TKsObjectClassInfo* cls : OptionsClasses())
    for (const std::string& fault : ks_test::CheckEveryRow(*cls)) ADD_FAILURE() << fault;
  for (const TKsObjectClassInfo* cls : OptionsClasses()) {
    if (cls->Decl().Fields.empty() || !cls->InheritsFrom(&TApplicationOptions::ClassObject)) continue;
    std::int32_t maxLoc = 0;
    EXPECT_FALSE(cls->SGGetFieldAvail(ksfield::Selected, 0, maxLoc, nullptr).size()) << cls->ClassName();
  }
}

TEST(OptionClasses, AuxiliaryFilesFindTheApplicationByTheSharedName) {
  RegisterOptionClasses();
  EXPECT_EQ(KsObjectContext().Classes.FindByName("ctg_options"), &TContingencyApplication::ClassObject);
  EXPECT_EQ(KsObjectContext().Classes.FindByName("Tav_Solution_Options_Value"),
            &TTavSolutionApplicationOption::ClassObject);
}

bool gZoomSeenByBasicObjectHook = false;

TEST(OptionClasses, MainWindowAppliesTheBasicObjectSetFirstThenTheRegisteredSets) {
  RegisterOptionClasses();
  TTavEnvironmentOptions().initFieldsFromFactory();
  TTavSimulationOptions().initFieldsFromFactory();
  const bool zoom = TTavEnvironmentDefaults::Live.EnableZoomingWithMouseWheel;
  const bool neverEnds = TTavSimulationDefaults::Live.NeverEnds;
  TTavEnvironmentDefaults::Live.EnableZoomingWithMouseWheel = !zoom;
  TTavSimulationDefaults::Live.NeverEnds = !neverEnds;
  SetBasicObjectOptionsFactoryHook(
      [] { gZoomSeenByBasicObjectHook = TTavEnvironmentDefaults::Live.EnableZoomingWithMouseWheel; });
  InitOptionSetsForMainWindow();
  SetBasicObjectOptionsFactoryHook(nullptr);
  EXPECT_EQ(gZoomSeenByBasicObjectHook, !zoom);  // the hook ran before the environment set
  EXPECT_EQ(TTavEnvironmentDefaults::Live.EnableZoomingWithMouseWheel, zoom);
  EXPECT_EQ(TTavSimulationDefaults::Live.NeverEnds, neverEnds);
  InitOptionSetsForMainWindow();  // no hook: the sets alone
  EXPECT_EQ(TTavEnvironmentDefaults::Live.EnableZoomingWithMouseWheel, zoom);
}
}  // namespace
