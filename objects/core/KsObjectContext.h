// The object model's process-wide state in one place: the registered classes and the
// class lookup installed above. A process has one default context; a second case or a
// worker thread can later be given its own.
#pragma once

#include "objects/core/KsClassLookup.h"

struct TKsObjectContext {
  TKsClassRegistry Classes;
  TKsClassLookupByName ClassLookup = nullptr;  // replaces Classes.FindByName when set
};

// The context in force (the process default). Main thread.
TKsObjectContext& KsObjectContext();
