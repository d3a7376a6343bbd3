#include "caseio/session/CaseAccessors.h"

#include <cstdio>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "foundation/captions/UnitTexts.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"

namespace {

struct TMainCase {
  TPowerSystem* Case = nullptr;
  TKsCaseFileData* Data = nullptr;
};
TMainCase& MainCase() {
  static TMainCase main;
  return main;
}

std::string Fixed72(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%7.2f", value);
  return buf;
}

// " (min, max)" of a value pair shown in power units.
std::string Range(double lo, double hi) { return " (" + Fixed72(lo) + ", " + Fixed72(hi) + ")"; }

std::string Entry(const std::vector<std::string>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : std::string();
}

}  // namespace

TPowerSystem* GetMainPowerSystem() { return MainCase().Case; }
TKsCaseFileData* GetMainCaseFileData() { return MainCase().Data; }
void SetMainPowerSystem(TPowerSystem* ps, TKsCaseFileData* data) { MainCase() = {ps, data}; }

void GetSystemSlackText(std::string& text, TPowerSystem* ps, bool singleLine, bool includeOutput) {
  if (!ps) return;
  const TIDType id = TTavSolutionOptions::GetMessLogIDType();
  const double scale = GetSystemMVABaseInPowerUnits();
  bool first = true;
  for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
    TBus* bus = ps->Bus(k);
    if (!bus->IsSlack()) continue;
    if (!first) text += singleLine ? " | " : "\r\n";
    first = false;
    text += bus->whoAmI(id, 2) + " in Area " + (bus->BusArea ? bus->BusArea->whoAmI(id, 2) : std::string());
    if (!includeOutput) continue;
    text += ": " + Fixed72(bus->SumGenMW(false) * scale) + " " + GetPowerUnitText() +
            Range(bus->GetGenMinMW(true) * scale, bus->GetGenMaxMW(true) * scale);
    text += Fixed72(bus->SumGenMVR(true, false) * scale) + " " + GetReactivePowerUnitText() +
            Range(bus->GetGenMinMvar(true) * scale, bus->GetGenMaxMVar(true) * scale);
  }
}

TKsTavrinSessionInitializer::TKsTavrinSessionInitializer(const std::string& caseName, const std::string& caseType,
                                                         const std::string& rtConfigFile,
                                                         const std::vector<std::string>* auxFiles,
                                                         const std::vector<std::string>* oneLines) {
  setAttributes(caseName, caseType, rtConfigFile, auxFiles, oneLines);
}

void TKsTavrinSessionInitializer::setAttributes(const std::string& caseName, const std::string& caseType,
                                                const std::string& rtConfigFile,
                                                const std::vector<std::string>* auxFiles,
                                                const std::vector<std::string>* oneLines) {
  caseName_ = caseName;
  caseType_ = caseType;
  rtConfigFile_ = rtConfigFile;
  if (auxFiles) auxFiles_ = *auxFiles;
  if (oneLines) oneLines_ = *oneLines;
}

std::string TKsTavrinSessionInitializer::getAuxFile(int index) const { return Entry(auxFiles_, index); }
std::string TKsTavrinSessionInitializer::getOneLine(int index) const { return Entry(oneLines_, index); }
