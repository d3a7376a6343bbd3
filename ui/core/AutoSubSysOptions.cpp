#include "ui/core/AutoSubSysOptions.h"

void TSubSystemOptions::SetDefaults() {
  SearchTiers = 6;
  OnlyLowerVoltage = true;
  SubsystemFilter.reset();
  InsertionFilter.reset();
}

bool TSubSystemOptions::TakenRegardless(const TKsObject& bus) const {
  return SubsystemFilter != nullptr && bus.MeetsFilter(SubsystemFilter.get());
}

bool TSubSystemOptions::MayInsert(const TKsObject& obj) const {
  return InsertionFilter == nullptr || obj.MeetsFilter(InsertionFilter.get());
}

TSubSystemOptions& SubSystemOptions() {
  static TSubSystemOptions options;
  return options;
}
