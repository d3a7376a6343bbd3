#include "objects/core/KsObjectContext.h"

TKsObjectContext& KsObjectContext() {
  // Never destroyed: objects freed at exit may still ask for it.
  static auto* context = new TKsObjectContext();
  return *context;
}
