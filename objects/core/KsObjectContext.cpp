#include "objects/core/KsObjectContext.h"

namespace {
thread_local TKsObjectContext* tCurrent = nullptr;

TKsObjectContext& ProcessContext() {
  // Never destroyed: objects freed at exit may still ask for it.
  static auto* context = new TKsObjectContext();
  return *context;
}
}  // namespace

TKsObjectContext& KsObjectContext() { return tCurrent != nullptr ? *tCurrent : ProcessContext(); }

TKsObjectSettings& KsSettings() { return KsObjectContext().Settings; }

TKsObjectContextScope::TKsObjectContextScope(TKsObjectContext& context) : previous_(tCurrent) { tCurrent = &context; }
TKsObjectContextScope::~TKsObjectContextScope() { tCurrent = previous_; }
