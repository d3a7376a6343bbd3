#include "objects/core/KsObjectContext.h"

namespace ks_detail {
constinit thread_local TKsObjectContext* tCurrentContext = nullptr;

TKsObjectContext& ProcessContext() {
  // Never destroyed: objects freed at exit may still ask for it.
  static auto* context = new TKsObjectContext();
  return *context;
}
}  // namespace ks_detail

TKsObjectSettings& KsSettings() { return KsObjectContext().Settings; }

TKsObjectContextScope::TKsObjectContextScope(TKsObjectContext& context) : previous_(ks_detail::tCurrentContext) {
  ks_detail::tCurrentContext = &context;
}
TKsObjectContextScope::~TKsObjectContextScope() { ks_detail::tCurrentContext = previous_; }
